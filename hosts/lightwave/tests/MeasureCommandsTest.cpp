// The area and volume command and the length command in the headless Modeler: their one
// information message over boxes, quads, n-gons and curves in four unit settings, the mesh left
// as it was, and the refused edit.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation_cells/UnitsData.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

// Checks the texts that the area and volume command and the length command report for known
// shapes, and that measuring leaves the mesh alone. Tests build a shape in a fresh host, select
// it, set the units, and compare the two lines that Run returns. The units live in the global
// options and not in a host, so they carry over from one Fresh to the next until SetUnits changes
// them. The analyze and area tools are run as well, with extreme option values, and a hash over
// seeded meshes guards the printed digits.
int Activate_q_AreaVolume(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_Length(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_AnalyzeTool(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_AreaTool(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using P3 = LwMeshBuilder::P3;

UnitsData* UnitsSetting()
{
    // Walks from the global options object down to its units cell. A missing link or a cell of
    // another type gives null, which SetUnits turns into a test failure.
    Opt* opt = g_opt.Obj();
    Tag* global = opt ? opt->TagValueAt(Opt::kGlobal) : nullptr;
    HCell* g = global ? dynamic_cast<HCell*>(global->Value()) : nullptr;
    Tag* units = g ? g->TagValueAt(GlobalOpt::kUnits) : nullptr;
    return units ? dynamic_cast<UnitsData*>(units->Value()) : nullptr;
}

// One unit setting with the two texts expected under it. The seeded test reuses it for the setting
// alone and leaves the texts empty.
struct UnitCase {
    int system, digits;
    const char *area, *volume;
};
}  // namespace

class MeasureCommands : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        Fresh();
    }
    // A new empty host made current (the earlier ones stay alive until the test ends).
    LwHost& Fresh()
    {
        // Held by unique_ptr so that a host keeps its address when the vector grows; references
        // handed out earlier stay good.
        m_hosts.push_back(std::make_unique<LwHost>());
        m_hosts.back()->MakeCurrent();
        return *m_hosts.back();
    }
    // Needs at least one host, which SetUp provides.
    LwHost& H() { return *m_hosts.back(); }
    void SetUnits(int system, int digits)
    {
        UnitsData* u = UnitsSetting();
        ASSERT_NE(u, nullptr);
        // Tag 0 holds the unit system and tag 1 the number of digits. Both are written in place,
        // past any setter.
        dynamic_cast<ec_DistUnits*>(u->TagValueAt(0)->Value())->IntM() = system;
        *dynamic_cast<IntCell*>(u->TagValueAt(1)->Value())->IntM() = digits;
        // Reads the values back through the accessors. The hostile test relies on this too: even
        // INT_MIN has to come back as given, not clamped.
        ASSERT_EQ(u->System(), system);
        ASSERT_EQ(u->Digits(), digits);
    }
    void SelectAll(std::uint32_t type)
    {
        // Adds to the selection and clears nothing, so it can be used beside shapes that are
        // already selected.
        LwMeshBuilder b(H().polygons);
        for (LwPolygonHandle h : H().polygons.Polygons(type)) b.SelectPolygon(h);
    }
    // The command's one information message as its two lines ("<none>" unless exactly one), the
    // edit done with no error and no selection change, the mesh unchanged.
    std::vector<std::string> Run(LwActivateFunc f)
    {
        const std::string before = LwHost::ObjText(H().polygons);
        const auto points = H().polygons.LivePoints();
        const auto faces = H().polygons.Polygons(kLwTypeFACE);
        H().ClearLogs();
        H().dones.clear();
        H().editModes.clear();
        LwToolRun run(H());
        EXPECT_EQ(run.Command(f), 0);
        EXPECT_EQ(LwHost::ObjText(H().polygons), before);
        // Equal text is not enough: a polygon removed and written again the same would print alike
        // but get a new handle, so points and faces are compared by handle as well.
        EXPECT_EQ(H().polygons.LivePoints(), points);
        EXPECT_EQ(H().polygons.Polygons(kLwTypeFACE), faces);
        // Exactly one edit was begun, and on the user's selection.
        EXPECT_EQ(H().editModes, std::vector<int>{kLwEditSelUser});
        EXPECT_EQ(H().dones.size(), 1u);
        // The count above is an EXPECT and lets the run go on, so an empty list must not be
        // indexed.
        if (!H().dones.empty()) {
            EXPECT_EQ(H().dones[0].error, kLwEditOk);
            EXPECT_EQ(H().dones[0].selFlags, 0);
        }
        // No message, several, or one of another kind all give the same marker, which matches none
        // of the expected texts and so fails in the caller with its shape named.
        if (H().Messages().size() != 1 || H().Messages()[0].kind != LwHost::Info) return {"<none>"};
        return {H().Messages()[0].text, H().Messages()[0].text2};
    }
    std::vector<std::unique_ptr<LwHost>> m_hosts;
};

TEST_F(MeasureCommands, ClosedCubeOfSideTwoInFourUnitSettings)
{
    LwMeshBuilder(H().polygons).Box({3, -1, 5}, {5, 1, 7});
    SelectAll(kLwTypeFACE);
    // Six faces of 4 make 24 and the volume is 8. In feet that is 24 * 10.7639 = 258.33 and 8 *
    // 35.3147 = 282.52, so -1 digits shows five significant figures here. The last volume,
    // 8000000000, does not fit in 32 bits.
    const UnitCase cases[] = {{0, 2, "24.00[m2]", "8.00[m3]"},
                              {4, 1, "24.0[m2]", "8.0[m3]"},
                              {1, -1, "258.33[ft2]", "282.52[ft3]"},
                              {7, 0, "24000000[mm2]", "8000000000[mm3]"}};
    for (const UnitCase& c : cases) {
        SetUnits(c.system, c.digits);
        EXPECT_EQ(Run(&Activate_q_AreaVolume), (std::vector<std::string>{c.area, c.volume})) << c.system;
    }
}

TEST_F(MeasureCommands, TheVolumeIsSignedByTheWinding)
{
    // Outward by testing/scene's check, then every face reversed.
    for (bool inward : {false, true}) {
        LwHost& host = Fresh();
        LwMeshBuilder(host.polygons).Box({0, 0, 0}, {2, 2, 2}, inward);
        SelectAll(kLwTypeFACE);
        // Copies the faces out so that a checker independent of the command can confirm which way
        // the box is turned before the sign is compared.
        std::vector<std::vector<Vec3<double>>> faces;
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) {
            faces.emplace_back();
            for (int i : h->points) {
                const LwCorePoint* p = host.polygons.Point(i);
                faces.back().push_back(Vec3<double>(p->xyz[0], p->xyz[1], p->xyz[2]));
            }
        }
        EXPECT_EQ(CheckMesh(FacesOf(faces)).Outward(), !inward);
        // The area is the same both ways; just the volume changes sign.
        EXPECT_EQ(Run(&Activate_q_AreaVolume),
                  (std::vector<std::string>{"24.00[m2]", inward ? "-8.00[m3]" : "8.00[m3]"}));
    }
}

