/*
 * Drives UiButton through a recording window and checks what it sends, which state it ends in and
 * which meshes it queues. Input enters as raw platform events through Play, as window events
 * through MoveEvent, or directly through ProcessWndEvent; the checks on states, captions and
 * meshes mostly follow a Frame, which brings the button up to date. A script on a tag names the
 * cell to send and the links of that tag name the receivers, a role that TestRecorder takes in
 * order to count the keys it gets. The code also registers the test cell classes that other tests
 * look up by key.
 */
#include "core/cell/gates/DragDropGate.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "testing/host/TestSysIO.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <memory>
#include <string>

// The bundle tests hand TestTags20, TestTags21 and TestEnumTags to GenerateBundle by key alone. A
// class missing from this list would be an unknown key there and give no bundle.
void AddTestCellClasses(CellClassList& list)
{
    AddCellClass<TestReadOn>(list);
    AddCellClass<TestEventBox>(list);
    AddCellClass<TestHideIndex>(list);
    AddCellClass<TestTags20>(list);
    AddCellClass<TestTags21>(list);
    AddCellClass<TestEnumTags>(list);
}

using Raw = RecWndGx::Raw;

namespace {
// A second call on the same tag copies a new script over the old one, but its link is added to
// those already there. This matters for scripts that are asked only with a single link.
void SetScript(UiButton& b, int tag, const Cell& entry, Cell* link = nullptr)
{
    b.Script(tag)->Copy(ScriptCell(entry));
    if (link) b.TagValueAt(tag)->LinksM().Add(*link);
}

// Looks at the last screen only, so a mesh queued for an earlier one does not count. The check for
// an empty list has to come first, as back() needs an element.
bool Queued(RecDrawGx& list, const MeshGx* mesh)
{
    if (list.screens.empty()) return false;
    for (const RecDrawGx::Entry& e : list.screens.back().entries)
        if (e.mesh == mesh) return true;
    return false;
}
}  // namespace

class UiButtons : public GxTest {
protected:
    // A 200 x 100 window: the button fills the upper half (y 50 to 100), a plain box the lower.
    UiButton* MakeButton(unsigned flags)
    {
        // A second call within a test points m_window and m_root at the new window, and Send
        // reaches only that one from then on.
        m_window = MakeWindow(200, 100);
        m_root = m_window->UiRootM();
        UiButton* b = new UiButton("Press", e_UiBoxSize(e_UiBoxSize::Fill), flags, 2, 2);
        m_root->ConnectAdd(b);
        m_root->ConnectAdd(new UiBox());
        // Tests read the button's box and meshes right after this call, so a first layout and draw
        // must have run.
        m_window->Frame();
        return b;
    }
    // The two split messages serve as two distinct keys, one for down and one for up, which Downs
    // and Ups then count.
    void Link(UiButton& b)
    {
        SetScript(b, UiButton::kButtonDownScript, UiBox_SplitTo2_Msg(), &m_recorder);
        SetScript(b, UiButton::kButtonUpScript, UiBox_SplitTo3_Msg(), &m_recorder);
    }
    // Takes window coordinates, where y grows upwards: y 90 lies in the button, y 10 in the box
    // below it. Raw events use platform coordinates with y the other way round.
    void Send(int kind, float x, float y)
    {
        WndEvent* e = new WndEvent();
        e->m_kind = kind;
        e->m_x = x;
        e->m_y = y;
        m_window->MoveEvent(e, 8);
    }
    int Downs() const { return m_recorder.Count(UiBox_SplitTo2_Msg::kShortKey); }
    int Ups() const { return m_recorder.Count(UiBox_SplitTo3_Msg::kShortKey); }

    RecWndGx* m_window = nullptr;
    UiRoot* m_root = nullptr;
    TestRecorder m_recorder;
};

