// The add-to-2D-library tool in the headless Modeler: the outline box of the selected squares in
// the Top view ("Single" by the working index, "Multiple" around all), the reading build that
// leaves the mesh alone, and an end that leaves the options files as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleTool.h"
#include "hosts/lightwave/classic/lib2d.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/WirePicture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
// The extent of the drawn lines in the Top view's plane: x and z, low and high.
struct Outline {
    bool drawn = false;
    double x0 = 0, x1 = 0, z0 = 0, z1 = 0;
};
// Takes only MoveTo and LineTo calls and drops the y coordinate. With no such call, drawn stays
// false and the zeros mean nothing, so callers check drawn before they read the limits.
Outline OutlineOf(const LwRecWireDraw& draw)
{
    Outline o;
    for (const LwRecWireDraw::Call& c : draw.calls) {
        if (c.primitive != LwRecWireDraw::MoveTo && c.primitive != LwRecWireDraw::LineTo) continue;
        const double x = c.pos[0], z = c.pos[2];
        // The first point seeds all four limits. Widening from the initial zeros instead would
        // pull the box to the origin: the square from x 2 to 4 would report x0 as 0.
        if (!o.drawn) o = {true, x, x, z, z};
        o.x0 = std::min(o.x0, x), o.x1 = std::max(o.x1, x), o.z0 = std::min(o.z0, z), o.z1 = std::max(o.z1, z);
    }
    return o;
}

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string Bytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

class Lib2dToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        // Defaults are saved before each test, so stored settings from elsewhere do not decide the
        // results.
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // Closed squares of the Rectangle tool: sides 1, 2, 3 from x 0, 2 and 5 on z 0; all selected.
    void Squares()
    {
        {
            LwToolRun run(m_host);
            ASSERT_EQ(run.Activate(&Activate_q_RectangleTool), 0);
            *PrimOptTag(PrimOpt::kCurBoolean)->IntDirt() = 0;
            *PrimOptTag(PrimOpt::kCurPolBoolean)->IntDirt() = 0;
            // The second pair, for example, drags from (2, 0, 0) to (4, 0, 2). The gap of 1
            // between neighbours and the different sides make each square recognisable by its box
            // alone.
            for (const auto& [x, side] : {std::pair{0.0, 1.0}, std::pair{2.0, 2.0}, std::pair{5.0, 3.0}}) {
                run.Drag(kLwAxisTop, {x, 0, 0}, {{x + side, 0, side}});
                run.End(true);
            }
            run.Done();
        }
        LwMeshBuilder m(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    }
    // The cast is unchecked, so the run must have been activated with the 2D library tool.
    static st_LIB2D* Rec(LwToolRun& run) { return static_cast<st_LIB2D*>(run.Tool().instance); }
    static void TopDraw(LwToolRun& run, LwRecWireDraw& draw)
    {
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
    }
    LwHost m_host;
};

