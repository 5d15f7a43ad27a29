// The 'CUR2' and 'WSUR' decoders over the snapshot: curves with their segments, degrees, knots and weights,
// faces and nets with their count check, the hostile tag table, and agreement with the polygon type's own reading on the fuzz corpus.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/curves/Curs.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/Language.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/NurbCurveType2.h"
#include "hosts/lightwave/tests/ChunkTextEncoder.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
class LwNurbs : public ::testing::Test {
protected:
    // SetGlobalFunc hands back the function it replaces. Keeping that value lets TearDown restore
    // it, so no later test in the process runs on this fixture's setting.
    void SetUp() override { m_previous = SetGlobalFunc(&LwHost::Global); }
    void TearDown() override { SetGlobalFunc(m_previous); }

    // A 'CUR2' polygon through new points with the three tags (an empty text: no tag).
    LwPolygonHandle Curve(const std::vector<LwMeshBuilder::P3>& ps, const std::string& nurb, const std::string& nknt,
                          const std::string& nwgt)
    {
        LwPolygonHandle pol = b.PolygonAt(kLwTypeCUR2, ps);
        if (!nurb.empty()) host.polygons.SetTag(pol, kLwTagNURB, nurb);
        if (!nknt.empty()) host.polygons.SetTag(pol, kLwTagNKNT, nknt);
        if (!nwgt.empty()) host.polygons.SetTag(pol, kLwTagNWGT, nwgt);
        return pol;
    }
    // Decodes polygon i into the shared pool. The map goes from host point to pool point and is
    // reset to -1 on every call, so vertices are shared within one curve but not between two
    // calls. The returned pointer owns the curve.
    std::unique_ptr<Cur> Acquire(LwElements& e, int i, Points<double>& pnts, DynamicArray<int>& map)
    {
        map.ReAlloc(e.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        return std::unique_ptr<Cur>(e.AcquireNCur2(pnts, i, map));
    }

    // The host must stay declared before the builder, which is initialised from host.polygons;
    // members are built in declaration order and destroyed in reverse.
    LwHost host;
    LwMeshBuilder b{host.polygons};
    GlobalFunc m_previous = nullptr;
};

// The x coordinate equals the point's index, so a test can tell from x alone which vertex came
// back.
const std::vector<LwMeshBuilder::P3> kFour = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
}  // namespace

