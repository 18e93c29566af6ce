// The option parser: the converter's clause strings, and clear rejections.
#include <gtest/gtest.h>

#include <sstream>

#include "encoder/ArgumentParser.h"

using namespace lumoenc;

namespace {

// Splits on blanks only, with no quoting, so every test string must use paths and values without
// spaces; empty text gives an empty word list.
std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> list;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word)
        list.push_back(word);
    return list;
}

EncoderOptions parse(const std::string& text)
{
    // Passes the words straight to the real parser, so an OptionError reaches the caller
    // unchanged.
    return ArgumentParser::parse(split(text));
}

// Returns the OptionError message for text the parser rejects, or an empty string when parsing
// succeeds. Other exception types are not caught and fail the test. The tests search this message
// with find, so they check a substring, and an empty result never holds the expected phrase.
std::string failure(const std::string& text)
{
    try {
        parse(text);
    } catch (const OptionError& error) {
        return error.what();
    }
    return "";
}

// What a convert run's check says of the options, "" when they pass.
std::string invalid(const std::string& text)
{
    try {
        // A parse failure would also be caught here, so a parse error and a convert-check error
        // look the same to the caller. The tests pass this only text that parses.
        parse(text).validateForConvert();
    } catch (const OptionError& error) {
        return error.what();
    }
    return "";
}

TEST(EncoderArgumentParser, ConverterCommandLineForAvi)
{
    // The converter clauses traced: vbitrate=1000 and br=128 are in kilobits and are stored as
    // 1000000 and 128000. mp3lame maps to libmp3lame, and format=avi gives muxer avi. 25.000000
    // becomes exactly 25/1, and -endpos 9:0:0 reads as hours:minutes:seconds, 9 × 3600 = 32400.
    // The last two words are the run mode (0, convert) and the window handle 590.
    const EncoderOptions o = parse(
        "/in/clip.wmv -o /out/clip.avi -oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts "
        "vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 -ffourcc DX50 -of lavf -lavfopts "
        "i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 -af volume=+0db:0:channels=2 "
        "-ofps 25.000000 -endpos 9:0:0 0 590");
    EXPECT_EQ(o.input, "/in/clip.wmv");
    EXPECT_EQ(o.output, "/out/clip.avi");
    EXPECT_EQ(o.mode, EncoderRunMode::Convert);
    EXPECT_EQ(o.window, 590);
    EXPECT_EQ(o.video.encoder, "mpeg4");
    EXPECT_EQ(o.video.bitrate, 1000000);
    // vhq is a bare key with no value, yet it sets mbDecision to 2.
    EXPECT_EQ(o.video.mbDecision, 2);
    EXPECT_EQ(o.video.qmin, 1);
    EXPECT_EQ(o.video.qmax, 31);
    EXPECT_TRUE(o.video.autoAspect);
    EXPECT_EQ(o.video.fourcc, 0x30355844u);  // "DX50"
    EXPECT_EQ(o.audio.encoder, "libmp3lame");
    EXPECT_EQ(o.audio.bitrate, 128000);
    EXPECT_EQ(o.audio.lameVbr, 3);
    EXPECT_EQ(o.audio.lameMode, 3);
    EXPECT_EQ(o.audioFilter.channels, 2);
    EXPECT_DOUBLE_EQ(o.audioFilter.gainDb, 0.0);
    EXPECT_EQ(o.muxer, "avi");
    EXPECT_EQ(o.swsType, 2);
    // swsType keeps the number as given, and scalerName maps 2 to "bicubic".
    EXPECT_EQ(o.scalerName(), "bicubic");
    ASSERT_TRUE(o.outputFps);
    EXPECT_EQ(o.outputFps->num, 25);
    EXPECT_EQ(o.outputFps->den, 1);
    // A concrete output rate such as 25 leaves keepSourceTiming off. The rate that turns it on is
    // shown in FrameRatesAndTimes.
    EXPECT_FALSE(o.keepSourceTiming);
    ASSERT_TRUE(o.endPosition);
    EXPECT_DOUBLE_EQ(*o.endPosition, 9 * 3600.0);
    EXPECT_NO_THROW(o.validateForConvert());
}

