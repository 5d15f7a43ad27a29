// LineCloneObj: the rail from the net tool's chain, the tool's links and buttons, the refresh.
#include "core/library/host/LineCloneObj.h"

#include <new>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/viewport/Viewport.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/ValType.h"
#include "core/tools/NetTool.h"

namespace {

// Turns the chain drawn with the net tool into a rail and lays copies of the source along it. The
// constructor ties the settings to the options tree and gives the tool its mode buttons; Refresh
// then corrects the settings before the base refresh. AllocClone builds the rail through
// AllocLineCurs and hands the curve and its flat copy to the rail placement. The rail member is
// shared state: Draw shows the curve that the last build left in it.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

Tag* ItemOf(const HCell* h, int position) { return h ? h->TagValueAt(position) : nullptr; }

// Reads an enum or plain integer setting. A missing cell, tag or value gives 0, which is also a
// valid setting: an absent "Mode" reads as the polyline mode.
int IntOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const Cell* c = t ? t->Value() : nullptr;
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    return 0;
}

}  // namespace

// The order must match the enum in the header, since a tag's position is kBaseTags plus its index
// here.
const s_TagDecl LineCloneObj::kTags[] = {
    ValueTag<NetTool>("NetT"),
    ValueTag<LineCloneOpt>("Data"),
    ValueTag<PanCell>("Pan"),
};

LineCloneObj::LineCloneObj(Elements& elem, BShapeLibrary* lib) : DeclaredHCell(elem)
{
    SetLibrary(lib);
    if (Opt* opt = g_opt.Obj()) {
        if (Tag* data = TagValueAt(kData), *option = opt->TagValueAt(Opt::kLineClone); data && option)
            data->ConnectOptRecur(*option);
        if (Tag* rail = TagValueAt(kRail), *option = opt->TagValueAt(Opt::kCloneRail); rail && option)
            rail->ConnectOptRecur(*option);
    }
    NetTool* tool = ToolP();
    Tag* mode = ItemOf(DataP(), LineCloneOpt::kMode);
    // Without a tool or a "Mode" tag there is nothing to link or to put buttons on, so the object
    // stays as built so far.
    if (!tool || !mode) return;
    if (Tag* points = tool->TagValueAt(NetTool::kPoints)) {
        // Empty links are dropped before the new one is added, so the list does not keep dead
        // entries.
        Synapser& links = points->LinksM();
        links.ShrinkEmpty();
        links.Add(*mode);
    }
    tool->IniMode(0);
    const char* labels[3] = {"Line", "Cur", "Spl"};
    // The loop index is the value each button stands for, so the label order must follow the mode
    // numbers tested in AllocLineCurs: 0 polyline, 1 NURBS, 2 interpolating spline.
    for (int i = 0; i < 3; ++i)
        tool->AddBToolButton(2, i + 1, e_ButSize(0), e_ButType(3), i, LWMakeString(labels[i]), *mode);
}

int LineCloneObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    if (i >= 0) return kBaseTags + i;
    return CloneObj::StatTagFind(name);
}

// Null when the tag is absent or holds another type; callers test the result before use.
NetTool* LineCloneObj::ToolP() const
{
    const Tag* t = TagValueAt(kNetT);
    return t ? dynamic_cast<NetTool*>(t->Value()) : nullptr;
}

HCell* LineCloneObj::DataP() const { return CellAt(kData); }

const SceneTool* LineCloneObj::Tool() const { return ToolP(); }
SceneTool* LineCloneObj::ToolM() { return ToolP(); }

ObjPanel* LineCloneObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

bool LineCloneObj::CalcObjCSys(CSys<double>& cs)
{
    const NetTool* tool = ToolP();
    return tool && tool->CalcToolCSys(cs);
}

// Spacing value 1 is the bound one; a missing rail cell reads as 0 and so counts as not bound.
bool LineCloneObj::IsBoundX() const { return IntOf(RailP(), CloneRailOpt::kSpacing) == 1; }

