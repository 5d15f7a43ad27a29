// Each allocation failing in turn, through the arrays' allocation hook and new (std::nothrow),
// over three whole user operations: a wall build (a 4 x 3 m ring with one "Sub" opening), an
// automatic roof over an L and a document load. Every failure point runs in a forked child, so
// that an abort ends only its own point. At each point the operation gives either the result of
// a run without failures, or false with nothing written (no output faces; an empty document),
// with no sanitizer report and no leak. A seeded sample of the points runs by default; the
// environment variable KALDO_LONG_TESTS=1 (run_tests.sh --long) runs every point.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/cell/gates/GCell.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/model/CellLocation.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Crc.h"
#include "core/foundation/MemBlock.h"
#include "core/mesh/QuadElem.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "testing/host/BlockBytes.h"
#include "testing/objects/NothrowFailPlan.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/PickParents.h"
#include "testing/objects/WallDraw.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALDO_SWEEP_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDO_SWEEP_LSAN 1
#endif
#endif
#ifdef KALDO_SWEEP_LSAN
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using V3 = Vec3<double>;

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i) h = Fnv1a64Step(h, static_cast<const unsigned char*>(p)[i]);
    }
    void Of(const MeshFaces& m)
    {
        for (const V3& p : m.points) Bytes(&p, sizeof p);
        for (const std::vector<int>& f : m.faces) {
            const size_t n = f.size();
            Bytes(&n, sizeof n);
            Bytes(f.data(), n * sizeof(int));
        }
    }
};

// What one run of the operation gave.
struct Outcome {
    int left = -1;        // allocations the plan still had to go (>= 0: no failure was met)
    int ok = 0;           // the operation's answer
    int written = 0;      // something reached the output (faces, or a loaded tree)
    uint64_t result = 0;  // the output's fingerprint
    int leaked = 0;
    int nothrow = 0;      // the failure met was one of new (std::nothrow)
    char site[200] = {};  // where, as the sanitizer's symbolizer names it
};

// The operation, run in the child with the failure planned (its answer), then what it wrote,
// looked at once no failure is planned any more (whether anything, and its fingerprint).
struct Operation {
    std::function<bool()> run;
    std::function<void(Outcome&)> look;
};

Outcome RunPlanned(const Operation& op, int k)
{
    Outcome o;
    PlanNothrowFailures(true);
    SetAllocFailAfter(k);
    o.ok = op.run();
    o.left = SetAllocFailAfter(-1);
    PlanNothrowFailures(false);
    void* caller = nullptr;
    o.nothrow = NothrowFailureMet(&caller);
#ifdef KALDO_SWEEP_LSAN
    if (o.nothrow) __sanitizer_symbolize_pc(caller, "%f %s:%l", o.site, sizeof o.site);
#endif
    op.look(o);
#ifdef KALDO_SWEEP_LSAN
    o.leaked = __lsan_do_recoverable_leak_check() != 0;
#endif
    return o;
}

