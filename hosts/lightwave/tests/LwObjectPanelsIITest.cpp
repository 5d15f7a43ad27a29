// The LightWave panels of the options utility, the extended roof, the element, the arc section and
// the rectangle UV mapping: their tag paths as made through <Class>_GetNumPanel, their rows,
// ranges and conditions, what they leave behind, and the module's life around them.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <numbers>
#include <string>
#include <vector>

#include "core/edit/CircTool.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/panel/UVUtilRows.h"
#include "core/library/host/ElementObj.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/BoolObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Ucs.h"
#include "core/tools/ArcTool.h"
#include "core/tools/KaldoOptUtil.h"
#include "hosts/lightwave/LwObjectPanels.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/LwRecPanel.h"
#include "standins/lightwave/LwHost.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALDO_PANELS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDO_PANELS_ASAN 1
#endif
#endif
#ifdef KALDO_PANELS_ASAN
// The sanitizer runtime's count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace lwrec;

namespace {

void SnapRows(ObjPanel& p) { Ucs::AddSnapPanel(p, true, true); }
void BoolRows(ObjPanel& p) { BoolObj::AddPanel(p); }
void ArcRows(ObjPanel& p) { ArcTool::AddArcPanel(p, true); }
void ArcUvRows(ObjPanel& p) { ArcsecObj().AddUvPanel(p); }
void UvMatRows(ObjPanel& p) { AddUvMatPanel(p, true); }
void ParentGroupRows(ObjPanel& p)
{
    p.AddGroup(TagPath(), false, "Extend Parent", true);
    AddPickAutoParentRows(p);
}

const std::string kIntMax = std::to_string(INT_MAX);
const std::string kDblMax = std::to_string(DBL_MAX);
const std::string kDblLow = std::to_string(-DBL_MAX);

struct PanelCase {
    const char* name;
    unsigned long long key;
    ObjPanel* (*get)();
    void (*add)(ObjPanel&);
    std::vector<void (*)(ObjPanel&)> before, after;  // the appended rows around the panel's own
    std::vector<std::string> own;                    // the own rows as RecPanel records them
    size_t ownPaths;
};

std::vector<PanelCase> Cases()
{
    return {
        {"KaldoOptUtil",
         KaldoOptUtil::kShortKey,
         &KaldoOptUtil_GetNumPanel,
         &AddLwKaldoOptUtilRows,
         {},
         {},
         {
             "group Toolbar open",
             "combo Open on startup @Opt->Global->StartupToolbar",
             "button Open toolbar @Opt",
             "group Shape Library open",
             "begin",
             "button Lib Path @Opt",
             "text  @Opt->Global->PresetPath",
             "end",
             "group Snapping open",
             "bool UCS Hover @Opt->SnapData->Hover",
             "int Snap Size [px] [1, " + kIntMax + "] @Opt->SnapData->SnapPix",
             "int Handle Grip Size [px] [1, " + kIntMax + "] @Opt->SnapData->GripPix",
             "group Tool Buttons open",
             "bool OGL Buttons @Opt->Global->ButtonsEnabled",
             "int Button Size [px] [1, " + kIntMax + "] @Opt->Global->ButtonSizePix",
             "vec2 Placement @Opt->Global->ButtonCornOffset",
             "int Button Gap [px] [0, " + kIntMax + "] @Opt->Global->ButtonGapPix",
         },
         11},
        {"ExtendRoofObj",
         ExtendRoofObj::kShortKey,
         &ExtendRoofObj_GetNumPanel,
         &AddLwExtendRoofObjRows,
         {&ParentGroupRows},
         {},
         {
             "group Extend Roof open",
             "dbl Extend unit 1 [0.000000, " + kDblMax + "] @ExtendRoofObj->Extend",
             "dbl Thickness unit 1 [0.000000, " + kDblMax + "] @ExtendRoofObj->Thickness",
             "bool Reduce @ExtendRoofObj->Reduce",
         },
         3},
        {"ElementObj",
         ElementObj::kShortKey,
         &ElementObj_GetNumPanel,
         &AddLwElementObjRows,
         {&SnapRows},
         {},
         {"group Element open", "preview Lib @ElementObj->Lib", "libview Lib @ElementObj->Lib"},
         2},
        {"ArcsecObj",
         ArcsecObj::kShortKey,
         &ArcsecObj_GetNumPanel,
         &AddLwArcsecObjRows,
         {&SnapRows, &BoolRows},
         {&ArcRows, &ArcUvRows},
         {
             "group Arc Section open",
             "int Sides [1, " + kIntMax + "] @ArcsecObj->Sides",
             "bool Inverted Mode @ArcsecObj->Invert",
             "dbl Inverted Radius unit 1 [0.000000, " + kDblMax + "] @ArcsecObj->InvRad",
         },
         3},
        {"RectUVUtil",
         RectUVUtil::kShortKey,
         &RectUVUtil_GetNumPanel,
         &AddLwRectUVUtilRows,
         {&SnapRows, &UvMatRows},
         {},
         {
             "group Rect UV open",
             "enum Mapping Type {Polygon|Plane|Project} @Opt->RectUV->UvMode",
             "dbl Plane Thresh unit 3 [0.000000, " + kDblMax + "] @Opt->RectUV->DistPerc",
             "dbl Project Angle unit 2 [0.000000, " + std::to_string(std::numbers::pi) + "] @Opt->RectUV->Angle",
             "bool Back Projection @Opt->RectUV->Back",
             "bool Align Polygons @Opt->RectUV->Align",
             "separator",
             "enum Rect Mode {Center|Corner|Rotate} @RectTool->Mode",
             "dbl Size U unit 1 [" + kDblLow + ", " + kDblMax + "] @RectTool->Size->X",
             "dbl Size V unit 1 [" + kDblLow + ", " + kDblMax + "] @RectTool->Size->Y",
         },
         8},
    };
}

std::vector<std::string> PathNames(const ObjPanel& panel)
{
    std::vector<std::string> out;
    for (int i = 0; i < panel.TagPaths().Count(); ++i) out.push_back(Names(*panel.TagPaths()[i]));
    return out;
}

// The tag paths the rows of add register on the build's own panel.
std::vector<std::string> PathsOf(void (*add)(ObjPanel&))
{
    LwNumPanel plain;
    add(plain);
    return PathNames(plain);
}

size_t RowCountOf(void (*add)(ObjPanel&))
{
    RecPanel p;
    add(p);
    return p.rows.size();
}

class LwPanelCaseTest : public LwModuleTest, public ::testing::WithParamInterface<PanelCase> {};

}  // namespace

