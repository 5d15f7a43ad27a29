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
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

static_assert(CsTool::kShortKey == 0xb7ac79c6e1e21463ULL);
static_assert(CsTool::kBaseShortKey == BTool::kShortKey);
static_assert(BTool::kShortKey == 0x3e2c45808c5b18abULL);
static_assert(CsTool::kTagCount == 15);

namespace {

using V3 = Vec3<double>;

constexpr ToolBranch kBranches[] = {ToolBranch::Cinema4D, ToolBranch::Max, ToolBranch::LightWave};

const char* NameOf(ToolBranch b)
{
    return b == ToolBranch::Cinema4D ? "Cinema 4D" : b == ToolBranch::Max ? "3ds Max" : "LightWave";
}

// One branch's scene with an owner object on a node of it, holding the construction tool.
struct CsDrive {
    explicit CsDrive(ToolBranch b) : scene(b, options.Obj()->snapOptions)
    {
        owner = new CsToolOwnerObj();
        node = scene.AddObjNode("owner", owner);
    }
    TestCsTool& Tool() const { return *owner->ToolP(); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }

    ToolTestScene scene;
    CsToolOwnerObj* owner = nullptr;
    RecWrap* node = nullptr;
};

class CsToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

int IntOf(const HCell& c, int position) { return c.TagValueAt(position)->Int(); }

void SetInt(HCell& c, int position, int v)
{
    if (int* p = c.TagValueAt(position)->IntDirt()) *p = v;
}

// A work UCS made valid by hand.
void SetWorkUcs(CsTool& tool, const V3& x, const V3& y, const V3& z, const V3& origin)
{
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
    EXPECT_TRUE(b.GenerateFrame(p, v));
    if (p.m_count < 4) return V3(0, 0, 0);
    return (p.m_array[0] + p.m_array[1] + p.m_array[2] + p.m_array[3]) * 0.25;
}

}  // namespace

// ---- tags, defaults, lookups ----

