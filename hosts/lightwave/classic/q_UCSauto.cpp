// The "UCS auto" command.
#include "hosts/lightwave/classic/q_UCSoff.h"
#include "hosts/lightwave/servmain.h"

// Sets UCS mode 1 through the step shared with "UCS off".
int Activate_q_UCSauto(int version, LwGlobalFunc global, void*, void*)
{
    return UcsModeCommand(version, global, 1, "UCS auto");
}
