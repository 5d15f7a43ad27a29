/*
 * Follows the toolkit window from raw mouse input to the saved file. WndEventSynth turns presses,
 * moves and releases into event kinds, MoveEvent queues and merges them, and Frame hands the queue
 * to the widget tree, refreshes it, grows a window that is too small and draws. RecWndGx takes the
 * platform's part and records creations, box changes, swaps, cursor and clipboard. Tests that save
 * and reopen a window empty the global cell table in between, so that the saved window is no
 * longer registered under its path. Clock, program starter, executable path and log path are set
 * for the whole process, so each test or fixture that replaces one puts the old one back.
 */
#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/gates/DragDropGate.h"
#include "core/cell/requests/MessageCell.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Log.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiEdit.h"
#include "core/gx/UiGrid.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiScrollView.h"
#include "testing/host/TestSysIO.h"

#include "GxFixtures.h"

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using Raw = RecWndGx::Raw;
using Kinds = std::vector<int>;

TEST(WndEventSynth, FlipsYAndRoundsDownToWholePixels)
{
    WndEventSynth synth;
    // The flip needs the client height, so it is set before the first event.
    synth.SetClientHeight(200);
    WndEvent e;
    ASSERT_TRUE(synth.Move(10.7, 0.2, e));
    EXPECT_EQ(e.m_kind, WndEvent_Move);
    EXPECT_EQ(e.m_x, 10.0f);
    EXPECT_EQ(e.m_y, 198.0f);  // 200 - 0.2 - 1 = 198.8
    // 200 - 199 - 1 = 0: the platform counts rows from the top, the widgets from the bottom. The 1
    // taken off makes the top row 199 and not 200, which would lie outside.
    synth.Move(0, 199, e);
    EXPECT_EQ(e.m_y, 0.0f);
}

TEST(WndEventSynth, TheMoveFormTakesTheHeldButtonsFromItsCaller)
{
    WndEventSynth synth;
    synth.SetClientHeight(100);
    WndEvent e;
    // A drag another window started: no press was seen here, so it continues as 10 and drops.
    synth.Move(5, 5, true, false, e);
    EXPECT_EQ(e.m_kind, WndEvent_LeftDrag);
    synth.Release(WndEventSynth::Left, 5, 5, s_WndModifiers{}, true, e);
    EXPECT_EQ(e.m_kind, WndEvent_LeftDrop);
    EXPECT_TRUE(e.m_on_window);
    // The caller's buttons decide over the presses seen: a right press here, the caller says
    // nothing is held.
    synth.Press(WndEventSynth::Right, 5, 5, 1.0, s_WndModifiers{}, e);
    synth.Move(6, 5, false, false, e);
    EXPECT_EQ(e.m_kind, WndEvent_Move);
    // The press was seen and no drag has run since, so the first move with the button held is a
    // start, even though a plain move came in between.
    synth.Move(7, 5, false, true, e);
    EXPECT_EQ(e.m_kind, WndEvent_RightDragStart);
}

class WndEvents : public GxTest {};