TEST(EncoderArgumentParser, ConverterCommandLineForSvcd)
{
    // -of mpeg plus format=xsvcd yields muxer svcd and DiscFormat::Svcd. Rate-control sizes in
    // -lavcopts are scaled by 1000 (917 → 917000, 600 → 600000). abitrate in -lavcopts sets the
    // audio bitrate (224 → 224000). A negative window such as -12345 is kept as is.
    const EncoderOptions o = parse(
        "in.mpg -o out.mpg -oac lavc -ovc lavc -of mpeg -lavcopts "
        "vcodec=mpeg2video:keyint=15:vrc_buf_size=917:vrc_minrate=600:vrc_maxrate=2050:vbitrate=1600:acodec=mp2:"
        "abitrate=224:autoaspect=1:aspect=16/9 -mpegopts format=xsvcd -af volume=-6db:0:channels=2:lavcresample=44100 "
        "-srate 44100 -ofps 25.000000 -vf scale=480:576,harddup -endpos 9:0:0 0 -12345");
    EXPECT_EQ(o.window, -12345);
    EXPECT_EQ(o.muxer, "svcd");
    EXPECT_EQ(o.disc, DiscFormat::Svcd);
    EXPECT_EQ(o.video.encoder, "mpeg2video");
    EXPECT_EQ(o.video.keyint, 15);
    EXPECT_EQ(o.video.bufferSize, 917000);
    EXPECT_EQ(o.video.minRate, 600000);
    EXPECT_EQ(o.video.maxRate, 2050000);
    EXPECT_EQ(o.video.bitrate, 1600000);
    ASSERT_TRUE(o.video.aspect);
    EXPECT_EQ(o.video.aspect->num, 16);
    EXPECT_EQ(o.video.aspect->den, 9);
    // aspect=16/9 is kept as a fraction and is not square pixels. Only 1/1 is (see
    // AspectOneToOneMeansSquarePixels).
    EXPECT_FALSE(o.video.squarePixels);
    EXPECT_EQ(o.audio.encoder, "mp2");
    EXPECT_EQ(o.audio.bitrate, 224000);
    EXPECT_DOUBLE_EQ(o.audioFilter.gainDb, -6.0);
    EXPECT_EQ(o.audioFilter.resampleRate, 44100);
    EXPECT_EQ(o.sampleRate, 44100);
    // -vf is a comma-separated chain kept in its order, and harddup carries no sizes.
    ASSERT_EQ(o.videoFilters.size(), 2u);
    EXPECT_EQ(o.videoFilters[0].kind, VideoFilterStep::Kind::Scale);
    EXPECT_EQ(o.videoFilters[0].width, 480);
    EXPECT_EQ(o.videoFilters[0].height, 576);
    EXPECT_EQ(o.videoFilters[1].kind, VideoFilterStep::Kind::HardDup);
}

