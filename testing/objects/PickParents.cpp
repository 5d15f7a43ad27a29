// The picked objects' parents on the bench and the floor made under one.
#include "testing/objects/PickParents.h"

#include <cmath>

#include "core/curves/tests/FakeElements.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/tools/NetTool.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/RoofDraw.h"
#include "testing/objects/WallDraw.h"

namespace {

using V3 = Vec3<double>;

// 45 degrees in radians, where rise equals run: the gable's half depth of 1 m gives a ridge 1 m
// up.
constexpr double kQuarterPi = 0.7853981633974483;

// The built object's node, holding the faces the object wrote (in the winding of its mesh) as a
// host's node holds its generated mesh: what a child reads as its parent's geometry.
RecWrap* NodeOf(GObj* obj)
{
    // Null for a null object as well as for one whose wrap is no RecWrap, so callers can pass on a
    // failed cast.
    RecWrap* node = obj ? dynamic_cast<RecWrap*>(obj->m_wrap.Obj()) : nullptr;
    if (!node) return nullptr;
    const MeshFaces written = ObjectBench::Output(*obj);
    FakeElements mesh;
    for (const V3& p : written.points) mesh.AddPnt(p);
    for (const std::vector<int>& f : written.faces) {
        // The elements are added by corner count, as triangles or quads; the point indices hold
        // because the points were added in the same order.
        if (f.size() == 3) mesh.AddElem({f[0], f[1], f[2]}, FakeElements::Face);
        else if (f.size() == 4) mesh.AddElem({f[0], f[1], f[2], f[3]}, FakeElements::Face);
    }
    // The node's former mesh is reset before the copy, and the three assignments after CopyIn set
    // those members straight from the source.
    node->m_mesh.Reset(false);
    node->m_mesh.CopyIn(mesh, false);
    node->m_mesh.kinds = mesh.kinds;
    node->m_mesh.sketch = mesh.sketch;
    node->m_mesh.matIs = mesh.matIs;
    // This is tested last, so an object that wrote no face has still replaced its node's mesh.
    return written.faces.empty() ? nullptr : node;
}

}  // namespace

RecWrap* BuildWallParent(ObjectBench& bench, const WallChain& chain, int side, double width, double height,
                         const char* name)
{
    WallObj* wall = dynamic_cast<WallObj*>(bench.Make(WallObj::kShortKey, name));
    if (!wall || !DrawWall(*wall, chain, side, width, true, height) || !bench.Build(*wall)) return nullptr;
    return NodeOf(wall);
}

RecWrap* BuildBoxParent(ObjectBench& bench)
{
    // The chain runs along +x, so its left is +y and the box covers y from 0 to 2, with a volume
    // of 12.
    return BuildWallParent(bench, {{V3(0, 0, 0), V3(2, 0, 0)}, false}, 0, 2.0, 3.0, "box");
}

RecWrap* BuildRingParent(ObjectBench& bench)
{
    // Half the width falls on each side of the chain: the outer edge is a 4.2 m square and the
    // inner one 3.8 m.
    return BuildWallParent(bench, {{V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true}, 2, 0.2, 2.2, "ring");
}

RecWrap* BuildGableParent(ObjectBench& bench)
{
    // The settings go into the options tree before Make, since nothing here sets them on the roof
    // itself. They stay there for objects made later.
    ObjectBench::SetInt(*g_opt.Obj(), "Roof/Type", 0);
    ObjectBench::SetDouble(*g_opt.Obj(), "Roof/SideSlope", kQuarterPi);
    RectRoofObj* roof = dynamic_cast<RectRoofObj*>(bench.Make(RectRoofObj::kShortKey, "gable"));
    if (!roof) return nullptr;
    DrawRoofRect(*roof, 0, 4, 2);
    return bench.Build(*roof) ? NodeOf(roof) : nullptr;
}

RecWrap* BuildLineRoofParent(ObjectBench& bench, const std::vector<Vec3<double>>& chain, double width)
{
    // The slope is not set here, so one left in the tree by BuildGableParent still stands.
    ObjectBench::SetInt(*g_opt.Obj(), "Roof/Type", 1);
    ObjectBench::SetInt(*g_opt.Obj(), "RoofLineSide", 2);
    ObjectBench::SetDouble(*g_opt.Obj(), "RoofLineWidth", width);
    LineRoofObj* roof = dynamic_cast<LineRoofObj*>(bench.Make(LineRoofObj::kShortKey, "line roof"));
    if (!roof || !roof->ToolP() || !DrawChain(*roof->ToolP(), chain, true)) return nullptr;
    // Dirtied once the chain is in the tool, as DrawRoofRect does, so that the build takes up the
    // new shape.
    roof->DirtyRecur();
    return bench.Build(*roof) ? NodeOf(roof) : nullptr;
}

RecWrap* BuildAutoRoofParent(ObjectBench& bench, RecWrap* parent, double slope, int maxIter)
{
    GObj* roof = parent ? bench.Make(AutoRoofObj::kShortKey, "auto roof", parent) : nullptr;
    // Unlike the other roofs, this one gets its values on its own tags after Make, and a tag that
    // cannot be set ends the attempt before the build.
    if (!roof || !ObjectBench::SetDouble(*roof, "SideSlope", slope) || !ObjectBench::SetInt(*roof, "MaxIter", maxIter))
        return nullptr;
    return bench.Build(*roof) ? NodeOf(roof) : nullptr;
}

std::vector<ClosedRoofChain> ClosedLineRoofChains()
{
    std::vector<ClosedRoofChain> out = {
        {"square", {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}},
        {"L", {V3(0, 0, 0), V3(6, 0, 0), V3(6, 3, 0), V3(3, 3, 0), V3(3, 6, 0), V3(0, 6, 0)}},
        {"octagon", {}},
    };
    // Fixed numbers keep the octagon the same from run to run; its chain starts empty above and is
    // filled by the loop.
    const double jitter[8] = {0.13, -0.21, 0.05, 0.3, -0.08, 0.17, -0.26, 0.02};
    for (int k = 0; k < 8; ++k) {
        // The table is read backwards for the angle, so k = 0 gives t = 0.002 and r = 3.13. Angles
        // shift by at most 0.03 against a step of about 0.785, which keeps the corners in
        // anticlockwise order.
        const double t = 2 * 3.141592653589793 * k / 8 + 0.1 * jitter[7 - k], r = 3 + jitter[k];
        out[2].chain.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
    }
    return out;
}

FloorObj* MakeFloorUnder(ObjectBench& bench, const FloorSettings& s, RecWrap* parent)
{
    HCell& opt = *g_opt.Obj();
    // Written before Make for the same reason as the roof options. The floor is only made, not
    // built: that is left to the caller.
    ObjectBench::SetInt(opt, "Floor/Mode", s.mode);
    ObjectBench::SetInt(opt, "Floor/Count", s.count);
    ObjectBench::SetInt(opt, "Floor/Mode2D3D", s.threeD);
    ObjectBench::SetDouble(opt, "Floor/Thickness", s.thickness);
    ObjectBench::SetDouble(opt, "Floor/Offset", s.offset);
    ObjectBench::SetInt(opt, "Floor/Reduce", s.reduce);
    return dynamic_cast<FloorObj*>(bench.Make(FloorObj::kShortKey, "floor", parent));
}
