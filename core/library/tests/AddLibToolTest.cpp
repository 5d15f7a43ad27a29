// The add-to-library tool over a library of the seven shape types: its tags, the buttons of each
// type, the exclusive markings and what recorded clicks store, and its feedback drawings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/library/AddLibTool.h"
#include "core/library/BShapeLibrary.h"
#include "core/options/Options.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"

static_assert(AddLibTool::kBaseBool == 15 && AddLibTool::kHoleRectLine == 31 && AddLibTool::kTagCount == 32);

namespace {

using V3 = Vec3<double>;

class AddLibToolOwner : public ToolOwnerGObj<AddLibTool> {
    KALDO_CELL_KEYS(AddLibToolOwner, GObj)
public:
    AddLibToolOwner()
    {
        AllocTags();
        IniObj();
    }
    void AllocTags() override
    {
        GObj::AllocTags();
        m_toolTag = FindTag("Tool");
        if (m_toolTag < 0) {
            AddValueTag("Tool", new AddLibTool());
            m_toolTag = TagCount() - 1;
        }
    }
};

struct OptionsHolder {
    OptionsReset opts;
};

// A Cinema 4D scene with the tool on an owner, and a library whose records are the types 0 to 10.
struct ToolDrive : OptionsHolder, OwnerDrive<AddLibToolOwner> {
    LibRoot root;
    TestLibElements elements;
    BShapeLibrary lib;
    st_LIB_OPTIONS records[11];

    ToolDrive() : OwnerDrive(ToolBranch::Cinema4D)
    {
        lib.IniElemRootPathNotify(&elements, root.Root().c_str(), SSlave<Cell>());
        for (int t = 0; t < 11; ++t) {
            records[t].kind = t;
            lib.m_records.Add(&records[t]);
        }
        Tool().m_lib = &lib;
    }
    AddLibTool& T() const { return Tool(); }
    // The tool placed at the origin of the top view.
    void Place()
    {
        Play(EventScript().Click(VIEW_TOP, V3(0, 0, 0)));
        T().Refresh();
    }
    // A toggle switched on as its button does, then the refresh.
    void On(int tag)
    {
        SetTagInt(T(), tag, 1);
        T().Refresh();
    }
    void Clicks(std::initializer_list<V3> points)
    {
        EventScript s;
        for (const V3& p : points) s.Click(VIEW_TOP, p);
        Play(s);
        T().Refresh();
    }
    // A point of the tool frame.
    V3 At(double x, double y, double z) const
    {
        CSys<double> cs;
        EXPECT_TRUE(T().CalcToolCSys(cs));
        return cs.origin + cs.I * x + cs.J * y + cs.K * z;
    }
};

std::string Row(const UcsBut& b)
{
    return b.m_text.Text() + std::string(" ") + std::to_string(b.m_row) + "," + std::to_string(b.m_column) + " " +
           std::to_string(int(b.m_size)) + " " + std::to_string(int(b.m_type)) + " " + std::to_string(b.m_value);
}

}  // namespace

TEST(AddLibTool, TagsAndRegistration)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(AddLibTool::kShortKey));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->FullKey(), "AddLibTool");
    const AddLibTool& t = dynamic_cast<const AddLibTool&>(*made);
    const char* names[] = {"base_bool",     "int_bool",      "int_axis",     "int_clr",       "pivot",
                           "pivot2",        "pivot_clr",     "dir_up",       "dir_straight",  "dir_down",
                           "startend_bool", "bottom_bool",   "pattern_bool", "centaxis_bool", "toolrect_bool",
                           "hole_bool",     "hole_rect_line"};
    ASSERT_EQ(t.TagCount(), 32);
    for (int i = 0; i < 17; ++i) {
        EXPECT_STREQ(t.TagAt(15 + i)->Name().Text(), names[i]) << i;
        EXPECT_EQ(t.TagInt(15 + i), 0) << i;
    }
    EXPECT_EQ(t.m_variant, 0);
    EXPECT_FALSE(t.IsHndProcess());
}

