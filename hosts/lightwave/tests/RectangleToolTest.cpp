// The Rectangle tool in the headless Modeler: the plain rectangle and its colour, presets fitted
// into the drag and their index wrap, what builds nothing, the polygons boolean's freeze error,
// a curves intersection over a selected outline, and the Top view's picture with the dimensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/foundation/Path.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/tools/CsArea.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PrimLibrary.h"
#include "hosts/lightwave/tests/WirePicture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/lightwave/cli/LwWirePng.h"

namespace {
using V3 = Vec3<double>;

// A null tag or cell is recorded as a test failure before anything is written through it. The
// fatal assertion leaves just this helper, so the calling test carries on with the option
// unchanged.
void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    int* cell = t->IntDirt();
    ASSERT_NE(cell, nullptr);
    *cell = v;
}

// Looks the tag up afresh from the global options at each call. A missing options object or an
// item that is not a RectObjOpt gives null, which SetInt then reports as a failure.
Tag* RectTag(int position)
{
    Opt* opt = g_opt.Obj();
    RectObjOpt* r = opt ? dynamic_cast<RectObjOpt*>(opt->Item(Opt::kRect)) : nullptr;
    return r ? r->TagValueAt(position) : nullptr;
}

// The bounding box of a curve set's points.
void Box(const Curs& c, V3& lo, V3& hi)
{
    // The box starts inside out, so the first point sets both corners. An empty curve set leaves
    // lo at 1e300 and hi at -1e300, which no comparison with a drag's corners can match.
    lo = V3(1e300, 1e300, 1e300);
    hi = V3(-1e300, -1e300, -1e300);
    for (int k = 0; k < c.pnts.pos.m_count; ++k) {
        const V3& p = c.pnts.pos.m_array[k];
        lo = V3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = V3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
}
}  // namespace

// The tests of this fixture share one pattern: activate the tool on m_host, set options, drag or
// build, look at the tool's record, then end and finish the run. The mesh lives in the fixture, so
// what one run commits is there for the next run of the same test, while googletest builds a new
// fixture for the next test.
class RectangleToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then this test's host is made current before the
        // library is filled or any tool is activated.
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_lib = std::make_unique<PrimLibrary>(m_home.Dir());
        // Three presets go into the 2D library and none into the 1D one. Tests below count on both
        // facts: the index wrap works modulo 3, and library 1 stands for an empty library. A
        // failed add is fatal here, so googletest skips the test's body.
        ASSERT_TRUE(m_lib->Add2D("test", "a_square", PrimLibrary::Square()));
        ASSERT_TRUE(m_lib->Add2D("test", "b_ell", PrimLibrary::L()));
        ASSERT_TRUE(m_lib->Add2D("test", "c_triangle", PrimLibrary::Triangle()));
    }
    // The cast is unchecked, so the run must have been activated with the Rectangle tool before
    // this is called. The record belongs to the tool instance; do not keep the pointer past the
    // run.
    st_RectangleData* Record(LwToolRun& run) { return static_cast<st_RectangleData*>(run.Tool().instance); }
    // Corner mode, no fixed size, rectangle prim, boolean off; then the case's prim.
    void Activate(LwToolRun& run, int prim, int boolean = 0, int geometry = 0)
    {
        // These options are written at each activation, so a run does not inherit the prim, mode
        // or boolean that an earlier run of the same test left behind.
        ASSERT_EQ(run.Activate(&Activate_q_RectangleTool), 0);
        SetInt(RectTag(RectObjOpt::kMode), 1);
        SetInt(OptItemTag(Opt::kFix), 0);
        SetInt(RectTag(RectObjOpt::kPrim), prim);
        // The boolean counts as the form lists it: 0 off, 1 add, 2 sub, 3 int, 4 cut. The geometry
        // is 0 for curves and 1 for polygons, so (3, 1) asks for an intersection with polygons.
        SetInt(PrimOptTag(PrimOpt::kCurBoolean), boolean);
        SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), geometry);
        // Writing the option does not go through the form, so the library is switched here by hand
        // to the same number. Prim 0 is the plain rectangle and needs no library.
        if (prim != 0) Record(run)->library->ChangeLibIndex_LOCK(prim, true);
    }
    // The result points into the host's mesh, so take it after the run has been ended and use it
    // before the mesh changes again.
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }

    // Declared before m_lib, so it is destroyed after it. The runs are locals of the test bodies
    // and are gone before either.
    LwHost m_host;
    std::unique_ptr<PrimLibrary> m_lib;
};

