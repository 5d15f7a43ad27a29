// Widget bundles: the block of widgets that stands for one registered cell class in the cell
// list. GenerateBundle builds it under a parent box: a box titled with the class name, a header
// with buttons whose scripts drag out or act with the class, and for hierarchical classes an
// expandable list of the class's tags, each with a widget for its value. UiMasterCell is the
// invisible marker inside each bundle.
#pragma once

#include "core/gx/UiBox.h"

class UiMasterCell : public UiBox {
    KALDO_CELL_KEYS(UiMasterCell, UiBox)
public:
    // From this many tags on, the tag rows sit in a scroll view.
    static constexpr int kScrollTags = 21;

    UiMasterCell();

    void Refresh() override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;
    bool IsConnectable(unsigned long long childKey) const override;
    void RefreshLayout() override;
    void RefreshMinSize() override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;
    bool IsDropPossible(const WndEvent& e) const override;

    static HCell* Create() { return new UiMasterCell(); }

    // The bundle of class key under parent; empty for gate cells and classes the registry
    // cannot make.
    static SSlave<UiMasterCell> GenerateBundle(UiBox& parent, unsigned long long key, const e_UiBoxSize& size);
    // The widget for a tag holding value (a text "-undefined control-" where no widget fits).
    static UiBox* MakeValueWidget(const Cell* value);
};
