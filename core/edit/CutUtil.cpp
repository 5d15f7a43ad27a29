// CutUtil: the cut utilities' buttons, mode rules, highlight and the cut of one wrap.
#include "core/edit/CutUtil.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Curs.h"
#include "core/edit/PrimObj.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/CVolumes.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/EditMesh.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Ucs.h"

#include <cmath>
#include <new>

namespace {

// Modify runs once for each wrap, so a selection with several unsuitable objects could ask for the
// same message repeatedly; the latched call is used for that reason. Without a system object
// nothing is reported.
void ReportCutError()
{
    if (SysIO* io = sys.ObjDefer())
        io->MessageErrorLatched(LWMakeString("Mesh is not editable!"),
                                LWMakeString("Cut tools works only with Editable Mesh or KALDO Objects!"));
}

// The fallback also covers a tag whose value is not a DblCell, not just a missing one.
double OptDouble(int position, double fallback)
{
    const Opt* opt = g_opt.Obj();
    const Tag* t = opt ? opt->TagValueAt(position) : nullptr;
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : fallback;
}

}  // namespace

CutUtil::CutUtil(const char* toolTag, Cell* (*makeTool)()) : ToolUtil(toolTag, makeTool) {}

CutUtil::~CutUtil() = default;

Tag* CutUtil::CutOption(int position)
{
    const Opt* opt = g_opt.Obj();
    HCell* cut = opt ? dynamic_cast<CutUtilOpt*>(opt->Item(Opt::kCut)) : nullptr;
    return cut ? cut->TagValueAt(position) : nullptr;
}

// A missing option reads as 0, which is Slice for "CutMode" and 2D for "SlcType", so without the
// options tree the cut is a plain 2D slice.
int CutUtil::CutOptionInt(int position)
{
    const Tag* t = CutOption(position);
    return t ? t->Int() : 0;
}

// Slice and any unknown value share the default, so a swept slice runs as RTBOOL_ADD.
int CutUtil::BoolKindOf(int cutMode)
{
    switch (cutMode) {
        case kCutSub:
            return RTBOOL_SUB;
        case kCutInt:
            return RTBOOL_INT;
        default:
            return RTBOOL_ADD;
    }
}

// Scales with the object: a box of 3 by 4 by 12 has a diagonal of 13 and gives 0.0013. A box
// shrunk to a point has diagonal 0 and gets kMinTol, so the result stays above zero.
double CutUtil::CutTolerance(const BBox<double, false>& box)
{
    if (!box.IsValid()) return kMinTol;
    const Vec3<double> d = box.max - box.min;
    const double tol = std::sqrt(d.Dot(d)) / kTolDivisor;
    return tol > kMinTol ? tol : kMinTol;
}

const Ucs* CutUtil::WorkUcsP() const
{
    const SceneTool* tool = Tool();
    return tool ? tool->WorkUcsC() : nullptr;
}

bool CutUtil::IsWorkUcsOnPol() const
{
    const Ucs* ucs = WorkUcsP();
    return ucs && ucs->IsPickPol();
}

void CutUtil::Enable(const SSlave<But>& a, const SSlave<But>& b, bool enabled)
{
    ShowBut(a, enabled);
    ShowBut(b, enabled);
}

// Brings buttons and options in line with what the shape answers now. IsFlat is asked once, so
// both button pairs are judged by the same answer.
void CutUtil::Refresh()
{
    if (!IsDirty()) return;
    const bool flat = IsFlat();
    if (IsClosedCut() && flat) {
        Enable(m_subBut, m_intBut, true);
    } else {
        // The value stays: Modify turns only an open cut back to Slice.
        Tag* mode = CutOption(CutUtilOpt::kCutMode);
        if (mode && mode->Int() != kCutSlice) mode->Dirty();
        Enable(m_subBut, m_intBut, false);
    }
    if (IsWorkUcsOnPol() && flat) {
        Enable(m_2dBut, m_3dBut, CutOptionInt(CutUtilOpt::kCutMode) == kCutSlice);
    } else {
        Enable(m_2dBut, m_3dBut, false);
        Tag* type = CutOption(CutUtilOpt::kSlcType);
        const int t = type ? type->Int() : kSlice2D;
        // The tag is written only when its value has to change, so a refresh does not dirty it
        // anew each time. A flat cut without a picked polygon goes from 2D to 3D, as there is no
        // polygon to slice.
        if (flat && t == kSlice2D) SetIntDirt(type, kSlice3D);
        if (!flat && t == kSlice3D) SetIntDirt(type, kSlice2D);
    }
    Util::Refresh();
}

