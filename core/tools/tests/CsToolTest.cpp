/*
 * Tests the construction tool CsTool, from its tag table and saved data up to its behaviour inside
 * a scene. Tests of plain state build a bare TestCsTool. Tests of clicks, drags and host
 * differences go through CsDrive, which feeds scripted mouse events to a scene of one branch and
 * returns one answer per event. Many tests follow one pattern: bring the tool to a clean or phased
 * state, change one input, then look at the frame, handles, buttons or dirty marks that depend on
 * it. The snap options are shared between tools, so the fixture holds an OptionsReset while a test
 * changes them.
 */
#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/tools/CsTool.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/scene/TestShapeLibrary.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

// Checked while compiling, so a changed class key, base class key or tag count stops the build
// before a test can run.
static_assert(CsTool::kShortKey == 0xb7ac79c6e1e21463ULL);
static_assert(CsTool::kBaseShortKey == BTool::kShortKey);
static_assert(BTool::kShortKey == 0x3e2c45808c5b18abULL);
static_assert(CsTool::kTagCount == 15);

namespace {

using V3 = Vec3<double>;

// One branch's scene with an owner object on a node of it, holding the construction tool.
using CsDrive = OwnerDrive<CsToolOwnerObj>;

// gtest makes a new fixture object for each test, so m_opts is constructed before the test body
// and destroyed after it. Tests also reach the snap options through it.
class CsToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

// Position is a tag index such as CsTool::kFix. The value tag found there is dereferenced
// unchecked, so the tag must have a value: an external tag without a link doesn't qualify.
int IntOf(const HCell& c, int position) { return c.TagValueAt(position)->Int(); }

// A work UCS made valid by hand.
void SetWorkUcs(CsTool& tool, const V3& x, const V3& y, const V3& z, const V3& origin)
{
    // The vectors are stored as given, neither normalised nor checked, and m_axis keeps its old
    // value. Callers therefore pass unit axes at right angles, with K as the normal of the work
    // plane.
    Ucs& u = *tool.WorkUcsM();
    u.m_csys.I = x;
    u.m_csys.J = y;
    u.m_csys.K = z;
    u.m_csys.origin = origin;
    u.m_defined = true;
}

void ExpectCSys(const CSys<double>& cs, const V3& x, const V3& y, const V3& z, const V3& o)
{
    EXPECT_EQ(cs.I, x);
    EXPECT_EQ(cs.J, y);
    EXPECT_EQ(cs.K, z);
    EXPECT_EQ(cs.origin, o);
}

// The centre of a tool button on its plane, where a click hits it.
V3 ButtonCentre(const UcsBut& b, Viewport& v)
{
    VectorArray<V3, double> p;
    // EXPECT_TRUE records a failure but doesn't leave the function, so the count check below is
    // still needed to avoid reading corners that don't exist. The fallback point is the world
    // origin.
    EXPECT_TRUE(b.GenerateFrame(p, v));
    if (p.m_count < 4) return V3(0, 0, 0);
    // The mean of the first four frame points, which are the corners of the button.
    return (p.m_array[0] + p.m_array[1] + p.m_array[2] + p.m_array[3]) * 0.25;
}

// Returns a new heap cell that nothing here keeps hold of. Callers pass it straight to AddValueTag
// and don't delete it themselves.
DistCell* NewDist(double v)
{
    DistCell* c = new DistCell();
    c->ValueM() = v;
    return c;
}

}  // namespace

// ---- tags, defaults, lookups ----

TEST_F(CsToolTest, TagsInOrderWithTheirDefaultsAndTheLookup)
{
    TestCsTool tool;
    // The place in this list is the tag index, so the order matters as much as the names. "Step"
    // stands at index 10, which leaves ten value tags before it and five external ones from there
    // on.
    const char* names[] = {"Fix",       "Phase",     "ToolRayCs",  "ToolRayBuff", "Def",
                           "DepthType", "DepthButt", "WorkUcs",    "Area",        "Clone",
                           "Step",      "StepDist",  "StepOffset", "Depth",       "OrientHV"};
    // An ASSERT, because the loop below indexes tags up to 14 and must not run on a shorter table.
    ASSERT_EQ(tool.TagCount(), 15);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(tool.TagAt(i)->Name(), DynamicString<char>(names[i]));
        EXPECT_EQ(CsTool::StatTagFind(names[i]), i);
        // External tags from "Step" on: links, no value.
        EXPECT_EQ(tool.TagAt(i)->IsExTag(), i >= CsTool::kStep);
    }
    // A name that isn't a current tag gives -1. "But2d" is known only to the legacy lookup,
    // "phase" differs from "Phase" in case, and a null name is answered rather than read.
    EXPECT_EQ(CsTool::StatTagFind("But2d"), -1);
    EXPECT_EQ(CsTool::StatTagFind("phase"), -1);
    EXPECT_EQ(CsTool::StatTagFind(nullptr), -1);

    // Values change, DefaultTags brings every default back.
    SetTagInt(tool, CsTool::kFix, 1);
    SetTagInt(tool, CsTool::kPhase, 3);
    SetTagInt(tool, CsTool::kDef, 1);
    SetTagInt(tool, CsTool::kDepthType, 1);
    static_cast<BoolCell*>(tool.TagValueAt(CsTool::kDepthButt)->Value())->ValueM() = false;
    tool.SetToolRayDirt(BRay<double>(V3(1, 2, 3), V3(0, 1, 0)));
    // The values set above all differ from the defaults, so a tag that DefaultTags left out would
    // show in the checks below.
    tool.DefaultTags();
    EXPECT_EQ(IntOf(tool, CsTool::kFix), 0);
    EXPECT_EQ(IntOf(tool, CsTool::kPhase), 0);
    EXPECT_EQ(IntOf(tool, CsTool::kDef), 0);
    // The default is -1, meaning no choice between 2D and 3D. It isn't 0, which is a real choice.
    EXPECT_EQ(IntOf(tool, CsTool::kDepthType), -1);
    EXPECT_TRUE(static_cast<BoolCell*>(tool.TagValueAt(CsTool::kDepthButt)->Value())->Value());
    EXPECT_EQ(tool.ToolRay().origin, V3(0, 0, 0));
    EXPECT_EQ(tool.ToolRay().direction, V3(1, 0, 0));
    // The larger cells are checked by presence, and the work UCS also by type, because the tool
    // reaches them as objects and not as plain numbers.
    EXPECT_NE(dynamic_cast<Ucs*>(tool.TagValueAt(CsTool::kWorkUcs)->Value()), nullptr);
    EXPECT_NE(tool.AreaP(), nullptr);
    EXPECT_NE(tool.CloneP(), nullptr);
    EXPECT_FALSE(tool.IsPhased());

    // The ray's buffer follows the ray: one change mark for watchers of the frame.
    tool.Refresh();
    // The buffer must be clean before the ray changes, or the dirty mark checked afterwards could
    // be left over from earlier edits.
    ASSERT_FALSE(tool.TagValueAt(CsTool::kToolRayBuff)->IsDirty());
    tool.SetToolRayDirt(BRay<double>(V3(0, 0, 0), V3(0, 1, 0)));
    EXPECT_TRUE(tool.TagValueAt(CsTool::kToolRayBuff)->IsDirty());
}

