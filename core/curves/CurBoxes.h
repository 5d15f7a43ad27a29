#pragma once
// A snapshot of a curve set's boxes in one contiguous array, in blocks of consecutive curves with
// the union of their boxes: passes that test every curve's box (the snap's curve candidates, the
// extension's near curves) read it instead of every curve and pass over a block whose union fails.
// It stays valid while the set's curves and their boxes are as they were at Build; Matches checks
// that (the validator), and whoever keeps one drops it when the set changes.

#include "core/foundation/Bbox.h"
#include "core/foundation/DynamicArray.h"

class Curs;

class CurBoxes {
public:
    using Box = BBox<double, false>;
    static constexpr int kBlock = 16;

    struct Item {
        Box box;
        bool valid;  // a curve whose box IsValid
        bool segs;   // a curve with segments
    };
    struct Block {
        // The union of the block's valid boxes (inverted when none): a test that fails for it, and
        // whose failure a larger box cannot undo, fails for each of them.
        Box box;
        // A curve with segments whose box is not valid: its block is always read item by item.
        bool irregular;
    };

    // Copies the boxes of set's curves (a null slot is an item without box or segments); false,
    // and empty, when memory ran short.
    bool Build(const Curs& set);
    void Reset();
    // The curves copied; 0 when never built.
    int Count() const { return m_items.m_count; }
    bool Built() const { return m_built; }
    // The union of the valid boxes, added in curve order to an inverted box with set on.
    const Box& SetBox() const { return m_setBox; }
    // Built from set as it is now: the same count and every box, flag and segment presence alike.
    bool Matches(const Curs& set) const;

    // fn(i, item) for every curve of the blocks that pass(block) lets through, in curve order.
    template <class Pass, class Fn>
    void ForBlocks(Pass pass, Fn fn) const
    {
        for (int b = 0; b < m_blocks.m_count; ++b) {
            if (!pass(m_blocks.m_array[b])) continue;
            const int end = b * kBlock + kBlock < m_items.m_count ? b * kBlock + kBlock : m_items.m_count;
            for (int i = b * kBlock; i < end; ++i) fn(i, m_items.m_array[i]);
        }
    }

private:
    DynamicArray<Item> m_items;
    DynamicArray<Block> m_blocks;
    Box m_setBox{};
    bool m_built = false;
};
