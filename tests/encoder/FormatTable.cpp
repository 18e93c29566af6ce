/*
 * Holds the table of converter clause strings, together with the stream facts each string must
 * produce, and checks one encoded file against one row. formatCases owns every row, and tenFormats
 * copies a fixed subset out of it by name. expectOutputMatches works out the expected size, rate
 * and audio from the row's clauses and a SourceFacts, probes the file and decodes it fully. For
 * disc rows it then walks the file's sectors and may pass it to an authoring tool, and mp4Boxes
 * serves the MP4 index-order check. Both tables are built once on first call and returned by
 * reference, so callers may hold the references for the whole run.
 */
#include "FormatTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

#include "EncoderTestSupport.h"

namespace lumotest {

// Returns the same function-local static vector on every call; C++11 guarantees its initialization
// runs once, even with concurrent callers.
const std::vector<FormatCase>& formatCases()
{
    // Rows fill FormatCase in field order: name, extension, clauses, container, video codec, tag,
    // audio codec, width, height, rate, channels, sample rate, aspect, pack size. Profile, pixel
    // format, indexFirst and level follow only where a row sets them; otherwise they keep their
    // defaults. Fractional rates such as 30000.0 / 1001 mirror the -ofps fractions and are
    // compared with a 0.01 tolerance. The Wmv and Asf rows list 25, but expectOutputMatches
    // replaces that with the source's rate.
    static const std::vector<FormatCase> cases = {

        {"Avi_DivX_Mp3", "avi",
         "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 "
         "-ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
         "-af volume=+0db:0:channels=2 -ofps 25.000000",
         "avi", "mpeg4", "DX50", "mp3", 160, 120, 25, 2, 44100, "4:3", 0},
        {"Avi_DivX_Ac3", "avi",
         "-oac lavc -ovc lavc -lavcopts acodec=ac3:abitrate=224:vcodec=mpeg4:vbitrate=2500:vhq:vqmin=1:vqmax=31:autoaspect=1 "
         "-ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
         "-af volume=+6db:0:channels=6:lavcresample=44100 -srate 44100 -ofps 30000/1001 -vf scale=320:240,harddup",
         "avi", "mpeg4", "DX50", "ac3", 320, 240, 30000.0 / 1001, 6, 44100, "4:3", 0},
        {"Avi_Xvid_Mp3", "avi",
         "-oac mp3lame -ovc xvid -lameopts vbr=3:br=64:mode=3 -xvidencopts bitrate=384:autoaspect=1 "
         "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
         "-af volume=-15db:0:channels=2 -ofps 15000/1001",
         "avi", "mpeg4", "XVID", "mp3", 160, 120, 15000.0 / 1001, 2, 44100, "4:3", 0},
        {"Xvid_Ac3", "avi",
         "-oac lavc -ovc xvid -lavcopts acodec=ac3:abitrate=128 -xvidencopts bitrate=1000:autoaspect=1 "
         "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
         "-af volume=+0db:0:channels=6:lavcresample=44100 -srate 44100 -ofps 24000/1001",
         "avi", "mpeg4", "XVID", "ac3", 160, 120, 24000.0 / 1001, 6, 44100, "4:3", 0},
        {"DivX_Mp3", "avi",
         "-oac mp3lame -ovc lavc -lameopts vbr=3:br=160:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1500:vhq:vqmin=1:vqmax=31:autoaspect=1 "
         "-ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
         "-af volume=+0db:0:channels=2 -ofps 20.000000 -vf scale=-3:240,harddup,expand=352:240",
         "avi", "mpeg4", "DX50", "mp3", 352, 240, 20, 2, 44100, "", 0},
        {"Mpeg1", "mpg",
         "-af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -oac lavc -ovc lavc "
         "-lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=1152:vbitrate=1152:vrc_maxrate=1152:acodec=mp2:abitrate=192:autoaspect=1:aspect=4/3 "
         "-of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames -ofps 25.000000 -vf scale=352:288,harddup",
         "mpeg", "mpeg1video", "", "mp2", 352, 288, 25, 2, 44100, "", 0},
        {"Mpeg2", "mpg",
         "-oac lavc -ovc lavc -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=3000:acodec=mp2:abitrate=224:autoaspect=1:aspect=16/9 "
         "-of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames "
         "-af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 30000/1001 -vf scale=720:480,harddup",
         "mpeg", "mpeg2video", "", "mp2", 720, 480, 30000.0 / 1001, 2, 44100, "16:9", 0},
        {"Vcd_Pal", "mpg",
         "-oac lavc -ovc lavc -of mpeg "
         "-lavcopts vcodec=mpeg1video:keyint=15:vrc_buf_size=327:vrc_minrate=1152:vbitrate=1152:vrc_maxrate=1152:acodec=mp2:abitrate=224:autoaspect=1:aspect=4/3 "
         "-mpegopts format=xvcd -af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 25.000000 -vf scale=352:288,harddup",
         "mpeg", "mpeg1video", "", "mp2", 352, 288, 25, 2, 44100, "", 2324},
        {"Vcd_Ntsc", "mpg",
         "-oac lavc -ovc lavc -of mpeg "
         "-lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=512:vbitrate=512:vrc_maxrate=512:acodec=mp2:abitrate=96:autoaspect=1:aspect=4/3 "
         "-mpegopts format=xvcd -af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 24000/1001 -vf scale=352:240,harddup",
         "mpeg", "mpeg1video", "", "mp2", 352, 240, 24000.0 / 1001, 2, 44100, "", 2324},
        {"Svcd_Pal", "mpg",
         "-oac lavc -ovc lavc -of mpeg "
         "-lavcopts vcodec=mpeg2video:keyint=15:vrc_buf_size=917:vrc_minrate=600:vrc_maxrate=2050:vbitrate=1600:acodec=mp2:abitrate=224:autoaspect=1:aspect=16/9 "
         "-mpegopts format=xsvcd -af volume=-6db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 25.000000 "
         "-vf scale=-3:576,harddup,expand=480:576",
         "mpeg", "mpeg2video", "", "mp2", 480, 576, 25, 2, 44100, "16:9", 2324},
        {"Svcd_Ntsc", "mpg",
         "-oac lavc -ovc lavc -of mpeg "
         "-lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=917:vrc_minrate=600:vrc_maxrate=1650:vbitrate=800:acodec=mp2:abitrate=128:autoaspect=1:aspect=4/3 "
         "-mpegopts format=xsvcd -af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 30000/1001 -vf scale=480:480,harddup",
         "mpeg", "mpeg2video", "", "mp2", 480, 480, 30000.0 / 1001, 2, 44100, "4:3", 2324},
        {"Dvd_Ntsc_Ac3", "vob",
         "-oac lavc -ovc lavc -of mpeg "
         "-lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=5000:acodec=ac3:abitrate=224:autoaspect=1:aspect=16/9 "
         "-mpegopts format=dvd -af volume=+0db:0:lavcresample=48000 -srate 48000 -ofps 30000/1001 "
         "-vf scale=720:-3,harddup,expand=720:480",
         "mpeg", "mpeg2video", "", "ac3", 720, 480, 30000.0 / 1001, 2, 48000, "16:9", 2048},
        {"Dvd_Pal_Mp2", "vob",
         "-oac lavc -ovc lavc -of mpeg "
         "-lavcopts vcodec=mpeg2video:keyint=15:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=800:acodec=mp2:abitrate=112:autoaspect=1:aspect=4/3 "
         "-mpegopts format=dvd -af volume=+0db:0:lavcresample=48000 -srate 48000 -ofps 25.000000 -vf scale=720:576,harddup",
         "mpeg", "mpeg2video", "", "mp2", 720, 576, 25, 2, 48000, "4:3", 2048},
        {"Wmv_Wmav2", "wmv",
         "-oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav2:vqscale=16:abitrate=128:autoaspect=1 "
         "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=wmv -sws 2 "
         "-af volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000",
         "asf", "wmv2", "WMV2", "wmav2", 160, 120, 25, 2, 44100, "4:3", 0},
        {"Wmv_Wmav1", "wmv",
         "-oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav1:vqscale=29:abitrate=64:autoaspect=1 "
         "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=wmv -sws 2 "
         "-af volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000 -vf scale=320:240,harddup",
         "asf", "wmv2", "WMV2", "wmav1", 320, 240, 25, 2, 44100, "4:3", 0},
        {"Asf_Msmpeg4", "asf",
         "-oac lavc -ovc lavc -lavcopts vcodec=msmpeg4:acodec=wmav1:vqscale=26:abitrate=64:autoaspect=1 "
         "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=asf -sws 2 "
         "-af volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000",
         "asf", "msmpeg4v3", "MP43", "wmav1", 160, 120, 25, 2, 44100, "4:3", 0},
        {"Asf_Msmpeg4v2", "asf",
         "-oac lavc -ovc lavc -lavcopts vcodec=msmpeg4v2:acodec=wmav2:vqscale=9:abitrate=224:autoaspect=1 "
         "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=asf -sws 2 "
         "-af volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000",
         "asf", "msmpeg4v2", "MP42", "wmav2", 160, 120, 25, 2, 44100, "4:3", 0},
        {"Asf_Wmv2", "asf",
         "-oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav2:vqscale=11:abitrate=192:autoaspect=1 "
         "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=asf -sws 2 "
         "-af volume=+20db:0:channels=2 -srate 44100 -ofps 1000.000000",
         "asf", "wmv2", "WMV2", "wmav2", 160, 120, 25, 2, 44100, "4:3", 0},
        {"Mp4_H264_Aac", "mp4",
         "-oac aac -ovc x264 -aacopts br=160 -x264opts crf=22:preset=fast -of lavf -lavfopts format=mp4 -sws 2 "
         "-af volume=+0db:0:channels=2 -ofps 25.000000",
         // Level 1.1: 80 macroblocks a picture, 2000 a second.
         "mov,mp4,m4a,3gp,3g2,mj2", "h264", "avc1", "aac", 160, 120, 25, 2, 44100, "4:3", 0, "High", "yuv420p", true, 11},
        {"Mp4_H265_Aac", "mp4",
         "-oac aac -ovc x265 -aacopts br=128 -x265opts crf=24:preset=ultrafast -of lavf -lavfopts format=mp4 -sws 2 "
         "-af volume=+0db:0:channels=2 -ofps 30000/1001 -vf scale=320:240,harddup",
         "mov,mp4,m4a,3gp,3g2,mj2", "hevc", "hvc1", "aac", 320, 240, 30000.0 / 1001, 2, 44100, "4:3", 0, "Main",
         "yuv420p", true},
        {"Webm_Vp9_Opus", "webm",
         "-oac opus -ovc vpx -opusopts br=96 -vpxopts crf=32:speed=8 -of lavf -lavfopts format=webm -sws 2 "
         "-af volume=-3db:0:channels=2 -ofps 25.000000",
         "matroska,webm", "vp9", "", "opus", 160, 120, 25, 2, 48000, "4:3", 0, "Profile 0", "yuv420p"},
        {"Mkv_Av1_Opus", "mkv",
         "-oac opus -ovc svtav1 -opusopts br=128 -svtav1opts crf=35:preset=12 -of lavf -lavfopts format=mkv -sws 2 "
         "-af volume=+0db:0:channels=2 -srate 48000 -ofps 24000/1001 -vf scale=-3:240,harddup,expand=352:240",
         "matroska,webm", "av1", "", "opus", 352, 240, 24000.0 / 1001, 2, 48000, "", 0, "Main", "yuv420p"},
    };
    return cases;
}

// Returns copies of rows in the order of the name list below, not in table order, gathered once on
// first call.
const std::vector<FormatCase>& tenFormats()
{
    static const std::vector<FormatCase> ten = [] {
        std::vector<FormatCase> list;
        // Each name is compared with every row, so a name with no row adds nothing and a name held
        // by two rows adds both.
        for (const char* name : {"Avi_DivX_Mp3", "Mpeg1", "Mpeg2", "DivX_Mp3", "Xvid_Ac3", "Vcd_Pal", "Svcd_Ntsc",
                                 "Dvd_Ntsc_Ac3", "Wmv_Wmav2", "Asf_Msmpeg4"})
            for (const FormatCase& c : formatCases())
                if (std::string(c.name) == name)
                    list.push_back(c);
        return list;
    }();
    return ten;
}

// Walks header to header: each box starts with a big-endian 32-bit size covering the whole box,
// followed by its type. A size of 0x18 (24) moves the next header 24 bytes on. The type is pushed
// before the size is judged, so the box that ends the walk is still the last entry.
std::vector<std::string> mp4Boxes(const std::string& path)
{
    const std::string data = readFile(path);
    std::vector<std::string> boxes;
    std::size_t offset = 0;
    // Stops once fewer than 8 bytes remain for a header, and also after a size that points past
    // the end of the data.
    while (offset + 8 <= data.size()) {
        // Going through unsigned char keeps bytes above 0x7f from sign-extending before they are
        // shifted into 64 bits.
        auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(data[offset + i])); };
        std::uint64_t size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        boxes.push_back(data.substr(offset + 4, 4));
        // A size of 1 means the real size is a 64-bit big-endian value in the next 8 bytes. If
        // those bytes are not all present, size stays 1 and the check below ends the walk.
        if (size == 1 && offset + 16 <= data.size()) {
            size = 0;
            for (std::size_t i = 8; i < 16; ++i)
                size = size << 8 | byte(i);
        } else if (size == 0) {
            break;  // to the end of the file
        }
        // A size shorter than its own header cannot describe a box. A 64-bit size of 0 would also
        // land here and would otherwise never move the offset.
        if (size < 8)
            break;
        offset += size;
    }
    return boxes;
}

