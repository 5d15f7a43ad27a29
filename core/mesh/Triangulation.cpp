// Hole bridging (jumpers and the bridged chain), ear clipping and the convex split in a polygon's plane.

#include "core/mesh/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/foundation/GridArray.h"
#include "core/mesh/HoleGrid.h"
#include "core/mesh/NGonRatio.h"
#include "core/sort/Compiler.h"

namespace {

constexpr double kTriZero = 1e-10;

template <class T>
double EdgeDistance(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b)
{
    Vec2<T> q;
    p.ProjEdge(q, a, b);
    return double((p - q).Length());
}

// Inside with the boundary band excluded: on the inner side of every edge and farther than 1e-10
// from each.
template <class T>
bool IsPntStrictlyInsideTriangle(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, bool acw)
{
    const Vec2<T>* v[4] = {&a, &b, &c, &a};
    for (int k = 0; k < 3; ++k) {
        const Vec2<T>& s = *v[k];
        const Vec2<T>& e = *v[k + 1];
        const T cr = (e - s).Cross(p - s);
        if (acw ? !(cr > T(0)) : !(cr < T(0))) return false;
        if (!(EdgeDistance(p, s, e) > kTriZero)) return false;
    }
    return true;
}

// p lies on the new edge c-a away from both its ends: cutting would make the ring touch itself there.
template <class T>
bool OnOpenDiagonal(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& c)
{
    return EdgeDistance(p, c, a) <= kTriZero && double((p - a).Length()) > kTriZero &&
           double((p - c).Length()) > kTriZero;
}

// A ring edge at node s (a point within the triangle's boundary band) points into the triangle:
// strictly to the inner side of every triangle edge the point lies on.
template <class T>
bool EdgeEntersTriangle(const BStack<int>* s, const Vec2<T>* q, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c,
                        bool acw)
{
    const Vec2<T>& p = q[s->pos];
    const Vec2<T>* v[4] = {&a, &b, &c, &a};
    bool on[3];
    for (int k = 0; k < 3; ++k) on[k] = EdgeDistance(p, *v[k], *v[k + 1]) <= kTriZero;
    const BStack<int>* nb[2] = {s->prev, s->next};
    for (const BStack<int>* x : nb) {
        const Vec2<T> d = q[x->pos] - p;
        const double ld = double(d.Length());
        if (!(ld > 0.0)) continue;
        bool enters = true;
        for (int k = 0; k < 3 && enters; ++k) {
            if (!on[k]) continue;
            const Vec2<T> e = *v[k + 1] - *v[k];
            const double le = double(e.Length());
            if (!(le > 0.0)) continue;
            const double sine = double(e.Cross(d)) / (le * ld);
            enters = acw ? sine > 1e-12 : sine < -1e-12;
        }
        if (enters) return true;
    }
    return false;
}

template <class T>
bool IsBlocked(BStack<int>* node, const VectorArray<Vec2<T>, T>& pts, DynamicArray<int>* inside, bool acw,
               bool boundaryPasses)
{
    const BStack<int>* P = node->prev;
    const BStack<int>* N = node->next;
    const Vec2<T>* q = pts.m_array;
    const Vec2<T>& A = q[P->pos];
    const Vec2<T>& B = q[node->pos];
    const Vec2<T>& C = q[N->pos];
    BBox2D<T, false> box;
    box.Set2Pnt(A, B);
    box.AddPnt(C);
    const double lo[2] = {double(box.min.x) - kTriZero, double(box.min.y) - kTriZero};
    const double hi[2] = {double(box.max.x) + kTriZero, double(box.max.y) + kTriZero};
    bool found = false;
    auto hit = [&](int v) {
        found = true;
        if (inside != nullptr && ArrayFind(*inside, v, 0) < 0) inside->Add(v, 8);
        return inside == nullptr;
    };
    for (const BStack<int>* s = N->next; s != P; s = s->next) {
        const int v = s->val;
        if (v == P->val || v == N->val) {
            // P's or N's point met again (a bridge): it blocks when one of its ring edges leaves it
            // into the triangle.
            if (EdgeEntersTriangle(s, q, A, B, C, acw) && hit(v)) return true;
            continue;
        }
        if (v == node->val) {
            // The corner's point met again (a bridge): blocked when a ring edge leaves it into the
            // open angle of the triangle.
            const BStack<int>* nb[2] = {s->next, s->prev};
            for (const BStack<int>* X : nb) {
                if (X->val == P->val || X->val == N->val) continue;
                const Vec2<T> x = q[X->pos] - B;
                const T d1 = (A - B).Cross(x), d2 = x.Cross(C - B);
                if (acw ? (d1 < T(0) && d2 < T(0)) : (d1 > T(0) && d2 > T(0))) {
                    if (hit(v)) return true;
                    break;
                }
            }
            continue;
        }
        const Vec2<T>& p = q[s->pos];
        if (double(p.x) < lo[0] || double(p.x) > hi[0] || double(p.y) < lo[1] || double(p.y) > hi[1]) continue;
        if (!IsPntInsideTriangle2DTemplate(p, A, B, C, acw)) continue;
        // In the extra round a point on the boundary blocks only when a ring edge leaves it into the
        // triangle.
        const bool blocks = !boundaryPasses || IsPntStrictlyInsideTriangle(p, A, B, C, acw) ||
                            OnOpenDiagonal(p, A, C) || EdgeEntersTriangle(s, q, A, B, C, acw);
        if (blocks && hit(v)) return true;
    }
    return found;
}

// Two jumpers cross: the open test of the segments (ends within 1e-4 of the parameter excluded),
// or a crossing whose parameters stay more than tol (a distance) from both segments' ends, so that a
// long jumper cannot cross another right beside its end.
template <class T>
bool JumpersCross(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d, double tol)
{
    if (IntersectOpenEdges(a, b, c, d)) return true;
    const Vec2<T> ab = b - a, cd = d - c, w = c - a;
    const double den = double(ab.Cross(cd));
    if (den > -1e-10 && den < 1e-10) return false;
    const double t = double(w.Cross(cd)) / den, s = double(w.Cross(ab)) / den;
    const double et = tol / double(ab.Length()), es = tol / double(cd.Length());
    return t >= et && t <= 1.0 - et && s >= es && s <= 1.0 - es;
}

// The segment p-q passes through the box widened by w (a crossing of a loop edge lies within the
// tolerance of the loop's box).
template <class T>
bool SegmentMeetsBox(const Vec2<T>& p, const Vec2<T>& q, const BBox2D<T, false>& box, double w)
{
    double t0 = 0.0, t1 = 1.0;
    for (int a = 0; a < 2; ++a) {
        const double o = double(p[a]), d = double(q[a]) - o;
        const double lo = double(box.min[a]) - w, hi = double(box.max[a]) + w;
        if (d == 0.0) {
            if (o < lo || o > hi) return false;
            continue;
        }
        double ta = (lo - o) / d, tb = (hi - o) / d;
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) t0 = ta;
        if (tb < t1) t1 = tb;
        if (t0 > t1) return false;
    }
    return true;
}

