// Fuzz target: the legacy element arrays over a Modeler mesh made from bytes (repeated and NaN
// positions, points on two layers, polygons whose vertices may name no point, counts that
// disagree with the scans), read by allocElements without and with topology, then the legacy
// array helpers over what was read. Every reading passes ValidateElements and never holds more
// than the scans delivered; a planned allocation failure leaves nothing held; the helpers stay
// inside their arrays.
//
// Input: byte 0 flags (bit 0 point mode 1, bit 1 polygon mode 1, bit 2 a 'FACE' type filter, bits
// 3-4 the count skew 0, +1, -1, +2, bit 5 vertices of 0xF0 and above name no point, bit 6 the
// primary layer 2, bit 7 the first reading's allocation after byte 1 fails); byte 1 the planned
// failure; byte 2 the point count (mod 65), four bytes a point (x, y, z as signed halves, 0x80 NaN;
// the fourth bit 0 selected, bit 1 on layer 2); the polygon count (mod 65), per polygon its type
// (odd 'PTCH', else 'FACE') and selection (bit 1), its vertex count (mod 17) and vertex bytes (mod
// the point count); the rest drives the helpers (shifts, crossings).
//
// What the helpers leave is one polygon for the polygon geometry (cleaners, the island split,
// both adders in a new edit): a mode byte (bit 0 ids shared by every third index, bit 1 the
// adders, bits 2-5 the colour + 1, bit 6 a planned allocation failure after the next byte), the
// point count (mod 48, plus 1), three bytes a point (0x80 NaN, else the high nibble signed, bit 3
// adding 1e-11), the corner count in two bytes (mod 400) and a byte a corner (mod the points).
// Every list stays inside the points, the split's loops repeat no point and pass ValidateMesh,
// every face the adders make repeats no point, and the crossings stay within n(n - 1)/2. The same
// polygon goes through both triangulations, the convex merge, the diagonal split and (its first 64
// corners) the long-polygon adder; each reading with topology through the border edges and the
// hole search (ValidateEdges, an outline of border-edge points), and the hole found merged.
//
// Last, the same bytes read again from the start as a cap-hole buffer for capHole, on a scripted
// clock: an options byte (bit 0 MAX mode, bit 1 triangles, bit 2 a time limit of 0, bit 3 the
// automatic surface, bits 4-6 the maximum angle: the default, 0.1, 0.5, 1, 1.5, 1.9, 2.2 or pi),
// the point count (mod 17), three bytes a point
// (0x80 NaN, else signed sixteenths), the outline count (mod 4), per outline its size as a signed
// byte (any value; its arrays as long as it says) and per corner a signed index byte (any value)
// and three normal bytes (0x80 NaN). Every face capHole adds lies on the buffer's points.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/foundation/ArrayFunction.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/caphole.h"
#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/edges.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/legacy/mergehole.h"
#include "hosts/lightwave/classic/legacy/polygons.h"
#include "hosts/lightwave/classic/q_CapHoleTool.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

constexpr std::uint32_t kFace = LwMeshBuilder::kFace;
constexpr std::uint32_t kPtch = 0x50544348;

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    int Next() { return at < size ? data[at++] : 0; }
};

// Ids that name no point of the mesh.
LwPntID g_nowhere[4];

// The polygon scan with some vertices replaced by ids of no point.
struct Substitute {
    LwPolyScanFunc func;
    void* data;
    const std::map<const void*, std::vector<bool>>* foreign;
    std::vector<LwPntID> ids;
};
int (*g_realScan)(void*, LwPolyScanFunc, void*, int) = nullptr;
Substitute* g_substitute = nullptr;

int SubstituteOne(void* data, const LwPolygonInfo* info)
{
    Substitute* s = static_cast<Substitute*>(data);
    LwPolygonInfo copy = *info;
    const auto it = s->foreign->find(info->pol);
    if (it != s->foreign->end() && info->numPnts > 0) {
        s->ids.assign(info->points, info->points + info->numPnts);
        for (std::size_t k = 0; k < s->ids.size() && k < it->second.size(); ++k)
            if (it->second[k]) s->ids[k] = &g_nowhere[k % 4];
        copy.points = s->ids.data();
    }
    return s->func(s->data, &copy);
}

