// The progress bar: a range, a position and a step, drawn as blocks (or
// one smooth bar) of the highlight colour.
#pragma once

#include "platform/controls/Control.h"

namespace lumo::controls {

class ProgressBar final : public Control {
public:
    explicit ProgressBar(HWND window) : Control(window) {}
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT onPaint();
    LRESULT onSetRange(int low, int high);
    LRESULT onGetRange(WPARAM wantLow, LPARAM range) const;
    LRESULT onSetPos(int position);
    LRESULT onDeltaPos(int delta);
    LRESULT onSetStep(int step);
    LRESULT onStepIt();

    // Clamps to the range, repaints; returns the old position.
    int setPosition(int position);

    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
    int step_ = 10;
};

} // namespace lumo::controls
