// The object plug-in bridge in the stand-in host: the stored object's bytes and versions, the
// cache request and its reuse, the box and drawing answers, a wall built into the host's cache,
// saved and loaded with its document, deleted and copied, the creation commands and the scene
// geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/MemBlock.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dModeling.h"

namespace {

// Ids for looking up the two creation commands in the host's registrations. They must match the
// registered ids, otherwise Find has nothing to return and the command test stops at its first
// assertion.
constexpr Int32 kWallCommandId = 1038897;
constexpr Int32 kBoxCommandId = 1038892;

// Rounds to nine decimals so that positions computed along different paths compare equal and sort
// alike: 0.1 + 0.2 becomes the same double as 0.3. Adding 0.0 turns a negative zero into a plain
// one.
double Round(double v) { return std::round(v * 1e9) / 1e9 + 0.0; }

std::vector<unsigned char> Bytes(const MemBlock& block)
{
    std::vector<unsigned char> out(block.ContentSize());
    MemBlockReader r(block);
    r.ReadNextRaw(out.data(), out.size());
    return out;
}

// The items of a stored object: N, the chunk sizes, the matrix's place.
struct Items {
    // The byte count the file claims, read first. Parse takes it down by each chunk's size and
    // expects the matrix once it reaches zero.
    UInt64 n = 0;
    std::vector<Int> chunks;
    // The chunks joined in file order, without their sizes, so the content can be compared
    // independently of how it was split.
    std::vector<unsigned char> block;
    Matrix m;
    // True only when the whole layout was read. Parse returns the items read so far on a failure,
    // so check this before relying on the other members.
    bool ok = false;
};

Items Parse(const std::vector<unsigned char>& bytes)
{
    Items it;
    HyperFile hf(bytes.data(), bytes.size());
    if (!hf.ReadUInt64(&it.n)) return it;
    // An N of 0 skips the loop and goes straight to the matrix. Otherwise chunks are read until
    // their sizes add up to N: 2500 falls to 1476, then 452, then 0.
    for (UInt64 rest = it.n; rest > 0;) {
        void* p = nullptr;
        Int size = 0;
        // A chunk without content is refused because it would leave the rest unchanged, and the
        // loop could not advance towards zero.
        if (!hf.ReadMemory(&p, &size) || size <= 0) return it;
        it.chunks.push_back(size);
        it.block.insert(it.block.end(), static_cast<unsigned char*>(p), static_cast<unsigned char*>(p) + size);
        // The buffer from ReadMemory belongs to the caller. Its bytes were copied into the block
        // above, so it can be released here.
        DeleteMem(p);
        rest -= UInt64(size);
    }
    // The matrix must be the last item. Bytes left over after it make the parse fail, so a writer
    // that appends something extra is noticed too.
    it.ok = hf.ReadMatrix(&it.m) && hf.GetBytesLeft() == 0;
    return it;
}

class C4dObjectBridge : public C4dPluginFixture {
protected:
    C4dObject* Bridge(BaseObject* op) { return C4dWrap::BridgeOf(op); }
    // Null when the object has no cache yet or when the cache is not a polygon object; callers
    // that dereference it must have built the cache first.
    PolygonObject* Cache(BaseObject* op) { return dynamic_cast<PolygonObject*>(op->GetCache()); }
    // A cell block: the version text, then the exported tree of a fresh wall's cells.
    MemBlock WallBlock(const char* version)
    {
        BaseObject* op = Add(kWallObjId, "w");
        Bridge(op)->InitGObj(op);
        MemBlock block;
        MemBlockWriter w(block);
        DynamicString<char>(version).Export(w);
        Bridge(op)->GObjC().Export(w, false);
        BaseObject::Free(op);
        return block;
    }
};

}  // namespace

