// Fuzz target: one polygon's points and tags as any object file may hold them, shown through the
// 'CUR2', 'WSUR' and 'SHP3' types as Modeler shows them: twice, then with its points moved, then
// (on request) removed and made again at the same address; decoded through LwElements over
// the mesh-edit table (the curve, the surface, the instance, the sketch colour); then the
// instance frozen by the freeze instance command. Whatever the tags say, nothing is read
// outside the points, the meshes handed over index only their own points, no allocation is sized
// by a tag's numbers, and no shape file outside the scratch library is read.
//
// Input: byte 0 flags (1 a 'CHCK' tag, 2 / 4 / 8 'NURB' / 'NKNT' / 'NWGT' as chain pieces,
// 16 remake the polygon after the move, 32 coordinate byte 0x80 is NaN); byte 1 the point
// count; byte 2 the chain piece length (0: 255); three bytes a point (signed, halves); the rest
// the texts of 'NURB', 'NKNT', 'NWGT', 'CHCK', 'SDIR', 'PART', 'SLIB' and 'SCOR', separated by
// zero bytes (an instance tag is set only when its text is not empty). The scratch library holds
// "test/quad.s3d" and, outside it, "outside/quad.s3d" with a link "link" to that folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/curves/Cur.h"
#include "core/foundation/Language.h"
#include "core/library/Shape3D.h"
#include "core/mesh/ShpInst.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/Options.h"
#include "hosts/lightwave/InstanceType.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/NurbCurveType2.h"
#include "hosts/lightwave/NurbSurfaceType.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Input {
    std::uint8_t flags = 0;
    std::size_t piece = 255;
    std::vector<float> xyz;
    std::string texts[8];
};

// A one-quad shape written by the library's writer.
bool WriteQuad(const std::string& path)
{
    LwElements elements;
    Shape3D shape(elements, LIB_3D);
    DynamicArray<int> chain;
    for (const Vec3<double>& c :
         {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0), Vec3<double>(0, 1, 0)})
        chain.Add(shape.m_mesh.pnts.AddPoint(c, 4), 4);
    shape.m_size = Vec3<double>(1, 1, 1);
    return shape.m_mesh.AddPol(chain, 1) && shape.SaveFile(path.c_str());
}

// The scratch library, made once per process below a fresh temporary folder.
void MakeLibrary()
{
    static bool made = false;
    if (made) return;
    made = true;
    static char dir[] = "/tmp/kaldo_shp3_XXXXXX";
    Check(mkdtemp(dir) != nullptr);
    std::atexit([] { std::filesystem::remove_all(dir); });
    const std::string base = dir, root = base + "/presets";
    for (const std::string& d : {root, root + "/ShapeLib3D", root + "/ShapeLib3D/test", base + "/outside"})
        Check(mkdir(d.c_str(), 0700) == 0);
    Check(WriteQuad(root + "/ShapeLib3D/test/quad.s3d"));
    Check(WriteQuad(base + "/outside/quad.s3d"));
    Check(symlink((base + "/outside").c_str(), (root + "/ShapeLib3D/link").c_str()) == 0);
    Check(options.Obj() && options->SetLibraryFolder(root.c_str()));
}

void SetText(LwPolygonMesh& mesh, LwPolygonHandle pol, std::uint32_t tag, std::uint32_t chain, const std::string& text,
             bool chained, std::size_t piece)
{
    if (!chained && text.size() <= LwPolygonMesh::kMaxTagLength) {
        mesh.SetTag(pol, tag, text);
        return;
    }
    std::uint32_t k = 0;
    for (std::size_t i = 0; i < text.size() && k <= 0xFFFF; i += piece, ++k)
        mesh.SetTag(pol, chain | k, text.substr(i, piece));
}

