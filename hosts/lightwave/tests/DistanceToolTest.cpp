// The distance tool through the tool-run driver in the Top view: the dimension polygon and its
// tags read back from the mesh, the label drawn while nothing is kept, "flip side", the running
// total over the selected dimensions and the form's table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/q_DistanceTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
std::string TagOf(LwPolygonHandle p, std::uint32_t tag)
{
    const auto f = p->tags.find(tag);
    return f == p->tags.end() ? "<none>" : f->second;
}
LwVec3 PointOf(LwPntID id)
{
    const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
    return {q->xyz[0], q->xyz[1], q->xyz[2]};
}
}  // namespace

// The activation loads the options from their files: each case sets its options after it.
class DistanceTool : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    static st_DistanceData* Rec(LwToolRun& run) { return static_cast<st_DistanceData*>(run.Tool().instance); }
    // Two presses in the Top view make a measure: the first places the pivot and the second the
    // end. The order matters, as the pivot becomes the first point of the dimension.
    static void Measure(LwToolRun& run, const LwVec3& from, const LwVec3& to)
    {
        run.Down(LwEventBuilder::Top(from, 0.01));
        run.Down(LwEventBuilder::Top(to, 0.01));
    }
    static void SetUnit(LwToolRun& run, int v) { EXPECT_EQ(run.Set(kDistUnit, &v), 2); }
    // The result of Get is used without a null check, so call this only after a measure. Two
    // points in the same place are fine and give 0.
    static double DistOf(LwToolRun& run) { return *static_cast<double*>(run.Get(kDistDistance)); }
    std::vector<LwPolygonHandle> Dims() const { return m_host.polygons.Polygons(kLwTypeWDIM); }
    LwHost m_host;
};

TEST_F(DistanceTool, TheMeasureIsKeptAsATaggedDimension)
{
    struct Case {
        const char* name;
        int colour;  // stored as the options file may hold it
        int unit;
        LwVec3 end;
        int permanent;
        std::string colr, unitText;  // "" : no dimension written
    } cases[] = {
        {"default colour", 5, 0, {3, 0, 4}, 1, "Brown", "0"},
        {"no colour", -1, 0, {3, 0, 4}, 1, "<none>", "0"},
        {"colour past the table", 13, 0, {3, 0, 4}, 1, "<none>", "0"},
        {"colour far past the table", 99, 0, {3, 0, 4}, 1, "<none>", "0"},
        {"first colour, last unit", 0, 12, {3, 0, 4}, 1, "Black", "12"},
        {"end on the pivot", 5, 0, {0, 0, 0}, 1, "", ""},
        {"not permanent", 5, 0, {3, 0, 4}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a host of its own, so the mesh starts empty and a point count of 0 really
        // means that nothing was left behind.
        LwHost host;
        host.MakeCurrent();
        {
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(&Activate_q_DistanceTool), 0);
            // The address comparison is true only for the first element. Defaults are checked
            // there alone, since each case then changes the options and a later activation may
            // load changed ones.
            if (&c == cases) {
                EXPECT_EQ(options->measureSketchColor, 5) << "the default";
                EXPECT_EQ(options->distancePermanentDimension, 1) << "the default";
            }
            SetUnit(run, c.unit);
            // The colour is written into the options directly because the form refuses 13, while
            // this test needs values that an options file could still hold.
            options->measureSketchColor = c.colour;
            options->distancePermanentDimension = c.permanent;
            Measure(run, {0, 0, 0}, c.end);
            // The end (3, 0, 4) lies at sqrt(9 + 16) = 5 from the pivot. The only case with x = 0
            // ends on the pivot itself and measures 0.
            const double want = c.end[0] == 0 ? 0.0 : 5.0;
            EXPECT_NEAR(DistOf(run), want, 1e-9);
            run.End(true);
            run.Done();
        }
        const std::vector<LwPolygonHandle> dims = host.polygons.Polygons(kLwTypeWDIM);
        // A case without an expected colour expects no dimension at all, and no stray points
        // either: a measure of no length or one that isn't permanent must leave the mesh empty.
        if (c.colr.empty()) {
            EXPECT_TRUE(dims.empty());
            EXPECT_EQ(host.polygons.PointCount(), 0);
            continue;
        }
        ASSERT_EQ(dims.size(), 1u);
        ASSERT_EQ(dims[0]->ids.size(), 2u);
        EXPECT_EQ(PointOf(dims[0]->ids[0]), (LwVec3{0, 0, 0})) << "the pivot first";
        EXPECT_EQ(PointOf(dims[0]->ids[1]), (LwVec3{3, 0, 4}));
        ASSERT_NE(dims[0]->surface, nullptr);
        EXPECT_EQ(dims[0]->surface->name, "Dimension");
        // Colour 5 is written as "Brown" and 0 as "Black". An index outside the table, such as -1,
        // 13 or 99, leaves the colour tag out, but the dimension and its unit tag are still
        // written.
        EXPECT_EQ(TagOf(dims[0], kLwTagCOLR), c.colr);
        EXPECT_EQ(TagOf(dims[0], kLwTagUNIT), c.unitText);
    }
    // The hosts of the cases are gone by now, so the fixture's host is made current again before
    // the teardown.
    m_host.MakeCurrent();
}