TEST(C4dStoredObject, ChunksOfTheCellBlockAndItsLayout)
{
    struct Row {
        unsigned long long size;
        std::vector<Int> chunks;
    };
    // Sizes on both sides of the 1024 limit. An exact 1024 must not be followed by an empty chunk,
    // 1025 leaves a last chunk of one byte, and 2500 splits into 1024 + 1024 + 452.
    const Row rows[] = {{0, {}}, {1023, {1023}}, {1024, {1024}}, {1025, {1024, 1}}, {2500, {1024, 1024, 452}}};
    for (const Row& row : rows) {
        MemBlock block;
        MemBlockWriter w(block);
        // The pattern runs 1, 8, 15 and so on, wrapping at 256, so neighbouring bytes differ and a
        // lost or shifted byte shows up in the comparison.
        for (unsigned long long i = 0; i < row.size; ++i) w.Add<unsigned char>((unsigned char)(i * 7 + 1));
        HyperFile hf;
        ASSERT_TRUE(C4dObject::WriteCellBlock(hf, block));
        // WriteCellBlock ends after the last chunk, while Parse also expects a matrix, so the test
        // adds one by hand. The second file below gets the same matrix, or the two could not be
        // equal.
        hf.WriteMatrix(Matrix());
        const Items it = Parse(hf.Bytes());
        EXPECT_TRUE(it.ok) << row.size;
        EXPECT_EQ(it.n, row.size);
        EXPECT_EQ(it.chunks, row.chunks) << row.size;
        EXPECT_EQ(it.block, Bytes(block));
        // Read back and written again: the same bytes.
        HyperFile in(hf.Bytes().data(), hf.Bytes().size());
        MemBlock back;
        ASSERT_TRUE(C4dObject::ReadCellBlock(in, back)) << row.size;
        HyperFile again;
        C4dObject::WriteCellBlock(again, back);
        again.WriteMatrix(Matrix());
        EXPECT_EQ(again.Bytes(), hf.Bytes()) << row.size;
    }
}

TEST(C4dStoredObject, LengthsFromTheFileAreCheckedBeforeReading)
{
    MemBlock block;
    MemBlockWriter w(block);
    // 1500 bytes split correctly into 1024 + 476, the split that the cases below distort.
    for (int i = 0; i < 1500; ++i) w.Add<unsigned char>(3);
    const HyperFile good = StoredObject(block);
    struct Case {
        const char* what;
        std::vector<Int> chunks;
        // Written as the leading count whatever the chunks add up to, so the count and the chunks
        // can contradict each other.
        UInt64 n;
    };
    // Chunks of another length than min(rest, 1024), and a length beyond the file.
    const Case cases[] = {{"first chunk one byte short", {1023, 477}, 1500},
                          {"first chunk one byte long", {1025, 475}, 1500},
                          {"last chunk short", {1024, 475}, 1500},
                          {"N of 2^64 - 1", {1024, 476}, ~0ull},
                          {"N above the bytes left", {1024, 476}, 4000}};
    // In the first two cases the chunks still add up to 1500 (1023 + 477, 1025 + 475), so checking
    // the total would not catch them; each chunk's own length has to be compared. The third adds
    // up to only 1499, and the last two claim more than the file holds.
    for (const Case& c : cases) {
        HyperFile hf;
        hf.WriteUInt64(c.n);
        // A source buffer for the chunks, larger than the longest of them (1025), so WriteMemory
        // stays inside it.
        std::vector<unsigned char> bytes(2000, 3);
        for (Int size : c.chunks) hf.WriteMemory(bytes.data(), size);
        HyperFile in(hf.Bytes().data(), hf.Bytes().size());
        MemBlock out;
        EXPECT_FALSE(C4dObject::ReadCellBlock(in, out)) << c.what;
    }
    // The well-formed block of the same length must pass; without this check a reader that refused
    // everything would satisfy the cases above.
    HyperFile in(good.Bytes().data(), good.Bytes().size());
    MemBlock out;
    EXPECT_TRUE(C4dObject::ReadCellBlock(in, out));
    EXPECT_EQ(out.ContentSize(), 1500u);
}

TEST(C4dStoredObject, AFolderNamedAsADocumentLoadsNothing)
{
    // An unset or empty TMPDIR falls back to /tmp. Either way the path names something that exists
    // but is a folder, so finding the path is not enough for a successful load.
    const char* folder = std::getenv("TMPDIR");
    const std::string path = folder && *folder ? folder : "/tmp";
    String error;
    EXPECT_EQ(LoadDocument(Filename(String(path.c_str())), SCENEFILTER_DEFAULT_LOAD, nullptr, &error), nullptr);
}