// The rectangle is checked twice: first as the curve set the tool built while its edit is open,
// then as the polygon left in the host's mesh after the commit.
TEST_F(RectangleToolTest, TheRectangleIsOneClosedCurveOverItsCornersInTheSketchColour)
{
    LwToolRun run(m_host);
    Activate(run, 0);
    // Set between activation and drag, so the drag's build already finds colour 9.
    SetInt(OptItemTag(Opt::kSketchColor), 9);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
    st_RectangleData* d = Record(run);
    ASSERT_EQ(d->builtCurs->curs.Count(), 1);
    EXPECT_TRUE(d->builtCurs->curs[0]->IsClosed());
    // The corners are searched for rather than compared by position, so the test does not fix
    // where the curve starts or which way it runs.
    for (const V3& c : {V3(0, 0, 0), V3(2, 0, 0), V3(2, 0, 1), V3(0, 0, 1)}) {
        bool found = false;
        for (int k = 0; k < d->builtCurs->pnts.pos.m_count; ++k)
            if ((d->builtCurs->pnts.pos.m_array[k] - c).Length() < 1e-9) found = true;
        EXPECT_TRUE(found) << c.x << " " << c.z;
    }
    run.End(true);
    run.Done();
    const auto curves = OfType(kLwTypeCUR2);
    ASSERT_EQ(curves.size(), 1u);
    // The fatal count check guards the lookup below, since at() throws on a missing key.
    ASSERT_EQ(curves[0]->tags.count(kLwTagCOLR), 1u);
    EXPECT_EQ(curves[0]->tags.at(kLwTagCOLR), sketchCOLOR[9]);
}

// Each case uses a new run on the same host and drops its edit, so the cases differ in the preset
// index alone.
TEST_F(RectangleToolTest, APresetFillsTheDraggedRectangleAndItsIndexWraps)
{
    struct Case {
        // With three presets, 7 wraps to 7 - 2 * 3 = 1, -1 steps back from the first to the last,
        // 2, and 0 stays. Adding a preset in SetUp changes these numbers.
        int index, wrapped;
    } cases[] = {{7, 1}, {-1, 2}, {0, 0}};
    std::set<int> counts;
    for (const Case& c : cases) {
        LwToolRun run(m_host);
        Activate(run, 2);
        st_RectangleData* d = Record(run);
        ASSERT_EQ(d->library->PresetCount(), 3);
        d->library->SetCurPreset(c.index);
        run.Drag(kLwAxisTop, {1, 0, 1}, {{4, 0, 3}});
        EXPECT_EQ(d->library->CurPreset(), c.wrapped) << c.index;
        ASSERT_GE(d->builtCurs->curs.Count(), 1) << c.index;
        // The built curves are the wrapped preset's (the three presets differ in point count).
        const Curs* shape = d->library->CurShapeCurs();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(d->builtCurs->pnts.pos.m_count, shape->pnts.pos.m_count) << c.index;
        // Collects one point count per case. Three different counts at the end prove that the
        // cases built three different shapes and not the same preset three times.
        counts.insert(shape->pnts.pos.m_count);
        V3 lo, hi;
        // The drag spans x 1 to 4 and z 1 to 3, so the shape must be stretched to 3 by 2 whatever
        // its own proportions, and stay flat at y = 0.
        Box(*d->builtCurs, lo, hi);
        EXPECT_NEAR(lo.x, 1, 1e-9);
        EXPECT_NEAR(lo.z, 1, 1e-9);
        EXPECT_NEAR(hi.x, 4, 1e-9);
        EXPECT_NEAR(hi.z, 3, 1e-9);
        EXPECT_NEAR(lo.y, 0, 1e-9);
        EXPECT_NEAR(hi.y, 0, 1e-9);
        run.End(false);
        run.Done();
    }
    EXPECT_EQ(counts.size(), 3u);
}

