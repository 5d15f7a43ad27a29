/*
 * These tests drive GObj::WriteLegacy with two recording hosts, one behind the object that writes
 * and one behind the target, so each check can tell which side was changed. The target's host gets
 * its box before AllocVolumesUV builds volumes from it, and only then does the write run. The tool
 * is either new polygons in m_polys or curves in m_curs. Results are read back from the hosts as
 * removed elements, write calls and corner loops. The tool object is inspected too, because its
 * own geometry has to survive the write.
 */
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/scene/tests/GObjEditHost.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gobj_test;
using volume_test::AddHostFaces;
using volume_test::AddMeshFaces;
using volume_test::BoxFaces;

TEST(GObjWrite, OffWritesIntoTheOwnElementsOnly)
{
    RecElements own, other;
    AddHostFaces(other, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
    GObj target(other);
    target.AllocVolumesUV(false, false);
    GObj obj(own);
    AddMeshFaces(obj.m_polys, BoxFaces(V3(0.5, 0.5, 0.5), V3(2, 2, 2)));
    // Plants a non-negative element index on one point, so the loop at the end shows that the
    // write resets it to -1.
    obj.m_polys.pnts.elemI.m_array[0] = 3;
    // The target has volumes here, so its untouched host is down to the mode and not to a lack of
    // anything to cut.
    obj.WriteLegacy(RTBOOL_OFF, true, 0.01, 1, &target, PlaneXY(), false, 1e-6, nullptr);
    EXPECT_EQ(own.polWrites, 1);
    EXPECT_EQ(own.polCorners.size(), 6u);
    EXPECT_EQ(other.polWrites, 0);
    EXPECT_TRUE(other.Removed().empty());
    for (int k = 0; k < obj.m_polys.pnts.elemI.m_count; ++k) EXPECT_EQ(obj.m_polys.pnts.elemI.m_array[k], -1);
}

TEST(GObjWrite, BooleanIntoTheTargetWholeAndReduced)
{
    std::vector<size_t> written;
    for (int reduce : {0, 1}) {
        RecElements own, other;
        AddHostFaces(other, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
        GObj target(other);
        target.AllocVolumesUV(false, false);
        GObj obj(own);
        AddMeshFaces(obj.m_polys, BoxFaces(V3(0.5, 0.5, 0.5), V3(2, 2, 2)));
        obj.WriteLegacy(RTBOOL_ADD, false, 0.01, reduce, &target, PlaneXY(), false, 1e-6, nullptr);
        EXPECT_EQ(own.polWrites, 0);
        EXPECT_FALSE(other.Removed().empty());
        EXPECT_EQ(other.polWrites, 1);
        EXPECT_EQ(other.nullSlots, 0) << reduce;
        // The boolean leaves the tool's own six faces in place.
        EXPECT_EQ(obj.m_polys.pols.Count(), 6);
        written.push_back(other.polCorners.size());
    }
    // Reducing merges coplanar pieces: never more polygons than without.
    EXPECT_GT(written[1], 0u);
    EXPECT_LE(written[1], written[0]);

    // Without a target or its volumes nothing is written.
    RecElements own, other;
    GObj target(other);
    GObj obj(own);
    AddMeshFaces(obj.m_polys, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
    obj.WriteLegacy(RTBOOL_SUB, false, 0.01, 0, nullptr, PlaneXY(), false, 1e-6, nullptr);
    // This target exists but AllocVolumesUV was never called on it, which covers the second way of
    // having nothing to cut.
    obj.WriteLegacy(RTBOOL_SUB, false, 0.01, 0, &target, PlaneXY(), false, 1e-6, nullptr);
    EXPECT_EQ(own.polWrites + other.polWrites, 0);
}

TEST(GObjWrite, AddWithPolyLineSlicesTheTarget)
{
    RecElements own, other;
    AddHostFaces(other, BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
    GObj target(other);
    target.AllocVolumesUV(false, false);
    GObj obj(own);
    // The ring runs round the four sides at half height. Each side is replaced by two pieces,
    // giving 4 removed and 8 written, while top and bottom stay.
    AddLoop(obj.m_curs, {V3(0, 0, 0.5), V3(1, 0, 0.5), V3(1, 1, 0.5), V3(0, 1, 0.5)});
    obj.WriteLegacy(RTBOOL_ADD, true, 0.01, 0, &target, PlaneXY(), true, 1e-6, nullptr);
    EXPECT_EQ(other.Removed().size(), 4u);
    EXPECT_EQ(other.polCorners.size(), 8u);
    EXPECT_EQ(own.polWrites, 0);
    EXPECT_EQ(obj.m_curs.curs.Count(), 1);
}

TEST(GObjWrite, ExtrudedSubtractionCutsThroughEveryVolumeAndLeavesTheProfile)
{
    RecElements own, other;
    AddHostFaces(other, BoxFaces(V3(0, 0, 0), V3(3, 3, 3)));
    GObj target(other);
    target.AllocVolumesUV(false, false);
    GObj obj(own);
    AddLoop(obj.m_curs, Square(1, 1, 2, 2));
    // An open curve outside the box in x and y. If it added geometry where it lies, corners at 5
    // or 6 would fail the 0..3 bounds below.
    AddOpen(obj.m_curs, {V3(5, 5, 0), V3(6, 5, 0), V3(6, 6, 0)});
    // Copied before the write, so the comparison at the end would notice a profile that was moved
    // and not put back.
    const V3 first = obj.m_curs.pnts.pos[0];
    obj.WriteLegacy(RTBOOL_SUB, true, 0.01, 0, &target, PlaneXY(), false, 1e-6, nullptr);
    // The top and bottom faces are replaced; nothing is written outside the box.
    EXPECT_EQ(other.Removed().size(), 2u);
    EXPECT_EQ(other.polWrites, 1);
    EXPECT_EQ(own.polWrites, 0);
    ASSERT_FALSE(other.polCorners.empty());
    bool holeCorner = false;
    for (const auto& poly : other.polCorners)
        for (const V3& p : poly) {
            for (int a = 0; a < 3; ++a) {
                EXPECT_GE(p[a], -1e-9);
                EXPECT_LE(p[a], 3 + 1e-9);
            }
            // The box's own corners have only coordinates 0 and 3, so a corner at (1, 1, 0) proves
            // that the hole was cut; the bounds alone would also accept an uncut box.
            holeCorner = holeCorner || (p - V3(1, 1, 0)).Length() < 1e-9;
        }
    EXPECT_TRUE(holeCorner);
    // This object's curves stay where they were, both of them, the open one still open.
    ASSERT_EQ(obj.m_curs.curs.Count(), 2);
    EXPECT_EQ(obj.m_curs.pnts.pos[0], first);
    EXPECT_FALSE(obj.m_curs.curs[1]->IsClosed());
}

TEST(GObjWrite, CuttingSolidWithoutVolumesAddsNothing)
{
    RecElements own, other;
    GObj target(other);
    GObj tool(other);
    Curs profile(tool.m_curs);
    AddLoop(profile, Square(0, 0, 1, 1));
    // With no volumes in the target there is no extent to fit the extrusion to, so the tool gains
    // no polygons and the profile keeps its position.
    tool.extrudeCursPolysOnUCStoFitVolumes(nullptr, &profile, 0.01, PlaneXY(), target, 1e-6, nullptr);
    EXPECT_EQ(tool.m_polys.pols.Count(), 0);
    EXPECT_EQ(profile.pnts.pos[0], V3(0, 0, 0));
}

TEST(GObjWrite, ExtrudedModesKeepTheirResultInsideTheirBounds)
{
    struct Case {
        e_RTBOOL mode;
        bool writes;  // "cut" only removes the polygons it cuts
        V3 lo, hi;    // every written corner lies in this box
    };
    // The profile spans 1..2 in x and y and the box 0..3 in z, so the intersection is confined to
    // the prism (1, 1, 0)..(2, 2, 3), while the union may reach the whole box.
    const Case cases[] = {
        {RTBOOL_ADD, true, V3(0, 0, 0), V3(3, 3, 3)},
        {RTBOOL_INT, true, V3(1, 1, 0), V3(2, 2, 3)},
        {RTBOOL_CUT, false, V3(0, 0, 0), V3(3, 3, 3)},
    };
    for (const Case& c : cases) {
        RecElements own, other;
        AddHostFaces(other, BoxFaces(V3(0, 0, 0), V3(3, 3, 3)));
        GObj target(other);
        target.AllocVolumesUV(false, false);
        GObj obj(own);
        AddLoop(obj.m_curs, Square(1, 1, 2, 2));
        obj.WriteLegacy(c.mode, true, 0.01, 0, &target, PlaneXY(), false, 1e-6, nullptr);
        EXPECT_FALSE(other.Removed().empty()) << c.mode;
        // For "cut" this requires an empty result, so the corner loop below has nothing to visit
        // and that row's bounds are not used.
        EXPECT_EQ(other.polCorners.empty(), !c.writes) << c.mode;
        EXPECT_EQ(own.polWrites, 0) << c.mode;
        for (const auto& poly : other.polCorners)
            for (const V3& p : poly)
                for (int a = 0; a < 3; ++a) {
                    EXPECT_GE(p[a], c.lo[a] - 1e-9) << c.mode;
                    EXPECT_LE(p[a], c.hi[a] + 1e-9) << c.mode;
                }
        EXPECT_EQ(obj.m_curs.pnts.pos[0], V3(1, 1, 0)) << c.mode;
    }
}
