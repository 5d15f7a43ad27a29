/*
 * Exercises the Ucs cell from its keys and tags through allocation, corner moves, projection,
 * drawing and event snapping. Ucs::Alloc reads the snapping mode from the options tree, the view
 * from the event's viewport and the polygon candidate from the scene, and the tests check the
 * resulting axis, frame, pick and previous UCS. RecViewport records draw calls, while PickScene
 * and TestTool count calls and so prove which path ran. The options, the quad pointer and the host
 * build are globals, so the fixture must install them before a test body runs and put them back
 * afterwards.
 */
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/options/Opt.h"
#include "core/scene/BEvent.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Ucs.h"
#include "testing/host/TestSysIO.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// Pins both keys at compile time, so changing either one stops the build before a test can run.
static_assert(Ucs::kShortKey == 0xcdeb22547bc3bb91ULL);
static_assert(Ucs::kBaseShortKey == HCell::kShortKey);

namespace {

using V3 = Vec3<double>;

// The event leaves a length passed for host snapping as it was, so what the tests measure comes
// from the UCS and the event alone.
class TestEvent : public BEvent {
public:
    void SnapPlatfLenght(double&) const override {}
    Vec3<double> SnapPlatfPnt() const override { return outPnt; }
};

// One quad (object coordinates) on a snap object that every polygon pick of these tests
// addresses.
struct QuadMesh {
    // The points run left down, right down, right up, left up. In a frame with X to the right and
    // Y up, corner number c is therefore point c.
    QuadMesh()
    {
        VectorArray<V3, double> pos;
        pos.Add(V3(0, 0, 0), 4);
        pos.Add(V3(2, 0, 0), 4);
        pos.Add(V3(2, 1, 0), 4);
        pos.Add(V3(0, 1, 0), 4);
        // The polygon is built over the object's own point list and must be entry 0, because
        // NewQuadPick addresses polygon 0.
        obj.m_polys.pols.Move(new Pol(obj.m_polys.pnts, pos), 1);
        pol = obj.m_polys.pols[0];
    }
    // Must stay declared before obj: members are constructed in declaration order and obj is built
    // from elem.
    FakeElements elem;
    GObj obj{elem};
    const Pol* pol = nullptr;
};

// Null except while a UcsTest runs. It points into the fixture, so it has to be cleared before the
// fixture is destroyed.
QuadMesh* g_quad = nullptr;

// A polygon pick of the quad, carried into world coordinates by a shift of offset.
WrapPick* NewQuadPick(const V3& offset)
{
    // Polygon 0 with -1 for the edge, and an empty wrap, so the pick reaches its polygon through
    // m_obj alone.
    WrapPick* w = new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), SSlave<Wrap>());
    if (g_quad) w->m_obj = &g_quad->obj;
    CSys<double> cs;
    cs.I = V3(1, 0, 0);
    cs.J = V3(0, 1, 0);
    cs.K = V3(0, 0, 1);
    cs.origin = offset;
    // cs is a local, so the pick is given a heap clone that survives this call.
    w->m_cs.SetObj(cs.Clone());
    return w;
}

// Compares within four units in the last place, which lets normalized or multiplied axes pass, and
// treats -0.0 as equal to 0.0. The trace names the failing case, since many calls share these
// lines.
void ExpectSys(const CSys<double>& cs, const V3& i, const V3& j, const V3& k, const V3& o, const char* what)
{
    SCOPED_TRACE(what);
    for (int a = 0; a < 3; ++a) {
        EXPECT_DOUBLE_EQ(cs.I[a], i[a]) << "X " << a;
        EXPECT_DOUBLE_EQ(cs.J[a], j[a]) << "Y " << a;
        EXPECT_DOUBLE_EQ(cs.K[a], k[a]) << "Z " << a;
        EXPECT_DOUBLE_EQ(cs.origin[a], o[a]) << "origin " << a;
    }
}

// Built by a lambda called on the spot so that the box can be const although Set2Pnt fills it
// afterwards.
const BBox2D<double, false> kBox = [] {
    BBox2D<double, false> b;
    b.Set2Pnt(Vec2<double>(-10, -10), Vec2<double>(10, 10));
    return b;
}();

// A scene whose polygon pick answers with one prepared candidate (or none).
class PickScene : public Scene {
public:
    // Empties out before deciding, so a miss leaves null and not the caller's old pick. A hit
    // hands over a clone, which leaves m_found intact for later comparison. The call is counted
    // either way, so zero means that no pick was attempted.
    bool CalcPolPick(SObject<EventPick>& out) override
    {
        ++m_calls;
        out.ResetObj();
        if (!m_found) return false;
        out.SetObj(m_found->Clone());
        return true;
    }
    SObject<EventPick> m_found;
    int m_calls = 0;
};

// A construction tool as the UCS sees it: its work UCS and the plane point that follows its origin.
class TestTool : public SceneTool {
public:
    bool IsPhased() const override { return false; }
    bool CalcToolCSys(CSys<double>&) const override { return false; }
    Ucs* WorkUcsM() override { return &m_workUcs; }
    // When the origin moves by d in the plane, a point that stays put in the world has its plane
    // coordinates reduced by d: (5, 5) with d = (2, 1) becomes (3, 4).
    void WorkUcsOriginModif(const Vec2<double>& d) override
    {
        ++m_calls;
        m_planePnt = m_planePnt - d;
    }
    int m_calls = 0;
    Ucs m_workUcs;
    Vec2<double> m_planePnt{0.0, 0.0};
};

