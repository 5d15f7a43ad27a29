#include "core/tools/RoundTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/SurfPick.h"
#include "core/mesh/HndParam.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "core/scene/ValType.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

static_assert(RoundTool::kShortKey == 0x81031d879b668172ULL);
static_assert(RoundTool::kBaseShortKey == EditTool::kShortKey);
static_assert(RoundZone::kShortKey == 0x84f850fd975ea338ULL);
static_assert(RoundZone::kBaseShortKey == Zone::kShortKey);
static_assert(RoundObjOpt::kShortKey == Crc64OfName("RoundObjOpt"));
static_assert(RoundTool::kTagCount == 5 && RoundTool::kData == 2 && RoundTool::kRoundValType == 3 &&
              RoundTool::kRayValType == 4);
static_assert(RoundZone::kTagCount == 4 && RoundZone::kRadius == 1 && RoundZone::kRay0Dist == 2 &&
              RoundZone::kRay1Dist == 3);
static_assert(RoundObjOpt::kTagCount == 4 && RoundObjOpt::kMode == 0 && RoundObjOpt::kShowRadius == 3);
static_assert(RoundTool::kPickMask == 560 &&
              RoundTool::kPickMask == (PICK_GEOM_SEG | PICK_GEOM_SEG_END | PICK_GEOM_SURF_EDG));

namespace {

using V3 = Vec3<double>;
using Pick = GeomPick<double>;
constexpr double kNoT = Pick::kNoT;
constexpr double kPi = 3.141592653589793;

DblCell& DblAt(HCell& h, int position) { return *static_cast<DblCell*>(h.TagValueAt(position)->Value()); }

// The LightWave scene with an owner holding a round tool over the engine; the tests fill the
// engine with curves and flat surfaces.
struct RoundDrive {
    RoundDrive() : scene(ToolBranch::LightWave, options.Obj()->snapOptions), e(*scene.Engine())
    {
        owner = new RoundOwnerObj();
        scene.AddObjNode("owner", owner);
        owner->SetTool(new RoundTool(e));
    }
    RoundTool& Tool() const { return *owner->Round(); }
    RoundObjOpt& Data() const { return *Tool().DataP(); }
    const RoundZone& Z(int i) const { return *static_cast<const RoundZone*>(Tool().m_zones[i]); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }
    void SetThresh(double v) { DblAt(Data(), RoundObjOpt::kAngleThresh).ValueM() = v; }
    void SetMode(int m) { *Data().TagValueAt(RoundObjOpt::kMode)->IntM() = m; }

    int Curve(std::initializer_list<V3> pts)
    {
        VectorArray<V3, double> v;
        for (const V3& p : pts) v.Add(p, 4);
        return e.m_curs.AddPolyLine(v, false, 1, 4);
    }
    int Pnt(const V3& p)
    {
        for (int i = 0; i < e.m_polys.pnts.pos.m_count; ++i)
            if (e.m_polys.pnts.pos.m_array[i] == p) return i;
        return e.m_polys.pnts.AddPoint(p, 16);
    }
    // A flat surface through the corners, sharing points with the surfaces before it.
    void Surface(std::initializer_list<V3> corners)
    {
        DynamicArray<int> chain;
        for (const V3& p : corners) chain.Add(Pnt(p), 4);
        FSurf* s = new FSurf(e.m_polys.pnts);
        s->AllocPolygon(chain);
        e.m_polys.surfs.Move(s, 4);
        e.m_polys.surfTopo.Reset();
        e.m_polys.surfTopo.AllocPntSurfI();
        e.m_polys.surfTopo.AllocEdges();
    }

    OptionsReset opts;
    ToolTestScene scene;
    CSnap& e;
    RoundOwnerObj* owner = nullptr;
};

// The point at distance 2 from the origin whose direction turns from +X by a.
V3 Turned(double a) { return V3(2.0 * std::cos(a), 2.0 * std::sin(a), 0.0); }

// An event whose cursor ray passes through p along the front view's depth.
struct CursorAt : RecEvent {
    explicit CursorAt(const V3& p) { ray = BRay<double>(V3(p.x, p.y, 5.0), V3(0.0, 0.0, -1.0)); }
};

// The surfaces of the edge tests: a floor A, a wall B on A's edge 0 (at a right angle), a floor C
// beside A's edge 1 and a floor D across A's edge 0 (a third surface there).
const std::initializer_list<V3> kFloorA = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
const std::initializer_list<V3> kWallB = {V3(1, 0, 0), V3(0, 0, 0), V3(0, 0, -1), V3(1, 0, -1)};
const std::initializer_list<V3> kFloorC = {V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0)};
const std::initializer_list<V3> kFloorD = {V3(1, 0, 0), V3(0, 0, 0), V3(0, -1, 0), V3(1, -1, 0)};

}  // namespace

