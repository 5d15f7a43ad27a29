// The line clone: copies along the line, NURBS curve or interpolating spline drawn with a net
// tool (or a curve picked in the scene), laid out by the rail placement over the curve and its
// copy flattened into the tool plane.
//
// Tags after the clone object's seven: 7 "NetT" (the net tool), 8 "Data" (LineCloneOpt: "Mode"
// 0 line, 1 curve, 2 spline; "ScaleEnd"), 9 "Pan".
#pragma once

#include "core/library/host/CloneObj.h"

class NetTool;
class ObjPanel;

class LineCloneObj : public DeclaredHCell<LineCloneObj, CloneObj> {
    KALDO_CELL_KEYS(LineCloneObj, CloneObj)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kNetT = kBaseTags, kData, kPan };

    // On elem, owning lib (may be null): "Data" and "Rail" linked to the options tree, the net
    // tool's points passing their changes to "Mode", the tool in net mode 0 with the "Line",
    // "Cur" and "Spl" buttons on "Mode".
    LineCloneObj(Elements& elem, BShapeLibrary* lib);
    static Cell* Create() { return nullptr; }
    static int StatTagFind(const char* name);

    // When dirty: the rail's "Count" raised to 1; a changed "Mode" sets the tool's value type to
    // weights (mode 1) or resets it; then the clone refresh.
    void Refresh() override;
    bool IsTool() const override { return true; }
    // 7 when the tool's first click took a curve of the scene; else the clone handling.
    int Mouse(Scene& scene) override;
    void Draw(Viewport& v, Scene& scene) override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    bool CalcObjCSys(CSys<double>& cs) override;
    void AllocClone(const GObj* scene, double tol) override;
    bool IsBoundX() const override;

    // The rail from the tool's chain, and its flat copy, into the rail curves.
    void AllocLineCurs();

    NetTool* ToolP() const;
    HCell* DataP() const;

private:
    int m_lastMode = -1;
};
