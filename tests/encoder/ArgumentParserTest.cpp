// The option parser: the converter's clause strings, and clear rejections.
#include <gtest/gtest.h>

#include <sstream>

#include "encoder/ArgumentParser.h"

using namespace lumoenc;

namespace {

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
    return ArgumentParser::parse(split(text));
}

std::string failure(const std::string& text)
{
    try {
        parse(text);
    } catch (const OptionError& error) {
        return error.what();
    }
    return "";
}

TEST(EncoderArgumentParser, WorkedExampleOfPart22)
{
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
    EXPECT_EQ(o.scalerName(), "bicubic");
    ASSERT_TRUE(o.outputFps);
    EXPECT_EQ(o.outputFps->num, 25);
    EXPECT_EQ(o.outputFps->den, 1);
    EXPECT_FALSE(o.keepSourceTiming);
    ASSERT_TRUE(o.endPosition);
    EXPECT_DOUBLE_EQ(*o.endPosition, 9 * 3600.0);
    EXPECT_NO_THROW(o.validateForConvert());
}

TEST(EncoderArgumentParser, SvcdExampleOfPart22)
{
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
    EXPECT_FALSE(o.video.squarePixels);
    EXPECT_EQ(o.audio.encoder, "mp2");
    EXPECT_EQ(o.audio.bitrate, 224000);
    EXPECT_DOUBLE_EQ(o.audioFilter.gainDb, -6.0);
    EXPECT_EQ(o.audioFilter.resampleRate, 44100);
    EXPECT_EQ(o.sampleRate, 44100);
    ASSERT_EQ(o.videoFilters.size(), 2u);
    EXPECT_EQ(o.videoFilters[0].kind, VideoFilterStep::Kind::Scale);
    EXPECT_EQ(o.videoFilters[0].width, 480);
    EXPECT_EQ(o.videoFilters[0].height, 576);
    EXPECT_EQ(o.videoFilters[1].kind, VideoFilterStep::Kind::HardDup);
}

TEST(EncoderArgumentParser, DiscAndWindowsMediaFormats)
{
    EXPECT_EQ(parse("a -o b -oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg1video:acodec=mp2 -mpegopts format=xvcd 0 0").muxer, "vcd");
    const EncoderOptions dvd = parse("a -o b -oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg2video:acodec=ac3 -mpegopts format=dvd "
                                     "-af volume=+0db:0:lavcresample=48000 -srate 48000 0 0");
    EXPECT_EQ(dvd.muxer, "dvd");
    EXPECT_EQ(dvd.audioFilter.channels, 0);
    EXPECT_EQ(parse("a -o b -of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames 0 0").muxer, "mpeg");
    const EncoderOptions wmv = parse("a -o b -oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav2:vqscale=16:abitrate=128:autoaspect=1 "
                                     "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=wmv -ofps 1000.000000 0 7");
    EXPECT_EQ(wmv.muxer, "asf");
    EXPECT_EQ(wmv.video.encoder, "wmv2");
    ASSERT_TRUE(wmv.video.qscale);
    EXPECT_EQ(*wmv.video.qscale, 16);
    EXPECT_TRUE(wmv.keepSourceTiming);
    EXPECT_EQ(parse("a -o b -lavcopts vcodec=msmpeg4 -of lavf -lavfopts format=asf 0 0").video.encoder, "");
    const EncoderOptions asf = parse("a -o b -ovc lavc -lavcopts vcodec=msmpeg4 -of lavf -lavfopts format=asf 0 0");
    EXPECT_EQ(asf.video.encoder, "msmpeg4");
    EXPECT_EQ(asf.muxer, "asf");
}

TEST(EncoderArgumentParser, XvidAndAc3)
{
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
    auto fps = [](const std::string& text) { return *parse("a -o b -ofps " + text + " 0 0").outputFps; };
    EXPECT_EQ(fps("30000/1001").num, 30000);
    EXPECT_EQ(fps("30000/1001").den, 1001);
    EXPECT_EQ(fps("15000/1001").num, 15000);
    EXPECT_EQ(fps("29.970000").num, 2997);
    EXPECT_EQ(fps("29.970000").den, 100);
    EXPECT_EQ(fps("30.000000").num, 30);
    EXPECT_FALSE(parse("a -o b -ofps 25 0 0").keepSourceTiming);
    EXPECT_TRUE(parse("a -o b -ofps 1000.000000 0 0").keepSourceTiming);
    EXPECT_DOUBLE_EQ(*parse("a -o b -endpos 1:02:03.5 0 0").endPosition, 3723.5);
    EXPECT_DOUBLE_EQ(*parse("a -o b -endpos 90 0 0").endPosition, 90);
    EXPECT_DOUBLE_EQ(*parse("a -o b -endpos 2:30 0 0").endPosition, 150);
}

TEST(EncoderArgumentParser, VolumeTexts)
{
    EXPECT_DOUBLE_EQ(parse("a -o b -af volume=+6db:0 0 0").audioFilter.gainDb, 6);
    EXPECT_DOUBLE_EQ(parse("a -o b -af volume=-20db:0:channels=2 0 0").audioFilter.gainDb, -20);
    EXPECT_DOUBLE_EQ(parse("a -o b -af volume=+20db:1 0 0").audioFilter.gainDb, 20);
    EXPECT_TRUE(parse("a -o b -af volume=+20db:1 0 0").audioFilter.softClip);
    EXPECT_EQ(parse("a -o b -af volume=0db,channels=1,lavcresample=22050 0 0").audioFilter.resampleRate, 22050);
}