int SubstitutingScan(void* state, LwPolyScanFunc func, void* data, int layers)
{
    Substitute s{func, data, g_substitute->foreign, {}};
    return g_realScan(state, &SubstituteOne, &s, layers);
}

void CheckHeld(const LwPolygonMesh& mesh)
{
    const char* why = "";
    Check(ValidateElements(elements, &why));
    Check(elements.pntCount >= 0 && elements.pntCount <= mesh.PointCount());
    Check(elements.polCount >= 0 && elements.polCount <= int(mesh.Live().size()));
}

void CheckNothingHeld()
{
    Check(!elements.allocated && elements.pntCount == 0 && elements.polCount == 0);
    Check(!elements.pntIDs && !elements.pntPos && !elements.pntFlags && !elements.polIDs && !elements.polPnts);
    Check(!elements.pntPols && !elements.pntPolCount && !elements.polPntIndex);
}

// The helpers over polygon j of the reading.
void Helpers(int j, Reader& r, LwPolygonMesh& mesh)
{
    const int n = elements.polPntCount[j];
    LwPntID* ids = elements.polPnts[j];
    Vec3<double>* pos3 = createArrayPolPntPos3D(ids, n);
    Vec3<double>* pos2 = createArrayPolPntPos2D(ids, n);
    Vec3<double>* flat = pos3 ? createArrayPos2D(pos3, n) : nullptr;
    Check(n == 0 || (pos3 && pos2 && flat));
    for (int k = 0; k < n; ++k) Check(flat[k].z == 0 && (pos2[k].z == pos3[k].z || std::isnan(pos3[k].z)));
    Check(findMaxXitemArrayVector(pos3, n) < n);

    // The vertex indexes as an int array: the reorderings, a ring, the blocks of 16.
    int* row = nullptr;
    int count = 0;
    for (int k = 0; k < n; ++k) {
        const int v = elements.polPntIndex ? elements.polPntIndex[j][k] : k;
        row = additempint16(row, &count, v);
    }
    Check(count == n);
    shiftArrayInt(row, count, r.Next() - 128);
    flipnormArrayInt(row, count);
    revArrayInt(row, count);
    double* keys = nullptr;
    int keyCount = 0;
    for (int k = 0; k < count; ++k) keys = additempdouble(keys, &keyCount, pos3[k].x);
    sortPntArrayT(row, keys, keyCount);
    for (int k = 1; k < keyCount; ++k)
        Check(!(keys[k] < keys[k - 1]) || std::isnan(keys[k]) || std::isnan(keys[k - 1]));
    st_StackInt* ring = createStackInt(row, count);
    Check((ring != nullptr) == (count > 0));
    if (ring && r.Next() & 1) includeStackInt(ring->next, -7);
    int outCount = 0;
    int* out = releaseStackInt(ring, nullptr, &outCount);
    Check(outCount == countStackInt(ring));
    const int kept = shrinkArrayInt(out, outCount);
    Check(kept >= 0 && kept <= outCount);
    freeStackInt(ring);
    std::free(out);
    std::free(keys);

    // With topology the id table agrees with the stored indexes.
    if (elements.polPntIndex) {
        PNTPNTID* table = createArray123PNTPNTID(elements.pntIDs, elements.pntCount, elements.pntCount);
        if (table) std::qsort(table, std::size_t(elements.pntCount), sizeof(PNTPNTID), &comparePNTPNTID_LEGACY);
        for (int k = 0; k < n; ++k) Check(binstrom(ids[k], table, elements.pntCount) == elements.polPntIndex[j][k]);
        std::free(table);
    }

    // A crossing of the first and third edges, in the plane positions.
    if (n >= 4) {
        LwPntID* cids = nullptr;
        for (int k = 0; k < n; ++k) cids = additempLWPntID(cids, k, ids[k]);
        int m = n;
        const int edgeA[2] = {0, 1}, edgeB[2] = {2, 3};
        const int before = mesh.PointCount();
        const int at = intersectEdgesPnt2D3D(&pos2, &pos3, &cids, &m, edgeA, edgeB);
        Check(at >= -1 && at < m && m - n == mesh.PointCount() - before && (m == n || (m == n + 1 && at == n)));
        std::free(cids);
    }
    reverseArrayVector2D(pos2, n);
    flipnormArrayVector(pos3, n);
    std::free(pos3);
    std::free(pos2);
    std::free(flat);
    std::free(row);
}

