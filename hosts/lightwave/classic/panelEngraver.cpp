// The Engraver's per-plate state: the plates, their depths and orientations, and the handle
// regions a mouse-down picks a plate by.
#include <cmath>
#include <cstdlib>

#include "hosts/lightwave/classic/q_EngraverTool.h"

void allocEngraverHandles(st_EngraverData* d)
{
    if (!d || d->plates || !d->gobj) return;
    d->plates = allocPLATES(&d->plateCount, d->gobj->m_polys);
    if (!d->plates) {
        d->plateCount = 0;
        return;
    }
    d->plateArrayCount = d->plateCount;
    for (int j = 0; j < d->plateCount; ++j) d->regionCount += d->plates[j].quadCountU * d->plates[j].quadCountV;
    const int n = d->plateCount;
    d->regionPlate = static_cast<int*>(std::calloc(d->regionCount > 0 ? d->regionCount : 1, sizeof(int)));
    d->regions = static_cast<st_HREGION*>(std::calloc(d->regionCount > 0 ? d->regionCount : 1, sizeof(st_HREGION)));
    d->plateOffset = static_cast<double*>(std::calloc(n, sizeof(double)));
    d->plateOffsetDown = static_cast<double*>(std::calloc(n, sizeof(double)));
    d->plateAlongV = static_cast<int*>(std::calloc(n, sizeof(int)));
    d->plateFlip = static_cast<int*>(std::calloc(n, sizeof(int)));
    bool ok = d->regionPlate && d->regions && d->plateOffset && d->plateOffsetDown && d->plateAlongV && d->plateFlip;
    for (int b = 0; ok && b < d->regionCount; ++b) {
        d->regions[b].pnts = static_cast<Vec3<double>*>(std::calloc(4, sizeof(Vec3<double>)));
        d->regions[b].count = d->regions[b].pnts ? 4 : 0;
        ok = d->regions[b].pnts != nullptr;
    }
    if (!ok) {
        freeEngraverHandles(d);
        return;
    }
    // More quads along U than along V: the profile runs across the shorter side.
    for (int j = 0; j < n; ++j) d->plateAlongV[j] = d->plates[j].quadCountU > d->plates[j].quadCountV ? 1 : 0;
}

void freeEngraverHandles(st_EngraverData* d)
{
    if (!d) return;
    if (d->plates) freePLATES(d->plates, &d->plateCount);
    d->plates = nullptr;
    d->plateCount = 0;
    for (double** a : {&d->plateOffset, &d->plateOffsetDown}) {
        std::free(*a);
        *a = nullptr;
    }
    for (int** a : {&d->plateAlongV, &d->plateFlip, &d->regionPlate}) {
        std::free(*a);
        *a = nullptr;
    }
    if (d->regions)
        for (int b = 0; b < d->regionCount; ++b) {
            std::free(d->regions[b].pnts);
            d->regions[b].pnts = nullptr;
            d->regions[b].count = 0;
        }
    std::free(d->regions);
    d->regions = nullptr;
    d->regionCount = 0;
    d->plateArrayCount = 0;
}

void refreshProfileHREGION(st_EngraverData* d)
{
    if (!d || !d->plates || !d->regions || !d->regionPlate || !d->plateOffset) return;
    int b = 0;
    for (int j = 0; j < d->plateCount; ++j) {
        const st_PLATE& p = d->plates[j];
        const double h = d->plateOffset[j];
        const auto at = [&p, h](int a, int c) { return p.positions[a][c] + p.normals[a][c] * h; };
        for (int k = 0; k < p.quadCountU; ++k)
            for (int l = 0; l < p.quadCountV; ++l) {
                if (b >= d->regionCount) return;
                const int k1 = (k + 1) % p.pointCountU, l1 = (l + 1) % p.pointCountV;
                st_HREGION& r = d->regions[b];
                if (r.pnts && r.count == 4) {
                    r.pnts[0] = at(k, l);
                    r.pnts[1] = at(k1, l);
                    r.pnts[2] = at(k1, l1);
                    r.pnts[3] = at(k, l1);
                }
                d->regionPlate[b] = j;
                ++b;
            }
    }
}

void refreshOffsetWithFixedShape(st_EngraverData* d)
{
    if (!d || !d->plates || !d->library || !d->plateOffset || !d->plateAlongV) return;
    Vec3<double> size(1, 1, 0);
    // A stored width of 0 gives no ratio: the depths stay.
    if (!d->library->CurShapeSize(size) || !(size.x != 0.0) || !std::isfinite(size.y / size.x)) return;
    const double ratio = size.y / size.x;
    const int count = d->repeatCount < 1 ? 1 : d->repeatCount;
    const auto one = [&](int j) {
        d->plateOffset[j] = countFixedShapeHeightOnPlate(d->plates[j], d->plateAlongV[j], ratio, count);
    };
    if (d->currentPlate >= 0 && d->currentPlate < d->plateArrayCount) one(d->currentPlate);
    else
        for (int j = 0; j < d->plateArrayCount; ++j) one(j);
}
