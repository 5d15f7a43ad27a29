// CallAtThreadEnd on Windows: the calls a thread asked for, in one fiber-local slot whose
// callback runs them when the thread ends.
#include "core/cell/values/ContCellPool.h"

#include <windows.h>

#include <new>

namespace {

struct EndCall {
    void (*end)(void* arg);
    void* arg;
    EndCall* next;
};

void WINAPI RunEndCalls(void* first)
{
    for (EndCall* c = static_cast<EndCall*>(first); c;) {
        EndCall* next = c->next;
        c->end(c->arg);
        delete c;
        c = next;
    }
}

DWORD EndSlot()
{
    static const DWORD slot = FlsAlloc(&RunEndCalls);
    return slot;
}

}  // namespace

void CallAtThreadEnd(void (*end)(void* arg), void* arg) noexcept
{
    const DWORD slot = EndSlot();
    if (slot == FLS_OUT_OF_INDEXES) return;  // the thread's list then stays with it
    EndCall* call = new (std::nothrow) EndCall{end, arg, static_cast<EndCall*>(FlsGetValue(slot))};
    if (call && FlsSetValue(slot, call)) return;
    delete call;
}
