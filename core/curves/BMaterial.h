// A host material: its text is the material's name, with an RGB colour. Each host derives its own
// material class from it; the mesh's material lists hold that class.
//
// Stored form (little-endian): int32 n, the name's byte count; n 16-bit units, one per byte
// (sign-extended); then the colour, three doubles r, g, b.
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
    BMaterial& operator=(const BMaterial& o)
    {
        operator=(static_cast<const StringCell&>(o));
        return *this;
    }

    // Name and colour of another material; the name alone of any other string cell.
    void Copy(const Cell& source) override;
    StringCell& operator=(const StringCell& other) override;
    // IsEqual with another material; a string cell that is no material is never equal.
    bool operator==(const StringCell& other) const override;
    using StringCell::operator==;
    // The name, then the colour; false, the material unchanged, when either cannot be read.
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;

    // A heap copy of the same class, owned by the caller (null when memory is short). Containers of
    // materials copy through it, so a host class copies without the class table.
    virtual BMaterial* Clone() const;
    // Same name (byte comparison) and exactly the same colour; a NaN channel is never equal.
    virtual bool IsEqual(const BMaterial& other) const;
    // The name's characters; the empty text for an empty name.
    virtual const char* NameP() const { return Text(); }

    // Never made from its class key alone: each host makes its own class.
    static Cell* Create() { return nullptr; }
};

template <>
struct ContainerCopy<BMaterial> : ContainerCopyByClone<BMaterial> {
};
