#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"
#include "core/tools/NetTool.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using V3 = Vec3<double>;

enum Kind { kGroup, kBool, kBtn, kSeparator, kInt, kVec3, kDbl, kHidden };

bool IsKind(ObjPanelControl* c, Kind k)
{
    switch (k) {
        case kGroup:
            return dynamic_cast<TestGroupControl*>(c) != nullptr;
        case kBool:
            return dynamic_cast<TestBoolControl*>(c) != nullptr;
        case kBtn:
            return dynamic_cast<TestBtnControl*>(c) != nullptr;
        case kSeparator:
            return dynamic_cast<TestSeparatorControl*>(c) != nullptr;
        case kInt:
            return dynamic_cast<TestIntControl*>(c) != nullptr;
        case kVec3:
            return dynamic_cast<TestDblVec3Control*>(c) != nullptr;
        case kDbl:
            return dynamic_cast<TestDblControl*>(c) != nullptr;
        case kHidden:
            return dynamic_cast<TestHiddenDataControl*>(c) != nullptr;
    }
    return false;
}

// The path's text with the keys dropped: "NetTool(->Locked(".
std::string Names(const ObjPanelControl& c)
{
    const std::string text = c.Path().m_text.Text();
    std::string names;
    for (size_t k = 0; k < text.size(); ++k) {
        names += text[k];
        if (text[k] == '(') k = text.find(')', k);
    }
    return names;
}

// An owner's panel of a phased chain tool (three points, "AutoLock" 0) and the options tree: the
// description laid out on a template, then the live panel made from it over both roots.
class NetToolPanel : public ::testing::Test {
protected:
    NetToolPanel() : m_prevOpt(g_opt.ExcludeObj())
    {
        g_opt.SetObj(new Opt());
        *g_opt->TagValueAt(Opt::kAutoLock)->IntM() = 0;
        m_tool.IniMode(1);
        Ucs& u = *m_tool.WorkUcsM();
        u.m_csys = CSys<double>::World();
        u.m_defined = true;
        *m_tool.TagValueAt(CsTool::kPhase)->IntM() = 1;
        m_tool.Refresh();
        for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)}) m_tool.Add(p, true);
        m_tool.Refresh();
        m_template.reset(ObjPanel::Create());
        NetTool::AddChainPanel(*m_template);
        m_live.reset(ObjPanel::Create());
        m_live->AddTagsRootPath(m_tool, false);
        m_live->AddTagsRootPath(*g_opt.Obj(), false);
        m_live->Ini(*m_template);
    }
    ~NetToolPanel() override
    {
        m_live.reset();
        m_template.reset();
        g_opt.SetObj(m_prevOpt);
    }
    std::vector<PanelRow> Rows() const { return PanelRows(*m_live); }
    void Activate(int i) { m_tool.m_activeHnd = static_cast<const Hnd*>(m_tool.m_pntHnds[i]); }

    TestPanelFactoryGuard m_factory;
    Opt* m_prevOpt;
    NetTool m_tool;
    std::unique_ptr<ObjPanel> m_template;
    std::unique_ptr<ObjPanel> m_live;
};

}  // namespace

TEST_F(NetToolPanel, ElevenRowsInOrderWithTheirBindings)
{
    const struct {
        Kind kind;
        const char* label;
        const char* path;
    } rows[] = {
        {kGroup, "Line", ""},
        {kBool, "Locked", "NetTool(->Locked("},
        {kBool, "Auto Lock", "Opt(->AutoLock("},
        {kBtn, "Close", "NetTool("},
        {kBtn, "Delete last", "NetTool("},
        {kSeparator, "", ""},
        {kInt, "Index", "NetTool(->PointI("},
        {kVec3, "Position", "NetTool(->Point("},
        {kDbl, "Distance", "NetTool(->Dist("},
        {kDbl, "Angle", "NetTool(->Angle("},
        {kHidden, "", "NetTool(->Points("},
    };
    const std::vector<PanelRow> shown = Rows();
    ASSERT_EQ(shown.size(), std::size(rows));
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + " " + rows[i].label);
        ObjPanelControl* c = shown[i].control;
        EXPECT_TRUE(IsKind(c, rows[i].kind)) << typeid(*c).name();
        if (rows[i].kind != kHidden) {
            EXPECT_STREQ(c->Label().Text(), rows[i].label);
        }
        EXPECT_EQ(Names(*c), rows[i].path);
    }
    const TestIntControl* index = dynamic_cast<TestIntControl*>(shown[6].control);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->Minimum(), 0);
    EXPECT_EQ(index->Maximum(), INT_MAX);
    const TestDblControl* dist = dynamic_cast<TestDblControl*>(shown[8].control);
    const TestDblControl* angle = dynamic_cast<TestDblControl*>(shown[9].control);
    ASSERT_TRUE(dist && angle);
    EXPECT_EQ(dist->Unit(), e_UnitType_Distance);
    EXPECT_EQ(dist->Minimum(), 0.0);
    EXPECT_EQ(dist->Maximum(), DBL_MAX);
    EXPECT_EQ(angle->Unit(), e_UnitType_Angle);
    EXPECT_EQ(angle->Minimum(), -3.141592653589793);
    EXPECT_EQ(angle->Maximum(), 3.141592653589793);
}

