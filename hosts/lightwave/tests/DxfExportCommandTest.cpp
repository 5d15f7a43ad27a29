// The DXF export command in the headless Modeler: the file's sections, tables and blocks, the
// entities of the selected layers, the bytes against dxflib's own writer, the read back through
// our import and through ezdxf, the locale, and the failure paths.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dl_dxf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/curves/Curs.h"
#include "core/foundation/NumberText.h"
#include "core/foundation/Path.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/dxf/CdxfObject.h"
#include "hosts/lightwave/classic/dxf/DxfFileWriter.h"
#include "hosts/lightwave/classic/dxf/DxfPreScan.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/CommaLocale.h"

// The tests export a mesh from the headless host into a temporary folder of their own and take the
// written file apart again. Bytes, Groups and Entities turn the file into group pairs, and the two
// NumbersOf functions bring a SPLINE's texts and a live segment into one form, so file, import and
// mesh can be compared number by number. Scene builds the mesh that several tests share, and
// Export queues the file dialog's answer before it runs the command. Helpers that read the mesh
// open an edit and close it again, which adds to the host's count of finished edits.
int Activate_q_DXFexport(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_DXFimport(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using V3 = Vec3<double>;
using GroupPair = std::pair<int, std::string>;

// Binary mode keeps the line ends as written. A file that cannot be opened gives an empty string,
// the same as an empty file, so a caller comparing two files must first make sure one has content.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's group pairs: a code line (right-aligned number) and its value line.
std::vector<GroupPair> Groups(const std::string& text)
{
    // Two lines make one pair: " 10" and "0.1" become (10, "0.1"), as stoi skips the leading
    // blanks. A code line that is no number throws, and a last line without a partner is dropped.
    std::vector<GroupPair> out;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) out.emplace_back(std::stoi(code), value);
    return out;
}

// The entities of the ENTITIES section, each as its pairs from its group 0 on.
std::vector<std::vector<GroupPair>> Entities(const std::vector<GroupPair>& g)
{
    std::vector<std::vector<GroupPair>> out;
    bool in = false;
    for (std::size_t k = 0; k < g.size(); ++k) {
        // The name counts when the pair before it opened a section, so the same text elsewhere
        // does not start the collection. The test of k guards the look back at the first pair.
        if (g[k].first == 2 && g[k].second == "ENTITIES" && k > 0 && g[k - 1].second == "SECTION") {
            in = true;
            continue;
        }
        if (!in) continue;
        if (g[k].first == 0) {
            if (g[k].second == "ENDSEC") break;
            // Each group 0 opens a new entity, and the push below goes to the newest one. This
            // needs a group 0 directly after the section's name; an empty section meets ENDSEC
            // first and gives an empty list.
            out.emplace_back();
        }
        out.back().push_back(g[k]);
    }
    return out;
}

// Keeps file order and repeats, which a spline needs: its knots all carry code 40 and its weights
// code 41.
std::vector<std::string> Values(const std::vector<GroupPair>& e, int code)
{
    std::vector<std::string> v;
    for (const GroupPair& p : e)
        if (p.first == code) v.push_back(p.second);
    return v;
}

// The first value of a repeated code, or an empty text when the code is absent. A caller that
// passes the result to stoi therefore gets an exception for a missing group.
std::string Value(const std::vector<GroupPair>& e, int code)
{
    const auto v = Values(e, code);
    return v.empty() ? std::string() : v[0];
}

NurbsSegment<double>* Segment(Points<double>& pnts, const std::vector<V3>& ps, int p, const std::vector<double>& knots,
                              const std::vector<double>& weights)
{
    VectorArray<Vec4<double>, double> pw;
    DynamicArray<int> idx;
    const int n = int(ps.size());
    for (int j = 0; j < n; ++j) {
        const double w = weights[std::size_t(j)];
        idx.Add(pnts.AddPoint(ps[std::size_t(j)], n), n);
        pw.Add(Vec4<double>(ps[std::size_t(j)].x * w, ps[std::size_t(j)].y * w, ps[std::size_t(j)].z * w, w), n);
    }
    BKnot<double> k;
    k.degree = p;
    for (double t : knots) k.Add(t, int(knots.size()));
    return new NurbsSegment<double>(pw, k, &idx);
}

struct GermanPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// One spline as its numbers: degree, knots, weights and the Cartesian control points.
struct SplineNumbers {
    int degree = 0;
    std::vector<double> knots, weights;
    std::vector<V3> points;
};

// CalcCP gives the point with the weight divided out, the form in which the file holds it, so both
// overloads yield comparable numbers.
SplineNumbers NumbersOf(const BaseSegment<double>& seg)
{
    SplineNumbers s;
    BKnot<double> knot;
    seg.CalcKnot(knot);
    s.degree = knot.degree;
    s.knots.assign(knot.m_array, knot.m_array + knot.m_count);
    for (int i = 0; i < seg.Count(); ++i) {
        V3 p;
        seg.CalcCP(p, i);
        s.points.push_back(p);
        s.weights.push_back(seg.Weight(i));
    }
    return s;
}

// The SPLINE entity's numbers as the file's texts read them.
SplineNumbers NumbersOf(const std::vector<GroupPair>& e)
{
    SplineNumbers s;
    const auto parse = [](const std::string& t) { return ParseDouble(t.c_str(), nullptr); };
    // Throws when the entity has no degree, so this must be called with a SPLINE's pairs.
    s.degree = std::stoi(Value(e, 71));
    for (const std::string& t : Values(e, 40)) s.knots.push_back(parse(t));
    for (const std::string& t : Values(e, 41)) s.weights.push_back(parse(t));
    const auto x = Values(e, 10), y = Values(e, 20), z = Values(e, 30);
    // The three coordinate lists are matched by position and the shortest one ends the loop. A
    // lost coordinate thus shows up as a wrong point count, not as a read past the end.
    for (std::size_t i = 0; i < x.size() && i < y.size() && i < z.size(); ++i)
        s.points.push_back(V3(parse(x[i]), parse(y[i]), parse(z[i])));
    return s;
}

// Knots of a uniform clamped spline with n control points of degree p, where n must exceed p: p +
// 1 zeros, the inner knots 1 to n - p - 1, then n - p repeated p + 1 times. Clamped(4, 3) gives 0
// 0 0 0 1 1 1 1; Clamped(1000, 3) gives 1004 knots ending at 997.
std::vector<double> Clamped(int n, int p)
{
    std::vector<double> k(std::size_t(p + 1), 0.0);
    for (int j = 1; j < n - p; ++j) k.push_back(j);
    for (int j = 0; j <= p; ++j) k.push_back(n - p);
    return k;
}
}  // namespace

