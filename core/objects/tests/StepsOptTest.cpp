// The step options: keys, the sixteen items with their values and defaults, the lookup, the stair
// enumerations, the tool link and the step height's links into the options tree.
#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/Crc.h"
#include "core/foundation/MemBlock.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/UVOpt.h"
#include "core/options/Opt.h"
#include "core/tools/NetTool.h"
#include "testing/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Compile-time checks pin each type's key and its base's key, then four tests drive StepsOpt
// objects made on the stack. Three parallel tables, indexed by tag position, hold the expected
// names, values and kinds, and one helper compares an object with them both when fresh and after
// its defaults are restored. The enumeration test compares cells made from a key with those held
// in the tags. The last two tests follow links whose target can die before the object that points
// to it.
static_assert(StepsOpt::kShortKey == 0xeb3bf67742e92741ull && StepsOpt::kBaseShortKey == HCell::kShortKey);
static_assert(ec_StepsType::kShortKey == 0xe2ef67ad6af52557ull && ec_StepsType::kBaseShortKey == EnumICell::kShortKey);
static_assert(ec_StairPlatf::kShortKey == 0xaa1df377ad97175full &&
              ec_StairPlatf::kBaseShortKey == EnumICell::kShortKey);
static_assert(ec_StairRail::kShortKey == 0x1ee355dd41a8b101ull && ec_StairRail::kBaseShortKey == EnumICell::kShortKey);
static_assert(ec_StairBeam::kShortKey == 0xa7321836b78ae87dull && ec_StairBeam::kBaseShortKey == EnumICell::kShortKey);

namespace {

// Entry i is compared with tag i, so the order is part of the check: BeamOffset stands last and
// the lookup must return 15 for it.
const char* const kNames[16] = {"Geometry",   "Reduce",     "SidesPerSeg", "Type",      "Platf",    "StepDepth",
                                "StepOffset", "StepHeight", "Thickness",   "Rail",      "RailHigh", "RailLow",
                                "RailOffset", "Beam",       "BeamCount",   "BeamOffset"};
// The values as made, which the defaults restore: integers for the enumerations and counts.
const double kValues[16] = {0, 1, 8, 0, 0, 0.3, 0, 0.15, 0.05, 0, 0.86, 0, 0, 0, 1, 0};
// True selects DistAt and SetDistAt, false IntAt and SetIntAt: StepHeight at 7 is compared as the
// double 0.15, SidesPerSeg at 2 as the integer 8.
const bool kIsDist[16] = {false, false, false, false, false, true,  true,  true,
                          true,  false, true,  true,  true,  false, false, true};

void ExpectMadeValues(const StepsOpt& o)
{
    // A wrong count leaves this helper before the loop indexes the tags, but the calling test
    // carries on.
    ASSERT_EQ(o.TagCount(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(std::string(o.TagValueAt(i)->Name().Text()), kNames[i]);
        // No entry of kValues is -1, so getting the second argument back cannot pass for a made
        // value.
        if (kIsDist[i]) EXPECT_DOUBLE_EQ(o.DistAt(i, -1), kValues[i]) << kNames[i];
        else EXPECT_EQ(o.IntAt(i, -1), int(kValues[i])) << kNames[i];
    }
}

}  // namespace

TEST(StepsOpt, ItemsDefaultsAndLookup)
{
    StepsOpt o;
    ExpectMadeValues(o);
    // The tags already exist here, so this repeated call must not add a second set.
    o.AllocTags();
    EXPECT_EQ(o.TagCount(), 16);
    for (int i = 0; i < 16; ++i) {
        // Neither 7.5 nor 2 is a made value of its kind, so an item that DefaultTags missed would
        // show.
        if (kIsDist[i]) ASSERT_TRUE(o.SetDistAt(i, 7.5));
        else ASSERT_TRUE(o.SetIntAt(i, 2));
    }
    o.DefaultTags();
    ExpectMadeValues(o);

    int scratch = 0;
    EXPECT_EQ(StepsOpt::StatTagFind("BeamOffset", scratch), 15);
    EXPECT_EQ(StepsOpt::StatTagFind("Geometry", scratch), 0);
    for (const char* other : {"beamoffset", "Steps", "", "Snap"}) EXPECT_EQ(StepsOpt::StatTagFind(other, scratch), -1);
    EXPECT_EQ(StepsOpt::StatTagFind(nullptr, scratch), -1);
}

TEST(StepsOpt, EnumerationsByRegistryAndTagsAndAShortImport)
{
    struct Case {
        unsigned long long key;
        int count, position;
    } const cases[] = {{ec_StepsType::kShortKey, 3, StepsOpt::kType},
                       {ec_StairPlatf::kShortKey, 4, StepsOpt::kPlatf},
                       {ec_StairRail::kShortKey, 3, StepsOpt::kRail},
                       {ec_StairBeam::kShortKey, 3, StepsOpt::kBeam}};
    StepsOpt o;
    for (const Case& c : cases) {
        std::unique_ptr<Cell> made(Cell::CreateByKey(c.key));
        EnumICell* e = dynamic_cast<EnumICell*>(made.get());
        ASSERT_NE(e, nullptr);
        // A cell straight from the factory holds -1, while the one held by StepsOpt starts at 0.
        EXPECT_EQ(e->Int(), -1);
        EXPECT_EQ(e->Count(), c.count);
        const EnumICell* held = dynamic_cast<const EnumICell*>(o.TagValueAt(c.position)->Value());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->ShortKey(), c.key);
        EXPECT_EQ(held->Int(), 0);

        // Two bytes of a four-byte value: refused, the value kept.
        e->IntM() = 2;
        MemBlock block;
        {
            MemBlockWriter w(block);
            // These bytes differ from the stored 2, so a partial read written into the value would
            // be noticed.
            const unsigned char two[2] = {1, 0};
            ASSERT_TRUE(w.AddRaw(two, 2));
        }
        MemBlockReader r(block);
        EXPECT_FALSE(e->Import(r, 0, nullptr));
        EXPECT_EQ(e->Int(), 2);
    }
}

