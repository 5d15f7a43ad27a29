// The arc tool's panel rows: order, paths, settings, the depth condition and the host's labels.
#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/options/OptionCells.h"
#include "core/tools/ArcTool.h"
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

// Checks the arc tool's panel by building it on a fresh ObjPanel and reading back the rows it
// shows. The expected rows are written once as a table covering the longer panel, and the shorter
// one is compared with its beginning. Further tests cover the depth row's condition and the label
// look-up, which is a process-wide hook and so has to be put back by the test that replaces it.
class ArcToolPanel : public ToolPanelTest {};

// A host look-up with texts of its own for two of the keys.
const char* HostLookup(const char* key)
{
    if (std::string(key) == "Radius") return "Radius (host)";
    if (std::string(key) == "3 point") return "3 Punkte";
    // Other keys come back unchanged, so a label without a host text shows its key.
    return key;
}

}  // namespace

TEST_F(ArcToolPanel, TheRowsInOrderWithTheirPathsAndSettings)
{
    // Listed in panel order, since later checks address rows by position: 3 is the radius, 4 the
    // angle, 5 the 2D/3D switch and 6 the depth.
    const std::vector<Row> rows = {
        {kGroup, "Tool", "", {}},
        {kEnum, "", PathText({{"ArcTool", ArcTool::kShortKey}, {"Mode", ec_TArcMode::kShortKey}}), {15}},
        {kVec3, "Center", PathText({{"ArcTool", ArcTool::kShortKey}, {"ToolRayCs", RayDCell::kShortKey}}), {2}},
        {kDbl,
         "Radius",
         PathText({{"ArcTool", ArcTool::kShortKey}, {"Size", ArcToolSize::kShortKey}, {"Radius", DistCell::kShortKey}}),
         {16, 0}},
        {kDbl,
         "Angle",
         PathText({{"ArcTool", ArcTool::kShortKey}, {"Size", ArcToolSize::kShortKey}, {"Angle", DblCell::kShortKey}}),
         {16, 1}},
        {kEnum, "", PathText({{"CsTool", CsTool::kShortKey}, {"DepthType", ec_2D3D::kShortKey}}), {5}},
        {kDbl, "Depth", PathText({{"ArcTool", ArcTool::kShortKey}, {"Depth", DistCell::kShortKey}}), {13}},
    };
    for (bool withDepth : {false, true}) {
        SCOPED_TRACE(withDepth);
        std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
        ASSERT_NE(panel, nullptr);
        ArcTool::AddArcPanel(*panel, withDepth);
        const std::vector<PanelRow> shown = ShownRows(*panel);
        // Five rows without the depth, seven with it, each path registered first.
        ASSERT_EQ(shown.size(), withDepth ? 7u : 5u);
        // The group and each control register exactly one path, so a row that skipped AddTagPath,
        // or registered twice, would show up here.
        EXPECT_EQ(panel->TagPaths().Count(), int(shown.size()));
        ExpectRows(shown, rows, 6);
        ExpectGroupAndMode(shown, "3 point", "Tangent", "Angle");
        struct Range {
            size_t row;
            e_UnitType unit;
            double min;
        };
        // The radius starts at 0 while the angle has no lower limit; both share the upper limit
        // checked in the loop.
        for (const Range& r : {Range{3, e_UnitType_Distance, 0.0}, Range{4, e_UnitType_Angle, -DBL_MAX}}) {
            const TestDblControl* d = dynamic_cast<TestDblControl*>(shown[r.row].control);
            // The cast gives null for a control of another type; the assertion ends the test
            // before the pointer is used.
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->Unit(), r.unit);
            EXPECT_EQ(d->Minimum(), r.min);
            EXPECT_EQ(d->Maximum(), DBL_MAX);
        }
        // Rows 5 and 6 exist only with a depth, so indexing them in the first pass would run past
        // the end of shown.
        if (!withDepth) continue;
        ExpectDepthType(shown, 5);
        const TestDblControl* depth = dynamic_cast<TestDblControl*>(shown[6].control);
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(depth->Unit(), e_UnitType_Distance);
        EXPECT_EQ(depth->Minimum(), 0.0);
        EXPECT_EQ(depth->Maximum(), DBL_MAX);
    }
}

// The shared check takes the function that lays out the panel, so it runs against the arc tool's
// own rows.
TEST_F(ArcToolPanel, DepthIsEnabledOnlyIn3D) { ExpectDepthEnabledOnlyIn3D<ArcTool>(&ArcTool::AddArcPanel); }

TEST_F(ArcToolPanel, LabelsComeThroughTheHostLookup)
{
    // As the Cinema 4D adapter installs its look-up: the same keys, the same rows.
    const LabelLookupFn previous = SetLabelLookupHook(&HostLookup);
    std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
    ArcTool::AddArcPanel(*panel, false);
    // Put back before the first assertion: a failing ASSERT returns from the test at once and
    // would leave the replaced look-up in place for later tests. The labels are read only
    // afterwards, so this also shows that they were looked up while the rows were being added.
    SetLabelLookupHook(previous);
    const std::vector<PanelRow> shown = ShownRows(*panel);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_STREQ(shown[3].control->Label().Text(), "Radius (host)");
    // HostLookup has no text for this key, so the label stays as written in the panel code.
    EXPECT_STREQ(shown[4].control->Label().Text(), "Angle");
    const TestEnumControl* mode = dynamic_cast<TestEnumControl*>(shown[1].control);
    ASSERT_NE(mode, nullptr);
    // The texts inside an enumeration go through the look-up too, not just the row labels.
    EXPECT_STREQ(mode->Texts()[0], "3 Punkte");
}
