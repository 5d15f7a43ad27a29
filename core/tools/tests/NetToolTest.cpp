#include "core/cell/model/CellLocation.h"
#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Cur.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/Constr.h"
#include "core/scene/ValType.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"
#include "core/tools/NetTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

static_assert(NetTool::kShortKey == 0xee7a389c9cc9edaeULL);
static_assert(NetTool::kBaseShortKey == CsTool::kShortKey);
static_assert(NetTool::kTagCount == 32);
static_assert(NetTool::kMode == 15 && NetTool::kPlatform == 31);

namespace {

using V3 = Vec3<double>;

constexpr double kPi = 3.141592653589793;

class NetToolTest : public ::testing::Test {
protected:
    void SetUp() override { SetAutoLock(1); }
    void SetAutoLock(int v) { *g_opt.Obj()->TagValueAt(Opt::kAutoLock)->IntDirt() = v; }
    OptionsReset m_opts;
};

DistCell* NewDist(double v)
{
    DistCell* c = new DistCell();
    c->ValueM() = v;
    return c;
}

// A chain tool as after its first click: chain mode, a work UCS turned a quarter about Z and moved
// off the origin (so that "Pos" and world differ), phased, its tags clean.
struct Chain {
    explicit Chain(int mode = 1)
    {
        tool.IniMode(mode);
        Ucs& u = *tool.WorkUcsM();
        u.m_csys.I = V3(0, 1, 0);
        u.m_csys.J = V3(-1, 0, 0);
        u.m_csys.K = V3(0, 0, 1);
        u.m_csys.origin = V3(10, 20, 0);
        u.m_defined = true;
        *tool.TagValueAt(CsTool::kPhase)->IntM() = 1;
        tool.Refresh();
    }
    // Points at world positions, each clicked (the new last one active), then a refresh.
    void Click(const std::vector<V3>& world)
    {
        for (const V3& p : world) {
            tool.Add(p, true);
            tool.m_activeHnd = static_cast<const Hnd*>(tool.m_pntHnds[tool.m_pntHnds.Count() - 1]);
        }
        tool.Refresh();
        EXPECT_TRUE(tool.IsChainValid());
    }
    int Points() const { return tool.PointCount(); }
    int Hnds() const { return tool.m_pntHnds.Count(); }
    int Int(int position) const { return tool.TagValueAt(position)->Int(); }
    V3 Pos(int i) const { return tool.PointsP()->At(i)->Pos(); }
    V3 HndPos(int i) const { return tool.m_pntHnds[i]->m_pos; }
    void Activate(int i) { tool.m_activeHnd = static_cast<const Hnd*>(tool.m_pntHnds[i]); }

    NetTool tool;
};

// "ray j" or "chain j k" by the neighbours' positions among the point handles, "none".
std::string ConstrOf(const NetTool& t, int i)
{
    auto index = [&t](const SSlave<Hnd>& h) {
        for (int k = 0; k < t.m_pntHnds.Count(); ++k)
            if (h.Obj() == t.m_pntHnds[k]) return k;
        return -1;
    };
    const Constr* c = t.m_pntHnds[i]->m_constr.Obj();
    if (const RayUcsConstr* r = dynamic_cast<const RayUcsConstr*>(c)) return "ray " + std::to_string(index(r->m_hnd));
    if (const ChainConstr* ch = dynamic_cast<const ChainConstr*>(c))
        return "chain " + std::to_string(index(ch->m_prev)) + " " + std::to_string(index(ch->m_next));
    return "none";
}

std::vector<std::string> Constraints(const NetTool& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.m_pntHnds.Count(); ++i) out.push_back(ConstrOf(t, i));
    return out;
}

const std::vector<V3> kSquareOpen = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)};
const std::vector<V3> kSquareBack = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0), V3(0, 0, 0)};

}  // namespace

// ---- tags ----

TEST_F(NetToolTest, TagsAfterTheBaseToolsInOrderWithTheirDefaults)
{
    NetTool tool;
    const char* names[] = {"Mode",      "Side",        "Width",   "Locked",   "Start",   "End",
                           "Tangent",   "Dist",        "Angle",   "Points",   "PointI",  "Point",
                           "SingleAll", "ToolValType", "SideOpt", "WidthOpt", "Platform"};
    ASSERT_EQ(tool.TagCount(), 32);
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(tool.TagAt(15 + i)->Name(), DynamicString<char>(names[i]));
        EXPECT_EQ(NetTool::StatTagFind(names[i]), 15 + i);
        EXPECT_EQ(tool.TagAt(15 + i)->IsExTag(), 15 + i >= NetTool::kSideOpt);
    }
    EXPECT_EQ(NetTool::StatTagFind("Phase"), CsTool::kPhase);
    EXPECT_EQ(NetTool::StatTagFind("OrientHV"), CsTool::kOrientHV);
    EXPECT_EQ(NetTool::StatTagFind("Pos"), -1);
    EXPECT_EQ(NetTool::StatTagFind(nullptr), -1);

    const int ints[][2] = {{NetTool::kMode, 0},   {NetTool::kSide, 2},     {NetTool::kLocked, 0},
                           {NetTool::kStart, 1},  {NetTool::kEnd, 1},      {NetTool::kTangent, 0},
                           {NetTool::kPointI, 0}, {NetTool::kSingleAll, 0}};
    auto expectDefaults = [&]() {
        for (const auto& e : ints) EXPECT_EQ(tool.TagValueAt(e[0])->Int(), e[1]) << "tag " << e[0];
        EXPECT_EQ(tool.WidthValue(), 0.0);
        EXPECT_EQ(static_cast<DblCell*>(tool.TagValueAt(NetTool::kDist)->Value())->Value(), 0.0);
        EXPECT_EQ(static_cast<DblCell*>(tool.TagValueAt(NetTool::kAngle)->Value())->Value(), 0.0);
        EXPECT_EQ(tool.PointCount(), 0);
        EXPECT_EQ(tool.PointP()->Weight(), 1.0);
        EXPECT_EQ(tool.PointP()->Pos(), V3(0, 0, 0));
    };
    expectDefaults();
    // The classes of the values.
    EXPECT_STREQ(tool.TagValueAt(NetTool::kMode)->Value()->FullKey(), "ec_NetMode");
    EXPECT_STREQ(tool.TagValueAt(NetTool::kSide)->Value()->FullKey(), "ec_LRC");
    EXPECT_STREQ(tool.TagValueAt(NetTool::kWidth)->Value()->FullKey(), "DistCell");
    EXPECT_STREQ(tool.TagValueAt(NetTool::kAngle)->Value()->FullKey(), "DblCell");
    EXPECT_STREQ(tool.TagValueAt(NetTool::kPoints)->Value()->FullKey(), "ContNetPnt");
    EXPECT_STREQ(tool.TagValueAt(NetTool::kPoint)->Value()->FullKey(), "NetPnt");
    EXPECT_STREQ(tool.TagValueAt(NetTool::kSingleAll)->Value()->FullKey(), "ec_SingleAll");
    EXPECT_STREQ(tool.TagValueAt(NetTool::kToolValType)->Value()->FullKey(), "ValType");
    // The editing copy knows its tool.
    EXPECT_EQ(tool.PointP()->Tool(), &tool);

    // Stored values outside their ranges (an enumeration reads them as -1): line mode, centre.
    *tool.TagValueAt(NetTool::kMode)->IntM() = -1;
    *tool.TagValueAt(NetTool::kSide)->IntM() = -1;
    EXPECT_EQ(tool.ModeValue(), 0);
    EXPECT_EQ(tool.SideValue(), 2);

    // Changed values come back; the external tags keep their bindings.
    HCell owner;
    Tag* side = owner.AddValueTag("Side", new IntCell(0));
    Tag* width = owner.AddValueTag("Width", NewDist(1.5));
    tool.SetSideOpt(*side);
    tool.SetWidthOpt(*width);
    for (const auto& e : ints) *tool.TagValueAt(e[0])->IntM() = 7;
    tool.PointsP()->Add(new NetPnt());
    tool.PointP()->SetPos(V3(1, 2, 3));
    tool.DefaultTags();
    expectDefaults();
    EXPECT_EQ(tool.LinkedTag(NetTool::kSideOpt), side);
    EXPECT_EQ(tool.LinkedTag(NetTool::kWidthOpt), width);
}