// Made through <Class>_GetNumPanel: the own tag-path entries in row order, between the
// appended rows' entries; the panel is the build's and holds no control.
TEST_P(LwPanelCaseTest, TagPathsInRowOrder)
{
    const PanelCase& c = GetParam();
    EXPECT_EQ(LwObjectPanelMade(c.key), nullptr);
    ObjPanel* panel = c.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(c.get(), panel);
    EXPECT_EQ(LwObjectPanelMade(c.key), panel);
    EXPECT_NE(dynamic_cast<LwNumPanel*>(panel), nullptr);
    EXPECT_EQ(panel->ChildCount(), 0);
    EXPECT_FALSE(panel->IsPlatfPanelActive());

    std::vector<std::string> own;
    for (const std::string& row : c.own)
        if (size_t at = row.find(" @"); at != std::string::npos) own.push_back(row.substr(at + 2));
    ASSERT_EQ(own.size(), c.ownPaths);
    std::vector<std::string> expected;
    size_t appendedBefore = 0;
    for (auto add : c.before)
        for (const std::string& p : PathsOf(add)) expected.push_back(p), ++appendedBefore;
    expected.insert(expected.end(), own.begin(), own.end());
    for (auto add : c.after)
        for (const std::string& p : PathsOf(add)) expected.push_back(p);
    EXPECT_EQ(PathNames(*panel), expected);
    if (!c.before.empty() && c.before[0] == &SnapRows) {
        EXPECT_GT(appendedBefore, 0u);
    }
}

// The rows in order with labels, units, ranges and items.
TEST_P(LwPanelCaseTest, OwnRowsInOrder)
{
    const PanelCase& c = GetParam();
    RecPanel p;
    c.add(p);
    size_t before = 0, after = 0;
    for (auto add : c.before) before += RowCountOf(add);
    for (auto add : c.after) after += RowCountOf(add);
    ASSERT_EQ(p.rows.size(), before + c.own.size() + after);
    EXPECT_EQ(p.Texts(before, before + c.own.size()), c.own);
}

// Initialised from the panel, an object's panel of this build gets no control and stays inactive.
TEST_P(LwPanelCaseTest, IniCopiesNoControl)
{
    LwNumPanel target;
    target.Ini(*GetParam().get());
    EXPECT_EQ(target.ChildCount(), 0);
    EXPECT_FALSE(target.IsPlatfPanelActive());
}

