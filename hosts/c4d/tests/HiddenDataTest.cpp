// C4dHiddenDataControl: one panel of hidden rows over every value class in a tag of a wall (so
// that materials have the scene's document): types, ids, the container layouts, the round trip,
// and hostile containers that leave every cell as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/args/ParameterMap.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/MaterialsCell.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/SObject.h"
#include "core/foundation_cells/EnumCells.h"
#include "hosts/c4d/C4dHiddenDataControl.h"
#include "hosts/c4d/C4dMaterial.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"

namespace {

// A cell's stored stream as bytes (empty when it cannot be written or read back).
std::vector<unsigned char> StreamOf(const Cell& cell)
{
    MemBlock stream;
    {
        // The writer's block ends before the stream's size is taken and a reader is opened on it.
        MemBlockWriter writer(stream);
        if (!cell.Export(writer, false)) return {};
    }
    std::vector<unsigned char> bytes(stream.ContentSize());
    MemBlockReader reader(stream);
    if (!reader.ReadNextRaw(bytes.data(), bytes.size())) return {};
    return bytes;
}
// The template panel is made with this key, and the id test looks the rows' entries up under the
// same one.
constexpr unsigned long long kOwner = Crc64OfName("HiddenDataTestOwner");
// Holds characters of one, two and three UTF-8 bytes, written as escapes so that the source file's
// encoding does not matter. The slashes also end the hex escapes, which would otherwise take in a
// following hex digit.
constexpr const char* kText = "\xC3\x84/\xC3\xBC/\xE2\x82\xAC";  // "Ä/ü/€"

// The root's tags, in order.
enum : int { kB, kI, kE, kD, kL, kS, kP, kR, kV, kW, kM, kX, kN, kCount };

// Sets up one value cell per kind under a root of the test's own and a panel with one hidden row
// for each. Exporting goes from the cells through the rows into a BaseContainer, importing goes
// back into the same cells. Row i and Value i belong together only because the tags are added in
// the order of the enumeration above.
class HiddenData : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        op = Add(kWallObjId, "w");
        wall = SetWall(op);
        ASSERT_NE(wall, nullptr);
        // The order matters: mats[0] is red and mats[1] is blue, and the link checks rely on it.
        for (const char* name : {"red", "blue"}) {
            Material* m = Material::Alloc();
            m->SetName(String(name));
            doc->InsertMaterial(m);
            mats.push_back(m);
        }
        root.SetObj(new HCell());
        HCell& r = *root.Obj();
        // Each tag added from here on must stand at its enumerator's place, since Row and Value
        // find it by index alone.
        r.AddValueTag("B", new BoolCell(true));
        r.AddValueTag("I", new IntCell(-7));
        r.AddValueTag("E", new ec_HV(1));
        r.AddValueTag("D", new DblCell(0.25));
        auto* dist = new DistCell();
        dist->ValueM() = 2.5;
        r.AddValueTag("L", dist);
        r.AddValueTag("S", new StringCell(kText));
        r.AddValueTag("P", new PathCell(Path<char>(kText)));
        r.AddValueTag("R", new RayDCell(BRay<double>(Vec3<double>(1, 2, 3), Vec3<double>(0, 0, -1))));
        r.AddValueTag("V", new DAV3DCell());
        auto* w = new ContVec4DCell();
        w->m_cont.Move(new Vec4DCell(Vec4<double>(1, 2, 3, 4)), 2);
        w->m_cont.Move(new Vec4DCell(Vec4<double>(5, 6, 7, 8)), 2);
        r.AddValueTag("W", w);
        auto* m = new MaterialsCell();
        for (BaseMaterial* mat : mats) m->m_cont.Move(new C4dMaterial(mat), 4);
        r.AddValueTag("M", m);
        auto* x = new DADCell();
        // 312 doubles take 2496 bytes; the stored stream has 2500, enough for two full blocks of
        // 1024 and a rest of 452.
        for (int k = 0; k < 312; ++k) x->ValueM().Add(k * 0.5);
        r.AddValueTag("X", x);
        r.AddValueTag("N", new Cell());

