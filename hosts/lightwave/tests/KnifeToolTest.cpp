// The Knife tool in the headless Modeler: a line drawn in the Top view cuts a selected cube into
// two parts and a selected circle into two arcs; every build of a drag cuts the mesh as
// read; the snapping reads other layers only with background snapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/Extrude.h"
#include "hosts/lightwave/classic/q_KnifeTool.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
// Ids are the addresses of the host's own point records, so a corner is read by a cast and nothing
// is looked up.
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }

// The signed volume the faces enclose seen from a point of the plane z = cut (fans from their first
// corner): the knife splits the faces and adds none, so a part is a shell open in the cut plane,
// which adds nothing seen from there.
double Volume(const std::vector<const LwCorePolygon*>& faces, double cut = 0.5)
{
    // Each fan triangle adds six times the signed volume of the tetrahedron between it and the
    // reference point. The sign follows the winding, so a part whose faces came out flipped would
    // give a negative volume and fail the tests.
    double v = 0.0;
    // Only z is shifted, which puts the reference point at (0, 0, cut).
    const auto at = [cut](LwPntID id, int i) { return Pt(id)->xyz[i] - (i == 2 ? cut : 0.0); };
    for (const LwCorePolygon* f : faces)
        for (std::size_t k = 1; k + 1 < f->ids.size(); ++k) {
            // A face of four corners gives the triangles 0-1-2 and 0-2-3; a face of fewer than
            // three corners adds nothing.
            const double a[3] = {at(f->ids[0], 0), at(f->ids[0], 1), at(f->ids[0], 2)};
            const double b[3] = {at(f->ids[k], 0), at(f->ids[k], 1), at(f->ids[k], 2)};
            const double c[3] = {at(f->ids[k + 1], 0), at(f->ids[k + 1], 1), at(f->ids[k + 1], 2)};
            v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
    return v / 6.0;
}

// The faces split by the side of z = cut they lie on.
struct Parts {
    std::vector<const LwCorePolygon*> below, above;
};
// The mean z of the corners decides, and a mean equal to the cut counts as above. This tells the
// side only for faces that do not cross the plane: an uncut side face of the cube has mean 0 and
// would be put below 0.5 whole.
Parts Split(const std::vector<const LwCorePolygon*>& faces, double cut)
{
    Parts parts;
    for (const LwCorePolygon* f : faces) {
        double z = 0.0;
        for (LwPntID id : f->ids) z += Pt(id)->xyz[2];
        (z / double(f->ids.size()) < cut ? parts.below : parts.above).push_back(f);
    }
    return parts;
}
}  // namespace

class KnifeToolTest : public LwModuleTest {
protected:
    // The defaults are saved before every test, so that a setting stored by one test, such as
    // snapBackgroundLayers, does not carry over into the next.
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The edges are 2 long, so the volume is 8 and a cut at z = 0.5 must leave 2 * 2 * 1.5 = 6
    // below and 2 * 2 * 0.5 = 2 above. The handles are returned so that a test can tell kept
    // polygons from new ones.
    std::vector<LwPolygonHandle> Cube()
    {
        LwMeshBuilder m(m_host.polygons);
        std::vector<LwPolygonHandle> faces = m.Box({-1, -1, -1}, {1, 1, 1});
        for (LwPolygonHandle f : faces) m.SelectPolygon(f);
        return faces;
    }
    // Collects from every layer, so the counts of a test with a second layer include its faces.
    // The list is built anew on each call and is not updated by later edits.
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    LwHost m_host;
};

TEST_F(KnifeToolTest, ALineCutsTheCubeInTwoParts)
{
    const std::vector<LwPolygonHandle> cube = Cube();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_KnifeTool), 0);
    // Both ends of the line lie outside the cube, at x = -2 and x = 2, so the cut runs right
    // through it.
    run.Down("Top", {-2, 0, 0.5});
    run.Up(LwToolRun::At("Top", {-2, 0, 0.5}));
    // No end point yet: nothing cut.
    EXPECT_EQ(OfType(kLwTypeFACE).size(), 6u);
    run.Down("Top", {2, 0, 0.5});
    run.Up(LwToolRun::At("Top", {2, 0, 0.5}));
    run.End(true);
    run.Done();
    const std::vector<const LwCorePolygon*> faces = OfType(kLwTypeFACE);
    // The four side faces become two each and the two end faces stay whole: 4 * 2 + 2 = 10, five
    // of them on either side.
    EXPECT_EQ(faces.size(), 10u);
    const Parts parts = Split(faces, 0.5);
    EXPECT_EQ(parts.below.size(), 5u);
    EXPECT_NEAR(Volume(parts.below), 6.0, 1e-9);
    EXPECT_NEAR(Volume(parts.above), 2.0, 1e-9);
    // The faces z = -1 and z = 1 are not cut: the same host polygons.
    int kept = 0;
    // Compares addresses, since a polygon that was replaced by an equal one would still pass the
    // counts and volumes.
    for (const LwCorePolygon* f : OfType(kLwTypeFACE))
        for (LwPolygonHandle h : cube) kept += f == h;
    EXPECT_EQ(kept, 2);
}