TEST(AddLibTool, ButtonsOfEachType)
{
    // label row,column size kind value, and the tag.
    const std::vector<std::vector<std::string>> rows = {
        {},
        {},
        {},
        {"Tool Rect -1,1 3 0 0 toolrect_bool", "Hole -2,1 3 0 0 hole_bool", "Rectangle -2,3 3 3 0 hole_rect_line",
         "Poly-Line -2,5 3 3 1 hole_rect_line", "Set Wall -3,1 3 0 0 base_bool", "Intervals -4,1 3 0 0 int_bool",
         "X -4,3 0 3 0 int_axis", "Y -4,4 0 3 1 int_axis", "Z -4,5 0 3 2 int_axis", "clr -4,6 0 0 0 int_clr"},
        {},
        {"Fence Axis -1,1 3 0 0 base_bool", "Intervals -2,1 3 0 0 int_bool", "X -2,3 0 3 0 int_axis",
         "Y -2,4 0 3 1 int_axis", "Z -2,5 0 3 2 int_axis", "clr -2,6 0 0 0 int_clr",
         "Set Ground -3,1 3 0 0 bottom_bool", "Pattern -4,1 3 0 0 pattern_bool", "Start-End -5,1 3 0 0 startend_bool"},
        {"Fence Axis -1,1 3 0 0 base_bool", "Intervals -2,1 3 0 0 int_bool", "X -2,3 0 3 0 int_axis",
         "Y -2,4 0 3 1 int_axis", "Z -2,5 0 3 2 int_axis", "clr -2,6 0 0 0 int_clr",
         "Set Ground -3,1 3 0 0 bottom_bool", "Start-End -4,1 3 0 0 startend_bool"},
        {"Set Base -1,1 3 0 0 base_bool", "Set Pivot -2,1 3 0 0 pivot", "%u -2,1 0 0 1 dir_up",
         "%s -2,2 0 0 2 dir_straight", "%d -2,3 0 0 2 dir_down", "clr -2,4 0 0 0 pivot_clr"},
        {"Set Base -1,1 3 0 0 base_bool", "Intervals -2,1 3 0 0 int_bool", "X -2,3 0 3 0 int_axis",
         "Y -2,4 0 3 1 int_axis", "Z -2,5 0 3 2 int_axis", "clr -2,6 0 0 0 int_clr", "Set Pivot -3,1 3 0 0 pivot",
         "Set Pivot2 -3,1 3 0 1 pivot2", "clr -3,3 0 0 0 pivot_clr"},
        {"Set Base -1,1 3 0 0 base_bool", "Intervals -2,1 3 0 0 int_bool", "X -2,3 0 3 0 int_axis",
         "Y -2,4 0 3 1 int_axis", "Z -2,5 0 3 2 int_axis", "clr -2,6 0 0 0 int_clr"},
        {},
    };
    ToolDrive d;
    for (int type = 0; type < 11; ++type) {
        d.T().ChangeMode(type);
        std::vector<std::string> got;
        for (int i = 0; i < d.T().m_toolButtons.m_buts.Count(); ++i) {
            const UcsBut& b = *d.T().m_toolButtons.m_buts[i];
            const Tag* tag = b.m_tag.Obj();
            got.push_back(Row(b) + " " + (tag ? tag->Name().Text() : "?"));
        }
        std::vector<std::string> want = type == 4 ? rows[3] : rows[type];
        EXPECT_EQ(got, want) << type;
    }
}

TEST(AddLibTool, WithoutALibraryOrRecordsNoButtonsAndMarkingsDoNothing)
{
    ToolDrive d;
    d.T().m_lib = nullptr;
    d.T().ChangeMode(3);
    EXPECT_EQ(d.T().m_toolButtons.m_buts.Count(), 0);
    d.T().m_lib = &d.lib;
    d.lib.m_records.m_count = 0;
    d.T().ChangeMode(3);
    EXPECT_EQ(d.T().m_toolButtons.m_buts.Count(), 0);
    d.Place();
    d.Clicks({V3(1, 0, 1), V3(2, 0, 2)});
    EXPECT_EQ(d.T().m_settings.openingOutline.m_count, 0);
    EXPECT_FALSE(d.T().m_settings.baseGiven);
}

std::vector<Range<double>> Intervals(const AddLibTool& t, int axis)
{
    const DynamicArray<Range<double>>& l = t.m_settings.intervals[axis];
    return std::vector<Range<double>>(l.m_array, l.m_array + l.m_count);
}

std::vector<V3> List(const VectorArray<V3, double>& a) { return std::vector<V3>(a.m_array, a.m_array + a.m_count); }

