// A box built into a MaxGObj's elements becomes a closed host mesh: 12 triangles whose quad
// diagonals are hidden edges; the headless host's OBJ of it is read by assimp and checked for
// closure and volume by a script (the size of the volume: the faces keep the core's winding).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/objects/host/BoxObj.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/tests/MaxObjCheck.h"
#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"

namespace {

alignas(16) unsigned char g_wrapStorage[64];
Wrap& AnyWrap() { return *reinterpret_cast<Wrap*>(g_wrapStorage); }

TEST(MaxBoxMesh, BoxOfTwoByThreeByFourIsAClosedMeshOfTwelveTriangles)
{
    maxsim::Reset();
    BoxObj box;
    st_UV_OPTIONS uv;
    uv.Active = 1;
    box.AllocBox(0, 0, 2, 3, 4, 4, nullptr, uv);
    ASSERT_EQ(box.m_polys.pols.Count(), 6);
    MaxElements& e = box.MaxElementsM();
    e.BuildBegin(AnyWrap());
    e.WritePolys(box.m_polys.pols, box.m_polys.uvMaps, nullptr);
    ASSERT_TRUE(e.BuildEnd());
    const Mesh& mesh = e.mesh;
    ASSERT_EQ(mesh.getNumFaces(), 12);
    ASSERT_EQ(mesh.getNumVerts(), 8);
    // Each quad's two triangles share one hidden side, their diagonal; every other side is visible.
    std::map<std::pair<unsigned long, unsigned long>, int> hidden;
    int visible = 0;
    for (int i = 0; i < 12; ++i) {
        const Face& f = mesh.face(i);
        for (int k = 0; k < 3; ++k) {
            const unsigned long a = f.v[k], b = f.v[(k + 1) % 3];
            if (f.getEdgeVis(k)) ++visible;
            else ++hidden[{std::min(a, b), std::max(a, b)}];
        }
    }
    EXPECT_EQ(visible, 24);
    ASSERT_EQ(hidden.size(), 6u);
    for (const auto& h : hidden) EXPECT_EQ(h.second, 2);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kaldo_max_box_mesh";
    std::filesystem::create_directories(dir);
    const std::string obj = (dir / "box.obj").string();
    std::ofstream(obj) << MaxHost::MeshObj(mesh);

    EXPECT_EQ(AssimpFaces(obj), 12);
    EXPECT_EQ(ClosedVolumeCheck(dir, obj, 24), "closed volume-ok\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
