// Writes the seed corpus of the stored tools' fuzz target from the tools module's classes when
// KALDO_FUZZ_CORPUS names the source tree (KALDO_FUZZ_CORPUS=$PWD
// ./build/test/core/tools/tools_tests --gtest_filter='FuzzCorpus.*'); skipped otherwise. The
// stream test beside it checks the same round trip the target checks, on every class.
#include "core/cell/gates/HddGate.h"
#include "core/cell/model/CellLocation.h"
#include "core/cell/model/HCell.h"
#include "core/cell/model/Synapser.h"
#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/cell/values/ValueCells.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "core/tools/ArcTool.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/CsArea.h"
#include "core/tools/NetTool.h"
#include "core/tools/ProfileTool.h"
#include "core/tools/RectTool.h"
#include "core/tools/RectToolSize.h"
#include "core/tools/RoundTool.h"
#include "core/tools/SegTool.h"
#include "core/tools/ToolClasses.h"
#include "testing/cells/CellSeeds.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = SeedBytes;
using V3d = Vec3<double>;

constexpr const char* kTarget = "ToolCellStreamFuzz";
constexpr const char* kSampleTarget = "HCellVerTestFuzz";

// The tools module's classes whose factory makes a cell, by key.
std::vector<std::pair<unsigned long long, const char*>> ModuleClasses()
{
    return CreatableClasses(&AddToolModuleClasses);
}

// A rectangle size off its defaults, so the seeds carry values that must come back.
void FillRectSize(RectToolSize& r)
{
    static_cast<DblCell*>(r.TagValueAt(RectToolSize::kX)->Value())->ValueM() = 2.5;
    static_cast<DblCell*>(r.TagValueAt(RectToolSize::kSignY)->Value())->ValueM() = -1.0;
}

// Stored rectangle records out of range: signs of 0 and NaN, sizes that are not finite, and (in a
// tool) a mode outside 0 to 2. The tool reads them as +1, 0 and the Corner mode.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void SetSizeItems(RectToolSize& r, double x, double y, double signX, double signY)
{
    const int positions[4] = {RectToolSize::kX, RectToolSize::kY, RectToolSize::kSignX, RectToolSize::kSignY};
    const double values[4] = {x, y, signX, signY};
    for (int k = 0; k < 4; ++k) static_cast<DblCell*>(r.TagValueAt(positions[k])->Value())->ValueM() = values[k];
}

void FillBadRectTool(RectTool& t, int mode)
{
    *t.TagValueAt(RectTool::kMode)->IntM() = mode;
    SetSizeItems(*t.SizeP(), kNaN, -kInf, 0.0, kNaN);
}

// Stored arc records out of range: a mode outside 0 to 2 and a radius or angle that is not
// finite. The tool reads them as the 3 point mode and 0.
void SetArcItems(ArcToolSize& s, double radius, double angle)
{
    static_cast<DblCell*>(s.TagValueAt(ArcToolSize::kRadius)->Value())->ValueM() = radius;
    static_cast<DblCell*>(s.TagValueAt(ArcToolSize::kAngle)->Value())->ValueM() = angle;
}

void FillBadArcTool(ArcTool& t, int mode, double radius, double angle)
{
    *t.TagValueAt(ArcTool::kMode)->IntM() = mode;
    SetArcItems(*t.SizeP(), radius, angle);
}

// Whether the cell has a link tag: a link never compares equal (ExTag), so such a cell is checked
// by its bytes alone.
bool HasExTag(const Cell& cell)
{
    const HCell* h = dynamic_cast<const HCell*>(&cell);
    for (int i = 0; h && i < h->TagCount(); ++i)
        if (h->TagAt(i) && h->TagAt(i)->IsExTag()) return true;
    return false;
}

// A clone option in use: enabled, cloned, three copies.
void FillCloned(CsCloned& c)
{
    *c.TagValueAt(CsCloned::kEnabled)->IntM() = 1;
    *c.TagValueAt(CsCloned::kCloned)->IntM() = 1;
    *c.TagValueAt(CsCloned::kCount)->IntM() = 3;
}

