// Owning pointer whose object is shared by every pointer listed in one reference holder.
//
// A sharer is a free-standing pointer (listed by address) or a pointer in a slot of an
// SContainer (listed as container and slot index, so the record follows the container's
// moves). The last sharer to let go deletes the object; ExcludeObj hands it over instead.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"

template <typename T>
class SPointer;
template <typename T>
class SContainer;

// A sharer that sits in slot index of container.
template <typename T>
struct SContainerObjRef {
    SContainer<T>* container = nullptr;
    int index = 0;
};

// The list of all sharers of one object.
template <typename T>
class SRefHolder {
public:
    int Count() const { return m_pointers.m_count + m_slots.m_count; }

    // Removes every listing of p; returns the number of sharers left.
    int Release(SPointer<T>* p)
    {
        for (int k = 0; k < m_pointers.m_count;) {
            if (m_pointers.m_array[k] == p) {
                m_pointers.m_array[k] = m_pointers.m_array[m_pointers.m_count - 1];
                --m_pointers.m_count;  // the entry moved into k is looked at too
            } else {
                ++k;
            }
        }
        for (int k = 0; k < m_slots.m_count;) {
            if (SlotPointer(*m_slots.m_array[k]) == p) m_slots.DeleteFast(k);
            else ++k;
        }
        return Count();
    }

    // The pointer a slot record names; null when the slot lies outside its container's block.
    static SPointer<T>* SlotPointer(const SContainerObjRef<T>& r);

    DynamicArray<SPointer<T>*> m_pointers;   // free-standing sharers, not owned
    Container<SContainerObjRef<T>> m_slots;  // sharers in container slots, records owned
};

template <typename T>
class SPointer {
public:
    constexpr SPointer() noexcept = default;
    // A copy would be a sharer no holder lists; sharing goes through JoinObj.
    SPointer(const SPointer&) = delete;
    SPointer& operator=(const SPointer&) = delete;

    virtual ~SPointer() { SPointer::ReleaseObj(); }

    // Makes this pointer the first sharer of an object it takes over. A pointer that holds
    // something lets it go first.
    virtual void MoveObj(T* object)
    {
        if (object != nullptr && object == m_obj) return;  // releasing first would delete it
        SPointer::ReleaseObj();
        m_holder = new SRefHolder<T>();
        m_holder->m_pointers.Add(this, 4);
        m_obj = object;
    }

    // The same for the pointer that sits in slot index of container.
    virtual void MoveObj(T* object, SContainer<T>* container, int index)
    {
        if (object != nullptr && object == m_obj) return;
        SPointer::ReleaseObj();
        m_holder = new SRefHolder<T>();
        m_holder->m_slots.Move(new SContainerObjRef<T>{container, index}, 4);
        m_obj = object;
    }

    // Leaves the sharers; true when this was the last and the object was deleted.
    virtual bool ReleaseObj()
    {
        bool last = false;
        delete Leave(last);
        return last;
    }

    // Leaves the sharers; when this was the last, returns the object undeleted (the caller owns
    // it now), otherwise null.
    virtual T* ExcludeObj()
    {
        bool last = false;
        return Leave(last);
    }

    // Removes every other sharer: slot sharers are deleted from their containers, free sharers
    // released in list order. Ends when this pointer itself has let go.
    virtual void ReleaseObjAll(bool fast)
    {
        int pos = 0;
        while (m_holder != nullptr && pos < m_holder->m_slots.m_count) {
            const SContainerObjRef<T> r = *m_holder->m_slots.m_array[pos];
            if (SRefHolder<T>::SlotPointer(r) == this || r.container == nullptr) {
                ++pos;
                continue;
            }
            const int before = m_holder->m_slots.m_count;
            r.container->Delete(r.index, fast);
            if (m_holder != nullptr && m_holder->m_slots.m_count == before) ++pos;  // a stale record
        }
        while (m_holder != nullptr && m_holder->m_pointers.m_count > 0) {
            SPointer* first = m_holder->m_pointers.m_array[0];
            first->ReleaseObj();
            if (first == this) break;
        }
    }