// An edge a candidate was found to cross: a hole edge or a jumper (default: none, never proven).
template <class T>
struct ProofEdge {
    Vec2<T> c{T(0), T(0)}, d{T(0), T(0)};
    bool jumper = false;
};

template <class T>
KALDO_ALWAYS_INLINE bool ProvenBlock(const Vec2<T>& P, const Vec2<T>& Q, const ProofEdge<T>& e, const CrossingProof& b)
{
    return e.jumper ? ProvenOpenEdgesCross(P, Q, e.c, e.d, b) : ProvenOpenEdgeCrossing(P, Q, e.c, e.d, b);
}

// The ring's signed area is zero up to rounding: what each cut removes is exactly its triangle's
// area, so this is the polygon's area that no triangle has covered.
template <class T>
bool RingEnclosesNoArea(const BStack<int>* ring, const Vec2<T>* q)
{
    const Vec2<T> o = q[ring->pos];
    double twice = 0.0, scale = 0.0;
    const BStack<int>* s = ring;
    do {
        const Vec2<T> a = q[s->pos] - o, b = q[s->next->pos] - o;
        const double c = double(a.Cross(b));
        twice += c;
        scale += c < 0.0 ? -c : c;
        s = s->next;
    } while (s != ring);
    return (twice < 0.0 ? -twice : twice) <= kTriZero + 1e-12 * scale;
}

}  // namespace

template <class T>
bool IsPntInsideTriangle2DTemplate(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, bool acw)
{
    const Vec2<T>* v[4] = {&a, &b, &c, &a};
    for (int k = 0; k < 3; ++k) {
        const Vec2<T>& s = *v[k];
        const Vec2<T>& e = *v[k + 1];
        const T cr = (e - s).Cross(p - s);
        const bool outside = acw ? cr < T(0) : cr > T(0);
        if (outside && !(EdgeDistance(p, s, e) <= kTriZero)) return false;
    }
    return true;
}

template <class T>
bool TriangleIntersectWithRestPolygon(BStack<int>* node, const VectorArray<Vec2<T>, T>& pts, DynamicArray<int>* inside,
                                      bool acw)
{
    return IsBlocked(node, pts, inside, acw, false);
}

