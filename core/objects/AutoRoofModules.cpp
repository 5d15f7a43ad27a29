// The automatic roof's slope graph: constructors, attach operations, queries, the elimination
// (RoofSlope::Eliminate, EliminateLeftRight), the export of the faces, the graph's validator and the
// per-loop driver AllocRoofLoop.
#include "core/objects/AutoRoofModules.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "core/curves/NurbsCurve.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Log.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/sort/Compiler.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALDO_ROOF_NODES_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDO_ROOF_NODES_ASAN 1
#endif
#endif
#ifdef KALDO_ROOF_NODES_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The graph's nodes of one roof, carved in order from blocks of one size: the passes walk slopes
// by index, and the nodes made together lie together. A node deleted before the end keeps its
// bytes (poisoned under ASan); the blocks go back when the arena does, to the thread's few kept
// blocks first (a roof built again, as a refresh does, finds its pages there already).
// n rounded up to the arena's alignment.
constexpr std::size_t ArenaAligned(std::size_t n) { return (n + 15) / 16 * 16; }

class NodeArena {
public:
    // Each node follows a header naming its arena (null: from the heap) and its size.
    struct Header {
        NodeArena* arena;
        std::size_t size;
    };
    static constexpr std::size_t kHeader = ArenaAligned(sizeof(Header));
    static constexpr std::size_t kBlockBytes = std::size_t(1) << 20;
    static constexpr int kMaxKept = 16;  // blocks kept per thread

    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;
    ~NodeArena()
    {
        while (m_blocks != nullptr) {
            Block* b = m_blocks;
            m_blocks = b->next;
            Kept& kept = t_kept;
            if (kept.count < kMaxKept && b->bytes == kBlockBytes) {
                Poison(b + 1, b->bytes - sizeof(Block));
                b->next = kept.head;
                kept.head = b;
                ++kept.count;
            } else {
                Free(b);
            }
        }
    }

    // The header of size bytes of node, null when no block could be had.
    Header* Take(std::size_t size) noexcept
    {
        const std::size_t need = kHeader + ArenaAligned(size);
        if (m_blocks == nullptr || m_blocks->bytes - m_used < need) {
            Block* b = nullptr;
            Kept& kept = t_kept;
            if (kept.head != nullptr && kBlockHeader + need <= kBlockBytes) {
                b = kept.head;
                kept.head = b->next;
                --kept.count;
                Unpoison(b + 1, b->bytes - sizeof(Block));
            } else {
                const std::size_t bytes = std::max(kBlockBytes, kBlockHeader + need);
                void* raw = ::operator new(bytes, std::nothrow);
                if (raw == nullptr) return nullptr;
                b = static_cast<Block*>(raw);
                b->bytes = bytes;
            }
            b->next = m_blocks;
            m_blocks = b;
            m_used = kBlockHeader;
        }
        Header* h = reinterpret_cast<Header*>(reinterpret_cast<char*>(m_blocks) + m_used);
        m_used += need;
        h->arena = this;
        h->size = size;
        return h;
    }

    // Every block holds at least kBlockBytes and the newest one what was taken of it; the thread
    // keeps at most kMaxKept blocks, each of kBlockBytes, counted.
    bool Check(const char** why) const
    {
        for (const Block* b = m_blocks; b != nullptr; b = b->next)
            if (b->bytes < kBlockBytes) {
                *why = "an arena block is smaller than a block";
                return false;
            }
        if (m_blocks != nullptr && (m_used < kBlockHeader || m_used > m_blocks->bytes)) {
            *why = "the arena took more of its newest block than it holds";
            return false;
        }
        int kept = 0;
        for (const Block* b = t_kept.head; b != nullptr && kept <= kMaxKept; b = b->next, ++kept)
            if (b->bytes != kBlockBytes) {
                *why = "a kept block is not of the block size";
                return false;
            }
        if (kept != t_kept.count || kept > kMaxKept) {
            *why = "the kept blocks are miscounted or too many";
            return false;
        }
        return true;
    }

    static void Poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes)
    {
#ifdef KALDO_ROOF_NODES_ASAN
        ASAN_POISON_MEMORY_REGION(p, bytes);
#endif
    }
    static void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes)
    {
#ifdef KALDO_ROOF_NODES_ASAN
        ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
    }

private:
    struct Block {
        Block* next;
        std::size_t bytes;
    };
    static constexpr std::size_t kBlockHeader = ArenaAligned(sizeof(Block));
    static void Free(Block* b)
    {
        Unpoison(b, b->bytes);
        ::operator delete(static_cast<void*>(b));
    }
    // The blocks kept on this thread between roofs, poisoned under ASan but for their link.
    struct Kept {
        Block* head = nullptr;
        int count = 0;
        Kept() = default;
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
        ~Kept()
        {
            while (head != nullptr) {
                Block* b = head;
                head = b->next;
                Free(b);
            }
        }
    };
    static thread_local Kept t_kept;
    Block* m_blocks = nullptr;  // the newest first
    std::size_t m_used = 0;     // bytes of the newest block taken
};

thread_local NodeArena::Kept NodeArena::t_kept;

[[maybe_unused]] bool CheckNodeArena(const NodeArena& a, const char** why) { return a.Check(why); }

// The arena of the roof AllocRoofLoop is building on this thread; null elsewhere.
thread_local NodeArena* t_arena = nullptr;

using V2 = Vec2<double>;
using V3 = Vec3<double>;

constexpr double kHalfPi = 0.5 * VEC_PI;
// Relative to the outline's extent: well above the rounding of three nearly parallel planes'
// meeting, well below any feature of a drawn outline.
constexpr double kEventTol = 1e-8;
// Beyond it, the meetings' rounding at the outline's typical corner times this margin, at most
// this part of the extent.
constexpr double kRoundingMargin = 4;
constexpr double kEventTolMax = 1e-6;
// The slope grid's margin beyond the event tolerance, relative to the outline's extent: far more
// than two nearly parallel rays' crossing is rounded by, a hundredth of a cell of a large roof.
constexpr double kGridSlack = 1e-4;

// The growth step of an array of count elements: at least least, and as many as it holds, so that
// an array of n elements is moved O(log n) times, not O(n).
constexpr int GrowthStep(int count, int least) { return count > least ? count : least; }

// Brent's check on a walk: Met(node) after each step is true once the walk is back at a node it
// met before; a cycle is caught within two rounds of it.
class WalkGuard {
public:
    explicit WalkGuard(const void* start) : m_mark(start) {}
    bool Met(const void* node)
    {
        if (node == m_mark) return true;
        if (++m_steps == m_power) {
            m_mark = node;
            m_power = m_power < (1 << 30) ? 2 * m_power : m_power;
            m_steps = 0;
        }
        return false;
    }

private:
    const void* m_mark;
    int m_power = 1;
    int m_steps = 0;
};

V2 Plan(const CSys<double>& cs, const V3& p)
{
    V2 q;
    cs.CalcPntWorldToCs(q, p);
    return q;
}

// The unit plan direction of v, zero when not longer than 1e-10.
V2 PlanDir(const CSys<double>& cs, const V3& v)
{
    V2 d(cs.I.Dot(v), cs.J.Dot(v));
    const double l = d.Length();
    if (l > 1e-10) return d / l;
    return V2(0, 0);
}

V3 NormOrZero(const V3& v)
{
    const double l = v.Length();
    if (l > 0) return v / l;
    return V3(0, 0, 0);
}

template <class T>
SSlave<T> HandleOf(T* object)
{
    SSlave<T> h;
    h = object;
    return h;
}

// RoofSlope::IsPntTouchingInside of the point q at qPos, not null, on the slope s up to end.
bool TouchesInside(const RoofSlope& s, const RoofPnt* q, const V2& qPos, const V2& end, double tol)
{
    if (q == s.startPnt.Obj()) return false;
    if (!(s.ray.DistPntToLine(qPos) < tol)) return false;
    const double t = s.ray.ProjectPntToLineNorm(qPos);
    return 0 < t && t < s.ray.ProjectPntToLineNorm(end);
}

// The ray a (within len) and the ray o (within end) cross strictly inside, tol from either end of
// each.
bool RayCrossesInside(const BRay2<double>& a, double len, const BRay2<double>& o, double end, double tol)
{
    double t1 = 0, t2 = 0;
    if (!BRay2<double>::IntersectRayRay(t1, t2, a, o)) return false;
    return tol < t1 && t1 < len - tol && tol < t2 && t2 < end - tol;
}

// The closed slopes of one roof run by where they lie in plan: a uniform grid of cells, each with
// the entries of the slopes whose fat segment (the ray from its origin to its end, and the segment
// to its end point, widened by the margin on every side) meets it. A slope is entered again, under
// a new stamp, whenever its end changes; a deleted or reopened slope gets a new stamp as well, and
// entries of an older stamp are passed over and leave their lists. A query visits each slope whose entries lie in the cells a fat query
// segment meets, once: a superset of the closed slopes within twice the margin of it. A point that
// many slopes end at (a hub) keeps its closed slopes by the angle their origin is seen at from it;
// a blocking query visits only those seen near its rays' directions, the ones a ray may cross more
// than the tolerance from both ends. When memory runs short the grid is given up and its users
// scan every slope.
class SlopeGrid {
public:
    // One ray of a blocking query: a slope's plan ray, crossings counted only strictly between tol
    // and len - tol along it (RaysCrossInside).
    struct QueryRay {
        V2 origin;
        V2 dir;
        double len;
    };
    // A closed slope as it was entered under its current stamp: its end point, where that lies,
    // its ray and the parameter of its end on it. While the stamp holds the slope is either so, or
    // open or deleted again.
    struct SlopeView {
        const RoofPnt* end;
        V2 endPos;
        BRay2<double> ray;
        double endT;
    };
    static constexpr int kMaxCells = 2048;  // per axis
    // A point that lists this many slopes holds the closed slopes that end there (the centre of a
    // regular outline ends nearly every slope): a query that may leave them out skips them at once.
    static constexpr int kHubSlopes = 64;
    // Cells per axis per square root of the corners: the slopes of a roof are long (up to the
    // outline's inradius), so finer cells make each query and each entry cross more of them.
    static constexpr double kCellsPerRoot = 1;
    // A hub's angular buckets per corner of the outline, and their least and largest count.
    static constexpr int kCornersPerBucket = 8;
    static constexpr int kMinBuckets = 16;
    static constexpr int kMaxBuckets = 4096;
    // The buckets of all hubs together at most: a point beyond them keeps its slopes in cells.
    static constexpr int kMaxHubBuckets = 1 << 22;
    // A slope whose origin lies within this many tolerances of its hub has no angle to speak of:
    // it is kept apart and every query of the hub visits it.
    static constexpr double kShortTols = 64;
    // Rays closer to parallel than this (the sine of their angle) are found by their directions:
    // their crossing's rounding is too large to be bounded by place.
    static constexpr double kParallelSine = 1e-3;
    // The grid over the plan box [lo, hi] of an outline of n corners whose events are told apart
    // at tol; false leaves it unused.
    bool Init(const V2& lo, const V2& hi, int n, double margin, double tol, const Container<RoofSlope>& slopes)
    {
        const double w = std::fmax(hi.x - lo.x, hi.y - lo.y);
        if (!std::isfinite(w) || !(w > 0) || !std::isfinite(margin) || n < 1) return false;
        if (!std::isfinite(tol) || !(tol > 0)) return false;
        m_slopes = &slopes;
        m_short = kShortTols * tol;
        m_buckets = std::max(kMinBuckets, std::min(kMaxBuckets, n / kCornersPerBucket));
        m_g = std::max(1, std::min(kMaxCells, int(kCellsPerRoot * std::sqrt(double(n)))));
        m_cell = w / m_g;
        m_perCell = 1 / m_cell;
        m_x0 = lo.x;
        m_y0 = lo.y;
        m_margin = margin;
        m_head.ReAlloc(m_g * m_g);
        m_columnEntries.ReAlloc(m_g);
        if (m_head.m_count != m_g * m_g || m_columnEntries.m_count != m_g) return false;
        for (int i = 0; i < m_head.m_count; ++i) m_head.m_array[i] = -1;
        for (int i = 0; i < m_g; ++i) m_columnEntries.m_array[i] = 0;
        m_ok = true;
        return true;
    }
    bool Usable() const { return m_ok; }

    // Enters the closed slope s under a new stamp (its end moved or it closed).
    void Enter(const RoofSlope& s)
    {
        if (!m_ok || s.IsOpen() || s.index < 0) return;
        if (!GrowMarks(s.index + 1)) return;
        const int stamp = ++m_mark.m_array[s.index].stamp;
        if (!GrowView(s.index + 1)) return;
        m_view.m_array[s.index] =
            SlopeView{s.endPnt.Obj(), s.endPnt->pos2D, s.ray, s.ray.ProjectPntToLineNorm(s.endPnt->pos2D)};
        // A slope that ends at a point many slopes end at is listed with the point, not in cells.
        const int hub = HubOf(s.endPnt.Obj());
        if (hub >= 0 ||
            (s.endPnt->slopes.Count() >= kHubSlopes && (m_hubs.Count() + 1) * (m_buckets + 1) <= kMaxHubBuckets)) {
            EnterHub(s, stamp, hub);
            return;
        }
        const V2 o = s.ray.origin, e = s.endPnt->pos2D;
        const V2 f = o + s.ray.direction * s.ray.ProjectPntToLineNorm(e);
        if (!Finite(o) || !Finite(e) || !Finite(f)) {
            m_ok = false;  // no cell to put it in: every query scans
            return;
        }
        for (const V2& b : {e, f})
            ForCells<false>(o, b, [&](int c) {
                const int h = m_head.m_array[c];
                if (h >= 0 && m_pool.m_array[h].slope == s.index && m_pool.m_array[h].stamp == stamp) return;
                const int at = m_pool.m_count;
                m_pool.Add(Entry{s.index, stamp, h}, GrowthStep(m_pool.m_count, 1024));
                if (m_pool.m_count != at + 1) {
                    m_ok = false;
                    return;
                }
                m_head.m_array[c] = at;
                Counted(c, 1);
            });
    }

    // The slope at index is deleted or open again: its entries go stale under a new stamp.
    void Forget(int index)
    {
        if (m_ok && index >= 0 && index < m_mark.m_count) ++m_mark.m_array[index].stamp;
    }

    // Calls visit(slope index) once for each slope entered under its current stamp whose fat
    // segment meets one of the fat query segments a-b, and for each closed slope that ends at a
    // hub other than skipA and skipB (slopes that end at those two may be left out); false
    // (nothing visited for sure) when the grid is not usable. visit answers false to stop.
    template <class Visit>
    bool Query(std::initializer_list<std::pair<V2, V2>> segments, const RoofPnt* skipA, const RoofPnt* skipB,
               Visit visit)
    {
        return Query(
            segments, skipA, skipB, nullptr, 0, [](const RoofPnt*) { return true; },
            [](const SlopeView&) { return true; }, visit);
    }

