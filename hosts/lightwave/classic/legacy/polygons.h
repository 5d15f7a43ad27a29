// The older classic routines' polygon geometry: corner normals, winding, planarity, coincident
// corners, cracks and spikes, the degenerate-start fix, the split of a self-touching polygon into
// simple islands, and the adding and repairing of polygons in the Modeler mesh through editm.
//
// A polygon is an index list idx of n corners into caller-owned arrays: positions, optional point
// ids (indexed by point), plane coordinates (Vec2, indexed by point). Two corners are the same
// point when their ids are equal, or, without ids, when their indexes are equal. Functions that
// rewrite a list do it in place.
//
// Allocation: every block is checked; on failure a function frees what it made, leaves the mesh
// as it was and answers its failure value (0 or null).
//
// Removing: remPoly and the passes ask the host to remove every corner's point; the host keeps a
// point that a surviving polygon still uses.
#pragma once

#include <climits>

#include "core/foundation/VEC.h"
#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "standins/lightwave/LwMeshEdit.h"

// A list of polygons with a common plane normal; the record and its polygons are the caller's.
struct st_MESH {
    Vec3<double> normal;
    const LwPolygonInfo* info;
    int capacity;
    int count;
    int* flags;
    int** polys;
    int* sizes;
};

// The island-and-hole split's working record (one per fixPolygonH_I call). Besides the loops and
// parts, each buffer's room; cycleLimit caps the split's cycles (4n + 16), workLimit the corner
// tests of the whole split (capped set when it is reached: the work stops as at the cycle cap).
struct st_FIXHI {
    int cornerCount;
    Vec3<double> normal;
    int groupCount;
    int* marks;
    const LwPntID* ids;
    Vec2<double>* plane;
    const Vec3<double>* points;
    int pointTotal;
    int loopCount, loopSlots;
    int* loopDone;
    int* loopSizes;
    int* loopRooms;
    int** loops;
    int partCount, partSlots;
    int* partSizes;
    int* partRooms;
    int* partIsland;
    int** parts;
    int cycleLimit;
    long work, workLimit;
    int capped;
    int failed;
};

// Above 0: the cycle limit of the next splits instead of 4n + 16 (tests).
inline int fixHIcycleLimitOverride = 0;
// Above 0: the work limit (corner tests) of the next splits instead of the built-in one (tests);
// fixHIlastWork is what the last split spent.
inline long fixHIworkLimitOverride = 0;
inline long fixHIlastWork = 0;

// ---- queries ----
// 1 and the unit v x u (u = prev - cur, v = next - cur) in out; 0 for an angle of exactly 0 or pi
// (out unwritten) or a zero product (out zero).
int checkPolygonNormal(const Vec3<double>& prev, const Vec3<double>& cur, const Vec3<double>& next, Vec3<double>* out);
// 1 when the polygon runs clockwise in the plane (the signed angle sum above 0).
int check_ORIENTAION_POLY_in2D(const Vec2<double>* plane, const int* idx, int n);
// The plane answer in the polygon's corner frame: 1 for a polygon counter-clockwise about its
// first corner's normal.
int check_ORIENTAION_POLY_in3D(const Vec3<double>* points, const int* idx, int n);
// 1 when every corner normal lies within tolerance of the first usable one, reversed counting as
// aligned.
int isplanar(const Vec3<double>* points, const int* idx, int n, double tolerance);
int checkRepeatedPntInPolygon(const LwPntID* ids, const int* idx, int n);
// 1 when two points of elements have exactly equal positions.
int checkMergePnt();

// ---- cleaning in place ----
int alignPolyToNormal(const Vec3<double>* points, int* idx, int n, const Vec3<double>& normal);
// Corners within 1e-10 on each axis take the earlier corner's index.
void mergePolyPoints(const Vec3<double>* points, int* idx, int n);
// The same between corners whose ids (ids[corner]) differ; 1 when a corner changed.
int mergePolyPointspntID(const LwPntID* ids, const Vec3<double>* points, int* idx, int n);
// Repeated neighbours, then spikes; the number of fixes, *n the new count (0 below 3).
int fixPolygonCracks(const LwPntID* ids, int* idx, int* n);
// Rotates until the first corner has a normal: 1, or 0 after n + 1 tries or below 3 corners.
int fixDegeneratePoly(int* idx, const Vec3<double>* points, int n);

// ---- polygon lists ----
// A zeroed record with room for capacity polygons; null on failure.
st_MESH* allocmesh(int capacity);
// Appends a copy of the n indexes with flag, the arrays growing by grow when full; 1, or 0 on
// failure (the list unchanged).
int addpolytomesh(st_MESH* mesh, const int* idx, int n, int flag, int grow);
int addstacktomesh(st_MESH* mesh, st_StackInt* ring, int flag, int grow);
// Frees the polygons and arrays; the record stays the caller's.
void freemesh(st_MESH* mesh);
// count within capacity, sizes and lists consistent, every index inside 0 to pointTotal - 1.
bool ValidateMesh(const st_MESH& mesh, int pointTotal, const char** why);

