// The Auto Roof tool in the headless Modeler: one click over a selected rectangle or square face
// (or a closed curve) in the Top view gives the hipped roof at 45 degrees, its ridge, height, area
// and the body's volume; the plane of the first click, of the form and of later clicks; drops,
// resets and ends back to idle; one build per mouse move; the form through its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Path.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/AutoRoof.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/ChunkTextEncoder.h"
#include "hosts/lightwave/tests/FormTestTools.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PrimLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
constexpr double kQuarterPi = 0.7853981633974483;

const double* Xyz(LwPntID id) { return static_cast<const LwCorePoint*>(id)->xyz; }

struct V {
    double x, y, z;
};
V Sub(const double* a, const double* b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V Cross(const V& a, const V& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Area of a planar polygon (the fan's cross products summed).
double Area(const LwCorePolygon& f)
{
    V n{0, 0, 0};
    for (std::size_t k = 1; k + 1 < f.ids.size(); ++k) {
        const V c = Cross(Sub(Xyz(f.ids[k]), Xyz(f.ids[0])), Sub(Xyz(f.ids[k + 1]), Xyz(f.ids[0])));
        n = {n.x + c.x, n.y + c.y, n.z + c.z};
    }
    return 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
}

// The signed volume of a set of faces (fans from their first corner).
double Volume(const std::vector<const LwCorePolygon*>& faces)
{
    double v = 0.0;
    for (const LwCorePolygon* f : faces)
        for (std::size_t k = 1; k + 1 < f->ids.size(); ++k) {
            const double* a = Xyz(f->ids[0]);
            const double* b = Xyz(f->ids[k]);
            const double* c = Xyz(f->ids[k + 1]);
            v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
    return v / 6.0;
}

double MaxAlong(const std::vector<const LwCorePolygon*>& faces, int axis)
{
    double m = -1e300;
    for (const LwCorePolygon* f : faces)
        for (LwPntID id : f->ids) m = std::max(m, Xyz(id)[axis]);
    return m;
}

// What the roof written over a footprint at height 0 (along y) looks like.
struct RoofShape {
    int faces = 0, triangles = 0, quads = 0;
    double area = 0, volume = 0, height = 0, ridge = 0;
};
}  // namespace

class AutoRoofToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        m_lib = std::make_unique<PrimLibrary>(m_home.Dir());
    }
    // A selected face in the Top view's plane (y = 0) over x 0 … len, z 0 … wid.
    void Face(double len, double wid)
    {
        LwMeshBuilder m(m_host.polygons);
        m.SelectPolygon(m.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {0, 0, wid}, {len, 0, wid}, {len, 0, 0}}));
    }
    // The same outline as a closed curve of the Rectangle tool, selected.
    void Curve(double len, double wid)
    {
        {
            LwToolRun run(m_host);
            ASSERT_EQ(run.Activate(&Activate_q_RectangleTool), 0);
            *PrimOptTag(PrimOpt::kCurBoolean)->IntDirt() = 0;
            *PrimOptTag(PrimOpt::kCurPolBoolean)->IntDirt() = 0;
            run.Drag(kLwAxisTop, {0, 0, 0}, {{len, 0, wid}});
            run.End(true);
            run.Done();
        }
        LwMeshBuilder m(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    }
    std::vector<const LwCorePolygon*> Faces() const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == kLwTypeFACE && !m_before.count(p)) out.push_back(p);
        return out;
    }
    void Mark()
    {
        m_before.clear();
        for (const LwCorePolygon* p : m_host.polygons.Live()) m_before.insert(p);
    }
    // The written faces: the ones above y = 0 are the roof's; the ridge is the span of the
    // points at the top.
    RoofShape Shape() const
    {
        RoofShape s;
        const std::vector<const LwCorePolygon*> faces = Faces();
        s.faces = int(faces.size());
        s.volume = std::fabs(Volume(faces));
        s.height = MaxAlong(faces, 1);
        std::vector<const double*> top;
        for (const LwCorePolygon* f : faces) {
            bool roof = false;
            for (LwPntID id : f->ids) {
                roof = roof || Xyz(id)[1] > 1e-9;
                if (Xyz(id)[1] > s.height - 1e-9) top.push_back(Xyz(id));
            }
            if (!roof) continue;
            s.area += Area(*f);
            s.triangles += f->ids.size() == 3 ? 1 : 0;
            s.quads += f->ids.size() == 4 ? 1 : 0;
        }
        for (const double* a : top)
            for (const double* b : top) {
                const V d = Sub(a, b);
                s.ridge = std::max(s.ridge, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
            }
        return s;
    }
    // One click in the view at the outline's middle, kept.
    RoofShape Click(const char* view, double x, double z)
    {
        Mark();
        LwToolRun run(m_host);
        EXPECT_EQ(run.Activate(&Activate_q_AutoRoof), 0);
        run.Step();
        run.Down(view, {x, 0, z});
        run.End(true);
        run.Done();
        return Shape();
    }
    LwHost m_host;
    std::unique_ptr<PrimLibrary> m_lib;
    std::set<const LwCorePolygon*> m_before;
};

