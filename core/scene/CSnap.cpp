// The snapping engine's data, its candidate collection (AllocBH) and the proximity tests of its
// items (IsSurfNear and the others).
#include "core/scene/CSnap.h"

#include "core/curves/Cur.h"
#include "core/curves/NurbsSurface.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/Pol.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "core/scene/Scene.h"
#include "core/sort/Compiler.h"

#include <cmath>
#include <new>

// Pairs with the extern template declaration in the header: units that include it do not
// instantiate the double version themselves but link to this one, so removing the line leaves them
// with an unresolved symbol.
template double ProjectionPntToEdgAxis(Vec3<double>&, const Vec3<double>&, const Vec3<double>&, const Vec3<double>&,
                                       e_PAxis);

namespace {
using V3 = Vec3<double>;
using Seg = BaseSegment<double>;

// The smallest step by which the candidate lists and the outer containers of nearSeg and nearEdg
// grow.
constexpr int kGrow = 16;
// How many polygons ahead the candidate filter asks for their bounds.
constexpr int kAhead = 24;
// The precision the nearest-point searches converge to.
constexpr double kSearchEps = 1e-10;
// Polygon faces and trimmed-surface interiors: the tolerance of their hit tests.
constexpr double kFaceTol = 1e-10;

// Axes 0 to 5 index the xpaxis and ypaxis tables. Any other value takes the perspective path, so
// this test has to come before an axis is used as an index or cast for an in-plane search.
bool IsAxisView(int axis) { return axis >= 0 && axis <= 5; }

// A candidate list grows by half its length (at least kGrow), so that a view in which most items
// are candidates still fills it in linear time.
int Grow(const DynamicArray<int>& a) { return a.m_count / 2 > kGrow ? a.m_count / 2 : kGrow; }

// A viewport whose pixel size is zero, negative or not a number is treated like a missing one, so
// the snap radius built from this value does not collapse to zero.
double PixelSize(const BEvent& ev)
{
    const Viewport* v = ev.viewport.Obj();
    return v && v->m_pixelSize > 0.0 ? v->m_pixelSize : BEvent::kPixNoViewport;
}

// The view normal of a perspective event: the viewport's Z axis, else the mouse ray's direction.
V3 ViewNormal(const BEvent& ev)
{
    const Viewport* v = ev.viewport.Obj();
    return v ? v->m_view.K : ev.ray.direction;
}

// A bubble brought up to date for the perspective view from its box.
const BBubble<double>& PerspBubble(BBubble<double>& b, const BBox<double, false>& box)
{
    // b.axis records the view the bubble was last built for. Only a bubble of another view is
    // rebuilt, and the result stays in the item, so later queries in the same view reuse it. The
    // box must be up to date before this is called.
    if (b.axis != PAXIS_NONE) b.SetBox(box, PAXIS_NONE);
    return b;
}

// The bound tests of one event, with what every item shares worked out once (the same operations
// as the event's own radius and ray distance, so the answers are theirs).
struct Reach {
    // Chooses which half of the members is filled: the plane axes and limits in an axis view, the
    // ray and eye values in perspective. The other half keeps its defaults and must not be read.
    bool persp = false;
    // Axis views: an item's box, widened by d, overlaps the square of half-size d around the
    // current point on the view's plane axes x and y.
    double V3::*x = &V3::x;
    // Pointers to members fix the two plane axes once in the constructor, so Box compares the
    // right coordinates without looking at the axis for each item.
    double V3::*y = &V3::y;
    double d = 0.0;
    double hiX = 0.0, loX = 0.0, hiY = 0.0, loY = 0.0;
    // Perspective: the radius at a bubble's centre reaches its distance from the mouse ray less
    // its radius (BEvent::CalculateSnapThresholdPERSP, BRay::Dist3D).
    bool scaled = false;
    // The quick rejection in Bubble must never drop an item that the exact test would accept. This
    // factor widens its squared limit by about a millionth to absorb rounding.
    static constexpr double kBoundSlack = 1.000001;
    double r = 0.0, toOrigin = 0.0, dirLen = 0.0, dirLen2 = 0.0, rPerEye = 0.0;
    V3 eye{0.0, 0.0, 0.0}, o{0.0, 0.0, 0.0}, dir{0.0, 0.0, 0.0};