// Runs op in a forked child with the failure planned after k allocations; false when the child
// did not come back (a sanitizer report, a signal), its report's summary line in summary.
bool RunInChild(const Operation& op, int k, const std::string& errFile, Outcome& out, std::string& summary)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        if (std::freopen(errFile.c_str(), "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
        const Outcome o = RunPlanned(op, k);
        const ssize_t n = write(fds[1], &o, sizeof o);
        _exit(n == static_cast<ssize_t>(sizeof o) ? 0 : 3);
    }
    close(fds[1]);
    Outcome o;
    size_t got = 0;
    while (got < sizeof o) {
        const ssize_t n = read(fds[0], reinterpret_cast<char*>(&o) + got, sizeof o - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got == sizeof o && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        out = o;
        return true;
    }
    std::ifstream err(errFile);
    for (std::string line; std::getline(err, line);)
        if (line.find("SUMMARY:") != std::string::npos || summary.empty()) summary = line;
    if (summary.empty()) summary = "status " + std::to_string(status);
    return false;
}

struct SweepCounts {
    int points = 0;   // failure points run
    int crashes = 0;  // children that did not come back
    int falseSuccess = 0;
    int writtenOnFailure = 0;
    int leaks = 0;
    std::map<std::string, std::pair<int, int>> summaries;  // report line: count, first point
    std::map<std::string, int> sites;                      // the failed new (std::nothrow) of a wrong answer
};

bool LongRun()
{
    const char* v = std::getenv("KALDO_LONG_TESTS");
    return v && *v && std::strcmp(v, "0") != 0;
}

// The failure points of op: all of them on a long run, else a seeded sample of sample points.
SweepCounts Sweep(const char* what, const Operation& op, int sample, uint32_t seed)
{
    SweepCounts c;
    const std::string errFile = ::testing::TempDir() + "alloc_sweep_" + std::to_string(getpid()) + ".txt";
    Outcome ref;
    std::string summary;
    if (!RunInChild(op, INT_MAX, errFile, ref, summary)) {
        ADD_FAILURE() << what << ": the run without failures did not come back: " << summary;
        return c;
    }
    EXPECT_TRUE(ref.ok) << what;
    EXPECT_TRUE(ref.written) << what;
    EXPECT_FALSE(ref.leaked) << what;
    const int total = INT_MAX - ref.left;
    std::vector<int> points;
    for (int k = 0; k < total; ++k) points.push_back(k);
    // KALDO_SWEEP_POINT=k runs that point alone and shows the child's whole report.
    const char* only = std::getenv("KALDO_SWEEP_POINT");
    if (only && *only) points.assign(1, std::atoi(only));
    else if (!LongRun() && total > sample) {
        std::mt19937 rng(seed);
        std::shuffle(points.begin(), points.end(), rng);
        points.resize(size_t(sample));
        std::sort(points.begin(), points.end());
    }
    for (const int k : points) {
        ++c.points;
        Outcome o;
        summary.clear();
        const bool ran = RunInChild(op, k, errFile, o, summary);
        if (only && *only) {
            std::ifstream err(errFile);
            for (std::string line; std::getline(err, line);) std::printf("%s\n", line.c_str());
        }
        if (!ran) {
            ++c.crashes;
            ++c.summaries.emplace(summary, std::pair<int, int>(0, k)).first->second.first;
            continue;
        }
        c.leaks += o.leaked;
        if (o.leaked && c.leaks <= 5) std::printf("%s: allocation %d leaked\n", what, k);
        if (o.left >= 0) continue;  // the plan outlived the operation
        if (o.ok && !(o.written && o.result == ref.result)) {
            ++c.falseSuccess;
            ++c.sites[std::string("true: ") + o.site];
            if (c.falseSuccess <= 5) std::printf("%s: allocation %d answered true with another result\n", what, k);
        } else if (!o.ok && o.written) {
            ++c.writtenOnFailure;
            ++c.sites[std::string("wrote: ") + o.site];
            if (c.writtenOnFailure <= 5) std::printf("%s: allocation %d answered false but wrote\n", what, k);
        }
    }
    std::printf(
        "%s: %d allocations, %d failure points run, %d crashed, %d false successes, %d wrote on failure, "
        "%d leaked\n",
        what, total, c.points, c.crashes, c.falseSuccess, c.writtenOnFailure, c.leaks);
    for (const auto& [line, n] : c.summaries)
        std::printf("  %4d x (first at %d) %s\n", n.first, n.second, line.c_str());
    for (const auto& [site, n] : c.sites) std::printf("  %4d x %s\n", n, site.c_str());
    std::remove(errFile.c_str());
    return c;
}

void ExpectClean(const SweepCounts& c, const char* what)
{
    EXPECT_EQ(c.crashes, 0) << what;
    EXPECT_EQ(c.falseSuccess, 0) << what;
    EXPECT_EQ(c.writtenOnFailure, 0) << what;
    EXPECT_EQ(c.leaks, 0) << what;
}

// The options tree's wall settings, then a wall made by key on a new node (under parent when given).
WallObj* MakeWall(ObjectBench& bench, int side, double width, double height, const char* name,
                  RecWrap* parent = nullptr)
{
    EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Wall/Side", side));
    EXPECT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Wall/Width", width));
    EXPECT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Wall/Height", height));
    EXPECT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Prim/DepthType", 1));
    return dynamic_cast<WallObj*>(bench.Make(WallObj::kShortKey, name, parent));
}

// What a build wrote: its object's output, and the object's own mesh.
void BuildOutcome(const GObj& obj, Outcome& o)
{
    const MeshFaces out = ObjectBench::Output(obj);
    o.written = !out.faces.empty();
    Fnv f;
    f.Of(out);
    f.Of(ObjectBench::Mesh(obj));
    o.result = f.h;
}

constexpr int kSample = 150;

// The centred 4 x 3 m ring, 0.2 m wide and 2.5 m high, with a "Sub" wall 1 m wide and 1.2 m high
// across its long side: the ring, null when either could not be made.
WallObj* RingWithOpening(ObjectBench& bench)
{
    WallObj* ring = MakeWall(bench, 2, 0.2, 2.5, "ring");
    if (!ring) return nullptr;
    DrawWallChain(*ring, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0), V3(0, 3, 0)}, true);
    RecWrap* node = dynamic_cast<RecWrap*>(ring->m_wrap.Obj());
    WallObj* sub = node ? MakeWall(bench, 2, 1.0, 1.2, "Sub", node) : nullptr;
    if (!sub) return nullptr;
    *sub->BoolModeTag()->IntM() = RTBOOL_SUB;
    DrawWallChain(*sub, {V3(2, -0.5, 0), V3(2, 0.5, 0)}, false, 0.8);
    sub->Refresh();
    return sub->IsEmpty() ? nullptr : ring;
}

// The automatic roof over an L ring of walls 0.2 m wide and 2.5 m high (one inner corner).
GObj* RoofOverL(ObjectBench& bench)
{
    const WallChain ring{{V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0), V3(2, 3, 0), V3(2, 1.5, 0), V3(0, 1.5, 0)}, true};
    RecWrap* parent = BuildWallParent(bench, ring, 2, 0.2, 2.5);
    return parent ? bench.Make(AutoRoofObj::kShortKey, "roof", parent) : nullptr;
}

}  // namespace

