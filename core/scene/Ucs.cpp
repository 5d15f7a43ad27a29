// Ucs: the user coordinate system made from an event, its corner placement, projections and drawing.
#include "core/scene/Ucs.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/StepRound.h"
#include "core/foundation/SysIO.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/mesh/Pol.h"
#include "core/options/Opt.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneTool.h"

#include <cmath>
#include <cstring>
#include <new>

// Makes the construction plane for a mouse event and answers questions about it. Alloc picks the
// source of the frame: the scene's previous UCS, the viewport's view system, the polygon under the
// mouse or the ground frame. The Auto branch then writes its result back as the previous UCS,
// which later events reuse. Corner placement and the area box read the polygon through the owned
// pick, so the pick has to be set before them. The projections turn a mouse ray into a point on
// the plane, and drawing needs the defined flag that Alloc sets.
const s_TagDecl Ucs::kTags[] = {
    ValueTag<IntCell, 0>("UcsPol"),
    ValueTag<ec_Corn4, 0>("Corner"),
};

namespace {
constexpr int kModeOff = 0;
constexpr int kModeAuto = 1;
constexpr int kModeFix = 2;

// Null without options or when the item is of another class; the callers then fall back to their
// defaults.
const SnapOpt* SnapOptC()
{
    const Opt* opt = g_opt.Obj();
    return opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
}

// Tolerates a null cell, a missing tag and a tag without a value, so callers can pass the result
// straight to dynamic_cast, which turns null into null.
const Cell* ItemValue(const HCell* h, int position)
{
    const Tag* tag = h ? h->TagValueAt(position) : nullptr;
    return tag ? tag->Value() : nullptr;
}

// The UCS mode; "Auto" without options.
int UcsMode()
{
    const EnumICell* c = dynamic_cast<const EnumICell*>(ItemValue(SnapOptC(), SnapOpt::kMode));
    return c ? c->Int() : kModeAuto;
}

// Without options the grid counts as off, whereas a missing mode counts as Auto.
bool GridOn()
{
    const BoolCell* c = dynamic_cast<const BoolCell*>(ItemValue(SnapOptC(), SnapOpt::kGrid));
    return c && c->Value();
}

// The axis -1 of a UCS not yet made and the perspective value 6 both fail this test.
bool IsOrthoAxis(int axis) { return axis >= 0 && axis <= 5; }

// The view axis of the event's viewport; 6 without one.
int EventAxis(const BEvent& ev)
{
    const Viewport* v = ev.viewport.Obj();
    return v && IsOrthoAxis(v->m_viewType) ? v->m_viewType : Viewport::kPerspective;
}

// The world axis along which v has its largest component in magnitude (the earlier of equals),
// with that component's sign.
Vec3<double> DominantAxis(const Vec3<double>& v)
{
    // Starting at x means a zero vector gives (1, 0, 0). For example (0.2, -0.9, 0.4) gives (0,
    // -1, 0).
    int best = 0;
    for (int a = 1; a < 3; ++a)
        if (std::fabs(v[a]) > std::fabs(v[best])) best = a;
    Vec3<double> out(0.0, 0.0, 0.0);
    out[best] = v[best] < 0.0 ? -1.0 : 1.0;
    return out;
}
}  // namespace

// A new UCS holds the ground frame, so a system read before the first Alloc is never garbage.
Ucs::Ucs() : m_csys(GroundCSys()) {}

// The copy keeps the source's flag: a copy of a UCS never computed is not made valid.
Ucs::Ucs(const Ucs& other) : Ucs() { Copy(other); }

Ucs* Ucs::Clone() const { return new (std::nothrow) Ucs(*this); }

Ucs::~Ucs() { m_pick.ResetObj(); }

void Ucs::Copy(const Cell& other)
{
    if (const Ucs* u = dynamic_cast<const Ucs*>(&other)) Copy(*u);
    else HCell::Copy(other);
}

void Ucs::Copy(const Ucs& other)
{
    if (&other == this) return;
    HCell::Copy(other);
    SetPick(other.m_pick.Obj());
    m_axis = other.m_axis;
    m_csys = other.m_csys;
    m_defined = other.m_defined;
}

void Ucs::CopyValue(const Cell& other)
{
    if (&other == this) return;
    HCell::CopyValue(other);
    // other is still typed as Cell here, so this reaches the overload that tests the class: a
    // source that is no Ucs brings no pick, axis or system.
    Copy(other);
}

