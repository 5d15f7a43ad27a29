// The OpenGL mesh: triangles (optionally indexed) and edges in vertex buffers with their own
// vertex-array objects. Buffers are made on the first upload and reused; the vertex attributes
// are described again only when the layout changes.
#pragma once

#include "core/gx/MeshGx.h"
#include "platform/opengl/GlHeaders.h"

#include <cstdint>

class GlMeshGx : public MeshGx {
public:
    // Layout bits; every layout has a position.
    enum : uint32_t { kLayoutPosition = 1, kLayoutNormal = 2, kLayoutColor = 4, kLayoutUV = 8 };
    enum : uint32_t {
        kLayoutPosNormCol = kLayoutPosition | kLayoutNormal | kLayoutColor,
        kLayoutPosColUV = kLayoutPosition | kLayoutColor | kLayoutUV,
        kLayoutPosCol = kLayoutPosition | kLayoutColor
    };

    GlMeshGx() = default;
    ~GlMeshGx() override;

    // Uploads of n vertices (a negative n uploads nothing and leaves no triangles or edges).
    void SetTriangles(const s_GxVert_PosNormCol* v, int n) override;
    void SetTriangles(const s_GxVert_PosColUV* v, int n) override;
    void SetTriangles(const s_GxVert_PosCol* v, int n) override;
    // Indexed triangles: nIndex a multiple of 3, every index in [0, n); otherwise nothing is
    // uploaded and the mesh has no triangles.
    void SetTriangles(const s_GxVert_PosNormCol* v, int n, int* index, int nIndex) override;
    void SetEdges(const s_GxVert_PosCol* v, int n) override;
    void ResetTriangles() override { m_tri_count = 0; }
    void ResetEdges() override { m_edge_count = 0; }
    bool HasTriangles() const override { return m_tri_count != 0 && m_tri_vbo != 0; }
    bool HasEdges() const override { return m_edge_count != 0 && m_edge_vbo != 0; }

    // Draws the triangles with the material's texture on unit 0, or with fallbackTexture when the
    // mesh has none.
    void DrawTriangles(GLuint fallbackTexture) const;
    void DrawEdges() const;

    uint32_t m_tri_vao = 0, m_tri_vbo = 0, m_index_buffer = 0;
    uint32_t m_tri_stride = 0, m_tri_layout = 0, m_tri_count = 0, m_index_count = 0;
    uint32_t m_edge_vao = 0, m_edge_vbo = 0;
    uint32_t m_edge_stride = 0, m_edge_layout = 0, m_edge_count = 0;

private:
    void UploadTriangles(const void* v, int n, uint32_t stride, uint32_t layout);
};

// Describes the vertex attributes of layout (locations 0 position, 1 normal, 2 colour as four
// normalised bytes in B, G, R, A order, 3 texture coordinate) on the bound vertex-array object
// and array buffer, after disabling every attribute array.
void GlDescribeLayout(uint32_t layout, uint32_t stride);
