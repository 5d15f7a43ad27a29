// Sweeps of a planar shape along a rail curve. One frame per rail vertex (the joints, and the end
// point of an open rail), Z along the sweep (the bisector at a joint), the axes carried from joint
// to joint by the rail's turn so that they never twist more than the rail does; a miter per joint
// that keeps the swept walls parallel through the bend; a size and rotation of the shape per frame.
// ExtrudeShapePnts then writes the shape in every frame and the quads between consecutive frames.
#pragma once

#include "core/curves/Cur.h"
#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/FixArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/PlanarUVCS.h"

class Polys;

class CRail {
public:
    using V2 = Vec2<double>;
    using V3 = Vec3<double>;

    bool closed = false;
    FixArray<CSys<double>> frames;  // I, J, K = X, Y, Z
    FixArray<V3> miters;            // unit bend direction / sin(theta / 2), or zero
    VectorArray<V2, double> dims;   // per frame the shape's scale along X and Y
    DynamicArray<double> angles;    // per frame the shape's rotation about Z

    CRail() = default;
    CRail(const CRail&) = delete;
    CRail& operator=(const CRail&) = delete;

    // Frames: as many as the rail's segments when it is closed, one more when open; none without
    // segments. A joint where the rail runs straight on or turns straight back gets a zero miter; the
    // one that turns back keeps the previous frame's axes. The int is not read.
    void AllocCoordSys(Cur& rail, int);
    // The same, but the frames and miters stay as they are when the rail's vertices and tangents
    // are bit for bit those of the last call on this rail object (frames and miters not written
    // between the two).
    void RefreshCoordSys(Cur& rail);
    int FrameCount() const { return frames.m_length; }

    // Every frame gets dim and angle 0.
    void SetDimAll(const V2& dim);
    // Sizes and rotations from handles on rail vertices. hndIdx lists hndCount handles (indices into
    // hndPos, hndDim, hndAngle; others are skipped). Mode 0 uses them all in list order, mode 1 the
    // first and, on an open rail with more than one listed, the last; another mode none. One handle
    // sets every frame; more are matched in turn to the frames at their positions (1e-10 per
    // coordinate), the frames between matched ones interpolated linearly (over the end too on a
    // closed rail); the first handle matching no frame ends the matching. Frames left over take the
    // values of the nearest matched frame, or of the first listed handle when none matched.
    void SetDimAngleFromHnd(int mode, const VectorArray<V3, double>& hndPos, const VectorArray<V2, double>& hndDim,
                            const DynamicArray<double>& hndAngle, const int* hndIdx, int hndCount);

    // Appends the shape (offset by pivot, scaled, rotated, stretched by the miter) in every frame to
    // out's points, grid[frame][shape point] = its index (a closed shape repeats its first column, a
    // closed rail its first row), and the quads between consecutive rows (polGroup 8 with group8,
    // else 1), turned by the shape's orientation. With makeCaps, an open rail and a closed shape, the
    // two end polygons (polGroup 1, facing away from the rail) and their planar UV rectangles are
    // appended to out and caps. False when nothing could be swept (no frames, fewer than two shape
    // points, sizes not set) or an asked cap was rejected; true otherwise, also when no caps were
    // asked for. cells (when given) gets per quad of the grid (rows - 1 by cols - 1) its polygon's
    // index, -1 where none was added.
    bool ExtrudeShapePnts(Polys& out, GridArray<int>& grid, DynamicArray<PlanarUVCS<double>>& caps,
                          const VectorArray<V2, double>& shape, bool closedShape, const V2& pivot, bool makeCaps,
                          bool group8, GridArray<int>* cells = nullptr);

    // out's axes = prev's turned by the smallest rotation that takes from onto to (prev's own when
    // the two are within 0.001 rad or either is zero; negated when they are opposite within 0.001).
    // out's origin stays.
    static void rotCOORDSYS(CSys<double>& out, const CSys<double>& prev, const V3& from, const V3& to);
    // out's axes = prev's expressed in rot's axes, turned about rot's Z by angle (X towards Y), or,
    // with angles, about rot's X, Y and Z by the three angles in that order; mapped back and
    // normalised. out's origin stays. A singular rot leaves prev's axes.
    static void rotCOORDSYS(CSys<double>& out, const CSys<double>& prev, const CSys<double>& rot, double angle,
                            const double* angles);

private:
    // A frame's inputs as the segments give them: its vertex, the tangent leaving it and the one
    // arriving (the leaving one at an open rail's ends).
    struct Sample {
        V3 at, out, in;
    };
    static_assert(sizeof(Sample) == 9 * sizeof(double), "compared as bytes");

    void AllocFrames(Cur& rail, bool keep);
    // Whether the rail's segments are NURBS segments bit for bit those KeySegs saw last.
    bool SameSegs(const Cur& rail) const;
    // The key of the rail's segments: empty unless every one is a NURBS segment.
    void KeySegs(const Cur& rail);
    bool SizesSet() const;

    FixArray<Sample> m_samples;     // of the last frames made
    FixArray<Sample> m_spare;       // room for the next call's, swapped in when they differ
    DynamicArray<double> m_segKey;  // per segment degree, knot and point counts, knots, points
};
