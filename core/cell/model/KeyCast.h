// KeyCast<T>(cell): a dynamic_cast decided once per class key. Cells are single-inheritance
// classes, so whether one is a T (and at what offset) follows from its class, where a failing
// dynamic_cast walks the whole class tree for every cell it is asked of.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/sort/Compiler.h"

template <class T>
T* KeyCast(HCell* cell)
{
    if (!cell) return nullptr;
    struct Slot {
        unsigned long long key = 0;
        bool is = false;
    };
    static thread_local Slot slots[64];
    const unsigned long long key = cell->ShortKey();
    Slot& slot = slots[(key ^ (key >> 32)) & 63];
    if (key == 0 || slot.key != key) {
        slot.key = key;
        slot.is = dynamic_cast<T*>(cell) != nullptr;
    }
    KALDO_ASSERT(slot.is == (dynamic_cast<T*>(cell) != nullptr), "a cell's kind follows from its class key");
    return slot.is ? static_cast<T*>(cell) : nullptr;
}
