/*
 * Holds the options tree to a fixed table of item names, classes and flags, then tries its
 * behaviour: defaults, the library folder, reset in place, the freeze error, actions and the
 * lifetime of the global holders. The table is indexed with the positions of Opt's enum, so both
 * must keep the same order. Small helpers walk the tags to read a number or to overwrite the
 * values before a reset. Some tests build a local Opt, others use the global holders, which the
 * fixture frees after each test along with resetting the shared test host.
 */
#include "core/options/Opt.h"

#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/options/Options.h"
#include "testing/host/TestSysIO.h"
#include "testing/options/TestMaterial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr bool F = true;  // the option flag

// One expected row. The key identifies the class of the item's value, not the item, so several
// rows may share it: PrimUV, WallUV, FloorUV and RoofUV all hold a UVOpt.
struct Item {
    const char* name;
    unsigned long long key;
    bool flag;
};

// The tree's items in order, with their classes and option flags.
const Item kItems[] = {
    {"Global", GlobalOpt::kShortKey, false},
    {"SnapData", SnapOpt::kShortKey, false},
    {"BoolAutoParent", AutoParentOpt::kShortKey, false},
    {"PickAutoParent", AutoParentOpt::kShortKey, false},
    {"WinDoorAutoParent", AutoParentOpt::kShortKey, false},
    {"AutoLock", IntCell::kShortKey, false},
    {"Fix", IntCell::kShortKey, F},
    {"RectSize", Crc64OfName("RectToolSize"), F},
    {"ArcSize", Crc64OfName("ArcToolSize"), F},
    {"CircSize", CircToolSize::kShortKey, F},
    {"PolygonsNurbs", ec_PolysType::kShortKey, F},
    {"FreezeErr", DistCell::kShortKey, F},
    {"SketchColor", IntCell::kShortKey, F},
    {"Doctor", DocObjData::kShortKey, F},
    {"Prim", PrimOpt::kShortKey, F},
    {"BoolOpt", Crc64OfName("BoolObjOpt"), F},
    {"PrimUV", Crc64OfName("UVOpt"), F},
    {"Line", LineObjOpt::kShortKey, F},
    {"Rect", RectObjOpt::kShortKey, F},
    {"Arc", ArcObjOpt::kShortKey, F},
    {"Circ", CircObjOpt::kShortKey, F},
    {"Pol", PolObjOpt::kShortKey, F},
    {"Box", BoxObjOpt::kShortKey, F},
    {"Arcsec", ArcsecObjOpt::kShortKey, F},
    {"Cyl", CylObjOpt::kShortKey, F},
    {"Sph", SphObjOpt::kShortKey, F},
    {"Pipe", Crc64OfName("PipeObjOpt"), F},
    {"PipePnt", Crc64OfName("NetPnt"), F},
    {"Cut", CutUtilOpt::kShortKey, false},
    {"UtilUV", UVUtilOpt::kShortKey, F},
    {"RectUV", RectUVOpt::kShortKey, false},
    {"QuadUV", QuadUVOpt::kShortKey, F},
    {"RandUV", Crc64OfName("RandUVOpt"), F},
    {"UtilMode", ec_UtilMode::kShortKey, false},
    {"ScaleType", ec_ScaleType::kShortKey, false},
    {"MirrorClone", IntCell::kShortKey, false},
    {"ModifySegFull", ec_SegFull::kShortKey, false},
    {"ArrayCloneCountX", IntCell::kShortKey, false},
    {"ArrayCloneCountY", IntCell::kShortKey, false},
    {"ArrayCloneCountZ", IntCell::kShortKey, false},
    {"ArrayCloneShowDist", IntCell::kShortKey, false},
    {"CloneBoolean", IntCell::kShortKey, F},
    {"CloneSrc", Crc64OfName("CloneSrcOpt"), F},
    {"CloneLibOpt", Crc64OfName("LibOpt"), F},
    {"CloneRail", Crc64OfName("CloneRailOpt"), F},
    {"CloneRand", Crc64OfName("CloneRandOpt"), F},
    {"CloneColl", Crc64OfName("CloneCollOpt"), F},
    {"VectorCloneCount", IntCell::kShortKey, F},
    {"PointClone", PointCloneOpt::kShortKey, F},
    {"LineClone", LineCloneOpt::kShortKey, F},
    {"ArrayClone", Crc64OfName("ArrayCloneOpt"), F},
    {"RadialClone", Crc64OfName("RadialCloneOpt"), F},
    {"SurfaceClone", Crc64OfName("SurfaceCloneOpt"), F},
    {"Round", Crc64OfName("RoundObjOpt"), F},
    {"Profile", ProfileObjOpt::kShortKey, F},
    {"Extrude", ExtrudeOpt::kShortKey, F},
    {"Info", InfoOpt::kShortKey, false},
    {"Wall", WallObjOpt::kShortKey, F},
    {"WallUV", Crc64OfName("UVOpt"), F},
    {"Floor", FloorObjOpt::kShortKey, F},
    {"FloorUV", Crc64OfName("UVOpt"), F},
    {"Roof", RoofOpt::kShortKey, F},
    {"RoofUV", Crc64OfName("UVOpt"), F},
    {"RoofLineSide", ec_LRC::kShortKey, F},
    {"RoofLineWidth", DistCell::kShortKey, F},
    {"RoofCircMode", ec_TCirMode::kShortKey, F},
    {"RoofCircTipEdge", ec_RoofTipEdge::kShortKey, F},
    {"RoofCircSides", IntCell::kShortKey, F},
    {"ShinglesLibOpt", Crc64OfName("LibOpt"), F},
    {"ElemPolInst", ec_PolInst::kShortKey, F},
    {"WinDoor", Crc64OfName("WinDoorObjOpt"), F},
    {"FurnitureMode", ec_TRectMode::kShortKey, F},
    {"Fence", Crc64OfName("FenceObjOpt"), F},
    {"ElementLOpt", Crc64OfName("LibOpt"), F},
    {"AddLib", Crc64OfName("AddLibView"), F},
    {"Steps", Crc64OfName("StepsOpt"), F},
    {"Stairs", StairsOpt::kShortKey, false},
};
// The item test loops to a literal 77 and reads this table at each step, so a new item needs a row
// here, this number and the counts in that test changed together.
static_assert(sizeof(kItems) / sizeof(kItems[0]) == 77);

