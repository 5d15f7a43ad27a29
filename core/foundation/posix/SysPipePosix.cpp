#include "core/foundation/SysPipe.h"

// No message pipe here: the Windows named pipe is the only kind.
SysPipe* SysPipe::CreateNew(const wchar_t*, e_SysPipeType, int) { return nullptr; }
