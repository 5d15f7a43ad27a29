// Writing a build's faces: 10^4 and 10^5 quads of a grid through LwElements::WritePolys (each
// point made once on first use, the current surface set on each face) against the reference, a
// plain loop of addPoint over the table's points and addFace over its quads with that surface.
// Both results are compared face by face, corner by corner, before and after the timing; each
// timed edit is rolled back outside the timing. The summary gives the time per quad, WritePolys
// over the plain loop and the growth from 10^4 to 10^5 quads.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/mesh/Pol.h"
#include "core/mesh/UVMap.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "standins/lightwave/LwHost.h"

namespace {
constexpr int kColumns = 100;
constexpr const char* kSurface = "Grid";

// kColumns quads a row, sharing their points (made row by row).
struct Table {
    std::vector<Vec3<double>> points;
    std::vector<std::array<int, 4>> quads;
    explicit Table(int count)
    {
        const int rows = count / kColumns;
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= kColumns; ++c) points.push_back(Vec3<double>(c, r, 0.001 * ((r * 7 + c) % 5)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const int p = r * (kColumns + 1) + c;
                quads.push_back({p, p + 1, p + kColumns + 2, p + kColumns + 1});
            }
    }
};

// The core's side of the table: its points and quads.
struct CoreMesh {
    Points<double> pnts;
    Container<Pol> pols;
    Elements::MeshUVMaps maps;
    explicit CoreMesh(const Table& t)
    {
        for (const Vec3<double>& p : t.points) pnts.AddPoint(p, int(t.points.size()));
        for (const auto& q : t.quads) pols.Move(new Pol(pnts, q.data(), 4), int(t.quads.size()));
    }
    // As before the write: no point or polygon in the host.
    void Reset()
    {
        for (int k = 0; k < pnts.elemI.m_count; ++k) pnts.elemI.m_array[k] = -1;
        for (int k = 0; k < pols.Count(); ++k) pols[k]->elemI = -1;
    }
};

// The mesh as written: each face's surface and corner positions, in the faces' order; and the
// point count.
bool SameMesh(const LwPolygonMesh& a, const LwPolygonMesh& b, int quads, std::string& why)
{
    if (a.LivePoints().size() != b.LivePoints().size()) why = "the point counts differ";
    else if (a.Live().size() != b.Live().size() || int(a.Live().size()) != quads) why = "the face counts differ";
    if (!why.empty()) return false;
    for (std::size_t f = 0; f < a.Live().size(); ++f) {
        const LwCorePolygon* p = a.Live()[f];
        const LwCorePolygon* q = b.Live()[f];
        if (p->type != q->type || p->ids.size() != 4 || q->ids.size() != 4) why = "a face differs in type or size";
        else if (!p->surface || !q->surface || p->surface->name != q->surface->name) why = "a face's surface differs";
        for (std::size_t k = 0; why.empty() && k < 4; ++k) {
            const LwCorePoint* x = static_cast<const LwCorePoint*>(p->ids[k]);
            const LwCorePoint* y = static_cast<const LwCorePoint*>(q->ids[k]);
            for (int c = 0; c < 3; ++c)
                if (x->xyz[c] != y->xyz[c]) why = "a corner differs";
        }
        if (!why.empty()) return false;
    }
    return true;
}

void WriteOnce(LwHost& host, LwElements& e, LwWrap& wrap, CoreMesh& mesh)
{
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
    e.BuildBegin(wrap);
    e.WritePolys(mesh.pols, mesh.maps, nullptr);
}

void PlainOnce(LwHost& host, const Table& t)
{
    LwMeshEditOp* op = host.BeginEdit();
    std::vector<LwPntID> ids;
    ids.reserve(t.points.size());
    for (const Vec3<double>& p : t.points) {
        double xyz[3] = {p.x, p.y, p.z};
        ids.push_back(op->addPoint(op->state, xyz));
    }
    for (const auto& q : t.quads) {
        const LwPntID face[4] = {ids[std::size_t(q[0])], ids[std::size_t(q[1])], ids[std::size_t(q[2])],
                                 ids[std::size_t(q[3])]};
        op->addFace(op->state, kSurface, 4, face);
    }
}

// Both ways once into fresh hosts, compared.
bool Compare(const Table& t, std::string& why)
{
    LwHost plain;
    PlainOnce(plain, t);
    plain.EndEdit();
    LwHost host;
    host.currentSurface = kSurface;
    host.MakeCurrent();
    LwScene scene;
    LwWrap wrap(scene);
    LwElements e;
    CoreMesh mesh(t);
    WriteOnce(host, e, wrap, mesh);
    host.EndEdit();
    return SameMesh(host.polygons, plain.polygons, int(t.quads.size()), why);
}

void Write(benchmark::State& state, bool plain)
{
    const Table t(int(state.range(0)));
    const GlobalFunc previous = SetGlobalFunc(&LwHost::Global);
    std::string why;
    if (!Compare(t, why)) {
        state.SkipWithError(why.c_str());
        SetGlobalFunc(previous);
        return;
    }
    LwHost host;
    host.currentSurface = kSurface;
    LwScene scene;
    LwWrap wrap(scene);
    LwElements e;
    CoreMesh mesh(t);
    for (auto _ : state) {
        if (plain) PlainOnce(host, t);
        else WriteOnce(host, e, wrap, mesh);
        state.PauseTiming();
        benchmark::DoNotOptimize(host.polygons.Live().size());
        host.AbortEdit();
        mesh.Reset();
        state.ResumeTiming();
    }
    if (host.polygons.PointCount() != 0 || !Compare(t, why))
        state.SkipWithError(why.empty() ? "a rolled-back edit left points" : why.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SetGlobalFunc(previous);
}

BENCHMARK_CAPTURE(Write, write_polys, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, plain_loop, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

void PrintWriteSummary(const BestTimeReporter& reporter)
{
    PrintPairSummary(reporter, "WritePolys against the plain addPoint and addFace loop (reference)", "Write",
                     "write_polys", "plain_loop");
}