int g_sharedIds[3];

bool Inside(const std::vector<int>& l, int n, int points)
{
    for (int k = 0; k < n; ++k)
        if (l[std::size_t(k)] < 0 || l[std::size_t(k)] >= points) return false;
    return true;
}

bool RepeatsNoPoint(const LwCorePolygon* p)
{
    for (std::size_t j = 0; j < p->ids.size(); ++j)
        for (std::size_t k = j + 1; k < p->ids.size(); ++k)
            if (p->ids[j] == p->ids[k]) return false;
    return true;
}

// The border edges of the reading and one hole outline over them.
void BorderEdges(bool merge)
{
    const char* why = "";
    Check(AllocEdges() == 1 || edges.edgeCount == 0);
    Check(ValidateEdges(edges, &why));
    checkPolygonsOKforFindHole();
    int n = -1;
    int* hole = findHole(&n);
    Check(ValidateEdges(edges, &why));
    Check((hole == nullptr) == (n == 0) && n >= 0 && n <= edges.edgeCount);
    for (int k = 0; k < n; ++k) {
        Check(hole[k] >= 0 && hole[k] < elements.pntCount && edges.pntEdgeCount[hole[k]] >= 2);
        for (int i = k + 1; i < n; ++i) Check(hole[i] != hole[k]);
    }
    Check(!hole || hole[n] == 0);
    const double longest = findLongestEdge(hole, n);
    Check(!(longest < 0));
    // The hole merged, welding within half a unit: outlines inside the merged points, one normal
    // per corner, the remaining count the rim's minus the outlines' corners.
    if (hole && merge) {
        if (!options.Obj()) options.Alloc();
        if (OPTIONS* o = options.Obj()) o->capMergeHole = 1;
        st_MH mh{};
        mh.holeCount = n;
        mh.holePnts = hole;
        mh.mergeDistance = 0.5;
        const int remaining = mergehole(&mh, 0);
        int total = 0;
        for (int o = 0; o < mh.outlineCount; ++o) {
            Check(mh.outlineSizes[o] >= 0 && (mh.outlineSizes[o] == 0 || (mh.outlines[o] && mh.normals[o])));
            for (int k = 0; k < mh.outlineSizes[o]; ++k)
                Check(mh.outlines[o][k] >= 0 && mh.outlines[o][k] < mh.pointCount);
            total += mh.outlineSizes[o];
        }
        Check(mh.outlineCount == 0 || remaining == n - total);
        const int had = mh.outlineCount;
        Check(freeMH(&mh) == had);
        Check(mh.outlineCount == 0 && mh.pointCount == 0 && !mh.outlines);
    }
    std::free(hole);
    freeEdges();
}

// Both triangulations, the convex merge and the diagonal split of the polygon; plane has one
// entry per point.
void Triangulations(const std::vector<Vec3<double>>& pos, const std::vector<int>& idx, std::vector<Vec2<double>>& plane)
{
    const int n = int(idx.size()), points = int(pos.size());
    const char* why = "";
    for (auto* run : {&triplePolygon, &triplePolygonMaxEdg}) {
        std::vector<int> work = idx;
        st_MESH* tris = run(pos.data(), plane.data(), work.data(), n);
        Check(n >= 4 || !tris);
        if (!tris) continue;
        Check(ValidateMesh(*tris, points, &why) && tris->count <= n - 2);
        for (int i = 0; i < tris->count; ++i) Check(tris->sizes[i] == 3);
        std::vector<int> scratch(std::size_t(points), 0);
        st_MESH* pieces = makePolyConvex(scratch.data(), pos.data(), plane.data(), tris);
        Check(tris->count == 0 && tris->polys == nullptr);
        std::free(tris);
        if (pieces) {
            Check(ValidateMesh(*pieces, points, &why));
            freemesh(pieces);
            std::free(pieces);
        }
    }
    st_MESH halves{};
    int m = n;
    if (splitPoly(plane.data(), idx.data(), &m, &halves)) {
        Check(m == 0 && halves.count == 2 && halves.sizes[0] + halves.sizes[1] == n + 2);
        Check(ValidateMesh(halves, points, &why));
    } else {
        Check(m == n && halves.count == 0);
    }
    freemesh(&halves);
}