    Reach(const BEvent& ev, int pixels)
    {
        const int axis = ev.NewPAxis();
        persp = !IsAxisView(axis);
        d = double(pixels) * PixelSize(ev);
        if (!persp) {
            x = Member(Viewport::xpaxis[axis]);
            y = Member(Viewport::ypaxis[axis]);
            const V3& q = ev.outPnt;
            // Both the box and the square are widened by d, so overlap means min - d <= q + d and
            // q - d <= max + d. The second is rearranged to q - 2d <= max, which leaves Box
            // nothing to add to max. With q = 10 and d = 2, hiX is 12 and loX is 6: a box starting
            // at 14 still passes, one starting at 15 does not, and one ending at 5 is rejected.
            hiX = q.*x + d;
            loX = q.*x - d - d;
            hiY = q.*y + d;
            loY = q.*y - d - d;
            return;
        }
        r = d;
        o = ev.ray.origin;
        dir = ev.ray.direction;
        dirLen = dir.Length();
        dirLen2 = dir.Length2();
        if (const Viewport* v = ev.viewport.Obj()) {
            eye = v->m_eye.origin;
            toOrigin = (eye - o).Length();
            // Depth scaling divides by the distance from the eye to the ray's origin. When the two
            // nearly coincide, or there is no viewport, the plain radius r is used at every depth
            // instead.
            scaled = toOrigin >= BEvent::kMinEyeDist;
            if (scaled) rPerEye = r / toOrigin;
        }
    }
    static double V3::*Member(int a) { return a == 0 ? &V3::x : (a == 1 ? &V3::y : &V3::z); }
    // For a valid box. All four sides are compared without branching: the filter runs over every
    // item of the object.
    bool Box(const BBox<double, false>& b) const
    {
        // The comparisons are joined with & on ints, so all four are evaluated and nothing is
        // skipped. They are written as "not greater", so a box that just touches the square counts
        // as overlapping.
        return (int(!(b.min.*x - d > hiX)) & int(!(loX > b.max.*x)) & int(!(b.min.*y - d > hiY)) &
                int(!(loY > b.max.*y))) != 0;
    }
    // BBox::IsValid, without branching.
    static bool Valid(const BBox<double, false>& b)
    {
        // A flat box, with max equal to min on an axis, is valid; planar and axis-parallel items
        // depend on that. A box that was never set fails whatever its coordinates hold.
        return (int(b.set) & int(b.max.x >= b.min.x) & int(b.max.y >= b.min.y) & int(b.max.z >= b.min.z)) != 0;
    }
    bool Bubble(const BBubble<double>& b) const
    {
        // Far items go without a square root: the radius at the centre is at most its value over
        // the sum of |eye - centre|'s components, and an item farther from the ray than that
        // bound (with a margin far above rounding) cannot pass the exact test below.
        const V3 ec = eye - b.center;
        // The sum of absolute components is never below the length, so this bound is never below
        // the exact reach plus the bubble's radius. With r = 2, toOrigin = 10 and an eye offset of
        // (3, 4, 0), the sum 7 gives 1.4, while the true length 5 gives 1.0.
        const double bound = (scaled ? rPerEye * (std::fabs(ec.x) + std::fabs(ec.y) + std::fabs(ec.z)) : r) + b.radius;
        // The squared cross product equals the squared distance from the ray's line times dirLen2,
        // so both sides compare without a root or a division. A negative bound would turn positive
        // when squared; such items are left to the exact test.
        if (bound >= 0.0 && (o - b.center).Cross(dir).Length2() > bound * bound * dirLen2 * kBoundSlack) return false;
        // The radius grows in proportion to the distance from the eye: r = 2 at toOrigin = 10
        // becomes 6 for a bubble centre 30 away from the eye.
        const double reach = scaled ? r * ((eye - b.center).Length() / toOrigin) : r;
        return reach >= (o - b.center).Cross(dir).Length() / dirLen - b.radius;
    }
    // The item by its bubble (made for the perspective view from box when needed) or its box.
    bool Item(BBubble<double>& b, const BBox<double, false>& box) const
    {
        if (!persp) return (int(Valid(box)) & int(Box(box))) != 0;
        // A bubble already made for this view is read first: it rejects most items alone, without
        // their box being read. Both must hold, so the answer is the same in either order.
        if (b.axis == PAXIS_NONE) return Bubble(b) && box.IsValid();
        // The order matters here, unlike in the line above: PerspBubble builds the bubble from the
        // box, so the box must be known to be valid first.
        return box.IsValid() && Bubble(PerspBubble(b, box));
    }
};

// The edge's segment when it is usable for snapping: outer, not singular, not a single point.
Seg* UsableEdge(Surf& s, int ih, int e)
{
    // The candidate lists hold plain indexes, so both the loop and the edge are checked against
    // the surface as it is now before anything is read. A null result tells the caller to pass
    // over this edge and go on.
    if (ih < 0 || ih >= s.IhCount() || e < 0 || e >= s.EdgCount(ih)) return nullptr;
    if (!s.IsEdgOuterNotSing(ih, e)) return nullptr;
    Seg* g = s[ih][e];
    return g && !g->IsSingularPnt() ? g : nullptr;
}

// Periodic when the first knot differs from knot p or the last from knot m - 1 - p.
bool IsPeriodic(const BKnot<double>& k)
{
    // For degree 2, the knots 0 0 0 1 1 1 give k[0] = k[2] and k[5] = k[3], hence not periodic,
    // while 0 1 2 3 4 5 differ at both ends and are. Knots are compared exactly, without a
    // tolerance.
    const int p = k.degree, m = k.Count();
    // Below 2p + 2 knots there is not one full set of p + 1 knots for each end, so the vector is
    // reported as not periodic. The check also keeps the indexes below within the vector.
    if (p < 1 || m < 2 * p + 2) return false;
    return k[0] != k[p] || k[m - 1] != k[m - 1 - p];
}
}  // namespace

bool Snap::CalcObjCSys(CSys<double>&) { return false; }

CSnap::CSnap(Elements& elements, st_SNAP_OPTIONS& options) : Snap(elements), res(options) {}

CSnap::~CSnap() = default;