    // As above for a blocking query of the two rays: of a hub whole(hub) answers false for (it
    // touches neither ray), only the closed slopes that may cross one of the rays more than tol
    // from both ends are visited; of the slopes in cells, those whose view may(view) answers true
    // for.
    template <class Whole, class May, class Visit>
    bool Query(std::initializer_list<std::pair<V2, V2>> segments, const RoofPnt* skipA, const RoofPnt* skipB,
               const QueryRay (*rays)[2], double tol, Whole whole, May may, Visit visit)
    {
        if (!m_ok) return false;
        for (const auto& [a, b] : segments)
            if (!Finite(a) || !Finite(b)) return false;
        ++m_query;
        bool go = true;
        for (const auto& [a, b] : segments) {
            if (!go) break;
            ForCells<true>(a, b, [&](int c) {
                // An entry of an older stamp stays stale: it leaves the cell's list on the way.
                for (int h = m_head.m_array[c], prev = -1; h >= 0 && go; h = m_pool.m_array[h].next) {
                    const Entry& en = m_pool.m_array[h];
                    if (en.stamp != m_mark.m_array[en.slope].stamp) {
                        if (prev < 0) m_head.m_array[c] = en.next;
                        else m_pool.m_array[prev].next = en.next;
                        Counted(c, -1);
                        continue;
                    }
                    prev = h;
                    if (m_mark.m_array[en.slope].seen == m_query) continue;
                    m_mark.m_array[en.slope].seen = m_query;
                    if (may(m_view.m_array[en.slope])) go = visit(en.slope);
                }
            });
        }
        for (int i = 0; go && i < m_hubs.Count(); ++i) {
            const RoofPnt* hub = m_hubs[i] != nullptr ? m_hubs[i]->Obj() : nullptr;
            if (hub == nullptr || hub == skipA || hub == skipB) continue;
            bool filtered = false, windowed = false;
            NearHub nearHub[2];
            bool nearMade = false;
            const auto walk = [&](int b) {
                int& mark = m_bucketQuery.m_array[i * (m_buckets + 1) + b];
                if (mark == m_query) return;
                mark = m_query;
                int* head = &m_hubHead.m_array[i * (m_buckets + 1) + b];
                if (*head < 0) return;
                double lo[2] = {0, 0}, hi[2] = {0, 0};
                if (windowed && b < m_buckets && !nearMade) {
                    nearMade = true;
                    for (int j = 0; j < 2; ++j)
                        nearHub[j] = NearHub(hub->pos2D, (*rays)[j], tol, m_hubOffset.m_array[i], m_hubReach.m_array[i],
                                             m_short, m_buckets);
                }
                if (windowed && b < m_buckets && nearHub[0].on && nearHub[1].on) {
                    const int g = b / NearHub::kGroup;
                    for (NearHub& n : nearHub)
                        if (n.group != g) n.Group(g);
                    // Every slope listed in the bucket meets both rays' lines too near the hub.
                    const Span& span = m_bucketOffsets.m_array[i * (m_buckets + 1) + b];
                    if (nearHub[0].lo < span.lo && span.hi < nearHub[0].hi && nearHub[1].lo < span.lo &&
                        span.hi < nearHub[1].hi) {
#if defined(KALDO_ASSERTS)
                        for (int h = *head; h >= 0; h = m_hubPool.m_array[h].next) {
                            const HubEntry& en = m_hubPool.m_array[h];
                            KALDO_ASSERT(en.stamp != m_mark.m_array[en.slope].stamp ||
                                             (!CrossesInside((*rays)[0], en.ray, en.end, tol) &&
                                              !CrossesInside((*rays)[1], en.ray, en.end, tol)),
                                         "a bucket passed near a hub holds a slope that crosses a ray");
                        }
#endif
                        return;
                    }
                    for (int j = 0; j < 2; ++j) {
                        lo[j] = nearHub[j].lo;
                        hi[j] = nearHub[j].hi;
                    }
                }
                // Entries of an older stamp, of a deleted slope or of one that no longer ends here
                // stay stale (a slope that comes back is entered anew): they leave on the way.
                for (int h = *head, prev = -1; h >= 0 && go; h = m_hubPool.m_array[h].next) {
                    const HubEntry& en = m_hubPool.m_array[h];
                    if (en.stamp != m_mark.m_array[en.slope].stamp) {
                        if (prev < 0) *head = en.next;
                        else m_hubPool.m_array[prev].next = en.next;
                        continue;
                    }
                    // A slope of the entry's current stamp that still ends here has the entry's
                    // ray and end: one that crosses neither ray cannot block.
                    const bool near0 = lo[0] < en.offset && en.offset < hi[0];
                    const bool near1 = lo[1] < en.offset && en.offset < hi[1];
                    KALDO_ASSERT(!(near0 && CrossesInside((*rays)[0], en.ray, en.end, tol)) &&
                                     !(near1 && CrossesInside((*rays)[1], en.ray, en.end, tol)),
                                 "a slope passed near a hub crosses a ray");
                    if (filtered && (near0 || !CrossesInside((*rays)[0], en.ray, en.end, tol)) &&
                        (near1 || !CrossesInside((*rays)[1], en.ray, en.end, tol))) {
                        prev = h;
                        continue;
                    }
                    const RoofSlope* t = en.slope < m_slopes->Count() ? (*m_slopes)[en.slope] : nullptr;
                    if (t == nullptr || t->endPnt.Obj() != hub) {
                        if (prev < 0) *head = en.next;
                        else m_hubPool.m_array[prev].next = en.next;
                        continue;
                    }
                    prev = h;
                    if (m_mark.m_array[en.slope].seen == m_query) continue;
                    m_mark.m_array[en.slope].seen = m_query;
                    go = visit(en.slope);
                }
            };
            // Of a hub that touches neither ray only slopes that cross one can block.
            filtered = rays != nullptr && !whole(hub);
            double centres[4], halves[4];
            if (!filtered || !Window(i, hub->pos2D, *rays, tol, centres, halves)) {
                for (int b = 0; go && b <= m_buckets; ++b) walk(b);
                continue;
            }
            windowed = true;  // the slopes' offsets narrow the windowed buckets
            walk(m_buckets);  // the short slopes
            for (int c = 0; go && c < 4; ++c) {
                const int b0 = BucketOf(centres[c] - halves[c]), b1 = BucketOf(centres[c] + halves[c]);
                // The window may wrap round through the angle 0.
                const int span = ((b1 - b0) % m_buckets + m_buckets) % m_buckets;
                for (int k = 0; go && k <= span; ++k) walk((b0 + k) % m_buckets);
            }
        }
        return true;
    }

    // No point is listed twice among the hubs; each cell's list runs through the pool to its end
    // without a cycle, and every entry names a slope the grid stamped, under a stamp it gave it;
    // each column and the grid count the entries of their lists.
    bool Check(const char** why) const
    {
        if (!m_ok) return true;  // given up: the users scan
        for (int i = 0; i < m_hubs.Count(); ++i)
            for (int j = 0; j < i; ++j)
                if (m_hubs[i] != nullptr && m_hubs[j] != nullptr && m_hubs[i]->Obj() != nullptr &&
                    m_hubs[i]->Obj() == m_hubs[j]->Obj()) {
                    *why = "a point is listed twice among the hubs";
                    return false;
                }
        int total = 0;
        for (int col = 0; col < m_g; ++col) {
            int inColumn = 0;
            for (int c = col; c < m_head.m_count; c += m_g) {
                int steps = 0;
                for (int h = m_head.m_array[c]; h >= 0; h = m_pool.m_array[h].next) {
                    if (h >= m_pool.m_count || ++steps > m_pool.m_count) {
                        *why = "a cell's list leaves the pool or runs in a cycle";
                        return false;
                    }
                    const Entry& en = m_pool.m_array[h];
                    if (en.slope < 0 || en.slope >= m_mark.m_count || en.stamp < 1 ||
                        en.stamp > m_mark.m_array[en.slope].stamp) {
                        *why = "a grid entry names a slope or stamp the grid never gave";
                        return false;
                    }
                }
                inColumn += steps;
            }
            // A column counted empty is passed over by the queries.
            if (inColumn != m_columnEntries.m_array[col]) {
                *why = "a column's count of entries is wrong";
                return false;
            }
            total += inColumn;
        }
        if (total != m_entries) {
            *why = "the grid's count of entries is wrong";
            return false;
        }
        return true;
    }

    // Each hub names its place; each of its buckets' lists runs through the pool without a cycle;
    // every entry names a slope and stamp the grid gave, and one of the current stamp whose slope
    // ends at the hub lies in the bucket of its angle (or among the short ones) with its distance
    // from the hub within the hub's largest; and every closed slope that ends at a hub has such an
    // entry there.
    bool CheckHubs(const char** why) const
    {
        if (!m_ok || m_hubs.Count() == 0) return true;
        const int n = m_mark.m_count;
        int* mark = new (std::nothrow) int[n > 0 ? n : 1]();
        if (mark == nullptr) return true;  // nothing to check with; not the index's fault
        const char* fault = nullptr;
        for (int i = 0; i < m_hubs.Count() && fault == nullptr; ++i) {
            const RoofPnt* hub = m_hubs[i] != nullptr ? m_hubs[i]->Obj() : nullptr;
            if (hub == nullptr) continue;
            if (hub->hub != i) fault = "a hub does not name its place among the hubs";
            for (int b = 0; b <= m_buckets && fault == nullptr; ++b) {
                int steps = 0;
                for (int h = m_hubHead.m_array[i * (m_buckets + 1) + b]; h >= 0 && fault == nullptr;
                     h = m_hubPool.m_array[h].next) {
                    if (h >= m_hubPool.m_count || ++steps > m_hubPool.m_count) {
                        fault = "a hub bucket's list leaves the pool or runs in a cycle";
                        break;
                    }
                    const HubEntry& en = m_hubPool.m_array[h];
                    if (en.slope < 0 || en.slope >= n || en.stamp < 0 || en.stamp > m_mark.m_array[en.slope].stamp) {
                        fault = "a hub entry names a slope or stamp the grid never gave";
                        break;
                    }
                    const RoofSlope* t = en.slope < m_slopes->Count() ? (*m_slopes)[en.slope] : nullptr;
                    if (en.stamp != m_mark.m_array[en.slope].stamp || t == nullptr || t->endPnt.Obj() != hub) continue;
                    double angle = 0, delta = 0;
                    const double offset = HubOffset(en.ray, hub->pos2D);
                    if (Place(*t, hub->pos2D, angle, delta) != b) fault = "a hub entry lies in another bucket";
                    else if (!(en.offset == offset) && !(std::isnan(en.offset) && std::isnan(offset)))
                        fault = "a hub entry's offset is not its line's";
                    else if (std::fabs(offset) > m_hubOffset.m_array[i])
                        fault = "a hub entry's offset is beyond its hub's largest";
                    else if (!std::isnan(offset) && !(m_bucketOffsets.m_array[i * (m_buckets + 1) + b].lo <= offset &&
                                                      offset <= m_bucketOffsets.m_array[i * (m_buckets + 1) + b].hi))
                        fault = "a hub entry's offset lies beyond its bucket's";
                    else if (delta > m_hubDelta.m_array[i]) fault = "a hub slope passes farther than its hub's largest";
                    mark[en.slope] = i + 1;
                }
            }
            for (int j = 0; j < hub->slopes.Count() && fault == nullptr; ++j) {
                const RoofSlope* t = hub->slopes[j] != nullptr ? hub->slopes[j]->Obj() : nullptr;
                if (t != nullptr && t->endPnt.Obj() == hub &&
                    (t->index < 0 || t->index >= n || mark[t->index] != i + 1))
                    fault = "a closed slope that ends at a hub is missing from its buckets";
            }
        }
        delete[] mark;
        if (fault != nullptr) *why = fault;
        return fault == nullptr;
    }

    // The slope that last blocked a pair of the slope at index, or -1: a hint only, asked again.
    int Blocker(int index) const { return index >= 0 && index < m_blocker.m_count ? m_blocker.m_array[index] - 1 : -1; }
    void SetBlocker(int index, int blocker)
    {
        if (index >= 0 && GrowKeep(m_blocker, index + 1)) m_blocker.m_array[index] = blocker + 1;
    }

private:
    struct Entry {
        int slope;
        int stamp;
        int next;
    };

    // A slope's stamp beside the query that last visited it: an entry's two checks read one place.
    struct Mark {
        int stamp;  // of its live entries
        int seen;
    };

    struct HubEntry {
        int slope;
        int stamp;
        int next;
        BRay2<double> ray;  // the slope's ray and the parameter of its end on it, as when listed
        double end;
        double offset;  // HubOffset of the ray at the hub
    };

    // The least and largest of some values (empty while lo > hi).
    struct Span {
        double lo, hi;
    };

    // Where the line of the ray r passes the hub at H: d × (o - H), of its direction d and origin o;
    // NaN for a direction not of unit length (to the rounding of a normalised one).
    static double HubOffset(const BRay2<double>& r, const V2& H)
    {
        const V2& d = r.direction;
        if (!(std::fabs(d.Dot(d) - 1) < 1e-14)) return std::nan("");
        const V2 a = r.origin - H;
        return d.x * a.y - d.y * a.x;
    }

    // One query ray seen from a hub. The lines of offsets c (a listed slope's) and cq (the ray's)
    // with unit directions v and w meet at H + (c w - cq v) / (v × w), |c - cq (v·w)| / |v × w| far
    // from H but for the part cq; a crossing the ray may block at lies rho from H at least (tol
    // before the slope's end, its foot of H, less the rounding of rays at least kParallelSine
    // apart). A bucket's slopes are seen from H within its angles, their lines within gamma of
    // that, so the angles between v and w are known to the bucket: of its slopes, those whose c
    // lies in the bucket's interval meet the ray's line nearer H than rho and cannot block.
    struct NearHub {
        bool on = false;
        double phi = 0;                  // the angle of -w
        double cq = 0, r0 = 0, err = 0;  // cq, the bound on |c - cq (v·w)| per sine, rounding
        double gamma = 0;
        double width = 1;  // of a group of kGroup buckets
        // The last group of kGroup buckets asked and its interval (lo, hi).
        int group = -1;
        double lo = 0, hi = 0;
        static constexpr int kGroup = 8;
        NearHub() = default;
        NearHub(const V2& H, const QueryRay& r, double tol, double offsets, double reach, double shortest, int buckets)
        {
            width = VEC_2PI / buckets * kGroup;
            const double h1 = std::fabs(H.x) + std::fabs(H.y), a1 = std::fabs(r.origin.x) + std::fabs(r.origin.y);
            const double c1 = 2 * h1 + 1.5 * reach;  // bounds |o|_1 + |H|_1 of every listed origin o
            if (!(std::fabs(r.dir.Dot(r.dir) - 1) < 1e-14)) return;
            cq = HubOffset(BRay2<double>(r.origin, r.dir), H);
            const double e = 64 * DBL_EPSILON * (c1 + a1 + reach + std::fabs(r.len) + 1) / kParallelSine;
            const double rho = tol * (1 - 1e-6) - 64 * DBL_EPSILON * c1 - 4 * e;
            err = 64 * DBL_EPSILON * (c1 + 2 * a1 + 2 * h1 + std::fabs(cq) + 1);
            const double g = (offsets + 64 * DBL_EPSILON * c1) / (shortest * (1 - 1e-9));
            // |cq| + err bounds the exact offset; the margin holds the rounding of unit lengths.
            const double q = std::fabs(cq) + err;
            if (!(rho > q) || !(g < 0.5) || !std::isfinite(err) || !std::isfinite(cq)) return;
            r0 = std::sqrt(rho * rho * (1 - 1e-5) - q * q);
            gamma = std::asin(g) + 8 * DBL_EPSILON * c1 / shortest + 1e-12;
            phi = (-r.dir).AngleAcw();
            on = std::isfinite(r0) && std::isfinite(gamma) && std::isfinite(phi);
        }
        // Makes (lo, hi) the offsets of the slopes of buckets g kGroup to (g + 1) kGroup that
        // cannot cross the ray; empty (0, 0) when none is known.
        void Group(int g)
        {
            group = g;
            lo = hi = 0;
            Interval(g);
        }
        void Interval(int g)
        {
            double d0 = g * width - gamma - phi, d1 = (g + 1) * width + gamma - phi;
            // The nearest multiple k pi of the middle (the angles lie within a few turns of 0).
            const double m = 0.5 * (d0 + d1) * (1 / VEC_PI);
            if (!(m > -64 && m < 64)) return;
            const int k = int(m + 64.5) - 64;
            d0 -= k * VEC_PI;
            d1 -= k * VEC_PI;
            if (!(d0 > 1e-12 || d1 < -1e-12)) return;  // holds a multiple of pi: lines parallel to the ray
            const double near = std::fmin(std::fabs(d0), std::fabs(d1)) - 1e-12;
            const double far = std::fmax(std::fabs(d0), std::fabs(d1)) + 1e-12;
            if (!(far < 1)) return;
            const double sine = near - near * near * near * (1.0 / 6) - 1e-12;  // sin x >= x - x^3 / 6
            if (!(sine >= kParallelSine)) return;
            // v·w lies in s [1 - far^2 / 2, 1], s its sign: cos x >= 1 - x^2 / 2.
            const double s = (k & 1) == 0 ? 1.0 : -1.0;
            const double a = s * cq * (1 - 0.5 * far * far), z = s * cq;
            const double m0 = std::fmin(a, z) - 1e-9 * std::fabs(cq), m1 = std::fmax(a, z) + 1e-9 * std::fabs(cq);
            const double half = sine * r0 - err;
            if (!(half > 0) || !(m1 - half < m0 + half)) return;
            lo = m1 - half;
            hi = m0 + half;
        }
    };

