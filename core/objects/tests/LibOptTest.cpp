/*
 * Checks a single library reference and the list cell that holds several of them, mostly through
 * their byte streams. ExportOf and ImportFrom carry a cell to bytes and back through a memory
 * block, and Cat joins the pieces of an expected stream. A reference also carries handles and
 * indexes as a cache, which copies share and the stream leaves out. The list tests build on the
 * single reference: the expected bytes of a list are its count and presence bytes around the
 * exports of its entries.
 */
#include <gtest/gtest.h>

#include "core/cell/values/EnumICell.h"
#include "core/cell/values/ValueCells.h"
#include "core/objects/LibOpt.h"
#include "testing/host/BlockBytes.h"

#include <memory>
#include <vector>

namespace {
template <class C>
C* ItemAt(const HCell& h, int i)
{
    // Gives null both for an absent tag and for a value of another class.
    Tag* t = h.TagValueAt(i);
    return t ? dynamic_cast<C*>(t->Value()) : nullptr;
}
}  // namespace

TEST(LibOpt, ALibraryReferenceIsAFileWithATypeAFolderAndAName)
{
    LibOpt lib;
    ASSERT_EQ(lib.TagCount(), 3);
    EXPECT_EQ(ItemAt<EnumICell>(lib, LibOpt::kLType)->Int(), -1);
    EXPECT_FALSE(lib.IsFile());
    struct Case {
        int type;
        const char* dir;
        const char* file;
        bool isFile;
    };
    // The type counts as well as the names: 0 is a valid type, while -1 makes the reference no
    // file even with "a" and "b" set.
    const Case cases[] = {
        {7, "a", "b", true}, {-1, "a", "b", false}, {7, "", "b", false}, {7, "a", "", false}, {0, "x", "y", true},
    };
    for (const Case& c : cases) {
        ItemAt<EnumICell>(lib, LibOpt::kLType)->IntM() = c.type;
        ItemAt<PathCell>(lib, LibOpt::kDir)->ValueM().SetString(c.dir);
        ItemAt<PathCell>(lib, LibOpt::kFile)->ValueM().SetString(c.file);
        EXPECT_EQ(lib.IsFile(), c.isFile) << c.type << c.dir << c.file;
        // DefaultTags must leave a reference as it is, type included, unlike the UV options, whose
        // sizes go back to 1.0.
        lib.DefaultTags();
        EXPECT_EQ(lib.IsFile(), c.isFile) << c.type << c.dir << c.file;
        EXPECT_EQ(ItemAt<EnumICell>(lib, LibOpt::kLType)->Int(), c.type);
    }
    lib.AllocTags();
    EXPECT_EQ(lib.TagCount(), 3);
}

TEST(LibOpt, ItemsAreFoundByTheirExactNames)
{
    // The second parameter needs an int; the result checked is the return value.
    int scratch = 0;
    EXPECT_EQ(LibOpt::StatTagFind("File", scratch), 2);
    EXPECT_EQ(LibOpt::StatTagFind("file", scratch), -1);
}

