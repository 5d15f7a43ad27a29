// The fix polygons command: the selected faces of the primary layer repaired in one pass, the
// faces left unusable deleted, the changed ones rewritten, and the counts reported.
#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

int Activate_q_FixPolygons(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    Polys::st_FIXPOLYS counters;
    {
        LwElements elements;
        LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelUser);
        if (!op) return 0;
        elements.AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
        if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
        GObj gobj(elements);
        Polys& polys = gobj.m_polys;
        // Only the rewritten faces carry a colour back to the host: theirs alone is read.
        elements.SetSketchColours(false);
        polys.AddFromElem(true, true, false, false);
        elements.SetSketchColours(true);
        DynamicArray<int> toDelete, changed;
        polys.FixPolysUV(toDelete, changed, counters, Polys::kFixPolysTol);
        for (int k = 0; k < changed.m_count; ++k)
            if (Pol* pol = polys.pols[changed.m_array[k]]) pol->sketchColor = elements.SketchColor(pol->elemI);
        polys.RemPolys(toDelete);
        polys.RemPolys(changed);
        if (changed.m_count > 0) elements.WritePolys(polys.pols, polys.uvMaps, &changed);
        LwFrame::EndCommandEdit(op, 0);
        elements.Bind(nullptr);
    }
    DynamicString<char> report;
    Polys::FixPolysReport(report, counters);
    if (messages->info) messages->info(report.Text(), nullptr);
    return 0;
}