    // The hub p is at among the hubs, or -1.
    int HubOf(const RoofPnt* p) const
    {
        const int h = p != nullptr ? p->hub : -1;
        return h >= 0 && h < m_hubs.Count() && m_hubs[h] != nullptr && m_hubs[h]->Obj() == p ? h : -1;
    }

    // The bucket of the slope t at the hub at H (the short ones' last), with the angle its origin
    // is seen at from H and the distance of H from its line.
    int Place(const RoofSlope& t, const V2& H, double& angle, double& delta) const
    {
        const V2 v = t.ray.origin - H;
        delta = t.ray.DistPntToLine(H);
        angle = v.AngleAcw();
        return v.Length() < m_short ? m_buckets : BucketOf(angle);
    }

    int BucketOf(double angle) const
    {
        const double b = std::floor(angle / VEC_2PI * m_buckets);
        if (!(b == b)) return 0;
        return int((((long long)(std::fmax(std::fmin(b, 1e15), -1e15)) % m_buckets) + m_buckets) % m_buckets);
    }

    // The angles about the hub at H (its place i) that the rays may cross its slopes at more than
    // tol from both ends: each of centres +- halves. A slope of the hub runs within delta (the
    // hub's largest) of H; a crossing at least tol before its end lies at rho >= tol from H, so the
    // slope's origin is seen within asin(delta / rho) of the crossing. A ray passes at dq from H:
    // its points before H's foot on it are seen within asin(dq / rho) of its reverse direction,
    // those beyond within that of its direction, and a side whose points all lie nearer H than
    // rho has no crossing. Nearly parallel rays, whose crossing rounds by more, are seen within
    // their angle of the ray's line all the same. False when the bounds do not hold (a wide
    // window): then every slope is asked.
    bool Window(int i, const V2& H, const QueryRay (&rays)[2], double tol, double* centres, double* halves) const
    {
        const double delta = m_hubDelta.m_array[i], reach = m_hubReach.m_array[i];
        for (int j = 0; j < 2; ++j) {
            const QueryRay& r = rays[j];
            if (!(std::fabs(r.dir.Dot(r.dir) - 1) < 1e-9) || !std::isfinite(r.len)) return false;
            const V2 A = r.origin - H;
            const double ra = A.Length();
            const double foot = -r.dir.Dot(A);
            const double dq = (A + r.dir * foot).Length();
            // How far the two computed points of a crossing of rays at least kParallelSine apart
            // may lie from each other.
            const double eta = 64 * DBL_EPSILON * (ra + std::fabs(r.len) + 2 * reach + 1) / kParallelSine;
            const double rho = tol * (1 - 1e-6) - 2 * eta;
            if (!(rho > 0)) return false;
            const double parts[] = {delta / rho, eta / rho, dq / rho, delta / m_short};
            for (double x : parts)
                if (!(x < 0.5)) return false;
            const double place = std::asin(delta / rho) + std::asin(eta / rho) + std::asin(dq / rho);
            const double parallel = std::asin(kParallelSine) + std::asin(delta / m_short);
            // The farthest the ray's points before and beyond H's foot lie from H.
            const double before = std::fmax(0.0, foot - tol), beyond = std::fmax(0.0, r.len - tol - foot);
            const bool near = std::sqrt(dq * dq + before * before) * (1 + 1e-6) + 2 * eta + ra * 1e-12 >= rho;
            const bool far = std::sqrt(dq * dq + beyond * beyond) * (1 + 1e-6) + 2 * eta + ra * 1e-12 >= rho;
            centres[2 * j] = (-r.dir).AngleAcw();
            halves[2 * j] = (near ? std::fmax(place, parallel) : parallel) * (1 + 1e-6) + 1e-9;
            centres[2 * j + 1] = r.dir.AngleAcw();
            halves[2 * j + 1] = (far ? std::fmax(place, parallel) : parallel) * (1 + 1e-6) + 1e-9;
            if (!(halves[2 * j] < 0.25 * VEC_PI) || !(halves[2 * j + 1] < 0.25 * VEC_PI)) return false;
        }
        return true;
    }

    // Lists the closed slope t under stamp at the hub at place i.
    void AddHubEntry(int i, const RoofSlope& t, int stamp)
    {
        const V2 H = m_hubs[i]->Obj()->pos2D;
        double angle = 0, delta = 0;
        const int b = Place(t, H, angle, delta);
        if (!std::isfinite(angle) || !std::isfinite(delta)) {
            m_ok = false;  // no bucket to put it in: every query scans
            return;
        }
        m_hubDelta.m_array[i] = std::fmax(m_hubDelta.m_array[i], delta);
        m_hubReach.m_array[i] = std::fmax(m_hubReach.m_array[i], (t.ray.origin - H).Length());
        // A direction of no unit length (never a slope's own) leaves no bound on the offsets.
        const double offset = HubOffset(t.ray, H);
        const bool none = t.ray.direction.x == 0 && t.ray.direction.y == 0;
        m_hubOffset.m_array[i] =
            std::isnan(offset) && !none ? HUGE_VAL : std::fmax(m_hubOffset.m_array[i], std::fabs(offset));
        Span& span = m_bucketOffsets.m_array[i * (m_buckets + 1) + b];
        span.lo = std::isnan(offset) && !none ? -HUGE_VAL : std::fmin(span.lo, offset);
        span.hi = std::isnan(offset) && !none ? HUGE_VAL : std::fmax(span.hi, offset);
        int& head = m_hubHead.m_array[i * (m_buckets + 1) + b];
        const int at = m_hubPool.m_count;
        m_hubPool.Add(HubEntry{t.index, stamp, head, t.ray, t.ray.ProjectPntToLineNorm(H), offset},
                      GrowthStep(m_hubPool.m_count, 1024));
        if (m_hubPool.m_count != at + 1) m_ok = false;
        else head = at;
    }

    // Lists s at the hub of its end point (place hub, -1 when that point is not one yet); a point
    // that becomes a hub lists every closed slope that ends there, and takes them out of the cells.
    void EnterHub(const RoofSlope& s, int stamp, int hub)
    {
        RoofPnt* p = s.endPnt.Obj();
        if (hub >= 0) {
            AddHubEntry(hub, s, stamp);
            return;
        }
        SSlave<RoofPnt>* h = new (std::nothrow) SSlave<RoofPnt>();
        if (h == nullptr) {
            m_ok = false;
            return;
        }
        *h = p;
        if (!m_hubs.Move(h, 8)) {
            m_ok = false;
            return;
        }
        const int i = m_hubs.Count() - 1;
        const int width = m_buckets + 1;
        m_hubHead.ReAllocMem(GrowthStep((i + 1) * width, 8 * width));
        m_bucketQuery.ReAllocMem(m_hubHead.Capacity());
        m_bucketOffsets.ReAllocMem(m_hubHead.Capacity());
        m_hubDelta.ReAllocMem(GrowthStep(i + 1, 8));
        m_hubReach.ReAllocMem(m_hubDelta.Capacity());
        m_hubOffset.ReAllocMem(m_hubDelta.Capacity());
        if (m_hubHead.Capacity() < (i + 1) * width || m_bucketQuery.Capacity() < (i + 1) * width ||
            m_bucketOffsets.Capacity() < (i + 1) * width || m_hubDelta.Capacity() < i + 1 ||
            m_hubReach.Capacity() < i + 1 || m_hubOffset.Capacity() < i + 1) {
            m_ok = false;
            return;
        }
        for (int b = 0; b < width; ++b) {
            m_hubHead.m_array[i * width + b] = -1;
            m_bucketOffsets.m_array[i * width + b] = Span{HUGE_VAL, -HUGE_VAL};
            m_bucketQuery.m_array[i * width + b] = 0;
        }
        m_hubHead.m_count = m_bucketQuery.m_count = m_bucketOffsets.m_count = (i + 1) * width;
        m_hubDelta.m_array[i] = m_hubReach.m_array[i] = m_hubOffset.m_array[i] = 0;
        m_hubDelta.m_count = m_hubReach.m_count = m_hubOffset.m_count = i + 1;
        p->hub = i;
        for (int j = 0; m_ok && j < p->slopes.Count(); ++j) {
            const RoofSlope* t = p->slopes[j] != nullptr ? p->slopes[j]->Obj() : nullptr;
            if (t == nullptr || t->endPnt.Obj() != p || t->index < 0) continue;
            if (!GrowMarks(t->index + 1)) return;
            // Under a new stamp: its entries in cells go stale, the hub lists it from now on.
            AddHubEntry(i, *t, ++m_mark.m_array[t->index].stamp);
        }
    }

    static bool Finite(const V2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

    static bool CrossesInside(const QueryRay& r, const BRay2<double>& o, double end, double tol)
    {
        return RayCrossesInside(BRay2<double>(r.origin, r.dir), r.len, o, end, tol);
    }

    bool GrowMarks(int n)
    {
        if (m_mark.m_count >= n) return true;
        const int from = m_mark.m_count;
        m_mark.ReAllocMem(std::max(n, 2 * m_mark.m_count));
        if (m_mark.Capacity() < n) {
            m_ok = false;
            return false;
        }
        for (int i = from; i < m_mark.Capacity(); ++i) m_mark.m_array[i] = Mark{0, 0};
        m_mark.m_count = m_mark.Capacity();
        return true;
    }

    bool GrowView(int n)
    {
        if (m_view.m_count >= n) return true;
        m_view.ReAllocMem(std::max(n, 2 * m_view.m_count));
        if (m_view.Capacity() < n) {
            m_ok = false;
            return false;
        }
        m_view.m_count = m_view.Capacity();
        return true;
    }

    // As Grow, but a hint array that cannot grow only loses its hints.
    static bool GrowKeep(DynamicArray<int>& a, int n)
    {
        if (a.m_count >= n) return true;
        const int from = a.m_count;
        a.ReAllocMem(std::max(n, 2 * a.m_count));
        if (a.Capacity() < n) return false;
        for (int i = from; i < a.Capacity(); ++i) a.m_array[i] = 0;
        a.m_count = a.Capacity();
        return true;
    }

    // The cell of v along an axis starting at v0 (the margin, far above this rounding, keeps the
    // cells of a fat segment a superset).
    int Cell(double v, double v0) const
    {
        const double c = (v - v0) * m_perCell;
        return !(c > 0) ? 0 : c >= m_g ? m_g - 1 : int(c);
    }

    static double Min(double a, double b) { return a < b ? a : b; }
    static double Max(double a, double b) { return a > b ? a : b; }

    // Every cell the segment a-b (finite) widened by the margin meets (border cells take what lies
    // beyond); with occupiedOnly, only in the columns that hold entries.
    template <bool occupiedOnly, class F>
    void ForCells(const V2& a, const V2& b, F f) const
    {
        if (occupiedOnly && m_entries == 0) return;
        const double m = m_margin;
        const double xa = Min(a.x, b.x), xb = Max(a.x, b.x);
        const int c0 = Cell(xa - m, m_x0), c1 = Cell(xb + m, m_x0);
        const double k = xb > xa ? (b.y - a.y) / (b.x - a.x) : 0;
        for (int c = c0; c <= c1; ++c) {
            if (occupiedOnly && m_columnEntries.m_array[c] == 0) continue;
            // The part of the segment whose x lies within the margin of the column.
            const double u0 = c == 0 ? xa : Max(xa, m_x0 + c * m_cell - m);
            const double u1 = c == m_g - 1 ? xb : Min(xb, m_x0 + (c + 1) * m_cell + m);
            double y0 = Min(a.y, b.y), y1 = Max(a.y, b.y);
            if (xb > xa) {
                const double p0 = Min(Max(u0, xa), xb), p1 = Min(Max(u1, xa), xb);
                const double ya = a.y + (p0 - a.x) * k, yb = a.y + (p1 - a.x) * k;
                y0 = Min(ya, yb);
                y1 = Max(ya, yb);
            }
            const int r0 = Cell(y0 - m, m_y0), r1 = Cell(y1 + m, m_y0);
            for (int r = r0; r <= r1; ++r) f(r * m_g + c);
        }
    }

    // An entry joins or leaves the cell c.
    void Counted(int c, int d)
    {
        m_entries += d;
        m_columnEntries.m_array[c % m_g] += d;
    }

    bool m_ok = false;
    int m_g = 0;
    double m_cell = 1, m_perCell = 1, m_x0 = 0, m_y0 = 0, m_margin = 0;
    int m_entries = 0;                  // entries in the cells' lists
    DynamicArray<SlopeView> m_view;     // per slope index, the view of its current stamp
    DynamicArray<int> m_columnEntries;  // per column of cells, the entries in its cells' lists
    int m_query = 0;
    DynamicArray<int> m_head;  // per cell, the newest entry or -1
    DynamicArray<Entry> m_pool;
    DynamicArray<Mark> m_mark;          // per slope index, its stamp and the last query that visited it
    DynamicArray<int> m_blocker;        // per slope index, 1 + the last blocker of a pair of it, or 0
    Container<SSlave<RoofPnt>> m_hubs;  // points whose closed slopes are listed with them, not in cells
    const Container<RoofSlope>* m_slopes = nullptr;
    double m_short = 0;  // below this distance from its hub a slope's origin has no angle
    int m_buckets = kMinBuckets;
    DynamicArray<int> m_hubHead;         // per hub, per bucket (the short ones last), the newest entry or -1
    DynamicArray<int> m_bucketQuery;     // per hub and bucket, the last query that walked it
    DynamicArray<Span> m_bucketOffsets;  // per hub and bucket, the HubOffsets of its entries lie within
    DynamicArray<HubEntry> m_hubPool;
    DynamicArray<double> m_hubDelta;   // per hub, the largest distance of a listed slope's line from it
    DynamicArray<double> m_hubReach;   // per hub, the farthest origin of a listed slope
    DynamicArray<double> m_hubOffset;  // per hub, the largest |HubOffset| of a listed slope
};

[[maybe_unused]] bool CheckSlopeGrid(const SlopeGrid& g, const char** why) { return g.Check(why); }
[[maybe_unused]] bool CheckSlopeHubs(const SlopeGrid& g, const char** why) { return g.CheckHubs(why); }

// The grid of the roof AllocRoofLoop is building on this thread; null elsewhere (the graph's
// operations called on their own scan every slope).
thread_local SlopeGrid* t_grid = nullptr;

void NoteSlopeEnd(const RoofSlope& s)
{
    if (t_grid != nullptr) t_grid->Enter(s);
}

// The slope is about to be deleted or to lose its end point.
void NoteSlopeGone(const RoofSlope& s)
{
    if (t_grid != nullptr) t_grid->Forget(s.index);
}

// The elimination's memory between passes: a search that found no event for an open slope finds
// none until something it read changes. Every slope, point and surface a failed search read lists
// the searching slope among its watchers; a change to one of them puts its watchers back among the
// pending slopes, which the next pass tries in ascending index as a full scan would. When a list
// cannot grow the watch is given up and every pass scans.
class SlopeWatch {
public:
    bool Usable() const { return m_ok; }
    // Starts a pass: the slopes put back during the last one join the pending.
    void BeginPass()
    {
        m_at = -1;
        for (int i = 0; i < m_deferred.m_count; ++i) Push(m_deferred.m_array[i]);
        m_deferred.m_count = 0;
    }
    // The least pending slope, taken off; -1 when none is.
    int Next()
    {
        if (m_heap.m_count == 0) return -1;
        std::pop_heap(m_heap.m_array, m_heap.m_array + m_heap.m_count, std::greater<int>());
        m_at = m_heap.m_array[--m_heap.m_count];
        m_flag.m_array[m_at] = 0;
        return m_at;
    }
    // A slope at or before the pass's place waits for the next pass, as a scan would reach it.
    void Pend(int k)
    {
        if (!m_ok || k < 0) return;
        if (k >= m_flag.m_count) {
            const int before = m_flag.m_count;
            m_flag.Enlarge(k, k + 64);
            if (m_flag.m_count != k + 1) {
                m_ok = false;
                return;
            }
            for (int i = before; i <= k; ++i) m_flag.m_array[i] = 0;
        }
        if (m_flag.m_array[k] != 0) return;
        m_flag.m_array[k] = 1;
        if (k > m_at) {
            Push(k);
            return;
        }
        const int at = m_deferred.m_count;
        m_deferred.Add(k, GrowthStep(m_deferred.m_count, 256));
        if (m_deferred.m_count != at + 1) m_ok = false;
    }
    // The search under way read the owner of watchers.
    void Read(DynamicArray<int>& watchers)
    {
        if (!m_ok || reader < 0) return;
        if (watchers.m_count > 0 && watchers.m_array[watchers.m_count - 1] == reader) return;
        const int at = watchers.m_count;
        watchers.Add(reader, GrowthStep(watchers.m_count, 4));
        if (watchers.m_count != at + 1) m_ok = false;
    }
    // The owner of watchers changed.
    void Changed(DynamicArray<int>& watchers)
    {
        for (int i = 0; i < watchers.m_count; ++i) Pend(watchers.m_array[i]);
        watchers.m_count = 0;
    }

