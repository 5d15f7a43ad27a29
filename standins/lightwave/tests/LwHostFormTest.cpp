// The view forms of the headless Modeler: refused tables, the instance and user data, get and
// set with the refresh, button presses, and the calls into a destroyed form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "standins/lightwave/LwHost.h"

namespace {
// Serves both as the view instance handed to Get and Set and as the button's user data read by
// Pressed. The two counters let a test see how often the host called in; value starts at 7 so that
// the first read can be told from zero.
struct Instance {
    int value = 7;
    int gets = 0;
    int pressed = 0;
};

// Returns the address of the instance's own value, so the pointer is good only while the Instance
// lives. The count goes up before the id is looked at, so a read of the button 0x8001 counts too
// although it yields null.
void* Get(void* inst, std::uint32_t cid)
{
    Instance* in = static_cast<Instance*>(inst);
    ++in->gets;
    return cid == 0x8000 ? &in->value : nullptr;
}

// The caller must pass an int behind value, as it is read without a check. An id other than 0x8000
// leaves the instance alone and answers 0; the answers 0 and 2 come back unchanged from the form's
// Set in the test below.
int Set(void* inst, std::uint32_t cid, void* value)
{
    if (cid != 0x8000) return 0;
    static_cast<Instance*>(inst)->value = *static_cast<int*>(value);
    return 2;
}

// Pressed receives just the panel and the control id, so the function table has to be reachable
// from here. A test must fill this before it presses a button.
LwXPanelFuncs* g_funcs = nullptr;
void Pressed(LwXPanel* panel, std::uint32_t cid)
{
    // The instance is found through the control's own user data, not through viewInst. With no
    // setData for that control the press would go uncounted.
    if (Instance* in = static_cast<Instance*>(g_funcs->getData(panel, cid))) ++in->pressed;
}

// Both tables end with a zero record and list the same ids in the same order, since a data table
// in another order than the controls is refused.
const LwXPanelControl kControls[] = {{0x8000, "Count", "integer"}, {0x8001, "Go", "vButton"}, {0, nullptr, nullptr}};
const LwXPanelDataDesc kData[] = {{0x8000, "Count", "integer"}, {0x8001, "Go", "vButton"}, {0, nullptr, nullptr}};
}  // namespace

TEST(LwHostForm, RefusedTablesAreLoggedAndMakeNoForm)
{
    LwHost host;
    LwXPanelFuncs* xp = static_cast<LwXPanelFuncs*>(LwHost::Global(kLwXPanelName, 0));
    ASSERT_NE(xp, nullptr);
    // "slider" is no class the host takes. This table and the null one each give no form and one
    // log line, which makes the two lines expected below.
    const LwXPanelControl unknown[] = {{0x8000, "A", "slider"}, {0, nullptr, nullptr}};
    EXPECT_EQ(xp->create(kLwXPanelView, unknown), nullptr);
    EXPECT_EQ(xp->create(kLwXPanelView, nullptr), nullptr);
    EXPECT_EQ(host.FormCount(), 0);
    EXPECT_EQ(host.formLog.size(), 2u);
    // A table of its zero record alone: a form without controls, described by an empty data
    // table, with only the hints' end mark.
    const LwXPanelControl empty[] = {{0, nullptr, nullptr}};
    const LwXPanelDataDesc noData[] = {{0, nullptr, nullptr}};
    const LwXPanelHint end[] = {0};
    LwXPanel* bare = xp->create(kLwXPanelView, empty);
    ASSERT_NE(bare, nullptr);
    xp->describe(bare, noData, nullptr, nullptr);
    xp->hint(bare, 0, end);
    EXPECT_EQ(host.FormCount(), 1);
    EXPECT_EQ(host.formLog.size(), 2u);

    // Every class of the union is taken; a data table out of the controls' order is refused.
    const LwXPanelControl all[] = {{1, "a", "iChoice"},  {2, "b", "iBoolean"}, {3, "c", "iPopChoice"},
                                   {4, "d", "integer"},  {5, "e", "distance"}, {6, "f", "distance3"},
                                   {7, "g", "angle"},    {8, "h", "angle3"},   {9, "i", "float"},
                                   {10, "j", "percent"}, {11, "k", "vButton"}, {12, "l", "dThumbnail"},
                                   {13, "m", "string"},  {0, nullptr, nullptr}};
    LwXPanel* panel = xp->create(kLwXPanelView, all);
    ASSERT_NE(panel, nullptr);
    // The controls begin 1, 2 and this table begins 2, 1. The form itself stays; just the describe
    // is refused, adding the third log line.
    const LwXPanelDataDesc swapped[] = {{2, "b", "integer"}, {1, "a", "integer"}, {0, nullptr, nullptr}};
    xp->describe(panel, swapped, &Get, &Set);
    EXPECT_EQ(host.formLog.size(), 3u);
    EXPECT_EQ(host.FormOf(panel)->Get(1), nullptr) << "no callbacks taken";
}