// The four blocks share one host and commit with End(true) on purpose: a curve written by any of
// them would stay in the mesh and fail the single check at the end.
TEST_F(RectangleToolTest, NothingIsWrittenWithoutAPresetOrARectangle)
{
    // Library 1 (1D shapes) is empty.
    {
        LwToolRun run(m_host);
        Activate(run, 1);
        EXPECT_EQ(Record(run)->library->PresetCount(), 0);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
        EXPECT_EQ(Record(run)->builtCurs->curs.Count(), 0);
        run.End(true);
        run.Done();
    }
    // A side under 1e-10.
    {
        LwToolRun run(m_host);
        Activate(run, 0);
        // One thin side is enough: x spans 2, but z spans 1e-12, which is below the limit.
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1e-12}});
        EXPECT_EQ(Record(run)->builtCurs->curs.Count(), 0);
        run.End(true);
        run.Done();
    }
    // A tool frame that cannot be made (no defined work UCS): the next build writes nothing.
    {
        LwToolRun run(m_host);
        Activate(run, 0);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
        // A normal build comes first, which shows that this drag does give a rectangle and that
        // the lost frame alone makes the difference afterwards.
        ASSERT_EQ(Record(run)->builtCurs->curs.Count(), 1);
        Ucs* ucs = Record(run)->tool->WorkUcsM();
        ASSERT_NE(ucs, nullptr);
        CSys<double> frame;
        ucs->m_defined = false;
        // Confirms the precondition of the block: with the flag cleared the frame really is
        // refused. Without this the next build could pass for another reason.
        EXPECT_FALSE(Record(run)->tool->CalcToolCSys(frame));
        EXPECT_EQ(run.Build(), nullptr);
        // Put back before the run ends, so the undefined work UCS covers just the one build above.
        ucs->m_defined = true;
        run.End(true);
        run.Done();
    }
    // A prim outside 0 to 2.
    {
        LwToolRun run(m_host);
        Activate(run, 0);
        // Written after activation with prim 0, because Activate would also hand 5 to the library
        // as an index.
        SetInt(RectTag(RectObjOpt::kPrim), 5);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
        run.End(true);
        run.Done();
    }
    EXPECT_TRUE(OfType(kLwTypeCUR2).empty());
}

TEST_F(RectangleToolTest, PolygonsIntTakesFreezeError1ForTheRectangleAndTheOptionForAPreset)
{
    LwMeshBuilder b(m_host.polygons);
    // The selected box is the boolean's polygon target. Its footprint is 0 to 4 in x and z, so the
    // square dragged from 1 to 3 lies within it.
    for (LwPolygonHandle f : b.Box({0, 0, 0}, {4, 1, 4})) b.SelectPolygon(f);
    Tag* freeze = OptItemTag(Opt::kFreezeErr);
    ASSERT_NE(freeze, nullptr);
    for (int prim : {0, 2}) {
        LwToolRun run(m_host);
        Activate(run, prim, 3, 1);
        DblCell* cell = dynamic_cast<DblCell*>(freeze->Value());
        ASSERT_NE(cell, nullptr);
        // 0.25 differs from the fixed 1 expected for the plain rectangle, so the check can tell
        // which of the two sources the boolean used.
        cell->ValueM() = 0.25;
        // The value is a global that outlives a run. Resetting it to -1, which neither case
        // expects, keeps the first case's result from passing for the second's.
        rect_bool_freeze_err = -1;
        run.Drag(kLwAxisTop, {1, 0, 1}, {{3, 0, 3}});
        EXPECT_EQ(rect_bool_freeze_err, prim == 0 ? 1.0 : 0.25) << prim;
        run.End(false);
        run.Done();
    }
}

