// The quad UV utility against CGAL's mean-value parameterisation with a square arc-length border:
// on a flat, axis-aligned patch of unevenly spaced cells with both stretches on, the utility's UV
// of every corner equals CGAL's UV of that point (both are the patch's affine map onto the unit
// square, which mean-value coordinates reproduce).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/reftests/cgal/QuadPatchCgal.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/QuadPolygon.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/scene/EditMesh.h"
#include "core/scene/EventPick.h"
#include "core/scene/Ucs.h"
#include "core/tools/QuadTool.h"

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

// n + 1 increasing coordinates from 0, the steps 0.5 to 2.1 in an uneven cycle, times scale.
std::vector<double> Uneven(int n, double scale)
{
    std::vector<double> c = {0};
    for (int i = 0; i < n; ++i) c.push_back(c.back() + scale * (0.5 + 0.4 * ((i * 7 + 3) % 5)));
    return c;
}

class QuadUVCgalTest : public ::testing::Test {
protected:
    QuadUVCgalTest() : build(SysIO::HostBuild_Cinema4D) {}

    // The utility's UVs of the patch of cells (xs[j], xs[j + 1]) x (ys[k], ys[k + 1]), both
    // stretches on: per grid point j * ys.size() + k, as every cell corner at it gives it (a
    // corner that disagrees with another is a failure).
    std::vector<V2> UtilUVs(const std::vector<double>& xs, const std::vector<double>& ys)
    {
        auto* quad = dynamic_cast<HCell*>(g_opt->Item(Opt::kQuadUV));
        *quad->TagValueAt(QuadUVOpt::kStretchU)->IntM() = 1;
        *quad->TagValueAt(QuadUVOpt::kStretchV)->IntM() = 1;
        QuadUVUtil u;
        const int rows = int(xs.size()) - 1, cols = int(ys.size()) - 1, nk = int(ys.size());
        RecWrap* w = scene.AddMeshNode("patch");
        std::vector<int> at;
        for (double x : xs)
            for (double y : ys) at.push_back(w->m_mesh.AddPnt(V3(x, y, 0)));
        QuadTool& tool = *u.ToolP();
        EXPECT_TRUE(tool.grid.Alloc(rows, cols));
        std::vector<std::vector<int>> cellPnts;  // per polygon, the grid points of its corners
        for (int j = 0; j < rows; ++j)
            for (int k = 0; k < cols; ++k) {
                const std::vector<int> g = {j * nk + k, (j + 1) * nk + k, (j + 1) * nk + k + 1, j * nk + k + 1};
                w->m_mesh.AddElem({at[g[0]], at[g[1]], at[g[2]], at[g[3]]}, FakeElements::Face);
                auto* q = new QuadPolygon<double>();
                q->pol = j * cols + k;
                for (int c = 0; c < 4; ++c) {
                    q->corn[c] = c;
                    q->loopPolPos.Add(c, 4);
                }
                tool.grid.Set(j, k, q);
                cellPnts.push_back(g);
            }
        *opts.Snap("Mode")->IntM() = 1;
        tool.WorkUcsM()->m_pick.SetObj(new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), w->Handle()));

        std::vector<V2> out(at.size(), V2(-99, -99));
        SSlave<GObj> obj = w->EditMeshM().Begin(ObjAllocFlag(QuadUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        EXPECT_NE(o, nullptr);
        if (o) {
            for (int p = 0; p < rows * cols; ++p) tool.grid(p / cols, p % cols)->loopPnts = o->m_polys.pols[p]->chain;
            Polys copy(o->m_polys);
            DynamicArray<int> list;
            int applyI = 0;
            EXPECT_TRUE(u.MapGrid(*o, *w, "UV", copy, list, applyI));
            EXPECT_EQ(list.m_count, rows * cols);
            const PolysUVMap* m = copy.uvMaps.MapAt(copy.uvMaps.FindMap("UV"));
            EXPECT_NE(m, nullptr);
            for (int p = 0; m && p < rows * cols; ++p) {
                const UVChainC c = m->Chain(p);
                EXPECT_TRUE(c && c.m_count == 4) << p;
                for (int k = 0; c && k < c.m_count && k < 4; ++k) {
                    const V2 uv = c[k] >= 0 ? m->uv[c[k]] : V2(-99, -99);
                    V2& slot = out[cellPnts[p][k]];
                    if (slot.x != -99) {
                        EXPECT_EQ(slot.x, uv.x) << p << " " << k;
                        EXPECT_EQ(slot.y, uv.y) << p << " " << k;
                    }
                    slot = uv;
                }
            }
        }
        w->EditMeshM().End();
        return out;
    }

    TestHostReset sysReset;
    OptionsReset opts;
    UtilHostBuildGuard build;
    RecScene scene;
};

TEST_F(QuadUVCgalTest, FlatPatchesEqualMeanValueWithSquareArcLengthBorder)
{
    struct Case {
        int rows, cols;
        double scale;
    } cases[] = {{3, 2, 1.0}, {50, 40, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
        const std::vector<double> xs = Uneven(c.rows, c.scale), ys = Uneven(c.cols, 0.7 * c.scale);
        const std::vector<V2> ours = UtilUVs(xs, ys);
        const auto ref = quad_patch_cgal::MeanValueUVs(xs, ys);
        ASSERT_EQ(ref.size(), ours.size());
        double worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            worst = std::fmax(worst, std::fabs(ours[i].x - ref[i].first));
            worst = std::fmax(worst, std::fabs(ours[i].y - ref[i].second));
        }
        EXPECT_LE(worst, 1e-9);
        // The frames agree: the patch's far corner at (1, 1), its first at (0, 0).
        EXPECT_NEAR(ours.back().x, 1, 1e-12);
        EXPECT_NEAR(ours.back().y, 1, 1e-12);
        EXPECT_NEAR(ours.front().x, 0, 1e-12);
        EXPECT_NEAR(ours.front().y, 0, 1e-12);
    }
}

}  // namespace