TEST_F(CsToolTest, TheLegacyBut2dReadsIntoDepthType)
{
    TestCsTool tool;
    struct Row {
        double version;
        const char* name;
        unsigned long long key;
        int keyed;
        int unkeyed;
    };
    // The old name is accepted up to version 5.2036 and refused from 5.2037. A record with a
    // string key is refused by the keyed lookup but accepted by the one that sees only the name.
    // "DepthType" is a current name, so the legacy lookups don't know it, and case counts here
    // too. The 0 returned for a match is not the index of "DepthType" in the tag table, which is
    // 5.
    const Row rows[] = {
        {5.2036, "But2d", IntCell::kShortKey, 0, 0},       {5.2, "But2d", IntCell::kShortKey, 0, 0},
        {5.2037, "But2d", IntCell::kShortKey, -1, -1},     {5.2036, "But2d", StringCell::kShortKey, -1, 0},
        {5.2036, "DepthType", IntCell::kShortKey, -1, -1}, {5.2036, "but2d", IntCell::kShortKey, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.version));
        EXPECT_EQ(tool.LegacyTagFindByVerNameKey(r.version, r.name, r.key, DBL_MAX), r.keyed);
        EXPECT_EQ(tool.LegacyTagFindByVerName(r.version, r.name, DBL_MAX), r.unkeyed);
    }

    // Old data with the record: its value lands in "DepthType".
    std::vector<unsigned char> bytes;
    PutLE(bytes, int32_t(1));
    std::vector<unsigned char> data;
    // Text is written as an int32 length followed by one 16-bit unit per character, so "But2d"
    // takes 4 + 5 * 2 = 14 bytes.
    auto putText = [](std::vector<unsigned char>& out, const char* text) {
        const std::string s(text);
        PutLE(out, int32_t(s.size()));
        // The cast to signed char makes the widening to 16 bits the same on platforms where plain
        // char is unsigned.
        for (char c : s) PutLE(out, int16_t((signed char)c));
    };
    putText(data, "");
    // This is the number that must turn up in "DepthType" after the import.
    PutLE(data, int32_t(1));
    data.push_back(0);
    putText(bytes, "But2d");
    PutLE(bytes, IntCell::kShortKey);
    // The length of the data stands before the data itself, which is why the data is built in a
    // buffer of its own first.
    PutLE(bytes, (unsigned long long)data.size());
    bytes.insert(bytes.end(), data.begin(), data.end());
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
    // "DepthType" is still -1 at this point, so the 1 read afterwards can only come from the
    // record.
    ASSERT_EQ(IntOf(tool, CsTool::kDepthType), -1);
    ASSERT_TRUE(tool.Import(reader, kCellUnversionedVersion, nullptr));
    EXPECT_EQ(IntOf(tool, CsTool::kDepthType), 1);
}

// ---- the frame ----

TEST_F(CsToolTest, FrameFromTheWorkUcsAndTheRay)
{
    TestCsTool tool;
    // A fresh tool: no frame, the ground frame.
    CSys<double> f = CSys<double>::World();
    // A false return still fills the frame. The caller gets the ground frame with K along world Y,
    // and has to use the return value to tell it from a real one.
    EXPECT_FALSE(tool.CalcToolCSys(f));
    ExpectCSys(f, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0));
    // Frame edits need a valid work UCS.
    tool.ToolCSysOriginModif(V3(5, 5, 5));
    // The edit was dropped without an error: the ray origin is still zero because the work UCS
    // isn't valid yet.
    EXPECT_EQ(tool.ToolRay().origin, V3(0, 0, 0));

    SetWorkUcs(tool, V3(1, 0, 0), V3(0, 0, -1), V3(0, 1, 0), V3(0, 0, 0));
    ASSERT_TRUE(tool.CalcToolCSys(f));
    ExpectCSys(f, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0));

    // The ray in work-UCS coordinates: origin and direction carried to the world.
    SetWorkUcs(tool, V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    tool.SetToolRayDirt(BRay<double>(V3(2, 3, 0), V3(0, 1, 0)));
    ASSERT_TRUE(tool.CalcToolCSys(f));
    // The origin is (10, 0, 0) + 2 * I + 3 * J = (10, 0, 0) + (0, 2, 0) + (-3, 0, 0) = (7, 2, 0).
    // The ray direction (0, 1, 0) is the J of the UCS, (-1, 0, 0), in world terms.
    ExpectCSys(f, V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(7, 2, 0));

    // A zero direction (within 1e-10) is repaired to (1, 0, 0) and stored back.
    tool.SetToolRayDirt(BRay<double>(V3(0, 0, 0), V3(5e-11, 0, 0)));
    ASSERT_TRUE(tool.CalcToolCSys(f));
    // CalcToolCSys writes to the tool here: it not only uses the repaired direction for the result
    // but also leaves it in the ray.
    EXPECT_EQ(tool.ToolRay().direction, V3(1, 0, 0));
    EXPECT_EQ(f.I, V3(0, 1, 0));

    // Origin and direction edits go through the ray, and the area option follows the frame.
    tool.Refresh();
    ASSERT_FALSE(tool.AreaP()->IsDirty());
    tool.ToolCSysOriginModif(V3(10, 4, 0));
    EXPECT_TRUE(tool.AreaP()->IsDirty());
    // From the UCS origin (10, 0, 0) to (10, 4, 0) is 4 along I, which is (0, 1, 0), so the ray
    // origin becomes (4, 0, 0).
    EXPECT_EQ(tool.ToolRay().origin, V3(4, 0, 0));
    tool.ToolCSysINormModif(V3(0, 0, 3));  // along the UCS normal: nothing left in the plane
    ASSERT_TRUE(tool.CalcToolCSys(f));
    EXPECT_EQ(f.I, V3(0, 1, 0));
    tool.ToolCSysINormModif(V3(-2, 0, 7));
    // The 7 along the normal is dropped. What remains, (-2, 0, 0), is 2 along J, and normalising
    // gives (0, 1, 0) in UCS coordinates.
    EXPECT_EQ(tool.ToolRay().direction, V3(0, 1, 0));
    ASSERT_TRUE(tool.CalcToolCSys(f));
    EXPECT_EQ(f.I, V3(-1, 0, 0));
    EXPECT_EQ(f.origin, V3(10, 4, 0));
    tool.ToolCSysOriginIPntModif(V3(10, 0, 0), V3(10, 0, 0) + V3(0, 3, 9));
    EXPECT_EQ(tool.ToolRay().origin, V3(0, 0, 0));
    EXPECT_EQ(tool.ToolRay().direction, V3(1, 0, 0));

    // The UCS origin moved by d in its plane: the frame keeps its world place.
    tool.SetToolRayDirt(BRay<double>(V3(2, 3, 0), V3(1, 0, 0)));
    tool.WorkUcsOriginModif(Vec2<double>(0.5, -1));
    // The ray takes the opposite shift: (2, 3) - (0.5, -1) = (1.5, 4). The call leaves the UCS
    // origin itself alone, as the conversions below still work from (10, 0, 0).
    EXPECT_EQ(tool.ToolRay().origin, V3(1.5, 4, 0));

    // Conversions between work-UCS and world coordinates.
    const double p[3] = {1, 2, 3};
    const double* w = tool.ConvHndPosUCStoLW(p);
    // (10, 0, 0) + 1 * I + 2 * J + 3 * K = (10 - 2, 1, 3) = (8, 1, 3).
    EXPECT_EQ(V3(w[0], w[1], w[2]), V3(8, 1, 3));
    // Copied, so that the input of the way back doesn't depend on the pointer returned by the
    // first conversion.
    const double back[3] = {w[0], w[1], w[2]};
    const double* l = tool.ConvHndPosLWtoUCS(back);
    EXPECT_EQ(V3(l[0], l[1], l[2]), V3(1, 2, 3));
    EXPECT_EQ(tool.ConvHndPosUCStoLW(nullptr), nullptr);
    EXPECT_EQ(tool.ConvHndPosLWtoUCS(nullptr), nullptr);
}

