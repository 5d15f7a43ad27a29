// CloneObj: the source measured, one copy placed (AddClone), rows of copies along a rail
// (AllocRailClone), drawing and writing.
#include "core/library/host/CloneObj.h"

#include <climits>
#include <cmath>
#include <new>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/RandDraw.h"
#include "core/gx/viewport/Viewport.h"
#include "core/library/BShapeLibrary.h"
#include "core/library/Shape3D.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/But.h"
#include "core/tools/CsArea.h"
#include "core/tools/CsTool.h"
#include "core/tools/EditTool.h"

namespace {

using V3 = Vec3<double>;
constexpr double kPi = 3.14159265358979323846;

// Accepts a null cell, so the readers below can take the result of SrcP() or RandP() without a
// check of their own.
Tag* ItemOf(const HCell* h, int position) { return h ? h->TagValueAt(position) : nullptr; }

// Reads an enum or an integer cell alike. A missing cell, tag or other value type gives 0, and
// callers treat 0 as a real choice: a source without a readable type counts as the scene source.
int IntOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const Cell* c = t ? t->Value() : nullptr;
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    return 0;
}

// The fallback is 0.0 and not a neutral 1.0, so an unreadable scale collapses the size instead of
// leaving it unchanged.
double DblOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const DblCell* d = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return d ? d->Value() : 0.0;
}

V3 VecOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const Vec3DCell* v = t ? dynamic_cast<const Vec3DCell*>(t->Value()) : nullptr;
    return v ? v->Value() : V3(0, 0, 0);
}

// Gives write access to the value, which Refresh uses to clamp in place; null when the tag holds
// something other than a DblCell.
DblCell* DblCellOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
}

// The library's current item reduced into its range (negative indices too) and stored back;
// -1 without items.
int ReduceCurrent(ShapeLibrary& lib)
{
    const int n = lib.PresetCount();
    if (n <= 0) return -1;
    // The remainder of a negative number is negative or zero in C++, hence the added n. With 5
    // items, -1 becomes (-1 + 5) % 5 = 4 and 7 becomes 2.
    const int i = ((lib.CurPreset() % n) + n) % n;
    lib.SetCurPreset(i);
    return i;
}

// The generator of the object whose copy is drawing: the minimal standard one, never 0.
unsigned long long* s_state = nullptr;

// Installed as a plain function without an object argument, so the generator state reaches it
// through s_state. BeginDraws sets that pointer and EndDraws clears it.
RandDraw DrawOwn()
{
    RandDraw d;
    // The modulus 2147483647 is prime and the state starts between 1 and 2147483646, so it stays
    // in that range and max is its largest value. A state of 1 gives 48271, then 182605794; the
    // product fits easily in 64 bits.
    d.max = 2147483646;
    if (!s_state) return d;
    *s_state = (*s_state * 48271ull) % 2147483647ull;
    d.r = (long long)*s_state;
    return d;
}

// Finds the default by installing null and then putting the current source back: the second call
// returns what the null had put in place. The installed source is the same afterwards.
RandDrawSource DefaultSource()
{
    const RandDrawSource current = SetRandDrawSource(nullptr);
    return SetRandDrawSource(current);
}

}  // namespace

// The order must match the enum that starts at kSrc, because StatTagFind turns an index in this
// table into a position by adding kBaseTags.
const s_TagDecl CloneObj::kTags[] = {
    ValueTag<CloneSrcOpt>("Src"),   ValueTag<CloneRailOpt>("Rail"),  ValueTag<CloneRandOpt>("Rand"),
    ValueTag<CloneCollOpt>("Coll"), ValueTag<IntCell, 1>("Boolean"),
};

CloneObj::CloneObj(Elements& elem) : DeclaredHCell(elem), m_refs(elem), m_rail(&elem) {}

CloneObj::~CloneObj() = default;

void CloneObj::SetLibrary(BShapeLibrary* lib) { m_library.SetObj(lib); }

int CloneObj::StatTagFind(const char* name)
{
    // Own names are searched first and therefore win over a base tag of the same name.
    const int i = FindTagDecl(kTags, kOwnTags, name);
    if (i >= 0) return kBaseTags + i;
    int number = 0;
    return GObj::StatTagFind568(name, number);
}

