// The forms of the Arc Stair, Arc Section and Rectangle UV tools on their live tools: each form's
// table (rows, hints, empty rows, sets with what they store and whether the options files were
// rewritten), the conditional rows, the height handle rule, the centre typed in a turned work
// plane, the surface rows' override, the switches' own ints, and every row fed hostile values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Path.h"
#include "core/objects/BoolObjOpt.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/ArcSectionTool.h"
#include "hosts/lightwave/classic/ArcStairTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleUVTool.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/UvToolOptions.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using S = XPanelSet;
using V3 = Vec3<double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A failed store marks the test as failed but returns only from this helper, so the caller goes
// on.
void SetInt(Tag* t, int v) { ASSERT_TRUE(form_cells::StoreDirt(t, v)); }
Tag* StepsTag(int position) { return StairStepsOpt()->TagValueAt(position); }

// A file that can't be opened gives an empty vector and no error, so a caller must also check that
// what it compares isn't simply empty or unchanged.
std::vector<unsigned char> Bytes(const std::string& path)
{
    // Binary mode keeps line ends untranslated, so an index in the vector is the offset in the
    // file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// Each test gets a new host with "Default" as the current surface and two small triangles that
// bring two more surfaces. The paths of the two options files are kept for the checks on
// rewriting. Tests set the options they depend on before they activate a tool.
class ArcUVFormsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_host.currentSurface = "Default";
        // Two surfaces for the surface rows' pop-ups, away from the tools' clicks.
        LwMeshBuilder m(m_host.polygons);
        // Both triangles lie at height 0 and 50 or more from the origin, while the tests click
        // within 2 of it. They remain live polygons, so a scan of the host's faces may meet them.
        m.WithSurface("Blue").PolygonAt(kLwTypeFACE, {{50, 0, 50}, {51, 0, 50}, {51, 0, 51}});
        m.WithSurface("Red").PolygonAt(kLwTypeFACE, {{60, 0, 60}, {61, 0, 60}, {61, 0, 61}});
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    // D can't be deduced and the cast is unchecked: the caller must name the record type of the
    // tool that was activated on this run.
    template <class D>
    D* Record(LwToolRun& run)
    {
        return static_cast<D*>(run.Tool().instance);
    }
    // Needs an activated tool. Its sets act on the live form, so the rows and options may differ
    // afterwards from what the test set up; checks that follow a call have to allow for that.
    void Conform(LwToolRun& run, const XPanelTable& table, int* test, int* dirty)
    {
        LwHostForm* form = run.Panel();
        ASSERT_NE(form, nullptr);
        // Brings the files up to date with the options first. Without it, changes made since the
        // last save would reach the files with the first set and blur what that set did.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        for (const std::string& diff : XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, test, dirty))
            ADD_FAILURE() << table.form << ": " << diff;
    }
    // The surface row: surface 1 chosen becomes the active surface name, the host's text stays.
    void ChooseSurface(LwToolRun& run, std::uint32_t id)
    {
        // Index 1 is used below, so at least two surfaces must exist.
        ASSERT_GE(get_surfcount(nullptr), 2);
        int one = 1;
        EXPECT_EQ(run.Set(id, &one), 2);
        EXPECT_STREQ(get_active_surface_name(), get_surfname(nullptr, 1));
        // The comparison above would also hold if surface 1 were "Default" and nothing had
        // changed; this rules that out.
        EXPECT_STRNE(get_active_surface_name(), "Default");
        EXPECT_EQ(m_host.currentSurface, "Default");
    }
    // Every row fed 0, -1, the int extremes, 1e308, -0.0 and NaN (three of each for a triple);
    // then every row that has a value holds one within its range.
    void Hostile(LwToolRun& run, const char* name)
    {
        LwHostForm* form = run.Panel();
        ASSERT_NE(form, nullptr);
        // The two arrays are read with the same index and the loop bound of 7 is their length, so
        // a value added to one needs a partner in the other and a new bound. The last three ints
        // are plain small ones, paired with 1e308, -0.0 and NaN.
        const double doubles[] = {0, -1, 2147483647.0, -2147483648.0, 1e308, -0.0, kNaN};
        const int ints[] = {0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 1, 2, 3};
        for (const LwHostForm::Control& c : form->controls) {
            for (int k = 0; k < 7; ++k) {
                const bool integral = c.dataType == "integer";
                // The same triple serves single values too, as its first element is then the one
                // that counts.
                double d3[3] = {doubles[k], doubles[k], doubles[k]};
                int iv = ints[k];
                // The answer is ignored on purpose: a row may refuse a value or fold it, as long
                // as what the form holds afterwards is in range.
                run.Set(c.id, integral ? static_cast<void*>(&iv) : static_cast<void*>(d3));
                // Every row is read again after each set, because one row can change what another
                // shows or whether it has a value. A form of 25 rows makes 25 x 7 x 25 = 4375
                // checks.
                for (const LwHostForm::Control& r : form->controls) CheckRange(*form, r, name, c.id);
            }
        }
    }
    void CheckRange(LwHostForm& form, const LwHostForm::Control& r, const char* name, std::uint32_t after)
    {
        void* v = form.Get(r.id);
        // Null means that the row has no value in the present state, which is allowed here. The
        // conformance tests are the ones that say which rows must be empty.
        if (!v) return;
        const std::string where =
            std::string(name) + " row " + std::to_string(r.id) + " after " + std::to_string(after);
        if (r.dataType == "integer") {
            const int i = *static_cast<const int*>(v);
            const std::vector<std::string> list = form.StringList(r.id);
            // An integer row that fits none of the branches below is accepted with any value, so a
            // new kind of row needs its own branch.
            bool ok = true;
            // The order of the branches matters. The colour row has a list of texts as well, but
            // -1 is a valid value for it, so it must be caught before the general list rule, which
            // starts at 0.
            if (r.ctrlClass == "iBoolean") ok = i == 0 || i == 1;
            else if (r.label == "Sketch Color") ok = i >= -1 && i < 13;  // -1: none
            else if (!list.empty()) ok = i >= 0 && i < int(list.size());
            else if (r.label == "Sides per Segment") ok = i >= 1 && i <= 1024;
            else if (r.label == "Count") ok = i >= 1;
            // The lower limit of 1 for the sides covers both forms that have the row: for an
            // entered 0 the arc section stores 1 and the arc stair 2.
            EXPECT_TRUE(ok) << where << " " << i;
        } else {
            const double* d = static_cast<const double*>(v);
            const int n = r.dataType == "distance3" ? 3 : 1;
            // Only infinities and NaN fail. 1e308 is finite, so a row may keep it.
            for (int k = 0; k < n; ++k) EXPECT_TRUE(std::isfinite(d[k])) << where;
        }
    }

    LwHost m_host;
    Path<char> m_record, m_tree;
};