// The tool frame here: X (1, 0, 0), Y (0, 0, 1), Z (0, 1, 0) at the origin; the top view shows
// the tool's X and Y, the front view its X and Z.
TEST(AddLibTool, IntervalsMergeSortAndIgnoreLengthsUnderTheTolerance)
{
    struct Case {
        std::vector<std::pair<double, double>> marks;
        std::vector<Range<double>> want;
    };
    // The event's pixel size is 0.01: the tolerance 1e-4.
    const std::vector<Case> cases = {
        {{{0, 1}, {0.5, 2}}, {{0, 2}}},
        {{{2, 1}, {0, 1}}, {{0, 2}}},
        {{{3, 4}, {0, 1}, {1.5, 2}}, {{0, 1}, {1.5, 2}, {3, 4}}},
        {{{1, 1.00005}}, {}},
        {{{1, 1.0002}}, {{1, 1.0002}}},
    };
    for (const Case& c : cases) {
        ToolDrive d;
        d.T().ChangeMode(3);
        d.Place();
        d.On(AddLibTool::kIntBool);
        for (const auto& [a, b] : c.marks) d.Clicks({V3(a, 0, 0.5), V3(b, 0, 0.7)});
        const std::vector<Range<double>> got = Intervals(d.T(), 0);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].start, c.want[k].start, 1e-12);
            EXPECT_NEAR(got[k].end, c.want[k].end, 1e-12);
        }
        EXPECT_EQ(d.T().TagInt(AddLibTool::kIntBool), 1);
        EXPECT_EQ(d.T().PhaseValue(), 1);
        EXPECT_EQ(d.T().m_firstHnd.Obj(), nullptr);
    }
    // The Y axis from the second coordinate; "clr" empties the lists.
    ToolDrive d;
    d.T().ChangeMode(8);
    d.Place();
    d.On(AddLibTool::kIntBool);
    SetTagInt(d.T(), AddLibTool::kIntAxis, 1);
    d.Clicks({V3(0.5, 0, 1), V3(0.7, 0, 3)});
    EXPECT_EQ(Intervals(d.T(), 1), (std::vector<Range<double>>{{1, 3}}));
    EXPECT_TRUE(Intervals(d.T(), 0).empty());
    d.On(AddLibTool::kIntClr);
    EXPECT_TRUE(Intervals(d.T(), 1).empty());
    EXPECT_EQ(d.T().TagInt(AddLibTool::kIntClr), 0);
}