HCell* CloneObj::CellAt(int position) const
{
    const Tag* t = TagValueAt(position);
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

// 0 stands both for no cutting and for a missing or unreadable tag, so a copy is cut only on an
// explicit non-zero value.
int CloneObj::BooleanValue() const
{
    const Tag* t = TagValueAt(kBoolean);
    const IntCell* i = t ? dynamic_cast<const IntCell*>(t->Value()) : nullptr;
    return i ? i->Int() : 0;
}

const CsTool* CloneObj::CsToolC() const { return dynamic_cast<const CsTool*>(Tool()); }

const EditTool* CloneObj::EditToolC() const { return dynamic_cast<const EditTool*>(Tool()); }

// ---- random draws ----

double CloneObj::RandValue(double a) { return 2.0 * a * DrawRand().Unit() - a; }

// Spreads one draw evenly around 1: with s = 0.25 a unit draw of 0 gives 0.75, 0.5 gives 1 and 1
// gives 1.25. RandValue does the same around 0.
double CloneObj::RandFactor(double s) { return 1.0 - s + 2.0 * s * DrawRand().Unit(); }

void CloneObj::RestartDraws()
{
    // The mask leaves 0 to 2147483647, and the remainder turns the top value into 0.
    m_drawState = (ShortKey() & 0x7fffffffull) % 2147483647ull;
    // A state of 0 would stay 0 under multiplication and repeat the same draw for ever, so it is
    // replaced by 1.
    if (m_drawState == 0) m_drawState = 1;
}

// Needs a matching EndDraws on each way out, since the state pointer is shared by all clone
// objects. m_drawState is not restarted here: it runs on from copy to copy, which makes the copies
// of one build differ.
void CloneObj::BeginDraws()
{
    const RandDrawSource library = DefaultSource();
    const RandDrawSource current = SetRandDrawSource(nullptr);
    SetRandDrawSource(current);
    // A source that a caller has installed differs from the default and is left in charge;
    // EndDraws then has nothing to undo.
    m_ownDraws = current == library;
    if (!m_ownDraws) return;
    s_state = &m_drawState;
    m_prevDraws = SetRandDrawSource(&DrawOwn);
}

void CloneObj::EndDraws()
{
    // Also makes a second call harmless, because the flag is cleared by the first.
    if (!m_ownDraws) return;
    SetRandDrawSource(m_prevDraws);
    s_state = nullptr;
    m_ownDraws = false;
}

// ---- cell and object ----

void CloneObj::Refresh()
{
    if (IsDirty()) {
        if (const CsTool* tool = CsToolC())
            if (CsArea* area = tool->AreaP())
                if (Tag* enabled = area->TagValueAt(CsArea::kEnabled))
                    if (int* v = enabled->IntM()) *v = IsPolys() ? 1 : 0;
        HCell* src = SrcP();
        // The limits are written into the cells themselves before the base refresh, so the code
        // that builds copies reads the scale without checking its sign again.
        if (DblCell* scale = DblCellOf(src, CloneSrcOpt::kScale); scale && scale->Value() < 0) scale->ValueM() = 0;
        HCell* rand = RandP();
        if (const Tag* t = ItemOf(rand, CloneRandOpt::kPos))
            if (Vec3DCell* pos = dynamic_cast<Vec3DCell*>(t->Value())) {
                V3& p = pos->ValueM();
                if (p.x < 0) p.x = 0;
                if (p.y < 0) p.y = 0;
                if (p.z < 0) p.z = 0;
            }
        if (DblCell* rot = DblCellOf(rand, CloneRandOpt::kRot)) {
            if (rot->Value() < 0) rot->ValueM() = 0;
            // RandValue draws on both sides of 0, so a limit of pi already covers a full turn; a
            // value of 4.0 becomes pi.
            if (rot->Value() > kPi) rot->ValueM() = kPi;
        }
        if (DblCell* scale = DblCellOf(rand, CloneRandOpt::kScale); scale && scale->Value() < 0) scale->ValueM() = 0;
    }
    GObj::Refresh();
}

void CloneObj::IniObj()
{
    GObj::IniObj();
    if (Opt* opt = g_opt.Obj()) {
        // Pairs a tag position of this object with the position of its counterpart in the options
        // tree. The rail tag has no entry and stays unlinked here.
        const struct {
            int own, option;
        } links[] = {
            {kSrc, Opt::kCloneSrc}, {kRand, Opt::kCloneRand}, {kColl, Opt::kCloneColl}, {kBoolean, Opt::kCloneBoolean}};
        // A pair is skipped when either side is missing, and the other links are still made.
        for (const auto& l : links)
            if (Tag* own = TagValueAt(l.own), *option = opt->TagValueAt(l.option); own && option)
                own->ConnectOptRecur(*option);
    }
    // The const is cast away because adding the button group changes the tool. With another kind
    // of tool, or none, the initialisation ends here.
    CsTool* tool = const_cast<CsTool*>(CsToolC());
    if (!tool) return;
    if (CsArea* area = tool->AreaP())
        if (Tag* boolean = TagValueAt(kBoolean)) area->SetPol(*boolean);
    Tag* axis = ItemOf(SrcP(), CloneSrcOpt::kAxis);
    if (!axis) return;
    if (ButGroup* group = tool->m_buttons.AddGrpM(e_ButGrpType(2), e_Cage9(4), e_Cage9(6), Vec2<int>(0, -30)))
        group->AddBut(new (std::nothrow) PAxisBut(*axis, Vec2<int>(0, 0)));
}

// The area is not touched: AllocClone rebuilds or drops it.
void CloneObj::ResetGeom()
{
    EmptyRail();
    m_refs.Reset();
    m_pivotRays.m_count = 0;
    // AllocRailClone appends its chord points without emptying the array, so that several rails
    // can add up; a new build starts from zero only through this line.
    m_chordPnts.m_count = 0;
    GObj::ResetGeom();
}

// Sends nothing until the tool is phased. Empty containers are skipped one by one, so a build may
// yield any mix of curves, polygons, instances and batches.
void CloneObj::Write()
{
    const SceneTool* tool = Tool();
    if (!tool || !tool->IsPhased()) return;
    if (m_curs.curs.Count() > 0) m_elem.WriteCurs(m_curs.curs, m_curs.pnts, "Nurbs Curve", nullptr);
    if (m_polys.pols.Count() > 0) m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr);
    if (m_polys.insts.Count() > 0) m_polys.WriteInsts();
    m_refs.Write();
}

void CloneObj::AllocClone(const GObj* scene, double)
{
    // Comes before the subclass places its copies, so that a rebuild from the same cells starts at
    // the same draw.
    RestartDraws();
    // A null scene keeps the link from an earlier call instead of clearing it.
    if (scene) m_scene = scene;
    // An area from an earlier build may remain after this return. That does no harm, because
    // AddClone and Draw test IsAreaPick before they use it.
    if (!IsAreaPick()) return;
    // Only cut copies use the area, and it needs the scene object: without one copies stay uncut.
    if (BooleanValue() != 0 && m_scene.Obj()) AllocArea();
    else m_area.ResetObj();
}

