// The whole-table checks on small tables: a sound one passes, and each broken rule is refused
// with a line that names it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Crc.h"
#include "hosts/c4d/C4dParamTableCheck.h"

namespace {

// An owner key is the checksum of the class name, the same value PathText computes for a path's
// root, so WallObj paths and WallObj records agree without a literal key.
constexpr unsigned long long kWall = CalcCrc64("WallObj");
constexpr unsigned long long kBox = CalcCrc64("BoxObj");
constexpr unsigned long long kCyl = CalcCrc64("CylObj");

// Texts outlive the records that point at them.
std::vector<std::string>& Texts()
{
    // The vector is made with 64 slots and is not resized, so its strings stay put and a c_str()
    // taken from a slot holds until that slot is written again. GoodTable uses slots 0 to 4 and
    // the broken cases 10 to 12.
    static std::vector<std::string> texts(64);
    return texts;
}

// Gives a path in the checker's form: the root's key is computed from its name, but a tag's key is
// the class key passed in. The %llx format writes lower-case hex without leading zeros, and both
// are part of the form.
const char* PathText(int slot, const char* root, const char* tag, unsigned long long held, const char* tag2 = nullptr,
                     unsigned long long held2 = 0)
{
    char buf[256];
    int n = std::snprintf(buf, sizeof buf, "%s(%llx)->%s(%llx)", root, (unsigned long long)CalcCrc64(root), tag, held);
    // The second tag is written over the first part's terminator at n. Names must stay short
    // enough for the first part to fit in buf, because n is the length wanted, not the length
    // stored.
    if (tag2) std::snprintf(buf + n, sizeof buf - std::size_t(n), "->%s(%llx)", tag2, held2);
    Texts()[std::size_t(slot)] = buf;
    return Texts()[std::size_t(slot)].c_str();
}

const char* OwnerName(unsigned long long owner)
{
    return owner == kWall ? "WallObj" : owner == kBox ? "BoxObj" : owner == kCyl ? "CylObj" : nullptr;
}

// Stands in for the plug-in's class table, so these tests run without starting the plug-in. A tag
// key outside these four, such as 0x1234, is reported as holding no known class.
bool HeldClass(unsigned long long key)
{
    return key == DistCell::kShortKey || key == IntCell::kShortKey || key == BoolCell::kShortKey ||
           key == Vec3DCell::kShortKey;
}

// One test's input. Check hands out pointers into both vectors, so the table has to live through
// the call.
struct Table {
    std::vector<s_ParameterMapRecord> records;
    std::vector<s_RetiredParam> retired;
};

// Two owners sharing the tool's height (2000), own runs from 4000, one retired item.
Table GoodTable()
{
    const char* height = PathText(0, "RectTool", "SizeY", DistCell::kShortKey);
    const char* sizeZ = PathText(1, "RectTool", "SizeZ", DistCell::kShortKey);
    const char* wallOn = PathText(2, "WallObj", "Data", IntCell::kShortKey, "On", BoolCell::kShortKey);
    const char* vec = PathText(3, "WallObj", "Dir", Vec3DCell::kShortKey);
    const char* mode = PathText(4, "BoxObj", "Mode", IntCell::kShortKey);
    Table t;
    // Own runs follow each other without a gap across owners: 4000, then 4001 to 4003 for the
    // vector's three ids, then 4004 to 4007 for the combo. Id 2000 may stand twice because both
    // records are the same item with the same type, count and path.
    t.records = {
        {kWall, 2000, 1, 5, 0, false, 5.2036, height},
        {kWall, 4000, 1, 1, 0, false, 5.2507, wallOn},
        {kWall, 4001, 3, 10, 0, false, 5.2507, vec},
        {kBox, 2000, 1, 5, 0, false, 5.2036, height},
        {kBox, 2001, 1, 5, 0, true, 5.2036, sizeZ},
        {kBox, 4004, 4, 2, 0, false, 5.2507, mode},
        {0, -1, 0, 2, 0, false, 0.0, ""},
    };
    // The obsolete record and its retired entry must name the same owner and path. Taking away
    // either side breaks a rule of its own.
    t.retired = {{kBox, sizeZ}};
    return t;
}

// If counts is given, it needs one entry per record, the closing one included. The result and the
// problem list must also agree: true exactly when no line was written.
std::vector<std::string> Check(const Table& t, const int* counts = nullptr)
{
    ParamTableRules rules;
    rules.retired = t.retired.data();
    rules.retired_count = int(t.retired.size());
    rules.owner_name = &OwnerName;
    rules.expected_id_counts = counts;
    rules.is_class_key = &HeldClass;
    std::vector<std::string> problems;
    const bool ok = CheckParamTable(t.records.data(), int(t.records.size()), rules, &problems);
    EXPECT_EQ(ok, problems.empty());
    return problems;
}

}  // namespace

TEST(ParamTableCheck, ASoundTablePasses)
{
    const Table t = GoodTable();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // problem lines.
    EXPECT_EQ(Check(t), std::vector<std::string>{});
    const int counts[] = {1, 1, 3, 1, 1, 4, 0};
    EXPECT_EQ(Check(t, counts), std::vector<std::string>{});
}

