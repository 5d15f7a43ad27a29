// ExtendRoofObj: the extended roof's tags, its links with the roof options and its build (with the
// eave overhangs, EaveOffsets).
#include "core/objects/host/ExtendRoofObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Container.h"
#include "core/foundation/Language.h"
#include "core/foundation/Log.h"
#include "core/foundation/SObject.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/CornerTable.h"
#include "core/objects/host/OptionLinks.h"
#include "core/options/OptionCells.h"
#include "core/scene/Wrap.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace option_links;

static_assert(ExtendRoofObj::kShortKey == 0x0642ae32b0008a5cull && ExtendRoofObj::kBaseShortKey == PickObj::kShortKey);

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// Faces whose normals agree this closely (radians) lie in one plane up to rounding.
constexpr double kCoplanarAngle = 1e-9;
// A thickness or overhang below this share of the slab's extent would give faces too thin to be
// written: no slab, or no overhang.
constexpr double kTinyShare = 1e-7;
// A face whose area is below this share of its longest side squared is a sliver that is not
// written.
constexpr double kSliverShare = 1e-9;

// The listed polygons whose normal stands within kVerticalTol of perpendicular to up, appended to
// vertical; the others to other (when given).
void SortVertical(const Polys& mesh, const DynamicArray<int>& list, const Vec3<double>& up, DynamicArray<int>& vertical,
                  DynamicArray<int>* other)
{
    VectorArray<Vec3<double>, double> normals;
    mesh.CalculatePolysNormals(normals, list);
    for (int i = 0; i < list.m_count && i < normals.m_count; ++i) {
        const double c = normals[i].Dot(up);
        const double angle = std::acos(c < -1 ? -1 : c > 1 ? 1 : c);
        if (std::fabs(angle - kHalfPi) < ExtendRoofObj::kVerticalTol) vertical.Add(list[i], list.m_count);
        else if (other) other->Add(list[i], list.m_count);
    }
}

using V3 = Vec3<double>;

// n added to set unless one of its members points the same way.
void AddDistinct(DynamicArray<V3>& set, const V3& n)
{
    for (int i = 0; i < set.m_count; ++i)
        if ((set[i] - n).Length2() < 1e-16) return;
    set.Add(n, 4);
}

// The offsets (per point, unit distance) that push the listed rims out along their own normals:
// where one rim direction meets a point, that normal; where two do, along the line in which the
// other faces at the point meet (a hip or valley of the slab), so that the extension carries those
// faces on and its walls stay flat; failing that, the two normals' mitre. Reads the full point to
// polygon table.
void RimOffsets(Polys& mesh, const DynamicArray<int>& list, VectorArray<V3, double>& out)
{
    const int np = mesh.pnts.Count(), nq = mesh.pols.Count();
    const auto incidence = [&](int pt) {
        return pt < mesh.polTopo.pntPolI.Count() ? mesh.polTopo.pntPolI[pt] : nullptr;
    };
    // Only the points of the listed rims move, so only the polygons there need their normals.
    std::vector<char> listed(nq, 0), atRim(np, 0), wanted(nq, 0);
    DynamicArray<int> need;
    for (int i = 0; i < list.m_count; ++i) {
        const int r = list[i];
        if (r < 0 || r >= nq || !mesh.pols[r]) continue;
        listed[r] = 1;
        const DynamicArray<int>& chain = mesh.pols[r]->chain;
        for (int k = 0; k < chain.m_count; ++k) {
            const int pt = chain[k];
            if (pt < 0 || pt >= np || atRim[pt]) continue;
            atRim[pt] = 1;
            const DynamicArray<PolPntI>* inc = incidence(pt);
            for (int j = 0; inc && j < inc->m_count; ++j) {
                const int q = (*inc)[j].pol;
                if (q < 0 || q >= nq || wanted[q] || !mesh.pols[q]) continue;
                wanted[q] = 1;
                need.Add(q, std::max(16, need.m_count / 2));
            }
        }
    }
    std::vector<V3> normal(nq, V3(0, 0, 0));
    {
        VectorArray<V3, double> found;
        mesh.CalculatePolysNormals(found, need);
        for (int i = 0; i < need.m_count && i < found.m_count; ++i) normal[size_t(need[i])] = found[i];
    }
    out.m_count = 0;
    DynamicArray<V3> rims, faces;
    for (int p = 0; p < np; ++p) {
        rims.m_count = faces.m_count = 0;
        if (!atRim[p]) {
            out.Add(V3(0, 0, 0), np);
            continue;
        }
        const DynamicArray<PolPntI>* inc = incidence(p);
        for (int i = 0; inc && i < inc->m_count; ++i) {
            const int q = (*inc)[i].pol;
            if (q < 0 || q >= nq || !mesh.pols[q]) continue;
            V3 n = normal[size_t(q)];
            if (!n.Normalize()) continue;
            AddDistinct(listed[q] ? rims : faces, n);
        }
        V3 n(0, 0, 0);
        if (rims.m_count == 1) {
            n = rims[0];
        } else if (rims.m_count == 2) {
            const V3 &a = rims[0], &b = rims[1];
            V3 h = faces.m_count == 2 ? faces[0].Cross(faces[1]) : V3(0, 0, 0);
            const double d = h.Dot(a) + h.Dot(b);
            if (h.Length2() > 1e-18 && std::fabs(d) > 1e-9 * h.Length()) n = h * (2 / d);
            else mesh.EdgeNormal(n, a, b, nullptr);
        } else if (rims.m_count > 2) {
            for (int i = 0; i < rims.m_count; ++i) n = n + rims[i];
            if (!n.Normalize()) n = V3(0, 0, 0);
        }
        out.Add(n, np);
    }
}

