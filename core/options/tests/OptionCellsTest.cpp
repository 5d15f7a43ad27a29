/*
 * Checks the option cell classes against a hand-written table of their items: name, value key,
 * default number and option flag, in tag order. The first fixture test makes each class of the
 * table by key, compares it, scrambles its values, calls DefaultTags and compares again,
 * descending into nested cells that have a table of their own. The smaller tests cover what the
 * table can't express, such as unit scaling, dirty marks, name lookups, links between cells,
 * labels, export bytes and pick masks. Helpers read and write items by index or by type, so the
 * order of the rows has to match the order of the tags. The host's unit scale and the material
 * factory are state shared between tests, and a test that changes one of them puts it back at its
 * end.
 */
#include "core/options/OptionCells.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/foundation_cells/FoundationCells.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/options/GlobalOpt.h"
#include "core/options/SnapOpt.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/TestSysIO.h"
#include "testing/options/TestMaterial.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A quarter of pi, 45 degrees in radians. It is compared with EXPECT_EQ, so the literal has to
// give exactly the same double as the default in the option class.
constexpr double kQuarterPi = 0.7853981633974483;
// The value column of items that hold no number: texts, materials and nested option cells.
constexpr double kNoNumber = -12345.0;
constexpr bool F = true;  // the option flag

// One expected item of an option class. The rows are brace-initialized by position, so the fields
// can't be reordered without rewriting the table.
struct Row {
    const char* name;
    // The key that the item's value cell must report from ShortKey(), which pins down the exact
    // cell class: a DistCell in place of a DblCell fails here even when the numbers agree.
    unsigned long long key;
    // A double for items of different kinds: an enumeration index, an integer such as 10000, a
    // flag as 0 or 1, or a length. The integers used here are exact in a double, so plain equality
    // works on them.
    double value;
    // Left out in rows of ordinary items. Only rows that end in F expect Tag::IsOpt() to be true.
    bool flag = false;
};

// The expected shape of one class. The name does double duty: its CRC is the key the cell is
// created by, and it is also compared with FullKey().
struct OptionClass {
    const char* name;
    int (*find)(const char*, int&);  // null for the classes of upper layers, made by key only
    // In tag order: row i describes tag i, and i is also the index that a lookup by name has to
    // return.
    std::vector<Row> rows;
};

// The number a tag's value cell holds (enumerations and integers as their index or number).
double Number(const Cell* c)
{
    // The casts try one kind after another. Distances and angles come out through the DblCell
    // branch, so a Depth or an Angle row is compared by its plain stored number. A null cell fails
    // the casts and ends as kNoNumber.
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    if (const DblCell* d = dynamic_cast<const DblCell*>(c)) return d->Value();
    if (const BoolCell* b = dynamic_cast<const BoolCell*>(c)) return b->Value() ? 1.0 : 0.0;
    // Texts, vectors, materials and nested cells end here. A row with a real number therefore
    // fails when its item turns out to hold one of these, since no default in the table equals the
    // marker.
    return kNoNumber;
}

// Gives null both for a missing tag and for a tag without a value cell; the test without a
// material factory relies on the second case.
Cell* ValueAt(const HCell& h, int i)
{
    Tag* t = h.TagValueAt(i);
    return t ? t->Value() : nullptr;
}

// The typed form of ValueAt. It gives null when the item is empty or of another type, so a caller
// that dereferences the result at once counts on the class declaring exactly that type at this
// index.
template <class C>
C* ItemAt(const HCell& h, int i)
{
    return dynamic_cast<C*>(ValueAt(h, i));
}

// Short names for the keys that occur most often, to keep the table readable.
const unsigned long long kString = StringCell::kShortKey;
const unsigned long long kInt = IntCell::kShortKey;
const unsigned long long kDist = DistCell::kShortKey;
const unsigned long long kDbl = DblCell::kShortKey;
const unsigned long long kBool = BoolCell::kShortKey;
// Computed from the class name, so the table can refer to this cell class without its declaration.
// The Crc64OfName calls in the rows below work the same way.
const unsigned long long kWinDoorView = Crc64OfName("WinDoorView");
const unsigned long long kLibTypeView = Crc64OfName("LibTypeView");

