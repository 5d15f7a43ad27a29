// Cell-stream throughput against memcpy of the same bytes in the same run: the export and import
// of a tree with 100,000 value tags (integers, doubles, texts, vectors) into and out of a memory
// block, and the chunk-file save and load of a 10,000-cell tree through a memory gate. Compare
// the bytes_per_second of BM_CellStream* with BM_Memcpy* of the same size. Before the timing, an
// import into a tree of other values and a load are checked to give back the written tree (its
// stream written again byte for byte the same).
#include "core/cell/gates/GCell.h"
#include "core/cell/gates/GateKey.h"
#include "core/cell/model/CellLocation.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "testing/cells/MemoryGate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000;
constexpr int kTagsPerRow = 100;  // 100,000 value tags in all
constexpr int kBranches = 100;
constexpr int kLeaves = 99;  // 1 + 100 + 100 * 99 = 10,001 cells

void SetUpClasses()
{
    Cell::StartCellTable();
    if (Cell::FindDescriptor(IntCell::kShortKey)) return;
    CellClassList list;
    AddCellModuleClasses(list);
    RegisterCellClasses(list);
    GCell::s_gcelltable.Start(64);
}

Cell* ValueOf(int i)
{
    switch (i % 4) {
        case 0: {
            IntCell* c = new IntCell();
            c->Ini(i);
            return c;
        }
        case 1: {
            DblCell* c = new DblCell();
            c->Ini(i * 0.25);
            return c;
        }
        case 2: {
            StringCell* c = new StringCell();
            char text[32];
            std::snprintf(text, sizeof text, "text %d", i);
            c->Ini(DynamicString<char>(text));
            return c;
        }
        default: {
            Vec3DCell* c = new Vec3DCell();
            c->Ini(Vec3<double>(i, -i, 0.5 * i));
            return c;
        }
    }
}

// Rows of value tags under one root; the import target is built the same way (shift 0), the
// checked import's from other values.
std::unique_ptr<HCell> MakeTree(int shift = 0)
{
    std::unique_ptr<HCell> root(new HCell());
    for (int r = 0; r < kRows; ++r) {
        HCell* row = new HCell();
        char name[32];
        for (int t = 0; t < kTagsPerRow; ++t) {
            std::snprintf(name, sizeof name, "v%d", t);
            row->AddValueTag(name, ValueOf(r * kTagsPerRow + t + 4 * shift));
        }
        std::snprintf(name, sizeof name, "row%d", r);
        root->AddValueTag(name, row);
    }
    return root;
}

const MemBlock& ExportedTree()
{
    static MemBlock block;
    if (block.ContentSize() == 0) {
        std::unique_ptr<HCell> tree = MakeTree();
        MemBlockWriter writer(block);
        tree->Export(writer, true);
    }
    return block;
}

// The bytes of a block, in order.
std::vector<unsigned char> BytesOf(const MemBlock& block)
{
    std::vector<unsigned char> out(size_t(block.ContentSize()));
    MemBlockReader reader(block);
    if (!out.empty() && !reader.ReadNextRaw(out.data(), out.size())) out.clear();
    return out;
}

std::vector<unsigned char> StreamOf(const HCell& tree)
{
    MemBlock block;
    MemBlockWriter writer(block);
    if (!tree.Export(writer, true)) return {};
    return BytesOf(block);
}

// A tree of other values imports the stream and writes it again unchanged.
bool ImportGivesTree()
{
    std::unique_ptr<HCell> target = MakeTree(1);
    const std::vector<unsigned char> want = BytesOf(ExportedTree());
    if (want.empty() || StreamOf(*target) == want) return false;
    MemBlockReader reader(ExportedTree());
    CellLinkList links;
    return target->Import(reader, kCellProductVersion, &links) && StreamOf(*target) == want;
}

