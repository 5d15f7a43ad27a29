// The quad tool: its tags and side buttons, the first click on a mesh of quads, growing the grid by
// the side buttons, the refresh and the guides, under a quad-UV-like owner in both host branches.
#include "core/cell/model/Tag.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/EventPick.h"
#include "core/tools/QuadTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

static_assert(QuadTool::kShortKey == 0x6a5668f46acdd430ULL);
static_assert(QuadTool::kBaseShortKey == CsTool::kShortKey);
static_assert(QuadTool::kTagCount == 24);

namespace {

using V3 = Vec3<double>;

// A mesh given by points and quads (or other polygons), anticlockwise seen from outside.
struct MeshSpec {
    std::vector<V3> points;
    std::vector<std::vector<int>> pols;
};

void AddMesh(Polys& m, const MeshSpec& s)
{
    for (const V3& p : s.points) m.pnts.AddPoint(p, 8);
    for (const std::vector<int>& c : s.pols) m.AddPol(c.data(), int(c.size()), 8);
}

// nx x ny unit quads in the XY plane; point (i, j) is j * (nx + 1) + i, quad (i, j) is j * nx + i.
MeshSpec Sheet(int nx, int ny)
{
    MeshSpec s;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) s.points.push_back(V3(i, j, 0));
    const int w = nx + 1;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) s.pols.push_back({j * w + i, j * w + i + 1, (j + 1) * w + i + 1, (j + 1) * w + i});
    return s;
}

// The four sides of the unit cube about the Z axis: a ring of four quads closing on itself.
MeshSpec Ring()
{
    MeshSpec s;
    for (double z : {0.0, 1.0})
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) s.points.push_back(p + V3(0, 0, z));
    s.pols = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    return s;
}

// The scene of one branch with a quad-UV-like owner and a mesh node. Cinema 4D picks through the
// scene: its polygon pick answers the mesh node's polygon under the click. LightWave picks
// through its snapping engine, which holds the same mesh.
class QuadScene : public ToolTestScene {
public:
    QuadScene(ToolBranch b, const MeshSpec& mesh) : ToolTestScene(b, options.Obj()->snapOptions)
    {
        owner = new QuadUvOwnerObj();
        AddObjNode("owner", owner);
        owner->BindOptions(*g_opt.Obj());
        meshObj = new CsToolOwnerObj();
        AddMesh(meshObj->m_polys, mesh);
        AddObjNode("mesh", meshObj);
        if (CSnap* e = Engine()) AddMesh(e->m_polys, mesh);
    }

    bool CalcPolPick(SObject<EventPick>& out) override
    {
        out.ResetObj();
        if (m_pickPol < 0) return false;
        WrapPick* w = new WrapPick(PolPick<double>(m_pickPol, -1, -1, PolPick<double>::kNoT), *meshObj);
        if (m_objFrame) w->m_cs.SetObj(m_objFrame->Clone());
        out.SetObj(new EventPick(PICK_POL, w, m_at, m_norm, 0.0, 0.0, 0.0));
        return true;
    }

    QuadTool& Tool() const { return *owner->ToolP(); }
    // The object whose polygons the picks name: the engine in LightWave, the mesh node otherwise.
    const Polys& PickedMesh() const { return Engine() ? Engine()->m_polys : meshObj->m_polys; }

    // A press and release in a perspective view, looking at the point at on polygon pol (-1: on
    // empty space) against its outward normal; the answer of the press.
    int Click(int pol, const V3& at, const V3& normal)
    {
        m_pickPol = pol;
        m_at = at;
        m_norm = normal;
        BBox2D<double, false> box;
        box.Set2Pnt(Vec2<double>(-10, -10), Vec2<double>(10, 10));
        const V3 eye = at + normal * 10.0 + V3(0.03, 0.02, 0.01);
        viewport.SetPersp(eye, 0.01, box);
        V3 d = at - eye;
        d.Normalize();
        int answer = 0;
        for (e_MouseEventType t : {MOUSE_DOWN, MOUSE_UP}) {
            event.viewport = &viewport;
            event.type = t;
            event.ray = BRay<double>(eye, d);
            event.outPnt = at;
            event.RefreshSystem();
            int a = 0;
            if (IsSceneDriven()) {
                SetFocus(owner, nullptr);
                a = Mouse();
            } else {
                a = t == MOUSE_DOWN ? Tool().MouseDown(event, *this) : Tool().MouseUp(event, *this);
            }
            if (t == MOUSE_DOWN) answer = a;
        }
        return answer;
    }

