// Hole capping: every outline of the cap-hole tool's st_MH closed through editm, a planar outline
// as one polygon, a non-planar one by clipping ears in the order that bends least (or most, in
// MAX mode) against the surface around the hole, within a maximum angle and a processor-time
// limit; the triangles added as they are or merged into planar polygons.
//
// An ear is one node of a circular chain (one node per remaining corner): the triangle of the
// previous, its own and the next corner, scored against the surface normals across its two sides.
// Intervals are runs of consecutive ears that can follow each other. Every chain, interval and
// face array is made and freed within capHole. An outline whose size or corner indexes fall
// outside the buffer's arrays is left uncapped.
#pragma once

#include "core/foundation/VEC.h"
#include "hosts/lightwave/classic/legacy/mergehole.h"

struct st_CAPHOLETOOLDATA;

struct st_TRIANGLE {
    int index;  // the corner's position in the outline
    int prevPoint, point, nextPoint;
    double angleIn, angleOut;  // to normalIn, normalOut (in MAX mode their distance from the maximum)
    double minAngle;           // the ear's score
    Vec3<double> normalIn, normalOut;
    Vec3<double> normal;
    int hasNormal;
    int belowMax;   // both raw angles below the maximum
    int joinsPrev;  // 1 yes, 0 no, -1 unknown
    int joinsNext;
    int interval;
    int isFree;  // the closing side crosses no nearby outline side
    st_TRIANGLE* next;
    st_TRIANGLE* prev;
};

struct st_INTERVAL_cap {
    int count;
    st_TRIANGLE* first;
    st_TRIANGLE* last;
};

struct st_faceT {
    int a, b, c;
    double score;
};

struct st_CHAINS {
    st_INTERVAL_cap* intervals;
    int leftEnd, rightEnd;
    int intervalCount;
    double bestScore, currentScore;
    st_faceT* bestFaces;
    st_faceT* currentFaces;
    st_faceT* trialFaces;
    int bestCount, currentCount;
};

// The processor-time source in seconds (std::clock() / CLOCKS_PER_SEC by default); installing one
// answers the previous one. Null restores the default.
using CapClock = double (*)();
CapClock SetCapClock(CapClock source);

void capHole(st_CAPHOLETOOLDATA* record);

// ---- chains and intervals ----
st_TRIANGLE* allocT(st_CAPHOLETOOLDATA* record, st_MH* mh, int* n, int outline);
st_TRIANGLE* copyT(st_TRIANGLE* node, int n);
void freeT(st_TRIANGLE* node, int n);
int setIntervalsInChainT(st_TRIANGLE* first, int n);
void SetIfromChainT(st_TRIANGLE* node, int n, st_INTERVAL_cap* intervals, int m);
void clearI(st_INTERVAL_cap* intervals, int m);
int checkIcount(st_TRIANGLE* node, int n);

// ---- ear tests ----
void intersectT(st_CAPHOLETOOLDATA* record, st_TRIANGLE* node, int n);
void intersectTtoFirst(st_CAPHOLETOOLDATA* record, st_TRIANGLE* node, st_TRIANGLE* initial, int n);
void setpodm2(st_MH* mh, st_TRIANGLE* node);
int checkpodm3(st_MH* mh, st_TRIANGLE* node);

// Clips ears inside interval i; flags: 1 the right end used up (or the outline finished), 2 the
// left end used up. ends holds the left and right end intervals.
int CapI(st_CAPHOLETOOLDATA* record, st_TRIANGLE* initial, st_TRIANGLE** head, st_MH* mh, st_faceT* faces,
         int* faceCount, st_INTERVAL_cap* intervals, int intervalCount, const int* ends, int i, int* remaining, int n);
void solvebestFACET(st_CHAINS* chains);
double sumFACETaray(const st_faceT* faces, int count);
void copyFACET(st_faceT* dst, const st_faceT* src, int count);

// ---- output ----
void faceTtoPoly(st_MH* mh, const st_faceT* faces, int* count);
void faceToPlanarPoly(st_MH* mh, const st_faceT* faces, int* count, double tolerance);
// Merges triangle (a, b, c), a being poly[at], into the polygon of *size corners (room for one
// more); 1 when joined.
int joinFaceNpol(int* poly, int* size, int a, int b, int c, int at);
