// The message receiver's frame reader fed what any local process may send,
// in pieces of any size.
#include "platform/user/MessageFrames.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the piece size, as a dribbling or bursting sender.
    const std::size_t piece = data[0] % 40 + 1;
    ++data;
    --size;
    lumo::FrameReader reader;
    std::size_t frames = 0;
    for (std::size_t at = 0; at < size; at += piece) {
        reader.append(reinterpret_cast<const char*>(data + at), size - at < piece ? size - at : piece);
        while (auto request = reader.next()) {
            // Only well-formed requests come out.
            if (request->magic != lumo::RequestMagic || request->version != lumo::FrameVersion ||
                request->kind > static_cast<std::uint16_t>(lumo::RequestKind::Exists))
                std::abort();
            ++frames;
        }
        if (reader.broken() && (reader.partial() || reader.next()))
            std::abort();
    }
    if (frames > size / sizeof(lumo::Request))
        std::abort();
    return 0;
}