// A segment tool's distance type as its engine constructor sets it (kind 1, adjust 0, range 0).
void FillSegTool(SegTool& t)
{
    HCell* type = static_cast<HCell*>(t.TagValueAt(SegTool::kDistValType)->Value());
    for (int k = 0; k < 3; ++k) *type->TagValueAt(k)->IntM() = k == 0 ? 1 : 0;
}

// A stored chain: three points off their defaults (a weight of 2, a radius, a normal) and an
// absent slot.
void FillChain(ContNetPnt& c)
{
    const Vec3<double> pos[] = {{0, 0, 0}, {2, 0, 0}, {2, 1.5, -0.25}};
    for (int i = 0; i < 3; ++i) {
        NetPnt* p = c.Add(new NetPnt());
        if (!p) return;
        p->SetPos(pos[i]);
        static_cast<Vec3DCell*>(p->TagValueAt(NetPnt::kNorm)->Value())->Ini(Vec3<double>(0, 0, 1));
        if (i == 1) p->WeightCell()->Ini(2.0);
        if (i == 2) p->RadiusCell()->ValueM() = 0.125;
    }
    c.m_cont.Move(nullptr, 1);
}

// A stored chain tool: chain mode, phased on the world's XY plane, three points of a closed chain,
// on the right of a band 0.5 wide. With outside, a mode and a side no stored tool should hold
// (they read as line mode and the centre).
void FillNetTool(NetTool& t, bool outside)
{
    t.IniMode(1);
    Ucs& u = *t.WorkUcsM();
    u.m_csys = CSys<double>::World();
    u.m_defined = true;
    *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
    for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(3, 0, 0), Vec3<double>(3, 2, 0)}) t.Add(p, true);
    *t.TagValueAt(NetTool::kLocked)->IntM() = 1;
    *t.TagValueAt(NetTool::kSide)->IntM() = outside ? 7 : 1;
    static_cast<DblCell*>(t.TagValueAt(NetTool::kWidth)->Value())->ValueM() = 0.5;
    if (outside) *t.TagValueAt(NetTool::kMode)->IntM() = 5;
}

// Whether back imports the stream of stored at this version.
bool ReadsBackInto(Cell& back, const Cell& stored)
{
    const Bytes bytes = StoredBytesOf(stored);
    if (bytes.empty()) return false;
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
    CellLinkList links;
    return back.Import(reader, kCellProductVersion, &links);
}

// A stored profile tool with the given "Mode" and its value type on angles (kind 2, adjust 0,
// unlimited). A mode outside 0 and 1 reads back as -1, which switches nothing.
void FillProfileTool(ProfileTool& t, int mode)
{
    *t.TagValueAt(ProfileTool::kMode)->IntM() = mode;
    HCell* type = static_cast<HCell*>(t.TagValueAt(ProfileTool::kProfValType)->Value());
    const int values[3] = {ValType::kAngle, 0, ValType::kUnlimited};
    for (int k = 0; k < 3; ++k) *type->TagValueAt(k)->IntM() = values[k];
}

// A stored round tool: chamfer, a threshold of 0.5 rad, handles and radius shown. With mode, a
// stored mode outside the three (read as -1, which acts as blend).
void FillRoundTool(RoundTool& t, int mode = 1)
{
    RoundObjOpt& o = *t.DataP();
    *o.TagValueAt(RoundObjOpt::kMode)->IntM() = mode;
    static_cast<DblCell*>(o.TagValueAt(RoundObjOpt::kAngleThresh)->Value())->ValueM() = 0.5;
    *o.TagValueAt(RoundObjOpt::kShowHnd)->IntM() = 1;
    *o.TagValueAt(RoundObjOpt::kShowRadius)->IntM() = 1;
}