void CSnap::FreeSnapObj()
{
    res.projPnts.Reset();
    res.Reset();
    ResetGeom();
    // The candidate lists hold indexes into the geometry dropped just above, so they are emptied
    // along with it. Setting the count to zero keeps the storage for the next query. nearSeg and
    // nearEdg need no clearing here, because their entries count only up to the lengths of nearCur
    // and nearSurf.
    nearCur.m_count = 0;
    nearPol.m_count = 0;
    nearSurf.m_count = 0;
}

void CSnap::ResetGeom()
{
    // CurveBoxes checks a snapshot only by its number of curves. One that survived a refill with
    // the same number of curves would be taken as current and filter by the old boxes, so it goes
    // together with the geometry.
    m_curBoxes.Reset();
    Snap::ResetGeom();
}

const BEvent* CSnap::EventC() const { return m_scene && m_scene->SnapEngine() == this ? m_scene->EventM() : nullptr; }

BEvent* CSnap::EventM() { return m_scene && m_scene->SnapEngine() == this ? m_scene->EventM() : nullptr; }

// ---- candidates ----

DynamicArray<int>* CSnap::SegList(int k)
{
    // Fills every slot up to k, so that slot k always belongs to candidate k. AllocBH passes the
    // current length of nearCur, so a call there adds one list at most.
    while (nearSeg.Count() <= k)
        if (!nearSeg.Move(new (std::nothrow) DynamicArray<int>(), kGrow)) return nullptr;
    return nearSeg[k];
}

DynamicArray<int>* CSnap::EdgList(int k, int ih)
{
    while (nearEdg.Count() <= k)
        if (!nearEdg.Move(new (std::nothrow) Container<DynamicArray<int>>(), kGrow)) return nullptr;
    // A reused container keeps the loop lists of whichever surface held this slot before, so it
    // may have more loops than the present surface. That is why IsSurfNear takes the smaller of
    // the two counts and CheckCandidates asks only for enough lists.
    Container<DynamicArray<int>>& loops = *nearEdg[k];
    while (loops.Count() <= ih)
        if (!loops.Move(new (std::nothrow) DynamicArray<int>(), 4)) return nullptr;
    return loops[ih];
}

void CSnap::AllocBH(const BEvent& ev, bool curves, bool polygons, bool surfaces)
{
    nearCur.m_count = 0;
    nearPol.m_count = 0;
    nearSurf.m_count = 0;
    // Every slot is emptied, spare ones included: slots are handed out by position, so one reused
    // for another curve would otherwise still list the previous curve's segments.
    for (int k = 0; k < nearSeg.Count(); ++k)
        if (nearSeg[k]) nearSeg[k]->m_count = 0;
    for (int k = 0; k < nearEdg.Count(); ++k)
        if (Container<DynamicArray<int>>* loops = nearEdg[k])
            for (int j = 0; j < loops->Count(); ++j)
                if ((*loops)[j]) (*loops)[j]->m_count = 0;

    // Built once per event and shared by the three kinds of item. It copies what it needs of the
    // event's point, ray and viewport, so a later change of the event calls for a new AllocBH.
    const Reach reach(ev, res.opts->snapThresholdPix);

    if (curves) {
        Container<Cur>& curs = m_curs.curs;
        // Curve ci, whose own bound reaches the cursor, with its segments that do.
        auto take = [&](int ci, Cur& c) {
            // The list is fetched for the position the curve is about to take, and the curve is
            // added only after its segments. If no list can be had, the curve is left out, and
            // nearCur and nearSeg stay in step.
            DynamicArray<int>* segs = SegList(nearCur.m_count);
            if (!segs) return;
            for (int si = 0; si < c.segs.Count(); ++si) {
                Seg* s = c.segs[si];
                if (s && reach.Item(s->bubble, s->box)) segs->Add(si, Grow(*segs));
            }
            // The curve is added even when none of its segments reaches the cursor. Its segment
            // list is then empty, and IsCurveNear finds nothing for it.
            nearCur.Add(ci, Grow(nearCur));
        };
        // In an axis view a curve's test reads its box alone: the snapshot answers it.
        if (const CurBoxes* boxes = reach.persp ? nullptr : CurveBoxes()) {
            KALDO_ASSERT(boxes->Matches(m_curs), "curve boxes of other curves");
            boxes->ForBlocks([&](const CurBoxes::Block& b) { return reach.Box(b.box); },
                             [&](int ci, const CurBoxes::Item& it) {
                                 // it.valid takes the place of the null and box checks of the
                                 // other branch: the curve is dereferenced on the strength of it.
                                 if (it.valid && reach.Box(it.box)) take(ci, *curs[ci]);
                             });
        } else {
            // Used in perspective, and in axis views without a usable snapshot. In perspective,
            // Item may rebuild the curve's bubble and store it in the curve.
            for (int ci = 0; ci < curs.Count(); ++ci) {
                Cur* c = curs[ci];
                if (c && reach.Item(c->bubble, c->box)) take(ci, *c);
            }
        }
    }

    if (polygons) {
        Container<Pol>& pols = m_polys.pols;
        const int n = pols.Count();
        for (int pi = 0; pi < n; ++pi) {
            // The polygons lie apart in memory and the test of each is short: what the filter
            // reads of a polygon some places ahead is asked for now.
            if (pi + kAhead < n)
                if (const Pol* a = pols[pi + kAhead]) {
                    // The fields asked for are ones that the matching branch of Reach::Item reads.
                    // A prefetch is only a hint, so kAhead affects speed and not which polygons
                    // are chosen.
                    if (reach.persp) {
                        KALDO_PREFETCH(&a->bubble.axis);
                        KALDO_PREFETCH(&a->bubble.radius);
                    } else {
                        KALDO_PREFETCH(&a->box.min);
                        KALDO_PREFETCH(&a->box.set);
                    }
                }
            Pol* p = pols[pi];
            // The mesh keeps every polygon's box; one without (no points) cannot be near.
            if (!p || !reach.Item(p->bubble, p->box) || !p->pnts) continue;
            // The 2D form is made the first time a polygon becomes a candidate and is not made
            // again while it exists, so polygons that stay away from the cursor cost nothing here.
            if (!p->pol2D) p->Alloc2d();
            nearPol.Add(pi, Grow(nearPol));
        }
    }

    if (surfaces) {
        Container<Surf>& surfs = m_polys.surfs;
        for (int si = 0; si < surfs.Count(); ++si) {
            Surf* s = surfs[si];
            if (!s) continue;
            const BBox<double, false>& box = s->BoxDEFER();
            if (!box.IsValid()) continue;
            if (!(reach.persp ? reach.Bubble(s->BubbleDEFER(PAXIS_NONE)) : reach.Box(box))) continue;
            // The position this surface takes if it is accepted. Its edge lists are filled under k
            // first and nearSurf grows last, so no entry of nearSurf exists without a list for
            // each of its loops.
            const int k = nearSurf.m_count;
            bool ok = true;
            for (int ih = 0; ih < s->IhCount() && ok; ++ih) {
                DynamicArray<int>* edges = EdgList(k, ih);
                if (!edges) {
                    ok = false;
                    break;
                }
                for (int e = 0; e < s->EdgCount(ih); ++e) {
                    // The outer and not singular test matches the one in UsableEdge, so the filter
                    // does not list edges that the proximity tests would turn down for that
                    // reason.
                    if (!s->IsEdgOuterNotSing(ih, e)) continue;
                    Seg* g = (*s)[ih][e];
                    if (!g) continue;
                    bool near = false;
                    if (reach.persp) {
                        near = reach.Bubble(s->BubbleDEFER(ih, e, PAXIS_NONE));
                    } else {
                        // An edge's box is worked out only when it is first needed. If it is still
                        // invalid after the refresh, the edge has no extent to test and is not
                        // near.
                        if (!g->box.IsValid()) g->RefreshBox();
                        near = g->box.IsValid() && reach.Box(g->box);
                    }
                    if (near) edges->Add(e, Grow(*edges));
                }
            }
            // A surface without loops still gets its (empty) entry.
            if (ok && s->IhCount() == 0 && !EdgList(k, 0)) ok = false;
            if (ok) nearSurf.Add(si, Grow(nearSurf));
        }
    }
    KALDO_ASSERT(CheckCandidates(nullptr), "snap candidates");
}