// The polygons are numbered in the order they are made: 0 cubic, 1 the two-segment curve, 2 the
// single vertex, 3 the one without weights, 4 the face. The Acquire calls below use these numbers,
// so a new polygon belongs at the end.
TEST_F(LwNurbs, CurvesComeBackWithTheirSegmentsKnotsAndWeights)
{
    // One segment of four points; then degree 3 with 4 + 3 + 1 = 8 knots; then one weight per
    // point.
    Curve(kFour, ChunkText().Ints({1, 4}).Text(), ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1, 1}).Text(),
          ChunkText().Doubles({1, 2, 1, 0.5}).Text());
    // Two quadratic segments over v0 v1 v2 and v2 v3 v4, the shared point listed twice.
    const LwPolygonHandle two = b.PolygonAt(kLwTypeCUR2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    // The cubic took host points 0 to 3 and the three above are 4 to 6, so these two become 7 and
    // 8. The point list below depends on that numbering.
    b.Points({{3, 1, 0}, {4, 0, 0}});
    host.polygons.SetPolygonPoints(two, {4, 5, 6, 6, 7, 8});
    // Two segments of three points each. Each segment then brings its own degree and 3 + 2 + 1 = 6
    // knots, and the weights follow the listed points, so the shared vertex has two of the six.
    host.polygons.SetTag(two, kLwTagNURB, ChunkText().Ints({2, 3, 3}).Text());
    host.polygons.SetTag(two, kLwTagNKNT,
                         ChunkText().Int(2).Doubles({0, 0, 0, 1, 1, 1}).Int(2).Doubles({1, 1, 1, 2, 2, 2}).Text());
    host.polygons.SetTag(two, kLwTagNWGT, ChunkText().Doubles({1, 1, 1, 1, 1, 1}).Text());
    host.polygons.SetTag(two, kLwTagCOLR, "Red");
    // The texts agree with each other: 1 + 1 + 1 = 3 knots and one weight. The refusal therefore
    // comes from the curve having a single point, not from a text that ends early.
    Curve({{0, 0, 0}}, ChunkText().Ints({1, 1}).Text(), ChunkText().Int(1).Doubles({0, 0, 1}).Text(),
          ChunkText().Double(1).Text());
    Curve(kFour, ChunkText().Ints({1, 4}).Text(), ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1, 1}).Text(), "");
    b.PolygonAt(kLwTypeFACE, kFour);
    LwElements e;
    // The elements are a snapshot, so every polygon and tag has to be in place before this call.
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
    ASSERT_EQ(e.PolCount(), 5);

    Points<double> pnts;
    DynamicArray<int> map;
    std::unique_ptr<Cur> cubic = Acquire(e, 0, pnts, map);
    ASSERT_NE(cubic, nullptr);
    EXPECT_EQ(cubic->elemI, 0);
    EXPECT_EQ(cubic->colour, -1);
    ASSERT_EQ(cubic->segs.Count(), 1);
    auto* s = static_cast<NurbsSegment<double>*>(cubic->segs[0]);
    EXPECT_EQ(s->Degree(), 3);
    ASSERT_EQ(s->Count(), 4);
    EXPECT_EQ(s->knot.Count(), 8);
    // Control points are held in homogeneous form: x, y and z are already multiplied by w, while
    // the pool keeps the plain position.
    EXPECT_EQ(s->pw[1].w, 2.0);
    EXPECT_EQ(s->pw[1].x, 2.0);  // the point (1, 0, 0) times its weight
    EXPECT_EQ(s->pw[3].w, 0.5);
    EXPECT_EQ(pnts.Count(), 4);
    // Indexing a segment gives a pool index, and elemI leads from there back to the host point.
    EXPECT_EQ(pnts.elemI[(*s)[2]], 2);
    EXPECT_EQ(pnts.pos[(*s)[2]].x, 2.0);

    std::unique_ptr<Cur> pair = Acquire(e, 1, pnts, map);
    ASSERT_NE(pair, nullptr);
    // The colour tag "Red" reads back as index 9; the cubic above has no such tag and reads -1.
    EXPECT_EQ(pair->colour, 9);
    ASSERT_EQ(pair->segs.Count(), 2);
    EXPECT_EQ(pair->segs[0]->Degree(), 2);
    EXPECT_EQ(pair->segs[1]->Degree(), 2);
    EXPECT_EQ((*pair->segs[0])[2], (*pair->segs[1])[0]);  // one pool point for the shared vertex
    // Four points from the cubic plus five distinct vertices from this curve, although it lists
    // six.
    EXPECT_EQ(pnts.Count(), 9);

    // One vertex, no 'NWGT', another type: null, and the pool as it was.
    EXPECT_EQ(Acquire(e, 2, pnts, map), nullptr);
    EXPECT_EQ(Acquire(e, 3, pnts, map), nullptr);
    EXPECT_EQ(Acquire(e, 4, pnts, map), nullptr);
    // Only indices 0 to 4 exist, so this checks that an index past the last polygon is refused as
    // well.
    EXPECT_EQ(Acquire(e, 7, pnts, map), nullptr);
    EXPECT_EQ(pnts.Count(), 9);
}

