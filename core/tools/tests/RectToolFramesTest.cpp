// What the rectangle tool hands its owners: the corners, the transformation frame, the plane frame
// and the planar UV frame.
#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/mesh/PlanarUVCS.h"
#include "core/options/Options.h"
#include "core/tools/RectTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/scene/TestShapeLibrary.h"
#include "testing/tools/ToolDrive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V3 = Vec3<double>;

class RectToolFrames : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

// A work UCS whose tool frame (ray along the UCS's X) has x (1, 0, 0), y (0, 1, 0) and z (0, 0, -1);
// the ray starts at origin (in the plane, where the pivot goes).
void Frame(RectTool& tool, const V3& origin = V3(0, 0, 0))
{
    SetWorldXyWorkUcs(tool);
    V3 local;
    tool.WorkUcsM()->m_csys.CalcPntWorldToCs(local, origin);
    tool.SetToolRayDirt(BRay<double>(local, V3(1, 0, 0)));
}

// A framed, phased tool in the mode with the size placed about the pivot at origin.
void Build(RectTool& tool, int mode, double x, double y, double signX, double signY, const V3& origin = V3(0, 0, 0))
{
    Frame(tool, origin);
    tool.SetSizeXDirt(x);
    tool.SetSizeYDirt(y);
    tool.SetSignXDirt(signX);
    tool.SetSignYDirt(signY);
    SetTagInt(tool, RectTool::kMode, mode);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
}

V3 C(const RectTool& t, int i) { return t.m_cornerHnd[i].Obj()->m_pos; }

void ExpectNear(const V3& a, const V3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

// The tag the tool's "OrientHV" links to, holding o.
struct Orient {
    explicit Orient(int o) { tag = holder.AddValueTag("OrientHV", new IntCell(o)); }
    HCell holder;
    Tag* tag;
};

// The owner's 2D/3D switch and height that "DepthType" and "SizeZ" follow.
struct Depth {
    Depth(int type, double height)
    {
        ec_2D3D* t = new ec_2D3D();
        t->IntM() = type;
        typeTag = holder.AddValueTag("DepthType", t);
        DistCell* h = new DistCell();
        h->ValueM() = height;
        heightTag = holder.AddValueTag("Height", h);
    }
    HCell holder;
    Tag* typeTag;
    Tag* heightTag;
};

}  // namespace

TEST_F(RectToolFrames, ValidityNeedsAPhasedFramedRectangleOfBothSizes)
{
    // Sizes below 1e-10 give nothing; 1e-10 itself is a rectangle.
    struct Case {
        double x, y;
        bool valid;
    };
    const Case cases[] = {{2, 0, false}, {2, 1e-10, true}, {0, 3, false}, {9.9e-11, 1, false}, {1e-10, 1e-10, true}};
    for (int mode = 0; mode < 3; ++mode) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " " << c.x << " x " << c.y);
            RectTool tool;
            Build(tool, mode, c.x, c.y, 1, 1);
            VectorArray<V3, double> points;
            points.Add(V3(7, 7, 7));
            CSys<double> frame = CSys<double>::World();
            EXPECT_EQ(tool.CalcRectangle(points), c.valid);
            EXPECT_EQ(tool.CalcTransfCS(frame, false), c.valid);
            if (c.valid) {
                EXPECT_EQ(points.m_count, 4);
            } else {
                // Untouched.
                ASSERT_EQ(points.m_count, 1);
                EXPECT_EQ(points[0], V3(7, 7, 7));
                EXPECT_EQ(frame, CSys<double>::World());
            }
        }
    }
    // Not phased, or without a frame, the same size gives nothing.
    RectTool unphased;
    Frame(unphased);
    VectorArray<V3, double> points;
    CSys<double> frame = CSys<double>::World();
    EXPECT_FALSE(unphased.CalcRectangle(points));
    EXPECT_FALSE(unphased.CalcTransfCS(frame, true));
    RectTool framed;
    Build(framed, 1, 2, 1, 1, 1);
    framed.WorkUcsM()->m_defined = false;
    EXPECT_FALSE(framed.CalcRectangle(points));
    EXPECT_FALSE(framed.CalcTransfCS(frame, true));
    EXPECT_EQ(points.m_count, 0);
    EXPECT_EQ(frame, CSys<double>::World());
}