// The number an item holds (enumerations, integers and doubles), or -999.
double Number(const Cell* c)
{
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    if (const DblCell* d = dynamic_cast<const DblCell*>(c)) return d->Value();
    // No expected value is -999, so an absent cell or one of another class fails the comparison
    // instead of passing by chance. A null argument ends here too, since dynamic_cast of null
    // gives null.
    return -999;
}

// Looks one level down: the item must be a hierarchical cell whose first tag holds an enumeration.
// A break anywhere in that chain gives -999, which stays distinct from -1, a value CloneLibOpt
// really starts with.
int FirstEnumOf(const Opt& opt, int item)
{
    const HCell* h = dynamic_cast<const HCell*>(opt.Item(item));
    const Tag* t = h ? h->TagValueAt(0) : nullptr;
    const EnumICell* e = t ? dynamic_cast<const EnumICell*>(t->Value()) : nullptr;
    return e ? e->Int() : -999;
}

// Every tag below a flagged item carries the flag too.
void ExpectFlaggedBelow(const Cell* c, const char* item)
{
    const HCell* h = dynamic_cast<const HCell*>(c);
    // Plain value cells have no tags below them, so the recursion ends here.
    if (!h) return;
    for (int i = 0; i < h->TagCount(); ++i) {
        const Tag* t = h->TagValueAt(i);
        if (!t) continue;
        EXPECT_TRUE(t->IsOpt()) << item << " / " << t->Name().Text();
        ExpectFlaggedBelow(t->Value(), item);
    }
}

// Numbers to 7, enumerations of nested cells too.
void Scramble(HCell& h)
{
    for (int i = 0; i < h.TagCount(); ++i) {
        Tag* t = h.TagValueAt(i);
        Cell* c = t ? t->Value() : nullptr;
        // The first matching class decides, and nested cells are entered last. A cell of none of
        // these classes keeps its value, and a null tag gives a null cell that fails all four
        // casts.
        if (EnumICell* e = dynamic_cast<EnumICell*>(c)) e->IntM() = 1;
        else if (IntCell* n = dynamic_cast<IntCell*>(c)) *n->IntM() = 7;
        else if (DblCell* d = dynamic_cast<DblCell*>(c)) d->ValueM() = 7.0;
        else if (HCell* nested = dynamic_cast<HCell*>(c)) Scramble(*nested);
    }
}

