// Planar curve groups: gathering (CurGroup::Gather), the end records and their incidences, the
// anticlockwise order at every vertex, and the outline and inner-loop walks.
#include "core/curves/CurGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/curves/CellKey.h"
#include "core/curves/UniCut.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Pair.h"
#include "core/sort/Sort.h"

namespace {

constexpr double kOneDegree = 0.017453292519943295;
constexpr double kShortLeg = 1e-10;

using V3 = Vec3<double>;
using V2 = Vec2<double>;
using EndAngle = Pair<double, st_CURPNT>;

// The growth of a list filled one entry at a time: by half its size, at least 16.
int GrowStep(int count) { return std::max(16, count / 2); }

// Removes entry k: the last entry takes its place.
void RemoveAt(DynamicArray<int>& a, int k)
{
    // Order is not kept: removing place 1 of {4, 7, 9, 2} leaves {4, 2, 9}. Code that remembers
    // places in the list must follow the moved entry, as Gather does. The list must not be empty.
    a.m_array[k] = a.m_array[a.m_count - 1];
    --a.m_count;
}

V3 Unit(const V3& v)
{
    V3 u = v;
    u.Normalize();
    return u;
}

bool Valid(const Container<Cur>& curs, int i) { return i >= 0 && i < curs.Count() && curs[i] != nullptr; }

// Boxes on a grid of cells: for box i the later boxes that may come within tol of it (every one
// that does, in increasing order). A box with a coordinate that is not finite, turned inside out
// or over too many cells is a candidate of every query.
class BoxGrid {
public:
    // The boxes are held by reference, so the vector must outlive the grid and stay unchanged
    // while queries run. Boxes not marked used enter neither the cells nor the wide list.
    BoxGrid(const std::vector<BBox<double, false>>& boxes, const std::vector<bool>& used, double tol)
        : m_boxes(boxes), m_tol(tol), m_everywhere(boxes.size(), false), m_seen(boxes.size(), -1)
    {
        std::vector<double> sizes;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (used[i] && Finite(boxes[i]))
                sizes.push_back(std::max({boxes[i].max.x - boxes[i].min.x, boxes[i].max.y - boxes[i].min.y,
                                          boxes[i].max.z - boxes[i].min.z}));
        m_cell = GridCellSize(sizes, tol);
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (!used[i]) continue;
            if (!Finite(boxes[i]) || Wide(boxes[i])) {
                m_everywhere[i] = true;
                m_wide.push_back(int(i));
                continue;
            }
            long long lo[3], hi[3];
            Cells(boxes[i], lo, hi);
            for (long long x = lo[0]; x <= hi[0]; ++x)
                for (long long y = lo[1]; y <= hi[1]; ++y)
                    for (long long z = lo[2]; z <= hi[2]; ++z) m_cells[Key{x, y, z}].push_back(int(i));
        }
    }

    // The stamp of the current query marks the boxes already reported, so a box lying in several
    // shared cells comes out once, and m_seen needs no clearing between queries.
    void Candidates(std::vector<int>& out, int i)
    {
        out.clear();
        ++m_stamp;
        auto take = [&](int l) {
            if (l <= i || m_seen[size_t(l)] == m_stamp) return;
            m_seen[size_t(l)] = m_stamp;
            out.push_back(l);
        };
        // A box kept out of the cells cannot be looked up through them, so all later indices are
        // returned, unused ones included; the caller has to skip those.
        if (m_everywhere[size_t(i)]) {
            for (int l = i + 1; l < int(m_boxes.size()); ++l) take(l);
            return;
        }
        for (int l : m_wide) take(l);
        long long lo[3], hi[3];
        Cells(m_boxes[size_t(i)], lo, hi);
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z) {
                    auto it = m_cells.find(Key{x, y, z});
                    if (it == m_cells.end()) continue;
                    for (int l : it->second) take(l);
                }
        // Cells are visited by position, not by box index, so the sort is what gives the
        // increasing order.
        std::sort(out.begin(), out.end());
    }

