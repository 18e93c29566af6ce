/*
 * Drives a batch conversion through a BatchView, with one encoder run per listed file.
 * runConversion checks the list, reads and creates the output folder, makes it absolute, resets
 * the shared ProgressState and shows the progress window. It then copies every row path before
 * convertFile runs for each index in turn. convertFile names the output, runs the encoder to its
 * end and sorts the result into failures_, shortened_ or an immediate stop. After the last file
 * the batch shows either the total time or reportProblems' list, and finish gives the main window
 * back; every early stop calls finish itself.
 */
#include "engine/BatchConversion.h"

#include <cstdio>
#include <string>

#include "engine/BatchView.h"
#include "engine/ClockText.h"
#include "engine/ConversionSettings.h"
#include "engine/EncoderRun.h"
#include "engine/FileTable.h"
#include "engine/FolderPath.h"
#include "engine/OutputGeometry.h"
#include "engine/OutputPath.h"
#include "engine/MessagePump.h"
#include "engine/ProgramDirectory.h"
#include "engine/ProgressState.h"
#include "platform/kernel/Kernel.h"

namespace {

// Matches the main dialog's 256-character folder buffer; the folder and the row paths are cut to
// it.
constexpr std::size_t TextSize = 256;
// A closing message beyond this many names would not fit on the screen.
constexpr std::size_t NamedFailures = 10;

// Only a regular, non-empty file counts; a folder or an empty file with the output's name does
// not.
bool holdsOutput(const char* path)
{
    struct _stat info;
    return _stat(path, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG && info.st_size > 0;
}

// An output shorter than its input by more than a second or 2 % (whichever
// is more) lost part of the input; one more second because both the probed
// length and the reported positions are whole seconds.
bool endedEarly(double probed, double reached)
{
    // A negative position means the run reported none, and a probed length of 0 or less is
    // unknown; neither is judged.
    if (reached < 0 || probed <= 0)
        return false;
    // E.g. probed 300 s: 2 % is 6, so 7 is allowed, and reaching 292 (8 short) ends early; probed
    // 30 s: 0.6 is below 1, so 2 is allowed.
    const double allowed = (probed * 0.02 > 1.0 ? probed * 0.02 : 1.0) + 1.0;
    return probed - reached > allowed;
}

std::string listed(const char* heading, const std::vector<std::string>& lines)
{
    std::string text = heading;
    for (std::size_t i = 0; i < lines.size() && i < NamedFailures; ++i)
        text += "\n" + lines[i];
    // With 13 lines, ten are named and the text ends "and 3 more."
    if (lines.size() > NamedFailures)
        text += "\nand " + std::to_string(lines.size() - NamedFailures) + " more.";
    return text;
}

} // namespace

BatchConversion::BatchConversion(const ConversionSettings& settings, OutputGeometry& geometry,
                                 const FileTable& files, ProgressState& progress,
                                 char* outputFolder, BatchView& view)
    : settings_(settings), geometry_(geometry), files_(files), progress_(progress),
      outputFolder_(outputFolder), view_(view)
{
}

void BatchConversion::runConversion()
{
    if (files_.count == 0) {
        view_.showMessage("No file in the list", ProgressView::OkBox);
        return;
    }
    view_.readOutputFolder(outputFolder_, TextSize);
    // Terminates the buffer whatever the view wrote into it.
    outputFolder_[TextSize - 1] = '\0';
    if (makeFolderPath(outputFolder_) != 0) {
        char text[TextSize + 64];
        std::snprintf(text, sizeof text, "Fail to create tmp folder %s", outputFolder_);
        view_.showMessage(text, ProgressView::OkBox);
        return;
    }

    // The folder is now the current directory; a folder typed without a
    // leading '/' would otherwise be taken again below itself.
    outputs_ = outputFolder_;
    if (outputs_.front() != '/') {
        char current[4096];
        // The result is the path's length on success or the size needed when the buffer is short,
        // so only a complete path replaces the folder text.
        const DWORD length = GetCurrentDirectoryA(sizeof current, current);
        if (length > 0 && length < sizeof current)
            outputs_ = current;
    }

    progress_.batchStartTick = GetTickCount();
    progress_.cancelRequested = false;
    view_.enableMainWindow(false);
    view_.setStatusText(StartText);
    view_.setBarRange(0, 1000);
    view_.setBarPosition(0);
    view_.showProgressWindow(true);
    // doneDuration grows by each file's probed length once its run is over, failed or not.
    progress_.doneDuration = 0;
    failures_.clear();
    shortened_.clear();

    // Every input is known before the first output is named, so that no
    // output can take the place of a file still to be converted.
    std::vector<std::string> inputs;
    for (int row = 0; row < files_.count; ++row) {
        char path[TextSize] = "";
        view_.readRowPath(row, path, sizeof path);
        path[TextSize - 1] = '\0';
        inputs.emplace_back(path);
    }

    for (int index = 0; index < files_.count && index < static_cast<int>(inputs.size()); ++index) {
        // A false return has already called finish, so the batch ends with no closing message.
        if (!convertFile(index, inputs))
            return;
    }

    // Unsigned subtraction of the millisecond ticks stays right across one counter wraparound.
    const DWORD elapsed = (GetTickCount() - progress_.batchStartTick) / 1000;
    if (failures_.empty() && shortened_.empty()) {
        char text[96];
        std::snprintf(text, sizeof text, "Mission accomplished! Total Time:%s",
                      formatClock(static_cast<int>(elapsed)));
        view_.showMessage(text, ProgressView::InformationBox);
    } else {
        reportProblems();
    }
    finish();
}

bool BatchConversion::convertFile(int index, const std::vector<std::string>& inputs)
{
    progress_.currentIndex = index;
    const std::string& input = inputs[index];
    char output[OutputPathSize];
    // A path that cannot be built fails only this file; its duration is still counted, so progress
    // keeps moving.
    if (outputPathFor(input.c_str(), output, outputs_.c_str(), settings_.outputFormat, inputs) != 0) {
        failures_.push_back({input, "the output path is too long"});
        progress_.doneDuration += files_.durations[index];
        return true;
    }
    // Clears a leftover file, so the checks after the run see only what this run wrote.
    DeleteFileA(output);

    const Slack slack =
        geometry_.computeSlack(settings_, files_.widths[index], files_.heights[index]);
    EncoderJob job;
    // The job points into input and output, which live until convertFile returns.
    job.inputPath = input.c_str();
    job.outputPath = output;
    job.horizontalSlack = slack.horizontal;
    job.verticalSlack = slack.vertical;
    job.mode = EncoderRunMode::Convert;
    DWORD exitCode = 0;
    std::string reason;
    // -1 marks that no position has been reported; endedEarly ignores it.
    progress_.runPosition = -1;
    const int ran = runEncoder(settings_, geometry_, files_.frameRates[index], job,
                               view_.reportWindow(), &exitCode, &reason);
    progress_.doneDuration += files_.durations[index];

    if (ran != 0) {
        // Every later file would fail the same way.
        char text[2 * TextSize];
        std::snprintf(text, sizeof text,
                      "Cannot start the encoder %slumoenc. The conversion has stopped.",
                      programDirectory().c_str());
        view_.showMessage(text, ProgressView::WarningBox);
        finish();
        return false;
    }
    // A program that is being ended stops the batch as Cancel does.
    if (progress_.cancelRequested || quitPending()) {
        // The cut-off output is removed before the batch ends.
        DeleteFileA(output);
        finish();
        return false;
    }
    if (exitCode != 0) {
        // What a failed run left behind is not a usable video.
        DeleteFileA(output);
        failures_.push_back({input, reason});
    } else if (!holdsOutput(output)) {
        failures_.push_back({input, "no output written"});
    } else if (endedEarly(files_.durations[index], progress_.runPosition)) {
        // formatClock shares one buffer, so each result is copied into a string before the next
        // call.
        const std::string reached = formatClock(static_cast<int>(progress_.runPosition));
        const std::string probed = formatClock(static_cast<int>(files_.durations[index]));
        shortened_.push_back({input, "only " + reached + " of " + probed + " could be read"});
    }
    return true;
}

void BatchConversion::reportProblems()
{
    const DWORD elapsed = (GetTickCount() - progress_.batchStartTick) / 1000;
    // The heading says errors when any file failed and warnings when files were only shortened.
    std::string text = failures_.empty() ? "Conversion finished with warnings. Total Time:"
                                         : "Conversion finished with errors. Total Time:";
    text += formatClock(static_cast<int>(elapsed));
    std::vector<std::string> lines;
    for (const Failure& failure : failures_)
        lines.push_back(failure.input + " (" + failure.reason + ")");
    if (!lines.empty())
        text += "\n" + listed("These files were not converted:", lines);
    lines.clear();
    for (const Failure& shortened : shortened_)
        lines.push_back(shortened.input + " (" + shortened.reason + ")");
    if (!lines.empty())
        text += "\n" + listed("These files were converted, but their input ended early:", lines);
    view_.showMessage(text.c_str(), ProgressView::WarningBox);
}

void BatchConversion::finish()
{
    view_.enableMainWindow(true);
    view_.showProgressWindow(false);
}
