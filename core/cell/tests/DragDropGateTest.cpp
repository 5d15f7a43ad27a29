/*
 * Exercises writing a dragged cell to a drop file on disk and reading it back through the same
 * gate. The fixture registers a gate cell and keeps pointers to it and its gate; the tests write
 * with WriteCell, inspect the raw bytes, and read with ReadCell or load a tree with GCell::Create.
 * Tests that expect a file call MakeFolder first, because WriteCell writes nothing while the
 * folder is absent. A refused read must still leave a plain Cell in the result.
 */
#include "core/cell/gates/DragDropGate.h"

#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/SysIO.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

class DragDropTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        TheTestSysIO().Reset();
        // The pointer is not kept: constructing the cell with the key enters it in s_gcelltable,
        // and the lookup below gets it back from there.
        new GCell(DragDropGate::s_key);
        cell = GCell::s_gcelltable.FindCell(DragDropGate::s_key);
        ASSERT_NE(cell, nullptr);
        gate = dynamic_cast<DragDropGate*>(cell->GateP());
        ASSERT_NE(gate, nullptr);
    }

    // The drop folder exists only when someone made it.
    void MakeFolder()
    {
        // Passing true creates the directory, as the IsDir check confirms. A failed ASSERT here
        // leaves only this helper, not the calling test.
        Path<char> folder;
        ASSERT_TRUE(sys.ObjDefer()->PathToUsersOstrafenPlatfVerDir(folder, true));
        ASSERT_TRUE(SysIO::IsDir(folder.Text()));
    }

    std::vector<unsigned char> DropFile() const
    {
        Path<char> path;
        // EXPECT, not ASSERT: gtest's fatal assertions need a function returning void, and this
        // one returns the bytes.
        EXPECT_TRUE(gate->GetPath(path));
        const std::string s = ReadTestFile(path.Text());
        return std::vector<unsigned char>(s.begin(), s.end());
    }

    // Writes straight to the gate's path, bypassing the gate, so a test can plant contents that
    // WriteCell would not produce.
    void SetDropFile(const std::vector<unsigned char>& bytes) const
    {
        Path<char> path;
        ASSERT_TRUE(gate->GetPath(path));
        ASSERT_TRUE(WriteTestFile(path.Text(), std::string(bytes.begin(), bytes.end())));
    }

    // Constructed before SetUp runs, so the paths the tests ask for lie under this temporary home.
    TempHome home;
    GCell* cell = nullptr;
    DragDropGate* gate = nullptr;
};

}  // namespace

TEST_F(DragDropTest, DropFileInTheUsersFolder)
{
    Path<char> path;
    // GetPath succeeds before any folder exists; it computes the path and creates nothing, which
    // the IsDir check further down relies on.
    ASSERT_TRUE(gate->GetPath(path));
    EXPECT_EQ(std::string(path.Text()),
              home.Joined("Library/Preferences/Ostrafen/" + std::string(sys.ObjDefer()->PlatfFullName()) +
                          "/ver5.5/drag_drop.kaldo"));
    EXPECT_TRUE(DragDropGateKey() == DragDropGateKey());
    EXPECT_EQ(DragDropGateKey().GateShortKey(), DragDropGate::kShortKey);

    // The folder is not made here: without it nothing is written.
    gate->WriteCell(IntCell(7));
    EXPECT_FALSE(gate->IsData());
    EXPECT_FALSE(SysIO::IsDir((home / "Library").c_str()));
    SMaster<Cell> result;
    EXPECT_FALSE(gate->ReadCell(result));
    ASSERT_NE(result.Obj(), nullptr);
    EXPECT_EQ(result->ShortKey(), Cell::kShortKey);
}

TEST_F(DragDropTest, SingleCellRoundTrip)
{
    MakeFolder();
    gate->WriteCell(IntCell(7));
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_TRUE(gate->IsData());
    const std::vector<unsigned char> bytes = DropFile();
    ASSERT_EQ(bytes.size(), 72u);
    // Six UTF-16 little-endian units, 12 bytes at offsets 56 to 67, which leaves four bytes at the
    // end of the 72.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 56, bytes.begin() + 68),
              HexBytes("3000 2e00 3000 3000 3000 3000"));  // "0.0000"

    SMaster<Cell> result;
    ASSERT_TRUE(gate->ReadCell(result));
    EXPECT_TRUE(*result.Obj() == IntCell(7));

    // Finishing a drop leaves an empty file; an open gate never reports data.
    ASSERT_TRUE(gate->Open(e_RW_Write));
    // The file still holds the earlier drop's place here, but the gate is open. After Close the
    // answer stays false for another reason: the finished file is empty.
    EXPECT_FALSE(gate->IsData());
    EXPECT_TRUE(gate->Close());
    EXPECT_FALSE(gate->IsData());
    EXPECT_FALSE(gate->ReadCell(result));
    // The result held the IntCell from the successful read, so a plain key shows that the failed
    // read replaced it.
    EXPECT_EQ(result->ShortKey(), Cell::kShortKey);
}

