// The add-to-library tools in the headless Modeler over a library below the test's HOME: the 1D
// tool's guide of the curve at the working index and its form's presets, the 3D tool's shape in
// the clicked view against Shape3D::CreateFromScene and its form, the architectural tool's box
// and preview, and the furniture form; every form against its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/library/Shape3D.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/FurnitureTool.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelLibrary.h"
#include "hosts/lightwave/classic/q_ArchLib.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LibraryToolForms.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/WirePicture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;

// Reads in binary mode so that comparisons see the exact bytes. A file that cannot be opened gives
// an empty string, so a caller that indexes the result has to check its size first.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line pieces of a recorded draw: each line-to from the pen's last place.
struct Line {
    double a[3], b[3];
};
// Move-to and line-to both move the pen, and other calls are skipped. A move to (2,0,0) and a line
// to (4,0,2) give one piece between these points; a line-to with no move before it starts at the
// origin.
std::vector<Line> Lines(const LwRecWireDraw& draw)
{
    std::vector<Line> out;
    double pen[3] = {0, 0, 0};
    for (const LwRecWireDraw::Call& c : draw.calls) {
        // The piece is stored before the pen moves, because it needs the old position.
        if (c.primitive == LwRecWireDraw::LineTo)
            out.push_back({{pen[0], pen[1], pen[2]}, {c.pos[0], c.pos[1], c.pos[2]}});
        if (c.primitive == LwRecWireDraw::MoveTo || c.primitive == LwRecWireDraw::LineTo)
            for (int k = 0; k < 3; ++k) pen[k] = c.pos[k];
    }
    return out;
}
// Compares the sum of the three coordinate differences with the tolerance, not the distance.
bool Near(const double* p, const V3& q)
{
    return std::fabs(p[0] - q.x) + std::fabs(p[1] - q.y) + std::fabs(p[2] - q.z) < 1e-9;
}

// The axis and scale are set before the run draws. The scale is the 0.01 that the tests also give
// to their click events.
void TopDraw(LwToolRun& run, LwRecWireDraw& draw)
{
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
}
}  // namespace

// Gives each test a host, default options on disk and a library tree with a "Test" folder each for
// 1D, 3D and fence shapes.
class LibraryToolsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        // Defaults overwrite what the load brought in, so the tests start from the same values.
        options.Obj()->DefaultOptions();
        library = std::make_unique<InstanceLibrary>(m_home.Dir());
        for (const char* kind : {"/ShapeLib1D/Test", "/ShapeLib3D/Test", "/ShapeLibFence/Test"})
            std::filesystem::create_directories(library->Root() + kind);
        // A failed assertion here makes GoogleTest skip the test body, so the tests can rely on
        // the saved options and on both paths.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        ASSERT_TRUE(options_file::RecordPath(record, true));
        ASSERT_TRUE(options_file::TreePath(tree));
    }
    // Three open curves, selected: (0,0,0)-(1,0,1); (2,0,0)-(4,0,0)-(4,0,2); (5,0,0)-(8,0,3).
    void Curves(bool closedMiddle = false)
    {
        lw_curves::Write(m_host, [&](Points<double>& pnts, Container<Cur>& curs) {
            lw_curves::Polyline(pnts, curs, {V3(0, 0, 0), V3(1, 0, 1)});
            // Repeating the first point as the last closes the curve.
            if (closedMiddle) lw_curves::Polyline(pnts, curs, {V3(2, 0, 0), V3(4, 0, 0), V3(4, 0, 2), V3(2, 0, 0)});
            else lw_curves::Polyline(pnts, curs, {V3(2, 0, 0), V3(4, 0, 0), V3(4, 0, 2)});
            lw_curves::Polyline(pnts, curs, {V3(5, 0, 0), V3(8, 0, 3)});
        });
    }
    void SelectedBox(const LwMeshBuilder::P3& lo, const LwMeshBuilder::P3& hi)
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle f : b.Box(lo, hi)) b.SelectPolygon(f);
    }
    std::vector<std::string> Files() const { return {record.Text(), tree.Text()}; }
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> v;
        for (const auto& m : m_host.Messages())
            if (m.kind == LwHost::Error) v.push_back(m.text);
        return v;
    }
    // Counts regular files, not subfolders. A missing folder makes the iterator throw.
    int Presets(const char* kind) const
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(library->Root() + kind)) n += e.is_regular_file();
        return n;
    }

    LwHost m_host;
    std::unique_ptr<InstanceLibrary> library;
    Path<char> record, tree;
};