TEST(LwHostForm, TheUsersSideGoesThroughTheModulesCallbacks)
{
    LwHost host;
    g_funcs = static_cast<LwXPanelFuncs*>(LwHost::Global(kLwXPanelName, 0));
    LwXPanel* panel = g_funcs->create(kLwXPanelView, kControls);
    ASSERT_NE(panel, nullptr);
    Instance in;
    g_funcs->describe(panel, kData, &Get, &Set);
    // Two separate routes lead to the same Instance: viewInst supplies the first argument of Get
    // and Set, while setData further down ties it to control 0x8001 for Pressed.
    g_funcs->viewInst(panel, &in);
    // A hint is a run of words: its tag, the control's id, then its arguments. Function pointers
    // travel as integers, and the closing 0 ends the list.
    const LwXPanelHint hints[] = {kLwXpButton, 0x8001,
                                  static_cast<LwXPanelHint>(reinterpret_cast<std::uintptr_t>(&Pressed)), 0};
    g_funcs->hint(panel, 0, hints);
    g_funcs->setData(panel, 0x8001, &in);
    LwHostForm* form = host.FormOf(panel);
    ASSERT_EQ(host.Form(0), form);

    EXPECT_EQ(*static_cast<int*>(form->Get(0x8000)), 7);
    EXPECT_EQ(form->Get(0x9999), nullptr);
    int v = 9;
    // The reads above have already raised the counter, so the refresh is measured from this point.
    // kControls holds two controls, hence gets + 2, although 0x8001 has no value to give.
    const int gets = in.gets;
    EXPECT_EQ(form->Set(0x8000, &v), 2);
    EXPECT_EQ(in.value, 9);
    EXPECT_EQ(form->refreshes, 1);
    EXPECT_EQ(in.gets, gets + 2) << "the refresh reads every control";
    EXPECT_EQ(form->Set(0x9999, &v), 0);
    EXPECT_TRUE(form->Press(0x8001));
    EXPECT_FALSE(form->Press(0x8000)) << "no button there";
    EXPECT_EQ(in.pressed, 1);

    // The LwHostForm pointer is still used after this: a destroyed form keeps its record and
    // answers false, 0 or null without reaching the module's callbacks, so pressed stays at 1.
    host.DestroyForms(0);
    EXPECT_EQ(host.panelsDestroyed, 1);
    EXPECT_FALSE(form->Press(0x8001));
    EXPECT_EQ(form->Set(0x8000, &v), 0);
    EXPECT_EQ(g_funcs->getData(panel, 0x8001), nullptr);
    g_funcs->viewRefresh(panel);
    EXPECT_EQ(in.pressed, 1);
    // Four calls went into the destroyed form above: Press, Set, getData and viewRefresh. The log
    // holds four lines in all at this point.
    EXPECT_EQ(host.formLog.size(), 4u);
    g_funcs->destroy(panel);
    EXPECT_EQ(host.panelsDestroyed, 1) << "destroyed once";
}

// ---- drawn controls, pop-ups, values set by the module, "LWPanelServices" ----

namespace {
LwXPanelFuncs* g_drawn = nullptr;
// What the last click handed to Zoom, kept in globals because the callback has no user data
// argument.
int g_clickX = 0, g_clickY = 0, g_clicks = 0, g_regionW = 0;

// The refresh sits between two drawing calls on purpose of order: the record must read box,
// refresh, line, which shows where in the draw it was asked for.
void DrawBox(LwXPanel* panel, std::uint32_t, void* region, int w, int h)
{
    g_drawn->drawf->drawRGBBox(g_drawn->drawf->data, region, 1, 2, 3, 0, 0, w, h);
    g_drawn->viewRefresh(panel);  // kept, not run inside the draw
    g_drawn->drawf->drawLine(g_drawn->drawf->data, region, 4, 0, 0, w, h);
}

// region[2] is read as the region's width. The local one is gone when this returns, so the value
// set has to be taken over during formSet; a null pointer sets the control to no value.
void Zoom(LwXPanel* panel, std::uint32_t cid, int x, int y, int* region, int clicks)
{
    g_clickX = x;
    g_clickY = y;
    g_clicks = clicks;
    g_regionW = region[2];
    const int one = 1;
    g_drawn->formSet(panel, cid, &one);
    g_drawn->formSet(panel, 0x8002, nullptr);
}

// The data is the pop-up control's user data and is read without a null check, so setData must
// come before the items are listed.
int Count(void* data) { return *static_cast<int*>(data); }
// Index 1 gives null in the middle of the list, so a null name can be seen not to cut the list
// short: index 2 still has to appear.
const char* Name(void*, int i) { return i == 1 ? nullptr : (i == 0 ? "zero" : "two"); }
}  // namespace

