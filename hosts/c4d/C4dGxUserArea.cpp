// C4dGxUserArea: the window, target, bitmap and buffer; drawing and input.
#include "hosts/c4d/C4dGxUserArea.h"

#include <new>

#include "core/gx/DrawGx.h"
#include "core/gx/UiRoot.h"

// Draws a toolkit window off screen and turns the frame into a host bitmap on each DrawMsg. The
// constructor makes the window before the target, because the target is handed to the draw list of
// the window's root. Each allocation may fail; Render tests for the list, the bitmap and the
// buffer, and DrawMsg paints black when it returns false.
C4dGxUserArea::C4dGxUserArea()
{
    m_window.SetObj(new (std::nothrow) SfWndGx());
    if (SfWndGx* w = m_window.Obj()) {
        w->Create(kSize, kSize);
        w->ConnectAdd(new UiRoot());
    }
    m_target.SetObj(new (std::nothrow) SfRenderTargetGx());
    if (SfRenderTargetGx* t = m_target.Obj()) {
        t->Init(kSize, kSize, true);
        UiRoot* root = m_window ? m_window->UiRootM() : nullptr;
        if (DrawGx* list = root ? root->m_draw_list.Obj() : nullptr) {
            SSlave<RenderTargetGx> handle;
            handle = t;
            list->SetDefaultTarget(handle);
        }
    }
    if (m_window) m_window->SetSize(kSize, kSize);
    m_bitmap = BaseBitmap::Alloc();
    if (m_bitmap && !m_bitmap->Init(kSize, kSize, 24)) BaseBitmap::Free(m_bitmap);
    m_buffer.reset(new (std::nothrow) unsigned char[kBufferBytes]());
}

C4dGxUserArea::~C4dGxUserArea()
{
    // The window goes while the target given to its draw list still exists.
    if (m_window) m_window->Destroy();
    m_window.ResetObj();
    BaseBitmap::Free(m_bitmap);
    m_buffer.reset();
    m_target.ResetObj();
}

Bool C4dGxUserArea::GetMinSize(Int32& w, Int32& h)
{
    w = kSize;
    h = kSize;
    return true;
}

bool C4dGxUserArea::Render()
{
    SfWndGx* w = m_window.Obj();
    UiRoot* root = w ? w->UiRootM() : nullptr;
    DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
    if (!list || !m_bitmap || !m_buffer) return false;
    // Both calls must precede ReadPixels, or the buffer would hold an earlier picture.
    w->Frame();
    w->Draw();
    if (!list->ReadPixels(0, 0, kSize, kSize, m_buffer.get(), ColorChannels_RGB)) return false;
    for (int k = 0; k < kSize; ++k) {
        // Rows are packed without padding, 360 bytes each: row 2 starts at byte 720 and lands in
        // bitmap row 117.
        const unsigned char* row = m_buffer.get() + k * kSize * 3;
        for (int x = 0; x < kSize; ++x)
            m_bitmap->SetPixel(x, kSize - 1 - k, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    return true;
}

void C4dGxUserArea::DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer&)
{
    OffScreenOn();
    if (!Render()) {
        DrawSetPen(Vector{0, 0, 0});
        DrawRectangle(x1, y1, x2, y2);
        return;
    }
    DrawBitmap(m_bitmap, 0, 0, kSize, kSize, 0, 0, kSize, kSize, 0);
}

Bool C4dGxUserArea::InputEvent(const BaseContainer& msg) { return msg.GetInt32(BFM_INPUT_DEVICE) == BFM_INPUT_MOUSE; }
