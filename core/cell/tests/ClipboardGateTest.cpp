/*
 * Drives the clipboard gate against a test window whose clipboard text the tests can also set and
 * read directly. Copy and Paste each open the gate, pass one cell through it and close it again. A
 * plain StringCell travels as its own text and other cells as the Base64 text of a chunk file;
 * text that does not yield an acceptable cell comes back as a StringCell. The gate is reached
 * through GCell::s_gcelltable, so emptying that table changes what the gate can do.
 */
#include "core/cell/gates/ClipboardGate.h"

#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Base64.h"
#include "testing/cells/TestWindow.h"

#include <gtest/gtest.h>

namespace {

// The exact clipboard text for IntCell(7), compared character by character, so a change to the
// chunk layout or to the Base64 form shows up here.
const char* const kIntCell7Text =
    "AQAAAAQCB42q95Xf/v///wAAAAAAAAAAAAAAAAQAAAAAAAAAGCwN2UD9ze8QAAAAAAAAAAYAAAAwAC4AMAAwADAAMAAHAAAA";

class ClipboardTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        window = TestWindow::MakeMain();
        ASSERT_NE(window, nullptr);
        // The new cell is not kept in a variable: constructing it enters it in the table, where
        // the next line looks it up by key.
        new GCell(ClipboardGate::s_key);
        GCell* cell = GCell::s_gcelltable.FindCell(ClipboardGate::s_key);
        ASSERT_NE(cell, nullptr);
        gate = dynamic_cast<ClipboardGate*>(cell->GateP());
        ASSERT_NE(gate, nullptr);
    }

    void Copy(const Cell& cell)
    {
        // An ASSERT in a helper leaves only the helper, so the calling test still goes on after a
        // failed Open.
        ASSERT_TRUE(gate->Open(e_RW_Write));
        gate->WriteCell(cell);
        EXPECT_TRUE(gate->Close());
    }

    // Pastes the clipboard; the result, or null when ReadCell failed.
    Cell* Paste(SMaster<Cell>& result)
    {
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The
        // returned pointer comes from the caller's result, which must therefore live as long as
        // the pointer is used.
        EXPECT_TRUE(gate->Open(e_RW_Read));
        const bool ok = gate->ReadCell(result);
        EXPECT_TRUE(gate->Close());
        return ok ? result.Obj() : nullptr;
    }

    TestWindow* window = nullptr;
    ClipboardGate* gate = nullptr;
};

}  // namespace

TEST_F(ClipboardTest, KeysAreAllEqual)
{
    EXPECT_TRUE(ClipboardGateKey() == ClipboardGateKey());
    EXPECT_EQ(ClipboardGateKey().GateShortKey(), ClipboardGate::kShortKey);
    // The full short key mixes the gate's key with the key class's own by XOR, so it differs from
    // GateShortKey unless the latter is zero.
    EXPECT_EQ(ClipboardGateKey().KeyShort(), ClipboardGate::kShortKey ^ ClipboardGateKey::kShortKey);
    EXPECT_FALSE(ClipboardGateKey().operator==(HddGateKey("")));
    const int before = GCell::s_gcelltable.Count();
    new GCell(ClipboardGateKey());
    EXPECT_EQ(GCell::s_gcelltable.Count(), before);  // the new one replaced the old
    // Compares addresses: the gate answers with the one static key, not with the temporary it was
    // looked up by.
    EXPECT_EQ(&GCell::s_gcelltable.FindCell(ClipboardGateKey())->GateP()->Key(), &ClipboardGate::s_key);
    EXPECT_EQ(MainWindowCell::WndM(), window);
}

TEST_F(ClipboardTest, NoWindowNoClipboard)
{
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);
    // A gate of its own, since the fixture's gate was reached through the table that has just been
    // emptied.
    ClipboardGate orphan;
    EXPECT_FALSE(orphan.Open(e_RW_Read));
    EXPECT_FALSE(orphan.Open(e_RW_Write));
    SMaster<Cell> result;
    EXPECT_FALSE(orphan.ReadCell(result));
}

TEST_F(ClipboardTest, StringCellsTravelAsPlainText)
{
    // The literals are split because a hex escape takes every hex digit that follows: the c of
    // "che" would otherwise become part of \xA4.
    Copy(
        StringCell("Fl\xC3\xA4"
                   "che 2 m\xC2\xB2"));
    EXPECT_STREQ(window->clipboard.Text(),
                 "Fl\xC3\xA4"
                 "che 2 m\xC2\xB2");

    SMaster<Cell> result;
    Cell* pasted = Paste(result);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->ShortKey(), StringCell::kShortKey);
    EXPECT_EQ(StreamText(pasted),
              "Fl\xC3\xA4"
              "che 2 m\xC2\xB2");
}

