// The instance export commands in the headless Modeler: the data file byte for byte, the angles,
// the scale over the reference size, the part names refused, the failure paths, and the objects
// saved one per shape with the earlier object left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/ExportInstance.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The extent of the 'v' lines of an OBJ text.
V3 ObjBox(const std::string& obj, int& points)
{
    std::istringstream in(obj);
    std::string line;
    V3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    points = 0;
    while (std::getline(in, line)) {
        if (line.compare(0, 2, "v ") != 0) continue;
        std::istringstream v(line.substr(2));
        double p[3];
        v >> p[0] >> p[1] >> p[2];
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
        ++points;
    }
    return points ? hi - lo : V3(0, 0, 0);
}

const V3 kX(1, 0, 0), kUp(0, 1, 0), kZ(0, 0, 1);
}  // namespace

class ExportInstanceCommand : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_host.layerListScripted = true;
        m_host.layerListText = "1";
        library = std::make_unique<InstanceLibrary>(m_home.Dir());
        ASSERT_TRUE(library->AddBox("test", "unit.s3d", V3(1, 1, 1)));
        ASSERT_TRUE(library->AddBox("test", "slab.s3d", V3(2, 0.5, 3)));
        out = m_home.Dir() + "/export";
        std::filesystem::create_directories(out);
    }
    // An instance polygon: origin, axis ends along first, second and third axis by the size.
    LwPolygonHandle Inst(int layer, const V3& o, const V3& x, const V3& y, const V3& z, const V3& size,
                         const std::string& dir, const std::string& part)
    {
        LwMeshBuilder b(m_host.polygons);
        b.OnLayer(layer);
        const V3 ends[4] = {o, o + x * size.x, o + y * size.y, o + z * size.z};
        std::vector<int> ids;
        for (const V3& e : ends) ids.push_back(b.Point({e.x, e.y, e.z}));
        LwPolygonHandle pol = b.Polygon(kLwTypeSHP3, ids);
        EXPECT_TRUE(m_host.polygons.SetTag(pol, kLwTagSDIR, dir));
        EXPECT_TRUE(m_host.polygons.SetTag(pol, kLwTagPART, part));
        EXPECT_TRUE(m_host.polygons.SetTag(pol, kLwTagSLIB, "2"));
        if (layer > m_host.polygons.layerCount) m_host.polygons.layerCount = layer;
        return pol;
    }
    LwPolygonHandle Plain(int layer, const V3& o, const V3& size, const std::string& part)
    {
        return Inst(layer, o, kX, kZ, kUp, size, "test", part);
    }
    int Run(LwActivateFunc activate)
    {
        m_host.ClearLogs();
        m_host.dones.clear();
        m_host.editModes.clear();
        m_host.commands.clear();
        m_host.fileRequests.clear();
        LwToolRun run(m_host);
        const int answer = run.Command(activate);
        EXPECT_EQ(m_host.dones.size(), m_host.editModes.size()) << "one done per edit begun";
        return answer;
    }
    std::vector<std::string> MessagesOf(LwHost::MessageKind kind) const
    {
        std::vector<std::string> v;
        for (const auto& m : m_host.Messages())
            if (m.kind == kind) v.push_back(m.text);
        return v;
    }

    LwHost m_host;
    std::unique_ptr<InstanceLibrary> library;
    std::string out;
};

// Two instances of one shape with sizes (1,1,1) and (1,2,1), a turned one of another shape on the
// other layer between them: the file byte for byte, entries in first-instance order.
TEST_F(ExportInstanceCommand, TheDataFileByteForByte)
{
    Plain(2, V3(1.5, 0, -2), V3(1, 1, 1), "unit.s3d");
    Inst(1, V3(0, 1, 0), kZ, V3(-1, 0, 0), kUp, V3(2, 0.5, 3), "test", "slab.s3d");
    Plain(2, V3(0, 0, 0), V3(1, 2, 1), "unit.s3d");
    const std::string list = out + "/list.txt";
    m_host.fileAnswers.push_back({true, list});
    EXPECT_EQ(Run(&Activate_q_ExportInstData), 0);
    ASSERT_EQ(m_host.fileRequests.size(), 1u);
    EXPECT_EQ(m_host.fileRequests[0].title, "Set Export Directory as");
    EXPECT_EQ(m_host.fileRequests[0].reqType, kLwFileReqSave);
    const std::string expected = "\"" + out + "/unit.s3d.lwo\"\n2\n" +
                                 "1.500000, 0.000000, -2.000000; -0.000000, -0.000000, 0.000000; "
                                 "1.000000, 1.000000, 1.000000 \n"
                                 "0.000000, 0.000000, 0.000000; -0.000000, -0.000000, 0.000000; "
                                 "1.000000, 1.000000, 2.000000 \n"
                                 "\"" +
                                 out + "/slab.s3d.lwo\"\n1\n" +
                                 "0.000000, 1.000000, 0.000000; -90.000000, -0.000000, 0.000000; "
                                 "1.000000, 1.000000, 1.000000 \n";
    EXPECT_EQ(Bytes(list), expected);
    EXPECT_TRUE(m_host.Messages().empty());
    EXPECT_EQ(m_host.editModes, std::vector<int>{kLwEditSelUser});
}