// The two buttons send their commands to the tool: "Close" closes the open chain, "Delete last"
// first opens it again and then removes a point.
TEST_F(NetToolPanel, TheButtonsRunTheToolsCommands)
{
    const std::vector<PanelRow> shown = Rows();
    ASSERT_EQ(shown.size(), 11u);
    TestBtnControl* close = dynamic_cast<TestBtnControl*>(shown[3].control);
    TestBtnControl* deleteLast = dynamic_cast<TestBtnControl*>(shown[4].control);
    ASSERT_TRUE(close && deleteLast);
    EXPECT_EQ(close->TargetP(), &m_tool);
    close->Accept();
    EXPECT_EQ(m_tool.LockedValue(), 1);
    EXPECT_EQ(m_tool.PointCount(), 3);
    deleteLast->Accept();
    EXPECT_EQ(m_tool.LockedValue(), 0);
    EXPECT_EQ(m_tool.PointCount(), 3);
    deleteLast->Accept();
    EXPECT_EQ(m_tool.PointCount(), 2);
}

// "Locked" is enabled while the chain is lockable or closed; "Distance" only with the last point
// handle active; "Angle" also needs three point handles and the last a gizmo handle.
TEST_F(NetToolPanel, RowsEnabledByTheChainsState)
{
    const std::vector<PanelRow> shown = Rows();
    ASSERT_EQ(shown.size(), 11u);
    ObjPanelControl* locked = shown[1].control;
    ObjPanelControl* dist = shown[8].control;
    ObjPanelControl* angle = shown[9].control;
    ASSERT_TRUE(m_tool.m_pntHnds[2]->IsCsHnd());

    const struct {
        int active;  // -1 none
        bool dist, angle;
    } cases[] = {{-1, false, false}, {0, false, false}, {1, false, false}, {2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        if (c.active < 0) m_tool.m_activeHnd = static_cast<const Hnd*>(nullptr);
        else Activate(c.active);
        EXPECT_EQ(dist->IsEnabled(), c.dist);
        EXPECT_EQ(angle->IsEnabled(), c.angle);
    }
    m_tool.DeleteLast();
    m_tool.Refresh();
    Activate(1);
    EXPECT_TRUE(dist->IsEnabled());
    EXPECT_FALSE(angle->IsEnabled());  // two point handles

    EXPECT_FALSE(locked->IsEnabled());
    m_tool.Add(V3(4, 3, 0), true);
    m_tool.Add(V3(0, 0, 0), true);  // back onto the first: lockable
    m_tool.Refresh();
    ASSERT_TRUE(m_tool.IsLockable());
    EXPECT_TRUE(locked->IsEnabled());
    m_tool.LockUnLock();
    m_tool.Refresh();
    ASSERT_EQ(m_tool.LockedValue(), 1);
    ASSERT_FALSE(m_tool.IsLockable());  // the duplicate went
    EXPECT_TRUE(locked->IsEnabled());
}

// The "Position" row shows the current point in world coordinates and moves it: also after the work
// UCS's corner moved, the chain keeps its world place and the row shows it unchanged.
TEST_F(NetToolPanel, ThePositionRowShowsAndMovesTheCurrentPoint)
{
    const std::vector<PanelRow> shown = Rows();
    ASSERT_EQ(shown.size(), 11u);
    TestDblVec3Control* position = dynamic_cast<TestDblVec3Control*>(shown[7].control);
    ASSERT_NE(position, nullptr);
    Activate(2);
    *m_tool.TagValueAt(NetTool::kPointI)->IntDirt() = 2;
    m_tool.Refresh();
    EXPECT_EQ(position->ValueFromData(), V3(4, 3, 0));

    // The UCS's origin moves by d in its plane and tells the tool, as a corner change does.
    const Vec2<double> d(1, 2);
    Ucs& u = *m_tool.WorkUcsM();
    u.m_csys.origin = u.m_csys.origin + u.m_csys.I * d.x + u.m_csys.J * d.y;
    m_tool.WorkUcsOriginModif(d);
    m_tool.Refresh();
    const V3 world[] = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)};
    for (int i = 0; i < 3; ++i) {
        V3 w;
        m_tool.PointsP()->At(i)->CalcPosWorld(w);
        EXPECT_EQ(w, world[i]) << i;
        EXPECT_EQ(m_tool.m_pntHnds[i]->m_pos, world[i]) << i;
    }
    EXPECT_EQ(m_tool.PointP()->Pos(), V3(3, 1, 0));
    EXPECT_EQ(position->ValueFromData(), V3(4, 3, 0));

    position->ValueToDataDirt(V3(5, 3, 0));
    m_tool.Refresh();
    EXPECT_EQ(m_tool.m_pntHnds[2]->m_pos, V3(5, 3, 0));
    EXPECT_EQ(m_tool.PointsP()->At(2)->Pos(), V3(4, 1, 0));
    EXPECT_EQ(position->ValueFromData(), V3(5, 3, 0));
}
