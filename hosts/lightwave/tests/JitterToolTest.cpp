// The jitter tool in the headless Modeler: the seeded moves of points in the tool's frame, the
// uniform mode, repeated seeds, the pivots of the objects mode, and the form's rows and button.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/options/Options.h"
#include "hosts/lightwave/classic/q_JitterTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;

// The first three draws of seed 0.
constexpr double kDraw[3] = {0.078208654671490338, 0.10169876019975607, 0.60532332272392775};

// Writes straight into the options, so call it after the tool is activated. It also selects the
// points mode, so a test of the objects mode has to set jitterGeometryMode after this call. Its
// ASSERT leaves only this function, not the calling test.
void Ranges(const V3& lo, const V3& hi, int randomMode, int seed)
{
    OPTIONS* o = options.Obj();
    ASSERT_NE(o, nullptr);
    o->jitterGeometryMode = 0;
    o->jitterRandomMode = randomMode;
    o->randomSeed = seed;
    const double l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) o->jitterMoveMin[k] = l[k], o->jitterMoveMax[k] = h[k];
}

V3 At(const LwCorePoint* p) { return V3(p->xyz[0], p->xyz[1], p->xyz[2]); }
}  // namespace

// Drives the tool through LwToolRun on a host that a test can replace with Fresh, so that several
// runs within one test each start from an empty mesh.
class JitterToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        Fresh();
    }
    // Anything that refers to the old host's polygons, such as an LwMeshBuilder, is invalid after
    // this call and must be made again.
    void Fresh()
    {
        m_host = std::make_unique<LwHost>();
        m_host->MakeCurrent();
    }
    // The record belongs to the running tool: use it between Activate and Done.
    st_JitterData* Record(LwToolRun& run) { return static_cast<st_JitterData*>(run.Tool().instance); }
    // The run: activation, the settings, a first build, the gizmo's down at the origin of the Top
    // view, kept; the tool's frame after the down.
    CSys<double> Run(const V3& lo, const V3& hi, int randomMode, int seed = 0)
    {
        LwToolRun run(*m_host);
        EXPECT_EQ(run.Activate(&Activate_q_JitterTool), 0);
        Ranges(lo, hi, randomMode, seed);
        run.Build();
        run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        // The frame has to be read after the down, which places the tool, and before End and Done
        // finish with it. Callers need it to turn a move given in tool axes into a world move.
        CSys<double> cs = CSys<double>::World();
        EXPECT_TRUE(Record(run)->tool->CalcToolCSys(cs));
        run.End(true);
        run.Done();
        return cs;
    }
    // Positions are copied in the order the host lists its live points, so lists taken before and
    // after a run can be compared by index.
    std::vector<V3> Points() const
    {
        std::vector<V3> out;
        for (const LwCorePoint* p : m_host->polygons.LivePoints()) out.push_back(At(p));
        return out;
    }
    std::unique_ptr<LwHost> m_host;
};

TEST_F(JitterToolTest, OnePointMovesByTheSeededDrawsInTheToolFrame)
{
    struct Case {
        V3 lo, hi;
        int randomMode;
        V3 local;  // the move in the tool's frame
    } cases[] = {
        {{0, 0, 0}, {1, 1, 1}, 0, {kDraw[0], kDraw[1], kDraw[2]}},
        // A range of width 0 takes its maximum and draws nothing: y takes the first draw.
        {{0.5, 0, 0}, {0.5, 1, 1}, 0, {0.5, kDraw[0], kDraw[1]}},
        // Uniform: the maximum itself.
        {{0, 0, 0}, {1, 2, 3}, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local.x);
        Fresh();
        LwMeshBuilder b(m_host->polygons);
        // The point starts at the origin, so its position after the run is the move itself and can
        // be compared with no start to subtract.
        b.SelectPoint(b.Point({0, 0, 0}));
        const CSys<double> cs = Run(c.lo, c.hi, c.randomMode);
        const std::vector<V3> p = Points();
        ASSERT_EQ(p.size(), 1u);
        // The expected move is a sum along the tool's axes, not the world's: a local (1, 2, 3) is
        // one I, two J and three K.
        const V3 want = cs.I * c.local.x + cs.J * c.local.y + cs.K * c.local.z;
        EXPECT_LE((p[0] - want).Length(), 1e-12) << p[0].x << " " << p[0].y << " " << p[0].z;
    }
}

