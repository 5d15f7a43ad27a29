// The rectangle tool under its two kinds of owner, in both host branches: a box-like object (mode
// buttons, its own depth) and a classic-style tool (no buttons), each building from the frames.
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/tools/But.h"
#include "core/tools/RectTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using V3 = Vec3<double>;

// One branch's scene with an owner of a rectangle tool on a node of it, bound to the options.
template <class Owner>
using Drive = OwnerDrive<Owner, true>;

class RectToolOwners : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

// The labels of the choice buttons of the tool's corner group, with their cells.
std::vector<std::string> ModeButtons(const RectTool& tool)
{
    std::vector<std::string> out;
    const ButGroup* corner = tool.m_buttons.m_cornGroup.Obj();
    for (int i = 0; corner && i < corner->Count(); ++i) {
        const ChoiceBut* b = dynamic_cast<const ChoiceBut*>((*corner)[i]);
        if (!b || b->m_tag.Obj() != tool.TagValueAt(RectTool::kMode)) continue;
        out.push_back(std::string(b->m_text.Text()) + " " + std::to_string(b->m_value) + " (" +
                      std::to_string(b->m_cells.min.x) + ", " + std::to_string(b->m_cells.min.y) + ")");
    }
    return out;
}

void ExpectNear(const V3& a, const V3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

}  // namespace

TEST_F(RectToolOwners, ABoxBuildsFromTheTransformationFrameWithItsOwnHeight)
{
    // In the top view x is X, y is Z and the frame's Z axis is +Y: c1 dragged from (1, 0, 2) to
    // (4, 0, -1) leaves c3 at the click and c0 at (1, 0, -1).
    const V3 a(1, 0, 2);
    const V3 b(4, 0, -1);
    for (ToolBranch br : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(br));
        Drive<RectBoxOwnerObj> d(br);
        RectTool& tool = d.Tool();
        EXPECT_EQ(ModeButtons(tool), (std::vector<std::string>{"Cent 0 (1, 1)", "Corn 1 (2, 1)", "Rot 2 (3, 1)"}));
        // The box's own 3D switch and height reach the tool's "DepthType" and "SizeZ".
        Tag* type = d.owner->TagValueAt(d.owner->m_depthTypeTag);
        Tag* height = d.owner->TagValueAt(d.owner->m_heightTag);
        *type->IntM() = 1;
        static_cast<DblCell*>(height->Value())->ValueM() = 2.5;
        d.owner->BindOptions(*g_opt.Obj());
        ASSERT_EQ(tool.DepthTypeValue(), 1);
        ASSERT_EQ(tool.SizeZValue(), 2.5);

        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, a).Drag(VIEW_TOP, b).Up(VIEW_TOP, b)),
                  (std::vector<int>{7, 9, 0}));
        ASSERT_TRUE(d.Build());
        // Six faces over the rectangle from c0 and the height along the frame's Z.
        EXPECT_EQ(d.owner->m_polys.pols.Count(), 6);
        EXPECT_EQ(d.owner->Elem().outPnts.m_count, 8);
        const VectorArray<V3, double>& p = d.owner->m_polys.pnts.pos;
        ASSERT_EQ(p.m_count, 8);
        ExpectNear(p[0], V3(1, 0, -1));
        ExpectNear(p[1], V3(4, 0, -1));
        ExpectNear(p[2], V3(1, 0, 2));
        ExpectNear(p[7], V3(4, 2.5, 2));
        // The plane frame: the size with its signs, the height against the plane's normal.
        EXPECT_EQ(d.owner->m_plane.I, V3(3, 0, 0));
        EXPECT_EQ(d.owner->m_plane.J, V3(0, 3, 0));
        EXPECT_EQ(d.owner->m_plane.K, V3(0, 0, -2.5));
        EXPECT_EQ(d.owner->m_plane.origin, V3(-1.5, -1.5, 0));
    }
}

