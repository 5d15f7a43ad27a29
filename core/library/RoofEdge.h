// One outline edge of a roof polygon, typed by how the roof polygons meet there, and what it lays:
// ridge, hip and verge lines of shingles laid from their lower or far end back, their end pieces,
// and the connector where ridges and hips meet.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/mesh/PolIndex.h"

class Polys;
class RoofPolygon;
class Shape3D;
class ShinglesPreset;
struct RoofShapes;
struct RoofStatistic;

class RoofEdge {
public:
    enum : int { kPlain = 0, kRidge = 1, kHip = 2, kLeftVerge = 3, kRightVerge = 4, kValley = 5 };
    // The band of angles to up within which an edge is horizontal, both ends included.
    static constexpr double kHorizontalLow = 1.5697963267948967;
    static constexpr double kHorizontalHigh = 1.5717963267948964;

    RoofEdge(Polys* polys, DynamicArray<bool>& isRoof, Container<RoofPolygon>& roofPolygons,
             DynamicArray<int>& roofIndex, int a, int b, const CSys<double>& roofFrame);

    void Flip();
    // The end piece at end point (moving startPos or endPos by the overhang).
    void CreateRidgeStartEndShingle(Polys& out, ShinglesPreset& preset, RoofShapes& shapes,
                                    Container<DynamicArray<int>>& pointEdges, int point, RoofStatistic* statistic);
    // The line of shingles from endPos back to startPos.
    void CreateRidgeShingle(Polys& out, ShinglesPreset& preset, RoofShapes& shapes, RoofStatistic* statistic);
    // The connector at point whose arms best match the ridges and hips listed there.
    void CreateConnectShingle(Polys& out, ShinglesPreset& preset, RoofShapes& shapes,
                              Container<DynamicArray<int>>& pointEdges, Container<RoofEdge>& edges, int point,
                              RoofStatistic* statistic);

    Polys* polys = nullptr;  // not owned
    Vec3<double> ref{0, 0, 0};
    Vec3<double> up{0, 0, 0};
    int edgeType = kPlain;
    DynamicArray<PolEdgPntI> incident;
    int startPoint = -1;
    int endPoint = -1;
    Vec3<double> startPos{0, 0, 0};
    Vec3<double> endPos{0, 0, 0};
    Vec3<double> dir{0, 0, 0};
    bool sloped = false;
    // A line whose step (shingle height minus overlay) is at most this lays nothing.
    double tolerance = 1.5873015873015873e-6;

private:
    // shape placed along -dir from origin (its Y), centred across, lifted by lift along its Z.
    void PlaceBackwards(Polys& out, const Shape3D& shape, const Vec3<double>& origin, double lift) const;
};