TEST_F(KnifeToolTest, ADragCutsWhatWasReadAtEveryBuild)
{
    // The end dragged through two other places and back equals the single cut.
    std::vector<double> single, dragged;
    // If each build cut the result of the build before, the lines at 0.8, -0.3 and 0.5 would all
    // remain, and each side face would be in four pieces: 4 * 4 + 2 = 18 faces instead of 10.
    for (bool drag : {false, true}) {
        m_host.polygons.Clear();
        Cube();
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_KnifeTool), 0);
        run.Down("Top", {-2, 0, 0.5});
        run.Up(LwToolRun::At("Top", {-2, 0, 0.5}));
        run.Down("Top", {2, 0, 0.5});
        // The handle added last is the end of the line, hence the index Count() - 1. The last of
        // the three places is the one used without a drag.
        if (drag)
            for (const LwVec3& at : std::vector<LwVec3>{{2, 0, 0.8}, {2, 0, -0.3}, {2, 0, 0.5}})
                run.Adjust("Top", at, run.Count() - 1);
        run.Up(LwToolRun::At("Top", {2, 0, 0.5}));
        run.End(true);
        run.Done();
        const auto faces = OfType(kLwTypeFACE);
        const Parts parts = Split(faces, 0.5);
        (drag ? dragged : single) = {double(faces.size()), Volume(parts.below), Volume(parts.above)};
    }
    // Guards the indexing below. The volumes of the dragged run are held against the exact 6 and 2
    // rather than against the other run, so an error common to both would show too.
    ASSERT_EQ(single.size(), 3u);
    EXPECT_EQ(dragged[0], single[0]);
    EXPECT_NEAR(dragged[1], 6.0, 1e-9);
    EXPECT_NEAR(dragged[2], 2.0, 1e-9);
}

TEST_F(KnifeToolTest, TheAlternateButtonCommitsTheCutAndBeginsAnother)
{
    Cube();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_KnifeTool), 0);
    run.Down("Top", {-2, 0, 0.5});
    run.Up(LwToolRun::At("Top", {-2, 0, 0.5}));
    // Read after the first point is placed, so that the comparison covers only the commit made by
    // the alternate button.
    const int commits = run.commits;
    run.Down("Top", {2, 0, 0.5}, kLwToolFlagAltButton);
    EXPECT_EQ(run.commits, commits + 1);
    // Adjust with the flag still moves the end.
    run.Adjust("Top", {2, 0, 0.6}, run.Count() - 1, kLwToolFlagAltButton);
    // The handle is read from the tool's own instance data, because its position shows the move
    // directly, without a look at the mesh.
    st_KnifeData* d = static_cast<st_KnifeData*>(run.Tool().instance);
    ASSERT_NE(d->tool->m_dirHnd.Obj(), nullptr);
    EXPECT_NEAR(d->tool->m_dirHnd->m_pos.z, 0.6, 1e-9);
    run.End(false);
    run.Done();
}

TEST_F(KnifeToolTest, BackgroundSnappingReadsLayerTwoButCutsOnlyTheSelection)
{
    for (int background : {1, 0}) {
        SCOPED_TRACE(background);
        m_host.polygons.Clear();
        Cube();
        LwMeshBuilder m(m_host.polygons);
        // The first corner is 0.003 away in x and z from the place clicked below: near enough to
        // snap to, yet far enough for the 1e-12 tolerance to tell the two outcomes apart.
        m.OnLayer(2).PolygonAt(kLwTypeFACE, {{-2.003, 0, 0.503}, {-3, 0, 0.503}, {-3, 0, 1.5}});
        // A box of layer 2 across the line, selected too: only the primary layer is cut.
        const std::vector<LwPolygonHandle> other = m.Box({1.2, -0.5, 0}, {1.8, 0.5, 1});
        for (LwPolygonHandle f : other) m.SelectPolygon(f);
        m_host.layerListScripted = true;
        m_host.layerListText = "1 2";
        options.Obj()->snapOptions.snapBackgroundLayers = background;
        // Saved before the tool is activated, so the run starts with the setting of this pass.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_KnifeTool), 0);
        // The host's first update reads the mesh the down then snaps to.
        EXPECT_EQ(run.Build(), nullptr);
        run.Down("Top", {-2, 0, 0.5});
        run.Up(LwToolRun::At("Top", {-2, 0, 0.5}));
        st_KnifeData* d = static_cast<st_KnifeData*>(run.Tool().instance);
        ASSERT_NE(d->tool->PivotHnd(), nullptr);
        const double x = d->tool->PivotHnd()->m_pos.x;
        if (background) EXPECT_NEAR(x, -2.003, 1e-12);
        else EXPECT_NEAR(x, -2.0, 1e-12);
        run.Down("Top", {2, 0, 0.5});
        run.Up(LwToolRun::At("Top", {2, 0, 0.5}));
        run.End(true);
        run.Done();
        // Ten faces of the cut cube, the triangle, and the six faces of the other box. Were that
        // box cut as well, it would have ten faces and the sum would be 21. Volumes are not
        // checked, as a snapped start tilts the line slightly.
        EXPECT_EQ(OfType(kLwTypeFACE).size(), 10u + 1u + 6u);
        int kept = 0;
        for (const LwCorePolygon* f : OfType(kLwTypeFACE))
            for (LwPolygonHandle h : other) kept += f == h;
        EXPECT_EQ(kept, 6);
    }
}

