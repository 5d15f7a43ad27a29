// The arc, circle, point, knife, line and rectangle cuts: their tools, set-ups, curves, guides and hints.
#include "core/edit/CutShapes.h"

#include "core/cell/model/Tag.h"
#include "core/curves/Curs.h"
#include "core/edit/CircTool.h"
#include "core/edit/VectorTool.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/Viewport.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/SnapOpt.h"
#include "core/scene/ValType.h"
#include "core/tools/ArcTool.h"
#include "core/tools/ArcToolSize.h"
#include "core/tools/NetTool.h"
#include "core/tools/PointTool.h"
#include "core/tools/RectTool.h"
#include "core/tools/UtilPanelOps.h"

namespace {

// Curves of the cuts carry no colour; the line cut's take "SketchColor".
constexpr int kNoColour = -1;
// The snapping option "Mode": 1 "Auto" and 2 "Fix" keep the points in the work plane.
constexpr int kSnapAuto = 1;
constexpr int kSnapFix = 2;

// Gives null both when the options tree is absent and when TagValueAt finds nothing, so each
// caller tests the result and leaves its tool untied to that option, or falls back to a default.
Tag* OptTag(int position)
{
    const Opt* opt = g_opt.Obj();
    return opt ? opt->TagValueAt(position) : nullptr;
}

// Walks from the options tree to the snapping item to its "Mode" tag. A break at any step gives 0,
// which is neither kSnapAuto nor kSnapFix, so a missing option makes LineCutUtil::IsFlat answer
// false.
int SnapMode()
{
    const Opt* opt = g_opt.Obj();
    const SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    const Tag* t = s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
    return t ? t->Int() : 0;
}

}  // namespace

// ---- the arc cut ----

ArcCutUtil::ArcCutUtil() : CutUtil("ArcT", &ArcTool::Create)
{
    // The base constructor has already received the factory, so the tool is looked up here and not
    // made. "ArcMode" and "Fix" are tied separately: one missing option does not keep the other
    // from being set up.
    if (ArcTool* tool = ArcP()) {
        if (Tag* mode = CutOption(CutUtilOpt::kArcMode)) tool->IniMode(*mode, true);
        if (Tag* fix = OptTag(Opt::kFix)) tool->IniFix(*fix);
    }
    IniPanel();
}

ArcCutUtil::~ArcCutUtil() = default;

ArcTool* ArcCutUtil::ArcP() const { return dynamic_cast<ArcTool*>(ToolP()); }

const char* ArcCutUtil::StartNote() const { return LWMakeString("Arc Cut"); }

void ArcCutUtil::DrawToolHelpers(Viewport& v)
{
    if (ArcTool* tool = ArcP()) tool->DrawHelpers(v, true, false, false);
}

// The radius and angle describe an arc in the tool's own frame, so it is built there first and
// then carried to world coordinates, which CutObject expects.
bool ArcCutUtil::CalcCutCurs(Curs& curs)
{
    const ArcTool* tool = ArcP();
    CSys<double> cs;
    if (!tool || !tool->IsValidArc() || !tool->CalcToolCSys(cs)) return false;
    // A scratch set over the same elements as curs. The transform is applied to this set and not
    // to curs, so curves the caller already holds are not moved by it.
    Curs arc(curs.elements);
    // A negative result means that no arc was added. Returning here leaves the caller's set
    // without a new curve, and CutObject then stops before it cuts.
    if (arc.AddArc(tool->RadiusValue(), tool->AngleValue(), kNoColour, 1) < 0) return false;
    arc.TransfPointsCsToWorld(cs);
    curs.AddCurs(arc);
    return true;
}

// ---- the circle cut ----

CircCutUtil::CircCutUtil() : CutUtil("CircT", &CircTool::Create)
{
    // Same scheme as the arc: the mode and "Fix" are tied one by one, each when its option tag
    // exists.
    if (CircTool* tool = CircP()) {
        if (Tag* mode = CutOption(CutUtilOpt::kCircMode)) tool->IniMode(*mode, true);
        if (Tag* fix = OptTag(Opt::kFix)) tool->IniFix(*fix);
    }
    IniPanel();
}

CircCutUtil::~CircCutUtil() = default;

CircTool* CircCutUtil::CircP() const { return dynamic_cast<CircTool*>(ToolP()); }

const char* CircCutUtil::StartNote() const { return LWMakeString("Circle Cut"); }

void CircCutUtil::DrawToolHelpers(Viewport& v)
{
    if (CircTool* tool = CircP()) tool->DrawHelpers(v, true, false);
}