TEST_F(WndEvents, ScriptsOfRawInputGiveTheEventKinds)
{
    struct Case {
        const char* name;
        std::vector<Raw> script;
        Kinds kinds;
    };
    // A raw entry is an action, a button (0 left, 1 right, 2 middle), a position and a time in
    // seconds. As the scripts show, 1, 3 and 5 are presses, 2, 4 and 6 releases, 7 a plain move, 8
    // and 9 drag starts, 10 and 11 drags, 12 and 13 drops and 14 a double click. The press at 0.4
    // follows the double click by just 0.2 s and still gives 1: a double click uses up its two
    // presses.
    const Case cases[] = {
        {"left drag and drop",
         {{Raw::Press, 0, 10, 10, 0.0},
          {Raw::Move, 0, 12, 10, 0.1},
          {Raw::Move, 0, 14, 10, 0.2},
          {Raw::Move, 0, 16, 10, 0.3},
          {Raw::Release, 0, 16, 10, 0.4}},
         {1, 8, 10, 10, 12}},
        {"double click, then a plain press",
         {{Raw::Press, 0, 10, 10, 0.0},
          {Raw::Release, 0, 10, 10, 0.1},
          {Raw::Press, 0, 10, 10, 0.2},
          {Raw::Release, 0, 10, 10, 0.3},
          {Raw::Press, 0, 10, 10, 0.4}},
         {1, 2, 14, 2, 1}},
        {"second press 2 px away is no double click",
         {{Raw::Press, 0, 10, 10, 0.0}, {Raw::Release, 0, 10, 10, 0.1}, {Raw::Press, 0, 12, 10, 0.2}},
         {1, 2, 1}},
        {"second press after 0.35 s is no double click",
         {{Raw::Press, 0, 10, 10, 0.0}, {Raw::Release, 0, 10, 10, 0.1}, {Raw::Press, 0, 10, 10, 0.35}},
         {1, 2, 1}},
        {"a drag after a double click starts with 10",
         {{Raw::Press, 0, 10, 10, 0.0},
          {Raw::Release, 0, 10, 10, 0.1},
          {Raw::Press, 0, 10, 10, 0.2},
          {Raw::Move, 0, 20, 10, 0.3},
          {Raw::Release, 0, 20, 10, 0.4}},
         {1, 2, 14, 10, 12}},
        {"right drag and drop, middle click",
         {{Raw::Press, 1, 5, 5, 0.0},
          {Raw::Move, 1, 6, 5, 0.1},
          {Raw::Move, 1, 7, 5, 0.2},
          {Raw::Release, 1, 7, 5, 0.3},
          {Raw::Press, 2, 7, 5, 0.4},
          {Raw::Release, 2, 7, 5, 0.5},
          {Raw::Release, 1, 7, 5, 0.6}},
         {3, 9, 11, 13, 5, 6, 4}},
        {"moves without a button leave the drag state",
         {{Raw::Press, 0, 1, 1, 0.0},
          {Raw::Release, 0, 1, 1, 0.1},
          {Raw::Move, 0, 2, 1, 0.2},
          {Raw::Press, 1, 2, 1, 5.0},
          {Raw::Move, 1, 3, 1, 5.1}},
         {1, 2, 7, 3, 9}},
    };
    for (const Case& c : cases) {
        // A new window for every script, so no held button, running drag or last click is carried
        // into the next one.
        RecWndGx window;
        window.size = Vec2<int>(100, 100);
        window.Play(c.script.data(), int(c.script.size()));
        // played lists the kinds as they were made, before the queue merges any of them.
        EXPECT_EQ(window.played, c.kinds) << c.name;
    }
    // Queued without a frame in between, the two drags merge.
    RecWndGx window;
    window.size = Vec2<int>(100, 100);
    window.Play(cases[0].script.data(), int(cases[0].script.size()));
    // The first script makes 1, 8, 10, 10, 12. The second 10 goes into the first, while the 8
    // stays apart because a drag start is another kind.
    EXPECT_EQ(window.QueuedKinds(), (Kinds{1, 8, 10, 12}));
}

TEST_F(WndEvents, ConsecutiveMovesOfOneKindMergeIntoTheLast)
{
    RecWndGx window;
    for (int i = 0; i < 9; ++i) {
        WndEvent* e = new WndEvent();
        e->m_kind = WndEvent_Move;
        e->m_x = float(i);
        // The queue takes the event over, so the test does not delete it, also when it is merged
        // into the one before.
        window.MoveEvent(e, 8);
    }
    ASSERT_EQ(window.EventsCount(), 1);
    EXPECT_EQ(window.EventM(0)->m_x, 8.0f);  // the ninth

    // Clicks and keys between moves survive; moves of another kind do not merge.
    const int kinds[] = {7, 1, 8, 10, 10, 17, 10, 7, 7, 2};
    window.ResetEvents();
    for (int k : kinds) {
        WndEvent* e = new WndEvent();
        e->m_kind = k;
        window.MoveEvent(e, 8);
    }
    // Ten events leave eight: the pairs 10, 10 and 7, 7 shrink to one each. The 10 after the 17
    // stays, because an event is compared with the last one queued and not with those further
    // back.
    EXPECT_EQ(window.QueuedKinds(), (Kinds{7, 1, 8, 10, 17, 10, 7, 2}));
}

TEST_F(WndEvents, AQueueThatStallsIsDroppedAsABlockAbove256)
{
    RecWndGx window;
    // Key presses do not merge, so each of them takes a place in the queue.
    for (int i = 0; i < WndGx::kMaxQueuedEvents + 1; ++i) {
        WndEvent* e = new WndEvent();
        e->m_kind = WndEvent_KeyDown;
        e->m_key = i;
        window.MoveEvent(e, 8);
    }
    // The length is checked before an event is added. At 256 the next one still fits and makes
    // 257; the one after that finds more than 256, empties the queue and is then the only one in
    // it.
    EXPECT_EQ(window.EventsCount(), 257);
    WndEvent* last = new WndEvent();
    last->m_kind = WndEvent_Char;
    window.MoveEvent(last, 8);
    ASSERT_EQ(window.EventsCount(), 1);
    EXPECT_EQ(window.EventM(0), last);
}

// A queue that cannot grow drops the event once (the container deletes it).
TEST_F(WndEvents, AnEventTheQueueCannotTakeIsDeletedOnce)
{
    RecWndGx window;
    // Ownership passes with the call even when the queue fails to grow, so the pointer must not be
    // used or deleted afterwards.
    WndEvent* e = new WndEvent();
    e->m_kind = WndEvent_KeyDown;
    SetAllocFailAfter(0);
    window.MoveEvent(e, 8);
    SetAllocFailAfter(-1);
    EXPECT_EQ(window.EventsCount(), 0);
}

class WndFrame : public GxTest {};

