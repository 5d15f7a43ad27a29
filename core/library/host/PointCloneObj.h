// The point clone: one copy at the frame of a vector tool, optionally turned about its Z and
// scaled at random by the point clone options. For a scene source the tool's first handle sits on
// the source's pivot and its pivot handle slides along a ray from it.
//
// Tags after the clone object's seven: 7 "VecT" (the vector tool), 8 "Data" (PointCloneOpt),
// 9 "Pan".
#pragma once

#include "core/library/host/CloneObj.h"

class ObjPanel;
class VectorTool;

class PointCloneObj : public DeclaredHCell<PointCloneObj, CloneObj> {
    KALDO_CELL_KEYS(PointCloneObj, CloneObj)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kVecT = kBaseTags, kData, kPan };

    // On elem, owning lib (may be null).
    PointCloneObj(Elements& elem, BShapeLibrary* lib);
    static Cell* Create() { return nullptr; }
    static int StatTagFind(const char* name);

    // When dirty: a changed "RotHnd" sets the tool's mode (1 with the handle, and "RandRot" 0) or
    // 0; a changed "RandRot" or "RandScale" raised to 0; the handles (RefreshHnds); then the
    // clone refresh.
    void Refresh() override;
    bool IsTool() const override { return true; }
    void Draw(Viewport& v, Scene& scene) override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // The clone's links, "Data" linked to the options tree, the tool's mode by "RotHnd".
    void IniObj() override;
    bool CalcObjCSys(CSys<double>& cs) override;
    // The one copy: a turn about Z from the first draw when "RandRot" is not 0, then a scale
    // factor from the next when "RandScale" is not 0; the randomisation cell is not applied.
    void AllocClone(const GObj* scene, double tol) override;

    // With the tool's first handle and a scene source: the pivot handle constrained to a ray from
    // the first handle, which moves to the source's pivot (kept without input points); otherwise
    // the pivot handle's constraint removed.
    void RefreshHnds();

    VectorTool* ToolP() const;
    HCell* DataP() const;
};
