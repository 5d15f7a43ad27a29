// A failed allocation anywhere in the boolean or the split, tried at each allocation in turn: the
// operation reports it and leaves no result (the boolean: out empty, the remove list and the
// objects' meshes as they were, the cut records of an object it had begun to cut emptied, one log
// line); once no allocation fails the result is the one of a run without failures. A boolean whose
// result would not be a closed solid is refused the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/Log.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/tests/BooleanCorpus.h"
#include "core/mesh/tests/RandomScene.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "testing/host/TestSysIO.h"

namespace {

using namespace volume_test;
constexpr double kTol = 1e-6;

// FNV-1a over every number of a mesh and its cut records, so that "as it was" is bit for bit.
struct Fingerprint {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    }
    template <class T>
    void Of(const DynamicArray<T>& a)
    {
        Bytes(&a.m_count, sizeof a.m_count);
        if (a.m_count > 0) Bytes(a.m_array, sizeof(T) * size_t(a.m_count));
    }
    template <class T, int A, int B>
    void Of(const DynamicArray2D<T, A, B>& t)
    {
        for (int r = 0; r < t.m_allocated; ++r) {
            if (t.m_counts[r] <= 0) continue;
            Bytes(&r, sizeof r);
            Bytes(&t.m_counts[r], sizeof(int));
            Bytes(t.Row(r), sizeof(T) * size_t(t.m_counts[r]));
        }
    }
    void Of(const Polys& m)
    {
        Of(m.pnts.pos);
        Of(m.pnts.elemI);
        for (int p = 0; p < m.pols.Count(); ++p) {
            if (m.pols[p] == nullptr) continue;
            Of(m.pols[p]->chain);
            Bytes(&m.pols[p]->elemI, sizeof(int));
        }
        for (int j = 0; j < m.uvMaps.Count(); ++j) {
            const PolysUVMap* map = m.uvMaps[j];
            if (map == nullptr) continue;
            Bytes(map->name.Text(), std::strlen(map->name.Text()));
            Of(map->uv);
            for (int p = 0; p < map->polUV.Count(); ++p)
                if (const UVChainC c = map->Chain(p)) {
                    Bytes(&c.m_count, sizeof c.m_count);
                    if (c.m_count > 0) Bytes(c.m_array, sizeof(int) * size_t(c.m_count));
                }
        }
    }
    void Of(const CutEdg& c)
    {
        Of(static_cast<const Polys&>(c));
        Of(c.edgPnts);
        Of(c.pntPolEdgT);
        Of(c.pntEdgPntI);
        Of(c.edgPnt0);
        Of(c.edgPnt1);
        Of(c.polEdgPnts);
        Of(c.polInPnts);
        Of(c.polCut);
    }
};

uint64_t PrintOf(const CVolumes& vol)
{
    Fingerprint f;
    for (int j = 0; j < vol.objs.Count(); ++j) f.Of(*vol.objs[j]);
    return f.h;
}

// The objects' meshes (points, polygons, UV maps) without their cut records.
uint64_t MeshesOf(const CVolumes& vol)
{
    Fingerprint f;
    for (int j = 0; j < vol.objs.Count(); ++j) f.Of(static_cast<const Polys&>(*vol.objs[j]));
    return f.h;
}

// Cut records as ReAllocEdgesMem leaves them: the mesh's points, nothing cut.
bool RecordsEmpty(const CutEdg& c)
{
    Fingerprint a, b;
    a.Of(c.edgPnts);
    b.Of(c.pnts.pos);
    bool cut = false;
    for (int p = 0; p < c.polCut.m_count; ++p) cut = cut || c.polCut[p];
    for (int r = 0; r < c.pntPolEdgT.m_allocated; ++r)
        cut = cut || c.pntPolEdgT.Count(r) > 0 || c.pntEdgPntI.Count(r) > 0;
    for (int r = 0; r < c.polEdgPnts.m_allocated; ++r) cut = cut || c.polEdgPnts.Count(r) > 0;
    for (int r = 0; r < c.polInPnts.m_allocated; ++r) cut = cut || c.polInPnts.Count(r) > 0;
    return a.h == b.h && c.EdgCount() == 0 && c.edgPnt1.m_count == 0 && c.polCut.m_count == c.pols.Count() && !cut;
}

