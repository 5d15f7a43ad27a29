// Free primitives over a raw value buffer given as buffer, count and capacity.
//
// The buffer comes from malloc/realloc and holds plain values only. Every growing primitive
// returns the buffer, which may have moved; the caller stores it back. Growth is never
// geometric: each primitive grows by its own rule (a step, the batch size, an exact fit, +1).
// When the allocator fails the primitive leaves buffer, count and capacity as they were.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>

// A run of array elements: the index of its first element and its length.
struct Interval1D {
    int first = 0;
    int length = 0;
    friend bool operator==(const Interval1D&, const Interval1D&) = default;
};

// Resizes (capacity > 0) or allocates (capacity 0) a buffer of exactly n > 0 elements.
// Null on failure; the old buffer is then untouched.
template <typename T>
inline T* ArrayResizeBuffer(T* buffer, int capacity, int n)
{
    static_assert(std::is_trivially_copyable_v<T>, "value buffers hold trivially copyable types only");
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(T);
    void* p = capacity > 0 ? std::realloc(static_cast<void*>(buffer), bytes) : std::malloc(bytes);
    return static_cast<T*>(p);
}

// Releases a buffer the caller owns (capacity > 0).
template <typename T>
inline void ArrayFreeBuffer(T* buffer, int capacity)
{
    if (capacity > 0) std::free(static_cast<void*>(buffer));
}

// True when p points into the first n elements of buffer (the source of a copy may be the
// destination itself, whose buffer can move while it grows).
template <typename T>
inline bool ArrayPointsInto(const T* p, const T* buffer, int n)
{
    if (n <= 0 || p == nullptr || buffer == nullptr) return false;
    std::less_equal<const T*> le;
    std::less<const T*> lt;
    return le(buffer, p) && lt(p, buffer + n);
}

// Appends item; a full buffer grows by step (from 0: to step).
template <typename T>
T* AddItemRefToArray(T* buffer, int& count, int& capacity, const T& item, int step)
{
    if (count < capacity) {
        buffer[count++] = item;
        return buffer;
    }
    const T copy = item;  // item may lie in the buffer that is about to move
    if (step < 1) step = 1;
    T* grown = ArrayResizeBuffer(buffer, capacity, capacity + step);
    if (grown == nullptr) return buffer;
    capacity += step;
    grown[count++] = copy;
    return grown;
}

// Grows by n when the n new elements do not fit (from 0: to n). Shared by the batch appends.
template <typename T>
inline T* ArrayGrowByBatch(T* buffer, int count, int& capacity, int n, bool& ok)
{
    ok = true;
    if (capacity >= count + n) return buffer;
    T* grown = ArrayResizeBuffer(buffer, capacity, capacity + n);
    if (grown == nullptr) {
        ok = false;
        return buffer;
    }
    capacity += n;
    return grown;
}

// Appends n copies of item.
template <typename T>
T* AddArrayItemToArray(T* buffer, int& count, int& capacity, const T& item, int n)
{
    if (n <= 0) return buffer;
    const T copy = item;
    bool ok;
    buffer = ArrayGrowByBatch(buffer, count, capacity, n, ok);
    if (!ok) return buffer;
    for (int k = 0; k < n; ++k) buffer[count + k] = copy;
    count += n;
    return buffer;
}

// Appends start, start + step, ..., start + (n - 1) * step.
template <typename T>
T* AddArrayStepToArray(T* buffer, int& count, int& capacity, T start, T step, int n)
{
    if (n <= 0) return buffer;
    bool ok;
    buffer = ArrayGrowByBatch(buffer, count, capacity, n, ok);
    if (!ok) return buffer;
    for (int k = 0; k < n; ++k) buffer[count + k] = static_cast<T>(start + static_cast<T>(k) * step);
    count += n;
    return buffer;
}

// Appends src[0 .. n - 1]; a short buffer is fitted to exactly count + n.
template <typename T>
T* AddArrayToArray(T* buffer, int& count, int& capacity, const T* src, int n)
{
    if (n <= 0) return buffer;
    if (capacity < count + n) {
        const bool inside = ArrayPointsInto(src, buffer, count);
        const std::ptrdiff_t offset = inside ? src - buffer : 0;
        T* grown = ArrayResizeBuffer(buffer, capacity, count + n);
        if (grown == nullptr) return buffer;
        buffer = grown;
        capacity = count + n;
        if (inside) src = buffer + offset;
    }
    std::memmove(static_cast<void*>(buffer + count), static_cast<const void*>(src),
                 sizeof(T) * static_cast<std::size_t>(n));
    count += n;
    return buffer;
}

