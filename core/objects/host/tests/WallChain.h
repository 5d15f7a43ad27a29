// A wall's chain handed to its tool as its clicks leave it: the work plane the world's XY plane at
// height z, the tool started, the points given in the tool's system (where the wall is built: X
// along the world's, Z up, Y = X x Z along the world's -Y), closed as the tool's "Close" closes
// it; the wall dirtied. With plane, the work plane is that system instead.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/cell/model/Tag.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"

// Any object whose ToolP() is its chain tool serves (the pipe too).
template <class Obj>
void DrawWallChain(Obj& wall, const std::vector<Vec3<double>>& chain, bool closed, double z = 0.0,
                   const CSys<double>* plane = nullptr)
{
    using V3 = Vec3<double>;
    NetTool& t = *wall.ToolP();
    Ucs& u = *t.WorkUcsM();
    u.m_csys.I = V3(1, 0, 0);
    u.m_csys.J = V3(0, 1, 0);
    u.m_csys.K = V3(0, 0, 1);
    u.m_csys.origin = V3(0, 0, z);
    if (plane) u.m_csys = *plane;
    u.m_defined = true;
    *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
    t.Refresh();
    CSys<double> cs;
    ASSERT_TRUE(t.CalcToolCSys(cs));
    for (const V3& p : chain) {
        V3 world;
        cs.CalcPntCsToWorld(world, p);
        t.Add(world, true);
    }
    t.Refresh();
    if (closed) t.Close();
    wall.DirtyRecur();
}
