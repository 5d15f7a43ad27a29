// Box tree over polygons against a linear box scan, as cutting two meshes asks it: for each of 1000
// polygons of the set, the polygons whose boxes overlap its box within tol. Uniform small triangles
// in a cube. Counters: us_per_query (best run), hits per query, and on the tree runs speedup = the
// scan's best time over the tree's for the same set.
//
// The event queries, as snapping asks them under the cursor: BM_EventQuery/input/n/kind, kind 0
// the Top view (CalculateOrthoEvent), 1 perspective (CalculatePerspectiveEvent), each against a
// scan of the same polygons with the same test, in the same run. Inputs of n unit-ish quads in the
// XZ plane: 0 a uniform grid, 1 a long strip along X, 2 geometric spacing along X (200 halvings
// from x = n down), 3 straddlers (long quads all across x = 0). Every tree answer is checked
// against the scan before timing (ortho: the same set; perspective: within the scan's and holding
// every polygon whose centre lies within the cursor's reach); a failed check is the case's error.
// Counters: us_tree, us_scan (best run), speedup, hits per query of both, build_ms, depth,
// inner_nodes and max_leaves (the most leaves one inner node holds).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/mesh/BBtree.h"
#include "core/mesh/Pol.h"

namespace {

using V3 = Vec3<double>;
using Box = BBox<double, false>;
constexpr int kQueries = 1000;
constexpr double kTol = 1e-6;

struct Set {
    Points<double> pnts;
    Container<Pol> pols;
    explicit Set(int n)
    {
        std::mt19937 rng(7);
        const double size = 1.5 / std::cbrt(double(n));  // about the mean spacing
        std::uniform_real_distribution<double> at(0.0, 1.0), d(-size, size);
        for (int k = 0; k < n; ++k) {
            const V3 c{at(rng), at(rng), at(rng)};
            VectorArray<V3, double> pos;
            for (int j = 0; j < 3; ++j) pos.Add(c + V3{d(rng), d(rng), d(rng)}, 3);
            pols.Move(new Pol(pnts, pos), n);
        }
    }
};

Set& SetOf(int n)
{
    static std::map<int, std::unique_ptr<Set>> sets;
    std::unique_ptr<Set>& s = sets[n];
    if (!s) s = std::make_unique<Set>(n);
    return *s;
}

std::map<int, double>& ScanBest()
{
    static std::map<int, double> best;
    return best;
}

template <class F>
void Run(benchmark::State& st, F query, std::map<int, double>* keep)
{
    const int n = int(st.range(0));
    Set& s = SetOf(n);
    const int step = std::max(1, n / kQueries);
    DynamicArray<int> out;
    double best = 1e300;
    long long hits = 0;
    for (auto _ : st) {
        hits = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int q = 0; q < kQueries; ++q) {
            out.m_count = 0;
            query(out, s, s.pols[(q * step) % n]->box);
            hits += out.m_count;
        }
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.m_array);
        best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count() / kQueries);
    }
    st.counters["us_per_query"] = best;
    st.counters["hits"] = double(hits) / kQueries;
    if (keep != nullptr) (*keep)[n] = best;
    else if (ScanBest().count(n)) st.counters["speedup"] = ScanBest()[n] / best;
}

void BM_PolBoxScan(benchmark::State& st)
{
    Run(
        st,
        [](DynamicArray<int>& out, Set& s, const BBox<double, false>& box) {
            for (int k = 0; k < s.pols.Count(); ++k)
                if (s.pols[k]->box.IsBoxOverlap(box, kTol)) out.Add(k, 16);
        },
        &ScanBest());
}

