// The explode command: the selected curves of the primary layer split into one curve per
// segment, each with points of its own, and the selected polygons and surfaces that share points
// unwelded.
#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "core/foundation/WSPrintf.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

namespace {
// "%d %s" in 64 bytes, a character the cut would split left out whole.
void CountLine(char (&line)[64], int count, const char* text)
{
    const int full = WSPrintf(line, int(sizeof line), "%d %s", count, text);
    if (full < int(sizeof line)) return;
    int lead = int(sizeof line) - 2;
    while (lead > 0 && (static_cast<unsigned char>(line[lead]) & 0xC0) == 0x80) --lead;
    const unsigned char c = static_cast<unsigned char>(line[lead]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (lead + len > int(sizeof line) - 1) line[lead] = 0;
}
}  // namespace

int Activate_q_ExplodeCurve(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    int curves = 0, surfaces = 0;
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
            // The surfaces are read before anything goes: the copies are written with their faces'.
            DynamicArray<int> mats, groups;
            elements.ReadMat(mats, groups);
            // Every curve is written again, single-segment ones too, with points of its own.
            curs.RemCurs();
            curves = curs.ExplodeCurs(true);
            elements.WriteCurs(curs.curs, curs.pnts, "Nurbs Curve", nullptr);
            Polys target(elements);
            DynamicArray<int> pols, surfs;
            surfaces = polys.Explode(target, pols, surfs);
            polys.RemPolys(pols);
            polys.RemNurbs(surfs);
            target.SetMaterials(mats, groups);
            elements.WritePolys(target.pols, target.uvMaps, nullptr);
            elements.DrawSurfaces(target.surfs, target.pnts);
        }
        LwFrame::EndCommandEdit(op, 0);
        elements.Bind(nullptr);
    }
    char line1[64], line2[64];
    CountLine(line1, curves, LWMakeString("curves exploded"));
    CountLine(line2, surfaces, LWMakeString("surfaces exploded"));
    if (messages->info) messages->info(line1, line2);
    return 0;
}
