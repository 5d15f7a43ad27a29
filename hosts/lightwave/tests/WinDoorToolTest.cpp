// The window and door tool in the headless Modeler: a window dragged on the front face of a
// selected wall box cut through it (closed, outward, genus 1, the volume), the faces it removes
// and keeps, the shape's faces against the builder's own output, the cage, a wall out of reach,
// too small a rectangle, a second window, instances, the options bytes the form stores, the form
// against its table, the draw's colours, and the run's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/Log.h"
#include "core/library/Shape3D.h"
#include "core/library/WinDoor.h"
#include "core/mesh/CVolumes.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/InstanceType.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/q_WinDoorTool.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

struct Face {
    const LwCorePolygon* polygon;
    std::vector<V3> loop;
    std::string surface;
};

Tag* WinDoorTag(int position)
{
    Opt* opt = g_opt.Obj();
    WinDoorObjOpt* w = opt ? dynamic_cast<WinDoorObjOpt*>(opt->Item(Opt::kWinDoor)) : nullptr;
    return w ? w->TagValueAt(position) : nullptr;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int IntAt(const std::string& bytes, std::size_t at)
{
    std::int32_t v = -99;
    if (bytes.size() >= at + 4) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
}  // namespace

class WinDoorToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The record as the module's first activation leaves it, so that what is saved is read back.
        LoadOptions(options, g_opt);
        m_library = std::make_unique<InstanceLibrary>(m_home.Dir());
        ASSERT_TRUE(m_library->AddWinDoorShapes());
        // Corner mode; the activation reads the options from their files.
        if (int* mode = WinDoorTag(WinDoorObjOpt::kMode) ? WinDoorTag(WinDoorObjOpt::kMode)->IntM() : nullptr)
            *mode = RectTool::kModeCorner;
        // The drag's points snap to the nearest face: the work plane lies on the wall's face.
        options->snapOptions.snapNear = 1;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The wall x in [x0, x0 + 4], y in [0, 2.5], z in [0, 0.3], all six faces selected.
    void Wall(double x0 = 0)
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle f : b.Box({x0, 0, 0}, {x0 + 4, 2.5, 0.3})) {
            b.SelectPolygon(f);
            m_wall.push_back(f);
        }
    }
    st_WinDoorData* Record(LwToolRun& run) { return static_cast<st_WinDoorData*>(run.Tool().instance); }
    int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int SetDbl(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    void Start(LwToolRun& run)
    {
        ASSERT_EQ(run.Activate(&Activate_q_WinDoorTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        // The first build reads the mesh the downs snap to.
        run.Step();
        options->windowLayer0.file = Preset("Front Wall");
    }
    // The index of the current library's preset whose name starts with name (-1: none); the
    // library lists its folder's files in the order the folder gives them.
    static int Preset(const char* name)
    {
        for (int i = 0, n = PopCnt_preset_F(nullptr); i < n; ++i)
            if (const char* at = PopFnc_preset_F(nullptr, i); at && std::string(at).rfind(name, 0) == 0) return i;
        return -1;
    }
    // The work plane of the Front view laid on the face z: a click gives the view's plane, which
    // is moved to the face as a pick of the face would lay it; the tool reset.
    void PlaneOnFace(LwToolRun& run, double z)
    {
        run.Down("Front", {0, 0, z});
        const Ucs* work = Record(run)->tool->WorkUcsC();
        Scene* scene = lw_scene.Obj();
        ASSERT_TRUE(work && scene);
        Ucs* prev = scene->PrevUcsDefer();
        ASSERT_NE(prev, nullptr);
        prev->Copy(*work);
        prev->m_csys.origin = V3(0, 0, z);
        run.Event(1);
    }
    // The corner-mode drag in the Front view on the wall's front face, then a step.
    void Drag(LwToolRun& run, double x0, double y0, double x1, double y1, double z = 0.3)
    {
        run.Drag(kLwAxisFront, {x0, y0, z}, {{x1, y1, z}});
        run.Step();
    }
    std::vector<Face> Faces() const
    {
        std::vector<Face> faces;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != LwMeshBuilder::kFace) continue;
            Face f{p, {}, p->surface ? p->surface->name : std::string()};
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                f.loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
            }
            faces.push_back(f);
        }
        return faces;
    }
    // The faces of a surface (or of every other surface).
    static std::vector<std::vector<V3>> Loops(const std::vector<Face>& faces, const std::string& surface, bool of)
    {
        std::vector<std::vector<V3>> loops;
        for (const Face& f : faces)
            if ((f.surface == surface) == of) loops.push_back(f.loop);
        return loops;
    }

    LwHost m_host;
    std::unique_ptr<InstanceLibrary> m_library;
    std::vector<LwPolygonHandle> m_wall;
};

