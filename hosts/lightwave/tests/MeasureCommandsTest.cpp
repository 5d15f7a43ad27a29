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
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

int Activate_q_AreaVolume(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_Length(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_AnalyzeTool(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_AreaTool(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using P3 = LwMeshBuilder::P3;

UnitsData* UnitsSetting()
{
    Opt* opt = g_opt.Obj();
    Tag* global = opt ? opt->TagValueAt(Opt::kGlobal) : nullptr;
    HCell* g = global ? dynamic_cast<HCell*>(global->Value()) : nullptr;
    Tag* units = g ? g->TagValueAt(GlobalOpt::kUnits) : nullptr;
    return units ? dynamic_cast<UnitsData*>(units->Value()) : nullptr;
}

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
        m_hosts.push_back(std::make_unique<LwHost>());
        m_hosts.back()->MakeCurrent();
        return *m_hosts.back();
    }
    LwHost& H() { return *m_hosts.back(); }
    void SetUnits(int system, int digits)
    {
        UnitsData* u = UnitsSetting();
        ASSERT_NE(u, nullptr);
        dynamic_cast<ec_DistUnits*>(u->TagValueAt(0)->Value())->IntM() = system;
        *dynamic_cast<IntCell*>(u->TagValueAt(1)->Value())->IntM() = digits;
        ASSERT_EQ(u->System(), system);
        ASSERT_EQ(u->Digits(), digits);
    }
    void SelectAll(std::uint32_t type)
    {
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
        EXPECT_EQ(H().polygons.LivePoints(), points);
        EXPECT_EQ(H().polygons.Polygons(kLwTypeFACE), faces);
        EXPECT_EQ(H().editModes, std::vector<int>{kLwEditSelUser});
        EXPECT_EQ(H().dones.size(), 1u);
        if (!H().dones.empty()) {
            EXPECT_EQ(H().dones[0].error, kLwEditOk);
            EXPECT_EQ(H().dones[0].selFlags, 0);
        }
        if (H().Messages().size() != 1 || H().Messages()[0].kind != LwHost::Info) return {"<none>"};
        return {H().Messages()[0].text, H().Messages()[0].text2};
    }
    std::vector<std::unique_ptr<LwHost>> m_hosts;
};

TEST_F(MeasureCommands, ClosedCubeOfSideTwoInFourUnitSettings)
{
    LwMeshBuilder(H().polygons).Box({3, -1, 5}, {5, 1, 7});
    SelectAll(kLwTypeFACE);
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
        std::vector<std::vector<Vec3<double>>> faces;
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) {
            faces.emplace_back();
            for (int i : h->points) {
                const LwCorePoint* p = host.polygons.Point(i);
                faces.back().push_back(Vec3<double>(p->xyz[0], p->xyz[1], p->xyz[2]));
            }
        }
        EXPECT_EQ(CheckMesh(FacesOf(faces)).Outward(), !inward);
        EXPECT_EQ(Run(&Activate_q_AreaVolume),
                  (std::vector<std::string>{"24.00[m2]", inward ? "-8.00[m3]" : "8.00[m3]"}));
    }
}

TEST_F(MeasureCommands, OpenQuadsNGonsAndSeveralParts)
{
    struct Shape {
        const char* what;
        void (*make)(LwMeshBuilder&);
        const char *area, *volume;
    };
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
    EXPECT_EQ(Run(&Activate_q_AreaVolume), (std::vector<std::string>{"0.00[nm2]", "0.00[nm3]"}));
    EXPECT_EQ(Run(&Activate_q_Length), (std::vector<std::string>{"0.00[nm]", ""}));
    // LightWave's own curves are not among the curves the curve set reads.
    {
        LwMeshBuilder b(H().polygons);
        b.SelectPolygon(b.Curve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    }
    EXPECT_EQ(Run(&Activate_q_Length), (std::vector<std::string>{"0.00[nm]", ""}));
    H().refuseEditBegin = true;
    for (LwActivateFunc f : {&Activate_q_AreaVolume, &Activate_q_Length}) {
        H().ClearLogs();
        LwToolRun run(H());
        EXPECT_EQ(run.Command(f), 0);
        EXPECT_TRUE(H().Messages().empty());
    }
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
             lw_curves::Polyline(p, c, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 0)});
         },
         "4.00[m]"},
        {"circle of radius 1", [](Points<double>& p, Container<Cur>& c) { lw_curves::Circle(p, c, 1.0); }, "6.28[m]"},
    };
    SetUnits(0, 2);
    for (const Case& k : cases) {
        Fresh();
        lw_curves::Write(H(), k.make);
        ASSERT_FALSE(H().polygons.Polygons(kLwTypeCUR2).empty()) << k.what;
        EXPECT_EQ(Run(&Activate_q_Length), (std::vector<std::string>{k.text, ""})) << k.what;
    }
    SetUnits(1, -1);
    Fresh();
    lw_curves::Write(H(), cases[0].make);
    EXPECT_EQ(Run(&Activate_q_Length), (std::vector<std::string>{"3.2808[ft]", ""}));
}

// Every option the measuring tools and commands read set to a hostile value: each runs once (a
// click and a draw for the tools) under the sanitizers without a report.
TEST_F(MeasureCommands, HostileOptionsRunEveryToolAndCommand)
{
    for (int v : {0, -1, 99, INT_MAX, INT_MIN}) {
        LwHost& host = Fresh();
        LwMeshBuilder(host.polygons).Box({0, 0, 0}, {1, 1, 1});
        SelectAll(kLwTypeFACE);
        lw_curves::Write(host, [](Points<double>& p, Container<Cur>& c) {
            lw_curves::Polyline(p, c, {lw_curves::V3(2, 0, 0), lw_curves::V3(3, 0, 0)});
        });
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
            EXPECT_FALSE(draw.AnyNaN()) << v;
            run.End(true);
            run.Done();
        }
    }
}
