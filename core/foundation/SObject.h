// SObject<T>: the owning holder of at most one heap object.
//
// The holder deletes whatever it holds (self-mastering or not) with itself and on ResetObj; copies
// are deep and explicit (CopyObj). Its default constructor is constexpr, so a global holder can be
// constinit: it is empty before any dynamic initialiser runs, and ObjDefer works from the static
// initialisation of any source file.
#pragma once

#include "core/foundation/MemBlock.h"

#include <new>
#include <type_traits>

template <class T>
class SObject {
public:
    constexpr SObject() noexcept = default;
    // Takes ownership of object.
    explicit constexpr SObject(T* object) noexcept : m_object(object) {}
    SObject(const SObject&) = delete;
    SObject& operator=(const SObject&) = delete;
    virtual ~SObject() { delete m_object; }

    // Creates a default-constructed T in place of what the holder held (which is deleted).
    // Null when the memory cannot be had.
    T* Alloc()
    {
        ResetObj();
        m_object = new (std::nothrow) std::remove_const_t<T>();
        return m_object;
    }

    // The held object, created by T's default constructor on first use.
    T* ObjDefer()
    {
        if (!m_object) m_object = new (std::nothrow) std::remove_const_t<T>();
        return m_object;
    }

    void ResetObj()
    {
        T* old = m_object;
        m_object = nullptr;
        delete old;
    }

    // Deep copy of the source's object (of the static type T); copying from itself keeps the object.
    void CopyObj(const SObject& source)
    {
        if (&source == this) return;
        ResetObj();
        if (source.m_object) m_object = new (std::nothrow) std::remove_const_t<T>(*source.m_object);
    }

    // Puts object in place of the held one, which is deleted.
    void SetObj(T* object)
    {
        if (object == m_object) return;
        T* old = m_object;
        m_object = object;
        delete old;
    }

    // Hands the object over to the caller and leaves the holder empty.
    T* ExcludeObj() noexcept
    {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

    T* Obj() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    // Stream form of a holder of a memory block: one presence byte (1 holding, 0 empty), then the
    // block's own form (u64 content size and the content).
    bool Export(MemBlockWriter& writer) const requires std::is_same_v<std::remove_const_t<T>, MemBlock>
    {
        const unsigned char present = m_object ? 1 : 0;
        if (!writer.AddRaw(&present, 1)) return false;
        if (m_object) m_object->Export(writer);  // only the presence byte decides the result
        return true;
    }

    // Reads the form above into an empty holder. A presence byte of 0 leaves the holder as it is;
    // otherwise a new block of 1024-byte pieces is made, stored and filled; the holder keeps it also
    // when its import fails.
    bool Import(MemBlockReader& reader) requires std::is_same_v<T, MemBlock>
    {
        unsigned char present = 0;
        if (!reader.ReadNextRaw(&present, 1)) return false;
        if (present == 0) return true;
        MemBlock* block = new (std::nothrow) MemBlock;
        if (!block) return false;
        SetObj(block);
        return block->Import(reader);
    }

private:
    T* m_object = nullptr;
};
