// What the stair objects share: their links to the options' "Stairs" and "Steps", the panel
// roots, and the last steps of every build (the stair's surfaces turned into polygons, reduced,
// and handed to the object).
#pragma once

#include "core/cell/values/ValueCells.h"
#include "core/tools/host/UcsObj.h"

class CsTool;
class GObj;
class HCell;
class ObjPanel;
class Stair;
class StepsOpt;
class Tag;

// The base of the stair objects: UcsObj, counting GObj's two tags before theirs.
class StairObjLayer : public UcsObj {
public:
    static constexpr int kTagCount = 2;

protected:
    // A dirty stair rebuilt: its "ForceHeight" set to whether its "Height" is dirty, the geometry
    // reset and made again by alloc.
    template <class Obj>
    void RefreshStair(bool (Obj::*alloc)())
    {
        if (!IsDirty()) return;
        Obj& obj = static_cast<Obj&>(*this);
        const Tag* height = TagValueAt(Obj::kHeight);
        if (BoolCell* force = obj.ForceCell()) force->ValueM() = height && height->IsDirty();
        GObj::Refresh();
        ResetGeom();
        (obj.*alloc)();
        GObj::Refresh();
    }
};

namespace stair_obj {

// The step options held by obj's tag at position; null without them.
StepsOpt* StepsAt(const HCell& obj, int position);
// The options tree's "Stairs" item called name; null without the tree or the item.
Tag* StairsOption(const char* name);
// Step snapping: on and off by "Stairs" / "Snap", by the steps' "StepDepth", the "step" button at
// column 1, row 0.
void IniStepSnap(CsTool& tool, StepsOpt& steps);
// The steps' tags linked with those of the options' "Steps".
void ConnectSteps(StepsOpt& steps);
// The panel's roots (obj, tool, the tool's work UCS and steps with their tags hidden, then the
// options tree), then the panel initialised from source; nothing without a panel.
void IniPanel(ObjPanel* panel, HCell& obj, HCell& tool, StepsOpt* steps, ObjPanel* source);
// After the build: the stair's flat NURBS to free-form surfaces at tol and those to polygons;
// with freeze every surface left frozen into polygons of "SidesPerSeg" sides per segment and
// then removed; reduced unless "Reduce" is 0; its curves and polygons appended to obj's. True
// when the build laid steps.
bool Finish(Stair& stair, GObj& obj, const StepsOpt& opt, double tol, bool freeze);

}  // namespace stair_obj
