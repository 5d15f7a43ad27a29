// Mesh reduction (ReducePolysUV, and SurfToReducedPolysUV from surfaces, over CellStacks and
// CellOutline): neighbouring polygons that agree in normal merged into outlines, and corners where an
// outline runs straight on dropped, with the UV chains following.
#include "core/mesh/Polys.h"

#include "core/curves/Elements.h"
#include "core/mesh/CornerTable.h"
#include "core/mesh/FetchAhead.h"
#include "core/mesh/geometry_common.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

constexpr int kGrow = 16;

void FetchAhead(const Container<Pol>& pols, int p)
{
    FetchPolAhead(p, pols.Count(), [&](int k) { return pols[k]; });
}

// A member polygon and its first position in the member list.
struct MemberRank {
    int pol, rank;
};

// Unit vector from a to b; the zero vector for a zero-length edge.
V3 UnitDir(const V3& a, const V3& b)
{
    V3 d = b - a;
    const double l = d.Length();
    return l > 0 ? d * (1 / l) : V3(0, 0, 0);
}

bool AngleAbove(const V3& a, const V3& b, double angle, double cosIn, double cosOut);

// The cosines of the angle tests' margins (AngleBelow, AngleAbove): cos(0.999 angle), cos(1.001 angle);
// 2 and -2 (acos always) outside (0, 1.5).
struct AngleBounds {
    double in = 2, out = -2;
    explicit AngleBounds(double angle)
    {
        if (angle > 0 && angle < 1.5) {
            in = std::cos(angle * 0.999);
            out = std::cos(angle * 1.001);
        }
    }
};

// Marks every corner of the chain at which the turn between its edges is above angle.
void FixTurningCorners(DynamicArray<unsigned char>& fixed, const VectorArray<V3, double>& pos,
                       const DynamicArray<int>& c, double angle, const AngleBounds& bounds)
{
    const double cosIn = bounds.in, cosOut = bounds.out;
    const int n = c.m_count;
    for (int k = 0; k < n; ++k) {
        const int a = c.m_array[(k + n - 1) % n], b = c.m_array[k], d = c.m_array[(k + 1) % n];
        if (a < 0 || a >= pos.m_count || b < 0 || b >= pos.m_count || d < 0 || d >= pos.m_count) {
            if (b >= 0 && b < fixed.m_count) fixed[b] = 1;
            continue;
        }
        const V3 d1 = UnitDir(pos[a], pos[b]), d2 = UnitDir(pos[b], pos[d]);
        if (AngleAbove(d1, d2, angle, cosIn, cosOut)) fixed[b] = 1;
    }
}

// The normal of the first corner of c that turns with the whole loop (Newell's area vector): a
// reflex corner's own normal points the other way. Corners are tried from the first on, forward or
// backward (steps: the corners passed). Without an area, or with no corner agreeing, the first
// corner that yields a normal. False when none does.
bool FacingNormal(V3& n, int& steps, const VectorArray<V3, double>& pos, const int* c, int m, bool backward)
{
    const V3 area = CalcNewellSum(pos.m_array, c, m);
    const bool hasArea = area.Length() > 0;
    steps = -1;
    for (int j = 0; j < m; ++j) {
        const int k = backward ? (m - j) % m : j;
        V3 q;
        if (!CalculatePolNormTempl(pos[c[k]], pos[c[(k + 1) % m]], pos[c[(k + m - 1) % m]], q)) continue;
        if (steps < 0) {
            n = q;
            steps = j;
            if (!hasArea) return true;
        }
        if (q.Dot(area) > 0) {
            n = q;
            steps = j;
            return true;
        }
    }
    return steps >= 0;
}

bool FacingNormal(V3& n, int& steps, const VectorArray<V3, double>& pos, const DynamicArray<int>& c, bool backward)
{
    return FacingNormal(n, steps, pos, c.m_array, c.m_count, backward);
}

// acos(c) < angle, acos taken only near the bound: a cosine clearly above or below cos(angle)
// decides alone (the margins dwarf the rounding of both the cosine and acos).
bool CosBelow(double c, double angle, double cosIn, double cosOut)
{
    if (c >= cosIn) return true;
    if (c <= cosOut) return false;
    return std::acos(c) < angle;
}

// a.Angle(b) < angle, through CosBelow.
bool AngleBelow(const V3& a, const V3& b, double angle, double cosIn, double cosOut)
{
    bool zero = false;
    const double c = vec_detail::ClampedCos<double>(a.Dot(b), a.Length2(), b.Length2(), zero);
    if (zero) return -1 < angle;
    return CosBelow(c, angle, cosIn, cosOut);
}

// The polygons and cells of a freeze side by side (slot order), read as GroupCoplanar reads the
// polygons they would become.
struct SlotChains {
    DynamicArray<int> off, flat;  // chain of slot i: flat[off[i] .. off[i + 1])
    DynamicArray<int> elemI;
    DynamicArray<unsigned char> live;  // a polygon there (of 3 or more corners)
    const int* Chain(int i) const { return flat.m_array + off[i]; }
    int Count(int i) const { return off[i + 1] - off[i]; }
};

// Per point its (slot, entry) pairs, by slot then entry, as PolTopo fills them at once.
struct SlotIncidence {
    // A polygon's entry at a point, with the points before and after it in its chain.
    struct Entry {
        int pol, pos, prevPos, nextPt, prevPt;
        bool inner;  // neither the chain's first entry nor its last
    };
    DynamicArray<int> start;
    DynamicArray<Entry> items;

    // Only the points flagged get their lists (all without flags), and those only the entries of the
    // slots flagged: a caller flags every slot using such a point. The other lists stay empty.
    bool Fill(const SlotChains& c, int points, const DynamicArray<unsigned char>* flags = nullptr,
              const DynamicArray<unsigned char>* slotFlags = nullptr)
    {
        DynamicArray<int> at;
        // Every live slot's corners inside the pool, a point met twice in a chain listed twice.
        const auto live = [&c, slotFlags](int i) {
            return c.live[i] && (!slotFlags || slotFlags->m_array[i]) ? c.Count(i) : 0;
        };
        const auto chain = [&c](int i) { return c.Chain(i); };
        return IndexCornersIf(
            start, at, points, c.live.m_count, live, chain,
            [this](int total) {
                items.ReAlloc(total);
                return items.m_count == total;
            },
            [this](int slot, int i, int k, const int* ch, int m) {
                const int prev = k == 0 ? m - 1 : k - 1, next = k + 1 == m ? 0 : k + 1;
                items[slot] = Entry{i, k, prev, ch[next], ch[prev], k > 0 && k + 1 < m};
            },
            [](int) { return -1; }, [flags](int pt) { return !flags || flags->m_array[pt]; },
            CornerRules{false, false});
    }

    // PolTopo::TwoPntIncidPolys with toggle over these lists, for chains of 3 or more corners. A
    // polygon on a's list has b's entry (its own, beside a's) exactly where its chain holds b next
    // to a: read from a's entry instead of b's list, each polygon's sides in the order b's list
    // holds them.
    void TwoPnt(int a, int b, DynamicArray<PolEdgPntI>& out) const
    {
        if (a < 0 || b < 0 || a + 1 >= start.m_count || b + 1 >= start.m_count) return;
        const Entry* la = items.m_array + start[a];
        const int na = start[a + 1] - start[a], nb = start[b + 1] - start[b];
        const int step = na > nb ? na : nb;
        const auto put = [&out, step](const PolEdgPntI& e) {
            int k = 0;
            while (k < out.m_count && out[k].pol != e.pol) ++k;
            if (k < out.m_count) {
                out[k] = out[out.m_count - 1];
                --out.m_count;
                return;
            }
            out.Add(e, step);
        };
        for (int x = 0; x < na; ++x) {
            const Entry& ia = la[x];
            const bool fwd = ia.nextPt == b, back = ia.prevPt == b;
            // b's entries before and after a's, in ascending order.
            if (fwd && back && ia.inner) {
                put(PolEdgPntI{ia.pol, ia.prevPos, 1});
                put(PolEdgPntI{ia.pol, ia.pos, 0});
            } else {
                if (fwd) put(PolEdgPntI{ia.pol, ia.pos, 0});
                if (back) put(PolEdgPntI{ia.pol, ia.prevPos, 1});
            }
        }
    }
};

// The outline the outline merge makes of a group of frozen cells (chains of 3 or 4 distinct
// corners, the first listed first) that no merge cracks: the first chain, merged side by side from
// the outline's start, the scan restarting there after each merge and passing the sides found
// without a cell left. False where a cell does not keep to that: the merge itself must decide then.
class CellOutline {
public:
    CellOutline(const SlotChains& sc, const SlotIncidence& inc, const DynamicArray<int>& groups)
        : m_sc(sc), m_inc(inc), m_groups(groups), m_merged(size_t(groups.m_count), 0)
    {
    }

