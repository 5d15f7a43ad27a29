// DrawWall: a chain clicked into a wall's tool on the world XY work plane.
#include "testing/objects/WallDraw.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/CSys.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"

// Fills a wall's chain tool directly, leaving the build to the caller. The work plane and phase
// are set and refreshed before the tool's system is asked for, because the points are converted
// through it; a second refresh follows the points, and the remaining tags come last.
void DrawWall(WallObj& wall, const WallChain& chain, int side, double width, bool threeD, double height)
{
    NetTool& t = *wall.ToolP();
    t.IniMode(1);
    Ucs& u = *t.WorkUcsM();
    u.m_csys.I = Vec3<double>(1, 0, 0);
    u.m_csys.J = Vec3<double>(0, 1, 0);
    u.m_csys.K = Vec3<double>(0, 0, 1);
    u.m_csys.origin = Vec3<double>(0, 0, 0);
    u.m_defined = true;
    *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
    t.Refresh();
    CSys<double> cs;
    // Without a tool system no point is added, though the tags below are still set.
    if (t.CalcToolCSys(cs))
        for (const Vec3<double>& p : chain.points) {
            Vec3<double> world;
            cs.CalcPntCsToWorld(world, p);
            t.Add(world, true);
        }
    t.Refresh();
    if (chain.closed) *t.TagValueAt(NetTool::kLocked)->IntM() = 1;
    *t.TagValueAt(NetTool::kSide)->IntM() = side;
    // The static_cast needs the width tag to hold a DblCell, and the height tag likewise.
    static_cast<DblCell*>(t.TagValueAt(NetTool::kWidth)->Value())->ValueM() = width;
    *t.TagValueAt(CsTool::kDepthType)->IntM() = threeD ? 1 : 0;
    static_cast<DblCell*>(wall.TagValueAt(WallObj::kHeight)->Value())->ValueM() = height;
}
