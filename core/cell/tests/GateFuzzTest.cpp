// Damaged input through every gate reader: truncated, bit-flipped and saturated chunk files, as
// documents, clipboard texts and drop files. Nothing may crash, leak (the sanitizer build checks
// both), register stray cells or read beyond its input.
#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/gates/DragDropGate.h"
#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Base64.h"
#include "testing/cells/TestWindow.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;

// Every damaged form of a file: each prefix, each single bit flipped, and each offset with 8
// bytes of 0xFF (hostile counts and sizes).
std::vector<Bytes> DamagedForms(const Bytes& good)
{
    // A file of n bytes gives n prefixes, 8n flips and, from 8 bytes up, n - 7 saturated copies:
    // 72 bytes give 72 + 576 + 65 = 713 forms. The prefixes, the empty one included, are shorter
    // than the input; the other forms keep its length.
    std::vector<Bytes> forms;
    for (size_t n = 0; n < good.size(); ++n) forms.emplace_back(good.begin(), good.begin() + long(n));
    for (size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            Bytes b = good;
            b[i] ^= (unsigned char)(1u << bit);
            forms.push_back(b);
        }
    // Adding 8 to i, instead of subtracting it from the unsigned size, keeps the bound from
    // wrapping round for a file of fewer than 8 bytes.
    for (size_t i = 0; i + 8 <= good.size(); ++i) {
        Bytes b = good;
        for (size_t k = 0; k < 8; ++k) b[i + k] = 0xFF;
        forms.push_back(b);
    }
    return forms;
}

std::string Base64Of(const Bytes& bytes)
{
    std::string text;
    // The fifth char starts as zero and ends the string, since the group is appended as a C
    // string.
    char quad[5] = {};
    for (size_t at = 0; at < bytes.size();) {
        // The return value is the number of input bytes consumed, so it must be above zero for the
        // loop to end. Empty input skips the loop and gives an empty text.
        at += Base64_EncodeChunk<char>(quad, bytes.data() + at, bytes.size() - at);
        text += quad;
    }
    return text;
}

class GateFuzzTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        TheTestSysIO().Reset();
    }

    // A document with nested children, tag values and links within itself.
    Bytes TreeFile()
    {
        // The document stays in the table after doc goes out of scope, because Registered has no
        // destructor. The limit of 3 in DamagedDocuments counts it.
        Registered doc("tree");
        TestShape* shape = new TestShape();
        TestWidget* widget = new TestWidget();
        shape->ConnectAdd(new HCell());
        doc.cell->ConnectAdd(shape);
        doc.cell->ConnectAdd(widget);
        // The link runs from the widget to its sibling, so the file holds a reference that has to
        // be resolved within the tree.
        widget->TagValueAt(0)->LinksM().Add(*shape);
        EXPECT_TRUE(doc.cell->ExportHiearchyChunks(true));
        return MemGate::Store()["tree"];
    }

    // Registers a document under a key and keeps both its table entry and its cell. TreeFile can
    // use the type before this point because member function bodies are compiled once the class is
    // complete.
    struct Registered {
        explicit Registered(const char* name) : key(name)
        {
            // The cell is reached through the table from here on. If the key is not found, entry
            // and cell both stay null.
            new GCell(key);
            entry = GCell::s_gcelltable.FindMP(key);
            cell = entry ? entry->second.Obj() : nullptr;
        }
        MemGateKey key;
        GCellTable::Entry* entry = nullptr;
        GCell* cell = nullptr;
    };
};

}  // namespace

