// The number rows PanIntControl and PanDblControl.
#include "core/gx/panel/PanIntControl.h"

#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"

namespace {
// Sets up, copies, streams and applies the limits and step of the integer and double rows. Each
// constructor takes the limits from a parameter cell's list and the step from that cell's value.
// ValueFromData reads the bound cell and writes a value outside the limits back corrected, while
// ValueToDataDirt stores what it is given without checking the limits. Export and Import must keep
// the same order: minimum, maximum, step.
template <class T>
void LimitsFromRange(const ParamCell<T>& range, T& min, T& max)
{
    const DynamicArray<T>& limits = range.Limits();
    // An empty list leaves the row's own defaults in place.
    if (limits.m_count < 1) return;
    // The first and last entries count: 0, 5, 10 gives 0 to 10, and a single entry becomes both
    // limits.
    min = limits.m_array[0];
    max = limits.m_array[limits.m_count - 1];
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// PanIntControl

PanIntControl::PanIntControl(int id, const TagPath& path, const IntParamCell& range, const char* label,
                             const ConditionWrapper& condition)
    : PanTagControl(id, path, label, condition)
{
    LimitsFromRange<int>(range, m_min, m_max);
    // The range cell's value serves as the step; 0 or a negative number becomes 1.
    m_step = range.Value() >= 1 ? range.Value() : 1;
}

void PanIntControl::Copy(const Cell& source)
{
    if (const PanIntControl* o = dynamic_cast<const PanIntControl*>(&source); o && o != this) {
        m_min = o->m_min;
        m_max = o->m_max;
        m_step = o->m_step;
    }
    PanTagControl::Copy(source);
}

bool PanIntControl::Export(MemBlockWriter& writer, bool) const
{
    return writer.Add(m_min) && writer.Add(m_max) && writer.Add(m_step);
}

bool PanIntControl::Import(MemBlockReader& reader, double, CellLinkList*)
{
    int32_t min = 0, max = 0, step = 0;
    // All three numbers are read before any member changes, so a stream that ends early leaves the
    // row as it was.
    if (!reader.ReadNext(min) || !reader.ReadNext(max) || !reader.ReadNext(step)) return false;
    m_min = min;
    m_max = max;
    m_step = step;
    return true;
}

// Clamps without touching the data: with limits 1 to 10, a stored 0 shows as 1 and a stored 14 as
// 10. Without a bound IntCell the minimum is shown.
int PanIntControl::ShownValue() const
{
    const IntCell* cell =
        m_connector.IsInherited<IntCell>() ? dynamic_cast<const IntCell*>(m_connector.ValueP()) : nullptr;
    if (!cell) return m_min;
    int v = cell->Int();
    if (v < m_min) v = m_min;
    if (v > m_max) v = m_max;
    return v;
}

int PanIntControl::ValueFromData()
{
    const int v = ShownValue();
    const IntCell* cell =
        m_connector.IsInherited<IntCell>() ? dynamic_cast<const IntCell*>(m_connector.ValueP()) : nullptr;
    // The cell is fetched for writing only when its value lies outside the limits, so reading a
    // value in range changes nothing.
    if (cell && (cell->Int() < m_min || cell->Int() > m_max)) *m_connector.GetDirt<IntCell>()->IntM() = v;
    return v;
}

// Stores v as given. With limits 1 to 10, a 14 stays in the cell until the next ValueFromData
// turns it into 10.
void PanIntControl::ValueToDataDirt(int v)
{
    IntCell* cell = m_connector.GetDirt<IntCell>();
    if (!cell) return;
    *cell->IntM() = v;
    Dirty();
}

// ---------------------------------------------------------------------------------------------
// PanDblControl

PanDblControl::PanDblControl(int id, const TagPath& path, e_UnitType unit, const DblParamCell& range, const char* label,
                             const ConditionWrapper& condition)
    : PanTagControl(id, path, label, condition), m_unit(unit)
{
    LimitsFromRange<double>(range, m_min, m_max);
    // Unlike the integer row, a fractional step such as 0.5 is kept; only 0 or less falls back to
    // the unit's default.
    m_step = range.Value() > 0 ? range.Value() : DefaultStep(unit);
}

// Steps are in the units of the stored value: angles in radians, percentages as fractions, so one
// percent step moves 0.25 to 0.26.
double PanDblControl::DefaultStep(e_UnitType unit)
{
    switch (unit) {
        case e_UnitType_Plain:
        case e_UnitType_Distance:
            return 1.0;
        case e_UnitType_Angle:
            return 0.017453292519943295;  // one degree
        case e_UnitType_Percent:
            return 0.01;  // one percent
    }
    return 1.0;  // any other kind shows as a plain number
}

void PanDblControl::Copy(const Cell& source)
{
    if (const PanDblControl* o = dynamic_cast<const PanDblControl*>(&source); o && o != this) {
        m_min = o->m_min;
        m_max = o->m_max;
        m_step = o->m_step;
        m_unit = o->m_unit;
    }
    PanTagControl::Copy(source);
}

// The unit is not written, so after Import the row keeps the unit it already had.
bool PanDblControl::Export(MemBlockWriter& writer, bool) const
{
    return writer.Add(m_min) && writer.Add(m_max) && writer.Add(m_step);
}

bool PanDblControl::Import(MemBlockReader& reader, double, CellLinkList*)
{
    double min = 0, max = 0, step = 0;
    // As in the integer row, a failed read changes no member.
    if (!reader.ReadNext(min) || !reader.ReadNext(max) || !reader.ReadNext(step)) return false;
    m_min = min;
    m_max = max;
    m_step = step;
    return true;
}

double PanDblControl::ValueFromData()
{
    const DblCell* cell =
        m_connector.IsInherited<DblCell>() ? dynamic_cast<const DblCell*>(m_connector.ValueP()) : nullptr;
    if (!cell) return m_min;
    double v = cell->Value();
    // Each limit writes its correction back on its own; a value within both leaves the cell
    // untouched.
    if (v < m_min) {
        v = m_min;
        m_connector.GetDirt<DblCell>()->ValueM() = v;
    }
    if (v > m_max) {
        v = m_max;
        m_connector.GetDirt<DblCell>()->ValueM() = v;
    }
    return v;
}

// The row is dirtied even when no DblCell is bound, whereas the integer row returns before that.
// The limits are not applied to x here.
void PanDblControl::ValueToDataDirt(double x)
{
    if (DblCell* cell = m_connector.GetDirt<DblCell>()) cell->ValueM() = x;
    Dirty();
}