LwPolygonHandle Make(LwPolygonMesh& mesh, std::uint32_t type, const std::vector<int>& ids, const Input& in)
{
    LwPolygonHandle pol = mesh.AddPolygon(type, ids);
    Check(pol != nullptr);
    SetText(mesh, pol, kLwTagNURB, kLwChainNURB, in.texts[0], in.flags & 2, in.piece);
    SetText(mesh, pol, kLwTagNKNT, kLwChainNKNT, in.texts[1], in.flags & 4, in.piece);
    SetText(mesh, pol, kLwTagNWGT, kLwChainNWGT, in.texts[2], in.flags & 8, in.piece);
    if (in.flags & 1) mesh.SetTag(pol, kLwTagCHCK, in.texts[3].substr(0, LwPolygonMesh::kMaxTagLength));
    const std::uint32_t instanceTags[4] = {kLwTagSDIR, kLwTagPART, kLwTagSLIB, kLwTagSCOR};
    for (int k = 0; k < 4; ++k)
        if (!in.texts[4 + k].empty())
            mesh.SetTag(pol, instanceTags[k], in.texts[4 + k].substr(0, LwPolygonMesh::kMaxTagLength));
    return pol;
}

// What a frame handed over stays within the mesh's own arrays.
void CheckFrame(const LwHandlerDriver& driver)
{
    for (const LwHandlerDriver::Mesh& m : driver.Meshes()) {
        Check(m.result == 0);
        if (m.info.polCount == 0) {
            Check(m.info.pntCount == 0 && m.info.polygons == nullptr && m.info.points == nullptr);
            continue;
        }
        Check(m.info.pntsPerPol >= 3 && m.info.flags == 0 && m.info.reserved1 == nullptr &&
              m.info.reserved2 == nullptr);
        Check(m.normals.size() == m.points.size());
        Check(m.polygons.size() == std::size_t(m.info.polCount) * std::size_t(m.info.pntsPerPol));
        for (int i : m.polygons) Check(i >= 0 && i < m.info.pntCount);
        Check(m.info.pntCount <= (1 << 20));
    }
    const auto& draws = driver.Draws();
    if (!draws.empty()) Check(!draws.front().lineTo);
    Check(draws.size() <= std::size_t(8) << 20);
}

