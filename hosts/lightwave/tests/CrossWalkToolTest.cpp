// The cross walk tool in the headless Modeler: the crossing between two downs against the builder
// called on the same arguments, as polygons and as curves, the side line arguments' order, the
// snapped directions of a drag, the guides and the dimension texts of the draw, and the run's end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/mesh/Pol.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "core/scene/Hnd.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_CrossWalk.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;
using Loop = std::vector<V3>;

// The builder's output as it reaches its elements: polygon loops and curve start points, with the
// curves' names.
struct Written {
    // Faces and curves are kept in the order they are written; curves and names grow together, so
    // the same index refers to the same curve.
    std::vector<Loop> faces;
    std::vector<Loop> curves;
    std::vector<std::string> names;
};
// Takes the builder's output in place of the host's mesh, so a test can run the builder for
// comparison without adding polygons to the scene. It keeps a reference to the Written it fills,
// which must outlive it.
class RecordedElements : public LwElements {
public:
    explicit RecordedElements(Written& w) : m_w(w) {}

    void WritePolys(Container<Pol>& pols, const MeshUVMaps&, const DynamicArray<int>*) override
    {
        for (int p = 0; p < pols.Count(); ++p) {
            // A null polygon, or one without points, still adds an empty loop. The number of loops
            // then equals the number of polygons handed over, and a comparison with the host's
            // faces fails instead of shifting by one.
            Loop loop;
            if (const Pol* pol = pols[p]; pol && pol->pnts)
                for (int k = 0; k < pol->chain.m_count; ++k) loop.push_back(pol->pnts->pos[pol->chain[k]]);
            m_w.faces.push_back(loop);
        }
    }
    void WriteCurs(Container<Cur>& cs, Points<double>&, const char* kind, DynamicArray<int>*) override
    {
        for (int c = 0; c < cs.Count(); ++c) {
            Loop loop;
            // Each segment contributes the point at its start parameter, so the end point of an
            // open curve's last segment is not in the loop.
            if (const Cur* cur = cs[c])
                for (int s = 0; s < cur->segs.Count(); ++s) {
                    V3 a;
                    cur->segs[s]->CalcPnt(a, cur->segs[s]->StartT());
                    loop.push_back(a);
                }
            m_w.curves.push_back(loop);
            // A null kind becomes an empty string, because a std::string cannot be built from a
            // null pointer.
            m_w.names.push_back(kind ? kind : "");
        }
    }

private:
    Written& m_w;
};

Loop LoopOf(const LwCorePolygon* p)
{
    Loop loop;
    for (LwPntID id : p->ids) {
        const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
        loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
    }
    return loop;
}

// Strict on order: loop p is compared with loop p and vertex k with vertex k. The same polygon
// started at another corner counts as different, so a match also shows that the tool passes the
// faces on in the builder's order.
bool SameLoops(const std::vector<Loop>& a, const std::vector<Loop>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t p = 0; p < a.size(); ++p) {
        if (a[p].size() != b[p].size()) return false;
        for (std::size_t k = 0; k < a[p].size(); ++k)
            if ((a[p][k] - b[p][k]).Length() > 1e-9) return false;
    }
    return true;
}
}  // namespace

class CrossWalkToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The stored options are loaded first and then just the cross walk's own values are
        // replaced, so the rest keep what was loaded.
        LoadOptions(options, g_opt);
        OPTIONS* o = options.Obj();
        ASSERT_NE(o, nullptr);
        o->crossWalkGeometryType = 1;
        o->crossWalkMode = 2;
        o->crossWalkWidth = 4;
        o->crossWalkLineWidth = 0.5;
        o->crossWalkLineSpace = 0.5;
        // Width 0.2, length 0.7 and space 0.4 all differ, so two arguments in the wrong places
        // change the geometry and cannot go unnoticed.
        o->crossWalkSideLineWidth = 0.2;
        o->crossWalkSideLineLength = 0.7;
        o->crossWalkSideLineSpace = 0.4;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    st_CrossWalkData* Record(LwToolRun& run) { return static_cast<st_CrossWalkData*>(run.Tool().instance); }
    // Activation, a first build, downs at (0, 0, 0) and (0, 0, 6) in the Top view.
    void Start(LwToolRun& run)
    {
        ASSERT_EQ(run.Activate(&Activate_q_CrossWalk), 0);
        // A Step after each down lets the tool handle that state before the next event. The first
        // down places the pivot and the second the direction handle, which gives a crossing 6 m
        // long.
        run.Step();
        run.Down("Top", {0, 0, 0});
        run.Step();
        run.Down("Top", {0, 0, 6});
        run.Step();
    }
    // The builder on the tool's points, directions and options (length and width swapped on
    // request).
    Written Direct(st_CrossWalkData& d, bool swapped = false)
    {
        // Reads the tool's handles and the current options at the time of the call, so it belongs
        // after Start and before anything moves a handle or changes an option.
        const OPTIONS& o = *options.Obj();
        Written written;
        RecordedElements out(written);
        GObj obj(out);
        const Ucs* ucs = d.tool->WorkUcsC();
        // Without a work coordinate system on the tool the ground system is used.
        CSys<double> cs = ucs ? ucs->CSysC() : Ucs::GroundCSys();
        // The builder turns these directions in place. Passing copies leaves the record as it was,
        // so calling Direct twice on the same record starts from the same input.
        V3 e1 = d.startDir, e2 = d.endDir;
        // With swapped set, the two values trade places while the argument order of the call stays
        // the same. The result is what a tool that mixed them up would build.
        const double length = swapped ? o.crossWalkSideLineWidth : o.crossWalkSideLineLength;
        const double width = swapped ? o.crossWalkSideLineLength : o.crossWalkSideLineWidth;
        obj.buildCrossWalk(o.crossWalkGeometryType, d.tool->PivotHnd()->m_pos, d.tool->m_dirHnd.Obj()->m_pos, e1, e2,
                           o.crossWalkMode, o.crossWalkFitToLength, o.crossWalkAlignToSidewalk, o.crossWalkWidth,
                           o.crossWalkLineWidth, o.crossWalkLineSpace, o.crossWalkZebraOffset, length, width,
                           o.crossWalkSideLineSpace, cs, LineOptInt(OptItemTag(Opt::kSketchColor), 0),
                           LwFrame::PickTolerance());
        return written;
    }
    std::vector<Loop> HostFaces(const char* surface) const
    {
        // Selecting by surface name keeps other faces of the scene out, such as a quad added for
        // snapping. The order is that of the live polygons, which SameLoops depends on.
        std::vector<Loop> faces;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == LwMeshBuilder::kFace && p->surface && p->surface->name == surface)
                faces.push_back(LoopOf(p));
        return faces;
    }
    int HostCurves(const char* surface) const
    {
        // Every polygon of the named surface that is not a face is counted, whichever curve type
        // it has.
        int n = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type != LwMeshBuilder::kFace && p->surface && p->surface->name == surface) ++n;
        return n;
    }
    LwHost m_host;
};

TEST_F(CrossWalkToolTest, PolygonsAreTheBuildersOnTheSameArguments)
{
    LwToolRun run(m_host);
    Start(run);
    st_CrossWalkData* d = Record(run);
    // The chain of checks ends at the first null, and the test stops here before Direct follows
    // the same pointers.
    ASSERT_TRUE(d && d->tool && d->tool->PivotHnd() && d->tool->m_dirHnd.Obj());
    // The tool's own mode cell is checked against the option value 2 that SetUp stored.
    EXPECT_EQ(d->tool->TagValueAt(VectorTool::kMode)->Int(), 2);
    const std::vector<Loop> faces = HostFaces("CrossWalk");
    // Two empty lists would compare as equal, so the host's faces must exist before the comparison
    // means anything.
    ASSERT_FALSE(faces.empty());
    const Written direct = Direct(*d);
    EXPECT_TRUE(SameLoops(faces, direct.faces)) << faces.size() << " against " << direct.faces.size();
    EXPECT_EQ(HostCurves("CrossWalk"), 0);
    run.End(true);
    run.Done();
}

TEST_F(CrossWalkToolTest, CurvesAreNamedCrossWalk)
{
    // Type 0 gives curves where SetUp's type 1 gives polygons. It is saved before the activation,
    // as in the other tests that change an option first.
    options->crossWalkGeometryType = 0;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    Start(run);
    const Written direct = Direct(*Record(run));
    ASSERT_FALSE(direct.curves.empty());
    for (const std::string& name : direct.names) EXPECT_EQ(name, "CrossWalk");
    // The curves are compared by number and the names on the builder's side; the host's side is
    // matched through the surface of the same name.
    EXPECT_EQ(HostCurves("CrossWalk"), int(direct.curves.size()));
    EXPECT_TRUE(HostFaces("CrossWalk").empty());
    run.End(true);
    run.Done();
}

