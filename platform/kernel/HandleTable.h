// Kernel-object handles (processes, file searches, registry keys). A handle
// is an opaque number; the object lives until its last handle is closed.
#pragma once

#include "platform/base/Types.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace lumo {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

class HandleTable {
public:
    static HandleTable& instance();

    HANDLE insert(std::shared_ptr<KernelObject> object);
    bool close(HANDLE handle);

    // The object behind a handle if it is of type T; null for unknown
    // handles and objects of another kind.
    template <typename T>
    std::shared_ptr<T> get(HANDLE handle)
    {
        return std::dynamic_pointer_cast<T>(find(handle));
    }

private:
    std::shared_ptr<KernelObject> find(HANDLE handle);

    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects_;
    std::uintptr_t next_ = 0x1000;
};

} // namespace lumo
