// The rotate, scale and mirror utilities' descriptions: the snap rows, then each row in order with
// its kind, label, flags, unit, range and the text of its path.
#include "core/cell/model/Tag.h"
#include "core/edit/MirrorUtil.h"
#include "core/edit/RotateUtil.h"
#include "core/edit/ScaleUtil.h"
#include "core/edit/panel/EditPanels.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanHostControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsArea.h"
#include "core/tools/UtilPanelOps.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Kind { kGroup, kEnum, kDbl, kBool, kInt };

// One expected row, filled in by position; fields that a kind does not use are 0.
struct Row {
    Kind kind;
    const char* label;
    // Groups: kept enabled; doubles: the unit type; the rest: unused.
    int flag;
    // Integer limits are held as doubles too, which is exact for every 32-bit int, 2147483647
    // among them.
    double min, max;   // doubles and integers
    const char* path;  // the text of the row's recorded path; "" for groups
};

constexpr double kMax = std::numeric_limits<double>::max();
// lowest() is the most negative double; min() would be the smallest positive normal one.
constexpr double kLowest = std::numeric_limits<double>::lowest();

const char* const kUtilMode = "Opt(b6b7589b51233f08)->UtilMode(2f54a66b45b1e9a0)";
const char* const kSegFull = "Opt(b6b7589b51233f08)->ModifySegFull(5b07c216ca2fd949)";

// The rows after the snap rows, then how many paths the snap rows record.
void ExpectRows(void (*addRows)(ObjPanel&), const std::vector<Row>& want)
{
    // Has to come before the panels are created: the rows are read back as controls, and the panel
    // class it installs makes them.
    TestPanelFactoryGuard factory;
    std::unique_ptr<ObjPanel> snap(ObjPanel::Create());
    std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
    ASSERT_TRUE(snap && panel);
    // This panel holds the snap rows alone. Its row and path counts tell where the utility's own
    // rows and paths begin in the other panel.
    Ucs::AddSnapPanel(*snap, true, true);
    addRows(*panel);
    const std::vector<PanelRow> snapRows = PanelRows(*snap), rows = PanelRows(*panel);
    const int snapPaths = snap->TagPaths().Count();
    // Stops on another row count, since the loop indexes the rows past the snap rows without a
    // further check.
    ASSERT_EQ(rows.size(), snapRows.size() + want.size());
    // Counts apart from i, because groups record no path. Among the rotate rows "Angle" has i = 3
    // but the path snapPaths + 1, as two groups come before it.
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
                // Goes on with the next row of the loop, past the path check and the increment
                // below; the other kinds leave the switch with break and reach both.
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
                // The unit is compared by its number: 1 for the distances, 2 for the angle and 3
                // for the factor in the tables below.
                EXPECT_EQ(d->Unit(), w.flag);
                EXPECT_EQ(d->Minimum(), w.min);
                EXPECT_EQ(d->Maximum(), w.max);
                break;
            }
        }
        ASSERT_LT(path, panel->TagPaths().Count());
        EXPECT_STREQ(panel->TagPaths()[path]->m_text.Text(), w.path);
        const TagPath& recorded = *panel->TagPaths()[path];
        // The path to a bare root has the index -1, so this demands that each recorded step names
        // a tag that was found in its owner.
        for (int k = 0; k < recorded.Count(); ++k) EXPECT_GE(recorded[k]->m_index.m_value, 0) << "step " << k;
        ++path;
    }
    // Shows that nothing was recorded beyond the wanted rows: the eight rotate rows have three
    // groups, so five paths follow those of the snap rows.
    EXPECT_EQ(panel->TagPaths().Count(), path) << "one recorded path per row but the groups";
}

}  // namespace

// The rows draw on two roots: the edit and clone modes are options under Opt, while the angle and
// the clone settings lie in the tool, the latter one level deeper, under its "Clone" tag.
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

// The three doubles start at 0, unlike the rotate angle, which may be negative. "Full Distance" is
// the tool's tag "Dist", so the label and the tag name differ.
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

// Both paths start at Opt: this utility's own rows need no tool.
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

