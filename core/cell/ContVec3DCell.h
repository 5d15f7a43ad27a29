// The list of vector cells: an owned Container<Vec3DCell> behind the value-cell interface,
// streamed as a container (count, then per slot a presence byte and the 24 bytes of a present
// vector). Copies clone each item; an absent entry stays absent.
#pragma once

#include "core/cell/ValueCells.h"

template <class E>
struct ValueTraits<Container<E>> {
    static bool Equal(const Container<E>& a, const Container<E>& b)
    {
        if (a.Count() != b.Count()) return false;
        for (int i = 0; i < a.Count(); ++i) {
            const E* x = a[i];
            const E* y = b[i];
            if (!x || !y) {
                if (x != y) return false;
                continue;
            }
            if (!(*x == *y)) return false;
        }
        return true;
    }
    static bool Export(const Container<E>& v, MemBlockWriter& w) { return ContExport(v, w); }
    static bool Import(Container<E>& v, MemBlockReader& r) { return ContImport<Container<E>, E>(v, r); }
};

class ContVec3DCell : public ValueCell<ContVec3DCell, Container<Vec3DCell>> {
    CELL_KEYS(ContVec3DCell, Cell)
public:
    static Cell* Create() { return new ContVec3DCell(); }
};