// Whatever a row makes for its Add call (conditions, item lists, value descriptions, the arc
// section's prototype) is gone once the rows are laid out: every byte the layout leaves allocated
// is the panel's own (its tag paths) and goes with it.
TEST_P(LwPanelCaseTest, NothingOutlivesItsRow)
{
#ifndef KALDO_PANELS_ASAN
    GTEST_SKIP() << "counts through the address sanitizer's allocator";
#else
    const PanelCase& c = GetParam();
    {
        LwNumPanel warm;  // the language table and the class lookups fill on first use
        c.add(warm);
    }
    // The arc section's UV rows are laid out by an arc section of its own: its tool's links in the
    // options tree stay (as after any arc section) until the tree goes at Shutdown.
    size_t allowed = 0;
    if (c.key == ArcsecObj::kShortKey) {
        const size_t before = __sanitizer_get_current_allocated_bytes();
        {
            ArcsecObj prototype;
        }
        allowed = __sanitizer_get_current_allocated_bytes() - before;
    }
    const size_t at = __sanitizer_get_current_allocated_bytes();
    LwNumPanel* made = new LwNumPanel;
    c.add(*made);
    const size_t laidOut = __sanitizer_get_current_allocated_bytes();
    EXPECT_GT(made->TagPaths().Count(), 0);
    EXPECT_EQ(made->ChildCount(), 0);
    delete made;
    EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), at + allowed) << "left after the panel: " << laidOut - at;
#endif
}

