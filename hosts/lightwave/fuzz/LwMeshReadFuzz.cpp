// Fuzz target: a Modeler mesh as any object file and any host may hand it over (points on any
// layer with any flags and coordinates, polygons of any type and vertex list, vertex maps of any
// dimension and value, surfaces, the state query's layer list, services taken away), read into
// LwElements in the mode and layer choice the input names, then every reader run on the
// snapshot. Whatever it says, every read leaves a snapshot that Check accepts, nothing is read
// outside the arrays, and the readers' results stay within their bounds.
//
// Input: byte 0 flags (bits 0-1 the mode 0, 1, 3, 1; bit 2 a 'FACE' type filter; bits 3-4 the
// layer choice 0, 1, 4, 2; bit 5 no state query, bit 6 no scene objects, bit 7 no surface
// functions); byte 1 the point count (at most 64), five bytes a point (x, y, z signed, halves,
// 0x80 NaN; layer: 255 is 300, else the byte mod 5 + 1; flags); the polygon count (at most 64),
// per polygon its type (mod 8), layer, flags, surface (mod 4), vertex count (mod 17) and vertex
// bytes (mod the point count); the map count (at most 4), per map its type (odd: 'WGHT'), dimension
// (0 to 9) and name (mod 3), then one value byte per point (0x80 none, 0x81 NaN); the rest the
// layer list's text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    int Next() { return at < size ? data[at++] : 0; }
    bool More() const { return at < size; }
};

constexpr std::uint32_t kTypes[8] = {kLwTypeFACE, kLwTypeCURV, kLwTypeWDIM, kLwTypeWCUR,
                                     kLwTypePTCH, kLwTypeCUR2, kLwTypeWSUR, kLwTypeSHP3};
const char* const kSurfaces[4] = {"Default", "Red", "Glass", ""};
const char* const kMapNames[3] = {"UV", "NURBS Weight", "Texture"};

double Coordinate(int b)
{
    const auto s = static_cast<std::int8_t>(b);
    return s == -128 ? std::nan("") : double(s) * 0.5;
}

