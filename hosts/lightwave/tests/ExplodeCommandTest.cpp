// The explode command in the headless Modeler: curves split into single segments with points of
// their own, polygons sharing points unwelded, the counts reported, and the refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

// Runs the explode command against a scripted host and checks the mesh, the message lines and the
// finished edits it leaves behind. The fixture builds selected curves through an edit of its own,
// while the table test adds quads straight into the host's mesh. Run then clears the host's logs
// and activates the command, so the checks that follow see only what the command did. The
// remaining tests cover the refusal with two foreground layers and the cutting of long message
// lines.
int Activate_q_ExplodeCurve(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using V3 = Vec3<double>;

// Builds a straight segment between two points of the list. It records the indices beside the
// control points, which is how neighbouring segments can name a common point. Weight 1 keeps the
// segment non-rational, and degree 1 with two control points needs the four knots 0, 0, 1, 1.
NurbsSegment<double>* Line(Points<double>& pnts, int a, int b)
{
    VectorArray<Vec4<double>, double> pw;
    DynamicArray<int> idx;
    for (int i : {a, b}) {
        const V3 v = pnts.pos.m_array[i];
        idx.Add(i, 2);
        pw.Add(Vec4<double>(v.x, v.y, v.z, 1), 2);
    }
    BKnot<double> k;
    k.degree = 1;
    for (double t : {0.0, 0.0, 1.0, 1.0}) k.Add(t, 4);
    return new NurbsSegment<double>(pw, k, &idx);
}
}  // namespace

class ExplodeCommand : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_host.layerListScripted = true;
        // One foreground layer is the default for these tests; the refusal test overrides it
        // before calling Run.
        m_host.layerListText = "1";
    }
    // Selected 'CUR2' curves, each a chain of straight segments through the points given by
    // index into pos (curves naming the same index share that point).
    void Curves(const std::vector<V3>& pos, const std::vector<std::vector<int>>& chains)
    {
        // This edit belongs to the setup and is closed with done before the command starts, so Run
        // has to drop its traces.
        LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelUser);
        ASSERT_NE(op, nullptr);
        LwElements e;
        e.Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        Points<double> pnts;
        for (const V3& p : pos) pnts.AddPoint(p, 8);
        Container<Cur> curs;
        for (const std::vector<int>& c : chains) {
            Cur* cur = new Cur(pnts, -1, -1);
            curs.Move(cur, 2);
            // A chain of n indices gives n - 1 segments: 0, 1, 2, 3 becomes 0-1, 1-2 and 2-3.
            // Writing k + 1 < size rather than k < size - 1 keeps an empty chain from wrapping the
            // unsigned subtraction.
            for (std::size_t k = 0; k + 1 < c.size(); ++k) cur->MoveSegBB(Line(pnts, c[k], c[k + 1]), true, false, 3);
        }
        e.WriteCurs(curs, pnts, "Nurbs Curve", nullptr);
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeCUR2)) b.SelectPolygon(h);
    }
    // Clearing the logs first lets a test expect exactly one message and one finished edit, even
    // after Curves has made an edit or when Run is called repeatedly in a loop.
    void Run()
    {
        m_host.ClearLogs();
        m_host.dones.clear();
        m_host.editModes.clear();
        LwToolRun run(m_host);
        ASSERT_EQ(run.Command(&Activate_q_ExplodeCurve), 0);
    }
    std::vector<const LwCorePolygon*> Of(std::uint32_t type)
    {
        std::vector<const LwCorePolygon*> out;
        for (LwPolygonHandle h : m_host.polygons.Polygons(type)) out.push_back(static_cast<const LwCorePolygon*>(h));
        return out;
    }
    LwHost m_host;
};

namespace {
// One table row: the input mesh, the two expected message lines and the expected totals. The lines
// count the curves or surfaces that were split, not the pieces: one curve of three segments
// reports 1 but leaves 3 curves.
struct ExplodeCase {
    const char* name;
    std::vector<std::vector<int>> curves;  // over the points of a zig-zag
    std::vector<std::vector<int>> quads;   // over a 3 x 2 grid
    const char* line1;
    const char* line2;
    std::size_t curvesAfter, facesAfter;
    int pointsAfter;  // the grid's points in faces
};
const ExplodeCase kExplodeCases[] = {
    {"single-segment curves", {{0, 1}, {1, 2}, {3, 4}}, {}, "0 curves exploded", "0 surfaces exploded", 3, 0, 0},
    {"a three-segment curve", {{0, 1, 2, 3}}, {}, "1 curves exploded", "0 surfaces exploded", 3, 0, 0},
    {"two quads on an edge", {}, {{0, 1, 4, 3}, {1, 2, 5, 4}}, "0 curves exploded", "2 surfaces exploded", 0, 2, 8},
    {"a lone quad", {}, {{0, 1, 4, 3}}, "0 curves exploded", "0 surfaces exploded", 0, 1, 4},
};
}  // namespace

class ExplodeCases : public ExplodeCommand, public ::testing::WithParamInterface<ExplodeCase> {};

