/*
 * Checks how the random UV utility shifts, turns and scales the UVs of a mesh piece by piece, and
 * how its random numbers are drawn. The fixture builds a two-piece mesh whose UVs equal the corner
 * positions, so an expected result can be worked out by hand. The mesh tests open an edit, read
 * the UVs of each volume, run ModifyUV, read them again and check the write-back before closing
 * the edit. FedDraws replaces the random source with listed pairs of value and maximum while it is
 * in scope, and it has to exist before ModifyUV draws.
 */
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/RandDraw.h"
#include "core/edit/RandUVOpt.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/tests/FedDraws.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

// Pins the class key at compile time; the first test creates the utility through CreateByKey with
// this same key.
static_assert(RandUVUtil::kShortKey == 0x0aac1305bc1c11cdull);
static_assert(RandUVUtil::kBaseShortKey == UVUtil::kShortKey);
static_assert(RandUVOpt::kShortKey == 0xa916608b09070bdaull);

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

// Used both as a draw and as its maximum, so a fed pair of the two gives the fraction 1 exactly,
// and 0 over it gives 0.
constexpr long long kMax31 = 2147483647;

class RandUVUtilTest : public ::testing::Test {
protected:
    RandUVUtilTest() : build(SysIO::HostBuild_Cinema4D) {}

    // Sets one range of the utility's own "Data". The position must name a tag that holds a
    // DblCell, as the cast result is dereferenced directly.
    static void SetRange(RandUVUtil& u, int position, double value)
    {
        dynamic_cast<DblCell*>(u.Data()->TagValueAt(position)->Value())->ValueM() = value;
    }

    // A mesh node of two pieces: quads 0 and 1 share the edge x = 1 (piece A, x in [0, 2]), quad
    // 2 stands apart (piece B, x in [5, 6]); map "UV" gives each corner its (x, y).
    RecWrap* AddPieces()
    {
        RecWrap* w = scene.AddMeshNode("mesh");
        const double xs[] = {0, 1, 2, 5, 6};
        // First index is the column in xs, second is y (0 or 1).
        int p[5][2];
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 2; ++j) p[i][j] = w->m_mesh.AddPnt(V3(xs[i], j, 0));
        // Quads 0 and 1 reuse the points p[1][0] and p[1][1], which joins them into one piece;
        // quad 2 has four points of its own, so the edit yields two volumes.
        w->m_mesh.AddElem({p[0][0], p[1][0], p[1][1], p[0][1]}, FakeElements::Face);
        w->m_mesh.AddElem({p[1][0], p[2][0], p[2][1], p[1][1]}, FakeElements::Face);
        w->m_mesh.AddElem({p[3][0], p[4][0], p[4][1], p[3][1]}, FakeElements::Face);
        QuadElem* in = dynamic_cast<QuadElem*>(w->EditMeshM().ElemInDefer());
        // EXPECT with an early return, because a gtest ASSERT can only be used in a function
        // returning void.
        EXPECT_NE(in, nullptr);
        if (!in) return w;
        auto* map = new QuadMap<double>(DynamicString<char>("UV"));
        for (int f = 0; f < in->inQuads.m_count; ++f) {
            UvQuad<double> q;
            for (int k = 0; k < 4; ++k) {
                // Corners are looked up through the host's own point indices, so the UVs match
                // whatever order the host element keeps.
                const V3& at = in->inPnts[in->inQuads[f].pnt[k]];
                q.uv[k] = V2(at.x, at.y);
            }
            map->uvQuads.Add(q, 4);
        }
        in->inMaps.Move(map, 4);
        return w;
    }

    // Per volume the UV of each corner of each polygon, in order.
    static std::vector<std::vector<V2>> VolumeUVs(const GObj& o)
    {
        std::vector<std::vector<V2>> out;
        for (int v = 0; o.m_volumes && v < o.m_volumes->objs.Count(); ++v) {
            // The entry is added before the volume and its map are checked, so index v stays the
            // volume number and a missing map shows as an empty list.
            out.emplace_back();
            const CutEdg* vol = o.m_volumes->objs[v];
            const PolysUVMap* m = vol ? vol->uvMaps.MapAt(vol->uvMaps.FindMap("UV")) : nullptr;
            for (int p = 0; m && p < m->polUV.Count(); ++p)
                if (const UVChainC c = m->Chain(p))
                    for (int k = 0; k < c.m_count; ++k) out.back().push_back(c[k] >= 0 ? m->uv[c[k]] : V2(-99, -99));
        }
        return out;
    }

    // Members are built in this order and destroyed in reverse: the scene goes first and the
    // system reset last.
    TestHostReset sysReset;
    OptionsReset opts;
    UtilHostBuildGuard build;
    RecScene scene;
};

