// The volume tool through the tool-run driver: the dimension polygon over a clicked closed
// object, its tags and colours, the refusals (second dimension, open object), only the clicked
// object measured, a hostile unit system and a large closed mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/Crc.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/q_AreaTool.h"
#include "hosts/lightwave/classic/q_VolumeTool.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using P3 = LwMeshBuilder::P3;

// A closed torus about the z axis of m × n quads, each cut into two triangles (2mn faces).
void Torus(LwMeshBuilder& b, double big, double small, int m, int n)
{
    std::vector<int> ids;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            const double u = 2 * M_PI * i / m, v = 2 * M_PI * j / n;
            ids.push_back(b.Point({(big + small * std::cos(v)) * std::cos(u), (big + small * std::cos(v)) * std::sin(u),
                                   small * std::sin(v)}));
        }
    const auto at = [&](int i, int j) { return ids[(i % m) * n + (j % n)]; };
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            b.Polygon(kLwTypeFACE, {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            b.Polygon(kLwTypeFACE, {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
}
}  // namespace

class VolumeTool : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    void SelectFaces()
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) b.SelectPolygon(h);
    }
    // A down in the perspective view at (x, y, z), the faces picked where the ray meets them; the
    // queued messages drawn by Help.
    void Click(LwToolRun& run, double x, double y, double z)
    {
        run.Down("Perspective", {x, y, z});
        EXPECT_NE(std::find(run.returns.begin(), run.returns.end(), "test 4"), run.returns.end())
            << "every down ends in a build";
        run.returns.clear();
        run.Help();
    }
    // An activation with the colour options set after the load.
    void Activate(LwToolRun& run, int colourMode, int colour)
    {
        ASSERT_EQ(run.Activate(&Activate_q_VolumeTool), 0);
        options->volumeSketchColorMode = colourMode;
        options->measureSketchColor = colour;
    }
    std::vector<LwPolygonHandle> Dims() const { return m_host.polygons.Polygons(kLwTypeWDIM); }
    std::string Tag(LwPolygonHandle p, std::uint32_t tag) const
    {
        const auto f = p->tags.find(tag);
        return f == p->tags.end() ? "<none>" : f->second;
    }
    // The volume the dimension's triangles enclose.
    double Enclosed(LwPolygonHandle p) const
    {
        double sum = 0;
        for (size_t k = 0; k + 2 < p->points.size(); k += 3) {
            const double* a = m_host.polygons.Point(p->points[k])->xyz;
            const double* b = m_host.polygons.Point(p->points[k + 1])->xyz;
            const double* c = m_host.polygons.Point(p->points[k + 2])->xyz;
            sum += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
        return std::fabs(sum) / 6;
    }
    LwHost m_host;
};

TEST_F(VolumeTool, ClosedCubeGivesTwelveTrianglesOverItsEightPoints)
{
    LwMeshBuilder(m_host.polygons).Box({0, 0, 0}, {2, 2, 2});
    SelectFaces();
    const int points = m_host.polygons.PointCount();
    LwToolRun run(m_host);
    Activate(run, 0, 5);
    options->volumePermanentDimension = 0;  // edited by the form only: the dimension is still written
    Click(run, 1, 1, 3);
    EXPECT_TRUE(m_host.Messages().empty()) << m_host.Messages()[0].text;
    const std::vector<LwPolygonHandle> dims = Dims();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->points.size(), 36u);
    EXPECT_EQ(std::set<int>(dims[0]->points.begin(), dims[0]->points.end()).size(), 8u);
    EXPECT_EQ(m_host.polygons.PointCount(), points);
    EXPECT_NEAR(Enclosed(dims[0]), 8.0, 1e-12);
    ASSERT_NE(dims[0]->surface, nullptr);
    EXPECT_EQ(dims[0]->surface->name, "Dimension");
    EXPECT_EQ(Tag(dims[0], kLwTagWVOL), "true");
    EXPECT_EQ(Tag(dims[0], kLwTagUNIT), "0");
    EXPECT_EQ(Tag(dims[0], kLwTagCOLR), "Brown");
    // The dimension is not selected: the check reads the whole layer.
    Click(run, 1, 1, 3);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Warning);
    EXPECT_EQ(m_host.Messages()[0].text, "Volume dimension is already assigned!");
    run.End(true);
    run.Done();
    EXPECT_EQ(Dims().size(), 1u);
}