class OptTree : public ::testing::Test {
protected:
    void SetUp() override { TheTestSysIO().Reset(); }
    void TearDown() override
    {
        // Tests that use g_opt and options leave them filled; freeing them here lets the next test
        // start with empty holders, which the holder test checks in its first lines.
        FreeOptions();
        TheTestSysIO().Reset();
    }
    // Members are constructed before SetUp and destroyed after TearDown, so the temporary home,
    // under which the default presets folder is expected, is in place for as long as a test's
    // trees exist.
    TempHome m_home;
    TestMaterialHost m_material;
};

TEST_F(OptTree, ItemsInOrderWithTheirClassesAndFlags)
{
    Opt opt;
    ASSERT_EQ(opt.TagCount(), 77);
    for (int i = 0; i < 77; ++i) {
        const Tag* t = opt.TagValueAt(i);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_STREQ(t->Name().Text(), kItems[i].name) << i;
        ASSERT_NE(t->Value(), nullptr) << kItems[i].name;
        EXPECT_EQ(t->Value()->ShortKey(), kItems[i].key) << kItems[i].name;
        EXPECT_EQ(t->IsOpt(), kItems[i].flag) << kItems[i].name;
        if (kItems[i].flag) ExpectFlaggedBelow(t->Value(), kItems[i].name);
        // An option cell hangs under its tag; a value cell has no parent.
        if (const HCell* h = dynamic_cast<const HCell*>(t->Value())) {
            EXPECT_EQ(h->Parent(), t) << kItems[i].name;
        }
        // The search needs an output argument, but only the returned position matters to this
        // test.
        int scratch = 0;
        EXPECT_EQ(Opt::StatTagFind(kItems[i].name, scratch), i);
    }
    // Only "Corner" is flagged in the snap settings, which carry no flag of their own.
    const SnapOpt* snap = dynamic_cast<const SnapOpt*>(opt.Item(Opt::kSnapData));
    ASSERT_NE(snap, nullptr);
    // Corner is the one entry in SnapOpt's kOptionItems, and the flag is set on that tag although
    // SnapData itself has none.
    for (int i = 0; i < snap->TagCount(); ++i) EXPECT_EQ(snap->TagValueAt(i)->IsOpt(), i == SnapOpt::kCorner) << i;

    int scratch = 0;
    // 76 is the last position of 77 items. The lower-case spelling below gives -1, so names are
    // matched with their case.
    EXPECT_EQ(Opt::StatTagFind("Stairs", scratch), 76);
    EXPECT_EQ(Opt::StatTagFind("Global", scratch), 0);
    EXPECT_EQ(Opt::StatTagFind("stairs", scratch), -1);
    // The constructor has already filled the tree, and a second call must not append the items
    // again.
    opt.AllocTags();
    EXPECT_EQ(opt.TagCount(), 77);

    EXPECT_EQ(FirstEnumOf(opt, Opt::kElementLOpt), 8);
    EXPECT_EQ(FirstEnumOf(opt, Opt::kShinglesLibOpt), 10);
    EXPECT_EQ(FirstEnumOf(opt, Opt::kCloneLibOpt), -1);
    // These three items share the class AutoParentOpt yet start with 0, 2 and 2, so the tree has
    // to give the items their own starting value on top of what the class provides.
    EXPECT_EQ(FirstEnumOf(opt, Opt::kBoolAutoParent), 0);
    EXPECT_EQ(FirstEnumOf(opt, Opt::kPickAutoParent), 2);
    EXPECT_EQ(FirstEnumOf(opt, Opt::kWinDoorAutoParent), 2);
}

TEST_F(OptTree, ClassKeysAndFactory)
{
    const s_CellDescriptor* d = Cell::FindDescriptor(Opt::kShortKey);
    ASSERT_NE(d, nullptr);
    // Both the registered base and the object the factory makes are GCell, while an Opt
    // constructed directly still reports its own name.
    EXPECT_EQ(d->BaseShortKeyStat(), GCell::kShortKey);
    std::unique_ptr<Cell> made(d->Create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ShortKey(), GCell::kShortKey);  // a tree is imported into, never made by key
    Opt opt;
    EXPECT_STREQ(opt.FullKey(), "Opt");
}

