// Polygon tags through the mesh-edit table: chunk texts written and read back, chains, the sketch
// colour and the shape-instance decoder, over the stand-in's mesh. Expected texts come from the
// tests' own chunk-text encoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/ChunkString.h"
#include "core/foundation/Language.h"
#include "core/mesh/ShpInst.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/tests/ChunkTextEncoder.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
class LwTags : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetGlobalFunc(&LwHost::Global);
        pol = b.PolygonAt(kLwTypeCUR2, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}});
        op = host.BeginEdit();
    }
    void TearDown() override { SetGlobalFunc(m_previous); }
    std::string Tag(std::uint32_t id)
    {
        const char* t = op->polyTag(op->state, pol, id);
        return t ? t : "<none>";
    }

    LwHost host;
    // Built on host.polygons, so it has to stay declared after host: members are initialised in
    // declaration order.
    LwMeshBuilder b{host.polygons};
    LwPolygonHandle pol = nullptr;
    LwMeshEditOp* op = nullptr;
    GlobalFunc m_previous = nullptr;
};

// Compares doubles by representation, since == calls 0.0 and -0.0 equal and would hide a lost last
// bit only if it were a tolerance compare.
std::uint64_t Bits(double x)
{
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
}  // namespace

TEST_F(LwTags, ACurvesTagsAreTheChunkTextsAndReadBackBitForBit)
{
    // One cubic segment of four points: "NURB" S and n, "NKNT" p and the knots, "NWGT" weights.
    struct Case {
        // tag is the id used when the text fits in one piece, chain the base id for the pieces of
        // a longer one.
        std::uint32_t tag, chain;
        std::vector<int> ints;        // written first
        std::vector<double> doubles;  // then these
        const char* exact;            // the text itself, where the encoding is pinned
    } cases[] = {
        {kLwTagNURB, kLwChainNURB, {1, 4}, {}, "AD"},
        {kLwTagNKNT, kLwChainNKNT, {3}, {0, 0, 0, 0, 1, 1, 1, 1}, "C    !!!!"},
        {kLwTagNWGT, kLwChainNWGT, {}, {1, 0.5, 0.1, 31}, nullptr},
        {kLwTagNURB, kLwChainNURB, {64, 4095, -1, 63, 2147483647}, {}, nullptr},
        {kLwTagNWGT, kLwChainNWGT, {}, {-1.0, 32.0, -0.0, 1e300}, nullptr},
    };
    // The cases share one polygon, so a later case with the same tag replaces the earlier text;
    // after the loop the NURB tag holds the case that starts with 64.
    for (const Case& c : cases) {
        ChunkString<char> text;
        ChunkText expected;
        for (int v : c.ints) {
            text.ChunkWriteInt(v);
            expected.Int(v);
        }
        for (double x : c.doubles) {
            text.ChunkWriteDouble(x);
            expected.Double(x);
        }
        ASSERT_TRUE(LwElements::WritePolTag(op, pol, c.tag, c.chain, text.Text()));
        EXPECT_EQ(Tag(c.tag), expected.Text());
        if (c.exact) {
            EXPECT_EQ(Tag(c.tag), c.exact);
        }
        DynamicString<char> back;
        ASSERT_TRUE(LwElements::ReadPolyTag(op, pol, c.tag, c.chain, back));
        ChunkString<char> reader;
        reader.SetString(back.Text(), back.Length());
        for (int v : c.ints) {
            int got = 0;
            ASSERT_TRUE(reader.ChunkReadInt(got));
            EXPECT_EQ(got, v);
        }
        for (double x : c.doubles) {
            // Starts at a value no case uses, so a read that reports success without storing
            // anything fails the comparison.
            double got = 7;
            ASSERT_TRUE(reader.ChunkReadDouble(got));
            EXPECT_EQ(Bits(got), Bits(x == 0 ? 0.0 : x)) << x;  // -0.0 is stored as 0
        }
    }
    // The pinned chunks: 64, 4095, -1; 0.5 and 0.1.
    const std::string ints = Tag(kLwTagNURB);
    // The low bits of the first character give the number of digits, and the digits carry six bits
    // apiece above 0x40, lowest first. 64 is digits 0 and 1, 0 + 1*64; 4095 is 63 + 63*64.
    EXPECT_EQ(ints.substr(0, 3), "\x22\x40\x41");
    EXPECT_EQ(ints.substr(3, 3), "\x22\x7f\x7f");
    // -1 is written as its 32 bits, all set: five digits of 63 cover 30 bits and the last digit,
    // 3, holds the remaining two.
    EXPECT_EQ(ints.substr(6, 7), "\x26\x7f\x7f\x7f\x7f\x7f\x43");
    const std::string w = ChunkText().Double(0.5).Double(0.1).Text();
    // 0.5 has the bits 0x3FE0000000000000 and takes eleven six-bit digits with no count in front.
    // The low 48 bits are zero, giving eight times 0x40, and the top 16 give 0x20, 0x3F and 3.
    EXPECT_EQ(w.substr(0, 11), std::string(8, '\x40') + "\x60\x7f\x43");
    EXPECT_EQ(w.substr(11), "ZfYfYfYfy~C");
}

