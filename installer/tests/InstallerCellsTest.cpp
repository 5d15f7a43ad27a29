// The installer's registry: its keys, its 142 classes with their bases and factories, and its
// own cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/foundation_cells/FoundationCells.h"
#include "core/gx/GxClasses.h"
#include "installer/InstallerCells.h"

namespace {

// Checks the installer's class registry, first at compile time by pinning short keys as literals,
// then at run time against hand-written tables. The fixture fills the cell table once, before its
// first test, and the tests look descriptors up and make cells from that shared table by key. Next
// to it they build plain class lists of their own, which serve for comparing names, order and
// count. A class added, dropped or moved to another base therefore has to be changed in the tables
// here as well. The cells made by key are also checked for their starting values, and one of them
// for its exact byte form.
static_assert(Installer_Fnc::kShortKey == 0x63caa1190c050429ull);
static_assert(Installer::kShortKey == 0x2d8089ba2b6e47b7ull);
static_assert(Installer_Param_Fnc::kShortKey == 0xed6c3c5c8854d8b2ull);
static_assert(InstallPanel::kShortKey == 0x0eb7267d910645f0ull);
static_assert(InstallPanel0_Welcome::kShortKey == 0x298b9394cead5d07ull);
static_assert(InstallPanel5_InstallationComplete_SwitchReport::kShortKey == 0xb60b7134616f9c00ull);
// This key comes from hashing the name, not from a class constant, so the assertion pins
// Crc64OfName itself. The tests below depend on that function to turn the names in the tables into
// registry keys.
static_assert(Crc64OfName("AdminServiceArg") == 0x6d6e9d3b1ad56ea3ull);
static_assert(ec_FilesInstall::kShortKey == 0x76914f6527aea49eull);
static_assert(ec_MenuInstall::kShortKey == 0x1b5044be89571c94ull);

// The setup is per suite, not per test: the tests only look up and create, so one filled table
// serves them all.
class InstallerCellsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The table has to be started before the classes are registered into it.
        Cell::StartCellTable();
        RegisterAllCells();
    }
    // The table is static state of Cell and outlives the fixture, so it is emptied after the last
    // test.
    static void TearDownTestSuite() { Cell::EmptyCellTable(); }
};

