// The options and add-to-library utility templates against row lists written from their tables:
// kinds, labels, paths, items, flags, conditions, ids and registered paths, with English and under
// a marking look-up; the library type's stable parameter; both utilities driven in their dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/cell/args/ParameterMap.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/OldLibFile.h"
#include "core/objects/LibOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/tools/KaldoOptUtil.h"
#include "hosts/c4d/C4Options.h"
#include "hosts/c4d/C4dEnumControl.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/C4dValueControls.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "hosts/c4d/tests/PanelDumpLines.h"
#include "standins/c4d/C4dDialogs.h"
#include "standins/c4d/C4dToolScript.h"
#include "testing/c4d/C4dPanelDump.h"

// Checks two utility panels twice over, first as templates and then as working dialogs. The
// template tests dump a panel to text lines and compare them whole with the tables below, so a
// changed label, id, path or registration order shows up as a differing line. The dialog tests go
// through C4dUtilityDialog: Open activates the tool and lays out its dialog, the helpers find a
// row by its label and send its id as a command, and the test then reads the shared options, the
// library view or the disk. Files, questions and typed names are answered by m_host from queues
// that must be filled before the button is pressed.
static_assert(KaldoOptUtil::kShortKey == 0x27a3dccb7ac50670ULL);
static_assert(AddToLibUtil::kShortKey == 0x41737ae689841b6dULL);

namespace {

using namespace panel_dump;

// These macros are string literals that the compiler joins with their neighbours, so a table line
// is one string even where it is split over two source lines. A missing comma between two table
// entries would likewise join them into one wrong row without a compile error.
#define OPT "Opt(b6b7589b51233f08)"
#define GLOBAL OPT "->Global(43b8e31dca93b818)"
#define SNAP OPT "->SnapData(42620945e1f9e88c)"
// The minimum is left out because it differs from row to row: the pixel sizes write min=1 before
// this text, the button gap min=0.
#define INT_RANGE "max=2147483647 step=1"
// The hex digits are those of AddToLibUtil::kShortKey asserted above. The same key is written
// again as a number in the tests below, so a changed key has to be edited in each of these places.
#define ADD "AddToLibUtil(41737ae689841b6d)"
#define LIB ADD "->Lib(6ecb2a1fbfbee7da)"

// The whole options panel: four groups, ids from 450000 in row order.
const Lines kOptRows = {
    R"(C4dGroupControl "Toolbar"  flags=1,1 cond=0 id=G0 parent=802 ids=3)",
    R"(C4dComboControl "Open on startup" )" GLOBAL
    R"(->StartupToolbar(725dd8f953802827) items=[Off|Always] cond=0 id=450000 parent=G0 ids=1)",
    R"(C4dBtnControl "Open toolbar" )" OPT R"( cond=0 id=450001 parent=G0 ids=1)",
    R"(C4dGroupControl "Shape Library"  flags=1,1 cond=0 id=G1 parent=802 ids=3)",
    R"(C4dHGroupControl ""  cond=0 id=450002 parent=G1 ids=2)",
    R"(C4dBtnControl "Lib Path" )" OPT R"( cond=0 id=450004 parent=450002 ids=1)",
    R"(C4dStringControl "" )" GLOBAL R"(->PresetPath(4040a6c228bddfb5) cond=0 id=450005 parent=450002 ids=1)",
    R"(C4dGroupControl "Snapping"  flags=1,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dBoolControl "UCS Hover" )" SNAP R"(->Hover(df95f7aa8d070204) cond=0 id=450006 parent=G2 ids=1)",
    R"(C4dIntControl "Snap Size [px]" )" SNAP R"(->SnapPix(df95f7aa8d070204) min=1 )" INT_RANGE
    R"( cond=0 id=450007 parent=G2 ids=1)",
    R"(C4dIntControl "Handle Grip Size [px]" )" SNAP R"(->GripPix(df95f7aa8d070204) min=1 )" INT_RANGE
    R"( cond=0 id=450008 parent=G2 ids=1)",
    R"(C4dGroupControl "Tool Buttons"  flags=1,1 cond=0 id=G3 parent=802 ids=3)",
    R"(C4dBoolControl "OGL Buttons" )" GLOBAL R"(->ButtonsEnabled(df95f7aa8d070204) cond=0 id=450009 parent=G3 ids=1)",
    R"(C4dIntControl "Button Size [px]" )" GLOBAL R"(->ButtonSizePix(df95f7aa8d070204) min=1 )" INT_RANGE
    R"( cond=1 id=450010 parent=G3 ids=1)",
    R"(C4dIntVec2Control "Placement" )" GLOBAL
    R"(->ButtonCornOffset(a30ab71291fccf24) cond=1 id=450011 parent=G3 ids=3)",
    R"(C4dIntControl "Button Gap [px]" )" GLOBAL R"(->ButtonGapPix(df95f7aa8d070204) min=0 )" INT_RANGE
    R"( cond=1 id=450014 parent=G3 ids=1)",
};

// Eleven registrations in table order, the bare options tree twice.
const Lines kOptPaths = {
    GLOBAL "->StartupToolbar(725dd8f953802827) grow=1",
    OPT " grow=1",
    OPT " grow=1",
    GLOBAL "->PresetPath(4040a6c228bddfb5) grow=1",
    SNAP "->Hover(df95f7aa8d070204) grow=1",
    SNAP "->SnapPix(df95f7aa8d070204) grow=1",
    SNAP "->GripPix(df95f7aa8d070204) grow=1",
    GLOBAL "->ButtonsEnabled(df95f7aa8d070204) grow=1",
    GLOBAL "->ButtonSizePix(df95f7aa8d070204) grow=1",
    GLOBAL "->ButtonCornOffset(a30ab71291fccf24) grow=1",
    GLOBAL "->ButtonGapPix(df95f7aa8d070204) grow=1",
};

// From the group "Lib Type" on (the snapping section is group 0).
const Lines kAddOwnRows = {
    R"(C4dGroupControl "Lib Type"  flags=1,1 cond=0 id=G1 parent=802 ids=3)",
    R"(C4dEnumControl "" )" LIB
    R"(->LibI(43f13ea57c2cbe) items=[Window|Door|Fence|Column|Shingle|Element] cond=0 id=* parent=G1 ids=7)",
    R"(C4dComboControl "Shape Type" )" LIB R"(->ShapeTypeI(df95f7aa8d070204) items=[] cond=0 id=* parent=G1 ids=1)",
    R"(C4dGroupControl "Add to Lib"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G2 ids=1)",
    R"(C4dGxControl "Lib"  views=[)" LIB R"(] cond=0 id=* parent=G2 ids=1)",
    R"(C4dLibViewControl "Lib" )" LIB R"( cond=0 id=* parent=G2 ids=4)",
    R"(C4dBtnControl "Save Shape" )" ADD R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "Delete Shape" )" ADD R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "New Dir" )" ADD R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "Delete Dir" )" ADD R"( cond=0 id=* parent=G2 ids=1)",
};

