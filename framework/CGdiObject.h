// Drawing objects: each owns its handle and deletes it when destroyed.
// Handles a call hands back (the object a selection replaced) get
// temporary objects, kept until DeleteTempMap.
#pragma once

#include "platform/gdi/Gdi.h"

#include <memory>

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const;
    // Stock objects belong to the system and are never deleted.
    BOOL CreateStockObject(int index);

    static CGdiObject* FromHandle(HGDIOBJ object) { return temporary<CGdiObject>(object); }
    static void DeleteTempMap();

protected:
    // The temporary object of type T for a handle.
    template <typename T>
    static T* temporary(HGDIOBJ object)
    {
        if (!object)
            return nullptr;
        auto& slot = temporarySlot(object);
        if (!dynamic_cast<T*>(slot.get())) {
            if (slot)
                slot->m_hObject = nullptr;
            slot = std::make_unique<T>();
            slot->m_hObject = object;
        }
        return static_cast<T*>(slot.get());
    }

private:
    static std::unique_ptr<CGdiObject>& temporarySlot(HGDIOBJ object);
    bool m_stock = false;
};
