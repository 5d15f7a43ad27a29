/*
 * Checks how the profile tool joins curve segments and surface edges into chains whose vertices
 * carry a radius and an angle, and how those chains become rails. ProfileDrive fills the engine,
 * allocates its topology and then gives the owner a tool over it, so the item numbers follow the
 * order of creation. Picks come in through AddPick, ProcessingPicks or scripted events; the zones
 * keep the chain, its vertices and their handles, and the export reads all three. Two export tests
 * build a second result by another route and compare the two byte for byte, so both routes must
 * give identical numbers, not merely close ones.
 */
#include "core/tools/ProfileTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Curs.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsCurve.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SurfPick.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/options/Options.h"
#include "core/scene/PntPick.h"
#include "core/scene/ValType.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

#include <memory>
#include <string>
#include <utility>
#include <vector>

static_assert(ProfileTool::kShortKey == 0xaef1d56a75ea0506ULL);
static_assert(ProfileTool::kBaseShortKey == EditTool::kShortKey);
static_assert(ProfileZone::kShortKey == 0xab0a981079d2274cULL);
static_assert(ProfileZone::kBaseShortKey == Zone::kShortKey);
// A chain entry and a vertex are separate branches under HPick: ChainHPick derives from it
// directly, while ProfileHPick comes through PosHPick. An entry is therefore not a PosHPick; it
// refers to two of them.
static_assert(HPick::kBaseShortKey == HCell::kShortKey && PosHPick::kBaseShortKey == HPick::kShortKey);
static_assert(ChainHPick::kBaseShortKey == HPick::kShortKey && ProfileHPick::kBaseShortKey == PosHPick::kShortKey);
// Positions 2 and 3 are those of "Mode" and "ProfValType" in the tag list, after the two tags
// "Fix" and "DrawZoneFlag".
static_assert(ProfileTool::kTagCount == 4 && ProfileTool::kMode == 2 && ProfileTool::kProfValType == 3);
static_assert(ProfileHPick::kTagCount == 2 && ProfileHPick::kRadius == 0 && ProfileHPick::kAngle == 1);
static_assert(ProfileTool::kPickMask == 528);
static_assert(ChainHPick::kGrow == 16);

namespace {

using V3 = Vec3<double>;
using Pick = GeomPick<double>;
constexpr double kNoT = Pick::kNoT;

// The LightWave scene, its engine holding a polyline of three unit segments along x in the front
// plane (curve 0, (0, 0, 0) to (3, 0, 0)), a separate unit line (curve 1, (0, 2, 0) to (1, 2, 0))
// and a unit square surface at x 4 to 5 (edges 0 to 3 of its loop from (4, 0, 0) anticlockwise);
// an owner holds a profile tool over the engine.
struct ProfileDrive {
    // As in any such setup the geometry comes first, then AllocTopo, then the tool. The numbers
    // follow from the order here: curve 0 has segments 0 to 2, curve 1 has segment 0, and the
    // square is surface 0.
    ProfileDrive() : scene(ToolBranch::LightWave, options.Obj()->snapOptions)
    {
        owner = new ProfileOwnerObj();
        scene.AddObjNode("owner", owner);
        CSnap& e = *scene.Engine();
        VectorArray<V3, double> v;
        for (double x : {0.0, 1.0, 2.0, 3.0}) v.Add(V3(x, 0, 0), 4);
        e.m_curs.AddPolyLine(v, false, 1, 4);
        VectorArray<V3, double> w;
        for (double x : {0.0, 1.0}) w.Add(V3(x, 2, 0), 4);
        e.m_curs.AddPolyLine(w, false, 1, 4);
        // The corners go in loop order, so edge e runs from corner e to corner e + 1 and edge 3
        // returns to (4, 0, 0).
        DynamicArray<int> surf;
        for (const V3& p : {V3(4, 0, 0), V3(5, 0, 0), V3(5, 1, 0), V3(4, 1, 0)})
            surf.Add(e.m_polys.pnts.AddPoint(p, 16), 4);
        FSurf* s = new FSurf(e.m_polys.pnts);
        s->AllocPolygon(surf);
        e.m_polys.surfs.Move(s, 4);
        e.AllocTopo();
        owner->SetTool(new ProfileTool(e));
    }
    ProfileTool& Tool() const { return *owner->ToolP(); }
    // The cast and the index are unchecked, so i must be below the tool's zone count.
    ProfileZone& Z(int i) const { return static_cast<ProfileZone&>(*Tool().m_zones[i]); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }

    ToolTestScene scene;
    ProfileOwnerObj* owner = nullptr;
};

// The parameter 0.5 makes it a pick on the segment; a curve pick with segment -1 and kNoT stands
// for the whole curve and is refused.
CurPick<double> Seg(int cur, int seg) { return CurPick<double>(cur, seg, -1, 0.5); }
SurfPick<double> Edg(int e) { return SurfPick<double>(0, 0, e, 0.5); }

// The positions of a chain's vertices: the first entry's start, then every entry's end.
std::vector<V3> ChainPositions(const ProfileZone& z)
{
    // A chain of n entries gives n + 1 positions, and an empty one gives none. A closed chain
    // shows its first position again at the end, so the square's four edges give five.
    std::vector<V3> out;
    for (int i = 0; i < z.m_chain.Count(); ++i) {
        if (i == 0) out.push_back(z.m_chain[0]->m_prev.Obj()->m_pos);
        out.push_back(z.m_chain[i]->m_next.Obj()->m_pos);
    }
    return out;
}

// Gives the edge numbers alone, without the item, so it cannot tell segment 0 of curve 0 from
// segment 0 of curve 1.
std::vector<int> ChainEdges(const ProfileZone& z)
{
    std::vector<int> out;
    for (int i = 0; i < z.m_chain.Count(); ++i) out.push_back(z.m_chain[i]->Pick()->EdgI());
    return out;
}

// The index follows the order in which the vertices were made, not the chain. After the picks of
// segments 1, 2 and 0, index 3 is the far end of segment 2 at (3, 0, 0), although the reversed
// chain starts there.
ProfileHPick& Vertex(const ProfileZone& z, int i) { return *static_cast<ProfileHPick*>(z.m_vertices.ArrayC()[i]); }

// Writes straight into the value cells, without the handle or an event, so the tests can set
// numbers that no drag produced.
void SetRadAng(ProfileHPick& p, double r, double a)
{
    static_cast<DblCell*>(p.TagValueAt(ProfileHPick::kRadius)->Value())->ValueM() = r;
    static_cast<DblCell*>(p.TagValueAt(ProfileHPick::kAngle)->Value())->ValueM() = a;
}

// Returns the tool's own cell by reference, so a reference taken once shows later changes by
// Refresh or DefaultTags.
const ValType& TypeOf(const ProfileTool& t)
{
    return *static_cast<const ValType*>(t.TagValueAt(ProfileTool::kProfValType)->Value());
}

class ProfileToolTest : public ::testing::Test {
protected:
    // Lives as long as the fixture object, of which GoogleTest makes one per test.
    OptionsReset m_opts;
};

TEST_F(ProfileToolTest, TagsModeAndValueType)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(ProfileTool::kShortKey));
    ProfileTool* plain = dynamic_cast<ProfileTool*>(made.get());
    ASSERT_NE(plain, nullptr);
    const char* names[] = {"Fix", "DrawZoneFlag", "Mode", "ProfValType"};
    // An ASSERT, because the loop below reads four tags by index.
    ASSERT_EQ(plain->TagCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(plain->TagAt(i)->Name().Text(), names[i]) << i;
    EXPECT_EQ(plain->PickMask(), 528u);
    EXPECT_EQ(plain->SnapM(), nullptr);
    // The cell is made at -1; Reset (run by the constructors) sets 0.
    EXPECT_EQ(ec_RadAngMode().Int(), -1);
    EXPECT_EQ(plain->Mode(), 0);
    // Without an engine there was no refresh: the value type is as made.
    EXPECT_EQ(TypeOf(*plain).Type(), ValType().Type());
    // DefaultTags keeps "Mode".
    *plain->TagValueAt(ProfileTool::kMode)->IntM() = 1;
    // The mode was set to 1 beforehand, so a default written over it would show as 0 in the next
    // check.
    plain->DefaultTags();
    EXPECT_EQ(plain->Mode(), 1);
    // AllocTags adds nothing to a whole cell.
    plain->AllocTags();
    EXPECT_EQ(plain->TagCount(), 4);

    // With an engine the tool has been refreshed once by now, so mode 0 has already reached the
    // value type: a distance that may not be negative.
    ProfileDrive d;
    EXPECT_EQ(d.Tool().Mode(), 0);
    const ValType& t = TypeOf(d.Tool());
    EXPECT_EQ(t.Type(), ValType::kDistance);
    EXPECT_EQ(t.Adjust(), 0);
    EXPECT_EQ(t.Range(), ValType::kNotNegative);
    // DefaultTags reaches the value type's own defaults ("Range" 0) and leaves "Mode".
    *d.Tool().TagValueAt(ProfileTool::kMode)->IntM() = 1;
    d.Tool().DefaultTags();
    // The range falls from kNotNegative to 0 because nothing refreshes the tool between
    // DefaultTags and this check.
    EXPECT_EQ(t.Range(), 0);
    EXPECT_EQ(d.Tool().Mode(), 1);
    // A vertex outside any zone still has both tags, with values of 0.
    ProfileHPick vertex;
    EXPECT_STREQ(vertex.TagAt(ProfileHPick::kRadius)->Name().Text(), "Radius");
    EXPECT_STREQ(vertex.TagAt(ProfileHPick::kAngle)->Name().Text(), "Angle");
    EXPECT_NE(dynamic_cast<DistCell*>(vertex.TagValueAt(ProfileHPick::kRadius)->Value()), nullptr);
    EXPECT_EQ(vertex.Radius(), 0.0);
    EXPECT_EQ(vertex.Angle(), 0.0);
}