uint64_t PrintOf(const Polys& m)
{
    Fingerprint f;
    f.Of(m);
    return f.h;
}

// One map over a mesh's corners, shifted so that the maps differ.
void MapAll(Polys& m, const char* name, double shift)
{
    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap(name, 0));
    for (int p = 0; p < m.pols.Count(); ++p) {
        DynamicArray<int> c;
        for (int k = 0; k < m.pols[p]->Count(); ++k) {
            const V3& q = m.pnts.pos[m.pols[p]->chain[k]];
            c.Add(map->AddUV(Vec2<double>(q.x + shift * q.y, q.z - shift)), 4);
        }
        map->polUV.AddArray(c, 4);
    }
}

// A cube with maps "shared" and "cube" as the existing object (read with UVs) and a box with maps
// "box" and "shared" through it as B.
struct Scene {
    FakeElements host, tool;
    CVolumes vol{host, false, false};
    Polys b{tool};
    Scene()
    {
        AddHostFaces(host, BoxFaces({0, 0, 0}, {1, 1, 1}));
        host.readUv = [](Polys& m) {
            MapAll(m, "shared", 0.5);
            MapAll(m, "cube", 0.25);
        };
        vol.AllocVolumesUV(host, true, false, false);
        AddMeshFaces(b, BoxFaces({0.5, 0.2, 0.3}, {1.5, 0.8, 0.7}));
        MapAll(b, "box", 0.75);
        MapAll(b, "shared", 0.125);
    }
};

constexpr const char* kShortOfMemoryLine = "] Boolean not done: memory ran short; nothing was written.";

// The lines added to the log since the last call, each checked to be the boolean's given one.
class LogLines {
public:
    explicit LogLines(std::string path) : m_path(std::move(path)) {}
    int New(const char* expected = kShortOfMemoryLine)
    {
        std::ifstream in(m_path);
        if (!in) return 0;
        in.seekg(m_at);
        int n = 0;
        for (std::string line; std::getline(in, line); ++n) EXPECT_NE(line.find(expected), std::string::npos) << line;
        in.clear();
        in.seekg(0, std::ios::end);
        m_at = in.tellg();
        return n;
    }

private:
    std::string m_path;
    std::streampos m_at = 0;
};

struct LogTo {
    std::string old;
    explicit LogTo(const std::string& path) : old(g_log_path.Text()) { g_log_path.SetString(path.c_str()); }
    ~LogTo() { g_log_path.SetString(old.c_str()); }
};

}  // namespace