// Each case is one polygon whose tags are wrong in a single respect. Besides the null result, the
// test requires that a refused decode leaves no trace in the pool, the map, the polygon's tags or
// the snapshot.
TEST_F(LwNurbs, HostileTagsGiveNullAndChangeNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Valid knots and weights for one cubic over four points, used wherever a case breaks
    // something else.
    const std::string knots = ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1, 1}).Text();
    const std::string weights = ChunkText().Doubles({1, 1, 1, 1}).Text();
    struct Case {
        const char* what;
        std::string nurb, nknt, nwgt;
    };
    // Where the degree is at fault, the knot count still fits n + p + 1, so a length check alone
    // would not catch it: p = 0 has 4 + 0 + 1 = 5 knots, p = 4 has 4 + 4 + 1 = 9, and n = 2 with p
    // = 2 has 5. In the last case the first segment is complete and the count for the second is
    // absent, so the decoder has to drop work already done.
    const std::vector<Case> cases = {
        {"S = -1", ChunkText().Ints({-1, 4}).Text(), knots, weights},
        {"S = 0", ChunkText().Ints({0, 4}).Text(), knots, weights},
        {"S = 2^31 - 1", ChunkText().Ints({2147483647, 4}).Text(), knots, weights},
        {"n = -5", ChunkText().Ints({1, -5}).Text(), knots, weights},
        {"n = 10^9", ChunkText().Ints({1, 1000000000}).Text(), knots, weights},
        {"n beyond the vertices", ChunkText().Ints({1, 5}).Text(), knots, weights},
        {"p = 0", ChunkText().Ints({1, 4}).Text(), ChunkText().Int(0).Doubles({0, 0, 1, 1, 1}).Text(), weights},
        {"p = 4", ChunkText().Ints({1, 4}).Text(), ChunkText().Int(4).Doubles({0, 0, 0, 0, 0, 1, 1, 1, 1}).Text(),
         weights},
        {"p >= n", ChunkText().Ints({1, 2}).Text(), ChunkText().Int(2).Doubles({0, 0, 0, 1, 1}).Text(), weights},
        {"an infinite weight", ChunkText().Ints({1, 4}).Text(), knots, ChunkText().Doubles({1, inf, 1, 1}).Text()},
        {"a zero weight", ChunkText().Ints({1, 4}).Text(), knots, ChunkText().Doubles({1, 0, 1, 1}).Text()},
        {"a negative weight", ChunkText().Ints({1, 4}).Text(), knots, ChunkText().Doubles({1, -2, 1, 1}).Text()},
        {"decreasing knots", ChunkText().Ints({1, 4}).Text(),
         ChunkText().Int(3).Doubles({0, 0, 0, 1, 0, 1, 1, 1}).Text(), weights},
        {"a knot count beyond the text", ChunkText().Ints({1, 4}).Text(), ChunkText().Int(3).Doubles({0, 0, 1}).Text(),
         weights},
        {"weights short", ChunkText().Ints({1, 4}).Text(), knots, ChunkText().Doubles({1, 1}).Text()},
        {"a damaged chunk", ChunkText().Ints({1, 4}).Text(), ChunkText().Int(3).Raw("\x01").Text(), weights},
        {"a second segment missing", ChunkText().Ints({2, 2}).Text(), ChunkText().Int(1).Doubles({0, 0, 1, 1}).Text(),
         ChunkText().Doubles({1, 1}).Text()},
    };
    for (const Case& c : cases) {
        // A new host for every case keeps the polygon at index 0 and lets nothing carry over from
        // the case before.
        LwHost h;
        LwMeshBuilder hb(h.polygons);
        LwPolygonHandle pol = hb.PolygonAt(kLwTypeCUR2, kFour);
        h.polygons.SetTag(pol, kLwTagNURB, c.nurb);
        h.polygons.SetTag(pol, kLwTagNKNT, c.nknt);
        h.polygons.SetTag(pol, kLwTagNWGT, c.nwgt);
        // A copy taken before the read, so the comparison below shows any change made to the
        // polygon itself.
        const auto tags = pol->tags;
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, h.BeginEdit());
        Points<double> pnts;
        DynamicArray<int> map;
        map.ReAlloc(e.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        EXPECT_EQ(std::unique_ptr<Cur>(e.AcquireNCur2(pnts, 0, map)), nullptr) << c.what;
        EXPECT_EQ(pnts.Count(), 0) << c.what;
        // An entry left set after a refusal would name a pool point that does not exist, and the
        // next curve read with the same map would use it.
        for (int k = 0; k < map.m_count; ++k) EXPECT_EQ(map[k], -1) << c.what;
        EXPECT_EQ(pol->tags, tags) << c.what;
        EXPECT_FALSE(e.CheckDirty()) << c.what;  // the points and the polygon as read
    }
}

