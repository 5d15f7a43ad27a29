#include "core/cell/values/IntCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiEdit.h"
#include "core/gx/UiOptions.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <string>

namespace {
// The cells an edit is bound to.
class EditSource : public HCell {
public:
    EditSource()
    {
        AddValueTag("Str", new StringCell());
        AddValueTag("Int", new IntCell(0));
    }
    Tag& Str() const { return *TagValueAt(0); }
    Tag& Int() const { return *TagValueAt(1); }
    std::string Text() const { return static_cast<const StringCell*>(Str().Value())->Text(); }
    void SetText(const char* t) { static_cast<StringCell*>(Str().Value())->ValueM().SetString(t); }
    int Number() const { return static_cast<const IntCell*>(Int().Value())->Int(); }
    void SetNumber(int v) { *static_cast<IntCell*>(Int().Value())->IntM() = v; }
};

constexpr int kRight = 262, kLeft = 263, kHome = 268, kEnd = 269, kBackspace = 259;
}  // namespace

class UiEdits : public GxTest {
protected:
    // A 100 x 20 edit in the main window, bound to the string (or the integer) of the source.
    UiEdit* Make(const char* text, bool integer = false, unsigned style = 0)
    {
        m_window = MakeWindow(100, 20, MainWindowCell::kMainWindowPath);
        m_edit = new UiEdit(e_UiBoxSize(e_UiBoxSize::Fill), fc_UiEditStyle(style));
        m_window->UiRootM()->ConnectAdd(m_edit);
        m_src.SetText(text);
        if (integer) m_edit->IniExTag(m_src.Int());
        else m_edit->IniExTag(m_src.Str());
        m_window->Frame();
        return m_edit;
    }
    bool Send(int kind, float x = 0, float y = 10, bool shift = false, int key = 0, bool control = false)
    {
        WndEvent e;
        e.m_kind = kind;
        e.m_x = x;
        e.m_y = y;
        e.m_shift = shift;
        e.m_key = key;
        e.m_control = control;
        return m_edit->ProcessWndEvent(e);
    }
    bool Key(int key, bool shift = false, bool control = false)
    {
        return Send(WndEvent_KeyDown, 0, 10, shift, key, control);
    }
    bool Char(int cp)
    {
        WndEvent e;
        e.m_kind = WndEvent_Char;
        e.m_character = cp;
        return m_edit->ProcessWndEvent(e);
    }
    int Px(int k) const { return m_edit->CalculateSizePx(m_edit->m_text, k); }
    int Caret() const { return m_edit->Get(UiEdit::kCursorPos); }

    RecWndGx* m_window = nullptr;
    UiEdit* m_edit = nullptr;
    EditSource m_src;
};

TEST_F(UiEdits, TagsAndStartValues)
{
    UiEdit e;
    const char* names[] = {"Box",      "ChildLayoutType", "Layout",  "BoxTitle", "Visible",  "EditStyle", "CursorPos",
                           "SelStart", "SelEnd",          "ScrollX", "StrValue", "IntValue", "U64Value"};
    ASSERT_EQ(e.TagCount(), 13);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(std::string(e.TagAt(i)->Name().Text()), names[i]);
    EXPECT_EQ(e.Get(UiEdit::kCursorPos), 0);
    EXPECT_EQ(e.Get(UiEdit::kSelStart), -1);
    EXPECT_EQ(e.Get(UiEdit::kSelEnd), -1);
    EXPECT_EQ(e.m_edit_state, UiEdit::kIdle);
    EXPECT_FALSE(e.IsBound());
    // Without a live window the edit takes nothing and answers true.
    WndEvent click;
    click.m_kind = WndEvent_LeftDown;
    EXPECT_TRUE(e.ProcessWndEvent(click));
    EXPECT_EQ(e.m_edit_state, UiEdit::kIdle);
}

TEST_F(UiEdits, ValuesReadAndWrittenByKindWithStringFirst)
{
    UiEdit e;
    EditSource src;
    src.SetText("abc");
    src.SetNumber(42);
    DynamicString<char> out("keep");
    e.ReadValue(out);
    EXPECT_STREQ(out.Text(), "keep");  // nothing bound
    e.IniExTag(src.Int());
    e.ReadValue(out);
    EXPECT_STREQ(out.Text(), "42");
    e.IniExTag(src.Str());
    e.ReadValue(out);
    EXPECT_STREQ(out.Text(), "abc");  // string wins
    e.WriteValue(DynamicString<char>("x1"));
    EXPECT_EQ(src.Text(), "x1");
    EXPECT_EQ(src.Number(), 42);
}

