// The roof builder over the options' roof settings: the rectangle roof's kinds, turns and UV frames,
// the line roof open and closed, the circular roof, the inputs that build nothing, and the face
// frame's correction. Every roof is checked closed by point index, outward and finite.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/PlanarUVCS.h"
#include "core/mesh/Polys.h"
#include "core/objects/Roof.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "testing/objects/RoofDraw.h"
#include "testing/scene/MeshChecks.h"

namespace {

using V3 = Vec3<double>;

constexpr double kPi = 3.141592653589793;

struct RoofBench {
    FakeElements host;
    Roof roof{host};
    RoofOpt opt;
    st_UV_OPTIONS uv;

    RoofBench(int type, double slope)
    {
        *opt.TagValueAt(RoofOpt::kType)->IntM() = type;
        Slope(RoofOpt::kSideSlope) = slope;
        uv.Active = 1;
        uv.StretchMode.SetValue(3);
    }
    double& Slope(int item) { return static_cast<DblCell*>(opt.TagValueAt(item)->Value())->ValueM(); }
    MeshReport Report() const { return CheckMesh(FacesOf(roof.m_polys)); }
};

VectorArray<V3, double> Line(const std::vector<V3>& points)
{
    VectorArray<V3, double> out;
    for (const V3& p : points) out.Add(p, int(points.size()));
    return out;
}

}  // namespace

// The rectangle roof's kinds: points, faces, ridge, volume and which faces carry UVs.
TEST(RoofBuilder, RectangleKinds)
{
    struct Case {
        const char* name;
        int type;
        double x, y;
        int points, faces, mapped;
        V3 ridgeA, ridgeB;
        double volume;
    } const cases[] = {
        {"gabled 4 x 2", Roof::kGabled, 4, 2, 6, 5, 2, V3(-2, 0, 1), V3(2, 0, 1), 4.0},
        {"hipped 4 x 2", Roof::kHipped, 4, 2, 6, 5, 4, V3(-1, 0, 1), V3(1, 0, 1), 10.0 / 3},
        {"hipped 2 x 2", Roof::kHipped, 2, 2, 5, 5, 4, V3(0, 0, 1), V3(0, 0, 1), 4.0 / 3},
        {"side, y -3", Roof::kSide, 4, -3, 6, 5, 2, V3(-2, -1.5, 3), V3(2, -1.5, 3), 4 * 3 * 3 / 2.0},
    };
    for (const Case& c : cases) {
        RoofBench b(c.type, kPi / 4);
        b.roof.m_flat = true;
        b.roof.AllocRectRoofUV(b.opt, 0, c.x, c.y, 7, nullptr, b.uv);
        const Polys& m = b.roof.m_polys;
        EXPECT_FALSE(b.roof.m_flat);
        const MeshReport r = b.Report();
        ExpectRoofSolid(r, c.volume, c.name);
        EXPECT_EQ(r.points, c.points) << c.name;
        EXPECT_EQ(r.faces, c.faces) << c.name;
        EXPECT_TRUE(HasPoint(m, c.ridgeA) && HasPoint(m, c.ridgeB)) << c.name;
        EXPECT_EQ(MappedPolygons(m), c.mapped) << c.name;
        EXPECT_STREQ(m.uvMaps.MapAt(0)->name.Text(), "1");
        EXPECT_EQ(b.uv.StretchMode.Value(), 1);
        for (int p = 0; p < m.pols.Count(); ++p) EXPECT_EQ(m.pols[p]->sketchColor, 7) << c.name;
    }

    // The gabled slope's corners P0, P4, P5, P1 span the unit square.
    RoofBench g(Roof::kGabled, kPi / 4);
    g.roof.AllocRectRoofUV(g.opt, 0, 4, 2, -1, "roof", g.uv);
    const Polys& m = g.roof.m_polys;
    const V3 corners[4] = {V3(-2, -1, 0), V3(-2, 0, 1), V3(2, 0, 1), V3(2, -1, 0)};
    const Vec2<double> want[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
        const Vec2<double> t = UVAt(m, 0, corners[k]);
        EXPECT_NEAR(t.x, want[k].x, 1e-12) << k;
        EXPECT_NEAR(t.y, want[k].y, 1e-12) << k;
    }
    EXPECT_STREQ(m.uvMaps.MapAt(0)->name.Text(), "roof");
}

