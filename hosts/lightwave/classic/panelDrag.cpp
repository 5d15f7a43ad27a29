// The drag tool's form: no controls; the tool works from the viewport alone.
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_DragTool.h"

void* GetDrag(void*, std::uint32_t) { return nullptr; }

int SetDrag(void* inst, std::uint32_t, void*)
{
    st_DragData* d = static_cast<st_DragData*>(inst);
    if (!d) return 0;
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

LwXPanel* PanelDrag(void* inst)
{
    static const LwXPanelControl ctl[] = {{0, nullptr, nullptr}};
    static const LwXPanelDataDesc cdata[] = {{0, nullptr, nullptr}};
    static const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(ctl, cdata, &GetDrag, &SetDrag, hints, inst);
}
