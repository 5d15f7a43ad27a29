// The area and volume command: the selected faces of the primary layer triangulated, and their
// total area and enclosed (signed) volume reported in one message.
#include <cmath>

#include "core/foundation/Language.h"
#include "core/foundation/Units.h"
#include "core/mesh/FetchAhead.h"
#include "core/mesh/Polys.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"

namespace {
// A triangle whose area falls below this adds nothing.
constexpr double kDegenerateArea = 1e-20;
constexpr double kTripleTol = 1e-10;

// The read faces of more than two corners as one mesh, the point-to-polygon table built. Connected
// parts share no point, so the whole is closed exactly when each of its parts is.
void ReadFaces(Elements& elements, Polys& mesh)
{
    // The incidence table taken before the polygons, for the fill after them.
    mesh.polTopo.pntPolI.Reserve(elements.PntCount(), elements.elemPnts.PoolCount());
    mesh.AddFromElem(false, true, false, false);
    // Two-point faces (lines) are read as polygons too: taken out, when there are any.
    bool lines = false;
    for (int e = 0; e < elements.elemPnts.Rows() && !lines; ++e) lines = elements.elemPnts.Count(e) <= 2;
    if (lines) {
        for (int k = 0; k < mesh.pols.Count(); ++k) {
            const Pol* p = mesh.pols[k];
            if (p && elements.elemPnts.Count(p->elemI) <= 2) SetNullInCont(mesh.pols.ArrayM(), mesh.pols.Count(), k);
        }
        mesh.ShrinkPolNull();
    }
    mesh.polTopo.AllocPntPolI();
}

void AddTriangle(const Polys& mesh, const Pol& p, double& area, double& volume)
{
    const VectorArray<Vec3<double>, double>& pos = mesh.pnts.pos;
    int ids[3];
    bool valid = true;
    for (int i = 0; i < 3; ++i) {
        ids[i] = p.chain.m_array[i];
        valid = valid && ids[i] >= 0 && ids[i] < pos.m_count;
    }
    if (!valid) return;
    const Vec3<double>& a = pos.m_array[ids[0]];
    const Vec3<double>& b = pos.m_array[ids[1]];
    const Vec3<double>& c = pos.m_array[ids[2]];
    const double da = ((a - b).Cross(c - b)).Length() / 2;
    const double dv =
        ((a.x * b.y - a.y * b.x) + (b.x * c.y - b.y * c.x) + (c.x * a.y - c.y * a.x)) * (a.z + b.z + c.z) / 6;
    if (!(da >= kDegenerateArea) || !std::isfinite(da) || !std::isfinite(dv)) return;
    area += da;
    volume += dv;
}

// Area and signed volume of the mesh's triangles, after its polygons are cut into triangles. The
// read triangles are summed in the same pass as the larger polygons are cut (a cut appends its
// triangles and touches no earlier polygon), so the sums run in index order as after cutting all.
void MeasurePart(Polys& part, double& area, double& volume)
{
    // The polygons lie apart on the heap: each one, then its chain, is fetched some steps ahead.
    const int before = part.pols.Count();
    for (int k = 0; k < before; ++k) {
        FetchPolAhead<16>(k, before, [&](int i) { return part.pols[i]; });
        const Pol* p = part.pols[k];
        if (!p) continue;
        if (p->chain.m_count > 3) part.TriplePolygonUV(k, kTripleTol);
        else if (p->chain.m_count == 3) AddTriangle(part, *p, area, volume);
    }
    for (int k = before, n = part.pols.Count(); k < n; ++k) {
        FetchPolAhead<16>(k, n, [&](int i) { return part.pols[i]; });
        const Pol* p = part.pols[k];
        if (p && p->chain.m_count == 3) AddTriangle(part, *p, area, volume);
    }
}
}  // namespace

int Activate_q_AreaVolume(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    double area = 0, volume = 0;
    bool volumeError = false;
    {
        LwElements elements;
        LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelUser);
        if (!op) return 0;
        // The mesh builds its own point-to-polygon table; the sums need no colours.
        elements.SetPointPolygonLists(false);
        elements.SetSketchColours(false);
        elements.AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
        if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
        {
            Polys mesh(elements);
            ReadFaces(elements, mesh);
            volumeError = !mesh.IsPolVolumeObj();
            MeasurePart(mesh, area, volume);
        }
        LwFrame::EndCommandEdit(op, 0);
        elements.Bind(nullptr);
    }
    int system = 0, digits = 0;
    LwFrame::UnitsSetting(system, digits);
    DynamicString<char> areaText, volumeText;
    Units::PrintfArea(areaText, area, system, digits);
    if (volumeError) volumeText.SetString(LWMakeString("Volume Error!"));
    else Units::PrintfVolume(volumeText, volume, system, digits);
    if (messages->info) messages->info(areaText.Text(), volumeText.Text());
    return 0;
}
