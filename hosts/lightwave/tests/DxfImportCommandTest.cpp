// The DXF import command in the headless Modeler: the activation's answers and what each leaves,
// the Modeler command texts of a drawing's layers, the geometry and colours in the host's mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
// The file need not exist: the missing-file case passes a name with nothing behind it and relies
// on getting a path anyway.
std::string Fixture(const std::string& name) { return std::string(KALDO_LW_SOURCE_DIR) + "/tests/dxf/" + name; }

// Binary mode keeps line ends as they are on disk, so a comparison before and after a run sees
// every byte. A file that cannot be opened reads as an empty string; the callers compare after the
// cancelled run has been shown to write both files.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number of the layer named name, 0 when none is.
int LayerNamed(const LwPolygonMesh& mesh, const std::string& name)
{
    // The first match wins where two layers share a name. 0 can stand for none because the import
    // numbers its layers from 1.
    for (const auto& [n, text] : mesh.layerNames)
        if (text == name) return n;
    return 0;
}

// The pointers are the mesh's own, in the order Live gives them. An import starts with NEW, so the
// list is taken again after each one.
std::vector<const LwCorePolygon*> CurvesOn(const LwPolygonMesh& mesh, int layer)
{
    std::vector<const LwCorePolygon*> out;
    for (const LwCorePolygon* p : mesh.Live())
        if (p->type == kLwTypeCUR2 && p->layer == layer) out.push_back(p);
    return out;
}

// One of the command forms: NEW, SETALAYER with digits and blanks, SETLAYERNAME with no quote or
// control byte, each argument in one pair of quotes.
bool IsCommandForm(const std::string& t)
{
    if (t == "NEW") return true;
    // The length test asks for two quotes beyond the head. Without it the text SETALAYER and a
    // single quote would pass, the same character serving as the opening and the closing quote.
    const auto quoted = [&](const std::string& head, bool digits) {
        if (t.compare(0, head.size(), head) != 0 || t.size() < head.size() + 2 || t.back() != '"') return false;
        // The range leaves out both quotes: in SETALAYER "1 2 " the head takes 10 characters, the
        // opening quote is at 10, the closing one at 15, and 11 to 14 are looked at.
        for (std::size_t k = head.size() + 1; k + 1 < t.size(); ++k) {
            // Unsigned, since a UTF-8 byte such as 0xC3 would be negative in a signed char and be
            // taken for a control byte by the test below 0x20.
            const unsigned char c = static_cast<unsigned char>(t[k]);
            if (digits ? !(c == ' ' || (c >= '0' && c <= '9')) : (c == '"' || c < 0x20 || c == 0x7F)) return false;
        }
        return t[head.size()] == '"';
    };
    return quoted("SETALAYER ", true) || quoted("SETLAYERNAME ", false);
}

// A polygon's ids are the addresses of its points, so the cast reaches the position without a
// lookup. The tolerance is absolute, and a NaN coordinate fails it.
bool Near(const LwCorePolygon* p, std::size_t vertex, double x, double y, double z)
{
    const auto* q = static_cast<const LwCorePoint*>(p->ids[vertex]);
    return std::fabs(q->xyz[0] - x) < 1e-9 && std::fabs(q->xyz[1] - y) < 1e-9 && std::fabs(q->xyz[2] - z) < 1e-9;
}
}  // namespace

class DxfImportCommand : public LwModuleTest {
protected:
    // The host is made current before a test can run the command. A failed assertion here is
    // fatal, so no test body runs with empty paths.
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        Path<char> r, t;
        ASSERT_TRUE(options_file::RecordPath(r, true));
        ASSERT_TRUE(options_file::TreePath(t));
        m_record = r.Text();
        m_tree = t.Text();
    }
    // The file answer must be queued first, because the command asks for it while it runs. The
    // result is the activation's answer, which is 0 for a failed import too, so a test that needs
    // success or failure looks at the messages or the mesh as well.
    int Import(const std::string& file)
    {
        m_host.fileAnswers.push_back({true, Fixture(file)});
        LwToolRun run(m_host);
        return run.Command(&Activate_q_DXFimport);
    }

    LwHost m_host;
    std::string m_record, m_tree;
};

