/*
 * Runs the library browser against real folders and files under a test root: scanning, choosing,
 * creating, saving, deleting and loading on first use. The fixture installs a Lib as the global
 * g_lib and points a view at one LibOpt, which holds the chosen folder and file names, their
 * indices and the scanned type folder. Typed answers and messages go through the shared TestSysIO,
 * so tests queue answers before a call, read the messages after it and reset in between. Indices
 * and item lists reflect the last scan, so tests that change names or the disk call Refresh before
 * they read them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/Shape3D.h"
#include "core/library/tests/LibraryFiles.h"
#include "core/objects/LibOpt.h"
#include "testing/library/LibraryFixtures.h"

namespace {

Elements* MakeTestElements() { return new TestLibElements(); }

// A library on a preset-path tag, installed as g_lib, and a view browsing one option.
struct Browser : ::testing::Test {
    // Members are destroyed in reverse order, so the root outlives the settings, the option and
    // the view declared after it.
    LibRoot root;
    HCell settings;
    Tag* presetPath = nullptr;
    HCell owner;
    Tag* optTag = nullptr;
    std::unique_ptr<AddLibView> view;
    // The factory that SetUp replaced, put back in TearDown so that later tests get it again.
    LibElementsFactory oldFactory = nullptr;

    void SetUp() override
    {
        TheTestSysIO().Reset();
        StringCell* text = new StringCell();
        text->ValueM().SetString(root.Root().c_str());
        presetPath = settings.AddValueTag("PresetPath", text);
        // The library is built on the path tag, so the text must hold the root by now: with an
        // empty path it would start without any types.
        g_lib.SetObj(new Lib(*presetPath));
        optTag = owner.AddValueTag("LOpt", new LibOpt(LIB_WINDOW, "", ""));
        view = std::make_unique<AddLibView>();
        view->SetPointer(*optTag);
        oldFactory = SetLibElementsFactory(&MakeTestElements);
    }
    void TearDown() override
    {
        view.reset();
        // g_lib outlives the fixture, so it has to drop the library here, before settings goes
        // away together with the path tag the library was built on.
        g_lib.ResetObj();
        SetLibElementsFactory(oldFactory);
        TheTestSysIO().Reset();
    }
    LibOpt& Opt() { return *view->OptP(); }
    std::string Dir() { return LibOptText(Opt(), LibOpt::kDir); }
    std::string File() { return LibOptText(Opt(), LibOpt::kFile); }
    // A null argument leaves that name as it is, while an empty string clears it. No scan runs
    // here, so the indices need a Refresh before they can be compared with the new names.
    void Set(const char* dir, const char* file)
    {
        if (dir) SetLibOptText(Opt(), LibOpt::kDir, dir);
        if (file) SetLibOptText(Opt(), LibOpt::kFile, file);
    }
    // Asks the library itself to rescan for this view, without going through view->Refresh().
    void Refresh() { g_lib.Obj()->RefreshLibView(*view, true, true); }
    void Variants(int a, int b)
    {
        *dynamic_cast<IntCell*>(view->TagValueAt(LibView::kSubType)->Value())->IntM() = a;
        *dynamic_cast<IntCell*>(view->TagValueAt(LibView::kSubType2)->Value())->IntM() = b;
    }
    std::vector<std::string> Names(const Container<LibDir>& items)
    {
        std::vector<std::string> out;
        for (int i = 0; i < items.Count(); ++i) out.push_back(items[i]->m_name.Text());
        return out;
    }
    // An empty rest gives the type folder itself, with a trailing slash.
    std::string Window(const std::string& rest) const { return root.Root() + "/ShapeLibWindow/" + rest; }
};

TEST_F(Browser, FoldersListInByteOrderAndAGoneFolderFallsBackToTheFirst)
{
    // Made out of order, so that C, a, b can only come from sorting: the byte of "C" is 0x43 and
    // that of "a" 0x61.
    for (const char* d : {"b", "a", "C"}) ::mkdir(Window(d).c_str(), 0700);
    view->Refresh();
    LibDir* type = Opt().m_typeDir.Obj();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(Names(type->m_dirs), (std::vector<std::string>{"C", "a", "b"}));
    EXPECT_EQ(Dir(), "C");
    EXPECT_EQ(Opt().m_dirIndex, 0);

    Set("a", nullptr);
    Refresh();
    EXPECT_EQ(Opt().m_dirIndex, 1);
    ::rmdir(Window("a").c_str());
    // The chosen "a" was at index 1 and is gone, so name and index both move to the first folder.
    // The pointer type is used again after the rescan, which relies on the library updating the
    // same type item in place.
    Refresh();
    EXPECT_EQ(Names(type->m_dirs), (std::vector<std::string>{"C", "b"}));
    EXPECT_EQ(Dir(), "C");
    EXPECT_EQ(Opt().m_dirIndex, 0);
}

TEST_F(Browser, VariantsChooseTheNamedCandidateOrTheFirst)
{
    const int variants[] = {0, 2, 2};
    for (int i = 0; i < 3; ++i)
        root.Put(LIB_WINDOW, "v", "f" + std::to_string(i) + ".s3d", libfiles::WithVariant(variants[i]));
    ::mkdir(Window("e").c_str(), 0700);
    struct Case {
        const char* dir;
        const char* file;
        int v1, v2;
        int index;
        const char* chosen;
    };
    // f0, f1 and f2 carry the variants 0, 2 and 2. The named file wins if it has a wanted variant,
    // as f2 does for 2; otherwise the first match is taken, so f0 with 2 in either slot gives f1
    // at index 1. With -1 in both slots the name alone decides. Index -1 and an empty name mean
    // that nothing fits: "e" has no files, and no file has variant 5.
    const Case cases[] = {
        {"v", "none.s3d", 2, -1, 1, "f1.s3d"}, {"v", "f2.s3d", 2, -1, 2, "f2.s3d"}, {"v", "f0.s3d", -1, 2, 1, "f1.s3d"},
        {"v", "f0.s3d", -1, -1, 0, "f0.s3d"},  {"e", "f0.s3d", -1, -1, -1, ""},     {"v", "x.s3d", 5, -1, -1, ""},
    };
    for (const Case& c : cases) {
        // Each case sets all four inputs again, because Refresh replaces the file name with the
        // one it chose.
        Set(c.dir, c.file);
        Variants(c.v1, c.v2);
        Refresh();
        EXPECT_EQ(Opt().m_fileIndex, c.index) << c.dir << "/" << c.file << " " << c.v1;
        EXPECT_EQ(File(), c.chosen) << c.dir << "/" << c.file << " " << c.v1;
        EXPECT_EQ(Opt().m_file.Obj() != nullptr, c.index >= 0);
    }
    // With a file chosen the shape loads on first use.
    Set("v", "f1.s3d");
    Variants(-1, -1);
    Refresh();
    Shape3D* shape = dynamic_cast<Shape3D*>(view->ShapeDeferMP());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_variant, 2);
    // The loaded shape stays with the chosen file, so ShapeP has to return the same object and not
    // a second copy.
    EXPECT_EQ(view->ShapeP(), shape);
    EXPECT_TRUE(g_lib.Obj()->FindShapeDefer(Opt(), -1, -1));
}

TEST_F(Browser, SyncingKeepsTheShapesOfSurvivingItems)
{
    // Declared before dir, so that it is destroyed after the items there and the shapes built on
    // it.
    TestLibElements elements;
    LibDir dir(LIB_3D, Path<char>("x", false));
    for (const char* n : {"a", "c", "d"}) dir.m_files.Move(new LibFile(LIB_3D, Path<char>(n, false)), 4);
    Shape3D* a = new Shape3D(elements, LIB_3D);
    Shape3D* d = new Shape3D(elements, LIB_3D);
    dir.m_files[0]->m_shape.SetObj(a);
    dir.m_files[2]->m_shape.SetObj(d);
    Container<WFILE> scan;
    for (const char* n : {"a", "b", "d"}) {
        WFILE* w = new WFILE{};
        std::snprintf(w->fullPath, sizeof w->fullPath, "x/%s", n);
        std::snprintf(w->name, sizeof w->name, "%s", n);
        scan.Move(w, 4);
    }
    // Items are matched by name, not by position. The old list is a, c, d and the scan found a, b,
    // d: c is dropped, b comes in at index 1 without a shape, and a and d keep the very objects
    // set above.
    LibItem::SyncItems(dir.m_files, scan, LIB_3D);
    ASSERT_EQ(dir.m_files.Count(), 3);
    EXPECT_STREQ(dir.m_files[1]->m_name.Text(), "b");
    EXPECT_EQ(dir.m_files[0]->ShapeP(), a);
    EXPECT_EQ(dir.m_files[1]->ShapeP(), nullptr);
    EXPECT_EQ(dir.m_files[2]->ShapeP(), d);
}

TEST_F(Browser, SavingWritesPlainNamesOnlyAndAsksBeforeOverwriting)
{
    ::mkdir(Window("s").c_str(), 0700);
    Set("s", "");
    Refresh();
    TestLibElements elements;
    Shape3D shape(elements, LIB_WINDOW);
    TestSysIO& io = TheTestSysIO();
    // Each name is given as the typed answer to the save prompt and must lead to a single message
    // and a false result.
    for (const char* bad : {"sub/arch", "..", "a\\b", "."}) {
        io.Reset();
        io.AddAnswer(true, bad);
        EXPECT_FALSE(view->SaveFile(shape)) << bad;
        ASSERT_EQ(io.messages.Count(), 1) << bad;
        EXPECT_STREQ(io.messages[0]->text.Text(), "Invalid file name!") << bad;
    }
    struct stat st;
    EXPECT_NE(::stat(Window("sub").c_str(), &st), 0);
    EXPECT_NE(::stat((root.Root() + "/ShapeLibWindow/a\\b.s3d").c_str(), &st), 0);

    // Only the last extension counts, so the inner ".old" belongs to the name, and the ".s3d"
    // already typed is not added twice.
    io.AddAnswer(true, "arch.old.s3d");
    EXPECT_TRUE(view->SaveFile(shape));
    EXPECT_TRUE(SysIO::IsFile(Window("s/arch.old.s3d").c_str()));
    EXPECT_EQ(File(), "arch.old.s3d");

    // The same name again: asked, and cancelled.
    io.Reset();
    // The typed ".xyz" gives way to the extension of the type, so this name meets the arch.old.s3d
    // saved above. Just one answer is queued and the name uses it up; the overwrite question finds
    // none left, which acts as a cancel.
    io.AddAnswer(true, "arch.old.xyz");
    EXPECT_FALSE(view->SaveFile(shape));
    ASSERT_EQ(io.messages.Count(), 1);
    EXPECT_STREQ(io.messages[0]->text.Text(), "File already exists!");
    EXPECT_STREQ(io.messages[0]->text2.Text(), "Do you want to overwrite?");
}

TEST_F(Browser, PositionsSelectByNameAndTheCurrentOneMarksNothing)
{
    for (const char* d : {"a", "b"}) ::mkdir(Window(d).c_str(), 0700);
    root.Put(LIB_WINDOW, "a", "w.s3d", libfiles::kN1);
    view->Refresh();
    // The checks below look for a mark on this tag, so they would mean nothing if the first scan
    // had already left one.
    ASSERT_FALSE(optTag->IsDirty());
    // Folder 0 is the current one, 2 is past the end of the two folders and -1 is before the first
    // file. None of the three changes a name, so neither tag may be marked.
    view->ChangeDirI(0);
    view->ChangeDirI(2);
    view->ChangeFileI(-1);
    EXPECT_FALSE(optTag->IsDirty());
    EXPECT_FALSE(Opt().TagValueAt(LibOpt::kDir)->IsDirty());
    // Position 1 is turned into the name "b", and it is the name that is stored and marked. The
    // next scan then finds the index from it.
    view->ChangeDirI(1);
    EXPECT_EQ(Dir(), "b");
    EXPECT_TRUE(Opt().TagValueAt(LibOpt::kDir)->IsDirty());
    EXPECT_TRUE(view->IsDirty());
    view->Refresh();
    EXPECT_EQ(Opt().m_dirIndex, 1);
}

TEST_F(Browser, FolderAndFileOperationsStayInsideTheScannedTree)
{
    ::mkdir(Window("a").c_str(), 0700);
    root.Put(LIB_WINDOW, "a", "w.s3d", libfiles::kN1);
    Refresh();
    for (const char* bad : {"../n", "a/b", "..", ""}) {
        // Reset for each name, so that the message count below belongs to this call alone.
        TheTestSysIO().Reset();
        EXPECT_FALSE(view->NewDir(bad)) << bad;
        // A typed name is refused with an error; the empty answer of a cancel quietly.
        const TestSysIO& io = TheTestSysIO();
        ASSERT_EQ(io.messages.Count(), bad[0] ? 1 : 0) << bad;
        if (bad[0]) {
            EXPECT_STREQ(io.messages[0]->text.Text(), "Invalid folder name!") << bad;
        }
    }
    ASSERT_TRUE(view->NewDir("n"));
    EXPECT_TRUE(SysIO::IsDir(Window("n").c_str()));
    // NewDir also selects the folder it made, before any rescan. The rescan then lists a, n and
    // puts the choice at index 1.
    EXPECT_EQ(Dir(), "n");
    Refresh();
    EXPECT_EQ(Opt().m_dirIndex, 1);
    ASSERT_TRUE(view->DelDir());
    EXPECT_FALSE(SysIO::IsDir(Window("n").c_str()));
    // DelDir moves the choice to a remaining folder by itself, with no Refresh in between.
    EXPECT_EQ(Dir(), "a");

    // A name that the last scan did not find is not acted on.
    Refresh();
    Set(nullptr, "../../x.s3d");
    EXPECT_FALSE(view->DelFile());
    Set("..", nullptr);
    EXPECT_FALSE(view->DelDir());
    Set("a", "w.s3d");
    Refresh();
    ASSERT_TRUE(view->DelFile());
    EXPECT_FALSE(SysIO::IsFile(Window("a/w.s3d").c_str()));
    // Unlike DelDir, DelFile leaves the old name in the option; the scan after it finds no file
    // and clears the name.
    EXPECT_EQ(File(), "w.s3d");
    Refresh();
    EXPECT_EQ(File(), "");
}

// A name that exists already (a folder, a file, a link to a folder outside the root) is no new
// folder, nor is one whose path leaves the resolved root: refused with the library's message.
TEST_F(Browser, NewFoldersAreRefusedOverExistingNamesAndOutsideTheRoot)
{
    // A sibling of the root, so it can be reached from the library only through a link or by
    // climbing out.
    const std::string outside = root.Root() + "/../outside";
    ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
    ::mkdir(Window("a").c_str(), 0700);
    ASSERT_EQ(::symlink(outside.c_str(), Window("away").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/none").c_str(), Window("dangling").c_str()), 0);
    ASSERT_TRUE(WriteTestFile(Window("plain"), "x"));
    Refresh();
    const std::string before = Dir();
    // Existence is judged through links: "away" leads to a real folder and counts as existing,
    // like "a" and "plain". The target of "dangling" is missing, so that name passes the first
    // check and is refused because its resolved path lies outside the root.
    const struct {
        const char* name;
        const char* message;
    } rows[] = {{"away", "Folder already exists!"},
                {"a", "Folder already exists!"},
                {"plain", "Folder already exists!"},
                {"dangling", "Invalid folder!"}};
    for (const auto& row : rows) {
        TheTestSysIO().Reset();
        EXPECT_FALSE(view->NewDir(row.name)) << row.name;
        const TestSysIO& io = TheTestSysIO();
        ASSERT_EQ(io.messages.Count(), 1) << row.name;
        EXPECT_STREQ(io.messages[0]->text.Text(), row.message) << row.name;
        EXPECT_EQ(Dir(), before) << row.name;
    }
    struct stat st;
    // Making a folder through the dangling link would have created its target, which must still be
    // missing.
    EXPECT_NE(::stat((outside + "/none").c_str(), &st), 0);

    // The type folder itself a link out of the root: nothing is made through it.
    ASSERT_EQ(::rename(Window("").c_str(), (root.Root() + "/moved").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (root.Root() + "/ShapeLibWindow").c_str()), 0);
    TheTestSysIO().Reset();
    // No Refresh comes between the swap and this call, so the refusal has to rest on the state of
    // the disk at this moment, not on the last scan.
    EXPECT_FALSE(view->NewDir("n"));
    EXPECT_NE(::stat((outside + "/n").c_str(), &st), 0);
    EXPECT_EQ(Dir(), before);
}

TEST_F(Browser, PresetsLoadOnFirstUseAndStayCached)
{
    *dynamic_cast<EnumICell*>(Opt().TagValueAt(LibOpt::kLType)->Value())->IntMP() = LIB_PRESET;
    root.Put(LIB_PRESET, "roofs", "tile.psr", libfiles::kN3);
    root.Put(LIB_PRESET, "roofs", "other.s3d", libfiles::kN1);
    Refresh();
    EXPECT_EQ(Dir(), "roofs");
    EXPECT_EQ(File(), "tile.psr");  // only the type's extension is listed
    // PresetP returns only what is already loaded, here nothing, while PresetDeferMP reads the
    // file when it is first asked.
    EXPECT_EQ(view->PresetP(), nullptr);
    ShinglesPreset* preset = view->PresetDeferMP();
    ASSERT_NE(preset, nullptr);
    EXPECT_TRUE(preset->m_loaded);
    // The 3 is the flags value stored in kN3, so it shows that the content was read and not just
    // an object made.
    EXPECT_EQ(preset->m_flags, 3);
    Refresh();
    // The rescan finds tile.psr again and keeps its item, so the pointer from before is still the
    // loaded preset.
    EXPECT_EQ(view->PresetP(), preset);
}

TEST_F(Browser, WithoutALibViewsWorkOnNamesAndTouchNoDisk)
{
    // The option lives on without a library, and TearDown will reset g_lib a second time.
    g_lib.ResetObj();
    AddLibView bare;
    bare.SetPointer(*optTag);
    ::mkdir(Window("a").c_str(), 0700);
    root.Put(LIB_WINDOW, "a", "w.s3d", libfiles::kN1);
    Set("a", "w.s3d");
    // Positions with no scan behind them; 3 is there so that the -1 below must have been written
    // by Refresh.
    Opt().m_dirIndex = Opt().m_fileIndex = 3;
    bare.Refresh();
    EXPECT_EQ(Opt().m_dirIndex, -1);
    EXPECT_EQ(Opt().m_fileIndex, -1);
    TestLibElements elements;
    Shape3D shape(elements, LIB_WINDOW);
    // An answer is waiting, so the failure of SaveFile cannot come from a cancelled prompt.
    TheTestSysIO().AddAnswer(true, "x");
    EXPECT_FALSE(bare.NewDir("n"));
    EXPECT_FALSE(bare.DelDir());
    EXPECT_FALSE(bare.SaveFile(shape));
    EXPECT_FALSE(bare.DelFile());
    EXPECT_EQ(bare.ShapeDeferMP(), nullptr);
    EXPECT_EQ(bare.PresetDeferMP(), nullptr);
    EXPECT_TRUE(SysIO::IsFile(Window("a/w.s3d").c_str()));
    // With no library there is no root either, and a path built from an empty one would start at
    // the top of the file system.
    EXPECT_FALSE(SysIO::IsDir("/ShapeLibWindow"));
}

TEST_F(Browser, AnEmptyPresetPathMakesNoFoldersAndRefreshRetries)
{
    TempHome other;
    // Only named here, not created: the later Refresh has to make this folder along with one for
    // each type.
    const std::string fresh = other / "presets";
    StringCell* text = dynamic_cast<StringCell*>(presetPath->Value());
    text->ValueM().SetString("");
    Lib lib(*presetPath);
    EXPECT_EQ(lib.m_types.Count(), 0);
    // An empty path joined with the first type folder would give exactly this absolute path.
    EXPECT_FALSE(SysIO::IsDir("/ShapeLib1D"));
    lib.Refresh();
    EXPECT_EQ(lib.m_types.Count(), 0);
    // The library reads its path from the tag again on each Refresh, so a changed text is enough
    // and no new Lib is needed.
    text->ValueM().SetString(fresh.c_str());
    lib.Refresh();
    ASSERT_EQ(lib.m_types.Count(), kLibTypeCount);
    for (int t = 0; t < kLibTypeCount; ++t) {
        EXPECT_STREQ(lib.m_types[t]->m_name.Text(), libDesc[t].folder);
        EXPECT_TRUE(SysIO::IsDir((fresh + libDesc[t].folder).c_str())) << t;
    }
    EXPECT_TRUE(lib.IsPath());
    EXPECT_TRUE(lib.Validate());
}

TEST_F(Browser, ATypeOutsideTheTableScansNothing)
{
    ::mkdir(Window("a").c_str(), 0700);
    // None of these values has a row in libDesc, on either side of the table, so each must be
    // caught before it is used as an index.
    for (int type : {-1, 11, -12, 0x7fffffff}) {
        *dynamic_cast<EnumICell*>(Opt().TagValueAt(LibOpt::kLType)->Value())->IntMP() = type;
        Set("a", "w.s3d");
        Opt().m_dirIndex = Opt().m_fileIndex = 2;
        Refresh();
        EXPECT_EQ(Opt().m_dirIndex, -1) << type;
        EXPECT_EQ(Opt().m_fileIndex, -1) << type;
        // With no type item there is no folder list to search, so the file lookup finds nothing
        // and NewDir has no place to work in.
        EXPECT_EQ(Opt().m_typeDir.Obj(), nullptr) << type;
        EXPECT_FALSE(g_lib.Obj()->FindFileItem(Opt(), -1, -1));
        EXPECT_FALSE(view->NewDir("n"));
    }
}

}  // namespace