// The point at unit distance from every plane through the origin with the given unit normals, in
// the least squares sense (exact where they agree, as at a hip or ridge of equal slopes); false when
// the normals do not span space.
bool UnitDistancePoint(const DynamicArray<V3>& s, V3& n)
{
    V3 m[3] = {V3(0, 0, 0), V3(0, 0, 0), V3(0, 0, 0)}, r(0, 0, 0);
    for (int i = 0; i < s.m_count; ++i) {
        m[0] = m[0] + s[i] * s[i].x;
        m[1] = m[1] + s[i] * s[i].y;
        m[2] = m[2] + s[i] * s[i].z;
        r = r + s[i];
    }
    const V3 c0 = m[1].Cross(m[2]), c1 = m[2].Cross(m[0]), c2 = m[0].Cross(m[1]);
    const double det = m[0].Dot(c0);
    if (!(std::fabs(det) > 1e-12)) return false;
    n = (c0 * r.x + c1 * r.y + c2 * r.z) * (1 / det);
    return true;
}

// n with n.a = ra, n.b = rb and n.c = rc; false when the three are near dependent.
bool Solve3Planes(const V3& a, const V3& b, const V3& c, double ra, double rb, double rc, V3& n)
{
    const V3 bc = b.Cross(c), ca = c.Cross(a), ab = a.Cross(b);
    const double det = a.Dot(bc);
    if (!(std::fabs(det) > 1e-12)) return false;
    n = (bc * ra + ca * rb + ab * rc) * (1 / det);
    return true;
}

