/*
 * Grows, trims, reorders and searches plain C arrays, and keeps integers in circular doubly linked
 * rings. A function that may allocate hands back the block to use from then on: a new one with the
 * old freed, or the given one when memory or an argument fails, so the caller must store the
 * result and drop its old pointer. Arrays grown by one, in blocks of 16 or by an explicit capacity
 * have different rules for their room, and a caller must keep to one of them. Templates in the
 * unnamed namespace do the shared work behind typed public functions.
 */
#include "hosts/lightwave/classic/legacy/arrays_old.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
// Grow by one: v appended to a new block of n + 1; at n 0 a given block is freed.
template <class T>
T* AppendByOne(T* a, int n, const T& v)
{
    // The given pointer coming back means that nothing was appended; callers that hold a count
    // rely on this to decide whether to raise it.
    if (n < 0 || n == INT_MAX) return a;
    T* b = LegacyCalloc<T>(n + 1);
    if (!b) return a;
    if (a && n > 0) std::memcpy(static_cast<void*>(b), a, std::size_t(n) * sizeof(T));
    b[n] = v;
    std::free(a);
    return b;
}

// Grow by one with v at i.
template <class T>
T* InsertByOne(T* a, int n, int i, const T& v)
{
    // i equal to n is allowed and appends; a null array is accepted only while n is 0.
    if (n < 0 || n == INT_MAX || i < 0 || i > n || (n > 0 && !a)) return a;
    T* b = LegacyCalloc<T>(n + 1);
    if (!b) return a;
    if (i > 0) std::memcpy(static_cast<void*>(b), a, std::size_t(i) * sizeof(T));
    b[i] = v;
    if (n > i) std::memcpy(static_cast<void*>(b + i + 1), a + i, std::size_t(n - i) * sizeof(T));
    std::free(a);
    return b;
}

// Blocks of 16, each growth a new zeroed block with the old elements copied.
template <class T>
T* AppendBy16Copy(T* a, int* n, const T& v)
{
    if (!n || *n < 0 || *n > INT_MAX - 16) return a;
    // No capacity is stored: a count divisible by 16 is taken to mean a full block. At n 16 the
    // block becomes 32, and at n 17 there is room by this rule, so the array must have been grown
    // in blocks of 16 throughout.
    if (*n % 16 == 0) {
        T* b = LegacyCalloc<T>(*n + 16);
        if (!b) return a;
        if (a && *n > 0) std::memcpy(static_cast<void*>(b), a, std::size_t(*n) * sizeof(T));
        std::free(a);
        a = b;
    }
    a[(*n)++] = v;
    return a;
}

template <class T>
T* RemoveAt(T* a, int n, int i)
{
    // Null tells the callers that nothing was removed, and they return n unchanged. On success the
    // block keeps its size and the old last element remains behind the new end.
    if (!a || i < 0 || i >= n) return nullptr;
    std::memmove(static_cast<void*>(a + i), a + i + 1, std::size_t(n - i - 1) * sizeof(T));
    return a;
}

template <class T>
void Reverse(T* a, int n)
{
    if (a && n > 1) std::reverse(a, a + n);
}

template <class T>
void FlipTail(T* a, int n)
{
    // Element 0 stays and the rest turn round: 0 1 2 3 becomes 0 3 2 1, the same loop walked the
    // other way from the same start. With two elements that changes nothing.
    if (a && n > 2) std::reverse(a + 1, a + n);
}

// For each place j and each later place k, t[k] < t[j] exchanges the keys and the companions.
template <class T>
void ExchangeSort(T* c, double* t, int n)
{
    if (!c || !t) return;
    for (int j = 0; j + 1 < n; ++j)
        for (int k = j + 1; k < n; ++k)
            if (t[k] < t[j]) {
                std::swap(t[j], t[k]);
                // Equal keys are not kept in order: keys 2 2 1 with companions a b c become 1 2 2
                // with c b a, as the exchange carries a past b.
                std::swap(c[j], c[k]);
            }
}

