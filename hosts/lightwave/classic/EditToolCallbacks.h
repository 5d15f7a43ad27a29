// The handle callbacks of the classic edit tools that keep chains of picks (patch, round, loft):
// the handles are the framework tool's, and the alternate button (flag 8) leaves them alone. Each
// tool file includes this header and instantiates them with its record (fields tool, test, dirty),
// so they stay local to that file.
#pragma once

#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "standins/lightwave/LwTool.h"

namespace {

template <class D>
int CountFillet(void* inst, LwToolEvent*)
{
    return inst ? LwFrame::Count(static_cast<D*>(inst)->tool) : 0;
}

template <class D>
int HandleFillet(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(static_cast<D*>(inst)->tool, pos, i) : 0;
}

// With the alternate button only the handle index is answered.
template <class D>
int AdjustFillet(void* inst, LwToolEvent* event, int i)
{
    D* d = static_cast<D*>(inst);
    if (!d || (event && (event->flags & kLwToolFlagAltButton))) return i;
    return LwFrame::Adjust(event, i, d->tool, d->test, d->dirty);
}

}  // namespace