// The slab's offsets (per point, unit thickness) from the distinct normals of the faces at each
// point: one normal itself; two their mitre, or on the slab's free edges the point of the line where
// the offset planes meet that keeps square to those edges (so that every rim stands square to its
// face and is flat); more the point at unit distance from all their planes. sides gets the corner
// table of the mesh (not exact where the incidence table's answers differ).
void SlabOffsets(Polys& mesh, VectorArray<V3, double>& out, CornerTable& sides)
{
    DynamicArray<int> all;
    for (int q = 0; q < mesh.pols.Count(); ++q) all.Add(q, mesh.pols.Count());
    VectorArray<V3, double> normal;
    mesh.CalculatePolysNormals(normal, all);
    // Per point, the sum of the outward directions, in their faces, square to its free edges. The
    // free edges from a table of the corners where it gives the incidence table's answers.
    std::vector<V3> free(mesh.pnts.Count(), V3(0, 0, 0));
    const bool bySides = sides.Build(mesh.pols, mesh.polTopo, mesh.pnts.Count());
    for (int q = 0; q < mesh.pols.Count(); ++q) {
        const Pol* pol = mesh.pols[q];
        V3 f = q < normal.m_count ? normal[q] : V3(0, 0, 0);
        if (!pol || !f.Normalize()) continue;
        const DynamicArray<int>& c = pol->chain;
        V3 centre(0, 0, 0);
        for (int k = 0; k < c.m_count; ++k) centre = centre + mesh.pnts.pos[c[k]];
        centre = centre * (1.0 / c.m_count);
        for (int k = 0; k < c.m_count; ++k) {
            const int a = c[k], b = c[(k + 1) % c.m_count];
            if (bySides ? sides.SideCount(a, b) != 1 : !mesh.IsPolEdgOpen(q, k, false)) continue;
            V3 u = (mesh.pnts.pos[b] - mesh.pnts.pos[a]).Cross(f);
            if (!u.Normalize()) continue;
            if (u.Dot(centre - (mesh.pnts.pos[a] + mesh.pnts.pos[b]) * 0.5) > 0) u = u * -1.0;
            free[a] = free[a] + u;
            free[b] = free[b] + u;
        }
    }
    out.m_count = 0;
    DynamicArray<V3> set;
    for (int p = 0; p < mesh.pnts.Count(); ++p) {
        set.m_count = 0;
        const DynamicArray<PolPntI>* inc = p < mesh.polTopo.pntPolI.Count() ? mesh.polTopo.pntPolI[p] : nullptr;
        for (int i = 0; inc && i < inc->m_count; ++i) {
            const int q = (*inc)[i].pol;
            if (q < 0 || q >= normal.m_count || !mesh.pols[q]) continue;
            V3 n = normal[q];
            if (n.Normalize()) AddDistinct(set, n);
        }
        V3 n(0, 0, 0);
        const bool onFreeEdge = set.m_count == 2 && free[p].Length2() > 1e-18;
        if (set.m_count == 1) {
            n = set[0];
        } else if (onFreeEdge && Solve3Planes(set[0], set[1], free[p], 1, 1, 0, n)) {
            // Square to the free edges.
        } else if (set.m_count > 1 && (set.m_count == 2 || !UnitDistancePoint(set, n))) {
            // The mitre of the two normals furthest apart.
            int a = 0, b = 1;
            for (int i = 0; i < set.m_count; ++i)
                for (int j = i + 1; j < set.m_count; ++j)
                    if (set[i].Dot(set[j]) < set[a].Dot(set[b])) a = i, b = j;
            mesh.EdgeNormal(n, set[a], set[b], nullptr);
        }
        out.Add(n, mesh.pnts.Count());
    }
}

