// Rows of ints kept in one pool (an index list per element, per point, per edge) instead of a
// heap list per row.
#pragma once

#include "core/foundation/DynamicArray.h"

#include <algorithm>
#include <climits>

// Rows of ints kept in one pool: a row lies at m_off[r] with room for m_cap[r] values. A row that
// outgrows its room moves to the pool's end with double the room (a row already at the end grows
// in place), so filling rows costs no allocation per row. Row pointers stay valid until the next
// Add or Reserve.
class TopoRows {
public:
    int Rows() const { return m_off.m_count; }
    int Count(int r) const { return r >= 0 && r < m_off.m_count ? m_cnt.m_array[r] : 0; }
    bool HasRow(int r) const { return r >= 0 && r < m_off.m_count; }
    // Null for an unknown row or an empty pool.
    const int* Row(int r) const { return HasRow(r) && m_pool.m_array ? m_pool.m_array + m_off.m_array[r] : nullptr; }
    int* Row(int r) { return HasRow(r) && m_pool.m_array ? m_pool.m_array + m_off.m_array[r] : nullptr; }
    bool Holds(int r, int v) const
    {
        const int* row = Row(r);
        for (int i = 0, n = Count(r); i < n; ++i)
            if (row[i] == v) return true;
        return false;
    }
    // Values held in the pool, rows' spare room included.
    int PoolCount() const { return m_pool.m_count; }
    // Room for n rows, respectively n pool values, so that filling up to them moves nothing;
    // false when memory is short.
    bool ReserveRows(int n)
    {
        if (n <= m_off.m_capacity && n <= m_cnt.m_capacity && n <= m_cap.m_capacity) return true;
        m_off.ReAllocMem(n);
        m_cnt.ReAllocMem(n);
        m_cap.ReAllocMem(n);
        return m_off.m_capacity >= n && m_cnt.m_capacity >= n && m_cap.m_capacity >= n;
    }
    bool ReservePool(int n)
    {
        if (n > m_pool.m_capacity) m_pool.ReAllocMem(n);
        return m_pool.m_capacity >= n;
    }
    // Rows grow to n, the new ones empty; false when memory is short.
    bool SetRows(int n)
    {
        const int had = m_off.m_count;
        if (n <= had) return true;
        m_off.ReAlloc(n);
        m_cnt.ReAlloc(n);
        m_cap.ReAlloc(n);
        if (m_off.m_count != n || m_cnt.m_count != n || m_cap.m_count != n) {
            m_off.m_count = m_cnt.m_count = m_cap.m_count = had;
            return false;
        }
        for (int r = had; r < n; ++r) m_off.m_array[r] = m_cnt.m_array[r] = m_cap.m_array[r] = 0;
        return true;
    }
    // A new empty row; its index, -1 when memory is short.
    int AddRow()
    {
        const int r = m_off.m_count;
        m_off.Add(0, 64 + r);
        m_cnt.Add(0, 64 + r);
        m_cap.Add(0, 64 + r);
        if (m_off.m_count != r + 1 || m_cnt.m_count != r + 1 || m_cap.m_count != r + 1) {
            m_off.m_count = m_cnt.m_count = m_cap.m_count = r;
            return -1;
        }
        return r;
    }
    // A new row of n > 0 values at the pool's end, in room reserved before (ReserveRows,
    // ReservePool): its values, for the caller to set; null, nothing added, without the room.
    int* AddReservedRow(int n)
    {
        const int r = m_off.m_count;
        if (n <= 0 || r >= m_off.m_capacity || r >= m_cnt.m_capacity || r >= m_cap.m_capacity ||
            n > m_pool.m_capacity - m_pool.m_count)
            return nullptr;
        const int at = m_pool.m_count;
        m_pool.m_count += n;
        m_off.m_array[r] = at, m_cnt.m_array[r] = n, m_cap.m_array[r] = n;
        ++m_off.m_count, ++m_cnt.m_count, ++m_cap.m_count;
        return m_pool.m_array + at;
    }
    // A new row holding v[0 .. n - 1]; its index, -1 when memory is short.
    int AddRowOf(const int* v, int n)
    {
        // Room reserved: the row goes to the pool's end as Reserve would put it.
        if (int* row = AddReservedRow(n)) {
            std::copy_n(v, n, row);
            return m_off.m_count - 1;
        }
        const int r = AddRow();
        if (r < 0) return -1;
        if (n > 0 && !Reserve(r, n)) {
            m_off.m_count = m_cnt.m_count = m_cap.m_count = r;
            return -1;
        }
        for (int i = 0; i < n; ++i) m_pool.m_array[m_off.m_array[r] + i] = v[i];
        m_cnt.m_array[r] = n > 0 ? n : 0;
        return r;
    }
    // Room in row r for more further values; false when memory is short.
    bool Reserve(int r, int more)
    {
        if (r < 0 || r >= m_off.m_count || more <= 0) return r >= 0 && r < m_off.m_count;
        const int cnt = m_cnt.m_array[r], cap = m_cap.m_array[r];
        if (cnt + more <= cap) return true;
        const int off = m_off.m_array[r];
        if (cap > 0 && off + cap == m_pool.m_count) {  // the last row grows in place
            if (!GrowPool(cnt + more - cap)) return false;
            m_cap.m_array[r] = cnt + more;
            return true;
        }
        const int at = m_pool.m_count;
        if (!GrowPool(cnt + more)) return false;
        for (int i = 0; i < cnt; ++i) m_pool.m_array[at + i] = m_pool.m_array[off + i];
        m_off.m_array[r] = at;
        m_cap.m_array[r] = cnt + more;
        return true;
    }
    // Reserve(first + i, more[i]) for the n rows from first, in one growth of the pool: rows
    // without room yet get theirs side by side at its end. False when memory is short or a row
    // is unknown.
    bool ReserveEach(int first, int n, const int* more)
    {
        if (n <= 0) return true;
        if (first < 0 || n > m_off.m_count - first || !more) return false;
        long long fresh = 0;
        for (int i = 0; i < n; ++i) {
            if (more[i] <= 0) continue;
            if (m_cap.m_array[first + i] > 0) {
                if (!Reserve(first + i, more[i])) return false;
            } else fresh += more[i];
        }
        if (fresh == 0) return true;
        int at = m_pool.m_count;
        if (fresh > INT_MAX || !GrowPool(int(fresh))) return false;
        for (int i = 0; i < n; ++i) {
            const int r = first + i;
            if (more[i] <= 0 || m_cap.m_array[r] > 0) continue;
            m_off.m_array[r] = at;
            m_cap.m_array[r] = more[i];
            at += more[i];
        }
        return true;
    }
    // The row counts, one per row (null without rows).
    const int* Counts() const { return m_cnt.m_array; }
    // Appends v to row r; false when memory is short.
    bool Add(int r, int v)
    {
        if (r < 0 || r >= m_off.m_count) return false;
        const int cnt = m_cnt.m_array[r];
        if (cnt == m_cap.m_array[r] && !Reserve(r, cnt > 1 ? cnt : 2)) return false;
        m_pool.m_array[m_off.m_array[r] + cnt] = v;
        m_cnt.m_array[r] = cnt + 1;
        return true;
    }
    // Appends v to row r, which has room for it (Reserve) and exists: no check.
    void Push(int r, int v) { m_pool.m_array[m_off.m_array[r] + m_cnt.m_array[r]++] = v; }
    // Every row gone; the memory stays for the next fill.
    void Reset()
    {
        m_pool.m_count = 0;
        m_off.m_count = m_cnt.m_count = m_cap.m_count = 0;
    }
    // Every row gone and the memory freed.
    void ResetMem()
    {
        m_pool = DynamicArray<int>();
        m_off = DynamicArray<int>();
        m_cnt = DynamicArray<int>();
        m_cap = DynamicArray<int>();
    }
    void Copy(const TopoRows& src)
    {
        if (this == &src) return;
        m_pool = src.m_pool;
        m_off = src.m_off;
        m_cnt = src.m_cnt;
        m_cap = src.m_cap;
        // A copy that could not take every list holds no rows (never rows over a missing list).
        if (m_pool.m_count != src.m_pool.m_count || m_off.m_count != src.m_off.m_count ||
            m_cnt.m_count != src.m_cnt.m_count || m_cap.m_count != src.m_cap.m_count)
            Reset();
    }

private:
    bool GrowPool(int n)
    {
        if (n > INT_MAX - m_pool.m_count) return false;
        const int want = m_pool.m_count + n;
        const int doubled = m_pool.m_capacity > INT_MAX / 2 ? INT_MAX : m_pool.m_capacity * 2;
        if (want > m_pool.m_capacity) m_pool.ReAllocMem(std::max(want, doubled));
        if (m_pool.m_capacity < want) return false;
        m_pool.m_count = want;
        return true;
    }

    DynamicArray<int> m_pool;
    DynamicArray<int> m_off, m_cnt, m_cap;
};