// Ids are compared as numbers, since the order of unrelated pointers is not defined by the
// language.
std::uintptr_t Address(LwPntID id) { return reinterpret_cast<std::uintptr_t>(id); }

st_StackInt* NewNode(int v)
{
    st_StackInt* node = LegacyCalloc<st_StackInt>(1);
    if (node) {
        node->value = v;
        // A single node is a ring of one, so insertion and counting need no case for a missing
        // neighbour.
        node->next = node->prev = node;
    }
    return node;
}

template <class F>
st_StackInt* MakeRing(int n, F value)
{
    if (n <= 0) return nullptr;
    st_StackInt* head = NewNode(value(0));
    for (int j = 1; head && j < n; ++j)
        if (!includeStackInt(head, value(j))) {
            // A ring that could not be completed is freed whole, so the caller gets all n values
            // or null.
            freeStackInt(head);
            return nullptr;
        }
    return head;
}
}  // namespace

int* createArray123INT(int n) { return createArrayX23INT(0, n); }

int* createArrayX23INT(int a, int n)
{
    int* b = LegacyCalloc<int>(n);
    // The values start at a: a 5 and n 3 give 5 6 7. createArray123INT therefore starts at 0, not
    // 1.
    for (int j = 0; b && j < n; ++j) b[j] = a + j;
    return b;
}

PNTPNTID* createArray123PNTPNTID(const LwPntID* ids, int count, int n)
{
    if (count < 0 || n < count || (count > 0 && !ids)) return nullptr;
    PNTPNTID* t = LegacyCalloc<PNTPNTID>(n);
    // Each entry remembers its place in ids, which survives a later sort by id. The table comes
    // out in the order of ids, while binstrom needs it ascending by address. Entries from count up
    // to n stay as allocated.
    for (int j = 0; t && j < count; ++j) t[j] = PNTPNTID{j, ids[j]};
    return t;
}

int* additempint(int* a, int* n, int v)
{
    if (!n) return a;
    int* b = AppendByOne(a, *n, v);
    if (b != a) ++*n;
    return b;
}

double* additempdouble(double* a, int* n, double v)
{
    if (!n) return a;
    double* b = AppendByOne(a, *n, v);
    if (b != a) ++*n;
    return b;
}

// The count is not passed by reference here or in additempLWPolID, so the caller raises its own,
// and only when the pointer returned differs from a.
LwPntID* additempLWPntID(LwPntID* a, int n, LwPntID id) { return AppendByOne(a, n, id); }

LwPolID* additempLWPolID(LwPolID* a, int n, LwPolID id) { return AppendByOne(a, n, id); }

int* additempint16(int* a, int* n, int v)
{
    if (!n || *n < 0 || *n > INT_MAX - 16) return a;
    // At count 0 a given block is replaced, not reused, because its size is unknown.
    if (*n == 0) {
        int* b = LegacyCalloc<int>(16);
        if (!b) return a;
        std::free(a);
        a = b;
    } else if (*n % 16 == 0) {
        int* b = LegacyRealloc(a, *n, *n + 16);
        if (!b) return a;
        a = b;
    }
    a[(*n)++] = v;
    return a;
}

double* additempdouble16(double* a, int* n, double v) { return AppendBy16Copy(a, n, v); }

Vec3<double>* additempVector16(Vec3<double>* a, int* n, const Vec3<double>& v) { return AppendBy16Copy(a, n, v); }

Vec3<double>* addItemToArrayVector(Vec3<double>* a, int* n, int* cap, const Vec3<double>& v, int step)
{
    if (!n || !cap || *n < 0 || *cap < *n) return a;
    if (step < 1) step = 1;
    // Unlike the blocks of 16, the room is kept in cap: n 8 and cap 8 with step 4 grow to 12, and
    // the next three appends allocate nothing.
    if (*n == *cap) {
        if (*cap > INT_MAX - step) return a;
        Vec3<double>* b;
        if (*cap == 0) {
            b = LegacyCalloc<Vec3<double>>(step);
            if (b) std::free(a);
        } else {
            b = LegacyRealloc(a, *cap, *cap + step);
        }
        if (!b) return a;
        a = b;
        *cap += step;
    }
    a[(*n)++] = v;
    return a;
}

