#pragma once
// Circular doubly linked ring of chain entries, walked by the ear clipping and the loop separation.
// The object itself is the first node; deleting any node of a ring deletes the whole ring.
// BStackBlock holds a ring whose nodes lie in one block instead, freed at once.

#include <memory>
#include <new>

#include "core/foundation/ArrayFunction.h"

template <class T>
class BStackBlock;

template <class T>
class BStack {
public:
    int pos = 0;  // chain position the node was made from
    T val{};      // chain entry (a point index)
    BStack* prev;
    BStack* next;

    // Node j gets position j and values[j]; with count 0 a ring of one node. A node that cannot be
    // allocated ends the ring early (Count() tells).
    BStack(const T* values, int count) : prev(this), next(this)
    {
        if (count < 1) return;
        val = values[0];
        BStack* last = this;
        for (int j = 1; j < count; ++j) {
            BStack* node = new (std::nothrow) BStack();
            if (node == nullptr) break;
            node->pos = j;
            node->val = values[j];
            node->prev = last;
            last->next = node;
            last = node;
        }
        last->next = this;
        prev = last;
    }

    BStack(const BStack&) = delete;
    BStack& operator=(const BStack&) = delete;

    virtual ~BStack()
    {
        while (next != this) {
            BStack* node = next;
            next = node->next;
            node->next = node->prev = node;  // unlinked: its destructor deletes nothing else
            delete node;
        }
    }

    // Unlinks and deletes this node; the node that followed it, or null when it was the only one.
    BStack* DeleteItem()
    {
        BStack* following = next == this ? nullptr : next;
        prev->next = next;
        next->prev = prev;
        next = prev = this;
        delete this;
        return following;
    }

    // Unlinks this node, which is left a ring of its own (not deleted); the node that followed it,
    // or null when it was the only one.
    BStack* Unlink()
    {
        BStack* following = next == this ? nullptr : next;
        prev->next = next;
        next->prev = prev;
        next = prev = this;
        return following;
    }

    // Nodes in the ring.
    int Count() const
    {
        int n = 1;
        for (const BStack* s = next; s != this; s = s->next) ++n;
        return n;
    }

private:
    friend class BStackBlock<T>;
    BStack() : prev(this), next(this) {}
};

// A ring of count nodes in one block, node j at Node(j) with position j and values[j], linked in
// order. Nodes leave the ring by Unlink (never by DeleteItem or delete); the block goes with it.
template <class T>
class BStackBlock {
public:
    BStackBlock() = default;
    BStackBlock(const BStackBlock&) = delete;
    BStackBlock& operator=(const BStackBlock&) = delete;
    ~BStackBlock() { Release(); }

    // False when count < 1 or the block cannot be allocated (no ring then).
    bool Init(const T* values, int count)
    {
        Release();
        if (count < 1) return false;
        m_nodes.reset(new (std::nothrow) BStack<T>[count]);
        if (m_nodes == nullptr) return NoteAllocFailure(), false;
        m_count = count;
        BStack<T>* b = m_nodes.get();
        for (int j = 0; j < count; ++j) {
            b[j].pos = j;
            b[j].val = values[j];
            b[j].prev = &b[j == 0 ? count - 1 : j - 1];
            b[j].next = &b[j + 1 == count ? 0 : j + 1];
        }
        return true;
    }

    BStack<T>* Node(int j) { return &m_nodes[j]; }
    int Size() const { return m_count; }

private:
    void Release()
    {
        // Unlinked first: a node's destructor then deletes nothing else.
        for (int j = 0; j < m_count; ++j) m_nodes[j].next = m_nodes[j].prev = &m_nodes[j];
        m_nodes.reset();
        m_count = 0;
    }

    std::unique_ptr<BStack<T>[]> m_nodes;
    int m_count = 0;
};
