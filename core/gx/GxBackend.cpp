// The Gx backend table: SetGxBackend and the MakeNew factories of the Gx resources.
#include "core/gx/GxBackend.h"

#include "core/gx/CameraGx.h"
#include "core/gx/DrawGx.h"
#include "core/gx/MaterialGx.h"
#include "core/gx/MeshGx.h"
#include "core/gx/RenderTargetGx.h"
#include "core/gx/TextureGx.h"
#include "core/gx/ViewportGx.h"

namespace {
// constinit sets the pointer before any code runs, so start-up code may install a backend without
// a later initialiser undoing it.
constinit const s_GxBackend* g_backend = nullptr;

// Calls the factory in the given slot of the table; null both without a backend and when the
// backend leaves that slot empty.
template <class T>
T* Make(T* (*s_GxBackend::*slot)())
{
    return g_backend && g_backend->*slot ? (g_backend->*slot)() : nullptr;
}
}  // namespace

// Returns the earlier table so that a caller can put it back.
const s_GxBackend* SetGxBackend(const s_GxBackend* backend)
{
    const s_GxBackend* old = g_backend;
    g_backend = backend;
    return old;
}

const s_GxBackend* GxBackend() { return g_backend; }

DrawGx* DrawGx::MakeNew() { return Make(&s_GxBackend::draw); }
MeshGx* MeshGx::MakeNew() { return Make(&s_GxBackend::mesh); }
TextureGx* TextureGx::MakeNew() { return Make(&s_GxBackend::texture); }
RenderTargetGx* RenderTargetGx::MakeNew() { return Make(&s_GxBackend::render_target); }
CameraGx* CameraGx::MakeNew() { return Make(&s_GxBackend::camera); }
ViewportGx* ViewportGx::MakeNew() { return Make(&s_GxBackend::viewport); }
// Bypasses the table, so it needs no backend.
MaterialGx* MaterialGx::MakeNew() { return new MaterialGx(); }
