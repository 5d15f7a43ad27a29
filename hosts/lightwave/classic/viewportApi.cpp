// The classic tools' shared Modeler queries.
#include "hosts/lightwave/classic/viewportApi.h"

#include "core/foundation/Language.h"
#include "standins/lightwave/LwServices.h"

const char* get_active_surface_name()
{
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    return sq && sq->surface ? sq->surface() : nullptr;
}