// The polygon geometry over the polygon the remaining bytes give.
void PolygonGeometry(Reader& r, LwHost& host)
{
    if (r.at + 4 > r.size) return;
    const int mode = r.Next();
    const int failAfter = r.Next();
    const int points = r.Next() % 48 + 1;
    std::vector<Vec3<double>> pos;
    for (int i = 0; i < points; ++i) {
        double p[3];
        for (double& v : p) {
            const int c = r.Next();
            v = c == 0x80 ? std::numeric_limits<double>::quiet_NaN()
                          : double(std::int8_t(c) >> 4) + ((c & 8) ? 1e-11 : 0);
        }
        pos.emplace_back(p[0], p[1], p[2]);
    }
    const int lo = r.Next();
    const int n = (lo | (r.Next() << 8)) % 400;
    std::vector<int> idx;
    for (int k = 0; k < n; ++k) idx.push_back(r.Next() % points);
    std::vector<LwPntID> shared;
    for (int i = 0; i < points; ++i) shared.push_back(&g_sharedIds[i % 3]);
    const LwPntID* ids = mode & 1 ? shared.data() : nullptr;

    // Queries and cleaners.
    Vec3<double> out;
    if (n >= 3 &&
        checkPolygonNormal(pos[std::size_t(idx[0])], pos[std::size_t(idx[1])], pos[std::size_t(idx[2])], &out))
        Check(std::fabs(out.Length() - 1) < 1e-9);
    Check(check_ORIENTAION_POLY_in3D(pos.data(), idx.data(), n) <= 1 && isplanar(pos.data(), idx.data(), n, 0.01) <= 1);
    std::vector<int> work = idx;
    std::vector<int> sorted = idx, after;
    std::sort(sorted.begin(), sorted.end());
    alignPolyToNormal(pos.data(), work.data(), n, {0, 0, 1});
    fixDegeneratePoly(work.data(), pos.data(), n);
    after = work;
    std::sort(after.begin(), after.end());
    Check(after == sorted);
    mergePolyPoints(pos.data(), work.data(), n);
    Check(Inside(work, n, points));
    int m = n;
    fixPolygonCracks(ids, work.data(), &m);
    Check(n < 3 ? m == n : m == 0 || (m >= 3 && m <= n));
    Check(Inside(work, m, points));

    // The island split.
    st_MESH mesh{};
    mesh.normal = Vec3<double>(0, 0, 1);
    if (mode & 0x40) SetAllocFailAfter(failAfter % 32);
    const int split = fixPolygonH_I(ids, idx.data(), pos.data(), n, points, &mesh);
    SetAllocFailAfter(-1);
    const char* why = "";
    Check(ValidateMesh(mesh, points, &why) && mesh.flags == nullptr);
    Check(split == 1 || mesh.count == 0);
    for (int i = 0; i < mesh.count; ++i)
        Check(mesh.sizes[i] == 0 || !checkRepeatedPntInPolygon(ids, mesh.polys[i], mesh.sizes[i]));
    freemesh(&mesh);
    std::vector<Vec2<double>> plane(static_cast<std::size_t>(points));
    Triangulations(pos, idx, plane);

    if (!(mode & 2)) return;
    LwMeshEditOp* edit = host.BeginEdit();
    editm = edit;
    std::vector<LwPntID> made;
    for (const Vec3<double>& p : pos) {
        double xyz[3] = {p.x, p.y, p.z};
        made.push_back(edit->addPoint(edit->state, xyz));
    }
    const int colour = ((mode >> 2) & 15) - 1;
    const std::size_t before = host.polygons.Live().size();
    const int small = std::min(n, 64);
    addFaceNonIntersectFix(made.data(), idx.data(), pos.data(), nullptr, small, points, colour, {0, 0, 1});
    host.EndEdit();
    for (std::size_t i = before; i < host.polygons.Live().size(); ++i) Check(RepeatsNoPoint(host.polygons.Live()[i]));
    edit = host.BeginEdit();
    editm = edit;
    const int few = std::min(n, 14);
    const int pointsBefore = host.polygons.PointCount();
    addFaceFix(made.data(), idx.data(), pos.data(), nullptr, few, {0, 0, 1});
    Check(host.polygons.PointCount() - pointsBefore <= few * (few - 1) / 2);
    const std::size_t beforePieces = host.polygons.Live().size();
    addFace1024(made.data(), pos.data(), plane.data(), idx.data(), small, {0, 0, 1}, "Pieces");
    for (std::size_t i = beforePieces; i < host.polygons.Live().size(); ++i)
        Check(host.polygons.Live()[i]->ids.size() <= 1024);
    host.EndEdit();
    editm = nullptr;
    std::string bad;
    Check(host.polygons.Check(&bad));
}
}  // namespace

