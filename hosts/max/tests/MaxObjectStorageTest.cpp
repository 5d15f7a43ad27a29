// The product object in the scene stream: chunk order and layout, the version rules, the pieces
// of 1024 bytes, chunks in either order, bad lengths and counts, unknown chunks, a missing mesh
// chunk, and an independent reader of the chunk container.
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/foundation/Log.h"
#include "core/foundation/MemBlock.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/WallObj.h"
#include "hosts/max/tests/MaxChunkBytes.h"
#include "hosts/max/tests/MaxObjCheck.h"
#include "hosts/max/tests/MaxObjectSupport.h"

namespace {

using namespace max_chunks;

// The 0x08FF content of a cell stream with the version text and the tree bytes.
Bytes CellChunk(const char* version, const Bytes& tree, std::int64_t lengthDelta = 0)
{
    Bytes stream;
    const auto count = std::int32_t(std::strlen(version));
    stream.insert(stream.end(), reinterpret_cast<const std::uint8_t*>(&count),
                  reinterpret_cast<const std::uint8_t*>(&count) + 4);
    for (const char* c = version; *c; ++c) stream.insert(stream.end(), {std::uint8_t(*c), 0});
    stream.insert(stream.end(), tree.begin(), tree.end());
    // The sum is done in signed 64-bit so that a negative delta would work too. With a delta of 1,
    // N claims one byte more than the stream holds.
    const std::uint64_t n = std::uint64_t(std::int64_t(stream.size()) + lengthDelta);
    Bytes out(reinterpret_cast<const std::uint8_t*>(&n), reinterpret_cast<const std::uint8_t*>(&n) + 8);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

}  // namespace

// The helpers let the tests compare objects by their bytes: two objects count as equal when their
// saves, or the trees cut out of them, match.
class MaxObjectStorageTest : public MaxObjectTest {
protected:
    static Bytes Saved(MaxObject* obj)
    {
        ChunkSave save;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(obj->Save(&save), IO_OK);
        return save.Bytes();
    }
    // A new object of the class loaded from bytes; the post-load callbacks run.
    IOResult LoadInto(MaxObject* obj, const Bytes& bytes)
    {
        ChunkLoad load(bytes.data(), bytes.size());
        const IOResult r = obj->Load(&load);
        // Streams that Load refuses come through here as well, so one callback is expected whether
        // the result is IO_OK or IO_ERROR.
        EXPECT_EQ(load.PostLoadCallbacks(), 1);
        return r;
    }
    // The tree a saved object exported (after the version text).
    static Bytes TreeOf(const Bytes& saved)
    {
        const Bytes cells = Chunks(saved).at(1).content;
        // Skips N, the count and the text. The fixed 16 holds just for a version text of eight
        // characters; a text of another length would shift the start of the tree. The at(1) above
        // relies on the cell chunk being second, as Save writes it.
        return Bytes(cells.begin() + 8 + 4 + 16, cells.end());
    }
    MaxObject* Wall()
    {
        MaxObject* wall = NewObject(WallObj::kShortKey);
        NodeOf(wall, L"w");
        wall->BuildGObj();
        return wall;
    }
};

TEST_F(MaxObjectStorageTest, TheMeshChunkThenTheCellChunk)
{
    MaxObject* box = NewObject(BoxObj::kShortKey);
    NodeOf(box, L"box");
    SizeBox(box, 2, 3, 4);
    box->BuildGObj();
    const Bytes saved = Saved(box);
    const std::vector<StoredChunk> chunks = Chunks(saved);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].id, 0x08FE);
    EXPECT_EQ(chunks[1].id, 0x08FF);
    const Bytes& c = chunks[1].content;
    // Guards the fixed offsets below: the head ends at byte 28, and a stream with nothing after it
    // has no tree.
    ASSERT_GT(c.size(), 28u);
    std::uint64_t n = 0;
    std::memcpy(&n, c.data(), 8);
    // N counts what follows it, not its own eight bytes.
    EXPECT_EQ(n, c.size() - 8);
    const Bytes head(c.begin() + 8, c.begin() + 28);
    EXPECT_EQ(head, (Bytes{0x08, 0, 0, 0, 0x35, 0, 0x2E, 0, 0x35, 0, 0x31, 0, 0x30, 0, 0x30, 0, 0x30, 0, 0x30, 0}));
    MemBlock block;
    ASSERT_TRUE(MaxObject::WriteCellStream(box->GObjC(), block));
    // WriteCellStream gives the same stream without the length in front, so its size is N and not
    // the size of the chunk.
    EXPECT_EQ(block.ContentSize(), n);

    // Loaded into a fresh box: placed, waiting for its binding; the same cells and mesh.
    MaxObject* copy = NewObject(BoxObj::kShortKey);
    EXPECT_EQ(LoadInto(copy, saved), IO_OK);
    EXPECT_FALSE(copy->creating);
    EXPECT_TRUE(copy->scene_sync_pending);
    EXPECT_TRUE(SameVerts(copy->MeshM(), box->MeshM()));
    // Saving the copy before any build must give the same bytes, so loading alone restores both
    // chunks.
    EXPECT_EQ(Saved(copy), saved);
    Free(copy);

    // The chunks in the other order load the same.
    Bytes reversed;
    // Saving the object loaded from this order must still put the mesh chunk first, which the
    // comparison with saved checks.
    PutChunk(reversed, chunks[1].id, chunks[1].content);
    PutChunk(reversed, chunks[0].id, chunks[0].content);
    MaxObject* other = NewObject(BoxObj::kShortKey);
    EXPECT_EQ(LoadInto(other, reversed), IO_OK);
    EXPECT_EQ(Saved(other), saved);
    Free(other);
}

