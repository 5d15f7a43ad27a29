// The Wall tool in the headless Modeler: a straight wall and a locked room clicked in the Top
// view, checked as closed outward solids of the expected volume, their side surfaces, a drag of
// the end point, a zero width, the form's stored values, the viewport buttons, and the room
// against the wall builder's own output on the same chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/objects/BoolObjOpt.h"
#include "core/objects/Wall.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/WallTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/SceneFixtures.h"

namespace {
using V3 = Vec3<double>;

// The live mesh copied out as plain values. loops and surfaces run in parallel: surfaces[k] names
// the surface of the face in loops[k].
struct Faces {
    std::vector<std::vector<V3>> loops;
    std::vector<std::string> surfaces;
    // The box starts inside out, so the first corner replaces both ends. With no faces it stays
    // inverted, with lo above hi.
    V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    // Distinct host points, not face corners: a box whose faces share their points has 24 corners
    // but counts 8.
    int points = 0;
};

// The faces the segment from (x, y, -1) to (x, y, 1) meets: the point of each face's plane on the
// line, within the segment, inside the face seen along z.
int FacesMet(const std::vector<std::vector<V3>>& loops, double x, double y)
{
    int met = 0;
    for (const std::vector<V3>& loop : loops) {
        // Newell's sum over all edges gives the plane normal even for a concave outline, such as a
        // wall face notched by a door. Its length is left as it comes, since the step below uses
        // only ratios of its components.
        V3 n(0, 0, 0);
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const V3& a = loop[k];
            const V3& b = loop[(k + 1) % loop.size()];
            n = V3(n.x + (a.y - b.y) * (a.z + b.z), n.y + (a.z - b.z) * (a.x + b.x), n.z + (a.x - b.x) * (a.y + b.y));
        }
        // A face parallel to z is seen edge-on and has no single crossing. Skipping it also keeps
        // the division by n.z defined.
        if (std::fabs(n.z) < 1e-12) continue;
        const V3& a = loop[0];
        // The plane equation n·(p - a) = 0 solved for z. A face lying flat at z = 0.15 has n.x =
        // n.y = 0 and gives 0.15 for whatever x and y.
        const double z = a.z - (n.x * (x - a.x) + n.y * (y - a.y)) / n.z;
        // This limit keeps the far side of a room out of the count: with walls centred on z = 0
        // and z = 4, the first alone can be met.
        if (z < -1 || z > 1) continue;
        bool inside = false;
        // Even-odd test: each edge crossed to the right of x flips the state. The comparison of
        // p.y and q.y counts a corner exactly at height y for one of its two edges, and it rules
        // out horizontal edges before the division by q.y - p.y.
        for (std::size_t k = 0, j = loop.size() - 1; k < loop.size(); j = k++) {
            const V3& p = loop[k];
            const V3& q = loop[j];
            if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) inside = !inside;
        }
        if (inside) ++met;
    }
    return met;
}
}  // namespace

// Shared setup for the Wall tool tests. Each test drives its own LwToolRun on m_host, and Mesh()
// reads back whatever faces that host holds at the moment, whichever run made them.
class WallToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The cast fits a run activated with Activate_q_WallTool, whose instance is the panel record.
    // Call it after Activate.
    st_WallPanData* Record(LwToolRun& run) { return static_cast<st_WallPanData*>(run.Tool().instance); }
    // Set takes the value by address and may write into it. The helpers pass the address of their
    // own copy, so a test that wants to see the written-back value has to call run.Set itself. An
    // accepted set answers 2.
    int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int SetDbl(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    // Side surfaces on, centred, 3D, the width and height.
    void Start(LwToolRun& run, double width, double height)
    {
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_EQ(run.Activate(&Activate_q_WallTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        EXPECT_EQ(SetInt(run, kWallSideSurfaces, 1), 2);
        EXPECT_EQ(SetInt(run, kWallSide, 2), 2);
        EXPECT_EQ(SetDbl(run, kWallWidth, width), 2);
        // The 3D type has to come before the height: in 2D the height row is hidden and refuses a
        // set with 0.
        EXPECT_EQ(SetInt(run, kWallDepthType, 1), 2);
        EXPECT_EQ(SetDbl(run, kWallHeight, height), 2);
    }
    // Reads m_host. A test that works on a host of its own has to collect the faces itself.
    Faces Mesh() const
    {
        Faces f;
        std::vector<const LwCorePoint*> seen;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != LwMeshBuilder::kFace) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                const V3 v(q->xyz[0], q->xyz[1], q->xyz[2]);
                loop.push_back(v);
                f.lo = V3(std::min(f.lo.x, v.x), std::min(f.lo.y, v.y), std::min(f.lo.z, v.z));
                f.hi = V3(std::max(f.hi.x, v.x), std::max(f.hi.y, v.y), std::max(f.hi.z, v.z));
                // Points are told apart by address, not by position, so two points at one place
                // count twice. That makes the count a check that neighbouring faces really share
                // their points.
                if (std::find(seen.begin(), seen.end(), q) == seen.end()) seen.push_back(q);
            }
            f.loops.push_back(loop);
            // A face without a surface gets an empty name, which keeps both lists the same length.
            f.surfaces.push_back(p->surface ? p->surface->name : std::string());
        }
        f.points = int(seen.size());
        return f;
    }

    LwHost m_host;
};

