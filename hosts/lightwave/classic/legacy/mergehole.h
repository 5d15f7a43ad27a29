// Hole merging before a hole is capped: rim points of the hole in elements welded within the
// merge distance, rim points near a rim edge stuck into it, the polygons around the hole rebuilt
// on the cleaned points, and the rim turned into outlines with a normal per edge.
//
// st_MH: the hole record of the cap-hole tool. In: the rim (holeCount point indexes of elements,
// holePnts, the caller's block) and mergeDistance. Out: longestEdge, capSurface (and holeSurface,
// the same name), remaining, the outline points (pointCount ids and positions) and the outlines
// (outlineCount; per outline its size, its corners as indexes into the outline points, and per
// corner k the normal of the rebuilt polygon across the edge from corner k to k + 1).
//
// mergehole reads elements with topology and changes the mesh through editm. Every work buffer is
// had before the first mesh change: when one cannot be had, or the rim names a point outside
// elements, it answers 0, the outline count 0 and the mesh unchanged. Only the members of a weld
// group (replaced by the group's new point) leave the mesh; the other rim points keep their ids.
#pragma once

#include "core/foundation/VEC.h"
#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"

struct st_MH {
    char capSurface[256];
    int holeCount;
    int* holePnts;
    double longestEdge;
    char holeSurface[256];
    double mergeRelative;
    double mergeDistance;
    int remaining;
    int pointCount;
    LwPntID* pointIds;
    Vec3<double>* points;
    int outlineCount;
    int* outlineSizes;
    int** outlines;
    Vec3<double>** normals;
};

// One rim point: its index in elements, its weld group (-1 none) and its new point.
struct st_PBUFFER {
    int index;
    int group;
    int newIndex;
};

// One weld group: its position (its first member's) and its members (rim positions).
struct st_MBUFFER {
    Vec3<double> pos;
    int* members;
    int count;
};

// One new point: its host id (a group's stays its first member's id until the group's point is
// made), position, the polygons (element rows) that use it and its group.
struct st_NPNTBUFFER {
    LwPntID id;
    Vec3<double> pos;
    int* pols;
    int polCount;
    int group;
    int index;  // its point in elements (a group's first member's)
};

// One polygon around the hole, rebuilt on the new points.
struct st_NPOLBUFFER {
    int row;
    int count;
    int room;  // the capacity of ids and idx, grown as points are stuck in
    LwPntID* ids;
    int* idx;  // per vertex its point in elements (-1 none)
    Vec3<double>* pos;
    Vec3<double> normal;
    int orientation;
    int outline;
    int selected;
    char surface[256];
};

struct st_nEdge {
    int a, b;
};

// The box of a rim edge's two new points.
struct st_EDGEBOX {
    Vec3<double> lo, hi;
};

// The work of one merge (all released before mergehole returns).
struct st_MHWORK {
    int rimCount;
    st_PBUFFER* rim;
    int groupCount;
    st_MBUFFER* groups;
    int pntCount;
    st_NPNTBUFFER* pnts;
    int polCount;
    st_NPOLBUFFER* pols;
    int edgeCount;
    st_nEdge* edges;
    st_EDGEBOX* edgeBoxes;  // per edge its box, kept beside edges (room as edges)
    int* rowPol;            // per element row its rebuilt polygon, -1 none
    PNTPNTID* rimById;      // the welded rim points sorted by id (index: rim position)
    int rimByIdCount;
    int* surfaceOrder;  // the written rebuilt polygons sorted by surface
    int* sameSurface;   // per rebuilt polygon the written ones with its surface
    int failed;
};

// The merge; the remaining count (0 also on failure). The second argument is not read: the weld
// distance is mergeDistance with the "Merge Hole" option on, else 0.
int mergehole(st_MH* hole, double);
// Releases the outlines and their points; remaining, point and outline counts 0. The outline
// count it had.
int freeMH(st_MH* hole);

// The steps, in the order mergehole calls them.
void findMergePnts(st_MHWORK* w, double d);
void delpoladdnpol(st_MHWORK* w);
void mergpntaddnpnt(st_MHWORK* w);
void checknpolpntIDafterMerge(st_MHWORK* w);
void stickPntToEdg(st_MHWORK* w, st_MH* hole, double d);
// Inserts new point q into the first rebuilt polygon holding new points a and b side by side (0
// when none does, or when its ids cannot grow: the work then failed).
int includeNpntToEdgOfNpol(st_MHWORK* w, int a, int b, int q);
// Inserts edge (q, b) after edge k, which then ends at q (with their boxes when edgeBoxes is had).
int includeitempNedg(st_MHWORK* w, int k, int q);
void refresh_fix_Npol(st_MHWORK* w, st_MH* hole);
