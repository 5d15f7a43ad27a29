// Growable array of owned objects: a block of pointers to individually allocated elements.
//
// The container deletes an element when it is removed, on Reset and with the container; null
// slots are allowed and skipped. The block grows linearly by the step each append names. The
// free operations below do the same on any raw slot array whose count and capacity a class
// keeps in its own fields.
#pragma once

#include "core/foundation/DynamicArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// How an element is copied when a container is copied. The primary form copy-constructs; an
// element type picks another by specialising ContainerCopy (a partial specialisation with the
// second argument can cover a whole class family, as the cell layer does for cells):
//   template <> struct ContainerCopy<LibOpt> : ContainerCopyByClone<LibOpt> {};
//   template <> struct ContainerCopy<PolygonRawData> : ContainerCopyNone<PolygonRawData> {};
// Copy may return null, which leaves the copy's slot null.
template <typename T>
struct ContainerCopyByConstruct {
    static T* Copy(const T& src) { return new T(src); }
};
template <typename T>
struct ContainerCopyByClone {
    static T* Copy(const T& src) { return static_cast<T*>(src.Clone()); }
};
template <typename T>
struct ContainerCopyNone {
    static T* Copy(const T&) { return nullptr; }
};
template <typename T, typename Enable = void>
struct ContainerCopy : ContainerCopyByConstruct<T> {
};

// Resizes (capacity > 0) or allocates a slot block of exactly n > 0 slots; null on failure.
template <typename T>
inline T** ContResizeBlock(T** slots, int capacity, int n)
{
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(T*);
    return static_cast<T**>(ArrayAllocate(static_cast<void*>(slots), bytes, capacity > 0));
}

// Deletes an object on a failure path. Kept out of line: inlined next to the object's allocation,
// g++'s speculative devirtualisation warns about derived classes the object cannot be.
template <typename T>
[[gnu::noinline, gnu::cold]] void DeleteOutOfLine(T* item)
{
    delete item;
}

// Appends an element (which may be null) and takes ownership of it; a full block grows by step.
template <typename T>
T** MoveItemToCont(T** slots, int& count, int& capacity, T* item, int step)
{
    if (count >= capacity) {
        if (step < 1) step = 1;
        T** grown = ContResizeBlock(slots, capacity, capacity + step);
        if (grown == nullptr) {
            DeleteOutOfLine(item);  // ownership was handed over
            return slots;
        }
        slots = grown;
        capacity += step;
    }
    slots[count++] = item;
    return slots;
}

// Appends copies of the source slots (null stays null), fitting the block exactly first.
template <typename T>
T** CopyContToCont(T** slots, int& count, int& capacity, T* const* src, int srcCount)
{
    if (srcCount <= 0) return slots;
    if (capacity < count + srcCount) {
        // The source may lie in this very block, which can move while it grows.
        const bool inside = ArrayPointsInto<T*>(src, slots, count);
        const std::ptrdiff_t offset = inside ? src - slots : 0;
        T** grown = ContResizeBlock(slots, capacity, count + srcCount);
        if (grown == nullptr) return slots;
        slots = grown;
        capacity = count + srcCount;
        if (inside) src = slots + offset;
    }
    for (int i = 0; i < srcCount; ++i) {
        const T* e = src[i];
        slots[count++] = e != nullptr ? ContainerCopy<T>::Copy(*e) : nullptr;
    }
    return slots;
}

// Inserts an element at index (0 .. count); a full block becomes a new one of capacity + step.
template <typename T>
T** IncludeItemToCont(T** slots, int& count, int& capacity, T* item, int index, int step)
{
    if (index < 0 || index > count) {
        delete item;
        return slots;
    }
    if (count < capacity) {
        std::memmove(static_cast<void*>(slots + index + 1), static_cast<const void*>(slots + index),
                     sizeof(T*) * static_cast<std::size_t>(count - index));
        slots[index] = item;
        ++count;
        return slots;
    }
    if (step < 1) step = 1;
    T** fresh = ContResizeBlock<T>(nullptr, 0, capacity + step);
    if (fresh == nullptr) {
        delete item;
        return slots;
    }
    if (index > 0)
        std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(slots),
                    sizeof(T*) * static_cast<std::size_t>(index));
    fresh[index] = item;
    if (count > index)
        std::memcpy(static_cast<void*>(fresh + index + 1), static_cast<const void*>(slots + index),
                    sizeof(T*) * static_cast<std::size_t>(count - index));
    if (capacity > 0) std::free(static_cast<void*>(slots));
    capacity += step;
    ++count;
    return fresh;
}

