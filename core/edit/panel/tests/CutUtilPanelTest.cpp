/*
 * Checks the rows that the cut utilities add to a panel and the conditions that enable two of
 * them. The first two tests compare the text log of a RowLogPanel with no utility bound to it. The
 * third binds a live utility and the options as roots, with the tool and its work UCS where the
 * shape reaches them, then asks the kept conditions for their answers. The fixture puts a new Opt
 * in the global g_opt before each test, so option values written by one test do not reach the
 * next.
 */
#include "core/cell/model/Tag.h"
#include "core/edit/CircTool.h"
#include "core/edit/CutShapes.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/edit/panel/tests/RowLogPanel.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/mesh/FaceQuadElem.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/ArcTool.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One step of a path's text: the tag name, then the key in lowercase hex without leading zeros, so
// Step("Cut", 0x2f) gives "Cut(2f)".
std::string Step(const char* name, unsigned long long key)
{
    char text[40];
    // The text is cut at 39 characters. A key takes up to 16 digits and the parentheses 2, which
    // leaves 21 for the name.
    std::snprintf(text, sizeof text, "%s(%llx)", name, key);
    return text;
}

// Text() may give null, from which a std::string must not be built, so null reads as "".
std::string PathText(const TagPath& p) { return p.m_text.Text() ? p.m_text.Text() : ""; }

// Gives a reference, so that a test can assign to the option in place. IntM's result is
// dereferenced unchecked: the position has to name an option that holds an int.
int& CutInt(int position) { return *CutUtil::CutOption(position)->IntM(); }

class CutUtilPanelTest : public ::testing::Test {
protected:
    void SetUp() override { g_opt.SetObj(new Opt()); }
    void TearDown() override { g_opt.ResetObj(); }
};

// A geometry object with one triangle, for a work UCS picked on its polygon 0.
struct PickedTriangle {
    // The points go in first, because the polygon is built from the point list and the index chain
    // 0, 1, 2.
    PickedTriangle()
    {
        for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0)})
            obj.m_polys.pnts.AddPoint(p, -1, 4);
        DynamicArray<int> chain;
        for (int k = 0; k < 3; ++k) chain.Add(k, 4);
        obj.m_polys.pols.Move(new Pol(obj.m_polys.pnts, chain), 4);
        obj.m_polys.polTopo.AllocPntPolI();
    }
    void PickOn(Ucs& ucs) { ucs.m_pick.SetObj(new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), obj)); }
    // Declared before obj, which is constructed from it: members are initialised in the order of
    // their declaration.
    FaceQuadElem elem;
    GObj obj{elem};
};

}  // namespace

// The cut rows: the group, "Cut Mode", "Slice Mode" and "Curve Division" with its range, the
// three option paths recorded in row order.
TEST_F(CutUtilPanelTest, CutRowsAndPaths)
{
    RowLogPanel panel;
    CutUtil::AddCutPanel(panel);
    const std::vector<std::string> expected = {
        "group Cutting keep open",
        "enum0 Cut Mode CutMode Slice Sub Int",
        "enum0 Slice Mode SlcType 2D 3D if#0",
        "int Curve Division CurDiv [1, 2147483647] if#1",
    };
    EXPECT_EQ(panel.log, expected);
    // The keys come from the classes themselves, so the expected text follows them if they change;
    // the names and their order are fixed here.
    const std::string cut = Step("Opt", Opt::kShortKey) + "->" + Step("Cut", CutUtilOpt::kShortKey) + "->";
    const std::string paths[] = {cut + Step("CutMode", ec_CutMode::kShortKey),
                                 cut + Step("SlcType", ec_2D3D::kShortKey), cut + Step("CurDiv", IntCell::kShortKey)};
    // Stops the test on another count, since the loop below indexes three paths.
    ASSERT_EQ(panel.TagPaths().Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PathText(*panel.TagPaths()[i]), paths[i]);
}

