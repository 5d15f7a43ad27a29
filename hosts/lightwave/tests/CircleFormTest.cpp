// The Circle tool's form in the headless Modeler: its table, its rows per state of the tool, and
// a typed base mode and radius B building the ellipse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/CircleLwTool.h"
#include "hosts/lightwave/classic/CylinderTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/tests/CircleSprayFormTables.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using V3 = Vec3<double>;
using D = st_CircleData;

// Writes through the tag's dirtying accessor. The assertion on a null tag leaves only this helper,
// so the calling test is marked failed but keeps running.
void SetTag(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    *t->IntDirt() = v;
}
// A missing tag yields -99, which no expectation here asks for, so the comparison fails cleanly
// instead of dereferencing null.
int TagInt(Tag* t) { return t ? t->Int() : -99; }

}  // namespace

class CircleFormTest : public LwModuleTest {
protected:
    // The base set-up runs first, then this fixture's host is made current before a tool is
    // activated on it. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    // The cast is unchecked: call it only after Start has activated the Circle tool on this run.
    static D* Rec(LwToolRun& run) { return static_cast<D*>(run.Tool().instance); }
    // Puts the circle mode and the three boolean options at 0 after activation and saves them, so
    // values left by another test cannot change which rows are shown. The tests' first
    // expectations (radius mode, booleans off) rest on this.
    void Start(LwToolRun& run)
    {
        ASSERT_EQ(run.Activate(&Activate_q_CircleTool), 0);
        SetTag(CircOptTag(CircObjOpt::kMode), 0);
        SetTag(PrimOptTag(PrimOpt::kCurBoolean), 0);
        SetTag(PrimOptTag(PrimOpt::kCurPolBoolean), 0);
        SetTag(PrimOptTag(PrimOpt::kCurUcsPol), 0);
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The centre, then the radius point, in the Top view.
    static void Circle(LwToolRun& run, const LwVec3& centre, const LwVec3& radius)
    {
        // The distance between the two clicks becomes radius A: centre {0, 0, 0} and second click
        // {1, 0, 0} read back as 1.
        run.Down(LwEventBuilder::Top(centre, 0.01));
        run.Down(LwEventBuilder::Top(radius, 0.01));
    }
    // Every live 'CUR2' polygon decoded.
    std::vector<std::unique_ptr<Cur>> Curves()
    {
        std::vector<std::unique_ptr<Cur>> out;
        LwElements back;
        // The mesh is read inside an edit session that is aborted at the end, since nothing is
        // written. The live list must be walked before that abort.
        back.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        DynamicArray<int> map;
        map.ReAlloc(back.PntCount());
        // One entry per point read, with -1 marking a point that has no counterpart in m_points
        // yet.
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        const auto& live = m_host.polygons.Live();
        // The position in the live list doubles as the polygon index for the reader, so other
        // polygon types are skipped without renumbering. A curve that could not be acquired stays
        // in the result as null, which is why callers check the pointer as well as the count.
        for (std::size_t k = 0; k < live.size(); ++k)
            if (live[k]->type == kLwTypeCUR2) out.emplace_back(back.AcquireNCur2(m_points, int(k), map));
        m_host.AbortEdit();
        return out;
    }
    LwHost m_host;
    Points<double> m_points;
    Path<char> m_record, m_tree;
};

// Compares the form with its table, then checks what the table does not hold: the texts of the
// choices, the words inside the hints and the absence of user data.
TEST_F(CircleFormTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    Start(run);
    D* d = Rec(run);
    EXPECT_EQ(run.Tool().tool->panel, &PanelCircle);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // Each returned string is one difference, reported without stopping, so a single run lists
    // them all. The record's two counters are handed over so that the table's expected callback
    // counts can be checked.
    for (const std::string& diff :
         XPanelConformance(*form, CircleFormTable(), {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    using Texts = std::vector<std::string>;
    Texts colours;
    for (int k = 0; k < kSketchColorCount; ++k) colours.emplace_back(sketchCOLORname[k]);
    EXPECT_EQ(form->StringList(kCircSketchColor), colours);
    EXPECT_EQ(form->StringList(kCircBoolGeometry), (Texts{"curves", "polygons"}));
    EXPECT_EQ(form->StringList(kCircBoolMode), (Texts{"off", "add", "sub", "int", "cut"}));
    EXPECT_EQ(form->StringList(kCircBaseMode), (Texts{"Radius", "Diameter", "3point", "Elliptic"}));
    // The hints' words in order: the lists' ids, the base mode's value 1, the dividers.
    std::vector<std::uint32_t> lists, dividers;
    std::vector<LwXPanelHint> value;
    // Only the first word of a string list hint is kept, and zero words of a divider are dropped.
    // Order is part of the comparison, so moving a control in the form changes the expected
    // vectors.
    for (const LwHostForm::Hint& h : form->hints) {
        if (h.tag == kLwXpStringList) lists.push_back(std::uint32_t(h.words[0]));
        if (h.tag == kLwXpValue) value = h.words;
        if (h.tag == kLwXpDivider)
            for (LwXPanelHint w : h.words)
                if (w) dividers.push_back(std::uint32_t(w));
    }
    EXPECT_EQ(lists, (std::vector<std::uint32_t>{kCircSketchColor, kCircBoolGeometry, kCircBoolMode, kCircBaseMode}));
    EXPECT_EQ(value, (std::vector<LwXPanelHint>{kCircBaseMode, 1}));
    EXPECT_EQ(dividers, (std::vector<std::uint32_t>{kCircPolygon, kCircFreezeErr, kCircRadiusB}));
    // No user data on any control.
    for (const LwHostForm::Control& c : form->controls) EXPECT_EQ(c.userData, nullptr) << std::hex << c.id;
    // A second form from the tables kept: the same controls, and it conforms as well.
    LwXPanel* again = PanelCircle(d);
    ASSERT_NE(again, nullptr);
    LwHostForm* second = m_host.FormOf(again);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, form);
    // Must be fatal, because the loop below indexes both forms with the same k and a shorter
    // second form would be read past its end.
    ASSERT_EQ(second->controls.size(), form->controls.size());
    for (std::size_t k = 0; k < form->controls.size(); ++k) {
        EXPECT_EQ(second->controls[k].label, form->controls[k].label);
        EXPECT_EQ(second->controls[k].ctrlClass, form->controls[k].ctrlClass);
    }
    EXPECT_EQ(second->StringList(kCircBaseMode), form->StringList(kCircBaseMode));
    run.Done();
}

// One run through the tool's states: each row's step taken first, then its set (answer -1: none)
// and what the row shows after it.
TEST_F(CircleFormTest, RowsPerStateAndTheirStores)
{
    LwToolRun run(m_host);
    Start(run);
    D* d = Rec(run);
    ASSERT_NE(run.Panel(), nullptr);
    enum Step { kNone, kClick, kPolygonsBoolean, kCurvesBoolean };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rows share one tool and depend on those before them, so they cannot be reordered freely.
    // Radius B, for example, first shows radius A's 1, is typed as 0.5, and still shows 0.5 after
    // radius A becomes 2. Integers are kept in the double field too. Choices wrap: base mode 6
    // gives 2 and -5 gives 3 (modulo 4); boolean mode 4 gives 0 with polygons (modulo 4) but stays
    // 4 with curves (modulo 5).
    struct Row {
        const char* what;
        Step step;
        std::uint32_t id;
        bool isDouble;
        double in;
        int answer;
        bool shown;
        double value;  // -1: a tenth of the pixel size
    } rows[] = {
        {"radius A before the first click", kNone, kCircRadiusA, true, 0, -1, false, 0},
        {"centre before the first click", kNone, kCircCenter, true, 0, -1, false, 0},
        {"elliptic without a circle", kNone, kCircBaseMode, false, 3, 2, true, 3},
        {"radius B without a circle", kNone, kCircRadiusB, true, 0, -1, false, 0},
        {"base mode 6", kNone, kCircBaseMode, false, 6, 2, true, 2},
        {"base mode -1", kNone, kCircBaseMode, false, -1, 2, true, 3},
        {"base mode -5", kNone, kCircBaseMode, false, -5, 2, true, 3},
        {"radius mode", kNone, kCircBaseMode, false, 0, 2, true, 0},
        {"radius A of the circle", kClick, kCircRadiusA, true, 0, -1, true, 1},
        {"radius B outside elliptic", kNone, kCircRadiusB, true, 0, -1, false, 0},
        {"elliptic with a circle", kNone, kCircBaseMode, false, 3, 2, true, 3},
        {"radius B takes radius A", kNone, kCircRadiusB, true, 0, -1, true, 1},
        {"radius B typed", kNone, kCircRadiusB, true, 0.5, 2, true, 0.5},
        {"radius A typed", kNone, kCircRadiusA, true, 2, 2, true, 2},
        {"radius A NaN", kNone, kCircRadiusA, true, nan, 0, true, 2},
        {"radius B infinite", kNone, kCircRadiusB, true, HUGE_VAL, 0, true, 0.5},
        {"freeze error with the booleans off", kNone, kCircFreezeErr, true, 0, -1, false, 0},
        {"freeze error's floor", kPolygonsBoolean, kCircFreezeErr, true, 0, 2, true, -1},
        {"freeze error typed", kNone, kCircFreezeErr, true, 0.25, 2, true, 0.25},
        {"freeze error NaN", kNone, kCircFreezeErr, true, nan, 0, true, 0.25},
        {"cut with polygons", kNone, kCircBoolMode, false, 4, 2, true, 0},
        {"sub with polygons", kNone, kCircBoolMode, false, 2, 2, true, 2},
        {"9 with polygons: as typed, modulo 4", kNone, kCircBoolMode, false, 9, 2, true, 1},
        {"-2 with polygons", kNone, kCircBoolMode, false, -2, 2, true, 2},
        {"freeze error with curves", kCurvesBoolean, kCircFreezeErr, true, 0, -1, false, 0},
        {"cut with curves", kNone, kCircBoolMode, false, 4, 2, true, 4},
        {"-1 with curves", kNone, kCircBoolMode, false, -1, 2, true, 4},
        {"show radius on", kNone, kCircShowDim, false, 7, 2, true, 1},
    };
    for (const Row& r : rows) {
        // The curves step clears only the polygon switch and relies on an earlier polygons step
        // having turned the boolean itself on.
        switch (r.step) {
            case kClick:
                Circle(run, {0, 0, 0}, {1, 0, 0});
                break;
            case kPolygonsBoolean:
                SetTag(PrimOptTag(PrimOpt::kCurBoolean), 1);
                SetTag(PrimOptTag(PrimOpt::kCurPolBoolean), 1);
                break;
            case kCurvesBoolean:
                SetTag(PrimOptTag(PrimOpt::kCurPolBoolean), 0);
                break;
            case kNone:
                break;
        }
        if (r.answer != -1) {
            // Cleared for each set, so a count of 1 means exactly one callback from this row. A
            // refused value (answer 0) must leave both at 0.
            d->test = d->dirty = 0;
            // Double rows get a plain 0 here, since converting their NaN or infinity to int would
            // be undefined behaviour.
            const int iv = r.isDouble ? 0 : int(r.in);
            const double dv[3] = {r.in, r.in, r.in};
            void* value = r.isDouble ? const_cast<double*>(dv) : static_cast<void*>(const_cast<int*>(&iv));
            EXPECT_EQ(SetCircle(d, r.id, value), r.answer) << r.what;
            EXPECT_EQ(d->test, r.answer ? 1 : 0) << r.what;
            EXPECT_EQ(d->dirty, r.answer ? 1 : 0) << r.what;
        }
        const void* got = GetCircle(d, r.id);
        // Fatal, as later rows build on this state. It also ensures that a null pointer gets past
        // this line only when the row expects a hidden control.
        ASSERT_EQ(got != nullptr, r.shown) << r.what;
        if (!got) continue;
        const double shown = r.isDouble ? *static_cast<const double*>(got) : *static_cast<const int*>(got);
        // -1: a tenth of the pixel size now.
        const double want = r.value == -1 ? LwFrame::PixelSize() * 0.1 : r.value;
        EXPECT_NEAR(shown, want, 1e-12) << r.what;
    }
    // The switch is the Cylinder tool's cell; the base mode the options' circle mode.
    EXPECT_EQ(TagInt(CylOptTag(CylObjOpt::kShowDim)), 1);
    // The last base mode set in the rows was 3, so the option must still hold it after the later
    // freeze error and boolean rows.
    EXPECT_EQ(TagInt(CircOptTag(CircObjOpt::kMode)), 3);
    // The centre typed in work-plane coordinates reads back and becomes the tool frame's origin.
    const double centre[3] = {0.25, -0.5, 0};
    ASSERT_EQ(SetCircle(d, kCircCenter, const_cast<double*>(centre)), 2);
    const double* shown = static_cast<const double*>(GetCircle(d, kCircCenter));
    ASSERT_NE(shown, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(shown[k], centre[k], 1e-12) << k;
    const double* world = d->tool->ConvHndPosUCStoLW(centre);
    ASSERT_NE(world, nullptr);
    // Copied out at once, so the comparison does not depend on how long the tool keeps the
    // returned array valid.
    const V3 expected(world[0], world[1], world[2]);
    CSys<double> cs;
    ASSERT_TRUE(d->tool->CalcToolCSys(cs));
    EXPECT_LT((cs.origin - expected).Length(), 1e-12);
    // Guards against an empty pass: the first click was at the origin, and the typed centre lies
    // about 0.56 from it (the root of 0.25² + 0.5²).
    EXPECT_GT(expected.Length(), 0.5) << "the origin moved off the first click";
    // One NaN component is enough to have the whole centre refused.
    const double bad[3] = {0, nan, 0};
    EXPECT_EQ(SetCircle(d, kCircCenter, const_cast<double*>(bad)), 0);
    // Without a record or value.
    EXPECT_EQ(GetCircle(nullptr, kCircBaseMode), nullptr);
    EXPECT_EQ(SetCircle(nullptr, kCircBaseMode, nullptr), 0);
    EXPECT_EQ(SetCircle(d, kCircBaseMode, nullptr), 0);
    run.End(false);
    run.Done();
}

// Typed into the form: "Base Mode" 3 and "Radius B" 0.5 make the next build an ellipse of radii
// A and 0.5 in the tool's system.
TEST_F(CircleFormTest, TypedEllipseBuilds)
{
    LwToolRun run(m_host);
    Start(run);
    D* d = Rec(run);
    ASSERT_NE(run.Panel(), nullptr);
    Circle(run, {0, 0, 0}, {1.5, 0, 0});
    int mode = 3;
    double b = 0.5;
    EXPECT_EQ(run.Set(kCircBaseMode, &mode), 2);
    EXPECT_EQ(run.Set(kCircRadiusB, &b), 2);
    // The value is copied rather than the pointer kept, because it is needed after the run is
    // over.
    const double a = *static_cast<const double*>(run.Get(kCircRadiusA));
    EXPECT_NEAR(a, 1.5, 1e-12);
    run.Step();
    CSys<double> cs;
    // The frame has to be taken while the tool is still running; the sampled points are measured
    // against it after Done.
    ASSERT_TRUE(d->tool->CalcToolCSys(cs));
    run.End(true);
    run.Done();
    // Reading the curves opens an edit session of its own, so it comes after the run has ended and
    // the build was kept.
    const auto curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_NE(curves[0], nullptr);
    EXPECT_TRUE(curves[0]->IsClosed());
    double worst = 0, farthest = 0;
    const Cur& c = *curves[0];
    for (int s = 0; s < c.segs.Count(); ++s)
        for (int k = 0; k < 64; ++k) {
            // Samples start at the segment's first parameter and stop one step short of its end.
            // On a closed curve that end is the start of the next segment.
            const double t = c.segs[s]->StartT() + (c.segs[s]->EndT() - c.segs[s]->StartT()) * k / 64;
            V3 p;
            c.segs[s]->CalcPnt(p, t);
            // Dividing by the squared axis length gives coordinates in units of the tool's axes.
            // On the ellipse (u/a)² + (v/b)² is 1: u = 1.5, v = 0 leaves 0 after the subtraction,
            // and so does u = 0, v = 0.5.
            const double u = (p - cs.origin).Dot(cs.I) / cs.I.Length2();
            const double v = (p - cs.origin).Dot(cs.J) / cs.J.Length2();
            worst = std::max(worst, std::fabs((u / a) * (u / a) + (v / b) * (v / b) - 1));
            farthest = std::max(farthest, (p - cs.origin).Length());
        }
    EXPECT_LT(worst, 1e-12);
    // The equation holds at every sample, but a sample need not fall exactly on the long axis's
    // tip, hence the looser tolerance. This also shows that the curve reaches the full radius A,
    // which an arc near the short axis would not.
    EXPECT_NEAR(farthest, 1.5, 1e-3);
}