// Stops at the first broken rule and returns false; why, when given, then points to a string
// literal that the caller must not free. On success why is left untouched, so it should be read
// only after a false result.
bool CSnap::CheckCandidates(const char** why) const
{
    auto fail = [why](const char* w) {
        if (why) *why = w;
        return false;
    };
    const Container<Cur>& curs = m_curs.curs;
    // More lists than candidates is normal, since spare entries are kept from earlier queries;
    // only too few is an error. The same holds for nearEdg and for the loop lists of each surface.
    if (nearSeg.Count() < nearCur.m_count) return fail("a candidate curve without its segment list");
    for (int k = 0; k < nearCur.m_count; ++k) {
        const int ci = nearCur[k];
        if (ci < 0 || ci >= curs.Count() || !curs[ci]) return fail("a candidate curve outside the curves");
        const DynamicArray<int>* segs = nearSeg[k];
        if (!segs) return fail("an empty segment list slot");
        for (int j = 0; j < segs->m_count; ++j)
            if (segs->m_array[j] < 0 || segs->m_array[j] >= curs[ci]->segs.Count())
                return fail("a candidate segment outside its curve");
    }
    for (int k = 0; k < nearPol.m_count; ++k)
        if (nearPol[k] < 0 || nearPol[k] >= m_polys.pols.Count() || !m_polys.pols[nearPol[k]])
            return fail("a candidate polygon outside the polygons");
    if (nearEdg.Count() < nearSurf.m_count) return fail("a candidate surface without its edge lists");
    const Container<Surf>& surfs = m_polys.surfs;
    for (int k = 0; k < nearSurf.m_count; ++k) {
        const int si = nearSurf[k];
        if (si < 0 || si >= surfs.Count() || !surfs[si]) return fail("a candidate surface outside the surfaces");
        const Container<DynamicArray<int>>* loops = nearEdg[k];
        if (!loops || loops->Count() < surfs[si]->IhCount()) return fail("a candidate surface without a loop list");
        for (int ih = 0; ih < surfs[si]->IhCount(); ++ih) {
            const DynamicArray<int>* edges = (*loops)[ih];
            if (!edges) return fail("an empty edge list slot");
            for (int j = 0; j < edges->m_count; ++j)
                if (edges->m_array[j] < 0 || edges->m_array[j] >= surfs[si]->EdgCount(ih))
                    return fail("a candidate edge outside its loop");
        }
    }
    return true;
}

// ---- proximity ----