        // The template has to have its ids prepared before the panel below is initialised from it.
        tmpl = std::make_unique<C4dNumPanel>(kOwner);
        tmpl->PreprocessIDs();
        panel = new C4dNumPanel();
        // The panel goes into the wall's tag before Ini, and the paths to the root's tags are
        // added before Ini as well, which then has to yield a row for each of the thirteen values.
        ASSERT_NE(wall->AddValueTag("TestHidden", panel), nullptr);
        panel->AddTagsRootPath(r, true);
        panel->Ini(*tmpl);
        ASSERT_EQ(panel->ChildCount(), kCount);
    }

    // Members outlive TearDown, so leaving root to the fixture's destructor would release the
    // materials' links too late.
    void TearDown() override
    {
        // The materials' links go before the host checks that none is left.
        root.SetObj(nullptr);
        C4dPluginFixture::TearDown();
    }

    // The cast is dereferenced directly, so i must name a child that is a hidden row; the count
    // checked in SetUp covers the range.
    C4dHiddenDataControl& Row(int i) const { return *dynamic_cast<C4dHiddenDataControl*>(panel->ChildAt(i)); }
    Cell& Value(int i) const { return *root.Obj()->TagValueAt(i)->Value(); }
    // A copy of every value, to compare with after a read.
    std::vector<std::unique_ptr<Cell>> Snapshot() const
    {
        // Clones, not pointers, because an import writes into the very cells that are to be
        // compared.
        std::vector<std::unique_ptr<Cell>> out;
        for (int i = 0; i < kCount; ++i) out.emplace_back(Value(i).Clone());
        return out;
    }

    BaseObject* op = nullptr;
    WallObj* wall = nullptr;
    std::vector<BaseMaterial*> mats;
    SObject<HCell> root;
    std::unique_ptr<C4dNumPanel> tmpl;
    C4dNumPanel* panel = nullptr;  // owned by the wall's tag
};

// The entries of c as (id, type) pairs, in order.
std::vector<std::pair<int, int>> Entries(const BaseContainer& c)
{
    // Ids and types together pin a layout: an entry that is extra, missing, moved or of another
    // type changes the list.
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < c.GetCount(); ++i) out.emplace_back(c.GetIndexId(i), int(c.GetIndexData(i)->GetType()));
    return out;
}

// c without its entry id.
BaseContainer Without(const BaseContainer& c, int id)
{
    // The remaining entries keep their ids and order, so the removed one leaves a gap as a damaged
    // container would have; c itself is not touched.
    BaseContainer out;
    for (int i = 0; i < c.GetCount(); ++i)
        if (c.GetIndexId(i) != id) out.SetData(c.GetIndexId(i), *c.GetIndexData(i));
    return out;
}
}  // namespace

// The class table of the started plug-in answers the enumerations' base.
class C4dHiddenDataTypes : public C4dPluginFixture {};

TEST_F(C4dHiddenDataTypes, ByValueClass)
{
    // Several classes share a number: the enumeration counts as an integer and the path as a
    // string. DblCell and RayDCell both give 4 although one is exported as a float and the other
    // as a sub-container, so the number alone does not tell the layout. Cell and PFileContCell
    // give 0.
    const struct {
        unsigned long long key;
        int type;
    } cases[] = {
        {BoolCell::kShortKey, 1},          {IntCell::kShortKey, 2},        {ec_HV::kShortKey, 2},
        {DblCell::kShortKey, 4},           {DistCell::kShortKey, 5},       {StringCell::kShortKey, 8},
        {PathCell::kShortKey, 8},          {RayDCell::kShortKey, 4},       {DAV3DCell::kShortKey, 25},
        {ContVec4DCell::kShortKey, 26},    {MaterialsCell::kShortKey, 27}, {Cell::kShortKey, 0},
        {Crc64OfName("PFileContCell"), 0}, {DADCell::kShortKey, 29},       {AngleCell::kShortKey, 29},
    };
    for (const auto& c : cases) EXPECT_EQ(C4dHiddenDataControl::TypeOfClass(c.key), c.type) << std::hex << c.key;
}

TEST_F(HiddenData, IdsTypesAndCounts)
{
    // Consecutive fresh ids, three for the materials; the plain cell asks none.
    for (int i = 0; i < kN; ++i) {
        const C4dHiddenDataControl& row = Row(i);
        EXPECT_EQ(row.WindowIdCount(), i == kM ? 3 : 1) << i;
        // The type comes from the value's class and is part of the lookup together with the id
        // count and the path, so a row registered under another type would not be found.
        const int type = C4dHiddenDataControl::TypeOfClass(Value(i).ShortKey());
        const SSlave<ParameterMapItem> item =
            ParameterMap::FindParameterMapItem(kOwner, row.WindowIdCount(), ec_ParamMapItemType(type), 0, row.Path());
        ASSERT_NE(item.Obj(), nullptr) << i;
        if (i > 0) {
            // The row after the materials must start three ids further on, or its value would
            // overwrite their colours or links in the container.
            EXPECT_EQ(row.ItemId(), Row(i - 1).ItemId() + Row(i - 1).WindowIdCount()) << i;
        }
    }
    EXPECT_EQ(Row(kN).TagP(), nullptr);
    // With no tag and the id -1, this row has no place in the panel's container; the layout test
    // checks that nothing is written for it.
    EXPECT_EQ(Row(kN).ItemId(), -1);
    // The panel's counter moved past every hidden row's ids.
    EXPECT_EQ(panel->IdCounter(), tmpl->IdCounter() + kCount + 2);
}