// The loops of the faces whose polygons are not in gone, with their coordinates, in host order.
std::vector<std::vector<V3>> LoopsOf(const std::vector<LwPolygonHandle>& polygons)
{
    std::vector<std::vector<V3>> loops;
    for (LwPolygonHandle h : polygons) {
        std::vector<V3> loop;
        for (LwPntID id : h->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
        }
        loops.push_back(loop);
    }
    return loops;
}

TEST_F(WinDoorToolTest, ActivationVersionsAndLibraries)
{
    {
        LwToolRun run(m_host);
        EXPECT_EQ(run.Activate(&Activate_q_WinDoorTool, 3), 1);
        EXPECT_FALSE(run.IsActive());
    }
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_WinDoorTool, 4), 0);
    OPTIONS* o = options.Obj();
    st_WinDoorData* d = Record(run);
    ASSERT_TRUE(d && o);
    EXPECT_EQ(d->test, 1);
    ASSERT_EQ(d->libraries.Count(), 3);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(d->libraries[j]->m_current, (&o->windowLayer0) + j) << j;
    EXPECT_EQ(d->libraries[0]->PresetCount(), 3);
    EXPECT_EQ(d->tool->m_library, d->libraries[0]);
    ASSERT_NE(d->tool->CornP(), nullptr);
    EXPECT_EQ(d->tool->CornP()->EnabledValue(), 1);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(glv.lib, d->libraries[0]);
    // Layer 2 made active and switched to doors: its library shows the door folder, once redrawn.
    EXPECT_EQ(SetInt(run, kWdEnableLayers, 1), 2);
    EXPECT_EQ(SetInt(run, kWdLayers, 1), 2);
    EXPECT_EQ(run.Get(kWdLibType), nullptr);
    EXPECT_EQ(SetInt(run, kWdActiveLayer, 1), 2);
    EXPECT_EQ(glv.lib, d->libraries[1]);
    const int refreshes = form->refreshes;
    EXPECT_EQ(SetInt(run, kWdLibType, 1), 2);
    EXPECT_EQ(form->refreshes, refreshes + 1);
    EXPECT_EQ(d->libraries[1]->m_current, &o->doorLayer1);
    EXPECT_EQ(d->libraries[1]->PresetCount(), 1);
    EXPECT_EQ(o->winDoorLayerLibraryType[1], 1);
    run.Done();
    EXPECT_EQ(glv.lib, nullptr);
}

