// Shared handles: SMaster<T> owns an object, any number of SSlave<T> refer to it through one
// counted block, and every handle reads null once the object is gone.
//
// - Destroying a master deletes an ordinary object at once, whatever slaves remain.
// - A self-mastering object (one that carries its own master, constructed with SOwnMasterTag) is
//   never deleted by a handle; it hands out slaves on itself through ThisSL and ThisSLC.
// - Handles count their block, not the object: the block lives while any handle holds it.
//
// The typed handles are thin views over one non-template core, SSlaveBase; a block holds its object
// through the handle interface SHandleObj, so all instances share one layout and the handle
// answers come from the object's own class. Handles are not thread-safe.
#pragma once

#include "core/foundation/SObject.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

class SSlaveBase;

// The handle interface. Classes that carry their own master override all five (the accessors may
// return their typed master covariantly); every other class keeps the answers false and null.
class SHandleObj {
public:
    virtual bool IsThisSM() const { return false; }
    virtual const SSlaveBase* ThisSMC() const { return nullptr; }
    virtual const SSlaveBase* ThisSLC() const { return nullptr; }
    virtual SSlaveBase* ThisSM() { return nullptr; }
    virtual SSlaveBase* ThisSL() { return nullptr; }
    virtual ~SHandleObj() = default;

protected:
    constexpr SHandleObj() noexcept = default;
    constexpr SHandleObj(const SHandleObj&) noexcept = default;
    constexpr SHandleObj& operator=(const SHandleObj&) noexcept = default;
};

// The shared block: the number of handles on it and the holder of the object.
struct SSharedCore {
    int32_t count = 1;
    SObject<SHandleObj> holder;
    // On a self-mastering object's own block: how many other blocks still hold the object. Such
    // blocks belong to masters made from the object, which must be gone before the object is.
    int32_t external_blocks = 0;
};
template <class T>
using SShared = SSharedCore;

// Marks the construction of an object's own master, which must not ask the object anything while
// it is being built.
struct SOwnMasterTag {};
inline constexpr SOwnMasterTag kOwnMaster{};

class SSlaveBase {
public:
    // Handles on the block, 0 when unbound.
    int32_t Count() const noexcept { return m_block ? m_block->count : 0; }
    const SSharedCore* Shared() const noexcept { return m_block; }
    bool IsBound() const noexcept { return m_block != nullptr; }
    SHandleObj* Object() const noexcept { return m_block ? m_block->holder.Obj() : nullptr; }
    bool IsEmpty() const noexcept { return Object() == nullptr; }
    bool SharesBlock(const SSlaveBase& other) const noexcept { return m_block == other.m_block; }
    // Counts the times a block lost its object while other handles still held it: while the count
    // stands still, no handle that read an object has come to read null.
    static uint64_t OrphanCount() noexcept { return s_orphans.load(std::memory_order_relaxed); }

protected:
    constexpr SSlaveBase() noexcept = default;
    SSlaveBase(const SSlaveBase& other) noexcept : m_block(other.m_block)
    {
        if (m_block) ++m_block->count;
    }
    SSlaveBase& operator=(const SSlaveBase&) = delete;
    ~SSlaveBase() = default;

    void ShareFrom(const SSlaveBase& other) noexcept;
    void ShareOwnMaster(const SHandleObj* object) noexcept;
    void Release() noexcept;
    static bool UnifyCore(SSlaveBase& a, SSlaveBase& b) noexcept;
    static void SwapCore(SSlaveBase& a, SSlaveBase& b) noexcept
    {
        SSharedCore* t = a.m_block;
        a.m_block = b.m_block;
        b.m_block = t;
    }

    // Master side.
    void MakeOwnBlock(SHandleObj* self) noexcept;
    void MakeBlock(SHandleObj* object) noexcept;
    void AssignObject(SHandleObj* object) noexcept;
    void DisposeAsMaster() noexcept;
    void DetachOwn() noexcept;

private:
    static void NoteOrphans(const SSharedCore* block) noexcept
    {
        if (block->count > 1) s_orphans.fetch_add(1, std::memory_order_relaxed);
    }