int Ucs::StatTagFind149(const char* name, int& n)
{
    // Written before the null test, so n holds an item number even when the result is -1.
    n = kUcsPolItem;
    if (!name) return -1;
    if (std::strcmp(name, "Corner") == 0) {
        n = kCornerItem;
        return kCorner;
    }
    if (std::strcmp(name, "UcsPol") == 0) return kUcsPol;
    return -1;
}

CSys<double> Ucs::GroundCSys()
{
    CSys<double> cs;
    cs.I = Vec3<double>(1.0, 0.0, 0.0);
    cs.J = Vec3<double>(0.0, 0.0, 1.0);
    cs.K = Vec3<double>(0.0, 1.0, 0.0);
    cs.origin = Vec3<double>(0.0, 0.0, 0.0);
    return cs;
}

int Ucs::CornerValue() const
{
    const EnumICell* c = dynamic_cast<const EnumICell*>(ItemValue(this, kCorner));
    return c ? c->Int() : 0;
}

int Ucs::UcsPolValue() const
{
    const IntCell* c = dynamic_cast<const IntCell*>(ItemValue(this, kUcsPol));
    return c ? c->Int() : 0;
}

// The clone is made before the old pick is replaced, so pick may be the one this UCS already
// holds.
void Ucs::SetPick(const WrapPick* pick) { m_pick.SetObj(pick ? pick->Clone() : nullptr); }

void Ucs::SetObjPick(const SSlave<GObj>& obj, const GeomPick<double>& gp)
{
    WrapPick* w = new (std::nothrow) WrapPick(gp, SSlave<Wrap>());
    if (w) w->m_obj = obj;
    // When memory is short w is null and the old pick is dropped, rather than left pointing at
    // other geometry.
    m_pick.SetObj(w);
}

// ---- allocation ----

void Ucs::Alloc(BEvent& ev, Scene& scene, int corner)
{
    Ucs* prev = scene.PrevUcsP();
    const int mode = UcsMode();
    const Viewport* v = ev.viewport.Obj();
    const int axis = EventAxis(ev);
    const bool ortho = v && IsOrthoAxis(axis);

    // Both this case and the next need a previous UCS. Without one, Off and Fix fall through to
    // the Auto branch, which makes the first system.
    if (prev && mode == kModeFix) {
        Copy(*prev);
    } else if (prev && mode == kModeOff) {
        m_axis = axis;
        m_csys = ortho ? v->m_view : GroundCSys();
        // View-aligned: the UCS no longer stands on the picked geometry.
        m_pick.ResetObj();
    } else {
        m_axis = axis;
        // The corner has to be in the tag before AllocOnPolPick runs, because that reads it back
        // through CornerValue.
        if (EnumICell* c = dynamic_cast<EnumICell*>(TagValueAt(kCorner) ? TagValueAt(kCorner)->Value() : nullptr))
            c->IntM() = corner;
        if (ortho) {
            // The same view axis keeps the previous system with its origin, so the plane stays put
            // between events. A change of axis takes the view's directions and starts again at the
            // world origin.
            if (prev && prev->m_axis == axis) {
                m_csys = prev->m_csys;
            } else {
                m_csys = v->m_view;
                m_csys.origin = Vec3<double>(0.0, 0.0, 0.0);
            }
            m_pick.ResetObj();
        } else if (!AllocOnPolPick(ev, scene)) {
            // Nothing under the mouse (or no snapping engine): the ground, standing on nothing.
            m_csys = GroundCSys();
            m_pick.ResetObj();
        }
        // The previous UCS is a copy of a made UCS, so it counts as made too.
        m_defined = true;
        // Copy takes over the defined flag, so the flag is set before this. The test against this
        // covers a call on the scene's own previous UCS.
        if (Ucs* p = scene.PrevUcsDefer())
            if (p != this) p->Copy(*this);
    }
    m_defined = true;
}