// ---- adding, constraints, locking ----

TEST_F(NetToolTest, ConstraintsFollowTheChainKind)
{
    struct Case {
        const char* name;
        std::vector<V3> points;
        bool close;
        std::vector<std::string> constraints;
    };
    const Case cases[] = {
        {"open, 2", {V3(0, 0, 0), V3(1, 0, 0)}, false, {"ray 1", "ray 0"}},
        {"open, 3", kSquareOpen, false, {"ray 1", "chain 0 2", "ray 1"}},
        {"open, 5",
         {V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(3, 0, 0), V3(4, 4, 0)},
         false,
         {"ray 1", "chain 0 2", "chain 1 3", "chain 2 4", "ray 3"}},
        {"closed, 3", kSquareOpen, true, {"chain 2 1", "chain 0 2", "chain 1 0"}},
        {"closed, 4",
         {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)},
         true,
         {"chain 3 1", "chain 0 2", "chain 1 3", "chain 2 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain ch;
        ch.Click(c.points);
        if (c.close) {
            ch.tool.Close();
            ch.tool.Refresh();
        }
        EXPECT_EQ(Constraints(ch.tool), c.constraints);
        EXPECT_EQ(ch.Int(NetTool::kLocked), c.close ? 1 : 0);
    }
}

TEST_F(NetToolTest, AddedPointsKeepTheirWorldPlaceInTheWorkUcs)
{
    Chain ch;
    ch.Click({V3(11, 22, 0), V3(13, 22, 5)});
    ASSERT_EQ(ch.Points(), 2);
    ASSERT_EQ(ch.Hnds(), 2);
    // The UCS: I = (0, 1, 0), J = (-1, 0, 0), origin (10, 20, 0).
    EXPECT_EQ(ch.Pos(0), V3(2, -1, 0));
    EXPECT_EQ(ch.Pos(1), V3(2, -3, 5));
    EXPECT_EQ(ch.HndPos(1), V3(13, 22, 5));
    EXPECT_EQ(ch.Int(NetTool::kPointI), 1);
    // The editing copy is the current point, its I/O value the world position.
    EXPECT_EQ(ch.tool.PointP()->Pos(), V3(2, -3, 5));
    EXPECT_EQ(ch.tool.PointP()->Vec(), V3(13, 22, 5));
    // Chain mode: grip-only frame handles of priority 1, typed by "ToolValType".
    for (int i = 0; i < 2; ++i) {
        const Hnd* h = ch.tool.m_pntHnds[i];
        EXPECT_TRUE(h->IsCsHnd());
        EXPECT_EQ(h->m_priority, 1);
        EXPECT_EQ(h->GetCsHndType(), int(CsHnd::kGripOnly));
        EXPECT_EQ(h->m_val.m_typeTag.Obj(), ch.tool.TagValueAt(NetTool::kToolValType));
    }
    EXPECT_TRUE(ch.tool.IsPivot());
    EXPECT_EQ(ch.tool.PivotHnd(), ch.tool.m_pntHnds[0]);

    // Line mode with the UCS mode off: plain handles of priority 0.
    *m_opts.Snap("Mode")->IntDirt() = 0;
    Chain line(0);
    line.Click({V3(0, 0, 0)});
    EXPECT_FALSE(line.tool.m_pntHnds[0]->IsCsHnd());
    EXPECT_EQ(line.tool.m_pntHnds[0]->m_priority, 0);
}

TEST_F(NetToolTest, LockableWithinTheToleranceOnEveryAxis)
{
    struct Case {
        V3 last;
        int points;
        bool lockable;
    };
    const Case cases[] = {
        {V3(0, 0, 0), 4, true},      {V3(0.5e-10, -0.5e-10, 0.9e-10), 4, true},
        {V3(0, 0, 2e-10), 4, false}, {V3(2e-10, 0, 0), 4, false},
        {V3(0, 0, 0), 3, true},      {V3(0, 0, 0), 2, false},
    };
    SetAutoLock(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " " << c.last.x << " " << c.last.z);
        Chain ch;
        std::vector<V3> pts = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)};
        pts.resize(size_t(c.points - 1));
        pts.push_back(c.last);
        ch.Click(pts);
        EXPECT_EQ(ch.tool.IsLockable(), c.lockable);
    }
}

TEST_F(NetToolTest, AutoLockClosesAndDropsTheDuplicate)
{
    Chain ch;
    ch.Click(kSquareBack);
    EXPECT_EQ(ch.Int(NetTool::kLocked), 1);
    EXPECT_EQ(ch.Points(), 3);
    EXPECT_EQ(ch.Hnds(), 3);
    EXPECT_EQ(ch.Int(NetTool::kPointI), 2);
    EXPECT_EQ(Constraints(ch.tool), (std::vector<std::string>{"chain 2 1", "chain 0 2", "chain 1 0"}));
    EXPECT_FALSE(ch.tool.m_lockBut.Obj()->m_shown);
    // The handle list holds no entry of the deleted handle.
    for (int i = 0; i < ch.tool.m_hnds.Count(); ++i) EXPECT_NE(ch.tool.m_hnds[i]->Obj(), nullptr);
}

TEST_F(NetToolTest, WithoutAutoLockTheLockButtonWaitsAtTheFirstPoint)
{
    SetAutoLock(0);
    Chain ch;
    ch.Click(kSquareBack);
    EXPECT_EQ(ch.Int(NetTool::kLocked), 0);
    EXPECT_EQ(ch.Points(), 4);
    const UcsBut* lock = ch.tool.m_lockBut.Obj();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->m_shown);
    EXPECT_EQ(lock->m_text, DynamicString<char>("LCK"));
    EXPECT_EQ(lock->m_row, 0);
    EXPECT_EQ(lock->m_column, -1);
    ASSERT_NE(lock->m_anchor, nullptr);
    EXPECT_EQ(*lock->m_anchor, ch.HndPos(0));
    EXPECT_EQ(lock->m_tag.Obj(), ch.tool.TagValueAt(NetTool::kLocked));

    ch.tool.LockUnLock();
    ch.tool.Refresh();
    EXPECT_EQ(ch.Int(NetTool::kLocked), 1);
    EXPECT_EQ(ch.Points(), 3);
    EXPECT_EQ(Constraints(ch.tool), (std::vector<std::string>{"chain 2 1", "chain 0 2", "chain 1 0"}));
    // Still shown: the chain is closed.
    EXPECT_TRUE(lock->m_shown);
    // An open chain that cannot close shows no lock button; LockUnLock leaves it open.
    Chain open;
    open.Click(kSquareOpen);
    EXPECT_FALSE(open.tool.m_lockBut.Obj()->m_shown);
    open.tool.LockUnLock();
    open.tool.Refresh();
    EXPECT_EQ(open.Int(NetTool::kLocked), 0);
}