// Hands out one shared table. TableOf returns pointers into it, which stay valid because the
// vector is never changed after it is built.
const std::vector<OptionClass>& Tables()
{
    // Built on the first call. Lengths are written in meters and compared with the stored values
    // directly, so the table holds only while the host's unit scale is 1. A new item in an option
    // class needs a row at the same position here, or the tag count and the rows after it stop
    // matching.
    static const std::vector<OptionClass> tables = {
        {"ArcObjOpt",
         &ArcObjOpt::StatTagFind,
         {{"Mode", ec_TArcMode::kShortKey, 0},
          {"DepthType", ec_2D3D::kShortKey, 0},
          {"Depth", kDist, 0.0},
          {"ShowDim", kInt, 0},
          {"ShowAng", kInt, 0}}},
        {"ArcsecObjOpt",
         &ArcsecObjOpt::StatTagFind,
         {{"Mode", ec_TArcMode::kShortKey, 2},
          {"Sides", kInt, 4},
          {"Invert", kInt, 0},
          {"InvRad", kDist, 1.0},
          {"ShowDim", kInt, 0},
          {"ShowAng", kInt, 0}}},
        {"AutoParentOpt", &AutoParentOpt::StatTagFind, {{"Mode", ec_Suggest::kShortKey, 0}}},
        {"BoxObjOpt",
         &BoxObjOpt::StatTagFind,
         {{"Mode", ec_TRectMode::kShortKey, 1},
          {"OrientHV", ec_HV::kShortKey, 0},
          {"Prim", ec_BoxPrim::kShortKey, 0},
          {"LibOpt0", Crc64OfName("LibOpt"), kNoNumber},
          {"ShowDim", kInt, 0}}},
        {"CircObjOpt", &CircObjOpt::StatTagFind, {{"Mode", ec_TCirMode::kShortKey, 0}, {"ShowRad", kInt, 0}}},
        {"CircToolSize", &CircToolSize::StatTagFind, {{"RadiusA", kDist, 0.0}, {"RadiusB", kDist, 0.0}}},
        {"CutUtilOpt",
         &CutUtilOpt::StatTagFind,
         {{"CutMode", ec_CutMode::kShortKey, 0},
          {"SlcType", ec_2D3D::kShortKey, 0},
          {"CurDiv", kInt, 4},
          {"LineMode", ec_LineType::kShortKey, 0},
          {"RectMode", ec_TRectMode::kShortKey, 1},
          {"CircMode", ec_TCirMode::kShortKey, 0},
          {"ArcMode", ec_TArcMode::kShortKey, 1}}},
        {"CylObjOpt",
         &CylObjOpt::StatTagFind,
         {{"Mode", ec_TCirMode::kShortKey, 0},
          {"Prim", ec_CylPrim::kShortKey, 0},
          {"Sides", kInt, 4},
          {"Offset", kDist, 0.1},
          {"ShowDim", kInt, 0}}},
        {"DocObjData",
         &DocObjData::StatTagFind,
         {{"ElemPntIPos", ec_OffIdPos::kShortKey, 0},
          {"CursPntIPos", ec_OffIdPos::kShortKey, 0},
          {"SurfPntIPos", ec_OffIdPos::kShortKey, 0},
          {"ElemPol", kInt, 0},
          {"Curs", kInt, 0},
          {"Polys", kInt, 0},
          {"CurSegI", kInt, 0},
          {"SurfEdgI", ec_OffIdNormTan::kShortKey, 0},
          {"Knots", kInt, 0},
          {"Iso", ec_OffPntDerAcc::kShortKey, 0},
          {"DivCount", kInt, 1}}},
        {"ExtrudeOpt",
         &ExtrudeOpt::StatTagFind,
         {{"Groupping", kInt, 1},
          {"Thickness", kInt, 1},
          {"AutoSurf", kInt, 1},
          {"ShowHnd", kInt, 1},
          {"ShowDim", kInt, 0}}},
        {"FloorObjOpt",
         &FloorObjOpt::StatTagFind,
         {{"Mode", ec_FloorMode::kShortKey, 1},
          {"Reduce", kInt, 1},
          {"Offset", kDist, 0.0},
          {"Count", kInt, 1},
          {"Mode2D3D", kInt, 1},
          {"Thickness", kDist, 0.2},
          {"ShowDim", kInt, 1}}},
        {"InfoOpt", &InfoOpt::StatTagFind, {{"ShowGeom", kInt, 1}, {"ShowMat", kInt, 1}}},
        {"GlobalOpt",
         &GlobalOpt::StatTagFind,
         {{"PresetPath", kString, kNoNumber},
          {"Units", UnitsData::kShortKey, kNoNumber},
          {"StartupToolbar", ec_StartupToolbar::kShortKey, 1},
          {"ButtonsEnabled", kInt, 1},
          {"ButtonSizePix", kInt, 40},
          {"ButtonGapPix", kInt, 2},
          {"ButtonCornOffset", Vec2ICell::kShortKey, kNoNumber}}},
        {"LineCloneOpt", &LineCloneOpt::StatTagFind, {{"Mode", ec_LineType::kShortKey, 0}, {"ScaleEnd", kDbl, 1.0}}},
        {"LineObjOpt",
         &LineObjOpt::StatTagFind,
         {{"Mode", kInt, 0},
          {"Degree", kInt, 3},
          {"ShowDist", kInt, 0},
          {"ShowAng", kInt, 0},
          {"ShowWi", kInt, 0},
          {"ShowId", kInt, 0}}},
        {"PointCloneOpt",
         &PointCloneOpt::StatTagFind,
         {{"RotHnd", kInt, 0}, {"RandRot", kDbl, 0.0}, {"RandScale", kDbl, 0.0}}},
        {"PolObjOpt",
         &PolObjOpt::StatTagFind,
         {{"Join", kInt, 1}, {"Align", kInt, 1}, {"ShowDist", kInt, 0}, {"ShowAng", kInt, 0}, {"ShowId", kInt, 0}}},
        {"PrimOpt",
         &PrimOpt::StatTagFind,
         {{"CurPolBoolean", kInt, 0},
          {"CurBoolean", kInt, 0},
          {"CurUcsPol", kInt, 0},
          {"DepthType", ec_2D3D::kShortKey, 0},
          {"Depth", kDist, 0.0}}},
        {"ProfileObjOpt", &ProfileObjOpt::StatTagFind, {{"Pivot", Vec2DCell::kShortKey, kNoNumber}}},
        {"QuadUVOpt",
         &QuadUVOpt::StatTagFind,
         {{"Mode", ec_TQuadMode::kShortKey, 0},
          {"QuadTri", kInt, 0},
          {"OrientHV", ec_HV::kShortKey, 0},
          {"FlipU", kInt, 0},
          {"FlipV", kInt, 0},
          {"StretchU", kInt, 0},
          {"StretchV", kInt, 0}}},
        {"RectObjOpt",
         &RectObjOpt::StatTagFind,
         {{"Mode", ec_TRectMode::kShortKey, 1},
          {"OrientHV", ec_HV::kShortKey, 0},
          {"Prim", kInt, 0},
          {"ShowDim", kInt, 0}}},
        {"RectToolSize", nullptr, {{"X", kDist, 1.0}, {"Y", kDist, 1.0}, {"SignX", kDbl, 1.0}, {"SignY", kDbl, 1.0}}},
        {"ArcToolSize",
         nullptr,
         {{"Radius", kDist, 0.0}, {"Angle", kDbl, 0.0}, {"Spiral", kInt, 0}, {"RadiusEnd", kDbl, 0.0}}},
        {"RectUVOpt",
         &RectUVOpt::StatTagFind,
         {{"UvMode", ec_UVRectMode::kShortKey, 0},
          {"DistPerc", kDbl, 0.01},
          {"Align", kBool, 0},
          {"Angle", AngleCell::kShortKey, 0.017453292519943295},
          {"Back", kBool, 0},
          {"RectMode", ec_TRectMode::kShortKey, 1},
          {"OrientHV", ec_HV::kShortKey, 0},
          {"Fix", kInt, 0},
          {"ShowDim", kInt, 0}}},
        {"RoofOpt",
         &RoofOpt::StatTagFind,
         {{"Type", ec_RoofType::kShortKey, 0},
          {"OrientHV", ec_HV::kShortKey, 0},
          {"Unify", kInt, 1},
          {"SideSlope", kDbl, kQuarterPi},
          {"CustFrontBack", kInt, 0},
          {"FrontSlope", kDbl, kQuarterPi},
          {"BackSlope", kDbl, kQuarterPi},
          {"MaxIter", kInt, 10000},
          {"Extend", kDist, 0.5},
          {"Thickness", kDist, 0.1},
          {"Reduce", kInt, 1}}},
        {"SnapOpt",
         &SnapOpt::StatTagFind,
         {{"SnapPix", kInt, 10},
          {"GripPix", kInt, 20},
          {"Hover", kInt, 1},
          {"Mode", ec_UcsMode::kShortKey, 1},
          {"Corner", ec_Corn4::kShortKey, 0, F},
          {"Grid", kBool, 0},
          {"GridUnit", kDist, 0.2},
          {"AngleCtrl", kBool, 0},
          {"AngleVal", AngleCell::kShortKey, kQuarterPi},
          {"AngleMode", ec_SnapAngle::kShortKey, 1},
          {"Surf", kBool, 1},
          {"Edg", kBool, 1},
          {"Pnt", kBool, 1},
          {"Perp", kBool, 0},
          {"Tan", kBool, 0},
          {"Int", kBool, 0},
          {"Pivot", kBool, 0},
          {"Cent", kBool, 0},
          {"Rul", kBool, 0},
          {"RulDiv", kInt, 2}}},
        {"SphObjOpt",
         &SphObjOpt::StatTagFind,
         {{"Mode", ec_TCirMode::kShortKey, 0}, {"Sides", kInt, 4}, {"ShowRad", kInt, 0}}},
        {"StairsOpt",
         &StairsOpt::StatTagFind,
         {{"Snap", kInt, 0},
          {"OrientHV", ec_HV::kShortKey, 0, F},
          {"HeightType", ec_2D3D::kShortKey, 1, F},
          {"Height", kDist, 0.0, F},
          {"RectMode", ec_TRectMode::kShortKey, 1, F},
          {"RectShowdim", kInt, 0},
          {"ArcMode", ec_TArcMode::kShortKey, 2, F},
          {"ArcShowDim", kBool, 0},
          {"ArcShowangle", kBool, 0},
          {"ChainWidth", kDist, 1.0, F},
          {"ChainSide", ec_LRC::kShortKey, 0, F},
          {"ChainShowDist", kBool, 0},
          {"ChainShowAng", kBool, 0},
          {"ChainShowId", kBool, 0},
          {"SpiralShowDim", kBool, 0},
          {"SpiralShowAng", kBool, 0},
          {"PortAxis", kInt, 1},
          {"ForceHeight", kBool, 0},
          {"AutoHeight", kBool, 0},
          {"ShowHeight", kBool, 1}}},
        {"UVUtilOpt",
         &UVUtilOpt::StatTagFind,
         {{"UvMapPointer", kString, kNoNumber},
          {"Apply", kBool, 0},
          {"Only", kBool, 0},
          {"ApplyMat", TestMaterial::kShortKey, kNoNumber},
          {"OnlyMat", TestMaterial::kShortKey, kNoNumber},
          {"UvSize", Crc64OfName("RectToolSize"), kNoNumber}}},
        {"UVOpt",
         nullptr,
         {{"Active", kInt, 0},
          {"RealWorld", kInt, 0},
          {"StretchMode", ec_UVStretchMode::kShortKey, 0},
          {"SizeU", kDist, 1.0},
          {"SizeV", kDist, 1.0},
          {"Ratio", kDbl, 1.0}}},
        {"PipeObjOpt",
         nullptr,
         {{"Mode", ec_PipePrim::kShortKey, 0},
          {"RailDiv", kInt, 4},
          {"ShapeType", ec_PipeShape::kShortKey, 0},
          {"Sides", kInt, 4},
          {"Width", kDist, 0.1},
          {"OfsMode", ec_PipeOffset::kShortKey, 0},
          {"Offset", kDbl, 0.5},
          {"ShowId", kInt, 0},
          {"ShowDist", kInt, 0},
          {"ShowAng", kInt, 0},
          {"ShowWght", kInt, 0},
          {"ShowRad", kInt, 0}}},
        {"WinDoorObjOpt",
         nullptr,
         {{"Mode", ec_TRectMode::kShortKey, 1},
          {"OrientHV", ec_HV::kShortKey, 0},
          {"DrillMode", ec_DrillMode::kShortKey, 1},
          {"DrillDepth", kDist, 0.0},
          {"Enabled0", kBool, 1},
          {"View0", kWinDoorView, kNoNumber},
          {"Offset0", kDist, 0.0},
          {"Rot0", kInt, 0},
          {"Enabled1", kBool, 0},
          {"View1", kWinDoorView, kNoNumber},
          {"Offset1", kDist, 0.0},
          {"Rot1", kInt, 0},
          {"Enabled2", kBool, 0},
          {"View2", kWinDoorView, kNoNumber},
          {"Offset2", kDist, 0.0},
          {"Rot2", kInt, 0}}},
        {"FenceObjOpt",
         nullptr,
         {{"FenceStep", kInt, 0},
          {"FenceStepDist", kDist, 0.0},
          {"FenceStepOffset", kDist, 0.0},
          {"EnabledFen", kBool, 1},
          {"HeightFen", kDist, 1.0},
          {"FenView", kLibTypeView, kNoNumber},
          {"EnabledCol", kBool, 1},
          {"HeightCol", kDist, 1.2},
          {"ColView", kLibTypeView, kNoNumber}}},
        {"SurfaceCloneOpt",
         nullptr,
         {{"CountMode", ec_CloneSurCount::kShortKey, 0},
          {"Count", kInt, 16},
          {"RandRot", kInt, 0},
          {"RandScale", kDbl, 0.0}}},
        {"RoundObjOpt",
         nullptr,
         {{"Mode", ec_RoundMode::kShortKey, 0},
          {"AngleThresh", kDbl, 0.0349},
          {"ShowHnd", kInt, 0},
          {"ShowRadius", kInt, 0}}},
        {"RandUVOpt", nullptr, {{"PosU", kDbl, 0.0}, {"PosV", kDbl, 0.0}, {"Rotate", kDbl, 0.0}, {"Scale", kDbl, 0.0}}},
        {"BoolObjOpt", nullptr, {{"BoolMode", Crc64OfName("ec_BoolMode"), 0}, {"Reduce", kInt, 1}}},
        {"StepsOpt",
         nullptr,
         {{"Geometry", Crc64OfName("ec_PolysType"), 0},
          {"Reduce", kInt, 1},
          {"SidesPerSeg", kInt, 8},
          {"Type", Crc64OfName("ec_StepsType"), 0},
          {"Platf", Crc64OfName("ec_StairPlatf"), 0},
          {"StepDepth", kDist, 0.3},
          {"StepOffset", kDist, 0.0},
          {"StepHeight", kDist, 0.15},
          {"Thickness", kDist, 0.05},
          {"Rail", Crc64OfName("ec_StairRail"), 0},
          {"RailHigh", kDist, 0.86},
          {"RailLow", kDist, 0.0},
          {"RailOffset", kDist, 0.0},
          {"Beam", Crc64OfName("ec_StairBeam"), 0},
          {"BeamCount", kInt, 1},
          {"BeamOffset", kDist, 0.0}}},
        {"ArrayCloneOpt",
         nullptr,
         {{"Spacing", Crc64OfName("ec_CloneSpacing"), 0},
          {"Priority", Crc64OfName("ec_ClonePriority"), 0},
          {"Scaling", kInt, 1},
          {"CountX", kInt, 3},
          {"CountY", kInt, 3},
          {"CountZ", kInt, 1},
          {"GapX", kDist, 0.0},
          {"GapY", kDist, 0.0},
          {"GapZ", kDist, 0.0},
          {"DriftX", kDist, 0.0},
          {"Zipper", kInt, 1},
          {"ShowDim", kInt, 0}}},
        // The clone cells; "CloneSrcOpt" keeps "Instance" through DefaultTags (tested with it).
        {"CloneRailOpt",
         nullptr,
         {{"Spacing", Crc64OfName("ec_CloneSpacing"), 0},
          {"Priority", Crc64OfName("ec_ClonePriority"), 0},
          {"Scaling", kInt, 1},
          {"Count", kInt, 3},
          {"Gap", kDist, 0.0},
          {"Align", Crc64OfName("ec_CloneAlign"), 1}}},
        {"CloneCollOpt",
         nullptr,
         {{"Type", Crc64OfName("ec_CollType"), 0},
          {"Ratio", kDbl, 1.0},
          {"Self", Crc64OfName("ec_CloneColl"), 0},
          {"Scene", Crc64OfName("ec_CloneColl"), 0},
          {"Boolean", kInt, 1}}},
        {"CloneRandOpt",
         nullptr,
         {{"Enabled", kInt, 0},
          {"Pos", Crc64OfName("Vec3DCell"), kNoNumber},
          {"Rot", kDbl, 0.0},
          {"Scale", kDbl, 0.0}}},
        {"RadialCloneOpt",
         nullptr,
         {{"Count", kInt, 3},
          {"DepthType", Crc64OfName("ec_2D3D"), 0},
          {"Depth", kDist, 0.0},
          {"Spiral", kInt, 0},
          {"RadiusEnd", kDbl, 0.0},
          {"ScaleEnd", kDbl, 1.0},
          {"ShowRad", kInt, 0},
          {"ShowAng", kInt, 0}}},
        {"WallObjOpt",
         &WallObjOpt::StatTagFind,
         {{"CustSurf", kInt, 0},
          {"RightSurf", kString, kNoNumber},
          {"LeftSurf", kString, kNoNumber},
          {"Side", ec_LRC::kShortKey, 2},
          {"Width", kDist, 0.2},
          {"Height", kDist, 2.2},
          {"ShowDist", kInt, 0},
          {"ShowAng", kInt, 0},
          {"ShowId", kInt, 0}}},
    };
    return tables;
}