// Counts the host's scans to see that builds read again, then draws one curve in both modes and
// compares the pieces and the picture.
TEST_F(LibraryToolsTest, Lib1dShowsTheCurveAtTheIndexModuloTheCount)
{
    Curves();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_lib1d), 0);
    st_LIB1D* d = static_cast<st_LIB1D*>(run.Tool().instance);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->curveIndex, 0);
    OPTIONS* o = options.Obj();
    EXPECT_EQ(d->library->m_current, &o->library1D);
    EXPECT_NE(lw_scene.Obj()->m_snap.Obj(), d->snap) << "the scene's snap is left alone";
    // Taken before the first build, to be compared after the builds, draws and click below.
    const std::string before = LwHost::ObjText(m_host.polygons);
    run.Build();
    EXPECT_EQ(d->test, 0);
    ASSERT_EQ(d->snap->m_curs.curs.Count(), 3);
    // Every build reads again, changed mesh or not: the host's scans counted, the same each build.
    const int points0 = m_host.polygons.pointScans, polys0 = m_host.polygons.polyScans;
    // Emptied first, so three curves afterwards can come only from a new read.
    d->snap->FreeSnapObj();
    run.Build();
    ASSERT_EQ(d->snap->m_curs.curs.Count(), 3);
    // The scans of one build; after one more build the difference from the start must be exactly
    // twice that.
    const int points1 = m_host.polygons.pointScans - points0, polys1 = m_host.polygons.polyScans - polys0;
    EXPECT_GT(polys1, 0);
    run.Build();
    EXPECT_EQ(m_host.polygons.pointScans - points0, 2 * points1);
    EXPECT_EQ(m_host.polygons.polyScans - polys0, 2 * polys1);
    // Index 4 of three curves: the second. Mode 0 its start-to-end line, mode 1 its box's bottom.
    d->curveIndex = 4;
    o->library1D.shapeType = 0;
    LwRecWireDraw aligned;
    TopDraw(run, aligned);
    // 4 modulo 3 is 1, the curve (2,0,0)-(4,0,0)-(4,0,2). Its ends are joined directly, so there
    // is one piece and the corner is left out.
    const std::vector<Line> one = Lines(aligned);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(Near(one[0].a, V3(2, 0, 0)) && Near(one[0].b, V3(4, 0, 2)));
    // The modulo serves the lookup alone; the stored index stays as set.
    EXPECT_EQ(d->curveIndex, 4);
    // The middle of the curve's box: x runs from 2 to 4 and z from 0 to 2.
    const double centre[3] = {3, 0, 1};
    ExpectWirePicture(aligned, kLwAxisTop, 0.01, centre, 400, 300, "lib1d_aligned_top.png");
    o->library1D.shapeType = 1;
    LwRecWireDraw freeform;
    TopDraw(run, freeform);
    const std::vector<Line> box = Lines(freeform);
    ASSERT_EQ(box.size(), 4u);
    // The order and direction of the four sides are left open: their ends must lie at x 2 or 4 and
    // z 0 or 2.
    for (const Line& l : box)
        for (const double* p : {l.a, l.b}) {
            EXPECT_TRUE(std::fabs(p[0] - 2) < 1e-9 || std::fabs(p[0] - 4) < 1e-9) << p[0];
            EXPECT_TRUE(std::fabs(p[2]) < 1e-9 || std::fabs(p[2] - 2) < 1e-9) << p[2];
        }
    ExpectWirePicture(freeform, kLwAxisTop, 0.01, centre, 400, 300, "lib1d_freeform_top.png");
    EXPECT_EQ(run.Down(LwEventBuilder::Top({1, 0, 1}, 0.01)), 1);
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), before) << "the mesh is never changed";
    // End leaves the options files' bytes.
    const std::string recordBytes = Bytes(record.Text()), treeBytes = Bytes(tree.Text());
    run.End(false);
    EXPECT_EQ(Bytes(record.Text()), recordBytes);
    EXPECT_EQ(Bytes(tree.Text()), treeBytes);
    // No curve: nothing drawn.
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) b.SelectPolygon(p, false);
    }
    // The selection changed, so the snap has to be built again before the draws.
    run.Build();
    EXPECT_EQ(d->snap->m_curs.curs.Count(), 0);
    for (int mode : {0, 1}) {
        o->library1D.shapeType = mode;
        LwRecWireDraw none;
        TopDraw(run, none);
        EXPECT_TRUE(Lines(none).empty()) << mode;
    }
    run.Done();
}