// Dashed side lines: the options' length (3104) 0.7, width (3096) 0.2 and space (3112) 0.4 reach
// the builder in its length, width and space places.
TEST_F(CrossWalkToolTest, SideLineLengthGoesBeforeWidth)
{
    options->crossWalkMode = 3;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    {
        std::FILE* f = std::fopen(record.Text(), "rb");
        ASSERT_NE(f, nullptr);
        // The buffer ends right behind the last value read: three doubles from offset 3096 take 24
        // bytes, and 3096 + 24 = 3120. A shorter record fails at the fread check.
        unsigned char bytes[3120];
        ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, f), sizeof bytes);
        std::fclose(f);
        double v[3];
        // The bytes are copied into doubles, which avoids reading through a pointer that may not
        // be aligned. In file order the width comes first, then the length, then the space, unlike
        // the order in which the builder takes them.
        for (int k = 0; k < 3; ++k) std::memcpy(&v[k], bytes + 3096 + 8 * k, 8);
        EXPECT_EQ(v[0], 0.2);
        EXPECT_EQ(v[1], 0.7);
        EXPECT_EQ(v[2], 0.4);
    }
    LwToolRun run(m_host);
    Start(run);
    st_CrossWalkData* d = Record(run);
    const std::vector<Loop> faces = HostFaces("CrossWalk");
    ASSERT_FALSE(faces.empty());
    EXPECT_TRUE(SameLoops(faces, Direct(*d).faces));
    // The counter-check: with length and width exchanged the faces must differ. Without it the
    // match above would prove little if the mode ignored the two values.
    EXPECT_FALSE(SameLoops(faces, Direct(*d, true).faces));
    run.End(true);
    run.Done();
}

