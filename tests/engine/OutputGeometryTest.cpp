/*
 * Checks the target size and slack that OutputGeometry::computeSlack derives from the settings and
 * the source size, and the -vf clause EncoderCommandBuilder then writes. Each row sets format, TV
 * mode, resolution index and letterbox. It then compares the target, both slacks and the clause
 * cut out of the whole command line. In the rows, a positive slack with letterbox on gives a -3
 * scale on that side plus an expand to the target. Equal shapes, letterbox off or an unknown
 * source size give a plain scale.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/ConversionSettings.h"
#include "engine/EncoderCommandBuilder.h"
#include "engine/OutputFormat.h"
#include "engine/OutputGeometry.h"

namespace {

struct GeometryCase {
    const char* name;
    int format;
    int tvMode;
    int aviResolution;
    int mpegResolution;
    int letterbox;
    int sourceWidth;
    int sourceHeight;
    int targetWidth;
    int targetHeight;
    int horizontalSlack;
    int verticalSlack;
    // The scaling clause the command line gets from this geometry.
    const char* clause;
};

// The slack is copied into the job, because the builder reads it from there. The clause runs from
// "-vf" up to " -endpos". It is empty when there is no -vf; without " -endpos", the rest of the
// line is taken.
std::string scalingClause(const ConversionSettings& settings, const OutputGeometry& geometry,
                          const Slack& slack)
{
    EncoderJob job;
    job.horizontalSlack = slack.horizontal;
    job.verticalSlack = slack.vertical;
    const std::string line = EncoderCommandBuilder(settings, geometry, 25).build(job, nullptr);
    const auto begin = line.find(" -vf ");
    if (begin == std::string::npos)
        return "";
    return line.substr(begin + 1, line.find(" -endpos") - begin - 1);
}

TEST(OutputGeometryTest, TargetSizeSlackAndScalingClause)
{
    // Slack is the target side minus the scaled other side. For DVD NTSC 640x480 into 720x480: 720
    // - 480*640/480 = 80 and 480 - 720*480/640 = -60. For VCD NTSC, 352*480/720 = 234.67 truncates
    // to 234, so the vertical slack is 240 - 234 = 6.
    const GeometryCase cases[] = {
        {"DVD NTSC narrower source", Dvd, Ntsc, 0, 0, 1, 640, 480, 720, 480, 80, -60,
         "-vf scale=-3:480,harddup,expand=720:480"},
        {"DVD PAL wider source", Dvd, Pal, 0, 0, 1, 1280, 720, 720, 576, -304, 171,
         "-vf scale=720:-3,harddup,expand=720:576"},
        {"VCD NTSC truncates", Vcd, Ntsc, 0, 0, 1, 720, 480, 352, 240, -8, 6,
         "-vf scale=352:-3,harddup,expand=352:240"},
        {"VCD PAL same shape", Vcd, Pal, 0, 0, 1, 704, 576, 352, 288, 0, 0,
         "-vf scale=352:288,harddup"},
        {"SVCD NTSC", Svcd, Ntsc, 0, 0, 0, 640, 480, 480, 480, 0, 0, "-vf scale=480:480,harddup"},
        {"SVCD PAL", Svcd, Pal, 0, 0, 0, 640, 480, 480, 576, 0, 0, "-vf scale=480:576,harddup"},
        {"AVI 640x480 same shape", Avi, Ntsc, 17, 0, 1, 320, 240, 640, 480, 0, 0,
         "-vf scale=640:480,harddup"},
        {"AVI letterbox off squeezes", Avi, Ntsc, 17, 0, 0, 1280, 720, 640, 480, 0, 0,
         "-vf scale=640:480,harddup"},
        {"AVI original", Avi, Ntsc, 0, 0, 1, 1280, 720, 0, 0, 0, 0, ""},
        {"AVI 13 is 480x272", Avi, Ntsc, 13, 13, 0, 640, 480, 480, 272, 0, 0,
         "-vf scale=480:272,harddup"},
        {"MPEG2 13 is 480x480", Mpeg2, Ntsc, 13, 13, 0, 640, 480, 480, 480, 0, 0,
         "-vf scale=480:480,harddup"},
        {"MPEG1 17 is 720x576", Mpeg1, Pal, 0, 17, 0, 640, 480, 720, 576, 0, 0,
         "-vf scale=720:576,harddup"},
        {"WMV follows the AVI table", Wmv, Ntsc, 16, 0, 0, 640, 480, 624, 352, 0, 0,
         "-vf scale=624:352,harddup"},
        {"ASF 1 is 80x60", Asf, Ntsc, 1, 0, 0, 640, 480, 80, 60, 0, 0, "-vf scale=80:60,harddup"},
        {"AVI index out of table", Avi, Ntsc, 20, 0, 1, 640, 480, 0, 0, 0, 0, ""},
        {"MPEG index out of table", Mpeg1, Ntsc, 0, 18, 1, 640, 480, 0, 0, 0, 0, ""},
        {"negative index", Mpeg2, Ntsc, 0, -1, 1, 640, 480, 0, 0, 0, 0, ""},
        // A file listed without a reported size must not divide by zero.
        {"zero source width", Dvd, Ntsc, 0, 0, 1, 0, 480, 720, 480, 0, 0,
         "-vf scale=720:480,harddup"},
        {"zero source height", Dvd, Pal, 0, 0, 1, 640, 0, 720, 576, 0, 0,
         "-vf scale=720:576,harddup"},
        {"zero source size", Vcd, Ntsc, 0, 0, 1, 0, 0, 352, 240, 0, 0,
         "-vf scale=352:240,harddup"},
        // An absurd size saturates instead of wrapping into a positive slack.
        {"huge source width", Dvd, Ntsc, 0, 0, 1, INT_MAX, 1, 720, 480, INT_MIN, 480,
         "-vf scale=720:-3,harddup,expand=720:480"},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionSettings settings;
        settings.outputFormat = c.format;
        settings.tvMode = c.tvMode;
        settings.aviResolution = c.aviResolution;
        settings.mpegResolution = c.mpegResolution;
        settings.letterbox = c.letterbox;
        OutputGeometry geometry;
        // The stale values show computeSlack always overwrites the target, including with 0 by 0
        // for an original size or an index outside the table.
        geometry.targetWidth = 11; // left over from an earlier run
        geometry.targetHeight = 13;
        const Slack slack = geometry.computeSlack(settings, c.sourceWidth, c.sourceHeight);
        EXPECT_EQ(geometry.targetWidth, c.targetWidth);
        EXPECT_EQ(geometry.targetHeight, c.targetHeight);
        EXPECT_EQ(slack.horizontal, c.horizontalSlack);
        EXPECT_EQ(slack.vertical, c.verticalSlack);
        EXPECT_EQ(scalingClause(settings, geometry, slack), c.clause);
    }
}

// Today's formats: their own size list, the AVI group's letterbox rule. A
// portrait phone clip (probed upright, 1080 x 1920) is pillarboxed in 1080p.
TEST(OutputGeometryTest, TodaysFormatsTakeTheirOwnSizes)
{
    // A portrait 1080x1920 source into 1920x1080 would need a height of 3413 at full width, so it
    // is fitted by height and padded at the sides. The 1920x800 source at 854 wide gets 355 lines,
    // leaving 125 to pad.
    const struct {
        const char* name;
        int format;
        int hdResolution;
        int letterbox;
        int sourceWidth;
        int sourceHeight;
        const char* clause;
    } cases[] = {
        {"portrait clip in 1080p, letterbox", Mp4H264, 5, 1, 1080, 1920, "-vf scale=-3:1080,harddup,expand=1920:1080"},
        {"portrait clip in 1080p, squeezed", Mp4H265, 5, 0, 1080, 1920, "-vf scale=1920:1080,harddup"},
        {"4:3 clip in 720p, letterbox", WebmVp9, 4, 1, 640, 480, "-vf scale=-3:720,harddup,expand=1280:720"},
        {"cinema clip in 480p, letterbox", MkvAv1, 3, 1, 1920, 800, "-vf scale=854:-3,harddup,expand=854:480"},
        {"same shape scales exactly", Mp4H264, 7, 1, 1920, 1080, "-vf scale=3840:2160,harddup"},
        {"original", Mp4H264, 0, 1, 1080, 1920, ""},
        {"index out of the list", Mp4H264, 8, 1, 1080, 1920, ""},
        {"the AVI table is not used", Mp4H264, 0, 1, 640, 480, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionSettings settings;
        settings.outputFormat = c.format;
        settings.hdResolution = c.hdResolution;
        // 17 would mean 640x480 in the AVI table. Setting it shows the newer formats use
        // hdResolution instead.
        settings.aviResolution = 17;
        settings.letterbox = c.letterbox;
        OutputGeometry geometry;
        const Slack slack = geometry.computeSlack(settings, c.sourceWidth, c.sourceHeight);
        EXPECT_EQ(scalingClause(settings, geometry, slack), c.clause);
    }
}

// Each call reads the settings as they are now: switching to PAL changes the DVD height, and
// switching to AVI with the default AVI resolution gives 0 by 0.
TEST(OutputGeometryTest, TargetSizeFollowsLaterSettingChanges)
{
    ConversionSettings settings;
    settings.outputFormat = Dvd;
    OutputGeometry geometry;
    geometry.computeTargetSize(settings);
    EXPECT_EQ(geometry.targetHeight, 480);
    settings.tvMode = Pal;
    geometry.computeTargetSize(settings);
    EXPECT_EQ(geometry.targetHeight, 576);
    settings.outputFormat = Avi;
    geometry.computeTargetSize(settings);
    EXPECT_EQ(geometry.targetWidth, 0);
    EXPECT_EQ(geometry.targetHeight, 0);
}

} // namespace
