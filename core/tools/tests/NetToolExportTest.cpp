#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"
#include "core/tools/NetTool.h"
#include "core/tools/tests/ChainFixture.h"
#include "testing/host/BlockBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using V3 = Vec3<double>;
using V3Array = VectorArray<V3, double>;

void ExpectNear(const V3& a, const V3& b, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, 1e-12) << what;
    EXPECT_NEAR(a.y, b.y, 1e-12) << what;
    EXPECT_NEAR(a.z, b.z, 1e-12) << what;
}

std::vector<V3> Of(const V3Array& a) { return std::vector<V3>(a.m_array, a.m_array + a.m_count); }
std::vector<double> Of(const DynamicArray<double>& a) { return std::vector<double>(a.m_array, a.m_array + a.m_count); }

const std::vector<V3> kL = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)};

}  // namespace

// World and tool coordinates, values by "ToolValType", and an exactly repeated position exported
// once with its value.
TEST(NetToolExport, PointsAndValuesInWorldAndToolCoordinates)
{
    Drawn d(1, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 0, 0), V3(4, 3, 0)});
    ASSERT_EQ(d.tool.m_pntHnds.Count(), 4);
    V3Array world, local;
    DynamicArray<double> wv, lv;
    ASSERT_TRUE(d.tool.ExportChain(world, &wv, nullptr, nullptr));
    ASSERT_TRUE(d.tool.ExportChainCS(local, &lv, nullptr, nullptr));
    const std::vector<V3> w = Of(world), l = Of(local);
    ASSERT_EQ(w.size(), 3u);
    ASSERT_EQ(l.size(), 3u);
    const V3 expected[] = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)};
    for (int i = 0; i < 3; ++i) {
        ExpectNear(w[i], Drawn::World(expected[i]), "world");
        ExpectNear(l[i], Drawn::Tool(expected[i]), "tool");
    }
    EXPECT_EQ(Of(wv), (std::vector<double>{1, 2, 4}));
    EXPECT_EQ(Of(lv), (std::vector<double>{1, 2, 4}));

    // Appends to what the caller holds.
    world.Add(V3(9, 9, 9), 1);
    wv.m_count = 0;
    ASSERT_TRUE(d.tool.ExportChain(world, nullptr, nullptr, nullptr));
    EXPECT_EQ(world.m_count, 7);
    EXPECT_EQ(world.m_array[3], V3(9, 9, 9));
}

TEST(NetToolExport, NothingWithoutTwoPointsOrUnphased)
{
    Drawn one(1, {V3(1, 2, 0)});
    Drawn two(1, {V3(1, 2, 0), V3(3, 2, 0)});
    *two.tool.TagValueAt(CsTool::kPhase)->IntM() = 0;
    for (NetTool* t : {&one.tool, &two.tool}) {
        V3Array pts, nrm;
        DynamicArray<double> vals;
        VectorArray<Vec4<double>, double> p4;
        SObject<V3Array> ends;
        EXPECT_FALSE(t->ExportChain(pts, &vals, nullptr, nullptr));
        EXPECT_FALSE(t->ExportChainCS(pts, &vals, nullptr, nullptr));
        EXPECT_FALSE(t->ExportChainCS(p4, ends));
        EXPECT_FALSE(t->ExportChainOffset(pts, vals, nrm, 1.0, true));
        EXPECT_FALSE(t->ExportChainOffsetCS(pts, vals, nrm, 1.0, true));
        EXPECT_EQ(pts.m_count + vals.m_count + nrm.m_count + p4.m_count, 0);
        EXPECT_EQ(ends.Obj(), nullptr);
    }
}

