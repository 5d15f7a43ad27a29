// SMasterSlave: the shared block core of the master and slave handles (sharing, release, own masters).
#include "core/foundation/SMasterSlave.h"

#include "core/foundation/ArrayFunction.h"

#include <cassert>
#include <new>

namespace {

// The own block of a self-mastering object, null when the object has no bound own master.
SSharedCore* OwnBlock(const SHandleObj* object, const SSlaveBase*& own)
{
    own = object->ThisSLC();
    return own ? const_cast<SSharedCore*>(own->Shared()) : nullptr;
}

// Records that block, which is not the object's own block, now holds the self-mastering object.
void NoteExternal(SSharedCore* block, const SHandleObj* object, int delta)
{
    const SSlaveBase* own = nullptr;
    SSharedCore* own_block = OwnBlock(object, own);
    if (own_block && own_block != block) own_block->external_blocks += delta;
}

}  // namespace

void SSlaveBase::ShareFrom(const SSlaveBase& other) noexcept
{
    if (m_block == other.m_block) return;
    SSharedCore* block = other.m_block;
    if (block) ++block->count;
    Release();
    m_block = block;
}

void SSlaveBase::ShareOwnMaster(const SHandleObj* object) noexcept
{
    if (!object) {
        Release();
        return;
    }
    const SSlaveBase* own = object->ThisSLC();
    if (own == this) return;
    if (!own) {
        Release();  // not self-mastering: there is no block to join
        return;
    }
    ShareFrom(*own);
}

void SSlaveBase::Release() noexcept
{
    SSharedCore* block = m_block;
    if (!block) return;
    m_block = nullptr;
    if (--block->count != 0) return;
    SHandleObj* object = block->holder.Obj();
    if (object && object->IsThisSM()) {
        NoteExternal(block, object, -1);
        block->holder.ExcludeObj();  // never deleted by a handle
    }
    delete block;  // its holder deletes an ordinary object still in it
}

bool SSlaveBase::UnifyCore(SSlaveBase& a, SSlaveBase& b) noexcept
{
    // A handle joined to itself: already one (a new block would count it twice and never be freed).
    if (&a == &b) return true;
    const bool a_holds = a.Object() != nullptr;
    const bool b_holds = b.Object() != nullptr;
    if (a_holds && b_holds) return a.Object() == b.Object();
    if (a_holds) {
        b.ShareFrom(a);
        return true;
    }
    if (b_holds) {
        a.ShareFrom(b);
        return true;
    }
    if (!a.m_block && !b.m_block) {
        SSharedCore* block = new (std::nothrow) SSharedCore;
        if (!block) return false;
        block->count = 2;
        a.m_block = block;
        b.m_block = block;
        return true;
    }
    if (!a.m_block) a.ShareFrom(b);
    else b.ShareFrom(a);  // also when both are bound to different empty blocks
    return true;
}

void SSlaveBase::MakeOwnBlock(SHandleObj* self) noexcept
{
    // The object is still being built: take its address only, ask it nothing.
    Release();
    m_block = new (std::nothrow) SSharedCore;
    if (m_block) m_block->holder.SetObj(self);
    else NoteAllocFailure();
}

void SSlaveBase::MakeBlock(SHandleObj* object) noexcept
{
    Release();
    SSharedCore* block = new (std::nothrow) SSharedCore;
    if (!block) {
        if (object && !object->IsThisSM()) delete object;  // the master was to own it
        return;
    }
    m_block = block;
    if (!object) return;
    block->holder.SetObj(object);
    if (object->IsThisSM()) NoteExternal(block, object, +1);
}

void SSlaveBase::AssignObject(SHandleObj* object) noexcept
{
    if (!object) {
        DisposeAsMaster();
        Release();
        return;
    }
    if (m_block && m_block->holder.Obj() == object) return;
    if (object->IsThisSM() || !m_block) {
        DisposeAsMaster();
        MakeBlock(object);
        return;
    }
    DisposeAsMaster();
    if (m_block->holder.Obj()) {
        // A copy of some object's own master: that block stays with the object.
        MakeBlock(object);
        return;
    }
    m_block->holder.SetObj(object);
}

void SSlaveBase::DisposeAsMaster() noexcept
{
    SSharedCore* block = m_block;
    if (!block) return;
    SHandleObj* object = block->holder.Obj();
    if (!object) return;
    if (!object->IsThisSM()) {
        NoteOrphans(block);
        block->holder.ResetObj();  // through the virtual destructor
        return;
    }
    const SSlaveBase* own = nullptr;
    SSharedCore* own_block = OwnBlock(object, own);
    if (own == this) {
        // The object's own master, destroyed last in the object's destruction.
        DetachOwn();
        return;
    }
    if (own_block == block) return;  // a copy of the own master: the object still lives and keeps its block
    if (own_block) --own_block->external_blocks;
    NoteOrphans(block);
    block->holder.ExcludeObj();
}

void SSlaveBase::DetachOwn() noexcept
{
    if (!m_block) return;
    // Masters made from the object outside it must be destroyed before the object: their blocks
    // would keep its address after it is gone.
    assert(m_block->external_blocks == 0 && "a master made from this object outlives it");
    NoteOrphans(m_block);
    m_block->holder.ExcludeObj();
}
