// The add-to-library utility's panel description: its rows after the snap rows, in order, with
// their paths and commands, made on the first call and gone with the install. The fence's rows,
// their conditions on a live fence, and its parameter records. The element's rows after the snap rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/IntCell.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "testing/library/panel/TestLibPanel.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/scene/SceneFixtures.h"

namespace {

// Writes a key as lowercase hex without prefix or padding, the form used inside path texts; a key
// with leading zeros comes out shorter than 16 digits. A 64-bit value needs at most 16 digits and
// the terminator, which fits the 24 bytes.
std::string Hex(unsigned long long k)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", k);
    return buf;
}

// A path text is a chain of name(key) steps joined by "->". The keys are spelled out here rather
// than taken from the classes, so a changed key or tag name fails the comparison.
const char* const kUtil = "AddToLibUtil(41737ae689841b6d)";
const std::string kLib = std::string(kUtil) + "->Lib(6ecb2a1fbfbee7da)";

}  // namespace

// Measures the snap rows on a separate panel first, then checks the utility's own rows by their
// distance from that prefix. The test therefore does not depend on how many snap rows there are,
// only on their coming first.
TEST(LibraryPanels, TheAddToLibraryUtilitysThirteenRowsInOrder)
{
    OptionsReset options;
    TestLibPanelFactoryGuard factory;
    TestLibPanel snap(Ucs::kShortKey);
    // Uses the same two flags as the baseline needs to match the real panel's prefix; other flags
    // could give another number of rows and shift each index below.
    Ucs::AddSnapPanel(snap, true, true);
    const size_t snapRows = PanelRows(snap).size();
    const int snapPaths = snap.TagPaths().Count();
    // An empty prefix would make the "after the snap rows" checks prove nothing.
    ASSERT_GT(snapRows, 0u);

    const InstalledLibraryPanels installed = InstallLibraryPanels();
    ASSERT_TRUE(installed.installed);
    // A second install while the first is in force reports false, so only the first result is kept
    // for the restore at the end.
    EXPECT_FALSE(InstallLibraryPanels().installed);
    // Installing makes no panel yet. The first getter call makes it, and the next one must return
    // the same pointer rather than a second panel.
    EXPECT_FALSE(IsLibraryPanelMade(AddToLibUtil::kShortKey));
    ObjPanel* panel = AddToLibUtil_GetNumPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsLibraryPanelMade(AddToLibUtil::kShortKey));
    EXPECT_EQ(AddToLibUtil_GetNumPanel(), panel);

    struct Row {
        const char* kind;
        const char* label;
        std::string path;
    };
    // Groups and the separator have no path. The four buttons share the utility's own path, as
    // they act on the whole object and differ by label and command.
    const Row expected[] = {
        {"TestGroupControl", "Lib Type", ""},
        {"TestEnumControl", "", kLib + "->LibI(43f13ea57c2cbe)"},
        {"TestComboControl", "Shape Type", kLib + "->ShapeTypeI(" + Hex(IntCell::kShortKey) + ")"},
        {"TestGroupControl", "Add to Lib", ""},
        {"TestSeparatorControl", "", ""},
        {"TestGxControl", "", ""},  // a one-view preview: the view holds the path
        {"TestLibViewControl", "", kLib},
        {"TestBtnControl", "Save Shape", kUtil},
        {"TestBtnControl", "Delete Shape", kUtil},
        {"TestBtnControl", "New Dir", kUtil},
        {"TestBtnControl", "Delete Dir", kUtil},
    };
    const std::vector<PanelRow> rows = PanelRows(*panel);
    // The exact count is asserted before the loop, because the loop indexes rows directly and a
    // short list would be read past its end.
    ASSERT_EQ(rows.size(), snapRows + 11);
    for (size_t i = 0; i < 11; ++i) {
        const ObjPanelControl& c = *rows[snapRows + i].control;
        // Adds the row number to a failure message, which would otherwise not tell which turn of
        // the loop failed.
        SCOPED_TRACE(i);
        // Depth 0 means that the rows after a group title are its siblings in the panel, not its
        // children.
        EXPECT_EQ(rows[snapRows + i].depth, 0);
        EXPECT_STREQ(c.FullKey(), expected[i].kind);
        EXPECT_STREQ(c.Label().Text(), expected[i].label);
        EXPECT_EQ(std::string(c.Path().m_text.Text()), expected[i].path);
        EXPECT_EQ(c.ConditionC(), nullptr);
    }

    // Row 0 is "Lib Type" and row 3 is "Add to Lib". The first group starts open and the second
    // closed, a state that the table above does not cover.
    const auto* open = dynamic_cast<const PanGroupControl*>(rows[snapRows].control);
    const auto* closed = dynamic_cast<const PanGroupControl*>(rows[snapRows + 3].control);
    ASSERT_TRUE(open && closed);
    EXPECT_TRUE(open->IsOpen());
    EXPECT_FALSE(closed->IsOpen());

    const auto* lib = dynamic_cast<const PanEnumControl*>(rows[snapRows + 1].control);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->Kind(), e_EnumControlType_List);
    // The order matters as much as the texts, since each is compared at its own position in the
    // list.
    const char* const types[] = {"Window", "Door", "Fence", "Column", "Shingle", "Element"};
    ASSERT_EQ(lib->Texts().m_count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(lib->Texts().m_array[i], types[i]);

    // A combo row has two paths: its own, for the chosen value, and one for the list that supplies
    // the items. The table checks only the first.
    const auto* shapeType = dynamic_cast<const PanComboControl*>(rows[snapRows + 2].control);
    ASSERT_NE(shapeType, nullptr);
    EXPECT_EQ(std::string(shapeType->ItemsPath().m_text.Text()),
              kLib + "->ShapeTypeList(" + Hex(StringContCell::kShortKey) + ")");

    // The row's own path is empty for a single view, so the library path has to be read from the
    // view.
    const auto* preview = dynamic_cast<const PanGxControl*>(rows[snapRows + 5].control);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->ViewCount(), 1);
    EXPECT_EQ(std::string(preview->ViewC(0)->m_path.m_text.Text()), kLib);

    const unsigned long long commands[] = {AddToLibUtil_SaveShape::kShortKey, AddToLibUtil_DelShape::kShortKey,
                                           AddToLibUtil_AddDir::kShortKey, AddToLibUtil_DelDir::kShortKey};
    // Buttons are rows 7 to 10 after the snap rows, so i = 0 is "Save Shape" and i = 3 "Delete
    // Dir". Each script must hold exactly one command, whose key is compared because the row path
    // is the same for all four.
    for (int i = 0; i < 4; ++i) {
        const auto* button = dynamic_cast<const PanBtnControl*>(rows[snapRows + 7 + i].control);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->Script().Count(), 1);
        ASSERT_NE(button->Script().EntryAt(0), nullptr);
        EXPECT_EQ(button->Script().EntryAt(0)->first, commands[i]);
    }

    // The recorded paths: the snap rows', then LibI, the variant and its list, the preview, the
    // browser and the four buttons.
    ASSERT_EQ(panel->TagPaths().Count(), snapPaths + 9);
    // The nine records are one for LibI, two for the combo, one each for preview and browser, and
    // four for the buttons. LibI is thus at snapPaths, the variant at +1 and the combo's item list
    // at +2.
    EXPECT_EQ(std::string(panel->TagPaths()[snapPaths]->m_text.Text()), kLib + "->LibI(43f13ea57c2cbe)");
    EXPECT_EQ(std::string(panel->TagPaths()[snapPaths + 2]->m_text.Text()),
              std::string(shapeType->ItemsPath().m_text.Text()));

    // Undoing the install also drops the panel already made, so the pointer held above must not be
    // used after this line. The getter then gives null instead of making a new panel.
    RestoreLibraryPanels(installed);
    EXPECT_FALSE(IsLibraryPanelMade(AddToLibUtil::kShortKey));
    EXPECT_EQ(AddToLibUtil_GetNumPanel(), nullptr);
}

