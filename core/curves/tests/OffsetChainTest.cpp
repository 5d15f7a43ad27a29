// Offset chains: corners closed by mitres or bevels, parallel ends bridged, overlaps trimmed,
// links folded into their pieces, and the chunks that result.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "core/curves/LineSegment.h"
#include "core/curves/OffsetChain.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using Piece = OffsetSegCS<double>;
using Chunk = Piece::Chunk;
using Chunks = Piece::Chunks;
using Segs = Container<BaseSegment<double>>;
using V3 = Vec3<double>;

// Segment j runs from point j to the next one and carries j as its id, so a result can be traced
// back to its edge. Four points give ids 0 to 2 when open; closed adds the edge from the last
// point back to the first, with id 3.
Segs Polyline(std::initializer_list<V3> pts, bool closed)
{
    Segs s;
    const V3* p = pts.begin();
    const int n = static_cast<int>(pts.size());
    for (int j = 0; j + 1 < n; ++j) s.Move(new LineSegment<double>(p[j], p[j + 1], j), n);
    if (closed) s.Move(new LineSegment<double>(p[n - 1], p[0], n - 1), n);
    return s;
}

// The result is a bare heap object, meant to be handed straight to a container's Move.
NOffsetParam<double>* Param(double dist, e_Orient side)
{
    NOffsetParam<double>* p = new NOffsetParam<double>();
    p->dist = dist;
    p->orient = side;
    return p;
}

// There is one parameter set per segment, in the same order, because ps[j] belongs to segs[j].
Container<NOffsetParam<double>> Params(const Segs& segs, double dist, e_Orient side)
{
    Container<NOffsetParam<double>> ps;
    for (int j = 0; j < segs.Count(); ++j) ps.Move(Param(dist, side), segs.Count());
    return ps;
}

int CountKind(const Chunk& c, int kind)
{
    int n = 0;
    for (int j = 0; j < c.Count(); ++j) n += c[j]->kind == kind;
    return n;
}

// A piece needs two control points to have a start and an end. A trim that uses up a piece has to
// drop it, and a chunk that loses all its pieces must not appear in the result.
void ExpectNoEmptyPiece(const Chunks& chunks)
{
    for (int c = 0; c < chunks.Count(); ++c) {
        EXPECT_GT(chunks[c]->Count(), 0) << c;
        for (int j = 0; j < chunks[c]->Count(); ++j) EXPECT_GE((*chunks[c])[j]->Count(), 2) << c << " " << j;
    }
}

// Consecutive pieces of a chunk meet.
void ExpectContinuous(const Chunk& c, double tol)
{
    // The joint from the last piece back to the first is not compared here; closed chunks are
    // tested for that with IsClosedChunk. A chunk of one piece passes with nothing to compare.
    for (int j = 0; j + 1 < c.Count(); ++j) ExpectNear3(EndOf(*c[j]), StartOf(*c[j + 1]), tol);
}

TEST(OffsetChainTest, OutwardPolylineMeetsAtTheMitresWithNoLinkLeft)
{
    // Turning left; the offset goes to the right, round the outside of each corner.
    Segs segs = Polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, false);
    Chunks chunks;
    // The raw offset lines y = -0.5 and x = 2.5 stop short of each other at the first corner and
    // meet at (2.5, -0.5) once extended.
    Piece::OffsetNSegToOSegCS(chunks, segs, Params(segs, 0.5, ORIENT_CW), false, nullptr, 1e-9);
    ASSERT_EQ(chunks.Count(), 1);
    const Chunk& c = *chunks[0];
    ASSERT_EQ(c.Count(), 3);
    // The mitre links are merged into the pieces they extend, so three segments give three pieces,
    // with nothing extra at the two corners.
    EXPECT_EQ(CountKind(c, Piece::KIND_START_LINK) + CountKind(c, Piece::KIND_END_LINK), 0);
    ExpectContinuous(c, 1e-12);
    ExpectNear3(StartOf(*c[0]), {0, -0.5, 0}, 1e-12);
    ExpectNear3(EndOf(*c[0]), {2.5, -0.5, 0}, 1e-12);
    ExpectNear3(EndOf(*c[1]), {2.5, 2.5, 0}, 1e-12);
    ExpectNear3(EndOf(*c[2]), {0, 2.5, 0}, 1e-12);
    EXPECT_FALSE(Piece::IsClosedChunk(c, 1e-9));
    ExpectNoEmptyPiece(chunks);
}

