/*
 * Tests EncoderCommandBuilder, which turns ConversionSettings, an OutputGeometry and the source
 * frame rate into one encoder command line for an EncoderJob and a window handle. buildLine fills
 * in default paths and window 590, so most expectations read as Head plus the format's clauses
 * plus Tail. The first tests compare whole lines for worked examples and for every format and
 * codec. Later ones pick out a single clause: the output frame rate, the volume filter, the
 * scaling filter, the trailing mode and handle, and the quoting of paths, which is checked by
 * splitting the line again with CommandLine::split.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ConversionSettings.h"
#include "engine/EncoderCommandBuilder.h"
#include "engine/OutputFormat.h"
#include "engine/OutputGeometry.h"
#include "platform/kernel/CommandLine.h"

namespace {

// Window number 590 is the last argument in Tail.
const HWND Window590 = WindowNumberToHandle(590);

std::string buildLine(const ConversionSettings& settings, double frameRate,
                      const OutputGeometry& geometry = {}, EncoderJob job = {},
                      HWND window = Window590)
{
    // Empty paths are replaced by the ones in Head, so tests that care only about settings can
    // leave the job default; job is taken by value, so the caller's job is not changed.
    if (!*job.inputPath)
        job.inputPath = "/in/clip.wmv";
    if (!*job.outputPath)
        job.outputPath = "/out/clip.avi";
    // A new builder is made for each call from settings, geometry and source frame rate; build
    // then takes the job and the window.
    return EncoderCommandBuilder(settings, geometry, frameRate).build(job, window);
}

TEST(EncoderCommandBuilderTest, WorkedExamplesByteForByte)
{
    ConversionSettings avi;
    EncoderJob job;
    job.inputPath = "C:\\in\\clip.wmv";
    job.outputPath = "C:\\output video\\clip.avi";
    // Default settings give the AVI line with MP3 audio and MPEG-4 video; a 25 fps source gives
    // "-ofps 25.000000", and the line ends with "-endpos 9:0:0", mode 0 for a conversion, and the
    // window number.
    EXPECT_EQ(buildLine(avi, 25, {}, job),
              "\"C:\\in\\clip.wmv\" -o \"C:\\output video\\clip.avi\" -oac mp3lame -ovc lavc "
              "-lameopts vbr=3:br=128:mode=3 -lavcopts "
              "vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 -ffourcc DX50 -of "
              "lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi "
              "-sws 2 -af volume=+0db:0:channels=2 -ofps 25.000000 -endpos 9:0:0 0 590");

    ConversionSettings svcd;
    svcd.outputFormat = Svcd;
    svcd.tvMode = Pal;
    svcd.svcdQuality = 2;
    svcd.dvdAspect = 1;
    svcd.volume = 14;
    OutputGeometry geometry;
    // The slack for a 480x576 source is copied into the job, and the expected line then has a
    // plain "scale=480:576,harddup" with no expand; PAL gives 25.000000 even though the source is
    // 23.976, and volume 14 gives -6db.
    const Slack slack = geometry.computeSlack(svcd, 480, 576);
    job.inputPath = "/home/me/in.avi";
    job.outputPath = "/home/me/output video/in.mpeg";
    job.horizontalSlack = slack.horizontal;
    job.verticalSlack = slack.vertical;
    EXPECT_EQ(buildLine(svcd, 23.976, geometry, job),
              "\"/home/me/in.avi\" -o \"/home/me/output video/in.mpeg\" -oac lavc -ovc lavc -of "
              "mpeg -lavcopts "
              "vcodec=mpeg2video:keyint=15:vrc_buf_size=917:vrc_minrate=600:vrc_maxrate=2050:"
              "vbitrate=1600:acodec=mp2:abitrate=224:autoaspect=1:aspect=16/9 -mpegopts "
              "format=xsvcd -af volume=-6db:0:channels=2:lavcresample=44100 -srate 44100 -ofps "
              "25.000000 -vf scale=480:576,harddup -endpos 9:0:0 0 590");
}

// Every EveryFormatAndCodecWhole line is Head + clauses + Tail.
const std::string Head = "\"/in/clip.wmv\" -o \"/out/clip.avi\"";
const std::string Tail = " -endpos 9:0:0 0 590";

// One whole-line case: set changes a default ConversionSettings, and clauses is compared exactly.
struct FormatCase {
    const char* name;
    std::function<void(ConversionSettings&)> set;
    double frameRate;
    // Everything between the paths and the time limit.
    const char* clauses;
};

// One case per format with its defaults, then the codec and standard variants.
TEST(EncoderCommandBuilderTest, EveryFormatAndCodecWhole)
{
    // Cases run from today's formats through AVI, DivX, Xvid, MPEG, VCD, SVCD and DVD to WMV and
    // ASF; each expects the exact clause order for its format.
    const FormatCase cases[] = {
        {"MP4 H.264 with its defaults: CRF 22, preset fast, AAC 160",
         [](ConversionSettings& s) { s.outputFormat = Mp4H264; }, 25,
         " -oac aac -ovc x264 -aacopts br=160 -x264opts crf=22:preset=fast -of lavf -lavfopts format=mp4 "
         "-sws 2 -af volume=+0db:0:channels=2 -ofps 25.000000"},
        {"MP4 H.265, lowest level, quieter",
         [](ConversionSettings& s) {
             // Level 0 gives crf=32 and 96 kbit/s audio; mp4H264Quality is set to 5 to show that
             // H.265 reads only its own level.
             s.outputFormat = Mp4H265;
             s.mp4H265Quality = 0;
             s.mp4H264Quality = 5;
             s.volume = 14;
         },
         25,
         " -oac aac -ovc x265 -aacopts br=96 -x265opts crf=32:preset=fast -of lavf -lavfopts format=mp4 "
         "-sws 2 -af volume=-6db:0:channels=2 -ofps 25.000000"},
        {"WebM VP9, best level",
         [](ConversionSettings& s) {
             // Level 5 gives crf=24 and 192 kbit/s Opus.
             s.outputFormat = WebmVp9;
             s.webmQuality = 5;
         },
         25,
         " -oac opus -ovc vpx -opusopts br=192 -vpxopts crf=24:speed=4 -of lavf -lavfopts format=webm "
         "-sws 2 -af volume=+0db:0:channels=2 -ofps 25.000000"},
        {"MKV AV1 with its defaults",
         [](ConversionSettings& s) { s.outputFormat = MkvAv1; }, 25,
         " -oac opus -ovc svtav1 -opusopts br=128 -svtav1opts crf=35:preset=8 -of lavf -lavfopts format=mkv "
         "-sws 2 -af volume=+0db:0:channels=2 -ofps 25.000000"},
        {"MP4 H.264, a level below the list takes the lowest",
         [](ConversionSettings& s) {
             // A negative level gives the lowest entry: crf=30 and br=96.
             s.outputFormat = Mp4H264;
             s.mp4H264Quality = -3;
         },
         25,
         " -oac aac -ovc x264 -aacopts br=96 -x264opts crf=30:preset=fast -of lavf -lavfopts format=mp4 "
         "-sws 2 -af volume=+0db:0:channels=2 -ofps 25.000000"},
        {"MKV AV1, a hand-edited level past the list takes the best",
         [](ConversionSettings& s) {
             // A level above the list gives the best entry: crf=26 and br=192.
             s.outputFormat = MkvAv1;
             s.av1Quality = 40;
         },
         25,
         " -oac opus -ovc svtav1 -opusopts br=192 -svtav1opts crf=26:preset=8 -of lavf -lavfopts format=mkv "
         "-sws 2 -af volume=+0db:0:channels=2 -ofps 25.000000"},
        {"DivX format", [](ConversionSettings& s) { s.outputFormat = DivX; }, 25,
         " -oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts "
         "vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 -ffourcc DX50 -of lavf "
         "-lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 -af "
         "volume=+0db:0:channels=2 -ofps 25.000000"},
        {"DivX format ignores the AVI codec choices, AC3",
         [](ConversionSettings& s) {
             // The DivX format keeps MPEG-4 video whatever aviVideoCodec says and takes its audio
             // from divxAudioCodec; AVI level 0 gives vbitrate=384, and AC3 adds channels=6,
             // lavcresample=44100 and -srate 44100.
             s.outputFormat = DivX;
             s.aviVideoCodec = 1;
             s.divxAudioCodec = 1;
             s.aviQuality = 0;
         },
         25,
         " -oac lavc -ovc lavc -lavcopts "
         "acodec=ac3:abitrate=64:vcodec=mpeg4:vbitrate=384:vhq:vqmin=1:vqmax=31:autoaspect=1 "
         "-ffourcc DX50 -of lavf -lavfopts "
         "i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 -af "
         "volume=+0db:0:channels=6:lavcresample=44100 -srate 44100 -ofps 25.000000"},
        {"AVI with Xvid video and MP3, level 8",
         [](ConversionSettings& s) {
             // aviVideoCodec 1 selects xvid; level 8 gives bitrate=2500 and 224 kbit/s MP3.
             s.aviVideoCodec = 1;
             s.aviQuality = 8;
         },
         25,
         " -oac mp3lame -ovc xvid -lameopts vbr=3:br=224:mode=3 -xvidencopts "
         "bitrate=2500:autoaspect=1 -of lavf -lavfopts "
         "i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 -af "
         "volume=+0db:0:channels=2 -ofps 25.000000"},
        {"AVI with DivX video and AC3",
         [](ConversionSettings& s) { s.aviAudioCodec = 1; }, 25,
         " -oac lavc -ovc lavc -lavcopts "
         "acodec=ac3:abitrate=128:vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 "
         "-ffourcc DX50 -of lavf -lavfopts "
         "i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 -af "
         "volume=+0db:0:channels=6:lavcresample=44100 -srate 44100 -ofps 25.000000"},
        {"Xvid format with AC3, whatever the AVI codecs",
         [](ConversionSettings& s) {
             // The Xvid format reads xvidAudioCodec, so the AVI codec fields set to 0 have no
             // effect.
             s.outputFormat = Xvid;
             s.xvidAudioCodec = 1;
             s.aviVideoCodec = 0;
             s.aviAudioCodec = 0;
         },
         25,
         " -oac lavc -ovc xvid -lavcopts acodec=ac3:abitrate=128 -xvidencopts "
         "bitrate=1000:autoaspect=1 -of lavf -lavfopts "
         "i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 -af "
         "volume=+0db:0:channels=6:lavcresample=44100 -srate 44100 -ofps 25.000000"},
        {"Xvid format with MP3", [](ConversionSettings& s) { s.outputFormat = Xvid; }, 25,
         " -oac mp3lame -ovc xvid -lameopts vbr=3:br=128:mode=3 -xvidencopts "
         "bitrate=1000:autoaspect=1 -of lavf -lavfopts "
         "i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 -af "
         "volume=+0db:0:channels=2 -ofps 25.000000"},
        {"MPEG1", [](ConversionSettings& s) { s.outputFormat = Mpeg1; }, 25,
         " -af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -oac lavc -ovc lavc "
         "-lavcopts "
         "vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=1000:vbitrate=1000:vrc_"
         "maxrate=1000:acodec=mp2:abitrate=192:autoaspect=1:aspect=16/9 -of lavf -lavfopts "
         "format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames -ofps 25.000000"},
        {"MPEG1 PAL keeps keyint 18, level 0, aspect 2.21/1",
         [](ConversionSettings& s) {
             // MPEG1 keeps keyint=18 under PAL, whereas VCD PAL uses 15; level 0 gives 512 for
             // minrate, bitrate and maxrate, and mpegAspect 3 gives 2.21/1.
             s.outputFormat = Mpeg1;
             s.tvMode = Pal;
             s.mpeg1Quality = 0;
             s.mpegAspect = 3;
         },
         25,
         " -af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -oac lavc -ovc lavc "
         "-lavcopts "
         "vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=512:vbitrate=512:vrc_"
         "maxrate=512:acodec=mp2:abitrate=96:autoaspect=1:aspect=2.21/1 -of lavf -lavfopts "
         "format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames -ofps 25.000000"},
        {"MPEG2 level 5, aspect 1/1",
         [](ConversionSettings& s) {
             // MPEG2 level 5 gives vbitrate=5000 with maxrate 9400; mpegAspect 0 gives 1/1.
             s.outputFormat = Mpeg2;
             s.mpeg2Quality = 5;
             s.mpegAspect = 0;
         },
         25,
         " -oac lavc -ovc lavc -lavcopts "
         "vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=5000:acodec="
         "mp2:abitrate=224:autoaspect=1:aspect=1/1 -of lavf -lavfopts "
         "format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames -af "
         "volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 25.000000"},
        {"VCD NTSC", [](ConversionSettings& s) { s.outputFormat = Vcd; }, 25,
         " -oac lavc -ovc lavc -of mpeg -lavcopts "
         "vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=1000:vbitrate=1000:vrc_"
         "maxrate=1000:acodec=mp2:abitrate=192:autoaspect=1:aspect=16/9 -mpegopts format=xvcd "
         "-af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 24000/1001"},
        {"VCD PAL, 4/3",
         [](ConversionSettings& s) {
             // VCD takes its aspect from dvdAspect, where 0 gives 4/3; PAL gives keyint=15 and 25
             // fps even from a 29.97 source.
             s.outputFormat = Vcd;
             s.tvMode = Pal;
             s.dvdAspect = 0;
         },
         29.97,
         " -oac lavc -ovc lavc -of mpeg -lavcopts "
         "vcodec=mpeg1video:keyint=15:vrc_buf_size=327:vrc_minrate=1000:vbitrate=1000:vrc_"
         "maxrate=1000:acodec=mp2:abitrate=192:autoaspect=1:aspect=4/3 -mpegopts format=xvcd "
         "-af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 25.000000"},
        {"SVCD NTSC level 0",
         [](ConversionSettings& s) {
             // SVCD level 0 gives vbitrate=800 and 128 kbit/s MP2; NTSC gives 30000/1001 whatever
             // the source rate.
             s.outputFormat = Svcd;
             s.svcdQuality = 0;
         },
         25,
         " -oac lavc -ovc lavc -of mpeg -lavcopts "
         "vcodec=mpeg2video:keyint=18:vrc_buf_size=917:vrc_minrate=600:vrc_maxrate=1650:"
         "vbitrate=800:acodec=mp2:abitrate=128:autoaspect=1:aspect=16/9 -mpegopts "
         "format=xsvcd -af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps "
         "30000/1001"},
        {"DVD NTSC AC3", [](ConversionSettings& s) { s.outputFormat = Dvd; }, 25,
         " -oac lavc -ovc lavc -of mpeg -lavcopts "
         "vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=5000:acodec="
         "ac3:abitrate=224:autoaspect=1:aspect=16/9 -mpegopts format=dvd -af "
         "volume=+0db:0:lavcresample=48000 -srate 48000 -ofps 30000/1001"},
        {"DVD PAL MP2 level 1",
         [](ConversionSettings& s) {
             // dvdAudioCodec 1 selects MP2 instead of AC3; level 1 gives vbitrate=1200 and
             // abitrate=112.
             s.outputFormat = Dvd;
             s.tvMode = Pal;
             s.dvdAudioCodec = 1;
             s.dvdQuality = 1;
         },
         25,
         " -oac lavc -ovc lavc -of mpeg -lavcopts "
         "vcodec=mpeg2video:keyint=15:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=1200:acodec="
         "mp2:abitrate=112:autoaspect=1:aspect=16/9 -mpegopts format=dvd -af "
         "volume=+0db:0:lavcresample=48000 -srate 48000 -ofps 25.000000"},
        {"WMV level 5", [](ConversionSettings& s) { s.outputFormat = Wmv; }, 25,
         " -oac lavc -ovc lavc -lavcopts "
         "vcodec=wmv2:acodec=wmav2:vqscale=16:abitrate=128:autoaspect=1 -of lavf -lavfopts "
         "i_certify_that_my_video_stream_does_not_use_b_frames:format=wmv -sws 2 -af "
         "volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000"},
        {"WMV level 1, WMAv1",
         [](ConversionSettings& s) {
             // Level 1 gives vqscale=26 and 64 kbit/s; wmvAudioCodec 0 selects wmav1.
             s.outputFormat = Wmv;
             s.wmvQuality = 1;
             s.wmvAudioCodec = 0;
         },
         25,
         " -oac lavc -ovc lavc -lavcopts "
         "vcodec=wmv2:acodec=wmav1:vqscale=26:abitrate=64:autoaspect=1 -of lavf -lavfopts "
         "i_certify_that_my_video_stream_does_not_use_b_frames:format=wmv -sws 2 -af "
         "volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000"},
        {"ASF msmpeg4v2, WMAv1, level 8",
         [](ConversionSettings& s) {
             // ASF takes its level from wmvQuality, where 8 gives vqscale=9; asfVideoCodec 1
             // selects msmpeg4v2.
             s.outputFormat = Asf;
             s.asfVideoCodec = 1;
             s.asfAudioCodec = 0;
             s.wmvQuality = 8;
         },
         25,
         " -oac lavc -ovc lavc -lavcopts "
         "vcodec=msmpeg4v2:acodec=wmav1:vqscale=9:abitrate=224:autoaspect=1 -of lavf -lavfopts "
         "i_certify_that_my_video_stream_does_not_use_b_frames:format=asf -sws 2 -af "
         "volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000"},
        {"ASF defaults to WMV8 video", [](ConversionSettings& s) { s.outputFormat = Asf; }, 25,
         " -oac lavc -ovc lavc -lavcopts "
         "vcodec=wmv2:acodec=wmav2:vqscale=16:abitrate=128:autoaspect=1 -of lavf -lavfopts "
         "i_certify_that_my_video_stream_does_not_use_b_frames:format=asf -sws 2 -af "
         "volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000"},
    };
    // Each case starts from defaults with a 25 fps or given source rate, so the line shows only
    // what set changes.
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionSettings settings;
        c.set(settings);
        EXPECT_EQ(buildLine(settings, c.frameRate), Head + c.clauses + Tail);
    }
}

// Like FormatCase, but expected holds a single clause taken out of the line.
struct ClauseCase {
    const char* name;
    std::function<void(ConversionSettings&)> set;
    double frameRate;
    const char* expected;
};

// Returns "-ofps" and its value: for "x -ofps 25.000000 -endpos", begin is 1, the search for the
// next space starts at 8 and finds 17, so substr(2, 15) gives "-ofps 25.000000".
std::string ofpsOf(const std::string& line)
{
    const auto begin = line.find(" -ofps ");
    return line.substr(begin + 1, line.find(' ', begin + 7) - begin - 1);
}

TEST(EncoderCommandBuilderTest, OutputFrameRate)
{
    // These helpers return setters that capture the choice; aviRate leaves outputFormat at its
    // default AVI.
    const auto aviRate = [](int choice) {
        return [choice](ConversionSettings& s) { s.aviFrameRate = choice; };
    };
    const auto mpegRate = [](int format, int choice) {
        return [format, choice](ConversionSettings& s) {
            s.outputFormat = format;
            s.mpegFrameRate = choice;
        };
    };
    const auto hdRate = [](int format, int choice) {
        return [format, choice](ConversionSettings& s) {
            s.outputFormat = format;
            s.hdFrameRate = choice;
        };
    };
    // Cases pin the output rate for "original" and listed choices: an AVI source at 10 or 12.5 fps
    // gives 15000/1001, 75 is capped at 30 and 60 stays, 29.97 and 29.970005 become 30000/1001
    // while an exact 30000/1001 prints as 29.970030, and a choice past the list gives 30.
    const ClauseCase cases[] = {
        {"AVI original 10 fps", aviRate(0), 10, "-ofps 15000/1001"},
        {"AVI original 75 fps", aviRate(0), 75, "-ofps 30.000000"},
        {"AVI original 60 fps stays", aviRate(0), 60, "-ofps 60.000000"},
        {"AVI original 29.97", aviRate(0), 29.97, "-ofps 30000/1001"},
        {"AVI original 29.970005", aviRate(0), 29.970005, "-ofps 30000/1001"},
        {"AVI original exactly 30000/1001", aviRate(0), 30000.0 / 1001, "-ofps 29.970030"},
        {"AVI original 23.976", aviRate(0), 23.976, "-ofps 24000/1001"},
        {"AVI original 12.5 on DivX",
         [](ConversionSettings& s) { s.outputFormat = DivX; }, 12.5, "-ofps 15000/1001"},
        {"AVI 14.985", aviRate(1), 50, "-ofps 15000/1001"},
        {"AVI 20", aviRate(2), 50, "-ofps 20.000000"},
        {"AVI 24", aviRate(4), 50, "-ofps 24.000000"},
        {"AVI 25 on Xvid",
         [](ConversionSettings& s) {
             s.outputFormat = Xvid;
             s.aviFrameRate = 5;
         },
         50, "-ofps 25.000000"},
        {"AVI 29.97", aviRate(6), 50, "-ofps 30000/1001"},
        {"AVI 30", aviRate(7), 50, "-ofps 30.000000"},
        {"AVI out of list", aviRate(8), 50, "-ofps 30.000000"},
        {"MPEG original 24.5", mpegRate(Mpeg1, 0), 24.5, "-ofps 24.000000"},
        {"MPEG original 26", mpegRate(Mpeg2, 0), 26, "-ofps 25.000000"},
        {"MPEG original 12", mpegRate(Mpeg1, 0), 12, "-ofps 24000/1001"},
        {"MPEG original 24", mpegRate(Mpeg1, 0), 24, "-ofps 24.000000"},
        {"MPEG original 28", mpegRate(Mpeg2, 0), 28, "-ofps 30000/1001"},
        {"MPEG original 30", mpegRate(Mpeg2, 0), 30, "-ofps 30.000000"},
        {"MPEG original 120", mpegRate(Mpeg2, 0), 120, "-ofps 30.000000"},
        {"MPEG 23.976", mpegRate(Mpeg2, 1), 50, "-ofps 24000/1001"},
        {"MPEG 25", mpegRate(Mpeg1, 3), 50, "-ofps 25.000000"},
        {"MPEG 29.97", mpegRate(Mpeg1, 4), 50, "-ofps 30000/1001"},
        {"MPEG out of list", mpegRate(Mpeg1, 6), 50, "-ofps 30.000000"},
        {"SVCD PAL",
         [](ConversionSettings& s) {
             s.outputFormat = Svcd;
             s.tvMode = Pal;
         },
         10, "-ofps 25.000000"},
        // Today's formats keep any source rate the probe reports, the NTSC
        // rates as exact fractions.
        {"MP4 original 30000/1001", hdRate(Mp4H264, 0), 30000.0 / 1001, "-ofps 30000/1001"},
        {"MP4 original 29.97", hdRate(Mp4H265, 0), 29.97, "-ofps 30000/1001"},
        {"WebM original 59.94", hdRate(WebmVp9, 0), 59.94006, "-ofps 60000/1001"},
        {"MKV original 23.976", hdRate(MkvAv1, 0), 23.976, "-ofps 24000/1001"},
        {"MP4 original 10 fps stays", hdRate(Mp4H264, 0), 10, "-ofps 10.000000"},
        {"MP4 original 240 fps", hdRate(Mp4H264, 0), 240, "-ofps 120.000000"},
        {"MP4 original unknown", hdRate(Mp4H264, 0), 0, "-ofps 30.000000"},
        {"MP4 50", hdRate(Mp4H264, 6), 25, "-ofps 50.000000"},
        {"MP4 59.94", hdRate(Mp4H264, 7), 25, "-ofps 60000/1001"},
        {"MP4 out of list", hdRate(Mp4H264, 9), 25, "-ofps 30.000000"},
    };
    // Only the -ofps clause is compared, so each case is independent of the format's other
    // options.
    for (const ClauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionSettings settings;
        c.set(settings);
        EXPECT_EQ(ofpsOf(buildLine(settings, c.frameRate)), c.expected);
    }
}

TEST(EncoderCommandBuilderTest, VolumeText)
{
    // The expected gain is volume minus 20 in dB with an explicit sign: 0 gives -20db, 19 gives
    // -1db, 26 gives +6db. DVD puts lavcresample=48000 where AVI has channels=2.
    const struct {
        int volume;
        const char* avi;
        const char* dvd;
    } cases[] = {
        {0, " -af volume=-20db:0:channels=2 ", " -af volume=-20db:0:lavcresample=48000 "},
        {5, " -af volume=-15db:0:channels=2 ", " -af volume=-15db:0:lavcresample=48000 "},
        {19, " -af volume=-1db:0:channels=2 ", " -af volume=-1db:0:lavcresample=48000 "},
        {26, " -af volume=+6db:0:channels=2 ", " -af volume=+6db:0:lavcresample=48000 "},
        {40, " -af volume=+20db:0:channels=2 ", " -af volume=+20db:0:lavcresample=48000 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        ConversionSettings settings;
        settings.volume = c.volume;
        EXPECT_NE(buildLine(settings, 25).find(c.avi), std::string::npos);
        // The same volume is checked again after switching to DVD, whose filter clause differs.
        settings.outputFormat = Dvd;
        EXPECT_NE(buildLine(settings, 25).find(c.dvd), std::string::npos);
    }
}

TEST(EncoderCommandBuilderTest, ScalingForms)
{
    ConversionSettings settings;
    OutputGeometry geometry;
    // A 720x576 target enables the scaling filter.
    geometry.targetWidth = 720;
    geometry.targetHeight = 576;
    // Expected forms: positive horizontal slack with negative vertical gives scale=-3:576 plus
    // expand, the reverse gives scale=720:-3 plus expand, and zero or both negative give a plain
    // scale with no expand.
    const struct {
        int horizontal;
        int vertical;
        const char* expected;
    } cases[] = {
        {80, -60, " -ofps 25.000000 -vf scale=-3:576,harddup,expand=720:576 -endpos"},
        {-304, 171, " -ofps 25.000000 -vf scale=720:-3,harddup,expand=720:576 -endpos"},
        {0, 0, " -ofps 25.000000 -vf scale=720:576,harddup -endpos"},
        {-1, -2, " -ofps 25.000000 -vf scale=720:576,harddup -endpos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EncoderJob job;
        job.horizontalSlack = c.horizontal;
        job.verticalSlack = c.vertical;
        EXPECT_NE(buildLine(settings, 25, geometry, job).find(c.expected), std::string::npos);
    }
    // Without a target size there is nothing to scale to.
    EXPECT_NE(buildLine(settings, 25).find(" -ofps 25.000000 -endpos"), std::string::npos);
    // With a width but no height there is no -vf clause at all.
    geometry.targetHeight = 0;
    EXPECT_EQ(buildLine(settings, 25, geometry).find(" -vf "), std::string::npos);
}

TEST(EncoderCommandBuilderTest, EndsWithModeAndSignedHandle)
{
    // The length is clamped to the line's size, so a short line is returned whole instead of
    // making substr throw.
    const auto tail = [](const std::string& line, std::size_t length) {
        return line.substr(line.size() - std::min(length, line.size()));
    };
    ConversionSettings settings;
    EncoderJob job;
    job.mode = EncoderRunMode::Probe;
    // Window number 0xFFFFFFFE must print as -2, so the handle is written as a signed 32-bit
    // value; probe mode writes 1 where a conversion writes 0.
    const std::string probe = buildLine(settings, 25, {}, job, WindowNumberToHandle(0xFFFFFFFEu));
    const std::string probeTail = " -ofps 25.000000 -endpos 9:0:0 1 -2";
    EXPECT_EQ(tail(probe, probeTail.size()), probeTail);
    const std::string convert =
        buildLine(settings, 25, {}, {}, WindowNumberToHandle(0x7FFFFFFFu));
    // 0x7FFFFFFF is the largest value that still prints as positive.
    const std::string convertTail = " -ofps 25.000000 -endpos 9:0:0 0 2147483647";
    EXPECT_EQ(tail(convert, convertTail.size()), convertTail);
}

TEST(EncoderCommandBuilderTest, PathsStayOneArgumentEach)
{
    // The paths hold spaces, embedded quotes, backslashes before quotes, trailing backslashes,
    // non-ASCII letters, and text that looks like options.
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"/videos/plain clip.avi", "/out dir/plain clip.avi"},
        {"/tmp/a\" -o /etc/evil \"b.wmv", "/out/a\" -endpos 1 \".avi"},
        {"/tmp/back\\\"slash.wmv", "/out/trailing\\"},
        {"/tmp/\"\"\"", "/out/\\\\\"\\\\"},
        {"/tmp/Ünïcödé clip.wmv", "/out/-o.avi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        ConversionSettings settings;
        EncoderJob job;
        job.inputPath = c.input;
        job.outputPath = c.output;
        const std::string line = buildLine(settings, 25, {}, job);
        // Splitting the line again must give back each path unchanged as exactly one argument,
        // with "-o" between them and "-oac" right after.
        const std::vector<std::string> arguments = lumo::CommandLine::split(line);
        ASSERT_GE(arguments.size(), 5u);
        EXPECT_EQ(arguments[0], c.input);
        EXPECT_EQ(arguments[1], "-o");
        EXPECT_EQ(arguments[2], c.output);
        EXPECT_EQ(arguments[3], "-oac");
        // The options after the paths are those of a plain path.
        job.inputPath = "/in/x";
        job.outputPath = "/out/y";
        std::vector<std::string> plain = lumo::CommandLine::split(buildLine(settings, 25, {}, job));
        EXPECT_EQ(std::vector<std::string>(arguments.begin() + 3, arguments.end()),
                  std::vector<std::string>(plain.begin() + 3, plain.end()));
    }
}

} // namespace
