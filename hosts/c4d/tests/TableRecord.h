// The committed parameter table's records as the panel tests look them up.
#pragma once

#include <cstring>
#include <string>

#include "hosts/c4d/C4dParamTable.h"

// The live record of owner with that path text (and that id count when count > 0), or null.
inline const s_ParameterMapRecord* TableRecord(unsigned long long owner, const std::string& path, int count = 0)
{
    for (int i = 0; i + 1 < g_parameter_item_count; ++i) {
        const s_ParameterMapRecord& r = g_parameter_item_map[i];
        if (r.owner == owner && !r.obsolete && (count <= 0 || r.id_count == count) && path == r.tag_path) return &r;
    }
    return nullptr;
}

// Whether some live record of any owner has that id and path text.
inline bool InTable(int id, const std::string& path)
{
    for (int i = 0; i + 1 < g_parameter_item_count; ++i)
        if (g_parameter_item_map[i].id == id && !g_parameter_item_map[i].obsolete &&
            path == g_parameter_item_map[i].tag_path)
            return true;
    return false;
}