template <class T>
int TriplePolygon(DynamicArray<Vec3<int>>* tris, DynamicArray<Vec3<int>>* triPos, const VectorArray<Vec2<T>, T>& pts,
                  const DynamicArray<int>& chain, bool acw)
{
    const int n = chain.m_count;
    if (n < 3 || pts.m_count < n) return 0;
    BStack<int>* cur = new (std::nothrow) BStack<int>(chain.m_array, n);
    if (cur == nullptr) return n;
    if (cur->Count() != n) {
        delete cur;
        return n;
    }
    const Vec2<T>* q = pts.m_array;
    int left = n;
    int idle = 0;                 // steps since the last cut
    bool boundaryPasses = false;  // the extra round after a full round without a cut
    auto emit = [&](const BStack<int>* P, const BStack<int>* C, const BStack<int>* N) {
        if (tris) tris->Add(Vec3<int>(P->val, C->val, N->val), n);
        if (triPos) triPos->Add(Vec3<int>(P->pos, C->pos, N->pos), n);
    };
    while (cur != nullptr) {
        if (idle > n) {
            // A remainder that encloses no area (a collinear run, an out-and-back) loses nothing.
            if (RingEnclosesNoArea(cur, q)) {
                left = 0;
                break;
            }
            if (boundaryPasses) break;
            boundaryPasses = true;
            idle = 0;
        }
        ++idle;
        BStack<int>* P = cur->prev;
        BStack<int>* N = cur->next;
        const Vec2<T>& a = q[P->pos];
        const Vec2<T>& b = q[cur->pos];
        const Vec2<T>& c = q[N->pos];
        const double turn = double((b - a).Cross(c - b));
        if (turn <= kTriZero && turn >= -kTriZero) {
            cur = N;
            continue;
        }
        if ((turn > 0.0) != acw || IsBlocked(cur, pts, nullptr, acw, boundaryPasses)) {
            cur = N;
            continue;
        }
        if (P->val == N->next->val) {
            // The ring closes onto a bridge: P, C, N, P' with P' the same point as P.
            emit(P, cur, N);
            BStack<int>* after = N->next;
            cur->DeleteItem();
            N->DeleteItem();
            cur = after->DeleteItem();
            left -= 3;
            idle = 0;
            boundaryPasses = false;
            continue;
        }
        const double ang = double((a - b).Angle(c - b));
        if (ang == 0.0) {
            cur = cur->DeleteItem();
            --left;
            continue;
        }
        if (ang > 3.1405926535897932 && !boundaryPasses) {
            cur = N;
            continue;
        }
        emit(P, cur, N);
        cur->DeleteItem();
        cur = P;
        --left;
        idle = 0;
        boundaryPasses = false;
    }
    delete cur;  // the rest of the ring
    return left;
}

