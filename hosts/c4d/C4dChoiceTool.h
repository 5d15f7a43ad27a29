// The main tool (1037972): the host tool through which the user creates the plug-in's objects by
// mouse and edits them with their handles (C4dChoiceTool), its state cell with the tool's panel
// (G_C4dChoiceTool) and its sub-dialog with the choice of every public plug-in
// (C4dChoiceToolDialog). The tool keeps the document's scene in step with the host: the active
// object, the focus's class and the begin and end of an object's edit.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/scene/Focus.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "standins/c4d/C4dTool.h"

class C4dChoiceTool;
class C4DNumPanel_G_C4dChoiceTool;
class ObjPanel;
class Scene;

// The tool's state and attribute panel; one at a time, made by the tool's constructor. Its class
// is registered making a plain HCell (the cell needs its tool).
class G_C4dChoiceTool : public DeclaredHCell<G_C4dChoiceTool> {
    KALDO_CELL_KEYS(G_C4dChoiceTool, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kEditing = kBaseTags, kPanel };
    // The class of the object panels' edit button, whose cell Processing routes to MsgEdit.
    static constexpr unsigned long long kEditKey = Crc64OfName("G_C4dChoiceTool_Edit");

    explicit G_C4dChoiceTool(C4dChoiceTool& tool) : m_tool(tool) {}
    static HCell* Create() { return HCell::Create(); }
    // "Editing" 0, "Panel" 1, any other name -1.
    static int StatTagFind(const char* name);

    C4dChoiceTool& Tool() const { return m_tool; }
    BoolCell* EditingM() const;
    ObjPanel* PanelM() const;

    // The panel's tags, then EditingDefault.
    void DefaultTags() override;
    // "Editing" false, its tag dirty.
    void EditingDefault();
    // The edit button's cell runs MsgEdit (an empty answer); every other cell goes to HCell.
    SSlave<Cell> Processing(const Cell& action) override;
    // The active document's single selected object of the plug-in begins its edit (mode 2), the
    // main tool made active first when it is not.
    void MsgEdit();
    // The option cell of the auto-parent option of the active scene's focus class: "BoolAutoParent",
    // "PickAutoParent" or "WinDoorAutoParent"; empty for any other class or without a focus.
    SSlave<HCell> CalcOptAutoParentTag() const;
    // The panel's roots (this cell, the options tree, the auto-parent option), then its rows.
    void IniPanel();
    // The panel reset and set up again; its controls into dialog.
    void ReIniPanel(SubDialog& dialog);

private:
    C4dChoiceTool& m_tool;
};

// The tool's template panel: made on the first call and kept until FreeG_C4dChoiceToolNumPanel,
// which PluginEnd calls before the options and the language table go.
C4DNumPanel_G_C4dChoiceTool* G_C4dChoiceTool_GetNumPanel();
void FreeG_C4dChoiceToolNumPanel();

class C4dChoiceTool final : public ToolData {
public:
    static constexpr Int32 kId = 1037972;
    // The state cell (null before the first tool is made) and the last hover position.
    static SObject<G_C4dChoiceTool> s_state;
    static double s_hoverX, s_hoverY;

    // The last selection allocated; the state cell replaced by a new one.
    C4dChoiceTool();
    ~C4dChoiceTool() override;
    C4dChoiceTool(const C4dChoiceTool&) = delete;
    C4dChoiceTool& operator=(const C4dChoiceTool&) = delete;

    Bool InitTool(BaseDocument* doc, BaseContainer& data, BaseThread* thread) override;
    void FreeTool(BaseDocument* doc, BaseContainer& data) override;
    Bool MouseInput(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, EditorWindow* win,
                    const BaseContainer& msg) override;
    Bool KeyboardInput(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, EditorWindow* win,
                       const BaseContainer& msg) override;
    Int32 Draw(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, BaseDrawHelp* bh, BaseThread* bt,
               Int32 flags) override;
    Bool GetCursorInfo(BaseDocument* doc, BaseContainer& data, BaseDraw* bd, Float x, Float y,
                       BaseContainer& bc) override;
    Int32 GetState(BaseDocument*) override { return kC4dCommandEnabled; }
    SubDialog* AllocSubDialog(BaseContainer* bc) override;
    Bool Message(BaseDocument* doc, BaseContainer& data, Int32 type, void* t_data) override;

    // The focused choice's object plug-in ends its edit, when the choice is an object.
    static void EndEditObj(BaseDocument* doc, Scene& scene);
    // A fresh focus for the class of obj's core object, then its BeginEdit in mode.
    static bool BeginEditObj(BaseDocument* doc, Scene& scene, SSlave<C4dObject> obj, e_FocusMode mode, BaseObject* op);
    // True when afterwards the document's active object is one of the plug-in's and the scene's
    // focused choice.
    static bool SyncDocumentAndScene(BaseDocument* doc, Scene& scene);
    // The position of the first selected base object; the origin without one.
    static Vector CalcFocusPoint(BaseDocument* doc);
    // The core's hover at a new pixel and the active view's redraw (its answer); false at the last
    // hover's pixel.
    static bool MouseHover(BaseDocument* doc, BaseDraw* bd, double x, double y);

    const AtomArray* LastSelection() const { return m_lastSelection; }

private:
    void CheckSelection(BaseDocument* doc);
    // Creates an object of the fresh focus's class key (plug-in pluginId) under the step
    // "C4dTool"; an object that cannot be made or begun cancels the step.
    static void CreateFocusObject(BaseDocument* doc, Scene& scene, unsigned long long key, Int32 pluginId);
    static void DriveActiveObject(BaseDocument* doc, BaseDraw* bd, EditorWindow* win, double x, double y,
                                  Int32 qualifier);

    AtomArray* m_lastSelection;
};

// The tool's sub-dialog: the choice of every public plug-in, then the tool panel's controls.
class C4dChoiceToolDialog final : public SubDialog {
public:
    static constexpr Int32 kGroup = 5000, kRow = 5001, kLabel = 5002, kCombo = 5003;
    static constexpr Int32 kFill = 56;

    ~C4dChoiceToolDialog() override;
    Bool CreateLayout() override;
    Bool InitValues() override { return true; }
    Bool Command(Int32 id, const BaseContainer& msg) override;
    Bool Message(const BaseContainer& msg, BaseContainer& result) override;
    // The combo box's id: -1 until laid out.
    Int32 ComboId() const { return m_combo; }

private:
    Int32 m_combo = -1;
};