TEST_F(RectToolFrames, RectangleCornersByMode)
{
    // Rotate: the base edge and the side along y by SignY·Y, c0 (0,0,0) and c1 (3,0,0) about the
    // pivot (1.5, -1, 0).
    RectTool rotate;
    Build(rotate, 2, 3, 2, 1, -1, V3(1.5, -1, 0));
    ASSERT_EQ(C(rotate, RectTool::kC0), V3(0, 0, 0));
    ASSERT_EQ(C(rotate, RectTool::kC1), V3(3, 0, 0));
    // Existing storage is reused, whatever it held.
    VectorArray<V3, double> points;
    for (int k = 0; k < 6; ++k) points.Add(V3(9, 9, 9));
    const V3* storage = points.m_array;
    ASSERT_TRUE(rotate.CalcRectangle(points));
    EXPECT_EQ(points.m_array, storage);
    ASSERT_EQ(points.m_count, 4);
    EXPECT_EQ(points[0], V3(0, 0, 0));
    EXPECT_EQ(points[1], V3(3, 0, 0));
    EXPECT_EQ(points[2], V3(3, -2, 0));
    EXPECT_EQ(points[3], V3(0, -2, 0));

    // Center and Corner: the four corners in their order c0, c1, c2, c3.
    for (int mode : {0, 1}) {
        RectTool tool;
        Build(tool, mode, 2, 1, -1, 1);
        VectorArray<V3, double> corners;
        ASSERT_TRUE(tool.CalcRectangle(corners));
        ASSERT_EQ(corners.m_count, 4);
        EXPECT_EQ(corners[0], V3(1, -0.5, 0));
        EXPECT_EQ(corners[1], V3(-1, -0.5, 0));
        EXPECT_EQ(corners[2], V3(-1, 0.5, 0));
        EXPECT_EQ(corners[3], V3(1, 0.5, 0));
    }
}