    bool Run(DynamicArray<int>& out, const DynamicArray<int>& row)
    {
        const int members = row.m_count;
        if (members < 2) return false;
        for (int i = 0; i < members; ++i) {
            const int* c = m_sc.Chain(row[i]);
            const int m = m_sc.Count(row[i]);
            if (m < 3 || m > 4) return false;
            for (int k = 0; k < m; ++k)
                for (int l = k + 1; l < m; ++l)
                    if (c[k] == c[l]) return false;
        }
        const int first = row[0];
        m_group = m_groups[first];
        m_merged[size_t(first)] = 1;
        // The outline as a ring of entries (point, next, prev), each with its side's flag: tested
        // and found without a cell. A flagged entry's skip leads towards the first unflagged one
        // after it; no skip passes an unflagged entry, as entries are only ever added after the one
        // whose side was just merged, which is unflagged.
        m_pt.clear();
        m_next.clear();
        m_prev.clear();
        m_skip.clear();
        m_dead.clear();
        const int* c0 = m_sc.Chain(first);
        const int m0 = m_sc.Count(first);
        for (int k = 0; k < m0; ++k) Add(c0[k]);
        for (int k = 0; k < m0; ++k) {
            m_next[size_t(k)] = (k + 1) % m0;
            m_prev[size_t(k)] = (k + m0 - 1) % m0;
        }
        int start = 0, end = m0 - 1, count = m0, remaining = members - 1;
        int x = start;
        while (remaining > 0) {
            x = Unflagged(x);
            const int c = m_pt[size_t(x)], dn = m_next[size_t(x)], d = m_pt[size_t(dn)];
            int e = -1;
            const int q = Find(c, d, e);
            if (q < 0) {
                m_dead[size_t(x)] = 1;
                m_skip[size_t(x)] = dn;
                if (x == end) break;
                x = dn;
                continue;
            }
            // The run of q from c around to the entry before d goes in after c; the outline now
            // starts at d.
            const int* qc = m_sc.Chain(q);
            const int m = m_sc.Count(q);
            const int before = m_prev[size_t(x)];
            int at = x;
            for (int i = 0; i < m - 2; ++i) at = Insert(at, qc[qc[e] == c ? (e - 1 - i + 2 * m) % m : (e + 2 + i) % m]);
            m_next[size_t(at)] = dn;
            m_prev[size_t(dn)] = at;
            m_dead[size_t(x)] = 0;
            m_merged[size_t(q)] = 1;
            count += m - 2;
            start = dn;
            end = at;
            --remaining;
            if (CrackedAt(before, x, m - 2)) return false;
            x = start;
        }
        if (remaining != 0 || count < 3) return false;
        out.m_count = 0;
        out.ReAllocMem(count);
        if (out.m_capacity < count) return false;
        for (int k = 0, y = start; k < count; ++k, y = m_next[size_t(y)]) out.m_array[out.m_count++] = m_pt[size_t(y)];
        return true;
    }

private:
    int Add(int pt)
    {
        m_pt.push_back(pt);
        m_next.push_back(-1);
        m_prev.push_back(-1);
        m_skip.push_back(-1);
        m_dead.push_back(0);
        return int(m_pt.size()) - 1;
    }
    // A new entry of point pt after entry at; the new entry.
    int Insert(int at, int pt)
    {
        const int y = Add(pt);
        m_next[size_t(at)] = y;
        m_prev[size_t(y)] = at;
        return y;
    }

    // The first unflagged entry from x on, the skips shortened on the way.
    int Unflagged(int x)
    {
        int y = x;
        while (m_dead[size_t(y)]) y = m_skip[size_t(y)];
        while (m_dead[size_t(x)]) {
            const int n = m_skip[size_t(x)];
            m_skip[size_t(x)] = y;
            x = n;
        }
        return y;
    }

    // Whether the outline, without a crack before, has one after added entries went in after c:
    // only the entries from c to the one after the added ones have new neighbours.
    bool CrackedAt(int before, int c, int added)
    {
        int line[8];
        int n = 0;
        line[n++] = m_pt[size_t(before)];
        for (int k = 0, y = c; k < added + 3; ++k, y = m_next[size_t(y)]) line[n++] = m_pt[size_t(y)];
        for (int k = 1; k + 1 < n; ++k)
            if (line[k] == line[k + 1] || line[k - 1] == line[k + 1]) return true;
        return false;
    }

    // The first cell of the group left that has side c-d, in the order of c's incidences (as the
    // merge's search through the topology finds it), e its first entry of that side: the entry of
    // c when the cell runs from c to d, else that of d; -1 for none.
    int Find(int c, int d, int& e) const
    {
        if (c < 0 || c + 1 >= m_inc.start.m_count) return -1;
        for (int i = m_inc.start[c], end = m_inc.start[c + 1]; i < end; ++i) {
            const SlotIncidence::Entry& at = m_inc.items[i];
            const int q = at.pol;
            if (m_groups[q] != m_group || m_merged[size_t(q)]) continue;
            const int* qc = m_sc.Chain(q);
            const int m = m_sc.Count(q);
            if (qc[(at.pos + 1) % m] == d) e = at.pos;
            else if (qc[(at.pos + m - 1) % m] == d) e = (at.pos + m - 1) % m;
            else continue;
            return q;
        }
        return -1;
    }

    const SlotChains& m_sc;
    const SlotIncidence& m_inc;
    const DynamicArray<int>& m_groups;
    int m_group = -1;
    std::vector<unsigned char> m_merged, m_dead;
    std::vector<int> m_pt, m_next, m_prev, m_skip;
};

// The outline CellOutline makes of a strip of quads: each member after the first shares one side
// with the one before it, and the two sides a member shares are opposite ones; the members have
// 4 + 2 (n - 1) distinct points between them, so no other side or point is shared and every merge
// finds exactly one cell. Each member goes into the ring at its shared side; the outline starts
// at the shared side's second point of the last one. False (out unchanged) where the members are
// not such a strip. seen: a point stamp per pool point, -1 or an earlier stamp.
bool StripOutline(DynamicArray<int>& out, const SlotChains& sc, const DynamicArray<int>& row, DynamicArray<int>& seen,
                  int stamp)
{
    const int n = row.m_count;
    if (n < 2) return false;
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        if (sc.Count(row[i]) != 4) return false;
        const int* c = sc.Chain(row[i]);
        for (int k = 0; k < 4; ++k) {
            if (c[k] < 0 || c[k] >= seen.m_count) return false;
            if (seen[c[k]] != stamp) {
                seen[c[k]] = stamp;
                ++distinct;
            }
        }
    }
    // The ring: per entry its point and the next entry.
    int pt[4096], next[4096];
    const int total = distinct;
    if (total != 4 + 2 * (n - 1) || total > 4096) return false;
    out.ReAllocMem(total);
    if (out.m_capacity < total) return false;
    const int* c0 = sc.Chain(row[0]);
    for (int k = 0; k < 4; ++k) {
        pt[k] = c0[k];
        next[k] = (k + 1) % 4;
    }
    int used = 4, start = 0;
    // Entries whose side (to the next entry) the next member may share: any of the first member's,
    // then only the side opposite the one a member came in at.
    int cand[4] = {0, 1, 2, 3}, nc = 4;
    for (int i = 1; i < n; ++i) {
        const int* q = sc.Chain(row[i]);
        int x = -1, e = -1;
        bool fwd = false;
        for (int t = 0; t < nc && x < 0; ++t) {
            const int y = cand[t], c = pt[y], d = pt[next[y]];
            for (int k = 0; k < 4; ++k) {
                if (q[k] == c && q[(k + 1) % 4] == d) {
                    x = y, e = k, fwd = true;
                    break;
                }
                if (q[k] == d && q[(k + 1) % 4] == c) {
                    x = y, e = k, fwd = false;
                    break;
                }
            }
        }
        if (x < 0) return false;
        const int dn = next[x];
        // The member's other two points, from c around to d the way not through the shared side.
        const int p1 = fwd ? q[(e + 3) % 4] : q[(e + 2) % 4], p2 = fwd ? q[(e + 2) % 4] : q[(e + 3) % 4];
        const int y1 = used++, y2 = used++;
        pt[y1] = p1;
        pt[y2] = p2;
        next[x] = y1;
        next[y1] = y2;
        next[y2] = dn;
        start = dn;
        cand[0] = y1;
        nc = 1;
    }
    out.m_count = 0;
    for (int k = 0, y = start; k < total; ++k, y = next[y]) out.m_array[out.m_count++] = pt[y];
    return true;
}

// The same with the vectors' lengths given (as sqrt of Length2).
bool AngleBelow(const V3& a, const V3& b, double la, double lb, double angle, double cosIn, double cosOut)
{
    const double prod = la * lb;
    if (prod == 0) return -1 < angle;
    double c = a.Dot(b) / prod;
    if (c > 1) c = 1;
    else if (c < -1) c = -1;
    return CosBelow(c, angle, cosIn, cosOut);
}

// a.Angle(b) > angle, acos taken only near the bound as in AngleBelow.
bool AngleAbove(const V3& a, const V3& b, double angle, double cosIn, double cosOut)
{
    bool zero = false;
    const double c = vec_detail::ClampedCos<double>(a.Dot(b), a.Length2(), b.Length2(), zero);
    if (zero) return -1 > angle;
    if (c >= cosIn) return false;
    if (c <= cosOut) return true;
    return std::acos(c) > angle;
}

// The chain positions whose points are fixed.
void KeptPositions(DynamicArray<int>& out, const DynamicArray<unsigned char>& fixed, const DynamicArray<int>& c)
{
    out.m_count = 0;
    for (int k = 0; k < c.m_count; ++k) {
        const int pt = c.m_array[k];
        if (pt >= 0 && pt < fixed.m_count && fixed[pt]) out.Add(k, c.m_count);
    }
}

