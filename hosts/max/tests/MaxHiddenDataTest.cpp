// Hidden rows: each value kind in its own parameter or its table place, the material tables,
// the Base64 text of values without a parameter type and strict reading of it.
#include <cstring>
#include <memory>
#include <string>

#include "core/cell/stream/CellStream.h"
#include "core/foundation/Base64.h"
#include "core/foundation/MemBlock.h"

#include "core/cell/values/ContCell.h"
#include "core/curves/MaterialsCell.h"
#include "hosts/max/MaxHiddenDataControl.h"
#include "hosts/max/MaxMaterial.h"
#include "hosts/max/MaxText.h"
#include "hosts/max/tests/MaxControlSupport.h"

namespace {

// An owner cell with one tag for each value kind the tests need, so that each row can be bound to
// a real tag.
class HiddenOwner : public HCell {
    KALDO_CELL_KEYS(HiddenOwner, HCell)
public:
    // These numbers are used as tag indices, so they must follow the order of the AddValueTag
    // calls in AllocTags.
    enum : int { kBool, kRay, kMats, kList4, kPlain, kInt };
    HiddenOwner() { AllocTags(); }
    void AllocTags() override
    {
        // Makes a second call harmless: without it the tags would be added again after the first
        // set.
        if (TagCount() > 0) return;
        AddValueTag("Bool", new BoolCell(true));
        AddValueTag("Ray", new RayDCell(BRay<double>(Vec3<double>(1, 2, 3), Vec3<double>(0, 0, 1))));
        AddValueTag("Mats", new MaterialsCell());
        ContVec4DCell* list = new ContVec4DCell();
        // A list with the single vector 1, 2, 3, 4, the value whose stored text the encoding tests
        // compare.
        list->m_cont.Move(new Vec4DCell(Vec4<double>(1, 2, 3, 4)), 4);
        AddValueTag("List4", list);
        AddValueTag("Plain", new Cell());
        AddValueTag("Int", new IntCell(7));
    }
    static HCell* Create() { return new HiddenOwner(); }
    template <class C>
    C& ValueM(int i)
    {
        // The cast is unchecked, so the caller must name the class that AllocTags put at that
        // index, such as RayDCell for kRay.
        return *static_cast<C*>(TagValueAt(i)->Value());
    }
    // Builds a one-step path from the owner's key, the tag index and the key of the tag's value,
    // with 0 in place of the last when the tag has no value.
    TagPath PathTo(int tag) const
    {
        TagPath p;
        p.AddItem(kShortKey, tag, TagValueAt(tag)->Value() ? TagValueAt(tag)->Value()->ShortKey() : 0, "");
        return p;
    }
};

// The Base64 text of the ContVec4DCell above (one vector 1, 2, 3, 4), as stored.
constexpr const char kList4Text[] = "AQAAAAEAAAAAAADwPwAAAAAAAABAAAAAAAAACEAAAAAAAAAQQA==";

}  // namespace

// Supplies rows bound to one shared owner, so a test can change the owner's value and watch the
// row, or the other way round.
class MaxHiddenRows : public MaxRolloutTest {
protected:
    // Brings a row to the state the tests start from: it gets its panel first, is then tied to the
    // tag, and is marked dirty last, after the owner's refresh.
    MaxHiddenDataControl& Row(int tag)
    {
        // Each row has its own allocation, so a reference returned earlier stays valid when a
        // second call makes the vector grow, as the boolean test does.
        rows.push_back(std::make_unique<MaxHiddenDataControl>(-1, hidden.PathTo(tag)));
        MaxHiddenDataControl& r = *rows.back();
        r.SetPanel(panel);
        r.IniExTag(hidden, *hidden.TagValueAt(tag));
        hidden.Refresh();
        r.Dirty();
        return r;
    }
    HiddenOwner hidden;
    // Declared after the owner and therefore destroyed before it, so no row outlives the cell it
    // was tied to.
    std::vector<std::unique_ptr<MaxHiddenDataControl>> rows;
};