TEST(EncoderArgumentParser, ScaleAndExpand)
{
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
    const EncoderOptions o = parse("in.avi -o out.avi 1 -2147483648");
    EXPECT_EQ(o.mode, EncoderRunMode::Probe);
    EXPECT_EQ(o.window, INT32_MIN);
    EXPECT_EQ(parse("in.avi 1 4294967295").window, -1);  // the same 32 bits
}

TEST(EncoderArgumentParser, AspectOneToOneMeansSquarePixels)
{
    const EncoderOptions o = parse("a -o b -lavcopts aspect=1/1 0 0");
    EXPECT_TRUE(o.video.squarePixels);
    EXPECT_FALSE(parse("a -o b -lavcopts aspect=2.21/1 0 0").video.squarePixels);
}

TEST(EncoderArgumentParser, RejectsWithClearMessages)
{
    EXPECT_NE(failure("a -o b -bogus 1 0 0").find("unknown option -bogus"), std::string::npos);
    EXPECT_NE(failure("a -o b -lavcopts vcodec=mpeg4:foo=1 0 0").find("-lavcopts: unknown key 'foo'"), std::string::npos);
    EXPECT_NE(failure("a -o b -lavcopts vcodec=h265 0 0").find("unknown video codec 'h265'"), std::string::npos);
    EXPECT_NE(failure("a -o b -lameopts vbr=9 0 0").find("-lameopts vbr"), std::string::npos);
    EXPECT_NE(failure("a -o b -xvidencopts quality=3 0 0").find("-xvidencopts: unknown key 'quality'"), std::string::npos);
    EXPECT_NE(failure("a -o b -of lavf -lavfopts format=mkv 0 0").find("unknown format 'mkv'"), std::string::npos);
    EXPECT_NE(failure("a -o b -of mpeg -mpegopts format=bluray 0 0").find("unknown format 'bluray'"), std::string::npos);
    EXPECT_NE(failure("a -o b -af echo=1 0 0").find("unknown audio filter"), std::string::npos);
    EXPECT_NE(failure("a -o b -vf crop=10:10 0 0").find("unknown video filter 'crop'"), std::string::npos);
    EXPECT_NE(failure("a -o b -ofps abc 0 0").find("-ofps"), std::string::npos);
    EXPECT_NE(failure("a -o b -ofps 0 0 0").find("-ofps"), std::string::npos);
    EXPECT_NE(failure("a -o b -srate 12 0 0").find("-srate"), std::string::npos);
    EXPECT_NE(failure("a -o b -sws 11 0 0").find("-sws"), std::string::npos);
    EXPECT_NE(failure("a -o b -ffourcc DX5 0 0").find("-ffourcc"), std::string::npos);
    EXPECT_NE(failure("a -o b 0").find("run mode"), std::string::npos);
    EXPECT_NE(failure("a -o b 2 0").find("run mode"), std::string::npos);
    EXPECT_NE(failure("a -o b 0 x").find("window"), std::string::npos);
    EXPECT_NE(failure("a -o b 0 99999999999").find("window"), std::string::npos);
    EXPECT_NE(failure("-o b 0 0").find("expected one input"), std::string::npos);
    EXPECT_NE(failure("a -o").find("needs a value"), std::string::npos);
}

TEST(EncoderArgumentParser, ConvertRunNeedsCodecsAndFormat)
{
    auto invalid = [](const std::string& text) {
        try {
            parse(text).validateForConvert();
        } catch (const OptionError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_NE(invalid("a -o b 0 0").find("no video codec"), std::string::npos);
    EXPECT_NE(invalid("a -o b -ovc lavc -lavcopts vcodec=mpeg4 0 0").find("no audio codec"), std::string::npos);
    EXPECT_NE(invalid("a -o b.xyz -ovc lavc -oac lavc -lavcopts vcodec=mpeg4:acodec=mp2 0 0").find("no output format"), std::string::npos);
    EXPECT_NE(invalid("a -o b.avi -ovc lavc -oac lavc -lavcopts vcodec=mpeg4:acodec=mp2 -vf scale=9000:9000 0 0").find("too large"),
              std::string::npos);
    EXPECT_NE(invalid("a -o b -ovc lavc -oac lavc -lavcopts vcodec=mpeg4:acodec=mp2 -of mpeg -mpegopts format=xvcd 0 0")
                  .find("mpeg1video"),
              std::string::npos);
    EXPECT_EQ(invalid("a -o b.avi -ovc lavc -oac lavc -lavcopts vcodec=mpeg4:acodec=mp2 0 0"), "");
}

TEST(EncoderArgumentParser, HelpNamesEveryOption)
{
    EXPECT_TRUE(ArgumentParser::wantsHelp({"--help"}));
    const std::string help = ArgumentParser::helpText();
    for (const char* option : {"-o ", "-oac", "-ovc", "-lavcopts", "-lameopts", "-xvidencopts", "-ffourcc", "-of ",
                               "-lavfopts", "-mpegopts", "-af ", "-srate", "-sws", "-vf ", "-ofps", "-endpos", "vcodec=",
                               "vbitrate=", "vqscale=", "vqmin=", "vqmax=", "vhq", "keyint=", "vrc_buf_size=", "vrc_minrate=",
                               "vrc_maxrate=", "aspect=", "autoaspect", "acodec=", "abitrate=", "bitrate=", "vbr=", "br=",
                               "mode=", "volume=", "channels=", "lavcresample=", "scale=", "expand=", "harddup", "xvcd",
                               "xsvcd", "dvd", "0x720"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
