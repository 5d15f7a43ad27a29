// The surface clone: copies scattered at random over the NURBS surfaces picked on a target with a
// surface tool. The picked surfaces are frozen into polygons and cut into triangles once (the
// cache, emptied when the picks change); each copy lands on a triangle drawn by area, at a uniform
// point of it, standing on its plane, optionally turned and scaled at random.
//
// Tags after the clone object's seven: 7 "ExtrT" (the surface tool), 8 "Data" (SurfaceCloneOpt),
// 9 "Pan".
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/foundation/Points.h"
#include "core/library/host/CloneObj.h"

class ObjPanel;
class SurfTool;

class SurfaceCloneObj : public DeclaredHCell<SurfaceCloneObj, CloneObj> {
    KALDO_CELL_KEYS(SurfaceCloneObj, CloneObj)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kExtrT = kBaseTags, kData, kPan };
    // A layout of more copies lays none.
    static constexpr double kMaxCopies = 1000000.0;
    // The area unit of unit system 1: a square foot in square metres.
    static constexpr double kSquareFoot = 0.09290304;

    // On elem, owning lib (may be null); the cache empty.
    SurfaceCloneObj(Elements& elem, BShapeLibrary* lib);
    static Cell* Create() { return nullptr; }
    static int StatTagFind(const char* name);

    // When dirty: a dirty "ExtrT" refreshed and the cache emptied; a changed "Count" raised to 1
    // and a changed "RandScale" to 0; then the clone refresh.
    void Refresh() override;
    bool IsTool() const override { return true; }
    void Draw(Viewport& v, Scene& scene) override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // The clone's links and "Data" linked to the options tree.
    void IniObj() override;
    // The parent's system.
    bool CalcObjCSys(CSys<double>& cs) override;
    // The cache built from the target's picked surfaces when empty, then the copies by the count
    // mode (absolute, or per unit of picked area: square metres, square feet in unit system 1).
    void AllocClone(const GObj* target, double tol) override;

    // The frozen surfaces' points (with the target's host indices), their triangles and the
    // running sums of the triangles' areas.
    void EmptyCache();
    SurfTool* ToolP() const;
    HCell* DataP() const;

    Points<double> m_cachePnts;
    DynamicArray<Vec3<int>> m_tris;
    DynamicArray<double> m_cumAreas;

private:
    void BuildCache(const GObj& target);
};