TEST_F(JitterToolTest, UniformMovesEveryPointAndASeedRepeats)
{
    // Rebuilds the host and the selection each time, because a run moves the points of the mesh it
    // works on. A second pass on the same grid would start from moved points and could not match
    // the first.
    auto grid = [&]() {
        Fresh();
        LwMeshBuilder b(m_host->polygons);
        for (LwPolygonHandle f : b.Grid(2, 2)) b.SelectPolygon(f);
    };
    grid();
    const std::vector<V3> before = Points();
    const CSys<double> cs = Run({0, 0, 0}, {1, 2, 3}, 1);
    const std::vector<V3> after = Points();
    ASSERT_EQ(after.size(), before.size());
    // In uniform mode the draws play no part, so one vector made from the maxima 1, 2 and 3 must
    // fit each of the points.
    const V3 move = cs.I * 1.0 + cs.J * 2.0 + cs.K * 3.0;
    for (size_t k = 0; k < after.size(); ++k) EXPECT_LE((after[k] - before[k] - move).Length(), 1e-12) << k;

    std::string first;
    for (int pass = 0; pass < 2; ++pass) {
        grid();
        // The range is symmetric and the seed is not 0, so this goes through the random path. The
        // whole mesh is then compared as text, which catches a difference in any point it lists.
        Run({-1, -1, -1}, {1, 1, 1}, 0, 7);
        const std::string text = LwHost::ObjText(m_host->polygons);
        if (pass == 0) first = text;
        else EXPECT_EQ(text, first) << "the same seed, the same mesh";
    }
}

TEST_F(JitterToolTest, ObjectsModeAppendsOnePivotPerPieceAndDrawsThem)
{
    LwMeshBuilder b(m_host->polygons);
    // The boxes span x from 0 to 1 and from 3 to 4. The gap keeps them unconnected, so they count
    // as two pieces and give two pivots.
    for (LwPolygonHandle f : b.Box({0, 0, 0}, {1, 1, 1})) b.SelectPolygon(f);
    for (LwPolygonHandle f : b.Box({3, 0, 0}, {4, 1, 1})) b.SelectPolygon(f);
    LwToolRun run(*m_host);
    ASSERT_EQ(run.Activate(&Activate_q_JitterTool), 0);
    // Zero ranges, with both scales at 1 below, leave the pieces where they are. The call resets
    // the geometry mode to points, so the objects mode has to be set after it.
    Ranges({0, 0, 0}, {0, 0, 0}, 0, 0);
    options->jitterGeometryMode = 1;
    options->jitterShowPivot = 1;
    options->jitterScaleMax = options->jitterScaleMin = 1;
    run.Build();
    run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    ASSERT_EQ(pivot_pnts.m_count, 2);
    // Counts the circles drawn in the Top view. Other parts of the tool may draw circles too, so
    // the test compares the counts with pivots on and off instead of expecting a fixed number.
    auto points = [&]() {
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        int n = 0;
        for (const LwRecWireDraw::Call& c : draw.calls) n += c.primitive == LwRecWireDraw::Circle ? 1 : 0;
        return n;
    };
    const int shown = points();
    options->jitterShowPivot = 0;
    const int hidden = points();
    EXPECT_GT(shown, hidden) << "the pivots are drawn";
    run.End(true);
    // pivot_pnts lives outside the tool's record, so it has to be emptied here or its pivots would
    // still be there for a later run.
    EXPECT_EQ(pivot_pnts.m_count, 0) << "end empties them";
    run.Done();
}

