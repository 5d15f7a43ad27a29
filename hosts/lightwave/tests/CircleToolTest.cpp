// The Circle tool in the headless Modeler: the written NURBS circle and ellipse and what builds
// nothing, the boolean buttons over every kind of selection, the curve booleans against a selected
// square with their cut points, the slice of a selected box, and the mode kept across activations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/tools/UcsBut.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/classic/CircleLwTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/cli/LwWirePng.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
const double kPi = std::acos(-1.0);

void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    int* cell = t->IntDirt();
    ASSERT_NE(cell, nullptr);
    *cell = v;
}
Tag* SnapModeTag()
{
    Opt* opt = g_opt.Obj();
    SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    return s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
}
int IntOf(Tag* t) { return t ? t->Int() : -99; }

// Points along every segment of c, n per segment.
std::vector<V3> Samples(const Cur& c, int n = 4000)
{
    std::vector<V3> out;
    for (int s = 0; s < c.segs.Count(); ++s)
        for (int k = 0; k < n; ++k) {
            const double t = c.segs[s]->StartT() + (c.segs[s]->EndT() - c.segs[s]->StartT()) * k / n;
            V3 q;
            c.segs[s]->CalcPnt(q, t);
            out.push_back(q);
        }
    return out;
}
// The enclosed area of a closed curve in the x, z plane.
double AreaXZ(const Cur& c)
{
    const std::vector<V3> p = Samples(c);
    double a = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const V3& u = p[k];
        const V3& v = p[(k + 1) % p.size()];
        a += u.x * v.z - v.x * u.z;
    }
    return std::fabs(a) / 2;
}
}  // namespace

class CircleToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    st_CircleData* Record(LwToolRun& run) { return static_cast<st_CircleData*>(run.Tool().instance); }
    // Radius mode; the boolean settings; the snap option on, the polygon restriction off.
    void Start(LwToolRun& run, int boolean = 0, int geometry = 0, int snapMode = 1)
    {
        ASSERT_EQ(run.Activate(&Activate_q_CircleTool), 0);
        SetInt(CircOptTag(CircObjOpt::kMode), 0);
        SetInt(PrimOptTag(PrimOpt::kCurBoolean), boolean);
        SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), geometry);
        SetInt(SnapModeTag(), snapMode);
        SetInt(PrimOptTag(PrimOpt::kCurUcsPol), 0);
    }
    // The centre, then the radius point, in the Top view.
    static void Circle(LwToolRun& run, const LwVec3& centre, const LwVec3& radius)
    {
        run.Down(LwEventBuilder::Top(centre, 0.01));
        run.Down(LwEventBuilder::Top(radius, 0.01));
    }
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    // Every live 'CUR2' polygon decoded into out.
    void ReadCurves(Curs& out)
    {
        LwElements back;
        back.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        DynamicArray<int> map;
        map.ReAlloc(back.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        const auto& live = m_host.polygons.Live();
        for (std::size_t k = 0; k < live.size(); ++k)
            if (live[k]->type == kLwTypeCUR2)
                if (Cur* c = back.AcquireNCur2(out.pnts, int(k), map)) out.curs.Move(c, 4);
        m_host.AbortEdit();
    }
    // Every live 'CUR2' polygon decoded.
    std::vector<std::unique_ptr<Cur>> Curves()
    {
        std::vector<std::unique_ptr<Cur>> out;
        LwElements back;
        back.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        DynamicArray<int> map;
        map.ReAlloc(back.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        const auto& live = m_host.polygons.Live();
        for (std::size_t k = 0; k < live.size(); ++k)
            if (live[k]->type == kLwTypeCUR2) out.emplace_back(back.AcquireNCur2(m_points, int(k), map));
        m_host.AbortEdit();
        return out;
    }
    // The square (0,0,0), (2,0,0), (2,0,2), (0,0,2) as a selected closed 'CUR2'.
    void SelectedSquare(const V3& at = V3(0, 0, 0))
    {
        lw_curves::Write(m_host, [&](Points<double>& p, Container<Cur>& c) {
            lw_curves::Polyline(p, c, {at, at + V3(2, 0, 0), at + V3(2, 0, 2), at + V3(0, 0, 2), at});
        });
    }
    void SelectedBox(const LwMeshBuilder::P3& lo, const LwMeshBuilder::P3& hi)
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle f : b.Box(lo, hi)) b.SelectPolygon(f);
    }
    static std::vector<bool> Shown(const st_CircleData& d)
    {
        std::vector<bool> out;
        for (int i = 0; i < AutoBool_cur::kButtons; ++i) {
            const UcsBut* b = d.autoBool.Button(i);
            out.push_back(b && b->m_shown);
        }
        return out;
    }

    LwHost m_host;
    Points<double> m_points;
};

