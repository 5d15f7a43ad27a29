// MaxElements: host meshes and node materials read as input, the output written as the host mesh,
// the node's material set from the used materials.
#include <gtest/gtest.h>

#include "core/foundation/Crc.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxMaterial.h"
#include "hosts/max/tests/MaxMeshTestSupport.h"
#include "standins/max/MaxSim.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace max_mesh_test;

// The wrap is only handed on to the core's hook, never used: any address serves.
alignas(16) unsigned char g_wrapStorage[64];
Wrap& AnyWrap() { return *reinterpret_cast<Wrap*>(g_wrapStorage); }

// Both hooks reset the simulated host, so nodes, materials and library entries made by one test do
// not carry over into the next.
class MaxElementsTest : public ::testing::Test {
protected:
    void SetUp() override { maxsim::Reset(); }
    void TearDown() override { maxsim::Reset(); }
};

// Returns "?" when there is no map at j, so a missing map shows up as a failed comparison and not
// as a null dereference.
std::string MapName(const MaxElements& e, int j) { return e.inMaps.MapAt(j) ? e.inMaps.MapAt(j)->Text() : "?"; }

TEST_F(MaxElementsTest, ReadingCases)
{
    // A case gets an empty MaxElements and leaves it filled, because the loop at the end of the
    // test checks it once more. An ASSERT inside run only leaves the lambda, so those closing
    // checks still run after a failed case.
    struct Case {
        const char* name;
        std::function<void(MaxElements&)> run;
    };
    const std::vector<Case> cases = {
        {"id 7 under a multi-material of 3 takes sub-material 1",
         [](MaxElements& e) {
             StdMat* a = NamedStd(L"a", {1, 0, 0});
             StdMat* b = NamedStd(L"b", {0, 1, 0});
             StdMat* c = NamedStd(L"c", {0, 0, 1});
             INode* node = maxsim::NewNode(nullptr, nullptr);
             node->SetMtl(Multi(L"m", {a, b, c}));
             Mesh m = Triangles(1);
             // The id wraps by the number of subs: 7 % 3 = 1, which is b.
             m.face(0).setMatID(7);
             e.AddMeshMax(node, m);
             // The whole multi-material is entered, in sub order, although the single face uses
             // only b. That is why b is found at index 1 below.
             ASSERT_EQ(e.mats.Count(), 3);
             ASSERT_EQ(e.inQuads.m_count, 1);
             EXPECT_EQ(e.MatAt(e.inQuads[0].matI)->GetMtl(), b);
             EXPECT_STREQ(e.mats[e.inQuads[0].matI]->NameP(), "b");
             EXPECT_EQ(e.mats[1]->colour, Vec3<double>(0, 1, 0));
             // Ids are unsigned 16-bit: 65535 under 4 subs is 3.
             StdMat* d = NamedStd(L"d", {1, 1, 1});
             node->SetMtl(Multi(L"m4", {a, b, c, d}));
             // 65535 = 4 * 16383 + 3, so the face takes d. Were the id read as a signed 16-bit
             // value it would be -1 and the remainder negative.
             m.face(0).setMatID(65535);
             e.AddMeshMax(node, m);
             // The second mesh is appended, so its face is input face 1 and the first mesh's face
             // keeps index 0.
             EXPECT_EQ(e.MatAt(e.inQuads[1].matI)->GetMtl(), d);
             EXPECT_EQ(e.mats.Count(), 4) << "a, b and c found again";
         }},
        {"channels 1 and 3 after 3 faces without UVs",
         [](MaxElements& e) {
             // These faces are read before any map exists. When channels 1 and 3 turn up later,
             // their new maps must first be filled for the 3 earlier faces, or UV row i would no
             // longer belong to face i.
             e.AddMeshMax(nullptr, Triangles(3));
             Mesh m = Triangles(2);
             AddChannel(m, 1);
             AddChannel(m, 3);
             e.AddMeshMax(nullptr, m);
             ASSERT_EQ(e.inMaps.Count(), 2);
             EXPECT_EQ(MapName(e, 0), "1");
             EXPECT_EQ(MapName(e, 1), "3");
             for (int j = 0; j < 2; ++j) {
                 const QuadMap<double>& map = *e.inMaps.MapAt(j);
                 // 3 filled rows plus 2 read ones.
                 ASSERT_EQ(map.uvQuads.m_count, 5);
                 for (int i = 0; i < 3; ++i)
                     for (int k = 0; k < 4; ++k) EXPECT_EQ(map.uvQuads[i].uv[k], Vec2<double>(0, 0));
                 // Face 1 of the new mesh: map vertices 3, 4, 5; the fourth pair (0, 0).
                 const UvQuad<double>& q = map.uvQuads[4];
                 // The test channels hold u = map vertex / 10 and v = channel / 10, so map vertex
                 // 3 gives 0.3, with v 0.1 in channel 1 and 0.3 in channel 3. The host stores
                 // floats, so the expected value is a float widened to double; the double 0.3
                 // would not compare equal.
                 EXPECT_EQ(q.uv[0], Vec2<double>(float(0.3), j == 0 ? float(0.1) : float(0.3)));
                 EXPECT_EQ(q.uv[2].x, double(float(0.5)));
                 EXPECT_EQ(q.uv[3], Vec2<double>(0, 0));
             }
             // Each test triangle has its own 3 vertices: 9 from the first mesh and 6 from the
             // second. The second mesh's first face is input face 3 and starts at point 9.
             EXPECT_EQ(e.inPnts.m_count, 15);
             EXPECT_EQ(e.inQuads[3].pnt[0], 9) << "points offset by the earlier mesh";
         }},
        {"two meshes with one host material give one entry",
         [](MaxElements& e) {
             StdMat* a = NamedStd(L"wood", {0.5f, 0.25f, 0});
             INode* n1 = maxsim::NewNode(nullptr, nullptr);
             INode* n2 = maxsim::NewNode(nullptr, nullptr);
             n1->SetMtl(a);
             n2->SetMtl(a);
             e.AddMeshMax(n1, Triangles(2));
             e.AddMeshMax(n2, Triangles(1));
             // The entry is found by its host material, not by node, so the faces of both meshes
             // share index 0.
             ASSERT_EQ(e.mats.Count(), 1);
             EXPECT_STREQ(e.mats[0]->Text(), "wood");
             EXPECT_EQ(e.mats[0]->colour, Vec3<double>(0.5, 0.25, 0));
             for (int i = 0; i < 3; ++i) EXPECT_EQ(e.inQuads[i].matI, 0);
         }},
        {"edge flags from face bits 0 to 2",
         [](MaxElements& e) {
             Mesh m = Triangles(3);
             m.face(0).flags = 0x5;  // edges 0-1 and 2-0
             m.face(1).flags = 0x2;
             m.face(2).flags = 0x0;
             // The smoothing bits sit beside the flags on the face. Setting the lowest and highest
             // of them on a face without visible edges shows that they do not reach edgVis.
             m.face(2).setSmGroup(0x80000001ul);
             e.AddMeshMax(nullptr, m);
             const unsigned char want[3][3] = {{1, 0, 1}, {0, 1, 0}, {0, 0, 0}};
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(e.inQuads[i].n, 3);
                 for (int k = 0; k < 3; ++k) EXPECT_EQ(e.inQuads[i].edgVis[k], want[i][k]) << i << k;
             }
         }},
        {"no node, a node without material: material 0",
         [](MaxElements& e) {
             e.AddMeshMax(nullptr, Triangles(1));
             e.AddMeshMax(maxsim::NewNode(nullptr, nullptr), Triangles(1));
             // The list stays empty, so matI 0 does not promise that an entry 0 exists. Code that
             // looks up a face's material has to allow for that.
             EXPECT_EQ(e.mats.Count(), 0);
             EXPECT_EQ(e.inQuads[0].matI, 0);
             EXPECT_EQ(e.inQuads[1].matI, 0);
         }},
        {"a mesh without faces or vertices adds nothing",
         [](MaxElements& e) {
             Mesh m = Triangles(2);
             AddChannel(m, 1);
             // Only the faces go; the vertices and the node's material are still there. The read
             // must leave those out too, or points and materials without a face would stay in the
             // input.
             m.setNumFaces(0);
             INode* node = maxsim::NewNode(nullptr, nullptr);
             node->SetMtl(NamedStd(L"a", {1, 1, 1}));
             e.AddMeshMax(node, m);
             e.AddMeshMax(node, Mesh());
             EXPECT_EQ(e.inPnts.m_count, 0);
             EXPECT_EQ(e.inQuads.m_count, 0);
             EXPECT_EQ(e.inMaps.Count(), 0);
             EXPECT_EQ(e.mats.Count(), 0);
         }},
        {"a multi-material without subs, and an empty slot: material 0",
         [](MaxElements& e) {
             INode* node = maxsim::NewNode(nullptr, nullptr);
             MultiMtl* empty = NewDefaultMultiMtl();
             // With no subs there is nothing to wrap an id by, so a remainder by the sub count
             // would divide by zero. Id 5 on face 1 makes sure this path is met with an id other
             // than 0.
             empty->SetNumSubMtls(0);
             node->SetMtl(empty);
             Mesh m = Triangles(2);
             m.face(1).setMatID(5);
             e.AddMeshMax(node, m);
             EXPECT_EQ(e.inQuads[1].matI, 0);
             StdMat* a = NamedStd(L"a", {1, 1, 1});
             node->SetMtl(Multi(L"m", {a, nullptr}));
             e.AddMeshMax(node, m);  // face 0 id 0 -> a, face 1 id 5 -> slot 1 (empty)
             // The empty slot gets no entry of its own: 5 % 2 = 1 selects the null sub and the
             // face falls back to 0. In this list index 0 is also a's entry, so the count is what
             // tells the two apart.
             ASSERT_EQ(e.mats.Count(), 1);
             EXPECT_EQ(e.inQuads[2].matI, 0);
             EXPECT_EQ(e.inQuads[3].matI, 0);
         }},
        {"vertex and map indices out of range",
         [](MaxElements& e) {
             Mesh m = Triangles(3);
             AddChannel(m, 1);
             // Three triangles have vertices 0 to 8, so 9 is the first index out of range. One bad
             // corner drops the whole face.
             m.face(1).v[2] = 9;  // not below 9 vertices
             // A bad map index is treated more mildly than a bad vertex index: the face stays and
             // only that corner's UV becomes (0, 0).
             m.mapFaces(1)[2].t[1] = 1000;
             e.AddMeshMax(nullptr, m);
             ASSERT_EQ(e.inQuads.m_count, 2) << "the face is skipped";
             // Face 2 has moved up to input index 1 but still starts at point 6, so skipping a
             // face does not renumber the points.
             EXPECT_EQ(e.inQuads[1].pnt[0], 6);
             const QuadMap<double>& map = *e.inMaps.MapAt(0);
             ASSERT_EQ(map.uvQuads.m_count, 2) << "the map stays aligned";
             // This row comes from the host's face 2, map vertices 6 to 8. A map that had kept a
             // row for the skipped face would show 0.3 here.
             EXPECT_EQ(map.uvQuads[1].uv[0].x, double(float(0.6)));
             EXPECT_EQ(map.uvQuads[1].uv[1], Vec2<double>(0, 0));
             EXPECT_EQ(map.uvQuads[1].uv[2].x, double(float(0.8)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case needs its own reset to start from an
        // empty host.
        maxsim::Reset();
        MaxElements e;
        c.run(e);
        // Rules that hold after any read, whatever the case did: each corner used by a face names
        // an existing point, and each map has exactly one row per input face.
        for (int i = 0; i < e.inQuads.m_count; ++i)
            for (int k = 0; k < e.inQuads[i].n; ++k) {
                EXPECT_GE(e.inQuads[i].pnt[k], 0);
                EXPECT_LT(e.inQuads[i].pnt[k], e.inPnts.m_count);
            }
        for (int j = 0; j < e.inMaps.Count(); ++j) EXPECT_EQ(e.inMaps.MapAt(j)->uvQuads.m_count, e.inQuads.m_count);
    }
}

// Reads m, builds with every input face kept, and writes the output mesh.
void ReadAndBuild(MaxElements& e, const Mesh& m, INode* node = nullptr)
{
    e.AddMeshMax(node, m);
    e.BuildBegin(AnyWrap());
    // BuildBegin has to come before BuildEnd. A failed ASSERT here returns from this helper only,
    // so the calling test goes on with whatever mesh was left.
    ASSERT_TRUE(e.BuildEnd());
}

TEST_F(MaxElementsTest, WritingMapsAndFaces)
{
    MaxElements e;
    Mesh m = Triangles(2);
    // Bits 0 and 1 show edges 0 and 1 and hide edge 2, so the flags can be followed through
    // reading and writing.
    m.face(1).flags = 0x3;
    AddChannel(m, 1);
    ReadAndBuild(e, m);
    const Mesh& out = e.mesh;
    ASSERT_EQ(out.getNumVerts(), 6);
    ASSERT_EQ(out.getNumFaces(), 2);
    EXPECT_EQ(out.face(1).getEdgeVis(0), 1);
    EXPECT_EQ(out.face(1).getEdgeVis(2), 0);
    ASSERT_TRUE(out.mapSupport(1));
    ASSERT_EQ(out.getNumMapFaces(1), 2);
    ASSERT_EQ(out.getNumMapVerts(1), 6);
    // The written map faces run through the map vertices in order: face 0 uses 0, 1, 2 and face 1
    // uses 3, 4, 5. The UVs are narrowed from double to float on the way out, with 0 as the third
    // coordinate.
    for (int j = 0; j < 2; ++j) {
        const TVFace& f = out.mapFaces(1)[j];
        EXPECT_EQ(f.t[0], 3ul * j);
        EXPECT_EQ(f.t[1], 3ul * j + 1);
        EXPECT_EQ(f.t[2], 3ul * j + 2);
        const UvQuad<double>& uv = e.outMaps.MapAt(0)->uvQuads[j];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out.mapVerts(1)[3 * j + k], Point3(float(uv.uv[k].x), float(uv.uv[k].y), 0.f));
    }

    // Map names: "120" and "x" are not written; "2" on a one-map mesh makes 3 channels.
    for (const char* name : {"120", "x", "2", "-1", "2x"}) {
        SCOPED_TRACE(name);
        MaxElements f;
        f.AddMeshMax(nullptr, m);
        // Assigning through the string base replaces only the map's name; its UV rows stay as they
        // were read.
        static_cast<DynamicString<char>&>(*f.inMaps.MapAt(0)) = DynamicString<char>(name);
        f.BuildBegin(AnyWrap());
        // After BuildBegin there is only channel 0. The further channels appear when BuildEnd
        // writes the maps.
        ASSERT_EQ(f.mesh.getNumMaps(), 1);
        ASSERT_TRUE(f.BuildEnd());
        const bool two = std::string(name) == "2";
        // Channels are counted from 0, so writing channel 2 needs 3 of them. Channel 1 then exists
        // only as a gap and must stay unsupported.
        EXPECT_EQ(f.mesh.getNumMaps(), two ? 3 : 1);
        EXPECT_EQ(f.mesh.mapSupport(2), two);
        EXPECT_FALSE(f.mesh.mapSupport(1));
        if (two) {
            EXPECT_EQ(f.mesh.getNumMapFaces(2), 2);
        }
    }
}

TEST_F(MaxElementsTest, WritingMaterials)
{
    Mesh m = Triangles(3);
    StdMat* a = NamedStd(L"a", {1, 0, 0});
    StdMat* b = NamedStd(L"b", {0, 1, 0});
    StdMat* c = NamedStd(L"c", {0, 0, 1});

    {  // One used material: set on the node unless it has it already.
        MaxElements e;
        INode* node = maxsim::NewNode(nullptr, nullptr);
        node->SetMtl(b);
        ReadAndBuild(e, m, node);
        e.WriteMatToNode(node);
        EXPECT_EQ(node->GetMtl(), b);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e.mesh.getFaceMtlIndex(i), 0);
        INode* other = maxsim::NewNode(nullptr, nullptr);
        e.WriteMatToNode(other);
        EXPECT_EQ(other->GetMtl(), b);
    }
    {  // Three used materials: the library's multi-material whose subs match by position.
        MultiMtl* wrongOrder = Multi(L"w", {b, a, c});
        MultiMtl* match = Multi(L"r", {a, b, c});
        // The multi-material with the wrong order is added first and holds the same subs, so a
        // search that compared them as a set would stop at it.
        maxsim::SceneMtls()->Add(wrongOrder);
        maxsim::SceneMtls()->Add(match);
        MaxElements e;
        INode* node = maxsim::NewNode(nullptr, nullptr);
        node->SetMtl(Multi(L"src", {a, b, c}));
        Mesh m3 = Triangles(3);
        // Face 0 uses c and face 2 uses a. The written ids 2 and 0 therefore show positions in the
        // material list, not the order in which the faces meet the materials.
        m3.face(0).setMatID(2);
        m3.face(2).setMatID(0);
        ReadAndBuild(e, m3, node);
        INode* target = maxsim::NewNode(nullptr, nullptr);
        e.WriteMatToNode(target);
        EXPECT_EQ(target->GetMtl(), match);
        EXPECT_EQ(e.mesh.getFaceMtlIndex(0), 2);
        EXPECT_EQ(e.mesh.getFaceMtlIndex(2), 0);
    }
    {  // No matching multi-material: a new one with three subs under their host names.
        // Empties the library, so that the multi-materials of the block before cannot be found as
        // a match.
        maxsim::ResetMaterials();
        MaxElements e;
        e.AddMeshMax(nullptr, m);
        // Reading with a null node leaves the list empty, so it is filled by hand, with materials
        // that have no host material yet.
        e.mats.Move(MaxMaterial::Make("red", {1, 0, 0}), 1);
        e.mats.Move(MaxMaterial::Make("unused", {1, 1, 0}), 1);
        e.mats.Move(MaxMaterial::Make("green", {0, 1, 0}), 1);
        e.mats.Move(MaxMaterial::Make("blue", {0, 0, 1}), 1);
        // Gives the faces list indices 0, 2 and 3, leaving out 1, "unused". It has to happen
        // before BuildBegin, since the build takes the material from the input faces.
        for (int i = 0; i < 3; ++i) e.inQuads[i].matI = i == 0 ? 0 : i + 1;
        e.BuildBegin(AnyWrap());
        ASSERT_TRUE(e.BuildEnd());
        INode* node = maxsim::NewNode(nullptr, nullptr);
        e.WriteMatToNode(node);
        Mtl* multi = node->GetMtl();
        ASSERT_TRUE(multi && multi->IsMultiMtl());
        ASSERT_EQ(multi->NumSubMtls(), 3);
        const wchar_t* names[] = {L"red", L"green", L"blue"};
        for (int k = 0; k < 3; ++k) {
            EXPECT_STREQ(multi->GetSubMtl(k)->GetName().data(), names[k]);
            EXPECT_STREQ(static_cast<MultiMtl*>(multi)->GetSubMtlSlotName(k).data(), names[k]);
            // The ids are closed up over the used materials: list indices 0, 2 and 3 end as subs
            // 0, 1 and 2. Ids left at the list index would point one sub too far from "green" on.
            EXPECT_EQ(e.mesh.getFaceMtlIndex(k), k);
        }
        EXPECT_TRUE(multi->GetSubMtl(2)->GetDiffuse() == Color(0, 0, 1));
        EXPECT_EQ(e.MatAt(1)->GetMtl(), nullptr) << "an unused material gets no host material";
    }
    {  // An empty material list changes nothing.
        MaxElements e;
        e.AddMeshMax(nullptr, m);
        // An index with no entry behind it. With nothing in the list there is nothing to renumber
        // by, so the id must come through unchanged and the node must keep a.
        e.inQuads[2].matI = 2;
        e.BuildBegin(AnyWrap());
        ASSERT_TRUE(e.BuildEnd());
        INode* node = maxsim::NewNode(nullptr, nullptr);
        node->SetMtl(a);
        e.WriteMatToNode(node);
        EXPECT_EQ(node->GetMtl(), a);
        EXPECT_EQ(e.mesh.getFaceMtlIndex(2), 2) << "ids as written";
    }
}

// HookNode ignores the wrap it is given, so the test chooses the answer through this variable.
INode* g_hookNode = nullptr;
INode* HookNode(Wrap&) { return g_hookNode; }

// WriteMat reaches the node through the installed wrap-node look-up; without one nothing changes.
TEST_F(MaxElementsTest, WriteMatAsksTheWrapForItsNode)
{
    StdMat* a = NamedStd(L"a", {1, 0, 0});
    INode* source = maxsim::NewNode(nullptr, nullptr);
    source->SetMtl(a);
    MaxElements e;
    ReadAndBuild(e, Triangles(1), source);
    g_hookNode = maxsim::NewNode(nullptr, nullptr);
    // The look-up is shared by all elements objects, and SetWrapNode returns the one it replaces.
    // The last line of the test puts it back; only EXPECTs lie between, so a failed check does not
    // skip that.
    const MaxElements::WrapNode previous = MaxElements::SetWrapNode(nullptr);
    e.WriteMat(AnyWrap());
    EXPECT_EQ(g_hookNode->GetMtl(), nullptr);
    MaxElements::SetWrapNode(&HookNode);
    e.WriteMat(AnyWrap());
    EXPECT_EQ(g_hookNode->GetMtl(), a);
    EXPECT_EQ(MaxElements::SetWrapNode(previous), &HookNode);
}

TEST_F(MaxElementsTest, ShapeInstancesStayInTheElements)
{
    MaxElements e;
    e.BuildBegin(AnyWrap());
    ShpInst inst;
    e.WriteShpInst(inst);
    e.WriteShpInst(inst);
    EXPECT_EQ(e.shpInsts.Count(), 2);
    // The caller owns the returned instance and must delete it. An index past the end, as 2 is
    // here, gives null.
    ShpInst* copy = e.acquireShpInst(1);
    ASSERT_NE(copy, nullptr);
    delete copy;
    EXPECT_EQ(e.acquireShpInst(2), nullptr);
    // These answers do not depend on stored data: no mesh was read, and index 0 is no shape
    // instance although two are held.
    EXPECT_FALSE(e.IsShpInst(0));
    EXPECT_TRUE(e.IsFace(5));
    EXPECT_TRUE(e.IsElemSel(3));
    e.ResetOut();
    EXPECT_EQ(e.shpInsts.Count(), 0);
}

// The checksums' step: a word's eight bytes, low first; a float or double by its bits.
void HashWord(std::uint64_t& hash, unsigned long long v)
{
    // Shifting takes the bytes by value and not by memory layout: 0x0102 feeds 02, then 01, then
    // six zeros.
    for (int k = 0; k < 8; ++k) hash = Fnv1a64Step(hash, std::uint8_t(v >> (8 * k) & 0xFF));
}

// Hashes the exact bits, so even a change in the last digit, or 0.0 turning into -0.0, alters the
// checksum.
template <class F>
void HashBits(std::uint64_t& hash, F f)
{
    static_assert(sizeof(F) <= sizeof(unsigned long long));
    // A float fills only four of the eight bytes, so the rest must be zero beforehand or the hash
    // would take in stray memory.
    unsigned long long bits = 0;
    std::memcpy(&bits, &f, sizeof f);
    HashWord(hash, bits);
}

}  // namespace