TEST_F(OptTree, DefaultsComeBackAfterEveryItemChanged)
{
    Opt opt;
    // Moves the numbers off their defaults first; AutoLock, for example, goes from 1 to 7, so
    // finding 1 afterwards shows that DefaultTags wrote it.
    Scramble(opt);
    opt.Refresh();
    opt.DefaultTags();
    // The value is a double so that enumerations, integers and distances fit one table, matching
    // what Number returns.
    struct Expect {
        int item;
        double value;
    };
    const Expect values[] = {
        {Opt::kAutoLock, 1},         {Opt::kFix, 0},
        {Opt::kFreezeErr, 0.05},     {Opt::kSketchColor, 12},
        {Opt::kMirrorClone, 1},      {Opt::kArrayCloneCountX, 2},
        {Opt::kArrayCloneCountY, 2}, {Opt::kArrayCloneCountZ, 0},
        {Opt::kVectorCloneCount, 2}, {Opt::kRoofLineSide, 2},
        {Opt::kRoofLineWidth, 1.0},  {Opt::kRoofCircSides, 8},
        {Opt::kFurnitureMode, 1},    {Opt::kPolygonsNurbs, 0},
        {Opt::kUtilMode, 0},         {Opt::kArrayCloneShowDist, 0},
    };
    for (const Expect& e : values) {
        EXPECT_EQ(Number(opt.Item(e.item)), e.value) << kItems[e.item].name;
        // The reset must also mark the tag as changed, not just store the value.
        EXPECT_TRUE(opt.TagValueAt(e.item)->IsDirty()) << kItems[e.item].name;
    }
    EXPECT_EQ(FirstEnumOf(opt, Opt::kElementLOpt), 8);
    EXPECT_EQ(FirstEnumOf(opt, Opt::kShinglesLibOpt), 10);
    // CloneLibOpt starts at -1 and Scramble writes 1, which DefaultTags leaves standing, whereas
    // ElementLOpt and ShinglesLibOpt return from 1 to 8 and 10.
    EXPECT_EQ(FirstEnumOf(opt, Opt::kCloneLibOpt), 1);  // a reference keeps its type
    EXPECT_EQ(FirstEnumOf(opt, Opt::kBoolAutoParent), 0);
    EXPECT_EQ(FirstEnumOf(opt, Opt::kPickAutoParent), 2);
    EXPECT_EQ(FirstEnumOf(opt, Opt::kWinDoorAutoParent), 2);
    EXPECT_TRUE(opt.TagValueAt(Opt::kPickAutoParent)->IsDirty());
    // Nested option cells reach their own defaults.
    const SnapOpt* snap = dynamic_cast<const SnapOpt*>(opt.Item(Opt::kSnapData));
    // Scramble went into the nested cell and wrote 7 here, so 10 shows that the reset goes down to
    // nested items as well.
    EXPECT_EQ(Number(snap->TagValueAt(SnapOpt::kSnapPix)->Value()), 10);
    EXPECT_EQ(Number(snap->TagValueAt(SnapOpt::kMode)->Value()), 1);
    EXPECT_EQ(Number(snap->TagValueAt(SnapOpt::kAngleMode)->Value()), 1);
    const HCell* uv = dynamic_cast<const HCell*>(opt.Item(Opt::kRoofUV));
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(uv->ShortKey(), Crc64OfName("UVOpt"));  // the objects' class, made by key
    EXPECT_EQ(Number(uv->TagValueAt(uv->FindTag("SizeV"))->Value()), 1.0);
}

TEST_F(OptTree, PresetPathIsTheUsersPresetsFolder)
{
    Opt opt;
    EXPECT_EQ(std::string(opt.PresetPath()), m_home.Joined("Library/Preferences/Ostrafen/Presets"));
    // A GlobalOpt on its own has an empty preset path, so the folder seen above is supplied by the
    // tree that owns it. DefaultTags has to supply it again, or a reset would leave the path
    // empty.
    GlobalOpt lone;
    EXPECT_STREQ(static_cast<StringCell*>(lone.TagValueAt(GlobalOpt::kPresetPath)->Value())->Text(), "");
    opt.DefaultTags();
    EXPECT_EQ(std::string(opt.PresetPath()), m_home.Joined("Library/Preferences/Ostrafen/Presets"));
}