TEST_F(WallToolTest, TwoClicksBuildAClosedOutwardCentredWallWithItsSideSurfaces)
{
    LwToolRun run(m_host);
    Start(run, 0.2, 2.5);
    run.Down("Top", {0, 0, 0});
    run.Down("Top", {4, 0, 0});
    run.Step();
    Faces f = Mesh();
    // Two long sides, two ends, a top and a bottom.
    ASSERT_EQ(f.loops.size(), 6u);
    EXPECT_EQ(f.points, 8);
    EXPECT_NEAR(f.lo.x, 0, 1e-12);
    EXPECT_NEAR(f.hi.x, 4, 1e-12);
    // Walls drawn in the Top view rise along +Y.
    EXPECT_NEAR(f.lo.y, 0, 1e-12);
    EXPECT_NEAR(f.hi.y, 2.5, 1e-12);
    // Side 2 centres the wall on the clicked line: half of the 0.2 width falls on either side of z
    // = 0.
    EXPECT_NEAR(f.lo.z, -0.1, 1e-12);
    EXPECT_NEAR(f.hi.z, 0.1, 1e-12);
    MeshReport r = CheckMesh(FacesOf(f.loops));
    EXPECT_TRUE(r.Solid()) << r.Text();
    // 4 long x 0.2 wide x 2.5 high = 2.0. The sign counts too, since faces turned inward would
    // give a negative volume.
    EXPECT_NEAR(r.volume, 2.0, 1e-12);
    std::map<std::string, int> bySurface;
    // Indexing a missing name yields 0, so a surface that was not made shows up below as a wrong
    // count.
    for (const std::string& s : f.surfaces) ++bySurface[s];
    EXPECT_EQ(bySurface["Left Wall"], 1);
    EXPECT_EQ(bySurface["Right Wall"], 1);
    // The two ends, the top and the bottom: the side surfaces go on the long faces alone.
    EXPECT_EQ(bySurface["Default"], 4);
    // The two long faces: 4 x 2.5 each, facing opposite ways along z, red and green.
    std::map<std::string, V3> normal;
    for (std::size_t k = 0; k < f.loops.size(); ++k) {
        const std::vector<V3>& loop = f.loops[k];
        V3 n(0, 0, 0);
        for (std::size_t j = 0; j < loop.size(); ++j) {
            const V3& a = loop[j];
            const V3& b = loop[(j + 1) % loop.size()];
            n = V3(n.x + a.y * b.z - a.z * b.y, n.y + a.z * b.x - a.x * b.z, n.z + a.x * b.y - a.y * b.x);
        }
        // Half the sum of cross products is a vector along the normal with the face's area as its
        // length: 4 x 2.5 = 10. The four "Default" faces overwrite one another under their shared
        // name, so the entries for the two sides are the ones to use.
        normal[f.surfaces[k]] = V3(n.x / 2, n.y / 2, n.z / 2);
    }
    for (const char* side : {"Left Wall", "Right Wall"}) {
        SCOPED_TRACE(side);
        EXPECT_NEAR(std::fabs(normal[side].z), 10.0, 1e-12);
        EXPECT_NEAR(normal[side].x, 0, 1e-12);
        EXPECT_NEAR(normal[side].y, 0, 1e-12);
    }
    EXPECT_NEAR(normal["Left Wall"].z, -normal["Right Wall"].z, 1e-12);
    // The build colours the side surfaces it makes in the host red and green; "Default" keeps its
    // colour.
    const Elements* out = Record(run)->out;
    ASSERT_NE(out, nullptr);
    std::map<std::string, V3> colour;
    for (int m = 0; m < out->mats.Count(); ++m)
        if (const BMaterial* mat = out->mats[m]) colour[mat->Text()] = mat->colour;
    EXPECT_EQ(colour["Left Wall"], V3(1, 0, 0));
    EXPECT_EQ(colour["Right Wall"], V3(0, 1, 0));
    // A missing surface reads as (-1, -1, -1), which matches none of the expected colours, so the
    // comparison fails without a null being followed.
    const auto hostColour = [this](const char* name) {
        const LwSurface* s = m_host.polygons.FindSurface(name);
        return s ? V3(s->color[0], s->color[1], s->color[2]) : V3(-1, -1, -1);
    };
    EXPECT_EQ(hostColour("Left Wall"), V3(1, 0, 0));
    EXPECT_EQ(hostColour("Right Wall"), V3(0, 1, 0));
    const double* grey = LwPolygonMesh::kDefaultColor;
    EXPECT_EQ(hostColour("Default"), V3(grey[0], grey[1], grey[2]));

    // Dragging the end rebuilds in place of the last build.
    run.Drag(kLwAxisTop, {4, 0, 0}, {{4, 0, 2}});
    run.Step();
    f = Mesh();
    // Six faces, not twelve: the previous build has been taken out before the new one went in.
    ASSERT_EQ(f.loops.size(), 6u);
    EXPECT_EQ(f.points, 8);
    r = CheckMesh(FacesOf(f.loops));
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_NEAR(r.volume, 2.23606797749979, 1e-12);
    EXPECT_EQ(hostColour("Left Wall"), V3(1, 0, 0));  // the rebuild makes and colours them anew
    EXPECT_EQ(hostColour("Right Wall"), V3(0, 1, 0));
    // The last segment's distance, read and typed in the form.
    const double* distance = static_cast<const double*>(run.Get(kWallDistance));
    ASSERT_NE(distance, nullptr);
    EXPECT_NEAR(*distance, 4.47213595499958, 1e-12);
    // A typed distance moves the end along the segment's direction. At length 5 the end lies at x
    // = 5 x 4 / sqrt(20) = 4.4721, and the corner of the centred wall sticks out by a further 0.1
    // / sqrt(5) = 0.0447.
    EXPECT_EQ(SetDbl(run, kWallDistance, 5.0), 2);
    run.Step();
    f = Mesh();
    EXPECT_NEAR(f.hi.x, 4.47213595499958 + 0.1 / std::sqrt(5.0), 1e-9);
    r = CheckMesh(FacesOf(f.loops));
    EXPECT_TRUE(r.Solid()) << r.Text();
    // 5 x 0.2 x 2.5 = 2.5.
    EXPECT_NEAR(r.volume, 2.5, 1e-12);
    const double* at = static_cast<const double*>(run.Get(kWallPosition));
    ASSERT_NE(at, nullptr);
    // The coordinates are copied out before the set, so the comparison below does not depend on
    // what the memory behind the returned pointer holds afterwards.
    const double back[3] = {at[0], at[1], at[2]};
    // Setting the position just read must leave the point where it is, so reading and writing have
    // to use the same coordinates.
    EXPECT_EQ(run.Set(kWallPosition, const_cast<double*>(back)), 2);
    const double* again = static_cast<const double*>(run.Get(kWallPosition));
    ASSERT_NE(again, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(again[k], back[k], 1e-12);

    // Width 0 builds nothing.
    EXPECT_EQ(SetDbl(run, kWallWidth, 0.0), 2);
    run.Step();
    // The wall built earlier has to go as well, not stay behind as a stale result.
    EXPECT_TRUE(Mesh().loops.empty());
    // The width back, the host's drop takes the build back.
    EXPECT_EQ(SetDbl(run, kWallWidth, 0.2), 2);
    run.Step();
    EXPECT_EQ(Mesh().loops.size(), 6u);
    run.Event(1);
    EXPECT_TRUE(Mesh().loops.empty());
    run.End(false);
    run.Done();
}

TEST_F(WallToolTest, ALockedRoomIsOneRingOfTheRightVolume)
{
    LwToolRun run(m_host);
    Start(run, 0.3, 2.5);
    EXPECT_EQ(SetInt(run, kWallAutoLock, 1), 2);
    // The corners go round the room in order. The fourth side, from (0, 0, 4) back to the start,
    // is not clicked and comes from closing the chain.
    for (const V3& p : {V3(0, 0, 0), V3(6, 0, 0), V3(6, 0, 4), V3(0, 0, 4)}) run.Down("Top", {p.x, p.y, p.z});
    // "Close" locks the chain: the build repeats its first point.
    EXPECT_TRUE(run.Press(kWallClose));
    run.Step();
    ASSERT_NE(Record(run)->tool, nullptr);
    EXPECT_EQ(Record(run)->tool->LockedValue(), 1);
    const Faces f = Mesh();
    const MeshReport r = CheckMesh(FacesOf(f.loops));
    EXPECT_TRUE(r.Solid()) << r.Text();
    // Genus 1 is a solid with one hole through it: a closed ring. Four walls that failed to join
    // at the start would give 0.
    EXPECT_EQ(r.genus, 1);
    // The centre line is 2 x (6 + 4) = 20 long. Mitred corners gain outside what they lose inside,
    // so the volume is 20 x 0.3 x 2.5 = 15.
    EXPECT_NEAR(r.volume, 15.0, 1e-9);
    // Half the 0.3 width lies outside the centre line, so the box runs from -0.15 to 6.15 along x
    // and to 4.15 along z.
    EXPECT_NEAR(f.lo.x, -0.15, 1e-12);
    EXPECT_NEAR(f.lo.z, -0.15, 1e-12);
    EXPECT_NEAR(f.hi.x, 6.15, 1e-12);
    EXPECT_NEAR(f.hi.y, 2.5, 1e-12);
    EXPECT_NEAR(f.hi.z, 4.15, 1e-12);
    // A corner dragged out and back.
    for (const auto& [from, to, volume] :
         {std::tuple{V3(6, 0, 4), V3(6, 0, 5), 15.812071897723664}, std::tuple{V3(6, 0, 5), V3(6, 0, 4), 15.0}}) {
        run.Drag(kLwAxisTop, {from.x, from.y, from.z}, {{to.x, to.y, to.z}});
        run.Step();
        const MeshReport moved = CheckMesh(FacesOf(Mesh().loops));
        EXPECT_TRUE(moved.Solid()) << moved.Text();
        EXPECT_NEAR(moved.volume, volume, 1e-9);
    }
    // The room is kept, because the door below is cut out of these very faces.
    run.End(true);
    run.Done();

    // The door: a 1 x 2.1 wall subtracted across the wall on x = 3 of the selected room.
    {
        // The boolean works on selected polygons, so every face of the room is selected. The block
        // ends the builder's life before the next tool run starts.
        LwMeshBuilder b(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) b.SelectPolygon(p);
    }
    LwToolRun door(m_host);
    ASSERT_EQ(door.Activate(&Activate_q_WallTool), 0);
    ASSERT_NE(door.Panel(), nullptr);
    // Mode 2 subtracts the new wall from the selection.
    EXPECT_EQ(SetInt(door, kWallBoolMode, 2), 2);
    EXPECT_EQ(SetDbl(door, kWallWidth, 1.0), 2);
    // The door sets no depth type itself, although the height can be set in 3D only, so it depends
    // on 3D being on in the options at this point.
    EXPECT_EQ(SetDbl(door, kWallHeight, 2.1), 2);
    // The door is a short wall drawn across the room's wall. Its length, from z = -0.5 to 0.5,
    // passes both faces at z = -0.15 and 0.15, and its width of 1 becomes the opening along x.
    door.Down("Top", {3, 0, -0.5});
    door.Down("Top", {3, 0, 0.5});
    // There is no Step before this: End(true) by itself has to leave the finished cut in the mesh.
    door.End(true);
    door.Done();
    const MeshReport withDoor = CheckMesh(FacesOf(Mesh().loops));
    EXPECT_TRUE(withDoor.Solid()) << withDoor.Text();
    // The opening starts at the floor, so it is a notch and the lintel still closes the ring. An
    // opening clear of the floor, like a window, would raise the genus to 2.
    EXPECT_EQ(withDoor.genus, 1);
    // The cut removes 1 x 0.3 x 2.1 = 0.63, and 15 - 0.63 = 14.37.
    EXPECT_NEAR(withDoor.volume, 14.37, 1e-9);
    // Through the doorway nothing; through the wall beside it and through the lintel two faces.
    const std::vector<std::vector<V3>> loops = Mesh().loops;
    EXPECT_EQ(FacesMet(loops, 3, 1), 0);
    EXPECT_EQ(FacesMet(loops, 1, 1), 2);
    // Height 2.3 lies between the top of the door at 2.1 and the top of the wall at 2.5.
    EXPECT_EQ(FacesMet(loops, 3, 2.3), 2);
}

TEST_F(WallToolTest, FormStoresItsValuesAsTheRowsSay)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_WallTool), 0);
    ASSERT_NE(run.Panel(), nullptr);
    // A hidden row returns null, which becomes -99. None of the values expected below is -99, so a
    // hidden row fails the comparison and is not dereferenced.
    auto intOf = [&](std::uint32_t id) {
        const int* v = static_cast<const int*>(run.Get(id));
        return v ? *v : -99;
    };
    auto dblOf = [&](std::uint32_t id) {
        const double* v = static_cast<const double*>(run.Get(id));
        return v ? *v : -99.0;
    };
    EXPECT_EQ(SetDbl(run, kWallWidth, -0.3), 2);
    // The width loses its sign when stored: -0.3 is kept as 0.3.
    EXPECT_DOUBLE_EQ(dblOf(kWallWidth), 0.3);
    // The height keeps a negative value as typed.
    EXPECT_EQ(SetInt(run, kWallDepthType, 1), 2);
    EXPECT_EQ(SetDbl(run, kWallHeight, -1.5), 2);
    EXPECT_DOUBLE_EQ(dblOf(kWallHeight), -1.5);
    EXPECT_EQ(SetInt(run, kWallDepthType, 0), 2);
    // In 2D the height row has no value to give.
    EXPECT_EQ(run.Get(kWallHeight), nullptr);
    EXPECT_EQ(SetInt(run, kWallSide, 4), 2);
    // The side wraps round its three choices: 4 becomes 1, and -1 becomes 2.
    EXPECT_EQ(intOf(kWallSide), 1);
    EXPECT_EQ(SetInt(run, kWallSide, -1), 2);
    EXPECT_EQ(intOf(kWallSide), 2);
    EXPECT_EQ(SetInt(run, kWallBoolMode, -1), 2);
    // The boolean mode wraps in the same way round four choices, so -1 becomes the last one, 3.
    EXPECT_EQ(intOf(kWallBoolMode), 3);
    // The UV rows show only under the rows they depend on.
    EXPECT_EQ(SetInt(run, kWallUVActive, 0), 2);
    EXPECT_EQ(run.Get(kWallUVRealWorld), nullptr);
    EXPECT_EQ(run.Get(kWallUVSizeU), nullptr);
    EXPECT_EQ(SetInt(run, kWallUVActive, 1), 2);
    EXPECT_EQ(SetInt(run, kWallUVRealWorld, 0), 2);
    EXPECT_EQ(run.Get(kWallUVSizeU), nullptr);
    EXPECT_EQ(run.Get(kWallUVSizeV), nullptr);
    EXPECT_EQ(SetInt(run, kWallUVRealWorld, 1), 2);
    ASSERT_NE(run.Get(kWallUVSizeV), nullptr);
    double negative = -1.0;
    // Set is called directly so that the write-back can be seen: a negative size is raised to 0
    // both in the stored option and in the caller's variable.
    EXPECT_EQ(run.Set(kWallUVSizeU, &negative), 2);
    EXPECT_EQ(negative, 0.0);
    EXPECT_EQ(dblOf(kWallUVSizeU), 0.0);
    run.Done();
}

