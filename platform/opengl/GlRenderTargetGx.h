// The OpenGL render target: a framebuffer with a colour texture and an optional depth
// renderbuffer. The owned texture object holds the colour texture's name and size and is the
// only one that deletes it.
#pragma once

#include "core/gx/RenderTargetGx.h"
#include "platform/opengl/GlHeaders.h"
#include "platform/opengl/GlTextureGx.h"

class GlRenderTargetGx : public RenderTargetGx {
public:
    GlRenderTargetGx() = default;
    ~GlRenderTargetGx() override;

    // Makes the buffers once; false for a second call, sizes outside 1 to the largest texture and
    // renderbuffer side, or an incomplete framebuffer (then nothing is kept).
    bool Init(int w, int h, bool depth) override;
    // Clears whatever framebuffer is bound (the draw list binds this one first).
    void Clear() override;
    // Units 0 to 7 are selected first; any other value keeps the active unit.
    void UseAsColorTexture(int unit) override;
    void UseAsTarget() override;
    bool Resize(int w, int h) override;
    bool IsInitialized() const override { return m_width != -1; }
    TextureGx* GetTexture() const override { return const_cast<GlTextureGx*>(&m_texture); }
    TextureGx* GetTextureM() override { return &m_texture; }

    int m_width = -1, m_height = -1;
    GLuint m_framebuffer = 0, m_depth_buffer = 0;
    GlTextureGx m_texture;

private:
    bool CreateBuffers(int w, int h, bool depth);
    void DeleteAll();
};