TEST_F(DxfImportCommand, ActivationAnswersAndWhatTheyLeave)
{
    LwToolRun run(m_host);
    // The activation turns down the argument 4 before it makes a request of the host.
    EXPECT_EQ(run.Command(&Activate_q_DXFimport, 4), 1);
    EXPECT_TRUE(m_host.Requests().empty()) << "nothing asked";

    m_host.Withdraw(kLwFileActivateName);
    EXPECT_EQ(run.Command(&Activate_q_DXFimport), 2);
    EXPECT_TRUE(m_host.commands.empty());
    // The file request has to be back, as the rest of the test goes through it.
    m_host.OfferAll();

    // Cancelled: no new object, the options saved.
    std::filesystem::remove(m_record);
    std::filesystem::remove(m_tree);
    m_host.fileAnswers.push_back({false, ""});
    EXPECT_EQ(run.Command(&Activate_q_DXFimport), 0);
    EXPECT_TRUE(m_host.commands.empty());
    // Both files were removed before the run, so their presence shows that this run wrote them.
    EXPECT_TRUE(std::filesystem::exists(m_record) && std::filesystem::exists(m_tree));
    // One request in all: the two activations before ended without reaching the file dialogue. The
    // assertion is fatal because the next lines read element 0.
    ASSERT_EQ(m_host.fileRequests.size(), 1u);
    EXPECT_EQ(m_host.fileRequests[0].title, "DXF Import");
    EXPECT_EQ(m_host.fileRequests[0].fileType, "dxf");
    EXPECT_EQ(m_host.fileRequests[0].baseName, "*.dxf");
    EXPECT_EQ(m_host.fileRequests[0].reqType, kLwFileReqLoad);
    EXPECT_EQ(m_host.fileRequests[0].bufLen, 260);

    // A missing file: one error, a new empty object, the options files untouched.
    LwMeshBuilder(m_host.polygons).Point({1, 2, 3});
    const std::string record = Bytes(m_record), tree = Bytes(m_tree);
    m_host.ClearLogs();
    EXPECT_EQ(Import("no such file.dxf"), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Error);
    EXPECT_EQ(m_host.Messages()[0].text, "DXF import failed!");
    EXPECT_EQ(m_host.Messages()[0].text2, "");
    EXPECT_EQ(m_host.commands, std::vector<std::string>{"NEW"});
    // The point put into the mesh before the run is gone, which shows that NEW took effect
    // although nothing could be read.
    EXPECT_TRUE(m_host.polygons.LivePoints().empty());
    EXPECT_EQ(Bytes(m_record), record);
    EXPECT_EQ(Bytes(m_tree), tree);

    // Refused by the pre-scan, empty, binary: the same failure.
    for (const char* f : {"spline_huge_count.dxf", "empty.dxf", "binary.dxf"}) {
        m_host.ClearLogs();
        EXPECT_EQ(Import(f), 0) << f;
        ASSERT_EQ(m_host.Messages().size(), 1u) << f;
        EXPECT_EQ(m_host.Messages()[0].text, "DXF import failed!") << f;
    }
}

