#include "encoder/SizeFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "encoder/InputMedia.h"
#include "encoder/PassFolder.h"

namespace lumoenc {
namespace {

constexpr int MaxCorrections = 3;
constexpr double Megabyte = 1000000.0;

std::string megabytes(double bytes)
{
    const double mb = bytes / Megabyte;
    char text[32];
    std::snprintf(text, sizeof text, mb < 1 ? "%.2f MB" : mb < 100 ? "%.1f MB" : "%.0f MB", mb);
    return text;
}

std::string clock(double seconds)
{
    const long long s = static_cast<long long>(std::llround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

bool modernCodec(const std::string& encoder)
{
    return encoder == "libx264" || encoder == "libx265" || encoder == "libvpx-vp9" || encoder == "libsvtav1";
}

// The picture the encoder gets: the last scale or expand of the chain, else
// the source's.
void outputPicture(const EncoderOptions& options, int& width, int& height)
{
    for (const VideoFilterStep& step : options.videoFilters) {
        if (step.kind == VideoFilterStep::Kind::HardDup)
            continue;
        const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
        const int w = step.width, h = step.height;
        if (w > 0 && h > 0) {
            width = w;
            height = h;
        } else if (w > 0 && h == -3) {
            height = static_cast<int>(w / aspect);
            width = w;
        } else if (h > 0 && w == -3) {
            width = static_cast<int>(h * aspect);
            height = h;
        }
    }
}

// The share of the limit the first encode aims at: two passes hit their
// bitrate within a few percent, one pass less closely.
double firstShare(const std::string& encoder)
{
    return SizeFit::twoPass(encoder) ? 0.97 : 0.93;
}

}  // namespace

bool SizeFit::twoPass(const std::string& encoder)
{
    // Xvid's wrapper keeps its analysis in a file of its own outside our
    // folder, and SVT-AV1's takes none through the libraries: one pass.
    static const char* const names[] = {"mpeg4", "mpeg1video", "mpeg2video", "msmpeg4", "msmpeg4v2",
                                        "wmv1",  "wmv2",       "libx264",    "libx265", "libvpx-vp9"};
    return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return encoder == n; }) !=
           std::end(names);
}

SizePlan SizeFit::plan(const EncoderOptions& options, double seconds, int width, int height, double rate,
                       double share)
{
    SizePlan p;
    p.seconds = seconds;
    const std::int64_t limit = options.fitBytes;
    p.audioBytes = options.hasAudioCodec || options.audio.bitrate > 0
                       ? static_cast<std::int64_t>(options.audio.bitrate / 8.0 * seconds)
                       : 0;
    // Headers, a chunk or block header per packet (pictures and about 50
    // audio frames a second), and the pack or packet padding of the MPEG and
    // ASF muxers.
    const double packets = seconds * ((rate > 0 ? rate : 30.0) + 50.0);
    double perPacket = 12;
    double padding = 0;
    if (options.muxer == "avi") {
        perPacket = 40;  // chunk header and index entry
    } else if (options.muxer == "asf") {
        perPacket = 64;
        padding = 0.02;
    } else if (options.muxer == "mpeg") {
        perPacket = 16;
        padding = 0.01;
    } else if (options.muxer == "mp4") {
        perPacket = 16;
    }
    p.overheadBytes = static_cast<std::int64_t>(8000 + perPacket * packets + padding * static_cast<double>(limit));
    // Below this, pictures fall apart or the encoder cannot get down to the
    // rate at all.
    const bool modern = modernCodec(options.video.encoder);
    outputPicture(options, width, height);
    const double pixelsPerSecond = static_cast<double>(std::max(width, 16)) * std::max(height, 16) *
                                   (rate > 0 ? std::min(rate, 60.0) : 30.0);
    p.lowestBitrate = static_cast<std::int64_t>(
        std::max(modern ? 24000.0 : 48000.0, pixelsPerSecond * (modern ? 0.004 : 0.012)));
    // Variable-rate sound (Opus, LAME's ABR) comes out a little above its
    // nominal rate: the plan allows for that, the refusal goes by the
    // nominal rate.
    const double room = share * static_cast<double>(limit) - static_cast<double>(p.overheadBytes);
    const double nominal = (room - static_cast<double>(p.audioBytes)) * 8.0 / seconds;
    if (nominal < static_cast<double>(p.lowestBitrate)) {
        const double needed =
            (p.lowestBitrate * seconds / 8.0 + p.audioBytes + p.overheadBytes) / firstShare(options.video.encoder);
        throw EncoderError("fit to size: " + megabytes(static_cast<double>(limit)) + " cannot hold " + clock(seconds) +
                           " of video; even at the lowest sensible video bitrate (" +
                           std::to_string(p.lowestBitrate / 1000) + " kbit/s, with " +
                           std::to_string(options.audio.bitrate / 1000) + " kbit/s of audio) it needs about " +
                           megabytes(needed));
    }
    p.videoBitrate = std::max(p.lowestBitrate,
                              static_cast<std::int64_t>((room - p.audioBytes * 1.1) * 8.0 / seconds));
    return p;
}

SizeFit::SizeFit(const EncoderOptions& options, Reporter& reporter) : options_(options), reporter_(reporter)
{
}

Transcoder::Outcome SizeFit::run()
{
    MediaFacts facts;
    {
        InputMedia input(options_.input);
        facts = input.facts();
    }
    double seconds = facts.duration;
    if (options_.endPosition)
        seconds = std::min(seconds, *options_.endPosition);
    if (seconds <= 0)
        throw EncoderError("fit to size: the length of " + options_.input + " is unknown");
    const double share = firstShare(options_.video.encoder);
    const SizePlan plan = SizeFit::plan(options_, seconds, facts.width, facts.height, facts.frameRate, share);
    const double limit = static_cast<double>(options_.fitBytes);

    EncoderOptions run = options_;
    run.video.qscale.reset();
    run.video.minRate = 0;  // a floor would push the size up
    run.video.bitrate = plan.videoBitrate;
    // A size needs a bitrate: constant quality gives way to it.
    std::erase_if(run.video.codecOptions,
                  [](const auto& option) { return option.first == "crf" || option.first == "b"; });

    const bool twoPasses = twoPass(run.video.encoder);
    const double weight = (twoPasses ? 2 : 1) * 1.1;  // a little room for a corrective encode
    double reached = 0;                                 // of the whole job, 0 to 1
    const auto span = [&](double part) {
        TranscodePass pass;
        pass.offset = reached * seconds;
        pass.scale = part;
        pass.sizeLimit = options_.fitBytes;
        reached += part;
        return pass;
    };

    std::optional<PassFolder> folder;
    if (twoPasses) {
        folder.emplace();
        EncoderOptions analysis = run;
        analysis.video.pass = 1;
        analysis.video.passLog = folder->file(PassFolder::LogName);
        analysis.output = folder->file(PassFolder::AnalysisName);
        TranscodePass pass = span(1 / weight);
        pass.analysis = true;
        Transcoder analyser(analysis, reporter_, pass);
        if (analyser.run() == Transcoder::Outcome::Stopped)
            return Transcoder::Outcome::Stopped;
        // The analysis wrote the sound: the pictures get what it leaves.
        const double room = share * limit - static_cast<double>(analyser.otherBytes() + plan.overheadBytes);
        run.video.bitrate = std::max(plan.lowestBitrate, static_cast<std::int64_t>(room * 8.0 / seconds));
        run.video.pass = 2;
        run.video.passLog = analysis.video.passLog;
    }
    TranscodePass pass = span(1 / weight);
    for (int correction = 0;; ++correction) {
        Transcoder transcoder(run, reporter_, pass);
        const Transcoder::Outcome outcome = transcoder.run();
        if (outcome != Transcoder::Outcome::OverSize) {
            if (outcome == Transcoder::Outcome::Completed)
                reporter_.progress(static_cast<std::int64_t>(std::floor(seconds)));
            return outcome;
        }
        const double measured = static_cast<double>(transcoder.measuredSize());
        const double videoOut = static_cast<double>(std::max<std::int64_t>(transcoder.videoBytes(), 1));
        const double room = share * limit - static_cast<double>(transcoder.otherBytes());
        const auto corrected = static_cast<std::int64_t>(
            std::min(run.video.bitrate * room / videoOut * 0.99, run.video.bitrate * 0.97));
        if (correction == MaxCorrections || corrected < plan.lowestBitrate)
            throw EncoderError("fit to size: " + options_.output + " still came out at " + megabytes(measured) +
                               " at " + std::to_string(run.video.bitrate / 1000) + " kbit/s, over the " +
                               megabytes(limit) + " limit; it was not written");
        std::fprintf(stderr, "lumoenc: note: %s came out at %s, over the %s limit; encoding again at %lld kbit/s\n",
                     options_.output.c_str(), megabytes(measured).c_str(), megabytes(limit).c_str(),
                     static_cast<long long>(corrected / 1000));
        run.video.bitrate = corrected;
        // FIXME: the MPEG family's second pass refuses a bitrate its analysis
        // cannot reach, and FFmpeg 5.1 frees its rate equation twice on that
        // path; so their corrective encodes run as one pass. The planned
        // second pass can still meet it on content far beyond the plan.
        if (!modernCodec(run.video.encoder))
            run.video.pass = 0;
        // Each corrective encode takes part of the room that is left.
        pass = span((1 - reached) * 0.6);
    }
}

}  // namespace lumoenc
