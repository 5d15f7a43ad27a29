// The legacy element arrays read inside an edit of the headless Modeler: points, polygons and the
// point-to-polygon topology of two quads sharing an edge, the count modes and the type filter,
// a second reading without a release, the selection check, vertices outside the read points,
// counts that disagree with the scans, refused blocks; the plane frames and the edge crossing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/tests/LiveBlocks.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "testing/host/FuzzSeeds.h"

namespace {
using V3 = Vec3<double>;
// Shorthand for the type given to the plain quads here, used both to build them and as a type
// filter.
constexpr std::uint32_t kFace = LwMeshBuilder::kFace;
constexpr std::uint32_t kPtch = 0x50544348;  // 'PTCH'

// Each test starts with an edit open over the same two quads but with nothing read: the test calls
// allocElements itself, with the modes it wants. The reading lands in the global elements, which
// is why the helpers below can be static.
class LegacyElementsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.MakeCurrent();
        // The global function is installed for the length of one test and taken out again in
        // TearDown, so that it does not outlive m_host.
        SetGlobalFunc(&LwHost::Global);
        // Two quads over six points, sharing the edge of points 1 and 4.
        LwMeshBuilder b(m_host.polygons);
        // Point i lies at (i % 3, i / 3, 0). The expected positions and polygon lists of the tests
        // are computed from this layout, so a change of the order here breaks them.
        b.Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
        // The handles are kept in creation order, the order in which the tests expect the polygons
        // to be stored.
        m_quads = {b.Polygon(kFace, {0, 1, 4, 3}), b.Polygon(kFace, {1, 2, 5, 4})};
        editm = m_host.BeginEdit();
    }
    void TearDown() override
    {
        // The arrays go first, while the edit they were read from is still open. A test that has
        // released them already is no problem, since a second release does nothing.
        freeElements();
        m_host.AbortEdit();
        // The global would otherwise still point to the edit of a host that is about to be
        // destroyed.
        editm = nullptr;
        SetGlobalFunc(nullptr);
    }
    LwPntID Pnt(int i) const { return m_host.polygons.Point(i); }
    // The stored point index of host point i (-1 when not stored).
    static int Stored(LwPntID id)
    {
        // Compares ids one by one, so it gives an answer independent of the index table that the
        // reading builds.
        for (int i = 0; i < elements.pntCount; ++i)
            if (elements.pntIDs[i] == id) return i;
        return -1;
    }
    static bool Valid()
    {
        const char* why = "";
        const bool ok = ValidateElements(elements, &why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    // Copies the list of polygons that use stored point i. It needs a reading with topology,
    // because pntPols is null without one.
    static std::vector<int> PolsOf(int i)
    {
        return std::vector<int>(elements.pntPols[i], elements.pntPols[i] + elements.pntPolCount[i]);
    }

    LwHost m_host;
    std::vector<LwPolygonHandle> m_quads;
};
}  // namespace

// Checks a full reading against the known layout, then that a release clears the counts and
// pointers and may be repeated.
TEST_F(LegacyElementsTest, TwoQuadsWithTheirTopology)
{
    // The arguments after the first are the polygon mode, the point mode, whether to build the
    // topology, and the type filter, where 0 lets all types through.
    ASSERT_EQ(allocElements(0, 0, 0, 1, 0), 1);
    EXPECT_EQ(elements.allocated, 1);
    ASSERT_EQ(elements.pntCount, 6);
    ASSERT_EQ(elements.polCount, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(elements.pntIDs[i], Pnt(i));
        EXPECT_EQ(elements.pntPos[i], V3(i % 3, i / 3, 0));
        // Points 1 and 4 lie on the shared edge and list both quads in ascending order. Of the
        // others, column 0 belongs to quad 0 and column 2 to quad 1: point 5 has 5 % 3 = 2 and so
        // lists quad 1.
        EXPECT_EQ(PolsOf(i), (i == 1 || i == 4 ? std::vector<int>{0, 1} : std::vector<int>{i % 3 == 0 ? 0 : 1})) << i;
    }
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(elements.polIDs[j], m_quads[std::size_t(j)]);
        EXPECT_EQ(elements.polTypes[j], kFace);
        ASSERT_EQ(elements.polPntCount[j], 4);
        for (int k = 0; k < 4; ++k) {
            // The index table has to agree with the vertex ids, slot by slot. Stored gives -1 for
            // an unknown id, so the next check rules out that both sides agree on a miss.
            EXPECT_EQ(elements.polPntIndex[j][k], Stored(elements.polPnts[j][k]));
            EXPECT_GE(elements.polPntIndex[j][k], 0);
        }
    }
    // The second quad was built from 1, 2, 5, 4, so its first and last corners are the shared
    // points.
    EXPECT_EQ(elements.polPntIndex[1][0], 1);
    EXPECT_EQ(elements.polPntIndex[1][3], 4);
    Valid();
    freeElements();
    EXPECT_EQ(elements.allocated, 0);
    EXPECT_EQ(elements.pntCount, 0);
    EXPECT_EQ(elements.polCount, 0);
    EXPECT_EQ(elements.pntIDs, nullptr);
    // Releasing an empty record is allowed and leaves the pointers null.
    freeElements();
    EXPECT_EQ(elements.pntPols, nullptr);
}

