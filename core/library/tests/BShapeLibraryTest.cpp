/*
 * Exercises BShapeLibrary against a library tree on disk, with scripted dialog answers. A test
 * puts folders and files under the root, registers option records and selects one, so that the
 * library scans that record's type folder and loads its shapes. It then checks the lists, the
 * folder and file indices kept in the record, and the recorded messages. Dialog answers are queued
 * in TheTestSysIO before the call that asks for them; that recorder is shared state, so the
 * fixture clears it around each test. Most tests also check from a second thread that the
 * library's lock was released.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/cell/values/IntCell.h"
#include "core/edit/Clone.h"
#include "core/foundation/BFile.h"
#include "core/library/BShapeLibrary.h"
#include "core/library/Shape2D.h"
#include "core/library/Shape3D.h"
#include "core/library/tests/LibraryFiles.h"
#include "core/options/Options.h"
#include "testing/library/LibraryFixtures.h"

namespace {

// The records' messages as "kind|text|text2".
std::vector<std::string> Messages()
{
    std::vector<std::string> out;
    const TestSysIO& io = TheTestSysIO();
    for (int i = 0; i < io.messages.Count(); ++i)
        out.push_back(std::to_string(int(io.messages[i]->kind)) + "|" + io.messages[i]->text.Text() + "|" +
                      io.messages[i]->text2.Text());
    return out;
}

// Kind 2 is an error message. With b left out the text still ends in a bar: Err("File name too
// short!") gives "2|File name too short!|", as Messages() prints an empty second text.
std::string Err(const char* a, const char* b = "") { return std::string("2|") + a + "|" + b; }

// Members are destroyed in reverse order of declaration, so lib goes before the elements and the
// root folder it was given in SetUp.
struct LibraryTest : ::testing::Test {
    LibRoot root;
    TestLibElements elements;
    BShapeLibrary lib;
    // The library is handed the addresses of these records, not copies: m_current points into this
    // array, and tests compare it with &records[n] or change the selected indices through it.
    st_LIB_OPTIONS records[3];

    void SetUp() override
    {
        TheTestSysIO().Reset();
        lib.IniElemRootPathNotify(&elements, root.Root().c_str(), SSlave<Cell>());
    }
    void TearDown() override { TheTestSysIO().Reset(); }

    // Registers one record of the type (-1: the primitive) and selects it.
    void Select(int type, int primitive = -1)
    {
        records[0].kind = type;
        records[0].primitive = primitive;
        records[0].folder = 0;
        records[0].file = 0;
        // Add appends while the next line selects index 0. A test that calls Select a second time
        // first sets m_records.m_count to 0, or the list would hold the address of records[0]
        // twice.
        lib.m_records.Add(&records[0]);
        lib.ChangeLibIndex_LOCK(0, true);
    }
    // Tests look folders up by name so that they need not assume the order in which the scan lists
    // them; -1 means the folder is not listed.
    int DirIndex(const char* name) const
    {
        for (int i = 0; i < lib.m_dirs.Count(); ++i)
            if (std::strcmp(lib.m_dirs[i]->name, name) == 0) return i;
        return -1;
    }
    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < lib.m_files.Count(); ++i) out.push_back(lib.m_files[i]->name);
        // Sorted, so that expectations do not depend on the order of the scan.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The lock is free for another thread.
    bool Unlocked()
    {
        int status = 0;
        // The attempt has to come from another thread: the calling thread could be the one still
        // holding the lock, and trying again there would not show that others can get in.
        std::thread t([&] {
            status = lib.LockM().TryLock();
            if (status == 1) lib.LockM().Unlock();
        });
        // The join comes before status is read, so the write in the thread is finished and visible
        // here.
        t.join();
        return status == 1 && lib.Validate();
    }
};

TEST_F(LibraryTest, SelectionTakesTheIndexModuloTheRecords)
{
    // With no records there is nothing to take a modulo of; the selection must become null instead
    // of dividing by zero.
    lib.ChangeLibIndex_LOCK(1, true);
    EXPECT_EQ(lib.m_current, nullptr);
    for (st_LIB_OPTIONS& r : records) {
        r.kind = -1;
        r.primitive = -1;
        lib.m_records.Add(&r);
    }
    // With three records, 5 gives 5 % 3 = 2 and 3 gives 0. A negative index does not wrap round:
    // -4 ends at record 0, not at 2.
    for (auto [index, record] : std::vector<std::pair<int, int>>{{5, 2}, {-4, 0}, {1, 1}, {3, 0}}) {
        lib.ChangeLibIndex_LOCK(index, true);
        EXPECT_EQ(lib.m_current, &records[record]) << index;
        EXPECT_TRUE(Unlocked());
    }
}

// Adds nothing to its base; it exists as a distinct type that dynamic_cast can tell from a plain
// BShapeLibrary.
struct HostLibrary : BShapeLibrary {};

TEST_F(LibraryTest, TheRegistryMakesTheHostsClassAndTheLinkedEnumerationSelects)
{
    std::unique_ptr<Cell> base(Cell::CreateByKey(BShapeLibrary::kShortKey));
    EXPECT_NE(dynamic_cast<BShapeLibrary*>(base.get()), nullptr);
    // SetFactory hands back the factory it replaces. The factory is shared by the whole process,
    // so it is put back below; otherwise later tests would be given HostLibrary objects too.
    const BShapeLibrary::Factory old = BShapeLibrary::SetFactory([]() -> BShapeLibrary* { return new HostLibrary(); });
    std::unique_ptr<Cell> host(Cell::CreateByKey(BShapeLibrary::kShortKey));
    EXPECT_NE(dynamic_cast<HostLibrary*>(host.get()), nullptr);
    BShapeLibrary::SetFactory(old);

    for (st_LIB_OPTIONS& r : records) {
        r.kind = -1;
        r.primitive = -1;
        lib.m_records.Add(&r);
    }
    HCell owner;
    // The index comes from a tag of another cell, linked to the library's own tag. RefreshFromTags
    // reads it through the link: 4 modulo the three records selects record 1.
    Tag* index = owner.AddValueTag("LibI", new IntCell(4));
    dynamic_cast<ExTag*>(lib.TagAt(BShapeLibrary::kExLibType))->SetTag(*index);
    lib.RefreshFromTags();
    EXPECT_EQ(lib.m_current, &records[1]);
    EXPECT_TRUE(Unlocked());
}

TEST_F(LibraryTest, PrimitiveRecordsBuildOneShapeAndNoLists)
{
    // Kind -1 means no library type, so the shape comes from the primitive number and no folder is
    // scanned: 2 builds the unit box, 1 the square tested further down.
    Select(-1, 2);
    EXPECT_EQ(lib.m_dirs.Count(), 0);
    EXPECT_EQ(lib.m_files.Count(), 0);
    ASSERT_EQ(lib.m_loaded.Count(), 1);
    Shape3D* box = dynamic_cast<Shape3D*>(lib.m_loaded[0]);
    ASSERT_NE(box, nullptr);
    ASSERT_GT(box->m_mesh.pnts.Count(), 0);
    // The bounds start inverted, low at 1e9 and high at -1e9, so the first point replaces both.
    Vec3<double> lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    for (int i = 0; i < box->m_mesh.pnts.Count(); ++i)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], box->m_mesh.pnts.pos[i][k]);
            hi[k] = std::max(hi[k], box->m_mesh.pnts.pos[i][k]);
        }
    EXPECT_EQ(lo, Vec3<double>(0, 0, 0));
    EXPECT_EQ(hi, Vec3<double>(1, 1, 1));
    EXPECT_EQ(lib.PresetCount(), 1);
    EXPECT_EQ(lib.ShapeM(), box);

    // Empties the list by its count alone, so that Select registers the reused record once.
    lib.m_records.m_count = 0;
    Select(-1, 1);
    ASSERT_EQ(lib.m_loaded.Count(), 1);
    Shape2D* square = dynamic_cast<Shape2D*>(lib.m_loaded[0]);
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->m_curs.curs.Count(), 1);
    const Points<double>& p = square->m_curs.pnts;
    // At least four, not exactly four, so a closed curve may repeat its first point; each
    // coordinate must still lie on the square from 0.1 to 0.9.
    ASSERT_GE(p.Count(), 4);
    for (int i = 0; i < p.Count(); ++i) {
        EXPECT_TRUE(p.pos[i][0] == 0.1 || p.pos[i][0] == 0.9) << i;
        EXPECT_TRUE(p.pos[i][1] == 0.1 || p.pos[i][1] == 0.9) << i;
    }
    EXPECT_TRUE(Unlocked());
}

TEST_F(LibraryTest, EveryFileKindIsListedAndTheRootMustFit)
{
    root.Put(LIB_WINDOW, "f", "a.s3d", libfiles::kN1);
    root.Put(LIB_WINDOW, "f", "b.s1d", libfiles::kS1V1);
    Select(LIB_WINDOW);
    ASSERT_EQ(lib.m_dirs.Count(), 1);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"a.s3d", "b.s1d"}));
    // Both kinds are loaded as well as listed: m_loaded holds one shape for each entry of m_files.
    EXPECT_EQ(lib.m_loaded.Count(), 2);
    EXPECT_TRUE(Messages().empty());

    // No root, and a root that leaves no room for the sub-folder: the initialisation error.
    const std::string longRoot = root.Root() + "/" + std::string(250 - root.Root().size(), 'r');
    // The second root is 251 characters long: the real root, a slash, and 250 minus the root's
    // length in r's. This needs a real root shorter than 250 characters, as the subtraction is
    // unsigned.
    for (const std::string& r : {std::string(), longRoot}) {
        TheTestSysIO().Reset();
        lib.IniElemRootPathNotify(&elements, r.c_str(), SSlave<Cell>());
        lib.ChangeLibIndex_LOCK(0, true);
        EXPECT_EQ(Messages(), (std::vector<std::string>{Err("Shape Library fails to initialize!",
                                                            "Please set the preset path in KALDO Options panel.")}))
            << r.size();
        // The folder found by the earlier good selection must be gone, so a failed start leaves no
        // stale list behind.
        EXPECT_EQ(lib.m_dirs.Count(), 0);
        EXPECT_TRUE(Unlocked());
    }
    struct stat st;
    // The library must not have created the overlong root while trying to use it.
    EXPECT_NE(::stat(longRoot.c_str(), &st), 0);
}

TEST_F(LibraryTest, DeletingFoldersAndFilesMovesTheIndices)
{
    for (int i = 0; i < 5; ++i) root.Put(LIB_DOOR, "f", "d" + std::to_string(i) + ".s3d", libfiles::kN1);
    ::mkdir((root.Root() + "/ShapeLibDoor/g").c_str(), 0700);
    Select(LIB_DOOR);
    lib.ChangeDirIndex_LOCK(DirIndex("f"));
    ASSERT_EQ(lib.m_files.Count(), 5);
    // Deleting file 0 of five keeps index 0, where the next file has moved up. Four remain, so
    // index 3 is the last; deleting it moves the index back to 2.
    for (auto [index, after] : std::vector<std::pair<int, int>>{{0, 0}, {3, 2}}) {
        lib.m_current->file = index;
        // Copied before the deletion, because the entry that holds the path leaves the list.
        const std::string path = lib.m_files[index]->fullPath;
        EXPECT_TRUE(lib.delPreset_LOCK());
        EXPECT_EQ(lib.m_current->file, after);
        EXPECT_FALSE(SysIO::IsFile(path.c_str()));
        EXPECT_TRUE(Unlocked());
    }
    EXPECT_EQ(lib.m_files.Count(), 3);

    // A folder with files is kept, with the message; false.
    EXPECT_FALSE(lib.DelLibDir_LOCK());
    EXPECT_EQ(Messages(), (std::vector<std::string>{Err("Current library in not empty!")}));
    EXPECT_EQ(lib.m_dirs.Count(), 2);

    // Folder g is empty, so it can be deleted; the selection then falls on the one folder left,
    // index 0.
    lib.ChangeDirIndex_LOCK(DirIndex("g"));
    EXPECT_TRUE(lib.DelLibDir_LOCK());
    ASSERT_EQ(lib.m_dirs.Count(), 1);
    EXPECT_EQ(lib.m_current->folder, 0);
    lib.ChangeDirIndex_LOCK(0);
    // Three files remain, so the last two of the five calls run on an empty list and must do no
    // harm. The folder is then empty and can be deleted.
    for (int i = 0; i < 5; ++i) lib.delPreset_LOCK();
    EXPECT_TRUE(lib.DelLibDir_LOCK());
    // -1 stands for no folder selected, and the file list is empty with it.
    EXPECT_EQ(lib.m_current->folder, -1);
    EXPECT_EQ(lib.m_files.Count(), 0);
    // Again, with no folder left: nothing happens.
    EXPECT_FALSE(lib.DelLibDir_LOCK());
    EXPECT_EQ(lib.m_current->folder, -1);
    EXPECT_TRUE(Unlocked());
}

TEST_F(LibraryTest, SavingOffersTheNameAsksBeforeOverwritingAndKeepsListsOnFailure)
{
    // No folder: the library-empty message.
    Select(LIB_DOOR);
    auto fresh = [&] { return new Shape3D(elements, LIB_DOOR); };
    // A refused save leaves the shape with the caller, so the test owns this one and can offer it
    // again and again.
    std::unique_ptr<Shape3D> refused(fresh());
    EXPECT_FALSE(lib.movePreset_LOCK("x", refused.get()));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Err("Library is empty!", "Create a new lib folder.")}));

    root.Put(LIB_DOOR, "f", "door.s3d", libfiles::kN1);
    root.Put(LIB_DOOR, "f", "other.s3d", libfiles::kN1);
    // Selecting the record again rescans the disk and picks up the folder and files just written.
    lib.ChangeLibIndex_LOCK(0, true);
    TheTestSysIO().Reset();
    // Offered names.
    for (auto [given, offered] : std::vector<std::pair<const char*, const char*>>{
             {"x/y.z/name.s3d", "x/y.z/name"}, {"old.2/name", "old.2/name"}, {"plain.s3d", "plain"}}) {
        // The dialog is cancelled, so nothing is saved; the name it offered can still be read from
        // the recorded titles.
        TheTestSysIO().AddAnswer(false, nullptr);
        EXPECT_FALSE(lib.movePreset_LOCK(given, refused.get()));
        ASSERT_GT(TheTestSysIO().dialogTitles.Count(), 0);
        const int last = TheTestSysIO().dialogTitles.Count() - 1;
        // Just the extension of the last path part is cut. The dots in the folders "y.z" and
        // "old.2" stay, and so does the folder path.
        EXPECT_STREQ(TheTestSysIO().dialogTitles[last]->Text(), offered) << given;
    }

    // The overwrite question confirmed: one record of that name, at the end, with the new object.
    TheTestSysIO().Reset();
    TheTestSysIO().AddAnswer(true, "door");
    // Answers the overwrite question with OK. It is queued apart from the typed name, which
    // answers the earlier dialog.
    TheTestSysIO().okCancelAnswers.Add(1);
    // A plain pointer, since a successful save puts the shape itself into m_loaded and the test
    // must not delete it.
    Shape3D* saved = fresh();
    saved->m_size = Vec3<double>(1, 2, 3);
    ASSERT_TRUE(lib.movePreset_LOCK("door.s3d", saved));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"3|Save Preset.|Overwrite existing file?"}));
    // The count stays at two: the old door.s3d entry is dropped and the new one appended, which
    // moves other.s3d to index 0 and the selection to 1.
    ASSERT_EQ(lib.m_files.Count(), 2);
    EXPECT_STREQ(lib.m_files[1]->name, "door.s3d");
    EXPECT_STREQ(lib.m_files[0]->name, "other.s3d");
    EXPECT_EQ(lib.m_loaded[1], saved);
    EXPECT_EQ(lib.m_current->file, 1);
    EXPECT_TRUE(Unlocked());

    // A folder at the target path makes the write fail: lists and disk as they were.
    ::mkdir((root.PathOf(LIB_DOOR, "f", "blocked.s3d")).c_str(), 0700);
    TheTestSysIO().Reset();
    TheTestSysIO().AddAnswer(true, "blocked");
    // The typed name "blocked" becomes blocked.s3d, the path now taken by a folder. The failed
    // write must leave refused with the test and the earlier saved shape in its place.
    EXPECT_FALSE(lib.movePreset_LOCK("", refused.get()));
    EXPECT_EQ(lib.m_files.Count(), 2);
    EXPECT_EQ(lib.m_loaded.Count(), 2);
    EXPECT_EQ(lib.m_loaded[1], saved);
    EXPECT_TRUE(Unlocked());
}

TEST_F(LibraryTest, FileRecordsRefuseBadNamesAndShortenLongOnes)
{
    const std::string folder = root.Root() + "/ShapeLibDoor/f";
    ::mkdir(folder.c_str(), 0700);
    Container<WFILE> files;
    // Starts at a value that no failure leaves behind, so the first refusal shows that AddFile
    // sets the position to -1.
    int position = 7;
    struct Case {
        const char* name;
        std::vector<std::string> messages;
    };
    const Case refused[] = {
        {nullptr, {Err("File name missing!")}},
        {"a", {Err("File name too short!")}},
        {"sub/arch", {Err("Invalid file name!", "Use a name without folders or special characters.")}},
        {"..", {Err("Invalid file name!", "Use a name without folders or special characters.")}},
        {"a\\b", {Err("Invalid file name!", "Use a name without folders or special characters.")}},
    };
    for (const Case& c : refused) {
        TheTestSysIO().Reset();
        EXPECT_FALSE(BShapeLibrary::AddFile(files, position, folder.c_str(), c.name, ".s3d"));
        EXPECT_EQ(Messages(), c.messages) << (c.name ? c.name : "null");
        EXPECT_EQ(position, -1);
    }
    EXPECT_EQ(files.Count(), 0);

    // A 259-character name is shortened to fit 260 characters with its extension.
    TheTestSysIO().Reset();
    const std::string longName(259, 'n');
    ASSERT_TRUE(BShapeLibrary::AddFile(files, position, folder.c_str(), longName.c_str(), ".s3d"));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Err("Name was too long!", "It has been reduced.")}));
    // The 260 characters cover the folder, the slash, the name and the extension. With a folder of
    // 60 characters the name is cut to 260 - 60 - 1 - 4 = 195.
    EXPECT_EQ(std::strlen(files[0]->fullPath), 260u);

    // A folder that leaves fewer than two characters: refused.
    TheTestSysIO().Reset();
    // 254 characters of folder, a slash and the four of ".s3d" make 259, which leaves one
    // character of the 260 for a name.
    const std::string deep(254, 'd');
    EXPECT_FALSE(BShapeLibrary::AddFile(files, position, deep.c_str(), "name", ".s3d"));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Err("File name too short!")}));

    // A file on disk that the list does not hold (another case): asked, and cancelled.
    TheTestSysIO().Reset();
    WriteTestFile(folder + "/Door.s3d", libfiles::kN1);
    // No OK was queued, so the question counts as cancelled and the list keeps just the long name
    // added above.
    EXPECT_FALSE(BShapeLibrary::AddFile(files, position, folder.c_str(), "Door", ".s3d"));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"3|Save Preset.|Overwrite existing file?"}));
    EXPECT_EQ(files.Count(), 1);
}

TEST_F(LibraryTest, NewFoldersArePlainNamesInsideTheTypeFolder)
{
    Select(LIB_FENCE);
    // A typed name that is no plain name is refused with an error; a cancel quietly.
    for (const std::string& bad : {std::string("../out"), std::string(".."), std::string(259, 'x'), std::string()}) {
        TheTestSysIO().Reset();
        // An empty text is queued as a cancelled dialog, the others as confirmed ones.
        TheTestSysIO().AddAnswer(!bad.empty(), bad.c_str());
        EXPECT_FALSE(lib.AddLibDir_LOCK()) << bad;
        EXPECT_EQ(lib.m_dirs.Count(), 0);
        // True for the two inputs that record no message here, the cancel and the 259-character
        // name; "../out" and ".." each record one error. The call returns false for all four.
        const bool plain = bad.empty() || bad.size() == 259;
        ASSERT_EQ(TheTestSysIO().messages.Count(), plain ? 0 : 1) << bad;
        if (!plain) {
            EXPECT_STREQ(TheTestSysIO().messages[0]->text.Text(), "Invalid folder name!") << bad;
        }
    }
    struct stat st;
    // Seen from the type folder, "../out" would be a folder directly under the root; it must not
    // exist.
    EXPECT_NE(::stat((root.Root() + "/out").c_str(), &st), 0);
    TheTestSysIO().AddAnswer(true, "posts");
    EXPECT_TRUE(lib.AddLibDir_LOCK());
    ASSERT_EQ(lib.m_dirs.Count(), 1);
    EXPECT_EQ(lib.m_current->folder, 0);
    EXPECT_TRUE(SysIO::IsDir((root.Root() + "/ShapeLibFence/posts").c_str()));
    EXPECT_TRUE(Unlocked());
}

TEST_F(LibraryTest, FindingFilesByPathAndByName)
{
    root.Put(LIB_WINDOW, "a", "x.s3d", libfiles::kN1);
    root.Put(LIB_WINDOW, "b", "y.s3d", libfiles::kN1);
    root.Put(LIB_WINDOW, "b", "z.s3d", libfiles::kN1);
    Select(LIB_WINDOW);
    const int a = DirIndex("a"), b = DirIndex("b");
    lib.ChangeDirIndex_LOCK(a);

    const std::string z = root.PathOf(LIB_WINDOW, "b", "z.s3d");
    // The full path leads to another folder than the selected one, so a hit moves the folder index
    // from a to b along with the file index.
    ASSERT_TRUE(lib.ChangeFileIndex_LOCK(z.c_str()));
    EXPECT_EQ(lib.m_current->folder, b);
    EXPECT_STREQ(lib.m_files[lib.m_current->file]->name, "z.s3d");

    // A failed search rescans the folder it restored.
    lib.ChangeDirIndex_LOCK(a);
    lib.m_current->file = 0;
    EXPECT_FALSE(lib.ChangeFileIndex_LOCK((root.Root() + "/missing.s3d").c_str()));
    // The search may walk through other folders, so after a miss both the folder index and the
    // file list must be those of a again.
    EXPECT_EQ(lib.m_current->folder, a);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"x.s3d"}));

    EXPECT_EQ(lib.ChangeFileIndex_LOCK(LIB_WINDOW, "", ""), -1);
    EXPECT_EQ(lib.ChangeFileIndex_LOCK(LIB_WINDOW, "b", "y.s3d"), 0);
    EXPECT_EQ(lib.m_current->folder, b);
    EXPECT_STREQ(lib.m_files[lib.m_current->file]->name, "y.s3d");
    // Texts that live in the lists the search rescans.
    EXPECT_EQ(lib.ChangeFileIndex_LOCK(LIB_WINDOW, lib.m_dirs[b]->name, lib.m_files[lib.m_current->file]->name), 0);
    // The path passed in belongs to an entry of the list being searched, so the search must not
    // depend on that entry outliving a rescan.
    EXPECT_TRUE(lib.ChangeFileIndex_LOCK(lib.m_files[lib.m_current->file]->fullPath));
    EXPECT_STREQ(lib.m_files[lib.m_current->file]->name, "y.s3d");
    EXPECT_TRUE(Unlocked());
}

TEST_F(LibraryTest, TheVariantFilterKeepsMatchingFilesAndTheSceneReadsTheCurrentShape)
{
    for (int i = 0; i < 3; ++i)
        root.Put(LIB_WINDOW, "f", "w" + std::to_string(i) + ".s3d", libfiles::WithVariant(i == 0 ? 0 : 2));
    // The filter has to be filled before the selection, because the scan applies it: w0 has
    // variant 0 and is left out, w1 and w2 have variant 2.
    lib.m_filter.Add(2);
    Select(LIB_WINDOW);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"w1.s3d", "w2.s3d"}));
    // The file is read by name, so its variant can be asked for although the filter keeps it off
    // the list.
    EXPECT_EQ(lib.LoadShapeSubtype(0, "f", "w0.s3d"), 0);
    EXPECT_TRUE(lib.CalcShapeValid(0, "f", "w1.s3d"));
    EXPECT_FALSE(lib.CalcShapeValid(0, "f", "w0.s3d"));
    lib.m_filter.m_count = 0;
    // An empty filter matches nothing in this check, though a scan without a filter lists files of
    // any variant.
    EXPECT_FALSE(lib.CalcShapeValid(0, "f", "w1.s3d"));

    const ShapeLibrary& scene = lib;
    EXPECT_EQ(scene.PresetCount(), 2);
    // An index beyond the two files is accepted here and reduced when the current shape is read,
    // while IsPresetValid below refuses an index outside the list.
    lib.SetCurPreset(5);
    EXPECT_TRUE(scene.IsPresetValid(1));
    Vec3<double> size;
    ASSERT_TRUE(scene.CurShapeSize(size));
    EXPECT_EQ(lib.m_current->file, 1);  // 5 modulo 2
    EXPECT_EQ(size, Vec3<double>(2, 1, 0.5));
    EXPECT_FALSE(scene.IsPresetValid(2));
}

TEST_F(LibraryTest, AClonePlacesTheCurrentShapeOfEachKind)
{
    root.Put(LIB_3D, "f", "a.s3d", libfiles::kN1);
    root.Put(LIB_2D, "f", "b.s2d", libfiles::kN2);
    CSys<double> cs = CSys<double>::World();
    cs.origin = Vec3<double>(1, 2, 3);
    const Vec2<double> none(0, 0);
    // Builds a new Clone for each host. It reaches the shape through the library pointer, so a
    // record must be selected before the call.
    const auto place = [&](RecPreviewElements& host) {
        Clone clone(host);
        clone.m_library = &lib;
        clone.Array(Vec3<double>(1, 1, 1), none, 1, 1, 1, 0, cs);
    };

    // The 3D quad of the unit frame, scaled by its size 2 x 1 x 0.5 at the origin of cs (the host's
    // system turns its corner order).
    Select(LIB_3D);
    const ShapeLibrary& scene = lib;
    EXPECT_EQ(scene.CurLibType(), int(LIB_3D));
    EXPECT_EQ(scene.CurShapeKind(), 2);
    // A 3D shape offers a mesh and no curves, a 2D shape the reverse; a caller tells them apart by
    // the kind, 2 or 1.
    EXPECT_EQ(scene.CurShapeCurs(), nullptr);
    ASSERT_NE(scene.CurShapeMesh(), nullptr);
    RecPreviewElements host3;
    place(host3);
    ASSERT_EQ(host3.polys.size(), 1u);
    // Each corner is its unit coordinate times the size plus the origin: (1, 1, 0) becomes (1 + 2,
    // 2 + 1, 3 + 0) = (3, 3, 3).
    EXPECT_EQ(host3.polys[0], (std::vector<Vec3<double>>{{1, 2, 3}, {1, 3, 3}, {3, 3, 3}, {3, 2, 3}}));

    // The 2D curve, scaled by its size 2 x 1.
    lib.m_records.m_count = 0;
    Select(LIB_2D);
    EXPECT_EQ(scene.CurShapeKind(), 1);
    EXPECT_EQ(scene.CurShapeMesh(), nullptr);
    RecPreviewElements host2;
    place(host2);
    ASSERT_EQ(host2.curves.size(), 1u);
    EXPECT_EQ(host2.curves[0].kind, "Nurbs Curve");
    ASSERT_EQ(host2.curves[0].cps.size(), 1u);
    // The curve closes on its first point. Unit point (1, 0) becomes (1 + 2, 2 + 0, 3) = (3, 2,
    // 3).
    EXPECT_EQ(host2.curves[0].cps[0], (std::vector<Vec3<double>>{{1, 2, 3}, {3, 2, 3}, {3, 3, 3}, {1, 2, 3}}));

    // A primitive record has no library type: the clone takes the scene, which is empty here.
    lib.m_records.m_count = 0;
    Select(-1, 2);
    EXPECT_EQ(scene.CurLibType(), -1);
    // The box is still reported as a 3D shape; it is the library type of -1 that keeps the clone
    // from drawing it.
    EXPECT_EQ(scene.CurShapeKind(), 2);
    RecPreviewElements hostP;
    place(hostP);
    EXPECT_TRUE(hostP.polys.empty());
    EXPECT_TRUE(Unlocked());
}

}  // namespace

TEST_F(LibraryTest, NewFoldersStayInsideTheResolvedRoot)
{
    Select(LIB_FENCE);
    const std::string type = root.Root() + "/ShapeLibFence";
    const std::string outside = root.Root() + "/../outside";
    // Fails if the folder is already there, so the root's parent must be fresh for this test.
    ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (type + "/away").c_str()), 0);
    // The target is never made, so looking through this link finds nothing, unlike "away", whose
    // target is a real folder. That is why the table expects a different message for each.
    ASSERT_EQ(::symlink((outside + "/none").c_str(), (type + "/dangling").c_str()), 0);
    ASSERT_EQ(::mkdir((type + "/posts").c_str(), 0700), 0);
    ASSERT_TRUE(WriteTestFile(type + "/plain", "x"));
    const std::string exists = Err("Folder already exists!", "Choose another name.");
    const std::string away = Err("Invalid folder!", "The folder would lie outside the library.");
    const struct {
        const char* name;
        std::string message;
    } rows[] = {{"away", exists}, {"posts", exists}, {"plain", exists}, {"dangling", away}};
    for (const auto& row : rows) {
        TheTestSysIO().Reset();
        TheTestSysIO().AddAnswer(true, row.name);
        EXPECT_FALSE(lib.AddLibDir_LOCK()) << row.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{row.message}) << row.name;
        // The entries were made after the selection scanned the folder, so the list is still
        // empty; a refused name must not add the folder or link found on disk.
        EXPECT_EQ(lib.m_dirs.Count(), 0) << row.name;
        EXPECT_TRUE(Unlocked());
    }
    // The type folder itself a link out of the root: no folder is made there.
    ASSERT_EQ(::rmdir((root.Root() + "/ShapeLibColumn").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (root.Root() + "/ShapeLibColumn").c_str()), 0);
    records[1].kind = LIB_COLUMN;
    lib.m_records.Add(&records[1]);
    lib.ChangeLibIndex_LOCK(1, true);
    TheTestSysIO().Reset();
    TheTestSysIO().AddAnswer(true, "rails");
    EXPECT_FALSE(lib.AddLibDir_LOCK());
    EXPECT_EQ(Messages(), std::vector<std::string>{away});
    struct stat st;
    EXPECT_NE(::stat((outside + "/rails").c_str(), &st), 0);
    // Creating "dangling" through its link would have made this folder outside the root.
    EXPECT_NE(::stat((outside + "/none").c_str(), &st), 0);
    EXPECT_TRUE(Unlocked());
}

TEST_F(LibraryTest, ScansAndLoadsTakeRegularFilesOfBoundedSize)
{
    root.Put(LIB_WINDOW, "f", "b.s3d", libfiles::kN1);
    const std::string fifo = root.PathOf(LIB_WINDOW, "f", "a.s3d");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a scan or
    // load that opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Larger than any shape: sparse, so it takes no room on disk.
    const std::string huge = root.PathOf(LIB_WINDOW, "f", ".s3d");
    ASSERT_TRUE(WriteTestFile(huge, ""));
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_EQ(::truncate(huge.c_str(), off_t(BFile::kMaxFile) + 1), 0);
    Select(LIB_WINDOW);
    const std::vector<std::string> names = FileNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "a.s3d"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "b.s3d"), 1);
    // The results do not matter; the calls must return for whatever the scan listed.
    for (int j = 0; j < lib.m_files.Count(); ++j) lib.IsPresetValid(j);
    // Read directly, the pipe and the huge file are refused at once, nothing allocated for them.
    for (const char* name : {"a.s3d", ".s3d"}) {
        Shape3D shape(elements, LIB_WINDOW);
        EXPECT_FALSE(shape.LoadFile(root.Root().c_str(), "f", name)) << name;
        BFile f;
        EXPECT_FALSE(f.Load(root.PathOf(LIB_WINDOW, "f", name).c_str())) << name;
    }
    Shape3D good(elements, LIB_WINDOW);
    // A regular file in the same folder still loads, so the refusals above come from the files
    // themselves and not from the folder.
    EXPECT_TRUE(good.LoadFile(root.Root().c_str(), "f", "b.s3d"));
}