// The grouping's rows, each its members in the order they joined, as linked lists over one array
// per polygon: a row joining another moves over in one step. Numbered as they are opened; a row
// emptied while last is closed, so the next one opened takes its number.
class GroupRows {
public:
    // Room for np polygons (as many rows); false when memory is short.
    bool Reserve(int np)
    {
        m_count = 0;
        for (DynamicArray<int>* a : {&m_head, &m_tail, &m_size, &m_next}) {
            a->ReAlloc(np);
            if (a->m_count != np) return false;
        }
        return true;
    }
    int Count() const { return m_count; }
    int Size(int g) const { return m_size.m_array[g]; }
    int First(int g) const { return m_head.m_array[g]; }
    int Next(int p) const { return m_next.m_array[p]; }

    // A new row of p alone, its number.
    int Open(int p)
    {
        const int g = m_count++;
        m_head.m_array[g] = m_tail.m_array[g] = p;
        m_size.m_array[g] = 1;
        m_next.m_array[p] = -1;
        return g;
    }
    // Polygon q joins group g: alone, it is appended to g's row; in another group h, g's members
    // follow h's (g's row left empty, closed when last).
    void Join(DynamicArray<int>& groups, int g, int q)
    {
        if (groups[q] == -1) {
            m_next.m_array[m_tail.m_array[g]] = q;
            m_tail.m_array[g] = q;
            m_next.m_array[q] = -1;
            ++m_size.m_array[g];
            groups[q] = g;
            return;
        }
        const int h = groups[q];
        for (int m = m_head.m_array[g]; m != -1; m = m_next.m_array[m]) groups[m] = h;
        m_next.m_array[m_tail.m_array[h]] = m_head.m_array[g];
        m_tail.m_array[h] = m_tail.m_array[g];
        m_size.m_array[h] += m_size.m_array[g];
        m_size.m_array[g] = 0;
        m_head.m_array[g] = m_tail.m_array[g] = -1;
        if (g == m_count - 1) --m_count;
    }
    // Row g's members in order into out.
    void Members(int g, DynamicArray<int>& out) const
    {
        out.ReAllocMem(m_size.m_array[g]);
        out.m_count = 0;
        for (int m = m_head.m_array[g]; m != -1 && out.m_count < out.m_capacity; m = m_next.m_array[m])
            out.m_array[out.m_count++] = m;
    }

private:
    int m_count = 0;
    DynamicArray<int> m_head, m_tail, m_size, m_next;
};

}  // namespace

bool Polys::UnifyPolys(Polys& out, DynamicArray<int>& members, DynamicArray<int>* groups,
                       Container<VectorArray<V2, double>>* uvWork, const DynamicArray<V3>& normals)
{
    UnifyScratch s;
    return UnifyPolys(out, members, groups, uvWork, normals, s, nullptr);
}

bool Polys::UnifyPolys(Polys& out, DynamicArray<int>& members, DynamicArray<int>* groups,
                       Container<VectorArray<V2, double>>* uvWork, const DynamicArray<V3>& normals,
                       UnifyScratch& scratch, const CornerTable* sides)
{
    if (members.m_count <= 0 || &out == this) return false;
    const int first = members[0];
    if (first < 0 || first >= pols.Count() || !pols[first]) return false;
    DynamicArray<int> outline;
    if (sides) CornerTableTopo(*sides, polTopo).UnifyPolys(outline, members, groups, scratch, true);
    else polTopo.UnifyPolys(outline, members, groups, scratch, false);
    // Each outline point takes its UV from the first member using it, at that member's first use of
    // it: among the point's incidences, the one whose polygon comes first in members.
    DynamicArray<MemberRank> ranks;
    if (uvWork) {
        ranks.ReAlloc(members.m_count);
        if (ranks.m_count != members.m_count) return false;
        for (int i = 0; i < members.m_count; ++i) ranks[i] = MemberRank{members[i], i};
        std::sort(ranks.m_array, ranks.m_array + ranks.m_count, [](const MemberRank& a, const MemberRank& b) {
            return a.pol != b.pol ? a.pol < b.pol : a.rank < b.rank;
        });
    }
    // An outline of fewer than 3 corners would replace the group by nothing that has an area.
    if (outline.m_count < 3 || !out.AddPol(outline, kGrow)) return false;
    const int np = out.pols.Count() - 1;
    if (uvWork) {
        const auto rankOf = [&ranks](int pol) {
            const MemberRank* at = std::lower_bound(ranks.m_array, ranks.m_array + ranks.m_count, pol,
                                                    [](const MemberRank& r, int p) { return r.pol < p; });
            return at != ranks.m_array + ranks.m_count && at->pol == pol ? at->rank : -1;
        };
        for (int k = 0; k < outline.m_count; ++k) {
            const int pt = outline[k];
            const DynamicArray<PolPntI>* incid =
                pt >= 0 && pt < polTopo.pntPolI.Count() ? polTopo.pntPolI[pt] : nullptr;
            if (!incid) continue;
            int best = -1, pos = -1;
            for (int i = 0; i < incid->m_count; ++i) {
                const int r = rankOf(incid->m_array[i].pol);
                if (r >= 0 && (best < 0 || r < best)) {
                    best = r;
                    pos = incid->m_array[i].pos;
                }
            }
            if (best >= 0) uvMaps.EvalPnt(*uvWork, pt, members[best], pos);
        }
        out.uvMaps.AddUVPol_pntUVext(*uvWork, outline, kGrow, first, uvMaps);
    } else {
        // No UVs to carry, but chain i must still belong to polygon i.
        out.uvMaps.AddEmptyUVPol(0, kGrow);
    }
    out.pols[np]->SetElemSketchMat(*pols[first]);
    if (first < normals.m_count) out.FacePolygonUV(np, normals[first]);
    return true;
}

// The per-polygon tables of ReducePolysUV.
struct Polys::ReduceWork {
    int np = 0;
    // Without merging the normals serve only the polygons that lose corners, and the incidences
    // nothing: the normals are then taken where needed, the incidence table left as it is.
    bool pointsOnly = false;
    DynamicArray<int> groups;  // per polygon its row, -1 none
    DynamicArray<V3> normals;
    DynamicArray<unsigned char> hasNormal, inGroup;
    GroupRows rows;             // per group its members
    DynamicArray<int> corners;  // per polygon its corner count, for the incidence queries
    // The incidences by corner, where the table is exact: the grouping's side queries and the
    // outline merges then read it and their own work arrays, shared by all groups.
    CornerTable cornerTable;
    UnifyScratch unify;
    // Polygons written as merged outlines already (each its own group, joining none) and the
    // normal each faces, its first cell's.
    const DynamicArray<unsigned char>* premerged = nullptr;
    const DynamicArray<V3>* premergedDir = nullptr;
    bool Premerged(int p) const { return premerged && p < premerged->m_count && premerged->m_array[p]; }
};

// Polygon p of this mesh starting at a corner that turns with its whole outline and facing dir
// there, its UVs following; unchanged when no corner yields a normal.
void Polys::FacePolygonUV(int p, const V3& dir)
{
    if (p < 0 || p >= pols.Count() || !pols[p] || !IsChainValid(p)) return;
    Pol& pol = *pols[p];
    V3 nrm;
    int shift = -1;
    if (!FacingNormal(nrm, shift, pnts.pos, pol.chain, true)) return;
    if (shift > 0) ShiftArray(pol.chain.m_array, pol.chain.m_count, shift);  // that corner first
    const bool flipped = nrm.Angle(dir) > VEC_PI / 2;
    if (flipped) FlipPolNorm(pol.chain);
    if (IsTopoCurrent()) {
        polTopo.RemovePol(p);
        polTopo.AddPolPntPolI(p);
    }
    if (shift > 0) uvMaps.ShiftPolygonUV(p, shift);
    if (flipped) uvMaps.FlipPolygonUV(p);
    if (shift > 0 || flipped) pol.pol2D.ResetObj();
}

// The tables, current incidences and the polygons' normals (each a corner's turning with the
// polygon's whole outline); false when memory is short. A polygon without any never merges.
bool Polys::StartReduce(ReduceWork& w)
{
    const int np = w.np = pols.Count();
    if (np > 0) {
        w.groups.ReAlloc(np);
        w.normals.ReAlloc(np);
        w.hasNormal.ReAlloc(np);
        w.inGroup.ReAlloc(np);
        if (w.groups.m_count != np || w.normals.m_count != np || w.hasNormal.m_count != np || w.inGroup.m_count != np)
            return false;
    }
    if (!w.pointsOnly && !IsTopoCurrent()) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    for (int p = 0; p < np; ++p) {
        w.groups[p] = -1;
        w.inGroup[p] = 0;
        w.normals[p] = V3(0, 0, 0);
        if (w.pointsOnly) {
            w.hasNormal[p] = 0;
            continue;
        }
        FetchAhead(pols, p);
        int corner = -1;
        w.hasNormal[p] = IsChainValid(p) && pols[p]->chain.m_count >= 3 &&
                                 FacingNormal(w.normals[p], corner, pnts.pos, pols[p]->chain, false)
                             ? 1
                             : 0;
    }
    return true;
}

