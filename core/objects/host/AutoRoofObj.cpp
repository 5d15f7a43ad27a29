// AutoRoofObj: the automatic roof's tags, its links with the roof options and its build.
#include "core/objects/host/AutoRoofObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/CGroups.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Language.h"
#include "core/foundation/SObject.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/objects/AutoRoofModules.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/OptionLinks.h"
#include "core/options/OptionCells.h"
#include "core/scene/Wrap.h"

#include <cmath>

using namespace option_links;

// The base's key is checked as well, since this class is declared by hand on PickObj and not
// through DeclaredHCell.
static_assert(AutoRoofObj::kShortKey == 0xb161a9c9f02138b4ull && AutoRoofObj::kBaseShortKey == PickObj::kShortKey);

namespace {

constexpr double kQuarterPi = 0.7853981633974483;
constexpr int kCeiling = 1;  // the outline plane on the top of the floor's box

}  // namespace

// Table order is tag order: entry i stands at kBaseTags + i, as the header's enum has it.
// AllocTags and DefaultTags both walk this table.
const s_TagDecl AutoRoofObj::kTags[] = {
    ValueTag<DblCell, DblArg(kQuarterPi)>("SideSlope"),
    ValueTag<IntCell, 10000>("MaxIter"),
    ValueTag<PanCell>("Pan"),
};

// A virtual call made in a constructor runs this class's own version, so a class derived from this
// one must add its further tags itself.
AutoRoofObj::AutoRoofObj() { AllocTags(); }

AutoRoofObj::AutoRoofObj(Elements& elements) : PickObj(elements) { AllocTags(); }

void AutoRoofObj::AllocTags()
{
    // The count is the only record of what has been made, so a second call finds the full set and
    // adds nothing.
    if (TagCount() >= kTagCount) return;
    // The own tags are numbered from 2, so GObj's two must stand before them.
    if (TagCount() < kBaseTags) GObj::AllocTags();
    for (const s_TagDecl& d : kTags)
        if (!AddValueTag(d.name, d.make())) break;  // the later tags would stand too early
}

void AutoRoofObj::DefaultTags()
{
    if (ObjPanel* panel = PanelM()) panel->DefaultTags();
    for (int i = kOwnTags - 1; i >= 0; --i) {
        Tag* t = TagValueAt(kBaseTags + i);
        // Entries without a default setter are passed over and not dirtied here.
        if (!t || !t->Value() || !kTags[i].set_default) continue;
        kTags[i].set_default(*t->Value());
        t->Dirty();
    }
    GObj::DefaultTags();
}

int AutoRoofObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    int number = 0;
    return i >= 0 ? kBaseTags + i : GObj::StatTagFind568(name, number);
}

void AutoRoofObj::Refresh()
{
    if (!IsDirty()) return;
    GObj::Refresh();
    Wrap* w = m_wrap.Obj();
    if (!w) return;
    // Without a node the method has already returned and the old geometry stays. With one, the
    // mesh and the report are emptied before the parent is looked for, so a node without a parent
    // keeps neither an old roof nor its counts.
    RefreshSetSuggest(true);
    ResetGeom();
    m_built = Built();
    SObject<GObj> parent;
    // A starting value: the call below is handed tol, and the build uses it as that call leaves
    // it.
    double tol = 1e-10;
    w->CalcParentGObjCs_npol(parent, false, tol);
    if (!parent) return;
    AllocAutoRoof(*parent, POLYS_TYPE_POLYS, DoubleAt(kSideSlope), IntAt(kMaxIter), 0.0, tol, PAXIS_Z);
}

void AutoRoofObj::IniObj()
{
    GObj::IniObj();
    HCell* roof = OptionHCell(Opt::kRoof);
    Connect(TagValueAt(kSideSlope), ItemOf(roof, RoofOpt::kSideSlope));
    Connect(TagValueAt(kMaxIter), ItemOf(roof, RoofOpt::kMaxIter));
    IniPickPanel(PanelM(), AutoRoofObj_GetNumPanel());
}

void AutoRoofObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    CSys<double> cs;
    if (!CalcObjCSys(cs)) return;
    for (int i = 0; i < m_curs.curs.Count(); ++i)
        if (const Cur* c = m_curs.curs[i]) v.DRAW_CUR(*c, cs, BRUSH_GREEN);
}

const char* AutoRoofObj::StartNote() const { return LWMakeString("Create Roof"); }

ObjPanel* AutoRoofObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void AutoRoofObj::Write()
{
    m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr);
    m_elem.DrawSurfaces(m_polys.surfs, m_polys.pnts);
}

bool AutoRoofObj::AllocAutoRoof(GObj& floor, int, double slope, int maxIter, double level, double tol, e_PAxis axis)
{
    // Cleared ahead of every return, so a refused build never shows the counts of an earlier one.
    m_built = Built();
    // NaN is refused first because it would pass through the limits below unchanged, both
    // comparisons being false.
    if (std::isnan(slope)) return false;
    // From the outline on: a loop closed over an outline that memory left short is another roof.
    const AllocFailWatch watch;
    // A slope of 0 becomes 0.001 and one of 2.0 becomes about 1.5698, while pi/4 stays as it is.
    // The tag keeps the value entered; only this build uses the limited one.
    const double used = slope < kMinSlope ? kMinSlope : slope > kMaxSlope ? kMaxSlope : slope;

    // The outline loops on the plane at the top of the floor's box.
    CSys<double> cs;
    if (!FloorObj::CalcFloorCurs(cs, *this, floor, kCeiling, axis, tol).IsValid()) return false;

    // Filled into faceted faces that know their neighbours.
    Polys& mesh = m_polys;
    {
        // The groups are made from the outline curves just laid in m_curs and are needed only for
        // the fill, so they go at the end of this block.
        CGroups groups(m_curs, axis, tol);
        CONVERT_Groups_Polys(mesh, groups, level, false, cs.K, tol, nullptr);
    }
    mesh.Join(1e-10);
    mesh.ReducePolysUV(true, true, 1e-10);
    mesh.PolysToFSurf(nullptr);

    // From here on the faces are the surfaces only.
    mesh.pols.Reset();
    // The tables describing polygons are emptied with the polygons, then made anew for the
    // surfaces, before AllocRoofLoop works on this mesh.
    mesh.polTopo.Reset();
    mesh.uvMaps.Reset();
    mesh.surfTopo.Reset();
    mesh.polTopo.AllocPntPolI();
    mesh.surfTopo.AllocPntSurfI();
    mesh.surfTopo.AllocEdges();

    // One roof per floor face; each adds its faces after the floor faces.
    const int floors = mesh.surfs.Count();
    // The count is taken before the loop because AllocRoofLoop appends its faces to the same list.
    // With two floor faces, s takes 0 and 1 however long the list grows; a live count would raise
    // roofs over roof faces.
    for (int s = 0; s < floors; ++s) {
        FSurf* face = dynamic_cast<FSurf*>(mesh.surfs[s]);
        if (!face) continue;
        RoofLoopReport report;
        // A loop that does not close does not stop the build: its figures are added and the next
        // face follows. Comparing loops with closed shows how many stayed open.
        const bool closed = AllocRoofLoop(mesh, *face, used, maxIter, cs, tol, report);
        ++m_built.loops;
        m_built.closed += closed ? 1 : 0;
        m_built.eliminations += report.eliminations;
        m_built.facesExported += report.facesExported;
        m_built.facesDropped += report.facesDropped;
        m_built.openSlopes += report.openSlopes;
        m_built.limitReached = m_built.limitReached || report.limitReached;
    }
    const bool converted = mesh.FSurfToPolys();
    // Asked only after the conversion, so that a shortage there counts too. The report and the
    // mesh are emptied together, so they never disagree.
    if (watch.Failed()) {
        m_built = Built();
        ResetGeom();
        return false;
    }
    return converted;
}

ObjPanel* AutoRoofObj_GetNumPanel() { return Choice::GetNumPanel(AutoRoofObj::kShortKey); }
