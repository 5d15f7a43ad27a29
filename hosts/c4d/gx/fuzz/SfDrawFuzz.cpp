// The software device on outside data: widgets hand it vertices, matrices, scissors and sizes from
// cells of documents and options. A script of operations (edges, triangles, matrices, scissors,
// draws, reads, resizes, cameras) runs against one device and target; nothing may trap and
// nothing is written outside the target (the sanitizers watch the pixel and output buffers).
//
// Input: target width and height bytes (1 + b % 128) and a depth byte, then operations, each a
// byte (mod 11) and its operands, little-endian; a short operand ends the script.
#include "core/cell/fuzz/FuzzCells.h"
#include "hosts/c4d/gx/SfDrawGx.h"
#include "hosts/c4d/gx/SfResourcesGx.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A read cursor over input it does not own. Values are copied out byte by byte, so an operand may
// start at any address, and floats arrive with any bit pattern, NaN and infinity included.
struct Bytes {
    const std::uint8_t* p;
    std::size_t n;
    bool Take(void* out, std::size_t k)
    {
        // A refused read moves nothing: with 3 bytes left a float fails, yet a single byte could
        // still be taken. Callers therefore stop at the first failure.
        if (k > n) return false;
        std::memcpy(out, p, k);
        p += k;
        n -= k;
        return true;
    }
    template <class T>
    bool Get(T& v)
    {
        return Take(&v, sizeof(T));
    }
};