    QuadUvOwnerObj* owner = nullptr;
    CsToolOwnerObj* meshObj = nullptr;
    // The picked object's own frame (Cinema 4D); none when null.
    const CSys<double>* m_objFrame = nullptr;
    int m_pickPol = -1;
    V3 m_at{0, 0, 0};
    V3 m_norm{0, 0, 1};
};

class QuadToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

// The grid's polygons by master, then slave index.
std::vector<int> GridPols(const QuadTool& t)
{
    std::vector<int> out;
    for (int u = 0; u < t.grid.Rows(); ++u)
        for (int v = 0; v < t.grid.Cols(); ++v) out.push_back(t.grid(u, v) ? t.grid(u, v)->pol : -2);
    return out;
}

std::vector<bool> Shown(const QuadTool& t)
{
    std::vector<bool> out;
    for (int i = 0; i < 4; ++i) {
        const bool s = t.stepBut[i].Obj()->m_shown;
        EXPECT_EQ(t.fullBut[i].Obj()->m_shown, s) << "both buttons of side " << i;
        out.push_back(s);
    }
    return out;
}

// The side (0 to 3) whose buttons alone are shown; -1 unless exactly one is.
int OnlyShownSide(const QuadTool& t)
{
    int side = -1;
    for (int i = 0; i < 4; ++i)
        if (t.stepBut[i].Obj()->m_shown) side = side < 0 ? i : 4;
    return side < 4 ? side : -1;
}

// The side whose frame sits at mid, the middle of one of the picked quad's edges; -1 for none.
e_Edg4 SideAt(const QuadTool& t, const V3& mid)
{
    for (int i = 0; i < 4; ++i)
        if ((t.sideFrame[i].origin - mid).Length() < 1e-9) return e_Edg4(i);
    return e_Edg4(-1);
}

// A press of a side button as the button itself makes it: its tag set to 1.
void Press(QuadTool& t, bool full, int side)
{
    if (int* v = t.TagValueAt((full ? QuadTool::kFullBut0 : QuadTool::kStepBut0) + side)->IntDirt()) *v = 1;
}

}  // namespace

TEST_F(QuadToolTest, TagsAndSideButtonsAsDeclared)
{
    QuadTool t;
    const char* names[] = {"Mode",        "butt_s_val0", "butt_s_val1", "butt_s_val2", "butt_s_val3",
                           "butt_d_val0", "butt_d_val1", "butt_d_val2", "butt_d_val3"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(QuadTool::StatTagFind(names[i]), 15 + i) << names[i];
        EXPECT_EQ(t.TagValueAt(15 + i)->Int(), 0) << names[i];
    }
    EXPECT_EQ(QuadTool::StatTagFind("Phase"), CsTool::kPhase);
    EXPECT_EQ(QuadTool::StatTagFind("Size"), -1);
    EXPECT_NE(dynamic_cast<ec_TQuadMode*>(t.TagValueAt(QuadTool::kMode)->Value()), nullptr);

    struct Row {
        const char* text;
        int column, row, side, tag;
    };
    const Row rows[] = {
        {"%qs0", -1, 0, 0, 16}, {"%qd0", -2, 0, 0, 20}, {"%qs1", 0, 1, 1, 17},  {"%qd1", 0, 2, 1, 21},
        {"%qs2", 1, 0, 2, 18},  {"%qd2", 2, 0, 2, 22},  {"%qs3", 0, -1, 3, 19}, {"%qd3", 0, -2, 3, 23},
    };
    ASSERT_EQ(t.m_toolButtons.m_buts.Count(), 8);
    for (int i = 0; i < 8; ++i) {
        const UcsBut& b = *t.m_toolButtons.m_buts[i];
        const Row& r = rows[i];
        EXPECT_STREQ(b.m_text.Text(), r.text);
        EXPECT_EQ(b.m_column, r.column) << r.text;
        EXPECT_EQ(b.m_row, r.row) << r.text;
        EXPECT_EQ(b.m_tag.Obj(), t.TagValueAt(r.tag)) << r.text;
        EXPECT_EQ(b.m_frame, &t.sideFrame[r.side]) << r.text;
        EXPECT_EQ(b.m_size, BUTSIZE_25) << r.text;
        EXPECT_EQ(b.m_type, BUTTYPE_TOGGLE) << r.text;
        EXPECT_EQ(b.m_value, 0) << r.text;
        EXPECT_FALSE(b.m_shown) << r.text;
        EXPECT_EQ(i % 2 == 0 ? t.stepBut[r.side].Obj() : t.fullBut[r.side].Obj(), &b) << r.text;
    }
    EXPECT_FALSE(t.IsPivot());
    EXPECT_TRUE(t.grid.IsEmpty());

    // A stored mode outside 0..1 (a record's -1, or any other) reads as 0.
    for (int stored : {-1, 2, 1}) {
        t.TagValueAt(QuadTool::kMode)->IntM()[0] = stored;
        EXPECT_EQ(t.ModeValue(), stored == 1 ? 1 : 0) << stored;
    }
}

