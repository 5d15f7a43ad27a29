// The system services through the headless host: units, the name dialog, messages and questions,
// the file selection, colour and version.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "hosts/c4d/C4dSysIO.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {

using Step = C4dHost::DialogStep;

}  // namespace

TEST(C4dUnits, TheUnitScaleRecordScalesEveryLength)
{
    TempHome home;  // a refused scale writes a log line there
    g_log_path.SetString((home / "kaldo.log").c_str());
    C4dHost host;
    C4dSysIO io;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        // A bad scale alone is replaced by 1 and the unit still counts: scale 0 in centimetres
        // turns 250 into 2.5. In the last row the scale is finite, but 1e308 * 1000 overflows, and
        // there the whole factor becomes 1, so 3 stays 3 and does not become 3000.
        double scale;
        int unit;
        double platf, meters;
    } const cases[] = {
        {1.0, DOCUMENT_UNIT_CM, 250.0, 2.5},
        {1.0, DOCUMENT_UNIT_M, 250.0, 250.0},
        {2.5, DOCUMENT_UNIT_UNDEFINED, 250.0, 625.0},
        {2.5, 11, 250.0, 625.0},
        {1.0, DOCUMENT_UNIT_KM, 2.0, 2000.0},
        {1.0, DOCUMENT_UNIT_MM, 250.0, 0.25},
        {1.0, DOCUMENT_UNIT_UM, 1e6, 1.0},
        {1.0, DOCUMENT_UNIT_NM, 1e9, 1.0},
        {1.0, DOCUMENT_UNIT_MILE, 1.0, 1609.344},
        {1.0, DOCUMENT_UNIT_YARD, 1.0, 0.9144},
        {1.0, DOCUMENT_UNIT_FOOT, 10.0, 3.048},
        {10.0, DOCUMENT_UNIT_INCH, 1.0, 0.254},
        // A scale that is not finite or not above 0 counts as 1.
        {0.0, DOCUMENT_UNIT_CM, 250.0, 2.5},
        {-1.0, DOCUMENT_UNIT_CM, 250.0, 2.5},
        {nan, DOCUMENT_UNIT_CM, 250.0, 2.5},
        {std::numeric_limits<double>::infinity(), DOCUMENT_UNIT_M, 3.0, 3.0},
        {1e308, DOCUMENT_UNIT_KM, 3.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.unit);
        host.unitScale = c.scale;
        host.unitDocument = c.unit;
        double v = c.platf;
        io.PlatfToMeters(v);
        // The conversion works in place, so v now holds metres and the next call must bring back
        // the starting length. The tolerance is relative, because the expected values run from
        // 0.25 to 1e9.
        EXPECT_NEAR(v, c.meters, 1e-12 * std::fabs(c.meters));
        io.MetersToPlatf(v);
        EXPECT_NEAR(v, c.platf, 1e-12 * std::fabs(c.platf));
        // The vector adds a negative and a zero component. y is twice as large as x, so its
        // tolerance is doubled too, while zero times a finite factor must stay exactly 0.
        Vec3<double> p(c.platf, -2.0 * c.platf, 0.0);
        io.PlatfToMeters(p);
        EXPECT_NEAR(p.x, c.meters, 1e-12 * std::fabs(c.meters));
        EXPECT_NEAR(p.y, -2.0 * c.meters, 2e-12 * std::fabs(c.meters));
        EXPECT_EQ(p.z, 0.0);
        io.MetersToPlatf(p);
        EXPECT_NEAR(p.x, c.platf, 1e-12 * std::fabs(c.platf));
        EXPECT_NEAR(p.y, -2.0 * c.platf, 2e-12 * std::fabs(c.platf));
    }
    // Each conversion reads a new record and frees it.
    EXPECT_GT(host.unitScaleAllocs, 0);
    // The count of live records means something only together with the check before it: with no
    // allocation at all it would be 0 as well.
    EXPECT_EQ(C4dHost::LiveUnitScaleRecords(), 0);
    EXPECT_NE(ReadTestFile(home / "kaldo.log").find("Unit scale 0 of the host refused, 1 taken!"), std::string::npos);
    // The log path is global, so it is emptied again to keep later tests from logging into this
    // test's home.
    g_log_path.SetString("");
}