// Seeded meshes (varying sizes, channels and flags) read and written by one elements object after
// another, so that each write meets the mesh the last one left: the written host meshes hashed.
// The checksum pins what the writing makes.
TEST_F(MaxElementsTest, SeededWritesKeepTheirChecksum)
{
    std::uint64_t hash = Fnv1a64Basis;
    auto add = [&](unsigned long long v) { HashWord(hash, v); };
    // The standard fixes the sequence mt19937 gives for a seed. The values are reduced with %
    // because the library's distributions may differ between implementations.
    std::mt19937 rng(20270102);
    MaxElements e;
    for (int round = 0; round < 12; ++round) {
        Mesh m = Triangles(1 + int(rng() % 40));
        for (int i = 0; i < m.getNumFaces(); ++i) m.face(i).setEdgeVisFlags(rng() % 2, rng() % 2, rng() % 2);
        for (int c = 0; c < 5; ++c)
            if (rng() % 2) AddChannel(m, c);
        // Clears the input only. The output mesh of the last round stays, which is what makes this
        // round write over arrays of another size.
        e.ResetIn();
        e.AddMeshMax(nullptr, m);
        // The second pass builds the same input again over its own result, and both results enter
        // the hash.
        for (int pass = 0; pass < 2; ++pass) {
            e.BuildBegin(AnyWrap());
            e.BuildEnd();
            const Mesh& out = e.mesh;
            // Each count is hashed ahead of its data, so values that move from one array to the
            // next still change the checksum.
            add(std::uint64_t(out.getNumVerts()));
            for (int i = 0; i < out.getNumVerts(); ++i) {
                HashBits(hash, out.getVert(i).x);
                HashBits(hash, out.getVert(i).y);
                HashBits(hash, out.getVert(i).z);
            }
            add(std::uint64_t(out.getNumFaces()));
            for (int i = 0; i < out.getNumFaces(); ++i) {
                for (int k = 0; k < 3; ++k) add(out.face(i).v[k]);
                add(out.face(i).flags);
                add(out.face(i).smGroup);
            }
            add(std::uint64_t(out.getNumMaps()));
            for (int c = 0; c < out.getNumMaps(); ++c) {
                add(out.mapSupport(c) ? 1 : 0);
                add(std::uint64_t(out.getNumMapVerts(c)));
                add(std::uint64_t(out.getNumMapFaces(c)));
                for (int i = 0; i < out.getNumMapVerts(c); ++i) {
                    HashBits(hash, out.mapVerts(c)[i].x);
                    HashBits(hash, out.mapVerts(c)[i].y);
                    HashBits(hash, out.mapVerts(c)[i].z);
                }
                for (int i = 0; i < out.getNumMapFaces(c); ++i)
                    for (int k = 0; k < 3; ++k) add(out.mapFaces(c)[i].t[k]);
            }
        }
    }
    // The built output follows each compiler's floating-point results.
#if defined(__clang__)
    constexpr std::uint64_t kRecorded = 0x3ea7ed2667ea2f65ull;
#else
    constexpr std::uint64_t kRecorded = 0x5a15662957a9e10dull;
#endif
    // The failure message prints the new hash in hex, the form in which the recorded values are
    // written.
    EXPECT_EQ(hash, kRecorded) << std::hex << hash;
}

