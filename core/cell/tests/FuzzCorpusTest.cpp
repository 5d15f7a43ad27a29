// Writes the seed corpora of the cell layer's fuzz targets from the cell module's own classes
// when KALDO_FUZZ_CORPUS names the source tree (KALDO_FUZZ_CORPUS=$PWD
// ./build/test/core/cell/cell_tests --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include "core/cell/args/Arguments.h"
#include "core/cell/args/ParameterMap.h"
#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/gates/DragDropGate.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Base64.h"
#include "testing/cells/CellTableEnvironment.h"
#include "testing/cells/DocumentCells.h"
#include "testing/cells/TestWindow.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include "testing/sanitizer/TestEnv.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = SeedBytes;

class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("core/cell/fuzz/corpus/") {}
    void SetUp() override
    {
        FuzzCorpusFixture::SetUp();
        // Each test starts from a freshly reset SysIO, which is shared, so nothing set up by an
        // earlier test reaches the written seeds.
        TheTestSysIO().Reset();
    }
};

// The cell's stream; empty when the class writes none.
Bytes ExportOf(const Cell& cell)
{
    // A refused export gives an empty vector instead of failing, so a caller that appends the
    // result still writes a seed, made of its prefix alone.
    MemBlock block;
    MemBlockWriter writer(block);
    if (!cell.Export(writer, true)) return {};
    return BlockBytes(block);
}

// The cell module's classes whose factory makes a cell.
std::vector<std::pair<unsigned long long, const char*>> ModuleClasses()
{
    // Fills a list of its own from the module's registration function, so classes registered
    // elsewhere in the executable get no seed.
    CellClassList list;
    AddCellModuleClasses(list);
    std::vector<std::pair<unsigned long long, const char*>> out;
    for (int i = 0; i < list.Count(); ++i) {
        // Some factories return null; those classes are left out, and the delete below does
        // nothing for them.
        Cell* cell = list[i].descriptor.Create();
        if (cell) out.emplace_back(list[i].key, list[i].name);
        delete cell;
    }
    // Sorting puts the classes in key order, whatever order they were registered in.
    std::sort(out.begin(), out.end());
    return out;
}

// A class key as the cell-stream target reads it.
Bytes KeyBytes(unsigned long long key)
{
    Bytes b;
    // Lowest byte first on every host: key 0x0102030405060708 becomes 08 07 06 05 04 03 02 01.
    for (int i = 0; i < 8; ++i) b.push_back((unsigned char)(key >> (8 * i)));
    return b;
}

// Encodes group by group and joins the results; empty input gives an empty string.
std::string Base64Of(const Bytes& bytes)
{
    std::string text;
    // Base64 turns up to three bytes into four characters; the fifth element holds the zero at
    // which += stops reading.
    char quad[5] = {};
    // The loop header has no step because the encoder's return value is the step: the number of
    // source bytes it consumed. The remaining length goes in with each call, so the last group may
    // be shorter.
    for (size_t at = 0; at < bytes.size();) {
        at += Base64_EncodeChunk<char>(quad, bytes.data() + at, bytes.size() - at);
        text += quad;
    }
    return text;
}

// Saves the cell through a real HddGate and reads the file back, so the bytes are what the gate
// writes and not a format rebuilt here. EXPECT is used because ASSERT cannot stand in a function
// that returns a value; after a failure the code runs on and returns what it could read.
Bytes SingleChunkFile(const Cell& cell)
{
    ChunkList list;
    EXPECT_TRUE(AppendSingleCellChunk(list, cell, false));
    // The process id keeps test processes running at the same time off each other's file. Calls
    // within one process share the name, which works because each call removes its file before
    // returning.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kaldo-single-" + std::to_string(TestProcessId()))).string();
    HddGate gate{DynamicString<char>(path.c_str())};
    EXPECT_TRUE(gate.SaveChunks(list));
    const std::string text = ReadTestFile(path);
    std::filesystem::remove(path);
    return Bytes(text.begin(), text.end());
}

}  // namespace