// The bytes of a sample file of the given chunks (key, version text), each holding data's export,
// as the file gate writes it; empty when it could not be written.
Bytes SampleFileOf(const std::vector<std::pair<unsigned long long, const char*>>& chunks, const Cell& data)
{
    TempHome home;
    const std::string path = home / "sample.kaldo";
    ChunkList list;
    for (const auto& c : chunks) {
        Chunk* chunk = new Chunk();
        chunk->key = c.first;
        chunk->version.SetString(c.second);
        MemBlockWriter writer(chunk->data);
        if (!data.Export(writer, false) || !list.Move(chunk, 1)) return {};
    }
    HddGate gate{DynamicString<char>(path.c_str())};
    if (!gate.SaveChunks(list)) return {};
    const std::string text = ReadTestFile(path);
    return Bytes(text.begin(), text.end());
}

class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("core/tools/fuzz/corpus/") {}
};

}  // namespace

TEST(ToolCellStream, EveryToolClassReadsBackEqual)
{
    const auto classes = ModuleClasses();
    ASSERT_FALSE(classes.empty());
    RectToolSize filled;
    FillRectSize(filled);
    std::vector<const Cell*> cells;
    std::vector<std::unique_ptr<Cell>> made;
    for (const auto& c : classes) {
        made.emplace_back(Cell::CreateByKey(c.first));
        ASSERT_NE(made.back(), nullptr) << c.second;
        cells.push_back(made.back().get());
    }
    cells.push_back(&filled);
    CsCloned cloned;
    FillCloned(cloned);
    cells.push_back(&cloned);
    SegTool seg;
    FillSegTool(seg);
    cells.push_back(&seg);
    ContNetPnt chain;
    FillChain(chain);
    cells.push_back(&chain);
    NetTool tool;
    FillNetTool(tool, false);
    cells.push_back(&tool);
    RoundTool round;
    FillRoundTool(round);
    cells.push_back(&round);
    ProfileTool profile;
    FillProfileTool(profile, ProfileTool::kModeAngle);
    cells.push_back(&profile);
    for (const Cell* cell : cells) {
        SCOPED_TRACE(cell->ShortKey());
        const Bytes first = StoredBytesOf(*cell);
        ASSERT_NO_FATAL_FAILURE(ExpectStreamReadsBack(*cell, first, !HasExTag(*cell)));
    }
}

TEST_F(FuzzCorpus, ToolCellStreams)
{
    for (const auto& c : ModuleClasses()) {
        std::unique_ptr<Cell> cell(Cell::CreateByKey(c.first));
        ASSERT_NE(cell, nullptr) << c.second;
        Write(kTarget, c.second, CellSeedOf(*cell, 0));
        Write(kTarget, std::string(c.second) + "-older", CellSeedOf(*cell, 1));
    }
    RectToolSize filled;
    FillRectSize(filled);
    WriteWithDamage(kTarget, "RectToolSize-filled", CellSeedOf(filled, 0), 9);
    CsCloned cloned;
    FillCloned(cloned);
    Write(kTarget, "CsCloned-filled", CellSeedOf(cloned, 0));
    SegTool seg;
    FillSegTool(seg);
    Write(kTarget, "SegTool-filled", CellSeedOf(seg, 0));
    ContNetPnt chain;
    FillChain(chain);
    WriteWithDamage(kTarget, "ContNetPnt-filled", CellSeedOf(chain, 0), 9);
    NetTool tool;
    FillNetTool(tool, false);
    WriteWithDamage(kTarget, "NetTool-filled", CellSeedOf(tool, 0), 9);
    NetTool outside;
    FillNetTool(outside, true);
    Write(kTarget, "NetTool-outside", CellSeedOf(outside, 0));
    ProfileTool profile;
    FillProfileTool(profile, ProfileTool::kModeAngle);
    WriteWithDamage(kTarget, "ProfileTool-filled", CellSeedOf(profile, 0), 9);
    ProfileTool profileOutside;
    FillProfileTool(profileOutside, 5);
    Write(kTarget, "ProfileTool-outside", CellSeedOf(profileOutside, 0));
    RectToolSize signs;
    SetSizeItems(signs, 2.0, 3.0, 0.0, kNaN);
    Write(kTarget, "RectToolSize-bad-signs", CellSeedOf(signs, 0));
    RectToolSize sizes;
    SetSizeItems(sizes, kInf, kNaN, -1.0, 0.5);
    Write(kTarget, "RectToolSize-not-finite", CellSeedOf(sizes, 0));
    for (const auto& [mode, name] : {std::pair{7, "RectTool-bad-mode-7"}, std::pair{-1, "RectTool-bad-mode-none"}}) {
        RectTool tool;
        FillBadRectTool(tool, mode);
        Write(kTarget, name, CellSeedOf(tool, 0));
    }
    RoundTool round;
    FillRoundTool(round);
    WriteWithDamage(kTarget, "RoundTool-filled", CellSeedOf(round, 0), 9);
    for (const auto& [mode, name] : {std::pair{7, "RoundTool-bad-mode-7"}, std::pair{-1, "RoundTool-bad-mode-none"}}) {
        RoundTool bad;
        FillRoundTool(bad, mode);
        Write(kTarget, name, CellSeedOf(bad, 0));
    }
    ArcToolSize arcSize;
    SetArcItems(arcSize, kNaN, kInf);
    Write(kTarget, "ArcToolSize-not-finite", CellSeedOf(arcSize, 0));
    for (const auto& [mode, name] : {std::pair{3, "ArcTool-bad-mode-3"}, std::pair{-1, "ArcTool-bad-mode-none"}}) {
        ArcTool tool;
        FillBadArcTool(tool, mode, kInf, kNaN);
        Write(kTarget, name, CellSeedOf(tool, 0));
    }
}