void CloneObj::AllocArea()
{
    // Dropped first, so that an early return below leaves no outdated area; AddCut then adds the
    // copies uncut.
    m_area.ResetObj();
    const GObj* scene = m_scene.Obj();
    if (!scene) return;
    // The pick groups: a construction tool's work-plane pick, or every zone's picks.
    Container<Container<GeomPick<double>>> groups;
    if (const CsTool* tool = CsToolC()) {
        const Ucs* ucs = tool->WorkUcsC();
        const GeomPick<double>* pick = ucs && ucs->IsPickPol() ? ucs->m_pick->m_pick.Obj() : nullptr;
        Container<GeomPick<double>>* group = pick ? new (std::nothrow) Container<GeomPick<double>>() : nullptr;
        if (group && groups.Move(group, 1)) group->Move(pick->Clone(), 1);
    } else if (const EditTool* tool = EditToolC()) {
        // A zone that is null or gets no memory is passed over and the others still form groups. A
        // zone without picks gives an empty group, for which AllocAreaVolume returns null.
        for (int z = 0; z < tool->m_zones.Count(); ++z) {
            const Zone* zone = tool->m_zones[z];
            Container<GeomPick<double>>* group = zone ? new (std::nothrow) Container<GeomPick<double>>() : nullptr;
            if (!group) continue;
            zone->ExportPicks(*group);
            groups.Move(group, tool->m_zones.Count());
        }
    }
    if (groups.Count() == 0) return;
    const HCell* src = SrcP();
    const double scale = DblOf(src, CloneSrcOpt::kScale);
    double depth = 0;
    if (IntOf(src, CloneSrcOpt::kType) == 0) {
        if (m_elem.inPnts.m_count <= 0) return;
        BBox<double, false> box;
        CSys<double>::World().CalcBoxWorldToCs(box, m_elem.inPnts);
        // The diagonal is the longest distance within the box, so the depth suffices however the
        // copy is turned. A box of 3 by 4 by 12 has a diagonal of 13, and a scale of 2 makes the
        // depth 26.
        depth = (box.max - box.min).Length() * scale;
    } else {
        BShapeLibrary* lib = LibraryP();
        V3 size(0, 0, 0);
        if (!lib || ReduceCurrent(*lib) < 0 || !lib->CurShapeSize(size)) return;
        // CurShapeSize gives the size without the source scale, which is applied here: a height of
        // 5 at scale 1.5 gives a depth of 15.
        depth = 2.0 * size.z * scale;
    }
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // depths. A source scale of 0 ends here.
    if (!(depth > 0) || !std::isfinite(depth)) return;
    GObj* area = new (std::nothrow) GObj(m_elem);
    if (!area) return;
    // Handed over at once, so that the return below cannot leak it. An area whose volumes could
    // not be allocated counts as no area in AddCut.
    m_area.SetObj(area);
    CVolumes* volumes = new (std::nothrow) CVolumes(m_elem, false, false);
    if (!volumes) return;
    area->m_volumes = volumes;
    const int div = IntOf(src, CloneSrcOpt::kNurbsDiv);
    for (int g = 0; g < groups.Count(); ++g)
        if (const Container<GeomPick<double>>* group = groups[g])
            if (CutEdg* cut = AllocAreaVolume(*scene, *group, depth, div)) volumes->MoveObject(cut, groups.Count());
}

// Works in three stages: the picked faces are gathered in a mesh of their own, turned into
// surfaces and extruded to a solid, and the solid is meshed into the polygons that cut.
CutEdg* CloneObj::AllocAreaVolume(const GObj& scene, const Container<GeomPick<double>>& group, double depth, int div)
{
    const Polys& from = scene.m_polys;
    const int n = from.pnts.Count();
    // The element index of a point is looked up in parallel with its position, so both arrays must
    // have the same length.
    if (from.pnts.elemI.m_count != n) return nullptr;
    // The picked polygons and surfaces on copies of the points they use, shared among them.
    Polys faces(m_elem);
    // Maps a point of the scene object to its copy. Both loops below use the same table, so a
    // point shared by several picked faces is copied once and the faces stay joined.
    DynamicArray<int> map;
    FitRemapTable(map, n);
    if (map.m_count != n) return nullptr;
    DynamicArray<int> chain;
    for (int k = 0; k < group.Count(); ++k) {
        const GeomPick<double>* pick = group[k];
        if (!pick || !pick->IsPol()) continue;
        const int i = pick->ItemI();
        const Pol* pol = i >= 0 && i < from.pols.Count() ? from.pols[i] : nullptr;
        if (!pol) continue;
        chain.m_count = 0;
        bool inside = true;
        for (int c = 0; c < pol->chain.m_count; ++c) {
            const int p = pol->chain.m_array[c];
            // Indices are checked before the remapping uses them to address the table; one bad
            // index discards the whole polygon.
            inside = inside && p >= 0 && p < n;
            chain.Add(p, pol->chain.m_count);
        }
        // The second test catches a chain that could not be filled completely, for instance for
        // lack of memory.
        if (!inside || chain.m_count != pol->chain.m_count) continue;
        // Rewrites the chain to the numbering of faces, which AddPol on the next line expects.
        faces.pnts.RemapPnt(chain, map, from.pnts);
        faces.AddPol(chain, group.Count());
    }
    for (int k = 0; k < group.Count(); ++k) {
        const GeomPick<double>* pick = group[k];
        if (!pick || !pick->IsSurf()) continue;
        const int i = pick->ItemI();
        const Surf* surf = i >= 0 && i < from.surfs.Count() ? from.surfs[i] : nullptr;
        Surf* copy = surf ? surf->Clone(faces.pnts) : nullptr;
        if (!copy) continue;
        // The clone still carries the point numbers of the scene object; they must be mapped
        // before its box is recomputed from the new points.
        copy->RemapPnt(map, from.pnts);
        copy->RefreshPwBox();
        faces.surfs.Move(copy, group.Count());
    }
    if (faces.pols.Count() == 0 && faces.surfs.Count() == 0) return nullptr;
    // The extrusion works on surfaces, so the polygons are converted first. The topology is
    // rebuilt after both conversions, when the set of surfaces no longer changes.
    faces.PolysToFSurf(nullptr);
    faces.NSurfToFSurf(1e-10);
    faces.ReAllocEdgSeg();
    faces.surfTopo.Reset();
    faces.surfTopo.AllocPntSurfI();
    faces.surfTopo.AllocEdges();
    Polys solid(m_elem);
    DynamicArray<int> pntMap, list;
    faces.ExtrudeNurbs(solid, pntMap, list, Polys::THICKNESS_CAPS_ALWAYS, depth);
    solid.SurfToPolys(div);
    // Only the polygons made from the surfaces are kept for cutting.
    solid.surfs.Reset();
    if (solid.pols.Count() == 0) return nullptr;
    solid.Reset2D();
    solid.Alloc2d();
    // The cut records are set up for the finished mesh.
    return new (std::nothrow) CutEdg(solid, false, nullptr);
}