TEST(RoundTool, TagsOptionsAndValueTypes)
{
    RoundDrive d;
    RoundTool& t = d.Tool();
    const char* names[] = {"Fix", "DrawZoneFlag", "Data", "RoundValType", "RayValType"};
    ASSERT_EQ(t.TagCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(t.TagAt(i)->Name().Text(), names[i]) << i;
    EXPECT_EQ(t.PickMask(), 560u);
    EXPECT_EQ(t.m_pendingEnd.Obj(), nullptr);
    std::unique_ptr<Cell> made(Cell::CreateByKey(RoundTool::kShortKey));
    RoundTool* plain = dynamic_cast<RoundTool*>(made.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->SnapM(), nullptr);
    // Zones are made by their tool: the class table makes a plain cell.
    std::unique_ptr<Cell> zone(Cell::CreateByKey(RoundZone::kShortKey));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(dynamic_cast<RoundZone*>(zone.get()), nullptr);

    // The value types as made, in both tools: distance, adjusted always (radius) or with Shift
    // (rays), not negative.
    for (RoundTool* tool : {&t, plain}) {
        const ValType& radius = *static_cast<const ValType*>(tool->TagValueAt(RoundTool::kRoundValType)->Value());
        const ValType& ray = *static_cast<const ValType*>(tool->TagValueAt(RoundTool::kRayValType)->Value());
        EXPECT_EQ(std::vector<int>({radius.Type(), radius.Adjust(), radius.Range()}), std::vector<int>({1, 0, 1}));
        EXPECT_EQ(std::vector<int>({ray.Type(), ray.Adjust(), ray.Range()}), std::vector<int>({1, 1, 1}));
    }

    // The options: names in order, defaults, the exact-name lookup, DefaultTags bringing them back.
    RoundObjOpt& o = d.Data();
    const char* items[] = {"Mode", "AngleThresh", "ShowHnd", "ShowRadius"};
    int scratch = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(o.TagAt(i)->Name().Text(), items[i]) << i;
        EXPECT_EQ(RoundObjOpt::StatTagFind(items[i], scratch), i);
    }
    EXPECT_EQ(RoundObjOpt::StatTagFind("angleThresh", scratch), -1);
    EXPECT_EQ(t.Mode().Int(), 0);
    EXPECT_EQ(t.Mode().Count(), 3);
    EXPECT_EQ(t.AngleThresh(), 0.0349);
    d.SetMode(2);
    d.SetThresh(0.5);
    *o.TagValueAt(RoundObjOpt::kShowHnd)->IntM() = 1;
    *o.TagValueAt(RoundObjOpt::kShowRadius)->IntM() = 1;
    o.DefaultTags();
    EXPECT_EQ(t.Mode().Int(), 0);
    EXPECT_EQ(t.AngleThresh(), 0.0349);
    EXPECT_EQ(o.TagValueAt(RoundObjOpt::kShowHnd)->Int(), 0);
    EXPECT_EQ(o.TagValueAt(RoundObjOpt::kShowRadius)->Int(), 0);

    // The owner binds "Data" to the options' "Round": the tool reads the options' values.
    Opt& tree = *g_opt.Obj();
    HCell& round = *static_cast<HCell*>(tree.TagValueAt(tree.FindTag("Round"))->Value());
    ASSERT_EQ(round.ShortKey(), RoundObjOpt::kShortKey);
    DblAt(round, RoundObjOpt::kAngleThresh).ValueM() = 0.25;
    *round.TagValueAt(RoundObjOpt::kMode)->IntM() = 1;
    d.owner->BindOptions(tree);
    EXPECT_EQ(t.AngleThresh(), 0.25);
    EXPECT_EQ(t.Mode().Int(), 1);

    // The zone's tags.
    RoundZone z;
    const char* zoneTags[] = {"Enabled", "Radius", "Ray0Dist", "Ray1Dist"};
    ASSERT_EQ(z.TagCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(z.TagAt(i)->Name().Text(), zoneTags[i]) << i;
    EXPECT_EQ(z.Type(), 16);
    EXPECT_TRUE(z.IsEnabled());
}

// After the tool's DefaultTags both value types stay not negative (the value type's own default
// is unlimited): a radius dragged below 0 stops at 0, and so does a ray distance.
TEST(RoundTool, DefaultTagsKeepRadiiAndRayDistancesNotNegative)
{
    RoundDrive d;
    d.Curve({V3(-1, 0, 0), V3(0, 0, 0), V3(0, 1, 0)});
    RoundTool& t = d.Tool();
    t.DefaultTags();
    for (int position : {RoundTool::kRoundValType, RoundTool::kRayValType}) {
        const ValType& v = *static_cast<const ValType*>(t.TagValueAt(position)->Value());
        EXPECT_EQ(v.Range(), ValType::kNotNegative) << position;
        EXPECT_TRUE(v.TagAt(ValType::kRange)->IsDirty());
    }
    ASSERT_EQ(t.AddPick(CurPick<double>(0, 0, -1, 0.9), 1), 0);
    EXPECT_EQ(d.Z(0).m_radiusHnd.Obj()->m_pos, V3(0, 0, 0));
    // The front view's x runs along -X: the press grabs the radius handle at the corner.
    EXPECT_EQ(d.Play(EventScript().Down(VIEW_FRONT, V3(0, 0, 0)).Drag(VIEW_FRONT, V3(-0.2, 0, 0))),
              (std::vector<int>{7, 9}));
    EXPECT_DOUBLE_EQ(d.Z(0).Radius(), 0.2);
    d.Play(EventScript().Drag(VIEW_FRONT, V3(0.3, 0, 0)).Up(VIEW_FRONT, V3(0.3, 0, 0)));
    EXPECT_EQ(d.Z(0).Radius(), 0.0);
    EXPECT_EQ(t.m_zones.Count(), 1);

    // A ray handle dragged back past its curve's end.
    d.Curve({V3(-3, 5, 0), V3(-1, 5, 0)});
    d.Curve({V3(0, 2, 0), V3(0, 4, 0)});
    ASSERT_EQ(t.AddPick(CurPick<double>(1, 0, -1, 0.9), 1), 1);
    ASSERT_EQ(t.AddPick(CurPick<double>(2, 0, -1, 0.9), 1), 1);
    Hnd& ray = *d.Z(1).m_rayHnd0.Obj();
    ray.MoveHnd(CursorAt(V3(0, 3, 0)));
    EXPECT_EQ(DblAt(const_cast<RoundZone&>(d.Z(1)), RoundZone::kRay0Dist).Value(), 0.0);
}

TEST(RoundTool, CornersAreRoundedFromTheThreshold)
{
    const struct {
        const char* what;
        double turn;
        double thresh;
        bool kept;
    } cases[] = {
        {"a right angle", kPi / 2, 0.0349, true},
        {"just above the default threshold", 0.0349 + 1e-9, 0.0349, true},
        {"just below the default threshold", 0.0349 - 1e-9, 0.0349, false},
        {"a smooth corner", 0.0, 0.0349, false},
        {"a smooth corner at a higher threshold", 0.0, 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoundDrive d;
        d.Curve({V3(-1, 0, 0), V3(0, 0, 0), Turned(c.turn)});
        d.SetThresh(c.thresh);
        EXPECT_EQ(d.Tool().AddPick(CurPick<double>(0, 0, -1, 0.9), 1), c.kept ? 0 : -1);
        ASSERT_EQ(d.Tool().m_zones.Count(), c.kept ? 1 : 0);
        EXPECT_EQ(d.Tool().m_hnds.Count(), c.kept ? 1 : 0);
        EXPECT_TRUE(d.Tool().IsRoundValid());
    }

    // A turn of exactly the threshold is rounded; the next double above it is not.
    RoundDrive probe;
    probe.Curve({V3(-1, 0, 0), V3(0, 0, 0), Turned(0.0349)});
    probe.SetThresh(0.0);
    ASSERT_EQ(probe.Tool().AddPick(CurPick<double>(0, 0, -1, 0.9), 1), 0);
    const double turn = probe.Z(0).CalcThreshAngle();
    EXPECT_NEAR(turn, 0.0349, 1e-14);
    for (const auto& [thresh, kept] : {std::pair{turn, true}, std::pair{std::nextafter(turn, 1.0), false}}) {
        RoundDrive d;
        d.Curve({V3(-1, 0, 0), V3(0, 0, 0), Turned(0.0349)});
        d.SetThresh(thresh);
        EXPECT_EQ(d.Tool().AddPick(CurPick<double>(0, 0, -1, 0.9), 1), kept ? 0 : -1) << thresh;
    }
}

// Every pick naming the corner makes the same zone: the segment ending there first, the segment
// starting there second, the radius handle at the corner.
TEST(RoundTool, CornerPicksMakeOneZone)
{
    const struct {
        const char* what;
        CurPick<double> pick;
    } cases[] = {
        {"the first segment near its end", CurPick<double>(0, 0, -1, 0.9)},
        {"the second segment near its start", CurPick<double>(0, 1, -1, 0.1)},
        {"the first segment's end point", CurPick<double>(0, 0, 1, kNoT)},
        // Constrained painting picks segment ends without a parameter.
        {"the second segment's start point", CurPick<double>(0, 1, 0, kNoT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoundDrive d;
        d.Curve({V3(-1, 0, 0), V3(0, 0, 0), V3(0, 1, 0)});
        ASSERT_EQ(d.Tool().AddPick(c.pick, 1), 0);
        const RoundZone& z = d.Z(0);
        EXPECT_EQ(z.m_kind, FILLET_HND_CORNER);
        EXPECT_EQ(std::vector<int>({z.First()->ItemI(), z.First()->EdgI(), z.First()->EdgPntI()}),
                  std::vector<int>({0, 0, 1}));
        EXPECT_EQ(std::vector<int>({z.Second()->ItemI(), z.Second()->EdgI(), z.Second()->EdgPntI()}),
                  std::vector<int>({0, 1, 0}));
        EXPECT_EQ(z.CalcThreshAngle(), kPi / 2);
        ASSERT_EQ(z.m_hnds.Count(), 1);
        EXPECT_EQ(z.m_radiusHnd.Obj()->m_pos, V3(0, 0, 0));
        EXPECT_EQ(z.m_radiusHnd.Obj()->m_downPos, V3(0, 0, 0));
        EXPECT_EQ(z.m_rayHnd0.Obj(), nullptr);
        // Both ends of the corner are held by the zone, the curve's open ends are not.
        for (const auto& [pick, held] :
             {std::pair{CurPick<double>(0, 0, -1, 0.6), 0}, std::pair{CurPick<double>(0, 1, -1, 0.4), 0},
              std::pair{CurPick<double>(0, 0, -1, 0.2), -1}, std::pair{CurPick<double>(0, 1, 1, kNoT), -1},
              std::pair{CurPick<double>(0, 0, -1, kNoT), -1}})
            EXPECT_EQ(z.PickedI(pick), held) << pick.EdgI() << " " << pick.EdgT();
        EXPECT_EQ(z.PickedI(SurfPick<double>(0, 0, 0, 0.5)), -1);
        Container<Pick> picks;
        EXPECT_TRUE(z.ExportPicks(picks));
        ASSERT_EQ(picks.Count(), 2);
        EXPECT_EQ(picks[1]->EdgI(), 1);
        VectorArray<V3, double> cp;
        EXPECT_FALSE(z.ExportCP(cp));
    }
}

TEST(RoundTool, ClickingACornerAndAgainRemovesIt)
{
    RoundDrive d;
    d.Curve({V3(-1, 0, 0), V3(0, 0, 0), V3(0, 1, 0)});
    // The front view's x runs along -X; the cursor is 0.2 from the corner.
    EXPECT_EQ(d.Play(EventScript().Click(VIEW_FRONT, V3(-0.2, 0, 0))), (std::vector<int>{7, 10}));
    ASSERT_EQ(d.Tool().m_zones.Count(), 1);
    EXPECT_EQ(d.Z(0).m_kind, FILLET_HND_CORNER);
    // The other segment of the same corner hits the zone.
    d.Play(EventScript().Down(VIEW_FRONT, V3(0, 0.2, 0)));
    EXPECT_EQ(d.Tool().m_pickMode, EDIT_PICK_REMOVE);
    d.Play(EventScript().Up(VIEW_FRONT, V3(0, 0.2, 0)));
    EXPECT_EQ(d.Tool().m_zones.Count(), 0);
}

TEST(RoundTool, TwoOpenEndsPairIntoAZone)
{
    RoundDrive d;
    RoundTool& t = d.Tool();
    d.Curve({V3(-3, 0, 0), V3(-1, 0, 0)});
    d.Curve({V3(0, -3, 0), V3(0, -1, 0)});
    // The middle of the segment, nearer its open end, marks that end.
    EXPECT_EQ(d.Play(EventScript().Click(VIEW_FRONT, V3(-1.5, 0, 0))), (std::vector<int>{7, 10}));
    ASSERT_EQ(t.m_zones.Count(), 1);
    ASSERT_EQ(t.m_zones[0]->Type(), ZONE_SEG);
    EXPECT_EQ(t.m_pendingEnd.Obj(), t.m_zones[0]);
    const Pick* end = t.m_pendingEnd.Obj()->Pick();
    EXPECT_EQ(std::vector<int>({end->ItemI(), end->EdgI(), end->EdgPntI()}), std::vector<int>({0, 0, 1}));

    // The second end takes the pending end's place.
    d.Play(EventScript().Click(VIEW_FRONT, V3(0, -1.5, 0)));
    ASSERT_EQ(t.m_zones.Count(), 1);
    ASSERT_EQ(t.m_zones[0]->Type(), ZONE_ROUND);
    EXPECT_EQ(t.m_pendingEnd.Obj(), nullptr);
    const RoundZone& z = d.Z(0);
    EXPECT_EQ(z.m_kind, FILLET_HND_ENDS);
    EXPECT_EQ(std::vector<int>({z.First()->ItemI(), z.First()->EdgPntI()}), std::vector<int>({1, 1}));
    EXPECT_EQ(std::vector<int>({z.Second()->ItemI(), z.Second()->EdgPntI()}), std::vector<int>({0, 1}));
    EXPECT_EQ(z.CalcThreshAngle(), DBL_MAX);
    // Radius and both rays, each also in the tool's list; the rays at value 1.0 meet at the corner.
    ASSERT_EQ(z.m_hnds.Count(), 3);
    ASSERT_EQ(t.m_hnds.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(t.m_hnds[i]->Obj(), nullptr) << i;
    const RoundRayHnd& r0 = *static_cast<const RoundRayHnd*>(z.m_rayHnd0.Obj());
    const RoundRayHnd& r1 = *static_cast<const RoundRayHnd*>(z.m_rayHnd1.Obj());
    EXPECT_EQ(r0.m_ray.origin, V3(0, -1, 0));
    EXPECT_EQ(r0.m_ray.direction, V3(0, 1, 0));
    EXPECT_EQ(r1.m_ray.origin, V3(-1, 0, 0));
    EXPECT_EQ(r1.m_ray.direction, V3(1, 0, 0));
    for (const RoundRayHnd* r : {&r0, &r1}) {
        double v = 0.0;
        ASSERT_TRUE(r->m_val.Value(v));
        EXPECT_EQ(v, 1.0);
        EXPECT_EQ(r->m_pos, V3(0, 0, 0));
    }
    EXPECT_EQ(z.m_radiusHnd.Obj()->m_pos, V3(0, 0, 0));
    // "Ray1Dist" is bound to no handle.
    EXPECT_EQ(DblAt(const_cast<RoundZone&>(z), RoundZone::kRay1Dist).Value(), 0.0);
    EXPECT_EQ(z.PickedI(CurPick<double>(1, 0, -1, 0.8)), 0);
    EXPECT_EQ(z.PickedI(CurPick<double>(1, 0, -1, 0.2)), -1);

    // A pending end whose zone was deleted in between is ignored: the next end waits anew.
    d.Curve({V3(3, 0, 0), V3(5, 0, 0)});
    d.Curve({V3(3, 3, 0), V3(5, 3, 0)});
    ASSERT_EQ(t.AddPick(CurPick<double>(2, 0, -1, 0.8), 1), 1);
    d.Play(EventScript().Click(VIEW_FRONT, V3(4.5, 0, 0)));
    ASSERT_EQ(t.m_zones.Count(), 1);
    EXPECT_EQ(t.m_pendingEnd.Obj(), nullptr);
    ASSERT_EQ(t.AddPick(CurPick<double>(3, 0, -1, 0.8), 1), 1);
    EXPECT_EQ(t.m_zones[1]->Type(), ZONE_SEG);
    EXPECT_EQ(t.m_pendingEnd.Obj(), t.m_zones[1]);
    EXPECT_EQ(d.Z(0).m_kind, FILLET_HND_ENDS);
    EXPECT_TRUE(t.IsRoundValid());
    // The validator: a segment zone that is not the pending end, a zone without its handle.
    t.m_pendingEnd = static_cast<const SegZone*>(nullptr);
    EXPECT_FALSE(t.IsRoundValid());
    t.m_pendingEnd = static_cast<const SegZone*>(static_cast<SegZone*>(t.m_zones[1]));
    ASSERT_TRUE(t.IsRoundValid());
    delete d.Z(0).m_rayHnd1.Obj();
    EXPECT_FALSE(t.IsRoundValid());
}

// Dragging a sliding handle of rays at right angles: the handle's ray starts 1 from the corner and
// the handle is dragged 0.25 along it, so a = 0.75 remains.
TEST(RoundTool, ASlidingHandleSetsTheRadiusByTheMode)
{
    const struct {
        const char* what;
        int mode;
        double radius;
    } cases[] = {
        {"a fillet's radius is a itself", 0, 0.75},
        {"a chamfer's length is a times 2 sin 45 degrees", 1, 0.75 * 2.0 * std::sin(kPi / 4)},
        {"a blend keeps the radius", 2, 0.125},
        {"a stored mode outside the enumeration reads -1 and keeps it", -1, 0.125},
        {"a mode outside the enumeration keeps it", 7, 0.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoundDrive d;
        d.Curve({V3(-3, 0, 0), V3(-1, 0, 0)});
        d.Curve({V3(0, -3, 0), V3(0, -1, 0)});
        RoundTool& t = d.Tool();
        ASSERT_EQ(t.AddPick(CurPick<double>(0, 0, -1, 0.8), 1), 0);
        ASSERT_EQ(t.AddPick(CurPick<double>(1, 0, -1, 0.8), 1), 0);
        d.SetMode(c.mode);
        Hnd& radius = *d.Z(0).m_radiusHnd.Obj();
        radius.SetValue(0.125);
        Hnd& ray = *d.Z(0).m_rayHnd0.Obj();
        ray.MoveHnd(CursorAt(V3(0, -0.75, 0)));
        EXPECT_DOUBLE_EQ(DblAt(const_cast<RoundZone&>(d.Z(0)), RoundZone::kRay0Dist).Value(), 0.25);
        EXPECT_EQ(ray.m_pos, V3(0, -0.75, 0));
        EXPECT_DOUBLE_EQ(d.Z(0).Radius(), c.radius);
        // Past the corner nothing remains: the radius is 0, never below, also where the radius's
        // value type would let it go negative.
        *static_cast<HCell*>(t.TagValueAt(RoundTool::kRoundValType)->Value())->TagValueAt(ValType::kRange)->IntM() = 0;
        ray.MoveHnd(CursorAt(V3(0, 0.5, 0)));
        EXPECT_EQ(d.Z(0).Radius(), c.mode == 0 || c.mode == 1 ? 0.0 : 0.125);
    }
}

// Nearly opposite rays would need an unbounded fillet: past π - 0.001 the radius stays.
TEST(RoundTool, NearlyOppositeRaysLeaveTheRadius)
{
    for (const double eps : {0.0005, 0.002}) {
        SCOPED_TRACE(eps);
        RoundDrive d;
        d.Curve({V3(-3, 0, 0), V3(-1, 0, 0)});
        const V3 dir(-std::cos(eps), std::sin(eps), 0.0);
        d.Curve({V3(1, 0, 0) - dir * 2.0, V3(1, 0, 0)});
        RoundTool& t = d.Tool();
        ASSERT_EQ(t.AddPick(CurPick<double>(1, 0, -1, 0.8), 1), 0);
        ASSERT_EQ(t.AddPick(CurPick<double>(0, 0, -1, 0.8), 1), 0);
        const RoundZone& z = d.Z(0);
        const RoundRayHnd& r0 = *static_cast<const RoundRayHnd*>(z.m_rayHnd0.Obj());
        const RoundRayHnd& r1 = *static_cast<const RoundRayHnd*>(z.m_rayHnd1.Obj());
        const double theta = std::acos(V3::AngleCos(r0.m_ray.direction, r1.m_ray.direction));
        EXPECT_NEAR(theta, kPi - eps, 1e-12);
        // The tangent lines meet at the second curve's end.
        EXPECT_LT((z.m_radiusHnd.Obj()->m_pos - V3(1, 0, 0)).Length(), 1e-9);
        Hnd& ray = *z.m_rayHnd0.Obj();
        ray.MoveHnd(CursorAt(V3(-0.5, 0, 0)));
        const double a = (r0.m_ray.origin - z.m_radiusHnd.Obj()->m_pos).Length() - 0.5;
        EXPECT_DOUBLE_EQ(z.Radius(), eps < 0.001 ? 0.0 : a * std::tan(theta / 2.0));
    }
}

TEST(RoundTool, RaisingTheThresholdKeepsPairsAndTheWaitingEnd)
{
    RoundDrive d;
    RoundTool& t = d.Tool();
    d.Curve({V3(-1, 0, 0), V3(0, 0, 0), Turned(0.1)});  // 0: a corner of 0.1
    d.Curve({V3(-1, 5, 0), V3(0, 5, 0), V3(0, 6, 0)});  // 1: a right angle
    d.Curve({V3(-3, 10, 0), V3(-1, 10, 0)});            // 2, 3: a pair of ends
    d.Curve({V3(0, 7, 0), V3(0, 9, 0)});
    d.Curve({V3(5, 0, 0), V3(7, 0, 0)});  // 4: the waiting end
    EXPECT_EQ(t.AddPick(CurPick<double>(0, 0, -1, 0.9), 1), 0);
    EXPECT_EQ(t.AddPick(CurPick<double>(1, 0, -1, 0.9), 1), 1);
    EXPECT_EQ(t.AddPick(CurPick<double>(2, 0, -1, 0.9), 1), 2);
    EXPECT_EQ(t.AddPick(CurPick<double>(3, 0, -1, 0.9), 1), 2);
    EXPECT_EQ(t.AddPick(CurPick<double>(4, 0, -1, 0.9), 1), 3);
    const Zone* pending = t.m_zones[3];
    auto kinds = [&t] {
        std::vector<int> out;
        for (int i = 0; i < t.m_zones.Count(); ++i) {
            const Zone* z = t.m_zones[i];
            out.push_back(z->Type() == ZONE_ROUND ? int(static_cast<const RoundZone*>(z)->m_kind) : -1);
        }
        return out;
    };
    EXPECT_EQ(kinds(), (std::vector<int>{1, 1, 0, -1}));
    // Nothing below the threshold: nothing changes.
    t.ReduceAngleThresh();
    EXPECT_EQ(kinds(), (std::vector<int>{1, 1, 0, -1}));
    // The corner of 0.1 goes, the last zone (the waiting end) taking its place.
    d.SetThresh(0.5);
    t.ReduceAngleThresh();
    EXPECT_EQ(kinds(), (std::vector<int>{-1, 1, 0}));
    EXPECT_EQ(t.m_zones[0], pending);
    EXPECT_EQ(t.m_pendingEnd.Obj(), pending);
    d.SetThresh(2.0);
    t.ReduceAngleThresh();
    EXPECT_EQ(kinds(), (std::vector<int>{-1, 0}));
    // The waiting end still pairs.
    d.Curve({V3(5, 3, 0), V3(5, 1, 0)});
    EXPECT_EQ(t.AddPick(CurPick<double>(5, 0, -1, 0.9), 1), 1);
    EXPECT_EQ(kinds(), (std::vector<int>{0, 0}));
    EXPECT_TRUE(t.IsRoundValid());
}

TEST(RoundTool, SharedSurfaceEdges)
{
    // The picked surface comes first.
    const struct {
        const char* what;
        bool withD;
        SurfPick<double> pick;
        int answer;
        std::vector<int> surfaces;
    } cases[] = {
        {"an edge shared at a right angle", false, SurfPick<double>(0, 0, 0, 0.5), 0, {0, 1}},
        {"the same edge picked on the wall", false, SurfPick<double>(1, 0, 0, 0.5), 0, {1, 0}},
        {"an edge shared in one plane", false, SurfPick<double>(0, 0, 1, 0.5), -1, {}},
        {"an open edge", false, SurfPick<double>(0, 0, 2, 0.5), -1, {}},
        {"an edge of three surfaces", true, SurfPick<double>(0, 0, 0, 0.5), -1, {}},
        {"a whole surface", false, SurfPick<double>(0), -1, {}},
        {"an edge of no surface", false, SurfPick<double>(9, 0, 0, 0.5), -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoundDrive d;
        d.Surface(kFloorA);
        d.Surface(kWallB);
        d.Surface(kFloorC);
        if (c.withD) d.Surface(kFloorD);
        RoundTool& t = d.Tool();
        ASSERT_EQ(t.AddPick(c.pick, 1), c.answer);
        if (c.answer < 0) {
            EXPECT_EQ(t.m_zones.Count(), 0);
            EXPECT_EQ(t.m_hnds.Count(), 0);
            continue;
        }
        const RoundZone& z = d.Z(0);
        EXPECT_EQ(z.m_kind, FILLET_HND_EDGE);
        EXPECT_EQ(std::vector<int>({z.First()->ItemI(), z.Second()->ItemI()}), c.surfaces);
        EXPECT_TRUE(z.First()->IsSurfEdgI() && z.Second()->IsSurfEdgI());
        EXPECT_DOUBLE_EQ(z.CalcThreshAngle(), kPi / 2);
        EXPECT_EQ(z.m_radiusHnd.Obj()->m_pos, V3(0.5, 0, 0));
        // The edge picked on either surface hits the zone, other edges do not.
        EXPECT_EQ(z.PickedI(SurfPick<double>(0, 0, 0, 0.2)), 0);
        EXPECT_EQ(z.PickedI(SurfPick<double>(1, 0, 0, kNoT)), 0);
        EXPECT_EQ(z.PickedI(SurfPick<double>(0, 0, 1, 0.5)), -1);
        EXPECT_EQ(z.PickedI(PolPick<double>(0, 0, 0.5)), -1);
        EXPECT_TRUE(t.IsRoundValid());
    }
    // Anything but a curve segment or a surface edge.
    RoundDrive d;
    d.Curve({V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0)});
    for (const Pick* p :
         std::initializer_list<const Pick*>{new PolPick<double>(0, 0, 0.5), new CurPick<double>(0, -1, -1, kNoT),
                                            new CurPick<double>(0, 0, 0, kNoT)}) {
        std::unique_ptr<const Pick> own(p);
        EXPECT_EQ(d.Tool().AddPick(*p, 1), -1);
    }
    EXPECT_EQ(d.Tool().m_zones.Count(), 0);
}

TEST(RoundTool, ExportFilletAndTheOwnersRead)
{
    RoundDrive d;
    RoundTool& t = d.Tool();
    d.Surface(kFloorA);
    d.Surface(kWallB);
    d.Curve({V3(-1, 0, 5), V3(0, 0, 5), V3(0, 1, 5)});
    Container<HndParam> out;
    EXPECT_FALSE(t.ExportFillet(out, 0.0));
    // Curve zones are not exported.
    ASSERT_EQ(t.AddPick(CurPick<double>(0, 0, -1, 0.9), 1), 0);
    EXPECT_FALSE(t.ExportFillet(out, 0.0));
    EXPECT_EQ(out.Count(), 0);
    ASSERT_EQ(t.AddPick(SurfPick<double>(1, 0, 0, 0.5), 1), 1);
    d.Z(0).m_radiusHnd.Obj()->SetValue(0.2);
    d.Z(1).m_radiusHnd.Obj()->SetValue(0.3);
    ASSERT_TRUE(t.ExportFillet(out, 0.0));
    ASSERT_EQ(out.Count(), 1);
    const Pick* p = out[0]->Pick();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsSurfEdgI());
    EXPECT_EQ(std::vector<int>({p->ItemI(), p->Ih(), p->EdgI()}), std::vector<int>({1, 0, 0}));
    EXPECT_EQ(out[0]->value, 0.3);

    // The owner reads both: the fillet parameters and the curve zones' radii.
    d.owner->Dirty();
    d.owner->Refresh();
    EXPECT_TRUE(d.owner->m_hasFillet);
    ASSERT_EQ(d.owner->m_fillet.Count(), 1);
    EXPECT_EQ(d.owner->m_fillet[0]->value, 0.3);
    EXPECT_EQ(d.owner->m_corners, (std::vector<std::pair<int, double>>{{1, 0.2}}));
}

TEST(RoundTool, DrawingByKind)
{
    RoundDrive d;
    RoundTool& t = d.Tool();
    d.Curve({V3(-1, 0, 0), V3(0, 0, 0), V3(0, 1, 0)});
    d.Surface(kFloorA);
    d.Surface(kWallB);
    ASSERT_EQ(t.AddPick(CurPick<double>(0, 0, -1, 0.9), 1), 0);
    ASSERT_EQ(t.AddPick(SurfPick<double>(0, 0, 0, 0.5), 1), 1);
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        const int brush = enabled ? BRUSH_GREEN : BRUSH_DARK_GREEN;
        for (int i = 0; i < 2; ++i) const_cast<RoundZone&>(d.Z(i)).SetEnabledDirt(enabled);
        // The corner: the halves of both segments at the corner, each with its two points.
        RecViewport corner(RecHost::LightWave);
        corner.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
        d.Z(0).Draw(corner, fc_DrawZoneFlag(3), 0);
        const std::vector<RecCall> lines = corner.Of(RecCall::Line);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].a, V3(-0.5, 0, 0));
        EXPECT_EQ(lines[0].b, V3(0, 0, 0));
        EXPECT_EQ(lines[1].a, V3(0, 0, 0));
        EXPECT_EQ(lines[1].b, V3(0, 0.5, 0));
        EXPECT_EQ(corner.Count(RecCall::Pnt), 4);
        EXPECT_EQ(corner.Count(RecCall::Text), 0);
        for (const RecCall& l : lines) EXPECT_EQ(l.brush, brush);
        // The edge: its whole segment, from (0, 0, 0) to (1, 0, 0).
        RecViewport edge(RecHost::LightWave);
        edge.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
        d.Z(1).Draw(edge, fc_DrawZoneFlag(3), 1);
        const std::vector<RecCall> edgeLines = edge.Of(RecCall::Line);
        ASSERT_FALSE(edgeLines.empty());
        EXPECT_EQ(edgeLines.front().a, V3(0, 0, 0));
        EXPECT_EQ(edgeLines.back().b, V3(1, 0, 0));
        for (const RecCall& l : edgeLines) EXPECT_EQ(l.brush, brush);
        EXPECT_EQ(edge.Count(RecCall::Pnt), 0);
    }
    // Picks left stale by a refill of the engine draw, hit and measure nothing.
    RoundZone stale(t, t.Mode(), FILLET_HND_CORNER, CurPick<double>(7, 0, 1, kNoT), CurPick<double>(7, 1, 0, kNoT),
                    *t.TagValueAt(RoundTool::kRoundValType), *t.TagValueAt(RoundTool::kRayValType));
    RecViewport vp(RecHost::LightWave);
    stale.Draw(vp, fc_DrawZoneFlag(0), 0);
    EXPECT_EQ(vp.Count(RecCall::Line) + vp.Count(RecCall::Pnt), 0);
    EXPECT_EQ(stale.PickedI(CurPick<double>(7, 0, -1, 0.9)), -1);
    EXPECT_EQ(stale.CalcThreshAngle(), 0.0);
    EXPECT_EQ(stale.m_radiusHnd.Obj()->m_pos, V3(0, 0, 0));
}
