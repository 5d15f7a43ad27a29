// The snapshot of a curve set's boxes.
#include "core/curves/CurBoxes.h"

#include "core/curves/Curs.h"

#include <cstring>

// Copies the boxes of a curve set into one array and gathers them into a union per block and one
// for the whole set. Build starts from an empty snapshot and marks it built only once all is
// filled in, so a failed allocation leaves it empty. Matches later compares the copy with the live
// set. An empty set still builds, with an inverted set box.
bool CurBoxes::Build(const Curs& set)
{
    Reset();
    const int n = set.curs.Count();
    // Rounded up so that a partly filled last block counts: 33 curves take 3 blocks.
    const int nb = (n + kBlock - 1) / kBlock;
    m_items.ReAlloc(n);
    m_blocks.ReAlloc(nb);
    if (m_items.m_count != n || m_blocks.m_count != nb) {
        Reset();
        return false;
    }
    m_setBox.set = true;
    m_setBox.SetInverted();
    for (int b = 0; b < nb; ++b) {
        Block& k = m_blocks.m_array[b];
        k.box.set = true;
        k.box.SetInverted();
        k.irregular = false;
    }
    for (int i = 0; i < n; ++i) {
        Item& it = m_items.m_array[i];
        const Cur* c = set.curs[i];
        it.box = c ? c->box : Box{};
        it.valid = c && c->box.IsValid();
        it.segs = c && c->segs.Count() > 0;
        Block& k = m_blocks.m_array[i / kBlock];
        if (it.valid) {
            m_setBox.AddBox(it.box);
            k.box.AddBox(it.box);
        } else if (it.segs) {
            // This curve's box is missing from the union, so the flag keeps its block from being
            // skipped.
            k.irregular = true;
        }
    }
    m_built = true;
    return true;
}

void CurBoxes::Reset()
{
    m_items.m_count = 0;
    m_blocks.m_count = 0;
    m_setBox = Box{};
    m_built = false;
}

bool CurBoxes::Matches(const Curs& set) const
{
    if (!m_built || set.curs.Count() != m_items.m_count) return false;
    for (int i = 0; i < m_items.m_count; ++i) {
        const Item& it = m_items.m_array[i];
        const Cur* c = set.curs[i];
        if (!c) {
            if (it.valid || it.segs) return false;
            continue;
        }
        // Bit for bit: a NaN copied is the NaN read.
        if (std::memcmp(&it.box.min, &c->box.min, sizeof it.box.min) != 0 ||
            std::memcmp(&it.box.max, &c->box.max, sizeof it.box.max) != 0 || it.box.set != c->box.set ||
            it.valid != c->box.IsValid() || it.segs != (c->segs.Count() > 0))
            return false;
    }
    return true;
}
