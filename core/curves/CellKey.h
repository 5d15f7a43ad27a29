// Integer cell keys of the broad-phase grids over curve and segment boxes, their hash, and the
// cells a box widened by the grids' reach covers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

struct CellKey {
    long long x, y, z;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellKeyHash {
    size_t operator()(const CellKey& k) const
    {
        return size_t(static_cast<unsigned long long>(k.x) * 73856093ull ^
                      static_cast<unsigned long long>(k.y) * 19349663ull ^
                      static_cast<unsigned long long>(k.z) * 83492791ull);
    }
};

// The items listed per cell of a grid that is filled once and then only read: every (cell, item)
// is added, Seal makes the table, and Find gives a cell's items in the order they were added. One
// table and one array of items in place of a list per cell.
class CellLists {
public:
    struct Items {
        const int* first = nullptr;
        const int* last = nullptr;
        const int* begin() const { return first; }
        const int* end() const { return last; }
    };
    void Reserve(size_t pairs) { m_pairs.reserve(pairs); }
    void Add(const CellKey& k, int item) { m_pairs.push_back(Pair{k, item}); }
    void Seal()
    {
        size_t size = 16;
        while (size < 2 * m_pairs.size()) size *= 2;
        m_mask = size - 1;
        m_table.assign(size, 0u);
        m_cells.clear();
        // The cell of every pair, the cells' counts, then their items in place.
        std::vector<unsigned> cellOf(m_pairs.size());
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            const CellKey& k = m_pairs[p].key;
            unsigned& slot = m_table[Probe(k)];
            if (slot == 0) {
                m_cells.push_back(Cell{k, 0, 0});
                slot = unsigned(m_cells.size());
            }
            ++m_cells[slot - 1].count;
            cellOf[p] = slot - 1;
        }
        unsigned start = 0;
        for (Cell& c : m_cells) {
            c.start = start;
            start += c.count;
            c.count = 0;
        }
        m_items.resize(m_pairs.size());
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            Cell& c = m_cells[cellOf[p]];
            m_items[c.start + c.count++] = m_pairs[p].item;
        }
        std::vector<Pair>().swap(m_pairs);
    }
    Items Find(const CellKey& k) const
    {
        if (m_table.empty()) return Items{};
        const unsigned slot = m_table[Probe(k)];
        if (slot == 0) return Items{};
        const Cell& c = m_cells[slot - 1];
        const int* first = m_items.data() + c.start;
        return Items{first, first + c.count};
    }

private:
    struct Pair {
        CellKey key;
        int item;
    };
    struct Cell {
        CellKey key;
        unsigned start, count;
    };
    // The slot of k in the table, or the empty one where it would go.
    size_t Probe(const CellKey& k) const
    {
        size_t s = size_t((std::uint64_t(CellKeyHash()(k)) * 0x9E3779B97F4A7C15ull) >> 32) & m_mask;
        while (m_table[s] != 0 && !(m_cells[m_table[s] - 1].key == k)) s = (s + 1) & m_mask;
        return s;
    }
    std::vector<Pair> m_pairs;
    std::vector<unsigned> m_table;  // 0 empty, else the cell's index + 1
    std::vector<Cell> m_cells;
    std::vector<int> m_items;
    size_t m_mask = 0;
};

// Cells about the size of a middling box (the median of sizes, which is reordered), no smaller
// than four times the reach tol of a query; 1 where that gives no usable size.
inline double GridCellSize(std::vector<double>& sizes, double tol)
{
    double h = 0;
    if (!sizes.empty()) {
        std::nth_element(sizes.begin(), sizes.begin() + long(sizes.size() / 2), sizes.end());
        h = sizes[sizes.size() / 2];
    }
    const double cell = std::max(h, 4 * tol);
    return cell > 0 && std::isfinite(cell) ? cell : 1;
}

// The first and last cell per axis of the box lo..hi widened by tol.
template <int D, class Lo, class Hi>
void GridCells(const Lo& lo, const Hi& hi, double cell, double tol, long long first[D], long long last[D])
{
    for (int a = 0; a < D; ++a) {
        first[a] = (long long)std::floor((lo[a] - tol) / cell);
        last[a] = (long long)std::floor((hi[a] + tol) / cell);
    }
}

// True where the widened box covers more than 64 cells or lies too far out for cell keys: the
// grids list such a box with every query instead.
template <int D, class Lo, class Hi>
bool GridWide(const Lo& lo, const Hi& hi, double cell, double tol)
{
    for (int a = 0; a < D; ++a) {
        const double cells = (hi[a] - lo[a] + 2 * tol) / cell;
        const double far = std::max(std::fabs(lo[a]), std::fabs(hi[a])) / cell;
        if (!(cells < 4096) || !(far < 1e15)) return true;
    }
    long long first[D], last[D];
    GridCells<D>(lo, hi, cell, tol, first, last);
    long long count = 1;
    for (int a = 0; a < D; ++a) count *= last[a] - first[a] + 1;
    return count > 64;
}