TEST_F(LwTags, LongTextsAreChainsOfPiecesAndAShortWriteClearsThem)
{
    // 255 characters is the longest text that stays under the plain tag; one more switches to the
    // chain.
    const std::string full(255, 'A');
    ASSERT_TRUE(LwElements::WritePolTag(op, pol, kLwTagNKNT, kLwChainNKNT, full.c_str()));
    EXPECT_EQ(Tag(kLwTagNKNT), full);
    EXPECT_EQ(Tag(kLwChainNKNT), "<none>");

    const std::string longer = std::string(255, 'B') + "C";
    ASSERT_TRUE(LwElements::WritePolTag(op, pol, kLwTagNKNT, kLwChainNKNT, longer.c_str()));
    // The plain tag must go when the chain is written, or the polygon would hold two values for
    // the same text.
    EXPECT_EQ(Tag(kLwTagNKNT), "<none>");
    // Pieces are numbered from 0 in the low 16 bits of the chain id. The 256 characters split into
    // 255 and 1, so there is no piece 2.
    EXPECT_EQ(Tag(0x574B0000u | 0), std::string(255, 'B'));
    EXPECT_EQ(Tag(0x574B0000u | 1), "C");
    EXPECT_EQ(Tag(0x574B0000u | 2), "<none>");
    DynamicString<char> back;
    ASSERT_TRUE(LwElements::ReadPolyTag(op, pol, kLwTagNKNT, kLwChainNKNT, back));
    EXPECT_EQ(std::string(back.Text()), longer);
    // The polygon types read the same chain through their access.
    DynamicString<char> drawn;
    ASSERT_TRUE(LwElements::ReadPolTag(host.polygons.Access(), pol, kLwTagNKNT, kLwChainNKNT, drawn));
    EXPECT_EQ(std::string(drawn.Text()), longer);

    ASSERT_TRUE(LwElements::WritePolTag(op, pol, kLwTagNKNT, kLwChainNKNT, "short"));
    EXPECT_EQ(Tag(kLwTagNKNT), "short");
    // Both old pieces have to disappear with the short write, not just the first, or stale text
    // would remain on the polygon.
    EXPECT_EQ(Tag(0x574B0000u | 0), "<none>");
    EXPECT_EQ(Tag(0x574B0000u | 1), "<none>");
    ASSERT_TRUE(LwElements::WritePolTag(op, pol, kLwTagNKNT, kLwChainNKNT, ""));
    // An empty text is stored as an empty tag and does not remove it, which is why one tag is
    // still counted further down.
    EXPECT_EQ(Tag(kLwTagNKNT), "");

    // A value of 65,537 pieces is refused before anything changes.
    const std::string huge(std::size_t(65536) * 255 + 1, 'x');
    // 65536 * 255 + 1 characters need pieces 0 to 65536, and the last number no longer fits in the
    // 16 bits left for it.
    EXPECT_FALSE(LwElements::WritePolTag(op, pol, kLwTagNKNT, kLwChainNKNT, huge.c_str()));
    EXPECT_FALSE(LwElements::WritePolTagChain(op, pol, kLwChainNKNT, huge.c_str()));
    EXPECT_EQ(Tag(kLwTagNKNT), "");
    EXPECT_EQ(Tag(0x574B0000u | 0), "<none>");
    EXPECT_EQ(pol->tags.size(), 1u);

    // A host that refuses the write, a finished edit: false, nothing changes.
    host.polygons.refuseTagWrites = true;
    EXPECT_FALSE(LwElements::WritePolTag(op, pol, kLwTagNKNT, kLwChainNKNT, "again"));
    EXPECT_EQ(Tag(kLwTagNKNT), "");
    EXPECT_FALSE(host.polygons.editLog.empty());
    // Writes are allowed again first, so the next refusal can only come from the finished edit.
    host.polygons.refuseTagWrites = false;
    host.EndEdit();
    EXPECT_FALSE(LwElements::WritePolTag(op, pol, kLwTagNKNT, kLwChainNKNT, "again"));
    EXPECT_FALSE(LwElements::ReadPolyTag(op, pol, kLwTagNKNT, kLwChainNKNT, back));
    // back still held the 256-character text from the earlier read; a failed read empties it
    // instead of leaving the old value.
    EXPECT_EQ(std::string(back.Text()), "");
}

TEST_F(LwTags, TheSketchColourIsOneOfTheThirteenNames)
{
    struct Case {
        const char* text;  // null: no tag
        // The index of the name, or -1. The match is on the whole text and on case, so "magen" and
        // "Whitey" both fail.
        int colour;
    } cases[] = {{"Black", 0}, {"Magen", 10}, {"White", 12}, {"magen", -1}, {"", -1}, {"Whitey", -1}, {nullptr, -1}};
    for (const Case& c : cases) {
        op->polSetTag(op->state, pol, kLwTagCOLR, c.text);
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        EXPECT_EQ(e.SketchColor(0), c.colour) << (c.text ? c.text : "no tag");
        // Only the fixture's polygon was read, so index 1 is out of range and answers -1 like a
        // missing colour.
        EXPECT_EQ(e.SketchColor(1), -1);
    }
}

