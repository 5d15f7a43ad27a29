// The software camera, texture, render target, viewport and window of the Cinema 4D build: plain
// memory, nothing is handed to a graphics context. A target's colour texture holds width x height
// pixels 0xAARRGGBB, row 0 at the bottom, with an optional depth buffer of as many floats.
#pragma once

#include "core/gx/CameraGx.h"
#include "core/gx/RenderTargetGx.h"
#include "core/gx/TextureGx.h"
#include "core/gx/ViewportGx.h"
#include "core/gx/WndGx.h"

#include <cstdint>
#include <memory>

// The shared look-at conventions, with up made perpendicular to the view as
// unit(((target - eye) x up) x (target - eye)): zero when up is parallel to the view, which
// leaves the view matrix's x and y rows zero.
class SfCameraGx : public LookAtCameraGx {
public:
    void SetPerspectiveLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up, float zNear,
                              float zFar, float fovX, float fovY) override;
    void SetOrthoLookAt(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up, float zNear,
                        float zFar, float width, float height) override;

private:
    void StoreUp(const Vec3<float>& eye, const Vec3<float>& target, const Vec3<float>& up);
};

class SfTextureGx : public TextureGx {
public:
    // The most pixels a texture holds (4096 x 4096); a larger size is refused.
    static constexpr int64_t kMaxPixels = int64_t(1) << 24;

    // w x h pixels copied from pixels, or zeroed without; false (nothing changed) for a size of 0
    // or above kMaxPixels, or when the memory is not there.
    bool Create32bitARGB(unsigned w, unsigned h, const unsigned* pixels) override;
    // Files are not read in this build.
    bool CreateFromFile(const char*) override { return false; }
    void Destroy() override;
    unsigned Width() const override { return unsigned(m_width); }
    unsigned Height() const override { return unsigned(m_height); }
    void SetTextureColor(unsigned colour);

    unsigned* Pixels() const { return m_pixels.get(); }

    std::unique_ptr<unsigned[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

// The colour texture object is made once and kept (a material may hold it): buffers of another
// size are made inside it, and a target without pixels answers no texture.
class SfRenderTargetGx : public RenderTargetGx {
public:
    // False below 1 x 1, above the texture's limit or when the target has pixels already.
    bool Init(int w, int h, bool depth) override;
    // Pixels 0, depths 1.0.
    void Clear() override;
    void UseAsColorTexture(int) override {}
    void UseAsTarget() override {}
    // False before Init. True at once for the same size; otherwise new zeroed buffers (depth as at
    // Init), or none and false for a size below 1 (the recorded size stays). A later Resize to a
    // size of at least 1 makes buffers again.
    bool Resize(int w, int h) override;
    TextureGx* GetTexture() const override { return Texture(); }
    TextureGx* GetTextureM() override { return Texture(); }
    // Init without the check for existing pixels.
    bool CreateBuffers(int w, int h, bool depth);
    // With pixels: the texture holds the recorded size and the depth buffer is there exactly when
    // asked for at Init; without: no depth buffer either.
    bool Valid() const;

    // The colour texture while it has pixels, else null.
    SfTextureGx* Texture() const { return m_texture && m_texture->Pixels() ? m_texture.get() : nullptr; }
    const float* Depth() const { return m_depth.get(); }

    int m_width = 0;
    int m_height = 0;
    bool m_with_depth = false;
    std::unique_ptr<SfTextureGx> m_texture;
    std::unique_ptr<float[]> m_depth;
};

class SfViewportGx : public ViewportGx {
public:
    void Use() const override {}
};

// A window that only keeps a size: the host user area owns the real one.
class SfWndGx : public WndGx {
public:
    SfWndGx() = default;
    using WndGx::Create;
    // Stores the size without notice.
    void Create(int w, int h);

    void Destroy() override { WndGx::Destroy(); }
    void SwapBuffers() override {}
    // Stores the size, then SizeChanged.
    void SetSize(int w, int h) override;
    void SetPosition(int, int) override {}
    // SetSize of the box's width and height.
    void SetBox(const BBox2D<int, false>& box) override;
    void MoveToSafePosition() override {}
    void SetTitle(const char*) override {}
    void SetCursorArrow() override {}
    void SetCursorSizingHorizontal() override {}
    void SetCursorSizingVertical() override {}
    void SetCursorText(const DynamicString<char>&, const FontGx&) override {}
    void MakeCurrent() override {}
    void ReleaseCurrent() override {}
    void ProcessSystemEvents() override {}
    void WriteClipboard(DynamicString<char>&) override {}
    void ReadClipboard(DynamicString<char>&) override {}
    bool GetNeedClose() const override { return false; }
    void SetNeedClose(bool) override {}
    void GetSize(int& w, int& h) const override;
    void GetPos(int& x, int& y) const override;
    void GetBox(BBox2D<int, false>& box) const override;
    DynamicString<char> GetTitle() const override { return DynamicString<char>(); }

    int m_width = 1;
    int m_height = 1;
};
