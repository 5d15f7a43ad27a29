// The host exchange base: materials found or added by name, resets, copies of the input and the
// order in which a host's data is freed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/curves/Refs.h"
#include "core/curves/tests/FakeElements.h"
#include "testing/host/BlockBytes.h"

namespace {

using V3 = Vec3<double>;

// Records, when freed, whether the host's index lists and points were still there.
struct WitnessMaterial : BMaterial {
    const Elements* host = nullptr;
    bool* listsAlive = nullptr;
    WitnessMaterial(const Elements* h, bool* alive) : BMaterial("w", V3(0, 0, 0)), host(h), listsAlive(alive) {}
    ~WitnessMaterial() override
    {
        *listsAlive = host->elemPnts.Rows() > 0 && host->pntElems.Rows() > 0 && host->inPnts.m_count > 0;
    }
};

}  // namespace

TEST(BMaterial, NameColourCloneAndEquality)
{
    BMaterial none;
    EXPECT_EQ(none.colour, V3(-1, -1, -1));
    EXPECT_STREQ(none.NameP(), "");
    BMaterial a("Brick", V3(0.5, 0.25, 0));
    std::unique_ptr<BMaterial> c(a.Clone());
    ASSERT_TRUE(c);
    EXPECT_STREQ(c->NameP(), "Brick");
    EXPECT_TRUE(c->IsEqual(a));
    c->colour.x = 1;
    EXPECT_FALSE(c->IsEqual(a));
    EXPECT_FALSE(BMaterial("brick", a.colour).IsEqual(a));
    none.Copy(a);
    EXPECT_TRUE(none.IsEqual(a));

    // A list of materials copies through Clone, without the class table.
    Container<BMaterial> list;
    list.Move(new BMaterial("x", V3(1, 2, 3)), 1);
    Container<BMaterial> copy(list);
    ASSERT_NE(copy[0], nullptr);
    EXPECT_TRUE(copy[0]->IsEqual(*list[0]));
}

TEST(ElementsMaterials, FoundByExactNameElseAppended)
{
    FakeElements host;
    EXPECT_EQ(host.AddMatNameUniq("Wood", V3(1, 0, 0), 4), 0);
    EXPECT_EQ(host.AddMatRGB(DynamicString<char>("Steel"), V3(0, 0, 1), 4), 1);
    EXPECT_EQ(host.AddMatNameUniq("Wood", V3(0, 1, 0), 4), 0);
    EXPECT_EQ(host.AddMatRGBunique(DynamicString<char>("wood"), V3(0, 1, 0), 4), 2);  // case-sensitive
    EXPECT_EQ(host.AddMatNameUniq(nullptr, V3(0, 0, 0), 4), 3);
    EXPECT_EQ(host.AddMatNameUniq("", V3(0, 0, 0), 4), 3);
    ASSERT_EQ(host.mats.Count(), 4);
    EXPECT_EQ(host.mats[0]->colour, V3(1, 0, 0));
    EXPECT_EQ(host.mats[2]->colour, V3(0, 1, 0));
}

TEST(ElementsReset, InputOutputMaterialsAndCopies)
{
    FakeElements src;
    src.AddPnt(V3(1, 2, 3));
    src.AddPnt(V3(4, 5, 6));
    src.AddElem({0, 1}, FakeElements::Face);
    src.AddMatNameUniq("m", V3(1, 1, 1), 1);

    FakeElements dst;
    dst.CopyIn(src, false);
    EXPECT_EQ(dst.PntCount(), 2);
    ASSERT_EQ(dst.elemPnts.Rows(), 1);
    ASSERT_EQ(dst.elemPnts.Count(0), 2);
    EXPECT_EQ(dst.elemPnts.Row(0)[0], 0);
    EXPECT_EQ(dst.elemPnts.Row(0)[1], 1);
    ASSERT_EQ(dst.pntElems.Rows(), 2);
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(dst.pntElems.Count(p), 1);
        EXPECT_EQ(dst.pntElems.Row(p)[0], 0);
    }
    EXPECT_EQ(dst.mats.Count(), 0);
    dst.CopyIn(src, true);
    ASSERT_EQ(dst.mats.Count(), 1);
    EXPECT_NE(dst.mats[0], src.mats[0]);

    dst.Reset(false);
    EXPECT_EQ(dst.PntCount(), 0);
    EXPECT_EQ(dst.elemPnts.Rows(), 0);
    EXPECT_EQ(dst.pntElems.Rows(), 0);
    EXPECT_EQ(dst.outResets, 1);
    EXPECT_EQ(dst.mats.Count(), 1);
    dst.Reset(true);
    EXPECT_EQ(dst.mats.Count(), 0);

    DynamicArray<int> list;
    for (int i : {3, -1, 0}) list.Add(i, 4);
    dst.Remove(list);
    ASSERT_EQ(dst.removed.m_count, 3);
    EXPECT_EQ(dst.removed[1], -1);

    // The base answers of a host without surfaces or editing.
    Points<double> pnts;
    DynamicArray<int> map;
    EXPECT_EQ(dst.Elements::AcquireSurf(pnts, 0, map), nullptr);
}