void* g_module = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    if (!g_module) g_module = Startup();  // the module-wide objects, once per process
    MakeLibrary();
    Input in;
    in.flags = data[0];
    std::size_t points = data[1];
    in.piece = data[2] ? data[2] : 255;
    std::size_t at = 3;
    if (points > (size - at) / 3) points = (size - at) / 3;
    for (std::size_t i = 0; i < 3 * points; ++i, ++at) {
        const auto b = static_cast<std::int8_t>(data[at]);
        in.xyz.push_back(b == -128 && (in.flags & 32) ? std::numeric_limits<float>::quiet_NaN() : float(b) * 0.5f);
    }
    for (int part = 0; at < size && part < 8; ++at) {
        if (data[at] == 0) ++part;
        else in.texts[part] += char(data[at]);
    }

    LwHost host;
    LwPolygonMesh& mesh = host.polygons;
    std::vector<int> ids;
    for (std::size_t i = 0; i < points; ++i)
        ids.push_back(mesh.AddPoint(in.xyz[3 * i], in.xyz[3 * i + 1], in.xyz[3 * i + 2]));
    LwPolygonHandle curve = Make(mesh, kLwTypeCUR2, ids, in);
    Make(mesh, kLwTypeWSUR, ids, in);
    LwPolygonHandle instance = Make(mesh, kLwTypeSHP3, ids, in);
    // Only the library's own folder may give the placed quad.
    const bool inside = in.texts[4] == "test" && in.texts[5] == "quad.s3d";

    LwHandlerDriver curves(mesh), surfaces(mesh), instances(mesh);
    std::string error;
    Check(curves.Start(&Activate_q_NurbCurveType2, &LwHost::Global, error));
    Check(surfaces.Start(&Activate_q_NurbSurfaceType, &LwHost::Global, error));
    Check(instances.Start(&Activate_q_InstanceType, &LwHost::Global, error));
    for (int frame = 0; frame < 3; ++frame) {
        if (frame == 2) {
            for (std::size_t i = 0; i < points; ++i)
                mesh.MovePoint(int(i), in.xyz[3 * i] + 0.5f, in.xyz[3 * i + 1], in.xyz[3 * i + 2] - 0.5f);
        }
        curves.Redraw();
        surfaces.Redraw();
        instances.Redraw();
        CheckFrame(curves);
        CheckFrame(surfaces);
        CheckFrame(instances);
        for (const LwHandlerDriver::Mesh& m : curves.Meshes()) Check(m.info.polCount == 0);
        for (const LwHandlerDriver::Mesh& m : instances.Meshes())
            Check(m.info.polCount == 0 || (inside && m.info.pntsPerPol == 3 && m.info.polCount <= 2));
        Check(instances.DrawsOf(instance).size() <= (inside ? 8u : 0u));
        Check(static_cast<InstancesContainer*>(instances.Instance())->Validate());
    }
    // The same polygons decoded through the mesh-edit table over the same mesh.
    {
        const GlobalFunc previous = SetGlobalFunc(&LwHost::Global);
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
        Check(e.Check());
        for (int p = 0; p < e.PolCount(); ++p) {
            Points<double> pnts;
            DynamicArray<int> map;
            map.ReAlloc(e.PntCount());
            for (int k = 0; k < map.m_count; ++k) map[k] = -1;
            std::unique_ptr<Cur> cur(e.AcquireNCur2(pnts, p, map));
            if (cur)
                for (int s = 0; s < cur->segs.Count(); ++s)
                    for (int k = 0; k < cur->segs[s]->Count(); ++k)
                        Check((*cur->segs[s])[k] >= 0 && (*cur->segs[s])[k] < pnts.Count());
            for (int k = 0; k < map.m_count; ++k) map[k] = -1;
            Points<double> surfPnts;
            std::unique_ptr<Surf> surf(e.AcquireSurf(surfPnts, p, map));
            if (surf) Check(surf->elem == p && surfPnts.Count() <= e.PntCount());
            std::unique_ptr<ShpInst> inst(e.acquireShpInst(p));
            Check(inst != nullptr);
            Check(inst->type >= LIB_NONE && inst->type < kLibTypeCount);
            Check(inst->collType.Int() >= 0 && inst->collType.Int() < 4);
            Check(e.SketchColor(p) >= -1 && e.SketchColor(p) < 13);
        }
        host.EndEdit();
        SetGlobalFunc(previous);
    }
    if (in.flags & 16) {
        mesh.RemovePolygon(curve);
        Check(Make(mesh, kLwTypeCUR2, ids, in) == curve);
        curves.Redraw();
        CheckFrame(curves);
    }
    instances.Update();
    instances.Update();
    Check(static_cast<InstancesContainer*>(instances.Instance())->Count() == 0);
    curves.Stop();
    surfaces.Stop();
    instances.Stop();
    // The instance selected and frozen in an edit: only a shape file of the library's own folder
    // replaces it (by the quad's one face at most); any other stays an instance.
    {
        host.layerListScripted = true;
        host.layerListText = "1";
        LwMeshBuilder b(mesh);
        b.SelectPolygon(instance);
        const std::size_t faces = mesh.Polygons(kLwTypeFACE).size();
        LwToolRun run(host);
        Check(run.Command(&Activate_FreezeInst) == 0);
        const std::vector<LwPolygonHandle> left = mesh.Polygons(kLwTypeSHP3);
        const bool kept = std::find(left.begin(), left.end(), instance) != left.end();
        const std::size_t added = mesh.Polygons(kLwTypeFACE).size() - faces;
        Check(kept ? added == 0 : inside && added <= 1);
    }
    SetGlobalFunc(nullptr);
    return 0;
}