TEST_F(QuadToolTest, AClickOnEmptySpaceLeavesTheToolUnphased)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        QuadScene s(b, Sheet(3, 1));
        QuadTool& t = s.Tool();
        EXPECT_EQ(s.Click(-1, V3(20, 20, 0), V3(0, 0, 1)), 7);
        EXPECT_EQ(t.PhaseValue(), 0);
        EXPECT_FALSE(t.IsPhased());
        EXPECT_TRUE(t.grid.IsEmpty());
        t.Refresh();
        EXPECT_EQ(Shown(t), std::vector<bool>(4, false));
        EXPECT_EQ(t._expandGrid(EDG4_1, 1, true), 0);
    }
}

TEST_F(QuadToolTest, AStripGrowsToItsEndByOnePressOfTheFullButton)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        QuadScene s(b, Sheet(3, 1));
        QuadTool& t = s.Tool();
        EXPECT_EQ(s.Click(0, V3(0.4, 0.6, 0), V3(0, 0, 1)), 7);
        ASSERT_TRUE(t.WorkUcsM()->IsPickPol());
        EXPECT_EQ(t.PhaseValue(), 1);
        ASSERT_EQ(GridPols(t), std::vector<int>{0});
        // The side frames sit at the middles of the picked quad's edges.
        std::set<std::pair<double, double>> mids;
        for (const CSYSD_SM& f : t.sideFrame) {
            EXPECT_NEAR(f.origin.z, 0, 1e-12);
            mids.insert({std::round(f.origin.x * 10) / 10, std::round(f.origin.y * 10) / 10});
        }
        EXPECT_EQ(mids, (std::set<std::pair<double, double>>{{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}));

        // Only the side along which the strip continues can grow, a side along the master index;
        // the border sides hide theirs.
        t.Refresh();
        const e_Edg4 side = SideAt(t, V3(1, 0.5, 0));
        ASSERT_EQ(OnlyShownSide(t), side);
        ASSERT_EQ(side % 2, 1);
        // Side 1 appends the new columns, side 3 puts them first.
        const std::vector<int> strip = side == EDG4_1 ? std::vector<int>{0, 1, 2} : std::vector<int>{2, 1, 0};
        // The owner links "OrientHV": the orientation buttons on the tag it links to.
        struct OrientRow {
            const UcsBut* b;
            const char* text;
            int column, value;
        };
        for (const OrientRow& r :
             {OrientRow{t.orientButH.Obj(), "%-", 2, 0}, OrientRow{t.orientButV.Obj(), "%|", 3, 1}}) {
            ASSERT_NE(r.b, nullptr) << r.text;
            EXPECT_STREQ(r.b->m_text.Text(), r.text);
            EXPECT_EQ(r.b->m_row, 2) << r.text;
            EXPECT_EQ(r.b->m_column, r.column) << r.text;
            EXPECT_EQ(r.b->m_type, BUTTYPE_CHOICE) << r.text;
            EXPECT_EQ(r.b->m_value, r.value) << r.text;
            EXPECT_EQ(r.b->m_tag.Obj(), t.LinkedTag(CsTool::kOrientHV)) << r.text;
            EXPECT_TRUE(r.b->m_shown) << r.text;
        }
        EXPECT_TRUE(t.m_hndArea.set);
        EXPECT_NEAR(t.m_hndArea.max.x - t.m_hndArea.min.x, 1, 1e-12);
        EXPECT_NEAR(t.m_hndArea.max.y - t.m_hndArea.min.y, 1, 1e-12);

        Press(t, true, side);
        t.Refresh();
        EXPECT_EQ(t.grid.Rows(), 3);
        EXPECT_EQ(t.grid.Cols(), 1);
        EXPECT_EQ(GridPols(t), strip);
        // A push button: back to 0 in the same refresh, and the end of the strip hides the side.
        EXPECT_EQ(t.TagValueAt(QuadTool::kFullBut0 + int(side))->Int(), 0);
        EXPECT_EQ(Shown(t), std::vector<bool>(4, false));

        // The owner reads the grid as the mapping does.
        s.owner->ReadGrid();
        EXPECT_EQ(s.owner->m_nu, 3);
        EXPECT_EQ(s.owner->m_gridPols, strip);

        // The growing call itself answers its two steps; one step button adds one column.
        t.Reset();
        EXPECT_TRUE(t.grid.IsEmpty());
        EXPECT_EQ(Shown(t), std::vector<bool>(4, false));
        s.Click(0, V3(0.4, 0.6, 0), V3(0, 0, 1));
        EXPECT_EQ(t._expandGrid(side, 0, false), 1);
        EXPECT_EQ(GridPols(t), std::vector<int>{0});
        EXPECT_EQ(t._expandGrid(side, 1, true), 2);
        EXPECT_EQ(GridPols(t), strip);
        t.Reset();
        s.Click(0, V3(0.4, 0.6, 0), V3(0, 0, 1));
        t.Refresh();
        Press(t, false, side);
        t.Refresh();
        EXPECT_EQ(GridPols(t), (side == EDG4_1 ? std::vector<int>{0, 1} : std::vector<int>{1, 0}));
        EXPECT_EQ(OnlyShownSide(t), side);
    }
}