TEST_F(MeasureCommands, OpenQuadsNGonsAndSeveralParts)
{
    // The builders are plain function pointers, so the lambdas below must not capture anything.
    struct Shape {
        const char* what;
        void (*make)(LwMeshBuilder&);
        const char *area, *volume;
    };
    // Areas add up over the parts: 6 * 1 + 6 * 4 = 30 for the two cubes, with volume 1 + 8 = 9.
    // One open part is enough to lose the volume of the whole selection: the cube with a quad
    // still gives 24 + 1 = 25 for the area, but no volume.
    const Shape shapes[] = {
        {"open quad", [](LwMeshBuilder& b) { b.Grid(1, 1); }, "1.00[m2]", "Volume Error!"},
        {"cubes of side 1 and 2",
         [](LwMeshBuilder& b) {
             b.Box({0, 0, 0}, {1, 1, 1});
             b.Box({5, 5, 5}, {7, 7, 7});
         },
         "30.00[m2]", "9.00[m3]"},
        {"hexagon of radius 1",
         [](LwMeshBuilder& b) {
             std::vector<P3> hex;
             for (int k = 0; k < 6; ++k) hex.push_back({std::cos(k * M_PI / 3), std::sin(k * M_PI / 3), 0});
             b.PolygonAt(kLwTypeFACE, hex);
         },
         "2.60[m2]", "Volume Error!"},
        {"a cube and an open quad",
         [](LwMeshBuilder& b) {
             b.Box({0, 0, 0}, {2, 2, 2});
             b.PolygonAt(kLwTypeFACE, {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}});
         },
         "25.00[m2]", "Volume Error!"},
    };
    SetUnits(0, 2);
    for (const Shape& s : shapes) {
        Fresh();
        LwMeshBuilder b(H().polygons);
        s.make(b);
        SelectAll(kLwTypeFACE);
        EXPECT_EQ(Run(&Activate_q_AreaVolume), (std::vector<std::string>{s.area, s.volume})) << s.what;
    }
}