// The offsets (per point, unit distance) that carry the slab's faces on beyond the listed rims
// (its eaves and free upper edges), the points before base being the slab's base: each rim moves
// along its face's plane, square to its edge; where two rims meet, the point follows the line in
// which their faces meet (a hip or valley), so that the extension's walls and ends stay flat.
// Reads the full point to polygon table.
void EaveOffsets(Polys& mesh, const DynamicArray<int>& list, const DynamicArray<int>& allRims, int base,
                 VectorArray<V3, double>& out)
{
    const int np = mesh.pnts.Count(), nq = mesh.pols.Count();
    std::vector<char> isRim(nq, 0);
    for (int i = 0; i < allRims.m_count; ++i)
        if (allRims[i] >= 0 && allRims[i] < nq) isRim[allRims[i]] = 1;
    // Per listed rim its first two base points, -1 where it has fewer.
    const auto basePoints = [&](int r, int b[2]) {
        const DynamicArray<int>& chain = mesh.pols[r]->chain;
        int nb = 0;
        b[0] = b[1] = -1;
        for (int k = 0; k < chain.m_count; ++k)
            if (chain[k] >= 0 && chain[k] < base && nb < 2) b[nb++] = chain[k];
        if (nb < 2) b[0] = b[1] = -1;
    };
    const auto incidence = [&](int pt) {
        return pt >= 0 && pt < mesh.polTopo.pntPolI.Count() ? mesh.polTopo.pntPolI[pt] : nullptr;
    };
    // The normals read below: of the listed rims and of the polygons at their first base points.
    std::vector<V3> normal(nq, V3(0, 0, 0));
    {
        std::vector<char> wanted(nq, 0);
        DynamicArray<int> need;
        const auto want = [&](int q) {
            if (q < 0 || q >= nq || wanted[q] || !mesh.pols[q]) return;
            wanted[q] = 1;
            need.Add(q, std::max(16, need.m_count / 2));
        };
        for (int i = 0; i < list.m_count; ++i) {
            const int r = list[i];
            if (r < 0 || r >= nq || !mesh.pols[r]) continue;
            want(r);
            int b[2];
            basePoints(r, b);
            const DynamicArray<PolPntI>* inc = incidence(b[0]);
            for (int j = 0; inc && j < inc->m_count; ++j) want((*inc)[j].pol);
        }
        VectorArray<V3, double> found;
        mesh.CalculatePolysNormals(found, need);
        for (int i = 0; i < need.m_count && i < found.m_count; ++i) normal[size_t(need[i])] = found[i];
    }
    // Per listed rim: the direction it moves in and its face's normal (zero when not found).
    std::vector<int> slot(nq, -1);
    std::vector<V3> along, face;
    auto holds = [&](int q, int p) {
        const Pol* pol = mesh.pols[q];
        for (int k = 0; pol && k < pol->chain.m_count; ++k)
            if (pol->chain[k] == p) return true;
        return false;
    };
    for (int i = 0; i < list.m_count; ++i) {
        const int r = list[i];
        if (r < 0 || r >= nq || !mesh.pols[r] || slot[r] >= 0) continue;
        V3 rimN = normal[r];
        rimN.Normalize();
        V3 u = rimN, s(0, 0, 0);
        int b[2];
        basePoints(r, b);
        const DynamicArray<PolPntI>* inc = incidence(b[0]);
        for (int j = 0; inc && j < inc->m_count; ++j) {
            const int q = (*inc)[j].pol;
            if (q < 0 || q >= nq || isRim[q] || !mesh.pols[q] || !holds(q, b[1])) continue;
            V3 f = normal[q];
            V3 e = mesh.pnts.pos[b[1]] - mesh.pnts.pos[b[0]];
            if (!f.Normalize() || !e.Normalize()) break;
            V3 w = e.Cross(f);
            if (!w.Normalize()) break;
            u = w.Dot(rimN) < 0 ? w * -1.0 : w;
            s = f;
            break;
        }
        slot[r] = int(along.size());
        along.push_back(u);
        face.push_back(s);
    }
    out.m_count = 0;
    DynamicArray<int> at;
    for (int p = 0; p < np; ++p) {
        at.m_count = 0;
        const DynamicArray<PolPntI>* inc = p < mesh.polTopo.pntPolI.Count() ? mesh.polTopo.pntPolI[p] : nullptr;
        for (int j = 0; inc && j < inc->m_count; ++j) {
            const int q = (*inc)[j].pol;
            if (q < 0 || q >= nq || slot[q] < 0) continue;
            bool seen = false;
            for (int k = 0; k < at.m_count && !seen; ++k) seen = (along[at[k]] - along[slot[q]]).Length2() < 1e-16;
            if (!seen) at.Add(slot[q], 4);
        }
        V3 n(0, 0, 0);
        if (at.m_count == 1) {
            n = along[at[0]];
        } else if (at.m_count == 2) {
            const V3 &a = along[at[0]], &b = along[at[1]];
            if (!Solve3Planes(a, b, face[at[0]] + face[at[1]], 1, 1, 0, n)) mesh.EdgeNormal(n, a, b, nullptr);
        } else if (at.m_count > 2) {
            for (int k = 0; k < at.m_count; ++k) n = n + along[at[k]];
            if (!n.Normalize()) n = V3(0, 0, 0);
        }
        out.Add(n, np);
    }
}