TEST_F(QuadToolTest, GrowingStopsWhereAPolygonWouldRepeat)
{
    // A ring of four quads: from quad 0 one side reaches 1, 2 and 3, then only 0 again.
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        QuadScene s(b, Ring());
        QuadTool& t = s.Tool();
        s.Click(0, V3(0.4, 0, 0.6), V3(0, -1, 0));
        ASSERT_EQ(GridPols(t), std::vector<int>{0});
        t.Refresh();
        const std::vector<bool> shown = Shown(t);
        int side = -1;
        for (int i = 0; i < 4; ++i)
            if (shown[i] && side < 0) side = i;
        ASSERT_GE(side, 0);
        EXPECT_EQ(t._expandGrid(e_Edg4(side), 1, true), 3);
        std::vector<int> pols = GridPols(t);
        std::sort(pols.begin(), pols.end());
        EXPECT_EQ(pols, (std::vector<int>{0, 1, 2, 3}));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(t._expandGrid(e_Edg4(i), 1, true), 0) << "side " << i;
        EXPECT_EQ(t.grid.Rows() * t.grid.Cols(), 4);
    }

    // Two quads under one pentagon: both cells of the top side would take the pentagon, so that
    // side cannot grow, while the other side of the pair still could.
    MeshSpec cap = Sheet(2, 1);
    cap.points.push_back(V3(2, 2, 0));
    cap.points.push_back(V3(0, 2, 0));
    cap.pols.push_back({3, 4, 5, 6, 7});
    QuadScene s(ToolBranch::Cinema4D, cap);
    QuadTool& t = s.Tool();
    s.Click(0, V3(0.4, 0.6, 0), V3(0, 0, 1));
    const e_Edg4 toQuad = SideAt(t, V3(1, 0.5, 0)), toCap = SideAt(t, V3(0.5, 1, 0));
    ASSERT_GE(toQuad, 0);
    ASSERT_GE(toCap, 0);
    ASSERT_EQ(t._expandGrid(toQuad, 0, true), 1);
    std::vector<int> pair = GridPols(t);
    std::sort(pair.begin(), pair.end());
    ASSERT_EQ(pair, (std::vector<int>{0, 1}));
    const std::vector<int> before = GridPols(t);
    EXPECT_EQ(t._expandGrid(toCap, 0, false), 0);
    EXPECT_EQ(t._expandGrid(toCap, 1, true), 0);
    EXPECT_EQ(GridPols(t), before);
    t.Refresh();
    EXPECT_EQ(Shown(t), std::vector<bool>(4, false));

    // A single cell under the pentagon grows into it.
    t.Reset();
    s.Click(0, V3(0.4, 0.6, 0), V3(0, 0, 1));
    EXPECT_EQ(t._expandGrid(toCap, 0, true), 1);
    std::vector<int> up = GridPols(t);
    std::sort(up.begin(), up.end());
    EXPECT_EQ(up, (std::vector<int>{0, 2}));
}