// End directions come only with the four tangent handles, all enabled: t1 - t0 and t3 - t2 as
// they are (world, tool), unit(t1 - t0) and unit(t2 - t3) in work-UCS axes (Vec4).
TEST(NetToolExport, EndDirectionsFromTheTangentHandles)
{
    Drawn d(1, kL);
    V3Array pts, ends;
    VectorArray<Vec4<double>, double> p4;
    SObject<V3Array> unit;
    ASSERT_TRUE(d.tool.ExportChain(pts, nullptr, nullptr, &ends));
    ASSERT_TRUE(d.tool.ExportChainCS(p4, unit));
    EXPECT_EQ(ends.m_count, 0);
    EXPECT_EQ(unit.Obj(), nullptr);  // untouched

    d.Tangents(true);
    ASSERT_EQ(d.tool.m_tanHnds.Count(), 4);
    const V3 t0 = d.tool.m_tanHnds[0]->m_pos, t1 = d.tool.m_tanHnds[1]->m_pos;
    const V3 t2 = d.tool.m_tanHnds[2]->m_pos, t3 = d.tool.m_tanHnds[3]->m_pos;
    ends.m_count = 0;
    ASSERT_TRUE(d.tool.ExportChain(pts, nullptr, nullptr, &ends));
    ASSERT_EQ(ends.m_count, 2);
    EXPECT_EQ(ends.m_array[0], t1 - t0);
    EXPECT_EQ(ends.m_array[1], t3 - t2);
    // At 0.3 of the end segments, turned a quarter: t0, t1 local (0, -/+1.2) at the first point,
    // t2, t3 (4 -/+ 0.9, 3) at the last.
    ExpectNear(t1 - t0, V3(-2.4, 0, 0), "t1 - t0 world");
    V3Array local;
    ends.m_count = 0;
    ASSERT_TRUE(d.tool.ExportChainCS(local, nullptr, nullptr, &ends));
    ExpectNear(ends.m_array[0], V3(0, -2.4, 0), "t1 - t0 tool");
    ExpectNear(ends.m_array[1], V3(1.8, 0, 0), "t3 - t2 tool");

    ASSERT_TRUE(d.tool.ExportChainCS(p4, unit));
    ASSERT_NE(unit.Obj(), nullptr);
    ASSERT_EQ(unit.Obj()->m_count, 2);
    ExpectNear(unit.Obj()->m_array[0], V3(0, 1, 0), "unit(t1 - t0)");
    ExpectNear(unit.Obj()->m_array[1], V3(-1, 0, 0), "unit(t2 - t3)");
    for (int i = 0; i < p4.m_count; ++i) EXPECT_EQ(p4.m_array[i].w, 0.0);
    ExpectNear(V3(p4.m_array[2].x, p4.m_array[2].y, p4.m_array[2].z), V3(4, -3, 0), "Vec4 point");

    // One disabled handle: no ends at all.
    d.tool.m_tanHnds[2]->Disable();
    ends.m_count = 0;
    SObject<V3Array> none;
    ASSERT_TRUE(d.tool.ExportChain(pts, nullptr, nullptr, &ends));
    ASSERT_TRUE(d.tool.ExportChainCS(p4, none));
    EXPECT_EQ(ends.m_count, 0);
    EXPECT_EQ(none.Obj(), nullptr);
}

// Offsets along each handle's normal (a chain-mode handle's normal is the work UCS's K); an open
// chain exported with ends gets its exact end positions too, a closed one does not.
TEST(NetToolExport, OffsetPointsWithAndWithoutEnds)
{
    const struct {
        bool closed;
        double offset;
        bool withEnds;
        std::vector<double> zs;  // the z of every exported point, in order
        std::vector<double> values;
    } cases[] = {
        {false, 0.5, true, {0, 0.5, 0.5, 0.5, 0}, {1, 1, 2, 3, 3}},
        {false, 0.5, false, {0.5, 0.5, 0.5}, {1, 2, 3}},
        {false, 0.0, true, {0, 0, 0}, {1, 2, 3}},
        {true, 0.5, true, {0.5, 0.5, 0.5}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closed << " " << c.offset << " " << c.withEnds);
        Drawn d(1, kL);
        if (c.closed) d.Close();
        ASSERT_EQ(d.tool.LockedValue(), c.closed ? 1 : 0);
        for (bool cs : {false, true}) {
            V3Array pts, nrm;
            DynamicArray<double> vals;
            const bool ok = cs ? d.tool.ExportChainOffsetCS(pts, vals, nrm, c.offset, c.withEnds)
                               : d.tool.ExportChainOffset(pts, vals, nrm, c.offset, c.withEnds);
            ASSERT_TRUE(ok);
            ASSERT_EQ(size_t(pts.m_count), c.zs.size());
            EXPECT_EQ(Of(vals), c.values);
            EXPECT_EQ(nrm.m_count, pts.m_count);
            for (int i = 0; i < pts.m_count; ++i) {
                EXPECT_EQ(pts.m_array[i].z, c.zs[size_t(i)]) << i;
                EXPECT_EQ(nrm.m_array[i], V3(0, 0, 1)) << i;
            }
            const V3 last = cs ? Drawn::Tool(kL[2]) : Drawn::World(kL[2]);
            ExpectNear(V3(pts.m_array[pts.m_count - 1].x, pts.m_array[pts.m_count - 1].y, 0), last, "last");
        }
    }
}

