// The units setting of the options tree: the unit system ("System", an ec_DistUnits) and the
// number of decimals ("Digits", an IntCell) that the drawing code reads before it formats a
// length, area or volume.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Units.h"
#include "core/foundation_cells/EnumCells.h"

class UnitsData : public HCell {
    KALDO_CELL_KEYS(UnitsData, HCell)
public:
    static constexpr int kSystemDefault = DistUnits_AutoMetric;
    static constexpr int kDigitsDefault = 2;

    UnitsData() { AllocTags(); }

    // Appends whichever of "System" and "Digits" is missing, in that order.
    void AllocTags() override;
    void DefaultTags() override;
    void DigitsDefault();
    void SystemDefault();

    int System() const;
    int Digits() const;

    // A value formatted with this setting.
    void PrintfDist(DynamicString<char>& out, double value) const { Units::PrintfDist(out, value, System(), Digits()); }
    void PrintfArea(DynamicString<char>& out, double value) const { Units::PrintfArea(out, value, System(), Digits()); }
    void PrintfVolume(DynamicString<char>& out, double value) const
    {
        Units::PrintfVolume(out, value, System(), Digits());
    }

    static HCell* Create() { return new UnitsData(); }

private:
    void MoveToDataItems138();  // "System"
    void MoveToDataItems139();  // the step before, then "Digits"
    ec_DistUnits* SystemCell() const;
    IntCell* DigitsCell() const;
};
