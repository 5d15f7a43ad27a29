// Validators of the mesh layer's structures: a mesh's chains, UV maps and incidence table, the cut
// records of a cut mesh, and a polygon box tree. Each walks its structure, changes nothing and, when
// an invariant of core/mesh/README.md does not hold, answers false with a short text saying which
// (valid until the thread's next failing check). The operations that rely on them assert them in
// the sanitizer build:
//   KALDO_ASSERT_VALID(CheckPolys, mesh);   // KALDO_ASSERT(CheckPolys(mesh, &why), why)
#pragma once

#include "core/foundation/ArrayFunction.h"
#include "core/sort/Compiler.h"

template <typename T>
class Container;
template <class T>
class BBtree;
template <class M, class P, class T>
class UVMap;
template <class Map, class M, class P>
class UVMaps;
class CutEdg;
class Pol;
class Polys;

// Points: a host index per position. Polygons: bound to the mesh's points, every corner a point of
// it. UV maps: one chain per polygon slot, empty or one entry per corner (-1 or a pool index); an
// empty slot has an empty chain. Incidence table, when current (IsTopoCurrent: points and one list
// per point): bound to the mesh, every corner listed once in its point's list and nothing else.
bool CheckPolys(const Polys& m, const char** why);
// The corners and UV maps of a list of polygons as handed to a host write: each polygon's corners
// points of its own point list; the maps as in CheckPolys.
bool CheckPolChains(const Container<Pol>& pols, const UVMaps<UVMap<Polys, Pol, double>, Polys, Pol>& maps,
                    const char** why);
// The cut records: edgPnts holds the mesh's points first; per point and per polygon rows only for
// points and polygons there are; both edge lists of one length, their ends points of edgPnts; cut
// edge k in the rows of its two ends and nowhere else; only new points have places on polygons,
// each place on a polygon there is (an edge of it or -1) and mirrored in that polygon's boundary or
// inside row; a polygon holding cut points is marked cut. With twin (the mesh cut against this
// one), both have as many cut edges.
bool CheckCutRecords(const CutEdg& c, const CutEdg* twin, const char** why);
// Every node's box holds its children's boxes, every leaf's the box of its polygon (an existing
// one); each polygon of the list has exactly one leaf. A node's leaf index lists its leaf children
// once each, in ranges that halve, with boxes that hold theirs; the copies of the children's boxes
// equal them. The root's flat copy holds each polygon once, in boxes that hold the polygon's and
// with its first corner as it is; child nodes have none.
bool CheckTree(const BBtree<Pol>& tree, const Container<Pol>& pols, const char** why);

// Asserts a validator in the sanitizer build, with its text. A structure left broken by a failed
// allocation is the flag's to report (AllocFailWatch), so nothing is checked once an allocation
// has failed within the running watched operation.
#if defined(KALDO_ASSERTS)
#define KALDO_ASSERT_VALID(check, ...)                                                         \
    do {                                                                                       \
        const char* kaldo_why_ = "";                                                           \
        KALDO_ASSERT(AllocFailedInOperation() || check(__VA_ARGS__, &kaldo_why_), kaldo_why_); \
    } while (false)
#else
#define KALDO_ASSERT_VALID(check, ...) ((void)0)
#endif