int* addarrayint16(int* a, int* na, int* b, int* nb)
{
    // The limit leaves space for rounding the total up to a multiple of 16 without overflow.
    if (!na || !nb || *na < 0 || *nb < 0 || *na > INT_MAX - 15 - *nb) return a;
    if ((*na > 0 && !a) || (*nb > 0 && !b)) return a;
    const int total = *na + *nb;
    int* c = nullptr;
    if (total > 0) {
        // Rounded up so that additempint16 can go on appending: 5 and 12 make 17, which gets room
        // for 32.
        c = LegacyCalloc<int>((total + 15) / 16 * 16);
        if (!c) return a;
        if (*na > 0) std::memcpy(c, a, std::size_t(*na) * sizeof(int));
        if (*nb > 0) std::memcpy(c + *na, b, std::size_t(*nb) * sizeof(int));
    }
    // Both inputs are consumed, and an array appended to itself is freed once. The count in nb is
    // not changed, so the caller must stop using b. On the failures above neither block is freed.
    if (b != a) std::free(b);
    std::free(a);
    *na = total;
    return c;
}

int* includeItempint(int* a, int* n, int i, int v)
{
    if (!n) return a;
    const int old = *n;
    int* b = InsertByOne(a, old, i, v);
    if (b != a) ++*n;
    return b;
}

LwPntID* includeItempLWPntID(LwPntID* a, int n, int i, LwPntID id) { return InsertByOne(a, n, i, id); }

int* includeItempIntStatic(int* a, int* n, int i, int v)
{
    if (!a || !n || *n < 0 || i < 0 || i > *n) return a;
    // Works in place and never allocates: the caller must have room for n + 1 elements.
    std::memmove(a + i + 1, a + i, std::size_t(*n - i) * sizeof(int));
    a[i] = v;
    ++*n;
    return a;
}

int remitempint(int* a, int n, int i) { return RemoveAt(a, n, i) ? n - 1 : n; }

int remitempLWPntID(LwPntID* a, int n, int i) { return RemoveAt(a, n, i) ? n - 1 : n; }

int shrinkArrayInt(int* a, int n)
{
    if (!a || n <= 0) return n < 0 ? n : 0;
    // Later repeats are marked -1 and then squeezed out, so the first of each value keeps its
    // order and any -1 already there goes too: 3 -1 3 5 becomes 3 5 and returns 2.
    for (int j = 0; j < n; ++j) {
        if (a[j] == -1) continue;
        for (int k = j + 1; k < n; ++k)
            if (a[k] == a[j]) a[k] = -1;
    }
    int m = 0;
    for (int j = 0; j < n; ++j)
        if (a[j] != -1) a[m++] = a[j];
    return m;
}

void revArrayInt(int* a, int n) { Reverse(a, n); }
void revArrayVector(Vec3<double>* a, int n) { Reverse(a, n); }
void reverseArrayVector(Vec3<double>* a, int n) { Reverse(a, n); }
// Turns the whole array, element 0 included, unlike the other flipnorm functions, which keep the
// first element.
void flipnormArrayEdge(Vec3<double>* a, int n) { Reverse(a, n); }

void reverseArrayVector2D(Vec3<double>* a, int n)
{
    if (!a) return;
    for (int j = 0, k = n - 1; j < k; ++j, --k) {
        // Only x and y change places; each z stays at its index.
        std::swap(a[j].x, a[k].x);
        std::swap(a[j].y, a[k].y);
    }
}

void flipnormArrayInt(int* a, int n) { FlipTail(a, n); }
void flipnormArrayLWPntID(LwPntID* a, int n) { FlipTail(a, n); }
void flipnormArrayVector(Vec3<double>* a, int n) { FlipTail(a, n); }

void shiftArrayInt(int* a, int n, int k)
{
    if (!a || n < 2) return;
    // Element j goes to (j + k) mod n: a right rotation by k, done in place.
    const int r = int(((long long)k % n + n) % n);
    if (r) std::rotate(a, a + (n - r), a + n);
}