// Checks the fence in two stages: first the template panel's rows, paths and which of them carry a
// condition, then a live fence, where those conditions are evaluated for the four settings of its
// two switches.
TEST(LibraryPanels, TheFencesRowsConditionsAndParameterRecords)
{
    OptionsReset options;
    TestLibPanelFactoryGuard factory;
    TestLibPanel snap(Ucs::kShortKey);
    Ucs::AddSnapPanel(snap, true, true);
    const size_t snapRows = PanelRows(snap).size();
    const int snapPaths = snap.TagPaths().Count();
    const InstalledLibraryPanels installed = InstallLibraryPanels();
    ASSERT_TRUE(installed.installed);
    ObjPanel* panel = FenceObj_GetNumPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsLibraryPanelMade(FenceObj::kShortKey));

    const std::string fence = "FenceObj(3d8f45c36a4d401b)";
    const std::string data = fence + "->Data(9345e1f531eca9d6)->";
    // Both views have the same key because they are of one cell type. Only the tag name before the
    // key separates the fence section from the column section, and the same holds for the
    // "Enabled" and "Height" pairs.
    const std::string fenView = data + "FenView(9f7d0e96324b3c38)", colView = data + "ColView(9f7d0e96324b3c38)";
    // The last field tells only that a row has a condition; what the condition answers is tested
    // further down on a live object.
    struct Row {
        const char* kind;
        const char* label;
        std::string path;
        bool conditional;
    };
    const Row expected[] = {
        {"TestGroupControl", "Fence", "", false},
        {"TestBoolControl", "Enabled", data + "EnabledFen(17d0ca2cda205bee)", false},
        {"TestDblControl", "Height", data + "HeightFen(c192119123276a27)", true},
        {"TestGxControl", "FenView", "", true},  // a one-view preview: the view holds the path
        {"TestLibViewControl", "FenView", fenView, true},
        {"TestGroupControl", "Column", "", false},
        {"TestBoolControl", "Enabled", data + "EnabledCol(17d0ca2cda205bee)", false},
        {"TestDblControl", "Height", data + "HeightCol(c192119123276a27)", true},
        {"TestGxControl", "ColView", "", true},
        {"TestLibViewControl", "ColView", colView, true},
        {"TestSeparatorControl", "", "", false},
        {"TestBoolControl", "Last Segment", fence + "->LastSeg(17d0ca2cda205bee)", false},
        {"TestBoolControl", "Project to terrain", fence + "->Terrain(17d0ca2cda205bee)", false},
    };
    const std::vector<PanelRow> rows = PanelRows(*panel);
    ASSERT_EQ(rows.size(), snapRows + 13);
    for (size_t i = 0; i < 13; ++i) {
        const ObjPanelControl& c = *rows[snapRows + i].control;
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[snapRows + i].depth, 0);
        EXPECT_STREQ(c.FullKey(), expected[i].kind);
        EXPECT_STREQ(c.Label().Text(), expected[i].label);
        EXPECT_EQ(std::string(c.Path().m_text.Text()), expected[i].path);
        // A preview keeps its condition with its view.
        const auto* preview = dynamic_cast<const PanGxControl*>(&c);
        // The view count is tested first, so view 0 is not read on a preview without views; such a
        // preview counts as unconditional.
        const bool conditional =
            preview ? preview->ViewCount() == 1 && preview->ViewC(0)->m_condition.Obj() : c.ConditionC() != nullptr;
        EXPECT_EQ(conditional, expected[i].conditional);
    }
    // Rows 3 and 8 are the two previews. Their row paths are empty in the table, so the view's
    // path is what shows that each looks at its own section.
    for (size_t i : {3, 8}) {
        const auto* preview = dynamic_cast<const PanGxControl*>(rows[snapRows + i].control);
        ASSERT_TRUE(preview && preview->ViewCount() == 1);
        EXPECT_EQ(std::string(preview->ViewC(0)->m_path.m_text.Text()), i == 3 ? fenView : colView);
    }

    // Every row's path recorded once, in row order.
    const std::vector<std::string> paths = {expected[1].path,  expected[2].path, fenView, fenView,
                                            expected[6].path,  expected[7].path, colView, colView,
                                            expected[11].path, expected[12].path};
    // Of the 13 rows, two groups and one separator record nothing, which leaves ten paths. Each
    // view path appears twice in a row, once for the preview and once for the browser.
    ASSERT_EQ(panel->TagPaths().Count(), snapPaths + int(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(std::string(panel->TagPaths()[snapPaths + int(i)]->m_text.Text()), paths[i]) << i;

    // A live fence: each section's rows follow its "Enabled".
    {
        // The inner block ends the fence's life, and that of its live panel, before the install is
        // undone below.
        FenceObj obj;
        obj.IniObj();
        ASSERT_NE(obj.PanelM(), nullptr);
        const std::vector<PanelRow> live = PanelRows(*obj.PanelM());
        // The template's rows first; the live roots' hidden rows follow them.
        ASSERT_GE(live.size(), snapRows + 13);
        // Asserts the kinds again because the live panel is a different object, and the loops
        // below rely on row i meaning the same as in the table.
        for (size_t i = 0; i < 13; ++i) ASSERT_STREQ(live[snapRows + i].control->FullKey(), expected[i].kind) << i;
        HCell& opt = *obj.DataP();
        for (bool fen : {false, true})
            for (bool col : {false, true}) {
                // The switches are written straight into their cells and the test sends no change
                // message, so the conditions have to read the current value whenever they are
                // asked.
                dynamic_cast<BoolCell*>(opt.TagValueAt(FenceObjOpt::kEnabledFen)->Value())->ValueM() = fen;
                dynamic_cast<BoolCell*>(opt.TagValueAt(FenceObjOpt::kEnabledCol)->Value())->ValueM() = col;
                for (size_t i = 0; i < 13; ++i) {
                    // Conditional rows below 5 belong to the fence section, the others to the
                    // column section; rows 10 to 12 are unconditional and stay on. With fen true
                    // and col false, rows 2 to 4 are on and rows 7 to 9 off.
                    const bool on = !expected[i].conditional || (i < 5 ? fen : col);
                    ObjPanelControl& c = *live[snapRows + i].control;
                    const auto* preview = dynamic_cast<const PanGxControl*>(&c);
                    const ConditionBase* view = preview ? preview->ViewC(0)->m_condition.Obj() : nullptr;
                    // A preview is judged by its view's condition, not by the row's IsEnabled. A
                    // view without a condition counts as off here, so losing one would show up as
                    // soon as its section is enabled.
                    const bool enabled = preview ? view && view->Condition(*obj.PanelM()) : c.IsEnabled();
                    EXPECT_EQ(enabled, on) << i << " " << fen << col;
                }
            }
    }

    RestoreLibraryPanels(installed);
    EXPECT_FALSE(IsLibraryPanelMade(FenceObj::kShortKey));
    EXPECT_EQ(FenceObj_GetNumPanel(), nullptr);
}

// The smallest of the panels: one title, one preview and one browser, with both of the latter
// showing the same library view.
TEST(LibraryPanels, TheElementsRowsAfterTheSnapRows)
{
    OptionsReset options;
    TestLibPanelFactoryGuard factory;
    TestLibPanel snap(Ucs::kShortKey);
    Ucs::AddSnapPanel(snap, true, true);
    const size_t snapRows = PanelRows(snap).size();

    const InstalledLibraryPanels installed = InstallLibraryPanels();
    // A null panel stops the test here, before its rows are read.
    ObjPanel* panel = ElementObj_GetNumPanel();
    ASSERT_NE(panel, nullptr);
    // The view's key is the same as that of the fence's two views, since a step's key goes with
    // the type of cell and not with its owner.
    const std::string lib = "ElementObj(cc6284d50edcee2)->Lib(9f7d0e96324b3c38)";
    const struct {
        const char* kind;
        const char* label;
        std::string path;
    } expected[] = {
        {"TestGroupControl", "Element", ""},
        {"TestGxControl", "Lib", ""},
        {"TestLibViewControl", "Lib", lib},
    };
    const std::vector<PanelRow> rows = PanelRows(*panel);
    ASSERT_EQ(rows.size(), snapRows + 3);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ObjPanelControl& c = *rows[snapRows + i].control;
        EXPECT_STREQ(c.FullKey(), expected[i].kind);
        EXPECT_STREQ(c.Label().Text(), expected[i].label);
        EXPECT_EQ(std::string(c.Path().m_text.Text()), expected[i].path);
    }
    // The loop could only confirm that the preview's row path is empty. The path it really shows
    // is in its single view and must equal the browser's.
    const auto* preview = dynamic_cast<const PanGxControl*>(rows[snapRows + 1].control);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->ViewCount(), 1);
    EXPECT_EQ(std::string(preview->ViewC(0)->m_path.m_text.Text()), lib);
    RestoreLibraryPanels(installed);
}