bool CSnap::NearestOnSeg(DistCut<double>& cut, const BEvent& ev, Seg& s) const
{
    const int axis = ev.NewPAxis();
    const int pixels = res.opts->snapThresholdPix;
    bool found = false;
    if (IsAxisView(axis)) {
        found = s.IteratePntAxis(cut, ev.outPnt, e_PAxis(axis), double(pixels) * PixelSize(ev), kSearchEps);
    } else {
        // The bubble is made from the box, so a missing box is refreshed first. The snap radius is
        // then taken at the bubble's centre, which gives the whole segment one radius whatever its
        // own depth range.
        if (!s.box.IsValid()) s.RefreshBox();
        const BBubble<double>& b = PerspBubble(s.bubble, s.box);
        found = s.IterateRay(cut, ev.ray, ev.CalculateSnapThresholdPERSP(b.center, pixels), kSearchEps);
    }
    // Callers dereference cut.point as soon as this returns true, so a search that reports success
    // without a point counts as a failure.
    return found && cut.point;
}

bool CSnap::IsCurveNear(const BEvent& ev, int i, e_SnapStore pnt, e_SnapStore seg)
{
    if (i < 0 || i >= nearCur.m_count || i >= nearSeg.Count()) return false;
    const int ci = nearCur[i];
    Cur* c = ci >= 0 && ci < m_curs.curs.Count() ? m_curs.curs[ci] : nullptr;
    const DynamicArray<int>* segs = nearSeg[i];
    if (!c || !segs) return false;
    for (int k = 0; k < segs->m_count; ++k) {
        const int si = segs->m_array[k];
        Seg* s = si >= 0 && si < c->segs.Count() ? c->segs[si] : nullptr;
        if (!s) continue;
        // All control points of the segment are offered before deciding, so several may be stored.
        // One stored point ends the test for the whole curve: if segments 3 and 7 are candidates
        // and a point of 3 is stored, neither the nearest point on 3 nor anything of 7 is offered.
        if (pnt != SNAP_SKIP && s->Count() > 0) {
            bool stored = false;
            for (int j = 0; j < s->Count(); ++j) {
                V3 p(0.0, 0.0, 0.0);
                s->CalcCP(p, j);
                const int r = res.AddSnapPoint(ev, p, pnt, nullptr);
                // The callers in this code read the answer of AddSnapPoint in three ways: -2 ends
                // the query as a hit with nothing stored, zero or more is the slot of the stored
                // point, to which the pick is then attached, and any other negative value means
                // the point was not taken.
                if (r == -2) return true;
                if (r >= 0) {
                    res.SetGeomSnapCur(r, ci, si, j);
                    stored = true;
                }
            }
            if (stored) return true;
        }
        if (seg != SNAP_SKIP) {
            DistCut<double> cut;
            if (!NearestOnSeg(cut, ev, *s)) continue;
            const int r = res.AddSnapPoint(ev, *cut.point, seg, nullptr);
            if (r == -2) return true;
            if (r >= 0) {
                res.SetGeomSnapCur(r, ci, si, cut.t);
                return true;
            }
        }
    }
    return false;
}

bool CSnap::IsPolNear(const BEvent& ev, int i, e_SnapStore edge, e_SnapStore face)
{
    if (i < 0 || i >= nearPol.m_count) return false;
    const int pi = nearPol[i];
    Pol* p = pi >= 0 && pi < m_polys.pols.Count() ? m_polys.pols[pi] : nullptr;
    if (!p || !p->pnts) return false;
    const int n = p->chain.m_count;
    if (n < 2) return false;
    const VectorArray<V3, double>& pos = p->pnts->pos;
    // All corner indexes are checked before any is used, because the edge loop below reads pos
    // without further tests. One index out of range rejects the whole polygon.
    for (int k = 0; k < n; ++k) {
        const int a = p->chain.m_array[k];
        if (a < 0 || a >= pos.m_count) return false;
    }
    const int axis = ev.NewPAxis();
    const bool persp = !IsAxisView(axis);
    const V3& q = ev.outPnt;
    const V3 z = ViewNormal(ev);
    const V3& v = ev.ray.direction;
    // Divisor of the projection below: how far the ray direction v advances along the view normal
    // z. Without a viewport z is v itself, and this is its squared length.
    const double zv = z.Dot(v);
    // A ray across the viewing direction projects no edge: the polygon offers nothing.
    if (persp && zv == 0.0) return false;

    if (edge != SNAP_SKIP) {
        bool stored = false;
        for (int k = 0; k < n; ++k) {
            const V3& a = pos.m_array[p->chain.m_array[k]];
            // The modulo closes the outline: with four corners, edge 3 runs from corner 3 back to
            // corner 0. The edge number k in the pick is therefore the position of its start
            // corner in the chain.
            const V3& b = pos.m_array[p->chain.m_array[(k + 1) % n]];
            V3 at(0.0, 0.0, 0.0);
            double t = 0.0;
            if (persp) {
                // Moves the corner along v onto the plane through q with normal z. With z = (0, 0,
                // 1), v = (1, 0, 1), q at the origin and a = (2, 1, 5), the factor is -5 and a2
                // becomes (-3, 1, 0). Both ends move along the same direction, so ratios along the
                // edge survive.
                const V3 a2 = a + v * ((q - a).Dot(z) / zv);
                const V3 b2 = b + v * ((q - b).Dot(z) / zv);
                const V3 ab = b2 - a2;
                const double dd = ab.Dot(ab);
                t = dd > 0.0 ? (q - a2).Dot(ab) / dd : 0.0;
                // Written as "not greater than zero" so that a t that is not a number also becomes
                // 0.
                if (!(t > 0.0)) t = 0.0;
                else if (t > 1.0) t = 1.0;
                // The parameter found on the projected edge is applied to the real one, which is
                // valid because a parallel projection keeps ratios. The point offered thus lies on
                // the polygon's edge in space and not on the view plane.
                at = a + (b - a) * t;
            } else {
                t = ProjectionPntToEdgAxis(at, q, a, b, e_PAxis(axis));
            }
            const int r = res.AddSnapPoint(ev, at, edge, nullptr);
            if (r == -2) return true;
            if (r >= 0) {
                res.SetGeomSnapPol(r, pi, k, t);
                stored = true;
            }
        }
        if (stored) return true;
    }

    // Reached only when no edge point was stored, so edges take precedence over the interior. In
    // an axis view the face is not tested, and a query with edge skipped returns false.
    if (face != SNAP_SKIP && persp) {
        V3 hit(0.0, 0.0, 0.0);
        if (p->IntersectPolygonAxis(hit, q, v, kFaceTol)) {
            const int r = res.AddSnapPoint(ev, hit, face, nullptr);
            if (r == -2) return true;
            if (r >= 0) {
                res.SetGeomSnapPol(r, pi, hit);
                return true;
            }
        }
    }
    return false;
}