TEST(C4dStoredObject, VersionTexts)
{
    // An empty text and a numeric zero both give 5.2036, but a text that does not start with a
    // number gives 0. Characters after a valid number are ignored, as in 5.51abc.
    const std::pair<const char*, double> rows[] = {{"", 5.2036},      {"0.0", 5.2036},    {"0", 5.2036},
                                                   {"abc", 0.0},      {"5.510000", 5.51}, {"5.2036", 5.2036},
                                                   {"5.51abc", 5.51}, {"7.25", 7.25}};
    for (const auto& [text, version] : rows)
        EXPECT_EQ(C4dObject::StoredVersion(DynamicString<char>(text)), version) << '"' << text << '"';
}

TEST_F(C4dObjectBridge, WrittenWallBeginsWithTheVersionAndReadsBackByteIdentical)
{
    BaseObject* op = Add(kWallObjId, "wall");
    ASSERT_NE(SetWall(op), nullptr);
    HyperFile hf;
    ASSERT_TRUE(Bridge(op)->Write(op, &hf));
    const Items it = Parse(hf.Bytes());
    ASSERT_TRUE(it.ok);
    // Checked with a fatal assertion because the comparison below reads 20 bytes from the block.
    ASSERT_GE(it.block.size(), 20u);
    const unsigned char head[20] = {0x08, 0, 0,    0, 0x35, 0, 0x2E, 0, 0x35, 0,
                                    0x31, 0, 0x30, 0, 0x30, 0, 0x30, 0, 0x30, 0};
    EXPECT_EQ(std::memcmp(it.block.data(), head, 20), 0);
    EXPECT_EQ(it.n, it.block.size());
    // Every chunk but the last is full. For an N of 2500 the third chunk (i = 2) must be min(1024,
    // 2500 - 2048) = 452.
    for (std::size_t i = 0; i < it.chunks.size(); ++i)
        EXPECT_EQ(UInt64(it.chunks[i]), std::min<UInt64>(1024, it.n - 1024 * i));

    BaseObject* copy = Add(kWallObjId, "copy");
    HyperFile in(hf.Bytes().data(), hf.Bytes().size());
    ASSERT_TRUE(Bridge(copy)->Read(copy, &in, 0));
    EXPECT_EQ(Bridge(copy)->ReadVersion(), 5.51);
    HyperFile again;
    ASSERT_TRUE(Bridge(copy)->Write(copy, &again));
    // Only the cell blocks are compared; the matrix stored behind them is left out of this check.
    EXPECT_EQ(Parse(again.Bytes()).block, it.block);
}

TEST_F(C4dObjectBridge, ReadByVersion)
{
    struct Row {
        const char* text;
        double version;
        bool read;
    };
    // "" and "0.0" import at 5.2036, "abc" at 0 (both older: the cell layer reads them as legacy);
    // a newer version is refused by the cell layer.
    const Row rows[] = {{"", 5.2036, false},
                        {"0.0", 5.2036, false},
                        {"abc", 0, false},
                        {"5.510000", 5.51, true},
                        {"5.520000", 5.52, false}};
    for (const Row& row : rows) {
        const MemBlock block = WallBlock(row.text);
        HyperFile hf = StoredObject(block);
        BaseObject* op = Add(kWallObjId, "r");
        HyperFile in(hf.Bytes().data(), hf.Bytes().size());
        const bool read = Bridge(op)->Read(op, &in, 0);
        // The version is checked for every row, including 5.52, so it has to be recorded even when
        // the read is refused.
        EXPECT_EQ(Bridge(op)->ReadVersion(), row.version) << '"' << row.text << '"';
        // The result of Read is compared only for 5.51 and the newer version. For the three older
        // rows only the recorded version and the initialised core are checked, so their read entry
        // in the table is not tested.
        if (row.read || row.version > 5.51) {
            EXPECT_EQ(read, row.read) << '"' << row.text << '"';
        }
        // The core object must be initialised after Read whether or not the read succeeded, so a
        // refused object is still usable.
        EXPECT_TRUE(Bridge(op)->GObjC().IsIni());
        BaseObject::Free(op);
    }
    // A chunk one byte short.
    const MemBlock block = WallBlock("5.510000");
    const std::vector<unsigned char> bytes = Bytes(block);
    HyperFile hf;
    // N gives the full length, but the first chunk is one byte less than min(size, 1024), so a
    // block of 1024 bytes or more gets a first chunk of 1023.
    hf.WriteUInt64(bytes.size());
    hf.WriteMemory(bytes.data(), Int(std::min<std::size_t>(bytes.size(), 1024)) - 1);
    BaseObject* op = Add(kWallObjId, "short");
    HyperFile in(hf.Bytes().data(), hf.Bytes().size());
    EXPECT_FALSE(Bridge(op)->Read(op, &in, 0));
}