TEST_F(JitterToolTest, FormHintsReachTheHost)
{
    // Each string list is three words (id, texts, 0): the host walks every hint to the divider.
    LwToolRun run(*m_host);
    ASSERT_EQ(run.Activate(&Activate_q_JitterTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    std::vector<LwXPanelHint> tags;
    for (const LwHostForm::Hint& h : form->hints) tags.push_back(h.tag);
    EXPECT_EQ(tags, (std::vector<LwXPanelHint>{kLwXpButton, kLwXpStringList, kLwXpStringList, kLwXpStringList,
                                               kLwXpStringList, kLwXpValue, kLwXpDivider}));
    using Texts = std::vector<std::string>;
    EXPECT_EQ(form->StringList(kJitterGeometryMode), (Texts{"Points", "Objects"}));
    EXPECT_EQ(form->StringList(kJitterRandomMode), (Texts{"random", "uniform"}));
    EXPECT_EQ(form->StringList(kJitterPivot), (Texts{"object bottom", "object center", "object top"}));
    EXPECT_EQ(form->StringList(kJitterAxis), (Texts{"X", "Y", "Z"}));
    // Index 5 is the value hint, after the button and the four string lists. The order checked
    // above is what makes this index right.
    EXPECT_EQ(form->hints[5].words, (std::vector<LwXPanelHint>{kJitterPivot, 1}));
    EXPECT_EQ(form->hints.back().words,
              (std::vector<LwXPanelHint>{kJitterSeed, kJitterMoveMax, kJitterRotateMax, kJitterAxis, 0}));
    run.Done();
}

TEST_F(JitterToolTest, FormTable)
{
    LwToolRun run(*m_host);
    ASSERT_EQ(run.Activate(&Activate_q_JitterTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_JitterData* d = Record(run);
    OPTIONS* o = options.Obj();
    // These values are the limits the rows run into: a scale minimum of 1.5 is cut to the maximum
    // 1.2, and in the move (1, 5, 0) only y exceeds 2 and is cut. Negative scales and seeds are
    // raised to 0.
    o->jitterGeometryMode = 1;
    o->jitterRandomMode = 0;
    o->jitterScaleRestrict = 0;
    o->jitterAxis = 1;
    o->jitterScaleMax = 1.2;
    const double moveMax[3] = {2, 2, 2};
    for (int k = 0; k < 3; ++k) o->jitterMoveMax[k] = moveMax[k];
    struct Row {
        std::uint32_t id;
        std::vector<double> in;  // one value for ints and numbers, three for vectors
        std::vector<double> stored;
        int answer;
    } rows[] = {
        {kJitterScaleMin, {1.5}, {1.2}, 2},
        {kJitterScaleMin, {-0.5}, {0}, 2},
        {kJitterMoveMin, {1, 5, 0}, {1, 2, 0}, 2},
        {kJitterSeed, {-3}, {0}, 2},
        {kJitterAxis, {2}, {1}, 2},  // unchanged while Scale Restrict is off
        {0x8100, {1}, {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const int before = jitterToolRefreshes;
        int answer = 0;
        // SetJitter and GetJitter pass untyped pointers, and the id alone decides what they point
        // to. An id left out of this list would have its int handled as a double.
        const bool isInt = r.id == kJitterSeed || r.id == kJitterAxis || r.id == 0x8100;
        if (isInt) {
            int v = int(r.in[0]);
            answer = SetJitter(d, r.id, &v);
        } else {
            std::vector<double> v = r.in;
            answer = SetJitter(d, r.id, v.data());
        }
        EXPECT_EQ(answer, r.answer);
        EXPECT_EQ(jitterToolRefreshes, before) << "Set does not refresh the tool";
        if (r.stored.empty()) continue;
        EXPECT_EQ(d->test, 1);
        void* got = GetJitter(d, r.id);
        // Read straight from the options, so the check sees the stored axis whatever GetJitter
        // answers while Scale Restrict is off.
        if (r.id == kJitterAxis) got = &o->jitterAxis;
        ASSERT_NE(got, nullptr);
        for (size_t k = 0; k < r.stored.size(); ++k) {
            const double v = isInt ? double(static_cast<int*>(got)[k]) : static_cast<double*>(got)[k];
            EXPECT_EQ(v, r.stored[k]) << k;
        }
    }
    // The minimum rows show no value in uniform mode.
    o->jitterRandomMode = 1;
    for (std::uint32_t id : {kJitterSeed, kJitterMoveMin, kJitterRotateMin, kJitterScaleMin})
        EXPECT_EQ(GetJitter(d, id), nullptr) << id;
    EXPECT_NE(GetJitter(d, kJitterMoveMax), nullptr);
    o->jitterRandomMode = 0;

    // Clear All: ranges 0, scales 1, test 1, the options files untouched.
    const std::string cfg = m_home / "Library/Preferences/Ostrafen/LightWave/ver5.5/options.cfg";
    // A result of 0 means the file existed, which shows that the Set calls wrote it. Deleting it
    // also prepares the check below: if the file is back after the button, the button saved.
    EXPECT_EQ(std::remove(cfg.c_str()), 0) << "Set saved the options";
    // Cleared so that the 1 expected below can only come from the button.
    d->test = 0;
    EXPECT_TRUE(form->Press(kJitterClearAll));
    EXPECT_EQ(d->test, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(o->jitterMoveMax[k], 0.0);
        EXPECT_EQ(o->jitterMoveMin[k], 0.0);
        EXPECT_EQ(o->jitterRotateMax[k], 0.0);
        EXPECT_EQ(o->jitterRotateMin[k], 0.0);
    }
    // Scales go back to 1, the factor that changes nothing, while moves and rotations go back to
    // 0.
    EXPECT_EQ(o->jitterScaleMax, 1.0);
    EXPECT_EQ(o->jitterScaleMin, 1.0);
    FILE* f = std::fopen(cfg.c_str(), "rb");
    EXPECT_EQ(f, nullptr) << "the button saves nothing";
    if (f) std::fclose(f);

    // After done the button finds no record and changes nothing.
    run.Done();
    EXPECT_EQ(xpanfJitter, nullptr);
    // Neither 1 nor 0, so a clear that still went through would show in the last check.
    o->jitterScaleMax = 5;
    // Called directly as well as through the form, because the function itself must cope with
    // xpanfJitter being null.
    BtnClearJitterFunc(nullptr, kJitterClearAll);
    const size_t logged = m_host->formLog.size();
    EXPECT_FALSE(form->Press(kJitterClearAll));
    EXPECT_GT(m_host->formLog.size(), logged) << "the host logs the press on the destroyed form";
    EXPECT_EQ(o->jitterScaleMax, 5.0);
}