TEST_F(MeasureCommands, NothingSelectedGivesZeroAndARefusedEditNothing)
{
    LwMeshBuilder(H().polygons).Box({0, 0, 0}, {2, 2, 2});
    // The box exists but is not selected. A zero result is printed in nanometres, not in metres.
    EXPECT_EQ(Run(&Activate_q_AreaVolume), (std::vector<std::string>{"0.00[nm2]", "0.00[nm3]"}));
    EXPECT_EQ(Run(&Activate_q_Length), (std::vector<std::string>{"0.00[nm]", ""}));
    // LightWave's own curves are not among the curves the curve set reads.
    {
        LwMeshBuilder b(H().polygons);
        b.SelectPolygon(b.Curve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    }
    EXPECT_EQ(Run(&Activate_q_Length), (std::vector<std::string>{"0.00[nm]", ""}));
    // When the host will not open an edit, the commands end quietly: still 0, and no message.
    H().refuseEditBegin = true;
    for (LwActivateFunc f : {&Activate_q_AreaVolume, &Activate_q_Length}) {
        H().ClearLogs();
        LwToolRun run(H());
        EXPECT_EQ(run.Command(f), 0);
        EXPECT_TRUE(H().Messages().empty());
    }
    // This host still refuses edits, and a refused edit returns 0, so the 1 here comes from the
    // version check alone.
    LwToolRun run(H());
    EXPECT_EQ(run.Command(&Activate_q_AreaVolume, 2), 1);
    EXPECT_EQ(run.Command(&Activate_q_Length, 4), 1);
}

TEST_F(MeasureCommands, LengthOfSegmentsSquaresAndCircles)
{
    using lw_curves::V3;
    struct Case {
        const char* what;
        void (*make)(Points<double>&, Container<Cur>&);
        const char* text;
    };
    const Case cases[] = {
        {"unit segment",
         [](Points<double>& p, Container<Cur>& c) {
             lw_curves::Polyline(p, c, {V3(0, 0, 0), V3(1, 0, 0)});
         },
         "1.00[m]"},
        {"closed unit square",
         [](Points<double>& p, Container<Cur>& c) {
             // The first corner is given again at the end to close the square; without it the
             // length would be 3.
             lw_curves::Polyline(p, c, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 0)});
         },
         "4.00[m]"},
        {"circle of radius 1", [](Points<double>& p, Container<Cur>& c) { lw_curves::Circle(p, c, 1.0); }, "6.28[m]"},
    };
    SetUnits(0, 2);
    for (const Case& k : cases) {
        Fresh();
        lw_curves::Write(H(), k.make);
        // Guards the comparison below: with no curves written the command would report zero, and
        // the failure would look like a measuring error.
        ASSERT_FALSE(H().polygons.Polygons(kLwTypeCUR2).empty()) << k.what;
        EXPECT_EQ(Run(&Activate_q_Length), (std::vector<std::string>{k.text, ""})) << k.what;
    }
    SetUnits(1, -1);
    Fresh();
    // The unit segment again, in feet with -1 digits: 1 / 0.3048 = 3.2808.
    lw_curves::Write(H(), cases[0].make);
    EXPECT_EQ(Run(&Activate_q_Length), (std::vector<std::string>{"3.2808[ft]", ""}));
}

