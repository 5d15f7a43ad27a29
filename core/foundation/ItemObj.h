// An integer key with an owned object; containers of them sort by the key.
#pragma once

#include "core/foundation/SObject.h"
#include "core/sort/Sort.h"

#include <new>

template <class K, class T>
class ItemObj {
public:
    K item{};
    SObject<T> obj;

    ItemObj() = default;
    // Takes ownership of object (which may be null).
    ItemObj(K key, T* object) : item(key), obj(object) {}
    // Deep copy: the object is copy-constructed (null when memory is short).
    ItemObj(const ItemObj& src) : item(src.item) { obj.CopyObj(src.obj); }
    ItemObj& operator=(const ItemObj& src)
    {
        if (this == &src) return *this;
        item = src.item;
        obj.CopyObj(src.obj);
        return *this;
    }
    virtual ~ItemObj() = default;

    T* Obj() const { return obj.Obj(); }

    friend bool operator<(const ItemObj& a, const ItemObj& b) { return a.item < b.item; }
    friend bool operator>(const ItemObj& a, const ItemObj& b) { return a.item > b.item; }
    friend bool operator<=(const ItemObj& a, const ItemObj& b) { return a.item <= b.item; }
    friend bool operator>=(const ItemObj& a, const ItemObj& b) { return a.item >= b.item; }
};

template <class K, class T>
requires sort_impl::KeyedOrder<K>
struct SortOrder<ItemObj<K, T>> {
    static auto Key(const ItemObj<K, T>& p) { return SortOrder<K>::Key(p.item); }
};

// Deletes, scanning from the end, every entry of list whose polygon (member pol) equals item's; the
// other members are not compared. The list's last entry moves into each freed slot. Named with both
// arguments (DeleteItemOccurCont<List, Item>), apart from the whole-value form of DynamicArray.h.
template <class L, class T>
void DeleteItemOccurCont(L& list, const T& item)
{
    for (int k = list.m_count - 1; k >= 0; --k) {
        if (!(list.m_array[k].pol == item.pol)) continue;
        list.m_array[k] = list.m_array[list.m_count - 1];
        --list.m_count;
    }
}
