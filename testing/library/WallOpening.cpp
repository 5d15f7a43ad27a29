// The window shapes and the wall of the window and door builder's tests.
#include "testing/library/WallOpening.h"

#include "core/library/Shape3D.h"
#include "core/mesh/CVolumes.h"
#include "core/objects/host/WallObj.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/objects/WallDraw.h"
#include "testing/scene/RecScene.h"

#include <algorithm>

OpeningWall::OpeningWall()
{
    wall = dynamic_cast<WallObj*>(bench.Make(WallObj::kShortKey, "wall"));
    m_why = "no wall made";
    if (!wall) return;
    m_why = "no chain drawn";
    if (!DrawWall(*wall, WallChain{{Vec3<double>(0, 0, 0), Vec3<double>(4, 0, 0)}, false}, 0, 0.3, true, 2.5)) return;
    wallNode = dynamic_cast<RecWrap*>(wall->m_wrap.Obj());
    m_why = "not built";
    if (!wallNode || !bench.Build(*wall)) return;
    // The built wall becomes its node's mesh, as the host hands a generator's result to the
    // objects under it; the node's edit input is read from it again.
    m_why = "no wall mesh";
    if (!wallNode->ImportPlatfMeshFromElemOut(wall->m_elem)) return;
    // The quad output winds its faces the host's way; a quad host reads them back against it, so
    // that the node's mesh runs as the wall was built, outward in the node's own system.
    FakeElements& mesh = wallNode->m_mesh;
    for (int e = 0; e < mesh.PolCount(); ++e)
        if (int* chain = mesh.elemPnts.Row(e)) std::reverse(chain, chain + mesh.elemPnts.Count(e));
    wallNode->EditMeshM().Reset();
    opening = bench.scene.AddObjNode("opening", new TestToolObj(), wallNode);
    m_why = "no parent volumes";
    if (!opening || !opening->CalcParent_nvol(volumes, true, true)) return;
    m_why = "not one closed volume";
    m_ready = volumes.m_volumes && volumes.m_volumes->objs.Count() == 1 && volumes.m_volumes->IsObjVolume(0);
    if (m_ready) m_why = "";
}

CSys<double> FaceRect(double left, double z0, double w, double h)
{
    CSys<double> r = CSys<double>::World();
    r.origin = Vec3<double>(left, 0, z0);
    r.I = Vec3<double>(-w, 0, 0);
    r.J = Vec3<double>(0, 0, h);
    r.K = Vec3<double>(0, 1, 0);
    return r;
}

OpeningBuilder::OpeningBuilder(GObj* volumes, const std::vector<OpeningLayer>& layers)
{
    for (size_t j = 0; j < layers.size() && j < 3; ++j) {
        offsets[j] = layers[j].offset;
        turns[j] = layers[j].turns;
        Shape3D* s = nullptr;
        if (layers[j].variant >= 0) {
            m_shapes.push_back(std::make_unique<Shape3D>(m_shapeElems, LIB_WINDOW));
            s = m_shapes.back().get();
            MakeWindowShape(*s, layers[j].variant, Vec3<double>(1, 1.2, 0.06));
        }
        list.Add(s, 3);
    }
    builder = std::make_unique<WinDoor>(m_host, volumes, corner, list, offsets, turns);
    builder->m_drillMode = 1;
}

void OpeningBuilder::Corners(int enabled, int left, int right)
{
    ObjectBench::SetInt(corner, "Enabled", enabled);
    ObjectBench::SetInt(corner, "Left", left);
    ObjectBench::SetInt(corner, "Right", right);
}

void OpeningBuilder::PlacedBox(Vec3<double>& lo, Vec3<double>& hi, int first, int last) const
{
    const Polys& m = builder->m_polys;
    if (last < 0) last = m.pols.Count() - 1;
    lo = Vec3<double>(1e300, 1e300, 1e300);
    hi = Vec3<double>(-1e300, -1e300, -1e300);
    for (int p = first; p <= last && p < m.pols.Count(); ++p)
        for (int k = 0; m.pols[p] && k < m.pols[p]->chain.m_count; ++k) {
            const Vec3<double>& q = m.pnts.pos[m.pols[p]->chain[k]];
            lo = Vec3<double>(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
            hi = Vec3<double>(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
        }
}
