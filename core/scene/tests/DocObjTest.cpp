// The inspection overlay: its tags, its link to the "Doctor" record, and what each option draws.
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/NurbsSurface.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Pol.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/DocObj.h"
#include "testing/scene/RecScene.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using V3 = Vec3<double>;

// An overlay over a quadratic curve of four control points (knots 0, 0, 0, 0.5, 1, 1, 1) and a
// line curve, and a triangle, under a fresh options tree.
struct DocFixture : ::testing::Test {
    // The tree goes in here, before SetUp dereferences g_opt to build the overlay. The destructor
    // body runs before the members are destroyed, so doc outlives this reset.
    DocFixture() { g_opt.SetObj(new Opt()); }
    ~DocFixture() override { g_opt.ResetObj(); }
    FakeElements elem;
    RecScene scene;
    std::unique_ptr<DocObj> doc;
    RecViewport v;

    void SetUp() override
    {
        doc = std::make_unique<DocObj>(elem, *g_opt);
        doc->Alloc(OBJ_ALLOC_CURS);
        Curs& curs = doc->m_curs;
        DynamicArray<int> idx;
        VectorArray<Vec4<double>, double> pw;
        // Each pass appends to both idx and pw, so entry i of idx is the place in curs.pnts of
        // control point i. The weights are all 1, which keeps the curve non-rational.
        for (const V3& p : {V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)}) {
            idx.Add(curs.pnts.AddPoint(p, 4), 4);
            pw.Add(Vec4<double>(p.x, p.y, p.z, 1), 4);
        }
        // Four control points of degree 2 need 4 + 2 + 1 = 7 knots. The triple end knots clamp the
        // curve to its end points, and the single 0.5 splits it into two spans.
        BKnot<double> k;
        k.degree = 2;
        for (double t : {0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0}) k.Add(t, 8);
        // Each segment goes into a curve of its own, so segment numbering restarts: the labels
        // expected below are c0 and c1 for the curves, but s0 twice for the segments.
        curs.AddEmptyCurM(2)->MoveSegBB(new NurbsSegment<double>(pw, k, &idx), true, false, 1);
        curs.AddEmptyCurM(2)->MoveSegBB(new LineSegment<double>(V3(0, 0, 1), V3(4, 0, 1), -1), true, false, 1);
        Polys& m = doc->m_polys;
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}) m.pnts.AddPoint(p, 4);
        const int tri[] = {0, 1, 2};
        m.pols.Move(new Pol(m.pnts, tri, 3), 4);
        BBox2D<double, false> box;
        box.min = Vec2<double>(-5, -5);
        box.max = Vec2<double>(5, 5);
        // At 0.01 world units per pixel, a 15 pixel offset is 0.15 units, which the edge label
        // check relies on.
        v.SetOrtho(2, 0.01, box);
    }
    // Writes straight into the live tree, so the next Draw sees the value. The tag is dereferenced
    // unchecked: the name must be an existing option of the record.
    static void Set(const char* name, int value) { *g_opt->OptionTag("Doctor", name)->IntM() = value; }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        // Keeps draw order and skips lines and marks, so label tests don't depend on what else an
        // option draws.
        for (const RecCall& c : v.m_calls)
            if (c.kind == RecCall::Text || c.kind == RecCall::TextPix) out.push_back(c.text);
        return out;
    }
};

TEST_F(DocFixture, TagsAndTheLinkedRecord)
{
    ASSERT_EQ(doc->TagCount(), 3);
    EXPECT_TRUE(doc->TagAt(DocObj::kData)->IsExTag());
    EXPECT_EQ(doc->Data(), g_opt->Item(Opt::kDoctor));
    // A repeated call must not add a second set of tags.
    doc->AllocTags();
    EXPECT_EQ(doc->TagCount(), 3);
    EXPECT_FALSE(doc->Build(0.1));
    EXPECT_TRUE(doc->IsBuild());
    EXPECT_FALSE(doc->IsModify());
    EXPECT_FALSE(doc->IsLinkMe());

    // Another record: the old link is released.
    Opt other;
    doc->SetData(*other.TagValueAt(Opt::kDoctor));
    EXPECT_EQ(doc->Data(), other.Item(Opt::kDoctor));
    // The local record is destroyed when the test body ends, while doc lives on in the fixture, so
    // the link returns to the global record first.
    doc->SetData(*g_opt->TagValueAt(Opt::kDoctor));
}