class DxfExportCommand : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("dxf_export_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_out = (m_dir / "scene.dxf").string();
        // The paths of the two options files are kept so that the tests can tell whether a command
        // has saved the options.
        Path<char> r, t;
        ASSERT_TRUE(options_file::RecordPath(r, true));
        ASSERT_TRUE(options_file::TreePath(t));
        m_record = r.Text();
        m_tree = t.Text();
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_dir);
        LwModuleTest::TearDown();
    }

    // Writes curves into the host on the given layer through the elements, as the import does.
    void WriteCurves(int layer, const std::vector<std::vector<NurbsSegment<double>*>>& curves, Points<double>& pnts,
                     int colour)
    {
        // The curves land on the foreground layer, so it is switched to the wanted one. It is not
        // put back: a caller that exports afterwards must set its own selection.
        m_host.polygons.foreground = {layer};
        LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelUser);
        ASSERT_NE(op, nullptr);
        LwElements e;
        e.Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        Container<Cur> curs;
        for (const auto& segs : curves) {
            Cur* cur = new Cur(pnts, colour, -1);
            // The container takes the curve before its segments are added; cur stays usable as a
            // plain pointer for the loop below.
            curs.Move(cur, 1);
            for (NurbsSegment<double>* s : segs) cur->MoveSegBB(s, true, false, 3);
        }
        e.WriteCurs(curs, pnts, "Nurbs Curve", nullptr);
        // The edit is finished first and then unbound, so the elements do not hold on to an edit
        // that is over.
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
    }

    // A box of six quads, which the export splits into 12 triangles.
    void Cube(int layer) { LwMeshBuilder(m_host.polygons).OnLayer(layer).Box({0, 0, 0}, {1, 1, 1}); }
    // An L with six corners, concave at (1, 1, 0). Any triangulation of it has 6 - 2 = 4
    // triangles, and a plain fan from a badly chosen corner would leave the outline.
    void LFace(int layer)
    {
        LwMeshBuilder(m_host.polygons)
            .OnLayer(layer)
            .PolygonAt(kLwTypeFACE, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
    }
    // One triangle without a colour tag for c = -1 and one for each sketch colour. They start one
    // unit apart, from x = 2 on, and are half a unit wide, so none touches its neighbour.
    void Triangles(int layer)
    {
        LwMeshBuilder b(m_host.polygons);
        b.OnLayer(layer);
        for (int c = -1; c < kSketchColorCount; ++c) {
            const double x = 3 + c;
            LwPolygonHandle p = b.PolygonAt(kLwTypeFACE, {{x, 3, 0}, {x + 0.5, 3, 0}, {x, 3.5, 0.25}});
            if (c >= 0) m_host.polygons.SetTag(p, kLwTagCOLR, sketchCOLOR[c]);
        }
    }
    // Layer 1 holds the cube and the coloured triangles, layer 2 the L face and three curves. The
    // first curve joins a straight segment to a cubic one, so the three curves give four entities:
    // one LINE and three SPLINEs.
    void Scene()
    {
        Cube(1);
        Triangles(1);
        LFace(2);
        std::vector<V3> cubic1000;
        // A thousand control points make one spline far longer than the others, and the file well
        // over the 4096 bytes at which a later test stops the writing.
        for (int j = 0; j < 1000; ++j) cubic1000.push_back(V3(j * 0.01, std::sin(j * 0.1), 0.5));
        // The middle weight that turns a quadratic with control points (1, 0), (1, 1), (0, 1) into
        // an exact quarter circle; the cosine of 45 degrees.
        const double h = std::sqrt(0.5);
        WriteCurves(2,
                    {{Segment(m_pnts, {{5, 5, 0}, {6, 5, 0}}, 1, {0, 0, 1, 1}, {1, 1}),
                      Segment(m_pnts, {{6, 5, 0}, {7, 6, 0}, {8, 6, 1}, {9, 5, 0}}, 3, Clamped(4, 3), {1, 1, 1, 1})},
                     {Segment(m_pnts, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2, {0, 0, 0, 1, 1, 1}, {1, h, 1})},
                     {Segment(m_pnts, cubic1000, 3, Clamped(1000, 3), std::vector<double>(1000, 1.0))}},
                    m_pnts, 3);
        // A triangle far away on a layer outside the selection: a corner near 50 in the file would
        // mean that the layers were not told apart.
        LwMeshBuilder(m_host.polygons).OnLayer(3).PolygonAt(kLwTypeFACE, {{50, 50, 50}, {51, 50, 50}, {50, 51, 50}});
        m_host.polygons.layerCount = 3;
        // Set last, because WriteCurves has changed the foreground to layer 2.
        m_host.polygons.foreground = {1, 2};
    }
    // The answer is queued first because the command asks for the path while it runs. The returned
    // 0 does not mean that a file was written: a cancelled or failed export answers 0 too, so
    // callers look at the messages or the file.
    int Export(const std::string& path)
    {
        m_host.fileAnswers.push_back({true, path});
        LwToolRun run(m_host);
        return run.Command(&Activate_q_DXFexport);
    }
    // The same layout through dxflib's own writer, from the host's mesh read as the command does.
    std::string DxflibFile()
    {
        // Goes through the same DxfWriteDocument as the tests' other side and changes the writer
        // alone. Equal bytes therefore speak for the formatting of codes and numbers, not for the
        // choice of entities.
        const std::string path = (m_dir / "dxflib.dxf").string();
        LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelGlobal);
        LwElements e;
        e.Bind(op);
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerAll, op);
        GObj g(e);
        g.AllocObjectTopo(false);
        {
            DL_Dxf dxf;
            DL_WriterA dw(path.c_str(), DL_Codes::AC1015);
            DxfExportStats stats;
            DxfWriteDocument(dxf, dw, m_host.polygons.layerCount, &g.m_polys, &g.m_curs, stats, nullptr, nullptr);
            // Closed before the file is read back below; text still in the stream's buffer would
            // be missing from the result.
            dw.close();
        }
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
        return Bytes(path);
    }

    // The Modeler's curved segments in curve order, read from the host as the command reads them.
    std::vector<SplineNumbers> ModelerSplines()
    {
        // Goes curve by curve and segment by segment and leaves out straight segments, which the
        // file holds as LINEs. Callers match the result by index with the SPLINEs of the file, so
        // this order must stay the order of the export.
        std::vector<SplineNumbers> out;
        LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelGlobal);
        LwElements e;
        e.Bind(op);
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerAll, op);
        GObj g(e);
        g.AllocObjectTopo(false);
        for (int c = 0; c < g.m_curs.curs.Count(); ++c)
            for (int k = 0; k < g.m_curs.curs[c]->segs.Count(); ++k)
                if (!g.m_curs.curs[c]->segs[k]->IsLine()) out.push_back(NumbersOf(*g.m_curs.curs[c]->segs[k]));
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
        return out;
    }

    LwHost m_host;
    // The one point table behind all curves of a scene. The segments hold indices into it, so it
    // has to be the table given to WriteCurves.
    Points<double> m_pnts;
    std::filesystem::path m_dir;
    std::string m_out, m_record, m_tree;
};

