// The Convert command: every listed file, one encoder run after another,
// into the output folder under the current output format.
#pragma once

#include <string>
#include <vector>

class BatchView;
class ConversionSettings;
class FileTable;
class OutputGeometry;
struct ProgressState;

class BatchConversion {
public:
    // outputFolder is the main dialog's buffer of 256 characters; a batch
    // refreshes it from the Output folder edit.
    BatchConversion(const ConversionSettings& settings, OutputGeometry& geometry,
                    const FileTable& files, ProgressState& progress, char* outputFolder,
                    BatchView& view);

    // Runs the whole batch, taking window messages while each encoder runs;
    // returns when it is finished, cancelled or stopped.
    void runConversion();
    // Files of this run that failed so far.
    int failedCount() const { return static_cast<int>(failures_.size()); }

    static constexpr const char* StartText =
        "Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%";

private:
    struct Failure {
        std::string input;
        std::string reason;
    };

    // Converts file index; false when the batch must end now.
    bool convertFile(int index, const std::vector<std::string>& inputs);
    // The closing message of a batch that did not go as it should.
    void reportProblems();
    void finish();

    const ConversionSettings& settings_;
    OutputGeometry& geometry_;
    const FileTable& files_;
    ProgressState& progress_;
    char* outputFolder_;
    BatchView& view_;
    // The output folder as an absolute path for this batch.
    std::string outputs_;
    std::vector<Failure> failures_;
    // Converted, but the input ended well before its probed length.
    std::vector<Failure> shortened_;
};
