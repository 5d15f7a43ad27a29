// Stats: the scene's statistics overlay through the host's drawing hook.
#include "core/scene/Stats.h"

Stats::DrawHook Stats::s_draw = nullptr;

Stats::~Stats() = default;

void Stats::Draw(Viewport& v, Scene& scene)
{
    if (s_draw) s_draw(v, scene);
}

Stats::DrawHook Stats::SetDrawHook(DrawHook hook)
{
    DrawHook previous = s_draw;
    s_draw = hook;
    return previous;
}
