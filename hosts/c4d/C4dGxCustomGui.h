// The preview's custom GUI in the attribute manager: a host dialog holding a preview user area in
// which the preview row named by the settings (C4dGxControl::kControlKey) builds its view.
#pragma once

#include "core/cell/model/Cell.h"
#include "hosts/c4d/C4dGxStaticControl.h"
#include "hosts/c4d/C4dGxUserArea.h"

class C4dGxCustomGui : public iCustomGui {
public:
    static constexpr Int32 kGroupId = 1000, kUserAreaId = 2000;

    // Takes a handle on the live row whose token the settings hold; none for anything else.
    C4dGxCustomGui(const BaseContainer& settings, const CustomGuiData* plugin);

    // Group 1000 (two columns, one row, no spacing) holding user area 2000 (left, 120 x 120,
    // attached); the row's view built in the area's window; then the dialog's layout.
    Bool CreateLayout() override;
    Bool InitValues() override { return iCustomGui::InitValues(); }
    // 2000: the parent gets a copy of msg with 'meid' this GUI's id and 'meva' GetData(), the area
    // is redrawn, true. Any other id: the dialog's handling.
    Bool Command(Int32 id, const BaseContainer& msg) override;
    // A value of the data type redraws the area; true.
    Bool SetData(const TriState<GeData>& tristate) override;
    // One custom value of the data type holding the GUI's data object.
    TriState<GeData> GetData() override;

    C4dGxUserArea& UserArea() { return m_area; }
    // The row shown, null when none was named or it is gone.
    Cell* Control() const { return m_control.Obj(); }

private:
    C4dGxCustomDataType m_data;
    C4dGxUserArea m_area;
    SSlave<Cell> m_control;
};
