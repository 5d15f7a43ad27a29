// The software drawing device of the Cinema 4D build: meshes keep their vertex lists in memory and
// the device draws only the position-colour edges, one segment per vertex pair, into the pixels of
// the current render target's texture (0xAARRGGBB, row 0 at the bottom). Triangles are kept and
// reported but draw nothing; the scissor box only decides whether a queued mesh is drawn at all.
//
// Mapping of an edge vertex into the viewport box (x0, y0, x1 - 1, y1 - 1), centred, scale half
// the shorter side h: without a camera ((x * 2 / width - 1) * h + cx, likewise y); with a camera
// the clip x and y of view-projection x world x (p, 1), without division by w.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/foundation/Mat4.h"
#include "core/gx/DrawGx.h"
#include "core/gx/MeshGx.h"
#include "core/gx/RenderTargetGx.h"

#include <cstdint>

class SfDrawGx;
class SfRenderTargetGx;

class SfMeshGx : public MeshGx {
public:
    enum : int { kFormatPosNormCol = 7, kFormatPosColUV = 13, kFormatPosCol = 5 };

    // Each setter empties its own list and copies n vertices (nothing for n <= 0); the indexed
    // form ignores its indices.
    void SetTriangles(const s_GxVert_PosNormCol* v, int n) override;
    void SetTriangles(const s_GxVert_PosColUV* v, int n) override;
    void SetTriangles(const s_GxVert_PosCol* v, int n) override;
    void SetTriangles(const s_GxVert_PosNormCol* v, int n, int* index, int nIndex) override;
    void SetEdges(const s_GxVert_PosCol* v, int n) override;
    // Counts to 0, storage kept.
    void ResetTriangles() override;
    void ResetEdges() override;
    bool HasTriangles() const override;
    bool HasEdges() const override;

    // Triangles draw nothing: answers HasTriangles.
    bool DrawTriangles(SfDrawGx& device) const;
    // Hands the position-colour edges to the device; answers HasEdges.
    bool DrawEdges(SfDrawGx& device) const;

    DynamicArray<s_GxVert_PosNormCol> m_tri_pnc;
    DynamicArray<s_GxVert_PosColUV> m_tri_pcu;
    DynamicArray<s_GxVert_PosCol> m_tri_pc;
    DynamicArray<int> m_tri_index;
    int m_tri_format = 0;
    DynamicArray<s_GxVert_PosNormCol> m_edge_pnc;
    DynamicArray<s_GxVert_PosColUV> m_edge_pcu;
    DynamicArray<s_GxVert_PosCol> m_edge_pc;
    DynamicArray<int> m_edge_index;
    int m_edge_format = 0;
};

// The drawing phases of DrawMeshes.
enum e_RenderPhase : int {
    RenderPhase_CameraTriangles = 1,
    RenderPhase_CameraEdges = 2,
    RenderPhase_ScreenTriangles = 3,
    RenderPhase_ScreenEdges = 4,
    RenderPhase_Screen = 5,
};

class SfDrawGx : public DrawGx {
public:
    struct s_RenderMesh {
        MeshGx* mesh = nullptr;
        Mat4<float> world;
        bool scissor = false;
        FltBox2 scissor_box;
        bool depth = false;
    };

    SfDrawGx();
    ~SfDrawGx() override;

    // A mesh with neither edges nor triangles is not listed; the list grows by step.
    void AddToList(MeshGx* mesh, int step) override;
    void AddToList(MeshGx* mesh, Mat4<float>& world, int step) override;
    void ResetList() override;
    void EnableDepthTest(bool on) override;
    // The given target, else the default one, else none.
    void SetTarget(SSlave<RenderTargetGx> target) override;
    // Clears the whole current target; the flags are not read.
    void ClearTarget(bool colour, bool depth, bool stencil) override;
    void DrawToScreen(const ViewportGx& vp, const CameraGx* camera) override;
    // Rows y..y + h - 1, bottom-up, 3 bytes a pixel; false without a current target. A rectangle
    // reaching outside the target is refused too.
    bool ReadPixels(int x, int y, int w, int h, void* out, e_ColorChannelsOrder order) override;

    void UpdateDepthTest(bool on) { EnableDepthTest(on); }
    void PrepareDraw(e_RenderPhase phase, const ViewportGx& vp, const CameraGx* camera);
    void DrawMeshes(e_RenderPhase phase, const ViewportGx& vp, const CameraGx* camera);
    // Segments of the vertex pairs (an odd last vertex ignored) in the first vertex's colour.
    void DrawEdges(const DynamicArray<s_GxVert_PosCol>& edges);
    // False when a set scissor box has no area (the item is skipped).
    bool UpdateScissor(bool on, const FltBox2& box);

    // The current target, or null.
    RenderTargetGx* CurrentTarget() const { return m_target.Obj(); }

    Container<s_RenderMesh> m_list;
    SSlave<RenderTargetGx> m_target;
    bool m_screen_space = false;
    const Mat4<float>* m_world = nullptr;
    const Mat4<float>* m_view_projection = nullptr;
    float m_scale_x = 0.0f, m_scale_y = 0.0f, m_offset_x = 0.0f, m_offset_y = 0.0f;
    bool m_scissor = false;
    FltBox2 m_scissor_box;
    bool m_depth = false;
    BBox2D<float, false> m_viewport_box;

private:
    void Append(MeshGx* mesh, const Mat4<float>& world, int step);
};

// One segment from a to b (their x and y) into pixels of a w x h target. Ends are truncated towards
// zero; the walk runs along the longer axis (x when dx > dy) from the smaller end up to, not
// including, the larger; pixels outside the target are skipped. A non-finite end draws nothing;
// an end beyond 4 * (w + h) is first clipped to that square along the segment's direction.
void SfRasterizeLine(unsigned int* pixels, int w, int h, const Vec4<float>& a, const Vec4<float>& b,
                     unsigned int colour);
// colour over dst: alpha 0 keeps dst, 255 stores colour, else each of blue, green and red
// (src * a + dst * (256 - a)) / 256 and alpha (a * a + dst alpha * (256 - a)) / 256.
unsigned int SfBlendPixel(unsigned int dst, unsigned int colour);
