// Documents on disk through the file gate: the shapes that upper layers save (boxes with children
// and links, tags whose value a build cannot make, stale links), what a failed open leaves, and
// where links point once a document is copied or renamed.
#include "core/cell/gates/GCell.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/tests/StreamFixtures.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "testing/cells/DocumentCells.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class DocumentTest : public FileGateTest {
protected:
    void SetUp() override
    {
        FileGateTest::SetUp();
        m_factory = TestMaterialCell::SetMaterialFactory(nullptr);
    }
    void TearDown() override
    {
        TestMaterialCell::SetMaterialFactory(m_factory);
        FileGateTest::TearDown();
    }

private:
    TestMaterialCell::MaterialFactory m_factory = nullptr;
};

// A new session: no document open any more.
void NewSession()
{
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);
}

GCell* Open(const std::string& path) { return GCell::OpenByKey(HddGateKey(path.c_str())); }

std::vector<unsigned char> FileBytes(const std::string& path)
{
    const std::string text = ReadTestFile(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The 16-bit units of a text as the streams write it.
std::vector<unsigned char> Units(const std::string& text)
{
    std::vector<unsigned char> out;
    for (char c : text) PutLE(out, int16_t((signed char)c));
    return out;
}

bool Contains(const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

StdHCell* NewStd(const char* name, int count)
{
    StdHCell* cell = new StdHCell();
    static_cast<StringCell*>(cell->TagValueAt(StdHCell::kName)->Value())->Ini(DynamicString<char>(name));
    *static_cast<IntCell*>(cell->TagValueAt(StdHCell::kCount)->Value())->IntM() = count;
    return cell;
}

const char* NameOf(const HCell* cell)
{
    const Tag* tag = cell ? cell->TagValueAt(StdHCell::kName) : nullptr;
    const StringCell* text = tag ? dynamic_cast<const StringCell*>(tag->Value()) : nullptr;
    return text ? text->Text() : "<none>";
}

}  // namespace

// Rebuilding connects the child after the first box's links were read; connecting dirties the Box
// tag, whose links are still waiting for their targets.
TEST_F(DocumentTest, BoxWithAChildAndLinksLoads)
{
    const std::string path = File("boxes.kaldo");
    GCell* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    AddLinkedBoxes(*doc);
    ASSERT_TRUE(doc->ExportHiearchyChunks(true));

    NewSession();
    GCell* loaded = Open(path);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->ChildCount(), 2);
    const TestBoxCell* a = dynamic_cast<const TestBoxCell*>(loaded->ChildAt(0));
    const TestBoxCell* b = dynamic_cast<const TestBoxCell*>(loaded->ChildAt(1));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->ChildCount(), 1);
    const Synapser* links = a->BoxTag()->Links();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->Count(), 2);
    EXPECT_EQ(links->Target(0), b);
    EXPECT_EQ(links->Target(1), b->BoxTag());
    EXPECT_EQ(GCell::s_gcelltable.Count(), 1);
}

