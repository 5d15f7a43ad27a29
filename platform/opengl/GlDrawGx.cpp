// GlDrawGx: the shader sources and programs, the draw list, the render phases, targets and
// pixel read-back.
#include "platform/opengl/GlDrawGx.h"

#include "core/foundation/Log.h"
#include "core/gx/CameraGx.h"
#include "core/gx/ViewportGx.h"
#include "platform/opengl/GlMeshGx.h"

#include <cmath>
#include <new>
#include <string>

namespace {

// Builds four GL programs, collects meshes in a list and draws that list on request. AddToList
// copies the world matrix, the top scissor box and the depth flag into an entry, so later changes
// to those do not touch it, while the mesh stays a bare pointer and must live until the list is
// reset. DrawToScreen picks the phases, PrepareDraw binds a program and its uniforms, and
// DrawMeshes walks the entries in the order they were added. The cached scissor and depth values
// must match the context, since UpdateScissor and UpdateDepthTest skip GL calls on the strength of
// them.
const char kVertex2D[] = R"(#version 330 core
layout(location = 0) in vec3 in_pos;
layout(location = 2) in vec4 in_color;
layout(location = 3) in vec2 in_uv;
uniform vec4 transform_2d;
out vec4 _color;
out vec2 _uv;
void main()
{
    gl_Position = vec4(in_pos.xy * transform_2d.xy + transform_2d.zw, in_pos.z, 1.0);
    _color = in_color;
    _uv = in_uv;
}
)";

const char kVertexUnlit[] = R"(#version 330 core
layout(location = 0) in vec3 in_pos;
layout(location = 2) in vec4 in_color;
uniform mat4 world;
uniform mat4 view_proj;
out vec4 _color;
void main()
{
    gl_Position = view_proj * (world * vec4(in_pos, 1.0));
    _color = in_color;
}
)";

// The normal goes through the world matrix with w = 0, so translation does not affect it. With the
// ambient 0.5 set in PrepareDraw, the light factor runs from 0.5 for a face turned away to 1.5 for
// one facing the light.
const char kVertexLit[] = R"(#version 330 core
layout(location = 0) in vec3 in_pos;
layout(location = 1) in vec3 in_norm;
layout(location = 2) in vec4 in_color;
uniform mat4 world;
uniform mat4 view_proj;
uniform vec3 ambient_color;
uniform vec3 directional_light_vec;
out vec4 _color;
void main()
{
    gl_Position = view_proj * (world * vec4(in_pos, 1.0));
    vec4 n = world * vec4(in_norm, 0.0);
    float l = clamp(dot(normalize(n.xyz), directional_light_vec), 0.0, 1.0);
    vec3 lighting = ambient_color + vec3(1.0, 1.0, 1.0) * l;
    _color = vec4(in_color.rgb * lighting, in_color.a);
}
)";

const char kFragmentColour[] = R"(#version 330 core
in vec4 _color;
layout(location = 0) out vec4 out_color;
void main()
{
    out_color = _color;
}
)";

const char kFragmentTextured[] = R"(#version 330 core
in vec4 _color;
in vec2 _uv;
uniform sampler2D tex0_sam;
layout(location = 0) out vec4 out_color;
void main()
{
    out_color = texture(tex0_sam, _uv) * _color;
}
)";

// Two log lines: the prefix, then the compiler's or linker's text without its trailing breaks.
void LogGlError(const char* prefix, const std::string& text)
{
    // GL counts the closing null in the log length, so the text arrives with at least that one to
    // trim: "bad\n\0" is cut to "bad".
    size_t n = text.size();
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == '\0')) --n;
    LogPrintf<true>(nullptr, "%s", prefix);
    LogPrintf<true>(nullptr, "%s", text.substr(0, n).c_str());
}

// Window pixels as GL integers: truncated, and kept far inside int so no conversion overflows.
GLint Truncate(float v)
{
    // 2^30 is exact as a float, whereas the largest int would round up to 2^31 and overflow in the
    // cast. Truncation is toward zero: 10.9 gives 10 and -0.5 gives 0.
    constexpr float kLimit = 1 << 30;
    return GLint(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v));
}

}  // namespace

const char* const GlDrawGx::kShaderSources[5] = {kVertex2D, kVertexUnlit, kVertexLit, kFragmentColour,
                                                 kFragmentTextured};

GLuint GlDrawGx::CompileShader(const char* source, GLenum kind)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, text.data());
    LogGlError("GlError, cannot compile shader: ", text);
    glDeleteShader(shader);
    glClearColor(1, 0, 0, 0);
    return 0;
}

