// Stair bodies of straight flights of 10, 100 and 1000 steps per type: the steps cut and extruded
// and their surfaces turned into polygons, against the same body made by Polys::ExtrudeSolidUV of
// its side profile (one polygon, or one per step for "Steps") across the width, in the same run.
// Each body and each reference is checked first (closed by point index with the analytic volume,
// all checks of the mesh up to 100 steps); a hash of the mesh is printed, and the time per output
// polygon at 1000 steps against 100 ("Box" output grows as n^2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/tests/StepFixtures.h"
#include "testing/scene/MeshChecks.h"

namespace {

using namespace step_fixtures;

struct Flight {
    int type = 0, steps = 0, polygons = 0;
    std::unique_ptr<Body> body;  // the checked result
    uint64_t hash = 0;
};

const char* const kTypeNames[3] = {"Box", "Slab", "Steps"};
constexpr int kCounts[3] = {10, 100, 1000};

std::vector<std::unique_ptr<Flight>>& Flights()
{
    static std::vector<std::unique_ptr<Flight>> f;
    return f;
}

uint64_t HashOf(const Polys& m)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(m.pnts.pos.m_array, sizeof(Vec3<double>) * size_t(m.pnts.pos.m_count));
    for (int p = 0; p < m.pols.Count(); ++p)
        mix(m.pols[p]->chain.m_array, sizeof(int) * size_t(m.pols[p]->chain.m_count));
    return h;
}

double Volume(int type, int n)
{
    const double h = 0.15, d = 0.3, w = 1;
    if (type == StepsOpt::TYPE_BOX) return h * d * w * n * (n + 1) / 2.0;
    if (type == StepsOpt::TYPE_SLAB) return d * h * w * (1 + 1.5 * (n - 1));
    return n * d * w * 0.05;
}

void Build(benchmark::State& state, Flight* f)
{
    for (auto _ : state) {
        Body body;
        BuildBody(body, f->type, 0, ORIENT_CW, 0.3 * f->steps);
        benchmark::DoNotOptimize(body.polys.pols.Count());
    }
}

// The reference body: the flight's side profile in the plane x = 0 (run along y, rise along z;
// treads 0.3 deep, risers 0.15), extruded 1 along x. "Box": the steps down to the floor; "Slab":
// the first step a block, the others on a slab whose underside runs one riser below the nosings'
// line less a riser; "Steps": a tread 0.05 thick per step.
void ReferenceBody(Polys& m, int type, int n)
{
    const double d = 0.3, h = 0.15, t = 0.05;
    std::vector<Vec2<double>> ring;  // (y, z), anticlockwise seen from -x
    const auto add = [&](const std::vector<Vec2<double>>& r) {
        const int first = m.pnts.Count();
        for (const Vec2<double>& p : r) m.pnts.AddPoint(V3(0, p.x, p.y), int(r.size()));
        std::vector<int> chain;
        for (int k = int(r.size()) - 1; k >= 0; --k) chain.push_back(first + k);
        m.AddPol(chain.data(), int(chain.size()), n);
    };
    if (type == StepsOpt::TYPE_STEPS) {
        for (int i = 0; i < n; ++i)
            add({{d * i, (i + 1) * h - t},
                 {d * (i + 1), (i + 1) * h - t},
                 {d * (i + 1), (i + 1) * h},
                 {d * i, (i + 1) * h}});
    } else {
        ring.push_back({0, 0});
        if (type == StepsOpt::TYPE_BOX) ring.push_back({d * n, 0});
        else {
            ring.push_back({d, 0});
            if (n > 1) ring.push_back({d * n, h * (n - 1)});
        }
        for (int i = n - 1; i >= 0; --i) {
            ring.push_back({d * (i + 1), h * (i + 1)});
            ring.push_back({d * i, h * (i + 1)});
        }
        add(ring);
    }
    st_UV_OPTIONS uv;
    m.ExtrudeSolidUV(nullptr, V3(1, 0, 0), 0, 1e-10, &uv);
}

void Reference(benchmark::State& state, Flight* f)
{
    for (auto _ : state) {
        FakeElements host;
        Polys m(host);
        ReferenceBody(m, f->type, f->steps);
        benchmark::DoNotOptimize(m.pols.Count());
    }
}

