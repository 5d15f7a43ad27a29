// EnumICell: the 4-byte stream form of enumeration values; out-of-range values read as -1.
#include "core/cell/values/EnumICell.h"

static_assert(EnumICell::kShortKey == 0x4dbae6439c1e6cab);

bool EnumValueImport(int& value, MemBlockReader& reader, int count)
{
    int32_t v = value;
    const bool ok = reader.ReadNextRaw(&v, sizeof(v));
    // A stored value outside the enumeration is kept as unset, so no consumer indexes a table with it.
    value = (v < -1 || v >= count) ? -1 : v;
    return ok;
}

bool EnumValueExport(int value, MemBlockWriter& writer)
{
    const int32_t v = value;
    return writer.AddRaw(&v, sizeof(v));
}
