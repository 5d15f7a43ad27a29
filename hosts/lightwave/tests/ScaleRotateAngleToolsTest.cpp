// The scale, rotate and angle tools in the headless Modeler: a selected cube scaled in one, two
// and three dimensions and turned (in place and as copies), each compared with GObj::Scale and
// Elements::Rotate driven directly; the angle kept as a 3-point dimension with its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/ModifyTools.h"
#include "hosts/lightwave/classic/q_AngleTool.h"
#include "hosts/lightwave/classic/q_RotTool.h"
#include "hosts/lightwave/classic/q_ScaleTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/MeshMeasures.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;
constexpr double kPi = 3.14159265358979323846;

// Starts inside out, so the first point sets both corners. With no points lo stays above hi, and
// no comparison with a real box can pass.
struct Box {
    V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
};

// Writes the six faces of a box and selects them all, so the tools and Direct() find the whole
// cube as their selection.
void SelectedCube(LwHost& host, const LwMeshBuilder::P3& lo, const LwMeshBuilder::P3& hi)
{
    LwMeshBuilder b(host.polygons);
    for (LwPolygonHandle f : b.Box(lo, hi)) b.SelectPolygon(f);
}

// The plain faces in the order of the host's live list. The rotate test cuts this list into groups
// of six, one for each cube, so the order matters.
std::vector<const LwCorePolygon*> Faces(const LwHost& host)
{
    std::vector<const LwCorePolygon*> faces;
    for (const LwCorePolygon* f : host.polygons.Live())
        if (f->type == LwMeshBuilder::kFace) faces.push_back(f);
    return faces;
}

// All live points in the host's order, whether or not a face uses them; a stray point left by a
// tool shows up as a different count.
std::vector<V3> PointsOf(const LwHost& host)
{
    std::vector<V3> out;
    for (const LwCorePoint* p : host.polygons.LivePoints()) out.emplace_back(p->xyz[0], p->xyz[1], p->xyz[2]);
    return out;
}

Box Bounds(const std::vector<V3>& points)
{
    Box b;
    for (const V3& p : points) {
        b.lo = V3(std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z));
        b.hi = V3(std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z));
    }
    return b;
}

// Compares by distance, so tol bounds the whole offset and not each coordinate.
void ExpectNear(const V3& a, const V3& b, double tol = 1e-9)
{
    EXPECT_LE((a - b).Length(), tol) << a.x << " " << a.y << " " << a.z << " want " << b.x << " " << b.y << " " << b.z;
}

// Compares index by index: both hosts must hold their points in the same order, not just the same
// set. The size check is fatal and returns before b could be read past its end.
void ExpectSamePoints(const std::vector<V3>& a, const std::vector<V3>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) ExpectNear(a[k], b[k], 1e-12);
}

// The selection of host read as the tools read it, f applied in one edit.
template <class F>
void Direct(LwHost& host, F f)
{
    host.MakeCurrent();
    LwElements elements;
    LwMeshEditOp* op = host.BeginEdit();
    // Returns before anything is bound or read if no edit opens; the caller's comparison of points
    // then fails.
    ASSERT_NE(op, nullptr);
    // Bound before the read, so that what f changes goes into this same edit.
    elements.Bind(op);
    elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    f(elements);
    host.EndEdit();
    // The edit is over, so the elements let go of it before they are destroyed.
    elements.Bind(nullptr);
}

// The fallback -1 is no scale type, so a missing value cannot pass for 0, the 1D type.
int ScaleType() { return LineOptInt(g_opt.Obj()->TagValueAt(Opt::kScaleType), -1); }
}  // namespace

class ScaleRotateAngleTools : public LwModuleTest {
protected:
    // Sends the press alone, with no release; each press places the tool's next point.
    static void Click(LwToolRun& run, const LwVec3& at) { run.Down(LwEventBuilder::Top(at, 0.01)); }
};

