// The OpenGL texture: 32-bit ARGB images (uploaded as B, G, R, A bytes, nearest filtering,
// clamped) and PNG files decoded with LodePNG.
#pragma once

#include "core/gx/TextureGx.h"
#include "platform/opengl/GlHeaders.h"

#include <cstddef>
#include <cstdint>

class GlTextureGx : public TextureGx {
public:
    // PNG headers beyond these are refused before anything is decoded.
    static constexpr unsigned kMaxPngSide = 16384;
    static constexpr uint64_t kMaxPngPixels = uint64_t(1) << 26;

    GlTextureGx() = default;
    ~GlTextureGx() override { Destroy(); }

    // Replaces the image by w x h ARGB words, rows first to last from the bottom (pixels may be
    // null: undefined contents). False, keeping the old image, when a side is 0 or above
    // GL_MAX_TEXTURE_SIZE.
    bool Create32bitARGB(unsigned w, unsigned h, const unsigned* pixels) override;
    // A PNG file; false, keeping the old image, when it cannot be read or decoded.
    bool CreateFromFile(const char* path) override;
    void Destroy() override;
    unsigned Width() const override { return m_width; }
    unsigned Height() const override { return m_height; }
    GLuint Name() const { return m_name; }

    // Takes over an existing texture name of the given size (a render target's colour texture):
    // this object deletes it from now on.
    void Adopt(GLuint name, unsigned w, unsigned h);
    // Forgets the name without deleting it.
    void Release();

    // The decode-and-flip step of CreateFromFile (no context needed): PNG bytes into w x h ARGB
    // words, the image's bottom row first, so a PNG's red reads as red. False, leaving out
    // untouched, for undecodable bytes or a header of 0, more than kMaxPngSide or more than
    // kMaxPngPixels pixels. out is allocated with new (std::nothrow) []; the caller deletes it.
    static bool DecodePng(const unsigned char* bytes, size_t size, unsigned*& out, unsigned& w, unsigned& h);

private:
    GLuint m_name = 0;
    unsigned m_width = 0, m_height = 0;
};