TEST_F(RandUVUtilTest, TagsOptionsAndHint)
{
    RandUVUtil u;
    ASSERT_EQ(u.TagCount(), 10);
    EXPECT_STREQ(u.TagValueAt(RandUVUtil::kData)->Name().Text(), "Data");
    EXPECT_STREQ(u.TagValueAt(RandUVUtil::kPan)->Name().Text(), "Pan");
    ASSERT_NE(u.Data(), nullptr);
    const char* names[] = {"PosU", "PosV", "Rotate", "Scale"};
    for (int i = 0; i < 4; ++i) {
        const Tag* t = u.Data()->TagValueAt(RandUVOpt::kPosU + i);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_STREQ(t->Name().Text(), names[i]);
        EXPECT_EQ(dynamic_cast<const DblCell*>(t->Value())->Value(), 0.0) << names[i];
    }
    EXPECT_FALSE(u.IsTool());
    EXPECT_EQ(u.ModifyFlag(), 24);
    EXPECT_STREQ(u.StartNote(), "Random UV");
    EXPECT_EQ(u.ActiveWrap().Obj(), nullptr);

    // "Data" follows the options tree's "RandUV" and defaults back to 0.
    HCell* option = dynamic_cast<HCell*>(g_opt->Item(Opt::kRandUV));
    ASSERT_NE(option, nullptr);
    ASSERT_EQ(option->TagCount(), RandUVOpt::kTagCount);
    // Written to the options tree before the next utility is constructed, which must then start
    // with 0.25 instead of 0.
    dynamic_cast<DblCell*>(option->TagValueAt(RandUVOpt::kScale)->Value())->ValueM() = 0.25;
    RandUVUtil linked;
    EXPECT_EQ(linked.RangesOf().scale, 0.25);
    linked.Data()->DefaultTags();
    EXPECT_EQ(linked.RangesOf().scale, 0.0);

    // An unknown key that gave null would fail the check below, since dynamic_cast of null is
    // null.
    const std::unique_ptr<Cell> made(Cell::CreateByKey(RandUVUtil::kShortKey));
    EXPECT_NE(dynamic_cast<RandUVUtil*>(made.get()), nullptr);
}