TEST(AllocFailSweep, AWallBuildWithAnOpening)
{
    {
        // The result every failure point is held to: the ring less the opening, closed.
        ObjectBench bench(ToolBranch::Cinema4D);
        WallObj* ring = RingWithOpening(bench);
        ASSERT_NE(ring, nullptr);
        ASSERT_TRUE(bench.Build(*ring));
        const MeshReport r = CheckMesh(ObjectBench::Output(*ring));
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_EQ(r.genus, 2);
        EXPECT_NEAR(r.volume, 14 * 0.2 * 2.5 - 0.2 * 1.0 * 1.2, 1e-9);
    }
    ObjectBench bench(ToolBranch::Cinema4D);
    WallObj* ring = RingWithOpening(bench);
    ASSERT_NE(ring, nullptr);
    const Operation op = {[&] { return bench.Build(*ring); }, [&](Outcome& o) { BuildOutcome(*ring, o); }};
    ExpectClean(Sweep("wall build", op, kSample, 127), "wall build");
}

TEST(AllocFailSweep, AnAutomaticRoofOverAnL)
{
    {
        ObjectBench bench;
        GObj* roof = RoofOverL(bench);
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(bench.Build(*roof));
        const MeshReport r = CheckMesh(ObjectBench::Mesh(*roof));
        EXPECT_TRUE(r.Solid()) << r.Text();
    }
    ObjectBench bench;
    GObj* roof = RoofOverL(bench);
    ASSERT_NE(roof, nullptr);
    const Operation op = {[&] { return bench.Build(*roof); }, [&](Outcome& o) { BuildOutcome(*roof, o); }};
    ExpectClean(Sweep("automatic roof", op, kSample, 128), "automatic roof");
}

namespace {

// The bytes of every chunk of a tree as its save writes them.
uint64_t TreePrint(GCell& root, int& chunks)
{
    ChunkList list;
    chunks = -1;
    if (!root.ExportChunks(list, true)) return 0;
    chunks = list.Count();
    Fnv f;
    for (int i = 0; i < list.Count(); ++i) {
        const Chunk* c = list[i];
        if (!c) continue;
        f.Bytes(&c->key, sizeof c->key);
        f.Bytes(&c->childCount, sizeof c->childCount);
        const std::vector<unsigned char> bytes = BlockBytes(c->data);
        f.Bytes(bytes.data(), bytes.size());
    }
    return f.h;
}

// A copy of obj's cell through its stream, for a document.
HCell* StoredCopy(const GObj& obj)
{
    MemBlock stored;
    MemBlockWriter writer(stored);
    if (!obj.Export(writer, false)) return nullptr;
    HCell* copy = dynamic_cast<HCell*>(Cell::CreateByKey(obj.ShortKey()));
    if (!copy) return nullptr;
    MemBlockReader reader(stored);
    CellLinkList links;
    if (!copy->Import(reader, kCellProductVersion, &links)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void NewSession()
{
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);
}

}  // namespace

// A document of a ring wall with its "Sub" wall and an automatic roof, saved, then opened.
TEST(AllocFailSweep, ADocumentLoad)
{
    ObjectBench bench(ToolBranch::Cinema4D);
    WallObj* ring = MakeWall(bench, 2, 0.2, 2.5, "ring");
    ASSERT_NE(ring, nullptr);
    DrawWallChain(*ring, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0), V3(0, 3, 0)}, true);
    RecWrap* node = dynamic_cast<RecWrap*>(ring->m_wrap.Obj());
    WallObj* sub = MakeWall(bench, 2, 1.0, 1.2, "Sub", node);
    ASSERT_NE(sub, nullptr);
    DrawWallChain(*sub, {V3(2, -0.5, 0), V3(2, 0.5, 0)}, false, 0.8);
    GObj* roof = bench.Make(AutoRoofObj::kShortKey, "roof", node);
    ASSERT_NE(roof, nullptr);

    const std::string path = bench.home / "plan.kaldo";
    NewSession();
    {
        GCell* doc = GCell::OpenByKey(HddGateKey(path.c_str()));
        ASSERT_NE(doc, nullptr);
        HCell* a = StoredCopy(*ring);
        HCell* b = StoredCopy(*sub);
        HCell* c = StoredCopy(*roof);
        ASSERT_TRUE(a && b && c);
        doc->ConnectAdd(a);
        a->ConnectAdd(b);
        doc->ConnectAdd(c);
        ASSERT_EQ(doc->ChildCount(), 2);
        ASSERT_TRUE(doc->ExportHiearchyChunks(true));
    }
    NewSession();
    GCell* doc = nullptr;
    const Operation op = {[&] {
                              doc = GCell::OpenByKey(HddGateKey(path.c_str()));
                              return doc != nullptr && doc->ChildCount() > 0;
                          },
                          [&](Outcome& o) {
                              o.written = doc != nullptr && doc->ChildCount() > 0;
                              int chunks = 0;
                              if (o.written) o.result = TreePrint(*doc, chunks);
                          }};
    ExpectClean(Sweep("document load", op, kSample, 129), "document load");
}