TEST_F(HiddenData, LayoutsAndTheRoundTrip)
{
    // A unit other than metres, so that a row converting the distance would give 250 instead of
    // 2.5.
    m_host.unitDocument = DOCUMENT_UNIT_CM;
    BaseContainer bc;
    panel->ExportToPanel(&bc);
    auto id = [&](int i) { return Row(i).ItemId(); };

    EXPECT_TRUE(bc.GetBool(id(kB)));
    EXPECT_EQ(bc.GetInt32(id(kI)), -7);
    EXPECT_EQ(bc.GetInt32(id(kE)), 1);
    EXPECT_EQ(bc.GetFloat(id(kD)), 0.25);
    EXPECT_EQ(bc.GetFloat(id(kL)), 2.5);  // meters, whatever the unit
    EXPECT_EQ(bc.GetString(id(kS)).ToUtf8(), kText);
    EXPECT_EQ(bc.GetString(id(kP)).ToUtf8(), kText);

    const BaseContainer* ray = bc.GetContainerInstance(id(kR));
    ASSERT_NE(ray, nullptr);
    // The ray is two vectors, origin at 0 and direction at 1; z tells them apart, 3 against -1.
    EXPECT_EQ(ray->GetVector(0).z, 3.0);
    EXPECT_EQ(ray->GetVector(1).z, -1.0);
    const BaseContainer* empty = bc.GetContainerInstance(id(kV));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Entries(*empty), (std::vector<std::pair<int, int>>{{0, GeData::kInt}}));
    // The default of -1 separates a stored count of 0 from a missing one.
    EXPECT_EQ(empty->GetInt32(0, -1), 0);
    const BaseContainer* w = bc.GetContainerInstance(id(kW));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(
        Entries(*w),
        (std::vector<std::pair<int, int>>{
            {0, GeData::kInt}, {1, GeData::kVector}, {2, GeData::kFloat}, {3, GeData::kVector}, {4, GeData::kFloat}}));
    // Each 4-vector takes two entries after the count, x, y, z as a vector at 1 + 2k and w as a
    // float at 2 + 2k. For the second one, (5, 6, 7, 8), k = 1 gives ids 3 and 4.
    EXPECT_EQ(w->GetFloat(4), 8.0);
    EXPECT_EQ(w->GetVector(3).x, 5.0);

    // The materials spread over three containers at consecutive ids: names with the count at 0,
    // colours and links. Material k, from 0, has its entry at k + 1 in each.
    const BaseContainer* names = bc.GetContainerInstance(id(kM));
    const BaseContainer* colours = bc.GetContainerInstance(id(kM) + 1);
    const BaseContainer* links = bc.GetContainerInstance(id(kM) + 2);
    ASSERT_TRUE(names && colours && links);
    EXPECT_EQ(names->GetInt32(0), 2);
    EXPECT_EQ(names->GetString(2).ToUtf8(), "blue");
    EXPECT_EQ(colours->GetVector(1).x, 0.8);
    EXPECT_EQ(links->GetMaterialLink(1, doc), mats[0]);
    EXPECT_EQ(links->GetMaterialLink(2, doc), mats[1]);

    // 2,500 bytes: 1024 at 0, three chunks at 2 to 4.
    MemBlock stream;
    {
        MemBlockWriter writer(stream);
        ASSERT_TRUE(Value(kX).Export(writer, false));
    }
    ASSERT_EQ(stream.ContentSize(), 2500u);
    const BaseContainer* x = bc.GetContainerInstance(id(kX));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetInt32(0), 1024);
    EXPECT_EQ(x->GetInt32(1), 3);
    const Int64 sizes[] = {1024, 1024, 452};
    for (int k = 0; k < 3; ++k) {
        Int64 n = -1;
        EXPECT_NE(x->GetMemory(k + 2, n), nullptr);
        EXPECT_EQ(n, sizes[k]) << k;
    }
    // The block size, the chunk count and the three chunks.
    EXPECT_EQ(x->GetCount(), 5);
    EXPECT_EQ(bc.GetDataPointer(id(kN)), nullptr);

    // Other values in every cell, then the container read back: all as before.
    const auto before = Snapshot();
    // The changes go both ways: the empty list and the reals grow, the 4-vectors shrink to one and
    // the materials rise to four, so the import has to shorten lists as well as fill them.
    static_cast<BoolCell&>(Value(kB)).ValueM() = false;
    *static_cast<IntCell&>(Value(kI)).IntM() = 0;
    static_cast<ec_HV&>(Value(kE)).IntM() = 0;
    static_cast<DblCell&>(Value(kD)).ValueM() = 9;
    static_cast<DblCell&>(Value(kL)).ValueM() = 9;
    static_cast<StringCell&>(Value(kS)).ValueM() = DynamicString<char>("x");
    static_cast<PathCell&>(Value(kP)).ValueM() = Path<char>("y");
    static_cast<RayDCell&>(Value(kR)).ValueM() = BRay<double>();
    static_cast<DAV3DCell&>(Value(kV)).ValueM().Add(Vec3<double>(1, 1, 1));
    static_cast<ContVec4DCell&>(Value(kW)).m_cont.Delete(0);
    MaterialsCell& m = static_cast<MaterialsCell&>(Value(kM));
    m.m_cont.Move(new C4dMaterial("third", Vec3<double>(0, 0, 1)), 4);
    m.m_cont.Move(new C4dMaterial("fourth", Vec3<double>(0, 1, 0)), 4);
    ASSERT_EQ(m.Count(), 4);
    static_cast<DADCell&>(Value(kX)).ValueM().Add(1.0);

    panel->ImportFromPanel(&bc);
    for (int i = 0; i < kCount; ++i) EXPECT_TRUE(Value(i) == *before[std::size_t(i)]) << i;
    ASSERT_EQ(m.Count(), 2);
    // The links must lead to the document's own materials; equal names and colours would not be
    // enough.
    EXPECT_EQ(dynamic_cast<const C4dMaterial*>(m.At(0))->Linked(), mats[0]);
    EXPECT_EQ(dynamic_cast<const C4dMaterial*>(m.At(1))->Linked(), mats[1]);
    EXPECT_EQ(static_cast<StringCell&>(Value(kS)).Text(), std::string(kText));
    EXPECT_EQ(static_cast<DistCell&>(Value(kL)).Value(), 2.5);
}

