/*
 * Checks and repairs polygons held as lists of point indexes, and sends the results to the host
 * through editm. The row functions near the end take a polygon from elements and replace or remove
 * it. addFaceFix inserts points where edges cross, addFaceNonIntersectFix then drops coinciding
 * corners and cracks, and SplitIslands cuts a polygon that meets a point twice into separate loops
 * collected in an st_MESH. The split keeps its loops, parts and work count in one st_FIXHI, whose
 * failed and capped flags stop its steps. A polygon's normal is read at its first corner, so
 * several steps rotate the list.
 */
#include "hosts/lightwave/classic/legacy/polygons.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/foundation/ArrayFunction.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/geometry_common.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"

namespace {
using V3 = Vec3<double>;
using V2 = Vec2<double>;
constexpr double kHalfPi = VEC_PI / 2;

// Brings negative indexes into 0..n-1 too: Wrap(-1, 5) is (-1 + 5) % 5 = 4, where % alone would
// leave -1. n must not be 0.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

// With ids, two different indexes are the same point when their host ids are equal; without ids
// the indexes themselves must be equal. The repeat, crack and split tests below all rest on this.
bool SamePoint(const LwPntID* ids, int a, int b) { return ids ? ids[a] == ids[b] : a == b; }

// The unnormalised corner product v x u, zero for a straight corner.
V3 CornerProduct(const V3& prev, const V3& cur, const V3& next)
{
    // Both sides run away from cur, so an angle of exactly pi is a straight corner and 0 a folded
    // one; neither spans a plane. The product keeps its length, which alignPolyToNormal tests.
    const V3 u = prev - cur, v = next - cur;
    const double a = u.Angle(v);
    if (a == VEC_PI || a == 0) return V3(0, 0, 0);
    return v.Cross(u);
}

// The corners' coordinates in the polygon's corner frame (the plane frame of its first, second
// and last corners), in corner order; null on failure.
V3* CornerPlane(const V3* points, const int* idx, int n)
{
    V3* corners = LegacyCalloc<V3>(n);
    if (!corners) return nullptr;
    for (int k = 0; k < n; ++k) corners[k] = points[idx[k]];
    V3* plane = createArrayPos2D(corners, n);
    std::free(corners);
    return plane;
}

// The signed angle sum's verdict over n plane positions given by at(k).
template <class At>
int Clockwise(int n, At at)
{
    if (n < 1) return 0;
    double sum = 0;
    for (int j = 0; j < n; ++j) {
        const V2 q0 = at(j), q1 = at((j + 1) % n), q2 = at((j + 2) % n);
        const V2 e1 = q1 - q0, e2 = q2 - q1;
        const double cross = e1.x * e2.y - e1.y * e2.x;
        // A right turn adds its angle, a left turn takes it off, and a straight step counts
        // nothing. For (0,0), (0,1), (1,1), (1,0) the first cross is 0*0 - 1*1 = -1, and four
        // quarter turns sum to 2 pi, so the answer is 1. The reversed list sums to -2 pi and
        // answers 0.
        if (cross < 0) sum += e1.Angle(e2);
        else if (cross > 0) sum -= e1.Angle(e2);
    }
    return sum > 0 ? 1 : 0;
}

bool IndexesInside(const int* idx, int n, int pointTotal)
{
    for (int k = 0; k < n; ++k)
        if (idx[k] < 0 || idx[k] >= pointTotal) return false;
    return true;
}

int* CopyInts(const int* a, int n)
{
    int* out = LegacyCalloc<int>(n);
    if (out && a) std::memcpy(out, a, std::size_t(n) * sizeof(int));
    return out;
}
}  // namespace

// ---- queries ----

int checkPolygonNormal(const Vec3<double>& prev, const Vec3<double>& cur, const Vec3<double>& next, Vec3<double>* out)
{
    // out is left as it was when the corner is straight or folded, so a caller that goes on
    // regardless sets it to zero first, as isplanar does. With prev (1,0,0), cur (0,0,0) and next
    // (0,1,0) the result is (0,0,-1).
    const V3 u = prev - cur, v = next - cur;
    const double a = u.Angle(v);
    if (a == VEC_PI || a == 0) return 0;
    const V3 w = v.Cross(u);
    const double l = w.Length();
    // The negated test also catches a NaN length, which would otherwise be divided by.
    if (!(l > 0)) {
        if (out) *out = V3(0, 0, 0);
        return 0;
    }
    if (out) *out = w / l;
    return 1;
}

int check_ORIENTAION_POLY_in2D(const Vec2<double>* plane, const int* idx, int n)
{
    if (!plane || !idx) return 0;
    return Clockwise(n, [&](int k) { return plane[idx[k]]; });
}

int check_ORIENTAION_POLY_in3D(const Vec3<double>* points, const int* idx, int n)
{
    if (!points || !idx || n < 1) return 0;
    V3* plane = CornerPlane(points, idx, n);
    if (!plane) return 0;
    const int answer = Clockwise(n, [&](int k) { return V2(plane[k].x, plane[k].y); });
    std::free(plane);
    return answer;
}

int isplanar(const Vec3<double>* points, const int* idx, int n, double tolerance)
{
    // The first pass takes the first corner that has a normal as reference, the second measures
    // the corners against it. tolerance is in radians. Fewer than three corners, or nothing but
    // straight ones, answers 0.
    if (!points || !idx || n < 3) return 0;
    V3 ref(0, 0, 0);
    bool haveRef = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = 0; j < n; ++j) {
            V3 nrm(0, 0, 0);
            checkPolygonNormal(points[idx[j]], points[idx[(j + 1) % n]], points[idx[(j + 2) % n]], &nrm);
            if (pass == 0) {
                if (!(nrm == V3(0, 0, 0))) {
                    ref = nrm;
                    haveRef = true;
                    break;
                }
                continue;
            }
            const double a = nrm.Angle(ref);
            if (a == -1) continue;
            // The normal at a concave corner points the opposite way, so angles past a quarter
            // turn are folded back: 179 degrees from the reference counts as 1 degree off the
            // plane.
            const double dev = a > kHalfPi ? VEC_PI - a : a;
            if (dev > tolerance) return 0;
        }
        if (!haveRef) return 0;
    }
    return 1;
}

int checkRepeatedPntInPolygon(const LwPntID* ids, const int* idx, int n)
{
    // Compares the corners pair by pair, so the cost grows with the square of n. The split uses
    // the answer to leave early when nothing repeats and, through RepeatsPoint, to tell a finished
    // loop from one that needs another cut.
    if (!idx) return 0;
    for (int j = 0; j < n; ++j)
        for (int k = j + 1; k < n; ++k)
            if (SamePoint(ids, idx[j], idx[k])) return 1;
    return 0;
}

int checkMergePnt()
{
    // Equality is exact here, without a merge distance. Too few points, missing positions and a
    // failed allocation all answer 0.
    const int n = elements.pntCount;
    if (!elements.pntPos || n < 2) return 0;
    // One sort of the positions without NaN (a NaN equals nothing), then neighbours compared.
    V3* sorted = LegacyCalloc<V3>(n);
    if (!sorted) return 0;
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const V3& p = elements.pntPos[i];
        if (!std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z)) sorted[m++] = p;
    }
    // Ordering by x, then y, then z puts equal positions side by side, so comparing neighbours is
    // enough. A NaN left in the list would also break the strict ordering that std::sort requires.
    std::sort(sorted, sorted + m, [](const V3& a, const V3& b) {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    });
    int found = 0;
    for (int i = 1; i < m && !found; ++i) found = sorted[i] == sorted[i - 1] ? 1 : 0;
    std::free(sorted);
    return found;
}

// ---- cleaning ----