TEST_F(WallToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_WallTool), 0);
    st_WallPanData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // The options are saved once before the check, which is handed the paths of the record file
    // and the tree file.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The sets at the end of the table run in order, and later rows rely on earlier ones.
    // "Real-World Size" is refused with 0 while "Make UV Map" is off and accepted with 2 once it
    // is on, which in turn opens the two sizes. The last two rows switch to 2D and then expect the
    // height to be refused. Each row gives the value sent, the answer, the value then stored (-0.3
    // gives 0.3), whether the row shows, and the expected test and dirty.
    const XPanelTable table{
        "wall",
        {{kWallSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kWallSurface, "Surface", "iPopChoice", "integer"},
         {kWallSideSurfaces, "Side Surfaces", "iBoolean", "integer"},
         {kWallBoolMode, "Polygon Boolean", "iChoice", "integer"},
         {kWallSide, "Side", "iChoice", "integer"},
         {kWallWidth, "Width", "distance", "distance"},
         {kWallDepthType, "", "iChoice", "integer"},
         {kWallHeight, "Height", "distance", "distance"},
         {kWallLocked, "Locked", "iBoolean", "integer"},
         {kWallAutoLock, "Auto Lock", "iBoolean", "integer"},
         {kWallClose, "Close", "vButton", "vButton"},
         {kWallDeleteLast, "Delete last", "vButton", "vButton"},
         {kWallPointIndex, "Point Index", "integer", "integer"},
         {kWallPosition, "Position", "distance3", "distance3"},
         {kWallDistance, "Distance", "distance", "distance"},
         {kWallAngle, "Angle", "angle", "angle"},
         {kWallUVActive, "Make UV Map", "iBoolean", "integer"},
         {kWallUVRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kWallUVSizeU, "U Size", "distance", "distance"},
         {kWallUVSizeV, "V Size", "distance", "distance"},
         {kWallShowId, "Show Point Index", "iBoolean", "integer"},
         {kWallShowDist, "Show Distance", "iBoolean", "integer"},
         {kWallShowAng, "Show Angle", "iBoolean", "integer"}},
        {kLwXpPopFuncs, kLwXpButton, kLwXpButton, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList,
         kLwXpDivider},
        {kWallClose, kWallDeleteLast, kWallPosition},
        {
            {kWallWidth, S::Double, {-0.3}, 2, {0.3}, true, 1, 1},
            {kWallSide, S::Int, {4}, 2, {1}, true, 1, 1},
            {kWallSide, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kWallBoolMode, S::Int, {-1}, 2, {3}, true, 1, 1},
            {kWallUVActive, S::Int, {0}, 2, {0}, true, 1, 1},
            {kWallUVRealWorld, S::Int, {1}, 0, {}, false, 0, 0},
            {kWallUVActive, S::Int, {1}, 2, {1}, true, 1, 1},
            {kWallUVRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kWallUVSizeU, S::Double, {-1}, 2, {0.0}, true, 1, 1},
            {kWallUVSizeV, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
            {kWallDepthType, S::Int, {0}, 2, {0}, true, 1, 1},
            {kWallHeight, S::Double, {2.0}, 0, {}, false, 0, 0},
        },
    };
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    // ADD_FAILURE does not stop the test, so one run reports every difference.
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;
    // In 2D the height shows nothing; the UV sizes only under both UV rows.
    EXPECT_EQ(run.Get(kWallHeight), nullptr);
    // The buttons find the record on "Delete last".
    EXPECT_EQ(form->GetData(kWallDeleteLast), d);
    run.Done();
}

