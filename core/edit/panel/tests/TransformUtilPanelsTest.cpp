// The rotate, scale and mirror utilities' descriptions: the snap rows, then each row in order with
// its kind, label, flags, unit, range and the text of its path.
#include "core/edit/panel/UtilPanels.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/scene/Ucs.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Kind { kGroup, kEnum, kDbl, kBool, kInt };

struct Row {
    Kind kind;
    const char* label;
    // Groups: kept enabled; doubles: the unit type; the rest: unused.
    int flag;
    double min, max;   // doubles and integers
    const char* path;  // the text of the row's recorded path; "" for groups
};

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kLowest = std::numeric_limits<double>::lowest();

const char* const kUtilMode = "Opt(b6b7589b51233f08)->UtilMode(2f54a66b45b1e9a0)";
const char* const kSegFull = "Opt(b6b7589b51233f08)->ModifySegFull(5b07c216ca2fd949)";

// The rows after the snap rows, then how many paths the snap rows record.
void ExpectRows(void (*addRows)(ObjPanel&), const std::vector<Row>& want)
{
    TestPanelFactoryGuard factory;
    std::unique_ptr<ObjPanel> snap(ObjPanel::Create());
    std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
    ASSERT_TRUE(snap && panel);
    Ucs::AddSnapPanel(*snap, true, true);
    addRows(*panel);
    const std::vector<PanelRow> snapRows = PanelRows(*snap), rows = PanelRows(*panel);
    const int snapPaths = snap->TagPaths().Count();
    ASSERT_EQ(rows.size(), snapRows.size() + want.size());
    int path = snapPaths;
    for (size_t i = 0; i < want.size(); ++i) {
        const Row& w = want[i];
        SCOPED_TRACE(std::to_string(i) + " " + w.label);
        ObjPanelControl* c = rows[snapRows.size() + i].control;
        EXPECT_STREQ(c->Label().Text(), w.label);
        switch (w.kind) {
            case kGroup: {
                const PanGroupControl* g = dynamic_cast<const PanGroupControl*>(c);
                ASSERT_NE(g, nullptr);
                EXPECT_EQ(g->IsKeepEnabled(), w.flag != 0);
                EXPECT_TRUE(g->IsOpen());
                continue;
            }
            case kEnum:
                EXPECT_NE(dynamic_cast<const PanEnumControl*>(c), nullptr);
                break;
            case kBool:
                EXPECT_NE(dynamic_cast<const PanBoolControl*>(c), nullptr);
                break;
            case kInt: {
                const PanIntControl* n = dynamic_cast<const PanIntControl*>(c);
                ASSERT_NE(n, nullptr);
                EXPECT_EQ(n->Minimum(), w.min);
                EXPECT_EQ(n->Maximum(), w.max);
                break;
            }
            case kDbl: {
                const PanDblControl* d = dynamic_cast<const PanDblControl*>(c);
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->Unit(), w.flag);
                EXPECT_EQ(d->Minimum(), w.min);
                EXPECT_EQ(d->Maximum(), w.max);
                break;
            }
        }
        ASSERT_LT(path, panel->TagPaths().Count());
        EXPECT_STREQ(panel->TagPaths()[path]->m_text.Text(), w.path);
        const TagPath& recorded = *panel->TagPaths()[path];
        for (int k = 0; k < recorded.Count(); ++k) EXPECT_GE(recorded[k]->m_index.m_value, 0) << "step " << k;
        ++path;
    }
    EXPECT_EQ(panel->TagPaths().Count(), path) << "one recorded path per row but the groups";
}

}  // namespace

TEST(TransformUtilPanels, RotateRows)
{
    ExpectRows(&AddRotateUtilRows,
               {
                   {kGroup, "Modify", 1, 0, 0, ""},
                   {kEnum, "Edit Mode", 0, 0, 0, kUtilMode},
                   {kGroup, "Rotate", 0, 0, 0, ""},
                   {kDbl, "Angle", 2, kLowest, kMax, "AngleTool(9133e7b64c87761)->Angle(8a5ac86916b5e1e4)"},
                   {kGroup, "Clone", 0, 0, 0, ""},
                   {kBool, "Clone <ShiftKey>", 0, 0, 0,
                    "AngleTool(9133e7b64c87761)->Clone(fe39b88e4db009c8)->Cloned(df95f7aa8d070204)"},
                   {kInt, "Clone Count", 0, 1, 2147483647,
                    "AngleTool(9133e7b64c87761)->Clone(fe39b88e4db009c8)->Count(df95f7aa8d070204)"},
                   {kEnum, "Clone Mode", 0, 0, 0, kSegFull},
               });
}

TEST(TransformUtilPanels, ScaleRows)
{
    ExpectRows(&AddScaleUtilRows,
               {
                   {kGroup, "Modify", 1, 0, 0, ""},
                   {kEnum, "Edit Mode", 0, 0, 0, kUtilMode},
                   {kGroup, "Scale", 0, 0, 0, ""},
                   {kEnum, "Scale Mode", 0, 0, 0, "Opt(b6b7589b51233f08)->ScaleType(b007f63a23505662)"},
                   {kDbl, "Factor", 3, 0, kMax, "VectorTool(a7ce381269557aba)->Scale(8a5ac86916b5e1e4)"},
                   {kDbl, "Scale Distance", 1, 0, kMax, "VectorTool(a7ce381269557aba)->ScaleDist(c192119123276a27)"},
                   {kDbl, "Full Distance", 1, 0, kMax, "VectorTool(a7ce381269557aba)->Dist(c192119123276a27)"},
               });
}

TEST(TransformUtilPanels, MirrorRows)
{
    ExpectRows(&AddMirrorUtilRows,
               {
                   {kGroup, "Modify", 1, 0, 0, ""},
                   {kEnum, "Edit Mode", 0, 0, 0, kUtilMode},
                   {kGroup, "Mirror", 0, 0, 0, ""},
                   {kBool, "Cloned", 0, 0, 0, "Opt(b6b7589b51233f08)->MirrorClone(df95f7aa8d070204)"},
               });
}