int alignPolyToNormal(const Vec3<double>* points, int* idx, int n, const Vec3<double>& normal)
{
    // Brings the corner picked below to the front and turns the list round when that corner faces
    // away from normal. A zero normal or a list under three corners leaves idx unchanged and
    // answers 0.
    if (!points || !idx || n < 3 || normal == V3(0, 0, 0)) return 0;
    double best = kHalfPi;
    int pick = 0;
    for (int i = 0; i < n; ++i) {
        const V3 c = CornerProduct(points[idx[n - 1]], points[idx[0]], points[idx[1]]);
        // Each round tests the corner in front and moves the list on by one, so n rounds bring
        // back the first order. pick counts steps from that order, and one shift by pick puts the
        // chosen corner in front.
        shiftArrayInt(idx, n, 1);
        // A corner with a shorter product is too thin to give a direction. When no corner is
        // picked, pick stays 0 and the order is kept.
        if (c.Length() >= 1e-10) {
            const double a = c.Angle(normal);
            const double dev = a <= kHalfPi ? a : a - kHalfPi;
            if (dev < best) {
                best = dev;
                pick = i;
            }
        }
    }
    shiftArrayInt(idx, n, pick);
    const V3 c = CornerProduct(points[idx[n - 1]], points[idx[0]], points[idx[1]]);
    if (!(c.Length() > 0)) return 0;
    if (c.Angle(normal) > kHalfPi) flipnormArrayInt(idx, n);
    return 1;
}

namespace {
// The tolerance holds for each axis alone, so it is a small box and not a distance. A NaN
// coordinate fails the comparison and coincides with nothing.
bool Coincide(const V3& a, const V3& b)
{
    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10 && std::fabs(a.z - b.z) <= 1e-10;
}
}  // namespace

// Gives coinciding corners the index of the earliest one without shortening the list: {4, 7, 9}
// with point 9 on point 4 becomes {4, 7, 4}. fixPolygonCracks and the split work on the repeats
// made here, so this has to run before them.
void mergePolyPoints(const Vec3<double>* points, int* idx, int n)
{
    if (!points || !idx) return;
    for (int j = 0; j + 1 < n; ++j)
        for (int k = j + 1; k < n; ++k)
            if (Coincide(points[idx[j]], points[idx[k]])) idx[k] = idx[j];
}

int mergePolyPointspntID(const LwPntID* ids, const Vec3<double>* points, int* idx, int n)
{
    // ids is read by corner position but points through idx, so idx must still be the plain
    // numbering that mergePolygonsPoints passes.
    if (!ids || !points || !idx) return 0;
    int changed = 0;
    // Pairs that already share an id or an index are left out, so the answer is 1 only when this
    // call merged something, and the caller rebuilds the polygon on that answer.
    for (int j = 0; j + 1 < n; ++j)
        for (int k = j + 1; k < n; ++k)
            if (ids[j] != ids[k] && idx[k] != idx[j] && Coincide(points[idx[j]], points[idx[k]])) {
                idx[k] = idx[j];
                changed = 1;
            }
    return changed;
}

int fixPolygonCracks(const LwPntID* ids, int* idx, int* n)
{
    // Shortens the list in place and returns the number of repairs. A list left with fewer than
    // three corners gets length 0, so the caller has to look at n as well as at the count.
    if (!idx || !n || *n < 3) return 0;
    int m = *n;
    int fixes = 0;
    auto same = [&](int a, int b) { return SamePoint(ids, idx[Wrap(a, m)], idx[Wrap(b, m)]); };
    // Drops a corner equal to the one after it, the last being followed by the first. Going down
    // from the end keeps the positions still to be visited valid: {5, 5, 6, 7} loses position 0
    // and becomes {5, 6, 7}.
    for (int k = m - 1; k >= 0 && m > 1; --k)
        if (k < m && same(k, k + 1)) {
            m = remitempint(idx, m, k);
            ++fixes;
        }
    bool found = true;
    // A spike is a run that goes out to corner c and comes back over the same points. Removing one
    // can bring another to light, so the scan is repeated until it finds none or fewer than four
    // corners are left.
    while (found && m >= 4) {
        found = false;
        int* marks = LegacyCalloc<int>(m);
        if (!marks) break;
        for (int c = 0; c < m;) {
            if (!same(c - 1, c + 1)) {
                ++c;
                continue;
            }
            int d = 1;
            bool differs = false;
            // d is how far the two sides of c match. The bound keeps the 2d + 3 positions from c -
            // d - 1 to c + d + 1 distinct on the ring, so the sides cannot run into each other.
            while (2 * d + 3 <= m) {
                if (!same(c - d - 1, c + d + 1)) {
                    differs = true;
                    break;
                }
                ++d;
            }
            // In {1, 2, 3, 2, 4, 5} the tip is c = 2: both neighbours are 2 and the next pair, 1
            // and 4, differs, so d = 1 and positions 1 and 2 are marked, leaving {1, 2, 4, 5}.
            // When no differing pair is met, one mark fewer is set: {1, 2, 3, 2} has tips at 0 and
            // 2, shrinks to {2, 2} and ends with length 0.
            const int from = differs ? c - d : c - d + 1;
            for (int p = from; p <= c + d - 1; ++p) marks[Wrap(p, m)] = 1;
            ++fixes;
            found = true;
            c += d + 1;
        }
        // The marks are positions in the unshortened list, so removal goes from the highest down.
        for (int p = m - 1; p >= 0; --p)
            if (marks[p]) m = remitempint(idx, m, p);
        std::free(marks);
    }
    *n = m < 3 ? 0 : m;
    return fixes;
}

int fixDegeneratePoly(int* idx, const Vec3<double>* points, int n)
{
    // Only rotates, so the winding stays as it was, and stops at the first corner in front that
    // has a normal. 0 means that no corner has one, as when the points lie on one line.
    if (!idx || !points || n < 3) return 0;
    for (int t = 0; t <= n; ++t) {
        V3 out;
        if (checkPolygonNormal(points[idx[n - 1]], points[idx[0]], points[idx[1]], &out)) return 1;
        shiftArrayInt(idx, n, 1);
    }
    return 0;
}

// ---- polygon lists ----

st_MESH* allocmesh(int capacity)
{
    // A capacity of 0 or less gives a list without arrays, which addpolytomesh grows on demand.
    // freemesh empties the list but does not free the struct, which the caller releases
    // afterwards.
    st_MESH* m = LegacyCalloc<st_MESH>(1);
    if (!m || capacity <= 0) return m;
    m->flags = LegacyCalloc<int>(capacity);
    m->polys = LegacyCalloc<int*>(capacity);
    m->sizes = LegacyCalloc<int>(capacity);
    if (!m->flags || !m->polys || !m->sizes) {
        freemesh(m);
        std::free(m);
        return nullptr;
    }
    m->capacity = capacity;
    return m;
}

int addpolytomesh(st_MESH* mesh, const int* idx, int n, int flag, int grow)
{
    // Stores a copy, so idx stays the caller's. An empty polygon is allowed and kept as a null
    // list of size 0. When the answer is 0 the count has not moved.
    if (!mesh || n < 0 || (n > 0 && !idx)) return 0;
    if (mesh->count >= mesh->capacity) {
        const int step = grow < 1 ? 1 : grow;
        if (mesh->capacity > INT_MAX - step) return 0;
        const int cap = mesh->capacity + step;
        // Each grown block is stored at once, because the old pointer is no longer valid after the
        // realloc even if a later one fails.
        int* flags = LegacyRealloc(mesh->flags, mesh->capacity, cap);
        if (flags) mesh->flags = flags;
        int** polys = flags ? LegacyRealloc(mesh->polys, mesh->capacity, cap) : nullptr;
        if (polys) mesh->polys = polys;
        int* sizes = polys ? LegacyRealloc(mesh->sizes, mesh->capacity, cap) : nullptr;
        if (!sizes) return 0;  // the grown blocks are kept, the capacity stays
        mesh->sizes = sizes;
        mesh->capacity = cap;
    }
    int* copy = nullptr;
    if (n > 0 && !(copy = CopyInts(idx, n))) return 0;
    // The flags may be released by a split: they are then not kept.
    if (mesh->flags) mesh->flags[mesh->count] = flag;
    mesh->polys[mesh->count] = copy;
    mesh->sizes[mesh->count] = n;
    ++mesh->count;
    return 1;
}