// Rebuilds a polygon from each corpus file and reads it twice, with ScanPolygonNCUR2 from the
// host's polygon and with AcquireNCur2 from the snapshot. Both must accept or refuse the same
// input and, on success, find the same segments, point counts and degrees.
TEST_F(LwNurbs, TheDecoderAndThePolygonTypeAgreeOnTheFuzzCorpus)
{
    const std::filesystem::path corpus = std::filesystem::path(KALDO_LW_SOURCE_DIR) / "fuzz/corpus/PolygonTagsFuzz";
    // Checked first because directory_iterator throws on a missing directory.
    ASSERT_TRUE(std::filesystem::is_directory(corpus));
    int seeds = 0, decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The three header bytes are read without further checks, so shorter files are skipped and
        // not counted as seeds.
        if (d.size() < 3) continue;
        ++seeds;
        // The target's form: flags, point count, piece length, three bytes a point, then the texts.
        const int flags = d[0];
        // A zero length becomes 255, since the loop that cuts a text into pieces would otherwise
        // never advance.
        const std::size_t piece = d[2] ? d[2] : 255;
        std::size_t points = d[1], at = 3;
        // Limits the count to the bytes present. A file of 10 bytes that asks for 5 points gets
        // (10 - 3) / 3 = 2, and the one byte left goes to the texts.
        if (points > (d.size() - at) / 3) points = (d.size() - at) / 3;
        LwHost h;
        std::vector<int> ids;
        for (std::size_t i = 0; i < points; ++i, at += 3) {
            float xyz[3];
            for (int k = 0; k < 3; ++k) {
                // Coordinates are signed bytes in half units, from -64 to 63.5: byte 0xFF is -1
                // and gives -0.5. With flag 32 set, -128 stands for NaN instead of -64.
                const auto v = static_cast<std::int8_t>(d[at + std::size_t(k)]);
                xyz[k] = v == -128 && (flags & 32) ? std::numeric_limits<float>::quiet_NaN() : float(v) * 0.5f;
            }
            ids.push_back(h.polygons.AddPoint(xyz[0], xyz[1], xyz[2]));
        }
        std::string texts[3];
        // A zero byte ends each text. Whatever follows the third zero is ignored, and a text the
        // file never reaches stays empty.
        for (int part = 0; at < d.size() && part < 3; ++at) {
            if (d[at] == 0) ++part;
            else texts[part] += char(d[at]);
        }
        LwPolygonHandle pol = h.polygons.AddPolygon(kLwTypeCUR2, ids);
        const std::uint32_t tags[3] = {kLwTagNURB, kLwTagNKNT, kLwTagNWGT};
        const std::uint32_t chains[3] = {kLwChainNURB, kLwChainNKNT, kLwChainNWGT};
        for (int t = 0; t < 3; ++t) {
            // Flag bits 2, 4 and 8 request chained storage for the first, second and third text. A
            // text longer than kMaxTagLength is chained whatever its flag says.
            const bool chained = (flags & (2 << t)) != 0;
            if (!chained && texts[t].size() <= LwPolygonMesh::kMaxTagLength) {
                h.polygons.SetTag(pol, tags[t], texts[t]);
                continue;
            }
            // The piece number is put into the low 16 bits of the chain's tag id, so the loop
            // stops at 0xFFFF before it could reach the upper bits. A text of 600 bytes in pieces
            // of 255 gives pieces 0, 1 and 2 of 255, 255 and 90 bytes.
            std::uint32_t k = 0;
            for (std::size_t i = 0; i < texts[t].size() && k <= 0xFFFF; i += piece, ++k)
                h.polygons.SetTag(pol, chains[t] | k, texts[t].substr(i, piece));
        }
        Points<float> pool;
        NurbsCurve<float> drawn(pool);
        const bool drawnOk = ScanPolygonNCUR2(drawn, pol, h.polygons.Access());
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, h.BeginEdit());
        Points<double> pnts;
        DynamicArray<int> map;
        map.ReAlloc(e.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        std::unique_ptr<Cur> cur(e.AcquireNCur2(pnts, 0, map));
        const std::string name = entry.path().filename().string();
        // Both refusing counts as agreement; the comparison of segments needs both to have
        // succeeded.
        ASSERT_EQ(drawnOk, cur != nullptr) << name;
        if (!cur) continue;
        ++decoded;
        ASSERT_EQ(drawn.segs.Count(), cur->segs.Count()) << name;
        for (int s = 0; s < cur->segs.Count(); ++s) {
            EXPECT_EQ(drawn.segs[s]->Count(), cur->segs[s]->Count()) << name;
            EXPECT_EQ(drawn.segs[s]->Degree(), cur->segs[s]->Degree()) << name;
        }
    }
    // These two counts keep the test from passing on an almost empty corpus or on one where every
    // input is refused.
    EXPECT_GT(seeds, 10);
    EXPECT_GT(decoded, 0);
}