TEST_F(FuzzCorpus, CellStreamAndParameterMap)
{
    const auto classes = ModuleClasses();
    for (size_t i = 0; i < classes.size(); ++i) {
        // Created by key through the class registry, unlike the descriptors used in ModuleClasses,
        // so the assertion also shows that every listed class is registered.
        Cell* cell = Cell::CreateByKey(classes[i].first);
        ASSERT_NE(cell, nullptr) << classes[i].second;
        const Bytes body = ExportOf(*cell);
        delete cell;
        // Both seeds carry the same body and differ in the version byte only. The layout is eight
        // key bytes, one version byte, then the cell's stream.
        for (unsigned char version : {0, 1}) {
            Bytes seed = KeyBytes(classes[i].first);
            seed.push_back(version);
            seed.insert(seed.end(), body.begin(), body.end());
            Write("CellStreamFuzz", std::string(classes[i].second) + (version ? "-older" : ""), seed);
        }
    }
    // A tree with values of every kind and a link at the top level.
    StdHCell tree;
    // The cast is unchecked: it relies on the name tag holding a StringCell, as the next line
    // relies on the count tag holding an IntCell.
    static_cast<StringCell*>(tree.TagValueAt(StdHCell::kName)->Value())->Ini(DynamicString<char>("root"));
    static_cast<IntCell*>(tree.TagValueAt(StdHCell::kCount)->Value())->Ini(12);
    tree.TagValueAt(StdHCell::kCount)->LinksM().Add(*tree.TagAt(StdHCell::kName));
    // The result serves only the assertion: the key written below must be one of the module's
    // classes.
    const auto at =
        std::find_if(classes.begin(), classes.end(), [](const auto& c) { return c.first == StdHCell::kShortKey; });
    ASSERT_NE(at, classes.end());
    const Bytes body = ExportOf(tree);
    Bytes seed = KeyBytes(StdHCell::kShortKey);
    seed.push_back(0);
    seed.insert(seed.end(), body.begin(), body.end());
    // The 9 equals the length of the prefix, eight key bytes plus the version; the map seeds below
    // have a one-byte prefix and pass 1.
    WriteWithDamage("CellStreamFuzz", "StdHCell-with-link", seed, 9);

    ParameterMap map;
    const Bytes mapBody = ExportOf(map);
    for (unsigned char version : {0, 1}) {
        // Braces make a vector of one element with this value; parentheses would make it a length.
        Bytes m{version};
        m.insert(m.end(), mapBody.begin(), mapBody.end());
        WriteWithDamage("ParameterMapFuzz", version ? "empty-older" : "empty", m, 1);
    }
    // A well-formed stream of another class, offered where a map is expected.
    ParameterMapItem item;
    const Bytes itemBody = ExportOf(item);
    Bytes one{0};
    one.insert(one.end(), itemBody.begin(), itemBody.end());
    Write("ParameterMapFuzz", "item-as-map", one);
}