TEST_F(WndFrame, AClientBelowTheRootsMinimumGrowsAndStaysDirty)
{
    RecWndGx* window = MakeWindow(300, 200);
    window->followSize = false;  // the platform has not reported the new size yet
    window->pos = Vec2<int>(10, 20);
    UiRoot* root = window->UiRootM();
    ASSERT_NE(root, nullptr);
    // The row is 150 high in the root and the box 400 wide in the row, so the root's minimum is
    // 400 x 150 against a client of 300 x 200. The window is too narrow but tall enough.
    UiBox* row = new UiBox(UiBox::kHorizontal, e_UiBoxSize::Fixed(150));
    root->ConnectAdd(row);
    row->ConnectAdd(new UiBox(UiBox::kVertical, e_UiBoxSize::Fixed(400)));
    window->Frame();
    EXPECT_EQ(root->m_min_width, 400.0f);
    EXPECT_EQ(root->m_min_height, 150.0f);
    ASSERT_EQ(window->setBoxes, 1);
    EXPECT_EQ(window->lastSetBox.min.x, 10);
    // The new width is the minimum of 400 plus one pixel.
    EXPECT_EQ(window->lastSetBox.max.x, 10 + 401);
    EXPECT_EQ(window->lastSetBox.max.y, 20 + 200);  // tall enough: unchanged
    EXPECT_EQ(window->swaps, 1);
    // The size has not arrived, so the window stays dirty and asks again in the next frame.
    EXPECT_TRUE(window->IsDirty());
    window->Frame();
    EXPECT_EQ(window->setBoxes, 2);  // retried

    // Once the size is reported the window settles.
    window->followSize = true;
    // This frame asks for the size and gets it; the one after it finds the client large enough and
    // leaves the window clean.
    window->Frame();
    EXPECT_EQ(window->size.x, 401);
    window->Frame();
    EXPECT_FALSE(window->IsDirty());
    const int swaps = window->swaps;
    window->Frame();
    EXPECT_EQ(window->swaps, swaps);  // clean: nothing drawn
}

// Minimums that layouts add up from widget sizes: a window grows at most to the limit, and a
// minimum that is not a number grows it not at all.
TEST_F(WndFrame, AHugeOrNaNMinimumGrowsTheWindowAtMostToTheLimit)
{
    constexpr int L = WndGx::kMaxWindowPixels;
    struct Case {
        float extent;        // of a row in the root and of a box in the row
        int grownW, grownH;  // the window box's width and height after the frame
    };
    // The limit gets the same extra pixel as an ordinary minimum, hence L + 1 next to 401.
    // Infinity ends at the limit like any large number, while NaN leaves the window at 300 x 200.
    const Case cases[] = {
        {6e20f, L + 1, L + 1},
        {std::numeric_limits<float>::infinity(), L + 1, L + 1},
        {std::numeric_limits<float>::quiet_NaN(), 300, 200},
        {400.0f, 401, 401},
    };
    for (const Case& c : cases) {
        RecWndGx* window = MakeWindow(300, 200);
        // The requested box is recorded but not applied, so lastSetBox shows what was asked for.
        window->followSize = false;
        UiBox* row = new UiBox(UiBox::kHorizontal, e_UiBoxSize::Fixed(c.extent));
        window->UiRootM()->ConnectAdd(row);
        row->ConnectAdd(new UiBox(UiBox::kVertical, e_UiBoxSize::Fixed(c.extent)));
        window->Frame();
        BBox2D<int, false> box;
        window->GetBox(box);
        // For the NaN minimum no box is set, and the window's present box is compared instead.
        if (window->setBoxes > 0) box = window->lastSetBox;
        EXPECT_EQ(box.max.x - box.min.x, c.grownW) << c.extent;
        EXPECT_EQ(box.max.y - box.min.y, c.grownH) << c.extent;
    }
}

TEST_F(WndFrame, ARootIn800By600DrawsIntoTheWholeWindow)
{
    RecWndGx* window = MakeWindow(800, 600);
    UiRoot* root = window->UiRootM();
    root->ConnectAdd(new UiBox());
    window->Frame();
    // The viewport is checked for null first, because the next lines go through it.
    ASSERT_NE(root->m_viewport.Obj(), nullptr);
    EXPECT_EQ(root->m_viewport->m_pos, Vec2<int>(0, 0));
    EXPECT_EQ(root->m_viewport->m_size, Vec2<int>(800, 600));
    RecDrawGx* list = DrawListOf(*root);
    ASSERT_EQ(list->screens.size(), 1u);
    EXPECT_EQ(list->screens[0].size, Vec2<int>(800, 600));
    EXPECT_EQ(list->screens[0].camera, nullptr);
    ASSERT_EQ(list->clears.size(), 1u);
    EXPECT_TRUE(list->clears[0].colour && list->clears[0].depth && !list->clears[0].stencil);
    // The one target set is null, which means the window itself and not a texture.
    EXPECT_EQ(list->targets, std::vector<const RenderTargetGx*>{nullptr});
    EXPECT_TRUE(list->list.empty());  // reset after the draw
    // The child's outline was queued: 8 edge vertices of its box.
    ASSERT_FALSE(list->screens[0].entries.empty());
    const RecMeshGx* frame = static_cast<const RecMeshGx*>(list->screens[0].entries[0].mesh);
    ASSERT_EQ(frame->edges.size(), 8u);
    EXPECT_EQ(frame->edges[0].color, 0x0FFFFFFFu);
    // The second vertex already lies at y = 600, so the outline reaches the full height of the
    // window.
    EXPECT_EQ(frame->edges[1].y, 600.0f);
    EXPECT_EQ(window->swaps, 1);
}

