// Growable array of plain values on the C allocator.
//
// Fields are public: callers index m_array[0 .. m_count - 1] directly and pass the three
// fields to the primitives of ArrayFunction.h. The array owns its buffer exactly when
// m_capacity > 0; emptying keeps the buffer, only destruction releases it.
#pragma once

#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Cond.h"
#include "core/foundation/SMasterSlave.h"
#include "core/sort/Sort.h"

#include <cstring>
#include <type_traits>
#include <utility>

// Polymorphic only to sit in the ownership handles: as a handle target it keeps the handle
// interface's answers (not its own master, no master to hand out).
template <typename T>
class DynamicArray : public SHandleObj {
    static_assert(std::is_trivially_copyable_v<T>, "DynamicArray holds trivially copyable types only");

public:
    ~DynamicArray() override { ArrayFreeBuffer(m_array, m_capacity); }

    // constexpr so that globals holding arrays are constant-initialised.
    constexpr DynamicArray() noexcept = default;

    DynamicArray(const DynamicArray& src) : SHandleObj()
    {
        if (src.m_count > 0) {
            T* b = ArrayResizeBuffer<T>(nullptr, 0, src.m_count);
            if (b != nullptr) {
                std::memcpy(static_cast<void*>(b), static_cast<const void*>(src.m_array),
                            sizeof(T) * static_cast<std::size_t>(src.m_count));
                m_array = b;
                m_count = m_capacity = src.m_count;
            }
        }
    }

    DynamicArray(DynamicArray&& src) noexcept
        : SHandleObj(), m_array(src.m_array), m_count(src.m_count), m_capacity(src.m_capacity)
    {
        src.m_array = nullptr;
        src.m_count = src.m_capacity = 0;
    }

    DynamicArray& operator=(const DynamicArray& src)
    {
        if (this == &src) return *this;  // emptying first would lose the source
        m_count = 0;
        ReAlloc(src.m_count);
        if (m_count == src.m_count && m_count > 0)
            std::memcpy(static_cast<void*>(m_array), static_cast<const void*>(src.m_array),
                        sizeof(T) * static_cast<std::size_t>(m_count));
        return *this;
    }

    DynamicArray& operator=(DynamicArray&& src) noexcept
    {
        if (this == &src) return *this;
        ArrayFreeBuffer(m_array, m_capacity);
        m_array = src.m_array;
        m_count = src.m_count;
        m_capacity = src.m_capacity;
        src.m_array = nullptr;
        src.m_count = src.m_capacity = 0;
        return *this;
    }

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    // Exchanges the buffers, counts and capacities (nothing is copied or freed).
    void Swap(DynamicArray& o) noexcept
    {
        std::swap(m_array, o.m_array);
        std::swap(m_count, o.m_count);
        std::swap(m_capacity, o.m_capacity);
    }
    const T* ArrayC() const { return m_array; }
    T* ArrayM() { return m_array; }
    const T& operator[](int i) const { return m_array[i]; }
    T& operator[](int i) { return m_array[i]; }

    // Appends one value; a full buffer grows by step.
    void Add(const T& item, int step = 1) { m_array = AddItemRefToArray(m_array, m_count, m_capacity, item, step); }

    // Sets the count to n (n <= 0: 0), fitting a short buffer to exactly n. New elements unset.
    T* ReAlloc(int n)
    {
        if (n <= 0) {
            m_count = 0;
            return m_array;
        }
        if (!Fit(n)) return m_array;
        m_count = n;
        return m_array;
    }

    // As ReAlloc, without touching the count.
    T* ReAllocMem(int n)
    {
        if (n > 0) Fit(n);
        return m_array;
    }

    // Adds n unset elements; returns the new count minus n (the first added index).
    int AddEmptyArray(int n)
    {
        ReAlloc(m_count + n);
        return m_count - n;
    }

    // Makes index i valid; a buffer not above i is fitted to i + 1 + extra.
    void Enlarge(int i, int extra)
    {
        if (m_count > i) return;
        if (extra < 0) extra = 0;  // a negative extra would leave the count above the capacity
        if (m_capacity <= i && !Fit(i + 1 + extra)) return;
        m_count = i + 1;
    }

    // Reserves room for index i without changing the count.
    void EnlargeMem(int i, int extra)
    {
        if (m_count > i || m_capacity > i) return;
        if (extra < 0) extra = 0;
        if (i + 1 + extra > 0) Fit(i + 1 + extra);
    }

    void DeleteFirst() { m_array = DeleteItemInArray(m_array, m_count, 0); }

