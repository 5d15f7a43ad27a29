// C4dUndo: the scene's undo in the host: a step is one host undo group of the scene's document,
// and every notice of the core becomes a host record of the object before it changes (45 before a
// deletion, 40 before a change of the node or its mesh, 44 after a creation).
#pragma once

#include <unordered_set>

#include "core/scene/BUndo.h"
#include "standins/c4d/C4dDocument.h"

class C4dUndo : public BUndo {
public:
    C4dUndo();
    ~C4dUndo() override;

    // The document whose undo receives the records.
    void SetDocument(BaseDocument* doc);
    // Null once the document is gone.
    BaseDocument* Document() const;

    void Begin(const char* name, const char* description) override;
    void End(const char* text) override;
    // Ends the host group and undoes it only when it holds a record, so an empty cancelled step
    // leaves the user's previous step in place.
    void Cancel() override;
    void WrapWillBeDeleted(Wrap& wrap) override;
    // One change record per object and open step.
    void WrapNodeWillBeModified(Wrap& wrap) override;
    void WrapMeshWillBeModified(Wrap& wrap) override;
    // The objects recorded in the latest group go back to their recorded state.
    void Revert() override;
    // A record 44 for a new object; the latest step's created count rises.
    void ObjectWasCreatedPlatf(BaseObject* object);

    // Host records added since the step began.
    int RecordsInStep() const { return m_records; }

private:
    void Record(Int32 type, Wrap& wrap, Int32 arg);

    BaseLink* m_link = nullptr;
    int m_records = 0;
    // The objects with a change record in the open step: the first record holds the state before
    // the step, so a utility's repeats within one press add none (and its reverts stay short).
    std::unordered_set<const BaseList2D*> m_changed;
};