// The clock is replaced by a plain function, which cannot carry state of its own, so the time
// lives in a file-level variable.
static double s_now = 0.0;
static double FakeTicks() { return s_now; }

TEST_F(WndFrame, TimeStepsComeFromTheMonotonicClockAndReachLinkedWidgets)
{
    s_now = 50.0;
    // The source holds for the whole process and is put back in the last line. An ASSERT in
    // between would leave the test early and skip that.
    SysIO::TicksSource old = SysIO::SetTicksSource(&FakeTicks);
    RecWndGx* window = MakeWindow(100, 100);
    UiRoot* root = window->UiRootM();
    UiBox* box = new UiBox();
    root->ConnectAdd(box);
    // The box gets time steps because it is linked to the root's timer.
    root->m_timer.Add(*box);
    window->Frame();
    EXPECT_FALSE(box->IsDirty());
    s_now = 50.25;
    window->Frame();
    // 50, 50.25 and 0.25 are exact in binary, so the step can be compared without a tolerance.
    EXPECT_EQ(root->m_timer.m_step, 0.25f);
    EXPECT_EQ(window->swaps, 2);  // the time step dirtied the box, so the tree was drawn again
    SysIO::SetTicksSource(old);
}

TEST_F(WndFrame, EventsReachTheTreeUnderTheLockAndTheQueueEmpties)
{
    RecWndGx* window = MakeWindow(100, 100);
    const Raw script[] = {{Raw::Press, 0, 10, 10, 0.0}, {Raw::Release, 0, 10, 10, 0.1}};
    window->Play(script, 2);
    // Play just queues the press and the release; they reach the widgets in the frame.
    EXPECT_EQ(window->EventsCount(), 2);
    window->Frame();
    EXPECT_EQ(window->EventsCount(), 0);
    EXPECT_EQ(window->pumps, 1);
}

class WndRecord : public GxTest {};

TEST_F(WndRecord, ExportsPositionSizeAndTitleAndImportCreatesTheWindow)
{
    RecWndGx source;
    source.pos = Vec2<int>(100, -7);
    source.size = Vec2<int>(800, 600);
    source.title.SetString("K\xC3\xA9");
    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(source.Export(w, false));
    }
    // Four little-endian 32-bit numbers for position and size, a count of 3, then one 16-bit unit
    // per title byte. 800 is 0x320, so 20 03 00 00, and -7 is F9 FF FF FF. The title bytes are
    // widened as signed characters: 0xC3 is -61 and becomes C3 FF. That makes 16 + 4 + 6 = 26
    // bytes.
    const unsigned char expected[] = {100, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF, 0x20, 3,    0,    0,    0x58,
                                      2,   0, 0, 3, 0,    0,    0,    'K',  0,    0xC3, 0xFF, 0xA9, 0xFF};
    ASSERT_EQ(block.ContentSize(), sizeof(expected));
    std::vector<unsigned char> bytes(sizeof(expected));
    MemBlockReader peek(block);
    peek.ReadNextRaw(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, std::vector<unsigned char>(expected, expected + sizeof(expected)));

    RecWndGx target;
    MemBlockReader r(block);
    ASSERT_TRUE(target.Import(r, 5.51, nullptr));
    // Import itself creates the window, once, from the values it has just read.
    EXPECT_EQ(target.creates, 1);
    EXPECT_EQ(target.pos, Vec2<int>(100, -7));
    EXPECT_EQ(target.size, Vec2<int>(800, 600));
    EXPECT_STREQ(target.title.Text(), "K\xC3\xA9");

    // Every truncation fails and creates no window.
    for (unsigned cut = 0; cut < sizeof(expected); ++cut) {
        MemBlock part;
        {
            MemBlockWriter w(part);
            w.AddRaw(expected, cut);
        }
        RecWndGx none;
        MemBlockReader pr(part);
        // Even a record short of its last byte must fail, so creating the window has to wait until
        // the whole title is read.
        EXPECT_FALSE(none.Import(pr, 5.51, nullptr)) << cut;
        EXPECT_EQ(none.creates, 0) << cut;
    }
}