// One part's move from its four draw fractions: shift, turn about (0, 0), scale (at least 0.01).
TEST_F(RandUVUtilTest, MoveFromTheDraws)
{
    const double pi = std::numbers::pi;
    // Fractions are in the order U, V, turn, scale. A fraction t becomes range * (2t - 1): PosU
    // 0.5 gives +0.5 at t = 1, 0 at 0.5 and -0.5 at 0. The scale is 1 plus that term, so 1.5 gives
    // 2.5 at the top, while -0.5 at the bottom is raised to 0.01. In "shift before the turn", (0,
    // 0) moves to (1, 0) and then turns to (0, 1); turning first would leave it at (1, 0).
    struct Case {
        const char* name;
        RandUVUtil::Ranges ranges;
        double t[4];
        V2 from, to;
    } cases[] = {
        {"all ranges 0", {0, 0, 0, 0}, {1, 0.3, 0.7, 0}, V2(0.25, 0.5), V2(0.25, 0.5)},
        {"PosU 0.5 at the top", {0.5, 0, 0, 0}, {1, 1, 1, 1}, V2(0.25, 0.5), V2(0.75, 0.5)},
        {"PosU 0.5 at the bottom", {0.5, 0, 0, 0}, {0, 0, 0, 0}, V2(0.25, 0.5), V2(-0.25, 0.5)},
        {"PosV 2 in the middle", {0, 2, 0, 0}, {0, 0.5, 0, 0}, V2(1, 1), V2(1, 1)},
        {"a quarter turn about (0, 0)", {0, 0, pi / 2, 0}, {0, 0, 1, 0.5}, V2(2, 0), V2(0, 2)},
        {"shift before the turn", {1, 0, pi / 2, 0}, {1, 0.5, 1, 0.5}, V2(0, 0), V2(0, 1)},
        {"Scale 1.5 at the top", {0, 0, 0, 1.5}, {0, 0, 0, 1}, V2(1, -2), V2(2.5, -5)},
        {"Scale 1.5 at the bottom: 0.01", {0, 0, 0, 1.5}, {0, 0, 0, 0}, V2(1, -2), V2(0.01, -0.02)},
    };
    for (const Case& c : cases) {
        const RandUVUtil::Move m = RandUVUtil::MoveOf(c.ranges, c.t[0], c.t[1], c.t[2], c.t[3]);
        const V2 got = m.Apply(c.from);
        EXPECT_NEAR(got.x, c.to.x, 1e-12) << c.name;
        EXPECT_NEAR(got.y, c.to.y, 1e-12) << c.name;
        // The pass takes the turn's cosine and sine once per part: the same bits.
        EXPECT_EQ(m.Apply(c.from, std::cos(m.a), std::sin(m.a)), got) << c.name;
    }
    // "Scale" 1.5 keeps every factor in [0.01, 2.5].
    for (double t = 0; t <= 1; t += 1.0 / 64) {
        // Steps of 1/64 are exact in binary, so t reaches 1 itself. The unclamped factor 3t - 0.5
        // is below 0.01 up to t = 10/64, so both the clamped and the free part are covered.
        const double s = RandUVUtil::MoveOf({0, 0, 0, 1.5}, 0, 0, 0, t).s;
        EXPECT_GE(s, RandUVUtil::kMinScale) << t;
        EXPECT_LE(s, 2.5) << t;
    }
}

// Each piece draws its own four values, in order; the polygons of a piece move together, and
// every polygon is written back to the host.
TEST_F(RandUVUtilTest, EachPieceMovesRigidlyByItsOwnDraws)
{
    RecWrap* w = AddPieces();
    RandUVUtil u;
    SetRange(u, RandUVOpt::kPosU, 0.5);
    SetRange(u, RandUVOpt::kPosV, 0.25);
    // Piece A: U +0.5, V -0.25; piece B: U -0.5, V +0.25; no turn, no scale.
    FedDraws draws({{kMax31, kMax31},
                    {0, kMax31},
                    {0, kMax31},
                    {0, kMax31},
                    {0, kMax31},
                    {kMax31, kMax31},
                    {0, kMax31},
                    {0, kMax31}});
    SSlave<GObj> obj = w->EditMeshM().Begin(ObjAllocFlag(RandUVUtil::kFlagVolumesUv));
    GObj* o = obj.Obj();
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->m_volumes, nullptr);
    ASSERT_EQ(o->m_volumes->objs.Count(), 2);
    // Copied out first, because ModifyUV changes the volumes' UVs in place.
    const std::vector<std::vector<V2>> before = VolumeUVs(*o);
    u.ModifyUV(obj, *w, "UV");
    // Two pieces times four: turn and scale are drawn even though their ranges are 0. Skipping
    // them would hand piece B the wrong pairs.
    EXPECT_EQ(FedDraws::Taken(), 8u);
    const std::vector<std::vector<V2>> after = VolumeUVs(*o);
    ASSERT_EQ(after.size(), 2u);
    const V2 shifts[] = {V2(0.5, -0.25), V2(-0.5, 0.25)};
    for (int v = 0; v < 2; ++v) {
        ASSERT_EQ(after[v].size(), before[v].size()) << v;
        // Without this, a volume that lost its map would pass the loop below unchecked.
        ASSERT_FALSE(after[v].empty()) << v;
        for (std::size_t k = 0; k < after[v].size(); ++k) {
            EXPECT_NEAR(after[v][k].x, before[v][k].x + shifts[v].x, 1e-12) << v << " " << k;
            EXPECT_NEAR(after[v][k].y, before[v][k].y + shifts[v].y, 1e-12) << v << " " << k;
        }
    }
    const QuadElem* host = dynamic_cast<const QuadElem*>(&o->m_elem);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->outQuads.m_count, 6);  // every quad, two triangles each
    w->EditMeshM().End();
}

