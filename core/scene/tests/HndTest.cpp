/*
 * Tests handles from construction through press, move, value drag and drawing to the choice of the
 * active handle and its normal. The Handles fixture holds a viewport and an event: a test first
 * chooses the view and sends a press or hover, then passes the event with a list of slaves to the
 * snap functions, which leave their choice in an active slave. Slaves do not own handles, so the
 * handles are mostly plain locals of the test. Bound supplies the value and type tags that a
 * handle reads on a press and writes during a drag. HndFold supplies two real polygons, so that
 * picks on them can yield normals.
 */
#include "core/cell/model/HCell.h"
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/scene/Hnd.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "core/scene/tests/SnapTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace snaptest;

namespace {

// A handle that may also be driven as the nearest one.
struct FreeHnd : Hnd {
    using Hnd::Hnd;
    // The base class answers true, and CalcSnapToNearest passes over such handles, so the nearest
    // tests need this override to have candidates.
    bool IsGripONLY(e_Alignment) const override { return false; }
};

// A tool's value and value type: a cell with a double tag "Val" and a ValType tag "VType".
struct Bound {
    // Must stay the first member: val and type are initialised by calls on owner, and members are
    // initialised in the order of their declaration.
    HCell owner;
    Tag* val = owner.AddValueTag("Val", new DblCell(0.0));
    Tag* type = owner.AddValueTag("VType", new ValType());
    // The casts here and below are unchecked and rely on the cell types given to AddValueTag
    // above.
    ValType& Type() const { return *static_cast<ValType*>(type->Value()); }
    double Val() const { return static_cast<DblCell*>(val->Value())->Value(); }
    // Writes straight into the cell and past the handle, so no range applies and a test can start
    // from any value, such as weight -2.
    void Set(double v) { static_cast<DblCell*>(val->Value())->ValueM() = v; }
};

// Records the two text drawings a handle's value uses.
struct TextViewport : RecViewport {
    // The brush is not kept here; each drawing call checks it on the spot. The text is a
    // std::string, so an entry owns its characters after the call has returned.
    struct Text {
        std::string how, text;
        int pix;
        Vec3<double> at;
    };
    std::vector<Text> texts;
    void DRAW_TEXT_UP(const Vec3<double>& p, int pix, const char* t, e_Brush b) override
    {
        EXPECT_EQ(b, BRUSH_GREEN);
        texts.push_back({"up", t, pix, p});
    }
    void DRAW_TEXT_RIGHT(const Vec3<double>& p, int pix, const char* t, e_Brush b) override
    {
        EXPECT_EQ(b, BRUSH_GREEN);
        texts.push_back({"right", t, pix, p});
    }
};

// A constraint that names its neighbours or its pivot handle.
struct NeighbourConstr : Constr {
    // A test sets a flag and the slaves that go with it by hand, and the overrides return them
    // unchanged. The slaves do not keep the neighbours alive.
    bool chain = false, pivot = false;
    SSlave<Hnd> prev, next, pivotHnd;
    bool IsChain() const override { return chain; }
    bool IsPivot() const override { return pivot; }
    SSlave<Hnd> Prev() const override { return prev; }
    SSlave<Hnd> Next() const override { return next; }
    SSlave<Hnd> PivotHnd() const override { return pivotHnd; }
};

// Grips of 15 pixels, as LightWave has them.
struct Handles : SnapFixture {
    Handles() { vpt.m_host = RecHost::LightWave; }
    // A press at the view's origin.
    void Top() { vpt.SetOrtho(1, 0.01, ViewBox()), Event(MOUSE_DOWN, V3(0, 5, 0), V3(0, -1, 0)); }
    // The press ray starts at (0, 0, 10) and runs down -Z, so it meets the plane z = 0 at the
    // origin, and distances from the cursor can be read off a handle's x and y.
    void Perspective()
    {
        vpt.SetPersp(V3(0, 0, 10), 0.01, ViewBox());
        Event(MOUSE_DOWN, V3(0, 0, 10), V3(0, 0, -1));
    }
    // Slaves of the given handles, in order.
    static void List(Container<SSlave<Hnd>>& out, const std::vector<Hnd*>& hnds)
    {
        for (Hnd* h : hnds) {
            // Move hands this slave over to the container, and nothing here deletes it. The handle
            // itself stays with the caller.
            SSlave<Hnd>* s = new SSlave<Hnd>();
            *s = h;
            out.Move(s, 4);
        }
    }
};

TEST(Hnd, ConstructorsBaseAndSelfMaster)
{
    Bound b;
    const V3 p(1, 2, 3);
    // One handle per constructor: position; position and priority; position, priority and value;
    // position, value and type; value and type alone. Where no priority is given it is 0.
    Hnd a(p), c(p, 7), d(p, 2, *b.val), e(p, *b.val, *b.type), f(*b.val, *b.type);
    const struct {
        const Hnd* h;
        int priority;
        bool val, type;
    } rows[] = {
        {&a, 0, false, false}, {&c, 7, false, false}, {&d, 2, true, false}, {&e, 0, true, true}, {&f, 0, true, true}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.h->m_priority, r.priority);
        EXPECT_EQ(bool(r.h->m_val.m_valTag), r.val);
        EXPECT_EQ(bool(r.h->m_val.m_typeTag), r.type);
        EXPECT_TRUE(r.h->m_enabled);
        EXPECT_FALSE(r.h->m_invisible);
        EXPECT_EQ(r.h->m_val.m_downVal, 0.0);
        // The default limits span all finite doubles, so they restrict nothing until a test
        // narrows them.
        EXPECT_EQ(r.h->m_val.m_min, -1.7976931348623157e308);
        EXPECT_EQ(r.h->m_val.m_max, 1.7976931348623157e308);
        // The last handle was given no position, so there is nothing to compare for it.
        if (r.h != &f) {
            EXPECT_EQ(r.h->m_pos, p);
            EXPECT_EQ(r.h->m_downPos, p);
        }
    }
    // The answers of the base kind.
    EXPECT_TRUE(a.IsThisSM());
    EXPECT_FALSE(a.IsCsHnd() || a.IsDepthHnd() || a.IsOriginHnd() || a.IsRayHnd() || a.IsRadAngHnd() || a.IsPivot() ||
                 a.CanBePivot() || a.CanBeMoveByPivot());
    EXPECT_EQ(a.GetCsHndType(), 0);
    // A plain handle can be grabbed only by its grip, which is why the nearest tests use FreeHnd.
    EXPECT_TRUE(a.IsGripONLY(ALIGN_FACE));
    EXPECT_EQ(a.WorkUcs(), nullptr);
    EXPECT_FALSE(a.IsDisabledViewport(ALIGN_EDGE));
    a.Disable();
    EXPECT_TRUE(a.IsDisabledViewport(ALIGN_EDGE));
    a.SetEnabled(true);
    EXPECT_TRUE(a.m_enabled);

