// The numbers by which lumoenc and the converter talk: the window message the
// encoder sends to the converter's window, what its wParam means, and the run
// mode that travels on the encoder's command line.
#pragma once

#include "platform/base/Messages.h"
#include "platform/base/Types.h"

// Sent by lumoenc to the window named on its command line; the reply goes
// back to the encoder (1 asks it to stop).
constexpr UINT EncoderMessage = WM_USER + 0x320;

enum EncoderMessageKind : WPARAM {
    MediaDuration = 1,
    MediaWidth = 2,
    MediaHeight = 3,
    MediaFrameRate = 4,
    Progress = 6,
};

// Second-to-last number on the encoder's command line.
enum class EncoderRunMode : int {
    Convert = 0,
    Probe = 1,
};
