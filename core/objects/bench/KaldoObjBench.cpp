// The editable mesh object's cells on triangle grids: the export and import of the four cells of
// a grid of 10^6 triangles against memcpy of the same bytes, and AllocGeom on 10^4, 10^5 and 10^6
// triangles against the same mesh built directly (points added at once, one AddPol per triangle,
// the UV map copied), in the same run. The results are checked first (the import reads back the
// exported cells, AllocGeom gives the reference's mesh) and a hash of the bytes and meshes is
// printed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/mesh/Polys.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/host/KaldoObj.h"
#include "testing/objects/KaldoCells.h"

namespace {

// One size of triangle grid. Registration fills in only n and triangles; the check creates both
// objects and the hash, so the timed functions rely on the check having run first.
struct Grid {
    int n = 0;  // cells a side
    int triangles = 0;
    std::unique_ptr<KaldoObj> obj;
    std::unique_ptr<KaldoObj> reference;  // its own elements hold the directly built mesh
    uint64_t hash = 0;
};

// The exported cells of one grid, shared by the export, import and memcpy cases. CheckKaldo fills
// it once. obj does not own its object: it points into a Grid kept by Grids(), which must outlive
// its use here.
struct Stream {
    const KaldoObj* obj = nullptr;  // the largest grid's
    MemBlock block;
    std::vector<unsigned char> bytes, copy;
    uint64_t hash = 0, importHash = 0;  // of the export, of the imported cells written again
};

// The grids sit behind unique_ptr because the registered benchmarks hold raw Grid pointers, which
// must stay valid while the vector grows.
std::vector<std::unique_ptr<Grid>>& Grids()
{
    static std::vector<std::unique_ptr<Grid>> g;
    return g;
}

Stream& TheStream()
{
    static Stream s;
    return s;
}

// FNV-1a: xor in a byte, then multiply, wrapping modulo 2^64. Passing the last result in as h
// continues the hash, so two calls over a and b equal one call over a followed by b; n of 0
// returns h unchanged.
uint64_t Mix(uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// Hashes the raw bytes in storage order, so equal meshes must agree bit for bit and in the order
// of points, polygons and UV maps; even 0.0 and -0.0 differ. Polygon and UV map pointers are
// dereferenced unchecked and must not be null.
uint64_t HashOf(const Polys& m, uint64_t h)
{
    h = Mix(h, m.pnts.pos.m_array, sizeof(Vec3<double>) * size_t(m.pnts.pos.m_count));
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol& pol = *m.pols[p];
        h = Mix(h, pol.chain.m_array, sizeof(int) * size_t(pol.chain.m_count));
        h = Mix(h, &pol.matI, sizeof pol.matI);
    }
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        const PolysUVMap& map = *m.uvMaps[j];
        h = Mix(h, map.uv.m_array, sizeof(Vec2<double>) * size_t(map.uv.m_count));
        for (int p = 0; p < map.polUV.Count(); ++p)
            h = Mix(h, map.Chain(p).m_array, sizeof(int) * size_t(map.Chain(p).m_count));
    }
    return h;
}

// Into a new block.
void ExportCells(const KaldoObj& obj, MemBlock& block)
{
    MemBlockWriter w(block);
    // The cells follow one another in one stream in tag order, which ImportCells has to repeat
    // exactly.
    for (int t = KaldoObj::kPoints; t <= KaldoObj::kMaterials; ++t) obj.TagValueAt(t)->Value()->Export(w, false);
}

bool ImportCells(KaldoObj& obj, const MemBlock& block)
{
    MemBlockReader r(block);
    bool ok = true;
    // Import stands left of "&& ok" so that it still runs for the later cells after one has
    // failed.
    for (int t = KaldoObj::kPoints; t <= KaldoObj::kMaterials; ++t)
        ok = obj.TagValueAt(t)->Value()->Import(r, 5.51, nullptr) && ok;
    // Bytes left over mean the cells read less than was written, which counts as a failure too.
    return ok && r.RemainingBytes() == 0;
}

