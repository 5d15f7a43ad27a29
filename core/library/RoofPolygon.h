// One sloped polygon of a roof mesh in its own frame (x along the eave, y up the slope): its outline
// edges classified, the clipping slab of the outline grown by the overhangs, and the rows of shingles
// that fill it, each kept whole, clipped to the slab or dropped.
#pragma once

#include <cmath>

#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"

class CVolumes;
class Polys;
class ShinglesPreset;
struct RoofShapes;
struct RoofStatistic;

// The crossing of the line through p1 along d1 with the line through p2 along d2; false (out
// untouched) when the lines are parallel within 1e-10.
bool intersectStraightLinesNorm2D(Vec2<double>& out, const Vec2<double>& p1, const Vec2<double>& d1,
                                  const Vec2<double>& p2, const Vec2<double>& d2);

class RoofPolygon {
public:
    // Edge flag bits of the outer loop's edges.
    enum : int { kFree = 1, kValley = 2, kLeft = 4, kRight = 8, kBottom = 16, kTop = 32 };
    // More columns or rows than this in one polygon lay nothing.
    static constexpr int kMaxCount = 10000;

    // polygon of polys (one of the listed roof polygons) in its frame: Z its normal, X horizontal
    // (Z x up of roofFrame), Y up the slope; the outline's edges classified within tol.
    RoofPolygon(Polys& polys, DynamicArray<int>& roofPolygons, int polygon, const CSys<double>& roofFrame, double tol);

    // The polygon's shingles appended to out (nothing without a regular shape or a slab).
    void CreateRegLeftRighShingles(Polys& out, ShinglesPreset& preset, RoofShapes& shapes, double tol,
                                   RoofStatistic* statistic);
    // The box of the grown outline and the frame's origin at its lower left corner; the slab around
    // the roof plane added to volumes. False (no slab) for an outline that cannot be made, a degenerate
    // one, or without a regular shape with geometry.
    bool CreateRoofVolume(CVolumes& volumes, ShinglesPreset& preset, RoofShapes& shapes, double tol);

    bool isLeftOverHang() const;
    bool isRightOverHang() const;
    // Some left (right) edge joins mesh points a and b, either way.
    bool isEdgLeft(int a, int b) const;
    bool isEdgRight(int a, int b) const;
    // Mesh point of outer-loop corner i (cyclic).
    int LoopPoint(int i) const;

    // Column starts along x for a box of width W: regular width w, end widths wl and wr, the end
    // shingles used at the left (L) and right (R) free sides. sx the width scale and ox the overlap
    // as laid. No columns when the step is at most tol or the count exceeds kMaxCount.
    static void ColumnLayout(DynamicArray<double>& xs, double& sx, double& ox, double W, double w, double wl, double wr,
                             bool L, bool R, double drift, bool scaling, double tol);
    // The row count for a box of height H and shingle height h, sy the height scale and oy the row
    // overlap as laid; 0 rows when the row step is at most tol or the count is not in 1 .. kMaxCount.
    static int RowLayout(double& sy, double& oy, double H, double h, bool scaling, bool fixOverlay, double tol);
    // The sideways shift of row k: the fraction k * drift (modulo 1, keeping its sign) of step.
    static double RowShift(int k, double drift, double step) { return std::fmod(k * drift, 1.0) * step; }
    // An angle of CalculateTwoPolygonsAngle that makes the edge a valley.
    static bool IsValleyAngle(double angle);
    // The shingle intersected with the slab (volumes' one object) into result; cut tells whether the
    // slab cut it and pieces remain. False when the boolean failed.
    static bool ClipToSlab(Polys& result, bool& cut, CVolumes& volumes, const Polys& shingle, double tol);

    Polys* polys = nullptr;  // not owned
    int polygon = -1;
    CSys<double> frame;
    double slope = 0;
    Container<DynamicArray<int>> loops;  // chain positions; the outer loop first
    DynamicArray<int> edgeFlags;
    DynamicArray<int> bottomEdges;
    DynamicArray<int> rightEdges;
    DynamicArray<int> topEdges;
    DynamicArray<int> leftEdges;
    double boxWidth = 0;
    double boxHeight = 0;

private:
    bool HasFreeEdge(const DynamicArray<int>& edges) const;
    bool IsEdgOf(const DynamicArray<int>& edges, int a, int b) const;
};