TEST_F(RectangleToolTest, CurvesIntOverASelectedOutlineLeavesTheCutPoints)
{
    // A selected closed 2 x 2 outline drawn by the tool itself.
    {
        LwToolRun run(m_host);
        Activate(run, 0);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 2}});
        run.End(true);
        run.Done();
    }
    LwMeshBuilder m(m_host.polygons);
    // The tool's committed outline must be selected explicitly to serve as the boolean's target in
    // the second run.
    for (LwCorePolygon* p : m_host.polygons.Live())
        if (p->type == kLwTypeCUR2) m.SelectPolygon(p);
    LwToolRun run(m_host);
    Activate(run, 0, 3, 0);
    // The new square runs from 1 to 3 over the old one from 0 to 2. The old side x = 2 meets the
    // new side z = 1 at (2, 1), and the old side z = 2 meets the new side x = 1 at (1, 2).
    run.Drag(kLwAxisTop, {1, 0, 1}, {{3, 0, 3}});
    std::vector<V3> cuts;
    // Copied out while the run is still open, so the checks below do not depend on what a later
    // draw or build does to the global array.
    for (int k = 0; k < rect_cuts.m_count; ++k) cuts.push_back(rect_cuts.m_array[k]);
    ASSERT_EQ(cuts.size(), 2u);
    for (const V3& want : {V3(2, 0, 1), V3(1, 0, 2)}) {
        bool found = false;
        for (const V3& c : cuts)
            if ((c - want).Length() < 1e-9) found = true;
        EXPECT_TRUE(found) << want.x << " " << want.z;
    }
    // The overlay draws them as points.
    LwRecWireDraw draw;
    run.Draw(draw);
    int circles = 0;
    for (const LwRecWireDraw::Call& k : draw.calls)
        if (k.primitive == LwRecWireDraw::Circle) ++circles;
    // A lower bound, so further circles in the overlay would not fail the test.
    EXPECT_GE(circles, 2);
    run.End(true);
    run.Done();
    // Both outlines come back in pieces between the crossings, the old outline gone: the
    // rectangle's inside (2,1)-(1,1)-(1,2) and outside run, the outline's inside (1,2)-(2,2)-(2,1)
    // and outside run. The two inside pieces are the intersection's outline.
    using Corners = std::set<std::pair<double, double>>;
    // A piece is held as a set of (x, z) corners, which ignores its direction and starting point.
    // Doubles in a set compare exactly, so the crossings must come out as whole 1 and 2 here,
    // unlike the 1e-9 allowed for the cut points above.
    const std::set<Corners> want = {{{2, 1}, {1, 1}, {1, 2}},
                                    {{1, 2}, {1, 3}, {3, 3}, {3, 1}, {2, 1}},
                                    {{1, 2}, {2, 2}, {2, 1}},
                                    {{2, 1}, {2, 0}, {0, 0}, {0, 2}, {1, 2}}};
    std::set<Corners> got;
    const auto curves = OfType(kLwTypeCUR2);
    for (const LwCorePolygon* p : curves) {
        Corners c;
        for (LwPntID id : p->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            // The pair below drops y, so the height is checked on its own.
            EXPECT_EQ(q->xyz[1], 0.0);
            c.insert({q->xyz[0], q->xyz[2]});
        }
        got.insert(c);
    }
    // The count is needed beside the set comparison: two equal pieces would merge into one entry
    // of got and go unnoticed.
    EXPECT_EQ(curves.size(), 4u);
    EXPECT_EQ(got, want);
    // Counts polygons of all types, so a leftover of the old outline or a stray face would make it
    // more than four.
    EXPECT_EQ(m_host.polygons.Live().size(), 4u);
}

TEST_F(RectangleToolTest, TheDrawShowsTheDimensionsWhenAsked)
{
    LwToolRun run(m_host);
    Activate(run, 0);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
    // Draws the same built rectangle with the option at the given value and counts the text calls.
    // There is no new drag between the two calls, so a difference comes from the option as the
    // draw reads it. The recorder is local, so counts do not add up across calls.
    auto texts = [&](int show) {
        SetInt(RectTag(RectObjOpt::kShowDim), show);
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        int n = 0;
        for (const LwRecWireDraw::Call& k : draw.calls)
            if (k.primitive == LwRecWireDraw::Text) ++n;
        return n;
    };
    const int without = texts(0);
    // Compared with the drawing without dimensions and not with a fixed number, so other labels in
    // the overlay do not matter.
    EXPECT_GT(texts(1), without) << "the width and height";
    run.End(false);
    run.Done();
}