TEST_F(KnifeToolTest, ASelectedCircleIsCutIntoTwoArcs)
{
    const double r = 0.5;
    lw_curves::Write(m_host, [r](Points<double>& pnts, Container<Cur>& curs) {
        using V3 = Vec3<double>;
        const V3 on[4] = {V3(r, 0, 0), V3(0, 0, r), V3(-r, 0, 0), V3(0, 0, -r)};
        // Corner k is where the tangents at on[k] and on[k + 1] meet, so each quarter arc is given
        // by two points on the circle and one corner of the square around it.
        const V3 corner[4] = {V3(r, 0, r), V3(-r, 0, r), V3(-r, 0, -r), V3(r, 0, -r)};
        int ids[4];
        for (int k = 0; k < 4; ++k) ids[k] = pnts.AddPoint(on[k], 8);
        Cur* cur = new Cur(pnts, -1, -1);
        curs.Move(cur, 2);
        // The modulo makes the last arc end at the first point's id, which closes the circle
        // without a duplicate point.
        for (int k = 0; k < 4; ++k) cur->AddArcSeg(ids[k], pnts.AddPoint(corner[k], 8), ids[(k + 1) % 4], 4);
    });
    ASSERT_EQ(OfType(kLwTypeCUR2).size(), 1u);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_KnifeTool), 0);
    // At z = 0.25 with r = 0.5 the line meets the circle at 30 and 150 degrees, so the arcs are a
    // third and two thirds of it.
    run.Down("Top", {-2, 0, 0.25});
    run.Up(LwToolRun::At("Top", {-2, 0, 0.25}));
    run.Down("Top", {2, 0, 0.25});
    run.Up(LwToolRun::At("Top", {2, 0, 0.25}));
    run.End(true);
    run.Done();
    LwElements e;
    // The result is read back from the host's mesh, so the test sees what was written there and
    // not what the tool holds in memory.
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
    Curs curs(&e);
    curs.AllocCurs();
    m_host.EndEdit();
    ASSERT_EQ(curs.curs.Count(), 2);
    double length = 0.0;
    for (int c = 0; c < curs.curs.Count(); ++c) {
        Cur& cur = *curs.curs[c];
        cur.ReAllocLength();
        length += cur.CalcLength();
        ASSERT_GT(cur.segs.Count(), 0);
        Vec3<double> first, last;
        // Each arc must both start and end on the cut line.
        cur.segs[0]->CalcPnt(first, cur.segs[0]->StartT());
        cur.segs[cur.segs.Count() - 1]->CalcPnt(last, cur.segs[cur.segs.Count() - 1]->EndT());
        EXPECT_NEAR(first.z, 0.25, 1e-9);
        EXPECT_NEAR(last.z, 0.25, 1e-9);
    }
    // The two lengths must add up to the full circumference, so a lost, doubled or flattened arc
    // fails. Dividing makes the tolerance relative.
    EXPECT_NEAR(length / (2 * M_PI * r), 1.0, 1e-9);
}

TEST(KnifeAndExtrudeTags, TheirServersTables)
{
    struct Entry {
        const char* text;
        std::uint32_t code;
    };
    const struct {
        const char* server;
        const LwTagInfo* tags;
        LwActivateFunc activate;
        Entry entries[5];
    } cases[] = {
        {"MENU_KALDO5_KnifeTool",
         srvtag_q_KnifeTool,
         &Activate_q_KnifeTool,
         {{"Knife Tool 5.51", 0}, {"KALDO5_Edit", 0x20000}, {"Knife Tool", 0x10000}, {"pol", 0x50000}, {"", 0}}},
        {"MENU_KALDO5_Extrude",
         srvtag_q_Extrude,
         &Activate_q_Extrude,
         {{"Extrude 5.51", 0}, {"KALDO5_Edit", 0x20000}, {"Extrude", 0x10000}, {"pol", 0x50000}, {"", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const LwServerRecord* record = nullptr;
        // Records without a name are skipped, because a std::string cannot be built from null.
        for (int i = 0; i < kLwServerCount; ++i)
            if (ServerDesc[i].name && std::string(ServerDesc[i].name) == c.server) record = &ServerDesc[i];
        ASSERT_NE(record, nullptr);
        // The addresses must match: the record has to refer to this very table. The contents are
        // then compared entry by entry, so the order counts as well.
        EXPECT_EQ(record->tags, c.tags);
        EXPECT_EQ(record->activate, c.activate);
        for (int e = 0; e < 5; ++e) {
            EXPECT_STREQ(c.tags[e].text, c.entries[e].text) << e;
            EXPECT_EQ(c.tags[e].code, c.entries[e].code) << e;
        }
    }
}