TEST(AddLibTool, RectanglesOutlinesAndLevels)
{
    {
        // The rectangle opening: five points; one point twice: empty. The extent likewise.
        ToolDrive d;
        d.T().ChangeMode(3);
        d.Place();
        d.On(AddLibTool::kHoleBool);
        EXPECT_TRUE(d.T().m_buts[AddLibTool::kButRect].Obj()->m_shown);
        d.Clicks({V3(1, 0, 1), V3(2, 0, 3)});
        EXPECT_EQ(List(d.T().m_settings.openingOutline),
                  (std::vector<V3>{{1, 0, 1}, {1, 0, 3}, {2, 0, 3}, {2, 0, 1}, {1, 0, 1}}));
        d.Clicks({V3(1, 0, 1), V3(1, 0, 1)});
        EXPECT_EQ(d.T().m_settings.openingOutline.m_count, 0);
        d.On(AddLibTool::kToolRectBool);
        EXPECT_EQ(d.T().TagInt(AddLibTool::kHoleBool), 0);
        EXPECT_FALSE(d.T().m_buts[AddLibTool::kButRect].Obj()->m_shown);
        d.Clicks({V3(1, 0, 1), V3(3, 0, 2)});
        EXPECT_EQ(List(d.T().m_settings.extentPoints), (std::vector<V3>{{1, 0, 1}, {3, 0, 2}}));
        // The extent survives a mode change; intervals, pivots and outline do not.
        d.T().m_settings.pivots.Add(V3(1, 1, 1), 1);
        d.T().ChangeMode(3);
        EXPECT_EQ(d.T().m_settings.extentPoints.m_count, 2);
        EXPECT_EQ(d.T().m_settings.pivots.m_count, 0);
        d.Place();
        d.On(AddLibTool::kToolRectBool);
        d.Clicks({V3(2, 0, 2), V3(2, 0, 2)});
        EXPECT_EQ(d.T().m_settings.extentPoints.m_count, 0);
    }
    {
        // The polyline: one point per click; once closed the next click starts anew.
        ToolDrive d;
        d.T().ChangeMode(4);
        d.Place();
        d.On(AddLibTool::kHoleBool);
        SetTagInt(d.T(), AddLibTool::kHoleRectLine, 1);
        d.Clicks({V3(1, 0, 1), V3(2, 0, 1), V3(1, 0, 1)});
        EXPECT_EQ(List(d.T().m_settings.openingOutline), (std::vector<V3>{{1, 0, 1}, {2, 0, 1}, {1, 0, 1}}));
        d.Clicks({V3(3, 0, 3)});
        EXPECT_EQ(List(d.T().m_settings.openingOutline), (std::vector<V3>{{3, 0, 3}}));
    }
    // Set Wall: a front-back door takes two clicks and the higher level as base whichever comes
    // first; a window of variant 0 one click with equal levels.
    for (const auto& [type, variant, heights, base, lower] :
         std::vector<std::tuple<int, int, std::vector<double>, double, double>>{
             {4, 1, {2, 1}, 2, 1}, {4, 1, {1, 2}, 2, 1}, {3, 0, {1.5}, 1.5, 1.5}}) {
        ToolDrive d;
        d.T().ChangeMode(type);
        d.T().m_variant = variant;
        d.Place();
        d.On(AddLibTool::kBaseBool);
        EventScript s;
        for (double h : heights) s.Click(VIEW_FRONT, V3(0.5, h, 0));
        d.Play(s);
        EXPECT_TRUE(d.T().m_settings.baseGiven);
        EXPECT_DOUBLE_EQ(d.T().m_settings.base, base);
        EXPECT_DOUBLE_EQ(d.T().m_settings.lower, lower);
        EXPECT_EQ(d.T().TagInt(AddLibTool::kBaseBool), 0);
    }
    {
        // Fences: ground, pattern and width from the tool's X and Y.
        ToolDrive d;
        d.T().ChangeMode(5);
        d.Place();
        d.On(AddLibTool::kBottomBool);
        d.Clicks({V3(1, 0, 0.25)});
        d.On(AddLibTool::kPatternBool);
        d.Clicks({V3(3, 0, 1), V3(1, 0, 1)});
        d.On(AddLibTool::kStartEndBool);
        d.Clicks({V3(0.5, 0, 1), V3(4, 0, 1)});
        const Shape3dSettings& st = d.T().m_settings;
        EXPECT_TRUE(st.depthGiven && st.openingGiven && st.widthGiven);
        EXPECT_EQ(st.depthStart, 0.25);
        EXPECT_EQ(std::make_pair(st.openingStart, st.openingEnd), std::make_pair(1.0, 3.0));
        EXPECT_EQ(std::make_pair(st.left, st.right), std::make_pair(0.5, 4.0));
        EXPECT_FALSE(d.T().IsHndProcess());
    }
}

