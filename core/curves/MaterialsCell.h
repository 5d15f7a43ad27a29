// The scene's materials as one cell: a list of host materials that list controls read by name.
// An entry may be absent (a stream can carry one); every accessor, the sort, the name search,
// equality and the stream treat an absent entry as absent and never dereference it.
//
// Stored form (little-endian): int32 count, checked against the bytes left; per entry a presence
// byte (1 present, 0 absent), then for a present entry the material's own form.
#pragma once

#include "core/cell/values/ContCell.h"
#include "core/curves/BMaterial.h"

// Materials in a list compare by name and colour; the string cell's equality sees the name only.
template <>
struct ContItemEqual<BMaterial> {
    static bool Equal(const BMaterial& a, const BMaterial& b) { return a.IsEqual(b); }
};

template <>
struct ContItemName<BMaterial> {
    static const char* Name(const BMaterial& m) { return m.NameP(); }
};

// Materials sort by name with the text order (an empty name first).
template <>
struct SortOrder<BMaterial> {
    static int Cmp(const BMaterial& a, const BMaterial& b) { return a.Value().Cmp(b.Value()); }
};

class MaterialsCell : public ContNameCellT<MaterialsCell, BMaterial> {
    KALDO_CELL_KEYS(MaterialsCell, ContCell)
public:
    // The host's material class: makes a material with the given name and colour, owned by the
    // caller; null when memory is short.
    using MaterialFactory = BMaterial* (*)(const char* name, const Vec3<double>& colour);
    // Installs the factory with which imported entries are made (null: a plain BMaterial); gives
    // the previous one.
    static MaterialFactory SetMaterialFactory(MaterialFactory factory);
    // A new empty material (no name, colour -1 on each channel) of the installed class.
    static BMaterial* NewMaterial();

    bool IsStringCell() const override { return true; }
    const StringCell* ItemStringCell(int i) const override { return At(i); }

    // Reads into a scratch list and takes it only when the whole stream was read: a refused
    // stream leaves the list as it was.
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;

    // Ascending by name; absent entries first.
    void SortByName();
    // The index of the first present material with exactly this name; -1 when there is none.
    int FindName(const char* name) const;
};