TEST_F(LegacyElementsTest, CountModesAndTheTypeFilter)
{
    LwMeshBuilder b(m_host.polygons);
    b.SelectPoint(0);
    b.SelectPoint(1);
    b.SelectPolygon(m_quads[1]);
    // Mode 0 takes all elements and mode 1 the selected ones, separately for polygons and points.
    // The type narrows the polygons alone: with kPtch no quad is left, yet all 6 points are read.
    struct Case {
        int polMode, pntMode;
        std::uint64_t type;
        int points, polygons;
    } cases[] = {
        {0, 1, 0, 2, 2},     {1, 0, 0, 6, 1},     {1, 1, 0, 2, 1},
        {0, 0, kPtch, 6, 0}, {1, 0, kFace, 6, 1}, {0, 0, kFace, 6, 2},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(allocElements(0, c.polMode, c.pntMode, 0, c.type), 1);
        EXPECT_EQ(elements.pntCount, c.points) << c.polMode << c.pntMode << c.type;
        EXPECT_EQ(elements.polCount, c.polygons) << c.polMode << c.pntMode << c.type;
        if (c.pntMode == 1) {
            EXPECT_TRUE(elements.pntIDs[0] == Pnt(0) && elements.pntIDs[1] == Pnt(1));
        }
        if (c.polMode == 1) {
            EXPECT_EQ(elements.polIDs[0], m_quads[1]);
        }
        // Holds in both point modes, because the selected points 0 and 1 are also the first two
        // when all are read. The comparison with 1 relies on the flag being the lowest bit.
        for (int i = 0; i < elements.pntCount; ++i) EXPECT_EQ(elements.pntFlags[i] & kLwFlagSelected, i < 2 ? 1 : 0);
        Valid();
        // Without this release the next case would keep these arrays and their counts.
        freeElements();
    }
    // The other layer holds none of them.
    m_host.polygons.primaryLayer = 2;
    // A reading that finds nothing still succeeds with 1. An empty mesh is not reported as a
    // failure.
    ASSERT_EQ(allocElements(0, 0, 0, 1, 0), 1);
    EXPECT_EQ(elements.pntCount + elements.polCount, 0);
    Valid();
}

// A second reading without a release keeps the arrays and takes the new topology and type.
TEST_F(LegacyElementsTest, ASecondReadingKeepsTheArrays)
{
    // The first reading has no topology, so that the second has something to add.
    ASSERT_EQ(allocElements(0, 0, 0, 0, 0), 1);
    LwPntID* ids = elements.pntIDs;
    EXPECT_EQ(elements.pntPols, nullptr);
    LwMeshBuilder(m_host.polygons).Point({5, 5, 5});
    // Nothing is selected and no polygon is a kPtch, so a fresh reading with these arguments would
    // hold no elements. The counts of 6 and 2 below show that the held arrays were not read again,
    // nor the seventh point picked up.
    ASSERT_EQ(allocElements(0, 1, 1, 1, kPtch), 1);
    EXPECT_EQ(elements.pntIDs, ids);
    EXPECT_EQ(elements.pntCount, 6);
    EXPECT_EQ(elements.polCount, 2);
    EXPECT_EQ(elements.withTopology, 1);
    // The type is recorded although the polygons held were not filtered by it.
    EXPECT_EQ(elements.polType, kPtch);
    ASSERT_NE(elements.pntPols, nullptr) << "the topology asked for is built over the held arrays";
    EXPECT_EQ(PolsOf(4), (std::vector<int>{0, 1}));
    Valid();
}