void sortVectorArrayT(Vec3<double>* v, double* t, int n) { ExchangeSort(v, t, n); }
void sortPntArrayT(int* a, double* t, int n) { ExchangeSort(a, t, n); }
void sortLWPntIDArrayT(LwPntID* ids, double* t, int n) { ExchangeSort(ids, t, n); }

int findMaxXitemArrayVector(const Vec3<double>* v, int n)
{
    if (!v || n <= 0) return -1;
    int best = 0;
    for (int j = 1; j < n; ++j)
        if (v[j].x > v[best].x) best = j;
    return best;
}

int findMINdouble(const double* a, int n)
{
    // A null or empty array also answers 0, so the caller must check for elements itself;
    // findMaxXitemArrayVector answers -1 instead.
    int best = 0;
    for (int j = 1; a && j < n; ++j)
        if (a[j] < a[best]) best = j;
    return best;
}

int findMAXdouble(const double* a, int n)
{
    int best = 0;
    for (int j = 1; a && j < n; ++j)
        if (a[j] > a[best]) best = j;
    return best;
}

int binstrom(LwPntID id, const PNTPNTID* table, int n)
{
    if (!table || n <= 0) return -1;
    const std::uintptr_t key = Address(id);
    int low = 0, high = n - 1, middle = high / 2;
    while (Address(table[middle].id) != key) {
        // The range has shrunk to one entry that does not match. With addresses 10 20 30 and key
        // 25, the middle 20 moves low to 2, where 30 differs, and the answer is -1. The table must
        // ascend by address.
        if (low >= high) return -1;
        if (key >= Address(table[middle].id)) low = middle + 1;
        else high = middle;
        middle = (low + high) / 2;
    }
    return table[middle].index;
}

st_StackInt* createStackInt(const int* a, int n)
{
    if (!a) return nullptr;
    return MakeRing(n, [a](int j) { return a[j]; });
}

st_StackInt* createStackInt123(int n)
{
    return MakeRing(n, [](int j) { return j; });
}

st_StackInt* includeStackInt(st_StackInt* node, int v)
{
    if (!node) return nullptr;
    st_StackInt* fresh = NewNode(v);
    if (!fresh) return nullptr;
    // The new node goes before the given one. Seen from the head that is the end of the ring,
    // which is how MakeRing keeps its values in order.
    fresh->next = node;
    fresh->prev = node->prev;
    node->prev->next = fresh;
    node->prev = fresh;
    return fresh;
}

void deleteStackInt(st_StackInt* node)
{
    if (!node) return;
    // The caller must take another node first if this was its handle to the ring; for a ring of
    // one nothing is left.
    node->prev->next = node->next;
    node->next->prev = node->prev;
    std::free(node);
}

int countStackInt(const st_StackInt* node)
{
    if (!node) return 0;
    int count = 1;
    for (const st_StackInt* at = node->next; at != node; at = at->next) ++count;
    return count;
}

int* releaseStackInt(st_StackInt* node, int* buf, int* n)
{
    if (!node || !n) return buf;
    const int count = countStackInt(node);
    // n goes in as the room in buf and comes out as the number of values. The ring itself is not
    // freed; that remains for freeStackInt.
    if (count > *n || !buf) {
        if (count > INT_MAX - 16) return buf;
        int* fresh = LegacyCalloc<int>(count + 16);
        if (!fresh) return buf;
        std::free(buf);
        buf = fresh;
    }
    const st_StackInt* at = node;
    for (int j = 0; j < count; ++j, at = at->next) buf[j] = at->value;
    *n = count;
    return buf;
}

void freeStackInt(st_StackInt* node)
{
    if (!node) return;
    // Starts after the given node and frees that one last, so the end test compares with a node
    // that still exists.
    st_StackInt* at = node->next;
    while (at != node) {
        st_StackInt* next = at->next;
        std::free(at);
        at = next;
    }
    std::free(node);
}