int addstacktomesh(st_MESH* mesh, st_StackInt* ring, int flag, int grow)
{
    if (!mesh || !ring) return 0;
    // The ring is flattened into a buffer that is freed here, since addpolytomesh copies it. A
    // null buffer is a failure only while the ring holds entries; an empty ring becomes an empty
    // polygon.
    int n = 0;
    int* buf = releaseStackInt(ring, nullptr, &n);
    if (!buf && countStackInt(ring) > 0) return 0;
    const int ok = addpolytomesh(mesh, buf, n, flag, grow);
    std::free(buf);
    return ok;
}

void freemesh(st_MESH* mesh)
{
    // normal is left alone, and with its pointers and counts cleared the list can be filled anew
    // or emptied again. SplitIslands relies on this before it fills the caller's list.
    if (!mesh) return;
    if (mesh->polys)
        for (int i = 0; i < mesh->count; ++i) std::free(mesh->polys[i]);
    std::free(mesh->polys);
    std::free(mesh->sizes);
    std::free(mesh->flags);
    mesh->polys = nullptr;
    mesh->sizes = nullptr;
    mesh->flags = nullptr;
    mesh->capacity = 0;
    mesh->count = 0;
}

bool ValidateMesh(const st_MESH& mesh, int pointTotal, const char** why)
{
    // why, when given, is pointed at a fixed text that nobody has to free. The arrays are checked
    // before entries are read through them; flags is not asked for, because a split releases it.
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (mesh.count < 0 || mesh.capacity < 0 || mesh.count > mesh.capacity) return fail("count outside the capacity");
    if (mesh.capacity > 0 && (!mesh.polys || !mesh.sizes)) return fail("a list without its arrays");
    for (int i = 0; i < mesh.count; ++i) {
        if (mesh.sizes[i] < 0) return fail("a negative size");
        if (mesh.sizes[i] > 0 && !mesh.polys[i]) return fail("a size without its list");
        for (int k = 0; k < mesh.sizes[i]; ++k)
            if (mesh.polys[i][k] < 0 || mesh.polys[i][k] >= pointTotal) return fail("an index outside the points");
    }
    return true;
}

// ---- the island split ----

namespace {
bool Same(const st_FIXHI* f, int a, int b) { return SamePoint(f->ids, a, b); }
// failed is a lost allocation, capped a spent work limit. Both stop the steps, but SplitIslands
// empties the list after the first and keeps the finished loops after the second.
bool Halted(const st_FIXHI* f) { return f->failed || f->capped; }
// Counts work units against the split's limit.
void Spend(st_FIXHI* f, long units)
{
    f->work += units;
    if (f->work > f->workLimit) f->capped = 1;
}
int Mark(const st_FIXHI* f, int point) { return f->marks ? f->marks[point] : 0; }

// Appends v to a buffer of room entries holding size; false (and failed set) when it cannot grow.
bool Push(st_FIXHI* f, int*& buf, int& size, int& room, int v)
{
    // buf, size and room refer to the caller's own records, so a grown block is stored where it is
    // held. When growing fails the old block stays in place and is freed with the rest.
    if (size >= room) {
        const int want = std::max(std::max(room * 2, f->cornerCount), 4);
        int* grown = LegacyRealloc(buf, room, want);
        if (!grown) {
            f->failed = 1;
            return false;
        }
        buf = grown;
        room = want;
    }
    buf[size++] = v;
    return true;
}

// Room for one more loop or part record.
bool LoopSlot(st_FIXHI* f)
{
    // The four arrays grow together and loopSlots is raised last, so it does not claim more than
    // they hold. The slot counts run 0, 4, 12, 28.
    if (f->loopCount < f->loopSlots) return true;
    const int want = f->loopSlots * 2 + 4;
    int* done = LegacyRealloc(f->loopDone, f->loopSlots, want);
    if (done) f->loopDone = done;
    int* sizes = done ? LegacyRealloc(f->loopSizes, f->loopSlots, want) : nullptr;
    if (sizes) f->loopSizes = sizes;
    int* rooms = sizes ? LegacyRealloc(f->loopRooms, f->loopSlots, want) : nullptr;
    if (rooms) f->loopRooms = rooms;
    int** loops = rooms ? LegacyRealloc(f->loops, f->loopSlots, want) : nullptr;
    if (!loops) {
        f->failed = 1;
        return false;
    }
    f->loops = loops;
    f->loopSlots = want;
    return true;
}

bool PartSlot(st_FIXHI* f)
{
    // Growing can move the part arrays, so a reference into them must not be kept across a call to
    // NewPart.
    if (f->partCount < f->partSlots) return true;
    const int want = f->partSlots * 2 + 4;
    int* sizes = LegacyRealloc(f->partSizes, f->partSlots, want);
    if (sizes) f->partSizes = sizes;
    int* rooms = sizes ? LegacyRealloc(f->partRooms, f->partSlots, want) : nullptr;
    if (rooms) f->partRooms = rooms;
    int* island = rooms ? LegacyRealloc(f->partIsland, f->partSlots, want) : nullptr;
    if (island) f->partIsland = island;
    int** parts = island ? LegacyRealloc(f->parts, f->partSlots, want) : nullptr;
    if (!parts) {
        f->failed = 1;
        return false;
    }
    f->parts = parts;
    f->partSlots = want;
    return true;
}

// Hands buf (size entries, room) over as a new loop; freed when there is no slot.
bool AdoptLoop(st_FIXHI* f, int* buf, int size, int room)
{
    // buf belongs to this function from here on, also when it fails. Callers that hold it in a
    // part slot clear that slot after either outcome, or the list would be freed twice.
    if (!LoopSlot(f)) {
        std::free(buf);
        return false;
    }
    f->loops[f->loopCount] = buf;
    f->loopSizes[f->loopCount] = size;
    f->loopRooms[f->loopCount] = room;
    ++f->loopCount;  // loopDone keeps the slot's value
    return true;
}

bool CopyLoop(st_FIXHI* f, const int* src, int size)
{
    const int room = std::max(size, f->cornerCount);
    int* buf = LegacyCalloc<int>(room);
    if (!buf) {
        f->failed = 1;
        return false;
    }
    if (size > 0) std::memcpy(buf, src, std::size_t(size) * sizeof(int));
    return AdoptLoop(f, buf, size, room);
}

// A new empty part; its position or -1.
int NewPart(st_FIXHI* f)
{
    if (!PartSlot(f)) return -1;
    const int room = std::max(f->cornerCount, 4);
    int* buf = LegacyCalloc<int>(room);
    if (!buf) {
        f->failed = 1;
        return -1;
    }
    const int p = f->partCount++;
    f->parts[p] = buf;
    f->partSizes[p] = 0;
    f->partRooms[p] = room;
    f->partIsland[p] = 0;
    return p;
}

// Leaves an empty slot, so that positions held by a running loop stay valid; shrinkSlucky closes
// the gaps later.
void FreePart(st_FIXHI* f, int p)
{
    std::free(f->parts[p]);
    f->parts[p] = nullptr;
    f->partSizes[p] = 0;
}

void FreeParts(st_FIXHI* f)
{
    for (int p = 0; p < f->partCount; ++p) std::free(f->parts[p]);
    f->partCount = 0;
}

void FreeLoops(st_FIXHI* f)
{
    for (int k = 0; k < f->loopCount; ++k) std::free(f->loops[k]);
    f->loopCount = 0;
}

bool Inside(st_FIXHI* f, int point, const int* poly, int size)
{
    // The charge is the number of corners looked at, not time, so the same polygon reaches the
    // limit at the same place on each run.
    Spend(f, size);
    return size >= 3 && isPntInsidePoly2D(f->plane[point], f->plane, poly, size);
}

bool SameAsCorner(st_FIXHI* f, int point, const int* poly, int size)
{
    Spend(f, size);
    for (int q = 0; q < size; ++q)
        if (Same(f, point, poly[q])) return true;
    return false;
}

// Every corner of poly inside outline or the same point as one of its corners.
bool Within(st_FIXHI* f, const int* poly, int size, const int* outline, int outSize)
{
    // A hole that touches the outline shares a corner with it, so a corner equal to one of the
    // outline's is accepted without being inside. An empty poly is within any outline.
    for (int q = 0; q < size; ++q)
        if (!Inside(f, poly[q], outline, outSize) && !SameAsCorner(f, poly[q], outline, outSize)) return false;
    return true;
}

// The segment a-b crosses the outline of some remaining part.
bool CrossesParts(st_FIXHI* f, int a, int b)
{
    for (int p = 0; p < f->partCount; ++p) Spend(f, f->partSizes[p]);
    for (int p = 0; p < f->partCount; ++p)
        if (f->parts[p] && f->partSizes[p] >= 2 &&
            isConectionEdgePoly2D(f->plane[a], f->plane[b], f->plane, f->parts[p], f->partSizes[p]))
            return true;
    return false;
}

// Appends size entries of src to part or loop buffer.
bool PushAll(st_FIXHI* f, int*& buf, int& size, int& room, const int* src, int n)
{
    for (int q = 0; q < n; ++q)
        if (!Push(f, buf, size, room, src[q])) return false;
    return true;
}

bool RepeatsPoint(const st_FIXHI* f, const int* loop, int n) { return checkRepeatedPntInPolygon(f->ids, loop, n) != 0; }

void ReleaseFixHI(st_FIXHI* f)
{
    // The corner lists go first because they are found through the record arrays freed after them.
    // ids and points are the caller's and stay.
    FreeLoops(f);
    FreeParts(f);
    std::free(f->marks);
    std::free(f->plane);
    std::free(f->loopDone);
    std::free(f->loopSizes);
    std::free(f->loopRooms);
    std::free(f->loops);
    std::free(f->partSizes);
    std::free(f->partRooms);
    std::free(f->partIsland);
    std::free(f->parts);
    std::free(f);
}
}  // namespace

