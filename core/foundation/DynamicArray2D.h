// Table of rows, each row a growable list of plain values with a buffer of its own.
//
// A is the number of spare rows added whenever the row table grows, B the default growth step
// of a row. A row owns its buffer exactly when its capacity is positive; rows never move when
// the table grows. Row r's elements are m_rows[r][0 .. m_counts[r] - 1].
//
// Pooled rows (UsePool): a row that grows then takes its buffer from blocks the table owns, its
// capacity stored negated (the row does not own it), so that filling many short rows costs a few
// allocations and Free releases them at once. A pooled row that grows leaves its old slice unused
// until EmptyPooled hands every slice back.
#pragma once

#include "core/foundation/ArrayFunction.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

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
    int Capacity(int row) const { return row >= 0 && row < m_allocated ? Room(row) : 0; }
    const T* Row(int row) const { return m_rows[row]; }
    T* RowM(int row) { return m_rows[row]; }

    // From now on rows grow into the table's pooled blocks (on) or into buffers of their own.
    void UsePool(bool on) { m_pooled = on; }
    bool Pooled() const { return m_pooled; }

    // Appends value to the row; a full row grows by step.
    void Add(int row, T value, int step = B, int spare = A)
    {
        if (row < 0 || !Reach(row, spare)) return;
        if (m_pooled || m_capacities[row] < 0) {
            const int room = Room(row);
            if (m_counts[row] >= room && !MoveToPool(row, room + (step < 1 ? 1 : step), nullptr, 0)) return;
            m_rows[row][m_counts[row]++] = value;
        } else {
            m_rows[row] = AddItemRefToArray(m_rows[row], m_counts[row], m_capacities[row], value, step);
        }
        if (row >= m_used) m_used = row + 1;
    }

    // Appends src[0 .. n - 1] to the row, fitting it exactly when short. The row counts as used
    // even for n <= 0.
    void AddArray(int row, const T* src, int n, int spare = A)
    {
        if (row < 0 || !Reach(row, spare)) return;
        if (!m_pooled && m_capacities[row] >= 0) {
            m_rows[row] = AddArrayToArray(m_rows[row], m_counts[row], m_capacities[row], src, n);
        } else if (n > 0) {
            const int count = m_counts[row];
            if (count + n > Room(row)) {
                if (!MoveToPool(row, count + n, src, n)) return;
            } else {
                std::memmove(static_cast<void*>(m_rows[row] + count), static_cast<const void*>(src),
                             sizeof(T) * static_cast<std::size_t>(n));
            }
            m_counts[row] = count + n;
        }
        if (row >= m_used) m_used = row + 1;
    }

    // Fills a new row at index used with n copies of value.
    void SetArray(const T& value, int n, int spare = A)
    {
        const T v = value;
        const int row = m_used;
        if (!Reach(row, spare)) return;
        if (n < 0) n = 0;
        if (Room(row) < n) {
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
        if (row >= m_allocated || m_capacities[row] != 0) return;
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
        m_pooled = src.m_pooled;
        for (int r = 0; r < src.m_allocated; ++r) {
            const int cap = src.Room(r);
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
        while (m_blocks != nullptr) {
            Block* next = m_blocks->next;
            std::free(static_cast<void*>(m_blocks));
            m_blocks = next;
        }
    }

    // Empties every pooled row (its slice handed back) and keeps only the largest block, all of it
    // free again; the rows with buffers of their own keep them.
    void EmptyPooled()
    {
        for (int r = 0; r < m_allocated; ++r) {
            if (m_capacities[r] >= 0) continue;
            m_rows[r] = nullptr;
            m_counts[r] = m_capacities[r] = 0;
        }
        if (m_blocks == nullptr) return;
        // The newest block is the largest: blocks grow as they are added.
        while (m_blocks->next != nullptr) {
            Block* older = m_blocks->next;
            m_blocks->next = older->next;
            std::free(static_cast<void*>(older));
        }
        m_blocks->used = 0;
    }

    // Every pooled row's slice lies inside one block's used part and meets no other row's; every
    // count within its row's room.
    bool PoolIsValid() const
    {
        std::vector<std::pair<std::uintptr_t, std::uintptr_t>> slices;
        for (int r = 0; r < m_allocated; ++r) {
            if (m_counts[r] < 0 || m_counts[r] > Room(r)) return false;
            if (m_capacities[r] >= 0) continue;
            const std::uintptr_t lo = Address(m_rows[r], 0), hi = Address(m_rows[r], -m_capacities[r]);
            const Block* in = m_blocks;
            while (in != nullptr && !(Address(Slots(in), 0) <= lo && hi <= Address(Slots(in), in->used))) in = in->next;
            if (in == nullptr) return false;
            slices.emplace_back(lo, hi);
        }
        std::sort(slices.begin(), slices.end());
        for (std::size_t k = 1; k < slices.size(); ++k)
            if (slices[k].first < slices[k - 1].second) return false;
        return true;
    }

    T** m_rows = nullptr;
    int m_used = 0;
    int m_allocated = 0;
    int* m_counts = nullptr;
    int* m_capacities = nullptr;

private:
    // A pooled block: its header, then capacity elements, the first used of them handed out.
    struct Block {
        Block* next;
        int capacity;
        int used;
    };
    static constexpr std::size_t kHead = (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T);
    static_assert(alignof(T) <= alignof(std::max_align_t), "pooled rows need malloc's alignment");

    static T* Slots(const Block* b)
    {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<Block*>(b)) + kHead);
    }

    static std::uintptr_t Address(const T* p, int k)
    {
        return reinterpret_cast<std::uintptr_t>(p) + sizeof(T) * static_cast<std::size_t>(k);
    }

    int Room(int row) const { return m_capacities[row] < 0 ? -m_capacities[row] : m_capacities[row]; }

    // n elements from the newest block, or from a new one (twice the last one's size at least);
    // null when memory ran short.
    T* Take(int n)
    {
        if (m_blocks != nullptr && m_blocks->capacity - m_blocks->used >= n) {
            T* slice = Slots(m_blocks) + m_blocks->used;
            m_blocks->used += n;
            return slice;
        }
        int size = m_blocks != nullptr ? 2 * m_blocks->capacity : 256;
        if (size < n) size = n;
        void* raw = ArrayAllocate(nullptr, kHead + sizeof(T) * static_cast<std::size_t>(size), false);
        if (raw == nullptr) return nullptr;
        Block* b = static_cast<Block*>(raw);
        b->next = m_blocks;
        b->capacity = size;
        b->used = n;
        m_blocks = b;
        return Slots(b);
    }

    // Gives the row a pooled slice of room elements holding its elements and then src[0 .. n - 1]
    // (src may lie in the row); false (the row as it was) when memory ran short.
    bool MoveToPool(int row, int room, const T* src, int n)
    {
        T* fresh = Take(room);
        if (fresh == nullptr) return false;
        const int count = m_counts[row];
        if (count > 0)
            std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(m_rows[row]),
                        sizeof(T) * static_cast<std::size_t>(count));
        if (n > 0)
            std::memmove(static_cast<void*>(fresh + count), static_cast<const void*>(src),
                         sizeof(T) * static_cast<std::size_t>(n));
        ArrayFreeBuffer(m_rows[row], m_capacities[row]);
        m_rows[row] = fresh;
        m_capacities[row] = -room;
        return true;
    }

    // Makes row an index of the row table, growing it to row + spare + 1 rows.
    bool Reach(int row, int spare)
    {
        if (row >= m_allocated) ReAllocMem(row + (spare > 0 ? spare : 0) + 1);
        return row < m_allocated;
    }

    Block* m_blocks = nullptr;
    bool m_pooled = false;
};
