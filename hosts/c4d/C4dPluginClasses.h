// The host plug-in classes: the bridges' bases (C4dObject, C4dUtilObj, C4dCommand,
// CreateGObjCommand), the per-class families over them (C4dObj_<X>, C4dObjCreationCmd_<X>,
// C4dUtilObj_<X>, C4dCmdObj_<X>), and the fixed plug-ins (MessageObj, OpenPalCommand,
// ResetOptCommand; the main tool is C4dChoiceTool.h).
#pragma once

#include "core/cell/requests/Cmd.h"
#include "core/foundation/Crc.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/scene/BEvent.h"
#include "core/scene/Focus.h"
#include "core/scene/GObj.h"
#include "core/tools/Util.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "standins/c4d/C4dDocument.h"
#include "standins/c4d/C4dHyperFile.h"
#include "standins/c4d/C4dPlugin.h"

class C4dElements;
class MemBlock;

// The host's "enabled" state word of a command.
inline constexpr Int32 kC4dCommandEnabled = 0x40000000;

// An object plug-in holding a core object. It is its own master: the wraps reach it through
// SSlave<C4dObject> handles that read null once it is gone. The host callbacks and the main
// tool's calls are in C4dObject.cpp (RefreshWrap in C4dWrap.cpp).
class C4dObject : public ObjectData, public SHandleObj {
    SMaster<C4dObject> m_self;
    // The direct host children the last cache request saw.
    Int32 m_childCount = 0;

public:
    // The main tool's plug-in id, and the message that dirties the core object with its children.
    static constexpr Int32 kMainToolId = 1037972;
    static constexpr Int32 kMsgDirtyRecur = 1001078;
    // The cell block's version text as written, and the one an empty or "0" text stands for.
    static constexpr const char* kVersionText = "5.510000";
    static constexpr const char* kOldVersionText = "5.2036";
    // The chunk size of the stored cell block.
    static constexpr unsigned long long kChunk = 1024;

    C4dObject() : m_self(this, kOwnMaster) {}
    C4dObject(const C4dObject&) = delete;
    C4dObject& operator=(const C4dObject&) = delete;
    ~C4dObject() override { m_self.DetachObj(); }

    // ---- host callbacks ----
    // Phong on with its angle limit, angle 0; true.
    Bool Init(GeListNode* node) override;
    void Free(GeListNode*) override {}
    // The stored object: N (u64), the cell block in chunks of 1024 (the last N mod 1024), the
    // wrap's node system (without a wrap the host object's global matrix) as a host matrix.
    Bool Read(GeListNode* node, HyperFile* hf, Int32 level) override;
    Bool Write(GeListNode* node, HyperFile* hf) override;
    // Nothing copied: a copy's core object starts from its own defaults.
    Bool CopyTo(NodeData*, GeListNode*, GeListNode*, Int32, AliasTrans*) override { return true; }
    // 1001078 dirties the core object with its children; true.
    Bool Message(GeListNode* node, Int32 type, void* data) override;
    // False without a document; else InitGObj and the base's answer.
    Bool GetDDescription(GeListNode* node, Description* description, Int32& flags) override;
    // The panel's answer for the id's first level (true without a panel).
    Bool GetDEnabling(GeListNode*, const DescID& id, const GeData&, Int32, const BaseContainer*) override;
    // The core object's local output box: centre (its Z negated) and half size.
    void GetDimension(BaseObject* op, Vector* mp, Vector* rad) override;
    // Draws nothing: DRAWRESULT_OK only in the handles pass while the main tool is active.
    Int32 Draw(BaseObject* op, Int32 pass, BaseDraw* bd, BaseDrawHelp* bh) override;
    Int32 DetectHandle(BaseObject*, BaseDraw*, Int32, Int32, Int32) override { return -1; }
    Bool MoveHandle(BaseObject*, BaseObject*, const Vector&, Int32, Int32, BaseDraw*) override { return false; }
    // The kept cache while the host check, the data and the core object are clean; else a host
    // copy of the built object (an empty polygon object without one), named as op.
    BaseObject* GetVirtualObjects(BaseObject* op, HierarchyHelp* hh) override;

    bool IsThisSM() const override { return true; }
    const SMaster<C4dObject>* ThisSMC() const override { return &m_self; }
    const SSlave<C4dObject>* ThisSLC() const override { return &m_self; }
    SMaster<C4dObject>* ThisSM() override { return &m_self; }
    SSlave<C4dObject>* ThisSL() override { return &m_self; }