// Options installed, the quad reachable from picks, the host build restored.
class UcsTest : public ::testing::Test {
protected:
    // The options come first because Snap and the setters built on it dereference g_opt. The quad
    // pointer must be set before a test calls NewQuadPick, or the pick gets no snap object.
    void SetUp() override
    {
        g_opt.SetObj(new Opt());
        g_quad = &m_quad;
        m_event.viewport = &m_vp;
    }
    void TearDown() override
    {
        g_quad = nullptr;
        g_opt.ResetObj();
        // The build is process-wide state. With the value restored here Alloc does not ask the
        // scene for a pick, so a test that needs the scene pick has to choose another build first.
        TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
    }
    Tag* Snap(const char* name) const { return g_opt->OptionTag("SnapData", name); }
    void SetMode(int mode) { *Snap("Mode")->IntM() = mode; }
    // The cast is unchecked: it relies on the option's value being a DistCell, as SetGrid relies
    // on a BoolCell.
    void SetGridUnit(double s) { static_cast<DistCell*>(Snap("GridUnit")->Value())->ValueM() = s; }
    void SetGrid(bool on) { static_cast<BoolCell*>(Snap("Grid")->Value())->ValueM() = on; }
    // Writes the value without marking the tag dirty. A test that wants RefreshCorn to act must
    // call Dirty() itself.
    static void SetCorner(Ucs& u, int c) { *u.TagValueAt(Ucs::kCorner)->IntM() = c; }

    QuadMesh m_quad;
    RecViewport m_vp;
    TestEvent m_event;
    PickScene m_scene;
};

}  // namespace

TEST(UcsCell, StartsEmptyWithItsTwoTagsAtZero)
{
    Ucs u;
    EXPECT_STREQ(u.FullKey(), "Ucs");
    EXPECT_EQ(u.ShortKey(), 0xcdeb22547bc3bb91ULL);
    EXPECT_EQ(u.BaseShortKey(), HCell::kShortKey);
    EXPECT_EQ(u.m_axis, -1);
    EXPECT_FALSE(u.m_defined);
    EXPECT_EQ(u.m_pick.Obj(), nullptr);
    // Fatal on purpose, since the lines below index both tags.
    ASSERT_EQ(u.TagCount(), 2);
    EXPECT_STREQ(u.TagValueAt(0)->Name().Text(), "UcsPol");
    EXPECT_STREQ(u.TagValueAt(1)->Name().Text(), "Corner");
    EXPECT_EQ(u.TagValueAt(0)->Value()->ShortKey(), IntCell::kShortKey);
    EXPECT_EQ(u.TagValueAt(1)->Value()->ShortKey(), ec_Corn4::kShortKey);
    EXPECT_EQ(u.UcsPolValue(), 0);
    EXPECT_EQ(u.CornerValue(), 0);

    // Defaults bring both back to 0; allocating again adds nothing.
    *u.TagValueAt(Ucs::kUcsPol)->IntM() = 1;
    *u.TagValueAt(Ucs::kCorner)->IntM() = 3;
    // Clears the dirty mark first, so the IsDirty check after DefaultTags proves that restoring
    // the defaults sets it again.
    u.TagValueAt(Ucs::kCorner)->Refresh();
    u.DefaultTags();
    EXPECT_EQ(u.UcsPolValue(), 0);
    EXPECT_EQ(u.CornerValue(), 0);
    EXPECT_TRUE(u.TagValueAt(Ucs::kCorner)->IsDirty());
    u.AllocTags();
    EXPECT_EQ(u.TagCount(), 2);
}

// The match is exact and case sensitive. A hit on index i gives item 148 + i, so "Corner" gives
// 149; a miss returns -1 but still writes 148, so the item alone cannot tell a miss from "UcsPol".
TEST(UcsCell, TagLookupGivesIndexAndDataItem)
{
    struct Case {
        const char* name;
        int index;
        int item;
    };
    const Case cases[] = {
        {"Corner", 1, 149}, {"UcsPol", 0, 148}, {"corner", -1, 148}, {"", -1, 148}, {nullptr, -1, 148}};
    for (const Case& c : cases) {
        // No case expects -7, so a lookup that left n untouched would fail.
        int n = -7;
        EXPECT_EQ(Ucs::StatTagFind149(c.name, n), c.index) << (c.name ? c.name : "null");
        EXPECT_EQ(n, c.item) << (c.name ? c.name : "null");
    }
}