TEST(ToolCellStream, StoredArcRecordsOutOfRangeReadAsSafeValues)
{
    struct Case {
        int mode;
        double radius;
        double angle;
    };
    for (const Case& c : {Case{3, kInf, kNaN}, Case{-1, kNaN, 1.0}, Case{7, 2.0, -kInf}, Case{-5, kNaN, kNaN}}) {
        SCOPED_TRACE(c.mode);
        ArcTool stored;
        FillBadArcTool(stored, c.mode, c.radius, c.angle);
        const Bytes bytes = StoredBytesOf(stored);
        ASSERT_FALSE(bytes.empty());
        ArcTool back;
        MemBlock block;
        FillBlock(block, bytes);
        MemBlockReader reader(block);
        CellLinkList links;
        ASSERT_TRUE(back.Import(reader, kCellProductVersion, &links));
        EXPECT_EQ(back.ModeValue(), ArcTool::kMode3Pnt);
        EXPECT_EQ(back.RadiusValue(), std::isfinite(c.radius) ? c.radius : 0.0);
        EXPECT_EQ(back.AngleValue(), std::isfinite(c.angle) ? c.angle : 0.0);
        // Placed, the record gives the 3 point handles, all at finite places, and no arc.
        Ucs& u = *back.WorkUcsM();
        u.m_csys = CSys<double>::World();
        u.m_defined = true;
        *back.TagValueAt(CsTool::kPhase)->IntM() = 1;
        back.TagValueAt(ArcTool::kMode)->Dirty();
        back.Refresh();
        for (const SObject<CsHnd>* h : {&back.m_centreHnd, &back.m_startHnd, &back.m_endHnd, &back.m_midHnd}) {
            ASSERT_NE(h->Obj(), nullptr);
            const V3d p = h->Obj()->m_pos;
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        EXPECT_EQ(back.m_startFwdHnd.Obj(), nullptr);
        EXPECT_FALSE(back.IsValidArc());
    }
}

TEST(ToolCellStream, StoredRectangleRecordsOutOfRangeReadAsSafeValues)
{
    for (const int mode : {7, 3, -1, -5}) {
        SCOPED_TRACE(mode);
        RectTool stored;
        FillBadRectTool(stored, mode);
        const Bytes bytes = StoredBytesOf(stored);
        ASSERT_FALSE(bytes.empty());
        RectTool back;
        MemBlock block;
        FillBlock(block, bytes);
        MemBlockReader reader(block);
        CellLinkList links;
        ASSERT_TRUE(back.Import(reader, kCellProductVersion, &links));
        EXPECT_EQ(back.ModeValue(), RectTool::kModeCorner);
        EXPECT_EQ(back.SizeXValue(), 0.0);
        EXPECT_EQ(back.SizeYValue(), 0.0);
        EXPECT_EQ(back.SignXValue(), 1.0);
        EXPECT_EQ(back.SignYValue(), 1.0);
        // Placed, the record gives the Corner mode's handles, all at finite places.
        Ucs& u = *back.WorkUcsM();
        u.m_csys = CSys<double>::World();
        u.m_defined = true;
        *back.TagValueAt(CsTool::kPhase)->IntM() = 1;
        back.TagValueAt(RectTool::kMode)->Dirty();
        back.Refresh();
        for (int k = 0; k < 4; ++k) {
            const CsHnd* c = back.m_cornerHnd[k].Obj();
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(std::isfinite(c->m_pos.x) && std::isfinite(c->m_pos.y) && std::isfinite(c->m_pos.z));
        }
        VectorArray<Vec3<double>, double> points;
        EXPECT_FALSE(back.CalcRectangle(points));
    }
}

// A stored round mode outside the three reads as -1 (a blend: the sliding handles change no
// radius); the rest of the record comes back as stored.
TEST(ToolCellStream, StoredRoundModeOutOfRangeReadsAsNone)
{
    for (const int mode : {3, 7, -5}) {
        SCOPED_TRACE(mode);
        RoundTool stored;
        FillRoundTool(stored, mode);
        RoundTool back;
        ASSERT_TRUE(ReadsBackInto(back, stored));
        EXPECT_EQ(back.Mode().Int(), -1);
        EXPECT_EQ(back.AngleThresh(), 0.5);
        EXPECT_EQ(back.DataP()->TagValueAt(RoundObjOpt::kShowRadius)->Int(), 1);
    }
}

TEST(ToolCellStream, StoredProfileModesOutsideTheirRangeSwitchNothing)
{
    for (const int mode : {5, 2, -1, -7}) {
        SCOPED_TRACE(mode);
        ProfileTool stored;
        FillProfileTool(stored, mode);
        ProfileTool back;
        ASSERT_TRUE(ReadsBackInto(back, stored));
        EXPECT_EQ(back.Mode(), -1);
        // Refreshed with the mode dirty, the stored value type stays.
        back.TagValueAt(ProfileTool::kMode)->Dirty();
        back.Refresh();
        const ValType& type = *static_cast<const ValType*>(back.TagValueAt(ProfileTool::kProfValType)->Value());
        EXPECT_EQ(type.Type(), ValType::kAngle);
        EXPECT_EQ(type.Range(), ValType::kUnlimited);
    }
}

// Sample files: one chunk at this, an older and a newer version, two chunks, none, a class that is
// not registered (its head must stay whole to reach the class check).
TEST_F(FuzzCorpus, HCellVerTestSamples)
{
    CsArea area;
    const unsigned long long key = CsArea::kShortKey;
    const unsigned long long gone = Crc64OfName("NoSuchObj");
    const Bytes one = SampleFileOf({{key, "5.510000"}}, area);
    ASSERT_FALSE(one.empty());
    WriteWithDamage(kSampleTarget, "one-chunk", one, 12);
    Write(kSampleTarget, "older", SampleFileOf({{key, "5.500000"}}, area));
    Write(kSampleTarget, "newer", SampleFileOf({{key, "5.600000"}}, area));
    Write(kSampleTarget, "two-chunks", SampleFileOf({{key, "5.510000"}, {key, "5.510000"}}, area));
    Write(kSampleTarget, "no-chunk", SampleFileOf({}, area));
    Bytes unregistered = one;
    for (int i = 0; i < 8; ++i) unregistered[size_t(4 + i)] = (unsigned char)(gone >> (8 * i));
    Write(kSampleTarget, "unregistered", unregistered);
}
