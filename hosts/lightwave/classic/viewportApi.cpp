// The classic tools' shared Modeler queries.
#include "hosts/lightwave/classic/viewportApi.h"

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "standins/lightwave/LwServices.h"

const char* get_active_surface_name()
{
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    return sq && sq->surface ? sq->surface() : nullptr;
}

void setSketchSurfacesColor()
{
    const auto* sf = static_cast<const LwSurfaceFuncs*>(globalm(kLwSurfaceFuncsName, 0));
    if (sf == nullptr || sf->byName == nullptr || sf->getFlt == nullptr) return;
    const double* shared = sf->getFlt(nullptr, "BaseColor");
    for (int k = 0; k < kSketchColorCount; ++k) {
        if (sketchCOLORname[k] == nullptr) continue;
        void* surface = sf->byName(sketchCOLORname[k], nullptr);
        if (surface == nullptr) continue;
        double* colour = sf->getFlt(surface, "BaseColor");
        if (colour == nullptr || colour == shared) continue;
        for (int c = 0; c < 3; ++c) colour[c] = sketchCOLOR_RGB[k][c];
    }
}