TEST_F(NetToolTest, CloseAndDeleteLastThroughTheirCommands)
{
    Chain ch;
    ch.Click(kSquareOpen);
    ch.tool.Processing(NetTool_Close());
    ch.tool.Refresh();
    EXPECT_EQ(ch.Int(NetTool::kLocked), 1);
    EXPECT_EQ(ch.Points(), 3);
    EXPECT_EQ(Constraints(ch.tool), (std::vector<std::string>{"chain 2 1", "chain 0 2", "chain 1 0"}));

    // Closed: only opens.
    ch.tool.Processing(NetTool_DeleteLast());
    ch.tool.Refresh();
    EXPECT_EQ(ch.Int(NetTool::kLocked), 0);
    EXPECT_EQ(ch.Points(), 3);
    EXPECT_EQ(Constraints(ch.tool), (std::vector<std::string>{"ray 1", "chain 0 2", "ray 1"}));
    // Open: the last point goes; the new last handle ends the chain.
    ch.tool.Processing(NetTool_DeleteLast());
    ch.tool.Refresh();
    EXPECT_EQ(ch.Points(), 2);
    EXPECT_EQ(ch.Hnds(), 2);
    // The active handle went with the point: no current point.
    EXPECT_EQ(ch.tool.m_activeHnd.Obj(), nullptr);
    EXPECT_EQ(ch.Int(NetTool::kPointI), -1);
    EXPECT_EQ(Constraints(ch.tool), (std::vector<std::string>{"ray 1", "ray 0"}));
    for (int i = 0; i < ch.tool.m_hnds.Count(); ++i) EXPECT_NE(ch.tool.m_hnds[i]->Obj(), nullptr);
    // Close needs more than 2 points.
    ch.tool.Close();
    ch.tool.Refresh();
    EXPECT_EQ(ch.Int(NetTool::kLocked), 0);
    ch.tool.DeleteLast();
    ch.tool.DeleteLast();
    ch.tool.Refresh();
    EXPECT_EQ(ch.Points(), 0);
    EXPECT_EQ(ch.Hnds(), 0);
    ch.tool.DeleteLast();
    EXPECT_EQ(ch.Points(), 0);
}

// ---- numeric edits and read-backs ----