TEST_F(UiEdits, ClicksPlaceTheCaretTiesGoLeftPastTheEndGoesToTheEnd)
{
    Make("WWWWWW");
    const FltBox2 b = *m_edit->BoxC();
    const int w1 = Px(1), w2 = Px(2);
    ASSERT_GT(w2 - w1, 2);
    EXPECT_TRUE(Send(WndEvent_LeftDown, b.min.x + (w1 + w2) / 2, 10));
    EXPECT_EQ(m_edit->m_edit_state, UiEdit::kEditing);
    EXPECT_EQ(Caret(), 1);
    Send(WndEvent_LeftDown, b.min.x + (w1 + w2) / 2 + 2, 10);
    EXPECT_EQ(Caret(), 2);
    Send(WndEvent_LeftDown, b.min.x + 99, 10);
    EXPECT_EQ(Caret(), 6);
    Send(WndEvent_LeftDown, b.min.x + Px(5) + 1, 10);  // inside the last character
    EXPECT_EQ(Caret(), 6);
    EXPECT_FALSE(Send(WndEvent_LeftDown, b.max.x + 1, 10));  // outside: not handled
    EXPECT_EQ(m_edit->m_edit_state, UiEdit::kEditing);
}

TEST_F(UiEdits, AClickInAnEmptyEditGoesToZero)
{
    Make("");
    EXPECT_TRUE(Send(WndEvent_LeftDown, 50, 10));
    EXPECT_EQ(Caret(), 0);
}

TEST_F(UiEdits, ShiftArrowsSelectAndClear)
{
    Make("abcdef");
    Send(WndEvent_LeftDown, 1, 10);
    m_edit->Set(UiEdit::kCursorPos, 3);
    Key(kRight, true);
    EXPECT_EQ(Caret(), 4);
    EXPECT_EQ(m_edit->Get(UiEdit::kSelStart), 3);
    EXPECT_EQ(m_edit->Get(UiEdit::kSelEnd), 3);
    Key(kLeft, true);
    EXPECT_FALSE(m_edit->HasSelection());
    Key(kEnd);
    EXPECT_EQ(Caret(), 6);
    Key(kRight);
    EXPECT_EQ(Caret(), 6);
    Key(kHome, true);
    EXPECT_EQ(m_edit->Get(UiEdit::kSelStart), 0);
    EXPECT_EQ(m_edit->Get(UiEdit::kSelEnd), 5);
    Key(kLeft);
    EXPECT_FALSE(m_edit->HasSelection());
}

TEST_F(UiEdits, BackspaceAtZeroWritesNothingAndTypingWritesAtOnce)
{
    Make("abc");
    Send(WndEvent_LeftDown, 0, 10);
    ASSERT_EQ(Caret(), 0);
    m_src.SetText("changed elsewhere");
    Key(kBackspace);
    EXPECT_EQ(m_src.Text(), "changed elsewhere");
    Key(kEnd);
    Key(kBackspace);
    EXPECT_EQ(m_src.Text(), "ab");
    Char('Z');
    EXPECT_EQ(m_src.Text(), "abZ");
    EXPECT_EQ(Caret(), 3);
    Key(kHome);
    Char(0xE9);  // two bytes of UTF-8
    EXPECT_EQ(m_src.Text(),
              "\xC3\xA9"
              "abZ");
    EXPECT_EQ(Caret(), 2);
}

TEST_F(UiEdits, ALetterInAnIntegerEditStoresZero)
{
    Make("", true);
    m_src.SetNumber(7);
    m_edit->Dirty();
    m_window->Frame();
    EXPECT_STREQ(m_edit->m_text.Text(), "7");
    Send(WndEvent_LeftDown, 99, 10);
    Key(65, false, true);  // select all, then type over it
    Char('q');
    EXPECT_EQ(m_src.Number(), 0);
    EXPECT_STREQ(m_edit->m_text.Text(), "q");
    Char('3');
    EXPECT_EQ(m_src.Number(), 0);  // "q3" does not parse
    // Once editing ends the edit shows the stored value.
    m_window->UiRootM()->m_linked_cell = static_cast<const Cell*>(nullptr);
    m_edit->Dirty();
    m_window->Frame();
    EXPECT_EQ(m_edit->m_edit_state, UiEdit::kIdle);
    m_edit->Dirty();
    m_window->Frame();
    EXPECT_STREQ(m_edit->m_text.Text(), "0");
}