TEST_F(CircleToolTest, ServerTags)
{
    struct Entry {
        const char* text;
        std::uint32_t code;
    };
    const struct {
        int index;
        const char* name;
        Entry tags[4];
    } servers[] = {
        {4,
         "MENU_KALDO5_CircleTool",
         {{"Circle 5.51", 0}, {"KALDO5_Primitives", 0x20000}, {"Circle", 0x10000}, {"", 0}}},
        {7,
         "MENU_KALDO5_ArcSectionTool",
         {{"Arc Section 5.51", 0}, {"KALDO5_Primitives", 0x20000}, {"Arc Section", 0x10000}, {"", 0}}},
    };
    for (const auto& s : servers) {
        EXPECT_STREQ(ServerDesc[s.index].name, s.name);
        const LwTagInfo* t = ServerDesc[s.index].tags;
        ASSERT_NE(t, nullptr) << s.name;
        // The list ends after the button name: no "pol" entry.
        for (int e = 0; e < 4; ++e) {
            EXPECT_STREQ(t[e].text, s.tags[e].text) << s.name << " " << e;
            EXPECT_EQ(t[e].code, s.tags[e].code) << s.name << " " << e;
        }
    }
}

TEST_F(CircleToolTest, OnAnEmptyLayerOneClosedRationalCircle)
{
    LwToolRun run(m_host);
    Start(run);
    Circle(run, {0, 0, 0}, {1, 0, 0});
    st_CircleData* d = Record(run);
    EXPECT_EQ(Shown(*d), std::vector<bool>(AutoBool_cur::kButtons, false));
    // The help leaves the queue alone and gives no text.
    msg.AddMessageToQueue(Messages::kInfo, "kept");
    EXPECT_EQ(run.Help(), nullptr);
    EXPECT_EQ(run.returns.back(), "help null");
    run.End(true);
    run.Done();
    EXPECT_STREQ(msg.GetMessage(), "kept");

    const auto written = OfType(kLwTypeCUR2);
    ASSERT_EQ(written.size(), 1u);
    ASSERT_NE(written[0]->surface, nullptr);
    EXPECT_EQ(written[0]->surface->name, "Nurbs Curve");
    const auto curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_NE(curves[0], nullptr);
    const Cur& c = *curves[0];
    EXPECT_TRUE(c.IsClosed());
    ASSERT_EQ(c.segs.Count(), 4);
    for (int s = 0; s < 4; ++s) {
        const NurbsSegment<double>* seg = dynamic_cast<const NurbsSegment<double>*>(c.segs[s]);
        ASSERT_NE(seg, nullptr) << s;
        EXPECT_EQ(seg->knot.degree, 2) << s;
        ASSERT_EQ(seg->pw.m_count, 3) << s;
        const double weights[3] = {1, 0.7071067811865476, 1};
        const double distances[3] = {1, std::sqrt(2.0), 1};
        for (int k = 0; k < 3; ++k) {
            const Vec4<double>& q = seg->pw.m_array[k];
            EXPECT_NEAR(q.w, weights[k], 1e-12) << s << " " << k;
            const V3 p(q.x / q.w, q.y / q.w, q.z / q.w);
            EXPECT_NEAR(p.Length(), distances[k], 1e-12) << s << " " << k;
            EXPECT_NEAR(p.y, 0, 1e-12) << s << " " << k;
        }
    }
}