// The Top view of a dragged 2 x 1 rectangle with its dimensions, drawn by lw_wire_png's
// rasteriser, equals the committed picture (a differing picture is left in the working folder).
TEST_F(RectangleToolTest, TheTopViewWithTheDimensionsEqualsTheReferencePicture)
{
    LwToolRun run(m_host);
    Activate(run, 0);
    SetInt(RectTag(RectObjOpt::kShowDim), 1);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    run.End(false);
    run.Done();
    // At 0.01 per pixel, 480 by 360 pixels cover 4.8 by 3.6 units. Centred on x = 1.6 the picture
    // spans x from -0.8 to 4, which leaves room beside the rectangle's 0 to 2 for the dimensions.
    // A change to the scale, size or centre needs a new reference picture.
    const double centre[3] = {1.6, 0, 0};
    ExpectWirePicture(draw, kLwAxisTop, 0.01, centre, 480, 360, "rect_dims_top.png");
}

// The form over the 2D library (three items in "test", one in "zz"): the choices folded, the
// library rows, the freeze error only for a library shape with a polygon boolean.
TEST_F(RectangleToolTest, FormConformsToItsTable)
{
    // Added before the runs below activate the tool, so their library has a second folder, which
    // the Library row picks later on.
    ASSERT_TRUE(m_lib->Add2D("zz", "d_square", PrimLibrary::Square()));
    // A selected outline and box: reading the target keeps the boolean rows as they are set.
    {
        LwToolRun outline(m_host);
        Activate(outline, 0);
        outline.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 2}});
        outline.End(true);
        outline.Done();
    }
    // Curves and polygons must both be selected here, since otherwise the Boolean Geometry row has
    // no value and its cases in the table could not hold.
    LwMeshBuilder m(m_host.polygons);
    m.Box({5, 0, 5}, {6, 1, 6});
    for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    LwToolRun run(m_host);
    Activate(run, 2, 1, 1);
    // Built without a drag: the tool has a selection but no rectangle, which is the state the
    // table describes.
    run.Build();
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_RectangleData* d = Record(run);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // In the last list, the number after the input is the answer of Set, 2 for taken and 0 for
    // refused, followed by the value then read back. Primitive 5 is taken and reads 2, Boolean
    // Mode 4 reads 0 and Preview Rows 0 reads 1, while colour 13, NaN and infinity are refused. A
    // width of -3 is kept as it is.
    const XPanelTable table{
        "rectangle",
        {{kRectSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kRectBoolGeometry, "Boolean Geometry", "iChoice", "integer"},
         {kRectBoolMode, "Boolean Mode", "iChoice", "integer"},
         {kRectPolygon, "Polygon", "iBoolean", "integer"},
         {kRectPrimitive, "Primitive", "iChoice", "integer"},
         {kRectFreezeErr, "max freeze error", "distance", "distance"},
         {kRectThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kRectShape, "Shape", "iPopChoice", "integer"},
         {kRectLibrary, "Library", "iPopChoice", "integer"},
         {kRectPreviewRows, "preview rows", "integer", "integer"},
         {kRectBaseMode, "Base Mode", "iChoice", "integer"},
         {kRectCenter, "Center", "distance3", "distance3"},
         {kRectWidth, "Width", "distance", "distance"},
         {kRectHeight, "Height", "distance", "distance"},
         {kRectShowDim, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpMin, kLwXpMin,
         kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider},
        // No rectangle yet.
        {kRectThumbnail, kRectCenter, 0x8001},
        {
            {kRectSketchColor, S::Int, {13}, 0, {0}, false, 0, 0},
            {kRectSketchColor, S::Int, {-1}, 2, {-1}, true, 1, 1},
            {kRectBoolMode, S::Int, {4}, 2, {0}, true, 1, 1},
            {kRectBoolMode, S::Int, {2}, 2, {2}, true, 1, 1},
            // The outline's drag left a Top view of pixel 0.01.
            {kRectFreezeErr, S::Double, {1e-9}, 2, {0.001}, true, 1, 1},
            {kRectFreezeErr, S::Double, {NAN}, 0, {0}, false, 0, 0},
            {kRectPreviewRows, S::Int, {0}, 2, {1}, true, 1, 1},
            {kRectBoolGeometry, S::Int, {3}, 2, {1}, true, 1, 1},
            {kRectPolygon, S::Int, {1}, 2, {1}, true, 1, 1},
            {kRectShape, S::Int, {1}, 2, {1}, true, 1, 1},
            {kRectPrimitive, S::Int, {5}, 2, {2}, true, 1, 1},
            {kRectBaseMode, S::Int, {5}, 2, {2}, true, 1, 1},
            {kRectWidth, S::Double, {-3}, 2, {-3}, true, 1, 1},
            {kRectHeight, S::Double, {INFINITY}, 0, {0}, false, 0, 0},
            {kRectShowDim, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8001, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    // Each difference becomes its own non-fatal failure, so one test run shows them all.
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // A name's position in these lists is the number its option stores, so reordering them would
    // change what the numbers used in this file mean.
    EXPECT_EQ(form->StringList(kRectPrimitive), (std::vector<std::string>{"RECT", "LIB1D", "LIB2D"}));
    EXPECT_EQ(form->StringList(kRectBoolMode), (std::vector<std::string>{"off", "add", "sub", "int", "cut"}));
    EXPECT_EQ(form->StringList(kRectBaseMode), (std::vector<std::string>{"Center", "Corner", "Rotate"}));
    // "Shape" 7 of three items leaves the item and still sets the library's index.
    int v = 2;
    ASSERT_EQ(form->Set(kRectPrimitive, &v), 2);
    v = 7;
    ASSERT_EQ(form->Set(kRectShape, &v), 2);
    // The chosen item and the stored index part here: the current item's file reads 1 while the
    // tag holds the 7 exactly as given.
    EXPECT_EQ(d->library->m_current->file, 1);
    EXPECT_EQ(d->library->TagValueAt(BShapeLibrary::kFileIndex)->Int(), 7);
    // The folder row and the thumbnail, which stores nothing and still saves.
    v = 1;
    ASSERT_EQ(form->Set(kRectLibrary, &v), 2);
    ASSERT_NE(form->Get(kRectLibrary), nullptr);
    EXPECT_EQ(*static_cast<const int*>(form->Get(kRectLibrary)), 1);
    // Folder 1 is "zz" with its single square, so the count drops from three to one.
    EXPECT_EQ(d->library->PresetCount(), 1);
    EXPECT_EQ(form->Set(kRectThumbnail, &v), 2);
    // "Primitive" switches the browser to the kind's record and refreshes the view once more than
    // another row (the host refreshes after every answer 2 as well).
    int refreshes = form->refreshes;
    // Measures how many refreshes an ordinary row causes, as the baseline for Primitive. The
    // counter is read again before the second Set, because this one has already moved it.
    ASSERT_EQ(form->Set(kRectShowDim, &v), 2);
    const int plain = form->refreshes - refreshes;
    refreshes = form->refreshes;
    v = 0;
    ASSERT_EQ(form->Set(kRectPrimitive, &v), 2);
    EXPECT_EQ(form->refreshes - refreshes, plain + 1);
    ASSERT_NE(d->library->m_current, nullptr);
    // The plain rectangle has no library kind, shown as -1, and rows that need a library shape
    // answer null.
    EXPECT_EQ(d->library->m_current->kind, -1);
    EXPECT_EQ(form->Get(kRectPreviewRows), nullptr);
    EXPECT_EQ(form->Get(kRectFreezeErr), nullptr) << "no library shape";
    v = 2;
    ASSERT_EQ(form->Set(kRectPrimitive, &v), 2);
    EXPECT_NE(form->Get(kRectFreezeErr), nullptr);
    // Written to the option directly, not through the form, and the row loses its value at the
    // next Get. The freeze error thus needs both conditions: null with prim 0, a value with prim 2
    // and polygons, null again with prim 2 and curves.
    SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0);
    EXPECT_EQ(form->Get(kRectFreezeErr), nullptr) << "a curve boolean";
    run.End(false);
    run.Done();
}

// "Boolean Geometry" is a choice only while the selection holds curves and polygons: otherwise
// the target follows the input.
TEST_F(RectangleToolTest, TheBooleanTargetFollowsTheSelection)
{
    {
        LwToolRun run(m_host);
        Activate(run, 0);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 2}});
        run.End(true);
        run.Done();
    }
    LwMeshBuilder m(m_host.polygons);
    for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    // The order of the cases matters: the second adds its box to the mesh the first has used, so
    // the curves-only case must come first.
    struct Case {
        const char* what;
        bool box;
        bool valued;
        int target;
    } cases[] = {{"curves", false, false, 0}, {"curves and polygons", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.box)
            for (LwPolygonHandle f : m.Box({5, 0, 5}, {6, 1, 6})) m.SelectPolygon(f);
        LwToolRun run(m_host);
        // Both cases ask for polygons, target 1. With curves alone selected the option must turn
        // to 0, and with both kinds it must keep the 1.
        Activate(run, 0, 1, 1);
        run.Build();
        LwHostForm* form = run.Panel();
        ASSERT_NE(form, nullptr);
        const int* got = static_cast<const int*>(form->Get(kRectBoolGeometry));
        EXPECT_EQ(got != nullptr, c.valued);
        // The -1 matches neither expected target, so getting it back would fail the check.
        EXPECT_EQ(LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), -1), c.target);
        run.End(false);
        run.Done();
    }
}