TEST_F(UcsTest, CopiesTakeTagsSystemAxisAndADeepPick)
{
    Ucs src;
    src.m_pick.SetObj(NewQuadPick(V3(10, 0, 0)));
    src.m_axis = 2;
    src.m_csys = mesh_test::Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 2, 3));
    SetCorner(src, 2);
    *src.TagValueAt(Ucs::kUcsPol)->IntM() = 1;

    // A copy of a UCS never computed is not valid either, and a new one holds the ground frame.
    EXPECT_FALSE(Ucs(src).m_defined);
    EXPECT_TRUE(Ucs().m_csys == Ucs::GroundCSys());
    // Set only after the first copy, so the test sees the flag copied in both states.
    src.m_defined = true;
    Ucs copy(src);
    EXPECT_TRUE(copy.m_defined);
    EXPECT_EQ(copy.m_axis, 2);
    EXPECT_TRUE(copy.m_csys == src.m_csys);
    EXPECT_EQ(copy.CornerValue(), 2);
    EXPECT_EQ(copy.UcsPolValue(), 1);
    ASSERT_NE(copy.m_pick.Obj(), nullptr);
    // Three separate checks, because a copy could duplicate the outer pick and still share the
    // inner polygon pick or its system with the source.
    EXPECT_NE(copy.m_pick.Obj(), src.m_pick.Obj());
    EXPECT_NE(copy.m_pick->m_pick.Obj(), src.m_pick->m_pick.Obj());
    EXPECT_NE(copy.m_pick->m_cs.Obj(), src.m_pick->m_cs.Obj());
    EXPECT_TRUE(copy.IsPickPol());

    // Copying a UCS without a pick drops this one's; the defined flag follows the source.
    Ucs empty;
    // The cast selects the overload taking the base Cell, so copying through the base type must
    // carry over the Ucs members as well.
    copy.Copy(static_cast<const Cell&>(empty));
    EXPECT_EQ(copy.m_pick.Obj(), nullptr);
    EXPECT_FALSE(copy.m_defined);
    EXPECT_EQ(copy.m_axis, -1);
    EXPECT_EQ(copy.CornerValue(), 0);

    copy.CopyValue(src);
    EXPECT_EQ(copy.CornerValue(), 2);
    EXPECT_TRUE(copy.IsPickPol());
    // Copying onto itself must keep the pick. An implementation that dropped its own pick before
    // reading the source would lose it here.
    copy.Copy(copy);
    EXPECT_TRUE(copy.IsPickPol());

    // A clone is a copy the caller owns, with a pick of its own.
    SObject<Ucs> clone(src.Clone());
    ASSERT_NE(clone.Obj(), nullptr);
    EXPECT_TRUE(clone->m_defined);
    EXPECT_TRUE(clone->m_csys == src.m_csys);
    ASSERT_NE(clone->m_pick.Obj(), nullptr);
    EXPECT_NE(clone->m_pick.Obj(), src.m_pick.Obj());
}

TEST_F(UcsTest, SceneKeepsOnePreviousUcsAndItsBasePickFindsNothing)
{
    Scene scene;
    EXPECT_EQ(scene.PrevUcsP(), nullptr);
    // The first call creates the previous UCS and later calls return the same object. PrevUcsP
    // only reports it, hence the null before this line.
    Ucs* prev = scene.PrevUcsDefer();
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(scene.PrevUcsDefer(), prev);
    EXPECT_FALSE(prev->m_defined);
    // Starts with a pick in it, so the null afterwards shows that the base scene clears its output
    // as well as returning false.
    SObject<EventPick> out(new EventPick());
    EXPECT_FALSE(scene.CalcPolPick(out));
    EXPECT_EQ(out.Obj(), nullptr);
}

// ---- allocation ----

TEST_F(UcsTest, FixCopiesThePreviousUcsWhateverTheView)
{
    Ucs* prev = m_scene.PrevUcsDefer();
    prev->m_axis = 1;
    prev->m_csys = mesh_test::Frame(V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(1, 2, 3));
    prev->m_pick.SetObj(NewQuadPick(V3(0, 0, 0)));
    SetMode(2);
    // Covers an orthographic view (5) and the perspective one (6), because other modes treat the
    // two differently.
    for (int view : {5, 6}) {
        if (view == 6) m_vp.SetPersp(V3(0, 0, 10), 0.01, kBox);
        else m_vp.SetOrtho(view, 0.01, kBox);
        Ucs u;
        // The corner argument 3 is ignored: the value stays 0, as in the previous UCS. That UCS
        // was never marked defined, yet the new one is, so Alloc sets the flag itself and does not
        // take it from the source.
        u.Alloc(m_event, m_scene, 3);
        EXPECT_TRUE(u.m_defined) << view;
        EXPECT_EQ(u.m_axis, 1) << view;
        EXPECT_TRUE(u.m_csys == prev->m_csys) << view;
        EXPECT_TRUE(u.IsPickPol()) << view;
        EXPECT_EQ(u.CornerValue(), 0) << view;
    }
    EXPECT_EQ(m_scene.m_calls, 0);
}

TEST_F(UcsTest, OffTakesTheViewOrTheGroundAndDropsThePick)
{
    // The previous UCS has to exist, since without one mode 0 allocates as automatic mode does.
    Ucs* prev = m_scene.PrevUcsDefer();
    prev->m_axis = 2;
    SetMode(0);
    // With this build automatic mode would ask the scene, so the zero call count below is due to
    // the mode and not to the host.
    TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;

    m_vp.SetPersp(V3(0, 0, 10), 0.01, kBox);
    Ucs u;
    u.m_pick.SetObj(NewQuadPick(V3(0, 0, 0)));
    u.Alloc(m_event, m_scene, 1);
    EXPECT_EQ(u.m_axis, 6);
    // The ground frame has X along world X, Y along world Z and its normal along world Y, so plane
    // coordinates (x, y) stand for world (x, 0, y).
    ExpectSys(u.m_csys, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0), "perspective");
    EXPECT_EQ(u.m_pick.Obj(), nullptr);
    EXPECT_TRUE(u.m_defined);
    EXPECT_EQ(m_scene.m_calls, 0);
    // The corner tag and the previous UCS stay as they were.
    EXPECT_EQ(u.CornerValue(), 0);
    EXPECT_EQ(prev->m_axis, 2);

    m_vp.SetOrtho(5, 0.01, kBox, V3(5, 6, 7));
    u.Alloc(m_event, m_scene, 1);
    EXPECT_EQ(u.m_axis, 5);
    // The view's frame is taken whole, with its origin (5, 6, 7). Automatic mode takes the same
    // axes but puts them at the world origin.
    EXPECT_TRUE(u.m_csys == m_vp.m_view);

    // Without a viewport: perspective and the ground.
    m_event.viewport = nullptr;
    u.Alloc(m_event, m_scene, 1);
    EXPECT_EQ(u.m_axis, 6);
    ExpectSys(u.m_csys, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0), "no viewport");
}