// The grid's mesh built straight into the object's (emptied) mesh and elements.
void BuildDirectly(KaldoObj& into, const KaldoMesh& mesh)
{
    Polys& m = into.m_polys;
    const KaldoObj& cells = into;
    // Points come from the object's cells but polygons from mesh, so mesh must be the one
    // SetKaldoCells stored in this object.
    m.pnts.AddPntPos(cells.PointsC()->Value());
    const int n = int(mesh.polys.size());
    m.pols.ReAllocMem(n);
    for (const KaldoPolygon& p : mesh.polys) {
        m.AddPol(p.corners.data(), int(p.corners.size()), n);
        // AddPol is given corners only, so the material index is set on the polygon just appended.
        m.pols[m.pols.Count() - 1]->matI = p.mat;
    }
    PolysUVMap* map = new PolysUVMap();
    // Only the first UV map is copied, and the cell must hold at least one.
    const UVMapRawData& rec = *cells.UVMapsC()->m_cont[0];
    map->name = rec.m_name;
    map->uv.m_array = AddArrayToArray(map->uv.m_array, map->uv.m_count, map->uv.m_capacity, rec.m_coords.m_array,
                                      rec.m_coords.m_count);
    // Three UV indices per polygon, as the grid has only triangles.
    map->polUV.Reserve(rec.m_indices.m_count, 3 * rec.m_indices.m_count);
    for (int p = 0; p < rec.m_indices.m_count; ++p)
        map->polUV.AddArray(*rec.m_indices.m_array[p], rec.m_indices.m_count);
    m.uvMaps.Move(map, 1);
    // The materials go to the elements, not into Polys, so HashOf does not cover them.
    into.m_elem.mats = cells.MaterialsC()->m_cont;
}

void Export(benchmark::State& state)
{
    Stream& s = TheStream();
    for (auto _ : state) {
        // A fresh block each time, so its growth and release are part of the measured export.
        MemBlock block;
        ExportCells(*s.obj, block);
        benchmark::DoNotOptimize(block.ContentSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes.size()));
}

void Import(benchmark::State& state)
{
    Stream& s = TheStream();
    // Into new cells, as a stored scene is read; the cells read before go outside the timing.
    std::unique_ptr<KaldoObj> back;
    for (auto _ : state) {
        state.PauseTiming();
        back = std::make_unique<KaldoObj>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportCells(*back, s.block));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes.size()));
}