// Polygons of fewer than 3 corners go; the others join their edge neighbours' rows when both have
// normals within angle and neither or both are selected in the host.
void Polys::GroupCoplanar(ReduceWork& w, double angle)
{
    const int np = w.np;
    DynamicArray<int>& groups = w.groups;
    GroupRows& rows = w.rows;
    // Per polygon what the side tests read of it, in one array: -3 no polygon or no normal, -2 its
    // selection not asked yet, -1 no host element, else whether its element is selected. Its host
    // element is kept beside, so that asking reads no polygon (a neighbour lies anywhere on the heap).
    DynamicArray<signed char> sel;
    DynamicArray<int> hostElem;
    sel.ReAlloc(np);
    hostElem.ReAlloc(np);
    const bool room = sel.m_count == np && hostElem.m_count == np && rows.Reserve(np);
    // No chain of this mesh changes from here until the merges are done: the incidence queries
    // read the corner counts from one array meanwhile (the polygons lie apart on the heap).
    w.corners.ReAlloc(np);
    const bool counts = w.corners.m_count == np;
    for (int p = 0; p < np; ++p) {
        FetchAhead(pols, p);
        if (pols[p] && pols[p]->chain.m_count < 3) {
            polTopo.RemovePol(p);
            RemovePolUV(p);
        }
        const Pol* pol = pols[p];
        if (counts) w.corners[p] = pol ? pol->chain.m_count : 0;
        if (room) {
            sel[p] = pol && w.hasNormal[p] ? (pol->elemI == -1 ? -1 : -2) : -3;
            hostElem[p] = pol ? pol->elemI : -1;
        }
    }
    if (counts) polTopo.UseCornerCounts(&w.corners);
    if (!room) return;
    const auto selected = [&](int p) {
        if (sel[p] == -2) sel[p] = elem->IsElemSel(hostElem[p]) ? 1 : 0;
        return sel[p];
    };
    // The chains read from the table's copy where it is exact.
    w.cornerTable.Build(pols, polTopo, pnts.Count());
    const CornerTable* table = w.cornerTable.Exact() ? &w.cornerTable : nullptr;
    DynamicArray<PolEdgPntI> found;
    const bool shortcut = angle > 0 && angle < 1.5;
    const double cosIn = shortcut ? std::cos(angle * 0.999) : 2, cosOut = shortcut ? std::cos(angle * 1.001) : -2;
    for (int p = 0; p < np; ++p) {
        if (!pols[p] || (!w.hasNormal[p] && !w.Premerged(p))) continue;
        if (groups[p] == -1) groups[p] = rows.Open(p);
        if (w.Premerged(p)) continue;
        const int* chain = table ? table->Chain(p) : pols[p]->chain.m_array;
        const int m = table ? table->Count(p) : pols[p]->chain.m_count;
        for (int e = 0; e < m; ++e) {
            // PolEdgIncidPolys on a work array kept for every edge, read in place.
            found.m_count = 0;
            const int a = chain[e], b = chain[e + 1 == m ? 0 : e + 1];
            if (table) table->SidePolys(a, b, found);
            else polTopo.TwoPntIncidPolys(a, b, found, true);
            for (int k = 0; k < found.m_count; ++k) {
                const int q = found[k].pol;
                if (q < 0 || q >= np || sel[q] == -3 || groups[q] == groups[p] || w.Premerged(q)) continue;
                if (sel[p] != -1 && sel[q] != -1 && selected(p) != selected(q)) continue;
                if (!AngleBelow(w.normals[p], w.normals[q], angle, cosIn, cosOut)) continue;
                rows.Join(groups, groups[p], q);
            }
        }
    }
}

// Out gets this mesh's points and maps, and one outline per row of two or more members; a row whose
// outline fails keeps its members here.
void Polys::OutlineGroups(Polys& out, DynamicArray<int>& removed, ReduceWork& w)
{
    out.pnts.AddPnts(pnts, false);
    out.uvMaps.Unify(uvMaps, out.pols.Count());
    Container<VectorArray<V2, double>> uvWork;
    for (int j = 0; j < uvMaps.Count(); ++j) {
        VectorArray<V2, double>* a = new (std::nothrow) VectorArray<V2, double>();
        if (a && pnts.Count() > 0) {
            a->ReAlloc(pnts.Count());
            for (int k = 0; k < a->m_count; ++k) (*a)[k] = V2(0, 0);
        }
        uvWork.Move(a, uvMaps.Count());
    }
    // Room for every outline at once.
    int outlines = 0;
    for (int g = 0; g < w.rows.Count(); ++g)
        if (w.rows.Size(g) > 1 || (w.rows.Size(g) == 1 && w.Premerged(w.rows.First(g)))) ++outlines;
    out.pols.ReAllocMem(out.pols.Count() + outlines);
    DynamicArray<int> members;
    for (int g = 0; g < w.rows.Count(); ++g) {
        // Each row's first member (the outline takes its attributes) fetched some rows ahead.
        FetchPolAhead(g, w.rows.Count(), [&](int k) { return w.rows.Size(k) > 1 ? pols[w.rows.First(k)] : nullptr; });
        if (w.rows.Size(g) == 1 && w.Premerged(w.rows.First(g))) {
            // Its outline as the merge would have made it, facing its first cell's normal.
            const int q = w.rows.First(g);
            if (!out.AddPol(pols[q]->chain, kGrow)) continue;
            const int made = out.pols.Count() - 1;
            out.uvMaps.AddEmptyUVPol(0, kGrow);
            out.pols[made]->SetElemSketchMat(*pols[q]);
            if (w.premergedDir && q < w.premergedDir->m_count) out.FacePolygonUV(made, (*w.premergedDir)[q]);
            w.inGroup[q] = 1;
            removed.Add(q, w.np);
            continue;
        }
        if (w.rows.Size(g) < 2) continue;
        w.rows.Members(g, members);
        if (members.m_count != w.rows.Size(g)) continue;
        if (!UnifyPolys(out, members, &w.groups, uvMaps.Count() > 0 ? &uvWork : nullptr, w.normals, w.unify,
                        w.cornerTable.Exact() ? &w.cornerTable : nullptr))
            continue;
        for (int i = 0; i < members.m_count; ++i) {
            w.inGroup[members[i]] = 1;
            removed.Add(members[i], w.np);
        }
    }
}

// Per point: kept (1) where a host polygon outside this mesh uses it or an outline of out or a
// polygon left as it was turns there. False when memory is short or there are no points.
bool Polys::FixedPoints(DynamicArray<unsigned char>& fixed, const Polys& out, const ReduceWork& w, double angle) const
{
    const int n = pnts.Count(), np = w.np;
    if (n <= 0) return false;
    fixed.ReAlloc(n);
    if (fixed.m_count != n) return false;
    for (int k = 0; k < n; ++k) fixed[k] = 0;
    const int hostPols = elem->PolCount();
    DynamicArray<unsigned char> own;
    if (hostPols > 0) {
        own.ReAlloc(hostPols);
        if (own.m_count == hostPols) {
            for (int e = 0; e < hostPols; ++e) own[e] = 0;
            for (int p = 0; p < np; ++p)
                if (pols[p] && pols[p]->elemI >= 0 && pols[p]->elemI < hostPols) own[pols[p]->elemI] = 1;
            for (int k = 0; k < n; ++k) {
                const int h = pnts.elemI[k];
                if (!elem->pntElems.HasRow(h)) continue;
                const int* users = elem->pntElems.Row(h);
                for (int u = 0, nu = elem->pntElems.Count(h); u < nu && !fixed[k]; ++u)
                    if (users[u] >= 0 && users[u] < hostPols && !own[users[u]]) fixed[k] = 1;
            }
        }
    }
    const AngleBounds bounds(angle);
    for (int p = 0; p < out.pols.Count(); ++p) {
        FetchAhead(out.pols, p);
        if (out.pols[p]) FixTurningCorners(fixed, pnts.pos, out.pols[p]->chain, angle, bounds);
    }
    for (int p = 0; p < np; ++p) {
        FetchAhead(pols, p);
        if (pols[p] && !w.inGroup[p]) FixTurningCorners(fixed, pnts.pos, pols[p]->chain, angle, bounds);
    }
    return true;
}

// The corners on free points dropped: from out's outlines in place, and from this mesh's other
// polygons into new polygons of out that replace them (listed in removed).
void Polys::DropFreeCorners(Polys& out, DynamicArray<int>& removed, const DynamicArray<unsigned char>& fixed,
                            const ReduceWork& w) const
{
    DynamicArray<int> kept, chain;
    const int made = out.pols.Count();
    for (int p = 0; p < made; ++p) {
        Pol* pol = out.pols[p];
        if (!pol) continue;
        KeptPositions(kept, fixed, pol->chain);
        if (kept.m_count == pol->chain.m_count || kept.m_count < 3) continue;
        V3 nrm;
        int corner = -1;
        const bool hasNrm = FacingNormal(nrm, corner, out.pnts.pos, pol->chain, false);
        chain.m_count = 0;
        for (int i = 0; i < kept.m_count; ++i) chain.Add(pol->chain[kept[i]], kept.m_count);
        pol->chain = chain;
        pol->pol2D.ResetObj();
        out.RefreshPolBox(*pol);
        out.uvMaps.RepositionUVPolPnt(p, kept);
        if (hasNrm) out.FacePolygonUV(p, nrm);
    }
    // Room for a replacement of every polygon left.
    out.pols.ReAllocMem(made + w.np);
    for (int p = 0; p < w.np; ++p) {
        FetchAhead(pols, p);
        const Pol* src = pols[p];
        if (!src || w.inGroup[p]) continue;
        KeptPositions(kept, fixed, src->chain);
        if (kept.m_count == src->chain.m_count || kept.m_count < 3) continue;
        chain.m_count = 0;
        for (int i = 0; i < kept.m_count; ++i) chain.Add(src->chain[kept[i]], kept.m_count);
        if (!out.AddPol(chain, kGrow)) continue;
        const int q = out.pols.Count() - 1;
        out.uvMaps.AddUVPol_pntext(p, kGrow, uvMaps);
        out.uvMaps.RepositionUVPolPnt(q, kept);
        out.pols[q]->SetElemSketchMat(*src);
        if (w.pointsOnly) {
            V3 nrm(0, 0, 0);
            int corner = -1;
            if (IsChainValid(p) && FacingNormal(nrm, corner, pnts.pos, src->chain, false)) out.FacePolygonUV(q, nrm);
        } else if (w.hasNormal[p]) {
            out.FacePolygonUV(q, w.normals[p]);
        }
        removed.Add(p, w.np);
    }
}

