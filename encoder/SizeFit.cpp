#include "encoder/SizeFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "encoder/HeldOutput.h"
#include "encoder/InputMedia.h"
#include "encoder/PassFolder.h"
#include "encoder/PassStats.h"

namespace lumoenc {
namespace {

constexpr int MaxCorrections = 3;
constexpr double Megabyte = 1000000.0;
// Above the second pass's floor, for what the model of the rate control
// leaves out.
constexpr double FloorMargin = 1.06;
// What a second try at a higher rate aims at.
constexpr double RaisedShare = 0.965;

std::string megabytes(double bytes)
{
    const double mb = bytes / Megabyte;
    char text[32];
    // Two decimals below 100 MB, so a size just over a limit does not read
    // as the limit itself.
    std::snprintf(text, sizeof text, mb < 100 ? "%.2f MB" : "%.1f MB", mb);
    return text;
}

// A size someone needs, rounded up at the precision shown.
std::string megabytesAbove(double bytes)
{
    const double mb = bytes / Megabyte;
    const double step = mb < 100 ? 0.01 : 0.1;
    return megabytes(std::ceil(mb / step) * step * Megabyte);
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
    return SizeFit::twoPass(encoder) ? 0.97 : 0.95;
}

// Below this share of the limit, one more encode at a higher rate is worth
// its time.
constexpr double FullEnough = 0.94;
// Below this, worth one more try even after a rate that was too high.
constexpr double FarUnder = 0.85;

// The video bitrate; a peak cap that would hold it down (the MPEG-1
// format's 1152 kbit/s) is lifted, its buffer with it.
void setBitrate(VideoOptions& video, std::int64_t bitrate)
{
    video.bitrate = bitrate;
    const std::int64_t peak = bitrate + bitrate / 2;
    if (video.maxRate > 0 && video.maxRate < peak) {
        if (video.bufferSize > 0)
            video.bufferSize = static_cast<std::int64_t>(static_cast<double>(video.bufferSize) * peak / video.maxRate);
        video.maxRate = peak;
    }
}

// Whether an output that fits leaves enough of the limit unused, and its
// encoder room to spend more. An encoder at its finest quantiser (a still
// picture) stays the size it is at any rate. Today's encoders report no
// quantiser to go by; they are taken at their finest when they spent far
// less than they were given.
bool worthRaising(const Transcoder& done, const VideoOptions& video, double limit)
{
    const double measured = static_cast<double>(done.measuredSize());
    if (measured >= FullEnough * limit)
        return false;
    if (video.encoderDefaults) {
        // A second pass spreads the rate over the whole length; one pass
        // cannot move what calm parts leave to busy ones, and may get more
        // of it at a higher rate, unless it spent next to nothing.
        const double given = RaisedShare * limit - static_cast<double>(done.otherBytes());
        const double spent = SizeFit::twoPass(video.encoder) ? 0.6 : 0.35;
        return static_cast<double>(done.videoBytes()) >= spent * given;
    }
    // FFmpeg's MPEG family keeps a floor of 2 apart from qmin.
    const double finest = video.encoder == "libxvid" ? video.qmin : std::max(video.qmin, 2);
    const std::optional<double> quantiser = done.videoQuantiser();
    return !quantiser || *quantiser > finest + 0.5;
}

// A rate for another try, from how far the last one fell short of `aim`
// (or went past it) in its pictures' bytes.
std::int64_t rescaled(const Transcoder& done, std::int64_t rate, double aim)
{
    const double room = aim - static_cast<double>(done.otherBytes());
    const double videoOut = static_cast<double>(std::max<std::int64_t>(done.videoBytes(), 1));
    return static_cast<std::int64_t>(static_cast<double>(rate) * std::clamp(room / videoOut, 0.0, 3.0));
}

// Down, always by a few percent at least.
std::int64_t correctedBitrate(const Transcoder& done, std::int64_t rate, double aim)
{
    return std::min(static_cast<std::int64_t>(rescaled(done, rate, aim) * 0.99), rate * 97 / 100);
}

// Up, by a little at least and by half at most: one-pass encoders can
// answer a much higher rate with far more than it asks.
std::int64_t raisedBitrate(const Transcoder& done, std::int64_t rate, double limit)
{
    return std::clamp(rescaled(done, rate, RaisedShare * limit), rate * 102 / 100, rate * 3 / 2);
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
                           megabytesAbove(needed));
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
    setBitrate(run.video, plan.videoBitrate);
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
    const auto done = [&] {
        reporter_.progress(static_cast<std::int64_t>(std::floor(seconds)));
        return Transcoder::Outcome::Completed;
    };

    // The MPEG family's second pass refuses a rate below this (0: none).
    std::int64_t passFloor = 0;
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
        // The analysis wrote the sound and the container at about the
        // planned rate: the pictures get what those leave.
        const std::int64_t container = analyser.measuredSize() - analyser.videoBytes() - analyser.otherBytes();
        const double besidePictures = static_cast<double>(analyser.otherBytes() + std::max<std::int64_t>(container, 0));
        const double room = share * limit - besidePictures;
        setBitrate(run.video, std::max(plan.lowestBitrate, static_cast<std::int64_t>(room * 8.0 / seconds)));
        run.video.pass = 2;
        run.video.passLog = analysis.video.passLog;
        if (!modernCodec(run.video.encoder)) {
            const std::optional<PassStats> stats = PassStats::read(run.video.passLog);
            if (!stats) {
                run.video.pass = 0;  // no floor to keep the second pass safe
            } else {
                passFloor = static_cast<std::int64_t>(stats->fewestBits(run.video.qmax) * FloorMargin / seconds);
                if (run.video.bitrate < passFloor) {
                    const double needed = static_cast<double>(passFloor) * seconds / 8 + besidePictures;
                    if (needed > limit)
                        throw EncoderError("fit to size: " + megabytes(limit) + " cannot hold " + clock(seconds) +
                                           " of this video; even at the coarsest quantiser it needs about " +
                                           megabytesAbove(needed));
                    setBitrate(run.video, passFloor);
                }
            }
        }
    }