TEST_F(GateFuzzTest, DamagedDocuments)
{
    const Bytes good = TreeFile();
    ASSERT_GT(good.size(), 100u);
    int loaded = 0, rebuilt = 0;
    for (const Bytes& form : DamagedForms(good)) {
        MemGate gate;
        gate.bytes = form;
        ChunkList list;
        const bool ok = gate.LoadChunks(list);
        EXPECT_FALSE(gate.IsOpen());
        EXPECT_LE(gate.Position(), form.size());
        // A shorter form is a prefix, and no prefix may load, not even one that lacks just the
        // last byte. Flipped and saturated forms have the full length and may go either way.
        if (form.size() < good.size()) {
            EXPECT_FALSE(ok);
        }
        if (!ok) continue;
        ++loaded;
        Registered target("target");
        ASSERT_NE(target.cell, nullptr);
        VirtualGate* before = target.cell->GateP();
        // Create works on the table entry. On success the entry must still own the same gate
        // object; on failure it must still hold the cell it had before. The gate pointer is taken
        // beforehand because the entry's cell may have changed by then.
        if (GCell::Create(target.entry->second, list)) {
            ++rebuilt;
            EXPECT_EQ(target.entry->second->GateP(), before);
        } else {
            EXPECT_EQ(target.entry->second.Obj(), target.cell);
        }
        EXPECT_LE(GCell::s_gcelltable.Count(), 3);  // tree, target, and at most one linked document
    }
    // Changes outside the checked data (reserved fields, version texts) still load.
    EXPECT_GT(loaded, 0);
    // Without this check the test would also pass if no damaged form ever got as far as the
    // success branch.
    EXPECT_GT(rebuilt, 0);
}

TEST_F(GateFuzzTest, DamagedClipboardTexts)
{
    TestWindow* window = TestWindow::MakeMain();
    ASSERT_NE(window, nullptr);
    new GCell(ClipboardGate::s_key);
    ClipboardGate* gate = dynamic_cast<ClipboardGate*>(GCell::s_gcelltable.FindCell(ClipboardGate::s_key)->GateP());
    ASSERT_NE(gate, nullptr);

    ChunkList single;
    ASSERT_TRUE(AppendSingleCellChunk(single, IntCell(7), false));
    MemGate file;
    ASSERT_TRUE(file.SaveChunks(single));
    // Counted after the clipboard document is registered, so the final comparison shows cells
    // added by the reads alone.
    const int registered = GCell::s_gcelltable.Count();
    for (const Bytes& form : DamagedForms(file.bytes)) {
        const std::string text = Base64Of(form);
        // Three texts per form: the whole, its front half, and one with a stray character that
        // breaks the groups of four. The empty prefix yields "", "" and "A".
        for (const std::string& t : {text, text.substr(0, text.size() / 2), text + "A"}) {
            window->clipboard.SetString(t.c_str());
            ASSERT_TRUE(gate->Open(e_RW_Read));
            SMaster<Cell> result;
            // Reading succeeds for damaged text too, because text that is no intact chunk comes
            // back as a StringCell. The key check below is what allows the static_cast.
            ASSERT_TRUE(gate->ReadCell(result));
            ASSERT_NE(result.Obj(), nullptr);
            // Either the cell of an intact chunk or the text itself.
            if (result->ShortKey() == StringCell::kShortKey) {
                EXPECT_STREQ(static_cast<StringCell*>(result.Obj())->Text(), t.c_str());
            }
            EXPECT_TRUE(gate->Close());
        }
    }
    EXPECT_EQ(GCell::s_gcelltable.Count(), registered);
}

TEST_F(GateFuzzTest, DamagedDropFiles)
{
    TempHome home;
    Path<char> folder;
    ASSERT_TRUE(sys.ObjDefer()->PathToUsersOstrafenPlatfVerDir(folder, true));
    new GCell(DragDropGate::s_key);
    DragDropGate* gate = dynamic_cast<DragDropGate*>(GCell::s_gcelltable.FindCell(DragDropGate::s_key)->GateP());
    ASSERT_NE(gate, nullptr);
    Path<char> path;
    ASSERT_TRUE(gate->GetPath(path));

    // The gate writes the intact file itself, and its bytes are then the base for the damage.
    gate->WriteCell(IntCell(7));
    const std::string good = ReadTestFile(path.Text());
    ASSERT_EQ(good.size(), 72u);
    int accepted = 0;
    for (const Bytes& form : DamagedForms(Bytes(good.begin(), good.end()))) {
        // The string is built from a range, so zero bytes in the form do not cut it short.
        ASSERT_TRUE(WriteTestFile(path.Text(), std::string(form.begin(), form.end())));
        SMaster<Cell> result;
        // Unlike the clipboard gate, this one may answer false, yet result must hold a cell either
        // way and the gate must be closed again.
        if (gate->ReadCell(result)) ++accepted;
        ASSERT_NE(result.Obj(), nullptr);
        EXPECT_FALSE(gate->IsOpen());
    }
    EXPECT_GT(accepted, 0);
}