bool CircCutUtil::CalcCutCurs(Curs& curs)
{
    CircTool* tool = CircP();
    if (!tool) return false;
    // The refresh comes before the frame, the phase and the radii are read, so the curve follows
    // the handles' latest state. It is also why the tool is not const here, unlike in the arc cut.
    tool->Refresh();
    CSys<double> cs;
    if (!tool->CalcToolCSys(cs) || !tool->IsPhased()) return false;
    const double a = tool->RadiusAValue();
    Curs shape(curs.elements);
    // Radius B matters in the elliptic mode alone. With a = 2 and b = 0 an elliptic tool gives no
    // curve, while in another mode the same a gives a circle of radius 2.
    if (tool->ModeValue() == CircTool::kModeElliptic) {
        const double b = tool->RadiusBValue();
        // Written as a negated "above 0" test so that a radius that is not a number is refused
        // along with zero and negative ones.
        if (!(a > 0 && b > 0) || shape.AddEllipse(a, b, kNoColour, 1) < 0) return false;
    } else if (!(a > 0) || shape.AddCircle(a, kNoColour, 1) < 0) {
        return false;
    }
    shape.TransfPointsCsToWorld(cs);
    curs.AddCurs(shape);
    return true;
}

// ---- the point cut ----

PointCutUtil::PointCutUtil() : CutUtil("PointT", &PointTool::Create) { IniPanel(); }

PointCutUtil::~PointCutUtil() = default;

PointTool* PointCutUtil::PointP() const { return dynamic_cast<PointTool*>(BToolP()); }

// The constructor calls this, and during construction the call reaches this class's version, not
// an override in a class derived from it. The count passed with the roots must match the array's
// length.
void PointCutUtil::IniPanel()
{
    const s_UtilPanelRoot roots[] = {{this, true}, {g_opt.Obj(), false}};
    IniUtilPanel(PanCell(), ShortKey(), roots, 2);
}

void PointCutUtil::DrawToolHelpers(Viewport& v)
{
    const PointTool* tool = PointP();
    // The tool and its point handle may each be missing; nothing is drawn then.
    if (const Hnd* h = tool ? tool->m_pointHnd.Obj() : nullptr) v.DRAW_CROSS_SCR(h->m_pos, 6, BRUSH_GREEN);
}

// ---- the knife ----

KnifeUtil::KnifeUtil() : CutUtil("VecT", &VectorTool::Create)
{
    // The mode is written into the tool's own tag and not tied to an option, since the knife has
    // no mode option as the arc, circle and rectangle cuts do.
    if (VectorTool* tool = VecP()) SetIntDirt(tool->TagValueAt(VectorTool::kMode), VectorTool::kModeCentre);
    IniPanel();
}

KnifeUtil::~KnifeUtil() = default;

VectorTool* KnifeUtil::VecP() const { return dynamic_cast<VectorTool*>(ToolP()); }

const char* KnifeUtil::StartNote() const { return LWMakeString("Knife"); }

void KnifeUtil::DrawToolHelpers(Viewport& v)
{
    if (VectorTool* tool = VecP()) tool->DrawHelpers(v, false);
}

// The two handle positions are passed on without a transform, so they stand directly as the world
// coordinates CutObject expects. The line is open, so CutObject turns "Sub" or "Int" back to Slice
// for it.
bool KnifeUtil::CalcCutCurs(Curs& curs)
{
    const VectorTool* tool = VecP();
    const Hnd* dir = tool ? tool->m_dirHnd.Obj() : nullptr;
    const Hnd* pivot = tool ? tool->PivotHnd() : nullptr;
    if (!dir || !pivot) return false;
    return curs.AddLine(pivot->m_pos, dir->m_pos, kNoColour, 1) >= 0;
}

// ---- the line cut ----

LineCutUtil::LineCutUtil() : CutUtil("NetT", &NetTool::Create)
{
    NetTool* tool = NetP();
    if (tool) tool->IniMode(0);
    IniPanel();
    Tag* mode = CutOption(CutUtilOpt::kLineMode);
    // Only the buttons depend on the "LineMode" tag. Without it the tool still has its net mode
    // and the panel is still set up.
    if (!tool || !mode) return;
    struct {
        const char* label;
        int value;
        SSlave<UcsBut>* handle;
    } const buttons[] = {{"Line", kLine, &m_lineBut}, {"Cur", kCur, &m_curBut}, {"Spl", kSpl, &m_splBut}};
    // The button's place comes from its value: "Spl" has value 2 and lands at (1, 3). A new curve
    // kind needs a value of its own, or its button would share a place with another.
    for (const auto& b : buttons)
        *b.handle =
            tool->AddBToolButton(1, b.value + 1, BUTSIZE_25, BUTTYPE_CHOICE, b.value, LWMakeStringOld(b.label), *mode);
}

LineCutUtil::~LineCutUtil() = default;

NetTool* LineCutUtil::NetP() const { return dynamic_cast<NetTool*>(ToolP()); }

const char* LineCutUtil::StartNote() const { return LWMakeString("Line Cut"); }