TEST_F(UiButtons, FifteenTagsFlagsNotStoredAndTheSymbolCell)
{
    UiButton b;
    const char* names[] = {"Box",
                           "ChildLayoutType",
                           "Layout",
                           "BoxTitle",
                           "Visible",
                           "Title",
                           "TitleAlignX",
                           "TitleAlignY",
                           "Symbol",
                           "Flags",
                           "ButtonDown_Script",
                           "ButtonUp_Script",
                           "StartDrag_Script",
                           "IsDown_Script",
                           "IsVisible_Script"};
    // Tags are reached by index through constants such as kFlags and kSymbol, so the order of the
    // names is checked along with their number.
    ASSERT_EQ(b.TagCount(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_STREQ(b.TagAt(i)->Name().Text(), names[i]);
    EXPECT_EQ(b.TagValueAt(UiButton::kFlags)->Value()->ShortKey(), fc_UiButtMode::kShortKey);
    EXPECT_EQ(b.TagValueAt(UiButton::kSymbol)->Value()->ShortKey(), ec_UiSymbol::kShortKey);
    EXPECT_EQ(b.ChildLayoutType(), UiBox::kVertical);
    EXPECT_EQ(b.m_state, UiButton::kRest);
    EXPECT_EQ(static_cast<ec_LRC*>(b.TagValueAt(UiButton::kTitleAlignX)->Value())->Int(), 2);
    // The constructor has already made the tags, so a further call must not append them a second
    // time.
    b.AllocTags();
    EXPECT_EQ(b.TagCount(), 15);

    UiButton named("OK", e_UiBoxSize(e_UiBoxSize::Row), UiButton::Toggle, 0, 1);
    EXPECT_STREQ(named.ButtonTitle(), "OK");
    EXPECT_EQ(named.Flags(), unsigned(UiButton::Toggle));
    EXPECT_EQ(named.ChildLayoutType(), UiBox::kHorizontal);

    // Flags stream nothing: an imported flag cell keeps its value.
    fc_UiButtMode flags(9);
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(flags.Export(w, false));
    EXPECT_EQ(w.Position(), 0u);

    std::unique_ptr<Cell> sym(Cell::CreateByKey(ec_UiSymbol::kShortKey));
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(static_cast<ec_UiSymbol*>(sym.get())->m_value, -1);
    std::unique_ptr<Cell> made(Cell::CreateByKey(UiButton::kShortKey));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<UiButton*>(made.get())->TagCount(), 15);
}

TEST_F(UiButtons, APushButtonRunsDownThenUpAndEndsHoveredOrAtRest)
{
    // Window y = 99 - platform y: platform 10 is inside the button, 80 below it.
    UiButton* b = MakeButton(0);
    Link(*b);
    // Platform y 10 becomes window y 99 - 10 = 89, within 50 to 100. Platform y 80 becomes 19, in
    // the lower box.
    const Raw inside[] = {{Raw::Press, 0, 10, 10, 0.0}, {Raw::Release, 0, 10, 10, 0.1}};
    m_window->Play(inside, 2);
    m_window->Frame();
    EXPECT_EQ(m_recorder.keys,
              (std::vector<unsigned long long>{UiBox_SplitTo2_Msg::kShortKey, UiBox_SplitTo3_Msg::kShortKey}));
    EXPECT_EQ(b->m_state, UiButton::kHovered);

    // Moving with the button held turns the press into a drag, which is why the last event played
    // is a drop. The directory under the temporary home is set up before that drag can start.
    TempHome home;
    Path<char> dir;
    ASSERT_TRUE(sys.ObjDefer()->PathToUsersOstrafenPlatfVerDir(dir, true));
    m_recorder.keys.clear();
    const Raw outside[] = {{Raw::Press, 0, 10, 10, 5.0}, {Raw::Move, 0, 10, 80, 5.1}, {Raw::Release, 0, 10, 80, 5.2}};
    m_window->Play(outside, 3);
    EXPECT_EQ(m_window->played.back(), int(WndEvent_LeftDrop));
    m_window->Frame();
    EXPECT_EQ(Downs(), 1);
    // The up message comes although the pointer has left the button, so the receiver is not left
    // in the down state. Only the final state differs from a release inside: rest, not hovered.
    EXPECT_EQ(Ups(), 1);
    EXPECT_EQ(b->m_state, UiButton::kRest);

    // The hit area ends one pixel before x1 and y1.
    const FltBox2 box = *b->BoxC();
    WndEvent move;
    move.m_kind = WndEvent_Move;
    move.m_x = box.max.x - 1;
    move.m_y = box.max.y - 1;
    EXPECT_TRUE(b->ProcessWndEvent(move));
    EXPECT_EQ(b->m_state, UiButton::kHovered);
    // In this window x 199 still hits and x 200 misses. The last point goes back to min.x so that
    // y alone decides.
    move.m_x = box.max.x;
    b->ProcessWndEvent(move);
    EXPECT_EQ(b->m_state, UiButton::kRest);
    move.m_x = box.min.x;
    move.m_y = box.max.y;
    b->ProcessWndEvent(move);
    EXPECT_EQ(b->m_state, UiButton::kRest);
}

TEST_F(UiButtons, APressReachesEveryLiveLinkAndDropsDeadOnes)
{
    UiButton* b = MakeButton(0);
    Link(*b);
    TestRecorder second;
    {
        // The recorder dies at the end of this block, which leaves a dead link between two live
        // ones.
        TestRecorder gone;
        b->TagValueAt(UiButton::kButtonDownScript)->LinksM().Add(gone);
    }
    b->TagValueAt(UiButton::kButtonDownScript)->LinksM().Add(second);
    b->PressButton(true);
    EXPECT_EQ(Downs(), 1);
    EXPECT_EQ(second.Count(UiBox_SplitTo2_Msg::kShortKey), 1);
    // Three links were added: m_recorder, gone and second. The press removed the dead one on its
    // way, so two remain.
    EXPECT_EQ(b->TagValueAt(UiButton::kButtonDownScript)->LinkCount(), 2);
    // An empty script yields nothing: no press is sent.
    b->Script(UiButton::kButtonUpScript)->Reset();
    b->PressButton(false);
    EXPECT_EQ(Ups(), 0);
}

TEST_F(UiButtons, ADragStartFillsTheDropFileWithTheScriptsCell)
{
    TempHome home;
    Path<char> dir;
    ASSERT_TRUE(sys.ObjDefer()->PathToUsersOstrafenPlatfVerDir(dir, true));
    UiButton* b = MakeButton(0);
    WndEvent start;
    start.m_kind = WndEvent_LeftDragStart;
    start.m_x = 10;
    start.m_y = 90;
    b->ProcessWndEvent(start);  // an empty script yields nothing: no drag
    // Each check makes a new DragDropGate, so the answer has to come from what the drag stored
    // outside that object.
    EXPECT_FALSE(DragDropGate().IsData());
    SetScript(*b, UiButton::kStartDragScript, UiBox_SplitTo3_Msg());
    b->ProcessWndEvent(start);
    // The caption of the button doubles as the text at the cursor during the drag.
    EXPECT_EQ(m_window->cursorText, "Press");
    SMaster<Cell> dropped;
    ASSERT_TRUE(DragDropGate().ReadCell(dropped));
    EXPECT_EQ(dropped->ShortKey(), UiBox_SplitTo3_Msg::kShortKey);
}

TEST_F(UiButtons, AToggleFollowsItsDownAnswer)
{
    UiButton* b = MakeButton(UiButton::Toggle);
    Link(*b);
    // The button asks this script whether it is down, and the answer comes from the recorder's On
    // tag. A toggle thus follows its receiver and does not count its own clicks.
    SetScript(*b, UiButton::kIsDownScript, TestReadOn(), &m_recorder.OnTag());
    // The final move takes the pointer off the button. Without it the state would be hovered, as
    // after the second click below, and would not show that the toggle is held.
    const Raw click[] = {{Raw::Press, 0, 10, 10, 0.0}, {Raw::Release, 0, 10, 10, 0.1}, {Raw::Move, 0, 10, 80, 0.2}};
    m_window->Play(click, 3);
    m_window->Frame();
    EXPECT_EQ(Downs(), 1);  // the answer was false
    EXPECT_EQ(Ups(), 0);
    EXPECT_EQ(b->m_state, UiButton::kHeld);  // true, the pointer elsewhere

    const Raw again[] = {{Raw::Press, 0, 10, 10, 1.0}, {Raw::Release, 0, 10, 10, 1.1}};
    m_window->Play(again, 2);
    m_window->Frame();
    EXPECT_EQ(Downs(), 1);
    EXPECT_EQ(Ups(), 1);  // the answer was true
    EXPECT_EQ(b->m_state, UiButton::kHovered);

    // The answer alone moves the state between 0 and 2 when the query tag is dirty.
    Send(WndEvent_Leave, 0, 0);
    m_window->Frame();
    EXPECT_EQ(b->m_state, UiButton::kRest);
    m_recorder.SetOn(true);
    b->TagValueAt(UiButton::kIsDownScript)->Dirty();
    m_window->Frame();
    EXPECT_EQ(b->m_state, UiButton::kHeld);
}

TEST_F(UiButtons, PressOnHoverPressesOnEntryAndEveryFrameUntilLeft)
{
    UiButton* b = MakeButton(UiButton::PressOnHover);
    Link(*b);
    Send(WndEvent_Move, 10, 90);
    m_window->Frame();
    EXPECT_EQ(Downs(), 2);  // the entry, then this frame's time step
    EXPECT_EQ(b->m_state, UiButton::kPressed);
    // Being in the root's timer list is what gives the button its time step, and so a press, in
    // each frame.
    EXPECT_TRUE(m_root->m_timer.Find(*b->ThisSL()));
    m_window->Frame();
    m_window->Frame();
    // Two frames bring two time steps: 2 + 2 = 4.
    EXPECT_EQ(Downs(), 4);
    Send(WndEvent_Move, 12, 90);  // a move inside presses again, but enters the timer list once
    m_window->Frame();
    EXPECT_EQ(m_root->m_timer.Count(), 1);
    // The move adds one press and the time step of the frame another: 4 + 2 = 6.
    EXPECT_EQ(Downs(), 6);

    Send(WndEvent_Leave, 0, 0);
    m_window->Frame();
    m_window->Frame();
    // Leaving takes the button off the timer list, so two further frames add no press.
    EXPECT_EQ(Downs(), 6);
    EXPECT_EQ(Ups(), 0);  // the down answer was false all along
    EXPECT_EQ(b->m_state, UiButton::kRest);
    EXPECT_FALSE(m_root->m_timer.Find(*b->ThisSL()));

    Send(WndEvent_Move, 10, 90);
    Send(WndEvent_Move, 10, 10);  // moves merge: the last one, below the button, wins
    m_window->Frame();
    EXPECT_EQ(Downs(), 6);
}

TEST_F(UiButtons, AFlatButtonQueuesNoBackgroundAtRestAndATranslucentOneHovered)
{
    UiButton* b = MakeButton(UiButton::Flat);
    RecDrawGx& list = *DrawListOf(*m_root);
    EXPECT_FALSE(Queued(list, b->m_back_mesh.Obj()));
    EXPECT_TRUE(Queued(list, b->m_caption_mesh.Obj()));
    Send(WndEvent_Move, 10, 90);
    m_window->Frame();
    ASSERT_TRUE(Queued(list, b->m_back_mesh.Obj()));
    const RecMeshGx* back = static_cast<const RecMeshGx*>(b->m_back_mesh.Obj());
    const UiOptions& style = UiStyle();
    // Two triangles with three vertices each. Vertices 1 and 5, checked below, are opposite
    // corners and together fix all four edges of the box.
    ASSERT_EQ(back->flat.size(), 6u);
    // The mask clears the alpha byte of pair 5, so the alpha of the sum comes from pair 14 alone:
    // 0x00 + 0x77 = 0x77. That is what makes the hovered background translucent.
    EXPECT_EQ(back->flat[0].color, UiUtils::ClrAdd(style.palette[5].x & 0x00FFFFFFu, style.palette[14].x));
    EXPECT_EQ(back->flat[0].color, 0x77445566u);
    EXPECT_EQ(back->m_material, m_root->m_white_material.Obj());
    const FltBox2 box = *b->BoxC();
    EXPECT_EQ(back->flat[1].x, box.max.x);
    EXPECT_EQ(back->flat[1].y, box.min.y);
    EXPECT_EQ(back->flat[5].x, box.min.x);
    EXPECT_EQ(back->flat[5].y, box.max.y);

    // A plain button at rest shows pair 5, pressed pair 7 plus pair 14.
    UiButton* plain = MakeButton(0);
    // MakeButton has moved m_root to another window, so the draw list has to be fetched again.
    RecDrawGx& plainList = *DrawListOf(*m_root);
    EXPECT_TRUE(Queued(plainList, plain->m_back_mesh.Obj()));
    // This pointer is used again after the next frame: the button refills the same mesh object, so
    // the new colour can be read through it.
    const RecMeshGx* pb = static_cast<const RecMeshGx*>(plain->m_back_mesh.Obj());
    EXPECT_EQ(pb->flat[0].color, style.palette[5].x);
    Send(WndEvent_LeftDown, 10, 90);
    m_window->Frame();
    EXPECT_EQ(pb->flat[0].color, UiUtils::ClrAdd(style.palette[7].x, style.palette[14].x));
}

TEST_F(UiButtons, VisibilityIsAskedOnlyWithOneLiveLinkAndANonBooleanHides)
{
    UiButton* b = MakeButton(0);
    Link(*b);
    RecDrawGx& list = *DrawListOf(*m_root);
    TestRecorder other;
    // A non-boolean answer hides: no events, no meshes.
    SetScript(*b, UiButton::kIsVisibleScript, StringCell("no"), &m_recorder);
    EXPECT_EQ(b->CalculateVisibility(), 0);
    WndEvent down;
    down.m_kind = WndEvent_LeftDown;
    down.m_x = 10;
    down.m_y = 90;
    EXPECT_FALSE(b->ProcessWndEvent(down));
    EXPECT_EQ(Downs(), 0);
    // The meshes were queued by the frame in MakeButton. Dirtying the box makes the next frame
    // build the queue again, now without them.
    b->DirtyBox();
    m_window->Frame();
    EXPECT_FALSE(Queued(list, b->m_back_mesh.Obj()));
    EXPECT_FALSE(Queued(list, b->m_caption_mesh.Obj()));

    // With two links the script is not asked: the Visible tag decides.
    b->TagValueAt(UiButton::kIsVisibleScript)->LinksM().Add(other);
    // The result goes from 0 to 1 although the script still holds the string, so it was not asked.
    EXPECT_EQ(b->CalculateVisibility(), 1);

    struct Case {
        const char* name;
        bool value;
        int expected;
    };
    const Case cases[] = {{"true", true, 1}, {"false", false, 0}};
    for (const Case& c : cases) {
        UiButton lone;
        SetScript(lone, UiButton::kIsVisibleScript, BoolCell(c.value), &m_recorder);
        EXPECT_EQ(lone.CalculateVisibility(), c.expected) << c.name;
        UiButton unlinked;
        SetScript(unlinked, UiButton::kIsVisibleScript, BoolCell(false));
        // The script would answer false, so a result of 1 shows that it was never evaluated.
        EXPECT_EQ(unlinked.CalculateVisibility(), 1) << "no link";
    }
    // A dead link is not asked either.
    UiButton dead;
    {
        TestRecorder gone;
        SetScript(dead, UiButton::kIsVisibleScript, BoolCell(false), &gone);
    }
    // One link was added but none is alive, and only live links count, so the false in the script
    // is not read.
    EXPECT_EQ(dead.CalculateVisibility(), 1);
}

TEST_F(UiButtons, MinimumSizeIsOneRowWhateverTheCaption)
{
    UiButton b("A caption far longer than twenty pixels", e_UiBoxSize(e_UiBoxSize::Fill), 0, 2, 2);
    b.RefreshMinSize();
    // The minimum ignores the caption in both directions, so a long text cannot push the layout
    // apart.
    EXPECT_EQ(b.m_min_width, 20.0f);
    EXPECT_EQ(b.m_min_height, 20.0f);
}

TEST_F(UiButtons, ShowStateChangesTheCaptionOnlyAfterTheFlagsAreDirtied)
{
    UiButton* b = MakeButton(UiButton::ShowState | UiButton::Toggle);
    EXPECT_STREQ(b->ButtonTitle(), "FALSE");
    SetScript(*b, UiButton::kIsDownScript, TestReadOn(), &m_recorder.OnTag());
    m_recorder.SetOn(true);
    b->TagValueAt(UiButton::kIsDownScript)->Dirty();
    m_window->Frame();
    EXPECT_EQ(b->m_state, UiButton::kHeld);
    EXPECT_STREQ(b->ButtonTitle(), "FALSE");
    // The value stays the same; what counts is that the call dirties the Flags tag. The dirty
    // query tag above moved only the state, and the caption is written from that state once the
    // flags are dirty.
    b->SetFlags(b->Flags());
    m_window->Frame();
    EXPECT_STREQ(b->ButtonTitle(), "TRUE");
    const RecMeshGx* caption = static_cast<const RecMeshGx*>(b->m_caption_mesh.Obj());
    EXPECT_FALSE(caption->textured.empty());
    // In a palette pair x is the background colour and y the text colour. A held button uses pair
    // 7, like a pressed one.
    EXPECT_EQ(caption->textured[0].color, UiStyle().palette[7].y);
}

TEST_F(UiButtons, AnEmptiedCaptionLeavesNoGlyphs)
{
    UiButton* b = MakeButton(0);
    const RecMeshGx* caption = static_cast<const RecMeshGx*>(b->m_caption_mesh.Obj());
    EXPECT_FALSE(caption->textured.empty());
    EXPECT_EQ(caption->m_material, m_root->m_font_normal->m_material.Obj());
    EXPECT_EQ(caption->textured[0].z, 0.5f);
    b->ButtonTitleM()->Reset();
    // Reset works on the string; dirtying its tag makes the next frame build the caption again.
    b->TagValueAt(UiButton::kTitle)->Dirty();
    m_window->Frame();
    // The mesh has to be emptied and not just skipped, or the glyphs of the old caption would stay
    // in it.
    EXPECT_TRUE(caption->textured.empty());
}

TEST_F(UiButtons, SymbolsUseTheirConstants)
{
    struct V {
        float x, y;
    };
    struct Case {
        int32_t symbol;
        FltBox2 box;
        std::vector<V> triangles, edges;
    };
    // The corner is inset by 0.148 of each side: 14.8 of 100 and 7.4 of 50. The grip draws two
    // lines along the longer side, 1 away from the centre line: y 25 - 1 and 25 + 1 in the 100 x
    // 50 box, x 5 - 1 and 5 + 1 in the 10 x 40 box. The right arrow spans 25 to either side of the
    // centre at x 50. The value 5 in the last row adds nothing, just like Symbol_None.
    const Case cases[] = {
        {UiButton::Symbol_None, Rect(0, 0, 100, 50), {}, {}},
        {UiButton::Symbol_Corner, Rect(0, 0, 100, 50), {{14.8f, 7.4f}, {85.2f, 7.4f}, {85.2f, 42.6f}}, {}},
        {UiButton::Symbol_ArrowRight, Rect(0, 0, 100, 50), {{25, 50}, {25, 0}, {75, 25}}, {}},
        {UiButton::Symbol_Grip, Rect(0, 0, 100, 50), {}, {{0, 24}, {100, 24}, {0, 26}, {100, 26}}},
        {UiButton::Symbol_Grip, Rect(0, 0, 10, 40), {}, {{4, 0}, {4, 40}, {6, 0}, {6, 40}}},
        // inset 20, top line 20 + 0.75 * (30 - 20)
        {UiButton::Symbol_ArrowDown, Rect(0, 0, 100, 50), {{80, 27.5f}, {20, 27.5f}, {50, 20}}, {}},
        {5, Rect(0, 0, 100, 50), {}, {}},
    };
    for (const Case& c : cases) {
        DynamicArray<s_GxVert_PosCol> tri, edges;
        UiButton::AddSymbol(tri, edges, c.box, c.symbol, 8);
        // The counts are asserted first because the loops below use the same index for the
        // expected lists.
        ASSERT_EQ(tri.m_count, int(c.triangles.size())) << c.symbol;
        ASSERT_EQ(edges.m_count, int(c.edges.size())) << c.symbol;
        for (int i = 0; i < tri.m_count; ++i) {
            EXPECT_FLOAT_EQ(tri.m_array[i].x, c.triangles[i].x) << c.symbol << " " << i;
            EXPECT_FLOAT_EQ(tri.m_array[i].y, c.triangles[i].y) << c.symbol << " " << i;
            EXPECT_EQ(tri.m_array[i].color, UiStyle().palette[0].y);
            EXPECT_EQ(tri.m_array[i].z, 0.0f);
        }
        for (int i = 0; i < edges.m_count; ++i) {
            EXPECT_FLOAT_EQ(edges.m_array[i].x, c.edges[i].x) << c.symbol << " " << i;
            EXPECT_FLOAT_EQ(edges.m_array[i].y, c.edges[i].y) << c.symbol << " " << i;
        }
    }

    // The symbol mesh follows the Symbol tag.
    UiButton* b = MakeButton(0);
    b->SetSymbol(UiButton::Symbol_Grip);
    m_window->Frame();
    const RecMeshGx* mesh = static_cast<const RecMeshGx*>(b->m_symbol_mesh.Obj());
    // Two grip lines with two end points each.
    EXPECT_EQ(mesh->edges.size(), 4u);
    EXPECT_TRUE(mesh->flat.empty());
    b->SetSymbol(UiButton::Symbol_Corner);
    m_window->Frame();
    // The same mesh goes from lines to triangles, so the old edges must be cleared or the grip
    // would show along with the corner.
    EXPECT_TRUE(mesh->edges.empty());
    EXPECT_EQ(mesh->flat.size(), 3u);
}
