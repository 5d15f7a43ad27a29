// The objects' panel descriptions: the boolean section per host build, the wall's rows in order
// with their paths and enable conditions on a live wall, and the description made on first call;
// the editable mesh object's rows and its parameter records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/edit/CircTool.h"
#include "core/objects/BoolObjOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/WallObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/objects/panel/tests/PanelTestSupport.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "core/tools/panel/ToolPanels.h"
#include "testing/host/TestSysIO.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

namespace {

using objects_panel_test::HostBuildGuard;
using objects_panel_test::OptionsReset;
using objects_panel_test::RowTexts;

// Compares the objects' panel descriptions with expected row texts and tag paths, then writes
// values into live objects and asks their rows whether they are enabled. Shared sections are laid
// out on a scratch panel, and their row and path counts give the index where an object's own rows
// and paths begin. This function does so for the boolean section, whose rows depend on the current
// host build, so it must be called under the same build as the panel it is compared with. One
// fixture, under several aliases, serves the tests from the wall onwards.
std::vector<std::string> BooleanRows()
{
    std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
    BoolObj::AddPanel(*panel);
    return RowTexts(*panel);
}

// The full path from the object through its options to the mode, one step per arrow. It is
// expected both as the first path of the boolean section alone and among the wall's paths.
const char* const kModePath = "BoolObj(eec31021eed7862e)->BoolOpt(b132622c912f5f54)->BoolMode(ac193ca9147a4c53)";

// Finds the first row whose label equals the text exactly, or returns null if there is none. With
// repeated labels the later rows are out of reach, and rows without a label can't be told apart
// this way. Callers check for null before they use the control.
ObjPanelControl* Labelled(const HCell& panel, const char* label)
{
    for (const PanelRow& r : PanelRows(panel))
        if (std::string(r.control->Label().Text()) == label) return r.control;
    return nullptr;
}

}  // namespace