    // Appends src[indices[0]], src[indices[1]], ... each with the index count as step.
    void AddArray(const DynamicArray& src, const DynamicArray<int>& indices)
    {
        const int n = indices.m_count;
        for (int k = 0; k < n; ++k) {
            const int i = indices.m_array[k];
            if (i < 0 || i >= src.m_count) continue;
            m_array = AddItemRefToArray(m_array, m_count, m_capacity, src.m_array[i], n);
        }
    }

    // Sorts the elements at the listed positions among themselves, ascending by the element
    // type's order (SortOrder); the other elements stay. A list naming a position outside the
    // array changes nothing.
    void Sort(const DynamicArray<int>& indices)
    {
        const int n = indices.m_count;
        for (int k = 0; k < n; ++k)
            if (indices.m_array[k] < 0 || indices.m_array[k] >= m_count) return;
        DynamicArray tmp;
        tmp.AddArray(*this, indices);
        if (tmp.m_count != n) return;
        if (n > 1) SortArray<T>(tmp.m_array, 0, n - 1);
        for (int j = 0; j < n; ++j) m_array[indices.m_array[j]] = tmp.m_array[j];
    }

    // Appends to out every index whose element equals value (out is not emptied first);
    // true when out then holds any index.
    bool Find(DynamicArray<int>& out, const T& value) const
    {
        for (int i = 0; i < m_count; ++i)
            if (m_array[i] == value)
                out.m_array = AddItemRefToArray(out.m_array, out.m_count, out.m_capacity, i, m_count);
        return out.m_count > 0;
    }

    // Exact search in an ascending array: an index of an equal element, or -1.
    int FindBinTree(const T& value) const
    {
        if (m_count <= 0) return -1;
        if (value > m_array[m_count - 1] || value < m_array[0]) return -1;
        int lo = 0, hi = m_count - 1, mid = (lo + hi) / 2;
        while (hi != mid && !(m_array[mid] == value)) {
            if (value < m_array[mid]) hi = mid;
            else lo = mid + 1;
            mid = (lo + hi) / 2;
        }
        return m_array[mid] == value ? mid : -1;
    }

    // Interval search in ascending breakpoints: i with e[i] <= value < e[i + 1]; the last index
    // when value >= the last element; -1 below the first element or when empty.
    int FindBinTreeSpan(const T& value) const
    {
        if (m_count < 1) return -1;
        if (value >= m_array[m_count - 1]) return m_count - 1;
        if (value < m_array[0]) return -1;
        int lo = 0, hi = m_count - 1;
        for (;;) {
            const int mid = (lo + hi) / 2;
            if (value < m_array[mid]) hi = mid;
            else if (value >= m_array[mid + 1]) lo = mid;
            else return mid;
        }
    }

    // Appends one interval per maximal cyclic run of elements satisfying cond. The walk starts at
    // the first element satisfying cond whose predecessor satisfies startCond, so a run that
    // wraps past the end comes out whole.
    void FindConditionIntervals(DynamicArray<Interval1D>& out, const Cond<T>& cond, const Cond<T>& startCond) const
    {
        const int n = m_count;
        if (n < 1) return;
        int start = 0;
        for (int j = 0; j < n; ++j) {
            if (startCond.IsCondition(m_array[(j + n - 1) % n]) && cond.IsCondition(m_array[j])) {
                start = j;
                break;
            }
        }
        auto append = [&out, n](int s, int k) {
            const int at = out.m_count;
            out.EnlargeMem(at, n);
            if (out.m_capacity <= at) return;
            out.m_array[at] = Interval1D{s, k};
            out.m_count = at + 1;
        };
        int s = -1, k = 0;
        for (int l = 0; l < n; ++l) {
            const int p = (start + l) % n;
            if (cond.IsCondition(m_array[p])) {
                if (s == -1) s = p;
                ++k;
            } else if (s != -1 && k > 0) {
                append(s, k);
                s = -1;
                k = 0;
            }
        }
        if (s != -1 && k > 0) append(s, k);
    }

    T* m_array = nullptr;
    int m_count = 0;
    int m_capacity = 0;

private:
    // Fits a buffer with less than n elements to exactly n (n > 0). False when that failed.
    bool Fit(int n)
    {
        if (m_capacity >= n) return true;
        T* b = ArrayResizeBuffer(m_array, m_capacity, n);
        if (b == nullptr) return false;
        m_array = b;
        m_capacity = n;
        return true;
    }
};

// Appends all of src to dst, fitting dst to exactly its count plus src's. buffer and count
// are dst's own fields.
template <typename T>
void AddArrayToArray(DynamicArray<T>& dst, T*& buffer, int& count, const DynamicArray<T>& src)
{
    const int n = src.m_count;
    if (n <= 0 || &buffer != &dst.m_array || &count != &dst.m_count) return;
    const int old = count;
    dst.ReAlloc(old + n);
    if (count != old + n) return;
    // src may be dst itself: its elements are then the first n of the (possibly moved) buffer.
    std::memcpy(static_cast<void*>(buffer + old), static_cast<const void*>(src.m_array),
                sizeof(T) * static_cast<std::size_t>(n));
}

