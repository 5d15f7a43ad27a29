// The number rows of a panel: a whole number and a real number with their limits and step. The
// value lives in the bound cell; reading corrects a value outside the limits in the cell, writing
// stores what the host gives.
//
//   PanIntControl  minimum, maximum, step (int32), bound to an IntCell or derived
//   PanDblControl  minimum, maximum, step (double) and the unit the host shows, bound to a
//                  DblCell or derived (angles and distances too)
#pragma once

#include "core/gx/panel/PanHostControl.h"

class IntParamCell;
class DblParamCell;

class PanIntControl : public PanTagControl {
    KALDO_CELL_KEYS(PanIntControl, ObjPanelControl)
public:
    PanIntControl() = default;
    // Limits from the range cell: its first and last limit; the step is its value when at least 1,
    // else 1.
    PanIntControl(int id, const TagPath& path, const IntParamCell& range, const char* label,
                  const ConditionWrapper& condition);

    void Copy(const Cell& source) override;
    // minimum, maximum, step (int32).
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;

    // The bound value, corrected into the limits (written back, dirtying the tag); the minimum when
    // the bound value is no whole number.
    int ValueFromData();
    // The same value, the cell left as it is (what a host shows without storing).
    int ShownValue() const;
    // Stores v (unclamped) and dirties the control; nothing when the bound value is no IntCell.
    void ValueToDataDirt(int v);
    // Lists listener in the bound tag's links, so that it hears of every change of the value.
    bool ConnectValue(const SSlave<Cell>& listener) { return m_connector.ConnectSynapser(listener); }

    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }
    int Step() const { return m_step; }

    static Cell* Create() { return nullptr; }

protected:
    int32_t m_min = 0;
    int32_t m_max = 1000;
    int32_t m_step = 0;
};

class PanDblControl : public PanTagControl {
    KALDO_CELL_KEYS(PanDblControl, ObjPanelControl)
public:
    PanDblControl() = default;
    // Limits from the range cell; the step is its value when above 0, else the unit's default step.
    PanDblControl(int id, const TagPath& path, e_UnitType unit, const DblParamCell& range, const char* label,
                  const ConditionWrapper& condition);

    void Copy(const Cell& source) override;
    // minimum, maximum, step (double); the unit is not written.
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;

    double ValueFromData();
    // Stores x when the bound value is a DblCell; dirties the control in every case.
    void ValueToDataDirt(double x);

    double Minimum() const { return m_min; }
    double Maximum() const { return m_max; }
    double Step() const { return m_step; }
    e_UnitType Unit() const { return m_unit; }
    // The step of a row whose range value is not above 0: 1.0 for plain numbers and distances, one
    // degree for angles, 0.01 for fractions, 1.0 for any other kind.
    static double DefaultStep(e_UnitType unit);

    static Cell* Create() { return nullptr; }

protected:
    double m_min = 0;
    double m_max = 1.7976931348623157e308;
    double m_step = 0;
    e_UnitType m_unit = static_cast<e_UnitType>(-1);
};