TEST_F(QuadToolTest, BothModesGiveTheSameGridOnTrueQuads)
{
    std::vector<int> grids[2];
    int shape[2][2] = {};
    for (int mode = 0; mode < 2; ++mode) {
        QuadScene s(ToolBranch::Cinema4D, Sheet(3, 2));
        QuadTool& t = s.Tool();
        t.TagValueAt(QuadTool::kMode)->IntM()[0] = mode;
        s.Click(1, V3(1.4, 0.6, 0), V3(0, 0, 1));
        for (int side = 0; side < 4; ++side) t._expandGrid(e_Edg4(side), 1, true);
        grids[mode] = GridPols(t);
        shape[mode][0] = t.grid.Rows();
        shape[mode][1] = t.grid.Cols();
    }
    EXPECT_EQ(shape[0][0], 3);
    EXPECT_EQ(shape[0][1], 2);
    // Three master entries of two: the columns of the sheet, in the order the frame gives.
    const std::vector<int> ascending{0, 3, 1, 4, 2, 5}, descending{2, 5, 1, 4, 0, 3};
    EXPECT_TRUE(grids[0] == ascending || grids[0] == descending) << ::testing::PrintToString(grids[0]);
    EXPECT_EQ(grids[1], grids[0]);
    EXPECT_EQ(shape[1][0], shape[0][0]);
}

TEST_F(QuadToolTest, GuidesDrawThePickInBrush1AndTheCellsInBrush0)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        QuadScene s(b, Sheet(3, 1));
        QuadTool& t = s.Tool();
        t.DrawHelpers(s.viewport);
        EXPECT_TRUE(s.viewport.m_calls.empty()) << "an unclicked tool draws nothing";
        s.Click(0, V3(0.4, 0.6, 0), V3(0, 0, 1));
        ASSERT_EQ(t._expandGrid(SideAt(t, V3(1, 0.5, 0)), 1, true), 2);
        s.viewport.m_calls.clear();
        t.DrawHelpers(s.viewport);
        int byBrush[2] = {0, 0};
        for (const RecCall& c : s.viewport.m_calls) {
            ASSERT_EQ(c.kind, RecCall::Line);
            ASSERT_TRUE(c.brush == 0 || c.brush == 1) << c.brush;
            ++byBrush[c.brush];
        }
        EXPECT_EQ(byBrush[1], 4);
        EXPECT_EQ(byBrush[0], 12);
    }
}

