/*
 * Runs the text widget against recording graphics objects and reads back its tags, wrapped string,
 * minimum size, mesh and draw entries. MakeText puts one text into a new window and runs a first
 * frame, so a test starts with a laid out box, a font and a built mesh. Width and Wrap build on
 * that: widths are measured with the root's own font, so the wrap cases name a reference text and
 * not a pixel count. A changed box, type or source is followed by a Refresh or a Frame before its
 * effect is read, because the widget does its work there.
 */
#include "core/cell/requests/ScriptCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiOptions.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <memory>
#include <string>

// Both pointers are null until MakeText or the test itself fills them, and Width goes through
// m_root, so a window has to exist before a width is measured.
class UiTexts : public GxTest {
protected:
    // A 200 x 100 window whose root holds one text that fills it.
    UiText* MakeText(const char* text)
    {
        m_window = MakeWindow(200, 100);
        m_root = m_window->UiRootM();
        UiText* t = new UiText(text, e_UiBoxSize(e_UiBoxSize::Fill), 0, 2, false);
        m_root->ConnectAdd(t);
        // The frame lays out the box and builds the mesh. Tests that read m_text_mesh right after
        // this call depend on it.
        m_window->Frame();
        return t;
    }
    int Width(const char* text) const
    {
        int w = 0;
        m_root->m_font_normal->GetTextExtent(text, &w, nullptr, -1);
        return w;
    }
    // The text wrapped (forced) at width.
    std::string Wrap(UiText& t, const std::string& text, int width)
    {
        // The wrap edits the string it is given, so it works on a copy and the caller's text stays
        // as it was. Forcing it makes the result independent of the width used by the wrap before.
        DynamicString<char> s(text.c_str());
        t.RefreshTextWordWrap(s, true, width);
        return s.Text();
    }

    RecWndGx* m_window = nullptr;
    UiRoot* m_root = nullptr;
};

TEST_F(UiTexts, ThirteenTagsAndTheTypeCell)
{
    UiText t;
    const char* names[] = {"Box",  "ChildLayoutType", "Layout",          "BoxTitle",   "Visible",
                           "Text", "SrcText",         "TextAlignX",      "TextAlignY", "IsTitle",
                           "Type", "WordWrapEnabled", "IsVisible_Script"};
    ASSERT_EQ(t.TagCount(), 13);
    for (int i = 0; i < 13; ++i) EXPECT_STREQ(t.TagAt(i)->Name().Text(), names[i]);
    EXPECT_TRUE(t.TagAt(UiText::kSrcText)->IsExTag());
    // The tag has to hold the type cell itself and not a plain integer, so the key of its value is
    // compared.
    EXPECT_EQ(t.TagValueAt(UiText::kType)->Value()->ShortKey(), ec_UiTextType::kShortKey);
    EXPECT_EQ(t.TextAlignX(), 0);
    EXPECT_EQ(t.TextAlignY(), 2);
    EXPECT_FALSE(t.WordWrapEnabled());
    EXPECT_EQ(t.ChildLayoutType(), UiBox::kVertical);
    EXPECT_EQ(t.m_wrap_width, -1);
    // A second call must find the tags in place and add none; otherwise the count would grow and
    // the fixed tag indices would no longer be the whole list.
    t.AllocTags();
    EXPECT_EQ(t.TagCount(), 13);

    // The factory hands over a new cell that the caller owns. Made without a value it holds -1,
    // which differs from the types 0 to 3 that the colour test draws.
    std::unique_ptr<Cell> type(Cell::CreateByKey(ec_UiTextType::kShortKey));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(static_cast<ec_UiTextType*>(type.get())->m_value, -1);
    ec_UiTextType faint(3), back;
    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(faint.Export(w, false));
        // The record is the bare 32-bit value: 4 bytes with nothing before or after it.
        EXPECT_EQ(w.Position(), 4u);
    }
    MemBlockReader r(block);
    ASSERT_TRUE(back.Import(r, 1.0, nullptr));
    EXPECT_EQ(back.m_value, 3);
}

