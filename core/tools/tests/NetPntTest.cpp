/*
 * Checks a point cell with four items and the container that holds such points, from coordinate
 * conversion to stored bytes. Positions are kept in the tool's work coordinates: reading a world
 * position goes out through the tool's work UCS, and a typed world position comes back in through
 * it. The container tests export points, rebuild containers from intact and altered bytes, and
 * link the points to a tool only after reading. The fixture owns the tool and the tag that linked
 * points refer to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/scene/Ucs.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/CsTool.h"
#include "core/tools/NetPnt.h"
#include "testing/host/BlockBytes.h"

static_assert(NetPnt::kShortKey == 0x98ee43d227981640ull);
static_assert(NetPnt::kBaseShortKey == Vec3DIoCell::kShortKey);

namespace {

using V3 = Vec3<double>;
using Bytes = std::vector<unsigned char>;

// A tool without a pivot, used for its work UCS and as the address that linked points must report.
class FrameTool : public CsTool {
public:
    bool IsPivot() const override { return false; }
    Hnd* PivotHnd() const override { return nullptr; }
};

// For converted positions, where rounding may enter; values that are only stored or copied are
// compared exactly.
void ExpectNear(const V3& a, const V3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

// A tool whose work UCS is turned a quarter about Z and moved to (10, 20, 30): local (1, 2, 3) is
// world (8, 21, 33).
class NetPntTest : public ::testing::Test {
protected:
    NetPntTest()
    {
        Ucs* u = m_tool.WorkUcsM();
        // Local (1, 2, 3) becomes origin + 1*I + 2*J + 3*K = (10, 20, 30) + (0, 1, 0) + (-2, 0, 0)
        // + (0, 0, 3) = (8, 21, 33).
        u->m_csys.I = V3(0, 1, 0);
        u->m_csys.J = V3(-1, 0, 0);
        u->m_csys.K = V3(0, 0, 1);
        u->m_csys.origin = V3(10, 20, 30);
        // Processing converts a typed position only while this is set; one test clears it to see
        // "Pos" left alone.
        u->m_defined = true;
        m_points = m_holder.AddValueTag("Points", new ContNetPnt());
    }

    FrameTool m_tool;
    HCell m_holder;
    Tag* m_points = nullptr;
};

Bytes ExportOf(const Cell& cell)
{
    MemBlock block;
    MemBlockWriter writer(block);
    // A failed export is reported but does not stop the caller, which then goes on with whatever
    // bytes were written.
    EXPECT_TRUE(cell.Export(writer, false));
    return BlockBytes(block);
}

void AppendI32(Bytes& b, int32_t v)
{
    // Copies the integer's own bytes in the host's order, so the expected data matches a stream
    // written in that same order.
    unsigned char raw[4];
    std::memcpy(raw, &v, 4);
    b.insert(b.end(), raw, raw + 4);
}

}  // namespace

TEST(NetPnt, TagsInOrderWithTheirDefaults)
{
    NetPnt p;
    ASSERT_EQ(p.TagCount(), 4);
    const char* names[] = {"Pos", "Norm", "Weight", "Radius"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(p.TagAt(i)->Name().Text(), names[i]);
        EXPECT_EQ(NetPnt::StatTagFind(names[i]), i);
    }
    // The lookup is case-sensitive, and a null name gives -1 like an unknown one.
    EXPECT_EQ(NetPnt::StatTagFind("pos"), -1);
    EXPECT_EQ(NetPnt::StatTagFind(nullptr), -1);
    EXPECT_EQ(p.TagValueAt(NetPnt::kRadius)->Value()->ShortKey(), DistCell::kShortKey);
    EXPECT_EQ(p.TagValueAt(NetPnt::kWeight)->Value()->ShortKey(), DblCell::kShortKey);

    p.SetPos(V3(1, 2, 3));
    static_cast<DblCell*>(p.TagValueAt(NetPnt::kWeight)->Value())->Ini(4.0);
    static_cast<Vec3DCell*>(p.TagValueAt(NetPnt::kNorm)->Value())->Ini(V3(0, 0, 1));
    p.DefaultTags();
    EXPECT_EQ(p.Pos(), V3(0, 0, 0));
    EXPECT_EQ(p.Norm(), V3(0, 0, 0));
    // "Weight" returns to 1, unlike the other items, which return to zero.
    EXPECT_EQ(p.Weight(), 1.0);
    EXPECT_EQ(p.Radius(), 0.0);
    EXPECT_EQ(p.Tool(), nullptr);
}

TEST_F(NetPntTest, PositionsThroughTheToolsWorkUcs)
{
    NetPnt p(m_tool, *m_points);
    EXPECT_EQ(p.Tool(), &m_tool);
    EXPECT_EQ(p.Parent(), m_points);
    p.SetPos(V3(1, 2, 3));
    V3 world;
    p.CalcPosWorld(world);
    ExpectNear(world, V3(8, 21, 33));
    ExpectNear(p.Vec(), V3(8, 21, 33));  // the I/O value follows "Pos"
    V3 local;
    // The way back: (8, 21, 33) less the origin is (-2, 1, 3), whose products with I, J and K are
    // 1, 2 and 3.
    p.CalcPosCs(local, V3(8, 21, 33));
    ExpectNear(local, V3(1, 2, 3));

    // Without a tool both conversions are the identity.
    NetPnt free;
    free.SetPos(V3(1, 2, 3));
    free.CalcPosWorld(world);
    EXPECT_EQ(world, V3(1, 2, 3));
    free.CalcPosCs(local, V3(8, 21, 33));
    EXPECT_EQ(local, V3(8, 21, 33));
}

TEST(NetPnt, GetValByValueType)
{
    NetPnt p;
    static_cast<DblCell*>(p.TagValueAt(NetPnt::kWeight)->Value())->Ini(2.5);
    static_cast<DblCell*>(p.TagValueAt(NetPnt::kRadius)->Value())->ValueM() = 0.75;
    const struct {
        int type;
        double value;
    } cases[] = {{0, 2.5}, {1, 0.75}, {2, 0.0}, {-1, 0.0}, {7, 0.0}};
    for (const auto& c : cases) {
        ec_ValType t;
        t.IntM() = c.type;
        EXPECT_EQ(p.GetVal(t), c.value) << c.type;
    }
}

// A world position typed in a panel (a carrier without tool) reaches "Pos" in work-UCS coordinates
// only where the receiving point's tool has a valid work UCS; the I/O value is always taken.
TEST_F(NetPntTest, ProcessingTakesATypedWorldPosition)
{
    NetPnt carrier;
    carrier.Ini(V3(8, 21, 33));

    NetPnt p(m_tool, *m_points);
    // Clears the dirty state of the new point, so the dirty "Pos" checked below comes from
    // Processing.
    p.Refresh();
    p.Processing(carrier);
    ExpectNear(p.Pos(), V3(1, 2, 3));
    EXPECT_TRUE(p.TagValueAt(NetPnt::kPos)->IsDirty());
    // Exact, since the I/O value is taken over as given, while "Pos" goes through the conversion.
    EXPECT_EQ(p.Vec(), V3(8, 21, 33));

    // A source that has a tool gives its I/O value only.
    NetPnt q(m_tool, *m_points);
    NetPnt withTool(m_tool, *m_points);
    withTool.Ini(V3(8, 21, 33));
    q.Processing(withTool);
    EXPECT_EQ(q.Pos(), V3(0, 0, 0));
    EXPECT_EQ(q.Vec(), V3(8, 21, 33));

    // No valid work UCS: "Pos" stays.
    m_tool.WorkUcsM()->m_defined = false;
    NetPnt r(m_tool, *m_points);
    r.Processing(carrier);
    EXPECT_EQ(r.Pos(), V3(0, 0, 0));
    EXPECT_EQ(r.Vec(), V3(8, 21, 33));
}

TEST_F(NetPntTest, ACopyTakesTagsAndValueButNotTheTool)
{
    NetPnt p(m_tool, *m_points);
    p.SetPos(V3(1, 2, 3));
    static_cast<DblCell*>(p.TagValueAt(NetPnt::kWeight)->Value())->Ini(2.0);
    NetPnt copy;
    copy.Copy(p);
    EXPECT_EQ(copy.Pos(), V3(1, 2, 3));
    EXPECT_EQ(copy.Weight(), 2.0);
    EXPECT_EQ(copy.Vec(), p.Vec());
    EXPECT_EQ(copy.Tool(), nullptr);
    // Equality disregards the tool: p is linked to one and the copy is not.
    EXPECT_TRUE(copy == p);
}

// The stored form: int32 count, then per slot a presence byte (1 for a point, 0 for none) and the
// point's own export.
TEST_F(NetPntTest, ContainerStreamForm)
{
    ContNetPnt& cont = *static_cast<ContNetPnt*>(m_points->Value());
    NetPnt* a = cont.Add(new NetPnt(m_tool, *m_points));
    NetPnt* b = cont.Add(new NetPnt(m_tool, *m_points));
    ASSERT_TRUE(a && b);
    a->SetPos(V3(1, 2, 3));
    b->SetPos(V3(-4, 0.5, 0));
    static_cast<DblCell*>(b->TagValueAt(NetPnt::kWeight)->Value())->Ini(2.0);
    // Appends an empty slot, so the container counts three with only two points.
    cont.m_cont.Move(nullptr, 1);

    // The expected bytes are the count 3, then 1 and the export of a, 1 and the export of b, and a
    // lone 0 for the empty slot.
    Bytes expected;
    AppendI32(expected, 3);
    for (const NetPnt* p : {a, b}) {
        expected.push_back(1);
        const Bytes point = ExportOf(*p);
        expected.insert(expected.end(), point.begin(), point.end());
    }
    expected.push_back(0);
    const Bytes bytes = ExportOf(cont);
    EXPECT_EQ(bytes, expected);

    ContNetPnt back;
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
    ASSERT_TRUE(back.Import(reader, 0.0, nullptr));
    // The import must stop exactly at the end; leftover bytes would mean that reader and writer
    // disagree on the layout.
    EXPECT_EQ(reader.RemainingBytes(), 0);
    ASSERT_EQ(back.Count(), 3);
    // The empty slot survives reading, so positions in the container do not shift.
    EXPECT_EQ(back.At(2), nullptr);
    EXPECT_EQ(back.At(1)->Pos(), V3(-4, 0.5, 0));
    EXPECT_EQ(back.At(1)->Weight(), 2.0);
    EXPECT_EQ(back.At(0)->Tool(), nullptr);  // linked by the tool's refresh
    EXPECT_TRUE(back == cont);

    // Sets tool and parent on the points already read, and has to pass over the empty slot at
    // position 2.
    back.LinkPoints(m_tool, *m_points);
    EXPECT_EQ(back.At(0)->Tool(), &m_tool);
    EXPECT_EQ(back.At(1)->Parent(), m_points);
}

// Counts from a stream are checked before anything is allocated, and a failed import leaves no
// half-read chain behind.
TEST_F(NetPntTest, ContainerImportRejectsBadCounts)
{
    ContNetPnt one;
    one.Add(new NetPnt())->SetPos(V3(1, 2, 3));
    // The first four bytes are the count; the inputs below replace it and keep the one slot that
    // follows.
    const Bytes good = ExportOf(one);

    Bytes past;
    AppendI32(past, 1000000);
    past.insert(past.end(), good.begin() + 4, good.end());
    Bytes negative;
    AppendI32(negative, -1);
    Bytes twoClaimed;
    // Claims two slots with data for one, so the count looks plausible and reading fails only at
    // the second slot.
    AppendI32(twoClaimed, 2);
    twoClaimed.insert(twoClaimed.end(), good.begin() + 4, good.end());
    // Half of the stream ends before its single point is complete.
    const Bytes cut(good.begin(), good.begin() + long(good.size() / 2));

    for (const Bytes* input : std::vector<const Bytes*>{&past, &negative, &twoClaimed, &cut}) {
        ContNetPnt c;
        // The container starts with a point, so a count of 0 afterwards shows that a failed import
        // also drops the earlier content.
        c.Add(new NetPnt());
        MemBlock block;
        FillBlock(block, *input);
        MemBlockReader reader(block);
        EXPECT_FALSE(c.Import(reader, 0.0, nullptr));
        EXPECT_EQ(c.Count(), 0);
    }
    // A fresh container is needed here, as those in the loop had already held a point and so may
    // have had capacity.
    ContNetPnt c;
    MemBlock block;
    FillBlock(block, past);
    MemBlockReader reader(block);
    EXPECT_FALSE(c.Import(reader, 0.0, nullptr));
    EXPECT_EQ(c.m_cont.Capacity(), 0);  // nothing was allocated for the claimed count
}

TEST_F(NetPntTest, ContainerCopiesDeepAndRefreshesEveryPoint)
{
    ContNetPnt cont;
    cont.Add(new NetPnt(m_tool, *m_points))->SetPos(V3(1, 0, 0));
    cont.Add(new NetPnt(m_tool, *m_points))->SetPos(V3(2, 0, 0));
    ContNetPnt copy;
    copy.Processing(cont);
    ASSERT_EQ(copy.Count(), 2);
    // Different addresses show that the points were duplicated; moving the copy's second point to
    // x = 5 must then leave the source at 2.
    EXPECT_NE(copy.At(0), cont.At(0));
    EXPECT_TRUE(copy == cont);
    copy.At(1)->SetPos(V3(5, 0, 0));
    EXPECT_EQ(cont.At(1)->Pos(), V3(2, 0, 0));

    // Confirms the starting state, without which the clean points after Refresh would prove
    // nothing.
    EXPECT_TRUE(cont.At(0)->IsDirty());
    cont.Refresh();
    EXPECT_FALSE(cont.At(0)->IsDirty());
    EXPECT_FALSE(cont.At(1)->IsDirty());
    cont.DeleteLast();
    EXPECT_EQ(cont.Count(), 1);
    cont.Reset();
    EXPECT_EQ(cont.Count(), 0);
}
