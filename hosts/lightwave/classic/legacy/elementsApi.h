// The classic tools' shared mesh-edit state and the older routines' flat reading of the Modeler
// mesh.
//
// editm: the one module-wide mesh-edit operation, of the commands that write between their own
// edit-begin and done and of the tools whose build stores it before any routine here is called
// (null outside such an edit).
//
// elements: the points and polygons of the mesh read by allocElements into flat zeroed blocks
// (arrays_old.h), optionally with the point-to-polygon topology; one set at a time, released by
// freeElements.
// - The point arrays hold pntCount entries, the polygon arrays polCount: the elements actually
//   stored by the scans (never more than the host counted, the surplus counted in droppedPnts and
//   droppedPols).
// - With topology, polPntIndex[j][k] is the index of polygon j's vertex k among the stored points,
//   or -1 for a vertex that is not among them (it then has no pntPols entry); pntPols[i] lists
//   the polygons using point i in polygon order (once per use), pntPolCount[i] of them. The rows
//   of pntPols and of polPntIndex lie in their row-pointer block (null rows for empty ones):
//   they are written and shortened in place, never freed or grown alone. The topology arrays are
//   all present or all null.
// - A second allocElements while the arrays are held keeps them and only takes the new
//   withTopology and polType; a topology asked for then and missing is built over the held arrays.
// - Failure: allocElements answers 0 (and holds nothing) when there is no edit or a block cannot
//   be had; otherwise 1. ValidateElements checks the record after every reading in the sanitizer
//   build.
#pragma once

#include <cstdint>

#include "core/foundation/VEC.h"
#include "standins/lightwave/LwMeshEdit.h"

inline LwMeshEditOp* editm = nullptr;

struct st_ELEMENTS {
    int withTopology;
    int allocated;
    std::uint64_t polType;  // the type polygons must have to be stored, 0 any
    int pntCount;
    LwPntID* pntIDs;
    Vec3<double>* pntPos;
    int* pntFlags;
    int polCount;
    LwPolID* polIDs;
    int* polPntCount;
    LwPntID** polPnts;
    int* polFlags;
    std::uint64_t* polTypes;
    int* pntPolCount;
    int** pntPols;
    int** polPntIndex;
    // What the scans delivered beyond the counted capacity, not stored.
    int droppedPnts;
    int droppedPols;
};

inline st_ELEMENTS elements{};
// The scans' stored counts.
inline int pntnum = 0;
inline int polnum = 0;

// The error a check callback stops its scan with: the selection no longer matches the polygons
// stored.
inline constexpr int kLegacySelectionChanged = 5;

// Reads the mesh of editm into elements: layer, the count modes of polygons and points (0 every
// element, 1 the selected ones), with or without topology, polygons of polType only (0 any).
int allocElements(int layer, int polMode, int pntMode, int withTopology, std::uint64_t polType);
// Releases every array, counts 0, allocated clear; nothing when nothing is held.
void freeElements();
// Exactly one foreground layer.
bool isPrimaryLyrOnlySelcted_LEGACY();

// New zeroed blocks of n positions (null for n <= 0 or on failure): the points' positions from
// editm (zero for an unknown id); v in the plane frame of its first, second and last position with
// z 0; the positions of ids in that frame, each keeping its own z.
Vec3<double>* createArrayPolPntPos3D(const LwPntID* ids, int n);
Vec3<double>* createArrayPos2D(const Vec3<double>* v, int n);
Vec3<double>* createArrayPolPntPos2D(const LwPntID* ids, int n);

// The crossing of edges A and B (index pairs into the parallel arrays of n entries): an end's
// index, a new point's (the three arrays one entry longer, n + 1, the point added through editm),
// or -1 (parallel, no crossing, a bad index, or the point could not be made: nothing changed).
int intersectEdgesPnt2D3D(Vec3<double>** pos2D, Vec3<double>** pos3D, LwPntID** ids, int* n, const int edgeA[2],
                          const int edgeB[2]);

// The scans' callbacks (data unused): each stores at pntnum or polnum while there is room.
int readSelPnt(void* data, const LwPointInfo* info);
int readAllSelPnt(void* data, const LwPointInfo* info);
int readSelPolAllType(void* data, const LwPolygonInfo* info);
int readAllSelPolAllType(void* data, const LwPolygonInfo* info);
int readSelPolOneType(void* data, const LwPolygonInfo* info);
int readAllSelPolOneType(void* data, const LwPolygonInfo* info);
// Store nothing: each selected polygon (of polType for the first) must be the stored one at
// polnum, which then goes up; otherwise kLegacySelectionChanged.
int CheckSelPolOneType_legacy(void* data, const LwPolygonInfo* info);
int CheckSelPolAllType_legacy(void* data, const LwPolygonInfo* info);

// qsort's order of PNTPNTID by id as an unsigned address.
int comparePNTPNTID_LEGACY(const void* a, const void* b);

// The record's validator: blocks of the counted lengths, every stored index inside its array,
// every polygon in a point's list holding the point, the topology complete or absent.
bool ValidateElements(const st_ELEMENTS& e, const char** why);