// The panel's own registrations, the last nine: the sub-type's value with growth 2, its list with 1.
const Lines kAddOwnPaths = {
    LIB "->LibI(43f13ea57c2cbe) grow=1",
    LIB "->ShapeTypeI(df95f7aa8d070204) grow=2",
    LIB "->ShapeTypeList(f9bd38de375c5bbd) grow=1",
    LIB " grow=1",
    LIB " grow=1",
    ADD " grow=1",
    ADD " grow=1",
    ADD " grow=1",
    ADD " grow=1",
};

class C4dUtilityPanels : public C4dPluginFixture {};

// The row labelled label anywhere under parent.
const ObjPanelControl* Row(const HCell& parent, const char* label)
{
    // Searches depth first and tests a row before its children, so with equal labels the first in
    // panel order wins. "Lib" for example labels two rows of the add-to-library panel, and this
    // returns the C4dGxControl. The comparison is exact and uses the label as it currently reads.
    // Rows with an empty label cannot be told apart this way, which is why PathField and
    // LibTypeRow search by other means.
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const auto* row = dynamic_cast<const ObjPanelControl*>(parent.ChildAt(i));
        // A child that is not a panel control is passed over together with whatever lies below it.
        if (!row) continue;
        if (!std::strcmp(row->Label().Text(), label)) return row;
        if (const ObjPanelControl* in = Row(*row, label)) return in;
    }
    return nullptr;
}

