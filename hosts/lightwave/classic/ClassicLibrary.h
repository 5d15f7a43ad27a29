// The library root of the classic library tools: a module-wide, always terminated copy of the
// options' library folder at a fixed address (a shape library keeps the pointer it is given).
#pragma once

// The copy refreshed from the loaded options (empty without them); the same address every call.
const char* ClassicLibraryRoot();