TEST(BooleanAllocFail, EveryFailedAllocationLeavesNoResultAndTheObjectsAsTheyWere)
{
    TempHome home;
    const std::string log = home / "boolean.log";
    const LogTo logTo(log);
    LogLines lines(log);
    // Fresh objects, and objects that keep an earlier boolean's records and unified maps.
    for (const bool cutBefore : {false, true}) {
        for (const e_RTBOOL mode : {RTBOOL_SUB, RTBOOL_ADD, RTBOOL_INT}) {
            Scene ref, s;
            for (Scene* x : {&ref, &s}) {
                if (!cutBefore) continue;
                Polys out(x->host);
                ASSERT_TRUE(x->vol.BooleanRT_UV(out, nullptr, x->b, nullptr, mode, kTol));
            }
            Polys refOut(ref.host);
            DynamicArray<int> refRemoved;
            ASSERT_TRUE(ref.vol.BooleanRT_UV(refOut, &refRemoved, ref.b, nullptr, mode, kTol));
            ASSERT_GT(refOut.pols.Count(), 0);

            const uint64_t objects = PrintOf(s.vol), meshes = MeshesOf(s.vol);
            lines.New();
            int k = 0;
            for (;; ++k) {
                Polys out(s.host);
                DynamicArray<int> removed;
                removed.Add(77, 4);  // the caller's entries stay
                SetAllocFailAfter(k);
                const bool ok = s.vol.BooleanRT_UV(out, &removed, s.b, nullptr, mode, kTol);
                if (SetAllocFailAfter(-1) >= 0) {
                    // No allocation failed: the result of a run without failures.
                    ASSERT_TRUE(ok) << k;
                    EXPECT_EQ(s.vol.RefusalReason(), nullptr);
                    EXPECT_EQ(PrintOf(out), PrintOf(refOut)) << RtBoolLabel(mode) << " " << cutBefore << " " << k;
                    ASSERT_EQ(removed.m_count, refRemoved.m_count + 1);
                    for (int i = 0; i < refRemoved.m_count; ++i) EXPECT_EQ(removed[i + 1], refRemoved[i]);
                    EXPECT_EQ(PrintOf(s.vol), PrintOf(ref.vol));
                    break;
                }
                ASSERT_FALSE(ok) << RtBoolLabel(mode) << ": allocation " << k;
                ASSERT_STREQ(s.vol.RefusalReason(), "memory ran short") << k;
                ASSERT_EQ(out.pols.Count() + out.pnts.Count() + out.uvMaps.Count(), 0) << k;
                ASSERT_EQ(removed.m_count, 1) << k;
                EXPECT_EQ(removed[0], 77);
                // The meshes as they were; the records too, or emptied when the boolean had begun
                // to cut the object.
                ASSERT_EQ(MeshesOf(s.vol), meshes) << RtBoolLabel(mode) << ": allocation " << k;
                ASSERT_TRUE(PrintOf(s.vol) == objects || RecordsEmpty(*s.vol.objs[0]))
                    << RtBoolLabel(mode) << ": allocation " << k;
                ASSERT_EQ(VolumesFault(s.vol), "") << k;
                ASSERT_EQ(lines.New(), 1) << k;
            }
            EXPECT_GT(k, 100) << RtBoolLabel(mode);  // the sweep reached into the boolean
        }
    }
}

TEST(BooleanAllocFail, EveryFailedAllocationOfTheSplitLeavesNoResult)
{
    Scene s;
    CutEdg cutB(s.b, false, nullptr);
    CutEdg& A = *s.vol.objs[0];
    cutB.CUT_A_B(A, *s.vol.Tree(0), kTol);
    ASSERT_GT(cutB.EdgCount(), 0);
    FakeElements host;
    Polys ref(host);
    DynamicArray<int> refList;
    ASSERT_TRUE(cutB.splitPolysUV(refList, ref, true, kTol));
    int k = 0;
    for (;; ++k) {
        Polys split(host);
        DynamicArray<int> list;
        list.Add(-5, 4);
        SetAllocFailAfter(k);
        const bool ok = cutB.splitPolysUV(list, split, true, kTol);
        if (SetAllocFailAfter(-1) >= 0) {
            ASSERT_TRUE(ok);
            EXPECT_EQ(PrintOf(split), PrintOf(ref));
            EXPECT_EQ(list.m_count, refList.m_count + 1);
            break;
        }
        ASSERT_FALSE(ok) << k;
        ASSERT_EQ(split.pols.Count() + split.pnts.Count() + split.uvMaps.Count(), 0) << k;
        ASSERT_EQ(list.m_count, 1) << k;
    }
    EXPECT_GT(k, 20);
}