// A utility's tool made active with its dialog laid out.
class C4dUtilityDialog : public C4dPluginFixture {
protected:
    // Returns nothing because the ASSERT macros leave a function with a plain return. The tool is
    // borrowed from the host, while the sub-dialog allocated here belongs to the fixture and is
    // deleted in TearDown. The other helpers need tool and dialog set, so a test calls Open before
    // any of them.
    void Open(Int32 id)
    {
        m_id = id;
        tool = dynamic_cast<C4dUtilObj*>(m_host.ToolOf(id));
        ASSERT_NE(tool, nullptr);
        doc->SetAction(id);
        dialog = tool->AllocSubDialog(nullptr);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->CreateLayout());
    }
    void TearDown() override
    {
        // The dialog goes first, while the host and the document of the base fixture still exist;
        // the base TearDown comes last for the same reason. The pointer is null when a test never
        // opened a dialog or Open stopped early.
        if (dialog) DeleteHostObj(dialog);
        doc->SetAction(0);
        C4dPluginFixture::TearDown();
    }
    // The id of the dialog row labelled label (0 for none).
    Int32 Id(const char* label) const
    {
        // The row is looked up afresh on each call, so no id is kept from an earlier state of the
        // panel. Both a tool without a panel and an unknown label end in 0.
        const ObjPanelControl* row = tool->PanelM() ? Row(*tool->PanelM(), label) : nullptr;
        return row ? row->ItemId() : 0;
    }
    // The user sets the row's number and leaves the field.
    void SetInt(const char* label, Int32 value)
    {
        // Setting the field changes just what the dialog shows. The command with the same id is
        // what tells the dialog that the user has finished the entry, and the stored option is
        // expected to change after that.
        dialog->SetInt32(Id(label), value);
        EXPECT_TRUE(dialog->Command(Id(label), BaseContainer())) << label;
    }
    void SetBool(const char* label, Bool on)
    {
        dialog->SetBool(Id(label), on, false);
        EXPECT_TRUE(dialog->Command(Id(label), BaseContainer())) << label;
    }
    // A button holds no value, so the command alone is the whole click.
    void Press(const char* label) { EXPECT_TRUE(dialog->Command(Id(label), BaseContainer())) << label; }
    Int32 ShownInt(const char* label) const
    {
        // Starts at -1 so that a read which leaves v untouched yields a number that none of the
        // callers expects, instead of a 0 that could pass for a stored value.
        Int32 v = -1;
        EXPECT_TRUE(dialog->GetInt32(Id(label), v)) << label;
        return v;
    }

    // The id of the library folder's text field.
    Int32 PathField() const
    {
        // The text field has an empty label, so it is reached through its neighbour: find the "Lib
        // Path" button, go up to the horizontal group that holds both, and take the first string
        // control there. In the options table that is button 450004, group 450002 and field
        // 450005.
        const auto* lib = tool->PanelM() ? Row(*tool->PanelM(), "Lib Path") : nullptr;
        const auto* line = lib ? dynamic_cast<const HCell*>(lib->Parent()) : nullptr;
        // Testing line in the loop condition covers both a missing button and a parent of another
        // type; either way the result is 0.
        for (int i = 0; line && i < line->ChildCount(); ++i)
            if (const auto* f = dynamic_cast<const C4dStringControl*>(line->ChildAt(i))) return f->ItemId();
        return 0;
    }

    Int32 m_id = 0;
    C4dUtilObj* tool = nullptr;
    // Owned by the fixture from Open until TearDown.
    SubDialog* dialog = nullptr;
};

}  // namespace

TEST_F(C4dUtilityPanels, TemplatesHoldTheirTablesRows)
{
    ObjPanel* opt = KaldoOptUtil_GetNumPanel();
    ASSERT_NE(opt, nullptr);
    // A second call has to hand back the same object, since the template is built once and then
    // shared.
    EXPECT_EQ(KaldoOptUtil_GetNumPanel(), opt);
    EXPECT_EQ(opt->OwnerKey(), 0x27a3dccb7ac50670ULL);
    // One dump serves both comparisons: Rows takes the control lines out of it and Paths the
    // registrations. The ids in the rows are compared unmasked here, so they also check how many
    // ids a control takes. The placement row for example has ids=3 and begins at 450011, which
    // puts the button gap at 450014.
    const Lines optDump = C4dPanelDump(*opt);
    EXPECT_EQ(Rows(optDump), kOptRows);
    EXPECT_EQ(Paths(optDump), kOptPaths);

    ObjPanel* add = AddToLibUtil_GetNumPanel();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(AddToLibUtil_GetNumPanel(), add);
    EXPECT_EQ(add->OwnerKey(), 0x41737ae689841b6dULL);
    const Lines addDump = C4dPanelDump(*add);
    ASSERT_FALSE(addDump.empty());
    EXPECT_EQ(Masked(addDump[0]), R"(C4dGroupControl "Snapping"  flags=1,1 cond=0 id=G0 parent=802 ids=3)");
    // Here the numeric ids are masked as an asterisk, because they depend on how many ids the
    // snapping section in front has used up.
    EXPECT_EQ(From(addDump, R"(C4dGroupControl "Lib Type")"), kAddOwnRows);
    // Nothing between the snapping group's rows and "Lib Type".
    const Lines rows = Rows(addDump);
    // Begins at 1 because row 0 is the snapping group, itself a top-level row with parent 802.
    // Another row with that parent before "Lib Type" would mean that an extra group had slipped in
    // between.
    for (std::size_t i = 1; i < rows.size() && rows[i].rfind(R"(C4dGroupControl "Lib Type")", 0) != 0; ++i)
        EXPECT_EQ(rows[i].find(" parent=802 "), std::string::npos) << rows[i];
    const Lines paths = Paths(addDump);
    ASSERT_GE(paths.size(), kAddOwnPaths.size());
    // The snapping section registers its paths first, so the panel's own are the tail of the list.
    // Of its eleven rows the two groups and the separator register nothing, and the combo
    // registers both its value and its list: 11 - 3 + 1 = 9. The size check above keeps the
    // iterator from going before the beginning.
    EXPECT_EQ(Lines(paths.end() - long(kAddOwnPaths.size()), paths.end()), kAddOwnPaths);
}

