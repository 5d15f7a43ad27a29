// The committed parameter table: it passes the whole-table checks, it is the generator's own text,
// and its facts against the counts the original build's table shows (each difference printed).
// The id rules on small tables: shared ids, own runs, pins, retired items, slot order, append mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/foundation/Crc.h"
#include "hosts/c4d/C4dParamIds.h"
#include "hosts/c4d/C4dParamTable.h"
#include "hosts/c4d/C4dParamTableCheck.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectRowsFixture.h"

namespace {

// The owners of the original build's table with their record counts, in its order.
const struct {
    // The 41 counts add up to 1855, the item total the report in FactsOfTheTable compares with.
    const char* name;
    int count;
} kOwners[] = {
    {"NGonRoofObj", 47},    {"ArcsecObj", 51},       {"HCellVerTestUtil", 1}, {"BoxObj", 52},       {"FenceObj", 80},
    {"LineStairObj", 95},   {"G_C4dChoiceTool", 19}, {"WinDoorObj", 92},      {"MirrorUtil", 35},   {"RotateUtil", 36},
    {"SpiralStairObj", 75}, {"KaldoOptUtil", 11},    {"WallObj", 63},         {"RectRoofObj", 53},  {"CylObj", 50},
    {"FloorObj", 16},       {"ExtendRoofObj", 11},   {"LineRoofObj", 64},     {"PointCutUtil", 21}, {"ExplodeUtil", 33},
    {"AddToLibUtil", 70},   {"MoveUtil", 35},        {"RectUVUtil", 48},      {"ArcStairObj", 76},  {"SphObj", 47},
    {"EdgToStairUtil", 23}, {"KaldoObj", 11},        {"AutoRoofObj", 10},     {"ArcCutUtil", 37},   {"RectCutUtil", 41},
    {"KnifeUtil", 36},      {"RectStairObj", 80},    {"RandUVUtil", 12},      {"LineCutUtil", 53},  {"JoinUtil", 33},
    {"PipeObj", 74},        {"ElementObj", 47},      {"CircCutUtil", 36},     {"QuadUVUtil", 34},   {"ScaleUtil", 35},
    {"ShinglesObj", 112},
};

// Turns a key back into a name by hashing each listed name until one matches. An unlisted owner
// gives null, which the report uses to find owners that are not in the list.
const char* OwnerName(unsigned long long owner)
{
    for (const auto& o : kOwners)
        if (CalcCrc64(o.name) == owner) return o.name;
    return nullptr;
}

// Must match the table's one obsolete record in owner and path. An obsolete record without an
// entry here, or an entry whose record is live or absent, fails the whole-table check.
const s_RetiredParam kRetired[] = {{CalcCrc64("BoxObj"), "RectTool(2b792b227ece4418)->SizeZ(c192119123276a27)"}};

// Copies the table into the generator's record type without the closing record, hence i + 1 in the
// loop. A null path becomes an empty string, because a std::string can't be built from null.
std::vector<s_GenRecord> CommittedRecords()
{
    std::vector<s_GenRecord> table;
    for (int i = 0; i + 1 < g_parameter_item_count; ++i) {
        const s_ParameterMapRecord& r = g_parameter_item_map[i];
        table.push_back({r.owner, r.id, r.id_count, r.type, r.obsolete, r.version, r.tag_path ? r.tag_path : ""});
    }
    return table;
}

// Compares a histogram with the expected one; gives the differences as text.
std::string HistogramDifferences(const char* what, const std::map<int, int>& ours, const std::map<int, int>& theirs)
{
    std::string out;
    // The keys of both sides are joined, so a value that only one side has is still compared, with
    // 0 for the other. A type 26 found twice in our table would read "Type 26: 2, listed 0". The
    // set also puts the lines in rising order.
    std::set<int> keys;
    for (const auto& [k, n] : ours) keys.insert(k);
    for (const auto& [k, n] : theirs) keys.insert(k);
    for (int k : keys) {
        const int a = ours.count(k) ? ours.at(k) : 0, b = theirs.count(k) ? theirs.at(k) : 0;
        if (a != b)
            out += std::string(what) + " " + std::to_string(k) + ": " + std::to_string(a) + ", listed " +
                   std::to_string(b) + "\n";
    }
    return out;
}

// The plug-in started: its class table names the classes the paths hold.
class C4dParamTableChecks : public C4dPluginFixture {};

// The wall, window, pipe, floor, line stair, shingles, cylinder and arc section.
constexpr Int32 kOrderObjects[] = {1037411, 1037412, 1037410, 1037415, 1037419, 1038921, 1037407, 1037409};

class C4dParamTableOrder : public C4dObjectRows {
protected:
    // A fresh process's maps, then the objects made in the given order: each row's id by object,
    // path and id count (Gx previews left out: their ids are fresh).
    std::map<std::string, int> IdsMadeIn(const std::vector<Int32>& order)
    {
        // The maps are global and keep ids from objects made earlier, so without this reset a
        // second order would just find the ids of the first.
        ParameterMap::ResetGlobalMaps();
        std::map<std::string, int> ids;
        // The object type is part of the key because different objects can have rows with the same
        // path, and the id count because it sets apart rows of one path.
        for (Int32 type : order)
            for (const Bound& b : Rows(Made(type)))
                if (b.id < C4dNumPanel::kFirstFreshParamId)
                    ids[std::to_string(type) + " " + b.path + " " + std::to_string(b.count)] = b.id;
        return ids;
    }
};

}  // namespace