TEST(AddLibTool, MarkingsAreExclusiveAndPivotsShowTheirButtons)
{
    // Whichever comes first in the order, the later switched on stays.
    for (const auto& [first, second] : std::vector<std::pair<int, int>>{
             {AddLibTool::kIntBool, AddLibTool::kBaseBool}, {AddLibTool::kBaseBool, AddLibTool::kIntBool}}) {
        ToolDrive d;
        d.T().ChangeMode(3);
        d.Place();
        d.On(first);
        d.On(second);
        EXPECT_EQ(d.T().TagInt(first), 0);
        EXPECT_EQ(d.T().TagInt(second), 1);
    }
    {
        // Shingles (connect): arrows without a pivot stay on; after one pivot they add points.
        ToolDrive d;
        d.T().ChangeMode(7);
        d.T().m_variant = 10;
        d.Place();
        EXPECT_TRUE(d.T().m_buts[AddLibTool::kButPivot].Obj()->m_shown);
        EXPECT_FALSE(d.T().m_buts[AddLibTool::kButUp].Obj()->m_shown);
        d.On(AddLibTool::kDirUp);
        d.Clicks({V3(1, 0, 1)});
        EXPECT_EQ(d.T().TagInt(AddLibTool::kDirUp), 1);
        EXPECT_EQ(d.T().m_settings.pivots.m_count, 0);
        d.On(AddLibTool::kPivot);
        d.Clicks({V3(1, 0, 1)});
        EXPECT_FALSE(d.T().m_buts[AddLibTool::kButPivot].Obj()->m_shown);
        EXPECT_TRUE(d.T().m_buts[AddLibTool::kButUp].Obj()->m_shown);
        d.On(AddLibTool::kDirUp);
        d.Clicks({V3(4, 0, 5)});
        d.On(AddLibTool::kDirDown);
        d.Clicks({V3(4, 0, 5)});
        // The work plane is the ground (normal (0, 1, 0)); the distance to the pivot is 5.
        EXPECT_EQ(List(d.T().m_settings.pivots), (std::vector<V3>{{1, 0, 1}, {4, 5, 5}, {4, -5, 5}}));
        d.On(AddLibTool::kPivotClr);
        EXPECT_EQ(d.T().m_settings.pivots.m_count, 0);
    }
    {
        // Elements: Set Pivot, then Set Pivot2 and clr, then clr alone.
        ToolDrive d;
        d.T().ChangeMode(8);
        d.Place();
        const auto shown = [&d] {
            std::vector<bool> out;
            for (int s : {AddLibTool::kButPivot, AddLibTool::kButPivot2, AddLibTool::kButPivotClr})
                out.push_back(d.T().m_buts[s].Obj()->m_shown);
            return out;
        };
        EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
        d.On(AddLibTool::kPivot);
        d.Clicks({V3(1, 0, 1)});
        EXPECT_EQ(shown(), (std::vector<bool>{false, true, true}));
        d.On(AddLibTool::kPivot2);
        d.Clicks({V3(2, 0, 1)});
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(d.T().m_settings.pivots.m_count, 2);
    }
}

TEST(AddLibTool, DrawHelpersShowTheMarkingInProgress)
{
    ToolDrive d;
    d.T().ChangeMode(3);
    d.Place();
    d.On(AddLibTool::kIntBool);
    d.Play(EventScript().Down(VIEW_TOP, V3(1, 0, 1)));
    RecViewport& v = d.scene.viewport;
    v.m_calls.clear();
    d.T().DrawHelpers(v);
    // The point, then (axis X) one line along the tool's Y through it.
    const std::vector<RecCall> pnts = v.Of(RecCall::Pnt);
    ASSERT_EQ(pnts.size(), 1u);
    EXPECT_EQ(pnts[0].a, V3(1, 0, 1));
    EXPECT_EQ(pnts[0].size, 2);
    EXPECT_EQ(pnts[0].brush, 1);
    const std::vector<RecCall> lines = v.Of(RecCall::Line);
    ASSERT_FALSE(lines.empty());
    for (const RecCall& l : lines) EXPECT_EQ(l.a.x, 1.0);
    // Axis Z: lines along X and Y.
    SetTagInt(d.T(), AddLibTool::kIntAxis, 2);
    v.m_calls.clear();
    d.T().DrawHelpers(v);
    bool alongX = false, alongY = false;
    for (const RecCall& l : v.Of(RecCall::Line)) {
        alongX = alongX || (l.a.z == 1.0 && l.b.z == 1.0 && l.a.x != l.b.x);
        alongY = alongY || (l.a.x == 1.0 && l.b.x == 1.0 && l.a.z != l.b.z);
    }
    EXPECT_TRUE(alongX && alongY);
}

namespace {
using Segment = std::pair<V3, V3>;
std::vector<Segment> Lines(const RecViewport& v)
{
    std::vector<Segment> out;
    for (const RecCall& l : v.Of(RecCall::Line)) out.emplace_back(l.a, l.b);
    return out;
}
// The scene's viewport after only the tool's feedback has been drawn on it.
RecViewport& Redraw(ToolDrive& d)
{
    RecViewport& v = d.scene.viewport;
    v.m_calls.clear();
    d.T().DrawHelpers(v);
    return v;
}
}  // namespace