TEST_F(WinDoorToolTest, AWindowIsCutThroughTheWallWhichStaysClosed)
{
    Wall();
    const std::vector<std::vector<V3>> before = LoopsOf(m_wall);
    LwToolRun run(m_host);
    Start(run);
    PlaneOnFace(run, 0.3);
    Drag(run, 1.5, 0.65, 2.5, 1.85);
    const std::vector<Face> faces = Faces();
    const MeshReport wall = CheckMesh(FacesOf(Loops(faces, "Window Frame", false)));
    EXPECT_TRUE(wall.Solid()) << wall.Text();
    EXPECT_EQ(wall.genus, 1);
    EXPECT_NEAR(wall.volume, 2.64, 1e-9);
    // The front and back faces the opening crosses are gone; the four others are as they were.
    const std::vector<LwCorePolygon*>& live = m_host.polygons.Live();
    for (std::size_t k = 0; k < m_wall.size(); ++k) {
        double z0 = 1e300, z1 = -1e300;
        for (const V3& v : before[k]) z0 = std::min(z0, v.z), z1 = std::max(z1, v.z);
        const bool crossed = z0 == z1;
        const bool kept = std::count(live.begin(), live.end(), m_wall[k]) == 1;
        EXPECT_EQ(kept, !crossed) << k;
        if (kept) {
            EXPECT_EQ(LoopsOf({m_wall[k]})[0], before[k]) << k;
        }
    }

    // The shape's faces and their surface are the builder's on the same wall and rectangle.
    st_WinDoorData* d = Record(run);
    const std::vector<std::vector<V3>> shape = Loops(faces, "Window Frame", true);
    ASSERT_EQ(shape.size(), 6u);
    const MeshReport placed = CheckMesh(FacesOf(shape));
    EXPECT_TRUE(placed.Closed()) << placed.Text();
    EXPECT_NEAR(std::fabs(placed.volume), 1.0 * 1.2 * 0.06, 1e-12);
    {
        DynamicArray<Shape3D*> shapes;
        shapes.Add(d->libraries[0]->ShapeM(), 3);
        shapes.Add(nullptr, 3);
        shapes.Add(nullptr, 3);
        double offsets[3] = {0, 0, 0};
        int turns[3] = {0, 0, 0};
        ASSERT_NE(shapes[0], nullptr);
        WinDoor builder(*d->out, d->gobj, *d->tool->CornP(), shapes, offsets, turns);
        builder.m_drillMode = 1;
        CSys<double> cs;
        ASSERT_TRUE(d->tool->CalcTransfCS(cs, false));
        SObject<Polys> drill;
        ASSERT_TRUE(builder.CreateWinDoor(drill, cs, 1e-4));
        ASSERT_EQ(builder.m_polys.pols.Count(), 6);
        for (int p = 0; p < 6; ++p) {
            const Pol& pol = *builder.m_polys.pols[p];
            ASSERT_EQ(int(shape[p].size()), pol.chain.m_count);
            for (int k = 0; k < pol.chain.m_count; ++k) {
                const V3& v = builder.m_polys.pnts.pos[pol.chain[k]];
                EXPECT_NEAR(shape[p][k].x, v.x, 1e-12);
                EXPECT_NEAR(shape[p][k].y, v.y, 1e-12);
                EXPECT_NEAR(shape[p][k].z, v.z, 1e-12);
            }
        }
        ASSERT_NE(drill.Obj(), nullptr);
        EXPECT_EQ(drill->pols.Count(), 6);
    }
    // The cage: the drill's six quads, four segments each, drawn while phased.
    ASSERT_EQ(d->tool->m_cageStarts.m_count, 24);
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisFront;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    int drawn = 0;
    for (int i = 0; i < 24; ++i) {
        const V3& a = d->tool->m_cageStarts.m_array[i];
        const V3& b = d->tool->m_cageEnds.m_array[i];
        for (std::size_t k = 1; k < draw.calls.size(); ++k) {
            const LwRecWireDraw::Call& m = draw.calls[k - 1];
            const LwRecWireDraw::Call& l = draw.calls[k];
            if (m.primitive == LwRecWireDraw::MoveTo && l.primitive == LwRecWireDraw::LineTo &&
                std::fabs(m.pos[0] - a.x) < 1e-6 && std::fabs(m.pos[1] - a.y) < 1e-6 &&
                std::fabs(m.pos[2] - a.z) < 1e-6 && std::fabs(l.pos[0] - b.x) < 1e-6 &&
                std::fabs(l.pos[1] - b.y) < 1e-6 && std::fabs(l.pos[2] - b.z) < 1e-6) {
                ++drawn;
                break;
            }
        }
    }
    EXPECT_EQ(drawn, 24);
    run.End(true);
    // End keeps the libraries' materials.
    EXPECT_GT(d->out->mats.Count(), 0);
    run.Done();
}