// A ledge standing 2 tol proud of a wall's front, both its fronts tol off the face of the object
// it is taken from: the snap moves them onto that face and folds the strip between them away. Each
// allocation failing in turn, in the snap alone (-1, and before the strip is taken out its points
// as they were) and in the boolean through it (false, nothing written, the object as it was, one
// log line).
TEST(BooleanAllocFail, EveryFailedAllocationOfTheSnapIsReported)
{
    const double t = kTol;
    const V3 profile[6] = {V3(0, 0, 0),        V3(0, 0.3, 0),      V3(0, 0.3, 2.7),
                           V3(0, -2 * t, 2.7), V3(0, -2 * t, 2.5), V3(0, 0, 2.5)};
    std::vector<Loop> ledge;
    for (int i = 0; i < 6; ++i) {
        const V3 &p = profile[i], &q = profile[(i + 1) % 6];
        ledge.push_back({p, q, V3(3, q.y, q.z), V3(3, p.y, p.z)});
    }
    Loop far, near;
    for (int i = 0; i < 6; ++i) far.push_back(V3(3, profile[i].y, profile[i].z));
    for (int i = 5; i >= 0; --i) near.push_back(profile[i]);
    ledge.push_back(far);
    ledge.push_back(near);
    const std::vector<Loop> object = BoxFaces({1, -t, -0.5}, {2, 0.8, 2.6});

    FakeElements tool;
    Polys pb(tool);
    AddMeshFaces(pb, ledge);
    {
        FakeElements host;
        Polys pa(host);
        AddMeshFaces(pa, object);
        CutEdg wall(pa, true, nullptr);
        BBtree<Pol> tree(wall.pols);
        CutEdg ref(pb, true, nullptr);
        const int moved = ref.SnapOnto(wall, tree, t);
        ASSERT_GT(moved, 0);
        int k = 0;
        for (;; ++k) {
            CutEdg snap(pb, true, nullptr);
            const uint64_t before = PrintOf(static_cast<const Polys&>(snap));
            SetAllocFailAfter(k);
            const int n = snap.SnapOnto(wall, tree, t);
            if (SetAllocFailAfter(-1) >= 0) {
                EXPECT_EQ(n, moved);
                EXPECT_EQ(PrintOf(static_cast<const Polys&>(snap)), PrintOf(static_cast<const Polys&>(ref)));
                break;
            }
            ASSERT_EQ(n, -1) << k;
            bool stripGone = false;
            for (int p = 0; p < snap.pols.Count(); ++p) stripGone = stripGone || snap.pols[p] == nullptr;
            if (!stripGone) {
                EXPECT_EQ(PrintOf(static_cast<const Polys&>(snap)), before) << k;
            }
        }
        EXPECT_GT(k, 10);
    }

    TempHome home;
    const std::string log = home / "boolean.log";
    const LogTo logTo(log);
    LogLines lines(log);
    FakeElements host;
    AddHostFaces(host, object);
    CVolumes vol(host, true, false);
    ASSERT_TRUE(vol.IsObjVolume(0));
    const uint64_t meshes = MeshesOf(vol);
    int k = 0;
    for (;; ++k) {
        Polys out(host);
        DynamicArray<int> removed;
        SetAllocFailAfter(k);
        const bool ok = vol.BooleanRT_UV(out, &removed, pb, nullptr, RTBOOL_SUB, t);
        if (SetAllocFailAfter(-1) >= 0) {
            EXPECT_TRUE(ok);
            EXPECT_GT(out.pols.Count(), 0);
            break;
        }
        ASSERT_FALSE(ok) << k;
        ASSERT_EQ(out.pols.Count() + out.pnts.Count() + out.uvMaps.Count(), 0) << k;
        ASSERT_EQ(removed.m_count, 0) << k;
        ASSERT_EQ(MeshesOf(vol), meshes) << k;
        ASSERT_EQ(VolumesFault(vol), "") << k;
        ASSERT_EQ(lines.New(), 1) << k;
    }
    EXPECT_GT(k, 100);
}

