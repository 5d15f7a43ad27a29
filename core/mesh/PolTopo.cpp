// Polygon topology: the outline merge of BTopo (OutlineMerge) and the point-to-polygon incidences of
// PolTopo with their queries.

#include "core/mesh/PolTopo.h"

#include "core/mesh/Pol.h"
#include "core/mesh/geometry_common.h"
#include "core/sort/Compiler.h"
#include "core/sort/Sort.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Sorts ascending and drops repeats.
void SortUnique(DynamicArray<int>& a)
{
    if (a.m_count > 1) SortArray<int>(a.m_array, 0, a.m_count - 1);
    int kept = 0;
    for (int i = 0; i < a.m_count; ++i)
        if (kept == 0 || a.m_array[i] != a.m_array[kept - 1]) a.m_array[kept++] = a.m_array[i];
    a.m_count = kept;
}

}  // namespace

// ---- outline merge ----

namespace {

// Listed polygons left at or below this many are searched directly when the sides are exact.
constexpr int kScanOpen = 8;

// Outlines at least this long have their cracks repaired around a merge's two joins alone.
constexpr int kJoinRepair = 16;

// The side of a chain between c and d as TwoPntIncidPolys reports it: from the first corners
// holding c and d, that of c when d follows it, that of d when c follows it; -1 when none.
int SideOf(const int* chain, int n, int c, int d)
{
    int i = -1, j = -1;
    for (int k = 0; k < n && (i < 0 || j < 0); ++k) {
        if (i < 0 && chain[k] == c) i = k;
        if (j < 0 && chain[k] == d) j = k;
    }
    if (i < 0 || j < 0) return -1;
    if (j == (i + 1 == n ? 0 : i + 1)) return i;
    if (i == (j + 1 == n ? 0 : j + 1)) return j;
    return -1;
}

// A repeated neighbour or an out-and-back spike: the only chains FixPolygonCrack changes.
bool HasCrack(const DynamicArray<int>& a)
{
    const int n = a.m_count;
    if (n < 3) return false;
    const int* c = a.m_array;
    for (int i = 0; i + 1 < n; ++i)
        if (c[i] == c[i + 1]) return true;
    if (c[n - 1] == c[0]) return true;
    if (n < 4) return false;
    for (int i = 1; i + 1 < n; ++i)
        if (c[i - 1] == c[i + 1]) return true;
    return c[n - 1] == c[1] || c[n - 2] == c[0];
}

// Turns a[0 .. n - 1] left by k places; the shorter part goes through room (std::rotate when it
// cannot be had).
template <class T>
void RotateLeft(T* a, int n, int k, DynamicArray<unsigned char>& room)
{
    if (k <= 0 || k >= n) return;
    T head[16];
    if (k <= 16) {
        for (int i = 0; i < k; ++i) head[i] = a[i];
        for (int i = 0; i < n - k; ++i) a[i] = a[i + k];
        for (int i = 0; i < k; ++i) a[n - k + i] = head[i];
        return;
    }
    const int part = std::min(k, n - k);
    const size_t bytes = sizeof(T) * size_t(part);
    if (size_t(room.m_capacity) < bytes) room.ReAllocMem(int(std::max(bytes, 2 * size_t(room.m_capacity))));
    if (size_t(room.m_capacity) < bytes) {
        std::rotate(a, a + k, a + n);
        return;
    }
    if (k == part) {
        std::memcpy(room.m_array, a, bytes);
        std::memmove(a, a + k, sizeof(T) * size_t(n - k));
        std::memcpy(a + (n - k), room.m_array, bytes);
    } else {
        std::memcpy(room.m_array, a + k, bytes);
        std::memmove(a + part, a, sizeof(T) * size_t(k));
        std::memcpy(a, room.m_array, bytes);
    }
}

bool SamePair(int a, int b, int c, int d) { return (a == c && b == d) || (a == d && b == c); }

// n entries of room; false when memory is short.
template <class T>
bool Room(DynamicArray<T>& a, int n)
{
    a.m_count = 0;
    a.ReAllocMem(n);
    return a.m_capacity >= n;
}

// FixPolygonCrack on out, with the per-side flags carried: a side keeps its flag when it is a side
// of the chain before the repair, or joins the same two points as a flagged one (a side's flag
// depends on its two points only). Without memory for that every flag is cleared. False when the
// flags could not follow.
bool FixCrackKeepingSides(DynamicArray<int>& out, UnifyScratch& s)
{
    const int n = out.m_count;
    bool kept = Room(s.next, n) && Room(s.origin, n) && Room(s.nextDead, n);
    if (kept) {
        std::memcpy(s.next.m_array, out.m_array, sizeof(int) * size_t(n));
        s.next.m_count = n;
        for (int i = 0; i < n; ++i) s.origin.m_array[i] = i;
        s.origin.m_count = n;
    }
    s.removed.m_count = 0;
    FixPolygonCrack<int>(kept ? &s.removed : nullptr, out);
    if (kept)
        for (int r = 0; r < s.removed.m_count; ++r) {
            const int at = s.removed.m_array[r];
            if (at < 0 || at >= s.origin.m_count) break;
            s.origin.m_array = DeleteItemInArray(s.origin.m_array, s.origin.m_count, at);
        }
    const int m = out.m_count;
    kept = kept && s.origin.m_count == m;
    if (kept) {
        const int* pre = s.next.m_array;
        const unsigned char* dead = s.dead.m_array;
        for (int i = 0; i < m; ++i) {
            const int o = s.origin.m_array[i], o2 = s.origin.m_array[(i + 1) % m];
            const int after = (o + 1) % n, before = (o2 + n - 1) % n;
            unsigned char f = 0;
            if (o2 == after) f = dead[o];
            else
                f = (dead[o] && SamePair(pre[o], pre[after], pre[o], pre[o2])) ||
                    (dead[before] && SamePair(pre[before], pre[o2], pre[o], pre[o2]));
            s.nextDead.m_array[i] = f;
        }
        s.nextDead.m_count = m;
        s.dead.Swap(s.nextDead);
        return true;
    }
    s.dead.ReAlloc(m);
    if (s.dead.m_count != m) return false;
    if (m > 0) std::memset(s.dead.m_array, 0, size_t(m));
    return true;
}

}  // namespace

template <class I>
void BTopo<I>::UnifyPolys(DynamicArray<int>& out, DynamicArray<int>& list, DynamicArray<int>* groups) const
{
    UnifyScratch s;
    UnifyPolys(out, list, groups, s, false);
}