// With a construction tool the copy is moved by o to where the area lies, cut there and moved
// back. With an edit tool the copy is cut where it stands. M is changed on the way, so callers
// pass a mesh of their own.
void CloneObj::AddCut(Polys& m, const CSys<double>& o, double tol)
{
    CVolumes* volumes = m_area.Obj() ? m_area->m_volumes : nullptr;
    if (!volumes || volumes->Count() == 0) {
        m_polys.AddPolysNurbsUV(m, true, true, false);
        return;
    }
    const bool csTool = CsToolC() != nullptr;
    bool flipped = false;
    if (csTool) {
        // Whether the move to the platform reverses the polygons (by the host's handedness).
        Polys probe(m_elem);
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}) probe.pnts.AddPoint(p, 3);
        const int tri[3] = {0, 1, 2};
        probe.AddPol(tri, 3, 1);
        probe.TransfRightCStoPlatfCS(o);
        // The triangle goes in as 0, 1, 2. If it comes back as 0, 2, 1, the middle index is no
        // longer 1 and the move has reversed the polygons.
        flipped = probe.pols.Count() == 1 && probe.pols[0]->chain.m_array[1] != 1;
        m.TransfRightCStoPlatfCS(o);
    }
    // Must follow the move, because the 2D data and the box depend on the final point positions.
    m.Reset2D();
    m.Alloc2d();
    m.RefreshBB();
    // Each copy is cut by the area as it was built: the boolean marks the volumes it cuts.
    CVolumes work(m_elem, false, false);
    work.Copy(*volumes, false);
    Polys r(m_elem);
    DynamicArray<int> removed;
    // When the boolean fails the copy is left out altogether, not added uncut.
    if (!work.BooleanRT_UV(r, &removed, m, nullptr, RTBOOL_INT, tol)) return;
    if (csTool) {
        for (int k = 0; k < r.pnts.Count(); ++k) {
            // The point is copied first because the call writes its result into the same array
            // element.
            const V3 w = r.pnts.pos.m_array[k];
            o.CalcPntWorldToCs(r.pnts.pos.m_array[k], w);
        }
        // Back in the object's system the parts face as the copies did before the move.
        if (flipped) r.FlipPolysUV();
    }
    m_polys.AddPolysNurbsUV(r, true, false, false);
}

// ---- the source ----

void CloneObj::CalcSrcSceneCSys(CSys<double>& out) const
{
    out = CSys<double>::World();
    out.AllocPAxisLeft(IntOf(SrcP(), CloneSrcOpt::kAxis));
}

// Gives the size that rows use for spacing and AddClone for scaling library shapes. A return of
// false means that no copy can be placed, and dat may then be partly filled.
bool CloneObj::CalcSrcCloneDat(SrcCloneDat& dat)
{
    const HCell* src = SrcP();
    const double scale = DblOf(src, CloneSrcOpt::kScale);
    switch (IntOf(src, CloneSrcOpt::kType)) {
        case 0: {
            if (m_elem.inPnts.m_count <= 0) return false;
            CalcSrcSceneCSys(dat.cs);
            dat.cs.CalcBoxWorldToCs(dat.box, m_elem.inPnts);
            dat.size = dat.box.max - dat.box.min;
            // Only the size is scaled; the box stays as measured, because AddClone compares it
            // with the unscaled input points. A box 10 wide at scale 2 gives size.x = 20 and still
            // a box of 10.
            if (scale != 1.0) dat.size = dat.size * scale;
            return true;
        }
        case 1: {
            BShapeLibrary* lib = LibraryP();
            if (!lib) return false;
            // Reduces and stores the current item before the calls below that work on the
            // library's current shape.
            const int i = ReduceCurrent(*lib);
            if (i < 0 || !static_cast<const ShapeLibrary&>(*lib).IsPresetValid(i)) return false;
            V3 size(0, 0, 0);
            if (!lib->CurShapeSize(size)) return false;
            dat.size = scale != 1.0 ? size * scale : size;
            return true;
        }
        default:
            return false;
    }
}

bool CloneObj::CalcSrcPivot(V3& out) const
{
    if (m_elem.inPnts.m_count <= 0) return false;
    CSys<double> g;
    CalcSrcSceneCSys(g);
    BBox<double, false> box;
    g.CalcBoxWorldToCs(box, m_elem.inPnts);
    // The pivot is a fraction of the box on each axis: from 2 to 10 with a fraction of 0.25 it
    // lies at 4. Unlike AddClone, this does not set bound axes to 0.
    const V3 p = VecOf(SrcP(), CloneSrcOpt::kPivot);
    const V3 local(box.min.x + (box.max.x - box.min.x) * p.x, box.min.y + (box.max.y - box.min.y) * p.y,
                   box.min.z + (box.max.z - box.min.z) * p.z);
    g.CalcPntCsToWorld(out, local);
    return true;
}