// Pivot at the origin, reference (1, 0, 0), the factor typed into the form: the scaled cube in
// the Top view's frame, closed and equal to GObj::Scale over the same selection and frame.
TEST_F(ScaleRotateAngleTools, ScaleInOneTwoAndThreeDimensionsAsGObjScale)
{
    // The type is also the index of its button. The unit cube doubles along x, y and z for 3D
    // (volume 8), along x and z, the plane of the Top view, for 2D (4), and along x, the direction
    // of the reference, for 1D (2).
    struct Case {
        const char* button;
        int type;
        V3 hi;
        double volume;
    } cases[] = {{"3D", 2, {2, 2, 2}, 8}, {"2D", 1, {2, 1, 2}, 4}, {"1D", 0, {2, 1, 1}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LwHost host;
        host.MakeCurrent();
        SelectedCube(host, {0, 0, 0}, {1, 1, 1});
        // The counter is global and runs on through all cases, so the test looks at its growth and
        // not its value.
        const int before = scaleToolBuilds;
        CSys<double> cs;
        V3 pivot, reference;
        {
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(&Activate_q_ScaleTool), 0);
            st_ScaleData* d = static_cast<st_ScaleData*>(run.Tool().instance);
            EXPECT_EQ(LineOptInt(d->tool->TagValueAt(VectorTool::kMode), -1), VectorTool::kModeScale);
            // The order is fixed: the first press sets the pivot, the second the reference handle.
            Click(run, {0, 0, 0});
            Click(run, {1, 0, 0});
            // The buttons stand by the reference handle once it exists.
            ASSERT_GE(run.Button(kLwAxisTop, c.button), 0);
            EXPECT_EQ(ScaleType(), c.type);
            const Container<UcsBut>& buts = d->tool->m_toolButtons.m_buts;
            ASSERT_EQ(buts.Count(), 3);
            // The chosen button is on and the other two are off.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(buts[k]->IsOn(), k == c.type) << k;
            const double factor = 2;
            EXPECT_EQ(run.Set(kScaleFactor, const_cast<double*>(&factor)), 2);
            run.Step();
            // Frame, pivot and reference are copied while the tool is alive; the direct scale
            // below needs them after the run has ended.
            ASSERT_TRUE(d->tool->CalcToolCSys(cs));
            pivot = d->tool->m_pivotHnd.Obj()->m_pos;
            reference = d->tool->m_dirHnd.Obj()->m_pos;
            run.End(true);
            run.Done();
        }
        EXPECT_GT(scaleToolBuilds, before);
        ExpectNear(pivot, V3(0, 0, 0));
        ExpectNear(reference, V3(1, 0, 0));
        const Box b = Bounds(PointsOf(host));
        ExpectNear(b.lo, V3(0, 0, 0));
        ExpectNear(b.hi, c.hi);
        EXPECT_TRUE(mesh_measures::Closed(Faces(host)));
        // The sign of the volume depends on which way the faces wind, so its size is compared; the
        // bounds above fix the place.
        EXPECT_NEAR(std::fabs(mesh_measures::Volume(Faces(host))), c.volume, 1e-9);

        LwHost other;
        other.MakeCurrent();
        SelectedCube(other, {0, 0, 0}, {1, 1, 1});
        Direct(other, [&](LwElements& e) {
            GObj gobj(e);
            // The same selection, frame, type and factor as in the tool run, so any difference in
            // the points comes from the tool's own path.
            gobj.Scale(pivot, reference, c.type, 2.0, cs);
        });
        ExpectSamePoints(PointsOf(host), PointsOf(other));
    }
}