private:
    using Key = CellKey;
    using KeyHash = CellKeyHash;
    static bool Finite(const BBox<double, false>& b)
    {
        for (int a = 0; a < 3; ++a)
            if (!std::isfinite(b.min[a]) || !std::isfinite(b.max[a]) || b.min[a] > b.max[a]) return false;
        return true;
    }
    void Cells(const BBox<double, false>& b, long long lo[3], long long hi[3]) const
    {
        GridCells<3>(b.min, b.max, m_cell, m_tol, lo, hi);
    }
    bool Wide(const BBox<double, false>& b) const { return GridWide<3>(b.min, b.max, m_cell, m_tol); }

    const std::vector<BBox<double, false>>& m_boxes;
    double m_tol;
    double m_cell = 1;
    int m_stamp = 0;
    std::vector<bool> m_everywhere;
    std::vector<int> m_seen, m_wide;
    std::unordered_map<Key, std::vector<int>, KeyHash> m_cells;
};

void CopyBox(BBox<double, false>& to, const BBox<double, false>& from)
{
    to.min = from.min;
    to.max = from.max;
    to.set = from.set;
}

// Reverses the chain: segment order and every segment.
void ReverseCur(Cur& c)
{
    // Both steps are needed for the chain to stay connected: segments A, B, C become C, B, A, each
    // run backwards. With an odd count the middle segment keeps its place and is still reversed.
    const int n = c.segs.Count();
    for (int j = 0; j < n / 2; ++j) {
        BaseSegment<double>* t = c.segs.m_array[j];
        c.segs.m_array[j] = c.segs.m_array[n - 1 - j];
        c.segs.m_array[n - 1 - j] = t;
    }
    for (int j = 0; j < n; ++j) c.segs[j]->Reverse();
}

// The direction from control point `from` along the leg towards `step` (+1 or -1); a leg shorter
// than the limit takes the next distinct control point, and fallback when there is none.
V3 LegDirection(const BaseSegment<double>& s, int from, int step, const V3& fallback)
{
    V3 p;
    s.CalcCP(p, from);
    // The distance is measured from the starting control point, not from the previous one, so a
    // run of coincident control points is skipped until one lies at least kShortLeg away.
    for (int i = from + step; i >= 0 && i < s.Count(); i += step) {
        V3 q;
        s.CalcCP(q, i);
        const V3 d = q - p;
        if (d.Length() >= kShortLeg) return Unit(d);
    }
    return fallback;
}

}  // namespace

double CurGroup::AngleAcw(const V2& a, const V2& b)
{
    // Angle gives the unsigned angle, and the sign of the cross product tells on which side b
    // lies. For a = (1, 0) and b = (0, -1) the cross product is -1, so a quarter turn becomes
    // three quarters, 3pi/2. A negative result is passed on for callers to test.
    const double th = a.Angle(b);
    if (th < 0) return th;
    return a.x * b.y - a.y * b.x < 0 ? VEC_2PI - th : th;
}

CurGroup::CurGroup(Elements* elements) : opens(elements), outlines(elements), inlines(elements), work(elements) {}

CurGroup::CurGroup(const CurGroup& src)
    : opens(src.opens.elements), outlines(src.outlines.elements), inlines(src.inlines.elements), work(src.work.elements)
{
    opens.AddCurs(src.opens);
    outlines.AddCurs(src.outlines);
    inlines.AddCurs(src.inlines);
    axis = src.axis;
    CopyBox(box, src.box);
    allocated = src.allocated;
}

CurGroup::~CurGroup()
{
    Reset();
    // Reset returns early when allocated is 0, and it drops the records only while work holds
    // curves, so they are released here in either case.
    records.Reset();
    pending.m_count = 0;
}

void CurGroup::EmptySet(Curs& s)
{
    // The curves are released, while the point arrays just have their counts set to zero.
    s.curs.Reset();
    s.pnts.pos.m_count = 0;
    s.pnts.elemI.m_count = 0;
    s.pnts.remap.m_count = 0;
}

void CurGroup::Reset()
{
    if (!allocated) return;
    EmptySet(outlines);
    EmptySet(inlines);
    EmptySet(opens);
    if (work.curs.Count() > 0) {
        records.Reset();
        pending.m_count = 0;
        EmptySet(work);
    }
    allocated = 0;
}

// ---- gathering ----