// Removes the element at index and keeps the order. The slot is closed and the count lowered
// before the element is destroyed, so its destructor sees the container without it.
template <typename T>
void DeleteItemInCont(T** slots, int& count, int index)
{
    if (index < 0 || index >= count) return;
    T* dying = slots[index];
    std::memmove(static_cast<void*>(slots + index), static_cast<const void*>(slots + index + 1),
                 sizeof(T*) * static_cast<std::size_t>(count - index - 1));
    --count;
    delete dying;
}

// Removes the inclusive interval first .. last, read cyclically when last < first (a closed
// chain): then the slots first .. count - 1 and 0 .. last go. The survivors keep their order.
// The removed pointers are moved past the new count before they are deleted.
template <typename T>
void DeleteContInterval(T** slots, int& count, int first, int last)
{
    if (first < 0 || first >= count || last < -1 || last >= count) return;
    const int old = count;
    if (first <= last) {
        std::rotate(slots + first, slots + last + 1, slots + old);
        count = old - (last - first + 1);
        for (int i = count; i < old; ++i) delete slots[i];
    } else {
        // [last + 1 .. count - 1, 0 .. last]: the survivors first, then first .. end, then 0 .. last.
        std::rotate(slots, slots + last + 1, slots + old);
        count = first - last - 1;
        const int head = old - (last + 1);  // where the former slots 0 .. last now start
        for (int i = head; i < old; ++i) delete slots[i];
        for (int i = count; i < head; ++i) delete slots[i];
    }
}

// Drops null slots, keeping order; true when the count changed. Deletes nothing.
template <typename T>
bool ShrinkContNull(T** slots, int& count)
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (slots[i] != nullptr) slots[kept++] = slots[i];
    const bool changed = kept != count;
    count = kept;
    return changed;
}

// Deletes the element at index (if any) and stores item in its slot.
template <typename T>
void ReplaceInCont(T** slots, int count, T* item, int index)
{
    if (index < 0 || index >= count) {
        delete item;
        return;
    }
    T* old = slots[index];
    slots[index] = item;
    delete old;
}

// Deletes the element at index (if any) and nulls the slot; the count stays.
template <typename T>
void SetNullInCont(T** slots, int count, int index)
{
    if (index < 0 || index >= count) return;
    T* old = slots[index];
    slots[index] = nullptr;
    delete old;
}

// Deletes the element at index (if any); the last slot's pointer moves into its slot.
template <typename T>
void DeleteItemInContFast(T** slots, int& count, int index)
{
    if (index < 0 || index >= count) return;
    T* old = slots[index];
    slots[index] = slots[count - 1];
    --count;
    delete old;
}

template <typename T>
class Container {
public:
    constexpr Container() noexcept = default;

    // n new default-constructed elements in a block of exactly n slots.
    explicit Container(int n) { AllocNew(n); }

    Container(const Container& src)
    {
        m_array = CopyContToCont(m_array, m_count, m_capacity, src.m_array, src.m_count);
    }

    Container(Container&& src) noexcept : m_array(src.m_array), m_count(src.m_count), m_capacity(src.m_capacity)
    {
        src.m_array = nullptr;
        src.m_count = src.m_capacity = 0;
    }

    Container& operator=(const Container& src)
    {
        if (this == &src) return *this;
        Reset();
        m_array = CopyContToCont(m_array, m_count, m_capacity, src.m_array, src.m_count);
        return *this;
    }

    Container& operator=(Container&& src) noexcept
    {
        if (this == &src) return *this;
        ResetMem();
        m_array = src.m_array;
        m_count = src.m_count;
        m_capacity = src.m_capacity;
        src.m_array = nullptr;
        src.m_count = src.m_capacity = 0;
        return *this;
    }

    virtual ~Container()
    {
        Reset();
        if (m_capacity > 0) std::free(static_cast<void*>(m_array));
    }

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    // Exchanges the item lists (the items keep their owner's side; nothing is copied or freed).
    void Swap(Container& o) noexcept
    {
        std::swap(m_array, o.m_array);
        std::swap(m_count, o.m_count);
        std::swap(m_capacity, o.m_capacity);
    }
    T* const* ArrayC() const { return m_array; }
    T** ArrayM() { return m_array; }
    const T* operator[](int i) const { return m_array[i]; }
    T* operator[](int i) { return m_array[i]; }

