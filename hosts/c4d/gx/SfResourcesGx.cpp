// SfCameraGx, SfTextureGx, SfRenderTargetGx, SfWndGx: the software resources.
#include "hosts/c4d/gx/SfResourcesGx.h"

#include "core/sort/Compiler.h"

#include <algorithm>
#include <new>

// ---- camera ----------------------------------------------------------------------------------

void SfCameraGx::StoreUp(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up)
{
    const Vec3<float> d = target - eye;
    // The first product is perpendicular to the view and to up, the second turns back into the
    // plane of both. Looking along (0, 0, -1) with up (0, 1, -1) gives (1, 0, 0) and then (0, 1,
    // 0). The length of d does not matter, as u is normalised.
    Vec3<float> u = d.Cross(up).Cross(d);
    u.Normalize();
    m_up = u;
}

void SfCameraGx::SetPerspectiveLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up,
                                      float zNear, float zFar, float fovX, float fovY)
{
    StoreLookAt(kPerspective, eye, target, up, zNear, zFar, fovX, fovY);
    // Runs after StoreLookAt and before Refresh, so that m_up holds the perpendicular vector by
    // the time Refresh works.
    StoreUp(eye, target, up);
    Refresh();
}

void SfCameraGx::SetOrthoLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up, float zNear,
                                float zFar, float width, float height)
{
    StoreLookAt(kOrthographic, eye, target, up, zNear, zFar, width, height);
    StoreUp(eye, target, up);
    Refresh();
}

// ---- texture ---------------------------------------------------------------------------------

bool SfTextureGx::Create32bitARGB(unsigned w, unsigned h, const unsigned* pixels)
{
    const int64_t n = int64_t(w) * int64_t(h);
    if (w == 0 || h == 0 || n > kMaxPixels) return false;
    // The new block is filled before the old one is released, so a failed allocation keeps the old
    // image, and pixels may even point into this texture.
    std::unique_ptr<unsigned[]> block(new (std::nothrow) unsigned[size_t(n)]);
    if (!block) return false;
    if (pixels) std::copy(pixels, pixels + n, block.get());
    else std::fill(block.get(), block.get() + n, 0u);
    m_pixels = std::move(block);
    m_width = int(w);
    m_height = int(h);
    return true;
}

void SfTextureGx::Destroy()
{
    m_pixels.reset();
    m_width = m_height = 0;
}

void SfTextureGx::SetTextureColor(unsigned colour)
{
    if (m_pixels) std::fill(m_pixels.get(), m_pixels.get() + size_t(m_width) * size_t(m_height), colour);
}

// ---- render target ---------------------------------------------------------------------------

bool SfRenderTargetGx::CreateBuffers(int w, int h, bool depth)
{
    // Everything that can fail happens before the target's own size and depth members change. The
    // depth buffer waits in a local until the texture has its pixels.
    if (w < 1 || h < 1) return false;
    if (!m_texture) {
        m_texture.reset(new (std::nothrow) SfTextureGx());
        if (!m_texture) return false;
    }
    std::unique_ptr<float[]> buffer;
    if (depth) {
        const size_t n = size_t(w) * size_t(h);
        if (int64_t(n) > SfTextureGx::kMaxPixels) return false;
        buffer.reset(new (std::nothrow) float[n]);
        if (!buffer) return false;
        // The same start value that Clear writes.
        std::fill(buffer.get(), buffer.get() + n, 1.0f);
    }
    if (!m_texture->Create32bitARGB(unsigned(w), unsigned(h), nullptr)) return false;
    m_depth = std::move(buffer);
    m_with_depth = depth;
    m_width = w;
    m_height = h;
    m_target_id = 1;
    KALDO_ASSERT(Valid(), "a target's buffers match its recorded size");
    return true;
}

bool SfRenderTargetGx::Valid() const
{
    const SfTextureGx* t = Texture();
    if (!t) return m_depth == nullptr;
    return t->m_width == m_width && t->m_height == m_height && (m_depth != nullptr) == m_with_depth;
}

bool SfRenderTargetGx::Init(int w, int h, bool depth)
{
    if (Texture()) return false;
    return CreateBuffers(w, h, depth);
}

void SfRenderTargetGx::Clear()
{
    if (SfTextureGx* t = Texture()) t->SetTextureColor(0u);
    if (m_depth) std::fill(m_depth.get(), m_depth.get() + size_t(m_width) * size_t(m_height), 1.0f);
}

bool SfRenderTargetGx::Resize(int w, int h)
{
    if (!IsInitialized()) return false;
    // The same size keeps the current image. Texture() is part of the test so that a target
    // emptied by a failed resize builds its buffers again even when asked for its recorded size.
    if (Texture() && w == m_width && h == m_height) return true;
    // The old buffers go first, so old and new are not held in memory together. The price is that
    // a failure leaves the target without pixels or depth, a state Valid accepts.
    if (m_texture) m_texture->Destroy();
    m_depth.reset();
    const bool made = CreateBuffers(w, h, m_with_depth);
    KALDO_ASSERT(Valid(), "a target's buffers match its recorded size");
    return made;
}

// ---- window ----------------------------------------------------------------------------------

void SfWndGx::Create(int w, int h)
{
    m_width = w;
    m_height = h;
}

void SfWndGx::SetSize(int w, int h)
{
    // Stored before the notice, so that code run by SizeChanged already reads the new size.
    m_width = w;
    m_height = h;
    SizeChanged();
}

void SfWndGx::SetBox(const BBox2D<int, false>& box) { SetSize(box.max.x - box.min.x, box.max.y - box.min.y); }

void SfWndGx::GetSize(int& w, int& h) const
{
    w = m_width;
    h = m_height;
}

void SfWndGx::GetPos(int& x, int& y) const { x = y = 0; }

void SfWndGx::GetBox(BBox2D<int, false>& box) const
{
    // The maximum is the size itself, not the last pixel, so passing this box to SetBox gives the
    // same size back.
    box.min = Vec2<int>(0, 0);
    box.max = Vec2<int>(m_width, m_height);
    box.set = true;
}