TEST_F(CsToolTest, TagsInOrderWithTheirDefaultsAndTheLookup)
{
    TestCsTool tool;
    const char* names[] = {"Fix",       "Phase",     "ToolRayCs",  "ToolRayBuff", "Def",
                           "DepthType", "DepthButt", "WorkUcs",    "Area",        "Clone",
                           "Step",      "StepDist",  "StepOffset", "Depth",       "OrientHV"};
    ASSERT_EQ(tool.TagCount(), 15);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(tool.TagAt(i)->Name(), DynamicString<char>(names[i]));
        EXPECT_EQ(CsTool::StatTagFind(names[i]), i);
        // External tags from "Step" on: links, no value.
        EXPECT_EQ(tool.TagAt(i)->IsExTag(), i >= CsTool::kStep);
    }
    EXPECT_EQ(CsTool::StatTagFind("But2d"), -1);
    EXPECT_EQ(CsTool::StatTagFind("phase"), -1);
    EXPECT_EQ(CsTool::StatTagFind(nullptr), -1);

    // Values change, DefaultTags brings every default back.
    SetInt(tool, CsTool::kFix, 1);
    SetInt(tool, CsTool::kPhase, 3);
    SetInt(tool, CsTool::kDef, 1);
    SetInt(tool, CsTool::kDepthType, 1);
    static_cast<BoolCell*>(tool.TagValueAt(CsTool::kDepthButt)->Value())->ValueM() = false;
    tool.SetToolRayDirt(BRay<double>(V3(1, 2, 3), V3(0, 1, 0)));
    tool.DefaultTags();
    EXPECT_EQ(IntOf(tool, CsTool::kFix), 0);
    EXPECT_EQ(IntOf(tool, CsTool::kPhase), 0);
    EXPECT_EQ(IntOf(tool, CsTool::kDef), 0);
    EXPECT_EQ(IntOf(tool, CsTool::kDepthType), -1);
    EXPECT_TRUE(static_cast<BoolCell*>(tool.TagValueAt(CsTool::kDepthButt)->Value())->Value());
    EXPECT_EQ(tool.ToolRay().origin, V3(0, 0, 0));
    EXPECT_EQ(tool.ToolRay().direction, V3(1, 0, 0));
    EXPECT_NE(dynamic_cast<Ucs*>(tool.TagValueAt(CsTool::kWorkUcs)->Value()), nullptr);
    EXPECT_NE(tool.AreaP(), nullptr);
    EXPECT_NE(tool.CloneP(), nullptr);
    EXPECT_FALSE(tool.IsPhased());

    // The ray's buffer follows the ray: one change mark for watchers of the frame.
    tool.Refresh();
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
    auto putText = [](std::vector<unsigned char>& out, const char* text) {
        const std::string s(text);
        PutLE(out, int32_t(s.size()));
        for (char c : s) PutLE(out, int16_t((signed char)c));
    };
    putText(data, "");
    PutLE(data, int32_t(1));
    data.push_back(0);
    putText(bytes, "But2d");
    PutLE(bytes, IntCell::kShortKey);
    PutLE(bytes, (unsigned long long)data.size());
    bytes.insert(bytes.end(), data.begin(), data.end());
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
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
    EXPECT_FALSE(tool.CalcToolCSys(f));
    ExpectCSys(f, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0));
    // Frame edits need a valid work UCS.
    tool.ToolCSysOriginModif(V3(5, 5, 5));
    EXPECT_EQ(tool.ToolRay().origin, V3(0, 0, 0));

    SetWorkUcs(tool, V3(1, 0, 0), V3(0, 0, -1), V3(0, 1, 0), V3(0, 0, 0));
    ASSERT_TRUE(tool.CalcToolCSys(f));
    ExpectCSys(f, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0));

    // The ray in work-UCS coordinates: origin and direction carried to the world.
    SetWorkUcs(tool, V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    tool.SetToolRayDirt(BRay<double>(V3(2, 3, 0), V3(0, 1, 0)));
    ASSERT_TRUE(tool.CalcToolCSys(f));
    ExpectCSys(f, V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(7, 2, 0));

    // A zero direction (within 1e-10) is repaired to (1, 0, 0) and stored back.
    tool.SetToolRayDirt(BRay<double>(V3(0, 0, 0), V3(5e-11, 0, 0)));
    ASSERT_TRUE(tool.CalcToolCSys(f));
    EXPECT_EQ(tool.ToolRay().direction, V3(1, 0, 0));
    EXPECT_EQ(f.I, V3(0, 1, 0));

    // Origin and direction edits go through the ray.
    tool.ToolCSysOriginModif(V3(10, 4, 0));
    EXPECT_EQ(tool.ToolRay().origin, V3(4, 0, 0));
    tool.ToolCSysINormModif(V3(0, 0, 3));  // along the UCS normal: nothing left in the plane
    ASSERT_TRUE(tool.CalcToolCSys(f));
    EXPECT_EQ(f.I, V3(0, 1, 0));
    tool.ToolCSysINormModif(V3(-2, 0, 7));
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
    EXPECT_EQ(tool.ToolRay().origin, V3(1.5, 4, 0));

    // Conversions between work-UCS and world coordinates.
    const double p[3] = {1, 2, 3};
    const double* w = tool.ConvHndPosUCStoLW(p);
    EXPECT_EQ(V3(w[0], w[1], w[2]), V3(8, 1, 3));
    const double back[3] = {w[0], w[1], w[2]};
    const double* l = tool.ConvHndPosLWtoUCS(back);
    EXPECT_EQ(V3(l[0], l[1], l[2]), V3(1, 2, 3));
    EXPECT_EQ(tool.ConvHndPosUCStoLW(nullptr), nullptr);
    EXPECT_EQ(tool.ConvHndPosLWtoUCS(nullptr), nullptr);
}

// ---- the click protocol, in every branch ----

