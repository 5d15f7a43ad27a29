// The primitive builder: what it answers as an object, and its write into the host, as it stands or
// through the boolean with a target's volumes.
#include "core/edit/PrimObj.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/options/Options.h"
#include "core/scene/tests/GObjEditHost.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

static_assert(_PrimObj::kDrawMergeAngle == 0.001 && GObj::kWriteMergeAngle == 0.1);

namespace {

using namespace gobj_test;
using volume_test::AddHostFaces;
using volume_test::AddMeshFaces;
using volume_test::BoxFaces;
using volume_test::Loop;

// A recording host that also counts the surface writes.
class SurfElements : public RecElements {
public:
    void DrawSurfaces(Container<Surf>&, Points<double>&) override { ++surfWrites; }
    int surfWrites = 0;
};

// A box 2 x 1 x 1 whose top is two quads rising by h to a ridge along y at x = 1, outward.
std::vector<Loop> RidgeFaces(double h)
{
    const V3 b0(0, 0, 0), b1(2, 0, 0), b2(2, 1, 0), b3(0, 1, 0);
    const V3 t0(0, 0, 1), t1(2, 0, 1), t2(2, 1, 1), t3(0, 1, 1);
    const V3 r0(1, 0, 1 + h), r1(1, 1, 1 + h);
    return {{b0, b3, b2, b1},     {t0, r0, r1, t3}, {r0, t1, t2, r1}, {b0, b1, t1, r0, t0},
            {b3, t3, r1, t2, b2}, {b0, t0, t3, b3}, {b1, b2, t2, t1}};
}

// The host's mesh after a write: the faces not removed and the polygons written.
volume_test::Report Result(const RecElements& host)
{
    std::vector<Loop> loops;
    DynamicArray<int> removed;
    for (int i : host.Removed()) removed.Add(i, 4);
    volume_test::CollectHostLoops(loops, host, removed);
    for (const auto& p : host.polCorners) loops.push_back(p);
    return volume_test::Check(loops, 1e-9);
}

// A builder on its own host and a target over the host faces, its volumes built when asked.
struct Bench {
    Bench(const std::vector<Loop>& faces, bool volumes = true)
    {
        AddHostFaces(other, faces);
        if (volumes) target.AllocVolumesUV(false, false);
    }
    SurfElements own, other;
    GObj target{other};
    _PrimObj prim{own};
};

}  // namespace

TEST(PrimObj, AnObjectThatOnlyBuilds)
{
    RecElements own;
    _PrimObj prim(own);
    EXPECT_STREQ(prim.FullKey(), "_PrimObj");
    EXPECT_EQ(prim.BaseShortKey(), GObj::kShortKey);
    // Not registered: the class table makes none.
    EXPECT_EQ(Cell::FindDescriptor(_PrimObj::kShortKey), nullptr);
    EXPECT_FALSE(prim.m_flat);
    OptionsReset opts;
    ToolTestScene scene(ToolBranch::Cinema4D, options.Obj()->snapOptions);
    EXPECT_EQ(prim.Mouse(scene), 0);
    CSys<double> cs = PlaneXY();
    EXPECT_FALSE(prim.CalcObjCSys(cs));
    EXPECT_TRUE(prim.IsBuild());
    EXPECT_FALSE(prim.IsModify());
    EXPECT_FALSE(prim.IsLinkMe());
    EXPECT_FALSE(prim.SyncPlatfCSys(cs, 0));
}

