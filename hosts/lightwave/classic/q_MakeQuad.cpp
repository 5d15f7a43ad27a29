// The make quad command: every selected face of the primary layer split into faces of at most
// four corners in its plane, UVs, sketch colour and material kept.
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

int Activate_q_MakeQuad(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    LwElements elements;
    LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelUser);
    if (!op) return 0;
    elements.AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
    if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
    {
        GObj gobj(elements);
        Polys& polys = gobj.m_polys;
        polys.AddFromElem(true, true, false, false);
        polys.polTopo.AllocPntPolI();
        // The surfaces are read before the faces go: every piece is written with its face's.
        DynamicArray<int> mats, groups;
        elements.ReadMat(mats, groups);
        polys.RemPolys();
        polys.SetMaterials(mats, groups);
        DynamicArray<int> made;
        for (int k = 0, n = polys.pols.Count(); k < n; ++k) {
            made.m_count = 0;
            polys._ConvertPolygonUV(made, k, 4, 1.5873015873015873e-6, 0);
        }
        polys.ShrinkPolNull();
        elements.WritePolys(polys.pols, polys.uvMaps, nullptr);
    }
    LwFrame::EndCommandEdit(op, 0);
    elements.Bind(nullptr);
    return 0;
}