int FILL_OPAK_BOD_POLE(const LwPntID* ids, const int* loop, int n, int pointTotal, st_FIXHI* fixhi)
{
    // Numbers the points that the loop meets more than once, from 1, in marks by point index. In
    // {0, 1, 2, 0, 3, 1} without ids, point 0 gets group 1 and point 1 group 2, while 2 and 3 keep
    // 0. Marks left from another loop would be taken for groups of this one, so SplitIslands
    // releases them after each cycle.
    fixhi->groupCount = 0;
    for (int j = 0; j + 1 < n; ++j) {
        if (fixhi->marks && fixhi->marks[loop[j]]) continue;
        bool any = false;
        for (int k = j + 1; k < n; ++k) {
            if (!SamePoint(ids, loop[j], loop[k])) continue;
            if (!fixhi->marks && !(fixhi->marks = LegacyCalloc<int>(pointTotal))) {
                fixhi->failed = 1;
                return fixhi->groupCount;
            }
            // Later corners get the number the group is about to have and the counter moves once,
            // after the inner loop, so different indexes sharing one id end with the same number.
            fixhi->marks[loop[k]] = fixhi->groupCount + 1;
            any = true;
        }
        if (any) fixhi->marks[loop[j]] = ++fixhi->groupCount;
    }
    return fixhi->groupCount;
}

int ZAPLN_SLUCKY(st_FIXHI* f, int g, int k)
{
    // Cuts loop k before its corners of group g. Starting on such a corner keeps the end of the
    // list from splitting a part: {7, 1, 2, 7, 3, 4} with 7 in the group starts at position 3 and
    // gives {7, 3, 4} and {7, 1, 2}. The loop itself stays whole, because goodIslandToSubpart
    // still tests its corners.
    const int* loop = f->loops[k];
    const int n = f->loopSizes[k];
    int marked = 0, start = -1;
    for (int p = 0; p < n; ++p)
        if (Mark(f, loop[p]) == g) {
            ++marked;
            if (start < 0 && p > 0) start = p;
        }
    // With fewer than two corners of the group there is nothing to cut. A failed allocation below
    // answers 0 as well, so the caller has to ask Halted to tell the two apart.
    if (marked < 2 || start < 0) return 0;
    int part = -1;
    for (int step = 0; step < n; ++step) {
        const int p = (start + step) % n;
        if (step == 0 || Mark(f, loop[p]) == g) part = NewPart(f);
        if (part < 0 || !Push(f, f->parts[part], f->partSizes[part], f->partRooms[part], loop[p])) return 0;
    }
    return 1;
}

void OCISTA_SLUCIEK(st_FIXHI* f)
{
    for (int p = 0; p < f->partCount; ++p)
        if (f->parts[p]) fixPolygonCracks(f->ids, f->parts[p], &f->partSizes[p]);
}

void shrinkSlucky(st_FIXHI* f)
{
    // Moves the remaining parts down in their order, so positions taken before the call no longer
    // hold. Slots past the new count may keep old pointers; partCount is what prevents a second
    // free.
    int m = 0;
    for (int p = 0; p < f->partCount; ++p) {
        if (!f->parts[p]) continue;
        f->parts[m] = f->parts[p];
        f->partSizes[m] = f->partSizes[p];
        f->partRooms[m] = f->partRooms[p];
        f->partIsland[m] = f->partIsland[p];
        ++m;
    }
    f->partCount = m;
}

void goodIslandToSubpart(st_FIXHI* f, int k)
{
    // An island with no corner of the uncut loop inside it, its own corners aside, has no hole to
    // deal with and leaves as a loop of its own. loop points at the corner list and not into the
    // record arrays, so it stays valid when CopyLoop grows those.
    const int* loop = f->loops[k];
    const int n = f->loopSizes[k];
    for (int p = 0; p < f->partCount && !Halted(f); ++p) {
        if (!f->parts[p] || !f->partIsland[p]) continue;
        bool good = true;
        for (int q = 0; q < n && good; ++q)
            if (Inside(f, loop[q], f->parts[p], f->partSizes[p]) &&
                !SameAsCorner(f, loop[q], f->parts[p], f->partSizes[p]))
                good = false;
        if (!good) continue;
        if (!CopyLoop(f, f->parts[p], f->partSizes[p])) return;
        FreePart(f, p);
    }
    shrinkSlucky(f);
}

int isHoleInIsland(st_FIXHI* f, int i, int h)
{
    if (!f->parts[i] || !f->parts[h]) return 0;
    return Within(f, f->parts[h], f->partSizes[h], f->parts[i], f->partSizes[i]) ? 1 : 0;
}