// The first number of the 'NURB' text chooses the form, 1 for a face bounded by curves and 0 for a
// net, and the kind column uses the same values. Accepted surfaces are checked for type and
// content, refused ones for an untouched pool.
TEST_F(LwNurbs, SurfacesAreFacesOfCurvesOrNetsAndTheirCountIsChecked)
{
    // One curve of one segment with four points. The net below is two rows of two, with a degree
    // and 2 + 1 + 1 = 4 knots for each direction.
    const std::string face = ChunkText().Ints({1, 1, 1, 4}).Text();
    const std::string faceKnots = ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1, 1}).Text();
    const std::string net = ChunkText().Ints({0, 2, 2}).Text();
    const std::string netKnots = ChunkText().Int(1).Doubles({0, 0, 1, 1}).Int(1).Doubles({0, 0, 1, 1}).Text();
    const std::string ones = ChunkText().Doubles({1, 1, 1, 1}).Text();
    const std::vector<LwMeshBuilder::P3> quad = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    struct Case {
        const char* what;
        std::string nurb, nknt, nwgt;
        const char* chck;  // null: none
        int kind;          // -1: refused
    };
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and would then pass as no more than the
    // four vertices, so the product needs a wider type. A 2 x 3 net needs six points where the
    // quad has four. In the empty domain all knots of the first direction are equal.
    const std::vector<Case> cases = {
        {"a face with its count", face, faceKnots, ones, "D", 1},
        {"a face without a count", face, faceKnots, ones, nullptr, 1},
        {"a net", net, netKnots, ChunkText().Doubles({1, 2, 1, 1}).Text(), nullptr, 0},
        {"a count other than the vertices", face, faceKnots, ones, "E", -1},
        {"a damaged count", face, faceKnots, ones, "\x01", -1},
        {"no curve", ChunkText().Ints({1, 0}).Text(), faceKnots, ones, nullptr, -1},
        {"a curve of no segment", ChunkText().Ints({1, 1, 0}).Text(), faceKnots, ones, nullptr, -1},
        {"R x K past 32 bits", ChunkText().Ints({0, 65536, 65536}).Text(), netKnots, ones, nullptr, -1},
        {"R = 0", ChunkText().Ints({0, 0, 2}).Text(), netKnots, ones, nullptr, -1},
        {"a net of more points than vertices", ChunkText().Ints({0, 2, 3}).Text(), netKnots, ones, nullptr, -1},
        {"an empty domain", net, ChunkText().Int(1).Doubles({0, 0, 0, 0}).Int(1).Doubles({0, 0, 1, 1}).Text(), ones,
         nullptr, -1},
    };
    for (const Case& c : cases) {
        LwHost h;
        LwMeshBuilder hb(h.polygons);
        LwPolygonHandle pol = hb.PolygonAt(kLwTypeWSUR, quad);
        h.polygons.SetTag(pol, kLwTagNURB, c.nurb);
        h.polygons.SetTag(pol, kLwTagNKNT, c.nknt);
        h.polygons.SetTag(pol, kLwTagNWGT, c.nwgt);
        if (c.chck) h.polygons.SetTag(pol, kLwTagCHCK, c.chck);
        h.polygons.SetTag(pol, kLwTagCOLR, "Blue");
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, h.BeginEdit());
        Points<double> pnts;
        DynamicArray<int> map;
        map.ReAlloc(e.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        std::unique_ptr<Surf> s(e.AcquireSurf(pnts, 0, map));
        if (c.kind < 0) {
            EXPECT_EQ(s, nullptr) << c.what;
            EXPECT_EQ(pnts.Count(), 0) << c.what;
            continue;
        }
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->elem, 0) << c.what;
        // The colour tag set above arrives as the surface's sketch number, for faces and nets
        // alike.
        EXPECT_EQ(s->sketch, 7) << c.what;
        EXPECT_EQ(pnts.Count(), 4) << c.what;
        if (c.kind == 1) {
            auto* f = dynamic_cast<FSurf*>(s.get());
            ASSERT_NE(f, nullptr) << c.what;
            ASSERT_EQ(f->loops.Count(), 1);
            ASSERT_EQ(f->loops[0]->segs.Count(), 1);
            EXPECT_EQ(f->loops[0]->segs[0]->Degree(), 3);
        } else {
            auto* n = dynamic_cast<NSurf*>(s.get());
            ASSERT_NE(n, nullptr) << c.what;
            ASSERT_EQ(n->surface->pntIdx.nRows, 2);
            ASSERT_EQ(n->surface->pntIdx.nCols, 2);
            // Vertices fill the net row by row, so vertex 1 with weight 2 sits at row 0, column 1,
            // and vertex 3 at row 1, column 1.
            EXPECT_EQ(n->surface->Pw.rows[0][1].w, 2.0);
            EXPECT_EQ(n->surface->Pw.rows[0][1].x, 2.0);  // (1, 0, 0) times 2
            EXPECT_EQ(pnts.pos[n->surface->pntIdx.rows[1][1]].y, 1.0);
            EXPECT_EQ(n->surface->knotV.degree, 1);
        }
    }
    // Another type is no surface.
    LwElements e;
    // The fixture's own host is still empty here, so this polygon has index 0.
    b.PolygonAt(kLwTypeCUR2, quad);
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
    Points<double> pnts;
    DynamicArray<int> map;
    map.ReAlloc(e.PntCount());
    for (int k = 0; k < map.m_count; ++k) map[k] = -1;
    EXPECT_EQ(std::unique_ptr<Surf>(e.AcquireSurf(pnts, 0, map)), nullptr);
}