TEST_F(WallToolTest, BooleanModesCombineTheWallWithTheSelectedBox)
{
    // The box is 2 x 2 x 2 = 8 and the wall 4 x 0.2 x 2.5 = 2. They overlap for x 1 to 3, y 0 to 1
    // and z -0.1 to 0.1, which is 0.4. Adding gives 8 + 2 - 0.4 = 9.6, subtracting 8 - 0.4 = 7.6,
    // intersecting 0.4, and with no boolean the two simply sum to 10.
    struct Case {
        int mode;
        double volume;
    } cases[] = {{1, 9.6}, {2, 7.6}, {3, 0.4}, {0, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode gets a fresh host, so no faces carry over from the mode before. It stands in
        // as the current host until the end of the pass.
        LwHost host;
        host.MakeCurrent();
        std::vector<LwPolygonHandle> box;
        LwCorePolygon* aside = nullptr;
        // The coordinates are copied before the tool runs, to compare with afterwards.
        std::vector<std::vector<double>> asideAt;
        {
            LwMeshBuilder b(host.polygons);
            for (LwPolygonHandle f : b.Box({1, -1, -1}, {3, 1, 1})) {
                b.SelectPolygon(f);
                box.push_back(f);
            }
            // An unselected face of the layer, away from the wall.
            aside =
                static_cast<LwCorePolygon*>(b.PolygonAt(LwMeshBuilder::kFace, {{10, 0, 10}, {11, 0, 10}, {11, 0, 11}}));
            for (LwPntID id : aside->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                asideAt.push_back({q->xyz[0], q->xyz[1], q->xyz[2]});
            }
        }
        {
            LwToolRun run(host);
            Start(run, 0.2, 2.5);
            // Start leaves the boolean mode alone, so it is set for each case, mode 0 included.
            EXPECT_EQ(SetInt(run, kWallBoolMode, c.mode), 2);
            run.Down("Top", {0, 0, 0});
            run.Down("Top", {4, 0, 0});
            run.End(true);
            run.Done();
        }
        // The box faces the wall crosses (x = 1, x = 3, y = 1) are consumed, with the boolean, and in
        // the intersection every box face; the face aside is untouched.
        const std::vector<LwCorePolygon*>& live = host.polygons.Live();
        for (std::size_t k = 0; k < box.size(); ++k) {
            const LwCorePolygon* f = static_cast<const LwCorePolygon*>(box[k]);
            V3 centre(0, 0, 0);
            for (LwPntID id : f->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                // Box faces have four corners, so adding a quarter of each gives the centre.
                centre = V3(centre.x + q->xyz[0] / 4, centre.y + q->xyz[1] / 4, centre.z + q->xyz[2] / 4);
            }
            // The wall starts at y = 0 and is 0.1 thick either side of z = 0, so it does not reach
            // the box faces at y = -1 and z = -1 or 1.
            const bool crossed =
                std::fabs(centre.x - 1) < 1e-9 || std::fabs(centre.x - 3) < 1e-9 || std::fabs(centre.y - 1) < 1e-9;
            const bool kept = std::count(live.begin(), live.end(), box[k]) == 1;
            // For adding and subtracting, nothing is demanded of the faces the wall does not
            // reach: they may be kept or rebuilt, and the volume check below covers the result.
            if (c.mode == 0 || crossed || c.mode == 3) {
                EXPECT_EQ(kept, c.mode == 0) << k;
            }
        }
        // This has to hold before the corners of the face are read below.
        ASSERT_EQ(std::count(live.begin(), live.end(), aside), 1);
        for (std::size_t k = 0; k < aside->ids.size(); ++k) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(aside->ids[k]);
            EXPECT_EQ(std::vector<double>(q->xyz, q->xyz + 3), asideAt[k]);
        }
        std::vector<std::vector<V3>> loops;
        for (const LwCorePolygon* p : host.polygons.Live()) {
            // The face aside is a lone open triangle. Left in, it would make the mesh fail the
            // closed check whatever the tool did.
            if (p->type != LwMeshBuilder::kFace || p == aside) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
            }
            loops.push_back(loop);
        }
        const MeshReport r = CheckMesh(FacesOf(loops));
        // Without the boolean the box and the wall stay two closed shells that pierce each other.
        if (c.mode == 0) {
            EXPECT_TRUE(r.Closed() && r.Outward()) << r.Text();
            EXPECT_EQ(r.shells, 2);
        } else {
            EXPECT_TRUE(r.Solid()) << r.Text();
        }
        EXPECT_NEAR(r.volume, c.volume, 1e-9);
        // The fixture's host becomes current again before the local one is destroyed at the end of
        // this pass.
        m_host.MakeCurrent();
    }
}