TEST_F(AutoRoofToolTest, HippedRoofsOverARectangleAndASquare)
{
    struct Case {
        double len, wid;
        int triangles, quads;
        double height, ridge, area, volume;
    } const cases[] = {
        {10, 6, 2, 2, 3, 4, 84.8528137424, 72},
        {10, 10, 4, 0, 5, 0, 141.4213562373, 166.6666666667},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        for (LwCorePolygon* p : std::vector<LwCorePolygon*>(m_host.polygons.Live())) m_host.polygons.RemovePolygon(p);
        Face(c.len, c.wid);
        const RoofShape s = Click("Top", c.len / 2, c.wid / 2);
        EXPECT_EQ(s.faces, 5) << "four roof faces and the footprint";
        EXPECT_EQ(s.triangles, c.triangles);
        EXPECT_EQ(s.quads, c.quads);
        EXPECT_NEAR(s.height, c.height, 1e-9);
        EXPECT_NEAR(s.ridge, c.ridge, 1e-9);
        EXPECT_NEAR(s.area, c.area, 1e-9);
        EXPECT_NEAR(s.area, c.len * c.wid / std::cos(kQuarterPi), 1e-9);
        EXPECT_NEAR(s.volume, c.volume, 1e-9);
    }
}

TEST_F(AutoRoofToolTest, AClosedCurveGivesTheSameRoof)
{
    Curve(10, 6);
    const RoofShape s = Click("Top", 5, 3);
    EXPECT_EQ(s.faces, 5);
    EXPECT_EQ(s.triangles, 2);
    EXPECT_EQ(s.quads, 2);
    EXPECT_NEAR(s.height, 3, 1e-9);
    EXPECT_NEAR(s.ridge, 4, 1e-9);
    EXPECT_NEAR(s.area, 84.8528137424, 1e-9);
    EXPECT_NEAR(s.volume, 72, 1e-9);
}

