// The mesh edit's writing slots as one transaction: a rollback undoes every change, a commit
// applies the point removals a surviving polygon allows, the refuse switches, surfaces and
// templates of new polygons, the saved object's OBJ text and sidecar, and the record blocks'
// answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
constexpr std::uint32_t kFace = 0x46414345;  // 'FACE'
constexpr std::uint32_t kTag = 0x434F4C52;   // 'COLR'
constexpr std::uint32_t kUv = 0x54585556;    // 'TXUV'

std::string SurfaceOf(const LwCorePolygon* p) { return p && p->surface ? p->surface->name : "<none>"; }

// What a test compares before and after an edit that rolls back.
std::string Describe(const LwPolygonMesh& m)
{
    return LwHost::SidecarText(m) + LwHost::ObjText(m) + std::to_string(m.Surfaces().size()) + " surfaces";
}
}  // namespace

TEST(LwMeshEdit, ARollbackUndoesEveryChangeOfTheEdit)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> quads = b.Grid(2, 1);
    host.polygons.SetTag(quads[0], kTag, "Red");
    LwVertexMap* uv = b.Map(kUv, "Tex", 2);
    b.Value(uv, 0, {0.5f, 0.5f});
    const std::string before = Describe(host.polygons);

    LwMeshEditOp* op = host.BeginEdit();
    double xyz[3] = {7, 7, 7};
    LwPntID p = op->addPoint(op->state, xyz);
    const LwPntID face[3] = {p, quads[0]->ids[0], quads[0]->ids[1]};
    LwPolID added = op->addFace(op->state, "New", 3, face);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(op->polSetTag(op->state, added, kTag, "Blue"), 1);
    EXPECT_EQ(op->polSetTag(op->state, quads[0], kTag, nullptr), 1);
    EXPECT_EQ(op->polSurf(op->state, quads[1], "Other"), 1);
    EXPECT_EQ(op->pntMove(op->state, quads[1]->ids[2], xyz), 1);
    EXPECT_EQ(op->polSelect(op->state, quads[1], 1), 1);
    EXPECT_EQ(op->remPoly(op->state, quads[0]), 1);
    EXPECT_EQ(op->remPoint(op->state, quads[0]->ids[0]), 1);
    const float v[2] = {1, 2};
    EXPECT_EQ(op->pntVMap(op->state, quads[1]->ids[0], kUv, "Tex", 2, v), 1);
    EXPECT_EQ(op->pntVMap(op->state, p, kUv, "Made", 2, v), 1);
    EXPECT_EQ(op->pntVPMap(op->state, quads[1]->ids[0], quads[1], kUv, "Tex", 2, v), 1);
    EXPECT_EQ(op->polyCount(op->state, kLwLayerPrimary, kLwCountAll), 2);
    EXPECT_NE(Describe(host.polygons), before);

    op->done(op->state, kLwEditFailed, 0);
    EXPECT_EQ(op->state, nullptr);
    EXPECT_EQ(op->polyCount(op->state, kLwLayerPrimary, kLwCountAll), 0);  // a finished table reads nothing
    EXPECT_EQ(Describe(host.polygons), before);
    EXPECT_EQ(host.polygons.PointCount(), 6);
    EXPECT_TRUE(host.polygons.IsLivePolygon(quads[0]));
    EXPECT_EQ(host.polygons.Live()[0], quads[0]);
    EXPECT_EQ(host.polygons.FindVertexMap(kUv, "Made"), nullptr);
    std::string why;
    EXPECT_TRUE(host.polygons.Check(&why)) << why;

    // The same edit committed stays.
    op = host.BeginEdit();
    added = op->addFace(op->state, "New", 3, face);
    EXPECT_EQ(added, nullptr);  // the point made by the rolled-back edit is gone
    const LwPntID old[3] = {quads[0]->ids[0], quads[0]->ids[1], quads[0]->ids[2]};
    added = op->addFace(op->state, "New", 3, old);
    ASSERT_NE(added, nullptr);
    host.EndEdit();
    EXPECT_EQ(op->state, nullptr);
    EXPECT_EQ(host.polygons.Live().size(), 3u);
    EXPECT_EQ(SurfaceOf(static_cast<const LwCorePolygon*>(added)), "New");
}

// A surface the edit made stays through its rollback when a polygon got it outside the journal,
// meanwhile; a set before the edit began keeps nothing of the next edit, whose surfaces go.
TEST(LwMeshEdit, ARollbackKeepsTheMadeSurfacesWhenAPolygonGotOneOutsideTheJournal)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> quads = b.Grid(2, 1);
    host.polygons.SetPolygonSurface(quads[1], "Before");
    const std::size_t surfaces = host.polygons.Surfaces().size();

    LwMeshEditOp* op = host.BeginEdit();
    const LwPntID face[3] = {quads[0]->ids[0], quads[0]->ids[1], quads[0]->ids[2]};
    ASSERT_NE(op->addFace(op->state, "Made", 3, face), nullptr);
    EXPECT_EQ(op->polSurf(op->state, quads[0], "Journalled"), 1);
    host.polygons.SetPolygonSurface(quads[1], "Made");
    op->done(op->state, kLwEditFailed, 0);
    EXPECT_EQ(host.polygons.Surfaces().size(), surfaces + 2);  // "Made" and "Journalled" kept
    EXPECT_EQ(SurfaceOf(quads[1]), "Made");
    EXPECT_EQ(SurfaceOf(quads[0]), "Default");

    op = host.BeginEdit();
    ASSERT_NE(op->addFace(op->state, "Gone", 3, face), nullptr);
    EXPECT_EQ(op->polSurf(op->state, quads[0], "AlsoGone"), 1);
    op->done(op->state, kLwEditFailed, 0);
    EXPECT_EQ(host.polygons.Surfaces().size(), surfaces + 2);
    EXPECT_EQ(host.polygons.FindSurface("Gone"), nullptr);
    EXPECT_EQ(SurfaceOf(quads[0]), "Default");
    std::string why;
    EXPECT_TRUE(host.polygons.Check(&why)) << why;
}