    // Appends the element and takes ownership of it. False when the list could not grow: the
    // element is deleted then, and must not be used after.
    bool Move(T* item, int step)
    {
        const int before = m_count;
        m_array = MoveItemToCont(m_array, m_count, m_capacity, item, step);
        return m_count != before;
    }

    // Appends a new default-constructed element; returns its index.
    int AddEmpty(int step)
    {
        Move(new T(), step);
        return m_count - 1;
    }
    T* AddEmptyM(int step)
    {
        T* e = new T();
        const int before = m_count;
        Move(e, step);
        return m_count > before ? e : nullptr;  // null when the block could not grow
    }

    // Appends n copy-constructed clones of value, each append with step n.
    void AddClones(const T& value, int n)
    {
        for (int k = 0; k < n; ++k) Move(new T(value), n);
    }

    // Inserts the element at index; returns the index.
    int Include(T* item, int index, int step)
    {
        m_array = IncludeItemToCont(m_array, m_count, m_capacity, item, index, step);
        return index;
    }

    void Delete(int index) { DeleteItemInCont(m_array, m_count, index); }

    // Deletes the listed elements (each once, even when listed twice), then drops null slots;
    // true when the count changed.
    bool Delete(const DynamicArray<int>& indices)
    {
        SetNull(indices);
        return ShrinkContNull(m_array, m_count);
    }

    void DeleteFast(int index) { DeleteItemInContFast(m_array, m_count, index); }

    void DeleteLast()
    {
        if (m_count <= 0) return;
        T* old = m_array[m_count - 1];
        --m_count;
        delete old;
    }

    void SetNull(const DynamicArray<int>& indices)
    {
        for (int k = 0; k < indices.m_count; ++k) SetNullInCont(m_array, m_count, indices.m_array[k]);
    }

    // Deletes every element, keeping the block. The count is lowered before each deletion, last
    // slot first (as repeated DeleteLast), so an element's destructor sees exactly its live
    // siblings, each still at its own index, and never a deleted one.
    void Reset()
    {
        while (m_count > 0) {
            T* old = m_array[m_count - 1];
            --m_count;
            delete old;
        }
    }

    void ResetMem()
    {
        if (m_capacity <= 0) return;
        Reset();
        std::free(static_cast<void*>(m_array));
        m_array = nullptr;
        m_capacity = 0;
    }

    // Empties every element (the elements are containers) and keeps them.
    void ResetItems()
    {
        for (int i = 0; i < m_count; ++i)
            if (m_array[i] != nullptr) m_array[i]->Reset();
    }

    void ResetItemsNULL()
    {
        for (int i = 0; i < m_count; ++i) SetNullInCont(m_array, m_count, i);
    }

    // Reserves exactly n slots when the block is smaller; never shrinks.
    void ReAllocMem(int n)
    {
        if (m_capacity >= n || n <= 0) return;
        T** grown = ContResizeBlock(m_array, m_capacity, n);
        if (grown == nullptr) return;
        m_array = grown;
        m_capacity = n;
    }

    // Sets the count to n: elements from n on are deleted, new slots get default elements.
    void ReAlloc(int n)
    {
        if (n < 0) n = 0;
        ReAllocMem(n);
        if (m_capacity < n) return;
        while (m_count > n) DeleteLast();
        while (m_count < n) m_array[m_count++] = new T();
    }

    // A new block of exactly n default-constructed elements. A block already held is released
    // first, with its elements.
    void AllocNew(int n)
    {
        AllocNull(n);
        for (int i = 0; i < m_count; ++i) m_array[i] = new T();
    }

    // A new block of exactly n null slots (count = capacity = n).
    void AllocNull(int n)
    {
        ResetMem();
        if (n <= 0) return;
        T** fresh = ContResizeBlock<T>(nullptr, 0, n);
        if (fresh == nullptr) return;
        std::fill(fresh, fresh + n, nullptr);
        m_array = fresh;
        m_count = m_capacity = n;
    }

    // Index of the first element whose own master (read through ThisSLC) shares the handle's
    // block; -1 when there is none. Null slots and unbound handles never match.
    int FindSL(SSlave<T> handle) const
    {
        if (!handle.IsBound()) return -1;
        for (int i = 0; i < m_count; ++i) {
            const T* e = m_array[i];
            if (e == nullptr) continue;
            const SSlaveBase* own = e->ThisSLC();
            if (own != nullptr && own->SharesBlock(handle)) return i;
        }
        return -1;
    }