// Lets gtest print a parameter as its row name instead of a byte dump of the struct.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

// A clause that forces a property makes the row's value the target; otherwise the source's value
// must come through unchanged. ffprobe facts, a full decode, the sector layout and the authoring
// tools are checked in turn. Failures are non-fatal, so one call reports every mismatch, except
// that an unreadable file or wrong stream counts return early.
void expectOutputMatches(const FormatCase& c, const std::string& output, const SourceFacts& source)
{
    const std::string clauses = c.clauses;
    // A -vf chain (here always a scale) fixes the size, so the row's width and height apply.
    // Without one, the source's size passes through: DivX_Mp3 expects 352x240, while Avi_DivX_Mp3
    // expects the 160x120 source.
    const bool scaled = clauses.find("-vf ") != std::string::npos;
    // Rows asking -ofps 1000.000000 (the Wmv and Asf rows) expect the source's frame rate in the
    // output, not 1000 and not the row's listed 25.
    const bool keepsRate = clauses.find("-ofps 1000") != std::string::npos;
    const int width = scaled ? c.width : source.width;
    const int height = scaled ? c.height : source.height;
    const double rate = keepsRate ? source.frameRate : c.frameRate;
    // Without -srate or lavcresample the source's rate stays; without
    // channels= its channel count.
    const bool resampled = clauses.find("-srate") != std::string::npos || clauses.find("lavcresample=") != std::string::npos;
    // Opus always plays at 48 kHz.
    const int sampleRate = resampled || std::string(c.audioCodec) == "opus" ? c.sampleRate : source.sampleRate;
    // Dvd_Ntsc_Ac3 has no channels=, so it expects the source's count, while Avi_DivX_Ac3 asks for
    // channels=6 and expects six.
    const int channels = clauses.find("channels=") != std::string::npos ? c.channels : source.channels;
    const ProbeInfo info = probe(output);
    // Every later check reads the probe result, so nothing more is tried when ffprobe fails.
    if (!info.ok) {
        ADD_FAILURE() << "ffprobe cannot read " << output;
        return;
    }
    EXPECT_EQ(info.format.at("format_name"), c.container);
    // The lookups below take one stream of each kind, so any other count stops here rather than
    // comparing an arbitrary stream.
    if (info.count("video") != 1 || info.count("audio") != 1) {
        ADD_FAILURE() << output << " has " << info.count("video") << " video and " << info.count("audio") << " audio streams";
        return;
    }
    const auto video = info.stream("video");
    const auto audio = info.stream("audio");
    EXPECT_EQ(video.at("codec_name"), c.videoCodec);
    // Empty strings mark unchecked fields, so testing the first character skips the tag, aspect,
    // profile and pixel format wherever a row leaves them "".
    if (*c.videoTag) {
        EXPECT_EQ(video.at("codec_tag_string"), c.videoTag);
    }
    EXPECT_EQ(number(video, "width"), width);
    EXPECT_EQ(number(video, "height"), height);
    EXPECT_NEAR(rateOf(video.at("r_frame_rate")), rate, 0.01);
    // An unscaled source that is not 4:3 keeps its own shape, so the aspect check is skipped for
    // it. For 160x120, 160*3 = 480 equals 120*4 = 480 and the check runs; for 176x144, 528 differs
    // from 576 and it is skipped.
    if (*c.displayAspect && (scaled || source.width * 3 == source.height * 4)) {
        EXPECT_EQ(video.at("display_aspect_ratio"), c.displayAspect);
    }
    if (*c.profile) {
        EXPECT_EQ(video.at("profile"), c.profile);
    }
    if (*c.pixelFormat) {
        EXPECT_EQ(video.at("pix_fmt"), c.pixelFormat);
    }
    // Only Mp4_H264_Aac sets a level (11); zero skips the check.
    if (c.level) {
        EXPECT_EQ(number(video, "level"), c.level);
    }
    // A file missing either box fails as well. Both iterators point into the same vector, so
    // comparing them compares file order.
    if (c.indexFirst) {
        const std::vector<std::string> boxes = mp4Boxes(output);
        const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
        const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
        EXPECT_TRUE(moov != boxes.end() && mdat != boxes.end() && moov < mdat) << "moov before mdat";
    }
    EXPECT_EQ(audio.at("codec_name"), c.audioCodec);
    EXPECT_EQ(number(audio, "channels"), channels);
    EXPECT_EQ(number(audio, "sample_rate"), sampleRate);
    // The container duration is always checked. Stream durations are checked only when the probe
    // reports one above zero, each within 0.35 s of the source length.
    EXPECT_NEAR(number(info.format, "duration"), source.seconds, 0.35);
    if (number(video, "duration") > 0) {
        EXPECT_NEAR(number(video, "duration"), source.seconds, 0.35);
    }
    if (number(audio, "duration") > 0) {
        EXPECT_NEAR(number(audio, "duration"), source.seconds, 0.35);
    }

    // Every frame of the video decodes.
    const RunResult decode = run({"ffmpeg", "-v", "error", "-nostdin", "-i", output, "-f", "null", "-"}, 60);
    EXPECT_EQ(decode.exitCode, 0);
    EXPECT_EQ(decode.err, "") << "decoding " << output;

    // Only the VCD/SVCD rows (2324) and the DVD rows (2048) set packSize; every other row skips
    // the sector checks.
    if (c.packSize) {
        // Whole sectors, each one a pack: pack start code at every sector.
        const std::string data = readFile(output);
        // With 2048-byte packs the file must exceed 20480 bytes, and its length must be an exact
        // multiple of the pack size.
        EXPECT_GT(data.size(), 10u * c.packSize);
        EXPECT_EQ(data.size() % c.packSize, 0u) << "the file is whole packs of " << c.packSize << " bytes";
        // The VCD standard's padding sectors are all zeros (no pack header).
        const std::string zeroSector(c.packSize, '\0');
        std::size_t misplaced = 0;
        std::size_t packs = 0;
        // Steps sector by sector. A sector without the pack start code counts as misplaced unless
        // the case uses 2324-byte sectors and the whole sector is zero, so an all-zero DVD sector
        // still counts.
        for (std::size_t offset = 0; offset + c.packSize <= data.size(); offset += c.packSize) {
            if (data.compare(offset, 4, std::string("\x00\x00\x01\xba", 4)) == 0)
                ++packs;
            else if (c.packSize != 2324 || data.compare(offset, c.packSize, zeroSector) != 0)
                ++misplaced;
        }
        EXPECT_GT(packs, 10u);
        EXPECT_EQ(misplaced, 0u) << "sectors that do not start with a pack header";
        // Only the presence of the navigation start code somewhere in the file is checked, not
        // where it sits.
        if (c.packSize == 2048) {
            // DVD: navigation packs (private stream 2) at the start of each VOBU.
            EXPECT_NE(data.find(std::string("\x00\x00\x01\xbf", 4)), std::string::npos) << "DVD navigation packs";
        }
    }
    // A disc-authoring tool takes the output (when the tool is installed).
    if (c.packSize == 2324 && programAvailable("vcdimager")) {
        // MPEG-1 rows are imaged as vcd2 and MPEG-2 rows as svcd. The cue and bin files are
        // removed even when a check fails, because EXPECT does not leave the function.
        const bool vcd = std::string(c.videoCodec) == "mpeg1video";
        const RunResult image = run({"vcdimager", "-t", vcd ? "vcd2" : "svcd", "-c", output + ".cue", "-b", output + ".bin",
                                     output},
                                    120);
        EXPECT_EQ(image.exitCode, 0) << image.out << image.err;
        EXPECT_NE(image.out.find("finished ok"), std::string::npos) << image.out << image.err;
        std::remove((output + ".cue").c_str());
        std::remove((output + ".bin").c_str());
    }
    if (c.packSize == 2048 && programAvailable("dvdauthor")) {
        // A height of 480 (Dvd_Ntsc_Ac3) selects NTSC and any other height PAL. env hands the
        // choice to dvdauthor as an environment variable.
        const std::string standard = c.height == 480 ? "VIDEO_FORMAT=NTSC" : "VIDEO_FORMAT=PAL";
        const RunResult authored = run({"env", standard, "dvdauthor", "-o", output + ".dvd", "-t", output}, 120);
        EXPECT_EQ(authored.exitCode, 0) << authored.err;
        EXPECT_EQ(authored.err.find("ERR:"), std::string::npos) << authored.err;
        EXPECT_TRUE(fileExists(output + ".dvd/VIDEO_TS/VTS_01_1.VOB")) << authored.err;
        // Removes the authored tree even after a failed check, for the same reason.
        run({"rm", "-rf", output + ".dvd"});
    }

}

}  // namespace lumotest
