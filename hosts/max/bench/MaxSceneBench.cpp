// The scene's synchronisation against one plain walk of the same host tree, in the same run:
// BM_SyncAllSel/n runs SyncAll then SyncSel on a scene of n nodes (editable meshes and convertible
// objects, every tenth under the previous node, a tenth selected), BM_PlainWalk/n walks the tree
// once counting its nodes. The wrap lists are checked before timing (n platform wraps, the
// selection's handles in host order). Counters: ms (best run), vs_walk = the best time over the
// walk's at the same n, and on the 10^4 runs growth = the best time over the same benchmark's at
// 10^3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxWrap.h"
#include "standins/max/MaxSim.h"

namespace {

// A fresh host scene of n nodes; the selected nodes in selection order.
std::vector<INode*> MakeScene(int n)
{
    maxsim::Reset();
    Mesh m;
    m.setNumVerts(3);
    m.setNumFaces(1);
    m.face(0).setVerts(0, 1, 2);
    std::vector<INode*> nodes, selected;
    Interface* ip = GetCOREInterface();
    for (int i = 0; i < n; ++i) {
        INode* parent = i % 10 == 9 ? nodes.back() : nullptr;
        Object* o = i % 2 ? maxsim::NewConvertibleObject(m) : static_cast<Object*>(maxsim::NewEditableMesh(m));
        nodes.push_back(maxsim::NewNode(parent, o));
    }
    // A tenth, in an order other than the tree's.
    for (int i = n - 1; i >= 0; i -= 10) {
        ip->SelectNode(nodes[std::size_t(i)], 0);
        selected.push_back(nodes[std::size_t(i)]);
    }
    return selected;
}

class Counter : public ITreeEnumProc {
public:
    int callback(INode*) override
    {
        ++count;
        return TREE_CONTINUE;
    }
    int count = 0;
};

std::map<int, double>& Best(int which)
{
    static std::map<int, double> best[2];
    return best[which];
}

void Keep(benchmark::State& st, int k, int n, double best)
{
    Best(k)[n] = best;
    st.counters["ms"] = best;
    if (n == 10000 && Best(k).count(1000)) st.counters["growth"] = best / Best(k)[1000];
}

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PlainWalk(benchmark::State& st)
{
    const int n = int(st.range(0));
    MakeScene(n);
    IScene* tree = GetCOREInterface7()->GetScene();
    double best = 1e300;
    for (auto _ : st) {
        Counter c;
        const auto t0 = std::chrono::steady_clock::now();
        tree->EnumTree(&c, false, true);
        best = std::min(best, Ms(t0));
        if (c.count != n) {
            st.SkipWithError("the walk missed nodes");
            return;
        }
        benchmark::DoNotOptimize(c.count);
    }
    Keep(st, 0, n, best);
    maxsim::Reset();
}

void BM_SyncAllSel(benchmark::State& st)
{
    const int n = int(st.range(0));
    const std::vector<INode*> selected = MakeScene(n);
    {
        MaxScene scene;
        scene.SyncAll();
        scene.SyncSel();
        bool same = scene.HostWrapsC().Count() == n && scene.SelWrapsC().Count() == int(selected.size());
        for (int i = 0; same && i < scene.SelWrapsC().Count(); ++i)
            same = MaxWrap::NodeOfWrap(*scene.SelWrapsC()[i]->Obj()) == selected[std::size_t(i)];
        if (!same) {
            st.SkipWithError("the wrap lists differ from the host scene");
            return;
        }
    }
    double best = 1e300;
    {
        MaxScene scene;
        for (auto _ : st) {
            const auto t0 = std::chrono::steady_clock::now();
            scene.SyncAll();
            scene.SyncSel();
            best = std::min(best, Ms(t0));
            benchmark::DoNotOptimize(scene.SelWrapsC().Count());
        }
    }
    Keep(st, 1, n, best);
    if (Best(0).count(n)) st.counters["vs_walk"] = best / Best(0)[n];
    // The host scene goes with its wraps, as after the walk: later rows start on an empty host.
    maxsim::Reset();
}

}  // namespace

BENCHMARK(BM_PlainWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncAllSel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
