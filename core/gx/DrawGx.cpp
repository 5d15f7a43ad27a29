// DrawGx: the scissor stack and the default target shared by every backend's draw list.
#include "core/gx/DrawGx.h"

#include "core/gx/RenderTargetGx.h"

DrawGx::~DrawGx() { m_scissors.ResetMem(); }

void DrawGx::PushScissor(const FltBox2& box)
{
    FltBox2* copy = new FltBox2();
    copy->min = box.min;
    copy->max = box.max;
    copy->set = box.set;
    m_scissors.Move(copy, 4);
}

void DrawGx::PushIntScissor(const FltBox2& box)
{
    const FltBox2* top = TopScissor();
    if (!top) {
        PushScissor(box);
        return;
    }
    FltBox2 inner;
    inner.min = box.min;
    inner.max = box.max;
    inner.set = box.set;
    inner.IntBBox(*top);
    PushScissor(inner);
}

// On an empty stack nothing happens.
void DrawGx::PopScissor() { m_scissors.DeleteLast(); }

void DrawGx::ResetScissor() { m_scissors.Reset(); }

void DrawGx::SetDefaultTarget(SSlave<RenderTargetGx> target) { m_default_target = target; }