TEST(LwHostForm, DrawnControlsPopUpsAndValuesTheModuleSets)
{
    LwHost host;
    g_drawn = static_cast<LwXPanelFuncs*>(LwHost::Global(kLwXPanelName, 0));
    ASSERT_NE(g_drawn, nullptr);
    // The table the panel functions draw with is the host's own recording one, which is why
    // DrawBox's calls turn up in host.raster.
    ASSERT_EQ(g_drawn->drawf, host.RasterFuncs());
    const LwXPanelControl controls[] = {{0x8001, "thumb", "dThumbnail"},
                                        {0x8002, "pick", "iPopChoice"},
                                        {0x8003, "size", "distance"},
                                        {0, nullptr, nullptr}};
    const LwXPanelDataDesc data[] = {{0x8001, "thumb", "dThumbnail"},
                                     {0x8002, "pick", "integer"},
                                     {0x8003, "size", "distance"},
                                     {0, nullptr, nullptr}};
    LwXPanel* panel = g_drawn->create(kLwXPanelView, controls);
    ASSERT_NE(panel, nullptr);
    // Without get and set callbacks the values live in the form's controls, where the checks on
    // shown read them.
    g_drawn->describe(panel, data, nullptr, nullptr);
    // Four hints are expected from this list: draw, zoom, drawn style and pop-up functions. The
    // zero after Zoom therefore does not end it, as two more hints follow.
    const LwXPanelHint hints[] = {kLwXpDrawFunc,
                                  0x8001,
                                  LwXPanelHint(reinterpret_cast<std::uintptr_t>(&DrawBox)),
                                  kLwXpZoomFunc,
                                  0x8001,
                                  LwXPanelHint(reinterpret_cast<std::uintptr_t>(&Zoom)),
                                  0,
                                  kLwXpDrawnStyle,
                                  0x8001,
                                  0,
                                  0xFFFFFFFF80000008ull,
                                  kLwXpPopFuncs,
                                  0x8002,
                                  LwXPanelHint(reinterpret_cast<std::uintptr_t>(&Count)),
                                  LwXPanelHint(reinterpret_cast<std::uintptr_t>(&Name)),
                                  0};
    g_drawn->hint(panel, 0, hints);
    LwHostForm* form = host.FormOf(panel);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->hints.size(), 4u);
    EXPECT_TRUE(host.formLog.empty());

    // The draw goes through the host's raster record; the refresh asked inside it is recorded in
    // order and not run.
    ASSERT_TRUE(form->Draw(0x8001, 120, 90));
    ASSERT_EQ(host.raster.size(), 3u);
    EXPECT_EQ(host.raster[0].kind, LwHost::RasterCall::RGBBox);
    EXPECT_EQ(host.raster[0].w, 120);
    // The region pointer given to the draw function is the control's own region, so a recorded
    // call can be traced back to its control by address.
    EXPECT_EQ(host.raster[0].control, &form->Find(0x8001)->region);
    EXPECT_EQ(host.raster[1].kind, LwHost::RasterCall::Refresh);
    EXPECT_EQ(host.raster[2].kind, LwHost::RasterCall::Line);
    EXPECT_EQ(form->drawRefreshes, 1);
    EXPECT_EQ(form->refreshes, 0);
    EXPECT_FALSE(form->Draw(0x8002, 10, 10)) << "no draw function";

    // A scripted click; the callback sets a control by id and another to no value.
    form->SetValue(0x8002, &g_clicks);
    // The click has to come after the draw: the width of 120 that Zoom reads from the region is
    // the one left by the 120 by 90 draw.
    ASSERT_TRUE(form->Click(0x8001, 30, 40, 2));
    EXPECT_EQ((std::vector<int>{g_clickX, g_clickY, g_clicks, g_regionW}), (std::vector<int>{30, 40, 2, 120}));
    EXPECT_TRUE(form->Find(0x8001)->shown.set);
    EXPECT_FALSE(form->Find(0x8001)->shown.none);
    EXPECT_EQ(form->Find(0x8001)->shown.integer, 1);
    EXPECT_TRUE(form->Find(0x8002)->shown.set);
    // The control was given a value just before the click, so having none now comes from the null
    // that Zoom passed. set stays true: no value is a state of its own, apart from never having
    // been set.
    EXPECT_TRUE(form->Find(0x8002)->shown.none);
    const double size = 2.5;
    g_drawn->formSet(panel, 0x8003, &size);
    EXPECT_EQ(form->Find(0x8003)->shown.number[0], 2.5);
    g_drawn->formSet(panel, 0x9999, &size);
    EXPECT_EQ(host.formLog.size(), 1u) << "an unknown control is logged";

    // The pop-up lists through its functions with the control's user data; a null name is "".
    int three = 3;
    g_drawn->setData(panel, 0x8002, &three);
    std::vector<std::string> items;
    ASSERT_TRUE(form->PopupItems(0x8002, items));
    EXPECT_EQ(items, (std::vector<std::string>{"zero", "", "two"}));
    // 0x8001 has no pop-up functions, so there is nothing to list and the call fails.
    EXPECT_FALSE(form->PopupItems(0x8001, items));

    // Classic panels: every call logged in order; a destroyed panel is unknown.
    const auto* pf = static_cast<const LwPanelFuncs*>(LwHost::Global(kLwPanelServicesName, 0));
    ASSERT_NE(pf, nullptr);
    LwPanel* p = pf->create("", nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pf->open(p, 0), 1);
    pf->close(p);
    pf->destroy(p);
    // The handle is stale here. The host has to recognise that it no longer holds this panel and
    // log the call instead of using it.
    pf->close(p);
    EXPECT_EQ(host.classicPanelLog,
              (std::vector<std::string>{"create \"\"", "open 0", "close", "destroy", "close of an unknown panel"}));

    g_drawn->destroy(panel);
    EXPECT_FALSE(form->Draw(0x8001, 1, 1));
    EXPECT_FALSE(form->Click(0x8001, 1, 1, 1));
}