TEST_F(NetToolTest, ChangeAngleClampsAndKeepsTheSide)
{
    // B = (4, 0), the previous point at the origin, the last 3 away on one side of the X axis.
    struct Case {
        double lastY;
        double angle;
        V3 expected;  // world, before the UCS
    };
    const double r = 3.0 / std::sqrt(2.0);
    const Case cases[] = {
        {3, 4.0, V3(7, 0, 0)},           {3, -1.0, V3(1, 0, 0)},      {3, kPi / 4, V3(4 - r, r, 0)},
        {-3, kPi / 4, V3(4 - r, -r, 0)}, {-3, kPi / 2, V3(4, -3, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastY << " " << c.angle);
        Chain ch;
        // World positions through the UCS (origin (10, 20), I = Y, J = -X): local (x, y) is
        // world (10 - y, 20 + x).
        auto world = [](double x, double y) { return V3(10 - y, 20 + x, 0); };
        ch.Click({world(0, 0), world(4, 0), world(4, c.lastY)});
        ASSERT_TRUE(ch.tool.IsLastAngle());
        EXPECT_NEAR(ch.tool.AngleLast(), kPi / 2, 1e-12);
        ch.tool.ChangeAngle(c.angle);
        ch.tool.Refresh();
        const V3 got = ch.Pos(2);
        EXPECT_NEAR(got.x, c.expected.x, 1e-12);
        EXPECT_NEAR(got.y, c.expected.y, 1e-12);
        const V3 w = world(c.expected.x, c.expected.y);
        EXPECT_NEAR((ch.HndPos(2) - w).Length(), 0.0, 1e-12);
        const double clamped = c.angle > kPi ? kPi : (c.angle < 0 ? 0 : c.angle);
        EXPECT_NEAR(ch.tool.DistanceLast(), 3.0, 1e-12);
        // The read-back: "Angle" follows (0 is a zero angle, not a missing one).
        EXPECT_NEAR(ch.tool.AngleLast(), clamped, 1e-7);
    }
}

TEST_F(NetToolTest, DistanceAndAngleReadBackOnlyForTheLastHandle)
{
    Chain ch;
    ch.Click({V3(0, 0, 0), V3(3, 4, 0)});
    EXPECT_TRUE(ch.tool.IsLastDist());
    EXPECT_FALSE(ch.tool.IsLastAngle());
    ASSERT_NE(ch.tool.DistanceMP(), nullptr);
    EXPECT_EQ(*ch.tool.DistanceMP(), 5.0);
    EXPECT_EQ(ch.tool.AngleMP(), nullptr);
    EXPECT_EQ(static_cast<DblCell*>(ch.tool.TagValueAt(NetTool::kDist)->Value())->Value(), 5.0);
    ASSERT_NE(ch.tool.ChainI_MP(), nullptr);
    EXPECT_EQ(*ch.tool.ChainI_MP(), 1);

    // "Dist" typed: the last point moves along the segment.
    static_cast<DblCell*>(ch.tool.DistDirtSynap())->ValueM() = 10.0;
    ch.tool.TagValueAt(NetTool::kDist)->Dirty();
    ch.tool.Refresh();
    EXPECT_NEAR((ch.HndPos(1) - V3(6, 8, 0)).Length(), 0.0, 1e-12);

    // The first handle active: nothing reads back, nothing moves.
    ch.Activate(0);
    EXPECT_FALSE(ch.tool.IsLastDist());
    EXPECT_EQ(ch.tool.DistanceMP(), nullptr);
    ch.tool.ChangeDistance(1.0);
    ch.tool.Refresh();
    EXPECT_NEAR((ch.HndPos(1) - V3(6, 8, 0)).Length(), 0.0, 1e-12);
    EXPECT_EQ(*ch.tool.ChainI_MP(), 0);
    ch.tool.m_activeHnd = static_cast<const Hnd*>(nullptr);
    EXPECT_EQ(ch.tool.ChainI_MP(), nullptr);
    EXPECT_EQ(ch.tool.CalcChainI(), -1);

    // A third point: the angle reads back, and "Angle" typed turns the last segment.
    ch.Click({V3(6, 4, 0)});
    ASSERT_NE(ch.tool.AngleMP(), nullptr);
    EXPECT_NEAR(*ch.tool.AngleMP(), std::acos(0.8), 1e-12);
    EXPECT_NEAR(static_cast<DblCell*>(ch.tool.TagValueAt(NetTool::kAngle)->Value())->Value(), std::acos(0.8), 1e-12);
    static_cast<DblCell*>(ch.tool.AngleDirtSynap())->ValueM() = kPi / 2;
    ch.tool.TagValueAt(NetTool::kAngle)->Dirty();
    ch.tool.Refresh();
    EXPECT_NEAR(ch.tool.AngleLast(), kPi / 2, 1e-12);
    EXPECT_NEAR(ch.tool.DistanceLast(), 4.0, 1e-12);
}

TEST_F(NetToolTest, ADistanceOrAngleDirtiedButNotTypedMovesNothing)
{
    // The whole tool dirtied before each click, as an owner's editing start does: "Dist" and
    // "Angle" hold their first 0, then the read-back of the chain before the new point.
    Chain ch;
    ch.tool.DirtyRecur();
    ch.Click({V3(0, 0, 0), V3(3, 4, 0)});
    EXPECT_NEAR((ch.HndPos(1) - V3(3, 4, 0)).Length(), 0.0, 1e-12);
    ch.tool.DirtyRecur();
    ch.Click({V3(6, 4, 0)});
    EXPECT_NEAR((ch.HndPos(2) - V3(6, 4, 0)).Length(), 0.0, 1e-12);
    ch.tool.DirtyRecur();
    ch.tool.Refresh();
    EXPECT_NEAR((ch.HndPos(2) - V3(6, 4, 0)).Length(), 0.0, 1e-12);
    // Typed, even the value of another segment, they still move the last point.
    static_cast<DblCell*>(ch.tool.DistDirtSynap())->ValueM() = 5.0;
    ch.tool.TagValueAt(NetTool::kDist)->Dirty();
    ch.tool.Refresh();
    EXPECT_NEAR((ch.HndPos(2) - V3(8, 4, 0)).Length(), 0.0, 1e-12);
}

TEST_F(NetToolTest, ChangeIndexAndAnIndexWithoutActivePoint)
{
    Chain ch;
    ch.Click(kSquareOpen);
    ch.tool.ChangeIndex(0);
    ch.tool.Refresh();
    EXPECT_EQ(ch.Int(NetTool::kPointI), 0);
    EXPECT_EQ(ch.tool.m_activeHnd.Obj(), ch.tool.m_pntHnds[0]);
    EXPECT_EQ(ch.tool.PointP()->Pos(), ch.Pos(0));
    // Out of range: nothing.
    ch.tool.ChangeIndex(3);
    ch.tool.ChangeIndex(-1);
    EXPECT_FALSE(ch.tool.TagValueAt(NetTool::kPointI)->IsDirty());
    // Typed with no active point handle: -1.
    ch.tool.m_activeHnd = static_cast<const Hnd*>(nullptr);
    *ch.tool.TagValueAt(NetTool::kPointI)->IntDirt() = 1;
    ch.tool.Refresh();
    EXPECT_EQ(ch.Int(NetTool::kPointI), -1);
}

TEST_F(NetToolTest, LastSegmentStepSnapping)
{
    struct Case {
        double length;
        double offset;
        double snapped;
        int count;
    };
    const Case cases[] = {
        {2.3, 0, 2, 2}, {2.5, 0, 3, 3}, {0.3, 0, 0, 0}, {3.2, 0, 3, 3}, {2.3, 0.5, 2.5, 2}, {0.1, 0.5, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.offset);
        Chain ch;
        HCell owner;
        Tag* step = owner.AddValueTag("Step", new IntCell(1));
        Tag* dist = owner.AddValueTag("StepDist", NewDist(1.0));
        Tag* offset = owner.AddValueTag("StepOffset", NewDist(c.offset));
        ch.tool.SetStep(*step);
        ch.tool.SetStepDist(*dist);
        ch.tool.SetStepOffset(*offset);
        ch.Click({V3(10, 20, 0), V3(10, 20 + c.length, 0)});
        EXPECT_NEAR(ch.tool.CalcLastSegSnapDist(), c.snapped, 1e-12);
        EXPECT_EQ(ch.tool.CalcLastSegStepCount(), c.count);
        EXPECT_TRUE(ch.tool.IsSnapStepPossible());
    }
    // No step length: the length itself, no count.
    Chain ch;
    ch.Click({V3(0, 0, 0), V3(2.3, 0, 0)});
    EXPECT_DOUBLE_EQ(ch.tool.CalcLastSegSnapDist(), 2.3);
    EXPECT_EQ(ch.tool.CalcLastSegStepCount(), 0);
    EXPECT_FALSE(ch.tool.IsSnapStepPossible());
}

TEST_F(NetToolTest, StepSnappingOnATurnFollowsTheSideAndThePlatform)
{
    // The turn at the last-but-one point in the tool frame (1 anticlockwise, 0 clockwise).
    struct Case {
        int side;
        int turn;
        int platform;  // -1: unbound
        bool possible;
    };
    const Case cases[] = {
        {0, 1, 1, false}, {0, 0, 1, true},  {1, 1, 1, true},  {1, 0, 1, false},
        {2, 1, 1, false}, {2, 0, 1, false}, {0, 0, 0, false}, {0, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.turn << " " << c.platform);
        Chain ch;
        HCell owner;
        Tag* step = owner.AddValueTag("Step", new IntCell(1));
        Tag* side = owner.AddValueTag("Side", new IntCell(c.side));
        Tag* platform = owner.AddValueTag("Platform", new IntCell(c.platform));
        ch.tool.SetStep(*step);
        ch.tool.SetSideOpt(*side);
        if (c.platform >= 0) ch.tool.SetPlatform(*platform);
        *ch.tool.TagValueAt(NetTool::kSide)->IntM() = c.side;
        CSys<double> f;
        ASSERT_TRUE(ch.tool.CalcToolCSys(f));
        const V3 p0(10, 20, 0), p1 = p0 + f.I * 4.0, p2 = p1 + f.J * (c.turn == 1 ? 3.0 : -3.0);
        ASSERT_EQ(f.CalcAcwWorld(p1 - p0, p2 - p1), c.turn);
        ch.Click({p0, p1, p2});
        EXPECT_EQ(ch.tool.IsSnapStepPossible(), c.possible);
    }
}

// ---- the UCS corner ----

TEST_F(NetToolTest, AMovedUcsOriginKeepsThePointsInTheWorld)
{
    Chain ch;
    ch.Click({V3(11, 22, 0), V3(13, 22, 5)});
    const V3 before0 = ch.HndPos(0), before1 = ch.HndPos(1);
    // The UCS moves by (1, 2) in its plane, as a corner change does it.
    Ucs& u = *ch.tool.WorkUcsM();
    u.m_csys.origin = u.m_csys.origin + u.m_csys.I * 1.0 + u.m_csys.J * 2.0;
    ch.tool.WorkUcsOriginModif(Vec2<double>(1, 2));
    ch.tool.Refresh();
    for (int i = 0; i < 2; ++i) {
        V3 w;
        ch.tool.PointsP()->At(i)->CalcPosWorld(w);
        EXPECT_EQ(w, i == 0 ? before0 : before1);
        EXPECT_EQ(ch.tool.PointsP()->At(i)->Vec(), w);
    }
    EXPECT_EQ(ch.HndPos(0), before0);
    EXPECT_EQ(ch.HndPos(1), before1);
    // The editing copy (the "Position" row's carrier) shows the current point in the world.
    V3 w;
    ch.tool.PointP()->CalcPosWorld(w);
    EXPECT_EQ(w, before1);
    EXPECT_EQ(ch.tool.PointP()->Vec(), before1);
    EXPECT_EQ(ch.tool.ToolRay().origin.x, -1.0);
}

// ---- interaction through the hosts' event scripts ----

namespace {

// A chain tool in a plain chain owner on a node of one branch's scene, set to the mode, driven in
// the Top view (grips of 15 px of 0.01) as that host drives it. Points lie in the plane y = 0,
// away from one another's axes so that no projection snap moves them.
struct Drive {
    explicit Drive(ToolBranch b, int mode = 1)
        : scene(b, options.Obj()->snapOptions), owner(new ChainOwnerObj()), tool(*owner->ToolP())
    {
        scene.AddObjNode("owner", owner);
        tool.IniMode(mode);
    }
    // Step by step, each followed by the owner's refresh, as the host's cell cycle runs it after
    // an event.
    std::vector<int> Play(const EventScript& s)
    {
        std::vector<int> answers;
        for (const ScriptStep& step : s.steps) {
            EventScript one;
            one.steps.push_back(step);
            answers.push_back(PlayScript(scene, tool, one).at(0));
            owner->Refresh();
            EXPECT_TRUE(tool.IsChainValid());
        }
        return answers;
    }
    V3 HndPos(int i) const { return tool.m_pntHnds[i]->m_pos; }

    ToolTestScene scene;
    ChainOwnerObj* owner;
    NetTool& tool;
};

const V3 kP0(0.5, 0, 0.25), kP1(4.25, 0, 0.75), kP2(4.75, 0, 3.5), kP3(1.25, 0, 3.75);

EventScript Clicks(const std::vector<V3>& points, RecView view = VIEW_TOP)
{
    EventScript s;
    for (const V3& p : points) s.Click(view, p);
    return s;
}

}  // namespace

TEST_F(NetToolTest, ClicksPlacePointsAndTheLastDraggedNearTheFirstLandsOnIt)
{
    struct Case {
        int autoLock;
        V3 dragTo;
        bool lands;
    };
    // The grip is 15 px (LightWave's fixed size, the other hosts' "GripPix"), 0.15 on each axis.
    *m_opts.Snap("GripPix")->IntDirt() = 15;
    const Case cases[] = {
        {0, kP0 + V3(0.1, 0, -0.14), true},
        {1, kP0 + V3(0.1, 0, -0.14), true},
        {0, kP0 + V3(0.16, 0, 0), false},
        {1, kP0 + V3(0, 0, 0.16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoLock << " " << c.dragTo.x << " " << c.dragTo.z);
        SetAutoLock(c.autoLock);
        for (ToolBranch b : kToolBranches) {
            SCOPED_TRACE(ToolBranchName(b));
            Drive d(b);
            EXPECT_EQ(d.Play(Clicks({kP0, kP1, kP2, kP3})), (std::vector<int>{7, 0, 8, 0, 8, 0, 8, 0}));
            ASSERT_EQ(d.tool.PointCount(), 4);
            const V3 placed[] = {kP0, kP1, kP2, kP3};
            for (int i = 0; i < 4; ++i) EXPECT_EQ(d.HndPos(i), placed[i]);
            EXPECT_EQ(d.tool.TagValueAt(NetTool::kPointI)->Int(), 3);
            // The last point grabbed (the press selects it) and dragged.
            const std::vector<int> a =
                d.Play(EventScript().Down(VIEW_TOP, kP3).Drag(VIEW_TOP, c.dragTo).Up(VIEW_TOP, c.dragTo));
            EXPECT_EQ(a[1], 9);
            EXPECT_EQ(d.tool.PointCount(), c.lands && c.autoLock ? 3 : 4);
            EXPECT_EQ(d.tool.LockedValue(), c.lands && c.autoLock ? 1 : 0);
            ASSERT_EQ(d.tool.m_pntHnds.Count(), d.tool.PointCount());
            if (!c.lands) {
                EXPECT_EQ(d.HndPos(3), c.dragTo);
            } else if (!c.autoLock) {
                // Exactly on the first: lockable, the lock button shown there.
                EXPECT_EQ(d.HndPos(3), kP0);
                EXPECT_TRUE(d.tool.IsLockable());
                const UcsBut& lock = *d.tool.m_lockBut.Obj();
                EXPECT_TRUE(lock.m_shown);
                // A click on it closes the chain, the duplicate gone.
                VectorArray<V3, double> corners;
                ASSERT_TRUE(lock.GenerateFrame(corners, d.scene.viewport));
                ASSERT_GE(corners.m_count, 4);
                const V3 centre =
                    (corners.m_array[0] + corners.m_array[1] + corners.m_array[2] + corners.m_array[3]) * 0.25;
                d.Play(EventScript().Click(VIEW_TOP, centre));
                EXPECT_EQ(d.tool.LockedValue(), 1);
                EXPECT_EQ(d.tool.PointCount(), 3);
                EXPECT_TRUE(lock.m_shown);
                continue;
            }
            // The stored point follows its handle.
            V3 w;
            d.tool.PointsP()->At(d.tool.PointCount() - 1)->CalcPosWorld(w);
            EXPECT_NEAR((w - d.HndPos(d.tool.PointCount() - 1)).Length(), 0.0, 1e-12);
        }
    }
}

TEST_F(NetToolTest, LineModeInAnAxisViewKeepsThePreviousDepth)
{
    // A pipe's chain: line mode, the UCS mode off. Each view takes its depth coordinate from the
    // previous point: Front Z, Right X. (Right after the first click the base's origin handle
    // must be off already, or the side view's click would grab it.)
    *m_opts.Snap("Mode")->IntDirt() = 0;
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive d(b, 0);
        d.Play(Clicks({V3(1, 0, 2)}));
        d.Play(Clicks({V3(3, 4, 0)}, VIEW_FRONT));
        d.Play(Clicks({V3(0, 5, 6)}, VIEW_RIGHT));
        ASSERT_EQ(d.tool.m_pntHnds.Count(), 3);
        EXPECT_EQ(d.HndPos(1), V3(3, 4, 2));
        EXPECT_EQ(d.HndPos(2), V3(3, 5, 6));
        EXPECT_FALSE(d.tool.m_originHnd.Obj()->m_enabled);
    }
}

TEST_F(NetToolTest, TheWidthHandleSitsBySideAndItsDragSetsWidthAndSide)
{
    // The first segment runs along X; J = unit(unit(P1 - P0) x K) is the band's left.
    const V3 p0(0.5, 0, 0.25), p1(4.5, 0, 0.25), m(2.5, 0, 0.25);
    struct Case {
        int side;
        double across;  // where the handle is dragged, along J from M
        int sideAfter;
        double widthAfter;
    };
    const Case cases[] = {
        {0, -0.5, 1, 0.5},                       // left, dragged across the line: right
        {1, 0.75, 0, 0.75},                      // right, dragged across: left
        {0, 0.25, 0, 0.25},                      // left stays left
        {2, 0.75, 2, 1.5},                       // centre: twice the distance
        {2, -0.5, 2, 1.0},  {-1, 0.75, 2, 1.5},  // a side outside the three (as a stored one reads) is the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.across);
        for (ToolBranch b : kToolBranches) {
            SCOPED_TRACE(ToolBranchName(b));
            Drive d(b);
            HCell owner;
            Tag* side = owner.AddValueTag("Side", new ec_LRC(c.side));
            Tag* width = owner.AddValueTag("Width", NewDist(1.0));
            d.tool.IniWidth(*side, *width);
            EXPECT_EQ(d.tool.SideValue(), c.side < 0 ? 2 : c.side);
            EXPECT_EQ(d.tool.WidthValue(), 1.0);
            d.Play(Clicks({p0}));
            ASSERT_NE(d.tool.m_widthHnd.Obj(), nullptr);
            EXPECT_FALSE(d.tool.m_widthHnd.Obj()->m_enabled);
            d.Play(Clicks({p1}));
            const CsHnd& w = *d.tool.m_widthHnd.Obj();
            EXPECT_TRUE(w.m_enabled);
            EXPECT_EQ(w.GetCsHndType(), int(CsHnd::kGripOnly));
            const V3 k = d.tool.WorkUcsC()->m_csys.K;
            const V3 j = V3(1, 0, 0).Cross(k);
            const V3 at = c.side == 0 ? m + j : c.side == 1 ? m - j : m + j * 0.5;
            EXPECT_NEAR((w.m_pos - at).Length(), 0.0, 1e-12);

            const V3 to = m + j * c.across;
            EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, w.m_pos).Drag(VIEW_TOP, to).Up(VIEW_TOP, to))[1], 9);
            EXPECT_EQ(d.tool.SideValue(), c.sideAfter);
            EXPECT_NEAR(d.tool.WidthValue(), c.widthAfter, 1e-12);
            // The grab selected no point; the refresh puts the handle back where side and width say.
            EXPECT_EQ(d.tool.TagValueAt(NetTool::kPointI)->Int(), -1);
            const double wa = c.widthAfter;
            const V3 back = c.sideAfter == 0 ? m + j * wa : c.sideAfter == 1 ? m - j * wa : m + j * (wa / 2);
            EXPECT_NEAR((d.tool.m_widthHnd.Obj()->m_pos - back).Length(), 0.0, 1e-12);
            EXPECT_EQ(d.HndPos(1), p1);
        }
    }
    // Without both options there is no width handle.
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive d(b);
        HCell owner;
        d.tool.SetWidthOpt(*owner.AddValueTag("Width", NewDist(1.0)));
        d.Play(Clicks({p0, p1}));
        EXPECT_EQ(d.tool.m_widthHnd.Obj(), nullptr);
    }
}