TEST(EncoderArgumentParser, DiscAndWindowsMediaFormats)
{
    // Disc names map to muxer names: xvcd gives vcd and dvd gives dvd. A later case shows
    // -lavfopts format=mpg gives mpeg.
    EXPECT_EQ(parse("a -o b -oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg1video:acodec=mp2 -mpegopts format=xvcd 0 0").muxer, "vcd");
    const EncoderOptions dvd = parse("a -o b -oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg2video:acodec=ac3 -mpegopts format=dvd "
                                     "-af volume=+0db:0:lavcresample=48000 -srate 48000 0 0");
    EXPECT_EQ(dvd.muxer, "dvd");
    // With no channels= key in -af, the channel count stays 0.
    EXPECT_EQ(dvd.audioFilter.channels, 0);
    EXPECT_EQ(parse("a -o b -of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames 0 0").muxer, "mpeg");
    const EncoderOptions wmv = parse("a -o b -oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav2:vqscale=16:abitrate=128:autoaspect=1 "
                                     "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=wmv -ofps 1000.000000 0 7");
    // format=wmv selects the asf muxer, and vqscale=16 fills the optional qscale. -ofps
    // 1000.000000 sets keepSourceTiming rather than a fixed rate.
    EXPECT_EQ(wmv.muxer, "asf");
    EXPECT_EQ(wmv.video.encoder, "wmv2");
    ASSERT_TRUE(wmv.video.qscale);
    EXPECT_EQ(*wmv.video.qscale, 16);
    EXPECT_TRUE(wmv.keepSourceTiming);
    // Without -ovc lavc, vcodec= in -lavcopts leaves the video encoder empty. The next case adds
    // -ovc lavc and the same clause takes effect.
    EXPECT_EQ(parse("a -o b -lavcopts vcodec=msmpeg4 -of lavf -lavfopts format=asf 0 0").video.encoder, "");
    const EncoderOptions asf = parse("a -o b -ovc lavc -lavcopts vcodec=msmpeg4 -of lavf -lavfopts format=asf 0 0");
    EXPECT_EQ(asf.video.encoder, "msmpeg4");
    EXPECT_EQ(asf.muxer, "asf");
}

TEST(EncoderArgumentParser, XvidAndAc3)
{
    // -ovc xvid maps to libxvid and gets the XVID fourcc without -ffourcc. bitrate in -xvidencopts
    // is in kilobits like vbitrate. The audio codec still comes from acodec in -lavcopts because
    // -oac lavc is given.
    const EncoderOptions o = parse("a -o b -oac lavc -ovc xvid -lavcopts acodec=ac3:abitrate=128 -xvidencopts bitrate=1000:autoaspect=1 "
                                   "-of lavf -lavfopts format=avi -af volume=+0db:0:channels=6:lavcresample=44100 -srate 44100 0 0");
    EXPECT_EQ(o.video.encoder, "libxvid");
    EXPECT_EQ(o.video.bitrate, 1000000);
    EXPECT_EQ(o.video.fourcc, 0x44495658u);  // "XVID"
    EXPECT_EQ(o.audio.encoder, "ac3");
    EXPECT_EQ(o.audioFilter.channels, 6);
}

TEST(EncoderArgumentParser, FrameRatesAndTimes)
{
    // The lambda dereferences outputFps unchecked, so each text passed here must produce a rate.
    auto fps = [](const std::string& text) { return *parse("a -o b -ofps " + text + " 0 0").outputFps; };
    EXPECT_EQ(fps("30000/1001").num, 30000);
    EXPECT_EQ(fps("30000/1001").den, 1001);
    EXPECT_EQ(fps("15000/1001").num, 15000);
    // Decimal rates become exact fractions: 29.970000 becomes 2997/100, while 30.000000 becomes a
    // numerator of 30.
    EXPECT_EQ(fps("29.970000").num, 2997);
    EXPECT_EQ(fps("29.970000").den, 100);
    EXPECT_EQ(fps("30.000000").num, 30);
    // A rate written without decimals also parses, and still counts as a concrete rate.
    EXPECT_FALSE(parse("a -o b -ofps 25 0 0").keepSourceTiming);
    EXPECT_TRUE(parse("a -o b -ofps 1000.000000 0 0").keepSourceTiming);
    // -endpos accepts h:m:s, m:s or plain seconds: 1:02:03.5 is 3600 + 120 + 3.5 = 3723.5, and
    // 2:30 is 150.
    EXPECT_DOUBLE_EQ(*parse("a -o b -endpos 1:02:03.5 0 0").endPosition, 3723.5);
    EXPECT_DOUBLE_EQ(*parse("a -o b -endpos 90 0 0").endPosition, 90);
    EXPECT_DOUBLE_EQ(*parse("a -o b -endpos 2:30 0 0").endPosition, 150);
}