TEST_F(VolumeTool, ColourTagFollowsTheModeAndTheIndex)
{
    struct Case {
        int mode, colour;
        const char* tag;
    };
    // rand() after srand(1234) is 479142414 with glibc; mod 13 = 10.
    std::srand(1234);
    ASSERT_EQ(std::rand(), 479142414);
    for (const Case& c : {Case{0, 5, "Brown"}, Case{0, -1, "<none>"}, Case{0, 99, "<none>"}, Case{1, 5, "Magen"}}) {
        LwHost host;
        host.MakeCurrent();
        LwMeshBuilder b(host.polygons);
        b.Box({0, 0, 0}, {2, 2, 2});
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) b.SelectPolygon(h);
        LwToolRun run(host);
        Activate(run, c.mode, c.colour);
        std::srand(1234);
        run.Down("Perspective", {1, 1, 3});
        run.End(true);
        run.Done();
        const auto dims = host.polygons.Polygons(kLwTypeWDIM);
        ASSERT_EQ(dims.size(), 1u) << c.mode << " " << c.colour;
        const auto f = dims[0]->tags.find(kLwTagCOLR);
        EXPECT_EQ(f == dims[0]->tags.end() ? "<none>" : f->second, c.tag) << c.mode << " " << c.colour;
        EXPECT_EQ(dims[0]->tags.at(kLwTagWVOL), "true");
    }
    m_host.MakeCurrent();
}

// A dimension already over the cube blocks a second one only when it is tagged 'WVOL', lies on
// the primary layer and every one of its points is a point of the clicked part.
TEST_F(VolumeTool, AnEarlierDimensionBlocksOnlyOverThePartOnThePrimaryLayer)
{
    struct Case {
        const char* what;
        std::uint32_t tag;
        int layer;
        bool extraPoint, repeated, blocks;
    } cases[] = {
        {"over the cube", kLwTagWVOL, 1, false, false, true},
        {"a vertex repeated", kLwTagWVOL, 1, false, true, true},
        {"an area dimension", kLwTagWARE, 1, false, false, false},
        {"on another layer", kLwTagWVOL, 2, false, false, false},
        {"a point beside the cube", kLwTagWVOL, 1, true, false, false},
    };
    for (const Case& c : cases) {
        LwHost host;
        host.MakeCurrent();
        LwMeshBuilder b(host.polygons);
        b.Box({0, 0, 0}, {2, 2, 2});
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) b.SelectPolygon(h);
        std::vector<int> points;
        for (int i = 0; i < host.polygons.PointCount(); ++i) points.push_back(i);
        if (c.repeated) points.push_back(points.front());
        if (c.extraPoint) points.push_back(b.Point({9, 9, 9}));
        LwPolygonHandle earlier = host.polygons.AddPolygon(kLwTypeWDIM, points);
        earlier->tags[c.tag] = "true";
        host.polygons.SetPolygonLayer(earlier, c.layer);
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_VolumeTool), 0) << c.what;
        run.Down("Perspective", {1, 1, 3});
        run.Help();
        EXPECT_EQ(host.polygons.Polygons(kLwTypeWDIM).size(), c.blocks ? 1u : 2u) << c.what;
        const bool warned =
            host.Messages().size() == 1 && host.Messages()[0].text == "Volume dimension is already assigned!";
        EXPECT_EQ(warned, c.blocks) << c.what;
        run.End(true);
        run.Done();
    }
    m_host.MakeCurrent();
}