// ---- the island split ----
// Splits a polygon that repeats a point into simple loops in mesh (flags left null): 1, or 0 when
// it repeats no point (mesh untouched) or on failure (mesh emptied). mesh->normal must be set.
int fixPolygonH_I(const LwPntID* ids, const int* idx, const Vec3<double>* points, int n, int pointTotal, st_MESH* mesh);
int FILL_OPAK_BOD_POLE(const LwPntID* ids, const int* loop, int n, int pointTotal, st_FIXHI* fixhi);
void FIX_ISLANDS_HOLES(st_FIXHI* fixhi);
int ZAPLN_SLUCKY(st_FIXHI* fixhi, int g, int k);
void OCISTA_SLUCIEK(st_FIXHI* fixhi);
void goodIslandToSubpart(st_FIXHI* fixhi, int k);
void OPRAV_DIERY(st_FIXHI* fixhi, int g);
int isHoleInIsland(st_FIXHI* fixhi, int i, int h);
int fixHoleInIsland(st_FIXHI* fixhi, int i, int h);
void poriesZvysnaDiery(st_FIXHI* fixhi);
void shrinkSlucky(st_FIXHI* fixhi);

// ---- adding through editm ----
LwPolID addFace(const LwPntID* ids, const int* idx, const char* surface, int n);
LwPolID addFaceLite(const Vec3<double>* points, const LwPolygonInfo* info, int n);
// Cleans, splits and adds; colour 0 to 12 tags each face "COLR". 1 when split, else 0.
int addFaceNonIntersectFix(const LwPntID* ids, const int* idx, const Vec3<double>* points, const LwPolygonInfo* info,
                           int n, int pointTotal, int colour, const Vec3<double>& alignNormal);
// Crossings inserted (at most n(n - 1)/2), then added: the changed flag plus the adder's answer.
int addFaceFix(const LwPntID* ids, const int* idx, const Vec3<double>* points, const LwPolygonInfo* info, int n,
               const Vec3<double>& alignNormal);
int refreshFaceFix(int row);
void remPoly(int row);

// The host's polygon normal: the first corner's normal (0 when it has none).
int polygonNormalLW(LwPolID pol, Vec3<double>* out);

// ---- whole-mesh passes over elements: the number of polygons changed ----
int rem0PntPolygons();
int rem1PntPolygons();
int rem2PntPolygons();
int fixPolygonsSelfIntersect();
int mergePolygonsPoints();
int fixPolygonsCracks();
int fixDegeneratePolygons();

// ---- triangulation and convex split (polygonsTriple.cpp) ----
// plane is indexed by point index, one entry per point, and is filled by the triangulations with
// the corners' coordinates in the corner frame; the list idx is cleaned, rotated and turned
// clockwise in place. Result lists (flags 0) belong to the caller: freemesh, then free.

// The float tolerance 1e-5 of the corner test, as a double.
inline constexpr double kTripleCrossTolerance = double(1e-5f);
// The planarity tolerance of tripleNonplanar: 5 degrees.
inline constexpr double kTripleNonplanarTolerance = 0.08726646259971647;

// Ear clipping, the first free ear each step; null for n below 4, fewer than 4 corners after the
// cleaning, no corner with a normal, or an allocation failure. A run with no ear for a ring's count of steps stops with what it found.
st_MESH* triplePolygon(const Vec3<double>* points, Vec2<double>* plane, int* idx, int n);
// The same, clipping per round the free ear of the shortest diagonal (the later of equal ones);
// stops after twice the ring's count without an ear.
st_MESH* triplePolygonMaxEdg(const Vec3<double>* points, Vec2<double>* plane, int* idx, int n);
// 1 when a corner of the ring (other than the ear's three) blocks the ear at node.
int triangleIntersectWithRestPolygon(const st_StackInt* node, const Vec2<double>* plane, int count);
// Greedy merge of a triangulation into convex polygons (clockwise in plane); work holds one int
// per point index. The triangles' lists are released (freemesh); null on an allocation failure.
st_MESH* makePolyConvex(int* work, const Vec3<double>* points, const Vec2<double>* plane, st_MESH* triangles);
// The split key of corner j: its distance from corner 0 over the steps the shorter way round.
double splitPolyKey(const Vec2<double>* plane, const int* idx, int n, int j);
// Appends the two halves of the first qualifying diagonal from corner 0 (clockwise plane) and
// sets *n to 0: 1; 0 when none qualifies (mesh unchanged).
int splitPoly(const Vec2<double>* plane, const int* idx, int* n, st_MESH* mesh);
// Adds the polygon through editm in pieces of at most 1024 corners. Each split is tried over n
// rotations, then over n rotations of the reversed list; a piece no diagonal splits is added as
// it is. Nothing is added on an allocation failure.
void addFace1024(const LwPntID* ids, const Vec3<double>* points, const Vec2<double>* plane, const int* idx, int n,
                 const Vec3<double>& normal, const char* surface);
// Whole-mesh passes over elements: the number of polygons replaced. tripleNonplanar ignores its
// argument (kTripleNonplanarTolerance); makeConvex keeps a polygon it cannot triangulate.
int tripleNonplanar(double tolerance);
int makeConvex();