TEST_F(DragDropTest, TreeDragWrapsTheTreeInAnUnregisteredGateCell)
{
    MakeFolder();
    TestShape shape;
    shape.ConnectAdd(new HCell());
    const int registered = GCell::s_gcelltable.Count();
    // The second pass shows that the first drag left the registration intact and that an existing
    // drop file is overwritten, not appended to: the chunk count is 3 both times.
    for (int drag = 0; drag < 2; ++drag) {
        gate->WriteCell(shape);
        // The registered drag-and-drop cell and its gate are still the ones found by the key.
        EXPECT_EQ(GCell::s_gcelltable.FindCell(DragDropGate::s_key), cell);
        EXPECT_EQ(cell->GateP(), gate);
        EXPECT_EQ(GCell::s_gcelltable.Count(), registered);

        MemGate file;
        file.bytes = DropFile();
        ChunkList list;
        ASSERT_TRUE(file.LoadChunks(list)) << drag;
        // Parents come before their children: gate cell, shape, then the HCell, with each of the
        // first two counting one child.
        ASSERT_EQ(list.Count(), 3);
        EXPECT_EQ(list[0]->key, GCell::kShortKey);
        EXPECT_STREQ(list[0]->version.Text(), "5.5100");
        EXPECT_EQ(list[0]->childCount, 1);
        EXPECT_EQ(list[1]->key, TestShape::kShortKey);
        EXPECT_EQ(list[1]->childCount, 1);
        EXPECT_EQ(list[2]->key, HCell::kShortKey);
    }
    // Dragging leaves the source tree whole; the shape still has its child after two writes.
    EXPECT_EQ(shape.ChildCount(), 1);

    // A tree is no single cell for ReadCell; it loads as a gate-cell tree.
    SMaster<Cell> result;
    EXPECT_FALSE(gate->ReadCell(result));
    EXPECT_EQ(result->ShortKey(), Cell::kShortKey);
    // Holder gets a DragDropGate of its own and stays out of the table, so loading the tree does
    // not touch the registered cell.
    SObject<GCell> holder(new GCell(new DragDropGate(), GCell::Unregistered{}));
    ASSERT_TRUE(GCell::Create(holder));
    ASSERT_EQ(holder->ChildCount(), 1);
    EXPECT_EQ(holder->ChildAt(0)->ShortKey(), TestShape::kShortKey);
    EXPECT_NE(holder->GateP(), nullptr);
}

TEST_F(DragDropTest, DamagedOrForeignDropFilesAreRefused)
{
    MakeFolder();
    SMaster<Cell> result;

    ChunkList hierarchical;
    // One well-formed chunk, but for a GCell, which ReadCell must refuse even though the chunk
    // count is right.
    ASSERT_TRUE(AppendSingleCellChunk(hierarchical, GCell(), false));
    MemGate file;
    ASSERT_TRUE(file.SaveChunks(hierarchical));
    SetDropFile(file.bytes);
    EXPECT_FALSE(gate->ReadCell(result));
    EXPECT_EQ(result->ShortKey(), Cell::kShortKey);
    EXPECT_EQ(GCell::s_gcelltable.FindCell(DragDropGate::s_key), cell);

    gate->WriteCell(IntCell(7));
    std::vector<unsigned char> bytes = DropFile();
    // Flipping one bit keeps the length unchanged, so the refusal cannot come from a size check.
    bytes.back() ^= 0x40;  // damaged data
    SetDropFile(bytes);
    EXPECT_FALSE(gate->ReadCell(result));
    // In the 72-byte file the version text starts at offset 56, so 40 bytes end before it. The
    // flipped last byte is cut off too, leaving truncation as the cause.
    bytes.resize(40);  // cut short
    SetDropFile(bytes);
    EXPECT_FALSE(gate->ReadCell(result));
    EXPECT_FALSE(gate->IsOpen());

    // A cell whose import fails leaves a plain cell in the result.
    ChunkList shortValue;
    ASSERT_TRUE(AppendSingleCellChunk(shortValue, Cell(), false));
    // The chunk was built from a plain Cell; changing the key afterwards makes it claim an IntCell
    // without supplying a value to import.
    shortValue[0]->key = IntCell::kShortKey;  // IntCell with no data
    ASSERT_TRUE(file.SaveChunks(shortValue));
    SetDropFile(file.bytes);
    EXPECT_FALSE(gate->ReadCell(result));
    EXPECT_EQ(result->ShortKey(), Cell::kShortKey);
}

// A drop that fails part-way (its temporary file links to the full device) keeps the previous
// drop file.
TEST_F(DragDropTest, AFailedDropKeepsThePreviousFile)
{
#if defined(_WIN32)
    GTEST_SKIP() << "a full disk is a link to /dev/full here, which Windows has not";
#else
    MakeFolder();
    gate->WriteCell(IntCell(7));
    const std::vector<unsigned char> old = DropFile();
    // Without this, two empty reads would compare equal below and prove nothing.
    ASSERT_FALSE(old.empty());
    Path<char> path;
    ASSERT_TRUE(gate->GetPath(path));
    const std::string temp = std::string(path.Text()) + ".tmp";
    struct stat st;
    // lstat looks at the link itself instead of following it, so it fails only if nothing at all
    // has that name. A successful drop must leave no temporary file behind.
    EXPECT_NE(lstat(temp.c_str(), &st), 0);

    // Opening the temporary name now reaches /dev/full, where writes fail with a no-space error.
    ASSERT_EQ(symlink("/dev/full", temp.c_str()), 0);
    gate->WriteCell(IntCell(8));
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_EQ(DropFile(), old);
    EXPECT_NE(lstat(temp.c_str(), &st), 0) << "the temporary file is removed";
    SMaster<Cell> result;
    ASSERT_TRUE(gate->ReadCell(result));
    EXPECT_EQ(static_cast<IntCell*>(result.Obj())->Int(), 7);

    // The failure does not stick: once the link is gone, the next drop replaces the file as usual.
    gate->WriteCell(IntCell(9));
    ASSERT_TRUE(gate->ReadCell(result));
    EXPECT_EQ(static_cast<IntCell*>(result.Obj())->Int(), 9);
#endif
}
