// The host-neutral scene: one per host document, holding the wraps of the host's nodes and the
// selection. Each host derives its own scene and fills in the synchronisation with the host.
//
// This is the part of the scene that the scene commands need; focus, events, drawing, picking,
// undo and the gate cell base come with the scene layer.
#pragma once

#include "core/scene/Wrap.h"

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

protected:
    Container<SSlave<Wrap>> m_sel_wraps;
};
