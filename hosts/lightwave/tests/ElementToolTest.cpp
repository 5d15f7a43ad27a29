// The element tool in the headless Modeler over the element library of the test HOME: the box
// placed by one down (closed, outward, volume, pivot) as polygons or as one instance, the bar
// stretched between two downs, the item index wrapped and saved, the form against its table and
// its library rows, a recoloured surface kept, and the server's tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/library/Shape3D.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwServerList.h"
#include "hosts/lightwave/classic/q_ElementTool.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/MeshMeasures.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using V3 = Vec3<double>;

// Opened in binary, so the bytes come back as stored. A file that can't be opened gives an empty
// string and no error, which IntAt then turns into its -99.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// memcpy reads the four bytes at any alignment and in the machine's own byte order. With fewer
// than at + 4 bytes the result stays -99, a value none of the tests here expects, so a missing or
// short record fails the comparison.
int IntAt(const std::string& bytes, std::size_t at)
{
    std::int32_t v = -99;
    if (bytes.size() >= at + 4) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
const double* Xyz(LwPntID id) { return static_cast<const LwCorePoint*>(id)->xyz; }
}  // namespace

// Fixture with a host, an element library below the test's HOME and a saved options record. The
// options are loaded before the shapes are added and saved after, so what the adding puts into
// them also reaches the file.
class ElementToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        m_library = std::make_unique<InstanceLibrary>(m_home.Dir());
        ASSERT_TRUE(m_library->AddElementShapes());
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The pointer belongs to the tool instance: take it after Activate and don't read it after
    // Done.
    static st_ElementData* Record(LwToolRun& run) { return static_cast<st_ElementData*>(run.Tool().instance); }
    // The index of the current library's item whose name starts with name (-1: none).
    static int Item(const char* name)
    {
        // rfind with position 0 matches a prefix and nothing further in, so "box" finds an entry
        // with a suffix too. The first match wins, and a null name is skipped.
        for (int i = 0, n = PopCnt_preset_F(nullptr); i < n; ++i)
            if (const char* at = PopFnc_preset_F(nullptr, i); at && std::string(at).rfind(name, 0) == 0) return i;
        return -1;
    }
    // Activated with its form (the library callbacks read glv), the item name current.
    void Start(LwToolRun& run, const char* item)
    {
        // The order matters: Item reads the list through glv, so the form must exist and have
        // stepped before the lookup. A failed ASSERT here leaves this helper alone; the calling
        // test runs on. The index goes straight into the options and not through the form's Shape
        // control.
        ASSERT_EQ(run.Activate(&Activate_q_ElementTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        run.Step();
        const int at = Item(item);
        ASSERT_GE(at, 0) << item;
        options->elementLibrary.file = at;
    }
    void Down(LwToolRun& run, const V3& p)
    {
        // The event is a press in the Top view at a scale of 0.01. The step after it belongs to
        // the helper because the tests read the mesh and the mode straight away.
        run.Down(LwEventBuilder::Top({p.x, p.y, p.z}, 0.01));
        run.Step();
    }
    std::vector<const LwCorePolygon*> Live(std::uint32_t type) const
    {
        // These are pointers into the host's polygons and not copies, so a test asks again after a
        // Set or a Down that may rebuild the output.
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    // The faces' point box.
    static void Box(const std::vector<const LwCorePolygon*>& faces, V3& lo, V3& hi)
    {
        // The box starts inside out, so the first point sets both ends on every axis. With no
        // faces lo stays above hi, and a size check on it fails.
        lo = V3(1e300, 1e300, 1e300);
        hi = V3(-1e300, -1e300, -1e300);
        for (const LwCorePolygon* f : faces)
            for (LwPntID id : f->ids)
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], Xyz(id)[a]);
                    hi[a] = std::max(hi[a], Xyz(id)[a]);
                }
    }
    // Members are destroyed in reverse order, so the library goes before the host.
    LwHost m_host;
    std::unique_ptr<InstanceLibrary> m_library;
};

