// The expected results of box scenes (cells of the arrangement with the boolean's rules) against
// volumes known by hand and against the plain boolean by inclusion and exclusion; the merge,
// containment and contact rules; and the stronger check of a result (edges used once each way,
// positive shells).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/mesh/tests/BooleanFamilies.h"
#include "core/mesh/tests/BoxScene.h"
#include "core/mesh/tests/SceneBytes.h"
#include "core/mesh/tests/SolidCheck.h"

namespace {

using namespace volume_test;

constexpr double kTol = 1e-6;

BoxScene One(const V3& lo, const V3& hi)
{
    BoxScene s;
    s.tol = kTol;
    s.boxes.push_back({lo, hi, 0});
    s.existing.push_back(0);
    return s;
}

void Then(BoxScene& s, const V3& lo, const V3& hi, e_RTBOOL mode, double turn = 0, bool swap = false)
{
    s.boxes.push_back({lo, hi, turn});
    s.steps.push_back({{int(s.boxes.size()) - 1}, mode, swap});
}

TEST(BoxScene, VolumesKnownByHand)
{
    struct Row {
        const char* name;
        BoxScene scene;
        double volume;
    };
    std::vector<Row> rows;
    {
        // The reported touch after a cut: 2.25 x 0.25 x 2 less the 1 x 0.25 x 0.5 opening.
        BoxScene s = One({0, 0, 0}, {2.25, 0.25, 2});
        Then(s, {0.25, -0.5, 0.75}, {1.25, 1.5, 1.25}, RTBOOL_SUB);
        Then(s, {-0.5, 0, 2}, {1.5, 0.75, 2.5}, RTBOOL_SUB);
        rows.push_back({"touch after cut", s, 1.0});
    }
    {
        BoxScene s = One({0, 0, 0}, {1, 1, 1});
        Then(s, {0.3, 0.4, 0.5}, {1.3, 1.4, 1.5}, RTBOOL_ADD);
        rows.push_back({"cube offset add", s, 2 - 0.7 * 0.6 * 0.5});
    }
    {
        // A wall, two openings, a box filling the first again, then cut to the left half.
        BoxScene s = One({0, 0, 0}, {4, 0.25, 3});
        Then(s, {0.5, -0.1, 1}, {1.0, 0.35, 2}, RTBOOL_SUB);
        Then(s, {2.0, -0.1, 1}, {2.5, 0.35, 2}, RTBOOL_SUB);
        Then(s, {0.5, 0, 1}, {1.0, 0.25, 2}, RTBOOL_ADD);
        Then(s, {-1, -1, -1}, {2.25, 1, 4}, RTBOOL_INT);
        rows.push_back({"openings filled and halved", s, 2.25 * 0.25 * 3 - 0.25 * 0.25 * 1});
    }
    {
        // Two squares of side 2 about one centre, one turned by 45 degrees: a regular octagon.
        BoxScene s = One({-1, -1, 0}, {1, 1, 1});
        Then(s, {-1, -1, 0}, {1, 1, 1}, RTBOOL_INT, 0.7853981633974483);
        rows.push_back({"octagon", s, 8 * (std::sqrt(2.0) - 1)});
    }
    {
        BoxScene s = One({-1, -1, 0}, {1, 1, 1});
        Then(s, {-1, -1, 0}, {1, 1, 1}, RTBOOL_SUB, 0.7853981633974483);
        rows.push_back({"octagon's corners", s, 4 - 8 * (std::sqrt(2.0) - 1)});
    }
    // The containment rules.
    auto contain = [&](const char* name, const V3& lo, const V3& hi, e_RTBOOL m, double v, bool swap = false) {
        BoxScene s = One({0, 0, 0}, {2, 2, 2});
        Then(s, lo, hi, m, 0, swap);
        rows.push_back({name, s, v});
    };
    contain("inside add", {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, RTBOOL_ADD, 8);
    contain("inside sub leaves a hollow", {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, RTBOOL_SUB, 7);
    contain("inside int", {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, RTBOOL_INT, 1);
    contain("inside 2 tol under the top, sub", {0.5, 0.5, 0.5}, {1.5, 1.5, 2 - 2 * kTol}, RTBOOL_SUB,
            8 - (1.5 - 2 * kTol));
    contain("inside tol/2 under the top, sub", {0.5, 0.5, 0.5}, {1.5, 1.5, 2 - 0.5 * kTol}, RTBOOL_SUB,
            8 - (1.5 - 0.5 * kTol));
    contain("inside on the top, sub", {0.5, 0.5, 0.5}, {1.5, 1.5, 2}, RTBOOL_SUB, 6.5);
    contain("encloses add", {-1, -1, -1}, {3, 3, 3}, RTBOOL_ADD, 64);
    contain("encloses sub", {-1, -1, -1}, {3, 3, 3}, RTBOOL_SUB, 0);
    contain("encloses int", {-1, -1, -1}, {3, 3, 3}, RTBOOL_INT, 8);
    contain("far int keeps the object", {5, 5, 5}, {6, 6, 6}, RTBOOL_INT, 8);
    contain("far int swapped keeps the tool", {5, 5, 5}, {6, 6, 6}, RTBOOL_INT, 1, true);
    contain("far add", {5, 5, 5}, {6, 6, 6}, RTBOOL_ADD, 9);
    contain("2 tol away, int", {2 + 2 * kTol, 0, 0}, {3, 1, 1}, RTBOOL_INT, 8);
    contain("touching, int", {2, 0, 0}, {3, 1, 1}, RTBOOL_INT, 0);
    contain("tol/2 away, int", {2 + 0.5 * kTol, 0, 0}, {3, 1, 1}, RTBOOL_INT, 0);
    {
        // Two objects: the tool crosses the first; the second stays in an intersection.
        BoxScene s = One({0, 0, 0}, {1, 1, 1});
        s.boxes.push_back({{3, 0, 0}, {4, 1, 1}, 0});
        s.existing.push_back(1);
        Then(s, {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, RTBOOL_INT);
        rows.push_back({"two objects, int", s, 1 + 0.125});
    }
    {
        // An intersection after the wall was cut in two: only the half the tool meets is cut.
        BoxScene s = One({0, 0, 0}, {3, 0.3, 2});
        Then(s, {1, -1, -1}, {2, 1, 3}, RTBOOL_SUB);
        Then(s, {-1, -1, 1}, {0.5, 1, 3}, RTBOOL_INT);
        rows.push_back({"halves, int", s, 0.5 * 0.3 * 1 + 1 * 0.3 * 2});
    }
    {
        // A slot leaves the wall's two parts joined by a skin and an end each tol/4 thick, which
        // merge away; their corner, tol/4 by tol/4, joins nothing either: the lower part is an
        // object of its own that the intersection does not meet.
        BoxScene s = One({0, 0, 0}, {6, 0.15, 3});
        Then(s, {-1, -1, 1.75}, {6 - 0.25 * kTol, 0.15 - 0.25 * kTol, 2}, RTBOOL_SUB);
        Then(s, {-1, -1, 2.3}, {7, 1, 4}, RTBOOL_INT);
        rows.push_back({"parts joined by slivers, int", s, 6 * 0.15 * 1.75 + 6 * 0.15 * 0.7});
    }
    {
        // A long box under a notch, tol/4 past the notch's side: it touches the notch along an
        // edge, though the contact is far less than the rounding of the grown box's volume.
        BoxScene s = One({0.04, -163.72, -163.84}, {4, 0.25, 3});
        Then(s, {0.5, 0, -163.84}, {1.44, 0.67, 0.68}, RTBOOL_SUB);
        Then(s, {1.44 - 0.25 * kTol, -161.93, -163.84 + 4 * kTol}, {1.75, 0, 0.25}, RTBOOL_SUB);
        const double wall = 3.96 * 163.97 * 166.84, notch = 0.94 * 0.25 * 164.52;
        rows.push_back(
            {"under a notch's edge, sub", s, wall - notch - (0.31 + 0.25 * kTol) * 161.93 * (164.09 - 4 * kTol)});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const SceneExpectation e = ExpectScene(r.scene);
        EXPECT_TRUE(e.valid);
        EXPECT_FALSE(e.ambiguous);
        EXPECT_NEAR(e.volume, r.volume, 1e-12 * std::fmax(1.0, r.volume));
    }
}

// Where no rule departs from the plain boolean, the cells and inclusion-exclusion agree, turned
// last tools included.
TEST(BoxScene, CellsAgreeWithInclusionExclusion)
{
    int compared = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SceneRng rng(seed);
        BoxScene s = One({0, 0, 0}, {3, 0.5, 2});
        const int n = 1 + rng.Int(4);
        for (int i = 0; i < n; ++i) {
            V3 lo, hi;
            lo.x = -0.5 + 0.25 * rng.Int(14), hi.x = lo.x + 0.25 + 0.25 * rng.Int(8);
            lo.y = -0.25 + 0.125 * rng.Int(6), hi.y = lo.y + 0.125 + 0.125 * rng.Int(6);
            lo.z = -0.5 + 0.25 * rng.Int(10), hi.z = lo.z + 0.25 + 0.25 * rng.Int(8);
            const e_RTBOOL m = e_RTBOOL(1 + rng.Int(3));
            const double turn = i == n - 1 && rng.Chance(0.5) ? 0.05 + rng.Unit() : 0.0;
            Then(s, lo, hi, m, turn);
        }
        const SceneExpectation e = ExpectScene(s);
        ASSERT_TRUE(e.valid);
        if (!e.plain || e.ambiguous) continue;
        ++compared;
        EXPECT_NEAR(e.volume, PlainSceneVolume(s), 1e-12) << "seed " << seed;
    }
    EXPECT_GT(compared, 200);
}

TEST(BoxScene, MergeSlackAndContacts)
{
    // A door tol short of the bottom: the sliver under it may go, or either bottom face move by
    // tol, tol times the areas of the door's and the wall's bottom faces.
    BoxScene door = One({0, 0, 0}, {3, 0.25, 2.5});
    Then(door, {1, -0.1, kTol}, {2, 0.35, 2}, RTBOOL_SUB);
    SceneExpectation e = ExpectScene(door);
    EXPECT_NEAR(e.volume, 3 * 0.25 * 2.5 - 1 * 0.25 * (2 - kTol), 1e-15);
    EXPECT_NEAR(e.slack, kTol * (1 * 0.45 + 3 * 0.25), 1e-18);
    // A ledge half a tol proud of the wall's front face, side by side with it.
    BoxScene ledge = One({0, 0, 0}, {3, 0.3, 2.5});
    Then(ledge, {0.5, -0.5 * kTol, 2.5}, {2.5, 0.3, 2.7}, RTBOOL_ADD);
    EXPECT_NEAR(ExpectScene(ledge).slack, kTol * (2 * 0.2 + 3 * 2.5), 1e-18);
    // A tool face 2 tol inside the wall's end, as the coordinates round it: either may move by tol,
    // tol times both faces' areas.
    BoxScene end = One({0, 0, 0}, {2, 0.2, 3});
    Then(end, {1.75, -0.1, -1}, {2 - 2 * kTol, 0.3, 4}, RTBOOL_SUB);
    EXPECT_NEAR(ExpectScene(end).slack, kTol * (0.2 * 3 + 0.4 * 5), 1e-18);
    // Flush faces move nothing: no slack.
    BoxScene flush = One({0, 0, 0}, {3, 0.25, 2.5});
    Then(flush, {1, 0, 0}, {2, 0.25, 2}, RTBOOL_SUB);
    EXPECT_EQ(ExpectScene(flush).slack, 0.0);
    // A box on the wall's top edge, beside the wall, tol/4 over its top: welded, the two meet in an
    // edge. An intersection that meets the wall alone keeps the box only if it is an object of its
    // own, which the rules leave open; 2 tol over the top it is one, and stays.
    for (const double over : {0.25, 2.0}) {
        BoxScene edge = One({0, 0, 0}, {1.5, 0.25, 2});
        Then(edge, {1.5, 0, 2 + over * kTol}, {1.7, 0.25, 2.2}, RTBOOL_ADD);
        Then(edge, {1.5, -0.1, 0}, {1.7, 0.35, 0.75}, RTBOOL_INT);
        const SceneExpectation joined = ExpectScene(edge);
        EXPECT_EQ(joined.joinedByEdge, over < 1) << over;
        EXPECT_NEAR(joined.volume, 0.2 * 0.25 * (0.2 - over * kTol), 1e-15) << over;
    }
    // A gap of 1.25 tol is neither closed nor clearly open.
    BoxScene gap = One({0, 0, 0}, {1, 1, 1});
    Then(gap, {1 + 1.25 * kTol, 0, 0}, {2, 1, 1}, RTBOOL_INT);
    EXPECT_TRUE(ExpectScene(gap).ambiguous);
    // A tool beside a box, tol away give or take rounding: whether its face merges is rounding's
    // choice (the fuzz target found results welded at such a gap through an edge tol long), so
    // the scene's volume and edge uses are not decided; 1.25 tol away they are, as far as that
    // goes.
    const struct {
        double gap;
        bool borderline;
    } beside[] = {{1, true}, {0.995, true}, {0.98, false}, {1.25, false}, {2, false}};
    for (const auto& row : beside) {
        BoxScene s = One({-130.83, -33.24, -163.2}, {-0.25 * kTol, -0.25 * kTol, -132.48});
        Then(s, {-99.19, (row.gap - 0.25) * kTol, -163.84}, {0, 69.77, -132.47}, RTBOOL_SUB);
        EXPECT_EQ(ExpectScene(s).borderline, row.borderline) << row.gap;
        EXPECT_EQ(SceneCase(s, SceneVariant(), "beside", "beside").decided,
                  !row.borderline && !ExpectScene(s).ambiguous)
            << row.gap;
    }
    // A side of a tool turned 1e-3 rad that comes closest to a box's face tol away, give or take
    // rounding, where they face each other is as borderline as planes that far apart; 0.98 or
    // 1.25 tol away it is not.
    const struct {
        double gap;
        bool borderline;
    } turnedBeside[] = {{1, true}, {0.995, true}, {1.005, true}, {0.98, false}, {1.25, false}};
    for (const auto& row : turnedBeside) {
        const double turn = 1e-3, half = 0.005;
        // The side's corner nearest the box swings out by half (cos + sin) from the centre.
        const double cx = 1 + row.gap * kTol + half * (std::cos(turn) + std::sin(turn));
        BoxScene s = One({0, 0, 0}, {1, 1, 1});
        Then(s, {cx - half, 0.5, 0.5}, {cx + half, 0.5 + 2 * half, 0.5 + 2 * half}, RTBOOL_ADD, turn);
        EXPECT_EQ(ExpectScene(s).borderline, row.borderline) << row.gap;
    }
    {
        // Found by the fuzz target: a plate with a notch 4 tol deep, and a box 0.01 wide turned
        // 1e-3 rad added at the notch's corner, its side 0.993 to 1.002 tol from the plate's end
        // where they face each other (unturned it would overlap the plate by a cube 4 tol wide).
        // The results meet the plate in a corner or an edge 2.8 tol long, or keep a second shell.
        const std::uint8_t bytes[] = {
            0x23, 0x33, 0x08, 0xf1, 0xf1, 0x18, 0x04, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0x00, 0x7a, 0x00, 0x00, 0x00, 0x00,
            0xff, 0x00, 0x00, 0x60, 0x30, 0x00, 0xce, 0xe4, 0x98, 0xff, 0xff, 0x18, 0x00, 0x00, 0x00, 0xf1, 0xf1, 0xf1,
            0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xb5, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf0, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1,
            0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1};
        BoxScene s;
        SceneVariant v;
        ASSERT_TRUE(DecodeScene(bytes, sizeof bytes, s, v));
        ASSERT_EQ(s.steps.size(), 3u);
        EXPECT_EQ(s.boxes[size_t(s.steps.back().boxes[0])].turn, 1e-3);
        EXPECT_TRUE(ExpectScene(s).borderline);
        EXPECT_FALSE(SceneCase(s, v, "notched plate", "fuzz").decided);
    }
    {
        // A box beside a cube, 1.1 tol off its end, standing on the cube's top plane: in the
        // scene's frame the two stay apart. In a frame turned so that no coordinate of that gap
        // exceeds tol there, the box's corners coincide with points of the cube's top edge and
        // the result meets it in an edge (the welded check sees it too), so the frame decides; 2
        // tol off, more than sqrt(3) tol, no frame does.
        for (const double gap : {1.1, 2.0}) {
            BoxScene s = One({0, 0, 0}, {1, 1, 1});
            Then(s, {1 + gap * kTol, 0.5, 1}, {1.01 + gap * kTol, 0.51, 1.01}, RTBOOL_ADD);
            SceneVariant v;
            EXPECT_TRUE(SceneCase(s, v, "beside", "beside").decided) << gap;
            v.turnFrame = true;
            v.frameSeed = 9;
            const Case c = SceneCase(s, v, "beside", "beside");
            EXPECT_EQ(c.decided, gap > 1.5) << gap;
            const SolidReport r = CheckSolid(RunCase(c).faces, c.tol);
            EXPECT_EQ(r.badEdges > 0, gap < 1.5) << gap << ": " << r.Text();
        }
    }
    // Boxes sharing an edge only, or a corner only, meet in a non-manifold way; sharing a face not.
    BoxScene edge = One({0, 0, 0}, {1, 1, 1});
    Then(edge, {1, 1, 0}, {2, 2, 1}, RTBOOL_ADD);
    EXPECT_TRUE(ExpectScene(edge).nonManifold);
    BoxScene corner = One({0, 0, 0}, {1, 1, 1});
    Then(corner, {1, 1, 1}, {2, 2, 2}, RTBOOL_ADD);
    EXPECT_TRUE(ExpectScene(corner).nonManifold);
    BoxScene face = One({0, 0, 0}, {1, 1, 1});
    Then(face, {1, 0, 0}, {2, 1, 1}, RTBOOL_ADD);
    EXPECT_FALSE(ExpectScene(face).nonManifold);
    EXPECT_FALSE(ExpectScene(face).nonManifoldWelded);
    // Sharing a face only along a strip 0.5 tol wide is meeting in an edge once welded; along a
    // strip 3 tol wide, sharing a face.
    BoxScene strip = One({0, 0, 0}, {1, 1, 1});
    Then(strip, {-1, 0, -1}, {0.5 * kTol, 1, 0}, RTBOOL_ADD);
    EXPECT_FALSE(ExpectScene(strip).nonManifold);
    EXPECT_TRUE(ExpectScene(strip).nonManifoldWelded);
    BoxScene wide = One({0, 0, 0}, {1, 1, 1});
    Then(wide, {-1, 0, -1}, {3 * kTol, 1, 0}, RTBOOL_ADD);
    EXPECT_FALSE(ExpectScene(wide).nonManifoldWelded);
    // Two openings touching along an edge leave a non-manifold wall.
    BoxScene openings = One({0, 0, 0}, {3, 0.3, 3});
    Then(openings, {0.5, -0.1, 1}, {1, 0.4, 2}, RTBOOL_SUB);
    Then(openings, {1, -0.1, 2}, {1.5, 0.4, 2.5}, RTBOOL_SUB);
    EXPECT_TRUE(ExpectScene(openings).nonManifold);
    // A turned tool before the last step is beyond the cells.
    BoxScene turned = One({0, 0, 0}, {1, 1, 1});
    Then(turned, {0.5, 0.5, 0.5}, {2, 2, 2}, RTBOOL_SUB, 0.1);
    Then(turned, {0.5, 0.5, 0.5}, {2, 2, 2}, RTBOOL_ADD);
    EXPECT_FALSE(ExpectScene(turned).valid);
    // A notch at the top of a wall, then a cut through it from the floor up to the notch, beside
    // it, by a tool turned 1e-5 rad: the bridge over the cut and the wall beyond it meet in an
    // edge (a seed of the random loop, whose result is that). A turned tool away from the notch
    // leaves no such edge.
    BoxScene notch = One({0, 0, 0}, {4.25, 0.15, 2.5});
    Then(notch, {2.0375, -0.1, 2.075}, {2.5875, 0.25, 2.5 + 0.5 * kTol}, RTBOOL_SUB);
    Then(notch, {1.6875, -0.1, 0}, {2.0375, 0.25, 2.075 + 0.5 * kTol}, RTBOOL_SUB, 1e-5);
    EXPECT_FALSE(ExpectScene(notch).nonManifold);
    EXPECT_TRUE(ExpectScene(notch).turnedContact);
    // Planes on one axis each within tol of the next, spanning more than tol, chain; spanning no
    // more, or with a gap wider than tol between them, not.
    const struct {
        std::vector<double> planes;
        bool chained;
    } chains[] = {
        {{0, kTol, 2 * kTol}, true},
        {{2.325, 2.325 + 0.25 * kTol, 2.325 + 0.5 * kTol, 2.325 + 1.25 * kTol}, true},
        {{2 * kTol, 0, kTol, 5}, true},
        {{0, 0.5 * kTol, kTol}, false},
        {{0, 0.25 * kTol, 2 * kTol}, false},
        {{0, 1}, false},
    };
    for (const auto& row : chains) EXPECT_EQ(PlaneChain(row.planes, 1.01 * kTol), row.chained) << row.planes[1];
    // A skin 2 tol thick cut from tol behind its front face: the tool's face merges with either
    // face of the skin.
    BoxScene skin = One({0, 0, 0}, {3, 0.1, 2});
    Then(skin, {0, 2 * kTol, -0.1}, {2.2, 0.1 + 2 * kTol, 2.4}, RTBOOL_SUB);
    Then(skin, {0, kTol, 0.2}, {1.05, 0.1 - 0.25 * kTol, 2.4}, RTBOOL_SUB);
    EXPECT_TRUE(ExpectScene(skin).chained);
    EXPECT_FALSE(ExpectScene(door).chained);
    BoxScene away = One({0, 0, 0}, {4.25, 0.15, 2.5});
    Then(away, {2.0375, -0.1, 2.075}, {2.5875, 0.25, 2.5 + 0.5 * kTol}, RTBOOL_SUB);
    Then(away, {0.5, -0.1, 0}, {1, 0.25, 2.075}, RTBOOL_SUB, 1e-5);
    EXPECT_FALSE(ExpectScene(away).turnedContact);
    // A long plate on a post at a wall's corner, turned 1e-4 rad: unturned it rests on the post
    // alone, turned its end swings 3.7 mm over the wall's top and meets the wall's top edge there.
    BoxScene plate = One({-28.73, -71.81, 0}, {0, 0, 2});
    Then(plate, {-0.5 * kTol, -4 * kTol, -1}, {0.01 - 0.5 * kTol, 0.01 - 4 * kTol, 2 + 0.25 * kTol}, RTBOOL_ADD);
    Then(plate, {0.25 * kTol, 0.25 * kTol, 2 + 0.25 * kTol}, {0.01 + 0.25 * kTol, 73.54, 2.01 + 0.25 * kTol},
         RTBOOL_ADD, -1e-4);
    EXPECT_TRUE(ExpectScene(plate).turnedContact);
    const Case c = SceneCase(plate, SceneVariant(), "plate", "plate");
    EXPECT_FALSE(c.manifold);
    const SolidReport r = CheckSolid(RunCase(c).faces, c.tol);
    EXPECT_TRUE(JudgeRun(false, r, c.volume, c.slack, kVolumeRel, c.manifold).Ok()) << r.Text();
    EXPECT_GT(r.badEdges, 0);
    // A union chain ending in a centimetre cube on a wall's top edge, overlapping it by 4 tol,
    // turned 1e-3 rad: its corner swings 5 tol out, its side runs 0.99 tol beyond the wall's end
    // where the wall's top edge is bare (between two boxes added before), and merges with that
    // edge: the cube and the wall meet in it.
    BoxScene chain = One({1.28, -163.75, -94.75}, {35.69, -4e-6, -5.27});
    Then(chain, {35.689996, -163.750004, -5.270004}, {35.699996, -8e-6, 35.69}, RTBOOL_ADD);
    Then(chain, {1.5, -8e-6, -138.41}, {35.689996, 0.009992, -5.270004}, RTBOOL_ADD);
    Then(chain, {35.689996, -8e-6, -5.27}, {35.699996, 0.009992, -5.26}, RTBOOL_ADD, 1e-3);
    EXPECT_TRUE(ExpectScene(chain).turnedContact);
    // Quads, and triangles in the turned frame the fuzz target found it in.
    SceneVariant found;
    found.triangles = found.turnFrame = true;
    found.frameSeed = 8;
    found.diagonals = 0x9E3779B97F4A7C15ull * 25;
    for (const SceneVariant& v : {SceneVariant(), found}) {
        const Case cc = SceneCase(chain, v, "chain", "chain");
        EXPECT_FALSE(cc.manifold);
        const Outcome o = RunCase(cc);
        const SolidReport rc = CheckSolid(o.faces, cc.tol);
        EXPECT_TRUE(JudgeRun(o.refused, rc, cc.volume, cc.slack, kVolumeRel, cc.manifold).Ok()) << rc.Text();
        EXPECT_EQ(rc.badEdges, 1) << v.triangles;
    }
    // Unturned, or 0.02 above the wall, it meets the wall in a face or not at all.
    BoxScene flat = chain;
    flat.boxes.back().turn = 0;
    EXPECT_FALSE(ExpectScene(flat).turnedContact);
    BoxScene above = chain;
    above.boxes.back().lo.z += 0.02, above.boxes.back().hi.z += 0.02;
    EXPECT_FALSE(ExpectScene(above).turnedContact);
}

// Every family scene has a decided answer. KALDO_PRINT_SCENES prints each scene's boxes and steps
// (the corpus prints only the results).
TEST(BoxScene, FamilyScenesAreDecided)
{
    const bool print = std::getenv("KALDO_PRINT_SCENES") != nullptr;
    std::vector<std::string> names;
    for (const FamilyScene& f : FamilyScenes()) {
        const SceneExpectation e = ExpectScene(f.scene);
        if (print) std::printf("%s: %s, volume %.12g\n", f.name.c_str(), SceneText(f.scene).c_str(), e.volume);
        EXPECT_TRUE(e.valid) << f.name;
        EXPECT_FALSE(e.ambiguous) << f.name;
        names.push_back(f.name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "names repeat";
}

// The byte form of the fuzz target: an exact layout, every family scene with one box per step
// read back as written, and any bytes read as a bounded scene or none.
TEST(SceneBytes, LayoutRoundTripAndBounds)
{
    BoxScene door = One({0, 0, 0}, {2.25, 0.25, 2});
    Then(door, {0.25, -0.5, kTol}, {1.25, 1.5, 1.25}, RTBOOL_SUB);
    Then(door, {-0.5, 0, 2}, {1.5, 0.75, 2.5}, RTBOOL_INT, 1e-4, true);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeScene(door, 7, 9, true, false, bytes));
    const std::vector<std::uint8_t> expected = {
        0x15, 7,    9,                                                                 // triangles, swapped, two steps
        0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0xE1, 0x40, 0x19, 0x40, 0xC8,        // the wall
        0,    0x40, 0x19, 0x3F, 0xCE, 0x80, 0x05, 0x40, 0x7D, 0x40, 0x96, 0x40, 0x7D,  // sub, z0 = 0 + tol
        5,    0x3F, 0xCE, 0x40, 0x00, 0x40, 0xC8, 0x40, 0x96, 0x40, 0x4B, 0x40, 0xFA,  // int turned 1e-4
    };
    EXPECT_EQ(bytes, expected);

    int encoded = 0;
    for (const FamilyScene& f : FamilyScenes()) {
        if (!EncodeScene(f.scene, 1, 2, false, true, bytes)) continue;
        ++encoded;
        BoxScene s;
        SceneVariant v;
        ASSERT_TRUE(DecodeScene(bytes.data(), bytes.size(), s, v)) << f.name;
        EXPECT_TRUE(!v.triangles && v.turnFrame && v.frameSeed == 1) << f.name;
        ASSERT_EQ(s.boxes.size(), f.scene.boxes.size()) << f.name;
        for (size_t b = 0; b < s.boxes.size(); ++b) {
            const SceneBox &x = s.boxes[b], &y = f.scene.boxes[b];
            EXPECT_TRUE(x.lo == y.lo && x.hi == y.hi && x.turn == y.turn) << f.name << " box " << b;
        }
        ASSERT_EQ(s.steps.size(), f.scene.steps.size()) << f.name;
        for (size_t k = 0; k < s.steps.size(); ++k)
            EXPECT_TRUE(s.steps[k].mode == f.scene.steps[k].mode && s.steps[k].swap == f.scene.steps[k].swap) << f.name;
        EXPECT_EQ(s.existing, f.scene.existing) << f.name;
    }
    EXPECT_GT(encoded, 150);

    SceneRng rng(11);
    int decoded = 0;
    for (int t = 0; t < 3000; ++t) {
        std::vector<std::uint8_t> b(size_t(rng.Int(100)));
        for (std::uint8_t& x : b) x = std::uint8_t(rng.Next());
        BoxScene s;
        SceneVariant v;
        if (!DecodeScene(b.data(), b.size(), s, v)) continue;
        ++decoded;
        ASSERT_GE(s.steps.size(), 1u);
        ASSERT_LE(s.steps.size(), 5u);
        ASSERT_LE(s.boxes.size(), 7u);
        for (const SceneBox& x : s.boxes) {
            EXPECT_GE(x.hi.x - x.lo.x, 0.01 - 1e-12);
            EXPECT_GE(x.hi.y - x.lo.y, 0.01 - 1e-12);
            EXPECT_GE(x.hi.z - x.lo.z, 0.01 - 1e-12);
            EXPECT_LT(std::fmax(std::fabs(x.lo.x), std::fabs(x.hi.z)), 200.0);
        }
        EXPECT_TRUE(ExpectScene(s).valid);
    }
    EXPECT_GT(decoded, 1000);
}

TEST(SolidCheck, EdgeUsesAndShells)
{
    const std::vector<Loop> box = BoxFaces({0, 0, 0}, {1, 1, 1});
    SolidReport r = CheckSolid(box, kTol);
    EXPECT_EQ(r.base.openEdges, 0);
    EXPECT_EQ(r.badEdges, 0);
    EXPECT_EQ(r.shells, 1);
    EXPECT_EQ(r.negativeShells, 0);
    EXPECT_NEAR(r.leastShell, 1, 1e-15);
    // Two boxes sharing an edge: balanced, but that edge is used twice each way.
    std::vector<Loop> two = box;
    for (const Loop& l : BoxFaces({1, 1, 0}, {2, 2, 1})) two.push_back(l);
    r = CheckSolid(two, kTol);
    EXPECT_EQ(r.base.openEdges, 0);
    EXPECT_EQ(r.badEdges, 1);
    EXPECT_EQ(r.shells, 1);
    EXPECT_TRUE(Judge(r, 2, 0, 1e-9, true).fail[kFailOpen]);
    EXPECT_TRUE(Judge(r, 2, 0, 1e-9, false).Ok());
    // A reversed box beside a box: a negative shell though the total is 0.
    std::vector<Loop> inverted = box;
    for (Loop l : BoxFaces({3, 0, 0}, {4, 1, 1})) {
        std::reverse(l.begin(), l.end());
        inverted.push_back(l);
    }
    r = CheckSolid(inverted, kTol);
    EXPECT_EQ(r.shells, 2);
    EXPECT_EQ(r.negativeShells, 1);
    const Verdict v = Judge(r, 1, 0, 1e-9, true);
    EXPECT_TRUE(v.fail[kFailNegative]);
    EXPECT_TRUE(v.fail[kFailVolume]);
    EXPECT_EQ(v.Kinds(), "negative volume, wrong volume");
    // A missing face: open; an empty result where nothing is expected: fine.
    std::vector<Loop> open(box.begin(), box.end() - 1);
    EXPECT_TRUE(Judge(CheckSolid(open, kTol), 1, 0, 1e-9, true).fail[kFailOpen]);
    EXPECT_TRUE(Judge(CheckSolid({}, kTol), 0, 0, 1e-9, true).Ok());
    EXPECT_FALSE(Judge(CheckSolid({}, kTol), 1, 0, 1e-9, true).Ok());
}

}  // namespace

// A centimetre cube 280 from the origin in turned frames: summed about the origin its volume reads
// as the rounding of terms of 280^3, up to 1e-8 relative; about a corner of its own it is right
// within rounding, and the verdict uses that.
TEST(SolidCheck, VolumeOfASmallShellFarOut)
{
    int offAboutTheOrigin = 0;
    for (std::uint64_t seed = 0; seed < 16; ++seed)
        for (bool triangles : {false, true}) {
            double m[3][3];
            FrameRotation(m, seed);
            const SceneBox b{{-163.84, -163.84, -163.84}, {-163.83, -163.83, -163.83}, 0};
            std::vector<Loop> cube = SceneBoxFaces(b, triangles, unsigned(seed));
            for (Loop& l : cube)
                for (V3& p : l) p = Rotate(p, m);
            const SolidReport r = CheckSolid(cube, kTol);
            const double expected = SceneBoxVolume(b);
            offAboutTheOrigin += std::fabs(r.base.volume - expected) > kVolumeRel * expected;
            EXPECT_NEAR(r.volume, expected, 1e-11 * expected) << seed << " " << triangles;
            EXPECT_TRUE(Judge(r, expected, 0, kVolumeRel, true).Ok()) << seed << " " << triangles;
        }
    EXPECT_GT(offAboutTheOrigin, 0);
}