// Presses the form's buttons and follows the index, the preset count and the messages. The
// conformance check comes first because its table describes the form at the defaults.
TEST_F(LibraryToolsTest, Lib1dFormAddsPresetsAndWalksTheCurves)
{
    Curves(true);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_lib1d), 0);
    st_LIB1D* d = static_cast<st_LIB1D*>(run.Tool().instance);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(lib1d_ref, d);
    EXPECT_EQ(form->StringList(kLibShapeType), (std::vector<std::string>{"Aligned", "Freeform"}));
    for (const std::string& diff : XPanelConformance(*form, Lib1dFormTable(), Files(), &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    run.Build();
    ASSERT_EQ(d->library->m_dirs.Count(), 1);
    // Curve 0 open, curve 1 closed, curve 2 open: the index advances at every press.
    d->curveIndex = 0;
    // The press asks for a name, and the host answers from this queue.
    m_host.textAnswers.push_back({true, "first"});
    ASSERT_TRUE(run.Press(kLibAddShape));
    EXPECT_EQ(d->curveIndex, 1);
    EXPECT_EQ(d->library->PresetCount(), 1);
    const size_t shown = m_host.Messages().size();
    // Curve 1 is closed: no name is queued, the press adds one message and no preset, yet the
    // index moves on.
    ASSERT_TRUE(run.Press(kLibAddShape));
    EXPECT_EQ(d->curveIndex, 2);
    EXPECT_EQ(d->library->PresetCount(), 1);
    ASSERT_EQ(m_host.Messages().size(), shown + 1);
    EXPECT_EQ(m_host.Messages().back().text, "1D shape must be opened curve");
    m_host.textAnswers.push_back({true, "second"});
    ASSERT_TRUE(run.Press(kLibAddShape));
    EXPECT_EQ(d->curveIndex, 3);
    EXPECT_EQ(d->library->PresetCount(), 2);
    EXPECT_EQ(Presets("/ShapeLib1D/Test"), 2);
    EXPECT_TRUE(std::filesystem::exists(library->Root() + "/ShapeLib1D/Test/second.s1d"));
    // A press sets test and dirty (the host's build after it clears test again).
    d->test = d->dirty = 0;
    // Called directly, so no build follows to clear test. Index 3 of three curves is curve 0
    // again.
    Btn_addLIB1D(d->panel, kLibAddShape);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    EXPECT_EQ(d->curveIndex, 4);
    EXPECT_EQ(m_host.Messages().back().text, "1D shape must be opened curve");
    // Deleting both: "shape" without a value.
    ASSERT_TRUE(run.Press(kLibDelShape));
    ASSERT_TRUE(run.Press(kLibDelShape));
    EXPECT_EQ(d->library->PresetCount(), 0);
    const LwHostForm::Control* shape = form->Find(kLibShape);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->shown.none);
    // A folder made and deleted: the list as before.
    const int folders = d->library->m_dirs.Count();
    m_host.textAnswers.push_back({true, "More"});
    ASSERT_TRUE(run.Press(kLibNewLibrary));
    EXPECT_EQ(d->library->m_dirs.Count(), folders + 1);
    ASSERT_TRUE(run.Press(kLibDelLibrary));
    EXPECT_EQ(d->library->m_dirs.Count(), folders);
    // No curve: the message and no preset.
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) b.SelectPolygon(p, false);
    }
    // The press works on what the last build read, so the cleared selection must be built first.
    run.Build();
    ASSERT_TRUE(run.Press(kLibAddShape));
    EXPECT_EQ(m_host.Messages().back().text, "No curve in scene!");
    EXPECT_EQ(d->library->PresetCount(), 0);
    run.Done();
    // After done the buttons and the thumbnail find nothing.
    EXPECT_EQ(lib1d_ref, nullptr);
    EXPECT_EQ(glv.lib, nullptr);
    // The handlers get a null panel and have no record left; that they return at all is the check.
    for (auto* button : {&Btn_addLIB1D, &Btn_delLIB1D, &Btn_newlibLIB1D, &Btn_dellibLIB1D}) button(nullptr, 0);
    EXPECT_EQ(PopCnt_preset_F(nullptr), 0);
}

