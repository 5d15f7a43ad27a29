// The arc tool's model: tags, lookups, old data, modes, handle sets and their placement.
#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/Constr.h"
#include "core/tools/ArcTool.h"
#include "testing/host/BlockBytes.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

static_assert(ArcTool::kShortKey == 0x2211fb2c6da7b762ULL);
static_assert(ArcTool::kBaseShortKey == CsTool::kShortKey);
static_assert(ArcTool::kTagCount == 17);
static_assert(ArcTool::kMode == 15 && ArcTool::kSize == 16);
static_assert(Opt::kArcSize == 8);

namespace {

using V3 = Vec3<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kS2 = std::sqrt(2.0);

class ArcToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

// A framed tool, phased, in the mode with the arc R, A about the origin.
void Build(ArcTool& tool, int mode, double R, double A)
{
    SetWorldXyWorkUcs(tool);
    tool.SetRadiusDirt(R);
    tool.SetAngleDirt(A);
    SetTagInt(tool, ArcTool::kMode, mode);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
}

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

V3 Pos(const SObject<CsHnd>& h) { return h.Obj()->m_pos; }

}  // namespace

TEST_F(ArcToolTest, NewToolTagsDefaultsAndLookups)
{
    std::unique_ptr<Cell> cell(Cell::CreateByKey(ArcTool::kShortKey));
    ArcTool* made = dynamic_cast<ArcTool*>(cell.get());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->FullKey(), "ArcTool");
    EXPECT_EQ(made->BaseShortKey(), CsTool::kShortKey);
    const ArcTool& tool = *made;
    ASSERT_EQ(tool.TagCount(), 17);
    EXPECT_EQ(tool.TagAt(15)->Name(), DynamicString<char>("Mode"));
    EXPECT_EQ(tool.TagValueAt(15)->Value()->ShortKey(), ec_TArcMode::kShortKey);
    EXPECT_EQ(tool.TagAt(16)->Name(), DynamicString<char>("Size"));
    EXPECT_EQ(tool.TagValueAt(16)->Value()->ShortKey(), ArcToolSize::kShortKey);

    // A fresh tool: mode 0, no arc, unphased, no handles.
    EXPECT_EQ(tool.TagValueAt(ArcTool::kMode)->Int(), 0);
    EXPECT_EQ(tool.RadiusValue(), 0.0);
    EXPECT_EQ(tool.AngleValue(), 0.0);
    EXPECT_EQ(tool.PhaseValue(), 0);
    EXPECT_FALSE(tool.IsValidArc());
    EXPECT_FALSE(tool.IsPivot());
    EXPECT_EQ(tool.PivotHnd(), nullptr);
    // A registry cell of the mode starts at -1.
    std::unique_ptr<Cell> mode(ec_TArcMode::Create());
    EXPECT_EQ(static_cast<ec_TArcMode*>(mode.get())->Int(), -1);

    EXPECT_EQ(ArcTool::StatTagFind("Size"), 16);
    EXPECT_EQ(ArcTool::StatTagFind("Mode"), 15);
    EXPECT_EQ(ArcTool::StatTagFind("Phase"), CsTool::kPhase);
    EXPECT_EQ(ArcTool::StatTagFind("Fix"), 0);
    EXPECT_EQ(ArcTool::StatTagFind("Radius"), -1);
    EXPECT_EQ(ArcTool::StatTagFind(nullptr), -1);

    // The defaults: the size record's, mode 0, then the base's ("Phase" 0).
    made->SetRadiusDirt(3.0);
    made->SetAngleDirt(-1.0);
    SetTagInt(*made, ArcTool::kMode, 2);
    SetTagInt(*made, CsTool::kPhase, 1);
    made->DefaultTags();
    EXPECT_EQ(made->RadiusValue(), 0.0);
    EXPECT_EQ(made->AngleValue(), 0.0);
    EXPECT_EQ(made->TagValueAt(ArcTool::kMode)->Int(), 0);
    EXPECT_EQ(made->PhaseValue(), 0);
}