TEST_F(CircleToolTest, ZeroRadiiBuildNothingAndTheEllipseFollowsTheToolsAxes)
{
    struct Case {
        const char* what;
        int mode;
        double a, b;
        bool made;
    } cases[] = {
        {"radius 0", 0, 0, 0, false},
        {"ellipse with radius B 0", 3, 2, 0, false},
        {"ellipse 2 by 1", 3, 2, 1, true},
    };
    for (const Case& c : cases) {
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Start(run);
        // Radius 0: the radius point on the centre.
        Circle(run, {0, 0, 0}, c.a == 0 ? LwVec3{0, 0, 0} : LwVec3{1, 0, 0});
        st_CircleData* d = Record(run);
        d->tool->ChangeMode(c.mode);
        d->tool->ChangeRadiusA(c.a);
        d->tool->ChangeRadiusB(c.b);
        d->tool->Refresh();
        d->test = kLwTestUpdate;
        run.Step();
        CSys<double> cs;
        ASSERT_TRUE(d->tool->CalcToolCSys(cs)) << c.what;
        run.End(true);
        run.Done();
        const auto curves = Curves();
        ASSERT_EQ(curves.size(), c.made ? 1u : 0u) << c.what;
        if (!c.made) continue;
        ASSERT_NE(curves[0], nullptr);
        EXPECT_TRUE(curves[0]->IsClosed()) << c.what;
        double worst = 0;
        for (const V3& p : Samples(*curves[0], 64)) {
            const double u = (p - cs.origin).Dot(cs.I) / cs.I.Length2();
            const double v = (p - cs.origin).Dot(cs.J) / cs.J.Length2();
            worst = std::max(worst, std::fabs((u / c.a) * (u / c.a) + (v / c.b) * (v / c.b) - 1));
        }
        EXPECT_LT(worst, 1e-12) << c.what;
    }
}

