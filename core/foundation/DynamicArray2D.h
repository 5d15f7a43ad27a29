// Table of rows, each row a growable list of plain values with a buffer of its own.
//
// A is the number of spare rows added whenever the row table grows, B the default growth step
// of a row. A row owns its buffer exactly when its capacity is positive; rows never move when
// the table grows. Row r's elements are m_rows[r][0 .. m_counts[r] - 1].
#pragma once

#include "core/foundation/ArrayFunction.h"

#include <cstring>
#include <type_traits>

template <typename T, int A, int B>
class DynamicArray2D {
    static_assert(std::is_trivially_copyable_v<T>, "DynamicArray2D holds trivially copyable types only");

public:
    constexpr DynamicArray2D() noexcept = default;
    DynamicArray2D(const DynamicArray2D&) = delete;  // CopyToNew makes deep copies
    DynamicArray2D& operator=(const DynamicArray2D&) = delete;
    virtual ~DynamicArray2D() { Free(); }

    int Rows() const { return m_used; }
    int Count(int row) const { return row >= 0 && row < m_allocated ? m_counts[row] : 0; }
    int Capacity(int row) const { return row >= 0 && row < m_allocated ? m_capacities[row] : 0; }
    const T* Row(int row) const { return m_rows[row]; }
    T* RowM(int row) { return m_rows[row]; }

    // Appends value to the row; a full row grows by step.
    void Add(int row, T value, int step = B, int spare = A)
    {
        if (row < 0 || !Reach(row, spare)) return;
        m_rows[row] = AddItemRefToArray(m_rows[row], m_counts[row], m_capacities[row], value, step);
        if (row >= m_used) m_used = row + 1;
    }

    // Appends src[0 .. n - 1] to the row, fitting it exactly when short. The row counts as used
    // even for n <= 0.
    void AddArray(int row, const T* src, int n, int spare = A)
    {
        if (row < 0 || !Reach(row, spare)) return;
        m_rows[row] = AddArrayToArray(m_rows[row], m_counts[row], m_capacities[row], src, n);
        if (row >= m_used) m_used = row + 1;
    }

    // Fills a new row at index used with n copies of value.
    void SetArray(const T& value, int n, int spare = A)
    {
        const T v = value;
        const int row = m_used;
        if (!Reach(row, spare)) return;
        if (n < 0) n = 0;
        if (m_capacities[row] < n) {
            T* fresh = ArrayResizeBuffer<T>(nullptr, 0, n);
            if (fresh == nullptr) return;
            ArrayFreeBuffer(m_rows[row], m_capacities[row]);
            m_rows[row] = fresh;
            m_capacities[row] = n;
        }
        for (int k = 0; k < n; ++k) m_rows[row][k] = v;
        m_counts[row] = n;
        ++m_used;
    }

    // Gives a row without a buffer n unset elements (count = capacity = n) to fill in.
    void AllocSlave(int row, int n)
    {
        if (row < 0 || n < 1) return;
        if (row >= m_allocated) ReAllocMem(row + 1);
        if (row >= m_allocated || m_capacities[row] > 0) return;
        T* fresh = ArrayResizeBuffer<T>(nullptr, 0, n);
        if (fresh == nullptr) return;
        m_rows[row] = fresh;
        m_counts[row] = m_capacities[row] = n;
        if (row >= m_used) m_used = row + 1;
    }

    // Index of the first element of the row equal to value; -1 for a row not in use or a miss.
    int Find(int row, const T& value) const
    {
        if (row < 0 || row >= m_used) return -1;
        for (int i = 0; i < m_counts[row]; ++i)
            if (m_rows[row][i] == value) return i;
        return -1;
    }

    // Drops the last used row and releases its buffer.
    void DeleteLast()
    {
        if (m_used == 0) return;
        --m_used;
        ArrayFreeBuffer(m_rows[m_used], m_capacities[m_used]);
        m_counts[m_used] = m_capacities[m_used] = 0;
    }

    // Makes this table a deep copy of src, keeping every row's count and capacity. A table that
    // holds rows is emptied first.
    void CopyToNew(const DynamicArray2D& src)
    {
        if (this == &src) return;
        Free();
        if (src.m_allocated == 0) return;
        AllocMem(src.m_allocated);
        if (m_allocated != src.m_allocated) return;
        for (int r = 0; r < src.m_allocated; ++r) {
            const int cap = src.m_capacities[r];
            if (cap <= 0) continue;
            T* fresh = ArrayResizeBuffer<T>(nullptr, 0, cap);
            if (fresh == nullptr) continue;
            std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(src.m_rows[r]),
                        sizeof(T) * static_cast<std::size_t>(src.m_counts[r]));
            m_rows[r] = fresh;
            m_capacities[r] = cap;
            m_counts[r] = src.m_counts[r];
        }
        m_used = src.m_used;
    }

    // Gives an empty table n rows without buffers.
    void AllocMem(int n)
    {
        if (m_allocated != 0 || n <= 0) return;
        const std::size_t un = static_cast<std::size_t>(n);
        T** rows = static_cast<T**>(ArrayAllocate(nullptr, sizeof(T*) * un, false));
        int* counts = static_cast<int*>(ArrayAllocate(nullptr, sizeof(int) * un, false));
        int* caps = static_cast<int*>(ArrayAllocate(nullptr, sizeof(int) * un, false));
        if (rows == nullptr || counts == nullptr || caps == nullptr) {
            std::free(rows);
            std::free(counts);
            std::free(caps);
            return;
        }
        for (int r = 0; r < n; ++r) {
            rows[r] = nullptr;
            counts[r] = caps[r] = 0;
        }
        m_rows = rows;
        m_counts = counts;
        m_capacities = caps;
        m_allocated = n;
        m_used = 0;
    }

    // Grows the row table to n rows, keeping the existing rows.
    void ReAllocMem(int n)
    {
        if (m_allocated >= n) return;
        if (m_allocated == 0) {
            AllocMem(n);
            return;
        }
        const std::size_t un = static_cast<std::size_t>(n);
        T** rows = static_cast<T**>(ArrayAllocate(static_cast<void*>(m_rows), sizeof(T*) * un, true));
        if (rows == nullptr) return;
        m_rows = rows;
        int* counts = static_cast<int*>(ArrayAllocate(m_counts, sizeof(int) * un, true));
        if (counts == nullptr) return;
        m_counts = counts;
        int* caps = static_cast<int*>(ArrayAllocate(m_capacities, sizeof(int) * un, true));
        if (caps == nullptr) return;
        m_capacities = caps;
        for (int r = m_allocated; r < n; ++r) {
            m_rows[r] = nullptr;
            m_counts[r] = m_capacities[r] = 0;
        }
        m_allocated = n;
    }

    void Free()
    {
        if (m_allocated != 0) {
            for (int r = 0; r < m_allocated; ++r) ArrayFreeBuffer(m_rows[r], m_capacities[r]);
            std::free(static_cast<void*>(m_rows));
            std::free(m_counts);
            std::free(m_capacities);
            m_rows = nullptr;
            m_counts = m_capacities = nullptr;
        }
        m_used = m_allocated = 0;
    }

    T** m_rows = nullptr;
    int m_used = 0;
    int m_allocated = 0;
    int* m_counts = nullptr;
    int* m_capacities = nullptr;

private:
    // Makes row an index of the row table, growing it to row + spare + 1 rows.
    bool Reach(int row, int spare)
    {
        if (row >= m_allocated) ReAllocMem(row + (spare > 0 ? spare : 0) + 1);
        return row < m_allocated;
    }
};
