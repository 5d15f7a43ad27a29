// The steps the primitive generators share, on a mesh of their own: polygons added with their
// reversals and part marks, the quad grids and planar faces kept for the UV step, the UV step
// itself, and the cylinder's polygon and NURBS forms, which the parametric cylinder also builds
// (downward) on its own mesh.
//
// Counts are taken in 64 bits: a primitive that would pass kMaxPoints points builds nothing.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/VEC.h"
#include "core/mesh/PlanarUVCS.h"

#include <cstdint>
#include <initializer_list>

class Curs;
class Polys;
struct st_UV_OPTIONS;

namespace prim {

using V3 = Vec3<double>;

// The single-precision value of 1e-5: sizes at or below it count as none.
constexpr double kMinSize = 9.999999747378752e-06;
constexpr int64_t kMaxPoints = int64_t(1) << 24;

// Part marks of the polygons.
constexpr int kMarkCap = 1;
constexpr int kMarkSide = 8;
constexpr int kMarkStart = 16;
constexpr int kMarkEnd = 32;

// Every size finite: stored and typed values that are not build nothing.
bool Finite(std::initializer_list<double> sizes);

// Reverses a chain in place, its first vertex kept (fewer than three vertices stay).
void Reverse(DynamicArray<int>& chain);

// What a generator keeps for its UV step.
struct UVPlan {
    DynamicArray<GridArray<int>*> grids;  // owned
    // Per grid (owned, null or missing for none): cells(j, k) the polygon of the cell whose first
    // node is (j, k), -1 for none; without it the UV step finds each cell's polygon by its points.
    DynamicArray<GridArray<int>*> cells;
    DynamicArray<PlanarUVCS<double>> planars;
    bool planarsFirst = false;

    UVPlan() = default;
    UVPlan(const UVPlan&) = delete;
    UVPlan& operator=(const UVPlan&) = delete;
    ~UVPlan();
    // A new empty grid of rows x cols kept for mapping (null without memory).
    GridArray<int>* AddGrid(int rows, int cols);
    // The cell polygons of grid g, (rows - 1) x (cols - 1) all -1 when new (null without memory).
    GridArray<int>* CellsOf(int g);
    void AddPlanar(const V3& origin, const V3& u, const V3& v, int pol);
};

// Adds the chain as a polygon, reversed once for every true flag, with the part mark (-1 keeps the
// initial one); chains of fewer than 2 vertices are not added. The new polygon's index, or -1.
int AddPol(Polys& mesh, DynamicArray<int> chain, std::initializer_list<bool> reversals, int mark);

// The point-to-polygon topology always; with uv active a map named name ("1" when null) with an
// empty chain per polygon, the stretch mode set to stretch, then the grids with cells and the
// planar faces, in the plan's order.
void UVStep(Polys& mesh, UVPlan& plan, const char* name, st_UV_OPTIONS& uv, int stretch);

// The ring of 4 x sides points of radii (a, b) at height z, counter-clockwise from +X; its first
// index, or -1 (nothing added) when the mesh would pass kMaxPoints.
int AddRing(Polys& mesh, double a, double b, double z, int sides);

// The keyhole of an outer and an inner list of equal length: P[0..m-1], P[0], Q[0], Q[m-1..0].
DynamicArray<int> Keyhole(const DynamicArray<int>& outer, const DynamicArray<int>& inner);

// How a cylinder is built: the primitive builder's way, or the parametric cylinder's (toward -h,
// the flat face without its first reversal; in NURBS flat only at a height of exactly 0, the faces
// then reversed instead of turned to +Z).
enum class CylinderWay { Builder, Downward };

// The cylinder, cone or tube as polygons (prim 0, 1, 2; mode 3 reads radius b, null builds
// nothing, a mode above 3 too), ending with every polygon reversed with its UVs.
void CylinderPolys(Polys& mesh, int prim, int mode, double a, const double* b, double h, double o, int sides,
                   const char* name, st_UV_OPTIONS& uv, CylinderWay way);
// The same as NURBS faces: the outline in curs (bound to the mesh's host), flat when flat is set.
void CylinderNurbs(Polys& mesh, Curs& curs, int prim, int mode, double a, const double* b, double h, double o,
                   bool flat, CylinderWay way);

// The sphere or ellipsoid of the circle tool's mode (radius z 0 taking the second): as polygons the
// poles then 4 x segs meridians, one UV grid, every polygon reversed with its UVs at the end
// (segs below 1 build nothing); as NURBS eight octants over the 27 scaled lattice points.
void SpherePolys(Polys& mesh, int mode, double a, const double* b, double z, int segs, const char* name,
                 st_UV_OPTIONS& uv);
void SphereNurbs(Polys& mesh, int mode, double a, const double* b, double z);

// The box or pyramid (prim 1, also any value but 0) standing on the XY plane at the origin, its
// body toward depth d; grids mirrored for a negative width (rows) and height (columns), stretch
// mode 1, every polygon reversed with its UVs at the end. As NURBS bilinear patches, turned at the
// end for a d above 0, and for a d of exactly 0 when flatUp is set (a flat patch then faces +Z).
void BoxPolys(Polys& mesh, int prim, double width, double height, double d, const char* name, st_UV_OPTIONS& uv);
void BoxNurbs(Polys& mesh, int prim, double width, double height, double d, bool flatUp);

// The ring sector (width not 0; a negative width puts the second arc inside) or pie slice from +X
// through angle a, raised by depth d, sides segments per started quarter turn (below 1 build
// nothing); a full turn (within 1e-10) shares its seam points and has no start and end faces. As
// polygons bottom, top, sides and caps with their part marks, UV grids and planar caps, every
// face outward at the end; as NURBS the outline in curs (bound to the mesh's host), a planar
// face turned to +Z when flat, else extruded by d.
void ArcSectionPolys(Polys& mesh, double r, double a, double w, double d, int sides, const char* name,
                     st_UV_OPTIONS& uv);
void ArcSectionNurbs(Polys& mesh, Curs& curs, double r, double a, double w, double d, bool flat);

}  // namespace prim