// A 1D shape chosen through the form is the curve the drag places.
TEST_F(RectangleToolTest, TheFormsPrimitiveIsTheShapePlaced)
{
    // Without this shape library 1 is empty. Its three points form an open curve, which tells it
    // apart from the closed rectangle.
    ASSERT_TRUE(m_lib->Add1D("test", "a_zig", {{0, 0, 0}, {0.5, 1, 0}, {1, 0, 0}}));
    LwToolRun run(m_host);
    // Activated with prim 0 on purpose, so that the form's Set is the one thing that switches to
    // the 1D library. The preset count of 1 below shows that the library followed the option.
    Activate(run, 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    int v = 1;
    ASSERT_EQ(form->Set(kRectPrimitive, &v), 2);
    st_RectangleData* d = Record(run);
    EXPECT_EQ(d->library->PresetCount(), 1);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
    ASSERT_EQ(d->builtCurs->curs.Count(), 1);
    EXPECT_FALSE(d->builtCurs->curs[0]->IsClosed());
    const Curs* shape = d->library->CurShapeCurs();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(d->builtCurs->pnts.pos.m_count, shape->pnts.pos.m_count);
    run.End(true);
    run.Done();
    EXPECT_EQ(OfType(kLwTypeCUR2).size(), 1u);
}

// A square and a rectangle over its corner: "add" writes the union's outline, "sub" the square's
// part outside the rectangle and the rectangle's part inside the square. Each region counts once.
TEST_F(RectangleToolTest, CurveBooleansOverASelectedOutlineCountEachRegionOnce)
{
    // The square covers 0 to 2 and the rectangle 1 to 3. The union's outline passes (3, 3) but not
    // (1, 1), which lies within the square; the difference has its notch at (1, 1) and never
    // reaches (3, 3).
    const struct {
        int boolean;
        bool cornerInside, cornerFar;  // (1, 1) inside the square, (3, 3) of the rectangle only
    } cases[] = {{1, false, true}, {2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boolean);
        // Empties the mesh between the cases, or the first case's curves would be counted in the
        // second.
        m_host.polygons.Clear();
        {
            LwToolRun run(m_host);
            Activate(run, 0);
            run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 2}});
            run.End(true);
            run.Done();
        }
        LwMeshBuilder m(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == kLwTypeCUR2) m.SelectPolygon(p);
        LwToolRun run(m_host);
        Activate(run, 0, c.boolean, 0);
        run.Drag(kLwAxisTop, {1, 0, 1}, {{3, 0, 3}});
        run.End(true);
        run.Done();
        const auto curves = OfType(kLwTypeCUR2);
        // Two pieces in both cases: the square's outer run joined by the rectangle's outer run for
        // "add", or by its inner run for "sub". A region counted twice would raise the number.
        EXPECT_EQ(curves.size(), 2u);
        // The flags gather over the points of all the curves, so it does not matter which piece
        // holds a corner. The corners are dragged at whole numbers and are compared exactly.
        bool inside = false, far = false, origin = false;
        for (const LwCorePolygon* p : curves)
            for (LwPntID id : p->ids) {
                const double* xyz = static_cast<const LwCorePoint*>(id)->xyz;
                inside = inside || (xyz[0] == 1 && xyz[2] == 1);
                far = far || (xyz[0] == 3 && xyz[2] == 3);
                origin = origin || (xyz[0] == 0 && xyz[2] == 0);
            }
        EXPECT_EQ(inside, c.cornerInside);
        EXPECT_EQ(far, c.cornerFar);
        // (0, 0) lies on the square alone and outside the rectangle, so it must survive both
        // booleans.
        EXPECT_TRUE(origin);
    }
}