TEST_F(CrossWalkToolTest, GuidesAndDimensions)
{
    options->crossWalkAlignToSidewalk = 1;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    Start(run);
    st_CrossWalkData* d = Record(run);
    // The directions are set by hand, so the expected guide is known: it is centred on the pivot
    // at the origin, runs along X and reaches half the width of 4 to each side, from (2, 0, 0) to
    // (-2, 0, 0). The zero end direction leaves the other end without one.
    d->startDir = V3(1, 0, 0);
    d->endDir = V3(0, 0, 0);
    // Draws afresh on each call, so it sees the options as they are at that moment. It looks for a
    // move to a directly followed by a line to b, with exact coordinates; the same segment drawn
    // from b to a would not count.
    auto guide = [&](const V3& a, const V3& b) {
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        EXPECT_FALSE(draw.AnyNaN());
        // Starts at 1 because each call is paired with the one before it.
        for (std::size_t k = 1; k < draw.calls.size(); ++k) {
            const LwRecWireDraw::Call& m = draw.calls[k - 1];
            const LwRecWireDraw::Call& l = draw.calls[k];
            if (m.primitive == LwRecWireDraw::MoveTo && l.primitive == LwRecWireDraw::LineTo &&
                V3(m.pos[0], m.pos[1], m.pos[2]) == a && V3(l.pos[0], l.pos[1], l.pos[2]) == b)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(guide(V3(2, 0, 0), V3(-2, 0, 0)));
    // This changes the options in memory without saving them; the next draw already follows the
    // new value.
    options->crossWalkMode = 4;
    EXPECT_FALSE(guide(V3(2, 0, 0), V3(-2, 0, 0)));
    // The mode goes back to 2, the one that showed the guide, so the alignment option alone
    // accounts for its absence.
    options->crossWalkMode = 2;
    options->crossWalkAlignToSidewalk = 0;
    EXPECT_FALSE(guide(V3(2, 0, 0), V3(-2, 0, 0)));
    // "Show Dimensions" off: no distance text; the work plane's axis labels are the tool's own.
    std::vector<std::string> texts[2];
    // The option's value also serves as the index, so texts[1] holds the texts with dimensions on
    // and texts[0] those with them off.
    for (const int on : {1, 0}) {
        options->crossWalkShowDimensions = on;
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        for (const LwRecWireDraw::Call& c : draw.calls)
            if (c.primitive == LwRecWireDraw::Text) texts[on].push_back(c.text);
    }
    // The two downs lie at z 0 and z 6, hence the distance text "6.00[m]".
    EXPECT_EQ(texts[1], (std::vector<std::string>{"x", "y", "6.00[m]"}));
    EXPECT_EQ(texts[0], (std::vector<std::string>{"x", "y"}));
    run.End(false);
    run.Done();
}

// The pivot dragged onto a face's edge along X takes its direction; onto nothing the zero vector.
TEST_F(CrossWalkToolTest, DragsTakeTheSnappedDirections)
{
    options->snapOptions.snapNear = 1;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwMeshBuilder b(m_host.polygons);
    // The face's near edge runs along X at z = 1, from x -1 to 1; it is the edge the drag below
    // lands on.
    b.PolygonAt(LwMeshBuilder::kFace, {{-1, 0, 1}, {1, 0, 1}, {1, 0, 3}, {-1, 0, 3}});
    LwToolRun run(m_host);
    Start(run);
    st_CrossWalkData* d = Record(run);
    // A vector of length 7 along Z is neither an edge direction nor zero, so each of the two drags
    // has to replace it to pass.
    d->startDir = V3(0, 0, 7);
    ASSERT_EQ(run.Count(), 2);
    // A down on the pivot makes it the dragged handle; the directions are read before the build
    // (which turns them in place).
    run.Down("Top", {0, 0, 0});
    ASSERT_EQ(d->tool->m_activeHnd.Obj(), d->tool->PivotHnd());
    run.Adjust("Top", {0.3, 0, 1}, 0);
    // The absolute value is taken because the edge may be read from either end.
    EXPECT_NEAR(std::fabs(d->startDir.x), 1.0, 1e-12);
    EXPECT_EQ(d->startDir.y, 0.0);
    EXPECT_EQ(d->startDir.z, 0.0);
    // The point is far from the face, so nothing is snapped and the old X direction must not
    // survive.
    run.Adjust("Top", {5, 0, -5}, 0);
    EXPECT_EQ(d->startDir, V3(0, 0, 0));
    run.Step();
    // The build turns the directions in place, here starting from a zero vector. Normalising that
    // without a check would divide by zero and leave NaN in the record.
    EXPECT_TRUE(std::isfinite(d->startDir.x) && std::isfinite(d->startDir.z));
    run.End(false);
    run.Done();
}

// The pivot dragged onto a face's corner with only point snapping on keeps the direction it had;
// a drag onto an edge with near snapping on takes it.
TEST_F(CrossWalkToolTest, APointSnapKeepsTheDirection)
{
    LwMeshBuilder b(m_host.polygons);
    b.PolygonAt(LwMeshBuilder::kFace, {{-1, 0, 1}, {1, 0, 1}, {1, 0, 3}, {-1, 0, 3}});
    const V3 kept(0, 0, 7);
    struct Case {
        int near, point;
        V3 at, expected;
    };
    // The first drag ends about 0.03 from the corner (1, 0, 1) with point snapping on; the second
    // ends on the edge with near snapping on. In the first case the expected vector is the one set
    // beforehand, so an unchanged direction is the result being tested.
    for (const Case& c : {Case{0, 1, V3(1.02, 0, 0.98), kept}, Case{1, 0, V3(0.3, 0, 1), V3(1, 0, 0)}}) {
        SCOPED_TRACE(c.point);
        options->snapOptions.snapNear = c.near;
        options->snapOptions.snapPoint = c.point;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        // Each case has its own run, started after the options are saved, so the activation finds
        // that case's snap settings.
        LwToolRun run(m_host);
        Start(run);
        st_CrossWalkData* d = Record(run);
        d->startDir = kept;
        run.Down("Top", {0, 0, 0});
        ASSERT_EQ(d->tool->m_activeHnd.Obj(), d->tool->PivotHnd());
        run.Adjust("Top", {c.at.x, c.at.y, c.at.z}, 0);
        // A snap must really have happened. With no snap the direction becomes zero, as the
        // previous test shows, so this tells a kept direction apart from a missed target.
        ASSERT_NE(d->snap->SnapResult().Current(), nullptr) << "a snap result";
        const V3 snapped = c.point ? V3(1, 0, 1) : V3(0.3, 0, 1);
        // The pivot has to land on the corner itself, not on the place the mouse was dragged to;
        // for the edge case the two are the same point.
        EXPECT_LT((d->tool->PivotHnd()->m_pos - snapped).Length(), 1e-12) << "the pivot on the snapped place";
        EXPECT_NEAR(std::fabs(d->startDir.x), std::fabs(c.expected.x), 1e-12);
        EXPECT_EQ(d->startDir.y, c.expected.y);
        EXPECT_EQ(d->startDir.z, c.expected.z);
        run.End(false);
        run.Done();
    }
}

// With "BG LAYERS SNAP" the edge on layer 2 is snapped; without it nothing is.
TEST_F(CrossWalkToolTest, BackgroundLayersSnap)
{
    LwMeshBuilder b(m_host.polygons);
    // The face has the same shape as in the earlier snap tests but lies on layer 2, so the
    // background option decides whether the drag finds it.
    b.OnLayer(2).PolygonAt(LwMeshBuilder::kFace, {{-1, 0, 1}, {1, 0, 1}, {1, 0, 3}, {-1, 0, 3}});
    m_host.layerListScripted = true;
    m_host.layerListText = "1 2";
    struct Case {
        int background, near, point;
        V3 at, expected;
    };
    const V3 kept(0, 0, 7);
    // The two cases differ in the background option alone. When it is off nothing is snapped, and
    // the expected direction is the zero vector rather than the one set beforehand.
    for (const Case& c : {Case{1, 1, 0, V3(0.3, 0, 1), V3(1, 0, 0)}, Case{0, 1, 0, V3(0.3, 0, 1), V3(0, 0, 0)}}) {
        // The trace number shows the three flags as decimal digits: 110 is background and near on
        // with point off, and 10 is near alone.
        SCOPED_TRACE(c.background * 100 + c.near * 10 + c.point);
        options->snapOptions.snapBackgroundLayers = c.background;
        options->snapOptions.snapNear = c.near;
        options->snapOptions.snapPoint = c.point;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        Start(run);
        st_CrossWalkData* d = Record(run);
        d->startDir = kept;
        run.Down("Top", {0, 0, 0});
        ASSERT_EQ(d->tool->m_activeHnd.Obj(), d->tool->PivotHnd());
        run.Adjust("Top", {c.at.x, c.at.y, c.at.z}, 0);
        // The absolute value of the measured x is compared with the expected one directly, so the
        // expected x must not be negative.
        EXPECT_NEAR(std::fabs(d->startDir.x), c.expected.x, 1e-12);
        EXPECT_EQ(d->startDir.y, c.expected.y);
        EXPECT_EQ(d->startDir.z, c.expected.z);
        run.End(false);
        run.Done();
    }
}

// The pivot dragged onto a 'CUR2' curve along X takes its tangent.
TEST_F(CrossWalkToolTest, ACurveGivesItsTangent)
{
    options->snapOptions.snapNear = 1;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    // The curve must be in the mesh before the tool starts and picks its snap targets from it. It
    // runs along X at z = 2, from x -1 to 3, and the drag ends on it at x = 0.5.
    lw_curves::Write(
        m_host,
        [](Points<double>& pnts, Container<Cur>& curs) {
            lw_curves::Polyline(pnts, curs, {V3(-1, 0, 2), V3(3, 0, 2)});
        },
        false);
    LwToolRun run(m_host);
    Start(run);
    st_CrossWalkData* d = Record(run);
    run.Down("Top", {0, 0, 0});
    ASSERT_EQ(d->tool->m_activeHnd.Obj(), d->tool->PivotHnd());
    run.Adjust("Top", {0.5, 0, 2}, 0);
    // The sign is left open, as for an edge. The tangent is computed from the curve, so y and z
    // are compared within 1e-9 and not exactly as in the tests with a face's edge.
    EXPECT_NEAR(std::fabs(d->startDir.x), 1.0, 1e-9);
    EXPECT_NEAR(d->startDir.y, 0.0, 1e-9);
    EXPECT_NEAR(d->startDir.z, 0.0, 1e-9);
    run.End(false);
    run.Done();
}