namespace {
struct Notified {
    std::uint32_t cid, vid;
    int event;
};
// Notify gets no user data, so its calls collect here, in order, and outlive a test unless
// cleared.
std::vector<Notified> g_notes;
int Notify(LwXPanel*, std::uint32_t cid, std::uint32_t vid, int event)
{
    g_notes.push_back({cid, vid, event});
    return 0;
}
// Turns a data or function pointer into a hint word, going through uintptr_t because a pointer
// cannot be static_cast to an integer.
template <class P>
LwXPanelHint Word(P* p)
{
    return static_cast<LwXPanelHint>(reinterpret_cast<std::uintptr_t>(p));
}
}  // namespace

TEST(LwHostForm, HintsOnAbsentControlsAreSkipped)
{
    LwHost host;
    LwXPanelFuncs* xp = static_cast<LwXPanelFuncs*>(LwHost::Global(kLwXPanelName, 0));
    LwXPanel* panel = xp->create(kLwXPanelView, kControls);
    ASSERT_NE(panel, nullptr);
    static const char* const texts[] = {"a", nullptr};
    // Controls 0x8100 and 0x8101 are not in kControls. The string list goes entirely, the first
    // divider loses 0x8100 but keeps 0x8000, and the second has no control left, so one hint with
    // the words 0x8000, 0 remains.
    const LwXPanelHint hints[] = {kLwXpStringList, 0x8100, Word(texts), 0, kLwXpDivider, 0x8100, 0x8000, 0,
                                  kLwXpDivider,    0x8101, 0,           0};
    xp->hint(panel, 0, hints);
    LwHostForm* form = host.FormOf(panel);
    ASSERT_EQ(form->hints.size(), 1u);
    EXPECT_EQ(form->hints[0].tag, kLwXpDivider);
    EXPECT_EQ(form->hints[0].words, (std::vector<LwXPanelHint>{0x8000, 0}));
    EXPECT_EQ(host.formLog.size(), 2u);
}