int CSnap::IsoLineCount(const BKnot<double>& K)
{
    const int p = K.degree, m = K.Count();
    // Degree 3 with the eight knots 0 0 0 0 1 1 1 1 gives 8 - 1 - 3 = 4 lines; a periodic vector
    // of degree 2 with eight knots gives 8 - 1 - 4 = 3.
    if (p < 1 || m < 2 * p + 2) return 0;
    // The clamped count stops where the Greville abscissae end, so that no line reads past the
    // knot vector.
    return IsPeriodic(K) ? m - 1 - 2 * p : m - 1 - p;
}

bool CSnap::IsoLines(const BEvent& ev, int k, bool isoU, e_SnapStore iso, bool& found)
{
    // k and the surface type are not checked here: IsSurfNear has validated the index and asked
    // IsNSurf before the call, and the cast relies on both.
    const int si = nearSurf[k];
    NSurf* ns = static_cast<NSurf*>(m_polys.surfs[si]);
    NurbsSurface<double>* S = ns->surface.Obj();
    if (!S) return false;
    const BKnot<double>& K = isoU ? S->knotU : S->knotV;
    const BKnot<double>& other = isoU ? S->knotV : S->knotU;
    const bool periodic = IsPeriodic(K);
    const int lines = IsoLineCount(K);
    DynamicArray<double> spans;
    // The fixed parameter comes from K; the search runs along the other direction, one span at a
    // time between neighbouring values of this list. Fewer than two values leave no span to
    // search.
    other.CalcIsoT(spans, 1, IsPeriodic(other), false);
    if (spans.m_count < 2) return false;
    const int axis = ev.NewPAxis();
    const bool persp = !IsAxisView(axis);
    const int pixels = res.opts->snapThresholdPix;
    // One radius for all lines of the surface, taken at the centre of the surface's bubble; the
    // edge test in IsSurfNear uses each edge's own bubble instead.
    const double tol = persp ? ev.CalculateSnapThresholdPERSP(ns->BubbleDEFER(PAXIS_NONE).center, pixels)
                             : double(pixels) * PixelSize(ev);
    for (int j = 0; j < lines; ++j) {
        const double iso0 = K.IsoT(j, periodic);
        DistCut<double> best;
        bool any = false;
        for (int s = 0; s + 1 < spans.m_count; ++s) {
            DistCut<double> cut;
            const double t0 = spans.m_array[s], t1 = spans.m_array[s + 1];
            bool hit;
            if (persp)
                hit = isoU ? S->IterateFootPntIsoU(cut, ev.ray, t0, t1, iso0, tol)
                           : S->IterateFootPntIsoV(cut, ev.ray, t0, t1, iso0, tol);
            else
                hit = isoU ? S->IterateFootPntAxisIsoU(cut, ev.outPnt, e_PAxis(axis), t0, t1, iso0, tol)
                           : S->IterateFootPntAxisIsoV(cut, ev.outPnt, e_PAxis(axis), t0, t1, iso0, tol);
            // Keeps the closest foot over all spans, so a line that passes near the cursor in
            // several spans still offers a single point.
            if (hit && cut.point && cut.dist < best.dist) {
                best.Set(*cut.point, cut.t, cut.dist);
                any = true;
            }
        }
        if (!any) continue;
        const int r = res.AddSnapPoint(ev, *best.point, iso, nullptr);
        if (r == -2) {
            found = true;
            return true;
        }
        if (r >= 0) {
            // Both calls pass the parameters in the order u, v. On a U line the fixed iso0 is u
            // and the foot's best.t is v; on a V line it is the other way round.
            if (isoU) res.SetGeomSnapSurfIsoU(r, si, j, iso0, best.t);
            else res.SetGeomSnapSurfIsoV(r, si, j, best.t, iso0);
            found = true;
        }
    }
    return true;
}