// A value write lands in the first map of its type whose name equals the text exactly (a prefix,
// a longer text, another type or a name with a NUL inside is another map), also when writes
// switch maps and after a rollback took back the map the edit made.
TEST(LwMeshEdit, ValueWritesFindTheirMapByExactName)
{
    constexpr std::uint32_t kWeight = 0x57474854;  // 'WGHT'
    LwHost host;
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> quads = b.Grid(1, 1);
    LwPolygonMesh& m = host.polygons;
    LwVertexMap* tex = b.Map(kUv, "Tex", 2);
    LwVertexMap* weight = b.Map(kWeight, "Tex", 1);
    LwVertexMap* inner = b.Map(kUv, std::string("Te\0x", 4), 2);
    b.Map(kUv, "Tex", 2);  // a second one of the name: never the one written
    const LwPntID pnt = quads[0]->ids[0];
    const float v[2] = {1, 2};
    const auto counts = [&] {
        std::string out;
        for (const auto& map : m.VertexMaps())
            out += std::to_string(map->values.size()) + "/" + std::to_string(map->polyValues.size()) + " ";
        return out;
    };
    for (int round = 0; round < 2; ++round) {
        LwMeshEditOp* op = host.BeginEdit();
        const struct {
            std::uint32_t type;
            const char* name;
            bool perPolygon;
        } writes[] = {{kUv, "Tex", true},      {kUv, "Te", true},  {kUv, "Texture", false}, {kUv, "Tex", false},
                      {kWeight, "Tex", false}, {kUv, "Tex", true}, {kUv, "Te", false}};
        // The last write names a map the rollback takes back.
        for (const auto& w : writes)
            ASSERT_EQ(w.perPolygon ? op->pntVPMap(op->state, pnt, quads[0], w.type, w.name, 2, v)
                                   : op->pntVMap(op->state, pnt, w.type, w.name, 2, v),
                      1);
        // Made: "Te" (a value and one on the polygon) and "Texture" (a value), in that order.
        EXPECT_EQ(counts(), "1/1 1/0 0/0 0/0 1/1 1/0 ");
        EXPECT_EQ(m.FindVertexMap(kUv, "Tex"), tex);
        EXPECT_EQ(m.FindVertexMap(kWeight, "Tex"), weight);
        EXPECT_EQ(inner->values.size() + inner->polyValues.size(), 0u);
        host.AbortEdit();
        EXPECT_EQ(counts(), "0/0 0/0 0/0 0/0 ");
    }
    std::string why;
    EXPECT_TRUE(m.Check(&why)) << why;
}

TEST(LwMeshEdit, ACommitRemovesOnlyPointsNoSurvivingPolygonUses)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> quads = b.Grid(2, 1);
    LwMeshEditOp* op = host.BeginEdit();
    // The vertices first, then the polygon, as a writer removes them.
    for (LwPntID id : quads[0]->ids) op->remPoint(op->state, id);
    op->remPoly(op->state, quads[0]);
    // A polygon over a point removed in this edit keeps the point; the removed record is not reused
    // yet.
    const LwPntID gone[3] = {quads[0]->ids[0], quads[1]->ids[1], quads[1]->ids[2]};
    const LwPolID over = op->addFace(op->state, nullptr, 3, gone);
    ASSERT_NE(over, nullptr);
    EXPECT_NE(over, quads[0]);
    double xyz[3] = {3, 3, 0};
    const LwPntID kept[3] = {op->addPoint(op->state, xyz), quads[1]->ids[1], quads[1]->ids[2]};
    LwPolID tri = op->addFace(op->state, nullptr, 3, kept);
    ASSERT_NE(tri, nullptr);
    EXPECT_NE(tri, quads[0]);
    const std::vector<LwPntID> removed = {quads[0]->ids[3]};
    host.EndEdit();

    EXPECT_EQ(host.polygons.LivePoints().size(), 6u);
    EXPECT_TRUE(host.polygons.IsPoint(gone[0]));
    for (LwPntID id : removed) EXPECT_FALSE(host.polygons.IsPoint(id));
    for (LwPntID id : quads[1]->ids) EXPECT_TRUE(host.polygons.IsPoint(id));
    LwMeshEditOp* read = host.BeginEdit();
    EXPECT_EQ(read->pointCount(read->state, kLwLayerPrimary, kLwCountAll), 6);
    EXPECT_EQ(read->pointInfo(read->state, removed[0]), nullptr);
    int ignored = 0, refused = 0;
    for (const std::string& line : host.polygons.editLog) {
        ignored += line.rfind("remPoint ignored", 0) == 0;
        refused += line == "addFace refused: a point removed in this edit";
    }
    EXPECT_EQ(ignored, 3);
    EXPECT_EQ(refused, 0);
    // After the commit the record is reused.
    EXPECT_EQ(read->addFace(read->state, nullptr, 3, kept), quads[0]);
    host.EndEdit();
    std::string why;
    EXPECT_TRUE(host.polygons.Check(&why)) << why;
    // The validator sees a polygon over a removed point.
    host.polygons.SetPolygonPoints(quads[1], {static_cast<const LwCorePoint*>(removed[0])->index, 1, 2});
    EXPECT_FALSE(host.polygons.Check(&why));
    EXPECT_EQ(why, "a polygon uses a removed point");
}

TEST(LwMeshEdit, SwitchesSurfacesAndTemplatesOfNewPolygons)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    const LwPolygonHandle tpl = b.WithSurface("Stone").PolygonAt(kFace, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    host.polygons.SetTag(tpl, kTag, "Green");
    LwMeshEditOp* op = host.BeginEdit();
    const LwPntID pts[3] = {tpl->ids[0], tpl->ids[1], tpl->ids[2]};
    double xyz[3] = {0, 0, 0};
    const auto polygon = [](LwPolID id) { return static_cast<const LwCorePolygon*>(id); };

    host.polygons.refuseAddPoints = true;
    EXPECT_EQ(op->addPoint(op->state, xyz), nullptr);
    EXPECT_NE(op->addFace(op->state, nullptr, 3, pts), nullptr);
    host.polygons.refuseAddPoints = false;
    host.polygons.refuseAddFaces = true;
    EXPECT_EQ(op->addFace(op->state, nullptr, 3, pts), nullptr);
    EXPECT_NE(op->addPoly(op->state, kFace, nullptr, nullptr, 3, pts), nullptr);
    host.polygons.refuseAddFaces = false;
    host.polygons.refuseAddPolys = true;
    EXPECT_EQ(op->addPoly(op->state, kFace, nullptr, nullptr, 3, pts), nullptr);
    EXPECT_EQ(op->addCurve(op->state, nullptr, 3, pts, 0), nullptr);
    EXPECT_NE(op->addFace(op->state, nullptr, 3, pts), nullptr);
    host.polygons.refuseAddPolys = false;

    EXPECT_EQ(SurfaceOf(polygon(op->addFace(op->state, nullptr, 3, pts))), "Default");
    EXPECT_EQ(SurfaceOf(polygon(op->addFace(op->state, "", 3, pts))), "<none>");
    host.polygons.defaultSurface = "Base";
    EXPECT_EQ(SurfaceOf(polygon(op->addPoly(op->state, 0x57535552, nullptr, nullptr, 3, pts))), "Base");
    const LwCorePolygon* copy = polygon(op->addPoly(op->state, 0x43555232, tpl, nullptr, 3, pts));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type, 0x43555232u);
    EXPECT_EQ(SurfaceOf(copy), "Stone");
    EXPECT_EQ(copy->tags.at(kTag), "Green");
    EXPECT_EQ(SurfaceOf(polygon(op->addPoly(op->state, kFace, tpl, "Own", 3, pts))), "Own");
    EXPECT_EQ(op->addPoly(op->state, kFace, reinterpret_cast<LwPolID>(&host), nullptr, 3, pts), nullptr);
    EXPECT_EQ(op->polSurf(op->state, const_cast<LwCorePolygon*>(copy), nullptr), 1);
    EXPECT_EQ(SurfaceOf(copy), "<none>");
    EXPECT_EQ(op->addFace(op->state, nullptr, 0, pts), nullptr);
    host.EndEdit();
}

