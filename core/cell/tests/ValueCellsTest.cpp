/*
 * Checks the value cells through their common interface: what they stream, what they compare equal
 * to and which other cells they take a value from. Most tests export a cell to bytes, load the
 * bytes into a memory block and import them into another cell, which must then equal the first or
 * refuse the stream. Cells are made by class key from the registry, so the classes must be
 * registered before a test runs. The fake host is shared, so a test that changes its unit scale
 * puts the old one back.
 */
#include "core/cell/tests/StreamFixtures.h"

#include "core/cell/requests/ScriptCell.h"
#include "testing/host/TestSysIO.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The caller owns the new cell and has to delete it.
Cell* Make(const char* name) { return Cell::CreateByKey(Crc64OfName(name)); }

std::vector<unsigned char> Zeros(size_t n) { return std::vector<unsigned char>(n, 0); }

// A new cell of each class, as the registry makes it, and the bytes it writes.
TEST(ValueCells, NewCellsStreamTheirDefaults)
{
    struct Row {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // x, y and z are the 24 zero bytes and w follows them, 32 bytes in all.
    std::vector<unsigned char> vec4 = Zeros(24);
    PutLE(vec4, 0x3ff0000000000000ull);  // w = 1.0
    // For the text and list classes the four zero bytes are an element count of 0, with nothing
    // after it. ffffffff is -1 as a signed 32-bit number.
    const Row rows[] = {
        {"IntCell", Zeros(4)},       {"U64Cell", Zeros(8)},
        {"FloatCell", Zeros(4)},     {"DblCell", Zeros(8)},
        {"AngleCell", Zeros(8)},     {"DistCell", Zeros(8)},
        {"BoolCell", Zeros(1)},      {"StringCell", Zeros(4)},
        {"UiBox_Title", Zeros(4)},   {"PathCell", Zeros(4)},
        {"Vec2ICell", Zeros(8)},     {"Vec2FCell", Zeros(8)},
        {"Vec2DCell", Zeros(16)},    {"Vec3DCell", Zeros(24)},
        {"Vec4DCell", vec4},         {"RayDCell", Zeros(48)},
        {"CSysDCell", Zeros(96)},    {"IdxCell", HexBytes("ffffffff")},
        {"DADCell", Zeros(4)},       {"DAV3DCell", Zeros(4)},
        {"ContVec3DCell", Zeros(4)}, {"UiBox_Visibility", HexBytes("ffffffff")},
        {"TagPathCell", Zeros(8)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Cell* c = Make(row.name);
        // An ASSERT, since the lines below use the pointer: a class that is not registered ends
        // the test here.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->ShortKey(), Crc64OfName(row.name));
        EXPECT_STREQ(c->FullKey(), row.name);
        EXPECT_EQ(HexOf(ExportBytes(*c)), HexOf(row.bytes));
        EXPECT_FALSE(c->IsProcess(0));
        // Each class accepts its own key, except that UiBox_Visibility passes with either answer.
        EXPECT_TRUE(c->IsProcess(c->ShortKey()) || std::strcmp(row.name, "UiBox_Visibility") == 0);
        // What a cell writes, a new cell of its class reads back to an equal cell.
        MemBlock block;
        // Filled from the expected bytes and not from the export, so reading is checked against
        // the table on its own.
        FillBlock(block, row.bytes);
        MemBlockReader reader(block);
        Cell* back = Make(row.name);
        EXPECT_TRUE(back->Import(reader, kCellProductVersion, nullptr));
        // Import must use up exactly the bytes of its cell, because in a longer stream the next
        // item starts right there.
        EXPECT_EQ(reader.RemainingBytes(), 0u);
        EXPECT_TRUE(*back == *c);
        delete back;
        delete c;
    }
}

TEST(ValueCells, ValuesRoundTripAndShortReadsFail)
{
    CSysDCell cs;
    CSys<double> sys;
    sys.I = {1, 0, 0};
    sys.J = {0, 1, 0};
    sys.K = {0, 0, -1};
    sys.origin = {4, 5, 6};
    cs.Ini(sys);
    DAV3DCell points;
    VectorArray3D pts;
    pts.Add(Vec3<double>(1, 2, 3));
    pts.Add(Vec3<double>(-1, 0.5, 9));
    points.Ini(pts);
    RayDCell ray;
    ray.Ini(BRay<double>(Vec3<double>(1, 2, 3), Vec3<double>(0, 0, 1)));
    StringCell text("abc");
    BoolCell flag;
    flag.Ini(true);
    const Cell* cells[] = {&cs, &points, &ray, &text, &flag};
    for (const Cell* c : cells) {
        SCOPED_TRACE(c->FullKey());
        const std::vector<unsigned char> bytes = ExportBytes(*c);
        // Two ways to an equal cell are tried, the clone first and then a registry-made cell that
        // reads the stream.
        Cell* back = c->Clone();
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(*back == *c);
        delete back;
        back = Cell::CreateByKey(c->ShortKey());
        MemBlock block;
        FillBlock(block, bytes);
        MemBlockReader reader(block);
        EXPECT_TRUE(back->Import(reader, 0.0, nullptr));
        EXPECT_TRUE(*back == *c);
        // One byte short fails.
        MemBlock shortBlock;
        // For the flag, whose stream is a single byte, this leaves an empty block. For the text
        // "abc" it cuts the last of three 2-byte units in half.
        FillBlock(shortBlock, std::vector<unsigned char>(bytes.begin(), bytes.end() - 1));
        MemBlockReader shortReader(shortBlock);
        EXPECT_FALSE(back->Import(shortReader, 0.0, nullptr));
        delete back;
    }
    // A 4-byte count and two points of three doubles, 4 + 2 * 24 = 52 bytes.
    EXPECT_EQ(ExportBytes(points).size(), 4u + 2 * 24);
}

TEST(ValueCells, CoordinatesThatAreNotFiniteAreRefused)
{
    // Written as a cell holds them, read back refused: a document holding one does not load. A
    // number that is not a coordinate reads as it was.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Each cell below has one bad component, at a place that differs from cell to cell, so a check
    // of only the first component or the first point would let some through.
    Vec3DCell point(Vec3<double>(1, nan, 0));
    Vec2DCell plan(Vec2<double>(-inf, 0));
    Vec2FCell planF(Vec2<float>(0, std::numeric_limits<float>::infinity()));
    Vec4DCell weighted(Vec4<double>(0, 0, 0, nan));
    VectorArray3D pts;
    pts.Add(Vec3<double>(1, 2, 3));
    pts.Add(Vec3<double>(inf, 0, 0));
    DAV3DCell points(pts);
    RayDCell ray(BRay<double>(Vec3<double>(0, 0, 0), Vec3<double>(0, nan, 1)));
    CSys<double> sys = CSys<double>::World();
    sys.origin.z = -inf;
    CSysDCell frame(sys);
    const Cell* refused[] = {&point, &plan, &planF, &weighted, &points, &ray, &frame};
    for (const Cell* c : refused) {
        SCOPED_TRACE(c->FullKey());
        MemBlock block;
        FillBlock(block, ExportBytes(*c));
        MemBlockReader reader(block);
        std::unique_ptr<Cell> back(Cell::CreateByKey(c->ShortKey()));
        EXPECT_FALSE(back->Import(reader, 0.0, nullptr));
    }
    // The counterpart: a plain number may be infinite and still has to load.
    DblCell number(inf);
    MemBlock block;
    FillBlock(block, ExportBytes(number));
    MemBlockReader reader(block);
    DblCell back;
    EXPECT_TRUE(back.Import(reader, 0.0, nullptr));
    EXPECT_EQ(back.Value(), inf);
}

// ImportWhole takes a stream all or nothing: a refused one (cut short, or holding a point that is
// not finite) leaves the cell as it was, for value cells that read aside and for a class with a
// reading of its own (the kept stream read back).
TEST(ValueCells, ImportWholeLeavesTheCellOnARefusedStream)
{
    const double inf = std::numeric_limits<double>::infinity();
    DynamicArray<double> reals;
    reals.Add(4.0);
    reals.Add(5.0);
    DynamicArray<double> old;
    for (double v : {1.0, 2.0, 3.0}) old.Add(v);
    VectorArray3D bad, good, pts;
    bad.Add(Vec3<double>(7, 8, 9));
    bad.Add(Vec3<double>(inf, 0, 0));
    good.Add(Vec3<double>(7, 8, 9));
    pts.Add(Vec3<double>(1, 2, 3));
    // before is the cell's value ahead of the import and source gives the stream. whole tells
    // whether the import must succeed.
    const struct {
        const char* name;
        std::unique_ptr<Cell> before, source;
        std::size_t cut;  // bytes dropped from the end of the source's stream
        bool whole;
    } cases[] = {
        {"reals", std::make_unique<DADCell>(old), std::make_unique<DADCell>(reals), 0, true},
        {"reals cut short", std::make_unique<DADCell>(old), std::make_unique<DADCell>(reals), 1, false},
        {"reals without their count", std::make_unique<DADCell>(old), std::make_unique<DADCell>(reals), 18, false},
        {"points", std::make_unique<DAV3DCell>(pts), std::make_unique<DAV3DCell>(good), 0, true},
        {"a point not finite", std::make_unique<DAV3DCell>(pts), std::make_unique<DAV3DCell>(bad), 0, false},
        {"text", std::make_unique<StringCell>("old"), std::make_unique<StringCell>("new text"), 0, true},
        {"text cut short", std::make_unique<StringCell>("old"), std::make_unique<StringCell>("new text"), 2, false},
        {"distance", std::make_unique<DistCell>(), std::make_unique<DistCell>(), 0, true},
        {"distance cut short", std::make_unique<DistCell>(), std::make_unique<DistCell>(), 1, false},
    };
    // The indices 7 and 8 are the two distance rows, so a row added above them shifts these. The
    // value is set to differ from the default in before, otherwise an import that did nothing
    // would pass. The table is const, but the cells its pointers own are not.
    static_cast<DistCell&>(*cases[7].source).ValueM() = 2.5;
    static_cast<DistCell&>(*cases[8].source).ValueM() = 2.5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = ExportBytes(*c.source);
        // Without this check a cut longer than the stream would wrap round to a huge unsigned size
        // in the resize.
        ASSERT_GE(bytes.size(), c.cut);
        bytes.resize(bytes.size() - c.cut);
        MemBlock block;
        FillBlock(block, bytes);
        MemBlockReader reader(block);
        // The import works on a clone, so before stays untouched for the comparison.
        std::unique_ptr<Cell> cell(c.before->Clone());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->ImportWhole(reader, 0.0, nullptr), c.whole);
        EXPECT_TRUE(*cell == *(c.whole ? c.source : c.before));
    }
    // Read in place, the refused points would have stayed in the cell.
    DAV3DCell plain(pts);
    MemBlock block;
    FillBlock(block, ExportBytes(DAV3DCell(bad)));
    MemBlockReader reader(block);
    EXPECT_FALSE(plain.Import(reader, 0.0, nullptr));
    EXPECT_FALSE(plain == DAV3DCell(pts));
}

