// SfDrawGx, SfMeshGx, SfRasterizeLine: the software device and its line rasteriser.
#include "hosts/c4d/gx/SfDrawGx.h"

#include "core/gx/CameraGx.h"
#include "core/gx/ViewportGx.h"
#include "hosts/c4d/gx/SfResourcesGx.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Replaces the list's contents with n vertices from v. The order is empty, grow, check, copy, so a
// null v, an n of 0 or less, or a failed growth each leave an empty list and not a half-filled
// one. The copy is bytewise, so V must be a plain struct, and v must not overlap the list's own
// storage.
template <class V>
void CopyInto(DynamicArray<V>& list, const V* v, int n)
{
    list.ReAlloc(0);
    if (n <= 0 || !v) return;
    list.ReAlloc(n);
    // The count tells whether the growth worked; copying without this test could write past the
    // storage.
    if (list.m_count != n) {
        list.ReAlloc(0);
        return;
    }
    std::memcpy(static_cast<void*>(list.m_array), static_cast<const void*>(v), sizeof(V) * size_t(n));
}

void CopyBox(FltBox2& to, const FltBox2& from)
{
    to.min = from.min;
    to.max = from.max;
    to.set = from.set;
}

void ZeroBox(FltBox2& box)
{
    box.min = Vec2<float>(0, 0);
    box.max = Vec2<float>(0, 0);
    box.set = false;
}

// Clips the segment a..b to the square [-lim, lim]^2 along its direction (in double), one border
// at a time so that a clipped coordinate is the border itself; false when nothing is inside.
bool ClipToSquare(double& ax, double& ay, double& bx, double& by, double lim)
{
    // One bit per border crossed: 1 left, 2 right, 4 below, 8 above. The comparisons are strict,
    // so a coordinate lying exactly on a border counts as inside, which is what ends the loop once
    // it has been set to that border.
    auto code = [lim](double x, double y) {
        return (x < -lim ? 1 : x > lim ? 2 : 0) | (y < -lim ? 4 : y > lim ? 8 : 0);
    };
    int ca = code(ax, ay), cb = code(bx, by);
    for (int pass = 0; pass < 8 && (ca | cb); ++pass) {
        // A shared bit puts both ends beyond the same border, so no part of the segment can be
        // inside.
        if (ca & cb) return false;
        const int c = ca ? ca : cb;
        double x = 0.0, y = 0.0;
        // With lim 100, (-200, 0)..(200, 200) has codes 1 and 10. The first end moves to (-100,
        // 50), the second to (100, 150) and then to (0, 100), so the slope of one half is kept.
        // The divisor cannot be zero: the two ends lie on different sides of the border being cut,
        // or they would have shared its bit above.
        if (c & 3) {
            x = (c & 1) ? -lim : lim;
            y = ay + (by - ay) * ((x - ax) / (bx - ax));
        } else {
            y = (c & 4) ? -lim : lim;
            x = ax + (bx - ax) * ((y - ay) / (by - ay));
        }
        if (c == ca) {
            ax = x;
            ay = y;
            ca = code(ax, ay);
        } else {
            bx = x;
            by = y;
            cb = code(bx, by);
        }
    }
    // Rounding may leave an end a hair outside.
    ax = std::fmax(-lim, std::fmin(lim, ax));
    ay = std::fmax(-lim, std::fmin(lim, ay));
    bx = std::fmax(-lim, std::fmin(lim, bx));
    by = std::fmax(-lim, std::fmin(lim, by));
    return true;
}

}  // namespace

// ---- mesh ------------------------------------------------------------------------------------

void SfMeshGx::SetTriangles(const s_GxVert_PosNormCol* v, int n)
{
    CopyInto(m_tri_pnc, v, n);
    // The tag follows the last setter called, even one that left its list empty. The lists of the
    // other formats keep their vertices until ResetTriangles.
    m_tri_format = kFormatPosNormCol;
}

void SfMeshGx::SetTriangles(const s_GxVert_PosColUV* v, int n)
{
    CopyInto(m_tri_pcu, v, n);
    m_tri_format = kFormatPosColUV;
}

void SfMeshGx::SetTriangles(const s_GxVert_PosCol* v, int n)
{
    CopyInto(m_tri_pc, v, n);
    m_tri_format = kFormatPosCol;
}