TEST_F(VolumeTool, OpenBoxIsRefusedAndNothingIsWritten)
{
    LwMeshBuilder b(m_host.polygons);
    b.Box({0, 0, 0}, {2, 2, 2});
    // Remove the bottom face (every corner at z = 0).
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) {
        bool bottom = true;
        for (int p : h->points) bottom = bottom && m_host.polygons.Point(p)->xyz[2] == 0;
        if (bottom) m_host.polygons.RemovePolygon(h);
    }
    ASSERT_EQ(m_host.polygons.Polygons(kLwTypeFACE).size(), 5u);
    SelectFaces();
    const std::string before = LwHost::ObjText(m_host.polygons);
    LwToolRun run(m_host);
    Activate(run, 0, 5);
    Click(run, 1, 1, 3);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Error);
    EXPECT_EQ(m_host.Messages()[0].text, "NOT valid volume object!");
    run.End(true);
    run.Done();
    EXPECT_TRUE(Dims().empty());
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), before);
}

TEST_F(VolumeTool, OnlyTheClickedCubeIsMeasuredAndADownOverNothingWritesNothing)
{
    LwMeshBuilder b(m_host.polygons);
    b.Box({0, 0, 0}, {2, 2, 2});
    const int first = m_host.polygons.PointCount();
    b.Box({5, 0, 0}, {7, 2, 2});
    SelectFaces();
    LwToolRun run(m_host);
    Activate(run, 0, 5);
    Click(run, 20, 20, 3);
    EXPECT_TRUE(Dims().empty());
    EXPECT_TRUE(m_host.Messages().empty());
    Click(run, 6, 1, 3);
    run.End(true);
    run.Done();
    ASSERT_EQ(Dims().size(), 1u);
    EXPECT_EQ(Dims()[0]->points.size(), 36u);
    for (int p : Dims()[0]->points) EXPECT_GE(p, first) << "a point of the other cube";
    EXPECT_NEAR(Enclosed(Dims()[0]), 8.0, 1e-12);
}

TEST_F(VolumeTool, HostileUnitSystemInTheOptionsTreeWritesTheDefault)
{
    LwMeshBuilder(m_host.polygons).Box({0, 0, 0}, {2, 2, 2});
    SelectFaces();
    // The tree file written with a unit system far outside the table; the activation reads it.
    Opt* opt = g_opt.Obj();
    ::Tag* global = opt ? opt->TagValueAt(Opt::kGlobal) : nullptr;
    HCell* g = global ? dynamic_cast<HCell*>(global->Value()) : nullptr;
    ::Tag* units = g ? g->TagValueAt(GlobalOpt::kUnits) : nullptr;
    UnitsData* u = units ? dynamic_cast<UnitsData*>(units->Value()) : nullptr;
    ASSERT_NE(u, nullptr);
    dynamic_cast<ec_DistUnits*>(u->TagValueAt(0)->Value())->IntM() = 123456789;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    Activate(run, 0, 5);
    Click(run, 1, 1, 3);
    run.End(true);
    run.Done();
    ASSERT_EQ(Dims().size(), 1u);
    EXPECT_EQ(Tag(Dims()[0], kLwTagUNIT), "0");
}

TEST_F(VolumeTool, ClosedMeshOfTenThousandTrianglesGivesThirtyThousandIds)
{
    LwMeshBuilder b(m_host.polygons);
    Torus(b, 3, 1, 100, 50);
    SelectFaces();
    LwToolRun run(m_host);
    Activate(run, 0, 5);
    // The centre of a triangle on the top of the tube.
    const auto dims = m_host.polygons.Polygons(kLwTypeFACE);
    double c[3] = {0, 0, 0};
    for (int p : dims[2 * 12]->points)
        for (int i = 0; i < 3; ++i) c[i] += m_host.polygons.Point(p)->xyz[i] / 3;
    Click(run, c[0], c[1], c[2]);
    run.End(true);
    run.Done();
    EXPECT_TRUE(m_host.Messages().empty());
    ASSERT_EQ(Dims().size(), 1u);
    EXPECT_EQ(Dims()[0]->points.size(), 30000u);
}

