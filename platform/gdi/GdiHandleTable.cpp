/*
 * Keeps one process-wide vector of entries behind which drawing objects live, and hands out 32-bit
 * handle values that pack a 12-bit generation, a 16-bit slot index and the 4-bit object kind.
 * Every lookup goes through find, which refuses a value whose slot, generation or kind disagrees
 * with its entry, so a handle to a freed and reused slot stops resolving. Removing an object still
 * selected into a context only marks it, and releaseSelection frees the slot once the last
 * selection goes. Each public method takes the one mutex, and find expects it to be held already.
 */
#include "platform/gdi/GdiHandleTable.h"

namespace lumo::gdi {

namespace {

constexpr std::uint32_t kIndexBits = 16;
// Slot indices take 16 bits, so there can be at most 65536 slots, and slot 0 is a placeholder.
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

std::uint32_t handleValue(const void* h)
{
    // Keeps only the low 32 bits; find separately refuses pointer values above 32 bits, which this
    // truncation would otherwise alias onto a slot.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h));
}

} // namespace

GdiHandleTable& GdiHandleTable::instance()
{
    static GdiHandleTable table;
    return table;
}

void* GdiHandleTable::add(std::shared_ptr<GdiObject> object, bool stock)
{
    if (!object)
        return nullptr;
    std::lock_guard lock(m_mutex);
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        // The vector starts with the placeholder slot 0. Once it holds 65536 entries, no new index
        // fits in 16 bits, so add returns null.
        if (m_entries.size() > kIndexMask)
            return nullptr;
        index = static_cast<std::uint32_t>(m_entries.size());
        m_entries.emplace_back();
    }
    Entry& e = m_entries[index];
    const auto kind = static_cast<std::uint32_t>(object->kind()) & 0xF;
    e.object = std::move(object);
    // The generation advances on each reuse of the slot and wraps at 12 bits, skipping 0, so 4095
    // is followed by 1. For example, generation 1, index 3 and kind 1 give (1 << 20) | (3 << 4) |
    // 1 = 0x100031.
    e.generation = (e.generation + 1) & 0xFFF;
    if (e.generation == 0)
        e.generation = 1;
    e.selections = 0;
    e.stock = stock;
    e.pendingDelete = false;
    const std::uintptr_t value = (static_cast<std::uintptr_t>(e.generation) << 20) | (index << 4) | kind;
    return reinterpret_cast<void*>(value);
}

GdiHandleTable::Entry* GdiHandleTable::find(const void* handle)
{
    const std::uint32_t v = handleValue(handle);
    if (reinterpret_cast<std::uintptr_t>(handle) > 0xFFFFFFFFu)
        return nullptr;
    const std::uint32_t index = (v >> 4) & kIndexMask;
    const std::uint32_t generation = v >> 20;
    if (index == 0 || index >= m_entries.size())
        return nullptr;
    Entry& e = m_entries[index];
    if (!e.object || e.pendingDelete || e.generation != generation
        || (static_cast<std::uint32_t>(e.object->kind()) & 0xF) != (v & 0xF))
        return nullptr;
    return &e;
}

const GdiHandleTable::Entry* GdiHandleTable::find(const void* handle) const
{
    return const_cast<GdiHandleTable*>(this)->find(handle);
}

std::shared_ptr<GdiObject> GdiHandleTable::get(const void* handle) const
{
    std::lock_guard lock(m_mutex);
    const Entry* e = find(handle);
    return e ? e->object : nullptr;
}

bool GdiHandleTable::isStock(const void* handle) const
{
    std::lock_guard lock(m_mutex);
    const Entry* e = find(handle);
    return e && e->stock;
}

bool GdiHandleTable::remove(const void* handle)
{
    // Declared before the lock, so the removed object is destroyed after the mutex is released.
    std::shared_ptr<GdiObject> doomed;
    std::lock_guard lock(m_mutex);
    Entry* e = find(handle);
    if (!e || e->stock)
        return false;
    if (e->selections > 0) {
        // The entry stops resolving through find, but it keeps its slot until releaseSelection
        // brings the count to zero.
        e->pendingDelete = true;
        return true;
    }
    doomed = std::move(e->object);
    m_free.push_back((handleValue(handle) >> 4) & kIndexMask);
    return true;
}

void GdiHandleTable::addSelection(const void* handle)
{
    std::lock_guard lock(m_mutex);
    if (Entry* e = find(handle))
        ++e->selections;
}

void GdiHandleTable::releaseSelection(const void* handle)
{
    std::shared_ptr<GdiObject> doomed;
    std::lock_guard lock(m_mutex);
    // Decodes the handle itself instead of calling find, because find refuses entries marked
    // pendingDelete, and those are exactly the entries this must free.
    const std::uint32_t v = handleValue(handle);
    const std::uint32_t index = (v >> 4) & kIndexMask;
    if (index == 0 || index >= m_entries.size())
        return;
    Entry& e = m_entries[index];
    if (!e.object || e.generation != (v >> 20))
        return;
    if (e.selections > 0)
        --e.selections;
    if (e.selections == 0 && e.pendingDelete) {
        doomed = std::move(e.object);
        e.pendingDelete = false;
        m_free.push_back(index);
    }
}

std::size_t GdiHandleTable::liveCount() const
{
    std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    for (const Entry& e : m_entries)
        if (e.object && !e.pendingDelete)
            ++n;
    return n;
}

} // namespace lumo::gdi