TEST(ValueCells, EqualityIsExact)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    DblCell a, b;
    // NaN differs from itself, so even a == a must be false: the comparison may not take a
    // shortcut when both sides are the same object.
    a.Ini(nan);
    b.Ini(nan);
    EXPECT_FALSE(a == a);
    EXPECT_FALSE(a == b);
    // The two zeros differ in their sign bit but compare equal, so cells cannot be compared by
    // their bytes.
    a.Ini(0.0);
    b.Ini(-0.0);
    EXPECT_TRUE(a == b);
    a.Ini(1.0);
    // Doubles just above 1.0 are about 2.2e-16 apart, so this sum is a distinct value and any
    // tolerance would show.
    b.Ini(1.0 + 1e-15);
    EXPECT_FALSE(a == b);

    DistCell d1, d2;
    DblCell plain;
    // All three hold 3.0, so only the class can make the last two comparisons fail. Both operand
    // orders are tried, as each calls the operator of a different class.
    d1.ValueM() = d2.ValueM() = plain.ValueM() = 3.0;
    EXPECT_TRUE(d1 == d2);
    EXPECT_FALSE(d1 == plain);
    EXPECT_FALSE(plain == d1);

    IdxCell i1(4), i2(4);
    EXPECT_TRUE(i1 == i2);
    EXPECT_EQ(HexOf(ExportBytes(i1)), "04000000");
}