TEST(LwMeshEdit, TheSavedObjectIsAnObjTextAndASidecar)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    host.polygons.objectName = "Box";
    const LwPolygonHandle face = b.WithSurface("Red Brick").PolygonAt(kFace, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5}});
    host.polygons.SetTag(face, kTag, "Red");
    b.OnLayer(2).WithSurface("Line").Curve({{0, 0, 0}, {0, 0, 2}});
    b.OnLayer(1).PolygonAt(0x53485033, {{5, 5, 5}});  // not in the OBJ
    host.polygons.SetSurfaceColor("Red Brick", 1, 0, 0.25);
    LwVertexMap* uv = b.Map(kUv, "Tex", 2);
    b.PolyValue(uv, 1, face, {0.5f, 1});
    EXPECT_EQ(LwHost::ObjText(host.polygons),
              "# lwhost object\no Box\n"
              "v 0 0 0\nv 1 0 0\nv 0 1 0.5\nv 0 0 0\nv 0 0 2\nv 5 5 5\n"
              "g layer1\nusemtl Red Brick\nf 1 2 3\n"
              "g layer2\nusemtl Line\nl 4 5\n");
    const std::string side = LwHost::SidecarText(host.polygons);
    const char* parts[] = {
        "\"object\": \"Box\"",
        ("{\"id\": 0, \"type\": \"FACE\", \"layer\": 1, \"vertices\": [0, 1, 2], \"surface\": \"Red Brick\", \"tags\": "
         "{\"COLR\": \"Red\"}}"),
        "{\"id\": 2, \"type\": \"SHP3\", \"layer\": 1, \"vertices\": [5]",
        "{\"type\": \"TXUV\", \"name\": \"Tex\", \"dim\": 2, \"values\": [], \"polygonValues\": [[1, 0, [0.5, 1]]]}",
        "{\"name\": \"Red Brick\", \"ownColor\": true, \"color\": [1, 0, 0.25]}",
    };
    for (const char* part : parts) EXPECT_NE(side.find(part), std::string::npos) << part << "\n" << side;

    const std::string path = ::testing::TempDir() + "lwhost_saved.obj";
    std::string error;
    ASSERT_TRUE(host.SaveObject(path, error)) << error;
    std::ifstream obj(path), json(path + ".json");
    std::stringstream a, c;
    a << obj.rdbuf();
    c << json.rdbuf();
    EXPECT_EQ(a.str(), LwHost::ObjText(host.polygons));
    EXPECT_EQ(c.str(), side);
    std::remove(path.c_str());
    std::remove((path + ".json").c_str());
    EXPECT_FALSE(host.SaveObject("/nonexistent-dir/x.obj", error));
    EXPECT_FALSE(error.empty());
}

// NEW keeps the current object as it stood and makes an empty one current; SAVE"path" writes the
// current object and its sidecar, one quoted argument and nothing after it.
TEST(LwMeshEdit, NewKeepsTheEarlierObjectAndSaveWritesTheCurrentOne)
{
    LwHost host;
    host.MakeCurrent();
    LwMeshBuilder b(host.polygons);
    b.PolygonAt(kFace, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    host.polygons.objectName = "First";
    const std::string before = LwHost::ObjText(host.polygons), side = LwHost::SidecarText(host.polygons);
    LwModCommand* cmd = host.Command();
    ASSERT_EQ(cmd->evaluate(cmd->data, "NEW"), 0);
    ASSERT_EQ(host.earlierObjects.size(), 1u);
    EXPECT_EQ(host.earlierObjects[0].name, "First");
    EXPECT_EQ(host.earlierObjects[0].obj, before);
    EXPECT_EQ(host.earlierObjects[0].sidecar, side);
    EXPECT_TRUE(host.polygons.Live().empty());
    b.PolygonAt(kFace, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});

    const std::string path = ::testing::TempDir() + "lwhost_cmd_saved.obj";
    ASSERT_EQ(cmd->evaluate(cmd->data, ("SAVE\"" + path + "\"").c_str()), 0);
    std::ifstream obj(path), json(path + ".json");
    std::stringstream a, c;
    a << obj.rdbuf();
    c << json.rdbuf();
    EXPECT_EQ(a.str(), LwHost::ObjText(host.polygons));
    EXPECT_EQ(c.str(), LwHost::SidecarText(host.polygons));
    EXPECT_EQ(host.saved, std::vector<std::string>{path});
    std::remove(path.c_str());
    std::remove((path + ".json").c_str());

    const std::size_t logged = host.commandLog.size();
    for (const char* bad : {"SAVE\"\"", "SAVE\"a\" x", "SAVE\"a", "SAVE\"a\"b\"", "SAVE\"/nonexistent-dir/x.obj\""})
        EXPECT_EQ(cmd->evaluate(cmd->data, bad), 1) << bad;
    EXPECT_EQ(host.commandLog.size(), logged + 5);
    EXPECT_EQ(host.saved.size(), 1u);
}

// The record blocks answer for every address whatever block was asked last: records made, one
// taken back, a misaligned address, one outside every block.
TEST(LwMeshEdit, TheRecordBlocksKnowTheirRecordsAcrossBlocks)
{
    LwArena<LwCorePoint> arena;
    std::vector<LwCorePoint*> made;
    for (std::size_t k = 0; k < LwArena<LwCorePoint>::kBlock + 10; ++k) made.push_back(arena.Make());
    const LwCorePoint* last = made.back();
    arena.PopLast();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k + 1 < made.size(); k += 997) {
            EXPECT_TRUE(arena.Holds(made[k])) << k;
            EXPECT_TRUE(arena.Holds(made[made.size() - 2 - k])) << k;
            EXPECT_FALSE(arena.Holds(last)) << "taken back";
            EXPECT_FALSE(arena.Holds(reinterpret_cast<const char*>(made[k]) + 1)) << "misaligned";
        }
    }
    const LwCorePoint outside{};
    EXPECT_FALSE(arena.Holds(&outside));
    EXPECT_FALSE(arena.Holds(nullptr));
}

