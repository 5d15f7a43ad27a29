// The OpenGL draw list: four shader programs from five sources (lit and unlit 3D, textured and
// coloured 2D), the list of entries, the current target and the cached scissor and depth state.
// Every call needs the context it was made in current.
//
// 2D entries (DrawToScreen without a camera) are never depth-tested; the cached depth flag always
// equals the context's state. Triangles without a texture sample the list's 1 x 1 white texture.
// Back faces stay culled in 2D too: the toolkit winds its quads counter-clockwise (y upward).
#pragma once

#include "core/foundation/Bbox.h"
#include "core/gx/DrawGx.h"
#include "core/gx/RenderTargetGx.h"
#include "platform/opengl/GlHeaders.h"

class GlMeshGx;

class GlDrawGx : public DrawGx {
public:
    // What one drawing pass draws; kPhase2D lets each mesh pick 3 for triangles, 4 for edges.
    enum e_RenderPhase : int {
        kPhaseLit = 1,
        kPhaseUnlitEdges = 2,
        kPhase2DTextured = 3,
        kPhase2DColoured = 4,
        kPhase2D = 5
    };
    // The shader sources, in the order 2D vertex, unlit 3D vertex, lit 3D vertex, colour
    // fragment, textured fragment.
    static const char* const kShaderSources[5];

    struct s_RenderMesh {
        MeshGx* mesh;
        Mat4<float> world;
        bool scissor;
        BBox2D<float, false> box;
        bool depth;
    };

    GlDrawGx();
    ~GlDrawGx() override;

    // The int argument is unused.
    void AddToList(MeshGx* mesh, int unused) override;
    void AddToList(MeshGx* mesh, Mat4<float>& world, int unused) override;
    void ResetList() override { m_list.Reset(); }
    void EnableDepthTest(bool on) override { m_depth_flag = on; }
    void SetTarget(SSlave<RenderTargetGx> target) override;
    void ClearTarget(bool colour, bool depth, bool stencil) override;
    // An empty viewport draws nothing.
    void DrawToScreen(const ViewportGx& vp, const CameraGx* camera) override;
    // Reads the current read framebuffer; false without a current context.
    bool ReadPixels(int x, int y, int w, int h, void* out, e_ColorChannelsOrder order) override;

    // A shader of the given kind, or 0 after logging "GlError, cannot compile shader: " and the
    // compiler's log (the clear colour then turns red, alpha 0).
    static GLuint CompileShader(const char* source, GLenum kind);
    // A linked program, or 0 after logging "GlError, cannot link shader: " and the linker's log.
    static GLuint LinkProgram(GLuint vertex, GLuint fragment);

    int Count() const { return m_list.Count(); }
    const s_RenderMesh* Entry(int i) const { return m_list[i]; }

    // Programs (0: none) and their uniform locations.
    GLuint m_lit = 0, m_unlit = 0, m_tex2d = 0, m_col2d = 0;
    GLint m_lit_world = -1, m_lit_view_proj = -1, m_lit_ambient = -1, m_lit_light = -1;
    GLint m_unlit_world = -1, m_unlit_view_proj = -1;
    GLint m_tex2d_transform = -1, m_tex2d_sampler = -1, m_col2d_transform = -1;
    GLuint m_white_texture = 0;

private:
    void PrepareDraw(e_RenderPhase phase, const ViewportGx& vp, const CameraGx* camera);
    void DrawMeshes(e_RenderPhase phase, const ViewportGx& vp, const CameraGx* camera);
    bool UpdateScissor(bool flag, const BBox2D<float, false>& box);
    void UpdateDepthTest(bool flag);
    void SetDepthTest(bool on);

    GLint m_world_location = -1;
    Container<s_RenderMesh> m_list;
    SSlave<RenderTargetGx> m_target;
    bool m_scissor_active = false;
    BBox2D<float, false> m_scissor_box{};
    // Stamped into new entries.
    bool m_depth_flag = false;
    // The context's depth test while drawing.
    bool m_depth_state = false;
};
