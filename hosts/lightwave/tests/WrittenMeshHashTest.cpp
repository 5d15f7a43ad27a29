// The meshes the fix polygons and make triple commands write, over seeded grids of damaged faces
// with per-point and per-polygon UVs, surfaces and colour tags, hashed whole (points, polygons in
// order with their surfaces, tags and per-polygon values, the maps' point values) after the
// command and after its undo, against fixed values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

// Two commands run over seeded, partly damaged grids, and each resulting mesh is reduced to one
// number that must not change between builds. Every seed takes the same path: Fresh replaces the
// host, Grid fills its mesh, and Run hashes it before the command, after it and after one undo
// step. The tests fold the last two hashes of each seed into a single total. Results depend on the
// order of the random draws in Grid and on the order in which HashMesh adds values.
int Activate_q_FixPolygons(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_MakeTriple(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using Fnv = LwMeshHash;

// List sizes are added ahead of the list contents, so an item that moves from one list to the next
// changes the sum. The order of points, polygons and corners counts as well: the same faces in
// another order give another hash.
std::uint64_t HashMesh(const LwPolygonMesh& mesh)
{
    Fnv f;
    const std::vector<const LwCorePoint*> points = mesh.LivePoints();
    f.Add(std::uint64_t(points.size()));
    for (const LwCorePoint* p : points) {
        f.Add(std::uint64_t(p->index));
        for (double v : p->xyz) f.Add(v);
        f.Add(std::uint64_t(p->layer));
        f.Add(std::uint64_t(p->flags));
    }
    const std::vector<LwCorePolygon*>& live = mesh.Live();
    f.Add(std::uint64_t(live.size()));
    for (const LwCorePolygon* p : live) {
        f.Add(std::uint64_t(p->type));
        f.Add(std::uint64_t(p->flags));
        // A polygon may have no surface; the placeholder name avoids reading through a null
        // pointer and still marks the lack in the hash.
        f.Add(p->surface ? p->surface->name : std::string("<none>"));
        f.Add(std::uint64_t(p->points.size()));
        for (int i : p->points) f.Add(std::uint64_t(i));
        for (const auto& [id, text] : p->tags) {
            f.Add(std::uint64_t(id));
            f.Add(text);
        }
        f.AddPolyValues(*p);
    }
    for (const auto& map : mesh.VertexMaps()) {
        f.Add(map->name);
        f.Add(std::uint64_t(map->values.size()));
        f.Add(std::uint64_t(map->polyValues.size()));
        // The values are looked up in the order of the point list because the map is keyed by
        // pointer, and an order taken from addresses could differ between runs. A point without a
        // value adds nothing here, though the count above still reflects it.
        for (const LwCorePoint* p : points) {
            const auto it = map->values.find(p);
            if (it != map->values.end()) f.Add(it->second);
        }
    }
    return f.h;
}

class WrittenMeshHash : public LwModuleTest {
protected:
    // A new host of one foreground layer for each grid.
    void Fresh()
    {
        m_host = std::make_unique<LwHost>();
        m_host->MakeCurrent();
        m_host->layerListScripted = true;
        m_host->layerListText = "1";
    }
    // A grid of quads, one in three damaged (a doubled corner, a spike, two corners, a corner on
    // its neighbours' line, three collinear corners), most selected, per-point UVs over all and
    // per-polygon UVs, surfaces and colours on some.
    void Grid(std::uint64_t seed, int columns, int rows)
    {
        // One generator feeds every choice below, so adding, removing or reordering a draw shifts
        // all later ones and changes both fixed totals.
        LwSeeded g{seed};
        LwMeshBuilder b(m_host->polygons);
        // Points go in row by row with columns + 1 to a row, which the index formula of at relies
        // on. With 10 columns, corner (2, 3) is point 3 * 11 + 2 = 35.
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) b.Point({double(i), double(j), 0.1 * g.Below(3)});
        LwVertexMap* uv = b.Map(kLwMapTXUV, "Texture", 2);
        // This runs before any polygon is made, so the extra points that damaged faces add later
        // get no per-point UV.
        for (int k = 0; k < m_host->polygons.PointCount(); ++k) {
            const LwCorePoint* p = m_host->polygons.Point(k);
            b.Value(uv, k, {float(p->xyz[0] / columns), float(p->xyz[1] / rows)});
        }
        const auto at = [&](int i, int j) { return j * (columns + 1) + i; };
        const char* surfaces[] = {"Default", "Brick", "Glass"};
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const int a = at(i, j), c1 = at(i + 1, j), c2 = at(i + 1, j + 1), d = at(i, j + 1);
                std::vector<int> corners{a, c1, c2, d};
                // The second draw, for the kind of damage, is made only when the first one gives
                // 0.
                if (g.Below(3) == 0) switch (g.Below(5)) {
                        case 0:
                            corners = {a, c1, b.Point({i + 1 + 1e-7, double(j), 1e-7}), c2, d};
                            break;
                        case 1:
                            // The outline leaves c1 for the new point and comes back to c1, so
                            // that corner is listed twice.
                            corners = {a, c1, b.Point({i + 1.5, j - 0.5, 0.0}), c1, c2, d};
                            break;
                        case 2:
                            corners = {a, c1};
                            break;
                        case 3:
                            corners = {b.Point({i + 0.5, double(j), 0.0}), c1, c2, d, a};
                            break;
                        default:
                            corners = {a, b.Point({i + 0.5, double(j), 0.0}), c1};
                            break;
                    }
                b.WithSurface(surfaces[g.Below(3)]);
                const LwPolygonHandle h = b.Polygon(kLwTypeFACE, corners);
                // Each listed corner takes its own draw, giving a U of 0, 0.25, 0.5 or 0.75; a
                // spike lists c1 twice and so draws twice for it.
                if (g.Below(4) == 0)
                    for (int c : corners) b.PolyValue(uv, c, h, {0.25f * float(g.Below(4)), 0.5f});
                if (g.Below(5) == 0) m_host->polygons.SetTag(h, kLwTagCOLR, "Red");
                if (g.Below(6) != 0) b.SelectPolygon(h);
            }
    }
    // The command's run, then its mesh's hash and the hash after its undo.
    void Run(LwActivateFunc command, std::uint64_t& after, std::uint64_t& undone)
    {
        // A failed ASSERT leaves only this method, so the calling test goes on to its next seed
        // with whatever after and undone hold by then, 0 if they were not reached.
        const std::uint64_t before = HashMesh(m_host->polygons);
        {
            // The inner block ends the tool run before the mesh is checked and hashed.
            LwToolRun run(*m_host);
            ASSERT_EQ(run.Command(command), 0);
        }
        std::string why;
        ASSERT_TRUE(m_host->polygons.Check(&why)) << why;
        after = HashMesh(m_host->polygons);
        // Without this, a command that did nothing would also satisfy the undo comparison below.
        EXPECT_NE(after, before);
        ASSERT_TRUE(m_host->polygons.UndoStep());
        ASSERT_TRUE(m_host->polygons.Check(&why)) << why;
        undone = HashMesh(m_host->polygons);
        EXPECT_EQ(undone, before);
    }
    std::unique_ptr<LwHost> m_host;
};

TEST_F(WrittenMeshHash, FixPolygonsOverSeededGridsHashAsBefore)
{
    Fnv all;
    // The grid size varies with the seed: seed 1 gives 10 by 6 quads, seed 3 gives 12 by 5 and
    // seed 6 gives 15 by 5.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Fresh();
        Grid(seed, 9 + int(seed), 5 + int(seed % 3));
        std::uint64_t after = 0, undone = 0;
        Run(&Activate_q_FixPolygons, after, undone);
        all.Add(after);
        all.Add(undone);
    }
    // The total covers twelve hashes, so a mismatch does not tell which seed differs. The undone
    // hashes equal those of the untouched grids, so a change in Grid moves it too.
    EXPECT_EQ(all.h, 3410340322544594678ull);
}

TEST_F(WrittenMeshHash, MakeTripleOverSeededGridsHashAsBefore)
{
    Fnv all;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Fresh();
        Grid(seed, 9 + int(seed), 5 + int(seed % 3));
        std::uint64_t after = 0, undone = 0;
        Run(&Activate_q_MakeTriple, after, undone);
        all.Add(after);
        all.Add(undone);
    }
    EXPECT_EQ(all.h, 741834409670192485ull);
}
}  // namespace