// Removals in one edit leave the creation-order list lazily: read between removals, with adds
// after them, rolled back (each polygon again at its place) or committed (gone, its per-polygon
// values with it, its record reused).
TEST(LwMeshEdit, ManyRemovalsKeepTheCreationOrderThroughReadsAndRollbacks)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> quads = b.Grid(6, 1);
    LwVertexMap* uv = b.Map(kUv, "Tex", 2);
    for (LwPolygonHandle q : quads) b.PolyValue(uv, q->points[0], q, {0.25f, 0.75f});
    const std::vector<LwCorePolygon*> order = host.polygons.Live();
    const std::string before = Describe(host.polygons);

    LwMeshEditOp* op = host.BeginEdit();
    EXPECT_EQ(op->remPoly(op->state, quads[1]), 1);
    EXPECT_EQ(op->remPoly(op->state, quads[4]), 1);
    EXPECT_EQ(op->remPoly(op->state, quads[4]), 0);  // removed already
    EXPECT_EQ(host.polygons.Live().size(), 4u);      // the list read: both leave it
    EXPECT_EQ(op->remPoly(op->state, quads[0]), 1);
    const LwPntID face[3] = {quads[2]->ids[0], quads[2]->ids[1], quads[2]->ids[2]};
    LwPolID added = op->addFace(op->state, "New", 3, face);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(op->polyCount(op->state, kLwLayerPrimary, kLwCountAll), 4);
    EXPECT_EQ(host.polygons.Live().back(), added);
    std::string why;
    EXPECT_TRUE(host.polygons.Check(&why)) << why;
    host.AbortEdit();
    EXPECT_EQ(host.polygons.Live(), order);
    EXPECT_EQ(Describe(host.polygons), before);
    EXPECT_TRUE(host.polygons.Check(&why)) << why;

    op = host.BeginEdit();
    for (std::size_t k : {5u, 2u, 3u}) EXPECT_EQ(op->remPoly(op->state, quads[k]), 1);
    host.EndEdit();
    EXPECT_EQ(host.polygons.Live(), (std::vector<LwCorePolygon*>{order[0], order[1], order[4]}));
    EXPECT_EQ(uv->polyValues.size(), 3u);
    EXPECT_TRUE(host.polygons.Check(&why)) << why;
    EXPECT_EQ(host.polygons.AddPolygon(kFace, {0, 1, 2}), quads[3]);  // the last record freed
}

TEST(LwMeshEdit, RemovalsReadAndRolledBackInAnyOrderComeBackInCreationOrder)
{
    // Removed in rising, falling and mixed order, at the head, the tail and all over: the list read
    // in the edit (so the removed leave it), a polygon added, then the rollback.
    const std::vector<std::vector<std::size_t>> cases = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}, {5, 1, 7, 3}, {6, 7}, {1, 0}, {3}, {2, 6, 4}};
    for (const auto& removed : cases) {
        LwHost host;
        LwMeshBuilder b(host.polygons);
        const std::vector<LwPolygonHandle> quads = b.Grid(8, 1);
        const std::vector<LwCorePolygon*> order = host.polygons.Live();
        LwMeshEditOp* op = host.BeginEdit();
        for (std::size_t k : removed) EXPECT_EQ(op->remPoly(op->state, quads[k]), 1);
        EXPECT_EQ(host.polygons.Live().size(), order.size() - removed.size());
        const LwPntID face[3] = {quads[0]->ids[0], quads[0]->ids[1], quads[0]->ids[2]};
        EXPECT_NE(op->addFace(op->state, "New", 3, face), nullptr);
        host.AbortEdit();
        EXPECT_EQ(host.polygons.Live(), order) << removed.size() << " removed, first " << removed[0];
        std::string why;
        EXPECT_TRUE(host.polygons.Check(&why)) << why;
    }
}

TEST(LwMeshEdit, FewRemovalsInALargeMeshLeaveTheListAndThePointsExactly)
{
    // Few of 400 quads removed with their corners (-1: the list read there), then a face added over
    // a removed point; committed or rolled back. The list keeps creation order and the commit takes
    // exactly the points no surviving polygon uses.
    const std::vector<std::vector<int>> cases = {{0, 1, 2, -1, 399, 398},
                                                 {250, -1, 17, 3, -1, -1, 120, 121, 399},
                                                 {399, 0, 200, 41, 42, 82, 81, -1, 199, 201, 160, 240},
                                                 {7}};
    for (const bool commit : {true, false})
        for (const std::vector<int>& steps : cases) {
            LwHost host;
            LwMeshBuilder b(host.polygons);
            const std::vector<LwPolygonHandle> quads = b.Grid(40, 10);
            const std::vector<LwCorePolygon*> order = host.polygons.Live();
            std::vector<LwCorePolygon*> expected = order;
            LwMeshEditOp* op = host.BeginEdit();
            for (int k : steps) {
                if (k < 0) {
                    EXPECT_EQ(host.polygons.Live(), expected);
                    continue;
                }
                for (LwPntID id : quads[std::size_t(k)]->ids) op->remPoint(op->state, id);
                EXPECT_EQ(op->remPoly(op->state, quads[std::size_t(k)]), 1);
                expected.erase(std::find(expected.begin(), expected.end(), quads[std::size_t(k)]));
            }
            const LwCorePolygon* first = quads[std::size_t(steps[0])];
            const LwPntID face[3] = {first->ids[0], first->ids[1], first->ids[2]};
            LwCorePolygon* added = static_cast<LwCorePolygon*>(op->addFace(op->state, nullptr, 3, face));
            ASSERT_NE(added, nullptr);
            expected.push_back(added);
            EXPECT_EQ(host.polygons.Live(), expected);
            std::vector<bool> used(std::size_t(host.polygons.PointCount()), false);
            for (const LwCorePolygon* p : expected)
                for (int i : p->points) used[std::size_t(i)] = true;
            if (commit) host.EndEdit();
            else host.AbortEdit();
            EXPECT_EQ(host.polygons.Live(), commit ? expected : order) << steps.size() << " steps, first " << steps[0];
            for (int i = 0; i < host.polygons.PointCount(); ++i)
                EXPECT_EQ(host.polygons.IsPoint(host.polygons.Point(i)), !commit || used[std::size_t(i)]) << i;
            std::string why;
            EXPECT_TRUE(host.polygons.Check(&why)) << why;
        }
}

namespace {
// A tool whose build adds one point and calls the edit's done itself, dones times.
struct DoneInBuild {
    int dones = 1;
    double x = 0.0;
};
LwToolFuncs g_doneFuncs{};
const char* BuildDoneInBuild(void* inst, LwMeshEditOp* op)
{
    auto* t = static_cast<DoneInBuild*>(inst);
    double xyz[3] = {t->x, 0, 0};
    op->addPoint(op->state, xyz);
    for (int k = 0; k < t->dones; ++k) op->done(op->state, 0, 0);
    return nullptr;
}
int ActivateDoneInBuild(int, LwGlobalFunc, void* local, void*)
{
    static DoneInBuild record;
    record = DoneInBuild{};
    auto* tool = static_cast<LwMeshEditTool*>(local);
    *tool = LwMeshEditTool{&record, &g_doneFuncs, nullptr, &BuildDoneInBuild, nullptr};
    return 0;
}
}  // namespace

