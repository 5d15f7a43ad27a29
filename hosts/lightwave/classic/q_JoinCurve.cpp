// The join command: the selected curves of the primary layer joined where their ends meet, the
// coincident points of its polygons and surfaces welded, everything read written anew.
#include <cstdio>

#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

namespace {
// Joins selected curves and welds polygons and surfaces in a single pass, using this one tolerance
// for both. The selection is read into a GObj, its originals are removed from the host, the
// in-memory sets are joined, and the results are written back. The two join counts outlive the
// edit and end up in the message.
constexpr double kJoinTol = 1.5873015873015873e-6;
}

int Activate_q_JoinCurve(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    // A nonzero code from the start of the command is passed to the host as it is; a refused layer
    // check or edit ends with 0.
    if (begun != 0) return begun;
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    int curves = 0;
    unsigned surfaces = 0;
    {
        LwElements elements;
        LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelUser);
        if (!op) return 0;
        elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        {
            GObj gobj(elements);
            gobj.AllocObjectTopo(true);
            if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
            Curs& curs = gobj.m_curs;
            Polys& polys = gobj.m_polys;
            // All three removals come before the joins, while the sets still match what was read
            // from the host.
            curs.RemCurs();
            polys.RemPolys();
            polys.RemNurbs();
            curves = curs.Join(kJoinTol);
            surfaces = polys.Join(kJoinTol);
            elements.WriteCurs(curs.curs, curs.pnts, "Nurbs Curve", nullptr);
            elements.WritePolys(polys.pols, polys.uvMaps, nullptr);
            elements.DrawSurfaces(polys.surfs, polys.pnts);
        }
        // The geometry object is already destroyed here, so nothing built on the set is left when
        // the edit closes.
        LwFrame::EndCommandEdit(op, 0);
        elements.Bind(nullptr);
    }
    char line1[64], line2[64];
    // Text longer than 63 characters is cut, since the buffer keeps one place for the terminator.
    std::snprintf(line1, sizeof line1, "%d %s", curves, LWMakeString("curve(s) modified"));
    std::snprintf(line2, sizeof line2, "%d %s", int(surfaces), LWMakeString("surface(s) modified"));
    if (messages->info) messages->info(line1, line2);
    return 0;
}
