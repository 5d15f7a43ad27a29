// Hole bridging in a polygon's plane: CreateJumpers (JumperSearch, in JumperSearch.h and
// JumperViews.h) and the bridged chain of AddPolHolesTemplate. The ear clipping is in
// EarClipping.cpp, the convex split in ConvexSplit.cpp.

#include "core/mesh/Triangulation.h"

#include <algorithm>

#include "core/mesh/JumperSearch.h"
#include "core/sort/Compiler.h"

using namespace triangulation;

// Joins a polygon's outer loop and its holes into one chain of source indices. CreateJumpers
// checks the array sizes and leaves the search for bridge edges to JumperSearch, which gets the
// caller's arrays for its results. AddPolHolesTemplate sizes those arrays, calls it, inverts the
// per-corner marks into two corners per jumper, then walks the loops and switches at each jumper.
template <class T>
int CreateJumpers(const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, FixArray<int>& outerJ,
                  DynamicArray2D<int, 1, 1>& holeJ, FixArray<Vec2<int>>& ends, T tol)
{
    const int nh = holes.Count();
    const int no = outer.m_count;
    if (nh < 1 || no < 1 || outerJ.m_length < no || ends.m_length < nh || holeJ.Rows() < nh) return 0;
    JumperSearch<T> search(outer, holes, outerJ, holeJ, ends, tol);
    return search.Prepare() ? search.Run() : 0;
}

template <class T>
int AddPolHolesTemplate(DynamicArray<int>& out, const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, T tol)
{
    const int nh = holes.Count();
    const DynamicArray<int>* os = outer.srcChain;
    // This and the checks below return before out is touched, so such a failure adds nothing to
    // it.
    if (os == nullptr) return nh;
    if (nh == 0) {
        AddArrayToArray(out, out.m_array, out.m_count, *os);
        return 0;
    }
    const int no = outer.m_count;
    for (int h = 0; h < nh; ++h)
        if (holes[h] != nullptr && holes[h]->m_count > 0 && holes[h]->srcChain == nullptr) return nh;
    // Corner positions index the source chain directly, so both counts must agree.
    if (no < 1 || os->m_count != no) return nh;
    FixArray<int> outerJ(no);
    FixArray<Vec2<int>> ends(nh);
    DynamicArray2D<int, 1, 1> holeJ;
    holeJ.AllocMem(nh);
    if (outerJ.m_length != no || ends.m_length != nh) return nh;
    std::fill(outerJ.m_array, outerJ.m_array + no, -1);
    // A null hole still gets an empty row, which keeps row h matched to hole h.
    for (int h = 0; h < nh; ++h) holeJ.SetArray(-1, holes[h] != nullptr ? holes[h]->m_count : 0);
    if (holeJ.Rows() != nh) return nh;
    const int nj = CreateJumpers(outer, holes, outerJ, holeJ, ends, tol);
    // The corner that carries jumper k on each of its two loops.
    FixArray<Vec2<int>> corner(nj > 0 ? nj : 1);
    if (corner.m_length < 1) return nh;
    for (int e = 0; e < no; ++e)
        if (outerJ.m_array[e] >= 0) corner.m_array[outerJ.m_array[e]].x = e;
    for (int h = 0; h < nh; ++h)
        for (int f = 0; f < holeJ.Count(h); ++f) {
            const int j = holeJ.m_rows[h][f];
            if (j < 0) continue;
            if (ends.m_array[j].y == h) corner.m_array[j].y = f;
            else corner.m_array[j].x = f;
        }
    // Every connected hole has exactly one jumper that connects it: the one whose first end it is
    // (outer jumpers list the hole second).
    int size = no + 2 * nj, bridged = 0;
    for (int j = 0; j < nj; ++j) {
        const int h = ends.m_array[j].x < 0 ? ends.m_array[j].y : ends.m_array[j].x;
        size += holes[h]->m_count;
        ++bridged;
    }
    out.ReAllocMem(out.m_count + size);
    const int target = out.m_count + size;
    int loop = -1, at = 0;
    bool arrived = false;
    // The step limit ends the walk even if the marks do not lead back to the start.
    for (int steps = 0; out.m_count < target && steps < size; ++steps) {
        const DynamicArray<int>& src = loop < 0 ? *os : *holes[loop]->srcChain;
        const int count = loop < 0 ? no : holes[loop]->m_count;
        out.Add(src.m_array[at], size);
        const int j = loop < 0 ? outerJ.m_array[at] : holeJ.m_rows[loop][at];
        // Without arrived, the walk would cross straight back. With a jumper from outer corner 1
        // to hole corner 2, it emits 0, 1, h2, h0, h1, h2, 1, 2, 3.
        if (j < 0 || arrived) {
            arrived = false;
            at = (at + 1) % count;
            KALDO_ASSERT(loop >= 0 || at != 0 || out.m_count == target, "bridged walk passed the outer loop");
            if (loop < 0 && at == 0) break;
            continue;
        }
        const Vec2<int> e = ends.m_array[j];
        if (loop == e.x) {
            loop = e.y;
            at = corner.m_array[j].y;
        } else {
            loop = e.x;
            at = corner.m_array[j].x;
        }
        arrived = true;
    }
    // With no jumpers, out has received just the outer loop and the result is nh.
    return nh - bridged;
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here.
#define KALDO_BRIDGING_INSTANCES(T)                                                                    \
    template int CreateJumpers<T>(const Polygon2D<T>&, const Container<Polygon2D<T>>&, FixArray<int>&, \
                                  DynamicArray2D<int, 1, 1>&, FixArray<Vec2<int>>&, T);                \
    template int AddPolHolesTemplate<T>(DynamicArray<int>&, const Polygon2D<T>&, const Container<Polygon2D<T>>&, T);

KALDO_BRIDGING_INSTANCES(float)
KALDO_BRIDGING_INSTANCES(double)
#undef KALDO_BRIDGING_INSTANCES