// The shaders stay the caller's in both outcomes: deleting a failed program merely detaches them.
// The constructor relies on this, because it links one shader into several programs.
GLuint GlDrawGx::LinkProgram(GLuint vertex, GLuint fragment)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, text.data());
    LogGlError("GlError, cannot link shader: ", text);
    glDeleteProgram(program);
    return 0;
}

// A failed compile skips just the programs that need that shader: without the textured fragment
// shader m_tex2d stays 0 and the other three are still built. A failed link stops the remaining
// links.
GlDrawGx::GlDrawGx()
{
    // The texture of triangles whose mesh has none.
    const unsigned white = 0xFFFFFFFFu;
    glGenTextures(1, &m_white_texture);
    glBindTexture(GL_TEXTURE_2D, m_white_texture);
    // Sampling white yields 1.0 in each channel, so the textured program's product is the plain
    // vertex colour.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter expects mipmaps; with the single level uploaded here the
    // texture would be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    const GLuint v2d = CompileShader(kVertex2D, GL_VERTEX_SHADER);
    const GLuint vUnlit = CompileShader(kVertexUnlit, GL_VERTEX_SHADER);
    const GLuint vLit = CompileShader(kVertexLit, GL_VERTEX_SHADER);
    const GLuint fColour = CompileShader(kFragmentColour, GL_FRAGMENT_SHADER);
    const GLuint fTextured = CompileShader(kFragmentTextured, GL_FRAGMENT_SHADER);
    bool linked = true;
    if (vLit && fColour) {
        m_lit = LinkProgram(vLit, fColour);
        linked = m_lit != 0;
        if (linked) {
            m_lit_world = glGetUniformLocation(m_lit, "world");
            m_lit_view_proj = glGetUniformLocation(m_lit, "view_proj");
            m_lit_ambient = glGetUniformLocation(m_lit, "ambient_color");
            m_lit_light = glGetUniformLocation(m_lit, "directional_light_vec");
        }
    }
    if (linked && vUnlit && fColour) {
        m_unlit = LinkProgram(vUnlit, fColour);
        linked = m_unlit != 0;
        if (linked) {
            m_unlit_world = glGetUniformLocation(m_unlit, "world");
            m_unlit_view_proj = glGetUniformLocation(m_unlit, "view_proj");
        }
    }
    if (linked && v2d && fTextured) {
        m_tex2d = LinkProgram(v2d, fTextured);
        linked = m_tex2d != 0;
        if (linked) {
            m_tex2d_transform = glGetUniformLocation(m_tex2d, "transform_2d");
            m_tex2d_sampler = glGetUniformLocation(m_tex2d, "tex0_sam");
        }
    }
    if (linked && v2d && fColour) {
        m_col2d = LinkProgram(v2d, fColour);
        linked = m_col2d != 0;
        if (linked) m_col2d_transform = glGetUniformLocation(m_col2d, "transform_2d");
    }
    // The shaders go in either case (a program keeps what it linked), so none outlives the list.
    for (GLuint s : {v2d, vUnlit, vLit, fColour, fTextured})
        if (s) glDeleteShader(s);
    // After a failed link the context keeps its former clear colour, culling and offset state, and
    // programs linked earlier remain in place.
    if (!linked) return;
    glClearColor(0.0f, 0.05f, 0.1f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Filled triangles are pushed slightly away from the viewer while lines are not, so edges
    // lying on a surface pass the GL_LEQUAL test against it instead of flickering.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
}

GlDrawGx::~GlDrawGx()
{
    for (GLuint p : {m_lit, m_unlit, m_tex2d, m_col2d})
        if (p) glDeleteProgram(p);
    if (m_white_texture) glDeleteTextures(1, &m_white_texture);
    m_list.ResetMem();
    m_target = static_cast<RenderTargetGx*>(nullptr);
}

void GlDrawGx::AddToList(MeshGx* mesh, int unused)
{
    Mat4<float> identity;
    identity.SetIdentity();
    AddToList(mesh, identity, unused);
}

void GlDrawGx::AddToList(MeshGx* mesh, Mat4<float>& world, int)
{
    // Empty meshes are refused on entry. One emptied later does no harm, as the draw methods test
    // the counts again.
    if (!mesh || (!mesh->HasTriangles() && !mesh->HasEdges())) return;
    // If the allocation fails the mesh is silently left out of the list.
    s_RenderMesh* e = new (std::nothrow) s_RenderMesh{mesh, world, false, {}, m_depth_flag};
    if (!e) return;
    if (const FltBox2* top = TopScissor()) {
        e->scissor = true;
        e->box.min = top->min;
        e->box.max = top->max;
        e->box.set = top->set;
    }
    m_list.Move(e, 64);
}

// A null target falls back to the default target and, failing that, to framebuffer 0, the window.
// The bind is repeated even when the target is already the stored one, which restores it if other
// code has bound another framebuffer.
void GlDrawGx::SetTarget(SSlave<RenderTargetGx> target)
{
    RenderTargetGx* t = target.Obj();
    if (!t) t = m_default_target.Obj();
    if (t) {
        t->UseAsTarget();
        if (m_target.Obj() != t) m_target = t;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_target = static_cast<RenderTargetGx*>(nullptr);
    }
}

void GlDrawGx::ClearTarget(bool colour, bool depth, bool stencil)
{
    // The scissor test also clips glClear, so it must be off for the whole target to be cleared.
    // The cached flag changes with it so that the next clipped entry sets its box again.
    glDisable(GL_SCISSOR_TEST);
    m_scissor_active = false;
    // With a render target set the three flags are ignored; the target's own Clear decides which
    // buffers are wiped.
    if (RenderTargetGx* t = m_target.Obj()) {
        t->Clear();
        return;
    }
    glClearColor(0, 0, 0, 0);
    const GLbitfield mask =
        (colour ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0) | (stencil ? GL_STENCIL_BUFFER_BIT : 0);
    if (mask) glClear(mask);
}

// Depth test changes go through here so that m_depth_state follows the context; a direct glEnable
// elsewhere would make UpdateDepthTest skip a needed switch.
void GlDrawGx::SetDepthTest(bool on)
{
    if (on) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    m_depth_state = on;
}

void GlDrawGx::DrawToScreen(const ViewportGx& vp, const CameraGx* camera)
{
    // Flag and context are brought to the same state before the first entry, because UpdateScissor
    // trusts the flag.
    m_scissor_active = false;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // This check also keeps PrepareDraw from dividing by a zero width or height.
    if (vp.m_size.x > 0 && vp.m_size.y > 0) {
        vp.Use();
        if (camera) {
            SetDepthTest(true);
            glDepthMask(GL_TRUE);
            // Triangles are drawn before edges, so the edges are tested against, and blended over,
            // the finished surfaces.
            const bool lit = m_draw_passes == kPassTriangles || m_draw_passes == kPassTrianglesEdges;
            const bool edges = m_draw_passes == kPassEdges || m_draw_passes == kPassTrianglesEdges;
            if (lit) {
                PrepareDraw(kPhaseLit, vp, camera);
                DrawMeshes(kPhaseLit, vp, camera);
            }
            if (edges) {
                PrepareDraw(kPhaseUnlitEdges, vp, camera);
                DrawMeshes(kPhaseUnlitEdges, vp, camera);
            }
        } else {
            // Without a depth test the list order is the stacking order: later entries cover
            // earlier ones.
            SetDepthTest(false);
            DrawMeshes(kPhase2D, vp, camera);
        }
    }
    glFlush();
    m_scissor_active = false;
    glDisable(GL_SCISSOR_TEST);
}

void GlDrawGx::PrepareDraw(e_RenderPhase phase, const ViewportGx& vp, const CameraGx* camera)
{
    // The 2D phases leave this at -1, which marks that there is no world matrix to upload.
    m_world_location = -1;
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Maps viewport pixels to clip space by scale and offset. For 800 x 600 the scale is 0.0025
    // and about 0.00333, so x = 400 gives 400 * 0.0025 - 1 = 0, the centre, and x = 800 gives 1.
    const GLfloat transform[4] = {2.0f / float(vp.m_size.x), 2.0f / float(vp.m_size.y), -1.0f, -1.0f};
    switch (phase) {
        case kPhaseLit: {
            glUseProgram(m_lit);
            m_world_location = m_lit_world;
            if (!m_lit) break;
            glUniformMatrix4fv(m_lit_view_proj, 1, GL_FALSE, camera->m_view_projection.m);
            glUniform3f(m_lit_ambient, 0.5f, 0.5f, 0.5f);
            // The direction (1, 2, 3) has length sqrt(1 + 4 + 9), so this scales it to a unit
            // vector, about (0.267, 0.535, 0.802). The shader's dot product is a cosine only for
            // unit length.
            const float s = float(1.0 / std::sqrt(14.0));
            glUniform3f(m_lit_light, 1.0f * s, 2.0f * s, 3.0f * s);
            break;
        }
        case kPhaseUnlitEdges:
            glUseProgram(m_unlit);
            m_world_location = m_unlit_world;
            if (m_unlit) glUniformMatrix4fv(m_unlit_view_proj, 1, GL_FALSE, camera->m_view_projection.m);
            break;
        case kPhase2DTextured:
            glUseProgram(m_tex2d);
            if (!m_tex2d) break;
            glUniform4fv(m_tex2d_transform, 1, transform);
            // Unit 0 matches the unit on which DrawTriangles binds its texture.
            glUniform1i(m_tex2d_sampler, 0);
            break;
        case kPhase2DColoured:
            glUseProgram(m_col2d);
            if (m_col2d) glUniform4fv(m_col2d_transform, 1, transform);
            break;
        case kPhase2D:
            break;
    }
}

void GlDrawGx::DrawMeshes(e_RenderPhase phase, const ViewportGx& vp, const CameraGx* camera)
{
    // The 2D program in use while phase 5 runs; none yet.
    e_RenderPhase current = kPhase2D;
    for (int i = 0; i < m_list.Count(); ++i) {
        const s_RenderMesh& e = *m_list[i];
        // Entries whose mesh is null or of another class are passed over, since the draw calls
        // exist only on GlMeshGx.
        const GlMeshGx* mesh = dynamic_cast<const GlMeshGx*>(e.mesh);
        if (!mesh) continue;
        if (phase != kPhase2D && m_world_location != -1) glUniformMatrix4fv(m_world_location, 1, GL_FALSE, e.world.m);
        if (!UpdateScissor(e.scissor, e.box)) continue;
        if (phase == kPhase2D) {
            // 2D stays without the depth test whatever the entry asked for.
            if (mesh->HasTriangles()) {
                // The program is switched only when the kind changes. A mesh with triangles and
                // edges followed by one with triangles prepares three times: textured, coloured,
                // textured.
                if (current != kPhase2DTextured) PrepareDraw(current = kPhase2DTextured, vp, camera);
                mesh->DrawTriangles(m_white_texture);
            }
            if (mesh->HasEdges()) {
                if (current != kPhase2DColoured) PrepareDraw(current = kPhase2DColoured, vp, camera);
                mesh->DrawEdges();
            }
            continue;
        }
        UpdateDepthTest(e.depth);
        if (phase == kPhaseLit || phase == kPhase2DTextured) mesh->DrawTriangles(m_white_texture);
        else mesh->DrawEdges();
    }
}

// Returns false when the clip box is empty and the mesh should be skipped; the scissor state is
// then left as it was.
bool GlDrawGx::UpdateScissor(bool flag, const BBox2D<float, false>& box)
{
    if (!flag) {
        if (m_scissor_active) {
            m_scissor_active = false;
            glDisable(GL_SCISSOR_TEST);
        }
        return true;
    }
    const float w = box.max.x - box.min.x, h = box.max.y - box.min.y;
    // Written as a negated comparison so that a NaN size is rejected too.
    if (!(w > 0) || !(h > 0)) return false;
    // The active flag is part of the test because m_scissor_box keeps its old value after the
    // scissor is switched off.
    const bool same = m_scissor_active && box.min.x == m_scissor_box.min.x && box.min.y == m_scissor_box.min.y &&
                      box.max.x == m_scissor_box.max.x && box.max.y == m_scissor_box.max.y;
    if (!same) {
        // GL takes a corner and a size, each truncated on its own: x from 10.6 to 50.2 gives start
        // 10 and width 39, covering columns 10 to 48.
        glScissor(Truncate(box.min.x), Truncate(box.min.y), Truncate(w), Truncate(h));
        glEnable(GL_SCISSOR_TEST);
        m_scissor_active = true;
        m_scissor_box = box;
    }
    return true;
}

void GlDrawGx::UpdateDepthTest(bool flag)
{
    if (flag != m_depth_state) SetDepthTest(flag);
}

bool GlDrawGx::ReadPixels(int x, int y, int w, int h, void* out, e_ColorChannelsOrder order)
{
    if (!out || w <= 0 || h <= 0 || (order != ColorChannels_RGB && order != ColorChannels_BGR)) return false;
    // GL calls have no defined effect without a current context, so this must come before the
    // first of them.
    if (!glfwGetCurrentContext()) return false;
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_TRUE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_IMAGE_HEIGHT, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    // Rows are packed without padding, so out must hold w * h * 3 bytes: 5 x 2 pixels need 30,
    // where an alignment of 4 would pad each 15-byte row to 16. The bottom row comes first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, order == ColorChannels_RGB ? GL_RGB : GL_BGR, GL_UNSIGNED_BYTE, out);
    return true;
}
