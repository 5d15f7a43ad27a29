// The connect command: the free ends of the selected NURBS curves of the primary layer merged
// where they coincide, the others joined in pairs by new straight curves; the count of new
// curves reported.
#include <cstdio>

#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

namespace {
constexpr double kConnectTol = 1.5873015873015873e-6;
}

int Activate_q_ConectCurve(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    const int colour = LineOptInt(OptItemTag(Opt::kSketchColor), -1);
    int connections = 0;
    {
        LwElements elements;
        LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelUser);
        if (!op) return 0;
        elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
        {
            Curs curves(&elements);
            curves.AllocCurs();
            curves.RemCurs();
            DynamicArray<int> added;
            curves.ConnectCurs(added, colour, kConnectTol);
            connections = added.m_count;
            // Every point is written anew: the curves' own points went with them.
            for (int k = 0; k < curves.pnts.elemI.m_count; ++k) curves.pnts.elemI.m_array[k] = -1;
            elements.WriteCurs(curves.curs, curves.pnts, "Nurbs Curve", nullptr);
        }
        LwFrame::EndCommandEdit(op, 0);
        elements.Bind(nullptr);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d %s", connections, LWMakeString("connection(s)"));
    if (messages && messages->info) messages->info(text, nullptr);
    return 0;
}