// A 10 x 2 x 6 box: its roof in the Top plane rises from y 2 to 5, in the Front plane from z 6 to 7.
TEST_F(AutoRoofToolTest, ThePlaneOfTheFirstClickAndOfTheForm)
{
    LwMeshBuilder m(m_host.polygons);
    for (LwPolygonHandle f : m.Box({0, 0, 0}, {10, 2, 6})) m.SelectPolygon(f);
    Mark();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AutoRoof), 0);
    run.Step();
    st_AutoRoofData* d = static_cast<st_AutoRoofData*>(run.Tool().instance);
    EXPECT_EQ(d->started, 0);
    run.Down("Perspective", {5, 1, 3});
    EXPECT_EQ(d->started, 1);
    EXPECT_EQ(d->plane, 1) << "a view along no axis builds in the top plane";
    EXPECT_NEAR(MaxAlong(Faces(), 1), 5, 1e-9);

    int v = 2;  // "Front"
    ASSERT_EQ(run.Set(kAutoRoofViewport, &v), 2);
    EXPECT_EQ(d->plane, 2);
    EXPECT_NEAR(MaxAlong(Faces(), 2), 7, 1e-9);
    EXPECT_NEAR(MaxAlong(Faces(), 1), 2, 1e-9);
    run.Down("Top", {5, 0, 3});
    EXPECT_EQ(d->plane, 2) << "later clicks keep the plane";
    EXPECT_NEAR(MaxAlong(Faces(), 2), 7, 1e-9);

    // A stored 6 (no axis) builds in the top plane.
    v = -1;
    ASSERT_EQ(run.Set(kAutoRoofViewport, &v), 2);
    EXPECT_EQ(d->plane, 6);
    EXPECT_NEAR(MaxAlong(Faces(), 1), 5, 1e-9);

    // Every move rebuilds, once.
    for (int k = 1; k <= 3; ++k) {
        const int builds = run.builds;
        run.Move(LwToolRun::At("Top", {5.0 + k, 0, 3}));
        EXPECT_EQ(run.builds, builds + 1);
        EXPECT_EQ(d->test, kLwTestNothing);
    }
    EXPECT_EQ(std::count(run.calls.begin(), run.calls.end(), "move"), 3);

    // Reset: idle, the selection and the footprint emptied; no build follows.
    ASSERT_GT(d->elements->inPnts.Count(), 0);
    run.Event(1);
    EXPECT_EQ(d->started, 0);
    EXPECT_EQ(d->elements->inPnts.Count(), 0);
    EXPECT_TRUE(d->gobj->IsEmpty());
    EXPECT_TRUE(Faces().empty()) << "the reset rolls the open build back";
    const int builds = run.builds;
    run.Move(LwToolRun::At("Top", {5, 0, 3}));
    EXPECT_EQ(run.builds, builds + 1);
    EXPECT_TRUE(Faces().empty()) << "an idle build writes nothing";

    // End does the same.
    run.Down("Top", {5, 0, 3});
    EXPECT_EQ(d->started, 1);
    EXPECT_EQ(d->plane, 1);
    run.End(true);
    EXPECT_EQ(d->started, 0);
    EXPECT_EQ(d->elements->inPnts.Count(), 0);
    EXPECT_TRUE(d->gobj->IsEmpty());
    EXPECT_EQ(Faces().size(), 5u) << "the kept roof: the last build's footprint and four faces";
    run.Done();
}

TEST_F(AutoRoofToolTest, ADropBeforeAnyClickAndAnOpenOutlineBuildNothing)
{
    Face(10, 6);
    Mark();
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_AutoRoof), 0);
        run.Step();
        st_AutoRoofData* d = static_cast<st_AutoRoofData*>(run.Tool().instance);
        run.Event(0);
        EXPECT_EQ(d->started, 0);
        EXPECT_EQ(d->test, kLwTestUpdate);
        run.Step();
        run.End(true);
        run.Done();
    }
    EXPECT_TRUE(Faces().empty());

    // An open curve alone: no outline, nothing written, the test answer still 0.
    for (LwCorePolygon* p : std::vector<LwCorePolygon*>(m_host.polygons.Live())) m_host.polygons.RemovePolygon(p);
    LwMeshBuilder m(m_host.polygons);
    const LwPolygonHandle line = m.PolygonAt(kLwTypeCUR2, {{0, 0, 0}, {10, 0, 0}, {10, 0, 6}});
    m_host.polygons.SetTag(line, kLwTagNURB, ChunkText().Ints({1, 3}).Text());
    m_host.polygons.SetTag(line, kLwTagNKNT, ChunkText().Int(1).Doubles({0, 0, 1, 2, 2}).Text());
    m_host.polygons.SetTag(line, kLwTagNWGT, ChunkText().Doubles({1, 1, 1}).Text());
    m.SelectPolygon(line);
    Mark();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AutoRoof), 0);
    run.Step();
    st_AutoRoofData* d = static_cast<st_AutoRoofData*>(run.Tool().instance);
    run.Down("Top", {5, 0, 3});
    EXPECT_EQ(d->test, kLwTestNothing);
    EXPECT_EQ(d->gobj->m_curs.curs.Count(), 1);
    EXPECT_EQ(m_host.polygons.Live().size(), 1u);
    EXPECT_EQ(d->roof->m_polys.pols.Count(), 0);
    run.End(true);
    run.Done();
    EXPECT_EQ(m_host.polygons.Live().size(), 1u);
}