// Writes the same value in two ways: through a parameter the row declares itself, and into one
// entry of a table that is declared elsewhere.
TEST_F(MaxHiddenRows, BooleanInItsOwnParameterOrItsTablePlace)
{
    MaxHiddenDataControl& own = Row(HiddenOwner::kBool);
    ParamBlockDesc2 desc(0, L"test");
    own.AddParamToDesc(&desc, 0);
    EXPECT_EQ(desc.Params()[0].args, Args({T(L""), I(TYPE_BOOL), I(0), I(0), I(p_end)}));
    int entries = 0;
    EXPECT_EQ(own.ParamTypeOfKind(entries), TYPE_BOOL);
    EXPECT_EQ(entries, 1);
    // A table of five booleans that the second row will share; it has to be in the description
    // before the block is built from it.
    desc.AddParam(ParamID(900), L"bools", TYPE_TAB | TYPE_BOOL, 5, 0, 0, p_end);
    IParamBlock2 block(desc);
    own.SetParamBlock(&block);
    own.RefreshHiddenData();
    // Starts at 0, so the 1 read back must come from the row's write.
    int v = 0;
    ASSERT_TRUE(block.GetValue(ParamID(own.ParamId()), 0, v, FOREVER));
    EXPECT_EQ(v, 1);

    MaxHiddenDataControl& placed = Row(HiddenOwner::kBool);
    // This row never calls AddParamToDesc. Parameter 900 and entry 3 tell it where to write
    // instead.
    placed.SetDynamicParamId(900);
    placed.SetTableIndex(3);
    placed.SetParamBlock(&block);
    placed.RefreshHiddenData();
    ASSERT_TRUE(block.GetValue(ParamID(900), 0, v, FOREVER, 3));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(block.IsSet(ParamID(900), 0));
}

// A ray is stored as two points in one table, the origin in entry 0 and the direction in entry 1.
TEST_F(MaxHiddenRows, RayAtTwoEntriesAndAZeroDirection)
{
    MaxHiddenDataControl& ray = Row(HiddenOwner::kRay);
    ParamBlockDesc2 desc(0, L"test");
    ray.AddParamToDesc(&desc, 0);
    EXPECT_EQ(desc.Params()[0].args, Args({T(L""), I(TYPE_POINT3_TAB), I(2), I(0), I(0), I(p_end)}));
    int entries = 0;
    // The kind is reported as a single point with two entries, while the declared parameter above
    // carries the table type.
    EXPECT_EQ(ray.ParamTypeOfKind(entries), TYPE_POINT3);
    EXPECT_EQ(entries, 2);
    IParamBlock2 block(desc);
    ray.SetParamBlock(&block);
    ray.RefreshHiddenData();
    Point3 o, d;
    block.GetValue(ParamID(ray.ParamId()), 0, o, FOREVER, 0);
    block.GetValue(ParamID(ray.ParamId()), 0, d, FOREVER, 1);
    EXPECT_EQ(o, Point3(1, 2, 3));
    EXPECT_EQ(d, Point3(0, 0, 1));
    // Changes only the direction. A zero vector has no length to divide by, so scaling it to unit
    // length would give no usable numbers; it has to come back as plain zeros with the origin
    // untouched.
    block.SetValue(ParamID(ray.ParamId()), 0, Point3(0, 0, 0), 1);
    ray.ImportFromParamBlock(0);
    const BRay<double>& back = hidden.ValueM<RayDCell>(HiddenOwner::kRay).Value();
    EXPECT_EQ(back.origin, Vec3<double>(1, 2, 3));
    EXPECT_EQ(back.direction, Vec3<double>(0, 0, 0));
}