    SSharedCore* m_block = nullptr;
    // Shared by every handle of every thread: atomic, so that unrelated objects never race on it.
    static inline std::atomic<uint64_t> s_orphans{0};
};

template <class T>
class SSlave : public SSlaveBase {
public:
    constexpr SSlave() noexcept = default;
    SSlave(const SSlave& other) noexcept : SSlaveBase(other) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> SSlave(const SSlave<U>& other)
    noexcept : SSlaveBase(other) {}
    virtual ~SSlave() { Release(); }

    SSlave& operator=(const SSlave& other) noexcept
    {
        ShareFrom(other);
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> SSlave& operator=(const SSlave<U>& other) noexcept
    {
        ShareFrom(other);
        return *this;
    }
    // Becomes a slave of a self-mastering object's own block (null, or an object without an own
    // master, leaves the handle unbound).
    SSlave& operator=(const T* object) noexcept
    {
        ShareOwnMaster(object);
        return *this;
    }

    // A new slave of the same block, owned by the caller (null when memory runs out).
    SSlave* Clone() const { return new (std::nothrow) SSlave(*this); }

    // Joins two handles: afterwards they share one block or refer to one object. False, with
    // nothing changed, when both hold different objects.
    static bool Unify(SSlave& a, SSlave& b) noexcept { return UnifyCore(a, b); }

    // Exchanges the blocks of two handles; no count changes.
    void SwapWith(SSlave& other) noexcept { SwapCore(*this, other); }

    T* Obj() const noexcept
    {
        static_assert(std::is_base_of_v<SHandleObj, T>, "handled classes implement SHandleObj");
        return static_cast<T*>(Object());
    }
    T* operator->() const noexcept { return Obj(); }
    explicit operator bool() const noexcept { return Object() != nullptr; }
};

template <class T>
class SMaster : public SSlave<T> {
public:
    constexpr SMaster() noexcept = default;
    // A new block of count 1 holding object (not null). A master made this way from a live
    // self-mastering object has a block of its own and must be destroyed before the object.
    explicit SMaster(T* object) noexcept
    {
        static_assert(std::is_base_of_v<SHandleObj, T>, "handled classes implement SHandleObj");
        this->MakeBlock(object);
    }
    // The own master of a self-mastering object, constructed from the object in its constructor.
    SMaster(T* self, SOwnMasterTag) noexcept
    {
        static_assert(std::is_base_of_v<SHandleObj, T>, "handled classes implement SHandleObj");
        this->MakeOwnBlock(self);
    }
    SMaster(const SMaster& other) noexcept : SSlave<T>(other) {}
    ~SMaster() override { this->DisposeAsMaster(); }

    // Shares the other handle's block, releasing the block held before.
    SMaster& operator=(const SSlave<T>& other) noexcept
    {
        this->ShareFrom(other);
        return *this;
    }
    SMaster& operator=(const SMaster& other) noexcept
    {
        this->ShareFrom(other);
        return *this;
    }
    // A self-mastering object gets a new block of its own; an ordinary object is put into this
    // master's block, so its slaves see it. What the master held before is released: an ordinary
    // object it replaces is deleted, a self-mastering one only detached. Null releases the block.
    SMaster& operator=(T* object) noexcept
    {
        this->AssignObject(object);
        return *this;
    }

    // Clears the block's object without deleting it: the first step of the destructor of an object
    // whose slaves must read null while its members are torn down.
    void DetachObj() noexcept { this->DetachOwn(); }
};

// Exchanges two values through a temporary copy.
template <class T>
requires(!std::is_base_of_v<SSlaveBase, T>) void WSwap(T& a, T& b)
{
    T t(a);
    a = b;
    b = t;
}

// For handles the copy round-trip comes down to exchanging the blocks (every count stays as it
// was); doing it directly also keeps a temporary master from deleting the object.
template <class H>
requires std::is_base_of_v<SSlaveBase, H>
void WSwap(H& a, H& b) noexcept { a.SwapWith(b); }