TEST_F(ArcUVFormsTest, ArcStairFormConformsToItsTable)
{
    *StairsOptTag(StairsOpt::kHeightType)->IntDirt() = 1;
    // These settings decide which rows the table lists as empty, so they are made before the tool
    // starts: polygon geometry, a box as the step type and no railing.
    SetInt(OptItemTag(Opt::kPolygonsNurbs), 0);
    SetInt(StepsTag(StepsOpt::kType), StepsOpt::TYPE_BOX);
    SetInt(StepsTag(StepsOpt::kRail), 0);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ArcStairTool), 0);
    auto* d = Record<st_ArcStairData>(run);
    const XPanelTable table{
        "arc stair",
        {{0x8400, "Sketch Color", "iPopChoice", "integer"},
         {0x8402, "Surface", "iPopChoice", "integer"},
         {0x8404, "Geometry Type", "iChoice", "integer"},
         {0x8002, "Reduce", "iBoolean", "integer"},
         {0x8405, "Sides per Segment", "integer", "integer"},
         {0x8001, "Type", "iChoice", "integer"},
         {0x8008, "Step Depth (aprox)", "distance", "distance"},
         {0x8009, "Step Snap", "iBoolean", "integer"},
         {0x8010, "Step Height", "distance", "distance"},
         {0x8011, "Step Thickness", "distance", "distance"},
         {0x8012, "Step Depth Offset", "distance", "distance"},
         {0x8013, "Railing", "iChoice", "integer"},
         {0x8014, "High", "distance", "distance"},
         {0x8015, "Low", "distance", "distance"},
         {0x8016, "Offset", "distance", "distance"},
         {0x8017, "Beams", "iChoice", "integer"},
         {0x8018, "Count", "integer", "integer"},
         {0x8019, "Offset", "distance", "distance"},
         {0x8032, "Mode", "iChoice", "integer"},
         {0x8036, "Radius", "distance", "distance"},
         {0x8037, "Angle", "angle", "angle"},
         {0x8038, "", "iChoice", "integer"},
         {0x8039, "Height", "distance", "distance"},
         {0x8040, "Show Dimension", "iBoolean", "integer"},
         {0x8041, "Show Angle", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpMin,
         kLwXpStringList, kLwXpStringList, kLwXpDivider},
        // A box without railing: no thickness, depth offset, railing sizes or beams.
        {0x8011, 0x8012, 0x8014, 0x8015, 0x8016, 0x8017, 0x8018, 0x8019},
        {{0x8032, S::Int, {4}, 2, {1}, true, 1, 1},           {0x8032, S::Int, {-1}, 2, {2}, true, 1, 1},
         {0x8032, S::Int, {-4}, 2, {2}, true, 1, 1},          {0x8405, S::Int, {5000}, 2, {1024}, true, 1, 1},
         {0x8405, S::Int, {0}, 2, {2}, true, 1, 1},           {0x8008, S::Double, {-1}, 2, {0}, true, 1, 1},
         {0x8008, S::Double, {kNaN}, 0, {}, false, 0, 0},     {0x8036, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
         {0x8036, S::Double, {kNaN}, 0, {}, false, 0, 0},     {0x8037, S::Double, {0.75}, 2, {0.75}, true, 1, 1},
         {0x8037, S::Double, {INFINITY}, 0, {}, false, 0, 0}, {0x8038, S::Int, {-1}, 2, {1}, true, 1, 1},
         {0x8039, S::Double, {2.5}, 2, {2.5}, true, 1, 1},    {0x8040, S::Int, {5}, 2, {1}, true, 1, 1},
         {0x8041, S::Int, {0}, 2, {0}, true, 1, 1},           {0x8001, S::Int, {-1}, 2, {2}, true, 1, 1},
         {0x8017, S::Int, {4}, 2, {1}, true, 1, 1},           {0x8018, S::Int, {-5}, 2, {1}, true, 1, 1},
         {0x8400, S::Int, {13}, 0, {}, false, 0, 0},          {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0}},
    };
    // Three kinds of correction appear in the sets. Lists wrap round, so mode 4 of 3 becomes 1 and
    // -4 becomes 2; numbers are held to their limits, so 5000 sides become 1024 and a depth of -1
    // becomes 0; switches turn any entry but 0 into 1. NaN, infinity, colour 13 and an unknown row
    // are refused with 0 and leave the files alone.
    ASSERT_EQ(table.rows.size(), 25u);
    Conform(run, table, &d->test, &d->dirty);
    EXPECT_EQ(run.Panel()->StringList(0x8032), (std::vector<std::string>{"3point", "tangent", "angle"}));
    EXPECT_EQ(run.Panel()->StringList(0x8038), (std::vector<std::string>{"2D", "3D"}));
    ChooseSurface(run, 0x8402);
    // In 2D the geometry, step, railing and beam rows and "Height" have no value; the step depth,
    // the snap, the arc rows and the show switches keep theirs.
    int two = 2, zero = 0;
    // A railing is chosen first. Without one its rows would be empty anyway, and the check below
    // wouldn't show that 2D empties them.
    EXPECT_EQ(run.Set(0x8013, &two), 2);
    EXPECT_EQ(run.Set(0x8038, &zero), 2);
    for (std::uint32_t id : {0x8404u, 0x8002u, 0x8405u, 0x8001u, 0x8010u, 0x8011u, 0x8012u, 0x8013u, 0x8014u, 0x8015u,
                             0x8016u, 0x8017u, 0x8018u, 0x8019u, 0x8039u})
        EXPECT_EQ(run.Get(id), nullptr) << std::hex << id;
    for (std::uint32_t id : {0x8400u, 0x8402u, 0x8008u, 0x8009u, 0x8032u, 0x8036u, 0x8037u, 0x8038u, 0x8040u, 0x8041u})
        EXPECT_NE(run.Get(id), nullptr) << std::hex << id;
    run.Done();
}

TEST_F(ArcUVFormsTest, ArcStairHeightHandleAndTheSameModeAgain)
{
    *StairsOptTag(StairsOpt::kArcMode)->IntDirt() = ArcTool::kMode3Pnt;
    *StairsOptTag(StairsOpt::kHeightType)->IntDirt() = 1;
    // The mode and the height type are stored before the tool is activated, so the clicks below
    // are taken as three points on an arc.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ArcStairTool), 0);
    run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
    run.Down(LwEventBuilder::Top({0, 0, 2}, 0.01));
    // All three points are 2 from the origin, the last because 2 + 2 = 4 is the square of 2, so
    // they give a quarter circle of radius 2 about it.
    run.Drag(kLwAxisTop, {0, 0, 2}, {{std::sqrt(2.0), 0, std::sqrt(2.0)}});
    ArcTool& tool = *Record<st_ArcStairData>(run)->tool;
    const double radius = tool.RadiusValue(), angle = tool.AngleValue();
    // Proves that the clicks made an arc. Otherwise the checks for an unchanged radius and angle
    // could pass on an arc that was never there.
    ASSERT_GT(radius, 1);
    // The mode the tool has: the arc stays as it is.
    int mode = ArcTool::kMode3Pnt;
    EXPECT_EQ(run.Set(0x8032, &mode), 2);
    EXPECT_EQ(tool.ModeValue(), ArcTool::kMode3Pnt);
    EXPECT_DOUBLE_EQ(tool.RadiusValue(), radius);
    EXPECT_DOUBLE_EQ(tool.AngleValue(), angle);
    // "Height" makes the height handle the active one; "Step Height" clears it and the auto height.
    ASSERT_NE(tool.m_depthHnd.Obj(), nullptr);
    // Switched on here so that the false expected after "Step Height" is a real change.
    ASSERT_TRUE(form_cells::StoreBool(StairsOptTag(StairsOpt::kAutoHeight), true));
    double h = 3;
    EXPECT_EQ(run.Set(0x8039, &h), 2);
    EXPECT_EQ(tool.m_activeHnd.Obj(), tool.m_depthHnd.Obj());
    EXPECT_DOUBLE_EQ(*form_cells::DblOf(tool.DepthTagP()), 3);
    double step = 0.2;
    EXPECT_EQ(run.Set(0x8010, &step), 2);
    EXPECT_EQ(tool.m_activeHnd.Obj(), nullptr);
    EXPECT_FALSE(form_cells::BoolOf(StairsOptTag(StairsOpt::kAutoHeight))->Value());
    // The typed height builds: the stair's top at 3 once the height handle drives it again.
    EXPECT_EQ(run.Set(0x8039, &h), 2);
    run.Build();
    double top = -1e300;
    // The fixture's triangles are at height 0, so they can't raise the maximum.
    for (const LwCorePolygon* p : m_host.polygons.Live())
        if (p->type == LwMeshBuilder::kFace)
            for (LwPntID id : p->ids) top = std::max(top, static_cast<const LwCorePoint*>(id)->xyz[1]);
    EXPECT_NEAR(top, 3, 1e-9);
    run.End(false);
    run.Done();
}

TEST_F(ArcUVFormsTest, ArcSectionFormConformsToItsTable)
{
    // With the boolean, the inversion and the UV map all off, the rows that hang on them have no
    // value, as the table's list of empty rows expects.
    SetInt(OptItemTag(Opt::kPolygonsNurbs), 0);
    SetInt(form_cells::BoolOptTag(BoolObjOpt::kBoolMode), 0);
    SetInt(ArcsecOptTag(ArcsecObjOpt::kInvert), 0);
    options->primitiveUV.Active = 0;
    options->primitiveUV.RealWorld = 0;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ArcSectionTool), 0);
    auto* d = Record<st_ArcSectionData>(run);
    // The depth type is a tag of the tool itself and not one of the options above, so it can be
    // set only once the tool exists.
    SetInt(d->tool->TagValueAt(CsTool::kDepthType), 0);
    const XPanelTable table{
        "arc section",
        {{0x8400, "Sketch Color", "iPopChoice", "integer"},
         {0x8402, "Surface", "iPopChoice", "integer"},
         {0x8404, "Geometry Type", "iChoice", "integer"},
         {0x8407, "Polygon Boolean", "iChoice", "integer"},
         {0x8408, "Reduce", "iBoolean", "integer"},
         {0x800f, "Sides per Segment", "integer", "integer"},
         {0x8010, "Inverted Mode", "iBoolean", "integer"},
         {0x8011, "Inverted Radius", "distance", "distance"},
         {0x8012, "Mode", "iChoice", "integer"},
         {0x8015, "Center", "distance3", "distance3"},
         {0x8016, "Radius", "distance", "distance"},
         {0x8017, "Angle", "angle", "angle"},
         {0x8018, "", "iChoice", "integer"},
         {0x8019, "Depth", "distance", "distance"},
         {0x8410, "Make UV Map", "iBoolean", "integer"},
         {0x8411, "Real-World Size", "iBoolean", "integer"},
         {0x8412, "U Size", "distance", "distance"},
         {0x8413, "V Size", "distance", "distance"},
         {0x8020, "Show Dimension", "iBoolean", "integer"},
         {0x8021, "Show Angle", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList,
         kLwXpDivider, kLwXpDivider, kLwXpDivider, kLwXpDivider},
        // Boolean off, not inverted, no centre before a click, 2D, no UV map.
        {0x8408, 0x8011, 0x8015, 0x8019, 0x8411, 0x8412, 0x8413},
        {{0x800f, S::Int, {0}, 2, {1}, true, 1, 1},        {0x800f, S::Int, {-3}, 2, {1}, true, 1, 1},
         {0x800f, S::Int, {5000}, 2, {1024}, true, 1, 1},  {0x8407, S::Int, {-1}, 2, {3}, true, 1, 1},
         {0x8408, S::Int, {4}, 2, {1}, true, 1, 1},        {0x8010, S::Int, {1}, 2, {1}, true, 1, 1},
         {0x8011, S::Double, {-1}, 2, {0}, true, 1, 1},    {0x8011, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
         {0x8012, S::Int, {4}, 2, {1}, true, 1, 1},        {0x8016, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
         {0x8017, S::Double, {0.7}, 2, {0.7}, true, 1, 1}, {0x8018, S::Int, {-1}, 2, {1}, true, 1, 1},
         {0x8019, S::Double, {0.4}, 2, {0.4}, true, 1, 1}, {0x8019, S::Double, {kNaN}, 0, {}, false, 0, 0},
         {0x8411, S::Int, {1}, 0, {}, false, 0, 0},        {0x8410, S::Int, {1}, 2, {1}, true, 1, 1},
         {0x8411, S::Int, {1}, 2, {1}, true, 1, 1},        {0x8412, S::Double, {-2}, 2, {0}, true, 1, 1},
         {0x8413, S::Double, {0.5}, 2, {0.5}, true, 1, 1}, {0x8020, S::Int, {3}, 2, {1}, true, 1, 1},
         {0x8021, S::Int, {0}, 2, {0}, true, 1, 1},        {0x8404, S::Int, {-1}, 2, {1}, true, 1, 1},
         {0x8404, S::Int, {2}, 2, {0}, true, 1, 1},        {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0}},
    };
    ASSERT_EQ(table.rows.size(), 20u);
    // The order of the sets counts. "Real-World Size" is refused with 0 while the UV map is off
    // and taken with 2 after 0x8410 has switched it on; in the same way "Inverted Mode" is
    // switched on before "Inverted Radius" is entered.
    Conform(run, table, &d->test, &d->dirty);
    // The dividers, each its own hint in the order of the rows.
    LwHostForm* form = run.Panel();
    using W = std::vector<LwXPanelHint>;
    // Fatal, because the lines below index up to 9. The first six hints belong to lists and
    // pop-ups, the last four are the dividers.
    ASSERT_EQ(form->hints.size(), 10u);
    // The hints don't follow the rows strictly: the one for "Geometry Type" comes before the one
    // for "Sketch Color".
    EXPECT_EQ(form->hints[0].words.front(), 0x8404);
    EXPECT_EQ(form->hints[1].words.front(), 0x8400);
    // A hint's words are the row ids it applies to, closed by a 0.
    EXPECT_EQ(form->hints[6].words, (W{0x8408, 0})) << "the divider below Reduce";
    EXPECT_EQ(form->hints[9].words, (W{0x8413, 0})) << "the divider below V Size";
    // Four entries, which is why the table expects -1 to be stored as 3.
    EXPECT_EQ(form->StringList(0x8407), (std::vector<std::string>{"off", "add", "sub", "int"}));
    // The entered sides show what was stored.
    int sides = -7;
    // Set writes the corrected value back through the caller's pointer, so -7 turns into 1 in the
    // variable itself. The same happens to the size below, where -4 becomes 0.
    EXPECT_EQ(run.Set(0x800f, &sides), 2);
    EXPECT_EQ(sides, 1);
    double u = -4;
    // "U Size" has a value only with the UV map on, which the table's sets have done by now.
    EXPECT_EQ(run.Set(0x8412, &u), 2);
    EXPECT_EQ(u, 0);
    // NURBS: no boolean, no UV rows.
    int one = 1;
    // Geometry type 1 is NURBS. The UV rows had values until now, so their null results come from
    // this change.
    EXPECT_EQ(run.Set(0x8404, &one), 2);
    for (std::uint32_t id : {0x8407u, 0x8410u, 0x8411u, 0x8412u, 0x8413u}) EXPECT_EQ(run.Get(id), nullptr) << id;
    ChooseSurface(run, 0x8402);
    run.Done();
}

TEST_F(ArcUVFormsTest, ArcSectionUVRowRewritesOnlyItsBytesAndTheCentreFollowsTheWorkPlane)
{
    options->primitiveUV.Active = 0;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ArcSectionTool), 0);
    // Saved again after activation, so that anything the tool changed on starting is already in
    // the first snapshot and the difference comes from the one set alone.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    const std::vector<unsigned char> before = Bytes(m_record.Text());
    int one = 1;
    EXPECT_EQ(run.Set(0x8410, &one), 2);
    const std::vector<unsigned char> after = Bytes(m_record.Text());
    // Must hold before the loop, which reads both vectors with one index.
    ASSERT_EQ(before.size(), after.size());
    // Only the four bytes from 896 to 899 may differ. Any other change is reported with its
    // offset, which leads to the option that was touched.
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_TRUE(before[k] == after[k] || (k >= 896 && k < 900)) << "byte " << k;
    // The loop passes as well when nothing was written, or when both reads came back empty; this
    // catches either case.
    EXPECT_NE(before, after);

    // An arc in the Top view, then the work plane turned 90 degrees about Z: the centre typed
    // there moves the tool's origin to the converted world point.
    auto* d = Record<st_ArcSectionData>(run);
    run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
    run.Down(LwEventBuilder::Top({0, 0, 2}, 0.01));
    // The pointer leads to the tool's own work plane, so the changes below act on the live tool.
    Ucs* ucs = d->tool->WorkUcsM();
    ASSERT_NE(ucs, nullptr);
    ucs->m_csys.I = V3(0, 1, 0);
    ucs->m_csys.J = V3(-1, 0, 0);
    ucs->m_csys.K = V3(0, 0, 1);
    ucs->m_csys.origin = V3(0, 0, 0);
    ucs->m_defined = true;
    double centre[3] = {1, 0, 0};
    EXPECT_EQ(run.Set(0x8015, centre), 2);
    CSys<double> cs;
    ASSERT_TRUE(d->tool->CalcToolCSys(cs));
    EXPECT_NEAR((cs.origin - V3(0, 1, 0)).Length(), 0, 1e-9);
    // The row must show the work-plane coordinates again. Had it returned the world point,
    // shown[0] would be 0 and shown[1] would be 1.
    const double* shown = static_cast<const double*>(run.Get(0x8015));
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown[0], 1, 1e-9);
    EXPECT_NEAR(shown[1], 0, 1e-9);
    // One NaN among the three is enough for the whole triple to be refused.
    double bad[3] = {0, kNaN, 0};
    EXPECT_EQ(run.Set(0x8015, bad), 0);
    run.End(false);
    run.Done();
}