TEST_F(LwNurbs, ManyCurvesReadBackIntoOnePoolInOrder)
{
    // A seeded set of lines and polylines written as 'CUR2' curves, read back in one pool.
    std::uint32_t seed = 12345;
    // Each call advances the captured seed. The shift drops the low bits, which are the weak ones
    // in such a generator: the lowest simply alternates, and next() % 2 would then switch strictly
    // between lines and polylines.
    const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    // Values from -10 to 10 in steps of 0.01.
    const auto coord = [&next] { return double(next() % 2001) * 0.01 - 10.0; };
    {
        LwElements w;
        w.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
        Curs c(&w);
        for (int k = 0; k < 400; ++k) {
            if (next() % 2) {
                // The order in which arguments are evaluated is left to the compiler, so the
                // coordinates may land on different axes. The number of draws is the same either
                // way, which keeps the sequence of lines and polylines, and with it the point
                // count, fixed.
                c.AddLine(Vec3<double>(coord(), coord(), coord()), Vec3<double>(coord(), coord(), coord()), -1, 1);
                continue;
            }
            VectorArray<Vec3<double>, double> ps;
            // Two to eight points; about one polyline in three is then closed.
            for (int n = 2 + int(next() % 7); n > 0; --n) ps.Add(Vec3<double>(coord(), coord(), coord()), 1);
            c.AddPolyLine(ps, next() % 3 == 0, -1, 1);
        }
        ASSERT_EQ(c.curs.Count(), 400);
        w.WriteCurs(c.curs, c.pnts, "Nurbs Curve", nullptr);
        // Ends the writing edit before the reading one begins, so the second snapshot is taken
        // from the finished polygons.
        host.EndEdit();
    }
    LwElements e;
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
    Curs read(&e);
    read.AllocCurs();
    ASSERT_EQ(read.curs.Count(), 400);
    // Every control point is its host point; the hash covers the pool's order and the segments.
    std::uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in and then multiplied through, so the result depends on order as well as
    // content: two swapped points or curves change it.
    const auto mix = [&h](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    mix(read.pnts.pos.m_array, sizeof(Vec3<double>) * std::size_t(read.pnts.Count()));
    mix(read.pnts.elemI.m_array, sizeof(int) * std::size_t(read.pnts.elemI.m_count));
    for (int i = 0; i < read.curs.Count(); ++i) {
        const Cur& c = *read.curs[i];
        mix(&c.elemI, sizeof c.elemI);
        for (int s = 0; s < c.segs.Count(); ++s)
            for (int j = 0; j < c.segs[s]->Count(); ++j) {
                const int m = (*c.segs[s])[j];
                mix(&m, sizeof m);
                const Vec3<double>& at = e.inPnts.m_array[read.pnts.elemI[m]];
                // The comparison is with the snapshot and not with the generated coordinates, so
                // it can be exact even if the host rounds what it stores.
                for (int a = 0; a < 3; ++a) ASSERT_EQ(read.pnts.pos[m][a], at[a]);
            }
    }
    // The hash is printed for before-and-after comparisons within one build (it differs between
    // compilers); the count and the points pin the read.
    std::printf("curve read hash %016llx over %d points\n", static_cast<unsigned long long>(h), read.pnts.Count());
    // This number belongs to the seed and the exact sequence of draws above; changing either means
    // finding it anew.
    EXPECT_EQ(read.pnts.Count(), 1451);
}
