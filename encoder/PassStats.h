// The first pass's analysis as FFmpeg's MPEG family writes it, one line a
// picture: its type, quantiser (as lambda) and bits. The second pass's rate
// control refuses a rate below what every picture at the coarsest
// quantiser needs, and FFmpeg 5.1 then frees memory twice; read here, that
// floor is known before the second pass is asked for anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumoenc {

class PassStats {
public:
    // Nothing when the file cannot be read or holds no picture.
    static std::optional<PassStats> read(const std::string& path);

    // The fewest bits the second pass can spend on the pictures: each at
    // the rate control's coarsest quantiser for its type (`qmax`, four
    // fifths of it for key pictures).
    double fewestBits(int qmax) const;

private:
    static std::optional<PassStats> parse(const std::string& text);

    struct Picture {
        int type = 0;           // 1 key, 2 predicted, 3 bidirectional
        double lambda = 0;      // the quantiser the first pass used
        double textureBits = 0; // scale with the quantiser
        double fixedBits = 0;   // motion vectors and headers
    };
    std::vector<Picture> pictures_;
};

}  // namespace lumoenc
