// The input of WindowFramesFuzz, shared with the tests that write its seeds: a window file (a
// chunk file, ChunkFile.h) and, after its last chunk, the events played into the window, six
// bytes each:
//
//   kind     uint8, taken modulo 22 (WndEvent kinds 0 to 21)
//   x, y     int16 little-endian, window pixels (y upward)
//   extra    uint8: the key of kinds 17 to 19 (0 to 127 as they are, 128 to 255 the GLFW keys
//            from 256 on: escape, enter, tab, backspace, arrows, ...), the character of kind 20,
//            the scroll step of 21 (as a signed byte); bit 0 the "on window" flag of drops,
//            bit 1 Control
//
// A frame runs before the first event, after every kEventsPerFrame events and twice at the end.
#pragma once

#include "core/gx/WndEvent.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace window_fuzz {

inline constexpr std::size_t kEventBytes = 6;
inline constexpr int kEventsPerFrame = 4;
inline constexpr int kMaxEvents = 64;

inline WndEvent DecodeEvent(const std::uint8_t* p)
{
    WndEvent e;
    e.m_kind = int32_t(p[0] % 22);
    e.m_x = float(int16_t(uint16_t(p[1] | (p[2] << 8))));
    e.m_y = float(int16_t(uint16_t(p[3] | (p[4] << 8))));
    const std::uint8_t extra = p[5];
    e.m_key = extra < 128 ? extra : 256 + (extra - 128);
    e.m_character = extra;
    e.m_scroll_y = float(int8_t(extra));
    e.m_on_window = (extra & 1) != 0;
    e.m_control = (extra & 2) != 0;
    return e;
}

// The extra byte of a GLFW key code (below 128, or 256 to 383).
inline int KeyByte(int key) { return key < 128 ? key : 128 + (key - 256); }

inline void EncodeEvent(std::vector<std::uint8_t>& out, int kind, int x, int y, int extra = 0)
{
    const uint16_t ux = uint16_t(int16_t(x)), uy = uint16_t(int16_t(y));
    for (int b : {kind, ux & 0xFF, ux >> 8, uy & 0xFF, uy >> 8, extra & 0xFF}) out.push_back(std::uint8_t(b));
}

}  // namespace window_fuzz