TEST_F(ProfileToolTest, OnlyEdgesArePicked)
{
    ProfileDrive d;
    struct Case {
        const char* what;
        std::unique_ptr<Pick> pick;
    };
    // The rows fail for different reasons: points and polygons are the wrong kind, whole curves
    // and surfaces name no edge, and the last row is well formed but names curve 7 while the
    // engine holds curves 0 and 1.
    Case cases[] = {
        {"a curve point", std::make_unique<PntCurPick<double>>(0)},
        {"a surface point", std::make_unique<PntSurfPick<double>>(0)},
        {"a polygon", std::make_unique<PolPick<double>>(0, V3(0, 0, 0))},
        {"a whole curve", std::make_unique<CurPick<double>>(0, -1, -1, kNoT)},
        {"a whole surface", std::make_unique<SurfPick<double>>(0)},
        {"a segment the engine does not hold", std::make_unique<CurPick<double>>(7, 0, -1, 0.5)},
    };
    for (Case& c : cases) EXPECT_EQ(d.Tool().AddPick(*c.pick, 1), -1) << c.what;
    EXPECT_EQ(d.Tool().m_zones.Count(), 0);
}

TEST_F(ProfileToolTest, CurveChainsGrowAtBothEndsAndAnswerTheLastIndex)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    std::vector<int> answers;
    // The tool's AddPick answers the index of the zone that took the pick, not the place in its
    // chain.
    for (const CurPick<double>& p : {Seg(0, 1), Seg(1, 0), Seg(0, 2)}) answers.push_back(t.AddPick(p, 1));
    // The separate line starts its own zone; segment 2 joins the tail of zone 0.
    EXPECT_EQ(answers, (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(t.m_zones.Count(), 2);
    EXPECT_EQ(d.Z(0).Type(), 64);
    EXPECT_EQ(ChainEdges(d.Z(0)), (std::vector<int>{1, 2}));
    // Segment 0 meets the chain's start: the chain is reversed and the edge appended last.
    EXPECT_EQ(d.Z(0).AddPick(Seg(0, 0)), 2);
    // The chain ran from x 1 to x 3. Segment 0 touches it at x 1, so the order becomes 2, 1 and
    // segment 0 follows at the new tail. The zone's AddPick thus answers 2, the last index, even
    // for an edge that met the head.
    EXPECT_EQ(ChainEdges(d.Z(0)), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(ChainPositions(d.Z(0)), (std::vector<V3>{V3(3, 0, 0), V3(2, 0, 0), V3(1, 0, 0), V3(0, 0, 0)}));
    // Curve segments get their own vertex at each end, each with a handle at its point.
    EXPECT_EQ(d.Z(0).m_vertices.Count(), 6);
    // Three segments with two ends each make six handles, although only four different points are
    // involved.
    EXPECT_EQ(d.Z(0).m_hnds.Count(), 6);
    // The tool's list holds the handles of both zones: 6 + 2 = 8.
    EXPECT_EQ(t.m_hnds.Count(), 8);
    for (int i = 0; i < d.Z(0).m_vertices.Count(); ++i)
        EXPECT_EQ(Vertex(d.Z(0), i).HndP()->m_pos, Vertex(d.Z(0), i).m_pos);
    EXPECT_FALSE(ChainHPick::IsClosed(d.Z(0).m_chain));
    EXPECT_TRUE(ChainHPick::IsChainValid(d.Z(0).m_chain));
    // Out of order the chain no longer runs head to tail.
    std::swap(d.Z(0).m_chain.ArrayM()[0], d.Z(0).m_chain.ArrayM()[2]);
    // The entries still point from high x to low x. With the order turned round, the first one
    // ends at x 0 while the second starts at x 2.
    EXPECT_FALSE(ChainHPick::IsChainValid(d.Z(0).m_chain));
    // Undone, because the checks below count on the chain order 2, 1, 0.
    std::swap(d.Z(0).m_chain.ArrayM()[0], d.Z(0).m_chain.ArrayM()[2]);
    EXPECT_EQ(d.Z(0).PickedI(Seg(0, 1)), 1);
    EXPECT_EQ(d.Z(0).PickedI(Seg(1, 0)), -1);
    // Zone 1 lies at y 2 and does not touch this segment. A zone refuses an unconnected edge,
    // where the tool would open another zone for it.
    EXPECT_EQ(d.Z(1).AddPick(Seg(0, 1)), -1);
    Container<Pick> picks;
    EXPECT_TRUE(d.Z(0).ExportPicks(picks));
    ASSERT_EQ(picks.Count(), 3);
    // The picks come out in chain order, not in the order they were made.
    EXPECT_EQ(picks[0]->EdgI(), 2);
    EXPECT_EQ(picks[2]->EdgI(), 0);
    VectorArray<V3, double> cp;
    EXPECT_FALSE(d.Z(0).ExportCP(cp));
    ProfileZone other;
    EXPECT_FALSE(d.Z(0).AddProfile(other));
}

TEST_F(ProfileToolTest, AClosedSegmentJoinsNoChain)
{
    ProfileDrive d;
    // These pointers belong to the engine's curves and are only borrowed here.
    const BaseSegment<double>* first = d.scene.Engine()->PickSeg(Seg(0, 0));
    const BaseSegment<double>* second = d.scene.Engine()->PickSeg(Seg(0, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A chain and its vertices can be filled without a zone or a tool, since AddEdgPickToChain is
    // static and gets both lists from the caller.
    Container<ChainHPick> chain;
    Container<PosHPick> vertices;
    const PosHPick tmpl;
    ASSERT_EQ(ChainHPick::AddEdgPickToChain(chain, vertices, tmpl, first, Seg(0, 0)), 0);
    // A pick whose segment was not found arrives as a null pointer and is refused with -1.
    EXPECT_EQ(ChainHPick::AddEdgPickToChain(chain, vertices, tmpl, nullptr, Seg(0, 1)), -1);
    // A closed segment on the same points: its start meets the tail, yet it is refused.
    BaseSegment<double>& s = const_cast<BaseSegment<double>&>(*second);
    // Built on the same two point indices as the real segment, so that only the closed flag, set
    // by hand on the next line, sets it apart.
    NurbsSegment<double> ring(d.scene.Engine()->m_curs.pnts.pos, s[0], s[1]);
    ring.closed = true;
    ASSERT_TRUE(ring.IsClosed());
    EXPECT_EQ(ChainHPick::AddEdgPickToChain(chain, vertices, tmpl, &ring, Seg(0, 1)), -1);
    // Still the two vertices of the first segment: a refusal adds none.
    EXPECT_EQ(vertices.Count(), 2);
    // The same pick with the open segment is taken, which shows that the refusal above was due to
    // the closed flag and not to the pick.
    EXPECT_EQ(ChainHPick::AddEdgPickToChain(chain, vertices, tmpl, second, Seg(0, 1)), 1);
    EXPECT_EQ(vertices.Count(), 4);
}

TEST_F(ProfileToolTest, TheNewEndTakesTheTailValues)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    ASSERT_EQ(t.AddPick(Seg(0, 0), 1), 0);
    ProfileZone& z = d.Z(0);
    // Set before the chain grows, because the values are taken over at the moment the next edge is
    // added.
    SetRadAng(*static_cast<ProfileHPick*>(z.m_chain[0]->m_next.Obj()), 0.25, 0.5);
    ASSERT_EQ(z.AddPick(Seg(0, 1)), 1);
    // This is the new segment's own start vertex. Curve segments do not share vertices, so it lies
    // at (1, 0, 0) beside the old tail vertex and starts from zero.
    const ProfileHPick& joint = *static_cast<ProfileHPick*>(z.m_chain[1]->m_prev.Obj());
    const ProfileHPick& end = *static_cast<ProfileHPick*>(z.m_chain[1]->m_next.Obj());
    EXPECT_EQ(joint.Radius(), 0.0);
    // The old tail's 0.25 and 0.5 go to the new outer end at x 2, not to the joint.
    EXPECT_EQ(end.Radius(), 0.25);
    EXPECT_EQ(end.Angle(), 0.5);
    EXPECT_EQ(end.m_pos, V3(2, 0, 0));
}

TEST_F(ProfileToolTest, ClosedSurfaceChainReusesItsFirstVertex)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    std::vector<int> answers;
    for (int e : {0, 1, 2}) answers.push_back(t.AddPick(Edg(e), 1));
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 0}));
    ProfileZone& z = d.Z(0);
    // Surface edges share their vertices.
    EXPECT_EQ(z.m_vertices.Count(), 4);
    // The same object, not just the same place: three surface edges need 3 + 1 = 4 vertices, where
    // three curve segments need 6.
    EXPECT_EQ(z.m_chain[1]->m_prev.Obj(), z.m_chain[0]->m_next.Obj());
    EXPECT_FALSE(ChainHPick::IsClosed(z.m_chain));
    // Edge 3 meets the chain at both ends. It is appended as entry 3 and takes the first entry's
    // start as its end, so the count stays at 4 and the chain counts as closed.
    EXPECT_EQ(z.AddPick(Edg(3)), 3);
    EXPECT_EQ(z.m_vertices.Count(), 4);
    EXPECT_EQ(z.m_chain[3]->m_next.Obj(), z.m_chain[0]->m_prev.Obj());
    EXPECT_TRUE(ChainHPick::IsClosed(z.m_chain));
    EXPECT_TRUE(ChainHPick::IsChainValid(z.m_chain));
    // Four vertices but five positions, since the walk ends on the vertex it started from.
    EXPECT_EQ(ChainPositions(z), (std::vector<V3>{V3(4, 0, 0), V3(5, 0, 0), V3(5, 1, 0), V3(4, 1, 0), V3(4, 0, 0)}));
    for (int e : {0, 1, 2, 3}) EXPECT_EQ(z.AddPick(Edg(e)), -1) << e;
    EXPECT_EQ(z.m_chain.Count(), 4);
    // A refused edge leaves no vertex or handle behind.
    EXPECT_EQ(z.m_vertices.Count(), 4);
    // One handle per vertex, so a shared vertex has a single handle.
    EXPECT_EQ(z.m_hnds.Count(), 4);
}