// The diagonal of the box of the points the listed polygons (null: all) use; infinite when one is
// not finite, 0 without points.
double UsedDiagonal(const Polys& mesh, const DynamicArray<int>* list)
{
    V3 lo(0, 0, 0), hi(0, 0, 0);
    bool any = false;
    const int n = list ? list->m_count : mesh.pols.Count();
    for (int i = 0; i < n; ++i) {
        const int q = list ? (*list)[i] : i;
        const Pol* pol = q >= 0 && q < mesh.pols.Count() ? mesh.pols[q] : nullptr;
        for (int k = 0; pol && k < pol->chain.m_count; ++k) {
            const int pt = pol->chain[k];
            if (pt < 0 || pt >= mesh.pnts.Count()) continue;
            const V3& p = mesh.pnts.pos[pt];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return HUGE_VAL;
            lo = any ? V3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)) : p;
            hi = any ? V3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)) : p;
            any = true;
        }
    }
    return (hi - lo).Length();
}

// Every polygon of the mesh has an area above kSliverShare of its longest side squared.
bool NoSlivers(const Polys& mesh)
{
    for (int q = 0; q < mesh.pols.Count(); ++q) {
        const Pol* pol = mesh.pols[q];
        if (!pol) continue;
        const DynamicArray<int>& c = pol->chain;
        V3 twice(0, 0, 0);
        double longest = 0;
        for (int k = 0; k < c.m_count; ++k) {
            const V3 &a = mesh.pnts.pos[c[k]], &b = mesh.pnts.pos[c[(k + 1) % c.m_count]];
            twice = twice + a.Cross(b);
            longest = std::max(longest, (b - a).Length2());
        }
        if (!(twice.Length() * 0.5 > kSliverShare * longest)) return false;
    }
    return true;
}

void ResetTopo(Polys& mesh)
{
    mesh.polTopo.Reset();
    mesh.surfTopo.Reset();
}

}  // namespace

const s_TagDecl ExtendRoofObj::kTags[] = {
    ValueTag<DistCell, DblArg(0.5)>("Extend"),
    ValueTag<DistCell, DblArg(0.1)>("Thickness"),
    ValueTag<IntCell, 1>("Reduce"),
    ValueTag<PanCell>("Pan"),
};

ExtendRoofObj::ExtendRoofObj() { AllocTags(); }

ExtendRoofObj::ExtendRoofObj(Elements& elements) : PickObj(elements) { AllocTags(); }

void ExtendRoofObj::AllocTags()
{
    if (TagCount() >= kTagCount) return;
    if (TagCount() < kBaseTags) GObj::AllocTags();
    for (const s_TagDecl& d : kTags)
        if (!AddValueTag(d.name, d.make())) break;  // the later tags would stand too early
}

void ExtendRoofObj::DefaultTags()
{
    if (ObjPanel* panel = PanelM()) panel->DefaultTags();
    for (int i = kOwnTags - 1; i >= 0; --i) {
        Tag* t = TagValueAt(kBaseTags + i);
        if (!t || !t->Value() || !kTags[i].set_default) continue;
        kTags[i].set_default(*t->Value());
        t->Dirty();
    }
    GObj::DefaultTags();
}

int ExtendRoofObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    int number = 0;
    return i >= 0 ? kBaseTags + i : GObj::StatTagFind568(name, number);
}

void ExtendRoofObj::Refresh()
{
    if (!IsDirty()) return;
    GObj::Refresh();
    Wrap* w = m_wrap.Obj();
    if (!w) return;
    const SSlave<Wrap> parent = w->ParentSL();
    if (!parent.Obj()) return;
    RefreshSetSuggest(true);
    ResetGeom();
    SObject<GObj> copy;
    double tol = 1e-10;
    // The parent's materials come along: the copied faces keep their material indices.
    w->CalcParentGObjCs_npol(copy, true, tol);
    if (!copy) return;
    DynamicArray<int> faces;
    // The copy goes after the build: its sloped faces move over rather than being copied again.
    BuildExtendRoof(faces, *copy, DoubleAt(kExtend), DoubleAt(kThickness), IntAt(kReduce) != 0, PAXIS_Z, true);
    m_polys.ClearElem();
}

