// Stream forms of value arrays and owning containers inside the cell stream.
//
//   array      signed 32-bit count n, then the raw bytes of the n elements
//   container  signed 32-bit slot count n, then per slot a presence byte (non-zero: present)
//              followed, for a present slot, by the element's own stream form
//
// Counts come from untrusted input: before anything is allocated, an array count is checked
// against the bytes that remain in 64-bit arithmetic (count x element width), and a container
// count against the remaining bytes (each slot takes at least its presence byte).
//
// The element form of a container is chosen by ContElementStream<T>: cells use their virtual
// Export/Import (flag false, version 0, no pending links), other types their own Export/Import,
// and DynamicArray<int> the array form above.
//
// Two forms differ from the plain rule:
// - a container of plain Cell (elements of any class) writes each element's class key (8 bytes)
//   before the element, and reading makes the element by that key; a plain Cell could not bring
//   back what a derived element wrote;
// - arrays of pointers have no stream form: a pointer read back from a stream is never a valid
//   text, so their owners write indices of their own.
#pragma once

#include "core/cell/model/Cell.h"

#include <bit>
#include <cstdint>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "array streams copy elements as raw memory images");

// Reads the signed 32-bit count of a stream form; false on a short read.
inline bool StreamReadCount(MemBlockReader& reader, int32_t& count)
{
    return reader.ReadNextRaw(&count, sizeof(count));
}

template <class A>
bool ArrayExport(const A& array, MemBlockWriter& writer)
{
    using T = std::remove_cv_t<std::remove_reference_t<decltype(array.m_array[0])>>;
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(!std::is_pointer_v<T>, "pointers have no stream form");
    const int32_t count = array.m_count;
    writer.AddRaw(&count, sizeof(count));
    if (count > 0) writer.AddRaw(array.m_array, uint64_t(count) * sizeof(T));
    return true;
}

// buffer is the array's own element buffer (its m_array), so a buffer grown here is the one
// filled.
template <class A, class T>
bool ArrayImport(A& array, T*& buffer, MemBlockReader& reader)
{
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(!std::is_pointer_v<T>, "pointers have no stream form");
    array.m_count = 0;
    int32_t n = 0;
    if (!StreamReadCount(reader, n)) return false;
    if (n < 0) return false;
    if (uint64_t(n) * uint64_t(sizeof(T)) > uint64_t(reader.RemainingBytes())) return false;
    if (n == 0) return true;
    array.ReAlloc(n);
    if (array.m_count != n) return false;  // the buffer could not be sized
    return reader.ReadNextRaw(buffer, uint64_t(n) * sizeof(T));
}

// The element form of one container element; specialise for types whose form is neither a
// cell's virtual pair nor their own Export/Import members.
template <class T, class Enable = void>
struct ContElementStream {
    static bool Export(const T& item, MemBlockWriter& writer) { return item.Export(writer); }
    static bool Import(T& item, MemBlockReader& reader) { return item.Import(reader); }
};

template <class T>
struct ContElementStream<T, std::enable_if_t<std::is_base_of_v<Cell, T>>> {
    static bool Export(const T& item, MemBlockWriter& writer) { return item.Export(writer, false); }
    static bool Import(T& item, MemBlockReader& reader) { return item.Import(reader, 0.0, nullptr); }
};

template <>
struct ContElementStream<Cell> {
    static bool Export(const Cell& item, MemBlockWriter& writer)
    {
        const unsigned long long key = item.ShortKey();
        writer.AddRaw(&key, sizeof(key));
        return item.Export(writer, false);
    }
};

template <class E>
struct ContElementStream<DynamicArray<E>> {
    static bool Export(const DynamicArray<E>& item, MemBlockWriter& writer) { return ArrayExport(item, writer); }
    static bool Import(DynamicArray<E>& item, MemBlockReader& reader)
    {
        return ArrayImport(item, item.m_array, reader);
    }
};

template <class C>
bool ContExport(const C& cont, MemBlockWriter& writer)
{
    using T = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<decltype(cont.m_array[0])>>>;
    const int32_t count = cont.m_count;
    writer.AddRaw(&count, sizeof(count));
    for (int32_t i = 0; i < count; ++i) {
        const T* item = cont.m_array[i];
        const uint8_t present = item ? 1 : 0;
        writer.AddRaw(&present, 1);
        if (item && !ContElementStream<T>::Export(*item, writer)) return false;
    }
    return true;
}

template <class C, class T>
bool ContImport(C& cont, MemBlockReader& reader)
{
    cont.Reset();
    int32_t n = 0;
    if (!StreamReadCount(reader, n)) return false;
    if (n < 0 || uint64_t(n) > uint64_t(reader.RemainingBytes())) return false;
    cont.ReAllocMem(n);
    for (int32_t i = 0; i < n; ++i) {
        uint8_t present = 0;
        if (!reader.ReadNextRaw(&present, 1)) return false;
        if (!present) {
            cont.Move(nullptr, 1);
            continue;
        }
        if constexpr (std::is_same_v<T, Cell>) {
            // An unregistered key, or a class never made from its key, ends the import.
            unsigned long long key = 0;
            if (!reader.ReadNextRaw(&key, sizeof(key))) return false;
            Cell* item = Cell::CreateByKey(key);
            if (!item) return false;
            const int before = cont.Count();
            cont.Move(item, 1);
            if (cont.Count() == before) return false;  // could not grow: the item is gone
            if (!item->Import(reader, 0.0, nullptr)) return false;
        } else {
            T* item = new (std::nothrow) T();
            if (!item) return false;
            const int before = cont.Count();
            cont.Move(item, 1);
            if (cont.Count() == before) return false;  // could not grow: the item is gone
            if (!ContElementStream<T>::Import(*item, reader)) return false;
        }
    }
    return true;
}