// The classes grouped by their direct base, as the installer's list states them.
const std::map<std::string, std::vector<std::string>> kByBase = {
    {"", {"Cell"}},
    {"Cell",
     {"Arg",
      "BTag",
      "BoolCell",
      "CSysDCell",
      "ContCell",
      "ContVec2DCell",
      "ContVec2FCell",
      "ContVec3DCell",
      "ContVec4DCell",
      "DADCell",
      "DAV3DCell",
      "DblBox",
      "DblBox2",
      "DblCell",
      "EnumICell",
      "FlagsCell",
      "FloatCell",
      "FltBox",
      "FltBox2",
      "GateKey",
      "HCell",
      "IdxCell",
      "InstallPanel5_InstallationComplete_SwitchReport",
      "IntBox",
      "IntBox2",
      "IntCell",
      "PathCell",
      "PolysCell",
      "RayDCell",
      "ScriptCell",
      "StdCell",
      "StringCell",
      "TagPathCell",
      "U64Cell",
      "UVMapsCell",
      "UiBox_DeleteAllChildren_Msg",
      "UiBox_Delete_Msg",
      "UiBox_Generate_CellsList_Msg",
      "UiBox_Set_ChildLayout_Horizontal_Msg",
      "UiBox_Set_ChildLayout_Vertical_Msg",
      "UiBox_SplitTo2_Msg",
      "UiBox_SplitTo3_Msg",
      "UiBox_Visibility",
      "UiScrollView_ScrollDown_Msg",
      "UiScrollView_ScrollUp_Msg",
      "Vec2DCell",
      "Vec2FCell",
      "Vec2ICell",
      "Vec3DCell",
      "Vec4DCell",
      "VirtualGate_Get_GateMode_Msg",
      "WndGx_CreateNew_Msg",
      "ec_Cage9",
      "ec_LayHV",
      "ec_UiBoxVisibility",
      "ec_UiComboState",
      "ec_UiSymbol",
      "ec_UiTextType"}},
    {"HCell",
     {"GCell", "HCell_AddChild_Act", "HCell_Replace_Act", "HPick", "InstallPanel", "StdHCell", "UiBox", "UnitsData",
      "Vec3DIoCell", "VirtualGate"}},
    {"GCell", {"Installer", "WndGx"}},
    {"UiBox",
     {"UiButton", "UiCombo", "UiEdit", "UiEnum", "UiGrid", "UiImage", "UiMasterCell", "UiPanel", "UiRoot", "UiSKey",
      "UiScroll", "UiScrollView", "UiSlaveCell", "UiSplitter", "UiText", "UiViewport"}},
    {"EnumICell",
     {"ec_2D3D", "ec_Corn4", "ec_DUC", "ec_DistUnits", "ec_Edg4", "ec_FilesInstall", "ec_HV", "ec_LRC",
      "ec_MenuInstall", "ec_ScaleType", "ec_SegFull", "ec_SingleAll", "ec_UVStretchMode"}},
    {"Arg", {"AdminServiceArg", "CellListArg", "DebugArg", "DropArg", "PathArg", "PlatfArg", "WindowPosArg"}},
    {"PathArg", {"ConfigPathArg", "ScenePathArg"}},
    {"InstallPanel",
     {"InstallPanel0_Welcome", "InstallPanel1_SearchingPlatforms", "InstallPanel2_QuickSettings", "InstallPanel3_Fix",
      "InstallPanel4_Installation", "InstallPanel5_InstallationComplete"}},
    {"BoolCell", {"UiEnum_Button_State_Act", "UiEnum_Button_Visibility_Act", "UiScrollView_Button_Vis_Act"}},
    {"DblCell", {"AngleCell", "DblParamCell", "DistCell"}},
    {"FloatCell", {"FltParamCell", "UiBox_Process_TimeDelta_Act"}},
    {"IntCell", {"IntParamCell"}},
    {"StringCell", {"UiBox_Title"}},
    {"IdxCell", {"Installer_Fnc", "Installer_Param_Fnc"}},
    {"FlagsCell", {"fc_UiButtMode", "fc_UiEditStyle"}},
    {"ContCell", {"StringCellContCell", "StringContCell"}},
    {"BTag", {"ExTag", "Tag"}},
    {"Tag", {"LegacyTag"}},
    {"GateKey", {"ClipboardGateKey", "DragDropGateKey", "HddGateKey"}},
    {"VirtualGate", {"ClipboardGate", "DragDropGate", "HddGate"}},
    {"HPick", {"ChainHPick", "PosHPick"}},
};

// The classes whose key is registered but for which CreateByKey gives null. The names must be
// spelled as in kByBase, because the test looks them up by string: a name that matches nothing
// would leave its class expected to make a cell.
const std::set<std::string> kWithoutFactory = {
    "AdminServiceArg", "Arg",         "BTag",         "CellListArg",       "ConfigPathArg",
    "ContCell",        "DebugArg",    "DropArg",      "EnumICell",         "ExTag",
    "FlagsCell",       "GateKey",     "InstallPanel", "InstallPanel3_Fix", "InstallPanel5_InstallationComplete",
    "LegacyTag",       "PathArg",     "PlatfArg",     "ScenePathArg",      "Tag",
    "VirtualGate",     "WindowPosArg"};