bool CloneObj::IsLib3D() const
{
    if (IntOf(SrcP(), CloneSrcOpt::kType) != 1) return false;
    BShapeLibrary* lib = LibraryP();
    if (!lib || lib->PresetCount() <= 0 || lib->CurShapeKind() != 2) return false;
    const int n = lib->PresetCount();
    // Applies the same reduction as ReduceCurrent but stores nothing, so that a mere query leaves
    // the library's choice unchanged.
    return static_cast<const ShapeLibrary&>(*lib).IsPresetValid(((lib->CurPreset() % n) + n) % n);
}

bool CloneObj::IsPolys() const
{
    // Together with IsInst this splits the 3D library shapes: instance 0 gives polygons, another
    // value instances, never both. A scene source always counts as polygons.
    return IntOf(SrcP(), CloneSrcOpt::kType) == 0 || (IsLib3D() && IntOf(SrcP(), CloneSrcOpt::kInstance) == 0);
}

bool CloneObj::IsInst() const { return IsLib3D() && IntOf(SrcP(), CloneSrcOpt::kInstance) != 0; }

// Collisions are tested between shape instances only, so the setting has no effect on polygon
// copies.
bool CloneObj::IsColl() const { return IsInst() && IntOf(CollP(), CloneCollOpt::kType) != 0; }

bool CloneObj::IsSceneColl() const
{
    return IsColl() && IntOf(CollP(), CloneCollOpt::kScene) == 1 && m_scene.Obj() != nullptr;
}

// Asks only whether there is something to cut by; whether cutting is switched on is decided by
// BooleanValue, which callers test as well.
bool CloneObj::IsAreaPick() const
{
    if (!IsPolys()) return false;
    if (const CsTool* tool = CsToolC()) {
        const CsArea* area = tool->AreaP();
        return area && area->IsPick();
    }
    const EditTool* tool = EditToolC();
    return tool && tool->m_zones.Count() > 0;
}

// ---- one copy ----