TEST_F(DocFixture, EveryOptionOffDrawsNothing)
{
    // Only the division count is cleared. The other options keep the values of a fresh tree, so
    // this also checks that those defaults draw nothing.
    Set("DivCount", 0);
    doc->Draw(v, scene);
    EXPECT_TRUE(v.m_calls.empty());
}

TEST_F(DocFixture, LabelsOfEachOption)
{
    struct Case {
        const char* option;
        int value;
        std::vector<std::string> texts;
    };
    // Texts are compared in order as well as content. The knot labels fold repeats into a count:
    // 0, 0, 0 becomes 3x0.00, while the single 0.5 has no prefix.
    const Case cases[] = {
        {"CursPntIPos", 1, {"0", "1", "2", "3"}},
        {"Curs", 1, {"c0", "c1"}},
        {"Polys", 1, {"p0"}},
        {"CurSegI", 1, {"s0", "s0"}},
        {"SurfEdgI", 1, {"e0", "e1", "e2"}},
        // The line curve has no knot labels.
        {"Knots", 1, {"3x0.00", "0.50", "3x1.00"}},
    };
    for (const Case& c : cases) {
        v.m_calls.clear();
        Set(c.option, c.value);
        doc->Draw(v, scene);
        EXPECT_EQ(Texts(), c.texts) << c.option;
        // Switched off again so that the next case sees its own labels alone.
        Set(c.option, 0);
    }
    // An edge number stands 15 pixels inside the middle of its edge, in brush 1.
    v.m_calls.clear();
    Set("SurfEdgI", 1);
    doc->Draw(v, scene);
    ASSERT_FALSE(v.m_calls.empty());
    // Edge 0 runs from (0, 0, 0) to (1, 0, 0), so its middle is (0.5, 0, 0) and the triangle lies
    // towards +y: 15 * 0.01 gives y = 0.15. The comparison is made in pixels.
    EXPECT_EQ(v.m_calls[0].pa, v.CalcPntWorldToPix(V3(0.5, 0.15, 0)));
    EXPECT_EQ(v.m_calls[0].brush, BRUSH_GREEN);
}

TEST_F(DocFixture, SegmentNumbersReplaceCurveNumbers)
{
    Set("Curs", 1);
    Set("CurSegI", 1);
    doc->Draw(v, scene);
    // With both options on, c0 and c1 must not appear beside the segment labels.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"s0", "s0"}));
}

TEST_F(DocFixture, IsoMarksNeedDivisions)
{
    Set("Iso", 2);
    Set("DivCount", 0);
    doc->Draw(v, scene);
    EXPECT_TRUE(v.m_calls.empty());

    // With divisions: a derivative line and an end mark per iso parameter of the curve.
    Set("DivCount", 2);
    doc->Draw(v, scene);
    EXPECT_GT(v.Count(RecCall::Line), 0);
    EXPECT_EQ(v.Count(RecCall::Line), v.Count(RecCall::Pnt));
    // Recorded calls pile up across draws, so the lines of value 2 must go before value 1 is
    // counted. Value 1 keeps the marks but draws no derivative lines.
    v.m_calls.clear();
    Set("Iso", 1);
    doc->Draw(v, scene);
    EXPECT_EQ(v.Count(RecCall::Line), 0);
    EXPECT_GT(v.Count(RecCall::Pnt), 0);
}