TEST(ParamTableCheck, EachBrokenRuleIsNamed)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers. Each gets a
        // fresh table and changes it in place.
        void (*breakIt)(Table&);
        const char* expected;  // a piece of the one problem line
    };
    // The indexes follow GoodTable: 0 to 2 are the wall, 3 to 5 the box, 6 the closing record. The
    // equal row goes in at 3, the end of the wall's records, so its owner stays together. Id 3999
    // with three ids covers 3999 to 4001 and meets 4000; 4003 meets the last id of the vector's
    // run.
    static const Case kCases[] = {
        {"table count", [](Table& t) { t.records[1].table_count = 1; }, "table count 1"},
        {"closing record missing", [](Table& t) { t.records.pop_back(); }, "not the closing record"},
        {"closing record with a text", [](Table& t) { t.records.back().tag_path = "x"; }, "not the closing record"},
        {"owner split", [](Table& t) { std::swap(t.records[2], t.records[3]); }, "not together"},
        {"one element", [](Table& t) { t.records[1].tag_path = "WallObj(8ee4a2a3bba3d0e5)"; }, "1 path elements"},
        {"upper-case key", [](Table& t) { t.records[1].tag_path = "RectTool(2B792B227ECE4418)->SizeY(1)"; },
         "not of the form"},
        {"leading zero",
         [](Table& t) {
             PathText(10, "RectTool", "SizeY", DistCell::kShortKey);
             // The zero goes in before the first digit, so the key keeps its value and only its
             // spelling is refused. The pointer is taken afterwards, since the insertion may move
             // the text.
             Texts()[10].replace(Texts()[10].find('(') + 1, 0, "0");
             t.records[1].tag_path = Texts()[10].c_str();
         },
         "not of the form"},
        {"no separator", [](Table& t) { t.records[1].tag_path = "A(1)B(2)"; }, "not of the form"},
        {"root key not its name's",
         [](Table& t) {
             PathText(11, "RectTool", "SizeY", DistCell::kShortKey);
             // Index 4 is the T, so RectTool becomes RectXool.
             Texts()[11][4] = 'X';  // the name changes, the key stays
             t.records[1].tag_path = Texts()[11].c_str();
         },
         "not the checksum of its name"},
        {"tag holds no class", [](Table& t) { t.records[1].tag_path = PathText(12, "WallObj", "Data", 0x1234); },
         "holds no known class"},
        {"vector count", [](Table& t) { t.records[2].id_count = 1; }, "id count 1 for its control, not 3"},
        {"boolean count", [](Table& t) { t.records[1].id_count = 2; }, "id count 2 for its control, not 1"},
        {"two equal rows in one panel",
         [](Table& t) { t.records.insert(t.records.begin() + 3, s_ParameterMapRecord{t.records[1]}); },
         "panel WallObj("},
        {"overlapping runs", [](Table& t) { t.records[2].id = 3999; }, "overlap"},
        {"overlap inside a run", [](Table& t) { t.records[5].id = 4003; }, "overlap"},
        {"shared id, other item", [](Table& t) { t.records[3].type = 6; }, "shares its id with a different item"},
        {"obsolete not retired", [](Table& t) { t.retired.clear(); }, "obsolete but not retired"},
        {"retired but live", [](Table& t) { t.records[4].obsolete = false; }, "retired but live"},
        {"retired missing",
         [](Table& t) {
             t.retired.push_back({kCyl, "CylObj(1)->Gone(1)"});
         },
         "is not in the table"},
        {"owner 0 inside", [](Table& t) { t.records[5].owner = 0; }, "owner 0 before the closing record"},
        {"negative id", [](Table& t) { t.records[5].id = -5; }, "bad id range"},
    };
    for (const Case& c : kCases) {
        Table t = GoodTable();
        c.breakIt(t);
        const std::vector<std::string> problems = Check(t);
        // This has to be an ASSERT, since problems[0] is read below. A change may yield several
        // lines, so all of them are searched for the expected piece.
        ASSERT_FALSE(problems.empty()) << c.name;
        bool named = false;
        for (const std::string& p : problems) named = named || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(named) << c.name << ": " << problems[0];
    }
}

TEST(ParamTableCheck, ExpectedCountsOverTheTypeRule)
{
    const Table t = GoodTable();
    // Only the entry for record 5, counted from 0, differs from the table, so exactly one line is
    // expected. It shows that a given count wins over the one the type alone allows.
    const int counts[] = {1, 1, 3, 1, 1, 5, 0};  // the combo takes 5: four items and its group
    const std::vector<std::string> problems = Check(t, counts);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("record 5 (BoxObj("), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("id count 4 for its control, not 5"), std::string::npos) << problems[0];
}

TEST(ParamTableCheck, PathTextsParsed)
{
    std::vector<s_ParamPathElement> e;
    ASSERT_TRUE(ParseParamPathText("AddToLibUtil(41737ae689841b6d)->Lib(6ecb2a1fbfbee7da)->LibI(43f13ea57c2cbe)", e));
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].name, "AddToLibUtil");
    EXPECT_EQ(e[0].key, CalcCrc64("AddToLibUtil"));
    EXPECT_EQ(e[2].name, "LibI");
    EXPECT_EQ(e[2].key, 0x43f13ea57c2cbeull);
    // These cover empty text, missing or empty keys and names, an arrow with nothing after it, an
    // open bracket, trailing text, a key too wide for 64 bits and a digit that is not hex.
    for (const char* bad : {"", "A", "A()", "(1)", "A(1)->", "A(1)->B(2", "A(1)x", "A(10000000000000000)", "A(g)"})
        EXPECT_FALSE(ParseParamPathText(bad, e)) << bad;
    EXPECT_FALSE(ParseParamPathText(nullptr, e));
}