void BM_CellStreamExport(benchmark::State& state)
{
    SetUpClasses();
    std::unique_ptr<HCell> tree = MakeTree();
    const unsigned long long bytes = ExportedTree().ContentSize();
    for (auto _ : state) {
        MemBlock block;
        block.SetPieceSize(MemBlock::kMaxPieceSize);
        MemBlockWriter writer(block);
        if (!tree->Export(writer, true)) {
            state.SkipWithError("export failed");
            break;
        }
        benchmark::DoNotOptimize(block.ContentSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_CellStreamExport)->Unit(benchmark::kMillisecond);

void BM_CellStreamImport(benchmark::State& state)
{
    SetUpClasses();
    const MemBlock& block = ExportedTree();
    if (!ImportGivesTree()) {
        state.SkipWithError("the imported tree is not the exported one");
        return;
    }
    std::unique_ptr<HCell> target = MakeTree();
    for (auto _ : state) {
        MemBlockReader reader(block);
        CellLinkList links;
        if (!target->Import(reader, kCellProductVersion, &links)) {
            state.SkipWithError("import failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.ContentSize()));
    state.counters["bytes"] = double(block.ContentSize());
}
BENCHMARK(BM_CellStreamImport)->Unit(benchmark::kMillisecond);

// memcpy of as many bytes as the tree's stream, from one buffer into another.
void BM_MemcpyStreamBytes(benchmark::State& state)
{
    SetUpClasses();
    const size_t bytes = size_t(ExportedTree().ContentSize());
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyStreamBytes)->Unit(benchmark::kMillisecond);

std::unique_ptr<GCell> MakeCellTree()
{
    std::unique_ptr<GCell> root(new GCell());
    for (int b = 0; b < kBranches; ++b) {
        StdHCell* branch = new StdHCell();
        static_cast<IntCell*>(branch->TagValueAt(StdHCell::kCount)->Value())->Ini(b);
        for (int l = 0; l < kLeaves; ++l) {
            StdHCell* leaf = new StdHCell();
            static_cast<IntCell*>(leaf->TagValueAt(StdHCell::kCount)->Value())->Ini(l);
            branch->ConnectAdd(leaf);
        }
        root->ConnectAdd(branch);
    }
    return root;
}

const std::vector<unsigned char>& SavedCellTree()
{
    static std::vector<unsigned char> bytes;
    if (bytes.empty()) {
        std::unique_ptr<GCell> root = MakeCellTree();
        ChunkList list;
        root->ExportChunks(list, true);
        MemoryGate gate;
        gate.SaveChunks(list);
        bytes = gate.bytes;
    }
    return bytes;
}

// The file of a cell tree saved through a memory gate.
std::vector<unsigned char> SavedOf(GCell& root)
{
    ChunkList list;
    MemoryGate gate;
    if (!root.ExportChunks(list, true) || !gate.SaveChunks(list)) return {};
    return gate.bytes;
}

// The saved file loads into a tree that saves the same file again.
bool LoadGivesTree()
{
    const std::vector<unsigned char>& bytes = SavedCellTree();
    MemoryGate gate;
    gate.SetBytes(bytes.data(), bytes.size());
    ChunkList list;
    SObject<GCell> holder;
    holder.SetObj(new GCell());
    return gate.LoadChunks(list) && GCell::Create(holder, list) && holder.Obj() && SavedOf(*holder.Obj()) == bytes;
}

void BM_ChunkFileSave(benchmark::State& state)
{
    SetUpClasses();
    std::unique_ptr<GCell> root = MakeCellTree();
    MemoryGate gate;
    for (auto _ : state) {
        ChunkList list;
        if (!root->ExportChunks(list, true) || !gate.SaveChunks(list)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gate.bytes.size()));
    state.counters["cells"] = double(1 + kBranches * (1 + kLeaves));
}
BENCHMARK(BM_ChunkFileSave)->Unit(benchmark::kMillisecond);

void BM_ChunkFileLoad(benchmark::State& state)
{
    SetUpClasses();
    const std::vector<unsigned char>& bytes = SavedCellTree();
    if (!LoadGivesTree()) {
        state.SkipWithError("the loaded tree is not the saved one");
        return;
    }
    MemoryGate gate;
    gate.SetBytes(bytes.data(), bytes.size());
    const HddGateKey key("bench.kaldo");
    for (auto _ : state) {
        ChunkList list;
        if (!gate.LoadChunks(list)) {
            state.SkipWithError("load failed");
            break;
        }
        new GCell(key);
        GCellTable::Entry* entry = GCell::s_gcelltable.FindMP(key);
        if (!entry || !GCell::Create(entry->second, list)) {
            state.SkipWithError("rebuild failed");
            break;
        }
        state.PauseTiming();
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ChunkFileLoad)->Unit(benchmark::kMillisecond);

void BM_MemcpyChunkFileBytes(benchmark::State& state)
{
    SetUpClasses();
    const size_t bytes = SavedCellTree().size();
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyChunkFileBytes)->Unit(benchmark::kMillisecond);

}  // namespace