// The fixture with input elements, a flat surface and a curved one, drawn under each option and
// value and with all of them on: FNV-1a over every recorded call, run before and after a change
// to Draw.
TEST_F(DocFixture, DISABLED_DrawHashes)
{
    for (const V3& p : {V3(0, 0, 2), V3(1, 0, 2), V3(1, 1, 2), V3(0, 1, 2)}) elem.AddPnt(p);
    elem.AddElem({0, 1, 2, 3}, FakeElements::Face);
    elem.AddElem({0, 2, 3}, FakeElements::Face);
    Polys& m = doc->m_polys;
    DynamicArray<int> flat;
    // The third corner is raised by 0.5, so the four corners don't lie in one plane.
    for (const V3& p : {V3(2, 0, 0), V3(3, 0, 0), V3(3, 1, 0.5), V3(2, 1, 0)}) flat.Add(m.pnts.AddPoint(p, 8), 4);
    FSurf* f = new FSurf(m.pnts);
    f->AllocPolygon(flat);
    m.surfs.Move(f, 4);
    NSurf* b = new NSurf(m.pnts);
    NurbsSurface<double>& s = *b->surface;
    ASSERT_TRUE(s.Pw.Alloc(3, 3));
    ASSERT_TRUE(s.pntIdx.Alloc(3, 3));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The middle row adds 0.3 and the middle column 0.2 to the height, so the centre point
            // (i = j = 1) is (4.5, 0.5, 0.5) and the corners stay at z = 0.
            const V3 p(4 + 0.5 * i, 0.5 * j, 0.3 * (i == 1) + 0.2 * (j == 1));
            s.Pw.rows[i][j] = Vec4<double>(p.x, p.y, p.z, 1);
            s.pntIdx.rows[i][j] = m.pnts.AddPoint(p, 16);
        }
    s.knotU.AllocDefKnot(2, KNOT_CLAMPED, 3);
    s.knotV.AllocDefKnot(2, KNOT_CLAMPED, 3);
    s.AllocEdgSeg();
    s.RefreshBox();
    m.surfs.Move(b, 4);
    // The topology is rebuilt once both surfaces are in the mesh, so that it covers them too.
    m.surfTopo.Reset();
    m.surfTopo.AllocPntSurfI();
    m.surfTopo.AllocEdges();
    const char* const options[] = {"ElemPntIPos", "CursPntIPos", "SurfPntIPos", "ElemPol", "Curs",
                                   "Polys",       "CurSegI",     "SurfEdgI",    "Knots",   "Iso"};
    // Draws once and folds the recorded calls into h, then clears them so that no call is hashed
    // twice. The result depends on the order of calls as well as their contents.
    auto hash = [this](std::uint64_t h) {
        doc->Draw(v, scene);
        for (const RecCall& c : v.m_calls) {
            const int fields[] = {int(c.kind), c.pa.x, c.pa.y, c.pb.x, c.pb.y, c.brush, c.size, c.anchor};
            // The cast through unsigned keeps a negative field to 32 bits: -1 enters as
            // 0xFFFFFFFF, without sign extension to 64 bits.
            for (const int x : fields) h = (h ^ std::uint64_t(unsigned(x))) * 1099511628211ull;
            for (const V3* p : {&c.a, &c.b}) {
                const unsigned char* bytes = reinterpret_cast<const unsigned char*>(p);
                // Coordinates are hashed by their bytes, so a change in the last bit of a double,
                // or 0.0 turning into -0.0, gives another total.
                for (size_t i = 0; i < sizeof *p; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
            }
            for (const char ch : c.text) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        }
        v.m_calls.clear();
        return h;
    };
    std::uint64_t total = 1469598103934665603ull;
    // 2 division counts * 10 options * 3 values make 60 draws chained into one total. Resetting
    // the option after each draw keeps it out of the following ones.
    for (const int div : {0, 3})
        for (const char* o : options)
            for (int value = 1; value <= 3; ++value) {
                Set("DivCount", div);
                Set(o, value);
                total = hash(total);
                Set(o, 0);
            }
    // The last draw covers how options act together, such as segment numbers replacing curve
    // numbers, which the single-option draws can't show.
    for (const char* o : options) Set(o, 1);
    Set("DivCount", 4);
    total = hash(total);
    // No expectation checks the total; it is printed to be compared between runs.
    std::printf("doc draws %016llx\n", static_cast<unsigned long long>(total));
}

}  // namespace