// Finds a table by exact class name. Null is a normal answer: UnitsData or LibOpt, for example,
// occur as nested cells but have no table, and then ExpectTable checks only their key and parent.
const OptionClass* TableOf(const char* name)
{
    for (const OptionClass& t : Tables())
        if (std::strcmp(t.name, name) == 0) return &t;
    return nullptr;
}

// Texts (and material names) hold "" when made and keep "scrambled" through DefaultTags.
void ExpectTable(const HCell& h, const OptionClass& table, const char* text)
{
    // With a different number of tags the row loop would pair wrong items or run past the tags, so
    // the comparison stops here. An ASSERT in a helper leaves only the helper; the calling test
    // goes on with its next step.
    ASSERT_EQ(h.TagCount(), int(table.rows.size())) << table.name;
    for (int i = 0; i < int(table.rows.size()); ++i) {
        const Row& row = table.rows[i];
        Tag* t = h.TagValueAt(i);
        // The tag is dereferenced just below, so a missing one has to end the helper. The same
        // holds for the value cell further down.
        ASSERT_NE(t, nullptr) << table.name << " " << i;
        EXPECT_STREQ(t->Name().Text(), row.name) << table.name << " " << i;
        EXPECT_EQ(t->IsOpt(), row.flag) << table.name << " " << row.name;
        ASSERT_NE(t->Value(), nullptr) << table.name << " " << row.name;
        EXPECT_EQ(t->Value()->ShortKey(), row.key) << table.name << " " << row.name;
        // Exact comparison, without a tolerance: a default is stored as given when the unit scale
        // is 1. For an item without a number both sides are kNoNumber, and the key check above
        // carries the weight.
        EXPECT_EQ(Number(t->Value()), row.value) << table.name << " " << row.name;
        if (const StringCell* s = dynamic_cast<const StringCell*>(t->Value())) {
            // A fresh cell is compared with the empty text, a reset one with "scrambled". Passing
            // the expected text in lets one function check both states.
            EXPECT_STREQ(s->Text(), text) << table.name << " " << row.name;
        }
        // A nested cell must name this very tag as its parent. If its class has a table, the check
        // descends: UvSize of UVUtilOpt is a RectToolSize, so its X, Y, SignX and SignY are
        // compared with 1.0 as well.
        if (const HCell* nested = dynamic_cast<const HCell*>(t->Value())) {
            EXPECT_EQ(nested->Parent(), t) << table.name << " " << row.name;
            if (const OptionClass* inner = TableOf(nested->FullKey())) ExpectTable(*nested, *inner, text);
        }
    }
}

