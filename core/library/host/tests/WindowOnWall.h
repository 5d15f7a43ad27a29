// A window on a wall, as the window's tests, its comparison test, fuzz target and benchmark set
// it up: a Cinema 4D object bench with a window library, a wall along X ("Left", 0.3 m wide, 2.5 m
// high; its tool's frame, of the other handedness, puts it on y in [-0.3, 0], so its y = 0 face
// looks along +y) and windows made by key under it, drawn on that face.
#pragma once

#include <string>

#include "core/curves/tests/FakeElements.h"
#include "core/library/LibView.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"
#include "testing/library/WindowLibrary.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"
#include "testing/tools/ToolDrive.h"

struct WindowOnWall {
    static constexpr double kWidth = 0.3;
    static constexpr double kHeight = 2.5;

    ObjectBench bench{ToolBranch::Cinema4D};
    WindowLibrary library;
    WallObj* wall = nullptr;
    RecWrap* wallNode = nullptr;

    // The wall from (0, 0) to (length, 0) in 3D, built once: its windows read its mesh.
    bool MakeWall(double length = 4.0)
    {
        Opt& opt = *g_opt.Obj();
        if (!ObjectBench::SetInt(opt, "Wall/Side", 0) || !ObjectBench::SetDouble(opt, "Wall/Width", kWidth) ||
            !ObjectBench::SetDouble(opt, "Wall/Height", kHeight) || !ObjectBench::SetInt(opt, "Prim/DepthType", 1))
            return false;
        wall = dynamic_cast<WallObj*>(bench.Make(WallObj::kShortKey, "wall"));
        wallNode = wall ? dynamic_cast<RecWrap*>(wall->m_wrap.Obj()) : nullptr;
        if (!wallNode || !DrawWallChain(*wall, {Vec3<double>(0, 0, 0), Vec3<double>(length, 0, 0)}, false) ||
            !BuildWall())
            return false;
        ShowWallMesh();
        return true;
    }

    // The wall's node shows the wall's mesh, as a host node shows its generator's last result:
    // what its children read as their parent's mesh (the node's input read anew).
    void ShowWallMesh()
    {
        FakeElements& m = wallNode->m_mesh;
        m.Reset(false);
        const Polys& p = wall->m_polys;
        for (int i = 0; i < p.pnts.Count(); ++i) m.AddPnt(p.pnts.pos[i]);
        for (int i = 0; i < p.pols.Count(); ++i) {
            const Pol* pol = p.pols[i];
            if (!pol) continue;
            const int e = m.elemPnts.AddRowOf(pol->chain.m_array, pol->chain.m_count);
            for (int k = 0; k < pol->chain.m_count; ++k)
                if (m.pntElems.HasRow(pol->chain.m_array[k])) m.pntElems.Add(pol->chain.m_array[k], e);
            m.kinds.Add(FakeElements::Face, 8);
            m.sketch.Add(-1, 8);
            m.matIs.Add(-1, 8);
        }
        wallNode->EditMeshM().Reset();
    }

    // The work plane on the face at a point of it, its normal into the wall: the tool's frame, of
    // the other handedness, then has Y up and X along -x, and the rectangle's normal (its X x Y)
    // points out of the face, along +y.
    static CSys<double> FaceFrame(const Vec3<double>& origin)
    {
        CSys<double> cs = CSys<double>::World();
        cs.I = Vec3<double>(-1, 0, 0);
        cs.J = Vec3<double>(0, 0, -1);
        cs.K = Vec3<double>(0, -1, 0);
        cs.origin = origin;
        return cs;
    }

    // A window by key under the wall showing shape on layer 0, its rectangle x by y drawn on the
    // y = 0 face around centre; null when it could not be made.
    WinDoorObj* MakeWindow(const std::string& shape, double x, double y,
                           const Vec3<double>& centre = Vec3<double>(1.5, 0, 1.1))
    {
        WinDoorObj* w = dynamic_cast<WinDoorObj*>(bench.Make(WinDoorObj::kShortKey, "window", wallNode));
        if (!w || !w->ToolP() || !w->ViewP(0)) return nullptr;
        library.Choose(*w->ViewP(0), shape);
        DrawRect(*w->ToolP(), FaceFrame(centre), x, y);
        w->DirtyRecur();
        return w;
    }

    // A finished rectangle of x by y in corner mode on plane, centred on its origin.
    static void DrawRect(RectTool& tool, const CSys<double>& plane, double x, double y)
    {
        Ucs& u = *tool.WorkUcsM();
        u.m_csys = plane;
        u.m_defined = true;
        tool.SetSizeXDirt(x);
        tool.SetSizeYDirt(y);
        tool.SetSignXDirt(1);
        tool.SetSignYDirt(1);
        SetTagInt(tool, RectTool::kMode, RectTool::kModeCorner);
        SetTagInt(tool, CsTool::kPhase, 1);
        tool.Refresh();
    }

    // The wall rebuilt: its children's drills applied to it.
    bool BuildWall()
    {
        wall->Dirty();
        return bench.Build(*wall);
    }
};