TEST_F(ArcToolTest, SizeFollowsTheOptionsTreeArcSize)
{
    // Every arc tool is bound to the options' one "ArcSize" at construction: what the focused
    // tool sizes becomes the stored size, and every tool made later starts from it.
    Opt* opt = g_opt.Obj();
    const Tag* stored = opt->TagValueAt(Opt::kArcSize);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Name(), DynamicString<char>("ArcSize"));
    ArcTool first;
    first.FocusOptTags();
    first.SetRadiusDirt(1.5);
    first.SetAngleDirt(0.75);
    opt->Refresh();
    const HCell* record = static_cast<const HCell*>(stored->Value());
    EXPECT_EQ(static_cast<const DblCell*>(record->TagValueAt(ArcToolSize::kRadius)->Value())->Value(), 1.5);
    EXPECT_EQ(static_cast<const DblCell*>(record->TagValueAt(ArcToolSize::kAngle)->Value())->Value(), 0.75);
    ArcTool later;
    EXPECT_EQ(later.RadiusValue(), 1.5);
    EXPECT_EQ(later.AngleValue(), 0.75);
}

TEST_F(ArcToolTest, LegacyTagsOf52036ReadIntoSize)
{
    ArcTool tool;
    struct Row {
        double version;
        const char* name;
        unsigned long long key;
        int keyed;
        int unkeyed;
    };
    const Row rows[] = {
        {5.2036, "But2d", IntCell::kShortKey, 0, 0},      {5.2036, "Radius", DistCell::kShortKey, 1, 1},
        {5.2036, "Angle", DblCell::kShortKey, 2, 2},      {5.2, "Spiral", IntCell::kShortKey, 3, 3},
        {5.2036, "RadiusEnd", DblCell::kShortKey, 4, 4},  {5.2037, "Radius", DistCell::kShortKey, -1, -1},
        {5.2036, "Radius", StringCell::kShortKey, -1, 1}, {5.2036, "Size", DistCell::kShortKey, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.version));
        EXPECT_EQ(tool.LegacyTagFindByVerNameKey(r.version, r.name, r.key, DBL_MAX), r.keyed);
        EXPECT_EQ(tool.LegacyTagFindByVerName(r.version, r.name, DBL_MAX), r.unkeyed);
    }
    // A candidate not closer than best is no answer.
    EXPECT_EQ(tool.LegacyTagFindByVerName(5.2, "Radius", 0.003), -1);

    // Old data: "Radius" and "Angle" as top-level records land in the size record.
    auto putText = [](std::vector<unsigned char>& out, const char* text) {
        const std::string s(text);
        PutLE(out, int32_t(s.size()));
        for (char c : s) PutLE(out, int16_t((signed char)c));
    };
    auto putDbl = [&](std::vector<unsigned char>& out, const char* name, unsigned long long key, double v) {
        std::vector<unsigned char> data;
        putText(data, "");
        PutLE(data, std::bit_cast<unsigned long long>(v));
        data.push_back(0);
        putText(out, name);
        PutLE(out, key);
        PutLE(out, (unsigned long long)data.size());
        out.insert(out.end(), data.begin(), data.end());
    };
    std::vector<unsigned char> bytes;
    PutLE(bytes, int32_t(3));
    putDbl(bytes, "Radius", DistCell::kShortKey, 2.5);
    putDbl(bytes, "Angle", DblCell::kShortKey, 1.25);
    // The depth choice of the same data goes to the base's "DepthType".
    std::vector<unsigned char> data;
    putText(data, "");
    PutLE(data, int32_t(1));
    data.push_back(0);
    putText(bytes, "But2d");
    PutLE(bytes, IntCell::kShortKey);
    PutLE(bytes, (unsigned long long)data.size());
    bytes.insert(bytes.end(), data.begin(), data.end());
    ASSERT_EQ(tool.DepthTypeValue(), -1);
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
    ASSERT_TRUE(tool.Import(reader, kCellUnversionedVersion, nullptr));
    EXPECT_EQ(tool.RadiusValue(), 2.5);
    EXPECT_EQ(tool.AngleValue(), 1.25);
    EXPECT_EQ(tool.DepthTypeValue(), 1);
}

TEST_F(ArcToolTest, ChangeModeFoldsAndDirtiesChangeRadiusWaits)
{
    ArcTool tool;
    Build(tool, 0, 2.0, VEC_PI / 2);
    struct Row {
        int given;
        int stored;
    };
    const Row rows[] = {{-1, 2}, {4, 1}, {1, 1}, {3, 0}, {-4, 2}};
    for (const Row& r : rows) {
        tool.ChangeMode(r.given);
        EXPECT_EQ(tool.TagValueAt(ArcTool::kMode)->Int(), r.stored) << r.given;
        // The rebuild ran in the same call: the new set exists, the tool is clean.
        EXPECT_EQ(tool.m_startFwdHnd.Obj() != nullptr, r.stored == 1) << r.given;
        EXPECT_FALSE(tool.IsDirty());
    }

    // The same mode rebuilds nothing.
    const CsHnd* before = tool.m_startHnd.Obj();
    tool.ChangeMode(2);
    EXPECT_EQ(tool.m_startHnd.Obj(), before);

    // A new radius moves nothing until the refresh.
    const V3 start = Pos(tool.m_startHnd);
    tool.ChangeRadius(3.0);
    EXPECT_EQ(tool.RadiusValue(), 3.0);
    ExpectNear(Pos(tool.m_startHnd), start);
    tool.Refresh();
    ExpectNear(Pos(tool.m_startHnd), V3(3, 0, 0));
}