// ---- the click protocol, in every branch ----

TEST_F(CsToolTest, FirstClickPlacesTheUcsAndTheOriginLaterClicksAndToolButtons)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        CsDrive d(b);
        TestCsTool& tool = d.Tool();
        tool.m_withPivot = true;
        tool.IniDefBut();

        // A click is a press and a release, so it gives two answers. The press that places the
        // work UCS answers 7, a press on a tool already phased answers 8, and the release answers
        // 0.
        EXPECT_EQ(d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 2))), (std::vector<int>{7, 0}));
        const Ucs& u = *tool.WorkUcsC();
        EXPECT_TRUE(u.m_defined);
        EXPECT_EQ(u.m_axis, VIEW_TOP);
        EXPECT_TRUE(tool.IsPhased());
        CSys<double> f;
        ASSERT_TRUE(tool.CalcToolCSys(f));
        EXPECT_EQ(f.origin, V3(1, 0, 2));
        EXPECT_EQ(f.I, u.m_csys.I);
        EXPECT_EQ(f.K, u.m_csys.K);
        ASSERT_TRUE(tool.m_pivot);
        EXPECT_EQ(tool.m_pivot->m_pos, V3(1, 0, 2));

        // The owner's refresh brings the origin handle and the handle area.
        tool.Refresh();
        // The origin handle isn't made by the click. It appears with the refresh that follows, so
        // code that runs between the two must expect it to be null.
        ASSERT_TRUE(tool.m_originHnd);
        EXPECT_EQ(tool.m_originHnd->m_pos, u.m_csys.origin);
        BBox2D<double, false> area;
        ASSERT_TRUE(tool.CalcHndArea(area));
        Vec2<double> plane;
        u.m_csys.CalcPntWorldToCs(plane, V3(1, 0, 2));
        // After one click the area has shrunk to a point: both corners are the plane coordinates
        // of the clicked position.
        EXPECT_EQ(area.min, plane);
        EXPECT_EQ(area.max, plane);

        // A further click away from every handle.
        EXPECT_EQ(d.Play(EventScript().Click(VIEW_TOP, V3(30, 0, 30))), (std::vector<int>{8, 0}));

        // A click on a tool button of the phased tool: the button takes it.
        ASSERT_TRUE(tool.m_defBut);
        // "DEF" is shown only while the tool has a shape, and this tool has none, so it is
        // switched on by hand to be hit.
        tool.m_defBut->m_shown = true;
        const V3 c = ButtonCentre(*tool.m_defBut.Obj(), d.scene.viewport);
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, c)), (std::vector<int>{0}));
        EXPECT_EQ(IntOf(tool, CsTool::kDef), 1);
        // The index of the pressed button within the tool's group, where "DEF" is the first. It is
        // -1 when none is pressed.
        EXPECT_EQ(tool.m_toolButtons.m_value, 0);
        // The next press beside it is a click again, the pressed index cleared.
        EXPECT_EQ(d.Play(EventScript().Up(VIEW_TOP, c).Down(VIEW_TOP, V3(30, 0, 30))), (std::vector<int>{0, 8}));
        EXPECT_EQ(tool.m_toolButtons.m_value, -1);
    }
}