TEST_F(OptTree, SetLibPathTakesTheFolderIntoBothStores)
{
    TestSysIO& io = TheTestSysIO();
    // SetLibPath writes to the global record, so the global tree and record are used here instead
    // of local ones.
    Opt* opt = g_opt.ObjDefer();
    OPTIONS* record = options.ObjDefer();
    ASSERT_TRUE(opt && record);
    const std::string before = opt->PresetPath();

    // Answers are queued for the folder dialog and have to be added before the call that opens it;
    // false stands for a cancelled dialog.
    io.AddAnswer(false, "");  // cancelled
    EXPECT_FALSE(opt->SetLibPath());
    ASSERT_EQ(io.dialogTitles.Count(), 1);
    EXPECT_STREQ(io.dialogTitles[0]->Text(), "Shape Library Directory");
    EXPECT_EQ(io.messages.Count(), 0);
    EXPECT_EQ(std::string(opt->PresetPath()), before);

    // One character more than the longest folder accepted at the end of this test. The refusal
    // must leave both stores as they were, because a folder taken by only one of them would make
    // the tree and the record disagree.
    const std::string tooLong(261, 'l');
    io.AddAnswer(true, tooLong.c_str());
    EXPECT_FALSE(opt->SetLibPath());
    EXPECT_EQ(io.messages.Count(), 0);
    EXPECT_EQ(std::string(opt->PresetPath()), before);
    EXPECT_EQ(std::string(record->LibraryFolder().Text()), before);

    io.AddAnswer(true, "/shapes/library");
    // Takes the same path through the action cell, as a button would, instead of calling the
    // method directly.
    opt->Processing(Opt_SetLibPath());
    EXPECT_STREQ(opt->PresetPath(), "/shapes/library");
    EXPECT_STREQ(record->LibraryFolder().Text(), "/shapes/library");
    // One message in total: the cancelled and the refused attempt before it added none.
    ASSERT_EQ(io.messages.Count(), 1);
    EXPECT_STREQ(io.messages[0]->text.Text(), "Shape Library Directory updated!\nRestart the tool to take effect!");

    // Exactly 260 characters is the upper limit and must arrive uncut in both stores.
    const std::string longest(260, 'x');
    io.AddAnswer(true, longest.c_str());
    EXPECT_TRUE(opt->SetLibPath());
    EXPECT_EQ(std::string(opt->PresetPath()), longest);
    EXPECT_EQ(std::string(record->LibraryFolder().Text()), longest);
}

TEST_F(OptTree, SetDefaultOptResetsInPlaceAndKeepsTheLibraryFolder)
{
    TestSysIO& io = TheTestSysIO();
    Opt opt;
    OPTIONS record;
    record.randomSeed = 99;
    // Set before the reset because DefaultTags alone would put the standard presets folder back;
    // SetDefaultOpt has to carry the user's folder across.
    opt.SetPresetPath("/user/folder");
    Scramble(opt);
    // A tag of an object linked to an item stays linked to the same item.
    HCell object;
    Tag* linked = object.AddValueTag("Sides", new IntCell(3));
    Tag* item = opt.TagValueAt(Opt::kRoofCircSides);
    linked->ConnectOptRecur(*item);
    // The tag and its cell are remembered so that the checks can compare addresses. Links point at
    // the tag itself, so a reset that replaced it would break them even if the new value were
    // right.
    Cell* const itemCell = item->Value();

    opt.Processing(Opt_SetDefaultOpt());
    EXPECT_STREQ(opt.PresetPath(), "/user/folder");
    // Scramble left 7 here, and the default is 8.
    EXPECT_EQ(Number(opt.Item(Opt::kRoofCircSides)), 8);
    EXPECT_EQ(Number(opt.Item(Opt::kSketchColor)), 12);
    EXPECT_EQ(FirstEnumOf(opt, Opt::kPickAutoParent), 2);
    EXPECT_EQ(opt.TagValueAt(Opt::kRoofCircSides), item);
    EXPECT_EQ(item->Value(), itemCell);
    // Stops the test unless there is exactly one link, since the next line reads the first target.
    ASSERT_EQ(linked->LinkCount(), 1);
    EXPECT_EQ(linked->Links()->Target(0), item);
    EXPECT_EQ(record.randomSeed, 99);
    ASSERT_EQ(io.messages.Count(), 1);
    EXPECT_STREQ(io.messages[0]->text.Text(), "Default options loaded!");
}