TEST_F(ArcToolTest, IsValidArcNeedsPhaseRadiusAndAngle)
{
    struct Row {
        int phase;
        double R;
        double A;
        bool valid;
    };
    const Row rows[] = {
        {1, 2.0, 1.0, true},
        {0, 2.0, 1.0, false},
        {1, 0.000005, 1.0, false},
        {1, 2.0, 0.000005, false},
        {1, 2.0, -0.000005, false},
        {1, 2.0, -1.0, true},
        {1, 0.00002, 0.00002, true},
        // A stored size that is not finite reads as 0.
        {1, kNaN, 1.0, false},
        {1, 2.0, kInf, false},
        {1, kInf, 1.0, false},
    };
    for (const Row& r : rows) {
        ArcTool tool;
        tool.SetRadiusDirt(r.R);
        tool.SetAngleDirt(r.A);
        SetTagInt(tool, CsTool::kPhase, r.phase);
        EXPECT_EQ(tool.IsValidArc(), r.valid) << r.phase << " " << r.R << " " << r.A;
    }
    EXPECT_EQ(ArcTool::kTol, 9.999999747378752e-6);
}

TEST_F(ArcToolTest, HandleSetsPerMode)
{
    struct Want {
        const SObject<CsHnd> ArcTool::*slot;
        int priority;
        const SObject<CsHnd> ArcTool::*anchor;
    };
    using T = ArcTool;
    const std::vector<Want> modes[3] = {
        {{&T::m_centreHnd, 0, nullptr},
         {&T::m_startHnd, 3, &T::m_endHnd},
         {&T::m_endHnd, 2, &T::m_startHnd},
         {&T::m_midHnd, 1, nullptr}},
        {{&T::m_centreHnd, 1, nullptr},
         {&T::m_startHnd, 7, &T::m_endHnd},
         {&T::m_endHnd, 6, &T::m_startHnd},
         {&T::m_startBackHnd, 5, &T::m_startHnd},
         {&T::m_startFwdHnd, 4, &T::m_startHnd},
         {&T::m_endBackHnd, 3, &T::m_endHnd},
         {&T::m_endFwdHnd, 2, &T::m_endHnd}},
        {{&T::m_centreHnd, 1, nullptr},
         {&T::m_startHnd, 4, &T::m_centreHnd},
         {&T::m_endHnd, 3, &T::m_centreHnd},
         {&T::m_midHnd, 2, &T::m_centreHnd}},
    };
    const SObject<CsHnd> ArcTool::*active[3] = {&T::m_endHnd, &T::m_endHnd, &T::m_startHnd};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        ArcTool tool;
        Build(tool, m, 0.0, 0.0);
        // The arc's handles stand together in the handle list, in creation order (the base adds
        // its own around them).
        int base = 0;
        while (base < tool.m_hnds.Count() && tool.m_hnds[base]->Obj() != tool.m_centreHnd.Obj()) ++base;
        ASSERT_LE(base + int(modes[m].size()), tool.m_hnds.Count());
        for (int i = 0; i < int(modes[m].size()); ++i) {
            const Want& w = modes[m][i];
            const CsHnd* h = (tool.*w.slot).Obj();
            ASSERT_NE(h, nullptr) << i;
            EXPECT_EQ(tool.m_hnds[base + i]->Obj(), h) << i;
            EXPECT_EQ(h->m_priority, w.priority) << i;
            EXPECT_EQ(h->m_type, w.slot == &T::m_centreHnd ? 0x400020u : 0u) << i;
            const RayUcsConstr* c = dynamic_cast<const RayUcsConstr*>(h->m_constr.Obj());
            if (!w.anchor) {
                EXPECT_EQ(h->m_constr.Obj(), nullptr) << i;
            } else {
                ASSERT_NE(c, nullptr) << i;
                EXPECT_EQ(c->Pivot(), (tool.*w.anchor).Obj()->m_pos) << i;
            }
        }
        EXPECT_EQ(tool.m_activeHnd.Obj(), (tool.*active[m]).Obj());
        EXPECT_EQ(tool.PivotHnd(), tool.m_centreHnd.Obj());
        // Handles of the other modes stay empty.
        const int total = (tool.m_centreHnd ? 1 : 0) + (tool.m_startHnd ? 1 : 0) + (tool.m_endHnd ? 1 : 0) +
                          (tool.m_midHnd ? 1 : 0) + (tool.m_startBackHnd ? 1 : 0) + (tool.m_startFwdHnd ? 1 : 0) +
                          (tool.m_endFwdHnd ? 1 : 0) + (tool.m_endBackHnd ? 1 : 0);
        EXPECT_EQ(total, int(modes[m].size()));
    }

    // A stored mode outside 0 to 2 rebuilds as 0; Reset empties every holder and drops their
    // entries.
    ArcTool tool;
    Build(tool, 7, 1.0, 1.0);
    const int count = tool.m_hnds.Count();
    EXPECT_EQ(tool.ModeValue(), 0);
    ASSERT_NE(tool.m_midHnd.Obj(), nullptr);
    EXPECT_EQ(tool.m_startFwdHnd.Obj(), nullptr);
    tool.ResetArcHnd();
    EXPECT_FALSE(tool.IsPivot());
    EXPECT_EQ(tool.m_midHnd.Obj(), nullptr);
    EXPECT_EQ(tool.m_hnds.Count(), count - 4);
}