void CloneObj::AddClone(const CSys<double>* cs, const V3* scale, const SrcCloneDat& dat, const CloneRandOpt* rand,
                        double tol, int expected)
{
    // Brings the source to its pivot, scales it there and then places it by the copy's system. The
    // random values are drawn before any geometry is made, so the own draw source is in place only
    // briefly.
    const HCell* src = SrcP();
    V3 p = VecOf(src, CloneSrcOpt::kPivot);
    // Copies laid by their bounds start at the lower end of the box on that axis, whatever
    // fraction the user has set.
    if (IsBoundX()) p.x = 0;
    if (IsBoundY()) p.y = 0;
    if (IsBoundZ()) p.z = 0;
    CSys<double> o;
    // Stands before BeginDraws, so leaving here consumes no draw and needs no EndDraws.
    if (!CalcObjCSys(o)) return;
    bool hasC = cs != nullptr;
    CSys<double> c = cs ? *cs : CSys<double>::World();
    if (expected < 1) expected = 1;

    BeginDraws();
    const bool randomise = rand && IntOf(rand, CloneRandOpt::kEnabled) != 0;
    const double randScale = rand ? DblOf(rand, CloneRandOpt::kScale) : 0.0;
    if (randomise) {
        // Even without a given system the copy now has an offset, so place must not skip the
        // transform.
        hasC = true;
        const V3 pos = VecOf(rand, CloneRandOpt::kPos);
        // The draws run in a fixed order: x, y, z, then turn, then scale. Changing it, or moving
        // the calls into one expression with an unspecified order, would change the copies made
        // from the same seed.
        const double dx = RandValue(pos.x);
        const double dy = RandValue(pos.y);
        const double dz = RandValue(pos.z);
        // The offset follows the copy's own axes, so along a curved rail it turns with the rail.
        c.origin = c.origin + c.I * dx + c.J * dy + c.K * dz;
        const double rot = DblOf(rand, CloneRandOpt::kRot);
        if (rot != 0) c._RotateCSys(RandValue(rot));
    }
    const auto place = [&](V3& q) {
        if (!hasC) return;
        // The target is also the input, so the point is copied before it is overwritten.
        const V3 l = q;
        c.CalcPntCsToWorld(q, l);
    };

    if (IntOf(src, CloneSrcOpt::kType) == 1) {
        BShapeLibrary* lib = LibraryP();
        const int i = lib ? ReduceCurrent(*lib) : -1;
        Shape3D* shape = i >= 0 && static_cast<const ShapeLibrary&>(*lib).IsPresetValid(i) ? lib->ShapeM() : nullptr;
        if (!shape) {
            // Without this the object's generator would stay installed for the draws of other
            // code.
            EndDraws();
            return;
        }
        V3 s = dat.size;
        if (scale) s = V3(s.x * scale->x, s.y * scale->y, s.z * scale->z);
        // One factor serves all three axes and keeps the proportions: (5, 4, 2) with a factor of
        // 1.1 becomes (5.5, 4.4, 2.2).
        if (randomise) s = s * RandFactor(randScale);
        EndDraws();
        if (IsInst()) {
            CSys<double> l = CSys<double>::World();
            // Shifts the shape so that its pivot falls on the origin of the copy: a fraction of
            // 0.5 and a size of 10 give -5.
            l.origin = V3(-p.x * s.x, -p.y * s.y, -p.z * s.z);
            if (hasC) c.CalcCSysCsToWorld(l);
            ShpInst inst(l, s, nullptr, nullptr, shape->m_id.type, shape->m_id.folder.Text(), shape->m_id.name.Text());
            const HCell* coll = CollP();
            const int type = IntOf(coll, CloneCollOpt::kType);
            if (type != 0) {
                inst.collType.IntM() = type;
                inst.collFactor = DblOf(coll, CloneCollOpt::kRatio);
                // Tests against the instances already kept, so of two colliding copies the one
                // placed first stays. A dropped copy has still used its draws.
                if (IntOf(coll, CloneCollOpt::kSelf) == 1)
                    for (int k = 0; k < m_polys.insts.Count(); ++k)
                        if (m_polys.insts[k] && inst.CalcCollision(*m_polys.insts[k])) return;
                if (IntOf(coll, CloneCollOpt::kScene) == 1 && m_scene.Obj()) {
                    // The scene's instances are compared in world terms, so a moved duplicate is
                    // tested while inst keeps the object's system for storage.
                    ShpInst world(inst);
                    world.TransfCStoWorld(o);
                    const Container<ShpInst>& others = m_scene->m_polys.insts;
                    for (int k = 0; k < others.Count(); ++k)
                        if (others[k] && world.CalcCollision(*others[k])) return;
                }
            }
            ShpInst* kept = new (std::nothrow) ShpInst(inst);
            if (kept) m_polys.insts.Move(kept, expected);
            return;
        }
        const auto map = [&](V3& q) {
            // Library points are taken relative to the pivot in fractions of the shape: q.x =
            // 0.75, p.x = 0.5 and s.x = 20 give 5.
            q = V3((q.x - p.x) * s.x, (q.y - p.y) * s.y, (q.z - p.z) * s.z);
            place(q);
        };
        if (const Curs* curs = lib->CurShapeCurs(); curs && curs->curs.Count() > 0) {
            // Marks where the new points begin; those before it belong to earlier copies and are
            // already placed.
            const int from = m_curs.pnts.Count();
            m_curs.AddCurs(*curs);
            for (int k = from; k < m_curs.pnts.Count(); ++k) map(m_curs.pnts.pos.m_array[k]);
            m_curs.RefreshPwBox();
        }
        if (const Polys* mesh = lib->CurShapeMesh(); mesh && mesh->pols.Count() > 0) {
            Polys m(m_elem);
            // The library's mesh must stay as it is for the next copy, so the points are moved in
            // a duplicate.
            m.Copy(*mesh, true);
            for (int k = 0; k < m.pnts.Count(); ++k) map(m.pnts.pos.m_array[k]);
            if (IsAreaPick() && BooleanValue() != 0) AddCut(m, o, tol);
            else m_polys.AddPolysNurbsUV(m, true, true, false);
        }
        return;
    }

    if (m_elem.inPnts.m_count <= 0) {
        EndDraws();
        return;
    }
    CSys<double> g;
    CalcSrcSceneCSys(g);
    const V3 local(dat.box.min.x + (dat.box.max.x - dat.box.min.x) * p.x,
                   dat.box.min.y + (dat.box.max.y - dat.box.min.y) * p.y,
                   dat.box.min.z + (dat.box.max.z - dat.box.min.z) * p.z);
    // With the pivot as origin, the coordinates computed below are distances from it, so scaling
    // leaves the pivot in place. A pivot at 4 and a point at 10 give 6, and a scale of 2 makes it
    // 12.
    g.CalcPntCsToWorld(g.origin, local);
    V3 v = scale ? *scale : V3(1, 1, 1);
    const double srcScale = DblOf(src, CloneSrcOpt::kScale);
    // The source scale is applied here because this branch scales the points themselves and does
    // not use dat.size.
    if (srcScale != 1.0) v = v * srcScale;
    if (randomise) v = v * RandFactor(randScale);
    EndDraws();

    if (IsAreaPick() && BooleanValue() != 0) {
        // Cutting changes the polygons of a copy, so it needs a full mesh of its own instead of a
        // batch that repeats the input elements.
        Polys m(m_elem);
        m.AddFromElem(true, true, false, false);
        m.pnts.remap.m_count = 0;
        for (int k = 0; k < m.pnts.Count(); ++k) {
            V3 l;
            g.CalcPntWorldToCs(l, m.pnts.pos.m_array[k]);
            l = V3(l.x * v.x, l.y * v.y, l.z * v.z);
            place(l);
            m.pnts.pos.m_array[k] = l;
        }
        AddCut(m, o, tol);
        return;
    }
    VectorArray<V3, double> pts;
    pts.ReAlloc(m_elem.inPnts.m_count);
    // A smaller count means that the memory was not obtained; the copy is then left out.
    if (pts.m_count != m_elem.inPnts.m_count) return;
    for (int k = 0; k < pts.m_count; ++k) {
        V3 l;
        g.CalcPntWorldToCs(l, m_elem.inPnts.m_array[k]);
        l = V3(l.x * v.x, l.y * v.y, l.z * v.z);
        place(l);
        pts.m_array[k] = l;
    }
    // Only the point positions are new; the elements are those of the input, repeated on them.
    m_refs.AddRefs(pts, m_elem.elemPnts);
}

// ---- a row along a rail ----

void CloneObj::EmptyRail()
{
    m_rail.curs.Reset();
    // Setting the counts to 0 empties the arrays and keeps their memory for the next build.
    m_rail.pnts.pos.m_count = 0;
    m_rail.pnts.elemI.m_count = 0;
    m_rail.pnts.remap.m_count = 0;
}

void CloneObj::AddFlatRailCopy()
{
    // After a successful call there are two curves, the rail at 0 and its flat copy at 1, so a
    // repeated call does nothing.
    if (m_rail.curs.Count() != 1) return;
    Cur* copy = m_rail.curs[0]->Clone(m_rail.pnts);
    if (!copy) return;
    // Must come before the flattening, which would otherwise move the points that the copy shares
    // with the rail.
    for (int j = 0; j < copy->segs.Count(); ++j) copy->segs[j]->ClearPnt();
    copy->Flatten2D();
    m_rail.curs.Move(copy, 2);
}