TEST_F(UiTexts, WordWrapMarksLinesAndCutsLongWords)
{
    // The wrap leaves two marks in the string. A 13 takes the place of a space, so "aaa bbb ccc"
    // keeps its length as "aaa bbb\rccc", while a 1 is inserted inside a word and makes the string
    // one character longer.
    UiText* t = MakeText("");
    t->SetWordWrapEnabled(true);
    struct Case {
        const char* name;
        std::string text;
        std::string widthOf;  // the wrap width is the width of this text
        std::string expected;
    };
    // The two long words differ in what follows the cut. Ten letters at a width of five become 5 +
    // 5, but twelve letters at the end of the text become 5 + 7: the rest is still too wide and is
    // not cut again. When an earlier wrap is undone, 13 turns back into a space and 1 vanishes,
    // which gives "aaa bbbccc".
    const Case cases[] = {
        {"fits", "aaa bbb", "aaa bbb", "aaa bbb"},
        {"13 at the last space that fits", "aaa bbb ccc", "aaa bbb", "aaa bbb\rccc"},
        {"two breaks", "aa aa aa", "aa", "aa\raa\raa"},
        {"the words after a break are looked at again", "aa aa aa aa", "aa aa", "aa aa\raa aa"},
        {"a long word is cut with 1", "aaaaaaaaaa xy", "aaaaa",
         "aaaaa\x01"
         "aaaaa\rxy"},
        {"the last word is cut once", "aaaaaaaaaaaa", "aaaaa",
         "aaaaa\x01"
         "aaaaaaa"},
        {"a break 16 or more back is not taken", "a " + std::string(20, 'b') + " c", "a bbbbb",
         "a bbbbb\x01"},  // prefix
        {"line feeds end lines", "aa\nbb cc", "aa bb", "aa\nbb cc"},
        {"an earlier wrap is undone first",
         "aaa\rbbb\x01"
         "ccc",
         "aaa bbbccc ddd", "aaa bbbccc"},
        {"CR LF loses its CR, a lone CR becomes a space", "ab\r\ncd\ref", "ab cd ef gh", "ab\ncd ef"},
        {"LF CR loses its CR", "ab\n\rcd", "ab cd ef", "ab\ncd"},
    };
    for (const Case& c : cases) {
        const std::string got = Wrap(*t, c.text, Width(c.widthOf.c_str()));
        // The case is picked by the "16" in its name and compared by its beginning alone, so a new
        // case with these digits in its name would also skip the full comparison.
        if (std::string(c.name).find("16") != std::string::npos) {
            EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << c.name;
            EXPECT_EQ(got[1], ' ') << c.name;
        } else {
            EXPECT_EQ(got, c.expected) << c.name;
        }
    }
    // A break fewer than 16 characters back is taken.
    const std::string near = Wrap(*t, "a " + std::string(10, 'b') + " c", Width("a bbbbb"));
    // Both texts overflow at the same place, after the 7 characters of "a bbbbb"; what differs is
    // the word. With 10 letters the space lies 11 characters before the word's end and is taken,
    // with 20 it lies 21 before it and the word is cut.
    EXPECT_EQ(near.substr(0, 2), "a\r");

    // Unforced at the width of the last wrap, nothing changes; switched off, nothing either.
    t->m_wrap_width = 50;
    DynamicString<char> s("aaa bbb ccc");
    t->RefreshTextWordWrap(s, false, 50);
    EXPECT_STREQ(s.Text(), "aaa bbb ccc");
    t->SetWordWrapEnabled(false);
    // Wrap forces the call and one pixel has no room for the words, so it is the switch alone that
    // keeps the text whole.
    EXPECT_EQ(Wrap(*t, "aaa bbb ccc", 1), "aaa bbb ccc");
}

