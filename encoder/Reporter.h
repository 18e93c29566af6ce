// Sends the encoder's reports to the converter's window as message 0x720
// (wParam = kind, lParam = value), synchronously, through the platform's
// cross-process delivery. Window 0 means no window; a window that has gone
// away or does not answer in time turns the reporter silent (not an error).
#pragma once

#include <cstdint>

#include "common/EncoderProtocol.h"

namespace lumoenc {

class Reporter {
public:
    // Long enough for a person to answer the cancel question.
    static constexpr unsigned DefaultReplyTimeout = 120000;

    explicit Reporter(std::int32_t window);

    // Sends one report; returns the window procedure's result (0 when there
    // is no window).
    long send(EncoderMessageKind kind, std::int32_t value);

    // Reports the position in whole seconds when it has advanced since the
    // last report (the first call always reports). True when the reply asks
    // the run to stop.
    bool progress(std::int64_t seconds);

    bool connected() const { return window_ != 0; }

private:
    std::int32_t window_;
    unsigned replyTimeout_ = DefaultReplyTimeout;
    std::int64_t lastPosition_ = -1;
};

}  // namespace lumoenc