// Every option the measuring tools and commands read set to a hostile value: each runs once (a
// click and a draw for the tools) under the sanitizers without a report.
TEST_F(MeasureCommands, HostileOptionsRunEveryToolAndCommand)
{
    // Zero, a negative, a number past the end of small option lists, and both ends of int, where
    // negating or adding one would overflow.
    for (int v : {0, -1, 99, INT_MAX, INT_MIN}) {
        LwHost& host = Fresh();
        LwMeshBuilder(host.polygons).Box({0, 0, 0}, {1, 1, 1});
        SelectAll(kLwTypeFACE);
        lw_curves::Write(host, [](Points<double>& p, Container<Cur>& c) {
            lw_curves::Polyline(p, c, {lw_curves::V3(2, 0, 0), lw_curves::V3(3, 0, 0)});
        });
        // Used twice: before the commands, and again after a tool is activated, so that the click
        // and the draw see v whatever activation did to the options.
        const auto hostile = [v] {
            options->analyzeShowProblem = v;
            options->areaSketchColorMode = v;
            options->areaMode = v;
            options->measureSketchColor = v;
            options->snapOptions.snapThresholdPix = v;
        };
        SetUnits(v, v);
        hostile();
        for (LwActivateFunc f : {&Activate_q_AreaVolume, &Activate_q_Length}) {
            LwToolRun run(host);
            EXPECT_EQ(run.Command(f), 0) << v;
            // Even with useless units the command has to report once. The logs are then cleared so
            // the next command's count starts at zero.
            ASSERT_EQ(host.Messages().size(), 1u) << v;
            host.ClearLogs();
        }
        for (LwActivateFunc f : {&Activate_q_AnalyzeTool, &Activate_q_AreaTool}) {
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(f), 0) << v;
            hostile();
            run.Down("Perspective", {0.5, 0.5, 1});
            run.Help();
            LwRecWireDraw draw;
            run.Draw(draw);
            // The box and the view are ordinary, so a NaN among the drawn coordinates could come
            // just from the options.
            EXPECT_FALSE(draw.AnyNaN()) << v;
            run.End(true);
            run.Done();
        }
    }
}

