/*
 * Runs a MaxShapeLibrary over a real folder tree and checks what Refresh leaves in its option
 * records, name lists and index tags. The tests write the type, folder or file index straight into
 * a tag, call Refresh, and read back the corrected indices and the names. The library works on the
 * fixture's own records and on a type tag held by a separate cell, so both have to outlive it.
 * Folders and files have to be on disk before the Refresh that is meant to list them.
 */
#include "hosts/max/MaxShapeLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/values/ContCell.h"
#include "core/cell/values/IntCell.h"
#include "core/options/Options.h"
#include "hosts/max/tests/MaxFixture.h"

namespace {

// A library of two types: 1D without folders, 2D with three folders (A: two files, B: one, C:
// none) below C:\Lib.
class MaxShapeLibraryTest : public MaxModuleTest {
protected:
    void SetUp() override
    {
        MaxModuleTest::SetUp();
        std::error_code ec;
        // Removes what an earlier run left behind, so the counts below depend on nothing but the
        // files made here. The overload with an error code reports a failure there instead of
        // throwing.
        std::filesystem::remove_all(At("C/Lib"), ec);
        for (const char* f : {"ShapeLib2D/A", "ShapeLib2D/B", "ShapeLib2D/C", "ShapeLib1D"})
            std::filesystem::create_directories(At(std::string("C/Lib/") + f));
        // Two, one and no files give the file index a count of 2, a count of 1 and an empty list
        // to work against. Each stream is a temporary that closes at the end of its statement, so
        // the files are complete before the library is made.
        for (const char* f : {"ShapeLib2D/A/a1.s2d", "ShapeLib2D/A/a2.s2d", "ShapeLib2D/B/b1.s2d"})
            std::ofstream(At(std::string("C/Lib/") + f)) << "x";
        records[0].kind = 0;
        records[1].kind = 1;
        // The cast gives null for any other class, so the assert below also checks that the base's
        // Create yields the Max class.
        made.reset(dynamic_cast<MaxShapeLibrary*>(BShapeLibrary::Create()));
        ASSERT_NE(made, nullptr);
        lib = made.get();
        lib->IniElemRootPathNotify(nullptr, "C:\\Lib", SSlave<Cell>());
        // The addresses are handed over, not copies: the tests compare m_current with &records[0]
        // and read the chosen folder and file back from records[1].
        for (st_LIB_OPTIONS& r : records) lib->m_records.Add(&r);
        // The library type lives in a tag of another cell. The library's kExLibType tag is pointed
        // at it, so SetType changes what the library reads without touching the library itself.
        type = owner.AddValueTag("LibType", new IntCell(0));
        dynamic_cast<ExTag*>(lib->TagAt(BShapeLibrary::kExLibType))->SetTag(*type);
    }
    void TearDown() override
    {
        // The library goes first, while the records and the type tag it refers to still exist and
        // before the base fixture takes the module down.
        made.reset();
        MaxModuleTest::TearDown();
    }
    Tag* TagAt(int position) { return lib->TagValueAt(position); }
    // Writes the value in place. No correction happens here, so a value out of range stays in the
    // tag until the next Refresh.
    void Set(int position, int value) { *TagAt(position)->IntDirt() = value; }
    void SetType(int value) { *type->IntDirt() = value; }
    // Copies the texts out of the list cell. A tag that holds no string list gives an empty
    // result, the same as an empty list.
    std::vector<std::string> Names(int position)
    {
        std::vector<std::string> out;
        auto* list = dynamic_cast<StringContCell*>(TagAt(position)->Value());
        for (int i = 0; list && i < list->Count(); ++i) out.push_back(list->At(i)->Text());
        return out;
    }
    // The address serves as an identity: if it is the same after a Refresh, the list was not
    // rebuilt. It is null for an empty list, so the comparison means something only while names
    // are listed.
    const void* FirstName(int position)
    {
        auto* list = dynamic_cast<StringContCell*>(TagAt(position)->Value());
        return list && list->Count() ? list->At(0) : nullptr;
    }