// Turned by the rotate mode or by the orientation: the same 4 x 2 rectangle, the ridge along y
// over the 4 m side, so twice as high.
TEST(RoofBuilder, TurnedRectangles)
{
    struct Case {
        int mode, orient;
        bool alongY;
    } const cases[] = {{0, 0, false}, {2, 0, true}, {0, 1, true}, {-1, 0, true}, {1, 1, true}};
    for (const Case& c : cases) {
        RoofBench b(Roof::kGabled, kPi / 4);
        *b.opt.TagValueAt(RoofOpt::kOrientHV)->IntM() = c.orient;
        b.roof.AllocRectRoofUV(b.opt, c.mode, 4, 2, -1, nullptr, b.uv);
        const Polys& m = b.roof.m_polys;
        const bool y = HasPoint(m, V3(0, -1, 2)) && HasPoint(m, V3(0, 1, 2)) && HasPoint(m, V3(2, -1, 0));
        const bool x = HasPoint(m, V3(-2, 0, 1)) && HasPoint(m, V3(2, 0, 1));
        EXPECT_EQ(y, c.alongY) << c.mode << " " << c.orient;
        EXPECT_EQ(x, !c.alongY) << c.mode << " " << c.orient;
        ExpectRoofSolid(b.Report(), c.alongY ? 8.0 : 4.0, "turned");
    }
}

// At 60 degrees with real-world UVs of 1 m the slope's V at the ridge is its length, 2 m; a zero
// or vertical slope still gives a finite closed roof; the end slopes follow the side slope
// unless custom ends are on.
TEST(RoofBuilder, SlopesAndTheirEdges)
{
    RoofBench b(Roof::kGabled, kPi / 3);
    b.uv.RealWorld = 1;
    b.uv.SizeU = b.uv.SizeV = 1;
    b.roof.AllocRectRoofUV(b.opt, 0, 4, 2, -1, nullptr, b.uv);
    EXPECT_NEAR(UVAt(b.roof.m_polys, 0, V3(-2, 0, std::sqrt(3.0))).y, 2.0, 1e-12);

    for (double slope : {0.0, -1.0, kPi / 2, 10.0}) {
        for (int type : {Roof::kGabled, Roof::kHipped, Roof::kSide}) {
            RoofBench z(type, slope);
            *z.opt.TagValueAt(RoofOpt::kCustFrontBack)->IntM() = 1;
            z.Slope(RoofOpt::kFrontSlope) = slope;
            z.Slope(RoofOpt::kBackSlope) = slope;
            z.roof.AllocRectRoofUV(z.opt, 0, 4, 2, -1, nullptr, z.uv);
            const MeshReport r = z.Report();
            EXPECT_TRUE(r.Closed() && r.Outward() && r.finite) << slope << " " << type << ": " << r.Text();
            EXPECT_EQ(z.Slope(RoofOpt::kSideSlope), slope) << "stored values stay";
        }
    }

    RoofBench f(Roof::kHipped, 0.5);
    f.Slope(RoofOpt::kFrontSlope) = 0.2;
    f.roof.AllocRectRoofUV(f.opt, 0, 4, 2, -1, nullptr, f.uv);
    EXPECT_EQ(f.Slope(RoofOpt::kFrontSlope), 0.5);
    EXPECT_EQ(f.Slope(RoofOpt::kBackSlope), 0.5);
    *f.opt.TagValueAt(RoofOpt::kCustFrontBack)->IntM() = 1;
    f.Slope(RoofOpt::kFrontSlope) = 0.2;
    f.roof.AllocRectRoofUV(f.opt, 0, 4, 2, -1, nullptr, f.uv);
    EXPECT_EQ(f.Slope(RoofOpt::kFrontSlope), 0.2);
}