void Polys::ReducePolysUV(Polys& out, DynamicArray<int>& removed, bool reducePoints, bool mergePolys, double angle)
{
    ReduceInto(out, removed, reducePoints, mergePolys, angle, nullptr, nullptr);
}

void Polys::ReduceInto(Polys& out, DynamicArray<int>& removed, bool reducePoints, bool mergePolys, double angle,
                       const DynamicArray<unsigned char>* premerged, const DynamicArray<V3>* premergedDir)
{
    if (&out == this) return;
    ReduceWork w;
    w.premerged = premerged;
    w.premergedDir = premergedDir;
    w.pointsOnly = !mergePolys && !premerged;
    if (!StartReduce(w)) return;
    // The corner counts GroupCoplanar hands the incidence queries serve until the merges are done.
    struct Counts {
        PolTopo<double, Pol>& topo;
        ~Counts() { topo.UseCornerCounts(nullptr); }
    } counts{polTopo};
    if (mergePolys) GroupCoplanar(w, angle);
    OutlineGroups(out, removed, w);
    polTopo.UseCornerCounts(nullptr);
    DynamicArray<unsigned char> fixed;
    if (!reducePoints || !FixedPoints(fixed, out, w, angle)) return;
    DropFreeCorners(out, removed, fixed, w);
}

void Polys::ReducePolysUV(bool reducePoints, bool mergePolys, double angle)
{
    ReduceMarked(reducePoints, mergePolys, angle, nullptr, nullptr);
}

void Polys::DropStraightCornersUV(double angle)
{
    if (uvMaps.Count() > 0) return ReducePolysUV(true, false, angle);
    ReduceWork w;
    w.pointsOnly = true;
    // No outlines: the fixed points are those of the host and of the polygons' turning corners.
    Polys outlines(*elem);
    DynamicArray<unsigned char> fixed;
    const bool reduce = StartReduce(w) && FixedPoints(fixed, outlines, w, angle);
    // The polygons take their new chains as DropFreeCorners' replacements would have them, with no
    // incidence table to keep up.
    DiscardPolTopo();
    if (!reduce) {
        ShrinkPolNull();
        return;
    }
    DynamicArray<int> kept, chain;
    DynamicArray<unsigned char> shortened;
    shortened.ReAlloc(w.np);
    if (shortened.m_count != w.np) return ReducePolysUV(true, false, angle);
    std::memset(shortened.m_array, 0, size_t(w.np));
    for (int p = 0; p < w.np; ++p) {
        FetchAhead(pols, p);
        Pol* pol = pols[p];
        if (!pol) continue;
        KeptPositions(kept, fixed, pol->chain);
        if (kept.m_count == pol->chain.m_count || kept.m_count < 3) continue;
        V3 nrm(0, 0, 0);
        int corner = -1;
        const bool facing = IsChainValid(p) && FacingNormal(nrm, corner, pnts.pos, pol->chain, false);
        chain.m_count = 0;
        for (int i = 0; i < kept.m_count; ++i) chain.Add(pol->chain[kept[i]], kept.m_count);
        const int elemI = pol->elemI, sketch = pol->sketchColor, mat = pol->matI, group = pol->polGroup;
        pol->AllocPol(chain);
        pol->SetElemSketchMat(elemI, sketch, mat, group);
        if (facing) FacePolygonUV(p, nrm);
        shortened[p] = 1;
    }
    // The polygons left as they were, then the shortened ones, each in order.
    DynamicArray<Pol*> order;
    order.ReAllocMem(w.np);
    if (order.m_capacity < w.np) return;
    for (int pass = 0; pass < 2; ++pass)
        for (int p = 0; p < w.np; ++p)
            if (pols.m_array[p] && shortened[p] == pass) order.m_array[order.m_count++] = pols.m_array[p];
    std::memcpy(pols.m_array, order.m_array, sizeof(Pol*) * size_t(order.m_count));
    pols.m_count = order.m_count;
}

void Polys::ReduceMarked(bool reducePoints, bool mergePolys, double angle, const DynamicArray<unsigned char>* premerged,
                         const DynamicArray<V3>* premergedDir)
{
    Polys out(*elem);
    DynamicArray<int> removed;
    ReduceInto(out, removed, reducePoints, mergePolys, angle, premerged, premergedDir);
    // The replaced polygons go in the order they were made (much faster than the groups' order
    // when they are many); without room for the flags, in the list's order.
    const int np = pols.Count();
    DynamicArray<unsigned char> gone;
    if (removed.m_count > 0) gone.ReAlloc(np);
    if (removed.m_count > 0 && gone.m_count == np) {
        std::memset(gone.m_array, 0, size_t(np));
        for (int k = 0; k < removed.m_count; ++k)
            if (removed[k] >= 0 && removed[k] < np) gone[removed[k]] = 1;
        for (int p = 0; p < np; ++p) {
            FetchPolAhead(p, np, [&](int k) { return gone[k] ? pols[k] : nullptr; });
            if (gone[p]) RemovePolUV(p);
        }
    } else {
        for (int k = 0; k < removed.m_count; ++k) RemovePolUV(removed[k]);
    }
    DiscardPolTopo();
    ShrinkPolNull();
    // Copied, not moved: fresh copies lie together on the heap, where the passes after the
    // reduction read them faster than out's polygons (moving them made the stairs slower).
    AddPolysEqualPntsUV(out);
}

// ---- frozen surfaces reduced ----------------------------------------------------------------

namespace {

// Stacks of bands: runs of frozen surfaces, each a single row of L >= 2 quads, each band's upper
// row of points the next one's lower row. Where the stack is an upright wall (every column of its
// points on one vertical line and every row level, both within a trillionth of the least band's
// height or step's length, the levels rising or falling all the way), each column of cells faces
// one way within rounding (its cells' corner normals level, across the column): the grouping joins each column into one
// group and nothing else, provided the columns turn apart beyond the angle and no neighbour
// outside the stack comes near in angle; its inner points serve the stack's cells alone (four
// each). Such columns are grouped here without the incidence table or the cells' normals.
class CellStacks {
public:
    // corners, grids: the freeze's cells and its records of whole grids of quads.
    CellStacks(const DynamicArray<int>& corners, const DynamicArray<int>& grids, const SlotChains& sc,
               const VectorArray<V3, double>& pos, int points)
        : m_corners(corners), m_grids(grids), m_sc(sc), m_pos(pos), m_points(points)
    {
    }

    // The stacks' columns found; strip: per slot its column, -1 none. False when memory is short.
    bool Find(DynamicArray<int>& strip, const DynamicArray<int>& cellSlot, const DynamicArray<int>& uses, double cosOut)
    {
        const int ns = m_sc.live.m_count;
        strip.ReAlloc(ns);
        m_mark.ReAlloc(m_points);
        if (strip.m_count != ns || m_mark.m_count != m_points) return false;
        for (int i = 0; i < ns; ++i) strip[i] = -1;
        for (int k = 0; k < m_points; ++k) m_mark[k] = -1;
        const int nr = m_grids.m_count / 4;
        for (int t = 0; t < nr;) {
            int u = t + 1;
            while (u < nr && Follows(t, u - 1, u)) ++u;
            if (u - t >= 2 && !Try(t, u, strip, cellSlot, uses, cosOut)) return false;
            t = u;
        }
        return true;
    }