TEST_F(UcsTest, AutoInAnOrthographicViewReusesTheSameViewsSystem)
{
    SetMode(1);
    m_vp.SetOrtho(5, 0.01, kBox, V3(5, 6, 7));
    // The first one makes the previous UCS: the view's axes at the world origin.
    Ucs first;
    // A stale pick, so the null check below proves that an orthographic allocation drops it.
    first.m_pick.SetObj(NewQuadPick(V3(0, 0, 0)));
    first.Alloc(m_event, m_scene, 2);
    ExpectSys(first.m_csys, V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), V3(0, 0, 0), "front");
    EXPECT_EQ(first.m_pick.Obj(), nullptr);
    EXPECT_EQ(first.CornerValue(), 2);
    Ucs* prev = m_scene.PrevUcsP();
    ASSERT_NE(prev, nullptr);
    EXPECT_TRUE(prev->m_defined);
    EXPECT_EQ(prev->m_axis, 5);
    EXPECT_EQ(prev->CornerValue(), 2);

    // Front after front keeps that system, origin included.
    prev->m_csys.origin = V3(1, 2, 3);
    Ucs again;
    again.Alloc(m_event, m_scene, 0);
    ExpectSys(again.m_csys, V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), V3(1, 2, 3), "front after front");

    // Front after top takes the front view's axes at the origin.
    prev->m_axis = 1;
    prev->m_csys = mesh_test::Frame(V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(4, 4, 4));
    Ucs other;
    other.Alloc(m_event, m_scene, 0);
    ExpectSys(other.m_csys, V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), V3(0, 0, 0), "front after top");
    EXPECT_EQ(prev->m_axis, 5);
}

TEST_F(UcsTest, WithoutAPreviousUcsEveryModeAllocatesAsAuto)
{
    for (int mode : {0, 2}) {
        // Needs a new scene for each mode: Alloc stores a previous UCS, and with one present modes
        // 0 and 2 would take their own paths on the second round.
        PickScene scene;
        SetMode(mode);
        // The view's origin is off zero, so an origin of zero in the result tells automatic mode
        // from mode 0, which would have kept (5, 6, 7).
        m_vp.SetOrtho(1, 0.01, kBox, V3(5, 6, 7));
        Ucs u;
        u.Alloc(m_event, scene, 3);
        ExpectSys(u.m_csys, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0), "top");
        EXPECT_EQ(u.CornerValue(), 3) << mode;
        ASSERT_NE(scene.PrevUcsP(), nullptr) << mode;
        EXPECT_TRUE(scene.PrevUcsP()->m_csys == u.m_csys) << mode;
    }
}

TEST_F(UcsTest, AutoInPerspectiveStandsOnThePolygonUnderTheMouse)
{
    SetMode(1);
    TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
    m_vp.SetPersp(V3(0, 0, 10), 0.01, kBox);

    struct Case {
        const char* what;
        V3 normal;
        int corner;
        // In all four rows z is the candidate's normal, y is the hint laid in the plane and x is
        // the cross product z × y. For normal (0, 0, 1) and hint (0, 1, 0) that gives x = (-1, 0,
        // 0).
        V3 x, y, z, origin;
    };
    // The quad sits at (10..12, 0..1, 0); the viewport's up is +Y, so the hint is +Y; a normal
    // along the hint turns it to +Z.
    const Case cases[] = {
        {"facing the viewer, right up", V3(0, 0, 1), 2, V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(12, 1, 0)},
        {"facing the viewer, left down", V3(0, 0, 1), 0, V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(10, 0, 0)},
        {"along the hint", V3(0, 1, 0), 1, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(12, 0, 0)},
        {"against the hint", V3(0, -1, 0), 1, V3(-1, 0, 0), V3(0, 0, 1), V3(0, -1, 0), V3(12, 0, 0)},
    };
    for (const Case& c : cases) {
        PickScene scene;
        // The frame follows the normal given here and not the quad's shape, so rows can tilt it
        // although the quad lies in the plane z = 0.
        scene.m_found.SetObj(new EventPick(PICK_POL, NewQuadPick(V3(10, 0, 0)), V3(11, 0.5, 0), c.normal, 0, 0, 0));
        Ucs u;
        u.Alloc(m_event, scene, c.corner);
        EXPECT_EQ(scene.m_calls, 1) << c.what;
        EXPECT_EQ(u.m_axis, 6) << c.what;
        // The corner is not named along the new X axis. With x = (-1, 0, 0), corner 0 still gives
        // (10, 0, 0), whereas CalcPolPickCorner called with an X axis to the left gives x = 12 for
        // it.
        ExpectSys(u.m_csys, c.x, c.y, c.z, c.origin, c.what);
        EXPECT_TRUE(u.IsPickPol()) << c.what;
        EXPECT_NE(u.m_pick.Obj(), scene.m_found->wrapPick.Obj()) << c.what;
        ASSERT_NE(scene.PrevUcsP(), nullptr);
        EXPECT_TRUE(scene.PrevUcsP()->IsPickPol()) << c.what;
    }
}