TEST_F(C4dObjectBridge, TheKeptCacheWhileAllThreeAreClean)
{
    BaseObject* op = Add(kWallObjId, "wall");
    WallObj* wall = SetWall(op);
    ASSERT_NE(wall, nullptr);
    BaseObject* first = m_host.BuildCache(op);
    ASSERT_NE(first, nullptr);
    // The build itself must clear the core's dirt; otherwise the next request would rebuild and
    // the reuse checked below could not happen.
    ASSERT_FALSE(wall->IsDirty());
    const Int32 builds = m_host.cacheRequests;
    EXPECT_EQ(m_host.BuildCache(op), first) << "all clean: the kept cache";
    // The counter goes up although the cache was reused: it counts requests, not rebuilds, so
    // reuse has to be proved by the pointer.
    EXPECT_EQ(m_host.cacheRequests, builds + 1);

    enum Dirt { kHostCheck, kFlag4, kCore, kChildDeleted };
    // Each source of dirt is set alone, starting from a clean state, so each must cause a rebuild
    // by itself. The second request in each round shows that the rebuild also cleared that source.
    for (int d : {kHostCheck, kFlag4, kCore}) {
        BaseObject* before = op->GetCache();
        if (d == kHostCheck) op->cacheStale = true;
        if (d == kFlag4) op->SetDirty(DIRTYFLAGS_DATA);
        if (d == kCore) wall->Dirty();
        EXPECT_NE(m_host.BuildCache(op), before) << "dirt " << d << ": a rebuild";
        EXPECT_EQ(m_host.BuildCache(op), op->GetCache()) << "then clean again";
    }

    // A child added: no rebuild; deleted: a rebuild.
    BaseObject* child = Add(Onull, "child", op);
    // The request is made while the child exists, so the bridge has counted one child before the
    // deletion. The fall from 1 to 0 then has to bring a new cache.
    BaseObject* kept = m_host.BuildCache(op);
    EXPECT_EQ(Bridge(op)->ChildCount(), 1);
    BaseObject::Free(child);
    EXPECT_NE(m_host.BuildCache(op), kept);
    EXPECT_EQ(Bridge(op)->ChildCount(), 0);

    // The cache's form.
    BaseObject* cache = op->GetCache();
    EXPECT_EQ(cache->GetName().ToUtf8(), "wall");
    EXPECT_TRUE(cache->phong.set && cache->phong.on && cache->phong.limit);
    EXPECT_EQ(cache->phong.angle, 0.0);
    ASSERT_FALSE(cache->messages.empty());
    EXPECT_EQ(cache->messages.front(), MSG_UPDATE);
    EXPECT_TRUE(op->phong.set) << "Init switches phong on";
}