TEST_F(C4dUtilityPanels, EveryKeyTranslatedButTheEmptyLabelsAndTheTagNames)
{
    // The look-up is global, so the previous one is kept and put back as soon as both dumps are
    // taken. The comparisons then run under the normal look-up, and a failing one cannot leave the
    // marking look-up to later tests.
    const LabelLookupFn previous = C4dTranslateEveryKey();
    const Lines opt = C4dPanelDump(*KaldoOptUtil_GetNumPanel());
    const Lines add = C4dPanelDump(*AddToLibUtil_GetNumPanel());
    SetLabelLookupHook(previous);
    EXPECT_EQ(Rows(opt), Marked(kOptRows, {""}));
    // Paths are built from tag names and not from labels, so the unmarked table still has to
    // match.
    EXPECT_EQ(Paths(opt), kOptPaths);
    // The mark is a tilde in front of the label, so the search for the first row has to carry it
    // too. The second argument of Marked lists the labels expected to stay as they are: the empty
    // ones and "Lib", which is a tag name.
    EXPECT_EQ(From(add, R"(C4dGroupControl "~Lib Type")"), Marked(kAddOwnRows, {"", "Lib"}));
}

namespace {

constexpr Int32 kOptionsId = 1038824;
constexpr Int32 kAddToLibId = 1038200;

// Walks the same steps as the dumped path, from the options root to its global cell and then to
// the tag in it. The result points into the live shared options, so writing through it changes
// what the dialog and g_opt see. It is null when the value under kGlobal is not a cell.
Tag* GlobalItem(int tag)
{
    auto* global = dynamic_cast<HCell*>(g_opt.Obj()->TagValueAt(Opt::kGlobal)->Value());
    return global ? global->TagValueAt(tag) : nullptr;
}

Tag* SnapItem(int tag)
{
    auto* snap = dynamic_cast<HCell*>(g_opt.Obj()->TagValueAt(Opt::kSnapData)->Value());
    return snap ? snap->TagValueAt(tag) : nullptr;
}

using C4dOptionsDialog = C4dUtilityDialog;

}  // namespace

TEST_F(C4dOptionsDialog, TheToolButtonRowsFollowTheSwitchAndKeepTheirValues)
{
    // The values are stored before the dialog is opened, so the dialog has to pick them up from
    // the options and not from anything typed.
    ASSERT_NE(GlobalItem(GlobalOpt::kButtonSizePix), nullptr);
    *GlobalItem(GlobalOpt::kButtonSizePix)->IntM() = 24;
    *GlobalItem(GlobalOpt::kButtonGapPix)->IntM() = 3;
    Open(kOptionsId);
    // These are the three rows that carry cond=1 in the options table.
    const char* dependent[] = {"Button Size [px]", "Placement", "Button Gap [px]"};
    // Each state is visited twice, so the values are checked after the rows have been switched off
    // and on again and not just after the first change.
    for (Bool on : {false, true, false, true}) {
        SetBool("OGL Buttons", on);
        EXPECT_EQ(GlobalItem(GlobalOpt::kButtonsEnabled)->Int(), on ? 1 : 0);
        for (const char* label : dependent) EXPECT_EQ(dialog->IsEnabled(Id(label)), on) << label << " " << on;
        EXPECT_EQ(GlobalItem(GlobalOpt::kButtonSizePix)->Int(), 24);
        EXPECT_EQ(GlobalItem(GlobalOpt::kButtonGapPix)->Int(), 3);
        // The stored number could survive while the field lost it, so the shown one is checked as
        // well.
        EXPECT_EQ(ShownInt("Button Size [px]"), 24);
    }
    // The switch itself has to stay enabled, or the rows could not be brought back.
    EXPECT_TRUE(dialog->IsEnabled(Id("OGL Buttons")));
}