// Works in three passes: the names and their order in a fresh list, the keys in the registered
// table, then base and factory class by class from kByBase.
TEST_F(InstallerCellsTest, TheListHoldsTheClassesInByteOrderEachWithItsBaseAndFactory)
{
    CellClassList list;
    AddInstallerClasses(list);
    ASSERT_EQ(list.Count(), 142);
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list[i].name);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));  // std::string compares bytes
    // Byte order puts capitals before small letters: 'T' is 0x54 and 'o' is 0x6F, so BTag precedes
    // BoolCell. An order that ignores case would turn the two round.
    EXPECT_LT(std::find(names.begin(), names.end(), "BTag"), std::find(names.begin(), names.end(), "BoolCell"));
    EXPECT_EQ(names.front(), "AdminServiceArg");
    // With 142 names this is index 120. The 21 names after it are the 19 ec_ and 2 fc_ cells,
    // which come last because small letters sort after capitals.
    EXPECT_EQ(names[names.size() - 22], "WndGx_CreateNew_Msg");  // then the ec_ and fc_ cells
    EXPECT_EQ(names.back(), "fc_UiEditStyle");

    DynamicArray<unsigned long long> keys;
    Cell::ListCellKeys(keys);
    EXPECT_EQ(keys.Count(), 142);
    // The set drops repeats, so a size of 142 shows that no two classes share a key.
    std::set<unsigned long long> distinct;
    for (int i = 0; i < keys.Count(); ++i) distinct.insert(keys[i]);
    EXPECT_EQ(distinct.size(), 142u);

    size_t tabled = 0;
    for (const auto& [base, classes] : kByBase) {
        for (const std::string& name : classes) {
            // Counts the rows of kByBase, so that the table is held to the same 142 as the list.
            ++tabled;
            const unsigned long long key = Crc64OfName(name.c_str());
            const s_CellDescriptor* d = Cell::FindDescriptor(key);
            ASSERT_NE(d, nullptr) << name;
            // Cell stands under the empty base name, for which the expected base key is 0 and not
            // the hash of an empty string.
            EXPECT_EQ(d->BaseShortKeyStat(), base.empty() ? 0 : Crc64OfName(base.c_str())) << name;
            // The caller owns what CreateByKey returns, hence the delete at the end of the loop
            // body. For the classes without a factory the pointer is null, and deleting null does
            // nothing.
            Cell* made = Cell::CreateByKey(key);
            if (kWithoutFactory.count(name)) {
                EXPECT_EQ(made, nullptr) << name;
            } else {
                // Stands before the exception for WndGx, so that class too must have a factory of
                // its own even though its result is not looked at.
                EXPECT_NE(d->Create, &CellFactoryMakingNothing) << name;
                // The window's factory asks the graphics backend, which these tests have not.
                if (name == "WndGx") continue;
                ASSERT_NE(made, nullptr) << name;
                // The three pick classes are registered under their own keys, but an instance of
                // them reports HCell's key. The key a cell was made from is therefore not always
                // the one it returns from ShortKey.
                const bool pick = name == "HPick" || name == "ChainHPick" || name == "PosHPick";
                EXPECT_EQ(made->ShortKey(), pick ? HCell::kShortKey : key) << name;
            }
            delete made;
        }
    }
    EXPECT_EQ(tabled, 142u);
    EXPECT_EQ(kWithoutFactory.size(), 22u);
}