    // The best output that fits so far waits aside while further encodes
    // (at most MaxCorrections) come closer to the limit: down from a rate
    // that was too high, towards the highest that fitted; up (twice at most)
    // from outputs well under it.
    HeldOutput held(options_.output);
    std::int64_t best = 0;      // the held output's size
    std::int64_t fitted = 0;    // the highest rate that fitted
    std::int64_t overRate = 0;  // the lowest rate that did not, 0: none yet
    int raises = 0;
    std::int64_t lastRate = 0;  // the rate and the pictures' bytes of the
    double lastVideo = 0;       // output before the last try upwards
    TranscodePass pass = span(1 / weight);
    for (int extra = 0;; ++extra) {
        pass.holdAs = held.path();
        pass.sizeFloor = best;
        const std::int64_t rate = run.video.bitrate;
        Transcoder transcoder(run, reporter_, pass);
        Transcoder::Outcome outcome;
        try {
            outcome = transcoder.run();
        } catch (const EncoderError& error) {
            if (best == 0)
                throw;
            // The output already made is whole and fits.
            std::fprintf(stderr, "lumoenc: note: encoding again failed (%s); keeping the output made before\n",
                         error.what());
            held.publish();
            return done();
        }
        if (outcome == Transcoder::Outcome::Stopped)
            return outcome;
        const bool over = outcome == Transcoder::Outcome::OverSize;
        const double measured = static_cast<double>(transcoder.measuredSize());
        if (over) {
            overRate = overRate ? std::min(overRate, rate) : rate;
        } else {
            fitted = std::max(fitted, rate);
            if (outcome == Transcoder::Outcome::Completed)
                best = transcoder.measuredSize();
        }
        const bool fullEnough = static_cast<double>(best) >= FullEnough * limit;
        if (fullEnough || (!over && !worthRaising(transcoder, run.video, limit))) {
            held.publish();
            return done();
        }

        std::int64_t next = 0;
        if (over) {
            // Pictures already at the coarsest quantiser get no smaller; nor
            // does the MPEG family's second pass below its floor (one pass
            // there comes out larger still).
            const std::optional<double> quantiser = transcoder.videoQuantiser();
            const bool coarsest = (!run.video.encoderDefaults && quantiser && *quantiser >= run.video.qmax - 0.5) ||
                                  (passFloor > 0 && rate <= passFloor);
            next = correctedBitrate(transcoder, rate, share * limit);
            if (fitted > 0)
                next = std::max(next, (fitted + overRate) / 2);
            if (passFloor > 0)
                next = std::max(next, passFloor);
            const bool lost = coarsest || next < plan.lowestBitrate || next >= rate || extra == MaxCorrections;
            if (lost && best > 0) {
                held.publish();
                return done();
            }
            if (lost)
                throw EncoderError("fit to size: " + options_.output + " came out at " + megabytes(measured) +
                                   (coarsest ? " even at the coarsest quantiser" : " at " + std::to_string(rate / 1000) + " kbit/s") +
                                   ", over the " + megabytes(limit) + " limit; it was not written");
        } else {
            // Upwards from the rate's effect so far: first in proportion,
            // then along the line through the last two outputs (one-pass
            // encoders answer a higher rate with less than it asks). After
            // a rate that was too high, only from far below the limit and
            // half-way back: what is left to win is worth less than
            // another encode.
            const bool farUnder = measured < FarUnder * limit;
            const double aim = RaisedShare * limit - static_cast<double>(transcoder.otherBytes());
            const double video = static_cast<double>(transcoder.videoBytes());
            if (extra == MaxCorrections || raises == 2 || (overRate > 0 && (raises > 0 || !farUnder))) {
                held.publish();
                return done();
            }
            if (overRate > 0) {
                next = (rate + overRate) / 2;
            } else if (raises == 0) {
                next = raisedBitrate(transcoder, rate, limit);
            } else {
                // Only where the first try upwards closed a good part of
                // the gap: otherwise the encoder is at its finest.
                const double slope = (video - lastVideo) / static_cast<double>(rate - lastRate);
                if (slope <= 0 || rate <= lastRate || video - lastVideo < (aim - lastVideo) / 3) {
                    held.publish();
                    return done();
                }
                next = std::clamp(rate + static_cast<std::int64_t>((aim - video) / slope), rate * 102 / 100,
                                  rate * 3 / 2);
            }
            ++raises;
            lastRate = rate;
            lastVideo = video;
        }
        std::fprintf(stderr, "lumoenc: note: %s came out at %s, %s the %s limit; encoding again at %lld kbit/s\n",
                     options_.output.c_str(), megabytes(measured).c_str(), over ? "over" : "well under",
                     megabytes(limit).c_str(), static_cast<long long>(next / 1000));
        setBitrate(run.video, next);
        // Each further encode takes part of the room that is left.
        pass = span((1 - reached) * 0.6);
    }
}

}  // namespace lumoenc