TEST_F(C4dOptionsDialog, PixelSizesStartAtOneTheGapAtZero)
{
    Open(kOptionsId);
    const struct {
        const char* label;
        Tag* item;
        // An entry below the row's minimum is raised to it and one inside the range is kept. A
        // snap size of 0 is stored as 1 and a grip size of -5 also as 1, since both rows have
        // min=1; a gap of 0 stays 0 because its row has min=0. The last two cases, 12 and 7, pass
        // unchanged.
        Int32 typed, stored;
    } cases[] = {
        {"Snap Size [px]", SnapItem(SnapOpt::kSnapPix), 0, 1},
        {"Handle Grip Size [px]", SnapItem(SnapOpt::kGripPix), -5, 1},
        {"Button Size [px]", GlobalItem(GlobalOpt::kButtonSizePix), 0, 1},
        {"Button Gap [px]", GlobalItem(GlobalOpt::kButtonGapPix), 0, 0},
        {"Snap Size [px]", SnapItem(SnapOpt::kSnapPix), 12, 12},
        {"Button Gap [px]", GlobalItem(GlobalOpt::kButtonGapPix), 7, 7},
    };
    // The button size and gap rows depend on this switch, so it is turned on before anything is
    // typed into them.
    SetBool("OGL Buttons", true);
    for (const auto& c : cases) {
        ASSERT_NE(c.item, nullptr) << c.label;
        SetInt(c.label, c.typed);
        EXPECT_EQ(c.item->Int(), c.stored) << c.label << " " << c.typed;
    }
}

TEST_F(C4dOptionsDialog, TheLibraryFolderAndTheToolbar)
{
    Open(kOptionsId);
    // The folder is held in two places, the shared options and the host's own record, and both are
    // compared after each press. A null path is read as empty text, because a std::string must not
    // be built from a null pointer.
    const std::string before = g_opt->PresetPath() ? g_opt->PresetPath() : "";
    const std::string record = c4_options->LibraryFolder().Text();
    // Cancelled: nothing changes, nothing is said.
    m_host.fileAnswers = {std::nullopt};
    const std::size_t messages = m_host.messages.size();
    Press("Lib Path");
    // Stops the test if no file dialog was opened, since element 0 is read next.
    ASSERT_EQ(m_host.fileSelections.size(), 1u);
    EXPECT_EQ(m_host.fileSelections[0].mode, FILESELECT_DIRECTORY);
    EXPECT_EQ(m_host.fileSelections[0].title, "Shape Library Directory");
    EXPECT_EQ(std::string(g_opt->PresetPath() ? g_opt->PresetPath() : ""), before);
    EXPECT_EQ(std::string(c4_options->LibraryFolder().Text()), record);
    EXPECT_EQ(m_host.messages.size(), messages);

    m_host.fileAnswers = {String("/lib/a")};
    Press("Lib Path");
    EXPECT_STREQ(g_opt->PresetPath(), "/lib/a");
    EXPECT_EQ(std::string(c4_options->LibraryFolder().Text()), "/lib/a");
    ASSERT_EQ(m_host.messages.size(), messages + 1);
    // The host joins the head and the empty text with a line break.
    EXPECT_EQ(m_host.messages.back(), "Shape Library Directory updated!\nRestart the tool to take effect!\n");
    String shown;
    EXPECT_TRUE(dialog->GetString(PathField(), shown));
    EXPECT_EQ(std::string(C4dToUtf8(shown).Text()), "/lib/a");

    // A folder that does not fit the record: refused, the old one shown.
    m_host.fileAnswers = {String(std::string(261, 'f').c_str())};
    // The typed folder has 261 characters. The refusal has to leave the three places in step: the
    // options, the record and the text field still hold the folder accepted before.
    Press("Lib Path");
    EXPECT_STREQ(g_opt->PresetPath(), "/lib/a");
    EXPECT_EQ(std::string(c4_options->LibraryFolder().Text()), "/lib/a");
    EXPECT_TRUE(dialog->GetString(PathField(), shown));
    EXPECT_EQ(std::string(C4dToUtf8(shown).Text()), "/lib/a");

    // The palette at once, whatever the start-up choice.
    *GlobalItem(GlobalOpt::kStartupToolbar)->IntM() = 0;
    // The count is taken just before the press, so files loaded earlier in the test do not matter.
    // The start-up choice is 0 here, the item "Off", which must not keep the button from loading
    // the palette.
    const std::size_t loaded = m_host.loadedFiles.size();
    Press("Open toolbar");
    ASSERT_EQ(m_host.loadedFiles.size(), loaded + 1);
    EXPECT_EQ(m_host.loadedFiles.back(), m_host.pluginPath + "/kaldo5_palette.l4d");
}

