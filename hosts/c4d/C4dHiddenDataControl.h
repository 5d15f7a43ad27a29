// C4dHiddenDataControl: a row without a parameter or a gadget that keeps the value of one tag no
// other row shows in the host object's parameter container, under ids of its own. By the class
// of the tag's value (parameter-map type in brackets):
//
//   BoolCell [1], IntCell [2], an enumeration [2]   Bool / Int32 at id
//   DblCell [4], DistCell [5]                       Float at id (a distance in meters, unconverted)
//   StringCell, PathCell [8]                        String at id (UTF-8)
//   RayDCell [4]                                    sub-container at id: Vector 0 and 1
//   DAV3DCell [25]                                  sub-container at id: Int32 count at 0, Vector 1..n
//   ContVec4DCell [26]                              sub-container at id: count at 0, element k as
//                                                   Vector at 2k + 1 and Float (w) at 2k + 2
//   MaterialsCell [27], three ids                   sub-containers at id (names), id + 1 (colours),
//                                                   id + 2 (links), count at 0, material k at k >= 1;
//                                                   only with the panel's scene and its document
//   Cell, PFileContCell                             nothing, no id
//   any other class [29]                            sub-container at id: Int32 kChunkSize at 0,
//                                                   chunk count at 1, the cell's stream in chunks
//                                                   of at most kChunkSize bytes as memory at 2..
//
// A container is outside data: a read takes counts only as far as entries of the right kind are
// there, and leaves the cell as it was when an entry is missing or of another kind, a count is
// negative, a float or vector is not finite, or a block size lies outside 1 to kMaxBlockSize;
// nothing is allocated from a count before its entries are found.
#pragma once

#include "core/gx/panel/PanGroupControl.h"
#include "hosts/c4d/C4dControl.h"

class C4dHiddenDataControl : public PanHiddenDataControl {
    KALDO_CELL_KEYS(C4dHiddenDataControl, PanHiddenDataControl)
public:
    static constexpr int kChunkSize = 1024;
    static constexpr int kMaxBlockSize = 1048576;

    C4dHiddenDataControl() = default;
    C4dHiddenDataControl(int id, const TagPath& path) : PanHiddenDataControl(id, path) {}

    // The shared binding; a held tag then gets its parameter id from the owner's parameter map.
    void IniExTag(HCell& owner, BTag& tag) override;
    void ExportToPanel(BaseContainer* container) override;
    // The id argument plays no part.
    void ImportFromPanel(const BaseContainer* container, int id) override;
    // 3 for a materials list (by the path's class), else 1.
    int WindowIdCount() const override;

    // The parameter-map type of a value class; 0 for the classes that are not carried.
    static int TypeOfClass(unsigned long long key);

    static Cell* Create() { return new C4dHiddenDataControl(); }
};