TEST_F(CsToolTest, FirstClickPlacesTheUcsAndTheOriginLaterClicksAndToolButtons)
{
    for (ToolBranch b : kBranches) {
        SCOPED_TRACE(NameOf(b));
        CsDrive d(b);
        TestCsTool& tool = d.Tool();
        tool.m_withPivot = true;
        tool.IniDefBut();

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
        ASSERT_TRUE(tool.m_originHnd);
        EXPECT_EQ(tool.m_originHnd->m_pos, u.m_csys.origin);
        BBox2D<double, false> area;
        ASSERT_TRUE(tool.CalcHndArea(area));
        Vec2<double> plane;
        u.m_csys.CalcPntWorldToCs(plane, V3(1, 0, 2));
        EXPECT_EQ(area.min, plane);
        EXPECT_EQ(area.max, plane);

        // A further click away from every handle.
        EXPECT_EQ(d.Play(EventScript().Click(VIEW_TOP, V3(30, 0, 30))), (std::vector<int>{8, 0}));

        // A click on a tool button of the phased tool: the button takes it.
        ASSERT_TRUE(tool.m_defBut);
        tool.m_defBut->m_shown = true;
        const V3 c = ButtonCentre(*tool.m_defBut.Obj(), d.scene.viewport);
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, c)), (std::vector<int>{0}));
        EXPECT_EQ(IntOf(tool, CsTool::kDef), 1);
        EXPECT_EQ(tool.m_toolButtons.m_value, 0);
        // The next press beside it is a click again, the pressed index cleared.
        EXPECT_EQ(d.Play(EventScript().Up(VIEW_TOP, c).Down(VIEW_TOP, V3(30, 0, 30))), (std::vector<int>{0, 8}));
        EXPECT_EQ(tool.m_toolButtons.m_value, -1);
    }
}

TEST_F(CsToolTest, FixKeepsTheDirectionOfAFirstClickAndShiftClones)
{
    for (ToolBranch b : kBranches) {
        SCOPED_TRACE(NameOf(b));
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
            tool.Reset();
            SetInt(*tool.CloneP(), CsCloned::kCloned, 0);
            SetInt(*tool.CloneP(), CsCloned::kEnabled, c.cloneEnabled);
            SetInt(tool, CsTool::kFix, c.fix);
            tool.SetToolRayDirt(BRay<double>(V3(0, 0, 0), V3(0, 1, 0)));
            EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, V3(2, 0, 1), c.shift)), (std::vector<int>{7}));
            EXPECT_EQ(tool.ToolRay().direction, c.direction);
            EXPECT_EQ(IntOf(*tool.CloneP(), CsCloned::kCloned), c.cloned);
            d.Play(EventScript().Up(VIEW_TOP, V3(2, 0, 1)));
        }
        // A further click with Shift clones too.
        SetInt(*tool.CloneP(), CsCloned::kCloned, 0);
        EXPECT_EQ(d.Play(EventScript().Click(VIEW_TOP, V3(5, 0, 5), true)), (std::vector<int>{8, 0}));
        EXPECT_EQ(IntOf(*tool.CloneP(), CsCloned::kCloned), 1);
    }
}

TEST_F(CsToolTest, DraggingThePivotCarriesTheFigureByBranch)
{
    for (ToolBranch b : kBranches) {
        SCOPED_TRACE(NameOf(b));
        CsDrive d(b);
        TestCsTool& tool = d.Tool();
        tool.m_withPivot = true;
        d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 2)));
        CsHnd* other = tool.AddCsHnd(V3(4, 0, 2), 0x2);
        ASSERT_NE(other, nullptr);
        // Grabbing the pivot, then dragging it by (2, 0, 1).
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, V3(1, 0, 2)).Drag(VIEW_TOP, V3(3, 0, 3))),
                  (std::vector<int>{8, 0}));
        ASSERT_EQ(tool.m_activeHnd.Obj(), tool.m_pivot.Obj());
        if (b == ToolBranch::LightWave) {
            // Every handle that a pivot moves went by the same displacement, the frame origin along.
            EXPECT_EQ(tool.m_pivot->m_pos, V3(3, 0, 3));
            EXPECT_EQ(other->m_pos, V3(6, 0, 3));
            CSys<double> f;
            ASSERT_TRUE(tool.CalcToolCSys(f));
            EXPECT_EQ(f.origin, V3(3, 0, 3));
        } else {
            // Only the active handle moves, marked to carry the figure itself.
            EXPECT_EQ(tool.m_pivot->m_type & 0x800000u, 0x800000u);
            EXPECT_EQ(other->m_type, 0x2u);
            EXPECT_EQ(tool.m_pivot->m_pos, V3(3, 0, 3));
        }
    }
}
