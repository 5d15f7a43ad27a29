// Fuzz target: the tool events and draw accesses a careless or hostile host hands LwViewport
// (any axis, zero, huge, infinite or NaN vectors), a run of mouse-downs with the drawing and the
// handle test after each, and the helper-region pick over fixed regions (broken ones among them)
// with the down's viewport as the scene event's. The stored perspective factor stays finite and in
// [1, 1e7], the pixel size positive and finite, the pick in -1 .. n - 1 and never a broken
// region, and nothing the viewport computes is undefined.
//
// Input: byte 0 flags (1 each mouse-down calls RefreshDown twice; bits 1 and 2 the point size,
// bits 3 to 5 the brush); bytes 1 to 8 the draw access's pixel scale (a double, as the host
// writes it); then up to 16 tool events of 240 bytes each (a short last one is dropped).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwToolHost.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

struct FuzzEvent : BEvent {
    void SnapPlatfLenght(double&) const override {}
    Vec3<double> SnapPlatfPnt() const override { return ray.origin; }
};

// Regions 0 to 2 are usable (two overlapping quads and a triangle, in and around the unit cube);
// 3 to 6 never are (a NaN point, an infinite one, two points, no array).
constexpr double kNaN = __builtin_nan("");
Vec3<double> g_quadA[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}};
Vec3<double> g_quadB[4] = {{-1, 0.5, -1}, {2, 0.5, -1}, {2, 0.5, 2}, {-1, 0.5, 2}};
Vec3<double> g_tri[3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
Vec3<double> g_nan[4] = {{0, 0, 0}, {1, kNaN, 0}, {1, 1, 0}, {0, 1, 0}};
Vec3<double> g_inf[3] = {{0, 0, 0}, {__builtin_inf(), 0, 0}, {0, 0, 1}};
st_HREGION g_regions[7] = {{g_quadA, 4}, {g_quadB, 4}, {g_tri, 3}, {g_nan, 4}, {g_inf, 3}, {g_quadA, 2}, {nullptr, 4}};
constexpr int kUsableRegions = 3;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 9, kMaxEvents = 16;
    if (size < kHeader) return 0;
    const std::uint8_t flags = data[0];
    double scale = 0.0;
    std::memcpy(&scale, data + 1, sizeof scale);
    if (!options) options.SetObj(new OPTIONS());
    Check(bool(options));
    options.Obj()->viewportScale = OPTIONS::kViewportScaleDefault;

    LwViewport down;
    if (!lw_scene.Obj()) lw_scene.SetObj(new LwScene());
    lw_scene.Obj()->m_lwEvent.viewport = down.m_self;
    LwRecWireDraw rec;
    rec.access.pxScale = scale;
    FuzzEvent event;
    event.viewport = down.m_self;
    std::size_t count = (size - kHeader) / sizeof(LwToolEvent);
    if (count > kMaxEvents) count = kMaxEvents;
    for (std::size_t i = 0; i < count; ++i) {
        LwToolEvent ev;
        std::memcpy(&ev, data + kHeader + i * sizeof ev, sizeof ev);
        down.RefreshDown(&ev);
        if (flags & 1) down.RefreshDown(&ev);
        Check(OPTIONS::IsViewportScale(options.Obj()->viewportScale));
        Check(down.m_pixelSize > 0.0 && std::isfinite(down.m_pixelSize));
        Check(down.m_nextSlot == 0 || down.m_nextSlot == 1);

        const Vec3<double> raw(ev.rawPos[0], ev.rawPos[1], ev.rawPos[2]);
        rec.access.axis = ev.axis;
        rec.calls.clear();
        LwViewport draw;
        draw.RefreshDraw(rec.Access(), nullptr);
        Check(draw.m_pixelSize != 0.0);
        draw.m_view = down.m_view;
        const e_Brush brush = e_Brush((flags >> 3) & 7);
        draw.DRAW_PNT(raw, e_BrushSize((flags >> 1) & 3), brush);
        draw.DRAW_LINE(raw, down.m_view.origin, brush);
        draw.DRAW_TEXT_UP(raw, 10, "up", brush);
        draw.DRAW_TEXT_RIGHT(raw, 10, "right", brush);
        Check(rec.calls.size() == 8);

        event.ray = BRay<double>(raw, down.m_eye.direction);
        const Vec3<double> handles[2] = {raw, down.m_view.origin};
        const int hit = down.viewportSnapHandle(handles, 2, &event);
        Check(hit >= -1 && hit <= 1);
        drawDistanceToCorner(rec.Access(), raw, down.m_view.origin, down.m_eye.origin, 1.0);

        const int pick = isSnapHREGION(g_regions, 7, &ev);
        Check(pick >= -1 && pick < kUsableRegions);
        Check(isSnapHREGION(g_regions + kUsableRegions, 7 - kUsableRegions, &ev) == -1);
    }
    lw_scene.Obj()->m_lwEvent.viewport = SSlave<Viewport>();
    return 0;
}