// The area and volume texts at six digits over seeded selections (boxes either way round, a box
// with an inward box in it, a star n-gon, a bent open strip, two-point lines, a triangle with a
// repeated corner, some faces left out) hash to the values they had when the command was first
// written: a faster measuring keeps every text it prints.
TEST_F(MeasureCommands, SeededSelectionsHashAsBefore)
{
    LwBytesHash hash;
    LwSeeded draws{151};
    const auto next = [&draws](int n) { return draws.Below(n); };
    // Spreads positions over about -10 to 10: a draw of 0 gives -10.03 and 10000 gives 0. Dividing
    // by 997 yields values with no short decimal form, so the six printed digits are put to use.
    const auto coord = [&] { return double(next(20000) - 10000) / 997.0; };
    int errors = 0, closed = 0;
    for (int mesh = 0; mesh < 40; ++mesh) {
        LwHost& host = Fresh();
        LwMeshBuilder b(host.polygons);
        // Open pieces in every third selection only, so that most selections close.
        const int kinds = (1 + next(63)) & (mesh % 3 == 0 ? 63 : 51);
        // The mask 51 is 32 + 16 + 2 + 1, so two meshes in three lose bits 4 and 8, the star and
        // the strip. A draw of 11 makes 12, which masks to 0 and leaves the mesh empty; the
        // command must cope with that as well.
        if (kinds & 1) {
            // Drawn into named values, one after the other. As arguments of a single call their
            // order would be up to the compiler, and the hash would differ between builds.
            const double x = coord(), y = coord(), z = coord();
            const double w = 0.1 + double(next(500)) / 77.0;
            const bool inward = next(2) == 1;
            b.Box({x, y, z}, {x + w, y + 0.5 * w, z + 1.5 * w}, inward);
        }
        if (kinds & 2) {
            // A hollow: the inner box faces inwards.
            const double x = coord(), y = coord(), z = coord();
            // The outer box holds 4 * 5 * 6 = 120 and the inner one, wound the other way, counts
            // as -6.
            b.Box({x, y, z}, {x + 4, y + 5, z + 6});
            b.Box({x + 1, y + 1, z + 1}, {x + 2, y + 3, z + 4}, true);
        }
        if (kinds & 4) {
            // A planar star, turned about x.
            const int n = 5 + next(6);
            const double turn = double(next(628)) / 100.0;
            std::vector<P3> star;
            for (int k = 0; k < 2 * n; ++k) {
                // Even corners are tips at radius 1 to 3, odd ones notches below 0.9, so the
                // outline is concave at the notches.
                const double r = k % 2 ? 0.4 + double(next(50)) / 100.0 : 1.0 + double(next(100)) / 50.0;
                const double a = M_PI * k / n, py = r * std::sin(a);
                // A flat outline in x and y, rotated about x by turn; the star stays planar but no
                // longer lies in a coordinate plane.
                star.push_back({r * std::cos(a), py * std::cos(turn), py * std::sin(turn)});
            }
            b.PolygonAt(kLwTypeFACE, star);
        }
        if (kinds & 8) {
            // An open strip of bent quads.
            const int n = 2 + next(6);
            std::vector<int> lo, hi;
            for (int k = 0; k <= n; ++k) {
                const double h = double(next(100)) / 40.0;
                // The two rails are raised by h and -h, which bends the quads out of plane.
                // Neighbouring quads share these points, so the strip is one connected piece.
                lo.push_back(b.Point({double(k), 0, h}));
                hi.push_back(b.Point({double(k), 1, -h}));
            }
            for (int k = 0; k < n; ++k) b.Polygon(kLwTypeFACE, {lo[k], lo[k + 1], hi[k + 1], hi[k]});
        }
        // A face of two corners has no area. Bit 16 survives the mask, so such lines also turn up
        // beside closed boxes.
        if (kinds & 16) b.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {3, 4, 5}});
        // Comes with the strip on the same bit, and so in every third mesh at most. Corner q is
        // listed twice in a row, giving an edge of length zero.
        if (kinds & 8) {
            const int p = b.Point({1, 2, 3}), q = b.Point({4, 2, 1}), r = b.Point({0, 5, 2});
            b.Polygon(kLwTypeFACE, {p, q, q, r});
        }
        if (kinds & 32) {
            // A closed tetrahedron.
            const double s = 0.5 + double(next(300)) / 100.0;
            // The four faces below run along each shared edge once in either direction, which is
            // what makes the solid closed and evenly wound.
            const int o = b.Point({0, 0, 0}), x = b.Point({s, 0, 0}), y = b.Point({0, s, 0}), z = b.Point({0, 0, s});
            b.Polygon(kLwTypeFACE, {o, y, x});
            b.Polygon(kLwTypeFACE, {o, x, z});
            b.Polygon(kLwTypeFACE, {o, z, y});
            b.Polygon(kLwTypeFACE, {x, y, z});
        }
        // In every fifth mesh about one face in twelve is left unselected, which can open a closed
        // box. The draw happens in those meshes alone, because of the short-circuit.
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE))
            if (mesh % 5 != 4 || next(12) != 0) b.SelectPolygon(h);
        // Each selection is measured twice, in metres and in feet, so the 40 meshes give 80
        // results.
        for (const UnitCase& c : {UnitCase{0, 6, "", ""}, UnitCase{1, 6, "", ""}}) {
            SetUnits(c.system, c.digits);
            const std::vector<std::string> lines = Run(&Activate_q_AreaVolume);
            for (const std::string& line : lines) hash.Add(line);
            // Adds 0 or 1. The check on the size comes first, since a run without its message
            // returns a single line.
            errors += lines.size() == 2 && lines[1] == "Volume Error!";
            closed += lines.size() == 2 && lines[1] != "Volume Error!";
        }
    }
    // Both outcomes must turn up often enough, or the hash would say little about one of them.
    EXPECT_GT(errors, 20);
    EXPECT_GT(closed, 10);
    // Depends on the order of the draws as much as on the measuring: a shape added or moved above
    // changes it although no printed text is wrong.
    EXPECT_EQ(hash.h, 8031298894538808132ull);
}