    int Columns() const { return m_colStack.m_count; }
    // Column c's cells (slots) from the lowest band up.
    void Members(int c, DynamicArray<int>& out) const
    {
        const Stack& st = m_stacks[m_colStack[c]];
        out.m_count = 0;
        out.ReAllocMem(st.bands);
        if (out.m_capacity < st.bands) return;
        for (int r = 0; r < st.bands; ++r) out.m_array[out.m_count++] = Slot(st, r, m_colIndex[c]);
    }
    // The outline StripOutline makes of column c, for bands whose cells run along their grids' rows
    // (cell (r, j) from Q(r, j) up, along and down to Q(r, j + 1)): up the column's far side from
    // the last band's foot, down to the foot, then up the near side. False for other bands, or
    // columns too long for StripOutline.
    //
    // With inner, the outline the reduction of points leaves: it starts at the far side's top, the
    // corner at which the reduction faces the full one (its first corner lies on a straight side),
    // and goes without the points between the ends of the sides inside the stack. Those serve the
    // stack's two columns alone and neither turns there, so no corner of the reduction keeps them:
    // inner is for a reduction of points by an angle above a millionth, no host polygon keeping points.
    bool Outline(int c, DynamicArray<int>& out, bool inner) const
    {
        const Stack& st = m_stacks[m_colStack[c]];
        const int m = st.bands, j = m_colIndex[c], total = 2 * (m + 1);
        if (!st.alongRows || total > 4096) return false;
        out.m_count = 0;
        out.ReAllocMem(total);
        if (out.m_capacity < total) return false;
        if (!inner || m < 2) {
            for (int i = m - 1; i >= 0; --i) out.m_array[out.m_count++] = Q(st, i, j + 1);
            for (int i = 0; i <= m; ++i) out.m_array[out.m_count++] = Q(st, i, j);
            out.m_array[out.m_count++] = Q(st, m, j + 1);
            return true;
        }
        const bool farIn = j + 1 < st.cells, nearIn = j > 0;
        out.m_array[out.m_count++] = Q(st, m, j + 1);
        for (int i = m - 1; i >= 0; --i)
            if (!farIn || i == 0) out.m_array[out.m_count++] = Q(st, i, j + 1);
        for (int i = 0; i <= m; ++i)
            if (!nearIn || i == 0 || i == m) out.m_array[out.m_count++] = Q(st, i, j);
        return true;
    }
    // Column c's normal (its lowest cell's, as the grouping takes it) and that normal's unit.
    const V3& Normal(int c) const { return m_normal[c]; }
    const V3& Unit(int c) const { return m_unit[c]; }
    int StackOf(int c) const { return m_colStack[c]; }
    // The owner of column c's cells.
    int Elem(int c) const { return m_stacks[m_colStack[c]].elem; }
    int StackCount() const { return m_stacks.m_count; }
    bool Dropped(int s) const { return m_stacks[s].dropped; }
    void Drop(int s) { m_stacks[s].dropped = true; }
    // The stack's outer sides (cell slot, point, point) into out.
    void OuterSides(int s, DynamicArray<int>& out) const
    {
        const Stack& st = m_stacks[s];
        const int m = st.bands, L = st.cells;
        out.m_count = 0;
        out.ReAllocMem(6 * (m + L));
        const auto add = [&](int r, int j, int a, int b) {
            for (const int v : {Slot(st, r, j), a, b}) out.Add(v, 64);
        };
        for (int j = 0; j < L; ++j) {
            add(0, j, Q(st, 0, j), Q(st, 0, j + 1));
            add(m - 1, j, Q(st, m, j), Q(st, m, j + 1));
        }
        for (int r = 0; r < m; ++r) {
            add(r, 0, Q(st, r, 0), Q(st, r + 1, 0));
            add(r, L - 1, Q(st, r, L), Q(st, r + 1, L));
        }
    }
    // Flags the points on the stack's outline and the cells along it.
    void FlagOutline(int s, DynamicArray<unsigned char>& points, DynamicArray<unsigned char>& slots) const
    {
        const Stack& st = m_stacks[s];
        const int m = st.bands, L = st.cells;
        for (int i = 0; i <= m; ++i)
            for (int j = 0; j <= L; ++j)
                if (i == 0 || i == m || j == 0 || j == L) points[Q(st, i, j)] = 1;
        for (int r = 0; r < m; ++r)
            for (int j = 0; j < L; ++j)
                if (r == 0 || r == m - 1 || j == 0 || j == L - 1) slots[Slot(st, r, j)] = 1;
    }
    // The stack's cells (slots).
    void Cells(int s, DynamicArray<int>& out) const
    {
        const Stack& st = m_stacks[s];
        out.m_count = 0;
        for (int r = 0; r < st.bands; ++r)
            for (int j = 0; j < st.cells; ++j) out.Add(Slot(st, r, j), st.bands * st.cells);
    }

private:
    struct Stack {
        int bands, cells, pts, slots, elem;  // pts, slots: where its points and cells start
        bool alongRows, dropped;
    };
    int Rec(int r, int field) const { return m_grids[4 * r + field]; }
    // Record r a single row of quads: its cell count (0 when not), along the grid's rows or not.
    int Cells(int r, bool& alongRows) const
    {
        const int made = Rec(r, 1), nu = Rec(r, 2), nv = Rec(r, 3);
        alongRows = nv == 2;
        if (nv == 2 && nu >= 3 && made == nu - 1) return made;
        if (nu == 2 && nv >= 3 && made == nv - 1) return made;
        return 0;
    }
    const int* Corners(int r, int j) const { return m_corners.m_array + 4 * (Rec(r, 0) + j); }
    // Record r's lower (side 0) or upper (side 1) row of points (L + 1) into out.
    void Row(int r, int side, int* out) const
    {
        bool along = false;
        const int L = Cells(r, along);
        const int* c = Corners(r, 0);
        const int k = side == 0 ? 0 : (along ? 1 : 3);
        for (int j = 0; j < L; ++j) out[j] = c[4 * j + k];
        out[L] = c[4 * (L - 1) + (side == 0 ? (along ? 3 : 1) : 2)];
    }
    // Record u stacked on record v (u = v + 1), both of run t's kind.
    bool Follows(int t, int v, int u) const
    {
        bool at = false, av = false, au = false;
        const int L = Cells(t, at);
        if (L < 2 || Cells(v, av) != L || Cells(u, au) != L || av != at || au != at) return false;
        const int *a = Corners(v, 0), *b = Corners(u, 0);
        const int k = at ? 1 : 3;
        for (int j = 0; j < L; ++j)
            if (a[4 * j + k] != b[4 * j]) return false;
        return a[4 * (L - 1) + 2] == b[4 * (L - 1) + (at ? 3 : 1)];
    }
    // Point (i, j) of the stack: row i from the bottom, j along; cell (r, j)'s slot.
    int Q(const Stack& st, int i, int j) const { return m_q.m_array[st.pts + i * (st.cells + 1) + j]; }
    int Slot(const Stack& st, int r, int j) const { return m_slot.m_array[st.slots + r * st.cells + j]; }

    // Records t to u - 1 as a stack where they make one: false when memory is short.
    bool Try(int t, int u, DynamicArray<int>& strip, const DynamicArray<int>& cellSlot, const DynamicArray<int>& uses,
             double cosOut)
    {
        bool along = false;
        const int m = u - t, L = Cells(t, along), stamp = m_tries++;
        Stack st{m, L, m_q.m_count, m_slot.m_count, -1, along, false};
        const int np = (m + 1) * (L + 1), nc = m * L;
        if (m_q.m_capacity < m_q.m_count + np) m_q.ReAllocMem(std::max(m_q.m_count + np, 2 * m_q.m_capacity));
        if (m_slot.m_capacity < m_slot.m_count + nc)
            m_slot.ReAllocMem(std::max(m_slot.m_count + nc, 2 * m_slot.m_capacity));
        if (m_q.m_capacity < m_q.m_count + np || m_slot.m_capacity < m_slot.m_count + nc) return false;
        for (int i = 0; i <= m; ++i, m_q.m_count += L + 1)
            Row(i == 0 ? t : t + i - 1, i == 0 ? 0 : 1, m_q.m_array + m_q.m_count);
        for (int r = 0; r < m; ++r)
            for (int j = 0; j < L; ++j) m_slot.m_array[m_slot.m_count++] = cellSlot[Rec(t + r, 0) + j];
        if (!Check(st, stamp, uses, cosOut)) {
            m_q.m_count = st.pts;
            m_slot.m_count = st.slots;
            m_normal.m_count = m_unit.m_count = m_colStack.m_count;
            return true;
        }
        for (int j = 0; j < L; ++j) {
            m_colStack.Add(m_stacks.m_count, 64);
            m_colIndex.Add(j, 64);
        }
        const int first = m_colStack.m_count - L;
        for (int r = 0; r < m; ++r)
            for (int j = 0; j < L; ++j) strip[Slot(st, r, j)] = first + j;
        m_stacks.Add(st, 16);
        return true;
    }

