// A document holding one cell of every class the executable registers (hierarchical cells as
// children of the root, value cells as tags of a holder) saved, loaded and saved again: the same
// bytes each time, so no class grows a document that is only loaded and saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cell/gates/GCell.h"
#include "core/cell/gates/GateKey.h"
#include "core/cell/model/HCell.h"
#include "core/cell/model/Synapser.h"
#include "core/cell/model/Tag.h"
#include "core/cell/stream/ChunkFile.h"
#include "testing/cells/CellSeeds.h"
#include "testing/cells/MemoryGate.h"

namespace {

const HddGateKey kKey("every-class.kaldo");

std::vector<unsigned char> Save(GCell& doc)
{
    ChunkList list;
    MemoryGate gate;
    if (!doc.ExportChunks(list, true) || !gate.SaveChunks(list)) return {};
    return gate.bytes;
}

// The document the bytes hold, loaded as the gate loads a file.
GCell* Load(const std::vector<unsigned char>& bytes)
{
    MemoryGate gate;
    gate.SetBytes(bytes.data(), bytes.size());
    ChunkList list;
    if (!gate.LoadChunks(list)) return nullptr;
    new GCell(kKey);
    GCellTable::Entry* entry = GCell::s_gcelltable.FindMP(kKey);
    if (!entry || !GCell::Create(entry->second, list)) return nullptr;
    return entry->second.Obj();
}

// The live links of every tag below cell, summed.
int LinkCount(const HCell& cell)
{
    int n = 0;
    for (int i = 0; i < cell.TagCount(); ++i) {
        const Tag* t = cell.TagValueAt(i);
        if (!t) continue;
        if (t->Links()) n += t->Links()->LiveCount();
        if (const HCell* h = dynamic_cast<const HCell*>(t->Value())) n += LinkCount(*h);
    }
    for (int c = 0; c < cell.ChildCount(); ++c)
        if (const HCell* child = cell.ChildAt(c)) n += LinkCount(*child);
    return n;
}

struct EveryClassDocument : ::testing::Test {
    void SetUp() override
    {
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);
    }
    void TearDown() override
    {
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);
    }
};

// A new document of the key, empty, as the table holds it.
GCell* NewDocument()
{
    new GCell(kKey);
    GCellTable::Entry* entry = GCell::s_gcelltable.FindMP(kKey);
    return entry ? entry->second.Obj() : nullptr;
}

// One cell of every registered class that a document holds as a cell (the value classes are
// held as their tags), each a child of the root, in key order.
int AddEveryCell(GCell& doc)
{
    int count = 0, added = 0;
    const LinkedCellModule* modules = LinkedCellModules(count);
    for (int m = 0; m < count; ++m) {
        for (const auto& [key, name] : CreatableClasses(modules[m].add)) {
            Cell* cell = Cell::FindDescriptor(key)->Create();
            if (HCell* h = dynamic_cast<HCell*>(cell)) {
                doc.ConnectAdd(h);
                ++added;
            } else {
                delete cell;
            }
        }
    }
    return added;
}

void NewSession()
{
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);
}

TEST_F(EveryClassDocument, SaveLoadSaveKeepsEveryByte)
{
    GCell* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    const int classes = AddEveryCell(*doc);
    ASSERT_GT(classes, 50);
    const int links = LinkCount(*doc);

    const std::vector<unsigned char> first = Save(*doc);
    ASSERT_FALSE(first.empty());
    std::vector<unsigned char> last = first;
    // Three sessions, each loading what the one before saved.
    for (int round = 1; round <= 3; ++round) {
        NewSession();
        GCell* loaded = Load(last);
        ASSERT_NE(loaded, nullptr) << round;
        EXPECT_EQ(loaded->ChildCount(), classes) << round;
        EXPECT_EQ(LinkCount(*loaded), links) << round;
        const std::vector<unsigned char> again = Save(*loaded);
        EXPECT_EQ(again.size(), first.size()) << round << ", " << classes << " classes";
        EXPECT_TRUE(again == first) << round;
        last = again;
    }
}

// Each class on its own: the document of one cell saves, loads and saves the same bytes, so a
// class that grows or changes is named.
TEST_F(EveryClassDocument, EachClassAloneKeepsItsBytes)
{
    int count = 0;
    const LinkedCellModule* modules = LinkedCellModules(count);
    for (int m = 0; m < count; ++m) {
        for (const auto& [key, name] : CreatableClasses(modules[m].add)) {
            std::unique_ptr<Cell> probe(Cell::FindDescriptor(key)->Create());
            if (!dynamic_cast<HCell*>(probe.get())) continue;
            NewSession();
            GCell* doc = NewDocument();
            ASSERT_NE(doc, nullptr);
            doc->ConnectAdd(static_cast<HCell*>(probe.release()));
            const std::vector<unsigned char> first = Save(*doc);
            ASSERT_FALSE(first.empty()) << name;
            NewSession();
            GCell* loaded = Load(first);
            ASSERT_NE(loaded, nullptr) << name;
            EXPECT_TRUE(Save(*loaded) == first) << name;
        }
    }
}

}  // namespace
