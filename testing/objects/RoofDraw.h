// The shapes the roof objects' tools give, handed to the tools as a finished drag leaves them: the
// tool framed on the world XY work plane and phased, then the rectangle's signed sides or the
// circle's mode and radii; the roof dirtied. And what the roof tests read back of a roof's mesh.
#pragma once

#include <string>

#include "core/foundation/VEC.h"
#include "testing/scene/MeshChecks.h"

class NGonRoofObj;
class Polys;
class RectRoofObj;

// x and y the sizes (at least 0), signX and signY +1 or -1.
void DrawRoofRect(RectRoofObj& roof, int mode, double x, double y, double signX = 1, double signY = 1);
// mode the circle tool's (3 elliptic with radius b).
void DrawRoofCircle(NGonRoofObj& roof, int mode, double a, double b = 0);

// A point of the mesh within tol of p.
bool HasPoint(const Polys& mesh, const Vec3<double>& p, double tol = 1e-12);
// The first UV map's coordinates at the corner of polygon pol lying on p; (-9, -9) when that
// corner has none (or there is no such corner or map).
Vec2<double> UVAt(const Polys& mesh, int pol, const Vec3<double>& p);
// The polygons whose first corner has coordinates in the first UV map; 0 without a map.
int MappedPolygons(const Polys& mesh);
// A roof's faces closed by point index, outward, finite, of the volume (1e-9): gtest failures.
void ExpectRoofSolid(const MeshReport& r, double volume, const std::string& what);
