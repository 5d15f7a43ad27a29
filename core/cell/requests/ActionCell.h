// Action cells: small value cells that compute their value from a target cell they are shown
// (Processing with the target), after which the caller reads the value. Widgets run a script
// whose result is such an action to learn a state (a button's visibility, its pressed state).
//
// Targets of the widget toolkit answer through queries the toolkit installs; until then, and for
// any target that is neither a widget of the right class nor a BoolCell, the value stays.
#pragma once

#include "core/cell/values/ValueCells.h"

// An action on one button of a widget: a BoolCell and the button's signed 32-bit index.
// Stream form: the index (4 bytes), then the value (1 byte).
class ButtonIndexAct : public BoolCell {
public:
    ButtonIndexAct() = default;
    explicit ButtonIndexAct(int index) : m_index(index) {}

    void Copy(const Cell& source) override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;

    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    // The toolkit's answer for one button of a widget.
    using WidgetQuery = bool (*)(const Cell& widget, int index);

protected:
    // A widget of class widgetKey (or derived) gives the query's answer, a BoolCell its value.
    void TakeFrom(const Cell& target, unsigned long long widgetKey, WidgetQuery query);

    int32_t m_index = 0;
};

// The pressed state of one button of an enumeration widget (UiEnum::UiButtonGetState).
class UiEnum_Button_State_Act : public ButtonIndexAct {
    KALDO_CELL_KEYS(UiEnum_Button_State_Act, BoolCell)
public:
    using ButtonIndexAct::ButtonIndexAct;
    SSlave<Cell> Processing(const Cell& target) override;
    static Cell* Create() { return new UiEnum_Button_State_Act(); }
    // The toolkit's answer, installed when it makes an enumeration widget; gives the previous one.
    static WidgetQuery SetQuery(WidgetQuery query);

private:
    static WidgetQuery s_query;
};

// The visibility of one button of an enumeration widget (UiEnum::UiButtonGetVisibility).
class UiEnum_Button_Visibility_Act : public ButtonIndexAct {
    KALDO_CELL_KEYS(UiEnum_Button_Visibility_Act, BoolCell)
public:
    using ButtonIndexAct::ButtonIndexAct;
    SSlave<Cell> Processing(const Cell& target) override;
    static Cell* Create() { return new UiEnum_Button_Visibility_Act(); }
    // The toolkit's answer, installed when it makes an enumeration widget; gives the previous one.
    static WidgetQuery SetQuery(WidgetQuery query);

private:
    static WidgetQuery s_query;
};

// Whether a scroll view shows its scroll buttons (UiScrollView::IsButtonVisible).
class UiScrollView_Button_Vis_Act : public BoolCell {
    KALDO_CELL_KEYS(UiScrollView_Button_Vis_Act, BoolCell)
public:
    using BoolCell::BoolCell;
    SSlave<Cell> Processing(const Cell& target) override;
    // Only a scroll view is a target this action asks for.
    bool IsProcess(unsigned long long key) const override;
    static Cell* Create() { return new UiScrollView_Button_Vis_Act(); }

    using ScrollQuery = bool (*)(const Cell& scrollView);
    // The toolkit's answer, installed when it makes a scroll view; gives the previous one.
    static ScrollQuery SetQuery(ScrollQuery query);

private:
    static ScrollQuery s_query;
};

// The time since the last frame, in seconds, sent every frame to the cells linked to the
// window's timer.
class UiBox_Process_TimeDelta_Act : public FloatCell {
    KALDO_CELL_KEYS(UiBox_Process_TimeDelta_Act, FloatCell)
public:
    using FloatCell::FloatCell;
    static Cell* Create() { return new UiBox_Process_TimeDelta_Act(); }
};

// The index of a preset that the shape library's background loading has read.
class BShapeLibrary_ShapeLoaded : public IdxCell {
    KALDO_CELL_KEYS(BShapeLibrary_ShapeLoaded, IdxCell)
public:
    using IdxCell::IdxCell;
    static Cell* Create() { return new BShapeLibrary_ShapeLoaded(); }
};
