// The surface-to-edges command: the selected faces and NURBS surfaces of the primary layer
// replaced by NURBS curves along their edges, chained where their ends meet.
#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

int Activate_q_SurfaceToEdges(int version, LwGlobalFunc global, void* local, void*)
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
    {
        GObj gobj(elements);
        Polys& polys = gobj.m_polys;
        polys.AddFromElem(true, true, true, false);
        Curs curves(&elements);
        GObj::CONVERT_Polys_Curs(curves, polys);
        if (curves.curs.Count() > 0) elements.WriteCurs(curves.curs, curves.pnts, "Nurbs Curve", nullptr);
        // The faces first, then the surfaces, each by the element it came from.
        polys.RemPolys();
        polys.RemNurbs();
    }
    LwFrame::EndCommandEdit(op, 0);
    elements.Bind(nullptr);
    return 0;
}
