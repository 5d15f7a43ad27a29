// The snapshot a tool reuses over its rebuilds: the Rectangle Roof and Line Magnet tools' meshes
// over seeded scenes (drags, clones, commits, changes made between two runs of a tool) hashed
// against fixed values, and the mesh changes a later build must still see.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/q_LineMagnet.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

// The make-triple command's activation (no header of its own).
int Activate_q_MakeTriple(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using V3 = Vec3<double>;
const double kPi = std::acos(-1.0);

// The live points' coordinates and each live polygon's type and point indices.
struct MeshHash : LwMeshHash {
    void Add(const LwPolygonMesh& mesh) { LwMeshHash::Add(mesh, false); }
};

void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->IntDirt(), nullptr);
    *t->IntDirt() = v;
}

Tag* RoofTag(int item)
{
    Opt* opt = g_opt.Obj();
    RoofOpt* r = opt ? dynamic_cast<RoofOpt*>(opt->Item(Opt::kRoof)) : nullptr;
    return r ? r->TagValueAt(item) : nullptr;
}

Tag* RectModeTag()
{
    Opt* opt = g_opt.Obj();
    RectObjOpt* r = opt ? dynamic_cast<RectObjOpt*>(opt->Item(Opt::kRect)) : nullptr;
    return r ? r->TagValueAt(RectObjOpt::kMode) : nullptr;
}

class RebuildSnapshotTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        Fresh();
    }
    void Fresh()
    {
        m_host = std::make_unique<LwHost>();
        m_host->MakeCurrent();
    }
    // A 4 x 6 x 3 box under the roof's rectangle and seeded unit boxes beside it, all selected.
    void RoofScene(LwSeeded& g)
    {
        LwMeshBuilder b(m_host->polygons);
        for (LwPolygonHandle f : b.Box({0, -3, 0}, {4, 0, 6})) b.SelectPolygon(f);
        const int boxes = 2 + int(g.Next() * 4);
        for (int k = 0; k < boxes; ++k) {
            const double x = 6 + 2 * k + g.Next(), z = g.Next() * 4;
            for (LwPolygonHandle f : b.Box({x, -1 - g.Next(), z}, {x + 1, 0, z + 1}))
                if (g.Next() < 0.8) b.SelectPolygon(f);
        }
    }
    void StartRoof(LwToolRun& run, int type, int unify)
    {
        ASSERT_EQ(run.Activate(&Activate_q_RoofRectangleTool), 0);
        SetInt(RectModeTag(), 1);
        SetInt(RoofTag(RoofOpt::kType), type);
        SetInt(RoofTag(RoofOpt::kOrientHV), 0);
        SetInt(RoofTag(RoofOpt::kUnify), unify);
        SetInt(RoofTag(RoofOpt::kCustFrontBack), 0);
        Tag* slope = RoofTag(RoofOpt::kSideSlope);
        ASSERT_NE(slope, nullptr);
        DblCell* c = dynamic_cast<DblCell*>(slope->Value());
        ASSERT_NE(c, nullptr);
        slope->Dirty();
        c->ValueM() = kPi / 6;
    }
    // Grid points of pitch 0.5 with seeded offsets in y = 0, every quad selected.
    void MagnetScene(LwSeeded& g, int side)
    {
        LwMeshBuilder b(m_host->polygons);
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) b.Point({0.5 * i + 0.1 * g.Next(), 0.0, 0.5 * j + 0.1 * g.Next()});
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i)
                b.SelectPolygon(b.Polygon(LwMeshBuilder::kFace, {j * side + i, j * side + i + 1, (j + 1) * side + i + 1,
                                                                 (j + 1) * side + i}));
    }
    std::unique_ptr<LwHost> m_host;
};

// Drags with update builds, an alternate-button clone, a commit, then the mesh changed between two
// runs of the tool (as Modeler ends a tool before another edit) and a second run.
TEST_F(RebuildSnapshotTest, RoofMeshesOverSeededScenesKeepTheirHashes)
{
    MeshHash all;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Fresh();
        LwSeeded g{seed};
        RoofScene(g);
        LwToolRun run(*m_host);
        StartRoof(run, int(seed % 3), int(seed / 3) % 2);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 3}, {3.5, 0, 5}, {4, 0, 6}});
        all.Add(m_host->polygons);
        run.Adjust(LwEventBuilder::Top({4, 0, 6}, 0.01));
        run.Adjust(LwEventBuilder::Top({4, 0, 5.5}, 0.01));
        all.Add(m_host->polygons);
        LwToolEvent alt = LwEventBuilder::Top({10, 0, 0}, 0.01);
        alt.flags = kLwToolFlagAltButton;
        run.Down(alt);
        run.Adjust(LwEventBuilder::Top({13, 0, 2}, 0.01));
        all.Add(m_host->polygons);
        run.End(true);
        m_host->polygons.MovePoint(0, -0.5, -3, -0.5);
        m_host->polygons.RemovePolygon(m_host->polygons.Live().back());
        run.Drag(kLwAxisTop, {0, 0, 0}, {{4, 0, 6}});
        run.Adjust(LwEventBuilder::Top({4.5, 0, 6}, 0.01));
        all.Add(m_host->polygons);
        run.End(true);
        run.Done();
        all.Add(m_host->polygons);
    }
    EXPECT_EQ(all.h, 0x246efea17a735700ull) << std::hex << all.h;
}

