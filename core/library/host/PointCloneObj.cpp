// PointCloneObj: the copy at the vector tool's frame, its random turn and scale, the handles.
#include "core/library/host/PointCloneObj.h"

#include <new>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/ToolTags.h"
#include "core/edit/VectorTool.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/viewport/Viewport.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Constr.h"

namespace {

// Places a single copy of the source at the vector tool's frame, with an optional random turn and
// scale. IniObj links the settings and sets the tool's starting mode from "RotHnd"; Refresh keeps
// mode, random ranges and handles in step with later edits, then runs the base refresh. AllocClone
// draws the random values and adds the copy, while RefreshHnds ties the handles to a scene source.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

Tag* ItemOf(const HCell* h, int position) { return h ? h->TagValueAt(position) : nullptr; }

// Handles both enum and integer cells; whatever is missing or of another type reads as 0, so an
// absent "RotHnd" counts as off.
int IntOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const Cell* c = t ? t->Value() : nullptr;
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    return 0;
}

// A null cell gives 0.0, which AllocClone takes as no random turn or no random scale.
double DblOf(const HCell* h, int position) { return h ? TagDblAt(*h, position) : 0.0; }

}  // namespace

// Keep this in the order of the header's enum: StatTagFind turns an index here into a position by
// adding kBaseTags.
const s_TagDecl PointCloneObj::kTags[] = {
    ValueTag<VectorTool>("VecT"),
    ValueTag<PointCloneOpt>("Data"),
    ValueTag<PanCell>("Pan"),
};

PointCloneObj::PointCloneObj(Elements& elem, BShapeLibrary* lib) : DeclaredHCell(elem) { SetLibrary(lib); }

// Own names are searched first, so they win over a base tag of the same name.
int PointCloneObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    if (i >= 0) return kBaseTags + i;
    return CloneObj::StatTagFind(name);
}

VectorTool* PointCloneObj::ToolP() const
{
    const Tag* t = TagValueAt(kVecT);
    return t ? dynamic_cast<VectorTool*>(t->Value()) : nullptr;
}

HCell* PointCloneObj::DataP() const { return CellAt(kData); }

const SceneTool* PointCloneObj::Tool() const { return ToolP(); }
SceneTool* PointCloneObj::ToolM() { return ToolP(); }

ObjPanel* PointCloneObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

bool PointCloneObj::CalcObjCSys(CSys<double>& cs)
{
    const VectorTool* tool = ToolP();
    return tool && tool->CalcToolCSys(cs);
}

void PointCloneObj::IniObj()
{
    CloneObj::IniObj();
    if (Opt* opt = g_opt.Obj())
        if (Tag* data = TagValueAt(kData), *option = opt->TagValueAt(Opt::kPointClone); data && option)
            data->ConnectOptRecur(*option);
    // Runs after the link to the options, so the mode follows the value "RotHnd" has once linked.
    // Any non-zero value gives mode 1.
    if (VectorTool* tool = ToolP())
        if (Tag* mode = tool->TagValueAt(VectorTool::kMode))
            if (int* v = mode->IntM()) *v = IntOf(DataP(), PointCloneOpt::kRotHnd) != 0 ? 1 : 0;
}

void PointCloneObj::RefreshHnds()
{
    VectorTool* tool = ToolP();
    if (!tool) return;
    // The handle list may be empty or hold an empty entry, so both are tested before the handle is
    // taken.
    Hnd* first = tool->m_hnds.Count() > 0 && tool->m_hnds[0] ? tool->m_hnds[0]->Obj() : nullptr;
    Hnd* pivot = tool->PivotHnd();
    if (first && IntOf(SrcP(), CloneSrcOpt::kType) == 0) {
        // A handle must not be constrained to a ray from itself, hence the comparison with the
        // first one.
        if (pivot && pivot != first) {
            SSlave<Hnd> anchor;
            anchor = static_cast<const Hnd*>(first);
            pivot->m_constr.SetObj(new (std::nothrow) RayUcsConstr(anchor));
        }
        Vec3<double> p;
        // The handle moves only when a pivot could be worked out; otherwise it keeps its place.
        if (CalcSrcPivot(p)) first->m_pos = p;
    } else if (pivot) {
        pivot->m_constr.ResetObj();
    }
}

void PointCloneObj::Refresh()
{
    if (IsDirty()) {
        HCell* data = DataP();
        // The mode changes only when "RotHnd" itself was edited, so other edits leave the tool's
        // mode alone.
        if (Tag* rotHnd = ItemOf(data, PointCloneOpt::kRotHnd); rotHnd && rotHnd->IsDirty()) {
            rotHnd->Refresh();
            VectorTool* tool = ToolP();
            if (IntOf(data, PointCloneOpt::kRotHnd) != 0) {
                if (tool) tool->ChangeMode(VectorTool::kModeVector);
                // The rotation handle and the random turn exclude each other: switching the handle
                // on clears "RandRot".
                SetTagDblAt(*data, PointCloneOpt::kRandRot, 0.0, false);
            } else if (tool) {
                tool->ChangeMode(VectorTool::kModePoint);
            }
        }
        // Negative ranges are raised to 0, so -15 in "RandRot" ends as 0 and AllocClone skips the
        // turn.
        for (const int position : {PointCloneOpt::kRandRot, PointCloneOpt::kRandScale})
            if (Tag* t = ItemOf(data, position); t && t->IsDirty()) {
                t->Refresh();
                if (DblOf(data, position) < 0) SetTagDblAt(*data, position, 0.0, false);
            }
        RefreshHnds();
    }
    CloneObj::Refresh();
}

void PointCloneObj::AllocClone(const GObj* scene, double tol)
{
    CloneObj::AllocClone(scene, tol);
    SrcCloneDat dat;
    // No source data means no copy.
    if (!CalcSrcCloneDat(dat)) return;
    const HCell* data = DataP();
    const double rot = DblOf(data, PointCloneOpt::kRandRot);
    const double spread = DblOf(data, PointCloneOpt::kRandScale);
    CSys<double> c = CSys<double>::World();
    Vec3<double> scale(1, 1, 1);
    // The draws are bracketed and their order matters: the turn comes first, then the scale. A
    // range of 0 takes no draw, so with "RandRot" at 0 the scale uses the first one.
    BeginDraws();
    if (rot != 0) c._RotateCSys(RandValue(rot));
    if (spread != 0) scale = scale * RandFactor(spread);
    EndDraws();
    // The frame holds only the random turn about the world axes.
    AddClone(&c, &scale, dat, nullptr, tol, 1);
}

void PointCloneObj::Draw(Viewport& v, Scene& scene)
{
    CloneObj::Draw(v, scene);
    VectorTool* tool = ToolP();
    if (!tool) return;
    tool->DrawHelpers(v, false);
    CSys<double> cs;
    // The axes are drawn only when the tool can give a frame.
    if (tool->CalcToolCSys(cs)) v.DRAW_CSYS(cs, e_Brush(0), 100);
}