TEST_F(WallToolTest, UVsOptionsFileAndExistingSurfaceColours)
{
    // The current map is named before the tool starts; the UVs are looked up under this name
    // further down.
    m_host.currentTextureMap = "Texture";
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_WallTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_WallPanData* d = Record(run);
    // Each set answers 2 with test and dirty 1, and writes nothing while there is no chain.
    const struct {
        std::uint32_t id;
        int i;
        double v;
    } sets[] = {{kWallSideSurfaces, 1, 0}, {kWallSide, 2, 0},      {kWallWidth, 0, 0.2},
                {kWallDepthType, 1, 0},    {kWallHeight, 0, 2.5},  {kWallUVActive, 1, 0},
                {kWallUVRealWorld, 1, 0},  {kWallUVSizeU, 0, 1.0}, {kWallUVSizeV, 0, 1.0}};
    for (const auto& row : sets) {
        SCOPED_TRACE(row.id);
        // The table is const while Set takes a writable pointer, so each value goes through a
        // local copy.
        int i = row.i;
        double v = row.v;
        const bool isInt =
            row.id != kWallWidth && row.id != kWallHeight && row.id != kWallUVSizeU && row.id != kWallUVSizeV;
        // Both flags are cleared first, so a 1 afterwards must come from this set.
        d->test = d->dirty = 0;
        EXPECT_EQ(form->Set(row.id, isInt ? static_cast<void*>(&i) : static_cast<void*>(&v)), 2);
        EXPECT_EQ(d->test, 1);
        EXPECT_EQ(d->dirty, 1);
        run.Step();
        EXPECT_TRUE(m_host.polygons.Live().empty());
    }
    // The wall's UV block is stored at its place in the options record.
    Path<char> record;
    // The file is read before any click and before End, so the values have to be there from the
    // sets alone.
    ASSERT_TRUE(options_file::RecordPath(record, true));
    std::ifstream in(record.Text(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last field read is the 8-byte double at 2128, which ends at 2136. Checking the size
    // first keeps the copies below inside the buffer.
    ASSERT_GE(bytes.size(), 2136u);
    std::int32_t active = 0, realWorld = 0;
    double u = 0, v = 0;
    // memcpy is used because the bytes of a string need not be aligned for an int or a double.
    std::memcpy(&active, bytes.data() + 2096, 4);
    std::memcpy(&realWorld, bytes.data() + 2100, 4);
    std::memcpy(&u, bytes.data() + 2120, 8);
    std::memcpy(&v, bytes.data() + 2128, 8);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(realWorld, 1);
    EXPECT_EQ(u, 1.0);
    EXPECT_EQ(v, 1.0);

    run.Down("Top", {0, 0, 0});
    run.Down("Top", {4, 0, 0});
    run.Step();
    // The draw shows the chain's segment and adds no surface.
    {
        // Counted before the draw, so that a surface added while drawing shows up as a difference.
        const std::size_t surfaces = m_host.polygons.Surfaces().size();
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        bool segment = false;
        // The segment is a MoveTo directly followed by a LineTo, so neighbouring calls are
        // compared in pairs, starting at 1 to have a predecessor. Exact equality works because 0
        // and 4 are exact in floating point.
        for (std::size_t k = 1; k < draw.calls.size(); ++k) {
            const LwRecWireDraw::Call& a = draw.calls[k - 1];
            const LwRecWireDraw::Call& b = draw.calls[k];
            segment = segment ||
                      (a.primitive == LwRecWireDraw::MoveTo && b.primitive == LwRecWireDraw::LineTo && a.pos[0] == 0 &&
                       a.pos[1] == 0 && a.pos[2] == 0 && b.pos[0] == 4 && b.pos[1] == 0 && b.pos[2] == 0);
        }
        EXPECT_TRUE(segment);
        EXPECT_EQ(run.Dirty(), 0);
        EXPECT_EQ(m_host.polygons.Surfaces().size(), surfaces);
    }
    // A side surface recoloured by the user keeps its colour through the draws.
    ASSERT_NE(m_host.polygons.FindSurface("Left Wall"), nullptr);
    // Blue is neither the red the build gives this surface nor the green of the other, so a
    // recolouring by the tool could not go unnoticed.
    m_host.polygons.SetSurfaceColor("Left Wall", 0, 0, 1);
    LwRecWireDraw draw;
    run.Draw(draw);
    const LwSurface* left = m_host.polygons.FindSurface("Left Wall");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->color[0], 0.0);
    EXPECT_EQ(left->color[1], 0.0);
    EXPECT_EQ(left->color[2], 1.0);
    EXPECT_EQ(run.Dirty(), 0);
    // The wall kept, the next wall's build leaves it too.
    run.End(true);
    run.Down("Top", {0, 0, 2});
    run.Down("Top", {4, 0, 2});
    run.Step();
    left = m_host.polygons.FindSurface("Left Wall");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->color[0], 0.0);
    EXPECT_EQ(left->color[2], 1.0);

    const LwVertexMap* map = m_host.polygons.FindVertexMap(kLwMapTXUV, "Texture");
    ASSERT_NE(map, nullptr);
    // The builder maps the four long and end faces, a pair per corner (the caps copy the empty
    // mapping of the outline they come from); two walls so far.
    EXPECT_EQ(map->polyValues.size(), 32u);
    std::map<const LwCorePolygon*, std::vector<std::vector<float>>> byFace;
    for (const auto& [key, uv] : map->polyValues) {
        ASSERT_EQ(uv.size(), 2u);
        EXPECT_TRUE(std::isfinite(uv[0]) && std::isfinite(uv[1]));
        // The second half of the key is the face, so this gathers the corner pairs of each face.
        byFace[key.second].push_back(uv);
    }
    EXPECT_EQ(byFace.size(), 8u);
    // At least one corner has to differ from the first; a face mapped to a single spot would have
    // an extent of zero in the texture.
    for (const auto& [face, uvs] : byFace)
        EXPECT_TRUE(std::any_of(uvs.begin(), uvs.end(), [&](const std::vector<float>& x) { return x != uvs[0]; }));
    run.End(true);
    run.Done();
}

