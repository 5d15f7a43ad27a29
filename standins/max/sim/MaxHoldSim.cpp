// maxsim: theHold, its held records and its undo and redo steps.
#include "standins/max/MaxHold.h"
#include "standins/max/MaxSim.h"

#include <vector>

namespace {

// One accepted hold. It owns its records through plain pointers, so copying a Step copies only the
// pointers, and just one of the copies may be kept and freed.
struct Step {
    WStr name;
    std::vector<RestoreObj*> records;
};

// A record is owned by exactly one list at a time: held while a hold is open, then a step in undo
// or redo. The newest step is at the back of each.
struct HoldState {
    int level = 0;
    int suspended = 0;
    int begins = 0;
    int accepts = 0;
    WStr lastAccept;
    int cancels = 0;
    std::vector<RestoreObj*> held;
    std::vector<Step> undo, redo;
};

// Built on first use, so the state is ready even for calls made while other static objects are
// being constructed.
HoldState& H()
{
    static HoldState state;
    return state;
}

void Free(std::vector<RestoreObj*>& records)
{
    for (RestoreObj* r : records) delete r;
    records.clear();
}

void FreeSteps(std::vector<Step>& steps)
{
    for (Step& s : steps) Free(s.records);
    steps.clear();
}

}  // namespace

Hold theHold;

InterfaceServer::~InterfaceServer() = default;
void* InterfaceServer::GetInterface(ULONG) { return nullptr; }
RestoreObj::~RestoreObj() = default;
int RestoreObj::Size() { return 1; }
void RestoreObj::EndHold() {}
WStr RestoreObj::Description() { return WStr(L"---"); }
INT_PTR RestoreObj::Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) { return -1; }

Hold::~Hold() = default;
void Hold::Begin()
{
    ++H().level;
    ++H().begins;
}
void Hold::Accept(const MCHAR* name)
{
    if (H().level == 0) return;
    ++H().accepts;
    H().lastAccept = name ? name : L"";
    // Only the outermost Accept makes a step: after Begin, Begin, Accept the level is 1 and the
    // records stay in held for the second Accept.
    if (--H().level > 0) return;
    for (RestoreObj* r : H().held) r->EndHold();
    // A hold without records adds no step and leaves the redo steps alone. With records, the redo
    // steps are freed, since they follow from a state that has now changed.
    if (H().held.empty()) return;
    FreeSteps(H().redo);
    H().undo.push_back(Step{WStr(name), H().held});
    // The step owns the records now; clearing drops the pointers without deleting anything.
    H().held.clear();
}
// Ends all nested levels at once, so an Accept still due from an outer level finds level 0 and
// does nothing. The level and the held list are cleared before the restores, so a record put by
// one of them is deleted rather than held.
void Hold::Cancel()
{
    if (H().level == 0) return;
    ++H().cancels;
    H().level = 0;
    std::vector<RestoreObj*> held = H().held;
    H().held.clear();
    for (auto it = held.rbegin(); it != held.rend(); ++it) (*it)->Restore(1);
    Free(held);
}
void Hold::Put(RestoreObj* record)
{
    // Put takes ownership in either case: outside a hold, or while suspended, the record is
    // deleted at once, and the caller must not use it afterwards.
    if (!record) return;
    if (!Holding()) {
        delete record;
        return;
    }
    H().held.push_back(record);
}
int Hold::Holding() { return H().level > 0 && H().suspended == 0 ? 1 : 0; }
void Hold::Suspend() { ++H().suspended; }
void Hold::Resume()
{
    if (H().suspended > 0) --H().suspended;
}

namespace maxsim {

bool HostUndo()
{
    if (H().undo.empty()) return false;
    Step s = H().undo.back();
    H().undo.pop_back();
    // Newest first, so the oldest record has the last word: for writes 1 to 2 and 2 to 3,
    // restoring gives 2 and then 1. The same records then move to the redo list.
    for (auto it = s.records.rbegin(); it != s.records.rend(); ++it) (*it)->Restore(1);
    H().redo.push_back(s);
    BroadcastNotification(NOTIFY_SCENE_UNDO, nullptr);
    return true;
}

bool HostRedo()
{
    if (H().redo.empty()) return false;
    Step s = H().redo.back();
    H().redo.pop_back();
    // Redone in the order they were held: the last write of a value is the one that stands.
    for (RestoreObj* r : s.records) r->Redo();
    H().undo.push_back(s);
    BroadcastNotification(NOTIFY_SCENE_REDO, nullptr);
    return true;
}

int HoldBegins() { return H().begins; }
int HoldAccepts() { return H().accepts; }
WStr LastAcceptName() { return H().lastAccept; }
int HoldCancels() { return H().cancels; }
int HeldRecords() { return int(H().held.size()); }
int UndoSteps() { return int(H().undo.size()); }
WStr UndoStepName(int i) { return i >= 0 && i < UndoSteps() ? H().undo[std::size_t(i)].name : WStr(); }
RestoreObj* UndoStepRecord(int step, int i)
{
    if (step < 0 || step >= UndoSteps()) return nullptr;
    const auto& r = H().undo[std::size_t(step)].records;
    return i >= 0 && i < int(r.size()) ? r[std::size_t(i)] : nullptr;
}

void ResetHold()
{
    // Held records are deleted without being restored, so the values they cover stay as they are.
    Free(H().held);
    FreeSteps(H().undo);
    FreeSteps(H().redo);
    H().level = 0;
    H().suspended = 0;
    H().begins = 0;
    H().accepts = 0;
    H().lastAccept = L"";
    H().cancels = 0;
}

}  // namespace maxsim