    // Whether the stack's points and cells are as the class comment has them; its columns' normals
    // appended.
    bool Check(Stack& st, int stamp, const DynamicArray<int>& uses, double cosOut)
    {
        const int m = st.bands, L = st.cells;
        // Every column rising (or every one falling) by at least rise a band, the bottom row's steps
        // at least run long, both finite; every point off its column's line and its row's level by no
        // more than a trillionth of the least of them (no NaN passes); distinct points, the inner
        // ones used by their four cells alone.
        const int* q = m_q.m_array + st.pts;
        const int w = L + 1;
        for (int k = 0; k < (m + 1) * w; ++k)
            if (q[k] < 0 || q[k] >= m_points) return false;
        const V3* pos = m_pos.m_array;
        const double sign = pos[q[w]].z > pos[q[0]].z ? 1 : -1;
        double rise = 1e150, run = 1e150;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= L; ++j) {
                const double d = (pos[q[(i + 1) * w + j]].z - pos[q[i * w + j]].z) * sign;
                if (!(d > 1e-100)) return false;
                rise = std::min(rise, d);
            }
        for (int j = 0; j < L; ++j) {
            const V3 &a = pos[q[j]], &b = pos[q[j + 1]];
            const double d = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
            if (!(d > 1e-100)) return false;
            run = std::min(run, d);
        }
        const double off = 1e-12 * std::min(rise, run);
        for (int i = 0; i <= m; ++i) {
            const double level = pos[q[i * w]].z;
            for (int j = 0; j <= L; ++j) {
                const int k = q[i * w + j];
                const V3 &p = pos[k], &b = pos[q[j]];
                if (!(std::fabs(p.x - b.x) <= off && std::fabs(p.y - b.y) <= off && std::fabs(p.z - level) <= off))
                    return false;
                if (m_mark[k] == stamp) return false;
                m_mark[k] = stamp;
                if (i > 0 && i < m && j > 0 && j < L && uses[k] != 4) return false;
            }
        }
        // One owner for all cells.
        st.elem = m_sc.elemI[Slot(st, 0, 0)];
        for (int k = 0; k < m * L; ++k)
            if (m_sc.elemI[m_slot.m_array[st.slots + k]] != st.elem) return false;
        // The columns' normals (their lowest cells'), turning apart well beyond the angle.
        for (int j = 0; j < L; ++j) {
            V3 n;
            int corner = -1;
            const int s = Slot(st, 0, j);
            if (!FacingNormal(n, corner, m_pos, m_sc.Chain(s), m_sc.Count(s), false)) return false;
            const double len = std::sqrt(n.Length2());
            if (!(len > 0)) return false;
            m_normal.Add(n, 64);
            m_unit.Add(n * (1 / len), 64);
            if (j > 0 && !(m_unit[m_unit.m_count - 2].Dot(m_unit[m_unit.m_count - 1]) <= cosOut - 1e-9)) return false;
        }
        return true;
    }

    const DynamicArray<int>& m_corners;
    const DynamicArray<int>& m_grids;
    const SlotChains& m_sc;
    const VectorArray<V3, double>& m_pos;
    const int m_points;
    int m_tries = 0;
    DynamicArray<int> m_mark, m_colStack, m_colIndex, m_q, m_slot;
    DynamicArray<V3> m_normal, m_unit;
    DynamicArray<Stack> m_stacks;
};

// The reduction of SurfToReducedPolysUV over a freeze (its slots, cells, whole grids and the
// cells' surfaces), step by step: the slots' chains, the stacks' columns, the slots' normals, the
// incidences (a stack with a neighbour near in angle dropped), the grouping of the other slots,
// the groups' outlines and the flags of the polygons placed. Each step answers false for the plain
// way (frozen, then reduced); the placing is the mesh's own.
class CellReduction {
public:
    CellReduction(Polys& m, const DynamicArray<int>& slots, const DynamicArray<int>& corners,
                  const DynamicArray<int>& grids, const DynamicArray<int>& surf, double angle)
        : m_m(m),
          m_slots(slots),
          m_corners(corners),
          m_surf(surf),
          m_angle(angle),
          m_ns(slots.m_count),
          m_points(m.pnts.Count()),
          m_cosIn(angle > 0 && angle < 1.5 ? std::cos(angle * 0.999) : 2),
          m_cosOut(angle > 0 && angle < 1.5 ? std::cos(angle * 1.001) : -2),
          m_stacks(corners, grids, m_sc, m.pnts.pos, m_points)
    {
    }

    // The slots' chains, owners and normals, as the reduction's start finds them.
    bool Slots()
    {
        const int ns = m_ns;
        SlotChains& sc = m_sc;
        sc.off.ReAlloc(ns + 1);
        sc.elemI.ReAlloc(ns);
        sc.live.ReAlloc(ns);
        if (sc.off.m_count != ns + 1 || sc.elemI.m_count != ns || sc.live.m_count != ns) return false;
        const Container<Pol>& pols = m_m.pols;
        sc.off[0] = 0;
        for (int i = 0; i < ns; ++i) {
            const int v = m_slots[i];
            const int m = v >= 0 ? (pols[v] ? pols[v]->chain.m_count : 0) : (m_corners[4 * (-1 - v) + 3] < 0 ? 3 : 4);
            sc.off[i + 1] = sc.off[i] + m;
        }
        sc.flat.ReAlloc(sc.off[ns]);
        if (sc.flat.m_count != sc.off[ns]) return false;
        for (int i = 0; i < ns; ++i) {
            const int v = m_slots[i];
            const int m = sc.Count(i);
            if (m > 0)
                std::memcpy(sc.flat.m_array + sc.off[i],
                            v >= 0 ? pols[v]->chain.m_array : m_corners.m_array + 4 * (-1 - v),
                            sizeof(int) * size_t(m));
            sc.elemI[i] = v >= 0 ? (pols[v] ? pols[v]->elemI : -1) : m_m.surfs[m_surf[-1 - v]]->elem;
            // Polygons under 3 corners leave the incidences before the grouping.
            sc.live[i] = m >= 3 ? 1 : 0;
        }
        return true;
    }

    // The stacks' columns, grouped apart; per point its uses by the slots first.
    bool Stacks()
    {
        const int ns = m_ns, points = m_points;
        m_cellSlot.ReAlloc(m_corners.m_count / 4);
        m_uses.ReAlloc(points);
        if (m_cellSlot.m_count != m_corners.m_count / 4 || m_uses.m_count != points) return false;
        std::memset(m_uses.m_array, 0, sizeof(int) * size_t(points));
        for (int i = 0; i < ns; ++i) {
            if (m_slots[i] < 0) m_cellSlot[-1 - m_slots[i]] = i;
            if (!m_sc.live[i]) continue;
            const int* ch = m_sc.Chain(i);
            for (int k = 0, m = m_sc.Count(i); k < m; ++k)
                if (ch[k] >= 0 && ch[k] < points) ++m_uses[ch[k]];
        }
        return m_stacks.Find(m_strip, m_cellSlot, m_uses, m_angle > 1e-6 && m_angle < 1.5 ? m_cosOut : -2);
    }

    // Per slot its normal: a column's cells face its lowest cell's way within rounding, only that
    // one is taken.
    bool Normals()
    {
        const int ns = m_ns;
        m_normals.ReAlloc(ns);
        m_hasNormal.ReAlloc(ns);
        m_lengths.ReAlloc(ns);
        if (m_normals.m_count != ns || m_hasNormal.m_count != ns || m_lengths.m_count != ns) return false;
        for (int i = 0; i < ns; ++i) {
            if (m_strip[i] < 0) {
                NormalOf(i);
                continue;
            }
            m_normals[i] = m_stacks.Normal(m_strip[i]);
            m_hasNormal[i] = 1;
            m_lengths[i] = std::sqrt(m_normals[i].Length2());
        }
        return true;
    }

    // The incidences at the points of the other slots and on the stacks' outlines; every outer side
    // of a stack has its neighbours turned away, else the stack is grouped as the rest.
    bool Incidences()
    {
        const int ns = m_ns, points = m_points;
        m_listed.ReAlloc(points);
        m_listedSlots.ReAlloc(ns);
        if (m_listed.m_count != points || m_listedSlots.m_count != ns) return false;
        std::memset(m_listed.m_array, 0, size_t(points));
        for (int i = 0; i < ns; ++i) {
            m_listedSlots[i] = m_strip[i] < 0 ? 1 : 0;
            if (m_strip[i] >= 0 || !m_sc.live[i]) continue;
            const int* ch = m_sc.Chain(i);
            for (int k = 0, m = m_sc.Count(i); k < m; ++k)
                if (ch[k] >= 0 && ch[k] < points) m_listed[ch[k]] = 1;
        }
        for (int t = 0; t < m_stacks.StackCount(); ++t) m_stacks.FlagOutline(t, m_listed, m_listedSlots);
        const bool partial = m_stacks.StackCount() > 0;
        if (!m_inc.Fill(m_sc, points, partial ? &m_listed : nullptr, partial ? &m_listedSlots : nullptr)) return false;
        bool dropped = false;
        for (int t = 0; t < m_stacks.StackCount(); ++t) {
            if (StackKept(t)) continue;
            m_stacks.Drop(t);
            dropped = true;
        }
        if (!dropped) return true;
        // The dropped stacks' cells are grouped as the rest: their normals, and every point's list.
        for (int t = 0; t < m_stacks.StackCount(); ++t) {
            if (!m_stacks.Dropped(t)) continue;
            m_stacks.Cells(t, m_members);
            for (int i = 0; i < m_members.m_count; ++i) {
                m_strip[m_members[i]] = -1;
                NormalOf(m_members[i]);
            }
        }
        return m_inc.Fill(m_sc, points);
    }

    // GroupCoplanar over the other slots, its rows as lists (the general grouping's orders: a joining
    // cell goes last, a joining group's members after the other's, in their order).
    bool Group()
    {
        const int ns = m_ns;
        m_groups.ReAlloc(ns);
        if (m_groups.m_count != ns || !m_rows.Reserve(ns)) return false;
        for (int i = 0; i < ns; ++i) m_groups[i] = -1;
        for (int p = 0; p < ns; ++p) {
            if (m_strip[p] >= 0 || !m_sc.live[p] || !m_hasNormal[p]) continue;
            if (m_groups[p] == -1) m_groups[p] = m_rows.Open(p);
            const int* chain = m_sc.Chain(p);
            const int m = m_sc.Count(p);
            for (int e = 0; e < m; ++e) {
                m_found.m_count = 0;
                m_inc.TwoPnt(chain[e], chain[e + 1 == m ? 0 : e + 1], m_found);
                for (int k = 0; k < m_found.m_count; ++k)
                    if (!Join(p, m_found[k].pol)) return false;
            }
        }
        return true;
    }

