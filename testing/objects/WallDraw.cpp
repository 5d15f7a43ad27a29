// DrawChain, DrawWallChain, DrawWall: a chain clicked into a chain tool on the world XY work plane.
#include "testing/objects/WallDraw.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/CSys.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"

bool DrawChain(NetTool& t, const std::vector<Vec3<double>>& chain, bool closed, double z, const CSys<double>* plane)
{
    Ucs& u = *t.WorkUcsM();
    u.m_csys.I = Vec3<double>(1, 0, 0);
    u.m_csys.J = Vec3<double>(0, 1, 0);
    u.m_csys.K = Vec3<double>(0, 0, 1);
    u.m_csys.origin = Vec3<double>(0, 0, z);
    if (plane) u.m_csys = *plane;
    u.m_defined = true;
    *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
    t.Refresh();
    CSys<double> cs;
    if (!t.CalcToolCSys(cs)) return false;
    for (const Vec3<double>& p : chain) {
        Vec3<double> world;
        cs.CalcPntCsToWorld(world, p);
        t.Add(world, true);
    }
    t.Refresh();
    if (closed) t.Close();
    return true;
}

bool DrawWallChain(WallObj& wall, const std::vector<Vec3<double>>& chain, bool closed, double z)
{
    const bool drawn = DrawChain(*wall.ToolP(), chain, closed, z);
    wall.DirtyRecur();
    return drawn;
}

bool DrawWall(WallObj& wall, const WallChain& chain, int side, double width, bool threeD, double height)
{
    NetTool& t = *wall.ToolP();
    t.IniMode(1);
    const bool drawn = DrawWallChain(wall, chain.points, chain.closed);
    *t.TagValueAt(NetTool::kSide)->IntM() = side;
    static_cast<DblCell*>(t.TagValueAt(NetTool::kWidth)->Value())->ValueM() = width;
    *t.TagValueAt(CsTool::kDepthType)->IntM() = threeD ? 1 : 0;
    static_cast<DblCell*>(wall.TagValueAt(WallObj::kHeight)->Value())->ValueM() = height;
    return drawn;
}