// Appends four values; when fewer than four slots are free the capacity grows by 4.
template <typename T>
DynamicArray<T>& AddItemsToArray(DynamicArray<T>& array, const T& a, const T& b, const T& c, const T& d)
{
    const T v[4] = {a, b, c, d};
    if (array.m_capacity - array.m_count < 4) {
        T* grown = ArrayResizeBuffer(array.m_array, array.m_capacity, array.m_capacity + 4);
        if (grown == nullptr) return array;
        array.m_array = grown;
        array.m_capacity += 4;
    }
    for (int k = 0; k < 4; ++k) array.m_array[array.m_count++] = v[k];
    return array;
}

// Appends the cyclic run src[first .. last] (wrapping when last < first), each piece exactly fitted.
template <typename T>
void AddArrayFromLoop(DynamicArray<T>& dst, const DynamicArray<T>& src, int first, int last)
{
    const int n = src.m_count;
    if (first < 0 || first >= n || last < 0 || last >= n) return;
    const DynamicArray<T> copy = &dst == &src ? src : DynamicArray<T>();
    const DynamicArray<T>& s = &dst == &src ? copy : src;
    if (last < first) {
        dst.m_array = AddArrayToArray(dst.m_array, dst.m_count, dst.m_capacity, s.m_array + first, n - first);
        dst.m_array = AddArrayToArray(dst.m_array, dst.m_count, dst.m_capacity, s.m_array, last + 1);
    } else {
        dst.m_array = AddArrayToArray(dst.m_array, dst.m_count, dst.m_capacity, s.m_array + first, last - first + 1);
    }
}

// Removes every element equal to item, walking down from the last; the last element fills
// each hole, so the survivors' order is not kept.
template <typename T>
void DeleteItemOccurCont(DynamicArray<T>& array, const T& item)
{
    const T key = item;
    for (int i = array.m_count - 1; i >= 0; --i) {
        if (array.m_array[i] == key) {
            array.m_array[i] = array.m_array[array.m_count - 1];
            --array.m_count;
        }
    }
}

// Index of the first element at or after first that equals item, or -1.
template <typename T>
int ArrayFind(const DynamicArray<T>& array, const T& item, int first)
{
    if (first < 0) first = 0;
    for (int i = first; i < array.m_count; ++i)
        if (array.m_array[i] == item) return i;
    return -1;
}

// Same counts and equal elements position by position.
template <typename T>
bool IsEqualArrayFwd(const DynamicArray<T>& a, const DynamicArray<T>& b)
{
    if (a.m_count != b.m_count) return false;
    for (int i = 0; i < a.m_count; ++i)
        if (!(a.m_array[i] == b.m_array[i])) return false;
    return true;
}

// A start index brought into 0 .. n - 1 (n > 0), so a stray start cannot index outside.
inline int ArrayLoopIndex(int i, int n)
{
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// Cyclic comparison: a[(startA + j) mod n] = b[(startB + j) mod n] for every j.
template <typename T>
bool IsEqualArrayFwdLoop(const DynamicArray<T>& a, const DynamicArray<T>& b, int startA, int startB)
{
    const int n = a.m_count;
    if (n != b.m_count) return false;
    if (n == 0) return true;
    startA = ArrayLoopIndex(startA, n);
    startB = ArrayLoopIndex(startB, n);
    for (int j = 0; j < n; ++j)
        if (!(a.m_array[(startA + j) % n] == b.m_array[(startB + j) % n])) return false;
    return true;
}

// Cyclic comparison with b walked backwards: a[(startA + j) mod n] = b[(startB + n - j) mod n].
template <typename T>
bool IsEqualArrayRevLoop(const DynamicArray<T>& a, const DynamicArray<T>& b, int startA, int startB)
{
    const int n = a.m_count;
    if (n != b.m_count) return false;
    if (n == 0) return true;
    startA = ArrayLoopIndex(startA, n);
    startB = ArrayLoopIndex(startB, n);
    for (int j = 0; j < n; ++j)
        if (!(a.m_array[(startA + j) % n] == b.m_array[(startB + n - j) % n])) return false;
    return true;
}

// Index of the greatest element (the first maximum wins); -1 when empty.
template <typename T>
int ArrayFindMax(const DynamicArray<T>& array)
{
    if (array.m_count <= 0) return -1;
    int best = 0;
    for (int i = 1; i < array.m_count; ++i)
        if (array.m_array[i] > array.m_array[best]) best = i;
    return best;
}