    // Slaves read null once the handle is gone; dropping them never deletes it.
    SSlave<Hnd> s;
    {
        // Allocated by hand so that the handle can end while s still refers to it. The inner slave
        // goes first, and the handle must survive that.
        Hnd* h = new Hnd(p);
        s = h;
        {
            SSlave<Hnd> other(s);
        }
        EXPECT_EQ(s.Obj(), h);
        delete h;
    }
    EXPECT_FALSE(s);
}

TEST(Hnd, ResetAndCopyPos)
{
    Hnd h(V3(1, 0, 0)), src(V3(4, 5, 6));
    // Differs from m_pos, so copying one position into both fields would show.
    src.m_downPos = V3(7, 8, 9);
    src.m_pick.SetObj(new EventPick(PICK_PNT, nullptr, V3(4, 5, 6), V3(0, 0, 1), 0, 0, 0));
    h.CopyPos(src);
    EXPECT_EQ(h.m_pos, V3(4, 5, 6));
    EXPECT_EQ(h.m_downPos, V3(7, 8, 9));
    ASSERT_TRUE(h.m_pick);
    // The pick is duplicated and not shared: each handle has its own object with the same
    // contents.
    EXPECT_NE(h.m_pick.Obj(), src.m_pick.Obj());
    EXPECT_EQ(h.m_pick->mask, PICK_PNT);
    // Copying from a handle without a pick must also drop the pick taken over before, or the old
    // one would go on describing a place the handle has left.
    Hnd none;
    h.CopyPos(none);
    EXPECT_FALSE(h.m_pick);

    // Gives Reset something to undo in each of the four fields checked below.
    h.m_pick.SetObj(new EventPick());
    h.m_constr.SetObj(new NeighbourConstr());
    h.Disable();
    h.SetInvisible(true);
    h.Reset();
    EXPECT_TRUE(h.m_enabled);
    EXPECT_FALSE(h.m_invisible);
    EXPECT_FALSE(h.m_pick);
    EXPECT_FALSE(h.m_constr);
}