TEST_F(DxfImportCommand, OneNamedLayerPerDrawingLayerAllActiveAtTheEnd)
{
    ASSERT_EQ(Import("layers_abc.dxf"), 0);
    // SETLAYERNAME carries no number, so each one must directly follow the SETALAYER that selects
    // its layer. Numbers run from 1 in the drawing's order, and layers without entities take one
    // too: A, third in the file, is 3. The last text keeps a blank after each number, the final
    // one included.
    const std::vector<std::string> expected = {"NEW",
                                               "SETALAYER \"1\"",
                                               "SETLAYERNAME \"0\"",
                                               "SETALAYER \"2\"",
                                               "SETLAYERNAME \"Defpoints\"",
                                               "SETALAYER \"3\"",
                                               "SETLAYERNAME \"A\"",
                                               "SETALAYER \"4\"",
                                               "SETLAYERNAME \"B\"",
                                               "SETALAYER \"5\"",
                                               "SETLAYERNAME \"C\"",
                                               "SETALAYER \"1 2 3 4 5 \""};
    EXPECT_EQ(m_host.commands, expected);
    // The last selection is evaluated inside its edit.
    EXPECT_EQ(m_host.commandLog, std::vector<std::string>{"inside an open edit: " + expected.back()});
    EXPECT_EQ(m_host.polygons.foreground, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(CurvesOn(m_host.polygons, 3).empty());
    EXPECT_EQ(CurvesOn(m_host.polygons, 4).size(), 2u);
    EXPECT_TRUE(CurvesOn(m_host.polygons, 5).empty());
    // One edit per layer and one for the last selection, each done with no error.
    EXPECT_EQ(m_host.dones.size(), 6u);
    for (const LwHost::DoneCall& d : m_host.dones) EXPECT_EQ(d.error, kLwEditOk);
    // No edit is left behind in the global once the command has returned.
    EXPECT_EQ(editm, nullptr);
}

TEST_F(DxfImportCommand, HostileLayerNamesGiveOnlyTheCommandForms)
{
    for (const char* f : {"layer_names.dxf", "layers300.dxf"}) {
        // Emptied for each file, so that the last element is this file's final selection. The
        // command log is left to grow, and the check below covers the lines of both runs.
        m_host.commands.clear();
        ASSERT_EQ(Import(f), 0) << f;
        for (std::size_t k = 0; k < m_host.commands.size(); ++k) {
            const std::string& t = m_host.commands[k];
            EXPECT_TRUE(IsCommandForm(t)) << t;
            // The last selection grows with the layers; the others fit the 64-byte buffer.
            if (k + 1 < m_host.commands.size()) {
                // 63 bytes and the terminating zero fill the buffer. The exempt last selection is
                // far longer: with 302 layers it takes 1112 bytes.
                EXPECT_LE(t.size(), 63u) << t;
            }
        }
        for (const std::string& line : m_host.commandLog)
            EXPECT_EQ(line.rfind("inside an open edit: SETALAYER", 0), 0u) << line;
    }
    // NEW starts from an empty object, so the 6 layers of the first file do not add to the 302 of
    // the second.
    EXPECT_EQ(m_host.polygons.layerCount, 302);
}

TEST_F(DxfImportCommand, GeometryAndColoursInTheHostsMesh)
{
    // Start and end are those of the first curve on the layer; in a file with two curves the
    // second is counted but not measured.
    struct Row {
        const char* file;
        const char* layer;
        std::size_t curves;
        double start[3], end[3];
    } rows[] = {
        {"line.dxf", "A", 1, {0, 0, 0}, {1, 0, 0}},
        {"arc.dxf", "A", 1, {3, 1, 0}, {1, 3, 0}},
        {"arc_extrusion.dxf", "A", 1, {-2, 1, 0}, {-1, 2, 0}},
        {"insert.dxf", "A", 1, {10, 0, 0}, {10, 2, 0}},
        {"insert_base.dxf", "A", 1, {20, -10, 0}, {20, -8, 0}},
        {"undeclared_layer.dxf", "A", 1, {0, 0, 0}, {1, 0, 0}},
        {"far_points.dxf", "A", 2, {0, 0, 0}, {1000, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        m_host.ClearLogs();
        ASSERT_EQ(Import(r.file), 0);
        // The message is streamed only when the check fails, so element 0 is read only when there
        // is one.
        EXPECT_TRUE(m_host.Messages().empty()) << m_host.Messages()[0].text;
        const int layer = LayerNamed(m_host.polygons, r.layer);
        ASSERT_GT(layer, 0);
        const auto curves = CurvesOn(m_host.polygons, layer);
        ASSERT_EQ(curves.size(), r.curves);
        EXPECT_TRUE(Near(curves[0], 0, r.start[0], r.start[1], r.start[2]));
        EXPECT_TRUE(Near(curves[0], curves[0]->ids.size() - 1, r.end[0], r.end[1], r.end[2]));
        // A curve without a surface compares as an empty name and fails the check instead of
        // crashing the test.
        EXPECT_EQ(curves[0]->surface ? curves[0]->surface->name : "", "Nurbs Curve");
        for (const LwCorePoint* p : m_host.polygons.LivePoints())
            EXPECT_TRUE(std::isfinite(p->xyz[0]) && std::isfinite(p->xyz[1]) && std::isfinite(p->xyz[2]));
    }
    // An entity on a layer the table lacks lands in the first layer.
    ASSERT_EQ(Import("undeclared_layer.dxf"), 0);
    // That first layer is A: the table above finds the same single curve by its name.
    EXPECT_EQ(CurvesOn(m_host.polygons, 1).size(), 1u);
    // 3D faces: a repeated fourth corner gives a triangle.
    ASSERT_EQ(Import("faces.dxf"), 0);
    std::vector<std::size_t> corners;
    for (const LwCorePolygon* p : m_host.polygons.Live())
        if (p->type == LwMeshBuilder::kFace) corners.push_back(p->ids.size());
    // The order counts as well: the triangle comes before the four-cornered face.
    EXPECT_EQ(corners, (std::vector<std::size_t>{3, 4}));
    // The layer's sketch colour on every curve of it.
    ASSERT_EQ(Import("colour_lines.dxf"), 0);
    struct Colour {
        const char* layer;
        const char* name;
    } colours[] = {{"c1", "DkRed"}, {"c7", "White"}, {"cm5", "DkBlu"},
                   {"c0", nullptr}, {"c30", "Red"},  {"c140", "Blue"}};
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.layer);
        const auto curves = CurvesOn(m_host.polygons, LayerNamed(m_host.polygons, c.layer));
        // A name the mesh lacks gives layer 0, which holds no curves, so the test stops here
        // before curves[0] is read.
        ASSERT_FALSE(curves.empty());
        const auto tag = curves[0]->tags.find(kLwTagCOLR);
        if (c.name) {
            ASSERT_NE(tag, curves[0]->tags.end());
            EXPECT_EQ(tag->second, c.name);
        } else {
            // Without a sketch colour the tag must be absent, not present with an empty value.
            EXPECT_EQ(tag, curves[0]->tags.end());
        }
    }
}

TEST_F(DxfImportCommand, ARefusedEditStopsTheWrites)
{
    m_host.refuseEditBegin = true;
    ASSERT_EQ(Import("layers_abc.dxf"), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].text, "DXF import failed!");
    // A layer is selected and named before its edit begins. The refusal of the first edit ends the
    // loop there, so layers 2 to 5 and the last selection, 9 more texts, are not sent.
    EXPECT_EQ(m_host.commands.size(), 3u) << "NEW and the first layer's two texts";
    EXPECT_EQ(editm, nullptr);
}