// Runs the two check callbacks through the host's own polygon scan. They compare what they meet
// with the stored polygons, count the matches in the global polnum, and end the scan with a
// nonzero answer when the selection differs.
TEST_F(LegacyElementsTest, TheSelectionCheckStopsWithFive)
{
    LwMeshBuilder b(m_host.polygons);
    for (LwPolygonHandle q : m_quads) b.SelectPolygon(q);
    // Polygon mode 1 stores the selected quads, which are both of them at this point.
    ASSERT_EQ(allocElements(0, 1, 0, 0, 0), 1);
    ASSERT_EQ(elements.polCount, 2);
    // With the selection unchanged the scan runs to its end: answer 0 and two polygons checked.
    // With the first quad deselected it stops there, before polnum has moved.
    struct Case {
        LwPolyScanFunc check;
        bool firstSelected;
        int answer, checked;
    } cases[] = {
        {&CheckSelPolAllType_legacy, true, 0, 2},
        {&CheckSelPolOneType_legacy, true, 0, 2},
        {&CheckSelPolAllType_legacy, false, kLegacySelectionChanged, 0},
        {&CheckSelPolOneType_legacy, false, kLegacySelectionChanged, 0},
    };
    // The reading above was made with type 0, so the type is set by hand for the callback that
    // checks one type.
    elements.polType = kFace;
    for (const Case& c : cases) {
        b.SelectPolygon(m_quads[0], c.firstSelected);
        // The callbacks go on from the current value of this global, so it has to be reset before
        // each scan.
        polnum = 0;
        EXPECT_EQ(editm->polyScan(editm->state, c.check, nullptr, 0), c.answer);
        EXPECT_EQ(polnum, c.checked);
    }
    EXPECT_EQ(kLegacySelectionChanged, 5);
    // A further selected polygon than those stored: 5, nothing read past the arrays.
    b.SelectPolygon(m_quads[0]);
    // Created after the reading, so the record still holds two polygons. The scan matches those,
    // taking polnum from 0 to 2, and stops at the third.
    const LwPolygonHandle third = b.Polygon(kFace, {3, 4, 1});
    b.SelectPolygon(third);
    polnum = 0;
    EXPECT_EQ(editm->polyScan(editm->state, &CheckSelPolAllType_legacy, nullptr, 0), kLegacySelectionChanged);
    EXPECT_EQ(polnum, 2);
}

// Only points 0 and 1 read: the other vertices get -1 and no list entry.
TEST_F(LegacyElementsTest, VerticesOutsideTheReadPoints)
{
    LwMeshBuilder b(m_host.polygons);
    b.SelectPoint(0);
    b.SelectPoint(1);
    ASSERT_EQ(allocElements(0, 0, 1, 1, 0), 1);
    ASSERT_EQ(elements.pntCount, 2);
    // Quad 0 is 0, 1, 4, 3, and its last two corners were not read. The table keeps a slot for
    // each of the four corners, so slot k still matches slot k of polPnts.
    EXPECT_EQ(std::vector<int>(elements.polPntIndex[0], elements.polPntIndex[0] + 4), (std::vector<int>{0, 1, -1, -1}));
    EXPECT_EQ(std::vector<int>(elements.polPntIndex[1], elements.polPntIndex[1] + 4),
              (std::vector<int>{1, -1, -1, -1}));
    EXPECT_EQ(PolsOf(0), (std::vector<int>{0}));
    EXPECT_EQ(PolsOf(1), (std::vector<int>{0, 1}));
    Valid();
}

// Counts one fewer than the scans deliver: the surplus is dropped and counted; one more: the
// arrays hold what was delivered.
TEST_F(LegacyElementsTest, CountsThatDisagreeWithTheScans)
{
    // The skew is added to both host counts. With -1 there is room for 5 points and 1 polygon, so
    // one of each is dropped. With -6 the room is 0 points and 2 - 6 = -4 polygons; the negative
    // count has to act as zero, and all 6 points and 2 polygons are dropped.
    struct Case {
        int skew, points, polygons, droppedPoints, droppedPolygons;
    } cases[] = {{-1, 5, 1, 1, 1}, {1, 6, 2, 0, 0}, {-6, 0, 0, 6, 2}};
    for (const Case& c : cases) {
        m_host.polygons.countSkew = c.skew;
        // The topology is built over the stored elements, so it too has to cope with a vertex
        // whose point was dropped.
        for (int topology : {0, 1}) {
            ASSERT_EQ(allocElements(0, 0, 0, topology, 0), 1);
            EXPECT_EQ(elements.pntCount, c.points) << c.skew;
            EXPECT_EQ(elements.polCount, c.polygons) << c.skew;
            EXPECT_EQ(elements.droppedPnts, c.droppedPoints) << c.skew;
            EXPECT_EQ(elements.droppedPols, c.droppedPolygons) << c.skew;
            Valid();
            freeElements();
        }
    }
    m_host.polygons.countSkew = 0;
}

