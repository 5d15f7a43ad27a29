#include "core/options/OptionCells.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/foundation_cells/FoundationCells.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr double kQuarterPi = 0.7853981633974483;

struct Row {
    const char* name;
    unsigned long long key;
    double value;
};

struct OptionClass {
    const char* name;
    std::vector<Row> rows;
};

// The number a tag's value cell holds (enumerations and integers as their index or number).
double Number(const Cell* c)
{
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    if (const DblCell* d = dynamic_cast<const DblCell*>(c)) return d->Value();
    return -12345.0;
}

Cell* ValueAt(const HCell& h, int i)
{
    Tag* t = h.TagValueAt(i);
    return t ? t->Value() : nullptr;
}

const std::vector<OptionClass>& Tables()
{
    static const std::vector<OptionClass> tables = {
        {"ArcObjOpt",
         {{"Mode", ec_TArcMode::kShortKey, 0},
          {"DepthType", ec_2D3D::kShortKey, 0},
          {"Depth", DistCell::kShortKey, 0.0},
          {"ShowDim", IntCell::kShortKey, 0},
          {"ShowAng", IntCell::kShortKey, 0}}},
        {"ArcsecObjOpt",
         {{"Mode", ec_TArcMode::kShortKey, 2},
          {"Sides", IntCell::kShortKey, 4},
          {"Invert", IntCell::kShortKey, 0},
          {"InvRad", DistCell::kShortKey, 1.0},
          {"ShowDim", IntCell::kShortKey, 0},
          {"ShowAng", IntCell::kShortKey, 0}}},
        {"CircObjOpt", {{"Mode", ec_TCirMode::kShortKey, 0}, {"ShowRad", IntCell::kShortKey, 0}}},
        {"CylObjOpt",
         {{"Mode", ec_TCirMode::kShortKey, 0},
          {"Prim", ec_CylPrim::kShortKey, 0},
          {"Sides", IntCell::kShortKey, 4},
          {"Offset", DistCell::kShortKey, 0.1},
          {"ShowDim", IntCell::kShortKey, 0}}},
        {"DocObjData",
         {{"ElemPntIPos", ec_OffIdPos::kShortKey, 0},
          {"CursPntIPos", ec_OffIdPos::kShortKey, 0},
          {"SurfPntIPos", ec_OffIdPos::kShortKey, 0},
          {"ElemPol", IntCell::kShortKey, 0},
          {"Curs", IntCell::kShortKey, 0},
          {"Polys", IntCell::kShortKey, 0},
          {"CurSegI", IntCell::kShortKey, 0},
          {"SurfEdgI", ec_OffIdNormTan::kShortKey, 0},
          {"Knots", IntCell::kShortKey, 0},
          {"Iso", ec_OffPntDerAcc::kShortKey, 0},
          {"DivCount", IntCell::kShortKey, 1}}},
        {"ExtrudeOpt",
         {{"Groupping", IntCell::kShortKey, 1},
          {"Thickness", IntCell::kShortKey, 1},
          {"AutoSurf", IntCell::kShortKey, 1},
          {"ShowHnd", IntCell::kShortKey, 1},
          {"ShowDim", IntCell::kShortKey, 0}}},
        {"LineObjOpt",
         {{"Mode", IntCell::kShortKey, 0},
          {"Degree", IntCell::kShortKey, 3},
          {"ShowDist", IntCell::kShortKey, 0},
          {"ShowAng", IntCell::kShortKey, 0},
          {"ShowWi", IntCell::kShortKey, 0},
          {"ShowId", IntCell::kShortKey, 0}}},
        {"PolObjOpt",
         {{"Join", IntCell::kShortKey, 1},
          {"Align", IntCell::kShortKey, 1},
          {"ShowDist", IntCell::kShortKey, 0},
          {"ShowAng", IntCell::kShortKey, 0},
          {"ShowId", IntCell::kShortKey, 0}}},
        {"RectObjOpt",
         {{"Mode", ec_TRectMode::kShortKey, 1},
          {"OrientHV", ec_HV::kShortKey, 0},
          {"Prim", IntCell::kShortKey, 0},
          {"ShowDim", IntCell::kShortKey, 0}}},
        {"RoofOpt",
         {{"Type", ec_RoofType::kShortKey, 0},
          {"OrientHV", ec_HV::kShortKey, 0},
          {"Unify", IntCell::kShortKey, 1},
          {"SideSlope", DblCell::kShortKey, kQuarterPi},
          {"CustFrontBack", IntCell::kShortKey, 0},
          {"FrontSlope", DblCell::kShortKey, kQuarterPi},
          {"BackSlope", DblCell::kShortKey, kQuarterPi},
          {"MaxIter", IntCell::kShortKey, 10000},
          {"Extend", DistCell::kShortKey, 0.5},
          {"Thickness", DistCell::kShortKey, 0.1},
          {"Reduce", IntCell::kShortKey, 1}}},
        {"SphObjOpt",
         {{"Mode", ec_TCirMode::kShortKey, 0}, {"Sides", IntCell::kShortKey, 4}, {"ShowRad", IntCell::kShortKey, 0}}},
    };
    return tables;
}

