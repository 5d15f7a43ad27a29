// The backend table of the Gx resources: each build's backend installs its factories at start-up
// (SetGxBackend); without one every factory but MaterialGx::MakeNew makes nothing.
//
// GxSelf is the handle part every Gx resource carries: the object masters itself, so sharers
// hold SSlave handles that read null once the owner has deleted it.
#pragma once

#include "core/foundation/SMasterSlave.h"

class DrawGx;
class MeshGx;
class TextureGx;
class RenderTargetGx;
class CameraGx;
class ViewportGx;
class WndGx;
class GateKey;

class GxSelf : public SHandleObj {
    SMaster<SHandleObj> m_self;

public:
    GxSelf() : m_self(this, kOwnMaster) {}
    GxSelf(const GxSelf&) = delete;
    GxSelf& operator=(const GxSelf&) = delete;
    ~GxSelf() override { m_self.DetachObj(); }

    bool IsThisSM() const override { return true; }
    const SSlaveBase* ThisSMC() const override { return &m_self; }
    const SSlaveBase* ThisSLC() const override { return &m_self; }
    SSlaveBase* ThisSM() override { return &m_self; }
    SSlaveBase* ThisSL() override { return &m_self; }
};

struct s_GxBackend {
    DrawGx* (*draw)();
    MeshGx* (*mesh)();
    TextureGx* (*texture)();
    RenderTargetGx* (*render_target)();
    CameraGx* (*camera)();
    ViewportGx* (*viewport)();
    // A window cell: registered under key, or unregistered when key is null.
    WndGx* (*window)(const GateKey* key);
    // Toolkit start-up and shut-down of the backend (GxInit, GxDone); null: nothing to do.
    bool (*init)();
    void (*done)();
};

// Installs backend (null: none) and gives the previous one. The table must outlive its use.
const s_GxBackend* SetGxBackend(const s_GxBackend* backend);
const s_GxBackend* GxBackend();
