// MaterialsCell: the material list's import through the host factory, its sort and name search.
#include "core/curves/MaterialsCell.h"

#include "core/sort/Sort.h"

#include <cstring>
#include <new>

namespace {
MaterialsCell::MaterialFactory g_factory = nullptr;
}  // namespace

MaterialsCell::MaterialFactory MaterialsCell::SetMaterialFactory(MaterialFactory factory)
{
    MaterialFactory previous = g_factory;
    g_factory = factory;
    return previous;
}

BMaterial* MaterialsCell::NewMaterial()
{
    const Vec3<double> unset(-1, -1, -1);
    return g_factory ? g_factory("", unset) : NewNoted<BMaterial>("", unset);
}

bool MaterialsCell::Import(MemBlockReader& reader, double version, CellLinkList* links)
{
    Container<BMaterial> read;
    int32_t n = 0;
    if (!StreamReadCount(reader, n)) return false;
    if (n < 0 || uint64_t(n) > uint64_t(reader.RemainingBytes())) return false;
    read.ReAllocMem(n);
    for (int32_t i = 0; i < n; ++i) {
        uint8_t present = 0;
        if (!reader.ReadNextRaw(&present, 1)) return false;
        BMaterial* m = nullptr;
        if (present) {
            m = NewMaterial();
            if (!m) return false;
        }
        if (!read.Move(m, 1)) return false;  // could not grow: m is gone
        if (m && !m->Import(reader, version, links)) return false;
    }
    m_cont.Swap(read);
    return true;
}

void MaterialsCell::SortByName()
{
    BMaterial** items = m_cont.ArrayM();
    const int n = m_cont.Count();
    // Absent entries move to the front, keeping the order of the others; the rest is sorted.
    int absent = 0;
    for (int i = n - 1, w = n - 1; i >= 0; --i) {
        if (items[i]) items[w--] = items[i];
        else ++absent;
    }
    for (int i = 0; i < absent; ++i) items[i] = nullptr;
    if (n - absent > 1) SortCont(items, absent, n - 1);
}

int MaterialsCell::FindName(const char* name) const
{
    const char* key = name ? name : "";
    for (int i = 0; i < m_cont.Count(); ++i)
        if (m_cont[i] && std::strcmp(m_cont[i]->NameP(), key) == 0) return i;
    return -1;
}