template <class T>
int CreateJumpers(const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, FixArray<int>& outerJ,
                  DynamicArray2D<int, 1, 1>& holeJ, FixArray<Vec2<int>>& ends, T tol)
{
    const int nh = holes.Count();
    const int no = outer.m_count;
    if (nh < 1 || no < 1 || outerJ.m_length < no || ends.m_length < nh || holeJ.Rows() < nh) return 0;
    auto holeAt = [&](int h) -> const Polygon2D<T>* {
        const Polygon2D<T>* p = holes[h];
        return p != nullptr && p->m_count > 0 && holeJ.Count(h) >= p->m_count ? p : nullptr;
    };
    GridArray<Vec2<T>> seg;
    DynamicArray<unsigned char> connected, repeated;
    connected.ReAlloc(nh);
    repeated.ReAlloc(no);
    if (!seg.Alloc(nh, 2) || connected.m_count != nh || repeated.m_count != no) return 0;
    std::fill(connected.m_array, connected.m_array + nh, static_cast<unsigned char>(0));
    std::fill(repeated.m_array, repeated.m_array + no, static_cast<unsigned char>(0));
    // Outer corners whose point index occurs twice or more already lie on a bridge.
    if (outer.srcChain != nullptr && outer.srcChain->m_count == no) {
        DynamicArray<int> sorted(*outer.srcChain);
        if (sorted.m_count == no) {
            std::sort(sorted.m_array, sorted.m_array + no);
            for (int e = 0; e < no; ++e) {
                const auto r = std::equal_range(sorted.m_array, sorted.m_array + no, outer.srcChain->m_array[e]);
                repeated.m_array[e] = r.second - r.first >= 2 ? 1 : 0;
            }
        }
    }
    int k = 0;
    DynamicArray<BBox2D<T, false>> segBox;  // the jumpers' boxes: a crossing lies in both boxes
    segBox.ReAlloc(nh);
    if (segBox.m_count != nh) return 0;
    // The holes by distance from the hole a jumper starts at: a blocked jumper mostly meets a
    // neighbour first. The order of the tests does not change which jumper is valid.
    VectorArray<Vec2<T>, T> centres;
    centres.ReAlloc(nh);
    if (centres.m_count != nh) return 0;
    for (int h = 0; h < nh; ++h) {
        const Polygon2D<T>* hole = holes[h];
        centres.m_array[h] =
            hole != nullptr && hole->m_count > 0 ? (hole->box.min + hole->box.max) * T(0.5) : Vec2<T>(T(0), T(0));
    }
    // Sorted on the first test from a new start (most starts are decided by the blocker cache).
    DynamicArray<PntT<T>> near;
    DynamicArray<BBox2D<T, false>> nearBox;  // the holes' boxes in that order, in one run of memory
    BBox2D<T, false> noBox;                  // overlaps nothing
    noBox.min = Vec2<T>(std::numeric_limits<T>::max(), std::numeric_limits<T>::max());
    noBox.max = Vec2<T>(-std::numeric_limits<T>::max(), -std::numeric_limits<T>::max());
    Vec2<T> nearCentre(T(0), T(0));
    bool nearReady = false;
    // The holes and jumpers that last blocked a candidate, most recent first: the next candidates
    // mostly meet one of them. Any blocker makes a candidate invalid, so the tests' order is free.
    static constexpr int kCache = 4;
    int holeBlock[kCache] = {-1, -1, -1, -1};
    int jumpBlock[kCache] = {-1, -1, -1, -1};
    const auto remember = [](int* cache, int at, int v) {
        for (int i = at; i > 0; --i) cache[i] = cache[i - 1];
        cache[0] = v;
    };
    DynamicArray<BBox2D<T, false>> outerRuns;
    CalcEdgeRunBoxes(outerRuns, outer.edgBoxes);
    // The largest coordinate of all loops bounds the rounding of the crossing proofs.
    double reach = 0.0;
    const auto widen = [&reach](const Polygon2D<T>& loop) {
        for (int i = 0; i < loop.m_count; ++i) {
            const double x = std::fabs(double(loop.m_array[i].x)), y = std::fabs(double(loop.m_array[i].y));
            reach = std::max(reach, std::max(x, y));
            if (!(x <= 1e300) || !(y <= 1e300)) reach = 1e300;  // not finite
        }
    };
    widen(outer);
    for (int h = 0; h < nh; ++h)
        if (holes[h] != nullptr) widen(*holes[h]);
    const CrossingProof bounds = MakeCrossingProof<T>(reach, double(tol));
    // Edges (of holes, or jumpers) that last blocked a candidate, with their end points: a crossing
    // proven on one of them in a few products decides most candidates before the plain tests. Tried
    // first the one remembered for the start corner (by its index mod 8) and direction (one of 16
    // sectors), mostly a neighbour of the start loop on that side, then the most recent ones.
    static constexpr int kRecent = 2, kHints = 128;
    ProofEdge<T> recent[kRecent], hint[kHints];
    int recentCount = 0;
    const auto hintOf = [](const Vec2<T>& P, const Vec2<T>& Q, int corner) {
        const T dx = Q.x - P.x, dy = Q.y - P.y;
        const T ax = std::fabs(dx), ay = std::fabs(dy);
        const int sector = (dx < T(0) ? 8 : 0) | (dy < T(0) ? 4 : 0) | (ax < ay ? 2 : 0) |
                           ((ax < ay ? ax : ay) * T(2.414) < (ax < ay ? ay : ax) ? 1 : 0);
        return (corner & 7) * 16 + sector;
    };
    const auto rememberEdge = [&](int at, const ProofEdge<T>& v, int slot) {
        if (at >= recentCount) at = recentCount < kRecent ? recentCount++ : kRecent - 1;
        for (int i = at; i > 0; --i) recent[i] = recent[i - 1];
        recent[0] = v;
        hint[slot] = v;
    };
    // A hole found blocking: keep one of its edges on which the crossing is proven.
    const auto learnHole = [&](const Vec2<T>& P, const Vec2<T>& Q, const BBox2D<T, false>& sb, int h, int slot) {
        const Polygon2D<T>* hole = holes[h];
        if (!bounds.usable || hole == nullptr || hole->m_count < 2 || hole->edgBoxes.m_count < hole->m_count) return;
        const int n = hole->m_count;
        for (int i = 0; i < n; ++i) {
            const ProofEdge<T> edge{hole->m_array[i], hole->m_array[i + 1 < n ? i + 1 : 0], false};
            if (hole->edgBoxes.m_array[i].IsBoxOverlap(sb, T(0)) && ProvenBlock(P, Q, edge, bounds)) {
                rememberEdge(kRecent, edge, slot);
                return;
            }
        }
    };
    const auto learnJumper = [&](const Vec2<T>& P, const Vec2<T>& Q, int i, int slot) {
        const ProofEdge<T> edge{seg.rows[i][0], seg.rows[i][1], true};
        if (bounds.usable && ProvenBlock(P, Q, edge, bounds)) rememberEdge(kRecent, edge, slot);
    };
    // The holes near a candidate from a grid; without it, all of them by distance from the hole
    // (or outer corner) the candidate starts at.
    HoleGrid<T> grid;
    if (bounds.usable && nh >= 8)
        grid.Build(holes, 2.0 * double(tol) + 4e-9 + 256.0 * std::numeric_limits<double>::epsilon() * reach);
    // slot: the start corner's index (any number; it only picks the hint tried first).
    auto valid = [&](const Vec2<T>& P, const Vec2<T>& Q, int slot) {
        slot = hintOf(P, Q, slot);
        if (bounds.usable) {
            if (ProvenBlock(P, Q, hint[slot], bounds)) return false;
            for (int c = 0; c < recentCount; ++c)
                if (ProvenBlock(P, Q, recent[c], bounds)) {
                    rememberEdge(c, recent[c], slot);
                    return false;
                }
        }
        BBox2D<T, false> sb;
        sb.Set2Pnt(P, Q);
        const double len = double((Q - P).Length());
        const T e = len > 0.0 ? T(double(tol) / len) : T(0);
        auto crossesHole = [&](int h) {
            const Polygon2D<T>* hole = holes[h];
            if (hole == nullptr || hole->m_count < 2 || !hole->box.IsBoxOverlap(sb, e)) return false;
            if (!SegmentMeetsBox(P, Q, hole->box, 2 * double(tol) + 1e-9)) return false;
            return IntersectPolygonOpenEdge2D(*hole, hole->edgBoxes, P, Q, double(tol)) != 0;
        };
        auto crossesJumper = [&](int i) {
            if (!segBox.m_array[i].IsBoxOverlap(sb, T(0)) ||
                !JumpersCross(P, Q, seg.rows[i][0], seg.rows[i][1], double(tol)))
                return false;
            learnJumper(P, Q, i, slot);
            return true;
        };
        const auto cached = [&](int* cache, auto&& crosses) {
            for (int c = 0; c < kCache; ++c)
                if (cache[c] >= 0 && crosses(cache[c])) {
                    remember(cache, c, cache[c]);
                    return true;
                }
            return false;
        };
        const auto holeBlocks = [&](int h) {
            if (!crossesHole(h)) return false;
            learnHole(P, Q, sb, h, slot);
            return true;
        };
        const auto inCache = [](const int* cache, int v) {
            for (int c = 0; c < kCache; ++c)
                if (cache[c] == v) return true;
            return false;
        };
        if (len > 0.0 && cached(holeBlock, holeBlocks)) return false;
        if (cached(jumpBlock, crossesJumper)) return false;
        if (len > 0.0 && grid.Ready()) {
            const bool blocked = grid.Walk(P, Q, [&](int h) {
                if (!holes[h]->box.IsBoxOverlap(sb, e) || inCache(holeBlock, h) || !holeBlocks(h)) return false;
                remember(holeBlock, kCache - 1, h);
                return true;
            });
            if (blocked) return false;
        } else if (len > 0.0) {
            if (!nearReady) {
                SortNearestPnt2D(near, centres, nearCentre);
                nearBox.ReAlloc(near.m_count);
                if (nearBox.m_count != near.m_count) return false;
                for (int o = 0; o < near.m_count; ++o) {
                    const Polygon2D<T>* hole = holes[near.m_array[o].idx];
                    nearBox.m_array[o] = hole != nullptr && hole->m_count >= 2 ? hole->box : noBox;
                }
                nearReady = true;
            }
            if (near.m_count != nh || nearBox.m_count != nh) return false;
            for (int o = 0; o < near.m_count; ++o) {
                if (!nearBox.m_array[o].IsBoxOverlap(sb, e)) continue;
                const int h = near.m_array[o].idx;
                if (inCache(holeBlock, h) || !holeBlocks(h)) continue;
                remember(holeBlock, kCache - 1, h);
                return false;
            }
        }
        for (int i = 0; i < k; ++i)
            if (segBox.m_array[i].IsBoxOverlap(sb, T(0)) && !inCache(jumpBlock, i) && crossesJumper(i)) {
                remember(jumpBlock, kCache - 1, i);
                return false;
            }
        return IntersectPolygonOpenEdge2D(outer, outer.edgBoxes, outerRuns, P, Q, double(tol)) == 0;
    };
    auto makeJumper = [&](const Vec2<T>& P, const Vec2<T>& Q, int loopA, int loopB) {
        seg.rows[k][0] = P;
        seg.rows[k][1] = Q;
        segBox.m_array[k].Set2Pnt(P, Q);
        ends.m_array[k] = Vec2<int>(loopA, loopB);
        ++k;
    };
    // One search with the holes taken in the order ord (index order first).
    DynamicArray<PntT<T>> order;
    auto search = [&](const int* ord) {
        // Outer jumpers, hole by hole, from the outer corners nearest the hole's centre.
        for (int ji = 0; ji < nh; ++ji) {
            const int j = ord[ji];
            const Polygon2D<T>* hole = holeAt(j);
            if (hole == nullptr) continue;
            const int hc = hole->m_count;
            const Vec2<T> centre = centres.m_array[j];
            // The outer corners by ascending distance from the centre, taken from a heap as needed (most
            // holes connect from one of the first few).
            order.ReAlloc(no);
            if (order.m_count != no) return false;
            for (int e = 0; e < no; ++e) order.m_array[e] = PntT<T>{e, (outer.m_array[e] - centre).Length()};
            auto farther = [](const PntT<T>& x, const PntT<T>& y) { return x.dist > y.dist; };
            std::make_heap(order.m_array, order.m_array + no, farther);
            nearCentre = centre;
            nearReady = false;
            for (int left = no; left > 0 && !connected.m_array[j]; --left) {
                std::pop_heap(order.m_array, order.m_array + left, farther);
                const int e = order.m_array[left - 1].idx;
                if (repeated.m_array[e] || outerJ.m_array[e] != -1) continue;
                const Vec2<T>& P = outer.m_array[e];
                const int f0 = CalculateNearestPnt2D(*hole, P);
                for (int r = 0, f = f0; r < hc; ++r, f = f + 1 < hc ? f + 1 : 0) {
                    if (holeJ.m_rows[j][f] != -1 || !valid(P, hole->m_array[f], e)) continue;
                    outerJ.m_array[e] = k;
                    holeJ.m_rows[j][f] = k;
                    connected.m_array[j] = 1;
                    makeJumper(P, hole->m_array[f], -1, j);
                    break;
                }
            }
        }
        // Holes left over join holes already connected; a pass that makes no jumper ends the search.
        for (int pass = 0; k < nh && pass < nh * nh; ++pass) {
            const int before = k;
            for (int mi = 0; mi < nh; ++mi) {
                const int m = ord[mi];
                const Polygon2D<T>* hm = holeAt(m);
                if (hm == nullptr || connected.m_array[m]) continue;
                nearCentre = centres.m_array[m];
                nearReady = false;
                for (int ei = 0; ei < nh && !connected.m_array[m]; ++ei) {
                    const int e = ord[ei];
                    const Polygon2D<T>* he = holeAt(e);
                    if (e == m || he == nullptr || !connected.m_array[e]) continue;
                    for (int f = 0; f < hm->m_count && !connected.m_array[m]; ++f) {
                        if (holeJ.m_rows[m][f] != -1) continue;
                        const Vec2<T>& P = hm->m_array[f];
                        const int o0 = CalculateNearestPnt2D(*he, P), ec = he->m_count;
                        for (int r = 0, o = o0; r < ec; ++r, o = o + 1 < ec ? o + 1 : 0) {
                            if (holeJ.m_rows[e][o] != -1 || !valid(P, he->m_array[o], f)) continue;
                            holeJ.m_rows[m][f] = k;
                            holeJ.m_rows[e][o] = k;
                            connected.m_array[m] = 1;
                            makeJumper(P, he->m_array[o], m, e);
                            break;
                        }
                    }
                }
            }
            if (k == before) break;
        }
        return true;
    };
    // The search in index order can wall a hole in among jumpers whose corners all carry one, which
    // would leave it out of the chain. Then the holes left over are taken first in a new search, and
    // the search that connects most holes stands.
    int target = 0;
    for (int h = 0; h < nh; ++h) target += holeAt(h) != nullptr ? 1 : 0;
    DynamicArray<int> ord, next;
    ord.ReAlloc(nh);
    next.ReAlloc(nh);
    if (ord.m_count != nh || next.m_count != nh) return 0;
    for (int h = 0; h < nh; ++h) ord.m_array[h] = h;
    int corners = 0;
    for (int h = 0; h < nh; ++h) corners += holeJ.Count(h);
    DynamicArray<int> bestOuter, bestHoles;
    DynamicArray<Vec2<int>> bestEnds;
    const auto exchange = [&](bool save) {  // the tables into (save) or back from the copies
        const auto copy = [save](auto* table, auto* kept, int n) {
            if (save) std::copy(table, table + n, kept);
            else std::copy(kept, kept + n, table);
        };
        copy(outerJ.m_array, bestOuter.m_array, no);
        copy(ends.m_array, bestEnds.m_array, nh);
        for (int h = 0, at = 0; h < nh; at += holeJ.Count(h), ++h)
            copy(holeJ.m_rows[h], bestHoles.m_array + at, holeJ.Count(h));
    };
    int best = -1;
    static constexpr int kSearches = 4;
    for (int attempt = 0; attempt < kSearches; ++attempt) {
        if (attempt > 0) {
            k = 0;
            std::fill(connected.m_array, connected.m_array + nh, static_cast<unsigned char>(0));
            std::fill(outerJ.m_array, outerJ.m_array + no, -1);
            for (int h = 0; h < nh; ++h) std::fill(holeJ.m_rows[h], holeJ.m_rows[h] + holeJ.Count(h), -1);
            // Blockers remembered from the last search may name its jumpers.
            std::fill(holeBlock, holeBlock + kCache, -1);
            std::fill(jumpBlock, jumpBlock + kCache, -1);
            std::fill(hint, hint + kHints, ProofEdge<T>());
            recentCount = 0;
            nearReady = false;
        }
        if (!search(ord.m_array) || k >= target) return k;
        if (k > best) {  // the tables of the best search so far
            bestOuter.ReAlloc(no);
            bestHoles.ReAlloc(corners);
            bestEnds.ReAlloc(nh);
            if (bestOuter.m_count != no || bestHoles.m_count != corners || bestEnds.m_count != nh) return k;
            exchange(true);
            best = k;
        }
        int at = 0;
        for (int pass = 0; pass < 2; ++pass)  // the holes left over first, then the others
            for (int i = 0; i < nh; ++i) {
                const int h = ord.m_array[i];
                if ((holeAt(h) != nullptr && !connected.m_array[h]) == (pass == 0)) next.m_array[at++] = h;
            }
        ord.Swap(next);
    }
    if (best > k) {
        exchange(false);
        k = best;
    }
    return k;
}

