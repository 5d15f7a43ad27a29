// Fuzz target: the tool events and draw accesses a careless or hostile host hands LwViewport
// (any axis, zero, huge, infinite or NaN vectors), a run of mouse-downs with the drawing and the
// handle test after each. The stored perspective factor stays finite and in [1, 1e7], the pixel
// size positive and finite, and nothing the viewport computes is undefined.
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
#include "hosts/lightwave/LwViewport.h"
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
    }
    return 0;
}
