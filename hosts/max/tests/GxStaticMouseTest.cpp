// The Gx static control's window-free rules: wheel amounts, swapped buttons, the enter and leave
// sequence with capture, and the read-back copied into padded DIB rows.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/max/GxStaticMouse.h"

namespace {

using namespace gx_static;

// The delta goes in the high 16 bits. Passing through 16-bit types keeps a negative sign from
// spreading above bit 31: -120 becomes 0xFF88, then 0xFF880000.
std::uintptr_t WheelParam(int delta) { return std::uintptr_t(static_cast<std::uint16_t>(std::int16_t(delta))) << 16; }

TEST(GxStaticMouse, WheelAmounts)
{
    EXPECT_EQ(WheelAmount(WheelParam(240)), 2);
    // Half a notch counts as nothing: 60 / 120 truncates to 0, while 240 gives 2.
    EXPECT_EQ(WheelAmount(WheelParam(60)), 0);
    EXPECT_EQ(WheelAmount(WheelParam(-120)), -1);
    EXPECT_EQ(WheelAmount(WheelParam(-240) | 0x0008u), -2) << "the low word holds the keys";
}

TEST(GxStaticMouse, ButtonsEnterLeaveAndCapture)
{
    MouseTrack swapped;
    // The first move puts the enter event in slot 0, so the button event is in slot 1. The later
    // moves have no enter event and use slot 0.
    EXPECT_EQ(swapped.OnMove(true, false, true).events[1], kMoveRight);
    EXPECT_EQ(swapped.OnMove(false, true, true).events[0], kMoveLeft);
    EXPECT_EQ(swapped.OnMove(true, true, false).events[0], kMoveLeft) << "the left button is tested first";

    MouseTrack t;
    std::vector<int> seen;
    const auto move = [&](bool l, bool r) {
        const MouseTrack::Move m = t.OnMove(l, r, false);
        for (int i = 0; i < m.count; ++i) seen.push_back(m.events[i]);
        return m;
    };
    const MouseTrack::Move first = move(false, false);
    EXPECT_TRUE(first.trackLeave);
    EXPECT_FALSE(first.setCapture);
    // Leaving resets the inside state, so the next move reports enter again.
    seen.push_back(t.OnLeave());
    move(false, false);
    EXPECT_EQ(seen, (std::vector<int>{kEnter, kMove, kLeave, kEnter, kMove}));
    // Pins the numeric values of the constants as well as their order.
    EXPECT_EQ(std::vector<int>({15, 7, 16, 15, 7}), seen);

    // The pointer is already inside, so pressing asks for capture but not for leave tracking
    // again.
    const MouseTrack::Move drag = move(true, false);
    EXPECT_TRUE(drag.setCapture);
    EXPECT_FALSE(drag.trackLeave);
    EXPECT_FALSE(move(true, false).setCapture) << "captured once";
    EXPECT_TRUE(move(false, false).releaseCapture);
    move(false, true);
    EXPECT_TRUE(t.OnButtonUp());
    EXPECT_FALSE(t.OnButtonUp());
}

TEST(GxStaticMouse, ReadBackIntoPaddedRows)
{
    EXPECT_EQ(DibStride(120), 360u);
    // 122 * 3 = 366 bytes, rounded up to a multiple of four: 368. Width 120 needs no padding.
    EXPECT_EQ(DibStride(122), 368u);
    for (const int w : {120, 122, 1, 3}) {
        const int h = 5;
        std::vector<unsigned char> packed(std::size_t(w) * 3 * h);
        for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<unsigned char>(i * 7 + 1);
        std::vector<unsigned char> dib(DibStride(w) * h, 0xAA);
        CopyPackedRowsToDib(packed.data(), w, h, dib.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 3; ++x)
                ASSERT_EQ(dib[std::size_t(y) * DibStride(w) + x], packed[std::size_t(y) * w * 3 + x]) << w << " " << y;
    }
}

}  // namespace