// Compares the tool's draw, call by call, with a shape built here from the same sets, view and
// index.
TEST_F(LibraryToolsTest, Lib3dDrawsTheShapeOfTheClickedView)
{
    SelectedBox({0, 0, 0}, {1, 2, 3});
    // A click of an earlier tool in the scene event.
    static LwViewport earlier;
    LwToolEvent click0 = LwEventBuilder::Top({0, 0, 0}, 0.01);
    int test0 = 0;
    // No tool is passed: the click is there to leave a viewport in the scene event, which the
    // activation must drop.
    LwFrame::Down(&click0, earlier, nullptr, test0);
    ASSERT_NE(LwFrame::SceneEvent()->viewport.Obj(), nullptr);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_lib3d), 0);
    st_LIB3D* d = static_cast<st_LIB3D*>(run.Tool().instance);
    EXPECT_EQ(d->library->m_current, &options.Obj()->library3D);
    run.Build();
    ASSERT_EQ(d->snap->m_polys.pols.Count(), 6);
    // A build without a mesh change reads nothing.
    d->snap->FreeSnapObj();
    // The snap was just emptied, so a count of 0 shows that the build skipped the read.
    run.Build();
    EXPECT_EQ(d->snap->m_polys.pols.Count(), 0);
    EXPECT_EQ(d->test, 0);
    // Resetting the set makes it dirty, so the next build reads the six faces of the box again.
    d->out->Reset(true);
    run.Build();
    ASSERT_EQ(d->snap->m_polys.pols.Count(), 6);
    LwEvent* ev = LwFrame::SceneEvent();
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->viewport.Obj(), nullptr) << "the activation forgets another tool's click";
    LwRecWireDraw before;
    TopDraw(run, before);
    EXPECT_TRUE(before.calls.empty()) << "nothing before a click in a view";
    d->test = 0;
    LwToolEvent click = LwEventBuilder::Top({0.5, 0, 0.5}, 0.01);
    // Goes to the callback directly, so that no build can clear test before the check.
    EXPECT_EQ(run.Tool().tool->down(d, &click), 1);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    ASSERT_NE(ev->viewport.Obj(), nullptr);
    for (int type : {0, 1}) {
        options.Obj()->library3D.shapeType = type;
        // An index other than 0, so that a change made by the draw would show.
        d->curveIndex = 7;
        LwRecWireDraw drawn;
        TopDraw(run, drawn);
        EXPECT_EQ(d->curveIndex, 7) << "the draw works on a copy";
        EXPECT_EQ(d->dirty, 0);
        ASSERT_FALSE(drawn.calls.empty());
        // The same shape made directly in that view's frame and drawn where it was made.
        Shape3D shape(*d->out, e_LibType(options.Obj()->library3D.kind));
        // Starts at the tool's index 7, so that both shapes are made from the same state.
        int counter = 7;
        CSys<double> placement;
        ASSERT_TRUE(shape.CreateFromScene(ClassicLibraryRoot(), d->snap, &counter, type, -1, placement,
                                          ev->viewport.Obj()->m_view, Shape3dSettings(), true));
        LwRecWireDraw direct;
        direct.access.axis = kLwAxisTop;
        direct.access.pxScale = 0.01;
        // The direct draw needs a viewport that records into its own list, set up with the same
        // axis and scale as the tool's draw.
        LwViewport viewport;
        viewport.RefreshDraw(&direct.access, nullptr);
        shape.drawShapeViewport(&viewport, placement);
        // Fatal on a mismatch, since the loop indexes both lists by one count. The positions are
        // compared exactly because both draws should come from the same computation.
        ASSERT_EQ(drawn.calls.size(), direct.calls.size()) << type;
        for (std::size_t k = 0; k < drawn.calls.size(); ++k)
            for (int i = 0; i < 3; ++i) EXPECT_EQ(drawn.calls[k].pos[i], direct.calls[k].pos[i]) << k;
    }
    // An empty selection reports at every draw.
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) b.SelectPolygon(p, false);
    }
    run.Build();
    // Earlier messages are dropped, so the two passes must account for both errors.
    m_host.ClearLogs();
    for (int pass = 0; pass < 2; ++pass) {
        LwRecWireDraw empty;
        TopDraw(run, empty);
    }
    EXPECT_EQ(Errors(), (std::vector<std::string>{"No polygons in scene!", "No polygons in scene!"}));
    run.Done();
}