// The side-view base line, the rectangles (the tool's with its crosses, the opening's without)
// and the polyline feedback, each while the second point is pressed.
TEST(AddLibTool, DrawHelpersBaseRectanglesAndPolyline)
{
    {
        // Set Wall in a side view: one line through the pressed point along the tool's Y, nothing
        // else; in the top view nothing.
        ToolDrive d;
        d.T().ChangeMode(3);
        d.Place();
        d.On(AddLibTool::kBaseBool);
        d.Play(EventScript().Down(VIEW_FRONT, V3(0.5, 1, 0)));
        CSys<double> cs;
        ASSERT_TRUE(d.T().CalcToolCSys(cs));
        RecViewport& v = Redraw(d);
        ASSERT_TRUE(v.IsUcsSide(cs));
        ASSERT_EQ(v.m_calls.size(), 1u);
        const RecCall& line = v.m_calls[0];
        ASSERT_EQ(line.kind, RecCall::Line);
        const V3 p1 = d.T().m_firstPnt;
        EXPECT_NEAR((line.b - line.a).Cross(cs.J).Length(), 0.0, 1e-9);
        EXPECT_NEAR((line.a - p1).Cross(cs.J).Length(), 0.0, 1e-9);
        EXPECT_EQ(line.brush, 0);
        d.Play(EventScript().Hover(VIEW_TOP, V3(0.5, 0, 0)));
        Redraw(d);
        EXPECT_TRUE(v.m_calls.empty());
    }
    // Tool Rect: crosses of 6 pixels (brush 1) at P1, P2 and the two corners, then the four edges;
    // the opening's rectangle has the edges only.
    for (int tag : {AddLibTool::kToolRectBool, AddLibTool::kHoleBool}) {
        SCOPED_TRACE(tag);
        ToolDrive d;
        d.T().ChangeMode(3);
        d.Place();
        d.On(tag);
        const V3 p1(1, 0, 1), p2(3, 0, 2), q1(1, 0, 2), q2(3, 0, 1);
        d.Play(EventScript().Click(VIEW_TOP, p1).Down(VIEW_TOP, p2));
        RecViewport& v = Redraw(d);
        EXPECT_EQ(Lines(v), (std::vector<Segment>{{p1, q1}, {q1, p2}, {p2, q2}, {q2, p1}}));
        const std::vector<RecCall> crosses = v.Of(RecCall::LinePix);
        if (tag == AddLibTool::kHoleBool) {
            EXPECT_TRUE(crosses.empty());
            continue;
        }
        ASSERT_EQ(crosses.size(), 8u);
        const V3 at[] = {p1, p2, q1, q2};
        for (int k = 0; k < 4; ++k) {
            const Vec2<int> c = v.CalcPntWorldToPix(at[k]);
            EXPECT_EQ(crosses[2 * k].pa, Vec2<int>(c.x - 6, c.y));
            EXPECT_EQ(crosses[2 * k].pb, Vec2<int>(c.x + 6, c.y));
            EXPECT_EQ(crosses[2 * k + 1].pa, Vec2<int>(c.x, c.y - 6));
            EXPECT_EQ(crosses[2 * k + 1].pb, Vec2<int>(c.x, c.y + 6));
            EXPECT_EQ(crosses[2 * k].brush, 1);
        }
    }
    {
        // The polyline: its first point, and the lines from the pressed point to its first and
        // last point while open; once closed the first point alone.
        ToolDrive d;
        d.T().ChangeMode(4);
        d.Place();
        d.On(AddLibTool::kHoleBool);
        SetTagInt(d.T(), AddLibTool::kHoleRectLine, 1);
        d.Clicks({V3(1, 0, 1), V3(2, 0, 1)});
        const V3 pressed(3, 0, 3);
        d.Play(EventScript().Down(VIEW_TOP, pressed));
        RecViewport& v = Redraw(d);
        const std::vector<RecCall> pnts = v.Of(RecCall::Pnt);
        ASSERT_EQ(pnts.size(), 1u);
        EXPECT_EQ(pnts[0].a, V3(1, 0, 1));
        const V3 p1 = d.T().m_firstPnt;
        EXPECT_EQ(Lines(v), (std::vector<Segment>{{p1, V3(1, 0, 1)}, {p1, V3(2, 0, 1)}}));
        d.Play(EventScript().Up(VIEW_TOP, pressed));
        d.Clicks({V3(1, 0, 1)});
        ASSERT_EQ(d.T().m_settings.openingOutline.m_count, 4);
        d.Play(EventScript().Down(VIEW_TOP, V3(4, 0, 4)));
        Redraw(d);
        EXPECT_EQ(v.Count(RecCall::Pnt), 1);
        EXPECT_TRUE(Lines(v).empty());
    }
}
