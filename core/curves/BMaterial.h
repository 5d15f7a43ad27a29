// A host material: its text is the material's name, with an RGB colour. Each host derives its own
// material class from it; the mesh's material lists hold that class.
#pragma once

#include "core/cell/values/ValueCells.h"
#include "core/foundation/VEC.h"

class BMaterial : public StringCell {
    KALDO_CELL_KEYS(BMaterial, StringCell)
public:
    Vec3<double> colour{-1, -1, -1};  // -1 on each channel until set

    BMaterial() = default;
    BMaterial(const char* name, const Vec3<double>& rgb) : StringCell(name), colour(rgb) {}
    BMaterial(const BMaterial& o) : StringCell(o.Text()), colour(o.colour) {}
    BMaterial& operator=(const BMaterial&) = delete;

    // Name and colour of another material; the name alone of any other string cell.
    void Copy(const Cell& source) override;

    // A heap copy of the same class, owned by the caller (null when memory is short). Containers of
    // materials copy through it, so a host class copies without the class table.
    virtual BMaterial* Clone() const;
    // Same name (byte comparison) and same colour.
    virtual bool IsEqual(const BMaterial& other) const;
    virtual const char* NameP() const { return Text(); }
};

template <>
struct ContainerCopy<BMaterial> : ContainerCopyByClone<BMaterial> {
};