TEST_F(ArcToolTest, PlacementFromRadiusAndAngle)
{
    // R 2, A pi/2 about the origin in each mode.
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        ArcTool tool;
        Build(tool, m, 2.0, VEC_PI / 2);
        ExpectNear(Pos(tool.m_startHnd), V3(2, 0, 0));
        ExpectNear(Pos(tool.m_endHnd), V3(0, 2, 0));
        if (m != 1) ExpectNear(Pos(tool.m_midHnd), V3(kS2, kS2, 0));
        EXPECT_TRUE(tool.IsValidArc());
    }
    // A negative sweep: the end at -y, the forward tangent handle on -y too.
    ArcTool tool;
    Build(tool, 1, 2.0, -VEC_PI / 2);
    ExpectNear(Pos(tool.m_endHnd), V3(0, -2, 0));
    const double d = std::sqrt(8.0) / 3.0;
    ExpectNear(Pos(tool.m_startFwdHnd), V3(2, -d, 0));
    ExpectNear(Pos(tool.m_startBackHnd), V3(2, d, 0));
    // The end's tangent continues the arc: along +x at (0, -2).
    ExpectNear(Pos(tool.m_endFwdHnd), V3(-d, -2, 0));
    ExpectNear(Pos(tool.m_endBackHnd), V3(d, -2, 0));
    // And positive: the forward handles point at the tangents' crossing (2, 2).
    ArcTool pos;
    Build(pos, 1, 2.0, VEC_PI / 2);
    ExpectNear(Pos(pos.m_startFwdHnd), V3(2, d, 0));
    ExpectNear(Pos(pos.m_endBackHnd), V3(d, 2, 0));

    // The radius step keeps the middle and the end at R from the centre handle; the angle step
    // only turns them.
    ArcTool moved;
    Build(moved, 0, 2.0, VEC_PI);
    moved.m_centreHnd.Obj()->m_pos = V3(1, 0, 0);
    moved.ChangeRadius(2.0);
    moved.Refresh();
    ExpectNear(Pos(moved.m_startHnd), V3(2, 0, 0));
    ExpectNear(Pos(moved.m_midHnd),
               V3(1 + 2 * std::cos(std::atan2(2.0, -1.0)), 2 * std::sin(std::atan2(2.0, -1.0)), 0));
    ExpectNear(Pos(moved.m_endHnd), V3(-1, 0, 0));
}

TEST_F(ArcToolTest, WithoutAFrameNothingIsPlaced)
{
    ArcTool tool;
    // No work UCS: the rebuild resets and makes nothing, the placements do nothing.
    tool.SetRadiusDirt(2.0);
    SetTagInt(tool, ArcTool::kMode, 1);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
    EXPECT_FALSE(tool.IsPivot());
    EXPECT_EQ(tool.m_startHnd.Obj(), nullptr);
    EXPECT_EQ(tool.PhaseValue(), 1);
}