    int reader = -1;  // the slope whose search is under way, or -1

    // The pending slopes make a heap, least on top, of slopes after the pass's place; those put
    // back at or before it wait apart; each pending slope is flagged and listed once.
    bool Check(const char** why) const
    {
        if (!m_ok) return true;  // given up: the passes scan
        if (!std::is_heap(m_heap.m_array, m_heap.m_array + m_heap.m_count, std::greater<int>())) {
            *why = "the pending slopes are not a heap";
            return false;
        }
        int flagged = 0;
        for (int i = 0; i < m_flag.m_count; ++i) flagged += m_flag.m_array[i] != 0;
        if (flagged != m_heap.m_count + m_deferred.m_count) {
            *why = "a pending slope is listed twice or not flagged";
            return false;
        }
        for (int i = 0; i < m_heap.m_count; ++i) {
            const int k = m_heap.m_array[i];
            if (k < 0 || k >= m_flag.m_count || m_flag.m_array[k] == 0 || k <= m_at) {
                *why = "a slope on the heap is unflagged or at or before the pass's place";
                return false;
            }
        }
        for (int i = 0; i < m_deferred.m_count; ++i) {
            const int k = m_deferred.m_array[i];
            if (k < 0 || k >= m_flag.m_count || m_flag.m_array[k] == 0) {
                *why = "a slope put back is unflagged";
                return false;
            }
        }
        return true;
    }

private:
    void Push(int k)
    {
        const int at = m_heap.m_count;
        m_heap.Add(k, GrowthStep(m_heap.m_count, 256));
        if (m_heap.m_count != at + 1) {
            m_ok = false;
            return;
        }
        std::push_heap(m_heap.m_array, m_heap.m_array + m_heap.m_count, std::greater<int>());
    }

    bool m_ok = true;
    int m_at = -1;                 // the slope the pass is at
    DynamicArray<int> m_deferred;  // put back at or before m_at: pending from the next pass on
    DynamicArray<int> m_heap;      // pending slope indices, least first
    DynamicArray<char> m_flag;     // per slope index, 1 while pending
};

[[maybe_unused]] bool CheckSlopeWatch(const SlopeWatch& w, const char** why) { return w.Check(why); }

// The watch of the roof AllocRoofLoop is building on this thread; null elsewhere.
thread_local SlopeWatch* t_watch = nullptr;

// Points a thread's pointer at a value for one scope and puts the previous one back.
template <class T>
struct PointerScope {
    T*& slot;
    T* previous;
    PointerScope(T*& s, T* value) : slot(s), previous(s) { slot = value; }
    ~PointerScope() { slot = previous; }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;
};

void NoteRead(DynamicArray<int>& watchers)
{
    if (t_watch != nullptr) t_watch->Read(watchers);
}

void NoteChanged(DynamicArray<int>& watchers)
{
    if (t_watch != nullptr) t_watch->Changed(watchers);
}

// A slope's ends or lists changed, or it was made: its own search is due as well.
void NoteSlopeChanged(RoofSlope& s)
{
    if (t_watch == nullptr) return;
    t_watch->Changed(s.watchers);
    t_watch->Pend(s.index);
}

// Calls f(index) for the closed slopes of the container that may lie within the grid's margin of
// one of the segments, in ascending index, f free to delete slopes; every index when the roof has
// no usable grid or the list cannot grow.
// Slopes keep refuses are left out of the grid's answer (keep must refuse only slopes f would pass
// over, then and after the calls before).
template <class F, class Keep>
void ForSlopesNear(std::initializer_list<std::pair<V2, V2>> segments, const RoofPnt* skip,
                   const Container<RoofSlope>& slopes, Keep keep, F f)
{
    DynamicArray<int> near;
    bool whole = t_grid == nullptr;
    if (!whole)
        whole = !t_grid->Query(segments, skip, nullptr, [&](int k) {
            if (!keep(k)) return true;
            const int at = near.m_count;
            near.Add(k, GrowthStep(near.m_count, 64));
            whole = near.m_count != at + 1;
            return !whole;
        });
    if (whole) {
        for (int k = 0; k < slopes.Count(); ++k) f(k);
        return;
    }
    std::sort(near.m_array, near.m_array + near.m_count);
    for (int i = 0; i < near.m_count; ++i) f(near.m_array[i]);
}

template <class F>
void ForSlopesNear(std::initializer_list<std::pair<V2, V2>> segments, const RoofPnt* skip,
                   const Container<RoofSlope>& slopes, F f)
{
    ForSlopesNear(
        segments, skip, slopes, [](int) { return true; }, f);
}

// A list's handle, carved from the roof's arena as the nodes are.
class ListedSlope final : public SSlave<RoofSlope>, public RoofNodeAlloc {};

// Appends (at < 0) or inserts a handle to s; false when the list could not grow.
bool ListSlope(RoofSlopeList& list, RoofSlope* s, int at, int step)
{
    SSlave<RoofSlope>* h = new (std::nothrow) ListedSlope();
    if (h == nullptr) {
        NoteAllocFailure();
        return false;
    }
    *h = s;
    if (at < 0) return list.Move(h, GrowthStep(list.Count(), step));
    const int before = list.Count();
    list.Include(h, at, GrowthStep(before, step));
    return list.Count() != before;
}

RoofSlope* SlopeAt(const RoofSlopeList& list, int i)
{
    const SSlave<RoofSlope>* h = list[i];
    return h != nullptr ? h->Obj() : nullptr;
}

// CalcPntSurfCw and CalcPntSurfAcw without a handle: the surface on the slope's clockwise
// (anticlockwise) side at p, null when p is neither end.
const RoofSurf* SurfCwAt(const RoofSlope* s, const RoofPnt* p)
{
    if (p == nullptr) return nullptr;
    if (s->startPnt.Obj() == p) return s->surfB.Obj();
    if (s->endPnt.Obj() == p) return s->surfA.Obj();
    return nullptr;
}

const RoofSurf* SurfAcwAt(const RoofSlope* s, const RoofPnt* p)
{
    if (p == nullptr) return nullptr;
    if (s->startPnt.Obj() == p) return s->surfA.Obj();
    if (s->endPnt.Obj() == p) return s->surfB.Obj();
    return nullptr;
}

// The place of s in p's list, looked for outward from where it was last seen; -1 when p does not
// list it. A slope is listed once at a point, so this is its first place as well.
int FindSlopeAt(const RoofPnt* p, const RoofSlope* s)
{
    if (p == nullptr || s == nullptr) return -1;
    const RoofSlopeList& list = p->slopes;
    const int n = list.Count();
    if (n == 0) return -1;
    int& hint = s->startPnt.Obj() == p ? s->atStart : s->atEnd;
    const int h = hint < 0 ? 0 : (hint >= n ? n - 1 : hint);
    for (int d = 0; h - d >= 0 || h + d < n; ++d) {
        if (h - d >= 0 && SlopeAt(list, h - d) == s) return hint = h - d;
        if (d > 0 && h + d < n && SlopeAt(list, h + d) == s) return hint = h + d;
    }
    return -1;
}

// The place of the seed's slope in p's list, outward from the seed's; only addresses are compared,
// so a seed whose slope is gone is merely not found (or names a newer slope: one seed too many).
int FindSeed(const RoofPnt& p, RoofPnt::PairSeed& seed)
{
    const RoofSlopeList& list = p.slopes;
    const int n = list.Count();
    if (n == 0) return -1;
    const int h = seed.at < 0 ? 0 : (seed.at >= n ? n - 1 : seed.at);
    for (int d = 0; h - d >= 0 || h + d < n; ++d) {
        if (h - d >= 0 && SlopeAt(list, h - d) == seed.slope) return seed.at = h - d;
        if (d > 0 && h + d < n && SlopeAt(list, h + d) == seed.slope) return seed.at = h + d;
    }
    return -1;
}

// The entry at i of p's list begins a pair of interest when it and the next (cyclically) both end
// at p and their surfaces between them are not one and the same.
bool BeginsPair(const RoofPnt& p, int i)
{
    const int n = p.slopes.Count();
    const RoofSlope* si = SlopeAt(p.slopes, i);
    const RoofSlope* sj = SlopeAt(p.slopes, (i + 1) % n);
    if (si == nullptr || sj == nullptr || si->endPnt.Obj() != &p || sj->endPnt.Obj() != &p) return false;
    return si->surfB.Obj() == nullptr || si->surfB.Obj() != sj->surfA.Obj();
}

void AddSeed(const RoofPnt& p, const RoofSlope* s, int at)
{
    // A slope that does not end here begins no pair here, now or later.
    if (p.pairsAll || s->endPnt.Obj() != &p) return;
    const int before = p.pairSeeds.m_count;
    p.pairSeeds.Add(RoofPnt::PairSeed{s, at}, GrowthStep(before, 4));
    if (p.pairSeeds.m_count != before + 1) p.pairsAll = true;  // no room: every pair is asked
}

// The first slope before place i of p's list (cyclically, over deleted ones) gets a new neighbour.
void SeedLeftOf(const RoofPnt& p, int i, const RoofSlope* skip)
{
    const int n = p.slopes.Count();
    if (p.pairsAll || n == 0) return;
    for (int k = 1; k <= n; ++k) {
        const int j = (((i - k) % n) + n) % n;
        const RoofSlope* s = SlopeAt(p.slopes, j);
        if (s == nullptr || s == skip) continue;
        AddSeed(p, s, j);
        return;
    }
}

// ShrinkContEmpty of p's list: nothing to do without holes, one hole taken out where it was made.
void CompactPnt(RoofPnt& p)
{
    if (p.holes == 0) return;
    RoofSlopeList& list = p.slopes;
    const int at = p.holeAt;
    if (p.holes == 1 && at >= 0 && at < list.Count() && list.m_array[at] != nullptr && list[at]->Obj() == nullptr) {
        delete list.m_array[at];
        // A hub's list holds thousands of handles: one block move, not a loop.
        std::memmove(static_cast<void*>(list.m_array + at), static_cast<const void*>(list.m_array + at + 1),
                     sizeof(list.m_array[0]) * size_t(list.m_count - at - 1));
        list.m_array[--list.m_count] = nullptr;
    } else {
        ShrinkContEmpty(list);
    }
    p.holes = 0;
}

// A slope was listed at i of p's list: it and the slope before it begin new pairs.
void SeedListed(const RoofPnt& p, int i)
{
    SeedLeftOf(p, i, nullptr);
    if (const RoofSlope* s = SlopeAt(p.slopes, i)) AddSeed(p, s, i);
}

// Calls f(i), in ascending i, for every i of p's list that begins a pair of interest, until f
// answers false. The seeds stand for a scan of the whole list; seeds that no longer begin a pair
// are dropped (only a new neighbour makes one begin a pair again, and that seeds it anew).
template <class F>
void ForOpenPairs(const RoofPnt& p, F f)
{
    const int n = p.slopes.Count();
    if (n == 0) return;
    if (p.pairsAll) {
        p.pairSeeds.m_count = 0;
        p.pairsAll = false;
        for (int i = 0; i < n && !p.pairsAll; ++i)
            if (BeginsPair(p, i)) AddSeed(p, SlopeAt(p.slopes, i), i);
        if (p.pairsAll) {
            for (int i = 0; i < n; ++i)
                if (BeginsPair(p, i) && !f(i)) return;
            return;
        }
    }
    RoofPnt::PairSeed* seeds = p.pairSeeds.m_array;
    int m = 0;
    for (int k = 0; k < p.pairSeeds.m_count; ++k) {
        RoofPnt::PairSeed seed = seeds[k];
        const int at = FindSeed(p, seed);
        // A seed before a deleted slope stays: the compaction makes it the next one's neighbour.
        if (at < 0 || (!BeginsPair(p, at) && SlopeAt(p.slopes, (at + 1) % n) != nullptr)) continue;
        // Sorted by place, one seed a place.
        int j = m;
        while (j > 0 && seeds[j - 1].at > at) --j;
        if (j > 0 && seeds[j - 1].at == at) continue;
        for (int t = m; t > j; --t) seeds[t] = seeds[t - 1];
        seeds[j] = seed;
        ++m;
    }
    p.pairSeeds.m_count = m;
    for (int k = 0; k < m; ++k)
        if (BeginsPair(p, seeds[k].at) && !f(seeds[k].at)) return;
}

RoofSurf* LeftSurfOf(const RoofSurf* s)
{
    const RoofConnect* c = s->leftConnect.Obj();
    return c != nullptr ? c->leftSurf.Obj() : nullptr;
}

RoofSurf* RightSurfOf(const RoofSurf* s)
{
    const RoofConnect* c = s->rightConnect.Obj();
    return c != nullptr ? c->rightSurf.Obj() : nullptr;
}

RoofSlope* FwdSlopeOf(const RoofSlope* s)
{
    const RoofPnt* e = s->endPnt.Obj();
    return e != nullptr ? e->FindSlopeFwd().Obj() : nullptr;
}

// The slope's slot in its container: its index, or a search when the slot holds another.
int SlopeSlot(const Container<RoofSlope>& slopes, const RoofSlope* s)
{
    if (s->index >= 0 && s->index < slopes.Count() && slopes[s->index] == s) return s->index;
    return slopes.FindSL(HandleOf(const_cast<RoofSlope*>(s)));
}

// The point's slot in its container: its hint, or a search when the hint names another slot.
int PntSlot(const Container<RoofPnt>& pnts, const RoofPnt* p)
{
    if (p == nullptr) return -1;
    if (p->slot >= 0 && p->slot < pnts.Count() && pnts[p->slot] == p) return p->slot;
    return pnts.FindSL(HandleOf(const_cast<RoofPnt*>(p)));
}

// Moves p into the container and notes its slot; false (p deleted) when the container refused it.
bool MovePnt(Container<RoofPnt>& pnts, RoofPnt* p)
{
    const int at = pnts.Count();
    if (!pnts.Move(p, GrowthStep(at, 64))) return false;
    p->slot = at;
    return true;
}

bool NearPlan(const V2& a, const V2& b, double tol) { return (a - b).Length() < tol; }

// The vertical line through p cuts the plane within tol of p in each coordinate; a plane the line
// does not meet (vertical) does not hold p.
bool OnPlaneVertically(const V3& p, const V3& up, const BRay<double>& plane, double tol)
{
    V3 cut;
    if (!BRay<double>(p, up).IntersectRayPlane(cut, plane.origin, plane.direction)) return false;
    return std::fabs(cut.x - p.x) < tol && std::fabs(cut.y - p.y) < tol && std::fabs(cut.z - p.z) < tol;
}

void DestroyPathFwdGuarded(const SSlave<RoofPnt>& p, bool destroyPoint, Container<RoofSlope>& slopes,
                           Container<RoofPnt>& pnts, int& budget);

}  // namespace

