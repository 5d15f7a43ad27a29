// The flip command: every selected face, NURBS surface and NURBS curve of the primary layer turned
// around (faces with their UVs, surfaces to the opposite normal, curves and their segments in the
// other order and direction).
#include "core/curves/Curs.h"
#include "core/foundation/ArrayFunction.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/CommandWrites.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

int Activate_q_Flip(int version, LwGlobalFunc global, void* local, void*)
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
        polys.AddFromElem(true, true, true, false);
        gobj.m_curs.AllocCurs();
        LwCommandWrites::KeepSurfaces(elements, polys);
        polys.RemPolys();
        polys.RemNurbs();
        gobj.m_curs.RemCurs();
        polys.FlipPolysUV();
        for (int k = 0; k < polys.surfs.Count(); ++k)
            if (Surf* s = polys.surfs[k]) s->FlipSurf();
        // The curves' order reversed, then in each curve its segments' order and every segment.
        Container<Cur>& curs = gobj.m_curs.curs;
        ReverseArray(curs.ArrayM(), curs.Count());
        for (int k = 0; k < curs.Count(); ++k)
            if (Cur* cur = curs[k]) ReverseArrayRecursive(cur->segs.ArrayM(), cur->segs.Count());
        written = LwCommandWrites::Faces(elements, polys);
        written = LwCommandWrites::Surfaces(elements, polys) && written;
        written = LwCommandWrites::Curves(elements, gobj.m_curs, "Nurbs Curve") && written;
    }
    // Everything read is gone from the mesh: a refused write rolls the whole edit back.
    if (written) {
        LwFrame::EndCommandEdit(op, 0);
    } else {
        if (messages && messages->error) messages->error(LWMakeString("The host refused a polygon!"), nullptr);
        if (op->done) op->done(op->state, kLwEditFailed, 0);
    }
    elements.Bind(nullptr);
    return 0;
}