// A script plays the user's steps in the dialog: 5002 is the edit text, 1 the Ok button and 2
// Cancel. Only Ok hands the typed text back; every other end gives an empty string, even when
// "Wall" was typed before it.
TEST(C4dNameDialog, AnswersThroughTheModalDialog)
{
    C4dHost host;
    C4dSysIO io;
    // 4,999 letters and the euro sign make 5,000 characters but 5,002 bytes. A limit of 5,000
    // counted in bytes would cut into the last character.
    std::string longText(4999, 'a');
    longText += "\xE2\x82\xAC";  // 5,000 characters, a 3-byte one at the end
    struct Case {
        const char* name;
        std::vector<Step> script;
        std::string expected;
    } const cases[] = {
        {"ok", {{Step::kSetText, 5002, String("Wall")}, {Step::kPress, 1, String()}}, "Wall"},
        {"cancel", {{Step::kSetText, 5002, String("Wall")}, {Step::kPress, 2, String()}}, ""},
        {"closed", {{Step::kSetText, 5002, String("Wall")}, {Step::kClose, 0, String()}}, ""},
        {"no answer", {}, ""},
        {"long", {{Step::kSetText, 5002, String(longText.c_str())}, {Step::kPress, 1, String()}}, longText},
        {"typed after ok is lost",
         {{Step::kSetText, 5002, String("A")}, {Step::kPress, 1, String()}, {Step::kSetText, 5002, String("B")}},
         "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each case so that entry 0 is the dialog of this case, and exactly one
        // dialog per call can be asserted.
        host.dialogs.clear();
        host.dialogScripts.push_back(c.script);
        const DynamicString<char> got = io.GetStringDialog("Name of the wall");
        EXPECT_EQ(std::string(got.Text()), c.expected);
        ASSERT_EQ(host.dialogs.size(), 1u);
        // With an empty script nobody presses or closes anything, so the closed flag is not asked
        // for in that case.
        EXPECT_TRUE(host.dialogs[0].closed || c.script.empty());
    }

    // The layout: the title, the two groups, the prompt untranslated, the edit text, the buttons.
    const C4dHost::DialogRun& run = host.dialogs[0];
    // The loop clears the list before each case, so this is the run of the last one, "typed after
    // ok is lost".
    EXPECT_EQ(run.title, "Enter name");
    EXPECT_EQ(run.x, -1);
    EXPECT_EQ(run.y, -1);
    EXPECT_EQ(run.w, 0);
    EXPECT_EQ(run.h, 0);
    EXPECT_FALSE(run.resizable);
    using G = GeModalDialog;
    // One entry per layout call, in call order. Fields a gadget does not use are 0 or empty. The
    // two kGroupEnd entries close the button group 5003 first and then the outer group 5000.
    struct Expected {
        G::GadgetKind kind;
        int id, flags, cols, rows, initw;
        const char* text;
    } const layout[] = {
        {G::kGroup, 5000, BFH_SCALEFIT | BFV_SCALEFIT, 1, 0, 500, ""},
        {G::kStaticText, 5001, BFH_SCALEFIT, 0, 0, 0, "Name of the wall"},
        {G::kEditText, 5002, BFH_SCALEFIT, 0, 0, 0, ""},
        {G::kGroup, 5003, BFH_SCALEFIT | BFV_SCALEFIT, 2, 1, 0, ""},
        {G::kButton, 1, BFH_SCALEFIT, 0, 0, 0, "Ok"},
        {G::kButton, 2, BFH_SCALEFIT, 0, 0, 0, "Cancel"},
        {G::kGroupEnd, 0, 0, 0, 0, 0, ""},
        {G::kGroupEnd, 0, 0, 0, 0, 0, ""},
    };
    // This has to stop the test on a mismatch, since the loop indexes both lists by the length of
    // the expected one.
    ASSERT_EQ(run.layout.size(), std::size(layout));
    for (std::size_t i = 0; i < std::size(layout); ++i) {
        SCOPED_TRACE(i);
        const G::Gadget& g = run.layout[i];
        EXPECT_EQ(g.kind, layout[i].kind);
        EXPECT_EQ(g.id, layout[i].id);
        EXPECT_EQ(g.flags, layout[i].flags);
        EXPECT_EQ(g.cols, layout[i].cols);
        EXPECT_EQ(g.rows, layout[i].rows);
        EXPECT_EQ(g.initw, layout[i].initw);
        EXPECT_EQ(g.text.ToUtf8(), layout[i].text);
    }
    // Of the last script's three steps only the press of Ok arrives as a command; setting the text
    // before and after it adds none.
    EXPECT_EQ(run.commands, std::vector<int>{1});
}

TEST(C4dMessages, HeadAndTextInTheHostsBoxes)
{
    // Each box gets the head, a line break and the text. A null head or text counts as empty but
    // the break stays, so "A" with null gives "A\n".
    C4dHost host;
    C4dSysIO io;
    io.MessageInfo("A", "B");
    io.MessageWarning("A", nullptr);
    io.MessageError(nullptr, "B");
    io.MessageInfo(
        "Gr\xC3\xBC\xC3\x9F"
        "e",
        "\xFF");  // invalid UTF-8 reaches the host replaced
    EXPECT_EQ(host.messages, (std::vector<std::string>{"A\nB", "A\n", "\nB",
                                                       "Gr\xC3\xBC\xC3\x9F"
                                                       "e\n\xEF\xBF\xBD"}));

    // Four answers for five questions: they are used up in order, and the fifth question finds
    // none left. Only the answer 1 is passed on as 1.
    host.questionAnswers = {1, 0, -1, 2};
    EXPECT_EQ(io.MessageOkCancel("Reset?", "All of it"), 1);
    EXPECT_EQ(io.MessageOkCancel("Reset?", nullptr), 0);
    EXPECT_EQ(io.MessageOkCancel("Reset?", nullptr), 0);  // closed
    EXPECT_EQ(io.MessageOkCancel("Reset?", nullptr), 0);  // any answer but 1
    EXPECT_EQ(io.MessageOkCancel("Reset?", nullptr), 0);  // no answer: closed
    ASSERT_EQ(host.questions.size(), 5u);
    EXPECT_EQ(host.questions[0], "Reset?\nAll of it");
    EXPECT_EQ(host.questions[1], "Reset?\n");

    // No colour dialog: all four components 0.
    const ColorVec<float> c = io.ColorDialog(ColorVec<float>(1, 0.5f, 0.25f, 1), "Colour");
    // The colour handed in does not come back either: even its fourth component, 1 on entry, is 0
    // here.
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.y, 0.0f);
    EXPECT_EQ(c.z, 0.0f);
    EXPECT_EQ(c.w, 0.0f);
    // Four messages are the ones sent above, so the colour request showed neither a box nor a
    // dialog.
    EXPECT_TRUE(host.messages.size() == 4u && host.dialogs.empty());

    // The host's whole number is divided by 1000, whatever its length: 18057 gives 18.057 and
    // 2023100 gives 2023.1.
    host.version = 18057;
    EXPECT_DOUBLE_EQ(io.PlatfVersion(), 18.057);
    host.version = 2023100;
    EXPECT_DOUBLE_EQ(io.PlatfVersion(), 2023.1);
}

