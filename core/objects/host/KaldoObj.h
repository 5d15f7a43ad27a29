// The editable mesh object: a geometry object whose whole geometry is a polygon mesh kept in four
// tags of plain data cells. A collapsed object or an edited mesh is written into them
// (RefreshTagsFromGeom); every rebuild turns them back into the mesh (AllocGeom).
//
// Tags after GObj's two: 2 "Points" (DAV3DCell, meters), 3 "Polys" (PolysCell: per polygon its
// point indices, material index and second material value), 4 "UVMaps" (UVMapsCell: name,
// coordinates, per polygon a corner list), 5 "Materials" (MaterialsCell), 6 "Pan" (the panel).
//
// The cells come from stored scenes and host tags, so AllocGeom trusts none of their indices:
// a polygon with fewer than three corners or a corner outside "Points" (or an absent record) is
// kept as an empty slot, a material outside "Materials" becomes -1, and every UV corner list is
// fitted to its polygon (a bad index, a list of another length or a missing list gives -1 per
// corner; lists past the last polygon are dropped). Polygon i always meets corner list i. Cells
// holding a point or a UV coordinate that is not finite build no mesh at all (one line logged).
#pragma once

#include "KaldoVariant.h"
#include KALDO_VARIANT_OBJECT_HOST_HEADER

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/MaterialsCell.h"

class ObjPanel;

// The host object layer with GObj's two tags counted, for the declared tags after them.
class KaldoObjLayer : public kaldo_variant::ObjectHostLayer {
public:
    static constexpr int kTagCount = 2;
};

class KaldoObj : public DeclaredHCell<KaldoObj, KaldoObjLayer> {
    KALDO_CELL_KEYS(KaldoObj, GObj)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kPoints = kBaseTags, kPolys, kUVMaps, kMaterials, kPan };

    KaldoObj() = default;
    static Cell* Create() { return NewNoted<KaldoObj>(); }

    // "Points" 2 to "Pan" 6, else GObj's; -1 for an unknown name.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty: GObj's refresh, the host input and the mesh emptied, AllocGeom.
    void Refresh() override;

    // ---- object ----
    // Initialised; the panel's roots (the object with its hidden tags, the options tree) and its
    // rows from the class's panel.
    void IniObj() override;
    ObjPanel* PanelM() override;
    // With a wrap its node's frame and true; else the host's default node frame and false
    // (LightWave: I (1,0,0), J (0,0,1), K (0,1,0); the others: the world).
    bool CalcObjCSys(CSys<double>& cs) override;
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return false; }
    bool IsLinkMe() const override { return false; }
    // The polygons with their maps and the surfaces into the elements; every point's host index
    // is then -1 again, so the next write adds the points anew.
    void Write() override;
    // The mesh and the elements' materials into the four cells (each dirtied through its links).
    void RefreshTagsFromGeom() override;
    void ForceWriteToParamMap() override;

    // The cells into the mesh (emptied by the caller) and the elements' materials, checked as the
    // header says.
    void AllocGeom();

    // ---- tags ----
    const DAV3DCell* PointsC() const;
    const PolysCell* PolysC() const;
    const UVMapsCell* UVMapsC() const;
    const MaterialsCell* MaterialsC() const;
    // The tag's cell for writing, its linked cells dirtied first; null when it is missing.
    DAV3DCell* PointsDirtSynap();
    PolysCell* PolysDirtSynap();
    UVMapsCell* UVMapsDirtSynap();
    MaterialsCell* MaterialsDirtSynap();
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* KaldoObj_GetNumPanel();