void Memcpy(benchmark::State& state)
{
    Stream& s = TheStream();
    for (auto _ : state) {
        std::memcpy(s.copy.data(), s.bytes.data(), s.bytes.size());
        // Makes the compiler treat the copied bytes as read, so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes.size()));
}

void Alloc(benchmark::State& state, Grid* g)
{
    for (auto _ : state) {
        state.PauseTiming();
        // AllocGeom has to start from an emptied mesh in each iteration; the emptying is not
        // timed.
        g->obj->ResetGeom();
        state.ResumeTiming();
        g->obj->AllocGeom();
        benchmark::DoNotOptimize(g->obj->m_polys.pols.Count());
    }
}

void Direct(benchmark::State& state, Grid* g)
{
    // Generated once ahead of the loop, so only the build from it is timed.
    const KaldoMesh mesh = KaldoTriangleGrid(g->n);
    for (auto _ : state) {
        state.PauseTiming();
        g->reference->ResetGeom();
        state.ResumeTiming();
        BuildDirectly(*g->reference, mesh);
        benchmark::DoNotOptimize(g->reference->m_polys.pols.Count());
    }
}

// Both the registered name and the key PrintKaldo looks up, such as "kaldo alloc 10082/AddPol";
// the two uses must agree or the table shows -1.
std::string Name(int triangles, const char* kind) { return "kaldo alloc " + std::to_string(triangles) + "/" + kind; }

bool CheckKaldo();
objects_bench::Checks g_checks(&CheckKaldo);

void RegisterKaldo()
{
    // With 2 * n * n triangles these give 10082, 100352 and 999698. CheckKaldo and PrintKaldo
    // depend on 707 being present and last, and on there being three sizes in rising order.
    for (int n : {71, 224, 707}) {
        auto g = std::make_unique<Grid>();
        g->n = n;
        g->triangles = 2 * n * n;
        objects_bench::Timed(Name(g->triangles, "AllocGeom"), g_checks, Alloc, g.get())->Unit(benchmark::kMillisecond);
        objects_bench::Timed(Name(g->triangles, "AddPol"), g_checks, Direct, g.get())->Unit(benchmark::kMillisecond);
        Grids().push_back(std::move(g));
    }
    objects_bench::Timed("kaldo cells/export", g_checks, Export)->Unit(benchmark::kMillisecond);
    objects_bench::Timed("kaldo cells/import", g_checks, Import)->Unit(benchmark::kMillisecond);
    objects_bench::Timed("kaldo cells/memcpy", g_checks, Memcpy)->Unit(benchmark::kMillisecond);
}

// Every grid built and checked, then the largest one's cells exported and read back.
bool CheckKaldo()
{
    // A failure only clears ok and the loop goes on, so every failing grid is reported.
    bool ok = true;
    for (const auto& gp : Grids()) {
        Grid* g = gp.get();
        const int n = g->n;
        const KaldoMesh mesh = KaldoTriangleGrid(n);
        g->obj = std::make_unique<KaldoObj>();
        g->reference = std::make_unique<KaldoObj>();
        SetKaldoCells(*g->obj, mesh);
        SetKaldoCells(*g->reference, mesh);
        g->obj->ResetGeom();
        g->obj->AllocGeom();
        g->reference->ResetGeom();
        BuildDirectly(*g->reference, mesh);
        g->hash = HashOf(g->obj->m_polys, 1469598103934665603ull);
        // The polygon count is tested besides the hashes because two equally wrong meshes, both
        // empty for instance, would hash alike.
        if (g->hash != HashOf(g->reference->m_polys, 1469598103934665603ull) ||
            g->obj->m_polys.pols.Count() != g->triangles) {
            std::printf("kaldo alloc %d: not the directly built mesh\n", g->triangles);
            ok = false;
        }
        // Must match the largest size in RegisterKaldo; otherwise the stream stays empty and its
        // obj null.
        if (n == 707) {
            Stream& s = TheStream();
            s.obj = g->obj.get();
            ExportCells(*s.obj, s.block);
            s.bytes.resize(size_t(s.block.ContentSize()));
            MemBlockReader r(s.block);
            r.ReadNextRaw(s.bytes.data(), s.bytes.size());
            // Sized here so that the memcpy case times no allocation.
            s.copy.resize(s.bytes.size());
            s.hash = Mix(1469598103934665603ull, s.bytes.data(), s.bytes.size());
            KaldoObj back;
            // A failed import already makes same false, and the cell comparisons are then skipped.
            bool same = ImportCells(back, s.block);
            for (int t = KaldoObj::kPoints; t <= KaldoObj::kMaterials; ++t)
                same = same && *back.TagValueAt(t)->Value() == *s.obj->TagValueAt(t)->Value();
            // Writing the imported cells out again gives a second hash to print beside the
            // export's.
            MemBlock again;
            ExportCells(back, again);
            std::vector<unsigned char> bytes(size_t(again.ContentSize()));
            MemBlockReader ra(again);
            ra.ReadNextRaw(bytes.data(), bytes.size());
            s.importHash = Mix(1469598103934665603ull, bytes.data(), bytes.size());
            if (!same) {
                std::printf("kaldo cells: the import does not read back the export\n");
                ok = false;
            }
        }
    }
    return ok;
}

void PrintKaldo(const BestTimeReporter& reporter)
{
    // Times are kept in nanoseconds: 2500000 becomes 2.5 ms. A benchmark that did not run gives
    // -1.
    const auto get = [&](const std::string& name) {
        auto it = reporter.best.find(name);
        return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
    };
    const Stream& s = TheStream();
    const double copy = get("kaldo cells/memcpy");
    std::printf("\nKaldoObj cells of %d triangles (%zu bytes) against memcpy (throughput ratio = memcpy ms / ms)\n",
                Grids().empty() ? 0 : Grids().back()->triangles, s.bytes.size());
    std::printf("%-8s %12s %12s %10s %18s\n", "", "ms", "memcpy ms", "ratio", "hash");
    for (const char* kind : {"export", "import"}) {
        const double t = get(std::string("kaldo cells/") + kind);
        // A ratio below 1 is slower than memcpy: 8 ms against 2 ms prints 0.250. The kind's first
        // letter picks the hash.
        std::printf("%-8s %12.3f %12.3f %10.3f %18llx\n", kind, t, copy, t > 0 ? copy / t : -1.0,
                    static_cast<unsigned long long>(kind[0] == 'e' ? s.hash : s.importHash));
    }
    std::printf("\nKaldoObj::AllocGeom against the same mesh built with AddPol (ratio = AllocGeom / AddPol)\n");
    std::printf("%-10s %12s %12s %8s %18s\n", "triangles", "AllocGeom ms", "AddPol ms", "ratio", "hash");
    for (const auto& g : Grids()) {
        // Here the ratio is the other way up, so below 1 means AllocGeom is the faster.
        const double ours = get(Name(g->triangles, "AllocGeom")), ref = get(Name(g->triangles, "AddPol"));
        std::printf("%-10d %12.3f %12.3f %8.2f %18llx\n", g->triangles, ours, ref, ref > 0 ? ours / ref : -1.0,
                    static_cast<unsigned long long>(g->hash));
    }
    // Triangles grow about 99 times from the first grid to the last, so a cost linear in them
    // would print about 99 x.
    if (Grids().size() == 3) {
        const double small = get(Name(Grids()[0]->triangles, "AllocGeom"));
        const double large = get(Name(Grids()[2]->triangles, "AllocGeom"));
        if (small > 0) std::printf("AllocGeom growth from 10^4 to 10^6 triangles: %.1f x\n", large / small);
    }
}

}  // namespace

// Defines a static registrar that adds the group to Groups() during static initialisation, so no
// other source has to name this one.
KALDO_OBJECTS_BENCH_GROUP(kaldo, RegisterKaldo, g_checks, PrintKaldo);