TEST(EncoderArgumentParser, VolumeTexts)
{
    // The volume text is a signed gain in dB followed by a flag, where 1 sets softClip. Filters
    // can be joined by ':' as here or by ',' as in the last case.
    EXPECT_DOUBLE_EQ(parse("a -o b -af volume=+6db:0 0 0").audioFilter.gainDb, 6);
    EXPECT_DOUBLE_EQ(parse("a -o b -af volume=-20db:0:channels=2 0 0").audioFilter.gainDb, -20);
    EXPECT_DOUBLE_EQ(parse("a -o b -af volume=+20db:1 0 0").audioFilter.gainDb, 20);
    EXPECT_TRUE(parse("a -o b -af volume=+20db:1 0 0").audioFilter.softClip);
    EXPECT_EQ(parse("a -o b -af volume=0db,channels=1,lavcresample=22050 0 0").audioFilter.resampleRate, 22050);
}

TEST(EncoderArgumentParser, ScaleAndExpand)
{
    // A -3 in scale is stored unchanged on either side, width or height. expand given only width
    // and height leaves x at -1.
    const EncoderOptions o = parse("a -o b -vf scale=-3:480,harddup,expand=720:480 0 0");
    ASSERT_EQ(o.videoFilters.size(), 3u);
    EXPECT_EQ(o.videoFilters[0].width, -3);
    EXPECT_EQ(o.videoFilters[0].height, 480);
    EXPECT_EQ(o.videoFilters[2].kind, VideoFilterStep::Kind::Expand);
    EXPECT_EQ(o.videoFilters[2].width, 720);
    EXPECT_EQ(o.videoFilters[2].x, -1);
    const EncoderOptions p = parse("a -o b -vf scale=352:-3,harddup,expand=352:288 0 0");
    EXPECT_EQ(p.videoFilters[0].width, 352);
    EXPECT_EQ(p.videoFilters[0].height, -3);
}

TEST(EncoderArgumentParser, ProbeRunAndWindowHandles)
{
    // Run mode 1 is Probe. The window accepts the full signed 32-bit range, INT32_MIN included.
    // The next line shows a probe line with no -o still parses.
    const EncoderOptions o = parse("in.avi -o out.avi 1 -2147483648");
    EXPECT_EQ(o.mode, EncoderRunMode::Probe);
    EXPECT_EQ(o.window, INT32_MIN);
    // Handles above INT32_MAX, up to 4294967295, are reinterpreted as signed 32-bit values, so
    // 4294967295 gives -1.
    EXPECT_EQ(parse("in.avi 1 4294967295").window, -1);  // the same 32 bits
}

TEST(EncoderArgumentParser, AspectOneToOneMeansSquarePixels)
{
    // Only a ratio of exactly 1/1 sets squarePixels. 2.21/1 parses, showing a decimal numerator is
    // accepted, but it is not square.
    const EncoderOptions o = parse("a -o b -lavcopts aspect=1/1 0 0");
    EXPECT_TRUE(o.video.squarePixels);
    EXPECT_FALSE(parse("a -o b -lavcopts aspect=2.21/1 0 0").video.squarePixels);
}