void SfMeshGx::SetTriangles(const s_GxVert_PosNormCol* v, int n, int*, int) { SetTriangles(v, n); }

void SfMeshGx::SetEdges(const s_GxVert_PosCol* v, int n)
{
    CopyInto(m_edge_pc, v, n);
    m_edge_format = kFormatPosCol;
}

// Empties the lists of all formats, because HasTriangles answers true as long as one of them holds
// a vertex. The format tag stays as it was.
void SfMeshGx::ResetTriangles()
{
    m_tri_pnc.ReAlloc(0);
    m_tri_pcu.ReAlloc(0);
    m_tri_pc.ReAlloc(0);
    m_tri_index.ReAlloc(0);
}

void SfMeshGx::ResetEdges()
{
    m_edge_pnc.ReAlloc(0);
    m_edge_pcu.ReAlloc(0);
    m_edge_pc.ReAlloc(0);
    m_edge_index.ReAlloc(0);
}

bool SfMeshGx::HasTriangles() const { return m_tri_pnc.m_count > 0 || m_tri_pcu.m_count > 0 || m_tri_pc.m_count > 0; }

bool SfMeshGx::HasEdges() const { return m_edge_pnc.m_count > 0 || m_edge_pcu.m_count > 0 || m_edge_pc.m_count > 0; }

bool SfMeshGx::DrawTriangles(SfDrawGx&) const { return HasTriangles(); }

bool SfMeshGx::DrawEdges(SfDrawGx& device) const
{
    if (!HasEdges()) return false;
    device.DrawEdges(m_edge_pc);
    return true;
}

// ---- device ----------------------------------------------------------------------------------

SfDrawGx::SfDrawGx()
{
    ZeroBox(m_scissor_box);
    m_viewport_box.min = Vec2<float>(0, 0);
    m_viewport_box.max = Vec2<float>(0, 0);
    m_viewport_box.set = false;
}

SfDrawGx::~SfDrawGx()
{
    m_target = SSlave<RenderTargetGx>();
    m_list.ResetMem();
}

// Queues a mesh together with the state it must be drawn with. World matrix, scissor box and depth
// flag are taken now, so later changes to the device do not reach items already queued. The mesh
// itself is kept as a plain pointer and its vertices are read at draw time, so it must outlive the
// item.
void SfDrawGx::Append(MeshGx* mesh, const Mat4<float>& world, int step)
{
    if (!mesh || (!mesh->HasEdges() && !mesh->HasTriangles())) return;
    s_RenderMesh* item = new (std::nothrow) s_RenderMesh();
    // Out of memory drops the mesh from the list without telling the caller.
    if (!item) return;
    item->mesh = mesh;
    item->world = world;
    if (const FltBox2* top = TopScissor()) {
        item->scissor = true;
        CopyBox(item->scissor_box, *top);
    } else {
        item->scissor = false;
        ZeroBox(item->scissor_box);
    }
    item->depth = m_depth;
    // A step below 1 is raised to 1 so that the list can still grow.
    m_list.Move(item, step > 0 ? step : 1);  // deletes the item when the list cannot grow
}

void SfDrawGx::AddToList(MeshGx* mesh, int step)
{
    static Mat4<float> world_identity;
    // Append copies the matrix into the item, so items do not share this static.
    world_identity.SetIdentity();
    Append(mesh, world_identity, step);
}

void SfDrawGx::AddToList(MeshGx* mesh, Mat4<float>& world, int step) { Append(mesh, world, step); }

void SfDrawGx::ResetList() { m_list.Reset(); }

void SfDrawGx::EnableDepthTest(bool on) { m_depth = on; }

void SfDrawGx::SetTarget(SSlave<RenderTargetGx> target)
{
    RenderTargetGx* chosen = target.Obj();
    if (!chosen) chosen = m_default_target.Obj();
    m_target = chosen;
    if (chosen) chosen->UseAsTarget();
}

void SfDrawGx::ClearTarget(bool, bool, bool)
{
    if (RenderTargetGx* t = m_target.Obj()) t->Clear();
}

