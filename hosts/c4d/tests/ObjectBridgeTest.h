// The object bridge tests' helpers: a wall made in the stand-in and set through its chain tool,
// the host polygon object's closure and volume, and stored objects written item by item.
#pragma once

#include <cmath>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/CSys.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dHyperFile.h"
#include "standins/c4d/C4dModeling.h"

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

// The options new walls take: width and height, 3D (walls of that height, not flat bands).
inline bool SetWallOptions(double width, double height)
{
    auto* wall = g_opt.Obj() ? dynamic_cast<WallObjOpt*>(g_opt->TagValueAt(Opt::kWall)->Value()) : nullptr;
    Tag* depth = g_opt.Obj() ? g_opt->OptionTag("Prim", "DepthType") : nullptr;
    if (!wall || !depth) return false;
    static_cast<DblCell*>(wall->TagValueAt(WallObjOpt::kWidth)->Value())->ValueM() = width;
    static_cast<DblCell*>(wall->TagValueAt(WallObjOpt::kHeight)->Value())->ValueM() = height;
    *depth->IntDirt() = 1;
    return true;
}

// The world position of a host point.
inline Vector HostWorld(const Matrix& m, const Vector& p)
{
    return Vector{m.off.x + p.x * m.v1.x + p.y * m.v2.x + p.z * m.v3.x,
                  m.off.y + p.x * m.v1.y + p.y * m.v2.y + p.z * m.v3.y,
                  m.off.z + p.x * m.v1.z + p.y * m.v2.z + p.z * m.v3.z};
}

// Closed (every edge once each way), its signed host volume in vol.
inline bool ClosedWithVolume(const PolygonObject& poly, double& vol) { return PolygonObjectClosed(poly, &vol); }

// A zigzag chain of n points, 1 apart along X, 0.5 up and down.
inline std::vector<Vec3<double>> Zigzag(int n)
{
    std::vector<Vec3<double>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(i, (i % 2) * 0.5, 0);
    return out;
}

// A unit cube as a host polygon object named name, at the end of the document's top level.
inline PolygonObject* NewCubeMesh(BaseDocument* doc, const char* name)
{
    PolygonObject* poly = PolygonObject::Alloc(8, 6);
    Vector* p = poly->GetPointW();
    for (int i = 0; i < 8; ++i) p[i] = Vector{double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)};
    const CPolygon faces[6] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int f = 0; f < 6; ++f) poly->GetPolygonW()[f] = faces[f];
    poly->SetName(String(name));
    BaseObject* last = nullptr;
    for (BaseObject* o = doc->GetFirstObject(); o; o = o->GetNext()) last = o;
    doc->InsertObject(poly, nullptr, last);
    return poly;
}

// A stored object's three items: N and the block's chunks, then the matrix.
inline HyperFile StoredObject(const MemBlock& block, const Matrix& m = Matrix())
{
    HyperFile hf;
    C4dObject::WriteCellBlock(hf, block);
    hf.WriteMatrix(m);
    return hf;
}