TEST_F(UiEdits, StyleBitZeroSelectsAllOnTheActivatingClick)
{
    Make("hello", false, UiEdit::SelectOnActivation);
    Send(WndEvent_LeftDown, 60, 10);
    EXPECT_EQ(m_edit->Get(UiEdit::kSelStart), 0);
    EXPECT_EQ(m_edit->Get(UiEdit::kSelEnd), 4);
    EXPECT_EQ(Caret(), 0);
    Send(WndEvent_LeftDown, 1, 10);
    EXPECT_FALSE(m_edit->HasSelection());
    EXPECT_EQ(Caret(), 0);
}

TEST_F(UiEdits, EndScrollsTheCaretToTheRightEdgeHomeBack)
{
    Make("a long text that is much wider than the edit box");
    Send(WndEvent_LeftDown, 1, 10);
    Key(kEnd);
    m_window->Frame();
    int bar = 0, h = 0;
    m_window->UiRootM()->m_font_normal->GetTextExtent("|", &bar, &h, -1);
    const int width = int(m_edit->BoxC()->max.x - m_edit->BoxC()->min.x);
    EXPECT_LT(m_edit->Get(UiEdit::kScrollX), 0);
    EXPECT_EQ(Px(m_edit->m_text.Length()) + m_edit->Get(UiEdit::kScrollX) + bar, width);
    Key(kHome);
    m_window->Frame();
    EXPECT_EQ(m_edit->Get(UiEdit::kScrollX), 0);
}

TEST_F(UiEdits, CopyAndPasteThroughTheWindowClipboard)
{
    Make("");
    Send(WndEvent_LeftDown, 1, 10);
    m_window->clipboard.SetString("pasted");
    Key(86, false, true);
    EXPECT_EQ(m_src.Text(), "pasted");
    EXPECT_EQ(Caret(), 6);
    Key(kHome, true);  // select everything
    Key(kRight, true);
    Key(67, false, true);
    EXPECT_STREQ(m_window->clipboard.Text(), "asted");
    Key(88, false, true);  // cut
    EXPECT_EQ(m_src.Text(), "p");
    Key('V');  // without control: nothing
    EXPECT_EQ(m_src.Text(), "p");
}

TEST_F(UiEdits, AStoredCaretAndSelectionOutOfRangeAreClampedOrCleared)
{
    Make("abcdefghij");
    m_edit->Set(UiEdit::kCursorPos, -7);
    m_edit->Set(UiEdit::kSelStart, 9);
    m_edit->Set(UiEdit::kSelEnd, 2);
    m_window->Frame();
    EXPECT_EQ(Caret(), 0);
    EXPECT_FALSE(m_edit->HasSelection());
    EXPECT_EQ(m_edit->Get(UiEdit::kSelStart), -1);
    m_edit->Set(UiEdit::kCursorPos, 70);
    m_edit->Set(UiEdit::kSelStart, 3);
    m_edit->Set(UiEdit::kSelEnd, 10);
    m_window->Frame();
    EXPECT_EQ(Caret(), 10);
    EXPECT_FALSE(m_edit->HasSelection());
    // Events clamp too, before they act.
    m_edit->Set(UiEdit::kCursorPos, 55);
    Send(WndEvent_LeftDown, 1, 10);
    Key(kBackspace);
    EXPECT_EQ(m_src.Text(), "abcdefghij");
}

TEST_F(UiEdits, ColoursFollowTheStateAndTheSelectionShows)
{
    Make("hello");
    RecMeshGx* back = static_cast<RecMeshGx*>(m_edit->m_background_mesh.Obj());
    ASSERT_EQ(back->flat.size(), 6u);
    EXPECT_EQ(back->flat[0].color, 0xFF000000u);
    Send(WndEvent_LeftDown, 1, 10);
    Key(kEnd, true);
    m_window->Frame();
    ASSERT_EQ(back->flat.size(), 12u);
    EXPECT_EQ(back->flat[0].color, 0xFF111111u);
    EXPECT_EQ(back->flat[6].color, 0xFF888888u);
    EXPECT_FLOAT_EQ(m_edit->m_min_height, UiStyle().rowHeight);
}