namespace {
int g_ticks = 0;
double ScriptedClock() { return double(g_ticks++); }

double Coordinate(int byte) { return byte == 0x80 ? NAN : double(std::int8_t(byte)) / 16.0; }

void CapHoleBuffer(const std::uint8_t* data, std::size_t size, LwHost& host)
{
    Reader r{data, size};
    const int mode = r.Next();
    if (!options.Obj()) options.Alloc();
    OPTIONS* o = options.Obj();
    o->DefaultOptions();
    o->capPreferredAngle = mode & 1;
    o->capPolygonsType = (mode & 2) ? 0 : 1;
    if (mode & 4) o->capTimeLimit = 0;
    o->capAutoSurface = (mode >> 3) & 1;
    static const double kMaxAngles[8] = {2.530727415391778, 0.1, 0.5, 1.0, 1.5, 1.9, 2.2, M_PI};
    o->capMaximumAngle = kMaxAngles[(mode >> 4) & 7];
    const int points = r.Next() % 17;
    editm = host.BeginEdit();
    std::vector<Vec3<double>> pos;
    std::vector<LwPntID> ids;
    for (int k = 0; k < points; ++k) {
        const Vec3<double> p(Coordinate(r.Next()), Coordinate(r.Next()), Coordinate(r.Next()));
        double xyz[3] = {std::isfinite(p.x) ? p.x : 0, std::isfinite(p.y) ? p.y : 0, std::isfinite(p.z) ? p.z : 0};
        pos.push_back(p);
        ids.push_back(editm->addPoint(editm->state, xyz));
    }
    const int outlines = r.Next() % 4;
    std::vector<int> sizes;
    std::vector<std::vector<int>> corners(static_cast<std::size_t>(outlines));
    std::vector<std::vector<Vec3<double>>> normals(static_cast<std::size_t>(outlines));
    std::vector<int*> cornerPtrs;
    std::vector<Vec3<double>*> normalPtrs;
    for (int j = 0; j < outlines; ++j) {
        const int n = std::int8_t(r.Next());
        sizes.push_back(n);
        for (int k = 0; k < n; ++k) {
            corners[std::size_t(j)].push_back(std::int8_t(r.Next()));
            normals[std::size_t(j)].push_back({Coordinate(r.Next()), Coordinate(r.Next()), Coordinate(r.Next())});
        }
        cornerPtrs.push_back(corners[std::size_t(j)].data());
        normalPtrs.push_back(normals[std::size_t(j)].data());
    }
    st_MH mh{};
    std::snprintf(mh.capSurface, sizeof mh.capSurface, "Cap");
    // A hole surface name that fills its whole array: the copy must end inside it.
    std::memset(mh.holeSurface, 'h', sizeof mh.holeSurface);
    mh.pointCount = points;
    mh.pointIds = ids.data();
    mh.points = pos.data();
    mh.outlineCount = outlines;
    mh.outlineSizes = sizes.data();
    mh.outlines = cornerPtrs.data();
    mh.normals = normalPtrs.data();
    st_CAPHOLETOOLDATA record{};
    record.hole = &mh;
    std::uint64_t last = 0;
    for (const LwCorePolygon* p : host.polygons.Live()) last = p->seq > last ? p->seq : last;
    const CapClock held = SetCapClock(&ScriptedClock);
    capHole(&record);
    SetCapClock(held);
    Check(std::memchr(mh.capSurface, 0, sizeof mh.capSurface) != nullptr);
    for (const LwCorePolygon* p : host.polygons.Live())
        for (LwPntID id : p->ids) Check(p->seq <= last || std::find(ids.begin(), ids.end(), id) != ids.end());
    host.EndEdit();
    editm = nullptr;
    o->DefaultOptions();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    Reader r{data, size};
    const int flags = r.Next();
    const int failAfter = r.Next();
    LwHost host;
    host.MakeCurrent();
    LwPolygonMesh& mesh = host.polygons;
    LwMeshBuilder b(mesh);
    const int points = r.Next() % 65;
    for (int i = 0; i < points; ++i) {
        double p[3];
        for (double& v : p) {
            const int c = r.Next();
            v = c == 0x80 ? std::numeric_limits<double>::quiet_NaN() : 0.5 * double(std::int8_t(c));
        }
        const int bits = r.Next();
        b.OnLayer(bits & 2 ? 2 : 1);
        const int index = b.Point({p[0], p[1], p[2]});
        if (bits & 1) b.SelectPoint(index);
    }
    std::map<const void*, std::vector<bool>> foreign;
    const int polygons = r.Next() % 65;
    for (int j = 0; j < polygons; ++j) {
        const int head = r.Next();
        const int corners = points > 0 ? r.Next() % 17 : 0;
        std::vector<int> vertices;
        std::vector<bool> nowhere;
        for (int k = 0; k < corners; ++k) {
            const int v = r.Next();
            vertices.push_back(v % points);
            nowhere.push_back((flags & 0x20) && v >= 0xF0);
        }
        b.OnLayer(head & 4 ? 2 : 1);
        const LwPolygonHandle h = b.Polygon(head & 1 ? kPtch : kFace, vertices);
        Check(h != nullptr);
        if (head & 2) b.SelectPolygon(h);
        foreign[h] = nowhere;
    }
    static const int kSkews[4] = {0, 1, -1, 2};
    mesh.countSkew = kSkews[(flags >> 3) & 3];
    if (flags & 0x40) mesh.primaryLayer = 2;

    LwMeshEditOp* edit = host.BeginEdit();
    LwMeshEditOp wrapped = *edit;
    Substitute sub{nullptr, nullptr, &foreign, {}};
    g_substitute = &sub;
    g_realScan = edit->polyScan;
    wrapped.polyScan = &SubstitutingScan;
    editm = &wrapped;

    const int pntMode = flags & 1, polMode = (flags >> 1) & 1;
    const std::uint64_t type = flags & 4 ? kFace : 0;
    for (int topology : {0, 1}) {
        freeElements();
        if (topology == 0 && (flags & 0x80)) SetAllocFailAfter(failAfter);
        const int answer = allocElements(0, polMode, pntMode, topology, type);
        SetAllocFailAfter(-1);
        if (answer == 0) {
            CheckNothingHeld();
            continue;
        }
        Check(answer == 1 && elements.allocated);
        CheckHeld(mesh);
        for (int j = 0; j < elements.polCount && j < 8; ++j) Helpers(j, r, mesh);
        if (topology == 1) BorderEdges(false);
        // The reading still matches the selection it was made from, unless polygons were dropped
        // or the filter reads unselected ones.
        polnum = 0;
        const int check = edit->polyScan(edit->state, &CheckSelPolAllType_legacy, nullptr, 0);
        Check(check == 0 || check == kLegacySelectionChanged);
        // A second reading keeps the arrays.
        LwPntID* held = elements.pntIDs;
        Check(allocElements(0, polMode, pntMode, 1 - topology, type) != 1 || elements.pntIDs == held);
        if (elements.allocated) CheckHeld(mesh);
    }
    // Last, a hole of a fresh reading merged (it changes the mesh).
    freeElements();
    if (allocElements(0, polMode, pntMode, 1, type) == 1) BorderEdges(true);
    freeElements();
    freeElements();
    CheckNothingHeld();
    editm = nullptr;
    g_substitute = nullptr;
    host.AbortEdit();
    PolygonGeometry(r, host);
    CapHoleBuffer(data, size, host);
    return 0;
}
