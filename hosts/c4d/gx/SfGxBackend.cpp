// SfGxBackend: the factories of the software backend.
#include "hosts/c4d/gx/SfGxBackend.h"

#include "hosts/c4d/gx/SfDrawGx.h"
#include "hosts/c4d/gx/SfResourcesGx.h"

namespace {

// These factories return a fresh object through its base pointer, and the caller owns it.
DrawGx* MakeDraw() { return new SfDrawGx(); }
MeshGx* MakeMesh() { return new SfMeshGx(); }
TextureGx* MakeTexture() { return new SfTextureGx(); }
RenderTargetGx* MakeRenderTarget() { return new SfRenderTargetGx(); }
CameraGx* MakeCamera() { return new SfCameraGx(); }
ViewportGx* MakeViewport() { return new SfViewportGx(); }

// Entries are matched by position, so their order must follow the members of s_GxBackend. The last
// three slots stay null.
constexpr s_GxBackend kTable = {&MakeDraw, &MakeMesh, &MakeTexture, &MakeRenderTarget, &MakeCamera, &MakeViewport,
                                nullptr,   nullptr,   nullptr};

}  // namespace

// The table is static, so the reference stays valid.
const s_GxBackend& SfGxBackend() { return kTable; }