TEST_F(UcsTest, AutoInPerspectiveWithoutACandidateTakesTheGroundAndNoPick)
{
    SetMode(1);
    m_vp.SetPersp(V3(0, 0, 10), 0.01, kBox);
    struct Case {
        const char* what;
        SysIO::e_HostBuild build;
        bool candidate;
        V3 normal;
        int calls;
    };
    // The rows reach the ground in three ways: the scene is asked and finds nothing, it finds a
    // candidate whose zero normal defines no plane, or it is not asked at all although a candidate
    // is ready.
    const Case cases[] = {
        {"nothing under the mouse", SysIO::HostBuild_Cinema4D, false, V3(0, 0, 1), 1},
        {"a degenerate normal", SysIO::HostBuild_Max, true, V3(0, 0, 0), 1},
        // LightWave picks through its own snapping engine, which is not there.
        {"LightWave without its engine", SysIO::HostBuild_LightWave, true, V3(0, 0, 1), 0},
    };
    for (const Case& c : cases) {
        TheTestSysIO().hostBuild = c.build;
        PickScene scene;
        if (c.candidate)
            scene.m_found.SetObj(new EventPick(PICK_POL, NewQuadPick(V3(0, 0, 0)), V3(1, 0, 0), c.normal, 0, 0, 0));
        Ucs u;
        // Left over from before, so each fallback has to clear a pick and not merely refrain from
        // setting one.
        u.m_pick.SetObj(NewQuadPick(V3(0, 0, 0)));
        u.Alloc(m_event, scene, 0);
        EXPECT_EQ(scene.m_calls, c.calls) << c.what;
        ExpectSys(u.m_csys, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0), c.what);
        EXPECT_EQ(u.m_pick.Obj(), nullptr) << c.what;
        EXPECT_TRUE(u.m_defined) << c.what;
    }
}

// ---- the picked polygon ----

TEST_F(UcsTest, CornersOfThePickedPolygonInTheGivenSystem)
{
    Ucs u;
    Vec3<double> out(9, 9, 9);
    const CSys<double> plane = mesh_test::Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0));
    // Without a pick the call fails and leaves out alone, which the 9 checked below confirms; the
    // area box likewise stays unset.
    EXPECT_FALSE(u.CalcPolPickCorner(out, 0, plane));
    EXPECT_FALSE(u.CalcAreaBoxCS().set);
    EXPECT_EQ(out.x, 9);

    u.m_pick.SetObj(NewQuadPick(V3(10, 0, 0)));
    const V3 expected[] = {V3(10, 0, 0), V3(12, 0, 0), V3(12, 1, 0), V3(10, 1, 0)};
    for (int c = 0; c < 4; ++c) {
        ASSERT_TRUE(u.CalcPolPickCorner(out, c, plane)) << c;
        EXPECT_EQ(out.x, expected[c].x) << c;
        EXPECT_EQ(out.y, expected[c].y) << c;
        EXPECT_EQ(out.z, expected[c].z) << c;
    }
    // The corners are named in the given system: with X to the left "left down" is (12, 0).
    ASSERT_TRUE(u.CalcPolPickCorner(out, 0, mesh_test::Frame(V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), V3(0, 0, 0))));
    EXPECT_EQ(out.x, 12);
    EXPECT_EQ(out.y, 0);

    // The box is measured from the UCS origin. With the origin on the corner (12, 1), the opposite
    // corner (10, 0) lies at (-2, -1), so the box runs from there to (0, 0).
    u.m_csys = mesh_test::Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(12, 1, 0));
    const BBox2D<double, false> box = u.CalcAreaBoxCS();
    EXPECT_TRUE(box.set);
    EXPECT_EQ(box.min.x, -2);
    EXPECT_EQ(box.min.y, -1);
    EXPECT_EQ(box.max.x, 0);
    EXPECT_EQ(box.max.y, 0);
}

TEST_F(UcsTest, ACornerChangeMovesTheOriginAndTellsTheTool)
{
    TestTool tool;
    tool.m_planePnt = Vec2<double>(5, 5);
    Ucs& u = tool.m_workUcs;
    u.m_defined = true;
    // The origin starts on corner 0 of the shifted quad. Corner 2 is at (12, 1, 0), so the change
    // moves the origin by (2, 1), and the tool's plane point drops from (5, 5) to (3, 4).
    u.m_csys = mesh_test::Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(10, 0, 0));
    u.m_pick.SetObj(NewQuadPick(V3(10, 0, 0)));

    SetCorner(u, 2);
    u.TagValueAt(Ucs::kCorner)->Dirty();
    u.RefreshCorn(tool);
    EXPECT_FALSE(u.TagValueAt(Ucs::kCorner)->IsDirty());
    EXPECT_EQ(u.m_csys.origin.x, 12);
    EXPECT_EQ(u.m_csys.origin.y, 1);
    EXPECT_EQ(tool.m_calls, 1);
    EXPECT_EQ(tool.m_planePnt.x, 3);
    EXPECT_EQ(tool.m_planePnt.y, 4);

    // A clean tag changes nothing.
    SetCorner(u, 0);
    u.RefreshCorn(tool);
    EXPECT_EQ(u.m_csys.origin.x, 12);
    EXPECT_EQ(tool.m_calls, 1);

    // Without a polygon pick (or not defined) the tag is only refreshed.
    u.m_pick.ResetObj();
    u.TagValueAt(Ucs::kCorner)->Dirty();
    u.RefreshCorn(tool);
    EXPECT_FALSE(u.TagValueAt(Ucs::kCorner)->IsDirty());
    EXPECT_EQ(u.m_csys.origin.x, 12);
    EXPECT_EQ(tool.m_calls, 1);
}

