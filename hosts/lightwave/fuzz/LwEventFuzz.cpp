// Fuzz target: the scene event filled from the tool events a careless or hostile host hands it
// (any axis, flags, zero, huge, infinite or NaN vectors), a down then downs and drags. The view
// axis stays one of the seven, the modifier bits only the two the down sets (and those it was
// given), a ray direction the host did not make NaN stays a number, and nothing is undefined.
//
// Input: the layout of LwToolEventFuzz's seeds: byte 0 flags (bit 0 the host grid mode, bit 1
// Shift held), bytes 1 to 8 a length for the typed-length snap (a double); then up to 16 tool
// events of 240 bytes each (a short last one is dropped). The first event is a down; a later
// one is a down when its flags have bit 4, else a drag.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/foundation/SysIO.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwViewport.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

bool g_shift = false;
bool Keys(e_Key key) { return key == Key_Shift && g_shift; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 9, kMaxEvents = 16;
    if (size < kHeader) return 0;
    const std::uint8_t flags = data[0];
    double length = 0.0;
    std::memcpy(&length, data + 1, sizeof length);
    if (!options) options.SetObj(new OPTIONS());
    Check(bool(options));
    options.Obj()->viewportScale = OPTIONS::kViewportScaleDefault;
    options.Obj()->snapOptions.snapGridMode = (flags & 1) ? 1 : 0;
    g_shift = (flags & 2) != 0;
    SysIO::KeyStateProvider before = SysIO::SetKeyStateProvider(&Keys);

    LwViewport vp;
    LwEvent event;
    std::size_t count = (size - kHeader) / sizeof(LwToolEvent);
    if (count > kMaxEvents) count = kMaxEvents;
    for (std::size_t i = 0; i < count; ++i) {
        LwToolEvent ev;
        std::memcpy(&ev, data + kHeader + i * sizeof ev, sizeof ev);
        const bool down = i == 0 || (ev.flags & 16) != 0;
        if (down) {
            const e_PAxis axis = event.Down(&ev, &vp);
            Check(axis >= PAXIS_X && axis <= PAXIS_NONE);
            Check(event.type == MOUSE_DOWN);
            Check(event.viewport.Obj() == &vp);
            Check((event.keys & ~3u) == 0);
            Check(((event.keys & BEvent::kKeyCtrl) != 0) == ((ev.flags & 1) != 0));
        } else {
            const std::uint32_t keys = event.keys;
            event.Adjust(&ev);
            Check(event.type == MOUSE_DRAG);
            Check(event.keys == keys);
        }
        Check(event.NewPAxis() >= PAXIS_X && event.NewPAxis() <= PAXIS_NONE);
        if (ev.axis >= 0 && ev.axis <= 2) {
            const Vec3<double>& d = event.ray.direction;
            Check(d[ev.axis] == 1.0 && d.Length() == 1.0);
        }
        const double* pos = (flags & 1) ? ev.snapPos : ev.rawPos;
        const Vec3<double> p = event.SnapPlatfPnt();
        Check((p.x == pos[0] || std::isnan(pos[0])) && (p.y == pos[1] || std::isnan(pos[1])) &&
              (p.z == pos[2] || std::isnan(pos[2])));
    }
    // The tree's defaults (or no tree) leave a typed length as it was.
    double l = length;
    event.SnapPlatfLenght(l);
    Check(std::memcmp(&l, &length, sizeof l) == 0);
    SysIO::SetKeyStateProvider(before);
    return 0;
}