int fixHoleInIsland(st_FIXHI* f, int i, int h)
{
    const int* I = f->parts[i];
    const int* H = f->parts[h];
    const int ni = f->partSizes[i], m = f->partSizes[h];
    if (!I || !H || ni < 2 || m < 2) return -1;
    // Looks for two bridges, U to Vv and S to T, that cross neither a remaining part nor each
    // other. s runs forward from u and t backward from v, because the hole winds against the
    // island. A repeated point is not taken for S.
    int U = -1, Vv = -1, S = -1, T = -1;
    for (int u = 0; u < ni && S < 0; ++u)
        for (int vi = 0; vi < m && S < 0; ++vi) {
            const int v = vi == 0 ? 0 : m - vi;
            if (CrossesParts(f, I[u], H[v])) continue;
            for (int si = 1; si < ni && S < 0; ++si) {
                const int s = (u + si) % ni;
                if (Mark(f, I[s])) continue;
                for (int ti = 1; ti < m; ++ti) {
                    const int t = Wrap(v - ti, m);
                    if (CrossesParts(f, I[s], H[t])) continue;
                    if (intersectClosedEdges(f->plane[I[u]], f->plane[H[v]], f->plane[I[s]], f->plane[H[t]])) continue;
                    U = u, Vv = v, S = s, T = t;
                    break;
                }
            }
        }
    // Without two bridges the parts are still untouched, and the hole is left for
    // poriesZvysnaDiery.
    if (S < 0) return -1;
    const bool shorter = Mark(f, I[0]) != 0 && Mark(f, I[0]) == Mark(f, H[0]);
    // The ends of both bridges go into both pieces, so the sizes add up to at most ni + m + 4 and
    // a buffer of that size holds either. With ni = m = 4, U = Vv = 0, S = 1 and T = 3, A takes 2
    // + 2 corners and B 4 + 4, together 12. The memory is had before a part is changed.
    const int room = ni + m + 4;
    int* A = LegacyCalloc<int>(room);
    int* B = LegacyCalloc<int>(room);
    const int b = A && B ? NewPart(f) : -1;
    if (b < 0) {
        std::free(A);
        std::free(B);
        f->failed = 1;
        return -1;
    }
    I = f->parts[i];  // the part records may have moved
    H = f->parts[h];
    int na = 0, nb = 0;
    // A follows the island from U to S, crosses to T, follows the hole to Vv and closes back to U.
    // B takes the other stretch of both rings and runs over the same bridges the opposite way, so
    // the two pieces cover the island without the hole.
    for (int p = U;; p = (p + 1) % ni) {
        A[na++] = I[p];
        if (p == S) break;
    }
    for (int p = T;; p = (p + 1) % m) {
        A[na++] = H[p];
        if (p == Vv) break;
    }
    for (int p = Vv;; p = (p + 1) % m) {
        B[nb++] = H[p];
        if (p == T) break;
    }
    for (int p = S;; p = (p + 1) % ni) {
        B[nb++] = I[p];
        if (p == U) break;
    }
    if (shorter) --na, --nb;
    // A takes the island's slot, so the caller's position for it still holds, and h becomes an
    // empty slot. The list that NewPart made for b is exchanged for B.
    std::free(f->parts[i]);
    f->parts[i] = A;
    f->partSizes[i] = na;
    f->partRooms[i] = room;
    FreePart(f, h);
    std::free(f->parts[b]);
    f->parts[b] = B;
    f->partSizes[b] = nb;
    f->partRooms[b] = room;
    f->partIsland[b] = 1;
    return b;
}

void OPRAV_DIERY(st_FIXHI* f, int g)
{
    int lastIsland = -1;
    bool holes = false;
    for (int p = 0; p < f->partCount; ++p) {
        if (!f->parts[p]) continue;
        if (f->partIsland[p]) lastIsland = p;
        else holes = true;
    }
    if (lastIsland < 0 || !holes) return;
    // Holes touching deeper groups joined to the island before them.
    const int pc = f->partCount;
    int cur = lastIsland;
    bool joined = false;
    // One round over the parts, starting behind the last island, so holes listed before the first
    // island fall to the last one.
    for (int step = 1; step <= pc && !Halted(f); ++step) {
        const int p = (lastIsland + step) % pc;
        if (!f->parts[p]) continue;
        if (f->partIsland[p]) {
            cur = p;
            joined = false;
            continue;
        }
        const int* hole = f->parts[p];
        const int hm = f->partSizes[p];
        if (hm < 2 || p == cur) continue;
        bool deeper = false;
        // A mark above g belongs to a group that is still to be cut. Such a hole is joined instead
        // of bridged, so that the later cut finds its points in one loop with the island.
        for (int q = 1; q < hm && !deeper; ++q) deeper = Mark(f, hole[q]) > g;
        if (!deeper) continue;
        // These refer into the part records and stay good because Push replaces only the corner
        // list; a call to NewPart in this loop would make them stale.
        int*& isl = f->parts[cur];
        int& is = f->partSizes[cur];
        int& ir = f->partRooms[cur];
        const int first = is > 0 ? isl[0] : hole[0];
        bool ok;
        // With the same first point the lists just follow each other. Otherwise the island returns
        // to its first corner, goes round the hole and back to the hole's start: {1, 2, 3} and {5,
        // 6, 7} give {1, 2, 3, 1, 5, 6, 7, 5}. A further hole leaves from that last corner, so its
        // first corner is written only at the end.
        if (is > 0 && Same(f, hole[0], isl[0])) ok = PushAll(f, isl, is, ir, hole, hm);
        else if (joined) ok = PushAll(f, isl, is, ir, hole + 1, hm - 1) && Push(f, isl, is, ir, hole[0]);
        else ok = Push(f, isl, is, ir, first) && PushAll(f, isl, is, ir, hole, hm) && Push(f, isl, is, ir, hole[0]);
        if (!ok) return;
        FreePart(f, p);
        joined = true;
    }
    shrinkSlucky(f);
    // Holes cut out of the island around them.
    int d = -1;
    for (int p = 0; p < f->partCount; ++p)
        if (f->partIsland[p]) d = p;
    if (d < 0) return;
    // The end of this walk moves while it runs, since d passes to the next island and a cut adds a
    // part. guard is a second bound on the rounds: 64 * 8 * 8 = 4096 for four parts.
    long guard = 64L * (f->partCount + 4) * (f->partCount + 4);
    for (int c = d; c < d + f->partCount && guard-- > 0 && !Halted(f); ++c) {
        const int e = c % f->partCount;
        if (!f->parts[e]) continue;
        if (!f->partIsland[e]) {
            if (isHoleInIsland(f, d, e) && fixHoleInIsland(f, d, e) >= 0) {
                OCISTA_SLUCIEK(f);
                ++c;
            }
        } else {
            d = e;
        }
    }
    shrinkSlucky(f);
}

void poriesZvysnaDiery(st_FIXHI* f)
{
    // Takes the holes that the cuts left over. One that lies within a loop is joined to it by an
    // edge there and back, {1, 2, 3} and {5, 6, 7} again giving {1, 2, 3, 1, 5, 6, 7, 5}. The
    // repeated point keeps the loop from counting as done, so a later cycle can cut it.
    for (int k = 0; k < f->loopCount && !Halted(f); ++k)
        for (int p = 0; p < f->partCount && !Halted(f); ++p) {
            if (!f->parts[p]) continue;
            const int* S = f->parts[p];
            const int sn = f->partSizes[p];
            if (!Within(f, S, sn, f->loops[k], f->loopSizes[k])) continue;
            int*& L = f->loops[k];
            int& ln = f->loopSizes[k];
            int& lr = f->loopRooms[k];
            bool ok;
            // An empty part passes Within and is simply dropped.
            if (sn == 0) ok = true;
            else if (ln > 0 && Same(f, S[0], L[0])) ok = PushAll(f, L, ln, lr, S, sn);
            else
                ok = Push(f, L, ln, lr, ln > 0 ? L[0] : S[0]) && PushAll(f, L, ln, lr, S, sn) &&
                     Push(f, L, ln, lr, S[0]);
            if (!ok) return;
            FreePart(f, p);
        }
    shrinkSlucky(f);
    for (int p = 0; p < f->partCount && !Halted(f); ++p) {
        // What lies in no loop stands on its own. It did not pass the clockwise test, so it is
        // reversed to wind like the other loops.
        revArrayInt(f->parts[p], f->partSizes[p]);
        if (!AdoptLoop(f, f->parts[p], f->partSizes[p], f->partRooms[p])) {
            f->parts[p] = nullptr;
            return;
        }
        f->parts[p] = nullptr;
    }
    shrinkSlucky(f);  // what a halt left stays to be freed
}

