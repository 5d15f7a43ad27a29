// The UCS mode commands: the snapping settings' UCS mode set in one step.
#pragma once

#include "standins/lightwave/LwModule.h"

// A UCS command's activation: version 3 only (else 1); the options loaded, Opt.SnapData.Mode marked
// dirty and set to mode, the snap panel shown twice (an open one rebuilt with the new mode, a
// closed one opened and closed), the options saved, the information message text (translated)
// with no second line; 0.
int UcsModeCommand(int version, LwGlobalFunc global, int mode, const char* text);
