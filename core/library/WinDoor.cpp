#include "core/library/WinDoor.h"

#include "core/library/Shape3D.h"
#include "core/scene/GObj.h"
#include "core/tools/RectTool.h"

#include <algorithm>
#include <cmath>

WinDoor::WinDoor(Elements& elements, GObj* volumes, RectCorn& corner, DynamicArray<Shape3D*>& shapes, double* offsets,
                 int* turns)
    : _PrimObj(elements), m_volumesObj(volumes), m_shapes(&shapes), m_offsets(offsets), m_turns(turns)
{
    m_corner = &corner;
    m_drillUV.SizeU = 1.0;
    m_drillUV.SizeV = 1.0;
    m_drillUV.Ratio = 1.0;
}

void WinDoor::TurnFraction(double& u, double& v, int turns)
{
    for (int i = ReduceTurns(turns); i > 0; --i) {
        const double nu = 1.0 - v;
        v = u;
        u = nu;
    }
}

double WinDoor::ClampDrillOffset(double offset, double depth) { return std::clamp(offset, -std::fabs(depth), 0.0); }

double WinDoor::SmallestPositive(const DynamicArray<double>& samples)
{
    double best = 0.0;
    for (int i = 0; i < samples.m_count; ++i)
        if (samples[i] > 0.0 && (best == 0.0 || samples[i] < best)) best = samples[i];
    return best;
}

double WinDoor::FindCornerOffset(int adjacent, double offset, double angle) const
{
    if (adjacent == -1 || m_nearElem == -1 || angle == 0.0) return 0.0;
    return offset / std::tan(angle / 2.0);
}

void WinDoor::WalkRayHits(DynamicArray<RayObjCut>& hits, const V3& z, DynamicArray<int>& nearElems,
                          DynamicArray<int>& farElems, DynamicArray<double>& samples)
{
    RayObjCut* h = hits.m_array;
    std::stable_sort(h, h + hits.m_count, [](const RayObjCut& a, const RayObjCut& b) { return a.t < b.t; });
    const V3 back(-z.x, -z.y, -z.z);
    for (int i = 0; i < hits.m_count; ++i) {
        if (h[i].norm.Length2() == 0.0) continue;  // no face direction: neither face
        if (h[i].norm.Angle(z) < kFaceAngle) {
            nearElems.Add(h[i].elemI, 8);
        } else if (h[i].norm.Angle(back) < kFaceAngle) {
            farElems.Add(h[i].elemI, 8);
            samples.Add(h[i].t, 8);
            return;
        }
    }
}

namespace {

void ChooseFace(const DynamicArray<int>& elems, const CVolumes* volumes, int32_t& elem, int32_t& vol, int32_t& pol)
{
    elem = vol = pol = -1;
    int common = -1;
    if (!ArrayFindCommonItemSorted(elems.m_array, elems.m_count, common)) return;
    elem = common;
    int v = -1, p = -1;
    if (volumes != nullptr && volumes->LocateElemPol(v, p, common)) {
        vol = v;
        pol = p;
    }
}

}  // namespace

void WinDoor::SetDepthAndFaces(const DynamicArray<int>& nearElems, const DynamicArray<int>& farElems,
                               const DynamicArray<double>& samples, const CVolumes* volumes)
{
    m_depth = m_drillMode == 2 ? m_drillDepth : SmallestPositive(samples);
    ChooseFace(nearElems, volumes, m_nearElem, m_nearVol, m_nearPol);
    ChooseFace(farElems, volumes, m_farElem, m_farVol, m_farPol);
}

void WinDoor::CalculateWallDepth(CSys<double>& rect, Shape3D& shape, int turns, double tolerance)
{
    const V3 down(-rect.K.x, -rect.K.y, -rect.K.z);
    V3 size;
    rect.CalcDim(size);
    VectorArray<V3, double> fitted;
    shape.CalculatePolyLineInt(fitted, size);
    m_outline.m_count = 0;
    m_outlineUV.m_count = 0;
    CVolumes* volumes = m_volumesObj != nullptr ? m_volumesObj->m_volumes : nullptr;
    DynamicArray<int> nearElems, farElems;
    DynamicArray<double> samples;
    auto cast = [&](const V3& from) {
        if (volumes == nullptr) return;
        CRay ray(from, down);
        ray.CutRay(*volumes, tolerance);
        WalkRayHits(ray.cuts, rect.K, nearElems, farElems, samples);
    };
    if (fitted.m_count >= 2) {
        for (int k = 0; k + 1 < fitted.m_count; ++k) {
            V3 f = fitted.m_array[k];
            TurnFraction(f.x, f.y, turns);
            const V3 world = rect.I * f.x + rect.J * f.y + rect.K * f.z + rect.origin;
            m_outline.Add(world, fitted.m_count);
            m_outlineUV.Add(f, fitted.m_count);
            cast(world);
        }
    }
    cast(rect.I * 0.5 + rect.J * 0.5 + rect.origin);
    SetDepthAndFaces(nearElems, farElems, samples, volumes);
}

bool WinDoor::CreateWinDoor(SObject<Polys>&, CSys<double>&, double) { return false; }

void WinDoor::CalculateWallDrillCorners(SObject<Polys>&, Shape3D&, CSys<double>&, int, double, double) {}

void WinDoor::CalculateWindDoors(CSys<double>&, double) {}

double WinDoor::FindCornerAngle(int& adjacent, CSys<double>&, V3&, V3&, double)
{
    adjacent = -1;
    return 0.0;
}

void WinDoor::FindCornerEdgNorm(V3&, int) {}