TEST(PrimObj, WithoutBooleanOrInMode0EverythingGoesAnewIntoItsOwnElements)
{
    struct Case {
        bool boolean;
        e_RTBOOL mode;
        bool flat;
    };
    std::vector<std::vector<std::vector<V3>>> writes;
    for (const Case& c : {Case{false, RTBOOL_SUB, false}, Case{true, RTBOOL_OFF, false}, Case{false, RTBOOL_ADD, true},
                          Case{true, RTBOOL_OFF, true}}) {
        SCOPED_TRACE(int(c.boolean) * 10 + int(c.mode));
        Bench b(BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
        auto& [own, other, target, prim] = b;
        prim.m_flat = c.flat;
        AddMeshFaces(prim.m_polys, BoxFaces(V3(0.5, 0.5, 0.5), V3(2, 2, 2)));
        AddLoop(prim.m_curs, Square(0, 0, 1, 1));
        prim.m_polys.pnts.elemI.m_array[0] = 3;
        prim.Draw(c.boolean, c.mode, 0.05, 1, &target, PlaneXY(), true, 1e-6, nullptr);
        for (int k = 0; k < prim.m_polys.pnts.elemI.m_count; ++k) EXPECT_EQ(prim.m_polys.pnts.elemI.m_array[k], -1);
        EXPECT_EQ(own.polWrites, 1);
        EXPECT_EQ(own.surfWrites, 1);
        EXPECT_EQ(own.polCorners.size(), 6u);
        EXPECT_EQ(other.polWrites + other.surfWrites, 0);
        EXPECT_TRUE(other.Removed().empty());
        writes.push_back(own.polCorners);
    }
    for (const auto& w : writes) EXPECT_EQ(w, writes[0]);
}

TEST(PrimObj, TheBooleanSubtractsItsPolygonsAndReducesAtTheFinerAngle)
{
    // The builder cuts a slot through the ridge of the target's top, whose halves meet at 2h.
    struct Case {
        double h;
        bool finer;  // the writer's 0.1 merges what Draw's 0.001 keeps apart
    };
    for (const Case& c : {Case{0.01, true}, Case{0.0, false}}) {
        SCOPED_TRACE(c.h);
        size_t counts[2][2] = {};
        for (int reduce : {0, 1}) {
            for (int viaDraw : {0, 1}) {
                Bench b(RidgeFaces(c.h));
                auto& [own, other, target, prim] = b;
                AddMeshFaces(prim.m_polys, BoxFaces(V3(0.5, 0.4, 0.5), V3(1.5, 0.6, 2)));
                if (viaDraw) prim.Draw(true, RTBOOL_SUB, 0.05, reduce, &target, PlaneXY(), false, 1e-6, nullptr);
                else prim.WriteLegacy(RTBOOL_SUB, false, 0.05, reduce, &target, PlaneXY(), false, 1e-6, nullptr);
                EXPECT_EQ(own.polWrites, 0);
                EXPECT_FALSE(other.Removed().empty());
                EXPECT_EQ(other.polWrites, 1);
                // Reduced, no surfaces are written.
                EXPECT_EQ(other.surfWrites, reduce == 0 ? 1 : 0);
                counts[reduce][viaDraw] = other.polCorners.size();
                if (reduce != 0) continue;
                // Target less the part of the slot inside it, closed.
                const volume_test::Report r = Result(other);
                EXPECT_EQ(r.openEdges, 0) << r.Text();
                EXPECT_NEAR(r.volume, 1.9 + 0.85 * c.h, 1e-9) << r.Text();
            }
        }
        EXPECT_EQ(counts[0][0], counts[0][1]);
        EXPECT_LE(counts[1][1], counts[0][1]);
        if (c.finer) EXPECT_GT(counts[1][1], counts[1][0]);
        else EXPECT_EQ(counts[1][1], counts[1][0]);
    }
}

TEST(PrimObj, AFlatSliceAlongItsCurvesWritesThroughTheTarget)
{
    Bench b(BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
    auto& [own, other, target, prim] = b;
    prim.m_flat = true;
    AddLoop(prim.m_curs, {V3(0, 0, 0.5), V3(1, 0, 0.5), V3(1, 1, 0.5), V3(0, 1, 0.5)});
    prim.Draw(true, RTBOOL_ADD, 0.05, 0, &target, PlaneXY(), true, 1e-6, nullptr);
    // The four sides split in two; the builder's own elements get nothing.
    EXPECT_EQ(other.Removed().size(), 4u);
    EXPECT_EQ(other.polCorners.size(), 8u);
    // The slice's own write, then the empty result's with its (empty) surfaces.
    EXPECT_EQ(other.polWrites, 2);
    EXPECT_EQ(other.surfWrites, 1);
    EXPECT_EQ(own.polWrites + own.surfWrites, 0);
    const volume_test::Report r = Result(other);
    EXPECT_EQ(r.openEdges, 0) << r.Text();
    EXPECT_NEAR(r.volume, 1.0, 1e-12);
}

TEST(PrimObj, NoTargetOrNoVolumesWritesAndRemovesNothing)
{
    for (bool flat : {false, true})
        for (e_RTBOOL mode : {RTBOOL_ADD, RTBOOL_SUB, RTBOOL_INT, RTBOOL_CUT})
            for (bool slice : {false, true}) {
                SCOPED_TRACE(int(flat) * 100 + int(mode) * 10 + int(slice));
                Bench b(BoxFaces(V3(0, 0, 0), V3(1, 1, 1)), false);
                auto& [own, other, bare, prim] = b;
                prim.m_flat = flat;
                AddMeshFaces(prim.m_polys, BoxFaces(V3(0.5, 0.5, 0.5), V3(2, 2, 2)));
                AddLoop(prim.m_curs, Square(0.2, 0.2, 0.8, 0.8));
                prim.Draw(true, mode, 0.05, 0, nullptr, PlaneXY(), slice, 1e-6, nullptr);
                prim.Draw(true, mode, 0.05, 0, &bare, PlaneXY(), slice, 1e-6, nullptr);
                EXPECT_EQ(own.polWrites + own.surfWrites + other.polWrites + other.surfWrites, 0);
                EXPECT_TRUE(other.Removed().empty());
                EXPECT_TRUE(own.Removed().empty());
            }
}