// Sets every number of a cell's tags (and of the option cells below) to 7, every flag to its
// opposite and every text to "scrambled".
void Scramble(HCell& h)
{
    for (int i = 0; i < h.TagCount(); ++i) {
        // Can be null for a tag without a value cell. Each cast below then fails and the item is
        // passed over.
        Cell* c = ValueAt(h, i);
        // No default in the table is 7, so a number that DefaultTags fails to restore shows up in
        // the next comparison. Flags are flipped instead, since either value can be the default.
        // IntM() is assigned directly on an enumeration cell but through a pointer on an integer
        // cell. Vec2ICell has no branch of its own; the GlobalOptions test sets and checks the
        // corner offset itself.
        if (EnumICell* e = dynamic_cast<EnumICell*>(c)) e->IntM() = 7;
        else if (IntCell* n = dynamic_cast<IntCell*>(c)) *n->IntM() = 7;
        else if (DblCell* d = dynamic_cast<DblCell*>(c)) d->ValueM() = 7.0;
        else if (BoolCell* b = dynamic_cast<BoolCell*>(c)) b->ValueM() = !b->Value();
        else if (Vec2DCell* v = dynamic_cast<Vec2DCell*>(c)) v->ValueM() = Vec2<double>(7, 7);
        else if (StringCell* s = dynamic_cast<StringCell*>(c)) s->ValueM().SetString("scrambled");
        else if (HCell* nested = dynamic_cast<HCell*>(c)) Scramble(*nested);
    }
}

// The options layer's tests run on the test host with its material factory installed.
class OptionClasses : public ::testing::Test {
protected:
    // A member, so it is constructed before each test body and destroyed after it. Tests written
    // with plain TEST don't get it, which is why those that need material items use this fixture.
    TestMaterialHost m_material;
};

// Runs the table against each class in three states: just created, scrambled and reset, and after
// a further AllocTags. A class that can't be created ends the whole test, because the steps after
// it need the cell.
TEST_F(OptionClasses, EveryClassStartsWithItsTableAndDefaultTagsRestoresIt)
{
    for (const OptionClass& table : Tables()) {
        const unsigned long long key = Crc64OfName(table.name);
        // Goes through the registered classes by key, so a class that is declared but not
        // registered fails here before anything is created.
        const s_CellDescriptor* d = Cell::FindDescriptor(key);
        ASSERT_NE(d, nullptr) << table.name;
        // The classes of the table share one base class key, hence a single literal for the whole
        // loop.
        EXPECT_EQ(d->BaseShortKeyStat(), 0x3c9b5c209794d713ull) << table.name;
        // Creation by key gives the caller a cell to own; the unique_ptr frees it at the end of
        // each round, together with the scrambled values. The raw pointer below only borrows it.
        std::unique_ptr<Cell> made(Cell::CreateByKey(key));
        HCell* h = dynamic_cast<HCell*>(made.get());
        ASSERT_NE(h, nullptr) << table.name;
        EXPECT_STREQ(h->FullKey(), table.name);
        ExpectTable(*h, table, "");

        // Every item is found by its name, at its position (by its own class and through the tags).
        int scratch = 0;
        // Each class is asked twice: through its own static lookup where it has one, and through
        // FindTag, which works on the tags of the live cell. Both must return the row's index; for
        // "Depth" in ArcObjOpt that is 2.
        for (int i = 0; i < int(table.rows.size()); ++i) {
            if (table.find) {
                EXPECT_EQ(table.find(table.rows[i].name, scratch), i) << table.name << " " << table.rows[i].name;
            }
            EXPECT_EQ(h->FindTag(table.rows[i].name), i) << table.name << " " << table.rows[i].name;
        }
        if (table.find) {
            // An unknown name and a null name both have to give -1, so a caller may pass on a name
            // without testing it first.
            EXPECT_EQ(table.find("NoSuchItem", scratch), -1) << table.name;
            EXPECT_EQ(table.find(nullptr, scratch), -1) << table.name;
        }

        // Without this step the next comparison would also pass for a DefaultTags that did
        // nothing.
        Scramble(*h);
        h->DefaultTags();
        // Numbers and flags are back at the table's values, while the texts still read
        // "scrambled": DefaultTags resets settings but leaves what was typed in or chosen by name.
        ExpectTable(*h, table, "scrambled");

        // AllocTags acts only on a cell with fewer tags than its table.
        h->AllocTags();
        // The surviving texts are the proof here. Had AllocTags made the items anew, they would be
        // empty again and the comparison would fail.
        ExpectTable(*h, table, "scrambled");
    }
    CellClassList list;
    AddOptionCellClasses(list);
    // Stays null unless the check names a problem; the message then falls back to an empty text.
    const char* problem = nullptr;
    EXPECT_EQ(CheckCellClasses(list, &problem), 0) << (problem ? problem : "");
}

// Uses names close to real ones: other case, a bare prefix such as "Flip" for "FlipU", a trailing
// blank and the empty text. A lookup that folded case or matched prefixes would return an index
// instead of -1.
TEST_F(OptionClasses, LookupsCompareNamesExactly)
{
    struct Case {
        int (*find)(const char*, int&);
        const char* name;
        int index;
    };
    // The uneven spelling is part of the item names: "ArcShowangle" is found at 8 and
    // "RectShowdim" at 5, while the tidier "ArcShowAngle" and "RectShowDim" must not be found.
    // Changing the case in a class breaks lookups by the present name.
    const Case cases[] = {
        {&StairsOpt::StatTagFind, "Snap", 0},          {&StairsOpt::StatTagFind, "ShowHeight", 19},
        {&StairsOpt::StatTagFind, "ArcShowAngle", -1}, {&StairsOpt::StatTagFind, "RectShowDim", -1},
        {&StairsOpt::StatTagFind, "ArcShowangle", 8},  {&StairsOpt::StatTagFind, "RectShowdim", 5},
        {&CutUtilOpt::StatTagFind, "ArcMode", 6},      {&RectUVOpt::StatTagFind, "ShowDim", 8},
        {&QuadUVOpt::StatTagFind, "Flip", -1},         {&CircToolSize::StatTagFind, "RadiusB", 1},
        {&CircToolSize::StatTagFind, "RadiusA", 0},    {&CircToolSize::StatTagFind, "radiusb", -1},
        {&CircToolSize::StatTagFind, "", -1},          {&WallObjOpt::StatTagFind, "LeftSurf ", -1},
        {&SnapOpt::StatTagFind, "SnapPix", 0},         {&SnapOpt::StatTagFind, "RulDiv", 19},
        {&SnapOpt::StatTagFind, "snappix", -1},        {&SnapOpt::StatTagFind, "ruldiv", -1},
        {&GlobalOpt::StatTagFind, "PresetPath", 0},    {&GlobalOpt::StatTagFind, "ButtonCornOffset", 6},
        {&GlobalOpt::StatTagFind, "Preset", -1},
    };
    for (const Case& c : cases) {
        int scratch = 0;
        EXPECT_EQ(c.find(c.name, scratch), c.index) << c.name;
    }
}

TEST_F(OptionClasses, RegisteredAsThePluginRegistersThem)
{
    // A lower bound, so that registering further classes doesn't break the test, while a check
    // that went through few or no classes still fails.
    EXPECT_GE(CheckRegisteredClassesAgainstTable(), 150);
    // A sample across kinds of classes: option cells, nested cells and enumerations must be
    // reachable by key alike.
    for (const char* name : {"StairsOpt", "UVUtilOpt", "LibOpt", "RectToolSize", "ec_LibType", "ec_TQuadMode"})
        EXPECT_NE(Cell::FindDescriptor(Crc64OfName(name)), nullptr) << name;
}

