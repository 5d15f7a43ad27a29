// An off-screen colour target of the backend; its colour texture belongs to it.
#pragma once

#include "core/gx/GxBackend.h"

#include <cstdint>

class TextureGx;

class RenderTargetGx : public GxSelf {
public:
    ~RenderTargetGx() override = default;
    // The backend's render target, or null without a backend.
    static RenderTargetGx* MakeNew();

    virtual bool Init(int w, int h, bool depth) = 0;
    virtual void Clear() = 0;
    virtual void UseAsColorTexture(int unit) = 0;
    virtual void UseAsTarget() = 0;
    // New attachments of the new size (depth as before); true at once when the size is the same.
    // False when the target was never initialised or the new buffers cannot be made.
    virtual bool Resize(int w, int h) = 0;
    virtual bool IsInitialized() const { return m_target_id != -1; }
    virtual TextureGx* GetTexture() const = 0;
    virtual TextureGx* GetTextureM() = 0;

    int32_t m_target_id = -1;
};