// The angles and the scale of single frames, and the records' rules.
TEST(ExportInstancePlacement, AnglesScaleAndMirror)
{
    using namespace ExportInstance;
    struct Case {
        V3 x, y, z;
        const char* angles;
    } cases[] = {
        {kX, kZ, kUp, "-0.000000, -0.000000, 0.000000"},
        {kZ, V3(-1, 0, 0), kUp, "-90.000000, -0.000000, 0.000000"},
        {V3(-1, 0, 0), V3(0, 0, -1), kUp, "-180.000000, -0.000000, 0.000000"},
    };
    for (const Case& c : cases) {
        ShpInst inst;
        inst.cs.I = c.x, inst.cs.J = c.y, inst.cs.K = c.z, inst.cs.origin = V3(0, 0, 0);
        inst.size = V3(1, 1, 1);
        const std::string line = PlacementLine(Placement(inst, V3(1, 1, 1)));
        const std::size_t at = line.find("; ") + 2;
        EXPECT_EQ(line.substr(at, line.find("; ", at) - at), c.angles) << line;
        EXPECT_FALSE(IsMirrored(inst.cs)) << line;
    }
    // A reference size of 0 divides by 1; a mirrored frame prints its up component negated.
    ShpInst inst;
    inst.cs.I = V3(-1, 0, 0), inst.cs.J = kZ, inst.cs.K = kUp, inst.cs.origin = V3(1, 2, 3);
    inst.size = V3(4, 3, 2);
    EXPECT_TRUE(IsMirrored(inst.cs));
    EXPECT_EQ(PlacementLine(Placement(inst, V3(2, 0, 4))),
              "1.000000, 2.000000, 3.000000; -0.000000, -0.000000, 180.000000; 2.000000, -0.500000, 3.000000 \n");

    // Part names and paths.
    for (const char* bad : {"a\"b", "x/y", "..", "", "a\\b", "a\nb", "x..y"}) EXPECT_FALSE(IsPartNameExportable(bad));
    for (const char* good : {"chair.s3d", ".hidden", "a b"}) EXPECT_TRUE(IsPartNameExportable(good));
    EXPECT_EQ(JoinFolder("out", "a.lwo"), "out/a.lwo");
    EXPECT_EQ(JoinFolder("out/", "a.lwo"), "out/a.lwo");
    EXPECT_EQ(FolderOf("/tmp/x/list.txt"), "/tmp/x/");
    EXPECT_EQ(FolderOf("list.txt"), "");
    std::string command;
    EXPECT_TRUE(SaveCommand("/tmp/a.lwo", command));
    EXPECT_EQ(command, "SAVE\"/tmp/a.lwo\"");
    EXPECT_TRUE(SaveCommand(std::string(505, 'p'), command));
    EXPECT_EQ(command.size(), 511u);
    EXPECT_FALSE(SaveCommand(std::string(506, 'p'), command)) << "refused, not cut";
    EXPECT_TRUE(command.empty());
    EXPECT_FALSE(SaveCommand(std::string(600, 'p'), command));
    EXPECT_FALSE(SaveCommand("/tmp/a\"b.lwo", command));
}