TEST_F(ElementToolTest, ServerTags)
{
    // The entry is addressed by its fixed position 60. A server put in before it shifts the entry,
    // and the name check shows that before the tags are compared.
    EXPECT_STREQ(ServerDesc[60].name, "MENU_KALDO5_ElementTool");
    const LwTagInfo* t = ServerDesc[60].tags;
    ASSERT_NE(t, nullptr);
    const struct {
        const char* text;
        std::uint32_t code;
    } tags[] = {{"Element 5.51", 0}, {"KALDO5_Elements", 0x20000}, {"Element", 0x10000}, {"", 0}};
    for (int e = 0; e < 4; ++e) {
        EXPECT_STREQ(t[e].text, tags[e].text) << e;
        EXPECT_EQ(t[e].code, tags[e].code) << e;
    }
}

// One down places the box (kind 0) by its pivot; the mesh already there (read for snapping) stays
// and the output begins over it.
TEST_F(ElementToolTest, OneDownPlacesTheBoxByItsPivotAsPolygonsOrAsOneInstance)
{
    LwMeshBuilder b(m_host.polygons);
    b.Box({5, 0, 5}, {6, 1, 6});
    // Counts every live polygon, yet is compared further down with the FACE count alone. That
    // works because the mesh put in beforehand is one box made of faces.
    const std::size_t before = m_host.polygons.Live().size();
    LwToolRun run(m_host);
    Start(run, "box");
    st_ElementData* d = Record(run);
    // The library points at the options' own record, not at a copy, which is why a test can choose
    // an item by writing options->elementLibrary.file.
    EXPECT_EQ(d->library->m_current, &options->elementLibrary);
    EXPECT_EQ(d->tool->ModeValue(), VectorTool::kModeCentre);
    EXPECT_EQ(glv.lib, d->library);
    EXPECT_NE(glv.xpanf, nullptr);
    EXPECT_EQ(glv.lib2, nullptr);
    EXPECT_EQ(glv.presetLib, nullptr);
    Down(run, V3(1, 0, 1));
    EXPECT_EQ(d->tool->ModeValue(), VectorTool::kModePoint);
    const std::vector<const LwCorePolygon*> faces = Live(kLwTypeFACE);
    ASSERT_EQ(m_host.polygons.Live().size(), before + 6);
    // The box put in beforehand is made of faces as well, so the new ones are told apart by their
    // surface name. A face without a surface is passed over.
    std::vector<const LwCorePolygon*> placed;
    for (const LwCorePolygon* f : faces)
        if (f->surface && f->surface->name == "Element Box") placed.push_back(f);
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_TRUE(mesh_measures::Closed(placed));
    EXPECT_NEAR(mesh_measures::Volume(placed), 1.0, 1e-12);
    // The pivot, the bottom face's centre, on the down.
    V3 lo, hi;
    // For the down at (1, 0, 1) the unit box spans 0.5 to 1.5 in x and z and 0 to 1 in y, so the
    // middle of x is (0.5 + 1.5) / 2 = 1.
    Box(placed, lo, hi);
    EXPECT_NEAR((lo.x + hi.x) / 2, 1, 1e-12);
    EXPECT_NEAR(lo.y, 0, 1e-12);
    EXPECT_NEAR((lo.z + hi.z) / 2, 1, 1e-12);
    EXPECT_NEAR(hi.y, 1, 1e-12);
    // As an instance: one 'SHP3' polygon, no face.
    int v = 1;
    // No second down is made: the set and the step alone turn the placed element from six faces
    // into one instance polygon, which brings the FACE count back to what it was before.
    ASSERT_EQ(run.Set(kElemShapeInstances, &v), 2);
    run.Step();
    EXPECT_EQ(Live(kLwTypeSHP3).size(), 1u);
    EXPECT_EQ(Live(kLwTypeFACE).size(), before);
    const LwCorePolygon* inst = Live(kLwTypeSHP3).front();
    ASSERT_EQ(inst->ids.size(), 5u) << "origin, three axes, one pivot";
    // Index 4 is the pivot after the origin and the three axis points, and it must lie on the
    // down.
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(Xyz(inst->ids[4])[a], (V3(1, 0, 1))[a], 1e-12);
    run.End(true);
    run.Done();
    EXPECT_EQ(glv.lib, nullptr) << "done releases the library's slots";
    EXPECT_EQ(xpanfElement, nullptr);
}