TEST_F(MaxObjectStorageTest, VersionTexts)
{
    // The empty text and both spellings of zero give 5.2036, while text that is no number gives
    // 0.0 and not that default.
    const struct {
        const char* text;
        double version;
    } rows[] = {{"", 5.2036}, {"0.0", 5.2036}, {"0", 5.2036}, {"5.510000", 5.51}, {"9.000000", 9.0}, {"x", 0.0}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(MaxObject::StoredVersion(DynamicString<char>(r.text)), r.version) << r.text;

    // A comma-decimal process locale changes neither the text written nor its reading.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the buffer that the
    // returned pointer refers to.
    const std::string saved_locale = previous ? previous : "C";
    // setlocale returns null where this locale is not installed; the check is then skipped and
    // there is nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_DOUBLE_EQ(MaxObject::StoredVersion(DynamicString<char>("5.510000")), 5.51);
        std::setlocale(LC_NUMERIC, saved_locale.c_str());
    }

    // A newer version is refused with its log line.
    MaxObject* wall = Wall();
    const Bytes tree = TreeOf(Saved(wall));
    const std::string log = At("C/Users/me/storage.log");
    std::filesystem::create_directories(At("C/Users/me"));
    // A log left by an earlier run could already hold the expected line, so it is deleted before
    // the load.
    std::filesystem::remove(log);
    // g_log_path is global and is put back right after the load. Nothing between the two settings
    // can leave the test early, since LoadInto uses EXPECT only.
    const Path<char> keep = g_log_path;
    g_log_path.SetString("C:\\Users\\me\\storage.log");
    Bytes newer;
    // The tree comes from a valid save, so the version text is the one thing that differs from a
    // stream that loads.
    PutChunk(newer, 0x08FF, CellChunk("9.000000", tree));
    MaxObject* target = NewObject(WallObj::kShortKey);
    EXPECT_EQ(LoadInto(target, newer), IO_ERROR);
    g_log_path = keep;
    std::ifstream in(log);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Cannot import newer version: 9.0000!"), std::string::npos) << text;
    Free(target);
}

