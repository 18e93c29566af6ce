// A private temporary folder for the analysis files of a two-pass encode,
// removed with its contents when the object goes (done, failed, stopped or
// ended by a signal). A folder left by a killed run is removed by the next
// run that makes one.
#pragma once

#include <string>

namespace lumoenc {

class PassFolder {
public:
    // Below $TMPDIR (or /tmp). Throws EncoderError.
    PassFolder();
    ~PassFolder();
    PassFolder(const PassFolder&) = delete;
    PassFolder& operator=(const PassFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // The folder the pass folders are made in.
    static std::string parent();
    // The name's prefix; the process id follows it.
    static constexpr const char* Prefix = "lumoenc-passes.";
    // The analysis log, and the first pass's output (measured, then removed).
    static constexpr const char* LogName = "video";
    static constexpr const char* AnalysisName = "analysis";

private:
    std::string path_;
};

}  // namespace lumoenc