TEST_P(ExplodeCases, CountsPointsAndSurfaces)
{
    const ExplodeCase& c = GetParam();
    if (!c.curves.empty()) Curves({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, c.curves);
    std::vector<LwPolygonHandle> before;
    if (!c.quads.empty()) {
        LwMeshBuilder b(m_host.polygons);
        b.WithSurface("Tiles");
        // Points are numbered row by row as j * 3 + i, so quads 0-1-4-3 and 1-2-5-4 share the edge
        // 1-4. Unwelding turns the 6 grid points into 8, four for each quad.
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i) b.Point({double(i), double(j), 0});
        for (const auto& q : c.quads) {
            before.push_back(b.Polygon(kLwTypeFACE, q));
            b.SelectPolygon(before.back());
        }
    }
    Run();
    ASSERT_EQ(m_host.Messages().size(), 1u) << c.name;
    EXPECT_EQ(m_host.Messages()[0].text, c.line1) << c.name;
    EXPECT_EQ(m_host.Messages()[0].text2, c.line2) << c.name;
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].error, kLwEditOk);
    EXPECT_EQ(m_host.dones[0].selFlags, 0);
    // Every curve owns its points.
    const auto curves = Of(kLwTypeCUR2);
    EXPECT_EQ(curves.size(), c.curvesAfter) << c.name;
    // The set drops repeated ids while the sum keeps them, so they are equal only if no id occurs
    // twice. This matters in the single-segment row too: 0-1 and 1-2 start on a common point and
    // must end apart, although 0 curves are reported.
    std::set<LwPntID> seen;
    std::size_t ids = 0;
    for (const LwCorePolygon* p : curves) {
        ids += p->ids.size();
        seen.insert(p->ids.begin(), p->ids.end());
    }
    EXPECT_EQ(seen.size(), ids) << c.name;
    const auto faces = Of(kLwTypeFACE);
    EXPECT_EQ(faces.size(), c.facesAfter) << c.name;
    std::set<LwPntID> facePoints;
    for (const LwCorePolygon* p : faces) {
        facePoints.insert(p->ids.begin(), p->ids.end());
        EXPECT_EQ(p->surface->name, "Tiles");
    }
    EXPECT_EQ(int(facePoints.size()), c.pointsAfter) << c.name;
    // A quad that shares nothing must stay the very same polygon, not an equal copy, hence the
    // comparison of handles. The std::string makes this a comparison of text instead of pointers.
    if (c.name == std::string("a lone quad")) {
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(static_cast<LwPolygonHandle>(const_cast<LwCorePolygon*>(faces[0])), before[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ExplodeCases, ::testing::ValuesIn(kExplodeCases));

TEST_F(ExplodeCommand, TwoForegroundLayersOnlyShowTheError)
{
    m_host.layerListText = "1 2";
    m_host.polygons.foreground = {1, 2};
    Run();
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].text, "Select only one foreground layer!");
    // No edit may even be opened: the refusal has to come before the mesh is touched.
    EXPECT_TRUE(m_host.editModes.empty());
    EXPECT_TRUE(m_host.dones.empty());
}

namespace {
// Long translations of the two labels: the lines are cut to 63 bytes, never inside a character.
const char* g_curvesLabel = nullptr;
// The hook is a plain function pointer and cannot carry state, so the labels reach it through
// these variables.
const char* g_surfacesLabel = nullptr;
const char* LongLabels(const char* key)
{
    if (std::strcmp(key, "curves exploded") == 0) return g_curvesLabel;
    if (std::strcmp(key, "surfaces exploded") == 0) return g_surfacesLabel;
    return nullptr;
}
std::string Repeat(const char* s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
// Takes the length from the lead byte, then requires that many bytes with the top bits 10 after
// it. 0xE2 >> 4 is 14, so three bytes are expected; a string ending after two of them fails, as
// does one starting on a continuation byte.
bool ValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}
}  // namespace

TEST_F(ExplodeCommand, LongLinesAreCutBetweenCharacters)
{
    struct Case {
        std::string label;
        std::size_t bytes;  // of "0 " and the label as shown
    };
    // The mesh is empty, so each line starts with "0 ", two bytes. In the third row "0 ab" takes 4
    // bytes and 19 characters of 3 bytes reach 61; a twentieth would need 64, over the limit of
    // 63.
    const Case cases[] = {
        {Repeat("\xC3\xA9", 40), 62},             // a 2-byte character on bytes 62 and 63
        {"a" + Repeat("\xE2\x82\xAC", 30), 63},   // a 3-byte character ending on byte 62: kept
        {"ab" + Repeat("\xE2\x82\xAC", 30), 61},  // a 3-byte character over bytes 61 to 63
        {Repeat("\xF0\x9F\x98\x80", 20), 62},     // 4-byte characters
        {Repeat("x", 80), 63},                    // plain text: the full 63 bytes
        {"short", 7},
    };
    for (const Case& c : cases) {
        g_curvesLabel = c.label.c_str();
        g_surfacesLabel = c.label.c_str();
        const LabelLookupFn before = SetLabelLookupHook(&LongLabels);
        Run();
        // Restored ahead of the assertion, because a failing ASSERT leaves the test at once and
        // would keep the hook installed for later tests.
        SetLabelLookupHook(before);
        ASSERT_EQ(m_host.Messages().size(), 1u);
        const std::string full = "0 " + c.label;
        for (const std::string& line : {m_host.Messages()[0].text, m_host.Messages()[0].text2}) {
            EXPECT_EQ(line.size(), c.bytes) << c.label;
            EXPECT_TRUE(ValidUtf8(line)) << c.label;
            // The shown line must be an exact prefix of the full one, with nothing replaced or
            // appended at the cut.
            EXPECT_EQ(full.compare(0, line.size(), line), 0) << c.label;
        }
    }
}