TEST_F(RectToolOwners, AClassicToolHasNoModeButtonsAndBuildsTheCorners)
{
    for (ToolBranch br : kToolBranches) {
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << ToolBranchName(br) << " mode " << mode);
            // The classic form's mode is the option the tool follows.
            *g_opt.Obj()->OptionTag("Rect", "Mode")->IntM() = mode;
            Drive<RectClassicOwnerObj> d(br);
            RectTool& tool = d.Tool();
            EXPECT_TRUE(ModeButtons(tool).empty());
            EXPECT_EQ(tool.ModeValue(), mode);
            // Nothing to build before the rectangle has both sizes.
            d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 2)));
            ASSERT_TRUE(d.Build());
            EXPECT_EQ(d.owner->m_polys.pols.Count(), 0);
            // Center: the click is the centre; Corner: c3; Rotate: the base edge along X, then the
            // height.
            const V3 to = mode == 2 ? V3(3, 0, 2) : V3(3, 0, 4);
            EventScript drag;
            drag.Down(VIEW_TOP, to).Drag(VIEW_TOP, to).Up(VIEW_TOP, to);
            if (mode == 2) drag.Click(VIEW_TOP, V3(1, 0, 4));
            d.Play(drag);
            VectorArray<V3, double> corners;
            ASSERT_TRUE(tool.CalcRectangle(corners));
            ASSERT_TRUE(d.Build());
            ASSERT_EQ(d.owner->m_polys.pols.Count(), 1);
            const TestQuadElements& e = d.owner->Elem();
            ASSERT_EQ(e.outPnts.m_count, 4);
            for (int k = 0; k < 4; ++k) ExpectNear(e.outPnts[k], corners[k]);
            const V3 diagonal = corners[2] - corners[0];
            const double expected[3][2] = {{4, 4}, {2, 2}, {2, 2}};
            EXPECT_NEAR(std::fabs(diagonal.x), expected[mode][0], 1e-12);
            EXPECT_NEAR(std::fabs(diagonal.z), expected[mode][1], 1e-12);
        }
    }
}

TEST_F(RectToolOwners, OwnersDrawTheGuidesTheirWay)
{
    // The box draws the outline; the classic tool only the marker of its fixed corner.
    const V3 a(1, 0, 2);
    const V3 b(4, 0, -1);
    for (ToolBranch br : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(br));
        Drive<RectBoxOwnerObj> box(br);
        Drive<RectClassicOwnerObj> classic(br);
        for (RectTool* tool : {&box.Tool(), &classic.Tool()}) {
            const bool isBox = tool == &box.Tool();
            ToolTestScene& scene = isBox ? box.scene : classic.scene;
            GObj& owner = isBox ? static_cast<GObj&>(*box.owner) : static_cast<GObj&>(*classic.owner);
            PlayScript(scene, *tool, EventScript().Down(VIEW_TOP, a).Drag(VIEW_TOP, b).Up(VIEW_TOP, b));
            scene.viewport.m_calls.clear();
            // Cinema 4D and 3ds Max draw the focused owner with the scene; LightWave's classic
            // tools draw their guides themselves, as the owner does here.
            scene.SetFocus(&owner, nullptr);
            if (scene.IsSceneDriven()) DrawTool(scene, *tool);
            else owner.Draw(scene.viewport, scene);
            int outline = 0, marker = 0;
            for (const RecCall& c : scene.viewport.Of(RecCall::Line)) {
                for (int k = 0; k < 4; ++k)
                    if (c.brush == BRUSH_GREY && c.a == tool->m_cornerHnd[k].Obj()->m_pos &&
                        c.b == tool->m_cornerHnd[(k + 1) % 4].Obj()->m_pos)
                        ++outline;
                if (c.brush == BRUSH_RED) ++marker;
            }
            EXPECT_EQ(outline, isBox ? 4 : 0);
            EXPECT_EQ(marker, 2);
        }
    }
}