// The offset runs inside both corners, so the raw pieces overlap. The line y = 0.5 reaches x = 2,
// past the line x = 1.5, and is cut back to their crossing at (1.5, 0.5).
TEST(OffsetChainTest, InwardPolylineIsTrimmedIntoOneChunk)
{
    Segs segs = Polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, false);
    Chunks chunks;
    Piece::OffsetNSegToOSegCS(chunks, segs, Params(segs, 0.5, ORIENT_ACW), false, nullptr, 1e-9);
    ASSERT_EQ(chunks.Count(), 1);
    const Chunk& c = *chunks[0];
    ASSERT_EQ(c.Count(), 3);
    ExpectContinuous(c, 1e-12);
    ExpectNear3(EndOf(*c[0]), {1.5, 0.5, 0}, 1e-12);
    ExpectNear3(EndOf(*c[1]), {1.5, 1.5, 0}, 1e-12);
    ExpectNoEmptyPiece(chunks);
}

// The rectangle runs anticlockwise, so a positive distance with ORIENT_CW grows it and makes
// corner negative.
struct Rect {
    double d;
    e_Orient side;
    double corner;  // the offset corner's x at the rectangle's (0, 0)
};

class OffsetChainClosed : public ::testing::TestWithParam<Rect> {};

TEST_P(OffsetChainClosed, ClosedRectangleGivesOneClosedChunk)
{
    const Rect r = GetParam();
    Segs segs = Polyline({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, true);
    // The base polygon is closed in both rounds; only the flag given to the driver changes.
    for (bool closed : {true, false}) {
        Chunks chunks;
        Piece::OffsetNSegToOSegCS(chunks, segs, Params(segs, r.d, r.side), closed, nullptr, 1e-9);
        ASSERT_GE(chunks.Count(), 1);
        ExpectNoEmptyPiece(chunks);
        if (!closed) {
            // Without closing, the last outer corner stays open (inner corners are trimmed,
            // closing the loop all the same).
            if (r.corner < 0) {
                EXPECT_FALSE(Piece::IsClosedChunk(*chunks[0], 1e-9));
            }
            continue;
        }
        ASSERT_EQ(chunks.Count(), 1);
        const Chunk& c = *chunks[0];
        EXPECT_EQ(c.Count(), 4);
        EXPECT_TRUE(Piece::IsClosedChunk(c, 1e-9));
        ExpectContinuous(c, 1e-12);
        // Each piece runs between two moved corners.
        const double k = r.corner;
        // With k = -0.5 the corners are (-0.5, -0.5), (4.5, -0.5), (4.5, 2.5) and (-0.5, 2.5); a
        // positive k shrinks the rectangle by the same formula.
        const V3 corners[4] = {{k, k, 0}, {4 - k, k, 0}, {4 - k, 2 - k, 0}, {k, 2 - k, 0}};
        for (int j = 0; j < 4; ++j) {
            // For j = 0 this shows that closing moves the start of the first piece as well as the
            // end of the last.
            ExpectNear3(StartOf(*c[j]), corners[j], 1e-12);
            ExpectNear3(EndOf(*c[j]), corners[(j + 1) % 4], 1e-12);
        }
    }
}

// The third case must land where the second does, as -0.25 to the right is 0.25 to the left.
INSTANTIATE_TEST_SUITE_P(Sides, OffsetChainClosed,
                         ::testing::Values(Rect{0.5, ORIENT_CW, -0.5}, Rect{0.25, ORIENT_ACW, 0.25},
                                           Rect{-0.25, ORIENT_CW, 0.25}));

// The offsets run parallel at heights 0.1 and 0.3, so they have no crossing to extend to, and a
// piece of length 0.2 at x = 1 has to join them.
TEST(OffsetChainTest, CollinearNeighboursWithDifferentDistancesGetABridge)
{
    Segs segs = Polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    Container<NOffsetParam<double>> ps;
    ps.Move(Param(0.1, ORIENT_ACW), 2);
    ps.Move(Param(0.3, ORIENT_ACW), 2);
    Chunks chunks;
    Piece::OffsetNSegToOSegCS(chunks, segs, ps, false, nullptr, 1e-9);
    ASSERT_EQ(chunks.Count(), 1);
    const Chunk& c = *chunks[0];
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c[1]->kind, Piece::KIND_BRIDGE);
    ExpectNear3(StartOf(*c[1]), {1, 0.1, 0}, 1e-12);
    ExpectNear3(EndOf(*c[1]), {1, 0.3, 0}, 1e-12);
}