TEST_F(C4dOptionsDialog, TheStartUpChoiceShowsTheStoredValueAndStoresTheChosenItem)
{
    *GlobalItem(GlobalOpt::kStartupToolbar)->IntM() = 2;
    Open(kOptionsId);
    // The combo lists two items, values 0 and 1, so the stored 2 lies past its end. The field has
    // to show the stored number itself and not bring it into the range of the list.
    EXPECT_EQ(ShownInt("Open on startup"), 2);
    SetInt("Open on startup", 1);
    EXPECT_EQ(GlobalItem(GlobalOpt::kStartupToolbar)->Int(), 1);
    SetInt("Open on startup", 0);
    EXPECT_EQ(GlobalItem(GlobalOpt::kStartupToolbar)->Int(), 0);

    // A click in the view with the utility active saves the options.
    const std::string record = m_home / "Library/Preferences/Ostrafen/Cinema 4D/ver5.5/options.cfg";
    // Removed first, so that finding the file afterwards proves that the click wrote it.
    std::filesystem::remove(record);
    BaseDraw bd;
    SetScriptTopView(bd);
    ToolInputScript s(bd);
    // The script gathers input steps against the top view, and nothing reaches the tool until
    // PlayToolInput runs them.
    s.Click({0, 0, 0});
    PlayToolInput(*tool, doc, &bd, s.steps);
    ASSERT_TRUE(std::filesystem::is_regular_file(record));
    // The record has a fixed size, so an added or resized field in it makes this number change.
    EXPECT_EQ(std::filesystem::file_size(record), 488u);
}