void ExpectTable(const HCell& h, const OptionClass& table)
{
    ASSERT_EQ(h.TagCount(), int(table.rows.size())) << table.name;
    for (int i = 0; i < int(table.rows.size()); ++i) {
        const Row& row = table.rows[i];
        Tag* t = h.TagValueAt(i);
        ASSERT_NE(t, nullptr) << table.name << " " << i;
        EXPECT_STREQ(t->Name().Text(), row.name) << table.name << " " << i;
        ASSERT_NE(t->Value(), nullptr) << table.name << " " << row.name;
        EXPECT_EQ(t->Value()->ShortKey(), row.key) << table.name << " " << row.name;
        EXPECT_EQ(Number(t->Value()), row.value) << table.name << " " << row.name;
    }
}

// Sets every number of a cell's tags to 7.
void Scramble(HCell& h)
{
    for (int i = 0; i < h.TagCount(); ++i) {
        Cell* c = ValueAt(h, i);
        if (EnumICell* e = dynamic_cast<EnumICell*>(c)) e->IntM() = 7;
        else if (IntCell* n = dynamic_cast<IntCell*>(c)) *n->IntM() = 7;
        else if (DblCell* d = dynamic_cast<DblCell*>(c)) d->ValueM() = 7.0;
        else if (Vec2DCell* v = dynamic_cast<Vec2DCell*>(c)) v->ValueM() = Vec2<double>(7, 7);
    }
}

TEST(OptionCells, EachClassStartsWithItsTableAndDefaultTagsRestoresIt)
{
    for (const OptionClass& table : Tables()) {
        const unsigned long long key = Crc64OfName(table.name);
        const s_CellDescriptor* d = Cell::FindDescriptor(key);
        ASSERT_NE(d, nullptr) << table.name;
        EXPECT_EQ(d->BaseShortKeyStat(), 0x3c9b5c209794d713ull) << table.name;
        std::unique_ptr<Cell> made(Cell::CreateByKey(key));
        HCell* h = dynamic_cast<HCell*>(made.get());
        ASSERT_NE(h, nullptr) << table.name;
        EXPECT_STREQ(h->FullKey(), table.name);
        ExpectTable(*h, table);

        Scramble(*h);
        h->DefaultTags();
        ExpectTable(*h, table);

        // AllocTags acts only on a cell with fewer tags than its table.
        h->AllocTags();
        EXPECT_EQ(h->TagCount(), int(table.rows.size())) << table.name;
    }
    CellClassList list;
    AddOptionCellClasses(list);
    const char* problem = nullptr;
    EXPECT_EQ(CheckCellClasses(list, &problem), 0) << (problem ? problem : "");
    EXPECT_EQ(Cell::FindDescriptor(ec_TArcMode::kShortKey)->BaseShortKeyStat(), EnumICell::kShortKey);
    EXPECT_EQ(ec_TArcMode().Count(), 3);
}