TEST_F(OptTree, FreezeErrorOnlyRises)
{
    Opt opt;
    struct Case {
        double start, length, result;
    };
    // The rows fit the larger of the present error and a tenth of the length: 1.0 raises 0.05 to
    // 0.1, 0.2 would give 0.02 and changes nothing, 0.5 gives the same 0.05, and a zero length
    // leaves the error alone. The last row starts from 0, where even a tiny length raises it.
    const Case cases[] = {
        {0.05, 1.0, 0.1}, {0.05, 0.2, 0.05}, {0.05, 0.5, 0.05}, {0.05, 0.0, 0.05}, {0.0, 1.0 / 6300, 1.0 / 63000}};
    for (const Case& c : cases) {
        DblCell* err = static_cast<DblCell*>(opt.Item(Opt::kFreezeErr));
        // Set anew for each row, so an error raised by one row does not carry over to the next.
        err->ValueM() = c.start;
        opt.FreezeErrFix(c.length);
        EXPECT_DOUBLE_EQ(err->Value(), c.result) << c.start << " " << c.length;
    }
}

// Kept at namespace scope because the hook function takes no argument through which a counter
// could be passed.
int g_toolbar_calls = 0;
void CountToolbar() { ++g_toolbar_calls; }

TEST_F(OptTree, ActionsAndTheToolbarHook)
{
    Opt opt;
    for (unsigned long long key : {Opt_SetLibPath::kShortKey, Opt_SetDefaultOpt::kShortKey, Opt_OpenToolbar::kShortKey,
                                   Opt_OpenLibPan::kShortKey})
        EXPECT_TRUE(opt.IsProcess(key));
    opt.Processing(Opt_OpenToolbar());  // no hook: nothing
    const Opt::ToolbarHook previous = Opt::SetOpenToolbarHook(&CountToolbar);
    EXPECT_EQ(previous, nullptr);
    opt.Processing(Opt_OpenToolbar());
    // This action is accepted as well but must not reach the toolbar hook, so the count below
    // stays at 1.
    opt.Processing(Opt_OpenLibPan());
    EXPECT_EQ(g_toolbar_calls, 1);
    // The hook is static and outlives this tree, so the former one is put back; the call returns
    // the hook it replaces, which also confirms that CountToolbar was in force until now.
    EXPECT_EQ(Opt::SetOpenToolbarHook(previous), &CountToolbar);
    // Anything else goes to the hierarchical cell's handling, which leaves the items alone.
    opt.Processing(IntCell(5));
    // The 5 in the message cell must not end up in an item; AutoLock, an IntCell too, still has
    // its default 1.
    EXPECT_EQ(Number(opt.Item(Opt::kAutoLock)), 1);
    EXPECT_EQ(TheTestSysIO().messages.Count(), 0);
}

TEST_F(OptTree, HoldersAreMadeOnFirstUseAndFreedExplicitly)
{
    // Obj only looks and never creates, so it can show that a holder is empty without filling it.
    EXPECT_EQ(g_opt.Obj(), nullptr);
    EXPECT_EQ(options.Obj(), nullptr);
    Opt* opt = g_opt.ObjDefer();
    OPTIONS* record = options.ObjDefer();
    ASSERT_TRUE(opt && record);
    // A second ObjDefer returns the object already made, which lets callers share one tree and one
    // record.
    EXPECT_EQ(g_opt.ObjDefer(), opt);
    EXPECT_EQ(options.ObjDefer(), record);
    // One call empties both holders; the pointers taken above must not be used after it.
    FreeOptions();
    EXPECT_EQ(g_opt.Obj(), nullptr);
    EXPECT_EQ(options.Obj(), nullptr);
}

}  // namespace