// Seeded lists of reals through the chunked row: the chunks written and the cell read back from
// them after a change keep their hash (a speed-up of the row leaves both as they were).
TEST_F(HiddenData, SeededStreamsKeepTheirHash)
{
    // The hash takes in bytes one by one, so it depends on their order as well as their values.
    // Both numbers rely on unsigned arithmetic wrapping at 64 bits.
    unsigned long long h = 1469598103934665603ull, seed = 99;
    const auto add = [&h](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    DADCell& x = static_cast<DADCell&>(Value(kX));
    // 128 doubles fill 1024 bytes, the block size, so 127, 128 and 129 lie around the step to a
    // further chunk, while 3000 (24000 bytes) needs at least 24.
    for (int n : {0, 1, 127, 128, 129, 3000}) {
        x.ValueM().ReAlloc(0);
        for (int k = 0; k < n; ++k) {
            // The seed runs on from one length to the next, so the lists do not repeat each
            // other's numbers.
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            // The shift leaves 53 bits, which a double holds exactly, and dividing by 1024 only
            // changes the exponent, so no rounding enters the hash.
            x.ValueM().Add(double(seed >> 11) / 1024.0);
        }
        BaseContainer bc;
        Row(kX).ExportToPanel(&bc);
        const BaseContainer* sub = bc.GetContainerInstance(Row(kX).ItemId());
        ASSERT_NE(sub, nullptr);
        for (int i = 0; i < sub->GetCount(); ++i) {
            const Int32 id = sub->GetIndexId(i);
            add(&id, sizeof id);
            Int64 bytes = 0;
            // Chunks go into the hash as memory; the two leading entries, block size and chunk
            // count, hold none and go in as integers.
            if (const void* p = sub->GetIndexData(i)->GetMemory(bytes)) add(p, std::size_t(bytes));
            else {
                const Int32 v = sub->GetIndexData(i)->GetInt32();
                add(&v, sizeof v);
            }
        }
        // Gives the import something to undo: if it did nothing, the extra number would stay in
        // the stream and change the hash.
        x.ValueM().Add(1.0);
        Row(kX).ImportFromPanel(&bc, -1);
        const std::vector<unsigned char> bytes = StreamOf(x);
        ASSERT_FALSE(bytes.empty());
        add(bytes.data(), bytes.size());
    }
    // Differs as soon as a chunk's id, order, size or content or the stream read back differs, so
    // it may be renewed only for an intended change of the format.
    EXPECT_EQ(h, 0x90d2a0a9c1b0c760ull);
}

// The serialised bytes cut into chunks of other sizes (a host or an older writer may cut them so)
// read back the same; a cut that loses bytes leaves the cell as it was.
TEST_F(HiddenData, ChunksOfAnyCutReadBack)
{
    DADCell& x = static_cast<DADCell&>(Value(kX));
    const std::vector<unsigned char> bytes = StreamOf(x);
    ASSERT_EQ(bytes.size(), 2500u);
    const std::unique_ptr<Cell> original(x.Clone());

    const struct {
        const char* name;
        std::vector<int> cut;  // chunk sizes, in order
        // True when the sizes add up to the 2500 bytes. The last case lacks a single byte: 1000 +
        // 999 + 500 = 2499. No list may add up to more, as the copy below would then read past the
        // end of the stream.
        bool whole;
    } cases[] = {
        {"even 1000s", {1000, 1000, 500}, true},
        {"one chunk", {2500}, true},
        {"a last chunk as long as the others", {500, 500, 500, 500, 500}, true},
        {"uneven", {1024, 500, 976}, true},
        {"a last chunk longer than the others", {1000, 1500}, true},
        {"an empty chunk between", {1024, 0, 1476}, true},
        {"an empty last chunk", {2500, 0}, true},
        {"one byte first", {1, 2499}, true},
        {"even but short", {1000, 1000}, false},
        {"uneven and short", {1000, 999, 500}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseContainer sub;
        // The block size stays 1024 whatever the cut, so the import has to go by the chunks' real
        // lengths and cannot take this entry as their stride.
        sub.SetInt32(0, 1024);
        sub.SetInt32(1, Int32(c.cut.size()));
        std::size_t at = 0;
        for (std::size_t k = 0; k < c.cut.size(); ++k) {
            // An empty chunk is a null pointer of length 0. The others come from the host's
            // allocator and are handed to the container; the test does not free them.
            void* b = c.cut[k] ? C4dHostAlloc(std::size_t(c.cut[k])) : nullptr;
            if (b) std::memcpy(b, bytes.data() + at, std::size_t(c.cut[k]));
            at += std::size_t(c.cut[k]);
            sub.SetMemory(Int32(k) + 2, b, c.cut[k]);
        }
        BaseContainer bc;
        bc.SetContainer(Row(kX).ItemId(), std::move(sub));
        x.ValueM().ReAlloc(0);
        // A value that is neither the original nor empty, set anew for each case, so that a
        // refused import shows as unchanged and the success of the case before cannot be mistaken
        // for this one's.
        x.ValueM().Add(9.0);
        const std::unique_ptr<Cell> changed(x.Clone());
        Row(kX).ImportFromPanel(&bc, -1);
        EXPECT_TRUE(x == (c.whole ? *original : *changed));
        // The container's chunks are left as they were.
        at = 0;
        // The import must read the chunks without taking them out of the container or altering
        // them.
        const BaseContainer* back = bc.GetContainerInstance(Row(kX).ItemId());
        for (std::size_t k = 0; k < c.cut.size(); ++k) {
            Int64 n = 0;
            const void* b = back->GetMemory(Int32(k) + 2, n);
            ASSERT_EQ(n, c.cut[k]);
            // An empty chunk has no memory to compare.
            if (n) {
                EXPECT_EQ(std::memcmp(b, bytes.data() + at, std::size_t(n)), 0);
            }
            at += std::size_t(n);
        }
    }
}

TEST_F(HiddenData, HostileContainersLeaveTheCells)
{
    // Two vectors in the list, so that an unchanged list shows.
    static_cast<DAV3DCell&>(Value(kV)).ValueM().Add(Vec3<double>(1, 2, 3));
    static_cast<DAV3DCell&>(Value(kV)).ValueM().Add(Vec3<double>(4, 5, 6));
    BaseContainer good;
    panel->ExportToPanel(&good);
    auto id = [&](int i) { return Row(i).ItemId(); };
    // The auto return type drops the reference, so every case alters a copy and good stays whole
    // for the next one.
    auto sub = [&](int i) { return *good.GetContainerInstance(id(i)); };

    struct Case {
        const char* name;
        int row;
        // Gets a copy of the good container and damages only the row under test.
        std::function<void(BaseContainer&)> spoil;
    };
    const Case cases[] = {
        {"list count -1", kV,
         [&](BaseContainer& c) {
             BaseContainer s = sub(kV);
             s.SetInt32(0, -1);
             c.SetContainer(id(kV), s);
         }},
        {"list count 2^31 - 1 with two entries", kV,
         [&](BaseContainer& c) {
             BaseContainer s = sub(kV);
             // Only two entries stand behind this count, so it must not be believed for the size
             // of the list.
             s.SetInt32(0, 2147483647);
             c.SetContainer(id(kV), s);
         }},
        {"4-vector count 2^31 - 1", kW,
         [&](BaseContainer& c) {
             BaseContainer s = sub(kW);
             // With two entries for each 4-vector, the ids worked out from this count would leave
             // the range of Int32.
             s.SetInt32(0, 2147483647);
             c.SetContainer(id(kW), s);
         }},
        {"a sub-container where a vector was expected", kW,
         [&](BaseContainer& c) {
             BaseContainer s = sub(kW);
             // Entry 3 belongs to the second 4-vector. The first still reads well, so a
             // half-finished read would show here.
             s.SetContainer(3, BaseContainer());
             c.SetContainer(id(kW), s);
         }},
        {"a ray vector missing", kR, [&](BaseContainer& c) { c.SetContainer(id(kR), Without(sub(kR), 1)); }},
        {"block size 0", kX,
         [&](BaseContainer& c) {
             BaseContainer s = sub(kX);
             s.SetInt32(0, 0);
             c.SetContainer(id(kX), s);
         }},
        {"block size 2^31", kX,
         [&](BaseContainer& c) {
             BaseContainer s = sub(kX);
             // The bits of 2^31 as an Int32. It is written as a difference because 2147483648 does
             // not fit an int before the minus is applied.
             s.SetInt32(0, -2147483647 - 1);
             c.SetContainer(id(kX), s);
         }},
        {"the second of three chunks missing", kX,
         [&](BaseContainer& c) { c.SetContainer(id(kX), Without(sub(kX), 3)); }},
        {"chunk count 2^31 - 1", kX,
         [&](BaseContainer& c) {
             BaseContainer s = sub(kX);
             s.SetInt32(1, 2147483647);
             c.SetContainer(id(kX), s);
         }},
        {"chunks cut short", kX,
         [&](BaseContainer& c) {
             BaseContainer s = sub(kX);
             // Announces only the first chunk, 1024 of the 2500 bytes, so the stream breaks off in
             // the middle of the numbers.
             s.SetInt32(1, 1);
             c.SetContainer(id(kX), s);
         }},
        {"materials count 2^31 - 1", kM,
         [&](BaseContainer& c) {
             BaseContainer s = *good.GetContainerInstance(id(kM));
             // Only the count beside the names is changed; the colours and links still hold two
             // materials.
             s.SetInt32(0, 2147483647);
             c.SetContainer(id(kM), s);
         }},
        {"a material's colour missing", kM,
         [&](BaseContainer& c) { c.SetContainer(id(kM) + 1, Without(*good.GetContainerInstance(id(kM) + 1), 2)); }},
        {"a distance not finite", kL,
         [&](BaseContainer& c) { c.SetFloat(id(kL), std::numeric_limits<double>::infinity()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Snapshot();
        // A fresh copy each time, so that the damage of one case does not reach the next.
        BaseContainer bad = good;
        c.spoil(bad);
        Row(c.row).ImportFromPanel(&bad, -1);
        EXPECT_TRUE(Value(c.row) == *before[std::size_t(c.row)]);
    }
    // Without a scene the materials are neither written nor read.
    Row(kM).SetPanel(*tmpl);
    // The template was never put into a tag of the wall, so through it the row finds no scene. The
    // row stays with that panel, which is why this comes last.
    BaseContainer none;
    Row(kM).ExportToPanel(&none);
    EXPECT_EQ(none.GetCount(), 0);
}