TEST_F(FuzzCorpus, ChunkFilesAndDocuments)
{
    // Unlike the name in SingleChunkFile this one has no process id: the path ends up in the saved
    // bytes, and a changing one would change the seeds with every run.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "kaldo-fuzz-corpus";  // the path is in the files
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "doc.kaldo").string();
    ClassTableGuard guard(false);
    // The constructor enters the cell in the gate-cell table, which then owns it. The result of
    // new can therefore be dropped and the cell looked up by an equal key.
    new GCell(HddGateKey(path.c_str()));
    GCell* doc = GCell::s_gcelltable.FindCell(HddGateKey(path.c_str()));
    ASSERT_NE(doc, nullptr);
    StdHCell* a = new StdHCell();
    StdHCell* b = new StdHCell();
    static_cast<StringCell*>(a->TagValueAt(StdHCell::kName)->Value())->Ini(DynamicString<char>("a"));
    doc->ConnectAdd(a);
    doc->ConnectAdd(b);
    b->ConnectAdd(new StdHCell());
    // A link between siblings, so the saved tree has a reference in addition to its nesting.
    a->TagValueAt(StdHCell::kCount)->LinksM().Add(*b);
    ASSERT_TRUE(doc->ExportHiearchyChunks(true));
    const std::string plain = ReadTestFile(path);
    const Bytes file(plain.begin(), plain.end());
    WriteWithDamage("ChunkFileFuzz", "tree", file);
    // The leading byte is 0 for a file saved without a password and 1 for the one saved with a
    // password below.
    Bytes document{0};
    document.insert(document.end(), file.begin(), file.end());
    WriteWithDamage("HddGateFuzz", "tree", document, 1);

    ChunkList list;
    ASSERT_TRUE(doc->ExportChunks(list, true));
    // This gate writes to the same path and replaces the plain file, so the plain bytes have to be
    // read before it saves.
    HddGate secret{DynamicString<char>(path.c_str()), DynamicString<char>("fuzz password")};
    ASSERT_TRUE(secret.SaveChunks(list));
    const std::string enciphered = ReadTestFile(path);
    Bytes withPassword{1};
    withPassword.insert(withPassword.end(), enciphered.begin(), enciphered.end());
    WriteWithDamage("HddGateFuzz", "tree-password", withPassword, 1);
    Write("HddGateFuzz", "empty", Bytes{0});

    const Bytes single = SingleChunkFile(IntCell(7));
    Write("ChunkFileFuzz", "single-int", single);
    std::filesystem::remove_all(dir);
}

