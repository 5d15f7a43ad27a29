/*
 * Checks the plug-in's exported entry points, its table of 49 entries, the class descriptors
 * behind that table and what start-up and shut-down leave on disk. Expected values sit in two
 * hand-written tables, and the tests walk these in step with what the module reports, so row order
 * is part of what is checked. The fixture loads the module before each test but does not
 * initialise it. A test that needs the class registry, the log or the scene calls LibInitialize
 * itself and pairs it with LibShutdown. If an assertion ends such a test early, the fixture's
 * TearDown sees the live scene and shuts the plug-in down.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/cell/gates/GCell.h"
#include "core/cell/model/Cell.h"
#include "core/foundation/Crc.h"
#include "core/foundation/Log.h"
#include "core/library/Lib.h"
#include "core/options/Opt.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/tests/MaxFixture.h"
#include "standins/max/host/MaxHost.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/opengl/GlContext.h"

namespace {

// Both paths are relative to the sandbox: At() puts the sandbox folder in front, while the plug-in
// sees the same file as C:\Users\me\.Ostrafen\kaldo.log.
const char kLogRel[] = "C/Users/me/.Ostrafen/kaldo.log";
// LibShutdown writes this file after a successful start-up, and the next LibInitialize runs with
// it in place. The space in the folder name and the file's extension are part of the expected
// path.
const char kTreeRel[] = "C/Users/me/.Ostrafen/3DS Max/ver5.5/options.cfgg";

// ^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] KALDO version: 5\.51 \(3DS Max\)$
bool IsBanner(const std::string& line)
{
    // Each '#' stands for one decimal digit and every other character must match exactly. Only the
    // form of the time stamp is checked, so a month of 99 would pass.
    const std::string shape = "[####-##-## ##:##:##] KALDO version: 5.51 (3DS Max)";
    // Equal lengths keep line[i] in range in the loop, and they also reject text before or after
    // the banner, including a trailing carriage return.
    if (line.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == '#' ? !digit : line[i] != shape[i]) return false;
    }
    return true;
}

// Splits at line feeds without adding an empty last line for a closing one: "a\nb\n" gives "a" and
// "b", because start reaches the size, 4, after the second cut. Blank lines in the middle are kept
// as empty strings, which matters to the tests that compare line counts. Empty text, which is also
// what ReadAt yields for a file it cannot open, gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then becomes size +
        // 1, which ends the loop.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Runs the queries on a module that is loaded but not yet initialised, then asks for the version
// again after LibInitialize. A host may ask for the class count and descriptors first, so these
// answers must not depend on start-up.
TEST_F(MaxModuleTest, EntryPointsAnswerBeforeAndAfterInitialisation)
{
    EXPECT_EQ(LibVersion(), 0x4E203200ul);
    // The same value built from its halves: 20000 is 0x4E20 in the high word, and 50 is 0x32 in
    // the second byte, giving 0x4E203200.
    EXPECT_EQ(LibVersion(), (20000ul << 16) + (50ul << 8));
    EXPECT_STREQ(LibDescription(), L"5.51");
    EXPECT_EQ(LibNumberClasses(), 49);
    const ClassDesc* first = LibClassDesc(2);
    // Asked again because fetching a descriptor must not change the count, and the table reached
    // directly must agree with the exported function.
    EXPECT_EQ(LibNumberClasses(), 49);
    EXPECT_EQ(MaxPluginDescTable::Get().Count(), 49);
    EXPECT_EQ(LibClassDesc(2), first);
    // Index 0 is within the count but has no descriptor, so a null answer does not mean the end of
    // the table. Indices 49 and -1 below are outside it and give null as well.
    EXPECT_EQ(LibClassDesc(0), nullptr);
    EXPECT_EQ(LibClassDesc(2), KaldoOptUtil_GetClassDesc());
    EXPECT_EQ(LibClassDesc(48), ToolDisplayHelper_GetClassDesc());
    EXPECT_EQ(LibClassDesc(49), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    EXPECT_EQ(LibInitialize(), 1);
    EXPECT_EQ(LibVersion(), 0x4E203200ul);
    EXPECT_EQ(LibShutdown(), 1);
    // The scene exists only between start-up and shut-down; the fixture's TearDown relies on this
    // to decide whether it still has to call LibShutdown.
    EXPECT_EQ(MaxScene::Get(), nullptr);
}

// Sends the three other reasons first, so that a handle stored by the wrong branch shows up as a
// change from the value held before.
TEST_F(MaxModuleTest, DllMainKeepsTheHandleOnProcessAttachOnly)
{
    HINSTANCE before = g_hinstance;
    // An arbitrary non-null value that is only compared, never dereferenced.
    HINSTANCE fake = reinterpret_cast<HINSTANCE>(std::uintptr_t(0x1000));
    EXPECT_EQ(DllMain(fake, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(fake, DLL_THREAD_DETACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(fake, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(g_hinstance, before);
    // The count starts from the reset in SetUp, so zero here also shows that the three calls above
    // did not ask to turn off thread notifications. The process attach below raises it to exactly
    // one.
    EXPECT_EQ(win32_standin::DisableThreadLibraryCallsCount(), 0);
    EXPECT_EQ(DllMain(fake, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(g_hinstance, fake);
    EXPECT_EQ(win32_standin::DisableThreadLibraryCallsCount(), 1);
    // The handle is a global that descriptors report through HInstance(), so the fake one must not
    // stay behind for the tear-down or a later test.
    g_hinstance = before;
}

// One expected entry of the plug-in table. The index is the number LibClassDesc takes, and the
// class name is compared through its 64-bit CRC, which is the key the table stores.
struct TableRow {
    int index;
    const char* cls;  // the cell class; null for the helper (key 0)
    // False for the command entries, which have a key and button texts but give a null descriptor.
    bool hasDesc;
    bool toolbar;
    const wchar_t* icon;
    // Where a group is named, it is the icon name of one of the rows: rows 19 to 24 all carry
    // L"line_roof", the icon of row 21. Renaming such an icon means changing the group of its
    // fellow rows too.
    const wchar_t* group;
    const wchar_t* tip;
};

// Eight rows have no descriptor (0, 1 and 3 to 8). The other 41 do: forty cell classes and the
// helper in row 48. A new entry shifts the indices after it, and with them the literal indices and
// counts used in the tests.
const TableRow kTable[] = {
    {0, "WebSupportCmd", false, true, L"support", L"support", L"KALDO Support web page"},
    {1, "WebForumCmd", false, true, L"forum", L"support", L"KALDO Forum web page"},
    {2, "KaldoOptUtil", true, true, L"options", L"support", L"KALDO Options Panel"},
    {3, "ResetOptCmd", false, true, L"reset_opt", L"support", L"Reset KALDO Options"},
    {4, "ConvertCmd", false, true, L"convert", L"convert", L"Convert to Max mesh"},
    {5, "CollapseCmd", false, true, L"collapse", L"convert", L"Convert to Kaldo mesh"},
    {6, "AutoUcsCmd", false, false, L"auto_ucs", L"", L"Automatic UCS"},
    {7, "FixUcsCmd", false, false, L"fix_ucs", L"", L"Fixed UCS"},
    {8, "GridCmd", false, false, L"grid", L"", L"Grid"},
    {9, "BoxObj", true, true, L"box", L"box", L"Create Box object"},
    {10, "CylObj", true, true, L"cylinder", L"box", L"Create Cylinder object"},
    {11, "SphObj", true, true, L"sphere", L"box", L"Create Sphere object"},
    {12, "ArcsecObj", true, true, L"arc_section", L"box", L"Create Arc Section object"},
    {13, "PipeObj", true, true, L"pipe", L"box", L"Create Pipe object"},
    {14, "WallObj", true, true, L"wall", L"wall", L"Create Wall object"},
    {15, "FloorObj", true, true, L"floor", L"wall", L"Generate Floor object"},
    {16, "WinDoorObj", true, true, L"windoor", L"wall", L"Create Window or Door object"},
    {17, "ElementObj", true, true, L"element", L"wall", L"Create Shape from library"},
    {18, "FenceObj", true, true, L"fence", L"wall", L"Create Fence object"},
    {19, "RectRoofObj", true, true, L"rect_roof", L"line_roof", L"Create Rectangle Roof object"},
    {20, "NGonRoofObj", true, true, L"ngon_roof", L"line_roof", L"Create regular NGon Roof object"},
    {21, "LineRoofObj", true, true, L"line_roof", L"line_roof", L"Create Line Roof object"},
    {22, "AutoRoofObj", true, true, L"auto_roof", L"line_roof", L"Create Automatic Roof object"},
    {23, "ExtendRoofObj", true, true, L"extend_roof", L"line_roof", L"Extend edges of Roof object"},
    {24, "ShinglesObj", true, true, L"shingles", L"line_roof", L"Generate Shingles object"},
    {25, "RectStairObj", true, true, L"rect_stair", L"line_stair", L"Create Rectangle Stairs object"},
    {26, "LineStairObj", true, true, L"line_stair", L"line_stair", L"Create Line Stairs object"},
    {27, "ArcStairObj", true, true, L"arc_stair", L"line_stair", L"Create Arc Stairs object"},
    {28, "SpiralStairObj", true, true, L"spiral_stair", L"line_stair", L"Create Spiral Stairs object"},
    {29, "EdgToStairUtil", true, false, L"edg_stair", L"line_stair", L"Create Stairs from selected edges"},
    {30, "AddToLibUtil", true, true, L"add_to_lib", L"add_to_lib", L"Add shape to library"},
    {31, "MoveUtil", true, true, L"move", L"", L"Move tool"},
    {32, "RotateUtil", true, true, L"rotate", L"", L"Rotate tool"},
    {33, "ScaleUtil", true, true, L"scale", L"", L"Scale tool"},
    {34, "MirrorUtil", true, true, L"mirror", L"", L"Mirror tool"},
    {35, "KnifeUtil", true, true, L"knife", L"knife", L"Knife"},
    {36, "PointCutUtil", true, false, L"point_cut", L"knife", L"Point Cut"},
    {37, "LineCutUtil", true, true, L"line_cut", L"knife", L"Line Cut"},
    {38, "RectCutUtil", true, true, L"rect_cut", L"knife", L"Rectangle Cut"},
    {39, "CircCutUtil", true, true, L"circ_cut", L"knife", L"Circle Cut"},
    {40, "ArcCutUtil", true, true, L"arc_cut", L"knife", L"Arc Cut"},
    {41, "RectUVUtil", true, true, L"rect_uv", L"quad_uv", L"Rectangle UV tool"},
    {42, "QuadUVUtil", true, true, L"quad_uv", L"quad_uv", L"Quad UV mapping"},
    {43, "RandUVUtil", true, true, L"rand_uv", L"quad_uv", L"Randomize UV maps"},
    {44, "JoinUtil", true, false, L"join", L"join", L"Join"},
    {45, "ExplodeUtil", true, false, L"explode", L"join", L"Explode"},
    {46, "KaldoObj", true, false, L"logo", L"", L""},
    {47, "HCellVerTestUtil", true, false, L"logo", L"logo", L""},
    {48, nullptr, true, false, L"", L"", L""},
};

// Compares each field of each entry, then checks the same order against the class table from
// MaxClassRows.
TEST_F(MaxModuleTest, DescriptionTableHoldsItsFortyNineRows)
{
    MaxPluginDescTable& t = MaxPluginDescTable::Get();
    t.Init();
    ASSERT_EQ(t.Count(), 49);
    for (const TableRow& row : kTable) {
        const int i = row.index;
        SCOPED_TRACE(i);
        // The helper has no cell class, so its key is 0 rather than the CRC of some name.
        EXPECT_EQ(t.CellSKey(i), row.cls ? Crc64OfName(row.cls) : 0ull);
        EXPECT_EQ(t.ClassDescAt(i) != nullptr, row.hasDesc);
        EXPECT_EQ(t.Toolbar(i), row.toolbar);
        EXPECT_STREQ(t.Icon(i), row.icon);
        EXPECT_STREQ(t.Group(i), row.group);
        EXPECT_STREQ(t.ToolTip(i), row.tip);
        // Both button numbers stay at -1 until SetButton gives the entry its own.
        EXPECT_EQ(t.ButtonId(i), -1);
        EXPECT_EQ(t.FlyoffPos(i), -1);
    }
    EXPECT_EQ(t.ClassDescAt(48), ToolDisplayHelper_GetClassDesc());
    // The descriptor rows are the class table's, in its order.
    int count = 0;
    const MaxClassRow* rows = MaxClassRows(count);
    // An assertion that stops the test, because the loop below indexes rows up to 39.
    ASSERT_EQ(count, 40);
    int k = 0;
    for (const TableRow& row : kTable) {
        // Skips the commands, which have no descriptor, and the helper, which has no class name.
        // That leaves 49 - 8 - 1 = 40 rows to match one by one.
        if (row.hasDesc && row.cls) {
            EXPECT_STREQ(rows[k++].name, row.cls);
        }
    }
    EXPECT_EQ(k, 40);
    // The one write sets both numbers of one entry.
    t.SetButton(9, 20009, 0);
    EXPECT_EQ(t.ButtonId(9), 20009);
    EXPECT_EQ(t.FlyoffPos(9), 0);
    // Puts entry 9 back to the -1 the loop above expects of every entry, since the table is
    // reached through a static Get() and is not owned by this test.
    t.SetButton(9, -1, -1);
}

// Covers the searches by key, by Class_ID and by index, with a hit, a miss and an out-of-range
// value where the argument allows one.
TEST_F(MaxModuleTest, TableLookupsByKeyAndClass)
{
    ASSERT_EQ(LibInitialize(), 1);  // the registry answers the derivation tests
    MaxPluginDescTable& t = MaxPluginDescTable::Get();
    t.Init();
    // Pins the hash itself: the literal is used as the lookup key on the next line and must lead
    // to row 35, KnifeUtil.
    EXPECT_EQ(Crc64OfName("KnifeUtil"), 0x0c035c668a4b0dc7ull);
    EXPECT_EQ(t.FindByCellSKey(0x0c035c668a4b0dc7ull), 35);
    EXPECT_EQ(t.FindByCellSKey(0x1234567890abcdefull), -1);
    EXPECT_EQ(t.FindByCellSKey(0), 48);  // the helper's key: callers refuse 0
    // The first pair belongs to BoxObj, an object. The second belongs to MoveUtil, which is in the
    // table but is a utility, and the third belongs to no row.
    EXPECT_TRUE(t.IsInstanceOfMaxObject(Class_ID(0x5A3E0268, 0x0B683A1E)));
    EXPECT_FALSE(t.IsInstanceOfMaxObject(Class_ID(0x68216875, 0x2E730479)));
    EXPECT_FALSE(t.IsInstanceOfMaxObject(Class_ID(0x12345678, 0x9ABCDEF0)));
    // Row 9 is BoxObj. The false answers cover a utility (31), a command without a descriptor (0),
    // the helper (48) and the two indices just outside the table.
    EXPECT_TRUE(t.IsObjectAt(9));
    EXPECT_FALSE(t.IsObjectAt(31));
    EXPECT_FALSE(t.IsObjectAt(0));
    EXPECT_FALSE(t.IsObjectAt(48));
    EXPECT_FALSE(t.IsObjectAt(-1));
    EXPECT_FALSE(t.IsObjectAt(49));
    // Key 0 would find row 48 through FindByCellSKey, so creation has to refuse it. ResetOptCmd
    // has a row but no descriptor to create from, and the last key has no row at all.
    EXPECT_EQ(t.CreatePluginObject(0), nullptr);
    EXPECT_EQ(t.CreatePluginObject(Crc64OfName("ResetOptCmd")), nullptr);
    EXPECT_EQ(t.CreatePluginObject(0x1234567890abcdefull), nullptr);
    EXPECT_EQ(LibShutdown(), 1);
}

// The expected identity of one descriptor. The words a and b form its Class_ID; super is 0x10 for
// the objects and 0x1020 for the utilities.
struct DescRow {
    const char* name;
    unsigned long a, b, super;
    // Zero in the same six rows whose toolbar flag is false in kTable, such as JoinUtil; the two
    // tables have to be changed together.
    int isPublic;
    const wchar_t* className;
    const wchar_t* category;
};

// In the order of the kTable rows that have both a class and a descriptor. The test pairs them by
// counting, not by name, so a row out of place makes that row and its neighbours fail.
const DescRow kDescs[] = {
    {"KaldoOptUtil", 0x42D50079, 0x4EA94935, 0x1020, 1, L"KALDO KALDO Options", L"KALDO 5.51 Options"},
    {"BoxObj", 0x5A3E0268, 0x0B683A1E, 0x10, 1, L"Box", L"KALDO 5.51 Primitives"},
    {"CylObj", 0x313F207D, 0x378353E0, 0x10, 1, L"Cylinder", L"KALDO 5.51 Primitives"},
    {"SphObj", 0x7FD97206, 0x2196758B, 0x10, 1, L"Sphere", L"KALDO 5.51 Primitives"},
    {"ArcsecObj", 0x006F7CF5, 0x61727FC0, 0x10, 1, L"Arc Section", L"KALDO 5.51 Primitives"},
    {"PipeObj", 0x56C8510D, 0x7C97519A, 0x10, 1, L"Pipe", L"KALDO 5.51 Primitives"},
    {"WallObj", 0x54EC6029, 0x64F9005F, 0x10, 1, L"Wall", L"KALDO 5.51 DudiVaz"},
    {"FloorObj", 0x670F4CE1, 0x649C628A, 0x10, 1, L"Floor", L"KALDO 5.51 DudiVaz"},
    {"WinDoorObj", 0x587C280E, 0x397052B4, 0x10, 1, L"WinDoor", L"KALDO 5.51 DudiVaz"},
    {"ElementObj", 0x338066CC, 0x30646CD5, 0x10, 1, L"Element", L"KALDO 5.51 DudiVaz"},
    {"FenceObj", 0x30D93CD1, 0x6CCC4222, 0x10, 1, L"Fence", L"KALDO 5.51 DudiVaz"},
    {"RectRoofObj", 0x764B1866, 0x61922B8A, 0x10, 1, L"Rect Roof", L"KALDO 5.51 Roofing"},
    {"NGonRoofObj", 0x45B30B04, 0x3A0558DA, 0x10, 1, L"NGon Roof", L"KALDO 5.51 Roofing"},
    {"LineRoofObj", 0x4CFF19D7, 0x6F8A21EC, 0x10, 1, L"Line Roof", L"KALDO 5.51 Roofing"},
    {"AutoRoofObj", 0x46381E49, 0x1C354EC2, 0x10, 1, L"Auto Roof", L"KALDO 5.51 Roofing"},
    {"ExtendRoofObj", 0x40B31E36, 0x02670E1A, 0x10, 1, L"Extend Roof", L"KALDO 5.51 Roofing"},
    {"ShinglesObj", 0x56291A1C, 0x30A0196A, 0x10, 1, L"Shingles", L"KALDO 5.51 Roofing"},
    {"RectStairObj", 0x764A76AE, 0x50F60F72, 0x10, 1, L"Rect Stair", L"KALDO 5.51 Stair"},
    {"LineStairObj", 0x3AFC7DF1, 0x10D10DE8, 0x10, 1, L"Line Stair", L"KALDO 5.51 Stair"},
    {"ArcStairObj", 0x00CC4243, 0x0D0C5E56, 0x10, 1, L"Arc Stair", L"KALDO 5.51 Stair"},
    {"SpiralStairObj", 0x385B5BFB, 0x09862B90, 0x10, 1, L"Spiral Stair", L"KALDO 5.51 Stair"},
    {"EdgToStairUtil", 0x539C6547, 0x34011255, 0x1020, 0, L"KALDO Edg to Stair", L"KALDO 5.51 Stair"},
    {"AddToLibUtil", 0x76AB08D3, 0x0B214FD9, 0x1020, 1, L"KALDO Add to Lib", L"KALDO 5.51 Library"},
    {"MoveUtil", 0x68216875, 0x2E730479, 0x1020, 1, L"KALDO Move", L"KALDO 5.51 Modify"},
    {"RotateUtil", 0x63B3175F, 0x476268FA, 0x1020, 1, L"KALDO Rotate", L"KALDO 5.51 Modify"},
    {"ScaleUtil", 0x1C940634, 0x62184853, 0x1020, 1, L"KALDO Scale", L"KALDO 5.51 Modify"},
    {"MirrorUtil", 0x4B8A34D0, 0x4AB03CA8, 0x1020, 1, L"KALDO Mirror", L"KALDO 5.51 Modify"},
    {"KnifeUtil", 0x1FD14797, 0x2C636ED1, 0x1020, 1, L"KALDO Knife", L"KALDO 5.51 Cut"},
    {"PointCutUtil", 0x1AD66E34, 0x17186260, 0x1020, 0, L"KALDO Point Cut", L"KALDO 5.51 Cut"},
    {"LineCutUtil", 0x30FA2169, 0x05184800, 0x1020, 1, L"KALDO Line Cut", L"KALDO 5.51 Cut"},
    {"RectCutUtil", 0x24393728, 0x19A81C2F, 0x1020, 1, L"KALDO Rect Cut", L"KALDO 5.51 Cut"},
    {"CircCutUtil", 0x1F1E247E, 0x0B8A5D0E, 0x1020, 1, L"KALDO Circle Cut", L"KALDO 5.51 Cut"},
    {"ArcCutUtil", 0x23895432, 0x66C72887, 0x1020, 1, L"KALDO Arc Cut", L"KALDO 5.51 Cut"},
    {"RectUVUtil", 0x0D0B1715, 0x1B3C61E4, 0x1020, 1, L"KALDO Rect UV", L"KALDO 5.51 UV"},
    {"QuadUVUtil", 0x0612439F, 0x46DF62D8, 0x1020, 1, L"KALDO Quad UV", L"KALDO 5.51 UV"},
    {"RandUVUtil", 0x2D694777, 0x3DEC6562, 0x1020, 1, L"KALDO Random UV", L"KALDO 5.51 UV"},
    {"JoinUtil", 0x4D4917A3, 0x6633699C, 0x1020, 0, L"KALDO Join", L"KALDO 5.51 Edit"},
    {"ExplodeUtil", 0x503374B8, 0x11D30133, 0x1020, 0, L"KALDO Explode", L"KALDO 5.51 Edit"},
    {"KaldoObj", 0x6232479D, 0x5CE4796A, 0x10, 0, L"KALDO Obj", L"KALDO 5.51 General"},
    {"HCellVerTestUtil", 0x00E70986, 0x1BA65400, 0x1020, 0, L"KALDO HCell Ver Test", L"KALDO 5.51 Debug"},
};

// Walks the plug-in table and kDescs together, then checks the helper separately, because it has
// its own super class and fixed names without the "KALDO_" prefix.
TEST_F(MaxModuleTest, FortyDescriptorsAndTheHelpersIdentity)
{
    MaxPluginDescTable& t = MaxPluginDescTable::Get();
    t.Init();
    // Collects both ID words of each descriptor. Forty descriptors give 80 different words only if
    // none is used twice, even between the first word of one and the second of another.
    std::set<unsigned long> words;
    int objects = 0, utilities = 0, k = 0;
    // Stops before index 48, so the helper is not counted among the forty.
    for (int i = 0; i < 48; ++i) {
        ClassDesc2* d = t.ClassDescAt(i);
        if (!d) continue;
        // Ends the test before kDescs is read past its last row if the table holds more
        // descriptors than expected.
        ASSERT_LT(k, 40);
        const DescRow& row = kDescs[k++];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(d->ClassID(), Class_ID(row.a, row.b));
        words.insert(row.a);
        words.insert(row.b);
        EXPECT_EQ(d->SuperClassID(), row.super);
        (row.super == 0x10 ? objects : utilities) += 1;
        EXPECT_EQ(d->IsPublic(), row.isPublic);
        EXPECT_STREQ(d->ClassName(), row.className);
        EXPECT_STREQ(d->Category(), row.category);
        EXPECT_STREQ(d->Category(), row.category);  // the same text on every call
        // The expected name is widened character by character, which is enough for these ASCII
        // names: "BoxObj" becomes L"KALDO_BoxObj".
        EXPECT_EQ(std::wstring(d->InternalName()),
                  L"KALDO_" + std::wstring(row.name, row.name + std::strlen(row.name)));
        EXPECT_EQ(d->HInstance(), g_hinstance);
    }
    EXPECT_EQ(k, 40);
    EXPECT_EQ(words.size(), 80u);
    // Rows 9 to 28 are twenty objects and KaldoObj is the 21st; 40 - 21 leaves 19 utilities.
    EXPECT_EQ(objects, 21);
    EXPECT_EQ(utilities, 19);
    EXPECT_EQ(BoxObj_GetClassDesc(), BoxObj_GetClassDesc());
    EXPECT_STREQ(BoxObj_GetClassDesc()->InternalName(), L"KALDO_BoxObj");
    EXPECT_STREQ(KaldoObj_GetClassDesc()->InternalName(), L"KALDO_KaldoObj");
    EXPECT_STREQ(KaldoOptUtil_GetClassDesc()->InternalName(), L"KALDO_KaldoOptUtil");

    ClassDesc2* helper = ToolDisplayHelper_GetClassDesc();
    // The getter must hand out the same descriptor each time, since the table and its callers
    // compare descriptors by address.
    EXPECT_EQ(helper, ToolDisplayHelper_GetClassDesc());
    EXPECT_EQ(helper->ClassID(), Class_ID(0x32A15E59, 0x2AFB5925));
    EXPECT_EQ(helper->SuperClassID(), 0x50ul);
    EXPECT_STREQ(helper->ClassName(), L"KALDO tool");
    EXPECT_STREQ(helper->InternalName(), L"KALDO tool");
    EXPECT_STREQ(helper->Category(), L"KALDO Helpers");
    EXPECT_EQ(helper->IsPublic(), 0);
    // The helper refuses creation as well as being non-public, so hiding it from the host's lists
    // is not the only barrier.
    EXPECT_EQ(helper->OkToCreate(GetCOREInterface()), FALSE);
    // A descriptor that keeps the host's default allows creation.
    EXPECT_EQ(BoxObj_GetClassDesc()->OkToCreate(GetCOREInterface()), TRUE);
}

TEST_F(MaxModuleTest, StartUpWritesOneBannerAndShutDownTheTree)
{
    // An options file left by an earlier test would make the check that nothing was written fail.
    RemoveUserFolder();
    // A shut-down without a start-up writes nothing.
    EXPECT_EQ(LibShutdown(), 1);
    EXPECT_FALSE(std::filesystem::exists(At(kTreeRel)));
    // The previous run's lines go.
    std::filesystem::create_directories(At("C/Users/me/.Ostrafen"));
    // Plants a log with known content, so that the later search can tell a fresh log from one that
    // was appended to.
    std::FILE* f = std::fopen(At(kLogRel).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("old line\nanother\n", f);
    std::fclose(f);

    ASSERT_EQ(LibInitialize(), 1);
    const std::vector<std::string> lines = Lines(ReadAt(kLogRel));
    // Only a lower bound, because a graphics error may follow the banner when there is no display.
    ASSERT_GE(lines.size(), 1u);
    EXPECT_TRUE(IsBanner(lines[0])) << lines[0];
    int banners = 0;
    // Each comparison adds 0 or 1, so this counts the lines that hold the banner text, wherever it
    // stands in them.
    for (const std::string& line : lines) banners += line.find("KALDO version:") != std::string::npos;
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(ReadAt(kLogRel).find("old line"), std::string::npos);
    EXPECT_STREQ(g_log_path.Text(), "C:\\Users\\me\\.Ostrafen\\kaldo.log");
    EXPECT_GE(Cell::s_cell_table.Size(), 64);  // begun with 64 buckets, grown by the registration
    EXPECT_EQ(GCell::s_gcelltable.Size(), 64);
    // Start-up creates the options, the library and the scene, and shut-down must clear all three
    // pointers, or the second start below would meet objects of the first run.
    EXPECT_NE(g_opt.Obj(), nullptr);
    EXPECT_NE(g_lib.Obj(), nullptr);
    EXPECT_NE(MaxScene::Get(), nullptr);
    ASSERT_EQ(LibShutdown(), 1);
    EXPECT_EQ(MaxScene::Get(), nullptr);
    EXPECT_EQ(g_opt.Obj(), nullptr);
    EXPECT_EQ(g_lib.Obj(), nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(At(kTreeRel)));
    EXPECT_GT(std::filesystem::file_size(At(kTreeRel)), 0u);
    // A second run in the same process reads the tree back and starts again.
    ASSERT_EQ(LibInitialize(), 1);
    EXPECT_NE(g_opt.Obj(), nullptr);
    // The same number of lines as in the first run shows that the log was started anew; appending
    // would have doubled it.
    EXPECT_EQ(Lines(ReadAt(kLogRel)).size(), lines.size());
    ASSERT_EQ(LibShutdown(), 1);
}

// Without a display the graphics library's start-up error follows the banner; with one (the
// hidden context's own Xvfb when there is none) the banner is the log's only line.
TEST_F(MaxModuleTest, StartUpLogWithAndWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    // Copied before the variable is removed, because the pointer from getenv may no longer be
    // valid afterwards. Later the pointer is only tested for null, and the value comes from this
    // copy.
    const std::string kept = display ? display : "";
    ::unsetenv("DISPLAY");
    ASSERT_EQ(LibInitialize(), 1);
    std::vector<std::string> lines = Lines(ReadAt(kLogRel));
    // Must hold before lines[1] is read. With no display the plug-in still starts: LibInitialize
    // returned 1 and the failure is only logged.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsBanner(lines[0])) << lines[0];
    EXPECT_NE(lines[1].find("Glfw error ("), std::string::npos) << lines[1];
    ASSERT_EQ(LibShutdown(), 1);
    // Restored before the second half, so that an existing display is there for the context; a
    // variable that was not set stays unset.
    if (display) ::setenv("DISPLAY", kept.c_str(), 1);

    GlContext context(false);
    ASSERT_TRUE(context.StartDisplay()) << context.Error();
    ASSERT_EQ(LibInitialize(), 1);
    lines = Lines(ReadAt(kLogRel));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsBanner(lines[0])) << lines[0];
    ASSERT_EQ(LibShutdown(), 1);
    // Stopped after LibShutdown, so the display is there for the plug-in's whole second run.
    context.Stop();
}

// Looks classes up by the CRC of their names after start-up has filled the registry, and checks
// both what must be registered and what must not.
TEST_F(MaxModuleTest, RegisteredClassesOfThisBuild)
{
    ASSERT_EQ(LibInitialize(), 1);
    EXPECT_NE(Cell::FindDescriptor(Crc64OfName("MaxControl")), nullptr);
    EXPECT_EQ(Cell::FindDescriptor(Crc64OfName("MaxControl"))->BaseShortKeyStat(), Crc64OfName("ObjPanelControl"));
    // The panel rows of this build, each made by its factory, on their shared kinds.
    const struct {
        const char* name;
        const char* base;
    } rows[] = {{"MaxDblControl", "PanDblControl"},
                {"MaxIntControl", "PanIntControl"},
                {"MaxBoolControl", "PanBoolControl"},
                {"MaxStringControl", "PanStringControl"},
                {"MaxComboControl", "PanComboControl"},
                {"MaxEnumControl", "PanEnumControl"},
                {"MaxIntVec2Control", "PanIntVec2Control"},
                {"MaxDblVec3Control", "PanDblVec3Control"},
                {"MaxDblVec4Control", "PanDblVec4Control"},
                {"MaxHiddenDataControl", "PanHiddenDataControl"},
                {"MaxGroupControl", "PanGroupControl"},
                {"MaxHGroupControl", "PanHGroupControl"},
                {"MaxSeparatorControl", "PanSeparatorControl"},
                {"MaxStaticTextControl", "PanStaticTextControl"},
                {"MaxBtnControl", "PanBtnControl"},
                {"MaxGxControl", "PanGxControl"},
                {"MaxLibViewControl", "PanLibViewControl"}};
    for (const auto& row : rows) {
        const s_CellDescriptor* d = Cell::FindDescriptor(Crc64OfName(row.name));
        ASSERT_NE(d, nullptr) << row.name;
        EXPECT_EQ(d->BaseShortKeyStat(), Crc64OfName(row.base)) << row.name;
        // Checked before the call below, since calling a null factory would end the whole test
        // program.
        ASSERT_NE(d->Create, nullptr) << row.name;
        Cell* made = d->Create();
        ASSERT_NE(made, nullptr) << row.name;
        // Comparing the made cell's own name catches a factory registered under another class's
        // name, which the key lookup alone would miss.
        EXPECT_STREQ(made->FullKey(), row.name);
        // The factory's result belongs to the caller.
        delete made;
    }
    // These two belong to another host; finding them here would mean that its classes had been
    // registered in this build.
    EXPECT_EQ(Cell::FindDescriptor(Crc64OfName("LwControl")), nullptr);
    EXPECT_EQ(Cell::FindDescriptor(Crc64OfName("LwScene")), nullptr);
    // The core's classes of the LightWave table that have landed, without the LightWave host's.
    int core = 0;
    for (const RegisteredClassRow& row : kLightWaveClasses) {
        // Leaves out rows with no module as well as those of the "lightwave" module, so neither is
        // required to be registered here.
        if (!*row.module || std::strcmp(row.module, "lightwave") == 0) continue;
        const s_CellDescriptor* d = Cell::FindDescriptor(Crc64OfName(row.name));
        ASSERT_NE(d, nullptr) << row.name;
        // A row that names no base must report key 0, not the CRC of an empty name.
        EXPECT_EQ(d->BaseShortKeyStat(), *row.base ? Crc64OfName(row.base) : 0ull) << row.name;
        ++core;
    }
    // Guards against a loop that passes because it skipped nearly every row. It is a floor rather
    // than an exact count, so added classes do not break it.
    EXPECT_GT(core, 300);
    ASSERT_EQ(LibShutdown(), 1);
}

}  // namespace