// A factor of 1, a factor that is not a number and a missing reference handle move nothing.
TEST_F(ScaleRotateAngleTools, ScaleWithoutEffectLeavesEveryPoint)
{
    // Two clicks give pivot and reference; with one click the reference is missing, and even a
    // factor of 2 must do nothing.
    struct Case {
        double factor;
        int clicks;
    } cases[] = {{1.0, 2}, {NAN, 2}, {2.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.factor) + " clicks " + std::to_string(c.clicks));
        LwHost host;
        host.MakeCurrent();
        SelectedCube(host, {0, 0, 0}, {1, 1, 1});
        const std::vector<V3> before = PointsOf(host);
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_ScaleTool), 0);
        st_ScaleData* d = static_cast<st_ScaleData*>(run.Tool().instance);
        Click(run, {0, 0, 0});
        if (c.clicks > 1) Click(run, {1, 0, 0});
        // Written straight into the tool's value, past the form, so that NaN reaches the build
        // whatever the form would do with it.
        if (DblCell* scale = d->tool->ScaleDirtSynap()) scale->ValueM() = c.factor;
        run.Step();
        // Ends by keeping the result, so a scale wrongly applied would stay in the host and be
        // seen.
        run.End(true);
        run.Done();
        ExpectSamePoints(PointsOf(host), before);
    }
}

// 90 degrees about the origin in the Top view: in place as Elements::Rotate with the tool frame,
// and as three copies in "Full" (30, 60, 90) and "Segment" (90, 180, 270) modes.
TEST_F(ScaleRotateAngleTools, RotateInPlaceAndAsCopiesAsElementsRotate)
{
    // In mode 1 the 90 degrees are shared out, 90 / 3 = 30 for each copy; in mode 0 each copy
    // turns a further 90. Without cloning there are no copies and the cube itself turns by 90.
    struct Case {
        int cloned, mode;
        int copies;
        double step;  // degrees
    } cases[] = {{0, 1, 0, 90}, {1, 1, 3, 30}, {1, 0, 3, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cloned " + std::to_string(c.cloned) + " mode " + std::to_string(c.mode));
        LwHost host;
        host.MakeCurrent();
        SelectedCube(host, {1, 0, 0}, {2, 1, 1});
        CSys<double> cs;
        {
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(&Activate_q_RotTool), 0);
            st_RotData* d = static_cast<st_RotData*>(run.Tool().instance);
            EXPECT_EQ(ModifyTool::CloneInt(*d->tool, CsCloned::kEnabled), 1);
            Click(run, {0, 0, 0});
            Click(run, {2, 0, 0});
            int v = c.cloned;
            EXPECT_EQ(run.Set(kRotCloned, &v), 2);
            if (c.cloned) {
                v = c.copies;
                EXPECT_EQ(run.Set(kRotCloneCount, &v), 2);
                v = c.mode;
                EXPECT_EQ(run.Set(kRotCloneMode, &v), 2);
            }
            double angle = kPi / 2;
            EXPECT_EQ(run.Set(kRotAngle, &angle), 2);
            run.Step();
            ASSERT_TRUE(d->tool->CalcToolCSys(cs));
            // The frame's normal is vertical, but its sign is left open. The expected centres are
            // worked out from cs.I and cs.J, so they hold for either sign.
            EXPECT_NEAR(std::fabs(cs.K.y), 1.0, 1e-12);
            ExpectNear(cs.origin, V3(0, 0, 0));
            run.End(true);
            run.Done();
        }
        const std::vector<const LwCorePolygon*> faces = Faces(host);
        // Six faces for each cube: 6 when turned in place, 24 for the original and three copies.
        // Fatal, because the slices below index by these numbers.
        ASSERT_EQ(faces.size(), size_t(6 * (c.copies + 1)));
        // The pieces in writing order: the original (turned when not cloning), then the copies.
        for (int j = 0; j <= c.copies; ++j) {
            SCOPED_TRACE(j);
            const std::vector<const LwCorePolygon*> piece(faces.begin() + 6 * j, faces.begin() + 6 * (j + 1));
            EXPECT_TRUE(mesh_measures::Closed(piece));
            EXPECT_NEAR(std::fabs(mesh_measures::Volume(piece)), 1.0, 1e-9);
            V3 sum(0, 0, 0);
            int n = 0;
            for (const LwCorePolygon* f : piece)
                for (LwPntID id : f->ids) {
                    const double* q = mesh_measures::Xyz(id);
                    // Each corner of a cube belongs to three faces, so all eight corners weigh the
                    // same and the mean of the 24 entries is the cube's centre.
                    sum = sum + V3(q[0], q[1], q[2]);
                    ++n;
                }
            const V3 centre = sum / double(n);
            // With cloning, piece 0 is the original at 0 turns and piece j has turned j steps; in
            // place, the one piece has turned once.
            const int turns = c.cloned ? j : 1;
            const double a = turns * c.step * kPi / 180;
            // The cube's centre is (1.5, 0.5, 0.5). Its height does not change in a turn about a
            // vertical axis, so y is left out here and 0.5 is added back in the comparison.
            const V3 r(1.5, 0, 0.5);
            const double ri = r.Dot(cs.I), rj = r.Dot(cs.J);
            // A plane rotation in the tool's own axes. At 90 degrees the cosine is 0 and the sine
            // 1, so (ri, rj) becomes (-rj, ri).
            const V3 want = cs.I * (ri * std::cos(a) - rj * std::sin(a)) + cs.J * (ri * std::sin(a) + rj * std::cos(a));
            ExpectNear(centre, want + V3(0, 0.5, 0));
        }
        LwHost other;
        other.MakeCurrent();
        SelectedCube(other, {1, 0, 0}, {2, 1, 1});
        // With no copies the same call turns the selection in place, as the tool does when cloning
        // is off.
        Direct(other, [&](LwElements& e) { e.Rotate(cs, kPi / 2, 0, c.copies, c.mode); });
        ExpectSamePoints(PointsOf(host), PointsOf(other));
    }
}