void SfDrawGx::PrepareDraw(e_RenderPhase phase, const ViewportGx& vp, const CameraGx* camera)
{
    // In 64 bits: a position and size near the int limits must not overflow.
    const int64_t x0 = vp.m_pos.x, y0 = vp.m_pos.y, x1 = x0 + vp.m_size.x, y1 = y0 + vp.m_size.y;
    m_viewport_box.min = Vec2<float>(float(x0), float(y0));
    // The box holds the last pixel, not the one after it: position 0 and size 1024 give 0..1023.
    m_viewport_box.max = Vec2<float>(float(x1 - 1), float(y1 - 1));
    m_viewport_box.set = true;
    const bool cameraMapping = phase == RenderPhase_CameraTriangles || phase == RenderPhase_CameraEdges;
    if (cameraMapping) {
        m_screen_space = false;
        // This points into the caller's camera, which must stay alive while the pass draws.
        // Without a camera it is null and DrawEdges returns early.
        m_view_projection = camera ? &camera->m_view_projection : nullptr;
    } else {
        m_screen_space = true;
        m_world = nullptr;
        m_view_projection = nullptr;
        // Maps 0..width to -1..1, which DrawEdges scales back into the box. For width 1024, x = 0
        // lands on pixel 0, 512 on 511.5 and 1024 on 1023. A size of 0 makes the scale infinite,
        // and the rasteriser then drops the non-finite ends.
        m_scale_x = 2.0f / float(x1 - x0);
        m_scale_y = 2.0f / float(y1 - y0);
        m_offset_x = -1.0f;
        m_offset_y = -1.0f;
    }
}

bool SfDrawGx::UpdateScissor(bool on, const FltBox2& box)
{
    // Tested before anything is stored, so a refused box leaves the previous scissor state in
    // place. An unset scissor passes whatever its box holds.
    if (on && (box.max.x - box.min.x <= 0.0f || box.max.y - box.min.y <= 0.0f)) return false;
    m_scissor = on;
    CopyBox(m_scissor_box, box);
    return true;
}

// Walks the queue in the order of adding and restores each item's stored state before drawing it.
// The screen phase draws triangles and edges of a mesh together; the other phases draw one kind
// per walk, so the caller runs a walk for each kind.
void SfDrawGx::DrawMeshes(e_RenderPhase phase, const ViewportGx& vp, const CameraGx* camera)
{
    for (int i = 0; i < m_list.Count(); ++i) {
        const s_RenderMesh* item = m_list[i];
        if (!item || !item->mesh) continue;
        if (!UpdateScissor(item->scissor, item->scissor_box)) continue;
        m_depth = item->depth;
        // Every mesh of this device is ours; another backend's mesh has nothing to draw here.
        const SfMeshGx* mesh = dynamic_cast<const SfMeshGx*>(item->mesh);
        if (!mesh) continue;
        if (phase == RenderPhase_Screen) {
            // Clears m_world as well, so the screen phase ignores the world matrix stored with an
            // item.
            PrepareDraw(phase, vp, camera);
            if (mesh->HasTriangles()) mesh->DrawTriangles(*this);
            if (mesh->HasEdges()) mesh->DrawEdges(*this);
            continue;
        }
        // Points into the queued item; DrawToScreen sets it back to null at the end so that it
        // cannot outlive the list.
        m_world = &item->world;
        if (phase == RenderPhase_CameraTriangles || phase == RenderPhase_ScreenTriangles) mesh->DrawTriangles(*this);
        else mesh->DrawEdges(*this);
    }
}

// Draws the queue without emptying it, so the same list can be drawn again next frame until
// ResetList. With a camera, the triangles of all meshes come before the edges of any; without one,
// a single walk handles both.
void SfDrawGx::DrawToScreen(const ViewportGx& vp, const CameraGx* camera)
{
    m_scissor = false;
    vp.Use();
    if (camera) {
        m_depth = true;
        const int mode = m_draw_passes;
        if (mode == kPassTriangles || mode == kPassTrianglesEdges) {
            PrepareDraw(RenderPhase_CameraTriangles, vp, camera);
            DrawMeshes(RenderPhase_CameraTriangles, vp, camera);
        }
        if (mode == kPassEdges || mode == kPassTrianglesEdges) {
            PrepareDraw(RenderPhase_CameraEdges, vp, camera);
            DrawMeshes(RenderPhase_CameraEdges, vp, camera);
        }
    } else {
        m_depth = false;
        PrepareDraw(RenderPhase_Screen, vp, camera);
        DrawMeshes(RenderPhase_Screen, vp, camera);
    }
    m_world = nullptr;
}

