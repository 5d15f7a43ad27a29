// The host state of the stand-in that tests and the headless host set: the master scale, the
// language pack's name, the notification handlers. Lives in maxsim, shared by host and plug-in.
#pragma once

#include "standins/max/MaxSdk.h"

namespace maxsim {

// Meters per system unit (default 1); the language pack's folder name (default "en-US", null
// gives the default back).
MAXSIM_API void SetMasterScale(double metersPerUnit);
MAXSIM_API void SetLanguagePackDirName(const MCHAR* name);
// Registered handlers (all codes).
MAXSIM_API int NotificationCount();
// The defaults, no handlers.
MAXSIM_API void Reset();

}  // namespace maxsim
