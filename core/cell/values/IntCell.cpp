// IntCell: copy, processing, equality and the 4-byte stream form of the integer cell.
#include "core/cell/values/IntCell.h"

static_assert(IntCell::kShortKey == 0xdf95f7aa8d070204ull);

void IntCell::Copy(const Cell& source)
{
    // Callers pass a cell of this class; anything else is left alone rather than misread.
    if (const IntCell* other = dynamic_cast<const IntCell*>(&source)) m_value = other->m_value;
}

SSlave<Cell> IntCell::Processing(const Cell& action)
{
    if (IsInherited(action.ShortKey(), IntCell::kShortKey)) Copy(action);
    return SSlave<Cell>();
}

bool IntCell::IsProcess(unsigned long long actionKey) const { return IsInherited(actionKey, IntCell::kShortKey); }

bool IntCell::operator==(const Cell& other) const
{
    if (other.ShortKey() != ShortKey()) return false;
    const IntCell* o = dynamic_cast<const IntCell*>(&other);
    return o && o->m_value == m_value;
}

bool IntCell::Import(MemBlockReader& reader, double, CellLinkList*)
{
    return reader.ReadNextRaw(&m_value, sizeof(m_value));
}

bool IntCell::Export(MemBlockWriter& writer, bool) const { return writer.AddRaw(&m_value, sizeof(m_value)); }

void IntCell::Ini(int value) { m_value = value; }

Cell* IntCell::Create() { return new IntCell(); }