void CurGroup::Alloc(DynamicArray<int>& curIs, Container<Cur>& curs, e_PAxis viewAxis, double tol)
{
    if (allocated) Reset();
    axis = viewAxis;
    if (curIs.m_count > 0 && curs.Count() > 0) {
        const int seedI = curIs.m_array[0];
        // A rejected seed is still taken off the list, so a caller that repeats Alloc until the
        // list is empty makes progress. The group then stays empty and allocated is set all the
        // same.
        if (!Valid(curs, seedI) || !curs[seedI]->IsValid()) {
            RemoveAt(curIs, 0);
        } else {
            Cur& seed = *curs[seedI];
            work.AddCurEx(seed, false, curIs.m_count);
            RemoveAt(curIs, 0);
            // Gather tests candidates against this box, so it must hold the seed's extent before
            // the call. It then grows with each curve taken.
            CopyBox(box, seed.box);
            Gather(curIs, curs, tol);
        }
    }
    // Joining comes before the case choice because the number of joined curves decides it: one
    // open curve goes to opens, one closed curve of a single segment is both outline and inner
    // loop, and the rest is cut up and walked as a graph.
    work.Join(tol);
    const int K = work.curs.Count();
    if (K == 1 && work.curs[0] != nullptr && !work.curs[0]->IsClosed()) {
        work.pnts.IniRemap();
        opens.AddCurEx(*work.curs[0], true, 1);
    } else if (K == 1 && work.curs[0] != nullptr && work.curs[0]->segs.Count() == 1) {
        work.pnts.IniRemap();
        outlines.AddCurEx(*work.curs[0], true, 1);
        work.pnts.IniRemap();
        inlines.AddCurEx(*work.curs[0], true, 1);
    } else if (K > 0) {
        work.ExplodeCurs(false);
        work.pnts.IniRemap();
        if (work.curs.Count() > 0) {
            // The order of these calls is fixed. The records give the incidences, the sort orders
            // them, the start is chosen among them, the outline walk sets the flags and the first
            // pending ends, and the inner loops read both.
            cgcurSEGInitialize(tol);
            sortSEGnormsACW();
            findStartSegPnt();
            findOutlineLoop(tol);
            findInlineLoops(tol);
        }
    }
    allocated = 1;
}