TEST_F(UiTexts, ABoxGrownByFourPixelsIsWrappedAnew)
{
    UiText* t = MakeText("aaa bbb ccc");
    t->SetWordWrapEnabled(true);
    const int full = Width("aaa bbb ccc");
    // The wrap gets the box width minus 4.
    t->SetBox(Rect(0, 0, float(full - 4 + 4), 100));
    t->Refresh();
    EXPECT_STREQ(t->Text(), "aaa bbb\rccc");
    EXPECT_EQ(t->m_wrap_width, full - 4);
    t->SetBox(Rect(0, 0, float(full + 4), 100));
    t->Refresh();
    EXPECT_STREQ(t->Text(), "aaa bbb ccc");
    EXPECT_EQ(t->m_wrap_width, full);

    // The minimum size wraps a copy; without wrapping it is one row.
    t->SetBox(Rect(0, 0, float(Width("aaa bbb") + 4), 100));
    // Copied into a string of its own, because a pointer from Text() would follow any change that
    // RefreshMinSize made to the text.
    const std::string before = t->Text();
    t->RefreshMinSize();
    EXPECT_EQ(t->Text(), before);
    EXPECT_EQ(t->m_min_width, float(Width("aaa bbb")));
    // Two rows: the font height for one and a line step for the other. The width above is that of
    // the wider row, without the 4 pixels the box adds.
    EXPECT_EQ(t->m_min_height, float(m_root->m_font_normal->m_font_height + m_root->m_font_normal->m_line_step));
    t->SetWordWrapEnabled(false);
    t->RefreshMinSize();
    EXPECT_EQ(t->m_min_width, 20.0f);
    EXPECT_EQ(t->m_min_height, 20.0f);
}

TEST_F(UiTexts, AWrapSwitchedOnLaterWrapsAtTheNextRefreshOfTheBox)
{
    UiText* t = MakeText("aaa bbb ccc");
    const float w = float(Width("aaa bbb") + 4);
    t->SetBox(Rect(0, 0, w, 100));
    t->Refresh();
    EXPECT_STREQ(t->Text(), "aaa bbb ccc");
    t->SetWordWrapEnabled(true);
    // Moving the box by 10 makes it a different box while its width stays the same. The wrap must
    // therefore also happen when just the switch has changed since the last refresh.
    t->SetBox(Rect(0, 10, w, 100));  // the same width
    t->Refresh();
    EXPECT_STREQ(t->Text(), "aaa bbb\rccc");
}

TEST_F(UiTexts, NoMeshOutsideTheWindowAndNothingQueuedOutsideTheClip)
{
    UiText* t = MakeText("Hello");
    // The pointer is kept for the whole test: a refresh refills or empties this mesh, and the last
    // line reads the result through it.
    const RecMeshGx* mesh = static_cast<const RecMeshGx*>(t->m_text_mesh.Obj());
    ASSERT_FALSE(mesh->textured.empty());
    EXPECT_EQ(mesh->m_material, m_root->m_font_normal->m_material.Obj());
    EXPECT_EQ(mesh->textured[0].z, 0.5f);

    RecDrawGx& list = *DrawListOf(*m_root);
    list.ResetList();
    // The window is 200 x 100, so this clip lies wholly outside the text's box and Draw has
    // nothing to queue. The second clip, 10 to 20, lies inside it.
    list.PushScissor(Rect(300, 300, 400, 400));
    t->Draw();
    auto queued = [&] {
        for (const RecDrawGx::Entry& e : list.list)
            if (e.mesh == t->m_text_mesh.Obj()) return true;
        return false;
    };
    EXPECT_FALSE(queued());
    list.PopScissor();
    list.ResetList();
    list.PushScissor(Rect(10, 10, 20, 20));
    t->Draw();
    EXPECT_TRUE(queued());
    list.PopScissor();
    list.ResetList();

    // The box starts at x = 300, past the window's right edge at 200. Here the mesh itself ends up
    // empty, whereas the clip above kept a filled mesh out of the list.
    t->SetBox(Rect(300, 0, 400, 20));
    t->Refresh();
    EXPECT_FALSE(mesh->HasTriangles());
}