// Ranges 0 leave the UVs; a draw of a 15-bit source at its top moves as one of a 31-bit source.
TEST_F(RandUVUtilTest, DrawsScaleByTheirSourcesMaximum)
{
    // r / max is the fraction: 32767 / 32767 is 1 and shifts by +0.5, and 16384 / 32768 is 0.5 and
    // shifts by 0. Dividing 32767 by the 31-bit maximum instead would give almost 0, a shift near
    // -0.5.
    struct Case {
        const char* name;
        double posU;
        long long r, max;
        double shift;
    } cases[] = {
        {"ranges 0", 0, 12345, kMax31, 0},
        {"31-bit top", 0.5, kMax31, kMax31, 0.5},
        {"15-bit top", 0.5, 32767, 32767, 0.5},
        {"15-bit middle of the range", 0.5, 16384, 32768, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecWrap* w = AddPieces();
        RandUVUtil u;
        SetRange(u, RandUVOpt::kPosU, c.posU);
        // Both pieces are expected to shift alike, which relies on this single pair serving all
        // their draws.
        FedDraws draws({{c.r, c.max}});
        SSlave<GObj> obj = w->EditMeshM().Begin(ObjAllocFlag(RandUVUtil::kFlagVolumesUv));
        GObj* o = obj.Obj();
        ASSERT_NE(o, nullptr);
        const std::vector<std::vector<V2>> before = VolumeUVs(*o);
        u.ModifyUV(obj, *w, "UV");
        const std::vector<std::vector<V2>> after = VolumeUVs(*o);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t v = 0; v < after.size(); ++v)
            for (std::size_t k = 0; k < after[v].size(); ++k) {
                EXPECT_NEAR(after[v][k].x, before[v][k].x + c.shift, 1e-12);
                EXPECT_NEAR(after[v][k].y, before[v][k].y, 1e-12);
            }
        const QuadElem* host = dynamic_cast<const QuadElem*>(&o->m_elem);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->outQuads.m_count, 6);
        w->EditMeshM().End();
    }
}

// The draw source: the C library's by default; a draw out of range is clamped into it.
TEST(RandDrawSource, DefaultAndClamping)
{
    const RandDraw lib = DrawRand();
    EXPECT_EQ(lib.max, RAND_MAX);
    EXPECT_GE(lib.r, 0);
    EXPECT_LE(lib.r, lib.max);
    {
        // The value is clamped to [0, max], and a maximum of 0 is raised to 1 first, so {3, 0}
        // becomes 1 of 1 and Unit never divides by zero.
        FedDraws draws({{-5, 10}, {50, 10}, {3, 0}});
        // Initialised left to right, so a, b and c take the pairs in the listed order.
        const RandDraw a = DrawRand(), b = DrawRand(), c = DrawRand();
        EXPECT_EQ(a.r, 0);
        EXPECT_EQ(b.r, 10);
        EXPECT_EQ(c.max, 1);
        EXPECT_EQ(c.r, 1);
        EXPECT_EQ(b.Unit(), 1.0);
        // UnitOpen divides by max + 1, here 1 / 4, so even the largest draw stays below 1, while
        // Unit reaches it.
        EXPECT_EQ((RandDraw{1, 3}.UnitOpen()), 0.25);
    }
    EXPECT_EQ(DrawRand().max, RAND_MAX);  // the previous source back
}

}  // namespace