void FIX_ISLANDS_HOLES(st_FIXHI* f)
{
    FreeParts(f);
    if (f->loopCount < 1) return;
    // Islands are told from holes by the clockwise test, so the loop has to be clockwise before it
    // is cut; wound the other way, its islands would be taken for holes.
    if (!check_ORIENTAION_POLY_in2D(f->plane, f->loops[0], f->loopSizes[0])) revArrayInt(f->loops[0], f->loopSizes[0]);
    // A merged loop may repeat its group again: the cuts of one group are capped.
    long cuts = 4L * f->cornerCount + 16;
    for (int g = 1; g <= f->groupCount && !Halted(f); ++g)
        for (int k = 0; k < f->loopCount && !Halted(f) && cuts > 0; ++k) {
            if (f->loopDone[k] || !ZAPLN_SLUCKY(f, g, k)) {
                if (Halted(f)) return;
                continue;
            }
            --cuts;
            // The winding is taken from the parts as they were cut. goodIslandToSubpart and
            // OPRAV_DIERY both read this flag, so it is set before them.
            for (int p = 0; p < f->partCount; ++p)
                f->partIsland[p] = check_ORIENTAION_POLY_in2D(f->plane, f->parts[p], f->partSizes[p]);
            OCISTA_SLUCIEK(f);
            goodIslandToSubpart(f, k);
            if (Halted(f)) return;
            OPRAV_DIERY(f, g);
            // A halt here leaves loop k beside pieces already made from it. After a spent limit
            // SplitIslands gives it size 0, because it still repeats a point, so no area is kept
            // twice.
            if (Halted(f)) return;
            std::free(f->loops[k]);
            // The pieces replace loop k: the last loop moves into its slot together with its done
            // flag, and the islands are added at the end, where this same run over k can reach
            // those behind it.
            const int last = --f->loopCount;
            f->loops[k] = f->loops[last];
            f->loopSizes[k] = f->loopSizes[last];
            f->loopRooms[k] = f->loopRooms[last];
            f->loopDone[k] = f->loopDone[last];
            f->loops[last] = nullptr;
            for (int p = 0; p < f->partCount; ++p) {
                if (!f->parts[p] || !f->partIsland[p]) continue;
                if (!AdoptLoop(f, f->parts[p], f->partSizes[p], f->partRooms[p])) {
                    f->parts[p] = nullptr;
                    return;
                }
                f->parts[p] = nullptr;
            }
            shrinkSlucky(f);
            if (f->partCount > 0) poriesZvysnaDiery(f);
            FreeParts(f);
        }
    // A loop that still repeats a point is not done and goes through another cycle. The others are
    // finished too: a corner with a normal comes to the front and the list is turned towards the
    // mesh's normal, unless that is zero.
    for (int k = 0; k < f->loopCount; ++k) {
        f->loopDone[k] = RepeatsPoint(f, f->loops[k], f->loopSizes[k]) ? 0 : 1;
        if (fixDegeneratePoly(f->loops[k], f->points, f->loopSizes[k]))
            alignPolyToNormal(f->points, f->loops[k], f->loopSizes[k], f->normal);
    }
    FreeParts(f);
}

namespace {
// Corner tests of one split before it stops (far beyond what a polygon of a few hundred corners
// that touches itself a few times needs).
constexpr long kSplitWorkLimit = 20000000;

// The split; -1 on an allocation failure (mesh emptied).
int SplitIslands(const LwPntID* ids, const int* idx, const Vec3<double>* points, int n, int pointTotal, st_MESH* mesh)
{
    // 0 covers both bad input and a polygon that repeats no point, and leaves mesh as it was. 1
    // means that mesh now holds the pieces.
    if (!idx || !points || !mesh || n < 1 || pointTotal < 1 || !IndexesInside(idx, n, pointTotal)) return 0;
    if (!checkRepeatedPntInPolygon(ids, idx, n)) return 0;
    st_FIXHI* f = LegacyCalloc<st_FIXHI>(1);
    if (!f) return -1;
    f->cornerCount = n;
    f->normal = mesh->normal;
    f->ids = ids;
    f->points = points;
    f->pointTotal = pointTotal;
    f->cycleLimit = fixHIcycleLimitOverride > 0 ? fixHIcycleLimitOverride : 4 * n + 16;
    f->workLimit = fixHIworkLimitOverride > 0 ? fixHIworkLimitOverride : kSplitWorkLimit;
    // Plane positions are stored by point index, so that loops and parts, which are lists of point
    // indexes, can be tested in it directly. Only the entries of this polygon's points are filled.
    f->plane = LegacyCalloc<V2>(pointTotal);
    freemesh(mesh);
    // The first slots are had here, so loopDone[0] can be written below even when CopyLoop fails.
    bool ok = f->plane && LoopSlot(f) && PartSlot(f);
    if (ok) {
        mesh->flags = LegacyCalloc<int>(n);
        mesh->polys = LegacyCalloc<int*>(n);
        mesh->sizes = LegacyCalloc<int>(n);
        ok = mesh->flags && mesh->polys && mesh->sizes;
        if (ok) mesh->capacity = n;
    }
    V3* corners = ok ? CornerPlane(points, idx, n) : nullptr;
    ok = corners != nullptr;
    if (ok) {
        for (int k = 0; k < n; ++k) f->plane[idx[k]] = V2(corners[k].x, corners[k].y);
        std::free(corners);
        ok = CopyLoop(f, idx, n);
        f->loopDone[0] = 0;
    }
    int cycles = 0;
    bool capped = false;
    while (ok) {
        if (cycles++ >= f->cycleLimit) {
            capped = true;
            break;
        }
        // One cycle works on a single loop: its repeats are marked, it is cut, the results go to
        // mesh, and the first polygon there that is not done comes back as the next loop. marks is
        // released after the cut because its group numbers hold for that loop alone.
        FILL_OPAK_BOD_POLE(ids, f->loops[0], f->loopSizes[0], pointTotal, f);
        if (!f->failed) FIX_ISLANDS_HOLES(f);
        std::free(f->marks);
        f->marks = nullptr;
        if (f->failed) break;
        for (int k = 0; k < f->loopCount && ok; ++k) {
            // A spent limit can end FIX_ISLANDS_HOLES before it sets the done flags, so they are
            // worked out again here.
            if (f->capped) f->loopDone[k] = RepeatsPoint(f, f->loops[k], f->loopSizes[k]) ? 0 : 1;
            ok = addpolytomesh(mesh, f->loops[k], f->loopSizes[k], f->loopDone[k], n) != 0;
        }
        FreeLoops(f);
        if (f->capped) capped = true;
        if (!ok || mesh->count == 0 || capped) break;
        int pick = -1;
        for (int i = 0; i < mesh->count && pick < 0; ++i)
            if (mesh->flags[i] == 0) pick = i;
        if (pick < 0) break;
        // The corner list moves from mesh to the loops without a copy. The last polygon fills the
        // gap and the vacated slot is cleared, which leaves the list with one owner.
        int* taken = mesh->polys[pick];
        const int size = mesh->sizes[pick];
        const int last = --mesh->count;
        mesh->polys[pick] = mesh->polys[last];
        mesh->sizes[pick] = mesh->sizes[last];
        mesh->flags[pick] = mesh->flags[last];
        mesh->polys[last] = nullptr;
        ok = AdoptLoop(f, taken, size, size);
        f->loopDone[0] = 0;
    }
    ok = ok && !f->failed;
    if (ok) {
        // A dropped polygon keeps its place with size 0, so readers of mesh must skip sizes under
        // 3. This happens to pieces without a usable normal and, after a limit was reached, to
        // those that still repeat a point.
        for (int i = 0; i < mesh->count; ++i)
            if ((capped && mesh->flags[i] == 0) || !fixDegeneratePoly(mesh->polys[i], points, mesh->sizes[i]))
                mesh->sizes[i] = 0;
        KALDO_ASSERT_VALID(ValidateMesh, *mesh, pointTotal);
    } else {
        freemesh(mesh);
    }
    fixHIlastWork = f->work;
    ReleaseFixHI(f);
    std::free(mesh->flags);
    mesh->flags = nullptr;
    return ok ? 1 : -1;
}
}  // namespace

int fixPolygonH_I(const LwPntID* ids, const int* idx, const Vec3<double>* points, int n, int pointTotal, st_MESH* mesh)
{
    // A failure and nothing to split both come out as 0, but after a failure mesh has been
    // emptied.
    return SplitIslands(ids, idx, points, n, pointTotal, mesh) == 1 ? 1 : 0;
}

// ---- adding through editm ----

namespace {
bool CanEdit() { return editm && editm->state && editm->addFace; }

void Tag(LwPolID pol, int colour)
{
    // A colour outside the table, such as the -1 that addFaceFix passes, means no tag.
    if (!pol || colour < 0 || colour >= kSketchColorCount || !editm->polSetTag) return;
    editm->polSetTag(editm->state, pol, kLwTagCOLR, sketchCOLOR[colour]);
}

const char* SurfaceOf(const LwPolygonInfo* info) { return info ? info->surface : nullptr; }
}  // namespace