TEST(LwMeshEdit, ADoneInsideBuildLeavesTheEditToTheToolRun)
{
    LwHost host;
    LwToolRun run(host);
    ASSERT_EQ(run.Activate(&ActivateDoneInBuild), 0);
    auto* t = static_cast<DoneInBuild*>(run.Tool().instance);
    t->dones = 2;
    run.Build();
    EXPECT_EQ(host.polygons.PointCount(), 1);
    EXPECT_EQ(host.dones.size(), 1u);
    EXPECT_EQ(host.doneLog, (std::vector<std::string>{"done in build: the edit is left to the tool run",
                                                      "done in build again: ignored"}));
    // The next update replaces the point; a rollback takes it away; a commit keeps it.
    t->x = 1.0;
    run.Build();
    ASSERT_EQ(host.polygons.LivePoints().size(), 1u);
    EXPECT_EQ(host.polygons.LivePoints()[0]->xyz[0], 1.0);
    EXPECT_EQ(host.doneLog[2], "edit done in build: rolled back by the host");
    run.End(true);
    EXPECT_EQ(host.doneLog.back(), "edit done in build: committed by the host");
    EXPECT_EQ(host.polygons.LivePoints().size(), 1u);
    run.Build();
    run.End(false);
    ASSERT_EQ(host.polygons.LivePoints().size(), 1u);
    EXPECT_EQ(host.polygons.LivePoints()[0]->xyz[0], 1.0);
    run.Done();
    // Outside a build the module's done finishes the edit at once.
    const std::size_t logged = host.doneLog.size();
    LwMeshEditOp* op = host.BeginEdit();
    double xyz[3] = {2, 0, 0};
    op->addPoint(op->state, xyz);
    op->done(op->state, 0, 0);
    EXPECT_EQ(op->state, nullptr);
    EXPECT_EQ(host.doneLog.size(), logged);
    EXPECT_EQ(host.polygons.LivePoints().size(), 2u);
}

namespace {
int StopAtThird(void* data, const LwPointInfo*) { return ++*static_cast<int*>(data) == 3 ? 7 : 0; }
}  // namespace

// A scan stops at a callback's non-zero answer and returns it; the skew switch moves the counts
// away from what the scans deliver, never below 0.
TEST(LwMeshEdit, ScansStopAtAnAnswerAndCountsCanDisagree)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    b.Grid(2, 1);
    LwMeshEditOp* op = host.BeginEdit();
    int visited = 0;
    EXPECT_EQ(op->pointScan(op->state, &StopAtThird, &visited, kLwLayerPrimary), 7);
    EXPECT_EQ(visited, 3);
    for (auto [skew, points, polygons] : {std::tuple{0, 6, 2}, {1, 7, 3}, {-1, 5, 1}, {-4, 2, 0}}) {
        host.polygons.countSkew = skew;
        EXPECT_EQ(op->pointCount(op->state, kLwLayerPrimary, kLwCountAll), points) << skew;
        EXPECT_EQ(op->polyCount(op->state, kLwLayerPrimary, kLwCountAll), polygons) << skew;
    }
    visited = 0;
    EXPECT_EQ(op->pointScan(op->state, &StopAtThird, &visited, kLwLayerPrimary), 7) << "the scans do not skew";
    host.AbortEdit();
}

namespace {
// A tool whose draw asks for an update until drawsToSettle draws have passed (forever at -1); its
// move records the event's movement.
struct Spinner {
    int test = 0;
    int drawsToSettle = -1;
    int draws = 0;
    double moved[3] = {0, 0, 0};
};
int SpinnerTest(void* inst) { return static_cast<Spinner*>(inst)->test; }
const char* SpinnerBuild(void* inst, LwMeshEditOp*)
{
    static_cast<Spinner*>(inst)->test = kLwTestNothing;
    return nullptr;
}
void SpinnerDraw(void* inst, LwWireDrawAccess*)
{
    auto* t = static_cast<Spinner*>(inst);
    ++t->draws;
    if (t->drawsToSettle < 0 || t->draws < t->drawsToSettle) t->test = kLwTestUpdate;
}
int SpinnerDown(void* inst, LwToolEvent* ev)
{
    auto* t = static_cast<Spinner*>(inst);
    for (int k = 0; k < 3; ++k) t->moved[k] = ev->movement[k];
    t->test = kLwTestUpdate;
    return 1;
}
void SpinnerMove(void* inst, LwToolEvent* ev)
{
    auto* t = static_cast<Spinner*>(inst);
    for (int k = 0; k < 3; ++k) t->moved[k] = ev->movement[k];
    t->test = kLwTestUpdate;
}
LwToolFuncs g_spinnerFuncs{nullptr, &SpinnerDraw, nullptr,      nullptr, nullptr, nullptr, nullptr,
                           nullptr, &SpinnerDown, &SpinnerMove, nullptr, nullptr, nullptr};
int ActivateSpinner(int, LwGlobalFunc, void* local, void*)
{
    static Spinner record;
    record = Spinner{};
    *static_cast<LwMeshEditTool*>(local) =
        LwMeshEditTool{&record, &g_spinnerFuncs, &SpinnerTest, &SpinnerBuild, nullptr};
    return 0;
}
}  // namespace

TEST(LwMeshEdit, BuildAndDrawRoundsAreBoundedAndDragsCarryTheirMovement)
{
    LwHost host;
    LwToolRun run(host);
    ASSERT_EQ(run.Activate(&ActivateSpinner), 0);
    auto* t = static_cast<Spinner*>(run.Tool().instance);
    run.settleRounds = 3;
    // A draw that always asks again: three rebuilds, then the run counts as unsettled.
    run.DragMove(kLwAxisTop, {1, 0, 2}, {{1.5, 0, 1}});
    EXPECT_EQ(t->moved[0], 0.5);
    EXPECT_EQ(t->moved[1], 0.0);
    EXPECT_EQ(t->moved[2], -1.0);
    EXPECT_EQ(run.unsettled, 2) << "the down and the move";
    EXPECT_EQ(run.builds, 2 * (1 + 3));
    // One that settles after its second draw.
    run.unsettled = 0;
    t->draws = 0;
    t->drawsToSettle = 2;
    run.Down(LwToolRun::At("Top", {0, 0, 0}));
    EXPECT_EQ(t->moved[0], 0.0) << "a down carries no movement";
    EXPECT_EQ(run.unsettled, 0);
    EXPECT_EQ(t->draws, 2);
    run.End(false);
    run.Done();
}

namespace {
// A tool of three handles at x = 0, 2 and 4 (the last without a priority) that records the
// handles its adjusts get and counts its moves.
struct Grabber {
    std::vector<int> adjusted;
    int moves = 0;
};
int GrabberTest(void*) { return kLwTestNothing; }
int GrabberCount(void*, LwToolEvent*) { return 3; }
int GrabberHandle(void*, LwToolEvent*, int i, double pos[3])
{
    pos[0] = 2.0 * i;
    pos[1] = 0;
    pos[2] = 0;
    return i == 2 ? 0 : 1;
}
int GrabberAdjust(void* inst, LwToolEvent*, int i)
{
    static_cast<Grabber*>(inst)->adjusted.push_back(i);
    return i;
}
int GrabberDown(void*, LwToolEvent*) { return 1; }
void GrabberMove(void* inst, LwToolEvent*) { ++static_cast<Grabber*>(inst)->moves; }
LwToolFuncs g_grabberFuncs{nullptr,        nullptr,      nullptr,      nullptr, &GrabberCount, &GrabberHandle, nullptr,
                           &GrabberAdjust, &GrabberDown, &GrabberMove, nullptr, nullptr,       nullptr};
int ActivateGrabber(int, LwGlobalFunc, void* local, void*)
{
    static Grabber record;
    record = Grabber{};
    *static_cast<LwMeshEditTool*>(local) = LwMeshEditTool{&record, &g_grabberFuncs, &GrabberTest, nullptr, nullptr};
    return 0;
}
}  // namespace