namespace {

namespace fs = std::filesystem;
using Step = C4dHost::DialogStep;

std::string FileText(const fs::path& p)
{
    // Opened as binary so that the bytes are compared as they are on disk. A file that cannot be
    // opened gives an empty string, which is why the first saved text is also checked for not
    // being empty.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry under root with its size (folders -1).
std::vector<std::pair<std::string, long long>> Tree(const fs::path& root)
{
    // A snapshot for finding unwanted changes on disk. It records names and sizes but no contents,
    // so a rewrite of equal length would not show. The -1 keeps a folder apart from an empty file,
    // whose size is 0.
    std::vector<std::pair<std::string, long long>> out;
    std::error_code ec;
    // With the error code a missing root gives an empty list instead of an exception, and an error
    // on the way ends the walk.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        out.push_back({it->path().string(), it->is_regular_file() ? (long long)it->file_size() : -1});
    // The order in which a directory is iterated is unspecified, so two snapshots can be compared
    // only after sorting.
    std::sort(out.begin(), out.end());
    return out;
}

// The add-to-library utility on two selected cubes, its window library holding the folders A and B.
class C4dAddToLibDialog : public C4dUtilityDialog {
protected:
    // Leaves each test with library type 0, the folder "A" chosen and the utility at work. The
    // checks along the way are part of the setup: when one of the ASSERTs here fails, the test
    // body is not run, but TearDown still is.
    void SetUp() override
    {
        C4dUtilityDialog::SetUp();
        ASSERT_NE(g_lib.Obj(), nullptr);
        root = g_lib->m_root.Text();
        ASSERT_FALSE(root.empty());
        a = NewCubeMesh(doc, "a");
        b = NewCubeMesh(doc, "b");
        doc->SetActiveObject(a, SELECTION_NEW);
        // The first call replaces the selection and this one adds to it, so both cubes are
        // selected when the tool opens.
        doc->SetActiveObject(b, SELECTION_ADD);
        Open(kAddToLibId);
        util = dynamic_cast<AddToLibUtil*>(tool->UtilM());
        ASSERT_NE(util, nullptr);
        view = util->ViewP();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->LibI(), 0);
        typeDir = root + "/" + libDesc[LibOptType(*view->OptP())].folder;
        // The folders have to exist on disk before the view is refreshed. With the folder choice
        // cleared by ChangeDir, the refresh then settles on the first one, "A".
        for (const char* d : {"A", "B"}) fs::create_directories(typeDir + "/" + d);
        view->ChangeDir("");
        view->Refresh();
        ASSERT_STREQ(Dir(), "A");
        // Before the first click only the "Lib Type" group is enabled; a type chosen there
        // already offers its sub-types.
        const C4dEnumControl* libType = LibTypeRow(*tool->PanelM());
        ASSERT_NE(libType, nullptr);
        const auto* combo = dynamic_cast<const PanComboControl*>(Row(*tool->PanelM(), "Shape Type"));
        ASSERT_NE(combo, nullptr);
        EXPECT_NE(scene->FocusChoice(), tool->UtilC());
        EXPECT_TRUE(dialog->IsEnabled(libType->ItemId()));
        EXPECT_FALSE(dialog->IsEnabled(Id("Save Shape")));
        // Each pair is a library type and the number of sub-types expected for it. The sub-type is
        // set to 1 before each pick, so reading 0 afterwards proves that the pick reset it. The
        // last pair goes back to type 0, which the folder check after the loop relies on.
        for (const auto& [type, subTypes] : {std::pair{4, 11}, std::pair{2, 0}, std::pair{0, 2}}) {
            *view->TagValueAt(AddLibView::kShapeTypeI)->IntM() = 1;
            PickLibType(type);
            EXPECT_EQ(view->LibI(), type);
            EXPECT_EQ(combo->ItemCount(), subTypes) << type;
            EXPECT_EQ(view->ShapeTypeI(), 0) << type;
        }
        ASSERT_STREQ(Dir(), "A");
        // A click in the view begins the utility's work, every row enabled.
        SetScriptTopView(bd);
        ToolInputScript s(bd);
        s.Click({0, 0, 0});
        PlayToolInput(*tool, doc, &bd, s.steps);
        ASSERT_EQ(scene->FocusChoice(), tool->UtilC());
        EXPECT_TRUE(dialog->IsEnabled(libType->ItemId()));
        EXPECT_TRUE(dialog->IsEnabled(Id("Save Shape")));
    }
    const char* Dir() const { return LibOptText(*view->OptP(), LibOpt::kDir); }
    // The row bound to the library type (its label is empty): the enumeration of "Window" first.
    static C4dEnumControl* LibTypeRow(HCell& parent)
    {
        // Recognises the row by its content: an enumeration with exactly six texts, the first
        // being "Window". That text is the English one, so this does not work under a marking
        // look-up, and a seventh library type would need the count changed here and in
        // PickLibType.
        for (int i = 0; i < parent.ChildCount(); ++i) {
            auto* row = dynamic_cast<ObjPanelControl*>(parent.ChildAt(i));
            if (!row) continue;
            if (auto* e = dynamic_cast<C4dEnumControl*>(row))
                if (e->Texts().m_count == 6 && !std::strcmp(e->Texts()[0], "Window")) return e;
            if (C4dEnumControl* in = LibTypeRow(*row)) return in;
        }
        return nullptr;
    }
    // The user clicks the tab of library type.
    void PickLibType(int type)
    {
        C4dEnumControl* row = LibTypeRow(*tool->PanelM());
        ASSERT_NE(row, nullptr);
        QuickTabCustomGui* tabs = row->QuickTab();
        ASSERT_NE(tabs, nullptr);
        // Sets each of the six tabs explicitly, so exactly one stays selected whatever was chosen
        // before. The type has to lie between 0 and 5.
        for (int i = 0; i < 6; ++i) tabs->Select(i, i == type);
        EXPECT_TRUE(dialog->Command(row->ItemId(), BaseContainer()));
    }
    // "Save Shape" with the typed name, answering the question (if one comes) with answer.
    void Save(const char* name, int answer = 1)
    {
        // The script is queued before the press, because the name dialog opens and is answered
        // while the button's command is still running. It types into the field with id 5002 and
        // then presses button 1.
        m_host.dialogScripts.push_back({{Step::kSetText, 5002, String(name)}, {Step::kPress, 1, String()}});
        m_host.questionAnswers = {answer};
        Press("Save Shape");
        // A save that asks nothing leaves its answer unused. It is cleared here so that it cannot
        // answer a question in a later step.
        m_host.questionAnswers.clear();
    }
    void NewDir(const char* name)
    {
        m_host.dialogScripts.push_back({{Step::kSetText, 5002, String(name)}, {Step::kPress, 1, String()}});
        Press("New Dir");
    }

    std::string root, typeDir;
    BaseObject* a = nullptr;
    BaseObject* b = nullptr;
    AddToLibUtil* util = nullptr;
    AddLibView* view = nullptr;
    BaseDraw bd;
};

}  // namespace