// Appends src[n - 1] ... src[0]; grows by n when short.
template <typename T>
T* AddReversedArrayToArray(T* buffer, int& count, int& capacity, const T* src, int n)
{
    if (n <= 0) return buffer;
    const bool inside = ArrayPointsInto(src, buffer, count);
    const std::ptrdiff_t offset = inside ? src - buffer : 0;
    bool ok;
    buffer = ArrayGrowByBatch(buffer, count, capacity, n, ok);
    if (!ok) return buffer;
    if (inside) src = buffer + offset;
    // src and the new tail never overlap: src lies below count, the tail at count and above.
    for (int k = 0; k < n; ++k) buffer[count + k] = src[n - 1 - k];
    count += n;
    return buffer;
}

// Inserts item at index (0 .. count); a full buffer becomes a new buffer of capacity + 1.
template <typename T>
T* IncludeItemToArray(T* buffer, int& count, int& capacity, const T& item, int index)
{
    if (index < 0 || index > count) return buffer;
    const T copy = item;
    if (count < capacity) {
        std::memmove(static_cast<void*>(buffer + index + 1), static_cast<const void*>(buffer + index),
                     sizeof(T) * static_cast<std::size_t>(count - index));
        buffer[index] = copy;
        ++count;
        return buffer;
    }
    T* fresh = ArrayResizeBuffer<T>(nullptr, 0, capacity + 1);
    if (fresh == nullptr) return buffer;
    if (index > 0)
        std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(buffer),
                    sizeof(T) * static_cast<std::size_t>(index));
    fresh[index] = copy;
    if (count > index)
        std::memcpy(static_cast<void*>(fresh + index + 1), static_cast<const void*>(buffer + index),
                    sizeof(T) * static_cast<std::size_t>(count - index));
    ArrayFreeBuffer(buffer, capacity);
    ++capacity;
    ++count;
    return fresh;
}

// Removes element index; later elements move down one place.
template <typename T>
T* DeleteItemInArray(T* buffer, int& count, int index)
{
    if (index < 0 || index >= count || buffer == nullptr) return buffer;
    if (index + 1 < count)
        std::memmove(static_cast<void*>(buffer + index), static_cast<const void*>(buffer + index + 1),
                     sizeof(T) * static_cast<std::size_t>(count - index - 1));
    --count;
    return buffer;
}

// Removes the inclusive interval first .. last, read cyclically when last < first (the interval
// then runs from first to the end and on from 0 to last). The survivors keep their order.
template <typename T>
T* DeleteArrayInterval(T* buffer, int& count, int first, int last)
{
    if (first < 0 || first >= count || last < -1 || last >= count) return buffer;
    if (first <= last) {
        const int tail = count - last - 1;
        std::memmove(static_cast<void*>(buffer + first), static_cast<const void*>(buffer + last + 1),
                     sizeof(T) * static_cast<std::size_t>(tail));
        count = first + tail;
    } else {
        const int kept = first - last - 1;
        std::memmove(static_cast<void*>(buffer), static_cast<const void*>(buffer + last + 1),
                     sizeof(T) * static_cast<std::size_t>(kept));
        count = kept;
    }
    return buffer;
}

// Rotates the n elements: element j moves to position (j + shift) mod n.
template <typename T>
void ShiftArray(T* buffer, int n, int shift)
{
    if (n <= 0) return;
    int s = shift % n;
    if (s < 0) s += n;
    if (s == 0) return;
    std::rotate(buffer, buffer + (n - s), buffer + n);
}

// Reverses the order in place; an odd middle element stays.
template <typename T>
void ReverseArray(T* buffer, int n)
{
    for (int i = 0; i < n / 2; ++i) std::swap(buffer[i], buffer[n - 1 - i]);
}

// Reverses an array of pointers to reversible items (curve segments), then each item.
template <typename T>
void ReverseArrayRecursive(T** buffer, int n)
{
    ReverseArray(buffer, n);
    for (int i = 0; i < n; ++i)
        if (buffer[i] != nullptr) buffer[i]->Reverse();
}
