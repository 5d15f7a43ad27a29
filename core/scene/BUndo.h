// The undo recorder of a scene: a step is opened with a name and a text, changes of nodes and
// meshes are reported while it is open, and the step is closed or cancelled. The base keeps only
// the open flag and the names of the latest steps; each host records into its own undo system.
#pragma once

#include "core/foundation/DynamicString.h"

class Wrap;

class BUndo {
public:
    // Set by Begin while a step is open.
    bool m_open = false;

    BUndo() = default;
    BUndo(const BUndo&) = delete;
    BUndo& operator=(const BUndo&) = delete;
    virtual ~BUndo();

    // Opens a step; the names of the kMaxSteps latest steps are kept, the latest last.
    virtual void Begin(const char* name, const char* text);
    // Closes the open step under text.
    virtual void End(const char* text);
    // Drops the open step.
    virtual void Cancel();
    virtual void WrapWillBeDeleted(Wrap&) {}
    virtual void WrapNodeWillBeModified(Wrap&) {}
    // w's mesh is about to change.
    virtual void WrapMeshWillBeModified(Wrap&) {}

    static constexpr int kMaxSteps = 10;
    int StepCount() const { return m_stepCount; }
    // The name of step i, 0 the oldest kept; null out of range.
    const char* StepName(int i) const { return i >= 0 && i < m_stepCount ? m_steps[i].Text() : nullptr; }

private:
    DynamicString<char> m_steps[kMaxSteps];
    int m_stepCount = 0;
};
