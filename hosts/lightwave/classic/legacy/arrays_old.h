// The older geometry routines' plain heap arrays: create, append, insert, remove, reverse, rotate,
// sort and search arrays of int, double, Vec3<double>, point ids and polygon ids, and rings of
// ints.
//
// Blocks and counts:
// - An array is a bare block from malloc/calloc/realloc (through ArrayAllocate, so that tests can
//   plan a failure), released with free; its count is an int the caller holds. A helper that may
//   replace the block returns the block to keep: the caller stores it in place of the old one.
// - Growth policies, each by its own helpers:
//   * grow by one (additempint, additempdouble, additempLWPntID, additempLWPolID, includeItempint,
//     includeItempLWPntID): a new zeroed block of count + 1, the old elements copied, the old
//     block freed;
//   * blocks of 16 (additempint16, additempdouble16, additempVector16): the block grows only at
//     counts 0, 16, 32 ..., by 16 elements (additempint16 reallocates, the others copy into a new
//     zeroed block), otherwise the value is written in place;
//   * caller's step (addItemToArrayVector): the caller holds a capacity beside the count.
// - At count 0 every appending and inserting helper frees a non-null block it is given (a block a
//   removal emptied would leak otherwise) and starts a new one.
// - When a block cannot be had, the helper changes nothing: it returns the block it was given and
//   leaves the count (and capacity) as they were. A bad position or a negative count is refused
//   the same way.
// - The removals, reversals, rotation and sorts work in place and never allocate.
//
// Rings: st_StackInt nodes, allocated zeroed one by one, form a circular doubly linked ring; the
// node a creator returns is the ring's head (its first value).
//
// Point ids are compared as unsigned addresses (PNTPNTID tables are sorted that way, binstrom
// searches them).
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/foundation/ArrayFunction.h"
#include "core/foundation/VEC.h"
#include "standins/lightwave/LwMeshEdit.h"

// A point's place in the caller's point array and its id.
struct PNTPNTID {
    int index;
    LwPntID id;
};

// One node of a ring of ints.
struct st_StackInt {
    int value;
    st_StackInt* next;
    st_StackInt* prev;
};

// A zeroed block of n > 0 elements (null for n <= 0, an overflowing size or a failed allocation).
template <class T>
T* LegacyCalloc(int n)
{
    if (n <= 0 || std::size_t(n) > SIZE_MAX / sizeof(T)) return nullptr;
    void* p = ArrayAllocate(nullptr, std::size_t(n) * sizeof(T), false);
    if (p) std::memset(p, 0, std::size_t(n) * sizeof(T));
    return static_cast<T*>(p);
}

// The block resized to n > 0 elements (a null block is allocated); the elements past old (the
// count it held) zeroed. Null on failure, the block then untouched.
template <class T>
T* LegacyRealloc(T* a, int old, int n)
{
    if (n <= 0 || std::size_t(n) > SIZE_MAX / sizeof(T)) return nullptr;
    T* p = static_cast<T*>(ArrayAllocate(a, std::size_t(n) * sizeof(T), a != nullptr));
    if (p && n > old) {
        const int from = old < 0 ? 0 : old;
        std::memset(static_cast<void*>(p + from), 0, std::size_t(n - from) * sizeof(T));
    }
    return p;
}

// ---- creating ----
// 0, 1, ..., n - 1 (null for n <= 0 or on failure).
int* createArray123INT(int n);
// a, a + 1, ..., a + n - 1 (null for n <= 0 or on failure).
int* createArrayX23INT(int a, int n);
// n pairs: the first count hold (j, ids[j]), the rest zero. Null for n < count, count < 0 or on
// failure.
PNTPNTID* createArray123PNTPNTID(const LwPntID* ids, int count, int n);

