// The process's table of drawing handles: pens, brushes, fonts, bitmaps,
// regions, device contexts, icons and image lists. A handle carries its
// kind and a generation, so stale and foreign values are refused.
#pragma once

#include "platform/gdi/GdiObject.h"

#include <memory>
#include <mutex>
#include <vector>

namespace lumo::gdi {

class GdiHandleTable {
public:
    static GdiHandleTable& instance();

    void* add(std::shared_ptr<GdiObject> object, bool stock = false);
    std::shared_ptr<GdiObject> get(const void* handle) const;
    template <class T>
    std::shared_ptr<T> get(const void* handle, ObjectKind kind) const
    {
        auto object = get(handle);
        if (!object || object->kind() != kind)
            return nullptr;
        return std::static_pointer_cast<T>(object);
    }
    bool isStock(const void* handle) const;

    // Removes the handle. An object still selected into a DC is released
    // when the last DC lets go of it. False for unknown and stock handles.
    bool remove(const void* handle);
    void addSelection(const void* handle);
    void releaseSelection(const void* handle);
    std::size_t liveCount() const;

private:
    struct Entry {
        std::shared_ptr<GdiObject> object;
        std::uint32_t generation = 0;
        int selections = 0;
        bool stock = false;
        bool pendingDelete = false;
    };
    GdiHandleTable() = default;
    Entry* find(const void* handle);
    const Entry* find(const void* handle) const;

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries{1};
    std::vector<std::uint32_t> m_free;
};

} // namespace lumo::gdi
