// The host plug-in classes: the bridges' bases (C4dObject, C4dUtilObj, C4dCommand,
// CreateGObjCommand), the per-class families over them (C4dObj_<X>, C4dObjCreationCmd_<X>,
// C4dUtilObj_<X>, C4dCmdObj_<X>), and the fixed plug-ins (MessageObj, OpenPalCommand,
// ResetOptCommand, C4dChoiceTool). The bridges' host callbacks are the host's defaults so far.
#pragma once

#include "core/cell/requests/Cmd.h"
#include "core/foundation/Crc.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/scene/GObj.h"
#include "core/tools/Util.h"
#include "standins/c4d/C4dDocument.h"
#include "standins/c4d/C4dPlugin.h"

// The host's "enabled" state word of a command.
inline constexpr Int32 kC4dCommandEnabled = 0x40000000;

// An object plug-in holding a core object. It is its own master: the wraps reach it through
// SSlave<C4dObject> handles that read null once it is gone.
class C4dObject : public ObjectData, public SHandleObj {
    SMaster<C4dObject> m_self;

public:
    C4dObject() : m_self(this, kOwnMaster) {}
    C4dObject(const C4dObject&) = delete;
    C4dObject& operator=(const C4dObject&) = delete;
    ~C4dObject() override { m_self.DetachObj(); }
    bool IsThisSM() const override { return true; }
    const SMaster<C4dObject>* ThisSMC() const override { return &m_self; }
    const SSlave<C4dObject>* ThisSLC() const override { return &m_self; }
    SMaster<C4dObject>* ThisSM() override { return &m_self; }
    SSlave<C4dObject>* ThisSL() override { return &m_self; }

    // Makes sure the core object has a live wrap: else a new one in the scene of op's document,
    // handed over with growth (C4dWrap.cpp).
    void RefreshWrap(BaseObject* op, int growth);

    virtual const ObjPanel* Panel() const = 0;
    virtual ObjPanel* PanelM() = 0;
    virtual const GObj& GObjC() const = 0;
    virtual GObj& GObjM() = 0;
    virtual GObj* GObjP() const = 0;
};

// A tool plug-in holding a core utility while it is active.
class C4dUtilObj : public ToolData {
public:
    // Set when the plug-in itself deletes or copies a host object, so that the selection change
    // this causes does not restart the utility.
    static inline bool m_ignore_sel_change = false;

    virtual bool IsUtil() const = 0;
    virtual const ObjPanel* Panel() const = 0;
    virtual ObjPanel* PanelM() = 0;
    virtual const Util* UtilC() const = 0;
    virtual Util* UtilM() = 0;
    virtual Util* UtilP() const = 0;
};

// A command plug-in running a core command cell.
class C4dCommand : public CommandData {
public:
    virtual Cmd* CmdM() = 0;
};

// A command plug-in that prepares the creation of a core object class.
class CreateGObjCommand : public CommandData {
public:
    virtual unsigned long long GObjSKey() const = 0;
};

// The object plug-in of core object X (X by value); the host makes one per host object.
template <class X>
class C4dObj_ final : public C4dObject {
public:
    const ObjPanel* Panel() const override { return const_cast<X&>(m_obj).PanelM(); }
    ObjPanel* PanelM() override { return m_obj.PanelM(); }
    const GObj& GObjC() const override { return m_obj; }
    GObj& GObjM() override { return m_obj; }
    GObj* GObjP() const override { return const_cast<X*>(&m_obj); }
    // Handles read null before the core object goes.
    ~C4dObj_() override { ThisSM()->DetachObj(); }

    // The allocator the object plug-in is registered with: a new wrapper through the host
    // allocator, its core object with its default cells.
    static NodeData* Create() { return NewHostObj<C4dObj_<X>>(); }

private:
    X m_obj;
};

// The creation command of core object X.
template <class X>
class C4dObjCreationCmd_ final : public CreateGObjCommand {
public:
    static constexpr unsigned long long kGObjSKey = X::kShortKey;
    unsigned long long GObjSKey() const override { return kGObjSKey; }
};

// The tool plug-in of core utility X: a new X from each activation to its end.
template <class X>
class C4dUtilObj_ final : public C4dUtilObj {
public:
    Bool InitTool(BaseDocument* doc, BaseContainer& data, BaseThread* thread) override
    {
        m_util.SetObj(new (std::nothrow) X());
        if (X* util = m_util.Obj()) util->IniUtil();
        return C4dUtilObj::InitTool(doc, data, thread);
    }
    void FreeTool(BaseDocument* doc, BaseContainer& data) override
    {
        C4dUtilObj::FreeTool(doc, data);
        m_util.ResetObj();
    }

    bool IsUtil() const override { return m_util.Obj() != nullptr; }
    const ObjPanel* Panel() const override { return m_util.Obj() ? m_util.Obj()->PanelM() : nullptr; }
    ObjPanel* PanelM() override { return m_util.Obj() ? m_util.Obj()->PanelM() : nullptr; }
    const Util* UtilC() const override { return m_util.Obj(); }
    Util* UtilM() override { return m_util.Obj(); }
    Util* UtilP() const override { return m_util.Obj(); }

private:
    SObject<X> m_util;
};

// The command plug-in of core command X (X by value).
template <class X>
class C4dCmdObj_ final : public C4dCommand {
public:
    Cmd* CmdM() override { return &m_cmd; }

private:
    X m_cmd;
};

// The message plug-in (1039000).
class MessageObj final : public MessageData {};

// Opens the product's palette (1037973).
class OpenPalCommand final : public CommandData {
public:
    // OpenKaldoToolbar; true.
    Bool Execute(BaseDocument* doc) override;
    Int32 GetState(BaseDocument*) override { return kC4dCommandEnabled; }
};

// Resets the options without asking (1037974).
class ResetOptCommand final : public CommandData {
public:
    Int32 GetState(BaseDocument*) override { return kC4dCommandEnabled; }
};

// The product's main tool (1037972).
class C4dChoiceTool final : public ToolData {};
