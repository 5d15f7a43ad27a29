/*
 * Checks how a scene finds what lies under the cursor: the boxes of the wraps narrow the choice,
 * then the objects left are asked for their snap candidates. Nodes get boxes set by hand and the
 * cursor stands at known places in the top view, so each distance to the ray is a plain number and
 * a limit can be tried from both sides. The event carries the ray in and the candidates, pivots
 * and final point out, so it is placed anew or reset before a query. The last test covers building
 * the focused object.
 */
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/scene/BEvent.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using V3 = Vec3<double>;
using mesh_test::Ints;

BBox<double, false> Box(const V3& a, const V3& b)
{
    BBox<double, false> box;
    box.Set2Pnt(a, b);
    return box;
}

// A scene whose wrap lists the tests can reach, with an event whose view axis can be forced.
class OpenScene : public RecScene {
public:
    using Scene::m_all_wraps;
    using Scene::m_host_wraps;
};

class AxisEvent : public RecEvent {
public:
    // A negative m_axis leaves the answer to the base class. Other numbers are cast unchecked,
    // which lets a test pass 7, a value beyond the seven views.
    e_PAxis NewPAxis() const override { return m_axis >= 0 ? e_PAxis(m_axis) : RecEvent::NewPAxis(); }
    int m_axis = -1;
};

// A unit square in the top view's plane (x, z) with its corner 0 at (x, 0, z), as an object.
GObj* SquareObj(Elements& e, double x, double z)
{
    GObj* g = new GObj(e);
    for (const V3& p : {V3(x, 0, z), V3(x + 1, 0, z), V3(x + 1, 0, z + 1), V3(x, 0, z + 1)})
        g->m_polys.pnts.AddPoint(p, 4);
    // The indices count from the object's first point, so they fit only because the object is new
    // and holds just these four.
    g->m_polys.AddPol(Ints({0, 1, 2, 3}), 4);
    return g;
}

// The Cinema 4D build: nodes keep their own systems (LightWave's are the world).
struct SceneSnap : ::testing::Test {
    // The host build is global state, so the destructor puts back the value that the other tests
    // expect.
    SceneSnap() { TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D; }
    ~SceneSnap() override { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
    OptionsReset opts;
    // Members are destroyed from last to first, so this has to stay declared before the scene.
    FakeElements elem;  // the objects' elements outlive the scene
    OpenScene scene;
    Ucs ucs;

    // The cursor at (x, y) of the top view (world x, z), pixel size 0.01: the snap reach is 0.1.
    void At(double x, double y, e_MouseEventType t = MOUSE_HOVER) { SetEventAt(scene.event, scene.viewport, t, x, y); }
    // A wrap without an object becomes "?", so the list keeps its length and order and a wrong
    // entry shows up in the comparison.
    static std::vector<std::string> Names(const Container<SSlave<Wrap>>& out)
    {
        std::vector<std::string> v;
        for (int i = 0; i < out.Count(); ++i) v.push_back(out[i]->Obj() ? RecWrap::NameOf(*out[i]->Obj()) : "?");
        return v;
    }
};

}  // namespace

