// The 2D library form on the add-to-2D-library tool: its table, "add shape" in "Single" (one
// selected curve per press, saved under the name the user types) and "Multiple", the refusals of
// open curves and of no curve, the folder buttons and the library's walls, and a press after done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/foundation/Log.h"
#include "core/library/Shape2D.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/lib2d.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using V3 = Vec3<double>;
namespace fs = std::filesystem;

// Reads the file in binary mode, so byte offsets match the disk on every platform. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Reads a 32-bit integer in the machine's own byte order. If the bytes end before at + 4 the
// result is -99, so a missing or short file fails the comparison instead of being read past its
// end.
int IntAt(const std::string& bytes, std::size_t at)
{
    std::int32_t v = -99;
    if (bytes.size() >= at + 4) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The square of the z = 0 plane from (x, y) of side a by b, closed or open (its last side left out).
std::vector<V3> Rect(double x, double y, double a, double b, bool closed = true)
{
    // A closed outline repeats its first corner: Rect(3, 0, 2, 3) gives (3,0), (5,0), (5,3),
    // (3,3), (3,0). Callers that need the bare corners drop the last point.
    std::vector<V3> line = {V3(x, y, 0), V3(x + a, y, 0), V3(x + a, y + b, 0), V3(x, y + b, 0)};
    if (closed) line.push_back(line.front());
    return line;
}
}  // namespace

// Gives each test a host, options at their defaults and a 2D library with the single empty folder
// "f" under the test's home directory, so that saved shapes can be checked on disk.
class Lib2dFormTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the library path is built from its home directory.
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        // Defaults replace whatever was loaded before the library folder is set on top of them,
        // and the result is saved so that the options file agrees with memory.
        options.Obj()->DefaultOptions();
        m_root = m_home.Dir() + "/presets";
        fs::create_directories(m_root + "/ShapeLib2D/f");
        ASSERT_TRUE(options->SetLibraryFolder(m_root.c_str()));
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The polylines as selected curves of the host.
    void Curves(const std::vector<std::vector<V3>>& lines)
    {
        // Each polyline becomes one curve, in the order given. The "Single" tests depend on that
        // order, since the form works through the curves by index.
        lw_curves::Write(m_host, [&](Points<double>& pnts, Container<Cur>& curs) {
            for (const std::vector<V3>& l : lines) lw_curves::Polyline(pnts, curs, l);
        });
    }
    // The tool's instance pointer is the form's record. It is meaningful only between activation
    // and Done.
    static st_LIB2D* Rec(LwToolRun& run) { return static_cast<st_LIB2D*>(run.Tool().instance); }
    // Activates the tool, takes its panel and runs one step. The checks here do not stop the test,
    // so callers assert that the form is not null before using it.
    LwHostForm* Start(LwToolRun& run)
    {
        EXPECT_EQ(run.Activate(&Activate_q_lib2d), 0);
        LwHostForm* form = run.Panel();
        EXPECT_NE(form, nullptr);
        run.Step();
        return form;
    }
    // The messages shown since count.
    std::vector<std::string> MessagesSince(std::size_t count) const
    {
        // Takes the message count noted before an action, so a test sees just what that action
        // showed, whatever came earlier.
        std::vector<std::string> out;
        for (std::size_t k = count; k < m_host.Messages().size(); ++k) out.push_back(m_host.Messages()[k].text);
        return out;
    }
    // The corners of the saved shape, back in scene units (the shape keeps its size and lies in
    // the unit square from the box's low corner), sorted.
    std::vector<V3> SavedCorners(const std::string& name, const V3& low) const
    {
        LwElements e;
        Shape2D shape(e, LIB_2D);
        // A shape that cannot be loaded gives an empty list, which ExpectOnOutline reports as a
        // failure. The same answer is used below for a file that does not hold exactly one curve.
        if (!shape.LoadFile(m_root.c_str(), "f", name.c_str())) return {};
        std::vector<V3> out;
        for (int k = 0; k < shape.m_curs.pnts.Count(); ++k) {
            const V3& p = shape.m_curs.pnts.pos.m_array[k];
            // Undoes the scaling to the unit square: with a low corner of (3, 0) and a size of 2
            // by 3, the stored point (0.5, 1) becomes (4, 3).
            out.push_back(V3(low.x + p.x * shape.m_size.x, low.y + p.y * shape.m_size.y, 0));
        }
        // The sort also brings equal points next to each other, which std::unique needs to find
        // them.
        std::sort(out.begin(), out.end(), [](const V3& a, const V3& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        // A corner shared by two segments is one corner.
        out.erase(std::unique(out.begin(), out.end(),
                              [](const V3& a, const V3& b) {
                                  return std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12;
                              }),
                  out.end());
        if (shape.m_curs.curs.Count() != 1) return {};
        return out;
    }
    // The saved curve's control points (a segment stored with at least four) are the source's
    // corners and points on its sides.
    static void ExpectOnOutline(const std::vector<V3>& got, const std::vector<V3>& corners)
    {
        // Corners must come without the repeated closing point. A side of zero length would make
        // the projection below divide by zero.
        ASSERT_FALSE(got.empty());
        const auto near = [](const V3& p, const V3& q) {
            return std::fabs(p.x - q.x) < 1e-12 && std::fabs(p.y - q.y) < 1e-12;
        };
        // First direction: no source corner may be missing from the saved points.
        for (const V3& c : corners)
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const V3& p) { return near(p, c); }))
                << c.x << " " << c.y;
        // Second direction: no saved point may lie off the outline, though it may fall between two
        // corners.
        for (const V3& p : got) {
            bool on = false;
            for (std::size_t k = 0; k < corners.size(); ++k) {
                const V3 &a = corners[k], &b = corners[(k + 1) % corners.size()];
                const V3 ab = b - a, ap = p - a;
                // The position of the point's projection along the side, 0 at a and 1 at b. For
                // the side (3,0) to (5,0) and the point (4,0) it is 2 / 4 = 0.5, and nothing is
                // left over after subtracting ab * t, so the point is on the side.
                const double t = ap.Dot(ab) / ab.Dot(ab);
                on = on || (t >= -1e-12 && t <= 1 + 1e-12 && (ap - ab * t).Length() < 1e-12);
            }
            EXPECT_TRUE(on) << p.x << " " << p.y;
        }
    }
    LwHost m_host;
    std::string m_root;
};