void LineCutUtil::Refresh()
{
    if (!IsDirty()) return;
    Tag* mode = CutOption(CutUtilOpt::kLineMode);
    // The value type is touched only when "LineMode" itself changed; other changes that make the
    // utility dirty go straight to the base.
    if (mode && mode->IsDirty()) {
        mode->Refresh();
        NetTool* tool = NetP();
        const Tag* t = tool ? tool->TagValueAt(NetTool::kToolValType) : nullptr;
        if (ValType* vt = t ? dynamic_cast<ValType*>(t->Value()) : nullptr) {
            // Weights are switched on for "Cur" alone because it is the one kind whose curve in
            // CalcCutCurs uses them; "Line" and "Spl" are built from the points.
            if (mode->Int() == kCur) vt->SetWeightDirt(ec_ValAdjust(1));
            else vt->ResetDirt();
        }
    }
    // The base begins with the same dirty test, so nothing above may clear the utility's own dirty
    // state, or the button rules would be skipped.
    CutUtil::Refresh();
}

void LineCutUtil::DrawToolHelpers(Viewport& v)
{
    if (NetTool* tool = NetP()) tool->DrawHelpers(v, false, false, false, false, false, true);
}

bool LineCutUtil::IsClosedCut() const
{
    const NetTool* tool = NetP();
    // Without a tool or its "Locked" tag the chain counts as open, which rules out "Sub" and
    // "Int".
    const Tag* t = tool ? tool->TagValueAt(NetTool::kLocked) : nullptr;
    return t && t->Int() != 0;
}

bool LineCutUtil::IsLinear() const { return CutOptionInt(CutUtilOpt::kLineMode) == kLine; }

// In any other snapping mode the points may leave the work plane. CutUtil::Refresh then disables
// "Sub", "Int", "2D" and "3D" and turns a "SlcType" of 3D back to 2D.
bool LineCutUtil::IsFlat() const
{
    const int mode = SnapMode();
    return mode == kSnapAuto || mode == kSnapFix;
}

bool LineCutUtil::CalcCutCurs(Curs& curs)
{
    const bool closed = IsClosedCut();
    const NetTool* tool = NetP();
    VectorArray<Vec3<double>, double> points;
    DynamicArray<double> weights;
    // The weights are exported for every curve kind, though only "Cur" passes them on. A chain
    // that can't be exported gives no curve, and so no cut.
    if (!tool || !tool->ExportChain(points, &weights, nullptr, nullptr)) return false;
    const Tag* colourTag = OptTag(Opt::kSketchColor);
    const int colour = colourTag ? colourTag->Int() : kNoColour;
    // A missing option reads as 0, which equals kLine, so it ends in the default branch with any
    // unknown value and gives a polyline.
    switch (CutOptionInt(CutUtilOpt::kLineMode)) {
        case kCur:
            return curs.AddNCur2(points, &weights, kDegree, closed, colour, 1) >= 0;
        case kSpl:
            return curs.AddGICur2(points, kDegree, closed, colour, 1) >= 0;
        default:
            return curs.AddPolyLine(points, closed, colour, 1) >= 0;
    }
}

// ---- the rectangle cut ----

RectCutUtil::RectCutUtil() : CutUtil("RectT", &RectTool::Create)
{
    if (RectTool* tool = RectP()) {
        Tag* mode = CutOption(CutUtilOpt::kRectMode);
        Tag* size = OptTag(Opt::kRectSize);
        // Mode and size are handed over in one call by reference, so both tags must exist; with
        // one missing, neither is tied. "Fix" does not depend on them.
        if (mode && size) tool->IniModeSize(*mode, true, *size);
        if (Tag* fix = OptTag(Opt::kFix)) tool->IniFix(*fix);
    }
    IniPanel();
}

RectCutUtil::~RectCutUtil() = default;

RectTool* RectCutUtil::RectP() const { return dynamic_cast<RectTool*>(ToolP()); }

const char* RectCutUtil::StartNote() const { return LWMakeString("Rect Cut"); }

void RectCutUtil::DrawToolHelpers(Viewport& v)
{
    if (RectTool* tool = RectP()) tool->DrawHelpers(v, true, false);
}

bool RectCutUtil::CalcCutCurs(Curs& curs)
{
    RectTool* tool = RectP();
    VectorArray<Vec3<double>, double> corners;
    if (!tool || !tool->CalcRectangle(corners)) return false;
    // The closing flag joins the last corner to the first, so the first corner need not be
    // repeated in the list.
    return curs.AddPolyLine(corners, true, kNoColour, 1) >= 0;
}

// The panels are looked up by the class's short key, so no utility has to exist when a host asks
// for one.
ObjPanel* ArcCutUtil_GetNumPanel() { return Choice::GetNumPanel(ArcCutUtil::kShortKey); }
ObjPanel* CircCutUtil_GetNumPanel() { return Choice::GetNumPanel(CircCutUtil::kShortKey); }
ObjPanel* PointCutUtil_GetNumPanel() { return Choice::GetNumPanel(PointCutUtil::kShortKey); }
ObjPanel* KnifeUtil_GetNumPanel() { return Choice::GetNumPanel(KnifeUtil::kShortKey); }
ObjPanel* LineCutUtil_GetNumPanel() { return Choice::GetNumPanel(LineCutUtil::kShortKey); }
ObjPanel* RectCutUtil_GetNumPanel() { return Choice::GetNumPanel(RectCutUtil::kShortKey); }