// ---- projections ----

TEST_F(UcsTest, GridProjectionRoundsHalvesAwayFromZero)
{
    // A UCS made in the front view (5), projected in that view: the plane point is the ray origin's.
    Ucs u;
    u.m_axis = 5;
    u.m_csys = mesh_test::Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), V3(0, 0, 0));
    struct Case {
        double step, x, y;
        double ox, oy;
        int i, j;
    };
    // 0.31 / 0.2 = 1.55 rounds to 2 and -0.29 / 0.2 = -1.45 to -1. Expected nodes are written as 3
    // * 0.2 because that product differs from the literal 0.6 and the comparison is exact. In the
    // last row y = 1 alone would give node 5, but the overflow in x switches rounding off for both
    // coordinates.
    const Case cases[] = {
        {0.2, 0.31, -0.29, 0.4, -0.2, 2, -1},
        {0.2, 0.5, -0.5, 3 * 0.2, -3 * 0.2, 3, -3},
        {0.2, 0.3, 0, 0.2, 0, 1, 0},  // 0.3 / 0.2 is just below 1.5
        {0, 0.31, -0.29, 0.31, -0.29, 0, 0},
        // A step at the geometric zero, or a node beyond 32 bits, leaves the plane point.
        {1e-10, 0.31, -0.29, 0.31, -0.29, 0, 0},
        {0.2, 1e300, 1, 1e300, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SetGridUnit(c.step);
        Vec2<double> out;
        const Vec2<int> ij = u.ProjectEventToGridCS(out, BRay<double>(V3(c.x, c.y, 5), V3(0, 0, -1)), 5);
        EXPECT_EQ(ij.x, c.i) << c.x << " step " << c.step;
        EXPECT_EQ(ij.y, c.j) << c.y << " step " << c.step;
        EXPECT_EQ(out.x, c.ox) << c.x << " step " << c.step;
        EXPECT_EQ(out.y, c.oy) << c.y << " step " << c.step;
    }
}

TEST_F(UcsTest, AnotherViewIntersectsThePlaneForReal)
{
    SetGridUnit(0.2);
    Ucs u;
    u.m_axis = 6;
    u.m_csys = Ucs::GroundCSys();
    const BRay<double> down(V3(1.03, 5, 1.99), V3(0, -1, 0));
    // Axis 2 differs from the UCS's own axis, while 6 equals it but is the perspective view. The
    // ray is intersected in both, so equal axes alone do not allow the shortcut of taking the ray
    // origin's coordinates.
    for (int axis : {2, 6}) {
        Vec2<double> cs;
        u.ProjectEventToCSysCS(cs, down, axis);
        EXPECT_DOUBLE_EQ(cs.x, 1.03) << axis;
        EXPECT_DOUBLE_EQ(cs.y, 1.99) << axis;
        Vec3<double> w;
        // The hit (1.03, 1.99) divided by 0.2 gives 5.15 and 9.95, hence node (5, 10). The second
        // plane coordinate comes back as world z.
        const Vec2<int> ij = u.ProjectEventToGrid(w, down, axis);
        EXPECT_EQ(ij.x, 5);
        EXPECT_EQ(ij.y, 10);
        EXPECT_DOUBLE_EQ(w.x, 5 * 0.2);
        EXPECT_EQ(w.y, 0);
        EXPECT_DOUBLE_EQ(w.z, 10 * 0.2);
    }
}

TEST_F(UcsTest, ProjectionOntoThePlane)
{
    // Made in the front view: in that view the depth is replaced by the origin's.
    Ucs front;
    front.m_axis = 5;
    front.m_csys = mesh_test::Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), V3(0, 0, 3));
    Vec3<double> out;
    // The slanted direction must be ignored here: following the ray down to z = 3 would take 7.5
    // units and give x = 5.5 instead of 1.
    front.ProjectEventToCSys(out, BRay<double>(V3(1, 2, 9), V3(0.6, 0, -0.8)), 5);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 2);
    EXPECT_EQ(out.z, 3);

    Ucs ground;
    ground.m_axis = 6;
    ground.m_csys = Ucs::GroundCSys();
    // Along the ray in another view.
    ground.ProjectEventToCSys(out, BRay<double>(V3(1, 5, 2), V3(0.6, -0.8, 0)), 6);
    EXPECT_DOUBLE_EQ(out.x, 1 + 0.6 * 6.25);
    EXPECT_DOUBLE_EQ(out.y, 0);
    EXPECT_DOUBLE_EQ(out.z, 2);
    // A direction within 1e-10 of the plane drops perpendicularly.
    V3 flat(1, 1e-12, 0);
    // Normalizing keeps the component along the normal at about 1e-12, inside the 1e-10 window.
    // Following such a ray would throw the point about 5e12 away.
    flat.Normalize();
    ground.ProjectEventToCSys(out, BRay<double>(V3(1, 5, 2), flat), 6);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(out.z, 2);
    // Just outside that window the ray is followed.
    V3 low(1, -1e-9, 0);
    low.Normalize();
    ground.ProjectEventToCSys(out, BRay<double>(V3(1, 5, 2), low), 6);
    // Falling 5 at 1e-9 per unit takes the ray about 5e9 along X, so a large result proves that it
    // was followed.
    EXPECT_GT(out.x, 1e9);
}