// The zones' edge table answers as PickedI does while the chains grow at either end, before it
// is built, and after the chain was filled behind its back; picks handed in again add nothing.
TEST_F(ProfileToolTest, HoldsAnswersAsPickedIAndRehandedPicksAddNothing)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    // Includes picks that can never be held: segment 1 of curve 1 and curve 2 do not exist, and
    // the last one names no segment.
    const CurPick<double> curves[] = {
        Seg(0, 0), Seg(0, 1), Seg(0, 2), Seg(1, 0), Seg(1, 1), Seg(2, 0), CurPick<double>(0, -1, -1, kNoT)};
    const SurfPick<double> edges[] = {Edg(0), Edg(1), Edg(2), Edg(3), SurfPick<double>(0, 0, -1, kNoT)};
    // Compares Holds with the search by PickedI for each pick in each zone that exists at the time
    // of the call. The table is checked after the Holds calls, when a table out of step with the
    // chain should have been rebuilt.
    auto agree = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int z = 0; z < t.m_zones.Count(); ++z) {
            for (const CurPick<double>& p : curves) EXPECT_EQ(d.Z(z).Holds(p), d.Z(z).PickedI(p) >= 0) << p.EdgI();
            for (const SurfPick<double>& p : edges) EXPECT_EQ(d.Z(z).Holds(p), d.Z(z).PickedI(p) >= 0) << p.EdgI();
            EXPECT_TRUE(d.Z(z).IsEdgeTableValid());
        }
    };
    // Segment 1, then 2 at the tail, then 0 at the head (the chain reversed); the square's edges.
    EXPECT_EQ(t.AddPick(Seg(0, 1), 1), 0);
    agree("one edge");
    EXPECT_EQ(t.AddPick(Seg(0, 2), 1), 0);
    EXPECT_EQ(t.AddPick(Edg(1), 1), 1);
    agree("two zones");
    // Growth at the head reverses the chain and so moves the entries already in it, which the
    // table has to survive.
    EXPECT_EQ(t.AddPick(Seg(0, 0), 1), 0);
    EXPECT_EQ(t.AddPick(Edg(2), 1), 1);
    // Edge 0 ends at (5, 0, 0), where the chain of edges 1 and 2 begins, so this zone is reversed
    // as well.
    EXPECT_EQ(t.AddPick(Edg(0), 1), 1);
    EXPECT_EQ(ChainEdges(d.Z(0)), (std::vector<int>{2, 1, 0}));
    agree("grown at both ends");
    // Segment 0 of curve 0 and edge 0 of surface 0 share both numbers. Each zone must answer for
    // its own kind only.
    EXPECT_TRUE(d.Z(0).Holds(Seg(0, 0)));
    EXPECT_FALSE(d.Z(0).Holds(Seg(1, 0)));
    EXPECT_FALSE(d.Z(0).Holds(Edg(0)));
    EXPECT_TRUE(d.Z(1).Holds(Edg(0)));
    EXPECT_FALSE(d.Z(1).Holds(Seg(0, 0)));
    // An entry moved in behind AddPick's back: the count differs, the table is made again.
    EXPECT_EQ(ChainHPick::AddEdgPickToChain(d.Z(1).m_chain, d.Z(1).m_vertices, Vertex(d.Z(1), 0),
                                            d.scene.Engine()->PickSeg(Edg(3)), Edg(3)),
              3);
    agree("filled behind its back");
    EXPECT_TRUE(d.Z(1).Holds(Edg(3)));
    // The same picks handed to the tool again: every one is held, nothing is added.
    Container<Pick> picks;
    // The picks of both zones collect in one container, since ExportPicks adds to what is there: 3
    // + 4 = 7.
    for (int z = 0; z < t.m_zones.Count(); ++z) ASSERT_TRUE(d.Z(z).ExportPicks(picks));
    ASSERT_EQ(picks.Count(), 7);
    // Handing in a held pick must not toggle it off, as a click on a held edge would. In this mode
    // it is passed over and the chains keep their lengths.
    t.ProcessingPicks(picks, EDIT_PICK_ADD);
    ASSERT_EQ(t.m_zones.Count(), 2);
    EXPECT_EQ(d.Z(0).m_chain.Count(), 3);
    EXPECT_EQ(d.Z(1).m_chain.Count(), 4);
    EXPECT_EQ(t.m_pickMode, EDIT_PICK_ADD);
    agree("picks handed in again");
}