namespace {

// The outline merge of BTopo::UnifyPolys over the caller's work arrays.
template <class I>
class OutlineMerge {
public:
    OutlineMerge(const BTopo<I>& topo, DynamicArray<int>& out, const DynamicArray<int>& list,
                 const DynamicArray<int>* groups, UnifyScratch& s, bool exactSides)
        : m_topo(topo), m_out(out), m_list(list), m_groups(groups), m_s(s), m_exact(exactSides)
    {
    }

    void Run()
    {
        if (!Open()) return;
        const bool more = StartOutline();
        m_len = m_out.m_count;
        if (more) Grow();
        Flatten();
        if (m_sides) EmptySides();
    }

private:
    // A polygon found on an outline side: its chain of m corners, the side's first entry e in it,
    // its open entry at.
    struct Found {
        int q = -1, e = -1, at = -1, m = 0;
        const I* qc = nullptr;
    };

    const BTopo<I>& m_topo;
    DynamicArray<int>& m_out;
    const DynamicArray<int>& m_list;
    const DynamicArray<int>* m_groups;
    UnifyScratch& m_s;
    const bool m_exact;
    int m_np = 0, m_first = -1, m_firstGroup = 0, m_n0 = 0;
    bool m_grouped = false;
    const I* m_c0 = nullptr;
    bool m_scan = false;   // the open polygons searched directly
    bool m_sides = false;  // the open polygons found through the table of sides
    int m_remaining = 0;   // open polygons not merged yet
    bool m_clean = false;  // the outline has no crack (HasCrack is false)
    // The outline as a ring in out's buffer (and its side flags in the same places of s.dead): entry
    // i at Phys(i), m_start the place of entry 0. Turning it moves the shorter part only.
    int m_start = 0, m_len = 0;
    int m_work = 0;  // steps left to the repair at the joins
    // The repair at the joins: per outline entry, zero between merges, 1 once taken out, 2 while
    // being taken out; what it took out, is taking out and looks at.
    DynamicArray<unsigned char> m_gone;
    DynamicArray<int> m_goneAt, m_drop, m_near;

    // The open polygons: the listed ones, ascending, each once, less those merged; every other
    // polygon is locked. With exact sides and few of them left they are searched directly (in
    // ascending order, as TwoPntIncidPolys would report them). False when there is nothing to merge
    // into (out untouched).
    bool Open()
    {
        m_np = m_topo.PolCount();
        if (m_list.m_count <= 0 || m_np <= 0) return false;
        m_first = m_list[0];
        if (m_first < 0 || m_first >= m_np) return false;
        m_grouped = m_groups != nullptr && m_groups->m_count >= m_np;
        m_firstGroup = m_grouped ? m_groups->m_array[m_first] : 0;
        m_c0 = m_topo.PolPntArray(m_first);
        m_n0 = m_c0 ? m_topo.PolPntCount(m_first) : 0;
        if (!Room(m_s.open, m_list.m_count)) return false;
        if (m_exact && m_list.m_count - 1 <= kScanOpen) {
            if (!OpenForScan()) return false;
        } else if (!OpenWithFlags()) {
            return false;
        }
        if (m_exact && !m_scan && m_remaining > 0 && m_remaining <= kScanOpen) EnterScan(m_n0);
        if (m_exact && !m_scan && m_remaining > 0) m_sides = FillSides();
        return true;
    }

    static uint64_t SideKey(int a, int b)
    {
        const uint32_t lo = uint32_t(std::min(a, b)), hi = uint32_t(std::max(a, b));
        return (uint64_t(lo) << 32 | hi) + 1;  // never 0, the empty slot
    }
    int SlotOf(uint64_t key) const
    {
        const int mask = m_s.sideKeys.m_count - 1;
        int at = int(((key * 0x9e3779b97f4a7c15ull) >> 32) & uint64_t(mask));
        while (m_s.sideKeys.m_array[at] != 0 && m_s.sideKeys.m_array[at] != key) at = (at + 1) & mask;
        return at;
    }

    // The open polygons' sides by their two points, each key's entries in ascending order: with
    // exact sides the polygons TwoPntIncidPolys would report. False (the topology asked instead)
    // when a polygon has fewer than three corners or memory is short.
    bool FillSides()
    {
        UnifyScratch& s = m_s;
        // Each open polygon's chain is asked for once, kept for the fill and the searches.
        if (!Room(s.chains, s.open.m_count) || !Room(s.corners, s.open.m_count)) return false;
        int sides = 0;
        for (int k = 0; k < s.open.m_count; ++k) {
            const int q = s.open.m_array[k];
            const I* qc = m_topo.PolPntArray(q);
            const int m = qc ? m_topo.PolPntCount(q) : 0;
            s.chains.m_array[k] = qc;
            s.corners.m_array[k] = m;
            if (m > 0 && m < 3) return false;
            sides += m;
        }
        s.chains.m_count = s.corners.m_count = s.open.m_count;
        int slots = 16;
        while (slots < 2 * sides) slots *= 2;
        const uint64_t* had = s.sideKeys.m_array;
        if (!Room(s.sideKeys, slots)) return false;
        if (s.sideKeys.m_array != had) s.sideZeroed = 0;  // a new buffer
        if (!Room(s.sideFirst, slots) || !Room(s.sideOpen, sides) || !Room(s.sideEdge, sides) ||
            !Room(s.sideNext, sides) || !Room(s.sideUsed, sides))
            return false;
        if (s.sideZeroed < slots) {
            std::memset(s.sideKeys.m_array + s.sideZeroed, 0, sizeof(uint64_t) * size_t(slots - s.sideZeroed));
            s.sideZeroed = slots;
        }
        s.sideKeys.m_count = s.sideFirst.m_count = slots;
        int t = 0, used = 0;
        for (int k = s.open.m_count - 1; k >= 0; --k) {
            const I* qc = s.chains.m_array[k];
            const int m = s.corners.m_array[k];
            for (int e = 0; e < m; ++e, ++t) {
                const uint64_t key = SideKey(qc[e], qc[e + 1 == m ? 0 : e + 1]);
                const int at = SlotOf(key);
                if (s.sideKeys.m_array[at] == 0) {
                    s.sideKeys.m_array[at] = key;
                    s.sideFirst.m_array[at] = -1;
                    s.sideUsed.m_array[used++] = at;
                }
                s.sideOpen.m_array[t] = k;
                s.sideEdge.m_array[t] = e;
                s.sideNext.m_array[t] = s.sideFirst.m_array[at];
                s.sideFirst.m_array[at] = t;
            }
        }
        s.sideOpen.m_count = s.sideEdge.m_count = s.sideNext.m_count = t;
        s.sideUsed.m_count = used;
        return true;
    }

    // The slots the table of sides filled emptied again.
    void EmptySides()
    {
        UnifyScratch& s = m_s;
        for (int u = 0; u < s.sideUsed.m_count; ++u) s.sideKeys.m_array[s.sideUsed.m_array[u]] = 0;
        s.sideUsed.m_count = 0;
    }