    // Deletes the current object and makes every sharer hold the new one. A pointer without a
    // holder takes the object over.
    virtual void ReplaceObj(T* object)
    {
        if (m_holder == nullptr) {
            MoveObj(object);
            return;
        }
        if (object == m_obj) return;
        delete m_obj;
        SRefHolder<T>* h = m_holder;
        for (int k = 0; k < h->m_pointers.m_count; ++k) h->m_pointers.m_array[k]->SetObj(object);
        for (int k = 0; k < h->m_slots.m_count; ++k) {
            SPointer* p = SRefHolder<T>::SlotPointer(*h->m_slots.m_array[k]);
            if (p != nullptr) p->SetObj(object);
        }
    }

    virtual bool IsListItem() const { return true; }

    virtual void SetObj(T* object) { m_obj = object; }

    // Joins the sharers of other's object (free-standing form); an empty other leaves this
    // pointer empty.
    void JoinObj(const SPointer& other)
    {
        if (&other == this) return;
        SPointer::ReleaseObj();
        if (other.m_holder == nullptr) return;
        m_holder = other.m_holder;
        m_obj = other.m_obj;
        m_holder->m_pointers.Add(this, 4);
    }

    // The same for the pointer in slot index of container.
    void JoinObj(const SPointer& other, SContainer<T>* container, int index)
    {
        if (&other == this) return;
        SPointer::ReleaseObj();
        if (other.m_holder == nullptr) return;
        m_holder = other.m_holder;
        m_obj = other.m_obj;
        m_holder->m_slots.Move(new SContainerObjRef<T>{container, index}, 4);
    }

    T* Obj() const { return m_obj; }
    int Sharers() const { return m_holder != nullptr ? m_holder->Count() : 0; }

    T* m_obj = nullptr;
    SRefHolder<T>* m_holder = nullptr;

private:
    // Leaves the holder; last tells whether this was the last sharer, whose object is returned.
    T* Leave(bool& last)
    {
        last = false;
        SRefHolder<T>* h = m_holder;
        T* obj = m_obj;
        m_obj = nullptr;
        m_holder = nullptr;
        if (h == nullptr) return nullptr;
        if (h->Release(this) > 0) return nullptr;
        delete h;
        last = true;
        return obj;
    }
};

// An owning array of SPointer<T> that keeps the slot records of its pointers right.
template <typename T>
class SContainer : public Container<SPointer<T>> {
    using Base = Container<SPointer<T>>;

public:
    SContainer() = default;
    SContainer(const SContainer&) = delete;  // a copy would have pointers no holder lists
    SContainer& operator=(const SContainer&) = delete;

    // Released here, while the whole container still stands for the pointers' records.
    ~SContainer() override { Base::Reset(); }

    // Deletes the pointer in slot index (which releases it) and closes the gap, moving the last
    // pointer into the slot (fast) or every later pointer down by one; the moved pointers'
    // records follow. Hides the plain removals, which would leave the records stale.
    void Delete(int index, bool fast)
    {
        const int c = this->m_count;
        if (index < 0 || index >= c) return;
        SPointer<T>** slots = this->m_array;
        if (slots[index] != nullptr) delete slots[index];
        slots[index] = nullptr;
        if (c > 1 && index < c - 1) {
            if (fast) {
                slots[index] = slots[c - 1];
                slots[c - 1] = nullptr;
                Renumber(slots[index], c - 1, index);
            } else {
                for (int j = index; j <= c - 2; ++j) {
                    slots[j] = slots[j + 1];
                    slots[j + 1] = nullptr;
                    Renumber(slots[j], j + 1, j);
                }
            }
        }
        this->m_count = c - 1;
    }

    // The plain operations that move or null slots would leave the slot records stale.
    void DeleteFast(int) = delete;
    void Include(SPointer<T>*, int, int) = delete;
    void SetNull(const DynamicArray<int>&) = delete;
    void ResetItemsNULL() = delete;

private:
    // In the holder of p, the first record (this, from) becomes (this, to).
    void Renumber(SPointer<T>* p, int from, int to)
    {
        if (p == nullptr || p->m_holder == nullptr) return;
        Container<SContainerObjRef<T>>& recs = p->m_holder->m_slots;
        for (int k = 0; k < recs.m_count; ++k) {
            SContainerObjRef<T>* r = recs.m_array[k];
            if (r != nullptr && r->container == this && r->index == from) {
                r->index = to;
                return;
            }
        }
    }
};

template <typename T>
SPointer<T>* SRefHolder<T>::SlotPointer(const SContainerObjRef<T>& r)
{
    if (r.container == nullptr || r.index < 0 || r.index >= r.container->m_capacity) return nullptr;
    return r.container->m_array[r.index];
}
