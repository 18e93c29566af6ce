/*
 * Splits a connection's byte stream into fixed-size requests; the first frame with a wrong magic,
 * version or kind breaks the reader for good and drops whatever it still held.
 */
#include "platform/user/MessageFrames.h"

#include <cstring>

namespace lumo {

void FrameReader::append(const char* data, std::size_t size)
{
    if (!broken_)
        buffer_.append(data, size);
}

std::optional<Request> FrameReader::next()
{
    if (broken_ || buffer_.size() < sizeof(Request))
        return std::nullopt;
    Request request {};
    std::memcpy(&request, buffer_.data(), sizeof request);
    // Erasing the consumed frame keeps the next one at the buffer's start, so partial() sees only
    // leftover bytes.
    buffer_.erase(0, sizeof request);
    // A peer that speaks another language is not read any further.
    if (request.magic != RequestMagic || request.version != FrameVersion ||
        request.kind > static_cast<std::uint16_t>(RequestKind::Exists)) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    return request;
}

} // namespace lumo