TEST_F(CircleToolTest, TheSixButtonsOnTheBooleanKind)
{
    LwToolRun run(m_host);
    Start(run);
    st_CircleData* d = Record(run);
    struct Expect {
        const char* text;
        int row, column, value;
    } expected[] = {{"OFF", 1, 1, 0}, {"ADD", 2, 1, 1}, {"SLC", 2, 1, 1},
                    {"SUB", 3, 1, 2}, {"INT", 4, 1, 3}, {"CUT", 5, 1, 4}};
    for (int i = 0; i < AutoBool_cur::kButtons; ++i) {
        const UcsBut* b = d->autoBool.Button(i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(std::string(b->m_text.Text()), expected[i].text);
        EXPECT_EQ(b->m_row, expected[i].row) << expected[i].text;
        EXPECT_EQ(b->m_column, expected[i].column) << expected[i].text;
        EXPECT_EQ(b->m_value, expected[i].value) << expected[i].text;
        EXPECT_EQ(b->m_size, BUTSIZE_25) << expected[i].text;
        EXPECT_EQ(b->m_type, BUTTYPE_CHOICE) << expected[i].text;
        EXPECT_EQ(b->m_tag.Obj(), PrimOptTag(PrimOpt::kCurBoolean)) << expected[i].text;
    }
    run.End(false);
    run.Done();
}

// The kind and the shown buttons after a build, over every selection, snap option and kind: the
// geometry follows the selection (the user's choice stays with both); polygons show "OFF", "SLC",
// and "SUB", "INT" (Top's work plane is a principal one), their kinds "SUB" to "CUT" falling to
// "SLC" with the snap option off, "CUT" to "OFF" with it on; nothing selected hides every button
// and turns the kind off.
TEST_F(CircleToolTest, ButtonsAndKindOverEverySelection)
{
    enum Layer { kNothing, kPolygons, kCurves, kBoth };
    // The geometry preset before the build: curves (0) or polygons (1).
    const struct {
        int layer, preset;
    } layers[] = {{kNothing, 1}, {kPolygons, 1}, {kCurves, 1}, {kBoth, 1}, {kBoth, 0}};
    for (const auto& l : layers)
        for (int snap : {0, 1})
            for (int kind = 0; kind <= 4; ++kind) {
                const int layer = l.layer, preset = l.preset;
                m_host.polygons.Clear();
                if (layer == kPolygons || layer == kBoth) SelectedBox({10, 0, 10}, {12, 1, 12});
                if (layer == kCurves || layer == kBoth) SelectedSquare(V3(-10, 0, -10));
                LwToolRun run(m_host);
                Start(run, kind, preset, snap);
                Circle(run, {0, 0, 0}, {1, 0, 0});
                st_CircleData* d = Record(run);
                int wantKind = kind;
                const int wantGeometry = layer == kCurves ? 0 : preset;
                //                      OFF    ADD    SLC    SUB    INT    CUT
                std::vector<bool> shown(6, false);
                if (layer == kNothing) {
                    wantKind = 0;
                } else if (wantGeometry == 0) {
                    shown = {true, true, false, true, true, true};
                } else {
                    if (snap != 0 && kind == 4) wantKind = 0;
                    if (snap == 0 && kind >= 2) wantKind = 1;
                    shown = {true, false, true, true, true, false};
                }
                const std::string what = "layer " + std::to_string(layer) + " snap " + std::to_string(snap) + " kind " +
                                         std::to_string(kind) + " preset " + std::to_string(preset);
                EXPECT_EQ(IntOf(PrimOptTag(PrimOpt::kCurBoolean)), wantKind) << what;
                if (layer != kNothing) {
                    EXPECT_EQ(IntOf(PrimOptTag(PrimOpt::kCurPolBoolean)), wantGeometry) << what;
                }
                EXPECT_EQ(Shown(*d), shown) << what;
                run.End(false);
                run.Done();
            }
}

// The curve boolean writes the pieces between the crossings: "ADD" and "SUB" keep the outline's
// pieces (joined here into one closed curve), "INT" keeps every piece of both, of which the two
// inside both the square and the disc close the lens. The square's own curve is replaced.
TEST_F(CircleToolTest, CurveBooleansWithASelectedSquare)
{
    const double quarter = kPi / 8;  // the half of the disc inside the square
    struct Case {
        const char* what;
        int kind;
        double area;
        bool cuts;
    } cases[] = {
        {"ADD", 1, 4 + quarter, false},
        {"SUB", 2, 4 - quarter, false},
        {"INT", 3, quarter, true},
    };
    EXPECT_NEAR(4 + quarter, 4.392699081698725, 1e-15);
    EXPECT_NEAR(4 - quarter, 3.607300918301276, 1e-15);
    EXPECT_NEAR(quarter, 0.39269908169872414, 1e-15);
    const auto inLens = [](const V3& p) {
        return p.x > -1e-9 && p.x < 2 + 1e-9 && p.z > -1e-9 && p.z < 2 + 1e-9 &&
               std::hypot(p.x - 2, p.z - 1) < 0.5 + 1e-9;
    };
    for (const Case& c : cases) {
        m_host.polygons.Clear();
        SelectedSquare();
        const LwCorePolygon* square = OfType(kLwTypeCUR2).at(0);
        LwToolRun run(m_host);
        Start(run, c.kind, 0);
        Circle(run, {2, 0, 1}, {2.5, 0, 1});
        std::vector<V3> cuts;
        for (int k = 0; k < circ_cuts.m_count; ++k) cuts.push_back(circ_cuts.m_array[k]);
        if (c.cuts) {
            ASSERT_EQ(cuts.size(), 2u) << c.what;
            for (const V3& want : {V3(2, 0, 0.5), V3(2, 0, 1.5)}) {
                bool found = false;
                for (const V3& p : cuts) found = found || (p - want).Length() < 1e-9;
                EXPECT_TRUE(found) << c.what << " " << want.z;
            }
            // The draw marks both cut points.
            LwRecWireDraw draw;
            draw.access.axis = kLwAxisTop;
            draw.access.pxScale = 0.01;
            run.Draw(draw);
            for (const V3& want : cuts) {
                bool marked = false;
                for (const LwRecWireDraw::Call& k : draw.calls)
                    if (k.primitive == LwRecWireDraw::Circle)
                        marked = marked || (V3(k.pos[0], k.pos[1], k.pos[2]) - want).Length() < 1e-6;
                EXPECT_TRUE(marked) << c.what << " " << want.z;
            }
        } else {
            EXPECT_TRUE(cuts.empty()) << c.what;
        }
        run.End(true);
        run.Done();
        for (const LwCorePolygon* p : OfType(kLwTypeCUR2)) EXPECT_NE(p, square) << c.what << ": the square replaced";
        Curs pieces;
        ReadCurves(pieces);
        if (c.kind == 3) {
            // Only the pieces inside both outlines.
            DynamicArray<int> outside;
            for (int i = 0; i < pieces.curs.Count(); ++i) {
                bool inside = true;
                for (const V3& p : Samples(*pieces.curs[i], 16)) inside = inside && inLens(p);
                if (!inside) outside.Add(i, 4);
            }
            pieces.curs.Delete(outside);
        }
        pieces.Join(1e-6);
        ASSERT_EQ(pieces.curs.Count(), 1) << c.what;
        EXPECT_TRUE(pieces.curs[0]->IsClosed()) << c.what;
        EXPECT_NEAR(AreaXZ(*pieces.curs[0]), c.area, 1e-6) << c.what;
    }
}

// The Top view of the "INT" draw, rasterised (pixel 0.01 about (2, 0, 1)): the marks the boolean's
// guides add are black pixels about the images of the two cut points and nowhere else.
TEST_F(CircleToolTest, TheTopViewMarksTheCutPoints)
{
    SelectedSquare();
    LwToolRun run(m_host);
    Start(run, 3, 0);
    Circle(run, {2, 0, 1}, {2.5, 0, 1});
    ASSERT_EQ(circ_cuts.m_count, 2);
    // The same draw without the cut points: what differs is the guides' doing.
    const auto calls = [&](std::vector<LwWireCall>& out) {
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        for (const LwRecWireDraw::Call& k : draw.calls) {
            LwWireCall c{};
            c.primitive = LwWireCall::Primitive(k.primitive);
            for (int i = 0; i < 3; ++i) c.pos[i] = k.pos[i];
            c.value = k.value;
            c.radius = k.radius;
            c.text = k.text;
            out.push_back(c);
        }
    };
    std::vector<LwWireCall> all, withoutMarks;
    calls(all);
    circ_cuts.m_count = 0;
    calls(withoutMarks);
    run.End(false);
    run.Done();
    double radius = 0;
    for (const LwWireCall& c : all)
        if (c.primitive == LwWireCall::Circle) radius = std::max(radius, c.radius);
    const int w = 400, h = 300;
    const double centre[3] = {2, 0, 1};
    LwWireImage a, b;
    ASSERT_TRUE(RasteriseWire(all, kLwAxisTop, 0.01, centre, w, h, a));
    ASSERT_TRUE(RasteriseWire(withoutMarks, kLwAxisTop, 0.01, centre, w, h, b));
    // Image of a world point: right +X, up +Z.
    const V3 cuts[2] = {V3(2, 0, 0.5), V3(2, 0, 1.5)};
    const double reach = radius / 0.01 + 3;  // the mark's radius in pixels and the pen
    int near[2] = {0, 0}, elsewhere = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = 3 * (std::size_t(y) * w + x);
            if (a.rgb[i] == b.rgb[i] && a.rgb[i + 1] == b.rgb[i + 1] && a.rgb[i + 2] == b.rgb[i + 2]) continue;
            EXPECT_EQ(a.rgb[i] + a.rgb[i + 1] + a.rgb[i + 2], 0) << x << " " << y << ": not black";
            bool close = false;
            for (int k = 0; k < 2; ++k) {
                const double px = w / 2.0 + (cuts[k].x - centre[0]) / 0.01;
                const double py = h / 2.0 - (cuts[k].z - centre[2]) / 0.01;
                if (std::hypot(x + 0.5 - px, y + 0.5 - py) <= reach) close = true, ++near[k];
            }
            if (!close) ++elsewhere;
        }
    EXPECT_GT(near[0], 0);
    EXPECT_GT(near[1], 0);
    EXPECT_EQ(elsewhere, 0);
}