// A material list is spread over three parallel tables, in which the same index means the same
// material.
TEST_F(MaxHiddenRows, MaterialTablesResizeAndReadBack)
{
    Container<BMaterial>& list = hidden.ValueM<MaterialsCell>(HiddenOwner::kMats).m_cont;
    for (const char* n : {"a", "b", "c"}) list.Move(MaxMaterial::Make(n, Vec3<double>(0.5, 0.25, 1)), 4);
    MaxHiddenDataControl& mats = Row(HiddenOwner::kMats);
    ParamBlockDesc2 desc(0, L"test");
    mats.AddParamToDesc(&desc, 0);
    ASSERT_EQ(desc.Count(), 3);
    // The three tables are declared with no entries, although the list already holds three
    // materials; their size is set when the row writes.
    EXPECT_EQ(desc.Params()[0].args, Args({T(L"names"), I(0x808), I(0), I(0), I(0), I(p_end)}));
    EXPECT_EQ(desc.Params()[1].args, Args({T(L"rgb"), I(0x803), I(0), I(0), I(0), I(p_end)}));
    EXPECT_EQ(desc.Params()[2].args, Args({T(L"ref"), I(0x812), I(0), I(0), I(0), I(p_end)}));
    IParamBlock2 block(desc);
    mats.SetParamBlock(&block);
    mats.RefreshHiddenData();
    // The refresh must bring all three tables to the list's length, 3, and entry 2 of the names
    // must then be "c".
    for (int id : {mats.NamesId(), mats.RgbId(), mats.RefId()}) EXPECT_EQ(block.Count(ParamID(id)), 3);
    const MCHAR* name = nullptr;
    block.GetValue(ParamID(mats.NamesId()), 0, name, FOREVER, 2);
    EXPECT_EQ(std::wstring(name), L"c");

    // A copied row writes under the same three ids.
    MaxHiddenDataControl copy;
    copy.Copy(mats);
    EXPECT_EQ(copy.NamesId(), mats.NamesId());
    EXPECT_EQ(copy.RgbId(), mats.RgbId());
    EXPECT_EQ(copy.RefId(), mats.RefId());
    // The parameter ids go with the copy, but it has no place in a table.
    EXPECT_EQ(copy.TableIndex(), -1);

    // Two "ref" entries but one name and no colour: the second reads empty and black.
    block.SetCount(ParamID(mats.RefId()), 2);
    block.SetCount(ParamID(mats.NamesId()), 1);
    block.SetCount(ParamID(mats.RgbId()), 0);
    // The "ref" table alone decides the length: the list goes from three to two here, and to one
    // when that table is cut again below.
    mats.ImportFromParamBlock(0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_STREQ(list[0]->NameP(), "a");
    EXPECT_STREQ(list[1]->NameP(), "");
    EXPECT_EQ(list[1]->colour, Vec3<double>(0, 0, 0));
    block.SetCount(ParamID(mats.RefId()), 1);
    mats.ImportFromParamBlock(0);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(MaxHiddenRows, EncodedTextAndStrictReading)
{
    MaxHiddenDataControl& row = Row(HiddenOwner::kList4);
    ParamBlockDesc2 desc(0, L"test");
    row.AddParamToDesc(&desc, 0);
    int entries = 0;
    // The kind still reports a table of four-component points, yet the value is stored as text, as
    // the read below shows.
    EXPECT_EQ(row.ParamTypeOfKind(entries), TYPE_POINT4_TAB);
    IParamBlock2 block(desc);
    row.SetParamBlock(&block);
    row.RefreshHiddenData();
    const MCHAR* text = nullptr;
    ASSERT_TRUE(block.GetValue(ParamID(row.ParamId()), 0, text, FOREVER));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Utf8OfWide(text).Text(), std::string(kList4Text));

    ContVec4DCell& list = hidden.ValueM<ContVec4DCell>(HiddenOwner::kList4);
    // Overwrites the cell so that finding 1, 2, 3, 4 again proves the import read the block.
    list.m_cont[0]->ValueM() = Vec4<double>(9, 9, 9, 9);
    row.ImportFromParamBlock(0);
    EXPECT_EQ(list.m_cont[0]->Value(), Vec4<double>(1, 2, 3, 4));

    // Each text fails in its own way: a '*' outside the Base64 alphabet, '=' padding before the
    // end, a length of three where Base64 goes in fours, and well-formed text that holds only
    // three bytes, too few for a vector.
    for (const wchar_t* bad : {L"AQAAAAEAAAAAAAAAAADwPwAAAAAAAABAAAAAAAAACEAAAAAAAAAQQ*=",
                               L"AQ==AAEAAAAAAAAAAADwPwAAAAAAAABAAAAAAAAACEAAAAAAAAAQQA==", L"AQA", L"////"}) {
        // Set again for each text. Count and value must both survive the import, so a failed read
        // may not leave a half-filled or emptied list.
        list.m_cont[0]->ValueM() = Vec4<double>(5, 6, 7, 8);
        block.SetValue(ParamID(row.ParamId()), 0, bad);
        row.ImportFromParamBlock(0);
        ASSERT_EQ(list.m_cont.Count(), 1);
        EXPECT_EQ(list.m_cont[0]->Value(), Vec4<double>(5, 6, 7, 8));
    }
}

// A bare Cell carries no value to store, so the refresh must leave the block without a single
// write, even though the row was asked to add its parameter.
TEST_F(MaxHiddenRows, PlainCellIsNeverWritten)
{
    MaxHiddenDataControl& row = Row(HiddenOwner::kPlain);
    ParamBlockDesc2 desc(0, L"test");
    row.AddParamToDesc(&desc, 0);
    int entries = 0;
    EXPECT_EQ(row.ParamTypeOfKind(entries), 16454);
    IParamBlock2 block(desc);
    row.SetParamBlock(&block);
    row.RefreshHiddenData();
    EXPECT_EQ(block.Writes(), 0);
}

// Uses the two static conversions alone, with no row or block between them, so a failure here
// points at the encoding rather than at the parameter handling.
TEST_F(MaxHiddenRows, RoundTripOfAList)
{
    ContVec4DCell list;
    list.m_cont.Move(new Vec4DCell(Vec4<double>(1, 2, 3, 4)), 4);
    std::string text;
    ASSERT_TRUE(MaxHiddenDataControl::EncodeCell(list, text));
    EXPECT_EQ(text, kList4Text);
    // Starts empty, so the one vector found afterwards can only have come from the text.
    ContVec4DCell back;
    ASSERT_TRUE(MaxHiddenDataControl::DecodeIntoCell(text.c_str(), text.size(), back));
    ASSERT_EQ(back.m_cont.Count(), 1);
    EXPECT_EQ(back.m_cont[0]->Value(), Vec4<double>(1, 2, 3, 4));
}
