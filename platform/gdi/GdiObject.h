// Base of the drawing objects that live behind GDI handles. Ownership and
// selection counts are kept by the handle table, not by the object, so that
// objects can be copied as values (a region saved with a DC, for instance).
#pragma once

#include "platform/base/Types.h"

namespace lumo::gdi {

// The values are those GetObjectType reports; the others are ours.
enum class ObjectKind : int {
    Pen = 1,
    Brush = 2,
    DC = 3,
    Font = 6,
    Bitmap = 7,
    Region = 8,
    MemoryDC = 10,
    Icon = 13,
    ImageList = 14,
};

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    ObjectKind kind() const { return m_kind; }

protected:
    GdiObject(const GdiObject&) = default;
    GdiObject& operator=(const GdiObject&) = default;

private:
    ObjectKind m_kind;
};

} // namespace lumo::gdi