TEST_F(SceneSnap, CalcBBTakesTheWrapsUnderTheRayFromTheLast)
{
    TestToolObj* edited = new TestToolObj();
    RecWrap* e = scene.AddObjNode("edited", edited);
    RecWrap* a = scene.AddNode("a");
    RecWrap* none = scene.AddNode("none");
    RecWrap* invalid = scene.AddNode("invalid");
    RecWrap* gone = scene.AddNode("gone");
    RecWrap* far = scene.AddNode("far");
    RecWrap* b = scene.AddNode("b");
    RecWrap* empty = scene.AddNode("empty");
    // The wraps that must be refused get the same box as a and b, right under the ray, so only
    // their own flaw can keep them out.
    for (RecWrap* w : {e, a, none, invalid, gone, b}) w->m_box = Box(V3(-1, -1, -1), V3(1, 1, 1));
    // Starts 2 away from the ray in x and in z, far beyond the reach of 0.1.
    far->m_box = Box(V3(2, -1, 2), V3(3, 1, 3));
    none->m_kind = Wrap::kKindNone;
    invalid->m_valid = false;
    scene.SetFocus(edited, nullptr);
    // Takes the wrap off the host list only. Its entry in m_all_wraps stays until CalcBB() meets
    // it, which is why the count is read after this loop and later expected to be one less.
    for (int i = 0; i < scene.m_host_wraps.Count(); ++i)
        if (scene.m_host_wraps[i] == gone) scene.m_host_wraps.Delete(i);
    const int listed = scene.m_all_wraps.Count();

    // The dead entry goes in the first round; the later rounds find the count already lowered, so
    // the same check holds for each axis.
    for (int axis : {0, 1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(axis);
        AxisEvent ev;
        scene.SetHostIO(&ev, &scene.viewport);
        SetEventAt(ev, scene.viewport, MOUSE_HOVER, 0, 0);
        // The perspective case: the eye is 20 above the origin and looks straight down, so the ray
        // meets the same boxes as in the flat views.
        if (axis == 6) {
            BBox2D<double, false> view;
            view.set = true;
            view.min = Vec2<double>(-10, -10);
            view.max = Vec2<double>(10, 10);
            scene.viewport.SetPersp(V3(0, 20, 0), 0.01, view);
            ev.ray = BRay<double>(V3(0, 20, 0), V3(0, -1, 0));
        }
        ev.m_axis = axis;
        Container<SSlave<Wrap>> out;
        scene.CalcBB(out, 0.1);
        // The edited object, kind 0, invalid wraps and boxless nodes are passed over; a view along
        // no axis and none of the seven keeps nothing.
        EXPECT_EQ(Names(out), axis == 7 ? std::vector<std::string>{} : (std::vector<std::string>{"b", "a"}));
        // The dead handle has gone (the last moved into its place); the invalid wrap stays listed.
        EXPECT_EQ(scene.m_all_wraps.Count(), listed - 1);
        const char* why = "";
        EXPECT_TRUE(Scene::CheckScene(scene, &why)) << why;
        // The scene was pointed at this round's local event, so it has to get the fixture's event
        // back before the local one goes out of scope.
        scene.SetHostIO(&scene.event, &scene.viewport);
    }
    (void)empty;
}

// The limit itself still counts: a pivot at exactly 0.1 is offered, the next larger double is not.
// Listing ignores the distance and depends only on PICK_PIVOT being asked for. The pivot's height
// of 5 plays no part, since the top view looks along y.
TEST_F(SceneSnap, APivotAtTheReachIsOfferedAndEveryPivotIsListed)
{
    const double reach = 10 * 0.01;
    struct Case {
        double x;
        f_PickMask mask;
        bool offered;
        int listed;
    };
    const Case cases[] = {
        {reach, PICK_PIVOT, true, 1},
        {std::nextafter(reach, 1.0), PICK_PIVOT, false, 1},
        {0.05, PICK_PIVOT | PICK_PNT, true, 1},
        {0.05, PICK_PNT, false, 0},
    };
    GObj* obj = new GObj(elem);
    RecWrap* node = scene.AddObjNode("obj", obj);
    // K supplies the normal expected of the candidate, (0, 1, 0); J is set along with it to stay
    // perpendicular.
    node->m_cs.K = V3(0, 1, 0);
    node->m_cs.J = V3(0, 0, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        At(0, 0);
        scene.event.ResetSnap();
        node->m_cs.origin = V3(c.x, 5, 0);
        obj->CalcNearSnap(scene.event, SSlave<Hnd>(), node->Handle(), c.mask);
        ASSERT_EQ(scene.event.snapPnts.Count(), c.offered ? 1 : 0);
        ASSERT_EQ(scene.event.objPivots.Count(), c.listed);
        if (c.listed) {
            EXPECT_EQ(scene.event.objPivots[0], V3(c.x, 5, 0));
        }
        if (!c.offered) continue;
        const EventPick& p = *scene.event.snapPnts[0];
        EXPECT_EQ(p.mask, PICK_PIVOT);
        EXPECT_EQ(p.pnt, V3(c.x, 5, 0));
        EXPECT_EQ(p.norm, V3(0, 1, 0));
        // A pivot candidate names no wrap or mesh part, unlike the mesh candidates of the next
        // test.
        EXPECT_FALSE(p.wrapPick);
    }
    // Without a node nothing is offered or listed.
    scene.event.ResetSnap();
    obj->CalcNearSnap(scene.event, SSlave<Hnd>(), SSlave<Wrap>(), PICK_PIVOT | PICK_PNT);
    EXPECT_EQ(scene.event.snapPnts.Count(), 0);
    EXPECT_EQ(scene.event.objPivots.Count(), 0);
}

TEST_F(SceneSnap, TheMeshCandidatesNameTheirSnapObject)
{
    GObj* obj = SquareObj(elem, 0, 0);
    RecWrap* node = scene.AddObjNode("obj", obj);
    // About 0.036 from corner 0, inside the reach of 0.1, so at least one candidate is certain.
    At(0.02, 0.03);
    obj->CalcNearSnap(scene.event, SSlave<Hnd>(), node->Handle(), PICK_PNT | PICK_EDG | PICK_POL);
    ASSERT_GE(scene.event.snapPnts.Count(), 1);
    for (int i = 0; i < scene.event.snapPnts.Count(); ++i) {
        const WrapPick* w = scene.event.snapPnts[i]->wrapPick.Obj();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->m_obj.Obj(), obj);
        EXPECT_EQ(w->m_wrap.Obj(), node);
        EXPECT_TRUE(w->IsPol());
        EXPECT_EQ(w->PolP(), obj->m_polys.pols[0]);
    }
}