// The ray is turned to (0, 1, 0) before each press. Without "Fix" the first click resets it to (1,
// 0, 0), and with "Fix" it stays. Cloning needs both Shift and an enabled clone option, and "Fix"
// has no part in it.
TEST_F(CsToolTest, FixKeepsTheDirectionOfAFirstClickAndShiftClones)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        CsDrive d(b);
        TestCsTool& tool = d.Tool();
        struct Case {
            int fix;
            bool shift;
            int cloneEnabled;
            V3 direction;
            int cloned;
        };
        const Case cases[] = {
            {0, false, 0, V3(1, 0, 0), 0}, {1, false, 0, V3(0, 1, 0), 0}, {0, true, 0, V3(1, 0, 0), 0},
            {0, true, 1, V3(1, 0, 0), 1},  {1, false, 1, V3(0, 1, 0), 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "fix " << c.fix << " shift " << c.shift << " clone " << c.cloneEnabled);
            // Reset ends the phased state, so the next press counts as a first click and answers
            // 7. It comes before the tags are set because it also touches the clone option.
            tool.Reset();
            SetTagInt(*tool.CloneP(), CsCloned::kCloned, 0);
            SetTagInt(*tool.CloneP(), CsCloned::kEnabled, c.cloneEnabled);
            SetTagInt(tool, CsTool::kFix, c.fix);
            tool.SetToolRayDirt(BRay<double>(V3(0, 0, 0), V3(0, 1, 0)));
            EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, V3(2, 0, 1), c.shift)), (std::vector<int>{7}));
            EXPECT_EQ(tool.ToolRay().direction, c.direction);
            EXPECT_EQ(IntOf(*tool.CloneP(), CsCloned::kCloned), c.cloned);
            // Releases the button, so that the next case starts with a new press and not inside a
            // drag.
            d.Play(EventScript().Up(VIEW_TOP, V3(2, 0, 1)));
        }
        // A further click with Shift clones too.
        SetTagInt(*tool.CloneP(), CsCloned::kCloned, 0);
        EXPECT_EQ(d.Play(EventScript().Click(VIEW_TOP, V3(5, 0, 5), true)), (std::vector<int>{8, 0}));
        EXPECT_EQ(IntOf(*tool.CloneP(), CsCloned::kCloned), 1);
    }
}

// The whole figure follows when the pivot is dragged, or when another handle is dragged under
// "Fix". Without "Fix", a handle other than the pivot moves alone.
TEST_F(CsToolTest, DraggingThePivotOrUnderFixCarriesTheFigure)
{
    struct Case {
        bool grabPivot;
        int fix;
        bool all;  // every handle and the frame origin go along
    };
    const Case cases[] = {{true, 0, true}, {false, 1, true}, {false, 0, false}};
    for (ToolBranch b : kToolBranches) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << ToolBranchName(b) << (c.grabPivot ? " pivot" : " other") << " fix " << c.fix);
            CsDrive d(b);
            TestCsTool& tool = d.Tool();
            tool.m_withPivot = true;
            d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 2)));
            CsHnd* other = tool.AddCsHnd(V3(4, 0, 2), CsHnd::kLineY);
            ASSERT_NE(other, nullptr);
            SetTagInt(tool, CsTool::kFix, c.fix);
            // Grabbing a handle, then dragging it by (2, 0, 1).
            const V3 grab = c.grabPivot ? V3(1, 0, 2) : V3(4, 0, 2);
            // A press that grabs a handle answers 8, the same as a press on empty ground, so the
            // answer alone doesn't show that a handle was hit. The active handle does.
            EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, grab).Drag(VIEW_TOP, grab + V3(2, 0, 1))),
                      (std::vector<int>{8, 0}));
            CsHnd* grabbed = c.grabPivot ? tool.m_pivot.Obj() : other;
            ASSERT_EQ(tool.m_activeHnd.Obj(), grabbed);
            // In LightWave the tool moves them; elsewhere the active handle, marked to carry the
            // figure.
            EXPECT_EQ(grabbed->m_pos, grab + V3(2, 0, 1));
            // The shift expected for whatever wasn't grabbed: the full drag if the figure goes
            // along, zero if not.
            const V3 d2 = c.all ? V3(2, 0, 1) : V3(0, 0, 0);
            // The sum binds tighter than the conditional, so d2 is added only when the pivot is
            // the carried one. A grabbed pivot goes from (1, 0, 2) to (3, 0, 3) directly.
            EXPECT_EQ(tool.m_pivot->m_pos, c.grabPivot ? V3(3, 0, 3) : V3(1, 0, 2) + d2);
            EXPECT_EQ(other->m_pos, c.grabPivot ? V3(4, 0, 2) + d2 : V3(6, 0, 3));
            CSys<double> f;
            ASSERT_TRUE(tool.CalcToolCSys(f));
            EXPECT_EQ(f.origin, V3(1, 0, 2) + d2);
            // The tool's mark lasts one move: the flags are the handles' own again.
            EXPECT_EQ(grabbed->m_type, c.grabPivot ? TestCsTool::kPivotCross : uint32_t(CsHnd::kLineY));
            // "Fix" off again: the same handle moves alone.
            SetTagInt(tool, CsTool::kFix, 0);
            const V3 pivotBefore = tool.m_pivot->m_pos;
            const V3 at = grabbed->m_pos;
            d.Play(EventScript().Down(VIEW_TOP, at).Drag(VIEW_TOP, at + V3(1, 0, 0)));
            ASSERT_EQ(tool.m_activeHnd.Obj(), grabbed);
            // Checked for the other handle only, since a dragged pivot carries the figure whatever
            // "Fix" says.
            if (!c.grabPivot) {
                EXPECT_EQ(other->m_pos, at + V3(1, 0, 0));
                EXPECT_EQ(tool.m_pivot->m_pos, pivotBefore);
            }
        }
    }
}

// ---- buttons, links and the shape ----

