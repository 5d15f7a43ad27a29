// WrapPick and EventPick: snap candidates, their copies, order, labels and the polygons two picks share.
#include "core/scene/EventPick.h"

#include "core/foundation/Crc.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/scene/GObj.h"
#include "core/sort/Compiler.h"

#include <cmath>

namespace {

struct LabelBit {
    f_PickMask bit;
    const char* text;
};
// The order is the priority, as Label returns the first entry whose bit is set: PICK_EDG with
// PICK_PERP gives "perp". Draw also relies on "perp" standing at index 1.
constexpr LabelBit kLabels[] = {
    {PICK_INT, "int"},   {PICK_PERP, "perp"}, {PICK_RUL, "rul"}, {PICK_PIVOT, "pivot"},
    {PICK_CENT, "cent"}, {PICK_PNT, "pnt"},   {PICK_EDG, "edg"}, {PICK_POL, "pol"},
};
// Below this cosine of half their angle two normals count as opposite.
constexpr double kMinHalfCos = 1e-6;

// The polygons at a polygon pick: the picked one, then from the snap object's topology those
// around a picked corner or along a picked edge.
void PolsAtPick(DynamicArray<int>& out, const GObj& obj, const GeomPick<double>& pick)
{
    out.m_count = 0;
    const Polys& mesh = obj.m_polys;
    const int p = pick.ItemI();
    // Anything but a pick of an existing polygon leaves the list empty, so it can share no polygon
    // through this list.
    if (!pick.IsPol() || p < 0 || p >= mesh.pols.Count() || !mesh.pols[p]) return;
    out.Add(p, 4);
    const Pol& pol = *mesh.pols[p];
    const int n = pol.chain.m_count;
    const int e = pick.EdgI();
    // A pick without a usable edge index lies on the face alone, so the picked polygon is the only
    // entry.
    if (e < 0 || e >= n) return;
    if (pick.IsEdgPntI()) {
        // Edge e runs from corner e to corner e + 1, wrapping at the end: with n = 4 and e = 3,
        // end 0 is corner 3 and the other end is corner 0.
        const int corner = pick.EdgPntI() == 0 ? e : (e + 1) % n;
        mesh.polTopo.PntIncidPolys(pol.chain.m_array[corner], out);
        return;
    }
    // The neighbours are collected apart and merged without duplicates, which keeps the picked
    // polygon first in out.
    DynamicArray<int> along;
    mesh.polTopo.PolEdgIncidPolys(PolEdgI{p, e}, along);
    for (int i = 0; i < along.m_count; ++i) {
        bool held = false;
        for (int j = 0; j < out.m_count && !held; ++j) held = out.m_array[j] == along.m_array[i];
        if (!held) out.Add(along.m_array[i], 4);
    }
}

// Polygon i of the object's mesh; null outside the list.
const Pol* PolAt(const GObj& obj, int i)
{
    const Container<Pol>& pols = obj.m_polys.pols;
    return i >= 0 && i < pols.Count() ? pols[i] : nullptr;
}

// The running CRC-64 of v as 4 little-endian bytes.
uint64_t CrcInt(uint64_t reg, int v)
{
    // The unsigned copy makes the shifts well defined for negative values, and spelling out the
    // bytes gives the same CRC on any byte order: 258 becomes 2, 1, 0, 0 and -1 becomes four bytes
    // of 255.
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t bytes[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    return Crc64Run(reg, bytes, sizeof bytes);
}

// Labels stand this many pixels above the point; the crosses are this many pixels wide.
constexpr int kLabelLift = 6;
constexpr int kCrossPix = 6;
}  // namespace

// ---- WrapPick ----

WrapPick::WrapPick(const GeomPick<double>& pick, SSlave<Wrap> wrap)
{
    m_pick.SetObj(pick.Clone());
    Wrap* node = wrap.Obj();
    if (!node) return;
    m_wrap = wrap;
    m_cs.SetObj(new (std::nothrow) CSys<double>(node->CalcWrapCSys()));
    m_obj = node->EditMeshM().SnapObjDefer();
    // Taken last, because CalcCrc reads the pick and the snap object set above.
    m_crc = CalcCrc();
}

WrapPick::WrapPick(const WrapPick& other) { Copy(other); }

WrapPick::~WrapPick()
{
    m_pick.ResetObj();
    m_cs.ResetObj();
}

void WrapPick::Copy(const WrapPick& other)
{
    if (&other == this) return;
    m_wrap = other.m_wrap;
    m_obj = other.m_obj;
    m_cs.SetObj(other.m_cs ? other.m_cs->Clone() : nullptr);
    m_pick.SetObj(other.m_pick ? other.m_pick->Clone() : nullptr);
    m_crc = other.m_crc;
}

WrapPick* WrapPick::Clone() const { return new (std::nothrow) WrapPick(*this); }

WrapPick::WrapPick(const GeomPick<double>& pick, GObj& obj)
{
    // With m_crc left at 0, IsValidSnap checks only that the index is in range and cannot tell
    // when another polygon takes that index.
    m_obj = &obj;
    m_pick.SetObj(pick.Clone());
}

uint64_t WrapPick::CalcCrc() const
{
    const GObj* obj = m_obj.Obj();
    const Pol* pol = obj && m_pick && m_pick->IsPol() ? PolAt(*obj, m_pick->ItemI()) : nullptr;
    // Zero doubles as "no CRC taken", which turns off both the comparison and the rebinding in
    // IsValidSnap.
    if (!pol) return 0;
    uint64_t reg = CrcInt(Crc64Start(), m_pick->ItemI());
    // Indices go in by chain order, so polygon 2 with corners 4, 5, 6 hashes 2, 4, 5, 6, and the
    // same corners started at 5 give another value. Positions are left out: moving points keeps a
    // pick valid, renumbering them does not.
    for (int k = 0; k < pol->chain.m_count; ++k) reg = CrcInt(reg, pol->chain.m_array[k]);
    return Crc64Finish(reg);
}

bool WrapPick::IsValidSnap() const
{
    // A press reads a utility's meshes afresh, which makes the node a new snap object: a polygon
    // pick moves over to it when its CRC still names the same polygon there.
    if (!m_obj.Obj() && m_crc != 0 && m_pick)
        if (Wrap* node = m_wrap.Obj()) {
            m_obj = node->EditMeshM().SnapObjDefer();
            // If the index now names another polygon the handle is emptied again, so this call
            // fails and a later one tries the rebinding afresh.
            if (CalcCrc() != m_crc) m_obj = static_cast<const GObj*>(nullptr);
        }
    const GObj* obj = m_obj.Obj();
    if (!obj || !m_pick) return false;
    const int i = m_pick->ItemI();
    if (m_pick->IsPol() && !PolAt(*obj, i)) return false;
    if (m_pick->IsSurf() && (i < 0 || i >= obj->m_polys.surfs.Count() || !obj->m_polys.surfs[i])) return false;
    return m_crc == 0 || CalcCrc() == m_crc;
}

const Pol* WrapPick::PolP() const
{
    // IsValidSnap has to run first: it may rebind m_obj, and its success guarantees that both the
    // object and the pick exist for the accesses after it.
    if (!IsValidSnap() || !m_pick->IsPolPick()) return nullptr;
    return PolAt(*m_obj.Obj(), m_pick->ItemI());
}

const Surf* WrapPick::SurfP() const
{
    if (!IsSurf()) return nullptr;
    return m_obj.Obj()->m_polys.surfs[m_pick->ItemI()];
}

bool WrapPick::CalcNorm(Vec3<double>& n) const
{
    const Pol* pol = PolP();
    Vec3<double> d;
    // The normal is computed into d, so n is untouched on failure.
    if (!pol || !pol->CalcPolNorm(d)) return false;
    n = d;
    // Without a system the polygon's own normal is returned as it is.
    if (m_cs) m_cs->CalcVectorCsToWorld(n, d);
    return true;
}

CSys<double>* WrapPick::CloneCSys() const { return m_cs ? m_cs->Clone() : nullptr; }

const Pol& WrapPick::PolC() const
{
    const Pol* pol = PolP();
    KALDO_ASSERT(pol, "the pick addresses a polygon of its snap object");
    return *pol;
}

const Surf& WrapPick::SurfC() const
{
    const Surf* surf = SurfP();
    KALDO_ASSERT(surf, "the pick addresses a surface of its snap object");
    return *surf;
}

bool WrapPick::CalcEdgPnt(Vec3<double>& a, Vec3<double>& b) const
{
    if (!m_pick || !m_pick->IsPolEdg()) return false;
    const Pol* pol = PolP();
    const int n = pol ? pol->Count() : 0;
    const int k = m_pick->EdgI();
    if (!pol || !pol->pnts || k < 0 || k >= n) return false;
    const VectorArray<Vec3<double>, double>& pos = pol->pnts->pos;
    // The last edge closes the polygon: with n = 4 and k = 3 it joins corners 3 and 0.
    const int i = pol->chain.m_array[k], j = pol->chain.m_array[(k + 1) % n];
    if (i < 0 || i >= pos.m_count || j < 0 || j >= pos.m_count) return false;
    a = pos.m_array[i];
    b = pos.m_array[j];
    if (m_cs) {
        // The point is passed as a temporary copy, so writing the result into a cannot disturb the
        // input while it is being read.
        m_cs->CalcPntCsToWorld(a, Vec3<double>(a));
        m_cs->CalcPntCsToWorld(b, Vec3<double>(b));
    }
    return true;
}

void WrapPick::SetEdgT(double t)
{
    if (m_pick) m_pick->SetEdgT(t);
}

// ---- EventPick ----

EventPick::EventPick(f_PickMask m, WrapPick* pick, const Vec3<double>& p, const Vec3<double>& n, double d, double a,
                     double dep)
    : mask(m), wrapPick(pick), pnt(p), norm(n), pixDist(d), angle(a), depth(dep)
{
}

EventPick::EventPick(const EventPick& other) { Copy(other); }

void EventPick::Copy(const EventPick& other)
{
    if (&other == this) return;
    mask = other.mask;
    // Cloned before the old pick goes, so a pick copied from within itself survives.
    wrapPick.SetObj(other.wrapPick ? other.wrapPick->Clone() : nullptr);
    pnt = other.pnt;
    norm = other.norm;
    pixDist = other.pixDist;
    angle = other.angle;
    depth = other.depth;
}

EventPick* EventPick::Clone() const { return new (std::nothrow) EventPick(*this); }

bool EventPick::operator<(const EventPick& b) const
{
    // A NaN depth counts as different. Comparisons with NaN are false, so while b's mask is below
    // PICK_CONSTR_RAY neither a NaN candidate nor one compared against it comes first.
    const bool depthsDiffer = depth != b.depth || std::isnan(depth) || std::isnan(b.depth);
    // A polygon at depth 2 thus beats an intersection at depth 5 despite its smaller mask. At
    // equal depth the intersection wins by its greater mask, and between equal masks 3 pixels
    // beats 7.
    if (depthsDiffer && b.mask < PICK_CONSTR_RAY) return depth < b.depth;
    if (mask != b.mask) return mask > b.mask;
    return pixDist < b.pixDist;
}

const char* EventPick::Label(f_PickMask m)
{
    for (const LabelBit& l : kLabels)
        if (m & l.bit) return l.text;
    return nullptr;
}

void EventPick::Draw(Viewport& v) const
{
    const char* label = Label(mask);
    if (!label) return;
    Vec2<int> pix = v.CalcPntWorldToPix(pnt);
    pix.y = PixAdd(pix.y, -kLabelLift);
    v.DRAW_TEXT_PIX(pix, LWMakeString(label), BRUSH_RED, CAGE9_B);
    // Comparing addresses is enough because Label hands out the table's own pointers. Moving the
    // "perp" entry means changing this index too.
    if (label == kLabels[1].text) {
        DrawPerp(v);
        return;
    }
    v.DRAW_CROSS_SCR(pnt, kCrossPix, BRUSH_RED);
}

void EventPick::DrawPerp(Viewport& v) const
{
    Vec3<double> a, b;
    // A pick that is not a valid polygon edge draws nothing, so a "perp" candidate then shows its
    // label alone.
    if (wrapPick && wrapPick->CalcEdgPnt(a, b)) v.DRAW_LINE(a, b, BRUSH_RED);
}

WrapPick* EventPick::CalcSharedPol(const EventPick& a, const EventPick& b)
{
    const WrapPick* pa = a.wrapPick.Obj();
    const WrapPick* pb = b.wrapPick.Obj();
    // Validity is tested before the objects are compared, since the test may rebind either pick to
    // its node's new snap object.
    if (!pa || !pb || !pa->IsValidSnap() || !pb->IsValidSnap()) return nullptr;
    // Polygon indices mean the same thing only within one object.
    if (pa->m_obj.Object() != pb->m_obj.Object()) return nullptr;
    if (pa->m_pick->IsPolPick() && pb->m_pick->IsPolPick() && pa->IsPol() && pa->m_pick->ItemI() == pb->m_pick->ItemI())
        return pa->Clone();
    const GObj* obj = pa->m_obj.Obj();
    if (!obj) return nullptr;
    DynamicArray<int> la, lb;
    PolsAtPick(la, *obj, *pa->m_pick);
    PolsAtPick(lb, *obj, *pb->m_pick);
    int pol = -1;
    // The outer loop follows a's list, so its order decides: with 3, 7, 9 for a and 9, 7 for b the
    // result is 7. As the picked polygon comes first, a's own is preferred when b touches it.
    for (int i = 0; i < la.m_count && pol < 0; ++i)
        for (int j = 0; j < lb.m_count; ++j)
            if (la.m_array[i] == lb.m_array[j]) {
                pol = la.m_array[i];
                break;
            }
    if (pol < 0) return nullptr;
    // The clone supplies a's node, system and snap object. Its geometry pick is then replaced,
    // because a's may name a neighbouring polygon instead of the shared one.
    WrapPick* out = pa->Clone();
    if (!out) return nullptr;
    out->m_pick.SetObj(new (std::nothrow) PolPick<double>(pol, -1, -1, GeomPick<double>::kNoT));
    if (!out->m_pick) {
        delete out;
        return nullptr;
    }
    // A pick on a node checks its polygon as a node's pick does; one on an object checks none.
    out->m_crc = out->m_wrap ? out->CalcCrc() : 0;
    return out;
}

bool EventPick::CalcSharedPolNorm(Vec3<double>& n, const EventPick& a, const EventPick& b)
{
    // The SObject owns the new pick and deletes it on return; a null result gives false.
    SObject<WrapPick> shared(CalcSharedPol(a, b));
    return shared && shared->CalcNorm(n);
}

bool EventPick::CalcSharedEdgNorm(Vec3<double>& n, const EventPick& a, const EventPick& b, const EventPick& e)
{
    if (!e.wrapPick || !e.wrapPick->IsEdg()) return false;
    SObject<WrapPick> pa(CalcSharedPol(a, e));
    SObject<WrapPick> pb(CalcSharedPol(b, e));
    // Both sides finding the same polygon leaves no second face to form a mitre with.
    if (!pa || !pb || pa->m_pick->ItemI() == pb->m_pick->ItemI()) return false;
    Vec3<double> na, nb;
    if (!pa->CalcNorm(na) || !pb->CalcNorm(nb)) return false;
    Vec3<double> sum = na + nb;
    // For unit normals (1, 0, 0) and (0, 1, 0) the angle is 90 degrees and half is about 0.707.
    // The unit sum (0.707, 0.707, 0) divided by it gives n = (1, 1, 0), whose component along each
    // face normal is 1, so moving the edge by n shifts both faces by one unit.
    const double half = std::cos(0.5 * std::acos(Vec3<double>::AngleCos(na, nb)));
    // Written as a negated comparison so that a NaN fails as well; the bound also keeps the
    // division below from blowing up for nearly opposite normals.
    if (!(half >= kMinHalfCos) || !sum.Normalize()) return false;
    n = sum * (1.0 / half);
    return true;
}