TEST_F(C4dObjectBridge, DrawDimensionMessagesAndMouse)
{
    BaseObject* op = Add(kWallObjId, "wall");
    C4dObject* b = Bridge(op);
    EXPECT_FALSE(b->MouseProc(op, doc, nullptr, 0, 0, 0, MOUSE_DOWN)) << "before initialisation";
    // Of the eight combinations of tool and pass only one draws: the main tool with the handles
    // pass. All others must report a skip.
    for (Int32 tool : {0, C4dObject::kMainToolId}) {
        doc->SetAction(tool);
        for (Int32 pass : {DRAWPASS_OBJECT, DRAWPASS_BOX, DRAWPASS_HANDLES, DRAWPASS_HIGHLIGHTS})
            EXPECT_EQ(b->Draw(op, pass, nullptr, nullptr),
                      tool == C4dObject::kMainToolId && pass == DRAWPASS_HANDLES ? DRAWRESULT_OK : DRAWRESULT_SKIP);
    }
    // Allocated but never inserted, so it has no document, and the test has to free it itself. The
    // main tool is active, which leaves the missing document as the reason for the skip.
    BaseObject* loose = BaseObject::Alloc(kWallObjId);
    doc->SetAction(C4dObject::kMainToolId);
    EXPECT_EQ(Bridge(loose)->Draw(loose, DRAWPASS_HANDLES, nullptr, nullptr), DRAWRESULT_SKIP) << "no document";
    Int32 flags = 0;
    EXPECT_FALSE(Bridge(loose)->GetDDescription(loose, nullptr, flags)) << "no document";
    BaseObject::Free(loose);
    EXPECT_TRUE(b->GetDDescription(op, nullptr, flags));
    // This test never calls InitGObj for the wall, so the bridge must have initialised the core on
    // its own by the time the description is delivered.
    EXPECT_TRUE(b->GObjC().IsIni());
    EXPECT_EQ(b->DetectHandle(op, nullptr, 0, 0, 0), -1);
    EXPECT_FALSE(b->MoveHandle(op, nullptr, Vector(), 0, 0, nullptr));

    // The box: z from -1 to 2 gives the centre's z -0.5 and the half size 1.5.
    C4dElements& out = dynamic_cast<C4dElements&>(b->GObjM().m_elem);
    out.outBox.min = Vec3<double>(0, 0, -1);
    out.outBox.max = Vec3<double>(1, 2, 2);
    out.outBox.set = true;
    Vector mp, rad;
    b->GetDimension(op, &mp, &rad);
    EXPECT_DOUBLE_EQ(mp.z, -0.5);
    EXPECT_DOUBLE_EQ(rad.z, 1.5);
    // Only z changes sign. The x centre is (0 + 1) / 2 = 0.5 and the y half size is (2 - 0) / 2 =
    // 1; half sizes stay positive on every axis.
    EXPECT_DOUBLE_EQ(mp.x, 0.5);
    EXPECT_DOUBLE_EQ(rad.y, 1.0);

    // 1001078 dirties the core object.
    b->GObjM().Refresh();
    // The core must be clean at this point, or the dirty flag seen after the message would prove
    // nothing.
    ASSERT_FALSE(b->GObjC().IsDirty());
    op->Message(C4dObject::kMsgDirtyRecur);
    EXPECT_TRUE(b->GObjC().IsDirty());
}