TEST_F(ClipboardTest, ValueCellsTravelAsOneChunkFiles)
{
    Copy(IntCell(7));
    EXPECT_STREQ(window->clipboard.Text(), kIntCell7Text);

    SMaster<Cell> result;
    Cell* pasted = Paste(result);
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(*pasted == IntCell(7));

    // A class derived from StringCell takes the chunk path.
    Copy(UiBox_Title("abc"));
    // The same first characters as kIntCell7Text, which tell a chunk file from the plain text
    // "abc".
    EXPECT_EQ(std::string(window->clipboard.Text()).substr(0, 5), "AQAAA");
    pasted = Paste(result);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->ShortKey(), UiBox_Title::kShortKey);
    EXPECT_EQ(StreamText(pasted), "abc");
}

TEST_F(ClipboardTest, OtherTextPastesAsAStringCell)
{
    // Each text fails at some stage: a length that is no multiple of four, a character outside the
    // alphabet, misplaced padding, or decoded bytes that make no cell. ReadCell still succeeds and
    // returns the text unchanged, even when it is empty.
    const char* texts[] = {
        "",
        "abc",
        "ab!d",
        "ab=d",
        "a===",
        "=AAA",
        "AAAA",              // AAAA: Base64, but 3 bytes are no chunk file
        "AQAAAAQCB42q95Xf",  // the start of a chunk file
        kIntCell7Text + 4,   // Base64 of bytes that are not a chunk file
        "plain text\nwith two lines",
    };
    for (const char* text : texts) {
        window->clipboard.SetString(text);
        ASSERT_TRUE(gate->Open(e_RW_Read));
        SMaster<Cell> result;
        ASSERT_TRUE(gate->ReadCell(result)) << text;
        EXPECT_TRUE(gate->IsOpen());  // left for the caller to close
        EXPECT_TRUE(gate->Close());
        ASSERT_NE(result.Obj(), nullptr);
        EXPECT_EQ(result->ShortKey(), StringCell::kShortKey) << text;
        EXPECT_EQ(StreamText(result.Obj()), text);
    }
}

// Pasted text never makes gate cells or other hierarchical cells.
TEST_F(ClipboardTest, HierarchicalCellsArePastedAsText)
{
    for (Cell* cell : {static_cast<Cell*>(new GCell()), static_cast<Cell*>(new TestShape())}) {
        Copy(*cell);
        const std::string text = window->clipboard.Text();
        EXPECT_EQ(text.substr(0, 5), "AQAAA");
        // Counted before pasting, so a GCell built and registered while the text is read would be
        // noticed.
        const int registered = GCell::s_gcelltable.Count();
        SMaster<Cell> result;
        Cell* pasted = Paste(result);
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->ShortKey(), StringCell::kShortKey);
        EXPECT_EQ(StreamText(pasted), text);
        EXPECT_EQ(GCell::s_gcelltable.Count(), registered);
        delete cell;
    }
}

TEST_F(ClipboardTest, RawBytesAndPadding)
{
    // The lengths cover each remainder modulo 3: one byte over gives two padding signs, two give
    // one, none gives no padding. Four bytes make one full group and one padded group, AQID and
    // BA==.
    const struct {
        const char* bytes;
        unsigned long long n;
        const char* text;
    } cases[] = {
        {"\x01", 1, "AQ=="}, {"\x01\x02", 2, "AQI="}, {"\x01\x02\x03", 3, "AQID"}, {"\x01\x02\x03\x04", 4, "AQIDBA=="}};
    for (const auto& c : cases) {
        ASSERT_TRUE(gate->Open(e_RW_Write));
        ASSERT_TRUE(gate->Write(c.bytes, c.n));
        // A gate open for writing refuses to read, even zero bytes.
        EXPECT_FALSE(gate->Read(nullptr, 0));
        ASSERT_TRUE(gate->Close());
        EXPECT_STREQ(window->clipboard.Text(), c.text);

        ASSERT_TRUE(gate->Open(e_RW_Read));
        unsigned char back[4] = {};
        EXPECT_TRUE(gate->Read(back, c.n));
        EXPECT_EQ(std::memcmp(back, c.bytes, size_t(c.n)), 0);
        // The end follows the decoded length and not the four-character group: after the one byte
        // of "AQ==" nothing is left.
        EXPECT_FALSE(gate->Read(back, 1));
        EXPECT_FALSE(gate->Write("x", 1));
        EXPECT_TRUE(gate->Close());
    }
    // Nothing written: the clipboard keeps what it had.
    window->clipboard.SetString("kept");
    ASSERT_TRUE(gate->Open(e_RW_Write));
    // A second Open is refused without ending the first, as the Close that follows still succeeds.
    EXPECT_FALSE(gate->Open(e_RW_Write));
    ASSERT_TRUE(gate->Close());
    EXPECT_STREQ(window->clipboard.Text(), "kept");
}
