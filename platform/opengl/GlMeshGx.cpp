// GlMeshGx: vertex and index uploads, the attribute layouts and the triangle and edge draws.
#include "platform/opengl/GlMeshGx.h"

#include "core/gx/MaterialGx.h"
#include "platform/opengl/GlTextureGx.h"

#include <cstdint>

namespace {

const void* Offset(uint32_t bytes) { return reinterpret_cast<const void*>(uintptr_t(bytes)); }

void Unbind()
{
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Uploads n vertices of stride bytes into the vertex-array object and buffer (made when
// missing), describing the attributes again when the layout changed.
void Upload(uint32_t& vao, uint32_t& vbo, uint32_t& knownLayout, const void* v, int n, uint32_t stride, uint32_t layout)
{
    if (!vao) glGenVertexArrays(1, &vao);
    if (!vbo) glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(int64_t(n) * stride), n > 0 ? v : nullptr, GL_STATIC_DRAW);
    if (layout != knownLayout) {
        knownLayout = layout;
        GlDescribeLayout(layout, stride);
    }
}

}  // namespace

void GlDescribeLayout(uint32_t layout, uint32_t stride)
{
    GLint maxAttribs = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttribs);
    for (GLint i = 0; i < maxAttribs; ++i) glDisableVertexAttribArray(GLuint(i));
    const GLsizei s = GLsizei(stride);
    uint32_t at = 0;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, Offset(at));
    at += 12;
    if (layout & GlMeshGx::kLayoutNormal) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, Offset(at));
        at += 12;
    }
    if (layout & GlMeshGx::kLayoutColor) {
        // The ARGB word's bytes in memory are B, G, R, A: GL_BGRA hands the shader R, G, B, A.
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, Offset(at));
        at += 4;
    }
    if (layout & GlMeshGx::kLayoutUV) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, s, Offset(at));
    }
}

GlMeshGx::~GlMeshGx()
{
    // A mesh that never uploaded has no names and needs no context.
    if (!m_tri_vao && !m_edge_vao) return;
    const GLuint buffers[3] = {m_tri_vbo, m_index_buffer, m_edge_vbo};
    const GLuint arrays[2] = {m_tri_vao, m_edge_vao};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(2, arrays);
}

void GlMeshGx::UploadTriangles(const void* v, int n, uint32_t stride, uint32_t layout)
{
    if (n < 0) {
        m_tri_count = 0;
        return;
    }
    Upload(m_tri_vao, m_tri_vbo, m_tri_layout, v, n, stride, layout);
    // A plain upload drops the index buffer (deleting it while the array object is bound also
    // detaches it from that object).
    if (m_index_buffer) {
        glDeleteBuffers(1, &m_index_buffer);
        m_index_buffer = 0;
        m_index_count = 0;
    }
    m_tri_count = uint32_t(n);
    m_tri_stride = stride;
    Unbind();
}

void GlMeshGx::SetTriangles(const s_GxVert_PosNormCol* v, int n)
{
    UploadTriangles(v, n, sizeof(s_GxVert_PosNormCol), kLayoutPosNormCol);
}

void GlMeshGx::SetTriangles(const s_GxVert_PosColUV* v, int n)
{
    UploadTriangles(v, n, sizeof(s_GxVert_PosColUV), kLayoutPosColUV);
}

void GlMeshGx::SetTriangles(const s_GxVert_PosCol* v, int n)
{
    UploadTriangles(v, n, sizeof(s_GxVert_PosCol), kLayoutPosCol);
}

void GlMeshGx::SetTriangles(const s_GxVert_PosNormCol* v, int n, int* index, int nIndex)
{
    // Indices outside the vertices would make the driver read outside the buffer.
    bool sound = n >= 0 && nIndex >= 0 && nIndex % 3 == 0 && (nIndex == 0 || index);
    for (int i = 0; sound && i < nIndex; ++i) sound = index[i] >= 0 && index[i] < n;
    if (!sound) {
        m_tri_count = 0;
        return;
    }
    Upload(m_tri_vao, m_tri_vbo, m_tri_layout, v, n, sizeof(s_GxVert_PosNormCol), kLayoutPosNormCol);
    if (!m_index_buffer) glGenBuffers(1, &m_index_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(int64_t(nIndex) * 4), nIndex > 0 ? index : nullptr,
                 GL_STATIC_DRAW);
    m_tri_count = uint32_t(n);
    m_tri_stride = sizeof(s_GxVert_PosNormCol);
    m_index_count = uint32_t(nIndex);
    Unbind();
}

void GlMeshGx::SetEdges(const s_GxVert_PosCol* v, int n)
{
    if (n < 0) {
        m_edge_count = 0;
        return;
    }
    Upload(m_edge_vao, m_edge_vbo, m_edge_layout, v, n, sizeof(s_GxVert_PosCol), kLayoutPosCol);
    m_edge_count = uint32_t(n);
    m_edge_stride = sizeof(s_GxVert_PosCol);
    Unbind();
}

void GlMeshGx::DrawTriangles(GLuint fallbackTexture) const
{
    if (!HasTriangles()) return;
    glBindVertexArray(m_tri_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_tri_vbo);
    if (m_index_buffer) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_index_buffer);
    GLuint texture = fallbackTexture;
    if (m_material)
        if (const GlTextureGx* t = dynamic_cast<const GlTextureGx*>(m_material->m_texture))
            if (t->Name()) texture = t->Name();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (m_index_buffer) glDrawElements(GL_TRIANGLES, GLsizei(m_index_count), GL_UNSIGNED_INT, nullptr);
    else glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_tri_count));
    Unbind();
}

void GlMeshGx::DrawEdges() const
{
    if (!HasEdges()) return;
    glBindVertexArray(m_edge_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_edge_vbo);
    glDrawArrays(GL_LINES, 0, GLsizei(m_edge_count));
    Unbind();
}
