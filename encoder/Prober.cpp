/*
 * Probes the input once and reports its length, picture size and frame rate to the window as four
 * messages, in that order. Every check writes its failure into one text instead of throwing, so
 * the four reports always go out before the final throw. On failure the size and rate are sent as
 * zeros.
 */
#include "encoder/Prober.h"

#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "encoder/InputMedia.h"
#include "encoder/PictureLimits.h"

namespace lumoenc {

Prober::Prober(const EncoderOptions& options, Reporter& reporter) : options_(options), reporter_(reporter) {}

void Prober::run()
{
    std::int32_t duration = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t frameRate = 0;
    std::string failure;
    try {
        InputMedia input(options_.input);
        const MediaFacts facts = input.facts();
        if (facts.duration > 0) {
            const double rounded = std::floor(facts.duration + 0.5);
            // Rounds to whole seconds, with at least 1, so a short positive length such as 0.3 s
            // reports 1 rather than the 0 that means unknown.
            duration = rounded < 1 ? 1 : rounded > INT_MAX ? INT_MAX : static_cast<std::int32_t>(rounded);
        }
        if (!facts.hasVideo) {
            failure = options_.input + " has no video stream";
        } else if (facts.width <= 0 || facts.height <= 0 || facts.width > MaxSourceSide ||
                   facts.height > MaxSourceSide) {
            failure = options_.input + ": picture size " + std::to_string(facts.width) + "x" +
                      std::to_string(facts.height) + " is not supported";
        } else if (!input.decodesVideo()) {
            failure = options_.input + ": no video frame could be decoded";
        } else {
            width = facts.width;
            height = facts.height;
            if (facts.frameRate > 0) {
                // Sent in ten-millionths of a frame a second, so 29.97 goes as 299700000; rates
                // above about 214.7 are capped at INT_MAX.
                const double value = std::llround(facts.frameRate * 10000000.0);
                frameRate = value > INT_MAX ? INT_MAX : static_cast<std::int32_t>(value);
            }
            if (frameRate <= 0)
                failure = options_.input + ": the frame rate is unknown";
            else if (duration <= 0)
                failure = options_.input + ": the length is unknown";
        }
    } catch (const EncoderError& error) {
        // An error from opening or reading the input still reaches the reports below rather than
        // skipping them.
        failure = error.what();
    }
    if (!failure.empty()) {
        // Nothing that could pass as a good file.
        width = 0;
        height = 0;
        frameRate = 0;
    }
    // The duration is not zeroed, so a failed probe can still report the length it found.
    reporter_.send(EncoderMessageKind::MediaDuration, duration);
    reporter_.send(EncoderMessageKind::MediaWidth, width);
    reporter_.send(EncoderMessageKind::MediaHeight, height);
    reporter_.send(EncoderMessageKind::MediaFrameRate, frameRate);
    if (!failure.empty())
        throw EncoderError(failure);
}

}  // namespace lumoenc
