// One drag event on a wall of n chain points in edit, in the same run:
//   BM_DirectDrag/n   the scene's event filled from the ray and Scene::Mouse run directly
//   BM_CallBackDrag/n the same drag as a host MOUSE_MOVE through MaxMouseCallBack::proc (the view
//                     looked up, the node transform read and written); counters vs_direct and, for
//                     100 points, vs_10 (the time over the 10-point time)
// Before timing, the two roads drag two equal walls alike and their built meshes, which must have
// faces, are compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "core/objects/host/WallObj.h"
#include "core/tools/NetTool.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxPluginObjects.h"
#include "hosts/max/MaxScene.h"
#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"

namespace {

HWND const kView = reinterpret_cast<HWND>(0x42);
ViewExp s_view;

void EnsureLoaded()
{
    if (MaxScene::Get()) return;
    MaxLoad();
    LibInitialize();
    MaxPluginDescTable::Get().Init();
    maxsim::SetViewExp(kView, &s_view);
}

// A placed wall of n chain points along x, its editing open (the command mode current, the tool
// in its phase after a press).
MaxObject* EditedWall(int n)
{
    MaxObject* wall = AsMaxObject(MaxPluginDescTable::Get().CreatePluginObject(WallObj::kShortKey));
    INode* node = GetCOREInterface()->CreateObjectNode(wall);
    wall->RefreshWrap(node, 16);
    if (NetTool* tool = static_cast<WallObj&>(wall->GObjM()).ToolP())
        for (int i = 0; i < n; ++i) tool->Add(Vec3<double>(i, (i % 2) * 0.5, 0), true);
    wall->GObjM().DirtyRecur();
    wall->BuildGObj();
    wall->BeginEditParams(static_cast<IObjParam*>(GetCOREInterface()), 0, nullptr);
    MaxMouseCallBack::Get()->proc(kView, MOUSE_POINT, 0, MOUSE_LBUTTON, IPoint2{320, 240});
    return wall;
}

void CloseWall(MaxObject* wall)
{
    MaxMouseCallBack::Get()->proc(kView, MOUSE_POINT, 0, 0, IPoint2{330, 240});
    wall->EndEditParams(static_cast<IObjParam*>(GetCOREInterface()), 0, nullptr);
}

IPoint2 At(int k) { return IPoint2{320 + k % 40, 240 + (k / 40) % 20}; }

void DirectDrag(int k)
{
    MaxScene& scene = *MaxScene::Get();
    Ray ray;
    s_view.MapScreenToWorldRay(float(At(k).x), float(At(k).y), ray);
    scene.MaxViewportM().Refresh(&s_view);
    scene.MaxEventM().RefreshMaxSystem(ray, At(k), MOUSE_DRAG, MOUSE_LBUTTON, scene.MaxViewportM(), &s_view);
    scene.Mouse();
}

void CallBackDrag(int k) { MaxMouseCallBack::Get()->proc(kView, MOUSE_MOVE, 0, MOUSE_LBUTTON, At(k)); }

std::string DraggedMesh(int n, bool callBack)
{
    MaxObject* wall = EditedWall(n);
    for (int k = 0; k < 5; ++k) callBack ? CallBackDrag(k) : DirectDrag(k);
    CloseWall(wall);
    wall->BuildGObj();
    const std::string mesh = MaxHost::MeshObj(wall->MeshM());
    maxsim::ResetScene();
    MaxScene::Get()->SyncAll();
    return mesh;
}

std::map<int, double>& Best(int which)
{
    static std::map<int, double> best[2];
    return best[which];
}

void Run(benchmark::State& st, bool callBack)
{
    EnsureLoaded();
    const int n = int(st.range(0));
    const std::string mesh = DraggedMesh(n, true);
    if (mesh.find("\nf ") == std::string::npos) {
        st.SkipWithError("the dragged wall built no faces");
        return;
    }
    if (mesh != DraggedMesh(n, false)) {
        st.SkipWithError("the two roads built different meshes");
        return;
    }
    MaxObject* wall = EditedWall(n);
    double best = 1e300;
    int k = 0;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        callBack ? CallBackDrag(k) : DirectDrag(k);
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++k;
    }
    CloseWall(wall);
    maxsim::ResetScene();
    MaxScene::Get()->SyncAll();
    Best(callBack ? 1 : 0)[n] = best;
    st.counters["us"] = best;
    if (callBack && Best(0).count(n)) st.counters["vs_direct"] = best / Best(0)[n];
    if (callBack && n == 100 && Best(1).count(10)) st.counters["vs_10"] = best / Best(1)[10];
}

void BM_DirectDrag(benchmark::State& st) { Run(st, false); }
void BM_CallBackDrag(benchmark::State& st) { Run(st, true); }

}  // namespace

BENCHMARK(BM_DirectDrag)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CallBackDrag)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