// The outline the build found is drawn, closed, once started; nothing while idle.
TEST_F(AutoRoofToolTest, DrawsTheOutlineOnceStarted)
{
    Face(10, 6);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AutoRoof), 0);
    run.Step();
    LwRecWireDraw idle;
    run.Draw(idle);
    EXPECT_TRUE(idle.calls.empty());
    run.Down("Top", {5, 0, 3});
    run.Move(LwToolRun::At("Top", {6, 0, 3}));
    EXPECT_EQ(run.Dirty(), kLwDirtyWireframe | kLwDirtyHelp);
    LwRecWireDraw draw;
    run.Draw(draw);
    EXPECT_EQ(run.Dirty(), 0);
    int lines = 0;
    for (const LwRecWireDraw::Call& c : draw.calls) lines += c.primitive == LwRecWireDraw::LineTo ? 1 : 0;
    EXPECT_EQ(lines, 4) << "the rectangle's four sides";
    run.End(false);
    run.Done();
}

TEST_F(AutoRoofToolTest, FormConformsToItsTable)
{
    LwMeshBuilder m(m_host.polygons);
    m.WithSurface("Blue").PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    m.WithSurface("Red").PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AutoRoof), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_AutoRoofData* d = static_cast<st_AutoRoofData*>(run.Tool().instance);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    const XPanelTable& table = AutoRoofFormTable();
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kAutoRoofViewport),
              (std::vector<std::string>{"Right", "Top", "Front", "Left", "Bottom", "Back"}));
    EXPECT_STREQ(get_active_surface_name(), "Red");
    // The hint words: the surface pop-up's functions, the planes' list, the divider below it.
    using W = std::vector<LwXPanelHint>;
    ASSERT_EQ(form->hints.size(), 3u);
    EXPECT_EQ(form->hints[0].words,
              (W{kAutoRoofSurface, LwFrame::HintWord(&get_surfcount), LwFrame::HintWord(&get_surfname)}));
    EXPECT_EQ(form->hints[1].words.front(), kAutoRoofViewport);
    EXPECT_EQ(form->hints[2].words, (W{kAutoRoofViewport, 0}));
    // The options follow: the tree's "Roof" holds the last slope and cycle limit.
    Opt* opt = g_opt.Obj();
    RoofOpt* roof = dynamic_cast<RoofOpt*>(opt->Item(Opt::kRoof));
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->TagValueAt(RoofOpt::kMaxIter)->Int(), 250);
    EXPECT_EQ(static_cast<const DblCell*>(roof->TagValueAt(RoofOpt::kSideSlope)->Value())->Value(), 0.5);
    run.End(false);
    run.Done();
}

// The surface the form chose is the roof's.
TEST_F(AutoRoofToolTest, TheRoofTakesTheChosenSurface)
{
    LwMeshBuilder m(m_host.polygons);
    m.WithSurface("Slate").PolygonAt(kLwTypeFACE, {{20, 0, 0}, {21, 0, 0}, {21, 0, 1}});
    m.WithSurface("Default");
    Face(10, 6);
    Mark();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AutoRoof), 0);
    run.Step();
    int slate = -1;
    for (int k = 0; k < get_surfcount(nullptr); ++k)
        if (std::string(get_surfname(nullptr, k)) == "Slate") slate = k;
    ASSERT_GE(slate, 0);
    ASSERT_EQ(run.Set(kAutoRoofSurface, &slate), 2);
    EXPECT_EQ(*static_cast<const int*>(run.Get(kAutoRoofSurface)), slate);
    run.Down("Top", {5, 0, 3});
    run.End(true);
    run.Done();
    const std::vector<const LwCorePolygon*> faces = Faces();
    ASSERT_EQ(faces.size(), 5u);
    for (const LwCorePolygon* f : faces) {
        ASSERT_NE(f->surface, nullptr);
        EXPECT_EQ(f->surface->name, "Slate");
    }
}