TEST_F(MaxObjectStorageTest, LongStreamsGoInPiecesAndComeBackAsOneRun)
{
    MaxObject* wall = Wall();
    const Bytes tree = TreeOf(Saved(wall));
    // A tree padded past 5,000 bytes with an unknown tail the import does not reach.
    MemBlock block;
    ASSERT_TRUE(MaxObject::WriteCellStream(wall->GObjC(), block));
    // The stream is 20 bytes of count and text plus the tree, so this bound also ensures that the
    // tree copied to offset 20 below fits into 5,000 bytes.
    ASSERT_LT(block.ContentSize(), 5000u);
    ChunkSave save;
    ASSERT_EQ(wall->Save(&save), IO_OK);
    for (ULONG size : save.WriteSizes()) EXPECT_LE(size, 1024u);

    // Written by hand: N, then 5,000 bytes in one run; read back through pieces of 1024.
    Bytes stream(5000, 0);
    const std::int32_t count = 8;
    std::memcpy(stream.data(), &count, 4);
    // Only the low byte of each character is set; the high bytes stay zero from the fill. The last
    // character lands at offset 18, just before the tree at 20.
    for (int i = 0; i < 8; ++i) stream[std::size_t(4 + 2 * i)] = std::uint8_t(MaxObject::kVersionText[i]);
    std::memcpy(stream.data() + 20, tree.data(), tree.size());
    Bytes content(8, 0);
    const std::uint64_t n = stream.size();
    std::memcpy(content.data(), &n, 8);
    content.insert(content.end(), stream.begin(), stream.end());
    Bytes file;
    PutChunk(file, 0x08FF, content);
    MaxObject* target = NewObject(WallObj::kShortKey);
    EXPECT_EQ(LoadInto(target, file), IO_OK);
    // The new save holds the original tree without the zero padding, so the tail is neither an
    // error nor carried along.
    EXPECT_EQ(TreeOf(Saved(target)), tree);
    Free(target);

    // A write that fails is Save's answer.
    ChunkSave failing;
    failing.FailFromWrite(1);
    EXPECT_EQ(wall->Save(&failing), IO_ERROR);
}

TEST_F(MaxObjectStorageTest, BadLengthsCountsAndUnknownChunks)
{
    MaxObject* wall = Wall();
    const Bytes saved = Saved(wall);
    const Bytes tree = TreeOf(saved);
    const Bytes mesh = Chunks(saved).at(0).content;

    // Offset 8 is the count, just after N. N stays correct, so the count alone decides the result.
    auto withCount = [&](std::int32_t c) {
        Bytes content = CellChunk("5.510000", tree);
        std::memcpy(content.data() + 8, &c, 4);
        return content;
    };
    // After the count come 16 bytes of text and the tree. With a tree of 100 bytes the limit is
    // 116 / 2 = 58 characters, and the row asks for 59, which would need 118 bytes. In the row of
    // eight zero bytes N is 0, so there is no room even for the count.
    const struct {
        const char* what;
        Bytes cells;
        IOResult result;
    } rows[] = {
        {"N beyond the chunk", CellChunk("5.510000", tree, 1), IO_ERROR},
        {"N far beyond the chunk", CellChunk("5.510000", tree, 1ll << 40), IO_ERROR},
        {"a negative count", withCount(-1), IO_ERROR},
        {"a count above half the rest", withCount(std::int32_t((tree.size() + 16) / 2 + 1)), IO_ERROR},
        {"no version text", Bytes(8, 0), IO_ERROR},
        {"the saved stream", CellChunk("5.510000", tree), IO_OK},
    };
    // The last row loads with the same unknown chunk and mesh in front, which shows that the
    // errors in the other rows come from their cell chunk.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Bytes file;
        PutChunk(file, 0x1234, Bytes{1, 2, 3});  // unknown: skipped
        PutChunk(file, 0x08FE, mesh);
        PutChunk(file, 0x08FF, r.cells);
        MaxObject* target = NewObject(WallObj::kShortKey);
        EXPECT_EQ(LoadInto(target, file), r.result);
        if (r.result == IO_OK) {
            EXPECT_EQ(Saved(target), saved);
        }
        Free(target);
    }

    // Without the mesh chunk the object shows an empty mesh until its first build.
    Bytes cellsOnly;
    PutChunk(cellsOnly, 0x08FF, CellChunk("5.510000", tree));
    MaxObject* bare = NewObject(WallObj::kShortKey);
    ASSERT_EQ(LoadInto(bare, cellsOnly), IO_OK);
    // The load itself succeeds, so the mesh chunk is optional while the cells are enough to
    // rebuild the faces.
    EXPECT_EQ(bare->MeshM().getNumFaces(), 0);
    NodeOf(bare, L"bare");
    bare->BuildGObj();
    EXPECT_EQ(bare->MeshM().getNumFaces(), wall->MeshM().getNumFaces());
}