// No instances: no dialog for the data file; the folder dialog and nothing more for the objects.
TEST_F(ExportInstanceCommand, WithoutInstancesNothingIsAskedOrMade)
{
    LwMeshBuilder b(m_host.polygons);
    b.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m_host.fileAnswers.push_back({true, out + "/list.txt"});
    EXPECT_EQ(Run(&Activate_q_ExportInstData), 0);
    EXPECT_TRUE(m_host.fileRequests.empty());
    EXPECT_FALSE(std::filesystem::exists(out + "/list.txt"));
    EXPECT_EQ(Run(&Activate_q_ExportInstLwo), 0);
    ASSERT_EQ(m_host.fileRequests.size(), 1u);
    EXPECT_EQ(m_host.fileRequests[0].reqType, kLwFileReqDir);
    EXPECT_TRUE(m_host.commands.empty());
    EXPECT_TRUE(m_host.Messages().empty());
    EXPECT_EQ(Activate_q_ExportInstData(4, &LwHost::Global, m_host.Command(), nullptr), 1);
    EXPECT_EQ(Activate_q_ExportInstLwo(2, &LwHost::Global, m_host.Command(), nullptr), 1);
}

// Part names that are not one file-name component are skipped with a warning in both commands;
// a cancelled dialog stays silent; a file that cannot be opened is reported.
TEST_F(ExportInstanceCommand, BadNamesAreSkippedAndFailuresReported)
{
    const char* bad[] = {"a\"b", "x/y", "..", ""};
    for (const char* name : bad) Plain(1, V3(0, 0, 0), V3(1, 1, 1), name);
    Plain(1, V3(5, 0, 0), V3(1, 1, 1), "unit.s3d");
    std::vector<std::string> warnings;
    for (const char* name : bad) warnings.push_back(std::string("Shape name not exported: ") + name);

    const std::string list = out + "/list.txt";
    m_host.fileAnswers.push_back({true, list});
    EXPECT_EQ(Run(&Activate_q_ExportInstData), 0);
    EXPECT_EQ(MessagesOf(LwHost::Warning), warnings);
    EXPECT_EQ(Bytes(list), "\"" + out +
                               "/unit.s3d.lwo\"\n1\n5.000000, 0.000000, 0.000000; -0.000000, -0.000000, 0.000000; "
                               "1.000000, 1.000000, 1.000000 \n");

    m_host.fileAnswers.push_back({true, "/nonexistent-dir/list.txt"});
    EXPECT_EQ(Run(&Activate_q_ExportInstData), 0);
    EXPECT_EQ(MessagesOf(LwHost::Error), std::vector<std::string>{"Cannot write /nonexistent-dir/list.txt"});

    m_host.fileAnswers.push_back({true, out});  // no trailing separator
    EXPECT_EQ(Run(&Activate_q_ExportInstLwo), 0);
    EXPECT_EQ(MessagesOf(LwHost::Warning), warnings);
    EXPECT_EQ(m_host.commands, (std::vector<std::string>{"NEW", "SAVE\"" + out + "/unit.s3d.lwo\""}));
    EXPECT_TRUE(std::filesystem::exists(out + "/unit.s3d.lwo"));

    // Cancelled: silent, nothing written (the object current now is the saved shape's).
    std::filesystem::remove(list);
    m_host.polygons.Clear();
    Plain(1, V3(5, 0, 0), V3(1, 1, 1), "unit.s3d");
    EXPECT_EQ(Run(&Activate_q_ExportInstData), 0);
    EXPECT_EQ(Run(&Activate_q_ExportInstLwo), 0);
    EXPECT_TRUE(MessagesOf(LwHost::Error).empty());
    EXPECT_TRUE(m_host.commands.empty());
    EXPECT_FALSE(std::filesystem::exists(list));

    // A SAVE command longer than 511 characters is refused, not cut: nothing is made for it.
    // The dialog answers at most 259 characters, a tag at most 255.
    const std::string deep = out + "/" + std::string(254 - out.size(), 'd');
    std::filesystem::create_directories(deep);
    const std::string longName(250, 'n');
    ASSERT_TRUE(library->AddBox("test", longName, V3(1, 1, 1)));
    m_host.polygons.Clear();
    Plain(1, V3(0, 0, 0), V3(1, 1, 1), longName);
    m_host.fileAnswers.push_back({true, deep});
    EXPECT_EQ(Run(&Activate_q_ExportInstLwo), 0);
    ASSERT_GT(6 + deep.size() + 1 + longName.size() + 4, 511u);
    EXPECT_EQ(MessagesOf(LwHost::Error), std::vector<std::string>{"Cannot write " + deep + "/" + longName + ".lwo"});
    EXPECT_TRUE(m_host.commands.empty());
}