TEST(ValueCells, DistCellConvertsThroughTheHostUnit)
{
    TestSysIO& host = TheTestSysIO();
    const double old = host.unitScale;
    host.unitScale = 0.01;  // a centimetre host
    DistCell d;
    // Ini takes metres and Value answers in host units: 2.0 / 0.01 = 200.
    d.Ini(2.0);
    EXPECT_EQ(d.Value(), 200.0);
    std::vector<unsigned char> two;
    PutLE(two, 0x4000000000000000ull);
    // The stream holds the 2.0 metres, whatever unit the host uses. Reading the value again
    // afterwards shows that the export did not convert the cell itself.
    EXPECT_EQ(HexOf(ExportBytes(d)), HexOf(two));
    EXPECT_EQ(d.Value(), 200.0);
    DistCell back;
    MemBlock block;
    FillBlock(block, two);
    MemBlockReader reader(block);
    EXPECT_TRUE(back.Import(reader, 0.0, nullptr));
    EXPECT_EQ(back.Value(), 200.0);
    // Processing and Copy take host numbers unchanged.
    DblCell plain;
    plain.Ini(7.0);
    // A conversion here would give 700 instead of 7.
    back.Processing(plain);
    EXPECT_EQ(back.Value(), 7.0);
    // The EXPECT checks above carry on after a failure, so this line is reached and later tests
    // see the old scale.
    host.unitScale = old;
}