TEST(OptionCells, RoofDefaultsComeBackAndMarkTheirTags)
{
    RoofOpt roof;
    EXPECT_EQ(static_cast<IntCell*>(ValueAt(roof, RoofOpt::kMaxIter))->Int(), 10000);
    EXPECT_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kSideSlope))->Value(), 0.7853981633974483);
    roof.Refresh();
    ASSERT_FALSE(roof.TagValueAt(RoofOpt::kMaxIter)->IsDirty());
    ASSERT_FALSE(roof.TagValueAt(RoofOpt::kType)->IsDirty());

    *static_cast<IntCell*>(ValueAt(roof, RoofOpt::kMaxIter))->IntM() = 5;
    static_cast<EnumICell*>(ValueAt(roof, RoofOpt::kType))->IntM() = 2;
    roof.DefaultTags();
    EXPECT_EQ(static_cast<IntCell*>(ValueAt(roof, RoofOpt::kMaxIter))->Int(), 10000);
    EXPECT_EQ(static_cast<EnumICell*>(ValueAt(roof, RoofOpt::kType))->Int(), 0);
    EXPECT_TRUE(roof.TagValueAt(RoofOpt::kMaxIter)->IsDirty());
    EXPECT_TRUE(roof.TagValueAt(RoofOpt::kType)->IsDirty());
}

TEST(OptionCells, LengthsAreDeclaredInMetersAndStoredInHostUnits)
{
    TheTestSysIO().unitScale = 0.01;  // a centimetre host
    RoofOpt roof;
    CylObjOpt cyl;
    ArcsecObjOpt arcsec;
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kExtend))->Value(), 50.0);
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kThickness))->Value(), 10.0);
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(cyl, CylObjOpt::kOffset))->Value(), 10.0);
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(arcsec, ArcsecObjOpt::kInvRad))->Value(), 100.0);
    // Angles are no lengths.
    EXPECT_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kSideSlope))->Value(), kQuarterPi);

    static_cast<DblCell*>(ValueAt(roof, RoofOpt::kExtend))->ValueM() = 3.0;
    roof.DefaultTags();
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kExtend))->Value(), 50.0);
    TheTestSysIO().unitScale = 1.0;
}

TEST(OptionCells, ProfilePivotStartsAndReturnsAtTheMiddle)
{
    ProfileObjOpt profile;
    ASSERT_EQ(profile.TagCount(), 1);
    EXPECT_STREQ(profile.TagValueAt(0)->Name().Text(), "Pivot");
    Vec2DCell* pivot = dynamic_cast<Vec2DCell*>(ValueAt(profile, ProfileObjOpt::kPivot));
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->Value().x, 0.5);
    EXPECT_EQ(pivot->Value().y, 0.5);
    pivot->ValueM() = Vec2<double>(0.0, 1.0);
    profile.DefaultTags();
    EXPECT_EQ(pivot->Value().x, 0.5);
    EXPECT_EQ(pivot->Value().y, 0.5);
}

TEST(OptionCells, DocumentOptionsDefaultToZeroAndOneDivision)
{
    DocObjData doc;
    Scramble(doc);
    doc.DefaultTags();
    for (int i = 0; i < doc.TagCount(); ++i)
        EXPECT_EQ(Number(ValueAt(doc, i)), i == DocObjData::kDivCount ? 1.0 : 0.0) << i;
}

// A stand-in for the options tree: option cells under its tags.
class TestOptTree : public DeclaredHCell<TestOptTree> {
    CELL_KEYS(TestOptTree, HCell)
    DECLARE_TAGS(2)
public:
    enum : int { kRoof = kBaseTags, kDoctor };
};
const s_TagDecl TestOptTree::kTags[] = {
    ValueTag<RoofOpt>("Roof"),
    ValueTag<DocObjData>("Doctor"),
};

TEST(OptionCells, DefaultsOfTheTreeReachEveryOptionCell)
{
    TestOptTree tree;
    HCell* roof = dynamic_cast<HCell*>(ValueAt(tree, TestOptTree::kRoof));
    HCell* doc = dynamic_cast<HCell*>(ValueAt(tree, TestOptTree::kDoctor));
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(doc, nullptr);
    Scramble(*roof);
    Scramble(*doc);
    tree.DefaultTags();
    EXPECT_EQ(Number(ValueAt(*roof, RoofOpt::kMaxIter)), 10000);
    EXPECT_EQ(Number(ValueAt(*roof, RoofOpt::kExtend)), 0.5);
    EXPECT_EQ(Number(ValueAt(*doc, DocObjData::kDivCount)), 1);
    EXPECT_EQ(Number(ValueAt(*doc, DocObjData::kIso)), 0);
}

}  // namespace
