// The undo interface of a scene: the core opens a step before a change, announces each node it is
// about to delete or modify and each mesh it is about to change, and closes or cancels the step.
// The base undoes nothing; it keeps a log of the latest steps with their counts of announced
// changes. Every host calls the base first and then records the change in its own undo (the
// LightWave scene keeps the base alone: Modeler records its mesh edits itself).
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"

#include <cstdint>

class Wrap;

// One logged step: its name and description, its state ("" while open, "E" ended, "C" cancelled)
// and the changes announced while it was the latest step.
struct StatUndoOp {
    DynamicString<char> name;
    DynamicString<char> description;
    DynamicString<char> state;
    int32_t meshesModified = 0;
    int32_t nodesModified = 0;
    int32_t nodesDeleted = 0;
    // Host nodes the host's own creation paths reported (the base never counts them).
    int32_t nodesCreated = 0;
};

class BUndo {
public:
    // A step is open (from Begin to End or Cancel).
    bool m_open = false;

    BUndo() = default;
    BUndo(const BUndo&) = delete;
    BUndo& operator=(const BUndo&) = delete;
    virtual ~BUndo();

    // Opens a step: the oldest logged step goes when kMaxSteps are logged, a new step with both
    // texts is appended and the begun count rises.
    virtual void Begin(const char* name, const char* description);
    // Closes the step; the latest step's state := "E" (the text is for the host's undo).
    virtual void End(const char* text);
    // Drops the step; the latest step's state := "C".
    virtual void Cancel();
    // Notices before a change, counted on the latest step (the ended one between two steps).
    virtual void WrapWillBeDeleted(Wrap&);
    virtual void WrapNodeWillBeModified(Wrap&);
    virtual void WrapMeshWillBeModified(Wrap&);
    // Brings back what the latest step recorded so far (the open step, or the one a release has
    // just ended), so that a utility applied again within one mouse step starts from the state at
    // the press. Nodes made during the step stay. The base records nothing and reverts nothing.
    virtual void Revert() {}

    // The latest step; with an empty log one named and described "error" is made first, so End,
    // Cancel and the notices always have a step to mark. Null only when memory is short.
    StatUndoOp* LastUndoOpDefer();

    static constexpr int kMaxSteps = 10;
    // Begin calls so far.
    int BegunCount() const { return m_begun; }
    int StepCount() const { return m_log.Count(); }
    // Step i, 0 the oldest kept; null out of range.
    const StatUndoOp* Step(int i) const { return i >= 0 && i < m_log.Count() ? m_log[i] : nullptr; }
    // The name of step i; null out of range.
    const char* StepName(int i) const
    {
        const StatUndoOp* op = Step(i);
        return op ? op->name.Text() : nullptr;
    }

private:
    int32_t m_begun = 0;
    Container<StatUndoOp> m_log;
};