TEST(EncoderArgumentParser, RejectsWithClearMessages)
{
    // Each message is matched as a substring, so wording around the quoted part may change without
    // breaking these checks.
    EXPECT_NE(failure("a -o b -bogus 1 0 0").find("unknown option -bogus"), std::string::npos);
    EXPECT_NE(failure("a -o b -lavcopts vcodec=mpeg4:foo=1 0 0").find("-lavcopts: unknown key 'foo'"), std::string::npos);
    EXPECT_NE(failure("a -o b -lavcopts vcodec=h265 0 0").find("unknown video codec 'h265'"), std::string::npos);
    EXPECT_NE(failure("a -o b -lameopts vbr=9 0 0").find("-lameopts vbr"), std::string::npos);
    EXPECT_NE(failure("a -o b -xvidencopts quality=3 0 0").find("-xvidencopts: unknown key 'quality'"), std::string::npos);
    EXPECT_NE(failure("a -o b -of lavf -lavfopts format=flv 0 0").find("unknown format 'flv'"), std::string::npos);
    EXPECT_NE(failure("a -o b -of mpeg -mpegopts format=bluray 0 0").find("unknown format 'bluray'"), std::string::npos);
    EXPECT_NE(failure("a -o b -af echo=1 0 0").find("unknown audio filter"), std::string::npos);
    EXPECT_NE(failure("a -o b -vf crop=10:10 0 0").find("unknown video filter 'crop'"), std::string::npos);
    EXPECT_NE(failure("a -o b -ofps abc 0 0").find("-ofps"), std::string::npos);
    // A rate of 0 is refused as well as non-numeric text. -srate 12, -sws 11 and the
    // three-character fourcc DX5 are refused too.
    EXPECT_NE(failure("a -o b -ofps 0 0 0").find("-ofps"), std::string::npos);
    EXPECT_NE(failure("a -o b -srate 12 0 0").find("-srate"), std::string::npos);
    EXPECT_NE(failure("a -o b -sws 11 0 0").find("-sws"), std::string::npos);
    EXPECT_NE(failure("a -o b -ffourcc DX5 0 0").find("-ffourcc"), std::string::npos);
    // The last two plain words must be a run mode of 0 or 1 and a window that fits in 32 bits. A
    // missing word, mode 2, the text x, or 99999999999 each fail.
    EXPECT_NE(failure("a -o b 0").find("run mode"), std::string::npos);
    EXPECT_NE(failure("a -o b 2 0").find("run mode"), std::string::npos);
    EXPECT_NE(failure("a -o b 0 x").find("window"), std::string::npos);
    EXPECT_NE(failure("a -o b 0 99999999999").find("window"), std::string::npos);
    // With no plain word before -o there is no input, since b is the value of -o. A trailing -o
    // with no value reports that it needs one.
    EXPECT_NE(failure("-o b 0 0").find("expected one input"), std::string::npos);
    EXPECT_NE(failure("a -o").find("needs a value"), std::string::npos);
}

TEST(EncoderArgumentParser, ConvertRunNeedsCodecsAndFormat)
{
    // All of these parse. The convert check then refuses them: a run with neither codec reports
    // the video codec first. The output format falls back to the output's extension, so b.avi
    // passes while b and b.xyz fail.
    EXPECT_NE(invalid("a -o b 0 0").find("no video codec"), std::string::npos);
    EXPECT_NE(invalid("a -o b -ovc lavc -lavcopts vcodec=mpeg4 0 0").find("no audio codec"), std::string::npos);
    EXPECT_NE(invalid("a -o b.xyz -ovc lavc -oac lavc -lavcopts vcodec=mpeg4:acodec=mp2 0 0").find("no output format"), std::string::npos);
    // scale=9000:9000 parses but is refused by the convert check as too large.
    EXPECT_NE(invalid("a -o b.avi -ovc lavc -oac lavc -lavcopts vcodec=mpeg4:acodec=mp2 -vf scale=9000:9000 0 0").find("too large"),
              std::string::npos);
    // The xvcd format is refused with mpeg4, and the message names mpeg1video.
    EXPECT_NE(invalid("a -o b -ovc lavc -oac lavc -lavcopts vcodec=mpeg4:acodec=mp2 -of mpeg -mpegopts format=xvcd 0 0")
                  .find("mpeg1video"),
              std::string::npos);
    EXPECT_EQ(invalid("a -o b.avi -ovc lavc -oac lavc -lavcopts vcodec=mpeg4:acodec=mp2 0 0"), "");
}