TEST_F(QuadToolTest, APickOnAPlacedObjectWorksInItsFrameAndDrawsInTheWorld)
{
    // The mesh object stands 5 along X: its cells come from object coordinates, the side frames
    // and the guides are in the world.
    CSys<double> placed = CSys<double>::World();
    placed.origin = V3(5, 0, 0);
    QuadScene s(ToolBranch::Cinema4D, Sheet(3, 1));
    s.m_objFrame = &placed;
    QuadTool& t = s.Tool();
    s.Click(0, V3(5.4, 0.6, 0), V3(0, 0, 1));
    ASSERT_EQ(GridPols(t), std::vector<int>{0});
    CSys<double> inObj;
    ASSERT_TRUE(t.PickPolCSys(inObj));
    EXPECT_NEAR((inObj.origin - (t.WorkUcsM()->m_csys.origin - V3(5, 0, 0))).Length(), 0, 1e-12);
    const e_Edg4 side = SideAt(t, V3(6, 0.5, 0));
    ASSERT_GE(side, 0);
    EXPECT_GE(SideAt(t, V3(5.5, 0, 0)), 0);
    EXPECT_EQ(t._expandGrid(side, 1, true), 2);
    s.viewport.m_calls.clear();
    t.DrawHelpers(s.viewport);
    double least = 1e300;
    for (const RecCall& c : s.viewport.m_calls) least = std::min({least, c.a.x, c.b.x});
    EXPECT_NEAR(least, 5, 1e-12);
}

TEST_F(QuadToolTest, APolygonThatIsNoQuadLeavesThePhaseAndAnEmptyGrid)
{
    // Polygon 3 has two points only: the mesh engine makes no quad cell of it.
    MeshSpec m = Sheet(3, 1);
    m.pols.push_back({0, 5});
    QuadScene s(ToolBranch::Cinema4D, m);
    QuadTool& t = s.Tool();
    ASSERT_EQ(s.meshObj->m_polys.pols.Count(), 4);
    EXPECT_EQ(s.Click(3, V3(0.5, 0.5, 0), V3(0, 0, 1)), 7);
    ASSERT_TRUE(t.WorkUcsM()->IsPickPol());
    EXPECT_EQ(t.PhaseValue(), 1);
    EXPECT_TRUE(t.grid.IsEmpty());
    t.Refresh();
    EXPECT_EQ(Shown(t), std::vector<bool>(4, false));
    EXPECT_FALSE(t.orientButH);
    // Phased: the next press is a further click of the construction-tool base.
    EXPECT_EQ(s.Click(0, V3(0.4, 0.6, 0), V3(0, 0, 1)), 8);
    EXPECT_TRUE(t.grid.IsEmpty());
}

TEST_F(QuadToolTest, APolygonAddedToThePickedMeshIsSeenByTheNextStep)
{
    // Two quads on the points of three; the third is added after the grid has grown.
    MeshSpec m = Sheet(3, 1);
    m.pols.pop_back();
    QuadScene s(ToolBranch::Cinema4D, m);
    QuadTool& t = s.Tool();
    s.Click(0, V3(0.4, 0.6, 0), V3(0, 0, 1));
    const e_Edg4 side = SideAt(t, V3(1, 0.5, 0));
    ASSERT_GE(side, 0);
    EXPECT_EQ(t._expandGrid(side, 1, true), 1);
    EXPECT_EQ(t._expandGrid(side, 0, false), 0);
    const int quad[] = {2, 3, 7, 6};
    ASSERT_TRUE(s.meshObj->m_polys.AddPol(quad, 4, 8));
    EXPECT_EQ(t._expandGrid(side, 0, false), 1);
    EXPECT_EQ(t._expandGrid(side, 1, true), 1);
    EXPECT_EQ(t.grid.Rows(), 3);
}

TEST_F(QuadToolTest, TheToolDrawsItsButtonsButNotItsWorkUcs)
{
    // LightWave's construction-tool base draws the work UCS of a phased tool; this tool does not.
    QuadScene s(ToolBranch::LightWave, Sheet(3, 1));
    QuadTool& t = s.Tool();
    s.Click(0, V3(0.4, 0.6, 0), V3(0, 0, 1));
    t.Refresh();
    ASSERT_GE(OnlyShownSide(t), 0);
    s.viewport.m_calls.clear();
    t.Draw(s.viewport);
    const size_t own = s.viewport.m_calls.size();
    s.viewport.m_calls.clear();
    t.BTool::Draw(s.viewport);
    EXPECT_EQ(own, s.viewport.m_calls.size());
    EXPECT_GT(own, 0u) << "the shown side buttons";
    s.viewport.m_calls.clear();
    t.CsTool::Draw(s.viewport);
    EXPECT_GT(s.viewport.m_calls.size(), own) << "the base adds the work UCS";
}