TEST_F(ProfileToolTest, ExportRadAngGivesOneEntryPerVertex)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    // A zone without vertices exports nothing and still answers true, since no radius was too
    // small.
    ProfileZone empty;
    VectorArray<Vec2<double>, double> out;
    EXPECT_TRUE(empty.ExportRadAng(out));
    EXPECT_EQ(out.m_count, 0);
    for (int e : {0, 1, 2, 3}) t.AddPick(Edg(e), 1);
    ProfileZone& z = d.Z(0);
    // Every radius 0.
    EXPECT_FALSE(z.ExportRadAng(out));
    // The very first radius is 0, so the export stops before it writes an entry.
    EXPECT_EQ(out.m_count, 0);
    for (int i = 0; i < 4; ++i) SetRadAng(Vertex(z, i), 0.5 + i, 0.1 * i);
    EXPECT_TRUE(z.ExportRadAng(out));
    // Four vertices, yet five entries: the closed chain ends on its first vertex, whose values are
    // given once more.
    ASSERT_EQ(out.m_count, 5);
    const double radii[] = {0.5, 1.5, 2.5, 3.5, 0.5};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(out.m_array[k].x, radii[k]) << k;
    EXPECT_EQ(out.m_array[2].y, 0.1 * 2);
    // A radius below 1e-10 ends the export there.
    SetRadAng(Vertex(z, 2), 0.9e-10, 0.0);
    // Sets the count back so that the next check sees this export alone.
    out.m_count = 0;
    EXPECT_FALSE(z.ExportRadAng(out));
    // Vertices 0 and 1 were written before vertex 2 stopped the export. After a false answer the
    // list is therefore partly filled, not empty.
    EXPECT_EQ(out.m_count, 2);
    // The limit itself is still accepted; only a radius below 1e-10 stops the export.
    SetRadAng(Vertex(z, 2), 1e-10, 0.0);
    out.m_count = 0;
    EXPECT_TRUE(z.ExportRadAng(out));
}

TEST_F(ProfileToolTest, ModeSwitchesTheHandlesBetweenRadiusAndAngle)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    t.AddPick(Seg(0, 0), 1);
    t.AddPick(Edg(0), 1);
    // True if the handle of each vertex in both zones edits the tag at this position of its own
    // vertex. The tags are compared by address, so equal values in another tag do not count.
    auto boundTo = [&](int position) {
        for (int z = 0; z < 2; ++z)
            for (int i = 0; i < d.Z(z).m_vertices.Count(); ++i) {
                const ProfileHPick& v = Vertex(d.Z(z), i);
                if (v.HndP()->m_val.m_valTag.Obj() != v.TagValueAt(position)) return false;
            }
        return true;
    };
    ASSERT_TRUE(boundTo(ProfileHPick::kRadius));
    struct Step {
        int mode;
        int type;
        int position;
    };
    // A mode outside 0 and 1 (a stored record reads one as -1) switches nothing.
    for (const Step& s :
         {Step{1, ValType::kAngle, ProfileHPick::kAngle}, Step{-1, ValType::kAngle, ProfileHPick::kAngle},
          Step{0, ValType::kDistance, ProfileHPick::kRadius}}) {
        SCOPED_TRACE(s.mode);
        *t.TagValueAt(ProfileTool::kMode)->IntDirt() = s.mode;
        // Writing the mode only marks it; the value type and the handles change in the refresh.
        t.Refresh();
        // Mode -1 follows mode 1 on purpose: the type must stay at angle rather than fall back to
        // distance.
        EXPECT_EQ(TypeOf(t).Type(), s.type);
        EXPECT_EQ(TypeOf(t).Adjust(), 0);
        EXPECT_TRUE(boundTo(s.position));
    }
    // Made while the type was angle, a vertex's handle is on "Angle".
    *t.TagValueAt(ProfileTool::kMode)->IntDirt() = 1;
    t.Refresh();
    // Touches neither of the first two zones and so becomes zone 2, made after the switch to
    // angle.
    ASSERT_EQ(t.AddPick(Seg(1, 0), 1), 2);
    EXPECT_EQ(Vertex(d.Z(2), 0).HndP()->m_val.m_valTag.Obj(), Vertex(d.Z(2), 0).TagValueAt(ProfileHPick::kAngle));
    EXPECT_EQ(Vertex(d.Z(2), 0).HndP()->m_val.Kind(), ValType::kAngle);
}

TEST_F(ProfileToolTest, ExportCurISortedAndUnique)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    for (const CurPick<double>& p : {Seg(1, 0), Seg(0, 1), Seg(0, 2)}) t.AddPick(p, 1);
    t.AddPick(Edg(0), 1);
    // Starts with 5 and 1 in it. The curve picks bring 1, 0 and 0, so the export has to put 0 in
    // front and add neither a second 0 nor a second 1.
    DynamicArray<int> out;
    out.Add(5, 4);
    out.Add(1, 4);
    t.ExportCurI(out);
    EXPECT_EQ(std::vector<int>(out.m_array, out.m_array + out.m_count), (std::vector<int>{0, 1, 5}));
}