// The bar needs two downs: the first writes nothing, the second writes it and sets the mode back
// to centre, ready for the next element. Two downs on one spot give a length of zero and no
// output.
TEST_F(ElementToolTest, TwoDownsStretchTheBarAndEqualPointsWriteNothing)
{
    {
        // The inner block ends the first run before a second one starts on the same host. Its
        // End(false) drops the bar, which the empty mesh after the block proves.
        LwToolRun run(m_host);
        Start(run, "bar");
        st_ElementData* d = Record(run);
        Down(run, V3(0, 0, 0));
        EXPECT_TRUE(m_host.polygons.Live().empty()) << "one point of a two-point element";
        Down(run, V3(2, 0, 0));
        EXPECT_EQ(d->tool->ModeValue(), VectorTool::kModeCentre);
        const std::vector<const LwCorePolygon*> faces = Live(kLwTypeFACE);
        ASSERT_EQ(faces.size(), 6u);
        EXPECT_TRUE(mesh_measures::Closed(faces));
        EXPECT_GT(mesh_measures::Volume(faces), 0.0);
        // The pivots (bottom middle of each end) on the two downs.
        V3 lo, hi;
        // The bar runs 0 to 2 in x with a section of 0.2 by 0.2: z from -0.1 to 0.1 and y from 0
        // to 0.2, so the pivots sit at the middle of the bottom edges.
        Box(faces, lo, hi);
        EXPECT_NEAR(lo.x, 0, 1e-12);
        EXPECT_NEAR(hi.x, 2, 1e-12);
        EXPECT_NEAR(lo.y, 0, 1e-12);
        EXPECT_NEAR((lo.z + hi.z) / 2, 0, 1e-12);
        EXPECT_NEAR(hi.z - lo.z, 0.2, 1e-12);
        EXPECT_NEAR(hi.y, 0.2, 1e-12);
        run.End(false);
        run.Done();
    }
    EXPECT_TRUE(m_host.polygons.Live().empty());
    LwToolRun run(m_host);
    Start(run, "bar");
    Down(run, V3(1, 0, 1));
    Down(run, V3(1, 0, 1));
    EXPECT_TRUE(m_host.polygons.Live().empty()) << "start equal to end";
    run.End(false);
    // After a one-point element the next two-point one still takes two downs.
    options->elementLibrary.file = Item("box");
    Down(run, V3(5, 0, 5));
    run.End(true);
    EXPECT_EQ(Live(kLwTypeFACE).size(), 6u);
    options->elementLibrary.file = Item("bar");
    run.Step();
    // With 0 the output is polygons whatever was stored, which the face count below needs: 6 of
    // the kept box and 6 of the bar make 12.
    int instances = 0;
    ASSERT_EQ(run.Set(kElemShapeInstances, &instances), 2);
    run.Step();
    EXPECT_EQ(Record(run)->tool->ModeValue(), VectorTool::kModeCentre);
    Down(run, V3(0, 0, 3));
    Down(run, V3(2, 0, 3));
    EXPECT_EQ(Live(kLwTypeFACE).size(), 12u);
    run.End(true);
    run.Done();
}

// Two downs are made, enough for a one-point and a two-point element alike, so the empty mesh
// isn't just a tool still waiting for its second point.
TEST_F(ElementToolTest, AKindNoPlacementKnowsWritesNothing)
{
    LwToolRun run(m_host);
    Start(run, "odd");
    Down(run, V3(1, 0, 1));
    Down(run, V3(2, 0, 1));
    EXPECT_TRUE(m_host.polygons.Live().empty());
    run.End(true);
    run.Done();
}

