// The array clone: copies in a grid over the box of an array tool, by count or by gap along each
// of the tool's axes, optionally stretched to fill the box, with a drift of alternate (or every)
// rows along X.
//
// Tags after the clone object's seven: 7 "ArrT" (the array tool), 8 "Data" (ArrayCloneOpt),
// 9 "Pan".
#pragma once

#include "core/library/host/CloneObj.h"

class ArrayTool;
class ObjPanel;

class ArrayCloneObj : public DeclaredHCell<ArrayCloneObj, CloneObj> {
    KALDO_CELL_KEYS(ArrayCloneObj, CloneObj)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kArrT = kBaseTags, kData, kPan };
    // A layout of more copies lays none.
    static constexpr double kMaxCopies = 1000000.0;

    // On elem, owning lib (may be null).
    ArrayCloneObj(Elements& elem, BShapeLibrary* lib);
    static Cell* Create() { return nullptr; }
    static int StatTagFind(const char* name);

    // When dirty: a changed "CountZ" sets the tool's "DepthType" (3D from 2 copies on, dirtied);
    // each changed count raised to 1; then the clone refresh.
    void Refresh() override;
    bool IsTool() const override { return true; }
    // The tool's first click fills the tool's zero sizes from the counts and the source.
    int Mouse(Scene& scene) override;
    void Draw(Viewport& v, Scene& scene) override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // The clone's links, "Data" linked to the options tree, the tool's depth bound to "SizeZ" and
    // its depth button off.
    void IniObj() override;
    bool CalcObjCSys(CSys<double>& cs) override;
    void AllocClone(const GObj* scene, double tol) override;
    bool IsBoundX() const override { return IsBound(); }
    bool IsBoundY() const override { return IsBound(); }
    bool IsBoundZ() const override { return IsBound(); }

    // Each tool size exactly 0 set (dirtied) to its count times the source size; nothing when the
    // source cannot be measured.
    void FillZeroSizes();

    ArrayTool* ToolP() const;
    HCell* DataP() const;

private:
    bool IsBound() const;
};
