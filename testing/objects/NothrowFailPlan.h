// The thread's planned allocation failure (SetAllocFailAfter) extended to new (std::nothrow): this
// support replaces the global new (std::nothrow) of the executable that links it. Off, it only
// forwards; on, the planned failure may fall on a new (std::nothrow), which then answers null and
// counts nothing (the code that meets the null notes it, as it must with a real allocator).
#pragma once

// Turns the extension on or off; turning it on forgets a failure met before.
void PlanNothrowFailures(bool on);

// The planned failure was met by a new (std::nothrow) since the extension was turned on; caller
// (when given) gets the return address of the operator's call.
bool NothrowFailureMet(void** caller = nullptr);
