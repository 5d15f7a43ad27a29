// The edit benchmarks beside the rectangle UV one (one executable, one main): each registers its
// cases and prints its table after the run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mesh/QuadElem.h"

void RegisterQuadUVBenches();
void PrintQuadUVRows();
void RegisterRandUVBenches();
void PrintRandUVRows();
void RegisterPipeBenches();
void PrintPipeRows();
void RegisterCloneBenches();
void PrintCloneRows();

// FNV-1a (64 bits) over size bytes, continuing from h.
inline void HashBytes(std::uint64_t& h, const void* data, std::size_t size)
{
    const unsigned char* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
}

// FNV-1a over what a build wrote to a quad host: its points, faces and UV maps.
inline void HashQuadHostOut(std::uint64_t& h, const QuadElem& q)
{
    for (int i = 0; i < q.outPnts.m_count; ++i) HashBytes(h, &q.outPnts[i], sizeof q.outPnts[i]);
    HashBytes(h, q.outQuads.m_array, sizeof(Quad) * std::size_t(q.outQuads.m_count));
    for (int k = 0; k < q.outMaps.Count(); ++k)
        if (const QuadMap<double>* qm = q.outMaps[k])
            HashBytes(h, qm->uvQuads.m_array, sizeof(UvQuad<double>) * std::size_t(qm->uvQuads.m_count));
}
