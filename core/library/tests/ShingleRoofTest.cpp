/*
 * Checks how shingles are laid on roofs, from the plain arithmetic of rows and columns up to whole
 * roofs and the list of shapes behind them. Most roof tests follow one path: a ShingleRoofBench
 * gets a roof, shapes by subtype and preset values, then builds into a Polys and fills a
 * RoofStatistic. The result is one merged mesh, so ExpectSolid and ShingleBoxes take it apart into
 * single shingles again, by shared points or by runs of eight points. The last tests work on the
 * shape list of ShingleRoof, alone and together with a BShapeLibrary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/library/BShapeLibrary.h"
#include "core/library/ParamObj.h"
#include "core/library/RoofEdge.h"
#include "core/library/RoofPolygon.h"
#include "core/library/ShingleRoof.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "testing/library/ShingleFixtures.h"
#include "testing/scene/MeshChecks.h"

namespace {

using V = Vec3<double>;
// Used in the direct layout calls and in the expected slab edges, so that both follow the value
// the roof itself uses.
constexpr double kTol = ShingleRoof::kTolerance;

std::vector<double> Xs(const DynamicArray<double>& xs)
{
    return std::vector<double>(xs.m_array, xs.m_array + xs.m_count);
}

// The boxes of the shingles laid into out, each a box shingle of 8 points appended in order.
std::vector<std::pair<V, V>> ShingleBoxes(const Polys& out)
{
    std::vector<std::pair<V, V>> boxes;
    // Holds only while the output consists of uncut boxes: a clipped piece with another number of
    // points would shift all groups after it. Callers therefore compare the number of boxes with
    // the statistic or look only at the first ones.
    for (int i = 0; i + 8 <= out.pnts.Count(); i += 8) {
        V lo = out.pnts.pos[i], hi = lo;
        for (int k = 1; k < 8; ++k) {
            const V& p = out.pnts.pos[i + k];
            lo = V(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = V(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        boxes.push_back({lo, hi});
    }
    return boxes;
}

// Every shingle laid (the faces joined through shared points) closed, outward and finite.
void ExpectSolid(const Polys& out, const char* what)
{
    const MeshFaces all = FacesOf(out);
    // A disjoint-set forest over the points: up[i] is the parent of point i, and a point that is
    // its own parent stands for its group.
    std::vector<int> up(all.points.size());
    for (size_t i = 0; i < up.size(); ++i) up[i] = int(i);
    // Follows the parents up to the group's root and hooks points to their grandparent on the way,
    // which keeps the chains short.
    auto root = [&](int i) {
        while (up[size_t(i)] != i) i = up[size_t(i)] = up[size_t(up[size_t(i)])];
        return i;
    };
    // Ties all points of a face to its first one. Faces that share a point end up with the same
    // root, so one root stands for one shingle.
    for (const std::vector<int>& f : all.faces)
        for (int p : f) up[size_t(root(p))] = root(f[0]);
    std::map<int, MeshFaces> shingles;
    for (const std::vector<int>& f : all.faces) {
        MeshFaces& m = shingles[root(f[0])];
        // The whole point list is copied into each group, so the indexes in the faces stay valid
        // without renumbering.
        m.points = all.points;
        m.faces.push_back(f);
    }
    // An empty mesh would otherwise pass, as the loop below would have nothing to check.
    ASSERT_FALSE(shingles.empty()) << what;
    for (const auto& s : shingles) {
        // Checked one by one, so that a shingle turned inside out cannot hide in the total volume
        // of the others.
        const MeshReport r = CheckMesh(s.second);
        EXPECT_TRUE(r.Closed() && r.Outward() && r.finite) << what << ": " << r.Text();
    }
}

}  // namespace

TEST(ShingleRows, ColumnsAndRows)
{
    // W is the width to cover, w the width of a regular shingle, wl and wr those of the end
    // shingles, with -1 where there is none. L and R tell which ends are fitted, ox is the overlap
    // asked for and oxLaid the one used.
    struct Case {
        const char* what;
        double W, w, wl, wr;
        bool L, R;
        double drift;
        bool scaling;
        double ox;
        std::vector<double> xs;
        double sx, oxLaid;
    };
    // Steps of 0.9 need 11 columns, as (9.5 - 0.1) / 0.9 is 10.4. Eleven shingles of width 1 are
    // 1.5 too long, which spread over 10 joints gives an overlap of 0.15 and a step of 0.85.
    const std::vector<double> both = {0, 0.85, 1.7, 2.55, 3.4, 4.25, 5.1, 5.95, 6.8, 7.65, 8.5};
    // With scaling the overlap stays 0.1 and the shingles shrink instead: 11 * s - 10 * 0.1 = 9.5
    // gives s = 10.5 / 11.
    const double s = 10.5 / 11;
    std::vector<double> scaled = {0};
    for (int k = 0; k < 10; ++k) scaled.push_back(s - 0.1 + k * (s - 0.1));
    // With drift the overlap is not fitted, and a column at -0.9 covers the gap that opens when a
    // row moves right. With only the right end fitted the last column starts at 2.5 - 1 = 1.5 and
    // the others step back from it by 0.9. A width equal to the overlap makes the step 0, so no
    // columns may come out and nothing may be divided by it.
    const Case cases[] = {
        {"both ends", 9.5, 1, 1, 1, true, true, 0, false, 0.1, both, 1, 0.15},
        {"both ends scaled", 9.5, 1, 1, 1, true, true, 0, true, 0.1, scaled, s, 0.1},
        {"drift: extra column one step left", 2.5, 1, 1, 1, true, true, 0.5, false, 0.1, {-0.9, 0, 0.9, 1.8}, 1, 0.1},
        {"left only", 2.5, 1, 1, -1, true, false, 0, false, 0.1, {0, 0.9, 1.8}, 1, 0.1},
        {"right only: last ends at W", 2.5, 1, -1, 1, false, true, 0, false, 0.1, {-1.2, -0.3, 0.6, 1.5}, 1, 0.1},
        {"width equal to the overlap", 9.5, 0.1, 0.1, 0.1, true, true, 0, false, 0.1, {}, 1, 0.1},
        {"plain width equal to the overlap", 9.5, 0.1, -1, -1, false, false, 0, false, 0.1, {}, 1, 0.1},
    };
    for (const Case& c : cases) {
        DynamicArray<double> xs;
        // ox goes in as the overlap asked for and comes back as the one laid, hence the fresh copy
        // for each case.
        double sx = 0, ox = c.ox;
        RoofPolygon::ColumnLayout(xs, sx, ox, c.W, c.w, c.wl, c.wr, c.L, c.R, c.drift, c.scaling, kTol);
        const std::vector<double> got = Xs(xs);
        ASSERT_EQ(got.size(), c.xs.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.xs[i], 1e-12) << c.what << " column " << i;
        EXPECT_NEAR(sx, c.sx, 1e-15) << c.what;
        EXPECT_NEAR(ox, c.oxLaid, 1e-15) << c.what;
    }
    // The right shingle of the fitted row ends at the box's far side.
    DynamicArray<double> xs;
    double sx = 1, ox = 0.1;
    RoofPolygon::ColumnLayout(xs, sx, ox, 9.5, 1, 1, 1, true, true, 0, false, kTol);
    EXPECT_NEAR(xs[xs.m_count - 1] + 1, 9.5, 1e-12);
    // The call above has changed ox to 0.15, so both values are set again before the scaled
    // layout.
    sx = 1, ox = 0.1;
    RoofPolygon::ColumnLayout(xs, sx, ox, 9.5, 1, 1, 1, true, true, 0, true, kTol);
    EXPECT_NEAR(xs[xs.m_count - 1] + sx, 9.5, 1e-12);

    struct Row {
        const char* what;
        double H, h, oy;
        bool scaling, fix;
        int n;
        double sy, oyLaid;
    };
    // For a height of 3 the count is (3 - 0.1) / 0.4 = 7.25, rounded up to 8. Eight rows of 0.5
    // are 1 too long, so the adjusted overlap is 1/7. With the overlap fixed the rows run to 3.3,
    // past the height; scaled they are 0.4625 high and end at 3. A single row has no joint to
    // spread the excess over, so the formula with 1 - n must not be used there.
    const Row rows[] = {
        {"adjusted overlap", 3.0, 0.5, 0.1, false, false, 8, 1, (3.0 - 4.0) / (1 - 8)},
        {"fixed overlap", 3.0, 0.5, 0.1, false, true, 8, 1, 0.1},
        {"scaled", 3.0, 0.5, 0.1, true, false, 8, (3.0 + 0.7) / 4.0, 0.1},
        {"one row keeps the overlap", 0.3, 0.5, 0.1, false, false, 1, 1, 0.1},
        {"height equal to the overlap", 3.0, 0.1, 0.1, false, false, 0, 1, 0.1},
    };
    for (const Row& r : rows) {
        // sy starts at 0 so that a layout without rows is seen to set it to 1 as well.
        double sy = 0, oy = r.oy;
        EXPECT_EQ(RoofPolygon::RowLayout(sy, oy, r.H, r.h, r.scaling, r.fix, kTol), r.n) << r.what;
        EXPECT_NEAR(sy, r.sy, 1e-15) << r.what;
        EXPECT_NEAR(oy, r.oyLaid, 1e-15) << r.what;
        EXPECT_TRUE(std::isfinite(sy) && std::isfinite(oy)) << r.what;
    }
}

TEST(ShingleRows, DriftShiftsOddRowsHalfAStep)
{
    // The expected shifts equal the fraction of k * drift times the step, with the sign kept: row
    // 3 at 0.25 gives 0.75 * 0.9 = 0.675, while row 2 at 0.5 gives a whole step and so no shift.
    const double step = 1 - 0.1;
    const double want[4] = {0, 0.45, 0, 0.45};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(RoofPolygon::RowShift(k, 0.5, step), want[k], 1e-15) << k;
    EXPECT_NEAR(RoofPolygon::RowShift(1, -0.5, step), -0.45, 1e-15);
    EXPECT_NEAR(RoofPolygon::RowShift(3, 0.25, step), 0.675, 1e-15);
}

TEST(ShingleRows, DegenerateStepsEndWithFiniteOutput)
{
    struct Case {
        const char* what;
        double W, H, w, h, ox;
        bool any;
    };
    // In the first case width and overlap are both 0.1, so a loop advancing by their difference
    // would never end. In the second the slope is only about 0.32 long, shorter than the 0.5 of a
    // shingle, and takes a single row.
    const Case cases[] = {
        {"width equal to the overlap", 6, 2, 0.1, 0.5, 0.1, false},
        {"one row", 0.6, 0.1, 1, 0.5, 0.1, true},
    };
    for (const Case& c : cases) {
        ShingleRoofBench b;
        b.SetRoof([&](Polys& m) { MakeGableRoof(m, 4, c.W, c.H); });
        b.shapes.Add(0, V(c.w, c.h, 0.02));
        b.preset.m_values[ShinglesPreset::OverlayX] = c.ox;
        b.preset.m_values[ShinglesPreset::OverlayY] = 0.2;
        b.preset.m_values[ShinglesPreset::DriftX] = 0.5;
        Polys out(b.elements);
        b.Build(out);
        EXPECT_EQ(out.pols.Count() > 0, c.any) << c.what;
        // Also runs for the empty result, which must count as finite.
        const MeshReport r = CheckMesh(FacesOf(out));
        EXPECT_TRUE(r.finite) << c.what;
    }
}

TEST(ShingleRows, LineCrossing)
{
    // 7 marks the output as untouched: parallel lines return false and must leave it alone.
    Vec2<double> out(7, 7);
    EXPECT_FALSE(intersectStraightLinesNorm2D(out, {0, 0}, {1, 0}, {0, 1}, {1, 0}));
    EXPECT_EQ(out.x, 7);
    // Each line is a point and a direction, not two points: the first is y = -0.5 and the second x
    // = 2.
    ASSERT_TRUE(intersectStraightLinesNorm2D(out, {0, -0.5}, {1, 0}, {2, 3}, {0, 1}));
    EXPECT_NEAR(out.x, 2, 1e-15);
    EXPECT_NEAR(out.y, -0.5, 1e-15);
}

TEST(ShingleRoof, FindEdgePoints)
{
    Container<DynamicArray<int>> lists;
    const std::vector<std::vector<int>> table = {{3, 5}, {}, {7, 5, 3}, {9}};
    for (const auto& t : table) {
        DynamicArray<int>* l = new DynamicArray<int>();
        for (int v : t) l->Add(v, 4);
        lists.Move(l, 4);
    }
    // The result is the first entry of the first list that the second also holds, so the order of
    // the arguments matters: {3, 5} against {7, 5, 3} gives 3, the other way round 7 is skipped
    // and 5 found. No common entry, or an empty list, gives -1.
    EXPECT_EQ(FindEdg_Points(lists, 0, 2), 3);
    EXPECT_EQ(FindEdg_Points(lists, 2, 0), 5);
    EXPECT_EQ(FindEdg_Points(lists, 1, 2), -1);
    EXPECT_EQ(FindEdg_Points(lists, 0, 3), -1);
}

TEST(ShingleRoof, GableWithRegularAndTop)
{
    ShingleRoofBench b;
    // A gable 9.5 long and 6 wide with its ridge at 2, so each slope is sqrt(3 * 3 + 2 * 2) =
    // sqrt(13) long.
    b.SetRoof([](Polys& m) { MakeGableRoof(m, 9.5, 6, 2); });
    b.shapes.Add(0, V(1, 0.5, 0.02));
    b.shapes.Add(3, V(0.4, 0.5, 0.1));
    b.preset.m_values[ShinglesPreset::OverlayX] = 0.1;
    b.preset.m_values[ShinglesPreset::OverlayY] = 0.2;
    b.preset.m_values[ShinglesPreset::OverhangY] = 0.3;
    b.preset.m_values[ShinglesPreset::OverlayTop] = 0.1;
    Polys out(b.elements);
    RoofStatistic st;
    b.Build(out, &st);
    ExpectSolid(out, "gable");
    EXPECT_EQ(st.shingleCounts[3], 24);  // ceil((9.5 - 0.1) / 0.4)
    EXPECT_EQ(st.shingleCounts[10], 0);
    // A loose lower bound, two slopes of 11 columns and 5 rows; the 0.3 step between rows needs
    // more than that on a slope of 3.6.
    EXPECT_GT(st.shingleCounts[0], 2 * 11 * 5);
    // The end columns keep their subtypes (left and right fall back to the regular shape).
    EXPECT_GT(st.cutCounts[1] + st.cutCounts[2], 0);
    ASSERT_EQ(st.polygonAreas.m_count, 2);
    // Length of the eaves times length of the slope, measured in the slope's plane and not in
    // plan.
    EXPECT_NEAR(st.polygonAreas[0], 9.5 * std::sqrt(13.0), 1e-9);
    EXPECT_NEAR(st.slopeAngles[1], std::atan2(2.0, 3.0), 1e-12);
    V lo, hi;
    FacePointBox(FacesOf(out), lo, hi);
    // Rows start OverhangY below the eaves, measured along the slope.
    const double drop = 0.3 * 2 / std::sqrt(13.0);
    // The drop is about 0.17; the 0.05 leaves some room beneath it.
    EXPECT_GT(lo.z, -drop - 0.05);
    // Clipped to the slab, which lies 10 tolerances outside the outline.
    EXPECT_NEAR(lo.x, -10 * kTol, 1e-9);
    EXPECT_NEAR(hi.x, 9.5 + 10 * kTol, 1e-9);

    // A second build's statistic starts from zero.
    Polys again(b.elements);
    // Handed in already filled: counts that were added up would come out doubled, and the areas
    // would number four.
    RoofStatistic st2 = st;
    b.Build(again, &st2);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(st2.shingleCounts[i], st.shingleCounts[i]) << i;
    EXPECT_EQ(st2.polygonAreas.m_count, 2);
}

TEST(ShingleRoof, RidgeLineAndStartPiece)
{
    for (int withStart = 0; withStart < 2; ++withStart) {
        ShingleRoofBench b;
        b.SetRoof([](Polys& m) { MakeGableRoof(m, 10, 6, 2); });
        b.shapes.Add(3, V(0.4, 0.5, 0.1));
        if (withStart) b.shapes.Add(4, V(0.4, 0.5, 0.1));
        b.preset.m_values[ShinglesPreset::OverlayTop] = 0.1;
        b.preset.m_values[ShinglesPreset::OverhangTop] = 0.2;
        Polys out(b.elements);
        RoofStatistic st;
        b.Build(out, &st);
        ExpectSolid(out, "ridge");
        const auto boxes = ShingleBoxes(out);
        ASSERT_EQ(int(boxes.size()), st.shingleCounts[3] + st.shingleCounts[4]);
        if (!withStart) {
            // The line is 10 plus 0.2 at either end, so (10.4 - 0.1) / 0.4 = 25.75 gives 26
            // shingles. Their 13 of length exceed 10.4 by 2.6, spread over 25 joints as an overlap
            // of 0.104.
            EXPECT_EQ(st.shingleCounts[3], 26);
            // Laid from the far end back: the first ends 0.2 beyond it, the last starts 0.2 before 0.
            const double ends[2] = {boxes.front().first.x, boxes.front().second.x};
            // Which end comes first depends on the direction of the ridge edge, so either one is
            // accepted.
            const bool fromEnd = std::fabs(ends[1] - 10.2) < 1e-9 || std::fabs(ends[0] + 0.2) < 1e-9;
            EXPECT_TRUE(fromEnd);
            double lo = 1e9, hi = -1e9;
            for (const auto& bx : boxes) lo = std::min(lo, bx.first.x), hi = std::max(hi, bx.second.x);
            EXPECT_NEAR(lo, -0.2, 1e-9);
            EXPECT_NEAR(hi, 10.2, 1e-9);
            // Neighbours overlap by 0.104.
            EXPECT_NEAR(std::fabs(boxes[0].first.x - boxes[1].first.x), 0.5 - 0.104, 1e-9);
        } else {
            EXPECT_EQ(st.shingleCounts[4], 1);
            // The start piece covers 0.2 before the start to 0.3 after it; the line begins 0.2 after.
            const auto& piece = boxes.front();
            const bool atZero = std::fabs(piece.first.x + 0.2) < 1e-9 && std::fabs(piece.second.x - 0.3) < 1e-9;
            const bool atTen = std::fabs(piece.first.x - 9.7) < 1e-9 && std::fabs(piece.second.x - 10.2) < 1e-9;
            EXPECT_TRUE(atZero || atTen) << piece.first.x << " " << piece.second.x;
            double lo = 1e9, hi = -1e9;
            // Starts at 1 to leave out the piece. The line starts at 0.2 and the piece ends at
            // 0.3, which leaves just the overlap of 0.1 between them.
            for (size_t i = 1; i < boxes.size(); ++i)
                lo = std::min(lo, boxes[i].first.x), hi = std::max(hi, boxes[i].second.x);
            EXPECT_NEAR(atZero ? lo : 10 - hi, 0.2, 1e-9);
        }
    }
    // A ridge shorter than one shingle lays one.
    ShingleRoofBench b;
    // The ridge is 0.3 long and the shingle 0.5, so the count must not round down to none.
    b.SetRoof([](Polys& m) { MakeGableRoof(m, 0.3, 6, 2); });
    b.shapes.Add(3, V(0.4, 0.5, 0.1));
    b.preset.m_values[ShinglesPreset::OverlayTop] = 0.1;
    Polys out(b.elements);
    RoofStatistic st;
    b.Build(out, &st);
    EXPECT_EQ(st.shingleCounts[3], 1);
    ExpectSolid(out, "short ridge");
}

TEST(ShingleRoof, HipRoofConnectorsAndEnds)
{
    ShingleRoofBench b;
    // The hips run at 45 degrees in plan, so the ridge goes from x = 3 to x = 7 at y = 3 and z =
    // 2. One ridge and two hips meet at each of its ends.
    b.SetRoof([](Polys& m) { MakeHipRoof(m, 10, 6, 2); });
    b.shapes.Add(3, V(0.4, 0.5, 0.1));
    b.shapes.Add(4, V(0.4, 0.5, 0.1));
    b.shapes.Add(5, V(0.4, 0.5, 0.1));
    b.shapes.Add(6, V(0.4, 0.5, 0.1));
    b.shapes.Add(7, V(0.4, 0.5, 0.1));
    b.shapes.AddConnector(3, V(0.5, 0.5, 0.1));
    // Only the half on the side of its +X arm, which shows how the connector is turned.
    Shape3D* four = b.shapes.AddConnector(4, V(0.6, 0.6, 0.1));
    // The full box looks the same after a half turn, so it is replaced by the half with x from 0.5
    // to 1.
    four->m_mesh.Reset();
    AddShapeBox(*four, V(0.5, 0, 0), V(1, 1, 1));
    b.preset.m_values[ShinglesPreset::OverlayTop] = 0.1;
    b.preset.m_values[ShinglesPreset::OverlaySlope] = 0.1;
    b.preset.m_values[ShinglesPreset::OverhangY] = 0.2;
    Polys out(b.elements);
    RoofStatistic st;
    b.Build(out, &st);
    ExpectSolid(out, "hip roof");
    // Two connectors for the two ridge ends, one start and one end piece for the single ridge, and
    // one piece of subtype 7 for each of the four hips.
    EXPECT_EQ(st.shingleCounts[10], 2);
    EXPECT_EQ(st.shingleCounts[4], 1);
    EXPECT_EQ(st.shingleCounts[5], 1);
    EXPECT_EQ(st.shingleCounts[7], 4);
    EXPECT_GT(st.shingleCounts[6], 4);
    EXPECT_GT(st.shingleCounts[3], 0);
    // The connectors come first: the four-armed one (0.6 wide) on each ridge end, its +X arm along
    // the ridge, lying on the ridge.
    auto boxes = ShingleBoxes(out);
    ASSERT_GE(boxes.size(), 2u);
    // The order of the two ridge ends is not fixed, so they are sorted by x before the comparison.
    if (boxes[0].first.x > boxes[1].first.x) std::swap(boxes[0], boxes[1]);
    for (int k = 0; k < 2; ++k) {
        // Half of the 0.6 wide connector reaches 0.3 from the ridge end towards the middle: 3 to
        // 3.3 and 6.7 to 7. Turned the wrong way it would cover 2.7 to 3 instead.
        EXPECT_NEAR(boxes[k].first.x, k == 0 ? 3 : 6.7, 1e-9) << k;
        EXPECT_NEAR(boxes[k].second.x, k == 0 ? 3.3 : 7, 1e-9) << k;
        EXPECT_NEAR(boxes[k].first.y, 2.7, 1e-9) << k;
        EXPECT_NEAR(boxes[k].second.y, 3.3, 1e-9) << k;
        EXPECT_NEAR(boxes[k].first.z, 2, 1e-9) << k;
        EXPECT_NEAR(boxes[k].second.z, 2.1, 1e-9) << k;
    }
}

TEST(ShingleRoof, VergeValleyFlatAndTooMany)
{
    {
        ShingleRoofBench b;
        b.SetRoof([](Polys& m) { MakeGableRoof(m, 8, 6, 2); });
        b.shapes.Add(8, V(0.3, 0.5, 0.05));
        b.shapes.Add(9, V(0.3, 0.5, 0.05));
        b.preset.m_values[ShinglesPreset::OverhangBarge] = 0.1;
        b.preset.m_values[ShinglesPreset::OverlayBarge] = 0.1;
        Polys out(b.elements);
        RoofStatistic st;
        b.Build(out, &st);
        ExpectSolid(out, "verges");
        EXPECT_GT(st.shingleCounts[8], 0);
        // Both verges have the same length, so the left and right pieces must match in number.
        EXPECT_EQ(st.shingleCounts[8], st.shingleCounts[9]);
        V lo, hi;
        FacePointBox(FacesOf(out), lo, hi);
        // The overhang moves the verge pieces 0.1 beyond the roof at both ends, from -0.1 to 8.1.
        EXPECT_NEAR(lo.x, -0.1, 1e-9);
        EXPECT_NEAR(hi.x, 8.1, 1e-9);
    }
    {
        ShingleRoofBench b;
        b.SetRoof([](Polys& m) { MakeValleyRoof(m, 8, 6, 3, 2); });
        b.shapes.Add(0, V(1, 0.5, 0.02));
        b.shapes.Add(3, V(0.4, 0.5, 0.1));
        b.shapes.Add(6, V(0.4, 0.5, 0.1));
        b.preset.m_values[ShinglesPreset::InnerOffset] = 0.5;
        Polys out(b.elements);
        RoofStatistic st;
        b.Build(out, &st);
        ExpectSolid(out, "valley");
        // Shapes for ridges and hips are on offer, but an inner edge must not be covered with
        // them.
        EXPECT_EQ(st.shingleCounts[3] + st.shingleCounts[6], 0);
        EXPECT_GT(st.shingleCounts[0], 0);
    }
    {
        ShingleRoofBench b;
        // A unit box has only level and upright faces. None counts as a slope, so nothing is laid
        // and no area is recorded, although shapes are there.
        b.SetRoof([](Polys& m) {
            AddFaces(m, {{V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)},
                         {V(0, 0, 1), V(0, 1, 1), V(1, 1, 1), V(1, 0, 1)},
                         {V(0, 0, 0), V(0, 0, 1), V(1, 0, 1), V(1, 0, 0)},
                         {V(1, 0, 0), V(1, 0, 1), V(1, 1, 1), V(1, 1, 0)},
                         {V(1, 1, 0), V(1, 1, 1), V(0, 1, 1), V(0, 1, 0)},
                         {V(0, 1, 0), V(0, 1, 1), V(0, 0, 1), V(0, 0, 0)}});
        });
        b.shapes.Add(0, V(0.3, 0.3, 0.02));
        b.shapes.Add(8, V(0.3, 0.3, 0.02));
        Polys out(b.elements);
        RoofStatistic st;
        b.Build(out, &st);
        EXPECT_EQ(out.pols.Count(), 0);
        EXPECT_EQ(st.polygonAreas.m_count, 0);
    }
    {
        ShingleRoofBench b;
        // The <= makes one triangle more than the limit allows, each with three points of its own.
        for (int i = 0; i <= ShingleRoof::kMaxRoofPolygons; ++i) {
            // Taken before the points are added, so it is the index of the triangle's first
            // corner.
            const int p = b.elements.inPnts.m_count;
            for (int k = 0; k < 3; ++k) b.elements.inPnts.Add(V(i, k == 1, k == 2), 64);
            Quad q;
            q.n = 3;
            q.pnt[0] = p, q.pnt[1] = p + 1, q.pnt[2] = p + 2;
            q.edgVis[0] = q.edgVis[1] = q.edgVis[2] = 1;
            b.elements.inQuads.Add(q, 64);
        }
        b.elements.AddMeshPlatf_GroupQuads_Step3(0, b.elements.inQuads.m_count, 0, b.elements.inPnts.m_count);
        ASSERT_GT(b.elements.PolCount(), ShingleRoof::kMaxRoofPolygons);
        b.SetRoof([](Polys& m) { MakeGableRoof(m, 4, 6, 2); });
        b.shapes.Add(0, V(1, 0.5, 0.02));
        Polys out(b.elements);
        RoofStatistic st;
        // A marker: a build refused for its size must leave the caller's statistic as it was,
        // whereas a normal build starts it from zero.
        st.shingleCounts.m_array[0] = 77;
        b.Build(out, &st);
        EXPECT_EQ(out.pols.Count(), 0);
        EXPECT_EQ(st.shingleCounts[0], 77);
    }
}

TEST(ShingleRoof, SlopedValleysKeepTheInnerOffset)
{
    // The plan distance of the pieces from the valleys (the diagonals): at least the inner offset
    // scaled by the slope, less the slab's depth seen from above.
    const double slope = std::atan2(1.0, 3.0), g = 0.02;
    for (double inner : {0.0, 0.3}) {
        ShingleRoofBench b;
        b.SetRoof([](Polys& m) { MakeFunnelRoof(m, 6, 2, 1); });
        b.shapes.Add(0, V(0.5, 0.5, g));
        b.shapes.Add(6, V(0.4, 0.5, 0.1));
        b.preset.m_values[ShinglesPreset::InnerOffset] = inner;
        Polys out(b.elements);
        RoofStatistic st;
        b.Build(out, &st);
        ExpectSolid(out, "funnel");
        EXPECT_EQ(st.shingleCounts[6], 0);
        // Makes sure pieces were really cut along the valleys; with whole shingles only, the
        // distance below would say little.
        EXPECT_GT(st.cutCounts[0] + st.cutCounts[1] + st.cutCounts[2], 0);
        double nearest = 1e9;
        for (int i = 0; i < out.pnts.Count(); ++i) {
            const V& p = out.pnts.pos[i];
            // Distance of a point from the nearer of the two diagonals, x = y and x + y = 6, seen
            // in plan.
            nearest =
                std::min({nearest, std::fabs(p.x - p.y) / std::sqrt(2.0), std::fabs(p.x + p.y - 6) / std::sqrt(2.0)});
        }
        // Without an offset the pieces must come close to the valley. With 0.3 the bound is 0.3 *
        // 0.949 - 0.04 * 0.316, about 0.272.
        if (inner == 0) EXPECT_LT(nearest, 0.05);
        else EXPECT_GT(nearest, inner * std::cos(slope) - 2 * g * std::sin(slope) - 1e-9);
    }
}

TEST(ShingleRoof, PiecesTakeTheRoofsMaterials)
{
    // Shapes whose polygons use their table's second material "b", laid on elements whose table
    // already holds other materials: every piece names "b" there.
    struct Case {
        const char* what;
        bool hip;
        // Each subtype listed is checked below to be laid at least once, so a case cannot pass by
        // skipping one.
        std::vector<int> subtypes;
        bool connectors;
    };
    const Case cases[] = {
        {"hip: rows, cut pieces, ridge, hips, ends, connectors", true, {0, 3, 4, 5, 6, 7}, true},
        {"gable: end columns and verges", false, {0, 1, 2, 8, 9}, false},
    };
    for (const Case& c : cases) {
        ShingleRoofBench b;
        // These take indexes 0 and 1 of the target table. A shape's index 1 copied as it stands
        // would name "y" there, so the test notices a missing translation.
        b.elements.AddMatRGB(DynamicString<char>("x"), V(1, 0, 0), 4);
        b.elements.AddMatRGB(DynamicString<char>("y"), V(0, 1, 0), 4);
        b.SetRoof([&](Polys& m) {
            if (c.hip) MakeHipRoof(m, 10, 6, 2);
            else MakeGableRoof(m, 8, 6, 2);
        });
        b.shapes.elements.AddMatRGB(DynamicString<char>("a"), V(0, 0, 1), 4);
        b.shapes.elements.AddMatRGB(DynamicString<char>("b"), V(1, 1, 0), 4);
        std::vector<Shape3D*> made;
        for (int t : c.subtypes) made.push_back(b.shapes.Add(t, t == 0 ? V(1, 0.5, 0.02) : V(0.4, 0.5, 0.1)));
        if (c.connectors) {
            made.push_back(b.shapes.AddConnector(3, V(0.5, 0.5, 0.1)));
            made.push_back(b.shapes.AddConnector(4, V(0.6, 0.6, 0.1)));
        }
        // Index 1 is "b" in the shapes' own table, which is separate from the one the roof is
        // built on.
        for (Shape3D* s : made)
            for (int i = 0; i < s->m_mesh.pols.Count(); ++i) s->m_mesh.pols[i]->matI = 1;
        b.preset.m_values[ShinglesPreset::OverlayTop] = 0.1;
        b.preset.m_values[ShinglesPreset::OverlaySlope] = 0.1;
        b.preset.m_values[ShinglesPreset::OverlayBarge] = 0.1;
        Polys out(b.elements);
        RoofStatistic st;
        b.Build(out, &st);
        for (int t : c.subtypes) EXPECT_GT(st.shingleCounts[t], 0) << c.what << " " << t;
        if (c.hip) {
            EXPECT_GT(st.cutCounts[0], 0) << c.what;
        }
        if (c.connectors) {
            EXPECT_EQ(st.shingleCounts[10], 2) << c.what;
        }

        ASSERT_GT(out.pols.Count(), 0) << c.what;
        int wrong = 0;
        for (int i = 0; i < out.pols.Count(); ++i) {
            // An empty polygon slot gives -1 and so counts as wrong.
            const int m = out.pols[i] ? out.pols[i]->matI : -1;
            const bool isB = m >= 0 && m < b.elements.mats.Count() && b.elements.mats[m] &&
                             std::strcmp(b.elements.mats[m]->Text(), "b") == 0;
            if (!isB) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.what << " of " << out.pols.Count();
        // The translation may add to the target table but must leave the shapes' table at its two
        // entries.
        EXPECT_EQ(b.shapes.elements.mats.Count(), 2) << c.what;
    }
}

TEST(ShingleRoof, ShapesFromTheList)
{
    TestLibElements elem;
    ShingleRoof roof(elem, nullptr, nullptr, nullptr);
    // Appends a shape of the given subtype and hands back the pointer, so the choice can be
    // compared by identity.
    auto add = [&](int subtype) {
        Shape3D* s = new Shape3D(elem, LIB_NONE);
        MakeShingleShape(*s, subtype, V(1, 1, 0.1));
        roof.m_listShapes.Move(s, 4);
        return s;
    };
    Shape3D* first = add(0);
    // A list entry whose file did not load is null; the search must step over it and still find
    // the later shapes.
    roof.m_listShapes.Move(nullptr, 4);
    Shape3D* regular = add(0);
    Shape3D* left = add(1);
    Shape3D* top = add(3);
    Shape3D* c1 = add(10);
    Shape3D* c2 = add(10);
    // A subtype that fits none of the slots must change nothing, so the connectors stay at two.
    add(11);
    RoofShapes s(&roof);
    // Of two shapes with the same subtype the later one wins. The right end has no shape of its
    // own and falls back to the regular one, while connectors are all collected in list order.
    EXPECT_NE(s.regular, first);
    EXPECT_EQ(s.regular, regular);
    EXPECT_EQ(s.left, left);
    EXPECT_EQ(s.right, regular);
    EXPECT_EQ(s.top, top);
    ASSERT_EQ(s.connectors.m_count, 2);
    EXPECT_EQ(s.connectors[0], c1);
    EXPECT_EQ(s.connectors[1], c2);
    // The shapes are chosen when RoofShapes is constructed, so a new one is needed to see the
    // drift. With drift both ends take the regular shape, even though a left one is in the list.
    roof.Preset()->m_values[ShinglesPreset::DriftX] = 0.5;
    RoofShapes drift(&roof);
    EXPECT_EQ(drift.left, regular);
    EXPECT_EQ(drift.right, regular);
}

TEST(ParamObj, ListIndexAndImport)
{
    TestLibElements elem;
    ShingleRoof roof(elem, nullptr, nullptr, nullptr);
    // With an empty list there is nothing to select, so the index is -1.
    EXPECT_EQ(*roof.GetListIndexP(), -1);
    const char* files[3] = {"/lib/shingles/a.s3d", "/lib/shingles/b.s3d", "/lib/shingles/c.s3d"};
    for (const char* f : files) {
        // Zero-filled, and strncpy is given one byte less than the array, so the path ends in a
        // NUL even if it is cut.
        WFILE w{};
        std::strncpy(w.fullPath, f, sizeof w.fullPath - 1);
        EXPECT_TRUE(roof.AddListFile(w, LIB_NONE)) << f;
    }
    // These files do not load, yet each gets an entry in both lists. Names and shapes share one
    // index, so the two must stay equally long.
    ASSERT_EQ(roof.m_preset->m_toolList.Count(), 3);
    EXPECT_EQ(roof.m_listShapes.Count(), 3);
    // The index wraps around the three entries: 4 becomes 1 and -1 becomes 2. The return value is
    // a separate matter and is -1 here, where there is no shape library.
    EXPECT_EQ(roof.SetListIndex(4), -1);
    EXPECT_EQ(roof.m_preset->ListIndex(), 1);
    roof.SetListIndex(-1);
    EXPECT_EQ(roof.m_preset->ListIndex(), 2);
    EXPECT_EQ(roof.GetSelListShapeP(), nullptr);  // the file did not load
    // Set on the preset directly, past the wrapping in the roof. Reading it back through
    // GetListIndexP gives 0, not the 1 that wrapping 7 would give.
    roof.m_preset->SetListIndex(7);
    EXPECT_EQ(*roof.GetListIndexP(), 0);
    EXPECT_EQ(roof.ImportPreset(), 0);
    EXPECT_EQ(roof.m_preset->m_toolList.Count(), 3);
    // A failed call must leave the caller's frame unchanged.
    CSys<double> cs = CSys<double>::World();
    EXPECT_FALSE(roof.CalcObjCSys(cs));
    EXPECT_TRUE(cs == CSys<double>::World());
}

TEST(ParamObj, TheShapeLibraryFollowsALoadedListShape)
{
    LibRoot root;
    TestLibElements elem;
    const char* names[3] = {"a.s3d", "b.s3d", "c.s3d"};
    for (int i = 0; i < 3; ++i) {
        Shape3D s(elem, LIB_SHINGLE);
        // The first two files are regular shingles and the third a ridge shingle, which the
        // subtype checks below depend on.
        MakeShingleShape(s, i == 2 ? 3 : 0, V(1, 0.5, 0.02));
        // Puts an empty file in place first, which SaveFile then overwrites with the shape.
        ASSERT_TRUE(root.Put(LIB_SHINGLE, "roof", names[i], ""));
        ASSERT_TRUE(s.SaveFile(root.PathOf(LIB_SHINGLE, "roof", names[i]).c_str())) << names[i];
    }
    BShapeLibrary presets, shapes;
    presets.IniElemRootPathNotify(&elem, root.Root().c_str(), SSlave<Cell>());
    shapes.IniElemRootPathNotify(&elem, root.Root().c_str(), SSlave<Cell>());
    st_LIB_OPTIONS record;
    record.kind = LIB_SHINGLE;
    record.primitive = -1;
    // The record has to be in the list before index 0 can be chosen. The preset library gets none,
    // which is why ImportPreset finds no current preset later.
    shapes.m_records.Add(&record);
    shapes.ChangeLibIndex_LOCK(0, true);
    ShingleRoof roof(elem, &presets, &shapes, nullptr);
    for (const char* n : names) {
        WFILE w{};
        std::strncpy(w.fullPath, root.PathOf(LIB_SHINGLE, "roof", n).c_str(), sizeof w.fullPath - 1);
        ASSERT_TRUE(roof.AddListFile(w, LIB_SHINGLE)) << n;
    }
    ASSERT_EQ(roof.m_listShapes.Count(), 3);
    // Unlike the made-up paths of the test above, these files exist, so each entry must hold a
    // loaded shape.
    for (int i = 0; i < 3; ++i) ASSERT_NE(roof.m_listShapes[i], nullptr) << i;
    // The list's own shapes by subtype: the third is the ridge shingle.
    RoofShapes set(&roof);
    // Entries 0 and 1 are both regular, and the later one is used.
    EXPECT_EQ(set.regular, roof.m_listShapes[1]);
    EXPECT_EQ(set.top, roof.m_listShapes[2]);

    // The library has to follow the selection to the same file, while the list keeps its own copy
    // of the shape.
    EXPECT_EQ(roof.SetListIndex(1), 0);
    EXPECT_STREQ(shapes.m_files[shapes.m_current->file]->name, "b.s3d");
    EXPECT_EQ(roof.GetSelListShapeP(), roof.m_listShapes[1]);
    // 4 names no list shape: the selection becomes 1 and the library stays.
    roof.SetListIndex(2);
    EXPECT_EQ(roof.SetListIndex(4), -1);
    EXPECT_EQ(roof.m_preset->ListIndex(), 1);
    EXPECT_STREQ(shapes.m_files[shapes.m_current->file]->name, "c.s3d");
    // No current preset in the preset library: nothing changes.
    EXPECT_EQ(roof.ImportPreset(), 0);
    EXPECT_EQ(roof.m_listShapes.Count(), 3);
    EXPECT_EQ(roof.m_preset->ListIndex(), 1);

    // Replacing the selected entry reloads that one shape.
    WFILE w{};
    std::strncpy(w.fullPath, root.PathOf(LIB_SHINGLE, "roof", "missing.s3d").c_str(), sizeof w.fullPath - 1);
    // Replacing succeeds even though the file is missing: the entry stays with a null shape, and
    // its neighbours are not reloaded.
    ASSERT_TRUE(roof.ReplaceListFile(w, LIB_SHINGLE));
    EXPECT_EQ(roof.m_listShapes[1], nullptr);
    EXPECT_EQ(roof.GetSelListShapeP(), nullptr);
    EXPECT_NE(roof.m_listShapes[0], nullptr);
}

// A frame of the other handedness turns the roof over for the build only: builds after it lay
// the same shingles, and the roof keeps its winding.
TEST(ShingleRoof, OtherHandedFrameLeavesTheRoofAsRead)
{
    ShingleRoofBench b;
    // The winding is reversed to suit the mirrored frame set below; the two together make slopes
    // that face up.
    b.SetRoof([](Polys& m) {
        MakeGableRoof(m, 9.5, 6, 2);
        m.FlipPolysUV();
    });
    b.shapes.Add(0, V(1, 0.5, 0.02));
    b.shapes.Add(3, V(0.4, 0.5, 0.1));
    CSys<double> frame = CSys<double>::World();
    // Turning one axis round makes the frame's determinant negative, which the check below
    // confirms.
    frame.I = V(-1, 0, 0);
    ASSERT_LT(frame.K.Dot(frame.I.Cross(frame.J)), 0);
    std::vector<int> counts;
    // Three rounds, because a roof left turned over would fail in the second and could be right
    // again in the third.
    for (int k = 0; k < 3; ++k) {
        Polys out(b.elements);
        RoofStatistic st;
        // Called on the roof directly, as this test has to pass a frame of its own.
        b.roof.BuildShingles(out, frame, b.preset, b.shapes.set, ShingleRoof::kTolerance, &st);
        counts.push_back(out.pols.Count());
    }
    EXPECT_GT(counts[0], 0);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], counts[0]);
}
