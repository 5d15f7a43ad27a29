// The options command and its form in the headless Modeler: the form's table, the bounds of the
// confirmed values, the saved files and messages, the buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/panelKALDOOptions.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/FrameTestTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
// Reads the whole file byte for byte. A file that cannot be opened gives an empty string instead
// of a failure, so two missing files would compare equal.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Reads the four bytes at a byte offset in the machine's own order, copied out because the offset
// need not be aligned. A record too short for the offset gives 0, and since every value the tests
// expect through this is nonzero, a missing or cut record fails the check.
std::int32_t IntAt(const std::string& b, std::size_t at)
{
    std::int32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Walks the tree in memory, not the saved file: g_opt, its global cell, the units cell, then the
// tag of that name. A missing link or a cell of another type ends the walk with -100, which no
// case expects, so a broken tree cannot pass as a value.
int UnitsValue(const char* name)
{
    const Opt* opt = g_opt.Obj();
    const Tag* global = opt ? opt->TagValueAt(Opt::kGlobal) : nullptr;
    const HCell* g = global ? dynamic_cast<const HCell*>(global->Value()) : nullptr;
    const Tag* units = g ? g->TagValueAt(GlobalOpt::kUnits) : nullptr;
    const UnitsData* u = units ? dynamic_cast<const UnitsData*>(units->Value()) : nullptr;
    const Tag* t = u ? u->TagValueAt(u->FindTag(name)) : nullptr;
    return t ? t->Int() : -100;
}
int g_launches = 0;
// Takes the place of the web launcher: it counts the call and reports success without opening
// anything.
bool CountLaunch(const char*)
{
    ++g_launches;
    return true;
}
using Set = LwHost::ModalSet;
// A number goes to the control in the first of three components, integers included, so -1 travels
// as -1.0.
Set Int(std::uint32_t cid, double v) { return Set{cid, {v, 0, 0}}; }
Set Text(std::uint32_t cid, const std::string& t) { return Set{cid, {0, 0, 0}, t}; }
// A press carries no value; the last member alone tells it from a set.
Set Press(std::uint32_t cid) { return Set{cid, {0, 0, 0}, {}, true}; }
}  // namespace

// Runs the options command against scripted answers to its modal form. The options live in the
// globals options and g_opt as well as in two files, so the tests look at memory and at the files
// separately.
class OptionsForm : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        Path<char> r, t;
        ASSERT_TRUE(options_file::RecordPath(r, true));
        ASSERT_TRUE(options_file::TreePath(t));
        m_record = r.Text();
        m_tree = t.Text();
        LoadOptions(options, g_opt);
        // Defaults are saved before each test, so both files exist and hold known values whatever
        // an earlier test left in the globals.
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The answer has to be queued before the command starts, because the form is posted and
    // answered inside that call. An answer of 1 confirms the form and 0 cancels it; the sets are
    // applied in both cases, so a button can act in a form that is then cancelled.
    int Run(std::vector<Set> sets, int answer)
    {
        m_host.modalAnswers.push_back({std::move(sets), answer});
        LwToolRun run(m_host);
        return run.Command(&Activate_q_KALDOOptions);
    }
    // Messages pile up over all runs of a test, so an expected list covers every run so far, not
    // just the last.
    std::vector<std::string> Texts(LwHost::MessageKind kind) const
    {
        std::vector<std::string> out;
        for (const auto& m : m_host.Messages())
            if (m.kind == kind) out.push_back(m.text);
        return out;
    }

    LwHost m_host;
    std::string m_record, m_tree;
};