// One NEW and one SAVE per distinct shape in list order; each object holds the shape at its
// reference size, at the origin, unrotated; the object current before stays as it was.
TEST_F(ExportInstanceCommand, OneObjectPerShapeAtItsReferenceSize)
{
    Inst(1, V3(3, 0, 1), kZ, V3(-1, 0, 0), kUp, V3(4, 1, 6), "test", "slab.s3d");
    Plain(2, V3(0, 0, 0), V3(1, 1, 1), "unit.s3d");
    Plain(1, V3(9, 0, 0), V3(2, 2, 2), "slab.s3d");
    m_host.polygons.objectName = "Scene";
    const std::string before = LwHost::ObjText(m_host.polygons);
    m_host.fileAnswers.push_back({true, out + "/"});
    EXPECT_EQ(Run(&Activate_q_ExportInstLwo), 0);
    const std::string slab = out + "/slab.s3d.lwo", unit = out + "/unit.s3d.lwo";
    EXPECT_EQ(m_host.commands,
              (std::vector<std::string>{"NEW", "SAVE\"" + slab + "\"", "NEW", "SAVE\"" + unit + "\""}));
    ASSERT_EQ(m_host.earlierObjects.size(), 2u);
    EXPECT_EQ(m_host.earlierObjects[0].name, "Scene");
    EXPECT_EQ(m_host.earlierObjects[0].obj, before);
    EXPECT_EQ(m_host.dones.size(), 3u);
    EXPECT_TRUE(m_host.Messages().empty());
    struct Saved {
        std::string path;
        V3 box;  // the shape's local x, y (up), z as Modeler X, Y, Z: (x, z, y)
    } saved[] = {{slab, V3(2, 3, 0.5)}, {unit, V3(1, 1, 1)}};
    for (const Saved& s : saved) {
        int points = 0;
        const V3 box = ObjBox(Bytes(s.path), points);
        EXPECT_EQ(points, 8) << s.path;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(box[k], s.box[k], 1e-9) << s.path << " axis " << k;
        EXPECT_TRUE(std::filesystem::exists(s.path + ".json"));
    }
}

// The scene the outside check reads (CTest lw_instances_outside, tests/outside/instances_check.py):
// turned, mirrored and scaled instances of two shapes, the scene saved with its sidecar, the list
// file and one object per shape, all in KALDO_LW_OUTSIDE_DIR (the test's own folder without it).
TEST_F(ExportInstanceCommand, OutsideSceneIsWritten)
{
    const char* env = std::getenv("KALDO_LW_OUTSIDE_DIR");
    const std::string dir = env && *env ? env : out;
    std::filesystem::create_directories(dir);
    const double d = VEC_PI / 180.0;
    struct Placed {
        double h, p, b;  // degrees, R = Ry(h) Rx(p) Rz(b)
        bool mirrored;
        V3 scale;
        const char* part;
    } placed[] = {
        {0, 0, 0, false, V3(1, 1, 1), "unit.s3d"},         {-90, 0, 0, false, V3(1, 2, 1), "unit.s3d"},
        {30, 20, 10, false, V3(1.5, 0.5, 2), "slab.s3d"},  {-135, -40, 75, true, V3(2, 1, 1), "slab.s3d"},
        {200, 60, -30, false, V3(0.25, 3, 1), "unit.s3d"}, {45, 0, 180, true, V3(1, 1, 0.5), "unit.s3d"},
        {10, -80, 5, false, V3(1, 1, 1), "slab.s3d"},
    };
    const V3 reference[2] = {V3(1, 1, 1), V3(2, 0.5, 3)};
    for (std::size_t k = 0; k < std::size(placed); ++k) {
        const Placed& q = placed[k];
        const double ch = std::cos(q.h * d), sh = std::sin(q.h * d), cp = std::cos(q.p * d), sp = std::sin(q.p * d),
                     cb = std::cos(q.b * d), sb = std::sin(q.b * d);
        // The columns of Ry(h) Rx(p) Rz(b).
        const double r[3][3] = {{ch * cb + sh * sp * sb, -ch * sb + sh * sp * cb, sh * cp},
                                {cp * sb, cp * cb, -sp},
                                {-sh * cb + ch * sp * sb, sh * sb + ch * sp * cb, ch * cp}};
        const V3 col[3] = {V3(r[0][0], r[1][0], r[2][0]), V3(r[0][1], r[1][1], r[2][1]), V3(r[0][2], r[1][2], r[2][2])};
        const V3& ref = reference[std::strcmp(q.part, "unit.s3d") == 0 ? 0 : 1];
        const V3 size(q.scale.x * ref.x, q.scale.y * ref.y, q.scale.z * ref.z);
        Inst(int(k % 2) + 1, V3(double(k), 0.5 * double(k), -double(k)), col[0], col[2], col[1] * (q.mirrored ? -1 : 1),
             size, "test", q.part);
    }
    std::string error;
    ASSERT_TRUE(m_host.SaveObject(dir + "/scene.obj", error)) << error;
    m_host.fileAnswers.push_back({true, dir + "/instances.txt"});
    EXPECT_EQ(Run(&Activate_q_ExportInstData), 0);
    m_host.fileAnswers.push_back({true, dir});
    EXPECT_EQ(Run(&Activate_q_ExportInstLwo), 0);
    EXPECT_TRUE(m_host.Messages().empty());
    for (const char* f : {"/instances.txt", "/unit.s3d.lwo", "/slab.s3d.lwo", "/scene.obj.json"})
        EXPECT_TRUE(std::filesystem::exists(dir + f)) << f;
}

