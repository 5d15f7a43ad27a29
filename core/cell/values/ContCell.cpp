// ContCell: equality and stream forms of the mesh object's polygon and UV map records.
#include "core/cell/values/ContCell.h"

bool PolygonRawData::operator==(const PolygonRawData& other) const
{
    // The numbers go first, as they are cheaper to compare than the point lists.
    if (m_attr3 != other.m_attr3 || m_attr4 != other.m_attr4) return false;
    return IsEqualArrayFwd(m_points, other.m_points);
}

bool UVMapRawData::operator==(const UVMapRawData& other) const
{
    if (!ContItemEqual<DynamicString<char>>::Equal(m_name, other.m_name)) return false;
    if (m_coords.m_count != other.m_coords.m_count) return false;
    // Exact comparison without a tolerance, so a map holding a NaN coordinate is unequal even to
    // itself.
    for (int i = 0; i < m_coords.m_count; ++i)
        if (m_coords.m_array[i].x != other.m_coords.m_array[i].x ||
            m_coords.m_array[i].y != other.m_coords.m_array[i].y)
            return false;
    return ContEqual(m_indices, other.m_indices);
}

// Import reads in this same order, name, coordinates, indices, so the two must change together.
bool UVMapRawData::Export(MemBlockWriter& writer) const
{
    if (!m_name.Export(writer)) return false;
    if (!ArrayExport(m_coords, writer)) return false;
    return ContExport(m_indices, writer);
}

// Reads straight into the members: when a later part fails, the parts read before it stay
// replaced.
bool UVMapRawData::Import(MemBlockReader& reader)
{
    if (!m_name.Import(reader)) return false;
    if (!ArrayImport(m_coords, m_coords.m_array, reader)) return false;
    return ContImport<Container<DynamicArray<int>>, DynamicArray<int>>(m_indices, reader);
}
