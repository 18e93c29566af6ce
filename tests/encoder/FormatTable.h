// The output formats with the clause strings the converter builds (Part
// 2.2) and what ffprobe must find in their outputs; shared by the format and
// the input-container tests.
#pragma once

#include <string>
#include <vector>

namespace lumotest {

struct FormatCase {
    const char* name;
    const char* extension;
    const char* clauses;
    const char* container;     // ffprobe's format_name
    const char* videoCodec;
    const char* videoTag;      // "" when not checked
    const char* audioCodec;
    int width;
    int height;
    double frameRate;
    int channels;
    int sampleRate;
    const char* displayAspect; // "" when not checked
    int packSize;              // 0 when not a disc format
    const char* profile = "";  // "" when not checked
    const char* pixelFormat = "";
    bool indexFirst = false;   // MP4: the index (moov) before the media data
    int level = 0;             // ffprobe's level, 0 when not checked
};

// Every case; the first ten are one per output format of the converter.
const std::vector<FormatCase>& formatCases();
// The top-level boxes of an MP4 file, in file order.
std::vector<std::string> mp4Boxes(const std::string& path);
const std::vector<FormatCase>& tenFormats();

void PrintTo(const FormatCase& c, std::ostream* out);

// What the output of a case must be, for a source of that size and rate
// (used where the clauses keep the source's size or rate) and length.
struct SourceFacts {
    int width = 160;
    int height = 120;
    double frameRate = 25;
    double seconds = 3;
    int sampleRate = 44100;
    int channels = 2;
};
void expectOutputMatches(const FormatCase& c, const std::string& output, const SourceFacts& source);

}  // namespace lumotest
