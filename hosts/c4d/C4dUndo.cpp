// C4dUndo: the core's steps and notices as host undo groups and records.
#include "hosts/c4d/C4dUndo.h"

#include "hosts/c4d/C4dWrap.h"

// Turns the core's undo steps into host undo groups. Begin resets the bookkeeping and opens a
// group, the notices add records through Record, and End or Cancel closes it. Deletion and change
// notices must come before the object is touched, because the host saves its state when the record
// is added.
C4dUndo::C4dUndo() : m_link(BaseLink::Alloc()) {}

C4dUndo::~C4dUndo() { BaseLink::Free(m_link); }

void C4dUndo::SetDocument(BaseDocument* doc)
{
    if (m_link) m_link->SetLink(doc);
}

BaseDocument* C4dUndo::Document() const
{
    return m_link ? static_cast<BaseDocument*>(m_link->GetLink(nullptr, Tbasedocument)) : nullptr;
}

void C4dUndo::Begin(const char* name, const char* description)
{
    BUndo::Begin(name, description);
    m_records = 0;
    m_changed.clear();
    if (BaseDocument* doc = Document()) doc->StartUndo();
}

void C4dUndo::End(const char* text)
{
    BUndo::End(text);
    m_changed.clear();
    if (BaseDocument* doc = Document()) doc->EndUndo();
}

void C4dUndo::Cancel()
{
    BUndo::Cancel();
    m_changed.clear();
    BaseDocument* doc = Document();
    if (!doc) return;
    // The group must be closed before DoUndo can take it back as a whole.
    doc->EndUndo();
    if (m_records > 0) doc->DoUndo(false);
    m_records = 0;
}

void C4dUndo::Record(Int32 type, Wrap& wrap, Int32 arg)
{
    auto* w = dynamic_cast<C4dWrap*>(&wrap);
    BaseDocument* doc = Document();
    if (!w || !w->IsValid() || !doc) return;
    BaseObject* op = w->HostObject();
    // Node and mesh changes share this type, so a node change followed by a mesh change of one
    // object in a step gives one record. Outside a step nothing is filtered.
    if (type == UNDOTYPE_CHANGE && m_open && !m_changed.insert(op).second) return;
    if (doc->AddUndo(type, op, arg) && m_open) ++m_records;
}

void C4dUndo::WrapWillBeDeleted(Wrap& wrap)
{
    BUndo::WrapWillBeDeleted(wrap);
    Record(UNDOTYPE_DELETE, wrap, 0);
}

void C4dUndo::WrapNodeWillBeModified(Wrap& wrap)
{
    BUndo::WrapNodeWillBeModified(wrap);
    Record(UNDOTYPE_CHANGE, wrap, 1);
}

void C4dUndo::WrapMeshWillBeModified(Wrap& wrap)
{
    BUndo::WrapMeshWillBeModified(wrap);
    Record(UNDOTYPE_CHANGE, wrap, 1);
}

void C4dUndo::Revert()
{
    if (BaseDocument* doc = Document()) doc->RestoreUndoGroup();
}

void C4dUndo::ObjectWasCreatedPlatf(BaseObject* object)
{
    BaseDocument* doc = Document();
    if (doc && object && doc->AddUndo(UNDOTYPE_NEW, object, 0) && m_open) ++m_records;
    // Counted even when no host record was added.
    if (StatUndoOp* op = LastUndoOpDefer()) ++op->nodesCreated;
}
