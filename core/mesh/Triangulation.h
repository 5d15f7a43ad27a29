#pragma once
// Hole bridging and triangulation in a polygon's plane. A polygon with holes is one chain in which
// the outer loop and each hole are joined by a jumper (bridge) edge walked once in each direction;
// such a chain is cut into triangles by ear clipping or split into convex pieces.

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/FixArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/BStack.h"
#include "core/mesh/Polygon2D.h"

// Jumpers between the outer loop and the holes (which run opposite to it). The caller sizes outerJ
// (one per outer corner) and holeJ (one row per hole, one entry per hole corner), both filled with -1,
// and ends (one per hole). A jumper is valid when its open segment crosses no loop and no earlier
// jumper. Outer jumpers are tried first, hole by hole; holes left over are joined to connected holes.
// Result: the number of jumpers; jumper k joins the loops ends[k] (-1 the outer loop, else a hole).
template <class T>
int CreateJumpers(const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, FixArray<int>& outerJ,
                  DynamicArray2D<int, 1, 1>& holeJ, FixArray<Vec2<int>>& ends, T tol);

// Fills out (expected empty) with the bridged chain of the outer loop and the holes it could connect:
// every loop walked in its own order, each jumper corner entered twice. Without holes, a copy of the
// outer source chain. Result: the number of holes that could not be bridged (they are left out; the
// walk never passes the outer loop's start); all of them when a source chain is missing.
template <class T>
int AddPolHolesTemplate(DynamicArray<int>& out, const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, T tol);

// p inside the triangle a, b, c of the given orientation, its boundary included within 1e-10 of the
// triangle's box diagonal.
template <class T>
bool IsPntInsideTriangle2DTemplate(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, bool acw);

// Whether the triangle (node's predecessor, node, successor) is blocked by another ring point (pts by
// chain position); a second node at one of the three corners' points blocks when a ring edge leaves
// it into the triangle. With inside, every point index found inside is collected once. The zeros are
// those of the ring's box, as in TriplePolygon.
template <class T>
bool TriangleIntersectWithRestPolygon(BStack<int>* node, const VectorArray<Vec2<T>, T>& pts, DynamicArray<int>* inside,
                                      bool acw);

// Ear clipping of the loop with 2D points pts (one per chain position) and entries chain; triangles
// go to tris as chain entries and to triPos as chain positions (either may be null). Its zeros scale
// with the loop's box diagonal D: a corner within 1e-10·D of a neighbour is dropped, one within
// 1e-10·D of the chord between its neighbours is straight, points within 1e-10·D of a triangle's
// boundary lie on it. After a full round
// without a cut one more round lets points on a triangle's boundary pass (unless a ring edge leaves
// them into the triangle or they lie on the new edge) and cuts nearly straight corners too (those
// whose turn is beyond rounding); after a cut the ordinary rounds go on. Result: the nodes left over
// in a remainder that still encloses more than 1e-10·D² of area, which gets no triangles (0 when the
// triangles cover the loop; fewer than 3 points: 0, nothing; a point not finite: all of them).
template <class T>
int TriplePolygon(DynamicArray<Vec3<int>>* tris, DynamicArray<Vec3<int>>* triPos, const VectorArray<Vec2<T>, T>& pts,
                  const DynamicArray<int>& chain, bool acw);

// Splits the loop into convex pieces of 3 to maxCorners corners (pieces as chain entries to outPols,
// as chain positions to outPos); a point within 1e-10 of the loop's box diagonal of a piece's
// triangle lies in it. mode 0: most corners, then the most uniform; 1: the most uniform;
// 2: closest to right angles; any other mode gives nothing.
template <class T>
void _ConvertPolygon2(Container<DynamicArray<int>>& outPols, Container<DynamicArray<int>>& outPos,
                      const VectorArray<Vec2<T>, T>& pts, const DynamicArray<int>& chain, int maxCorners, int mode,
                      bool acw);