TEST_F(UcsTest, TheGridDrawsFromThreePixelsACell)
{
    struct Case {
        double step;
        bool drawn;
    };
    // 3 times 0.1 evaluates just above 0.3.
    const Case cases[] = {{0.2, false}, {0.3, false}, {0.31, true}};
    m_vp.SetOrtho(2, 0.1, kBox);
    Ucs u;
    for (const Case& c : cases) {
        SetGridUnit(c.step);
        // Reset for each case: CalcDrawGrid must report the step even when it answers that the
        // grid is too fine to draw.
        double step = 0;
        EXPECT_EQ(u.CalcDrawGrid(step, m_vp), c.drawn) << c.step;
        EXPECT_EQ(step, c.step);
    }
}

// ---- drawing ----

namespace {
// The calls of a reference drawing on a fresh viewport of the same view.
template <class F>
std::vector<RecCall> Reference(const RecViewport& like, F draw)
{
    RecViewport v;
    v.m_viewType = like.m_viewType;
    v.m_pixelSize = like.m_pixelSize;
    v.m_viewBox = like.m_viewBox;
    v.m_view = like.m_view;
    v.m_eye = like.m_eye;
    draw(v);
    return v.m_calls;
}

void ExpectSameCalls(const std::vector<RecCall>& got, const std::vector<RecCall>& want, const char* what)
{
    SCOPED_TRACE(what);
    // Stops before the loop indexes past the shorter list. It leaves only this helper, so the
    // calling test goes on to its next check. Calls are compared by position, which makes drawing
    // order part of the contract.
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].kind, want[k].kind) << k;
        EXPECT_EQ(got[k].brush, want[k].brush) << k;
        for (int a = 0; a < 3; ++a) {
            EXPECT_DOUBLE_EQ(got[k].a[a], want[k].a[a]) << k;
            EXPECT_DOUBLE_EQ(got[k].b[a], want[k].b[a]) << k;
        }
    }
}
}  // namespace

TEST_F(UcsTest, DrawingShowsTheSymbolOrEdgeOnTheAxisThenTheGrid)
{
    m_vp.SetOrtho(5, 0.01, kBox);
    // The event's grid node is what Draw must pass on to the grid as its cursor.
    m_event.gridI = 2;
    m_event.gridJ = -1;
    const Vec2<int> cursor(2, -1);

    // Edge-on (the ground seen from the front): the X axis only, grid off.
    Ucs ground;
    ground.m_defined = true;
    ground.m_axis = 6;
    ground.m_csys = Ucs::GroundCSys();
    ground.Draw(m_vp, m_event, BRUSH_RED);
    ExpectSameCalls(m_vp.m_calls,
                    Reference(m_vp, [&](Viewport& v) { v.DRAW_AXIS(V3(0, 0, 0), V3(1, 0, 0), BRUSH_RED); }), "edge-on");
    // With the grid on it is still not gridded: its normal is across the view direction.
    SetGrid(true);
    // The recorder accumulates calls, so it has to be emptied before each drawing that is
    // compared.
    m_vp.m_calls.clear();
    ground.Draw(m_vp, m_event, BRUSH_RED);
    EXPECT_EQ(m_vp.m_calls.size(), 1u);

    // Made in the front view: the symbol and the orthographic grid.
    Ucs front;
    front.m_defined = true;
    front.m_axis = 5;
    // The normal lies along the view direction and the axis matches the view, which selects the
    // orthographic grid. The tilted frame below has axis 6 and gets the UCS grid even in this same
    // view.
    front.m_csys = m_vp.m_view;
    m_vp.m_calls.clear();
    front.Draw(m_vp, m_event, BRUSH_GREEN);
    ExpectSameCalls(m_vp.m_calls,
                    Reference(m_vp,
                              [&](Viewport& v) {
                                  v.DRAW_UCS(front.m_csys, BRUSH_GREEN, 50);
                                  v.DRAW_ORTHO_GRID(front.m_csys, cursor);
                              }),
                    "front");

    // Made in perspective and tilted: the UCS grid; in perspective too.
    Ucs tilted;
    tilted.m_defined = true;
    tilted.m_axis = 6;
    // Tilts the normal by 45 degrees, so in the front view the plane is neither edge-on nor
    // parallel to the screen.
    V3 k(0, 1, 1);
    k.Normalize();
    V3 j(0, 1, -1);
    j.Normalize();
    tilted.m_csys = mesh_test::Frame(V3(1, 0, 0), j, k, V3(0, 0, 0));
    m_vp.m_calls.clear();
    tilted.Draw(m_vp, m_event, BRUSH_GREEN);
    ExpectSameCalls(m_vp.m_calls,
                    Reference(m_vp,
                              [&](Viewport& v) {
                                  v.DRAW_UCS(tilted.m_csys, BRUSH_GREEN, 50);
                                  v.DRAW_UCS_GRID(tilted.m_csys, cursor);
                              }),
                    "tilted in front");
    m_vp.SetPersp(V3(0, 0, 10), 0.01, kBox);
    m_vp.m_calls.clear();
    tilted.Draw(m_vp, m_event, BRUSH_GREEN);
    ExpectSameCalls(m_vp.m_calls,
                    Reference(m_vp,
                              [&](Viewport& v) {
                                  v.DRAW_UCS(tilted.m_csys, BRUSH_GREEN, 50);
                                  v.DRAW_UCS_GRID(tilted.m_csys, cursor);
                              }),
                    "tilted in perspective");

    // "UcsPol" draws the picked polygon first, in white, through the pick's system.
    SetGrid(false);
    tilted.m_pick.SetObj(NewQuadPick(V3(10, 0, 0)));
    *tilted.TagValueAt(Ucs::kUcsPol)->IntM() = 1;
    m_vp.m_calls.clear();
    tilted.Draw(m_vp, m_event, BRUSH_GREEN);
    ExpectSameCalls(m_vp.m_calls,
                    Reference(m_vp,
                              [&](Viewport& v) {
                                  // The polygon's points are object coordinates (x from 0 to 2),
                                  // so the pick's system must go with them to place it at 10 to
                                  // 12.
                                  v.DRAW_POLYGON(*m_quad.pol, *tilted.m_pick->m_cs, BRUSH_WHITE);
                                  v.DRAW_UCS(tilted.m_csys, BRUSH_GREEN, 50);
                              }),
                    "with the polygon");
}