// Every block of the reading refused in turn: 0, nothing held, nothing left live.
TEST_F(LegacyElementsTest, ARefusedBlockLeavesNothingHeld)
{
    int answer = 0;
    int failures = 0;
    // The variable after is the number of blocks granted before one is refused. It grows until a
    // reading gets through, and the limit of 200 ends the loop if none ever does.
    for (int after = 0; answer == 0 && after < 200; ++after) {
        LiveBlocks blocks;
        SetAllocFailAfter(after);
        answer = allocElements(0, 0, 0, 1, 0);
        // Switched off at once, so that the checks below and the test framework can allocate
        // again.
        SetAllocFailAfter(-1);
        if (answer == 0) {
            ++failures;
            // Taken before the checks, so that blocks they allocate do not enter the figure.
            const long live = blocks.Live();
            blocks.Pause();
            EXPECT_EQ(elements.allocated, 0);
            EXPECT_TRUE(elements.pntIDs == nullptr && elements.polIDs == nullptr && elements.pntPols == nullptr &&
                        elements.polPntIndex == nullptr && elements.polPnts == nullptr);
            // Where the counter is not active its figure means nothing, and the check is left out.
            if (blocks.Counting()) {
                EXPECT_EQ(live, 0) << after;
            }
        }
    }
    EXPECT_EQ(answer, 1);
    // Each failure stands for one block of the reading, so this shows that the loop went through
    // more than ten of them and did not succeed early.
    EXPECT_GT(failures, 10);
    Valid();
    {
        // A new counter starts after the blocks of the reading were made, so it sees just their
        // release and goes below zero. The bound of -10 matches the more than ten failures above.
        LiveBlocks blocks;
        freeElements();
        if (blocks.Counting()) {
            EXPECT_LT(blocks.Live(), -10) << "the reading's blocks freed";
        }
    }
    // Without an edit there is nothing to read.
    editm = nullptr;
    EXPECT_EQ(allocElements(0, 0, 0, 0, 0), 0);
    EXPECT_EQ(elements.allocated, 0);
}

TEST_F(LegacyElementsTest, TheLayerTest)
{
    // The host now answers with the text set below. One layer number gives true; two numbers or an
    // empty list give false.
    m_host.layerListScripted = true;
    for (auto [text, one] : {std::pair{"1", true}, {"1 2", false}, {"", false}}) {
        m_host.layerListText = text;
        EXPECT_EQ(isPrimaryLyrOnlySelcted_LEGACY(), one) << text;
    }
}

// Checks the functions that lay polygon points out in a plane frame. Each hands back a block that
// the caller releases with std::free.
TEST_F(LegacyElementsTest, PlaneFrames)
{
    // In the frame of this winding x and y change places: (1, 0) becomes (0, 1), and (0, 1)
    // becomes (1, 0).
    const V3 square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The same square shifted by 5. Were the offsets from the first point used, its first corner
    // would come out at (0, 0) and not at (5, 5).
    const V3 moved[4] = {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 6, 0}};
    struct Case {
        const V3* in;
        std::vector<V3> out;
    } cases[] = {
        {square, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
        // The positions themselves are dotted, not their offsets from the first.
        {moved, {{5, 5, 0}, {5, 6, 0}, {6, 6, 0}, {6, 5, 0}}},
    };
    for (const Case& c : cases) {
        V3* out = createArrayPos2D(c.in, 4);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::vector<V3>(out, out + 4), c.out);
        std::free(out);
    }
    // No points give no block, so null here is the answer for an empty input as well.
    EXPECT_EQ(createArrayPos2D(square, 0), nullptr);

    // The mesh's square at z 3: each point keeps its own z.
    LwMeshBuilder b(m_host.polygons);
    const int first = b.Point({0, 0, 3});
    b.Points({{1, 0, 3}, {1, 1, 3}, {0, 1, 3}});
    // The fifth id is a made-up address that belongs to no point. The flat version below gets four
    // ids and never sees it; the 3D version gets all five and has to give the origin for it.
    const LwPntID ids[5] = {Pnt(first), Pnt(first + 1), Pnt(first + 2), Pnt(first + 3), reinterpret_cast<LwPntID>(8)};
    V3* flat = createArrayPolPntPos2D(ids, 4);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(std::vector<V3>(flat, flat + 4), (std::vector<V3>{{0, 0, 3}, {0, 1, 3}, {1, 1, 3}, {1, 0, 3}}));
    std::free(flat);
    V3* pos = createArrayPolPntPos3D(ids, 5);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos[2], V3(1, 1, 3));
    EXPECT_EQ(pos[4], V3(0, 0, 0)) << "an id the mesh does not hold";
    std::free(pos);
}