TEST_F(ProfileToolTest, OwnerReadsOneRailPerZone)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    // With no zones there is nothing to read, and the answer is false.
    EXPECT_FALSE(d.owner->ReadRails());
    // Segment 0 comes last and turns the chain round, so the first rail starts at x 3 and runs
    // down to x 0.
    for (const CurPick<double>& p : {Seg(0, 1), Seg(0, 2), Seg(0, 0)}) t.AddPick(p, 1);
    for (int e : {0, 1, 2, 3}) t.AddPick(Edg(e), 1);
    ASSERT_EQ(t.m_zones.Count(), 2);
    // Only the square's vertices get values. The first rail's radii and angles stay 0 and are
    // exported all the same, unlike in ExportRadAng, which stops at a zero radius.
    for (int i = 0; i < 4; ++i) SetRadAng(Vertex(d.Z(1), i), 0.5 + i, -0.25 * i);
    // A moved handle is where the rail point goes.
    Vertex(d.Z(0), 3).HndP()->m_pos = V3(3, 0.5, 0);
    d.owner->Dirty();
    d.owner->Refresh();
    ProfileOwnerObj& o = *d.owner;
    ASSERT_EQ(o.m_rails.Count(), 2);
    // The open curve chain: every vertex; the closed surface chain without its repeated end.
    EXPECT_EQ(std::vector<int>(o.m_rails[0]->m_array, o.m_rails[0]->m_array + o.m_rails[0]->m_count),
              (std::vector<int>{0, 1, 2, 3}));
    // The second rail's indices go on from the first, since all rails share one list of points,
    // radii and angles.
    EXPECT_EQ(std::vector<int>(o.m_rails[1]->m_array, o.m_rails[1]->m_array + o.m_rails[1]->m_count),
              (std::vector<int>{4, 5, 6, 7}));
    // The first point has y 0.5 from the moved handle, while the vertex itself was left at y 0.
    const V3 points[] = {V3(3, 0.5, 0), V3(2, 0, 0), V3(1, 0, 0), V3(0, 0, 0),
                         V3(4, 0, 0),   V3(5, 0, 0), V3(5, 1, 0), V3(4, 1, 0)};
    ASSERT_EQ(o.m_railPoints.m_count, 8);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(o.m_railPoints.m_array[k], points[k]) << k;
    const double radii[] = {0, 0, 0, 0, 0.5, 1.5, 2.5, 3.5};
    const double angles[] = {0, 0, 0, 0, 0, -0.25, -0.5, -0.75};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(o.m_radii[k], radii[k]) << k;
        EXPECT_EQ(o.m_angles[k], angles[k]) << k;
    }
    // One curve per zone, its segments in chain direction on the curves' own points.
    const Curs& curs = *o.m_railCurs;
    ASSERT_EQ(curs.curs.Count(), 2);
    const int counts[] = {3, 4};
    // The curves follow the engine's segments, not the handles: the first start is (3, 0, 0)
    // although its rail point is (3, 0.5, 0). The first row's fourth place is not read, since
    // counts limits the loop to 3.
    const V3 starts[2][4] = {{V3(3, 0, 0), V3(2, 0, 0), V3(1, 0, 0)},
                             {V3(4, 0, 0), V3(5, 0, 0), V3(5, 1, 0), V3(4, 1, 0)}};
    for (int c = 0; c < 2; ++c) {
        const Cur& cur = *curs.curs[c];
        ASSERT_EQ(cur.segs.Count(), counts[c]) << c;
        for (int k = 0; k < counts[c]; ++k) {
            BaseSegment<double>& s = *cur.segs.m_array[k];
            V3 p;
            s.CalcStartCP(p);
            EXPECT_EQ(p, starts[c][k]) << c << " " << k;
            // The segment's index must lie within the curves' own point list, and the point stored
            // there must match the control point exactly.
            for (int j = 0; j < s.Count(); ++j) {
                ASSERT_GE(s[j], 0);
                ASSERT_LT(s[j], curs.pnts.Count());
                s.CalcCP(p, j);
                EXPECT_EQ(curs.pnts.pos.m_array[s[j]], p) << c << " " << k << " " << j;
            }
        }
    }
    // The closed chain's curve ends where it starts.
    const Cur& ring = *curs.curs[1];
    // Compares point indices, so the ring closes on one shared point and not on two equal ones.
    EXPECT_EQ((*ring.segs.m_array[3])[ring.segs.m_array[3]->Count() - 1], (*ring.segs.m_array[0])[0]);
}

// A segment's whole state, as bytes where it is plain data.
void ExpectSameSeg(const BaseSegment<double>& a, const BaseSegment<double>& b, int k)
{
    SCOPED_TRACE(k);
    // On these polymorphic references typeid gives the actual class. A failed ASSERT leaves only
    // this helper; the caller's loop goes on with the next segment.
    ASSERT_EQ(typeid(a), typeid(b));
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.closed, b.closed);
    EXPECT_EQ(a.box.set, b.box.set);
    // Comparing bytes is stricter than ==: it would, for example, tell 0.0 from -0.0.
    EXPECT_EQ(std::memcmp(&a.box.min, &b.box.min, sizeof(V3)), 0);
    EXPECT_EQ(std::memcmp(&a.box.max, &b.box.max, sizeof(V3)), 0);
    EXPECT_EQ(a.bubble.axis, b.bubble.axis);
    EXPECT_EQ(std::memcmp(&a.bubble.center, &b.bubble.center, sizeof(V3)), 0);
    EXPECT_EQ(std::memcmp(&a.bubble.radius, &b.bubble.radius, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&a.bubble.radius2, &b.bubble.radius2, sizeof(double)), 0);
    const auto* na = dynamic_cast<const NurbsSegment<double>*>(&a);
    const auto* nb = dynamic_cast<const NurbsSegment<double>*>(&b);
    ASSERT_EQ(na == nullptr, nb == nullptr);
    // For any other kind of segment the comparison ends here; what follows exists only in NURBS
    // segments.
    if (!na) return;
    // The lengths are asserted first because the memcmp calls below read both arrays by the first
    // segment's counts.
    ASSERT_EQ(na->pnt.m_count, nb->pnt.m_count);
    ASSERT_EQ(na->pw.m_count, nb->pw.m_count);
    ASSERT_EQ(na->knot.m_count, nb->knot.m_count);
    EXPECT_EQ(na->knot.degree, nb->knot.degree);
    EXPECT_EQ(std::memcmp(na->pnt.m_array, nb->pnt.m_array, sizeof(int) * std::size_t(na->pnt.m_count)), 0);
    EXPECT_EQ(std::memcmp(na->pw.m_array, nb->pw.m_array, sizeof(Vec4<double>) * std::size_t(na->pw.m_count)), 0);
    EXPECT_EQ(std::memcmp(na->knot.m_array, nb->knot.m_array, sizeof(double) * std::size_t(na->knot.m_count)), 0);
    // Only the size of the length table is compared. That is enough to notice a table left over
    // from a reused segment.
    EXPECT_EQ(na->arcs.Count(), nb->arcs.Count());
}