// A tag whose value this build cannot make saves as a record with value class 0 and no value
// bytes; the record loads whichever side can make the value: the tag keeps what it has.
TEST_F(DocumentTest, TagWithoutAValueSavesAndLoads)
{
    {
        TestMaterialCell cell;
        static_cast<IntCell*>(cell.TagValueAt(TestMaterialCell::kCount)->Value())->Ini(5);
        static_cast<StringCell*>(cell.TagValueAt(TestMaterialCell::kName)->Value())->Ini(DynamicString<char>("oak"));
        ASSERT_EQ(cell.TagValueAt(TestMaterialCell::kMaterial)->Value(), nullptr);
        std::vector<unsigned char> expected;
        PutLE(expected, int32_t(3));
        PutText(expected, "Count");
        PutLE(expected, IntCell::kShortKey);
        PutLE(expected, uint64_t(25));
        PutText(expected, "5.510000");
        PutLE(expected, int32_t(5));
        expected.push_back(0);
        PutText(expected, "Material");
        PutLE(expected, uint64_t(0));
        PutLE(expected, uint64_t(21));  // the version text and the links flag
        PutText(expected, "5.510000");
        expected.push_back(0);
        PutText(expected, "Name");
        PutLE(expected, StringCell::kShortKey);
        PutLE(expected, uint64_t(31));
        PutText(expected, "5.510000");
        PutText(expected, "oak");
        expected.push_back(0);
        EXPECT_EQ(HexOf(ExportBytes(cell, true)), HexOf(expected));

        // Read as older data (a single cell from the clipboard), the record pairs by name and
        // value class 0 as well.
        LogCapture log;
        TestMaterialCell back;
        MemBlock block;
        FillBlock(block, expected);
        MemBlockReader reader(block);
        EXPECT_TRUE(back.Import(reader, 0.0, nullptr));
        EXPECT_TRUE(*back.TagValueAt(TestMaterialCell::kCount)->Value() == IntCell(5));
        EXPECT_EQ(log.Text(), "");
    }

    static Cell* (*const makeDbl)() = [] { return static_cast<Cell*>(new DblCell()); };
    const struct {
        const char* what;
        TestMaterialCell::MaterialFactory saving, loading;
        bool warned;
    } cases[] = {
        {"no value either side", nullptr, nullptr, false},
        {"value only when loading", nullptr, makeDbl, true},
        {"value only when saving", makeDbl, nullptr, true},
    };
    for (const auto& c : cases) {
        NewSession();
        const std::string path = File("material.kaldo");
        std::filesystem::remove(path);
        TestMaterialCell::SetMaterialFactory(c.saving);
        GCell* doc = Open(path);
        ASSERT_NE(doc, nullptr) << c.what;
        TestMaterialCell* cell = new TestMaterialCell();
        static_cast<IntCell*>(cell->TagValueAt(TestMaterialCell::kCount)->Value())->Ini(5);
        doc->ConnectAdd(cell);
        ASSERT_TRUE(doc->ExportHiearchyChunks(true)) << c.what;

        NewSession();
        TestMaterialCell::SetMaterialFactory(c.loading);
        LogCapture log;
        GCell* loaded = Open(path);
        ASSERT_NE(loaded, nullptr) << c.what;
        ASSERT_EQ(loaded->ChildCount(), 1) << c.what;
        const HCell* back = loaded->ChildAt(0);
        EXPECT_TRUE(*back->TagValueAt(TestMaterialCell::kCount)->Value() == IntCell(5)) << c.what;
        const Cell* material = back->TagValueAt(TestMaterialCell::kMaterial)->Value();
        if (c.loading) EXPECT_TRUE(material && *material == DblCell()) << c.what;
        else EXPECT_EQ(material, nullptr) << c.what;
        EXPECT_EQ(log.Text().find("Tag skipped") != std::string::npos, c.warned) << c.what << ": " << log.Text();
        EXPECT_EQ(log.Text().find("Cannot load"), std::string::npos) << c.what;
    }
}

// A damaged file opened over the open document leaves that document as it was and logs one line
// naming the file; a file that does not exist yet gives an empty document without a line.
TEST_F(DocumentTest, FailedOpenKeepsTheOpenDocumentAndLogsTheFile)
{
    const std::string path = File("plan.kaldo");
    const std::string line = "Cannot load document '" + path + "'!\n";
    {
        LogCapture log;
        GCell* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->ChildCount(), 0);
        EXPECT_EQ(log.Text(), "");
        doc->ConnectAdd(NewStd("door", 7));
        ASSERT_TRUE(doc->ExportHiearchyChunks(false));
    }
    const std::vector<unsigned char> good = FileBytes(path);

    struct Damage {
        const char* what;
        void (*apply)(std::vector<unsigned char>&);
    };
    const Damage damages[] = {
        {"a data byte", [](std::vector<unsigned char>& b) { b[b.size() - 2] ^= 0x40; }},
        {"cut", [](std::vector<unsigned char>& b) { b.resize(b.size() / 2); }},
        {"unknown root class", [](std::vector<unsigned char>& b) { b[4] ^= 0x01; }},
        {"root of a newer version",
         [](std::vector<unsigned char>& b) {
             b[56] = '9';  // "5.5100" -> "9.5100": the version text is outside the checksum
         }},
    };
    for (const Damage& d : damages) {
        NewSession();
        GCell* doc = Open(path);
        ASSERT_NE(doc, nullptr) << d.what;
        ASSERT_EQ(doc->ChildCount(), 1) << d.what;
        SSlave<HCell> watch;
        watch = doc;
        std::vector<unsigned char> bytes = good;
        d.apply(bytes);
        ASSERT_TRUE(WriteTestFile(path, std::string(bytes.begin(), bytes.end()))) << d.what;

        LogCapture log;
        GCell* again = Open(path);
        ASSERT_EQ(again, doc) << d.what;
        ASSERT_FALSE(watch.IsEmpty()) << d.what;
        ASSERT_EQ(doc->ChildCount(), 1) << d.what;
        EXPECT_STREQ(NameOf(doc->ChildAt(0)), "door") << d.what;
        EXPECT_NE(doc->GateP(), nullptr) << d.what;
        const std::string text = log.Text();
        EXPECT_NE(text.find(line), std::string::npos) << d.what << ": " << text;
        EXPECT_EQ(text.find(line), text.rfind(line)) << d.what;

        // Not open before: an empty document, and the same line.
        NewSession();
        LogCapture fresh;
        GCell* empty = Open(path);
        ASSERT_NE(empty, nullptr) << d.what;
        EXPECT_EQ(empty->ChildCount(), 0) << d.what;
        EXPECT_NE(fresh.Text().find(line), std::string::npos) << d.what;
        ASSERT_TRUE(WriteTestFile(path, std::string(good.begin(), good.end())));
    }

    // An intact file opened over the open document replaces it.
    NewSession();
    GCell* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->ConnectAdd(new HCell());
    ASSERT_EQ(doc->ChildCount(), 2);
    GCell* again = Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ChildCount(), 1);
    EXPECT_STREQ(NameOf(again->ChildAt(0)), "door");
    EXPECT_EQ(GCell::s_gcelltable.Count(), 1);
}