bool Ucs::AllocOnPolPick(BEvent& ev, Scene& scene)
{
    SysIO* io = sys.ObjDefer();
    if (!io) return false;
    // LightWave lays the UCS through the scene's snapping engine, when it has one.
    if (io->HostBuild() == SysIO::HostBuild_LightWave) {
        Snap* engine = dynamic_cast<Snap*>(scene.SnapEngine());
        return engine && engine->PickUcs(*this, ev);
    }
    const Viewport* v = ev.viewport.Obj();
    if (!v) return false;
    SObject<EventPick> found;
    if (!scene.CalcPolPick(found) || !found || !found->wrapPick) return false;

    // Set before the corner search, which reads the polygon from m_pick.
    SetPick(found->wrapPick.Obj());
    Vec3<double> c = found->pnt;
    Vec3<double> corner;
    // Without a polygon corner, as for a surface pick, the origin stays at the picked point.
    if (CalcPolPickCorner(corner, CornerValue(), v->m_view)) c = corner;
    Vec3<double> hint = DominantAxis(v->m_view.J);
    const double a = found->norm.Angle(hint);
    // A hint parallel to the normal fixes no direction in the plane. The cyclic shift turns it
    // into a perpendicular world axis: (0, 1, 0) becomes (0, 0, 1).
    if (a < kHintLo || a > kHintHi) hint = Vec3<double>(hint.z, hint.x, hint.y);
    CSys<double> cs;
    if (!cs.AllocKport(c, found->norm, hint)) {
        m_pick.ResetObj();
        return false;
    }
    m_csys = cs;
    return true;
}

// ---- the picked polygon ----

void Ucs::RefreshCorn(SceneTool& tool)
{
    Tag* tag = TagValueAt(kCorner);
    if (!tag || !tag->IsDirty()) return;
    // The tag is refreshed before the pick is checked, so a corner change is taken in even when
    // there is no polygon to move to.
    tag->Refresh();
    if (!m_defined || !IsPickPol()) return;
    Vec3<double> n;
    if (!CalcPolPickCorner(n, CornerValue(), m_csys)) return;
    const Vec3<double> w = n - m_csys.origin;
    // Measured against the old origin, so it must come before the origin is overwritten. In the
    // ground frame at 0, a corner at (2, 0, 3) gives the shift (2, 3).
    const Vec2<double> d(w.Dot(m_csys.I), w.Dot(m_csys.J));
    m_csys.origin = n;
    tool.WorkUcsOriginModif(d);
}

bool Ucs::PickPolWorld(VectorArray<Vec3<double>, double>& out) const
{
    const Pol* pol = PickPolP();
    if (!pol || !pol->ExportPolPntChain(out)) return false;
    if (const CSys<double>* cs = m_pick->m_cs.Obj())
        for (int k = 0; k < out.m_count; ++k) cs->CalcPntCsToWorld(out.m_array[k], Vec3<double>(out.m_array[k]));
    return true;
}

bool Ucs::CalcPolPickCorner(Vec3<double>& out, int corner, const CSys<double>& cs) const
{
    VectorArray<Vec3<double>, double> world;
    if (!PickPolWorld(world)) return false;
    VectorArray<Vec2<double>, double> plane;
    cs.CalcPntsWorldToCs(plane, world);
    // plane and world share their indices, so the corner found in 2D selects the matching world
    // point. out is written only after the index is checked.
    const int k = plane.FindCornerPoint2D(corner);
    if (k < 0 || k >= world.m_count) return false;
    out = world.m_array[k];
    return true;
}

BBox2D<double, false> Ucs::CalcAreaBoxCS() const
{
    BBox2D<double, false> box;
    VectorArray<Vec3<double>, double> world;
    if (!PickPolWorld(world) || world.m_count == 0) return box;
    for (int k = 0; k < world.m_count; ++k) {
        const Vec3<double> w = world.m_array[k] - m_csys.origin;
        const Vec2<double> p(w.Dot(m_csys.I), w.Dot(m_csys.J));
        // The first point opens the box with zero size; starting from the unset box and adding
        // points would have no defined start.
        if (k == 0) box.Set2Pnt(p, p);
        else box.AddPnt(p);
    }
    return box;
}

bool Ucs::CalcDrawGrid(double& step, const Viewport& v) const
{
    step = ViewportGridUnitOption();
    // With a step of 0.1, a pixel size of 0.03 passes (0.09) and 0.04 does not (0.12). step is set
    // in both cases.
    return 3.0 * v.m_pixelSize <= step;
}

// ---- projections ----