// ---- appending and inserting (each returns the block to keep) ----
int* additempint(int* a, int* n, int v);
double* additempdouble(double* a, int* n, double v);
// The count is the caller's to increase.
LwPntID* additempLWPntID(LwPntID* a, int n, LwPntID id);
LwPolID* additempLWPolID(LwPolID* a, int n, LwPolID id);
// Blocks of 16.
int* additempint16(int* a, int* n, int v);
double* additempdouble16(double* a, int* n, double v);
Vec3<double>* additempVector16(Vec3<double>* a, int* n, const Vec3<double>& v);
// Caller's step (below 1 taken as 1): a full block (n equal to cap) grows by step.
Vec3<double>* addItemToArrayVector(Vec3<double>* a, int* n, int* cap, const Vec3<double>& v, int step);
// a's elements then b's in a new zeroed block of na + nb rounded up to 16; a and b are freed, na
// becomes na + nb, nb stays. Two empty arrays give null (both freed). On failure nothing changes.
int* addarrayint16(int* a, int* na, int* b, int* nb);
// v inserted at i (0 to n), the elements from i on one place up.
int* includeItempint(int* a, int* n, int i, int v);
// The count is the caller's to increase.
LwPntID* includeItempLWPntID(LwPntID* a, int n, int i, LwPntID id);
// In place: the caller guarantees room for n + 1 elements.
int* includeItempIntStatic(int* a, int* n, int i, int v);

// ---- removing (in place; the new count, n itself for an i outside 0 to n - 1) ----
int remitempint(int* a, int n, int i);
int remitempLWPntID(LwPntID* a, int n, int i);
// Every later repeat of a value, and every -1, squeezed out in order; the new count.
int shrinkArrayInt(int* a, int n);

// ---- reordering (in place) ----
void revArrayInt(int* a, int n);
void revArrayVector(Vec3<double>* a, int n);
void reverseArrayVector(Vec3<double>* a, int n);
void flipnormArrayEdge(Vec3<double>* a, int n);
// Reverses the x and y components only; each element's z stays at its place.
void reverseArrayVector2D(Vec3<double>* a, int n);
// Element 0 kept, elements 1 to n - 1 reversed.
void flipnormArrayInt(int* a, int n);
void flipnormArrayLWPntID(LwPntID* a, int n);
void flipnormArrayVector(Vec3<double>* a, int n);
// Element j moves to place ((j + k) mod n), for any k.
void shiftArrayInt(int* a, int n, int k);

// ---- sorting by the key array t (ascending; an exchange sort, not stable) ----
void sortVectorArrayT(Vec3<double>* v, double* t, int n);
void sortPntArrayT(int* a, double* t, int n);
void sortLWPntIDArrayT(LwPntID* ids, double* t, int n);

// ---- searching ----
// The first largest x; -1 for n <= 0.
int findMaxXitemArrayVector(const Vec3<double>* v, int n);
// The first smallest or largest value; 0 for n below 2.
int findMINdouble(const double* a, int n);
int findMAXdouble(const double* a, int n);
// The index stored with id in a table sorted by id; -1 when the id is not there.
int binstrom(LwPntID id, const PNTPNTID* table, int n);

// ---- rings of ints ----
// A ring of a[0] to a[n - 1]; null for n <= 0 or on failure (nothing left allocated).
st_StackInt* createStackInt(const int* a, int n);
st_StackInt* createStackInt123(int n);
// A new node of v linked in just before node (for the head: at the ring's end); null for a null
// node or on failure.
st_StackInt* includeStackInt(st_StackInt* node, int v);
// Unlinks node and frees it.
void deleteStackInt(st_StackInt* node);
// The ring's values from node on into buf, n set to their count; a ring longer than n first
// replaces buf (freed) by a new zeroed block of count + 16. A null ring, or a failed allocation,
// returns buf with n unchanged.
int* releaseStackInt(st_StackInt* node, int* buf, int* n);
// Frees every node of the ring.
void freeStackInt(st_StackInt* node);
// The ring's node count (0 for null).
int countStackInt(const st_StackInt* node);
