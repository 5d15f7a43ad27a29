// C4dEvent on stand-in views and documents: the keys from the keyboard whatever the qualifier,
// rays (a degenerate one), the snapping records prepared once per object and view, the host snap
// within its radius, and the snap of the event's own document; the scene's embedded event.
#include <gtest/gtest.h>

#include "core/foundation/SysIO.h"
#include "hosts/c4d/C4dEvent.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dViewport.h"
#include "standins/c4d/C4dHost.h"

namespace {

using V3 = Vec3<double>;

// Globals rather than fixture members because the provider is a plain function pointer that
// carries no state; TearDown resets both so that a held key does not leak into the next test.
bool g_shift = false, g_control = false;
// Any key other than Shift and Control counts as released.
bool Keys(e_Key key) { return key == Key_Shift ? g_shift : key == Key_Control ? g_control : false; }

// Looks straight down from y = 10 at 0.01 units a pixel, with the picture's centre at pixel
// (319.5, 239.5). World x = 0.5 therefore lands at 319.5 + 0.5 / 0.01 = 369.5, and z = 0.5, which
// goes up the screen, at 239.5 - 50 = 189.5.
BaseDraw TopView()
{
    BaseDraw bd;
    bd.camera = Matrix{{0, 10, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    bd.projection = CAMERA_TOP;
    bd.scale = 0.01;
    return bd;
}

// A polygon object with the eight corners of [-0.5, 0.5]^3 moved by off, in doc.
PolygonObject* AddCube(BaseDocument* doc, const Vector& off)
{
    // Points without polygons are enough here, since the tests snap to corners only.
    PolygonObject* p = PolygonObject::Alloc(8, 0);
    int k = 0;
    for (double y : {0.5, -0.5})
        for (double x : {0.5, -0.5})
            for (double z : {0.5, -0.5}) p->GetPointW()[k++] = Vector{x + off.x, y + off.y, z + off.z};
    doc->InsertObject(p, nullptr, nullptr);
    return p;
}

class C4dEventTest : public ::testing::Test {
protected:
    // Keeps the provider that was installed, which TearDown puts back.
    void SetUp() override { before = SysIO::SetKeyStateProvider(&Keys); }
    void TearDown() override
    {
        SysIO::SetKeyStateProvider(before);
        g_shift = g_control = false;
    }
    SysIO::KeyStateProvider before = nullptr;
    C4dHost host;
};

TEST_F(C4dEventTest, KeysRayAndDownPosition)
{
    BaseDocument* doc = GetActiveDocument();
    BaseDraw bd = TopView();
    C4dViewport vp;
    C4dEvent ev;
    struct Case {
        bool control, shift;
        uint32_t keys;
    };
    const Case cases[] = {{true, false, BEvent::kKeyCtrl},
                          {false, true, BEvent::kKeyShift},
                          {false, false, 0},
                          {true, true, BEvent::kKeyCtrl | BEvent::kKeyShift}};
    for (const Case& c : cases) {
        g_control = c.control;
        g_shift = c.shift;
        // A bit outside Ctrl and Shift must survive the refresh, while those two are rewritten
        // each time: the second case has to drop the Ctrl bit that the first one set.
        ev.keys |= 8;
        ev.RefreshC4dSystem(Vector{100, 40, 0}, 0xff, MOUSE_HOVER, nullptr, doc, &bd, vp);
        EXPECT_EQ(ev.keys, c.keys | 8);
    }
    EXPECT_EQ(ev.viewport.Obj(), &vp);
    EXPECT_EQ(ev.type, MOUSE_HOVER);
    EXPECT_NEAR((ev.ray.direction - V3(0, -1, 0)).Length(), 0, 1e-12);

    ev.RefreshC4dSystem(Vector{419.5, 239.5, 0}, 0, MOUSE_DOWN, nullptr, doc, &bd, vp);
    EXPECT_EQ(ev.DownPosition().x, 419.5);
    // The drag moves to x = 10, yet the down position stays at the press, 419.5.
    ev.RefreshC4dSystem(Vector{10, 20, 0}, 0, MOUSE_DRAG, nullptr, doc, &bd, vp);
    EXPECT_EQ(ev.DownPosition().x, 419.5);
    EXPECT_EQ(ev.LastType(), MOUSE_DRAG);

    // A view whose two depths give one point: a zero direction.
    BaseDraw flat = TopView();
    // Without a depth axis the ray has no length to normalise, so the direction must come out as
    // exact zeros, and the length passed in below must stay 1.25 rather than turn into NaN.
    flat.camera.v3 = Vector{0, 0, 0};
    ev.RefreshC4dSystem(Vector{10, 20, 0}, 0, MOUSE_DRAG, nullptr, doc, &flat, vp);
    EXPECT_EQ(ev.ray.direction, V3(0, 0, 0));
    double len = 1.25;
    ev.SnapPlatfLenght(len);
    EXPECT_EQ(len, 1.25);
}

TEST_F(C4dEventTest, SnapCorePreparedOncePerObjectAndView)
{
    BaseDocument* doc = GetActiveDocument();
    PolygonObject* cube = AddCube(doc, Vector{0, 0, 0});
    BaseDraw bd = TopView(), other = TopView();
    C4dViewport vp;
    // The counters are static and run on across tests, so only differences from these starting
    // values mean anything.
    const int allocs = SnapCore::allocs, inits = SnapCore::inits, updates = SnapCore::updates, frees = SnapCore::frees;
    {
        C4dEvent ev;
        // A refresh without an object makes the document's record but leaves it without a view and
        // uninitialised.
        ev.RefreshC4dSystem(Vector{1, 1, 0}, 0, MOUSE_HOVER, nullptr, doc, &bd, vp);
        ASSERT_NE(ev.FindSnapCore(doc), nullptr);
        EXPECT_EQ(ev.FindSnapCore(doc)->view, nullptr);
        EXPECT_EQ(SnapCore::allocs - allocs, 1);
        EXPECT_EQ(SnapCore::inits - inits, 0);

        ev.RefreshC4dSystem(Vector{1, 1, 0}, 0, MOUSE_DOWN, cube, doc, &bd, vp);
        // Same object and same view: the record is updated again, not initialised again.
        ev.RefreshC4dSystem(Vector{2, 1, 0}, 0, MOUSE_DOWN, cube, doc, &bd, vp);
        EXPECT_EQ(SnapCore::inits - inits, 1);
        EXPECT_EQ(SnapCore::updates - updates, 2);
        EXPECT_EQ(ev.FindSnapCore(doc)->exclude->GetCount(), 1);
        // The second view has the same settings as the first, so it is which view it is, not its
        // contents, that brings the new initialisation; the record itself is reused.
        ev.RefreshC4dSystem(Vector{2, 1, 0}, 0, MOUSE_DOWN, cube, doc, &other, vp);
        EXPECT_EQ(SnapCore::inits - inits, 2);
        EXPECT_EQ(ev.SnapCoreCount(), 1u);
        EXPECT_EQ(SnapCore::allocs - allocs, 1);
    }
    // Checked after the inner block, because the record is freed with the event.
    EXPECT_EQ(SnapCore::frees - frees, 1);
}

TEST_F(C4dEventTest, SnapsToCornersWithinTenPixelsOfItsOwnDocument)
{
    BaseDocument* doc = GetActiveDocument();
    PolygonObject* edited = AddCube(doc, Vector{0, 0, 0});
    // A second cube in the same place supplies the corners, as the edited one is excluded from its
    // own snap.
    AddCube(doc, Vector{0, 0, 0});
    BaseDraw bd = TopView();
    C4dViewport vp;
    C4dEvent ev;
    // The corner (0.5, y, 0.5) is at pixel (369.5, 189.5).
    ev.RefreshC4dSystem(Vector{375.5, 189.5, 0}, 0, MOUSE_DOWN, edited, doc, &bd, vp);
    // The pointer is 375.5 - 369.5 = 6 pixels from the corner, within the radius.
    V3 s = ev.SnapPlatfPnt();
    EXPECT_NEAR(s.x, 0.5, 1e-12);
    EXPECT_NEAR(s.z, 0.5, 1e-12);
    ev.RefreshC4dSystem(Vector{384.5, 189.5, 0}, 0, MOUSE_DRAG, edited, doc, &bd, vp);
    // Now 15 pixels away, so the plain ray origin comes back: (384.5 - 319.5) * 0.01 = 0.65.
    EXPECT_EQ(ev.SnapPlatfPnt(), ev.ray.origin);
    EXPECT_NEAR(ev.ray.origin.x, 0.65, 1e-12);

    // Only the edited object: it never snaps to itself.
    BaseDocument* lone = BaseDocument::Alloc();
    PolygonObject* self = AddCube(lone, Vector{0, 0, 0});
    ev.RefreshC4dSystem(Vector{370.5, 189.5, 0}, 0, MOUSE_DOWN, self, lone, &bd, vp);
    EXPECT_EQ(ev.SnapPlatfPnt(), ev.ray.origin);

    // A second document: the event snaps against its own objects, not the active document's.
    BaseDocument* second = BaseDocument::Alloc();
    AddCube(second, Vector{2, 0, 0});
    // The cube's right side is at x = 2.5, pixel 319.5 + 250 = 569.5, so the pointer is 3 pixels
    // off.
    ev.RefreshC4dSystem(Vector{569.5 + 3, 189.5, 0}, 0, MOUSE_HOVER, nullptr, second, &bd, vp);
    ASSERT_NE(ev.FindSnapCore(second), nullptr);
    // The object handed in belongs to the active document, yet the corner found must still be the
    // second document's.
    ev.RefreshC4dSnapCore(edited, second, &bd);
    s = ev.SnapPlatfPnt();
    EXPECT_NEAR(s.x, 2.5, 1e-12);
    // One record for each document the event has met: active, lone and second.
    EXPECT_EQ(ev.SnapCoreCount(), 3u);
    BaseDocument::Free(lone);
    BaseDocument::Free(second);
}

TEST_F(C4dEventTest, SceneHandsItsEventAndViewportToTheCore)
{
    C4dScene scene(GetActiveDocument());
    EXPECT_TRUE(scene.C4dViewportM().IsBox());
    // Records come with a refresh, so a new scene's event has none.
    EXPECT_EQ(scene.C4dEventM().SnapCoreCount(), 0u);
}

}  // namespace
