// The host's undo: the records (RestoreObj) a plug-in puts into the one global hold, theHold,
// while it holds, and the steps the hold keeps once accepted.
#pragma once

#include "standins/max/MaxSdk.h"

#if !defined(_WIN32)
#include <cstdint>
using INT_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
#endif

class MAXSIM_API InterfaceServer : public MaxHeapOperators {
public:
    virtual ~InterfaceServer();
    virtual void* GetInterface(ULONG id);
};

// One undo record: the host calls Restore on undo, Redo on redo, and deletes it when the step goes.
class MAXSIM_API RestoreObj : public InterfaceServer {
public:
    ~RestoreObj() override;
    virtual void Restore(int isUndo) = 0;
    virtual void Redo() = 0;
    virtual int Size();
    virtual void EndHold();
    virtual WStr Description();
    virtual INT_PTR Execute(int cmd, ULONG_PTR arg1 = 0, ULONG_PTR arg2 = 0, ULONG_PTR arg3 = 0);
};

class MAXSIM_API Hold {
public:
    virtual ~Hold();
    // Opens a hold (nested calls count levels).
    virtual void Begin();
    // Closes the outermost level as one undo step under name (an empty hold makes no step).
    virtual void Accept(const MCHAR* name);
    // Restores the held records (last first), deletes them and closes the hold.
    virtual void Cancel();
    // Keeps the record while holding; deletes it otherwise.
    virtual void Put(RestoreObj* record);
    // Open and not suspended.
    virtual int Holding();
    virtual void Suspend();
    virtual void Resume();
};

extern MAXSIM_API Hold theHold;