TEST_F(DxfExportCommand, TablesBlocksAndEntitiesOfTheSelectedLayers)
{
    Scene();
    m_host.ClearLogs();
    // Counted after Scene, whose curve writing finishes an edit of its own. The export may then
    // add exactly one.
    const std::size_t dones = m_host.dones.size();
    ASSERT_EQ(Export(m_out), 0);
    EXPECT_TRUE(m_host.Messages().empty());
    EXPECT_EQ(m_host.dones.size(), dones + 1);
    // A finished export leaves no temporary file beside the result.
    EXPECT_FALSE(std::filesystem::exists(m_out + ".tmp"));
    const std::vector<GroupPair> g = Groups(Bytes(m_out));
    ASSERT_FALSE(g.empty());
    // The scene for programs we did not write (tests/outside/run_librecad.sh).
    if (const char* dir = std::getenv("KALDO_LW_OUTSIDE_DIR"))
        std::filesystem::copy_file(m_out, std::filesystem::path(dir) / "scene.dxf",
                                   std::filesystem::copy_options::overwrite_existing);

    std::vector<std::string> sections;
    for (std::size_t k = 0; k + 1 < g.size(); ++k)
        if (g[k] == GroupPair(0, "SECTION")) sections.push_back(g[k + 1].second);
    EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
    EXPECT_EQ(g.back(), GroupPair(0, "EOF"));
    for (std::size_t k = 0; k + 1 < g.size(); ++k) {
        if (g[k] == GroupPair(9, "$ACADVER")) {
            EXPECT_EQ(g[k + 1], GroupPair(1, "AC1015"));
        }
    }

    // Tables: name, handle and 70 of each TABLE, the line types in order, the one layer.
    std::map<std::string, std::pair<std::string, std::string>> tables;
    std::vector<std::string> ltypes, blocks;
    for (std::size_t k = 0; k + 3 < g.size(); ++k) {
        if (g[k] == GroupPair(0, "TABLE")) {
            std::string h, n;
            // Starts behind the table's name and stops at the next group 0, the first entry, so
            // handle and count are the table's own and not those of an entry.
            for (std::size_t j = k + 2; j < g.size() && g[j].first != 0; ++j) {
                if (g[j].first == 5) h = g[j].second;
                if (g[j].first == 70 && n.empty()) n = g[j].second;
            }
            tables[g[k + 1].second] = {h, n};
        }
        // Matches the entries alone: the table itself opens with TABLE and carries LTYPE as its
        // name in group 2.
        if (g[k] == GroupPair(0, "LTYPE"))
            for (std::size_t j = k + 1; j < g.size() && g[j].first != 0; ++j)
                if (g[j].first == 2) ltypes.push_back(g[j].second);
        if (g[k] == GroupPair(0, "BLOCK"))
            for (std::size_t j = k + 1; j < g.size() && g[j].first != 0; ++j)
                if (g[j].first == 2) blocks.push_back(g[j].second);
        if (g[k] == GroupPair(0, "LAYER") && g[k - 1].first == 2) {
            std::vector<GroupPair> layer;
            for (std::size_t j = k + 1; j < g.size() && g[j].first != 0; ++j) layer.push_back(g[j]);
            EXPECT_EQ(Value(layer, 2), "0");
            EXPECT_EQ(Value(layer, 62), "250");
            EXPECT_EQ(Value(layer, 370), "100");
            EXPECT_EQ(Value(layer, 6), "CONTINUOUS");
        }
    }
    EXPECT_EQ(tables["LTYPE"], (std::pair<std::string, std::string>{"5", "25"}));
    // The count 3 follows the host's layerCount, not the two selected layers.
    EXPECT_EQ(tables["LAYER"], (std::pair<std::string, std::string>{"2", "3"}));
    EXPECT_EQ(tables["APPID"].first, "9");
    // The APPID entry 0x12 "ACAD"; the five DIMSTYLE sizes 1.0 (41 arrow, 42 offset, 44 extension,
    // 140 text, 147 gap).
    bool acad = false;
    std::map<int, std::string> dim;
    for (std::size_t k = 0; k + 2 < g.size(); ++k) {
        if (g[k] == GroupPair(0, "APPID") && g[k + 1] == GroupPair(5, "12")) {
            for (std::size_t j = k + 1; j < g.size() && g[j].first != 0; ++j)
                if (g[j] == GroupPair(2, "ACAD")) acad = true;
        }
        if (g[k] == GroupPair(0, "DIMSTYLE"))
            for (std::size_t j = k + 1; j < g.size() && g[j].first != 0; ++j) dim[g[j].first] = g[j].second;
    }
    EXPECT_TRUE(acad);
    for (int c : {41, 42, 44, 140, 147}) EXPECT_EQ(dim[c], "1.0") << c;
    ASSERT_EQ(ltypes.size(), 25u);
    EXPECT_EQ(ltypes[0], "BYBLOCK");
    EXPECT_EQ(ltypes[2], "CONTINUOUS");
    EXPECT_EQ(ltypes[24], "DOTX2");
    EXPECT_EQ(blocks,
              (std::vector<std::string>{"*Model_Space", "*Paper_Space", "*Paper_Space0", "myblock1", "myblock2"}));

    // Entities: 12 + 14 triangles on layer 1, 4 of the L face, one LINE and three SPLINEs on 2.
    std::map<std::string, int> kinds;
    std::map<int, int> colours;
    std::vector<std::vector<GroupPair>> splines;
    for (const auto& e : Entities(g)) {
        ++kinds[e[0].second];
        EXPECT_EQ(Value(e, 8), "mainlayer");
        EXPECT_EQ(Value(e, 370), "-1");
        EXPECT_EQ(Value(e, 6), "BYLAYER");
        // Covers the coordinates, knots and weights of each kind of entity. A code that an entity
        // lacks gives no values and so no check.
        for (int c : {10, 20, 30, 11, 21, 31, 40, 41})
            for (const std::string& v : Values(e, c)) EXPECT_TRUE(std::isfinite(ParseDouble(v.c_str(), nullptr))) << v;
        if (e[0].second == "3DFACE") {
            // A triangle is written as a four-cornered 3DFACE whose fourth corner repeats the
            // third.
            EXPECT_EQ(Value(e, 12), Value(e, 13));
            EXPECT_EQ(Value(e, 22), Value(e, 23));
            EXPECT_EQ(Value(e, 32), Value(e, 33));
            ++colours[std::stoi(Value(e, 62))];
            // The triangle of layer 3 starts at x = 50, while the selected faces stay far below
            // 40.
            EXPECT_LT(ParseDouble(Value(e, 10).c_str(), nullptr), 40.0) << "layer 3 is not selected";
        }
        if (e[0].second == "SPLINE") splines.push_back(e);
        if (e[0].second != "3DFACE") {
            EXPECT_EQ(Value(e, 62), "1") << "the curves are DkRed";
        }
    }
    // Cube, coloured triangles and L face, in this order.
    EXPECT_EQ(kinds["3DFACE"], 12 + 14 + 4);
    EXPECT_EQ(kinds["LINE"], 1);
    EXPECT_EQ(kinds["SPLINE"], 3);
    EXPECT_EQ(colours[1], 1);
    EXPECT_EQ(colours[250], 1);
    EXPECT_EQ(colours[7], 1);
    EXPECT_EQ(colours[2], 1);
    EXPECT_EQ(colours[256], 1 + 12 + 4) << "no colour: the triangle of -1, the cube, the L face";
    ASSERT_EQ(splines.size(), 3u);
    // The flag value 4 marks a rational spline. The next three are the degree, the knot count and
    // the point count, and the knots must number points + degree + 1: 4 + 3 + 1 = 8 here, 3 + 2 +
    // 1 = 6 for the quarter circle, 1000 + 3 + 1 = 1004 for the long one.
    EXPECT_EQ(Value(splines[0], 70), "4");
    EXPECT_EQ(Value(splines[0], 71), "3");
    EXPECT_EQ(Value(splines[0], 72), "8");
    EXPECT_EQ(Value(splines[0], 73), "4");
    EXPECT_EQ(Values(splines[0], 40).size(), 8u);
    EXPECT_EQ(Values(splines[0], 41).size(), 4u);
    EXPECT_EQ(Value(splines[1], 72), "6");
    EXPECT_EQ(Values(splines[1], 40), (std::vector<std::string>{"0.0", "0.0", "0.0", "1.0", "1.0", "1.0"}));
    EXPECT_EQ(Values(splines[1], 41)[1], DxfRealText(std::sqrt(0.5)));
    EXPECT_EQ(Value(splines[2], 72), "1004");
    EXPECT_EQ(Value(splines[2], 73), "1000");

    const DxfExportStats& s = DxfLastExportStats();
    EXPECT_EQ(s.triangles, 30);
    EXPECT_EQ(s.lines, 1);
    EXPECT_EQ(s.splines, 3);
    // Counts the polygons as the mesh holds them, before they are split: the cube's 6, the 14
    // triangles and the L, 21 in all against 30 triangles written.
    EXPECT_EQ(s.facesRead, 6 + 14 + 1);
}

