// The parameter-id table of the build: installed by the load routine, imported on the first
// lookup, and the ids the panels get from it.
#include "hosts/max/MaxParameterTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/cell/values/ParamCell.h"
#include "hosts/max/MaxValueControls.h"
#include "hosts/max/tests/MaxFixture.h"
#include "standins/max/MaxParamBlock.h"

namespace {

class MaxParameterTableTest : public MaxModuleTest {
protected:
    void SetUp() override
    {
        MaxModuleTest::SetUp();
        ParameterMap::ResetGlobalMaps();
    }
    void TearDown() override
    {
        ParameterMap::ResetGlobalMaps();
        MaxModuleTest::TearDown();
    }
};

TagPath PathOf(const std::string& text)
{
    TagPath path;
    path.m_text.SetString(text.c_str());
    return path;
}

int Obtain(const char* owner, int idCount, int type, const std::string& text)
{
    return ParameterMap::ObtainId(Crc64OfName(owner), idCount, ec_ParamMapItemType(type), 0, PathOf(text));
}

std::string Hex(unsigned long long key)
{
    char text[20];
    std::snprintf(text, sizeof text, "%llx", key);
    return text;
}

constexpr int kNew = 0;  // a lookup that no record answers: the next id of the counter

}  // namespace

TEST_F(MaxParameterTableTest, LoadRoutineInstallsTheDataRecords)
{
    ParameterMap::GeneratedTable installed = ParameterMap::SetGeneratedTable(nullptr, 0);
    EXPECT_EQ(installed.records, g_parameter_item_map);
    EXPECT_EQ(installed.count, 1344);
    ParameterMap::SetGeneratedTable(installed.records, installed.count);

    const s_ParameterMapRecord& closing = g_parameter_item_map[kMaxParameterRecordCount];
    EXPECT_EQ(closing.owner, 0u);
    EXPECT_EQ(closing.id, -1);
    EXPECT_EQ(closing.id_count, 0);
    EXPECT_EQ(closing.type, 2);
    EXPECT_STREQ(closing.tag_path, "");

    MaxUnload();
    ParameterMap::GeneratedTable after = ParameterMap::SetGeneratedTable(nullptr, 0);
    EXPECT_EQ(after.records, nullptr);
    ParameterMap::SetGeneratedTable(after.records, after.count);
    MaxLoad();
}

TEST_F(MaxParameterTableTest, ImportEndsAtTheCounterStartAndSkipsTheClosingRecord)
{
    EXPECT_EQ(ParameterMap::IdGenerator(), 1864);
    EXPECT_EQ(ParameterMap::m_max_id, 1864);
    EXPECT_FALSE(ParameterMap::FindParameterMap(0));
    SSlave<ParameterMap> box = ParameterMap::FindParameterMap(Crc64OfName("BoxObj"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Items().Count(), 40);
    SSlave<ParameterMap> verTest = ParameterMap::FindParameterMap(Crc64OfName("HCellVerTestUtil"));
    ASSERT_TRUE(verTest);
    EXPECT_EQ(verTest->Items().Count(), 8);
}

TEST_F(MaxParameterTableTest, LookupsGiveTheTableIds)
{
    // The core's own text form of a tag path reaches the table's texts.
    TagPath angleVal;
    angleVal.SetStringPath("Opt", Crc64OfName("Opt"), "SnapData", Crc64OfName("SnapOpt"), "AngleVal",
                           Crc64OfName("AngleCell"));
    const std::string angle = angleVal.m_text.Text();
    EXPECT_EQ(angle,
              "Opt(b6b7589b51233f08)->SnapData(42620945e1f9e88c)->AngleVal(" + Hex(Crc64OfName("AngleCell")) + ")");
    const std::string materials = "KaldoObj(43721c89aab0129f)->Materials(f4112ff31a30d704)";
    const std::string corner = "Opt(b6b7589b51233f08)->Global(43b8e31dca93b818)->ButtonCornOffset(a30ab71291fccf24)";
    const std::string points = "NetTool(ee7a389c9cc9edae)->Points(" + Hex(Crc64OfName("ContNetPnt")) + ")";
    const std::string weight = "NetTool(ee7a389c9cc9edae)->Point(98ee43d227981640)->Weight(";
    const std::string radiusB = "CircTool(162b9400784276bc)->Size(349eed6e7eb7f77)->RadiusB(c192119123276a27)";
    const std::string radiusB0 = "CircTool(162b9400784276bc)->Size(0349eed6e7eb7f77)->RadiusB(c192119123276a27)";
    struct Case {
        const char* owner;
        int idCount;
        int type;
        std::string text;
        int id;
    } cases[] = {
        {"KaldoObj", 1, 23, materials, 1394},
        {"KaldoObj", 1, 25, materials, 1398},
        {"KaldoObj", 1, 27, materials, 1399},
        {"BoxObj", 1, 4, angle, 1385},
        {"BoxObj", 1, 2, angle, 1380},
        {"KaldoOptUtil", 2, 2, corner, 1375},
        {"KaldoOptUtil", 1, 2, corner, kNew},
        {"LineStairObj", 1, 8, points, 1494},
        {"LineStairObj", 1, 10, points, kNew},  // obsolete 1308
        {"LineStairObj", 1, 18, points, kNew},  // obsolete 1307
        {"PipeObj", 1, 4, weight + "8a5ac86916b5e1e4)", 1422},
        {"PipeObj", 1, 4, weight + "c192119123276a27)", kNew},  // obsolete 1310
        {"HCellVerTestUtil", 1, 1, "m_refresh_id", 1714},
        {"HCellVerTestUtil", 1, 13, "m_node_matrix_id", 1715},
        {"HCellVerTestUtil", 1, 17, "m_dyn_id_bool", 1716},
        {"HCellVerTestUtil", 1, 18, "m_dyn_id_int", 1717},
        {"HCellVerTestUtil", 1, 20, "m_dyn_id_float", 1718},
        {"HCellVerTestUtil", 1, 25, "m_dyn_id_vec3", 1719},
        {"HCellVerTestUtil", 1, 23, "m_dyn_id_string", 1720},
        {"HCellVerTestUtil", 1, 26, "m_dyn_id_vec4_tab[0]", 1721},
        {"NGonRoofObj", 1, 5, radiusB, 1454},
        {"NGonRoofObj", 1, 5, radiusB0, kNew},
        {"CircCutUtil", 1, 5, radiusB, 1582},
    };
    int next = 1864;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.owner) + " " + c.text + " t" + std::to_string(c.type));
        const int expected = c.id == kNew ? next : c.id;
        EXPECT_EQ(Obtain(c.owner, c.idCount, c.type, c.text), expected);
        if (c.id == kNew) next += c.idCount;
        EXPECT_EQ(ParameterMap::IdGenerator(), next);
    }
}