// A drag adjusts the handle under the mouse (within 15 pixels across the view, a priority above
// 0), else handle 0, and calls move for every drag event as well.
TEST(LwMeshEdit, ADragAdjustsTheHandleUnderTheMouseAndMoves)
{
    LwHost host;
    LwToolRun run(host);
    ASSERT_EQ(run.Activate(&ActivateGrabber), 0);
    auto* t = static_cast<Grabber*>(run.Tool().instance);
    struct Case {
        LwVec3 from;
        int handle;
    } cases[] = {{{2.1, 5, 0.05}, 1}, {{0.1, 0, 0}, 0}, {{4, 0, 0}, 0}, {{2.2, 0, 0}, 0}, {{9, 0, 9}, 0}};
    for (const Case& c : cases) {
        t->adjusted.clear();
        t->moves = 0;
        run.Drag(kLwAxisTop, c.from, {{5, 0, 5}, {6, 0, 6}});
        EXPECT_EQ(t->adjusted, (std::vector<int>{c.handle, c.handle})) << c.from[0];
        EXPECT_EQ(t->moves, 2) << c.from[0];
    }
    run.End(false);
    run.Done();
}

TEST(LwMeshEdit, UndoTakesBackTheLastCommandEditWithItsOldIds)
{
    LwHost host;
    host.MakeCurrent();
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> quads = b.Grid(3, 1);
    b.SelectPoint(0);
    b.SelectPolygon(quads[1]);
    LwModCommand* cmd = host.Command();
    // One step per edit-begin and done pair, empty or not; a failed done keeps none.
    LwMeshEditOp* op = cmd->editBegin(0, 0, kLwEditSelUser);
    op->polSurf(op->state, quads[0], "first");
    op->done(op->state, kLwEditOk, 0);
    op = cmd->editBegin(0, 0, kLwEditSelUser);
    op->done(op->state, kLwEditOk, 0);
    op = cmd->editBegin(0, 0, kLwEditSelUser);
    op->polSurf(op->state, quads[0], "lost");
    op->done(op->state, kLwEditFailed, 0);
    EXPECT_EQ(host.polygons.UndoStepCount(), 2);
    // A step that removes a polygon, adds a face over a new point and selects a point.
    op = cmd->editBegin(0, 0, kLwEditSelDirect);
    op->remPoly(op->state, quads[2]);
    double xyz[3] = {5, 5, 0};
    const LwPntID pts[3] = {op->addPoint(op->state, xyz), quads[0]->ids[0], quads[0]->ids[1]};
    const LwPolID added = op->addFace(op->state, "added", 3, pts);
    ASSERT_NE(added, nullptr);
    op->polSurf(op->state, quads[1], "second");
    op->pntSelect(op->state, quads[1]->ids[0], 1);
    op->done(op->state, kLwEditOk, 0);
    const int points = host.polygons.PointCount();
    ASSERT_EQ(host.polygons.UndoStepCount(), 3);

    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 0);
    EXPECT_EQ(host.polygons.Live(), (std::vector<LwCorePolygon*>{quads[0], quads[1], quads[2]}));
    EXPECT_EQ(host.polygons.PointCount(), points - 1);
    EXPECT_EQ(quads[1]->surface->name, "Default");
    EXPECT_EQ(host.polygons.FindSurface("added"), nullptr);
    EXPECT_EQ(static_cast<const LwCorePoint*>(quads[1]->ids[0])->flags & kLwFlagSelected, 0);
    // The empty step, then the first.
    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 0);
    EXPECT_EQ(quads[0]->surface->name, "first");
    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 0);
    EXPECT_EQ(quads[0]->surface->name, "Default");
    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 1);
    EXPECT_EQ(host.commandLog.back(), "nothing to undo: UNDO");
    std::string why;
    EXPECT_TRUE(host.polygons.Check(&why)) << why;

    // The selection clears; neither is an undo step.
    EXPECT_EQ(cmd->evaluate(cmd->data, "SEL_POLYGON CLEAR"), 0);
    EXPECT_EQ(quads[1]->flags & kLwFlagSelected, 0);
    EXPECT_EQ(host.polygons.Point(0)->flags & kLwFlagSelected, kLwFlagSelected);
    EXPECT_EQ(cmd->evaluate(cmd->data, "SEL_POINT CLEAR"), 0);
    EXPECT_EQ(host.polygons.Point(0)->flags & kLwFlagSelected, 0);
    EXPECT_EQ(host.polygons.UndoStepCount(), 0);
    // Inside an open edit UNDO is refused; a change outside the edits drops the steps.
    op = cmd->editBegin(0, 0, kLwEditSelUser);
    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 1);
    op->done(op->state, kLwEditOk, 0);
    EXPECT_EQ(host.polygons.UndoStepCount(), 1);
    b.Point({9, 9, 9});
    EXPECT_EQ(host.polygons.UndoStepCount(), 0);
}

// An edit that keeps no undo and changes the mesh drops the steps before it, as a change outside
// the edits does: an undo would take back that edit's points and records instead of the step's.
TEST(LwMeshEdit, AnEditWithoutUndoDropsTheStepsBeforeIt)
{
    LwHost host;
    host.MakeCurrent();
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> quads = b.Grid(2, 1);
    LwModCommand* cmd = host.Command();
    LwMeshEditOp* op = cmd->editBegin(0, 0, kLwEditSelUser);
    double xyz[3] = {5, 5, 0};
    const LwPntID made[3] = {op->addPoint(op->state, xyz), quads[0]->ids[0], quads[0]->ids[1]};
    ASSERT_NE(op->addFace(op->state, "step", 3, made), nullptr);
    op->done(op->state, kLwEditOk, 0);
    ASSERT_EQ(host.polygons.UndoStepCount(), 1);
    // An edit without undo that changes nothing keeps the step.
    op = host.BeginEdit(false);
    op->done(op->state, kLwEditOk, 0);
    EXPECT_EQ(host.polygons.UndoStepCount(), 1);
    op = host.BeginEdit(false);
    xyz[0] = 7;
    const LwPntID later[3] = {op->addPoint(op->state, xyz), quads[1]->ids[0], quads[1]->ids[1]};
    ASSERT_NE(op->addFace(op->state, "later", 3, later), nullptr);
    op->done(op->state, kLwEditOk, 0);
    const int points = host.polygons.PointCount();
    const std::size_t live = host.polygons.Live().size();
    EXPECT_EQ(host.polygons.UndoStepCount(), 0);
    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 1);
    EXPECT_EQ(host.polygons.PointCount(), points);
    EXPECT_EQ(host.polygons.Live().size(), live);
    EXPECT_NE(host.polygons.FindSurface("later"), nullptr);
    std::string why;
    EXPECT_TRUE(host.polygons.Check(&why)) << why;
}

