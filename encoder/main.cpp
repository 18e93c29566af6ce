// lumoenc: the external encoder of Lumo Video Converter.
#include <cstdio>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "encoder/ArgumentParser.h"
#include "encoder/FFmpegHandles.h"
#include "encoder/Prober.h"
#include "encoder/Reporter.h"
#include "encoder/StopSignal.h"
#include "encoder/Transcoder.h"

using namespace lumoenc;

namespace {

// Writing the output would replace the input when both name one file, by
// any path or link.
bool namesInput(const EncoderOptions& options)
{
    // Both stats must succeed, so an output that does not exist yet never matches; the device and
    // inode pair identifies the file whatever path or link names it.
    struct stat input {};
    struct stat output {};
    return ::stat(options.input.c_str(), &input) == 0 && ::stat(options.output.c_str(), &output) == 0 &&
           input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

}  // namespace

int main(int argc, char** argv)
{
    // argv[0] is left out; args holds only the user's arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is answered before the stop handler, the libraries and the parser are touched, and it
    // exits with 0.
    if (ArgumentParser::wantsHelp(args)) {
        std::fputs(ArgumentParser::helpText().c_str(), stdout);
        return 0;
    }
    StopSignal::install();
    configureLibraries();
    EncoderOptions options;
    try {
        options = ArgumentParser::parse(args);
        if (options.mode == EncoderRunMode::Convert) {
            options.validateForConvert();
            if (namesInput(options))
                throw OptionError("-o names the input file itself; choose another output");
        }
    } catch (const OptionError& error) {
        std::fprintf(stderr, "lumoenc: %s\n", error.what());
        // Option errors exit with 2, apart from the 1 of a run that failed.
        return 2;
    }
    // Only a run given a nonzero window calls endWithParent.
    if (options.window != 0)
        StopSignal::endWithParent();
    Reporter reporter(options.window);
    try {
        if (options.mode == EncoderRunMode::Probe) {
            Prober(options, reporter).run();
            return 0;
        }
        const Transcoder::Outcome outcome = Transcoder(options, reporter).run();
        // A stopped conversion still exits 0; the message on stderr is the only trace of it.
        if (outcome == Transcoder::Outcome::Stopped)
            std::fprintf(stderr, "lumoenc: stopped at the window's request; %s was not written\n",
                         options.output.c_str());
        return 0;
    } catch (const EncoderError& error) {
        std::fprintf(stderr, "lumoenc: %s\n", error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumoenc: %s\n", error.what());
    }
    // A run ended by a stop signal exits with 128 plus the signal's number, e.g. 143 for signal
    // 15; any other failure exits 1.
    if (StopSignal::raised())
        return 128 + StopSignal::number();
    return 1;
}