// Crosses edge A (points 0 and 1) with edge B (points 2 and 3) in the plane. The answer is the
// index of the crossing point: 4 for a new one, 0 to 3 for an existing end, -1 for none.
TEST_F(LegacyElementsTest, EdgeCrossings)
{
    LwMeshBuilder b(m_host.polygons);
    const int first = b.Point({0, 0, 0});
    // In space A runs along z 0 and B along z 1, so the edges never meet there. The crossing
    // exists in the plane positions alone.
    b.Points({{2, 0, 0}, {1, -1, 1}, {1, 1, 1}});
    // A crossing 0.00005 from an end of A reuses that end and adds nothing. In "beyond B" the
    // lines meet at (1, 0), but B starts at (1, 1), so the edges do not. The refused block repeats
    // the first case and has to leave the count at 4.
    struct Case {
        const char* what;
        std::vector<V3> plane;
        bool failNext;
        int answer, count;
    } cases[] = {
        {"a crossing inside", {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}}, false, 4, 5},
        {"snapped to A0", {{0, 0, 0}, {2, 0, 0}, {0.00005, -1, 0}, {0.00005, 1, 0}}, false, 0, 4},
        {"snapped to A1", {{0, 0, 0}, {2, 0, 0}, {1.99995, -1, 0}, {1.99995, 1, 0}}, false, 1, 4},
        {"at B0", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, 2, 4},
        {"parallel", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, false, -1, 4},
        {"beyond B", {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 2, 0}}, false, -1, 4},
        {"a refused block", {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}}, true, -1, 4},
    };
    const int edgeA[2] = {0, 1}, edgeB[2] = {2, 3};
    for (const Case& c : cases) {
        // These have to be malloc blocks: the function takes the addresses of the pointers and may
        // replace the blocks to make room for a fifth entry. The frees at the end of the loop
        // release whichever blocks are current.
        V3* p2 = static_cast<V3*>(std::malloc(4 * sizeof(V3)));
        V3* p3 = static_cast<V3*>(std::malloc(4 * sizeof(V3)));
        LwPntID* ids = static_cast<LwPntID*>(std::malloc(4 * sizeof(LwPntID)));
        for (int k = 0; k < 4; ++k) {
            p2[k] = c.plane[std::size_t(k)];
            ids[k] = Pnt(first + k);
            // The space positions come from the host and are the same in each case, while the
            // plane positions vary.
            p3[k] = V3(editm->pointInfo(editm->state, ids[k])->position[0],
                       editm->pointInfo(editm->state, ids[k])->position[1],
                       editm->pointInfo(editm->state, ids[k])->position[2]);
        }
        // Counted anew for each case, because a point made by an earlier one stays in the mesh. It
        // lies after the four edge points, so first + k remains right.
        const int pointsBefore = m_host.polygons.PointCount();
        int n = 4;
        if (c.failNext) SetAllocFailAfter(0);
        const int answer = intersectEdgesPnt2D3D(&p2, &p3, &ids, &n, edgeA, edgeB);
        SetAllocFailAfter(-1);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(n, c.count) << c.what;
        // A new point has to appear in the host exactly when the arrays grew, so the failed and
        // snapped cases may leave no stray point behind.
        EXPECT_EQ(m_host.polygons.PointCount() - pointsBefore, c.count - 4) << c.what;
        if (answer == 4) {
            EXPECT_EQ(p2[4], V3(1, 0, 0));
            // The crossing is at the middle of both edges, (1, 0, 0) on A and (1, 0, 1) on B, and
            // the new point is halfway between them, at z 0.5.
            EXPECT_EQ(p3[4], V3(1, 0, 0.5));
            const LwPointInfo* made = editm->pointInfo(editm->state, ids[4]);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(V3(made->position[0], made->position[1], made->position[2]), V3(1, 0, 0.5));
        }
        std::free(p2);
        std::free(p3);
        std::free(ids);
    }
    // Indexes outside the arrays.
    V3 p[2] = {};
    LwPntID id[2] = {};
    V3 *pp = p, *pq = p;
    LwPntID* pi = id;
    int n = 2;
    // With n = 2 the valid indexes are 0 and 1, so 2 is the first one outside.
    const int bad[2] = {0, 2};
    EXPECT_EQ(intersectEdgesPnt2D3D(&pp, &pq, &pi, &n, edgeA, bad), -1);
}