// "SLC" without the polygon restriction splits the selected box's faces along the circle swept
// through it (frozen with "FreezeErr" 0.05): the box stays one closed shell of 4, its top and
// bottom faces each cut into the ring and the disc, the disc between the inscribed 8-gon and the
// circle.
TEST_F(CircleToolTest, SlcSplitsTheSelectedBoxsFacesAlongTheFrozenCircle)
{
    SelectedBox({1, -1, 0}, {3, 0, 2});
    LwToolRun run(m_host);
    Start(run, 1, 1);
    Circle(run, {2, 0, 1}, {2.5, 0, 1});
    run.End(true);
    run.Done();
    std::vector<std::vector<V3>> faces;
    for (const LwCorePolygon* p : OfType(LwMeshBuilder::kFace)) {
        std::vector<V3> loop;
        for (LwPntID id : p->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
        }
        faces.push_back(loop);
    }
    const MeshReport r = CheckMesh(FacesOf(faces));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_TRUE(r.Outward()) << r.Text();
    EXPECT_NEAR(r.volume, 4.0, 1e-9);
    int discs = 0;
    for (const auto& f : faces) {
        bool onCircle = true;
        for (const V3& v : f) onCircle = onCircle && std::fabs(std::hypot(v.x - 2, v.z - 1) - 0.5) < 1e-6;
        if (!onCircle) continue;
        ++discs;
        V3 n(0, 0, 0);
        for (std::size_t k = 0; k < f.size(); ++k) n += f[k].Cross(f[(k + 1) % f.size()]);
        const double area = std::fabs(n.y) / 2;
        EXPECT_GE(area, 0.7071067811865476 - 1e-12);
        EXPECT_LE(area, kPi / 4);
    }
    EXPECT_EQ(discs, 2);
}