TEST_F(ElementToolTest, TheStoredItemIndexIsWrappedAndSavedAtEnd)
{
    Path<char> record;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    // With three items 7 wraps to 7 - 2 * 3 = 1 and -1 to -1 + 3 = 2. The negative case matters
    // because % in C++ would leave -1.
    for (const auto& [stored, wrapped] : {std::pair{7, 1}, std::pair{-1, 2}}) {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ElementTool), 0);
        st_ElementData* d = Record(run);
        ASSERT_EQ(d->library->PresetCount(), 3);
        options->elementLibrary.file = stored;
        run.Build();
        EXPECT_EQ(options->elementLibrary.file, wrapped) << stored;
        // The draw wraps too.
        options->elementLibrary.file = stored;
        // The index was set out of range again after the build, so the draw has to wrap it without
        // help from the build before it.
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        EXPECT_EQ(options->elementLibrary.file, wrapped) << stored;
        run.End(true);
        // The item index is read from byte 1400 of the record, after End has written it and before
        // Done.
        EXPECT_EQ(IntAt(ReadBytes(record.Text()), 1400), wrapped) << stored;
        run.Done();
    }
}

TEST_F(ElementToolTest, TheFormAgainstItsTable)
{
    LwToolRun run(m_host);
    Start(run, "box");
    st_ElementData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // Item 0 is saved first, so the sets below start from a known index in the options and in the
    // file alike.
    options->elementLibrary.file = 0;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The set rows depend on their order: Shape 5 must read back 2 because the row before stored
    // 2. Others show the correction of a value, such as -1 read back as 1 for Shape Instances and
    // 0 as 1 for the preview rows. The 3 stored there is looked for in the file later.
    const XPanelTable table{
        "element",
        {{kElemShapeInstances, "Shape Instances", "iChoice", "integer"},
         {kElemThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kElemShape, "Shape", "iPopChoice", "integer"},
         {kElemLibrary, "Library", "iPopChoice", "integer"},
         {kElemPreviewRows, "preview rows", "integer", "integer"},
         {kElemStart, "Start Point", "distance3", "distance3"},
         {kElemEnd, "End Point", "distance3", "distance3"}},
        {kLwXpStringList, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider},
        // Nothing placed: no handles; the thumbnail has no value.
        {kElemThumbnail, kElemStart, kElemEnd, 0x8FFE},
        {
            {kElemShapeInstances, S::Int, {1}, 2, {1}, true, 1, 1},
            {kElemShapeInstances, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kElemShapeInstances, S::Int, {0}, 2, {0}, true, 1, 1},
            {kElemPreviewRows, S::Int, {0}, 2, {1}, true, 1, 1},
            {kElemPreviewRows, S::Int, {3}, 2, {3}, true, 1, 1},
            {kElemShape, S::Int, {2}, 2, {2}, true, 1, 1},
            // Out of range: the item stays.
            {kElemShape, S::Int, {5}, 2, {2}, true, 1, 1},
            {kElemLibrary, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    // Each difference becomes a failure of its own, so one run reports them all.
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // The hint on the thumbnail keeps its two words.
    bool drawn = false;
    // The flag starts false, so a form without this hint fails as well as one with other words.
    for (const LwHostForm::Hint& h : form->hints)
        if (h.tag == kLwXpDrawnStyle)
            drawn = h.words == std::vector<LwXPanelHint>{kElemThumbnail, 0, 0xFFFFFFFF80000008ull};
    EXPECT_TRUE(drawn);
    // "Shape" out of range: the library's FileIndex takes the value.
    int five = 5;
    ASSERT_EQ(run.Set(kElemShape, &five), 2);
    EXPECT_EQ(options->elementLibrary.file, 2);
    ASSERT_NE(d->library->TagValueAt(BShapeLibrary::kFileIndex), nullptr);
    EXPECT_EQ(*d->library->TagValueAt(BShapeLibrary::kFileIndex)->IntM(), 5);
    // The rows byte, and no rows while the record's kind is -1.
    run.End(true);
    EXPECT_EQ(IntAt(ReadBytes(record.Text()), 1404), 3);
    // The kind is put back after the check, since the downs below still use this record.
    const int kind = options->elementLibrary.kind;
    options->elementLibrary.kind = -1;
    EXPECT_EQ(run.Get(kElemPreviewRows), nullptr);
    options->elementLibrary.kind = kind;
    // "Start Point" set moves the pivot (work-plane coordinates of the Top view: x, z, y).
    options->elementLibrary.file = Item("bar");
    Down(run, V3(0, 0, 0));
    Down(run, V3(2, 0, 0));
    const double* start = static_cast<const double*>(run.Get(kElemStart));
    ASSERT_NE(start, nullptr);
    // The values are copied before the set, because start points at storage the tool owns. Taking
    // 1 from the second coordinate moves the pivot along world z; the check on z takes the
    // absolute value and so leaves the sign open.
    const double moved[3] = {start[0], start[1] - 1, start[2]};
    ASSERT_EQ(run.Set(kElemStart, const_cast<double*>(moved)), 2);
    run.Step();
    EXPECT_NEAR(d->tool->m_pivotHnd->m_pos.x, 0, 1e-12);
    EXPECT_NEAR(std::fabs(d->tool->m_pivotHnd->m_pos.z), 1, 1e-12);
    EXPECT_NE(run.Get(kElemEnd), nullptr);
    run.End(true);
    run.Done();
}

// The first placement gives the surface the shape's colour, 0.5 and 0.25 in its first two
// channels. After the change to (0, 0, 1), a second placement and two more draws must not bring
// the old colour back.
TEST_F(ElementToolTest, ASurfaceTheUserRecolouredKeepsItsColour)
{
    LwToolRun run(m_host);
    Start(run, "box");
    Down(run, V3(1, 0, 1));
    LwRecWireDraw draw;
    run.Draw(draw);
    const LwSurface* s = m_host.polygons.FindSurface("Element Box");
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->color[0], 0.5, 1e-6);
    EXPECT_NEAR(s->color[1], 0.25, 1e-6);
    run.End(true);
    m_host.polygons.SetSurfaceColor("Element Box", 0, 0, 1);
    run.Draw(draw);
    Down(run, V3(3, 0, 1));
    run.Draw(draw);
    s = m_host.polygons.FindSurface("Element Box");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->color[0], 0.0);
    EXPECT_EQ(s->color[1], 0.0);
    EXPECT_EQ(s->color[2], 1.0);
    run.End(true);
    run.Done();
}

// The element library and the options for lwhost's run below a HOME (KALDO_ELEMENT_E2E_HOME); the
// items' indices of that folder as "box bar" in items.txt beside it.
TEST_F(ElementToolTest, WritesTheLibraryForLwhost)
{
    const char* target = std::getenv("KALDO_ELEMENT_E2E_HOME");
    // An unset or empty variable falls back to a folder in the test's own HOME, so the test also
    // runs without any setup.
    const std::string home = target && *target ? std::string(target) : m_home / "e2e";
    InstanceLibrary library(home);
    ASSERT_TRUE(library.AddElementShapes());
    options->elementLibrary.file = 0;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    {
        // The run is there to load the list: the indices in items.txt are those the tool itself
        // sees, not an assumed order. The temporary stream is flushed and closed at the end of its
        // statement.
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ElementTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        ASSERT_EQ(Record(run)->library->PresetCount(), 3);
        std::ofstream(home + "/items.txt") << Item("box") << " " << Item("bar") << "\n";
        run.Done();
    }
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    for (const char* path : {record.Text(), tree.Text()}) {
        const std::string from = path;
        // The path must start with the test's HOME, because the next line cuts off that many
        // characters and hangs the rest below home: HOME + "/a/b" becomes home + "/a/b".
        ASSERT_EQ(from.rfind(m_home.Dir(), 0), 0u) << from;
        const std::filesystem::path to = home + from.substr(m_home.Dir().size());
        std::filesystem::create_directories(to.parent_path());
        // Overwriting lets a second run write into the same folder.
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/presets/ShapeLibElement/f/box.s3d"));
}