void ReadAll(LwElements& e, LwHost& host)
{
    const int np = e.PntCount(), nq = e.PolCount();
    Check(e.Check());
    Check(e.pntElems.Rows() == np);
    e.CheckDirty();

    Polys mesh(e);
    DynamicArray<int> map;
    map.ReAlloc(np);
    for (int k = 0; k < map.m_count; ++k) map[k] = -1;
    for (int j = 0; j < nq; ++j)
        if (Pol* p = e.AcquirePolygon(mesh.pnts, j, map)) mesh.pols.Move(p, 4);
    e.ReadUv(mesh);
    for (int m = 0; m < mesh.uvMaps.Count(); ++m) Check(mesh.uvMaps[m]->IsValid(mesh));

    DynamicArray<int> matIs, groups;
    e.ReadMat(matIs, groups);
    Check(matIs.m_count == 0 || matIs.m_count == nq);
    for (int p = 0; p < matIs.m_count; ++p) Check(matIs[p] >= -1 && matIs[p] < e.mats.Count());

    double total = e.CalculateTotalDistance();
    Check(!(total < 0));
    for (int p = 0; p < nq; ++p) {
        if (e.IsNurbsCurve(p)) {
            Points<double> pnts;
            DynamicArray<int> fresh;
            fresh.ReAlloc(np);
            for (int k = 0; k < fresh.m_count; ++k) fresh[k] = -1;
            std::unique_ptr<Cur> cur(e.AcquireNCurlegacy(pnts, p, fresh));
            Check(cur != nullptr);
            for (int s = 0; s < cur->segs.Count(); ++s) {
                const int d = cur->segs[s]->Degree();
                Check(d >= 1 && d <= 3 && d < cur->segs[s]->Count());
                for (int k = 0; k < cur->segs[s]->Count(); ++k)
                    Check((*cur->segs[s])[k] >= 0 && (*cur->segs[s])[k] < pnts.Count());
            }
        }
        if (e.IsLWCurve(p)) {
            const int n = e.PolVertCount(p);
            for (int steps : {0, 1, 3}) {
                VectorArray<Vec3<double>, double> out;
                e.CalculateLWCurvePoints(out, p, steps);
                const int want = n < 2 ? 0 : n == 2 ? 2 : (n - 1) * (steps < 1 ? 1 : steps) + 1;
                Check(out.Count() == want);
            }
        }
        DynamicArray<int> set;
        set.Add(p, 2);
        set.Add((p + 1) % nq, 2);
        e.isDimensionAssignedOnPolygons(set, nullptr, kLwTypeWVOL);
        e.IsElemSel(p);
    }
    // The snapshot seen through a finished edit, then bound again.
    host.EndEdit();
    Check(e.CheckDirty());
    e.ReadUv(mesh);
    Check(mesh.uvMaps.Count() == 0);
    e.Bind(host.BeginEdit());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    Reader in{data, size};
    const int flags = in.Next();
    const int modes[4] = {LwElements::kReadAll, LwElements::kReadSelected, LwElements::kReadUnselected,
                          LwElements::kReadSelected};
    const int layers[4] = {kLwLayerPrimary, kLwLayerForeground, kLwLayerAll, 2};

    LwHost host;
    const GlobalFunc previous = SetGlobalFunc(&LwHost::Global);
    LwMeshBuilder b(host.polygons);
    LwPolygonMesh& mesh = host.polygons;
    mesh.foreground = {1, 3};
    mesh.SetSurfaceColor("Red", 1, 0, 0);
    mesh.Surface("Glass")->listed = false;
    const int np = in.Next() % 65;
    for (int i = 0; i < np; ++i) {
        const double x = Coordinate(in.Next()), y = Coordinate(in.Next()), z = Coordinate(in.Next());
        const int l = in.Next();
        b.OnLayer(l == 255 ? 300 : l % 5 + 1).Point({x, y, z});
        mesh.SetPointFlags(i, in.Next());
    }
    std::vector<LwPolygonHandle> polygons;
    const int nq = in.Next() % 65;
    for (int p = 0; p < nq && np > 0; ++p) {
        const std::uint32_t type = kTypes[in.Next() % 8];
        const int l = in.Next(), f = in.Next(), s = in.Next() % 4, n = in.Next() % 17;
        std::vector<int> verts;
        for (int k = 0; k < n; ++k) verts.push_back(in.Next() % np);
        LwPolygonHandle pol = b.OnLayer(l == 255 ? 300 : l % 5 + 1).WithSurface(kSurfaces[s]).Polygon(type, verts);
        mesh.SetPolygonFlags(pol, f);
        polygons.push_back(pol);
    }
    const int maps = in.Next() % 5;
    for (int m = 0; m < maps; ++m) {
        const std::uint32_t type = in.Next() % 2 ? kLwMapWGHT : kLwMapTXUV;
        const int dim = in.Next() % 10;
        LwVertexMap* vmap = b.Map(type, kMapNames[in.Next() % 3], dim);
        for (int i = 0; i < np; ++i) {
            const int v = in.Next();
            if (v == 0x80) continue;
            const float value = v == 0x81 ? std::nanf("") : float(static_cast<std::int8_t>(v)) / 16.0f;
            std::vector<float> values(std::size_t(dim), value);
            if (i % 3 == 2 && !polygons.empty())
                b.PolyValue(vmap, i, polygons[std::size_t(i) % polygons.size()], values);
            else b.Value(vmap, i, values);
        }
    }
    host.layerListScripted = in.More();
    while (in.More()) host.layerListText += char(in.Next());
    if (flags & 32) host.Withdraw(kLwStateQueryName);
    if (flags & 64) host.Withdraw(kLwSceneObjectsName);
    if (flags & 128) host.Withdraw(kLwSurfaceFuncsName);

    LwElements e;
    const int mode = modes[flags & 3], layer = layers[(flags >> 3) & 3];
    const std::uint32_t filter = flags & 4 ? kLwTypeFACE : 0;
    e.AddLwMesh(mode, filter, layer, host.BeginEdit());
    ReadAll(e, host);
    // Read again over the kept snapshot, then after the host removed one polygon and reused it.
    e.AddLwMesh(mode, filter, layer, host.Edit());
    ReadAll(e, host);
    if (!polygons.empty()) {
        const bool wasRead = e.PolCount() > 0 && e.InPolID(0) == polygons[0];
        mesh.RemovePolygon(polygons[0]);
        if (wasRead) Check(e.CheckDirty());
        Check(mesh.AddPolygon(kLwTypeFACE, {0}) == polygons[0]);
        e.AddLwMesh(mode, filter, layer, host.Edit());
        ReadAll(e, host);
    }
    SetGlobalFunc(previous);
    return 0;
}