TEST_F(RebuildSnapshotTest, MagnetMeshesOverSeededScenesKeepTheirHashes)
{
    MeshHash all;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Fresh();
        LwSeeded g{seed};
        MagnetScene(g, 6 + int(seed));
        LwToolRun run(*m_host);
        ASSERT_EQ(run.Activate(&Activate_q_LineMagnetTool), 0);
        options->lineMagnetThreshold = 0.2 + 0.1 * g.Next();
        const double z = 1 + g.Next();
        run.Down(LwEventBuilder::Top({0, 0, z}, 0.01));
        run.Down(LwEventBuilder::Top({2, 0, z + 0.3}, 0.01));
        all.Add(m_host->polygons);
        run.Adjust(LwEventBuilder::Top({2, 0, z + 0.1}, 0.01), 2);
        run.Adjust(LwEventBuilder::Top({2.5, 0, z}, 0.01), 2);
        all.Add(m_host->polygons);
        LwToolEvent alt = LwEventBuilder::Top({0, 0, z + 1}, 0.01);
        alt.flags = kLwToolFlagAltButton;
        run.Down(alt);
        run.Adjust(LwEventBuilder::Top({2, 0, z + 1.2}, 0.01), 2);
        all.Add(m_host->polygons);
        run.End(true);
        m_host->polygons.MovePoint(1, 0.5, 0, z);
        run.Down(LwEventBuilder::Top({0, 0, z}, 0.01));
        run.Down(LwEventBuilder::Top({3, 0, z}, 0.01));
        all.Add(m_host->polygons);
        run.End(true);
        run.Done();
        all.Add(m_host->polygons);
    }
    EXPECT_EQ(all.h, 0xcb344661d880b132ull) << std::hex << all.h;
}

// The set's snapshot against the host after one edit through a set and its fate, with changes
// made beside it: only an edit seen rolled back lets the next check pass without its walk.
TEST_F(RebuildSnapshotTest, OnlyARolledBackEditKeepsTheSnapshotCurrent)
{
    struct Case {
        const char* what;
        std::function<void(LwElements&, LwElements&, LwHost&)> write;
        bool keep;
        std::function<void(LwElements&, LwHost&)> beside;
        bool dirty;
    };
    const auto move = [](LwElements& e, LwElements&, LwHost&) {
        Vec3<double> to(7, 7, 7);
        e.MovePnt(1, to);
    };
    const auto point = [](LwElements& e, LwElements&, LwHost&) { e.DrawPnt(Vec3<double>(5, 5, 5)); };
    const auto removal = [](LwElements& e, LwElements&, LwHost&) { e.Remove(0); };
    const auto viaOther = [](LwElements&, LwElements& other, LwHost&) {
        Vec3<double> to(3, 3, 3);
        other.MovePnt(2, to);
    };
    const auto nothing = [](LwElements&, LwHost&) {};
    const auto outside = [](LwElements&, LwHost& h) { h.polygons.MovePoint(3, 9, 9, 9); };
    const std::vector<Case> cases = {
        {"a move rolled back", move, false, nothing, false},
        {"a move kept", move, true, nothing, true},
        {"a new point rolled back", point, false, nothing, false},
        {"a new point kept", point, true, nothing, true},
        {"a removal rolled back", removal, false, nothing, false},
        {"a removal kept", removal, true, nothing, true},
        {"a move through another set kept", viaOther, true, nothing, true},
        {"a move onto its own place, then a change outside",
         [](LwElements& e, LwElements&, LwHost&) {
             Vec3<double> same(1, 0, 0);
             e.MovePnt(1, same);
         },
         false, outside, true},
        {"nothing written, a change outside", [](LwElements&, LwElements&, LwHost&) {}, false, outside, true},
        {"a rolled-back move, then a command's edit over a change", move, false,
         [&](LwElements&, LwHost& h) {
             h.polygons.MovePoint(3, 9, 9, 9);
             LwElements::ForgetCurrentSnapshots();
         },
         true},
        {"a rolled-back move, then another read over a change", move, false,
         [&](LwElements& other, LwHost& h) {
             h.polygons.MovePoint(3, 9, 9, 9);
             other.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, h.BeginEdit());
             h.AbortEdit();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        LwMeshBuilder b(m_host->polygons);
        b.Grid(2, 1);
        LwElements e, other;
        // The other set read first: e's read is the last one found current.
        other.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host->BeginEdit());
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host->Edit());
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        c.write(e, other, *m_host);
        if (c.keep) m_host->EndEdit();
        else m_host->AbortEdit();
        c.beside(other, *m_host);
        e.Bind(m_host->BeginEdit());
        EXPECT_EQ(e.CheckDirty(), c.dirty);
        // Found current, it stays so over a second check; a change now is seen by the walk.
        if (!c.dirty) {
            EXPECT_FALSE(e.CheckDirty());
            m_host->polygons.MovePoint(0, -1, 0, 0);
            EXPECT_TRUE(e.CheckDirty());
        }
        m_host->AbortEdit();
    }
}