TEST_F(DxfExportCommand, SameBytesAsDxflibsWriterAndUnderACommaLocale)
{
    Cube(1);
    LFace(1);
    ASSERT_EQ(Export(m_out), 0);
    const std::string ours = Bytes(m_out);
    // Two unreadable files would both read as empty and compare equal, so the content is checked
    // first.
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours, DxflibFile());

    // The C locale of printf made German, and a global C++ locale that groups thousands with
    // '.' and writes ',' as the decimal point (dxflib's own integers would read "1.234.567").
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GermanPunct));
    // Both are carried out of the block, so that the comparison and the skip run after the two
    // locales are back.
    std::string under, reason;
    {
        CommaLocale comma;
        if (!comma.Active()) reason = comma.Reason();
        // An EXPECT and not an ASSERT: an ASSERT would leave the test here and the grouping locale
        // would stay global for the tests that follow.
        EXPECT_EQ(Export(m_out), 0);
        under = Bytes(m_out);
    }
    std::locale::global(previous);
    EXPECT_EQ(under, ours);
    // Skips at the very end, so the export under the C++ locale has been compared even where the
    // system has no comma locale.
    if (!reason.empty()) GTEST_SKIP() << "no comma C locale here: " << reason;
}

TEST_F(DxfExportCommand, ReadBackThroughTheImportBitForBit)
{
    Scene();
    ASSERT_EQ(Export(m_out), 0);
    LwElements elem;
    CdxfBObj reader(elem);
    DL_Dxf dxf;
    ASSERT_EQ(DxfReadFile(dxf, m_out, reader), DxfRead::kOk);
    // The same 30, 1 and 3 that the export counts for this scene.
    EXPECT_EQ(reader.stats.received[DxfImportStats::kFace], 30);
    EXPECT_EQ(reader.stats.received[DxfImportStats::kLine], 1);
    EXPECT_EQ(reader.stats.received[DxfImportStats::kSpline], 3);

    // Every number in the file reads back as the text's own value.
    std::vector<SplineNumbers> written;
    for (const auto& e : Entities(Groups(Bytes(m_out)))) {
        // The range 10 to 42 takes in the coordinates, knots and weights. Parsing a text and
        // writing the value again must give the same text, so a second export of the read numbers
        // would not drift.
        for (const GroupPair& p : e)
            if (p.first >= 10 && p.first <= 42) {
                const double v = ParseDouble(p.second.c_str(), nullptr);
                EXPECT_EQ(DxfRealText(v), p.second);
            }
        if (e[0].second == "SPLINE") written.push_back(NumbersOf(e));
    }

    // The splines built by the import hold the written numbers bit for bit: each homogeneous
    // control point is the parsed text times the parsed weight, and the default knot vector the
    // import gives equals the written knots of these uniform clamped splines.
    Container<GObj> objects;
    // The log tells which layer and curve each entity became; without it the splines could not be
    // picked out from among the built curves.
    DxfBuildLog log;
    ASSERT_TRUE(reader.BuildLayers(elem, objects, &log));
    std::vector<const NurbsSegment<double>*> imported;
    for (int k = 0; k < log.curves.m_count; ++k) {
        const DxfBuiltCurve& c = log.curves.m_array[k];
        if (c.kind != DxfImportStats::kSpline) continue;
        const Cur& cur = *objects[c.layer]->m_curs.curs[c.curve];
        // Each SPLINE has to become a curve of its own with a single segment, and the first
        // segment is taken as the whole spline below.
        ASSERT_EQ(cur.segs.Count(), 1);
        imported.push_back(static_cast<const NurbsSegment<double>*>(cur.segs[0]));
    }
    const std::vector<SplineNumbers> modeler = ModelerSplines();
    // The counts must agree before the loop uses one index for all three lists.
    ASSERT_EQ(written.size(), 3u);
    ASSERT_EQ(imported.size(), written.size());
    ASSERT_EQ(modeler.size(), written.size());
    for (std::size_t k = 0; k < written.size(); ++k) {
        const SplineNumbers& w = written[k];
        const SplineNumbers& m = modeler[k];
        const NurbsSegment<double>& seg = *imported[k];
        ASSERT_EQ(w.points.size(), m.points.size()) << k;
        ASSERT_EQ(w.weights.size(), m.points.size()) << k;
        ASSERT_EQ(seg.pw.m_count, int(w.points.size())) << k;
        EXPECT_EQ(seg.knot.degree, m.degree) << k;
        EXPECT_EQ(std::vector<double>(seg.knot.m_array, seg.knot.m_array + seg.knot.m_count), w.knots) << k;
        EXPECT_EQ(w.knots, m.knots) << k;
        for (std::size_t i = 0; i < w.points.size(); ++i) {
            const double wt = w.weights[i];
            const V3& p = w.points[i];
            const Vec4<double>& q = seg.pw.m_array[i];
            // Compared with == on purpose: both sides are the product of the same two parsed
            // doubles, so a single differing bit means that the import read or multiplied
            // something else.
            EXPECT_TRUE(q.x == p.x * wt && q.y == p.y * wt && q.z == p.z * wt && q.w == wt) << k << " " << i;
            V3 cp;
            seg.CalcCP(cp, int(i));
            // Dividing by a weight of 1 changes nothing, so the point must come back exactly. For
            // another weight, multiplying and dividing again may move the last bit, and the
            // comparison with a tolerance below covers that case.
            if (wt == 1.0) {
                EXPECT_TRUE(cp.x == p.x && cp.y == p.y && cp.z == p.z) << k << " " << i;
            }
            // Sixteen decimals: the Modeler's value within half the last one and half an ulp of 1.
            EXPECT_NEAR(wt, m.weights[i], 1.5e-16) << k << " " << i;
            EXPECT_NEAR(p.x, m.points[i].x, 1.5e-16) << k << " " << i;
            EXPECT_NEAR(p.y, m.points[i].y, 1.5e-16) << k << " " << i;
            EXPECT_NEAR(p.z, m.points[i].z, 1.5e-16) << k << " " << i;
        }
    }
}