// Takes the add button through three outcomes: no click in a view, a box saved as a preset, and an
// empty selection.
TEST_F(LibraryToolsTest, Lib3dFormAddsTheSelectionAsAPreset)
{
    SelectedBox({0, 0, 0}, {1, 2, 3});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_lib3d), 0);
    st_LIB3D* d = static_cast<st_LIB3D*>(run.Tool().instance);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(lib3d_ref, d);
    EXPECT_EQ(form->StringList(kLibShapeType), (std::vector<std::string>{"Single", "Multiple"}));
    for (const std::string& diff : XPanelConformance(*form, Lib3dFormTable(), Files(), &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // Both start false, so a missing hint fails the check. If a tag occurs more than once, its
    // last hint decides.
    bool value = false, style = false;
    for (const LwHostForm::Hint& h : form->hints) {
        // The word count is tested first so that a short hint is not indexed past its end.
        if (h.tag == kLwXpValue) value = h.words.size() >= 2 && h.words[0] == kLibShapeType && h.words[1] == 1;
        if (h.tag == kLwXpDrawnStyle)
            style = h.words.size() >= 3 && h.words[0] == kLibThumbnail && h.words[1] == 0 &&
                    h.words[2] == 0xFFFFFFFF80000008ull;
    }
    EXPECT_TRUE(value);
    EXPECT_TRUE(style);
    run.Build();
    // Without a click in a view: nothing made, test and dirty 1.
    EXPECT_EQ(LwFrame::SceneEvent()->viewport.Obj(), nullptr);
    d->test = d->dirty = 0;
    // Without the host's build after it, test and dirty keep what the handler set.
    Btn_addLIB3D(d->panel, kLibAddShape);
    EXPECT_EQ(d->library->PresetCount(), 0);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    EXPECT_TRUE(m_host.textDialogs.empty());
    // "Multiple" reaches the record before the shape is built; the box becomes a preset.
    run.Down(LwEventBuilder::Top({0.5, 0, 0.5}, 0.01));
    int multiple = 1;
    // Set after the click, so the press finds both the view and type 1.
    EXPECT_EQ(run.Set(kLibShapeType, &multiple), 2);
    m_host.textAnswers.push_back({true, "box"});
    ASSERT_TRUE(run.Press(kLibAddShape));
    EXPECT_EQ(d->library->m_current->shapeType, 1);
    ASSERT_EQ(d->library->PresetCount(), 1);
    const std::string file = library->Root() + "/ShapeLib3D/Test/box.s3d";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The file is read into a shape of its own, so the six faces come from disk and not from the
    // tool's sets.
    LwElements elements;
    Shape3D back(elements, LIB_3D);
    ASSERT_TRUE(back.LoadFile(library->Root().c_str(), "Test", "box.s3d"));
    EXPECT_EQ(back.m_mesh.pols.Count(), 6);
    const LwHostForm::Control* shape = form->Find(kLibShape);
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->shown.none);
    EXPECT_EQ(shape->shown.integer, 0);
    // "rename shape" does nothing.
    EXPECT_FALSE(run.Press(kLibRenameShape));
    EXPECT_EQ(d->library->PresetCount(), 1);
    // Nothing selected: the message, no preset.
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) b.SelectPolygon(p, false);
    }
    run.Build();
    m_host.ClearLogs();
    ASSERT_TRUE(run.Press(kLibAddShape));
    EXPECT_EQ(Errors(), std::vector<std::string>{"No polygons in scene!"});
    EXPECT_EQ(d->library->PresetCount(), 1);
    run.Done();
    EXPECT_EQ(lib3d_ref, nullptr);
    for (auto* button : {&Btn_addLIB3D, &Btn_delLIB3D, &Btn_newlibLIB3D, &Btn_dellibLIB3D}) button(nullptr, 0);
    // Still the box alone: the handlers called without a record wrote no second file.
    EXPECT_EQ(Presets("/ShapeLib3D/Test"), 1);
}

