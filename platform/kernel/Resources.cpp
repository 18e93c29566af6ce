/*
 * Keeps, per module and under one mutex, pointers to static resource entries registered at
 * start-up. Every lookup goes through matching, which turns #number names into numbers and copies
 * out the matching entries in registration order. The entry pointer itself serves as the HRSRC:
 * LoadResource gives its data pointer and SizeofResource its size, so nothing is loaded or copied.
 */
#include "platform/kernel/Resources.h"

#include "platform/kernel/Kernel.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <strings.h>
#include <vector>

namespace lumo {

namespace {

struct Tables {
    std::mutex mutex;
    std::map<HMODULE, std::vector<const ResourceEntry*>> byModule;
};

Tables& tables()
{
    static Tables t;
    return t;
}

HMODULE normalise(HMODULE module)
{
    // The program's own handle and "no module" name the same table.
    return module == GetModuleHandleA(nullptr) ? nullptr : module;
}

// A number matches only the same number; texts match ignoring case.
bool sameId(LPCSTR a, LPCSTR b)
{
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b))
        return a == b;
    // "#138" names the number 138, as on the original.
    return strcasecmp(a, b) == 0;
}

LPCSTR canonical(LPCSTR id)
{
    // Only an all-decimal rest that fits in 16 bits becomes a number, so #12a or #70000 stays a
    // text name.
    if (!IS_INTRESOURCE(id) && id[0] == '#') {
        char* end = nullptr;
        const unsigned long n = std::strtoul(id + 1, &end, 10);
        if (end && *end == '\0' && n <= 0xFFFF)
            return MAKEINTRESOURCEA(n);
    }
    return id;
}

std::vector<const ResourceEntry*> matching(HMODULE module, LPCSTR type, LPCSTR name, int language)
{
    std::vector<const ResourceEntry*> found;
    if (!type || !name)
        return found;
    type = canonical(type);
    name = canonical(name);
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t.byModule.find(normalise(module));
    if (it == t.byModule.end())
        return found;
    // A negative language matches any, and so does asking for LANG_NEUTRAL; other languages must
    // match exactly.
    for (const ResourceEntry* entry : it->second)
        if (sameId(entry->type, type) && sameId(entry->name, name) &&
            (language < 0 || entry->language == language || language == LANG_NEUTRAL))
            found.push_back(entry);
    return found;
}

} // namespace

void RegisterResources(HMODULE module, const ResourceEntry* entries, std::size_t count)
{
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    // Registering again for one module appends, and earlier entries win lookups that take the
    // first match.
    auto& list = t.byModule[normalise(module)];
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(&entries[i]);
}

const ResourceEntry* FindSizedResource(HMODULE module, LPCSTR type, LPCSTR name, int width, int height)
{
    const auto entries = matching(module, type, name, -1);
    if (entries.empty())
        return nullptr;
    if (width <= 0 || height <= 0)
        return entries.front();
    // With 16, 32 and 48 pixel entries, asking 24 x 24 picks 32, the narrowest that covers both
    // sides, and 64 x 64 picks 48, the widest.
    const ResourceEntry* larger = nullptr;
    const ResourceEntry* largest = entries.front();
    for (const ResourceEntry* entry : entries) {
        if (entry->width == width && entry->height == height)
            return entry;
        if (entry->width >= width && entry->height >= height && (!larger || entry->width < larger->width))
            larger = entry;
        if (entry->width > largest->width)
            largest = entry;
    }
    return larger ? larger : largest;
}

} // namespace lumo

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language)
{
    const auto entries = lumo::matching(module, type, name, language);
    if (entries.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<lumo::ResourceEntry*>(entries.front()));
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    // The arguments are swapped into FindResourceExA's order; LANG_NEUTRAL matches any language,
    // so the first registered entry is returned.
    return FindResourceExA(module, type, name, LANG_NEUTRAL);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<void*>(reinterpret_cast<const lumo::ResourceEntry*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(reinterpret_cast<const lumo::ResourceEntry*>(resource)->size);
}

BOOL FreeResource(HGLOBAL)
{
    // Resources are static data of the program; there is nothing to free.
    return FALSE;
}