TEST_F(NetToolTest, TangentHandlesAtTheEndsTurnedAQuarterAndKeptSymmetric)
{
    const V3 p0(0.5, 0, 0.25), p1(4.5, 0, 0.25), p2(4.5, 0, 3.25);
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive d(b);
        d.tool.IniTangent();
        d.Play(Clicks({p0, p1, p2}));
        const UcsBut* tan = d.tool.m_tangentBut.Obj();
        ASSERT_NE(tan, nullptr);
        EXPECT_EQ(tan->m_text, DynamicString<char>("TAN"));
        EXPECT_EQ(tan->m_row, 2);
        EXPECT_EQ(tan->m_column, 2);
        EXPECT_TRUE(tan->m_shown);
        EXPECT_EQ(d.tool.m_tanHnds.Count(), 0);

        *d.tool.TagValueAt(NetTool::kTangent)->IntDirt() = 1;
        d.tool.Refresh();
        ASSERT_EQ(d.tool.m_tanHnds.Count(), 4);
        // 0.3 of the end segments, turned a quarter anticlockwise about the work UCS's K.
        CSys<double> cs = d.tool.WorkUcsC()->m_csys;
        V3 v = (p0 - p1) * 0.3, w = (p2 - p1) * 0.3;
        cs.RotateVectorACW(v, 1.5707963267948966);
        cs.RotateVectorACW(w, 1.5707963267948966);
        const V3 expected[] = {p0 + v, p0 - v, p2 + w, p2 - w};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const CsHnd& t = *d.tool.m_tanHnds[i];
            EXPECT_NEAR((t.m_pos - expected[i]).Length(), 0.0, 1e-12);
            // Perpendicular to its end segment, in the UCS plane.
            EXPECT_NEAR((t.m_pos - (i < 2 ? p0 : p2)).Dot(i < 2 ? p1 - p0 : p2 - p1), 0.0, 1e-12);
            EXPECT_NEAR((t.m_pos - (i < 2 ? p0 : p2)).Dot(cs.K), 0.0, 1e-12);
            EXPECT_EQ(t.GetCsHndType(), 0);
            const RayUcsConstr* r = dynamic_cast<const RayUcsConstr*>(t.m_constr.Obj());
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->m_hnd.Obj(), d.tool.m_pntHnds[i < 2 ? 0 : 2]);
        }
        // Dragging one along its ray moves its partner to the mirror image about the end point.
        const V3 to = p0 + v * 2.0;
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, expected[0]).Drag(VIEW_TOP, to).Up(VIEW_TOP, to))[1], 9);
        EXPECT_NEAR((d.tool.m_tanHnds[0]->m_pos - to).Length(), 0.0, 1e-12);
        EXPECT_NEAR((d.tool.m_tanHnds[1]->m_pos - (p0 - v * 2.0)).Length(), 0.0, 1e-12);
        EXPECT_EQ(d.HndPos(0), p0);

        // Off: the four go; on again: back at 0.3 of the segments.
        *d.tool.TagValueAt(NetTool::kTangent)->IntDirt() = 0;
        d.tool.Refresh();
        EXPECT_EQ(d.tool.m_tanHnds.Count(), 0);
        for (int i = 0; i < d.tool.m_hnds.Count(); ++i) EXPECT_NE(d.tool.m_hnds[i]->Obj(), nullptr);
        *d.tool.TagValueAt(NetTool::kTangent)->IntDirt() = 1;
        d.tool.Refresh();
        ASSERT_EQ(d.tool.m_tanHnds.Count(), 4);
        EXPECT_NEAR((d.tool.m_tanHnds[0]->m_pos - expected[0]).Length(), 0.0, 1e-12);

        // A closed chain takes no tangents, and hides the button.
        d.tool.Close();
        d.tool.Refresh();
        *d.tool.TagValueAt(NetTool::kTangent)->IntDirt() = 1;
        d.tool.Refresh();
        EXPECT_EQ(d.tool.TagValueAt(NetTool::kTangent)->Int(), 0);
        EXPECT_EQ(d.tool.m_tanHnds.Count(), 0);
        EXPECT_FALSE(tan->m_shown);
    }
}