namespace {

// Everything a mesh holds, channel by channel, with the face flags and smoothing bits whole.
void ExpectSameMesh(const Mesh& a, const Mesh& b)
{
    // The counts are ASSERTs because the loops index both meshes by a's count; with unequal arrays
    // they would read past the end of b.
    ASSERT_EQ(a.getNumVerts(), b.getNumVerts());
    for (int i = 0; i < a.getNumVerts(); ++i) EXPECT_TRUE(a.getVert(i) == b.getVert(i)) << "vertex " << i;
    ASSERT_EQ(a.getNumFaces(), b.getNumFaces());
    for (int i = 0; i < a.getNumFaces(); ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(a.face(i).v[k], b.face(i).v[k]) << "face " << i;
        EXPECT_EQ(a.face(i).flags, b.face(i).flags) << "face " << i;
        EXPECT_EQ(a.face(i).smGroup, b.face(i).smGroup) << "face " << i;
    }
    ASSERT_EQ(a.getNumMaps(), b.getNumMaps());
    for (int c = 0; c < a.getNumMaps(); ++c) {
        EXPECT_EQ(a.mapSupport(c), b.mapSupport(c)) << "channel " << c;
        ASSERT_EQ(a.getNumMapVerts(c), b.getNumMapVerts(c)) << "channel " << c;
        ASSERT_EQ(a.getNumMapFaces(c), b.getNumMapFaces(c)) << "channel " << c;
        for (int i = 0; i < a.getNumMapVerts(c); ++i) EXPECT_TRUE(a.mapVerts(c)[i] == b.mapVerts(c)[i]);
        for (int i = 0; i < a.getNumMapFaces(c); ++i)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(a.mapFaces(c)[i].t[k], b.mapFaces(c)[i].t[k]);
    }
}

}  // namespace

