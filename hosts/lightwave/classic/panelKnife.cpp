// The Knife tool's form: no controls; the tool works from the viewport alone.
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_KnifeTool.h"

// Gives the knife record a form whose control, data and hint tables hold nothing but their end
// entry; a set call still marks the record for an update, while a get yields no value.
LwXPanelFuncs* xpanfKnife = nullptr;

void* GetKnife(void*, std::uint32_t) { return nullptr; }

int SetKnife(void* inst, std::uint32_t, void*)
{
    st_KnifeData* d = static_cast<st_KnifeData*>(inst);
    if (!d) return 0;
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelKnife(void* inst)
{
    static const LwXPanelControl ctl[] = {{0, nullptr, nullptr}};
    static const LwXPanelDataDesc cdata[] = {{0, nullptr, nullptr}};
    static const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(ctl, cdata, &GetKnife, &SetKnife, hints, inst, &xpanfKnife);
}
