// EnumICell: the 4-byte stream form of enumeration values and values from integer cells.
#include "core/cell/values/EnumICell.h"

#include "core/cell/values/IntCell.h"

static_assert(EnumICell::kShortKey == 0x4dbae6439c1e6cab);

bool EnumValueImport(int& value, MemBlockReader& reader, int count)
{
    int32_t v = value;
    // A cut stream leaves the value as it was, not partly overwritten.
    if (!reader.ReadNextRaw(&v, sizeof(v))) return false;
    // A stored value outside the enumeration is kept as unset, so no consumer indexes a table with it.
    value = (v < -1 || v >= count) ? -1 : v;
    return true;
}

bool EnumValueFromCell(int& value, const Cell& source, int count)
{
    int v = 0;
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(&source)) v = e->Int();
    else if (const IntCell* i =
                 source.ShortKey() == IntCell::kShortKey ? dynamic_cast<const IntCell*>(&source) : nullptr)
        v = i->Int();
    else return false;
    value = (v < -1 || v >= count) ? -1 : v;
    return true;
}

bool EnumValueExport(int value, MemBlockWriter& writer)
{
    const int32_t v = value;
    return writer.AddRaw(&v, sizeof(v));
}