TEST_F(WallToolTest, ViewportButtonsSetTheSideAndSwitchTheBoolean)
{
    LwToolRun run(m_host);
    Start(run, 0.2, 2.5);
    run.Down("Top", {0, 0, 0});
    run.Down("Top", {4, 0, 0});
    const NetTool* tool = Record(run)->tool;
    ASSERT_NE(tool, nullptr);
    std::map<std::string, LwVec3> at;
    // "cent" comes last on purpose: it leaves the side centred, which the checks at the end rely
    // on.
    for (const auto& [label, side] : {std::pair{"left", 0}, std::pair{"right", 1}, std::pair{"cent", 2}}) {
        SCOPED_TRACE(label);
        ASSERT_GE(run.Button(kLwAxisTop, label, 0.01, &at[label]), 0);
        EXPECT_EQ(tool->SideValue(), side);
    }
    // "bool" toggles the boolean mode between off and add; from sub or cut it goes off.
    for (const auto& [from, to] : {std::pair{0, 1}, std::pair{2, 0}, std::pair{3, 0}}) {
        SCOPED_TRACE(from);
        EXPECT_EQ(SetInt(run, kWallBoolMode, from), 2);
        ASSERT_GE(run.Button(kLwAxisTop, "bool", 0.01, &at["bool"]), 0);
        // The fallback of -1 is not a mode, so an option that cannot be read fails the comparison.
        EXPECT_EQ(LineOptInt(WallBoolModeTag(), -1), to);
    }
    // The cells of a 30-pixel grid: row 1 columns 1 to 3 left to right, "bool" in row 2 below "cent".
    ASSERT_GE(run.Button(kLwAxisTop, "cent", 0.01, &at["cent"]), 0);
    // One cell is 30 pixels, and at 0.01 units per pixel that is 0.3. Columns advance along +x and
    // rows go down along -z.
    EXPECT_NEAR(at["right"][0] - at["left"][0], 0.3, 1e-6);
    EXPECT_NEAR(at["cent"][0] - at["right"][0], 0.3, 1e-6);
    EXPECT_NEAR(at["right"][2], at["left"][2], 1e-6);
    EXPECT_NEAR(at["bool"][0], at["cent"][0], 1e-6);
    EXPECT_NEAR(at["bool"][2] - at["cent"][2], -0.3, 1e-6);
    // The clicks added no point: still the centred wall of the two downs.
    const Faces f = Mesh();
    // A click taken for a chain point would have added corners to the wall, and so more than 8
    // points.
    EXPECT_EQ(f.points, 8);
    const MeshReport r = CheckMesh(FacesOf(f.loops));
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_NEAR(r.volume, 2.0, 1e-12);
    EXPECT_NEAR(f.lo.z, -0.1, 1e-12);
    run.End(false);
    run.Done();
}

