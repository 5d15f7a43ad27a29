// The length command: the total length of the selected curves of the primary layer in one
// message.
#include "core/curves/Curs.h"
#include "core/foundation/Units.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"

// Sums the curve lengths inside a mesh edit that writes nothing, closes the edit, then formats the
// total by the user's units setting and shows it. With no curves read, the total stays 0 and is
// still reported.
int Activate_q_Length(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    double length = 0;
    {
        LwElements elements;
        LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelUser);
        if (!op) return 0;
        elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
        {
            // Built on elements, so the inner block destroys it before the edit ends and elements
            // is unbound.
            Curs curs(&elements);
            curs.AllocCurs();
            // Curved segments measure through their length tables, made here.
            curs.ReAllocLength();
            // Null slots are skipped and add nothing to the total.
            for (int k = 0; k < curs.curs.Count(); ++k)
                if (const Cur* c = curs.curs[k]) length += c->CalcLength();
        }
        LwFrame::EndCommandEdit(op, 0);
        // The edit is over, so elements must not keep the finished op.
        elements.Bind(nullptr);
    }
    int system = 0, digits = 0;
    LwFrame::UnitsSetting(system, digits);
    DynamicString<char> text;
    Units::PrintfDist(text, length, system, digits);
    if (messages->info) messages->info(text.Text(), nullptr);
    return 0;
}