TEST_F(RectToolFrames, TransformationFrameByModeAndOrientation)
{
    // The axes span the rectangle unnormalised; turned (o not 0) the owner's X runs along Y.
    struct Case {
        int mode;
        int o;
        V3 origin, x, y;
    };
    // Modes 0 and 1: X 2, Y 1, SignX -1 about the origin (c0 (1,-0.5), c1 (-1,-0.5), c2 (-1,0.5),
    // c3 (1,0.5)); mode 2: X 3, Y 2, SignY -1 from c0 (0,0,0) to c1 (3,0,0).
    const Case cases[] = {
        {0, 0, V3(1, -0.5, 0), V3(-2, 0, 0), V3(0, 1, 0)}, {0, 1, V3(-1, -0.5, 0), V3(0, 1, 0), V3(2, 0, 0)},
        {1, 0, V3(1, -0.5, 0), V3(-2, 0, 0), V3(0, 1, 0)}, {1, 1, V3(-1, -0.5, 0), V3(0, 1, 0), V3(2, 0, 0)},
        {2, 0, V3(0, 0, 0), V3(3, 0, 0), V3(0, -2, 0)},    {2, 1, V3(3, 0, 0), V3(0, -2, 0), V3(-3, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " o " << c.o);
        Orient orient(c.o);
        RectTool tool;
        tool.SetOrientHV(*orient.tag);
        if (c.mode == 2) Build(tool, 2, 3, 2, 1, -1, V3(1.5, -1, 0));
        else Build(tool, c.mode, 2, 1, -1, 1);
        CSys<double> f;
        ASSERT_TRUE(tool.CalcTransfCS(f, false));
        ExpectNear(f.origin, c.origin);
        ExpectNear(f.I, c.x);
        ExpectNear(f.J, c.y);
        // Without a depth handle or a library shape the Z axis is the tool frame's.
        EXPECT_EQ(f.K, V3(0, 0, -1));
    }
    // o = 1 in mode 1: the origin is c1 and the X axis c2 - c1.
    Orient vertical(1);
    RectTool tool;
    tool.SetOrientHV(*vertical.tag);
    Build(tool, 1, 2, 1, -1, 1);
    CSys<double> f;
    ASSERT_TRUE(tool.CalcTransfCS(f, false));
    EXPECT_EQ(f.origin, C(tool, RectTool::kC1));
    EXPECT_EQ(f.I, C(tool, RectTool::kC2) - C(tool, RectTool::kC1));
}

TEST_F(RectToolFrames, TransformationFrameHeightFromTheDepthOrTheLibraryShape)
{
    // The depth handle's value (the tool's "SizeZ" through "Depth") scales Z unless the height is
    // left out or 0; then a library shape's proportions do.
    Depth depth(1, 2.5);
    RectTool tool;
    tool.IniDepthType(*depth.typeTag, *depth.heightTag);
    Build(tool, 1, 6, 8, 1, 1);
    ASSERT_NE(tool.m_depthHnd.Obj(), nullptr);
    ASSERT_EQ(tool.SizeZValue(), 2.5);
    CSys<double> f;
    ASSERT_TRUE(tool.CalcTransfCS(f, false));
    EXPECT_EQ(f.K, V3(0, 0, -2.5));
    ASSERT_TRUE(tool.CalcTransfCS(f, true));
    EXPECT_EQ(f.K, V3(0, 0, -1));

    // A shape 3 by 4 by 10 on a rectangle of 6 by 8: e = 10 / 5 · 10 = 20.
    int marker = 0;
    TestShapeLibrary lib;
    lib.count = 1;
    lib.shape = reinterpret_cast<Shape3D*>(&marker);  // nothing reads through it
    lib.size = V3(3, 4, 10);
    tool.m_library = &lib;
    ASSERT_TRUE(tool.CalcTransfCS(f, true));
    EXPECT_EQ(f.K, V3(0, 0, -20));
    // The depth wins while it is not 0.
    ASSERT_TRUE(tool.CalcTransfCS(f, false));
    EXPECT_EQ(f.K, V3(0, 0, -2.5));
    static_cast<DblCell*>(tool.TagValueAt(RectTool::kSizeZ)->Value())->ValueM() = 0.0;
    ASSERT_TRUE(tool.CalcTransfCS(f, false));
    EXPECT_EQ(f.K, V3(0, 0, -20));

    // A Z extent of 0 keeps the frame's Z; a shape without footprint gives a finite frame (1).
    struct Shape {
        V3 size;
        double z;
    };
    const Shape shapes[] = {{V3(3, 4, 0), -1}, {V3(0, 0, 5), -1}, {V3(1e-11, 0, 5), -1}, {V3(0, 2, 4), -20}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.size.x << " " << s.size.y << " " << s.size.z);
        lib.size = s.size;
        ASSERT_TRUE(tool.CalcTransfCS(f, true));
        EXPECT_TRUE(std::isfinite(f.K.z));
        EXPECT_EQ(f.K, V3(0, 0, s.z));
    }
    // An invalid preset is no shape.
    lib.size = V3(3, 4, 10);
    lib.invalid = 0;
    ASSERT_TRUE(tool.CalcTransfCS(f, true));
    EXPECT_EQ(f.K, V3(0, 0, -1));
    tool.m_library = nullptr;
}

