// The options command: the options form, and the options saved when it is confirmed.
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelKALDOOptions.h"
#include "hosts/lightwave/servmain.h"

int Activate_q_KALDOOptions(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwCommandSequenceVersion, global)) return 1;
    localm = static_cast<LwModCommand*>(local);
    if (!Paneloptions()) return 0;
    SysIO* io = sys.ObjDefer();
    // A save that wrote nothing is a failure too.
    if (SaveOptions(options, g_opt) == 1) {
        if (io) io->MessageInfo(LWMakeString("KALDO options saved."), nullptr);
    } else if (io) {
        io->MessageError(LWMakeString("Cannot write to cfg file!"), nullptr);
    }
    return 0;
}