namespace {
// The face of ids[idx[k]] through the caller's buffer of n ids.
LwPolID AddFaceThrough(LwPntID* buf, const LwPntID* ids, const int* idx, const char* surface, int n)
{
    // A null idx takes the ids in their own order. Because buf is the caller's, a run of faces can
    // be added without an allocation here that might fail between two of them.
    for (int k = 0; k < n; ++k) buf[k] = ids[idx ? idx[k] : k];
    return editm->addFace(editm->state, surface, n, buf);
}
}  // namespace

LwPolID addFace(const LwPntID* ids, const int* idx, const char* surface, int n)
{
    if (!ids || n < 3 || !CanEdit()) return nullptr;
    LwPntID* pnts = LegacyCalloc<LwPntID>(n);
    if (!pnts) return nullptr;
    LwPolID pol = AddFaceThrough(pnts, ids, idx, surface, n);
    std::free(pnts);
    return pol;
}

LwPolID addFaceLite(const Vec3<double>* points, const LwPolygonInfo* info, int n)
{
    if (!points || n < 3 || !CanEdit() || !editm->addPoint) return nullptr;
    LwPntID* pnts = LegacyCalloc<LwPntID>(n);
    if (!pnts) return nullptr;
    bool ok = true;
    // Stops at the first point the host does not make. The ids not reached are still null, so the
    // clean-up below removes just the points made here.
    for (int k = 0; k < n && ok; ++k) {
        double xyz[3] = {points[k].x, points[k].y, points[k].z};
        ok = (pnts[k] = editm->addPoint(editm->state, xyz)) != nullptr;
    }
    LwPolID pol = ok ? addFace(pnts, nullptr, SurfaceOf(info), n) : nullptr;
    if (!pol && editm->remPoint)
        for (int k = 0; k < n; ++k)
            if (pnts[k]) editm->remPoint(editm->state, pnts[k]);
    std::free(pnts);
    return pol;
}

int addFaceNonIntersectFix(const LwPntID* ids, const int* idx, const Vec3<double>* points, const LwPolygonInfo* info,
                           int n, int pointTotal, int colour, const Vec3<double>& alignNormal)
{
    if (!ids || !points || n < 3 || !CanEdit()) return 0;
    int* list = idx ? CopyInts(idx, n) : createArray123INT(n);
    if (!list) return 0;
    if (!IndexesInside(list, n, pointTotal)) {
        std::free(list);
        return 0;
    }
    st_MESH* mesh = allocmesh(0);
    if (!mesh) {
        std::free(list);
        return 0;
    }
    // Read before the list is changed; the split turns its pieces towards this normal. A straight
    // first corner leaves it zero, and the pieces are then not turned there.
    checkPolygonNormal(points[list[n - 1]], points[list[0]], points[list[1]], &mesh->normal);
    int m = n;
    // The order matters: merging gives coinciding corners one index, the crack step removes the
    // repeats that lie side by side or fold back, and the rotation needs the shortened length m.
    mergePolyPoints(points, list, m);
    fixPolygonCracks(ids, list, &m);
    fixDegeneratePoly(list, points, m);
    int result = 0;
    if (m > 2) {
        const int split = SplitIslands(ids, list, points, m, pointTotal, mesh);
        // One buffer for every face, had before the first is added.
        int most = m;
        for (int i = 0; split == 1 && i < mesh->count; ++i) most = std::max(most, mesh->sizes[i]);
        LwPntID* buf = split >= 0 ? LegacyCalloc<LwPntID>(most) : nullptr;
        if (buf && split == 1) {
            for (int i = 0; i < mesh->count; ++i) {
                if (mesh->sizes[i] < 3) continue;
                alignPolyToNormal(points, mesh->polys[i], mesh->sizes[i], alignNormal);
                Tag(AddFaceThrough(buf, ids, mesh->polys[i], SurfaceOf(info), mesh->sizes[i]), colour);
            }
            // 1 reports a split, not success: a polygon added whole, one that collapsed and a
            // failed allocation all answer 0.
            result = 1;
        } else if (buf) {
            alignPolyToNormal(points, list, m, alignNormal);
            Tag(AddFaceThrough(buf, ids, list, SurfaceOf(info), m), colour);
        }
        std::free(buf);
    }
    freemesh(mesh);
    std::free(mesh);
    std::free(list);
    return result;
}

int addFaceFix(const LwPntID* ids, const int* idx, const Vec3<double>* points, const LwPolygonInfo* info, int n,
               const Vec3<double>& alignNormal)
{
    if (!ids || !points || n < 3 || !CanEdit()) return 0;
    V3* pos3 = LegacyCalloc<V3>(n);
    LwPntID* lids = LegacyCalloc<LwPntID>(n);
    int* order = createArray123INT(n);
    V3* pos2 = nullptr;
    int result = 0;
    if (pos3 && lids && order) {
        // These copies are numbered by corner position, so crossing points can be appended behind
        // the n corners without touching the caller's arrays.
        for (int k = 0; k < n; ++k) {
            pos3[k] = points[idx ? idx[k] : k];
            lids[k] = ids[idx ? idx[k] : k];
        }
        pos2 = createArrayPos2D(pos3, n);
    }
    if (pos2) {
        int len = n, local = n, changed = 0;
        long inserted = 0;
        // n edges form n(n - 1)/2 pairs, 6 for four corners. Bounding the insertions by this keeps
        // the loops from running on over edges they have made themselves.
        const long cap = long(n) * (n - 1) / 2;
        // A crossing that could not be made would leave the polygon crossing itself.
        const AllocFailWatch watch;
        bool ok = true;
        // The closing edge from last to first is met only as eB; as eA it would have no later edge
        // to be tested against.
        for (int i = 0; ok && i < len - 1 && inserted < cap; ++i)
            for (int j = i + 1; ok && j < len && inserted < cap; ++j) {
                const int eA[2] = {order[i], order[i + 1]};
                const int eB[2] = {order[j], order[(j + 1) % len]};
                const int r = intersectEdgesPnt2D3D(&pos2, &pos3, &lids, &local, eA, eB);
                if (r == -1) continue;
                const bool endA = r == eA[0] || r == eA[1], endB = r == eB[0] || r == eB[1];
                // A point that ends both edges is a corner they share, so nothing is inserted.
                if (endA && endB) continue;
                ++inserted;
                changed = 1;
                // The later edge comes first, so that position i + 1 still holds for the earlier
                // one. In {0, 1, 2, 3} with edges 0-1 and 2-3 crossing at new point 4, the list
                // becomes {0, 1, 2, 4, 3} and then {0, 4, 1, 2, 4, 3}. The repeated 4 is where the
                // split later cuts it into {4, 1, 2} and {4, 3, 0}.
                if (!endB) {
                    const int before = len;
                    order = includeItempint(order, &len, j + 1, r);
                    ok = len == before + 1;
                }
                if (!endA && ok) {
                    const int before = len;
                    order = includeItempint(order, &len, i + 1, r);
                    ok = len == before + 1;
                }
            }
        // Nothing partial: a list that could not grow is not added.
        ok = ok && !watch.Failed();
        // The answer adds the crossing flag and the split flag, so it runs from 0 to 2. When the
        // list could not be completed, the points made for crossings, at positions n and up, are
        // removed from the host again.
        if (ok) result = changed + addFaceNonIntersectFix(lids, order, pos3, info, len, local, -1, alignNormal);
        else if (editm->remPoint)
            for (int k = n; k < local; ++k) editm->remPoint(editm->state, lids[k]);
    }
    std::free(pos2);
    std::free(pos3);
    std::free(lids);
    std::free(order);
    return result;
}