TEST_F(LwTags, ShapeInstancesComeBackWithTheirFrameLibraryTypeAndCollision)
{
    const LwMeshBuilder::P3 o{1, 2, 3};
    const auto at = [&](double x, double y, double z) { return LwMeshBuilder::P3{o[0] + x, o[1] + y, o[2] + z}; };
    // The points are the origin, the ends of the three axes, then the pivots. Axis lengths 2, 3
    // and 1 become the size, and the two extra points become two pivots.
    const LwPolygonHandle window =
        b.PolygonAt(kLwTypeSHP3, {o, at(2, 0, 0), at(0, 3, 0), at(0, 0, 1), at(0.5, 0.5, 0), at(1, 1, 0)});
    const LwPolygonHandle door = b.PolygonAt(kLwTypeSHP3, {o, at(2, 0, 0), at(0, 3, 0), at(0, 0, 1)});
    // Three points leave out the end of the third axis, and the instance is still decoded.
    const LwPolygonHandle small = b.PolygonAt(kLwTypeSHP3, {o, at(2, 0, 0), at(0, 3, 0)});
    LwPolygonMesh& m = host.polygons;
    m.SetTag(window, kLwTagSLIB, "3");
    m.SetTag(window, kLwTagSCOR, "10 20 30 40");
    m.SetTag(window, kLwTagSDIR, "Windows");
    m.SetTag(window, kLwTagPART, "arch.s3d");
    m.SetTag(window, kLwTagSCOT, "-1 0.5");
    m.SetTag(door, kLwTagSLIB, "4");
    m.SetTag(small, kLwTagSCOT, "6");
    LwElements e;
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.Edit());

    // Index 0 is the fixture's curve, so the window is 1, the door 2 and the small one 3. The
    // caller owns the returned instance.
    std::unique_ptr<ShpInst> w(e.acquireShpInst(1));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->elemI, 1);
    EXPECT_EQ(w->type, LIB_WINDOW);
    EXPECT_EQ(w->cs.origin.z, 3.0);
    EXPECT_EQ(w->cs.I.x, 1.0);
    EXPECT_EQ(w->cs.J.y, 1.0);
    EXPECT_EQ(w->cs.K.z, 1.0);
    EXPECT_EQ(w->size.x, 2.0);
    EXPECT_EQ(w->size.y, 3.0);
    EXPECT_EQ(w->size.z, 1.0);
    EXPECT_EQ(w->pivots.Count(), 2);
    EXPECT_EQ(w->cornerAngles.z, 30.0);
    EXPECT_STREQ(w->folder.Text(), "Windows");
    EXPECT_STREQ(w->name.Text(), "arch.s3d");
    // The stored -1 comes back as 3, and the 6 on the small instance as 2, which agrees with
    // keeping the low two bits.
    EXPECT_EQ(w->collType.Int(), 3);
    EXPECT_EQ(w->collFactor, 0.5);

    // Decoded after the window: no 'SCOR' of its own gives zeros, no 'SCOT' type 0 and value 1.
    std::unique_ptr<ShpInst> d(e.acquireShpInst(2));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, LIB_DOOR);
    EXPECT_EQ(d->cornerAngles.x, 0.0);
    EXPECT_EQ(d->cornerAngles.w, 0.0);
    EXPECT_EQ(d->collType.Int(), 0);
    EXPECT_EQ(d->collFactor, 1.0);

    std::unique_ptr<ShpInst> s(e.acquireShpInst(3));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, LIB_NONE);
    EXPECT_EQ(s->collType.Int(), 2);
    EXPECT_EQ(s->collFactor, 1.0);
    EXPECT_EQ(e.acquireShpInst(9), nullptr);

    struct Lib {
        const char* text;
        int type;
    } libs[] = {{"-1", 10}, {"-12", 10}, {"11", 0}, {"x", 0}, {"99999999999", 0}, {"7", 7}};
    // Negative numbers give 10, while numbers above 10, text that is no number and a value too
    // large for an int give 0. The tag is changed after the mesh was read, so the decoder must
    // fetch it at the time of the call.
    for (const Lib& l : libs) {
        m.SetTag(window, kLwTagSLIB, l.text);
        EXPECT_EQ(int(e.acquireShpInstLibType(1)), l.type) << l.text;
    }
    struct Corner {
        const char* text;
        double first;
    } corners[] = {{"1 2 3 4", 1}, {"1 2 3", 0}, {"1 2 3 inf", 0}, {"1 2 3 4 5", 0}};
    // Exactly four finite numbers are accepted. With three, five or an infinity the first angle is
    // 0 too, although the text starts with a readable 1.
    for (const Corner& c : corners) {
        m.SetTag(window, kLwTagSCOR, c.text);
        EXPECT_EQ(e.acquireShpInstCornAngles(1)->x, c.first) << c.text;
    }
}
