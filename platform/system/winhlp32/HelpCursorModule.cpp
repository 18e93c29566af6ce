// The help program's module, loaded by programs only for its hand cursor
// (cursor 106), which they copy to point at links. It hands its resource
// table to the program that loads it; a program that does not export the
// resource registry finds no cursor here and keeps its arrow.
#include "platform/kernel/Resources.h"

#include <cstddef>
#include <dlfcn.h>
#include <link.h>

extern const unsigned char hand_cursor_106[];
extern const std::size_t hand_cursor_106_size;

namespace lumo {
// Bound to the loading program's registry when it exports one.
void RegisterResources(HMODULE module, const ResourceEntry* entries, std::size_t count) __attribute__((weak));
} // namespace lumo

namespace {

constexpr WORD HandCursor = 106;

const lumo::ResourceEntry* entries()
{
    static const lumo::ResourceEntry table[] = {
        {RT_CURSOR, MAKEINTRESOURCEA(HandCursor), LANG_NEUTRAL, hand_cursor_106, hand_cursor_106_size, 32, 32,
         POINT {5, 1}},
    };
    return table;
}

// The module handle LoadLibraryA returns is the loader's record of this
// object, which the loader also names for any address inside it.
__attribute__((constructor)) void registerCursor()
{
    if (!lumo::RegisterResources)
        return;
    Dl_info info {};
    link_map* self = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&registerCursor), &info, reinterpret_cast<void**>(&self), RTLD_DL_LINKMAP) ||
        !self)
        return;
    lumo::RegisterResources(reinterpret_cast<HMODULE>(self), entries(), 1);
}

} // namespace