TEST_F(CsToolTest, DepthButtonsNeverForNoChoiceAndMadeOnceOtherwise)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        const bool lw = b == ToolBranch::LightWave;
        CsDrive d(b);
        TestCsTool& tool = d.Tool();
        tool.m_withPivot = true;
        HCell values;
        Tag* depth = values.AddValueTag("Depth", NewDist(0.5));
        tool.SetDepth(*depth);
        d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 2)));
        // Counted before any depth choice is made. Outside LightWave the choices go into the
        // view's corner group, which can hold other buttons, so only the growth over this number
        // counts.
        const int corner = d.Tool().m_buttons.m_cornGroup->Count();
        auto made = [&]() {
            return lw ? tool.m_toolButtons.m_buts.Count() : tool.m_buttons.m_cornGroup->Count() - corner;
        };

        // "DepthType" -1: nothing offered, even with "DepthButt" true.
        tool.Dirty();
        tool.Refresh();
        EXPECT_EQ(made(), 0);
        EXPECT_FALSE(tool.m_2dBut || tool.m_3dBut || tool.m_2dChoice || tool.m_3dChoice);
        // The depth handle exists while "Depth" is linked, at the pivot lifted by the depth.
        ASSERT_TRUE(tool.m_depthHnd);
        // The depth is 0.5, so the handle stands half a unit from the pivot along the normal of
        // the work plane.
        EXPECT_EQ(tool.m_depthHnd->m_pos, V3(1, 0, 2) + tool.WorkUcsC()->m_csys.K * 0.5);

        tool.SetDepthHndActive();
        EXPECT_EQ(tool.m_activeHnd.Obj(), tool.m_depthHnd.Obj());
        ASSERT_TRUE(tool.m_originHnd);
        tool.RefreshOrigin(false);
        EXPECT_FALSE(tool.m_originHnd->m_enabled);
        tool.RefreshOrigin(true);
        EXPECT_TRUE(tool.m_originHnd->m_enabled);

        // "DepthButt" false keeps them away as well.
        static_cast<BoolCell*>(tool.TagValueAt(CsTool::kDepthButt)->Value())->ValueM() = false;
        SetTagInt(tool, CsTool::kDepthType, 0);
        tool.Refresh();
        EXPECT_EQ(made(), 0);
        // Existence and use are separate: the link to "Depth" makes the handle, while "DepthType"
        // decides whether it is enabled. It is off for 0 and on for 1.
        EXPECT_FALSE(tool.m_depthHnd->m_enabled);

        static_cast<BoolCell*>(tool.TagValueAt(CsTool::kDepthButt)->Value())->ValueM() = true;
        SetTagInt(tool, CsTool::kDepthType, 1);
        tool.Refresh();
        EXPECT_EQ(made(), 2);
        EXPECT_TRUE(tool.m_depthHnd->m_enabled);
        // LightWave draws its own tool buttons, while the other branches get choice buttons in the
        // corner group. Each branch fills only its own pair of pointers. The places agree: row 2,
        // columns 0 and 1, written as (column, row) in the choice cells.
        if (lw) {
            ASSERT_TRUE(tool.m_2dBut && tool.m_3dBut);
            const UcsBut* two = tool.m_2dBut.Obj();
            const UcsBut* three = tool.m_3dBut.Obj();
            EXPECT_STREQ(two->m_text.Text(), "2D");
            EXPECT_STREQ(three->m_text.Text(), "3D");
            EXPECT_EQ(two->m_row, 2);
            EXPECT_EQ(two->m_column, 0);
            EXPECT_EQ(three->m_column, 1);
            EXPECT_EQ(two->m_type, BUTTYPE_CHOICE);
            EXPECT_EQ(two->m_value, 0);
            EXPECT_EQ(three->m_value, 1);
            // The button is bound to the tag itself. With values 0 and 1 on the same tag, the two
            // buttons work as one choice.
            EXPECT_EQ(two->m_tag.Obj(), tool.TagValueAt(CsTool::kDepthType));
        } else {
            ASSERT_TRUE(tool.m_2dChoice && tool.m_3dChoice);
            EXPECT_NE(dynamic_cast<ChoiceBut*>(tool.m_2dChoice.Obj()), nullptr);
            EXPECT_NE(dynamic_cast<ChoiceBut*>(tool.m_3dChoice.Obj()), nullptr);
            EXPECT_STREQ(tool.m_2dChoice->m_text.Text(), "2D");
            EXPECT_STREQ(tool.m_3dChoice->m_text.Text(), "3D");
            EXPECT_EQ(tool.m_2dChoice->m_cells.min, Vec2<int>(0, 2));
            EXPECT_EQ(tool.m_3dChoice->m_cells.min, Vec2<int>(1, 2));
        }
        // Later changes neither remove nor add them.
        SetTagInt(tool, CsTool::kDepthType, -1);
        tool.Refresh();
        SetTagInt(tool, CsTool::kDepthType, 0);
        tool.Refresh();
        // Still two after going to -1 and back: a refresh that made them again would give four.
        EXPECT_EQ(made(), 2);
        EXPECT_FALSE(tool.m_depthHnd->m_enabled);
    }
}

// Links and buttons are checked without a scene. "Fix" and "DEF" act on the tool's own tags, but
// "step" acts on the tag it is linked to, because "Step" is external and has no value of its own.
TEST_F(CsToolTest, FixDefAndStepButtonsAndTheLinks)
{
    TestCsTool tool;
    HCell values;
    Tag* fixOpt = values.AddValueTag("Fix", new IntCell(1));
    Tag* step = values.AddValueTag("Step", new IntCell(0));
    Tag* dist = values.AddValueTag("StepDist", NewDist(0.25));
    Tag* other = values.AddValueTag("Other", new IntCell(0));

    tool.IniFix(*fixOpt);
    EXPECT_EQ(tool.FixValue(), 1);
    tool.IniDefBut();
    // The place is given as (column, row), so (3, 1) means row 1, column 3 in the table below.
    tool.SetStepSnap(*step, *dist, Vec2<int>(3, 1));
    ASSERT_EQ(tool.m_toolButtons.m_buts.Count(), 3);
    struct Row {
        const char* text;
        int row, column;
        const Tag* tag;
    };
    const Row rows[] = {
        {"FIX", 2, 4, tool.TagValueAt(CsTool::kFix)},
        {"DEF", 2, 5, tool.TagValueAt(CsTool::kDef)},
        {"step", 1, 3, step},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].text);
        const UcsBut& b = *tool.m_toolButtons.m_buts[i];
        EXPECT_STREQ(b.m_text.Text(), rows[i].text);
        EXPECT_EQ(b.m_row, rows[i].row);
        EXPECT_EQ(b.m_column, rows[i].column);
        EXPECT_EQ(b.m_size, BUTSIZE_25);
        EXPECT_EQ(b.m_type, BUTTYPE_TOGGLE);
        EXPECT_EQ(b.m_value, 0);
        EXPECT_TRUE(b.m_shown);
        EXPECT_EQ(b.m_tag.Obj(), rows[i].tag);
    }
    EXPECT_EQ(tool.m_fixBut.Obj(), tool.m_toolButtons.m_buts[0]);
    EXPECT_EQ(tool.m_defBut.Obj(), tool.m_toolButtons.m_buts[1]);
    EXPECT_EQ(tool.LinkedTag(CsTool::kStep), step);
    EXPECT_EQ(tool.LinkedTag(CsTool::kStepDist), dist);

    // Linking again releases the old link.
    tool.SetStep(*other);
    EXPECT_EQ(tool.LinkedTag(CsTool::kStep), other);
    // Had the old link stayed, changes of the former step value would still reach this tool.
    EXPECT_EQ(step->Links()->LiveCount(), 0);
    EXPECT_EQ(other->Links()->LiveCount(), 1);
    EXPECT_FALSE(tool.OrientHVTagSL());
    tool.SetOrientHV(*other);
    EXPECT_EQ(tool.OrientHVTagSL().Obj(), other);
    tool.SetStepOffset(*dist);
    EXPECT_EQ(tool.LinkedTag(CsTool::kStepOffset), dist);

    // The depth choice follows its option; "Depth" links to the object's value.
    Tag* typeOpt = values.AddValueTag("DepthType", new ec_2D3D(1));
    tool.IniDepthType(*typeOpt, *dist);
    EXPECT_EQ(tool.DepthTypeValue(), 1);
    // The pointer is the object's own tag and not a copy, so an edit through the tool changes the
    // object's value.
    EXPECT_EQ(tool.DepthTagP(), dist);
}