// Every shape's description: the snap rows, the cut rows, then its tool's section (none for the
// point cut and the knife).
TEST_F(CutUtilPanelTest, ShapeDescriptionsAreSnapCutAndToolSections)
{
    struct Row {
        const char* name;
        void (*rows)(ObjPanel&);
        std::function<void(ObjPanel&)> tool;
    } const rows[] = {
        {"arc", &AddArcCutUtilRows, [](ObjPanel& p) { ArcTool::AddArcPanel(p, false); }},
        {"circle", &AddCircCutUtilRows, [](ObjPanel& p) { CircTool::AddCircPanel(p, false); }},
        {"point", &AddPointCutUtilRows, [](ObjPanel&) {}},
        {"knife", &AddKnifeUtilRows, [](ObjPanel&) {}},
        {"line", &AddLineCutUtilRows, [](ObjPanel& p) { NetTool::AddChainPanel(p); }},
        {"rect", &AddRectCutUtilRows, [](ObjPanel& p) { RectTool::AddRectPanel(p, false); }},
    };
    // The wanted panel is filled by calling the section functions one after another, so this
    // checks which sections a shape has and in what order, not what the sections contain.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RowLogPanel want;
        Ucs::AddSnapPanel(want, true, true);
        CutUtil::AddCutPanel(want);
        r.tool(want);
        RowLogPanel got;
        r.rows(got);
        EXPECT_EQ(got.log, want.log);
        EXPECT_EQ(got.TagPaths().Count(), want.TagPaths().Count());
    }
}

// "Curve Division" is enabled exactly for the shapes that are not linear: arcs, circles and the
// "Cur" and "Spl" line cuts; "Slice Mode" while "CutMode" is Slice on a picked polygon. The point
// cut binds only itself and the options: its UCS conditions answer false.
TEST_F(CutUtilPanelTest, ConditionsFollowTheShapeTheModeAndThePick)
{
    struct Row {
        const char* name;
        std::function<CutUtil*()> make;
        int lineMode;
        bool curveDivision;
        // Says whether the tool and its UCS are bound as roots, and so also the answer expected
        // from "Slice Mode" once a polygon is picked.
        bool reachesUcs;
    } const rows[] = {
        {"arc", [] { return new ArcCutUtil(); }, 0, true, true},
        {"circle", [] { return new CircCutUtil(); }, 0, true, true},
        {"point", [] { return new PointCutUtil(); }, 0, false, false},
        {"knife", [] { return new KnifeUtil(); }, 0, false, true},
        {"line", [] { return new LineCutUtil(); }, 0, false, true},
        {"line Cur", [] { return new LineCutUtil(); }, 1, true, true},
        {"line Spl", [] { return new LineCutUtil(); }, 2, true, true},
        {"rect", [] { return new RectCutUtil(); }, 0, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<CutUtil> u(r.make());
        // Both options are written for every shape, as g_opt is shared by the whole loop:
        // otherwise "rect" would still see the line mode 2 of "line Spl", and each shape after the
        // first the Sub mode set at the end of the pass before.
        CutInt(CutUtilOpt::kLineMode) = r.lineMode;
        CutInt(CutUtilOpt::kCutMode) = CutUtil::kCutSlice;
        RowLogPanel panel;
        panel.AddTagsRootPath(*u, true);
        panel.AddTagsRootPath(*g_opt, false);
        Ucs* ucs = u->ToolM()->WorkUcsM();
        if (r.reachesUcs) {
            panel.AddTagsRootPath(*u->ToolP(), true);
            panel.AddTagsRootPath(*ucs, true);
        }
        CutUtil::AddCutPanel(panel);
        ASSERT_EQ(panel.conditions.size(), 2u);
        // Conditions are kept in row order: "Slice Mode" comes first, "Curve Division" second.
        ConditionBase& sliceMode = *panel.conditions[0];
        ConditionBase& curveDivision = *panel.conditions[1];
        EXPECT_EQ(curveDivision.Condition(panel), r.curveDivision);

        EXPECT_FALSE(sliceMode.Condition(panel)) << "no pick";
        PickedTriangle tri;
        if (ucs) tri.PickOn(*ucs);
        EXPECT_EQ(sliceMode.Condition(panel), r.reachesUcs);
        CutInt(CutUtilOpt::kCutMode) = CutUtil::kCutSub;
        EXPECT_FALSE(sliceMode.Condition(panel)) << "Sub";
        // The triangle is declared after the utility and so destroyed before it. Dropping the pick
        // here keeps the UCS from holding one on an object that is gone.
        if (ucs) ucs->m_pick.ResetObj();
    }
}