TEST_F(Handles, PressHitsBySquareInAxisViewsAndCircleInPerspective)
{
    Top();
    const double r = vpt.GripSize();
    // 15 pixels at 0.01 units per pixel give a half width, or radius, of 0.15.
    ASSERT_EQ(r, 15 * 0.01);
    // In the top view x and z count, each against 0.15 on its own, so the corner (0.15, 0.15)
    // still hits. In perspective the straight distance counts: (r / 2, r / 2) lies 0.106 away and
    // hits, while (0.8 r, 0.8 r) lies 0.170 away and misses, though both its coordinates are
    // within the square.
    struct Case {
        bool persp;
        V3 pos;
        bool hit;
    } cases[] = {
        {false, V3(r, 7, r), true},   // the square's corner, depth ignored
        {false, V3(-r, 0, r), true},  // edges included
        {false, V3(r, 0, r * 1.01), false},
        {true, V3(r, 0, 0), false},  // the circle, strictly inside
        {true, V3(r / 2, r / 2, 0), true},
        {true, V3(r * 0.8, r * 0.8, 3), false},  // inside the square only; on its own depth plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << " " << c.pos.y << " " << c.pos.z << (c.persp ? " persp" : ""));
        if (c.persp) Perspective();
        else Top();
        Hnd h(c.pos);
        Container<SSlave<Hnd>> list;
        List(list, {&h});
        SSlave<Hnd> active;
        Hnd::CalcSnapToHnd(active, list, ev, ALIGN_FACE);
        EXPECT_EQ(active.Obj(), c.hit ? &h : nullptr);
    }
}

TEST_F(Handles, PressPicksHighestPriorityThenEarliestAndTouchesHandlesByView)
{
    for (const bool persp : {false, true}) {
        SCOPED_TRACE(persp ? "persp" : "top");
        if (persp) Perspective();
        else Top();
        // The last three lie within 0.15 of the cursor, far does not. Of the hits, high and tie
        // share the top priority 1, and high wins because it comes earlier in the list.
        Hnd far(V3(0.5, 0.5, 0)), low(V3(0.01, 0.01, 0), 0), high(V3(0.02, 0, 0), 1), tie(V3(0, 0.01, 0), 1);
        Hnd off(V3(0, 0, 0), 9);
        // Sits right under the cursor with the highest priority of all, so it would win if
        // disabled handles were considered.
        off.Disable();
        // Moved since the last press.
        for (Hnd* h : {&far, &low, &high, &tie, &off}) h->m_downPos = V3(9, 9, 9);
        Container<SSlave<Hnd>> list;
        List(list, {&far, &low, &high, &tie, &off});
        list.Move(new SSlave<Hnd>(), 4);  // an empty slave is skipped
        SSlave<Hnd> active;
        Hnd::CalcSnapToHnd(active, list, ev, ALIGN_FACE);
        EXPECT_EQ(active.Obj(), &high);
        // Perspective presses every usable handle; an axis view only the hits.
        EXPECT_EQ(far.m_downPos, persp ? far.m_pos : V3(9, 9, 9));
        for (Hnd* h : {&low, &high, &tie}) EXPECT_EQ(h->m_downPos, h->m_pos);
        // A disabled handle is left untouched in both kinds of view.
        EXPECT_EQ(off.m_downPos, V3(9, 9, 9));

        // Nothing under the cursor empties the active handle.
        Container<SSlave<Hnd>> farOnly;
        // The active slave still holds high from the call above, so an empty result proves that a
        // miss clears it.
        List(farOnly, {&far});
        Hnd::CalcSnapToHnd(active, farOnly, ev, ALIGN_FACE);
        EXPECT_FALSE(active);
    }
}