    // The listed polygons other than the first, inserted in ascending order, for the direct search.
    bool OpenForScan()
    {
        UnifyScratch& s = m_s;
        for (int i = 1; i < m_list.m_count; ++i) {
            const int q = m_list.m_array[i];
            if (q < 0 || q >= m_np || q == m_first) continue;
            int k = s.open.m_count;
            while (k > 0 && s.open.m_array[k - 1] > q) --k;
            if (k > 0 && s.open.m_array[k - 1] == q) continue;
            for (int x = s.open.m_count; x > k; --x) s.open.m_array[x] = s.open.m_array[x - 1];
            s.open.m_array[k] = q;
            ++s.open.m_count;
        }
        m_remaining = s.open.m_count;
        return m_remaining == 0 || FillScan(m_n0);
    }

    // The listed polygons sorted, the first one flagged as merged.
    bool OpenWithFlags()
    {
        UnifyScratch& s = m_s;
        for (int i = 0; i < m_list.m_count; ++i)
            if (m_list.m_array[i] >= 0 && m_list.m_array[i] < m_np)
                s.open.m_array[s.open.m_count++] = m_list.m_array[i];
        std::sort(s.open.m_array, s.open.m_array + s.open.m_count);
        s.open.m_count = int(std::unique(s.open.m_array, s.open.m_array + s.open.m_count) - s.open.m_array);
        if (!Room(s.merged, s.open.m_count)) return false;
        s.merged.m_count = s.open.m_count;
        std::memset(s.merged.m_array, 0, size_t(s.open.m_count));
        s.merged.m_array[std::lower_bound(s.open.m_array, s.open.m_array + s.open.m_count, m_first) - s.open.m_array] =
            1;
        m_remaining = s.open.m_count - 1;
        return true;
    }

    // The open polygons' chains for the direct search; the outline gets its final room at once, each
    // merge adding a polygon's corners less two.
    bool FillScan(int extra)
    {
        UnifyScratch& s = m_s;
        if (!Room(s.chains, s.open.m_count) || !Room(s.corners, s.open.m_count)) return false;
        int grow = extra;
        for (int k = 0; k < s.open.m_count; ++k) {
            const int q = s.open.m_array[k];
            const I* qc = m_topo.PolPntArray(q);
            s.chains.m_array[k] = qc;
            s.corners.m_array[k] = qc ? m_topo.PolPntCount(q) : 0;
            if (s.corners.m_array[k] > 2) grow += s.corners.m_array[k] - 2;
        }
        s.chains.m_count = s.corners.m_count = s.open.m_count;
        m_out.ReAllocMem(m_out.m_count + grow);
        m_scan = true;
        return true;
    }

    // From the merged flags to the direct search once few are left.
    void EnterScan(int extra)
    {
        UnifyScratch& s = m_s;
        int k = 0;
        for (int i = 0; i < s.open.m_count; ++i)
            if (!s.merged.m_array[i]) s.open.m_array[k++] = s.open.m_array[i];
        s.open.m_count = s.merged.m_count = k;
        if (k > 0) std::memset(s.merged.m_array, 0, size_t(k));
        FillScan(extra);
    }

    int OpenAt(int q) const
    {
        const int* at = std::lower_bound(m_s.open.m_array, m_s.open.m_array + m_s.open.m_count, q);
        return at != m_s.open.m_array + m_s.open.m_count && *at == q ? int(at - m_s.open.m_array) : -1;
    }

    // The first polygon's chain as the outline; false when nothing is left to merge or memory is short.
    bool StartOutline()
    {
        if (m_out.m_capacity < m_out.m_count + m_n0) m_out.ReAllocMem(m_out.m_count + m_n0);
        if (m_out.m_capacity < m_out.m_count + m_n0) return false;
        for (int k = 0; k < m_n0; ++k) m_out.m_array[m_out.m_count + k] = m_c0[k];
        m_out.m_count += m_n0;
        return m_remaining != 0;
    }

    // The first open polygon having the side c-d, by the direct search.
    Found FindByScan(int c, int d) const
    {
        const UnifyScratch& s = m_s;
        Found f;
        for (int k = 0; k < s.open.m_count; ++k) {
            const int* kc = s.chains.m_array[k];  // null once merged
            const int side = kc ? SideOf(kc, s.corners.m_array[k], c, d) : -1;
            if (side < 0 || (m_grouped && m_groups->m_array[s.open.m_array[k]] != m_firstGroup)) continue;
            f.q = s.open.m_array[k];
            f.e = side;
            f.at = k;
            f.qc = kc;
            f.m = s.corners.m_array[k];
            break;
        }
        return f;
    }

    // The same through TwoPntIncidPolys.
    Found FindByTopo(int c, int d)
    {
        UnifyScratch& s = m_s;
        Found f;
        s.found.m_count = 0;
        m_topo.TwoPntIncidPolys(c, d, s.found, false);
        for (int i = 0; i < s.found.m_count; ++i) {
            const int p = s.found.m_array[i].pol;
            if (p < 0 || p >= m_np) continue;
            const int k = OpenAt(p);
            if (k < 0 || s.merged.m_array[k] || (m_grouped && m_groups->m_array[p] != m_firstGroup)) continue;
            f.q = p;
            f.e = s.found.m_array[i].edg;
            f.at = k;
            f.qc = m_topo.PolPntArray(p);
            f.m = f.qc ? m_topo.PolPntCount(p) : 0;
            break;
        }
        return f;
    }

    // The same through the table of sides.
    Found FindBySides(int c, int d) const
    {
        const UnifyScratch& s = m_s;
        Found f;
        const int at = SlotOf(SideKey(c, d));
        if (s.sideKeys.m_array[at] == 0) return f;
        for (int t = s.sideFirst.m_array[at]; t >= 0; t = s.sideNext.m_array[t]) {
            const int k = s.sideOpen.m_array[t];
            const int p = s.open.m_array[k];
            if (s.merged.m_array[k] || (m_grouped && m_groups->m_array[p] != m_firstGroup)) continue;
            f.q = p;
            f.e = s.sideEdge.m_array[t];
            f.at = k;
            f.qc = s.chains.m_array[k];
            f.m = s.corners.m_array[k];
            break;
        }
        return f;
    }

    int Cap() const { return m_out.m_capacity; }
    int Phys(int i) const
    {
        const int x = m_start + i;
        return x >= Cap() ? x - Cap() : x;
    }
    int& At(int i) { return m_out.m_array[Phys(i)]; }
    unsigned char& DeadAt(int i) { return m_s.dead.m_array[Phys(i)]; }