// A dimension written over a mesh of triangles by one down blocks the next down of the same run,
// though the snapshot is not read again in between; one already there before the run blocks the
// first down, selected or not.
TEST_F(VolumeTool, ADimensionOverTrianglesBlocksTheNextDownOfTheRun)
{
    for (int before : {0, 1, 2}) {
        LwHost host;
        host.MakeCurrent();
        LwMeshBuilder b(host.polygons);
        Torus(b, 3, 1, 8, 6);
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) b.SelectPolygon(h);
        const LwPolygonHandle top = host.polygons.Polygons(kLwTypeFACE)[2];
        double c[3] = {0, 0, 0};
        for (int p : top->points)
            for (int i = 0; i < 3; ++i) c[i] += host.polygons.Point(p)->xyz[i] / 3;
        if (before > 0) {
            std::vector<int> all;
            for (int i = 0; i < host.polygons.PointCount(); ++i) all.push_back(i);
            const LwPolygonHandle d = host.polygons.AddPolygon(kLwTypeWDIM, all);
            d->tags[kLwTagWVOL] = "true";
            if (before == 2) b.SelectPolygon(d);
        }
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_VolumeTool), 0);
        std::vector<std::string> messages;
        for (int down = 0; down < 2; ++down) {
            run.Down("Perspective", {c[0], c[1], c[2]});
            run.Help();
            for (const auto& m : host.Messages()) messages.push_back(m.text);
            host.ClearLogs();
        }
        run.End(true);
        run.Done();
        // The first down writes unless a dimension is there; every later one is refused.
        const std::vector<std::string> refused(before == 0 ? 1 : 2, "Volume dimension is already assigned!");
        EXPECT_EQ(messages, refused) << before;
        ASSERT_EQ(host.polygons.Polygons(kLwTypeWDIM).size(), 1u) << before;
        EXPECT_EQ(host.polygons.Polygons(kLwTypeWDIM)[0]->points.size(),
                  before == 0 ? 3u * 2 * 8 * 6 : std::size_t(8 * 6))
            << before;
    }
    m_host.MakeCurrent();
}

// A mesh made only of the clicked part's triangles is checked and written in place; a triangle
// apart from it sends the same click through the copy. Both give the same ids in the same order
// and the same message, closed or with one face left out.
TEST_F(VolumeTool, WholeMeshAndPartOfAMeshWriteTheSameDimension)
{
    struct Result {
        std::vector<int> ids;
        std::vector<std::string> messages;
    };
    const auto click = [](bool apart, bool open) {
        LwHost host;
        host.MakeCurrent();
        LwMeshBuilder b(host.polygons);
        Torus(b, 3, 1, 12, 8);
        if (open) host.polygons.RemovePolygon(host.polygons.Polygons(kLwTypeFACE)[40]);
        if (apart) b.Polygon(kLwTypeFACE, {b.Point({20, 0, 0}), b.Point({21, 0, 0}), b.Point({20, 1, 0})});
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) b.SelectPolygon(h);
        const LwPolygonHandle top = host.polygons.Polygons(kLwTypeFACE)[2 * 2];
        double c[3] = {0, 0, 0};
        for (int p : top->points)
            for (int i = 0; i < 3; ++i) c[i] += host.polygons.Point(p)->xyz[i] / 3;
        LwToolRun run(host);
        EXPECT_EQ(run.Activate(&Activate_q_VolumeTool), 0);
        options->volumeSketchColorMode = 0;
        run.Down("Perspective", {c[0], c[1], c[2]});
        run.Help();
        run.End(true);
        run.Done();
        Result r;
        for (LwPolygonHandle d : host.polygons.Polygons(kLwTypeWDIM))
            r.ids.insert(r.ids.end(), d->points.begin(), d->points.end());
        for (const auto& m : host.Messages()) r.messages.push_back(m.text);
        return r;
    };
    for (bool open : {false, true}) {
        const Result whole = click(false, open), part = click(true, open);
        EXPECT_EQ(whole.ids, part.ids) << open;
        EXPECT_EQ(whole.messages, part.messages) << open;
        EXPECT_EQ(whole.ids.size(), open ? 0u : 3u * 2 * 12 * 8) << open;
        EXPECT_EQ(whole.messages,
                  open ? std::vector<std::string>{"NOT valid volume object!"} : std::vector<std::string>{})
            << open;
    }
}