// A planted broken object: a cube closed by its topology but turned inside out (every face
// reversed). A union or a difference through it keeps its faces outside the box, a shell of
// negative volume (an intersection drops them all). Refused as a failed allocation is: false, out
// empty, the caller's remove list entries alone, the meshes as they were with their cut records
// emptied, one log line saying why.
TEST(BooleanRefusal, AResultThatIsNoClosedSolidIsRefused)
{
    TempHome home;
    const std::string log = home / "boolean.log";
    const LogTo logTo(log);
    LogLines lines(log);
    std::vector<Loop> inverted = BoxFaces({0, 0, 0}, {1, 1, 1});
    for (Loop& l : inverted) std::reverse(l.begin(), l.end());
    for (const e_RTBOOL mode : {RTBOOL_SUB, RTBOOL_ADD}) {
        FakeElements host, tool;
        AddHostFaces(host, inverted);
        host.readUv = [](Polys& m) { MapAll(m, "cube", 0.25); };
        CVolumes vol(host, false, false);
        vol.AllocVolumesUV(host, true, false, false);
        ASSERT_TRUE(vol.IsObjVolume(0));
        Polys b(tool);
        AddMeshFaces(b, BoxFaces({0.5, 0.2, 0.3}, {1.5, 0.8, 0.7}));
        MapAll(b, "box", 0.75);
        const uint64_t meshes = MeshesOf(vol);
        lines.New();
        Polys out(host);
        DynamicArray<int> removed;
        removed.Add(77, 4);
        EXPECT_FALSE(vol.BooleanRT_UV(out, &removed, b, nullptr, mode, kTol)) << RtBoolLabel(mode);
        EXPECT_EQ(out.pols.Count() + out.pnts.Count() + out.uvMaps.Count(), 0) << RtBoolLabel(mode);
        ASSERT_EQ(removed.m_count, 1) << RtBoolLabel(mode);
        EXPECT_EQ(removed[0], 77);
        EXPECT_EQ(MeshesOf(vol), meshes) << RtBoolLabel(mode);
        EXPECT_TRUE(RecordsEmpty(*vol.objs[0])) << RtBoolLabel(mode);
        EXPECT_EQ(VolumesFault(vol), "");
        EXPECT_EQ(lines.New("] Boolean not done: the result would not be a closed solid; nothing was written."), 1)
            << RtBoolLabel(mode);
    }
}

// Steps of random-loop scenes whose result the boolean cannot stand for, each refused: false,
// nothing written, the wall as it was, one log line.
// - seed 31321: a wall 2.5 x 0.2 x 3 of triangles less a tool turned by 1e-4 rad about z into its
//   end, its front face flush with the wall's, whose cut classified every face of the wall inside
//   the tool (an empty result, a difference can remove at most the tool's 0.208): a piece of the
//   tool has samples far off the wall on the other side than its cut edges give, and with the tool
//   merged the result does not close;
// - seed 24425: a difference by a tool turned 1e-4 rad on the wall's end, the side of the wall its
//   faces around a cut edge give and a sample of it off the wall's surface disagreeing;
// - seed 8801: a difference by a tool turned 1e-5 rad over the wall's end (0.25 tol beyond it),
//   left whole by the cut and classified outside the wall while a sample of it lies inside: it
//   removed nothing and reported success (4.3125 for 3.8399).
TEST(BooleanRefusal, StepsWhoseResultCannotBeRightAreRefused)
{
    struct Row {
        std::uint64_t seed;
        e_RTBOOL mode;
        const char* line;
    };
    const Row rows[] = {
        {31321, RTBOOL_SUB, "] Boolean not done: the result would not be a closed solid; nothing was written."},
        {24425, RTBOOL_SUB,
         "] Boolean not done: the new geometry's side of an object is in doubt; nothing was written."},
        {8801, RTBOOL_SUB,
         "] Boolean not done: the new geometry's side of an object is in doubt; nothing was written."},
    };
    TempHome home;
    const std::string log = home / "boolean.log";
    const LogTo logTo(log);
    LogLines lines(log);
    for (const Row& row : rows) {
        BoxScene s;
        SceneVariant v;
        ASSERT_TRUE(RandomScene(row.seed, s, v)) << row.seed;
        const Case c = SceneCase(s, v, "wall", "refusal");
        ASSERT_GE(c.steps.size(), 1u) << row.seed;
        ASSERT_EQ(c.steps[0].mode, row.mode) << row.seed;
        FakeElements host, tool;
        AddHostFaces(host, Join(c.existing));
        CVolumes vol(host, true, false);
        ASSERT_TRUE(vol.IsObjVolume(0)) << row.seed;
        Polys b(tool);
        AddMeshFaces(b, c.steps[0].b);
        const uint64_t meshes = MeshesOf(vol);
        lines.New();
        Polys out(host);
        DynamicArray<int> removed;
        EXPECT_FALSE(vol.BooleanRT_UV(out, &removed, b, nullptr, row.mode, c.tol)) << row.seed;
        // The reason of the log line, and for a result not closed the check that refused it.
        ASSERT_NE(vol.RefusalReason(), nullptr) << row.seed;
        EXPECT_NE(std::string(row.line).find(vol.RefusalReason()), std::string::npos) << row.seed;
        EXPECT_EQ(vol.RefusalCheck() != nullptr, std::string(row.line).find("closed solid") != std::string::npos)
            << row.seed;
        EXPECT_EQ(out.pols.Count() + out.pnts.Count(), 0) << row.seed;
        EXPECT_EQ(removed.m_count, 0) << row.seed;
        EXPECT_EQ(MeshesOf(vol), meshes) << row.seed;
        EXPECT_TRUE(RecordsEmpty(*vol.objs[0])) << row.seed;
        EXPECT_EQ(VolumesFault(vol), "") << row.seed;
        EXPECT_EQ(lines.New(row.line), 1) << row.seed;
    }
}