TEST_F(ScaleRotateAngleTools, RotateByZeroOrNotANumberChangesNothing)
{
    for (double angle : {0.0, double(NAN)}) {
        SCOPED_TRACE(angle);
        LwHost host;
        host.MakeCurrent();
        SelectedCube(host, {1, 0, 0}, {2, 1, 1});
        const std::vector<V3> before = PointsOf(host);
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_RotTool), 0);
        st_RotData* d = static_cast<st_RotData*>(run.Tool().instance);
        Click(run, {0, 0, 0});
        Click(run, {2, 0, 0});
        // Cloning is switched on so that a build at angle 0 would show: turned in place by 0 the
        // points would be equal anyway, but three copies would raise their number.
        ModifyTool::SetClone(*d->tool, CsCloned::kCloned, 1);
        ModifyTool::SetClone(*d->tool, CsCloned::kCount, 3);
        if (double* a = form_cells::DblOf(d->tool->TagValueAt(AngleTool::kAngle))) *a = angle;
        // Read after the clicks and settings, so the check below covers the step alone.
        const int builds = rotToolBuilds;
        run.Step();
        EXPECT_EQ(rotToolBuilds, builds);
        run.End(true);
        run.Done();
        ExpectSamePoints(PointsOf(host), before);
    }
}

namespace {
// The permanent dimensions in the host's live order, told apart from other polygons by their type.
std::vector<const LwCorePolygon*> Dimensions(const LwHost& host)
{
    std::vector<const LwCorePolygon*> out;
    for (const LwCorePolygon* p : host.polygons.Live())
        if (p->type == kLwTypeWDIM) out.push_back(p);
    return out;
}
V3 At(LwPntID id)
{
    const double* q = mesh_measures::Xyz(id);
    return V3(q[0], q[1], q[2]);
}
}  // namespace