TEST_F(Lib2dFormTest, TheFormAgainstItsTable)
{
    LwToolRun run(m_host);
    LwHostForm* form = Start(run);
    ASSERT_NE(form, nullptr);
    st_LIB2D* d = Rec(run);
    // While the tool is active, the host's form, the global lib2d_ref and the viewport's library
    // pointer must all agree with this record. The end of the test checks that the globals are
    // cleared again.
    EXPECT_EQ(m_host.FormOf(d->panel), form);
    EXPECT_EQ(lib2d_ref, d);
    EXPECT_EQ(glv.lib, d->library);
    EXPECT_NE(glv.xpanf, nullptr);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The last group sets values and reads them back. The shape type is held to 0 and 1, so -2
    // reads as 0 and 3 as 1. The preview rows have a lower limit of 1, so 0 and -5 both read as 1
    // while 4 stays.
    const XPanelTable table{
        "2D library",
        {{kLib2dAddShape, "add shape", "vButton", "integer"},
         {kLib2dShapeType, "Shape Type", "iChoice", "integer"},
         {kLib2dThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kLib2dShape, "shape", "iPopChoice", "integer"},
         {kLib2dRenameShape, "rename shape", "vButton", "integer"},
         {kLib2dDelShape, "delete shape", "vButton", "integer"},
         {kLib2dLibrary, "library", "iPopChoice", "integer"},
         {kLib2dNewLibrary, "create library", "vButton", "integer"},
         {kLib2dDelLibrary, "delete library", "vButton", "integer"},
         {kLib2dPreviewRows, "preview rows", "integer", "integer"}},
        {kLwXpButton, kLwXpButton, kLwXpButton, kLwXpButton, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle,
         kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider, kLwXpStringList},
        {kLib2dAddShape, kLib2dThumbnail, kLib2dRenameShape, kLib2dDelShape, kLib2dNewLibrary, kLib2dDelLibrary,
         0x8FFE},
        {
            {kLib2dShapeType, S::Int, {1}, 2, {1}, true, 1, 1},
            {kLib2dShapeType, S::Int, {-2}, 2, {0}, true, 1, 1},
            {kLib2dShapeType, S::Int, {3}, 2, {1}, true, 1, 1},
            {kLib2dPreviewRows, S::Int, {0}, 2, {1}, true, 1, 1},
            {kLib2dPreviewRows, S::Int, {-5}, 2, {1}, true, 1, 1},
            {kLib2dPreviewRows, S::Int, {4}, 2, {4}, true, 1, 1},
            // No items: the item stays.
            {kLib2dShape, S::Int, {2}, 2, {0}, true, 1, 1},
            {kLib2dLibrary, S::Int, {0}, 2, {0}, true, 1, 1},
            {kLib2dAddShape, S::Int, {1}, 0, {}, false, 0, 0},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    // Every difference from the table becomes its own failure, so one run shows them all.
    for (const std::string& diff :
         XPanelConformance(*form, table, {record.Text(), tree.Text()}, reinterpret_cast<int*>(&d->test),
                           reinterpret_cast<int*>(&d->dirty)))
        ADD_FAILURE() << diff;
    // The shape type is byte 1160 of the record, the rows 1152 + 24.
    int single = 0;
    // Both values are set in turn and the file is read after each, which shows that a change
    // reaches the disk at once and not when the tool ends.
    ASSERT_EQ(run.Set(kLib2dShapeType, &single), 2);
    EXPECT_EQ(IntAt(ReadBytes(record.Text()), 1160), 0);
    int multiple = 1;
    ASSERT_EQ(run.Set(kLib2dShapeType, &multiple), 2);
    EXPECT_EQ(IntAt(ReadBytes(record.Text()), 1160), 1);
    // The 4 is the last row count that the table run above set.
    EXPECT_EQ(IntAt(ReadBytes(record.Text()), 1176), 4);
    // No 0x3d00cb02 hint; the thumbnail's style words as given.
    for (const LwHostForm::Hint& h : form->hints) {
        EXPECT_NE(h.tag, kLwXpValue);
        if (h.tag == kLwXpDrawnStyle) {
            EXPECT_EQ(h.words, (std::vector<LwXPanelHint>{kLib2dThumbnail, 0, 0xFFFFFFFF80000008ull}));
        }
    }
    EXPECT_EQ(form->StringList(kLib2dShapeType), (std::vector<std::string>{"Single", "Multiple"}));
    // "shape" out of range: the item stays, the library's FileIndex takes the value.
    int seven = 7;
    ASSERT_EQ(run.Set(kLib2dShape, &seven), 2);
    EXPECT_EQ(options->library2D.file, 0);
    ASSERT_NE(d->library->TagValueAt(BShapeLibrary::kFileIndex), nullptr);
    EXPECT_EQ(*d->library->TagValueAt(BShapeLibrary::kFileIndex)->IntM(), 7);
    // No preview rows while the record's kind is -1.
    const int kind = options->library2D.kind;
    // The kind is put back right after the read, so that the end of the tool works on a valid
    // record.
    options->library2D.kind = -1;
    EXPECT_EQ(run.Get(kLib2dPreviewRows), nullptr);
    options->library2D.kind = kind;
    run.End(false);
    run.Done();
    // Done clears the globals, so nothing can reach the record through them once the tool is gone.
    EXPECT_EQ(lib2d_ref, nullptr);
    EXPECT_EQ(glv.lib, nullptr);
}

TEST_F(Lib2dFormTest, SingleAddsOneCurvePerPressUnderTheTypedName)
{
    // The outlines differ in place and size, so a shape saved from the wrong curve, or with the
    // wrong size, would fail its outline check.
    const std::vector<V3> first = Rect(0, 0, 1, 1), second = Rect(3, 0, 2, 3);
    Curves({first, second});
    LwToolRun run(m_host);
    LwHostForm* form = Start(run);
    ASSERT_NE(form, nullptr);
    st_LIB2D* d = Rec(run);
    // Written straight into the options instead of through the control, as this test is about the
    // button.
    options->library2D.shapeType = 0;
    // The library takes names of two characters or more.
    m_host.textAnswers.push_back({true, "a"});
    ASSERT_TRUE(run.Press(kLib2dAddShape));
    // The refused name must not use up the curve: the next press, with a valid name, still saves
    // the first one.
    EXPECT_EQ(m_host.Messages().back().text, "File name too short!");
    EXPECT_EQ(d->curveIndex, 0) << "nothing added: the working curve stays";
    m_host.textAnswers.push_back({true, "aa"});
    ASSERT_TRUE(run.Press(kLib2dAddShape));
    // The index moves on by one per saved shape, which is how the next press finds the next curve.
    EXPECT_EQ(d->curveIndex, 1);
    m_host.textAnswers.push_back({true, "bb"});
    ASSERT_TRUE(run.Press(kLib2dAddShape));
    EXPECT_EQ(d->curveIndex, 2);
    ASSERT_TRUE(fs::exists(m_root + "/ShapeLib2D/f/aa.s2d"));
    ASSERT_TRUE(fs::exists(m_root + "/ShapeLib2D/f/bb.s2d"));
    // The low corner of each source rectangle takes its shape back to scene units. The repeated
    // closing point is left off.
    ExpectOnOutline(SavedCorners("aa.s2d", V3(0, 0, 0)), std::vector<V3>(first.begin(), first.end() - 1));
    ExpectOnOutline(SavedCorners("bb.s2d", V3(3, 0, 0)), std::vector<V3>(second.begin(), second.end() - 1));
    EXPECT_EQ(d->library->PresetCount(), 2);
    EXPECT_EQ(d->dirty, 1u);
    // "rename shape" has no action: no file changes.
    const auto listing = [this] {
        // Directory iteration has no fixed order, so the names are sorted to make two listings
        // comparable.
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(m_root)) names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    // The press reports that nothing handled it, and the listing confirms that the disk is
    // untouched.
    EXPECT_FALSE(run.Press(kLib2dRenameShape));
    EXPECT_EQ(listing(), before);
    // "delete library" on a folder holding shapes: refused, the folder stays.
    const std::size_t shown = m_host.Messages().size();
    ASSERT_TRUE(run.Press(kLib2dDelLibrary));
    // The comparison covers the whole list, so an additional message would fail as well. The text
    // is matched exactly as the form shows it.
    EXPECT_EQ(MessagesSince(shown), std::vector<std::string>{"Current library in not empty!"});
    EXPECT_TRUE(fs::exists(m_root + "/ShapeLib2D/f/aa.s2d"));
    // "delete shape" removes the current item's file.
    const int items = d->library->PresetCount();
    ASSERT_TRUE(run.Press(kLib2dDelShape));
    // Compared with the count taken just before the press, so the check holds however many shapes
    // came earlier.
    EXPECT_EQ(d->library->PresetCount(), items - 1);
    run.End(false);
    run.Done();
}

TEST_F(Lib2dFormTest, OpenCurvesAndNoCurveAreRefused)
{
    // The open curve comes first, so "Single" meets it as the working curve. The closed one beside
    // it shows that in "Multiple" one open curve is enough to refuse them all.
    Curves({Rect(0, 0, 1, 1, false), Rect(3, 0, 1, 1)});
    LwToolRun run(m_host);
    LwHostForm* form = Start(run);
    ASSERT_NE(form, nullptr);
    st_LIB2D* d = Rec(run);
    struct Case {
        int type;
        const char* message;
    } cases[] = {{0, "2D shape must be closed curve!"}, {1, "2D shape must have closed curves!"}};
    for (const Case& c : cases) {
        options->library2D.shapeType = c.type;
        // Both cases start from the open curve at index 0, whatever the one before did.
        d->curveIndex = 0;
        const std::size_t shown = m_host.Messages().size();
        // A name is ready in case the form asks for one, so the refusal cannot be the result of a
        // missing answer.
        m_host.textAnswers.push_back({true, "x"});
        ASSERT_TRUE(run.Press(kLib2dAddShape));
        EXPECT_EQ(MessagesSince(shown), std::vector<std::string>{c.message}) << c.type;
        EXPECT_EQ(d->curveIndex, 0) << c.type;
        EXPECT_EQ(d->library->PresetCount(), 0) << c.type;
        // An answer that was not asked for would otherwise be taken by the next prompt.
        m_host.textAnswers.clear();
    }
    run.End(false);
    run.Done();
    // No curve at all.
    m_host.polygons.Clear();
    // A second run is started over the emptied scene, so the form opens without any curves from
    // the first.
    LwToolRun empty(m_host);
    ASSERT_NE(Start(empty), nullptr);
    const std::size_t shown = m_host.Messages().size();
    ASSERT_TRUE(empty.Press(kLib2dAddShape));
    EXPECT_EQ(MessagesSince(shown), std::vector<std::string>{"No curve in scene!"});
    EXPECT_TRUE(fs::is_empty(m_root + "/ShapeLib2D/f"));
    empty.End(false);
    empty.Done();
}

TEST_F(Lib2dFormTest, ANewFolderStaysInsideTheLibrary)
{
    LwToolRun run(m_host);
    ASSERT_NE(Start(run), nullptr);
    st_LIB2D* d = Rec(run);
    const int folders = d->library->m_dirs.Count();
    // Taken as a relative path from ShapeLib2D this name leads to "x" in the root above it. That
    // place and "x" inside the library are both checked, and the folder count must not move.
    m_host.textAnswers.push_back({true, "../x"});
    ASSERT_TRUE(run.Press(kLib2dNewLibrary));
    EXPECT_FALSE(fs::exists(m_root + "/x"));
    EXPECT_FALSE(fs::exists(m_root + "/ShapeLib2D/x"));
    EXPECT_EQ(d->library->m_dirs.Count(), folders);
    m_host.textAnswers.push_back({true, "g"});
    ASSERT_TRUE(run.Press(kLib2dNewLibrary));
    EXPECT_TRUE(fs::is_directory(m_root + "/ShapeLib2D/g"));
    EXPECT_EQ(d->library->m_dirs.Count(), folders + 1);
    // An empty folder goes.
    ASSERT_TRUE(run.Press(kLib2dDelLibrary));
    // The delete button works on the current folder, so this also shows that the new folder had
    // become the current one.
    EXPECT_FALSE(fs::exists(m_root + "/ShapeLib2D/g"));
    run.End(false);
    run.Done();
}

TEST_F(Lib2dFormTest, APressAfterDoneIsLoggedAndDoesNothing)
{
    Curves({Rect(0, 0, 1, 1)});
    LwToolRun run(m_host);
    LwHostForm* form = Start(run);
    ASSERT_NE(form, nullptr);
    // The form pointer is kept past the end of the tool on purpose, to press a button whose record
    // no longer exists.
    run.End(false);
    run.Done();
    EXPECT_EQ(lib2d_ref, nullptr);
    // With a closed curve in the scene, a name waiting and a folder to save in, a press that still
    // worked would leave a file behind.
    m_host.textAnswers.push_back({true, "late"});
    const std::size_t logged = m_host.formLog.size();
    form->Press(kLib2dAddShape);
    // The late press must leave a trace in the host's log, so that it is not dropped in silence.
    EXPECT_GT(m_host.formLog.size(), logged);
    // A careless host calling the button itself: nothing happens.
    Btn_addLIB2D(nullptr, kLib2dAddShape);
    EXPECT_TRUE(fs::is_empty(m_root + "/ShapeLib2D/f"));
}