// The shapes of the document tests: a box with a child whose tag links other boxes, a tag
// without a value, links inside the document and into another one.
TEST_F(FuzzCorpus, DocumentShapes)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kaldo-fuzz-corpus";
    std::filesystem::create_directories(dir);
    ClassTableGuard guard(false);
    // The former factory is kept and put back once the documents are saved, before the loop whose
    // ASSERT could leave the test early.
    const TestMaterialCell::MaterialFactory factory = TestMaterialCell::SetMaterialFactory(nullptr);
    // Registers a document under a path in dir, lets build fill it, saves it and returns the
    // file's bytes. Since build is a plain function pointer, the lambdas passed in cannot capture
    // anything.
    auto save = [&](const char* name, void (*build)(GCell&)) {
        const std::string path = (dir / name).string();
        new GCell(HddGateKey(path.c_str()));
        GCell* doc = GCell::s_gcelltable.FindCell(HddGateKey(path.c_str()));
        EXPECT_NE(doc, nullptr);
        // EXPECT does not stop the lambda, so a missing document needs its own way out; the empty
        // result is caught by the assertion in the loop below.
        if (!doc) return Bytes();
        build(*doc);
        EXPECT_TRUE(doc->ExportHiearchyChunks(true));
        const std::string text = ReadTestFile(path);
        return Bytes(text.begin(), text.end());
    };
    const Bytes boxes = save("boxes.kaldo", AddLinkedBoxes);
    const Bytes material = save("material.kaldo", [](GCell& doc) {
        TestMaterialCell* cell = new TestMaterialCell();
        static_cast<IntCell*>(cell->TagValueAt(TestMaterialCell::kCount)->Value())->Ini(3);
        doc.ConnectAdd(cell);
        doc.ConnectAdd(new TestMaterialCell());
    });
    // The bytes are not needed, but the document must be in the table before links.kaldo is built,
    // because that builder looks it up as its foreign target.
    save("site.kaldo", [](GCell& doc) { doc.ConnectAdd(new StdHCell()); });
    const Bytes links = save("links.kaldo", [](GCell& doc) {
        StdHCell* a = new StdHCell();
        StdHCell* b = new StdHCell();
        doc.ConnectAdd(a);
        doc.ConnectAdd(b);
        b->ConnectAdd(new StdHCell());
        Tag* count = a->TagValueAt(StdHCell::kCount);
        count->LinksM().Add(*b);
        // Reaches the child connected to b just above; the target is a tag, while the other links
        // point at cells.
        count->LinksM().Add(*b->ChildAt(0)->TagAt(StdHCell::kName));
        count->LinksM().Add(doc);
        // Spelled out again because a lambda without captures cannot see dir. Both spellings must
        // give the same key, or the lookup finds nothing and the foreign link is silently left
        // out.
        const std::string site = (std::filesystem::temp_directory_path() / "kaldo-fuzz-corpus/site.kaldo").string();
        if (GCell* other = GCell::s_gcelltable.FindCell(HddGateKey(site.c_str())))
            count->LinksM().Add(*other->ChildAt(0));
    });
    TestMaterialCell::SetMaterialFactory(factory);
    // The first element names the pair type and the bare braces after it follow it; the pairs
    // refer to the byte vectors without copying them.
    for (const auto& [name, bytes] :
         {std::pair<const char*, const Bytes&>{"boxes", boxes}, {"material", material}, {"links", links}}) {
        ASSERT_FALSE(bytes.empty()) << name;
        WriteWithDamage("ChunkFileFuzz", name, bytes);
        Bytes document{0};
        document.insert(document.end(), bytes.begin(), bytes.end());
        Write("HddGateFuzz", name, document);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(FuzzCorpus, ClipboardAndDropFiles)
{
    DblCell dbl;
    dbl.Ini(2.5);
    Vec3DCell vec;
    vec.Ini(Vec3<double>(1, -2, 3.5));
    StringCell text;
    text.Ini(DynamicString<char>("text"));
    const Bytes intFile = SingleChunkFile(IntCell(7));
    const Bytes dblFile = SingleChunkFile(dbl);
    const Bytes vecFile = SingleChunkFile(vec);
    const Bytes textFile = SingleChunkFile(text);
    auto asText = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // The clipboard seeds are the chunk files as Base64 text, while the drop seeds below are the
    // same files as raw bytes.
    Write("ClipboardGateFuzz", "int", asText(Base64Of(intFile)));
    Write("ClipboardGateFuzz", "double", asText(Base64Of(dblFile)));
    Write("ClipboardGateFuzz", "vector", asText(Base64Of(vecFile)));
    Write("ClipboardGateFuzz", "plain-text", asText("a plain text"));
    const std::string b64 = Base64Of(vecFile);
    // Half the text, rounded down: of 41 characters the first 20 stay.
    Write("ClipboardGateFuzz", "cut", asText(b64.substr(0, b64.size() / 2)));
    // One more character after a complete encoding, behind any padding it has.
    Write("ClipboardGateFuzz", "padded-wrong", asText(b64 + "A"));
    WriteWithDamage("DragDropGateFuzz", "int", intFile);
    WriteWithDamage("DragDropGateFuzz", "double", dblFile);
    Write("DragDropGateFuzz", "vector", vecFile);
    Write("DragDropGateFuzz", "string", textFile);
}

TEST_F(FuzzCorpus, CommandLines)
{
    const char* const lines[] = {
        "-cell_list -admin_service p 1 -kaldo_ver 5 -platf a b c -window_pos 1 2 -debug -drop",
        "x \"-debug\" y \"-drop\"",
        "-window_pos 10 -20 -debug",
        "-admin_service big_20dog 1234",
        "-kaldo_ver 5.51_20beta",
        "-platf LW 2020 mac -drop",
    };
    int n = 0;
    // Each line gives two seeds: byte 0 with the line as typed, and byte 1 with the word that
    // Arguments exports for it under a key.
    for (const char* line : lines) {
        Bytes plain{0};
        plain.insert(plain.end(), line, line + std::strlen(line));
        Write("ArgumentsFuzz", "line" + std::to_string(n), plain);
        Arguments args(0, static_cast<const char**>(nullptr), nullptr);
        // The arguments start out with none and take the line here, so this has to come before the
        // export.
        args.Ini(DynamicString<char>(line), nullptr);
        DynamicString<char> word;
        args.Export(word, "key");
        Bytes enciphered{1};
        enciphered.insert(enciphered.end(), word.Text(), word.Text() + word.Length());
        Write("ArgumentsFuzz", "word" + std::to_string(n), enciphered);
        ++n;
    }
}