// Saving, loading and saving again writes the same bytes, stale links included: a tag whose
// links are all gone writes no link list.
TEST_F(DocumentTest, SaveLoadSaveGivesTheSameBytes)
{
    struct Case {
        const char* what;
        void (*build)(GCell& doc);
    };
    const Case cases[] = {
        {"the demo's plan",
         [](GCell& doc) {
             doc.ConnectAdd(NewStd("door", 7));
             doc.ConnectAdd(new HCell());
         }},
        {"a tree with links",
         [](GCell& doc) {
             StdHCell* a = NewStd("a", 1);
             StdHCell* b = NewStd("b", 2);
             doc.ConnectAdd(a);
             doc.ConnectAdd(b);
             b->ConnectAdd(new StdHCell());
             a->TagValueAt(StdHCell::kCount)->LinksM().Add(*b);
             a->TagValueAt(StdHCell::kCount)->LinksM().Add(*b->ChildAt(0)->TagAt(StdHCell::kName));
         }},
        {"boxes", &AddLinkedBoxes},
        {"only stale links",
         [](GCell& doc) {
             StdHCell* a = NewStd("a", 1);
             doc.ConnectAdd(a);
             StdHCell* gone = new StdHCell();
             doc.ConnectAdd(gone);
             a->TagValueAt(StdHCell::kCount)->LinksM().Add(*gone);
             doc.DisconnectChild(gone);
         }},
        {"stale and live links",
         [](GCell& doc) {
             StdHCell* a = NewStd("a", 1);
             StdHCell* b = NewStd("b", 2);
             doc.ConnectAdd(a);
             doc.ConnectAdd(b);
             StdHCell* gone = new StdHCell();
             doc.ConnectAdd(gone);
             a->TagValueAt(StdHCell::kCount)->LinksM().Add(*gone);
             a->TagValueAt(StdHCell::kCount)->LinksM().Add(*b);
             doc.DisconnectChild(gone);
         }},
        {"a tag without a value", [](GCell& doc) { doc.ConnectAdd(new TestMaterialCell()); }},
    };
    for (const Case& c : cases) {
        NewSession();
        const std::string path = File("stable.kaldo");
        std::filesystem::remove(path);
        GCell* doc = Open(path);
        ASSERT_NE(doc, nullptr) << c.what;
        c.build(*doc);
        ASSERT_TRUE(doc->ExportHiearchyChunks(true)) << c.what;
        const std::vector<unsigned char> first = FileBytes(path);
        for (int round = 0; round < 2; ++round) {
            NewSession();
            GCell* loaded = Open(path);
            ASSERT_NE(loaded, nullptr) << c.what;
            ASSERT_TRUE(loaded->ExportHiearchyChunks(true)) << c.what;
            EXPECT_EQ(HexOf(FileBytes(path)), HexOf(first)) << c.what << ", round " << round;
        }
    }
}

