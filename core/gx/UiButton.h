// The button widget: a box with a background, a caption and an optional symbol, whose press and
// release run its ButtonDown_Script and ButtonUp_Script and send the results to the cells linked
// to those tags. Whether it shows held down and whether it is visible are answered by query
// scripts (asked only when their tag has exactly one live link); a drag carries the cell that
// StartDrag_Script makes.
//
// States: 0 at rest, 1 hovered, 2 held down (shown down, pointer elsewhere), 3 pressed (down
// with the pointer over it); -1 before Alloc.
#pragma once

#include "core/cell/values/EnumCells.h"
#include "core/cell/values/FlagsCell.h"
#include "core/gx/UiBox.h"

class ScriptCell;

class UiButton : public UiBox {
    KALDO_CELL_KEYS(UiButton, UiBox)
public:
    enum : int {
        kTitle = UiBox::kTagCount,
        kTitleAlignX,
        kTitleAlignY,
        kSymbol,
        kFlags,
        kButtonDownScript,
        kButtonUpScript,
        kStartDragScript,
        kIsDownScript,
        kIsVisibleScript,
        kButtonTagCount
    };
    // fc_UiButtMode bits.
    enum : unsigned { PressOnHover = 1u, ShowState = 2u, Toggle = 4u, Flat = 8u };
    // ec_UiSymbol values.
    enum : int32_t { Symbol_None = 0, Symbol_Corner = 1, Symbol_ArrowRight = 2, Symbol_Grip = 3, Symbol_ArrowDown = 4 };
    enum : int32_t { kUnallocated = -1, kRest = 0, kHovered = 1, kHeld = 2, kPressed = 3 };

    UiButton();
    UiButton(const char* title, const e_UiBoxSize& size, unsigned flags, int32_t alignX, int32_t alignY);
    ~UiButton() override;

    void AllocTags() override;
    void DefaultTags() override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;
    void Refresh() override;
    void RefreshMinSize() override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;
    int32_t CalculateVisibility() const override;

    static HCell* Create() { return new UiButton(); }

    void Alloc(const char* title, unsigned flags, int32_t alignX, int32_t alignY);
    void ProcessTime(float step);
    void PressButton(bool down);
    void StartDragButton();
    // Appends the symbol's triangle vertices to triangles and its segment vertex pairs to edges.
    static void AddSymbol(DynamicArray<s_GxVert_PosCol>& triangles, DynamicArray<s_GxVert_PosCol>& edges,
                          const FltBox2& box, int32_t symbol, int grow);

    // What a query script answered.
    enum e_Answer : int { NotAsked = 0, NoCell, NotBool, True, False };
    // Runs the script of tag i when that tag has exactly one live link; the result first
    // processes the linked cell, then is read as a BoolCell.
    e_Answer AskScript(int i) const;

    // Tag access (null or defaults when a tag is missing).
    const char* ButtonTitle() const;
    StringCell* ButtonTitleM() const { return TagCell<StringCell>(kTitle); }
    unsigned Flags() const;
    void SetFlags(unsigned flags);
    int32_t Symbol() const;
    void SetSymbol(int32_t symbol);
    ScriptCell* Script(int i) const;
    // Appends action to the script of tag i and, when given, links the tag to listener (the cell
    // that the script's results go to).
    void AppendScript(int i, const Cell& action, Cell* listener);
    // The colour pair of the current state (background, caption).
    Vec2<unsigned> StateColours() const;

    SObject<MeshGx> m_back_mesh;
    SObject<MeshGx> m_caption_mesh;
    SObject<MeshGx> m_symbol_mesh;
    int32_t m_state = kUnallocated;
};
