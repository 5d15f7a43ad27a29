// Fuzz target: host views and mouse input as a careless or hostile host would give them: camera
// offsets and axes that are zero, huge, infinite or NaN, projections of any value, frames with
// right < left, pixel scales and focal lengths of any value, targets and mouse positions of any
// value. Each view is refreshed and every primitive, a few screen drawings and the mouse events
// (with a snapping core over a cube) run on it, and the record is rendered; nothing traps, and a
// bound view has a finite, positive pixel size.
//
// Input: per view 23 values, each one byte choosing from a palette (0, 1, -1, 0.5, 1e-300, 1e300,
// -1e300, infinity, -infinity, NaN, 1e-10) or, above the palette, the next two bytes as a signed
// sixteenth: camera offset and three axes (12), projection, four frame values, scale, focal,
// target (3), mouse x and y; then an event type byte. Views follow each other to the end.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "hosts/c4d/C4dEvent.h"
#include "hosts/c4d/C4dViewport.h"
#include "standins/c4d/C4dHost.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    int U8() { return at < size ? data[at++] : 0; }
    double Value()
    {
        static const double kPalette[] = {0,
                                          1,
                                          -1,
                                          0.5,
                                          1e-300,
                                          1e300,
                                          -1e300,
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN(),
                                          1e-10};
        const int b = U8();
        if (b < int(sizeof(kPalette) / sizeof(kPalette[0]))) return kPalette[b];
        const int lo = U8(), hi = U8();
        return double(std::int16_t(std::uint16_t(lo | (hi << 8)))) / 16.0;
    }
    // An int of the frame: the value held to +-100000 (NaN: 0).
    Int32 Pixel()
    {
        const double v = Value();
        return std::isfinite(v) ? Int32(v < -1e5 ? -1e5 : v > 1e5 ? 1e5 : v) : 0;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    C4dHost host;
    BaseDocument* doc = GetActiveDocument();
    PolygonObject* cube = PolygonObject::Alloc(8, 0);
    for (int k = 0; k < 8; ++k)
        cube->GetPointW()[k] = Vector{k & 1 ? 0.5 : -0.5, k & 2 ? 0.5 : -0.5, k & 4 ? 0.5 : -0.5};
    doc->InsertObject(cube, nullptr, nullptr);
    C4dViewport vp;
    C4dEvent ev;
    Reader r{data, size};
    for (int views = 0; r.at < size && views < 64; ++views) {
        BaseDraw bd;
        Vector* parts[4] = {&bd.camera.off, &bd.camera.v1, &bd.camera.v2, &bd.camera.v3};
        for (Vector* v : parts) v->x = r.Value(), v->y = r.Value(), v->z = r.Value();
        bd.projection = r.U8() % 12;
        bd.frameLeft = r.Pixel(), bd.frameTop = r.Pixel(), bd.frameRight = r.Pixel(), bd.frameBottom = r.Pixel();
        bd.scale = r.Value();
        bd.focal = r.Value();
        const Vec3<double> target(r.Value(), r.Value(), r.Value());
        const Vector mouse{r.Value(), r.Value(), 0};
        const e_MouseEventType type = e_MouseEventType(r.U8() % 4);
        {
            C4dViewBinding bind(vp, &bd, target);
            if (vp.View()) Check(std::isfinite(vp.m_pixelSize) && vp.m_pixelSize > 0);
            double s = 1;
            vp.CalcObjPixScale(s, target);
            vp.DRAW_LINE(target, Vec3<double>(1, 2, 3), BRUSH_RED);
            vp.DRAW_LINE_PIX(Vec2<int>(bd.frameLeft, bd.frameTop), Vec2<int>(bd.frameRight, bd.frameBottom),
                             BRUSH_GREEN);
            vp.DRAW_PNT(target, BRUSHSIZE_2, BRUSH_GREY);
            vp.DRAW_PNT_PIX(Vec2<int>(bd.frameRight, bd.frameTop), e_BrushSize(9), BRUSH_WHITE);
            vp.DRAW_TEXT_PIX(Vec2<int>(bd.frameLeft, bd.frameBottom), "label", BRUSH_DARK_RED, e_Cage9(views % 10));
            if (vp.View()) {
                vp.DRAW_CROSS_SCR(target, 5, BRUSH_RED);
                BBox<double, false> box;
                box.Set2Pnt(Vec3<double>(-0.5, -0.5, -0.5), Vec3<double>(0.5, 0.5, 0.5));
                vp.DRAW_BOX_SCR(box, BRUSH_GREEN);
                vp.DRAW_OBJ_FRAME(box, "frame", BRUSH_WHITE);
            }
            ev.RefreshC4dSystem(mouse, 0, type, type == MOUSE_HOVER ? nullptr : cube, doc, &bd, vp);
            const Vec3<double> snapped = ev.SnapPlatfPnt();
            (void)snapped;
        }
        Check(vp.View() == nullptr);
        for (const DrawCall& c : bd.calls)
            if (c.kind == DrawCall::kTexture)
                for (const Vector& p : c.p) Check(std::fabs(p.x) <= 10000 && std::fabs(p.y) <= 10000);
        // The host's picture of what was drawn (frames of at most 1024 pixels a side, for speed).
        std::vector<uint8_t> rgba;
        Int32 w = 0, h = 0;
        const long long fw = (long long)bd.frameRight - bd.frameLeft, fh = (long long)bd.frameBottom - bd.frameTop;
        if (fw < 1024 && fh < 1024 && bd.Render(rgba, w, h)) Check(rgba.size() == std::size_t(w) * std::size_t(h) * 4);
    }
    return 0;
}