std::string Name(const Flight& f, const char* kind)
{
    return std::string("steps ") + kTypeNames[f.type] + " " + std::to_string(f.steps) + "/" + kind;
}

bool CheckSteps();
objects_bench::Checks g_checks(&CheckSteps);

void RegisterSteps()
{
    // "Box" last: its large bodies would leave the allocator slower for the others.
    for (int type : {StepsOpt::TYPE_SLAB, StepsOpt::TYPE_STEPS, StepsOpt::TYPE_BOX})
        for (int n : kCounts) {
            auto f = std::make_unique<Flight>();
            f->type = type;
            f->steps = n;
            objects_bench::Timed(Name(*f, "extrude"), g_checks, Build, f.get())->Unit(benchmark::kMillisecond);
            objects_bench::Timed(Name(*f, "profile"), g_checks, Reference, f.get())->Unit(benchmark::kMillisecond);
            Flights().push_back(std::move(f));
        }
}

bool CheckSteps()
{
    bool ok = true;
    for (const auto& fp : Flights()) {
        Flight* f = fp.get();
        const int type = f->type, n = f->steps;
        f->body = std::make_unique<Body>();
        const MeshFaces faces = [&] {
            if (!BuildBody(*f->body, type, 0, ORIENT_CW, 0.3 * n)) return MeshFaces();
            return FacesOf(f->body->polys);
        }();
        const double volume = Volume(type, n);
        bool good = f->body->steps == n && std::fabs(SignedVolume(faces) - volume) < 1e-9 * volume;
        if (good && n <= 100) {
            const MeshReport r = CheckMesh(faces);
            good = r.Solid() && r.shells == (type == StepsOpt::TYPE_STEPS ? n : 1);
        }
        if (!good) {
            std::printf("%s %d: not a closed body of volume %g\n", kTypeNames[type], n, volume);
            ok = false;
        }
        FakeElements host;
        Polys ref(host);
        ReferenceBody(ref, type, n);
        const MeshFaces refFaces = FacesOf(ref);
        bool refGood = std::fabs(SignedVolume(refFaces) - volume) < 1e-9 * volume;
        if (refGood && n <= 100) {
            const MeshReport r = CheckMesh(refFaces);
            refGood = r.Solid() && r.shells == (type == StepsOpt::TYPE_STEPS ? n : 1);
        }
        if (!refGood) {
            std::printf("%s %d: the reference is not a closed body of volume %g (%.9g)\n", kTypeNames[type], n, volume,
                        SignedVolume(refFaces));
            ok = false;
        }
        f->polygons = f->body->polys.pols.Count();
        f->hash = HashOf(f->body->polys);
    }
    return ok;
}

void PrintSteps(const BestTimeReporter& reporter)
{
    const auto get = [&](const std::string& name) {
        auto it = reporter.best.find(name);
        return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
    };
    std::printf(
        "\nStraight flights cut, extruded and turned into polygons against the side profile extruded by "
        "ExtrudeSolidUV (ratio = extrude / profile)\n");
    std::printf("%-6s %6s %9s %12s %10s %8s %14s %18s\n", "type", "steps", "polygons", "extrude ms", "profile ms",
                "ratio", "us / polygon", "hash");
    double perPolygon[3][3] = {};
    for (const auto& f : Flights()) {
        const double ours = get(Name(*f, "extrude")), ref = get(Name(*f, "profile"));
        const double each = f->polygons > 0 ? ours * 1e3 / f->polygons : -1.0;
        for (int k = 0; k < 3; ++k)
            if (kCounts[k] == f->steps) perPolygon[f->type][k] = each;
        std::printf("%-6s %6d %9d %12.3f %10.3f %8.2f %14.3f %18llx\n", kTypeNames[f->type], f->steps, f->polygons,
                    ours, ref, ref > 0 ? ours / ref : -1.0, each, static_cast<unsigned long long>(f->hash));
    }
    for (int type : {StepsOpt::TYPE_SLAB, StepsOpt::TYPE_STEPS, StepsOpt::TYPE_BOX})
        if (perPolygon[type][1] > 0)
            std::printf("%s: time per polygon at 1000 steps / at 100: %.2f (at most 1.5)\n", kTypeNames[type],
                        perPolygon[type][2] / perPolygon[type][1]);
}

}  // namespace

KALDO_OBJECTS_BENCH_GROUP(steps, &RegisterSteps, g_checks, &PrintSteps);
