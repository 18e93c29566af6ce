// A finished output kept beside the output under a temporary name while
// another encode may still replace it: removed by a stopping signal, by the
// converter or as stale by a later run when the encoder was killed, and by
// the destructor unless it was put in place.
#pragma once

#include <string>

namespace lumoenc {

class HeldOutput {
public:
    explicit HeldOutput(const std::string& output);
    ~HeldOutput();
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // Where an encode commits the output it holds back.
    const std::string& path() const { return path_; }
    // Renames the held output into place. Throws EncoderError.
    void publish();

private:
    std::string output_;
    std::string path_;
    bool published_ = false;
};

}  // namespace lumoenc