TEST_F(NetToolTest, ButtonsOfTheSetUp)
{
    Drive d(ToolBranch::LightWave);
    HCell owner;
    Tag* side = owner.AddValueTag("Side", new ec_LRC(2));
    d.tool.IniStartEnd();
    const UcsBut* right = d.tool.IniLeftCentRight(*side).Obj();
    ASSERT_NE(right, nullptr);
    // The lock button first (IniMode), then start, end, left, cent, right.
    const Container<UcsBut>& b = d.tool.m_toolButtons.m_buts;
    ASSERT_EQ(b.Count(), 6);
    struct Row {
        const char* text;
        int row, column, type, value;
        const Tag* tag;
    };
    const Row rows[] = {
        {"LCK", 0, -1, BUTTYPE_TOGGLE, 0, d.tool.TagValueAt(NetTool::kLocked)},
        {"start", 1, 1, BUTTYPE_TOGGLE, 0, d.tool.TagValueAt(NetTool::kStart)},
        {"end", 1, 2, BUTTYPE_TOGGLE, 0, d.tool.TagValueAt(NetTool::kEnd)},
        {"left", 1, 1, BUTTYPE_CHOICE, 0, side},
        {"cent", 1, 2, BUTTYPE_CHOICE, 2, side},
        {"right", 1, 3, BUTTYPE_CHOICE, 1, side},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(b[i]->m_text, DynamicString<char>(rows[i].text));
        EXPECT_EQ(b[i]->m_row, rows[i].row);
        EXPECT_EQ(b[i]->m_column, rows[i].column);
        EXPECT_EQ(int(b[i]->m_type), rows[i].type);
        EXPECT_EQ(b[i]->m_value, rows[i].value);
        EXPECT_EQ(b[i]->m_size, BUTSIZE_25);
        EXPECT_EQ(b[i]->m_tag.Obj(), rows[i].tag);
        EXPECT_EQ(b[i]->m_shown, i > 0);
    }
    EXPECT_EQ(right, b[5]);
    // Start and end show from the second point on, while the chain cannot close.
    d.Play(Clicks({kP0}));
    EXPECT_FALSE(d.tool.m_startBut.Obj()->m_shown);
    d.Play(Clicks({kP1}));
    EXPECT_TRUE(d.tool.m_startBut.Obj()->m_shown);
    EXPECT_TRUE(d.tool.m_endBut.Obj()->m_shown);
}