// A build writes into the mesh as the host left it: whatever the host changed there since (larger
// or smaller arrays, stray flag and smoothing bits, other channels on or off) the result is the
// mesh a fresh elements object writes.
TEST_F(MaxElementsTest, AWriteOverAChangedMeshEqualsAFreshOne)
{
    Mesh m = Triangles(4);
    AddChannel(m, 1);
    AddChannel(m, 3);
    MaxElements fresh;
    fresh.AddMeshMax(nullptr, m);
    fresh.BuildBegin(AnyWrap());
    ASSERT_TRUE(fresh.BuildEnd());
    // Channels 1 and 3 need indices 0 to 3, so there are 4, with 0 and 2 unsupported.
    ASSERT_EQ(fresh.mesh.getNumMaps(), 4);
    const std::vector<std::pair<const char*, std::function<void(Mesh&)>>> changes = {
        {"larger arrays, stray bits, channels 0, 2 and 6 on",
         [](Mesh& h) {
             // The expected mesh has 12 vertices and 4 faces, so the build has to shrink these
             // arrays as well as overwrite them.
             h.setNumVerts(40, true);
             for (int i = 0; i < 40; ++i) h.setVert(i, -1.f, -2.f, -3.f);
             h.setNumFaces(30, true);
             for (int i = 0; i < 30; ++i) {
                 h.face(i).setVerts(7, 8, 9);
                 h.face(i).flags = ~0ul;
                 h.face(i).smGroup = ~0ul;
             }
             // Channel 1 is wanted but now holds wrong data; 0, 2 and 6 have to be switched off,
             // and the channel count has to come back from 7 to 4.
             for (int c : {0, 1, 2, 6}) {
                 h.setMapSupport(c, true);
                 h.setNumMapVerts(c, 100, true);
                 h.setNumMapFaces(c, 50, true);
                 for (int i = 0; i < 100; ++i) h.mapVerts(c)[i] = Point3(9, 9, 9);
                 for (int i = 0; i < 50; ++i) h.mapFaces(c)[i].setTVerts(5, 5, 5);
             }
         }},
        {"smaller arrays, channel 3 off, fewer channels",
         [](Mesh& h) {
             h.setNumVerts(1, true);
             h.setNumFaces(1, true);
             // Channel 3 is switched off while it still exists; the next call cuts the mesh to
             // channels 0 and 1. Channel 1 is then left with 2 map vertices where the build needs
             // 12.
             h.setMapSupport(3, false);
             h.setNumMaps(2, true);
             h.setNumMapVerts(1, 2, true);
         }},
        {"no map channels at all", [](Mesh& h) { h.setNumMaps(0); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        MaxElements e;
        e.AddMeshMax(nullptr, m);
        e.BuildBegin(AnyWrap());
        ASSERT_TRUE(e.BuildEnd());
        change(e.mesh);
        // The input was not reset, so this builds the same faces again and any difference from
        // fresh can only come from the changed mesh.
        e.BuildBegin(AnyWrap());
        ASSERT_TRUE(e.BuildEnd());
        ExpectSameMesh(e.mesh, fresh.mesh);
    }
}

namespace {

// A jittered grid of cells, each a triangle pair whose shared diagonal is hidden (now and then
// shown, or an outer side hidden too), channels 1 and 2 on the first mesh of a round, face ids
// over a multi-material of three.
Mesh SeededPairs(std::mt19937& rng)
{
    // 1 to 12 rows and 1 to 15 columns, so there is at least one cell.
    const int rows = 1 + int(rng() % 12);
    const int cols = 1 + int(rng() % 15);
    const int nv = (rows + 1) * (cols + 1);
    Mesh m;
    m.setNumVerts(nv);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            // The shift in x stays below 0.25 of a cell, so neighbouring columns keep their order
            // and no cell folds over.
            const float dx = float(rng() % 1000) / 4000.f;
            const float dz = float(rng() % 1000) / 2000.f;
            m.setVert(r * (cols + 1) + c, float(c) + dx, float(r), dz);
        }
    m.setNumFaces(2 * rows * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Corners of the cell: a and b on row r, d and e above them. With 3 columns, cell r =
            // 1, c = 2 has a = 6, b = 7, d = 10, e = 11, and its triangles are faces 10 and 11.
            const unsigned long a = unsigned(r * (cols + 1) + c), b = a + 1, d = a + unsigned(cols) + 1, e = d + 1;
            const int f = 2 * (r * cols + c);
            const unsigned shown = rng() % 10;  // 0 the diagonal shown, 1 an outer side hidden
            m.face(f).setVerts(a, b, e);
            m.face(f + 1).setVerts(a, e, d);
            // The shared diagonal a-e is edge 2 of the first triangle but edge 0 of the second, so
            // its flag is set in both places and must agree.
            m.face(f).setEdgeVisFlags(shown == 1 ? 0 : 1, 1, shown == 0 ? 1 : 0);
            m.face(f + 1).setEdgeVisFlags(shown == 0 ? 1 : 0, 1, 1);
            // Ids 0 to 4 over three subs, so 3 and 4 wrap to 0 and 1. Both triangles get the same
            // id, so the material does not divide the pair.
            const unsigned id = rng() % 5;
            m.face(f).setMatID(MtlID(id));
            m.face(f + 1).setMatID(MtlID(id));
        }
    return m;
}

}  // namespace

// Seeded meshes of triangle pairs read one after another into one elements object (up to three a
// round, with and without channels, under a multi-material): the input hashed as read, points,
// faces, maps, materials and the elements the faces form. The checksum pins what the reading makes.
TEST_F(MaxElementsTest, SeededReadsKeepTheirChecksum)
{
    std::uint64_t hash = Fnv1a64Basis;
    auto add = [&](unsigned long long v) { HashWord(hash, v); };
    auto addRows = [&](const TopoRows& rows) {
        add(std::uint64_t(rows.Rows()));
        for (int r = 0; r < rows.Rows(); ++r) {
            add(std::uint64_t(rows.Count(r)));
            // The step through 32 bits keeps a negative entry from being sign-extended: -1 is
            // hashed as 0xFFFFFFFF.
            for (int k = 0; k < rows.Count(r); ++k) add(std::uint64_t(std::uint32_t(rows.Row(r)[k])));
        }
    };
    std::mt19937 rng(20270104);
    StdMat* a = NamedStd(L"a", {1, 0, 0});
    StdMat* b = NamedStd(L"b", {0, 1, 0});
    StdMat* c = NamedStd(L"c", {0, 0, 1});
    INode* node = maxsim::NewNode(nullptr, nullptr);
    node->SetMtl(Multi(L"m", {a, b, c}));
    int elements = 0, faces = 0;
    for (int round = 0; round < 16; ++round) {
        MaxElements e;
        const int meshes = 1 + int(rng() % 3);
        for (int k = 0; k < meshes; ++k) {
            Mesh m = SeededPairs(rng);
            if (k == 0) {
                AddChannel(m, 1);
                AddChannel(m, 2);
            }
            // The second mesh is read without a node, so its faces take material 0 between meshes
            // that use the multi-material. Only the first mesh has channels, so the later ones
            // must extend its maps with rows of their own.
            e.AddMeshMax(k == 1 ? nullptr : node, m);
        }
        add(std::uint64_t(e.inPnts.m_count));
        for (int i = 0; i < e.inPnts.m_count; ++i) {
            HashBits(hash, e.inPnts[i].x);
            HashBits(hash, e.inPnts[i].y);
            HashBits(hash, e.inPnts[i].z);
        }
        add(std::uint64_t(e.mats.Count()));
        addRows(e.elemPnts);
        addRows(e.pntElems);
        addRows(e.elemQuads);
        add(std::uint64_t(e.inQuads.m_count));
        for (int i = 0; i < e.inQuads.m_count; ++i) {
            const Quad& q = e.inQuads[i];
            add(std::uint64_t(q.n));
            // The shift frees the low byte for the edge flag: point 5 with a visible edge gives
            // 0x501. All four corners are hashed, also for a face with n = 3, so the unused one
            // must have a fixed value too.
            for (int k = 0; k < 4; ++k) add(std::uint64_t(std::uint32_t(q.pnt[k])) << 8 | q.edgVis[k]);
            add(std::uint64_t(std::uint32_t(q.matI)));
            add(std::uint64_t(std::uint32_t(q.polGroup)));
            add(std::uint64_t(std::uint32_t(q.elemI)));
        }
        add(std::uint64_t(e.inMaps.Count()));
        for (int j = 0; j < e.inMaps.Count(); ++j) {
            const QuadMap<double>& map = *e.inMaps.MapAt(j);
            for (const char* t = map.Text(); *t; ++t) add(std::uint64_t(*t));
            add(std::uint64_t(map.uvQuads.m_count));
            for (int i = 0; i < map.uvQuads.m_count; ++i)
                for (int k = 0; k < 4; ++k) {
                    HashBits(hash, map.uvQuads[i].uv[k].x);
                    HashBits(hash, map.uvQuads[i].uv[k].y);
                }
        }
        elements += e.elemPnts.Rows();
        faces += e.inQuads.m_count;
    }
    // These two checks guard the test itself: the seeds must yield plenty of elements, and fewer
    // elements than faces, or the checksum would not cover the joining of triangles across hidden
    // diagonals.
    EXPECT_GT(elements, 300);
    EXPECT_GT(faces, elements) << "pairs join";
    EXPECT_EQ(hash, 0x5a6a565887ec135cull) << std::hex << hash;
}