    // The ring laid out from the buffer's start again (out's and, without the direct search, the
    // flags' counts set to it).
    void Flatten()
    {
        UnifyScratch& s = m_s;
        const bool flags = !m_scan && s.dead.m_capacity >= Cap();
        if (m_start != 0) {
            if (m_start + m_len <= Cap()) {
                std::memmove(m_out.m_array, m_out.m_array + m_start, sizeof(int) * size_t(m_len));
                if (flags) std::memmove(s.dead.m_array, s.dead.m_array + m_start, size_t(m_len));
            } else {
                RotateLeft(m_out.m_array, Cap(), m_start, s.turn);
                if (flags) RotateLeft(s.dead.m_array, Cap(), m_start, s.turn);
            }
            m_start = 0;
        }
        m_out.m_count = m_len;
        if (flags) s.dead.m_count = m_len;
    }

    // Room for len entries (and their flags without the direct search); false when memory is short.
    bool RingRoom(int len)
    {
        UnifyScratch& s = m_s;
        if (Cap() < len) {
            Flatten();
            m_out.ReAllocMem(std::max(len, 2 * Cap()));
            if (Cap() < len) return false;
        }
        if (!m_scan && s.dead.m_capacity < Cap()) {
            Flatten();
            s.dead.ReAllocMem(Cap());
            if (s.dead.m_capacity < Cap()) return false;
        }
        return true;
    }

    // The ring turned left by k entries, 0 < k < m_len: the shorter part moved across the free room.
    void Turn(int k)
    {
        const int cap = Cap(), n = m_len;
        int* a = m_out.m_array;
        unsigned char* dead = m_scan ? nullptr : m_s.dead.m_array;
        if (k <= 0 || k >= n) return;
        if (n == cap) {
            m_start = (m_start + k) % cap;
            return;
        }
        // The shorter part moves by n places forward (its first k entries) or back (the last
        // n - k), in runs that stay clear of the ring's wrap. A run only overwrites places an
        // earlier run has read, so the runs go in the order the entries would one by one.
        const bool forward = k <= n - k;
        const int len = forward ? k : n - k;
        const int from = forward ? m_start : (m_start + k) % cap;
        const int to = forward ? (m_start + n) % cap : (m_start + k + cap - n) % cap;
        int runs[3][3], count = 0;
        for (int u = 0; u < len;) {
            const int src = (from + u) % cap, dst = (to + u) % cap;
            const int run = std::min(len - u, std::min(cap - src, cap - dst));
            runs[count][0] = src;
            runs[count][1] = dst;
            runs[count++][2] = run;
            u += run;
        }
        for (int r = 0; r < count; ++r) {
            const int* run = runs[forward ? r : count - 1 - r];
            std::memmove(a + run[1], a + run[0], sizeof(int) * size_t(run[2]));
            if (dead) std::memmove(dead + run[1], dead + run[0], size_t(run[2]));
        }
        m_start = forward ? (m_start + k) % cap : (m_start + cap - len) % cap;
    }

    // The first side from entry j on without a flag; m_len when none.
    int NextOpenSide(int j) const
    {
        const unsigned char* dead = m_s.dead.m_array;
        const int p = Phys(j), left = m_len - j;
        const int first = std::min(left, Cap() - p);
        if (const void* at = std::memchr(dead + p, 0, size_t(first)))
            return j + int(static_cast<const unsigned char*>(at) - (dead + p));
        if (const void* at = std::memchr(dead, 0, size_t(left - first)))
            return j + first + int(static_cast<const unsigned char*>(at) - dead);
        return m_len;
    }

    // Merges f across the outline's side j: the outline from d around to the entry before c, then
    // f from c around to the entry before d, its direction read from its own chain. False when memory
    // is short.
    bool Splice(int j, const Found& f)
    {
        UnifyScratch& s = m_s;
        const int n = m_len, m = f.m, e = f.e;
        const int c = At(j);
        const I* qc = f.qc;
        const int len = n - 1 + m - 1;
        if (!RingRoom(std::max(len, n))) return false;
        Turn(j + 1 == n ? 0 : j + 1);
        m_len = std::max(len, n);
        // The run from entry n - 1 on.
        int t = 0;
        if (qc[e] == c) {  // qc[e], qc[e - 1], ... down to qc[e + 2], cyclic
            for (int k = e; k >= 0 && t + 1 < m; --k) At(n - 1 + t++) = qc[k];
            for (int k = m - 1; t + 1 < m; --k) At(n - 1 + t++) = qc[k];
        } else {  // qc[e + 1], qc[e + 2], ... up to qc[e - 1], cyclic
            for (int k = e + 1; k < m && t + 1 < m; ++k) At(n - 1 + t++) = qc[k];
            for (int k = 0; t + 1 < m; ++k) At(n - 1 + t++) = qc[k];
        }
        m_len = len;
        m_out.m_count = len;
        if (m_scan) {
            s.chains.m_array[f.at] = nullptr;
        } else {
            for (int i = 0; i + 1 < m; ++i) DeadAt(n - 1 + i) = 0;
            // The side into c survives only when q's run starts at c.
            if (n >= 2 && (m < 2 || At(n - 1) != c)) DeadAt(n - 2) = 0;
            s.merged.m_array[f.at] = 1;
        }
        return true;
    }

    // The entries next to x in the outline, stepping over those a repair at the joins took out.
    int After(int x)
    {
        const unsigned char* gone = m_gone.m_array;
        const int len = m_len;
        do {
            x = x + 1 == len ? 0 : x + 1;
            --m_work;
        } while (gone[x] == 1);
        return x;
    }
    int Before(int x)
    {
        const unsigned char* gone = m_gone.m_array;
        const int len = m_len;
        do {
            x = x == 0 ? len - 1 : x - 1;
            --m_work;
        } while (gone[x] == 1);
        return x;
    }

    // The position of entry x in the outline less the entries taken out.
    int IndexOf(int x)
    {
        int t = x;
        for (int k = 0; k < m_goneAt.m_count; ++k)
            if (m_goneAt.m_array[k] < x) --t;
        m_work -= m_goneAt.m_count;
        return t;
    }

    // Clears the flags of the entries taken out or flagged; false.
    bool ForgetGone()
    {
        for (int k = 0; k < m_goneAt.m_count; ++k) m_gone.m_array[m_goneAt.m_array[k]] = 0;
        for (int k = 0; k < m_drop.m_count; ++k) m_gone.m_array[m_drop.m_array[k]] = 0;
        m_goneAt.m_count = m_drop.m_count = 0;
        return false;
    }