TEST_F(DxfExportCommand, EzdxfAuditsAndEvaluates)
{
    // The quotes and the redirection are for the shell that runs the command. An interpreter that
    // is missing or lacks the module gives a nonzero status, and the test is skipped.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
    Scene();
    ASSERT_EQ(Export(m_out), 0);
    // Eleven parameters per spline evaluated by our segments, for ezdxf to evaluate too.
    {
        std::ofstream points(m_out + ".points");
        // Seventeen significant digits let a double survive the way through text unchanged.
        points.precision(17);
        LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelGlobal);
        LwElements e;
        e.Bind(op);
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerAll, op);
        GObj g(e);
        g.AllocObjectTopo(false);
        for (int c = 0; c < g.m_curs.curs.Count(); ++c)
            for (int k = 0; k < g.m_curs.curs[c]->segs.Count(); ++k) {
                const BaseSegment<double>& seg = *g.m_curs.curs[c]->segs[k];
                if (seg.IsLine()) continue;
                BKnot<double> knot;
                seg.CalcKnot(knot);
                for (int i = 0; i <= 10; ++i) {
                    // Eleven even steps including both ends: for the long spline, from 0 to 997,
                    // step 3 gives t = 299.1.
                    const double t = knot.StartT() + (knot.EndT() - knot.StartT()) * i / 10.0;
                    V3 p;
                    seg.CalcPnt(p, t);
                    // One line per spline with eleven groups of t x y z; the line ends after the
                    // last group, so the line number is the spline's index.
                    points << t << ' ' << p.x << ' ' << p.y << ' ' << p.z << (i == 10 ? "\n" : " ");
                }
            }
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
    }
    // Each spline's numbers as the written texts denote them, for ezdxf's own reading to equal
    // exactly: "degree ; knots ; weights ; x y z ..." per line.
    {
        std::ofstream numbers(m_out + ".splines");
        numbers.precision(17);
        // Each value first takes the text form of the export and is then parsed, so the script
        // compares with the rounded number that stands in the file and not with the mesh's own
        // double.
        const auto text = [&](double v) { numbers << ' ' << ParseDouble(DxfRealText(v).c_str(), nullptr); };
        for (const SplineNumbers& n : ModelerSplines()) {
            numbers << n.degree << " ;";
            for (double t : n.knots) text(t);
            numbers << " ;";
            for (double w : n.weights) text(w);
            numbers << " ;";
            for (const V3& p : n.points) {
                text(p.x);
                text(p.y);
                text(p.z);
            }
            numbers << '\n';
        }
    }
    const std::string script = std::string(KALDO_LW_SOURCE_DIR) + "/tests/outside/dxf_export_check.py";
    std::string aci;
    // A comma before each value but the first gives one argument without blanks, which the shell
    // passes on whole.
    for (int c = 0; c < kSketchColorCount; ++c) aci += (c ? "," : "") + std::to_string(sketchCOLORdxf[c]);
    const std::string cmd =
        "/usr/bin/python3 '" + script + "' '" + m_out + "' '" + m_out + ".points' '" + m_out + ".splines' " + aci;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;

    // Without geometry: the tables and blocks, no entity, the same audit.
    m_host.polygons.Clear();
    const std::string empty = (m_dir / "empty.dxf").string();
    ASSERT_EQ(Export(empty), 0);
    const std::string emptyCmd = "/usr/bin/python3 '" + script + "' --empty '" + empty + "'";
    EXPECT_EQ(std::system(emptyCmd.c_str()), 0) << emptyCmd;
}