    st_LIB_OPTIONS records[2];
    std::unique_ptr<MaxShapeLibrary> made;
    MaxShapeLibrary* lib = nullptr;
    HCell owner;
    Tag* type = nullptr;
};

TEST_F(MaxShapeLibraryTest, SwitchingTheTypeRebuildsBothListsOnce)
{
    lib->Refresh();
    EXPECT_EQ(lib->m_current, &records[0]);
    EXPECT_EQ(lib->m_dirs.Count(), 0);
    EXPECT_TRUE(Names(BShapeLibrary::kDirNames).empty());
    EXPECT_TRUE(Names(BShapeLibrary::kFileNames).empty());

    SetType(1);
    // Both indices are out of range when the type changes. Wrapping would give 7 % 3 = 1 and 9 % 2
    // = 1, so the zeros expected below show that a type switch resets them instead.
    Set(BShapeLibrary::kDirIndex, 7);
    Set(BShapeLibrary::kFileIndex, 9);
    lib->Refresh();
    EXPECT_EQ(lib->m_current, &records[1]);
    EXPECT_EQ(Names(BShapeLibrary::kDirNames), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names(BShapeLibrary::kFileNames), (std::vector<std::string>{"a1.s2d", "a2.s2d"}));
    EXPECT_EQ(TagAt(BShapeLibrary::kDirIndex)->Int(), 0);
    EXPECT_EQ(TagAt(BShapeLibrary::kFileIndex)->Int(), 0);
    EXPECT_EQ(lib->PageIndex(), 0);
    EXPECT_STREQ(lib->FolderName(2).Text(), L"C");
    EXPECT_STREQ(lib->ItemName(1).Text(), L"a2.s2d");
    // An index past the two files gives an empty text, not a failure.
    EXPECT_STREQ(lib->ItemName(5).Text(), L"");

    // Nothing changed: no rescan and no list rebuilt.
    const void* dirName = FirstName(BShapeLibrary::kDirNames);
    const void* fileName = FirstName(BShapeLibrary::kFileNames);
    const WFILE* file0 = lib->m_files[0];
    lib->Refresh();
    EXPECT_EQ(FirstName(BShapeLibrary::kDirNames), dirName);
    EXPECT_EQ(FirstName(BShapeLibrary::kFileNames), fileName);
    EXPECT_EQ(lib->m_files[0], file0);

    // Another folder: its files listed; a file index at the count becomes 0.
    Set(BShapeLibrary::kDirIndex, 1);
    // Index 1 is valid in A but equals the count in B, and 1 % 1 = 0.
    Set(BShapeLibrary::kFileIndex, 1);
    lib->Refresh();
    EXPECT_EQ(records[1].folder, 1);
    EXPECT_EQ(Names(BShapeLibrary::kFileNames), (std::vector<std::string>{"b1.s2d"}));
    EXPECT_EQ(TagAt(BShapeLibrary::kFileIndex)->Int(), 0);
    Set(BShapeLibrary::kDirIndex, 0);
    lib->Refresh();
    Set(BShapeLibrary::kFileIndex, 1);
    lib->Refresh();
    EXPECT_EQ(records[1].file, 1);
    EXPECT_EQ(lib->PageIndex(), 1);
}

TEST_F(MaxShapeLibraryTest, StoredTagsOutOfRangeStayInRange)
{
    SetType(99);  // outside the type list: type 0
    lib->Refresh();
    EXPECT_EQ(lib->m_current, &records[0]);
    // The type is switched in a Refresh of its own, because a switch resets both indices and would
    // wipe out the -4 set next.
    SetType(1);
    lib->Refresh();
    Set(BShapeLibrary::kDirIndex, -4);  // ((-4 % 3) + 3) % 3 = 2
    lib->Refresh();
    EXPECT_EQ(TagAt(BShapeLibrary::kDirIndex)->Int(), 2);
    EXPECT_EQ(records[1].folder, 2);
    EXPECT_TRUE(Names(BShapeLibrary::kFileNames).empty());
    Set(BShapeLibrary::kDirIndex, 0);
    // Folder and file index change in the same Refresh, so the new folder's count has to be the
    // modulus: A has two files and ((-1 % 2) + 2) % 2 = 1.
    Set(BShapeLibrary::kFileIndex, -1);  // modulo 2: 1
    lib->Refresh();
    EXPECT_EQ(TagAt(BShapeLibrary::kFileIndex)->Int(), 1);
    EXPECT_TRUE(lib->Validate());
}

TEST_F(MaxShapeLibraryTest, TheKeyOfBShapeLibraryMakesTheMaxLibrary)
{
    // The lookup by key needs the class table, which this call fills.
    LibInitialize();
    std::unique_ptr<Cell> byKey(Cell::CreateByKey(BShapeLibrary::kShortKey));
    EXPECT_NE(dynamic_cast<MaxShapeLibrary*>(byKey.get()), nullptr);
    // The Max class answers with the base's key, so cells stored under that key come back as the
    // host's own class.
    EXPECT_EQ(byKey->ShortKey(), BShapeLibrary::kShortKey);
    LibShutdown();
}

TEST_F(MaxShapeLibraryTest, NoFoldersMarksOnlyTheIndexTags)
{
    // The folders are removed before the first Refresh, so the first scan of type 1 meets a root
    // that exists but is empty.
    std::filesystem::remove_all(At("C/Lib/ShapeLib2D"));
    std::filesystem::create_directories(At("C/Lib/ShapeLib2D"));
    SetType(1);
    lib->Refresh();
    EXPECT_EQ(lib->m_current, &records[1]);
    EXPECT_EQ(lib->m_dirs.Count(), 0);
    // The index tags keep their values (they are only marked).
    EXPECT_EQ(TagAt(BShapeLibrary::kDirIndex)->Int(), 0);
    EXPECT_EQ(TagAt(BShapeLibrary::kFileIndex)->Int(), 0);
    EXPECT_TRUE(Names(BShapeLibrary::kDirNames).empty());
    EXPECT_TRUE(Names(BShapeLibrary::kFileNames).empty());
}

}  // namespace
