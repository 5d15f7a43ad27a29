// The polygon pick: what it answers for each combination of its indices and parameter, reset, copy
// and clone.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/curves/SurfPick.h"
#include "core/mesh/PolPick.h"

namespace {

using V3 = Vec3<double>;
constexpr double kNoT = 1.7976931348623157e308;

TEST(PolPick, UnsetValuesAndKinds)
{
    static_assert(GeomPick<double>::kNoT == kNoT);
    PolPick<double> p;
    EXPECT_EQ(p.ItemI(), -1);
    EXPECT_EQ(p.EdgI(), -1);
    EXPECT_EQ(p.EdgPntI(), -1);
    EXPECT_EQ(p.EdgT(), kNoT);
    EXPECT_TRUE(p.IsPolPick());
    EXPECT_FALSE(p.IsPol());
    for (bool other : {p.IsSurfPick(), p.IsCurPick(), p.IsPolObjPick(), p.IsSurf(), p.IsCurI(), p.IsPolObj()})
        EXPECT_FALSE(other);
}

TEST(PolPick, AnswersByItsIndices)
{
    struct Case {
        int item, edg, edgPnt;
        double t;
        bool pol, polEdg, edgI, edgT, edgPntI, start, end;
    };
    const Case cases[] = {
        {3, -1, -1, kNoT, true, false, false, false, false, false, false},  // a face
        {3, 2, 0, kNoT, true, true, true, false, true, false, false},       // a corner
        {3, 2, 1, kNoT, true, true, true, false, true, false, false},       // an edge's end
        {3, 2, -1, 0.25, true, true, true, true, false, false, false},      // a point on an edge
        {3, 2, -1, kNoT, true, true, true, false, false, false, false},     // an edge, no parameter
        {3, 2, 0, 0.25, true, true, true, false, true, false, false},       // a corner ignores t
        {3, -1, -1, 0.25, true, false, false, false, false, false, false},  // no edge, no parameter
        {-1, 2, -1, 0.5, false, false, true, true, false, false, false},    // no polygon
        {3, 2, -1, -1, true, true, true, true, false, false, false},        // -1 is a parameter here
    };
    for (const Case& c : cases) {
        const PolPick<double> p(c.item, c.edg, c.edgPnt, c.t);
        const GeomPick<double>& g = p;
        EXPECT_EQ(g.IsPol(), c.pol);
        EXPECT_EQ(g.IsPolEdg(), c.polEdg);
        EXPECT_EQ(g.IsEdg(), c.edgI);
        EXPECT_EQ(g.IsEdgT(), c.edgT);
        EXPECT_EQ(g.IsEdgPntI(), c.edgPntI);
        EXPECT_EQ(g.IsEdgStartPntI(), c.start);
        // A polygon edge has no start or end of its own: both answer false.
        EXPECT_EQ(g.IsEdgEndPntI(2), c.end);
    }
}

TEST(PolPick, ResetCopyClone)
{
    PolPick<double> p(4, 1, -1, 0.5, V3(1, 2, 3));
    p.Reset();
    EXPECT_EQ(p.ItemI(), -1);
    EXPECT_EQ(p.EdgI(), -1);
    EXPECT_EQ(p.EdgPntI(), -1);
    EXPECT_EQ(p.EdgT(), kNoT);

    // From another polygon pick everything, the position included.
    const PolPick<double> src(7, 2, -1, 0.75, V3(1, 2, 3));
    GeomPick<double>& g = p;
    g.Copy(src);
    EXPECT_EQ(p.ItemI(), 7);
    EXPECT_EQ(p.EdgI(), 2);
    EXPECT_EQ(p.EdgT(), 0.75);
    EXPECT_EQ(p.pos.z, 3);
    // A surface pick is of another family: nothing changes.
    const SurfPick<double> s(9, 5, 0.125);
    g.Copy(s);
    EXPECT_EQ(p.ItemI(), 7);
    EXPECT_EQ(p.EdgI(), 2);
    EXPECT_EQ(p.EdgT(), 0.75);
    EXPECT_EQ(p.pos.y, 2);

    std::unique_ptr<GeomPick<double>> c(g.Clone());
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->IsPolPick());
    EXPECT_EQ(c->ItemI(), 7);
    EXPECT_EQ(static_cast<PolPick<double>&>(*c).pos.x, 1);
    EXPECT_TRUE(c->IsEqualType(src));
    EXPECT_FALSE(c->IsEqualType(s));
    EXPECT_FALSE(s.IsEqualType(*c));
}

}  // namespace