// An edit without undo that only removes points drops the steps too: undoing a step's polygon
// removal would bring the polygon back over points that are gone.
TEST(LwMeshEdit, AnEditThatOnlyRemovesPointsDropsTheStepsBeforeIt)
{
    LwHost host;
    host.MakeCurrent();
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> quads = b.Grid(2, 1);
    LwModCommand* cmd = host.Command();
    LwMeshEditOp* op = cmd->editBegin(0, 0, kLwEditSelUser);
    ASSERT_EQ(op->remPoly(op->state, quads[0]), 1);
    op->done(op->state, kLwEditOk, 0);
    ASSERT_EQ(host.polygons.UndoStepCount(), 1);
    // The removed quad's points that the other quad does not use.
    std::vector<LwPntID> own;
    for (LwPntID id : quads[0]->ids)
        if (std::find(quads[1]->ids.begin(), quads[1]->ids.end(), id) == quads[1]->ids.end()) own.push_back(id);
    ASSERT_EQ(own.size(), 2u);
    // A point still used is not removed: that edit changes nothing and keeps the step.
    op = host.BeginEdit(false);
    ASSERT_EQ(op->remPoint(op->state, quads[1]->ids[0]), 1);
    op->done(op->state, kLwEditOk, 0);
    EXPECT_EQ(host.polygons.UndoStepCount(), 1);
    op = host.BeginEdit(false);
    for (LwPntID id : own) ASSERT_EQ(op->remPoint(op->state, id), 1);
    op->done(op->state, kLwEditOk, 0);
    EXPECT_FALSE(host.polygons.IsPoint(own[0]));
    EXPECT_EQ(host.polygons.UndoStepCount(), 0);
    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 1);
    EXPECT_EQ(host.polygons.Live(), (std::vector<LwCorePolygon*>{quads[1]}));
    std::string why;
    EXPECT_TRUE(host.polygons.Check(&why)) << why;
}

namespace {
// Everything the journal restores: points with their flags and removal, the live polygons by
// address with type, layer, flags, vertices, surface and tags, every value of every map (also
// values on points a polygon does not use), sorted so that the text does not depend on addresses.
std::string Full(const LwPolygonMesh& m)
{
    std::ostringstream out;
    for (int i = 0; i < m.PointCount(); ++i) {
        const LwCorePoint* p = m.Point(i);
        out << "p" << i << " " << p->xyz[0] << " " << p->xyz[1] << " " << p->xyz[2] << " " << p->flags << " "
            << p->removed << "\n";
    }
    std::map<const LwCorePolygon*, std::size_t> at;
    for (const LwCorePolygon* p : m.Live()) {
        out << "f" << at.size() << " " << p->type << " " << p->layer << " " << p->flags << " " << SurfaceOf(p) << " "
            << p->polyValueCount << " [";
        for (int q : p->points) out << q << " ";
        out << "]";
        for (const auto& [id, text] : p->tags) out << " " << id << "=" << text;
        out << "\n";
        at[p] = at.size();
    }
    for (const auto& map : m.VertexMaps()) {
        std::vector<std::string> lines;
        for (const auto& [point, v] : map->values) {
            std::ostringstream line;
            line << "v" << point->index;
            for (float x : v) line << " " << x;
            lines.push_back(line.str());
        }
        std::size_t walked = 0;
        for (const auto& [key, v] : map->polyValues) {
            // The walk and the lookup agree.
            EXPECT_EQ(map->polyValues.at(key), v);
            ++walked;
            std::ostringstream line;
            const auto f = at.find(key.second);
            line << "w" << key.first->index << "/" << (f == at.end() ? -1 : int(f->second));
            for (float x : v) line << " " << x;
            lines.push_back(line.str());
        }
        EXPECT_EQ(walked, map->polyValues.size());
        EXPECT_EQ(map->polyValues.count(LwPolyKey(m.Point(0), nullptr)), 0u);
        std::sort(lines.begin(), lines.end());
        out << map->name << " " << map->values.size() << " " << map->polyValues.size() << "\n";
        for (const std::string& line : lines) out << line << "\n";
    }
    out << m.Surfaces().size() << " surfaces\n";
    return out.str();
}

// A seeded run of every writing slot over the mesh's live elements: adds, removals, tags (short,
// long, null), continuous and per-polygon values (also null and on a point of another polygon),
// moves, selections and surfaces.
void ManyWrites(LwMeshEditOp* op, LwPolygonMesh& mesh, unsigned seed, int count)
{
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char* texts[] = {"Red", "a text well beyond the short-string buffer of the library", "", "Blue"};
    for (int k = 0; k < count; ++k) {
        const std::vector<LwCorePolygon*> live = mesh.Live();
        const std::vector<const LwCorePoint*> points = mesh.LivePoints();
        LwCorePolygon* pol = live.empty() ? nullptr : live[std::size_t(pick(int(live.size())))];
        LwPntID pnt = const_cast<LwCorePoint*>(points[std::size_t(pick(int(points.size())))]);
        const float v[3] = {float(pick(9)), float(k), 0.5f};
        switch (pick(12)) {
            case 0: {
                double xyz[3] = {double(k), 1, 2};
                op->addPoint(op->state, xyz);
                break;
            }
            case 1:
                if (pol) op->addFace(op->state, pick(2) ? "Made" : nullptr, int(pol->ids.size()), pol->ids.data());
                break;
            case 2:
                if (pol) op->remPoly(op->state, pol);
                break;
            case 3:
                op->remPoint(op->state, pnt);
                break;
            case 4:
                if (pol)
                    op->polSetTag(op->state, pol, 0x434F4C52u + unsigned(pick(3)), pick(5) ? texts[pick(4)] : nullptr);
                break;
            case 5:
                op->pntVMap(op->state, pnt, kUv, pick(2) ? "Tex" : "Second", 2, pick(6) ? v : nullptr);
                break;
            case 6:
            case 7:
                // Mostly a corner of the polygon, sometimes a point it does not use.
                if (pol && pick(4)) pnt = pol->ids[std::size_t(pick(int(pol->ids.size())))];
                if (pol) op->pntVPMap(op->state, pnt, pol, kUv, pick(3) ? "Tex" : "Second", 2, pick(6) ? v : nullptr);
                break;
            case 8: {
                const double xyz[3] = {v[0], v[1], -1};
                op->pntMove(op->state, pnt, xyz);
                break;
            }
            case 9:
                if (pol) op->polSelect(op->state, pol, pick(2));
                break;
            case 10:
                op->pntSelect(op->state, pnt, pick(2));
                break;
            default:
                if (pol) op->polSurf(op->state, pol, pick(4) ? "Other" : nullptr);
                break;
        }
    }
}
}  // namespace

