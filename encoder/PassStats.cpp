#include "encoder/PassStats.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lumoenc {
namespace {

// FFmpeg's lambda for a quantiser of 1, and its default factor for the
// key pictures' quantiser.
constexpr double QuantiserLambda = 118;
constexpr double KeyFactor = 0.8;

// The number after "<key>:" in a line, if there is one.
std::optional<double> field(const std::string& line, const char* key)
{
    const std::string mark = std::string(" ") + key + ":";
    const std::string padded = " " + line;
    const auto at = padded.find(mark);
    if (at == std::string::npos)
        return std::nullopt;
    const char* start = padded.c_str() + at + mark.size();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<PassStats> PassStats::read(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

std::optional<PassStats> PassStats::parse(const std::string& text)
{
    PassStats stats;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line, ';')) {
        const auto type = field(line, "type");
        const auto lambda = field(line, "q");
        const auto itex = field(line, "itex");
        const auto ptex = field(line, "ptex");
        const auto mv = field(line, "mv");
        const auto misc = field(line, "misc");
        if (!type || !lambda || !itex || !ptex || !mv || !misc)
            continue;
        if (*lambda <= 0 || *itex < 0 || *ptex < 0 || *mv < 0 || *misc < 0)
            return std::nullopt;  // not what a first pass writes
        stats.pictures_.push_back({static_cast<int>(*type), *lambda, *itex + *ptex + 1, *mv + *misc});
    }
    if (stats.pictures_.empty())
        return std::nullopt;
    return stats;
}

double PassStats::fewestBits(int qmax) const
{
    const double coarsest = qmax * QuantiserLambda;
    double bits = 0;
    for (const Picture& p : pictures_) {
        // Bidirectional pictures may go a little coarser still; counting
        // them as predicted ones keeps the floor on the safe side.
        const double lambda = p.type == 1 ? coarsest * KeyFactor : coarsest;
        bits += p.textureBits * p.lambda / lambda + p.fixedBits;
    }
    return bits;
}

}  // namespace lumoenc