    // Each group of cells alone becomes its outline at its first cell's slot; a group mixing cells
    // and polygons, or one whose outline the merge alone can tell, sends everything the plain way
    // (the outlines made so far dropped).
    bool Outlines()
    {
        const int ns = m_ns;
        m_skip.ReAlloc(ns);
        if (m_skip.m_count != ns) return false;
        std::memset(m_skip.m_array, 0, size_t(ns));
        m_premerged.AllocNull(ns);
        if (m_premerged.Count() != ns) return false;
        CellOutline merge(m_sc, m_inc, m_groups);
        m_seen.ReAlloc(m_points);  // point stamps of StripOutline (none: CellOutline alone)
        for (int k = 0; k < m_seen.m_count; ++k) m_seen[k] = -1;
        // The reduction after this one keeps no point for a host polygon when there is none.
        const bool inner = m_m.elem->PolCount() == 0;
        for (int c = 0; c < m_stacks.Columns(); ++c) {
            if (m_stacks.Dropped(m_stacks.StackOf(c))) continue;
            m_stacks.Members(c, m_members);
            if ((!m_stacks.Outline(c, m_outline, inner) && !StripOutline(m_outline, m_sc, m_members, m_seen, ns + c)) ||
                !Place(m_members)) {
                Drop();
                return false;
            }
        }
        for (int g = 0; g < m_rows.Count(); ++g) {
            if (m_rows.Size(g) < 2) continue;
            m_rows.Members(g, m_members);
            if (m_members.m_count != m_rows.Size(g)) {
                Drop();
                return false;
            }
            const DynamicArray<int>* row = &m_members;
            int cells = 0;
            for (int i = 0; i < row->m_count; ++i) cells += m_slots[(*row)[i]] < 0 ? 1 : 0;
            if (cells == 0) continue;
            if (cells != row->m_count) {
                Drop();
                return false;
            }
            if ((!StripOutline(m_outline, m_sc, *row, m_seen, g) && !merge.Run(m_outline, *row)) || !Place(*row)) {
                Drop();
                return false;
            }
        }
        return true;
    }

    // The polygons in slot order: the outlines where their first cells were, the other cells
    // alone; false (the outlines dropped) when memory is short.
    bool Flags()
    {
        const int ns = m_ns;
        m_flags.ReAlloc(ns);
        m_dirs.ReAlloc(ns);
        if (m_flags.m_count != ns || m_dirs.m_count != ns) {
            Drop();
            return false;
        }
        int placed = 0;
        for (int i = 0; i < ns; ++i) {
            const int v = m_slots[i];
            if (v < 0 && m_skip[i] && !m_premerged.m_array[i]) continue;
            m_flags[placed] = m_premerged.m_array[i] ? 1 : 0;
            m_dirs[placed] = m_normals[i];
            ++placed;
        }
        m_flags.m_count = m_dirs.m_count = placed;
        return true;
    }

    void Drop()
    {
        for (int i = 0; i < m_premerged.Count(); ++i) {
            delete m_premerged.m_array[i];
            m_premerged.m_array[i] = nullptr;
        }
    }

    Container<Pol>& Premerged() { return m_premerged; }
    const DynamicArray<unsigned char>& Skip() const { return m_skip; }
    const DynamicArray<unsigned char>& PlacedFlags() const { return m_flags; }
    const DynamicArray<V3>& PlacedDirs() const { return m_dirs; }

private:
    void NormalOf(int i)
    {
        m_normals[i] = V3(0, 0, 0);
        m_hasNormal[i] = 0;
        m_lengths[i] = 0;
        const int m = m_sc.Count(i);
        if (m < 3) return;
        const int* ch = m_sc.Chain(i);
        bool valid = true;
        for (int k = 0; k < m && valid; ++k) valid = ch[k] >= 0 && ch[k] < m_points;
        int corner = -1;
        m_hasNormal[i] = valid && FacingNormal(m_normals[i], corner, m_m.pnts.pos, ch, m, false) ? 1 : 0;
        m_lengths[i] = std::sqrt(m_normals[i].Length2());
    }

    // Whether slot p surely never joins a cell of stack column c: their owners' selections differ,
    // or p's normal and the column's turn apart beyond the angle with a margin.
    bool Apart(int p, int c) const
    {
        if (!m_sc.live[p] || !m_hasNormal[p]) return true;
        if (m_strip[p] >= 0 && m_stacks.StackOf(m_strip[p]) == m_stacks.StackOf(c)) return false;
        const int ep = m_sc.elemI[p], eq = m_stacks.Elem(c);
        if (ep != -1 && eq != -1 && m_m.elem->IsElemSel(ep) != m_m.elem->IsElemSel(eq)) return true;
        if (m_strip[p] >= 0) return m_stacks.Unit(m_strip[p]).Dot(m_stacks.Unit(c)) <= m_cosOut - 1e-9;
        return m_lengths[p] > 0 && m_normals[p].Dot(m_stacks.Unit(c)) <= (m_cosOut - 1e-9) * m_lengths[p];
    }

    // Whether every neighbour over stack t's outer sides is apart from it.
    bool StackKept(int t)
    {
        m_stacks.OuterSides(t, m_sides);
        for (int k = 0; k + 2 < m_sides.m_count; k += 3) {
            const int p = m_sides[k];
            m_found.m_count = 0;
            m_inc.TwoPnt(m_sides[k + 1], m_sides[k + 2], m_found);
            for (int x = 0; x < m_found.m_count; ++x) {
                const int q = m_found[x].pol;
                if (q != p && (q < 0 || q >= m_ns || !Apart(q, m_strip[p]))) return false;
            }
        }
        return true;
    }

    // Slot q, a neighbour of p over an edge, joins p's group when their owners' selections agree
    // and their normals lie within the angle; false when q belongs to a stack p is not apart from.
    bool Join(int p, int q)
    {
        if (q < 0 || q >= m_ns || !m_sc.live[q] || !m_hasNormal[q] || m_groups[q] == m_groups[p]) return true;
        if (m_strip[q] >= 0) return Apart(p, m_strip[q]);
        const int ep = m_sc.elemI[p], eq = m_sc.elemI[q];
        if (ep != -1 && eq != -1 && m_m.elem->IsElemSel(ep) != m_m.elem->IsElemSel(eq)) return true;
        if (!AngleBelow(m_normals[p], m_normals[q], m_lengths[p], m_lengths[q], m_angle, m_cosIn, m_cosOut))
            return true;
        m_rows.Join(m_groups, m_groups[p], q);
        return true;
    }

    // The outline of the cells of row at its first cell's slot.
    bool Place(const DynamicArray<int>& row)
    {
        const int first = row[0];
        const Surf* s = m_m.surfs[m_surf[-1 - m_slots[first]]];
        Pol* pol = new (std::nothrow) Pol(m_m.pnts, m_outline.m_array, m_outline.m_count);
        if (!pol) return false;
        pol->SetElemSketchMat(s->elem, s->sketch, s->mat, 0);
        m_premerged.m_array[first] = pol;
        for (int i = 0; i < row.m_count; ++i) m_skip[row[i]] = 1;
        return true;
    }

    Polys& m_m;
    const DynamicArray<int>& m_slots;
    const DynamicArray<int>& m_corners;
    const DynamicArray<int>& m_surf;
    const double m_angle;
    const int m_ns, m_points;
    const double m_cosIn, m_cosOut;
    SlotChains m_sc;
    DynamicArray<int> m_cellSlot, m_uses, m_strip;
    CellStacks m_stacks;
    DynamicArray<V3> m_normals;
    DynamicArray<unsigned char> m_hasNormal;
    DynamicArray<double> m_lengths;  // of the normals, for the angle tests
    DynamicArray<unsigned char> m_listed, m_listedSlots;
    SlotIncidence m_inc;
    DynamicArray<PolEdgPntI> m_found;
    DynamicArray<int> m_sides, m_members;
    DynamicArray<int> m_groups;
    GroupRows m_rows;
    Container<Pol> m_premerged;
    DynamicArray<unsigned char> m_skip;
    DynamicArray<int> m_outline;
    DynamicArray<int> m_seen;
    DynamicArray<unsigned char> m_flags;
    DynamicArray<V3> m_dirs;
};

}  // namespace

void Polys::SurfToReducedPolysUV(int spanDivs, double angle)
{
    if (uvMaps.Count() != 0 || surfs.Count() == 0) {
        SurfToPolys(spanDivs);
        ReducePolysUV(true, true, angle);
        return;
    }
    FrozenCells f;
    FreezeToCells(f, spanDivs);
    const auto plain = [&] {
        if (PlaceSlots(f, nullptr, nullptr)) ReducePolysUV(true, true, angle);
    };
    if (f.slots.m_count == 0 || IsTopoCurrent()) return plain();
    CellReduction r(*this, f.slots, f.corners, f.grids, f.surf, angle);
    if (!r.Slots() || !r.Stacks() || !r.Normals() || !r.Incidences() || !r.Group() || !r.Outlines() || !r.Flags())
        return plain();
    if (!PlaceSlots(f, &r.Premerged(), &r.Skip())) {
        r.Drop();
        return;
    }
    ReduceMarked(true, true, angle, &r.PlacedFlags(), &r.PlacedDirs());
}