void Ucs::ProjectEventToCSysCS(Vec2<double>& out, const BRay<double>& ray, int axis) const
{
    // The axis shortcut holds only in the view the UCS was made in; for other views the ray is
    // intersected as in perspective.
    m_csys.IntersectEventCSysCsFast(out, ray, axis == m_axis ? axis : Viewport::kPerspective);
}

void Ucs::ProjectEventToCSys(Vec3<double>& out, const BRay<double>& ray, int axis) const
{
    if (IsOrthoAxis(axis) && axis == m_axis) {
        // The view looks along a world axis, so only that coordinate changes. If the index is 1
        // and the plane's origin has y = 0, a ray from (2, 5, 3) lands on (2, 0, 3).
        const int z = Viewport::zpaxis[axis];
        out = ray.origin;
        out[z] = m_csys.origin[z];
        return;
    }
    // A direction lying in the plane drops perpendicularly; one exactly parallel leaves out.
    m_csys.IntersectEventCSys(out, ray);
}

Vec2<int> Ucs::ProjectEventToGridCS(Vec2<double>& out, const BRay<double>& ray, int axis) const
{
    ProjectEventToCSysCS(out, ray, axis);
    const double s = ViewportGridUnitOption();
    // A step RoundToStep refuses, or a node index beyond 32 bits, leaves the plain plane point.
    double x = out.x, y = out.y;
    // Rounding works on the copies x and y, so when the second one is refused, out does not end up
    // with just one coordinate rounded.
    int32_t i = 0, j = 0;
    if (!RoundToStep(x, s, &i) || !RoundToStep(y, s, &j)) return Vec2<int>(0, 0);
    out = Vec2<double>(x, y);
    return Vec2<int>(i, j);
}

Vec2<int> Ucs::ProjectEventToGrid(Vec3<double>& out, const BRay<double>& ray, int axis) const
{
    Vec2<double> p;
    const Vec2<int> ij = ProjectEventToGridCS(p, ray, axis);
    m_csys.CalcPntCsToWorld(out, p.x, p.y, 0.0);
    return ij;
}

bool Ucs::IsEqualPick(const EventPick& p) const
{
    const WrapPick* a = m_pick.Obj();
    const WrapPick* b = p.wrapPick.Obj();
    if (!a || !b || !a->m_pick || !b->m_pick) return false;
    // The node comparison is used when at least one side has no snap object; two picks with
    // neither object nor node in common never match.
    if (!a->m_obj.IsEmpty() && !b->m_obj.IsEmpty()) {
        if (a->m_obj.Object() != b->m_obj.Object()) return false;
    } else if (a->m_wrap.IsEmpty() || a->m_wrap.Object() != b->m_wrap.Object()) {
        return false;
    }
    return a->m_pick->ItemI() == b->m_pick->ItemI();
}

// ---- drawing ----

void Ucs::Draw(Viewport& v, const BEvent& ev, e_Brush brush) const
{
    // A system never computed stands nowhere.
    if (!m_defined) return;
    if (UcsPolValue() != 0)
        if (const Pol* pol = PickPolP()) {
            if (const CSys<double>* cs = m_pick->m_cs.Obj()) v.DRAW_POLYGON(*pol, *cs, BRUSH_WHITE);
            else v.DRAW_POLYGON(*pol, BRUSH_WHITE);
        }
    // Alignment 0 means the plane is seen edge-on, where the full symbol would collapse to a line.
    if (v.CalcAlignment(m_csys) == 0) v.DRAW_AXIS(m_csys.origin, m_csys.origin + m_csys.I, brush);
    else v.DRAW_UCS(m_csys, brush, kSymbolSize);

    if (!GridOn()) return;
    const Vec2<int> cursor(ev.gridI, ev.gridJ);
    if (IsOrthoAxis(v.m_viewType)) {
        if (IsOrthoAxis(m_axis)) {
            v.DRAW_ORTHO_GRID(m_csys, cursor);
            return;
        }
        // The UCS was not made in an orthographic view, so its plane may stand at any angle to
        // this one. Within 0.001 radians of a right angle between the normals the grid would fall
        // onto a single line and is left out.
        const double a = m_csys.K.Angle(v.m_view.K);
        if (a > kEdgeOnLo && a < kEdgeOnHi) return;
    } else if (v.m_viewType != Viewport::kPerspective) {
        return;
    }
    v.DRAW_UCS_GRID(m_csys, cursor);
}