// Through the tool: a clone keeps the pulled points, the next line starts from where they went; a
// point moved while the tool's edit was ended is caught from its new place.
TEST_F(RebuildSnapshotTest, TheMagnetSeesItsKeptPullsAndChangesBetweenRuns)
{
    LwSeeded g{3};
    MagnetScene(g, 6);
    LwToolRun run(*m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineMagnetTool), 0);
    options->lineMagnetThreshold = 0.3;
    st_LineMagnetData* d = static_cast<st_LineMagnetData*>(run.Tool().instance);
    run.Down(LwEventBuilder::Top({0, 0, 1.2}, 0.01));
    run.Down(LwEventBuilder::Top({3, 0, 1.2}, 0.01));
    ASSERT_GT(d->moved.m_count, 0);
    // The clone keeps the build; the read after it holds the pulled places.
    LwToolEvent alt = LwEventBuilder::Top({0, 0, 1.2}, 0.01);
    alt.flags = kLwToolFlagAltButton;
    run.Down(alt);
    int onLine = 0;
    for (int k = 0; k < d->out->inPnts.m_count; ++k) onLine += std::fabs(d->out->inPnts.m_array[k].z - 1.2) <= 1e-12;
    EXPECT_GT(onLine, 0) << "the snapshot after the clone holds the kept pull";
    run.End(true);
    // Moved while no edit of the tool is open, then a new line through its new place.
    LwCorePoint* p = m_host->polygons.Point(0);
    m_host->polygons.MovePoint(0, p->xyz[0], 0, 2.1);
    run.Down(LwEventBuilder::Top({0, 0, 2.0}, 0.01));
    run.Down(LwEventBuilder::Top({3, 0, 2.0}, 0.01));
    bool seen = false;
    for (int k = 0; k < d->moved.m_count; ++k) seen |= d->moved.m_array[k].z == 2.1;
    EXPECT_TRUE(seen) << "the moved point is caught from its new place";
    EXPECT_NEAR(m_host->polygons.Point(0)->xyz[2], 2.0, 1e-12);
    run.End(true);
    run.Done();
}

// A command run while the tool stays active edits the mesh outside the tool's builds: after it the
// next build reads the mesh again, even when the tool's last build was rolled back.
TEST_F(RebuildSnapshotTest, ACommandBetweenBuildsMakesTheNextBuildReadAgain)
{
    LwSeeded g{5};
    MagnetScene(g, 5);
    LwToolRun run(*m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineMagnetTool), 0);
    options->lineMagnetThreshold = 0.3;
    st_LineMagnetData* d = static_cast<st_LineMagnetData*>(run.Tool().instance);
    run.Down(LwEventBuilder::Top({0, 0, 1.2}, 0.01));
    run.Down(LwEventBuilder::Top({3, 0, 1.2}, 0.01));
    ASSERT_GT(d->moved.m_count, 0);
    ASSERT_EQ(d->out->PolCount(), 16);
    run.Event(kLwToolEventDrop);  // the pull rolled back
    EXPECT_EQ(run.Command(&Activate_q_MakeTriple), 0);
    ASSERT_EQ(int(m_host->polygons.Live().size()), 32);
    run.Build();
    int selected = 0;
    for (const LwCorePolygon* f : m_host->polygons.Live()) selected += (f->flags & kLwFlagSelected) != 0;
    EXPECT_EQ(d->out->PolCount(), selected) << "the command's mesh read";
    EXPECT_NE(d->out->PolCount(), 16) << "not the quads read before";
    for (int i = 0; i < d->out->PolCount(); ++i) EXPECT_EQ(d->out->PolVertCount(i), 3);
    run.End(false);
    run.Done();
}

}  // namespace
