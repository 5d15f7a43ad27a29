// A recorded wire draw rasterised by lw_wire_png's rasteriser and compared with a committed picture
// in tests/e2e; a differing picture is written under the same name into the working folder.
#pragma once

#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "standins/lightwave/LwToolHost.h"
#include "testing/lightwave/cli/LwWirePng.h"

inline void ExpectWirePicture(const LwRecWireDraw& draw, int axis, double pixel, const double centre[3], int width,
                              int height, const std::string& name)
{
    std::vector<LwWireCall> calls;
    for (const LwRecWireDraw::Call& k : draw.calls) {
        LwWireCall c{};
        c.primitive = LwWireCall::Primitive(k.primitive);
        for (int i = 0; i < 3; ++i) c.pos[i] = k.pos[i];
        c.value = k.value;
        c.radius = k.radius;
        c.text = k.text;
        calls.push_back(c);
    }
    LwWireImage image;
    ASSERT_TRUE(RasteriseWire(calls, axis, pixel, centre, width, height, image));
    unsigned char* want = nullptr;
    unsigned w = 0, h = 0;
    const std::string path = std::string(KALDO_LW_SOURCE_DIR) + "/tests/e2e/" + name;
    const unsigned read = lodepng_decode24_file(&want, &w, &h, path.c_str());
    EXPECT_EQ(read, 0u) << path;
    const bool same =
        read == 0 && int(w) == width && int(h) == height && std::equal(image.rgb.begin(), image.rgb.end(), want);
    std::free(want);
    std::string error;
    if (!same) {
        EXPECT_TRUE(WriteWirePng(image, name, error)) << error;
    }
    EXPECT_TRUE(same) << "see " << name << " in the working folder";
}
