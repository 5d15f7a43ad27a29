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
// Lists of small items (polygon records, index arrays: ContElementStaged) are read through a
// StreamCursor and written through a StreamStage, which copy each field straight from the
// reader's piece or into a local run instead of one reader or writer call per field; the bytes
// are the same. The arrays a list import makes take their objects from a RecordPool.
//
// Two forms differ from the plain rule:
// - a container of plain Cell (elements of any class) writes each element's class key (8 bytes)
//   before the element, and reading makes the element by that key; a plain Cell could not bring
//   back what a derived element wrote;
// - arrays of pointers have no stream form: a pointer read back from a stream is never a valid
//   text, so their owners write indices of their own.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/cell/values/ContCellPool.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "array streams copy elements as raw memory images");

// Reads a run of small fields from a reader as its ReadNextRaw would: a field that lies inside the
// reader's current piece is copied from there, any other goes through the reader. The reader
// stays behind the cursor until Sync (also at destruction); a nested form read through the reader
// itself takes it from Reader(), after which the cursor goes on from where that form ended.
class StreamCursor {
public:
    explicit StreamCursor(MemBlockReader& reader) noexcept : m_reader(reader) { Peek(); }
    ~StreamCursor() { Sync(); }
    StreamCursor(const StreamCursor&) = delete;
    StreamCursor& operator=(const StreamCursor&) = delete;

    bool ReadNextRaw(void* data, unsigned long long n)
    {
        if (n <= static_cast<unsigned long long>(m_end - m_pos)) {
            if (n) std::memcpy(data, m_pos, n);
            m_pos += n;
            return true;
        }
        Sync();
        const bool ok = m_reader.ReadNextRaw(data, n);
        Peek();
        return ok;
    }
    unsigned long long RemainingBytes() const
    {
        return m_reader.RemainingBytes() - static_cast<unsigned long long>(m_pos - m_start);
    }
    MemBlockReader& Reader()
    {
        Sync();
        m_start = m_pos = m_end = nullptr;  // the next read looks at the reader again
        return m_reader;
    }
    void Sync()
    {
        if (m_pos != m_start) m_reader.Skip(static_cast<unsigned long long>(m_pos - m_start));
        m_start = m_pos;
    }

private:
    void Peek()
    {
        m_start = m_pos = m_end = nullptr;
        const MemBlock& block = m_reader.Source();
        const Block* piece = m_reader.CurrentPiece();
        unsigned long long at = m_reader.PiecePosition();
        if (!piece) {
            piece = block.FirstPiece();
            at = 0;
        }
        if (!piece || !piece->data) return;
        const unsigned long long limit = piece->next ? block.PieceSize() : block.Fill();
        if (at > limit) return;
        m_start = m_pos = piece->data + at;
        m_end = piece->data + limit;
    }

    MemBlockReader& m_reader;
    const unsigned char* m_start = nullptr;  // the reader's position
    const unsigned char* m_pos = nullptr;
    const unsigned char* m_end = nullptr;
};

// Gathers small fields into runs handed to a writer (long ones go straight through). The writer
// lags behind until Flush (also at destruction), which answers false when any run could not be
// written; a nested form written through the writer itself takes it from Writer().
class StreamStage {
public:
    explicit StreamStage(MemBlockWriter& writer) noexcept : m_writer(writer) {}
    ~StreamStage() { Flush(); }
    StreamStage(const StreamStage&) = delete;
    StreamStage& operator=(const StreamStage&) = delete;

    // A failure shows at Flush.
    bool AddRaw(const void* data, unsigned long long n)
    {
        if (n <= kRoom - m_fill) {
            if (n) std::memcpy(m_run + m_fill, data, n);
            m_fill += n;
            return true;
        }
        Flush();
        if (n >= kRoom) {
            if (!m_writer.AddRaw(data, n)) m_ok = false;
            return true;
        }
        std::memcpy(m_run, data, n);
        m_fill = n;
        return true;
    }
    bool Flush()
    {
        if (m_fill) {
            if (!m_writer.AddRaw(m_run, m_fill)) m_ok = false;
            m_fill = 0;
        }
        return m_ok;
    }
    MemBlockWriter& Writer()
    {
        Flush();
        return m_writer;
    }

private:
    static constexpr unsigned long long kRoom = 4096;
    MemBlockWriter& m_writer;
    unsigned long long m_fill = 0;
    bool m_ok = true;
    unsigned char m_run[kRoom];
};

// Reads the signed 32-bit count of a stream form; false on a short read.
template <class R>
bool StreamReadCount(R& reader, int32_t& count)
{
    return reader.ReadNextRaw(&count, sizeof(count));
}

template <class A, class W>
bool ArrayExport(const A& array, W& writer)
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
template <class A, class T, class R>
bool ArrayImport(A& array, T*& buffer, R& reader)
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
    template <class W>
    static bool Export(const T& item, W& writer)
    {
        return item.Export(writer);
    }
    template <class R>
    static bool Import(T& item, R& reader)
    {
        return item.Import(reader);
    }
};

// Whether a list's elements are read through a StreamCursor and written through a StreamStage:
// small elements whose form reads and writes only through ReadNextRaw and AddRaw.
template <class T>
struct ContElementStaged : std::false_type {
};
template <class E>
struct ContElementStaged<DynamicArray<E>> : std::true_type {
};

// How a container import makes an element (null when out of memory).
template <class T>
struct ContElementNew {
    static T* Make() { return new (std::nothrow) T(); }
};

// The arrays a list import makes: plain arrays whose objects come from a RecordPool. A list
// deletes them through the array's virtual destructor, which gives them back there.
template <class E>
class PooledDynamicArray final : public DynamicArray<E> {
public:
    KALDO_POOLED_RECORD(PooledDynamicArray)
};

template <class E>
struct ContElementNew<DynamicArray<E>> {
    static DynamicArray<E>* Make() { return new (std::nothrow) PooledDynamicArray<E>(); }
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
    template <class W>
    static bool Export(const DynamicArray<E>& item, W& writer)
    {
        return ArrayExport(item, writer);
    }
    template <class R>
    static bool Import(DynamicArray<E>& item, R& reader)
    {
        return ArrayImport(item, item.m_array, reader);
    }
};

template <class C, class W>
bool ContExportTo(const C& cont, W& writer)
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

template <class C>
bool ContExport(const C& cont, MemBlockWriter& writer)
{
    using T = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<decltype(cont.m_array[0])>>>;
    if constexpr (ContElementStaged<T>::value) {
        StreamStage stage(writer);
        const bool ok = ContExportTo(cont, stage);
        return stage.Flush() && ok;
    } else {
        return ContExportTo(cont, writer);
    }
}

template <class C, class T, class R>
bool ContImportFrom(C& cont, R& reader)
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
            T* item = ContElementNew<T>::Make();
            if (!item) return false;
            const int before = cont.Count();
            cont.Move(item, 1);
            if (cont.Count() == before) return false;  // could not grow: the item is gone
            if (!ContElementStream<T>::Import(*item, reader)) return false;
        }
    }
    return true;
}

template <class C, class T>
bool ContImport(C& cont, MemBlockReader& reader)
{
    if constexpr (ContElementStaged<T>::value) {
        StreamCursor cursor(reader);
        return ContImportFrom<C, T>(cont, cursor);
    } else {
        return ContImportFrom<C, T>(cont, reader);
    }
}