TEST_F(UcsTest, EqualPicksShareTheNodeAndTheItem)
{
    // Declared before the UCS and the picks, so the wraps outlive everything that refers to them.
    Wrap nodeWrap, otherWrap;
    SSlave<Wrap>& node = *nodeWrap.ThisSL();
    SSlave<Wrap>& other = *otherWrap.ThisSL();
    auto pickOn = [](const SSlave<Wrap>& w, int item) {
        return new WrapPick(PolPick<double>(item, -1, -1, PolPick<double>::kNoT), w);
    };
    Ucs u;
    EventPick onNode(PICK_POL, pickOn(node, 3), V3(0, 0, 0), V3(0, 0, 1), 0, 0, 0);
    EXPECT_FALSE(u.IsEqualPick(onNode));  // no pick of its own
    u.m_pick.SetObj(pickOn(node, 3));

    struct Case {
        const char* what;
        WrapPick* pick;
        bool equal;
    };
    const Case cases[] = {
        {"same node and polygon", pickOn(node, 3), true},
        {"same node, another polygon", pickOn(node, 4), false},
        {"another node", pickOn(other, 3), false},
        {"no node", pickOn(SSlave<Wrap>(), 3), false},
        {"no pick", nullptr, false},
    };
    // Each row's pick is handed to one EventPick. The last row passes null, which must compare as
    // unequal and not be dereferenced.
    for (const Case& c : cases) {
        EventPick p(PICK_POL, c.pick, V3(0, 0, 0), V3(0, 0, 1), 0, 0, 0);
        EXPECT_EQ(u.IsEqualPick(p), c.equal) << c.what;
    }

    // A pick on a snap object alone: a polygon pick without node or system.
    u.SetObjPick(SSlave<GObj>(), PolPick<double>(2, -1, -1, PolPick<double>::kNoT));
    ASSERT_NE(u.m_pick.Obj(), nullptr);
    EXPECT_TRUE(u.m_pick->m_pick->IsPol());
    EXPECT_FALSE(u.IsPickPol());  // no snap object holds the polygon
    EXPECT_FALSE(u.IsPickSurf());
    EXPECT_EQ(u.m_pick->m_pick->ItemI(), 2);
    EXPECT_EQ(u.m_pick->m_cs.Obj(), nullptr);
    EXPECT_TRUE(u.m_pick->m_wrap.IsEmpty());
    EXPECT_FALSE(u.IsEqualPick(onNode));
}

TEST_F(UcsTest, TheEventSnapsToTheUcsGridWhenNothingElseIsNear)
{
    // The ground UCS seen in perspective from above; "Grid" on with step 0.2.
    SetGrid(true);
    SetGridUnit(0.2);
    m_vp.SetPersp(V3(0, 10, 0), 0.01, kBox);
    m_vp.m_view = mesh_test::Frame(V3(1, 0, 0), V3(0, 0, -1), V3(0, 1, 0), V3(0, 0, 0));
    Ucs u;
    u.m_axis = 6;
    u.m_csys = Ucs::GroundCSys();
    // The ray meets the ground at (0.31, 0, -0.29). With step 0.2 that is node (2, -1), so the
    // snapped point is (0.4, 0, -0.2).
    m_event.ray = BRay<double>(V3(0.31, 10, -0.29), V3(0, -1, 0));
    m_event.SnapUcs(SSlave<Hnd>(), u);
    // Fatal, because the next line takes the first entry; it also shows that the snap adds exactly
    // one point.
    ASSERT_EQ(m_event.snapPnts.Count(), 1);
    const EventPick& e = *m_event.snapPnts[0];
    EXPECT_EQ(e.mask, PICK_UCS | PICK_GRID);
    EXPECT_DOUBLE_EQ(e.pnt.x, 0.4);
    EXPECT_EQ(e.pnt.y, 0);
    EXPECT_DOUBLE_EQ(e.pnt.z, -0.2);
    // The node is kept in the event as well as in the snapped point; Draw reads it from there for
    // the grid cursor.
    EXPECT_EQ(m_event.gridI, 2);
    EXPECT_EQ(m_event.gridJ, -1);
}
