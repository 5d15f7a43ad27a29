// The frame's callbacks that the Rectangle, Arc and Box tools share unchanged, over any record
// with the frame's members (tool, test, dirty), for the callback table of each tool's file.
#pragma once

#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

class BShapeLibrary;

namespace PrimTool {

template <class D>
D* Rec(void* inst)
{
    return static_cast<D*>(inst);
}

// The help text is always empty; the queued messages stay for the next tool.
inline const char* Help(void* inst, LwToolEvent*)
{
    static const char help[1] = "";
    return inst ? help : nullptr;
}

template <class D>
int Dirty(void* inst)
{
    D* d = Rec<D>(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

template <class D>
int Count(void* inst, LwToolEvent*)
{
    D* d = Rec<D>(inst);
    return d ? LwFrame::Count(d->tool) : 0;
}

template <class D>
int Handle(void* inst, LwToolEvent*, int i, double pos[3])
{
    D* d = Rec<D>(inst);
    return d ? LwFrame::Handle(d->tool, pos, i) : 0;
}

template <class D>
int Adjust(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec<D>(inst);
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}

template <class D>
int Down(void* inst, LwToolEvent* event)
{
    D* d = Rec<D>(inst);
    static LwViewport viewport;
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}

template <class D>
void Event(void* inst, int code)
{
    if (D* d = Rec<D>(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

template <class D>
int Test(void* inst)
{
    D* d = Rec<D>(inst);
    return d ? d->test : 0;
}

// The tool's work plane (the ground without a work UCS).
inline CSys<double> WorkPlane(const BTool& tool)
{
    const Ucs* ucs = tool.WorkUcsC();
    return ucs ? ucs->CSysC() : Ucs::GroundCSys();
}

// A library's current preset index taken into 0 .. count - 1 and stored back; false for an
// empty library or a preset that does not load.
bool WrapPreset(BShapeLibrary& library);

}  // namespace PrimTool
