// The tool plug-in behind every utility (C4dUtilObj): the utility started on the document's scene,
// the host's mouse input as core mouse events each followed by Scene::Modify, the scene's drawing,
// the document's selection followed; and the tool's sub-dialog (C4dUtilObjDialog) that lays out
// the utility's panel. The per-utility classes C4dUtilObj_<X> (C4dPluginClasses.h) hold the Util.
#pragma once

#include "core/foundation/SMasterSlave.h"
#include "standins/c4d/C4dPlugin.h"
#include "standins/c4d/C4dTool.h"

class ObjPanel;
class Util;

class C4dUtilObj : public ToolData, public SHandleObj {
public:
    // Set when the plug-in itself deletes or copies a host object, so that the selection change
    // this causes does not restart the utility.
    static inline bool m_ignore_sel_change = false;

    C4dUtilObj();
    ~C4dUtilObj() override;
    C4dUtilObj(const C4dUtilObj&) = delete;
    C4dUtilObj& operator=(const C4dUtilObj&) = delete;

    // A fresh focus of the utility's class in the document's scene, the scene given to the
    // utility, its option tags focused, its panel bound to data and disabled; the base's answer.
    Bool InitTool(BaseDocument* doc, BaseContainer& data, BaseThread* thread) override;
    // The utility's scene dropped and its option tags released; the base.
    void FreeTool(BaseDocument* doc, BaseContainer& data) override;
    // Left button: the utility begun as the scene's choice (unless it is), its tool made the
    // document's, then the press, every move of the drag and the release, each followed by
    // Scene::Modify; an escaped drag undoes the document's last step, else the options are saved.
    // Right button: the choice ended, or the live-selection tool without one. Other channels and
    // a press at no position: false.
    Bool MouseInput(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, EditorWindow* win,
                    const BaseContainer& msg) override;
    Bool KeyboardInput(BaseDocument*, BaseContainer&, BaseDraw*, EditorWindow*, const BaseContainer&) override
    {
        return false;
    }
    // The highlight pass draws the scene into a view bound for the call; always 0.
    Int32 Draw(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, BaseDrawHelp* bh, BaseThread* bt,
               Int32 flags) override;
    // The cross cursor and the main tool's hover (nothing for the removal notice); true.
    Bool GetCursorInfo(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, Float x, Float y,
                       BaseContainer& bc) override;
    Int32 GetState(BaseDocument*) override { return 0x40000000; }
    SubDialog* AllocSubDialog(BaseContainer* bc) override;
    // 7 and 200000096: the selection check; 1001078 of an undo, redo or activation: the scene
    // refreshed after the undo; 200000285: the snapping record's two members, true without the
    // base. Otherwise the base's answer.
    Bool Message(BaseDocument* doc, BaseContainer& data, Int32 type, void* t_data) override;

    bool IsThisSM() const override { return true; }
    const SMaster<C4dUtilObj>* ThisSMC() const override { return &m_self; }
    const SSlave<C4dUtilObj>* ThisSLC() const override { return &m_self; }
    SMaster<C4dUtilObj>* ThisSM() override { return &m_self; }
    SSlave<C4dUtilObj>* ThisSL() override { return &m_self; }

    virtual bool IsUtil() const = 0;
    virtual const ObjPanel* Panel() const = 0;
    virtual ObjPanel* PanelM() = 0;
    virtual const Util* UtilC() const = 0;
    virtual Util* UtilM() = 0;
    virtual Util* UtilP() const = 0;

    // The plug-in id of the utility's descriptor; 0 without a utility or descriptor.
    Int32 PluginId() const;
    const AtomArray* LastSelection() const { return m_lastSelection; }

private:
    void CheckSelection(BaseDocument* doc);
    // The left button's press, drag and release (the utility's choice handle live at the start).
    void DriveUtility(BaseDocument* doc, BaseDraw* bd, EditorWindow* win, double x, double y, Int32 qualifier);

    SMaster<C4dUtilObj> m_self;
    AtomArray* m_lastSelection;
};

// The utility tool's part of the attribute manager. With the tool gone, or without a utility, it
// passes everything to the host base only.
class C4dUtilObjDialog final : public SubDialog {
public:
    // The utility's panel set up (Util::IniPanel).
    explicit C4dUtilObjDialog(SSlave<C4dUtilObj> tool);
    // The panel reset, then the handle released.
    ~C4dUtilObjDialog() override;
    // The panel's controls laid out into this dialog; true.
    Bool CreateLayout() override;
    Bool InitValues() override { return true; }
    // The panel's command, then the base's answer.
    Bool Command(Int32 id, const BaseContainer& msg) override;
    // The panel sees the message, then the base's answer.
    Bool Message(const BaseContainer& msg, BaseContainer& result) override;

private:
    // The tool while it lives and holds a utility.
    C4dUtilObj* LiveTool() const;
    SSlave<C4dUtilObj> m_tool;
};