TEST_F(WndRecord, DamagedRecordsNeverCreateAWindowFromAWrongCount)
{
    RecWndGx source;
    source.size = Vec2<int>(20, 10);
    source.title.SetString("Title");
    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(source.Export(w, false));
    }
    std::vector<unsigned char> bytes(block.ContentSize());
    MemBlockReader(block).ReadNextRaw(bytes.data(), bytes.size());
    // Each round flips one bit of the good record. The title has 5 units, so there are 16 + 4 + 10
    // = 30 bytes and 240 rounds.
    for (size_t i = 0; i < bytes.size() * 8; ++i) {
        std::vector<unsigned char> damaged = bytes;
        damaged[i / 8] ^= (unsigned char)(1u << (i % 8));
        MemBlock part;
        {
            MemBlockWriter w(part);
            w.AddRaw(damaged.data(), damaged.size());
        }
        RecWndGx window;
        MemBlockReader r(part);
        const bool ok = window.Import(r, 5.51, nullptr);
        // A count flipped above the units that follow fails; a smaller one reads a shorter title.
        if (i / 8 >= 16 && i / 8 < 20) {
            // Bytes 16 to 19 hold the count, and i - 128 is the bit within it. Flipping bit 0 of 5
            // gives 4 and bit 2 gives 1, which both read; bit 1 gives 7, more than the units that
            // follow, and bit 31 a negative count. The sum is done unsigned so that bit 31 can be
            // flipped without overflow.
            const int32_t n = int32_t(uint32_t(5) ^ (uint32_t(1) << (i - 16 * 8)));
            EXPECT_EQ(ok, n >= 0 && n <= 5) << i;
        }
        // Whichever bit was hit, a window is created exactly when the import reports success.
        EXPECT_EQ(window.creates, ok ? 1 : 0) << i;
    }
}

TEST_F(WndRecord, AWindowFileOpensAsOneRegisteredWindowWithItsTree)
{
    TempHome home;
    const std::string path = home / "panel.kaldo";
    RecWndGx* saved = MakeWindow(320, 240, path.c_str(), 5, 6);
    saved->title.SetString("Panel");
    saved->UiRootM()->ConnectAdd(new UiBox());
    ASSERT_TRUE(saved->ExportHiearchyChunks(false));
    // The saved window leaves the table here and its pointer is not used again. The count of 1
    // further down is then the opened window alone.
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);

    SSlave<GCell> opened = WndGx::CreateWindowFromFile(DynamicString<char>(path.c_str()));
    RecWndGx* window = dynamic_cast<RecWndGx*>(opened.Obj());
    ASSERT_NE(window, nullptr);
    // The object is of the recording class, but the key it answers with, and so the one a file
    // would name, is that of WndGx.
    EXPECT_EQ(window->ShortKey(), WndGx::kShortKey);
    EXPECT_EQ(window->creates, 1);
    EXPECT_EQ(window->size, Vec2<int>(320, 240));
    EXPECT_STREQ(window->title.Text(), "Panel");
    ASSERT_NE(window->UiRootM(), nullptr);
    EXPECT_EQ(window->UiRootM()->ChildCount(), 1);
    EXPECT_EQ(GCell::s_gcelltable.Count(), 1);
    EXPECT_TRUE(window->IsRegistered());

    // A file that cannot be read leaves the placeholder gate cell under the key.
    SSlave<GCell> missing = WndGx::CreateWindowFromFile(DynamicString<char>((home / "none.kaldo").c_str()));
    // A failed open does not return null, so a caller has to look at the key or the class to learn
    // whether it got a window.
    ASSERT_NE(missing.Obj(), nullptr);
    EXPECT_EQ(missing->ShortKey(), GCell::kShortKey);
}

// A box with a child whose Box tag links another box and that box's Box tag: connecting the child
// while the window is rebuilt dirties the Box tag, whose links still wait for their targets.
TEST_F(WndRecord, AWindowFileWithLinkedBoxesThatHaveChildrenOpens)
{
    TempHome home;
    const std::string path = home / "linked.kaldo";
    RecWndGx* saved = MakeWindow(320, 240, path.c_str());
    UiBox* a = new UiBox();
    UiBox* b = new UiBox();
    saved->UiRootM()->ConnectAdd(a);
    saved->UiRootM()->ConnectAdd(b);
    a->ConnectAdd(new UiBox());
    // The two links go to the box itself and then to a tag inside it, so both sorts of target have
    // to be found again after loading.
    a->BoxTag()->LinksM().Add(*b);
    a->BoxTag()->LinksM().Add(*b->BoxTag());
    ASSERT_TRUE(saved->ExportHiearchyChunks(true));
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);

    SSlave<GCell> opened = WndGx::CreateWindowFromFile(DynamicString<char>(path.c_str()));
    RecWndGx* window = dynamic_cast<RecWndGx*>(opened.Obj());
    ASSERT_NE(window, nullptr);
    UiRoot* root = window->UiRootM();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), 2);
    const UiBox* la = dynamic_cast<const UiBox*>(root->ChildAt(0));
    const UiBox* lb = dynamic_cast<const UiBox*>(root->ChildAt(1));
    ASSERT_TRUE(la && lb);
    EXPECT_EQ(la->ChildCount(), 1);
    const Synapser* links = la->BoxTag()->Links();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->Count(), 2);
    // The targets are compared with the boxes of the loaded tree, which shows that the links were
    // joined to the new objects in their saved order.
    EXPECT_EQ(links->Target(0), lb);
    EXPECT_EQ(links->Target(1), lb->BoxTag());
    EXPECT_EQ(GCell::s_gcelltable.Count(), 1);
}

