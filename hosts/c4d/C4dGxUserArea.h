// The preview user area: a host user area of 120 x 120 pixels that owns a toolkit window (an
// SfWndGx holding a UiRoot), draws it with the software device into its own render target and
// blits the picture, flipped once (target row 0 is the lower edge), into the host's drawing.
#pragma once

#include <memory>

#include "core/foundation/SObject.h"
#include "hosts/c4d/gx/SfResourcesGx.h"
#include "standins/c4d/C4dUserArea.h"

class C4dGxUserArea : public GeUserArea {
public:
    static constexpr int kSize = 120;
    static constexpr int kBufferBytes = kSize * kSize * 3;  // 43,200

    // The window (with its root), the target (with depth, the root's default target), the bitmap
    // and the buffer; what cannot be made stays empty.
    C4dGxUserArea();
    // Window (after Destroy), bitmap, buffer, target.
    ~C4dGxUserArea() override;

    Bool Init() override { return true; }
    Bool InitValues() override { return true; }
    Bool GetMinSize(Int32& w, Int32& h) override;
    // Without a window (or a device to read): the rectangle filled black. Otherwise one Frame and
    // Draw of the window, its 120 x 120 pixels read (RGB), buffer row k into bitmap row 119 - k,
    // the bitmap drawn at (0, 0) unscaled. Off-screen drawing is switched on first.
    void DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg) override;
    // True for mouse input (consumed), false for any other device (left to the host).
    Bool InputEvent(const BaseContainer& msg) override;

    // The window the preview control fills; null when it could not be made.
    SfWndGx* Window() const { return m_window.Obj(); }
    // The target the window draws into and the bitmap shown.
    SfRenderTargetGx* Target() const { return m_target.Obj(); }
    const BaseBitmap* Bitmap() const { return m_bitmap; }

private:
    // Frame, Draw, read and flip into the bitmap; false when nothing could be read.
    bool Render();

    SObject<SfWndGx> m_window;
    SObject<SfRenderTargetGx> m_target;
    BaseBitmap* m_bitmap = nullptr;
    std::unique_ptr<unsigned char[]> m_buffer;
};
