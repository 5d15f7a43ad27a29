// RadialCloneObj: the rail from the angle tool and the radial options, the segment count link.
#include "core/library/host/RadialCloneObj.h"

#include <new>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/viewport/Viewport.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"

namespace {

// Builds an arc, spring or spiral rail from the angle tool's radius, angle and depth, and lays
// copies of the source along it. IniObj links the settings to the options tree and the tool's
// depth to "Depth"; Refresh keeps the rail count and the tool's segment count in step. AllocClone
// rebuilds the rail through AllocRadialCurs before placing the copies, and Draw shows the curve
// that build left behind.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

Tag* ItemOf(const HCell* h, int position) { return h ? h->TagValueAt(position) : nullptr; }

// Accepts enum and integer cells alike; a missing item reads as 0, so an absent "Spiral" means no
// spiral.
int IntOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const Cell* c = t ? t->Value() : nullptr;
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    return 0;
}

// A null tag or a value that is not a double gives 0.0, so lookups can be nested without tests
// between them.
double DblOf(const Tag* t)
{
    const DblCell* d = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return d ? d->Value() : 0.0;
}

}  // namespace

// Position is kBaseTags plus the index, so entries must stay in the order of kAngT, kData and
// kPan.
const s_TagDecl RadialCloneObj::kTags[] = {
    ValueTag<AngleTool>("AngT"),
    ValueTag<RadialCloneOpt>("Data"),
    ValueTag<PanCell>("Pan"),
};

RadialCloneObj::RadialCloneObj(Elements& elem, BShapeLibrary* lib) : DeclaredHCell(elem) { SetLibrary(lib); }

int RadialCloneObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    if (i >= 0) return kBaseTags + i;
    return CloneObj::StatTagFind(name);
}

AngleTool* RadialCloneObj::ToolP() const
{
    const Tag* t = TagValueAt(kAngT);
    return t ? dynamic_cast<AngleTool*>(t->Value()) : nullptr;
}

HCell* RadialCloneObj::DataP() const { return CellAt(kData); }

const SceneTool* RadialCloneObj::Tool() const { return ToolP(); }
SceneTool* RadialCloneObj::ToolM() { return ToolP(); }

ObjPanel* RadialCloneObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

bool RadialCloneObj::CalcObjCSys(CSys<double>& cs)
{
    const AngleTool* tool = ToolP();
    return tool && tool->CalcToolCSys(cs);
}

// True for spacing value 1, the same test by which Refresh decides whether the segment count is
// linked.
bool RadialCloneObj::IsBoundX() const { return IntOf(RailP(), CloneRailOpt::kSpacing) == 1; }

void RadialCloneObj::IniObj()
{
    CloneObj::IniObj();
    Opt* opt = g_opt.Obj();
    Tag* radial = opt ? opt->TagValueAt(Opt::kRadialClone) : nullptr;
    if (opt) {
        // The link to the options comes before the depth is handed to the tool further down.
        if (Tag* data = TagValueAt(kData); data && radial) data->ConnectOptRecur(*radial);
        if (Tag* rail = TagValueAt(kRail), *option = opt->TagValueAt(Opt::kCloneRail); rail && option)
            rail->ConnectOptRecur(*option);
    }
    AngleTool* tool = ToolP();
    if (!tool) return;
    if (Tag* mode = tool->TagValueAt(AngleTool::kMode))
        if (int* v = mode->IntM()) *v = 1;
    const HCell* options = radial ? dynamic_cast<const HCell*>(radial->Value()) : nullptr;
    Tag* depthType = ItemOf(options, RadialCloneOpt::kDepthType);
    Tag* depth = ItemOf(DataP(), RadialCloneOpt::kDepth);
    // The two tags come from different cells: the depth type from the shared options, the depth
    // from this object's own "Data".
    if (depthType && depth) tool->IniDepthType(*depthType, *depth);
}

void RadialCloneObj::Refresh()
{
    if (IsDirty()) {
        Tag* count = ItemOf(RailP(), CloneRailOpt::kCount);
        // The count is raised to at least 1 before it may be bound to the tool below.
        if (count)
            if (int* v = count->IntM(); v && *v < 1) *v = 1;
        if (AngleTool* tool = ToolP())
            if (ExTag* seg = dynamic_cast<ExTag*>(tool->TagAt(AngleTool::kSegCount))) {
                // With bound spacing the tool's segment count stands on its own; otherwise it
                // follows the rail's "Count". Testing Target() first avoids releasing a free tag
                // or binding one that is already bound.
                if (IntOf(RailP(), CloneRailOpt::kSpacing) == 1) {
                    if (seg->Target()) seg->ReleaseTag();
                } else if (!seg->Target() && count) {
                    tool->SetSegCount(*count);
                }
            }
    }
    CloneObj::Refresh();
}

void RadialCloneObj::AllocRadialCurs()
{
    EmptyRail();
    const AngleTool* tool = ToolP();
    if (!tool) return;
    const HCell* data = DataP();
    const double r = tool->RadiusValue();
    const double a = tool->AngleValue();
    const bool threeD = tool->DepthTypeValue() == 1;
    const double depth = DblOf(tool->DepthTagP());
    // Depth counts only for depth type 1. For any other type the height is 0, so a spiral stays
    // flat.
    const double h = threeD ? depth : 0.0;
    // The spiral is tested first because it applies with or without depth. "RadiusEnd" is a factor
    // of the start radius: radius 2 with 0.5 ends at radius 1. A depth other than 0 without the
    // spiral gives a helix of equal radii, and what remains is a plain arc.
    if (IntOf(data, RadialCloneOpt::kSpiral) == 1)
        m_rail.AddSpring(r, DblOf(ItemOf(data, RadialCloneOpt::kRadiusEnd)) * r, a, h, -1, 2);
    else if (threeD && depth != 0) m_rail.AddSpring(r, r, a, h, -1, 2);
    else m_rail.AddArc(r, a, -1, 2);
    AddFlatRailCopy();
}

void RadialCloneObj::AllocClone(const GObj* scene, double tol)
{
    CloneObj::AllocClone(scene, tol);
    AllocRadialCurs();
    CSys<double> cs;
    const AngleTool* tool = ToolP();
    const CloneRailOpt* rail = dynamic_cast<const CloneRailOpt*>(RailP());
    // Two curves are needed, the rail at 0 and its flat copy at 1, along with a tool that can give
    // its frame.
    if (m_rail.curs.Count() != 2 || !tool || !rail || !tool->CalcToolCSys(cs)) return;
    const double scaleEnd = DblOf(ItemOf(DataP(), RadialCloneOpt::kScaleEnd));
    AllocRailClone(*m_rail.curs[0], *m_rail.curs[1], cs, *rail, scaleEnd, tol);
}

void RadialCloneObj::Draw(Viewport& v, Scene& scene)
{
    CloneObj::Draw(v, scene);
    AngleTool* tool = ToolP();
    if (!tool) return;
    tool->Draw(v);
    tool->DrawHelpers(v, false, false);
    CSys<double> cs;
    // The curve is drawn in the tool's frame, and only while the rail holds its pair.
    if (tool->CalcToolCSys(cs) && m_rail.curs.Count() == 2) v.DRAW_CUR(*m_rail.curs[0], cs, e_Brush(1));
}