// The library has the first say, and the source steps in when the library has no usable preset.
// The index is wrapped into range and written back, so asking for the shape can change the
// library.
TEST_F(CsToolTest, ShapeFromTheLibraryThenTheSourceAndTheDefButton)
{
    struct Source : ShapeSource {
        Shape3D* shape = nullptr;
        Shape3D* ShapeM() const override { return shape; }
    };
    int a = 0, c = 0;
    Shape3D* libShape = reinterpret_cast<Shape3D*>(&a);  // markers: nothing reads through them
    Shape3D* srcShape = reinterpret_cast<Shape3D*>(&c);
    TestShapeLibrary lib;
    lib.count = 3;
    lib.shape = libShape;
    Source src;
    src.shape = srcShape;

    TestCsTool tool;
    EXPECT_EQ(tool.ShapeMP(), nullptr);
    tool.m_shapeSource = &src;
    EXPECT_EQ(tool.ShapeMP(), srcShape);
    tool.m_library = &lib;
    struct Case {
        int current;
        int invalid;
        int stored;
        Shape3D* shape;
    };
    // With three presets, 7 wraps to 7 - 2 * 3 = 1 and -1 wraps to 2, the last one. In the third
    // case preset 2 is marked invalid, so the source's shape is returned while the index stays 2.
    const Case cases[] = {
        {7, -1, 1, libShape},
        {-1, -1, 2, libShape},
        {2, 2, 2, srcShape},
        {0, -1, 0, libShape},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.current);
        lib.current = k.current;
        lib.invalid = k.invalid;
        EXPECT_EQ(tool.ShapeMP(), k.shape);
        EXPECT_EQ(lib.current, k.stored);
    }
    // A library without presets leaves its index and gives the source's shape.
    lib.count = 0;
    lib.current = 5;
    EXPECT_EQ(tool.ShapeMP(), srcShape);
    EXPECT_EQ(lib.current, 5);

    // "DEF" is shown exactly while there is a shape.
    SetWorkUcs(tool, V3(1, 0, 0), V3(0, 0, -1), V3(0, 1, 0), V3(0, 0, 0));
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.IniDefBut();
    tool.m_shapeSource = nullptr;
    tool.Refresh();
    EXPECT_FALSE(tool.m_defBut->m_shown);
    tool.m_shapeSource = &src;
    // Changing the source is a plain pointer assignment that tells the tool nothing. Without this
    // call the refresh might find nothing to do and leave the button hidden.
    tool.Dirty();
    tool.Refresh();
    EXPECT_TRUE(tool.m_defBut->m_shown);
}

// ---- the UCS mode, drawing, the scene's questions ----

TEST_F(CsToolTest, AChangeOfTheUcsModeDirtiesTheTool)
{
    TestCsTool tool;
    tool.Refresh();
    // The tool has to be clean here, or the dirty mark after the mode change would prove nothing.
    ASSERT_FALSE(tool.IsDirty());
    Tag* mode = m_opts.Snap("Mode");
    ASSERT_NE(mode, nullptr);
    *mode->IntDirt() = 2;
    EXPECT_TRUE(tool.IsDirty());
    // Another snapping option does not.
    tool.Refresh();
    Tag* grid = m_opts.Snap("Grid");
    grid->Dirty();
    static_cast<BoolCell*>(grid->Value())->ValueM() = true;
    EXPECT_FALSE(tool.IsDirty());
}

// Tools register themselves in the link list of the shared "Mode" option when they are made. The
// middle of three is destroyed, so that its entry lies between two live ones when the list is
// walked.
TEST_F(CsToolTest, AToolThatIsGoneIsNeverReachedThroughTheModeList)
{
    Tag* mode = m_opts.Snap("Mode");
    ASSERT_NE(mode, nullptr);
    // Other links to the option may exist already, so the counts below are relative to this
    // number.
    const int before = mode->LinkCount();
    auto first = std::make_unique<TestCsTool>();
    auto second = std::make_unique<TestCsTool>();
    auto third = std::make_unique<TestCsTool>();
    ASSERT_EQ(mode->LinkCount(), before + 3);
    second.reset();
    // The entry is a weak handle: it reads null at once, and the next change of the mode drops it
    // while it dirties the tools still there.
    EXPECT_EQ(mode->Links()->Target(before + 1), nullptr);
    EXPECT_EQ(mode->Links()->LiveCount(), before + 2);
    // Cleans both remaining tools, so that their dirty marks afterwards come from the change of
    // the mode.
    first->Refresh();
    third->Refresh();
    *mode->IntDirt() = 2;
    EXPECT_TRUE(first->IsDirty());
    EXPECT_TRUE(third->IsDirty());
    // Equal counts mean that no dead entry is left: the change removed it instead of only skipping
    // it.
    EXPECT_EQ(mode->LinkCount(), mode->Links()->LiveCount());
    EXPECT_EQ(mode->LinkCount(), before + 2);
}