TEST_F(Lib2dToolTest, SingleOutlinesTheCurveAtTheWorkingIndexAndMultipleAllOfThem)
{
    Squares();
    ASSERT_EQ(m_host.polygons.Live().size(), 3u);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_lib2d), 0);
    st_LIB2D* d = Rec(run);
    EXPECT_EQ(d->curveIndex, 0);
    EXPECT_EQ(d->test, 1u);
    EXPECT_EQ(run.Tool().tool->panel, &Panel2dlib);
    OPTIONS* o = options.Obj();
    EXPECT_EQ(d->library->m_current, &o->library2D);
    ASSERT_NE(lw_scene.Obj(), nullptr);
    EXPECT_NE(lw_scene.Obj()->m_snap.Obj(), d->snap) << "the selection's engine is not the scene's snap";
    // The build reads the selection and writes nothing.
    const std::string before = LwHost::ObjText(m_host.polygons);
    const size_t dones = m_host.doneLog.size();
    run.Build();
    EXPECT_EQ(d->test, 0u);
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), before);
    EXPECT_EQ(m_host.doneLog.size(), dones);
    ASSERT_EQ(d->snap->m_curs.curs.Count(), 3);
    // "Single": the working index modulo the three curves, negative ones too.
    o->library2D.shapeType = 0;
    struct Case {
        int index;
        double x0, x1, side;
    } cases[] = {{0, 0, 1, 1}, {1, 2, 4, 2}, {3, 0, 1, 1}, {-1, 5, 8, 3}, {-5, 2, 4, 2}};
    // A negative index wraps upwards: -5 % 3 is -2 in C++, and adding 3 gives 1, the square from x
    // 2 to 4. Likewise -1 gives 2, the square from 5 to 8.
    for (const Case& c : cases) {
        d->curveIndex = c.index;
        // Raised by hand because the index is written straight into the record; the draw has to
        // bring it back to 0.
        d->dirty = 1;
        LwRecWireDraw draw;
        TopDraw(run, draw);
        EXPECT_EQ(d->dirty, 0u);
        const Outline box = OutlineOf(draw);
        ASSERT_TRUE(box.drawn) << c.index;
        EXPECT_NEAR(box.x0, c.x0, 1e-9) << c.index;
        EXPECT_NEAR(box.x1, c.x1, 1e-9) << c.index;
        EXPECT_NEAR(box.z0, 0, 1e-9) << c.index;
        EXPECT_NEAR(box.z1, c.side, 1e-9) << c.index;
    }
    // "Multiple": the box around all three, as the committed picture.
    o->library2D.shapeType = 1;
    // In "Single" this index would give x 2 to 4, so a box from 0 to 8 proves that "Multiple"
    // ignores it.
    d->curveIndex = 1;
    LwRecWireDraw all;
    TopDraw(run, all);
    const Outline box = OutlineOf(all);
    ASSERT_TRUE(box.drawn);
    EXPECT_NEAR(box.x0, 0, 1e-9);
    EXPECT_NEAR(box.x1, 8, 1e-9);
    EXPECT_NEAR(box.z0, 0, 1e-9);
    EXPECT_NEAR(box.z1, 3, 1e-9);
    // The middle of the expected box: (0 + 8) / 2 and (0 + 3) / 2.
    const double centre[3] = {4, 0, 1.5};
    ExpectWirePicture(all, kLwAxisTop, 0.01, centre, 960, 480, "lib2d_multiple_top.png");
    EXPECT_EQ(run.Down(LwEventBuilder::Top({1, 0, 1}, 0.01)), 1);
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), before);
    run.End(false);
    run.Done();
}

TEST_F(Lib2dToolTest, NoSelectedCurveDrawsNothingAndEndLeavesTheOptionsFiles)
{
    Squares();
    {
        LwMeshBuilder m(m_host.polygons);
        // The squares stay in the mesh and only lose their selection, so the empty result below
        // comes from the selection and not from an empty mesh.
        for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p, false);
    }
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_lib2d), 0);
    st_LIB2D* d = Rec(run);
    run.Build();
    EXPECT_EQ(d->snap->m_curs.curs.Count(), 0);
    for (int type : {0, 1}) {
        options.Obj()->library2D.shapeType = type;
        LwRecWireDraw draw;
        TopDraw(run, draw);
        EXPECT_TRUE(draw.calls.empty()) << type;
    }
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    const std::string recordBytes = Bytes(record.Text()), treeBytes = Bytes(tree.Text());
    // Times are compared as well as bytes, because a rewrite with identical contents would pass
    // the byte check.
    const auto recordTime = std::filesystem::last_write_time(record.Text());
    const auto treeTime = std::filesystem::last_write_time(tree.Text());
    d->test = 0;
    run.End(false);
    EXPECT_EQ(Bytes(record.Text()), recordBytes);
    EXPECT_EQ(Bytes(tree.Text()), treeBytes);
    EXPECT_EQ(std::filesystem::last_write_time(record.Text()), recordTime);
    EXPECT_EQ(std::filesystem::last_write_time(tree.Text()), treeTime);
    EXPECT_EQ(d->snap->m_curs.curs.Count(), 0);
    // Fetched before Done ends the tool; afterwards the record is no longer read.
    CShapeLibrary* library = d->library;
    EXPECT_EQ(static_cast<void*>(glv.lib), nullptr);
    // The slot is filled by hand because it was null. Otherwise the null check after Done would
    // pass without anything having been released.
    glv.lib = library;
    run.Done();
    EXPECT_EQ(glv.lib, nullptr) << "done releases the library's slots";
}