    virtual const ObjPanel* Panel() const = 0;
    virtual ObjPanel* PanelM() = 0;
    virtual const GObj& GObjC() const = 0;
    virtual GObj& GObjM() = 0;
    virtual GObj* GObjP() const = 0;

    // ---- the main tool's calls ----
    // Once: the wrap (in a document), IniObj, the host matrix as the tool's system (mode 1), then
    // the children of the plug-in's own classes.
    void InitGObj(BaseObject* op);
    // Makes sure the core object has a live wrap: else a new one in the scene of op's document,
    // handed over with growth (C4dWrap.cpp).
    void RefreshWrap(BaseObject* op, int growth);
    // Ends the scene's choice, begins this object's (mode 1: false when refused; mode 2), focuses
    // its option tags and syncs the tool's system with the host matrix (mode 3).
    bool BeginEdit(e_FocusMode mode, BaseDocument* doc, BaseObject* op);
    // The wrap's system to the tool (mode 4), the option tags released, the scene's choice ended.
    void EndEdit(BaseDocument* doc);
    // A mouse event (0 down, 1 up, 2 drag, 3 hover) through the scene; false before the core
    // object is initialised.
    bool MouseProc(BaseObject* op, BaseDocument* doc, BaseDraw* bd, double x, double y, Int32 qualifier,
                   e_MouseEventType type);
    static Int32 PlatfChildCount(GeListNode* node);
    // The meshes of every object of doc but skip and its subtree, appended to elements.
    static void GetSceneGeometry(C4dElements& elements, BaseDocument* doc, BaseObject* skip);
    static void GetSceneGeometryRecur(C4dElements& elements, BaseDocument* doc, BaseObject* op, BaseObject* skip);

    // The cell block as N (u64) and its chunks of 1024 bytes, the last N mod 1024 (none for 0).
    static bool WriteCellBlock(HyperFile& hf, const MemBlock& block);
    // N and exactly min(rest, 1024) bytes per chunk appended to block (empty); false for a length
    // beyond the bytes left (nothing read further), a chunk of another length or one cut short.
    static bool ReadCellBlock(HyperFile& hf, MemBlock& block);
    // The version a stored text names: "" or a first "0" 5.2036, else its number (0 for none).
    static double StoredVersion(const DynamicString<char>& text);
    Int32 ChildCount() const { return m_childCount; }
    // The version the last Read imported the cell tree with (-1 before one).
    double ReadVersion() const { return m_readVersion; }

private:
    double m_readVersion = -1;
};

// A command plug-in running a core command cell.
class C4dCommand : public CommandData {
public:
    // The cell on the document's scene, an event and a UI update; true (false without a document).
    Bool Execute(BaseDocument* doc) override;
    // 0x40000000 while the cell is enabled, or-ed with 0x3FFFFFFF while it is active; 0 for neither.
    Int32 GetState(BaseDocument* doc) override;
    virtual Cmd* CmdM() = 0;
    static constexpr Int32 kStateActive = 0x3FFFFFFF;
};

// A command plug-in that prepares the creation of a core object class: the main tool active with
// the class's focus.
class CreateGObjCommand : public CommandData {
public:
    // The active object cleared unless the main tool is active; the main tool; the scene's choice
    // ended and its focus reset, then the class's focus; modes 1 and 11; an event and a UI update.
    Bool Execute(BaseDocument* doc) override;
    // 0x7FFFFFFF while the scene's focus is the class's, else enabled.
    Int32 GetState(BaseDocument* doc) override;
    virtual unsigned long long GObjSKey() const = 0;
    static constexpr Int32 kStateChecked = 0x7FFFFFFF;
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

// The message plug-in (1039000): the host's change event (604) becomes message 7 to the active
// tool when it is the main tool or one of the table's tools.
class MessageObj final : public MessageData {
public:
    static constexpr Int32 kChangeEvent = 604;
    // Always true.
    Bool CoreMessage(Int32 id, const BaseContainer& bc) override;
};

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
    // The document's active object and selection cleared, the options tree made when missing and
    // set to its defaults; true.
    Bool Execute(BaseDocument* doc) override;
    Int32 GetState(BaseDocument*) override { return kC4dCommandEnabled; }
};
