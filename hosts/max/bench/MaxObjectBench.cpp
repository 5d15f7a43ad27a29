// The product object's costs against plain references, in the same run:
//   BM_HostQueries    100 host queries on a clean wall (BuildGObj, which does not rebuild, then
//                     the mesh) against BM_DirectMesh, 100 reads through the same mesh pointer;
//                     counter vs_direct
//   BM_SceneSaveLoad/n  n walls saved into one chunk container and loaded into n objects against
//                     BM_CellTrees/n, the same cell trees exported into memory blocks and imported;
//                     counters vs_trees and, above 10^3, growth over the 10^3 time
// The results are compared before timing (the same mesh; every loaded object saves the bytes it
// was loaded from).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "core/foundation/MemBlock.h"
#include "core/objects/host/WallObj.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxPluginObjects.h"
#include "hosts/max/MaxScene.h"
#include "standins/max/MaxSim.h"

namespace {

void EnsureLoaded()
{
    if (MaxScene::Get()) return;
    MaxLoad();
    LibInitialize();
    MaxPluginDescTable::Get().Init();
}

MaxObject* NewWall() { return AsMaxObject(MaxPluginDescTable::Get().CreatePluginObject(WallObj::kShortKey)); }

MaxObject* PlacedWall()
{
    MaxObject* wall = NewWall();
    INode* node = GetCOREInterface()->CreateObjectNode(wall);
    wall->RefreshWrap(node, 16);
    wall->BuildGObj();
    return wall;
}

std::map<int, double>& Best(int which)
{
    static std::map<int, double> best[3];
    return best[which];
}

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

constexpr int kQueries = 100;

void BM_DirectMesh(benchmark::State& st)
{
    EnsureLoaded();
    MaxObject* wall = PlacedWall();
    const Mesh* mesh = &wall->MeshM();
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kQueries; ++i) {
            benchmark::DoNotOptimize(mesh);
            benchmark::DoNotOptimize(mesh->getNumFaces());
        }
        best = std::min(best, Ms(t0));
    }
    Best(0)[0] = best;
    st.counters["ms"] = best;
    maxsim::ResetScene();
    MaxScene::Get()->SyncAll();
}

void BM_HostQueries(benchmark::State& st)
{
    EnsureLoaded();
    MaxObject* wall = PlacedWall();
    const Mesh* expected = &wall->MeshM();
    const long dirty = MaxObject::DirtyBuilds();
    wall->BuildGObj();
    if (&wall->MeshM() != expected || MaxObject::DirtyBuilds() != dirty) {
        st.SkipWithError("a clean wall rebuilt or changed its mesh");
        return;
    }
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kQueries; ++i) {
            wall->BuildGObj();
            const Mesh* mesh = &wall->MeshM();
            benchmark::DoNotOptimize(mesh);
            benchmark::DoNotOptimize(mesh->getNumFaces());
        }
        best = std::min(best, Ms(t0));
    }
    st.counters["ms"] = best;
    if (Best(0).count(0)) st.counters["vs_direct"] = best / Best(0)[0];
    maxsim::ResetScene();
    MaxScene::Get()->SyncAll();
}

// The walls are saved and loaded back into themselves (one set of objects: a scene of 10^4
// walls is large).
struct Scene {
    std::vector<MaxObject*> walls;
    std::vector<MaxObject*>& targets = walls;
};

void MakeScene(Scene& s, int n)
{
    for (int i = 0; i < n; ++i) s.walls.push_back(PlacedWall());
}

// The scene's wraps of the walls go too (the sanitizer build checks the scene at every new wrap).
void FreeScene(Scene&)
{
    maxsim::ResetScene();
    MaxScene::Get()->SyncAll();
}

// Every wall into one container (a chunk per object), then every object loaded.
bool SaveLoad(Scene& s, std::vector<std::uint8_t>* bytes)
{
    ChunkSave save;
    for (MaxObject* w : s.walls) {
        save.BeginChunk(0x0104);
        if (w->Save(&save) != IO_OK) return false;
        save.EndChunk();
    }
    ChunkLoad load(save.Bytes().data(), save.Bytes().size());
    for (MaxObject* t : s.targets) {
        if (load.OpenChunk() != IO_OK || t->Load(&load) != IO_OK) return false;
        load.CloseChunk();
    }
    if (bytes) *bytes = save.Bytes();
    return true;
}

bool Trees(Scene& s)
{
    for (std::size_t i = 0; i < s.walls.size(); ++i) {
        MemBlock block;
        MemBlockWriter writer(block);
        if (!s.walls[i]->GObjC().Export(writer, false)) return false;
        MemBlockReader reader(block);
        if (!s.targets[i]->GObjM().Import(reader, 5.51, nullptr)) return false;
    }
    return true;
}

void Keep(benchmark::State& st, int k, int n, double best)
{
    Best(k)[n] = best;
    st.counters["ms"] = best;
    if (n > 1000 && Best(k).count(1000)) st.counters["growth"] = best / Best(k)[1000];
}

void BM_CellTrees(benchmark::State& st)
{
    EnsureLoaded();
    const int n = int(st.range(0));
    Scene s;
    MakeScene(s, n);
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = Trees(s);
        best = std::min(best, Ms(t0));
        if (!ok) {
            st.SkipWithError("a tree did not export or import");
            break;
        }
    }
    Keep(st, 1, n, best);
    FreeScene(s);
}

void BM_SceneSaveLoad(benchmark::State& st)
{
    EnsureLoaded();
    const int n = int(st.range(0));
    Scene s;
    MakeScene(s, n);
    // Checked first: every loaded object saves what it was loaded from.
    std::vector<std::uint8_t> bytes;
    if (!SaveLoad(s, &bytes)) {
        st.SkipWithError("the scene did not save and load");
        return;
    }
    ChunkSave again;
    for (MaxObject* t : s.targets) {
        again.BeginChunk(0x0104);
        t->Save(&again);
        again.EndChunk();
    }
    if (again.Bytes() != bytes) {
        st.SkipWithError("a loaded object differs from the saved one");
        return;
    }
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = SaveLoad(s, nullptr);
        best = std::min(best, Ms(t0));
        if (!ok) {
            st.SkipWithError("the scene did not save and load");
            break;
        }
    }
    Keep(st, 2, n, best);
    if (Best(1).count(n)) st.counters["vs_trees"] = best / Best(1)[n];
    FreeScene(s);
}

}  // namespace

BENCHMARK(BM_DirectMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostQueries)->Unit(benchmark::kMicrosecond);
// 2,000 walls for a growth figure where 10^4 (about 10 GB under the sanitizers) does not fit. Each
// size's reference runs just before its save and load, so both meet the allocator in one state
// (after the frees of a larger scene the first run pays for fresh pages).
BENCHMARK(BM_CellTrees)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SceneSaveLoad)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CellTrees)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SceneSaveLoad)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CellTrees)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SceneSaveLoad)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