TEST_F(C4dParamTableChecks, TheCommittedTablePassesTheChecks)
{
    // No class test is set here, unlike in the small-table checks, and so this test needs the
    // fixture that starts the plug-in. The count passed includes the closing record, which the
    // checker requires at the end.
    ParamTableRules rules;
    rules.retired = kRetired;
    rules.retired_count = 1;
    rules.owner_name = &OwnerName;
    std::vector<std::string> problems;
    EXPECT_TRUE(CheckParamTable(g_parameter_item_map, g_parameter_item_count, rules, &problems));
    // Each problem becomes a failure of its own, so one run shows them all.
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(C4dParamTable, TheCommittedFileIsTheGeneratorsText)
{
    // Opened as binary so that line ends reach the comparison unchanged. The match is byte for
    // byte: a hand edit of the table file fails here even if the records stay valid.
    std::ifstream in(std::string(KALDO_C4D_SOURCE_DIR) + "/C4dParamTable.cpp", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), EmitTableSource(CommittedRecords()));
}

// The facts that must hold of our table, then a report of each count that differs from the
// original build's (our panels are not the original's row for row).
TEST(C4dParamTable, FactsOfTheTable)
{
    const std::vector<s_GenRecord> table = CommittedRecords();
    // The closing record is read from the raw table, since CommittedRecords leaves it out.
    const s_ParameterMapRecord& last = g_parameter_item_map[g_parameter_item_count - 1];
    EXPECT_EQ(last.owner, 0u);
    EXPECT_EQ(last.id, -1);
    EXPECT_EQ(last.id_count, 0);
    EXPECT_EQ(last.type, 2);
    EXPECT_STREQ(last.tag_path, "");

    // The telling records, pinned.
    const struct {
        // Each entry must match one record in every field. The versions are compared with ==,
        // which works because both sides come from the same decimal literals and no arithmetic is
        // done on them.
        const char* owner;
        int id, count, type;
        bool obsolete;
        double version;
        const char* path;
    } telling[] = {
        {"NGonRoofObj", 2053, 1, 6, false, 5.2036, "NGonRoofObj(dbb55dcb169c7f01)->SideSlope(8a5ac86916b5e1e4)"},
        {"ArcsecObj", 2056, 3, 10, false, 5.2036, "ArcTool(2211fb2c6da7b762)->ToolRayCs(f986b6428afe2ff8)"},
        {"BoxObj", 2061, 1, 5, true, 5.2036, "RectTool(2b792b227ece4418)->SizeZ(c192119123276a27)"},
        {"FenceObj", 4297, 1, 8, false, 5.2507,
         "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->FenView(9f7d0e96324b3c38)->LOpt(b07c44433debcfd1)->Dir("
         "b62694384b3a8912)"},
        {"AddToLibUtil", 2036, 7, 2, false, 5.2036,
         "AddToLibUtil(41737ae689841b6d)->Lib(6ecb2a1fbfbee7da)->LibI(43f13ea57c2cbe)"},
        {"HCellVerTestUtil", 5333, 1, 2, false, 5.2507,
         "HCellVerTestUtil(f3731c44d43fbc12)->SetSuggest(ff2d53f85c342a6e)"},
    };
    for (const auto& t : telling) {
        bool found = false;
        for (const s_GenRecord& r : table)
            found =
                found || (r.owner == CalcCrc64(t.owner) && r.id == t.id && r.id_count == t.count && r.type == t.type &&
                          r.obsolete == t.obsolete && r.version == t.version && r.path == t.path);
        EXPECT_TRUE(found) << t.owner << " " << t.id;
    }

    // Exactly one obsolete item; one IntVec2 (the options' "Placement"); one hidden point list (the
    // product object's); no 4-vector; the one item of 7 ids the add-to-library choice.
    std::map<int, int> counts, types;
    std::map<unsigned long long, int> perOwner;
    // The ends are exclusive, one past a record's last id, and start at 0 for the maximum. The
    // firsts start at 1 << 30, above the ids in use, so that the first record seen replaces them.
    int obsolete = 0, shared = 0, own = 0, end = 0, sharedEnd = 0, ownFirst = 1 << 30, ownEnd = 0;
    int appended = 0, appendedFirst = 1 << 30;
    for (const s_GenRecord& r : table) {
        ++counts[r.id_count];
        ++types[r.type];
        ++perOwner[r.owner];
        obsolete += r.obsolete;
        // A record of 7 ids from 2036 covers 2036 to 2042 and so ends at 2043.
        end = std::max(end, r.id + r.id_count);
        // The version tells which group a record belongs to: 5.2036 for shared ids from 2000,
        // kAppendedParamVersion for rows added later, and 5.2507 for own runs. A record with any
        // other version lands in the last branch and fails there.
        if (r.version == 5.2036) {
            ++shared;
            sharedEnd = std::max(sharedEnd, r.id + r.id_count);
            EXPECT_GE(r.id, 2000);
        } else if (r.version == kAppendedParamVersion) {
            // Added by the append mode after the table was first committed.
            ++appended;
            appendedFirst = std::min(appendedFirst, r.id);
        } else {
            ++own;
            EXPECT_EQ(r.version, 5.2507);
            ownFirst = std::min(ownFirst, r.id);
            ownEnd = std::max(ownEnd, r.id + r.id_count);
        }
        // rfind with position 0 can only match at the start, so this asks whether the path begins
        // with "Opt(".
        if (r.type == 12) {
            EXPECT_EQ(r.path.rfind("Opt(", 0), 0u) << r.path;
        }
        if (r.type == 25) {
            EXPECT_EQ(OwnerName(r.owner), std::string("KaldoObj")) << r.path;
            EXPECT_NE(r.path.find("->Points("), std::string::npos) << r.path;
        }
        if (r.id_count == 7) {
            EXPECT_NE(r.path.find("->LibI("), std::string::npos) << r.path;
        }
    }
    EXPECT_EQ(obsolete, 1);
    EXPECT_EQ(types[12], 1);
    EXPECT_EQ(types[25], 1);
    EXPECT_EQ(counts[7], 1);
    // count() asks whether the key is there at all, so the test does not add empty entries to the
    // map that the report reads later.
    for (int none : {11, 26, 32, 33, 34, 35}) EXPECT_EQ(types.count(none), 0u) << none;
    // Together these keep the groups apart: shared ids lie in 2000 to 3999, own runs begin exactly
    // at 4000, and appended ids start at or after the end of the last own run.
    EXPECT_LE(sharedEnd, 4000);
    EXPECT_EQ(ownFirst, 4000);
    if (appended > 0) {
        EXPECT_GE(appendedFirst, ownEnd);
    }
    // The same number as there are entries in kOwners.
    EXPECT_EQ(int(perOwner.size()), 41);

    // The owner order: rising key modulo 256.
    std::vector<unsigned long long> order;
    // Neighbouring records of one owner collapse into one entry, so the list holds the owners in
    // table order.
    for (const s_GenRecord& r : table)
        if (order.empty() || order.back() != r.owner) order.push_back(r.owner);
    // Equal remainders are allowed, since two owners can fall on the same one: FloorObj and
    // ExtendRoofObj both give 92.
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LE(order[i - 1] % 256, order[i] % 256) << OwnerName(order[i]);

    // The report.
    std::string report;
    // From here on differences are only collected as text and printed, so a count that departs
    // from the listed one does not fail the test.
    for (const auto& o : kOwners) {
        const int ours = perOwner.count(CalcCrc64(o.name)) ? perOwner[CalcCrc64(o.name)] : 0;
        if (ours != o.count)
            report += std::string(o.name) + ": " + std::to_string(ours) + " records, listed " +
                      std::to_string(o.count) + "\n";
    }
    for (const auto& [owner, n] : perOwner)
        if (!OwnerName(owner)) report += "owner " + std::to_string(owner) + " not listed: " + std::to_string(n) + "\n";
    if (table.size() != 1855) report += "items: " + std::to_string(table.size()) + ", listed 1855\n";
    // Each listed histogram covers the whole table, so its counts add up to 1855: here 1658 + 96 +
    // 54 + 46 + 1.
    report += HistogramDifferences("id count", counts, {{1, 1658}, {4, 96}, {3, 54}, {5, 46}, {7, 1}});
    report += HistogramDifferences("Type", types,
                                   {{2, 864},
                                    {1, 489},
                                    {5, 271},
                                    {4, 73},
                                    {8, 54},
                                    {6, 53},
                                    {29, 25},
                                    {10, 18},
                                    {7, 4},
                                    {27, 2},
                                    {12, 1},
                                    {25, 1}});
    if (shared != 692 || sharedEnd != 2086)
        report += "shared: " + std::to_string(shared) + " items up to " + std::to_string(sharedEnd) +
                  ", listed 692 up to 2086\n";
    // Shared and own items make up the listed total, 692 + 1163 = 1855. Appended rows are counted
    // on the own side, because the listed table has no such group.
    if (own + appended != 1163)
        report += "own: " + std::to_string(own) + " items and " + std::to_string(appended) + " appended, listed 1163\n";
    if (end != 5360) report += "largest end: " + std::to_string(end) + ", listed 5360\n";
    std::printf("differences from the listed table:\n%s", report.empty() ? "none\n" : report.c_str());
}