TEST(LwMeshEdit, ManySeededWritesRollBackAndUndoToTheSameMesh)
{
    LwHost host;
    host.MakeCurrent();
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> quads = b.Grid(8, 8);
    LwVertexMap* uv = b.Map(kUv, "Tex", 2);
    for (std::size_t k = 0; k < quads.size(); k += 3) {
        host.polygons.SetTag(quads[k], kTag, k % 2 ? "Green" : "a long colour name over fifteen characters");
        b.Value(uv, quads[k]->points[0], {0.5f, float(k)});
        b.PolyValue(uv, quads[k]->points[1], quads[k], {float(k), 0.25f});
    }
    const std::string before = Full(host.polygons);
    std::string why;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // Rolled back: every change of thousands undone; again with the buffers the first run left.
        for (int pass = 0; pass < 2; ++pass) {
            LwMeshEditOp* op = host.BeginEdit();
            ManyWrites(op, host.polygons, seed, 3000);
            EXPECT_NE(Full(host.polygons), before);
            EXPECT_TRUE(host.polygons.Check(&why)) << why;
            host.AbortEdit();
            ASSERT_EQ(Full(host.polygons), before) << "seed " << seed << " pass " << pass;
            ASSERT_TRUE(host.polygons.Check(&why)) << why;
        }
        // Committed as one undo step, then undone.
        LwModCommand* cmd = host.Command();
        LwMeshEditOp* op = cmd->editBegin(0, 0, kLwEditSelUser);
        ManyWrites(op, host.polygons, seed, 3000);
        op->done(op->state, kLwEditOk, 0);
        ASSERT_TRUE(host.polygons.Check(&why)) << why;
        EXPECT_NE(Full(host.polygons), before);
        ASSERT_EQ(host.polygons.UndoStepCount(), 1);
        EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 0);
        ASSERT_EQ(Full(host.polygons), before) << "seed " << seed;
        ASSERT_TRUE(host.polygons.Check(&why)) << why;
    }
    // Two steps undone last first.
    LwModCommand* cmd = host.Command();
    for (unsigned seed : {11u, 12u}) {
        LwMeshEditOp* op = cmd->editBegin(0, 0, kLwEditSelUser);
        ManyWrites(op, host.polygons, seed, 500);
        op->done(op->state, kLwEditOk, 0);
    }
    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 0);
    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 0);
    EXPECT_EQ(Full(host.polygons), before);
    EXPECT_TRUE(host.polygons.Check(&why)) << why;
}

// The counts by layer choice (a foreground listing a layer twice counts it once) and mode answer
// what a walk of the live elements finds, through selections, removals, rollbacks and undo.
TEST(LwMeshEdit, CountsAnswerTheWalkThroughEveryChange)
{
    LwHost host;
    host.MakeCurrent();
    LwMeshBuilder b(host.polygons);
    LwPolygonMesh& mesh = host.polygons;
    const std::vector<LwPolygonHandle> quads = b.Grid(6, 6);
    for (std::size_t k = 0; k < quads.size(); k += 4) mesh.SetPolygonLayer(quads[k], 2);
    for (int i = 0; i < mesh.PointCount(); i += 5) mesh.SetPointLayer(i, 3);
    for (std::size_t k = 0; k < quads.size(); k += 3) mesh.SetPolygonFlags(quads[k], kLwFlagSelected);
    for (int i = 0; i < mesh.PointCount(); i += 2) mesh.SetPointFlags(i, kLwFlagSelected);
    const auto walk = [&](bool polygons, int layers, int mode) {
        int n = 0;
        const auto counts = [&](int layer, int flags) {
            if (mesh.InLayers(layer, layers) && (mode != kLwCountSelected || (flags & kLwFlagSelected))) ++n;
        };
        if (polygons)
            for (const LwCorePolygon* p : mesh.Live()) counts(p->layer, p->flags);
        else
            for (const LwCorePoint* p : mesh.LivePoints()) counts(p->layer, p->flags);
        return n;
    };
    const auto agree = [&](LwMeshEditOp* op, const char* when) {
        for (const std::vector<int>& fg : {std::vector<int>{1}, {2, 3}, {3, 1, 3}, {7}})
            for (int primary : {1, 2, 3})
                for (int layers : {int(kLwLayerPrimary), int(kLwLayerForeground), int(kLwLayerAll), 2})
                    for (int mode : {int(kLwCountAll), int(kLwCountSelected)}) {
                        mesh.foreground = fg;
                        mesh.primaryLayer = primary;
                        ASSERT_EQ(op->polyCount(op->state, layers, mode), walk(true, layers, mode))
                            << when << " layers " << layers << " mode " << mode << " primary " << primary;
                        ASSERT_EQ(op->pointCount(op->state, layers, mode), walk(false, layers, mode))
                            << when << " layers " << layers << " mode " << mode << " primary " << primary;
                    }
        mesh.foreground = {1};
        mesh.primaryLayer = 1;
    };
    const auto writes = [&](LwMeshEditOp* op) {
        std::mt19937 rng(7);
        for (int k = 0; k < 400; ++k) {
            const std::vector<LwCorePolygon*> live = mesh.Live();
            const std::vector<const LwCorePoint*> points = mesh.LivePoints();
            const unsigned at = rng();
            LwCorePolygon* pol = live[at % live.size()];
            LwPntID pnt = const_cast<LwCorePoint*>(points[at % points.size()]);
            const unsigned what = rng() % 6;
            const int on = int(rng() % 2);
            if (what == 0) op->polSelect(op->state, pol, on);
            else if (what == 1) op->pntSelect(op->state, pnt, on);
            else if (what == 2 && live.size() > 8) op->remPoly(op->state, pol);
            else if (what == 3) op->remPoint(op->state, pnt);
            else if (what == 4) op->addFace(op->state, nullptr, int(pol->ids.size()), pol->ids.data());
            else op->addPoint(op->state, std::array<double, 3>{1, 2, 3}.data());
        }
    };
    std::string why;
    agree(host.BeginEdit(), "before");
    host.AbortEdit();
    LwMeshEditOp* op = host.BeginEdit();
    writes(op);
    agree(op, "inside the edit");
    host.AbortEdit();
    agree(host.BeginEdit(), "rolled back");
    host.AbortEdit();
    LwModCommand* cmd = host.Command();
    op = cmd->editBegin(0, 0, kLwEditSelUser);
    writes(op);
    op->done(op->state, kLwEditOk, 0);
    agree(host.BeginEdit(), "committed");
    host.AbortEdit();
    // BeginEdit keeps no step: the command's step is still the last.
    EXPECT_EQ(cmd->evaluate(cmd->data, "UNDO"), 0);
    agree(host.BeginEdit(), "undone");
    host.AbortEdit();
    EXPECT_TRUE(mesh.Check(&why)) << why;
    EXPECT_TRUE(mesh.Check(&why)) << why;
}
