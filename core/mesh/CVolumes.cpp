// Closed volumes of a scene object: reading them from the host, their trees and flags, the
// point-inside test and the ray hits; the real-time boolean BooleanRT_UV (its steps in RtBoolean)
// with its piece placement; and the closed-solid check of its result, SolidTest (welding, edge use,
// crossings, volumes).

#include "core/mesh/CVolumes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "core/foundation/Log.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/foundation/VEC.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/geometry_common.h"

namespace {

constexpr int kGrow = 8;

// The normal of a polygon's first corner that yields one.
bool PolNormal(const Pol& pol, Vec3<double>& n)
{
    if (pol.pnts == nullptr || pol.chain.m_count < 3) return false;
    return CalculatePolNormTempl(pol.pnts->pos, pol.chain, n);
}

// Segment a + d pierces the polygon (away from its plane by more than 0.001 radian, parameter in
// (1e-10, 1]) inside it or on its boundary, within tol; the boundary counts so that a crossing
// through a shared edge or vertex is found by every polygon there and merged into one. The plane
// parameter comes first: most candidates of a long segment cross their plane beyond an end.
bool PiercesPolygon(Pol& pol, Vec3<double>& out, const Vec3<double>& a, const Vec3<double>& d, double tol)
{
    if (pol.chain.m_count == 0 || pol.pnts == nullptr) return false;
    if (!pol.pol2D) pol.Alloc2d();
    const Polygon2D<double>* pr = pol.pol2D.Obj();
    if (pr == nullptr) return false;
    const Vec3<double>& nrm = pr->cs.K;
    const double u = d.Dot(nrm);
    if (u == 0.0) return false;
    const double t = (pol.pnts->pos.m_array[pol.chain.m_array[0]] - a).Dot(nrm) / u;
    if (!(t > 1e-10 && t <= 1.0)) return false;
    // Away from the plane by more than 0.001 radian; the angle itself only near that limit.
    const double dd = d.Dot(d), nn = nrm.Dot(nrm);
    if (!(u * u > 1.21e-6 * dd * nn)) {
        const double ang = d.Angle(nrm);
        if (ang < 0.0 || std::fabs(ang - 0.5 * 3.141592653589793) < 0.001) return false;
    }
    out = a + d * t;
    Vec2<double> q;
    pr->cs.CalcPntWorldToCs(q, out);
    if (pr->IsPntInsidePolygon2D(q, tol)) return true;
    if (pol.chain.m_count < 3) return false;
    // Farther than tol from the polygon's box on an axis: farther than tol from every edge.
    const BBox<double, false>& box = pol.box;
    const double m = 2.0 * tol;
    if (box.IsValid() && (out.x < box.min.x - m || out.x > box.max.x + m || out.y < box.min.y - m ||
                          out.y > box.max.y + m || out.z < box.min.z - m || out.z > box.max.z + m))
        return false;
    return pol.IsPntOnEdgePolygon(out, tol);
}

}  // namespace

const char* RtBoolLabel(int mode)
{
    static const char* const kLabels[kRtBoolCount] = {"off", "add", "sub", "int", "cut"};
    return mode >= 0 && mode < kRtBoolCount ? kLabels[mode] : nullptr;
}

// ---- objects -------------------------------------------------------------------------------

CVolumes::CVolumes(Elements& elements, bool readA, bool readB)
{
    if (readA || readB) AllocVolumesUV(elements, false, false, false);
}

CVolumes::~CVolumes() { FreeVolumes(); }

namespace {
// Growth in proportion to the list: a part of n faces is collected in O(n) reallocations' work.
int Step(const DynamicArray<int>& a) { return a.m_count > 64 ? a.m_count : 64; }
}  // namespace

void CVolumes::AddVolPolRecursion(DynamicArray<bool>& visited, DynamicArray<int>& elems, DynamicArray<int>& pntMap,
                                  DynamicArray<int>& pntsOut, const Elements& elements, int start)
{
    const int nElems = visited.m_count;
    DynamicArray<int> stack;
    stack.Add(start, Step(stack));
    while (stack.m_count > 0) {
        const int e = stack.m_array[--stack.m_count];
        if (e < 0 || e >= nElems || visited.m_array[e] || !elements.elemPnts.HasRow(e)) continue;
        visited.m_array[e] = true;
        elems.Add(e, Step(elems));
        const int* chain = elements.elemPnts.Row(e);
        if (chain == nullptr) continue;
        for (int k = 0, nc = elements.elemPnts.Count(e); k < nc; ++k) {
            const int p = chain[k];
            if (p < 0 || p >= pntMap.m_count) continue;
            if (pntMap.m_array[p] == -1) {
                pntMap.m_array[p] = pntsOut.m_count;
                pntsOut.Add(p, Step(pntsOut));
            }
            const int* incid = elements.pntElems.Row(p);
            if (incid == nullptr) continue;
            for (int i = 0, ni = elements.pntElems.Count(p); i < ni; ++i) {
                const int f = incid[i];
                if (f >= 0 && f < nElems && !visited.m_array[f]) stack.Add(f, Step(stack));
            }
        }
    }
}

namespace {

void VolumeAndArea(const Polys& m, const Vec3<double>& ref, double& volume, double& area);

// The signed solid angle of triangle a, b, c seen from p: positive where the triangle turns
// anticlockwise seen from beyond it.
double SolidAngle(const Vec3<double>& p, const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c)
{
    const Vec3<double> x = a - p, y = b - p, z = c - p;
    const double lx = x.Length(), ly = y.Length(), lz = z.Length();
    const double num = x.Dot(y.Cross(z));
    const double den = lx * ly * lz + x.Dot(y) * lz + y.Dot(z) * lx + z.Dot(x) * ly;
    return 2.0 * std::atan2(num, den);
}

// How often the faces of m (each fanned from its first corner) wind about p: 1 inside a closed
// shell facing outwards, 0 outside it, -1 inside one facing inwards.
double WindingOf(const Polys& m, const Vec3<double>& p)
{
    double sum = 0.0;
    const int np = m.pnts.Count();
    for (int f = 0; f < m.pols.Count(); ++f) {
        const Pol* pol = m.pols[f];
        if (pol == nullptr || pol->chain.m_count < 3) continue;
        const int* c = pol->chain.m_array;
        bool inRange = true;
        for (int k = 0; k < pol->chain.m_count && inRange; ++k) inRange = c[k] >= 0 && c[k] < np;
        if (!inRange) continue;
        const Vec3<double>* pos = m.pnts.pos.m_array;
        for (int k = 1; k + 1 < pol->chain.m_count; ++k) sum += SolidAngle(p, pos[c[0]], pos[c[k]], pos[c[k + 1]]);
    }
    return sum / (4.0 * 3.14159265358979323846);
}

// Whether the faces of A wind once about the corners of B (all of them, or a spread of them where
// that would take long).
bool WindsOnceAbout(const Polys& A, const Polys& B)
{
    const int n = B.pnts.Count();
    if (n == 0) return false;
    const double work = double(n) * double(A.pols.Count());
    const int step = work > 4e6 ? int(std::ceil(work / 4e6)) : 1;
    for (int i = 0; i < n; i += step)
        if (!(std::fabs(WindingOf(A, B.pnts.pos.m_array[i]) - 1.0) < 0.25)) return false;
    return true;
}

// The object of the host faces elems, its points numbered by pntMap (-1 for those not yet met,
// pntsOut receiving them in that order; pntMap is set back to -1 for them after); null short of memory.
CutEdg* MakeObject(Elements& elements, const int* elems, int count, DynamicArray<int>& pntMap,
                   DynamicArray<int>& pntsOut, bool readUV)
{
    DynamicArray<int> chain;
    for (int i = 0; i < count; ++i) {
        const int* src = elements.elemPnts.Row(elems[i]);
        for (int c = 0, nc = elements.elemPnts.Count(elems[i]); src != nullptr && c < nc; ++c) {
            const int p = src[c];
            if (p < 0 || p >= pntMap.m_count || pntMap.m_array[p] != -1) continue;
            pntMap.m_array[p] = pntsOut.m_count;
            pntsOut.Add(p, 64);
        }
    }
    CutEdg* obj = new (std::nothrow) CutEdg(elements);
    if (obj != nullptr) {
        for (int i = 0; i < pntsOut.m_count; ++i)
            obj->pnts.AddPoint(elements.inPnts.m_array[pntsOut.m_array[i]], pntsOut.m_array[i], pntsOut.m_count);
        for (int i = 0; i < count; ++i) {
            const int e = elems[i];
            const int* src = elements.elemPnts.Row(e);
            chain.m_count = 0;
            for (int c = 0, nc = elements.elemPnts.Count(e); src != nullptr && c < nc; ++c) {
                const int p = src[c];
                if (p >= 0 && p < pntMap.m_count && pntMap.m_array[p] >= 0) chain.Add(pntMap.m_array[p], 8);
            }
            Pol* pol = new (std::nothrow) Pol(obj->pnts, chain);
            if (pol == nullptr) continue;
            pol->SetElemSketchMat(e, elements.SketchColor(e), -1, -1);
            obj->pols.Move(pol, count);
        }
        obj->ReAllocEdgesMem();
        obj->Alloc2d();
        obj->polTopo.AllocPntPolI();
        obj->surfTopo.AllocPntSurfI();
        if (readUV) elements.ReadUv(*obj);
    }
    for (int i = 0; i < pntsOut.m_count; ++i) pntMap.m_array[pntsOut.m_array[i]] = -1;
    pntsOut.m_count = 0;
    return obj;
}

}  // namespace

void CVolumes::AllocVolumesUV(Elements& elements, bool readUV, bool, bool)
{
    const int nElems = elements.PolCount();
    const int nPnts = elements.inPnts.m_count;
    if (nElems <= 0) return;
    DynamicArray<bool> visited;
    DynamicArray<int> pntMap;
    visited.ReAlloc(nElems);
    if (visited.m_count != nElems) return;
    if (nPnts > 0) {
        pntMap.ReAlloc(nPnts);
        if (pntMap.m_count != nPnts) return;
        for (int p = 0; p < nPnts; ++p) pntMap.m_array[p] = -1;
    }
    for (int e = 0; e < nElems; ++e) {
        visited.m_array[e] = !elements.IsFace(e) || elements.elemPnts.Count(e) <= 2;
    }
    // The groups' faces one after another, group g from start[g].
    DynamicArray<int> elems, pntsOut, start;
    for (int k = 0; k < nElems; ++k) {
        if (visited.m_array[k]) continue;
        start.Add(elems.m_count, 64);
        AddVolPolRecursion(visited, elems, pntMap, pntsOut, elements, k);
        for (int i = 0; i < pntsOut.m_count; ++i) pntMap.m_array[pntsOut.m_array[i]] = -1;
        pntsOut.m_count = 0;
    }
    start.Add(elems.m_count, 64);
    const int first = objs.Count();
    for (int g = 0; g + 1 < start.m_count; ++g) {
        CutEdg* obj = MakeObject(elements, elems.m_array + start.m_array[g], start.m_array[g + 1] - start.m_array[g],
                                 pntMap, pntsOut, readUV);
        if (obj == nullptr || !AppendObject(obj, kGrow)) return;
    }
    NestHollows(elements, readUV, elems, start, first, pntMap);
}

void CVolumes::NestHollows(Elements& elements, bool readUV, const DynamicArray<int>& elems,
                           const DynamicArray<int>& start, int first, DynamicArray<int>& pntMap)
{
    const int n = start.m_count - 1;
    if (n < 2 || objs.Count() != first + n) return;
    // A closed group turned inwards lying in another one's solid is a hollow of it: the two are one
    // object, so that a point in the hollow lies outside it. The nearest enclosing group (the least
    // volume) takes it.
    DynamicArray<double> vol;
    DynamicArray<char> closed;
    DynamicArray<int> owner;
    vol.ReAlloc(n);
    closed.ReAlloc(n);
    owner.ReAlloc(n);
    if (vol.m_count != n || closed.m_count != n || owner.m_count != n) return;
    bool inwards = false;
    for (int g = 0; g < n; ++g) {
        const CutEdg& obj = *objs[first + g];
        double area = 0.0;
        owner.m_array[g] = -1;
        VolumeAndArea(obj, obj.pnts.Count() > 0 ? obj.pnts.pos.m_array[0] : Vec3<double>(0, 0, 0), vol.m_array[g],
                      area);
        inwards = inwards || vol.m_array[g] < 0;
    }
    if (!inwards) return;  // the open-edge tests only where a group may be a hollow
    bool hollows = false;
    for (int g = 0; g < n; ++g) {
        const CutEdg& obj = *objs[first + g];
        closed.m_array[g] = obj.pols.Count() > 0 && obj.pnts.Count() > 0 && obj.IsPolVolumeObj();
        hollows = hollows || (closed.m_array[g] && vol.m_array[g] < 0);
    }
    if (!hollows) return;
    bool nested = false;
    for (int g = 0; g < n; ++g) {
        if (!closed.m_array[g] || !(vol.m_array[g] < 0)) continue;
        const Vec3<double>& p = objs[first + g]->pnts.pos.m_array[0];
        const BBtree<Pol>* inner = Tree(first + g);
        if (inner == nullptr) continue;
        for (int h = 0; h < n; ++h) {
            if (h == g || !closed.m_array[h] || !(vol.m_array[h] > -vol.m_array[g])) continue;
            if (owner.m_array[g] >= 0 && !(vol.m_array[h] < vol.m_array[owner.m_array[g]])) continue;
            const BBtree<Pol>* outer = Tree(first + h);
            if (outer == nullptr || !outer->box.IsBoxOverlap(inner->box, 0.0)) continue;
            if (std::fabs(WindingOf(*objs[first + h], p) - 1.0) < 0.25) owner.m_array[g] = h;
        }
        nested = nested || owner.m_array[g] >= 0;
    }
    if (!nested) return;
    // Each group with hollows made again with them; the hollows' own objects go.
    DynamicArray<int> merged, pntsOut;
    for (int h = 0; h < n; ++h) {
        bool takes = false;
        for (int g = 0; g < n && !takes; ++g) takes = owner.m_array[g] == h;
        if (!takes) continue;
        merged.m_count = 0;
        for (int i = start.m_array[h]; i < start.m_array[h + 1]; ++i) merged.Add(elems.m_array[i], 64);
        for (int g = 0; g < n; ++g)
            for (int i = start.m_array[g]; owner.m_array[g] == h && i < start.m_array[g + 1]; ++i)
                merged.Add(elems.m_array[i], 64);
        CutEdg* obj = MakeObject(elements, merged.m_array, merged.m_count, pntMap, pntsOut, readUV);
        if (obj == nullptr) continue;  // the groups stay apart
        ReplaceInCont(objs.ArrayM(), objs.Count(), obj, first + h);
        ReplaceInCont(trees.ArrayM(), trees.Count(), static_cast<BBtree<Pol>*>(nullptr), first + h);
        DropObjIndex();
        for (int g = 0; g < n; ++g)
            if (owner.m_array[g] == h) owner.m_array[g] = -2;  // gone
    }
    for (int g = n - 1; g >= 0; --g)
        if (owner.m_array[g] == -2) {
            objs.Delete(first + g);
            trees.Delete(first + g);
            DropObjIndex();
        }
    DropVolumeFlags();
}

bool CVolumes::AppendObject(CutEdg* obj, int step)
{
    DropVolumeFlags();
    if (obj == nullptr) return false;
    const int before = objs.Count();
    objs.Move(obj, step);
    if (objs.Count() == before) return false;
    // The tree waits for its first use: reading the host's volumes needs none.
    DropObjIndex();
    trees.Move(nullptr, step);
    if (trees.Count() == before) {
        objs.DeleteLast();
        return false;
    }
    return true;
}

void CVolumes::FreeVolumes()
{
    DropObjIndex();
    trees.ResetMem();
    objs.ResetMem();
    isVolume.ReAlloc(0);
}

void CVolumes::FreeVolumesWithCuts()
{
    for (int j = objs.Count() - 1; j >= 0; --j) {
        if (objs[j] == nullptr || objs[j]->edgPnt0.m_count == 0) continue;
        objs.DeleteFast(j);
        trees.DeleteFast(j);
        DropObjIndex();
    }
    DropVolumeFlags();
}

void CVolumes::Copy(const CVolumes& other, bool newElems)
{
    if (&other == this) return;
    FreeVolumes();
    for (int j = 0; j < other.objs.Count(); ++j)
        if (other.objs[j] != nullptr) AddObject(*other.objs[j], newElems, other.objs.Count(), nullptr);
}

bool CVolumes::AddObject(const Polys& polys, bool newElems, int step, const CSys<double>* cs)
{
    return AppendObject(new (std::nothrow) CutEdg(polys, newElems, cs), step);
}

bool CVolumes::MoveObject(CutEdg* obj, int step) { return AppendObject(obj, step); }

void CVolumes::CalculateVolumes_bool()
{
    const int n = objs.Count();
    if (isVolume.m_count == n) return;
    isVolume.ReAlloc(n);
    if (isVolume.m_count != n) {
        isVolume.m_count = 0;
        return;
    }
    for (int j = 0; j < n; ++j) {
        CutEdg* obj = objs[j];
        if (obj == nullptr) {
            isVolume.m_array[j] = false;
            continue;
        }
        // The open-edge test reads the incidence table: an empty one would make every edge look shared.
        if (obj->polTopo.pntPolI.Count() != obj->pnts.Count()) {
            obj->polTopo.Reset();
            obj->polTopo.AllocPntPolI();
        }
        isVolume.m_array[j] = obj->pols.Count() > 0 && obj->IsPolVolumeObj();
    }
}

bool CVolumes::IsObjVolume(int j)
{
    CalculateVolumes_bool();
    return j >= 0 && j < isVolume.m_count && isVolume.m_array[j];
}

bool CVolumes::LocateElemPol(int& objI, int& polI, int elem) const
{
    for (int j = 0; j < objs.Count(); ++j) {
        const CutEdg* obj = objs[j];
        if (obj == nullptr) continue;
        for (int p = 0; p < obj->pols.Count(); ++p) {
            const Pol* pol = obj->pols[p];
            if (pol != nullptr && pol->elemI == elem) {
                objI = j;
                polI = p;
                return true;
            }
        }
    }
    objI = -1;
    polI = -1;
    return false;
}

void CVolumes::CalcBox(BBox<double, false>& box) const
{
    box = BBox<double, false>();
    for (int j = 0; j < trees.Count(); ++j) {
        const BBtree<Pol>* t = Tree(j);
        if (t == nullptr || !t->box.IsValid()) continue;
        if (!box.IsValid()) box = t->box;
        else box.AddBox(t->box);
    }
}

void CVolumes::RefreshBB(int j)
{
    DropVolumeFlags();
    if (j < 0 || j >= objs.Count() || j >= trees.Count() || objs[j] == nullptr) return;
    ReplaceInCont(trees.ArrayM(), trees.Count(), static_cast<BBtree<Pol>*>(nullptr), j);
    DropObjIndex();
}

const BBtree<Pol>* CVolumes::Tree(int j) const
{
    if (j < 0 || j >= objs.Count() || j >= trees.Count() || objs[j] == nullptr) return nullptr;
    if (trees[j] != nullptr) return trees[j];
    DropObjIndex();
    // A tree that memory could not complete is not kept: the next use tries again.
    const unsigned failures = ArrayAllocFailures();
    BBtree<Pol>* tree = new (std::nothrow) BBtree<Pol>();
    if (tree != nullptr && (!tree->InitializeBBtree(objs[j]->pols) || ArrayAllocFailures() != failures)) {
        delete tree;
        tree = nullptr;
    }
    if (tree == nullptr && ArrayAllocFailures() == failures) NoteAllocFailure();
    trees.ArrayM()[j] = tree;
    return tree;
}

void CVolumes::BuildTrees() const
{
    for (int j = 0; j < trees.Count(); ++j) Tree(j);
}

namespace {
struct ObjJob {
    int node, begin, end;
};
constexpr int kObjLeaf = 4;
}  // namespace