// One part name in two folders: two entries with one path in the list, the later object replaces
// the earlier, and each command warns once.
TEST_F(ExportInstanceCommand, OnePathForTwoShapesWarnsOnce)
{
    ASSERT_TRUE(library->AddBox("other", "unit.s3d", V3(2, 2, 2)));
    Plain(1, V3(0, 0, 0), V3(1, 1, 1), "unit.s3d");
    Inst(1, V3(1, 0, 0), kX, kZ, kUp, V3(2, 2, 2), "other", "unit.s3d");
    const std::string path = out + "/unit.s3d.lwo";
    m_host.fileAnswers.push_back({true, out + "/list.txt"});
    EXPECT_EQ(Run(&Activate_q_ExportInstData), 0);
    EXPECT_EQ(MessagesOf(LwHost::Warning), std::vector<std::string>{"Two shapes exported to one file: " + path});
    const std::string line = "; -0.000000, -0.000000, 0.000000; 1.000000, 1.000000, 1.000000 \n";
    EXPECT_EQ(Bytes(out + "/list.txt"), "\"" + path + "\"\n1\n0.000000, 0.000000, 0.000000" + line + "\"" + path +
                                            "\"\n1\n1.000000, 0.000000, 0.000000" + line);
    m_host.fileAnswers.push_back({true, out});
    EXPECT_EQ(Run(&Activate_q_ExportInstLwo), 0);
    EXPECT_EQ(MessagesOf(LwHost::Warning), std::vector<std::string>{"Two shapes exported to one file: " + path});
    EXPECT_EQ(m_host.saved, (std::vector<std::string>{path, path}));
    int points = 0;
    const V3 box = ObjBox(Bytes(path), points);
    EXPECT_NEAR(box.x, 2.0, 1e-9) << "the later shape's object";
}

// A reference size of 0 on an axis divides that scale by 1; a shape file that does not load keeps
// the default reference (1, 1, 1).
TEST_F(ExportInstanceCommand, ZeroReferenceAxisAndMissingShape)
{
    ASSERT_TRUE(library->AddBox("test", "flat.s3d", V3(2, 0, 4)));
    Plain(1, V3(0, 0, 0), V3(4, 3, 2), "flat.s3d");
    Plain(1, V3(0, 0, 0), V3(4, 3, 2), "missing.s3d");
    m_host.fileAnswers.push_back({true, out + "/list.txt"});
    EXPECT_EQ(Run(&Activate_q_ExportInstData), 0);
    const std::string head = "0.000000, 0.000000, 0.000000; -0.000000, -0.000000, 0.000000; ";
    EXPECT_EQ(Bytes(out + "/list.txt"), "\"" + out + "/flat.s3d.lwo\"\n1\n" + head + "2.000000, 0.500000, 3.000000 \n" +
                                            "\"" + out + "/missing.s3d.lwo\"\n1\n" + head +
                                            "4.000000, 2.000000, 3.000000 \n");
}