TEST_F(CsToolTest, TheWorkUcsIsDrawnByModeInLightWaveOnly)
{
    // The UCS mode and the brush of the work UCS in LightWave (-1: not drawn).
    const int brushes[3] = {-1, BRUSH_GREEN, BRUSH_RED};
    // Reduces the recorded drawing to comparable text: the kind of call, its brush and one
    // coordinate from each end. Two drawings count as equal when these match in the same order.
    auto log = [](const RecViewport& v) {
        std::vector<std::string> out;
        for (const RecCall& c : v.m_calls)
            out.push_back(std::to_string(int(c.kind)) + " " + std::to_string(c.brush) + " " + std::to_string(c.a.x) +
                          " " + std::to_string(c.b.z));
        return out;
    };
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(mode);
            CsDrive d(b);
            d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 2)));
            *m_opts.Snap("Mode")->IntDirt() = mode;
            // Throws away whatever the click drew, so that only the tool's own drawing is
            // recorded.
            d.scene.viewport.m_calls.clear();
            // The tool itself: Cinema 4D and 3ds Max draw only the tool base (the scene draws
            // the work UCS there); this tool base draws nothing in a face-on view.
            d.Tool().Draw(d.scene.viewport);
            const std::vector<std::string> drawn = log(d.scene.viewport);
            d.scene.viewport.m_calls.clear();
            const int brush = b == ToolBranch::LightWave ? brushes[mode] : -1;
            // Builds the expected drawing by letting the work UCS draw itself with the expected
            // brush. With -1 the recorder stays empty, and the tool must have drawn nothing.
            if (brush >= 0) d.Tool().WorkUcsC()->Draw(d.scene.viewport, d.scene.event, e_Brush(brush));
            EXPECT_EQ(drawn, log(d.scene.viewport));
            // Comparing the two logs isn't enough, as two empty logs are equal too. This makes
            // sure that a wanted drawing really took place.
            EXPECT_EQ(drawn.empty(), brush < 0);
        }
    }
}

TEST_F(CsToolTest, TheSceneReadsTheWorkUcsAndTheZeroDepth)
{
    CsDrive d(ToolBranch::Cinema4D);
    TestCsTool& tool = d.Tool();
    EXPECT_EQ(d.owner->Tool()->WorkUcsC(), tool.WorkUcsC());
    // With no depth linked the owner isn't 2D. Only a linked value of zero makes it so, and the
    // answer follows later changes of that value.
    EXPECT_FALSE(d.owner->Is2d());
    HCell values;
    Tag* depth = values.AddValueTag("Depth", NewDist(0.0));
    tool.SetDepth(*depth);
    EXPECT_TRUE(d.owner->Is2d());
    static_cast<DistCell*>(depth->Value())->ValueM() = 1.5;
    EXPECT_FALSE(d.owner->Is2d());

    // Moving the frame dirties every dependant of the linked depth value.
    TestCsTool watcher;
    watcher.SetDepth(*depth);
    // The link is made before the refresh, so the watcher starts clean and can be dirtied only
    // through the shared depth value.
    watcher.Refresh();
    // Without a valid work UCS the origin edit below would be ignored, and no dirty mark would be
    // sent.
    SetWorkUcs(tool, V3(1, 0, 0), V3(0, 0, -1), V3(0, 1, 0), V3(0, 0, 0));
    tool.ToolCSysOriginModif(V3(1, 0, 0));
    EXPECT_TRUE(watcher.IsDirty());

    // The scene keeps the work UCS of an ended construction tool as its previous one.
    d.Play(EventScript().Click(VIEW_FRONT, V3(1, 2, 0)));
    d.scene.EndChoice();
    ASSERT_NE(d.scene.PrevUcsP(), nullptr);
    EXPECT_EQ(d.scene.PrevUcsP()->m_csys, tool.WorkUcsC()->m_csys);
}

// ---- host frames and reset ----

TEST_F(CsToolTest, SyncPlatfCSysByModeAgainstAValidAndAnInvalidUcs)
{
    CSys<double> F;
    // A unit vector, since 0.36 + 0.64 = 1, that lies along no world axis. Axes taken from the
    // host frame can then be told from those the UCS had before.
    F.I = V3(0.6, 0.8, 0);
    F.J = V3(-0.8, 0.6, 0);
    F.K = V3(0, 0, 1);
    F.origin = V3(1, 2, 3);
    // The ray keeps the tool origin 2 along X from the work origin: the rebuilt UCS puts the tool
    // frame's origin on the host frame's.
    const V3 rebuilt = V3(1, 2, 3) - V3(0.6, 0.8, 0) * 2.0;
    CSys<double> U0;
    U0.I = V3(0, 1, 0);
    U0.J = V3(-1, 0, 0);
    U0.K = V3(0, 0, 1);
    U0.origin = V3(10, 0, 0);
    // U0's axes are those of the Z view: rebuilt for it.
    CSys<double> U0z;
    U0z.AllocPAxisLeft(PAXIS_Z);
    struct Case {
        int mode;
        bool valid;
        bool answer;
        bool definedAfter;
        CSys<double> axes;  // origin unused
        V3 origin;
        int axis;
        bool nodeUcs;
    };
    // Mode 0 takes the host's axes in both cases. Mode 1 keeps a valid UCS's axes, rebuilt for its
    // view, and moves the origin. Mode 2 leaves a valid UCS alone, but sets an invalid one right
    // on the host frame, without the ray's offset. Mode 3 follows the host only if the UCS is
    // valid. Mode 4 leaves the tool's UCS as it is and copies a valid one to the node. Mode 5 does
    // nothing.
    const Case cases[] = {
        {0, true, true, true, F, rebuilt, PAXIS_NONE, false},
        {0, false, true, true, F, rebuilt, PAXIS_NONE, false},
        {1, true, true, true, U0z, rebuilt, PAXIS_Z, false},
        {1, false, true, true, F, rebuilt, PAXIS_NONE, false},
        {2, true, false, true, U0, U0.origin, VIEW_TOP, false},
        {2, false, true, true, F, F.origin, PAXIS_NONE, false},
        {3, true, true, true, F, rebuilt, PAXIS_NONE, false},
        {3, false, false, false, U0, U0.origin, VIEW_TOP, false},
        {4, true, true, true, U0, U0.origin, VIEW_TOP, true},
        {4, false, false, false, U0, U0.origin, VIEW_TOP, false},
        {5, true, false, true, U0, U0.origin, VIEW_TOP, false},
        {5, false, false, false, U0, U0.origin, VIEW_TOP, false},
    };
    for (ToolBranch b : {ToolBranch::Cinema4D, ToolBranch::LightWave}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << ToolBranchName(b) << " mode " << c.mode << (c.valid ? " valid" : " invalid"));
            CsDrive d(b);
            TestCsTool& tool = d.Tool();
            Ucs& u = *tool.WorkUcsM();
            u.m_csys = U0;
            u.m_axis = VIEW_TOP;
            u.m_defined = c.valid;
            tool.SetToolRayDirt(BRay<double>(V3(2, 0, 0), V3(1, 0, 0)));
            const bool lw = b == ToolBranch::LightWave;
            // The answer is true only when something was written, to the tool's UCS or to the
            // node's. In LightWave it is always false and both stay untouched.
            EXPECT_EQ(tool.SyncPlatfCSys(F, c.mode), !lw && c.answer);
            const Ucs* kept = d.node->m_nodeUcs.Obj();
            if (lw) {
                EXPECT_EQ(u.m_csys, U0);
                EXPECT_EQ(u.m_defined, c.valid);
                EXPECT_EQ(kept, nullptr);
                continue;
            }
            EXPECT_EQ(u.m_defined, c.definedAfter);
            EXPECT_EQ(u.m_csys.I, c.axes.I);
            EXPECT_EQ(u.m_csys.J, c.axes.J);
            EXPECT_EQ(u.m_csys.K, c.axes.K);
            // Compared with a tolerance because the rebuilt origin goes through products such as
            // 0.6 * 2, which aren't exact in binary. The axes are copied or picked, so they must
            // match exactly.
            EXPECT_NEAR((u.m_csys.origin - c.origin).Length(), 0.0, 1e-12);
            EXPECT_EQ(u.m_axis, c.axis);
            EXPECT_EQ(kept != nullptr, c.nodeUcs);
            if (kept) {
                EXPECT_TRUE(kept->m_defined);
                EXPECT_EQ(kept->m_csys, U0);
            }
        }
    }
}

