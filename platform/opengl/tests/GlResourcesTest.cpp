// The OpenGL device's set-up, programs and vertex layouts; mesh, texture and render-target
// uploads and their refusals; the pixel read-back.
#include "GlFixtures.h"

#include "core/foundation/Log.h"
#include "core/gx/WndGx.h"
#include "platform/opengl/GlGxBackend.h"
#include "testing/host/TestSysIO.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class GlDevice : public GlPixelTest {};

struct AttribState {
    GLint enabled, size, type, normalized, stride;
    GLintptr offset;
};

// Reads the description of one attribute from the vertex array object bound at the time, so the
// caller has to bind the mesh's object first.
AttribState Attrib(GLuint location)
{
    AttribState a{};
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
    void* p = nullptr;
    glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &p);
    // With a vertex buffer attached, the pointer that GL returns is a byte offset into that
    // buffer, not an address.
    a.offset = GLintptr(reinterpret_cast<uintptr_t>(p));
    return a;
}

}  // namespace

TEST_F(GlDevice, ConstructionSetsTheClearColourCullingAndPolygonOffset)
{
    // The fixture has already made one device, so the state may hold the expected values. Setting
    // others first means that the constructor below has to establish them itself.
    glClearColor(0, 0, 0, 0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    const GlDrawGx device;
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[1], 0.05f);
    EXPECT_EQ(clear[2], 0.1f);
    EXPECT_EQ(clear[3], 1.0f);
    GLfloat depth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(depth, 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint cull = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    EXPECT_EQ(cull, GL_BACK);
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    GLfloat factor = 0, units = 0;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_EQ(units, 1.0f);
}

TEST_F(GlDevice, ProgramsTakeTheAttributeLocationsAndUniformsOfTheSources)
{
    // 17 is the length of the version line, so this compares just the start of each source.
    for (const char* source : GlDrawGx::kShaderSources) EXPECT_EQ(std::strncmp(source, "#version 330 core", 17), 0);
    ASSERT_TRUE(m_draw->m_lit && m_draw->m_unlit && m_draw->m_tex2d && m_draw->m_col2d);
    struct Input {
        GLuint program;
        const char* name;
        GLint location;
    } const inputs[] = {{m_draw->m_lit, "in_pos", 0},     {m_draw->m_lit, "in_norm", 1},
                        {m_draw->m_lit, "in_color", 2},   {m_draw->m_unlit, "in_pos", 0},
                        {m_draw->m_unlit, "in_color", 2}, {m_draw->m_tex2d, "in_pos", 0},
                        {m_draw->m_tex2d, "in_color", 2}, {m_draw->m_tex2d, "in_uv", 3}};
    for (const Input& in : inputs) EXPECT_EQ(glGetAttribLocation(in.program, in.name), in.location) << in.name;
    EXPECT_EQ(glGetFragDataLocation(m_draw->m_lit, "out_color"), 0);
    EXPECT_EQ(glGetFragDataLocation(m_draw->m_tex2d, "out_color"), 0);
    // GL reports -1 for a uniform that the linked program does not use or does not know by that
    // name.
    for (GLint location : {m_draw->m_lit_world, m_draw->m_lit_view_proj, m_draw->m_lit_ambient, m_draw->m_lit_light,
                           m_draw->m_unlit_world, m_draw->m_unlit_view_proj, m_draw->m_tex2d_transform,
                           m_draw->m_tex2d_sampler, m_draw->m_col2d_transform})
        EXPECT_NE(location, -1);

    // The lit phase's light.
    GlCameraGx camera;
    LookFromZ(camera);
    GlMeshGx mesh;
    const auto tri = LitTriangle(1, 0xFF606060u);
    mesh.SetTriangles(tri.data(), 3);
    m_draw->AddToList(&mesh, 0);
    // The light is set while a lit mesh is drawn, so the uniforms are read back after a draw.
    Draw(&camera);
    GLfloat ambient[3] = {}, light[3] = {};
    glGetUniformfv(m_draw->m_lit, m_draw->m_lit_ambient, ambient);
    glGetUniformfv(m_draw->m_lit, m_draw->m_lit_light, light);
    for (GLfloat a : ambient) EXPECT_EQ(a, 0.5f);
    // The direction is (1, 2, 3) scaled to unit length: 1 / sqrt(14) = 0.26726124, and twice and
    // three times that for y and z.
    EXPECT_NEAR(light[0], 0.26726124f, 1e-7);
    EXPECT_NEAR(light[1], 0.5345225f, 1e-7);
    EXPECT_NEAR(light[2], 0.8017837f, 1e-7);
}

TEST_F(GlDevice, ABrokenSourceIsLoggedAndGivesNoShader)
{
    TempHome home;
    const std::string log = home / "gl.log";
    // The log path is a global, so it is saved here and put back right after the compile, before
    // the first ASSERT that could leave the test early.
    const Path<char> previous = g_log_path;
    g_log_path.SetString(log.c_str());
    EXPECT_EQ(GlDrawGx::CompileShader("#version 330 core\nvoid main() { broken }\n", GL_FRAGMENT_SHADER), 0u);
    g_log_path = previous;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string prefix = "GlError, cannot compile shader: \n";
    // The log must be longer than the prefix, which means that the compiler's message follows it.
    ASSERT_GT(text.str().size(), prefix.size());
    EXPECT_EQ(text.str().substr(0, prefix.size()), prefix);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // A failed compile also changes the clear colour, to full red with alpha 0, so the failure
    // shows on screen as well.
    EXPECT_EQ(clear[0], 1.0f);
    EXPECT_EQ(clear[3], 0.0f);
}

TEST_F(GlDevice, EachLayoutDescribesItsAttributes)
{
    // Colour is four normalised bytes read as B, G, R, A (size GL_BGRA).
    GlMeshGx mesh;
    const s_GxVert_PosNormCol lit[3] = {};
    const s_GxVert_PosColUV uv[3] = {};
    const s_GxVert_PosCol flat[3] = {};
    struct Case {
        uint32_t layout, stride;
        GLintptr normal, colour, texcoord;  // -1: disabled
    } const cases[] = {{7, 28, 12, 24, -1}, {13, 24, -1, 12, 16}, {5, 16, -1, 12, -1}, {7, 28, 12, 24, -1}};
    for (const Case& c : cases) {
        if (c.layout == 7) mesh.SetTriangles(lit, 3);
        else if (c.layout == 13) mesh.SetTriangles(uv, 3);
        else mesh.SetTriangles(flat, 3);
        EXPECT_EQ(mesh.m_tri_layout, c.layout);
        EXPECT_EQ(mesh.m_tri_stride, c.stride);
        // Attrib queries the bound object, so the mesh's own has to be current here.
        glBindVertexArray(mesh.m_tri_vao);
        const AttribState pos = Attrib(0), norm = Attrib(1), col = Attrib(2), tex = Attrib(3);
        EXPECT_TRUE(pos.enabled && pos.size == 3 && pos.type == GL_FLOAT && pos.offset == 0);
        EXPECT_EQ(pos.stride, GLint(c.stride));
        // A disabled attribute may still hold the offset of an earlier layout, so -1 stands in for
        // it.
        EXPECT_EQ(norm.enabled ? norm.offset : -1, c.normal) << c.layout;
        EXPECT_EQ(col.offset, c.colour) << c.layout;
        EXPECT_TRUE(col.enabled && col.size == GL_BGRA && col.type == GL_UNSIGNED_BYTE && col.normalized);
        EXPECT_EQ(tex.enabled ? tex.offset : -1, c.texcoord) << c.layout;
        glBindVertexArray(0);
    }
    // Edges have a layout and stride of their own, apart from those of the triangles.
    mesh.SetEdges(flat, 2);
    EXPECT_EQ(mesh.m_edge_layout, 5u);
    EXPECT_EQ(mesh.m_edge_stride, 16u);
    EXPECT_TRUE(mesh.HasEdges());
}

TEST_F(GlDevice, UnsoundUploadsLeaveNoTriangles)
{
    const s_GxVert_PosNormCol v[3] = {};
    struct Case {
        int n;
        std::vector<int> index;
        int nIndex;
    } const cases[] = {{3, {0, 1, 3}, 3}, {3, {0, 1, -1}, 3}, {3, {0, 1}, 2}, {3, {0, 1, 2}, -3}, {-1, {}, 0}};
    for (const Case& c : cases) {
        GlMeshGx mesh;
        // A sound upload comes first, so that the refused one has something to remove. Keeping the
        // old triangles would fail the check below.
        mesh.SetTriangles(v, 3);
        ASSERT_TRUE(mesh.HasTriangles());
        // The upload takes a pointer to non-const indices, and the case table is const.
        std::vector<int> index = c.index;
        mesh.SetTriangles(v, c.n, index.data(), c.nIndex);
        EXPECT_FALSE(mesh.HasTriangles()) << c.n << " " << c.nIndex;
    }
    GlMeshGx mesh;
    mesh.SetTriangles(v, 3);
    mesh.SetTriangles(v, -3);
    EXPECT_FALSE(mesh.HasTriangles());
    mesh.SetEdges(reinterpret_cast<const s_GxVert_PosCol*>(v), 2);
    mesh.SetEdges(reinterpret_cast<const s_GxVert_PosCol*>(v), -2);
    EXPECT_FALSE(mesh.HasEdges());
    // Reset keeps the buffers, which the next upload reuses.
    mesh.SetTriangles(v, 3);
    // An unchanged buffer name after reset and upload shows that the buffer was reused and not
    // created anew.
    const uint32_t vbo = mesh.m_tri_vbo;
    mesh.ResetTriangles();
    EXPECT_FALSE(mesh.HasTriangles());
    mesh.SetTriangles(v, 3);
    EXPECT_EQ(mesh.m_tri_vbo, vbo);
    // An empty list entry is not added.
    GlMeshGx empty;
    m_draw->AddToList(&empty, 0);
    EXPECT_EQ(m_draw->Count(), 0);
    m_draw->AddToList(&mesh, 7);
    ASSERT_EQ(m_draw->Count(), 1);
    // The entry gets an identity world matrix: indices 0, 5, 10 and 15, the multiples of 5, are
    // the diagonal.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m_draw->Entry(0)->world.m[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

TEST_F(GlDevice, TexturesBeyondTheLimitsAreRefusedAndKeepTheOldImage)
{
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    GlTextureGx texture;
    const unsigned texel = 0xFF000000u;
    ASSERT_TRUE(texture.Create32bitARGB(1, 1, &texel));
    const GLuint name = texture.Name();
    // Zero, one past the limit of the device, and a value that would turn into -1 as a signed GL
    // size. Each is tried both as width and as height.
    for (unsigned w : {0u, unsigned(max) + 1, 0xFFFFFFFFu}) {
        EXPECT_FALSE(texture.Create32bitARGB(w, 1, nullptr)) << w;
        EXPECT_FALSE(texture.Create32bitARGB(1, w, nullptr)) << w;
    }
    // Refusal must come before the old texture is touched: its name and size are still there, also
    // after the failed file loads below.
    EXPECT_EQ(texture.Name(), name);
    EXPECT_EQ(texture.Width(), 1u);
    const std::string missing = ::testing::TempDir() + "kaldo_no_such.png";
    EXPECT_FALSE(texture.CreateFromFile(missing.c_str()));
    EXPECT_FALSE(texture.CreateFromFile(nullptr));
    EXPECT_EQ(texture.Name(), name);
    texture.Destroy();
    EXPECT_EQ(texture.Name(), 0u);
    EXPECT_EQ(texture.Height(), 0u);
}

TEST_F(GlDevice, ReadPixelsWritesThreeTightBytesAPixelAndRefusesBadRequests)
{
    // 3 x 2 pixels take 18 bytes, and the nineteenth is a guard. With GL's default row alignment
    // of 4, the 9-byte rows would be padded to 12 and the second would run to byte 21.
    std::vector<unsigned char> out(19, 0xCD);
    EXPECT_TRUE(m_draw->ReadPixels(0, 0, 3, 2, out.data(), ColorChannels_BGR));
    EXPECT_EQ(std::count(out.begin(), out.begin() + 18, 0), 18);
    EXPECT_EQ(out[18], 0xCD);
    struct Case {
        int w, h, order;
    } const refused[] = {{0, 2, 0}, {3, 0, 1}, {-3, 2, 0}, {3, 2, 2}, {3, 2, -1}};
    for (const Case& c : refused) {
        std::vector<unsigned char> b(19, 0xCD);
        EXPECT_FALSE(m_draw->ReadPixels(0, 0, c.w, c.h, b.data(), e_ColorChannelsOrder(c.order)));
        // A refused read must leave all 19 bytes as they were.
        EXPECT_EQ(std::count(b.begin(), b.end(), 0xCD), 19);
    }
    EXPECT_FALSE(m_draw->ReadPixels(0, 0, 1, 1, nullptr, ColorChannels_RGB));
    // Without a current context.
    GLFWwindow* window = glfwGetCurrentContext();
    glfwMakeContextCurrent(nullptr);
    EXPECT_FALSE(m_draw->ReadPixels(0, 0, 3, 2, out.data(), ColorChannels_RGB));
    glfwMakeContextCurrent(window);
}

TEST_F(GlDevice, RenderTargetsInitOnceAndResizeTheirAttachments)
{
    GlRenderTargetGx& t = m_target;
    EXPECT_TRUE(t.IsInitialized());
    EXPECT_FALSE(t.Init(64, 64, true));
    // The names are kept to tell later whether a resize reused an object or replaced it.
    const GLuint fbo = t.m_framebuffer, colour = t.m_texture.Name(), depth = t.m_depth_buffer;
    EXPECT_EQ(t.GetTexture(), &t.m_texture);
    EXPECT_EQ(t.m_texture.Width(), 64u);
    // Resizing to the present size succeeds without making new attachments, so both names stay the
    // same.
    EXPECT_TRUE(t.Resize(64, 64));
    EXPECT_EQ(t.m_texture.Name(), colour);
    EXPECT_EQ(t.m_depth_buffer, depth);

    // Drawn white, resized, cleared: nothing of the old contents is left.
    GlMeshGx mesh;
    const auto quad = FlatQuad(0, 0, 64, 64, 0xFFFFFFFFu);
    mesh.SetTriangles(quad.data(), 6);
    m_draw->AddToList(&mesh, 0);
    Draw();
    EXPECT_EQ(Pixel(1, 1), (Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(t.Resize(32, 32));
    // The framebuffer object survives a real resize; its attachments take the new size.
    EXPECT_EQ(t.m_framebuffer, fbo);
    EXPECT_NE(t.m_depth_buffer, 0u);
    EXPECT_EQ(t.m_texture.Width(), 32u);
    EXPECT_EQ(t.m_texture.Height(), 32u);
    SSlave<RenderTargetGx> handle;
    handle = &t;
    m_draw->SetTarget(handle);
    m_draw->ClearTarget(true, true, false);
    // Filled with a nonzero byte, so that the 3072 zeros counted below must come from the read.
    std::vector<unsigned char> back(32 * 32 * 3, 0xCD);
    ASSERT_TRUE(m_draw->ReadPixels(0, 0, 32, 32, back.data(), ColorChannels_RGB));
    EXPECT_EQ(std::count(back.begin(), back.end(), 0), 32 * 32 * 3);
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, t.m_texture.Name());
    // Asks GL itself for the width of level 0, which shows that the storage changed and not just
    // the numbers kept by the texture object.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 32);

    // Refused sizes keep the target; a target never initialised cannot resize.
    EXPECT_FALSE(t.Resize(0, 32));
    EXPECT_EQ(t.m_width, 32);
    GlRenderTargetGx fresh;
    EXPECT_FALSE(fresh.Resize(8, 8));
    // A failed Init leaves the target uninitialised, so the valid Init that follows is still
    // accepted.
    EXPECT_FALSE(fresh.Init(0, 8, false));
    EXPECT_FALSE(fresh.IsInitialized());
    ASSERT_TRUE(fresh.Init(8, 4, false));
    // The last argument of Init asks for depth; without it no depth buffer is made.
    EXPECT_EQ(fresh.m_depth_buffer, 0u);
    // Unit 9 leaves the active unit as it is.
    glActiveTexture(GL_TEXTURE2);
    fresh.UseAsColorTexture(9);
    GLint unit = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(unit, GL_TEXTURE2);
    EXPECT_EQ(GLuint(bound), fresh.m_texture.Name());
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(GlDevice, TheBackendMakesTheOpenGLResourcesStartsGlfwAndHasNoWindow)
{
    const s_GxBackend& table = GlGxBackend();
    EXPECT_EQ(table.window, nullptr);
    EXPECT_TRUE(table.init && table.done);
    // The factories of the base classes go through the backend in use, so the casts below check
    // which concrete type each one produced.
    std::unique_ptr<DrawGx> draw(DrawGx::MakeNew());
    std::unique_ptr<MeshGx> mesh(MeshGx::MakeNew());
    std::unique_ptr<TextureGx> texture(TextureGx::MakeNew());
    std::unique_ptr<RenderTargetGx> target(RenderTargetGx::MakeNew());
    std::unique_ptr<CameraGx> camera(CameraGx::MakeNew());
    std::unique_ptr<ViewportGx> viewport(ViewportGx::MakeNew());
    EXPECT_NE(dynamic_cast<GlDrawGx*>(draw.get()), nullptr);
    EXPECT_NE(dynamic_cast<GlMeshGx*>(mesh.get()), nullptr);
    EXPECT_NE(dynamic_cast<GlTextureGx*>(texture.get()), nullptr);
    EXPECT_NE(dynamic_cast<GlRenderTargetGx*>(target.get()), nullptr);
    EXPECT_NE(dynamic_cast<GlCameraGx*>(camera.get()), nullptr);
    EXPECT_NE(dynamic_cast<GlViewportGx*>(viewport.get()), nullptr);
    // The start-up (GLFW is already up here) reports GLFW's errors through the toolkit's handler.
    EXPECT_TRUE(GxInit());
    // GLFW can report the current handler only by replacing it: the call returns the old one.
    // Passing null therefore also leaves GLFW without a handler afterwards.
    GLFWerrorfun previous = glfwSetErrorCallback(nullptr);
    EXPECT_EQ(previous, &GlfwErrorHandler);
}
