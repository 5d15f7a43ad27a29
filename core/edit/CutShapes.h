// The cut shapes: the arc cut (arc tool), the circle cut (circle tool), the point cut
// (point tool, which never cuts), the knife (vector tool in its centre mode), the line cut (net
// tool, its curve kind "Line", "Cur" or "Spl" from the option "LineMode") and the rectangle cut
// (rectangle tool). Each owns its tool as a tag, sets it up at construction, binds its panel, draws
// the tool's guides and turns the tool's state into the cut curves; the rest is CutUtil's.
#pragma once

#include "core/edit/CutUtil.h"

#include <new>

class ArcTool;
class CircTool;
class NetTool;
class PointTool;
class RectTool;
class VectorTool;

class ArcCutUtil : public CutUtil {
    KALDO_CELL_KEYS(ArcCutUtil, CutUtil)
public:
    // "ArcT" with its mode following the option "ArcMode" (with its mode buttons) and "Fix"
    // following the option "Fix"; then the panel.
    ArcCutUtil();
    ~ArcCutUtil() override;
    static Cell* Create() { return NewNoted<ArcCutUtil>(); }

    // The translated "Arc Cut".
    const char* StartNote() const override;
    void DrawToolHelpers(Viewport& v) override;
    // A valid arc with a tool frame: the arc of "Radius" and "Angle" about the frame's origin, in
    // world coordinates.
    bool CalcCutCurs(Curs& curs) override;
    bool IsClosedCut() const override { return false; }
    bool IsLinear() const override { return false; }

    ArcTool* ArcP() const;
};

class CircCutUtil : public CutUtil {
    KALDO_CELL_KEYS(CircCutUtil, CutUtil)
public:
    // "CircT" with its mode following the option "CircMode" (with its mode buttons) and "Fix"
    // following the option "Fix"; then the panel.
    CircCutUtil();
    ~CircCutUtil() override;
    static Cell* Create() { return NewNoted<CircCutUtil>(); }

    // The translated "Circle Cut".
    const char* StartNote() const override;
    // The curve, without distances.
    void DrawToolHelpers(Viewport& v) override;
    // After the tool's refresh, a phased tool with a frame: in "Elliptic" the ellipse of radii A
    // and B when both are above 0, in the other modes the circle of radius A when it is above 0;
    // about the frame's origin, in world coordinates.
    bool CalcCutCurs(Curs& curs) override;
    bool IsClosedCut() const override { return true; }
    bool IsLinear() const override { return false; }

    CircTool* CircP() const;
};

class PointCutUtil : public CutUtil {
    KALDO_CELL_KEYS(PointCutUtil, CutUtil)
public:
    // "PointT" as it comes; then the panel (rooted at the utility and the options tree only).
    PointCutUtil();
    ~PointCutUtil() override;
    static Cell* Create() { return NewNoted<PointCutUtil>(); }

    void IniPanel() override;
    // A screen cross of 6 pixels, brush 1, at the point handle.
    void DrawToolHelpers(Viewport& v) override;
    // Never a curve: the point cut changes no mesh.
    bool CalcCutCurs(Curs&) override { return false; }
    bool IsClosedCut() const override { return false; }

    PointTool* PointP() const;
};

class KnifeUtil : public CutUtil {
    KALDO_CELL_KEYS(KnifeUtil, CutUtil)
public:
    // "VecT" in its centre mode (4); then the panel.
    KnifeUtil();
    ~KnifeUtil() override;
    static Cell* Create() { return NewNoted<KnifeUtil>(); }

    // The translated "Knife".
    const char* StartNote() const override;
    void DrawToolHelpers(Viewport& v) override;
    // With a pivot and a direction handle: the straight line from the pivot to the direction.
    bool CalcCutCurs(Curs& curs) override;
    bool IsClosedCut() const override { return false; }

    VectorTool* VecP() const;
};

class LineCutUtil : public CutUtil {
    KALDO_CELL_KEYS(LineCutUtil, CutUtil)
public:
    // The values of "LineMode".
    enum : int { kLine = 0, kCur = 1, kSpl = 2 };
    // The degree of the "Cur" and "Spl" curves.
    static constexpr int kDegree = 3;

    // "NetT" in net mode 0, the panel, then "Line" (1, 1), "Cur" (1, 2) and "Spl" (1, 3), choice
    // buttons of the tool on "LineMode".
    LineCutUtil();
    ~LineCutUtil() override;
    static Cell* Create() { return NewNoted<LineCutUtil>(); }

    // The translated "Line Cut".
    const char* StartNote() const override;
    // When dirty: a dirty "LineMode" refreshed and the net tool's value type set (weights with
    // adjust 1 for "Cur", cleared otherwise); then CutUtil::Refresh.
    void Refresh() override;
    void DrawToolHelpers(Viewport& v) override;
    // The chain (two points or more of a phased tool) as a polyline, a degree-3 NURBS curve on
    // its points and weights, or a degree-3 curve through its points, by "LineMode", in the
    // colour "SketchColor".
    bool CalcCutCurs(Curs& curs) override;
    // The tool's "Locked" is not 0.
    bool IsClosedCut() const override;
    // "LineMode" is "Line".
    bool IsLinear() const override;
    // The snapping option "Mode" is "Auto" or "Fix": the chain lies in the work plane.
    bool IsFlat() const override;

    NetTool* NetP() const;
    SSlave<UcsBut> m_lineBut;
    SSlave<UcsBut> m_curBut;
    SSlave<UcsBut> m_splBut;
};

class RectCutUtil : public CutUtil {
    KALDO_CELL_KEYS(RectCutUtil, CutUtil)
public:
    // "RectT" with its mode and size following the options "RectMode" (with its mode buttons) and
    // "RectSize", "Fix" following the option "Fix"; then the panel.
    RectCutUtil();
    ~RectCutUtil() override;
    static Cell* Create() { return NewNoted<RectCutUtil>(); }

    // The translated "Rect Cut".
    const char* StartNote() const override;
    int UtilMode() const override { return kModeMesh; }
    void DrawToolHelpers(Viewport& v) override;
    // The four corners of the tool's rectangle as one closed polyline.
    bool CalcCutCurs(Curs& curs) override;
    bool IsClosedCut() const override { return true; }

    RectTool* RectP() const;
};

// The hosts' panel descriptions of the cut utilities; null where no panel module describes them.
ObjPanel* ArcCutUtil_GetNumPanel();
ObjPanel* CircCutUtil_GetNumPanel();
ObjPanel* PointCutUtil_GetNumPanel();
ObjPanel* KnifeUtil_GetNumPanel();
ObjPanel* LineCutUtil_GetNumPanel();
ObjPanel* RectCutUtil_GetNumPanel();
