// The cell that can hold the scene's focus: the base of every geometry object and utility. Every
// choice carries one tag, "SetSuggest" (an ec_SetSuggest, 0 to 3), the state of the parent-pick
// interaction. The scene moves it on mouse events and when a choice begins; the choice itself only
// moves it to 1, when it processes a Choice_SetSuggest message (a panel's "Change Parent").
//
// The virtual operations below are answered here for a choice without tool, panel or parent
// suggestion; the tool framework and the objects override them. A choice reaches its tool only as
// the scene's SceneTool and tells tool kinds apart by class keys (IsToolCast).
#pragma once

#include "core/cell/model/HCell.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/SMasterSlave.h"

class EnumICell;
class ObjPanel;
class Scene;
class SceneTool;
class Viewport;
class Wrap;

class Choice : public HCell {
    KALDO_CELL_KEYS(Choice, HCell)
public:
    enum : int { kSetSuggest = 0 };
    // The number of the tag set that "SetSuggest" makes.
    static constexpr int kSetSuggestItem = 565;

    // The cell part (dirty), then the "SetSuggest" tag with value 0.
    Choice();
    ~Choice() override;

    // A Choice_SetSuggest message sets "SetSuggest" to 1 (a parent pick is requested) whatever it
    // was and goes no further; every other message is the HCell processing.
    SSlave<Cell> Processing(const Cell& message) override;

    // Creates the "SetSuggest" tag with a new cell of value 0 and appends it.
    void MoveToDataItems565();
    // "SetSuggest" := 0, the tag marked dirty, and a hierarchical value's own DefaultTags.
    void SetSuggestDefault();
    // With no tag yet, the "SetSuggest" tag.
    void AllocTags() override;
    // SetSuggestDefault.
    void DefaultTags() override;

    // The "SetSuggest" cell; null when the tag is missing or holds no enumeration.
    EnumICell* SetSuggestCell() const;
    // Its value, read as the scene acts on it: a value outside 0 to 3 (a damaged document) and a
    // missing cell count as 0.
    int SetSuggestValue() const;
    // Marks the tag dirty, then stores v; nothing without the cell.
    void SetSuggestDirt(int v);

    // The tool's Reset when the choice works through a tool.
    virtual void Reset();
    virtual void ResetDrawBuff() {}
    // How a parent is suggested (an ec_Suggest value): 0 manual.
    virtual int CalcSuggestSelMethod() const { return 0; }
    // The choice's box in the viewport's pixels; false (box untouched) without one.
    virtual bool CalcVptBox(BBox2D<double, false>&, const Viewport&) const { return false; }
    // The choice works through a tool.
    virtual bool IsTool() const { return Tool() != nullptr; }
    // Whether w is an acceptable parent: here only "no parent" (an empty handle or one to no node).
    virtual bool IsSuggestValid(SSlave<Wrap>& w) const;
    virtual bool IsSuggestNecessary() const { return false; }
    // The scene's current event handed to the tool by its type (down MouseDown, up MouseUp, drag
    // MouseMove, hover MouseHover) and the tool's answer; 0 without a tool or for another type.
    virtual int Mouse(Scene& scene);
    // The tool's drawing when the choice works through a tool.
    virtual void Draw(Viewport& v, Scene& scene);
    // Notes shown to the user (null: none); the texts belong to the language table.
    virtual const char* StartNote() const { return nullptr; }
    // The translated "Parent Object must be linked!".
    virtual const char* SuggestNoteA() const;
    virtual const char* SuggestNoteB() const { return nullptr; }
    virtual const SceneTool* Tool() const { return nullptr; }
    virtual SceneTool* ToolM() { return nullptr; }
    virtual ObjPanel* PanelM() { return nullptr; }
    // A utility's work on the scene's selection (Scene::Modify); nothing for other choices.
    virtual void Modify() {}
    // The scene the choice works in; null when it knows none (a geometry object: its node's).
    virtual Scene* SceneP() const { return nullptr; }

    // The host's panel description of a class built once per process (what its <Class>_GetNumPanel
    // gives): the hook answers a class key with that class's template panel, made on the first
    // call (never in a static initialiser) and kept by the module that installed the hook; null
    // for a key it has no panel for. Each per-variant panel module installs its own and hands the
    // keys it does not know to the hook it replaced.
    using NumPanelHook = ObjPanel* (*)(unsigned long long classKey);
    // Installs hook (null: none); gives the previous one.
    static NumPanelHook SetNumPanelHook(NumPanelHook hook);
    // The description of the class of classKey through the hook; null without a hook.
    static ObjPanel* GetNumPanel(unsigned long long classKey);

    // The choice works through a tool whose class is the class of key or derives from it, walked
    // through the registered bases (the scene asks for "CsTool" and "EditTool" by key). A tool
    // class that is not registered itself is walked from its registered base.
    bool IsToolCast(unsigned long long key) const;
};