TEST(OffsetChainTest, NearHairpinGetsABevelNoSpike)
{
    // Back along the first segment, 0.005 rad off: the mitre would lie about 400 distances out.
    const double a = 0.005;
    // The last point lies at about (0.0001, 0.05), so the path nearly retraces its first segment.
    Segs segs = Polyline({{0, 0, 0}, {10, 0, 0}, {10 - 10 * std::cos(a), 10 * std::sin(a), 0}}, false);
    Chunks chunks;
    Piece::OffsetNSegToOSegCS(chunks, segs, Params(segs, 1, ORIENT_CW), false, nullptr, 1e-9);
    ASSERT_EQ(chunks.Count(), 1);
    const Chunk& c = *chunks[0];
    EXPECT_EQ(CountKind(c, Piece::KIND_END_LINK), 1);
    ExpectContinuous(c, 1e-12);
    for (int j = 0; j < c.Count(); ++j)
        for (int i = 0; i < c[j]->Count(); ++i) {
            V3 p;
            c[j]->CalcCP(p, i);
            // The raw offsets end at x = 10 and begin again at about x = 10.005, so a bevel stays
            // well under 11, while a mitre would reach roughly x = 410.
            EXPECT_LT(p.x, 10 + 1.0 + 1e-9) << j << " " << i;
        }
    ExpectNoEmptyPiece(chunks);
}

TEST(OffsetChainTest, CopiesStayOneChunk)
{
    Segs segs = Polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    Container<NOffsetParam<double>> ps;
    // A null parameter set and a zero distance both lead to a plain copy of the segment.
    ps.Move(nullptr, 2);
    ps.Move(Param(0, ORIENT_ACW), 2);
    Chunks chunks;
    Piece::OffsetNSegToOSegCS(chunks, segs, ps, false, nullptr, 1e-9);
    ASSERT_EQ(chunks.Count(), 1);
    ASSERT_EQ(chunks[0]->Count(), 2);
    EXPECT_EQ(CountKind(*chunks[0], Piece::KIND_COPY), 2);
    ExpectNear3(EndOf(*(*chunks[0])[1]), {1, 1, 0}, 0);
}

// At (1, 0) the first offset ends 0.1 to the left and the second begins 0.1 to the right. Linking
// them would cross the base, so a new chunk starts there.
TEST(OffsetChainTest, OppositeSidesAreNeverJoined)
{
    Segs segs = Polyline({{0, 0, 0}, {1, 0, 0}, {2, 0.5, 0}}, false);
    Container<NOffsetParam<double>> ps;
    ps.Move(Param(0.1, ORIENT_ACW), 2);
    ps.Move(Param(0.1, ORIENT_CW), 2);
    Chunks chunks;
    Piece::OffsetNSegToOSegCS(chunks, segs, ps, false, nullptr, 1e-9);
    EXPECT_EQ(chunks.Count(), 2);
    ExpectNoEmptyPiece(chunks);
}