TEST(C4dParamIds, SharedIdsOwnRunsPinsAndRetiredItems)
{
    const unsigned long long a = CalcCrc64("FloorObj"), b = CalcCrc64("ExtendRoofObj"), c = CalcCrc64("WallObj");
    // The test rests on these two keys colliding. If either name changed, the slot order below
    // would no longer be tested on a tie, so the test stops here.
    ASSERT_EQ(a % 256, 92u);
    ASSERT_EQ(b % 256, 92u);
    const std::vector<s_MadeParam> made = {
        {b, 1, 5, "T(1)->H(2)"}, {b, 1, 1, "B(3)->On(4)"}, {a, 1, 5, "T(1)->H(2)"},
        {a, 4, 2, "F(5)->M(6)"}, {c, 3, 10, "W(7)->D(8)"}, {c, 1, 5, "T(1)->H(2)"},
    };
    // b was made first, so it takes slot 92 and a slot 93; the wall's slot is its own.
    const std::vector<unsigned long long> owners = {b, a, c};
    // The first pin matches a made row and fixes its id at 4100. The second names a row that is
    // not made, so it must leave no record and must not push other ids past 9000.
    const std::vector<s_FixedParam> pins = {{c, 4100, 3, 10, "W(7)->D(8)"}, {a, 9000, 1, 1, "Not(1)->Made(2)"}};
    // Id 2001 directly follows the shared height at 2000 and stays taken by the retired item.
    const std::vector<s_FixedParam> retired = {{a, 2001, 1, 5, "T(1)->Gone(2)"}};
    std::vector<std::string> problems;
    const std::vector<s_GenRecord> t = AssignIds(made, owners, pins, retired, problems);
    EXPECT_TRUE(problems.empty());
    const std::vector<unsigned long long> order = OwnersInSlotOrder({b, a, c});
    std::vector<unsigned long long> expectedOrder = {b, a};
    // The wall's place is worked out from its own remainder, so the test holds whichever side of
    // 92 it falls on. On a tie, b stays ahead of a because it comes first in the list of owners.
    if (c % 256 < 92) expectedOrder.insert(expectedOrder.begin(), c);
    else expectedOrder.push_back(c);
    EXPECT_EQ(order, expectedOrder);

    std::map<std::pair<unsigned long long, std::string>, s_GenRecord> by;
    for (const s_GenRecord& r : t) by[{r.owner, r.path}] = r;
    // Looks a record up by owner and path. A missing pair yields a default-made record, so the id
    // expectations fail instead of the lookup.
    auto rec = [&](unsigned long long owner, const char* path) { return by[std::make_pair(owner, std::string(path))]; };
    // Six made rows and one retired item; the unmade pin adds nothing.
    ASSERT_EQ(t.size(), 7u);
    // The shared height: 2000 in all three owners; the retired 2001 kept obsolete.
    for (unsigned long long o : {a, b, c}) {
        EXPECT_EQ(rec(o, "T(1)->H(2)").id, 2000);
        EXPECT_EQ(rec(o, "T(1)->H(2)").version, 5.2036);
    }
    EXPECT_TRUE(rec(a, "T(1)->Gone(2)").obsolete);
    EXPECT_EQ(rec(a, "T(1)->Gone(2)").id, 2001);
    // Own runs from 4000 in slot order; the pin keeps its id; the unmade pin takes nothing.
    EXPECT_EQ(rec(b, "B(3)->On(4)").id, 4000);
    // b's one own id took 4000, so a's four ids are 4001 to 4004. The wall's own row is pinned, so
    // its slot has no effect on these numbers.
    EXPECT_EQ(rec(a, "F(5)->M(6)").id, 4001);
    EXPECT_EQ(rec(c, "W(7)->D(8)").id, 4100);
    EXPECT_EQ(rec(c, "W(7)->D(8)").version, 5.2507);
    // Deterministic text.
    EXPECT_EQ(EmitTableSource(t), EmitTableSource(AssignIds(made, owners, pins, retired, problems)));
}