TEST_F(OptionsForm, TableHintsAndShownValues)
{
    options.Obj()->SetLibraryFolder("/lib/presets");
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    ASSERT_EQ(Run({}, 0), 0);
    ASSERT_EQ(m_host.modalPosts.size(), 1u);
    const auto& post = m_host.modalPosts[0];
    const struct {
        std::uint32_t id;
        const char *label, *cls, *type;
    } rows[] = {{0x8000, "about", "vButton", "integer"},
                {0x8001, "online help", "vButton", "integer"},
                {0x8002, "", "sInfo", "sInfo"},
                {0x8007, "preset path", "sFileName", "string"},
                {0x8009, "dimension unit", "iChoice", "integer"},
                {0x8010, "precision [digit]", "integer", "integer"},
                {0x8011, "snap comment", "iChoice", "integer"},
                {0x8012, "snap threshold [pix]", "integer", "integer"},
                {0x8013, "Nurbs Divisions", "integer", "integer"},
                {0x8014, "Default Settings", "vButton", "integer"}};
    // Checked first and fatally, as the loop below indexes the controls by the row count.
    ASSERT_EQ(post.controls.size(), std::size(rows));
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        EXPECT_EQ(post.controls[k].id, rows[k].id);
        EXPECT_EQ(post.controls[k].label, rows[k].label);
        EXPECT_EQ(post.controls[k].ctrlClass, rows[k].cls);
        EXPECT_EQ(post.controls[k].dataType, rows[k].type) << k;
    }
    std::vector<LwXPanelHint> tags;
    for (const auto& h : post.hints) tags.push_back(h.tag);
    EXPECT_EQ(tags, (std::vector<LwXPanelHint>{0x3D019105, 0x3D014503, 0x3D014503, 0x3D015F02, 0x3D015F02, 0x3D015F02,
                                               0x3D000F01, 0x3D021481}));
    ASSERT_GE(post.hints[0].words.size(), 3u);
    EXPECT_EQ(post.hints[0].words[0], 0x8007u);
    EXPECT_EQ(post.hints[0].words[1], 2u);
    // The third word of this hint is the address of a C string held as an integer, so it is cast
    // back before the text is compared.
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(post.hints[0].words[2])),
                 "Choose preset directory.");
    // The list of controls in this hint ends with a 0 word.
    EXPECT_EQ(post.hints.back().words, (std::vector<LwXPanelHint>{0x8002, 0x8007, 0x8013, 0}));
    EXPECT_EQ(post.texts.at(0x8002), "5.51");
    EXPECT_EQ(post.texts.at(0x8007), "/lib/presets");
}

TEST_F(OptionsForm, ConfirmedValuesAreBounded)
{
    struct Case {
        const char* name;
        std::vector<Set> sets;
        // The expected values; -1 marks one that the case does not look at.
        int system, digits, comment, threshold, divisions;
    };
    // Digits are held to 0..9 and the threshold to 1..30, so 12 becomes 9 and 45 becomes 30.
    // Divisions have a lower bound of 1, while 5000 passes unchanged. A unit of -1 is stored as
    // 12, whereas 0 and 1 are stored as they are.
    const Case cases[] = {
        {"unit -1", {Int(0x8009, -1)}, 12, -1, -1, -1, -1},
        {"unit 0", {Int(0x8009, 0)}, 0, -1, -1, -1, -1},
        {"unit 1", {Int(0x8009, 1)}, 1, -1, -1, -1, -1},
        {"digits 12", {Int(0x8010, 12)}, -1, 9, -1, -1, -1},
        {"digits -3", {Int(0x8010, -3)}, -1, 0, -1, -1, -1},
        {"threshold 0", {Int(0x8012, 0)}, -1, -1, -1, 1, -1},
        {"threshold 45", {Int(0x8012, 45)}, -1, -1, -1, 30, -1},
        {"divisions 0", {Int(0x8013, 0)}, -1, -1, -1, -1, 1},
        {"divisions 5000", {Int(0x8013, 5000)}, -1, -1, -1, -1, 5000},
        {"comment 2", {Int(0x8011, 2)}, -1, -1, 2, -1, -1},
    };
    // The cases share one fixture and each confirmed run saves, so values carry over from case to
    // case; each case therefore checks just the value it sets.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run(c.sets, 1), 0);
        const std::string b = Bytes(m_record);
        if (c.system >= 0) {
            EXPECT_EQ(UnitsValue("System"), c.system);
        }
        if (c.digits >= 0) {
            EXPECT_EQ(UnitsValue("Digits"), c.digits);
        }
        if (c.comment >= 0) {
            // The record is read by fixed byte offsets: the snap comment at 688, the snap
            // threshold at 692 and the divisions at 708. A change to the layout of the record
            // before these fields moves them and breaks the checks.
            EXPECT_EQ(IntAt(b, 688), c.comment);
        }
        if (c.threshold >= 0) {
            EXPECT_EQ(IntAt(b, 692), c.threshold);
        }
        if (c.divisions >= 0) {
            EXPECT_EQ(IntAt(b, 708), c.divisions);
        }
    }
    // The change notification raises a threshold of 0 at once.
    m_host.modalPosts.clear();
    ASSERT_EQ(Run({Int(0x8012, 0)}, 1), 0);
    EXPECT_EQ(m_host.modalPosts.at(0).notifications, 1);
}

TEST_F(OptionsForm, PresetPathBoundHoldsForBothPlaces)
{
    // 259 characters is the longest path taken and 260 the shortest refused.
    const std::string ok(259, 'p'), tooLong(260, 'q');
    ASSERT_EQ(Run({Text(0x8007, ok)}, 1), 0);
    EXPECT_EQ(std::string(options.Obj()->LibraryFolder().Text()), ok);
    EXPECT_EQ(std::string(g_opt.Obj()->PresetPath()), ok);
    EXPECT_TRUE(Texts(LwHost::Error).empty());
    ASSERT_EQ(Run({Text(0x8007, tooLong), Int(0x8013, 7)}, 1), 0);
    EXPECT_EQ(Texts(LwHost::Error), (std::vector<std::string>{"Preset path too long!"}));
    // The refused path clears both places; the 259 characters stored by the run before do not
    // survive. A null text counts as empty here.
    const DynamicString<char> folder = options.Obj()->LibraryFolder();
    EXPECT_TRUE(!folder.Text() || folder.Text()[0] == '\0');
    EXPECT_STREQ(g_opt.Obj()->PresetPath(), "");
    EXPECT_EQ(IntAt(Bytes(m_record), 708), 7) << "the other values still taken";
}