    // Takes the entries m_goneAt lists (ascending) out of the ring, their marks cleared. The ring is
    // cut at the widest gap between two of them: the entries before it move up to the gap and the
    // ring's start with them, the ones after it move down, so a repair at the joins moves only the
    // entries near the ring's ends.
    void TakeOutGone()
    {
        const int* g = m_goneAt.m_array;
        const int count = m_goneAt.m_count, len = m_len;
        unsigned char* dead = m_scan ? nullptr : m_s.dead.m_array;
        int split = 0, best = len - g[0];
        for (int k = 1; k <= count; ++k) {
            const int cost = g[k - 1] + 1 + (k < count ? len - g[k] : 0);
            if (cost < best) best = cost, split = k;
        }
        // After the cut: entries move down over the ones taken out.
        if (split < count) {
            int to = g[split];
            for (int k = split; k < count; ++k) {
                const int end = k + 1 < count ? g[k + 1] : len;
                for (int x = g[k] + 1; x < end; ++x, ++to) {
                    At(to) = At(x);
                    if (dead) DeadAt(to) = DeadAt(x);
                }
            }
        }
        // Before it: entries move up, the start following.
        if (split > 0) {
            int to = g[split - 1];
            for (int k = split - 1; k >= 0; --k) {
                const int from = k > 0 ? g[k - 1] + 1 : 0;
                for (int x = g[k] - 1; x >= from; --x, --to) {
                    At(to) = At(x);
                    if (dead) DeadAt(to) = DeadAt(x);
                }
            }
            m_start = Phys(split);
        }
        for (int k = 0; k < count; ++k) m_gone.m_array[g[k]] = 0;
    }

    // FixPolygonCrack (and the side flags FixCrackKeepingSides gives) after a merge into an outline
    // that had no crack, n its count then. Every corner but those of the merged run (entries n - 1
    // on, c first) and the two joins (c, and d at entry 0) keeps the neighbours it had, so the
    // spikes of each pass lie among those entries and the ones beside what an earlier pass took
    // out: they alone are looked at, in chain order, widened and stepped over as the whole repair
    // does; the entries to drop are flagged and taken out at the end. False, the outline untouched,
    // when a repeated point is found, the outline gets short or the walk long (the whole repair
    // then does the work), or memory is short.
    bool RepairAtJoins(int n)
    {
        UnifyScratch& s = m_s;
        const int len = m_len;
        const auto pt = [this](int x) { return At(x); };
        if (n < 4 || len < kJoinRepair) return false;
        // Most merges leave no spike: entries 0, 1 and n - 2 on, none taken out yet, each between
        // two different points and apart from its next one.
        bool spike = false;
        for (int x = 0; x < len && !spike; x = x == 1 ? std::max(2, n - 2) : x + 1) {
            const int a = pt(x == 0 ? len - 1 : x - 1), b = pt(x), c = pt(x + 1 == len ? 0 : x + 1);
            spike = a == c || b == c;
        }
        if (!spike) return true;
        if (m_gone.m_count < len) {
            const int had = m_gone.m_count;
            m_gone.ReAlloc(std::max(len, 2 * had));
            if (m_gone.m_count < len) return false;
            std::memset(m_gone.m_array + had, 0, size_t(m_gone.m_count - had));
        }
        if (!Room(m_near, n < len ? len - n + 5 : 4) || !Room(m_goneAt, 8) || !Room(m_drop, 8)) return false;
        m_near.m_array[m_near.m_count++] = 0;
        m_near.m_array[m_near.m_count++] = 1;
        for (int x = n - 2; x < len; ++x) m_near.m_array[m_near.m_count++] = x;
        for (int k = 0; k < m_near.m_count; ++k) {
            const int x = m_near.m_array[k];
            if (pt(x) == pt(x + 1 == len ? 0 : x + 1)) return false;
        }
        m_work = 4 * len + 64;
        int count = len;
        for (;;) {
            if (count < kJoinRepair) return ForgetGone();
            // The candidates still in, ascending, each once.
            int kept = 0;
            std::sort(m_near.m_array, m_near.m_array + m_near.m_count);
            for (int k = 0; k < m_near.m_count; ++k) {
                const int x = m_near.m_array[k];
                if (m_gone.m_array[x] == 0 && (kept == 0 || m_near.m_array[kept - 1] != x)) m_near.m_array[kept++] = x;
            }
            m_near.m_count = kept;
            const int candidates = kept;
            int allowed = 0, found = 0;
            for (int k = 0; k < candidates; ++k) {
                const int x = m_near.m_array[k];
                const int prev = Before(x), next = After(x);
                if (pt(prev) != pt(next)) continue;
                const int t = IndexOf(x);
                if (t < allowed) continue;
                int w = 0;
                for (int a = Before(prev), b = After(next); 3 + 2 * (w + 1) <= count && pt(a) == pt(b);
                     a = Before(a), b = After(b))
                    ++w;
                // Entries t - 1 - w to t + w go; the ones beside them become candidates.
                int y = prev, z = x;
                for (int i = 0; i <= w; ++i, y = Before(y), z = After(z)) {
                    for (const int e : {y, z})
                        if (m_gone.m_array[e] == 0) {
                            m_gone.m_array[e] = 2;
                            m_drop.Add(e, len);
                        }
                }
                m_near.Add(y, len);
                m_near.Add(z, len);
                ++found;
                allowed = t + w + 2;
                if (m_work < 0) return ForgetGone();
            }
            if (m_work < 0) return ForgetGone();
            if (found == 0) break;
            for (int k = 0; k < m_drop.m_count; ++k) {
                m_gone.m_array[m_drop.m_array[k]] = 1;
                m_goneAt.Add(m_drop.m_array[k], len);
            }
            count -= m_drop.m_count;
            m_drop.m_count = 0;
            if (m_goneAt.m_count != len - count) return ForgetGone();
        }
        if (m_goneAt.m_count == 0) return true;
        // Each side now joining entries o and o2 that were not neighbours keeps a flag when one of
        // the sides it came from had it between the same two points.
        m_drop.m_count = 0;
        bool clean = true;
        for (int k = 0; k < m_near.m_count; ++k) {
            const int o = m_near.m_array[k];
            if (m_gone.m_array[o]) continue;
            const int o2 = After(o);
            const int po = At(o), po2 = At(o2);
            if (po == po2) clean = false;
            const int after = o + 1 == len ? 0 : o + 1;
            if (m_scan || o2 == after) continue;
            const int before = o2 == 0 ? len - 1 : o2 - 1;
            const bool f = (DeadAt(o) && SamePair(po, At(after), po, po2)) ||
                           (DeadAt(before) && SamePair(At(before), po2, po, po2));
            m_drop.Add(o, len);
            m_drop.Add(f ? 1 : 0, len);
        }
        for (int k = 0; k + 1 < m_drop.m_count; k += 2)
            DeadAt(m_drop.m_array[k]) = (unsigned char)m_drop.m_array[k + 1];
        m_drop.m_count = 0;
        std::sort(m_goneAt.m_array, m_goneAt.m_array + m_goneAt.m_count);
        TakeOutGone();
        m_len = m_out.m_count = count;
        if (!m_scan) s.dead.m_count = count;
        m_goneAt.m_count = 0;
        m_clean = clean;
        return true;
    }