// Takes, again and again, the first listed curve whose box meets the group's and that meets a
// gathered curve end to end (IsCurSegEndsConnectBB), until none does. A curve can only meet
// through segment ends within tol on every axis, so the gathered curves' ends are looked up on a
// grid of the listed curves' segment ends; the first one is the least listed place among those
// that meet, the list changing as RemoveAt changes it.
void CurGroup::Gather(DynamicArray<int>& curIs, Container<Cur>& curs, double tol)
{
    const int n = curIs.m_count;
    // With cells four tolerances wide, two points within tol on an axis lie in the same or in
    // adjacent cells. For tol 0.5 the cell is 2: 1.9 falls in cell 0 and 2.3 in cell 1, so looking
    // one cell to each side finds the partner.
    const double cell = 4 * tol;
    bool gridded = tol > 0 && std::isfinite(cell);
    auto ends = [](const Cur& c, std::vector<V3>& out) {
        out.clear();
        for (int j = 0; j < c.segs.Count(); ++j) {
            const BaseSegment<double>& s = *c.segs[j];
            V3 a, b;
            s.CalcPnt(a, s.StartT());
            s.CalcPnt(b, s.EndT());
            out.push_back(a);
            out.push_back(b);
        }
    };
    using Key = std::array<long long, 3>;
    auto keyOf = [&](const V3& p, Key& k) {
        for (int a = 0; a < 3; ++a) {
            const double c = std::floor(p[a] / cell);
            // Written as a negated comparison so that NaN fails too. The limit keeps the
            // conversion to long long in range and the cell numbers exact, also when a neighbour
            // offset is added.
            if (!(std::fabs(c) < 1e15)) return false;
            k[size_t(a)] = (long long)c;
        }
        return true;
    };
    // The entries of the list: their places and curves; the grid of their segment ends.
    std::vector<int> placeOf(size_t(n), 0), entryAt(size_t(n), 0), curveOf(size_t(n), -1);
    // An entry is the original position in the list and never changes. placeOf gives the entry's
    // current place, entryAt is the reverse map, and both must follow each RemoveAt.
    std::vector<char> state(size_t(n), 0);  // 0 waiting, 1 meets a gathered curve, 2 taken
    std::unordered_map<CellKey, std::vector<int>, CellKeyHash> grid;
    std::vector<V3> pts;
    for (int e = 0; e < n && gridded; ++e) {
        placeOf[size_t(e)] = entryAt[size_t(e)] = e;
        const int ci = curveOf[size_t(e)] = curIs.m_array[e];
        // Invalid and closed curves are left out of the grid, so on the grid path they are not
        // taken and their indices stay in the list.
        if (!Valid(curs, ci) || curs[ci]->IsClosed()) continue;
        ends(*curs[ci], pts);
        for (const V3& p : pts) {
            Key k;
            if (!keyOf(p, k)) {
                gridded = false;
                break;
            }
            std::vector<int>& l = grid[CellKey{k[0], k[1], k[2]}];
            // Entries are added in increasing order, so comparing with the last one is enough to
            // keep an entry from appearing twice in a cell.
            if (l.empty() || l.back() != e) l.push_back(e);
        }
    }
    // Without a usable grid (tol not positive, or an end whose cell number is out of range) the
    // list is scanned directly. This gives the selection order that the grid path has to
    // reproduce.
    if (!gridded) {
        for (int j = 0; j < curIs.m_count;) {
            const int ci = curIs.m_array[j];
            bool take = false;
            if (Valid(curs, ci) && box.IsBoxOverlap(curs[ci]->box, tol)) {
                for (int w = 0; w < work.curs.Count() && !take; ++w)
                    if (work.curs[w] != nullptr && curs[ci]->IsCurSegEndsConnectBB(*work.curs[w], tol)) take = true;
            }
            if (!take) {
                ++j;
                continue;
            }
            work.AddCurEx(*curs[ci], false, curIs.m_count);
            RemoveAt(curIs, j);
            box.AddBox(curs[ci]->box);
            // The scan restarts because the larger box and the new gathered curve may now accept a
            // candidate that was passed over earlier.
            j = 0;
        }
        return;
    }
    // Ordered by place first, so begin() is the candidate a scan from the front of the list would
    // reach first.
    std::set<std::pair<int, int>> ready;  // (place, entry): meets a gathered curve and the box
    std::vector<int> outside;             // meet a gathered curve, not yet the box
    std::vector<int> stamp(size_t(n), -1);
    int round = 0;
    auto gathered = [&](int w) {
        const Cur* c = work.curs[w];
        if (c == nullptr || c->segs.Count() == 0 || c->IsClosed()) return;
        ++round;
        ends(*c, pts);
        for (const V3& p : pts) {
            Key k;
            if (!keyOf(p, k)) continue;
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy)
                    for (long long dz = -1; dz <= 1; ++dz) {
                        auto it = grid.find(CellKey{k[0] + dx, k[1] + dy, k[2] + dz});
                        if (it == grid.end()) continue;
                        for (int e : it->second) {
                            // Several ends and neighbouring cells can lead to the same entry. The
                            // round number limits the connection test to once per entry for this
                            // gathered curve, while a failed entry can be tested again for the
                            // next one.
                            if (state[size_t(e)] != 0 || stamp[size_t(e)] == round) continue;
                            stamp[size_t(e)] = round;
                            const int ci = curveOf[size_t(e)];
                            if (!curs[ci]->IsCurSegEndsConnectBB(*c, tol)) continue;
                            // Set before the box test: meeting one gathered curve is enough, so
                            // from now on the entry waits in ready or outside and just the box can
                            // hold it back.
                            state[size_t(e)] = 1;
                            if (box.IsBoxOverlap(curs[ci]->box, tol)) ready.insert({placeOf[size_t(e)], e});
                            else outside.push_back(e);
                        }
                    }
        }
    };
    for (int w = 0; w < work.curs.Count(); ++w) gathered(w);
    while (!ready.empty()) {
        const int e = ready.begin()->second, j = ready.begin()->first;
        ready.erase(ready.begin());
        const int ci = curveOf[size_t(e)];
        const int w = work.AddCurEx(*curs[ci], false, curIs.m_count);
        // RemoveAt: the last entry takes place j.
        const int last = entryAt[size_t(curIs.m_count - 1)];
        // The entry in the last place is read before this call, since the call shortens the list.
        RemoveAt(curIs, j);
        state[size_t(e)] = 2;
        if (last != e) {
            // The place is part of the set's key, so a moved entry must be erased under its old
            // place before placeOf changes. With five entries and place 1 taken, {4, 4} becomes
            // {1, 4}, and that entry now comes before those at places 2 and 3.
            if (ready.erase({placeOf[size_t(last)], last}) > 0) ready.insert({j, last});
            placeOf[size_t(last)] = j;
            entryAt[size_t(j)] = last;
        }
        // The box grows before the waiting entries are tested again and before the new curve's
        // neighbours are looked up, so both see the box that the next choice depends on.
        box.AddBox(curs[ci]->box);
        for (size_t q = 0; q < outside.size();) {
            const int o = outside[q];
            if (!box.IsBoxOverlap(curs[curveOf[size_t(o)]]->box, tol)) {
                ++q;
                continue;
            }
            ready.insert({placeOf[size_t(o)], o});
            // The last waiting entry fills the gap, so q stays where it is and that entry is
            // tested next.
            outside[q] = outside.back();
            outside.pop_back();
        }
        if (w >= 0) gathered(w);
    }
}