    // Sum of Count() over the elements (containers of segments).
    int CountRecur() const
    {
        int sum = 0;
        for (int i = 0; i < m_count; ++i)
            if (m_array[i] != nullptr) sum += m_array[i]->Count();
        return sum;
    }

    // Appends reversed clones of the source's elements, last element first.
    void CopyRevRecur(const Container& src)
    {
        const int n = src.m_count;
        ReAllocMem(m_count + n);
        for (int i = n - 1; i >= 0; --i) {
            const T* e = src.m_array[i];
            if (e == nullptr) continue;
            T* c = static_cast<T*>(e->Clone());
            if (c != nullptr) c->Reverse();
            Move(c, 1);
        }
    }

    T** m_array = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};

// Moves every element of src to the end of dst in order; src ends empty, nothing is deleted.
template <typename T>
void MoveCont(Container<T>& dst, Container<T>& src)
{
    if (&dst == &src || src.m_count <= 0) return;
    dst.ReAllocMem(dst.m_count + src.m_count);
    if (dst.m_capacity < dst.m_count + src.m_count) return;
    for (int i = 0; i < src.m_count; ++i) {
        dst.m_array[dst.m_count++] = src.m_array[i];
        src.m_array[i] = nullptr;
    }
    src.Reset();
}

// Moves every element of src into dst at index, in order; src ends empty, nothing is deleted.
template <typename T>
void IncludeCont(Container<T>& dst, Container<T>& src, int index)
{
    if (&dst == &src || src.m_count <= 0 || index < 0 || index > dst.m_count) return;
    const int n = src.m_count;
    dst.ReAllocMem(dst.m_count + n);
    if (dst.m_capacity < dst.m_count + n) return;
    std::memmove(static_cast<void*>(dst.m_array + index + n), static_cast<const void*>(dst.m_array + index),
                 sizeof(T*) * static_cast<std::size_t>(dst.m_count - index));
    for (int i = 0; i < n; ++i) {
        dst.m_array[index + i] = src.m_array[i];
        src.m_array[i] = nullptr;
    }
    dst.m_count += n;
    src.Reset();
}

// The search behind Container::FindSL.
template <typename T>
int ArrayFindSL(const Container<T>& array, const SSlave<T>& handle)
{
    return array.FindSL(handle);
}

// Keeps the handles that read an object (compacted to the front, in order); deletes the
// unbound ones and those that read null. True when the count changed.
template <typename T>
bool ShrinkContEmpty(Container<SSlave<T>>& handles)
{
    const int count = handles.m_count;
    SSlave<T>** slots = handles.m_array;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        SSlave<T>* h = slots[i];
        slots[i] = nullptr;
        if (h != nullptr && h->Obj() != nullptr) slots[kept++] = h;
        else delete h;
    }
    handles.m_count = kept;
    return kept != count;
}

// Index of the first element at or after first equal to item (pointed-to objects compared,
// null slots never match), or -1.
template <typename T>
int ArrayFind(const Container<T>& array, const T& item, int first)
{
    if (first < 0) first = 0;
    for (int i = first; i < array.m_count; ++i)
        if (array.m_array[i] != nullptr && *array.m_array[i] == item) return i;
    return -1;
}

// Same counts and equal pointed-to objects position by position; a null slot equals only a
// null slot.
template <typename T>
bool IsEqualArrayFwd(const Container<T>& a, const Container<T>& b)
{
    if (a.m_count != b.m_count) return false;
    for (int i = 0; i < a.m_count; ++i) {
        const T* x = a.m_array[i];
        const T* y = b.m_array[i];
        if (x == nullptr || y == nullptr) {
            if (x != y) return false;
        } else if (!(*x == *y)) {
            return false;
        }
    }
    return true;
}

// Index of the element with the smallest dist member (the first minimum wins), or -1.
template <typename T>
int ArrayFindMin(const Container<T>& array)
{
    int best = -1;
    for (int i = 0; i < array.m_count; ++i) {
        const T* e = array.m_array[i];
        if (e == nullptr) continue;
        if (best < 0 || e->dist < array.m_array[best]->dist) best = i;
    }
    return best;
}