TEST(OptionCells, RoofDefaultsComeBackAndMarkTheirTags)
{
    RoofOpt roof;
    // The static_cast has no check of its own: kMaxIter has to be an IntCell, as the roof's row in
    // the table states by key.
    EXPECT_EQ(static_cast<IntCell*>(ValueAt(roof, RoofOpt::kMaxIter))->Int(), 10000);
    EXPECT_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kSideSlope))->Value(), 0.7853981633974483);
    // Brings both tags to a known state without dirty marks. Otherwise a mark left from
    // construction could pass for one set later, and the last two checks would prove nothing.
    roof.Refresh();
    ASSERT_FALSE(roof.TagValueAt(RoofOpt::kMaxIter)->IsDirty());
    ASSERT_FALSE(roof.TagValueAt(RoofOpt::kType)->IsDirty());

    *static_cast<IntCell*>(ValueAt(roof, RoofOpt::kMaxIter))->IntM() = 5;
    static_cast<EnumICell*>(ValueAt(roof, RoofOpt::kType))->IntM() = 2;
    // Has to do two things: put the values back, 5 to 10000 and 2 to 0, and leave the changed tags
    // marked dirty, so that the change can be noticed.
    roof.DefaultTags();
    EXPECT_EQ(static_cast<IntCell*>(ValueAt(roof, RoofOpt::kMaxIter))->Int(), 10000);
    EXPECT_EQ(static_cast<EnumICell*>(ValueAt(roof, RoofOpt::kType))->Int(), 0);
    EXPECT_TRUE(roof.TagValueAt(RoofOpt::kMaxIter)->IsDirty());
    EXPECT_TRUE(roof.TagValueAt(RoofOpt::kType)->IsDirty());
}

TEST(OptionCells, LengthsAreDeclaredInMetersAndStoredInHostUnits)
{
    // Set before the cells are made, because a new cell already holds its lengths in host units.
    // With a scale of 0.01 a length is divided by 0.01: the roof's Extend of 0.5 m is stored as
    // 50, the arc sector's InvRad of 1 m as 100.
    TheTestSysIO().unitScale = 0.01;  // a centimetre host
    RoofOpt roof;
    CylObjOpt cyl;
    ArcsecObjOpt arcsec;
    // EXPECT_DOUBLE_EQ allows a few units in the last place, since the conversion by 0.01 isn't
    // exact in binary. The slope below is not converted and can be compared exactly.
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kExtend))->Value(), 50.0);
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kThickness))->Value(), 10.0);
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(cyl, CylObjOpt::kOffset))->Value(), 10.0);
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(arcsec, ArcsecObjOpt::kInvRad))->Value(), 100.0);
    // Angles are no lengths.
    EXPECT_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kSideSlope))->Value(), kQuarterPi);

    // The 3.0 is a value in host units. The reset must return to 50 and not to the declared 0.5,
    // which shows that DefaultTags converts lengths just as construction does.
    static_cast<DblCell*>(ValueAt(roof, RoofOpt::kExtend))->ValueM() = 3.0;
    roof.DefaultTags();
    EXPECT_DOUBLE_EQ(static_cast<DblCell*>(ValueAt(roof, RoofOpt::kExtend))->Value(), 50.0);
    // The scale belongs to the shared test host, and other tests expect lengths in meters. This
    // test uses only EXPECT checks, so a failed one still gets to this line; an ASSERT would leave
    // before it.
    TheTestSysIO().unitScale = 1.0;
}

// The table has no number for a two-part value, so the pivot's default of (0.5, 0.5) is checked
// here.
TEST(OptionCells, ProfilePivotStartsAndReturnsAtTheMiddle)
{
    ProfileObjOpt profile;
    ASSERT_EQ(profile.TagCount(), 1);
    EXPECT_STREQ(profile.TagValueAt(0)->Name().Text(), "Pivot");
    // Taken once and read again after DefaultTags, so the reset has to write into the existing
    // cell and not replace it.
    Vec2DCell* pivot = dynamic_cast<Vec2DCell*>(ValueAt(profile, ProfileObjOpt::kPivot));
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->Value().x, 0.5);
    EXPECT_EQ(pivot->Value().y, 0.5);
    pivot->ValueM() = Vec2<double>(0.0, 1.0);
    profile.DefaultTags();
    EXPECT_EQ(pivot->Value().x, 0.5);
    EXPECT_EQ(pivot->Value().y, 0.5);
}

// Starts from 7 in each numeric item, so the expected zeros come from the reset and not from
// values that were never touched. DivCount is the one exception and returns to 1.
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
    KALDO_CELL_KEYS(TestOptTree, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    // The first index follows the base class's tags, and the order here has to be that of kTags:
    // kRoof belongs to "Roof", kDoctor to "Doctor". The number given to KALDO_DECLARE_TAGS has to
    // match the entries too.
    enum : int { kRoof = kBaseTags, kDoctor };
};
// Each entry declares a tag whose value is an option cell of the given type, so a new tree already
// holds a RoofOpt and a DocObjData.
const s_TagDecl TestOptTree::kTags[] = {
    ValueTag<RoofOpt>("Roof"),
    ValueTag<DocObjData>("Doctor"),
};

TEST(OptionCells, DefaultsOfTheTreeReachEveryOptionCell)
{
    TestOptTree tree;
    // Both pointers are used again after the reset of the tree, so they also depend on the nested
    // cells staying the same objects.
    HCell* roof = dynamic_cast<HCell*>(ValueAt(tree, TestOptTree::kRoof));
    HCell* doc = dynamic_cast<HCell*>(ValueAt(tree, TestOptTree::kDoctor));
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(doc, nullptr);
    Scramble(*roof);
    Scramble(*doc);
    // Called on the tree only; the cells below must be reached from here. The checks mix defaults
    // that are zero with others that are not: MaxIter goes from 7 back to 10000, Extend to 0.5,
    // Iso to 0.
    tree.DefaultTags();
    EXPECT_EQ(Number(ValueAt(*roof, RoofOpt::kMaxIter)), 10000);
    EXPECT_EQ(Number(ValueAt(*roof, RoofOpt::kExtend)), 0.5);
    EXPECT_EQ(Number(ValueAt(*doc, DocObjData::kDivCount)), 1);
    EXPECT_EQ(Number(ValueAt(*doc, DocObjData::kIso)), 0);
}

TEST_F(OptionClasses, DefaultsOfTheNewClassesAsTheyAreGiven)
{
    StairsOpt stairs;
    Scramble(stairs);
    stairs.DefaultTags();
    // Mostly defaults other than zero, which a reset that merely cleared the items would get
    // wrong.
    EXPECT_EQ(Number(ValueAt(stairs, StairsOpt::kHeightType)), 1);
    EXPECT_EQ(Number(ValueAt(stairs, StairsOpt::kRectMode)), 1);
    EXPECT_EQ(Number(ValueAt(stairs, StairsOpt::kArcMode)), 2);
    EXPECT_EQ(Number(ValueAt(stairs, StairsOpt::kPortAxis)), 1);
    EXPECT_TRUE(ItemAt<BoolCell>(stairs, StairsOpt::kShowHeight)->Value());
    EXPECT_EQ(Number(ValueAt(stairs, StairsOpt::kChainWidth)), 1.0);
    EXPECT_EQ(Number(ValueAt(stairs, StairsOpt::kHeight)), 0.0);

    // A value set by the user comes back to its default.
    LineCloneOpt line;
    ItemAt<DblCell>(line, LineCloneOpt::kScaleEnd)->ValueM() = 0.5;
    // Clears the dirty mark first, so the mark tested below has to come from DefaultTags.
    line.Refresh();
    line.DefaultTags();
    EXPECT_EQ(ItemAt<DblCell>(line, LineCloneOpt::kScaleEnd)->Value(), 1.0);
    EXPECT_TRUE(line.TagValueAt(LineCloneOpt::kScaleEnd)->IsDirty());

    RectUVOpt rect;
    // One degree in radians, pi / 180. The item holds radians, so no factor may be applied on
    // reading.
    EXPECT_EQ(ItemAt<AngleCell>(rect, RectUVOpt::kAngle)->Value(), 0.017453292519943295);
    EXPECT_EQ(ItemAt<DblCell>(rect, RectUVOpt::kDistPerc)->Value(), 0.01);
}