// The line roof: the rectangle roof's vertex set and volume on an open line; which end faces
// carry UVs; a closed square's eight slopes and ring base; which eave lies on the chain.
TEST(RoofBuilder, LineRoofs)
{
    CSys<double> cs = CSys<double>::World();
    RoofBench rect(Roof::kGabled, kPi / 4);
    rect.roof.AllocRectRoofUV(rect.opt, 0, 4, 2, -1, nullptr, rect.uv);
    RoofBench line(Roof::kGabled, kPi / 4);
    VectorArray<V3, double> open = Line({V3(-2, 0, 0), V3(2, 0, 0)});
    line.roof.AllocLineRoofUV(line.opt, open, 2, 2.0, -1, cs, nullptr, line.uv);
    const Polys& m = line.roof.m_polys;
    ASSERT_EQ(m.pnts.Count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(HasPoint(rect.roof.m_polys, m.pnts.pos[i])) << i;
    ExpectRoofSolid(line.Report(), 4.0, "open line");
    EXPECT_EQ(MappedPolygons(m), 2) << "the gabled end triangles carry no UVs";

    RoofBench side(Roof::kSide, kPi / 4);
    side.roof.AllocLineRoofUV(side.opt, open, 2, 2.0, -1, cs, nullptr, side.uv);
    EXPECT_EQ(MappedPolygons(side.roof.m_polys), 4);
    ExpectRoofSolid(side.Report(), 4 * 2 * 2 / 2.0, "side line");

    // "Left": the chain is the left eave, the roof to its right (-y for a line along +x).
    RoofBench left(Roof::kGabled, kPi / 4);
    left.roof.AllocLineRoofUV(left.opt, open, 0, 2.0, -1, cs, nullptr, left.uv);
    EXPECT_TRUE(HasPoint(left.roof.m_polys, V3(-2, -2, 0)) && HasPoint(left.roof.m_polys, V3(-2, -1, 1)));

    for (bool acw : {true, false}) {
        RoofBench ring(Roof::kHipped, kPi / 4);
        std::vector<V3> sq = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(0, 0, 0)};
        if (!acw) sq = {V3(0, 0, 0), V3(0, 4, 0), V3(4, 4, 0), V3(4, 0, 0), V3(0, 0, 0)};
        VectorArray<V3, double> closed = Line(sq);
        ring.roof.AllocLineRoofUV(ring.opt, closed, 2, 1.0, -1, cs, nullptr, ring.uv);
        const Polys& r = ring.roof.m_polys;
        ASSERT_EQ(r.pols.Count(), 9) << acw;
        EXPECT_EQ(r.pols[8]->Count(), 10) << acw;
        EXPECT_EQ(r.pnts.Count(), 12) << acw;
        EXPECT_TRUE(HasPoint(r, V3(0, 0, 0.5)) && HasPoint(r, V3(4, 4, 0.5))) << "no insets on a ring";
        const MeshReport rep = ring.Report();
        ExpectRoofSolid(rep, 4.0, acw ? "anticlockwise ring" : "clockwise ring");
        EXPECT_EQ(rep.genus, 1);
        EXPECT_EQ(MappedPolygons(r), 8);
    }

    RoofBench one(Roof::kGabled, kPi / 4);
    VectorArray<V3, double> single = Line({V3(1, 1, 0)});
    one.roof.m_flat = true;
    one.roof.AllocLineRoofUV(one.opt, single, 2, 1.0, -1, cs, nullptr, one.uv);
    EXPECT_TRUE(one.roof.m_flat) << "one point changes nothing";
    EXPECT_EQ(one.roof.m_polys.pnts.Count(), 0);
}