TEST_F(C4dObjectBridge, AWallBuildsAClosedHostMeshAndSurvivesSaveAndLoad)
{
    BaseObject* op = Add(kWallObjId, "Wall 1");
    WallObj* wall = SetWall(op);
    ASSERT_NE(wall, nullptr);
    PolygonObject* cache = dynamic_cast<PolygonObject*>(m_host.BuildCache(op));
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetName().ToUtf8(), "Wall 1");
    ASSERT_GT(cache->GetPolygonCount(), 0);
    // Filled in by ClosedWithVolume. Since 4 * 0.3 * 2.5 is 3, the host volume has to come out
    // near -3.
    double vol = 0;
    EXPECT_TRUE(ClosedWithVolume(*cache, vol));
    // The host's Z is the core's negated: an outward solid has a negative host volume.
    EXPECT_NEAR(-vol, 4 * 0.3 * 2.5, 1e-9);
    // World positions are the core's (world) ones, the host's Z negated; as sets: the build orders them.
    const Matrix mg = op->GetMg();
    const Polys& mesh = wall->m_polys;
    std::vector<std::array<double, 3>> host, core;
    for (Int32 i = 0; i < cache->GetPointCount(); ++i) {
        // Host points are local to the object, so they go through its global matrix before z is
        // negated back to the core's direction.
        const Vector w = HostWorld(mg, cache->GetPointR()[i]);
        host.push_back({Round(w.x), Round(w.y), Round(-w.z)});
    }
    for (int i = 0; i < mesh.pnts.pos.Count(); ++i) {
        const Vec3<double> cw = mesh.pnts.pos[i];
        core.push_back({Round(cw.x), Round(cw.y), Round(cw.z)});
    }
    std::sort(host.begin(), host.end());
    std::sort(core.begin(), core.end());
    // Only the core's list is thinned, so each position must occur once in the host mesh; a
    // doubled host point fails the comparison. The sort has to come first, because unique removes
    // only neighbouring duplicates.
    core.erase(std::unique(core.begin(), core.end()), core.end());
    EXPECT_EQ(host, core);

    // The cache as OBJ (for assimp, when installed).
    const std::string obj = m_home.Dir() + "/wall.obj";
    // The file is a by-product: if it cannot be opened, the test carries on without it.
    if (FILE* f = std::fopen(obj.c_str(), "wb")) {
        const std::string text = WritePolygonObjectObj(*cache);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    HyperFile stored;
    ASSERT_TRUE(Bridge(op)->Write(op, &stored));
    const Items before = Parse(stored.Bytes());
    const std::string path = m_home.Dir() + "/wall.c4d";
    ASSERT_TRUE(
        SaveDocument(doc, Filename(String(path.c_str())), SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST, FORMAT_C4DEXPORT));
    BaseDocument* loaded = LoadDocument(Filename(String(path.c_str())), SCENEFILTER_DEFAULT_LOAD, nullptr, nullptr);
    ASSERT_NE(loaded, nullptr);
    BaseObject* back = loaded->GetFirstObject();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetType(), kWallObjId);
    EXPECT_TRUE(Bridge(back)->GObjC().IsIni()) << "read initialises";
    HyperFile again;
    ASSERT_TRUE(Bridge(back)->Write(back, &again));
    const Items after = Parse(again.Bytes());
    EXPECT_EQ(after.n, before.n);
    EXPECT_EQ(after.chunks, before.chunks);
    EXPECT_EQ(after.block, before.block) << "the re-exported cell tree";
    // A comparison of raw bytes, stricter than comparing values: even a zero with the other sign
    // would fail.
    EXPECT_EQ(std::memcmp(&after.m, &before.m, sizeof(Matrix)), 0);
    InsertBaseDocument(loaded);
    PolygonObject* rebuilt = dynamic_cast<PolygonObject*>(m_host.BuildCache(back));
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_EQ(rebuilt->GetPointCount(), cache->GetPointCount());
    // Points are compared index by index, so the rebuilt mesh must keep the order of its points as
    // well as their positions.
    for (Int32 i = 0; i < cache->GetPointCount(); ++i) {
        EXPECT_NEAR(rebuilt->GetPointR()[i].x, cache->GetPointR()[i].x, 1e-12);
        EXPECT_NEAR(rebuilt->GetPointR()[i].y, cache->GetPointR()[i].y, 1e-12);
        EXPECT_NEAR(rebuilt->GetPointR()[i].z, cache->GetPointR()[i].z, 1e-12);
    }
}

TEST_F(C4dObjectBridge, DeletedWallsReadNullAndCopiesGetTheirOwnCore)
{
    BaseObject* op = Add(kWallObjId, "wall");
    ASSERT_NE(SetWall(op), nullptr);
    C4dObject* bridge = Bridge(op);
    // A handle of the test's own, copied before the deletion. After the free, the raw bridge
    // pointer must not be used any more; this handle has to read null instead.
    SSlave<C4dObject> handle = *bridge->ThisSL();
    scene->SyncAll();
    SSlave<Wrap> wrap = bridge->GObjM().m_wrap;
    ASSERT_NE(wrap.Obj(), nullptr);
    SSlave<Cell> core;
    core = static_cast<Cell*>(&bridge->GObjM());

    BaseObject* copy = op->GetClone(0);
    ASSERT_NE(copy, nullptr);
    C4dObject* copied = Bridge(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, bridge);
    // Sharing a core would let freeing the copy below destroy the original's data, so both the
    // bridge and the core must be separate objects.
    EXPECT_NE(copied->GObjP(), bridge->GObjP());
    EXPECT_FALSE(copied->GObjC().IsIni()) << "a copy starts from its own defaults";
    BaseObject::Free(copy);

    BaseObject::Free(op);
    EXPECT_EQ(handle.Obj(), nullptr);
    EXPECT_EQ(core.Obj(), nullptr);
    // Two outcomes are accepted: the wrap is gone, or it still exists but reports itself as
    // invalid.
    EXPECT_FALSE(wrap.Obj() && wrap.Obj()->IsValid());
}