bool CSnap::IsSurfNear(const BEvent& ev, int i, e_SnapStore cp, e_SnapStore edge, e_SnapStore iso, e_SnapStore face)
{
    if (i < 0 || i >= nearSurf.m_count || i >= nearEdg.Count()) return false;
    const int si = nearSurf[i];
    Surf* s = si >= 0 && si < m_polys.surfs.Count() ? m_polys.surfs[si] : nullptr;
    const Container<DynamicArray<int>>* loops = nearEdg[i];
    if (!s || !loops) return false;
    // Spare loop lists may outnumber the surface's loops, so the smaller count keeps both the
    // surface and the lists within range.
    const int nLoops = s->IhCount() < loops->Count() ? s->IhCount() : loops->Count();
    const int axis = ev.NewPAxis();
    const bool persp = !IsAxisView(axis);

    // 1. Control points.
    if (cp != SNAP_SKIP) {
        bool found = false;
        if (s->IsFSurf()) {
            for (int ih = 0; ih < nLoops; ++ih) {
                const DynamicArray<int>& edges = *(*loops)[ih];
                for (int k = 0; k < edges.m_count; ++k) {
                    // Edges are looked up again through the surface and not taken from AllocBH as
                    // pointers, so an index that no longer names a usable edge is passed over.
                    Seg* g = UsableEdge(*s, ih, edges.m_array[k]);
                    if (!g) continue;
                    for (int j = 0; j < g->Count(); ++j) {
                        V3 p(0.0, 0.0, 0.0);
                        g->CalcCP(p, j);
                        const int r = res.AddSnapPoint(ev, p, cp, nullptr);
                        if (r == -2) {
                            found = true;
                            break;
                        }
                        if (r >= 0) {
                            res.SetGeomSnapSurf(r, si, ih, edges.m_array[k], j);
                            found = true;
                        }
                    }
                }
            }
        } else if (s->IsNSurf()) {
            const NurbsSurface<double>* S = static_cast<NSurf*>(s)->surface.Obj();
            if (S) {
                // The whole control net is offered, without regard to the candidate edges, since
                // its points need not lie near any edge. AddSnapPoint decides which of them are
                // stored.
                for (int u = 0; u < S->Pw.nRows; ++u)
                    for (int v = 0; v < S->Pw.nCols; ++v) {
                        const Vec4<double>& w = S->Pw.rows[u][v];
                        // Control points are kept in homogeneous form and must be divided by their
                        // weight: (2, 4, 6, 2) stands for the point (1, 2, 3). A weight of zero
                        // has no finite point and would divide by zero.
                        if (w.w == 0.0) continue;
                        const V3 p(w.x / w.w, w.y / w.w, w.z / w.w);
                        const int r = res.AddSnapPoint(ev, p, cp, nullptr);
                        if (r == -2) {
                            found = true;
                            break;
                        }
                        if (r >= 0) {
                            res.SetGeomSnapSurfCP(r, si, u, v);
                            found = true;
                        }
                    }
            }
        }
        if (found) return true;
    }

    // 2. Edges.
    if (edge != SNAP_SKIP) {
        bool found = false;
        for (int ih = 0; ih < nLoops; ++ih) {
            const DynamicArray<int>& edges = *(*loops)[ih];
            for (int k = 0; k < edges.m_count; ++k) {
                const int e = edges.m_array[k];
                Seg* g = UsableEdge(*s, ih, e);
                if (!g) continue;
                DistCut<double> cut;
                bool hit = false;
                if (persp) {
                    const BBubble<double>& b = s->BubbleDEFER(ih, e, PAXIS_NONE);
                    hit = g->IterateRay(
                        cut, ev.ray, ev.CalculateSnapThresholdPERSP(b.center, res.opts->snapThresholdPix), kSearchEps);
                } else {
                    hit = g->IteratePntAxis(cut, ev.outPnt, e_PAxis(axis),
                                            double(res.opts->snapThresholdPix) * PixelSize(ev), kSearchEps);
                }
                if (!hit || !cut.point) continue;
                const int r = res.AddSnapPoint(ev, *cut.point, edge, nullptr);
                if (r == -2) {
                    found = true;
                    break;
                }
                if (r >= 0) {
                    res.SetGeomSnapSurf(r, si, ih, e, cut.t);
                    found = true;
                }
            }
        }
        if (found) return true;
    }

    // 3. Iso lines of NURBS surfaces: U, then V.
    if (iso != SNAP_SKIP && s->IsNSurf()) {
        bool found = false;
        // Both directions are tried whatever the first one gives. The outcome is collected in
        // found, which is why the return values are not used.
        IsoLines(ev, i, true, iso, found);
        IsoLines(ev, i, false, iso, found);
        if (found) return true;
    }

    // 4. The interior, in perspective only.
    if (face != SNAP_SKIP && persp) {
        if (s->IsNSurf()) {
            const NurbsSurface<double>* S = static_cast<NSurf*>(s)->surface.Obj();
            if (!S) return false;
            DynamicArray<double> us, vs;
            S->knotU.CalcIsoT(us, 1, IsPeriodic(S->knotU), false);
            S->knotV.CalcIsoT(vs, 1, IsPeriodic(S->knotV), false);
            if (us.m_count < 2 || vs.m_count < 2) return false;
            DistCut2<double> best;
            // Searches each patch between neighbouring parameter values and keeps the hit closest
            // to the ray. With us = 0, 0.5, 1 and vs = 0, 1 there are two patches, u from 0 to 0.5
            // and u from 0.5 to 1.
            for (int k = 1; k < us.m_count; ++k)
                for (int l = 1; l < vs.m_count; ++l) {
                    DistCut2<double> cut;
                    const Vec2<double> uv0(us.m_array[k - 1], vs.m_array[l - 1]), uv1(us.m_array[k], vs.m_array[l]);
                    if (S->IterateRay(cut, ev.ray, uv0, uv1, kRayHit) && cut.dist < best.dist) best = cut;
                }
            if (!(best.dist < kRayHit)) return false;
            const int r = res.AddSnapPoint(ev, best.point, face, nullptr);
            if (r == -2) return true;
            if (r >= 0) {
                res.SetGeomSnapSurf(r, si);
                return true;
            }
            return false;
        }
        if (s->IsFSurf()) {
            CSys<double> cs;
            if (!s->CalcCSys(cs)) return false;
            V3 p(0.0, 0.0, 0.0);
            cs.IntersectEventCSys(p, ev.ray);
            const V3& n = cs.K;
            const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
            // The inside test is done in two dimensions, dropping the axis where the normal is
            // largest; along that axis the outline keeps most of its area and cannot shrink to a
            // line. A normal of (0.2, -0.9, 0.4) gives PAXIS_Y, its sign being ignored. On ties
            // the later axis wins: equal components give PAXIS_Z.
            const e_PAxis plane = ax > ay && ax > az ? PAXIS_X : (ay > az ? PAXIS_Y : PAXIS_Z);
            if (!static_cast<FSurf*>(s)->IsPntInsideFSurf(p, plane, kFaceTol)) return false;
            const int r = res.AddSnapPoint(ev, p, face, nullptr);
            if (r == -2) return true;
            if (r >= 0) {
                res.SetGeomSnapSurf(r, si);
                return true;
            }
        }
    }
    return false;
}

