// The Shingles tool's rebuild in an lwhost tool run over roofs of 100 and 1,000 faces (a row of
// gables, two slopes each), against the reference, ShingleRoof::BuildShingles called directly on
// the same faces with the same preset, shapes and frame. The tool's written polygons are counted
// against the direct build's before the timing. The summary gives the times, the tool over the
// direct call and each one's growth from 100 to 1,000 faces.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/library/ShingleRoof.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/ShinglesTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
bool g_checkFailed = false;
int g_written[2] = {0, 0};  // the shingles' polygons at 100 and 1,000 faces

// The module started in a temporary HOME with a library of box shingles and a preset, gables
// 4 long along x, 2 apart along z, wound as LightWave winds outward faces; the tool active after
// one click in the Top view.
struct Session {
    explicit Session(int gables)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        LoadOptions(options, g_opt);
        if (!options.Obj()) return;
        options.Obj()->DefaultOptions();
        lib = std::make_unique<InstanceLibrary>(home.Dir());
        // Saved when the HOME takes the options files; the activation reads them back.
        ok = lib->AddShinglePresets("roof", {"a.psr"}, Vec3<double>(1.0, 0.8, 0.02));
        if (!ok) return;
        SaveOptions(options, g_opt);
        LwMeshBuilder b(host->polygons);
        for (int g = 0; g < gables; ++g) {
            const double z = 2.0 * g;
            b.PolygonAt(kLwTypeFACE, {{4, 0, z - 1}, {4, 1, z}, {0, 1, z}, {0, 0, z - 1}});
            b.PolygonAt(kLwTypeFACE, {{4, 1, z}, {4, 0, z + 1}, {0, 0, z + 1}, {0, 1, z}});
        }
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_ShinglesTool) == 0;
        if (!ok) return;
        d = static_cast<st_ShinglesData*>(run->Tool().instance);
        run->Down(LwToolRun::At("Top", {2, 0, 0}));
        ok = d && d->roof;
    }
    ~Session()
    {
        if (run) {
            run->End(false);
            run->Done();
        }
        run.reset();
        lib.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    int Written() const { return int(host->polygons.Live().size()) - faces; }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<InstanceLibrary> lib;
    std::unique_ptr<LwToolRun> run;
    st_ShinglesData* d = nullptr;
    int faces = 0;
    bool ok = false;
};

int Direct(Session& s)
{
    LwEvent* ev = LwFrame::SceneEvent();
    if (!ev || !ev->viewport.Obj()) return -1;
    Polys out(*s.d->out);
    RoofShapes shapes(s.d->roof);
    s.d->roof->BuildShingles(out, ev->viewport.Obj()->m_view, *s.d->roof->Preset(), shapes, ShingleRoof::kTolerance,
                             nullptr);
    return out.pols.Count();
}

void Shingles(benchmark::State& state, bool tool)
{
    const int faces = int(state.range(0));
    Session s(faces / 2);
    s.faces = faces;
    if (!s.ok) {
        state.SkipWithError("the tool did not start");
        return;
    }
    const int written = s.Written();
    if (written <= 0 || Direct(s) != written) {
        g_checkFailed = true;
        state.SkipWithError("the tool and the direct call laid different shingles");
        return;
    }
    g_written[faces == 100 ? 0 : 1] = written;
    for (auto _ : state) {
        if (tool) s.run->Build();
        else benchmark::DoNotOptimize(Direct(s));
    }
    if (tool && s.Written() != written) {
        g_checkFailed = true;
        state.SkipWithError("a rebuild laid other shingles");
    }
    state.SetItemsProcessed(state.iterations() * faces);
}

BENCHMARK_CAPTURE(Shingles, tool, true)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shingles, direct, false)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintShinglesToolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nShingles rebuild against BuildShingles called directly (goal: at most 1.5; 10 times the faces at most 12 "
        "times the time), best times\n");
    std::printf("%-8s %14s %14s %10s %10s\n", "faces", "tool ms", "direct ms", "ratio", "polygons");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int faces = k == 0 ? 100 : 1000;
        t[k][0] = BestTime(reporter, "Shingles/tool/" + std::to_string(faces));
        t[k][1] = BestTime(reporter, "Shingles/direct/" + std::to_string(faces));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-8d %14.3f %14.3f %10.3f %10d\n", faces, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1],
                        g_written[k]);
    }
    if (t[0][0] > 0 && t[1][0] > 0 && t[0][1] > 0 && t[1][1] > 0)
        std::printf("tool: 100 -> 1,000 faces takes %.2f times the time; direct %.2f\n", t[1][0] / t[0][0],
                    t[1][1] / t[0][1]);
    return !g_checkFailed;
}