TEST_F(WinDoorToolTest, NoWallBehindTooSmallAndUnphased)
{
    Wall(5);
    const std::vector<std::vector<V3>> before = LoopsOf(m_wall);
    LwToolRun run(m_host);
    Start(run);
    // "auto" finds no depth without a wall: the user's depth makes the drill.
    EXPECT_EQ(SetInt(run, kWdDrillMode, 2), 2);
    EXPECT_EQ(SetDbl(run, kWdDepth, 0.3), 2);
    PlaneOnFace(run, 0.3);
    Drag(run, 1.5, 0.65, 2.5, 1.85);
    std::vector<Face> faces = Faces();
    EXPECT_EQ(Loops(faces, "Window Frame", true).size(), 6u);
    EXPECT_EQ(LoopsOf(m_wall), before);
    EXPECT_EQ(faces.size(), 12u);
    st_WinDoorData* d = Record(run);
    EXPECT_EQ(d->tool->m_cageStarts.m_count, 24);
    // Too narrow a rectangle (the tolerance is 1e-4) writes nothing.
    EXPECT_EQ(SetDbl(run, kWdWidth, 1e-4), 2);
    EXPECT_EQ(run.Step(), 0);
    EXPECT_EQ(Faces().size(), 6u);
    EXPECT_EQ(d->test, 0);
    EXPECT_EQ(SetDbl(run, kWdWidth, 1.0), 2);
    run.Step();
    EXPECT_EQ(Faces().size(), 12u);
    // Reset: the tool is no longer phased, a build writes nothing.
    run.Event(1);
    EXPECT_STREQ(run.Build(), nullptr);
    EXPECT_EQ(Faces().size(), 6u);
    EXPECT_EQ(d->test, 0);
    run.End(false);
    run.Done();
}

TEST_F(WinDoorToolTest, ASecondWindowAfterTheAlternateButton)
{
    Wall();
    LwToolRun run(m_host);
    Start(run);
    PlaneOnFace(run, 0.3);
    Drag(run, 1.5, 0.65, 2.5, 1.85);
    const int commits = run.commits;
    EXPECT_EQ(run.Down("Front", {2.8, 0.65, 0.3}, kLwToolFlagAltButton), 1);
    EXPECT_EQ(run.commits, commits + 1);
    run.Adjust("Front", {3.8, 1.85, 0.3}, 0);
    run.Up(LwToolRun::At("Front", {3.8, 1.85, 0.3}));
    run.Step();
    const MeshReport wall = CheckMesh(FacesOf(Loops(Faces(), "Window Frame", false)));
    EXPECT_TRUE(wall.Solid()) << wall.Text();
    EXPECT_EQ(wall.genus, 2);
    EXPECT_NEAR(wall.volume, 2.28, 1e-9);
    EXPECT_EQ(Loops(Faces(), "Window Frame", true).size(), 12u);
    run.End(true);
    run.Done();
}

TEST_F(WinDoorToolTest, ShapeInstancesWriteOneInstancePolygon)
{
    Wall();
    LwToolRun run(m_host);
    Start(run);
    EXPECT_EQ(SetInt(run, kWdShapeInstances, 1), 2);
    PlaneOnFace(run, 0.3);
    Drag(run, 1.5, 0.65, 2.5, 1.85);
    const std::vector<Face> faces = Faces();
    EXPECT_TRUE(Loops(faces, "Window Frame", true).empty());
    EXPECT_NEAR(CheckMesh(FacesOf(Loops(faces, "Window Frame", false))).volume, 2.64, 1e-9);
    std::vector<LwCorePolygon*> instances;
    for (LwCorePolygon* p : m_host.polygons.Live())
        if (p->type == kLwTypeSHP3) instances.push_back(p);
    ASSERT_EQ(instances.size(), 1u);
    ShpInst inst;
    ASSERT_TRUE(ReadInstancePolygon(inst, instances[0], m_host.polygons.Access()));
    EXPECT_EQ(inst.type, LIB_WINDOW);
    EXPECT_STREQ(inst.folder.Text(), "w");
    EXPECT_STREQ(inst.name.Text(), "Front Wall.s3d");
    run.End(true);
    run.Done();
}