void CloneObj::AllocRailClone(Cur& rail, Cur& flat, const CSys<double>& cs, const CloneRailOpt& opt, double scaleEnd,
                              double tol)
{
    m_pivotRays.m_count = 0;
    // An open rail with n copies has n - 1 steps between them; a closed one has n, because the
    // last leads back to the first.
    const int o = rail.IsClosed() ? 0 : 1;
    Cur& k = IntOf(&opt, CloneRailOpt::kAlign) == 1 ? flat : rail;
    // Distances are measured on k and looked up on the rail by the same segment number, so both
    // curves need equally many segments.
    if (k.segs.Count() == 0 || rail.segs.Count() != k.segs.Count()) return;
    k.ReAllocLength();
    rail.ReAllocLength();
    const double len = k.CalcLength();
    SrcCloneDat dat;
    if (!CalcSrcCloneDat(dat)) return;
    const double e = dat.size.x;
    // The mean length of a copy when the scale runs evenly from 1 to scaleEnd: 10 with an end
    // scale of 0.5 gives 7.5.
    const double eb = scaleEnd != 1.0 ? e * (1.0 + scaleEnd) / 2.0 : e;
    int n = IntOf(&opt, CloneRailOpt::kCount);
    const double g = DblOf(&opt, CloneRailOpt::kGap);
    const int spacing = IntOf(&opt, CloneRailOpt::kSpacing);
    const int priority = IntOf(&opt, CloneRailOpt::kPriority);
    const int scaling = IntOf(&opt, CloneRailOpt::kScaling);
    double s = 0;
    if (spacing == 0) {
        // Spacing by pivots: a length of 100 and 5 copies give a step of 25 on an open rail and 20
        // on a closed one.
        s = n - o > 0 ? len / (n - o) : 0.0;
    } else if (priority == 0) {
        // The count is kept and the gap follows from it. On an open rail of 100, 5 copies of
        // length 10 leave 50 for 4 gaps, so the step is 12.5 + 10 = 22.5.
        s = n - o > 0 ? (len - n * eb) / (n - o) + eb : eb;
    } else {
        // The last copy on an open rail needs no gap behind it; adding one gap to the length lets
        // all copies be counted with the same unit.
        const double m = o ? len + g : len;
        const double unit = eb + g;
        // Copies without length and gap would never fill the rail.
        if (!(unit > 0) || !std::isfinite(m)) return;
        // Rounds to the nearest count. On an open rail of 100, length 10 and gap 2 give m = 102
        // and unit = 12, and floor(108 / 12) is 9 copies.
        const double count = std::floor((m + unit / 2.0) / unit);
        // Converting a double beyond the int range is undefined, so the count is limited first.
        n = count >= double(INT_MAX) ? INT_MAX : count > 0 ? int(count) : 0;
        if (n < 1) return;
        s = scaling == 1 ? m / n : unit;
    }
    if (n < 1) return;
    const int d = n - o;
    m_pivotRays.ReAllocMem(n);
    if (spacing == 1) m_chordPnts.ReAllocMem(m_chordPnts.m_count + 2 * n);
    const HCell* randCell = RandP();
    // A cell of another type gives null, which AddClone takes as no randomisation.
    const CloneRandOpt* rand = dynamic_cast<const CloneRandOpt*>(randCell);
    const V3 z(0, 0, 1);

    const auto at = [&](double dist, V3& onK, V3& onRail) {
        int seg = 0;
        double t = 0;
        // Relies on the lengths allocated above. The distance counts along k, while the copy
        // stands at the same segment and parameter of the rail.
        k.CalcTLength(seg, t, dist);
        k.segs[seg]->CalcPnt(onK, t);
        rail.segs[seg]->CalcPnt(onRail, t);
        return std::make_pair(seg, t);
    };

    double dist = 0;
    for (int i = 0; i < n; ++i) {
        // With an end scale of 0.5 and d = 4, copy 2 gets 0.75. On a closed rail the last copy
        // stops one step short of the end scale, and a single copy on an open rail keeps 1.
        const double f = scaleEnd != 1.0 && d > 0 ? 1.0 + i * (scaleEnd - 1.0) / d : 1.0;
        V3 scaleV(f, f, f);
        V3 point, dir(0, 0, 0);
        if (spacing == 0) {
            V3 onK;
            const auto [seg, t] = at(d > 0 ? i * s : 0.0, onK, point);
            k.segs[seg]->CalcTan(dir, t);
            BRay<double> ray;
            cs.CalcPntCsToWorld(ray.origin, point);
            V3 w;
            cs.CalcVectorCsToWorld(w, dir);
            // Perpendicular to the rail within the tool's plane; used only for the marks that Draw
            // shows.
            ray.direction = w.Cross(cs.K);
            m_pivotRays.Add(ray, n);
        } else {
            double c = f * e;
            if (priority == 1 && scaling == 1) {
                // Spreads the rounding remainder over the copies. With 9 copies on the rail of
                // 100, s is 11.333, so c is 9.333 instead of 10, and 9 lengths with 8 gaps of 2
                // make 100 again. Only x is stretched.
                c = f * e + (s - g - eb);
                scaleV.x = e > 0 ? c / e : 1.0;
            }
            V3 q1, q2, p1, p2;
            at(dist, q1, p1);
            at(dist + c, q2, p2);
            V3 chord = q2 - q1;
            const double l = chord.Length();
            if (l > 0) dir = chord * (1.0 / l);
            // On a bend the chord is shorter than the copy. The last copy is moved back by the
            // difference, 0.2 for a chord of 9.8 and a length of 10, so that it ends where the
            // chord ends.
            if (priority == 0 && i == n - 1 && l > 0) p1 = p1 + dir * (l - c);
            point = p1;
            // With the count kept, s - eb is the gap: a copy of 10 advances by 10 + 12.5.
            // Otherwise the given gap is used.
            dist += priority == 0 ? c + s - eb : c + g;
            V3 w1, w2;
            cs.CalcPntCsToWorld(w1, p1);
            cs.CalcPntCsToWorld(w2, p2);
            m_chordPnts.Add(w1, 2 * n);
            m_chordPnts.Add(w2, 2 * n);
        }
        // Without a direction no system can be built, so this copy is skipped; the distance has
        // already moved on and the following copies keep their places.
        if (dir.x == 0 && dir.y == 0 && dir.z == 0) continue;
        CSys<double> copy;
        if (!copy.AllocIRight(point, dir, z)) {
            // Along the tool's Z: the copy keeps the tool's Y axis.
            copy.origin = point;
            copy.I = dir;
            copy.I.Normalize();
            copy.J = V3(0, 1, 0);
            copy.K = copy.I.Cross(copy.J);
            copy.K.Normalize();
        }
        // The copy's x axis runs along the rail, which is why the spacing above is based on
        // dat.size.x.
        AddClone(&copy, &scaleV, dat, rand, tol, n);
    }
}

