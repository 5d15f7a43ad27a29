// Writes the seed corpus of the edit layer's stored-cell fuzz target from the module's classes
// when KALDO_FUZZ_CORPUS names the source tree (KALDO_FUZZ_CORPUS=$PWD
// ./build/test/core/edit/edit_tests --gtest_filter='FuzzCorpus.*'); skipped otherwise. The
// stream test beside it checks the same round trip the target checks, on every class.
#include "core/cell/model/CellLocation.h"
#include "core/cell/model/HCell.h"
#include "core/cell/model/Synapser.h"
#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "core/edit/EditClasses.h"
#include "core/edit/LoftTool.h"
#include "core/edit/tests/EditFixtures.h"
#include "core/options/Options.h"
#include "core/scene/CSnap.h"
#include "testing/cells/CellSeeds.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = SeedBytes;

constexpr const char* kTarget = "EditCellStreamFuzz";

// The edit module's classes whose factory makes a cell, by key.
std::vector<std::pair<unsigned long long, const char*>> ModuleClasses()
{
    return CreatableClasses(&AddEditModuleClasses);
}

// Whether the cell or a cell in its tags has a link tag: a link never compares equal, so such a
// cell (a utility holding a tool) is checked by its bytes alone.
bool HasExTag(const Cell& cell)
{
    const HCell* h = dynamic_cast<const HCell*>(&cell);
    for (int i = 0; h && i < h->TagCount(); ++i) {
        const BTag* t = h->TagAt(i);
        if (t && t->IsExTag()) return true;
        const Tag* v = dynamic_cast<const Tag*>(t);
        if (v && v->Value() && HasExTag(*v->Value())) return true;
    }
    return false;
}

class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("core/edit/fuzz/corpus/") {}
};

}  // namespace

TEST(EditCellStream, EveryEditClassReadsBackEqual)
{
    const auto classes = ModuleClasses();
    ASSERT_FALSE(classes.empty());
    std::vector<std::unique_ptr<Cell>> cells;
    for (const auto& c : classes) {
        cells.emplace_back(Cell::CreateByKey(c.first));
        ASSERT_NE(cells.back(), nullptr) << c.second;
    }
    for (auto& filled : FilledEditCells()) cells.push_back(std::move(filled));
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell->FullKey());
        const Bytes first = StoredBytesOf(*cell);
        ASSERT_FALSE(first.empty());
        ASSERT_NO_FATAL_FAILURE(ExpectStreamReadsBack(*cell, first, !HasExTag(*cell)));
    }
}

TEST_F(FuzzCorpus, EditCellStreams)
{
    for (const auto& c : ModuleClasses()) {
        std::unique_ptr<Cell> cell(Cell::CreateByKey(c.first));
        ASSERT_NE(cell, nullptr) << c.second;
        Write(kTarget, c.second, CellSeedOf(*cell, 0));
        Write(kTarget, std::string(c.second) + "-older", CellSeedOf(*cell, 1));
    }
    for (const auto& filled : FilledEditCells())
        WriteWithDamage(kTarget, std::string(filled->FullKey()) + "-filled", CellSeedOf(*filled, 0), 9);
    // The loft tool, which the registry does not make, on a snapping engine: its stored tags.
    {
        OptionsReset opts;
        ToolTestScene scene(ToolBranch::LightWave, options.Obj()->snapOptions);
        LoftTool loft(*scene.Engine());
        Write(kTarget, "LoftTool", CellSeedOf(loft, 0));
    }
    // A circle tool's old top-level radii, read as data of 5.0 (where they map into "Size" and
    // "SizeZ") and of 5.3 (where they match nothing), and with the radii of another class.
    struct Legacy {
        const char* name;
        unsigned char version;
        unsigned long long key;
    };
    for (const Legacy& l :
         {Legacy{"CircTool-legacy", 2, DistCell::kShortKey}, Legacy{"CircTool-legacy-newer", 3, DistCell::kShortKey},
          Legacy{"CircTool-legacy-dbl", 2, DblCell::kShortKey}}) {
        Bytes seed;
        PutLE(seed, CircTool::kShortKey);
        seed.push_back(l.version);
        const Bytes stream = CircToolLegacyStream(l.key);
        seed.insert(seed.end(), stream.begin(), stream.end());
        Write(kTarget, l.name, seed);
    }
}
