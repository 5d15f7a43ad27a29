// Stored and exchanged texts under a comma-decimal LC_NUMERIC (which a host may set): documents,
// tag records, clipboard texts and argument cells come out byte for byte as in the C locale, and
// what the C locale wrote reads back as current data.
#include "core/cell/args/Arguments.h"
#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "testing/cells/TestWindow.h"
#include "testing/host/CommaLocale.h"
#include "testing/host/TestSysIO.h"

#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

// Outputs of one Write() run, kept apart so that a set made in the C locale can be compared with,
// or read back under, the comma locale. The document string holds raw file bytes, embedded zeros
// included.
struct Forms {
    std::string document;
    Bytes record;
    std::string clipboard;
    std::string arguments;
    std::string enciphered;
};

class LocaleTest : public GateTest {
protected:
    std::string Path() const { return m_home / "doc.kaldo"; }

    // A tree with doubles, integers, vectors and texts.
    static void Fill(StdHCell& cell, int n)
    {
        // The casts are unchecked, so kName must stay a StringCell tag and kCount an IntCell tag
        // of StdHCell.
        static_cast<StringCell*>(cell.TagValueAt(StdHCell::kName)->Value())->Ini(DynamicString<char>("part"));
        static_cast<IntCell*>(cell.TagValueAt(StdHCell::kCount)->Value())->Ini(n);
    }

    // Makes every form from the same fixed inputs, so two calls can differ only through the locale
    // in force.
    Forms Write()
    {
        Forms f;
        new GCell(HddGateKey(Path().c_str()));
        GCell* doc = GCell::s_gcelltable.FindCell(HddGateKey(Path().c_str()));
        EXPECT_NE(doc, nullptr);
        StdHCell* a = new StdHCell();
        Fill(*a, 3);
        doc->ConnectAdd(a);
        EXPECT_TRUE(doc->ExportHiearchyChunks(true));
        f.document = ReadTestFile(Path());
        // Emptying and restarting the table lets the next section, and a second Write(), register
        // the same keys afresh. It also means that a later OpenByKey() has to get the document
        // from the file.
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);

        StdHCell record;
        // 5 here against 3 in the document, so the read-back test can tell which source a count
        // came from.
        Fill(record, 5);
        MemBlock block;
        MemBlockWriter writer(block);
        EXPECT_TRUE(record.Export(writer, true));
        f.record = BlockBytes(block);

        TestWindow* window = TestWindow::MakeMain();
        EXPECT_NE(window, nullptr);
        new GCell(ClipboardGate::s_key);
        ClipboardGate* gate = dynamic_cast<ClipboardGate*>(GCell::s_gcelltable.FindCell(ClipboardGate::s_key)->GateP());
        DblCell dbl;
        // The value needs a fraction: a whole number would show no decimal separator and could not
        // reveal a locale's influence.
        dbl.Ini(5.51);
        EXPECT_TRUE(gate->Open(e_RW_Write));
        gate->WriteCell(dbl);
        EXPECT_TRUE(gate->Close());
        f.clipboard = window->clipboard.Text();
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);

        Arguments args(0, static_cast<const char**>(nullptr), nullptr);
        // Mixes fractions (5.51, 2020.1), a negative integer, plain words and an option without a
        // value.
        args.Ini(DynamicString<char>("-kaldo_ver 5.51 -window_pos 10 -20 -platf LW 2020.1 mac -debug"), nullptr);
        DynamicString<char> plain, word;  // Export appends
        args.Export(plain, nullptr);
        f.arguments = plain.Text();
        args.Export(word, "key");
        f.enciphered = word.Text();
        return f;
    }

    TempHome m_home;
};

}  // namespace

TEST_F(LocaleTest, BytesAreThoseOfTheCLocale)
{
    // The reference set has to be written before CommaLocale is constructed.
    const Forms c = Write();
    // The version text "5.5100" is stored with two bytes per character, so 6 characters make 12
    // bytes. The explicit length is needed because a plain C string would end at the first zero
    // byte; "\0005" is a zero byte followed by the digit 5.
    ASSERT_NE(c.document.find(std::string("5\0.\0005\0001\0000\0000\0", 12)), std::string::npos);
    CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale: " << comma.Reason();
    const Forms de = Write();
    EXPECT_EQ(de.document, c.document);
    EXPECT_EQ(de.record, c.record);
    EXPECT_EQ(de.clipboard, c.clipboard);
    EXPECT_EQ(de.arguments, c.arguments);
    // Comparing the two runs alone would miss an error common to both, so the text is also checked
    // against the input.
    EXPECT_EQ(de.arguments, "-kaldo_ver 5.51 -window_pos 10 -20 -platf LW 2020.1 mac -debug");
    EXPECT_EQ(de.enciphered, c.enciphered);
}

TEST_F(LocaleTest, WhatTheCLocaleWroteReadsAsCurrentData)
{
    const Forms c = Write();
    CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale: " << comma.Reason();
    // A parser that follows the comma locale would stop at the point and return 5.
    EXPECT_EQ(CellTagVersion(DynamicString<char>("5.510000")), 5.51);

    ASSERT_TRUE(WriteTestFile(Path(), c.document));
    HddGate file{DynamicString<char>(Path().c_str())};
    ChunkList list;
    ASSERT_TRUE(file.LoadChunks(list));
    ASSERT_GT(list.Count(), 0);
    EXPECT_STREQ(list[0]->version.Text(), "5.5100");
    EXPECT_EQ(list[0]->version.GetDouble(), 5.51);
    GCell* doc = GCell::OpenByKey(HddGateKey(Path().c_str()));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->ChildCount(), 1);
    EXPECT_EQ(
        static_cast<IntCell*>(static_cast<StdHCell*>(doc->ChildAt(0))->TagValueAt(StdHCell::kCount)->Value())->Int(),
        3);

    StdHCell record;
    MemBlock block;
    FillBlock(block, c.record);
    MemBlockReader reader(block);
    ASSERT_TRUE(record.Import(reader, kCellProductVersion, nullptr));
    EXPECT_EQ(static_cast<IntCell*>(record.TagValueAt(StdHCell::kCount)->Value())->Int(), 5);

    Arguments args(0, static_cast<const char**>(nullptr), nullptr);
    // Reads the enciphered form with its key and exports it without one, which must give the plain
    // text again.
    args.Ini(DynamicString<char>(c.enciphered.c_str()), "key");
    DynamicString<char> text;
    args.Export(text, nullptr);
    EXPECT_STREQ(text.Text(), c.arguments.c_str());
}
