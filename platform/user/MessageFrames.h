// The frames of cross-process delivery: a request names a window by its
// 32-bit handle; a reply carries the window procedure's result. A reader
// gathers a connection's bytes as they come, so one slow sender never holds
// up the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lumo {

enum class RequestKind : std::uint16_t { Send = 0, Post = 1, Exists = 2 };
enum ReplyStatus : std::uint32_t { Delivered = 0, NoWindow = 1, Refused = 2, BadRequest = 3 };

struct Request {
    std::uint32_t magic;
    std::uint16_t version;
    std::uint16_t kind;
    std::uint32_t window;
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
};
static_assert(sizeof(Request) == 32);

struct Reply {
    std::uint32_t magic;
    std::uint32_t status;
    std::int64_t result;
};
static_assert(sizeof(Reply) == 16);

constexpr std::uint32_t RequestMagic = 0x4c4d5351; // "QSML"
constexpr std::uint32_t ReplyMagic = 0x4c4d5352;
constexpr std::uint16_t FrameVersion = 1;

class FrameReader {
public:
    // Takes bytes as they arrive, in pieces of any size.
    void append(const char* data, std::size_t size);
    // The next whole request; nothing while one is incomplete or after a
    // frame that is not ours (broken() tells which).
    std::optional<Request> next();
    bool broken() const { return broken_; }
    // True while part of a frame waits for the rest.
    bool partial() const { return !broken_ && !buffer_.empty(); }

private:
    std::string buffer_;
    bool broken_ = false;
};

} // namespace lumo