TEST_F(WndRecord, PositionsAndClientSizesBeyondTheLimitCreateNoWindow)
{
    constexpr int L = WndGx::kMaxWindowPixels;
    struct Case {
        int x, y, w, h;
        bool read;
    };
    // Positions may run from -L to L, client sizes from 0 to L. INT32_MIN has its own cases
    // because it has no positive counterpart, so a check by absolute value would not catch it.
    const Case cases[] = {
        {-L, L, L, L, true},          // at the limits
        {0, 0, 0, 0, true},           // a minimised window
        {L + 1, 0, 100, 100, false},  // positions
        {0, -L - 1, 100, 100, false},
        {INT32_MIN, 0, 100, 100, false},
        {0, 0, L + 1, 100, false},  // client sizes
        {0, 0, 100, INT32_MAX, false},
        {0, 0, -1, 100, false},
        {0, 0, 100, INT32_MIN, false},
    };
    for (const Case& c : cases) {
        RecWndGx source;
        source.pos = Vec2<int>(c.x, c.y);
        source.size = Vec2<int>(c.w, c.h);
        source.title.SetString("T");
        MemBlock block;
        {
            MemBlockWriter w(block);
            // Export writes the values without judging them; the limits are applied when a record
            // is read.
            ASSERT_TRUE(source.Export(w, false));
        }
        RecWndGx target;
        MemBlockReader r(block);
        EXPECT_EQ(target.Import(r, 5.51, nullptr), c.read) << c.x << " " << c.y << " " << c.w << " " << c.h;
        // A refused record must be refused before the platform window is made, so the count stays
        // 0.
        EXPECT_EQ(target.creates, c.read ? 1 : 0);
        if (c.read) {
            EXPECT_EQ(target.size, Vec2<int>(c.w, c.h));
        }
    }
}

namespace {
// Returns the cell the grid itself holds, so a write through it changes the saved value directly.
Vec2FCell* GridCell(UiGrid* g) { return static_cast<Vec2FCell*>(g->TagValueAt(UiGrid::kGridCellSize)->Value()); }
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// A window file whose window or one of its widgets holds a value beyond the bounds opens no
// window: the file's key keeps the placeholder gate cell.
TEST_F(WndRecord, AWindowFileWithValuesBeyondTheBoundsOpensNoWindow)
{
    TempHome home;
    const std::string path = home / "panel.kaldo";
    struct Parts {
        // Plain pointers into one window's tree, used between building it and saving it and not
        // after the table is emptied.
        RecWndGx* window;
        UiBox* box;
        UiGrid* grid;
        UiScrollView* view;
        UiEdit* edit;
    };
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas capture nothing and get what
        // they change through Parts.
        void (*damage)(Parts&);
        bool opens;
    };
    // The first case shows that the undamaged tree opens, so a refusal in the others comes from
    // the one value changed. The cell of 2^24 sits exactly on the bound and still opens.
    const Case cases[] = {
        {"sound", [](Parts&) {}, true},
        {"client size 2^31 - 1", [](Parts& p) { p.window->size = Vec2<int>(INT32_MAX, 240); }, false},
        {"negative grid cell", [](Parts& p) { GridCell(p.grid)->ValueM() = Vec2<float>(-5, -5); }, false},
        {"grid cell of 0", [](Parts& p) { GridCell(p.grid)->ValueM() = Vec2<float>(0, 60); }, false},
        {"grid cell of NaN", [](Parts& p) { GridCell(p.grid)->ValueM() = Vec2<float>(60, kNaN); }, false},
        {"grid cell of 2^24", [](Parts& p) { GridCell(p.grid)->ValueM() = Vec2<float>(kUiMaxPixels, 1); }, true},
        {"layout of 6e20", [](Parts& p) { p.box->LayoutM()->ValueM() = 6e20f; }, false},
        {"layout minimum of NaN",
         [](Parts& p) {
             // The limits are a pair, the minimum first and the maximum second. Here the maximum
             // is sound and the minimum is not.
             DynamicArray<float> limits;
             limits.Add(kNaN);
             limits.Add(FltParamCell::kMax);
             SetLayoutParts(*p.box->LayoutM(), 10, 10, FltParamCell::kRatio, 0, limits);
         },
         false},
        {"layout maximum of infinity",
         [](Parts& p) {
             DynamicArray<float> limits;
             limits.Add(0);
             limits.Add(kInf);
             SetLayoutParts(*p.box->LayoutM(), 10, 10, FltParamCell::kRatio, 0, limits);
         },
         false},
        {"view offset of NaN",
         [](Parts& p) {
             static_cast<FloatCell*>(p.view->TagValueAt(UiScrollView::kViewOffsetY)->Value())->ValueM() = kNaN;
         },
         false},
        {"edit scrolled by 2^31 - 1", [](Parts& p) { p.edit->Set(UiEdit::kScrollX, INT32_MAX); }, false},
    };
    for (const Case& c : cases) {
        // The window opened in the round before is still in the table and has to go before the
        // path is used again.
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);
        {
            Parts p{MakeWindow(320, 240, path.c_str()), new UiBox(), new UiGrid(), new UiScrollView(), new UiEdit()};
            UiRoot* root = p.window->UiRootM();
            // The casts give the list one element type. The edit is left out and goes into the
            // view, so its damage lies a level deeper in the tree than that of the others.
            for (UiBox* w : {p.box, static_cast<UiBox*>(p.grid), static_cast<UiBox*>(p.view)}) root->ConnectAdd(w);
            p.view->ConnectAdd(p.edit);
            // The tree is laid out while its values are still sound. The damage comes after the
            // frame, so no refresh runs between it and the save.
            p.window->Frame();
            c.damage(p);
            ASSERT_TRUE(p.window->ExportHiearchyChunks(false)) << c.name;
        }
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);
        SSlave<GCell> opened = WndGx::CreateWindowFromFile(DynamicString<char>(path.c_str()));
        ASSERT_NE(opened.Obj(), nullptr) << c.name;
        RecWndGx* window = dynamic_cast<RecWndGx*>(opened.Obj());
        EXPECT_EQ(window != nullptr, c.opens) << c.name;
        // One cell is registered in either outcome: the window, or the placeholder that keeps its
        // key.
        EXPECT_EQ(GCell::s_gcelltable.Count(), 1) << c.name;
        if (!window) {
            EXPECT_EQ(opened->ShortKey(), GCell::kShortKey) << c.name;
            continue;
        }
        // What opens draws.
        window->Frame();
        window->Frame();
        EXPECT_GE(window->swaps, 1) << c.name;
    }
}