TEST_F(C4dAddToLibDialog, EachLibraryTypeOffersItsSubTypesFromTheFirst)
{
    const auto* combo = dynamic_cast<const PanComboControl*>(Row(*tool->PanelM(), "Shape Type"));
    ASSERT_NE(combo, nullptr);
    const struct {
        // Types are positions in the row's items, so 4 is "Shingle". That type comes first and
        // again last: the final pick leaves its eleven sub-types in the combo for the name check
        // at the end of the test.
        Int32 type;
        int subTypes;
    } cases[] = {{4, 11}, {0, 2}, {1, 2}, {2, 0}, {3, 0}, {5, 0}, {4, 11}};
    for (const auto& c : cases) {
        *view->TagValueAt(AddLibView::kShapeTypeI)->IntM() = 1;
        PickLibType(c.type);
        EXPECT_EQ(view->LibI(), c.type);
        EXPECT_EQ(combo->ItemCount(), c.subTypes) << c.type;
        EXPECT_EQ(view->ShapeTypeI(), 0) << c.type;
    }
    // The library type's stable parameter: seven ids of type 2, the row's first.
    SSlave<ParameterMap> map = ParameterMap::FindParameterMap(0x41737ae689841b6dULL);
    ASSERT_TRUE(map.Obj());
    const ParameterMapItem* libI = nullptr;
    for (int i = 0; i < map->Items().Count(); ++i)
        if (!std::strcmp(map->Items()[i]->Path().m_text.Text(), LIB "->LibI(43f13ea57c2cbe)")) libI = map->Items()[i];
    ASSERT_NE(libI, nullptr);
    // An enumeration takes one id more than it has items, here six tabs and therefore seven ids.
    // The map's id must be the row's own item id, otherwise stored parameters and dialog would
    // speak of different controls.
    EXPECT_EQ(libI->IdCount(), 7);
    EXPECT_EQ(libI->Type(), 2);
    EXPECT_FALSE(libI->IsObsolete());
    EXPECT_EQ(libI->Id(), LibTypeRow(*tool->PanelM())->ItemId());

    Container<DynamicString<char>> names;
    combo->CalcItems(names);
    ASSERT_EQ(names.Count(), 11);
    const char* shingles[] = {"Shingle", "Left",      "Right",      "Top",         "Top Start", "Top End",
                              "Slope",   "Slope End", "Barge Left", "Barge Right", "Connector"};
    for (int i = 0; i < 11; ++i) EXPECT_STREQ(names[i]->Text(), shingles[i]);
}

TEST_F(C4dAddToLibDialog, SavesAsksBeforeOverwritingAndKeepsItsFoldersInTheLibrary)
{
    const std::string ext = libDesc[LibOptType(*view->OptP())].ext;
    // The setup left "A" as the chosen folder, so the shape is expected there with the extension
    // of the current library type.
    const fs::path box1 = typeDir + "/A/box1" + ext;
    Save("box1");
    ASSERT_EQ(m_host.dialogs.size(), 1u);
    EXPECT_NE(util->GeometryP(), nullptr);
    ASSERT_TRUE(fs::is_regular_file(box1)) << box1;
    EXPECT_TRUE(m_host.questions.empty());
    const std::string first = FileText(box1);
    EXPECT_FALSE(first.empty());

    // Onto the same name: asked; cancel keeps the file as it was, OK rewrites it.
    fs::resize_file(box1, 3);
    // The file was cut to three bytes, which makes the two answers distinguishable: after a cancel
    // these three bytes are still there, and after an OK the full text of the first save is back.
    const std::string marked = FileText(box1);
    Save("box1", 0);
    ASSERT_EQ(m_host.questions.size(), 1u);
    EXPECT_EQ(m_host.questions[0], "File already exists!\nDo you want to overwrite?");
    EXPECT_EQ(FileText(box1), marked);
    Save("box1", 1);
    EXPECT_EQ(m_host.questions.size(), 2u);
    EXPECT_EQ(FileText(box1), first);

    // A folder made and chosen; removed, the last remaining one chosen.
    NewDir("d2");
    EXPECT_TRUE(fs::is_directory(typeDir + "/d2"));
    EXPECT_STREQ(Dir(), "d2");
    view->Refresh();
    Press("Delete Dir");
    EXPECT_FALSE(fs::exists(typeDir + "/d2"));
    // The setup made "A" and "B", so with "d2" gone "B" is the last folder left and becomes the
    // choice.
    EXPECT_STREQ(Dir(), "B");

    // Names that leave the folder or name none: nothing anywhere changes; each typed name is
    // refused with an error, the empty answer (as a cancel) quietly.
    const fs::path home = std::string(m_home / "");
    // The snapshot spans the whole home folder of the test and not just the library, so a name
    // that climbs out with ".." would still be noticed.
    const auto before = Tree(home);
    const char* why = "\nUse a name without folders or special characters.";
    for (const char* name : {"../x", "a/b", "..", ".", ""}) {
        SCOPED_TRACE(name);
        const std::size_t shown = m_host.messages.size();
        NewDir(name);
        Save(name);
        EXPECT_STREQ(Dir(), "B");
        // The empty name counts as a cancelled entry, so neither the folder nor the file request
        // may add a message.
        if (!name[0]) {
            EXPECT_EQ(m_host.messages.size(), shown);
            continue;
        }
        // Two messages per refused name, in the order of the calls: NewDir first, then Save.
        ASSERT_EQ(m_host.messages.size(), shown + 2);
        EXPECT_EQ(m_host.messages[shown], std::string("Invalid folder name!") + why);
        EXPECT_EQ(m_host.messages[shown + 1], std::string("Invalid file name!") + why);
    }
    EXPECT_EQ(Tree(home), before);
    EXPECT_FALSE(fs::exists(typeDir + "/../x"));
    EXPECT_FALSE(fs::exists(root + "/x"));
}