namespace {

// The operations a utility uses to set up its own panel, in the order of the struct's members. The
// first gives null for a cell that is not a panel; the others attach a root and initialise one
// panel from another.
const s_UtilPanelOps kOps{
    [](Cell* c) -> ObjPanel* { return dynamic_cast<ObjPanel*>(c); },
    [](ObjPanel& p, HCell& root, bool hidden) { p.AddTagsRootPath(root, hidden); },
    [](ObjPanel& p, ObjPanel& source) { p.Ini(source); },
};

// Each labelled row of the live panel is connected to the cell given.
void ExpectBound(ObjPanel& live, const std::vector<std::pair<const char*, const Cell*>>& rows)
{
    const std::vector<PanelRow> bound = PanelRows(live);
    for (const auto& [label, cell] : rows) {
        SCOPED_TRACE(label);
        const PanTagControl* found = nullptr;
        // Rows whose control is not a PanTagControl are passed over. The search does not stop at a
        // match, so of two rows with the same label the last one counts.
        for (const PanelRow& r : bound) {
            const PanTagControl* c = dynamic_cast<const PanTagControl*>(r.control);
            if (c && std::string(c->Label().Text()) == label) found = c;
        }
        ASSERT_NE(found, nullptr);
        // Compares addresses: the row has to reach this very cell, not one with an equal value.
        EXPECT_EQ(found->ConnectorC().ValueP(), cell);
    }
}

}  // namespace

// Made with the panel operations and descriptions installed, each utility binds its own panel:
// every row reaches its cell through the roots IniPanel gives (the tool's among them).
TEST(TransformUtilPanels, EachUtilitysOwnPanelIsBoundThroughItsRoots)
{
    // The options come first, as rows of all three utilities bind to cells in them.
    g_opt.SetObj(new Opt());
    // The operations and the descriptions have to be in place before a utility is constructed,
    // since its panel is expected right after that.
    const s_UtilPanelOps* before = SetUtilPanelOps(&kOps);
    TestPanelFactoryGuard factory;
    const InstalledEditPanels installed = InstallEditPanels();
    {
        // Gives the value cell at a position in the live options, the address a bound row must
        // hold.
        auto opt = [](int position) { return g_opt->TagValueAt(position)->Value(); };
        RotateUtil r;
        ASSERT_NE(r.PanelM(), nullptr);
        EXPECT_EQ(r.PanelM()->RootCount(), 4);
        // Only the labels listed are looked up; other rows of the panel are not checked here.
        ExpectBound(*r.PanelM(), {{"Edit Mode", opt(Opt::kUtilMode)},
                                  {"Angle", r.AngP()->TagValueAt(AngleTool::kAngle)->Value()},
                                  {"Clone <ShiftKey>", r.CloneTag(CsCloned::kCloned)->Value()},
                                  {"Clone Count", r.CloneTag(CsCloned::kCount)->Value()},
                                  {"Clone Mode", opt(Opt::kModifySegFull)}});
        ScaleUtil s;
        ASSERT_NE(s.PanelM(), nullptr);
        ExpectBound(*s.PanelM(), {{"Edit Mode", opt(Opt::kUtilMode)},
                                  {"Scale Mode", opt(Opt::kScaleType)},
                                  {"Factor", s.VecP()->TagValueAt(VectorTool::kScale)->Value()},
                                  {"Scale Distance", s.VecP()->TagValueAt(VectorTool::kScaleDist)->Value()},
                                  {"Full Distance", s.VecP()->TagValueAt(VectorTool::kDist)->Value()}});
        MirrorUtil m;
        ASSERT_NE(m.PanelM(), nullptr);
        ExpectBound(*m.PanelM(), {{"Edit Mode", opt(Opt::kUtilMode)}, {"Cloned", opt(Opt::kMirrorClone)}});
    }
    // The block has ended, so the three utilities are destroyed before the descriptions, the
    // operations and the options they were made with are taken away.
    RestoreEditPanels(installed);
    SetUtilPanelOps(before);
    g_opt.ResetObj();
}
