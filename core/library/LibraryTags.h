// Small helpers for the hosts' library refresh: a library panel's index tags and name lists.
#pragma once

#include <new>

#include "core/cell/values/ContCell.h"

namespace LibraryTags {

// v wrapped into 0 … n − 1 (n > 0).
inline int Mod(int v, int n) { return ((v % n) + n) % n; }

inline int IntOf(const Tag* tag) { return tag ? tag->Int() : 0; }

inline void SetInt(Tag* tag, int value)
{
    if (int* p = tag ? tag->IntDirt() : nullptr) *p = value;
}

inline StringContCell* ListOf(Tag* tag) { return tag ? dynamic_cast<StringContCell*>(tag->Value()) : nullptr; }

// The tag's name list refilled with the entries' names, then marked dirty; nothing without a list.
template <class Entries>
void FillNames(Tag* tag, const Entries& entries)
{
    StringContCell* list = ListOf(tag);
    if (!list) return;
    list->m_cont.Reset();
    for (int i = 0; i < entries.Count(); ++i)
        if (auto* name = new (std::nothrow) DynamicString<char>(entries[i]->name)) list->m_cont.Move(name, 16);
    tag->Dirty();
}

}  // namespace LibraryTags