TEST(ValueCells, ProcessingTakesValuesOfTheDefiningFamilyOnly)
{
    AngleCell angle;
    DblCell dbl;
    dbl.Ini(3.0);
    EXPECT_FALSE(angle.Processing(dbl).Obj());
    EXPECT_EQ(angle.Value(), 3.0);

    IntCell integer(5);
    // The answer is null whether or not the value was taken, so only the unchanged 3.0 shows the
    // refusal.
    EXPECT_FALSE(dbl.Processing(integer).Obj());
    EXPECT_EQ(dbl.Value(), 3.0);
    EXPECT_TRUE(dbl.IsProcess(AngleCell::kShortKey));
    // An angle accepts a distance although neither derives from the other: what counts is the
    // shared number family, not the receiver's own class.
    EXPECT_TRUE(angle.IsProcess(DistCell::kShortKey));
    EXPECT_FALSE(angle.IsProcess(IntCell::kShortKey));

    UiBox_Title title;
    StringCell s("box");
    title.Processing(s);
    EXPECT_STREQ(title.Text(), "box");
    // The title took a value from its base class above, and here the base accepts the title's key,
    // so it works in both directions.
    EXPECT_TRUE(s.IsProcess(UiBox_Title::kShortKey));
    EXPECT_FALSE(title.IsProcess(Crc64OfName("Unregistered")));
}

TEST(ValueCells, StringCellWritesSignExtendedUnits)
{
    StringCell s("\xC3\xA9");
    // The count is 2 because it counts bytes, not characters. Each byte widens as a signed char to
    // 16 bits, so c3 becomes ffc3 and is stored low byte first as c3 ff.
    EXPECT_EQ(HexOf(ExportBytes(s)), "02000000c3ffa9ff");
    StringCell back;
    MemBlock block;
    FillBlock(block, HexBytes("02000000c3ffa9ff"));
    MemBlockReader reader(block);
    EXPECT_TRUE(back.Import(reader, 0.0, nullptr));
    EXPECT_STREQ(back.Text(), "\xC3\xA9");
    EXPECT_TRUE(back == s);

    StringCell empty;
    EXPECT_EQ(HexOf(ExportBytes(empty)), "00000000");
    back.Reset();
    EXPECT_STREQ(back.Text(), "");

    // Counts that are negative or larger than the bytes allow fail.
    for (const char* hex : {"ffffffff", "03000000c3ffa9ff"}) {
        MemBlock bad;
        FillBlock(bad, HexBytes(hex));
        MemBlockReader r(bad);
        EXPECT_FALSE(back.Import(r, 0.0, nullptr)) << hex;
    }
    // The text comparison ignores the class.
    UiBox_Title t("\xC3\xA9");
    // The static type picks the comparison: as StringCell only the texts count, as Cell the
    // differing classes make the two unequal.
    EXPECT_TRUE(static_cast<const StringCell&>(t) == s);
    EXPECT_FALSE(static_cast<const Cell&>(t) == static_cast<const Cell&>(s));
}