INSTANTIATE_TEST_SUITE_P(LwObjectPanels, LwPanelCaseTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

using LwObjectPanelsIITest = LwModuleTest;

// The root entries' texts: the class name and "%llx" of its key.
TEST_F(LwObjectPanelsIITest, PathTextsCarryTheKeys)
{
    const ObjPanel* opt = KaldoOptUtil_GetNumPanel();
    ASSERT_NE(opt, nullptr);
    ASSERT_EQ(opt->TagPaths().Count(), 11);
    for (int i : {1, 2}) EXPECT_STREQ(opt->TagPaths()[i]->m_text.Text(), "Opt(b6b7589b51233f08)") << i;
    EXPECT_EQ(std::string(opt->TagPaths()[0]->m_text.Text()).rfind("Opt(b6b7589b51233f08)->Global(", 0), 0u);

    const ObjPanel* roof = ExtendRoofObj_GetNumPanel();
    ASSERT_NE(roof, nullptr);
    const int n = roof->TagPaths().Count();
    ASSERT_GE(n, 3);
    for (int i = n - 3; i < n; ++i)
        EXPECT_EQ(std::string(roof->TagPaths()[i]->m_text.Text()).rfind("ExtendRoofObj(642ae32b0008a5c)->", 0), 0u)
            << roof->TagPaths()[i]->m_text.Text();
}

// The ranges' exact ends.
TEST_F(LwObjectPanelsIITest, RangesExactly)
{
    struct Range {
        void (*add)(ObjPanel&);
        const char* row;
        double low, high;
    };
    const Range ranges[] = {
        {&AddLwKaldoOptUtilRows, "int Snap Size [px]", 1, INT_MAX},
        {&AddLwKaldoOptUtilRows, "int Handle Grip Size [px]", 1, INT_MAX},
        {&AddLwKaldoOptUtilRows, "int Button Size [px]", 1, INT_MAX},
        {&AddLwKaldoOptUtilRows, "int Button Gap [px]", 0, INT_MAX},
        {&AddLwArcsecObjRows, "int Sides", 1, INT_MAX},
        {&AddLwArcsecObjRows, "dbl Inverted Radius", 0, DBL_MAX},
        {&AddLwExtendRoofObjRows, "dbl Extend", 0, DBL_MAX},
        {&AddLwExtendRoofObjRows, "dbl Thickness", 0, DBL_MAX},
        {&AddLwRectUVUtilRows, "dbl Project Angle", 0, 3.141592653589793},
        {&AddLwRectUVUtilRows, "dbl Plane Thresh", 0, DBL_MAX},
        {&AddLwRectUVUtilRows, "dbl Size U", -DBL_MAX, DBL_MAX},
        {&AddLwRectUVUtilRows, "dbl Size V", -DBL_MAX, DBL_MAX},
    };
    for (const Range& r : ranges) {
        RecPanel p;
        r.add(p);
        const RecPanel::Row& row = p.rows[p.Find(r.row)];
        EXPECT_EQ(row.low, r.low) << r.row;
        EXPECT_EQ(row.high, r.high) << r.row;
    }
}

// The button rows follow "ButtonsEnabled".
TEST_F(LwObjectPanelsIITest, ButtonRowsFollowButtonsEnabled)
{
    RecPanel p;
    AddLwKaldoOptUtilRows(p);
    ASSERT_EQ(p.rows.size(), 17u);
    ASSERT_NE(g_opt.Obj(), nullptr);
    p.AddTagsRootPath(*g_opt.Obj(), false);
    Tag* enabled =
        dynamic_cast<HCell*>(g_opt->TagValueAt(Opt::kGlobal)->Value())->TagValueAt(GlobalOpt::kButtonsEnabled);
    for (int on : {0, 1, 7}) {
        *enabled->IntM() = on;
        for (size_t i = 0; i < p.rows.size(); ++i) EXPECT_EQ(p.Enabled(i), i < 14 || on != 0) << i << " " << on;
    }
}

TEST_F(LwObjectPanelsIITest, InvertedRadiusFollowsInvert)
{
    RecPanel p;
    AddLwArcsecObjRows(p);
    ArcsecObj arc;
    p.AddTagsRootPath(arc, false);
    const size_t radius = p.Find("dbl Inverted Radius");
    for (int invert : {0, 1, -1, 2}) {
        *arc.TagValueAt(ArcsecObj::kInvert)->IntM() = invert;
        EXPECT_EQ(p.Enabled(radius), invert != 0) << invert;
        EXPECT_TRUE(p.Enabled(p.Find("int Sides")));
        EXPECT_TRUE(p.Enabled(p.Find("bool Inverted Mode")));
    }
}

TEST_F(LwObjectPanelsIITest, MappingRowsFollowTheMappingType)
{
    RecPanel p;
    AddLwRectUVUtilRows(p);
    ASSERT_NE(g_opt.Obj(), nullptr);
    p.AddTagsRootPath(*g_opt.Obj(), false);
    Tag* mode = dynamic_cast<HCell*>(g_opt->TagValueAt(Opt::kRectUV)->Value())->TagValueAt(RectUVOpt::kUvMode);
    const char* rows[] = {"dbl Plane Thresh", "dbl Project Angle", "bool Back Projection", "bool Align Polygons"};
    const bool enabled[3][4] = {{false, false, false, true}, {true, false, false, true}, {false, true, true, false}};
    for (int m = 0; m < 3; ++m) {
        *mode->IntM() = m;
        for (int r = 0; r < 4; ++r) EXPECT_EQ(p.Enabled(p.Find(rows[r])), enabled[m][r]) << rows[r] << " " << m;
    }
}

// A condition whose path reaches no cell under the panel's roots answers false.
TEST_F(LwObjectPanelsIITest, ConditionsWithoutTheirRootAnswerFalse)
{
    struct Conditional {
        void (*add)(ObjPanel&);
        const char* row;
    };
    const Conditional rows[] = {
        {&AddLwKaldoOptUtilRows, "int Button Size [px]"}, {&AddLwKaldoOptUtilRows, "vec2 Placement"},
        {&AddLwKaldoOptUtilRows, "int Button Gap [px]"},  {&AddLwArcsecObjRows, "dbl Inverted Radius"},
        {&AddLwRectUVUtilRows, "dbl Plane Thresh"},       {&AddLwRectUVUtilRows, "dbl Project Angle"},
        {&AddLwRectUVUtilRows, "bool Back Projection"},   {&AddLwRectUVUtilRows, "bool Align Polygons"},
    };
    for (bool withOtherRoot : {false, true}) {
        CircTool other;
        for (const Conditional& c : rows) {
            RecPanel p;
            c.add(p);
            if (withOtherRoot) p.AddTagsRootPath(other, false);
            const size_t i = p.Find(c.row);
            ASSERT_NE(p.rows[i].condition, nullptr) << c.row;
            EXPECT_FALSE(p.Enabled(i)) << c.row << " " << withOtherRoot;
        }
    }
}

// An arc section initialises its own panel from the LightWave one: no control, inactive.
TEST_F(LwObjectPanelsIITest, ArcSectionsPanelAfterIni)
{
    ArcsecObj arc;
    arc.IniObj();
    ASSERT_NE(LwObjectPanelMade(ArcsecObj::kShortKey), nullptr);
    ObjPanel* panel = arc.PanelM();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ChildCount(), 0);
    EXPECT_FALSE(panel->IsPlatfPanelActive());
}

// Startup, every panel twice at one address, Shutdown, twice in one process; the module loaded,
// started, stopped and unloaded twice around it makes no panel at load.
TEST(LwObjectPanelsLife, StartAskStopTwice)
{
    TempHome home;
    const std::vector<PanelCase> cases = Cases();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        void* value = Startup();
        for (const PanelCase& c : cases) {
            ObjPanel* first = c.get();
            ASSERT_NE(first, nullptr) << c.name;
            EXPECT_EQ(c.get(), first) << c.name;
        }
        Shutdown(value);
        for (const PanelCase& c : cases) EXPECT_EQ(LwObjectPanelMade(c.key), nullptr) << c.name;
        EXPECT_EQ(Choice::GetNumPanel(ArcsecObj::kShortKey), nullptr);

        LwHost::SetHome(home.Dir().c_str());
        LwHost host;
        std::string error;
        ASSERT_TRUE(host.Load(KALDO_LW_MODULE, error)) << error;
        void* loaded = host.Startup();
        host.Shutdown(loaded);
        host.Unload();
        EXPECT_FALSE(host.IsLoaded());
    }
    SetGlobalFunc(nullptr);
}
