// The writes of the one-shot commands that remove what they read first: each answers whether the
// host took everything, so a command can end its edit with an error and the host roll back.
#pragma once

#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "hosts/lightwave/LwElements.h"

namespace LwCommandWrites {

// Each face's surface as a material of the elements, read while its input polygon is still in
// the mesh: a face written after its input was removed keeps the surface it had. Each face then
// goes to visit, in the same pass.
template <class F>
inline void KeepSurfaces(LwElements& elements, Polys& polys, F visit)
{
    DynamicArray<int> matIs, groups;
    elements.ReadMat(matIs, groups);
    for (int k = 0; k < polys.pols.Count(); ++k) {
        Pol* pol = polys.pols[k];
        if (!pol) continue;
        if (pol->elemI >= 0 && pol->elemI < matIs.m_count) pol->matI = matIs.m_array[pol->elemI];
        visit(*pol);
    }
}

inline void KeepSurfaces(LwElements& elements, Polys& polys)
{
    KeepSurfaces(elements, polys, [](Pol&) {});
}

// Whether WritePolys writes pol.
inline bool Writable(const Pol* pol) { return pol && pol->pnts && pol->chain.m_count >= 2; }

// Every face of polys with its UVs (WritePolys), expected of them Writable; false when the host
// refused one.
inline bool Faces(LwElements& elements, Polys& polys, int expected)
{
    const int before = elements.OutPolCount();
    elements.WritePolys(polys.pols, polys.uvMaps, nullptr);
    return elements.OutPolCount() - before == expected;
}

inline bool Faces(LwElements& elements, Polys& polys)
{
    int expected = 0;
    for (int k = 0; k < polys.pols.Count(); ++k) expected += Writable(polys.pols[k]);
    return Faces(elements, polys, expected);
}

// Every surface of polys (as DrawSurfaces); false when the host refused one.
inline bool Surfaces(LwElements& elements, Polys& polys)
{
    bool all = true;
    for (int k = 0; k < polys.surfs.Count(); ++k) {
        Surf* s = polys.surfs[k];
        if (!s) continue;
        if (s->IsFSurf()) all = elements.DrawFSurf(polys.pnts, *static_cast<FSurf*>(s)) && all;
        else if (s->IsNSurf()) all = elements.DrawNSurf(polys.pnts, *static_cast<NSurf*>(s)) && all;
    }
    return all;
}

// Every curve of curs under the surface name (as WriteCurs); false when the host refused one.
inline bool Curves(LwElements& elements, Curs& curs, const char* surface)
{
    bool all = true;
    for (int k = 0; k < curs.curs.Count(); ++k)
        if (Cur* cur = curs.curs[k]) all = elements.DrawNCur2(curs.pnts, *cur, surface) && all;
    return all;
}

}  // namespace LwCommandWrites
