/*
 * Checks the rows the rectangle tool lays out, with and without the depth part, mostly through the
 * checks it shares with the other construction tools. The first test looks at an unbound template
 * only: kinds, labels, path texts, tag indices, limits and units. The second makes a live panel
 * over a real tool and watches the height row switch on and off.
 */
#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/tools/RectTool.h"
#include "core/tools/panel/tests/ToolPanelChecks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace tool_panel_checks;

class RectToolPanel : public ToolPanelTest {};

}  // namespace

TEST_F(RectToolPanel, TheRowsInOrderWithTheirPathsAndSettings)
{
    // The path text names the root as well, while the indices start below it: "Size X" has three
    // names but two indices, 16 for "Size" and 0 for "X" inside it. The two depth rows stand last,
    // so the first five entries also serve as the table without depth.
    const std::vector<Row> rows = {
        {kGroup, "Tool", "", {}},
        {kEnum, "", PathText({{"RectTool", RectTool::kShortKey}, {"Mode", ec_TRectMode::kShortKey}}), {15}},
        {kVec3, "Center", PathText({{"RectTool", RectTool::kShortKey}, {"ToolRayCs", RayDCell::kShortKey}}), {2}},
        {kDbl,
         "Size X",
         PathText({{"RectTool", RectTool::kShortKey}, {"Size", RectToolSize::kShortKey}, {"X", DistCell::kShortKey}}),
         {16, 0}},
        {kDbl,
         "Size Y",
         PathText({{"RectTool", RectTool::kShortKey}, {"Size", RectToolSize::kShortKey}, {"Y", DistCell::kShortKey}}),
         {16, 1}},
        {kEnum, "", PathText({{"CsTool", CsTool::kShortKey}, {"DepthType", ec_2D3D::kShortKey}}), {5}},
        {kDbl, "Height", PathText({{"CsTool", CsTool::kShortKey}, {"Depth", DistCell::kShortKey}}), {13}},
    };
    for (bool withDepth : {false, true}) {
        SCOPED_TRACE(withDepth);
        std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
        ASSERT_NE(panel, nullptr);
        RectTool::AddRectPanel(*panel, withDepth);
        const std::vector<PanelRow> shown = ShownRows(*panel);
        // Five rows without the depth, seven with it.
        ASSERT_EQ(shown.size(), withDepth ? 7u : 5u);
        // Every row's path registered first.
        EXPECT_EQ(panel->TagPaths().Count(), int(shown.size()));
        // Row 6, the height, is the only one that may carry a condition. Without the depth the
        // index stops at 4, so the same argument then demands that no row has one.
        ExpectRows(shown, rows, 6);
        ExpectGroupAndMode(shown, "Center", "Corner", "Rotate");
        for (size_t i : {3u, 4u}) {
            const TestDblControl* size = dynamic_cast<TestDblControl*>(shown[i].control);
            ASSERT_NE(size, nullptr);
            EXPECT_EQ(size->Unit(), e_UnitType_Distance);
            EXPECT_EQ(size->Minimum(), 0.0);
            EXPECT_EQ(size->Maximum(), DBL_MAX);
        }
        if (!withDepth) continue;
        ExpectDepthType(shown, 5);
        const TestDblControl* height = dynamic_cast<TestDblControl*>(shown[6].control);
        ASSERT_NE(height, nullptr);
        EXPECT_EQ(height->Unit(), e_UnitType_Distance);
        // Unlike the two sizes, which stop at 0, the height may be negative.
        EXPECT_EQ(height->Minimum(), -DBL_MAX);
        EXPECT_EQ(height->Maximum(), DBL_MAX);
    }
}

TEST_F(RectToolPanel, HeightIsEnabledOnlyIn3D) { ExpectDepthEnabledOnlyIn3D<RectTool>(&RectTool::AddRectPanel); }