namespace {
std::vector<unsigned char> ExportOf(const Cell& cell)
{
    MemBlock block;
    MemBlockWriter writer(block);
    // A failed export is recorded against the running test, and the bytes written so far are still
    // returned.
    EXPECT_TRUE(cell.Export(writer, false));
    return BlockBytes(block);
}

bool ImportFrom(Cell& cell, const std::vector<unsigned char>& bytes, double version = 0)
{
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
    return cell.Import(reader, version, nullptr);
}

std::vector<unsigned char> Cat(std::initializer_list<std::vector<unsigned char>> parts)
{
    std::vector<unsigned char> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
}  // namespace

// The library layer's folder and file, here with the handle interface alone (objects_tests never
// links that layer).
class LibDir : public SHandleObj {};
// Empty classes are enough, since the test only holds such objects and counts their handles.
class LibFile : public SHandleObj {};

TEST(LibOpt, TheThreeArgumentReferenceAndItsCopyCarryTheCache)
{
    LibOpt lib(7, "a", "b");
    EXPECT_TRUE(lib.IsFile());
    // -1 marks an index that is not set; the constructor takes the type and the names but fills
    // none of the cache.
    EXPECT_EQ(lib.m_dirIndex, -1);
    EXPECT_EQ(lib.m_fileIndex, -1);
    EXPECT_STREQ(lib.FileName(), "b");
    EXPECT_FALSE(lib.m_typeDir.IsBound());

    SMaster<LibDir> typeDir(new LibDir()), dir(new LibDir());
    SMaster<LibFile> file(new LibFile());
    lib.m_typeDir = typeDir;
    lib.m_dir = dir;
    lib.m_file = file;
    lib.m_dirIndex = 2;
    lib.m_fileIndex = 5;
    {
        const LibOpt copy(lib);
        EXPECT_TRUE(copy == lib);
        EXPECT_EQ(copy.m_dirIndex, 2);
        EXPECT_EQ(copy.m_fileIndex, 5);
        EXPECT_EQ(copy.m_dir.Obj(), dir.Obj());
        EXPECT_EQ(copy.m_file.Obj(), file.Obj());
        // Three holders: the local master, lib and copy. The clone below makes it 4 for the file,
        // and copying an uncached reference over the clone brings it back to 3.
        for (const SSlaveBase* h : {&typeDir, &dir}) EXPECT_EQ(h->Count(), 3);
        EXPECT_EQ(file.Count(), 3);

        std::unique_ptr<LibOpt> clone(copy.Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_TRUE(*clone == lib);
        EXPECT_EQ(clone->m_fileIndex, 5);
        EXPECT_EQ(file.Count(), 4);

        // A copy over an earlier reference releases its handles.
        LibOpt other(2, "x", "y");
        other.Copy(LibOpt());
        EXPECT_FALSE(other.IsFile());
        clone->Copy(other);
        EXPECT_EQ(file.Count(), 3);
        EXPECT_EQ(clone->m_fileIndex, -1);
    }
    // copy and clone are gone with the block, which leaves the local master and lib.
    EXPECT_EQ(file.Count(), 2);
    // The cache is not part of the stored form.
    LibOpt plain(7, "a", "b");
    // lib still has its handles and the indexes 2 and 5, yet must give the same bytes as a
    // reference that never had them.
    EXPECT_EQ(ExportOf(lib), ExportOf(plain));
}

TEST(LibOptContCell, ThreeEntriesStreamAsCountThenPresenceAndData)
{
    LibOptContCell list;
    EXPECT_EQ(LibOptContCell::kBaseShortKey, ContCell::kShortKey);
    EXPECT_STREQ(LibOptContCell::kFullKey, "LibOptContCell");
    const LibOpt entries[] = {LibOpt(7, "a", "b"), LibOpt(), LibOpt(2, "Roofs", "Slate.shp")};
    Container<LibOpt> items;
    // The entries are locals of the test, so the container is handed clones.
    for (const LibOpt& e : entries) items.Move(e.Clone(), 1);
    list.Ini(items);
    EXPECT_FALSE(list.IsDASTR());
    EXPECT_FALSE(list.IsStringCell());
    const std::vector<unsigned char> bytes = ExportOf(list);
    // The count is four bytes, lowest first, then each entry has a presence byte of 01 before its
    // data. The default reference in the middle is present too, so it is written in full.
    EXPECT_EQ(bytes, Cat({HexBytes("03 00 00 00 01"), ExportOf(entries[0]), HexBytes("01"), ExportOf(entries[1]),
                          HexBytes("01"), ExportOf(entries[2])}));

    // Read back equal, at any list version (the entries read at version 0).
    for (double version : {0.0, 1.0}) {
        LibOptContCell back;
        ASSERT_TRUE(ImportFrom(back, bytes, version));
        ASSERT_EQ(back.Count(), 3);
        EXPECT_TRUE(back == list);
        EXPECT_STREQ(back.Name(0), "b");
        EXPECT_STREQ(back.Name(1), "");
        EXPECT_STREQ(back.Name(2), "Slate.shp");
        EXPECT_EQ(back.ItemStringCell(0), nullptr);
    }

    // An absent entry round-trips absent and reads as no name; it is not a default reference.
    list.m_cont.Reset();
    list.m_cont.Move(entries[0].Clone(), 1);
    list.m_cont.Move(nullptr, 1);
    const std::vector<unsigned char> holed = ExportOf(list);
    // An absent entry takes a single 00 byte with no data after it, yet it is included in the
    // count of 2.
    EXPECT_EQ(holed, Cat({HexBytes("02 00 00 00 01"), ExportOf(entries[0]), HexBytes("00")}));
    LibOptContCell back;
    ASSERT_TRUE(ImportFrom(back, holed));
    EXPECT_EQ(back.Count(), 2);
    EXPECT_EQ(back.At(1), nullptr);
    EXPECT_STREQ(back.Name(1), "");
    // An index past the end is allowed here: 7 in a list of two reads like the absent entry.
    EXPECT_STREQ(back.Name(7), "");
    EXPECT_EQ(ExportOf(back), holed);
    LibOptContCell copy;
    copy.Copy(back);
    EXPECT_TRUE(copy == back);
    EXPECT_EQ(copy.At(1), nullptr);
    // The same first entry followed by a default reference in place of the absent one. The two
    // lists must compare unequal, or the difference that the stream keeps would be lost in
    // comparisons.
    LibOptContCell filled;
    filled.Ini(items);
    filled.m_cont.Reset();
    filled.m_cont.Move(entries[0].Clone(), 1);
    filled.m_cont.Move(new LibOpt(), 1);
    EXPECT_FALSE(filled == back);
}

// A refused stream leaves the list as it was.
TEST(LibOptContCell, ABadCountOrEntryFailsAndKeepsTheList)
{
    LibOptContCell list;
    Container<LibOpt> one;
    one.Move(new LibOpt(7, "a", "b"), 1);
    list.Ini(one);
    const std::vector<unsigned char> good = ExportOf(list);
    // One byte short of a valid stream, so the count and the presence byte pass and the failure
    // comes inside the entry.
    std::vector<unsigned char> truncated(good.begin(), good.end() - 1);
    const std::vector<unsigned char> cases[] = {
        HexBytes("ff ff ff ff"),     // negative count
        HexBytes("02 00 00 00 00"),  // one past the bytes left
        HexBytes("01 00 00 00"),     // no presence byte
        truncated,                   // the entry cut short
        HexBytes("00 00"),           // no whole count
    };
    // Each stream meets a new cell that already holds one entry. Some of them fail only after the
    // count has been read, so Import must not touch the held list before the whole stream has been
    // accepted.
    for (const auto& bytes : cases) {
        LibOptContCell cell;
        cell.Ini(one);
        EXPECT_FALSE(ImportFrom(cell, bytes)) << bytes.size();
        ASSERT_EQ(cell.Count(), 1);
        EXPECT_STREQ(cell.Name(0), "b");
    }
    // The count may equal the bytes left (absent entries).
    LibOptContCell cell;
    // The smallest entry is one presence byte, so the bytes left are the upper bound for the
    // count. Here 2 entries meet 2 bytes and pass; the refused case above has the same count with
    // 1 byte left.
    EXPECT_TRUE(ImportFrom(cell, HexBytes("02 00 00 00 00 00")));
    EXPECT_EQ(cell.Count(), 2);
}