TEST(LwHostForm, CommandFormsKeepValuesByIdAndPostModally)
{
    LwHost host;
    LwXPanelFuncs* xp = static_cast<LwXPanelFuncs*>(LwHost::Global(kLwXPanelName, 0));
    const LwXPanelControl controls[] = {
        {0x8000, "Count", "integer"}, {0x8001, "Colour", "color"}, {0x8002, "Ratio", "percent"}, {0, nullptr, nullptr}};
    const LwXPanelDataDesc data[] = {
        {0x8000, "Count", "integer"}, {0x8001, "Colour", "color"}, {0x8002, "Ratio", "percent"}, {0, nullptr, nullptr}};
    LwXPanel* panel = xp->create(kLwXPanelForm, controls);
    ASSERT_NE(panel, nullptr);
    xp->describe(panel, data, nullptr, nullptr);
    static const char title[] = "Random";
    // The notify hint carries a function and no control id, so the one function hears the edits of
    // both controls changed below.
    const LwXPanelHint hints[] = {kLwXpNotify, Word(&Notify), kLwXpTitle, 0, Word(title), 0, 0};
    xp->hint(panel, 0, hints);
    const int count = 4;
    const double colour[3] = {0.1, 0.2, 0.3}, ratio = 0.5;
    xp->formSet(panel, 0x8000, &count);
    xp->formSet(panel, 0x8001, colour);
    xp->formSet(panel, 0x8002, &ratio);
    // formGet returns a pointer whose type follows the control's class: an int for integer, three
    // doubles for color, one double for percent. The caller must cast to match.
    EXPECT_EQ(*static_cast<int*>(xp->formGet(panel, 0x8000)), 4);
    EXPECT_EQ(static_cast<double*>(xp->formGet(panel, 0x8001))[2], 0.3);
    EXPECT_EQ(*static_cast<double*>(xp->formGet(panel, 0x8002)), 0.5);
    EXPECT_TRUE(g_notes.empty()) << "the module's own sets notify nothing";

    g_notes.clear();
    // Each post takes the next queued answer: the edits, as id and three numbers, then the result.
    // An integer uses the first number, so 0x8000 becomes 7. The second answer has no edits and
    // cancels.
    host.modalAnswers.push_back({{{0x8000, {7, 0, 0}}, {0x8001, {1, 0.5, 0}}}, 1});
    host.modalAnswers.push_back({{}, 0});
    EXPECT_EQ(xp->post(panel), 1);
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[1].cid, 0x8001u);
    EXPECT_EQ(g_notes[1].vid, 0x8001u);
    // The event is masked, so further bits may be set beside the value bit without failing the
    // test.
    EXPECT_EQ(g_notes[1].event & kLwXpEventValue, kLwXpEventValue);
    EXPECT_EQ(*static_cast<int*>(xp->formGet(panel, 0x8000)), 7);
    EXPECT_EQ(static_cast<double*>(xp->formGet(panel, 0x8001))[1], 0.5);
    EXPECT_EQ(xp->post(panel), 0) << "cancelled";
    EXPECT_EQ(xp->post(panel), 0) << "an empty queue cancels";
    // Three posts were made but two are recorded: the one that found the queue empty leaves no
    // entry.
    ASSERT_EQ(host.modalPosts.size(), 2u);
    EXPECT_EQ(host.modalPosts[0].title, "Random");
    EXPECT_EQ(host.modalPosts[0].notifications, 2);
    xp->destroy(panel);
    EXPECT_EQ(host.panelsCreated, host.panelsDestroyed);
}

namespace {
int g_events = 0;
// Adds the int behind data, or 1 when there is none. With two as the data a single event adds 2,
// which proves both that it ran once and that its data arrived.
void CountEvent(LwPanControl*, void* data) { g_events += data ? *static_cast<int*>(data) : 1; }
int g_closes = 0;
void CountClose(LwPanel*, void*) { ++g_closes; }
}  // namespace