bool CSnap::IsVolObjNear(BEvent& ev)
{
    if (!m_volumes) return false;
    const int axis = ev.NewPAxis();
    // Used unscaled in both kinds of view: as the in-plane distance in an axis view, and in
    // perspective as the value handed, with the eye, to the tree query and the polygon test.
    const double d = double(res.opts->snapThresholdPix) * PixelSize(ev);
    const Viewport* vp = ev.viewport.Obj();
    const V3 eye = vp ? vp->m_eye.origin : ev.ray.origin;
    bool any = false;
    // Shared by all volumes to avoid an allocation for each; it is emptied before every tree
    // query, so that indexes of one volume are not looked up in the next.
    DynamicArray<int> listed;
    for (int vi = 0; vi < m_volumes->objs.Count() && vi < m_volumes->trees.Count(); ++vi) {
        CutEdg* obj = m_volumes->objs[vi];
        const BBtree<Pol>* tree = m_volumes->Tree(vi);
        if (!obj || !tree) continue;
        listed.m_count = 0;
        // The box tree narrows each volume to a few polygons, and only those are tested exactly
        // below. Its answers are indexes into the polygons of the same volume, which is why objs
        // and trees are walked with one index.
        if (IsAxisView(axis)) tree->CalculateOrthoEvent(listed, ev.ray, axis, d);
        else tree->CalculatePerspectiveEvent(listed, ev.ray, eye, d);
        for (int k = 0; k < listed.m_count; ++k) {
            const int pi = listed.m_array[k];
            Pol* p = pi >= 0 && pi < obj->pols.Count() ? obj->pols[pi] : nullptr;
            if (!p || !p->pnts) continue;
            const int n = p->chain.m_count;
            const VectorArray<V3, double>& pos = p->pnts->pos;
            if (IsAxisView(axis)) {
                for (int l = 0; l < n; ++l) {
                    const int a = p->chain.m_array[l], b = p->chain.m_array[(l + 1) % n];
                    // Here a bad corner index costs only the edges that use it, while IsPolNear
                    // gives up the whole polygon.
                    if (a < 0 || a >= pos.m_count || b < 0 || b >= pos.m_count) continue;
                    V3 at(0.0, 0.0, 0.0);
                    const double t =
                        ProjectionPntToEdgAxis(at, ev.outPnt, pos.m_array[a], pos.m_array[b], e_PAxis(axis));
                    const int r = res.AddSnapPoint(ev, at, SNAP_ADD, nullptr);
                    // A volume counts as near only when the point was stored and its pick was
                    // accepted as well. Unlike in the other tests, an answer of -2 is not a hit,
                    // and the loop goes on through all edges and volumes, so every point in reach
                    // is offered.
                    if (r >= 0 && res.SetGeomSnapObj(r, pi, l, t, vi)) any = true;
                }
            } else {
                V3 hit(0.0, 0.0, 0.0);
                if (!p->IntersectPolygonAxis(hit, ev.outPnt, ev.ray.direction, d)) continue;
                const int r = res.AddSnapPoint(ev, hit, SNAP_ADD, nullptr);
                if (r >= 0 && res.SetGeomSnapObj(r, pi, hit, vi)) any = true;
            }
        }
    }
    return any;
}