template <class T>
int AddPolHolesTemplate(DynamicArray<int>& out, const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, T tol)
{
    const int nh = holes.Count();
    const DynamicArray<int>* os = outer.srcChain;
    if (os == nullptr) return nh;
    if (nh == 0) {
        AddArrayToArray(out, out.m_array, out.m_count, *os);
        return 0;
    }
    const int no = outer.m_count;
    for (int h = 0; h < nh; ++h)
        if (holes[h] != nullptr && holes[h]->m_count > 0 && holes[h]->srcChain == nullptr) return nh;
    if (no < 1 || os->m_count != no) return nh;
    FixArray<int> outerJ(no);
    FixArray<Vec2<int>> ends(nh);
    DynamicArray2D<int, 1, 1> holeJ;
    holeJ.AllocMem(nh);
    if (outerJ.m_length != no || ends.m_length != nh) return nh;
    std::fill(outerJ.m_array, outerJ.m_array + no, -1);
    for (int h = 0; h < nh; ++h) holeJ.SetArray(-1, holes[h] != nullptr ? holes[h]->m_count : 0);
    if (holeJ.Rows() != nh) return nh;
    const int nj = CreateJumpers(outer, holes, outerJ, holeJ, ends, tol);
    // The corner that carries jumper k on each of its two loops.
    FixArray<Vec2<int>> corner(nj > 0 ? nj : 1);
    if (corner.m_length < 1) return nh;
    for (int e = 0; e < no; ++e)
        if (outerJ.m_array[e] >= 0) corner.m_array[outerJ.m_array[e]].x = e;
    for (int h = 0; h < nh; ++h)
        for (int f = 0; f < holeJ.Count(h); ++f) {
            const int j = holeJ.m_rows[h][f];
            if (j < 0) continue;
            if (ends.m_array[j].y == h) corner.m_array[j].y = f;
            else corner.m_array[j].x = f;
        }
    // Every connected hole has exactly one jumper that connects it: the one whose first end it is
    // (outer jumpers list the hole second).
    int size = no + 2 * nj, bridged = 0;
    for (int j = 0; j < nj; ++j) {
        const int h = ends.m_array[j].x < 0 ? ends.m_array[j].y : ends.m_array[j].x;
        size += holes[h]->m_count;
        ++bridged;
    }
    out.ReAllocMem(out.m_count + size);
    const int target = out.m_count + size;
    int loop = -1, at = 0;
    bool arrived = false;
    for (int steps = 0; out.m_count < target && steps < size; ++steps) {
        const DynamicArray<int>& src = loop < 0 ? *os : *holes[loop]->srcChain;
        const int count = loop < 0 ? no : holes[loop]->m_count;
        out.Add(src.m_array[at], size);
        const int j = loop < 0 ? outerJ.m_array[at] : holeJ.m_rows[loop][at];
        if (j < 0 || arrived) {
            arrived = false;
            at = (at + 1) % count;
            KALDO_ASSERT(loop >= 0 || at != 0 || out.m_count == target, "bridged walk passed the outer loop");
            if (loop < 0 && at == 0) break;
            continue;
        }
        const Vec2<int> e = ends.m_array[j];
        if (loop == e.x) {
            loop = e.y;
            at = corner.m_array[j].y;
        } else {
            loop = e.x;
            at = corner.m_array[j].x;
        }
        arrived = true;
    }
    return nh - bridged;
}