void ExtendRoofObj::IniObj()
{
    GObj::IniObj();
    HCell* roof = OptionHCell(Opt::kRoof);
    Connect(TagValueAt(kExtend), ItemOf(roof, RoofOpt::kExtend));
    Connect(TagValueAt(kThickness), ItemOf(roof, RoofOpt::kThickness));
    Connect(TagValueAt(kReduce), ItemOf(roof, RoofOpt::kReduce));
    IniPickPanel(PanelM(), ExtendRoofObj_GetNumPanel());
}

void ExtendRoofObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    CSys<double> cs;
    if (!CalcObjCSys(cs)) return;
    for (int i = 0; i < m_curs.curs.Count(); ++i)
        if (const Cur* c = m_curs.curs[i]) v.DRAW_CUR(*c, cs, BRUSH_GREEN);
}

const char* ExtendRoofObj::StartNote() const { return LWMakeString("Create Roof"); }

ObjPanel* ExtendRoofObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void ExtendRoofObj::Write()
{
    m_elem.WritePolys(m_polys.pols, m_polys.uvMaps, nullptr);
    m_elem.DrawSurfaces(m_polys.surfs, m_polys.pnts);
}

void ExtendRoofObj::AllocExtendRoof(DynamicArray<int>& faces, GObj& source, double extend, double thickness,
                                    bool reduce, e_PAxis axis)
{
    BuildExtendRoof(faces, source, extend, thickness, reduce, axis, false);
}