TEST(LwHostClassic, ControlsByClassPlacedClampedAndScripted)
{
    LwHost host;
    const auto* pf = static_cast<const LwPanelFuncs*>(LwHost::Global(kLwPanelServicesName, 0));
    ASSERT_NE(pf, nullptr);
    LwPanel* p = pf->create("P", nullptr);
    const char* items[] = {"a", "b", nullptr};
    LwPanControlDesc choiceDesc;
    choiceDesc.items = items;
    LwPanControlDesc canvas;
    canvas.width = 149;
    LwPanControlDesc slider;
    slider.min = 1;
    slider.max = 100;
    LwPanControlDesc angle;
    // The range is given in degrees while setFloat and getFloat work in radians, so the upper
    // limit comes back as 2 * pi.
    angle.max = 360;
    LwPanControl* choice = pf->addControl(p, "ChoiceControl", &choiceDesc, "C");
    LwPanControl* sep = pf->addControl(p, "CanvasControl", &canvas, "");
    LwPanControl* sw = pf->addControl(p, "BoolButtonControl", nullptr, "B");
    LwPanControl* sl = pf->addControl(p, "MiniSliderControl", &slider, "S");
    LwPanControl* an = pf->addControl(p, "AngleControl", &angle, "A");
    // A null description is accepted for the BoolButtonControl above, so it is the class that gets
    // this one refused.
    EXPECT_EQ(pf->addControl(p, "PercentControl", nullptr, "X"), nullptr);
    EXPECT_EQ(host.classicPanelLog.back(), "add of the class \"PercentControl\" refused");
    ASSERT_TRUE(choice && sep && sw && sl && an);
    // Rows of 21 at x 4; the zero-height canvas takes 4.
    int x = 0, y = 0;
    // Each row starts where the one before ends: 4, then 4 + 21 = 25, 25 + 4 = 29 after the
    // canvas, 29 + 21 = 50 and 50 + 21 = 71.
    const int ys[] = {4, 25, 29, 50, 71};
    LwPanControl* all[] = {choice, sep, sw, sl, an};
    for (int k = 0; k < 5; ++k) {
        pf->position(all[k], &x, &y);
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, ys[k]) << k;
    }
    pf->move(sw, 55, 7);
    pf->position(sw, &x, &y);
    // Checks both coordinates in one number: 55 * 100 + 7 = 5507.
    EXPECT_EQ(x * 100 + y, 5507);

    // Values as a host holds them.
    const struct {
        // Value set, then value read back. The choice has two items, so 2 and -5 fall outside 0..1
        // and read as -1; the switch turns any such non-zero 7 into 1; the slider clamps to its
        // 1..100.
        LwPanControl* c;
        int in, out;
    } ints[] = {{choice, 1, 1}, {choice, 2, -1}, {choice, -5, -1}, {sw, 7, 1},
                {sl, 0, 1},     {sl, 500, 100},  {sl, 25, 25}};
    for (const auto& t : ints) {
        pf->setInt(t.c, t.in);
        EXPECT_EQ(pf->getInt(t.c), t.out) << t.in;
    }
    const double pi = 3.14159265358979323846;
    // Radians in and out: -1 is raised to 0, 10 is cut to 2 * pi (about 6.28), 0.5 passes
    // unchanged, and a NaN, which no comparison would clamp, becomes 0.
    const double angles[][2] = {{-1, 0}, {10, 2 * pi}, {0.5, 0.5}, {std::nan(""), 0}};
    for (const auto& a : angles) {
        pf->setFloat(an, a[0]);
        EXPECT_DOUBLE_EQ(pf->getFloat(an), a[1]) << a[0];
    }

    // Scripted edits call the control's event; a ghosted control takes none.
    int two = 2;
    pf->setEvent(sl, &CountEvent, &two);
    g_events = 0;
    // The edit passes through the same clamp as setInt, so 300 is held as 100, and the event
    // function is called once.
    EXPECT_TRUE(host.ClassicEvent(p, sl, 300));
    EXPECT_EQ(pf->getInt(sl), 100);
    EXPECT_EQ(g_events, 2);
    pf->ghost(sl, 1);
    EXPECT_FALSE(host.ClassicEvent(p, sl, 3));
    EXPECT_EQ(g_events, 2);

    // The user's close calls back and leaves the panel held.
    pf->setUserClose(p, &CountClose, nullptr);
    EXPECT_EQ(pf->open(p, 0xC0), 1);
    EXPECT_TRUE(p->open);
    g_closes = 0;
    // A user's close differs from destroy: the panel is marked closed and the callback runs, but
    // the host still returns it from ClassicPanel until the module destroys it. After that the
    // same call finds no panel and fails.
    EXPECT_TRUE(host.ClassicUserClose(p));
    EXPECT_EQ(g_closes, 1);
    EXPECT_FALSE(p->open);
    EXPECT_EQ(host.ClassicPanel(), p);
    pf->destroy(p);
    EXPECT_EQ(host.ClassicPanelCount(), 0);
    EXPECT_FALSE(host.ClassicUserClose(p));
}