// Looks at fresh cells made by key, then takes Installer_Param_Fnc through a stream and back, and
// ends with a page's tag and its chain of bases.
TEST_F(InstallerCellsTest, OwnCellsFromTheirKeys)
{
    std::unique_ptr<Cell> fnc(Cell::CreateByKey(Installer_Fnc::kShortKey));
    ASSERT_NE(fnc, nullptr);
    // A cell made from its key starts at -1, not at 0, which is a valid index.
    EXPECT_EQ(static_cast<Installer_Fnc&>(*fnc).IndexValue(), -1);

    std::unique_ptr<Cell> param(Cell::CreateByKey(Installer_Param_Fnc::kShortKey));
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(static_cast<Installer_Param_Fnc&>(*param).IndexValue(), -1);
    EXPECT_EQ(static_cast<Installer_Param_Fnc&>(*param).Param(), -1);

    // The function type, then the parameter, each a signed 32-bit value.
    Installer_Param_Fnc sent(7, -2);
    MemBlock block;
    MemBlockWriter writer(block);
    ASSERT_TRUE(sent.Export(writer, false));
    // Eight bytes for the two values and a ninth as the target of a read that has to fail. That
    // failure proves Export wrote nothing after the parameter.
    unsigned char bytes[9] = {};
    MemBlockReader reader(block);
    ASSERT_TRUE(reader.ReadNextRaw(bytes, 8));
    EXPECT_FALSE(reader.ReadNextRaw(bytes + 8, 1));
    // Low byte first: 7 gives 07 00 00 00, and -2, which is 0xFFFFFFFE in two's complement, gives
    // FE FF FF FF.
    const unsigned char expected[8] = {7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
    // The first reader has used up its eight bytes, so the import needs a new one that starts at
    // the beginning of the block.
    MemBlockReader back(block);
    Installer_Param_Fnc got;
    ASSERT_TRUE(got.Import(back, 0.0, nullptr));
    EXPECT_EQ(got.IndexValue(), 7);
    EXPECT_EQ(got.Param(), -2);
    // Copying and comparing take the function type only.
    Installer_Param_Fnc other(7, 5);
    EXPECT_TRUE(other == got);
    // A stream cut after the function type does not import.
    MemBlock shortBlock;
    // Four bytes only: enough for the function type 3, with nothing left for the parameter.
    MemBlockWriter shortWriter(shortBlock);
    ASSERT_TRUE(shortWriter.Add(int32_t(3)));
    MemBlockReader shortReader(shortBlock);
    EXPECT_FALSE(Installer_Param_Fnc().Import(shortReader, 0.0, nullptr));

    for (unsigned long long key : {ec_FilesInstall::kShortKey, ec_MenuInstall::kShortKey}) {
        std::unique_ptr<Cell> e(Cell::CreateByKey(key));
        ASSERT_NE(e, nullptr);
        // The cast to EnumICell is valid because both classes derive from it directly, as kByBase
        // states.
        EXPECT_EQ(static_cast<EnumICell&>(*e).Int(), -1);
    }

    // A page has one tag, "Panel", dirty from the start.
    std::unique_ptr<Cell> page(Cell::CreateByKey(InstallPanel0_Welcome::kShortKey));
    ASSERT_NE(page, nullptr);
    const HCell& welcome = static_cast<const HCell&>(*page);
    ASSERT_EQ(welcome.TagCount(), 1);
    EXPECT_STREQ(welcome.TagAt(0)->Name().Text(), "Panel");
    EXPECT_TRUE(welcome.TagAt(0)->IsDirty());

    // The bases from a page: InstallPanel, HCell, Cell, then 0.
    std::vector<unsigned long long> chain;
    // The step to the base comes before the push, so the page's own key is not in the chain while
    // the closing 0 is. The loop ends because Cell's base key is 0.
    for (unsigned long long k = InstallPanel0_Welcome::kShortKey; k != 0;) {
        k = Cell::FindDescriptor(k)->BaseShortKeyStat();
        chain.push_back(k);
    }
    EXPECT_EQ(chain, (std::vector<unsigned long long>{InstallPanel::kShortKey, HCell::kShortKey, Cell::kShortKey, 0}));
    EXPECT_TRUE(Cell::IsInherited(InstallPanel4_Installation::kShortKey, InstallPanel::kShortKey));
    // IsInherited takes keys, so it can tell PosHPick from HPick although instances of both report
    // HCell's key.
    EXPECT_TRUE(Cell::IsInherited(kPosHPickKey, kHPickKey));
}

// The generated registration would take the whole closure of the modules the installer links;
// its list is its own. What differs is stated here.
TEST_F(InstallerCellsTest, TheListAgainstTheModuleClosure)
{
    // Three module lists are gathered into one closure and the installer's list is kept apart.
    // Both are then reduced to sets of names, so neither order nor a repeated class affects the
    // comparison.
    CellClassList closure, list;
    AddCellModuleClasses(closure);
    AddFoundationCellClasses(closure);
    AddGxClasses(closure);
    AddInstallerClasses(list);
    std::set<std::string> inClosure, inList;
    for (int i = 0; i < closure.Count(); ++i) inClosure.insert(closure[i].name);
    for (int i = 0; i < list.Count(); ++i) inList.insert(list[i].name);
    std::vector<std::string> notInClosure, notInList;
    // A set is walked in sorted order, so the differences come out in byte order, and the literal
    // they are compared with has to be written in that order too.
    for (const std::string& n : inList)
        if (!inClosure.count(n)) notInClosure.push_back(n);
    for (const std::string& n : inClosure)
        if (!inList.count(n)) notInList.push_back(n);
    // Only the installer's own classes and the tools layer's pick handles come from outside.
    EXPECT_EQ(notInClosure,
              (std::vector<std::string>{
                  "ChainHPick", "HPick", "InstallPanel", "InstallPanel0_Welcome", "InstallPanel1_SearchingPlatforms",
                  "InstallPanel2_QuickSettings", "InstallPanel3_Fix", "InstallPanel4_Installation",
                  "InstallPanel5_InstallationComplete", "InstallPanel5_InstallationComplete_SwitchReport", "Installer",
                  "Installer_Fnc", "Installer_Param_Fnc", "PosHPick", "ec_FilesInstall", "ec_MenuInstall"}));
    std::string unlisted;
    for (const std::string& n : notInList) unlisted += n + " ";
    // This direction is only reported, as a test property and a printed line. A module that gains
    // a class the installer does not list shows up here without failing the test.
    RecordProperty("ClosureClassesNotRegistered", int(notInList.size()));
    std::printf("closure classes the installer does not register (%d): %s\n", int(notInList.size()), unlisted.c_str());
}

}  // namespace