template <class T>
void _ConvertPolygon2(Container<DynamicArray<int>>& outPols, Container<DynamicArray<int>>& outPos,
                      const VectorArray<Vec2<T>, T>& pts, const DynamicArray<int>& chain, int maxCorners, int mode,
                      bool acw)
{
    const int n = chain.m_count;
    if (n < 3 || pts.m_count < n || mode < 0 || mode > 2) return;
    DynamicArray<int> list;
    list.ReAlloc(n);
    if (list.m_count != n) return;
    for (int j = 0; j < n; ++j) list.m_array[j] = j;
    const Vec2<T>* q = pts.m_array;
    auto turnOk = [acw](double t) { return acw ? !(t < 0.0) : !(t > 0.0); };
    while (list.m_count > 0) {
        const int m = list.m_count;
        const int* L = list.m_array;
        auto at = [&](int i) { return L[(i % m + m) % m]; };
        const int top = std::min(maxCorners, m);
        int bestS = -1, bestK = 0;
        double bestScore = mode == 0 ? -1.0 : 0.0;
        for (int s = 0; s < m; ++s) {
            for (int k = 3; k <= top; ++k) {
                const Vec2<T>& A = q[at(s + k - 3)];
                const Vec2<T>& B = q[at(s + k - 2)];
                const Vec2<T>& C = q[at(s + k - 1)];
                const Vec2<T>& D = q[at(s)];
                const Vec2<T>& E = q[at(s + 1)];
                if (!turnOk(double((B - A).Cross(C - B))) || !turnOk(double((D - C).Cross(E - D)))) break;
                const int eb = chain.m_array[at(s + k - 2)], ec = chain.m_array[at(s + k - 1)],
                          ed = chain.m_array[at(s)];
                const bool triAcw = (C - B).Cross(D - C) > T(0);
                bool blocked = false;
                for (int i = k; i < m && !blocked; ++i) {
                    const int pos = at(s + i);
                    const int v = chain.m_array[pos];
                    if (v == eb || v == ec || v == ed) continue;
                    blocked = IsPntInsideTriangle2DTemplate(q[pos], B, C, D, triAcw);
                }
                if (blocked) break;
                const Interval1D piece{s, k};
                if (mode == 0) {
                    const double u = NGonRatioUniform(pts, list, piece);
                    if (k > bestK || (k == bestK && u > bestScore)) {
                        bestS = s;
                        bestK = k;
                        bestScore = u;
                    }
                } else {
                    const double u =
                        mode == 1 ? NGonRatioUniform(pts, list, piece) : NGonRatioQUADTRI_90DEG(pts, list, piece);
                    if (u > bestScore) {
                        bestS = s;
                        bestK = k;
                        bestScore = u;
                    }
                }
            }
        }
        if (bestS < 0) return;
        DynamicArray<int>* pol = new (std::nothrow) DynamicArray<int>();
        DynamicArray<int>* pos = new (std::nothrow) DynamicArray<int>();
        if (pol == nullptr || pos == nullptr) {
            delete pol;
            delete pos;
            return;
        }
        for (int i = 0; i < bestK; ++i) {
            pos->Add(at(bestS + i), bestK);
            pol->Add(chain.m_array[at(bestS + i)], bestK);
        }
        outPols.Move(pol, 8);
        outPos.Move(pos, 8);
        if (bestK == m) return;
        list.m_array = DeleteArrayInterval(list.m_array, list.m_count, (bestS + 1) % m, (bestS + bestK - 2) % m);
    }
}