TEST_F(DxfExportCommand, FailuresLeaveTheOldFileAndSayOnce)
{
    LwToolRun run(m_host);
    // An unsuitable version answers 1 and a missing file service 2, both before a file is asked
    // for: the one request found further down is that of the cancelled run.
    EXPECT_EQ(run.Command(&Activate_q_DXFexport, 4), 1);
    m_host.Withdraw(kLwFileActivateName);
    EXPECT_EQ(run.Command(&Activate_q_DXFexport), 2);
    // Brings the withdrawn service back; the remaining steps need the file dialog.
    m_host.OfferAll();

    // Cancelled: 0, no file, the options saved.
    std::filesystem::remove(m_record);
    // Both options files are removed beforehand, so finding them afterwards proves that the
    // cancelled command wrote them.
    std::filesystem::remove(m_tree);
    m_host.fileAnswers.push_back({false, ""});
    EXPECT_EQ(run.Command(&Activate_q_DXFexport), 0);
    EXPECT_TRUE(std::filesystem::exists(m_record) && std::filesystem::exists(m_tree));
    ASSERT_EQ(m_host.fileRequests.size(), 1u);
    EXPECT_EQ(m_host.fileRequests[0].title, "DXF Export");
    EXPECT_EQ(m_host.fileRequests[0].fileType, "dxf");
    EXPECT_EQ(m_host.fileRequests[0].baseName, "*.dxf");
    EXPECT_EQ(m_host.fileRequests[0].reqType, kLwFileReqSave);
    EXPECT_EQ(m_host.fileRequests[0].bufLen, 260);
    EXPECT_FALSE(std::filesystem::exists(m_out));

    // A folder that does not exist: one message, the options files unchanged, no edit begun.
    const std::string record = Bytes(m_record), tree = Bytes(m_tree);
    m_host.ClearLogs();
    // A failed export still answers 0; the message is the sign of the failure.
    EXPECT_EQ(Export((m_dir / "missing" / "x.dxf").string()), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].text, "DXF export failed!");
    EXPECT_EQ(Bytes(m_record), record);
    EXPECT_EQ(Bytes(m_tree), tree);

    // No geometry: every table and block and an empty ENTITIES section; one done.
    m_host.ClearLogs();
    // Taken after the failed export, so the difference of one belongs to the empty mesh alone:
    // even without geometry the edit is opened and finished.
    const std::size_t dones = m_host.dones.size();
    ASSERT_EQ(Export(m_out), 0);
    EXPECT_EQ(m_host.dones.size(), dones + 1);
    EXPECT_TRUE(m_host.Messages().empty());
    const auto g = Groups(Bytes(m_out));
    EXPECT_TRUE(Entities(g).empty());
    EXPECT_EQ(g.back(), GroupPair(0, "EOF"));

    // A face with a NaN corner: not written, counted, one warning.
    LwMeshBuilder(m_host.polygons).PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {0, std::nan(""), 0}});
    // A good triangle beside the bad one shows that the export goes on after a face it cannot
    // write: one skipped, one written.
    LwMeshBuilder(m_host.polygons).PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m_host.ClearLogs();
    ASSERT_EQ(Export(m_out), 0);
    EXPECT_EQ(DxfLastExportStats().skipped[DxfExportStats::kBadNumber], 1);
    EXPECT_EQ(DxfLastExportStats().triangles, 1);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Warning);
}