// ---- construction and destruction -------------------------------------------------------------

RoofConnect::RoofConnect(SSlave<RoofSurf>& left, SSlave<RoofSurf>& right) : m_self(this, kOwnMaster)
{
    leftSurf = left;
    rightSurf = right;
}

RoofConnect::~RoofConnect()
{
    if (leftSurf) NoteChanged(leftSurf->watchers);
    if (rightSurf) NoteChanged(rightSurf->watchers);
    m_self.DetachObj();
}

RoofSurf::RoofSurf(int idx, const BaseSegment<double>& edge, double angle, e_Orient orient, const Vec3<double>& up)
    : m_self(this, kOwnMaster), index(idx), plane(V3(0, 0, 0), V3(0, 0, 0)), norm(0, 0, 0)
{
    BaseSegment<double>* c = edge.Clone();
    if (c == nullptr) return;
    if (orient == ORIENT_CW) c->Reverse();
    seg.SetObj(c);
    V3 t;
    c->CalcTan(t, c->StartT());
    norm = NormOrZero(t.Cross(up));
    plane.origin = c->StartCP();
    plane.direction = NormOrZero(up * std::tan(kHalfPi - angle) - norm);
}

RoofSurf::~RoofSurf() { m_self.DetachObj(); }

void* RoofNodeAlloc::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    using Header = NodeArena::Header;
    Header* h = nullptr;
    if (t_arena != nullptr) {
        h = t_arena->Take(size);
    } else if (void* raw = ::operator new(NodeArena::kHeader + size, std::nothrow)) {
        h = static_cast<Header*>(raw);
        h->arena = nullptr;
        h->size = size;
    }
    if (h == nullptr) return nullptr;
    return reinterpret_cast<char*>(h) + NodeArena::kHeader;
}

