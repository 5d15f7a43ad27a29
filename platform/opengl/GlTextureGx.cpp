// GlTextureGx: ARGB uploads, the PNG decode-and-flip step over LodePNG, file textures.
#include "platform/opengl/GlTextureGx.h"

#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Files above this are not read (far beyond any image the toolkit loads).
constexpr long kMaxPngFileBytes = 256L << 20;

bool FitsTexture(unsigned w, unsigned h)
{
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    return w > 0 && h > 0 && max > 0 && w <= unsigned(max) && h <= unsigned(max);
}

}  // namespace

bool GlTextureGx::Create32bitARGB(unsigned w, unsigned h, const unsigned* pixels)
{
    if (!FitsTexture(w, h)) return false;
    Destroy();
    glGenTextures(1, &m_name);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    // The words' bytes in memory are B, G, R, A.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(w), GLsizei(h), 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_width = w;
    m_height = h;
    return true;
}

bool GlTextureGx::DecodePng(const unsigned char* bytes, size_t size, unsigned*& out, unsigned& w, unsigned& h)
{
    if (!bytes) return false;
    unsigned iw = 0, ih = 0;
    LodePNGState state;
    lodepng_state_init(&state);
    bool ok = lodepng_inspect(&iw, &ih, &state, bytes, size) == 0 && iw > 0 && ih > 0 && iw <= kMaxPngSide &&
              ih <= kMaxPngSide && uint64_t(iw) * ih <= kMaxPngPixels;
    unsigned char* rgba = nullptr;
    // The filtered scanlines of the header's own format (Adam7 adds a byte a row per pass):
    // inflating beyond that is a broken or hostile stream.
    const uint64_t row = ok ? (uint64_t(iw) * lodepng_get_bpp(&state.info_png.color) + 7) / 8 : 0;
    // LodePNG reserves the scanlines before inflating, and deflate gives at most 1032 bytes a
    // byte: a header claiming more than the file can hold is refused before that.
    ok = ok && ih * row <= uint64_t(size) * 1032;
    if (ok) {
        state.decoder.zlibsettings.max_output_size = size_t(ih * (row + 8) + 1024);
        state.info_raw.colortype = LCT_RGBA;
        state.info_raw.bitdepth = 8;
        unsigned dw = 0, dh = 0;
        ok = lodepng_decode(&rgba, &dw, &dh, &state, bytes, size) == 0 && rgba && dw == iw && dh == ih;
    }
    unsigned* flipped = ok ? new (std::nothrow) unsigned[size_t(iw) * ih] : nullptr;
    if (flipped) {
        // Image row i becomes row h - 1 - i (GL's first row is the bottom one); R, G, B, A bytes
        // become the ARGB word, whose bytes in memory are B, G, R, A.
        for (unsigned y = 0; y < ih; ++y) {
            const unsigned char* src = rgba + size_t(y) * iw * 4;
            unsigned* dst = flipped + size_t(ih - 1 - y) * iw;
            for (unsigned x = 0; x < iw; ++x, src += 4)
                dst[x] = unsigned(src[3]) << 24 | unsigned(src[0]) << 16 | unsigned(src[1]) << 8 | src[2];
        }
        out = flipped;
        w = iw;
        h = ih;
    }
    std::free(rgba);
    lodepng_state_cleanup(&state);
    return flipped != nullptr;
}

bool GlTextureGx::CreateFromFile(const char* path)
{
    if (!path) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    unsigned char* bytes = nullptr;
    bool ok = size > 0 && size <= kMaxPngFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) bytes = new (std::nothrow) unsigned char[size_t(size)];
    ok = bytes && std::fread(bytes, 1, size_t(size), f) == size_t(size);
    std::fclose(f);
    unsigned* pixels = nullptr;
    unsigned w = 0, h = 0;
    ok = ok && DecodePng(bytes, size_t(size), pixels, w, h);
    delete[] bytes;
    ok = ok && Create32bitARGB(w, h, pixels);
    delete[] pixels;
    return ok;
}

void GlTextureGx::Destroy()
{
    if (m_name) glDeleteTextures(1, &m_name);
    m_name = 0;
    m_width = m_height = 0;
}

void GlTextureGx::Adopt(GLuint name, unsigned w, unsigned h)
{
    Destroy();
    m_name = name;
    m_width = w;
    m_height = h;
}

void GlTextureGx::Release()
{
    m_name = 0;
    m_width = m_height = 0;
}
