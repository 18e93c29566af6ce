/*
 * Owns GDI handles and keeps a map for each thread of temporary wrappers for handles it does not
 * own. Clearing the map sets each wrapper's handle to null first, so their destructors delete
 * nothing. Stock objects are detached without DeleteObject.
 */
#include "framework/CGdiObject.h"

#include <unordered_map>

namespace {

struct TemporaryObjects {
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> map;

    ~TemporaryObjects() { clear(); }
    void clear()
    {
        // Temporaries wrap objects that belong to someone else.
        for (auto& [handle, object] : map)
            if (object)
                object->m_hObject = nullptr;
        map.clear();
    }
};

TemporaryObjects& temporaryObjects()
{
    thread_local TemporaryObjects objects;
    return objects;
}

} // namespace

std::unique_ptr<CGdiObject>& CGdiObject::temporarySlot(HGDIOBJ object)
{
    // operator[] creates an empty slot the first time a handle is seen; temporary() fills it.
    return temporaryObjects().map[object];
}

void CGdiObject::DeleteTempMap()
{
    temporaryObjects().clear();
}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    // Attach marks the object non-stock; CreateStockObject sets the flag after attaching.
    m_stock = false;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    m_stock = false;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Read before Detach, because Detach resets the flag.
    const bool stock = m_stock;
    HGDIOBJ object = Detach();
    return stock ? TRUE : ::DeleteObject(object);
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return ::GetObjectA(m_hObject, size, buffer);
}

BOOL CGdiObject::CreateStockObject(int index)
{
    if (!Attach(GetStockObject(index)))
        return FALSE;
    m_stock = true;
    return TRUE;
}
