// The number rows of the Cinema 4D build: a real number and a pair of integers, each as host
// description parameters (values in the host object's container under the row's ids) or, once the
// row has a dialog, as number fields of that dialog.
//
//   C4dDblControl      one real parameter (type 19) with the row's limits and step converted for
//                      the host and the unit code of CalcC4dUnitFormat; 1 id
//   C4dIntVec2Control  two integer parameters (type 15), X at the id and Y at id + 1, unit
//                      "flng"; 3 ids
//
// Writing clamps the cell into the row's limits (the clamped value goes back into the cell);
// reading stores what the host gives unclamped. A real row whose entry is missing, not finite or
// whose field cannot be read leaves its cell as it was; the pair reads 0 for a missing entry or
// field.
#pragma once

#include "core/gx/panel/PanDblVec3Control.h"
#include "core/gx/panel/PanIntControl.h"
#include "hosts/c4d/C4dControl.h"

class C4dDblControl : public PanDblControl {
    KALDO_CELL_KEYS(C4dDblControl, PanDblControl)
public:
    // The number field's layout in a dialog.
    static constexpr int kFieldFlags = 57, kFieldWidth = 70;

    C4dDblControl() = default;
    C4dDblControl(int id, const TagPath& path, e_UnitType unit, const DblParamCell& range, const char* label,
                  const ConditionWrapper& condition)
        : PanDblControl(id, path, unit, range, label, condition)
    {
    }

    // The shared binding, then the stable id: type 5, 6, 7 for units 1, 2, 3, else 4.
    void IniExTag(HCell& owner, BTag& tag) override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    void CreateDialogControl() override;
    void RefreshEnable() override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    void ExportToPanel(BaseContainer* container) override;

    // The host's unit code of a unit: "fmet", "fdgr", "fpct" for 1 to 3, else "frea".
    static int CalcC4dUnitFormat(e_UnitType unit);
    // The parameter-map type of a unit.
    static int ItemTypeOf(e_UnitType unit);
    // The limits and step as the host shows them.
    double HostMinimum() const { return TransformToPanelConst(m_min, m_unit); }
    double HostMaximum() const { return TransformToPanelConst(m_max, m_unit); }
    double HostStep() const { return TransformToPanelConst(m_step, m_unit); }

    static Cell* Create() { return new C4dDblControl(); }

private:
    // Sets the dialog's field to v with the row's settings.
    void SetField(double v);
};

class C4dIntVec2Control : public PanIntVec2Control {
    KALDO_CELL_KEYS(C4dIntVec2Control, PanIntVec2Control)
public:
    C4dIntVec2Control() = default;
    C4dIntVec2Control(int id, const TagPath& path, unsigned long long carrier, const char* label,
                      const ConditionWrapper& condition)
        : PanIntVec2Control(id, path, carrier, label, condition)
    {
    }

    // The shared binding, then the stable id (3 ids, type 12).
    void IniExTag(HCell& owner, BTag& tag) override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    void CreateDialogControl() override;
    void RefreshEnable() override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    void ExportToPanel(BaseContainer* container) override;
    int WindowIdCount() const override { return 3; }

    static Cell* Create() { return new C4dIntVec2Control(); }

private:
    void SetFields(const Vec2<int>& v);
};