TEST_F(WallToolTest, TheRoomIsTheBuildersWallAndItsOptionsAreSavedAtEnd)
{
    m_host.currentTextureMap = "Texture";
    LwToolRun run(m_host);
    Start(run, 0.3, 2.5);
    EXPECT_EQ(SetInt(run, kWallAutoLock, 1), 2);
    // The switches go on in this order because "Real-World Size" is hidden until the map is
    // active, and the sizes until both are on.
    for (std::uint32_t id : {kWallUVActive, kWallUVRealWorld}) EXPECT_EQ(SetInt(run, id, 1), 2);
    for (std::uint32_t id : {kWallUVSizeU, kWallUVSizeV}) EXPECT_EQ(SetDbl(run, id, 1.0), 2);
    const std::vector<V3> chain = {V3(0, 0, 0), V3(6, 0, 0), V3(6, 0, 4), V3(0, 0, 4)};
    for (const V3& p : chain) run.Down("Top", {p.x, p.y, p.z});
    EXPECT_TRUE(run.Press(kWallClose));
    run.Step();

    // The builder on the same closed chain, frame, tolerance, map and options.
    TestQuadElements elements;
    Wall wall(elements);
    VectorArray<Vec3<double>, double> path, ends;
    for (const V3& p : chain) path.Add(p, 8);
    // Repeating the first corner closes the path, which is what "Close" does to the tool's own
    // chain.
    path.Add(chain[0], 8);
    // Side 2, width 0.3 and height 2.5 repeat what Start put in the form, and wallUV is the option
    // block the form has just filled. Both builds therefore get the same input, and any difference
    // comes from the tool's way of handing the result to the host.
    ASSERT_TRUE(wall.AllocWallUV(path, ends, 2, 0.3, 2.5, LineOptInt(OptItemTag(Opt::kSketchColor), 0), "Left Wall",
                                 "Right Wall", Ucs::GroundCSys(), 1e-4, "Texture", options.Obj()->wallUV));
    const Polys& polys = wall.m_polys;
    const std::vector<LwCorePolygon*>& live = m_host.polygons.Live();
    // Face p of the host is compared with polygon p of the builder, so the order of writing is
    // checked too. This needs a host that held nothing before the room.
    ASSERT_EQ(int(live.size()), polys.pols.Count());
    const LwVertexMap* map = m_host.polygons.FindVertexMap(kLwMapTXUV, "Texture");
    ASSERT_NE(map, nullptr);
    const int m = polys.uvMaps.FindMap("Texture");
    ASSERT_GE(m, 0);
    const auto& uv = *polys.uvMaps[m];
    int pairs = 0;
    for (int p = 0; p < polys.pols.Count(); ++p) {
        SCOPED_TRACE(p);
        const Pol& pol = *polys.pols[p];
        const LwCorePolygon& face = *live[std::size_t(p)];
        ASSERT_EQ(int(face.ids.size()), pol.chain.m_count);
        // An index outside the material list means no material, and the host is then expected to
        // use "Default".
        const BMaterial* mat = pol.matI >= 0 && pol.matI < elements.mats.Count() ? elements.mats[pol.matI] : nullptr;
        EXPECT_EQ(face.surface ? face.surface->name : std::string(), mat ? std::string(mat->Text()) : "Default");
        const UVChainC c = uv.Chain(p);
        for (int k = 0; k < pol.chain.m_count; ++k) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(face.ids[std::size_t(k)]);
            const V3& v = polys.pnts.pos[pol.chain[k]];
            EXPECT_NEAR(q->xyz[0], v.x, 1e-12);
            EXPECT_NEAR(q->xyz[1], v.y, 1e-12);
            EXPECT_NEAR(q->xyz[2], v.z, 1e-12);
            const auto it = map->polyValues.find({q, &face});
            // A chain that is too short or an index below 0 means this corner has no mapping. The
            // host must then have no entry for it, and must have one in the opposite case.
            const int i = k < c.m_count ? c[k] : -1;
            ASSERT_EQ(it != map->polyValues.end(), i >= 0);
            if (i < 0) continue;
            ++pairs;
            // The host keeps UVs as floats, so the builder's doubles are narrowed first and can
            // then be compared exactly.
            EXPECT_EQ(it->second[0], float(uv.uv[i].x));
            EXPECT_EQ(it->second[1], float(uv.uv[i].y));
        }
    }
    // Each mapped corner was found in the host above; equal totals show that the host holds no
    // extra pairs.
    EXPECT_EQ(pairs, int(map->polyValues.size()));
    // Without this, two builds that both lacked UVs would count as a match.
    EXPECT_GT(pairs, 0);

    // End keeps the build and saves the options: what the tree file holds comes back over other
    // values in memory.
    run.End(true);
    const int committed = run.commits;
    // Both helpers return references to the values in memory, so the assignments below bypass the
    // form. Each new value differs from the saved one, so a load that did nothing would be
    // noticed.
    auto dbl = [](Tag* t) -> double& { return dynamic_cast<DblCell*>(t->Value())->ValueM(); };
    auto integer = [](Tag* t) -> int& { return *t->IntM(); };
    dbl(WallOptTag(WallObjOpt::kWidth)) = 9;
    dbl(WallOptTag(WallObjOpt::kHeight)) = 9;
    integer(WallOptTag(WallObjOpt::kSide)) = 0;
    integer(WallOptTag(WallObjOpt::kCustSurf)) = 0;
    integer(PrimOptTag(PrimOpt::kDepthType)) = 0;
    ASSERT_TRUE(LoadOptions(options, g_opt));
    // Exact equality: saving and loading must not round the values.
    EXPECT_EQ(dbl(WallOptTag(WallObjOpt::kWidth)), 0.3);
    EXPECT_EQ(dbl(WallOptTag(WallObjOpt::kHeight)), 2.5);
    EXPECT_EQ(integer(WallOptTag(WallObjOpt::kSide)), 2);
    EXPECT_EQ(integer(WallOptTag(WallObjOpt::kCustSurf)), 1);
    EXPECT_EQ(integer(PrimOptTag(PrimOpt::kDepthType)), 1);
    // After End the chain is gone: a forced build writes nothing.
    const std::size_t before = live.size();
    EXPECT_STREQ(run.Build(), nullptr);
    run.End(true);
    EXPECT_EQ(m_host.polygons.Live().size(), before);
    // An End with nothing to build still counts as a commit; it just adds no faces.
    EXPECT_EQ(run.commits, committed + 1);
    run.Done();
}
