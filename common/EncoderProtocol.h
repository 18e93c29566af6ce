// The numbers by which lumoenc and the converter talk: the window message the
// encoder sends to the converter's window, what its wParam means, and the run
// mode that travels on the encoder's command line.
#pragma once

#include <string>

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

// lumoenc writes its output under ".<name>.<process id>.lumoenc-part" beside
// it and renames it when complete; a run that was killed leaves it there for
// the converter and later runs to remove.
constexpr const char* EncoderTemporarySuffix = ".lumoenc-part";

inline std::string encoderTemporaryPath(const std::string& outputPath, unsigned long processId)
{
    const auto slash = outputPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : outputPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? outputPath : outputPath.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(processId) + EncoderTemporarySuffix;
}

// With a size to fit, the best output so far may wait under this name while
// another encode tries to come closer to the size.
inline std::string encoderHeldPath(const std::string& outputPath, unsigned long processId)
{
    return encoderTemporaryPath(outputPath + "~held", processId);
}