void LineCloneObj::Refresh()
{
    if (IsDirty()) {
        // A count of 0 or -3 becomes 1 here, ahead of the base refresh at the end.
        if (Tag* count = ItemOf(RailP(), CloneRailOpt::kCount))
            if (int* v = count->IntM(); v && *v < 1) *v = 1;
        const int mode = IntOf(DataP(), LineCloneOpt::kMode);
        // m_lastMode starts at -1, which no button sets, so the first dirty refresh applies the
        // value type even for mode 0.
        if (mode != m_lastMode) {
            if (NetTool* tool = ToolP())
                if (ValType* type = tool->ValTypeP()) {
                    if (mode == 1) {
                        ec_ValAdjust adjust;
                        adjust.IntM() = 1;
                        type->SetWeightDirt(adjust);
                    } else {
                        type->ResetDirt();
                    }
                }
            m_lastMode = mode;
        }
    }
    CloneObj::Refresh();
}

int LineCloneObj::Mouse(Scene& scene)
{
    NetTool* tool = ToolP();
    Tag* mode = ItemOf(DataP(), LineCloneOpt::kMode);
    if (tool && mode && tool->FirstMousePick(scene, *mode)) return 7;
    return CloneObj::Mouse(scene);
}

void LineCloneObj::AllocLineCurs()
{
    EmptyRail();
    NetTool* tool = ToolP();
    if (!tool) return;
    VectorArray<Vec3<double>, double> pts;
    DynamicArray<double> weights;
    tool->ExportChainCS(pts, &weights, nullptr, nullptr);
    const int mode = IntOf(DataP(), LineCloneOpt::kMode);
    // With fewer than two points no curve is added to the rail emptied above.
    if (pts.m_count >= 2) {
        const bool closed = tool->LockedValue() != 0;
        if (mode == 0) m_rail.AddPolyLine(pts, closed, -1, 1);
        else if (mode == 1) m_rail.AddNCur2(pts, weights.m_count == pts.m_count ? &weights : nullptr, 3, closed, -1, 1);
        else if (mode == 2) m_rail.AddGICur2(pts, 3, closed, -1, 1);
    }
    // A stored knot is kept only if the rail is exactly one curve of one segment that accepts it.
    // Otherwise it is dropped, for instance after points were added and the curve has two
    // segments.
    if (mode == 1 && tool->m_knot.Obj()) {
        const bool one = m_rail.curs.Count() == 1 && m_rail.curs[0]->segs.Count() == 1;
        if (!one || !m_rail.curs[0]->segs[0]->SetKnot(*tool->m_knot.Obj())) tool->m_knot.ResetObj();
    }
    AddFlatRailCopy();
}

void LineCloneObj::AllocClone(const GObj* scene, double tol)
{
    CloneObj::AllocClone(scene, tol);
    AllocLineCurs();
    CSys<double> cs;
    const NetTool* tool = ToolP();
    const CloneRailOpt* rail = dynamic_cast<const CloneRailOpt*>(RailP());
    // The placement needs the pair of curves, the drawn one at 0 and its flat copy at 1; any other
    // count means there is no usable rail.
    if (m_rail.curs.Count() != 2 || !tool || !rail || !tool->CalcToolCSys(cs)) return;
    const Tag* end = ItemOf(DataP(), LineCloneOpt::kScaleEnd);
    const DblCell* scaleEnd = end ? dynamic_cast<const DblCell*>(end->Value()) : nullptr;
    // A missing "ScaleEnd" falls back to 1.0.
    AllocRailClone(*m_rail.curs[0], *m_rail.curs[1], cs, *rail, scaleEnd ? scaleEnd->Value() : 1.0, tol);
}

void LineCloneObj::Draw(Viewport& v, Scene& scene)
{
    CloneObj::Draw(v, scene);
    NetTool* tool = ToolP();
    if (!tool) return;
    tool->Draw(v);
    tool->DrawHelpers(v, true, false, false, false, false, false);
    CSys<double> cs;
    // The rail is drawn in the tool's frame, the same frame AllocClone passes to the placement.
    if (tool->IsPhased() && tool->CalcToolCSys(cs) && m_rail.curs.Count() == 2)
        v.DRAW_CUR(*m_rail.curs[0], cs, e_Brush(1));
}