// The vertex, then the two arm ends, clicked in the Top view: three new points in the order arm
// end, vertex, other arm end under one 3-point 'WDIM' "Dimension" polygon and its colour.
TEST_F(ScaleRotateAngleTools, AngleKeepsAThreePointDimension)
{
    // 0 and 12 carry their colour's name, while -1 and 13, just outside them, must leave the tag
    // off but still write the dimension.
    struct Case {
        int colour;
        const char* tag;  // null: no "COLR"
    } cases[] = {{5, "Brown"}, {0, "Black"}, {12, sketchCOLOR[12]}, {-1, nullptr}, {13, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        LwHost host;
        host.MakeCurrent();
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_AngleTool), 0);
        OPTIONS* o = options.Obj();
        // The options are global and the loop changes the colour, so the defaults can be checked
        // in the first case alone.
        if (&c == cases) {
            ASSERT_EQ(o->anglePermanentDimension, 1) << "on by default";
            ASSERT_EQ(o->measureSketchColor, 5);
        }
        o->measureSketchColor = c.colour;
        Click(run, {0, 0, 0});
        Click(run, {1, 0, 0});
        Click(run, {0, 0, 1});
        run.Step();
        run.End(true);
        run.Done();
        const std::vector<const LwCorePolygon*> dims = Dimensions(host);
        ASSERT_EQ(dims.size(), 1u);
        ASSERT_EQ(dims[0]->ids.size(), 3u);
        // The dimension's three points are all that the run leaves in the host.
        ASSERT_EQ(host.polygons.LivePoints().size(), 3u);
        // The clicks were vertex, arm, arm; the polygon stores arm, vertex, arm, so the vertex is
        // expected in the middle.
        ExpectNear(At(dims[0]->ids[0]), V3(1, 0, 0));
        ExpectNear(At(dims[0]->ids[1]), V3(0, 0, 0));
        ExpectNear(At(dims[0]->ids[2]), V3(0, 0, 1));
        ASSERT_NE(dims[0]->surface, nullptr);
        EXPECT_EQ(dims[0]->surface->name, "Dimension");
        const auto colr = dims[0]->tags.find(kLwTagCOLR);
        // With no valid colour the tag has to be absent, not empty.
        if (c.tag) {
            ASSERT_NE(colr, dims[0]->tags.end());
            EXPECT_EQ(colr->second, c.tag);
        } else {
            EXPECT_EQ(colr, dims[0]->tags.end());
        }
    }
}

TEST_F(ScaleRotateAngleTools, AngleWritesNothingSwitchedOffOrAtZeroAndNeverSharesPoints)
{
    // First the dimension is switched off. Then the second arm (2, 0, 0) lies along the first (1,
    // 0, 0), so the angle is zero. Last, the same angle is measured twice: 2 * 3 = 6 points and
    // two dimensions.
    struct Case {
        int permanent;
        LwVec3 arm;  // the second arm's end
        int measurements;
        size_t points, dims;
    } cases[] = {{0, {0, 0, 1}, 1, 0, 0}, {1, {2, 0, 0}, 1, 0, 0}, {1, {0, 0, 1}, 2, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.permanent) + " " + std::to_string(c.measurements));
        LwHost host;
        host.MakeCurrent();
        for (int m = 0; m < c.measurements; ++m) {
            // A new run for each measurement on the same host, so the second one meets the first
            // one's points at the same places.
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(&Activate_q_AngleTool), 0);
            options.Obj()->anglePermanentDimension = c.permanent;
            Click(run, {0, 0, 0});
            Click(run, {1, 0, 0});
            Click(run, c.arm);
            run.Step();
            // With the permanent dimension off, the draw has more text than with it on. The switch
            // is flipped just for the second draw and set back before End, because this case
            // expects that nothing is kept.
            if (!c.permanent) {
                LwRecWireDraw off, on;
                run.Draw(off);
                options.Obj()->anglePermanentDimension = 1;
                run.Draw(on);
                options.Obj()->anglePermanentDimension = 0;
                EXPECT_GT(off.Count(LwRecWireDraw::Text), on.Count(LwRecWireDraw::Text)) << "the angle shown";
            }
            run.End(true);
            run.Done();
        }
        EXPECT_EQ(host.polygons.LivePoints().size(), c.points);
        const std::vector<const LwCorePolygon*> dims = Dimensions(host);
        ASSERT_EQ(dims.size(), c.dims);
        std::vector<LwPntID> ids;
        for (const LwCorePolygon* p : dims) ids.insert(ids.end(), p->ids.begin(), p->ids.end());
        // Sorted first, because std::unique finds equal neighbours only; if it returns the end, no
        // point appears twice. With no dimensions the list is empty and the check holds as well.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "no point shared";
    }
}