TEST(StepsOpt, ToolLink)
{
    StepsOpt o;
    EXPECT_FALSE(o.IsCsTool());
    UVOpt notATool;
    // A linked cell is not enough: IsCsTool stays false because UVOpt is not a CsTool.
    o.SetTool(&notATool);
    EXPECT_FALSE(o.IsCsTool());
    {
        NetTool tool;
        o.SetTool(&tool);
        ASSERT_TRUE(o.IsCsTool());
        EXPECT_EQ(&o.ToolCastM<CsTool>(), static_cast<CsTool*>(&tool));
    }
    // The tool is gone: the link reads empty.
    EXPECT_FALSE(o.IsCsTool());
}

TEST(StepsOpt, StepHeightDirtiesTheOptionsTreesItem)
{
    OptionsReset reset;
    Tag* steps = g_opt->TagValueAt(Opt::kSteps);
    ASSERT_NE(steps, nullptr);
    StepsOpt* tree = dynamic_cast<StepsOpt*>(steps->Value());
    ASSERT_NE(tree, nullptr);
    StepsOpt o;
    o.ConnectTagsOpt(*tree);
    Tag* treeHeight = tree->TagValueAt(StepsOpt::kStepHeight);
    Tag* own = o.TagValueAt(StepsOpt::kStepHeight);
    // Starting from a clean tag shows that the later dirty state comes from StepHeightDirtSynap.
    treeHeight->Refresh();
    ASSERT_FALSE(treeHeight->IsDirty());
    {
        StepsOpt gone;
        own->LinksM().Add(*gone.TagValueAt(StepsOpt::kStepHeight));
    }
    // Counted after gone has died, so its stale link is still included; the call must drop that
    // one and keep the rest, for example 2 becoming 1.
    const int links = own->LinksM().Count();
    DistCell* cell = o.StepHeightDirtSynap();
    EXPECT_EQ(cell, own->Value());
    EXPECT_TRUE(treeHeight->IsDirty());
    EXPECT_EQ(own->LinksM().Count(), links - 1);
}
