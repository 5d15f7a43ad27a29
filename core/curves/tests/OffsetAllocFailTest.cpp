// An offset chain short of memory, tried at each allocation in turn: the driver reports it and
// gives no chunk (Offset adds no segment); once nothing fails the result is the one of a plain run.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/curves/OffsetChain.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using Piece = OffsetSegCS<double>;
using Segs = Container<BaseSegment<double>>;
using V3 = Vec3<double>;

// A closed zigzag, so that the chain has mitres, a bevel and trimmed overlaps.
Segs Zigzag()
{
    const std::vector<V3> p = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {3, 0.2, 0}, {2, 3, 0}, {0, 3, 0}};
    Segs s;
    const int n = static_cast<int>(p.size());
    for (int j = 0; j < n; ++j) s.Move(new LineSegment<double>(p[j], p[(j + 1) % n], j), n);
    return s;
}

// The pieces' ends, chunk by chunk.
std::vector<V3> Ends(const Piece::Chunks& chunks)
{
    std::vector<V3> out;
    for (int c = 0; c < chunks.Count(); ++c)
        for (int j = 0; j < chunks[c]->Count(); ++j) {
            out.push_back(StartOf(*(*chunks[c])[j]));
            out.push_back(EndOf(*(*chunks[c])[j]));
        }
    return out;
}

}  // namespace

TEST(OffsetAllocFail, EveryFailedAllocationLeavesNoChunk)
{
    const Segs segs = Zigzag();
    Container<NOffsetParam<double>> ps;
    for (int j = 0; j < segs.Count(); ++j) {
        NOffsetParam<double>* p = new NOffsetParam<double>();
        p->dist = 0.3;
        p->orient = ORIENT_CW;
        ps.Move(p, segs.Count());
    }
    Piece::Chunks ref;
    ASSERT_TRUE(Piece::OffsetNSegToOSegCS(ref, segs, ps, true, nullptr, 1e-9));
    ASSERT_GT(ref.Count(), 0);
    // The allocations of the pieces, the driver's first step: the sweep covers them and one past.
    // The chain's connection (ConnectOSeg) does not stop at a failed allocation of its own yet, so
    // failures inside it are not tried.
    SetAllocFailAfter(1 << 30);
    {
        Piece::Out pieces;
        for (int j = 0; j < segs.Count(); ++j) Piece::OffsetLineSegCS(pieces, *segs[j], *ps[j], nullptr, segs.Count());
    }
    const int inPieces = (1 << 30) - SetAllocFailAfter(-1);
    ASSERT_GT(inPieces, 10);
    int k = 0;
    for (; k <= inPieces; ++k) {
        Piece::Chunks chunks;
        SetAllocFailAfter(k);
        const bool ok = Piece::OffsetNSegToOSegCS(chunks, segs, ps, true, nullptr, 1e-9);
        if (k == inPieces) {
            // The first allocation of the connection fails: still no chunk.
            SetAllocFailAfter(-1);
            ASSERT_FALSE(ok);
            ASSERT_EQ(chunks.Count(), 0);
            break;
        }
        ASSERT_EQ(SetAllocFailAfter(-1), -1) << k;  // the failure came
        ASSERT_FALSE(ok) << k;
        ASSERT_EQ(chunks.Count(), 0) << k;
    }
    {
        Piece::Chunks chunks;
        ASSERT_TRUE(Piece::OffsetNSegToOSegCS(chunks, segs, ps, true, nullptr, 1e-9));
        ASSERT_EQ(chunks.Count(), ref.Count());
        const std::vector<V3> got = Ends(chunks), want = Ends(ref);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) ExpectNear3(got[i], want[i], 0.0);
    }

    // Offset: out keeps what it had and gets nothing.
    NOffsetParam<double> p;
    p.dist = 0.3;
    p.orient = ORIENT_CW;
    Segs refOut;
    ASSERT_TRUE(Piece::Offset(refOut, segs, p, true, nullptr, 1e-9));
    ASSERT_GT(refOut.Count(), 0);
    for (k = 0; k <= inPieces + 1; ++k) {  // its parameters first, then the pieces
        Segs out;
        out.Move(new LineSegment<double>(V3(9, 9, 0), V3(9, 8, 0), 99), 1);
        SetAllocFailAfter(k);
        const bool ok = Piece::Offset(out, segs, p, true, nullptr, 1e-9);
        ASSERT_EQ(SetAllocFailAfter(-1), -1) << k;
        ASSERT_FALSE(ok) << k;
        ASSERT_EQ(out.Count(), 1) << k;
        EXPECT_EQ(out[0]->id, 99);
    }
}
