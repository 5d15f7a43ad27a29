// The snap command: the "Snap Panel" opened or closed.
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/servmain.h"

int Activate_q_SNAP(int version, LwGlobalFunc global, void*, void*)
{
    if (!LwFrame::Accept(version, kLwCommandSequenceVersion, global)) return 1;
    showSNAPpanel(true);
    return 0;
}
