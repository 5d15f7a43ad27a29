// GlRenderTargetGx: framebuffer, colour texture and depth renderbuffer; clears, binding, resizing.
#include "platform/opengl/GlRenderTargetGx.h"

namespace {

// Manages an off-screen framebuffer with a colour texture and an optional depth renderbuffer. Init
// makes the framebuffer name once, and Resize keeps that name while replacing its attachments;
// both check the size against the driver's limits first and then share CreateBuffers. If the
// framebuffer turns out incomplete, DeleteAll returns the object to its empty state, from which
// Init may be tried again.
bool FitsTarget(int w, int h)
{
    GLint tex = 0, rb = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &tex);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &rb);
    return w > 0 && h > 0 && w <= tex && h <= tex && w <= rb && h <= rb;
}

}  // namespace

GlRenderTargetGx::~GlRenderTargetGx() { DeleteAll(); }

// The zeroed names let Init run again and make Resize refuse, and they keep a second call from
// deleting the same names twice.
void GlRenderTargetGx::DeleteAll()
{
    m_texture.Destroy();
    if (m_depth_buffer) glDeleteRenderbuffers(1, &m_depth_buffer);
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    m_depth_buffer = m_framebuffer = 0;
    m_width = m_height = -1;
    m_target_id = -1;
}

bool GlRenderTargetGx::Init(int w, int h, bool depth)
{
    if (m_framebuffer || !FitsTarget(w, h)) return false;
    glGenFramebuffers(1, &m_framebuffer);
    return CreateBuffers(w, h, depth);
}

// Expects m_framebuffer to exist already. Success leaves it bound, so the caller's previous target
// is no longer current; failure binds framebuffer 0 and deletes everything, the framebuffer name
// included, even when called from Resize.
bool GlRenderTargetGx::CreateBuffers(int w, int h, bool depth)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    GLuint colour = 0;
    glGenTextures(1, &colour);
    // From here on the owned texture object is the one that deletes the colour name.
    m_texture.Adopt(colour, unsigned(w), unsigned(h));
    glBindTexture(GL_TEXTURE_2D, colour);
    // A null pointer reserves storage without filling it, so the pixels are undefined until the
    // first clear or draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (depth) {
        glGenRenderbuffers(1, &m_depth_buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth_buffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth_buffer);
    }
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &drawBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        m_width = w;
        m_height = h;
        m_target_id = int32_t(m_framebuffer);
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DeleteAll();
    return false;
}

// Acts on whichever framebuffer is bound, so UseAsTarget must come first, and an active scissor
// would clip it; GlDrawGx::ClearTarget switches that off beforehand.
void GlRenderTargetGx::Clear()
{
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | (m_depth_buffer ? GL_DEPTH_BUFFER_BIT : 0));
}

void GlRenderTargetGx::UseAsColorTexture(int unit)
{
    // A unit outside 0 to 7 leaves the active unit alone, and the texture is bound there.
    if (unit >= 0 && unit <= 7) glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, m_texture.Name());
}

// After DeleteAll the name is 0, so this selects the window's framebuffer.
void GlRenderTargetGx::UseAsTarget() { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }

bool GlRenderTargetGx::Resize(int w, int h)
{
    if (!m_framebuffer) return false;
    // An unchanged size keeps the contents and binds nothing, whereas a real resize loses the
    // picture and leaves this framebuffer bound.
    if (w == m_width && h == m_height) return true;
    // Checked before anything is deleted, so a refused size leaves the old buffers usable.
    if (!FitsTarget(w, h)) return false;
    // Must be read before the renderbuffer name is zeroed below, or the resized target would lose
    // its depth buffer.
    const bool depth = m_depth_buffer != 0;
    m_texture.Destroy();
    if (m_depth_buffer) glDeleteRenderbuffers(1, &m_depth_buffer);
    m_depth_buffer = 0;
    return CreateBuffers(w, h, depth);
}