TEST_F(DistanceTool, UnitTextOfEverySystem)
{
    char text[8];
    // Units 0 to 12 are written as their number and anything outside falls back to "0". The
    // largest input, 1 << 30, has ten digits and would not fit the 8-byte buffer if it were
    // printed as it is.
    const std::pair<int, const char*> cases[] = {{0, "0"}, {1, "1"}, {12, "12"}, {13, "0"}, {-1, "0"}, {1 << 30, "0"}};
    for (const auto& [system, want] : cases) {
        DistanceUnitText(system, text);
        EXPECT_STREQ(text, want) << system;
    }
}

TEST_F(DistanceTool, TheLabelIsDrawnOnlyWhileNothingIsKept)
{
    struct Case {
        int permanent, unit;
        // The same 5 m reads as 16.40 ft in unit 1, since 5 / 0.3048 = 16.404. With a permanent
        // dimension no label is expected.
        std::vector<std::string> labels;
    } cases[] = {{0, 0, {"5.00[m]"}}, {0, 1, {"16.40[ft]"}}, {1, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.permanent) + " " + std::to_string(c.unit));
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_DistanceTool), 0);
        SetUnit(run, c.unit);
        options->distancePermanentDimension = c.permanent;
        Measure(run, {0, 0, 0}, {3, 0, 4});
        LwRecWireDraw draw;
        // The drawing uses the same view and the same scale of 0.01 as the presses in Measure.
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        std::vector<std::string> labels;
        // Texts that are just "x" or "y" are left out, so that only the measure's label is
        // compared.
        for (const LwRecWireDraw::Call& k : draw.calls)
            if (k.primitive == LwRecWireDraw::Text && k.text != "x" && k.text != "y") labels.push_back(k.text);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(run.Dirty(), 0) << "drawn";
        // End(false) drops the result, so even the permanent case adds no dimension and the mesh
        // is still empty after the loop.
        run.End(false);
        run.Done();
    }
    EXPECT_TRUE(Dims().empty());
}

TEST_F(DistanceTool, FlipSideSwapsThePoints)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_DistanceTool), 0);
    options->distancePermanentDimension = 1;
    Measure(run, {0, 0, 0}, {3, 0, 4});
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_DistanceData* d = Rec(run);
    EXPECT_EQ(form->GetData(kDistFlip), d) << "the record as the button's data";
    // The flag is cleared first, so the update request seen after the press can only come from the
    // button.
    d->test = 0;
    EXPECT_TRUE(form->Press(kDistFlip));
    EXPECT_EQ(d->test, kLwTestUpdate);
    // The button only asks for an update; the points are looked at after this Step. The pivot is
    // then at (3, 0, 4) and the distance is still 5, because only the roles of the two points
    // change.
    run.Step();
    ASSERT_NE(d->tool->m_pivotHnd.Obj(), nullptr);
    const Vec3<double> pivot = d->tool->m_pivotHnd.Obj()->m_pos;
    EXPECT_NEAR((pivot - Vec3<double>(3, 0, 4)).Length(), 0, 1e-12);
    EXPECT_NEAR(DistOf(run), 5, 1e-9);
    run.End(true);
    run.Done();
    const std::vector<LwPolygonHandle> dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(PointOf(dims[0]->ids[0]), (LwVec3{3, 0, 4})) << "the flipped pivot first";
    EXPECT_EQ(PointOf(dims[0]->ids[1]), (LwVec3{0, 0, 0}));
}