    // Side by side around the outline, merging the polygon found on each; after a merge the scan
    // restarts at the outline's start, stepping over flagged sides. The side flags serve the
    // searches through TwoPntIncidPolys; the direct search is cheap enough to ask every side again.
    void Grow()
    {
        UnifyScratch& s = m_s;
        if (!m_scan) {
            s.dead.ReAlloc(m_len);
            if (s.dead.m_count != m_len) return;
            std::memset(s.dead.m_array, 0, size_t(m_len));
            if (!RingRoom(m_len)) return;
        }
        m_clean = !HasCrack(m_out);
        for (int j = 0; j < m_len;) {
            if (!m_scan && DeadAt(j)) {
                j = NextOpenSide(j);  // on to the next side without a flag
                continue;
            }
            const int n = m_len;
            const int c = At(j), d = At(j + 1 == n ? 0 : j + 1);
            const Found f = m_scan ? FindByScan(c, d) : m_sides ? FindBySides(c, d) : FindByTopo(c, d);
            if (f.q < 0 || !f.qc || f.e < 0 || f.e >= f.m) {
                if (!m_scan) DeadAt(j) = 1;
                ++j;
                continue;
            }
            if (!Splice(j, f)) return;
            --m_remaining;
            if (!m_clean || !RepairAtJoins(n)) {
                Flatten();
                m_clean = !HasCrack(m_out);
                if (!m_clean) {
                    if (m_scan) FixPolygonCrack<int>(nullptr, m_out);
                    else if (!FixCrackKeepingSides(m_out, s)) return;
                    m_len = m_out.m_count;
                    if (!m_scan && !RingRoom(m_len)) return;
                    m_clean = !HasCrack(m_out);
                }
            }
            if (m_remaining == 0) return;
            // The table of sides answers as fast as the direct search and keeps the flags.
            if (m_exact && !m_scan && !m_sides && m_remaining <= kScanOpen) {
                Flatten();
                EnterScan(0);
            }
            j = 0;
        }
    }
};

}  // namespace

// A side that no open polygon has keeps none: polygons only ever leave the open set. So each
// side is asked once, its flag carried while the outline turns, grows and loses cracks; the scan
// that restarts from the outline's start after every merge only steps over flagged sides.
template <class I>
void BTopo<I>::UnifyPolys(DynamicArray<int>& out, const DynamicArray<int>& list, const DynamicArray<int>* groups,
                          UnifyScratch& s, bool exactSides) const
{
    OutlineMerge<I>(*this, out, list, groups, s, exactSides).Run();
}

// ---- filling and maintenance ----

template <class T, class P>
const P* PolTopo<T, P>::PolAt(int p) const
{
    if (!pols || p < 0 || p >= pols->Count()) return nullptr;
    return (*pols)[p];
}

template <class T, class P>
const DynamicArray<PolPntI>* PolTopo<T, P>::List(int pt) const
{
    if (pt < 0 || pt >= pntPolI.Count()) return nullptr;
    return pntPolI[pt];
}

template <class T, class P>
bool PolTopo<T, P>::Uses(int p, int pt) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (!l) return false;
    for (int i = 0; i < l->m_count; ++i)
        if (l->m_array[i].pol == p) return true;
    return false;
}

template <class T, class P>
bool PolTopo<T, P>::ResizeTable()
{
    if (!pnts || pnts->m_count <= 0 || !pols) return false;
    return pntPolI.Resize(pnts->m_count);
}

template <class T, class P>
bool PolTopo<T, P>::FillShared(const DynamicArray<int>* list)
{
    const int n = pntPolI.Count();
    if (!pntPolI.AllEmpty()) return false;
    // One pass over the polygons: their chains copied in order, the entries counted per point in
    // a compact array (turned into each list's end as the entries are placed).
    const int count = list ? list->m_count : pols->Count();
    DynamicArray<int> corners, flat, ends;
    corners.ReAllocMem(count);
    ends.ReAlloc(n);
    if (corners.m_capacity < count || ends.m_count != n) return false;
    std::memset(ends.m_array, 0, sizeof(int) * std::size_t(n));
    // Room for four corners a polygon at once: a large mesh's copy is not grown and moved again
    // and again (longer chains still grow it below).
    if (count > 0) flat.ReAllocMem(int(std::min<int64_t>(4 * int64_t(count), INT32_MAX / 2)));
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        // Only the chain's header is read of a polygon: its line (two when it straddles) is
        // fetched, not the whole object, so more polygons are under way at once.
        if (i + 16 < count)
            if (const P* a = PolAt(list ? (*list)[i + 16] : i + 16)) {
                KALDO_PREFETCH(&a->chain.m_array);
                KALDO_PREFETCH(&a->chain.m_count);
            }
        if (i + 8 < count)
            if (const P* a = PolAt(list ? (*list)[i + 8] : i + 8)) KALDO_PREFETCH(a->chain.m_array);
        const P* pol = PolAt(list ? (*list)[i] : i);
        const int c = pol ? pol->chain.m_count : 0;
        corners.m_array[corners.m_count++] = c;
        if (c == 0) continue;
        if (flat.m_count + c > flat.m_capacity) flat.ReAllocMem(flat.m_count + std::max(c, flat.m_count / 2 + 64));
        if (flat.m_count + c > flat.m_capacity) return false;
        std::memcpy(flat.m_array + flat.m_count, pol->chain.m_array, sizeof(int) * std::size_t(c));
        for (int j = 0; j < c; ++j) {
            const int pt = flat.m_array[flat.m_count + j];
            if (pt < 0 || pt >= n) continue;
            ++ends.m_array[pt];
            ++total;
        }
        flat.m_count += c;
    }
    PolPntI* shared = nullptr;
    if (!ListStarts(ends, total, shared)) return false;
    for (int i = 0, at = 0; i < count; ++i) {
        const int p = list ? (*list)[i] : i;
        const int c = corners.m_array[i];
        for (int j = 0; j < c; ++j) {
            const int pt = flat.m_array[at + j];
            if (pt >= 0 && pt < n) shared[ends.m_array[pt]++] = PolPntI{p, j};
        }
        at += c;
    }
    pntPolI.Adopt(shared, total, ends.m_array);
    return true;
}

template <class T, class P>
void PolTopo<T, P>::AllocPntPolI()
{
    if (!ResizeTable()) return;
    if (FillShared(nullptr)) {
        KALDO_ASSERT(pntPolI.IsValid(), "incidence lists outside their shared buffer");
        return;
    }
    for (int p = 0; p < pols->Count(); ++p)
        if ((*pols)[p]) AddPolPntPolI(p);
}

