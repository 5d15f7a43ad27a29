// The Cinema 4D shape library's refresh: the library by "ExLibType", stored and tag indexes kept
// in range, the name lists refilled when the library changes or their lengths differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/values/ContCell.h"
#include "core/cell/values/IntCell.h"
#include "core/options/Options.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dShapeLibrary.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {

// Two records: type 0 (1D) without folders, type 1 (2D) with folders A (two files), B (one), C (none).
class C4dShapeLibraryTest : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        root = m_home.Dir() + "/Lib";
        for (const char* f : {"ShapeLib2D/A", "ShapeLib2D/B", "ShapeLib2D/C", "ShapeLib1D"})
            std::filesystem::create_directories(root + "/" + f);
        for (const char* f : {"ShapeLib2D/A/a1.s2d", "ShapeLib2D/A/a2.s2d", "ShapeLib2D/B/b1.s2d"})
            std::ofstream(root + "/" + f) << "x";
        records[0].kind = 0;
        records[1].kind = 1;
        // The factory hands back the base type, so the cast picks out the Cinema 4D class and
        // gives null for another one. A fatal assertion in SetUp makes gtest skip the test body
        // but still run TearDown, where resetting an empty pointer does nothing.
        made.reset(dynamic_cast<C4dShapeLibrary*>(BShapeLibrary::Create()));
        ASSERT_NE(made, nullptr) << "the factory makes this build's library";
        lib = made.get();
        lib->IniElemRootPathNotify(nullptr, root.c_str(), SSlave<Cell>());
        // The library holds the addresses of the fixture's own records, which is why the tests can
        // compare m_current with &records[0] and read stored indexes straight from the array.
        for (st_LIB_OPTIONS& r : records) lib->m_records.Add(&r);
        type = owner.AddValueTag("LibType", new IntCell(0));
        // The library's type tag is bound to a tag of another cell, so a test switches libraries
        // by writing to type and then calling Refresh.
        dynamic_cast<ExTag*>(lib->TagAt(BShapeLibrary::kExLibType))->SetTag(*type);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, which would take owner, and the tag bound to the
        // library, before made. Resetting here lets the library go while that tag and the records
        // still live.
        made.reset();
        C4dPluginFixture::TearDown();
    }
    Tag* TagAt(int position) { return lib->TagValueAt(position); }
    void Set(int position, int value) { *TagAt(position)->IntDirt() = value; }
    std::vector<std::string> Names(int position)
    {
        std::vector<std::string> out;
        auto* list = dynamic_cast<StringContCell*>(TagAt(position)->Value());
        // A tag whose value is no string list fails the cast and reads as an empty list instead of
        // crashing.
        for (int i = 0; list && i < list->Count(); ++i) out.push_back(list->At(i)->Text());
        return out;
    }
    // The name at the index tag's place.
    std::string NameAt(int list, int index)
    {
        const std::vector<std::string> names = Names(list);
        const int i = TagAt(index)->Int();
        return i >= 0 && i < int(names.size()) ? names[std::size_t(i)] : std::string("-");
    }

    std::string root;
    st_LIB_OPTIONS records[2];
    std::unique_ptr<C4dShapeLibrary> made;
    C4dShapeLibrary* lib = nullptr;
    HCell owner;
    Tag* type = nullptr;
};

}  // namespace

TEST_F(C4dShapeLibraryTest, NegativeStoredIndexesLandInRangeAndTheTypeRefillsBothLists)
{
    struct Case {
        int storedFolder, storedFile, folder, file;
    };
    // With three folders an index wraps round: -1 gives 2, -7 gives 2 (-7 + 9), 1 stays 1 and 4
    // gives 1 (4 - 3).
    for (const Case& c : {Case{-1, 0, 2, 0}, Case{-7, 0, 2, 0}, Case{1, -1, 1, 0}, Case{4, 3, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.storedFolder) + " " + std::to_string(c.storedFile));
        *type->IntDirt() = 0;
        // Going back to type 0 makes each pass a real change of library, so the indexes written to
        // records[1] below are taken up afresh. It also shows that names left by the pass before
        // are cleared.
        lib->Refresh();
        EXPECT_EQ(lib->m_current, &records[0]);
        EXPECT_TRUE(Names(BShapeLibrary::kDirNames).empty());
        records[1].folder = c.storedFolder;
        records[1].file = c.storedFile;
        *type->IntDirt() = 1;
        lib->Refresh();
        ASSERT_EQ(lib->m_current, &records[1]);
        EXPECT_EQ(Names(BShapeLibrary::kDirNames).size(), 3u);
        EXPECT_EQ(TagAt(BShapeLibrary::kDirIndex)->Int(), c.folder);
        // The corrected index goes back into the record as well as into the tag.
        EXPECT_EQ(lib->m_current->folder, c.folder);
        EXPECT_GE(TagAt(BShapeLibrary::kFileIndex)->Int(), 0);
        // The file index is held only to a range, as the file count depends on the folder reached.
        // An empty folder has a count of 0, and max(1, 0) then leaves 0 as the one accepted index.
        EXPECT_LT(TagAt(BShapeLibrary::kFileIndex)->Int(), std::max(1, lib->m_files.Count()));
    }
}

TEST_F(C4dShapeLibraryTest, IndexTagsFollowTheFoldersAndFiles)
{
    *type->IntDirt() = 1;
    lib->Refresh();
    const std::vector<std::string> dirs = Names(BShapeLibrary::kDirNames);
    ASSERT_EQ(dirs.size(), 3u);
    // Places are looked up by name because directory listing order is not fixed by the standard
    // library.
    const int a = int(std::find(dirs.begin(), dirs.end(), "A") - dirs.begin());
    const int b = int(std::find(dirs.begin(), dirs.end(), "B") - dirs.begin());
    Set(BShapeLibrary::kDirIndex, a);
    lib->Refresh();
    EXPECT_EQ(Names(BShapeLibrary::kFileNames).size(), 2u);
    Set(BShapeLibrary::kFileIndex, 1);
    lib->Refresh();
    EXPECT_EQ(records[1].file, 1);
    // File index 1 was valid in A with its two files, but B has one, so the refresh has to correct
    // an index that was good a moment ago.
    Set(BShapeLibrary::kDirIndex, b);
    lib->Refresh();
    EXPECT_EQ(records[1].folder, b);
    EXPECT_EQ(Names(BShapeLibrary::kFileNames), (std::vector<std::string>{"b1.s2d"}));
    EXPECT_EQ(TagAt(BShapeLibrary::kFileIndex)->Int(), 0) << "an index past the files is 0";
    // If B stands at place 1, this writes -2, and -2 + 3 folders leads back to 1.
    Set(BShapeLibrary::kDirIndex, b - 3);
    lib->Refresh();
    EXPECT_EQ(TagAt(BShapeLibrary::kDirIndex)->Int(), b) << "a negative index of 3 folders";
    // Lists of the wrong length are refilled even when nothing changed.
    dynamic_cast<StringContCell*>(TagAt(BShapeLibrary::kDirNames)->Value())->m_cont.Reset();
    lib->Refresh();
    EXPECT_EQ(Names(BShapeLibrary::kDirNames).size(), 3u);
}