// Places the tool with a click and compares the end of its draw with a fence shape made here, then
// checks the events that reset the box and the rewriting of the options at the end.
TEST_F(LibraryToolsTest, ArchLibPlacesTheBoxAndPreviewsTheShape)
{
    SelectedBox({0, 0, 0}, {1, 2, 1});
    // Type 2 selects the fence block; it is saved so that the file agrees with the options in
    // memory.
    options.Obj()->archLibraryType = 2;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ArchLib), 0);
    st_ARCHLIB* d = static_cast<st_ARCHLIB*>(run.Tool().instance);
    OPTIONS* o = options.Obj();
    EXPECT_EQ(d->library->m_current, &o->fenceLibrary);
    // Pins the layout: the fence block must start 1284 bytes into the options, so a change that
    // shifts it fails here.
    EXPECT_EQ(reinterpret_cast<const char*>(d->library->m_current) - reinterpret_cast<const char*>(o), 1284);
    EXPECT_EQ(d->library->m_records.Count(), 7);
    EXPECT_EQ(d->tool->LibType(), LIB_FENCE);
    // Unlike the 1D tool, this one makes its snap the scene's snap.
    EXPECT_EQ(lw_scene.Obj()->m_snap.Obj(), d->snap);
    EXPECT_NE(run.Tool().tool->panel, nullptr);
    run.Build();
    EXPECT_EQ(d->gobj->m_polys.pols.Count(), 6);
    // Before the box: the tool and its guides only (no shape outline).
    LwRecWireDraw unplaced;
    TopDraw(run, unplaced);
    EXPECT_FALSE(d->tool->IsPhased());
    // An alternate-button down still answers test 1.
    d->test = 0;
    LwToolEvent alternate = LwEventBuilder::Top({0, 0, 0}, 0.01);
    alternate.flags |= kLwToolFlagAltButton;
    EXPECT_EQ(run.Tool().tool->down(d, &alternate), 1);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    ASSERT_TRUE(d->tool->IsPhased());
    EXPECT_EQ(run.Tool().tool->adjust(d, nullptr, 0), 0);
    LwRecWireDraw placed;
    TopDraw(run, placed);
    EXPECT_GT(placed.calls.size(), unplaced.calls.size()) << "the preview in the box";
    // The preview ends the draw: the shape made directly in the tool's frame, drawn the same way.
    CSys<double> frame, placement;
    ASSERT_TRUE(d->tool->CalcToolCSys(frame));
    Shape3D shape(*d->out, LIB_FENCE);
    // The tool's variant and settings are passed so that the shape matches its preview. The null
    // stands where the 3D tool's test passes a counter.
    ASSERT_TRUE(shape.CreateFromScene(ClassicLibraryRoot(), d->gobj, nullptr, 1, d->tool->m_variant, placement, frame,
                                      d->tool->m_settings, false));
    LwRecWireDraw direct;
    direct.access.axis = kLwAxisTop;
    direct.access.pxScale = 0.01;
    LwViewport viewport;
    viewport.RefreshDraw(&direct.access, nullptr);
    shape.drawShapeViewport(&viewport, placement);
    ASSERT_FALSE(direct.calls.empty());
    ASSERT_GE(placed.calls.size(), direct.calls.size());
    // The guides come first in the recording, so the preview is compared from the back: with 10
    // calls placed and 4 direct, the comparison starts at index 6. The size check above keeps this
    // subtraction from wrapping.
    const std::size_t from = placed.calls.size() - direct.calls.size();
    for (std::size_t k = 0; k < direct.calls.size(); ++k)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(placed.calls[from + k].pos[i], direct.calls[k].pos[i]) << k;
    const double centre[3] = {0.5, 0, 0.5};
    ExpectWirePicture(placed, kLwAxisTop, 0.01, centre, 400, 400, "archlib_fence_top.png");
    // Event 3 changes nothing; 0 to 2 reset the box and the mode.
    run.Tool().tool->event(d, 3);
    EXPECT_TRUE(d->tool->IsPhased());
    for (int code : {0, 1, 2}) {
        // Placed again for each code, since the previous event cleared the box.
        run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        ASSERT_TRUE(d->tool->IsPhased());
        run.Tool().tool->event(d, code);
        EXPECT_FALSE(d->tool->IsPhased()) << code;
        EXPECT_EQ(d->tool->LibType(), LIB_FENCE);
        EXPECT_EQ(d->dirty, 3);
    }
    // End rewrites options.cfg.
    std::filesystem::last_write_time(record.Text(), std::filesystem::file_time_type());
    run.End(true);
    EXPECT_NE(std::filesystem::last_write_time(record.Text()), std::filesystem::file_time_type());
    run.Done();
    EXPECT_EQ(glv.lib, nullptr);
}

