// The make triple command: every selected face of the primary layer cleaned (close corners merged,
// cracks and a degenerate start fixed) and split into triangles, UVs, sketch colour and material
// kept; selected NURBS surfaces stay as they are.
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/CommandWrites.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

namespace {
// Corners closer than this merge; the triangulation's tolerance too.
constexpr double kTripleTolerance = 1.5873015873015873e-6;
}  // namespace

int Activate_q_MakeTriple(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    LwElements elements;
    LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelUser);
    if (!op) return 0;
    elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
    bool written = true;
    {
        GObj gobj(elements);
        Polys& polys = gobj.m_polys;
        // No incidence table: nothing here asks for one, and the split would only keep it current.
        polys.AddFromElem(true, true, true, false);
        // The room the triangles take counted while each face's surface is kept: a face's record is
        // fetched once before the split.
        int extra = 0;
        LwCommandWrites::KeepSurfaces(elements, polys, [&](const Pol& pol) {
            if (pol.chain.m_count > 3) extra += pol.chain.m_count - 2;
        });
        polys.RemPolys();
        // Room for the triangles up front: the split appends them a few at a time.
        polys.pols.ReAllocMem(polys.pols.Count() + extra);
        polys.ReservePols(extra);
        for (int j = 0; j < polys.uvMaps.Count(); ++j)
            if (PolysUVMap* map = polys.uvMaps.MapAt(j))
                map->polUV.Reserve(map->polUV.Count() + extra,
                                   map->polUV.RoomEntries() + map->polUV.DeadEntries() + 3 * extra);
        // The faces to write, counted while each is at hand: a face's own steps are its last changes.
        int expected = 0;
        for (int k = 0, n = polys.pols.Count(); k < n; ++k) {
            if (!polys.pols[k]) continue;
            polys.MergePolyPointsUV(k, kTripleTolerance);
            polys.FixPolygonCracksUV(k);
            bool changed = false;
            polys.FixDegeneratePolyUV(k, changed);
            const int before = polys.pols.Count();
            polys.TriplePolygonUV(k, kTripleTolerance);
            expected += LwCommandWrites::Writable(polys.pols[k]);
            for (int q = before; q < polys.pols.Count(); ++q) expected += LwCommandWrites::Writable(polys.pols[q]);
        }
        written = LwCommandWrites::Faces(elements, polys, expected);
    }
    // The faces read are gone from the mesh: a refused write rolls the whole edit back.
    if (written) {
        LwFrame::EndCommandEdit(op, 0);
    } else {
        if (messages && messages->error) messages->error(LWMakeString("The host refused a polygon!"), nullptr);
        if (op->done) op->done(op->state, kLwEditFailed, 0);
    }
    elements.Bind(nullptr);
    return 0;
}