TEST_F(UiTexts, TypesDrawInTheirPaletteColours)
{
    struct Case {
        int32_t type;
        unsigned colour;
    };
    // The top byte is the opacity: 0x3F of 0xFF draws type 3 at about a quarter. Type 7 comes out
    // in the white of type 0.
    const Case cases[] = {{0, 0xFFFFFFFFu}, {1, 0xFFFF0000u}, {2, 0xFF00FF00u}, {3, 0x3FFFFFFFu}, {7, 0xFFFFFFFFu}};
    UiText* t = MakeText("Colour");
    for (const Case& c : cases) {
        t->SetType(c.type);
        // The colour is stored in the vertices, so a new type shows once the mesh is built again;
        // the dirty Text tag brings that about at the next frame.
        t->TagValueAt(UiText::kText)->Dirty();
        m_window->Frame();
        const RecMeshGx* mesh = static_cast<const RecMeshGx*>(t->m_text_mesh.Obj());
        ASSERT_FALSE(mesh->textured.empty()) << c.type;
        EXPECT_EQ(mesh->textured[0].color, c.colour) << c.type;
    }
}

TEST_F(UiTexts, ATextFollowsItsSourceTag)
{
    UiBox owner;
    owner.TitleM()->ValueM().SetString("first");
    Tag* source = owner.TagValueAt(UiBox::kBoxTitle);
    SSlave<Tag> handle;
    handle = source;
    m_window = MakeWindow(200, 100);
    m_root = m_window->UiRootM();
    UiText* t = new UiText(handle, e_UiBoxSize(e_UiBoxSize::Fill), 0, 2, false);
    m_root->ConnectAdd(t);
    EXPECT_EQ(t->SrcTextTag()->Target(), source);
    // The source's links hold the text's SrcText and Text tags.
    ASSERT_EQ(source->LinkCount(), 2);
    EXPECT_EQ(source->Links()->Target(1), t->TagValueAt(UiText::kText));
    m_window->Frame();
    EXPECT_STREQ(t->Text(), "first");
    owner.TitleM()->ValueM().SetString("second");
    // SetString writes the value without telling anybody. Dirty passes the change along the
    // source's links, which is how the text gets dirty and reads "second" at the next frame.
    source->Dirty();
    EXPECT_TRUE(t->IsDirty());
    m_window->Frame();
    EXPECT_STREQ(t->Text(), "second");

    // A new source replaces the old one in the old one's links.
    UiBox other;
    t->SetSrcText(*other.TagValueAt(UiBox::kBoxTitle));
    // The count falls from 2 to 1, not to 0: one of the two links made for the old source remains.
    EXPECT_EQ(source->LinkCount(), 1);
}

TEST_F(UiTexts, VisibilityIsAskedWhateverTheLinks)
{
    UiText t;
    EXPECT_EQ(t.CalculateVisibility(), 1);
    ScriptCell* s = static_cast<ScriptCell*>(t.TagValueAt(UiText::kIsVisibleScript)->Value());
    s->Copy(ScriptCell(BoolCell(false)));
    EXPECT_EQ(t.CalculateVisibility(), 0);  // no link, asked all the same
    s->Copy(ScriptCell(StringCell("x")));
    EXPECT_EQ(t.CalculateVisibility(), 1);  // no boolean: the Visible tag
    TestRecorder a, b;
    a.SetOn(false);
    // The result starts as true, so the 0 below can come only from the linked tag, which holds
    // false.
    s->Copy(ScriptCell(TestReadOn(true)));
    t.TagValueAt(UiText::kIsVisibleScript)->LinksM().Add(a.OnTag());
    EXPECT_EQ(t.CalculateVisibility(), 0);  // the one link answered false
    t.TagValueAt(UiText::kIsVisibleScript)->LinksM().Add(b.OnTag());
    // Both recorders hold false, so this 1 is not read from either of them.
    EXPECT_EQ(t.CalculateVisibility(), 1);  // two links: the result is read unprocessed
}
