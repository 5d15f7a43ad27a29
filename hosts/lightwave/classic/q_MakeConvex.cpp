// The make convex command: every selected face of the primary layer cleaned and split into convex
// faces, surfaces and UVs kept.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/mesh/FetchAhead.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

namespace {
constexpr double kConvexTol = 1.5873015873015873e-6;

bool Finite(const Polys& polys, const Pol& pol)
{
    for (int k = 0; k < pol.chain.m_count; ++k) {
        const Vec3<double>& p = polys.pnts.pos.m_array[pol.chain.m_array[k]];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}
// kept is sorted.
bool IsKept(const DynamicArray<Pol*>& kept, const Pol* pol)
{
    return std::binary_search(kept.m_array, kept.m_array + kept.m_count, pol, std::less<const Pol*>());
}

// Marks in keep the read points pol uses (read points carry their read index).
void Keep(const Polys& polys, const Pol& pol, DynamicArray<bool>& keep)
{
    const DynamicArray<int>& read = polys.pnts.elemI;
    for (int c = 0; c < pol.chain.m_count; ++c) {
        const int pt = pol.chain.m_array[c];
        const int e = pt >= 0 && pt < read.m_count ? read.m_array[pt] : -1;
        if (e >= 0 && e < keep.m_count) keep.m_array[e] = true;
    }
}

// keep anew from the faces written: every face's element index was cleared before the write,
// so a face with one was written.
void KeepWritten(const Polys& polys, DynamicArray<bool>& keep)
{
    for (int k = 0; k < keep.m_count; ++k) keep.m_array[k] = false;
    for (int i = 0, count = polys.pols.Count(); i < count; ++i) {
        FetchPolAhead(i, count, [&](int j) { return polys.pols[j]; });
        if (polys.pols[i] && polys.pols[i]->elemI >= 0) Keep(polys, *polys.pols[i], keep);
    }
}
}  // namespace

int Activate_q_MakeConvex(int version, LwGlobalFunc global, void* local, void*)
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
        // The surfaces are read before the faces go: every piece is written with its face's.
        DynamicArray<int> mats, groups;
        elements.ReadMat(mats, groups);
        // The taken faces go now, their points once the pieces are written: most of them stay.
        DynamicArray<int> taken;
        for (int k = 0, n = polys.pols.Count(); k < n; ++k) {
            if (!polys.pols[k] || polys.pols[k]->elemI < 0) continue;
            taken.Add(polys.pols[k]->elemI, n);
            elements.RemovePolygon(polys.pols[k]->elemI);
        }
        polys.SetMaterials(mats, groups);
        // A face with a corner not finite is written back as it was (its split would write NaN
        // corners); one that the cleaning leaves below 3 corners is not written.
        DynamicArray<Pol*> kept;
        DynamicArray<int> dropped;
        for (int k = 0, n = polys.pols.Count(); k < n; ++k) {
            Pol* pol = polys.pols[k];
            if (!pol) continue;
            if (!Finite(polys, *pol)) {
                kept.Add(pol, n);
                continue;
            }
            polys.MergePolyPointsUV(k, kConvexTol);
            polys.FixPolygonCracksUV(k);
            bool remove = false;
            polys.FixDegeneratePolyUV(k, remove);
            if (polys.pols[k] && polys.pols[k]->chain.m_count < 3) dropped.Add(k, n);
        }
        polys.pols.SetNull(dropped);
        polys.ShrinkPolNull();
        std::sort(kept.m_array, kept.m_array + kept.m_count, std::less<const Pol*>());
        polys.polTopo.AllocPntPolI();
        // The pieces in slots of the mesh's blocks rather than one heap object each.
        polys.ReservePols(4 * polys.pols.Count());
        // The read points the faces to write use, marked while each face's pieces are at hand.
        DynamicArray<bool> keep;
        keep.ReAlloc(elements.PntCount());
        if (keep.m_count != elements.PntCount()) keep.m_count = 0;
        for (int k = 0; k < keep.m_count; ++k) keep.m_array[k] = false;
        DynamicArray<int> made;
        for (int k = 0, n = polys.pols.Count(); k < n; ++k) {
            if (!polys.pols[k]) continue;
            made.m_count = 0;
            if (!IsKept(kept, polys.pols[k])) polys._ConvertPolygonUV(made, k, 2147483647, kConvexTol, 0);
            if (polys.pols[k]) Keep(polys, *polys.pols[k], keep);
            for (int i = 0; i < made.m_count; ++i)
                if (const Pol* piece = polys.pols[made.m_array[i]]) Keep(polys, *piece, keep);
        }
        polys.ShrinkPolNull();
        const int before = elements.OutPolCount();
        elements.WritePolys(polys.pols, polys.uvMaps, nullptr);
        // A face the host refused keeps no point.
        if (elements.OutPolCount() - before != polys.pols.Count()) KeepWritten(polys, keep);
        elements.RemovePoints(taken, keep);
    }
    LwFrame::EndCommandEdit(op, 0);
    elements.Bind(nullptr);
    return 0;
}