// Stores values through the form and looks for them in the record file, in the library and, for
// the center, in a later get.
TEST_F(LibraryToolsTest, FurnitureFormRowsAndStores)
{
    for (const char* name : {"a.s3d", "b.s3d", "c.s3d"})
        ASSERT_TRUE(library->AddBox("Test", name, V3(1, 1, 1), {}, "ShapeLibFurniture"));
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FurnitureTool), 0);
    st_FurnitureData* d = static_cast<st_FurnitureData*>(run.Tool().instance);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(panelFurniture, run.Tool().instance ? panelFurniture : nullptr);
    EXPECT_EQ(glv.lib, d->library);
    for (const std::string& diff : XPanelConformance(*form, FurnitureFormTable(), Files(), &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kFurnShapeInstances), (std::vector<std::string>{"polygons", "instances"}));
    EXPECT_EQ(form->StringList(kFurnBaseMode), (std::vector<std::string>{"Center", "Corner", "Rotate"}));
    // The bytes of the record file.
    int one = 1;
    ASSERT_EQ(run.Set(kFurnShapeInstances, &one), 2);
    ASSERT_EQ(run.Set(kFurnShowDim, &one), 2);
    const std::string bytes = Bytes(record.Text());
    // Keeps the byte lookups inside the string; they show where the file holds the instances and
    // dimension settings.
    ASSERT_GT(bytes.size(), 2708u);
    EXPECT_EQ(bytes[2296], 1);
    EXPECT_EQ(bytes[2704], 1);
    int zero = 0;
    run.Set(kFurnShowDim, &zero);
    EXPECT_EQ(Bytes(record.Text())[2704], 0);
    // "Shape" 9 in a folder of three: the item index stays, the cell takes 9.
    ASSERT_EQ(d->library->PresetCount(), 3);
    int two = 2, nine = 9;
    ASSERT_EQ(run.Set(kFurnShape, &two), 2);
    EXPECT_EQ(d->library->m_current->file, 2);
    // 9 is out of range for three presets, so m_current keeps the 2 while the tag value takes the
    // number as given.
    ASSERT_EQ(run.Set(kFurnShape, &nine), 2);
    EXPECT_EQ(d->library->m_current->file, 2);
    EXPECT_EQ(d->library->TagValueAt(BShapeLibrary::kFileIndex)->Int(), 9);
    // "Center" once the rectangle has an origin.
    EXPECT_EQ(run.Get(kFurnCenter), nullptr);
    run.Down(LwEventBuilder::Top({1, 0, 2}, 0.01));
    const double* centre = static_cast<const double*>(run.Get(kFurnCenter));
    ASSERT_NE(centre, nullptr);
    // A copy with x moved by 1, so the set does not depend on the storage behind the returned
    // pointer.
    double moved[3] = {centre[0] + 1, centre[1], centre[2]};
    d->test = d->dirty = 0;
    // Called directly so that test and dirty can be read before a build.
    EXPECT_EQ(SetFurniture(d, kFurnCenter, moved), 2);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    // Fetched again, as the earlier pointer need not show the new center.
    const double* now = static_cast<const double*>(run.Get(kFurnCenter));
    ASSERT_NE(now, nullptr);
    EXPECT_NEAR(now[0], moved[0], 1e-9);
    EXPECT_EQ(run.Set(kFurnThumbnail, &zero), 2);
    run.Done();
    EXPECT_EQ(panelFurniture, nullptr);
    EXPECT_EQ(glv.lib, nullptr);
}

