// Writes the seed corpus of the panel streams' fuzz target from the registered control and panel
// classes and a few filled controls when KALDO_FUZZ_CORPUS names the source tree
// (KALDO_FUZZ_CORPUS=$PWD ./build/test/core/gx/panel/panel_tests --gtest_filter='FuzzCorpus.*');
// skipped otherwise.
#include "core/cell/stream/CellStream.h"
#include "core/gx/panel/PanelClasses.h"
#include "core/gx/panel/tests/PanKindCells.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = SeedBytes;

// Produces seed files in the layout PanelControlFuzz reads: eight key bytes, one version byte,
// then an exported cell stream. The test first walks the registered classes and writes two seeds
// for each one that makes a cell, then adds controls filled with limits, texts and item values
// that default cells may lack. WriteCell does the packing for both, and either writes the seed
// alone or passes it on to WriteWithDamage.
class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("core/gx/panel/fuzz/corpus/") {}
    void Write(const std::string& name, const Bytes& bytes) { FuzzCorpusFixture::Write(kTarget, name, bytes); }
    static constexpr const char* kTarget = "PanelControlFuzz";
    // The class key as the target reads it, the version byte, then the cell's stream.
    void WriteCell(const std::string& name, const Cell& cell, unsigned char version = 0, bool damage = false)
    {
        MemBlock block;
        MemBlockWriter writer(block);
        // A failed export leaves only WriteCell, so the test fails but still goes on to the
        // remaining seeds.
        ASSERT_TRUE(cell.Export(writer, true)) << name;
        Bytes seed;
        // Lowest byte first, because the target rebuilds the key from byte 7 down to byte 0: key
        // 0x0102 is stored as 02 01 and six zeros.
        for (int i = 0; i < 8; ++i) seed.push_back((unsigned char)(cell.ShortKey() >> (8 * i)));
        seed.push_back(version);
        const Bytes body = BlockBytes(block);
        seed.insert(seed.end(), body.begin(), body.end());
        if (!damage || body.size() < 4) {
            Write(name, seed);
            return;
        }
        // 9 is where the stream starts, after the key and the version byte.
        WriteWithDamage(kTarget, name, seed, 9);
    }
};

}  // namespace

TEST_F(FuzzCorpus, PanelControlStreams)
{
    CellClassList list;
    AddPanelClasses(list);
    AddTestPanelClasses(list);
    int written = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const unsigned long long key = list[i].key;
        if (!Cell::IsInherited(key, ObjPanelControl::kShortKey) && !Cell::IsInherited(key, ObjPanel::kShortKey))
            continue;
        Cell* cell = Cell::CreateByKey(key);
        // A class whose factory makes nothing gets no seed and is not counted in written.
        if (!cell) continue;
        WriteCell(list[i].name, *cell);
        // Byte 1 selects kCellUnversionedVersion from the target's version table; the stream
        // itself is exported just as for byte 0.
        WriteCell(std::string(list[i].name) + "-older", *cell, 1);
        delete cell;
        ++written;
    }
    EXPECT_GT(written, 10);

    IntParamCell range;
    // By the control's constructor rule the range's value becomes the step: 5 here, within -10 to
    // 10.
    range.IniRatio(5, -10, 10);
    WriteCell("int-range", TestIntControl(1, TagPath(), range, "Count", ConditionWrapper()), 0, true);
    DblParamCell dist;
    dist.IniRatio(0.5, 0, 100);
    WriteCell("dbl-range", TestDblControl(2, TagPath(), e_UnitType_Distance, dist, "Length", ConditionWrapper()), 0,
              true);
    WriteCell("enum-texts",
              TestEnumControl(3, TagPath(), e_EnumControlType_List, PanStrItems{"Red", nullptr, "Blue"}, "Colour",
                              ConditionWrapper()),
              0, true);
    // The leading 4 counts the arguments after it, two texts and two values; the single pair below
    // passes 2.
    WriteCell("enum-int-values",
              TestEnumControl(4, TagPath(), e_EnumControlType_List, PanStrValItems<int, IntCell>(4, "One", 1, "Two", 2),
                              "Pick", ConditionWrapper()),
              0, true);
    WriteCell("enum-dbl-values",
              TestEnumControl(5, TagPath(), e_EnumControlType_List, PanStrValItems<double, DblCell>(2, "Half", 0.5),
                              "Pick", ConditionWrapper()),
              2);
    WriteCell("combo-texts", TestComboControl(6, TagPath(), PanStrItems{"A", "B", ""}, "Combo", ConditionWrapper()), 0,
              true);
    WriteCell("vec3", TestDblVec3Control(7, TagPath(), Vec3DCell::kShortKey, "Where", ConditionWrapper()), 0, true);
    // Version byte 3 makes the target import this stream as version 5.3; the byte 2 used above
    // stands for 5.0.
    WriteCell("vec2", TestIntVec2Control(8, TagPath(), Vec2ICell::kShortKey, "Cell", ConditionWrapper()), 3);
}