// "SUB" and "INT" of the circle swept through the selected box: closed, outward, the frozen disc's
// prism taken away and kept, the two adding up to the box.
TEST_F(CircleToolTest, SubAndIntOfTheSweptCircleAddUpToTheBox)
{
    double volumes[2] = {0, 0};
    for (int kind : {2, 3}) {
        m_host.polygons.Clear();
        SelectedBox({1, -1, 0}, {3, 0, 2});
        LwToolRun run(m_host);
        Start(run, kind, 1);
        Circle(run, {2, 0, 1}, {2.5, 0, 1});
        run.End(true);
        run.Done();
        std::vector<std::vector<V3>> faces;
        for (const LwCorePolygon* p : OfType(LwMeshBuilder::kFace)) {
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            faces.push_back(loop);
        }
        const MeshReport r = CheckMesh(FacesOf(faces));
        EXPECT_TRUE(r.Closed()) << kind << " " << r.Text();
        EXPECT_TRUE(r.Outward()) << kind << " " << r.Text();
        volumes[kind - 2] = r.volume;
    }
    EXPECT_GE(volumes[1], 0.7071067811865476 - 1e-9);
    EXPECT_LE(volumes[1], kPi / 4);
    EXPECT_NEAR(volumes[0] + volumes[1], 4.0, 1e-9);
}

TEST_F(CircleToolTest, TheModeStaysForTheNextActivation)
{
    {
        LwToolRun run(m_host);
        Start(run);
        Record(run)->tool->ChangeMode(3);
        run.End(false);
        run.Done();
    }
    // The file holds it: the cell cleared in memory comes back from the tree file.
    SetInt(CircOptTag(CircObjOpt::kMode), 0);
    ASSERT_TRUE(LoadOptions(options, g_opt));
    EXPECT_EQ(IntOf(CircOptTag(CircObjOpt::kMode)), 3);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CircleTool), 0);
    EXPECT_EQ(Record(run)->tool->ModeValue(), 3);
    run.End(false);
    run.Done();
}
