#pragma once
// Circular doubly linked ring of chain entries, walked by the ear clipping and the loop separation.
// The object itself is the first node; deleting any node of a ring deletes the whole ring.

#include <new>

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

    // Nodes in the ring.
    int Count() const
    {
        int n = 1;
        for (const BStack* s = next; s != this; s = s->next) ++n;
        return n;
    }

private:
    BStack() : prev(this), next(this) {}
};