TEST_F(ProfileToolTest, SpareSegmentsRefillToTheRailsOfAFreshExport)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    // Curve 2: a cubic, a line and a quadratic of NURBS segments, picked from the end so that the
    // chain runs against every one; and the polyline's line segments in a zone of their own.
    Curs& curs = d.scene.Engine()->m_curs;
    VectorArray<V3, double> a, b, c;
    // Each list begins where the one before ends, at (3, 5, 0) and at (4, 5, 1), so the three
    // segments can form one chain.
    for (const V3& p : {V3(0, 5, 0), V3(1, 6, 0), V3(2, 4, 0), V3(3, 5, 0)}) a.Add(p, 4);
    for (const V3& p : {V3(3, 5, 0), V3(4, 5, 1)}) b.Add(p, 2);
    for (const V3& p : {V3(4, 5, 1), V3(5, 7, 1), V3(6, 5, 2)}) c.Add(p, 3);
    // The engine already holds curves 0 and 1, so the new one must be 2; the Seg(2, ...) picks
    // below rely on it.
    const int cur = curs.AddNCur2(a, nullptr, 3, false, 1, 4);
    ASSERT_EQ(cur, 2);
    ASSERT_GE(curs.AddNCur2Seg(cur, b, nullptr, 1, false, 4), 0);
    ASSERT_GE(curs.AddNCur2Seg(cur, c, nullptr, 2, false, 4), 0);
    // Segment 1 meets the start of segment 2, which turns the chain round; segment 0 then follows
    // at the tail. The chain is 2, 1, 0, each entry running backwards. The two polyline picks make
    // the second zone.
    for (const CurPick<double>& p : {Seg(2, 2), Seg(2, 1), Seg(2, 0), Seg(0, 0), Seg(0, 1)}) t.AddPick(p, 1);
    ASSERT_EQ(t.m_zones.Count(), 2);

    // Runs the export with throwaway lists for points, radii, angles and rails, since only the
    // curves are compared. A null spare means that no segments are offered for reuse.
    auto exportInto = [&](Curs& out, Container<BaseSegment<double>>* spare) {
        VectorArray<V3, double> points;
        DynamicArray<double> radii, angles;
        Container<DynamicArray<int>> rails;
        return t.ExportRailsLegacy(out, points, radii, angles, rails, spare);
    };
    Curs fresh;
    ASSERT_TRUE(exportInto(fresh, nullptr));
    ASSERT_EQ(fresh.curs.Count(), 2);
    ASSERT_EQ(fresh.curs[0]->segs.Count(), 3);
    ASSERT_EQ(fresh.curs[1]->segs.Count(), 2);

    // Spares with state of their own: other points and degrees, an id, a box, a bubble, a length
    // table; a line segment after the three NURBS ones, which no entry may take.
    Container<BaseSegment<double>> spare;
    VectorArray<V3, double> pos;
    for (const V3& p : {V3(9, 9, 9), V3(8, 7, 9), V3(7, 9, 8), V3(6, 6, 6), V3(5, 9, 9)}) pos.Add(p, 5);
    // The rail's entries have 3, 2 and 4 control points, while the spares have 5, 2 and 4. At
    // least one spare therefore has to change its size when it is refilled.
    for (int n : {5, 2, 4}) {
        DynamicArray<int> idx;
        DynamicArray<double> w;
        for (int k = 0; k < n; ++k) {
            idx.Add(k, n);
            w.Add(1.0 + 0.5 * k, n);
        }
        auto* s = new NurbsSegment<double>(pos, idx, w, 3, false);
        // Gives the ids 45, 42 and 44, so that an id left behind by a refill would show in the
        // comparison.
        s->id = 40 + n;
        // The box has to be computed first, because the bubble on the next line is set from it.
        s->RefreshBox();
        s->bubble.SetBoxPersp(s->box);
        s->AllocLength(1e-10);
        // Makes sure that there is a length table to clear; with an empty one the later comparison
        // would prove nothing.
        ASSERT_GT(s->arcs.Count(), 0);
        spare.Move(s, 4);
    }
    spare.Move(new LineSegment<double>(V3(1, 1, 1), V3(2, 2, 2), 7), 4);
    Curs refilled;
    ASSERT_TRUE(exportInto(refilled, &spare));
    // The three NURBS entries took the three NURBS spares; the polyline's entries cloned.
    ASSERT_EQ(spare.Count(), 4);
    // A taken spare leaves a null in its slot and the container keeps its length, so code that
    // walks it afterwards must expect nulls.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(spare[k], nullptr) << k;
    EXPECT_NE(spare[3], nullptr);
    ASSERT_EQ(refilled.curs.Count(), 2);
    for (int r = 0; r < 2; ++r) {
        ASSERT_EQ(refilled.curs[r]->segs.Count(), fresh.curs[r]->segs.Count());
        // The trace number holds the rail and the segment: 11 is segment 1 of rail 1.
        for (int k = 0; k < fresh.curs[r]->segs.Count(); ++k)
            ExpectSameSeg(*fresh.curs[r]->segs[k], *refilled.curs[r]->segs[k], 10 * r + k);
    }
    ASSERT_EQ(refilled.pnts.pos.m_count, fresh.pnts.pos.m_count);
    EXPECT_EQ(std::memcmp(refilled.pnts.pos.m_array, fresh.pnts.pos.m_array,
                          sizeof(V3) * std::size_t(fresh.pnts.pos.m_count)),
              0);
    // The first rail runs from the quadratic's end to the cubic's start.
    V3 p;
    fresh.curs[0]->segs[0]->CalcStartCP(p);
    EXPECT_EQ(p, V3(6, 5, 2));
    fresh.curs[0]->segs[2]->CalcEndCP(p);
    EXPECT_EQ(p, V3(0, 5, 0));
}