// The export runs in a child process with a limit on file size, and the parent then checks what is
// left on disk. The limit holds for the whole process and cannot be raised again, so setting it
// here would hamper the later tests.
TEST_F(DxfExportCommand, AWriteFailingAfter4096BytesKeepsThePreviousFile)
{
    Scene();
    const std::string previous = "previous file\n";
    {
        // The stream is a temporary that closes at the end of the statement, so the old text is on
        // disk before the fork.
        std::ofstream(m_out, std::ios::binary) << previous;
    }
    const std::string record = Bytes(m_record);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Past 4096 bytes every write fails with EFBIG instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        // The first value is the limit in force, the second the ceiling for raising it.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::size_t dones = m_host.dones.size();
        m_host.ClearLogs();
        const int answer = Export(m_out);
        // Failures noted in the child's copy of the test framework never reach the parent, so
        // everything is folded into one truth value and returned as the exit status.
        const bool ok = answer == 0 && m_host.Messages().size() == 1 &&
                        m_host.Messages()[0].text == "DXF export failed!" && m_host.dones.size() == dones + 1;
        // Leaves at once, without destructors or TearDown. A normal return would remove the folder
        // that the parent is about to look at and would run the remaining tests twice.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal end; a child killed by a signal is
    // reported here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "one failure message and one done";
    // The failed write must not have touched the target: the old text stands, and the partial
    // temporary file is gone.
    EXPECT_EQ(Bytes(m_out), previous);
    EXPECT_FALSE(std::filesystem::exists(m_out + ".tmp"));
    EXPECT_EQ(Bytes(m_record), record) << "the options are not saved";
}

