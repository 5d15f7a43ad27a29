// Free primitives over a raw value buffer given as buffer, count and capacity.
//
// The buffer comes from malloc/realloc and holds plain values only. Every growing primitive
// returns the buffer, which may have moved; the caller stores it back. Growth is never
// geometric: each primitive grows by its own rule (a step, the batch size, an exact fit, +1).
// When the allocator fails the primitive leaves buffer, count and capacity as they were.
//
// Failed growth is counted. The rules:
// - Every buffer, container block and row table of the value arrays (DynamicArray, FixArray,
//   DynamicArray2D, Container and the primitives here) is got through ArrayAllocate; each null
//   answer adds one to the calling thread's count (ArrayAllocFailures), which nothing lowers.
// - A long operation that must not hand out a result missing what a failed growth dropped takes
//   an AllocFailWatch at its start and asks Failed() once at its end; then it reports failure and
//   undoes or empties its output. The count is the thread's: work done on another thread is
//   watched there.
// - Code that gets null from new (std::nothrow) and carries on without the object calls
//   NoteAllocFailure(), so that the watch sees that loss too.
// - Tests plan one failure with SetAllocFailAfter(n): the allocation after the next n fails.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

// A run of array elements: the index of its first element and its length.
struct Interval1D {
    int first = 0;
    int length = 0;
    friend bool operator==(const Interval1D&, const Interval1D&) = default;
};

namespace array_alloc {
inline constinit thread_local unsigned t_failures = 0;
inline constinit thread_local int t_failAfter = -1;  // allocations left before the planned failure
inline constinit thread_local int t_watches = 0;     // live AllocFailWatch objects
inline constinit thread_local unsigned t_outerStart = 0;
}  // namespace array_alloc

// Failed allocations of the arrays (and those noted) on this thread since it started.
inline unsigned ArrayAllocFailures() { return array_alloc::t_failures; }

// Counts an allocation failure met outside the arrays (a null new (std::nothrow)).
inline void NoteAllocFailure() { ++array_alloc::t_failures; }

// new (std::nothrow) T(args...), a null answer noted as above: for factories whose caller takes
// null for "nothing to make" (a cell class's Create).
template <class T, class... Args>
T* NewNoted(Args&&... args)
{
    T* p = new (std::nothrow) T(std::forward<Args>(args)...);
    if (p == nullptr) NoteAllocFailure();
    return p;
}

// Test hook: the allocation after the next n allocations of this thread fails once (n < 0: no
// failure planned). Returns the allocations the previous plan still had to go (-1: none pending).
inline int SetAllocFailAfter(int n)
{
    const int old = array_alloc::t_failAfter;
    array_alloc::t_failAfter = n < 0 ? -1 : n;
    return old;
}

// realloc (resize, of a buffer the caller owns) or malloc of bytes > 0; null, counted, on failure.
inline void* ArrayAllocate(void* old, std::size_t bytes, bool resize)
{
    int& plan = array_alloc::t_failAfter;
    if (plan >= 0 && plan-- == 0) {
        ++array_alloc::t_failures;
        return nullptr;
    }
    void* p = resize ? std::realloc(old, bytes) : std::malloc(bytes);
    if (p == nullptr) ++array_alloc::t_failures;
    return p;
}

// Tells whether an allocation failed on this thread while the watch lived. Watches nest; the
// outermost one running is the operation.
class AllocFailWatch {
public:
    AllocFailWatch() : m_start(array_alloc::t_failures)
    {
        if (array_alloc::t_watches++ == 0) array_alloc::t_outerStart = m_start;
    }
    AllocFailWatch(const AllocFailWatch&) = delete;
    AllocFailWatch& operator=(const AllocFailWatch&) = delete;
    ~AllocFailWatch() { --array_alloc::t_watches; }
    bool Failed() const { return array_alloc::t_failures != m_start; }

private:
    unsigned m_start;
};

// An allocation failed on this thread since the outermost running watch started (false without one).
inline bool AllocFailedInOperation()
{
    return array_alloc::t_watches > 0 && array_alloc::t_failures != array_alloc::t_outerStart;
}

// Resizes (capacity > 0) or allocates (capacity 0) a buffer of exactly n > 0 elements.
// Null on failure; the old buffer is then untouched.
template <typename T>
inline T* ArrayResizeBuffer(T* buffer, int capacity, int n)
{
    static_assert(std::is_trivially_copyable_v<T>, "value buffers hold trivially copyable types only");
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(T);
    return static_cast<T*>(ArrayAllocate(static_cast<void*>(buffer), bytes, capacity > 0));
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

// Sets the buffer to n copies of value (n >= 0): a buffer whose capacity is below n is replaced
// by a new one of exactly n, the old contents not kept. On failure nothing changes.
template <typename T>
T* setArray(T* buffer, int& count, int& capacity, const T& value, int n)
{
    if (n < 0) return buffer;
    const T copy = value;  // value may lie in the buffer that is replaced
    if (capacity < n) {
        T* fresh = ArrayResizeBuffer<T>(nullptr, 0, n);
        if (fresh == nullptr) return buffer;
        ArrayFreeBuffer(buffer, capacity);
        buffer = fresh;
        capacity = n;
    }
    for (int k = 0; k < n; ++k) buffer[k] = copy;
    count = n;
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

// The runs of equal consecutive items, in order: the item starting each run into values and the
// run's length into counts (both emptied first). Returns the number of runs.
template <typename T, typename Arr, typename CountArr>
int ArrayFindOccurenceSorted(const T* buffer, int n, Arr& values, CountArr& counts)
{
    values.ReAlloc(0);
    counts.ReAlloc(0);
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && buffer[j] == buffer[i]) ++j;
        values.Add(buffer[i], 8);
        counts.Add(j - i, 8);
        i = j;
    }
    return counts.m_count;
}

// The item of the longest run of equal consecutive items, the first of equally long runs; false
// and out untouched for an empty array.
template <typename T>
bool ArrayFindCommonItemSorted(const T* buffer, int n, T& out)
{
    int best = 0;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && buffer[j] == buffer[i]) ++j;
        if (j - i > best) {
            best = j - i;
            out = buffer[i];
        }
        i = j;
    }
    return best > 0;
}