bool CVolumes::ObjIndex() const
{
    if (m_objIndexMade) return true;
    BuildTrees();
    const unsigned failures = ArrayAllocFailures();
    m_objNodes.m_count = 0;
    m_objLeaves.m_count = 0;
    for (int j = 0; j < objs.Count() && j < trees.Count(); ++j) {
        const BBtree<Pol>* t = objs[j] != nullptr ? trees[j] : nullptr;
        if (t != nullptr && t->box.IsValid()) m_objLeaves.Add(ObjLeaf{t->box, j}, objs.Count());
    }
    DynamicArray<ObjJob> jobs;
    if (m_objLeaves.m_count > 0) {
        m_objNodes.Add(ObjNode{}, 2 * (m_objLeaves.m_count / kObjLeaf) + 2);
        jobs.Add(ObjJob{0, 0, m_objLeaves.m_count}, 64);
    }
    while (jobs.m_count > 0 && ArrayAllocFailures() == failures) {
        const ObjJob job = jobs.m_array[--jobs.m_count];
        ObjLeaf* leaves = m_objLeaves.m_array;
        BBox<double, false> box = leaves[job.begin].box;
        BBox<double, false> centres;
        centres.Set2Pnt(leaves[job.begin].box.min + leaves[job.begin].box.max,
                        leaves[job.begin].box.min + leaves[job.begin].box.max);
        for (int i = job.begin + 1; i < job.end; ++i) {
            box.AddBox(leaves[i].box);
            centres.AddPnt(leaves[i].box.min + leaves[i].box.max);
        }
        ObjNode& node = m_objNodes.m_array[job.node];
        node.box = box;
        if (job.end - job.begin <= kObjLeaf) {
            node.first = job.begin;
            node.count = job.end - job.begin;
            continue;
        }
        const Vec3<double> ext = centres.max - centres.min;
        const int ax = ext.z > ext.x && ext.z > ext.y ? 2 : ext.y > ext.x ? 1 : 0;
        const int mid = job.begin + (job.end - job.begin) / 2;
        const auto centre = [ax](const ObjLeaf& l) {
            const double c = l.box.min[ax] + l.box.max[ax];
            return c == c ? c : 0.0;  // an infinite box has none
        };
        std::nth_element(leaves + job.begin, leaves + mid, leaves + job.end,
                         [&centre](const ObjLeaf& a, const ObjLeaf& b) {
                             const double ca = centre(a), cb = centre(b);
                             return ca < cb || (!(cb < ca) && a.obj < b.obj);
                         });
        const int first = m_objNodes.m_count;
        node.first = first;
        node.count = 0;
        m_objNodes.Add(ObjNode{}, m_objNodes.m_count);
        m_objNodes.Add(ObjNode{}, m_objNodes.m_count);
        jobs.Add(ObjJob{first, job.begin, mid}, 64);
        jobs.Add(ObjJob{first + 1, mid, job.end}, 64);
    }
    m_objIndexMade = ArrayAllocFailures() == failures;
    if (!m_objIndexMade) m_objNodes.m_count = m_objLeaves.m_count = 0;
    return m_objIndexMade;
}

bool CVolumes::ObjIndexHolds() const
{
    if (!m_objIndexMade) return true;
    // Not through the arrays: a check must not take a failure a test plans for the boolean.
    const int n = std::min(objs.Count(), trees.Count());
    std::unique_ptr<char[]> seen(new (std::nothrow) char[size_t(n) + 1]());
    if (seen == nullptr) return true;  // no memory to tell
    int valid = 0;
    for (int j = 0; j < n; ++j) valid += objs[j] != nullptr && trees[j] != nullptr && trees[j]->box.IsValid();
    if (valid != m_objLeaves.m_count) return false;
    for (int i = 0; i < m_objLeaves.m_count; ++i) {
        const ObjLeaf& l = m_objLeaves.m_array[i];
        if (l.obj < 0 || l.obj >= n || seen[l.obj]++ != 0 || trees[l.obj] == nullptr ||
            !trees[l.obj]->box.IsBoxEqual(l.box))
            return false;
    }
    return true;
}

void CVolumes::TransfCStoWORLD(const CSys<double>& cs)
{
    for (int j = 0; j < objs.Count(); ++j) {
        if (objs[j] == nullptr) continue;
        objs[j]->TransfCStoWORLD(cs);
        objs[j]->ReAllocEdgesMem();
        RefreshBB(j);
    }
}

void CVolumes::TransfWORLDtoCS(const CSys<double>& cs)
{
    for (int j = 0; j < objs.Count(); ++j) {
        if (objs[j] == nullptr) continue;
        objs[j]->TransfWORLDtoCS(cs);
        objs[j]->ReAllocEdgesMem();
        RefreshBB(j);
    }
}

void CVolumes::FlipAll()
{
    for (int j = 0; j < objs.Count(); ++j) {
        CutEdg* o = objs[j];
        if (o == nullptr) continue;
        o->FlipPolysUV();
        o->AllocMissing2D();
        o->polTopo.Reset();
        o->polTopo.AllocPntPolI();
        o->ReAllocEdgesMem();
    }
    DropVolumeFlags();
}

// ---- point inside --------------------------------------------------------------------------

