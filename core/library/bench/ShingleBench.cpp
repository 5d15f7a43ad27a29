// Gabled roofs of 20 x 10 m and 80 x 40 m shingled through ShingleRoof::BuildShingles against the
// same shingles' clips alone (each shingle mapped and intersected with its polygon's slab by
// CVolumes::BooleanRT_UV, slabs and frames made before timing), in the same run. Both results are
// checked first (the same polygon count and volume; a failing row prints "not timed") and a hash
// of the roof's shingles is printed; the summary gives the ratio to the clips and the growth.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/library/RoofPolygon.h"
#include "core/library/ShingleRoof.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"
#include "testing/host/BestTimeReporter.h"
#include "testing/host/TestMain.h"
#include "testing/library/ShingleFixtures.h"
#include "testing/scene/MeshChecks.h"

namespace {

using V3 = Vec3<double>;

// Times the roof builder against a plain loop of clips over the same shingles. Setup fills a Case
// with the builder's input and with slabs and clips, each clip holding an index into the slabs and
// the frame that places one shingle. Ours and Reference turn that Case into a mesh; main runs both
// once untimed, registers the pair only if they agree, and looks the best times up by name
// afterwards. The registered benchmarks hold bare Case pointers, so the vector of cases must live
// until they have run.
struct Clip {
    int slab = 0;
    CSys<double> frame;
};

// Members are destroyed in reverse order, so the slabs, which are built on the bench's elements,
// go before the bench does.
struct Case {
    double L = 0, W = 0;
    std::unique_ptr<ShingleRoofBench> bench;
    std::vector<std::unique_ptr<CVolumes>> slabs;
    std::vector<Clip> clips;
    bool ok = false;
};

// Takes the running hash and returns the next, so calls can be chained. Byte order matters, and
// the unsigned multiply wraps by definition.
uint64_t Mix(uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// Hashes the raw bytes of the coordinates, so a change in the last bit of one, or a different
// point order, gives another value. Null polygons are skipped.
uint64_t HashOf(const Polys& m)
{
    uint64_t h = Mix(1469598103934665603ull, m.pnts.pos.m_array, sizeof(V3) * size_t(m.pnts.pos.m_count));
    for (int p = 0; p < m.pols.Count(); ++p)
        if (m.pols[p]) h = Mix(h, m.pols[p]->chain.m_array, sizeof(int) * size_t(m.pols[p]->chain.m_count));
    return h;
}

void Setup(Case& c)
{
    c.bench = std::make_unique<ShingleRoofBench>();
    ShingleRoofBench& b = *c.bench;
    const double H = c.W / 3;
    b.SetRoof([&](Polys& m) { MakeGableRoof(m, c.L, c.W, H); });
    b.shapes.Add(0, V3(1, 0.5, 0.02));
    b.preset.m_values[ShinglesPreset::OverlayX] = 0.1;
    b.preset.m_values[ShinglesPreset::OverlayY] = 0.2;
    b.preset.m_values[ShinglesPreset::OverhangY] = 0.3;
    // The reference: each roof polygon's slab and its shingles' frames.
    Polys& mesh = *b.roof.m_volumes->objs[0];
    DynamicArray<int> list;
    mesh.ExportOrientedPoly(list, V3(0, 0, 1), 1.5697963267948967, 0.001);
    const double tol = ShingleRoof::kTolerance;
    for (int i = 0; i < list.m_count; ++i) {
        RoofPolygon R(mesh, list, list[i], CSys<double>::World(), tol);
        auto v = std::make_unique<CVolumes>(b.elements, false, false);
        if (!R.CreateRoofVolume(*v, b.preset, b.shapes.set, tol)) continue;
        DynamicArray<double> xs;
        // These repeat the shingle width of 1 and the preset's OverlayX 0.1 and OverlayY 0.2 set
        // above. Change them together, or the clips no longer describe the roof being built.
        double sx = 1, ox = 0.1, sy = 1, oy = 0.2;
        RoofPolygon::ColumnLayout(xs, sx, ox, R.boxWidth, 1, -1, -1, false, false, 0, false, tol);
        const int rows = RoofPolygon::RowLayout(sy, oy, R.boxHeight, 0.5, false, false, tol);
        for (int j = 0; j < xs.m_count; ++j)
            for (int k = 0; k < rows; ++k) {
                Clip clip;
                // The slab is pushed only after its clips are made, so the current size is the
                // index it is going to have.
                clip.slab = int(c.slabs.size());
                // Rows advance by the shingle height less the overlay: with oy at 0.2 the step is
                // 0.3.
                R.frame.CalcPntCsToWorld(clip.frame.origin, xs[j], k * (0.5 - oy), 0);
                clip.frame.I = R.frame.I;
                clip.frame.J = R.frame.J * 0.5;
                clip.frame.K = R.frame.K * 0.02;
                c.clips.push_back(clip);
            }
        c.slabs.push_back(std::move(v));
    }
}

void Ours(Case& c, Polys& out) { c.bench->Build(out); }

void Reference(Case& c, Polys& out)
{
    const Shape3D& s = *c.bench->shapes.set.regular;
    for (const Clip& clip : c.clips) {
        // The transform works in place, so each clip starts from a fresh copy of the shape's mesh.
        Polys mapped(s.m_mesh, true, nullptr);
        mapped.TransfRightCStoPlatfCS(clip.frame);
        Polys result(*out.elem);
        bool cut = false;
        CVolumes& v = *c.slabs[size_t(clip.slab)];
        // A shingle that was cut adds its clipped part. One that was not cut lies wholly inside or
        // outside, so testing the centre of its base decides between adding it whole and dropping
        // it.
        if (RoofPolygon::ClipToSlab(result, cut, v, mapped, ShingleRoof::kTolerance) && cut)
            out.AddPolysNurbsUV(result, true, false, false);
        else if (v.CalcPointInside(0, clip.frame.origin + clip.frame.I * 0.5 + clip.frame.J * 0.5, 1e-10))
            out.AddPolysNurbsUV(mapped, true, false, false);
    }
}

void RunOurs(benchmark::State& state, Case* c)
{
    for (auto _ : state) {
        // The output mesh is made inside the loop, so its construction and destruction are timed
        // here just as they are in RunRef.
        Polys out(c->bench->elements);
        Ours(*c, out);
        benchmark::DoNotOptimize(out.pols.Count());
    }
}

void RunRef(benchmark::State& state, Case* c)
{
    for (auto _ : state) {
        Polys out(c->bench->elements);
        Reference(*c, out);
        benchmark::DoNotOptimize(out.pols.Count());
    }
}

// The summary looks times up by this text, and the growth line spells out "20x10" and "80x40", so
// a change of format or sizes must be made there too.
std::string Name(const Case& c) { return std::to_string(int(c.L)) + "x" + std::to_string(int(c.W)); }

}  // namespace

void RegisterAllCells();

int main(int argc, char** argv)
{
    Cell::StartCellTable();
    RegisterAllCells();
    InstallTestHost();
    std::vector<std::unique_ptr<Case>> cases;
    for (const auto& size : {std::pair<double, double>(20, 10), std::pair<double, double>(80, 40)}) {
        auto c = std::make_unique<Case>();
        c->L = size.first;
        c->W = size.second;
        Setup(*c);
        Polys ours(c->bench->elements), ref(c->bench->elements);
        Ours(*c, ours);
        Reference(*c, ref);
        const MeshReport r = CheckMesh(FacesOf(ours));
        const double vr = SignedVolume(FacesOf(ref));
        // The volume tolerance is relative above 1 and absolute below it: a reference volume of 5
        // allows a difference of 5e-9.
        c->ok = r.Closed() && r.Outward() && r.finite && ours.pols.Count() == ref.pols.Count() &&
                std::fabs(r.volume - vr) <= 1e-9 * std::max(1.0, vr);
        std::printf("roof %s: %d polygons, volume %.9f (clips %d polygons, %.9f), hash %016llx%s\n", Name(*c).c_str(),
                    ours.pols.Count(), r.volume, ref.pols.Count(), vr, (unsigned long long)HashOf(ours),
                    c->ok ? "" : ", not timed");
        if (c->ok) {
            // The pointer stays valid when c is moved into the vector below, since the move hands
            // over ownership and leaves the Case where it is.
            benchmark::RegisterBenchmark(("roof " + Name(*c) + "/ours").c_str(), RunOurs, c.get())
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("roof " + Name(*c) + "/clips").c_str(), RunRef, c.get())
                ->Unit(benchmark::kMillisecond);
        }
        cases.push_back(std::move(c));
    }
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    // The factor turns nanoseconds into milliseconds, so 2500000 gives 2.5; a name with no
    // recorded time gives -1.
    auto ms = [&](const std::string& name) {
        auto it = reporter.best.find(name);
        return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
    };
    std::printf("\nShingle roofs against the clips alone (ratio = ours / clips)\n");
    for (const auto& c : cases) {
        const std::string k = "roof " + Name(*c);
        if (!c->ok) {
            std::printf("%s: not timed\n", k.c_str());
            continue;
        }
        std::printf("%s: ours %9.3f ms, clips %9.3f ms, ratio %.2f\n", k.c_str(), ms(k + "/ours"), ms(k + "/clips"),
                    ms(k + "/ours") / ms(k + "/clips"));
    }
    // Both sides grow four times and the height follows the width, so the roof area grows 16
    // times; a figure near 16 means time in proportion to area.
    std::printf("growth 20x10 -> 80x40: %.2fx\n", ms("roof 80x40/ours") / ms("roof 20x10/ours"));
    return 0;
}