TEST(ElementsLifetime, MaterialsAreFreedBeforeTheListsAndPoints)
{
    bool alive = false;
    {
        FakeElements host;
        host.AddPnt(V3(0, 0, 0));
        host.AddElem({0}, FakeElements::Face);
        host.mats.Move(new WitnessMaterial(&host, &alive), 1);
    }
    EXPECT_TRUE(alive);
}

namespace {

std::vector<unsigned char> ExportBytes(const BMaterial& m)
{
    MemBlock block;
    MemBlockWriter writer(block);
    EXPECT_TRUE(m.Export(writer, false));
    return BlockBytes(block);
}

}  // namespace

// The stored form: the name's byte count, one sign-extended 16-bit unit per byte, the colour.
TEST(BMaterialStream, BytesOfNameAndColourAndTheWayBack)
{
    const char* const red =
        "03 00 00 00 52 00 65 00 64 00  00 00 00 00 00 00 F0 3F"
        "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00";
    const char* const grey = "00 00 00 00 00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 E0 3F";
    const char* const accent =
        "02 00 00 00 C3 FF A9 FF  00 00 00 00 00 00 F0 BF"
        "00 00 00 00 00 00 F0 BF  00 00 00 00 00 00 F0 BF";
    struct Case {
        const char* name;
        Vec3<double> colour;
        const char* hex;
    } cases[] = {
        {"Red", V3(1, 0, 0), red},
        {"", V3(0.5, 0.5, 0.5), grey},
        {"\xC3\xA9", V3(-1, -1, -1), accent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const BMaterial m(c.name, c.colour);
        const std::vector<unsigned char> bytes = ExportBytes(m);
        EXPECT_EQ(bytes, HexBytes(c.hex));
        MemBlock block;
        FillBlock(block, bytes);
        MemBlockReader reader(block);
        BMaterial back("old", V3(9, 9, 9));
        ASSERT_TRUE(back.Import(reader, 0, nullptr));
        EXPECT_TRUE(back.IsEqual(m));
        EXPECT_EQ(reader.RemainingBytes(), 0u);
    }
    EXPECT_EQ(ExportBytes(BMaterial("Red", V3(1, 0, 0))).size(), 34u);
}

// A cut colour, a count past the end or a negative one fail and leave the material as it was.
TEST(BMaterialStream, ShortOrLyingFormsFailUnchanged)
{
    const std::vector<unsigned char> whole = ExportBytes(BMaterial("Red", V3(1, 0, 0)));
    std::vector<std::vector<unsigned char>> bad = {
        std::vector<unsigned char>(whole.begin(), whole.end() - 1),     // the colour cut by one byte
        std::vector<unsigned char>(whole.begin(), whole.begin() + 10),  // no colour at all
        HexBytes("04 00 00 00 52 00 65 00 64 00"),                      // four units announced, three there
        HexBytes("FF FF FF 7F 52 00"),                                  // a count far past the end
        HexBytes("FF FF FF FF"),                                        // a negative count
        HexBytes("03 00"),                                              // no whole count
    };
    for (size_t k = 0; k < bad.size(); ++k) {
        SCOPED_TRACE(k);
        MemBlock block;
        FillBlock(block, bad[k]);
        MemBlockReader reader(block);
        BMaterial m("Keep", V3(0.25, 0.5, 0.75));
        EXPECT_FALSE(m.Import(reader, 0, nullptr));
        EXPECT_STREQ(m.NameP(), "Keep");
        EXPECT_EQ(m.colour, V3(0.25, 0.5, 0.75));
    }
}

TEST(BMaterial, AssignmentComparisonAndNoMakingByKey)
{
    const BMaterial red("Red", V3(1, 0, 0));
    BMaterial m;
    static_cast<StringCell&>(m) = static_cast<const StringCell&>(red);
    EXPECT_TRUE(m.IsEqual(red));
    EXPECT_TRUE(m == static_cast<const StringCell&>(red));
    EXPECT_FALSE(m == StringCell("Red"));  // a plain text is no material
    BMaterial other("Red", V3(1, 0, 0.5));
    EXPECT_FALSE(other == static_cast<const StringCell&>(red));
    other = red;
    EXPECT_TRUE(other.IsEqual(red));
    // Assigning a plain text takes the name and keeps the colour.
    static_cast<StringCell&>(other) = StringCell("Blue");
    EXPECT_STREQ(other.NameP(), "Blue");
    EXPECT_EQ(other.colour, V3(1, 0, 0));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const BMaterial a("n", V3(nan, 0, 0));
    EXPECT_FALSE(a.IsEqual(a));
    EXPECT_EQ(BMaterial::Create(), nullptr);
}

// AddMatRGB matches by name alone, AddMatUniq by name and colour; new materials are the host's class.
TEST(ElementsMaterials, UniqueByEqualityUnifiedAcrossHosts)
{
    FakeElements host;
    EXPECT_EQ(host.AddMatRGB(DynamicString<char>("Red"), V3(1, 0, 0), 4), 0);
    EXPECT_EQ(host.AddMatRGB(DynamicString<char>("Red"), V3(0, 1, 0), 4), 0);
    EXPECT_EQ(host.mats[0]->colour, V3(1, 0, 0));
    EXPECT_EQ(host.AddMatUniq(BMaterial("Red", V3(1, 0, 0)), 4), 0);
    EXPECT_EQ(host.AddMatUniq(BMaterial("Red", V3(0, 1, 0)), 4), 1);
    ASSERT_EQ(host.mats.Count(), 2);
    EXPECT_EQ(host.FindMat(BMaterial("Red", V3(0, 1, 0))), 1);
    EXPECT_EQ(host.FindMat(BMaterial("red", V3(0, 1, 0))), -1);
    const TestHostMaterial* made = dynamic_cast<const TestHostMaterial*>(host.mats[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_mark, TestHostMaterial::kMark);

    FakeElements other;
    other.mats.Move(new TestHostMaterial("Red", V3(0, 1, 0)), 4);  // equal to host's 1
    other.mats.Move(new TestHostMaterial("Wood", V3(0.5, 0.25, 0)), 4);
    other.mats.Move(new TestHostMaterial("Red", V3(1, 0, 0)), 4);  // equal to host's 0
    DynamicArray<int> map;
    host.UnifyMaterials(map, other);
    ASSERT_EQ(map.m_count, 3);
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[1], 2);
    EXPECT_EQ(map[2], 0);
    ASSERT_EQ(host.mats.Count(), 3);
    EXPECT_NE(host.mats[2], other.mats[1]);
    EXPECT_TRUE(host.mats[2]->IsEqual(*other.mats[1]));
    EXPECT_NE(dynamic_cast<const TestHostMaterial*>(host.mats[2]), nullptr);

    // A host that makes no material appends nothing.
    FakeElements none;
    none.matFactory = nullptr;
    EXPECT_EQ(none.AddMatNameUniq("x", V3(0, 0, 0), 4), -1);
    EXPECT_EQ(none.mats.Count(), 0);
}

TEST(ElementsBox, InputPointsInASystem)
{
    FakeElements host;
    CSys<double> cs = CSys<double>::World();
    EXPECT_FALSE(host.CalcPntsBoxCS(cs).IsValid());
    host.AddPnt(V3(1, 2, 3));
    host.AddPnt(V3(-1, 4, 0));
    cs.origin = V3(1, 1, 1);
    const BBox<double, false> box = host.CalcPntsBoxCS(cs);
    ASSERT_TRUE(box.IsValid());
    EXPECT_EQ(box.min, V3(-2, 1, -1));
    EXPECT_EQ(box.max, V3(0, 3, 2));
}

namespace {

constexpr int kTotal = 1;
constexpr int kStep = 0;

// A triangle of three host points, x at 0, 1 and 0.
void AddTriangle(FakeElements& host)
{
    host.AddPnt(V3(0, 0, 0));
    host.AddPnt(V3(1, 0, 0));
    host.AddPnt(V3(0, 1, 0));
    host.AddElem({0, 1, 2}, FakeElements::Face, 3, 0);
}

// Every copy of the triangle: three new points, one polygon from element 0 over them, one map call.
void ExpectCopies(const FakeElements& host, size_t copies)
{
    ASSERT_EQ(host.drawnPnts.size(), 3 * copies);
    ASSERT_EQ(host.drawnElems.size(), copies);
    ASSERT_EQ(host.oldPntMaps.size(), copies);
    for (size_t c = 0; c < copies; ++c) {
        EXPECT_EQ(host.drawnElems[c].source, 0);
        const int first = int(3 * c);
        EXPECT_EQ(host.drawnElems[c].pnts, (std::vector<int>{first, first + 1, first + 2}));
        EXPECT_EQ(host.oldPntMaps[c], (std::pair<int, int>(3, 1)));
    }
    for (const V3& p : host.drawnPnts) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace

TEST(ElementsCopies, MoveWritesCopiesByStepOrTotal)
{
    struct Case {
        V3 offset;
        int count, mode;
        std::vector<double> firstX;  // x of each copy's first point
    } cases[] = {
        {V3(3, 0, 0), 3, kTotal, {1, 2, 3}},
        {V3(3, 0, 0), 3, kStep, {3, 6, 9}},
        {V3(3, 0, 0), -2, kStep, {}},
        {V3(0, 0, 0), 3, kStep, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 10 + c.mode);
        FakeElements host;
        AddTriangle(host);
        EXPECT_TRUE(host.Move(c.offset, c.count, c.mode));
        ExpectCopies(host, c.firstX.size());
        for (size_t k = 0; k < c.firstX.size(); ++k) {
            EXPECT_EQ(host.drawnPnts[3 * k], V3(c.firstX[k], 0, 0));
            EXPECT_EQ(host.drawnPnts[3 * k + 1], V3(c.firstX[k] + 1, 0, 0));
        }
        EXPECT_TRUE(host.moved.empty());
    }

    // Count 0 moves the input in place; a zero offset not even that.
    FakeElements host;
    AddTriangle(host);
    host.Move(V3(0, 0, 2), 0, kTotal);
    ASSERT_EQ(host.moved.size(), 3u);
    EXPECT_EQ(host.moved[1].first, 1);
    EXPECT_EQ(host.moved[1].second, V3(1, 0, 2));
    EXPECT_TRUE(host.drawnPnts.empty());
    host.moved.clear();
    host.Move(V3(0, 0, 0), 0, kTotal);
    EXPECT_TRUE(host.moved.empty());
}

TEST(ElementsCopies, RotateTurnsEachCopyFurtherAndLifts)
{
    const double pi = 3.14159265358979323846;
    // Turned about the Z of a system at (0, 0, 0): point (1, 0, 0) of copy j lies at angle j * step.
    const CSys<double> cs = CSys<double>::World();
    {
        FakeElements host;
        AddTriangle(host);
        EXPECT_TRUE(host.Rotate(cs, pi / 2, 4, 4, kTotal));
        ExpectCopies(host, 4);
        const double degrees[] = {22.5, 45, 67.5, 90};
        for (int j = 0; j < 4; ++j) {
            const V3 p = host.drawnPnts[3 * j + 1];
            EXPECT_NEAR(std::atan2(p.y, p.x) * 180 / pi, degrees[j], 1e-12) << j;
            EXPECT_NEAR(p.z, j + 1, 1e-12) << j;  // height 4 over 4 copies
        }
    }
    {
        FakeElements host;
        AddTriangle(host);
        EXPECT_TRUE(host.Rotate(cs, pi / 2, 0, 2, kStep));
        ExpectCopies(host, 2);
        EXPECT_NEAR(host.drawnPnts[1 + 3].x, -1, 1e-12);  // the second copy turned by pi
        EXPECT_NEAR(host.drawnPnts[1 + 3].z, 0, 0);
    }
    {
        // Count 0 turns in place and ignores the height.
        FakeElements host;
        AddTriangle(host);
        EXPECT_TRUE(host.Rotate(cs, pi / 2, 5, 0, kTotal));
        EXPECT_TRUE(host.drawnPnts.empty());
        ASSERT_EQ(host.moved.size(), 3u);
        EXPECT_NEAR(host.moved[1].second.x, 0, 1e-12);
        EXPECT_NEAR(host.moved[1].second.y, 1, 1e-12);
        EXPECT_EQ(host.moved[1].second.z, 0);
    }
}

TEST(ElementsCopies, ArrayCloneCountsIncludeBothEnds)
{
    CSys<double> cs = CSys<double>::World();
    struct Case {
        V3 spacing;
        Vec3<int> counts;
        int mode;
        size_t copies;
        V3 lastOffset;  // of the last copy's first point
    } cases[] = {
        {V3(2, 0, 0), Vec3<int>(2, 0, 0), kStep, 2, V3(4, 0, 0)},
        {V3(2, 0, 0), Vec3<int>(2, 0, 0), kTotal, 2, V3(2, 0, 0)},
        {V3(1, 1, 1), Vec3<int>(0, 0, 0), kTotal, 0, V3(0, 0, 0)},
        {V3(1, 2, 0), Vec3<int>(1, 1, 0), kStep, 3, V3(1, 2, 0)},
        // Zero counts in total mode divide nothing: the copies stay finite.
        {V3(4, 5, 6), Vec3<int>(2, 0, 0), kTotal, 2, V3(4, 0, 0)},
        {V3(4, 5, 6), Vec3<int>(0, 0, 3), kTotal, 3, V3(0, 0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copies);
        FakeElements host;
        AddTriangle(host);
        EXPECT_TRUE(host.ArrayClone(cs, c.spacing, c.counts, c.mode));
        ExpectCopies(host, c.copies);
        if (c.copies) {
            EXPECT_EQ(host.drawnPnts[3 * (c.copies - 1)], c.lastOffset);
        }
    }
    // Along the system's axes, not the world's.
    cs.I = V3(0, 1, 0);
    cs.J = V3(-1, 0, 0);
    FakeElements host;
    AddTriangle(host);
    host.ArrayClone(cs, V3(1, 0, 0), Vec3<int>(1, 0, 0), kStep);
    ExpectCopies(host, 1);
    EXPECT_EQ(host.drawnPnts[0], V3(0, 1, 0));
}

// Batches: each repeats the input elements on its own points, remembers its sources, goes to the
// world as a whole and writes the maps only when it wrote an element.
TEST(ElementsCopies, RefBatchesShiftIndicesKeepSourcesAndMoveToWorld)
{
    FakeElements host;
    VectorArray<V3, double> pts;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}) pts.Add(p, 4);
    TopoRows elems;
    const int tri[3] = {0, 1, 2};
    const int seg[2] = {2, 0};
    elems.AddRowOf(tri, 3);
    elems.AddRowOf(seg, 2);

    Refs refs(host);
    refs.Write();
    EXPECT_TRUE(host.oldPntMaps.empty());
    EXPECT_EQ(refs.AddRefs(pts, elems), std::make_pair(0, 2));
    EXPECT_EQ(refs.AddRefs(pts, elems), std::make_pair(2, 2));
    ASSERT_EQ(refs.m_pnts.m_count, 6);
    ASSERT_EQ(refs.m_elems.Rows(), 4);
    EXPECT_EQ(refs.m_elems.Row(2)[0], 3);
    EXPECT_EQ(refs.m_elems.Row(3)[1], 3);
    EXPECT_EQ(refs.Source(3), 1);

    CSys<double> cs = CSys<double>::World();
    cs.I = V3(0, 1, 0);
    cs.J = V3(-1, 0, 0);
    cs.origin = V3(5, 0, 0);
    refs.TransfCStoWORLD(cs);
    EXPECT_EQ(refs.m_pnts.m_array[1], V3(5, 1, 0));
    ASSERT_TRUE(refs.Write());
    ASSERT_EQ(host.drawnElems.size(), 4u);
    EXPECT_EQ(host.drawnElems[2].source, 0);
    EXPECT_EQ(host.drawnElems[3].source, 1);
    EXPECT_EQ(host.drawnElems[3].pnts, (std::vector<int>{5, 3}));
    ASSERT_EQ(host.oldPntMaps.size(), 1u);
    EXPECT_EQ(host.oldPntMaps[0], std::make_pair(6, 4));
    refs.Reset();
    EXPECT_EQ(refs.m_pnts.m_count, 0);
    EXPECT_EQ(refs.m_elems.Rows(), 0);
}
