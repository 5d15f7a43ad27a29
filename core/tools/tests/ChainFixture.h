// A chain tool as its owner leaves it after drawing, for the export, drawing and panel tests.
#pragma once

#include "core/cell/model/Tag.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"
#include "core/tools/NetTool.h"
#include "testing/scene/SceneFixtures.h"

#include <vector>

// A drawn chain in a work UCS turned a quarter about Z and moved to (10, 20, 0): world
// (10 - y, 20 + x, z) is local (x, y, z). Points are given in local coordinates; each point's
// weight is its index + 1 and the handles show weights. UCS mode 0 makes a line-mode chain's
// handles plain ones.
struct Drawn {
    explicit Drawn(int mode, const std::vector<Vec3<double>>& local, int ucsMode = 1)
    {
        *g_opt.Obj()->TagValueAt(Opt::kAutoLock)->IntDirt() = 0;
        *g_opt->OptionTag("SnapData", "Mode")->IntDirt() = ucsMode;
        tool.IniMode(mode);
        Ucs& u = *tool.WorkUcsM();
        u.m_csys.I = Vec3<double>(0, 1, 0);
        u.m_csys.J = Vec3<double>(-1, 0, 0);
        u.m_csys.K = Vec3<double>(0, 0, 1);
        u.m_csys.origin = Vec3<double>(10, 20, 0);
        u.m_defined = true;
        *tool.TagValueAt(CsTool::kPhase)->IntM() = 1;
        tool.Refresh();
        for (const Vec3<double>& p : local) {
            tool.Add(World(p), true);
            tool.m_activeHnd = static_cast<const Hnd*>(tool.m_pntHnds[tool.m_pntHnds.Count() - 1]);
        }
        ContNetPnt& pts = *tool.PointsP();
        for (int i = 0; i < pts.Count(); ++i) pts.At(i)->WeightCell()->Ini(i + 1.0);
        Cell* type = tool.TagValueAt(NetTool::kToolValType)->Value();
        *static_cast<HCell*>(type)->TagValueAt(0)->IntDirt() = 0;  // weight
        tool.TagValueAt(NetTool::kToolValType)->Dirty();
        tool.TagValueAt(NetTool::kPoints)->Dirty();
        tool.Refresh();
    }
    static Vec3<double> World(const Vec3<double>& l) { return Vec3<double>(10 - l.y, 20 + l.x, l.z); }
    // The tool frame shares the work UCS's origin and X and Z; its Y is X x Z, the UCS's -Y.
    static Vec3<double> Tool(const Vec3<double>& l) { return Vec3<double>(l.x, -l.y, l.z); }
    void Tangents(bool on)
    {
        *tool.TagValueAt(NetTool::kTangent)->IntDirt() = on ? 1 : 0;
        tool.Refresh();
    }
    void Close()
    {
        tool.Close();
        tool.Refresh();
    }

    OptionsReset opts;
    NetTool tool;
};