#define KALDO_TRIANGULATION_INSTANCES(T)                                                                              \
    template int CreateJumpers<T>(const Polygon2D<T>&, const Container<Polygon2D<T>>&, FixArray<int>&,                \
                                  DynamicArray2D<int, 1, 1>&, FixArray<Vec2<int>>&, T);                               \
    template int AddPolHolesTemplate<T>(DynamicArray<int>&, const Polygon2D<T>&, const Container<Polygon2D<T>>&, T);  \
    template bool IsPntInsideTriangle2DTemplate<T>(const Vec2<T>&, const Vec2<T>&, const Vec2<T>&, const Vec2<T>&,    \
                                                   bool);                                                             \
    template bool TriangleIntersectWithRestPolygon<T>(BStack<int>*, const VectorArray<Vec2<T>, T>&,                   \
                                                      DynamicArray<int>*, bool);                                      \
    template int TriplePolygon<T>(DynamicArray<Vec3<int>>*, DynamicArray<Vec3<int>>*, const VectorArray<Vec2<T>, T>&, \
                                  const DynamicArray<int>&, bool);

KALDO_TRIANGULATION_INSTANCES(float)
KALDO_TRIANGULATION_INSTANCES(double)
#undef KALDO_TRIANGULATION_INSTANCES

template void _ConvertPolygon2<double>(Container<DynamicArray<int>>&, Container<DynamicArray<int>>&,
                                       const VectorArray<Vec2<double>, double>&, const DynamicArray<int>&, int, int,
                                       bool);