TEST_F(MaxParameterTableTest, UnknownParametersCountOnFromTheTable)
{
    EXPECT_EQ(Obtain("BoxObj", 1, 2, "BoxObj(bcdf0cb64ec15917)->NoSuchTag(1)"), 1864);
    EXPECT_EQ(Obtain("ScaleUtil", 1, 5, "VectorTool(1)->NoSuchTag(2)"), 1865);
    EXPECT_EQ(ParameterMap::IdGenerator(), 1866);
    // An id once handed out stays the parameter's.
    EXPECT_EQ(Obtain("BoxObj", 1, 2, "BoxObj(bcdf0cb64ec15917)->NoSuchTag(1)"), 1864);
}

// Rows of the box's panel declare their parameters under the table's ids of the snap block.
TEST_F(MaxParameterTableTest, SnapBlockRowsOfTheBoxGetTheTableIds)
{
    ObjPanel panel(Crc64OfName("BoxObj"));
    const std::string snap = "Opt(b6b7589b51233f08)->SnapData(42620945e1f9e88c)->";
    const std::string angle = snap + "AngleVal(9af290b1c96b460c)";
    DblParamCell range;
    range.IniRatio(1, -1e9, 1e9);
    IntParamCell irange;
    irange.IniRatio(1, 0, 100);
    const ConditionWrapper none;
    const PanStrItems items{"a", "b", "c"};
    struct Case {
        MaxControl* row;
        int id;
    };
    const Case cases[] = {
        {new MaxDblControl(100, PathOf(angle), e_UnitType_Plain, range, "Angle", none), 1385},
        {new MaxEnumControl(110, PathOf(angle), e_EnumControlType_List, items, "Angle", none), 1380},
        {new MaxDblControl(120, PathOf(snap + "GridUnit(c192119123276a27)"), e_UnitType_Distance, range, "Grid", none),
         1389},
        {new MaxBoolControl(130, PathOf(snap + "Grid(17d0ca2cda205bee)"), "Grid", none), 1392},
        {new MaxBoolControl(140, PathOf(snap + "Pnt(17d0ca2cda205bee)"), "Point", none), 1377},
        {new MaxEnumControl(150, PathOf(snap + "Mode(5f7c59f8495a8726)"), e_EnumControlType_List, items, "Mode", none),
         1395},
        {new MaxIntControl(160, PathOf(snap + "RulDiv(df95f7aa8d070204)"), irange, "Divisions", none), 1368},
    };
    ParamBlockDesc2 desc(0, L"box");
    for (const Case& c : cases) {
        std::unique_ptr<MaxControl> row(c.row);
        SCOPED_TRACE(row->Path().m_text.Text());
        row->SetPanel(panel);
        row->AddParamToDesc(&desc, 0);
        EXPECT_EQ(row->ParamId(), c.id);
        const ParamBlockDesc2::ParamDef* def = desc.Find(ParamID(c.id));
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->id, c.id);
    }
    EXPECT_EQ(ParameterMap::IdGenerator(), 1864);
}
