// DrawRoofRect, DrawRoofCircle: a finished rectangle or circle in a roof's tool; the mesh reads.
#include "testing/objects/RoofDraw.h"

#include <gtest/gtest.h>

#include "core/edit/CircTool.h"
#include "core/mesh/Polys.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/tools/RectTool.h"
#include "testing/tools/ToolDrive.h"

// Puts a roof's tool straight into its finished state, without mouse events, and checks the mesh
// that a later build gives. Both drawing functions set the work plane, then the sizes, mode and
// phase, refresh the tool and only then dirty the roof; the caller builds. The readers work on the
// resulting Polys, and ExpectRoofSolid on a report made from it.
void DrawRoofRect(RectRoofObj& roof, int mode, double x, double y, double signX, double signY)
{
    RectTool& tool = *roof.ToolP();
    SetWorldXyWorkUcs(tool);
    tool.SetSizeXDirt(x);
    tool.SetSizeYDirt(y);
    tool.SetSignXDirt(signX);
    tool.SetSignYDirt(signY);
    SetTagInt(tool, RectTool::kMode, mode);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
    roof.DirtyRecur();
}

void DrawRoofCircle(NGonRoofObj& roof, int mode, double a, double b)
{
    CircTool& tool = *roof.ToolP();
    SetWorldXyWorkUcs(tool);
    // Both radii are written whatever the mode, so a call without b sets the second to 0.
    tool.SetRadiusADirt(a);
    tool.SetRadiusBDirt(b);
    SetTagInt(tool, CircTool::kMode, mode);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
    roof.DirtyRecur();
}

bool HasPoint(const Polys& m, const Vec3<double>& p, double tol)
{
    for (int i = 0; i < m.pnts.Count(); ++i)
        if ((m.pnts.pos[i] - p).Length() < tol) return true;
    return false;
}

Vec2<double> UVAt(const Polys& m, int pol, const Vec3<double>& p)
{
    const PolysUVMap* map = m.uvMaps.MapAt(0);
    const Pol* poly = pol >= 0 && pol < m.pols.Count() ? m.pols[pol] : nullptr;
    if (!map || !poly) return Vec2<double>(-9, -9);
    const UVChainC c = map->Chain(pol);
    // The polygon's corners and its UV chain run in step, and k stays within the shorter. A corner
    // on p with a negative or too large UV index is passed over, and the search goes on.
    for (int k = 0; k < poly->Count() && k < c.m_count; ++k)
        if ((m.pnts.pos[poly->chain[k]] - p).Length() < 1e-12 && c[k] >= 0 && c[k] < map->uv.m_count)
            return map->uv[c[k]];
    return Vec2<double>(-9, -9);
}

int MappedPolygons(const Polys& m)
{
    const PolysUVMap* map = m.uvMaps.MapAt(0);
    int n = 0;
    // The map is tested in the loop condition, so a missing one gives 0.
    for (int p = 0; map && p < m.pols.Count(); ++p) {
        const UVChainC c = map->Chain(p);
        if (c.m_count > 0 && c[0] >= 0) ++n;
    }
    return n;
}

void ExpectRoofSolid(const MeshReport& r, double volume, const std::string& what)
{
    // EXPECT rather than ASSERT, so the volume is still compared when the solid check fails.
    EXPECT_TRUE(r.Closed() && r.Outward() && r.finite) << what << ": " << r.Text();
    EXPECT_NEAR(r.volume, volume, 1e-9) << what;
}