// The box limit lies between the two gaps tried, 0.5e-10 and 2e-10, far below the usual snap
// reach. The result comes back through the argument alone; the event's candidate list and its
// chosen snap are empty afterwards, whether a face was found or not.
TEST_F(SceneSnap, ThePolygonPickTakesFacesWithinTheLeastToleranceAndResetsTheSnap)
{
    GObj* obj = SquareObj(elem, 0, 0);
    RecWrap* node = scene.AddObjNode("obj", obj);
    struct Case {
        double gap;  // between the box and the ray
        bool found;
    };
    for (const Case& c : {Case{0.5e-10, true}, Case{2e-10, false}}) {
        SCOPED_TRACE(c.gap);
        // The cursor by corner 0, inside the face: only the face is asked for.
        At(0.01, 0.01);
        // The ray passes at x = 0.01, so the box begins exactly the gap beyond it, while its z
        // range contains the ray.
        node->m_box = Box(V3(0.01 + c.gap, 0, 0), V3(1, 0, 1));
        SObject<EventPick> out;
        EXPECT_EQ(scene.CalcPolPick(out), c.found);
        EXPECT_EQ(scene.event.snapPnts.Count(), 0);
        EXPECT_FALSE(scene.event.snapOut);
        // The object pick follows the same limit and gives the node's wrap, or null when the box
        // is too far.
        EXPECT_EQ(scene.CalcPickObj().Obj(), c.found ? node : nullptr);
        if (!c.found) continue;
        ASSERT_TRUE(out);
        EXPECT_EQ(out->mask, PICK_POL);
        ASSERT_TRUE(out->wrapPick);
        EXPECT_EQ(out->wrapPick->m_obj.Obj(), obj);
        EXPECT_EQ(out->pnt, V3(0.01, 0, 0.01));
    }
}

TEST_F(SceneSnap, TheSceneSnapReachesAsFarAsTheSnapPixels)
{
    GObj* obj = SquareObj(elem, 0, 0);
    RecWrap* node = scene.AddObjNode("obj", obj);
    GObj* edited = SquareObj(elem, 0, 0);
    // This twin has its corner at the same spot and a box well within reach, but it is the focused
    // object. Were it not left out, the second case would snap to its corner too.
    scene.AddObjNode("edited", edited)->m_box = Box(V3(0, 0, 0), V3(1, 0, 1));
    scene.SetFocus(edited, nullptr);
    struct Case {
        double gap;
        bool snapped;
    };
    // Corner 0 is 0.05 from the cursor; the box is taken within 10 pixels of 0.01.
    for (const Case& c : {Case{0.1, true}, Case{0.1000001, false}}) {
        SCOPED_TRACE(c.gap);
        At(-0.05, 0);
        // Only the box moves; the square stays at the origin. With a gap of 0.1 the box begins at
        // x = 0.05 and no longer covers corner 0, yet the corner is found, so the box alone
        // decides whether the object is asked.
        node->m_box = Box(V3(-0.05 + c.gap, 0, 0), V3(1, 0, 1));
        scene.CalcSceneSnap(ucs, SSlave<Hnd>());
        const EventPick* best = scene.event.snapOut.Obj();
        // A result is set even when the object is out of reach; it just isn't a corner then.
        ASSERT_TRUE(best);
        EXPECT_EQ(best->mask == PICK_PNT, c.snapped);
        if (!c.snapped) continue;
        EXPECT_EQ(best->pnt, V3(0, 0, 0));
        ASSERT_TRUE(best->wrapPick);
        EXPECT_EQ(best->wrapPick->m_obj.Obj(), obj);
        EXPECT_EQ(scene.event.outPnt, V3(0, 0, 0));
    }
}

// Build() gives false with no focus, with a focused choice that is not an object, and with an
// object before IniObj(). Once it succeeds the object is no longer dirty.
TEST_F(SceneSnap, SceneBuildBuildsTheFocusedObject)
{
    EXPECT_FALSE(scene.Build());
    TestToolObj* obj = new TestToolObj();
    scene.AddObjNode("obj", obj);
    TestPlainChoice plain;
    scene.SetFocus(&plain, nullptr);
    EXPECT_FALSE(scene.Build());
    // Also moves the focus off the local choice, which is destroyed before the scene.
    scene.SetFocus(obj, nullptr);
    EXPECT_FALSE(scene.Build());  // not initialised
    obj->IniObj();
    EXPECT_TRUE(scene.Build());
    EXPECT_FALSE(obj->IsDirty());
}