void* RoofNodeAlloc::operator new(std::size_t size)
{
    void* p = operator new(size, std::nothrow);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void RoofNodeAlloc::operator delete(void* p) noexcept
{
    if (p == nullptr) return;
    auto* h = reinterpret_cast<NodeArena::Header*>(static_cast<char*>(p) - NodeArena::kHeader);
    if (h->arena == nullptr) {
        ::operator delete(static_cast<void*>(h));
        return;
    }
    NodeArena::Poison(p, h->size);  // its bytes stay in the arena until the roof is done
}

void RoofNodeAlloc::operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

RoofSlope::RoofSlope(int idx, Container<RoofPnt>& pnts, RoofSurf& a, RoofSurf& b, const CSys<double>& cs)
    : m_self(this, kOwnMaster), index(idx), type(TYPE_RISING), ray(V2(0, 0), V2(0, 0))
{
    surfA = &a;
    surfB = &b;
    const BaseSegment<double>* e = a.seg.Obj();
    if (e != nullptr && e->Count() > 0) {
        const V3 p = e->EndCP();
        const V2 p2 = Plan(cs, p);
        ray.origin = p2;
        // The point lists this slope as it is made; a point the container refused is deleted and
        // leaves the slope without a start point.
        RoofPnt* corner = new (std::nothrow) RoofPnt(p, p2, (*e)[e->Count() - 1], *this);
        if (corner == nullptr) NoteAllocFailure();
        else MovePnt(pnts, corner);
    }
    ray.direction = PlanDir(cs, a.norm + b.norm);
    ListSlope(a.rightSlopes, this, -1, 2);
    ListSlope(b.leftSlopes, this, -1, 2);
    NoteChanged(a.watchers);
    NoteChanged(b.watchers);
    NoteSlopeChanged(*this);
}

RoofSlope::RoofSlope(int idx, SSlave<RoofPnt>& pnt, RoofSlope& slopeA, RoofSlope& slopeB, RoofSurf& a, RoofSurf& b,
                     const CSys<double>& cs, double tol)
    : m_self(this, kOwnMaster), index(idx), type(TYPE_UNSET), ray(V2(0, 0), V2(0, 0))
{
    const int kA = slopeA.type, kB = slopeB.type;
    const V2 dA = slopeA.ray.direction, dB = slopeB.ray.direction;
    V2 D;
    if ((kA == TYPE_RISING || kA == TYPE_FALLING) && (kB == TYPE_RISING || kB == TYPE_FALLING) &&
        !(kA == TYPE_FALLING && kB == TYPE_FALLING)) {
        const V2 vA = kA == TYPE_RISING ? -dA : dA;
        const V2 vB = kB == TYPE_RISING ? -dB : dB;
        // The bisector of the turn from vB to vA about up. In a left-handed plan frame that turn
        // runs from X towards Y, in a right-handed one the other way; measuring and turning in the
        // frame's sense keeps the result independent of the frame.
        const bool leftHanded = cs.I.Cross(cs.J).Dot(cs.K) < 0;
        double delta = leftHanded ? vA.AngleAcw() - vB.AngleAcw() : vB.AngleAcw() - vA.AngleAcw();
        if (!(delta > 0)) delta += VEC_2PI;
        const double c = std::cos(0.5 * delta), s = std::sin(0.5 * delta);
        if (leftHanded) D = V2(c * vB.x - s * vB.y, c * vB.y + s * vB.x);
        else D = V2(c * vB.x + s * vB.y, c * vB.y - s * vB.x);
    } else {
        D = dA + dB;
    }
    const V3 D3 = NormOrZero(cs.I * D.x + cs.J * D.y);
    RoofPnt* at = pnt.Obj();
    const V3 P = at != nullptr ? at->pos : V3(0, 0, 0);
    // Without a single point of the three planes the trial direction itself is taken.
    V3 Q = P + D3;
    V3 u = D3;
    V3 q3;
    if (BRay<double>::Intersect3Plane(q3, a.plane, b.plane, BRay<double>(P + D3, D3))) {
        Q = q3;
        u = NormOrZero(Q - P);
    }
    ray.direction = PlanDir(cs, u);
    ray.origin = at != nullptr ? at->pos2D : V2(0, 0);
    const double hP = ProjectionPntToLineNorm(P, cs.origin, cs.K);
    const double hQ = ProjectionPntToLineNorm(Q, cs.origin, cs.K);
    if (hP > hQ + tol) type = TYPE_FALLING;
    else if (hQ - tol > hP) type = TYPE_RISING;
    else type = TYPE_LEVEL;
    surfA = &a;
    surfB = &b;
    if (at != nullptr) at->ConnectStartPntSlopefAcw(b, a, *this);
    ListSlope(a.rightSlopes, this, -1, 2);
    ListSlope(b.leftSlopes, this, -1, 2);
    NoteChanged(a.watchers);
    NoteChanged(b.watchers);
    NoteSlopeChanged(*this);
}

RoofSlope::~RoofSlope()
{
    NoteSlopeGone(*this);
    NoteChanged(watchers);
    if (surfA) NoteChanged(surfA->watchers);
    if (surfB) NoteChanged(surfB->watchers);
    if (startPnt) {
        NoteChanged(startPnt->watchers);
        // Its handle in the start point's list goes null with it.
        --startPnt->fwdCount;
    }
    if (endPnt) NoteChanged(endPnt->watchers);
    // At each end its handle goes null, and the slope before it gets a new neighbour once the list
    // is compacted; it is no longer a seed.
    bool seenOne = false;
    for (RoofPnt* p : {startPnt.Obj(), endPnt.Obj()}) {
        if (p == nullptr || (p == endPnt.Obj() && p == startPnt.Obj() && seenOne)) continue;
        seenOne = true;
        const int at = FindSlopeAt(p, this);
        if (at < 0) continue;
        ++p->holes;
        p->holeAt = at;
        SeedLeftOf(*p, at, this);
        int m = 0;
        for (int k = 0; k < p->pairSeeds.m_count; ++k)
            if (p->pairSeeds.m_array[k].slope != this) p->pairSeeds.m_array[m++] = p->pairSeeds.m_array[k];
        p->pairSeeds.m_count = m;
    }
    m_self.DetachObj();
}

RoofPnt::RoofPnt(const Vec3<double>& p, const Vec2<double>& p2, int mi, RoofSlope& slope)
    : m_self(this, kOwnMaster), pos(p), pos2D(p2), pntI(mi)
{
    SSlave<RoofSlope> h = HandleOf(&slope);
    ConnectStartPntSlope(h);
}

RoofPnt::RoofPnt(const Vec3<double>& p, const Vec2<double>& p2, int mi)
    : m_self(this, kOwnMaster), pos(p), pos2D(p2), pntI(mi)
{
}

RoofPnt::~RoofPnt()
{
    NoteChanged(watchers);
    // Slopes that ended here are open again: only the grid and the watch ask.
    if (t_grid == nullptr && t_watch == nullptr) {
        m_self.DetachObj();
        return;
    }
    for (int i = 0; i < slopes.Count(); ++i)
        if (RoofSlope* s = SlopeAt(slopes, i)) {
            if (s->endPnt.Obj() == this) NoteSlopeGone(*s);
            NoteSlopeChanged(*s);
        }
    m_self.DetachObj();
}

// ---- attaching slopes to points ---------------------------------------------------------------

bool RoofPnt::ConnectStartPntSlope(SSlave<RoofSlope>& s)
{
    if (!s || !ListSlope(slopes, s.Obj(), -1, 16)) return false;
    s->startPnt = this;
    s->atStart = slopes.Count() - 1;
    if (fwdCount++ == 0) fwdAt = slopes.Count() - 1;
    SeedListed(*this, slopes.Count() - 1);
    NoteSlopeChanged(*s.Obj());
    NoteChanged(watchers);
    return true;
}

bool RoofPnt::ConnectEndPntSlope(SSlave<RoofSlope>& s)
{
    if (!s || !ListSlope(slopes, s.Obj(), -1, 16)) return false;
    s->endPnt = this;
    s->atEnd = slopes.Count() - 1;
    SeedListed(*this, slopes.Count() - 1);
    NoteSlopeEnd(*s.Obj());
    NoteSlopeChanged(*s.Obj());
    NoteChanged(watchers);
    return true;
}

bool RoofPnt::ConnectEndPntSlopeAcw(SSlave<RoofSlope>& ref, SSlave<RoofSlope>& s)
{
    const int i = FindSlopeAt(this, ref.Obj());
    if (i < 0 || !s || !ListSlope(slopes, s.Obj(), i + 1, 16)) return false;
    if (fwdAt >= i + 1) ++fwdAt;
    s->endPnt = this;
    s->atEnd = i + 1;
    SeedListed(*this, i + 1);
    NoteSlopeEnd(*s.Obj());
    NoteSlopeChanged(*s.Obj());
    NoteChanged(watchers);
    return true;
}

bool RoofPnt::ConnectEndPntSlopeCw(SSlave<RoofSlope>& ref, SSlave<RoofSlope>& s)
{
    const int i = FindSlopeAt(this, ref.Obj());
    if (i < 0 || !s || !ListSlope(slopes, s.Obj(), i, 16)) return false;
    if (fwdAt >= i) ++fwdAt;
    s->endPnt = this;
    s->atEnd = i;
    SeedListed(*this, i);
    NoteSlopeEnd(*s.Obj());
    NoteSlopeChanged(*s.Obj());
    NoteChanged(watchers);
    return true;
}

bool RoofPnt::ConnectStartPntSlopefAcw(RoofSurf& acwSurf, RoofSurf& cwSurf, RoofSlope& s)
{
    const int n = slopes.Count();
    if (n == 0) return false;
    // The last slope with acwSurf on its anticlockwise side and the last with cwSurf on its
    // clockwise side: from the end, until both are found.
    int a = -1, c = -1;
    const int onSurfs = acwSurf.leftSlopes.Count() + acwSurf.rightSlopes.Count() + cwSurf.leftSlopes.Count() +
                        cwSurf.rightSlopes.Count();
    if (onSurfs < n) {
        // The slopes with the surface on that side here are in the surface's lists.
        const auto last = [&](const RoofSlopeList& list, bool startSide, int& best) {
            for (int k = 0; k < list.Count(); ++k) {
                const RoofSlope* q = SlopeAt(list, k);
                if (q == nullptr) continue;
                const bool here =
                    startSide ? q->startPnt.Obj() == this : q->endPnt.Obj() == this && q->startPnt.Obj() != this;
                if (!here) continue;
                const int i = FindSlopeAt(this, q);
                if (i > best) best = i;
            }
        };
        last(acwSurf.rightSlopes, true, a);
        last(acwSurf.leftSlopes, false, a);
        last(cwSurf.leftSlopes, true, c);
        last(cwSurf.rightSlopes, false, c);
    } else {
        for (int i = n - 1; i >= 0 && (a < 0 || c < 0); --i) {
            const RoofSlope* q = SlopeAt(slopes, i);
            if (q == nullptr) continue;
            if (a < 0 && SurfAcwAt(q, this) == &acwSurf) a = i;
            if (c < 0 && SurfCwAt(q, this) == &cwSurf) c = i;
        }
    }
    if (a < 0 || c < 0 || c != (a + 1) % n) return false;
    // Between the last and the first is the same place of the angular order as after the last: at
    // a point of many slopes the slope is appended there, moving no handle.
    const bool append = c == 0 && n >= SlopeGrid::kHubSlopes;
    if (!ListSlope(slopes, &s, append ? -1 : c, 4)) return false;
    if (append) c = n;
    s.startPnt = this;
    s.atStart = c;
    if (fwdAt >= c) ++fwdAt;
    if (fwdCount++ == 0) fwdAt = c;
    SeedListed(*this, c);
    NoteSlopeChanged(s);
    NoteChanged(watchers);
    return true;
}

void RoofPnt::RefreshParallel(double tol)
{
    const int n = slopes.Count();
    if (n < 2) return;
    ForOpenPairs(*this, [&](int i) {
        const RoofSlope* si = SlopeAt(slopes, i);
        const RoofSlope* sj = SlopeAt(slopes, (i + 1) % n);
        const RoofSurf* ra = si->surfB.Obj();
        const RoofSurf* rb = sj->surfA.Obj();
        if (ra == nullptr || rb == nullptr) return true;
        // The planes' offset first: it is cheap and rarely small, and the answer is the same.
        if (!(std::fabs(ProjectionPntToLineNorm(rb->plane.origin, ra->plane.origin, ra->plane.direction)) < tol) ||
            !BRay<double>::IsParallel(ra->plane, rb->plane, tol, 0.001))
            return true;
        SSlave<RoofSurf> sa = si->surfB, sb = sj->surfA;
        RoofConnect* link = new (std::nothrow) RoofConnect(sb, sa);
        if (link == nullptr) NoteAllocFailure();
        if (link == nullptr || !connects.Move(link, 4)) return true;
        sa->leftConnect = link;
        sb->rightConnect = link;
        NoteChanged(sa->watchers);
        NoteChanged(sb->watchers);
        return true;
    });
}

// ---- queries ----------------------------------------------------------------------------------

SSlave<RoofSurf> RoofSlope::CalcPntSurfCw(const SSlave<RoofPnt>& p) const
{
    if (p && startPnt.Obj() == p.Obj()) return surfB;
    if (p && endPnt.Obj() == p.Obj()) return surfA;
    return SSlave<RoofSurf>();
}

SSlave<RoofSurf> RoofSlope::CalcPntSurfAcw(const SSlave<RoofPnt>& p) const
{
    if (p && startPnt.Obj() == p.Obj()) return surfA;
    if (p && endPnt.Obj() == p.Obj()) return surfB;
    return SSlave<RoofSurf>();
}

int RoofPnt::CalcFwdSlopeCount() const { return fwdCount; }

SSlave<RoofSlope> RoofPnt::FindSlopeFwd() const
{
    if (fwdCount == 0) return SSlave<RoofSlope>();
    // The only one is where it was last seen unless the list moved.
    if (fwdCount == 1 && fwdAt >= 0 && fwdAt < slopes.Count()) {
        RoofSlope* s = SlopeAt(slopes, fwdAt);
        if (s != nullptr && s->startPnt.Obj() == this) return HandleOf(s);
    }
    for (int i = 0; i < slopes.Count(); ++i) {
        RoofSlope* s = SlopeAt(slopes, i);
        if (s != nullptr && s->startPnt.Obj() == this) {
            fwdAt = i;
            return HandleOf(s);
        }
    }
    return SSlave<RoofSlope>();
}

SSlave<RoofSlope> RoofSlope::FindLastSlopeFwd() const
{
    const RoofSlope* cur = this;
    WalkGuard guard(cur);
    for (;;) {
        NoteRead(cur->watchers);
        if (cur->endPnt) NoteRead(cur->endPnt->watchers);
        const RoofSlope* next = FwdSlopeOf(cur);
        if (next == nullptr || guard.Met(next)) break;
        cur = next;
    }
    return HandleOf(const_cast<RoofSlope*>(cur));
}

bool RoofSlope::IsInBranchFwd(const SSlave<RoofSlope>& s) const
{
    if (!s) return false;
    const RoofSlope* cur = this;
    WalkGuard guard(cur);
    while (cur != nullptr) {
        if (cur == s.Obj()) return true;
        cur = FwdSlopeOf(cur);
        if (cur != nullptr && guard.Met(cur)) break;
    }
    return false;
}

bool RoofPnt::CalcOpenEdges(SSlave<RoofSlope>& outA, SSlave<RoofSlope>& outB) const
{
    const int n = slopes.Count();
    bool found = false;
    ForOpenPairs(*this, [&](int i) {
        RoofSlope* si = SlopeAt(slopes, i);
        RoofSlope* sj = SlopeAt(slopes, (i + 1) % n);
        if (RoofSurf::RoofSurfIsEqual(sj->surfA, si->surfB)) return true;
        outA = HandleOf(sj);
        outB = HandleOf(si);
        found = true;
        return false;
    });
    return found;
}

bool RoofSurf::RoofSurfIsEqual(const SSlave<RoofSurf>& a, const SSlave<RoofSurf>& b)
{
    const RoofSurf* pa = a.Obj();
    const RoofSurf* pb = b.Obj();
    if (pa == nullptr || pb == nullptr) return false;
    if (pa == pb) return true;
    for (int side = 0; side < 2; ++side) {
        WalkGuard guard(pa);
        for (const RoofSurf* cur = side == 0 ? LeftSurfOf(pa) : RightSurfOf(pa); cur != nullptr && cur != pa;
             cur = side == 0 ? LeftSurfOf(cur) : RightSurfOf(cur)) {
            if (cur == pb) return true;
            if (guard.Met(cur)) break;
        }
    }
    return false;
}

SSlave<RoofSlope> RoofSurf::CalcLeftOpenSlope() const
{
    WalkGuard guard(this);
    for (const RoofSurf* cur = this; cur != nullptr;) {
        if (cur->leftSlopes.Count() > 0) {
            RoofSlope* s = SlopeAt(cur->leftSlopes, cur->leftSlopes.Count() - 1);
            if (s != nullptr && s->IsOpen()) return HandleOf(s);
        }
        cur = LeftSurfOf(cur);
        if (cur == this || (cur != nullptr && guard.Met(cur))) break;
    }
    return SSlave<RoofSlope>();
}

SSlave<RoofSlope> RoofSurf::CalcRightOpenSlope() const
{
    WalkGuard guard(this);
    for (const RoofSurf* cur = this; cur != nullptr;) {
        if (cur->rightSlopes.Count() > 0) {
            RoofSlope* s = SlopeAt(cur->rightSlopes, cur->rightSlopes.Count() - 1);
            if (s != nullptr && s->IsOpen()) return HandleOf(s);
        }
        cur = RightSurfOf(cur);
        if (cur == this || (cur != nullptr && guard.Met(cur))) break;
    }
    return SSlave<RoofSlope>();
}

bool RoofSlope::IsPntTouchingInside(const SSlave<RoofPnt>& p, double tol) const
{
    const RoofPnt* q = p.Obj();
    const RoofPnt* e = endPnt.Obj();
    if (q == nullptr || e == nullptr || q == e || q == startPnt.Obj()) return false;
    if (!(ray.DistPntToLine(q->pos2D) < tol)) return false;
    const double t = ray.ProjectPntToLineNorm(q->pos2D);
    return tol < t && t < ray.ProjectPntToLineNorm(e->pos2D) - tol;
}

bool RoofSlope::IsPntTouchingInside(const SSlave<RoofPnt>& p, const Vec2<double>& end, double tol) const
{
    const RoofPnt* q = p.Obj();
    return q != nullptr && TouchesInside(*this, q, q->pos2D, end, tol);
}

namespace {

// RoofSlope::IsRayIntersectingInside of the slope a and the closed slope o, without a handle.
bool RaysCrossInside(const RoofSlope& a, double len, const RoofSlope* o, double tol)
{
    if (o == nullptr || o->IsOpen()) return false;
    return RayCrossesInside(a.ray, len, o->ray, o->ray.ProjectPntToLineNorm(o->endPnt->pos2D), tol);
}

}  // namespace

bool RoofSlope::IsRayIntersectingInside(double len, const SSlave<RoofSlope>& s, double tol) const
{
    return RaysCrossInside(*this, len, s.Obj(), tol);
}

bool RoofSlope::CalcIntersectPnt(Vec3<double>& P, Vec2<double>& P2, const SSlave<RoofSlope>& s1,
                                 const SSlave<RoofSlope>& s2, const CSys<double>& cs, double tol)
{
    if (!s1 || !s2 || !s1->surfA || !s1->surfB || !s2->surfA || !s2->surfB) return false;
    V3 meet;
    const bool single = BRay<double>::Intersect3Plane(meet, s1->surfA->plane, s1->surfB->plane, s2->surfB->plane);
    // An end point within tol of the planes stands for their meeting only where it coincides with
    // it: two nearly parallel planes stay within tol of each other far along their meeting line.
    auto stands = [&](const RoofPnt* e, const BRay<double>& a, const BRay<double>& b) {
        if (e == nullptr || !OnPlaneVertically(e->pos, cs.K, a, tol) || !OnPlaneVertically(e->pos, cs.K, b, tol))
            return false;
        return !single || (std::fabs(meet.x - e->pos.x) <= tol && std::fabs(meet.y - e->pos.y) <= tol &&
                           std::fabs(meet.z - e->pos.z) <= tol);
    };
    const RoofPnt* e1 = s1->endPnt.Obj();
    if (stands(e1, s2->surfA->plane, s2->surfB->plane)) {
        P = e1->pos;
        P2 = e1->pos2D;
        return true;
    }
    const RoofPnt* e2 = s2->endPnt.Obj();
    if (stands(e2, s1->surfA->plane, s1->surfB->plane)) {
        P = e2->pos;
        P2 = e2->pos2D;
        return true;
    }
    if (!single) return false;
    P = meet;
    P2 = Plan(cs, P);
    return true;
}

// ---- deleting and merging ---------------------------------------------------------------------

namespace {

void DestroyPathFwdGuarded(const SSlave<RoofPnt>& p, bool destroyPoint, Container<RoofSlope>& slopes,
                           Container<RoofPnt>& pnts, int& budget)
{
    // Each call stands for one point; a path that returns to a point being deleted runs out of
    // calls instead of going round.
    if (!p || --budget < 0) return;
    // With one slope leaving a point of many slopes, the entries before it hold none: the walk
    // starts at it.
    const int first =
        p->slopes.Count() >= SlopeGrid::kHubSlopes && p->fwdCount == 1 && p->FindSlopeFwd() ? p->fwdAt : 0;
    for (int i = first; p && p->fwdCount > 0 && i < p->slopes.Count(); ++i) {
        const RoofSlope* raw = SlopeAt(p->slopes, i);
        if (raw == nullptr || raw->startPnt.Obj() != p.Obj()) continue;
        SSlave<RoofSlope> s = *p->slopes[i];
        SSlave<RoofPnt> e = s->endPnt;
        if (e) DestroyPathFwdGuarded(e, true, slopes, pnts, budget);
        if (!s) continue;  // gone with a cycle through e
        SSlave<RoofSurf> a = s->surfA, b = s->surfB;
        const int slot = SlopeSlot(slopes, s.Obj());
        if (slot >= 0) SetNullInCont(slopes.m_array, slopes.m_count, slot);
        if (e) CompactPnt(*e.Obj());
        if (a) {
            ShrinkContEmpty(a->leftSlopes);
            ShrinkContEmpty(a->rightSlopes);
        }
        if (b) {
            ShrinkContEmpty(b->leftSlopes);
            ShrinkContEmpty(b->rightSlopes);
        }
    }
    if (!p) return;
    CompactPnt(*p.Obj());
    if (destroyPoint) {
        const int slot = PntSlot(pnts, p.Obj());
        if (slot >= 0) SetNullInCont(pnts.m_array, pnts.m_count, slot);
    }
}

}  // namespace

void RoofPnt::DestroyPathFwd(SSlave<RoofPnt> p, bool destroyPoint, Container<RoofSlope>& slopes,
                             Container<RoofPnt>& pnts)
{
    int budget = pnts.Count() + 1;
    DestroyPathFwdGuarded(p, destroyPoint, slopes, pnts, budget);
}

bool RoofPnt::MergeTwoPntAcw(SSlave<RoofPnt> from, SSlave<RoofPnt> to, SSlave<RoofSurf>, SSlave<RoofSurf> surf,
                             Container<RoofPnt>&)
{
    RoofPnt* A = from.Obj();
    RoofPnt* B = to.Obj();
    if (A == nullptr || B == nullptr || A == B) return false;
    const int n = A->slopes.Count();
    if (n == 0) return true;
    int a = -1;
    for (int i = 0; i < n; ++i) {
        const RoofSlope* s = SlopeAt(A->slopes, i);
        if (s != nullptr && surf && s->CalcPntSurfCw(from).Obj() == surf.Obj()) a = i;
    }
    int b = 0;
    for (int i = 0; i < B->slopes.Count(); ++i) {
        const RoofSlope* s = SlopeAt(B->slopes, i);
        if (s != nullptr && surf && s->CalcPntSurfAcw(to).Obj() == surf.Obj()) {
            b = i + 1;
            break;
        }
    }
    // Room first, so that nothing changes when the list cannot grow.
    B->slopes.ReAllocMem(B->slopes.Count() + n);
    if (B->slopes.Capacity() < B->slopes.Count() + n) return false;
    for (int i = 0; i < n; ++i) {
        RoofSlope* s = SlopeAt(A->slopes, i);
        if (s == nullptr) continue;
        if (s->startPnt.Obj() == A) {
            s->startPnt = B;
            ++B->fwdCount;
        }
        if (s->endPnt.Obj() == A) {
            s->endPnt = B;
            NoteSlopeEnd(*s);
        }
        NoteSlopeChanged(*s);
    }
    NoteChanged(A->watchers);
    NoteChanged(B->watchers);
    // Entry k moves to (k + a) mod n.
    const int shift = ((a % n) + n) % n;
    if (shift != 0) {
        SSlave<RoofSlope>** items = A->slopes.m_array;
        SSlave<RoofSlope>* tmp[16];
        SSlave<RoofSlope>** buf = n <= 16 ? tmp : new (std::nothrow) SSlave<RoofSlope>*[n];
        if (buf != nullptr) {
            for (int k = 0; k < n; ++k) buf[(k + shift) % n] = items[k];
            for (int k = 0; k < n; ++k) items[k] = buf[k];
            if (buf != tmp) delete[] buf;
        } else {
            // One place at a time needs no buffer.
            for (int r = 0; r < shift; ++r) {
                SSlave<RoofSlope>* last = items[n - 1];
                for (int k = n - 1; k > 0; --k) items[k] = items[k - 1];
                items[0] = last;
            }
        }
    }
    const int count = B->slopes.Count();
    IncludeCont(B->slopes, A->slopes, count > 0 ? b % count : 0);
    A->fwdCount = 0;
    A->pairsAll = true;
    B->pairsAll = true;
    B->holes += A->holes;
    B->holeAt = -1;
    A->holes = 0;
    KALDO_ASSERT(A->slopes.Count() == 0, "the room was reserved");
    return true;
}

// ---- the elimination --------------------------------------------------------------------------

bool RoofSlope::EliminateLeftRight(SSlave<RoofPnt>& pnt, SSlave<RoofSlope> sL, SSlave<RoofSlope> sR,
                                   Container<RoofSlope>& slopes, Container<RoofPnt>& pnts, const CSys<double>& cs,
                                   double tol)
{
    // A slope without a start point takes no part in the event search.
    if (!sL || !sR || !sL->startPnt || !sR->startPnt) return false;
    V3 P;
    V2 P2;
    if (!CalcIntersectPnt(P, P2, sL, sR, cs, tol)) return false;
    const double tL = sL->ray.ProjectPntToLineNorm(P2);
    const double tR = sR->ray.ProjectPntToLineNorm(P2);
    if (!(tL > 0 && tR > 0)) return false;
    if (NearPlan(P2, sL->startPnt->pos2D, tol) || NearPlan(P2, sR->startPnt->pos2D, tol)) return false;
    // A pair whose first end point lies short of the meeting has no event, blocked or not: it is
    // refused before the blocking test, which costs far more.
    if (const RoofPnt* e = sL->endPnt.Obj()) {
        if (!NearPlan(e->pos2D, P2, tol) && sL->ray.ProjectPntToLineNorm(e->pos2D) <= tL) return false;
    } else if (const RoofPnt* f = sR->endPnt.Obj()) {
        if (!NearPlan(f->pos2D, P2, tol) && sR->ray.ProjectPntToLineNorm(f->pos2D) <= tR) return false;
    }

    // A closed slope blocks the pair when it touches or crosses either ray before the meeting,
    // unless it is passed over: its forward chain ends with sL's or sR's, or where they end, or it
    // ends where sL or sR ends. The blocking tests are cheap and rarely hold, so they come first
    // and the chains are walked only for a slope that would block.
    const RoofPnt* endL = sL->endPnt.Obj();
    const RoofPnt* endR = sR->endPnt.Obj();
    SSlave<RoofSlope> lastL, lastR;
    bool chainsKnown = false;
    const RoofPnt* touchPnt = nullptr;
    bool touches = false;
    // Whether the closed slope at k blocks the pair; the answer does not depend on the order the
    // slopes are asked in.
    const auto blocking = [&](int k) {
        RoofSlope* s = k < slopes.Count() ? slopes[k] : nullptr;
        if (s == nullptr || s->IsOpen()) return false;
        if (s->endPnt.Obj() == endL || s->endPnt.Obj() == endR) return false;
        // Slopes asked one after another mostly share their end point (a hub's slopes): whether it
        // touches either ray is asked once for them.
        if (s->endPnt.Obj() != touchPnt) {
            touchPnt = s->endPnt.Obj();
            touches = sL->IsPntTouchingInside(s->endPnt, P2, tol) || sR->IsPntTouchingInside(s->endPnt, P2, tol);
        }
        const bool blocks = touches || RaysCrossInside(*sL.Obj(), tL, s, tol) || RaysCrossInside(*sR.Obj(), tR, s, tol);
        if (!blocks) return false;
        if (!chainsKnown) {
            lastL = sL->FindLastSlopeFwd();
            lastR = sR->FindLastSlopeFwd();
            chainsKnown = true;
        }
        const SSlave<RoofSlope> last = s->FindLastSlopeFwd();
        if (last.Obj() == lastL.Obj() || last.Obj() == lastR.Obj()) return false;
        const RoofPnt* lastEnd = last->endPnt.Obj();
        if (lastEnd != nullptr && (lastEnd == lastL->endPnt.Obj() || lastEnd == lastR->endPnt.Obj())) return false;
        NoteRead(s->watchers);
        return true;
    };
    // Only slopes near the two rays up to the meeting (the tests measure along the rays, to the
    // meeting's feet on them) can block: the roof's grid names them.
    const V2 footL = sL->ray.origin + sL->ray.direction * tL, footR = sR->ray.origin + sR->ray.direction * tR;
    // A pair tried again in a later pass is mostly blocked by the slope that blocked one of its two
    // slopes last time: that one is asked first, and the grid only when it no longer blocks.
    if (t_grid != nullptr)
        for (const RoofSlope* s : {sL.Obj(), sR.Obj()}) {
            const int k = t_grid->Blocker(s->index);
            if (k >= 0 && blocking(k)) return false;
        }
    int blocker = -1;
    // Of a hub that touches neither ray, only the slopes that may cross one are asked.
    const SlopeGrid::QueryRay rays[2] = {{sL->ray.origin, sL->ray.direction, tL},
                                         {sR->ray.origin, sR->ray.direction, tR}};
    const auto wholeHub = [&](const RoofPnt* hub) {
        const SSlave<RoofPnt> h = HandleOf(const_cast<RoofPnt*>(hub));
        return sL->IsPntTouchingInside(h, P2, tol) || sR->IsPntTouchingInside(h, P2, tol);
    };
    // A slope in cells blocks only where its view does (the view is the slope while it is closed).
    const auto mayBlock = [&](const SlopeGrid::SlopeView& v) {
        if (v.end == endL || v.end == endR) return false;
        return TouchesInside(*sL.Obj(), v.end, v.endPos, P2, tol) ||
               TouchesInside(*sR.Obj(), v.end, v.endPos, P2, tol) ||
               RayCrossesInside(sL->ray, tL, v.ray, v.endT, tol) || RayCrossesInside(sR->ray, tR, v.ray, v.endT, tol);
    };
    const bool indexed = t_grid != nullptr && t_grid->Query({{sL->ray.origin, footL}, {sR->ray.origin, footR}}, endL,
                                                            endR, &rays, tol, wholeHub, mayBlock, [&](int k) {
                                                                if (!blocking(k)) return true;
                                                                blocker = k;
                                                                return false;
                                                            });
    for (int k = 0; !indexed && blocker < 0 && k < slopes.Count(); ++k)
        if (blocking(k)) blocker = k;
    if (blocker >= 0) {
        if (t_grid != nullptr) {
            t_grid->SetBlocker(sL->index, blocker);
            t_grid->SetBlocker(sR->index, blocker);
        }
        return false;
    }

    // Reusing a point deletes what leaves it; when that takes sL or sR along, the step has
    // changed the graph but has no event point.
    auto reuse = [&](SSlave<RoofPnt> e) {
        RoofPnt::DestroyPathFwd(e, false, slopes, pnts);
        pnt = e;
        return sL && sR && e;
    };
    auto newPoint = [&]() {
        if (!sL || !sR) {
            pnt = SSlave<RoofPnt>();
            return true;
        }
        RoofPnt* np = new (std::nothrow) RoofPnt(P, P2, -1);
        if (np == nullptr) NoteAllocFailure();
        if (np == nullptr || !MovePnt(pnts, np)) return false;
        pnt = np;
        np->ConnectEndPntSlope(sL);
        np->ConnectEndPntSlopeAcw(sL, sR);
        return true;
    };

    if (SSlave<RoofPnt> e = sL->endPnt) {
        if (NearPlan(e->pos2D, P2, tol)) {
            if (reuse(e)) e->ConnectEndPntSlopeAcw(sL, sR);
            return true;
        }
        if (sL->ray.ProjectPntToLineNorm(e->pos2D) <= tL) return false;
        RoofPnt::DestroyPathFwd(e, true, slopes, pnts);
        return newPoint();
    }
    if (SSlave<RoofPnt> e = sR->endPnt) {
        if (NearPlan(e->pos2D, P2, tol)) {
            if (reuse(e)) e->ConnectEndPntSlopeCw(sR, sL);
            return true;
        }
        if (sR->ray.ProjectPntToLineNorm(e->pos2D) <= tR) return false;
        RoofPnt::DestroyPathFwd(e, true, slopes, pnts);
        return newPoint();
    }
    RoofSurf* fR = sR->surfB.Obj();
    for (int i = 0; fR != nullptr && i < fR->rightSlopes.Count(); ++i) {
        SSlave<RoofSlope> q = HandleOf(SlopeAt(fR->rightSlopes, i));
        if (!q || q->IsOpen() || !NearPlan(q->endPnt->pos2D, P2, tol)) continue;
        SSlave<RoofPnt> e = q->endPnt;
        if (reuse(e)) {
            e->ConnectEndPntSlopeCw(q, sR);
            e->ConnectEndPntSlopeCw(sR, sL);
        }
        return true;
    }
    RoofSurf* fL = sL->surfA.Obj();
    for (int i = 0; fL != nullptr && i < fL->leftSlopes.Count(); ++i) {
        SSlave<RoofSlope> q = HandleOf(SlopeAt(fL->leftSlopes, i));
        if (!q || q->IsOpen() || !NearPlan(q->endPnt->pos2D, P2, tol)) continue;
        SSlave<RoofPnt> e = q->endPnt;
        if (reuse(e)) {
            e->ConnectEndPntSlopeAcw(q, sL);
            e->ConnectEndPntSlopeAcw(sL, sR);
        }
        return true;
    }
    if (pnt) return false;
    return newPoint();
}

bool RoofSlope::Eliminate(Container<RoofSlope>& slopes, Container<RoofPnt>& pnts, Points<double>&,
                          const CSys<double>& cs, double tol)
{
    if (slopes.Count() == 0) return false;
    SlopeWatch* watch = t_watch != nullptr && t_watch->Usable() ? t_watch : nullptr;
    if (watch != nullptr) watch->BeginPass();
    for (int k = -1;;) {
        // The watch names the slopes whose search may have changed, in ascending index; a watch
        // given up on the way leaves the rest of the pass to the full scan.
        if (watch != nullptr && watch->Usable()) k = watch->Next();
        else ++k;
        if (k < 0 || k >= slopes.Count()) {
            if (k < 0 || watch == nullptr || !watch->Usable()) break;
            continue;
        }
        RoofSlope* S = slopes[k];
        if (S == nullptr || !S->IsOpen() || !S->startPnt) continue;
        const SSlave<RoofSlope> hS = HandleOf(S);
        if (watch != nullptr) watch->reader = k;
        NoteRead(S->watchers);
        SSlave<RoofPnt> pnt;
        SSlave<RoofSlope> B, X;
        bool found = false;
        const RoofSurf* first = S->surfB.Obj();
        WalkGuard guardR(first);
        for (RoofSurf* F = S->surfB.Obj(); F != nullptr && !found;) {
            NoteRead(F->watchers);
            for (int i = 0; i < F->rightSlopes.Count(); ++i) {
                RoofSlope* candidate = SlopeAt(F->rightSlopes, i);
                if (candidate != nullptr) NoteRead(candidate->watchers);
                if (candidate == nullptr || !candidate->startPnt) continue;
                const SSlave<RoofSlope> q = HandleOf(candidate);
                if (EliminateLeftRight(pnt, hS, q, slopes, pnts, cs, tol)) {
                    B = hS;
                    X = q;
                    found = true;
                    break;
                }
            }
            F = RightSurfOf(F);
            if (F == first || (F != nullptr && guardR.Met(F))) break;
        }
        if (!found) {
            first = S->surfA.Obj();
            WalkGuard guardL(first);
            for (RoofSurf* F = S->surfA.Obj(); F != nullptr && !found;) {
                NoteRead(F->watchers);
                for (int i = 0; i < F->leftSlopes.Count(); ++i) {
                    RoofSlope* candidate = SlopeAt(F->leftSlopes, i);
                    if (candidate != nullptr) NoteRead(candidate->watchers);
                    if (candidate == nullptr || !candidate->startPnt) continue;
                    const SSlave<RoofSlope> q = HandleOf(candidate);
                    if (EliminateLeftRight(pnt, q, hS, slopes, pnts, cs, tol)) {
                        B = q;
                        X = hS;
                        found = true;
                        break;
                    }
                }
                F = LeftSurfOf(F);
                if (F == first || (F != nullptr && guardL.Met(F))) break;
            }
        }
        if (watch != nullptr) watch->reader = -1;
        if (!found) continue;
        // A search that found an event is due again, after this pass.
        if (watch != nullptr) watch->Pend(k);
        if (!pnt || !B || !X) return true;  // the repair deleted the pair: the graph changed all the same

        // Closed slopes the event point lies on end beyond it: what they reached is deleted.
        const V2 at = pnt->pos2D;
        // A slope open or starting or ending at the event point does not lie on it inside, and the
        // deletions below neither close a slope nor move its ends.
        const RoofPnt* atPnt = pnt.Obj();
        const auto inside = [&](int t) {
            const RoofSlope* T = t < slopes.Count() ? slopes[t] : nullptr;
            return T != nullptr && !T->IsOpen() && T->endPnt.Obj() != atPnt && T->startPnt.Obj() != atPnt;
        };
        ForSlopesNear({{at, at}}, atPnt, slopes, inside, [&](int t) {
            RoofSlope* T = pnt && t < slopes.Count() ? slopes[t] : nullptr;
            if (T == nullptr || T->IsOpen() || !T->IsPntTouchingInside(pnt, tol)) return;
            RoofPnt::DestroyPathFwd(T->endPnt, true, slopes, pnts);
        });
        if (!pnt || !B || !X) return true;

        SSlave<RoofSurf> G1 = B->CalcPntSurfCw(pnt);
        SSlave<RoofSurf> G2 = X->CalcPntSurfAcw(pnt);
        pnt->RefreshParallel(tol);
        SSlave<RoofSlope> L = G1 ? G1->CalcLeftOpenSlope() : SSlave<RoofSlope>();
        SSlave<RoofSlope> R = G2 ? G2->CalcRightOpenSlope() : SSlave<RoofSlope>();
        if (L && L.Obj() == R.Obj()) {
            const double d = L->ray.ProjectPntToLineNorm(pnt->pos2D);
            if (d >= tol || d <= -tol) {
                // L runs between the two surfaces towards the event point and ends there.
                if (!pnt->ConnectEndPntSlopeAcw(X, L)) return true;
                const RoofPnt* lEnd = L->endPnt.Obj();
                const V2 o = L->ray.origin, e = lEnd->pos2D;
                const V2 f = o + L->ray.direction * L->ray.ProjectPntToLineNorm(e);
                ForSlopesNear({{o, e}, {o, f}}, lEnd, slopes, [&](int t) {
                    RoofSlope* T = L && !L->IsOpen() && t < slopes.Count() ? slopes[t] : nullptr;
                    if (T == nullptr || T == L.Obj() || T->IsOpen() || T->endPnt.Obj() == lEnd) return;
                    const double len = L->ray.ProjectPntToLineNorm(L->endPnt->pos2D);
                    if (L->IsPntTouchingInside(T->endPnt, tol) || RaysCrossInside(*L.Obj(), len, T, tol))
                        RoofPnt::DestroyPathFwd(T->endPnt, true, slopes, pnts);
                });
            } else {
                SSlave<RoofPnt> start = L->startPnt;
                RoofPnt::MergeTwoPntAcw(pnt, start, SSlave<RoofSurf>(), G1, pnts);
                RoofPnt::DestroyPathFwd(start, false, slopes, pnts);
            }
            return true;
        }
        if (pnt->CalcFwdSlopeCount() == 0) {
            SSlave<RoofSlope> a, b;
            if (pnt->CalcOpenEdges(a, b) && a->surfA && b->surfB) {
                RoofSlope* ns = new (std::nothrow)
                    RoofSlope(slopes.Count(), pnt, *a.Obj(), *b.Obj(), *a->surfA.Obj(), *b->surfB.Obj(), cs, tol);
                if (ns == nullptr) {
                    NoteAllocFailure();
                    return false;
                }
                SSlave<RoofSurf> sa = a->surfA, sb = b->surfB;
                if (!slopes.Move(ns, GrowthStep(slopes.Count(), 64))) {
                    // The slope listed itself before the container refused it: drop those handles.
                    CompactPnt(*pnt.Obj());
                    ShrinkContEmpty(sa->rightSlopes);
                    ShrinkContEmpty(sb->leftSlopes);
                    return false;
                }
            }
            return true;
        }
    }
    return false;
}

// ---- the export -------------------------------------------------------------------------------

namespace {

// Whether the link still joins its two surfaces into one face: both name it, and at the point it was
// made at they are still neighbours, no slope between them. The elimination may later end other
// slopes there (a face arriving at the same height) or re-point one surface to a newer link; the
// two are then separate faces that only touch, and each is exported on its own.
bool IsLinkStanding(const RoofConnect* c)
{
    if (c == nullptr) return false;
    const RoofSurf* sa = c->rightSurf.Obj();
    const RoofSurf* sb = c->leftSurf.Obj();
    if (sa == nullptr || sb == nullptr || sa->leftConnect.Obj() != c || sb->rightConnect.Obj() != c) return false;
    // The link's point ends a slope of sa's left side (RefreshParallel made it from that slope).
    for (int k = 0; k < sa->leftSlopes.Count(); ++k) {
        const RoofSlope* s = SlopeAt(sa->leftSlopes, k);
        const RoofPnt* p = s != nullptr ? s->endPnt.Obj() : nullptr;
        bool owns = false;
        for (int i = 0; p != nullptr && i < p->connects.Count() && !owns; ++i) owns = p->connects[i] == c;
        if (!owns) continue;
        const int n = p->slopes.Count();
        for (int i = 0; i < n; ++i) {
            const RoofSlope* si = SlopeAt(p->slopes, i);
            const RoofSlope* sj = SlopeAt(p->slopes, (i + 1) % n);
            if (si != nullptr && sj != nullptr && SurfAcwAt(si, p) == sa && SurfCwAt(sj, p) == sb) return true;
        }
        return false;
    }
    return false;
}

RoofSurf* ChainLeftOf(const RoofSurf* s)
{
    const RoofConnect* c = s->leftConnect.Obj();
    return IsLinkStanding(c) ? c->leftSurf.Obj() : nullptr;
}

RoofSurf* ChainRightOf(const RoofSurf* s)
{
    const RoofConnect* c = s->rightConnect.Obj();
    return IsLinkStanding(c) ? c->rightSurf.Obj() : nullptr;
}

// The segments run end to start and the last ends where the first starts.
bool IsClosedChain(const NurbsCurve<double>& loop)
{
    const int n = loop.segs.Count();
    if (n < 2) return false;
    for (int k = 0; k < n; ++k) {
        const BaseSegment<double>* s = loop.segs[k];
        const BaseSegment<double>* t = loop.segs[(k + 1) % n];
        if (s == nullptr || t == nullptr || s->Count() < 2 || t->Count() < 2) return false;
        if ((*s)[s->Count() - 1] != (*t)[0]) return false;
    }
    return true;
}

}  // namespace

e_RoofExport RoofSurf::ExportSurface(Polys& polys, const Vec3<double>& up)
{
    if (isExported) return ROOF_EXPORT_NONE;
    SObject<FSurf> fs(new (std::nothrow) FSurf(polys.pnts));
    if (!fs) {
        NoteAllocFailure();
        return ROOF_EXPORT_FAILED;
    }
    NurbsCurve<double>* loop = fs->AddEmptyCurM(1);
    if (loop == nullptr) return ROOF_EXPORT_FAILED;
    const int g = leftSlopes.Count() + rightSlopes.Count() + 2;

    RoofSurf* head = this;
    {
        WalkGuard guard(this);
        for (RoofSurf* s = ChainLeftOf(this); s != nullptr && s != this && !guard.Met(s); s = ChainLeftOf(s)) head = s;
    }
    WalkGuard guard(head);
    for (RoofSurf* S = head; S != nullptr && !S->isExported;) {
        for (int i = S->leftSlopes.Count() - 1; i >= 0; --i) {
            const RoofSlope* s = SlopeAt(S->leftSlopes, i);
            if (s == nullptr) continue;
            if (!s->startPnt || !s->endPnt) return ROOF_EXPORT_OPEN;
            loop->AddLineSeg(s->endPnt->pntI, s->startPnt->pntI, g);
        }
        if (S->seg) {
            BaseSegment<double>* eave = S->seg->Clone();
            if (eave == nullptr) return ROOF_EXPORT_FAILED;
            if (loop->box.IsValid()) loop->box.AddBox(eave->box);
            if (!loop->segs.Move(eave, g)) return ROOF_EXPORT_FAILED;
        }
        for (int i = 0; i < S->rightSlopes.Count(); ++i) {
            const RoofSlope* s = SlopeAt(S->rightSlopes, i);
            if (s == nullptr) continue;
            if (!s->startPnt || !s->endPnt) return ROOF_EXPORT_OPEN;
            loop->AddLineSeg(s->startPnt->pntI, s->endPnt->pntI, g);
        }
        S->isExported = true;
        S = ChainRightOf(S);
        if (S != nullptr && guard.Met(S)) break;
    }
    // A walk that met only exported surfaces adds nothing; when it did not reach this surface, the
    // surface's face is lost and counts as dropped.
    if (!isExported) return ROOF_EXPORT_UNCHAINED;
    if (loop->segs.Count() == 0) return ROOF_EXPORT_NONE;
    if (!IsClosedChain(*loop)) return ROOF_EXPORT_UNCHAINED;
    loop->RefreshBox();
    fs->AlignSurf(up);
    if (!polys.surfs.Move(fs.ExcludeObj(), GrowthStep(polys.surfs.Count(), 16))) return ROOF_EXPORT_FAILED;
    return ROOF_EXPORT_ADDED;
}

// ---- the validator ----------------------------------------------------------------------------

namespace {

const char* CheckSlopeLists(const RoofSlopeList& list, const Container<RoofSlope>& slopes, int* seen, int bit,
                            const void* owner, int which)
{
    for (int i = 0; i < list.Count(); ++i) {
        const RoofSlope* s = SlopeAt(list, i);
        if (s == nullptr) return "a list holds a handle to a deleted slope";
        if (s->index < 0 || s->index >= slopes.Count() || slopes[s->index] != s)
            return "a listed slope is not at its index in the slope container";
        const bool belongs = which == 0   ? s->startPnt.Obj() == owner || s->endPnt.Obj() == owner
                             : which == 1 ? s->surfB.Obj() == owner
                                          : s->surfA.Obj() == owner;
        if (!belongs) return "a list holds a slope that does not belong there";
        if (which == 0) {
            const int b = s->startPnt.Obj() == owner ? 1 : 2;
            if (seen[s->index] & b) return "a slope is listed twice at a point";
            seen[s->index] |= b;
        } else {
            if (seen[s->index] & bit) return "a slope is listed twice in a surface's list";
            seen[s->index] |= bit;
        }
    }
    return nullptr;
}

}  // namespace

bool CheckRoofGraph(const Container<RoofSurf>& surfs, const Container<RoofSlope>& slopes,
                    const Container<RoofPnt>& pnts, const char** why)
{
    const int n = slopes.Count();
    int* seen = new (std::nothrow) int[n > 0 ? n : 1]();
    if (seen == nullptr) return true;  // nothing to walk with; the check is not the structure's fault
    const char* fault = nullptr;
    for (int p = 0; p < pnts.Count() && fault == nullptr; ++p) {
        const RoofPnt* q = pnts[p];
        if (q == nullptr) continue;
        fault = CheckSlopeLists(q->slopes, slopes, seen, 0, q, 0);
        int fwd = 0;
        for (int i = 0; i < q->slopes.Count(); ++i)
            if (const RoofSlope* s = SlopeAt(q->slopes, i)) fwd += s->startPnt.Obj() == q ? 1 : 0;
        if (fault == nullptr && fwd != q->fwdCount) fault = "a point's count of slopes leaving it is wrong";
        int holes = 0;
        for (int i = 0; i < q->slopes.Count(); ++i) holes += SlopeAt(q->slopes, i) == nullptr ? 1 : 0;
        if (fault == nullptr && holes != q->holes) fault = "a point's count of deleted slopes in its list is wrong";
        // Every pair of consecutive incoming slopes on different surfaces begins at a seed.
        for (int i = 0; fault == nullptr && !q->pairsAll && i < q->slopes.Count(); ++i) {
            if (!BeginsPair(*q, i)) continue;
            const RoofSlope* s = SlopeAt(q->slopes, i);
            bool seeded = false;
            for (int k = 0; k < q->pairSeeds.m_count && !seeded; ++k) seeded = q->pairSeeds.m_array[k].slope == s;
            if (!seeded) fault = "a point's pair of incoming slopes on different surfaces is not seeded";
        }
    }
    for (int s = 0; s < surfs.Count() && fault == nullptr; ++s) {
        if (surfs[s] == nullptr) continue;
        fault = CheckSlopeLists(surfs[s]->leftSlopes, slopes, seen, 4, surfs[s], 1);
        if (fault == nullptr) fault = CheckSlopeLists(surfs[s]->rightSlopes, slopes, seen, 8, surfs[s], 2);
    }
    for (int k = 0; k < n && fault == nullptr; ++k) {
        const RoofSlope* s = slopes[k];
        if (s == nullptr) continue;
        if (s->index != k) fault = "a slope is not at its index in the slope container";
        else if (!s->surfA || !s->surfB) fault = "a slope lacks a surface";
        else if ((seen[k] & 4) == 0) fault = "a slope is missing from its surfB's leftSlopes";
        else if ((seen[k] & 8) == 0) fault = "a slope is missing from its surfA's rightSlopes";
        else if (s->startPnt && (seen[k] & 1) == 0) fault = "a slope is missing from its start point's list";
        else if (s->endPnt && (seen[k] & 2) == 0) fault = "a slope is missing from its end point's list";
        else if (s->startPnt && PntSlot(pnts, s->startPnt.Obj()) < 0)
            fault = "a start point is not in the point container";
        else if (s->endPnt && PntSlot(pnts, s->endPnt.Obj()) < 0) fault = "an end point is not in the point container";
    }
    delete[] seen;
    if (fault != nullptr && why != nullptr) *why = fault;
    return fault == nullptr;
}

// ---- the driver -------------------------------------------------------------------------------

namespace {

// The floor's orientation of its outer loop. The floor measures it in its own frame, made at the
// loop's first corner, and answers ORIENT_NONE where that corner is too nearly straight for a
// frame (every corner of a regular outline of more than 6,283 corners is); measured against its
// own area normal in that frame's convention, a loop with an area runs clockwise.
e_Orient LoopOrient(const FSurf& floor)
{
    const e_Orient orient = floor.CalcOrient(0);
    if (orient != ORIENT_NONE) return orient;
    VectorArray<V3, double> pts;
    BaseSegment<double>::CalcIsoDivPoints(pts, floor.loops[0]->segs, 1, true, true);
    const V3 area = CalcNewellSum(pts.m_array, nullptr, pts.m_count);
    return area.Length() > 0 ? ORIENT_CW : ORIENT_NONE;
}

// Turns the floor to face dir. The floor takes its normal from a corner of its loop and cannot
// where every corner is too nearly straight for one: then its loop's area decides.
void AlignFloor(FSurf& floor, const V3& dir)
{
    floor.AlignSurf(dir);
    V3 n;
    if (floor.CalcNorm(n)) return;
    VectorArray<V3, double> pts;
    BaseSegment<double>::CalcIsoDivPoints(pts, floor.loops[0]->segs, 1, true, true);
    if (CalcNewellSum(pts.m_array, nullptr, pts.m_count).Dot(dir) < 0) floor.FlipSurf();
}

}  // namespace

bool AllocRoofLoop(Polys& polys, FSurf& floor, double slope, int maxIter, const CSys<double>& cs, double tol,
                   RoofLoopReport& report)
{
    report = RoofLoopReport();
    // A graph that lost a handle to a failed allocation gives wrong faces: once one failed, nothing
    // of the roof is kept.
    AllocFailWatch watch;
    const int pntsBefore = polys.pnts.pos.m_count;
    const int surfsBefore = polys.surfs.Count();
    if (floor.loops.Count() == 0 || floor.loops[0] == nullptr || floor.loops[0]->segs.Count() == 0) {
        LogTimePrintf(nullptr, "Roof not built: the floor has no outer loop.");
        return false;
    }
    const Container<BaseSegment<double>>& edges = floor.loops[0]->segs;
    const int m = edges.Count();
    const e_Orient orient = LoopOrient(floor);
    // The graph's nodes come from the arena and go back with it, after the containers.
    NodeArena arena;
    const PointerScope<NodeArena> arenaScope(t_arena, &arena);
    Container<RoofSurf> surfs;
    Container<RoofSlope> slopes;
    Container<RoofPnt> pnts;
    auto fail = [&](const char* why) {
        LogTimePrintf(nullptr, "Roof not built: %s.", why);
        return false;
    };
    auto outOfMemory = [&]() {
        while (polys.surfs.Count() > surfsBefore) polys.surfs.DeleteLast();
        if (polys.pnts.pos.m_count > pntsBefore) polys.pnts.pos.m_count = pntsBefore;
        if (polys.pnts.elemI.m_count > pntsBefore) polys.pnts.elemI.m_count = pntsBefore;
        AlignFloor(floor, -cs.K);  // as after any other run, whenever it failed
        report = RoofLoopReport();
        LogTimePrintf(nullptr, "Roof not built: out of memory, nothing was added.");
        return false;
    };
    for (int k = 0; k < m; ++k) {
        const int i = orient == ORIENT_ACW ? k : m - 1 - k;
        if (edges[i] == nullptr) return fail("the floor's loop has an empty slot");
        RoofSurf* s = new (std::nothrow) RoofSurf(i, *edges[i], slope, orient, cs.K);
        if (s == nullptr || !s->seg) {
            if (s == nullptr) NoteAllocFailure();
            delete s;
            return outOfMemory();
        }
        if (!surfs.Move(s, m)) return outOfMemory();
    }
    AlignFloor(floor, -cs.K);
    for (int j = 0; j < m; ++j) {
        RoofSlope* s = new (std::nothrow) RoofSlope(j, pnts, *surfs[j], *surfs[(j + 1) % m], cs);
        if (s == nullptr) NoteAllocFailure();
        if (s == nullptr || !slopes.Move(s, m) || !s->startPnt) return outOfMemory();
    }
    if (watch.Failed() || !CheckRoofGraph(surfs, slopes, pnts, nullptr)) return outOfMemory();

    // The events are told apart at the precision of the plane meetings, not at the caller's
    // tolerance: skeleton points closer than that are distinct (slopes that short must close too),
    // and taking them as one ends slopes at the wrong point or leaves them open.
    V2 lo = pnts[0]->pos2D, hi = lo;
    for (int k = 1; k < pnts.Count(); ++k) {
        const V2& q = pnts[k]->pos2D;
        lo = V2(std::fmin(lo.x, q.x), std::fmin(lo.y, q.y));
        hi = V2(std::fmax(hi.x, q.x), std::fmax(hi.y, q.y));
    }
    // Finer than that (down to 0) they are told apart by rounding alone: many of a regular
    // outline's events meet in one point, which then splits into several and leaves slopes open.
    const double diag = (hi - lo).Length();
    // The rounding of a corner's meeting grows as the diagonal over the edge over the square of
    // the corner's turn: an outline whose typical corner is nearly straight tells its events apart
    // at that rounding.
    DynamicArray<double> rounding;
    for (int k = 0; k < pnts.Count(); ++k) {
        const V2 a = pnts[k]->pos2D - pnts[(k + pnts.Count() - 1) % pnts.Count()]->pos2D;
        const V2 b = pnts[(k + 1) % pnts.Count()]->pos2D - pnts[k]->pos2D;
        const double la = a.Length(), lb = b.Length();
        const double turn = std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.Dot(b)));
        rounding.Add(
            la > 0 && lb > 0 && turn > 0 ? DBL_EPSILON * diag * (diag / std::fmin(la, lb)) / (turn * turn) : 1e300,
            GrowthStep(rounding.m_count, 64));
    }
    std::sort(rounding.m_array, rounding.m_array + rounding.m_count);
    const double typical = rounding.m_count > 0 ? rounding.m_array[rounding.m_count / 2] : 0;
    static_cast<void>(tol);  // the caller's tolerance welds points; it does not tell events apart
    const double eventTol = std::isfinite(diag) && diag > 0
                                ? std::fmin(std::fmax(kEventTol * diag, kRoundingMargin * typical), kEventTolMax * diag)
                                : 1e-300;
    // The closed slopes by place, for the elimination's blocking test; its margin holds the event
    // tolerance and the rounding of two nearly parallel rays' crossing.
    SlopeGrid grid;
    const double extent = std::fmax(hi.x - lo.x, hi.y - lo.y);
    const PointerScope<SlopeGrid> gridScope(
        t_grid, grid.Init(lo, hi, m, eventTol + kGridSlack * extent, eventTol, slopes) ? &grid : nullptr);
    // Between passes only the searches of slopes near the last event are repeated.
    SlopeWatch slopeWatch;
    for (int k = 0; k < slopes.Count(); ++k) slopeWatch.Pend(k);
    const PointerScope<SlopeWatch> watchScope(t_watch, &slopeWatch);
    Points<double> unused;
    while (report.eliminations < maxIter) {
        if (!RoofSlope::Eliminate(slopes, pnts, unused, cs, eventTol)) break;
        if (watch.Failed()) return outOfMemory();
        ++report.eliminations;
        KALDO_ASSERT_VALID(CheckRoofGraph, surfs, slopes, pnts);
        KALDO_ASSERT_VALID(CheckSlopeWatch, slopeWatch);
        KALDO_ASSERT_VALID(CheckSlopeHubs, grid);
    }
    KALDO_ASSERT_VALID(CheckSlopeGrid, grid);
    KALDO_ASSERT_VALID(CheckNodeArena, arena);
    if (watch.Failed()) return outOfMemory();
    report.limitReached = maxIter <= 0 || report.eliminations == maxIter;
    for (int k = 0; k < slopes.Count(); ++k)
        if (slopes[k] != nullptr && (!slopes[k]->startPnt || !slopes[k]->endPnt)) ++report.openSlopes;

    for (int k = 0; k < pnts.Count(); ++k) {
        RoofPnt* p = pnts[k];
        if (p == nullptr || p->pntI != -1) continue;
        const int before = polys.pnts.pos.m_count;
        const int at = polys.pnts.AddPoint(p->pos, -1, GrowthStep(before, 64));
        if (polys.pnts.pos.m_count != before + 1 || polys.pnts.elemI.m_count != before + 1) return outOfMemory();
        p->pntI = at;
    }
    bool failed = false;
    for (int k = 0; k < surfs.Count(); ++k) {
        switch (surfs[k]->ExportSurface(polys, cs.K)) {
            case ROOF_EXPORT_ADDED:
                ++report.facesExported;
                break;
            case ROOF_EXPORT_OPEN:
            case ROOF_EXPORT_UNCHAINED:
                ++report.facesDropped;
                break;
            case ROOF_EXPORT_FAILED:
                failed = true;
                break;
            case ROOF_EXPORT_NONE:
                break;
        }
    }
    if (failed || watch.Failed()) return outOfMemory();
    if (report.IsClean()) return true;
    LogTimePrintf(nullptr, "Roof not closed: %d eliminations%s, %d open slopes, %d faces exported, %d dropped.",
                  report.eliminations, report.limitReached ? " (MaxIter reached)" : "", report.openSlopes,
                  report.facesExported, report.facesDropped);
    return false;
}
