#include "platform/kernel/HandleTable.h"

namespace lumo {

HandleTable& HandleTable::instance()
{
    static HandleTable table;
    return table;
}

HANDLE HandleTable::insert(std::shared_ptr<KernelObject> object)
{
    std::lock_guard lock(mutex_);
    // Multiples of four, as on the original, never 0 or -1.
    next_ += 4;
    objects_[next_] = std::move(object);
    return reinterpret_cast<HANDLE>(next_);
}

bool HandleTable::close(HANDLE handle)
{
    std::shared_ptr<KernelObject> dying;
    {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == objects_.end())
            return false;
        dying = std::move(it->second);
        objects_.erase(it);
    }
    // The object is destroyed outside the lock: its destructor may block.
    return true;
}

std::shared_ptr<KernelObject> HandleTable::find(HANDLE handle)
{
    std::lock_guard lock(mutex_);
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == objects_.end() ? nullptr : it->second;
}

} // namespace lumo