namespace {
// LegacyGeometryFuzz's input: flags, the planned failure, points (x, y, z as signed halves, 0x80
// NaN; bit 0 selected, bit 1 layer 2), polygons (head: bit 0 'PTCH', bit 1 selected, bit 2 layer
// 2; the vertex bytes), then the helpers' bytes.
struct LegacySeed {
    int flags = 0, fail = 0;
    std::vector<std::vector<int>> points;  // x2, y2, z2 (halves), bits
    std::vector<std::pair<int, std::vector<int>>> polygons;
    std::vector<int> tail;
    // Writes the fields in the order in which the input is read. The counts take one byte each, so
    // a seed can hold at most 255 points, polygons or vertices per polygon.
    SeedBytes Bytes() const
    {
        SeedBytes out{std::uint8_t(flags), std::uint8_t(fail), std::uint8_t(points.size())};
        for (const auto& p : points)
            for (int v : p) out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(polygons.size()));
        for (const auto& [head, vertices] : polygons) {
            out.push_back(std::uint8_t(head));
            out.push_back(std::uint8_t(vertices.size()));
            for (int v : vertices) out.push_back(std::uint8_t(v));
        }
        for (int v : tail) out.push_back(std::uint8_t(v));
        return out;
    }
};

// The fixture's two quads over six points.
LegacySeed TwoQuads()
{
    LegacySeed s;
    // Coordinates are in halves, hence the factor 2: point 5 is stored as 4, 2 and means (2, 1).
    for (int i = 0; i < 6; ++i) s.points.push_back({2 * (i % 3), 2 * (i / 3), 0, 0});
    s.polygons = {{0, {0, 1, 4, 3}}, {0, {1, 2, 5, 4}}};
    s.tail = {129, 1, 127, 0};
    return s;
}

// The edge tests write their seeds for the same fuzz target and folder, so the names in the two
// tests should stay distinct.
class LegacyGeometrySeeds : public FuzzCorpusFixture<> {
protected:
    LegacyGeometrySeeds() : FuzzCorpusFixture("hosts/lightwave/fuzz/corpus/") {}
    void Seed(const char* name, const LegacySeed& s) { WriteWithDamage("LegacyGeometryFuzz", name, s.Bytes(), 3); }
};
}  // namespace

TEST_F(LegacyGeometrySeeds, FromTheFixtures)
{
    Seed("two_quads", TwoQuads());
    LegacySeed selected = TwoQuads();
    selected.flags = 0x03;
    // Element 3 of a point is its bits byte, and 1 marks it selected. The polygon head 2 below
    // does the same for the second quad.
    selected.points[0][3] = selected.points[1][3] = 1;
    selected.polygons[1].first = 2;
    Seed("selected_points", selected);
    LegacySeed filter = TwoQuads();
    filter.flags = 0x04;
    // The first quad becomes a 'PTCH' and the second stays a face, so a type filter has something
    // to keep and something to drop.
    filter.polygons[0].first = 1;
    Seed("type_filter", filter);
    for (auto [name, skew] : {std::pair{"counts_fewer", 0x10}, {"counts_more", 0x08}, {"counts_two_more", 0x18}}) {
        LegacySeed s = TwoQuads();
        s.flags = skew;
        Seed(name, s);
    }
    LegacySeed foreign = TwoQuads();
    foreign.flags = 0x20;
    foreign.polygons[0].second = {0xF0, 1, 0xF4, 3};  // 0xF0 and 0xF4 name points 0 and 4 otherwise
    Seed("foreign_vertices", foreign);
    LegacySeed odd = TwoQuads();
    // An x that is not a number, followed by two points at the same position, a polygon that
    // repeats one vertex three times, and one without vertices.
    odd.points[2] = {0x80, 0, 0, 0};
    odd.points[5] = odd.points[4];
    odd.polygons.push_back({0, {3, 3, 3}});
    odd.polygons.push_back({0, {}});
    Seed("nan_repeated", odd);
    for (int fail : {0, 5, 13, 20}) {
        LegacySeed s = TwoQuads();
        s.flags = 0x80;
        s.fail = fail;
        Seed(("refused_block_" + std::to_string(fail)).c_str(), s);
    }
    // Edges 0-1 and 2-3 crossing at their middles in the plane frame: (0,0)-(2,0) and (1,-1)-(1,1).
    LegacySeed crossing;
    // 0xFE is -2 as a signed byte, which is -1 in halves, so the third point is (1, -1).
    crossing.points = {{0, 0, 0, 0}, {4, 0, 0, 0}, {2, 0xFE, 0, 0}, {2, 2, 0, 0}};
    crossing.polygons = {{0, {0, 1, 2, 3}}};
    Seed("crossing", crossing);
    LegacySeed layers = TwoQuads();
    layers.flags = 0x40;
    // Moves the upper row, points 3 to 5, to layer 2. The first quad stays on layer 1 although its
    // corners 4 and 3 are now on the other layer.
    for (int i = 3; i < 6; ++i) layers.points[std::size_t(i)][3] = 2;
    layers.polygons[1].first = 4;
    Seed("second_layer", layers);
}

