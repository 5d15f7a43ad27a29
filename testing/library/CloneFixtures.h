// What the clone objects' tests place copies with: elements holding the unit cube as their input
// that record the points and polygons the reference batches draw, a library of box shapes read
// through the scene's library interface, and a pick zone of whole polygons.
#pragma once

#include <memory>
#include <vector>

#include "core/library/BShapeLibrary.h"
#include "core/library/Shape3D.h"
#include "core/tools/EditTool.h"
#include "testing/library/LibraryFixtures.h"

// A TestLibElements whose input is a box (the unit cube by default: 8 points, 6 quads outward),
// and that keeps every point and polygon drawn into it and every WriteOldPntMaps.
class CloneElements : public TestLibElements {
public:
    struct Drawn {
        int source;
        std::vector<int> pnts;  // indices into drawnPnts
    };
    // The box [0, size] moved by offset as the input (points and one element per face, outward);
    // by default the unit cube.
    void SetBoxInput(const Vec3<double>& size = Vec3<double>(1, 1, 1),
                     const Vec3<double>& offset = Vec3<double>(0, 0, 0));

    HostPnt DrawPnt(const Vec3<double>& p) override;
    HostPol DrawElem(int source, const DynamicArray<HostPnt>& pnts) override;
    void WriteOldPntMaps(const DynamicArray<HostPnt>& pnts, const DynamicArray<HostPol>& pols) override;

    std::vector<Vec3<double>> drawnPnts;
    std::vector<Drawn> drawnElems;
    std::vector<std::pair<int, int>> oldPntMaps;
};

// The rectangle [0, size.x] x [0, size.y] on z = 0 as a degree-1 NURBS surface of polys, over
// four new points.
void AddClonePatch(Polys& polys, const Vec3<double>& size);

// The rectangle [lo.x, hi.x] x [lo.y, hi.y] on z = lo.z as one quad facing -z (as the patch of
// AddClonePatch), over four new points.
void AddCloneQuad(Polys& polys, const Vec3<double>& lo, const Vec3<double>& hi);

// A pick zone of whole polygons of its tool's geometry (no edit tool of the tree gathers polygon
// picks): it takes every polygon pick it is given and exports copies of them.
class ClonePolZone : public Zone {
    KALDO_CELL_KEYS(ClonePolZone, Zone)
public:
    ClonePolZone(EditTool& tool, const GeomPick<double>& pick);

    int AddPick(const GeomPick<double>& pick) override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>&) const override { return false; }
    int PickedI(const GeomPick<double>& pick) const override;
    void Draw(Viewport&, const fc_DrawZoneFlag&, int) const override {}
    int Type() const override { return 0; }

    Container<GeomPick<double>> m_picks;
};

// A library of count items, each the same loaded box shape of the given size; the current item
// as stored may lie outside the items (the clone code reduces it).
class BoxShapeLibrary : public BShapeLibrary {
public:
    BoxShapeLibrary(int count, const Vec3<double>& size);

    int PresetCount() const override { return m_count; }
    int CurPreset() const override { return m_cur; }
    void SetCurPreset(int index) override { m_cur = index; }
    bool IsPresetValid(int index) const override { return index >= 0 && index < m_count; }
    bool CurShapeSize(Vec3<double>& size) const override;
    Shape3D* ShapeM() const override;
    int CurLibType() const override { return LIB_ELEMENT; }
    int CurShapeKind() const override { return 2; }
    const Polys* CurShapeMesh() const override;

    int m_count;
    int m_cur = 0;
    TestLibElements m_shapeElems;
    std::unique_ptr<Shape3D> m_shape;
};
