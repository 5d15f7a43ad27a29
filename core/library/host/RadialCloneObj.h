// The radial clone: copies around the arc, circle, helix or spiral drawn with an angle tool, laid
// out by the rail placement over that curve and its copy flattened into the tool plane.
//
// Tags after the clone object's seven: 7 "AngT" (the angle tool), 8 "Data" (RadialCloneOpt),
// 9 "Pan".
#pragma once

#include "core/library/host/CloneObj.h"

class AngleTool;
class ObjPanel;

class RadialCloneObj : public DeclaredHCell<RadialCloneObj, CloneObj> {
    KALDO_CELL_KEYS(RadialCloneObj, CloneObj)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kAngT = kBaseTags, kData, kPan };

    // On elem, owning lib (may be null).
    RadialCloneObj(Elements& elem, BShapeLibrary* lib);
    static Cell* Create() { return nullptr; }
    static int StatTagFind(const char* name);

    // When dirty: the rail's "Count" raised to 1; with "Bound" spacing the tool's "SegCount"
    // released, with "Pivot" an unbound one bound to the rail's "Count"; then the clone refresh.
    void Refresh() override;
    bool IsTool() const override { return true; }
    void Draw(Viewport& v, Scene& scene) override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // The clone's links, "Data" and "Rail" linked to the options tree, the tool's mode 1 and its
    // depth type and depth following the options and "Depth".
    void IniObj() override;
    bool CalcObjCSys(CSys<double>& cs) override;
    void AllocClone(const GObj* scene, double tol) override;
    bool IsBoundX() const override;

    // The rail from the tool's radius, angle and depth and the options, and its flat copy.
    void AllocRadialCurs();

    AngleTool* ToolP() const;
    HCell* DataP() const;
};
