// The object bridge tests' helpers: a wall made in the stand-in and set through its chain tool,
// the host polygon object's closure and volume, and stored objects written item by item.
#pragma once

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/CSys.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dHyperFile.h"

inline constexpr Int32 kWallObjId = 1037411;

// op's wall, initialised, set to the chain (by default (0, 0) -> (4, 0)), "Left", width 0.3,
// height 2.5 (the chain's points in the work plane, the world's XY plane).
inline WallObj* SetWall(BaseObject* op,
                        const std::vector<Vec3<double>>& chain = {Vec3<double>(0, 0, 0), Vec3<double>(4, 0, 0)})
{
    C4dObject* bridge = C4dWrap::BridgeOf(op);
    auto* wall = bridge ? dynamic_cast<WallObj*>(&bridge->GObjM()) : nullptr;
    if (!wall) return nullptr;
    bridge->InitGObj(op);
    NetTool& t = *wall->ToolP();
    t.IniMode(1);
    Ucs& u = *t.WorkUcsM();
    u.m_csys = CSys<double>::World();
    u.m_csys.I = Vec3<double>(1, 0, 0), u.m_csys.J = Vec3<double>(0, 1, 0), u.m_csys.K = Vec3<double>(0, 0, 1);
    u.m_csys.origin = Vec3<double>(0, 0, 0);
    u.m_defined = true;
    *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
    t.Refresh();
    CSys<double> cs;
    if (!t.CalcToolCSys(cs)) return nullptr;
    for (const Vec3<double>& p : chain) {
        Vec3<double> world;
        cs.CalcPntCsToWorld(world, p);
        t.Add(world, true);
    }
    t.Refresh();
    *t.TagValueAt(NetTool::kSide)->IntM() = 0;
    static_cast<DblCell*>(t.TagValueAt(NetTool::kWidth)->Value())->ValueM() = 0.3;
    *t.TagValueAt(CsTool::kDepthType)->IntM() = 1;
    static_cast<DblCell*>(wall->TagValueAt(WallObj::kHeight)->Value())->ValueM() = 2.5;
    wall->DirtyRecur();
    return wall;
}

// The world position of a host point.
inline Vector HostWorld(const Matrix& m, const Vector& p)
{
    return Vector{m.off.x + p.x * m.v1.x + p.y * m.v2.x + p.z * m.v3.x,
                  m.off.y + p.x * m.v1.y + p.y * m.v2.y + p.z * m.v3.y,
                  m.off.z + p.x * m.v1.z + p.y * m.v2.z + p.z * m.v3.z};
}

// Every edge of the polygon object met exactly once each way; its signed volume in vol.
inline bool ClosedWithVolume(const PolygonObject& poly, double& vol)
{
    std::map<std::pair<Int32, Int32>, int> edges;
    vol = 0;
    const Vector* p = poly.GetPointR();
    for (Int32 i = 0; i < poly.GetPolygonCount(); ++i) {
        const CPolygon& c = poly.GetPolygonR()[i];
        const bool tri = c.c == c.d;
        const Int32 v[4] = {c.a, c.b, c.c, c.d};
        const int n = tri ? 3 : 4;
        for (int k = 0; k < n; ++k) ++edges[{v[k], v[(k + 1) % n]}];
        for (int k = 1; k + 1 < n; ++k) {
            const Vector &a = p[v[0]], &b = p[v[k]], &d = p[v[k + 1]];
            vol += (a.x * (b.y * d.z - b.z * d.y) - a.y * (b.x * d.z - b.z * d.x) + a.z * (b.x * d.y - b.y * d.x)) / 6;
        }
    }
    if (edges.empty()) return false;
    for (const auto& [e, count] : edges) {
        const auto back = edges.find({e.second, e.first});
        if (count != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

// A zigzag chain of n points, 1 apart along X, 0.5 up and down.
inline std::vector<Vec3<double>> Zigzag(int n)
{
    std::vector<Vec3<double>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(i, (i % 2) * 0.5, 0);
    return out;
}

// A stored object's three items: N and the block's chunks, then the matrix.
inline HyperFile StoredObject(const MemBlock& block, const Matrix& m = Matrix())
{
    HyperFile hf;
    C4dObject::WriteCellBlock(hf, block);
    hf.WriteMatrix(m);
    return hf;
}