TEST_F(Handles, MoveTakesTheScreenCoordinatesOfTheSnappedPoint)
{
    // An axis view leaves the coordinate along its line of sight alone. The handle starts at 9 on
    // each axis and the snapped point is (1, 2, 3), so the 9 that remains marks the axis not
    // moved: x in the right view, y in the top view, none in perspective.
    struct Case {
        const char* name;
        int view;
        V3 want;
    } cases[] = {
        {"right", 0, V3(9, 2, 3)},
        {"top", 1, V3(1, 9, 3)},
        {"perspective", 6, V3(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.view == 6) vpt.SetPersp(V3(0, 0, 10), 0.01, ViewBox());
        else vpt.SetOrtho(c.view, 0.01, ViewBox());
        Hover(V3(0, 0, 10), V3(0, 0, -1));
        // Set by hand after the hover, so the move works from this known point.
        ev.outPnt = V3(1, 2, 3);
        Hnd h(V3(9, 9, 9));
        // Disabled on purpose: moving a handle enables it again.
        h.Disable();
        h.MoveHnd(ev);
        EXPECT_EQ(h.m_pos, c.want);
        EXPECT_TRUE(h.m_enabled);
    }
}

TEST_F(Handles, ValuesAreLimitedAndDraggedByKind)
{
    Top();
    const double px = 0.01;
    enum Kind { kNoType, kRadius, kWeight, kAngle, kUnset, kBetween };
    // The drag is in pixels of 0.01 units, so 100 pixels are 1 unit. The radius goes from 0.5 to
    // -0.5 and is stopped at 0. A weight not above 0 runs against the drag: -2 - 1 = -3, and 0 -
    // (-1) = 1, so a drag to the right makes the weight larger in size on either side of 0.
    struct Case {
        const char* name;
        Kind kind;
        double value, dragPx;
        double want;
    } cases[] = {
        {"radius stops at 0", kRadius, 0.5, -100, 0.0},
        {"radius follows one to one", kRadius, 0.5, 37, 0.5 + 37 * px},
        {"weight -2 dragged right", kWeight, -2, 100, -3},
        {"weight 2 dragged right", kWeight, 2, 100, 3},
        {"weight 0 counts as not above 0", kWeight, 0, -100, 1},
        {"angle grows by one radian", kAngle, 0.25, 100, 1.25},
        {"without a type one to one", kNoType, -1, -50, -1 - 50 * px},
        {"unset kind keeps the value", kUnset, 4, 100, 4},
        {"minimum above maximum gives the minimum", kBetween, 3, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bound b;
        b.Set(c.value);
        switch (c.kind) {
            case kRadius:
                b.Type().SetRadiusDirt(ec_ValAdjust(0));
                break;
            case kWeight:
                // Unlimited, so that a negative weight stays one.
                b.Type().SetWeightDirt(ec_ValAdjust(0));
                *b.Type().TagValueAt(ValType::kRange)->IntM() = ValType::kUnlimited;
                break;
            case kAngle:
                b.Type().SetAngleDirt(ec_ValAdjust(0));
                break;
            case kBetween:
                b.Type().SetRadiusDirt(ec_ValAdjust(0));
                *b.Type().TagValueAt(ValType::kRange)->IntM() = ValType::kBetween;
                break;
            default:
                break;
        }
        // Without a type tag there is neither a kind nor a range, so the drag is added as it is,
        // even to a negative value.
        std::unique_ptr<Hnd> made(c.kind == kNoType ? new Hnd(V3(0, 0, 0), 0, *b.val)
                                                    : new Hnd(V3(0, 0, 0), *b.val, *b.type));
        Hnd& h = *made;
        // Set in every case but used only by the kBetween range; the radius cases still reach
        // values below 5. With the limits crossed, the value 3 comes out as the minimum 5.
        h.m_val.m_min = 5;
        h.m_val.m_max = 2;
        // Stores the value at the press. The drag is measured from this stored value, so it has to
        // run before AdjustValue.
        h.DownHnd();
        EXPECT_EQ(h.m_val.m_downVal, c.value);
        // Clears the dirty mark, so the check at the end sees only what AdjustValue did.
        b.val->Refresh();
        ev.vptDownPnt = V2(0.3, 0);
        // Only the difference in x from the press counts. The y of 0.7 must have no effect.
        ev.vptPnt = V2(0.3 + c.dragPx * px, 0.7);
        h.AdjustValue(ev);
        EXPECT_NEAR(b.Val(), c.want, 1e-12);
        // An unset kind writes nothing at all, so its tag is not marked as changed.
        EXPECT_EQ(b.val->IsDirty(), c.kind != kUnset);
    }
}

TEST_F(Handles, RangesAdjustRulesAndUnboundValues)
{
    Bound b;
    Hnd h(V3(0, 0, 0), *b.val, *b.type);
    h.m_val.m_min = -4;
    h.m_val.m_max = 6;
    // -1 and 0 mean no limit, 1 keeps the value at or above 0, 2 at or below 0, and only 3 reads
    // m_min and m_max, here -4 and 6.
    struct Case {
        int range;
        double min, max;
    } cases[] = {
        {-1, -1.7976931348623157e308, 1.7976931348623157e308},
        {0, -1.7976931348623157e308, 1.7976931348623157e308},
        {1, 0, 1.7976931348623157e308},
        {2, -1.7976931348623157e308, 0},
        {3, -4, 6},
    };
    for (const Case& c : cases) {
        *b.Type().TagValueAt(ValType::kRange)->IntM() = c.range;
        double min = 0, max = 0;
        h.m_val.CalcMinMax(min, max);
        EXPECT_EQ(min, c.min) << c.range;
        EXPECT_EQ(max, c.max) << c.range;
    }
    // Adjust rules: 0 always, 1 with Shift, anything else never.
    const struct {
        int rule;
        bool plain, shift;
    } rules[] = {{0, true, true}, {1, false, true}, {-1, false, false}, {2, false, false}};
    for (const auto& r : rules) {
        *b.Type().TagValueAt(ValType::kAdjust)->IntM() = r.rule;
        EXPECT_EQ(h.m_val.IsValAdjust(false), r.plain) << r.rule;
        EXPECT_EQ(h.m_val.IsValAdjust(true), r.shift) << r.rule;
    }
    // With no type tag there is no adjust rule to read, so even Shift does not allow adjusting,
    // and -7.5 passes through unlimited.
    Hnd untyped(V3(0, 0, 0), 0, *b.val);
    EXPECT_FALSE(untyped.m_val.IsValAdjust(true));
    EXPECT_EQ(untyped.m_val.CalcLimitedVal(-7.5), -7.5);

    // SetValue and OffsetValue go through the range; a handle without a value changes nothing.
    b.Type().SetRadiusDirt(ec_ValAdjust(0));
    // A radius may not fall below 0, so -3 is stored as 0.
    h.SetValue(-3);
    EXPECT_EQ(b.Val(), 0.0);
    // The offset is added to the value at the press and not to the current one: 2 + 0.5 = 2.5,
    // although the cell holds 0 at this moment.
    h.m_val.m_downVal = 2;
    h.OffsetValue(0.5);
    EXPECT_EQ(b.Val(), 2.5);
    // Each of the four calls has to cope with a missing value tag, and the press value stays at
    // its initial 0.
    Hnd bare(V3(0, 0, 0));
    bare.SetValue(4);
    bare.OffsetValue(4);
    bare.AdjustValue(ev);
    bare.DownHnd();
    EXPECT_EQ(bare.m_val.m_downVal, 0.0);
    EXPECT_EQ(b.Val(), 2.5);
}

TEST(Hnd, DragWithoutAViewportScalesBy1Over63)
{
    TestEvent ev;
    Bound b;
    b.Set(2);
    b.Type().SetWeightDirt(ec_ValAdjust(0));
    Hnd h(V3(0, 0, 0), *b.val, *b.type);
    h.DownHnd();
    ev.vptDownPnt = V2(0, 0);
    // Without a viewport there is no pixel size to go by, so a fixed scale takes over: 100 / 6300
    // * 63 = 1, and the weight grows from 2 to 3.
    ev.vptPnt = V2(100.0 / 6300.0, 0);
    h.AdjustValue(ev);
    EXPECT_NEAR(b.Val(), 3.0, 1e-12);
}

TEST(Hnd, DrawAndDrawValueByKind)
{
    enum Kind { kNoType, kWeight, kAngle, kRadius, kUnset };
    // A weight is shown without its sign, so -0.5 reads 0.50, and it stands to the right at 30
    // pixels. An angle is held in radians and shown in degrees, so half of pi reads 90.00. A null
    // text beside a drawing means the distance format.
    struct Case {
        const char* name;
        Kind kind;
        double value;
        bool invisible, disabled;
        const char* how;  // null: nothing drawn
        const char* text;
        int pix;
    } cases[] = {
        {"weight", kWeight, -0.5, false, false, "right", "wi: 0.50", 30},
        {"angle", kAngle, 3.141592653589793 / 2, false, false, "up", "90.00 deg", 10},
        {"distance", kRadius, 1.25, false, false, "up", nullptr, 10},
        {"no type", kNoType, 1.25, false, false, "up", nullptr, 10},
        {"unset kind", kUnset, 1.25, false, false, nullptr, nullptr, 0},
        {"invisible", kWeight, 1, true, false, nullptr, nullptr, 0},
        {"disabled", kWeight, 1, false, true, nullptr, nullptr, 0},
    };
    DynamicString<char> dist;
    // The expected distance text comes from the viewport's own formatting function, so the test
    // does not fix the units or the number of digits.
    ViewportPrintfDist(dist, 1.25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bound b;
        b.Set(c.value);
        if (c.kind == kWeight) b.Type().SetWeightDirt(ec_ValAdjust(0));
        if (c.kind == kAngle) b.Type().SetAngleDirt(ec_ValAdjust(0));
        if (c.kind == kRadius) b.Type().SetRadiusDirt(ec_ValAdjust(0));
        const V3 at(1, 2, 3);
        std::unique_ptr<Hnd> h(c.kind == kNoType ? new Hnd(at, 0, *b.val) : new Hnd(at, *b.val, *b.type));
        h->SetInvisible(c.invisible);
        h->SetEnabled(!c.disabled);
        TextViewport v;
        // Both drawings go to the same viewport, but texts and points are recorded in separate
        // lists and can be checked apart.
        h->DrawValue(v);
        h->Draw(v);
        if (!c.how) {
            EXPECT_TRUE(v.texts.empty());
        } else {
            // Has to stop the test on a mismatch, because the next lines read the first entry.
            ASSERT_EQ(v.texts.size(), 1u);
            EXPECT_EQ(v.texts[0].how, c.how);
            EXPECT_EQ(v.texts[0].text, c.text ? std::string(c.text) : std::string(dist.Text()));
            EXPECT_EQ(v.texts[0].pix, c.pix);
            EXPECT_EQ(v.texts[0].at, at);
        }
        // The point: size 2, brush 1, only when visible and enabled.
        const std::vector<RecCall> pnts = v.Of(RecCall::Pnt);
        // The point does not depend on the value: the unset kind draws no text but still gets its
        // point.
        ASSERT_EQ(pnts.size(), c.invisible || c.disabled ? 0u : 1u);
        if (!pnts.empty()) {
            EXPECT_EQ(pnts[0].a, at);
            EXPECT_EQ(pnts[0].size, 2);
            EXPECT_EQ(pnts[0].brush, 1);
        }
    }
    // Without a value tag nothing is drawn.
    Hnd bare(V3(0, 0, 0));
    TextViewport v;
    bare.DrawValue(v);
    EXPECT_TRUE(v.texts.empty());
}

TEST_F(Handles, NearestKeepsAPlainActiveAndBreaksTiesByPriorityThenOrder)
{
    Perspective();
    TestPlane ground;
    // The first three are all 3 units from the cursor at the origin. b and c have priority 1, and
    // b is listed first.
    FreeHnd a(V3(3, 0, 0)), b(V3(0, 3, 0), 1), c(V3(-3, 0, 0), 1), near(V3(1, 0, 0));
    // Nearer than all the others, but passed over because it can only be grabbed by its grip.
    Hnd gripOnly(V3(0.5, 0, 0));
    Container<SSlave<Hnd>> list;
    List(list, {&gripOnly, &a, &b, &c});
    // Equal distances: the higher priority, then the first of those.
    SSlave<Hnd> active;
    Hnd::CalcSnapToNearest(active, list, ev, ground);
    EXPECT_EQ(active.Obj(), &b);

    // A plain active handle stays although another is nearer.
    Container<SSlave<Hnd>> withNear;
    // near is 1 unit away and a is 3, so keeping a cannot be explained by distance.
    List(withNear, {&near, &a});
    active = &a;
    Hnd::CalcSnapToNearest(active, withNear, ev, ground);
    EXPECT_EQ(active.Obj(), &a);
    // A gizmo does not: the nearest takes over, however far.
    CsHnd gizmo;
    gizmo.plane = &ground;
    active = &gizmo;
    Hnd::CalcSnapToNearest(active, withNear, ev, ground);
    EXPECT_EQ(active.Obj(), &near);
    FreeHnd far(V3(1e6, 0, 0));
    Container<SSlave<Hnd>> farOnly;
    List(farOnly, {&far});
    // Emptied first, since a plain active handle would be kept and the list never searched. The
    // handle at 1e6 then shows that there is no distance limit.
    active = SSlave<Hnd>();
    Hnd::CalcSnapToNearest(active, farOnly, ev, ground);
    EXPECT_EQ(active.Obj(), &far);
    // Nothing eligible leaves the active handle as it was.
    Container<SSlave<Hnd>> none;
    List(none, {&gripOnly});
    Hnd::CalcSnapToNearest(active, none, ev, ground);
    EXPECT_EQ(active.Obj(), &far);
}

// A floor (polygon 0) and a wall (polygon 1) folded along the edge (0, 0, 0)-(1, 0, 0).
struct HndFold : ::testing::Test {
    Points<double> pnts;
    std::unique_ptr<Pol> floor, wall;
    std::unique_ptr<PolOfPicks> reach;
    void SetUp() override
    {
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 1)})
            pnts.AddPoint(p, 8);
        // The wall runs along the shared edge from point 1 to 0 and the floor from 0 to 1, as
        // neighbouring polygons of one surface do. The floor's normal is thus +Z and the wall's
        // +Y.
        const int f[] = {0, 1, 2, 3}, w[] = {1, 0, 4, 5};
        floor.reset(new Pol(pnts, f, 4));
        wall.reset(new Pol(pnts, w, 4));
        // The place in this list is the polygon number used by the picks: 0 is the floor, 1 the
        // wall. Only raw pointers are passed on.
        reach.reset(new PolOfPicks(std::vector<const Pol*>{floor.get(), wall.get()}));
    }
    // Released while the polygons it points to still exist.
    void TearDown() override { reach.reset(); }
    static EventPick* Face(int pol)
    {
        // The stored normal is +Z for both polygons, the wall included, so a result with a y part
        // must have come from the polygon itself. The caller takes over the new pick.
        return new EventPick(PICK_POL, FacePick(pol), V3(0, 0, 0), V3(0, 0, 1), 0, 0, 0);
    }
};

