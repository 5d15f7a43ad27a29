// The draw list of the backend: meshes are queued with the world matrix, the scissor box and the
// depth-test flag in force when they are added, and nothing reaches the target before
// DrawToScreen. The scissor stack nests clip rectangles (pixel boxes, y upward).
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/Mat4.h"
#include "core/foundation_cells/BoxCells.h"
#include "core/gx/GxBackend.h"

#include <cstdint>

class MeshGx;
class RenderTargetGx;
class CameraGx;
class ViewportGx;

// Channel orders of ReadPixels: three bytes a pixel.
enum e_ColorChannelsOrder : int { ColorChannels_RGB = 0, ColorChannels_BGR = 1 };

class DrawGx : public GxSelf {
public:
    enum : int32_t { kPassTriangles = 0, kPassEdges = 1, kPassTrianglesEdges = 2 };

    ~DrawGx() override;
    // The backend's draw list, or null without a backend.
    static DrawGx* MakeNew();

    // Appends an entry for mesh (identity world matrix) with a copy of the top scissor box (none
    // on an empty stack) and the depth flag; a mesh with neither triangles nor edges is skipped.
    // The int argument is unused.
    virtual void AddToList(MeshGx* mesh, int step) = 0;
    virtual void AddToList(MeshGx* mesh, Mat4<float>& world, int step) = 0;
    // Empties the list (the meshes are not owned by it).
    virtual void ResetList() = 0;
    // The depth-test flag of the entries added from now on.
    virtual void EnableDepthTest(bool on) = 0;
    virtual void PushScissor(const FltBox2& box);
    // The intersection of box with the top of the stack; on an empty stack as PushScissor.
    virtual void PushIntScissor(const FltBox2& box);
    // The stack must not be empty.
    virtual void PopScissor();
    virtual void ResetScissor();
    // Later clears and draws go to target, or with an empty handle to the default target, or
    // to the window when there is none.
    virtual void SetTarget(SSlave<RenderTargetGx> target) = 0;
    virtual void SetDefaultTarget(SSlave<RenderTargetGx> target);
    virtual void ClearTarget(bool colour, bool depth, bool stencil) = 0;
    virtual void DrawToScreen(const ViewportGx& vp, const CameraGx* camera) = 0;
    // Reads the w x h pixels at (x, y) of the current target into out: three bytes a pixel in the
    // given order, rows bottom-up, tightly packed (w * h * 3 bytes). False, writing nothing, for
    // another order, w or h <= 0, a null out, or when the backend cannot read.
    virtual bool ReadPixels(int x, int y, int w, int h, void* out, e_ColorChannelsOrder order) = 0;

    // The top of the scissor stack, or null when it is empty.
    const FltBox2* TopScissor() const
    {
        return m_scissors.Count() > 0 ? m_scissors.ArrayC()[m_scissors.Count() - 1] : nullptr;
    }

    int32_t m_draw_passes = kPassTriangles;
    SSlave<RenderTargetGx> m_default_target;
    Container<FltBox2> m_scissors;
};