TEST_F(C4dObjectBridge, CreationCommandsMakeTheMainToolReadyForTheirClass)
{
    const C4dHost::Registration* wallCmd = m_host.Find(C4dHost::kCommand, kWallCommandId);
    const C4dHost::Registration* boxCmd = m_host.Find(C4dHost::kCommand, kBoxCommandId);
    ASSERT_TRUE(wallCmd && boxCmd);
    auto* wall = dynamic_cast<CreateGObjCommand*>(wallCmd->object);
    auto* box = dynamic_cast<CreateGObjCommand*>(boxCmd->object);
    ASSERT_TRUE(wall && box);
    EXPECT_EQ(wall->GObjSKey(), WallObj::kShortKey);

    BaseObject* active = Add(Onull, "active");
    doc->SetActiveObject(active);
    // Tool 0 and an active object are the starting state, so both the cleared selection and the
    // switch to the main tool are visible changes.
    doc->SetAction(0);
    const int events = m_host.eventAdds, updates = m_host.uiUpdates;
    ASSERT_TRUE(wall->Execute(doc));
    EXPECT_EQ(doc->GetActiveObject(), nullptr) << "cleared: the main tool was inactive";
    EXPECT_EQ(doc->GetAction(), C4dObject::kMainToolId);
    // The main tool's start (11), then the command's modes.
    EXPECT_EQ(doc->modes, (std::vector<Int32>{11, 1, 11}));
    EXPECT_EQ(m_host.eventAdds, events + 1);
    EXPECT_EQ(m_host.uiUpdates, updates + 1);
    // Only the command whose class is being created shows as checked; running the box command
    // below moves the mark from one to the other.
    EXPECT_EQ(wall->GetState(doc), CreateGObjCommand::kStateChecked);
    EXPECT_EQ(box->GetState(doc), kC4dCommandEnabled);

    // With the main tool active the selection stays.
    doc->SetActiveObject(active);
    ASSERT_TRUE(box->Execute(doc));
    EXPECT_EQ(doc->GetActiveObject(), active);
    EXPECT_EQ(box->GetState(doc), CreateGObjCommand::kStateChecked);
    EXPECT_EQ(wall->GetState(doc), kC4dCommandEnabled);

    // An object being edited ends its edit first.
    BaseObject* op = Add(kWallObjId, "edited");
    ASSERT_NE(SetWall(op), nullptr);
    C4dObject* bridge = Bridge(op);
    // The focus is set up for the wall class before the edit begins, the same order the last test
    // uses.
    scene->ReAllocFocus(WallObj::kShortKey);
    ASSERT_TRUE(bridge->BeginEdit(FOCUS_EDIT, doc, op));
    ASSERT_EQ(scene->FocusChoice(), bridge->GObjP());
    ASSERT_TRUE(wall->Execute(doc));
    // The edit gives up the focus, but the command still completes: the wall stays the class to
    // create.
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_EQ(wall->GetState(doc), CreateGObjCommand::kStateChecked);
}

TEST_F(C4dObjectBridge, SceneGeometrySkipsTheObjectAndItsSubtree)
{
    BaseObject* cube = Add(Ocube, "cube");
    BaseObject* op = Add(kWallObjId, "wall");
    ASSERT_NE(SetWall(op), nullptr);
    ASSERT_NE(m_host.BuildCache(op), nullptr);
    // A hidden polygon object under the wall.
    PolygonObject* sphere = PolygonObject::Alloc(3, 1);
    sphere->GetPointW()[1] = Vector{1, 0, 0};
    sphere->GetPointW()[2] = Vector{0, 1, 0};
    // Repeating the last index is how the host marks a triangle, so this polygon uses three
    // points.
    sphere->GetPolygonW()[0] = CPolygon{0, 1, 2, 2};
    sphere->SetEditorMode(MODE_OFF);
    doc->InsertObject(sphere, op, nullptr);
    // Each call fills a fresh element set, so counts from one call do not add to the next.
    auto points = [&](BaseObject* skip) {
        C4dElements e;
        C4dObject::GetSceneGeometry(e, doc, skip);
        return e.inPnts.m_count;
    };
    // The total is the cube's 8 points, the wall's cached points and the 3 of the hidden child.
    // Skipping the wall removes its own and the child's, leaving 8; skipping the cube takes away
    // just 8.
    const int all = points(nullptr);
    const int cubeOnly = points(op);
    const int withoutCube = points(cube);
    EXPECT_EQ(cubeOnly, 8);
    EXPECT_EQ(all, 8 + Cache(op)->GetPointCount() + 3);
    EXPECT_EQ(withoutCube, all - 8);
}