// The committed table again, with one row less made and one row more: every id kept, the missing
// item obsolete, the new one after the highest end; the result passes the checks.
TEST(C4dParamIds, AppendModeKeepsEveryId)
{
    const std::vector<s_GenRecord> before = CommittedRecords();
    std::vector<s_MadeParam> made;
    // One past the highest id in use, obsolete records included, because a retired id must not be
    // given out again.
    int end = 0;
    for (const s_GenRecord& r : before) {
        end = std::max(end, r.id + r.id_count);
        // Obsolete items are left out of the made rows, as no object makes them any more.
        // AppendIds has to carry them over from the old table.
        if (!r.obsolete) made.push_back({r.owner, r.id_count, r.type, r.path});
    }
    ASSERT_GT(made.size(), 10u);
    // Copied before the erase, since the element's place is then taken by the next row. The copy
    // also keeps the path alive for the retired list further down.
    const s_MadeParam removed = made[5];
    made.erase(made.begin() + 5);
    // The path has to be one that no record holds, because the loop below recognises the new row
    // by its path alone.
    const s_MadeParam added{made[0].owner, 1, 1, "WallObj(5c1ed0408b2e4e42)->NewFlag(17d0ca2cda205bee)"};
    made.push_back(added);
    std::vector<std::string> problems;
    const std::vector<s_GenRecord> after = AppendIds(g_parameter_item_map, g_parameter_item_count, made, problems);
    EXPECT_TRUE(problems.empty());
    // The row no longer made stays as an obsolete record, so the table grows by one instead of
    // keeping its size.
    ASSERT_EQ(after.size(), before.size() + 1);
    // k walks the old table and skips the added row. The old records must therefore come back in
    // their old order as well as with their old ids, wherever the new row was put.
    std::size_t k = 0;
    for (const s_GenRecord& r : after) {
        if (r.path == added.path) {
            EXPECT_EQ(r.id, end);
            EXPECT_FALSE(r.obsolete);
            continue;
        }
        ASSERT_LT(k, before.size());
        const s_GenRecord& b = before[k++];
        EXPECT_EQ(r.owner, b.owner);
        EXPECT_EQ(r.id, b.id);
        EXPECT_EQ(r.path, b.path);
        // Only the removed row may turn obsolete; a record that already was obsolete has to stay
        // so.
        const bool gone = r.owner == removed.owner && r.path == removed.path && r.id_count == removed.id_count;
        EXPECT_EQ(r.obsolete, b.obsolete || gone) << r.path;
    }
    std::vector<s_RetiredParam> retired(std::begin(kRetired), std::end(kRetired));
    // Without this entry the checker would report the removed row as obsolete but not retired. The
    // entry points into removed, which lives to the end of the test.
    retired.push_back({removed.owner, removed.path.c_str()});
    const std::vector<s_ParameterMapRecord> records = AsParamRecords(after);
    ParamTableRules rules;
    rules.retired = retired.data();
    rules.retired_count = int(retired.size());
    // Accepts any class key, since this test does not start the plug-in and so has no class table
    // to ask. The other rules still apply in full.
    rules.is_class_key = [](unsigned long long) { return true; };
    EXPECT_TRUE(CheckParamTable(records.data(), int(records.size()), rules, &problems));
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

// With the build's table, the rows of objects made in reverse order in a new process take the
// same ids; without it (every id fresh) they would not.
TEST_F(C4dParamTableOrder, IdsDoNotDependOnTheOrderObjectsAreMadeIn)
{
    std::vector<Int32> order(std::begin(kOrderObjects), std::end(kOrderObjects));
    const std::map<std::string, int> first = IdsMadeIn(order);
    // Makes sure that many rows were found, so that the equality below can't pass on two empty
    // maps.
    ASSERT_GT(first.size(), 100u);
    std::reverse(order.begin(), order.end());
    EXPECT_EQ(IdsMadeIn(order), first);

    // A table with nothing but its closing record: no row finds a stored id, and each takes the
    // next free one from 2000 on.
    static const s_ParameterMapRecord kEmpty[] = {{0, -1, 0, 2, 0, false, 0.0, ""}};
    const ParameterMap::GeneratedTable before = ParameterMap::SetGeneratedTable(kEmpty, 1, 2000);
    // The order is still reversed here. The next line turns it back, so the last comparison is
    // between a forward and a reversed run, both without the table.
    const std::map<std::string, int> reverse = IdsMadeIn(order);
    std::reverse(order.begin(), order.end());
    // The counter-check: if the ids matched here too, the equality above would say nothing about
    // the table. It is an EXPECT, so that a failure still reaches the lines that put the old table
    // back.
    EXPECT_NE(IdsMadeIn(order), reverse);
    ParameterMap::SetGeneratedTable(before.records, before.count, before.first_fresh_id);
    // The maps still hold ids given out under the empty table. They have to go too, or later tests
    // in this process would see them next to the restored table.
    ParameterMap::ResetGlobalMaps();
}

// The floor's, the fence's and the editable mesh object's own rows in the committed table, each
// with the id count and Type its control asks for; within an owner no two ranges share an id.
TEST(C4dParamTable, OwnRowsOfTheFloorFenceAndMeshObject)
{
    // Ids are left out on purpose: these rows fix what the record must be, not where the generator
    // placed it.
    const struct {
        const char* owner;
        int count, type;
        const char* path;
    } rows[] = {
        {"FloorObj", 3, 2, "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Mode(ac21933b443f24e3)"},
        {"FloorObj", 1, 1, "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Reduce(df95f7aa8d070204)"},
        {"FloorObj", 1, 2, "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Count(df95f7aa8d070204)"},
        {"FloorObj", 1, 5, "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Offset(c192119123276a27)"},
        {"FloorObj", 3, 2, "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Mode2D3D(df95f7aa8d070204)"},
        {"FloorObj", 1, 5, "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Thickness(c192119123276a27)"},
        {"FloorObj", 1, 2, "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->ShowDim(df95f7aa8d070204)"},
        {"FloorObj", 1, 5, "FloorObj(272215b8bb8cfe5c)->FreezeErr(c192119123276a27)"},
        {"FenceObj", 1, 1, "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->EnabledFen(17d0ca2cda205bee)"},
        {"FenceObj", 1, 5, "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->HeightFen(c192119123276a27)"},
        {"FenceObj", 4, 2, "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->FenView(9f7d0e96324b3c38)"},
        {"FenceObj", 1, 1, "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->EnabledCol(17d0ca2cda205bee)"},
        {"FenceObj", 1, 5, "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->HeightCol(c192119123276a27)"},
        {"FenceObj", 4, 2, "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->ColView(9f7d0e96324b3c38)"},
        {"FenceObj", 1, 1, "FenceObj(3d8f45c36a4d401b)->LastSeg(17d0ca2cda205bee)"},
        {"FenceObj", 1, 1, "FenceObj(3d8f45c36a4d401b)->Terrain(17d0ca2cda205bee)"},
        {"KaldoObj", 1, 25, "KaldoObj(43721c89aab0129f)->Points(8b586ac0ff02cff2)"},
        {"KaldoObj", 1, 29, "KaldoObj(43721c89aab0129f)->Polys(67b4f4f93a8cfd10)"},
        {"KaldoObj", 1, 29, "KaldoObj(43721c89aab0129f)->UVMaps(ad00246774ac0022)"},
        {"KaldoObj", 3, 27, "KaldoObj(43721c89aab0129f)->Materials(f4112ff31a30d704)"},
        {"KaldoObj", 1, 2, "KaldoObj(43721c89aab0129f)->SetSuggest(ff2d53f85c342a6e)"},
        {"KaldoObj", 1, 2, "KaldoObj(43721c89aab0129f)->UV(9024a2d9309f72af)->Active(df95f7aa8d070204)"},
        {"KaldoObj", 1, 4, "KaldoObj(43721c89aab0129f)->UV(9024a2d9309f72af)->Ratio(8a5ac86916b5e1e4)"},
    };
    const std::vector<s_GenRecord> table = CommittedRecords();
    for (const auto& row : rows) {
        // Counted, not just flagged, so a row that appears twice fails as well as one that is
        // missing. Obsolete records do not count.
        int found = 0;
        for (const s_GenRecord& r : table)
            found += r.owner == CalcCrc64(row.owner) && r.id_count == row.count && r.type == row.type && !r.obsolete &&
                     r.path == row.path;
        EXPECT_EQ(found, 1) << row.owner << " " << row.path;
    }
    // Only seven of this owner's rows are spelled out above, so the total guards the rest.
    EXPECT_EQ(std::count_if(table.begin(), table.end(),
                            [](const s_GenRecord& r) { return r.owner == CalcCrc64("KaldoObj"); }),
              11);
    for (const char* owner : {"FloorObj", "FenceObj", "KaldoObj"}) {
        // A new set for each owner, because different owners may share an id while one owner may
        // not use it twice.
        std::set<int> taken;
        for (const s_GenRecord& r : table) {
            if (r.owner != CalcCrc64(owner)) continue;
            // Each id of a record's range is entered, so a record of 3 ids from n takes n, n + 1
            // and n + 2. Obsolete records are included, as their ids remain taken, and insert
            // reports false at the first id already there.
            for (int id = r.id; id < r.id + r.id_count; ++id) {
                EXPECT_TRUE(taken.insert(id).second) << owner << " " << id;
            }
        }
    }
}