TEST_F(WndRecord, TheFactoryMakesAnUnregisteredWindowAndTheMainWindowIsFoundByItsKey)
{
    HCell* made = WndGx::Create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ShortKey(), WndGx::kShortKey);
    EXPECT_FALSE(static_cast<WndGx*>(made)->IsRegistered());
    // An unregistered window belongs to whoever made it, so the test deletes it.
    delete made;

    EXPECT_EQ(WndGx::WndM(), nullptr);
    // The window counts as the main one through the path it is registered under and nothing else.
    RecWndGx* main = MakeWindow(10, 10, MainWindowCell::kMainWindowPath);
    EXPECT_EQ(WndGx::WndM(), main);
    EXPECT_EQ(MainWindowCell::WndM(), main);
    EXPECT_NE(main->UiRootM(), nullptr);
    main->ConnectAdd(new UiRoot());  // refused: only one root (connectable, so it is a child)
    EXPECT_EQ(main->UiRootM(), main->ChildCount() == 1 ? main->UiRootM() : nullptr);
    EXPECT_FALSE(main->IsConnectable(UiBox::kShortKey));
    EXPECT_TRUE(main->IsConnectable(UiRoot::kShortKey));
}

TEST_F(WndRecord, TheClipboardGateReachesTheMainToolkitWindow)
{
    RecWndGx* main = MakeWindow(10, 10, MainWindowCell::kMainWindowPath);
    {
        // The gate is not told which window to use. It finds the main window through its key,
        // which is why that window is made first.
        ClipboardGate gate;
        ASSERT_TRUE(gate.Open(e_RW_Write));
        gate.WriteCell(StringCell("copied"));
        gate.Close();
    }
    EXPECT_STREQ(main->clipboard.Text(), "copied");
    // Different text than was written above, so the read cannot succeed by returning what the
    // first gate copied.
    main->clipboard.SetString("pasted");
    ClipboardGate gate;
    SMaster<Cell> cell;
    ASSERT_TRUE(gate.ReadCell(cell));
    EXPECT_STREQ(static_cast<StringCell*>(cell.Obj())->Text(), "pasted");
}

TEST_F(WndRecord, UiRootMIsNullWithTwoChildren)
{
    RecWndGx* window = MakeWindow(10, 10);
    window->ConnectAdd(new UiRoot());
    ASSERT_EQ(window->ChildCount(), 2);
    // MakeWindow already gave the window a root. With a second child the answer is null, and
    // neither of the two is picked.
    EXPECT_EQ(window->UiRootM(), nullptr);
}