TEST_F(WinDoorToolTest, OptionsBytesThroughTheForm)
{
    Wall();
    LwToolRun run(m_host);
    Start(run);
    OPTIONS* o = options.Obj();
    Path<char> record;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    // A preset index left beyond the folder's three shapes (as an older options file holds it)
    // wraps at the build: item 1, stored back; the instance names its file.
    EXPECT_EQ(SetInt(run, kWdShapeInstances, 1), 2);
    o->windowLayer0.file = 7;
    PlaneOnFace(run, 0.3);
    Drag(run, 1.5, 0.65, 2.5, 1.85);
    EXPECT_EQ(o->windowLayer0.file, 1);
    ShpInst inst;
    for (LwCorePolygon* p : m_host.polygons.Live())
        if (p->type == kLwTypeSHP3) {
            EXPECT_TRUE(ReadInstancePolygon(inst, p, m_host.polygons.Access()));
        }
    ASSERT_NE(PopFnc_preset_F(nullptr, 1), nullptr);
    EXPECT_EQ(std::string(inst.name.Text()), PopFnc_preset_F(nullptr, 1));
    EXPECT_EQ(SetInt(run, kWdShowDim, 0), 2);
    EXPECT_EQ(IntAt(ReadBytes(record.Text()), 2392), 1);
    // "Rotate Shape 90" four times: 1, 2, 3, 0 for the current layer.
    for (int turn : {1, 2, 3, 0}) {
        EXPECT_TRUE(run.Press(kWdRot90));
        EXPECT_EQ(SetInt(run, kWdShowDim, 0), 2);
        EXPECT_EQ(IntAt(ReadBytes(record.Text()), 2360), turn);
    }
    // Layers 2 and 3 made active, then "Enable Layers" off.
    EXPECT_EQ(SetInt(run, kWdEnableLayers, 1), 2);
    for (int layer : {1, 2}) {
        EXPECT_EQ(SetInt(run, kWdLayers, layer), 2);
        EXPECT_EQ(SetInt(run, kWdActiveLayer, 1), 2);
        EXPECT_TRUE(run.Press(kWdRot90));
    }
    std::string bytes = ReadBytes(record.Text());
    EXPECT_EQ(IntAt(bytes, 2312), 1);
    EXPECT_EQ(IntAt(bytes, 2316), 1);
    EXPECT_EQ(IntAt(bytes, 2304), 2);
    EXPECT_EQ(SetInt(run, kWdEnableLayers, 0), 2);
    bytes = ReadBytes(record.Text());
    EXPECT_EQ(IntAt(bytes, 2312), 0);
    EXPECT_EQ(IntAt(bytes, 2316), 0);
    EXPECT_EQ(IntAt(bytes, 2304), 0);
    EXPECT_EQ(IntAt(bytes, 2308), 1);
    // The presses on layers 2 and 3 turned their own shapes.
    EXPECT_EQ(IntAt(bytes, 2364), 1);
    EXPECT_EQ(IntAt(bytes, 2368), 1);
    // "preview rows" below 1 stores 1.
    for (int rows : {0, -3}) {
        EXPECT_EQ(SetInt(run, kWdPreviewRows, rows), 2);
        EXPECT_EQ(IntAt(ReadBytes(record.Text()), 2396), 1);
    }
    // Values from a file that index anything are taken into range first.
    o->winDoorLayer = -4;
    o->winDoorRotate90[2] = -7;
    EXPECT_EQ(WinDoorLayer(), 2);
    EXPECT_TRUE(run.Press(kWdRot90));
    EXPECT_EQ(o->winDoorRotate90[2], 2);
    run.End(false);
    run.Done();
}

