// The Gx static control's message rules that need no window: the toolkit event types of the mouse
// messages with the leave tracking and capture state, the wheel amount, and the copy of a packed
// read-back into a DIB section's padded rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gx_static {

// Toolkit window event types of the control's mouse messages.
enum : int {
    kLeftDown = 1,
    kLeftUp = 2,
    kRightDown = 3,
    kRightUp = 4,
    kMove = 7,
    kMoveLeft = 10,
    kMoveRight = 11,
    kEnter = 15,
    kLeave = 16,
    kWheel = 21
};

// The signed high word of a wheel message's wParam over 120 (the remainder dropped).
inline int WheelAmount(std::uintptr_t wParam)
{
    return int(static_cast<std::int16_t>(static_cast<std::uint16_t>((wParam >> 16) & 0xFFFF))) / 120;
}

// The row stride of a 24-bit DIB section: width x 3 bytes padded to a multiple of 4.
inline std::size_t DibStride(int width) { return width > 0 ? (std::size_t(width) * 3 + 3) & ~std::size_t(3) : 0; }

// Copies height packed rows of width x 3 bytes into a DIB section of the same size, row by row
// with the section's stride, so that any width shows unsheared.
inline void CopyPackedRowsToDib(const unsigned char* packed, int width, int height, unsigned char* dib)
{
    if (!packed || !dib || width <= 0 || height <= 0) return;
    const std::size_t row = std::size_t(width) * 3, stride = DibStride(width);
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = packed + std::size_t(y) * row;
        unsigned char* to = dib + std::size_t(y) * stride;
        for (std::size_t k = 0; k < row; ++k) to[k] = from[k];
        for (std::size_t k = row; k < stride; ++k) to[k] = 0;
    }
}

// The leave tracking and capture of one control, and the events of a mouse move.
struct MouseTrack {
    bool tracking = false;
    bool capture = false;

    // What a move does: the events (an enter first when not tracking, then the move by the
    // button held: the physical left tested first, mapped through the swapped setting), and
    // whether to capture, release, and ask for the leave notification. count gets 1 or 2.
    struct Move {
        int events[2] = {0, 0};
        int count = 0;
        bool setCapture = false;
        bool releaseCapture = false;
        bool trackLeave = false;
    };
    Move OnMove(bool physicalLeft, bool physicalRight, bool swapped)
    {
        Move m;
        if (!tracking) m.events[m.count++] = kEnter;
        const bool held = physicalLeft || physicalRight;
        const bool logicalLeft = physicalLeft ? !swapped : swapped;
        m.events[m.count++] = !held ? kMove : logicalLeft ? kMoveLeft : kMoveRight;
        if (held && !capture) {
            capture = true;
            m.setCapture = true;
        } else if (!held && capture) {
            capture = false;
            m.releaseCapture = true;
        }
        if (!tracking) {
            tracking = true;
            m.trackLeave = true;
        }
        return m;
    }
    // A button up: true when the capture was held (then released).
    bool OnButtonUp()
    {
        const bool held = capture;
        capture = false;
        return held;
    }
    // The leave notification: event 16, tracking off.
    int OnLeave()
    {
        tracking = false;
        return kLeave;
    }
};

}  // namespace gx_static
