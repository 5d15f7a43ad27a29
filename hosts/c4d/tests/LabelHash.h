// FNV-1a over the label bitmaps and quads of seeded texts, anchors and places in a top view: the
// label test and benchmark hold it fixed while the text path is sped up.
#pragma once

#include <cstdint>

#include "hosts/c4d/C4dViewport.h"

inline unsigned long long LabelHash()
{
    BaseDraw bd;
    bd.camera = Matrix{{0, 10, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    bd.projection = CAMERA_TOP;
    C4dViewport vp;
    vp.Refresh(&bd, Vec3<double>(0, 0, 0));
    unsigned long long h = 1469598103934665603ull, seed = 12345;
    const auto next = [&seed] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; };
    for (int i = 0; i < 500; ++i) {
        char text[17];
        const int n = 1 + int(next() >> 60);
        for (int k = 0; k < n; ++k) text[k] = char(32 + (next() >> 58) % 95);
        text[n] = 0;
        bd.calls.clear();
        // One value per statement: their order is fixed whatever the compiler.
        const int x = int(next() >> 54);
        const int y = int(next() >> 55);
        const e_Brush brush = e_Brush(next() >> 61);
        const e_Cage9 anchor = e_Cage9(next() >> 60);
        vp.DRAW_TEXT_PIX(Vec2<int>(x, y), text, brush, anchor);
        for (const DrawCall& c : bd.calls) {
            if (c.kind != DrawCall::kTexture) continue;
            for (int k = 0; k < 4; ++k)
                for (double d : {c.p[k].x, c.p[k].y}) h = (h ^ (unsigned long long)(long long)d) * 1099511628211ull;
            for (uint8_t b : c.rgba) h = (h ^ b) * 1099511628211ull;
        }
    }
    return h;
}