TEST_F(WinDoorToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_WinDoorTool), 0);
    st_WinDoorData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    OPTIONS* o = options.Obj();
    o->winDoorDrillMode = 1;
    o->snapOptions.snapGridMode = 0;
    o->winDoorEnableLayers = 0;
    o->wallUV.Active = 0;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    const XPanelTable table{
        "window and door",
        {{kWdShapeInstances, "Shape Instances", "iChoice", "integer"},
         {kWdDrillMode, "Drill Mode", "iChoice", "integer"},
         {kWdDepth, "Depth", "distance", "distance"},
         {kWdGrid, "Grid", "iChoice", "integer"},
         {kWdGridValue, "Value", "distance", "distance"},
         {kWdEnableLayers, "Enable Layers", "iBoolean", "integer"},
         {kWdLayers, "Layers", "iChoice", "integer"},
         {kWdActiveLayer, "Active Layer", "iBoolean", "integer"},
         {kWdLibType, "Library Type", "iChoice", "integer"},
         {kWdOffset, "Offset", "distance", "distance"},
         {kWdRot90, "Rotate Shape 90", "vButton", "vButton"},
         {kWdThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kWdShape, "Shape", "iPopChoice", "integer"},
         {kWdLibrary, "Library", "iPopChoice", "integer"},
         {kWdPreviewRows, "preview rows", "integer", "integer"},
         {kWdWidth, "Width", "distance", "distance"},
         {kWdHeight, "Height", "distance", "distance"},
         {kWdCenter, "Center", "distance3", "distance3"},
         {kWdUVActive, "Make UV Map", "iBoolean", "integer"},
         {kWdUVRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kWdUVSizeU, "U Size", "distance", "distance"},
         {kWdUVSizeV, "V Size", "distance", "distance"},
         {kWdShowDim, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpButton, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpMin,
         kLwXpMin, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider},
        // Drill mode 1, grid off, layers off, UV off; the current layer (1) active with a "front"
        // shape.
        {kWdDepth, kWdGridValue, kWdLayers, kWdActiveLayer, kWdUVRealWorld, kWdUVSizeU, kWdUVSizeV, kWdThumbnail,
         kWdRot90, 0x8FFE},
        {
            {kWdDepth, S::Double, {0.7}, 0, {}, false, 0, 0},
            {kWdDrillMode, S::Int, {2}, 2, {2}, true, 1, 1},
            {kWdDepth, S::Double, {0.7}, 2, {0.7}, true, 1, 1},
            {kWdDrillMode, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kWdGrid, S::Int, {4}, 2, {1}, true, 1, 1},
            {kWdGridValue, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kWdShapeInstances, S::Int, {3}, 2, {1}, true, 1, 1},
            {kWdUVRealWorld, S::Int, {1}, 0, {}, false, 0, 0},
            {kWdUVActive, S::Int, {1}, 2, {1}, true, 1, 1},
            {kWdUVSizeU, S::Double, {1.0}, 0, {}, false, 0, 0},
            {kWdUVRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kWdUVSizeU, S::Double, {-1}, 2, {0.0}, true, 1, 1},
            {kWdUVSizeV, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
            {kWdOffset, S::Double, {-0.05}, 2, {-0.05}, true, 1, 1},
            {kWdPreviewRows, S::Int, {0}, 2, {1}, true, 1, 1},
            {kWdShowDim, S::Int, {5}, 2, {1}, true, 1, 1},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;
    // Library Type shows only while the current layer is active; Offset only for a "front" shape.
    EXPECT_NE(run.Get(kWdLibType), nullptr);
    o->windowLayer0.file = 1;
    EXPECT_EQ(run.Get(kWdOffset), nullptr);
    o->windowLayer0.file = 0;
    EXPECT_NE(run.Get(kWdOffset), nullptr);
    // "U Size" -1: the value handed in reads 0.0 too.
    double negative = -1.0;
    EXPECT_EQ(run.Set(kWdUVSizeU, &negative), 2);
    EXPECT_EQ(negative, 0.0);
    // The "Shape" cell takes any value; the view's index only one within the folder.
    EXPECT_EQ(SetInt(run, kWdShape, 7), 2);
    EXPECT_EQ(o->windowLayer0.file, 0);
    EXPECT_EQ(SetInt(run, kWdShape, 2), 2);
    EXPECT_EQ(o->windowLayer0.file, 2);
    EXPECT_EQ(form->GetData(kWdRot90), d);
    run.Done();
}

// "Center" is typed in the work UCS: in a UCS turned 90 degrees about Y the tool's origin moves
// to the converted point.
TEST_F(WinDoorToolTest, CenterTypedInATurnedUcs)
{
    Wall();
    LwToolRun run(m_host);
    Start(run);
    PlaneOnFace(run, 0.3);
    Drag(run, 1.5, 0.65, 2.5, 1.85);
    RectTool& tool = *Record(run)->tool;
    Ucs* ucs = tool.WorkUcsM();
    ASSERT_NE(ucs, nullptr);
    ucs->m_csys.origin = V3(1, 0, 0);
    ucs->m_csys.I = V3(0, 0, -1);
    ucs->m_csys.J = V3(0, 1, 0);
    ucs->m_csys.K = V3(1, 0, 0);
    double typed[3] = {0.5, 1.25, 0.25};
    const double* world = tool.ConvHndPosUCStoLW(typed);
    ASSERT_NE(world, nullptr);
    const V3 expected(world[0], world[1], world[2]);
    EXPECT_NEAR(expected.x, 1.25, 1e-12);
    EXPECT_NEAR(expected.y, 1.25, 1e-12);
    EXPECT_NEAR(expected.z, -0.5, 1e-12);
    EXPECT_EQ(run.Set(kWdCenter, typed), 2);
    CSys<double> frame;
    ASSERT_TRUE(tool.CalcToolCSys(frame));
    EXPECT_NEAR((frame.origin - expected).Length(), 0, 1e-9);
    run.End(false);
    run.Done();
}

TEST_F(WinDoorToolTest, ASurfaceTheUserRecolouredKeepsItsColour)
{
    Wall();
    LwToolRun run(m_host);
    Start(run);
    PlaneOnFace(run, 0.3);
    Drag(run, 1.5, 0.65, 2.5, 1.85);
    // The build made "Window Frame" and gave it the shape's colour.
    const LwSurface* frame = m_host.polygons.FindSurface("Window Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->color[0], 0.5, 1e-6);
    EXPECT_NEAR(frame->color[1], 0.25, 1e-6);
    // Kept, recoloured by the user; the draws and the next window's build leave the colour.
    run.End(true);
    m_host.polygons.SetSurfaceColor("Window Frame", 0, 0, 1);
    Drag(run, 2.8, 0.65, 3.8, 1.85);
    LwRecWireDraw draw;
    run.Draw(draw);
    EXPECT_EQ(Loops(Faces(), "Window Frame", true).size(), 12u);
    run.Draw(draw);
    frame = m_host.polygons.FindSurface("Window Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->color[0], 0.0);
    EXPECT_EQ(frame->color[1], 0.0);
    EXPECT_EQ(frame->color[2], 1.0);
    run.End(true);
    run.Done();
}

TEST_F(WinDoorToolTest, AButtonPressAfterDoneIsLoggedAndDoesNothing)
{
    Path<char> log;
    ASSERT_TRUE(LogDebugPath(log));
    const std::string before = ReadBytes(log.Text());
    {
        LwToolRun run(m_host);
        Start(run);
        run.End(true);
        run.Done();
    }
    OPTIONS* o = options.Obj();
    const int turns = o->winDoorRotate90[0];
    BtnWinDoorRot90(nullptr, kWdRot90);
    EXPECT_EQ(o->winDoorRotate90[0], turns);
    const std::string after = ReadBytes(log.Text());
    ASSERT_GT(after.size(), before.size());
    EXPECT_NE(after.find("\"Rotate Shape 90\" pressed without its tool", before.size()), std::string::npos);
}

// The library and the options of the lwhost run (tests/e2e/run_windoor_e2e.sh): the shapes below
// KALDO_WINDOOR_E2E_HOME (else below this test's HOME), the options files written with that
// library folder and corner mode, copied to the same places below it.
TEST_F(WinDoorToolTest, WritesTheLibraryForLwhost)
{
    const char* target = std::getenv("KALDO_WINDOOR_E2E_HOME");
    const std::string home = target && *target ? std::string(target) : m_home / "e2e";
    InstanceLibrary library(home);
    ASSERT_TRUE(library.AddWinDoorShapes());
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    for (const char* path : {record.Text(), tree.Text()}) {
        const std::string from = path;
        ASSERT_EQ(from.rfind(m_home.Dir(), 0), 0u) << from;
        const std::filesystem::path to = home + from.substr(m_home.Dir().size());
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(ReadBytes(to.string()), ReadBytes(from));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/presets/ShapeLibWindow/w/Front Wall.s3d"));
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/presets/ShapeLibDoor/d/Door.s3d"));
}