// Rasterises into the current target's texture with the mapping left by PrepareDraw and the world
// matrix set by DrawMeshes, so both must have run first. A target without pixels draws nothing.
void SfDrawGx::DrawEdges(const DynamicArray<s_GxVert_PosCol>& edges)
{
    SfRenderTargetGx* target = dynamic_cast<SfRenderTargetGx*>(m_target.Obj());
    SfTextureGx* texture = target ? target->Texture() : nullptr;
    if (!texture || !texture->Pixels()) return;
    unsigned* pixels = texture->Pixels();
    const int w = texture->m_width, h = texture->m_height;
    const float bx0 = m_viewport_box.min.x, by0 = m_viewport_box.min.y;
    const float bx1 = m_viewport_box.max.x, by1 = m_viewport_box.max.y;
    const float cx = (bx0 + bx1) / 2, cy = (by0 + by1) / 2;
    // One factor for both axes, taken from the shorter side, so that camera edges are not
    // stretched in a viewport that is not square.
    const float half = 0.5f * std::fmin(bx1 - bx0, by1 - by0);
    const Mat4<float>* world = m_world;
    const Mat4<float>* vp = m_view_projection;
    Mat4<float> wvp;
    if (!m_screen_space) {
        if (!vp) return;
        // Multiplied once per call instead of per vertex; the world matrix applies to the vertex
        // first.
        wvp = world ? *vp * *world : *vp;
    }
    auto map = [&](const s_GxVert_PosCol& v) {
        Vec4<float> out(0, 0, 0, 1);
        if (m_screen_space) {
            out.x = (v.x * m_scale_x + m_offset_x) * half + cx;
            out.y = (v.y * m_scale_y + m_offset_y) * half + cy;
        } else {
            // The matrix is stored by columns, with the translation in m[12] and m[13]. A clip x
            // of 0.5 in a 1024 wide square viewport gives 0.5 * 511.5 + 511.5 = 767.25, which is
            // pixel column 767.
            const float c0 = wvp.m[0] * v.x + wvp.m[4] * v.y + wvp.m[8] * v.z + wvp.m[12];
            const float c1 = wvp.m[1] * v.x + wvp.m[5] * v.y + wvp.m[9] * v.z + wvp.m[13];
            out.x = c0 * half + cx;
            out.y = c1 * half + cy;
        }
        return out;
    };
    const s_GxVert_PosCol* v = edges.m_array;
    // The bound i + 1 keeps the second vertex of a pair inside the list.
    for (int i = 0; i + 1 < edges.m_count; i += 2) SfRasterizeLine(pixels, w, h, map(v[i]), map(v[i + 1]), v[i].color);
}

// Copies a rectangle of the current target into out, which must have room for w * h * 3 bytes,
// since the rows follow each other without padding. Alpha is dropped.
bool SfDrawGx::ReadPixels(int x, int y, int w, int h, void* out, e_ColorChannelsOrder order)
{
    RenderTargetGx* t = m_target.Obj();
    if (!t) return false;
    if (!out || w <= 0 || h <= 0 || (order != ColorChannels_RGB && order != ColorChannels_BGR)) return false;
    SfRenderTargetGx* target = dynamic_cast<SfRenderTargetGx*>(t);
    SfTextureGx* texture = target ? target->Texture() : nullptr;
    if (!texture || !texture->Pixels()) return false;
    const int tw = texture->m_width, th = texture->m_height;
    // The callers stay inside; a rectangle that does not would read outside the pixels.
    if (x < 0 || y < 0 || x > tw - w || y > th - h) return false;
    unsigned char* o = static_cast<unsigned char*>(out);
    for (int r = 0; r < h; ++r) {
        // Row y + r starts at (y + r) * tw; in a texture 4 wide, x = 2 and y = 1 start at element
        // 6.
        const unsigned* row = texture->Pixels() + size_t(y + r) * size_t(tw) + size_t(x);
        for (int c = 0; c < w; ++c) {
            const unsigned p = row[c];
            const unsigned char red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            *o++ = order == ColorChannels_RGB ? red : blue;
            *o++ = green;
            *o++ = order == ColorChannels_RGB ? blue : red;
        }
    }
    return true;
}

// ---- rasteriser ------------------------------------------------------------------------------