TEST_F(HndFold, NormalFromGizmoNeighboursOrPick)
{
    TestPlane side;
    side.cs.K = V3(1, 0, 0);
    CsHnd gizmo;
    gizmo.plane = &side;
    EXPECT_EQ(gizmo.CalcNorm(), V3(1, 0, 0));
    Hnd h(V3(0.5, 0, 0));
    // With neither a pick nor a constraint there is no source for a normal, and the answer is the
    // zero vector, which a caller cannot normalise.
    EXPECT_EQ(h.CalcNorm(), V3(0, 0, 0));
    // The length 2 shows that the pick's normal is passed on as it is, without being scaled to 1.
    h.m_pick.SetObj(new EventPick(PICK_EDG, EdgePick(0, 0), V3(0.5, 0, 0), V3(0, 0, 2), 0, 0, 0));
    EXPECT_EQ(h.CalcNorm(), V3(0, 0, 2));  // no constraint: the pick's

    Hnd prev(V3(0.5, 0.5, 0)), next(V3(0.5, 0, 0.5));
    prev.m_pick.SetObj(Face(0));
    next.m_pick.SetObj(Face(1));
    // SetObj below hands the constraint to the handle. It refers to its two neighbours through
    // slaves only, so they stay locals.
    auto* chain = new NeighbourConstr();
    chain->chain = true;
    chain->prev = &prev;
    chain->next = &next;
    h.m_constr.SetObj(chain);
    const V3 mitre = h.CalcNorm();
    // Two unit normals at right angles combine to length sqrt(2), one unit each along y and z.
    // Neither has an x part. The signs are left open.
    EXPECT_NEAR(mitre.Length(), std::sqrt(2.0), 1e-12);
    EXPECT_EQ(mitre.x, 0.0);
    EXPECT_NEAR(std::fabs(mitre.y), 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(mitre.z), 1.0, 1e-12);
    // A neighbour without a pick: the pick's normal.
    next.m_pick.ResetObj();
    EXPECT_EQ(h.CalcNorm(), V3(0, 0, 2));

    // A pivot constraint: the normal of the polygon shared with the pivot handle's pick.
    auto* pivot = new NeighbourConstr();
    pivot->pivot = true;
    pivot->pivotHnd = &prev;
    h.m_constr.SetObj(pivot);
    // The pivot handle's pick is on the floor, so the result lies along Z. Its length 1 tells it
    // apart from the handle's own pick normal (0, 0, 2).
    const V3 n = h.CalcNorm();
    EXPECT_NEAR(n.x, 0.0, 1e-12);
    EXPECT_NEAR(n.y, 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-12);
}