template <class T, class P>
void PolTopo<T, P>::AllocPntPolI(const DynamicArray<int>& list)
{
    if (!ResizeTable()) return;
    if (FillShared(&list)) {
        KALDO_ASSERT(pntPolI.IsValid(), "incidence lists outside their shared buffer");
        return;
    }
    for (int i = 0; i < list.m_count; ++i)
        if (PolAt(list[i])) AddPolPntPolI(list[i]);
}

template <class T, class P>
void PolTopo<T, P>::AddPolPntPolI(int p)
{
    const P* pol = PolAt(p);
    if (!pol) return;
    for (int j = 0; j < pol->chain.m_count; ++j) {
        const int pt = pol->chain[j];
        if (pt < 0 || pt >= pntPolI.Count()) continue;
        pntPolI.Add(pt, PolPntI{p, j}, 4);
    }
}

template <class T, class P>
void PolTopo<T, P>::RemovePol(int p)
{
    const P* pol = PolAt(p);
    if (!pol) return;
    for (int j = 0; j < pol->chain.m_count; ++j) {
        const int pt = pol->chain[j];
        if (pt >= 0 && pt < pntPolI.Count()) pntPolI.RemovePol(pt, p);
    }
}

// ---- queries ----

template <class T, class P>
int PolTopo<T, P>::PolCount() const
{
    return pols ? pols->Count() : 0;
}

template <class T, class P>
int PolTopo<T, P>::PolPntCount(int p) const
{
    const P* pol = PolAt(p);
    return pol ? pol->chain.m_count : 0;
}

template <class T, class P>
const int* PolTopo<T, P>::PolPntArray(int p) const
{
    const P* pol = PolAt(p);
    return pol ? pol->chain.m_array : nullptr;
}

namespace {

// True when the list's entries ascend by polygon, then by position (as a fill leaves them).
bool Ascending(const DynamicArray<PolPntI>& l)
{
    for (int i = 1; i < l.m_count; ++i) {
        const PolPntI u = l.m_array[i - 1], v = l.m_array[i];
        if (v.pol < u.pol || (v.pol == u.pol && v.pos <= u.pos)) return false;
    }
    return true;
}

// The position after pos in a chain of n > 0 corners, without a division for the positions in range.
int After(int pos, int n) { return pos >= 0 && pos < n - 1 ? pos + 1 : pos == n - 1 ? 0 : (pos + 1) % n; }

// Whether the run [y0, y1) of entries ascending by position holds position pos.
bool RunHolds(const PolPntI* l, int y0, int y1, int pos)
{
    const PolPntI* at =
        std::lower_bound(l + y0, l + y1, pos, [](const PolPntI& e, int value) { return e.pos < value; });
    return at != l + y1 && at->pos == pos;
}

}  // namespace

template <class T, class P>
void PolTopo<T, P>::TwoPntIncidPolys(int a, int b, DynamicArray<PolEdgPntI>& out, bool toggle) const
{
    const DynamicArray<PolPntI>* la = List(a);
    const DynamicArray<PolPntI>* lb = List(b);
    if (!la || !lb) return;
    const int step = la->m_count > lb->m_count ? la->m_count : lb->m_count;
    // By value: an entry built on the stack and read back whole stalls the store.
    const auto emit = [&](int pol, int edg, int dir) {
        if (toggle) {
            int k = 0;
            while (k < out.m_count && out.m_array[k].pol != pol) ++k;
            if (k < out.m_count) {
                out.m_array[k] = out.m_array[out.m_count - 1];
                --out.m_count;
                return;
            }
        }
        out.Add(PolEdgPntI{pol, edg, dir}, step);
    };
    const auto corners = [&](int p) {
        if (m_corners && p >= 0 && p < m_corners->m_count) return m_corners->m_array[p];
        const P* pol = PolAt(p);
        return pol ? pol->chain.m_count : 0;
    };
    const PolPntI* ea = la->m_array;
    const PolPntI* eb = lb->m_array;
    const int na = la->m_count, nb = lb->m_count;
    // Both lists ascending: a's entries of one polygon are paired with b's run of that polygon only,
    // found by walking b's list once (a point met many times by one polygon, or a pole, pairs many
    // entries of other polygons for nothing); in a long run of positions in range the sides at a's
    // entry are looked up by position. The sides come in the order of the pairwise search: by a's
    // entry, then by b's.
    if (na * nb > 16 && Ascending(*la) && Ascending(*lb)) {
        for (int x0 = 0, y0 = 0; x0 < na;) {
            const int p = ea[x0].pol;
            int x1 = x0 + 1;
            while (x1 < na && ea[x1].pol == p) ++x1;
            while (y0 < nb && eb[y0].pol < p) ++y0;
            int y1 = y0;
            while (y1 < nb && eb[y1].pol == p) ++y1;
            const int n = y1 > y0 ? corners(p) : 0;
            const bool byPos = n > 0 && y1 - y0 > 4 && eb[y0].pos >= 0 && eb[y1 - 1].pos < n;
            for (int x = x0; x < x1 && n > 0; ++x) {
                const int i = ea[x].pos;
                if (byPos && i >= 0 && i < n) {
                    // The side from i runs to next (b there), the side into i from before.
                    const int next = i + 1 < n ? i + 1 : 0, before = i > 0 ? i - 1 : n - 1;
                    if (next == before) {
                        if (RunHolds(eb, y0, y1, next)) emit(p, i, 0);
                        continue;
                    }
                    const int lo = std::min(next, before), hi = std::max(next, before);
                    for (const int q : {lo, hi}) {
                        if (!RunHolds(eb, y0, y1, q)) continue;
                        if (q == next) emit(p, i, 0);
                        else emit(p, q, 1);
                    }
                    continue;
                }
                const int next = After(i, n);
                for (int y = y0; y < y1; ++y) {
                    const int pos = eb[y].pos;
                    if (pos == next) emit(p, i, 0);
                    else if (i == After(pos, n)) emit(p, pos, 1);
                }
            }
            x0 = x1;
            y0 = y1;
        }
        return;
    }
    for (int x = 0; x < na; ++x) {
        const PolPntI ia = ea[x];
        // The polygon is looked at only once b's list has it too (a pole's long list is mostly
        // polygons b is not in).
        int n = -1, next = 0;
        for (int y = 0; y < nb; ++y) {
            const PolPntI ib = eb[y];
            if (ib.pol != ia.pol) continue;
            if (n < 0) {
                n = corners(ia.pol);
                if (n > 0) next = After(ia.pos, n);
            }
            if (n <= 0) break;  // none, or emptied since the table was filled
            if (ib.pos == next) emit(ia.pol, ia.pos, 0);
            else if (ia.pos == After(ib.pos, n)) emit(ia.pol, ib.pos, 1);
        }
    }
}

