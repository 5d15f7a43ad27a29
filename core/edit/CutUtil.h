// The base of the cut utilities: the user draws one cut shape with the utility's construction tool
// and the selected meshes are cut with it. The base owns what does not depend on the shape: the cut
// options of the options tree ("Cut": "CutMode" Slice, Sub or Int; "SlcType" 2D or 3D; "CurDiv"),
// their viewport buttons and panel rows, the rules that switch modes on and off (Refresh) and the
// cut itself (Modify). A shape supplies its curves in world coordinates (CalcCutCurs) and three
// answers about them (IsClosedCut, IsLinear, IsFlat).
//
// Abstract: registered with a factory that makes nothing; its registered base is Util.
#pragma once

#include "core/edit/ToolUtil.h"
#include "core/foundation/Bbox.h"

class Curs;
class Tag;
class Ucs;

class CutUtil : public ToolUtil {
    KALDO_CELL_KEYS(CutUtil, Util)
public:
    // "CutMode" values.
    enum : int { kCutSlice = 0, kCutSub = 1, kCutInt = 2 };
    // "SlcType" values.
    enum : int { kSlice2D = 0, kSlice3D = 1 };
    // The mesh edit's allocation: the volumes with their UV maps.
    static constexpr int kCutEditFlags = 24;
    // The cut tolerance is the volumes' box diagonal divided by this, at least kMinTol.
    static constexpr double kTolDivisor = 10000.0;
    static constexpr double kMinTol = 1e-10;

    // The tool's tag and factory, as ToolUtil takes them; no buttons until IniUtil.
    CutUtil(const char* toolTag, Cell* (*makeTool)());
    ~CutUtil() override;

    // ---- the shape's answers, in slot order ----
    // Appends the cut curves, in world coordinates, to curs; true when it appended one.
    virtual bool CalcCutCurs(Curs& curs) = 0;
    // The cut is a closed outline.
    virtual bool IsClosedCut() const = 0;
    // The cut has straight segments only.
    virtual bool IsLinear() const { return true; }
    // The cut lies in the work plane.
    virtual bool IsFlat() const { return true; }

    // ---- Util ----
    // When dirty: "Sub"/"Int" enabled for a closed flat cut (otherwise disabled and a "CutMode"
    // other than Slice marked dirty, its value kept); "2D"/"3D" enabled only on a picked polygon
    // with a flat cut and "CutMode" Slice, else disabled with "SlcType" forced to 3D for a flat cut
    // and to 2D for one that is not flat; then Util::Refresh.
    void Refresh() override;
    // Util::Draw; for a flat 2D slice the polygon the work UCS was picked on, brush 2; then the
    // tool's guides.
    void Draw(Viewport& v, Scene& scene) override;
    // The buttons "2D" (2, 0), "3D" (3, 0) on "SlcType" and "Slc" (1, 2), "Sub" (2, 2), "Int" (3, 2)
    // on "CutMode", in that order, into the tool's strip; once.
    void IniUtil() override;
    using Util::Modify;
    // Cuts one wrap (the steps are in the source); kinds other than 2 and 4 get the mesh error
    // once per use.
    void Modify(Wrap& wrap, int index, Scene& scene) override;
    // Always Mesh: a cut edits the mesh, never the node.
    int UtilMode() const override { return kModeMesh; }

    // The cut rows of a panel: group "Cutting", "Cut Mode", "Slice Mode" (enabled with "CutMode"
    // Slice on a picked polygon) and "Curve Division" (enabled for a cut that is not linear).
    // Defined with the panels (core/edit/panel), which are built per variant.
    static void AddCutPanel(ObjPanel& panel);

    // ---- parts ----
    // The options' "Cut" item at position (a CutUtilOpt::k... tag); null without it.
    static Tag* CutOption(int position);
    static int CutOptionInt(int position);
    // The boolean kind the cut runs for a "CutMode": Slice 1, Sub 2, Int 3 (e_RTBOOL).
    static int BoolKindOf(int cutMode);
    // The volumes' box diagonal / kTolDivisor, at least kMinTol; kMinTol for an unset box.
    static double CutTolerance(const BBox<double, false>& box);
    // The tool's work UCS; null for a tool without one (the point tool).
    const Ucs* WorkUcsP() const;
    // The work UCS lies on a picked polygon (the UCS's pick alone decides).
    bool IsWorkUcsOnPol() const;
    // The cut of an object opened for editing, with the node system of its wrap.
    void CutObject(GObj& obj, const CSys<double>& node);

    // In member order: "Slc", "Sub", "Int", "2D", "3D".
    SSlave<But> m_slcBut;
    SSlave<But> m_subBut;
    SSlave<But> m_intBut;
    SSlave<But> m_2dBut;
    SSlave<But> m_3dBut;

private:
    // "Sub"/"Int" and "2D"/"3D" enabled or not.
    static void Enable(const SSlave<But>& a, const SSlave<But>& b, bool enabled);
};
