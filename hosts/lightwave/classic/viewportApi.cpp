// The classic tools' shared Modeler queries.
#include "hosts/lightwave/classic/viewportApi.h"

#include <cstring>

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

// ---- the frame's surface, texture-map and layer queries ----
namespace {
// The current object's surface functions and name (null without the services).
const LwSurfaceFuncs* SurfaceFuncs(const char*& object)
{
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    const auto* sf = static_cast<const LwSurfaceFuncs*>(globalm(kLwSurfaceFuncsName, 0));
    object = sq && sq->object ? sq->object() : nullptr;
    return sf && sf->first && sf->next && sf->name ? sf : nullptr;
}
// Surfaces met before giving up on a host whose list does not end.
constexpr int kMaxSurfaces = 1 << 20;
int g_surfIndex = 0;
}  // namespace

int get_surfcount(void*)
{
    const char* object = nullptr;
    const LwSurfaceFuncs* sf = SurfaceFuncs(object);
    int n = 0;
    for (void* s = sf ? sf->first(object) : nullptr; s && n < kMaxSurfaces; s = sf->next(s)) ++n;
    return n > 0 ? n : 1;
}

const char* get_surfname(void*, int index)
{
    const char* object = nullptr;
    const LwSurfaceFuncs* sf = SurfaceFuncs(object);
    int k = 0;
    for (void* s = sf && index >= 0 ? sf->first(object) : nullptr; s && k < kMaxSurfaces; s = sf->next(s), ++k)
        if (k == index) {
            const char* name = sf->name(s);
            return name ? name : "Default";
        }
    return "Default";
}

int* get_surfindex(const char* name)
{
    g_surfIndex = 0;
    const char* object = nullptr;
    const LwSurfaceFuncs* sf = SurfaceFuncs(object);
    int k = 0;
    for (void* s = sf && name ? sf->first(object) : nullptr; s && k < kMaxSurfaces; s = sf->next(s), ++k) {
        const char* n = sf->name(s);
        if (n && std::strncmp(n, name, 1024) == 0) {
            g_surfIndex = k;
            break;
        }
    }
    return &g_surfIndex;
}

const char* get_active_UVmap_name()
{
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    return sq && sq->vmap ? sq->vmap(kLwVMapQueryTexture) : nullptr;
}

bool isPrimaryLyrOnlySelcted()
{
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    const char* list = sq && sq->layerList ? sq->layerList(kLwLayerListForeground, nullptr) : nullptr;
    return list && list[0] && !std::strchr(list, ' ');
}