unsigned int SfBlendPixel(unsigned int dst, unsigned int colour)
{
    const unsigned a = colour >> 24;
    if (a == 0) return dst;
    // Stored as is because the formula below would darken it: 255 over 0 with alpha 255 gives 255
    // * 255 / 256 = 254.
    if (a == 255) return colour;
    // The weights a and n add up to 256, so a result stays at or below 255 and cannot spill into
    // the next channel. With alpha 128, 255 over 0 gives 127, and the alpha over an opaque pixel
    // becomes (128 * 128 + 255 * 128) / 256 = 191.
    const unsigned n = 256 - a;
    const unsigned b = ((colour & 0xFF) * a + (dst & 0xFF) * n) / 256;
    const unsigned g = (((colour >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * n) / 256;
    const unsigned r = (((colour >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * n) / 256;
    const unsigned al = (a * a + (dst >> 24) * n) / 256;
    return (al << 24) | (r << 16) | (g << 8) | b;
}

void SfRasterizeLine(unsigned int* pixels, int w, int h, const Vec4<float>& a, const Vec4<float>& b,
                     unsigned int colour)
{
    if (!pixels || w <= 0 || h <= 0) return;
    // Converting a NaN or an infinity to int is undefined, so such ends must go before the
    // truncation below.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    const unsigned alpha = colour >> 24;
    if (alpha == 0) return;
    double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    // Capped so that the truncated ends and their differences stay well inside int.
    const double lim = std::fmin(4.0 * (double(w) + double(h)), double(1 << 29));
    // Ordinary segments skip the clipping and keep their exact ends. For a 1024 x 1024 target lim
    // is 8192.
    if (std::fabs(ax) > lim || std::fabs(ay) > lim || std::fabs(bx) > lim || std::fabs(by) > lim)
        if (!ClipToSquare(ax, ay, bx, by, lim)) return;
    int x0 = int(ax), y0 = int(ay), x1 = int(bx), y1 = int(by);
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    // Major axis u (x when dx > dy), minor v; walk from the smaller major end.
    const bool alongX = dx > dy;
    int u0 = alongX ? x0 : y0, v0 = alongX ? y0 : x0, u1 = alongX ? x1 : y1, v1 = alongX ? y1 : x1;
    // After the swap a segment and its reverse walk the same pixels, and the end left out is the
    // larger one whichever way the segment was given.
    if (u0 > u1) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const int64_t major = u1 - u0, minor = alongX ? dy : dx;
    // Both ends fall on the same pixel, so there is nothing to walk; this also keeps the division
    // by major below from being by zero.
    if (major == 0) return;
    const int vstep = v1 > v0 ? 1 : (v1 < v0 ? -1 : 0);
    const int ulimit = alongX ? w : h, vlimit = alongX ? h : w;
    // Steps before the major axis enters the target are skipped in one jump: the error term stays
    // in [0, major), so after k steps it is (err0 + k * minor) mod major with as many minor moves as
    // the quotient.
    int64_t err = major / 2;
    // With err starting at half of major, the minor moves are centred. Major 4 and minor 2 from
    // (0, 0) light (0, 0), (1, 1), (2, 1) and (3, 2).
    int64_t k = 0;
    if (u0 < 0) k = -int64_t(u0);
    int64_t uend = u1;
    if (uend > ulimit) uend = ulimit;
    // Covers segments that end before the target begins as well as those that start behind it.
    if (int64_t(u0) + k >= uend) return;
    int64_t v = v0;
    if (k > 0) {
        // In the example of major 4 and minor 2, skipping 3 steps gives 2 + 3 * 2 = 8, so v moves
        // by 2 and err becomes 0, just as walking would. The product can approach 2^59, hence the
        // 64 bits.
        const int64_t total = err + k * minor;
        v += vstep * (total / major);
        err = total % major;
    }
    const size_t stride = size_t(w);
    for (int64_t u = int64_t(u0) + k; u < uend; ++u) {
        // The jump above handles the major axis alone, so v can still be outside here and needs a
        // test at each step.
        if (v >= 0 && v < vlimit) {
            const size_t at = alongX ? size_t(v) * stride + size_t(u) : size_t(u) * stride + size_t(v);
            pixels[at] = alpha == 255 ? colour : SfBlendPixel(pixels[at], colour);
        }
        err += minor;
        // One subtraction is enough, because minor is at most major and err was below major before
        // the addition.
        if (err >= major) {
            err -= major;
            v += vstep;
        }
    }
}
