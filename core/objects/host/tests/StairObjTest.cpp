// The rectangle, arc, line and spiral stairs end to end on the object bench: made by key from the
// options tree, their shapes handed to their tools, built by the scene and read back as their mesh
// and their output (closed by point index, outward, treads at (i + 1) x the step height, of the
// analytic volume where there is one); the height rule both ways, in the tree's "Steps" too; the
// inputs that build nothing; the chain stair's sides, platforms, closed chains, 2D outlines,
// buttons and commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Curs.h"
#include "core/edit/AngleTool.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/options/Opt.h"
#include "core/tools/ArcTool.h"
#include "core/tools/ArcToolSize.h"
#include "core/tools/BTool.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"
#include "core/tools/UcsBut.h"
#include "testing/cells/CellSeeds.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"
#include "testing/tools/ToolDrive.h"

namespace {

using V3 = Vec3<double>;
constexpr double kPi = 3.141592653589793;

double& Dbl(HCell& c, int tag) { return static_cast<DblCell*>(c.TagValueAt(tag)->Value())->ValueM(); }

template <class Obj>
Obj* Make(ObjectBench& bench, const char* name = "stair")
{
    return dynamic_cast<Obj*>(bench.Make(Obj::kShortKey, name));
}

template <class Obj>
StepsOpt& Steps(Obj& s)
{
    return *s.StepsP();
}

StepsOpt& TreeSteps() { return *static_cast<StepsOpt*>(g_opt->TagValueAt(Opt::kSteps)->Value()); }

// An edit of the tool alone: the tool's tags and the object dirty, "Height" not.
void Touch(GObj& s, HCell& tool)
{
    tool.DirtyRecur();
    s.Dirty();
}

void DrawRect(RectStairObj& s, int mode, double x, double y)
{
    RectTool& tool = *s.ToolP();
    SetWorldXyWorkUcs(tool);
    tool.SetSizeXDirt(x);
    tool.SetSizeYDirt(y);
    tool.SetSignXDirt(1);
    tool.SetSignYDirt(1);
    SetTagInt(tool, RectTool::kMode, mode);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
    Touch(s, tool);
}

void DrawArc(ArcStairObj& s, double radius, double angle)
{
    ArcTool& tool = *s.ToolP();
    SetWorldXyWorkUcs(tool);
    HCell& size = *static_cast<HCell*>(tool.TagValueAt(ArcTool::kSize)->Value());
    Dbl(size, ArcToolSize::kRadius) = radius;
    Dbl(size, ArcToolSize::kAngle) = angle;
    SetTagInt(tool, ArcTool::kMode, ArcTool::kModeAngle);
    SetTagInt(tool, CsTool::kPhase, 1);
    Touch(s, tool);
}

void DrawAngle(SpiralStairObj& s, double radius, double angle, double scale)
{
    AngleTool& tool = *s.ToolP();
    SetWorldXyWorkUcs(tool);
    Dbl(tool, AngleTool::kRadius) = radius;
    Dbl(tool, AngleTool::kAngle) = angle;
    Dbl(tool, AngleTool::kScale) = scale;
    SetTagInt(tool, CsTool::kPhase, 1);
    Touch(s, tool);
}

void DrawLine(LineStairObj& s, const std::vector<V3>& chain, bool closed, int side, double width)
{
    NetTool& t = *s.ToolP();
    ASSERT_TRUE(DrawChain(t, chain, closed));
    *t.TagValueAt(NetTool::kSide)->IntM() = side;
    Dbl(t, NetTool::kWidth) = width;
    Touch(s, t);
}

// The levels of the upward flat faces, lowest first.
std::vector<double> TreadLevels(const MeshFaces& m)
{
    std::vector<double> levels;
    for (const std::vector<int>& f : m.faces) {
        const double z = m.points[size_t(f[0])].z;
        double area = 0;
        bool flat = true;
        for (size_t k = 0; k < f.size(); ++k) {
            const V3& a = m.points[size_t(f[k])];
            const V3& b = m.points[size_t(f[(k + 1) % f.size()])];
            flat = flat && std::fabs(a.z - z) < 1e-9;
            area += a.x * b.y - b.x * a.y;
        }
        if (!flat || std::fabs(area) < 1e-12) continue;
        bool known = false;
        for (const double l : levels) known = known || std::fabs(l - z) < 1e-9;
        if (!known) levels.push_back(z);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// The built body, mesh and output: closed, outward, its treads at (i + 1)·h for n steps (the
// base at 0 counted as a level), its volume within tol; tol < 0 skips the volume.
void ExpectStair(const GObj& obj, int n, double h, double volume, double tol, const std::string& what)
{
    for (const MeshFaces& faces : {ObjectBench::Mesh(obj), ObjectBench::Output(obj)}) {
        const MeshReport r = CheckMesh(faces);
        EXPECT_TRUE(r.Solid()) << what << ": " << r.Text();
        if (tol >= 0) {
            EXPECT_NEAR(r.volume, volume, tol) << what;
        }
    }
    const std::vector<double> levels = TreadLevels(ObjectBench::Mesh(obj));
    ASSERT_EQ(int(levels.size()), n + 1) << what;
    // The frame's z is the mesh's -z or +z: the levels run from the base either way.
    const double sign = levels.back() > 0 ? 1 : -1;
    for (int i = 0; i <= n; ++i) {
        const double want = sign > 0 ? i * std::fabs(h) : -(n - i) * std::fabs(h);
        EXPECT_NEAR(levels[size_t(i)], want, 1e-9) << what << " level " << i;
    }
}

}  // namespace

TEST(StairObj, KeysTagsAndNotes)
{
    struct Case {
        unsigned long long key;
        std::vector<std::string> tags;
    } const cases[] = {
        {RectStairObj::kShortKey, {"SetSuggest", "UV", "RecT", "OrientHV", "Steps", "ForceHeight", "Height", "Pan"}},
        {ArcStairObj::kShortKey, {"SetSuggest", "UV", "ArcT", "Steps", "ForceHeight", "Height", "Pan"}},
        {LineStairObj::kShortKey,
         {"SetSuggest", "UV", "NetT", "Steps", "ChainWidth", "ChainSide", "ForceHeight", "Height", "Pan"}},
        {SpiralStairObj::kShortKey, {"SetSuggest", "UV", "AngT", "Steps", "ForceHeight", "Height", "Pan"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Cell> made(Cell::CreateByKey(c.key));
        GObj* obj = dynamic_cast<GObj*>(made.get());
        ASSERT_NE(obj, nullptr) << std::hex << c.key;
        EXPECT_EQ(obj->BaseShortKey(), UcsObj::kShortKey);
        obj->AllocTags();
        ASSERT_EQ(obj->TagCount(), int(c.tags.size()));
        for (int i = 0; i < obj->TagCount(); ++i) EXPECT_EQ(obj->TagValueAt(i)->Name().Text(), c.tags[size_t(i)]);
        EXPECT_STREQ(obj->StartNote(), "Create Stairs");
        EXPECT_NE(obj->Tool(), nullptr);
        EXPECT_EQ(obj->Tool(), obj->ToolM());
        // ForceHeight keeps its value through the defaults.
        const int force = obj->TagCount() - 3;
        static_cast<BoolCell*>(obj->TagValueAt(force)->Value())->ValueM() = true;
        obj->DefaultTags();
        EXPECT_TRUE(static_cast<BoolCell*>(obj->TagValueAt(force)->Value())->Value());
    }
    EXPECT_EQ(RectStairObj::StatTagFind("Height"), 6);
    EXPECT_EQ(ArcStairObj::StatTagFind("Pan"), 6);
    EXPECT_EQ(LineStairObj::StatTagFind("ChainSide"), 5);
    EXPECT_EQ(SpiralStairObj::StatTagFind("UV"), 1);
    EXPECT_EQ(SpiralStairObj::StatTagFind("Scale"), -1);
    LineStairObj line;
    EXPECT_EQ(Dbl(line, LineStairObj::kChainWidth), 0.3);
    EXPECT_EQ(line.TagValueAt(LineStairObj::kChainSide)->Int(), 2);
    // From construction on the steps serve the chain tool.
    EXPECT_EQ(line.StepsP()->Tool().Obj(), line.ToolP());
}

TEST(StairObj, RectangleHeightRule)
{
    ObjectBench bench;
    RectStairObj* s = Make<RectStairObj>(bench);
    ASSERT_NE(s, nullptr);
    DrawRect(*s, 1, 3, 1);
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_NEAR(Dbl(*s, RectStairObj::kHeight), 1.5, 1e-12);
    ExpectStair(*s, 10, 0.15, 2.475, 1e-9, "3 x 1");

    // A typed height is divided over the steps, here and (the object in focus) in the tree's "Steps".
    s->FocusOptTags();
    ASSERT_TRUE(ObjectBench::SetDouble(*s, "Height", 2.0));
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_NEAR(Steps(*s).DistAt(StepsOpt::kStepHeight), 0.2, 1e-12);
    g_opt->Refresh();
    EXPECT_NEAR(TreeSteps().DistAt(StepsOpt::kStepHeight), 0.2, 1e-12);
    EXPECT_NEAR(Dbl(*s, RectStairObj::kHeight), 2.0, 1e-12);
    ExpectStair(*s, 10, 0.2, 0.2 * 0.3 * 55, 1e-9, "height 2");

    // Any other edit keeps the step height and recomputes the height.
    ASSERT_TRUE(ObjectBench::SetDouble(*s, "Steps/StepDepth", 0.25));
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_NEAR(Dbl(*s, RectStairObj::kHeight), 2.4, 1e-12);
    ExpectStair(*s, 12, 0.2, 3.9, 1e-9, "depth 0.25");

    // Reduce 0: the polygons as converted, one per face; reduced the sides merge.
    const int reduced = s->m_polys.pols.Count();
    ASSERT_TRUE(ObjectBench::SetInt(*s, "Steps/Reduce", 0));
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_GT(s->m_polys.pols.Count(), reduced);
    ExpectStair(*s, 12, 0.2, 3.9, 1e-9, "unreduced");

    // A side equal to the threshold (which follows the sides) builds nothing.
    RectTool& tool = *s->ToolP();
    for (int k = 0; k < 8 && tool.SizeYValue() != tool.CalcThresh(); ++k) {
        tool.SetSizeYDirt(tool.CalcThresh());
        tool.Refresh();
    }
    Touch(*s, *s->ToolP());
    ASSERT_EQ(tool.SizeYValue(), tool.CalcThresh());
    EXPECT_FALSE(s->AllocRectStair());
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_EQ(s->m_polys.pols.Count(), 0);

    // A step depth below the threshold lays no step: nothing built, false.
    DrawRect(*s, 1, 3, 1);
    Steps(*s).SetDistAt(StepsOpt::kStepDepth, tool.CalcThresh() / 2);
    EXPECT_FALSE(s->AllocRectStair());
}

TEST(StairObj, ArcStairs)
{
    ObjectBench bench;
    ArcStairObj* s = Make<ArcStairObj>(bench);
    ASSERT_NE(s, nullptr);
    for (const double a : {kPi / 2, -kPi / 2}) {
        DrawArc(*s, 2, a);
        ASSERT_TRUE(bench.Build(*s));
        EXPECT_NEAR(Dbl(*s, ArcStairObj::kHeight), 1.05, 1e-12) << a;
        EXPECT_EQ(s->m_polys.surfs.Count(), 0) << a;
        // Seven concentric bands down to the centre, the outermost lowest: 1.3464 m³ on the true
        // circle, a little less in polygons.
        ExpectStair(*s, 7, 0.15, 1.3464, 0.01, a > 0 ? "quarter" : "mirrored quarter");
    }
    struct Row {
        double angle;
        bool builds;
    } const rows[] = {{0.001, false}, {-0.001, false}, {6.282185307179586, false}, {-6.29, false}, {6.28, true}};
    for (const Row& r : rows) {
        DrawArc(*s, 2, r.angle);
        EXPECT_EQ(s->AllocArcStair(), r.builds) << r.angle;
        ASSERT_TRUE(bench.Build(*s));
        EXPECT_EQ(s->m_polys.pols.Count() > 0, r.builds) << r.angle;
    }
    // Whatever SidesPerSeg, no surface is left.
    ASSERT_TRUE(ObjectBench::SetInt(*s, "Steps/SidesPerSeg", 3));
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_EQ(s->m_polys.surfs.Count(), 0);
    EXPECT_GT(s->m_polys.pols.Count(), 0);
}

TEST(StairObj, SpiralStairs)
{
    ObjectBench bench;
    SpiralStairObj* s = Make<SpiralStairObj>(bench);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ToolP()->ModeValue(), AngleTool::kModeScale);
    DrawAngle(*s, 2, 2 * kPi, 0.25);
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_NEAR(Dbl(*s, SpiralStairObj::kHeight), 3.9, 1e-12);
    EXPECT_EQ(s->m_polys.surfs.Count(), 0);
    ExpectStair(*s, 26, 0.15, 0, -1, "R 2, scale 0.25");
    // Both ways round and down to the axis: slices meeting there, closed; 21 steps along the
    // mean of the outer arc and the axis.
    for (const double a : {2 * kPi, -2 * kPi}) {
        DrawAngle(*s, 2, a, 0);
        ASSERT_TRUE(bench.Build(*s));
        ExpectStair(*s, 21, 0.15, 0, -1, a > 0 ? "scale 0" : "scale 0, the other way");
    }
    DrawAngle(*s, 2, -2 * kPi, 0.25);
    ASSERT_TRUE(bench.Build(*s));
    ExpectStair(*s, 26, 0.15, 0, -1, "the other way");
    DrawAngle(*s, 2, 0, 0.25);
    EXPECT_FALSE(s->AllocSpiralStair());
}

TEST(StairObj, LineStairs)
{
    ObjectBench bench;
    LineStairObj* s = Make<LineStairObj>(bench);
    ASSERT_NE(s, nullptr);
    const std::vector<V3> ell = {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0)};
    DrawLine(*s, ell, false, 2, 1);
    // The object's own side and width are not read.
    *s->TagValueAt(LineStairObj::kChainSide)->IntM() = 0;
    Dbl(*s, LineStairObj::kChainWidth) = 0.3;
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_NEAR(Dbl(*s, LineStairObj::kHeight), 3.0, 1e-12);
    // Twenty steps of 0.3 m² footprint, the i-th (i + 1)·0.15 high.
    ExpectStair(*s, 20, 0.15, 0.3 * 0.15 * 210, 1e-9, "two flights");

    // "Even": 8 steps to the inner corner, then one platform over the corner and the second flight.
    ASSERT_TRUE(ObjectBench::SetInt(*s, "Steps/Platf", 2));
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_NEAR(Dbl(*s, LineStairObj::kHeight), 1.35, 1e-12);
    ExpectStair(*s, 9, 0.15, 0, -1, "even platforms");
    ASSERT_TRUE(ObjectBench::SetInt(*s, "Steps/Platf", 0));

    // Locked A, B, C: three flights of 10.
    const std::vector<V3> tri = {V3(0, 0, 0), V3(3, 0, 0), V3(0, 3, 0)};
    s->ToolP()->Reset();
    DrawLine(*s, tri, true, 0, 0.5);
    ASSERT_EQ(s->ToolP()->LockedValue(), 1);
    ASSERT_TRUE(bench.Build(*s));
    const double h = Dbl(*s, LineStairObj::kHeight);
    EXPECT_GT(h, 0);
    EXPECT_EQ(CheckMesh(ObjectBench::Mesh(*s)).finite, true);
    s->ToolP()->LockUnLock();
    Touch(*s, *s->ToolP());
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_LT(Dbl(*s, LineStairObj::kHeight), h);

    // 2D: outlines only.
    SetTagInt(*s->ToolP(), CsTool::kDepthType, 0);
    Touch(*s, *s->ToolP());
    ASSERT_TRUE(bench.Build(*s));
    EXPECT_EQ(s->m_polys.pols.Count(), 0);
    EXPECT_GT(s->m_curs.curs.Count(), 0);
}

TEST(StairObj, LineStairButtonsAndCommands)
{
    ObjectBench bench;
    LineStairObj* s = Make<LineStairObj>(bench);
    ASSERT_NE(s, nullptr);
    NetTool& t = *s->ToolP();
    // Choice buttons on the tool's "Side" in column 1, rows 1 to 3.
    const Container<UcsBut>& buts = t.m_toolButtons.m_buts;
    ASSERT_GE(buts.Count(), 3);
    const char* const labels[] = {"left", "right", "cent"};
    for (int i = 0; i < 3; ++i) {
        const UcsBut& b = *buts[buts.Count() - 3 + i];
        EXPECT_EQ(b.m_row, i + 1);
        EXPECT_EQ(b.m_column, 1);
        EXPECT_EQ(b.m_type, BUTTYPE_CHOICE);
        EXPECT_EQ(b.m_value, i);
        EXPECT_STREQ(b.m_text.Text(), labels[i]);
        EXPECT_EQ(b.m_tag.Obj(), t.TagValueAt(NetTool::kSide));
    }
    ASSERT_TRUE(DrawChain(t, {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0)}, false));
    LineStairObj_Close close;
    LineStairObj_DeleteLast del;
    EXPECT_EQ(s->Processing(close).Obj(), nullptr);
    EXPECT_EQ(t.LockedValue(), 1);
    s->Processing(close);
    EXPECT_EQ(t.LockedValue(), 1);
    EXPECT_EQ(t.PointCount(), 3);
    s->Processing(del);
    EXPECT_EQ(t.LockedValue(), 0);
    EXPECT_EQ(t.PointCount(), 3);
    s->Processing(del);
    EXPECT_EQ(t.PointCount(), 2);
}

// Writes the stairs as drawn for the objects' stored-cell target when KALDO_FUZZ_CORPUS names the
// source tree (skipped otherwise): whole, cut and with a flipped bit.
class StairFuzzCorpus : public FuzzCorpusFixture<> {
protected:
    StairFuzzCorpus() : FuzzCorpusFixture("core/objects/fuzz/corpus/") {}
};

TEST_F(StairFuzzCorpus, Seeds)
{
    ObjectBench bench;
    RectStairObj* rect = Make<RectStairObj>(bench, "rect");
    ArcStairObj* arc = Make<ArcStairObj>(bench, "arc");
    SpiralStairObj* spiral = Make<SpiralStairObj>(bench, "spiral");
    LineStairObj* line = Make<LineStairObj>(bench, "line");
    ASSERT_TRUE(rect && arc && spiral && line);
    DrawRect(*rect, 1, 3, 1);
    DrawArc(*arc, 2, -kPi / 2);
    DrawAngle(*spiral, 2, 2 * kPi, 0);
    DrawLine(*line, {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0)}, true, 2, 1);
    ASSERT_TRUE(ObjectBench::SetInt(*line, "Steps/Platf", 2));
    for (GObj* obj :
         {static_cast<GObj*>(rect), static_cast<GObj*>(arc), static_cast<GObj*>(spiral), static_cast<GObj*>(line)}) {
        ASSERT_TRUE(bench.Build(*obj));
        EXPECT_GT(obj->m_polys.pols.Count(), 0);
        WriteWithDamage("ObjectCellsFuzz", std::string(obj->FullKey()) + "-drawn", CellSeedOf(*obj, 0), 9);
    }
}
