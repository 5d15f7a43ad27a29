// The surface interface: the order of its operations, the attributes and the edge export.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

#if defined(__GNUC__)
using mesh_test::Slot;

// Pins the order of the virtual functions of Surf. In the C++ ABI that GCC and Clang share on most
// platforms a virtual destructor takes two table entries, here 0 and 1, so Copy is expected at 2
// and the last operation at 63. Inserting, removing or moving a virtual function shifts every
// entry after it.
TEST(Surf, SixtyTwoOperationsInOrderAfterTheDestructors)
{
    using S = Surf;
    using Segs = Container<BaseSegment<double>>;
    // The casts pick one overload each, since the bare address of an overloaded member is
    // ambiguous. The list is in the expected order, and its position alone gives the slot.
    const std::ptrdiff_t slots[] = {
        Slot(&S::Copy),
        Slot(&S::Clone),
        Slot(&S::CloneNewPnt),
        Slot(&S::ReAllocEdgSeg),
        Slot(&S::RefreshNewPnt),
        Slot(&S::RefreshPwBox),
        Slot(&S::RemapPnt),
        Slot(&S::RemapOldPnt),
        Slot(&S::RemapElmPntToPnt),
        Slot(&S::SetPntWeight),
        Slot(&S::SetEdgPnts),
        Slot(&S::ArithmeticAddPnt),
        Slot(&S::MergeSurfPoints),
        Slot(static_cast<bool (S::*)(const Surf&, double)>(&S::MergeSurfPointsBB)),
        Slot(static_cast<bool (S::*)(const BBox<double, false>&, const DynamicArray<int>&, double)>(
            &S::MergeSurfPointsBB)),
        Slot(static_cast<bool (S::*)(const BaseSegment<double>&, double)>(&S::MergeSurfPointsBB)),
        Slot(static_cast<bool (S::*)(const NurbsSurface<double>&, double)>(&S::MergeSurfPointsBB)),
        Slot(&S::FlipSurf),
        Slot(&S::AlignSurf),
        Slot(&S::RefineEdge),
        Slot(&S::FixSingular),
        Slot(&S::FixDegeneratedNorm),
        Slot(&S::Extrude),
        Slot(&S::SubDivide),
        Slot(&S::Freeze),
        Slot(&S::CalcPnt),
        Slot(&S::CalcPntNorm),
        Slot(&S::CalcNorm),
        Slot(&S::CalcCSys),
        Slot(&S::CalcEdgPnt),
        Slot(&S::CalcEdgTan),
        Slot(&S::CalcEdgNorm),
        Slot(&S::CalcEdgPerpOut),
        Slot(&S::CalcIsoPntNorm),
        Slot(&S::CalculateOppositeEdgPick),
        Slot(&S::CalcOrient),
        Slot(&S::CalcCenter),
        Slot(static_cast<void (S::*)(DynamicArray<int>&, int) const>(&S::ExportPnt)),
        Slot(&S::ExportCP),
        Slot(&S::IsValid),
        Slot(&S::IsNaN),
        Slot(&S::IsEdgAlloc),
        Slot(&S::IsEdgSingular),
        Slot(&S::IsEdgOuterNotSing),
        Slot(&S::IsFSurf),
        Slot(&S::IsNSurf),
        Slot(&S::IsLinear),
        Slot(&S::IsFlat),
        Slot(&S::IsEqual),
        Slot(&S::Points),
        Slot(&S::PointsM),
        Slot(&S::PickPnt),
        Slot(&S::PickPntWght),
        Slot(&S::IhCount),
        Slot(&S::EdgCount),
        Slot(static_cast<const Segs& (S::*)(int) const>(&S::operator[])),
        Slot(static_cast<Segs& (S::*)(int)>(&S::operator[])),
        Slot(&S::Box),
        Slot(&S::BoxDEFER),
        Slot(&S::Bubble),
        Slot(static_cast<const BBubble<double>& (S::*)(e_PAxis)>(&S::BubbleDEFER)),
        Slot(static_cast<const BBubble<double>& (S::*)(int, int, e_PAxis)>(&S::BubbleDEFER)),
    };
    // Must stop the test on a mismatch, because the loop below runs to a fixed 62 and would read
    // past a shorter list.
    ASSERT_EQ(sizeof(slots) / sizeof(slots[0]), 62u);
    for (std::ptrdiff_t i = 0; i < 62; ++i) EXPECT_EQ(slots[i], i + 2) << "operation " << i;
}
#endif

// The corners of a unit square, anticlockwise in the plane z = 0. The pool starts empty, so they
// have the indices 0 to 3 that the tests use directly.
struct Square : ::testing::Test {
    Points<double> pnts;
    void SetUp() override
    {
        for (const Vec3<double>& q :
             {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0), Vec3<double>(0, 1, 0)})
            pnts.AddPoint(q, 8);
    }
};

TEST_F(Square, AttributesAndCopyAttributes)
{
    FSurf a(pnts), b(pnts);
    EXPECT_EQ(a.elem, -1);
    EXPECT_EQ(a.sketch, -1);
    EXPECT_EQ(a.mat, -1);
    // Three different values, so that a mix-up between the fields would show.
    a.SetElemSketchMat(4, 5, 6);
    DynamicArray<int> idx;
    for (int i : {0, 1, 2, 3}) idx.Add(i, 4);
    b.AllocPolygon(idx);
    // The source has no loop and the target has one. The loop counts below, 1 and 0, show that the
    // three numbers are copied and nothing of the shape.
    b.CopyAttributes(a);
    EXPECT_EQ(b.elem, 4);
    EXPECT_EQ(b.sketch, 5);
    EXPECT_EQ(b.mat, 6);
    EXPECT_EQ(b.IhCount(), 1);  // the geometry stays
    EXPECT_EQ(a.IhCount(), 0);
}

TEST_F(Square, EdgCountAndExportEdges)
{
    // A surface without loops is a valid argument: it counts no edges and exports none.
    FSurf none(pnts);
    EXPECT_EQ(none.CalcEdgCount(), 0);
    Container<BaseSegment<double>> out;
    none.ExportEdges(out, false);
    EXPECT_EQ(out.Count(), 0);

    FSurf s(pnts);
    DynamicArray<int> idx;
    for (int i : {0, 1, 2, 3}) idx.Add(i, 4);
    s.AllocPolygon(idx);
    // A point segment in the loop is skipped.
    s.loops[0]->MoveSegBB(new LineSegment<double>(pnts.pos, 0, 0), false, false, 1);
    EXPECT_EQ(s.CalcEdgCount(), 5);
    s.ExportEdges(out, false);
    ASSERT_EQ(out.Count(), 4);
    // Without new points the exported edge keeps its pool indices: edge 1 runs from point 1 to
    // point 2.
    EXPECT_EQ((*out[1])[0], 1);
    EXPECT_EQ((*out[1])[1], 2);
    Container<BaseSegment<double>> fresh;
    // With true the exported segments carry -1 in place of pool indices, so they no longer refer
    // to the points of the surface.
    s.ExportEdges(fresh, true);
    ASSERT_EQ(fresh.Count(), 4);
    EXPECT_EQ((*fresh[0])[0], -1);

    Container<Surf> made;
    DynamicArray<int> scratch;
    Container<Container<NurbsSegment<double>>> segs;
    SurfTopoD topo(made, pnts);
    // An FSurf declines to subdivide: it returns false and adds nothing to made.
    EXPECT_FALSE(s.SubDivide(made, pnts, segs, topo, 1, 1.0, 1));
    EXPECT_EQ(made.Count(), 0);
}

}  // namespace