// A handle on the previous handle's own place gives one offset point, not a doubled one; a zero
// normal (a line-mode handle without pick) leaves a world point in place and offsets a tool point
// along K.
TEST(NetToolExport, OffsetsDropCoincidentHandlesAndTakeKForAZeroNormal)
{
    Drawn d(0, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 0, 0), V3(4, 3, 0)}, 0);
    ASSERT_EQ(d.tool.m_pntHnds.Count(), 4);
    ASSERT_EQ(d.tool.m_pntHnds[1]->CalcNorm(), V3(0, 0, 0));
    V3Array w, wn, l, ln;
    DynamicArray<double> wv, lv;
    ASSERT_TRUE(d.tool.ExportChainOffset(w, wv, wn, 2.0, false));
    ASSERT_TRUE(d.tool.ExportChainOffsetCS(l, lv, ln, 2.0, false));
    ASSERT_EQ(w.m_count, 3);
    ASSERT_EQ(l.m_count, 3);
    EXPECT_EQ(Of(wv), (std::vector<double>{1, 2, 4}));
    const V3 expected[] = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)};
    for (int i = 0; i < 3; ++i) {
        ExpectNear(w.m_array[i], Drawn::World(expected[i]), "world");
        EXPECT_EQ(wn.m_array[i], V3(0, 0, 0));
        ExpectNear(l.m_array[i], Drawn::Tool(expected[i]) + V3(0, 0, 2), "tool");
        EXPECT_EQ(ln.m_array[i], V3(0, 0, 1));
    }
}

// A stored tool read back holds its points before any refresh has made their handles: the exports
// read no handle that is not there.
TEST(NetToolExport, ALoadedToolExportsBeforeItsRefresh)
{
    Drawn d(1, kL);
    MemBlock block;
    MemBlockWriter writer(block);
    ASSERT_TRUE(d.tool.Export(writer, false));
    NetTool back;
    MemBlockReader reader(block);
    ASSERT_TRUE(back.Import(reader, 0.0, nullptr));
    ASSERT_EQ(back.PointCount(), 3);
    ASSERT_EQ(back.m_pntHnds.Count(), 0);
    V3Array pts, nrm;
    DynamicArray<double> vals;
    VectorArray<Vec4<double>, double> p4;
    SObject<V3Array> ends;
    back.ExportChain(pts, &vals, nullptr, &nrm);
    back.ExportChainCS(pts, &vals, nullptr, &nrm);
    back.ExportChainCS(p4, ends);
    back.ExportChainOffset(pts, vals, nrm, 1.0, true);
    back.ExportChainOffsetCS(pts, vals, nrm, 1.0, true);
    EXPECT_EQ(pts.m_count + vals.m_count + p4.m_count, 0);

    // A point stored past the handles (its refresh still to come) is not read: three positions.
    d.tool.PointsP()->Add(new NetPnt());
    ASSERT_EQ(d.tool.PointCount(), 4);
    ASSERT_EQ(d.tool.m_pntHnds.Count(), 3);
    V3Array world;
    ASSERT_TRUE(d.tool.ExportChain(world, &vals, nullptr, nullptr));
    EXPECT_EQ(world.m_count, 3);
    EXPECT_EQ(vals.m_count, 3);
    ASSERT_TRUE(d.tool.ExportChainCS(p4, ends));
    EXPECT_EQ(p4.m_count, 3);
}