TEST_F(ArcUVFormsTest, RectangleUVFormConformsToItsTable)
{
    // Mapping mode 0 is "Polygon". With it the threshold, angle and back projection have no value,
    // and without an applied surface neither has the surface row.
    SetInt(uv_tool::OptTag(Opt::kRectUV, RectUVOpt::kUvMode), 0);
    ASSERT_TRUE(form_cells::StoreBool(uv_tool::OptTag(Opt::kUtilUV, UVUtilOpt::kApply), false));
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_RectangleUVTool), 0);
    auto* d = Record<st_RectangleUVData>(run);
    const XPanelTable table{
        "rectangle UV",
        {{0x8400, "Sketch Color", "iPopChoice", "integer"},
         {0x8401, "Apply Surface", "iBoolean", "integer"},
         {0x8402, "Surface", "iPopChoice", "integer"},
         {0x8010, "Mapping Mode", "iChoice", "integer"},
         {0x8011, "Plane Thresh", "percent", "percent"},
         {0x8012, "Project Angle", "angle", "angle"},
         {0x8013, "Back Projection", "iBoolean", "integer"},
         {0x8014, "Rect Mode", "iChoice", "integer"},
         {0x8015, "Size U", "distance", "distance"},
         {0x8016, "Size V", "distance", "distance"},
         {0x8017, "Fix", "iBoolean", "integer"},
         {0x8018, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpMin, kLwXpMin, kLwXpMin, kLwXpMin, kLwXpPopFuncs,
         kLwXpDivider},
        // "Polygon" mode and no surface applied.
        {0x8402, 0x8011, 0x8012, 0x8013},
        {{0x8010, S::Int, {5}, 2, {2}, true, 1, 1},
         {0x8012, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
         {0x8013, S::Int, {3}, 2, {1}, true, 1, 1},
         {0x8010, S::Int, {-1}, 2, {2}, true, 1, 1},
         {0x8010, S::Int, {1}, 2, {1}, true, 1, 1},
         {0x8011, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
         {0x8011, S::Double, {kNaN}, 0, {}, false, 0, 0},
         {0x8014, S::Int, {4}, 2, {1}, true, 1, 1},
         {0x8015, S::Double, {2}, 2, {2}, true, 1, 1},
         {0x8016, S::Double, {-INFINITY}, 0, {}, false, 0, 0},
         {0x8017, S::Int, {7}, 2, {1}, true, 1, 1},
         {0x8018, S::Int, {2}, 2, {1}, true, 1, 1},
         {0x8401, S::Int, {9}, 2, {1}, true, 1, 1},
         {0x8400, S::Int, {13}, 0, {}, false, 0, 0},
         {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0}},
    };
    ASSERT_EQ(table.rows.size(), 12u);
    // The sets switch the mode before they enter a row that hangs on it: 5 wraps to 2, "Proj",
    // ahead of the angle and the back projection, and 1, "Plane", comes ahead of the threshold.
    Conform(run, table, &d->test, &d->dirty);
    LwHostForm* form = run.Panel();
    EXPECT_EQ(form->StringList(0x8010), (std::vector<std::string>{"Polygon", "Plane", "Proj"}));
    EXPECT_EQ(form->StringList(0x8014), (std::vector<std::string>{"Center", "Corner", "Rotate"}));
    using W = std::vector<LwXPanelHint>;
    ASSERT_EQ(form->hints.size(), 9u);
    EXPECT_EQ(form->hints[3].words, (W{0x8011, 0}));
    // One divider hint can serve several rows; this one lists three ids before the closing 0.
    EXPECT_EQ(form->hints[8].words, (W{0x8402, 0x8013, 0x8017, 0}));
    // Mode "Plane": the threshold only; "Proj": the angle and back projection only.
    for (int mode : {1, 2}) {
        // Fatal, since the three checks below mean nothing unless the mode was taken. The loop
        // ends on 2, which leaves "Back Projection" with a value for the switches below.
        ASSERT_EQ(run.Set(0x8010, &mode), 2);
        EXPECT_EQ(run.Get(0x8011) != nullptr, mode == 1);
        EXPECT_EQ(run.Get(0x8012) != nullptr, mode == 2);
        EXPECT_EQ(run.Get(0x8013) != nullptr, mode == 2);
    }
    // The two switches' values stay right side by side.
    int on = 1, off = 0;
    ASSERT_EQ(run.Set(0x8401, &on), 2);
    ASSERT_EQ(run.Set(0x8013, &off), 2);
    // Both pointers are fetched before either is read. If the two rows shared one int, the second
    // Get would overwrite what the first one points to; different values, 1 and 0, make that
    // visible.
    const int* apply = static_cast<const int*>(run.Get(0x8401));
    const int* back = static_cast<const int*>(run.Get(0x8013));
    ASSERT_NE(apply, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(apply, back);
    EXPECT_EQ(*apply, 1);
    EXPECT_EQ(*back, 0);
    // Works only because "Apply Surface" was switched on above; the surface row has no value
    // without it.
    ChooseSurface(run, 0x8402);
    EXPECT_NE(run.Get(0x8402), nullptr);
    ASSERT_EQ(run.Set(0x8401, &off), 2);
    EXPECT_EQ(run.Get(0x8402), nullptr) << "no surface while none is applied";
    run.Done();
}

TEST_F(ArcUVFormsTest, EveryRowTakesHostileValues)
{
    *StairsOptTag(StairsOpt::kHeightType)->IntDirt() = 1;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    const struct {
        const char* name;
        LwActivateFunc activate;
    } tools[] = {{"arc stair", &Activate_q_ArcStairTool},
                 {"arc section", &Activate_q_ArcSectionTool},
                 {"rectangle UV", &Activate_q_RectangleUVTool}};
    for (const auto& t : tools) {
        // Each tool has its own run, but all three share the host and the options, so a later tool
        // starts from whatever the values entered before it have left there.
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(t.activate), 0) << t.name;
        // The clicks come before the values, so that the tools have something to rebuild and rows
        // that are empty before a click, like the arc section's "Center", are tested too.
        run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({0, 0, 2}, 0.01));
        Hostile(run, t.name);
        run.End(false);
        run.Done();
    }
}

// Values typed into the arc section's form build: the depth raises the section to it, the sides
// per segment divide its arc.
TEST_F(ArcUVFormsTest, ArcSectionTypedDepthAndSidesBuild)
{
    // Polygon geometry, no boolean and no inversion, so that the finished faces can be measured
    // directly.
    SetInt(OptItemTag(Opt::kPolygonsNurbs), 0);
    SetInt(form_cells::BoolOptTag(BoolObjOpt::kBoolMode), 0);
    SetInt(ArcsecOptTag(ArcsecObjOpt::kInvert), 0);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    std::size_t points[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        // Removes the fixture's triangles and the result of the first pass. Otherwise the second
        // pass would also measure the faces of the first.
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ArcSectionTool), 0);
        // The int named three is the index of "3D" in the depth type list, which is 1.
        int mode = ArcTool::kModeAngle, three = 1, sides = k == 0 ? 4 : 8;
        double depth = 0.75;
        ASSERT_EQ(run.Set(kArcSecMode, &mode), 2);
        // The depth type goes before the depth, because the depth row has no value in 2D.
        ASSERT_EQ(run.Set(kArcSecDepthType, &three), 2);
        ASSERT_EQ(run.Set(kArcSecDepth, &depth), 2);
        ASSERT_EQ(run.Set(kArcSecSides, &sides), 2);
        run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({0, 0, 2}, 0.01));
        run.Step();
        run.End(true);
        run.Done();
        double top = -1e300;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != LwMeshBuilder::kFace) continue;
            for (LwPntID id : p->ids) top = std::max(top, static_cast<const LwCorePoint*>(id)->xyz[1]);
            // The face with the most points is taken as the cap. With n sides it has n + 1 points
            // on the arc and the centre: 4 sides give 6 and 8 sides give 10, hence the difference
            // of 4 expected after the loop.
            points[k] = std::max(points[k], p->ids.size());
        }
        EXPECT_NEAR(top, 0.75, 1e-9) << sides;
    }
    // The cap of the pie: its centre and one more point per side.
    EXPECT_EQ(points[1], points[0] + 4);
}