TEST_F(OptionClasses, LengthsOfTheNewClassesFollowTheHostUnit)
{
    // Set before any cell is constructed, since the lengths are converted at that moment. A wall
    // height of 2.2 m gives 2.2 / 0.01 = 220 and a width of 0.2 m gives 20.
    TheTestSysIO().unitScale = 0.01;  // a centimetre host
    WallObjOpt wall;
    FloorObjOpt floor;
    StairsOpt stairs;
    // Made by key, so its items are addressed by name through FindTag and not by index constants.
    // The unique_ptr has to outlive the reference below.
    std::unique_ptr<Cell> sizeCell(Cell::CreateByKey(Crc64OfName("RectToolSize")));  // the tools' class
    HCell& size = *dynamic_cast<HCell*>(sizeCell.get());
    EXPECT_DOUBLE_EQ(ItemAt<DistCell>(wall, WallObjOpt::kHeight)->Value(), 220.0);
    EXPECT_DOUBLE_EQ(ItemAt<DistCell>(wall, WallObjOpt::kWidth)->Value(), 20.0);
    EXPECT_DOUBLE_EQ(ItemAt<DistCell>(floor, FloorObjOpt::kThickness)->Value(), 20.0);
    EXPECT_DOUBLE_EQ(ItemAt<DistCell>(stairs, StairsOpt::kChainWidth)->Value(), 100.0);
    EXPECT_DOUBLE_EQ(ItemAt<DistCell>(size, size.FindTag("X"))->Value(), 100.0);
    // SignX sits next to the lengths X and Y with the same default of 1.0, but it is a plain
    // number: it stays at 1 where X becomes 100.
    EXPECT_DOUBLE_EQ(ItemAt<DblCell>(size, size.FindTag("SignX"))->Value(), 1.0);  // no length
    // A height of one centimeter in host units; the reset has to bring back the converted 220.
    ItemAt<DistCell>(wall, WallObjOpt::kHeight)->ValueM() = 1.0;
    wall.DefaultTags();
    EXPECT_DOUBLE_EQ(ItemAt<DistCell>(wall, WallObjOpt::kHeight)->Value(), 220.0);
    // Puts the shared scale back for the tests that follow, which count on stored lengths being in
    // meters.
    TheTestSysIO().unitScale = 1.0;
}

TEST_F(OptionClasses, DefaultTagsKeepsTextsMaterialsAndTheCellsBelow)
{
    UVUtilOpt uv;
    // Kept to compare identities after the reset: equal contents alone would not show that the
    // material cell is still the same object.
    TestMaterial* apply = ItemAt<TestMaterial>(uv, UVUtilOpt::kApplyMat);
    TestMaterial* only = ItemAt<TestMaterial>(uv, UVUtilOpt::kOnlyMat);
    HCell* size = ItemAt<HCell>(uv, UVUtilOpt::kUvSize);  // the tools' RectToolSize
    // The pointers are used without further checks from here on, so a missing item ends the test.
    ASSERT_TRUE(apply && only && size);
    EXPECT_EQ(apply->Text()[0], 0);
    // A new material holds -1 in each color component, which makes the 0.5 written below easy to
    // recognize as a survivor of the reset.
    for (double c : apply->m_colour) EXPECT_EQ(c, -1.0);
    ItemAt<StringCell>(uv, UVUtilOpt::kUvMapPointer)->ValueM().SetString("Texture");
    apply->ValueM().SetString("Brick");
    apply->m_colour[1] = 0.5;
    only->ValueM().SetString("Glass");
    ItemAt<BoolCell>(uv, UVUtilOpt::kApply)->ValueM() = true;
    ItemAt<BoolCell>(uv, UVUtilOpt::kOnly)->ValueM() = true;
    ItemAt<DistCell>(*size, size->FindTag("Y"))->ValueM() = 3.0;
    // One call with a different outcome for each kind of item: texts and materials stay, the two
    // switches go back to false, and the nested size cell stays the same object while its Y
    // returns from 3.0 to 1.0.
    uv.DefaultTags();
    EXPECT_STREQ(ItemAt<StringCell>(uv, UVUtilOpt::kUvMapPointer)->Text(), "Texture");
    EXPECT_EQ(ItemAt<TestMaterial>(uv, UVUtilOpt::kApplyMat), apply);
    EXPECT_STREQ(apply->Text(), "Brick");
    EXPECT_EQ(apply->m_colour[1], 0.5);
    EXPECT_STREQ(only->Text(), "Glass");
    EXPECT_FALSE(ItemAt<BoolCell>(uv, UVUtilOpt::kApply)->Value());
    EXPECT_FALSE(ItemAt<BoolCell>(uv, UVUtilOpt::kOnly)->Value());
    EXPECT_EQ(ItemAt<HCell>(uv, UVUtilOpt::kUvSize), size);
    EXPECT_EQ(ItemAt<DistCell>(*size, size->FindTag("Y"))->Value(), 1.0);

    // The box keeps its library choice object; the choice's own defaults change nothing.
    BoxObjOpt box;
    // The nested cell's type isn't named here, so it is fetched as a plain HCell and its items are
    // found by name.
    HCell* lib = ItemAt<HCell>(box, BoxObjOpt::kLibOpt0);  // the objects' LibOpt
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->Parent(), box.TagValueAt(BoxObjOpt::kLibOpt0));
    ItemAt<EnumICell>(*lib, lib->FindTag("LType"))->IntM() = 7;
    ItemAt<PathCell>(*lib, lib->FindTag("Dir"))->ValueM().SetString("a");
    ItemAt<PathCell>(*lib, lib->FindTag("File"))->ValueM().SetString("b");
    ItemAt<EnumICell>(box, BoxObjOpt::kPrim)->IntM() = 3;
    // Prim returns from 3 to 0, while the library choice keeps its type, folder and file. Losing
    // them on a reset would drop the object the user had picked.
    box.DefaultTags();
    EXPECT_EQ(ItemAt<HCell>(box, BoxObjOpt::kLibOpt0), lib);
    EXPECT_EQ(Number(ValueAt(box, BoxObjOpt::kPrim)), 0);
    EXPECT_EQ(ItemAt<EnumICell>(*lib, lib->FindTag("LType"))->Int(), 7);
    EXPECT_STREQ(ItemAt<PathCell>(*lib, lib->FindTag("Dir"))->Value().Text(), "a");
    EXPECT_STREQ(ItemAt<PathCell>(*lib, lib->FindTag("File"))->Value().Text(), "b");
    // The box already has its five tags, so another AllocTags must not append a second set.
    box.AllocTags();
    EXPECT_EQ(box.TagCount(), 5);
}

TEST(OptionCells, WithoutAHostMaterialFactoryTheMaterialItemsHoldNoCell)
{
    // The setter returns the factory that was installed before, and it is kept so that it can be
    // put back.
    const UVUtilOpt::MaterialFactory previous = UVUtilOpt::SetMaterialFactory(nullptr);
    {
        // The inner block makes sure the cell is constructed, used and destroyed while no factory
        // is installed.
        UVUtilOpt uv;
        // The two material tags still exist without a value, so the indices of the items after
        // them don't shift.
        ASSERT_EQ(uv.TagCount(), 6);
        EXPECT_EQ(ValueAt(uv, UVUtilOpt::kApplyMat), nullptr);
        EXPECT_EQ(ValueAt(uv, UVUtilOpt::kOnlyMat), nullptr);
        uv.DefaultTags();  // nothing to reset there
        MemBlock block;
        MemBlockWriter writer(block);
        // Export has to cope with the tags that hold no value cell and still report success.
        EXPECT_TRUE(uv.Export(writer, false));
    }
    // Reinstalls the old factory. The returned value must be null, which confirms that nothing
    // installed another factory in the meantime.
    EXPECT_EQ(UVUtilOpt::SetMaterialFactory(previous), nullptr);
}