void BM_PolBBtreeQuery(benchmark::State& st)
{
    Set& s = SetOf(int(st.range(0)));
    const auto t0 = std::chrono::steady_clock::now();
    BBtree<Pol> tree(s.pols);
    const auto t1 = std::chrono::steady_clock::now();
    st.counters["build_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    st.counters["depth"] = tree.Depth();
    Run(
        st,
        [&tree](DynamicArray<int>& out, Set&, const BBox<double, false>& box) {
            tree.CalculateOverlapedBBox(out, box, kTol);
        },
        nullptr);
}

BENCHMARK(BM_PolBoxScan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolBBtreeQuery)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- event queries ----

struct EventSet {
    Points<double> pnts;
    Container<Pol> pols;
    Box extent{};
    std::unique_ptr<BBtree<Pol>> tree;
    double buildMs = 0;
    int depth = 0, innerNodes = 0, maxLeaves = 0;

    EventSet(int input, int n)
    {
        std::mt19937 rng(11 + input);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        const int side = int(std::ceil(std::sqrt(double(n))));
        const double q = std::exp2(-200.0 / n);
        for (int k = 0; k < n; ++k) {
            double x0 = 0, x1 = 1, z0 = 0, z1 = 1;
            switch (input) {
                case 0:  // grid
                    x0 = k % side, z0 = k / side, x1 = x0 + 1, z1 = z0 + 1;
                    break;
                case 1:  // strip
                    x0 = k, x1 = k + 1.0;
                    break;
                case 2: {  // geometric: each quad half the gap to the next one wide
                    const double x = n * std::pow(q, double(k)), w = 0.5 * x * (1.0 - q);
                    x0 = x, x1 = x + w, z1 = w;
                    break;
                }
                default: {  // straddlers: across x = 0, thin in Z
                    const double half = 50.0 + 50.0 * u(rng);
                    x0 = -half, x1 = half, z0 = 100.0 * u(rng), z1 = z0 + 0.1;
                    break;
                }
            }
            VectorArray<V3, double> pos;
            for (const V3& p : {V3(x0, 0, z0), V3(x1, 0, z0), V3(x1, 0, z1), V3(x0, 0, z1)}) pos.Add(p, 4);
            pols.Move(new Pol(pnts, pos), n);
            if (k == 0) extent = pols[k]->box;
            else extent.AddBox(pols[k]->box);
        }
        const auto t0 = std::chrono::steady_clock::now();
        tree = std::make_unique<BBtree<Pol>>(pols);
        const auto t1 = std::chrono::steady_clock::now();
        buildMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        depth = tree->Depth();
        std::vector<const BBtree<Pol>*> stack{tree.get()};
        while (!stack.empty()) {
            const BBtree<Pol>* nd = stack.back();
            stack.pop_back();
            if (nd->item >= 0) continue;
            ++innerNodes;
            int leaves = 0;
            for (int c = 0; c < nd->children.Count(); ++c) {
                const BBtree<Pol>* ch = nd->children[c];
                if (ch->item >= 0) ++leaves;
                else stack.push_back(ch);
            }
            maxLeaves = std::max(maxLeaves, leaves);
        }
    }
};

// One set at a time: the cases of a set run one after the other.
EventSet& EventSetOf(int input, int n)
{
    static std::unique_ptr<EventSet> set;
    static int key[2] = {-1, -1};
    if (!set || key[0] != input || key[1] != n) {
        set.reset();
        set = std::make_unique<EventSet>(input, n);
        key[0] = input;
        key[1] = n;
    }
    return *set;
}

// The cursor: a point of the set's extent in X and Z, reached within tol (a quarter of a quad's
// width); in perspective the ray from an eye above the set's middle (with geometric spacing, near
// the quads under the cursor, as a view zoomed in there), its origin halfway down, with the reach
// that gives the same tol at the point.
struct Cursor {
    BRay<double> ray;
    V3 eye;
    double tol;
};

// The perspective test of the tree for one bubble.
bool PerspEnters(const V3& d, const V3& eye, double reach, const V3& c, double r)
{
    const V3 v = c - eye;
    const double dc = v.Length();
    if (dc <= r) return true;
    return std::atan2(d.Cross(v).Length(), d.Dot(v)) < reach + std::asin(r / dc);
}

double Reach(const Cursor& c)
{
    const double de = (c.eye - c.ray.origin).Length();
    return c.tol > 0 ? (de > 0 ? std::atan(c.tol / de) : 0.5 * 3.141592653589793) : 0.0;
}

void BM_EventQuery(benchmark::State& st)
{
    const int input = int(st.range(0)), n = int(st.range(1)), kind = int(st.range(2));
    EventSet& s = EventSetOf(input, n);
    const int queries = n >= 1000000 ? 20 : (n >= 100000 ? 100 : 1000);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const Box& e = s.extent;
    const V3 middle = (e.min + e.max) * 0.5;
    const double height = std::max(e.max.x - e.min.x, e.max.z - e.min.z);
    std::vector<Cursor> cursors;
    for (int q = 0; q < queries; ++q) {
        // Geometric spacing: the cursor spread over the octaves, not over the width, and over the
        // height of the quads there.
        const double fx = u(rng), fz = u(rng);
        V3 at(e.min.x + fx * (e.max.x - e.min.x), 0, e.min.z + fz * (e.max.z - e.min.z));
        Cursor c;
        c.tol = 0.25;
        if (input == 2) {  // zoomed in there: the reach a quarter of the quads' width
            at.x = e.max.x * std::exp2(-200.0 * fx);
            at.z = fz * 0.5 * at.x * (1.0 - std::exp2(-200.0 / n));
            c.tol = 0.25 * 0.5 * at.x * (1.0 - std::exp2(-200.0 / n));
        }
        if (kind == 0) {
            c.ray = BRay<double>(V3(at.x, 1, at.z), V3(0, -1, 0));
            c.eye = c.ray.origin;
        } else {
            c.eye = V3(middle.x, height, middle.z);
            if (input == 2) c.eye = at + V3(0.3, 1, 0.2) * (1600.0 * c.tol);  // close to the quads there
            c.ray = BRay<double>((c.eye + at) * 0.5, at - c.eye);
            c.tol *= 0.5;  // the reach at the point, twice as far from the eye
        }
        cursors.push_back(c);
    }
    const auto tree = [&s, kind](DynamicArray<int>& out, const Cursor& c) {
        if (kind == 0) s.tree->CalculateOrthoEvent(out, c.ray, 1, c.tol);
        else s.tree->CalculatePerspectiveEvent(out, c.ray, c.eye, c.tol);
    };
    const auto scan = [&s, kind](DynamicArray<int>& out, const Cursor& c) {
        const double reach = Reach(c);
        const V3& o = c.ray.origin;
        for (int k = 0; k < s.pols.Count(); ++k) {
            const Pol& p = *s.pols[k];
            bool in;
            if (kind == 0)
                in = p.box.min.x - c.tol <= o.x && o.x - c.tol <= p.box.max.x && p.box.min.z - c.tol <= o.z &&
                     o.z - c.tol <= p.box.max.z;
            else in = PerspEnters(c.ray.direction, c.eye, reach, p.bubble.center, p.bubble.radius);
            if (in) out.Add(k, 64);
        }
    };
    // Every answer checked first.
    long long hitsTree = 0, hitsScan = 0;
    DynamicArray<int> a, b;
    for (const Cursor& c : cursors) {
        a.m_count = b.m_count = 0;
        tree(a, c);
        scan(b, c);
        hitsTree += a.m_count;
        hitsScan += b.m_count;
        std::vector<int> got(a.m_array, a.m_array + a.m_count);
        std::sort(got.begin(), got.end());
        const std::vector<int> want(b.m_array, b.m_array + b.m_count);
        bool ok = std::adjacent_find(got.begin(), got.end()) == got.end();
        if (kind == 0) {
            ok = ok && got == want;
        } else {
            ok = ok && std::includes(want.begin(), want.end(), got.begin(), got.end());
            const double reach = Reach(c);
            for (int k : want) {
                const BBubble<double>& bb = s.pols[k]->bubble;
                if (PerspEnters(c.ray.direction, c.eye, reach, bb.center, 0.0) &&
                    !std::binary_search(got.begin(), got.end(), k))
                    ok = false;
            }
        }
        if (!ok) {
            st.SkipWithError("the tree's answer differs from the scan's");
            return;
        }
    }
    const auto timeAll = [&cursors](auto query) {
        DynamicArray<int> out;
        const auto t0 = std::chrono::steady_clock::now();
        for (const Cursor& c : cursors) {
            out.m_count = 0;
            query(out, c);
            benchmark::DoNotOptimize(out.m_array);
        }
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::micro>(t1 - t0).count() / double(cursors.size());
    };
    double bestTree = 1e300, bestScan = 1e300;
    for (auto _ : st) {
        bestTree = std::min(bestTree, timeAll(tree));
        bestScan = std::min(bestScan, timeAll(scan));
    }
    st.counters["us_tree"] = bestTree;
    st.counters["us_scan"] = bestScan;
    st.counters["speedup"] = bestScan / bestTree;
    st.counters["hits_tree"] = double(hitsTree) / queries;
    st.counters["hits_scan"] = double(hitsScan) / queries;
    st.counters["build_ms"] = s.buildMs;
    st.counters["depth"] = s.depth;
    st.counters["inner_nodes"] = s.innerNodes;
    st.counters["max_leaves"] = s.maxLeaves;
}

void EventQueryArgs(benchmark::internal::Benchmark* b)
{
    for (int input = 0; input < 4; ++input)
        for (int n : {1000, 10000, 100000, 1000000})
            for (int kind = 0; kind < 2; ++kind) b->Args({input, n, kind});
}

BENCHMARK(BM_EventQuery)->Apply(EventQueryArgs)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