TEST_F(Handles, NearestOnAnEdgeOnPlaneGoesByTheDistanceAlongItsNormal)
{
    vpt.SetOrtho(0, 0.01, ViewBox());  // the Right view sees the ground edge-on
    Event(MOUSE_DOWN, V3(5, 0, 0), V3(-1, 0, 0));
    TestPlane ground;
    // The case depends on the plane being seen edge-on, so the test stops here if the view gives
    // another alignment.
    ASSERT_EQ(vpt.CalcAlignment(ground.cs), int(ALIGN_EDGE));
    // Along the normal Z the distances are 1 and 0.5, so high wins. By straight distance level
    // would win, with about 1.02 against 9.01.
    FreeHnd level(V3(0, 0.2, 1)), high(V3(0, 9, 0.5));
    Container<SSlave<Hnd>> list;
    List(list, {&level, &high});
    SSlave<Hnd> active;
    Hnd::CalcSnapToNearest(active, list, ev, ground);
    EXPECT_EQ(active.Obj(), &high);  // 0.5 along Z, however far along the plane
}

// A tool with a work UCS (the ground frame) and its handles.
struct UcsTool : SceneTool {
    Ucs ucs;
    bool IsPhased() const override { return false; }
    bool CalcToolCSys(CSys<double>&) const override { return false; }
    // Points into the tool, so it is valid only as long as the tool exists.
    const Ucs* WorkUcsC() const override { return &ucs; }
};

TEST_F(Handles, SnapActiveHndGrabsTheHitElseTheNearest)
{
    Perspective();
    UcsTool tool;
    // At 0.05 this handle is inside the 0.15 grip, while other at 2 is outside. The priority 5 of
    // other does not help it, since priority only decides among handles that were hit.
    FreeHnd hit(V3(0.05, 0, 0)), other(V3(2, 0, 0), 5);
    List(tool.m_hnds, {&other, &hit});
    ev.SnapActiveHnd(tool);
    EXPECT_EQ(tool.m_activeHnd.Obj(), &hit);
    // Now outside the grip, so the press finds nothing, but still closer than other, at 1 against
    // 2.
    hit.m_pos = V3(1, 0, 0);
    ev.SnapActiveHnd(tool);
    EXPECT_EQ(tool.m_activeHnd.Obj(), &hit);  // nothing hit: the nearest
}

}  // namespace