using Fnv = LwBytesHash;

namespace {

// The m by n points of a torus of radii 3 and 1 about z, row i at angle 2 pi i / m.
std::vector<int> TorusPoints(LwMeshBuilder& b, int m, int n)
{
    std::vector<int> ids;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            const double u = 2 * M_PI * i / m, v = 2 * M_PI * j / n, r = 3 + std::cos(v);
            ids.push_back(b.Point({r * std::cos(u), r * std::sin(u), std::sin(v)}));
        }
    return ids;
}

// The dimensions' count, and each one's points and tags.
void HashDims(Fnv& hash, const std::vector<LwPolygonHandle>& dims)
{
    hash.Add(dims.size());
    for (LwPolygonHandle d : dims) {
        hash.Add(d->points.size());
        for (int p : d->points) hash.Add(p);
        for (const auto& [tag, text] : d->tags) {
            hash.Add(tag);
            hash.Add(std::string(text));
        }
    }
}

}  // namespace

// Clicks of the volume and area tools on seeded tori (mixed quads and triangle pairs, a second
// torus beside, some faces unselected, dimensions already over all or part of the points) hash
// the written dimensions and the messages to the values they had when the tools were first
// written: speed-ups of the reading and the tools keep what they write.
TEST_F(VolumeTool, SeededClicksOfBothMeasureToolsHashAsBefore)
{
    Fnv hash;
    LwSeeded draws{2024};
    const auto next = [&draws](int n) { return draws.Below(n); };
    int written = 0, refused = 0, assigned = 0;
    for (int mesh = 0; mesh < 24; ++mesh) {
        LwHost host;
        host.MakeCurrent();
        LwMeshBuilder b(host.polygons);
        const int m = 8 + next(20), n = 6 + next(12);
        const std::vector<int> ids = TorusPoints(b, m, n);
        const auto at = [&](int i, int j) { return ids[(i % m) * n + (j % n)]; };
        std::vector<LwPolygonHandle> faces;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                if (next(3) == 0) {
                    faces.push_back(b.Polygon(kLwTypeFACE, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}));
                } else {
                    faces.push_back(b.Polygon(kLwTypeFACE, {at(i, j), at(i + 1, j), at(i + 1, j + 1)}));
                    faces.push_back(b.Polygon(kLwTypeFACE, {at(i, j), at(i + 1, j + 1), at(i, j + 1)}));
                }
            }
        // A second torus far to the side.
        LwMeshBuilder(host.polygons).Box({20, 20, 0}, {22, 23, 1});
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE))
            if (next(40) != 0 || mesh % 4 != 3) b.SelectPolygon(h);
        const int dim = next(4);
        if (dim == 1) {
            LwPolygonHandle d = host.polygons.AddPolygon(kLwTypeWDIM, ids);
            d->tags[kLwTagWVOL] = "true";
            d->tags[kLwTagWARE] = "true";
        } else if (dim == 2) {
            std::vector<int> part(ids.begin(), ids.begin() + n);
            part.push_back(b.Point({50, 50, 50}));
            host.polygons.AddPolygon(kLwTypeWDIM, part)->tags[kLwTagWVOL] = "true";
        }
        // The centre of a face on the top of the tube.
        const int row = n / 4;
        LwPolygonHandle top = nullptr;
        for (LwPolygonHandle f : faces)
            for (int p : f->points)
                if (p == at(0, row) && !top) top = f;
        ASSERT_NE(top, nullptr);
        double c[3] = {0, 0, 0};
        for (int p : top->points)
            for (int i = 0; i < 3; ++i) c[i] += host.polygons.Point(p)->xyz[i] / double(top->points.size());
        for (int tool = 0; tool < 3; ++tool) {
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(tool == 0 ? &Activate_q_VolumeTool : &Activate_q_AreaTool), 0);
            options->volumeSketchColorMode = options->areaSketchColorMode = 0;
            options->measureSketchColor = next(14) - 1;
            options->areaMode = tool - 1;
            for (int click = 0; click < 2; ++click) {
                const std::size_t before = host.polygons.Polygons(kLwTypeWDIM).size();
                run.Down("Perspective", {c[0], c[1], c[2]});
                run.Help();
                const auto dims = host.polygons.Polygons(kLwTypeWDIM);
                written += dims.size() > before;
                refused += dims.size() == before;
                HashDims(hash, dims);
                for (const auto& message : host.Messages()) {
                    hash.Add(int(message.kind));
                    hash.Add(message.text);
                    assigned += message.text.find("already assigned") != std::string::npos;
                }
                host.ClearLogs();
            }
            run.End(true);
            run.Done();
        }
    }
    EXPECT_GT(written, 20);
    EXPECT_GT(refused, 20);
    EXPECT_GT(assigned, 20);
    EXPECT_EQ(hash.h, 2373481931436281081ull);
}