TEST(OptionCells, SideSurfaceNames)
{
    WallObjOpt wall;
    DynamicString<char> left, right;
    // Both surface texts are empty in a new wall, and the built-in names take their place.
    EXPECT_STREQ(wall.CalcLeftSurf(left).Text(), "Left Wall");
    EXPECT_STREQ(wall.CalcRightSurf(right).Text(), "Right Wall");
    // The percent signs show that a name is handled as data: used as a format string, "%s%n" would
    // read and write through arguments that don't exist. The right side keeps its own fallback.
    ItemAt<StringCell>(wall, WallObjOpt::kLeftSurf)->ValueM().SetString("Brick %s%n");
    EXPECT_STREQ(wall.CalcLeftSurf(left).Text(), "Brick %s%n");
    EXPECT_STREQ(wall.CalcRightSurf(right).Text(), "Right Wall");
    // The result is the caller's own string, which is what allows .Text() to be chained onto the
    // call above.
    EXPECT_EQ(&wall.CalcRightSurf(right), &right);

    // A translation is copied literally and cut to 63 bytes, never inside a character.
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::string hundred(100, 'w');
    const std::string accents = std::string(62, 'a') + "\xc3\xa9" + "zz";  // "é" at bytes 62 and 63
    // The limit falls differently in each case. In the second, byte 63 would be only the first
    // half of the two-byte character, so the whole character is dropped and 62 bytes remain. In
    // the third, 61 + 2 = 63 bytes fit exactly and nothing is lost.
    const Case cases[] = {
        {hundred, std::string(63, 'w')},
        {accents, std::string(62, 'a')},
        {std::string(61, 'a') + "\xc3\xa9", std::string(61, 'a') + "\xc3\xa9"},
        {"%s%d%n", "%s%d%n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Starts with a text so that the copy has to replace it and not append to it; with the
        // empty source the result must be empty too.
        DynamicString<char> out("old");
        EXPECT_STREQ(CopyTextCut(out, c.text.c_str(), WallObjOpt::kSurfaceNameBytes).Text(), c.expected.c_str())
            << c.text;
        EXPECT_LE(out.Length(), 63);
    }
    DynamicString<char> out("old");
    // A null source counts as an empty text and also clears what was there.
    EXPECT_STREQ(CopyTextCut(out, nullptr, 63).Text(), "");
}

TEST(OptionCells, ConnectingTwoFloorOptionCellsLinksEveryItem)
{
    FloorObjOpt options;
    FloorObjOpt floor;
    *ItemAt<IntCell>(options, FloorObjOpt::kCount)->IntM() = 5;
    // The changed items differ from a fresh cell's defaults (Count 1, Thickness 0.2, Mode 1), so
    // equal values after connecting can't be a coincidence.
    ItemAt<DistCell>(options, FloorObjOpt::kThickness)->ValueM() = 0.4;
    ItemAt<EnumICell>(options, FloorObjOpt::kMode)->IntM() = 0;
    // The cell it is called on takes over the values and gets the links; the argument is the
    // source.
    floor.ConnectTagsOpt(options);
    for (int i = 0; i < floor.TagCount(); ++i) {
        Tag* tag = floor.TagValueAt(i);
        Tag* option = options.TagValueAt(i);
        // The link list is null for a tag without links, so it is tested before its count and
        // target are read.
        ASSERT_NE(tag->Links(), nullptr) << i;
        ASSERT_EQ(tag->Links()->Count(), 1) << i;
        EXPECT_EQ(tag->Links()->Target(0), option) << i;
        EXPECT_EQ(Number(tag->Value()), Number(option->Value())) << i;
    }
    // The loop only proves that both sides agree. These fixed numbers prove the direction: had the
    // defaults of floor overwritten the options, Count would be 1 on both sides and the loop would
    // still pass.
    EXPECT_EQ(Number(ValueAt(floor, FloorObjOpt::kCount)), 5);
    EXPECT_EQ(Number(ValueAt(floor, FloorObjOpt::kMode)), 0);
}

// An information result with one element per call of Add.
struct InfoFixture : ::testing::Test {
    // A new one for each test, so the totals and names start empty every time.
    InfoOpt info;
    int Add(int polygons, int fsurfs, int nsurfs, int points, std::vector<const char*> names = {})
    {
        // The index returned here ties the counts and the names to one element; callers keep it to
        // ask for that element's label.
        const int e = info.AddElement();
        info.AddCounts(e, polygons, fsurfs, nsurfs, points);
        for (const char* n : names) info.AddSurfaceName(e, n);
        return e;
    }
    // Converts to std::string before returning, because the text belongs to the local
    // DynamicString and is gone with it.
    std::string Label(int e)
    {
        DynamicString<char> out;
        return info.Label(e, out).Text();
    }
    // Switches the two halves of a label: geom for the counts, mat for the surface names in angle
    // brackets.
    void Show(int geom, int mat)
    {
        *ItemAt<IntCell>(info, InfoOpt::kShowGeom)->IntM() = geom;
        *ItemAt<IntCell>(info, InfoOpt::kShowMat)->IntM() = mat;
    }
};

TEST_F(InfoFixture, LabelsCountTheKindsOfAnElement)
{
    Show(1, 0);
    struct Case {
        int p, f, n, points;
        const char* label;
    };
    // In these cases a single polygon or surface on its own is shown without a number, as "[pol]".
    // As soon as there are more, each kind present gets its count, even a count of 1, as in
    // "2[pol] 1[nsur]". Kinds with zero are left out, but the points are printed even when there
    // are none.
    const Case cases[] = {
        {1, 0, 0, 3, "[pol] 3[pnt] "},
        {0, 1, 0, 4, "[fsur] 4[pnt] "},
        {0, 0, 1, 9, "[nsur] 9[pnt] "},
        {2, 0, 1, 7, "2[pol] 1[nsur] 7[pnt] "},
        {3, 2, 4, 10, "3[pol] 2[fsur] 4[nsur] 10[pnt] "},
        {0, 0, 0, 0, "0[pnt] "},
    };
    // Each round adds another element to the same result, so the totals below are sums over the
    // six cases: 1 + 2 + 3 = 6 polygons and 3 + 4 + 9 + 7 + 10 + 0 = 33 points.
    for (const Case& c : cases) EXPECT_EQ(Label(Add(c.p, c.f, c.n, c.points)), c.label) << c.label;
    EXPECT_EQ(info.m_polTotal, 6);
    EXPECT_EQ(info.m_fsurTotal, 3);
    EXPECT_EQ(info.m_nsurTotal, 6);
    EXPECT_EQ(info.m_pntTotal, 33);
    // An index outside the six elements gives an empty label, below the range as well as above it.
    EXPECT_EQ(Label(-1), "");
    EXPECT_EQ(Label(99), "");
}

TEST_F(InfoFixture, NamesInOrderOfFirstAppearanceAndTheBound)
{
    // "Wood" is given twice but listed once in the label. "Brick" is shared with the second
    // element and still takes only one place in m_names, which ends up with three entries.
    const int a = Add(1, 0, 0, 3, {"Wood", "Brick", "Wood"});
    const int b = Add(2, 0, 0, 6, {"Glass", "Brick"});
    Show(1, 1);
    EXPECT_EQ(Label(a), "[pol] 3[pnt] <Wood> <Brick> ");
    Show(0, 1);
    // Within a label the element's own order counts, so "Glass" comes before "Brick" although
    // m_names holds them the other way round.
    EXPECT_EQ(Label(b), "<Glass> <Brick> ");
    ASSERT_EQ(info.m_names.Count(), 3);
    EXPECT_STREQ(info.m_names[0]->Text(), "Wood");
    EXPECT_STREQ(info.m_names[1]->Text(), "Brick");
    EXPECT_STREQ(info.m_names[2]->Text(), "Glass");
    Show(0, 0);
    EXPECT_EQ(Label(a), "");

    // A scene's long surface names stop at the label's 128 bytes.
    const std::string longName(300, 'n');
    const int c = Add(1, 0, 0, 3, {longName.c_str(), "Second"});
    Show(1, 1);
    const std::string label = Label(c);
    // One byte less than kLabelBytes. The text before the name takes 14 bytes, which leaves 113 of
    // the 300 letters and no room for "Second".
    EXPECT_EQ(label.size(), size_t(InfoOpt::kLabelBytes - 1));
    EXPECT_EQ(label.substr(0, 15), "[pol] 3[pnt] <n");

    // A name of two-byte characters is cut between characters.
    std::string accents;
    for (int i = 0; i < 200; ++i) accents += "\xc3\xa9";
    const int d = Add(1, 0, 0, 3, {accents.c_str()});
    const std::string cut = Label(d);
    // After the 14 bytes 113 are left, an odd number. 56 characters take 112 of them and the last
    // byte stays unused, since half a character would make the text invalid UTF-8.
    EXPECT_EQ(cut.size(), size_t(126));  // 14 bytes before the name, then 56 whole characters
    EXPECT_EQ(cut.substr(cut.size() - 2), "\xc3\xa9");

    // Clears the totals, the names and the elements together, so index 0, valid until now, gives
    // an empty label again.
    info.ResetResults();
    EXPECT_EQ(info.m_polTotal + info.m_fsurTotal + info.m_nsurTotal + info.m_pntTotal, 0);
    EXPECT_EQ(info.m_names.Count(), 0);
    EXPECT_EQ(info.m_elemNames.Count(), 0);
    EXPECT_EQ(Label(0), "");
}

// Compares an object that has results with a fresh one. Both have the same settings, so a single
// byte of difference would mean that results had got into the stream.
TEST_F(InfoFixture, ResultsAreNeverExported)
{
    Add(4, 0, 0, 12, {"Wood"});
    MemBlock withResults;
    MemBlockWriter w1(withResults);
    ASSERT_TRUE(info.Export(w1, false));
    InfoOpt plain;
    MemBlock without;
    MemBlockWriter w2(without);
    ASSERT_TRUE(plain.Export(w2, false));
    EXPECT_EQ(BlockBytes(withResults), BlockBytes(without));
}

TEST(OptionCells, EnumerationCountsValuesAndStreams)
{
    struct Case {
        const char* name;
        int count;
    };
    // The counts bound the values that an import accepts, so adding a value to an enumeration
    // needs a change here too.
    const Case cases[] = {
        {"ec_LineType", 3}, {"ec_CutMode", 3},   {"ec_UVRectMode", 3},     {"ec_TQuadMode", 2},
        {"ec_TArcMode", 3}, {"ec_LibType", 11},  {"ec_TCirMode", 4},       {"ec_BoxPrim", 4},
        {"ec_PolInst", 2},  {"ec_SceneLib", 2},  {"ec_CloneSurCount", 2},  {"ec_TRectMode", 3},
        {"ec_CylPrim", 3},  {"ec_PipePrim", 3},  {"ec_PipeShape", 2},      {"ec_DrillMode", 3},
        {"ec_UcsMode", 3},  {"ec_SnapAngle", 4}, {"ec_StartupToolbar", 3}, {"ec_Suggest", 3},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Cell> made(Cell::CreateByKey(Crc64OfName(c.name)));
        EnumICell* e = dynamic_cast<EnumICell*>(made.get());
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(made->BaseShortKey(), EnumICell::kShortKey) << c.name;
        // A cell made on its own holds -1, no choice yet. The 0 or 1 seen in the option tables
        // comes from the tag that declares the item, not from the enumeration.
        EXPECT_EQ(e->Int(), -1) << c.name;
        EXPECT_EQ(e->Count(), c.count) << c.name;

        // The last value (2 where there are three or more; the import keeps values in range).
        const int last = c.count >= 3 ? 2 : c.count - 1;
        e->IntM() = last;
        MemBlock block;
        MemBlockWriter writer(block);
        ASSERT_TRUE(e->Export(writer, false)) << c.name;
        // The stream is the bare value as four bytes, lowest byte first, with no header. Changing
        // this layout would make saved data unreadable.
        EXPECT_EQ(BlockBytes(block), (std::vector<unsigned char>{(unsigned char)last, 0, 0, 0})) << c.name;
        // Read back into a new cell, which starts at -1, so the value can only have come from the
        // block.
        std::unique_ptr<Cell> back(Cell::CreateByKey(Crc64OfName(c.name)));
        MemBlockReader reader(block);
        ASSERT_TRUE(back->Import(reader, 0.0, nullptr)) << c.name;
        EXPECT_EQ(dynamic_cast<EnumICell*>(back.get())->Int(), last) << c.name;

        MemBlock shortBlock;
        // One byte short of the four that a value takes; the import has to report failure and not
        // use a partly read number.
        FillBlock(shortBlock, {2, 0, 0});
        MemBlockReader shortReader(shortBlock);
        EXPECT_FALSE(back->Import(shortReader, 0.0, nullptr)) << c.name;
    }
}

TEST(SnapOptions, TheMaskHoldsTheFourSwitchesOnly)
{
    struct Case {
        bool pivot, surf, edg, pnt;
        f_PickMask mask;
    };
    // One case per switch isolates its bit: surfaces 0x800, edges 0x1000, points 0x2000 and pivot
    // 0x4000. Together they add up to 0x7800.
    const Case cases[] = {
        {false, false, false, false, 0},    {true, true, true, true, 0x7800},    {true, false, false, false, 0x4000},
        {false, true, false, false, 0x800}, {false, false, true, false, 0x1000}, {false, false, false, true, 0x2000},
    };
    SnapOpt snap;
    // 0x800 + 0x1000 + 0x2000 = 0x3800; the pivot is off in a new cell, so 0x4000 is missing.
    EXPECT_EQ(snap.CalcSnapMask(), 0x3800u);  // surfaces, edges and points by default
    for (const Case& c : cases) {
        // The same cell serves all the cases, so each one writes all four switches; one left on
        // from the previous round would change the mask.
        ItemAt<BoolCell>(snap, SnapOpt::kPivot)->ValueM() = c.pivot;
        ItemAt<BoolCell>(snap, SnapOpt::kSurf)->ValueM() = c.surf;
        ItemAt<BoolCell>(snap, SnapOpt::kEdg)->ValueM() = c.edg;
        ItemAt<BoolCell>(snap, SnapOpt::kPnt)->ValueM() = c.pnt;
        // The switches the shared code does not read change nothing.
        for (int i : {SnapOpt::kPerp, SnapOpt::kTan, SnapOpt::kInt, SnapOpt::kCent, SnapOpt::kRul, SnapOpt::kGrid})
            ItemAt<BoolCell>(snap, i)->ValueM() = true;
        // The six other switches are on by now, and even the first case still has to give 0.
        EXPECT_EQ(snap.CalcSnapMask(), c.mask);
    }
}

TEST(GlobalOptions, DefaultsKeepTheLibraryFolder)
{
    GlobalOpt global;
    EXPECT_STREQ(ItemAt<StringCell>(global, GlobalOpt::kPresetPath)->Text(), "");
    // The one setting here that must outlive the reset: a path chosen by the user, not a number
    // with a sensible default.
    ItemAt<StringCell>(global, GlobalOpt::kPresetPath)->ValueM().SetString("/user/library");
    *ItemAt<IntCell>(global, GlobalOpt::kButtonSizePix)->IntM() = 64;
    ItemAt<Vec2ICell>(global, GlobalOpt::kButtonCornOffset)->ValueM() = Vec2<int>(5, -3);
    *ItemAt<IntCell>(*ItemAt<UnitsData>(global, GlobalOpt::kUnits), 1)->IntM() = 6;
    // Clears the marks left by the changes above, so the dirty checks below show only what
    // DefaultTags did.
    global.Refresh();
    global.DefaultTags();
    EXPECT_STREQ(ItemAt<StringCell>(global, GlobalOpt::kPresetPath)->Text(), "/user/library");
    // The path wasn't touched, so its tag mustn't claim a change, unlike the button size, which
    // went from 64 back to 40.
    EXPECT_FALSE(global.TagValueAt(GlobalOpt::kPresetPath)->IsDirty());
    EXPECT_EQ(ItemAt<IntCell>(global, GlobalOpt::kButtonSizePix)->Int(), 40);
    EXPECT_TRUE(global.TagValueAt(GlobalOpt::kButtonSizePix)->IsDirty());
    // The offset has two parts and no number in the table, so its default of (0, 0) is checked
    // here.
    EXPECT_EQ(ItemAt<Vec2ICell>(global, GlobalOpt::kButtonCornOffset)->Value().x, 0);
    EXPECT_EQ(ItemAt<Vec2ICell>(global, GlobalOpt::kButtonCornOffset)->Value().y, 0);
    // Item 1 of the nested units cell was set to 6 above; two digits after the reset show that
    // DefaultTags also reaches into that cell.
    EXPECT_EQ(ItemAt<UnitsData>(global, GlobalOpt::kUnits)->Digits(), 2);
}

}  // namespace