TEST_F(DistanceTool, TheTotalCountsSelectedTwoPointDimensions)
{
    {
        LwMeshBuilder b(m_host.polygons);
        b.WithSurface("Dimension");
        b.SelectPolygon(b.PolygonAt(kLwTypeWDIM, {{0, 0, 0}, {3, 0, 4}}));             // 5, counted
        b.SelectPolygon(b.PolygonAt(kLwTypeWDIM, {{0, 0, 0}, {9, 0, 0}, {9, 0, 9}}));  // three points
        b.PolygonAt(kLwTypeWDIM, {{0, 0, 0}, {0, 0, 7}});                              // not selected
    }
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_DistanceTool), 0);
    options->distancePermanentDimension = 0;
    Measure(run, {0, 0, 0}, {2, 0, 0});
    run.Step();
    const double* total = static_cast<double*>(run.Get(kDistTotal));
    ASSERT_NE(total, nullptr);
    // The total is the one selected two-point dimension, 5, plus the current measure, 2. The
    // unselected dimension of length 7 and the one with three points add nothing.
    EXPECT_NEAR(*total, 7, 1e-9);
    // A typed total changes only the current measure: 6 - 5 leaves 1. The direction stays along x,
    // so the offset becomes (1, 0, 0).
    double typed = 6;
    EXPECT_EQ(run.Set(kDistTotal, &typed), 2);
    run.Step();
    EXPECT_NEAR(DistOf(run), 1, 1e-9);
    const double* offset = static_cast<double*>(run.Get(kDistOffset));
    ASSERT_NE(offset, nullptr);
    EXPECT_NEAR(offset[0], 1, 1e-9);
    EXPECT_NEAR(offset[1], 0, 1e-9);
    EXPECT_NEAR(offset[2], 0, 1e-9);
    // A total of 4 is less than the 5 already selected. The measure stops at 0 and doesn't become
    // -1, and without a length the offset row has no value.
    typed = 4;
    EXPECT_EQ(run.Set(kDistTotal, &typed), 2);
    run.Step();
    EXPECT_NEAR(DistOf(run), 0, 1e-9);
    EXPECT_EQ(run.Get(kDistOffset), nullptr) << "no offset without a distance";
    typed = std::nan("");
    EXPECT_EQ(run.Set(kDistTotal, &typed), 0);
    run.End(false);
    run.Done();
}

TEST_F(DistanceTool, FormConformsToItsTable)
{
    using S = XPanelSet;
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_DistanceTool), 0);
    st_DistanceData* d = Rec(run);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    // The current options are saved before the table runs, so the files it is given exist and
    // match the form's starting values.
    EXPECT_EQ(SaveOptions(options, g_opt), 1);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    const double inf = HUGE_VAL;
    // The unit wraps over its 13 values, so 13 becomes 0 and -1 becomes 12. The sketch colour
    // accepts -1 to 12 and refuses -2 and 13. An infinite distance or total is refused, and one
    // infinite component is enough to refuse a whole offset. Offset and flip have no value yet,
    // because nothing has been measured.
    const XPanelTable table{
        "distance",
        {{kDistSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kDistOffset, "Offset", "distance3", "distance3"},
         {kDistDistance, "Distance", "distance", "distance"},
         {kDistFlip, "flip side", "vButton", "integer"},
         {kDistTotal, "Total Distance", "distance", "distance"},
         {kDistUnit, "dimension unit", "iChoice", "integer"},
         {kDistPermanent, "permanent dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpButton, kLwXpDivider},
        {kDistOffset, kDistFlip},
        {
            {kDistUnit, S::Int, {13}, 2, {0}, true, 1, 1},
            {kDistUnit, S::Int, {-1}, 2, {12}, true, 1, 1},
            {kDistUnit, S::Int, {1}, 2, {1}, true, 1, 1},
            {kDistSketchColor, S::Int, {13}, 0, {0}, false, 0, 0},
            {kDistSketchColor, S::Int, {-2}, 0, {0}, false, 0, 0},
            {kDistSketchColor, S::Int, {-1}, 2, {-1}, true, 1, 1},
            {kDistSketchColor, S::Int, {12}, 2, {12}, true, 1, 1},
            {kDistPermanent, S::Int, {0}, 2, {0}, true, 1, 1},
            {kDistDistance, S::Double, {inf}, 0, {0}, false, 0, 0},
            {kDistTotal, S::Double, {inf}, 0, {0}, false, 0, 0},
            {kDistOffset, S::Double3, {0, 0, inf}, 0, {0}, false, 0, 0},
            {0x8007, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kDistUnit), (std::vector<std::string>{"SI", "English"}));
    EXPECT_EQ(form->StringList(kDistSketchColor).size(), std::size_t(kSketchColorCount));
    EXPECT_EQ(form->StringList(kDistSketchColor)[5], sketchCOLORname[5]);
    // The word list of the last hint ends with 0, which is part of the expected value.
    EXPECT_EQ(form->hints.back().words, (std::vector<LwXPanelHint>{kDistSketchColor, kDistFlip, kDistTotal, 0}));
    // A typed offset moves the end to the pivot plus the vector.
    Measure(run, {0, 0, 0}, {3, 0, 4});
    const double offset[3] = {0, 0, 2};
    // The cast is there because Set takes a pointer to non-const data. The pivot is at the origin,
    // so the offset (0, 0, 2) is also the end's position and the distance becomes 2.
    EXPECT_EQ(run.Set(kDistOffset, const_cast<double*>(offset)), 2);
    run.Step();
    const Hnd* end = d->tool->m_dirHnd.Obj();
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR((end->m_pos - Vec3<double>(0, 0, 2)).Length(), 0, 1e-12);
    EXPECT_NEAR(DistOf(run), 2, 1e-9);
    // The table leaves the unit at 1, so it is set back to 0 before the tool ends.
    SetUnit(run, 0);
    run.End(false);
    run.Done();
}