TEST_F(ProfileToolTest, RailPointsAreThoseOfMoveSegThenRefreshNewPnt)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    // An open chain against its segments, the closed surface ring, and a closed curve chain
    // (curve 2, a square at z 5).
    VectorArray<V3, double> sq;
    // Lies at z 5, away from the other geometry, so its segments cannot join another chain.
    for (const V3& p : {V3(0, 0, 5), V3(1, 0, 5), V3(1, 1, 5), V3(0, 1, 5)}) sq.Add(p, 4);
    // The closing flag adds the fourth segment, from the last point back to the first, which is
    // why segments 0 to 3 can be picked below.
    ASSERT_EQ(d.scene.Engine()->m_curs.AddPolyLine(sq, true, 1, 4), 2);
    for (const CurPick<double>& p : {Seg(0, 1), Seg(0, 2), Seg(0, 0)}) t.AddPick(p, 1);
    for (int e : {0, 1, 2, 3}) t.AddPick(Edg(e), 1);
    for (int k : {0, 1, 2, 3}) t.AddPick(Seg(2, k), 1);
    ASSERT_EQ(t.m_zones.Count(), 3);
    Curs out;
    VectorArray<V3, double> points;
    DynamicArray<double> radii, angles;
    Container<DynamicArray<int>> rails;
    ASSERT_TRUE(t.ExportRailsLegacy(out, points, radii, angles, rails));
    ASSERT_EQ(out.curs.Count(), 3);
    // The same segments, their references cleared, moved into curves and registered in one go.
    Curs want;
    for (int r = 0; r < 3; ++r) {
        const bool closed = ChainHPick::IsClosed(d.Z(r).m_chain);
        EXPECT_EQ(closed, r > 0) << r;
        Container<BaseSegment<double>> segs;
        for (int k = 0; k < out.curs[r]->segs.Count(); ++k) {
            // Works on a clone, because the exported curves are needed unchanged for the
            // comparison at the end.
            BaseSegment<double>* c = out.curs[r]->segs[k]->Clone();
            // Without this the clones would still carry the point indices of the export, and the
            // registration below would not start afresh.
            c->ClearPnt();
            segs.Move(c, 4);
        }
        Cur* cur = want.AddEmptyCurM(ChainHPick::kGrow);
        ASSERT_NE(cur, nullptr);
        cur->MoveSeg(segs, closed);
        // Comes after MoveSeg, which hands the segments over to the curve, and registers their
        // points in the list shared by all three curves, rail after rail.
        BaseSegment<double>::RefreshNewPnt(want.pnts, cur->segs, closed);
    }
    ASSERT_EQ(out.pnts.pos.m_count, want.pnts.pos.m_count);
    // The open chain of three segments has 3 + 1 points; the two closed chains of four segments
    // have 4 each, as the last point is the first again.
    EXPECT_EQ(out.pnts.pos.m_count, 4 + 4 + 4);
    EXPECT_EQ(std::memcmp(out.pnts.pos.m_array, want.pnts.pos.m_array, sizeof(V3) * std::size_t(want.pnts.pos.m_count)),
              0);
    for (int r = 0; r < 3; ++r) {
        const Cur& a = *out.curs[r];
        const Cur& b = *want.curs[r];
        ASSERT_EQ(a.segs.Count(), b.segs.Count()) << r;
        EXPECT_EQ(a.box.set, b.box.set) << r;
        EXPECT_EQ(std::memcmp(&a.box.min, &b.box.min, sizeof(V3)), 0) << r;
        EXPECT_EQ(std::memcmp(&a.box.max, &b.box.max, sizeof(V3)), 0) << r;
        for (int k = 0; k < a.segs.Count(); ++k) {
            ASSERT_EQ(a.segs[k]->Count(), b.segs[k]->Count());
            // Equal positions would not be enough: the points must also have been registered in
            // the same order for the indices to agree.
            for (int j = 0; j < a.segs[k]->Count(); ++j) EXPECT_EQ((*a.segs[k])[j], (*b.segs[k])[j]) << r << k << j;
        }
    }
    // The closed ones end on their first point.
    for (int r = 1; r < 3; ++r) {
        const Cur& c = *out.curs[r];
        const BaseSegment<double>& last = *c.segs[c.segs.Count() - 1];
        EXPECT_EQ(last[last.Count() - 1], (*c.segs[0])[0]) << r;
    }
}

TEST_F(ProfileToolTest, RailsOfARefilledEngineSkipTheEdgesItNoLongerHolds)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    t.AddPick(Seg(0, 0), 1);
    t.AddPick(Seg(0, 1), 1);
    // The engine's curves are read again without the polyline: the zone's segments are gone.
    d.scene.Engine()->m_curs.curs.Reset();
    // Still answers true, as the zone and its vertices exist even though the engine no longer has
    // their segments.
    ASSERT_TRUE(d.owner->ReadRails());
    ASSERT_EQ(d.owner->m_railCurs->curs.Count(), 1);
    // The zone keeps its place with an empty curve, so curve r still belongs to zone r. Three rail
    // points now stand beside no segments at all.
    EXPECT_EQ(d.owner->m_railCurs->curs[0]->segs.Count(), 0);
    // The vertices keep their places.
    ASSERT_EQ(d.owner->m_railPoints.m_count, 3);
    EXPECT_EQ(d.owner->m_railPoints.m_array[2], V3(2, 0, 0));
}

TEST_F(ProfileToolTest, VerticesWithoutHandles)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    *TypeOf(t).TagValueAt(ValType::kType)->IntM() = -1;
    // The value type was set to -1 beforehand. The order matters, because a vertex gets its
    // handle, or none, when it is made.
    for (int e : {0, 1}) t.AddPick(Edg(e), 1);
    ProfileZone& z = d.Z(0);
    EXPECT_EQ(z.m_hnds.Count(), 0);
    EXPECT_EQ(Vertex(z, 0).HndP(), nullptr);
    // There is no handle to offer in any zone, so the answer is null even though the zone is
    // enabled and has vertices.
    EXPECT_EQ(t.ProfileHPickP(), nullptr);
    // The rail takes the vertices' stored positions.
    ASSERT_TRUE(d.owner->ReadRails());
    // Two edges with a shared vertex give three points.
    ASSERT_EQ(d.owner->m_railPoints.m_count, 3);
    EXPECT_EQ(d.owner->m_railPoints.m_array[2], V3(5, 1, 0));
}

TEST_F(ProfileToolTest, ProfileHPickPIsOnTheFirstEnabledZoneWithHandles)
{
    ProfileDrive d;
    ProfileTool& t = d.Tool();
    EXPECT_EQ(t.ProfileHPickP(), nullptr);
    t.AddPick(Seg(0, 1), 1);
    t.AddPick(Seg(1, 0), 1);
    EXPECT_EQ(t.ProfileHPickP(), &Vertex(d.Z(0), 0));
    d.Z(0).SetEnabledDirt(false);
    // Disabling zone 0 passes the choice to the next zone; with both disabled the answer is null.
    EXPECT_EQ(t.ProfileHPickP(), &Vertex(d.Z(1), 0));
    d.Z(1).SetEnabledDirt(false);
    EXPECT_EQ(t.ProfileHPickP(), nullptr);
}

