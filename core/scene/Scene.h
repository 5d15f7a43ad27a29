// The host-neutral scene: one per host document, holding the wraps of the host's nodes and the
// selection. Each host derives its own scene and fills in the synchronisation with the host.
//
// This is the part of the scene that the scene commands need; focus, events, drawing, picking,
// undo and the gate cell base come with the scene layer.
#pragma once

#include "core/foundation/SObject.h"
#include "core/scene/BUndo.h"
#include "core/scene/EventPick.h"
#include "core/scene/Ucs.h"
#include "core/scene/Wrap.h"

class Choice;

// What the scene has in focus: the focused choice and the parent the focus suggests for it.
class Focus {
public:
    SSlave<Choice> m_choice;
    SSlave<Wrap> m_suggest;
};

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene();

    // Brings the wraps in step with the host scene; the base keeps what it has.
    virtual void SyncAll();
    // Rebuilds the selection from the host; the base empties it.
    virtual void SyncSel();

    // The selected wraps, first one first.
    Container<SSlave<Wrap>>& SelWrapsM() { return m_sel_wraps; }
    const Container<SSlave<Wrap>>& SelWrapsC() const { return m_sel_wraps; }

    // ---- user coordinate systems ----
    // The previous UCS, created empty on first use and owned by the scene; null when memory is
    // short.
    Ucs* PrevUcsDefer();
    Ucs* PrevUcsP() const { return m_prev_ucs.Obj(); }
    // The UCS of the last hover, replaced on every hover in mode "Auto".
    SObject<Ucs>& HoverUcsM() { return m_hover_ucs; }
    // The polygon candidate under the mouse of the scene's event: out gets a copy of the best
    // one; false when there is none. The base finds nothing; scenes that walk their nodes
    // override it.
    virtual bool CalcPolPick(SObject<EventPick>& out);

    // ---- focus, undo and selection of the geometry objects ----
    Focus& FocusM() { return m_focus; }
    const Focus& FocusC() const { return m_focus; }
    // The focused choice; null when none.
    Choice* FocusChoice() const;
    // The parent that the focus suggests; null when none.
    Wrap* SuggestWrap() const { return m_focus.m_suggest.Obj(); }
    // The scene's undo; the base scene keeps its own recorder.
    virtual BUndo* UndoM() { return &m_undo; }
    // How many times the selection was rebuilt.
    int SelCount() const { return m_sel_count; }

protected:
    Focus m_focus;
    BUndo m_undo;
    int m_sel_count = 0;

    Container<SSlave<Wrap>> m_sel_wraps;
    SObject<Ucs> m_prev_ucs;
    SObject<Ucs> m_hover_ucs;
};