// ---- taking a picked curve ----

namespace {

// A curve of one segment of the given degree through the pool points pts, in the Top view's plane.
void AddCurve(CSnap& engine, const std::vector<V3>& pts, const std::vector<double>& weights, int degree, bool closed)
{
    DynamicArray<int> idx;
    DynamicArray<double> w;
    for (size_t i = 0; i < pts.size(); ++i) {
        idx.Add(engine.m_curs.pnts.AddPoint(pts[i], 4), 4);
        w.Add(weights[i], 4);
    }
    Cur* c = engine.m_curs.AddEmptyCurM(4);
    ASSERT_NE(c, nullptr);
    ASSERT_GE(c->AddCurSeg(idx, w, degree, closed, 4), 0);
}

}  // namespace

TEST_F(NetToolTest, APickedCurveBecomesTheChain)
{
    struct Case {
        const char* name;
        std::vector<V3> pts;
        std::vector<double> weights;
        int degree;
        bool closed;
        int kind;
        int locked;
    };
    const Case cases[] = {
        {"line", {V3(0.5, 0, 0.25), V3(4.5, 0, 0.25)}, {1, 1}, 1, false, 0, 0},
        {"weighted curve", {V3(0.5, 0, 0.25), V3(2.5, 0, 0.25), V3(2.5, 0, 2.25)}, {1, 2, 1}, 2, false, 1, 0},
        {"closed",
         {V3(0.5, 0, 0.25), V3(2.5, 0, 0.25), V3(2.5, 0, 2.25), V3(0.5, 0, 2.25)},
         {1, 1, 1, 1},
         1,
         true,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive d(ToolBranch::LightWave);
        AddCurve(*d.scene.Engine(), c.pts, c.weights, c.degree, c.closed);
        HCell owner;
        Tag* kind = owner.AddValueTag("Kind", new IntCell(7));
        // Only on a press.
        ScriptStep step;
        step.type = MOUSE_HOVER;
        step.world = c.pts[0];
        SetScriptEvent(d.scene.event, d.scene.viewport, step);
        EXPECT_FALSE(d.tool.FirstMousePick(d.scene, *kind));
        step.type = MOUSE_DOWN;
        SetScriptEvent(d.scene.event, d.scene.viewport, step);
        ASSERT_TRUE(d.tool.FirstMousePick(d.scene, *kind));
        EXPECT_EQ(kind->Int(), c.kind);
        EXPECT_TRUE(d.tool.IsPhased());
        EXPECT_EQ(d.tool.LockedValue(), c.locked);
        EXPECT_EQ(d.tool.m_knot.Obj() != nullptr, c.kind == 1);
        ASSERT_EQ(d.tool.PointCount(), int(c.pts.size()));
        d.tool.Refresh();
        ASSERT_EQ(d.tool.m_pntHnds.Count(), int(c.pts.size()));
        for (size_t i = 0; i < c.pts.size(); ++i) {
            EXPECT_NEAR((d.HndPos(int(i)) - c.pts[i]).Length(), 0.0, 1e-12);
            EXPECT_EQ(d.tool.PointsP()->At(int(i))->Weight(), c.weights[i]);
        }
        // The tool frame starts at the curve's start.
        CSys<double> f;
        ASSERT_TRUE(d.tool.CalcToolCSys(f));
        EXPECT_NEAR((f.origin - c.pts[0]).Length(), 0.0, 1e-12);
        if (c.closed) {
            EXPECT_EQ(ConstrOf(d.tool, 0), "chain 3 1");
        }
        // Once phased it picks no more.
        EXPECT_FALSE(d.tool.FirstMousePick(d.scene, *kind));
    }
    // Nothing under the cursor: false, nothing changes.
    Drive d(ToolBranch::LightWave);
    HCell owner;
    Tag* kind = owner.AddValueTag("Kind", new IntCell(7));
    ScriptStep step;
    step.type = MOUSE_DOWN;
    step.world = V3(3, 0, 3);
    SetScriptEvent(d.scene.event, d.scene.viewport, step);
    EXPECT_FALSE(d.tool.FirstMousePick(d.scene, *kind));
    EXPECT_EQ(kind->Int(), 7);
    EXPECT_FALSE(d.tool.IsPhased());
    EXPECT_EQ(d.tool.PointCount(), 0);
    // A scene without a snapping engine (Cinema 4D) picks nothing.
    Drive c4d(ToolBranch::Cinema4D);
    SetScriptEvent(c4d.scene.event, c4d.scene.viewport, step);
    EXPECT_FALSE(c4d.tool.FirstMousePick(c4d.scene, *kind));
    EXPECT_FALSE(c4d.tool.IsPhased());
}

TEST_F(NetToolTest, ADraggedLastPointStepsFromTheLastButOne)
{
    struct Case {
        int on;
        double offset;
        double dragX;
        double landsX;
    };
    // From x = 0.5 along X; step 1.
    const Case cases[] = {
        {1, 0.0, 3.1, 3.5}, {1, 0.0, 2.9, 2.5}, {1, 0.25, 3.1, 2.75}, {1, 0.25, 3.3, 3.75}, {0, 0.0, 3.1, 3.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << " " << c.offset << " " << c.dragX);
        for (ToolBranch b : kToolBranches) {
            SCOPED_TRACE(ToolBranchName(b));
            Drive d(b);
            HCell owner;
            d.tool.SetStepSnap(*owner.AddValueTag("Step", new IntCell(c.on)),
                               *owner.AddValueTag("StepDist", NewDist(1.0)), Vec2<int>(0, 2));
            d.tool.SetStepOffset(*owner.AddValueTag("StepOffset", NewDist(c.offset)));
            const V3 p0(0.5, 0, 0.25), p1(2.2, 0, 0.25), to(c.dragX, 0, 0.25);
            d.Play(Clicks({p0, p1}));
            d.Play(EventScript().Down(VIEW_TOP, p1).Drag(VIEW_TOP, to).Up(VIEW_TOP, to));
            EXPECT_NEAR((d.HndPos(1) - V3(c.landsX, 0, 0.25)).Length(), 0.0, 1e-12);
            V3 w;
            d.tool.PointsP()->At(1)->CalcPosWorld(w);
            EXPECT_NEAR((w - d.HndPos(1)).Length(), 0.0, 1e-12);
        }
    }
}

TEST_F(NetToolTest, TheValidatorSeesEachBrokenInvariant)
{
    struct Case {
        const char* name;
        void (*breakIt)(NetTool&);
    };
    const Case cases[] = {
        {"a handle off its point", [](NetTool& t) { t.m_pntHnds[1]->m_pos.x += 1e-6; }},
        {"a point without handle", [](NetTool& t) { t.PointsP()->Add(new NetPnt()); }},
        {"a constraint of another kind",
         [](NetTool& t) { t.m_pntHnds[1]->m_constr.SetObj(new RayUcsConstr(SSlave<Hnd>())); }},
        {"closed without its end constraints", [](NetTool& t) { *t.TagValueAt(NetTool::kLocked)->IntM() = 1; }},
        {"an end constraint on the wrong handle",
         [](NetTool& t) {
             SSlave<Hnd> h;
             h = static_cast<const Hnd*>(t.m_pntHnds[2]);
             t.m_pntHnds[0]->m_constr.SetObj(new RayUcsConstr(h));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain ch;
        ch.Click(kSquareOpen);
        ASSERT_TRUE(ch.tool.IsChainValid());
        c.breakIt(ch.tool);
        EXPECT_FALSE(ch.tool.IsChainValid());
    }
}

// ---- per-point values, typed positions and stored tools ----

TEST_F(NetToolTest, HandlesCarryTheChosenValueAndATypedValueReachesOneOrAllPoints)
{
    struct Case {
        bool radius;
        int singleAll;
        std::vector<double> after;  // the chosen value of the three points
    };
    const Case cases[] = {
        {false, 0, {1, 2.5, 1}},
        {false, 1, {2.5, 2.5, 2.5}},
        {true, 0, {0, 2.5, 0}},
        {true, 1, {2.5, 2.5, 2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.singleAll);
        Chain ch;
        ch.Click(kSquareOpen);
        ValType* type = ch.tool.ValTypeP();
        if (c.radius) type->SetRadiusDirt(ec_ValAdjust(0));
        else type->SetWeightDirt(ec_ValAdjust(0));
        ch.tool.Refresh();
        const int position = c.radius ? NetPnt::kRadius : NetPnt::kWeight;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ch.tool.m_pntHnds[i]->m_val.m_valTag.Obj(), ch.tool.PointsP()->At(i)->TagValueAt(position));
            EXPECT_EQ(ch.tool.m_pntHnds[i]->m_val.m_typeTag.Obj(), ch.tool.TagValueAt(NetTool::kToolValType));
        }
        // The middle point current, a value typed into its copy.
        ch.tool.ChangeIndex(1);
        ch.Activate(1);
        ch.tool.Refresh();
        *ch.tool.TagValueAt(NetTool::kSingleAll)->IntM() = c.singleAll;
        NetPnt& point = *ch.tool.PointP();
        point.TagValueAt(position)->Dirty();
        static_cast<DblCell*>(point.TagValueAt(position)->Value())->ValueM() = 2.5;
        ch.tool.Refresh();
        for (int i = 0; i < 3; ++i) {
            const NetPnt& p = *ch.tool.PointsP()->At(i);
            EXPECT_EQ(c.radius ? p.Radius() : p.Weight(), c.after[size_t(i)]) << i;
        }
    }
}

TEST_F(NetToolTest, APositionTypedInTheWorldMovesTheCurrentPoint)
{
    Chain ch;
    ch.Click(kSquareOpen);
    // As the panel's "Position" row sends it: a point without a tool, its I/O value in the world.
    NetPnt typed;
    typed.Ini(V3(12, 23, 1));
    ch.tool.PointP()->Processing(typed);
    ch.tool.Refresh();
    EXPECT_NEAR((ch.HndPos(2) - V3(12, 23, 1)).Length(), 0.0, 1e-12);
    V3 w;
    ch.tool.PointsP()->At(2)->CalcPosWorld(w);
    EXPECT_NEAR((w - V3(12, 23, 1)).Length(), 0.0, 1e-12);
    EXPECT_EQ(ch.tool.PointsP()->At(2)->Vec(), ch.tool.PointP()->Vec());
    EXPECT_TRUE(ch.tool.IsChainValid());
}

TEST_F(NetToolTest, AStoredChainComesBackWithItsHandlesOnTheFirstRefresh)
{
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        Chain ch;
        ch.Click({V3(11, 22, 0), V3(15, 22, 0), V3(15, 25, 2), V3(11, 26, 0)});
        if (closed) {
            ch.tool.Close();
            ch.tool.Refresh();
        }
        MemBlock block;
        MemBlockWriter writer(block);
        ASSERT_TRUE(ch.tool.Export(writer, false));
        NetTool back;
        MemBlockReader reader(block);
        CellLinkList links;
        ASSERT_TRUE(back.Import(reader, kCellProductVersion, &links));
        // Stored points have no handles and no tool until the refresh.
        EXPECT_EQ(back.m_pntHnds.Count(), 0);
        ASSERT_EQ(back.PointCount(), 4);
        EXPECT_EQ(back.PointsP()->At(0)->Tool(), nullptr);
        // The owner's set-up after the read keeps the chain and its phase.
        back.IniMode(1);
        ASSERT_EQ(back.PointCount(), 4);
        EXPECT_EQ(back.PhaseValue(), 1);
        back.Dirty();
        back.Refresh();
        ASSERT_EQ(back.m_pntHnds.Count(), 4);
        EXPECT_TRUE(back.IsChainValid());
        EXPECT_EQ(back.LockedValue(), closed ? 1 : 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(back.PointsP()->At(i)->Tool(), &back);
            // Where the work UCS puts them (it stores no frame: its owner places it again).
            EXPECT_EQ(back.PointsP()->At(i)->Pos(), ch.Pos(i));
        }
        EXPECT_EQ(Constraints(back), Constraints(ch.tool));
    }
}