int polygonNormalLW(LwPolID pol, Vec3<double>* out)
{
    // 0 stands for a missing host call, too few points and a straight first corner alike, and out
    // may then be unchanged, so callers that go on set it beforehand.
    if (!editm || !editm->state || !editm->polyInfo || !editm->pointInfo) return 0;
    const LwPolygonInfo* info = editm->polyInfo(editm->state, pol);
    if (!info || info->numPnts < 3 || !info->points) return 0;
    const int n = info->numPnts;
    const LwPntID first = info->points[0], second = info->points[1], last = info->points[n - 1];
    V3 p[3];
    const LwPntID order[3] = {last, first, second};
    for (int k = 0; k < 3; ++k) {
        const LwPointInfo* pi = editm->pointInfo(editm->state, order[k]);
        if (!pi) return 0;
        p[k] = V3(pi->position[0], pi->position[1], pi->position[2]);
    }
    return checkPolygonNormal(p[0], p[1], p[2], out);
}

namespace {
bool RowInside(int row) { return elements.allocated && row >= 0 && row < elements.polCount; }

// The row's polygon information with its surface name kept.
struct RowInfo {
    LwPolygonInfo info{};
    std::string surface;
    bool have = false;
    // info.surface points into this object's own string, so a RowInfo has to stay where it was
    // built and must not be copied. row is not checked here; the callers pass rows inside
    // elements.
    explicit RowInfo(int row)
    {
        if (!editm || !editm->state || !editm->polyInfo) return;
        const LwPolygonInfo* i = editm->polyInfo(editm->state, elements.polIDs[row]);
        if (!i) return;
        info = *i;
        info.points = nullptr;
        if (i->surface) surface = i->surface;
        info.surface = i->surface ? surface.c_str() : nullptr;
        have = true;
    }
    const LwPolygonInfo* Get() const { return have ? &info : nullptr; }
};

void RemoveCorners(const LwPntID* ids, int n)
{
    if (!editm->remPoint) return;
    for (int k = 0; k < n; ++k)
        if (ids[k]) editm->remPoint(editm->state, ids[k]);
}
}  // namespace

void remPoly(int row)
{
    // This code does not change elements itself, so a caller's loop over its rows can go on after
    // a removal.
    if (!RowInside(row) || !editm || !editm->state || !editm->remPoly) return;
    editm->remPoly(editm->state, elements.polIDs[row]);
    RemoveCorners(elements.polPnts[row], elements.polPntCount[row]);
}

int refreshFaceFix(int row)
{
    if (!RowInside(row) || !CanEdit()) return 0;
    const int n = elements.polPntCount[row];
    const LwPntID* ids = elements.polPnts[row];
    RowInfo info(row);
    V3* pos = createArrayPolPntPos3D(ids, n);
    int result = 0;
    // When the positions of a polygon with corners cannot be had, it is left alone. One with fewer
    // than three corners is removed without a replacement, because addFaceFix adds nothing for it.
    if (pos || n <= 0) {
        V3 normal(0, 0, 0);
        if (n >= 2) checkPolygonNormal(pos[n - 1], pos[0], pos[1], &normal);
        result = addFaceFix(ids, nullptr, pos, info.Get(), n, normal);
        remPoly(row);
    }
    std::free(pos);
    return result;
}

namespace {
int RemoveSized(int size)
{
    if (!elements.allocated || !editm || !editm->state || !editm->remPoly) return 0;
    int count = 0;
    for (int row = 0; row < elements.polCount; ++row)
        if (elements.polPntCount[row] == size) {
            if (size == 0) editm->remPoly(editm->state, elements.polIDs[row]);
            else remPoly(row);
            ++count;
        }
    return count;
}

// Removes the row's polygon and its corners' points, then adds the corners ids[idx[k]] again,
// facing normal, with the row's surface (m above 2).
void ReAdd(int row, const LwPntID* ids, const V3* pos, int* idx, int m, const V3& normal, const RowInfo& info)
{
    // The normal and the surface must be read before this call, since the polygon is gone after
    // it. With m at 2 or less, as when fixPolygonCracks ends at 0, the polygon stays removed.
    editm->remPoly(editm->state, elements.polIDs[row]);
    RemoveCorners(ids, elements.polPntCount[row]);
    if (m <= 2) return;
    alignPolyToNormal(pos, idx, m, normal);
    addFace(ids, idx, info.Get() ? info.Get()->surface : nullptr, m);
}
}  // namespace

int rem0PntPolygons() { return RemoveSized(0); }
int rem1PntPolygons() { return RemoveSized(1); }
int rem2PntPolygons() { return RemoveSized(2); }

int fixPolygonsSelfIntersect()
{
    if (!elements.allocated) return 0;
    int count = 0;
    // Rows that come out without a crossing or a split are rebuilt as well, but not counted.
    for (int row = 0; row < elements.polCount; ++row)
        if (refreshFaceFix(row) != 0) ++count;
    return count;
}

int mergePolygonsPoints()
{
    if (!elements.allocated || !CanEdit() || !editm->remPoly) return 0;
    int count = 0;
    for (int row = 0; row < elements.polCount; ++row) {
        const int n = elements.polPntCount[row];
        const LwPntID* ids = elements.polPnts[row];
        V3* pos = createArrayPolPntPos3D(ids, n);
        int* idx = createArray123INT(n);
        // The corner count stays n, so a merged corner repeats an earlier id: {0, 1, 2, 3} with
        // corner 3 on corner 0 is added as {0, 1, 2, 0}. Dropping such a repeat is the work of
        // fixPolygonsCracks.
        if (pos && idx && mergePolyPointspntID(ids, pos, idx, n)) {
            RowInfo info(row);
            V3 normal(0, 0, 0);
            polygonNormalLW(elements.polIDs[row], &normal);
            ReAdd(row, ids, pos, idx, n, normal, info);
            ++count;
        }
        std::free(pos);
        std::free(idx);
    }
    return count;
}

int fixPolygonsCracks()
{
    if (!elements.allocated || !CanEdit() || !editm->remPoly) return 0;
    int count = 0;
    for (int row = 0; row < elements.polCount; ++row) {
        const int n = elements.polPntCount[row];
        if (n <= 3) continue;
        const LwPntID* ids = elements.polPnts[row];
        int* idx = createArray123INT(n);
        V3* pos = createArrayPolPntPos3D(ids, n);
        int m = n;
        // m comes back shortened, or 0 when the polygon collapsed, and ReAdd then only removes it.
        if (idx && pos && fixPolygonCracks(ids, idx, &m) > 0) {
            RowInfo info(row);
            V3 normal(0, 0, 0);
            polygonNormalLW(elements.polIDs[row], &normal);
            ReAdd(row, ids, pos, idx, m, normal, info);
            ++count;
        }
        std::free(idx);
        std::free(pos);
    }
    return count;
}

int fixDegeneratePolygons()
{
    if (!elements.allocated || !CanEdit() || !editm->remPoly) return 0;
    int count = 0;
    for (int row = 0; row < elements.polCount; ++row) {
        V3 normal;
        // Polygons with fewer than three points have no normal either, so they go on from here and
        // end up removed.
        if (polygonNormalLW(elements.polIDs[row], &normal)) continue;
        const int n = elements.polPntCount[row];
        const LwPntID* ids = elements.polPnts[row];
        int* idx = createArray123INT(n);
        V3* pos = createArrayPolPntPos3D(ids, n);
        // Without memory the polygon is left as it is. For n of 0 the arrays are not needed, and
        // the removal still goes ahead.
        if (n > 0 && (!idx || !pos)) {
            std::free(idx);
            std::free(pos);
            continue;
        }
        RowInfo info(row);
        const int ok = fixDegeneratePoly(idx, pos, n);
        editm->remPoly(editm->state, elements.polIDs[row]);
        RemoveCorners(ids, n);
        // Added again only when some corner has a normal, now in front. The list was merely
        // rotated, so the face keeps its winding and needs no alignment. The count includes
        // polygons that were removed for good.
        if (ok) addFace(ids, idx, info.Get() ? info.Get()->surface : nullptr, n);
        ++count;
        std::free(idx);
        std::free(pos);
    }
    return count;
}