TEST_F(MaxObjectStorageTest, AfterALoadTheFirstQueryBindsEveryObjectOnce)
{
    MaxObject* objs[3] = {NewObject(WallObj::kShortKey), NewObject(BoxObj::kShortKey), NewObject(WallObj::kShortKey)};
    Bytes files[3];
    for (int i = 0; i < 3; ++i) {
        INode* n = NodeOf(objs[i], L"o");
        (void)n;
        objs[i]->BuildGObj();
        files[i] = Saved(objs[i]);
    }
    // From here on only the bytes in files are used, not the objects that wrote them.
    maxsim::Reset();
    scene->SyncAll();
    MaxObject* loaded[3];
    for (int i = 0; i < 3; ++i) {
        // The class must match the one that wrote files[i]: the box is in the middle, between two
        // walls.
        loaded[i] = NewObject(i == 1 ? BoxObj::kShortKey : WallObj::kShortKey);
        ASSERT_EQ(LoadInto(loaded[i], files[i]), IO_OK);
        GetCOREInterface()->CreateObjectNode(loaded[i]);
        // Neither the load nor the new node binds the object; its wrap stays empty until the build
        // below.
        EXPECT_EQ(loaded[i]->GObjC().m_wrap.Obj(), nullptr);
    }
    // Building one object must bind all three, so the loop checks the two that were not built as
    // well.
    loaded[1]->BuildGObj();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(loaded[i]->scene_sync_pending);
        ASSERT_NE(loaded[i]->GObjC().m_wrap.Obj(), nullptr);
        // Each wrap must lead back to its own object's node; two of the objects are walls, so a
        // mix-up would not show in the class.
        EXPECT_EQ(MaxWrap::NodeOfWrap(*loaded[i]->GObjC().m_wrap.Obj()), loaded[i]->FindNode());
    }
    EXPECT_EQ(scene->ObjWrapsC().Count(), 3);
    // These two are already bound, so building them must not add wraps to the three in the scene.
    loaded[0]->BuildGObj();
    loaded[2]->BuildGObj();
    EXPECT_EQ(scene->ObjWrapsC().Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TreeOf(Saved(loaded[i])), TreeOf(files[i])) << i;
}

TEST_F(MaxObjectStorageTest, AnIndependentReaderChecksTheSavedContainer)
{
    MaxObject* box = NewObject(BoxObj::kShortKey);
    NodeOf(box, L"box");
    SizeBox(box, 2, 3, 4);
    box->BuildGObj();
    const Bytes saved = Saved(box);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kaldo_max_object_chunks";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "box.chunks").string();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the reader runs. The script below is written the same way.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));
    const std::string script = (dir / "read.py").string();
    // The '<' format reads little-endian without padding: a two-byte id and a four-byte length,
    // six bytes in all, with the length counting the content alone. The script prints 'end' only
    // if the last chunk stops exactly at the end of the file.
    std::ofstream(script) << "import struct,sys\n"
                             "b=open(sys.argv[1],'rb').read();at=0;out=[]\n"
                             "while at<len(b):\n"
                             "    i,n=struct.unpack_from('<HI',b,at);c=b[at+6:at+6+n];at+=6+n\n"
                             "    if i==0x8ff:\n"
                             "        N,=struct.unpack_from('<Q',c,0);k,=struct.unpack_from('<i',c,8)\n"
                             "        v=c[12:12+2*k].decode('utf-16-le')\n"
                             "        out.append('%x N=%s k=%d v=%s'%(i,'ok' if N==len(c)-8 else N,k,v))\n"
                             "    else:\n"
                             "        nv,=struct.unpack_from('<i',c,0);out.append('%x verts=%d'%(i,nv))\n"
                             "print(' '.join(out), 'end' if at==len(b) else 'cut')\n";
    // The reader takes the first four bytes of the mesh chunk as the vertex count, which must
    // match the live mesh.
    EXPECT_EQ(RunCommand("python3 '" + script + "' '" + file + "'"),
              "8fe verts=" + std::to_string(box->MeshM().getNumVerts()) + " 8ff N=ok k=8 v=5.510000 end\n");
    std::filesystem::remove_all(dir);
}