TEST_F(RectToolFrames, PlaneFrameFromTheSizeAndTheDepthType)
{
    // Independent of the handles: a tool never phased gives it too.
    struct Case {
        int depthType;
        double height;
        double z;
    };
    const Case cases[] = {{0, 2.5, -1}, {1, 2.5, -2.5}, {1, 0, -1}, {0, 0, -1}, {1, -3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.depthType << " height " << c.height);
        Depth depth(c.depthType, c.height);
        RectTool tool;
        tool.IniDepthType(*depth.typeTag, *depth.heightTag);
        tool.SetSizeXDirt(3);
        tool.SetSizeYDirt(2);
        tool.SetSignXDirt(-1);
        CSys<double> f;
        tool.CalcTransfCSysXY(f);
        EXPECT_EQ(f.I, V3(-3, 0, 0));
        EXPECT_EQ(f.J, V3(0, 2, 0));
        EXPECT_EQ(f.K, V3(0, 0, c.z));
        EXPECT_EQ(f.origin, V3(1.5, -1, 0));
    }
    // Without "Depth" linked there is no height, whatever "DepthType" says.
    RectTool plain;
    SetTagInt(plain, CsTool::kDepthType, 1);
    CSys<double> f;
    plain.CalcTransfCSysXY(f);
    EXPECT_EQ(f.K, V3(0, 0, -1));
    EXPECT_EQ(f.origin, V3(-0.5, -0.5, 0));
}

TEST_F(RectToolFrames, UvFrameStartsWhereTheRectangleStays)
{
    st_UV_OPTIONS options;
    options.SizeU = 2.0;
    options.SizeV = 0.5;
    // Mode 0 starts at c0, or c1 turned; a fixed corner does not count there.
    for (int o : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "o " << o);
        Orient orient(o);
        RectTool tool;
        tool.SetOrientHV(*orient.tag);
        Build(tool, 0, 4, 2, 1, 1);
        tool.m_fixCorner = 2;
        PlanarUVCS<double> uv;
        uv.pol = 5;
        tool.CalcUvCSys(uv, options, nullptr);
        const V3 start = C(tool, o == 0 ? RectTool::kC0 : RectTool::kC1);
        EXPECT_EQ(uv.origin, start);
        // u along the frame's X scaled to the U size, v along its Y to the V size.
        ExpectNear(uv.uPnt, start + (o == 0 ? V3(2, 0, 0) : V3(0, 2, 0)));
        ExpectNear(uv.vPnt, start + (o == 0 ? V3(0, 0.5, 0) : V3(-0.5, 0, 0)));
        EXPECT_EQ(uv.pol, 5);
    }

    // Mode 1 after dragging c1: the corner opposite, c3, stays and the texture starts there.
    RectTool tool;
    Build(tool, 1, 4, 2, 1, 1);
    CsHnd* c1 = tool.m_cornerHnd[RectTool::kC1].Obj();
    c1->m_pos = V3(5, -3, 0);
    tool.m_activeHnd = static_cast<const Hnd*>(c1);
    tool.ChangeActiveHnd();
    ASSERT_EQ(tool.m_fixCorner, 3);
    PlanarUVCS<double> uv;
    tool.CalcUvCSys(uv, options, nullptr);
    EXPECT_EQ(uv.origin, C(tool, RectTool::kC3));
    ExpectNear(uv.origin, V3(-2, 1, 0));

    // In a target frame: the same three points in its coordinates.
    CSys<double> target;
    target.I = V3(0, 1, 0);
    target.J = V3(-1, 0, 0);
    target.K = V3(0, 0, 1);
    target.origin = V3(1, 1, 0);
    PlanarUVCS<double> local;
    tool.CalcUvCSys(local, options, &target);
    V3 expected;
    for (const auto& [got, world] :
         {std::pair{local.origin, uv.origin}, std::pair{local.uPnt, uv.uPnt}, std::pair{local.vPnt, uv.vPnt}}) {
        target.CalcPntWorldToCs(expected, world);
        ExpectNear(got, expected);
    }

    // An invalid rectangle leaves uv as it was.
    tool.SetSizeYDirt(0.0);
    PlanarUVCS<double> kept;
    kept.origin = V3(1, 2, 3);
    kept.uPnt = V3(4, 5, 6);
    kept.vPnt = V3(7, 8, 9);
    kept.pol = 2;
    tool.CalcUvCSys(kept, options, &target);
    EXPECT_EQ(kept.origin, V3(1, 2, 3));
    EXPECT_EQ(kept.uPnt, V3(4, 5, 6));
    EXPECT_EQ(kept.vPnt, V3(7, 8, 9));
    EXPECT_EQ(kept.pol, 2);
}
