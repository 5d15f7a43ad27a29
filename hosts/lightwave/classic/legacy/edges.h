// The open (border) edges of the mesh held in elements (read with topology) and the search of
// their closed chains, the outlines of holes.
//
// A border edge is an edge that no second polygon shares: an end used by one polygon only, or
// exactly one polygon holding the two points side by side. Edges are numbered in the order the
// polygons and their corners run; a zero-length edge (a repeated neighbour) is no border edge.
//
// edges: the one module-wide record, held from AllocEdges to freeEdges (edgeCount 0 and every
// array null when nothing is held). pntEdges[p] lists the border edges at point p in edge order
// (pntEdgeCount[p] of them, room for 4 at first, then grown by one).
//
// A search path (st_Cesta) is a list of steps: cestaPnts[k] the point step k starts at, cestaEdges[k]
// the edge it takes. Status 0 open, 1 closed at the start point, 2 closed at the inner point of
// step loopStart, 3 given up. The paths of one search form a chain through next, freed with
// freecesta. The search keeps its own stack (no recursion) and gives up past 1000 paths per seed,
// re-seeded searches of a dangling end counted too.
#pragma once

#include "hosts/lightwave/classic/legacy/elementsApi.h"

struct st_EDGES {
    int edgeCount;
    int* pntEdgeCount;
    int (*edgePnts)[2];
    int** pntEdges;
    int* edgeState;  // 0 usable, 2 given up by a search
    int pntTotal;    // the points the per-point arrays were made for
    int edgeRoom;
};

inline st_EDGES edges{};

struct st_Cesta {
    int count;
    int loopStart;
    int* cestaPnts;
    int* cestaEdges;
    int status;
    st_Cesta* next;
    int room;
};

// The paths one seed's search may make before the rest are given up.
inline constexpr int kCestaPathBound = 1000;

// Fills edges from elements (what was held is freed first): 1, or 0 without a reading with
// topology or on an allocation failure (nothing held).
int AllocEdges();
// Frees every array of edges; edgeCount 0.
void freeEdges();
// The point indexes of one hole outline in chain order (a zeroed block of n + 1 ints, the
// caller's), n their count; null with n 0 when there is none or on failure. Calls AllocEdges.
int* findHole(int* n);
// Searches on from path; the last path of the chain, *counter counting the chain's paths.
st_Cesta* solvecesta(st_Cesta* path, int* counter);
// A new open path with copies of path's steps, linked in after prev when prev is given.
st_Cesta* copycesta(const st_Cesta* path, st_Cesta* prev);
// Frees path and every path after it.
void freecesta(st_Cesta* path);
// The longest edge of the closed outline through the n point indexes (positions of elements).
double findLongestEdge(const int* pnts, int n);
// 1 when every stored polygon has three corners or more and a normal at its first corner.
int checkPolygonsOKforFindHole();
// Moves every stored polygon on a border edge into out (after its n entries, grown as needed),
// its polIDs entry then null and its topology entries gone; the new count.
int clearNotVolumePoly(LwPolID*& out, int n);
// Every edge's points inside the per-point arrays and the edge in both points' lists.
bool ValidateEdges(const st_EDGES& e, const char** why);
