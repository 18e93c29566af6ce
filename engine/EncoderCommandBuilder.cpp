/*
 * Turns the conversion settings, the output geometry and the source's frame rate into the
 * encoder's argument text for one file. build writes the two quoted paths and then the codec,
 * container and audio clauses from appendFormatClauses, which hands the AVI family to
 * appendAviGroupClauses and today's formats to appendModernClauses. After those come the output
 * rate from chooseFrameRate, the scale filter from the job's slack and the target size, and a
 * fixed tail carrying the run mode and the report window. Every table lookup goes through level,
 * which clamps the index, and every piece of text goes through append.
 */
#include "engine/EncoderCommandBuilder.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cmath>
#include <cstdio>

#include "engine/ConversionSettings.h"
#include "engine/ModernFormats.h"
#include "engine/OutputFormat.h"
#include "engine/OutputGeometry.h"
#include "platform/kernel/CommandLine.h"

namespace {

// The format attribute lets the compiler check each call's arguments against its format string.
__attribute__((format(printf, 2, 3))) void append(std::string& out, const char* format, ...)
{
    char clause[512];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length the clause needs, without the terminator, whether or not
    // it fit; a negative result is an encoding error and appends nothing.
    const int length = std::vsnprintf(clause, sizeof clause, format, args);
    va_end(args);
    if (length < 0)
        return;
    if (static_cast<std::size_t>(length) < sizeof clause) {
        out.append(clause, static_cast<std::size_t>(length));
        return;
    }
    // Only clauses carrying the paths can be this long.
    std::string longer(static_cast<std::size_t>(length) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(longer.data(), longer.size(), format, args);
    va_end(args);
    longer.pop_back();
    out += longer;
}

// Settings outside their lists take the nearest level rather than reading
// past a table.
template <typename T, std::size_t N>
const T& level(const T (&table)[N], int index)
{
    // E.g. with the nine AVI levels, -2 gives entry 0 and 12 gives entry 8.
    if (index < 0)
        return table[0];
    if (static_cast<std::size_t>(index) >= N)
        return table[N - 1];
    return table[index];
}

// Each table has one row per quality level, as many as the setting allows: AVI and WMV have 9
// (highest 8), MPEG1 and SVCD have 5 (highest 4), MPEG2 and DVD have 6 (highest 5).
const Bitrates AviRates[] = {{384, 64},   {512, 80},   {640, 96},   {768, 96},  {1000, 128},
                             {1200, 128}, {1500, 160}, {2000, 192}, {2500, 224}};
const Bitrates Mpeg1Rates[] = {{512, 96}, {640, 128}, {800, 128}, {1000, 192}, {1152, 192}};
const Bitrates Mpeg2Rates[] = {{800, 96},   {1200, 112}, {1600, 128},
                               {2000, 160}, {3000, 224}, {5000, 224}};
const Bitrates SvcdRates[] = {{800, 128}, {1200, 192}, {1600, 224}, {2000, 224}, {2500, 224}};
const Bitrates DvdRates[] = {{800, 112},  {1200, 112}, {1600, 128},
                             {2000, 160}, {3000, 224}, {5000, 224}};
const Bitrates WmvRates[] = {{192, 64},  {256, 64},   {384, 80},   {640, 96},  {768, 128},
                             {1000, 128}, {1250, 160}, {1500, 192}, {2000, 224}};

// MpegAspects has 4 entries for mpegAspect's highest of 3, and DiscAspects has 2 for dvdAspect's
// highest of 1.
const char* const MpegAspects[] = {"1/1", "4/3", "16/9", "2.21/1"};
const char* const DiscAspects[] = {"4/3", "16/9"};
// Frame-rate choice 0 means the source's rate, so choice n reads entry n - 1: 7 AVI entries for a
// highest of 7, and 5 MPEG entries for a highest of 5.
const double AviFrameRates[] = {14.985, 20, 23.976, 24, 25, 29.97, 30};
const double MpegFrameRates[] = {23.976, 24, 25, 29.97, 30};
const char* const DvdAudioCodecs[] = {"ac3", "mp2"};
const char* const WmaCodecs[] = {"wmav1", "wmav2"};
const char* const AsfVideoCodecs[] = {"msmpeg4", "msmpeg4v2", "wmv2"};

const char* const VolumeResampled = " -af volume=%s:channels=2:lavcresample=44100";

bool near(double value, double target)
{
    // Only rates within 0.00001 of a table rate get a fraction below; a source rate of 23.98 does
    // not.
    return value >= target - 0.00001 && value <= target + 0.00001;
}

// "%f" without the locale: a desktop locale with a decimal comma must not
// reach the encoder's options.
std::string fixedSix(double value)
{
    char text[400];
    // Fixed notation with six decimals fits 400 characters for any finite double, which has 309
    // integer digits at most; 25 becomes "25.000000".
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "30.000000";
    return std::string(text, result.ptr);
}

} // namespace

EncoderCommandBuilder::EncoderCommandBuilder(const ConversionSettings& settings,
                                             const OutputGeometry& geometry,
                                             double sourceFrameRate)
    : settings_(settings), geometry_(geometry), sourceFrameRate_(sourceFrameRate)
{
}

Bitrates EncoderCommandBuilder::chooseBitrates() const
{
    // VCD shares the MPEG1 table and ASF the WMV one; every other format, the modern ones
    // included, reads the AVI table.
    switch (settings_.outputFormat) {
    case Mpeg1:
    case Vcd:
        return level(Mpeg1Rates, settings_.mpeg1Quality);
    case Mpeg2:
        return level(Mpeg2Rates, settings_.mpeg2Quality);
    case Svcd:
        return level(SvcdRates, settings_.svcdQuality);
    case Dvd:
        return level(DvdRates, settings_.dvdQuality);
    case Wmv:
    case Asf:
        return level(WmvRates, settings_.wmvQuality);
    default:
        return level(AviRates, settings_.aviQuality);
    }
}

const char* EncoderCommandBuilder::chooseAspectText() const
{
    if (isMpegGroup(settings_.outputFormat))
        return level(MpegAspects, settings_.mpegAspect);
    if (isDiscGroup(settings_.outputFormat))
        return level(DiscAspects, settings_.dvdAspect);
    // Formats outside both groups get an empty aspect text.
    return "";
}

double EncoderCommandBuilder::chooseFrameRate() const
{
    const int format = settings_.outputFormat;
    const bool pal = settings_.tvMode == Pal;
    if (isAviGroup(format)) {
        const int choice = settings_.aviFrameRate;
        // Choice 0 follows the source within 14.985 to 60: a 10 fps source gives 14.985, a 75 fps
        // source gives 30, and a 25 fps source gives 25.
        if (choice == 0) {
            if (sourceFrameRate_ < 14.985)
                return 14.985;
            if (sourceFrameRate_ > 60)
                return 30;
            return sourceFrameRate_;
        }
        if (choice >= 1 && choice <= 7)
            return AviFrameRates[choice - 1];
        return 30;
    }
    if (isMpegGroup(format)) {
        const int choice = settings_.mpegFrameRate;
        // E.g. 23.98 gives 23.976, 24.5 gives 24, 26 gives 25, 29 gives 29.97, and 30 or more
        // gives 30.
        if (choice == 0) {
            // MPEG streams allow only a few rates; the source snaps to one.
            if (sourceFrameRate_ < 24)
                return 23.976;
            if (sourceFrameRate_ < 25)
                return 24;
            if (sourceFrameRate_ < 28)
                return 25;
            if (sourceFrameRate_ < 30)
                return 29.97;
            return 30;
        }
        if (choice >= 1 && choice <= 5)
            return MpegFrameRates[choice - 1];
        return 30;
    }
    if (format == Vcd)
        return pal ? 25 : 23.976;
    if (format == Svcd || format == Dvd)
        return pal ? 25 : 29.97;
    if (isWindowsMediaGroup(format))
        return 1000;
    if (isModernGroup(format)) {
        const auto rates = modernFrameRates();
        const int choice = settings_.hdFrameRate;
        // Choice 0 keeps the source's rate; a choice past the modern table gives 30.
        if (choice < 0 || static_cast<std::size_t>(choice) >= rates.size())
            return 30;
        if (choice > 0)
            return rates[choice].rate;
        // The source's own rate; a rate the probe could not tell gives 30.
        if (sourceFrameRate_ < 1)
            return 30;
        // Capped at 120: a 144 fps source is written as 120.
        return sourceFrameRate_ > 120 ? 120 : sourceFrameRate_;
    }
    return 30;
}

int EncoderCommandBuilder::modernLevel() const
{
    // Mp4H264 and any format not named here use the H.264 level.
    switch (settings_.outputFormat) {
    case Mp4H265: return settings_.mp4H265Quality;
    case WebmVp9: return settings_.webmQuality;
    case MkvAv1: return settings_.av1Quality;
    default: return settings_.mp4H264Quality;
    }
}

void EncoderCommandBuilder::appendModernClauses(std::string& out) const
{
    const int format = settings_.outputFormat;
    const auto qualities = modernQualities(format);
    // As the classic tables: a level outside the list takes the nearest.
    const int last = static_cast<int>(qualities.size()) - 1;
    // std::clamp needs last >= 0, so each modern format must offer at least one quality.
    const int index = std::clamp(modernLevel(), 0, last);
    const ModernQuality& quality = qualities[static_cast<std::size_t>(index)];
    const bool mp4 = format == Mp4H264 || format == Mp4H265;
    // Any modern format other than the two MP4 ones and WebM is taken as AV1.
    const char* video = format == Mp4H264 ? "x264" : format == Mp4H265 ? "x265" : format == WebmVp9 ? "vpx" : "svtav1";
    const char* audio = mp4 ? "aac" : "opus";
    const char* container = mp4 ? "mp4" : format == WebmVp9 ? "webm" : "mkv";
    append(out, " -oac %s -ovc %s", audio, video);
    // The option names are built from the codec names: for MP4 with H.264 they read -aacopts and
    // -x264opts.
    append(out, " -%sopts br=%d", audio, quality.audioKbps);
    append(out, " -%sopts crf=%d:%s", video, quality.crf, modernSpeedOption(format));
    append(out, " -of lavf -lavfopts format=%s", container);
    append(out, " -sws 2");
    append(out, " -af volume=%s:channels=2", volumeText().c_str());
}

std::string EncoderCommandBuilder::volumeText() const
{
    std::string text;
    // The volume is stored from 0 to 40 with 20 as 0 dB: volume 15 gives "-5db:0" and volume 26
    // gives "+6db:0".
    const int gain = settings_.volume - VolumeZeroDecibels;
    if (gain >= 0)
        append(text, "+%ddb:0", gain);
    else
        append(text, "-%ddb:0", -gain);
    return text;
}

void EncoderCommandBuilder::appendAviGroupClauses(std::string& out) const
{
    const Bitrates rates = chooseBitrates();
    const std::string volume = volumeText();
    const int format = settings_.outputFormat;
    // 0 DivX, 1 Xvid; 0 MP3, 1 AC3.
    const int video = format == Avi ? settings_.aviVideoCodec : format == Xvid ? 1 : 0;
    const int audio = format == Avi    ? settings_.aviAudioCodec
                      : format == DivX ? settings_.divxAudioCodec
                                       : settings_.xvidAudioCodec;

    if (video == 0 && audio == 0) {
        append(out, " -oac mp3lame -ovc lavc");
        append(out, " -lameopts vbr=3:br=%d:mode=3", rates.audio);
        append(out, " -lavcopts vcodec=mpeg4:vbitrate=%d:vhq:vqmin=1:vqmax=31:autoaspect=1",
               rates.video);
        append(out, " -ffourcc DX50");
    } else if (video == 0 && audio == 1) {
        append(out, " -oac lavc -ovc lavc");
        append(out,
               " -lavcopts acodec=ac3:abitrate=%d:vcodec=mpeg4:vbitrate=%d:vhq:vqmin=1:vqmax=31:"
               "autoaspect=1",
               rates.audio, rates.video);
        append(out, " -ffourcc DX50");
    } else if (video == 1 && audio == 0) {
        append(out, " -oac mp3lame -ovc xvid");
        append(out, " -lameopts vbr=3:br=%d:mode=3", rates.audio);
        append(out, " -xvidencopts bitrate=%d:autoaspect=1", rates.video);
    } else if (video == 1 && audio == 1) {
        append(out, " -oac lavc -ovc xvid");
        append(out, " -lavcopts acodec=ac3:abitrate=%d", rates.audio);
        append(out, " -xvidencopts bitrate=%d:autoaspect=1", rates.video);
    }
    append(out, " -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:"
                "format=avi");
    append(out, " -sws 2");
    // AC3 audio is resampled to 44100 Hz with six channels; MP3 audio is mixed to two.
    if (audio == 1) {
        append(out, " -af volume=%s:channels=6:lavcresample=44100", volume.c_str());
        append(out, " -srate 44100");
    } else if (audio == 0) {
        append(out, " -af volume=%s:channels=2", volume.c_str());
    }
}

void EncoderCommandBuilder::appendFormatClauses(std::string& out) const
{
    const Bitrates rates = chooseBitrates();
    const int v = rates.video;
    const int a = rates.audio;
    const char* aspect = chooseAspectText();
    const std::string volume = volumeText();
    const bool pal = settings_.tvMode == Pal;

    switch (settings_.outputFormat) {
    case Avi:
    case DivX:
    case Xvid:
        appendAviGroupClauses(out);
        break;
    case Mpeg1:
        append(out, VolumeResampled, volume.c_str());
        append(out, " -srate 44100");
        append(out, " -oac lavc -ovc lavc");
        // Keyframe interval 18 whatever the TV standard.
        append(out,
               " -lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=%d:"
               "vbitrate=%d:vrc_maxrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               v, v, v, a, aspect);
        append(out, " -of lavf -lavfopts format=mpg:"
                    "i_certify_that_my_video_stream_does_not_use_b_frames");
        break;
    case Mpeg2:
        append(out, " -oac lavc -ovc lavc");
        append(out,
               " -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:"
               "vbitrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               v, a, aspect);
        append(out, " -of lavf -lavfopts format=mpg:"
                    "i_certify_that_my_video_stream_does_not_use_b_frames");
        append(out, VolumeResampled, volume.c_str());
        append(out, " -srate 44100");
        break;
    case Vcd:
        append(out, " -oac lavc -ovc lavc -of mpeg");
        // Keyframes come every 15 frames under PAL and every 18 otherwise.
        append(out,
               " -lavcopts vcodec=mpeg1video:keyint=%d:vrc_buf_size=327:vrc_minrate=%d:"
               "vbitrate=%d:vrc_maxrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               pal ? 15 : 18, v, v, v, a, aspect);
        append(out, " -mpegopts format=xvcd");
        append(out, VolumeResampled, volume.c_str());
        append(out, " -srate 44100");
        break;
    case Svcd: {
        // The peak rate lies halfway from the video rate to 2500, by integer division: 800 gives
        // 1650 and 1200 gives 1850.
        const int maxRate = v + (2500 - v) / 2;
        append(out, " -oac lavc -ovc lavc -of mpeg");
        append(out,
               " -lavcopts vcodec=mpeg2video:keyint=%d:vrc_buf_size=917:vrc_minrate=600:"
               "vrc_maxrate=%d:vbitrate=%d:acodec=mp2:abitrate=%d:autoaspect=1:aspect=%s",
               pal ? 15 : 18, maxRate, v, a, aspect);
        append(out, " -mpegopts format=xsvcd");
        append(out, VolumeResampled, volume.c_str());
        append(out, " -srate 44100");
        break;
    }
    case Dvd:
        append(out, " -oac lavc -ovc lavc -of mpeg");
        append(out,
               " -lavcopts vcodec=mpeg2video:keyint=%d:vrc_buf_size=1835:vrc_maxrate=9400:"
               "vbitrate=%d:acodec=%s:abitrate=%d:autoaspect=1:aspect=%s",
               pal ? 15 : 18, v, level(DvdAudioCodecs, settings_.dvdAudioCodec), a, aspect);
        append(out, " -mpegopts format=dvd");
        append(out, " -af volume=%s:lavcresample=48000", volume.c_str());
        append(out, " -srate 48000");
        break;
    case Wmv:
    case Asf: {
        const bool wmv = settings_.outputFormat == Wmv;
        const char* videoCodec = wmv ? "wmv2" : level(AsfVideoCodecs, settings_.asfVideoCodec);
        // ASF reads wmvQuality as WMV does; only the codec settings differ by format.
        const char* audioCodec =
            level(WmaCodecs, wmv ? settings_.wmvAudioCodec : settings_.asfAudioCodec);
        // Windows Media takes a fixed quantiser instead of a video bitrate.
        const int quality = settings_.wmvQuality < 0   ? 0
                            : settings_.wmvQuality > 8 ? 8
                                                       : settings_.wmvQuality;
        // With the level clamped to 0..8, the quantiser runs from 29 down to 9, truncated: level 5
        // gives 29 - 12.5 = 16.5, so 16.
        const int vqscale = static_cast<int>(29 - 2.5 * quality);
        append(out, " -oac lavc -ovc lavc");
        append(out, " -lavcopts vcodec=%s:acodec=%s:vqscale=%d:abitrate=%d:autoaspect=1",
               videoCodec, audioCodec, vqscale, a);
        append(out,
               " -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:"
               "format=%s",
               wmv ? "wmv" : "asf");
        append(out, " -sws 2");
        append(out, " -af volume=%s:channels=2", volume.c_str());
        append(out, " -srate 44100");
        break;
    }
    case Mp4H264:
    case Mp4H265:
    case WebmVp9:
    case MkvAv1:
        appendModernClauses(out);
        break;
    // An unknown format adds no clauses, so its command holds only the paths, the rate, the filter
    // and the tail.
    default:
        break;
    }
}

std::string EncoderCommandBuilder::build(const EncoderJob& job, HWND window) const
{
    // A null path is passed as an empty quoted argument.
    std::string out;
    // Each path travels as one quoted argument; a quote inside a path is
    // escaped so it can neither end the argument nor start an option.
    out += lumo::CommandLine::quoteAlways(job.inputPath ? job.inputPath : "");
    out += " -o ";
    out += lumo::CommandLine::quoteAlways(job.outputPath ? job.outputPath : "");

    appendFormatClauses(out);

    const double rate = chooseFrameRate();
    // Today's formats take the source's own rate, which the probe reports
    // to a few decimals: the NTSC rates are given as their exact fractions.
    const bool modern = isModernGroup(settings_.outputFormat);
    // Modern rates are matched to the NTSC fractions within 0.001; the others match only within
    // near's tolerance, so an AVI source at 29.98 is written as 29.980000.
    if (modern && std::fabs(rate - 24000.0 / 1001) < 0.001)
        append(out, " -ofps %s", "24000/1001");
    else if (modern && std::fabs(rate - 30000.0 / 1001) < 0.001)
        append(out, " -ofps %s", "30000/1001");
    else if (modern && std::fabs(rate - 60000.0 / 1001) < 0.001)
        append(out, " -ofps %s", "60000/1001");
    else if (near(rate, 14.985))
        append(out, " -ofps %s", "15000/1001");
    else if (near(rate, 23.976))
        append(out, " -ofps %s", "24000/1001");
    else if (near(rate, 29.97))
        append(out, " -ofps %s", "30000/1001");
    else
        append(out, " -ofps %s", fixedSix(rate).c_str());

    const int w = geometry_.targetWidth;
    const int h = geometry_.targetHeight;
    // Horizontal slack wins when both are set: the height is fixed at the target, the encoder
    // works out the width, and expand pads to the full target. Vertical slack fixes the width
    // instead; with neither, a plain scale runs only when both target sides are nonzero.
    if (job.horizontalSlack > 0)
        append(out, " -vf scale=-3:%d,harddup,expand=%d:%d", h, w, h);
    else if (job.verticalSlack > 0)
        append(out, " -vf scale=%d:-3,harddup,expand=%d:%d", w, w, h);
    else if (w != 0 && h != 0)
        append(out, " -vf scale=%d:%d,harddup", w, h);

    // The run mode and the report window are always the last two arguments, after the fixed
    // -endpos clause.
    append(out, " -endpos");
    append(out, " 9:0:0");
    append(out, " %d", static_cast<int>(job.mode));
    // The window number goes out as a signed 32-bit value.
    append(out, " %d", static_cast<std::int32_t>(HandleToWindowNumber(window)));
    return out;
}
