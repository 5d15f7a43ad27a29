// Edit boxes taking their input from the window's callbacks: keys, characters and clicks reach the
// edit through the queue and a frame; copies reach the system clipboard.
#include "GlWndFixture.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/UiEdit.h"

namespace {

// The string an edit is bound to.
class EditSource : public HCell {
public:
    // Str() fetches this value by index 0, and the casts below take it for a StringCell; another
    // value added before it would break both.
    EditSource() { AddValueTag("Str", new StringCell()); }
    Tag& Str() const { return *TagValueAt(0); }
    std::string Text() const { return static_cast<const StringCell*>(Str().Value())->Text(); }
    void SetText(const char* t) { static_cast<StringCell*>(Str().Value())->ValueM().SetString(t); }
};

}  // namespace

class GlWndEdits : public GlWndTest {
protected:
    // A 100 x 20 main window whose root is filled by one edit bound to text.
    void MakeEdit(const char* text)
    {
        // Made as the main window because the clipboard gate reaches it then, which the
        // Shift+Delete test needs.
        m_window = Make(30, 30, 100, 20, true, true);
        m_edit = new UiEdit(e_UiBoxSize(e_UiBoxSize::Fill), fc_UiEditStyle(0));
        m_window->UiRootM()->ConnectAdd(m_edit);
        m_src.SetText(text);
        m_edit->IniExTag(m_src.Str());
        m_window->Frame();
    }
    // A left click at a client position (y down), at the clock's time.
    void Click(double x, double t)
    {
        // t counts from the fixture's start time of 100 s, so clicks at 0 and 0.2 are 0.2 s apart.
        // Press and release share one time.
        s_now = 100.0 + t;
        GlWndGxProbe::Button(*m_window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0, x, 10);
        GlWndGxProbe::Button(*m_window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0, x, 10);
    }
    void Key(int key, int mods)
    {
        GlWndGxProbe::Key(*m_window, key, 0, GLFW_PRESS, mods);
        GlWndGxProbe::Key(*m_window, key, 0, GLFW_RELEASE, mods);
    }
    int Get(int tag) const { return m_edit->Get(tag); }

    GlWndGx* m_window = nullptr;
    UiEdit* m_edit = nullptr;
    EditSource m_src;
};

TEST_F(GlWndEdits, CtrlAThenACharacterReplacesTheText)
{
    MakeEdit("hello");
    Click(50, 0);
    Key(GLFW_KEY_A, GLFW_MOD_CONTROL);
    // No frame has run since the click. The frame below takes click, Ctrl+A and character in queue
    // order, so the whole text is selected when x arrives.
    GlWndGxProbe::Char(*m_window, 'x');
    m_window->Frame();
    EXPECT_EQ(m_src.Text(), "x");
    EXPECT_EQ(Get(UiEdit::kCursorPos), 1);
}

TEST_F(GlWndEdits, ShiftRightThreeTimesFromTwoSelectsTwoToFour)
{
    MakeEdit("abcdefg");
    Click(50, 0);
    m_window->Frame();
    // Set after a frame has used up the click; a click still in the queue would move the cursor
    // again.
    m_edit->Set(UiEdit::kCursorPos, 2);
    for (int i = 0; i < 3; ++i) Key(GLFW_KEY_RIGHT, GLFW_MOD_SHIFT);
    m_window->Frame();
    EXPECT_EQ(Get(UiEdit::kSelStart), 2);
    // The end is the index of the last selected character, not one past it: three steps from 2
    // select 2, 3 and 4, and the cursor stands at 5.
    EXPECT_EQ(Get(UiEdit::kSelEnd), 4);
    EXPECT_EQ(Get(UiEdit::kCursorPos), 5);
}

TEST_F(GlWndEdits, ADoubleClickSelectsAllAndAClickThenDeselects)
{
    MakeEdit("abcdef");
    Click(20, 0);
    // The same place 0.2 s later makes a double click; the click at 2.0 comes 1.8 s after this one
    // and counts as a single click.
    Click(20, 0.2);
    m_window->Frame();
    EXPECT_EQ(Get(UiEdit::kSelStart), 0);
    EXPECT_EQ(Get(UiEdit::kSelEnd), 5);
    Click(20, 2.0);
    m_window->Frame();
    // -1 at both ends stands for no selection.
    EXPECT_EQ(Get(UiEdit::kSelStart), -1);
    EXPECT_EQ(Get(UiEdit::kSelEnd), -1);
}

TEST_F(GlWndEdits, ShiftDeletePutsTheSelectionOnTheClipboardAndRemovesIt)
{
    MakeEdit("abcdef");
    Click(50, 0);
    m_window->Frame();
    m_edit->Set(UiEdit::kCursorPos, 1);
    // Two steps from 1 select characters 1 and 2, "bc", which leaves "a" and "def".
    Key(GLFW_KEY_RIGHT, GLFW_MOD_SHIFT);
    Key(GLFW_KEY_RIGHT, GLFW_MOD_SHIFT);
    Key(GLFW_KEY_DELETE, GLFW_MOD_SHIFT);
    m_window->Frame();
    EXPECT_EQ(m_src.Text(), "adef");
    DynamicString<char> clip;
    m_window->ReadClipboard(clip);
    EXPECT_STREQ(clip.Text(), "bc");
}

TEST_F(GlWndEdits, AnInactiveEditRefusesAClick)
{
    MakeEdit("abc");
    m_edit->m_edit_state = UiEdit::kInactive;
    s_now = 100.0;
    GlWndGxProbe::Button(*m_window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0, 50, 10);
    // The window queues the press whatever the edit's state; the refusal is the edit's own,
    // checked first by a direct call and then through a frame.
    ASSERT_EQ(m_window->EventsCount(), 1);
    EXPECT_FALSE(m_edit->ProcessWndEvent(*m_window->EventM(0)));
    m_window->Frame();
    EXPECT_EQ(m_edit->m_edit_state, UiEdit::kInactive);
    EXPECT_EQ(Get(UiEdit::kCursorPos), 0);
    EXPECT_EQ(m_src.Text(), "abc");
}