void CutUtil::Draw(Viewport& v, Scene& scene)
{
    Util::Draw(v, scene);
    const Ucs* ucs = WorkUcsP();
    if (ucs && ucs->IsPickPol() && IsFlat() && CutOptionInt(CutUtilOpt::kCutMode) == kCutSlice &&
        CutOptionInt(CutUtilOpt::kSlcType) == kSlice2D) {
        // A pick with its own coordinate system has its polygon drawn through that system;
        // otherwise the points are drawn as they are.
        if (const CSys<double>* cs = ucs->m_pick->m_cs.Obj()) v.DRAW_POLYGON(ucs->PickPolC(), *cs, BRUSH_WHITE);
        else v.DRAW_POLYGON(ucs->PickPolC(), BRUSH_WHITE);
    }
    DrawToolHelpers(v);
}

void CutUtil::IniUtil()
{
    if (m_slcBut.Obj() || m_2dBut.Obj()) return;
    Tag* mode = CutOption(CutUtilOpt::kCutMode);
    Tag* type = CutOption(CutUtilOpt::kSlcType);
    // Both tags are needed before any button is made. Returning with the handles still empty lets
    // a later call try again.
    if (!mode || !type) return;
    struct {
        const char* label;
        Tag* tag;
        int value;
        Vec2<int> cell;
        SSlave<But>* handle;
    } const buttons[] = {
        {"2D", type, kSlice2D, Vec2<int>(2, 0), &m_2dBut},    {"3D", type, kSlice3D, Vec2<int>(3, 0), &m_3dBut},
        {"Slc", mode, kCutSlice, Vec2<int>(1, 2), &m_slcBut}, {"Sub", mode, kCutSub, Vec2<int>(2, 2), &m_subBut},
        {"Int", mode, kCutInt, Vec2<int>(3, 2), &m_intBut},
    };
    for (const auto& b : buttons)
        *b.handle = AddToolBut(new (std::nothrow) ChoiceBut(LWMakeString(b.label), *b.tag, b.value, b.cell));
}

void CutUtil::Modify(Wrap& wrap, int, Scene&)
{
    if (!HasEditableMesh(wrap)) {
        if (UtilMode() == kModeMesh) ReportCutError();
        return;
    }
    // End is called even when Begin gives no object, so the edit is closed on both paths.
    EditMesh& edit = wrap.EditMeshM();
    if (GObj* obj = edit.Begin(ObjAllocFlag(kCutEditFlags)).Obj()) CutObject(*obj, wrap.NodeCSys());
    edit.End();
}

void CutUtil::CutObject(GObj& obj, const CSys<double>& node)
{
    // The box is measured before the cut changes the object. Without volumes it stays unset, and
    // CutTolerance answers kMinTol.
    BBox<double, false> box;
    if (obj.m_volumes) obj.m_volumes->CalcBox(box);
    Curs curs(&obj.m_elem);
    if (!CalcCutCurs(curs)) return;
    curs.FreezeCurs(CutOptionInt(CutUtilOpt::kCurDiv));
    // The mesh lies in the node's coordinates while the curves and the work plane come in world
    // coordinates. Both are converted, here and below, so that they meet the mesh in one system.
    curs.TransfPointsWorldToCs(node);
    const double tol = CutTolerance(box);
    const Ucs* ucs = WorkUcsP();
    // A tool without a work UCS falls back to the ground plane. The conversion then reads and
    // writes the same variable, so from there on the plane is in node coordinates.
    CSys<double> plane = ucs ? ucs->CSysC() : Ucs::GroundCSys();
    node.CalcCSysWorldToCs(plane, plane);

    int mode = CutOptionInt(CutUtilOpt::kCutMode);
    // A 2D slice works from the polyline alone and returns before the sweep; the plane is used
    // only by the builder below.
    if (mode == kCutSlice && CutOptionInt(CutUtilOpt::kSlcType) == kSlice2D) {
        obj.SlicePolyLine(curs, 1, 1.0, tol);
        return;
    }
    // An open curve encloses nothing to subtract or intersect. The option is changed along with
    // the local value, so a knife used with "Sub" runs as Slice and the "CutMode" buttons show it
    // afterwards.
    if (!IsClosedCut() && mode != kCutSlice) {
        SetIntDirt(CutOption(CutUtilOpt::kCutMode), kCutSlice);
        mode = kCutSlice;
    }
    Cur* first = curs.curs.Count() > 0 ? curs.curs[0] : nullptr;
    if (!first) return;
    // Only the first curve is swept; the builder writes into the object's output.
    _PrimObj builder(obj.m_elem);
    builder.m_flat = true;
    curs.pnts.IniRemap();
    builder.m_curs.AddCurEx(*first, true, 1);
    builder.Draw(true, e_RTBOOL(BoolKindOf(mode)), OptDouble(Opt::kFreezeErr, 0.05), 0, &obj, plane, false, tol,
                 nullptr);
}