TEST(C4dFileDialogs, ModesTitlesAndAnswers)
{
    C4dHost host;
    C4dSysIO io;
    using Answer = std::optional<String>;
    // Cancelling and an unusable answer differ: no answer leaves the path at "/before", while an
    // empty or unconvertible one returns false and empties it. U+D800 is a lone surrogate, which
    // has no UTF-8 form. The byte FF is no such failure, as it arrives as the replacement
    // character and the call succeeds.
    struct Case {
        const char* name;
        int mode;
        Answer answer;
        bool result;
        const char* path;
    } const cases[] = {
        {"chosen", FILESELECT_LOAD, Answer(String("/a/b.dxf")), true, "/a/b.dxf"},
        {"cancelled", FILESELECT_LOAD, std::nullopt, false, "/before"},
        {"save", FILESELECT_SAVE, Answer(String("/a/c.dxf")), true, "/a/c.dxf"},
        {"folder", FILESELECT_DIRECTORY, Answer(String("/x/y")), true, "/x/y"},
        {"folder cancelled", FILESELECT_DIRECTORY, std::nullopt, false, "/before"},
        {"empty", FILESELECT_LOAD, Answer(String("")), false, ""},
        {"unconvertible", FILESELECT_SAVE, Answer(String::FromCharacters(U"/a/\xD800")), false, ""},
        {"invalid bytes", FILESELECT_LOAD, Answer(String("/a/\xFF")), true, "/a/\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.fileSelections.clear();
        host.fileAnswers = {c.answer};
        Path<char> path;
        // A path set beforehand tells an untouched path from an emptied one.
        path.SetString("/before");
        const char* title = "T\xC3\xADtulo";
        bool result = false;
        if (c.mode == FILESELECT_LOAD) result = io.OpenFileDialog(path, title, FileFilter_All);
        else if (c.mode == FILESELECT_SAVE) result = io.SaveFileDialog(path, title, FileFilter_All);
        else result = io.SelectFolderDialog(path, title);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(std::string(path.Text()), c.path);
        // Stops the case if no selection was recorded, because entry 0 is read next.
        ASSERT_EQ(host.fileSelections.size(), 1u);
        EXPECT_EQ(host.fileSelections[0].mode, c.mode);
        EXPECT_EQ(host.fileSelections[0].type, FILESELECTTYPE_ANYTHING);
        // The title holds a two-byte character, so this also shows that it reaches the host as
        // UTF-8.
        EXPECT_EQ(host.fileSelections[0].title, title);
        EXPECT_EQ(host.fileSelections[0].forceSuffix, "");
    }
}