// Cinema 4D and Max give seven rows: the group, a horizontal group with mode and "Reduce", and the
// three parent rows. LightWave gives four, as the mode's group and its two controls are absent.
TEST(ObjectPanels, TheBooleanSectionPerHostBuild)
{
    OptionsReset options;
    TestPanelFactoryGuard factory;
    const std::vector<std::string> autoParent = {"0 TestHGroupControl ", "1 TestBtnControl Change Parent",
                                                 "1 TestComboControl Auto Parent"};
    for (SysIO::e_HostBuild host : {SysIO::HostBuild_Cinema4D, SysIO::HostBuild_Max}) {
        // The guard lives for one pass of the loop, so each build is set and released before the
        // next.
        HostBuildGuard guard(host);
        std::vector<std::string> want = {"0 TestGroupControl Boolean", "0 TestHGroupControl ",
                                         "1 TestEnumControl Boolean Mode", "1 TestBoolControl Reduce"};
        want.insert(want.end(), autoParent.begin(), autoParent.end());
        EXPECT_EQ(BooleanRows(), want) << host;
    }
    HostBuildGuard guard(SysIO::HostBuild_LightWave);
    std::vector<std::string> want = {"0 TestGroupControl Boolean"};
    want.insert(want.end(), autoParent.begin(), autoParent.end());
    EXPECT_EQ(BooleanRows(), want);

    // The mode's items and path.
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    // A new panel is laid out under the Cinema 4D guard, because the LightWave section above has
    // no mode row to look at.
    std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
    BoolObj::AddPanel(*panel);
    const PanEnumControl* mode = dynamic_cast<const PanEnumControl*>(Labelled(*panel, "Boolean Mode"));
    // The cast passes a null on, so this catches both a missing row and a row of another kind.
    ASSERT_NE(mode, nullptr);
    // The count is asserted first because the loop reads the items by index up to 3.
    ASSERT_EQ(mode->Texts().m_count, 4);
    const char* const items[] = {"Off", "Add", "Sub", "Int"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(mode->Texts()[i], items[i]);
    ASSERT_GE(panel->TagPaths().Count(), 1);
    EXPECT_STREQ(panel->TagPaths()[0]->m_text.Text(), kModePath);
}

// Sets up options, control factory, host build, tool panels and object panels in that order, which
// is the order of the members, not of the initializer list. The destructor body undoes the two
// installations in reverse while the first three members are still alive. The pipe, KALDO and roof
// tests use this class through aliases, so a change here reaches them too.
class WallPanel : public ::testing::Test {
protected:
    WallPanel() : m_host(SysIO::HostBuild_Cinema4D), m_tools(InstallToolPanels()), m_objects(InstallObjectPanels()) {}
    ~WallPanel() override
    {
        RestoreObjectPanels(m_objects);
        RestoreToolPanels(m_tools);
    }

    OptionsReset m_options;
    TestPanelFactoryGuard m_factory;
    HostBuildGuard m_host;
    InstalledToolPanels m_tools;
    InstalledObjectPanels m_objects;
};

TEST_F(WallPanel, RowsInOrderMadeOnFirstCall)
{
    // This holds only because the fixture installs the panels anew and nothing has asked for the
    // wall's description yet; any earlier call in this test would break it.
    EXPECT_FALSE(IsObjectPanelMade(WallObj::kShortKey));
    ObjPanel* tmpl = WallObj_GetNumPanel();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(IsObjectPanelMade(WallObj::kShortKey));
    // A second call must return the same pointer, so the description is made once and then reused.
    EXPECT_EQ(WallObj_GetNumPanel(), tmpl);

    // After the snap rows and the boolean section: the wall's own rows, then the chain rows.
    std::unique_ptr<ObjPanel> snap(ObjPanel::Create());
    Ucs::AddSnapPanel(*snap, true, true);
    const int snapRows = int(PanelRows(*snap).size());
    const std::vector<std::string> rows = RowTexts(*tmpl);
    const std::vector<std::string> wall = {"0 TestGroupControl Wall", "0 TestBoolControl Side Surfaces",
                                           "0 TestEnumControl Side",  "0 TestDblControl Width",
                                           "0 TestEnumControl ",      "0 TestDblControl Height",
                                           "0 TestGroupControl Line"};
    // BooleanRows runs under the fixture's Cinema 4D build, as the wall's description did, so the
    // section counts seven rows on both sides.
    const int first = snapRows + int(BooleanRows().size());
    // Guards the iterator range below, which would otherwise run past the end of a short panel.
    ASSERT_GE(int(rows.size()), first + int(wall.size()));
    EXPECT_EQ(std::vector<std::string>(rows.begin() + first, rows.begin() + first + int(wall.size())), wall);
    EXPECT_EQ(rows.back(), "0 TestDblControl V Size") << "the UV rows close the panel";

    std::vector<std::string> paths;
    for (int i = 0; i < tmpl->TagPaths().Count(); ++i) paths.push_back(tmpl->TagPaths()[i]->m_text.Text());
    // Tests whether some path starts with the given text; rfind at position 0 can't match further
    // in. Most callers stop at an opening bracket, which pins the class and tag names but not the
    // key that follows.
    auto has = [&paths](const std::string& prefix) {
        for (const std::string& p : paths)
            if (p.rfind(prefix, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has(kModePath));
    EXPECT_TRUE(has("WallObj(5c1ed0408b2e4e42)->CustSurf("));
    EXPECT_TRUE(has("NetTool("));
    EXPECT_TRUE(has("CsTool("));
    EXPECT_TRUE(has("WallObj(5c1ed0408b2e4e42)->Height("));
}

// The mode and the depth type are varied apart from each other: {2, 0} turns on "Reduce" alone and
// {0, 1} turns on "Height" alone, so neither row may depend on the other's value. "Height" follows
// the wall's condition that the depth type equals 1.
TEST_F(WallPanel, ALiveWallEnablesReduceAndHeightByItsValues)
{
    WallObj wall;
    wall.IniObj();
    ObjPanel& panel = *wall.PanelM();
    ObjPanelControl* reduce = Labelled(panel, "Reduce");
    ObjPanelControl* height = Labelled(panel, "Height");
    ASSERT_TRUE(reduce && height);
    struct Case {
        int mode, depthType;
        bool reduce, height;
    } const cases[] = {{0, 0, false, false}, {2, 0, true, false}, {0, 1, false, true}, {3, 1, true, true}};
    // The controls are looked up once and asked again after each write, so the conditions must
    // read the current values.
    for (const Case& c : cases) {
        *wall.BoolModeTag()->IntM() = c.mode;
        *wall.ToolP()->TagValueAt(CsTool::kDepthType)->IntM() = c.depthType;
        EXPECT_EQ(reduce->IsEnabled(), c.reduce) << c.mode << " " << c.depthType;
        EXPECT_EQ(height->IsEnabled(), c.height) << c.mode << " " << c.depthType;
    }
}

using PipePanel = WallPanel;

// In LightWave: the sections' rows and paths, then the pipe's 22 rows with 17 paths of their own.
TEST_F(PipePanel, RowsAndPathsInLightWave)
{
    // Overrides the fixture's Cinema 4D build for this test. It must come before both the pipe's
    // description and the sections below, since the boolean section has four rows here instead of
    // seven and the offsets would not match otherwise.
    HostBuildGuard lw(SysIO::HostBuild_LightWave);
    ObjPanel* tmpl = PipeObj_GetNumPanel();
    ASSERT_NE(tmpl, nullptr);
    std::unique_ptr<ObjPanel> sections(ObjPanel::Create());
    Ucs::AddSnapPanel(*sections, true, true);
    BoolObj::AddPanel(*sections);
    const int firstRow = int(PanelRows(*sections).size());
    const int firstPath = sections->TagPaths().Count();

    const std::vector<std::string> rows = RowTexts(*tmpl);
    const std::vector<std::string> own = {"0 TestGroupControl Primitive",    "0 TestEnumControl ",
                                          "0 TestDblControl Width",          "0 TestIntControl Sides",
                                          "0 TestGroupControl Tool",         "0 TestEnumControl ",
                                          "0 TestIntControl Rail Divisions", "0 TestEnumControl Offset Mode",
                                          "0 TestDblControl Offset",         "0 TestSeparatorControl ",
                                          "0 TestBoolControl Locked",        "0 TestBoolControl Auto Lock",
                                          "0 TestBtnControl Close",          "0 TestBtnControl Delete last",
                                          "0 TestSeparatorControl ",         "0 TestIntControl Index",
                                          "0 TestDblVec3Control Position",   "0 TestSeparatorControl ",
                                          "0 TestEnumControl Adjust Mode",   "0 TestDblControl Weight",
                                          "0 TestDblControl Radius",         "0 TestHiddenDataControl "};
    // An exact count, unlike the wall's test: nothing may follow the pipe's own rows, so the
    // comparison can run to rows.end().
    ASSERT_EQ(int(rows.size()), firstRow + int(own.size()));
    EXPECT_EQ(std::vector<std::string>(rows.begin() + firstRow, rows.end()), own);

    // 17 equals the 22 rows less the two groups and the three separators.
    ASSERT_EQ(tmpl->TagPaths().Count(), firstPath + 17);
    EXPECT_STREQ(tmpl->TagPaths()[firstPath]->m_text.Text(),
                 "PipeObj(f8bb1ef28d616edf)->Pipe(eae7c006f5427cd)->ShapeType(40cb0a76b303ba1f)");
}

// Three cases set four values together. Shape 1 goes with "Sides" on. Modes 1 and 2 both go with
// "Rail Divisions" on, but "Weight" is on in the mode 1 case and "Radius" in the mode 2 case.
// "Offset" is on with offset modes 1 and 2, and "Locked" only in the last case, where the tool's
// value is 1.
TEST_F(PipePanel, ALivePipeEnablesItsRowsByItsValues)
{
    PipeObj pipe;
    pipe.IniObj();
    ObjPanel& panel = *pipe.PanelM();
    const char* const labels[] = {"Sides", "Rail Divisions", "Offset", "Weight", "Radius", "Locked"};
    ObjPanelControl* row[6];
    // The assignment inside the check fills the array and stops the test at the first label not
    // found.
    for (int i = 0; i < 6; ++i) ASSERT_NE(row[i] = Labelled(panel, labels[i]), nullptr) << labels[i];
    // The shape, mode and offset mode live in a cell of their own, held as the value of the pipe's
    // tag; the locked value belongs to the tool instead.
    HCell& opt = *dynamic_cast<HCell*>(pipe.TagValueAt(PipeObj::kPipe)->Value());
    struct Case {
        int shape, mode, ofsMode, locked;
        bool on[6];
    } const cases[] = {
        {0, 0, 0, 0, {false, false, false, false, false, false}},
        {1, 1, 1, 0, {true, true, true, true, false, false}},
        {0, 2, 2, 1, {false, true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        *opt.TagValueAt(PipeObjOpt::kShapeType)->IntM() = c.shape;
        *opt.TagValueAt(PipeObjOpt::kMode)->IntM() = c.mode;
        *opt.TagValueAt(PipeObjOpt::kOfsMode)->IntM() = c.ofsMode;
        *pipe.ToolP()->TagValueAt(NetTool::kLocked)->IntM() = c.locked;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(row[i]->IsEnabled(), c.on[i]) << labels[i] << " " << c.mode;
    }
}

using KaldoPanel = WallPanel;

// The description has six rows but four paths, so the hidden rows alone account for them. The live
// object's paths are then compared as a whole list, which makes their order part of the check.
TEST_F(KaldoPanel, RowsAndPaths)
{
    ObjPanel* tmpl = KaldoObj_GetNumPanel();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(RowTexts(*tmpl), (std::vector<std::string>{"0 TestGroupControl KALDO Object", "0 TestStaticTextControl ",
                                                         "0 TestHiddenDataControl ", "0 TestHiddenDataControl ",
                                                         "0 TestHiddenDataControl ", "0 TestHiddenDataControl "}));
    // The hidden rows' paths: the four mesh cells.
    const std::vector<std::string> mesh = {"KaldoObj(43721c89aab0129f)->Points(8b586ac0ff02cff2)",
                                           "KaldoObj(43721c89aab0129f)->Polys(67b4f4f93a8cfd10)",
                                           "KaldoObj(43721c89aab0129f)->UVMaps(ad00246774ac0022)",
                                           "KaldoObj(43721c89aab0129f)->Materials(f4112ff31a30d704)"};
    // Asserted before the loop, which indexes the paths by the positions in mesh.
    ASSERT_EQ(tmpl->TagPaths().Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(tmpl->TagPaths()[i]->m_text.Text()), mesh[size_t(i)]) << i;

    // A live object (itself with its hidden tags, then the options tree, as roots) adds a hidden
    // row for each of its other values: the suggestion and the six UV options, in tag order.
    KaldoObj obj;
    obj.IniObj();
    ObjPanel& panel = *obj.PanelM();
    ASSERT_EQ(panel.RootCount(), 2);
    EXPECT_EQ(panel.RootAt(0)->m_cell.Obj(), &obj);
    EXPECT_TRUE(panel.RootAt(0)->m_hidden_tags);
    EXPECT_FALSE(panel.RootAt(1)->m_hidden_tags);
    // The expected list starts as a copy of the four mesh paths and grows to eleven: one
    // suggestion and six UV options are added.
    std::vector<std::string> paths, expected = mesh;
    for (const PanelRow& r : PanelRows(panel))
        if (r.control->Path().m_text.Text()[0] != 0) paths.push_back(r.control->Path().m_text.Text());
    for (const char* uv : {"Active(df95f7aa8d070204)", "RealWorld(df95f7aa8d070204)", "StretchMode(7f8256ccd17e9c23)",
                           "SizeU(c192119123276a27)", "SizeV(c192119123276a27)", "Ratio(8a5ac86916b5e1e4)"})
        expected.push_back(std::string("KaldoObj(43721c89aab0129f)->UV(9024a2d9309f72af)->") + uv);
    // Goes in at index 4, right behind the mesh paths and ahead of the UV options. Appending the
    // options first does no harm, as the position is counted from the front.
    expected.insert(expected.begin() + 4, "KaldoObj(43721c89aab0129f)->SetSuggest(ff2d53f85c342a6e)");
    EXPECT_EQ(paths, expected);
}

using RoofPanel = WallPanel;

// Each roof's own rows between the snap and boolean sections and the UV rows, and its paths.
TEST_F(RoofPanel, RowsBetweenTheSectionsAndTheUVRows)
{
    std::unique_ptr<ObjPanel> sections(ObjPanel::Create());
    Ucs::AddSnapPanel(*sections, true, true);
    BoolObj::AddPanel(*sections);
    const int first = int(PanelRows(*sections).size());
    const std::vector<std::string> slopes = {"0 TestGroupControl Roof",      "0 TestEnumControl ",
                                             "0 TestDblControl Slope",       "0 TestBoolControl Custom Front-Back",
                                             "0 TestDblControl Front Slope", "0 TestDblControl Back Slope",
                                             "0 TestGroupControl Tool"};
    // The rectangular and the line roof share the first seven rows and differ in the tool's rows
    // after them: five more make 12, two more make 9. The n-gon roof has its own list, without the
    // front and back slopes.
    std::vector<std::string> rect = slopes, line = slopes;
    for (const char* r : {"0 TestEnumControl ", "0 TestDblControl Width", "0 TestDblControl Height",
                          "0 TestDblControl Depth", "0 TestDblVec3Control Center"})
        rect.push_back(r);
    for (const char* r : {"0 TestEnumControl ", "0 TestDblControl Width"}) line.push_back(r);
    const std::vector<std::string> ngon = {
        "0 TestGroupControl Roof",     "0 TestEnumControl ",        "0 TestIntControl Sides",
        "0 TestDblControl Slope",      "0 TestGroupControl Tool",   "0 TestEnumControl ",
        "0 TestDblVec3Control Center", "0 TestDblControl Radius A", "0 TestDblControl Radius B"};
    // The cases hold function pointers, so each description is requested inside the loop, and
    // pointers to the row lists above, which must outlive the table.
    struct Case {
        ObjPanel* (*panel)();
        const std::vector<std::string>* own;
        const char* firstPath;
    } const cases[] = {
        {&RectRoofObj_GetNumPanel, &rect, "RectRoofObj(135fcf577089354b)->Type(f82a4af6b365889f)"},
        {&LineRoofObj_GetNumPanel, &line, "LineRoofObj(6e369526d033835e)->Type(f82a4af6b365889f)"},
        {&NGonRoofObj_GetNumPanel, &ngon, "NGonRoofObj(dbb55dcb169c7f01)->TipEdge("},
    };
    for (const Case& c : cases) {
        ObjPanel* tmpl = c.panel();
        ASSERT_NE(tmpl, nullptr);
        const std::vector<std::string> rows = RowTexts(*tmpl);
        const int own = int(c.own->size());
        // Makes both ranges below valid: the sections' rows and the roof's own rows after them.
        ASSERT_GE(int(rows.size()), first + own);
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + first), RowTexts(*sections));
        EXPECT_EQ(std::vector<std::string>(rows.begin() + first, rows.begin() + first + own), *c.own);
        EXPECT_EQ(rows.back(), "0 TestDblControl V Size") << "the UV rows close the panel";
        // The sections' paths come first, so their count is the index of the roof's first own
        // path. It is matched as a prefix, since the n-gon's expected text stops at the bracket.
        const int sectionPaths = sections->TagPaths().Count();
        ASSERT_GT(tmpl->TagPaths().Count(), sectionPaths);
        EXPECT_EQ(std::string(tmpl->TagPaths()[sectionPaths]->m_text.Text()).rfind(c.firstPath, 0), 0u)
            << tmpl->TagPaths()[sectionPaths]->m_text.Text();
    }
}

// "Custom Front-Back" only for a kind other than "Gabled", the end slopes also only with custom
// ends; "Radius B" only in the elliptic mode.
TEST_F(RoofPanel, ALiveRoofEnablesItsRowsByItsValues)
{
    RectRoofObj rect;
    rect.IniObj();
    ObjPanel& panel = *rect.PanelM();
    const char* const labels[] = {"Custom Front-Back", "Front Slope", "Back Slope"};
    ObjPanelControl* row[3];
    for (int i = 0; i < 3; ++i) ASSERT_NE(row[i] = Labelled(panel, labels[i]), nullptr) << labels[i];
    struct Case {
        int type, cust;
        bool on[3];
    } const cases[] = {{0, 0, {false, false, false}},
                       {0, 1, {false, false, false}},
                       {1, 0, {true, false, false}},
                       {2, 1, {true, true, true}}};
    for (const Case& c : cases) {
        *rect.TagValueAt(RectRoofObj::kType)->IntM() = c.type;
        *rect.TagValueAt(RectRoofObj::kCustFrontBack)->IntM() = c.cust;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(row[i]->IsEnabled(), c.on[i]) << labels[i] << " " << c.type << c.cust;
    }

    NGonRoofObj ngon;
    ngon.IniObj();
    // Its roots after the boolean base's: the object, the tool, the options tree, the work UCS.
    ASSERT_EQ(ngon.PanelM()->RootCount(), 5);
    EXPECT_EQ(ngon.PanelM()->RootAt(1)->m_cell.Obj(), &ngon);
    EXPECT_EQ(ngon.PanelM()->RootAt(2)->m_cell.Obj(), ngon.ToolP());
    EXPECT_EQ(ngon.PanelM()->RootAt(3)->m_cell.Obj(), g_opt.Obj());
    EXPECT_FALSE(ngon.PanelM()->RootAt(3)->m_hidden_tags);
    ObjPanelControl* radiusB = Labelled(*ngon.PanelM(), "Radius B");
    ASSERT_NE(radiusB, nullptr);
    // The mode is written to the tool's tag, not the roof's, so the row's condition must reach
    // through to the tool. Of the four modes, 3 alone turns the row on.
    for (int mode : {0, 1, 2, 3}) {
        *ngon.ToolP()->TagValueAt(CircTool::kMode)->IntM() = mode;
        EXPECT_EQ(radiusB->IsEnabled(), mode == 3) << mode;
    }
}