TEST(OffsetChainTest, SideRules)
{
    Segs segs = Polyline({{0, 0, 0}, {1, 0, 0}}, false);
    const e_Orient N = ORIENT_NONE, L = ORIENT_ACW, R = ORIENT_CW;
    struct Case {
        e_Orient a, b, common;
        bool same;
    };
    // The common side is taken from whichever piece has one, and is none if the two disagree.
    // Being on the same side is stricter: left and none have left in common, yet do not count as
    // the same.
    const Case cases[] = {{L, L, L, true}, {L, R, N, false}, {N, R, R, false}, {L, N, L, false}, {N, N, N, true}};
    for (const Case& k : cases) {
        NOffsetParam<double> pa, pb;
        pa.dist = k.a == N ? 0 : 1;
        pa.orient = k.a;
        pb.dist = k.b == N ? 0 : 1;
        pb.orient = k.b;
        Piece a(*segs[0], pa), b(*segs[0], pb);
        // The kind is set by hand because the pieces are only constructed here and no offset is
        // computed for them.
        a.kind = b.kind = Piece::KIND_OFFSET;
        EXPECT_EQ(Piece::CheckLeftRightOffsetOrient(a, b), k.common);
        EXPECT_EQ(a.IsSameOffsetSide(b), k.same);
        // A copy lies on the base itself, so it goes with a piece of either side.
        b.kind = Piece::KIND_COPY;
        EXPECT_TRUE(a.IsSameOffsetSide(b));
    }
}

TEST(OffsetChainTest, OffsetReturnsTheFirstChunkInTheWorld)
{
    Segs segs = Polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, false);
    CSys<double> cs;
    cs.I = V3(1, 0, 0);
    cs.J = V3(0, 1, 0);
    cs.K = V3(0, 0, 1);
    cs.origin = V3(0, 0, 3);
    NOffsetParam<double> p;
    p.dist = 0.5;
    p.orient = ORIENT_CW;
    Segs out;
    Piece::Offset(out, segs, p, false, &cs, 1e-9);
    ASSERT_EQ(out.Count(), 2);
    // The system's origin is 3 up, so in its coordinates the points have z = -3. Getting z = 0
    // shows that the result was converted back to the world.
    ExpectNear3(EndOf(*out[0]), {2.5, -0.5, 0}, 1e-12);
    EXPECT_EQ(out[0]->id, 0);
    EXPECT_EQ(out[1]->id, 1);
}

TEST(OffsetChainTest, SingleUnclampedPieceIsLeftUntouched)
{
    Segs segs = Polyline({{0, 0, 0}, {1, 0, 0}}, false);
    // Seven evenly spaced knots on four control points of degree 2 leave the ends unclamped: the
    // curve covers [2, 4] and its end points are not control points.
    const NurbsSegment<double> loop(Net<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                                    Knots<double>(2, {0, 1, 2, 3, 4, 5, 6}), nullptr);
    Container<Piece> pieces;
    NOffsetParam<double> param;
    param.dist = 0.1;
    param.orient = ORIENT_ACW;
    Piece* p = new Piece(*segs[0], param);
    // The qualified call replaces only the NURBS part of the piece, and the kind is then set to
    // make it pass for a computed offset.
    p->NurbsSegment<double>::Copy(loop, false);
    p->kind = Piece::KIND_OFFSET;
    pieces.Move(p, 1);
    Chunks chunks;
    Piece::ConnectOSeg(chunks, pieces, true, nullptr, 1e-9);
    // The pieces are moved into the chunks, not copied, so the input container ends up empty.
    EXPECT_EQ(pieces.Count(), 0);
    ASSERT_EQ(chunks.Count(), 1);
    ASSERT_EQ(chunks[0]->Count(), 1);
    const Piece& q = *(*chunks[0])[0];
    ASSERT_EQ(q.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        V3 a, b;
        q.CalcCP(a, i);
        loop.CalcCP(b, i);
        ExpectNear3(a, b, 0);
    }
}

}  // namespace