// Links inside a document name it by the path ".", so a copy or a renamed file is self-contained;
// links into other files keep their paths. Files saved before, whose links name the file by its
// full path (or by the empty path, saved before it had a name), still load with their links
// found in the file itself.
TEST_F(DocumentTest, InternalLinksFollowTheDocument)
{
    const std::string original = File("house.kaldo");
    const std::string other = File("site.kaldo");
    {
        GCell* site = Open(other);
        ASSERT_NE(site, nullptr);
        site->ConnectAdd(NewStd("tree", 3));
        ASSERT_TRUE(site->ExportHiearchyChunks(true));
        GCell* doc = Open(original);
        ASSERT_NE(doc, nullptr);
        StdHCell* a = NewStd("a", 1);
        StdHCell* b = NewStd("b", 2);
        doc->ConnectAdd(a);
        doc->ConnectAdd(b);
        a->TagValueAt(StdHCell::kCount)->LinksM().Add(*b);
        a->TagValueAt(StdHCell::kCount)->LinksM().Add(*b->TagAt(StdHCell::kName));
        a->TagValueAt(StdHCell::kCount)->LinksM().Add(*site->ChildAt(0));
        ASSERT_TRUE(doc->ExportHiearchyChunks(true));
    }
    const std::vector<unsigned char> saved = FileBytes(original);
    EXPECT_FALSE(Contains(saved, Units(original)));
    EXPECT_TRUE(Contains(saved, Units(other)));
    // An internal location: the file key's class, then the path ".".
    std::vector<unsigned char> ownKey;
    PutLE(ownKey, HddGateKey::kShortKey);
    PutText(ownKey, ".");
    EXPECT_TRUE(Contains(saved, ownKey));

    const std::string copy = File("copy.kaldo");
    const std::string renamed = File("renamed.kaldo");
    std::filesystem::copy_file(original, copy);
    std::filesystem::rename(original, renamed);
    for (const std::string& path : {copy, renamed}) {
        NewSession();
        GCell* doc = Open(path);
        ASSERT_NE(doc, nullptr) << path;
        ASSERT_EQ(doc->ChildCount(), 2) << path;
        const Synapser* links = doc->ChildAt(0)->TagValueAt(StdHCell::kCount)->Links();
        ASSERT_NE(links, nullptr) << path;
        ASSERT_EQ(links->Count(), 3) << path;
        EXPECT_EQ(links->Target(0), doc->ChildAt(1)) << path;
        EXPECT_EQ(links->Target(1), doc->ChildAt(1)->TagAt(StdHCell::kName)) << path;
        GCell* site = GCell::s_gcelltable.FindCell(HddGateKey(other.c_str()));
        ASSERT_NE(site, nullptr) << path;
        ASSERT_EQ(site->ChildCount(), 1) << path;
        EXPECT_EQ(links->Target(2), site->ChildAt(0)) << path;
        EXPECT_EQ(GCell::s_gcelltable.FindMP(HddGateKey(original.c_str())), nullptr) << path;
        EXPECT_EQ(GCell::s_gcelltable.Count(), 2) << path;
    }

    // Such files: made by saving a document that links into a document of the same shape under
    // that key, then putting the file where that key leads.
    for (const std::string& name : {File("target.kaldo"), std::string()}) {
        NewSession();
        const std::string source = File("source.kaldo");
        {
            GCell* t = Open(name);
            GCell* s = Open(source);
            ASSERT_TRUE(t && s) << name;
            t->ConnectAdd(NewStd("a", 1));
            t->ConnectAdd(NewStd("b", 2));
            s->ConnectAdd(NewStd("a", 1));
            s->ConnectAdd(NewStd("b", 2));
            s->ChildAt(0)->TagValueAt(StdHCell::kCount)->LinksM().Add(*t->ChildAt(1));
            ASSERT_TRUE(s->ExportHiearchyChunks(true)) << name;
        }
        std::string opened = source;
        if (!name.empty()) {
            std::filesystem::rename(source, name);
            opened = name;
        }
        NewSession();
        TheTestSysIO().Reset();
        GCell* doc = Open(opened);
        ASSERT_NE(doc, nullptr) << name;
        ASSERT_EQ(doc->ChildCount(), 2) << name;
        const Synapser* links = doc->ChildAt(0)->TagValueAt(StdHCell::kCount)->Links();
        ASSERT_NE(links, nullptr) << name;
        ASSERT_EQ(links->Count(), 1) << name;
        EXPECT_EQ(links->Target(0), doc->ChildAt(1)) << name;
        EXPECT_EQ(GCell::s_gcelltable.Count(), 1) << name;
        EXPECT_EQ(TheTestSysIO().dialogTitles.Count(), 0) << name;  // no file was asked for
    }
}

// The committed documents of the fuzz corpus were saved on Linux: every build writes the same
// bytes for the same cells and reads them back as they are (the Windows build under wine too).
TEST_F(DocumentTest, DocumentBytesAreTheSameOnEverySystem)
{
    const std::filesystem::path corpus = KALDO_CELL_CORPUS_DIR;
    const std::vector<unsigned char> committed = FileBytes((corpus / "ChunkFileFuzz" / "boxes").string());
    ASSERT_FALSE(committed.empty()) << corpus;

    NewSession();
    const std::string path = File("boxes.kaldo");
    GCell* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    AddLinkedBoxes(*doc);
    ASSERT_TRUE(doc->ExportHiearchyChunks(true));
    EXPECT_EQ(HexOf(FileBytes(path)), HexOf(committed));

    const std::string copy = File("copy.kaldo");
    ASSERT_TRUE(WriteTestFile(copy, std::string(committed.begin(), committed.end())));
    NewSession();
    GCell* loaded = Open(copy);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->ChildCount(), 2);
    ASSERT_TRUE(loaded->ExportHiearchyChunks(true));
    EXPECT_EQ(HexOf(FileBytes(copy)), HexOf(committed));
}
