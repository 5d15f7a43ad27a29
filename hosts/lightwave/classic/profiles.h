// Plates of four-corner polygons and 1D profiles swept over them. A plate is a grid of quads with
// consistent left, right, up and down neighbours, open or closed in U and V; a profile (x along a
// grid line from 0 to 1, y the height factor) is laid out along every grid line of one direction,
// raised along the averaged normals, and consecutive lines are joined by quads.
// C-style: heap blocks the caller frees, counts by pointer, no exceptions.
#pragma once

#include "core/foundation/VEC.h"

class Polys;
class Cur;

// One per polygon of the source mesh while plates are made.
struct st_PLATEPOLY {
    int left, right, up, down;                   // neighbouring quad, -1 for none
    int cornerBL, cornerBR, cornerTL, cornerTR;  // point indexes, -1 until oriented
    int oriented;                                // 1 once the corners are assigned
    int visited;                                 // 1 once reached
};

// Grids are indexed [u][v]; each is one heap block (column pointers, then the cells).
struct st_PLATE {
    int closed, closedU, closedV;
    int** quads;                   // [quadCountU][quadCountV] polygon index
    int** points;                  // [pointCountU][pointCountV] point index
    Vec3<double>** normals;        // scaled averaged normal per grid point
    Vec3<double>** positions;      // position per grid point
    int pointCountU, pointCountV;  // quad count, plus 1 when the direction is open
    int quadCountU, quadCountV;
};

// The profile laid out along one grid line.
struct st_SLICE1D {
    Vec3<double>* profile;       // profileCount vertices: x along the line, y the height factor
    Vec3<double>* newPositions;  // position of each vertex's point
    int* slicePoints;            // point index of each vertex
    int profileCount;
    int* linePoints;  // the line's point indexes
    int lineCount;
};

// 1 when every polygon has exactly 4 corners (also for a mesh without polygons), else 0.
int isFourPointPolygonONLY(const Polys& polys);
// The point's position in the polygon's chain, or -1.
int polpntTopolpntI(const Polys& polys, int pol, int point);

// The plates of a mesh of quads whose point-to-polygon lists are built; count receives their
// number. Null (count 0) for a mesh without polygons, with a polygon of other than 4 corners or
// without its point lists.
st_PLATE* allocPLATES(int* count, const Polys& polys);
// Frees every plate's grids and the array; count becomes 0. Nothing happens when count is 0.
void freePLATES(st_PLATE* plates, int* count);
// The plates' invariants: every cell a quad of the mesh, every quad in exactly one plate, every
// grid point a corner of a quad around it. why (when given) receives the first fault.
bool ValidatePlates(const st_PLATE* plates, int count, const Polys& polys, const char** why = nullptr);

// Flood fill from quad i: orients it when needed, finds its neighbours (right, up, left, down) and
// goes on to them (down, left, right, up).
void createPLATEPOLY(st_PLATEPOLY* quads, const Polys& polys, int i);
// Find and orient the neighbour of quad i in that direction (the link is -1 without one).
void iniPolToRight(st_PLATEPOLY* quads, const Polys& polys, int i);
void iniPolToUp(st_PLATEPOLY* quads, const Polys& polys, int i);
void iniPolToLeft(st_PLATEPOLY* quads, const Polys& polys, int i);
void iniPolToDown(st_PLATEPOLY* quads, const Polys& polys, int i);
// Builds plate *count from the unvisited quads reachable from seed, marks them visited and cuts
// them off from the quads around them; *count rises by one.
void createPLATE(st_PLATE* plates, int* count, st_PLATEPOLY* quads, const Polys& polys, int seed);

// The point's normal averaged over the flagged polygons (flags: one per polygon), divided by the
// cosine of the smallest angle to them; the zero vector without a flagged polygon or when the
// normals cancel.
void pntNormOnPoly(const Polys& polys, int point, const int* flags, Vec3<double>* normal);

// Appends src's points to out, then the profile swept along the plate's lines (columns when
// alongV is set, else rows), joined by quads, with end caps when closeEnds is set.
void extrudePat1DwithPLATE(Polys& out, const Polys& src, const st_PLATE& plate, const Cur& profile, double height,
                           int alongV, int closeEnds);
// Lays the profile along the line of n points: its first and last vertex take the line's ends,
// each inner vertex a new point of out. other is not read.
void allocSLICE1D(Polys& out, const Polys* other, st_SLICE1D* slice, const Cur& profile, const int* linePoints,
                  const Vec3<double>* linePositions, double height, const Vec3<double>* lineNormals, int n);
// Joins consecutive slices by quads (the last with the first when closed); end caps on the two
// end slices of an open run when closeEnds is set and the profile has an inner vertex.
void connectSLICE1DwithPoly(Polys& out, const st_SLICE1D* slices, int count, int closed, int closeEnds, int flip);
// Frees the slice's arrays and sets its counts to 0.
void freeSLICE1D(st_SLICE1D* slice);

// The shorter of the plate's two boundary lines in the direction (columns with alongV set, else
// rows), times factor, divided by n (0 for n below 1).
double countFixedShapeHeightOnPlate(const st_PLATE& plate, int alongV, double factor, int n);
