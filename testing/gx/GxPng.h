// A render target as a PNG file through DrawGx::ReadPixels and LodePNG (header only: the builds
// that have LodePNG link it). PNG row r is target row h - 1 - r: the picture upright.
#pragma once

#include "core/gx/DrawGx.h"
#include "core/gx/RenderTargetGx.h"

#include <lodepng.h>

#include <vector>

// The w x h pixels of target as RGB rows, top row first; empty when the device cannot read them.
inline std::vector<unsigned char> ReadTargetRgb(DrawGx& device, RenderTargetGx& target, int w, int h)
{
    SSlave<RenderTargetGx> handle;
    handle = &target;
    device.SetTarget(handle);
    std::vector<unsigned char> rows(size_t(w) * size_t(h) * 3);
    if (w <= 0 || h <= 0 || !device.ReadPixels(0, 0, w, h, rows.data(), ColorChannels_RGB)) return {};
    std::vector<unsigned char> upright(rows.size());
    const size_t stride = size_t(w) * 3;
    for (int r = 0; r < h; ++r)
        std::copy(rows.begin() + std::ptrdiff_t(size_t(h - 1 - r) * stride),
                  rows.begin() + std::ptrdiff_t(size_t(h - r) * stride), upright.begin() + std::ptrdiff_t(r * stride));
    return upright;
}

// Writes the picture to path; false when it cannot be read or written.
inline bool WriteTargetPng(DrawGx& device, RenderTargetGx& target, int w, int h, const char* path)
{
    const std::vector<unsigned char> rgb = ReadTargetRgb(device, target, w, h);
    if (rgb.empty()) return false;
    return lodepng_encode24_file(path, rgb.data(), unsigned(w), unsigned(h)) == 0;
}