// Two objects that already cross: a wall 4 x 0.25 x 2 with 0 or 3 openings through it and a bar
// 0.3 x 1.1 x 1 through its front face. A union with two boxes, one through the bar far from the
// wall and one into the front face near its corner, puts cut points on the bar's sides and on the
// front face, and the result keeps the bar's sides through the front face: refused, whether the
// front face has 10 corners or, around three openings, 28 (too many to triangulate in the check).
TEST(BooleanRefusal, AResultCrossingAFaceOfManyCornersIsRefused)
{
    TempHome home;
    const std::string log = home / "boolean.log";
    const LogTo logTo(log);
    LogLines lines(log);
    for (const int openings : {0, 3}) {
        Case wall;
        wall.existing = {BoxFaces({0, 0, 0}, {4, 0.25, 2})};
        for (int k = 0; k < openings; ++k)
            wall.steps.push_back({BoxFaces({0.5 + k, -0.5, 0.5}, {1.0 + k, 0.75, 1.5}), RTBOOL_SUB});
        std::vector<Loop> faces = RunCase(wall).faces;
        const size_t corners = openings == 0 ? 4 : 22;
        size_t most = 0;
        for (const Loop& l : faces) most = std::max(most, l.size());
        ASSERT_EQ(most, corners) << openings;
        const std::vector<Loop> bar = BoxFaces({3.3, -1.0, 0.5}, {3.6, 0.1, 1.5});
        faces.insert(faces.end(), bar.begin(), bar.end());
        FakeElements host, tool;
        AddHostFaces(host, faces);
        CVolumes vol(host, true, false);
        ASSERT_EQ(vol.objs.Count(), 2) << openings;
        ASSERT_TRUE(vol.IsObjVolume(0) && vol.IsObjVolume(1)) << openings;
        std::vector<Loop> boxes = BoxFaces({3.2, -0.9, 0.7}, {3.7, -0.6, 1.3});
        const std::vector<Loop> corner = BoxFaces({0.1, -0.2, 0.2}, {0.3, 0.05, 0.4});
        boxes.insert(boxes.end(), corner.begin(), corner.end());
        Polys b(tool);
        AddMeshFaces(b, boxes);
        const uint64_t meshes = MeshesOf(vol);
        lines.New();
        Polys out(host);
        DynamicArray<int> removed;
        EXPECT_FALSE(vol.BooleanRT_UV(out, &removed, b, nullptr, RTBOOL_ADD, kTol)) << openings;
        EXPECT_EQ(out.pols.Count() + out.pnts.Count(), 0) << openings;
        EXPECT_EQ(removed.m_count, 0) << openings;
        EXPECT_EQ(MeshesOf(vol), meshes) << openings;
        EXPECT_EQ(VolumesFault(vol), "") << openings;
        EXPECT_EQ(lines.New("] Boolean not done: the result would not be a closed solid; nothing was written."), 1)
            << openings;
    }
}
