// Helpers shared by the files that implement the API functions: handle
// lookups that set the last error the way the original does.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/kernel/Kernel.h"

#include <memory>

namespace lumo::gdi {

inline std::shared_ptr<DeviceContext> dcOrFail(HDC dc)
{
    auto object = DeviceContext::fromHandle(dc);
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

template <class T>
std::shared_ptr<T> objectOrFail(const void* handle, ObjectKind kind)
{
    auto object = GdiHandleTable::instance().get<T>(handle, kind);
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

} // namespace lumo::gdi