TEST_F(OptionsForm, SavedCancelledAndUnwritable)
{
    ASSERT_EQ(Run({Int(0x8013, 9)}, 1), 0);
    EXPECT_EQ(Texts(LwHost::Info), (std::vector<std::string>{"KALDO options saved."}));
    EXPECT_EQ(IntAt(Bytes(m_record), 708), 9);

    const std::string record = Bytes(m_record), tree = Bytes(m_tree);
    // Times are kept along with the contents, since a file rewritten with the same bytes would
    // pass a comparison of contents.
    const auto recordTime = std::filesystem::last_write_time(m_record);
    const auto treeTime = std::filesystem::last_write_time(m_tree);
    ASSERT_EQ(Run({Int(0x8013, 11)}, 0), 0);
    EXPECT_EQ(Bytes(m_record), record);
    EXPECT_EQ(Bytes(m_tree), tree);
    EXPECT_EQ(std::filesystem::last_write_time(m_record), recordTime);
    EXPECT_EQ(std::filesystem::last_write_time(m_tree), treeTime);
    // Still the one message of the first run: cancelling reports nothing.
    EXPECT_EQ(Texts(LwHost::Info).size(), 1u);

    // The record's place taken by a folder: nothing can be written there, the tree file stays.
    std::filesystem::remove(m_record);
    // Creating the inner folder makes the record's own path a folder that is not empty, so it can
    // neither be opened for writing nor be deleted by a plain remove.
    std::filesystem::create_directories(m_record + "/x");
    ASSERT_EQ(Run({Int(0x8013, 12)}, 1), 0);
    EXPECT_EQ(Texts(LwHost::Error), (std::vector<std::string>{"Cannot write to cfg file!"}));
    EXPECT_EQ(Bytes(m_tree), tree);
    std::filesystem::remove_all(m_record);
}

TEST_F(OptionsForm, ButtonsDefaultsAboutAndHelp)
{
    // Values that differ from the defaults, in the record and in both preset paths, so that a
    // reset shows.
    options.Obj()->snapOptions.snapThresholdPix = 25;
    options.Obj()->SetLibraryFolder("/mine");
    g_opt.Obj()->SetPresetPath("/mine");
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    const std::string record = Bytes(m_record);
    // A tool running meanwhile: its end writes the defaults.
    LwToolRun tool(m_host);
    ASSERT_EQ(tool.Activate(&Activate_q_FrameTest, 4), 0);
    // The button acts when pressed, so the defaults reach memory although the form is cancelled;
    // the record keeps its 25 until something saves.
    ASSERT_EQ(Run({Press(0x8014)}, 0), 0);
    EXPECT_EQ(Texts(LwHost::Info),
              (std::vector<std::string>{"Default options loaded!", "Default (legacy) options loaded!"}));
    EXPECT_EQ(options.Obj()->snapOptions.snapThresholdPix, 10) << "the defaults in memory";
    EXPECT_STREQ(g_opt.Obj()->PresetPath(), "");
    EXPECT_EQ(Bytes(m_record), record) << "unsaved";
    tool.End(false);
    tool.Done();
    // Ending the tool writes the options in memory, which turns the 25 in the record into 10.
    EXPECT_EQ(IntAt(Bytes(m_record), 692), 10) << "the next tool end saves them";

    // The launcher is shared by the whole process, so the old one is kept and put back right after
    // the run.
    const Web::Launcher old = Web::SetLauncher(&CountLaunch);
    g_launches = 0;
    ASSERT_EQ(Run({Press(0x8000), Press(0x8001)}, 0), 0);
    Web::SetLauncher(old);
    // The help button launches only when there is a help address, and the about button never does,
    // so two presses give one launch at most.
    EXPECT_EQ(g_launches, LwHelpAddress()[0] != '\0' ? 1 : 0);
    ASSERT_FALSE(m_host.Messages().empty());
    const LwHost::Message& about = m_host.Messages().back();
    EXPECT_EQ(about.kind, LwHost::OkCancel);
    EXPECT_EQ(about.title, "About KALDO.");
    EXPECT_EQ(about.text, "5.51");
    EXPECT_EQ(about.text2, "") << "an empty owner line shows no second text";
    EXPECT_EQ(Run({}, 1), 0);
    EXPECT_EQ(Run({}, 1), 0) << "the tables are built once";
}