// ---- drawing ----

void CloneObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    const SceneTool* tool = Tool();
    if (!tool || !tool->IsPhased()) return;
    if (IntOf(SrcP(), CloneSrcOpt::kType) == 0 && m_elem.inPnts.m_count > 0) {
        CSys<double> g;
        CalcSrcSceneCSys(g);
        BBox<double, false> box;
        g.CalcBoxWorldToCs(box, m_elem.inPnts);
        v.DRAW_CSYS_BOXCS(g, box, e_Brush(0));
        const V3 p = VecOf(SrcP(), CloneSrcOpt::kPivot);
        const double y = box.min.y + (box.max.y - box.min.y) * p.y;
        const double zz = box.min.z + (box.max.z - box.min.z) * p.z;
        V3 origin;
        // On a bound axis the pivot fraction has no effect, so a line over the whole width
        // replaces the cross and the axes are drawn at its middle.
        if (IsBoundX()) {
            V3 a, b;
            g.CalcPntCsToWorld(a, box.min.x, y, zz);
            g.CalcPntCsToWorld(b, box.max.x, y, zz);
            v.DRAW_LINE(a, b, e_Brush(1));
            origin = (a + b) * 0.5;
        } else {
            g.CalcPntCsToWorld(origin, box.min.x + (box.max.x - box.min.x) * p.x, y, zz);
            v.DRAW_CROSS(origin, 6, g, e_Brush(1));
        }
        g.origin = origin;
        v.DRAW_CSYS_XY(g, e_Brush(1), 100);
    }
    if (const CsTool* cs = CsToolC()) {
        for (int i = 0; i < m_pivotRays.m_count; ++i)
            v.DRAW_RULER(m_pivotRays.m_array[i].origin, m_pivotRays.m_array[i].direction, 5, e_Brush(1));
        CSys<double> frame;
        const V3 normal = cs->CalcToolCSys(frame) ? frame.K : V3(0, 0, 1);
        // The points are stored in pairs, start and end of a copy, hence the step of 2 and the
        // test of i + 1.
        for (int i = 0; i + 1 < m_chordPnts.m_count; i += 2) {
            V3 d = m_chordPnts.m_array[i + 1] - m_chordPnts.m_array[i];
            d.Normalize();
            const V3 mark = d.Cross(normal);
            v.DRAW_RULER(m_chordPnts.m_array[i], mark, 5, e_Brush(1));
            v.DRAW_RULER(m_chordPnts.m_array[i + 1], mark, 5, e_Brush(1));
        }
    }
    for (int k = 0; k < m_polys.insts.Count(); ++k)
        if (const ShpInst* inst = m_polys.insts[k]) v.DRAW_INST_COL(*inst, e_Brush(1));
    if (IsSceneColl())
        for (int k = 0; k < m_scene->m_polys.insts.Count(); ++k)
            if (const ShpInst* inst = m_scene->m_polys.insts[k]) v.DRAW_INST_COL(*inst, e_Brush(0));
    const CVolumes* volumes = m_area.Obj() ? m_area->m_volumes : nullptr;
    // Draws the cutting volumes under the conditions that let AddClone cut, so an area left from
    // an earlier build does not show.
    if (!volumes || BooleanValue() == 0 || !IsAreaPick()) return;
    for (int j = 0; j < volumes->Count(); ++j)
        if (const CutEdg* cut = volumes->objs[j])
            for (int k = 0; k < cut->pols.Count(); ++k)
                if (const Pol* pol = cut->pols[k]) v.DRAW_POLYGON(*pol, e_Brush(1));
}

bool CloneObj::CalcVptBox(BBox2D<double, false>& box, const Viewport& v) const
{
    // Other source types and views get no box from here; the source must have points that can be
    // measured.
    if (v.m_viewType > 5 || IntOf(SrcP(), CloneSrcOpt::kType) != 0 || m_elem.inPnts.m_count <= 0) return false;
    CSys<double> g;
    CalcSrcSceneCSys(g);
    BBox<double, false> src;
    g.CalcBoxWorldToCs(src, m_elem.inPnts);
    V3 a, b;
    g.CalcPntCsToWorld(a, src.min);
    g.CalcPntCsToWorld(b, src.max);
    Vec2<double> pa, pb;
    v.CalcPntWorldToVpt(pa, a);
    v.CalcPntWorldToVpt(pb, b);
    box.set = true;
    // Starts the box at one projected corner and lets AddPnt extend it, because the projection may
    // swap which corner has the smaller coordinates.
    box.min = box.max = pa;
    box.AddPnt(pb);
    return true;
}