TEST_F(DxfExportCommand, ImportedIntoANewObjectEveryCornerIsTheWrittenText)
{
    Scene();
    ASSERT_EQ(Export(m_out), 0);
    // Looked up by exact value, without a tolerance. The order treats -0.0 and 0.0 as equal, so
    // the sign of a zero corner does not matter.
    std::set<std::tuple<double, double, double>> written;
    for (const auto& e : Entities(Groups(Bytes(m_out))))
        if (e[0].second == "3DFACE")
            for (int c = 0; c < 4; ++c)
                written.emplace(ParseDouble(Value(e, 10 + c).c_str(), nullptr),
                                ParseDouble(Value(e, 20 + c).c_str(), nullptr),
                                ParseDouble(Value(e, 30 + c).c_str(), nullptr));

    m_host.fileAnswers.push_back({true, m_out});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Command(&Activate_q_DXFimport), 0);
    // The import's first command to the host asks for a new object, so the scene that was exported
    // does not mix with the faces counted below.
    EXPECT_EQ(m_host.commands.front(), "NEW");
    int faces = 0, curves = 0;
    for (const LwCorePolygon* p : m_host.polygons.Live()) {
        EXPECT_EQ(p->layer, 1) << "all on layer 1: mainlayer is not declared";
        if (p->type == kLwTypeCUR2) ++curves;
        if (p->type != kLwTypeFACE) continue;
        ++faces;
        for (const void* id : p->ids) {
            const auto* q = static_cast<const LwCorePoint*>(id);
            EXPECT_TRUE(written.count({q->xyz[0], q->xyz[1], q->xyz[2]}))
                << q->xyz[0] << " " << q->xyz[1] << " " << q->xyz[2];
        }
    }
    EXPECT_EQ(faces, 30);
    EXPECT_EQ(curves, 4) << "the line and the three splines";

    // The new object's splines, read from the host as the export reads them, hold the numbers of
    // the file's texts bit for bit (weights 1 but the quarter circle's, whose (1, 1) the weight
    // divides back exactly), and the knots written.
    std::vector<SplineNumbers> file;
    // Both lists come in the order of the file's SPLINEs, and the loop below relies on it.
    for (const auto& e : Entities(Groups(Bytes(m_out))))
        if (e[0].second == "SPLINE") file.push_back(NumbersOf(e));
    const std::vector<SplineNumbers> object = ModelerSplines();
    ASSERT_EQ(object.size(), 3u);
    ASSERT_EQ(file.size(), 3u);
    for (std::size_t k = 0; k < file.size(); ++k) {
        // Whole vectors are compared for equality, so a different length is caught as well as a
        // different bit.
        EXPECT_EQ(object[k].degree, file[k].degree) << k;
        EXPECT_EQ(object[k].knots, file[k].knots) << k;
        EXPECT_EQ(object[k].weights, file[k].weights) << k;
        ASSERT_EQ(object[k].points.size(), file[k].points.size()) << k;
        for (std::size_t i = 0; i < file[k].points.size(); ++i) {
            const V3 &a = object[k].points[i], &b = file[k].points[i];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << k << " " << i;
        }
    }
}

TEST(DxfFileWriter, NumbersAsDxflibsWriterGivesThemInTheCLocaleAndNoLocaleGroups)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string ours = (dir / ("dxf_numbers_ours_" + std::to_string(::getpid()))).string();
    const std::string theirs = ours + "_dxflib";
    // A sample of the awkward cases: a negative zero that keeps its sign, values too small for
    // sixteen decimals such as 1e-20, which becomes 0.0, a large whole number that must not turn
    // to exponent form, and a fraction without an end.
    const double reals[] = {0.1, -0.0, 1e-20, 123456.5, 2.0, 1e12, -7.25, 1.0 / 3.0, 0.5e-16};
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit
    // into an int.
    const int ints[] = {0, -1, 7, 1234567, -2147483647 - 1, 2147483647};
    // Takes the base class, so both writers receive the same calls in the same order and differ
    // only in how they format them.
    const auto write = [&](DL_WriterA& dw) {
        for (double v : reals) dw.dxfReal(10, v);
        for (int v : ints) dw.dxfInt(90, v);
        for (int v : {0x12, 0x0, 0x7FFFFFFF, 0xABC}) dw.dxfHex(5, v);
        dw.dxfString(1000, std::string("text"));
    };
    {
        DL_WriterA dw(theirs.c_str(), DL_Codes::AC1015);
        write(dw);
        dw.close();
    }
    {
        DxfFileWriter dw;
        ASSERT_TRUE(dw.Open(ours.c_str()));
        write(dw);
        // The file is read after the commit, which must report success.
        ASSERT_TRUE(dw.Commit());
    }
    EXPECT_EQ(Bytes(ours), Bytes(theirs));
    // The expected texts of the first six reals; the rest are checked through the byte comparison
    // above.
    const std::vector<std::string> texts = {"0.1", "-0.0", "0.0", "123456.5", "2.0", "1000000000000.0"};
    for (std::size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(DxfRealText(reals[k]), texts[k]);
    // The group code is padded to three columns: a blank, 10 and a line end, then 0.1 and a line
    // end make the eight characters.
    EXPECT_EQ(Bytes(ours).substr(0, 8), " 10\n0.1\n");

    // Under a grouping global locale dxflib's integers change; ours do not.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GermanPunct));
    {
        DxfFileWriter dw;
        ASSERT_TRUE(dw.Open(ours.c_str()));
        write(dw);
        ASSERT_TRUE(dw.Commit());
    }
    std::locale::global(previous);
    // The reference file was written before the locale changed, so it still holds the plain
    // digits.
    EXPECT_EQ(Bytes(ours), Bytes(theirs));
    EXPECT_NE(Bytes(ours).find("\n1234567\n"), std::string::npos);
    std::filesystem::remove(ours);
    std::filesystem::remove(theirs);
}

TEST_F(DxfExportCommand, TheLayerTableDeclaresAtLeastOne)
{
    Cube(1);
    // Reads group 70 of the table named LAYER from the file written last. Without such a table the
    // result is an empty text, which fails the comparison instead of passing unnoticed.
    const auto declared = [&]() {
        const auto g = Groups(Bytes(m_out));
        for (std::size_t k = 0; k + 3 < g.size(); ++k)
            if (g[k] == GroupPair(0, "TABLE") && g[k + 1] == GroupPair(2, "LAYER"))
                for (std::size_t j = k + 2; j < g.size() && g[j].first != 0; ++j)
                    if (g[j].first == 70) return g[j].second;
        return std::string();
    };
    // A host that reports no layers still gets a table with a count of 1.
    m_host.polygons.layerCount = 0;
    ASSERT_EQ(Export(m_out), 0);
    EXPECT_EQ(declared(), "1");
    m_host.polygons.layerCount = 1;
    // The same count is expected when the host does not offer the state query at all, and the
    // export has to succeed without it.
    m_host.Withdraw(kLwStateQueryName);
    ASSERT_EQ(Export(m_out), 0);
    EXPECT_EQ(declared(), "1");
}
