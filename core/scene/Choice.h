// The cell that can hold the scene's focus: the base of every geometry object and utility. Every
// choice carries one tag, "SetSuggest" (an ec_SetSuggest, 0 to 3), that the scene reads and writes
// while it hands mouse events to the focused choice; the choice's own Mouse runs only while the
// value is 0 or 2.
//
// The virtual operations below are answered here for a choice without tool, panel or parent
// suggestion; the tool framework and the objects override them.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/SMasterSlave.h"

class BTool;
class EnumICell;
class ObjPanel;
class Scene;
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
    // Its value; 0 without the cell.
    int SetSuggestValue() const;

    virtual void Reset() {}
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
    // A mouse event of the scene; the result goes back to the host (0 nothing to do). Without a
    // tool there is nothing to dispatch to.
    virtual int Mouse(Scene&) { return 0; }
    virtual void Draw(Viewport&, Scene&) {}
    // Notes shown to the user (null: none).
    virtual const char* StartNote() const { return nullptr; }
    virtual const char* SuggestNoteA() const { return nullptr; }
    virtual const char* SuggestNoteB() const { return nullptr; }
    virtual const BTool* Tool() const { return nullptr; }
    virtual BTool* ToolM() { return nullptr; }
    virtual ObjPanel* PanelM() { return nullptr; }
};