// The topology of seeded meshes (points on two layers, some selected, polygons of up to 12
// vertices with repeats, two types) read in every count mode, hashed over the stored indexes
// (never the ids, which are addresses): the hash pins the reading across changes of its search.
TEST(LegacyElementsHash, SeededMeshes)
{
    std::uint64_t hash = 1469598103934665603ull;
    // Hashes a value byte by byte, lowest first, in the FNV-1a way: xor, then multiply. Taking the
    // bytes by shifts makes the result independent of the machine's byte order. An index of -1
    // enters as eight 0xFF bytes.
    const auto mix = [&hash](std::int64_t v) {
        for (int b = 0; b < 8; ++b) {
            hash ^= std::uint64_t(v >> (8 * b)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    std::uint32_t state = 12345;
    // A small generator of its own, so that the meshes are the same with each standard library.
    // The state wraps at 32 bits, and the shift drops the low bits, which repeat soonest. One more
    // or one fewer call changes all that follows, and with it the hash.
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(n));
    };
    for (int seed = 0; seed < 24; ++seed) {
        LwHost host;
        LwMeshBuilder b(host.polygons);
        // At least one point, because next(points) below divides by this number.
        const int points = 1 + next(300);
        for (int i = 0; i < points; ++i) {
            b.OnLayer(next(8) == 0 ? 2 : 1);
            // The braces fix the order of the two draws from left to right, which plain function
            // arguments would not. With ten values per axis, positions often coincide.
            b.Point({double(next(10)), double(next(10)), 0});
            if (next(3) == 0) b.SelectPoint(i);
        }
        const int polygons = next(400);
        for (int j = 0; j < polygons; ++j) {
            std::vector<int> vertices;
            for (int k = next(13); k > 0; --k) vertices.push_back(next(points));
            // The last point may have left the builder on layer 2.
            b.OnLayer(1);
            const LwPolygonHandle h = b.Polygon(next(4) == 0 ? kPtch : kFace, vertices);
            if (next(2) == 0) b.SelectPolygon(h);
        }
        editm = host.BeginEdit();
        // Bit 0 is the polygon mode and bit 1 the point mode: mode 2 reads all polygons and the
        // selected points.
        for (int mode = 0; mode < 4; ++mode) {
            ASSERT_EQ(allocElements(0, mode & 1, mode >> 1, 1, 0), 1);
            mix(elements.pntCount);
            mix(elements.polCount);
            for (int j = 0; j < elements.polCount; ++j)
                for (int k = 0; k < elements.polPntCount[j]; ++k) mix(elements.polPntIndex[j][k]);
            for (int i = 0; i < elements.pntCount; ++i)
                for (int m = 0; m < elements.pntPolCount[i]; ++m) mix(elements.pntPols[i][m]);
            // Needed between the modes: a reading over held arrays keeps them, and the first mode
            // would be hashed four times.
            freeElements();
        }
        host.AbortEdit();
        editm = nullptr;
    }
    // Printed in hex, the form of the expected value below, as a failed comparison shows integers
    // in decimal.
    std::printf("legacy topology hash %016llx\n", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, 0xece06378e140fc59ull);
}

// Every field of the reading of seeded meshes (ids as their host point's place), in every count
// mode, with and without topology, with a type filter, the topology added by a second call, and
// with host counts one above and one below the scans: the hash pins the whole record.
TEST(LegacyElementsHash, WholeRecord)
{
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::int64_t v) {
        for (int b = 0; b < 8; ++b) {
            hash ^= std::uint64_t(v >> (8 * b)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    std::uint32_t state = 777;
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(n));
    };
    for (int seed = 0; seed < 16; ++seed) {
        LwHost host;
        LwMeshBuilder b(host.polygons);
        const int points = 1 + next(200);
        for (int i = 0; i < points; ++i) {
            b.OnLayer(next(8) == 0 ? 2 : 1);
            b.Point({double(next(10)), double(next(10)) * 0.5, double(next(3))});
            if (next(3) == 0) b.SelectPoint(i);
        }
        std::vector<std::pair<LwPntID, int>> place;
        for (int i = 0; i < points; ++i) place.emplace_back(host.polygons.Point(i), i);
        // Turns an id, an address that differs from run to run, into the number of its host point.
        // An unknown id gives -2, which stays distinct from the -1 of a vertex that was not read.
        const auto where = [&place](LwPntID id) {
            for (const auto& [p, i] : place)
                if (p == id) return i;
            return -2;
        };
        const int polygons = next(300);
        for (int j = 0; j < polygons; ++j) {
            std::vector<int> vertices;
            for (int k = next(10); k > 0; --k) vertices.push_back(next(points));
            b.OnLayer(1);
            const LwPolygonHandle h = b.Polygon(next(4) == 0 ? kPtch : kFace, vertices);
            if (next(2) == 0) b.SelectPolygon(h);
        }
        editm = host.BeginEdit();
        // Bits 0 and 1 of run are the count modes, bit 2 the topology, and the rest the variant, 0
        // to 2. Run 13 is mode 1 with topology in variant 1.
        for (int run = 0; run < 24; ++run) {
            const int mode = run & 3, topology = (run >> 2) & 1, variant = run >> 3;
            // Variant 2 skews the host counts, one too few in the odd modes and one too many in
            // the even ones.
            host.polygons.countSkew = variant == 2 ? (mode & 1 ? -1 : 1) : 0;
            const std::uint64_t type = variant == 1 ? kPtch : 0;
            ASSERT_EQ(allocElements(0, mode & 1, mode >> 1, topology, type), 1);
            // Here the topology comes from a second call over the held arrays, so in variant 1 the
            // record has it in both halves of the runs.
            if (variant == 1 && !topology) {
                ASSERT_EQ(allocElements(0, mode & 1, mode >> 1, 1, type), 1);
            }
            const st_ELEMENTS& e = elements;
            mix(e.withTopology);
            mix(e.pntCount);
            mix(e.polCount);
            mix(e.droppedPnts);
            mix(e.droppedPols);
            for (int i = 0; i < e.pntCount; ++i) {
                mix(where(e.pntIDs[i]));
                // Packs a position into one number without overlap. The eighths keep the half
                // steps of y exact; x gives at most 72, below 100, and y at most 36, which is 3600
                // and below 10000.
                mix(std::int64_t(e.pntPos[i].x * 8) + 100 * std::int64_t(e.pntPos[i].y * 8) +
                    10000 * std::int64_t(e.pntPos[i].z));
                mix(e.pntFlags[i]);
            }
            for (int j = 0; j < e.polCount; ++j) {
                mix(e.polPntCount[j]);
                mix(e.polFlags[j]);
                mix(std::int64_t(e.polTypes[j]));
                for (int k = 0; k < e.polPntCount[j]; ++k) mix(where(e.polPnts[j][k]));
            }
            // Whether the topology exists is hashed too, so its absence cannot pass for empty
            // lists.
            mix(e.pntPols != nullptr);
            if (e.pntPols) {
                for (int j = 0; j < e.polCount; ++j)
                    for (int k = 0; k < e.polPntCount[j]; ++k) mix(e.polPntIndex[j][k]);
                for (int i = 0; i < e.pntCount; ++i) {
                    mix(e.pntPolCount[i]);
                    for (int m = 0; m < e.pntPolCount[i]; ++m) mix(e.pntPols[i][m]);
                }
            }
            const char* why = "";
            EXPECT_TRUE(ValidateElements(e, &why)) << why;
            freeElements();
        }
        host.polygons.countSkew = 0;
        host.AbortEdit();
        editm = nullptr;
    }
    std::printf("legacy record hash %016llx\n", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, 0x3ca64870c86c5de7ull);
}