// ---- records and incidences ----

V3 CurGroup::EndPnt(int i, int e) const
{
    const Cur& c = *work.curs[i];
    const BaseSegment<double>& s = e == 0 ? *c.segs[0] : *c.segs[c.segs.Count() - 1];
    const int k = e == 0 ? 0 : s.Count() - 1;
    const int idx = s[k];
    // The position in the set's point list is preferred; the segment's own control point serves
    // when the index is outside that list. The curve must have at least one segment.
    if (idx >= 0 && idx < work.pnts.Count()) return work.pnts.pos.m_array[idx];
    V3 p;
    s.CalcCP(p, k);
    return p;
}

bool CurGroup::EndsCoincide(int i, int ei, int l, int el, double tol) const
{
    const V3 a = EndPnt(i, ei), b = EndPnt(l, el);
    // The tolerance holds per axis, so ends up to about 1.73 tol apart can coincide. The relation
    // does not carry over: with tol 0.1, ends at 0, 0.08 and 0.16 match in neighbouring pairs, but
    // the first and last do not.
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

void CurGroup::cgcurSEGInitialize(double tol)
{
    records.Reset();
    const int K = work.curs.Count();
    for (int k = 0; k < K; ++k) {
        st_CGCUR* r = new (std::nothrow) st_CGCUR();
        if (r == nullptr) NoteAllocFailure();
        // Short of memory the records stay empty, which every pass over them takes as nothing to do.
        if (r == nullptr || !records.Move(r, K)) {
            // Record k must describe work curve k, so a partial set is dropped as a whole. The
            // walks compare the two counts and do nothing when they differ.
            records.Reset();
            return;
        }
        const Cur* c = work.curs[k];
        // A curve without segments (left by a failed copy) has no ends to walk: nothing to do.
        if (c == nullptr || c->segs.Count() == 0) {
            records.Reset();
            return;
        }
        const BaseSegment<double>& s = *c->segs[0];
        const int n = s.Count();
        if (n < 2) continue;
        V3 p0, pn, a, b;
        s.CalcCP(p0, 0);
        s.CalcCP(pn, n - 1);
        s.CalcPnt(a, s.CalcIsoT(1));
        s.CalcPnt(b, s.CalcIsoT(n - 2));
        // Both directions of an end point away from the vertex into the curve. The iso direction
        // aims at a nearby point on the curve and separates curves whose control legs leave the
        // vertex almost alike.
        r->startIso = Unit(a - p0);
        r->endIso = Unit(b - pn);
        r->startRay = BRay<double>(p0, LegDirection(s, 0, 1, r->startIso));
        r->endRay = BRay<double>(pn, LegDirection(s, n - 1, -1, r->endIso));
    }
    if (records.Count() != K) return;
    // Every pair in order whose boxes meet; no box changes here, so a grid finds them.
    std::vector<BBox<double, false>> boxes(static_cast<size_t>(K));
    std::vector<bool> used(size_t(K), false);
    for (int i = 0; i < K; ++i)
        if (records[i] != nullptr && work.curs[i] != nullptr && work.curs[i]->segs.Count() > 0) {
            boxes[size_t(i)] = work.curs[i]->box;
            used[size_t(i)] = true;
        }
    BoxGrid grid(boxes, used, tol);
    std::vector<int> near;
    for (int i = 0; i < K; ++i) {
        if (!used[size_t(i)]) continue;
        // The self test runs once per curve, and the pairs below use l > i, so no incidence is
        // entered twice.
        setSEGinidenceItself(i, tol);
        const BBox<double, false>& bi = work.curs[i]->box;
        grid.Candidates(near, i);
        for (int l : near) {
            if (!used[size_t(l)]) continue;
            // The grid may return boxes that are too far away; this test settles which pairs are
            // compared.
            if (bi.IsBoxOverlap(work.curs[l]->box, tol)) setSEGinidence(i, l, tol);
        }
    }
}

void CurGroup::setSEGinidenceItself(int i, double tol)
{
    if (!EndsCoincide(i, 0, i, 1, tol)) return;
    // A closed segment lists its own other end at each end, which lets a walk leaving through one
    // end enter the same curve again through the other.
    records[i]->incid[0].Add(st_CURPNT{i, 1}, 16);
    records[i]->incid[1].Add(st_CURPNT{i, 0}, 16);
}

void CurGroup::setSEGinidence(int i, int l, double tol)
{
    st_CGCUR& a = *records[i];
    st_CGCUR& b = *records[l];
    // All four end pairings are tested because two curves may share both vertices, as two arcs
    // making up a circle do. Each match is entered on both sides to keep the incidences symmetric.
    for (int ei = 0; ei < 2; ++ei)
        for (int el = 0; el < 2; ++el)
            if (EndsCoincide(i, ei, l, el, tol)) {
                a.incid[ei].Add(st_CURPNT{l, el}, 16);
                b.incid[el].Add(st_CURPNT{i, ei}, 16);
            }
}

// ---- anticlockwise order ----

V2 CurGroup::Plane(const V3& v) const
{
    const int ax = axis >= 0 && axis <= 5 ? axis : 2;
    V2 p(v[xpaxis[ax]], v[ypaxis[ax]]);
    const double l = std::sqrt(p.x * p.x + p.y * p.y);
    // A direction almost parallel to the view axis has no usable projection. It becomes the zero
    // vector, for which AngleAcw gives -1.
    if (l > 1e-10) return V2(p.x / l, p.y / l);
    return V2(0, 0);
}

V2 CurGroup::EndDir(const st_CURPNT& e) const
{
    const st_CGCUR& r = *records[e.curI];
    return Plane(e.endI == 0 ? r.startRay.direction : r.endRay.direction);
}

V2 CurGroup::EndIsoDir(const st_CURPNT& e) const
{
    const st_CGCUR& r = *records[e.curI];
    return Plane(e.endI == 0 ? r.startIso : r.endIso);
}

// Each list ends up in anticlockwise order starting after the curve's own end. Arriving
// northwards, the own end points back south, so a branch to the east comes first (right turn) and
// one to the west last (left turn). The outline walk takes the first entry, the inner walk the
// last.
void CurGroup::sortSEGnormsACW()
{
    for (int i = 0; i < records.Count(); ++i) {
        if (records[i] == nullptr) continue;
        for (int e = 0; e < 2; ++e) {
            DynamicArray<st_CURPNT>& list = records[i]->incid[e];
            const int n = list.m_count;
            // One end of another curve is its own order.
            if (n < 1 || (n == 1 && list.m_array[0].curI != i)) continue;
            const st_CURPNT self{i, e};
            const V2 ref = EndDir(self);
            DynamicArray<EndAngle> buf;
            buf.ReAlloc(n + 1);
            // If the buffer could not be sized, the list keeps its unsorted order.
            if (buf.m_count != n + 1) continue;
            for (int k = 0; k < n; ++k)
                buf.m_array[k] = EndAngle{AngleAcw(ref, EndDir(list.m_array[k])), list.m_array[k]};
            // The own end joins the list at angle 0, as the reference from which the other angles
            // are measured and the mark at which the cycle is later cut open.
            buf.m_array[n] = EndAngle{0.0, self};
            SortArray<EndAngle>(buf.m_array, 0, n);

            // Directions within one degree, also across 0 and 2 pi, go by their iso directions.
            DynamicArray<bool> visited;
            visited.ReAlloc(n + 1);
            if (visited.m_count != n + 1) continue;
            for (int k = 0; k <= n; ++k) visited.m_array[k] = false;
            Container<DynamicArray<int>> groups;
            DynamicArray<int> openers;
            for (int k = 0; k <= n; ++k) {
                visited.m_array[k] = true;
                for (int m = k + 1; m <= n; ++m) {
                    if (visited.m_array[m]) continue;
                    const Val<double> vk(buf.m_array[k].first), vm(buf.m_array[m].first);
                    // The comparison wraps at a full turn: angles 0.001 and 6.28 are about 0.004
                    // apart and count as near each other, although they stand at opposite ends of
                    // the sorted buffer.
                    if (!vk.IsEqualThreshLoop(vm, VEC_2PI, kOneDegree)) continue;
                    if (groups.Count() == 0 || openers.m_array[openers.m_count - 1] != k) {
                        DynamicArray<int>* g = new (std::nothrow) DynamicArray<int>();
                        if (g == nullptr) continue;
                        buf.m_array[k].first = 0;
                        g->Add(k, 4);
                        groups.Move(g, 4);
                        openers.Add(k, 4);
                    }
                    double a = AngleAcw(EndIsoDir(buf.m_array[k].second), EndIsoDir(buf.m_array[m].second));
                    // Made signed so that an end slightly clockwise of the group's opener, which
                    // has angle 0, sorts before it: 6.2 becomes about -0.083.
                    if (a > VEC_PI) a -= VEC_2PI;
                    buf.m_array[m].first = a;
                    groups[groups.Count() - 1]->Add(m, 4);
                }
            }
            for (int g = 0; g < groups.Count(); ++g) {
                DynamicArray<int>& pos = *groups[g];
                const int c = pos.m_count;
                if (c < 2) continue;
                // A group across the seam has a gap in its positions. With 6 entries, positions 0,
                // 1, 5 break at t = 2, so the shift is 3 - 2 = 1, for a run round the vertex of 5,
                // 0, 1.
                for (int t = 1; t < c; ++t)
                    if (pos.m_array[t] != (pos.m_array[t - 1] + 1) % (n + 1)) {
                        ShiftArray(pos.m_array, c, c - t);
                        break;
                    }
                buf.Sort(pos);
            }

            int q = 0;
            while (q <= n && buf.m_array[q].second.curI != i) ++q;
            if (q > n) q = n;
            // The cycle is cut after entry q and the remaining n entries are copied with
            // wrap-around. For the order A, own, B, C, q is 1 and the list becomes B, C, A.
            for (int t = 0; t < n; ++t) list.m_array[t] = buf.m_array[(q + 1 + t) % (n + 1)].second;
        }
    }
}

// ---- the outline ----

void CurGroup::findStartSegPnt()
{
    const int K = records.Count();
    if (K == 0 || records[0] == nullptr) return;
    const int x = xpaxis[axis >= 0 && axis <= 5 ? axis : 2];
    st_CURPNT best{0, 0};
    double bestX = EndPnt(0, 0)[x];
    for (int k = 0; k < K; ++k) {
        if (records[k] == nullptr) continue;
        for (int e = 0; e < 2; ++e) {
            const double v = EndPnt(k, e)[x];
            // The strict comparison keeps the first end found when several share the largest
            // coordinate.
            if (v > bestX) {
                bestX = v;
                best = st_CURPNT{k, e};
            }
        }
    }
    start = best;
    const V2 axisX(1, 0);
    double smallest = VEC_2PI;
    auto consider = [&](const st_CURPNT& c) {
        const double a = AngleAcw(axisX, EndIsoDir(c));
        // From the rightmost vertex the curve first met anticlockwise from the x direction starts
        // the outline: of directions at 100 and 260 degrees the one at 100 wins. An end without a
        // plane direction gives -1 and is passed over, so best stays the start if none qualifies.
        if (a >= 0 && a < smallest) {
            smallest = a;
            start = c;
        }
    };
    consider(best);
    const DynamicArray<st_CURPNT>& list = records[best.curI]->incid[best.endI];
    for (int k = 0; k < list.m_count; ++k) consider(list.m_array[k]);
}

void CurGroup::findOutlineLoop(double)
{
    const int N = work.curs.Count();
    if (N == 0 || records.Count() != N) return;
    const long long limit = static_cast<long long>(N) * N;
    pendingI = 0;
    // The outline's start is also the first end from which an inner loop is tried.
    pending.Add(start, GrowStep(pending.m_count));
    records[start.curI]->flags |= st_CGCUR::kPending;
    st_CURPNT at = start;
    for (;;) {
        if (outlines.curs.Count() == 0 && outlines.AddEmptyCur(work.curs[at.curI]->colour, -1, 1) < 0) return;
        outlines.AddCurSeg(0, work, at.curI, 0, at.endI == 1, GrowStep(outlines.curs[0]->segs.Count()));
        int& f = records[at.curI]->flags;
        // A curve passed a second time has the outline on both of its sides, as a dangling branch
        // does, and the inner walk refuses such curves.
        f |= (f & st_CGCUR::kOutlineOnce) ? st_CGCUR::kOutlineTwice : st_CGCUR::kOutlineOnce;
        const st_CURPNT leave{at.curI, 1 - at.endI};
        const DynamicArray<st_CURPNT>& L = records[leave.curI]->incid[leave.endI];
        if (L.m_count == 0) {
            // At a dead end the walk turns round: the end just reached becomes the next entry, so
            // the same curve is added again in the opposite direction.
            at = leave;
        } else {
            // With two or more other ends the vertex branches, and the end the outline follows is
            // noted as a place from which to start an inner loop.
            if (L.m_count >= 2) {
                pending.Add(L.m_array[0], GrowStep(pending.m_count));
                records[L.m_array[0].curI]->flags |= st_CGCUR::kPending;
            }
            at = L.m_array[0];
        }
        // The walk normally ends on returning to the start end. A curve can be entered from two
        // ends, so N curves give at most 2N different steps, and the caps stop a walk that never
        // comes back.
        if (at == start || outlines.curs[0]->segs.Count() >= 2 * N || pending.m_count >= limit) break;
    }
    for (int i = 0; i < outlines.curs.Count(); ++i)
        if (outlines.curs[i] != nullptr) outlines.curs[i]->LockCurve();
}

// ---- the inner loops ----

void CurGroup::findInlineLoops(double)
{
    const int N = work.curs.Count();
    if (N == 0 || records.Count() != N) return;
    int j = 0;
    // The ends of the loop being built. Their flags are set once the loop closes, so an abandoned
    // walk leaves no marks that would block a later one.
    DynamicArray<st_CURPNT> noted;
    // The list can grow while it is being read, since the walks add new starting ends; the count
    // is therefore read again on each pass.
    for (int p = pendingI; p < pending.m_count;) {
        pendingI = p;
        st_CURPNT at = pending.m_array[p];
        noted.m_count = 0;
        for (;;) {
            const int f = records[at.curI]->flags;
            const int mark = at.endI == 1 ? st_CGCUR::kInLoopBack : st_CGCUR::kInLoopFwd;
            // A curve may border one loop on each side, so the mark depends on the direction of
            // travel. Meeting a used direction, a curve the outline passed twice, or the cap on
            // loops abandons the attempt, and a partly built loop j is deleted so that its slot
            // can be reused.
            if ((f & st_CGCUR::kOutlineTwice) || (f & mark) || inlines.curs.Count() >= 2 * N) {
                if (inlines.curs.Count() > j) inlines.curs.Delete(j);
                ++p;
                break;
            }
            if (inlines.curs.Count() <= j) {
                // The first curve is copied whole and then reversed if it was entered at its end;
                // later ones are appended as segments with the direction given in the call.
                const int made = inlines.AddCurEx(*work.curs[at.curI], true, N);
                if (made >= 0 && at.endI == 1) ReverseCur(*inlines.curs[made]);
            } else {
                inlines.AddCurSeg(j, work, at.curI, 0, at.endI == 1, GrowStep(inlines.curs[j]->segs.Count()));
            }
            noted.Add(at, GrowStep(noted.m_count));
            const st_CURPNT leave{at.curI, 1 - at.endI};
            const DynamicArray<st_CURPNT>& L = records[leave.curI]->incid[leave.endI];
            const int m = L.m_count;
            if (m == 0) {
                at = leave;
            } else {
                // The ends not followed become starting points for other loops, unless their curve
                // is already on the outline, in a finished loop or pending.
                for (int t = 0; t + 1 < m; ++t) {
                    int& g = records[L.m_array[t].curI]->flags;
                    if (g & (st_CGCUR::kOutlineOnce | st_CGCUR::kInLoop | st_CGCUR::kPending)) continue;
                    pending.Add(L.m_array[t], GrowStep(pending.m_count));
                    g |= st_CGCUR::kPending;
                }
                at = L.m_array[m - 1];
            }
            // The loop is closed only on the very end it started from. Then each curve gets its
            // marks: 0x0C if entered at its start, 0x14 if entered at its end.
            if (at == pending.m_array[p]) {
                for (int k = 0; k < noted.m_count; ++k)
                    records[noted.m_array[k].curI]->flags |= noted.m_array[k].endI == 1
                                                                 ? st_CGCUR::kInLoop | st_CGCUR::kInLoopBack
                                                                 : st_CGCUR::kInLoop | st_CGCUR::kInLoopFwd;
                ++p;
                ++j;
                break;
            }
            // More than 2N segments means the walk is circling without meeting its starting end,
            // so the loop is dropped and the next pending end is tried.
            if (inlines.curs.Count() > j && inlines.curs[j]->segs.Count() > 2 * N) {
                inlines.curs.Delete(j);
                ++p;
                break;
            }
        }
    }
    for (int i = 0; i < inlines.curs.Count(); ++i)
        if (inlines.curs[i] != nullptr) inlines.curs[i]->LockCurve();
}
