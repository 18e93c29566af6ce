/*
 * Handles the progress bar's messages: the range, position and step messages all move the position
 * through setPosition, which keeps it inside the range whichever way round the two limits were
 * given and repaints only on a change. Painting hands the range, position and smooth style to the
 * current style painter.
 */
#include "platform/controls/ProgressBar.h"

#include "platform/gdi/StylePainter.h"

#include <algorithm>

namespace lumo::controls {

LRESULT ProgressBar::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return onPaint();
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: return onSetFont(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case PBM_SETRANGE: return onSetRange(LOWORD(lParam), HIWORD(lParam));
    // PBM_SETRANGE packs two 16-bit limits in lParam; PBM_SETRANGE32 passes full limits in wParam
    // and lParam.
    case PBM_SETRANGE32: return onSetRange(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
    case PBM_GETRANGE: return onGetRange(wParam, lParam);
    case PBM_SETPOS: return onSetPos(static_cast<int>(static_cast<INT_PTR>(wParam)));
    case PBM_DELTAPOS: return onDeltaPos(static_cast<int>(static_cast<INT_PTR>(wParam)));
    case PBM_SETSTEP: return onSetStep(static_cast<int>(static_cast<INT_PTR>(wParam)));
    case PBM_STEPIT: return onStepIt();
    case PBM_GETPOS: return position_;
    default: return defaultProcedure(message, wParam, lParam);
    }
}

int ProgressBar::setPosition(int position)
{
    const int old = position_;
    // Clamping between the smaller and larger limit lets a reversed range work: with low 100 and
    // high 0, a position of 150 becomes 100.
    position = std::clamp(position, std::min(low_, high_), std::max(low_, high_));
    if (position != position_) {
        position_ = position;
        invalidate();
    }
    return old;
}

LRESULT ProgressBar::onSetRange(int low, int high)
{
    // Each old limit is packed as its low 16 bits.
    const LRESULT old = MAKELONG(static_cast<WORD>(low_), static_cast<WORD>(high_));
    if (low != low_ || high != high_) {
        low_ = low;
        high_ = high;
        // The current position is clamped again into the new range.
        setPosition(position_);
        invalidate();
    }
    // Both forms answer with the old range packed in a long.
    return old;
}

LRESULT ProgressBar::onGetRange(WPARAM wantLow, LPARAM range) const
{
    if (auto* out = reinterpret_cast<PBRANGE*>(range)) {
        out->iLow = low_;
        out->iHigh = high_;
    }
    // A nonzero wantLow asks for the low limit, zero for the high one.
    return wantLow ? low_ : high_;
}

LRESULT ProgressBar::onSetPos(int position)
{
    return setPosition(position);
}

LRESULT ProgressBar::onDeltaPos(int delta)
{
    return setPosition(position_ + delta);
}

LRESULT ProgressBar::onSetStep(int step)
{
    const int old = step_;
    step_ = step;
    return old;
}

LRESULT ProgressBar::onStepIt()
{
    // Stepping past the end starts again from the beginning.
    int next = position_ + step_;
    // With range 0 to 100, step 10 and position 95, next is 105 and wraps to 5; a negative step is
    // not wrapped but clamped at the lower end.
    if (next > std::max(low_, high_))
        next = std::min(low_, high_) + (next - std::max(low_, high_));
    return setPosition(next);
}

LRESULT ProgressBar::onPaint()
{
    PaintScope paint(handle(), font());
    // Nothing is drawn when the paint scope could not begin.
    if (!paint)
        return 0;
    // FIXME: PBS_VERTICAL draws as a horizontal bar.
    gdi::StylePainter::current().drawProgressBar(*paint.context(), clientRect(), position_, low_, high_,
                                                  (style() & PBS_SMOOTH) != 0);
    return 0;
}

} // namespace lumo::controls
