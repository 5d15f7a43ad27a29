#pragma once
// A polygon projected into its own plane: one 2D point per chain entry (same order), the plane frame,
// the orientation of the projected loop, the box of all points and one box per edge. Built on demand
// from a point array and an index chain; the hole bridging copies indices from the source chain.

#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/geometry_common.h"

template <class T>
class Polygon2D : public VectorArray<Vec2<T>, T> {
public:
    CSys<T> cs{};
    bool acwKnown = false;
    bool acw = false;
    BBox2D<T, false> box{};
    DynamicArray<BBox2D<T, false>> edgBoxes;
    DynamicArray<int>* srcChain = nullptr;  // not owned

    Polygon2D() = default;

    // Projects chain (fewer than 2 entries, or 2 without a frame: stays empty). Without a frame the
    // frame is that of the first corner that yields a normal (origin there, X along its edge, Y = X x Z),
    // so a loop anticlockwise about its normal reads clockwise. outer with alignToCs (and a frame):
    // the chain is rotated and flipped so that its normal lies within 90 degrees of the frame's Z.
    // orient: an outer loop gets its orientation; a hole loop whose orientation equals reverseIfAcw
    // is reversed, chain and points alike.
    Polygon2D(const VectorArray<Vec3<T>, T>& pnts, DynamicArray<int>& chain, bool outer, bool orient, bool alignToCs,
              const CSys<T>* frame, bool reverseIfAcw);

    // Copies everything but the source chain, which stays null.
    Polygon2D(const Polygon2D& src);
    Polygon2D& operator=(const Polygon2D&) = delete;

    // A new copy (null when memory is short).
    Polygon2D* Clone() const;

    // Odd crossing count of a probe from p past the box's maximum corner; a point equal to a
    // projected point is outside.
    bool IsPntInsidePolygon2D(const Vec2<T>& p, double tol) const;

    // Inner angle at point i (0 .. 2pi); needs a known orientation.
    double CalculateInnerAngle(int i) const;
    void CalculateInnerAngles(DynamicArray<double>& out) const;
};
