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

class DocumentTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        TheTestSysIO().Reset();
        m_factory = TestMaterialCell::SetMaterialFactory(nullptr);
    }
    void TearDown() override
    {
        TestMaterialCell::SetMaterialFactory(m_factory);
        TheTestSysIO().Reset();
        GateTest::TearDown();
    }
    std::string File(const char* name) const { return home / name; }
    TempHome home;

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

// Two boxes; the first has a child box and its Box tag links the second box and its Box tag.
void BuildBoxes(GCell& doc)
{
    TestBoxCell* a = new TestBoxCell();
    TestBoxCell* b = new TestBoxCell();
    doc.ConnectAdd(a);
    doc.ConnectAdd(b);
    a->ConnectAdd(new TestBoxCell());
    a->BoxTag()->LinksM().Add(*b);
    a->BoxTag()->LinksM().Add(*b->BoxTag());
}

}  // namespace

// Rebuilding connects the child after the first box's links were read; connecting dirties the Box
// tag, whose links are still waiting for their targets.
TEST_F(DocumentTest, BoxWithAChildAndLinksLoads)
{
    const std::string path = File("boxes.kaldo");
    GCell* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    BuildBoxes(*doc);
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