namespace {

// Beyond the box of a closed mesh (by more than tol) a segment leaves as often as it enters.
bool BeyondBox(const BBox<double, false>& bb, const Vec3<double>& p, double tol)
{
    const double m = std::max(tol, 0.0);
    return p.x < bb.min.x - m || p.x > bb.max.x + m || p.y < bb.min.y - m || p.y > bb.max.y + m || p.z < bb.min.z - m ||
           p.z > bb.max.z + m;
}

// The parity of the distinct crossings of the segment from p beyond the far corner of tree's box
// with the polygons the tree holds.
bool RayParity(Container<Pol>& pols, const BBtree<Pol>& tree, const Vec3<double>& p, double tol,
               const Vec3<double>& far)
{
    const Vec3<double> d = far - p;
    // Kept between the queries of a thread.
    thread_local DynamicArray<int> cand;
    thread_local VectorArray<Vec3<double>, double> hits, sure;
    cand.m_count = 0;
    hits.m_count = sure.m_count = 0;
    // A crossing lies within tol of its polygon: the polygons whose planes the segment crosses within
    // a few tol of their boxes (and the rounding of the coordinates) hold every crossing.
    double scale = 0.0;
    for (const Vec3<double>* v : {&p, &far, &tree.box.min})
        scale = std::max({scale, std::fabs(v->x), std::fabs(v->y), std::fabs(v->z)});
    tree.CalculatePiercedCandidates(cand, &sure, p, far, 4.0 * std::max(tol, 0.0) + 1e-12 * scale);
    const auto record = [tol](const Vec3<double>& h) {
        for (int k = 0; k < hits.m_count; ++k) {
            const Vec3<double>& q = hits.m_array[k];
            if (std::fabs(q.x - h.x) <= tol && std::fabs(q.y - h.y) <= tol && std::fabs(q.z - h.z) <= tol) return;
        }
        hits.Add(h, 16);
    };
    for (int k = 0; k < sure.m_count; ++k) record(sure.m_array[k]);
    for (int k = 0; k < cand.m_count; ++k) {
        const int i = cand.m_array[k];
        Pol* pol = i >= 0 && i < pols.Count() ? pols[i] : nullptr;
        if (pol == nullptr) continue;
        Vec3<double> h(0, 0, 0);
        if (PiercesPolygon(*pol, h, p, d, tol)) record(h);
    }
    return (hits.m_count & 1) != 0;
}

bool RayParity(Container<Pol>& pols, const BBtree<Pol>& tree, const Vec3<double>& p, double tol)
{
    return RayParity(pols, tree, p, tol, tree.box.max + (tree.box.max - tree.box.min) * 2.0);
}

// Where p lies against the closed mesh of pols (its tree): 1 inside, 0 outside by the parities of
// segments to three points beyond the box in different directions, -1 when they disagree (a
// segment passing an edge or a corner within the rounding).
int RayParities(Container<Pol>& pols, const BBtree<Pol>& tree, const Vec3<double>& p, double tol)
{
    const Vec3<double>&lo = tree.box.min, &hi = tree.box.max;
    const Vec3<double> e = hi - lo;
    const Vec3<double> far[3] = {hi + e * 2.0, Vec3<double>(lo.x - 2.3 * e.x, hi.y + 1.7 * e.y, lo.z - 1.9 * e.z),
                                 Vec3<double>(hi.x + 1.3 * e.x, lo.y - 2.9 * e.y, hi.z + 0.7 * e.z)};
    const bool first = RayParity(pols, tree, p, tol, far[0]);
    for (int k = 1; k < 3; ++k)
        if (RayParity(pols, tree, p, tol, far[k]) != first) return -1;
    return first ? 1 : 0;
}

// Where sample lies against the closed mesh other: 1 inside, 0 outside or undecided (decided, when
// given, tells which). Tried on the centres of sample's triangles in turn; one within tol of
// other's surface tells nothing, so the first one off it decides; with any, the first one off it
// that lies inside (1), else 0.
// Only the polygons of one shell are tried where shellOf (per polygon) is given.
int SampleInside(Polys& sample, Polys& other, const BBtree<Pol>& otherTree, double tol, bool* decided = nullptr,
                 bool any = false, const DynamicArray<int>* shellOf = nullptr, int shell = -1)
{
    if (decided != nullptr) *decided = false;
    if (!otherTree.box.IsValid()) return 0;
    DynamicArray<Vec3<int>> tris;
    DynamicArray<int> near;
    for (int p = 0; p < sample.pols.Count(); ++p) {
        Pol* pol = sample.pols[p];
        if (pol == nullptr || pol->chain.m_count < 3) continue;
        if (shellOf != nullptr && (p >= shellOf->m_count || shellOf->m_array[p] != shell)) continue;
        tris.m_count = 0;
        pol->CalcTriple(&tris, nullptr);
        for (int t = 0; t < tris.m_count; ++t) {
            const Vec3<double>* pos = pol->pnts->pos.m_array;
            const Vec3<double> c = (pos[tris.m_array[t].x] + pos[tris.m_array[t].y] + pos[tris.m_array[t].z]) / 3.0;
            BBox<double, false> at;
            at.Set2Pnt(c, c);
            near.m_count = 0;
            otherTree.CalculateOverlapedBBox(near, at, tol);
            bool onSurface = false;
            for (int k = 0; k < near.m_count && !onSurface; ++k) {
                Pol* a = near.m_array[k] < other.pols.Count() ? other.pols[near.m_array[k]] : nullptr;
                if (a == nullptr) continue;
                if (!a->pol2D) a->Alloc2d();
                onSurface =
                    a->IsPntOnPolygonCS(c, tol) && (a->IsPntInsidePolygon(c, tol) || a->IsPntOnEdgePolygon(c, tol));
            }
            if (onSurface) continue;
            if (decided != nullptr) *decided = true;
            const bool in = !BeyondBox(otherTree.box, c, tol) && RayParity(other.pols, otherTree, c, tol);
            if (in || !any) return in ? 1 : 0;
        }
    }
    return 0;
}

// Whether a corner of sample's polygons lies within tol of a polygon of other (its tree
// otherTree): solids that no surface crossing joins touch there.
bool TouchesSurface(const Polys& sample, Polys& other, const BBtree<Pol>& otherTree, double tol)
{
    if (!otherTree.box.IsValid()) return false;
    DynamicArray<int> near;
    for (int p = 0; p < sample.pols.Count(); ++p) {
        const Pol* pol = sample.pols[p];
        if (pol == nullptr) continue;
        for (int k = 0; k < pol->chain.m_count; ++k) {
            const Vec3<double>& c = sample.pnts.pos.m_array[pol->chain.m_array[k]];
            if (BeyondBox(otherTree.box, c, tol)) continue;
            BBox<double, false> at;
            at.Set2Pnt(c, c);
            near.m_count = 0;
            otherTree.CalculateOverlapedBBox(near, at, tol);
            for (int i = 0; i < near.m_count; ++i) {
                Pol* a = near.m_array[i] < other.pols.Count() ? other.pols[near.m_array[i]] : nullptr;
                if (a == nullptr) continue;
                if (!a->pol2D) a->Alloc2d();
                if (a->IsPntOnPolygonCS(c, tol) && (a->IsPntInsidePolygon(c, tol) || a->IsPntOnEdgePolygon(c, tol)))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

bool CVolumes::CalcPointInside(int j, const Vec3<double>& p, double tol)
{
    const BBtree<Pol>* built = Tree(j);
    if (built == nullptr) return false;
    const BBtree<Pol>& tree = *built;
    if (!tree.box.IsValid()) return false;
    if (BeyondBox(tree.box, p, tol) && IsObjVolume(j)) return false;
    return RayParity(objs[j]->pols, tree, p, tol);
}

// ---- rays ----------------------------------------------------------------------------------

void CRay::Cut(int objI, Polys& mesh, double tol, bool axis)
{
    for (int j = 0; j < mesh.pols.Count(); ++j) {
        Pol* pol = mesh.pols[j];
        if (pol == nullptr || pol->chain.m_count < 3) continue;
        const double d = DistPntLineNorm(pol->bubble.center, org, dir);
        if (!(d < pol->bubble.radius + (axis ? 0.0 : tol))) continue;
        Vec3<double> n(0, 0, 0);
        if (!PolNormal(*pol, n)) continue;
        if (axis) {
            const double a = n.Angle(dir);
            if (a > 1.5706963267948966 && a < 1.5708963267948965) continue;
        }
        const double u = n.Dot(dir);
        if (u == 0.0) continue;
        const double t = n.Dot(pol->pnts->pos.m_array[pol->chain.m_array[0]] - org) / u;
        if (!axis && !(t > -tol)) continue;
        const Vec3<double> h = org + dir * t;
        if (!pol->pol2D) pol->Alloc2d();
        if (!pol->IsPntInsidePolygon(h, tol) && !pol->IsPntOnEdgePolygon(h, tol)) continue;
        RayObjCut c;
        c.objI = objI;
        c.polI = j;
        c.elemI = pol->elemI;
        c.norm = n;
        c.t = t;
        cuts.Add(c, 16);
    }
}

int CRay::CutRay(int objI, Polys& mesh, double tol)
{
    Cut(objI, mesh, tol, false);
    return cuts.m_count;
}

int CRay::CutRay(CVolumes& volumes, double tol)
{
    for (int j = 0; j < volumes.objs.Count(); ++j)
        if (volumes.objs[j] != nullptr) Cut(j, *volumes.objs[j], tol, false);
    return cuts.m_count;
}

int CRay::CutAxis(Polys& mesh, double tol)
{
    Cut(-1, mesh, tol, true);
    return cuts.m_count;
}

// ---- real-time boolean ---------------------------------------------------------------------

namespace {

CVolumes::BooleanTimes* g_booleanTimes = nullptr;

// Adds the time since the last lap to a slot of the record, when one is set.
class Lap {
public:
    Lap() : m_t(g_booleanTimes ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point()) {}
    void To(double CVolumes::BooleanTimes::*slot)
    {
        if (g_booleanTimes == nullptr) return;
        const auto now = std::chrono::steady_clock::now();
        g_booleanTimes->*slot += std::chrono::duration<double>(now - m_t).count();
        m_t = now;
    }

private:
    std::chrono::steady_clock::time_point m_t;
};

}  // namespace

CVolumes::BooleanTimes* CVolumes::SetBooleanTimes(BooleanTimes* times)
{
    BooleanTimes* old = g_booleanTimes;
    g_booleanTimes = times;
    return old;
}

// Mode by mode, what becomes of a piece of A (the existing object) by its classification.
namespace {

enum PieceFate { FATE_NONE, FATE_KEEP, FATE_REMOVE };

PieceFate FateOfA(e_RTBOOL mode, int code)
{
    switch (mode) {
        case RTBOOL_ADD:
            return code == CutEdg::BOOL_IN                                    ? FATE_REMOVE
                   : code == CutEdg::BOOL_OUT || code == CutEdg::BOOL_ON_SAME ? FATE_KEEP
                                                                              : FATE_NONE;
        case RTBOOL_SUB:
            return code == CutEdg::BOOL_IN                                        ? FATE_REMOVE
                   : code == CutEdg::BOOL_OUT || code == CutEdg::BOOL_ON_OPPOSITE ? FATE_KEEP
                                                                                  : FATE_NONE;
        case RTBOOL_INT:
            return code == CutEdg::BOOL_IN ? FATE_KEEP : code == CutEdg::BOOL_OUT ? FATE_REMOVE : FATE_NONE;
        default:
            return FATE_NONE;
    }
}

// What becomes of B's uncut polygons that hang on a piece of B: they stay in B, are removed from
// it, or move with the piece (written to out now and removed from B).
enum HangFate { HANG_STAY, HANG_REMOVE, HANG_MOVE };

// What becomes of a piece of B (the new geometry) and of the polygons hanging on it.
struct FateB {
    bool flip = false;   // the piece and what moves with it are reversed first
    bool write = false;  // the piece goes to out at once
    bool aside = false;  // the piece is kept: back into B (union) or into out, after the object
    HangFate hanging = HANG_STAY;
};

// Mode by mode, the fate of a piece of B by its classification; against an open object (no
// classification) the pieces all stay in a union and go in the other modes.
FateB FateOfB(e_RTBOOL mode, int code, bool closed)
{
    FateB f;
    if (!closed) {
        f.aside = mode == RTBOOL_ADD;
        return f;
    }
    switch (mode) {
        case RTBOOL_ADD:
            if (code == CutEdg::BOOL_OUT) f.aside = true;
            else if (code == CutEdg::BOOL_IN) f.hanging = HANG_REMOVE;
            break;
        case RTBOOL_SUB:
            if (code == CutEdg::BOOL_OUT) {
                f.hanging = HANG_REMOVE;
            } else if (code == CutEdg::BOOL_IN) {
                f.flip = f.aside = true;
                f.hanging = HANG_MOVE;
            }
            break;
        case RTBOOL_INT:
            if (code == CutEdg::BOOL_IN) {
                f.write = true;
                f.hanging = HANG_MOVE;
            } else if (code == CutEdg::BOOL_ON_SAME) {
                f.write = true;
            }
            break;
        default:
            break;
    }
    return f;
}

// Removes the listed polygons (with their UV chains) from mesh and compacts it.
void DeletePols(Polys& mesh, const DynamicArray<int>& list)
{
    for (int k = 0; k < list.m_count; ++k) {
        const int i = list.m_array[k];
        if (i < 0 || i >= mesh.pols.Count()) continue;
        mesh.uvMaps.SetPolNull(i);
        SetNullInCont(mesh.pols.ArrayM(), mesh.pols.Count(), i);
    }
    mesh.ShrinkPolNull();
    ShrinkContNull(mesh.surfs.ArrayM(), mesh.surfs.m_count);
}

// Adds piece k of split's pieces with its UVs to dst, whose points are numbered like split, turned
// over when flip: its polygons and their UVs as a mesh of the piece (its UV maps those of split)
// would give them.
void AddPieceUV(Polys& dst, const Polys& split, const SplitPieces& pieces, int k, bool flip)
{
    const int p0 = pieces.polAt[k], p1 = pieces.polAt[k + 1], n = p1 - p0;
    const int nPnts = split.pnts.Count();
    for (int i = p0; i < p1; ++i) {
        Pol* q = new (std::nothrow) Pol(dst.pnts, *split.pols[pieces.pols[i]]);
        if (q == nullptr) NoteAllocFailure();
        // A polygon the list could not take is deleted by it.
        if (!dst.pols.Move(q, n) || q == nullptr) continue;
        DynamicArray<int>& chain = q->chain;
        for (int j = 0; j < chain.m_count; ++j) {
            int& c = chain.m_array[j];
            if (c < 0 || c >= nPnts) c = -1;
        }
        if (!flip) continue;
        FlipPolNorm(chain);
        q->pol2D.ResetObj();
    }
    const int maps = split.uvMaps.Count();
    for (int j = 0; j < dst.uvMaps.Count(); ++j) {
        PolysUVMap* m = dst.uvMaps.MapAt(j);
        if (!m) continue;
        for (int i = p0; i < p1; ++i) {
            const int p = pieces.pols[i];
            const int at = m->polUV.Count();
            if (j >= maps) {
                m->AddEmptyUVPol(split.pols[p]->chain.m_count, n);
                continue;
            }
            const PolysUVMap* s = split.uvMaps.MapAt(j);
            if (!s) {
                // The length of the chain before it among the piece's maps, as its copy takes it.
                int last = 0;
                for (int e = 0; e < j; ++e)
                    if (const PolysUVMap* t = split.uvMaps.MapAt(e))
                        if (const UVChainC c = t->Chain(p)) last = c.m_count;
                m->polUV.AddFilled(last, -1, n);
            } else {
                const int len = s->Chain(p).m_count;
                m->polUV.AddFilled(len, -1, n);
                const UVChain out = m->polUV.At(at);
                for (int e = 0; e < out.m_count; ++e) {
                    const int u = s->Chain(p)[e];
                    out[e] = u >= 0 && u < s->uv.m_count ? m->AddUV(s->uv[u]) : -1;
                }
            }
            if (flip) m->FlipPolygon(at);
        }
    }
}

// What a boolean changes in an object it cuts besides its cut records: the order of its UV maps
// (unified with B's), kept so that a failed boolean can put them back.
struct HeldObject {
    CutEdg* obj = nullptr;
    DynamicArray<PolysUVMap*> maps;

    // The maps in their former order (no memory needed: the list only grew), those the boolean
    // added deleted; the cut records emptied on the buffers they have.
    void Restore()
    {
        PolysUVMaps& now = obj->uvMaps;
        for (int i = 0; i < now.Count(); ++i)
            if (ArrayFind(maps, now.m_array[i], 0) < 0) delete now.m_array[i];
        for (int i = 0; i < maps.m_count; ++i) now.m_array[i] = maps.m_array[i];
        now.m_count = maps.m_count;
        obj->ReAllocEdgesMem();
    }
};

// Notes object A's maps before the boolean changes them; false (A untouched) when memory ran short.
bool Hold(Container<HeldObject>& held, CutEdg& A)
{
    HeldObject* h = new (std::nothrow) HeldObject();
    if (h == nullptr) {
        NoteAllocFailure();
        return false;
    }
    const int before = held.Count();
    held.Move(h, 4);
    if (held.Count() == before) return false;
    h->maps.ReAlloc(A.uvMaps.Count());
    if (h->maps.m_count != A.uvMaps.Count()) {
        held.DeleteLast();
        return false;
    }
    for (int i = 0; i < A.uvMaps.Count(); ++i) h->maps.m_array[i] = A.uvMaps.m_array[i];
    h->obj = &A;
    return true;
}

// One boolean's state across the objects it cuts: its inputs and where its results go.
bool NearlyParallelFaces(const CVolumes& v, const Polys& B, const CSys<double>* cs, double tol);

// Whether a face of B lies nearly parallel to an object's (NearlyParallelFaces), asked once when
// first needed.
struct TurnedTest {
    const CVolumes& v;
    const Polys& B;
    const CSys<double>* cs;
    double tol;
    int known = -1;
    bool operator()()
    {
        if (known < 0) known = NearlyParallelFaces(v, B, cs, tol) ? 1 : 0;
        return known != 0;
    }
};

struct BoolRun {
    Polys& out;
    DynamicArray<int>* removeList;
    CutEdg& cutB;
    e_RTBOOL mode;
    double tol;
    bool toolClosed = false;                // B is a closed solid (its result is checked)
    TurnedTest* turned = nullptr;           // a face of B lies nearly parallel to an object's
    DynamicArray<int>* cutPolsB = nullptr;  // where given, gets B's polygons that a cut split
    // Where given (a union's B of several shells): B's shell per polygon, and per shell whether a
    // cut split a polygon of it.
    const DynamicArray<int>* shellOfB = nullptr;
    DynamicArray<char>* shellCutB = nullptr;
};

// The uncut polygons of mesh that hang on piece k of split (through the free points pnts) and lie
// in the piece's plane within tol, onto list; the others hanging there are left as they are.
void TakeHangingInPlane(CutEdg& mesh, const Polys& split, const SplitPieces& pieces, int k, const int* pnts, int n,
                        double tol, DynamicArray<int>& list)
{
    // The plane of the piece's largest polygon.
    Vec3<double> normal(0, 0, 0), origin(0, 0, 0);
    double best = 0.0;
    for (int i = pieces.polAt.m_array[k]; i < pieces.polAt.m_array[k + 1]; ++i) {
        const int p = pieces.pols.m_array[i];
        const Pol* pol = p >= 0 && p < split.pols.Count() ? split.pols[p] : nullptr;
        if (pol == nullptr || pol->chain.m_count < 3) continue;
        const Vec3<double> area = CalcNewellSum(split.pnts.pos.m_array, pol->chain.m_array, pol->chain.m_count);
        const double len = std::sqrt(area.Dot(area));
        if (!(len > best)) continue;
        best = len;
        normal = area * (1.0 / len);
        origin = split.pnts.pos.m_array[pol->chain.m_array[0]];
    }
    const bool plane = best > 0.0;
    if (!plane) return;
    DynamicArray<int> hanging;
    mesh.ExportConnectedPolys_cumulative(hanging, pnts, n);
    for (int h = 0; h < hanging.m_count; ++h) {
        const Pol& pol = *mesh.pols[hanging.m_array[h]];
        bool in = pol.chain.m_count >= 3;
        for (int c = 0; c < pol.chain.m_count && in; ++c)
            in = std::fabs((mesh.pnts.pos.m_array[pol.chain.m_array[c]] - origin).Dot(normal)) <= tol;
        if (in) list.Add(hanging.m_array[h], 16);
    }
}

int ShellsOf(const Polys& m, DynamicArray<int>& shellOf);

// The shells of A that no cut reached (a hollow the tool passes by, or one it holds whole), each
// decided on a sample of its own against the closed B: kept or removed as a piece inside or
// outside B would be.
void DecideUncutShells(BoolRun& run, CutEdg& A, DynamicArray<int>& listA, DynamicArray<int>& kept)
{
    DynamicArray<int> shellOf;
    const int shells = ShellsOf(A, shellOf);
    if (shells <= 1) return;
    DynamicArray<char> reached;
    reached.m_array = AddArrayItemToArray(reached.m_array, reached.m_count, reached.m_capacity, char(0), shells);
    if (reached.m_count != shells) return;
    for (const DynamicArray<int>* list : {&listA, &kept})
        for (int k = 0; k < list->m_count; ++k) {
            const int p = list->m_array[k];
            if (p >= 0 && p < shellOf.m_count && shellOf.m_array[p] >= 0) reached.m_array[shellOf.m_array[p]] = 1;
        }
    bool uncut = false;
    for (int k = 0; k < shells; ++k) uncut = uncut || !reached.m_array[k];
    if (!uncut) return;
    const BBtree<Pol> treeB(run.cutB.pols);
    for (int k = 0; k < shells; ++k) {
        if (reached.m_array[k]) continue;
        const bool in = SampleInside(A, run.cutB, treeB, run.tol, nullptr, false, &shellOf, k) != 0;
        const PieceFate fate = FateOfA(run.mode, in ? CutEdg::BOOL_IN : CutEdg::BOOL_OUT);
        if (fate == FATE_NONE) continue;
        DynamicArray<int>& to = fate == FATE_KEEP ? kept : listA;
        for (int p = 0; p < shellOf.m_count; ++p)
            if (shellOf.m_array[p] == k) to.Add(p, 64);
    }
}

// A's pieces: the kept ones into keep with the uncut polygons that hang on them, the host
// polygons of the removed ones (and of the cut ones) into the remove list.
void KeepPiecesOfA(BoolRun& run, CutEdg& A, const SplitPieces& pieces, DynamicArray2D<int, 1, 1>& freeA,
                   Container<DynamicArray<int>>& edges, Polys& splitA, Polys& splitB, DynamicArray<int>& listA,
                   Polys& keep)
{
    DynamicArray<int> kept;
    DynamicArray<int> onB;  // pieces lying on B's surface, neither kept nor removed
    for (int k = 0; k < pieces.Count(); ++k) {
        const int code = CutEdg::booleanAB(pieces, k, splitA, splitB, *edges[k], A, run.cutB, run.tol);
        const PieceFate fate = FateOfA(run.mode, code);
        if (fate == FATE_NONE && (code == CutEdg::BOOL_ON_SAME || code == CutEdg::BOOL_ON_OPPOSITE)) onB.Add(k, 8);
        if (fate == FATE_KEEP) {
            AddPieceUV(keep, splitA, pieces, k, false);
            A.ExportConnectedPolys_cumulative(kept, freeA.Row(k), freeA.Count(k));
        } else if (fate == FATE_REMOVE) {
            A.ExportConnectedPolys_cumulative(listA, freeA.Row(k), freeA.Count(k));
        }
    }
    // The uncut polygons that hang on a piece lying on B's surface lie there too, and go with it;
    // those other pieces reach first keep their fate.
    for (int i = 0; i < onB.m_count; ++i) {
        const int k = onB.m_array[i];
        TakeHangingInPlane(A, splitA, pieces, k, freeA.Row(k), freeA.Count(k), run.tol, listA);
    }
    if (run.toolClosed) DecideUncutShells(run, A, listA, kept);
    if (run.removeList != nullptr) {
        for (int k = 0; k < listA.m_count; ++k) {
            const Pol* pol = listA.m_array[k] < A.pols.Count() ? A.pols[listA.m_array[k]] : nullptr;
            if (pol != nullptr && pol->elemI != -1) run.removeList->Add(pol->elemI, 64);
        }
        int n = 0;
        for (int k = 0; k < kept.m_count; ++k) {
            const Pol* pol = kept.m_array[k] < A.pols.Count() ? A.pols[kept.m_array[k]] : nullptr;
            if (pol != nullptr && pol->elemI == -1) kept.m_array[n++] = kept.m_array[k];
        }
        kept.m_count = n;
    }
    keep.AddPolysEqualPntsUV(A, kept);
}

// B's pieces by their fates (FateOfB); the kept ones go aside (their numbers, each turned over
// as its fate says), B's polygons to delete into listB.
void PlacePiecesOfB(BoolRun& run, CutEdg& A, bool closed, const SplitPieces& pieces, DynamicArray2D<int, 1, 1>& freeB,
                    Container<DynamicArray<int>>& edges, Polys& splitA, Polys& splitB, DynamicArray<int>& listB,
                    DynamicArray<Vec2<int>>& aside)
{
    CutEdg& cutB = run.cutB;
    DynamicArray<int> conn;
    // Pieces on A's surface that the union drops or the intersection writes: their hanging
    // polygons go with them, once the other pieces have taken theirs.
    DynamicArray<Vec2<int>> onA;
    for (int k = 0; k < pieces.Count(); ++k) {
        // Classified against a closed object only.
        const int code = closed ? CutEdg::booleanAB(pieces, k, splitB, splitA, *edges[k], cutB, A, run.tol) : 0;
        const FateB fate = FateOfB(run.mode, code, closed);
        const int* fp = freeB.Row(k);
        const int fn = freeB.Count(k);
        const bool on = closed && (code == CutEdg::BOOL_ON_SAME || code == CutEdg::BOOL_ON_OPPOSITE);
        if (on && run.mode == RTBOOL_ADD) onA.Add(Vec2<int>(k, HANG_REMOVE), 8);
        if (on && run.mode == RTBOOL_INT && code == CutEdg::BOOL_ON_SAME) onA.Add(Vec2<int>(k, HANG_MOVE), 8);
        if (fate.write) AddPieceUV(run.out, splitB, pieces, k, fate.flip);
        if (fate.aside) aside.Add(Vec2<int>(k, fate.flip ? 1 : 0), 16);
        if (fate.hanging == HANG_REMOVE) {
            cutB.ExportConnectedPolys_cumulative(listB, fp, fn);
        } else if (fate.hanging == HANG_MOVE) {
            conn.m_count = 0;
            cutB.ExportConnectedPolys_cumulative(conn, fp, fn);
            if (fate.flip) cutB.FlipPolysUV(conn);
            run.out.AddPolysEqualPntsUV(cutB, conn);
            for (int c = 0; c < conn.m_count; ++c) listB.Add(conn.m_array[c], 64);
        }
    }
    for (int i = 0; i < onA.m_count; ++i) {
        const int k = onA.m_array[i].x;
        if (onA.m_array[i].y == HANG_REMOVE) {
            TakeHangingInPlane(cutB, splitB, pieces, k, freeB.Row(k), freeB.Count(k), run.tol, listB);
            continue;
        }
        conn.m_count = 0;
        TakeHangingInPlane(cutB, splitB, pieces, k, freeB.Row(k), freeB.Count(k), run.tol, conn);
        run.out.AddPolysEqualPntsUV(cutB, conn);
        for (int c = 0; c < conn.m_count; ++c) listB.Add(conn.m_array[c], 64);
    }
}

// The object's result: B loses its deleted polygons and takes its split points and kept pieces
// (union) or out takes them; A's kept part goes to out over B's points.
void Reassemble(BoolRun& run, CutEdg& A, Polys& splitA, Polys& splitB, const SplitPieces& piecesB,
                DynamicArray<int>& listB, const DynamicArray<Vec2<int>>& aside, Polys& keep,
                const AllocFailWatch& watch)
{
    CutEdg& cutB = run.cutB;
    if (run.mode == RTBOOL_ADD) DeletePols(cutB, listB);
    cutB.pnts = splitB.pnts;
    if (watch.Failed()) return;  // a failed copy of the points leaves them empty
    for (int k = 0; k < aside.m_count; ++k)
        AddPieceUV(run.mode == RTBOOL_ADD ? static_cast<Polys&>(cutB) : run.out, splitB, piecesB, aside[k].x,
                   aside[k].y != 0);
    keep.pnts = splitA.pnts;
    if (watch.Failed()) return;
    cutB.UnifyPointsAobj_withBobj(A, keep);
    run.out.AddPolysEqualPntsUV(keep);

    cutB.polTopo.Reset();
    cutB.polTopo.AllocPntPolI();
    cutB.surfTopo.AllocPntSurfI();
    cutB.surfTopo.AllocEdges();
    cutB.AllocMissing2D();
}

const char* const kNoSplit = "a face could not be split along its cuts";
const char* const kSideInDoubt = "the new geometry's side of an object is in doubt";
const char* const kContactInDoubt = "a contact of the new geometry with an object is in doubt";

// Whether the centres of the triangles of piece k of split (its polygons listed in pieces, the
// first kFarPols of them) that lie farther than kFarOff tol from every box of the polygons of the
// closed mesh other (its tree otherTree), and whose rays agree (RayParities), all lie inside it
// (in) or all outside.
constexpr double kFarOff = 256;
constexpr int kFarPols = 16;
// Tools of more polygons than this (a curved one, every face nearly parallel to some other) are
// not sampled so.
constexpr int kFarTool = 64;
// Whether p lies within d of the polygon: of an edge, or of its plane over its inside.
bool NearPolygon(Pol& pol, const Vec3<double>& p, double d)
{
    if (pol.chain.m_count < 3 || pol.pnts == nullptr) return true;
    if (!pol.pol2D) pol.Alloc2d();
    if (!pol.pol2D) return true;
    return pol.IsPntOnEdgePolygon(p, d) || (pol.IsPntOnPolygonCS(p, d) && pol.IsPntInsidePolygon(p, d));
}

bool FarSamplesAgree(Polys& split, const SplitPieces& pieces, int k, Polys& other, const BBtree<Pol>& otherTree,
                     double tol, bool in)
{
    DynamicArray<Vec3<int>> tris;
    DynamicArray<int> near;
    const double off = kFarOff * tol;
    const int p0 = pieces.polAt.m_array[k], p1 = std::min(pieces.polAt.m_array[k + 1], p0 + kFarPols);
    for (int i = p0; i < p1; ++i) {
        const int p = pieces.pols.m_array[i];
        Pol* pol = p >= 0 && p < split.pols.Count() ? split.pols[p] : nullptr;
        if (pol == nullptr || pol->chain.m_count < 3) continue;
        tris.m_count = 0;
        pol->CalcTriple(&tris, nullptr);
        for (int t = 0; t < tris.m_count; ++t) {
            const Vec3<double>* pos = pol->pnts->pos.m_array;
            const Vec3<double> c = (pos[tris.m_array[t].x] + pos[tris.m_array[t].y] + pos[tris.m_array[t].z]) / 3.0;
            if (BeyondBox(otherTree.box, c, off)) {
                if (in) return false;
                continue;
            }
            BBox<double, false> at;
            at.Set2Pnt(c, c);
            near.m_count = 0;
            otherTree.CalculateOverlapedBBox(near, at, off);
            // Boxes of faces that are turned from the axes are wide: a box near, the face itself
            // may not be.
            int n = 0;
            for (int q = 0; q < near.m_count; ++q)
                if (NearPolygon(*other.pols[near.m_array[q]], c, off)) near.m_array[n++] = near.m_array[q];
            near.m_count = n;
            if (near.m_count > 0) continue;
            if (RayParity(other.pols, otherTree, c, tol) != in) {
                const int side = RayParities(other.pols, otherTree, c, tol);
                if (side >= 0 && (side == 1) != in) return false;
            }
        }
    }
    return true;
}

// Whether each piece of splitX (pieces of X, cut against Y) that booleanAB puts inside or outside
// Y lies there by its samples far off the surface of other (Y as it was cut, its tree otherTree).
bool PiecesAgree(const SplitPieces& pieces, Container<DynamicArray<int>>& edges, Polys& splitX, Polys& splitY,
                 const CutEdg& X, const CutEdg& Y, Polys& other, const BBtree<Pol>& otherTree, double tol)
{
    for (int k = 0; k < pieces.Count(); ++k) {
        const int code = CutEdg::booleanAB(pieces, k, splitX, splitY, *edges[k], X, Y, tol);
        if ((code == CutEdg::BOOL_IN || code == CutEdg::BOOL_OUT) &&
            !FarSamplesAgree(splitX, pieces, k, other, otherTree, tol, code == CutEdg::BOOL_IN))
            return false;
    }
    return true;
}

// Whether each piece of splitX (pieces of X, cut against Y) that booleanAB puts on Y's surface lies
// there: the centres of the triangles of its first kFarPols polygons within 2 tol of a face of
// other (Y as it was cut, its tree otherTree).
bool PiecesOnSurface(const SplitPieces& pieces, Container<DynamicArray<int>>& edges, Polys& splitX, Polys& splitY,
                     const CutEdg& X, const CutEdg& Y, Polys& other, const BBtree<Pol>& otherTree, double tol)
{
    DynamicArray<Vec3<int>> tris;
    DynamicArray<int> near;
    const double d = 2.0 * tol;
    for (int k = 0; k < pieces.Count(); ++k) {
        const int code = CutEdg::booleanAB(pieces, k, splitX, splitY, *edges[k], X, Y, tol);
        if (code != CutEdg::BOOL_ON_SAME && code != CutEdg::BOOL_ON_OPPOSITE) continue;
        const int p0 = pieces.polAt.m_array[k], p1 = std::min(pieces.polAt.m_array[k + 1], p0 + kFarPols);
        for (int i = p0; i < p1; ++i) {
            const int p = pieces.pols.m_array[i];
            Pol* pol = p >= 0 && p < splitX.pols.Count() ? splitX.pols[p] : nullptr;
            if (pol == nullptr || pol->chain.m_count < 3) continue;
            tris.m_count = 0;
            pol->CalcTriple(&tris, nullptr);
            for (int t = 0; t < tris.m_count; ++t) {
                const Vec3<double>* pos = pol->pnts->pos.m_array;
                const Vec3<double> c = (pos[tris.m_array[t].x] + pos[tris.m_array[t].y] + pos[tris.m_array[t].z]) / 3.0;
                BBox<double, false> at;
                at.Set2Pnt(c, c);
                near.m_count = 0;
                otherTree.CalculateOverlapedBBox(near, at, d);
                bool on = false;
                for (int q = 0; q < near.m_count && !on; ++q) on = NearPolygon(*other.pols[near.m_array[q]], c, d);
                if (!on) return false;
            }
        }
    }
    return true;
}

// B against object A (its tree treeA) once they are cut: both split into pieces, each piece's fate
// by the mode. Stops once an allocation failed: nothing is built on arrays left short. Gives why
// it cannot go on, or nullptr: a face that could not be split (a hole it cannot take), or B left
// whole by the cut and classified inside A though a sample of it off A's surface lies outside
// (cut lines that do not close split nothing, and one edge of a touch decides for all of B).
const char* CombineWithObject(BoolRun& run, CutEdg& A, const BBtree<Pol>& treeA, bool closed, Lap& lap,
                              const AllocFailWatch& watch)
{
    CutEdg& cutB = run.cutB;
    DynamicArray<int> listA, listB;
    Polys splitA(*A.elem), splitB(*cutB.elem);
    const bool splitsB = cutB.splitPolysUV(listB, splitB, closed, run.tol);
    const bool splitsA = A.splitPolysUV(listA, splitA, true, run.tol);
    if (!watch.Failed() && !(splitsA && splitsB)) return kNoSplit;
    if (run.cutPolsB != nullptr)
        for (int k = 0; k < listB.m_count; ++k) run.cutPolsB->Add(listB.m_array[k], 64);
    if (run.shellOfB != nullptr && run.shellCutB != nullptr)
        for (int k = 0; k < listB.m_count; ++k) {
            const int p = listB.m_array[k];
            const int shell = p >= 0 && p < run.shellOfB->m_count ? run.shellOfB->m_array[p] : -1;
            if (shell >= 0 && shell < run.shellCutB->m_count) run.shellCutB->m_array[shell] = 1;
        }
    splitA.polTopo.AllocPntPolI();
    splitB.polTopo.AllocPntPolI();
    SplitPieces piecesA, piecesB;
    DynamicArray2D<int, 1, 1> freeA, freeB;
    Container<DynamicArray<int>> edgesA, edgesB;
    if (watch.Failed()) return nullptr;
    A.explodeSplitPieces(piecesA, freeA, edgesA, splitA);
    cutB.explodeSplitPieces(piecesB, freeB, edgesB, splitB);
    lap.To(&CVolumes::BooleanTimes::split);
    if (closed && piecesB.Count() == 1 && !watch.Failed()) {
        const int code = CutEdg::booleanAB(piecesB, 0, splitB, splitA, *edgesB[0], cutB, A, run.tol);
        bool decided = false;
        const bool out = code == CutEdg::BOOL_OUT;
        const int in = SampleInside(cutB, A, treeA, run.tol, &decided, out);
        if (decided && (code == CutEdg::BOOL_IN) != (in == 1) && (code == CutEdg::BOOL_IN || out)) return kSideInDoubt;
    }
    // Likewise an object the cut leaves whole, against a closed B.
    if (closed && run.toolClosed && piecesA.Count() == 1 && !watch.Failed()) {
        const int code = CutEdg::booleanAB(piecesA, 0, splitA, splitB, *edgesA[0], A, cutB, run.tol);
        if (code == CutEdg::BOOL_IN || code == CutEdg::BOOL_OUT) {
            const BBtree<Pol> treeB(cutB.pols);
            bool decided = false;
            const int in = SampleInside(A, cutB, treeB, run.tol, &decided, code == CutEdg::BOOL_OUT);
            if (watch.Failed()) return nullptr;
            if (decided && (code == CutEdg::BOOL_IN) != (in == 1)) return kSideInDoubt;
        }
    }

    // Where a face of B (of few) lies nearly parallel to one of A's, every piece of B classified in or out
    // at its cut edges, against samples of it far off A's surface, where the parity of a ray cannot
    // be in doubt: cut lines that do not close there leave a piece on both sides, decided for all
    // of it at one edge.
    if (closed && piecesB.Count() > 1 && cutB.pols.Count() <= kFarTool && !watch.Failed() && run.turned != nullptr &&
        (*run.turned)() && !watch.Failed() && !PiecesAgree(piecesB, edgesB, splitB, splitA, cutB, A, A, treeA, run.tol))
        return watch.Failed() ? nullptr : kSideInDoubt;
    // Likewise every piece of either that its cut edges put on the other's surface must lie there:
    // faces crossing at a small angle, a wedge between them taken for a contact.
    if (closed && cutB.pols.Count() <= kFarTool && !watch.Failed() && run.turned != nullptr && (*run.turned)() &&
        !watch.Failed()) {
        const BBtree<Pol> treeB(cutB.pols);
        if (!watch.Failed() && (!PiecesOnSurface(piecesB, edgesB, splitB, splitA, cutB, A, A, treeA, run.tol) ||
                                !PiecesOnSurface(piecesA, edgesA, splitA, splitB, A, cutB, cutB, treeB, run.tol)))
            return watch.Failed() ? nullptr : kContactInDoubt;
    }

    Polys keep(*A.elem);
    keep.uvMaps.Unify(A.uvMaps, 0);
    if (watch.Failed()) return nullptr;
    KeepPiecesOfA(run, A, piecesA, freeA, edgesA, splitA, splitB, listA, keep);
    DynamicArray<Vec2<int>> aside;
    if (watch.Failed()) return nullptr;
    PlacePiecesOfB(run, A, closed, piecesB, freeB, edgesB, splitA, splitB, listB, aside);
    if (watch.Failed()) return nullptr;
    Reassemble(run, A, splitA, splitB, piecesB, listB, aside, keep, watch);
    return nullptr;
}

// A failed boolean: the objects as they were, nothing written, one line in the log.
bool FailBoolean(Polys& out, DynamicArray<int>* removeList, int removed, Container<HeldObject>& held, const char* why)
{
    for (int k = held.Count() - 1; k >= 0; --k)
        if (held[k] != nullptr) held[k]->Restore();
    out.Reset();
    if (removeList != nullptr) removeList->m_count = removed;
    LogTimePrintf(nullptr, "Boolean not done: %s; nothing was written.", why);
    return false;
}

const char* const kShortOfMemory = "memory ran short";
const char* const kNotASolid = "the result would not be a closed solid";
// Times the result is checked again after dropping the faces welding left fewer than three
// corners; a result that still loses faces then is refused.
constexpr int kCollapsePasses = 3;
const char* const kOutOfBounds = "the result's volume lies outside what the operation allows";
// The merge distances (in tol) the boolean tries in turn until one gives a result that holds.
// Features between tol and 1.5 tol apart are the tolerance model's rounding band, where either
// answer is the model's: a scene refused at tol (a cut or a weld that went one way at one place
// and the other way at the next) is run again merging within the band, features tol apart or
// nearer merging as before and those 1.5 tol apart or more staying; every result is still checked
// within tol, as the host welds it. Still refused, the scene is cut merging within 0.8 and 0.6 tol
// (features nearer than tol then merged by that weld alone), a result standing only where it was
// checked and uses every edge once each way (no solids touching at one).
constexpr double kMergeTries[] = {1.0, 1.25, 1.4, 0.8, 0.6};
// Normals within this (radians) of each other make neighbours one outline in B merged.
constexpr double kMergeAngle = 1e-9;
// Faces turned from each other by less than this (and more than rounding) are nearly parallel:
// how far apart they are changes along them, so the merge distance decides where they part and
// where a cut edge's sides lie: B merged at tol is tried before the wider merge distances.
constexpr double kNearlyParallel = 1e-2;
// Pairs of distinct normals compared at most; more, and the faces count as nearly parallel.
constexpr double kNormalPairs = 4e6;

// The distinct unit normals of mesh's polygons (those whose boxes meet box within tol, where
// given), onto normals; false when memory ran short (noted for the watch).
bool FaceNormals(const Polys& mesh, const BBox<double, false>* box, double tol, std::vector<Vec3<double>>& normals)
{
    try {
        for (int p = 0; p < mesh.pols.Count(); ++p) {
            const Pol* pol = mesh.pols[p];
            if (pol == nullptr || pol->chain.m_count < 3 || (box != nullptr && !pol->box.IsBoxOverlap(*box, tol)))
                continue;
            const Vec3<double> a = CalcNewellSum(mesh.pnts.pos.m_array, pol->chain.m_array, pol->chain.m_count);
            const double len = std::sqrt(a.Dot(a));
            if (len > 0.0) normals.push_back(a * (1.0 / len));
        }
        const auto less = [](const Vec3<double>& x, const Vec3<double>& y) {
            return x.x != y.x ? x.x < y.x : x.y != y.y ? x.y < y.y : x.z < y.z;
        };
        std::sort(normals.begin(), normals.end(), less);
        normals.erase(std::unique(normals.begin(), normals.end(),
                                  [](const Vec3<double>& x, const Vec3<double>& y) {
                                      return x.x == y.x && x.y == y.y && x.z == y.z;
                                  }),
                      normals.end());
    } catch (const std::bad_alloc&) {
        NoteAllocFailure();
        return false;
    }
    return true;
}

// Whether a face of B is nearly parallel to a face of an object its box meets (kNearlyParallel),
// or that is too long to tell.
bool NearlyParallelFaces(const CVolumes& v, const Polys& B, const CSys<double>* cs, double tol)
{
    // B in the objects' frame: a copy only when it is moved.
    std::unique_ptr<CutEdg> moved;
    if (cs != nullptr) {
        moved.reset(new (std::nothrow) CutEdg(B, false, cs));
        if (moved == nullptr) NoteAllocFailure();
        if (moved == nullptr || moved->pnts.Count() != B.pnts.Count() || moved->pols.Count() != B.pols.Count())
            return true;  // memory short
    }
    const Polys& tool = moved != nullptr ? static_cast<const Polys&>(*moved) : B;
    BBox<double, false> boxB;
    tool.CalcBox(boxB);
    std::vector<Vec3<double>> normalsB;
    if (!boxB.IsValid() || !FaceNormals(tool, nullptr, tol, normalsB)) return true;
    DynamicArray<int> near;
    v.ObjectsNear(near, [&](const BBox<double, false>& box) { return box.IsBoxOverlap(boxB, tol); });
    for (int k = 0; k < near.m_count; ++k) {
        const int j = near.m_array[k];
        const BBtree<Pol>* tree = v.Tree(j);
        if (tree == nullptr || !tree->box.IsBoxOverlap(boxB, tol)) continue;
        std::vector<Vec3<double>> normalsA;
        if (!FaceNormals(*v.objs[j], &boxB, tol, normalsA)) return true;
        if (double(normalsA.size()) * double(normalsB.size()) > kNormalPairs) return true;
        for (const Vec3<double>& a : normalsA)
            for (const Vec3<double>& b : normalsB) {
                const Vec3<double> c = a.Cross(b);
                const double sine = std::sqrt(c.Dot(c));
                if (sine > 1e-9 && sine < kNearlyParallel) return true;
            }
    }
    return false;
}

// Whether faces make closed solids, by the merge rule of the tolerance model: points welded within
// tol (to the earliest point no farther than tol on every axis, found through a grid of cells
// 4 tol wide), every welded edge then used as often one way as the other, and more than once each
// way only where solids touch (ContactsHold), every shell (faces joined through welded edges) of a
// volume not negative beyond the rounding of its sum, measured from the origin or anywhere in its
// box, every point finite, and, with points marked on cut lines, no faces through them piercing
// each other (Uncrossed); a face that welding leaves fewer than three corners counts for nothing.
// Meshes are added in turn; each point is welded when a face first reaches it. Its memory failures
// show in the caller's watch.
class SolidTest {
public:
    explicit SolidTest(double tol) : m_tol(tol), m_perCell(1.0 / (4.0 * tol)) {}

    // Adds mesh's polygons; those that welding leaves fewer than three corners go onto collapsed
    // when one is given, and so, once Holds has run, do those of a flat shell (FlatShells) that
    // only this mesh's polygons make.
    void Add(const Polys& mesh, DynamicArray<int>* collapsed = nullptr)
    {
        DynamicArray<int> weld;
        if (!Begin(mesh, weld)) return;
        if (collapsed != nullptr) {
            m_drop = collapsed;
            while (m_polOf.m_count < m_start.m_count && !m_broken) Note(m_polOf, -1);
        }
        for (int p = 0; p < mesh.pols.Count(); ++p) {
            const int faces = m_start.m_count;
            if (mesh.pols[p] == nullptr) continue;
            const bool gone = AddPol(mesh, weld, *mesh.pols[p]);
            if (collapsed == nullptr) continue;
            if (gone) Note(*collapsed, p);
            else if (m_start.m_count > faces) Note(m_polOf, p);
        }
    }

    // Readies a mesh whose polygons are added one by one: weld (one entry per point) maps its
    // points to welded ones as they are reached.
    bool Begin(const Polys& mesh, DynamicArray<int>& weld)
    {
        if (m_broken) return false;
        const int np = mesh.pnts.Count();
        weld.ReAlloc(np);
        if (weld.m_count != np || !Reserve(m_pos.m_count + np)) {
            m_broken = true;
            return false;
        }
        for (int i = 0; i < np; ++i) weld.m_array[i] = -1;
        int corners = 0, faces = 0;
        for (int p = 0; p < mesh.pols.Count(); ++p) {
            if (mesh.pols[p] == nullptr) continue;
            corners += mesh.pols[p]->chain.m_count;
            ++faces;
        }
        m_ids.ReAllocMem(m_ids.m_count + corners);
        m_start.ReAllocMem(m_start.m_count + faces + 1);
        m_volume.ReAllocMem(m_volume.m_count + faces);
        m_area.ReAllocMem(m_area.m_count + faces);
        m_pos.ReAllocMem(m_pos.m_count + np);
        m_cellOf.ReAllocMem(m_cellOf.m_count + np);
        m_next.ReAllocMem(m_next.m_count + np);
        return true;
    }

    // The signed volume of the faces added so far (those welding left three corners or more).
    double Volume() const
    {
        double v = 0.0;
        for (int f = 0; f < m_volume.m_count; ++f) v += m_volume.m_array[f];
        return v;
    }

    // True when welding leaves the polygon fewer than three corners.
    bool AddPol(const Polys& mesh, DynamicArray<int>& weld, const Pol& pol)
    {
        if (m_broken || pol.chain.m_count == 0) return false;
        const int np = weld.m_count;
        const int first = m_ids.m_count;
        Vec3<double> area(0, 0, 0), p0(0, 0, 0);
        for (int k = 0; k < pol.chain.m_count; ++k) {
            const int i = pol.chain.m_array[k], i1 = pol.chain.m_array[k + 1 < pol.chain.m_count ? k + 1 : 0];
            if (i < 0 || i >= np || i1 < 0 || i1 >= np) {
                m_broken = true;
                return false;
            }
            const Vec3<double>& q = mesh.pnts.pos.m_array[i];
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) {
                m_broken = true;
                return false;
            }
            if (!m_haveRef) m_ref = q, m_haveRef = true;
            m_reach = std::max({m_reach, std::fabs(q.x - m_ref.x), std::fabs(q.y - m_ref.y), std::fabs(q.z - m_ref.z)});
            if (k == 0) p0 = q - m_ref;
            area += (q - m_ref).Cross(mesh.pnts.pos.m_array[i1] - m_ref);
            if (weld.m_array[i] < 0) weld.m_array[i] = Weld(q);
            const int w = weld.m_array[i];
            if (w < 0) return false;
            if (m_ids.m_count == first || m_ids.m_array[m_ids.m_count - 1] != w) {
                const int n = m_ids.m_count;
                if (n < m_ids.Capacity()) m_ids.m_array[m_ids.m_count++] = w;
                else m_ids.Add(w, 1024);
                if (m_ids.m_count != n + 1) {
                    m_broken = true;
                    return false;
                }
            }
        }
        while (m_ids.m_count - first > 1 && m_ids.m_array[m_ids.m_count - 1] == m_ids.m_array[first]) --m_ids.m_count;
        if (m_ids.m_count - first < 3) {
            m_ids.m_count = first;
            return true;
        }
        const int nf = m_start.m_count;
        m_start.Add(first, 256);
        m_volume.Add(p0.Dot(area) / 6.0, 256);
        m_area.Add(area, 256);
        if (m_start.m_count != nf + 1 || m_volume.m_count != nf + 1 || m_area.m_count != nf + 1) m_broken = true;
        return false;
    }

    // Marks the welded point at q, a point of a cut line (faces through one are checked for
    // crossings); call it once every face is added.
    void MarkCut(const Vec3<double>& q)
    {
        if (m_broken || m_heads.m_count == 0) return;
        if (m_cut.m_count != m_pos.m_count) {
            m_cut.ReAlloc(m_pos.m_count);
            if (m_cut.m_count != m_pos.m_count) {
                m_broken = true;
                return;
            }
            for (int i = 0; i < m_cut.m_count; ++i) m_cut.m_array[i] = 0;
        }
        const int w = Find(q);
        if (w >= 0) m_cut.m_array[w] = 1;
    }

    // Whether the faces added make closed solids; with a host for scratch meshes, also that the
    // faces through marked points do not pierce each other.
    bool Holds(Elements* host = nullptr)
    {
        if (m_broken) return Refuse("broken");
        const int nf = m_start.m_count;
        m_start.Add(m_ids.m_count, 1);
        if (m_start.m_count != nf + 1) return false;
        // Each side of a face as a use of its undirected edge, bucketed by the edge's lower welded
        // point: uses of one edge then share a bucket and their upper point, in face order.
        const int np = m_pos.m_count;
        DynamicArray<int> begin;
        DynamicArray<Side> sides;
        DynamicArray<int> parent;
        begin.ReAlloc(np + 1);
        sides.ReAlloc(m_ids.m_count);
        parent.ReAlloc(nf);
        if (begin.m_count != np + 1 || sides.m_count != m_ids.m_count || parent.m_count != nf) return false;
        for (int i = 0; i <= np; ++i) begin.m_array[i] = 0;
        for (int f = 0; f < nf; ++f) {
            const int a0 = m_start.m_array[f], n = m_start.m_array[f + 1] - a0;
            for (int k = 0; k < n && n >= 2; ++k)
                ++begin.m_array[std::min(m_ids.m_array[a0 + k], m_ids.m_array[a0 + (k + 1 < n ? k + 1 : 0)])];
        }
        int used = 0;
        for (int i = 0; i <= np; ++i) {
            const int c = begin.m_array[i];
            begin.m_array[i] = used;
            used += c;
        }
        for (int f = 0; f < nf; ++f) {
            const int a0 = m_start.m_array[f], n = m_start.m_array[f + 1] - a0;
            for (int k = 0; k < n && n >= 2; ++k) {
                const int a = m_ids.m_array[a0 + k], b = m_ids.m_array[a0 + (k + 1 < n ? k + 1 : 0)];
                sides.m_array[begin.m_array[std::min(a, b)]++] = Side{std::max(a, b), f, a < b ? 1 : -1, 0.0};
            }
        }
        // The fill moved each bucket's start to the next one's.
        for (int i = np; i > 0; --i) begin.m_array[i] = begin.m_array[i - 1];
        begin.m_array[0] = 0;
        for (int f = 0; f < nf; ++f) parent.m_array[f] = f;
        const auto root = [&parent](int x) {
            while (parent.m_array[x] != x) x = parent.m_array[x] = parent.m_array[parent.m_array[x]];
            return x;
        };
        bool contactsHold = true;  // every edge used more than once each way is where solids touch
        for (int lo = 0; lo < np && contactsHold; ++lo) {
            Side* const s0 = sides.m_array + begin.m_array[lo];
            Side* const s1 = sides.m_array + begin.m_array[lo + 1];
            // By upper point, each edge's uses kept in face order.
            std::sort(s0, s1, [](const Side& x, const Side& y) {
                return x.other != y.other ? x.other < y.other : x.face != y.face ? x.face < y.face : x.way < y.way;
            });
            for (Side* e0 = s0; e0 < s1;) {
                Side* e1 = e0 + 1;
                int balance = e0->way;
                for (; e1 < s1 && e1->other == e0->other; ++e1) {
                    balance += e1->way;
                    parent.m_array[root(e1->face)] = root(e0->face);
                }
                if (balance != 0) return Refuse("open");
                if (e1 - e0 > 2) contactsHold = !m_noContacts && ContactsHold(lo, e0, e1);
                e0 = e1;
            }
        }
        if (!contactsHold) return Refuse("contact");
        // Shell sums at their roots: volume and area, the faces' area vectors.
        DynamicArray<double> volume, area;
        DynamicArray<Vec3<double>> normal;
        volume.ReAlloc(nf);
        area.ReAlloc(nf);
        normal.ReAlloc(nf);
        if (volume.m_count != nf || area.m_count != nf || normal.m_count != nf) return false;
        for (int f = 0; f < nf; ++f) {
            volume.m_array[f] = area.m_array[f] = 0.0;
            normal.m_array[f] = Vec3<double>(0, 0, 0);
        }
        for (int f = 0; f < nf; ++f) {
            const int r = root(f);
            volume.m_array[r] += m_volume.m_array[f];
            area.m_array[r] += 0.5 * m_area.m_array[f].Length();
            normal.m_array[r] += m_area.m_array[f];
        }
        // A shell enclosing less than nothing beyond the rounding of its sum is turned inside out,
        // unless the other shells wind once about it: a hollow.
        // Welding closes a shell whose faces still leave gaps up to tol: its volume then depends on
        // the point it is measured from, by that point times the area vectors' sum; measured from
        // the origin or anywhere in the shell's box it must not be negative (a gap along a sliver
        // can outweigh the sliver). The rounding of the area vectors grows with that point's
        // distance. Every such point lies within m_reach + far of m_ref on each axis: the shells'
        // boxes are needed only where that bound does not hold.
        DynamicArray<char> flat;
        if (!FlatShells(nf, root, volume, area, flat)) return false;
        // Shell r (its root face) is a hollow where the others wind once about a corner of it.
        const auto hollow = [&](int r) {
            const int a0 = m_start.m_array[r], n = m_start.m_array[r + 1] - a0;
            if (n < 1) return false;
            const Vec3<double>& p = m_pos.m_array[m_ids.m_array[a0]];
            double sum = 0.0;
            for (int f = 0; f < nf; ++f) {
                if (root(f) == r) continue;
                const int b0 = m_start.m_array[f], m = m_start.m_array[f + 1] - b0;
                for (int k = 1; k + 1 < m; ++k)
                    sum += SolidAngle(p, m_pos.m_array[m_ids.m_array[b0]], m_pos.m_array[m_ids.m_array[b0 + k]],
                                      m_pos.m_array[m_ids.m_array[b0 + k + 1]]);
            }
            return std::fabs(sum / (4.0 * 3.14159265358979323846) - 1.0) < 0.25;
        };
        const double far = std::max({std::fabs(m_ref.x), std::fabs(m_ref.y), std::fabs(m_ref.z)});
        const double rounding = 64 * kEpsilon * (m_reach + far);
        bool boxes = false;
        for (int f = 0; f < nf && !boxes; ++f) {
            const Vec3<double>& n = normal.m_array[f];
            const double shift = (m_reach + far) * (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z)) / 6.0;
            boxes = !flat.m_array[f] && !(volume.m_array[f] - shift >= -rounding * area.m_array[f]);
        }
        if (boxes) {
            // Each shell's welded box, with the origin.
            DynamicArray<Vec3<double>> lo, hi;
            lo.ReAlloc(nf);
            hi.ReAlloc(nf);
            if (lo.m_count != nf || hi.m_count != nf) return false;
            for (int f = 0; f < nf; ++f) lo.m_array[f] = hi.m_array[f] = Vec3<double>(0, 0, 0);
            for (int f = 0; f < nf; ++f) {
                const int r = root(f);
                for (int k = m_start.m_array[f]; k < m_start.m_array[f + 1]; ++k) {
                    const Vec3<double>& p = m_pos.m_array[m_ids.m_array[k]];
                    for (int a = 0; a < 3; ++a) {
                        lo.m_array[r][a] = std::min(lo.m_array[r][a], p[a]);
                        hi.m_array[r][a] = std::max(hi.m_array[r][a], p[a]);
                    }
                }
            }
            for (int f = 0; f < nf; ++f) {
                double least = volume.m_array[f];
                for (int a = 0; a < 3; ++a) {
                    const double n = normal.m_array[f][a];
                    least -= std::max((lo.m_array[f][a] - m_ref[a]) * n, (hi.m_array[f][a] - m_ref[a]) * n) / 6.0;
                }
                if (!flat.m_array[f] && !(least >= -rounding * area.m_array[f]) && !hollow(f))
                    return Refuse("inside out");
            }
        }
        return host == nullptr || m_cut.m_count == 0 || Uncrossed(*host) || Refuse("crossing");
    }

    // The check Holds last failed: "broken" (a chain out of range, a point not finite or memory
    // short), "open" (an edge not used as often one way as the other), "contact" (an edge used
    // more than once each way where no solids touch), "inside out" or "crossing"; null when none.
    const char* Failed() const { return m_failed ? m_failed : m_broken ? "broken" : nullptr; }

    // Every edge is to be used once each way: solids touching at one count as "contact".
    void NoContacts() { m_noContacts = true; }

private:
    static constexpr double kEpsilon = 2.220446049250313e-16;
    // Faces at an edge whose sides lie within this angle lie on each other (as classification
    // takes a piece within it to lie on a face).
    static constexpr double kOnFace = 0.001;
    static constexpr int kCrossCorners = 16;

    // A triangle of a face near the cuts: its welded corners and box.
    struct Tri {
        Vec3<int> c;
        Vec3<double> lo, hi;
    };

    // A uniform grid over the triangles' boxes, each grown by pad on every side: a triangle is
    // listed in every cell its box covers, and two boxes that meet share a cell, the first of
    // which (the larger of their lowest cells on each axis) takes the pair, so each pair is met
    // once. A box covering more than kMaxCells cells is listed apart and met with every triangle;
    // so is every box when a coordinate is not finite.
    class TriGrid {
    public:
        // False when memory ran short.
        bool Build(const DynamicArray<Tri>& tris, double pad)
        {
            const int n = tris.m_count;
            m_n = n;
            m_wide.m_count = 0;
            if (n == 0) return true;
            Vec3<double> lo = tris.m_array[0].lo, hi = tris.m_array[0].hi, size(0, 0, 0);
            bool finite = std::isfinite(pad);
            for (int i = 0; i < n && finite; ++i) {
                const Tri& t = tris.m_array[i];
                for (int a = 0; a < 3; ++a) {
                    finite = finite && std::isfinite(t.lo[a]) && std::isfinite(t.hi[a]);
                    lo[a] = std::min(lo[a], t.lo[a]);
                    hi[a] = std::max(hi[a], t.hi[a]);
                    size[a] += t.hi[a] - t.lo[a];
                }
            }
            if (!finite) {
                m_dim[0] = m_dim[1] = m_dim[2] = 0;
                m_wide.ReAlloc(n);
                if (m_wide.m_count != n) return false;
                for (int i = 0; i < n; ++i) m_wide.m_array[i] = i;
                return true;
            }
            // The rounding of the grown boxes: far from the origin a margin of the coordinates'
            // size keeps every pair that meets in a common cell.
            const double far = std::max(
                {std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y), std::fabs(hi.z)});
            m_pad = pad + 1e-12 * far;
            // Cells about a box wide on each axis, at most about four per triangle in all.
            long long cells = 1;
            for (int a = 0; a < 3; ++a) {
                const double extent = hi[a] - lo[a] + 2 * m_pad, mean = size[a] / n + 2 * m_pad;
                const double d = mean > 0 ? std::floor(extent / mean) : 1.0;
                m_dim[a] = d < 1 ? 1 : d > kMaxDim ? kMaxDim : static_cast<int>(d);
                m_org[a] = lo[a] - m_pad;
                m_extent[a] = extent;
            }
            for (;;) {
                cells = static_cast<long long>(m_dim[0]) * m_dim[1] * m_dim[2];
                if (cells <= 4ll * n + 64) break;
                int a = m_dim[0] >= m_dim[1] && m_dim[0] >= m_dim[2] ? 0 : m_dim[1] >= m_dim[2] ? 1 : 2;
                m_dim[a] = (m_dim[a] + 1) / 2;
            }
            for (int a = 0; a < 3; ++a) m_inv[a] = m_extent[a] > 0 ? m_dim[a] / m_extent[a] : 0.0;
            const int nc = static_cast<int>(cells);
            m_first.ReAlloc(nc + 1);
            m_low.ReAlloc(n);
            if (m_first.m_count != nc + 1 || m_low.m_count != n) return false;
            for (int c = 0; c <= nc; ++c) m_first.m_array[c] = 0;
            // Counted, then filled: each cell's triangles in their order.
            for (int pass = 0; pass < 2; ++pass) {
                for (int i = 0; i < n; ++i) {
                    const Tri& t = tris.m_array[i];
                    int c0[3], c1[3];
                    Range(t.lo, t.hi, c0, c1);
                    const long long covered =
                        static_cast<long long>(c1[0] - c0[0] + 1) * (c1[1] - c0[1] + 1) * (c1[2] - c0[2] + 1);
                    if (covered > kMaxCells) {
                        if (pass == 0) {
                            m_low.m_array[i] = -1;
                            const int w = m_wide.m_count;
                            m_wide.Add(i, w + 16);
                            if (m_wide.m_count != w + 1) return false;
                        }
                        continue;
                    }
                    if (pass == 0) m_low.m_array[i] = Cell(c0[0], c0[1], c0[2]);
                    for (int z = c0[2]; z <= c1[2]; ++z)
                        for (int y = c0[1]; y <= c1[1]; ++y)
                            for (int x = c0[0]; x <= c1[0]; ++x) {
                                const int c = Cell(x, y, z);
                                if (pass == 0) ++m_first.m_array[c + 1];
                                else m_items.m_array[m_fill.m_array[c]++] = i;
                            }
                }
                if (pass == 0) {
                    for (int c = 0; c < nc; ++c) m_first.m_array[c + 1] += m_first.m_array[c];
                    m_items.ReAlloc(m_first.m_array[nc]);
                    m_fill.ReAlloc(nc);
                    if (m_items.m_count != m_first.m_array[nc] || m_fill.m_count != nc) return false;
                    for (int c = 0; c < nc; ++c) m_fill.m_array[c] = m_first.m_array[c];
                }
            }
            return true;
        }

        // Calls f(i, j), i < j, for every pair of triangles sharing a cell or one of them listed
        // apart; false as soon as f gives false.
        template <typename F>
        bool Pairs(const F& f) const
        {
            const int nc = m_first.m_count - 1;
            for (int c = 0; c < nc; ++c) {
                const int b = m_first.m_array[c], e = m_first.m_array[c + 1];
                if (e - b < 2) continue;
                const int cx = c % m_dim[0], cy = (c / m_dim[0]) % m_dim[1], cz = c / m_dim[0] / m_dim[1];
                for (int u = b; u < e; ++u) {
                    const int i = m_items.m_array[u];
                    const int li = m_low.m_array[i];
                    const int ix = li % m_dim[0], iy = (li / m_dim[0]) % m_dim[1], iz = li / m_dim[0] / m_dim[1];
                    for (int v = u + 1; v < e; ++v) {
                        const int j = m_items.m_array[v];
                        const int lj = m_low.m_array[j];
                        const int jx = lj % m_dim[0], jy = (lj / m_dim[0]) % m_dim[1], jz = lj / m_dim[0] / m_dim[1];
                        if (std::max(ix, jx) != cx || std::max(iy, jy) != cy || std::max(iz, jz) != cz) continue;
                        if (!f(i, j)) return false;
                    }
                }
            }
            for (int w = 0; w < m_wide.m_count; ++w) {
                const int i = m_wide.m_array[w];
                for (int j = 0; j < m_n; ++j) {
                    // A pair of two listed apart is met from the later one.
                    const bool apart = m_low.m_count != m_n || m_low.m_array[j] < 0;
                    if (j == i || (apart && j < i)) continue;
                    if (!f(std::min(i, j), std::max(i, j))) return false;
                }
            }
            return true;
        }

        // Calls f(i) once for every triangle that may meet the box lo..hi (grown by pad); false as
        // soon as f gives false.
        template <typename F>
        bool Near(const Vec3<double>& lo, const Vec3<double>& hi, const F& f) const
        {
            if (m_n == 0) return true;
            int c0[3] = {0, 0, 0}, c1[3] = {-1, -1, -1};
            bool all = m_first.m_count == 0 || !std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(lo.z) ||
                       !std::isfinite(hi.x) || !std::isfinite(hi.y) || !std::isfinite(hi.z);
            if (!all) {
                Range(lo, hi, c0, c1);
                all = static_cast<long long>(c1[0] - c0[0] + 1) * (c1[1] - c0[1] + 1) * (c1[2] - c0[2] + 1) > m_n;
            }
            if (all) {
                for (int i = 0; i < m_n; ++i)
                    if (!f(i)) return false;
                return true;
            }
            for (int z = c0[2]; z <= c1[2]; ++z)
                for (int y = c0[1]; y <= c1[1]; ++y)
                    for (int x = c0[0]; x <= c1[0]; ++x) {
                        const int c = Cell(x, y, z);
                        for (int u = m_first.m_array[c]; u < m_first.m_array[c + 1]; ++u) {
                            const int i = m_items.m_array[u];
                            const int li = m_low.m_array[i];
                            const int ix = li % m_dim[0], iy = (li / m_dim[0]) % m_dim[1],
                                      iz = li / m_dim[0] / m_dim[1];
                            if (std::max(ix, c0[0]) != x || std::max(iy, c0[1]) != y || std::max(iz, c0[2]) != z)
                                continue;
                            if (!f(i)) return false;
                        }
                    }
            for (int w = 0; w < m_wide.m_count; ++w)
                if (!f(m_wide.m_array[w])) return false;
            return true;
        }

    private:
        static constexpr int kMaxDim = 1024;
        static constexpr long long kMaxCells = 64;

        int Cell(int x, int y, int z) const { return (z * m_dim[1] + y) * m_dim[0] + x; }
        int Index(double v, int a) const
        {
            const double c = std::floor((v - m_org[a]) * m_inv[a]);
            return c < 0 ? 0 : c >= m_dim[a] ? m_dim[a] - 1 : static_cast<int>(c);
        }
        void Range(const Vec3<double>& lo, const Vec3<double>& hi, int* c0, int* c1) const
        {
            for (int a = 0; a < 3; ++a) {
                c0[a] = Index(lo[a] - m_pad, a);
                c1[a] = Index(hi[a] + m_pad, a);
            }
        }

        int m_n = 0;
        int m_dim[3] = {0, 0, 0};
        double m_org[3] = {0, 0, 0}, m_inv[3] = {0, 0, 0}, m_extent[3] = {0, 0, 0};
        double m_pad = 0;
        DynamicArray<int> m_first;  // per cell its first entry in m_items, then the end
        DynamicArray<int> m_fill;   // the filling's next entry per cell
        DynamicArray<int> m_items;  // the triangles of each cell in turn
        DynamicArray<int> m_low;    // per triangle its lowest cell, -1 when listed apart
        DynamicArray<int> m_wide;   // the triangles listed apart
    };

    // A use of an undirected edge: its upper welded point, the face, the way the face runs it (1
    // from the lower point), and the face's angle about it (ContactsHold).
    struct Side {
        int other, face, way;
        double angle;
    };

    void Note(DynamicArray<int>& list, int v)
    {
        const int n = list.m_count;
        list.Add(v, 256);
        if (list.m_count != n + 1) m_broken = true;
    }

    // Marks at its root each shell that merging within tol makes flat: every welded point of it
    // within tol of its largest face's plane, so that it encloses no volume. One made of the
    // collapsing mesh's polygons alone is no solid once merged: its polygons go onto that list
    // and its volume is not judged. False when memory ran short.
    template <typename Root>
    bool FlatShells(int nf, const Root& root, const DynamicArray<double>& volume, const DynamicArray<double>& area,
                    DynamicArray<char>& flat)
    {
        flat.ReAlloc(nf);
        if (flat.m_count != nf) return false;
        bool any = false;
        for (int f = 0; f < nf; ++f) {
            // A shell that thin on the whole: a cheap sieve before its points are looked at.
            flat.m_array[f] =
                m_drop != nullptr && root(f) == f && std::fabs(volume.m_array[f]) <= m_tol * area.m_array[f];
            any = any || flat.m_array[f];
        }
        if (!any) return true;
        DynamicArray<int> big;  // per candidate root: its largest face
        big.ReAlloc(nf);
        if (big.m_count != nf) return false;
        for (int f = 0; f < nf; ++f) big.m_array[f] = f;
        for (int f = 0; f < nf; ++f) {
            const int r = root(f);
            if (flat.m_array[r] && m_area.m_array[f].Dot(m_area.m_array[f]) >
                                       m_area.m_array[big.m_array[r]].Dot(m_area.m_array[big.m_array[r]]))
                big.m_array[r] = f;
        }
        for (int f = 0; f < nf; ++f) {
            const int r = root(f);
            if (!flat.m_array[r]) continue;
            const Vec3<double>& n = m_area.m_array[big.m_array[r]];
            const double len = n.Length();
            const Vec3<double>& o = m_pos.m_array[m_ids.m_array[m_start.m_array[big.m_array[r]]]];
            bool on = f < m_polOf.m_count && m_polOf.m_array[f] >= 0 && len > 0;
            for (int k = m_start.m_array[f]; k < m_start.m_array[f + 1] && on; ++k)
                on = std::fabs((m_pos.m_array[m_ids.m_array[k]] - o).Dot(n)) <= m_tol * len;
            if (!on) flat.m_array[r] = 0;
        }
        for (int f = 0; f < nf; ++f) {
            flat.m_array[f] = flat.m_array[root(f)];
            if (flat.m_array[f]) Note(*m_drop, m_polOf.m_array[f]);
        }
        return !m_broken;
    }

    // Whether face f turns the same way at every corner, seen along its normal, with no corner
    // repeated.
    bool Convex(int f) const
    {
        const int a0 = m_start.m_array[f], n = m_start.m_array[f + 1] - a0;
        const Vec3<double>& nrm = m_area.m_array[f];
        for (int k = 0; k < n; ++k) {
            const Vec3<double>& a = m_pos.m_array[m_ids.m_array[a0 + k]];
            const Vec3<double>& b = m_pos.m_array[m_ids.m_array[a0 + (k + 1) % n]];
            const Vec3<double>& c = m_pos.m_array[m_ids.m_array[a0 + (k + 2) % n]];
            if (!((b - a).Cross(c - b).Dot(nrm) > 0)) return false;
        }
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (m_ids.m_array[a0 + i] == m_ids.m_array[a0 + j]) return false;
        return true;
    }

    // Whether segment pq pierces triangle abc (welded points): its ends farther than tol on either
    // side of the plane, the crossing inside the triangle farther than tol from its sides.
    bool Pierces(int p, int q, const Vec3<int>& t) const
    {
        const Vec3<double>&a = m_pos.m_array[t.x], &b = m_pos.m_array[t.y], &c = m_pos.m_array[t.z];
        Vec3<double> n = (b - a).Cross(c - a);
        const double len = n.Length();
        if (!(len > 1e-300)) return false;
        n = n * (1.0 / len);
        const Vec3<double>&P = m_pos.m_array[p], &Q = m_pos.m_array[q];
        const double dp = n.Dot(P - a), dq = n.Dot(Q - a);
        if (!((dp > m_tol && dq < -m_tol) || (dp < -m_tol && dq > m_tol))) return false;
        const Vec3<double> x = P + (Q - P) * (dp / (dp - dq));
        const Vec3<double> e[3] = {b - a, c - b, a - c};
        const Vec3<double>* o[3] = {&a, &b, &c};
        for (int k = 0; k < 3; ++k) {
            const Vec3<double> in = n.Cross(e[k]);
            const double l = in.Length();
            if (!(l > 0) || in.Dot(x - *o[k]) / l <= m_tol) return false;
        }
        return true;
    }

    // Whether segment pq pierces face f (welded points), a face too large to triangulate here: its
    // ends farther than tol on either side of the face's plane, the crossing inside the face's
    // outline (its chain, holes bridged in) farther than tol from every side of it.
    bool PiercesFace(int p, int q, int f) const
    {
        const int a0 = m_start.m_array[f], n = m_start.m_array[f + 1] - a0;
        const Vec3<double>& area = m_area.m_array[f];
        const double len = area.Length();
        if (n < 3 || !(len > 1e-300)) return false;
        const Vec3<double> nrm = area * (1.0 / len);
        const Vec3<double>& o = m_pos.m_array[m_ids.m_array[a0]];
        const Vec3<double>&P = m_pos.m_array[p], &Q = m_pos.m_array[q];
        const double dp = nrm.Dot(P - o), dq = nrm.Dot(Q - o);
        if (!((dp > m_tol && dq < -m_tol) || (dp < -m_tol && dq > m_tol))) return false;
        return InsideFace(P + (Q - P) * (dp / (dp - dq)), f);
    }

    // Whether x, a point on face f's plane, lies inside the face's outline (its chain, holes
    // bridged in) farther than tol from every side of it.
    bool InsideFace(const Vec3<double>& x, int f) const
    {
        const int a0 = m_start.m_array[f], n = m_start.m_array[f + 1] - a0;
        const Vec3<double>& area = m_area.m_array[f];
        const double len = area.Length();
        if (n < 3 || !(len > 1e-300)) return false;
        const Vec3<double> nrm = area * (1.0 / len);
        // Even-odd in the plane of the two axes the normal leans least on (a bridge, run both
        // ways, crosses twice).
        const int drop = std::fabs(nrm.x) >= std::fabs(nrm.y) && std::fabs(nrm.x) >= std::fabs(nrm.z) ? 0
                         : std::fabs(nrm.y) >= std::fabs(nrm.z)                                       ? 1
                                                                                                      : 2;
        const int u = drop == 0 ? 1 : 0, v = drop == 2 ? 1 : 2;
        bool inside = false;
        for (int k = 0; k < n; ++k) {
            const Vec3<double>& a = m_pos.m_array[m_ids.m_array[a0 + k]];
            const Vec3<double>& b = m_pos.m_array[m_ids.m_array[a0 + (k + 1) % n]];
            const Vec3<double> e = b - a;
            const double el = e.Dot(e);
            const double t = el > 0 ? std::clamp((x - a).Dot(e) / el, 0.0, 1.0) : 0.0;
            const Vec3<double> d = x - (a + e * t);
            if (!(d.Length() > m_tol)) return false;
            if ((a[v] > x[v]) != (b[v] > x[v]) && x[u] < a[u] + (x[v] - a[v]) * (b[u] - a[u]) / (b[v] - a[v]))
                inside = !inside;
        }
        return inside;
    }

    // The points marked on cut lines, by x; false when memory ran short.
    bool CutPointsByX(DynamicArray<int>& marks) const
    {
        for (int w = 0; w < m_cut.m_count; ++w) {
            if (m_cut.m_array[w] == 0) continue;
            const int n = marks.m_count;
            marks.Add(w, 256);
            if (marks.m_count != n + 1) return false;
        }
        std::sort(marks.m_array, marks.m_array + marks.m_count,
                  [this](int a, int b) { return m_pos.m_array[a].x < m_pos.m_array[b].x; });
        return true;
    }

    // Whether a point of a cut line (marks, by x) lies on face f, within tol of its plane and
    // farther than tol inside its outline: a cut line crossed the face but the split left it whole.
    bool HoldsCutPoint(const DynamicArray<int>& marks, int f) const
    {
        const int a0 = m_start.m_array[f], n = m_start.m_array[f + 1] - a0;
        const Vec3<double>& area = m_area.m_array[f];
        const double len = area.Length();
        if (n < 3 || marks.m_count == 0 || !(len > 1e-300)) return false;
        Vec3<double> lo = m_pos.m_array[m_ids.m_array[a0]], hi = lo;
        for (int k = 1; k < n; ++k) {
            const Vec3<double>& p = m_pos.m_array[m_ids.m_array[a0 + k]];
            lo = Vec3<double>(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vec3<double>(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        const int* const first = std::lower_bound(marks.m_array, marks.m_array + marks.m_count, lo.x,
                                                  [this](int w, double x) { return m_pos.m_array[w].x < x; });
        const Vec3<double> nrm = area * (1.0 / len);
        const Vec3<double>& o = m_pos.m_array[m_ids.m_array[a0]];
        for (const int* m = first; m < marks.m_array + marks.m_count && m_pos.m_array[*m].x <= hi.x; ++m) {
            const Vec3<double>& x = m_pos.m_array[*m];
            if (x.y < lo.y || x.y > hi.y || x.z < lo.z || x.z > hi.z || !(std::fabs(nrm.Dot(x - o)) <= m_tol)) continue;
            if (InsideFace(x, f)) return true;
        }
        return false;
    }

    // Whether no two triangles of the faces through points of the cut lines, or holding one
    // inside (HoldsCutPoint), pierce each other (Pierces, a side of either through the other),
    // triangles with a welded corner in common passed over. Each face is triangulated as its welded chain, in a scratch mesh on host. Faces
    // away from the cuts are the objects' and B's own. A face of more than kCrossCorners corners
    // (a wall face with its openings) is not triangulated, to keep the test linear: the sides of
    // the triangles near it that share no corner with it are tested against its plane and outline
    // (PiercesFace) instead.
    bool Uncrossed(Elements& host) const
    {
        DynamicArray<int> marks;
        if (!CutPointsByX(marks)) return false;
        DynamicArray<Tri> tris;
        struct Scratch {
            Polys* mesh = nullptr;  // made for the first face that is not convex
            ~Scratch() { delete mesh; }
        } scratch;
        DynamicArray<int> chain, big;
        DynamicArray<Vec3<int>> t;
        const int nf = m_start.m_count - 1;
        for (int f = 0; f < nf; ++f) {
            const int a0 = m_start.m_array[f], n = m_start.m_array[f + 1] - a0;
            bool cut = false;
            for (int k = 0; k < n && !cut; ++k) cut = m_cut.m_array[m_ids.m_array[a0 + k]] != 0;
            if (!cut && !HoldsCutPoint(marks, f)) continue;
            if (n > kCrossCorners) {
                big.Add(f, 16);
                if (big.m_count == 0 || big.m_array[big.m_count - 1] != f) return false;
                continue;
            }
            t.m_count = 0;
            if (Convex(f)) {
                // Ear clipping, as the host's triangles and the corpus cut a face, cuts a convex
                // one into a fan from its second corner (its first ear at the first corner, then
                // back along the ring): which triangles pierce depends on the diagonals, as a
                // crossing within tol of one passes both triangles beside it.
                t.Add(Vec3<int>(n - 1, 0, 1), 16);
                for (int k = n - 1; k >= 3; --k) t.Add(Vec3<int>(k - 1, k, 1), 16);
                if (t.m_count != n - 2) return false;
            } else {
                if (scratch.mesh == nullptr) scratch.mesh = new (std::nothrow) Polys(host);
                if (scratch.mesh == nullptr) {
                    NoteAllocFailure();
                    return false;
                }
                Polys& m = *scratch.mesh;
                m.Reset();
                chain.m_count = 0;
                for (int k = 0; k < n; ++k) {
                    chain.Add(m.pnts.AddPoint(m_pos.m_array[m_ids.m_array[a0 + k]], 16), 16);
                    if (chain.m_count != k + 1 || chain.m_array[k] != k) return false;
                }
                if (!m.AddPol(chain, 1) || m.pols[0] == nullptr) return false;
                m.pols[0]->CalcTriple(&t, nullptr);
            }
            for (int k = 0; k < t.m_count; ++k) {
                const Vec3<int>& l = t.m_array[k];
                if (l.x < 0 || l.x >= n || l.y < 0 || l.y >= n || l.z < 0 || l.z >= n) return false;
                const Vec3<int> c(m_ids.m_array[a0 + l.x], m_ids.m_array[a0 + l.y], m_ids.m_array[a0 + l.z]);
                Tri r{c, m_pos.m_array[c.x], m_pos.m_array[c.x]};
                for (int i : {c.y, c.z}) {
                    const Vec3<double>& p = m_pos.m_array[i];
                    r.lo = Vec3<double>(std::min(r.lo.x, p.x), std::min(r.lo.y, p.y), std::min(r.lo.z, p.z));
                    r.hi = Vec3<double>(std::max(r.hi.x, p.x), std::max(r.hi.y, p.y), std::max(r.hi.z, p.z));
                }
                const int count = tris.m_count;
                tris.Add(r, count + 256);
                if (tris.m_count != count + 1) return false;
            }
        }
        TriGrid grid;
        if (!grid.Build(tris, 2 * m_tol)) return false;
        // Each pair of triangles whose boxes meet within tol, once.
        const auto apartPair = [&](int i, int j) {
            const Tri& A = tris.m_array[i];
            const Tri& B = tris.m_array[j];
            if (A.lo.x > B.hi.x + m_tol || B.lo.x > A.hi.x + m_tol || A.lo.y > B.hi.y + m_tol ||
                B.lo.y > A.hi.y + m_tol || A.lo.z > B.hi.z + m_tol || B.lo.z > A.hi.z + m_tol)
                return true;
            const int a[3] = {A.c.x, A.c.y, A.c.z}, b[3] = {B.c.x, B.c.y, B.c.z};
            bool shared = false;
            for (int x : a)
                for (int y : b) shared = shared || x == y;
            if (shared) return true;
            for (int k = 0; k < 3; ++k)
                if (Pierces(a[k], a[(k + 1) % 3], B.c) || Pierces(b[k], b[(k + 1) % 3], A.c)) return false;
            return true;
        };
        if (!grid.Pairs(apartPair)) return false;
        if (big.m_count == 0) return true;
        // Per welded point, the last big face it is a corner of (its number plus one).
        DynamicArray<int> mark;
        mark.ReAlloc(m_pos.m_count);
        if (mark.m_count != m_pos.m_count) return false;
        for (int i = 0; i < mark.m_count; ++i) mark.m_array[i] = 0;
        // A big face's own sides, each by its box, for the triangles whose inside they may pass
        // (the triangles' sides then need not reach the face): each side meets the triangles the
        // grid lists near its box.
        struct Seg {
            int p, q;
            Vec3<double> lo, hi;
        };
        DynamicArray<Seg> sides;
        const auto passes = [&](const Seg& S, const Tri& A, int f) {
            if (S.lo.y > A.hi.y + m_tol || A.lo.y > S.hi.y + m_tol || S.lo.z > A.hi.z + m_tol ||
                A.lo.z > S.hi.z + m_tol || S.hi.x < A.lo.x - m_tol || A.hi.x < S.lo.x - m_tol)
                return false;
            if (mark.m_array[A.c.x] == f + 1 || mark.m_array[A.c.y] == f + 1 || mark.m_array[A.c.z] == f + 1)
                return false;
            return Pierces(S.p, S.q, A.c);
        };
        for (int g = 0; g < big.m_count; ++g) {
            const int f = big.m_array[g];
            const int a0 = m_start.m_array[f], n = m_start.m_array[f + 1] - a0;
            Vec3<double> lo = m_pos.m_array[m_ids.m_array[a0]], hi = lo;
            sides.m_count = 0;
            sides.ReAllocMem(n);
            for (int k = 0; k < n; ++k) {
                const Vec3<double>& p = m_pos.m_array[m_ids.m_array[a0 + k]];
                const Vec3<double>& q = m_pos.m_array[m_ids.m_array[a0 + (k + 1) % n]];
                mark.m_array[m_ids.m_array[a0 + k]] = f + 1;
                lo = Vec3<double>(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = Vec3<double>(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
                const Seg S{m_ids.m_array[a0 + k], m_ids.m_array[a0 + (k + 1) % n],
                            Vec3<double>(std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)),
                            Vec3<double>(std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z))};
                sides.Add(S, 64);
                if (sides.m_count != k + 1) return false;
            }
            // The triangles that share no corner with the face (the others pass every test):
            // around a wall face's openings that is nearly none.
            for (int i = 0; i < tris.m_count; ++i) {
                const Tri& A = tris.m_array[i];
                if (A.lo.x > hi.x + m_tol || A.hi.x < lo.x - m_tol || A.lo.y > hi.y + m_tol || A.hi.y < lo.y - m_tol ||
                    A.lo.z > hi.z + m_tol || A.hi.z < lo.z - m_tol)
                    continue;
                if (mark.m_array[A.c.x] == f + 1 || mark.m_array[A.c.y] == f + 1 || mark.m_array[A.c.z] == f + 1)
                    continue;
                const int a[3] = {A.c.x, A.c.y, A.c.z};
                for (int k = 0; k < 3; ++k)
                    if (PiercesFace(a[k], a[(k + 1) % 3], f)) return false;
            }
            for (int k = 0; k < sides.m_count; ++k) {
                const Seg& S = sides.m_array[k];
                if (!grid.Near(S.lo, S.hi, [&](int i) { return !passes(S, tris.m_array[i], f); })) return false;
            }
        }
        return true;
    }

    // Whether an edge used more than once each way (its uses u0 to u1, from lower welded point lo)
    // is where solids touch: its faces, in turn about the edge, run it alternately one way and the other, and no two neighbours lie on each
    // other. Faces lying on each other there are a wall or a fin without thickness, which no solid
    // has: their sides within kOnFace, or the nearer-reaching face within tol of the other's plane
    // all the way to its farthest corner (a face a few tol wide has no direction of its own).
    bool ContactsHold(int lo, Side* u0, Side* u1) const
    {
        // The edge from its lower welded point, and a frame across it.
        const Vec3<double>& p = m_pos.m_array[lo];
        const Vec3<double>& q = m_pos.m_array[u0->other];
        Vec3<double> t = q - p;
        const double len = t.Length();
        if (!(len > 0)) return false;
        t = t * (1.0 / len);
        Vec3<double> x = std::fabs(t.x) < 0.6 ? Vec3<double>(1, 0, 0) : Vec3<double>(0, 1, 0);
        x = x - t * t.Dot(x);
        x = x * (1.0 / x.Length());
        const Vec3<double> y = t.Cross(x);
        for (Side* u = u0; u < u1; ++u) {
            const Vec3<double>& n = m_area.m_array[u->face];
            const double nl = n.Length();
            if (!(nl > 0)) return false;
            // Into the face, square to the edge: the face runs anticlockwise about its normal.
            const Vec3<double> in = n.Cross(t * static_cast<double>(u->way)) * (1.0 / nl);
            u->angle = std::atan2(in.Dot(y), in.Dot(x));
        }
        std::sort(u0, u1, [](const Side& a, const Side& b) { return a.angle < b.angle; });
        // How far face f reaches from the edge: its farthest welded corner off the edge's line.
        const auto reach = [&](int f) {
            double r = 0.0;
            for (int k = m_start.m_array[f]; k < m_start.m_array[f + 1]; ++k) {
                const Vec3<double> d = m_pos.m_array[m_ids.m_array[k]] - p;
                r = std::max(r, (d - t * t.Dot(d)).Length());
            }
            return r;
        };
        for (const Side* u = u0; u < u1; ++u) {
            const Side* v = u + 1 < u1 ? u + 1 : u0;
            const double wedge = v->angle - u->angle + (u + 1 < u1 ? 0.0 : 2 * 3.141592653589793);
            if (u->way == v->way || !(wedge >= kOnFace)) return false;
            if (wedge < 3.141592653589793 / 2 && std::min(reach(u->face), reach(v->face)) * std::sin(wedge) <= m_tol)
                return false;
        }
        return true;
    }
    struct Cell {
        long long x, y, z;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
    };

    long long CellOf(double v) const
    {
        const double c = std::floor(v * m_perCell);
        return c < -1e17 ? -100000000000000000ll : c > 1e17 ? 100000000000000000ll : static_cast<long long>(c);
    }
    int SlotOf(const Cell& c) const
    {
        unsigned long long h = static_cast<unsigned long long>(c.x) * 0x9E3779B97F4A7C15ull ^
                               static_cast<unsigned long long>(c.y) * 0xC2B2AE3D27D4EB4Full ^
                               static_cast<unsigned long long>(c.z) * 0x165667B19E3779F9ull;
        h ^= h >> 29;
        int slot = static_cast<int>(h & static_cast<unsigned long long>(m_heads.m_count - 1));
        while (m_heads.m_array[slot] >= 0 && !(m_cellOf.m_array[m_heads.m_array[slot]] == c))
            slot = (slot + 1) & (m_heads.m_count - 1);
        return slot;
    }
    // Room for n welded points in the grid (at most half full); false when memory ran short.
    bool Reserve(int n)
    {
        if (2 * n <= m_heads.m_count) return true;
        int cap = 64;
        while (cap < 2 * n && cap < (1 << 29)) cap *= 2;
        m_heads.ReAlloc(cap);
        m_tails.ReAlloc(cap);
        if (m_heads.m_count != cap || m_tails.m_count != cap) {
            m_broken = true;
            return false;
        }
        for (int i = 0; i < cap; ++i) m_heads.m_array[i] = -1;
        for (int w = 0; w < m_pos.m_count; ++w) Link(w, m_cellOf.m_array[w]);
        return true;
    }
    void Link(int w, const Cell& c)
    {
        const int slot = SlotOf(c);
        m_next.m_array[w] = -1;
        if (m_heads.m_array[slot] < 0) {
            m_heads.m_array[slot] = w;
        } else {
            m_next.m_array[m_tails.m_array[slot]] = w;
        }
        m_tails.m_array[slot] = w;
    }
    // The welded index of q; -1 when memory ran short.
    int Weld(const Vec3<double>& q)
    {
        const int w = Find(q);
        return w >= 0 ? w : NewPoint(q, Cell{CellOf(q.x), CellOf(q.y), CellOf(q.z)});
    }
    // The earliest welded point within tol of q on every axis; -1 when there is none.
    int Find(const Vec3<double>& q) const
    {
        // The cells that can hold a point within tol on every axis (one or two per axis, with a
        // margin against rounding), scanned in the grid's order.
        const Cell c{CellOf(q.x), CellOf(q.y), CellOf(q.z)};
        const double m = 1.0001 * m_tol + 1e-15 * std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)});
        const Cell lo{std::max(c.x - 1, CellOf(q.x - m)), std::max(c.y - 1, CellOf(q.y - m)),
                      std::max(c.z - 1, CellOf(q.z - m))};
        const Cell hi{std::min(c.x + 1, CellOf(q.x + m)), std::min(c.y + 1, CellOf(q.y + m)),
                      std::min(c.z + 1, CellOf(q.z + m))};
        int found = -1;
        for (long long x = lo.x; x <= hi.x; ++x)
            for (long long y = lo.y; y <= hi.y; ++y)
                for (long long z = lo.z; z <= hi.z; ++z) {
                    const int slot = SlotOf(Cell{x, y, z});
                    // A cell's points come in the order they were welded: its first match is its earliest.
                    for (int w = m_heads.m_array[slot]; w >= 0 && (found < 0 || w < found); w = m_next.m_array[w]) {
                        const Vec3<double>& p = m_pos.m_array[w];
                        if (std::fabs(p.x - q.x) <= m_tol && std::fabs(p.y - q.y) <= m_tol &&
                            std::fabs(p.z - q.z) <= m_tol) {
                            found = w;
                            break;
                        }
                    }
                }
        return found;
    }
    int NewPoint(const Vec3<double>& q, const Cell& c)
    {
        const int w = m_pos.m_count;
        m_pos.Add(q, 1024);
        m_cellOf.Add(c, 1024);
        m_next.Add(-1, 1024);
        if (m_pos.m_count != w + 1 || m_cellOf.m_count != w + 1 || m_next.m_count != w + 1) {
            m_broken = true;
            return -1;
        }
        // A grown grid is rebuilt from every welded point, w among them.
        if (2 * m_pos.m_count > m_heads.m_count) return Reserve(m_pos.m_count) ? w : -1;
        Link(w, c);
        return w;
    }

    double m_tol;
    double m_perCell;       // cells per unit: a product is monotone like the quotient, without its cost
    bool m_broken = false;  // a chain out of range, a point not finite, or memory short
    const char* m_failed = nullptr;
    bool m_noContacts = false;

    bool Refuse(const char* check)
    {
        m_failed = check;
        return false;
    }
    bool m_haveRef = false;
    Vec3<double> m_ref{0.0, 0.0, 0.0};        // faces' volumes are taken about it, for their rounding
    VectorArray<Vec3<double>, double> m_pos;  // welded points
    DynamicArray<Cell> m_cellOf;              // and their cells
    DynamicArray<int> m_next;                 // the next welded point of the same cell
    DynamicArray<int> m_heads, m_tails;       // the grid: first and last welded point of a cell
    DynamicArray<int> m_ids, m_start;         // welded chains, one after the other, and where each starts
    DynamicArray<double> m_volume;
    DynamicArray<Vec3<double>> m_area;    // twice the vector area of each face
    double m_reach = 0;                   // the farthest any point lies from m_ref on an axis
    DynamicArray<char> m_cut;             // per welded point: on a cut line (MarkCut)
    DynamicArray<int>* m_drop = nullptr;  // the collapsing mesh's list (Add)
    DynamicArray<int> m_polOf;            // per face: its polygon in that mesh, or -1
};

// The objects and their trees (their cut records describe them as they were when last cut).
void AssertVolumes(const CVolumes& v)
{
    KALDO_ASSERT(v.ObjIndexHolds(), "the object index lists the trees' boxes");
    for (int j = 0; j < v.objs.Count() && j < v.trees.Count(); ++j) {
        if (v.objs[j] == nullptr) continue;
        KALDO_ASSERT_VALID(CheckPolys, *v.objs[j]);
        if (v.trees[j] != nullptr) KALDO_ASSERT_VALID(CheckTree, *v.trees[j], v.objs[j]->pols);
    }
}

// Whether the faces that fill adds to a test make closed solids (SolidTest); without a positive
// tol (no grid to weld on) no result is checked.
template <typename Fill>
bool IsSolid(double tol, const Fill& fill, Elements* host = nullptr, double* volume = nullptr,
             const char** failed = nullptr)
{
    if (!(tol > 0)) return true;
    SolidTest test(tol);
    fill(test);
    if (volume != nullptr) *volume = test.Volume();
    const bool holds = test.Holds(host);
    if (!holds && failed != nullptr) *failed = test.Failed();
    return holds;
}

// The signed volume about ref and the area of a mesh's faces, each face fanned from its first
// corner (about any ref alike for a closed mesh; meshes closed only together sum alike about one).
void VolumeAndArea(const Polys& m, const Vec3<double>& ref, double& volume, double& area)
{
    volume = area = 0.0;
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol* pol = m.pols[p];
        if (pol == nullptr || pol->chain.m_count < 3) continue;
        const int n = pol->chain.m_count;
        Vec3<double> a(0, 0, 0);
        bool inRange = true;
        for (int k = 0; k < n && inRange; ++k) {
            const int i = pol->chain.m_array[k], j = pol->chain.m_array[(k + 1) % n];
            inRange = i >= 0 && i < m.pnts.Count() && j >= 0 && j < m.pnts.Count();
            if (inRange) a += (m.pnts.pos.m_array[i] - ref).Cross(m.pnts.pos.m_array[j] - ref);
        }
        if (!inRange) continue;
        volume += (m.pnts.pos.m_array[pol->chain.m_array[0]] - ref).Dot(a) / 6.0;
        area += 0.5 * a.Length();
    }
}

// Whether a result's volume lies within what the operation allows of the met objects (volumes
// vols, crossed telling which the tool's surface crossed) and the tool (volume vB): a union holds
// the tool and each object and no more than all of them, a difference holds each object less at
// most the tool, an intersection no more of a crossed object than the smaller of it and the tool.
// Objects closed only together (each false) count by their sum alone. Merging within tol may move
// every face by tol: slack is tol times the faces' area, twice.
bool VolumeWithinBounds(e_RTBOOL mode, double v, const DynamicArray<double>& vols, const DynamicArray<bool>& crossed,
                        bool each, double vB, double slack)
{
    double sum = 0.0, most = vB, lo = 0.0, hi = 0.0;
    for (int k = 0; k < vols.m_count; ++k) {
        const double a = vols.m_array[k];
        sum += a;
        if (each) most = std::max(most, a);
        const bool cut = each && k < crossed.m_count && crossed.m_array[k];
        if (mode == RTBOOL_SUB) lo += a - vB;
        hi += mode == RTBOOL_INT && cut ? std::min(a, vB) : a;
    }
    if (mode == RTBOOL_ADD) lo = most, hi = sum + vB;
    return v >= lo - slack && v <= hi + slack;
}

// The shells of a mesh (polygons joined through shared points): per polygon its shell in shellOf
// (-1 for none), the number of shells, or -1 short of memory.
int ShellsOf(const Polys& m, DynamicArray<int>& shellOf)
{
    const int np = m.pnts.Count(), nq = m.pols.Count();
    DynamicArray<int> parent;
    parent.m_array = AddArrayItemToArray(parent.m_array, parent.m_count, parent.m_capacity, -1, np);
    shellOf.m_count = 0;
    shellOf.m_array = AddArrayItemToArray(shellOf.m_array, shellOf.m_count, shellOf.m_capacity, -1, nq);
    if (parent.m_count != np || shellOf.m_count != nq) return -1;
    for (int i = 0; i < np; ++i) parent.m_array[i] = i;
    const auto root = [&parent](int x) {
        while (parent.m_array[x] != x) x = parent.m_array[x] = parent.m_array[parent.m_array[x]];
        return x;
    };
    for (int p = 0; p < nq; ++p) {
        const Pol* pol = m.pols[p];
        if (pol == nullptr) continue;
        int first = -1;
        for (int k = 0; k < pol->chain.m_count; ++k) {
            const int c = pol->chain.m_array[k];
            if (c < 0 || c >= np) continue;
            if (first < 0) first = root(c);
            else parent.m_array[root(c)] = first;
        }
    }
    // Shells numbered by their roots in order of first use.
    DynamicArray<int> number;
    number.m_array = AddArrayItemToArray(number.m_array, number.m_count, number.m_capacity, -1, np);
    if (number.m_count != np) return -1;
    int shells = 0;
    for (int p = 0; p < nq; ++p) {
        const Pol* pol = m.pols[p];
        if (pol == nullptr || pol->chain.m_count == 0) continue;
        const int c = pol->chain.m_array[0];
        if (c < 0 || c >= np) continue;
        int& n = number.m_array[root(c)];
        if (n < 0) n = shells++;
        shellOf.m_array[p] = n;
    }
    return shells;
}

// The shells of m's polygons by their points (pntShell, per point of the mesh as it came; later
// points belong to none): per polygon the shell of its first such point, -1 for none.
void ShellsByPoints(const Polys& m, const DynamicArray<int>& pntShell, DynamicArray<int>& shellOf)
{
    const int nq = m.pols.Count();
    shellOf.m_count = 0;
    shellOf.m_array = AddArrayItemToArray(shellOf.m_array, shellOf.m_count, shellOf.m_capacity, -1, nq);
    for (int p = 0; p < shellOf.m_count; ++p) {
        const Pol* pol = m.pols[p];
        for (int k = 0; pol != nullptr && k < pol->chain.m_count; ++k) {
            const int c = pol->chain.m_array[k];
            if (c < 0 || c >= pntShell.m_count) continue;
            shellOf.m_array[p] = pntShell.m_array[c];
            break;
        }
    }
}

// Every host polygon of A onto the remove list: the object goes as a whole.
void RemoveWhole(DynamicArray<int>* removeList, const CutEdg& A)
{
    if (removeList == nullptr) return;
    for (int p = 0; p < A.pols.Count(); ++p)
        if (A.pols[p] != nullptr && A.pols[p]->elemI != -1) removeList->Add(A.pols[p]->elemI, 64);
}

// Every host polygon of A onto the remove list whose shell (shellOf) lies in B (inB) or, with
// inside false, does not.
void RemoveShells(DynamicArray<int>* removeList, const CutEdg& A, const DynamicArray<int>& shellOf,
                  const DynamicArray<char>& inB, bool inside)
{
    if (removeList == nullptr) return;
    for (int p = 0; p < A.pols.Count() && p < shellOf.m_count; ++p) {
        const int k = shellOf.m_array[p];
        if (A.pols[p] != nullptr && A.pols[p]->elemI != -1 && k >= 0 && k < inB.m_count &&
            (inB.m_array[k] != 0) == inside)
            removeList->Add(A.pols[p]->elemI, 64);
    }
}

// Whether A is of several shells (shellOf per polygon) and one lies in the closed B (inB per shell).
bool ShellsInside(Polys& A, Polys& B, double tol, DynamicArray<int>& shellOf, DynamicArray<char>& inB)
{
    const int shells = ShellsOf(A, shellOf);
    if (shells <= 1) return false;
    inB.m_array = AddArrayItemToArray(inB.m_array, inB.m_count, inB.m_capacity, char(0), shells);
    if (inB.m_count != shells) return false;
    const BBtree<Pol> treeB(B.pols);
    bool any = false;
    for (int k = 0; k < shells; ++k) {
        inB.m_array[k] = char(SampleInside(A, B, treeB, tol, nullptr, false, &shellOf, k) != 0);
        any = any || inB.m_array[k];
    }
    return any;
}

// Box a within box b, widened by tol.
bool BoxWithin(const BBox<double, false>& a, const BBox<double, false>& b, double tol)
{
    for (int k = 0; k < 3; ++k)
        if (a.min[k] < b.min[k] - tol || a.max[k] > b.max[k] + tol) return false;
    return true;
}

// The new geometry as it came, for the objects it may enclose: a copy made before any object
// changes B (a union takes pieces out of it) and its tree.
struct ToolShape {
    Polys* copy = nullptr;
    BBtree<Pol>* tree = nullptr;
    ToolShape() = default;
    ToolShape(const ToolShape&) = delete;
    ToolShape& operator=(const ToolShape&) = delete;
    ~ToolShape()
    {
        delete tree;
        delete copy;
    }
    bool Make(const CutEdg& b)
    {
        copy = new (std::nothrow) Polys(b, false, nullptr);
        if (copy == nullptr) {
            NoteAllocFailure();
            return false;
        }
        tree = new (std::nothrow) BBtree<Pol>(copy->pols);
        if (tree == nullptr) NoteAllocFailure();
        return tree != nullptr;
    }
};

// A polygon of a met object (its index in metObjs) as the host holds it: by host index, then by
// object and polygon.
struct HostPol {
    int elem, obj, pol;
};

void SortHostOrder(DynamicArray<HostPol>& pols)
{
    const auto before = [](const HostPol& a, const HostPol& b) {
        return a.elem != b.elem ? a.elem < b.elem : a.obj != b.obj ? a.obj < b.obj : a.pol < b.pol;
    };
    // Objects usually hold their host polygons in host order already.
    if (std::is_sorted(pols.m_array, pols.m_array + pols.m_count, before)) return;
    std::sort(pols.m_array, pols.m_array + pols.m_count, before);
}

// Feeds the met objects' polygons to test in the given order, each object's points welded on
// their own numbering; false when that could not begin (then test is left as it is).
bool AddHostPols(SolidTest& test, const CVolumes& v, const DynamicArray<int>& metObjs,
                 const DynamicArray<HostPol>& pols)
{
    Container<DynamicArray<int>> welds;  // per met object, its points' welded numbers
    for (int k = 0; k < metObjs.m_count; ++k) {
        DynamicArray<int>* weld = new (std::nothrow) DynamicArray<int>();
        if (weld == nullptr) {
            NoteAllocFailure();
            return false;
        }
        welds.Move(weld, metObjs.m_count);
        if (welds.Count() != k + 1 || !test.Begin(*v.objs[metObjs.m_array[k]], *weld)) return false;
    }
    for (int i = 0; i < pols.m_count; ++i) {
        const CutEdg& A = *v.objs[metObjs.m_array[pols.m_array[i].obj]];
        test.AddPol(A, *welds[pols.m_array[i].obj], *A.pols[pols.m_array[i].pol]);
    }
    return true;
}

// Whether the met objects together make closed solids once welded (SolidTest), their polygons
// taken in the host's order, as the result is checked and as the host welds them: welding keeps
// the earliest point of a chain of points each within tol of the next, so the order decides.
bool ObjectsHold(const CVolumes& v, const DynamicArray<int>& metObjs, double tol)
{
    DynamicArray<HostPol> order;
    for (int k = 0; k < metObjs.m_count; ++k) {
        const CutEdg& A = *v.objs[metObjs.m_array[k]];
        for (int p = 0; p < A.pols.Count(); ++p) {
            if (A.pols[p] == nullptr) continue;
            const int n = order.m_count;
            order.Add(HostPol{A.pols[p]->elemI, k, p}, 1024);
            if (order.m_count != n + 1) return false;
        }
    }
    SortHostOrder(order);
    return IsSolid(tol, [&](SolidTest& test) { AddHostPols(test, v, metObjs, order); });
}

// The result as the host will hold it: the host polygons of the objects B's box met (metObjs, cut
// or not) left off the remove list (entries from first on), in the host's order, then out;
// without a list out alone (the kept host polygons are then in it). True when it is a closed
// solid (SolidTest), with noContacts one whose every edge is used once each way; collapsed gets
// the polygons of out that welding leaves fewer than three corners.
bool ResultHolds(const Polys& out, const DynamicArray<int>* removeList, int first, const CVolumes& v,
                 const DynamicArray<int>& metObjs, double tol, DynamicArray<int>& collapsed, double& volume,
                 const char*& failed, bool noContacts)
{
    // The polygons that stay in the host, by host index, as the host holds them.
    DynamicArray<HostPol> kept;
    if (removeList != nullptr && metObjs.m_count > 0) {
        const int n = removeList->m_count - first;
        DynamicArray<int> skip;
        skip.ReAlloc(n);
        if (skip.m_count != n) return false;
        for (int k = 0; k < n; ++k) skip.m_array[k] = removeList->m_array[first + k];
        std::sort(skip.m_array, skip.m_array + skip.m_count);
        for (int k = 0; k < metObjs.m_count; ++k) {
            const CutEdg& A = *v.objs[metObjs.m_array[k]];
            for (int p = 0; p < A.pols.Count(); ++p) {
                const Pol* pol = A.pols[p];
                if (pol == nullptr || pol->elemI == -1 ||
                    std::binary_search(skip.m_array, skip.m_array + skip.m_count, pol->elemI))
                    continue;
                kept.Add(HostPol{pol->elemI, k, p}, 1024);
            }
        }
        SortHostOrder(kept);
    }
    return IsSolid(
        tol,
        [&](SolidTest& test) {
            if (noContacts) test.NoContacts();
            if (kept.m_count > 0 && !AddHostPols(test, v, metObjs, kept)) return;
            test.Add(out, &collapsed);
            for (int k = 0; k < metObjs.m_count; ++k) {
                const CutEdg& A = *v.objs[metObjs.m_array[k]];
                for (int e = 0; e < A.EdgCount(); ++e) {
                    const int i0 = A.edgPnt0.m_array[e], i1 = A.edgPnt1.m_array[e];
                    if (i0 >= 0 && i0 < A.edgPnts.m_count) test.MarkCut(A.edgPnts.m_array[i0]);
                    if (i1 >= 0 && i1 < A.edgPnts.m_count) test.MarkCut(A.edgPnts.m_array[i1]);
                }
            }
        },
        out.elem, &volume, &failed);
}

// BooleanRT_UV's steps: B's shells, each object B's box meets (cut and combined, or decided whole),
// B's polygons written, and the result checked as the host will hold it.
class RtBoolean {
public:
    RtBoolean(CVolumes& v, Polys& out, DynamicArray<int>* removeList, const Polys& B, const CSys<double>* cs,
              e_RTBOOL mode, double tol, TurnedTest& turned, Container<HeldObject>& held, Lap& lap,
              const AllocFailWatch& watch)
        : m_v(v),
          m_out(out),
          m_removeList(removeList),
          m_mode(mode),
          m_tol(tol),
          m_removed(removeList != nullptr ? removeList->m_count : 0),
          m_held(held),
          m_lap(lap),
          m_watch(watch),
          m_cutB(B, false, cs),
          m_run{out, removeList, m_cutB, mode, tol, false, &turned},
          m_combines(mode == RTBOOL_ADD || mode == RTBOOL_SUB || mode == RTBOOL_INT)
    {
        m_cutB.CalcBox(m_boxB);
        m_ref = m_cutB.pnts.Count() > 0 ? m_cutB.pnts.pos.m_array[0] : Vec3<double>(0, 0, 0);
    }

    void FindShells();
    // Each object B's box meets, in turn; the reason when the boolean is refused.
    const char* MeetObjects();
    void WriteB();
    // The reason the result is refused (the watch is asked apart), or null; the result is checked
    // within tol.
    const char* Check(double tol);
    // Which check of the closed-solid test refused it (SolidTest::Failed, or "collapsed"), or null.
    const char* Failed() const;
    // The result met an object and went through the closed-solid check.
    bool Checked() const { return m_checkResult && m_held.Count() > 0; }

private:
    void Meet(int j);
    // B is asked once an object meets its box, before any object changes it.
    void AskB();
    // Object j: false when the loop ends (why set when the boolean is refused).
    bool Object(int j, const char*& why);
    // A B with no surface crossing of object A: containment, decided on samples.
    void Containment(CutEdg& A, int j, bool closed, bool shellInA);
    // Objects B does not meet that touch a met one within tol weld with the result.
    void MeetTouching();
    bool Crossed() const
    {
        for (int k = 0; k < m_crossed.m_count; ++k)
            if (m_crossed.m_array[k]) return true;
        return false;
    }

    CVolumes& m_v;
    Polys& m_out;
    DynamicArray<int>* m_removeList;
    const e_RTBOOL m_mode;
    const double m_tol;
    const int m_removed;
    Container<HeldObject>& m_held;
    Lap& m_lap;
    const AllocFailWatch& m_watch;
    CutEdg m_cutB;
    BoolRun m_run;
    BBox<double, false> m_boxB;
    int m_inside = 0;
    bool m_hollow = false;  // a difference's B lies strictly inside an object: it makes a hollow
    // B of several shells: each shell the cuts do not reach is decided by a sample of its own (not
    // B as a whole by the first shell's sample): an intersection keeps it where it lies inside an
    // object, a union drops it there. A union changes B's polygons object by object, so its shells
    // are known by B's points as they came.
    DynamicArray<int> m_shellOf, m_cutPolsB, m_pntShell;
    DynamicArray<char> m_shellIn, m_shellCut;
    int m_shells = 1;
    // Closed objects with a closed tool give a closed result, checked at the end; an object or a
    // tool that is not closed keeps the method's answer unchecked.
    const bool m_combines;
    bool m_checkResult = false;
    DynamicArray<int> m_metObjs;      // the objects B's box meets, cut or not: the result holds them
    DynamicArray<double> m_vols;      // per met object: its volume before the cut
    DynamicArray<bool> m_crossed;     // per met object: B's surface crossed it
    double m_vB = 0.0, m_area = 0.0;  // B's volume; B's and the met objects' area
    Vec3<double> m_ref;
    bool m_metClosed = true;  // each of them closed
    ToolShape m_shape;
    BoxHits m_hits;  // what B's polygons met of an object's tree, asked once for the snap and the cut
    const char* m_failed = nullptr;
};

void RtBoolean::FindShells()
{
    m_shells = m_mode == RTBOOL_INT || m_mode == RTBOOL_ADD ? ShellsOf(m_cutB, m_shellOf) : 1;
    if (m_shells > 1) {
        m_shellIn.m_array =
            AddArrayItemToArray(m_shellIn.m_array, m_shellIn.m_count, m_shellIn.m_capacity, char(0), m_shells);
        if (m_mode == RTBOOL_INT) m_run.cutPolsB = &m_cutPolsB;
    }
    if (m_shells > 1 && m_mode == RTBOOL_ADD) {
        m_shellCut.m_array =
            AddArrayItemToArray(m_shellCut.m_array, m_shellCut.m_count, m_shellCut.m_capacity, char(0), m_shells);
        const int np = m_cutB.pnts.Count();
        m_pntShell.m_array = AddArrayItemToArray(m_pntShell.m_array, m_pntShell.m_count, m_pntShell.m_capacity, -1, np);
        for (int p = 0; p < m_cutB.pols.Count() && p < m_shellOf.m_count && m_pntShell.m_count == np; ++p) {
            const Pol* pol = m_cutB.pols[p];
            for (int k = 0; pol != nullptr && k < pol->chain.m_count; ++k) {
                const int c = pol->chain.m_array[k];
                if (c >= 0 && c < np) m_pntShell.m_array[c] = m_shellOf.m_array[p];
            }
        }
        m_run.shellOfB = &m_shellOf;
        m_run.shellCutB = &m_shellCut;
    }
    VolumeAndArea(m_cutB, m_ref, m_vB, m_area);
}

void RtBoolean::Meet(int j)
{
    double v = 0.0, a = 0.0;
    VolumeAndArea(*m_v.objs[j], m_ref, v, a);
    m_metObjs.Add(j, 8);
    m_vols.Add(v, 8);
    m_crossed.Add(false, 8);
    m_area += a;
}

void RtBoolean::AskB()
{
    CutEdg& cutB = m_cutB;
    m_checkResult = m_combines && IsSolid(m_tol, [&cutB](SolidTest& test) { test.Add(cutB); });
    if (!m_checkResult) return;
    // A box within B's lies in the band B's box widened by tol spans, and so does one that holds it.
    BBox<double, false> band = m_boxB;
    for (int k = 0; k < 3; ++k) band.min[k] = m_boxB.min[k] - m_tol, band.max[k] = m_boxB.max[k] + m_tol;
    DynamicArray<int> near;
    m_v.ObjectsNear(near, [&band](const BBox<double, false>& box) { return box.IsBoxOverlap(band, 0.0); });
    for (int k = 0; k < near.m_count; ++k) {
        const int j = near.m_array[k];
        if (j < m_v.isVolume.m_count && m_v.isVolume.m_array[j] && m_v.Tree(j) != nullptr &&
            m_v.Tree(j)->box.IsValid() && BoxWithin(m_v.Tree(j)->box, m_boxB, m_tol)) {
            m_shape.Make(m_cutB);
            break;
        }
    }
}

void RtBoolean::Containment(CutEdg& A, int j, bool closed, bool shellInA)
{
    // No surface crossing: only a closed object can hold B or lie in B, each decided on a sample
    // off the other's surface. B inside: a union adds nothing and an intersection gives B alone; a
    // difference adds nothing either, B's faces are not added reversed as an inner hollow. A inside
    // a closed B: a union or a difference drops A, an intersection keeps it (and adds nothing of
    // B). An object B neither crosses nor touches stays; one it only touches is gone from an
    // intersection (a corner of A on B's surface too: B's copy and tree are made for it where no
    // object lay in B's box).
    const BBtree<Pol>& tree = *m_v.Tree(j);
    if (closed && m_shells > 1 && m_mode == RTBOOL_ADD) {
        // The shells inside A go at the end; A may still lie in another one.
        if (!shellInA && m_shape.tree != nullptr && BoxWithin(tree.box, m_boxB, m_tol) &&
            SampleInside(A, *m_shape.copy, *m_shape.tree, m_tol) != 0)
            RemoveWhole(m_removeList, A);
    } else if (closed && (m_shells > 1 ? shellInA : SampleInside(m_cutB, A, tree, m_tol) != 0)) {
        ++m_inside;
        // A's hollows that lie in B: a union or a difference fills them, an intersection keeps them.
        DynamicArray<int> shellOf;
        DynamicArray<char> inB;
        const bool hollows = m_checkResult && m_shells <= 1 && ShellsInside(A, m_cutB, m_tol, shellOf, inB);
        // A difference makes B a hollow only where A winds once about B's corners and none lies
        // within tol of A's surface: a ray's parity alone may be wrong beside an edge.
        m_hollow = m_mode == RTBOOL_SUB && m_checkResult && !TouchesSurface(m_cutB, A, tree, m_tol) &&
                   WindsOnceAbout(A, m_cutB);
        if (m_mode == RTBOOL_INT && hollows) RemoveShells(m_removeList, A, shellOf, inB, false);
        else if (m_mode == RTBOOL_INT) RemoveWhole(m_removeList, A);
        else if (hollows) RemoveShells(m_removeList, A, shellOf, inB, true);
    } else if (closed && m_shape.tree != nullptr && BoxWithin(tree.box, m_boxB, m_tol) &&
               SampleInside(A, *m_shape.copy, *m_shape.tree, m_tol) != 0) {
        if (m_mode == RTBOOL_ADD || m_mode == RTBOOL_SUB) RemoveWhole(m_removeList, A);
    } else if (closed && m_mode == RTBOOL_INT &&
               (TouchesSurface(m_cutB, A, tree, m_tol) ||
                ((m_shape.copy != nullptr || m_shape.Make(m_cutB)) && m_shape.tree != nullptr &&
                 TouchesSurface(A, *m_shape.copy, *m_shape.tree, m_tol)))) {
        // Touching within tol, B meets A: what they share has no volume.
        RemoveWhole(m_removeList, A);
    }
}

bool RtBoolean::Object(int j, const char*& why)
{
    Container<CutEdg>& objs = m_v.objs;
    if (objs[j] == nullptr || m_v.Tree(j) == nullptr || objs[j]->pols.Count() == 0) return true;
    CutEdg& A = *objs[j];
    const BBtree<Pol>& tree = *m_v.Tree(j);
    const bool closed = j < m_v.isVolume.m_count && m_v.isVolume.m_array[j];
    if (!tree.box.IsValid() || !m_boxB.IsBoxOverlap(tree.box, m_tol)) return true;
    if (!Hold(m_held, A)) return false;
    if (m_held.Count() == 1) AskB();
    m_run.toolClosed = m_checkResult;
    Meet(j);
    m_metClosed = m_metClosed && closed;

    A.uvMaps.Unify(m_cutB.uvMaps, A.pols.Count());
    m_out.uvMaps.Unify(A.uvMaps, m_out.pols.Count());
    A.ReAllocEdgesMem();
    m_cutB.ReAllocEdgesMem();
    if (m_watch.Failed()) return false;  // no cut over records left short
    // Points of B within tol of A's faces lie on them before the cut decides anything.
    if (m_cutB.SnapOnto(A, tree, m_tol, &m_hits) < 0) return false;  // reported as memory ran short
    m_cutB.CUT_A_B(A, tree, m_tol, &m_hits);
    m_lap.To(&CVolumes::BooleanTimes::cut);
    if (m_watch.Failed()) return false;
    bool shellInA = false;  // a shell of B (of several) lies inside A
    if (closed && m_shells > 1 && m_mode == RTBOOL_ADD) ShellsByPoints(m_cutB, m_pntShell, m_shellOf);
    for (int k = 0; closed && m_shells > 1 && k < m_shellIn.m_count; ++k)
        if (SampleInside(m_cutB, A, tree, m_tol, nullptr, false, &m_shellOf, k) != 0)
            m_shellIn.m_array[k] = 1, shellInA = true;

    if (m_cutB.EdgCount() == 0) {
        Containment(A, j, closed, shellInA);
        m_lap.To(&CVolumes::BooleanTimes::classify);
        return true;
    }
    if (m_crossed.m_count > 0) m_crossed.m_array[m_crossed.m_count - 1] = true;
    why = CombineWithObject(m_run, A, tree, closed, m_lap, m_watch);
    if (why != nullptr) return false;
    m_lap.To(&CVolumes::BooleanTimes::classify);
    return true;
}

const char* RtBoolean::MeetObjects()
{
    const char* why = nullptr;
    DynamicArray<int> near;
    m_v.ObjectsNear(near, [this](const BBox<double, false>& box) { return m_boxB.IsBoxOverlap(box, m_tol); });
    for (int k = 0; k < near.m_count && !m_watch.Failed(); ++k)
        if (!Object(near.m_array[k], why)) break;
    return why;
}

void RtBoolean::WriteB()
{
    if (m_watch.Failed()) return;
    m_out.pnts = m_cutB.pnts;
    bool dropShells = false;  // a union's B holds a shell no cut reached inside an object
    for (int k = 0; k < m_shellCut.m_count && k < m_shellIn.m_count; ++k)
        dropShells = dropShells || (m_shellIn.m_array[k] && !m_shellCut.m_array[k]);
    if (m_mode == RTBOOL_ADD && m_inside == 0 && dropShells) {
        ShellsByPoints(m_cutB, m_pntShell, m_shellOf);
        DynamicArray<int> kept;
        for (int p = 0; p < m_cutB.pols.Count() && p < m_shellOf.m_count; ++p) {
            const int k = m_shellOf.m_array[p];
            if (m_cutB.pols[p] != nullptr && (k < 0 || !m_shellIn.m_array[k] || m_shellCut.m_array[k])) kept.Add(p, 64);
        }
        if (kept.m_count > 0) {
            m_out.uvMaps.Unify(m_cutB.uvMaps, m_out.pols.Count());
            m_out.AddPolysEqualPntsUV(m_cutB, kept);
        }
    } else if ((m_mode == RTBOOL_ADD && m_inside == 0) || (m_mode == RTBOOL_INT && m_inside > 0 && m_shells <= 1)) {
        m_out.uvMaps.Unify(m_cutB.uvMaps, m_out.pols.Count());
        m_out.AddPolysEqualPntsUV(m_cutB);
    } else if (m_mode == RTBOOL_SUB && m_hollow && !Crossed() && ShellsOf(m_cutB, m_shellOf) == 1) {
        // One shell strictly inside an object, crossing none: its faces turned inwards make a hollow.
        m_cutB.FlipPolysUV();
        m_out.uvMaps.Unify(m_cutB.uvMaps, m_out.pols.Count());
        m_out.AddPolysEqualPntsUV(m_cutB);
    } else if (m_mode == RTBOOL_INT && m_shells > 1 && m_shellIn.m_count == m_shells) {
        // The shells no cut reached that lie inside an object.
        for (int k = 0; k < m_cutPolsB.m_count; ++k) {
            const int p = m_cutPolsB.m_array[k];
            if (p >= 0 && p < m_shellOf.m_count && m_shellOf.m_array[p] >= 0)
                m_shellIn.m_array[m_shellOf.m_array[p]] = 0;
        }
        DynamicArray<int> whole;
        for (int p = 0; p < m_cutB.pols.Count() && p < m_shellOf.m_count; ++p)
            if (m_cutB.pols[p] != nullptr && m_shellOf.m_array[p] >= 0 && m_shellIn.m_array[m_shellOf.m_array[p]])
                whole.Add(p, 64);
        if (whole.m_count > 0) {
            m_out.uvMaps.Unify(m_cutB.uvMaps, m_out.pols.Count());
            m_out.AddPolysEqualPntsUV(m_cutB, whole);
        }
    }
}

void RtBoolean::MeetTouching()
{
    if (!m_checkResult || m_metObjs.m_count == 0) return;
    // Each object in turn, ascending, against the objects met so far (those it meets count for the
    // objects after it): only the ones whose boxes come near a met object's are asked.
    DynamicArray<int> ahead, near;
    const auto touching = [this, &near](int of) {
        const BBtree<Pol>* other = m_v.Tree(of);
        near.m_count = 0;
        if (other != nullptr)
            m_v.ObjectsNear(near, [&](const BBox<double, false>& box) { return box.IsBoxOverlap(other->box, m_tol); });
    };
    for (int k = 0; k < m_metObjs.m_count; ++k) {
        touching(m_metObjs.m_array[k]);
        for (int i = 0; i < near.m_count; ++i) ahead.Add(near.m_array[i], 64);
    }
    std::sort(ahead.m_array, ahead.m_array + ahead.m_count);
    for (int a = 0; a < ahead.m_count; ++a) {
        const int j = ahead.m_array[a];
        if (a > 0 && ahead.m_array[a - 1] == j) continue;
        const BBtree<Pol>* tree = m_v.Tree(j);
        if (tree == nullptr || !tree->box.IsValid()) continue;
        bool met = false, touches = false;
        for (int k = 0; k < m_metObjs.m_count && !met; ++k) {
            met = m_metObjs.m_array[k] == j;
            const BBtree<Pol>* other = m_v.Tree(m_metObjs.m_array[k]);
            touches = touches || (other != nullptr && tree->box.IsBoxOverlap(other->box, m_tol));
        }
        if (met || !touches) continue;
        Meet(j);
        m_metClosed = m_metClosed && j < m_v.isVolume.m_count && m_v.isVolume.m_array[j];
        // The objects after j that touch it join the ones still to come.
        touching(j);
        const int at = ahead.m_count;
        for (int i = 0; i < near.m_count; ++i)
            if (near.m_array[i] > j) ahead.Add(near.m_array[i], 64);
        if (ahead.m_count > at) std::sort(ahead.m_array + a + 1, ahead.m_array + ahead.m_count);
    }
}

const char* RtBoolean::Check(double tol)
{
    m_lap.To(&CVolumes::BooleanTimes::classify);
    MeetTouching();
    // Objects closed only once their points are welded within tol, or only all together (a face
    // that welds into another object's hole), are held to a closed result too.
    if (m_checkResult && !m_metClosed && !m_watch.Failed()) m_checkResult = ObjectsHold(m_v, m_metObjs, tol);
    DynamicArray<int> collapsed;
    double volume = 0.0;
    const bool skip = !m_checkResult || m_held.Count() == 0 || m_watch.Failed();
    bool holds = skip || ResultHolds(m_out, m_removeList, m_removed, m_v, m_metObjs, tol, collapsed, volume, m_failed,
                                     m_tol < tol);
    // A polygon narrower than tol all along is no face once welded: the host does not get it. Its
    // points took part in the welding, so what is left is checked again as the host will hold it;
    // a weld that held only through them (two corners each within tol of a dropped point, not of
    // each other) leaves a sliver open.
    for (int pass = 0; holds && collapsed.m_count > 0 && !m_watch.Failed(); ++pass) {
        DeletePols(m_out, collapsed);
        collapsed.m_count = 0;
        if (pass >= kCollapsePasses) m_failed = "collapsed";
        holds = pass < kCollapsePasses && ResultHolds(m_out, m_removeList, m_removed, m_v, m_metObjs, tol, collapsed,
                                                      volume, m_failed, m_tol < tol);
    }
    // A closed result of a volume the operation cannot give (a face classified on the wrong side
    // of the other mesh) is no answer either.
    const bool bounded = !holds || !m_checkResult || m_held.Count() == 0 || m_watch.Failed() || !(tol > 0) ||
                         VolumeWithinBounds(m_mode, volume, m_vols, m_crossed, m_metClosed, m_vB, 2.0 * tol * m_area);
    m_lap.To(&CVolumes::BooleanTimes::classify);
    if (!holds) return kNotASolid;
    if (!bounded) return kOutOfBounds;
    return nullptr;
}

const char* RtBoolean::Failed() const { return m_failed; }

}  // namespace

bool IsClosedSolid(const Polys& mesh, double tol, double* volume)
{
    AllocFailWatch watch;
    const bool holds = IsSolid(
        tol, [&mesh](SolidTest& test) { test.Add(mesh); }, nullptr, volume);
    return holds && !watch.Failed();
}

bool CVolumes::BooleanRT_UV(Polys& out, DynamicArray<int>* removeList, const Polys& B, const CSys<double>* cs,
                            e_RTBOOL mode, double tol)
{
    const AllocFailWatch watch;
    const int removed = removeList != nullptr ? removeList->m_count : 0;
    Container<HeldObject> held;
    m_refusal = m_refusalCheck = nullptr;
    const auto fail = [&](const char* why, const char* check = nullptr) {
        m_refusal = why;
        m_refusalCheck = check;
        return FailBoolean(out, removeList, removed, held, why);
    };
    KALDO_ASSERT_VALID(CheckPolys, B);
    KALDO_ASSERT_VALID(CheckPolys, out);
    AssertVolumes(*this);
    int nB = 0;
    for (int p = 0; p < B.pols.Count(); ++p) nB += B.pols[p] != nullptr;
    if (nB == 0) return true;
    if (mode == RTBOOL_OFF || (mode == RTBOOL_CUT && objs.Count() == 0) || mode < RTBOOL_OFF || mode > RTBOOL_CUT) {
        out.AddPolysNurbsUV(B, true, false, false);
        return watch.Failed() ? fail(kShortOfMemory) : true;
    }
    // The trees over the objects as they are before any is cut.
    BuildTrees();
    for (int j = 0; j < objs.Count(); ++j)
        if (objs[j] != nullptr && (j >= trees.Count() || trees[j] == nullptr)) return fail(kShortOfMemory);
    Lap lap;
    CalculateVolumes_bool();
    // After the merge distances, B again with its coplanar neighbours merged into outlines (a
    // face's triangles as one polygon): fewer diagonals, fewer cut points within tol of each other.
    constexpr int kTries = int(sizeof kMergeTries / sizeof kMergeTries[0]);
    std::unique_ptr<Polys> merged;
    TurnedTest turned{*this, B, cs, tol};
    // With a face of B nearly parallel to an object's, B merged at tol comes before the wider merge
    // distances; where the side of B was in doubt at tol (cut lines that did not close), only B
    // merged at tol is tried: a wider merge closes such lines, but where faces part at a small angle
    // it may decide a wedge thinner than the samples see.
    bool nearlyParallel = false, mergedOnly = false, mergedTried = false, mergedHolds = false;
    for (int attempt = 0;; ++attempt) {
        const int at = !nearlyParallel ? attempt : attempt == 1 ? kTries : attempt <= kTries ? attempt - 1 : attempt;
        const bool last = attempt + 1 >= 2 * kTries || (mergedOnly && at == kTries);
        if (at >= kTries && !mergedTried) {
            // B merged, once, when that leaves it closed with fewer polygons.
            mergedTried = true;
            merged.reset(new (std::nothrow) Polys(B));
            if (merged == nullptr) NoteAllocFailure();
            if (merged != nullptr) merged->ReducePolysUV(false, true, kMergeAngle);
            if (watch.Failed()) return fail(kShortOfMemory);
            mergedHolds = merged->pols.Count() < nB && IsClosedSolid(*merged, tol);
        }
        if (at >= kTries && !mergedHolds && (!nearlyParallel || mergedOnly || at > kTries))
            return fail(m_refusal, m_refusalCheck);
        if (at >= kTries && !mergedHolds) continue;
        const Polys& tool = at < kTries ? B : *merged;
        RtBoolean run(*this, out, removeList, tool, cs, mode, tol * kMergeTries[at % kTries], turned, held, lap, watch);
        run.FindShells();
        const char* why = run.MeetObjects();
        const char* check = nullptr;
        if (why == nullptr) {
            run.WriteB();
            why = run.Check(tol);
            check = why == kNotASolid ? run.Failed() : nullptr;
            // A try after a refusal stands only where its result was checked (at a merge distance
            // below tol a tool closed at tol may not be, and its result would go unchecked).
            if (why == nullptr && attempt > 0 && !run.Checked()) why = m_refusal, check = m_refusalCheck;
        }
        if (watch.Failed()) {
            DropVolumeFlags();  // a flag computed short of memory may be wrong
            return fail(kShortOfMemory);
        }
        if (why == nullptr) break;
        if (last) return fail(why, check);
        if (attempt == 0 && turned()) {
            nearlyParallel = true;
            mergedOnly = why == kSideInDoubt;
        }
        m_refusal = why;
        m_refusalCheck = check;
        for (int k = held.Count() - 1; k >= 0; --k)
            if (held[k] != nullptr) held[k]->Restore();
        held.Reset();
        out.Reset();
        if (removeList != nullptr) removeList->m_count = removed;
    }
    KALDO_ASSERT_VALID(CheckPolys, out);
    AssertVolumes(*this);
    for (int k = 0; k < held.Count(); ++k) KALDO_ASSERT_VALID(CheckCutRecords, *held[k]->obj, nullptr);
    return true;
}