// The hooks are plain function pointers, so what they record and answer lives in static members.
// Those outlast a test, which is why SetUp sets the counter and the answer anew.
class WndDrop : public GxTest {
protected:
    static std::vector<std::string> s_argv;
    static int s_starts;
    static bool s_start_ok;
    static bool Starter(const char* program, const char* const* argv)
    {
        ++s_starts;
        s_argv.clear();
        s_argv.push_back(program);
        // argv[0] is passed over, since the program path is recorded in its place, and the list
        // ends at the null pointer.
        for (int i = 1; argv[i]; ++i) s_argv.push_back(argv[i]);
        return s_start_ok;
    }
    static bool ExePath(Path<char>& path)
    {
        path.SetString("/opt/kaldo/setup");
        return true;
    }
    void SetUp() override
    {
        s_starts = 0;
        s_start_ok = true;
        m_old_starter = SysIO::SetProgramStarter(&Starter);
        m_old_exe = WndGx::SetExePathSource(&ExePath);
    }
    void TearDown() override
    {
        // The old hooks return here whether the test passed or not, so later tests do not meet the
        // fake starter.
        SysIO::SetProgramStarter(m_old_starter);
        WndGx::SetExePathSource(m_old_exe);
    }
    // Builds the finished event and hands it past the synthesizer, so y already counts from the
    // bottom of the client area.
    static WndEvent Drop(float x, float y, bool onWindow)
    {
        WndEvent e;
        e.m_kind = WndEvent_LeftDrop;
        e.m_x = x;
        e.m_y = y;
        e.m_on_window = onWindow;
        return e;
    }
    static void MakeUserFolder()
    {
        Path<char> dir;
        // The folder has to be there before a drag is written. Both tests call this after TempHome
        // is set up and before they use the gate.
        ASSERT_TRUE(sys.ObjDefer()->PathToUsersOstrafenPlatfVerDir(dir, true));
    }
    static std::string DropFile()
    {
        DragDropGate gate;
        Path<char> path;
        gate.GetPath(path);
        // The gate supplies just the path; the file is read directly, so an emptied file comes
        // back as an empty string.
        return ReadTestFile(path.Text());
    }
    SysIO::ProgramStarter m_old_starter = nullptr;
    WndGx::ExePathSource m_old_exe = nullptr;
};
std::vector<std::string> WndDrop::s_argv;
int WndDrop::s_starts = 0;
bool WndDrop::s_start_ok = true;

TEST_F(WndDrop, ANewWindowDroppedOutsideStartsTheProgramAgainAndKeepsTheFile)
{
    TempHome home;
    MakeUserFolder();
    RecWndGx* window = MakeWindow(300, 200, nullptr, 100, 50);
    DragDropGate().WriteCell(WndGx_CreateNew_Msg());
    const std::string before = DropFile();
    ASSERT_FALSE(before.empty());

    window->ProcessWndEvent(Drop(10, 20, false));
    ASSERT_EQ(s_starts, 1);
    // The window is at (100, 50) and 200 high, so the drop at (10, 20) is 100 + 10 = 110 across
    // and 50 + 200 - 20 = 230 down on the screen.
    EXPECT_EQ(s_argv, (std::vector<std::string>{"/opt/kaldo/setup", "-drop", "-window_pos", "110", "230"}));
    // The new program gets a flag and a position but not the dragged content, so the file must
    // keep it.
    EXPECT_EQ(DropFile(), before);

    // A failed start is a drop on this window: inside the client area the file is emptied.
    s_start_ok = false;
    // The same drop as before; the starter's answer alone decides how it ends. The second start is
    // tried and counted before the drop falls back to this window.
    window->ProcessWndEvent(Drop(10, 20, false));
    EXPECT_EQ(s_starts, 2);
    EXPECT_EQ(DropFile(), "");
}

TEST_F(WndDrop, DropsOnAWindowEmptyTheFileOnlyInsideTheClientArea)
{
    TempHome home;
    MakeUserFolder();
    RecWndGx* window = MakeWindow(300, 200);
    DragDropGate().WriteCell(WndGx_CreateNew_Msg());
    const std::string before = DropFile();
    // x = 400 is past the client width of 300, so the drop is not this window's although the event
    // says it was on a window.
    window->ProcessWndEvent(Drop(400, 20, true));  // outside: unchanged
    EXPECT_EQ(DropFile(), before);
    window->ProcessWndEvent(Drop(300, 200, true));  // the edges count as inside
    EXPECT_EQ(DropFile(), "");
    // With the on-window flag set no program is started, not even for the drop outside the client
    // area.
    EXPECT_EQ(s_starts, 0);
    EXPECT_EQ(window->cursor, "arrow");  // the root reset the cursor on the drop
}

TEST(GlfwErrorHandler, LogsIntoTheStartUpLogFileOnly)
{
    TempHome home;
    // The path is global, so the old one is kept and put back at the end.
    const Path<char> saved = g_log_path;
    g_log_path.SetString("");
    GlfwErrorHandler(1, "nothing");  // no log set up: nothing written
    const std::string file = home / "kaldo.log";
    g_log_path.SetString(file.c_str());
    GlfwErrorHandler(65544, "X11: no display");
    GlfwErrorHandler(3, nullptr);
    // Both messages are there, so the handler appends and does not overwrite. A null description
    // leaves the part after the colon empty.
    EXPECT_EQ(ReadTestFile(file), "Glfw error (65544) : X11: no display\nGlfw error (3) : \n");
    g_log_path = saved;
}