template <class T, class P>
void PolTopo<T, P>::PolEdgIncidPolys(const PolEdgI& e, DynamicArray<int>& out) const
{
    const P* pol = PolAt(e.pol);
    if (!pol || e.edg < 0 || e.edg >= pol->chain.m_count) return;
    const int n = pol->chain.m_count;
    DynamicArray<PolEdgPntI> found;
    TwoPntIncidPolys(pol->chain[e.edg], pol->chain[(e.edg + 1) % n], found, true);
    if (found.m_count <= 0) return;
    out.ReAlloc(found.m_count);
    if (out.m_count != found.m_count) return;
    for (int i = 0; i < found.m_count; ++i) out[i] = found[i].pol;
}

template <class T, class P>
void PolTopo<T, P>::PolIncidPolys(int p, DynamicArray<int>& out) const
{
    const P* pol = PolAt(p);
    if (!pol) return;
    // Gathered behind what out holds, then sorted and made unique there: no list of its own.
    const int from = out.m_count;
    for (int j = 0; j < pol->chain.m_count; ++j) {
        const DynamicArray<PolPntI>* l = List(pol->chain[j]);
        if (!l) continue;
        for (int i = 0; i < l->m_count; ++i)
            if (l->m_array[i].pol != p) out.Add(l->m_array[i].pol, l->m_count);
    }
    int* tail = out.m_array + from;
    const int n = out.m_count - from;
    if (n > 1) SortArray<int>(tail, 0, n - 1);
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (kept == 0 || tail[i] != tail[kept - 1]) tail[kept++] = tail[i];
    out.m_count = from + kept;
}

template <class T, class P>
void PolTopo<T, P>::PolIncidPolysUnmarked(int p, DynamicArray<int>& out, bool* seen, int count) const
{
    const P* pol = PolAt(p);
    if (!pol) return;
    // Marked as they are met, so each comes once; only the new ones are sorted.
    int room = 0;
    for (int j = 0; j < pol->chain.m_count; ++j)
        if (const DynamicArray<PolPntI>* l = List(pol->chain.m_array[j])) room += l->m_count;
    if (room == 0) return;
    if (out.m_capacity - out.m_count < room) {
        out.ReAllocMem(out.m_count + (room > out.m_count / 2 ? room : out.m_count / 2));
        if (out.m_capacity - out.m_count < room) return;
    }
    const int from = out.m_count, n = pols->Count() < count ? pols->Count() : count;
    for (int j = 0; j < pol->chain.m_count; ++j) {
        const DynamicArray<PolPntI>* l = List(pol->chain.m_array[j]);
        if (!l) continue;
        for (int i = 0; i < l->m_count; ++i) {
            const int o = l->m_array[i].pol;
            if (o == p || o < 0 || o >= n || seen[o] || !(*pols)[o]) continue;
            seen[o] = true;
            out.m_array[out.m_count++] = o;
        }
    }
    if (out.m_count - from > 1) SortArray<int>(out.m_array, from, out.m_count - 1);
}

template <class T, class P>
void PolTopo<T, P>::PntIncidPolys(int pt, DynamicArray<int>& out) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (!l) return;
    for (int i = 0; i < l->m_count; ++i)
        if (ArrayFind(out, l->m_array[i].pol, 0) < 0) out.Add(l->m_array[i].pol, l->m_count);
}

template <class T, class P>
void PolTopo<T, P>::PntIncidPolys(int pt, DynamicArray<PolPntI>& out) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (!l) return;
    for (int i = 0; i < l->m_count; ++i) {
        const PolPntI& inc = l->m_array[i];
        int k = 0;
        while (k < out.m_count && out[k].pol != inc.pol) ++k;
        if (k == out.m_count) out.Add(inc, l->m_count);
    }
}

template <class T, class P>
void PolTopo<T, P>::PntIncidPnts(int pt, DynamicArray<int>& out) const
{
    DynamicArray<int> nb;
    const DynamicArray<PolPntI>* l = List(pt);
    if (l) {
        for (int i = 0; i < l->m_count; ++i) {
            const P* pol = PolAt(l->m_array[i].pol);
            if (!pol || pol->chain.m_count <= 0) continue;
            const int n = pol->chain.m_count, k = l->m_array[i].pos;
            if (k < 0 || k >= n) continue;
            nb.Add(pol->chain[(k + 1) % n], 2 * l->m_count);
            nb.Add(pol->chain[(k + n - 1) % n], 2 * l->m_count);
        }
    }
    SortUnique(nb);
    out = std::move(nb);
}

template <class T, class P>
int PolTopo<T, P>::PntInPolIncid(DynamicArray<int>& out, int pt, int p) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (l)
        for (int i = 0; i < l->m_count; ++i)
            if (l->m_array[i].pol == p) out.Add(l->m_array[i].pos, 2);
    return out.m_count;
}

template <class T, class P>
const PolPntI* PolTopo<T, P>::FindPntPolI(int pt, int p) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (!l) return nullptr;
    for (int i = 0; i < l->m_count; ++i)
        if (l->m_array[i].pol == p) return &l->m_array[i];
    return nullptr;
}

template <class T, class P>
bool PolTopo<T, P>::IsPolConnected(int p) const
{
    const P* pol = PolAt(p);
    if (!pol) return false;
    for (int j = 0; j < pol->chain.m_count; ++j) {
        const DynamicArray<PolPntI>* l = List(pol->chain[j]);
        if (!l) continue;
        for (int i = 0; i < l->m_count; ++i)
            if (l->m_array[i].pol != p) return true;
    }
    return false;
}

template <class T, class P>
int PolTopo<T, P>::FindNPntSharedPol(const DynamicArray<int>& pts) const
{
    if (pts.m_count <= 0) return -1;
    const DynamicArray<PolPntI>* l = List(pts[0]);
    if (!l || l->m_count <= 0) return -1;
    DynamicArray<int> cand;
    cand.ReAlloc(l->m_count);
    if (cand.m_count != l->m_count) return -1;
    for (int i = 0; i < l->m_count; ++i) cand[i] = l->m_array[i].pol;
    for (int k = 1; k < pts.m_count && cand.m_count > 0; ++k)
        for (int pos = cand.m_count - 1; pos >= 0; --pos)
            while (pos < cand.m_count && !Uses(cand[pos], pts[k])) cand[pos] = cand[--cand.m_count];
    return cand.m_count > 0 ? cand[0] : -1;
}

template class BTopo<int>;
template class PolTopo<double, Pol>;
