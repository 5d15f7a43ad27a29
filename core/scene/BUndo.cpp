// BUndo: the base undo's log of the latest steps and their counts of announced changes.
#include "core/scene/BUndo.h"

#include <new>

// Keeps a bounded log in which the last entry is the current step. Begin appends to it, and End,
// Cancel and the change notices all reach their step through LastUndoOpDefer, so they mark
// whichever step is last, open or not.
BUndo::~BUndo() = default;

namespace {
StatUndoOp* NewStep(const char* name, const char* description)
{
    StatUndoOp* op = new (std::nothrow) StatUndoOp();
    if (!op) return nullptr;
    op->name = DynamicString<char>(name ? name : "");
    op->description = DynamicString<char>(description ? description : "");
    return op;
}

void SetState(StatUndoOp* op, const char* state)
{
    if (op) op->state = DynamicString<char>(state);
}
}  // namespace

void BUndo::Begin(const char* name, const char* description)
{
    m_open = true;
    while (m_log.Count() >= kMaxSteps) m_log.Delete(0);
    // If the allocation fails, nothing is appended but the begun count still rises, and later
    // notices count on the previous step.
    if (StatUndoOp* op = NewStep(name, description)) m_log.Move(op, kMaxSteps);
    ++m_begun;
}

void BUndo::End(const char*)
{
    m_open = false;
    SetState(LastUndoOpDefer(), "E");
}

void BUndo::Cancel()
{
    m_open = false;
    SetState(LastUndoOpDefer(), "C");
}

void BUndo::WrapWillBeDeleted(Wrap&)
{
    if (StatUndoOp* op = LastUndoOpDefer()) ++op->nodesDeleted;
}

void BUndo::WrapNodeWillBeModified(Wrap&)
{
    if (StatUndoOp* op = LastUndoOpDefer()) ++op->nodesModified;
}

void BUndo::WrapMeshWillBeModified(Wrap&)
{
    if (StatUndoOp* op = LastUndoOpDefer()) ++op->meshesModified;
}

StatUndoOp* BUndo::LastUndoOpDefer()
{
    // The "error" step takes a log slot like any other but leaves the begun count and m_open
    // alone.
    if (m_log.Count() == 0)
        if (StatUndoOp* op = NewStep("error", "error")) m_log.Move(op, kMaxSteps);
    return m_log.Count() > 0 ? m_log[m_log.Count() - 1] : nullptr;
}