// The stored objects of these tests as the fuzz target's seeds, into the folder KALDO_C4D_STORED_SEEDS
// names (nothing without it).
TEST_F(C4dObjectBridge, SeedsOfTheStoredObjectFuzzTarget)
{
    const char* dir = std::getenv("KALDO_C4D_STORED_SEEDS");
    if (!dir) GTEST_SKIP() << "KALDO_C4D_STORED_SEEDS not set";
    auto save = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
        // A fatal assertion inside the lambda leaves only the lambda, so the test fails but still
        // tries the remaining seeds. The folder must already exist, since fopen does not create
        // it.
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    for (unsigned long long size : {0ull, 1023ull, 1024ull, 1025ull, 2500ull}) {
        MemBlock block;
        MemBlockWriter w(block);
        for (unsigned long long i = 0; i < size; ++i) w.Add<unsigned char>((unsigned char)(i * 7 + 1));
        save("chunks_" + std::to_string(size), StoredObject(block).Bytes());
    }
    const std::pair<const char*, Int32> classes[] = {{"wall", kWallObjId}, {"box", 1037406}, {"kaldo", 1037423}};
    for (const auto& [name, id] : classes) {
        BaseObject* op = Add(id, name);
        if (id == kWallObjId) {
            ASSERT_NE(SetWall(op), nullptr);
        }
        m_host.BuildCache(op);
        HyperFile hf;
        ASSERT_TRUE(Bridge(op)->Write(op, &hf));
        save(std::string("stored_") + name, hf.Bytes());
        if (id == kWallObjId) {
            std::vector<unsigned char> cut = hf.Bytes();
            // Keeps the first half of a valid file, so the data breaks off before its end.
            cut.resize(cut.size() / 2);
            save("stored_wall_cut", cut);
        }
    }
    // The empty version text would leave a bare prefix as the file name, so it is saved under the
    // word empty.
    for (const char* version : {"", "0.0", "abc", "5.520000"})
        save(std::string("version_") + (*version ? version : "empty"), StoredObject(WallBlock(version)).Bytes());
}

TEST_F(C4dObjectBridge, EditingFocusesAndReleasesTheOptionTagsAndMouseDirtiesTheData)
{
    BaseObject* op = Add(kWallObjId, "wall");
    WallObj* wall = SetWall(op);
    ASSERT_NE(wall, nullptr);
    C4dObject* b = Bridge(op);
    // The option tag the wall's height is linked with.
    Tag* height = wall->TagValueAt(WallObj::kHeight);
    Tag* option = nullptr;
    // A tag without links ends the loop at once and leaves the option null, which the assertion
    // below catches. With several option tags the last one would be used.
    for (int i = 0; height->Links() && i < height->Links()->Count(); ++i)
        if (auto* t = dynamic_cast<Tag*>(height->Links()->Target(i)); t && t->IsOpt()) option = t;
    ASSERT_NE(option, nullptr);

    scene->ReAllocFocus(WallObj::kShortKey);
    ASSERT_TRUE(b->BeginEdit(FOCUS_CREATE, doc, op));
    EXPECT_EQ(scene->FocusChoice(), b->GObjP());
    // Beginning the edit points the option tag at the height tag as its source; EndEdit has to
    // clear it again, as checked at the end.
    EXPECT_EQ(option->Source(), height);

    BaseDraw bd;
    // The camera sits 10 units up and looks straight down, which matches the top projection set
    // next.
    bd.camera = Matrix{{0, 10, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    bd.projection = CAMERA_TOP;
    // Emptied so that the lists hold only what the mouse call adds; the exact comparison with a
    // single flag depends on it.
    op->dirtyFlags.clear();
    op->messages.clear();
    EXPECT_TRUE(b->MouseProc(op, doc, &bd, 10, 10, 0, MOUSE_HOVER));
    EXPECT_EQ(op->dirtyFlags, (std::vector<Int32>{DIRTYFLAGS_DATA}));
    ASSERT_FALSE(op->messages.empty());
    EXPECT_EQ(op->messages.back(), MSG_UPDATE);

    b->EndEdit(doc);
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_EQ(option->Source(), nullptr);
}