TEST(ValueCells, BoolReadsAnyNonZeroByteAsTrue)
{
    BoolCell b;
    MemBlock block;
    FillBlock(block, HexBytes("7f"));
    MemBlockReader reader(block);
    EXPECT_TRUE(b.Import(reader, 0.0, nullptr));
    EXPECT_TRUE(b.Value());
    // The byte that was read is not kept: 7f goes in and 01 comes out.
    EXPECT_EQ(HexOf(ExportBytes(b)), "01");
}

TEST(ValueCells, Vec3DIoCellTakesTheVectorOnly)
{
    Vec3DIoCell a, b;
    a.AddValueTag("Own", new IntCell(1));
    b.AddValueTag("Own", new IntCell(2));
    b.Ini(Vec3<double>(1, 2, 3));
    EXPECT_FALSE(a.Processing(b).Obj());
    EXPECT_TRUE(a.Vec() == Vec3<double>(1, 2, 3));
    // The tag still holds 1, not the 2 of b, so processing took the vector and left the cell's own
    // body alone.
    EXPECT_EQ(static_cast<IntCell*>(a.TagValueAt(0)->Value())->Int(), 1);
    // The vectors are equal by now, so the differing tags alone make the cells unequal.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsProcess(Vec3DIoCell::kShortKey));
    EXPECT_FALSE(a.IsProcess(HCell_AddChild_Act::kShortKey));

    // The vector, then the body; the body reads back by name and class.
    const std::vector<unsigned char> bytes = ExportBytes(b);
    Vec3DIoCell c;
    // The tag has to exist before the import to receive the value. It starts at 0, so the 2 found
    // afterwards can only come from the stream.
    c.AddValueTag("Own", new IntCell(0));
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
    EXPECT_TRUE(c.Import(reader, kCellProductVersion, nullptr));
    EXPECT_TRUE(c == b);
}

TEST(ValueCells, SharedCoordinateSystemHandlesReadNullAfterIt)
{
    // Declared outside the inner block so that it outlives the coordinate system it points to,
    // whose end must clear it.
    SSlave<CSYSD_SM> handle;
    {
        CSYSD_SM sys;
        handle = &sys;
        EXPECT_EQ(handle.Obj(), &sys);
        EXPECT_EQ(sys.origin.x, 0.0);
    }
    EXPECT_EQ(handle.Obj(), nullptr);
}

}  // namespace

TEST(ValueCells, BoxVisibilityTravelsInAScriptAndOlderDataKeepsMinusOne)
{
    // A script entry is the cell's stream form: the carried visibility must survive it.
    UiBox_Visibility shown;
    // Unlike the default of -1, so a value lost on the way would be noticed.
    shown.m_value = 1;
    ScriptCell script(shown);
    SObject<Cell> made(script.ExeNew());
    // The cast also gives null when the script makes a cell of another class.
    const UiBox_Visibility* carried = dynamic_cast<const UiBox_Visibility*>(made.Obj());
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->m_value, 1);
    UiBox_Visibility copy;
    copy.Copy(shown);
    EXPECT_EQ(copy.m_value, 1);
    // A stored form without the value reads as -1.
    MemBlock empty;
    MemBlockReader reader(empty);
    UiBox_Visibility old;
    // Running out of bytes is accepted here, where the value cells above fail on a short stream.
    EXPECT_TRUE(old.Import(reader, 5.51, nullptr));
    EXPECT_EQ(old.m_value, -1);
}