// The circular roof: corners, apex and volume; the inputs that build nothing.
TEST(RoofBuilder, CircularRoofs)
{
    struct Case {
        int sides, tipEdge;
        double radius;
        double cornerAngle, cornerDist, apex, volume;
    } const cases[] = {
        {4, 1, 1, 45, std::sqrt(2.0), 1, 4.0 / 3},
        {8, 0, 2, 0, 2, 2, 7.542472332656506},                     // 7.5425
        {8, 1, 2, 22.5, 2.164784400584788, 2, 8.836555997292693},  // 2.16478, 8.8366
    };
    for (const Case& c : cases) {
        RoofBench b(0, kPi / 4);
        b.roof.AllocCircRoofUV(b.opt, 0, c.tipEdge, c.radius, nullptr, c.sides, -1, nullptr, b.uv);
        const Polys& m = b.roof.m_polys;
        ASSERT_EQ(m.pnts.Count(), c.sides + 1);
        const double t = c.cornerAngle * kPi / 180;
        EXPECT_TRUE(HasPoint(m, V3(c.cornerDist * std::cos(t), c.cornerDist * std::sin(t), 0), 1e-9)) << c.sides;
        EXPECT_TRUE(HasPoint(m, V3(0, 0, c.apex), 1e-12));
        ExpectRoofSolid(b.Report(), c.volume, "circular");
        EXPECT_EQ(MappedPolygons(m), c.sides);
    }
    // Elliptic: stretched along y by radius B, the height from radius A.
    RoofBench e(0, kPi / 4);
    const double rb = 3;
    e.roof.AllocCircRoofUV(e.opt, 3, 0, 1, &rb, 4, -1, nullptr, e.uv);
    EXPECT_TRUE(HasPoint(e.roof.m_polys, V3(0, 3, 0), 1e-12) && HasPoint(e.roof.m_polys, V3(0, 0, 1)));
    ExpectRoofSolid(e.Report(), 2 * 1 * 3 / 3.0, "elliptic");

    struct Refused {
        int mode;
        double radius;
        bool withB;
        int sides;
    } const refused[] = {{0, 0, false, 8}, {0, 1, false, 2}, {3, 1, false, 8},
                         {4, 1, true, 8},  {-1, 1, true, 8}, {0, 1, false, Roof::kMaxSides + 1}};
    for (const Refused& r : refused) {
        RoofBench b(0, kPi / 4);
        b.roof.m_flat = true;
        b.roof.AllocCircRoofUV(b.opt, r.mode, 0, r.radius, r.withB ? &rb : nullptr, r.sides, -1, nullptr, b.uv);
        EXPECT_FALSE(b.roof.m_flat);
        EXPECT_EQ(b.roof.m_polys.pnts.Count(), 0) << r.mode << " " << r.sides;
    }
    // Without an active UV option no map is added.
    RoofBench off(0, kPi / 4);
    off.uv.Active = 0;
    off.roof.AllocCircRoofUV(off.opt, 0, 0, 1, nullptr, 5, -1, nullptr, off.uv);
    EXPECT_EQ(off.roof.m_polys.uvMaps.Count(), 0);
    EXPECT_EQ(off.uv.StretchMode.Value(), 3);
}

TEST(RoofBuilder, FixVpntStraightensTheFrame)
{
    PlanarUVCS<double> f;
    f.origin = V3(1, 2, 3);
    f.uPnt = V3(4, 6, 3);
    f.vPnt = V3(5, -1, 7);
    f.FixVpnt();
    EXPECT_NEAR((f.vPnt - f.origin).Dot(f.uPnt - f.origin), 0.0, 1e-12);
    EXPECT_NEAR(f.vPnt.z, 7.0, 1e-12);
    PlanarUVCS<double> flat;
    flat.vPnt = V3(1, 1, 1);
    flat.FixVpnt();
    EXPECT_EQ(flat.vPnt, V3(1, 1, 1));
}