TEST_F(ProfileToolTest, PickCellsCompareCloneAndCopy)
{
    // The two positions stand apart from the picks so that index and place can agree or differ
    // independently.
    struct Case {
        const char* what;
        std::unique_ptr<Pick> a, b;
        V3 pa, pb;
        bool equal;
    };
    // Two surface points are compared by index alone. As soon as a curve point takes part, the
    // place decides, with a difference below 1e-10 on each axis counting as equal. The limit is
    // tested on an axis at 0, where the difference is exactly 1e-10 with no rounding.
    Case cases[] = {
        {"surface points by index, wherever", std::make_unique<PntSurfPick<double>>(3),
         std::make_unique<PntSurfPick<double>>(3), V3(0, 0, 0), V3(1, 0, 0), true},
        {"other surface points at one place", std::make_unique<PntSurfPick<double>>(3),
         std::make_unique<PntSurfPick<double>>(4), V3(1, 0, 0), V3(1, 0, 0), false},
        {"curve points 1e-11 apart on every axis", std::make_unique<PntCurPick<double>>(0),
         std::make_unique<PntCurPick<double>>(9), V3(1, 2, 0), V3(1 + 1e-11, 2 - 1e-11, 1e-11), true},
        {"curve points exactly 1e-10 apart", std::make_unique<PntCurPick<double>>(0),
         std::make_unique<PntCurPick<double>>(9), V3(1, 2, 0), V3(1, 2, 1e-10), false},
        {"curve points 2e-10 apart", std::make_unique<PntCurPick<double>>(0), std::make_unique<PntCurPick<double>>(0),
         V3(1, 2, 3), V3(1 + 2e-10, 2, 3), false},
        {"a curve and a surface point at one place", std::make_unique<PntCurPick<double>>(0),
         std::make_unique<PntSurfPick<double>>(1), V3(1, 2, 3), V3(1, 2, 3), true},
    };
    for (Case& c : cases) {
        const PosHPick a(*c.a, c.pa), b(*c.b, c.pb);
        EXPECT_EQ(a == b, c.equal) << c.what;
        // Asked both ways round, since the two sides may hold different kinds of pick.
        EXPECT_EQ(b == a, c.equal) << c.what;
    }
    // A curve point and a surface point of one index are other items.
    const PntCurPick<double> onCurve(4);
    const PntSurfPick<double> onSurf(4);
    EXPECT_FALSE(onCurve.IsEqualType(onSurf));
    EXPECT_FALSE(onCurve.IsEqualItem(onSurf));
    EXPECT_FALSE(onSurf.IsEqualItem(onCurve));
    EXPECT_TRUE(onSurf.IsEqualItem(PntSurfPick<double>(4)));
    const PosHPick plain(PntCurPick<double>(2), V3(1, 0, 0));
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<PosHPick> moved(plain.CloneRef(PntSurfPick<double>(5), V3(0, 1, 0)));
    ASSERT_NE(moved, nullptr);
    EXPECT_STREQ(moved->FullKey(), "PosHPick");
    EXPECT_TRUE(moved->Pick()->IsPntSurfPick());
    EXPECT_EQ(moved->Pick()->ItemI(), 5);
    EXPECT_EQ(moved->m_pos, V3(0, 1, 0));

    ProfileDrive d;
    ASSERT_EQ(d.Tool().AddPick(Edg(0), 1), 0);
    ProfileHPick& v = Vertex(d.Z(0), 0);
    SetRadAng(v, 0.75, 1.25);
    std::unique_ptr<PosHPick> clone(v.CloneRef(PntSurfPick<double>(2), V3(5, 1, 0)));
    // Called on a ProfileHPick, CloneRef makes a ProfileHPick although it returns the base type,
    // and the clone keeps the zone and the value type cell of its source.
    ProfileHPick* pc = dynamic_cast<ProfileHPick*>(clone.get());
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->m_zone, &d.Z(0));
    EXPECT_EQ(pc->m_valueTag.Obj(), d.Tool().TagValueAt(ProfileTool::kProfValType));
    // A clone has its own values; CopyTagValues takes them over.
    EXPECT_EQ(pc->Radius(), 0.0);
    pc->CopyTagValues(v);
    EXPECT_EQ(pc->Radius(), 0.75);
    EXPECT_EQ(pc->Angle(), 1.25);
    // A plain PosHPick has no radius or angle to give, so the values taken over before stay.
    pc->CopyTagValues(plain);
    EXPECT_EQ(pc->Radius(), 0.75);
    // Its handle went to the zone's and the tool's lists and leaves them with it.
    const int inTool = d.Tool().m_hnds.Count();
    ASSERT_NE(pc->HndP(), nullptr);
    EXPECT_EQ(pc->HndP()->m_pos, V3(5, 1, 0));
    EXPECT_EQ(d.Tool().m_hnds[inTool - 1]->Obj(), pc->HndP());
    // Destroys the object that pc points to, so pc may not be used from here on.
    clone.reset();
    // The slot stays in the tool's list with a null Obj(), so the list does not shrink and whoever
    // walks it has to check for null.
    EXPECT_EQ(d.Tool().m_hnds[inTool - 1]->Obj(), nullptr);
}

TEST_F(ProfileToolTest, ClickingAnEdgeStartsAZoneAndAgainRemovesIt)
{
    ProfileDrive d;
    EXPECT_EQ(d.Play(EventScript().Click(VIEW_FRONT, V3(1.5, 0, 0))), (std::vector<int>{7, 10}));
    ASSERT_EQ(d.Tool().m_zones.Count(), 1);
    EXPECT_EQ(ChainEdges(d.Z(0)), (std::vector<int>{1}));
    // Hits the middle of segment 2, which starts at (2, 0, 0), where the first chain ends, so it
    // joins instead of opening a second zone.
    d.Play(EventScript().Click(VIEW_FRONT, V3(2.5, 0, 0)));
    ASSERT_EQ(d.Tool().m_zones.Count(), 1);
    EXPECT_EQ(ChainEdges(d.Z(0)), (std::vector<int>{1, 2}));
    // Away from the handles, on a picked edge: the whole zone goes.
    d.Play(EventScript().Click(VIEW_FRONT, V3(1.3, 0, 0)));
    EXPECT_EQ(d.Tool().m_zones.Count(), 0);
}

TEST_F(ProfileToolTest, DraggingAVertexHandleSetsTheZoneRadii)
{
    ProfileDrive d;
    ASSERT_EQ(d.Tool().AddPick(Seg(0, 1), 1), 0);
    const V3 at = Vertex(d.Z(0), 0).HndP()->m_pos;
    ASSERT_EQ(at, V3(1, 0, 0));
    // The front view's x runs along -X; the grabbed handle alone takes the value.
    EXPECT_EQ(d.Play(EventScript().Down(VIEW_FRONT, at).Drag(VIEW_FRONT, at + V3(-0.25, 0, 0))),
              (std::vector<int>{7, 9}));
    // The value is worked out from cursor positions, so it is compared within a few units of the
    // last digit rather than exactly.
    EXPECT_DOUBLE_EQ(Vertex(d.Z(0), 0).Radius(), 0.25);
    EXPECT_EQ(Vertex(d.Z(0), 1).Radius(), 0.0);
    VectorArray<Vec2<double>, double> out;
    // The second vertex still has radius 0, which stops the export after one entry.
    EXPECT_FALSE(d.Z(0).ExportRadAng(out));
    ASSERT_EQ(out.m_count, 1);
    EXPECT_DOUBLE_EQ(out.m_array[0].x, 0.25);
    // A radius never goes below 0.
    d.Play(EventScript().Drag(VIEW_FRONT, at + V3(1, 0, 0)).Up(VIEW_FRONT, at + V3(1, 0, 0)));
    // The release lies at (2, 0, 0), on the picked segment. Ending a drag there must not remove
    // the zone as a click on a held edge would.
    ASSERT_EQ(d.Tool().m_zones.Count(), 1);
    EXPECT_EQ(Vertex(d.Z(0), 0).Radius(), 0.0);
}

TEST_F(ProfileToolTest, ZonesDrawTheirEdgesByEnabled)
{
    ProfileDrive d;
    d.Tool().AddPick(Seg(0, 1), 1);
    d.Tool().AddPick(Seg(0, 2), 1);
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        d.Z(0).SetEnabledDirt(enabled);
        RecViewport vp(RecHost::LightWave);
        vp.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
        d.Z(0).Draw(vp, fc_DrawZoneFlag(3), 0);
        // The two segments, each as DRAW_PICKSEG draws it.
        RecViewport one(RecHost::LightWave);
        one.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
        one.DRAW_PICKSEG(*d.scene.Engine(), Seg(0, 1), BRUSH_GREEN);
        // Guards the comparison below, which would also hold if neither view had drawn a line.
        ASSERT_GT(one.Count(RecCall::Line), 0);
        EXPECT_EQ(vp.Count(RecCall::Line), 2 * one.Count(RecCall::Line));
        for (const RecCall& l : vp.Of(RecCall::Line)) EXPECT_EQ(l.brush, enabled ? BRUSH_GREEN : BRUSH_DARK_GREEN);
        EXPECT_EQ(vp.Count(RecCall::Text), 0);
    }
}

}  // namespace