// Clicks of the volume tool on seeded tori made of triangles only (each cell cut along either
// diagonal, some triangles wound the other way; a triangle taken out, doubled, or taken out and
// another doubled) hash the written dimensions and the messages to the values they had before
// the whole-mesh path was sped up.
TEST_F(VolumeTool, SeededClicksOnTriangleToriHashAsBefore)
{
    Fnv hash;
    LwSeeded draws{4711};
    const auto next = [&draws](int n) { return draws.Below(n); };
    int written = 0, open = 0;
    for (int mesh = 0; mesh < 32; ++mesh) {
        LwHost host;
        host.MakeCurrent();
        LwMeshBuilder b(host.polygons);
        const int m = 6 + next(14), n = 4 + next(10);
        const std::vector<int> ids = TorusPoints(b, m, n);
        const auto at = [&](int i, int j) { return ids[(i % m) * n + (j % n)]; };
        std::vector<std::vector<int>> tris;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                if (next(2) == 0) {
                    tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                    tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
                } else {
                    tris.push_back({at(i, j), at(i + 1, j), at(i, j + 1)});
                    tris.push_back({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                }
            }
        for (auto& t : tris)
            if (next(5) == 0) std::swap(t[1], t[2]);
        const int change = next(4);
        const int cut = next(int(tris.size()));
        const std::vector<int> doubled = tris[next(int(tris.size()))];
        if (change == 1 || change == 3) tris.erase(tris.begin() + cut);
        if (change >= 2) tris.push_back(doubled);
        // A triangle on the top of the tube, clicked at its centre.
        const int row = n / 4;
        int top = -1;
        for (int k = 0; k < int(tris.size()) && top < 0; ++k)
            if (std::find(tris[k].begin(), tris[k].end(), at(0, row)) != tris[k].end()) top = k;
        ASSERT_GE(top, 0);
        for (const auto& t : tris) b.SelectPolygon(b.Polygon(kLwTypeFACE, t));
        double c[3] = {0, 0, 0};
        for (int p : tris[top])
            for (int i = 0; i < 3; ++i) c[i] += host.polygons.Point(p)->xyz[i] / 3;
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_VolumeTool), 0);
        options->volumeSketchColorMode = 0;
        options->measureSketchColor = next(14) - 1;
        for (int click = 0; click < 2; ++click) {
            const std::size_t before = host.polygons.Polygons(kLwTypeWDIM).size();
            run.Down("Perspective", {c[0], c[1], c[2]});
            run.Help();
            const auto dims = host.polygons.Polygons(kLwTypeWDIM);
            written += dims.size() > before;
            HashDims(hash, dims);
            for (const auto& message : host.Messages()) {
                hash.Add(int(message.kind));
                hash.Add(message.text);
                open += message.text == "NOT valid volume object!";
            }
            host.ClearLogs();
        }
        run.End(true);
        run.Done();
    }
    EXPECT_GT(written, 8);
    EXPECT_GT(open, 8);
    EXPECT_EQ(hash.h, 9062784980404475777ull);
}