TEST(EncoderArgumentParser, HelpNamesEveryOption)
{
    // wantsHelp takes the raw word list. The loop checks that helpText holds each option, key and
    // format name. A few entries carry a trailing blank ("-o ", "-of ", "-af ", "-vf ") so they
    // cannot match as the start of a longer option such as -oac.
    EXPECT_TRUE(ArgumentParser::wantsHelp({"--help"}));
    const std::string help = ArgumentParser::helpText();
    for (const char* option : {"-o ", "-oac", "-ovc", "-lavcopts", "-lameopts", "-xvidencopts", "-ffourcc", "-of ",
                               "-lavfopts", "-mpegopts", "-af ", "-srate", "-sws", "-vf ", "-ofps", "-endpos", "vcodec=",
                               "vbitrate=", "vqscale=", "vqmin=", "vqmax=", "vhq", "keyint=", "vrc_buf_size=", "vrc_minrate=",
                               "vrc_maxrate=", "aspect=", "autoaspect", "acodec=", "abitrate=", "bitrate=", "vbr=", "br=",
                               "mode=", "volume=", "channels=", "lavcresample=", "scale=", "expand=", "harddup", "xvcd",
                               "xsvcd", "dvd", "0x720", "x264", "x265", "vpx", "svtav1", "-x264opts", "-x265opts",
                               "-vpxopts", "-svtav1opts", "-aacopts", "-opusopts", "crf=", "preset=", "speed=",
                               "format=avi|mpg|asf|wmv|mp4|webm|mkv", "hvc1", "right way up"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// Today's codecs: the clause's keys in FFmpeg terms over the defaults.
struct ModernCase {
    const char* clauses;
    const char* videoEncoder;
    const char* audioEncoder;
    // Expected audio bitrate in bits per second, as stored in audio.bitrate.
    std::int64_t audioBitrate;
    const char* muxer;
    // Compared whole with ==, so every pair and their order must match. The expected lists here
    // are sorted by key.
    std::vector<std::pair<std::string, std::string>> codecOptions;
};

TEST(EncoderArgumentParser, TodaysCodecsAndContainers)
{
    // Each case lists the defaults that survive its clause. Bare x264 gets crf 22, preset fast and
    // profile high, with aac at 160000. keyint in -x264opts is stored as g, and threads=2 is
    // accepted but leaves no entry. -opusopts br=64 gives 64000, while opus without options gets
    // 128000.
    const ModernCase cases[] = {
        {"-ovc x264 -oac aac -of lavf -lavfopts format=mp4", "libx264", "aac", 160000, "mp4",
         {{"crf", "22"}, {"preset", "fast"}, {"profile", "high"}}},
        {"-ovc x264 -x264opts crf=18:preset=veryslow:keyint=60:threads=2 -oac aac -aacopts br=96 -of lavf "
         "-lavfopts format=mp4",
         "libx264", "aac", 96000, "mp4", {{"crf", "18"}, {"g", "60"}, {"preset", "veryslow"}, {"profile", "high"}}},
        {"-ovc x265 -x265opts crf=28 -oac aac", "libx265", "aac", 160000, "mp4",
         {{"crf", "28"}, {"preset", "fast"}, {"x265-params", "log-level=error"}}},
        {"-ovc vpx -vpxopts crf=40:speed=2 -oac opus -opusopts br=64 -of lavf -lavfopts format=webm", "libvpx-vp9",
         "libopus", 64000, "webm",
         {{"b", "0"}, {"cpu-used", "2"}, {"crf", "40"}, {"deadline", "good"}, {"row-mt", "1"}}},
        {"-ovc svtav1 -svtav1opts preset=4 -oac opus -of lavf -lavfopts format=mkv", "libsvtav1", "libopus", 128000,
         "matroska", {{"crf", "35"}, {"preset", "4"}}},
    };
    for (const ModernCase& c : cases) {
        // The container also follows the output's extension.
        const EncoderOptions o = parse(std::string("in -o out.mp4 ") + c.clauses + " 0 0");
        SCOPED_TRACE(c.clauses);
        EXPECT_EQ(o.video.encoder, c.videoEncoder);
        // encoderDefaults is set for these encoders but not for mpeg4 through lavc, as the last
        // check shows.
        EXPECT_TRUE(o.video.encoderDefaults);
        EXPECT_EQ(o.video.codecOptions, c.codecOptions);
        EXPECT_EQ(o.audio.encoder, c.audioEncoder);
        EXPECT_EQ(o.audio.bitrate, c.audioBitrate);
        EXPECT_EQ(o.muxer, c.muxer);
    }
    // Extension matching ignores case, so .WebM gives webm.
    EXPECT_EQ(parse("in -o out.WebM 0 0").muxer, "webm");
    EXPECT_EQ(parse("in -o out.mkv 0 0").muxer, "matroska");
    EXPECT_FALSE(parse("in -o out.avi -ovc lavc -lavcopts vcodec=mpeg4 0 0").video.encoderDefaults);
}

TEST(EncoderArgumentParser, TodaysCodecsRefuseWhatTheyDoNotKnow)
{
    // Each pair is a clause and a substring of its expected error. Ranges differ by encoder: x264
    // crf is 0 to 51 and svtav1 crf is 1 to 63. An svtav1 preset must be a whole number, while an
    // x264 preset must be a known name.
    const std::pair<const char*, const char*> cases[] = {
        {"-ovc av1", "unknown video encoder 'av1'"},
        {"-oac vorbis", "unknown audio encoder 'vorbis'"},
        {"-x264opts tune=film", "-x264opts: unknown key 'tune'"},
        {"-x264opts crf=52", "-x264opts crf: 52 is outside 0 to 51"},
        {"-x264opts preset=quick", "-x264opts: unknown preset 'quick'"},
        {"-x265opts crf", "-x265opts: crf needs a value"},
        {"-vpxopts preset=fast", "-vpxopts: unknown key 'preset'"},
        {"-vpxopts speed=9", "-vpxopts speed"},
        {"-svtav1opts crf=0", "-svtav1opts crf: 0 is outside 1 to 63"},
        {"-svtav1opts preset=fast", "-svtav1opts preset: 'fast' is not a whole number"},
        {"-aacopts br=600", "-aacopts br"},
        {"-opusopts vbr=1", "-opusopts: unknown key 'vbr'"},
    };
    for (const auto& [clause, message] : cases)
        EXPECT_NE(failure(std::string("a -o b ") + clause + " 0 0").find(message), std::string::npos)
            << clause << ": " << failure(std::string("a -o b ") + clause + " 0 0");

    // webm refuses x264 video, and also aac audio even with vpx video. vpx with opus passes, and
    // mkv accepts x265 with opus.
    EXPECT_NE(invalid("a -o b.webm -ovc x264 -oac aac 0 0").find("format=webm needs"), std::string::npos);
    EXPECT_NE(invalid("a -o b.webm -ovc vpx -oac aac 0 0").find("format=webm needs"), std::string::npos);
    EXPECT_EQ(invalid("a -o b.webm -ovc vpx -oac opus 0 0"), "");
    EXPECT_EQ(invalid("a -o b.mkv -ovc x265 -oac opus 0 0"), "");
}

}  // namespace

namespace {

// A file whose name starts with '-' can follow "--", and nothing after it is
// taken for an option.
TEST(EncoderArgumentParser, DoubleDashEndsTheOptions)
{
    // Options may come before the input. After "--", -in.avi is taken as the input, followed by
    // mode 0 and window 590.
    const EncoderOptions o = parse("-o /out/x.avi -oac mp3lame -- -in.avi 0 590");
    EXPECT_EQ(o.input, "-in.avi");
    EXPECT_EQ(o.output, "/out/x.avi");
    EXPECT_EQ(o.window, 590);
    // After "--", -o and /out.avi count as plain words too, giving five (/in.avi, -o, /out.avi, 0,
    // 0), and the parser reports that count.
    EXPECT_NE(failure("-- /in.avi -o /out.avi 0 0").find("got 5 plain arguments"), std::string::npos);
}

} // namespace