// The lwhost run's library (a unit cube of surface "Oak" as a furniture shape and as a 3D shape)
// and the options naming it, written into KALDO_LIBRARY_E2E_HOME when set.
TEST_F(LibraryToolsTest, WritesTheLibraryForLwhost)
{
    const char* target = std::getenv("KALDO_LIBRARY_E2E_HOME");
    // An empty variable counts as unset, and the files then go below the test's own home.
    const std::string home = target && *target ? std::string(target) : m_home.Dir() + "/e2e";
    InstanceLibrary shapes(home);
    ASSERT_TRUE(shapes.AddCube("Test", "cube.s3d", "Oak"));
    const std::string furniture = shapes.Root() + "/ShapeLibFurniture/Test";
    std::filesystem::create_directories(furniture);
    // The same cube file serves as the furniture shape, so both libraries hold equal bytes.
    std::filesystem::copy_file(shapes.Root() + "/ShapeLib3D/Test/cube.s3d", furniture + "/cube.s3d");
    std::filesystem::create_directories(shapes.Root() + "/ShapeLib1D/Test");
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    for (const char* path : {record.Text(), tree.Text()}) {
        const std::string from = path;
        // The path must begin with the test's home, since the next line cuts that many characters
        // off: with home /t, /t/a/b becomes /a/b below the target.
        ASSERT_EQ(from.rfind(m_home.Dir(), 0), 0u) << from;
        const std::filesystem::path to = home + from.substr(m_home.Dir().size());
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(Bytes(to.string()), Bytes(from));
    }
}