bool Vertices(Bytes& in, std::vector<s_GxVert_PosCol>& out)
{
    std::uint8_t count = 0;
    if (!in.Get(count)) return false;
    // The remainder allows 0 to 64 vertices: byte 64 gives 64, byte 65 gives none. Counts that do
    // not fill whole edges or triangles reach the mesh setters too.
    out.resize(count % 65);
    for (s_GxVert_PosCol& v : out)
        if (!in.Get(v.x) || !in.Get(v.y) || !in.Get(v.z) || !in.Get(v.color)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in{data, size};
    std::uint8_t tw = 0, th = 0, depth = 0;
    if (!in.Get(tw) || !in.Get(th) || !in.Get(depth)) return 0;
    SfRenderTargetGx target;
    FuzzCheck(target.Init(1 + tw % 128, 1 + th % 128, (depth & 1) != 0));
    // Declared before the device: an early return destroys locals in reverse order, so the device
    // still ends before the meshes and the target it points to.
    SfMeshGx meshes[4];
    SfCameraGx camera;
    camera.SetOrthoLookAt(Vec3<float>(1, 1, 0.5f), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 0.1f, 50.0f, 1, 1);
    SfViewportGx viewport;
    std::unique_ptr<SfDrawGx> device(new SfDrawGx());
    SSlave<RenderTargetGx> handle;
    handle = &target;
    device->SetTarget(handle);
    std::vector<s_GxVert_PosCol> v;
    int next = 0;
    for (int ops = 0; ops < 256; ++ops) {
        std::uint8_t op = 0;
        if (!in.Get(op)) break;
        // The counter advances on every operation, even one that leaves the mesh alone, so a mesh
        // comes round again after four. Setting it again can change or empty a mesh that earlier
        // list entries still point to.
        SfMeshGx& mesh = meshes[next++ % 4];
        switch (op % 11) {
            case 0:
                if (!Vertices(in, v)) return 0;
                mesh.SetEdges(v.data(), int(v.size()));
                // Here op is a multiple of 11, and its remainder by 3 still varies: 0 passes 1, 11
                // passes 3 and 22 passes 2.
                device->AddToList(&mesh, 1 + op % 3);
                break;
            case 1:
                if (!Vertices(in, v)) return 0;
                mesh.SetTriangles(v.data(), int(v.size()));
                device->AddToList(&mesh, 2);
                break;
            case 2: {
                Mat4<float> world;
                if (!in.Take(world.m, sizeof(world.m))) return 0;
                device->AddToList(&mesh, world, 3);
                break;
            }
            case 3: {
                FltBox2 box;
                if (!in.Get(box.min.x) || !in.Get(box.min.y) || !in.Get(box.max.x) || !in.Get(box.max.y)) return 0;
                // The corners are raw floats, so min may lie beyond max.
                box.set = true;
                device->PushScissor(box);
                break;
            }
            case 4:
                if (device->TopScissor()) device->PopScissor();
                break;
            case 5: {
                std::uint8_t mode = 0, withCamera = 0;
                std::int32_t px = 0, py = 0, sx = 0, sy = 0;
                if (!in.Get(mode) || !in.Get(px) || !in.Get(py) || !in.Get(sx) || !in.Get(sy) || !in.Get(withCamera))
                    return 0;
                device->m_draw_passes = mode % 4;
                viewport.m_pos = Vec2<int>(px, py);
                viewport.m_size = Vec2<int>(sx, sy);
                device->DrawToScreen(viewport, (withCamera & 1) ? &camera : nullptr);
                // An entry's world matrix must not stay set on the device once drawing has
                // returned.
                FuzzCheck(device->m_world == nullptr);
                break;
            }
            case 6: {
                std::int16_t x = 0, y = 0;
                std::uint8_t w = 0, h = 0, order = 0;
                if (!in.Get(x) || !in.Get(y) || !in.Get(w) || !in.Get(h) || !in.Get(order)) return 0;
                // The extra byte is the sentinel checked below, and it keeps the buffer non-empty
                // when w or h is 0.
                std::vector<unsigned char> out(size_t(w) * size_t(h) * 3 + 1, 0xA5);
                // The sums are done in int, so 32767 + 255 cannot wrap. The size is read from the
                // target because a resize may have changed it.
                const bool inside = target.Texture() && w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= target.m_width &&
                                    y + h <= target.m_height && order < 2 && device->CurrentTarget();
                FuzzCheck(device->ReadPixels(x, y, w, h, out.data(), e_ColorChannelsOrder(order)) == inside);
                FuzzCheck(out.back() == 0xA5);
                break;
            }
            case 7: {
                std::uint8_t w = 0, h = 0;
                if (!in.Get(w) || !in.Get(h)) return 0;
                // Sizes run from 0 to 129. With w = 130 the width is 0: Resize must fail and leave
                // no texture but a valid target, and Init then makes it 3 wide (1 + 130 % 64) so
                // later operations have pixels again.
                const bool ok = target.Resize(w % 130, h % 130);
                FuzzCheck(ok == (w % 130 > 0 && h % 130 > 0));
                FuzzCheck(ok == (target.Texture() != nullptr));
                FuzzCheck(target.Valid());
                if (!target.Texture()) FuzzCheck(target.Init(1 + w % 64, 1 + h % 64, true));
                break;
            }
            case 8: {
                std::uint8_t kind = 0;
                float f[13];
                if (!in.Get(kind) || !in.Take(f, sizeof(f))) return 0;
                const Vec3<float> eye(f[0], f[1], f[2]), at(f[3], f[4], f[5]), up(f[6], f[7], f[8]);
                if (kind & 1) camera.SetPerspectiveLookAt(eye, at, up, f[9], f[10], f[11], f[12]);
                else camera.SetOrthoLookAt(eye, at, up, f[9], f[10], f[11], f[12]);
                (void)camera.WorldToScreen(up);
                break;
            }
            case 9:
                device->ResetList();
                break;
            // Remainder 10, with the high bits of op as operands: 10 sets the target without depth
            // test, 65 (0x41) with it, and 131 (0x83) takes the target away.
            default:
                // The current target: the given one, or none (drawing then does nothing).
                if (op & 0x80) device->SetTarget(SSlave<RenderTargetGx>());
                else device->SetTarget(handle);
                device->EnableDepthTest((op & 0x40) != 0);
                device->ClearTarget(true, true, true);
                break;
        }
    }
    // The device goes before the meshes its list points to.
    device.reset();
    return 0;
}