// A ray turned away from X can't be kept as an offset, so it goes back to its start position
// instead. The host origin (4, 5, 6) isn't taken over either.
TEST_F(CsToolTest, ReconstructUcsResetsATurnedRay)
{
    TestCsTool tool;
    CSys<double> F = CSys<double>::World();
    F.origin = V3(4, 5, 6);
    SetWorkUcs(tool, V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0));
    tool.SetToolRayDirt(BRay<double>(V3(2, 3, 0), V3(0, 1, 0)));
    tool.ReconstructUcs(F);
    // The ray goes back to the UCS origin along X; the UCS origin stays.
    EXPECT_EQ(tool.ToolRay().origin, V3(0, 0, 0));
    EXPECT_EQ(tool.ToolRay().direction, V3(1, 0, 0));
    EXPECT_EQ(tool.WorkUcsC()->m_csys.origin, V3(0, 0, 0));
}

namespace {
// The hook is a plain function without arguments, so the UCS it returns has to be reached through
// a variable at file level.
Ucs* g_hooked = nullptr;
Ucs* HookedUcs() { return g_hooked; }
}  // namespace

// The hook is static and shared by all tools, so the test has to take it out again. Installing a
// hook returns the previous one, which lets the test check that none was set before and that its
// own was still there at the end.
TEST_F(CsToolTest, ResetCopiesTheWorkUcsIntoTheHookedUcsInLightWaveOnly)
{
    Ucs global;
    g_hooked = &global;
    const CsTool::GlobalUcsFn before = CsTool::SetGlobalUcsHook(&HookedUcs);
    EXPECT_EQ(before, nullptr);
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        // Cleared for each branch, because otherwise the result from LightWave could pass for a
        // copy made in another branch.
        global.m_defined = false;
        global.m_csys = CSys<double>::World();
        CsDrive d(b);
        TestCsTool& tool = d.Tool();
        tool.m_withPivot = true;
        d.Play(EventScript().Click(VIEW_FRONT, V3(1, 2, 0)));
        tool.Refresh();
        ASSERT_TRUE(tool.m_originHnd);
        // The two handles are the pivot from the click and the origin handle from the refresh.
        // This gives the check for zero after the reset something to remove.
        ASSERT_EQ(tool.m_hnds.Count(), 2);
        // Taken by value before the reset, since the tool's own UCS can't be relied on afterwards.
        const CSys<double> work = tool.WorkUcsC()->m_csys;
        tool.Reset();
        const bool lw = b == ToolBranch::LightWave;
        EXPECT_EQ(global.m_defined, lw);
        if (lw) {
            EXPECT_EQ(global.m_csys, work);
        }
        // Not phased, no handles, the clone option back.
        EXPECT_FALSE(tool.IsPhased());
        EXPECT_FALSE(tool.m_originHnd);
        EXPECT_EQ(tool.m_hnds.Count(), 0);
        EXPECT_FALSE(tool.m_toolCSys);
        // A new first click follows.
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_FRONT, V3(3, 2, 0))), (std::vector<int>{7}));
    }
    // Without the hook nothing is copied.
    EXPECT_EQ(CsTool::SetGlobalUcsHook(nullptr), &HookedUcs);
    global.m_defined = false;
    CsDrive d(ToolBranch::LightWave);
    d.Play(EventScript().Click(VIEW_FRONT, V3(1, 2, 0)));
    d.Tool().Reset();
    EXPECT_FALSE(global.m_defined);
    // The UCS it points to is a local of this test, so the pointer must not outlive it.
    g_hooked = nullptr;
}

// The hover UCS depends on the class of the tool that the focus object owns. Both owners go
// through the same steps, so the difference in the result can only come from the key.
TEST_F(CsToolTest, TheHoverUcsIsMadeForAnIdleConstructionToolFocus)
{
    *m_opts.Snap("Hover")->IntM() = 1;
    *m_opts.Snap("Mode")->IntM() = 1;
    struct Case {
        unsigned long long key;
        bool made;
    };
    // The owners' tools by class: a construction tool's derives from "CsTool" through the table.
    const Case cases[] = {{CsToolOwnerObj::kShortKey, true}, {ToolOwnerObj::kShortKey, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new scene for each case, so that a hover UCS made in the first can't be found again in
        // the second.
        ToolTestScene scene(ToolBranch::Cinema4D, options.Obj()->snapOptions);
        scene.ReAllocFocus(c.key);
        SetEventAt(scene.event, scene.viewport, MOUSE_HOVER, 1, 2);
        // The answer is 0 in both cases, so it doesn't tell whether a hover UCS was made.
        EXPECT_EQ(scene.Mouse(), 0);
        EXPECT_EQ(scene.HoverUcsM().Obj() != nullptr, c.made);
    }
}