void ExtendRoofObj::BuildExtendRoof(DynamicArray<int>& faces, GObj& source, double extend, double thickness,
                                    bool reduce, e_PAxis axis, bool takeFaces)
{
    m_rims = Rims();
    if (!std::isfinite(extend) || !std::isfinite(thickness)) return;
    CSys<double> frame;
    frame.AllocPAxisLeft(axis);
    Vec3<double> up = frame.K;
    if (!up.Normalize()) return;
    const int first = faces.m_count;
    faces.ReAllocMem(first + source.m_polys.pols.Count());
    if (source.m_polys.ExportOrientedPoly(faces, up, kMaxSlope, kMinSlope) == 0) return;
    DynamicArray<int> taken;
    for (int i = first; i < faces.m_count; ++i) taken.Add(faces[i], faces.m_count);
    // Sizes against the sloped faces' extent: a slab too thin to write is none, an overhang too
    // short to write is left out.
    const double size = UsedDiagonal(source.m_polys, &taken);
    const double thick = std::fabs(thickness), over = std::fabs(extend);
    if (!std::isfinite(size) || !(thick > kTinyShare * std::max(size, over))) {
        faces.m_count = first;
        return;
    }
    const bool overhang = over > kTinyShare * std::max(size, thick);

    // The chosen faces over a copy of every source point, as the source numbers them.
    Polys& mesh = m_polys;
    mesh.pnts.AddPnts(source.m_polys.pnts, false);
    if (takeFaces) mesh.MovePolysEqualPntsUV(source.m_polys, taken);
    else mesh.AddPolysEqualPntsUV(source.m_polys, taken);
    // Faces only: the polygon incidences are all the steps below read.
    if (mesh.surfs.Count() == 0) {
        mesh.polTopo.Reset();
        mesh.polTopo.AllocPntPolI();
    } else {
        AllocTopo();
    }

    // The thickness: a closed slab; the side quads on its open edges are the rims.
    DynamicArray<int> rims;
    VectorArray<V3, double> offsets;
    CornerTable corners;
    SlabOffsets(mesh, offsets, corners);
    const int base = mesh.pnts.Count();
    // The extrusion reads the corner table, not the incidence table: the incidences it would keep
    // current as it goes are made after it in one block.
    DynamicArray<int> bases, caps;
    const bool block = corners.Exact();
    // Room for the caps and the walls at once (a wall per side at most).
    int edges = 0;
    for (int p = 0; p < mesh.pols.Count(); ++p)
        if (mesh.pols[p]) {
            if (block) bases.Add(p, mesh.pols.Count());
            edges += mesh.pols[p]->chain.m_count;
        }
    mesh.pols.ReAllocMem(2 * mesh.pols.Count() + edges);
    rims.ReAllocMem(edges);
    if (block) mesh.polTopo.Reset();
    mesh.ExtrudePolysUV(&caps, &rims, thickness, nullptr, &offsets, false, nullptr, 0, &corners);
    if (block && !IncidenceAfterExtrusion(mesh, corners, bases, caps, rims, thickness)) mesh.polTopo.AllocPntPolI();
    DynamicArray<int> vertical, other;
    SortVertical(mesh, rims, up, vertical, &other);
    m_rims.vertical = vertical.m_count;
    m_rims.other = other.m_count;

    // The eaves and ridges pushed out along their own normals, the rims replaced by the
    // extension, with the incidence of those rims only so that each extends on its own edges.
    DynamicArray<int> sides;
    if (overhang && other.m_count > 0) {
        int rimSideCount = 0;
        for (int i = 0; i < other.m_count; ++i)
            if (const Pol* r = mesh.pols[other[i]]) rimSideCount += r->chain.m_count;
        mesh.pols.ReAllocMem(mesh.pols.Count() + other.m_count + rimSideCount);
        sides.ReAllocMem(rimSideCount);
        EaveOffsets(mesh, other, rims, base, offsets);
        ResetTopo(mesh);
        mesh.polTopo.AllocPntPolI(other);
        // Their sides from a table of their corners: the incidences are then not kept up.
        CornerTable rimSides;
        if (rimSides.Build(mesh.pols, mesh.polTopo, mesh.pnts.Count(), &other)) ResetTopo(mesh);
        mesh.ExtrudePolysUV(nullptr, &sides, extend, &other, &offsets, true, nullptr, 0, &rimSides);
    }
    ResetTopo(mesh);
    // Then the gable ends with the ends of the extended eaves, for an overhang on every side.
    if (overhang && vertical.m_count > 0) {
        const int before = vertical.m_count;
        SortVertical(mesh, sides, up, vertical, nullptr);
        m_rims.verticalSides = vertical.m_count - before;
        mesh.polTopo.AllocPntPolI();
        RimOffsets(mesh, vertical, offsets);
        ResetTopo(mesh);
        mesh.polTopo.AllocPntPolI(vertical);
        mesh.ExtrudePolysUV(nullptr, nullptr, extend, &vertical, &offsets, true, nullptr, 0);
        ResetTopo(mesh);
    }

    if (reduce) {
        mesh.ShrinkPolNull();
        ShrinkContNull(mesh.surfs.m_array, mesh.surfs.m_count);
        mesh.polTopo.AllocPntPolI();
        // Only faces in one plane merge (the outline of faces that merely agree within the angle
        // would bend, and a host would split it); straight-running corners are then dropped within
        // the angle.
        mesh.ReducePolysUV(false, true, kCoplanarAngle);
        mesh.DropStraightCornersUV(0.001);
    }
    // A slab that is not a closed solid, or has faces too thin to be written, is no answer.
    const double extent = UsedDiagonal(mesh, nullptr);
    if (std::isfinite(extent) && extent > 0 && NoSlivers(mesh) && IsClosedSolid(mesh, 1e-10 * extent)) return;
    mesh.Reset();
    faces.m_count = first;
    m_rims = Rims();
    LogTimePrintf(nullptr, "Roof not extended: the slab would not be a closed solid; nothing was written.");
}

ObjPanel* ExtendRoofObj_GetNumPanel() { return Choice::GetNumPanel(ExtendRoofObj::kShortKey); }
