// The snap command and the "Snap Panel" in the headless Modeler: the bytes each event leaves in
// options.cfg, the refresh's ghosting and forced values, the layout, the panel's life and values
// from a hostile options file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/options/SnapOpt.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/FrameTestTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
// The panel's controls by position.
enum : int {
    // Positions missing from this list (1, 3, 13, 18, 21, 25 and 28) belong to the zero-height
    // canvas controls that LayoutClassesAndWidths checks. A control added to the panel shifts each
    // number after it.
    kUcs = 0,
    kBg = 2,
    kNear = 4,
    kEnd,
    kPnt,
    kPerp,
    kTan,
    kCent,
    kInt,
    kAxis,
    kInst,
    kRuler = 14,
    kRulerMode,
    kRulerValue,
    kDivision,
    kProj = 19,
    kProjMode,
    kAngleOn = 22,
    kAnglePreset,
    kAngle,
    kGrid = 26,
    kGridValue,
    kClear = 29,
    // Comes to 30, one past the last index, and serves as loop bound and as the size of the label
    // table, so it has to stay last.
    kControls
};

// A file that can't be opened gives an empty string rather than an error, so the tests check the
// size before they rely on offsets. Binary mode keeps the offsets equal to those on disk.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Past the end this gives 0, the same as a switch that is off. A test expecting 0 therefore needs
// its own size check to tell the two apart. The copy through memcpy allows an offset of any
// alignment.
std::int32_t IntAt(const std::string& b, std::size_t at)
{
    std::int32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Eight bytes in file order, so a little-endian double shows its lowest byte first: 0.25 reads as
// 000000000000d03f. Comparing this text compares exact bits, with no rounding tolerance and with
// -0 distinct from 0. Fewer digits come back if the file ends early.
std::string HexAt(const std::string& b, std::size_t at)
{
    static const char* d = "0123456789abcdef";
    std::string out;
    for (std::size_t k = at; k < at + 8 && k < b.size(); ++k) {
        // Plain char may be signed; without the cast a byte of 0x80 or more could give a negative
        // index into the digits.
        const unsigned char c = static_cast<unsigned char>(b[k]);
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// Walks from the global options tree to the snap item's mode tag and gives null if the tree, the
// item or its type is not there.
Tag* UcsMode()
{
    Opt* opt = g_opt.Obj();
    SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    return s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
}
}  // namespace

// Two views of the same settings are compared here: the block in memory through SnapBlock() and
// the bytes on disk through m_record. The showing flag is the test's own count of toggles, not a
// question to the host, so direct calls of showSNAPpanel leave it as it was.
class SnapPanel : public LwModuleTest {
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
        // The running version into the record, so that the files saved here are read back.
        LoadOptions(options, g_opt);
        Defaults();
    }
    // Defaults in memory and on disk.
    void Defaults()
    {
        // An open panel is closed first, so that the next Toggle() opens a new one on the
        // defaults. This lets a loop call Defaults() at the top of each round whatever the last
        // round left open.
        if (showing) showSNAPpanel(true);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        showing = false;
    }
    // The command run once: toggles the panel.
    int Toggle()
    {
        // The flag flips whatever the command returns. A call expected to be refused goes through
        // run.Command directly, as in ToggleUserCloseAndShutdown, or the flag would get out of
        // step.
        LwToolRun run(m_host);
        const int r = run.Command(&Activate_q_SNAP);
        showing = !showing;
        return r;
    }
    LwPanel* Panel() const { return m_host.ClassicPanel(); }
    // Looked up afresh on each call, because closing and reopening the panel replaces its
    // controls; a kept pointer would not survive a toggle.
    LwPanControl* C(int index) const { return LwHost::ClassicControl(Panel(), index); }
    // False when the control takes no edit, as for a ghosted one, which is why the tests assert
    // the result before they look at the file.
    bool Event(int index, int v) { return m_host.ClassicEvent(Panel(), C(index), v); }
    bool EventF(int index, double v) { return m_host.ClassicEventFloat(Panel(), C(index), v); }
    st_SNAP_OPTIONS& SnapBlock() { return options.Obj()->snapOptions; }

    LwHost m_host;
    std::string m_record, m_tree;
    bool showing = false;
};

// No step here saves anything itself: the bytes are read back while the panel is still open, so
// each event has to reach the disk on its own. Fields named by a case must hold the given value,
// and the rest of the block must equal the defaults.
TEST_F(SnapPanel, EachEventOnDefaultsWritesItsBytes)
{
    const std::string defaults = Bytes(m_record);
    ASSERT_GE(defaults.size(), 700u);
    ASSERT_EQ(IntAt(defaults, 592), 1);
    // One double carries both kinds of value; the real flag picks the float event, otherwise the
    // value is cast to int first.
    struct Step {
        int control;
        double value;
        bool real;
    };
    // Keys are byte offsets into the record: an entry in ints covers 4 bytes and one in doubles
    // covers 8, given as the text HexAt makes.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<std::size_t, std::int32_t>> ints;
        std::vector<std::pair<std::size_t, const char*>> doubles;
    };
    // Presets are list positions and angles are stored in radians: item 4 is "15", so pi/12 =
    // 0.2618 is expected at 664, and item 5 is "5", so pi/36. Twenty degrees is four times five,
    // hence the same digits with only the exponent changed (b63f to d63f). "clear all" does not
    // list 592, so the background switch must keep its default 1.
    const Case cases[] = {
        {"NEAR off", {{kNear, 0, false}}, {{596, 0}}, {}},
        {"clear all",
         {{kClear, 1, false}},
         {{596, 0},
          {600, 0},
          {604, 0},
          {608, 0},
          {612, 0},
          {616, 0},
          {620, 0},
          {624, 0},
          {628, 0},
          {632, 0},
          {652, 0},
          {660, 0}},
         {}},
        {"ruler relative", {{kRuler, 1, false}, {kRulerMode, 1, false}}, {{632, 1}, {636, 1}}, {}},
        {"division 25",
         {{kRuler, 1, false}, {kRulerMode, 1, false}, {kDivision, 25, false}},
         {{632, 1}, {636, 1}, {648, 25}},
         {}},
        {"ruler value", {{kRuler, 1, false}, {kRulerValue, 0.25, true}}, {{632, 1}}, {{640, "000000000000d03f"}}},
        {"preset 15", {{kAnglePreset, 4, false}}, {}, {{664, "65732d3852c1d03f"}}},
        {"preset 5", {{kAnglePreset, 5, false}}, {}, {{664, "8744e74a1857b63f"}}},
        {"angle 20", {{kAnglePreset, 4, false}, {kAngle, 20 * M_PI / 180, true}}, {}, {{664, "8744e74a1857d63f"}}},
        {"grid UCS", {{kGrid, 2, false}, {kGridValue, 0.1, true}}, {{672, 2}}, {{680, "9a9999999999b93f"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Defaults();
        ASSERT_EQ(Toggle(), 0);
        ASSERT_NE(Panel(), nullptr);
        for (const Step& s : c.steps)
            ASSERT_TRUE(s.real ? EventF(s.control, s.value) : Event(s.control, static_cast<int>(s.value)));
        // Equal size is asserted before the loop below indexes both strings with the same offsets.
        const std::string b = Bytes(m_record);
        ASSERT_EQ(b.size(), defaults.size());
        for (const auto& [at, v] : c.ints) EXPECT_EQ(IntAt(b, at), v) << "at " << at;
        for (const auto& [at, hex] : c.doubles) EXPECT_EQ(HexAt(b, at), hex) << "at " << at;
        // Every other byte of the snap block as the defaults left it.
        for (std::size_t at = 592; at < 696; ++at) {
            // A byte counts as named if it lies within a listed field. For "grid UCS" that is 672
            // to 675 and 680 to 687, so the four bytes between them must still match the defaults.
            bool named = false;
            for (const auto& i : c.ints) named = named || (at >= i.first && at < i.first + 4);
            for (const auto& d : c.doubles) named = named || (at >= d.first && at < d.first + 8);
            if (!named) {
                EXPECT_EQ(b[at], defaults[at]) << "byte " << at;
            }
        }
        // This case first picks "15" and then types an angle that no preset has, so the list has
        // to fall back to item 0.
        if (std::string(c.name) == "angle 20") {
            EXPECT_EQ(C(kAnglePreset)->value, 0) << "the preset shows \"na\"";
        }
    }
}

TEST_F(SnapPanel, UcsChoiceIsStoredInTheTreeFile)
{
    ASSERT_EQ(Toggle(), 0);
    ASSERT_TRUE(Event(kUcs, 2));
    // The value in memory is set to 0 before the load, so the 2 found afterwards can only have
    // come from disk. The tag is looked up again after the load instead of reusing t.
    Tag* t = UcsMode();
    ASSERT_NE(t, nullptr);
    *t->IntDirt() = 0;
    ASSERT_TRUE(LoadOptions(options, g_opt));
    EXPECT_EQ(UcsMode()->Int(), 2);
}

TEST_F(SnapPanel, RefreshGhostsAndForcesDependentSettings)
{
    // Without NEAR, END, PERP and TAN the projection is ghosted and stored off.
    st_SNAP_OPTIONS& s = SnapBlock();
    // The settings contradict each other on purpose and are saved before the panel opens, so the
    // refresh on opening has to sort them out without any event.
    s.snapNear = s.snapEnd = s.snapPerpendicular = s.snapTangent = 0;
    s.snapProjection = 1;
    s.snapRuler = 1;
    s.snapAngle = -1;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    ASSERT_EQ(Toggle(), 0);
    EXPECT_TRUE(C(kProj)->ghosted);
    EXPECT_TRUE(C(kProjMode)->ghosted);
    // NEAR off and the projection forced off: the ruler too.
    EXPECT_TRUE(C(kRuler)->ghosted);
    EXPECT_TRUE(C(kRulerMode)->ghosted && C(kRulerValue)->ghosted && C(kDivision)->ghosted);
    EXPECT_EQ(C(kAngle)->real, 0.0) << "an angle not above 0 shows 0";
    EXPECT_FALSE(Event(kProj, 1)) << "a ghosted control takes no edit";
    // PNT has nothing to do with the forced settings. Its event writes the block, and that is how
    // the values forced by the refresh become visible in the file: projection at 652, ruler at 632
    // and the angle at 664, which was -1.
    ASSERT_TRUE(Event(kPnt, 1));
    std::string b = Bytes(m_record);
    EXPECT_EQ(IntAt(b, 652), 0);
    EXPECT_EQ(IntAt(b, 632), 0);
    EXPECT_EQ(HexAt(b, 664), "0000000000000000");

    // The ruler's mode picks which of its values is editable; the grid value only for "UCS".
    ASSERT_TRUE(Event(kNear, 1));
    // NEAR alone is enough to free both groups, but they come back switched off, so the ruler must
    // be turned on before its mode and value can be edited.
    EXPECT_FALSE(C(kProj)->ghosted);
    EXPECT_FALSE(C(kRuler)->ghosted);
    ASSERT_TRUE(Event(kRuler, 1));
    EXPECT_FALSE(C(kRulerMode)->ghosted);
    EXPECT_FALSE(C(kRulerValue)->ghosted);
    EXPECT_TRUE(C(kDivision)->ghosted);
    ASSERT_TRUE(Event(kRulerMode, 1));
    EXPECT_TRUE(C(kRulerValue)->ghosted);
    EXPECT_FALSE(C(kDivision)->ghosted);
    for (int mode : {0, 1, 2}) {
        ASSERT_TRUE(Event(kGrid, mode));
        EXPECT_EQ(C(kGridValue)->ghosted, mode != 2) << mode;
    }
}

TEST_F(SnapPanel, OnlyTheBackgroundSwitchShowsAMessage)
{
    ASSERT_EQ(Toggle(), 0);
    // Ghosting is tested when the loop reaches a control, not beforehand, since earlier events in
    // the same pass can free or ghost later ones. The value must match the control class: 0.5 for
    // float and angle controls, 1 for the rest.
    for (int k = 0; k < kControls; ++k) {
        if (k == kBg || C(k)->ghosted || C(k)->ctlClass == "CanvasControl") continue;
        const bool real = C(k)->ctlClass == "FloatControl" || C(k)->ctlClass == "AngleControl";
        ASSERT_TRUE(real ? EventF(k, 0.5) : Event(k, 1)) << k;
    }
    EXPECT_TRUE(m_host.Messages().empty());
    // The switch is 1 in the defaults, so 0 is a real change. It is stored at 592 as well as
    // announced, and exactly one message is expected.
    ASSERT_TRUE(Event(kBg, 0));
    EXPECT_EQ(IntAt(Bytes(m_record), 592), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Info);
    EXPECT_EQ(m_host.Messages()[0].text, "Tool must be restarted for taking the effect!");
}

TEST_F(SnapPanel, LayoutClassesAndWidths)
{
    ASSERT_EQ(Toggle(), 0);
    LwPanel* p = Panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title, "Snap Panel");
    // The same number appears in decimal as "open 192" in the host's log of panel calls.
    EXPECT_EQ(p->flags, 0xC0);
    ASSERT_EQ(p->controls.size(), static_cast<std::size_t>(kControls));
    // Indexed by control position. Blank entries are the canvases, and also the angle preset at
    // 23, which shows its list without a label.
    const char* labels[kControls] = {"UCS",
                                     "",
                                     "BG LAYERS SNAP",
                                     "",
                                     "NEAR",
                                     "END",
                                     "PNT",
                                     "PERP",
                                     "TAN",
                                     "CENT",
                                     "INT",
                                     "AXIS",
                                     "INST",
                                     "",
                                     "RULER SNAP",
                                     "Mode",
                                     "Value",
                                     "division",
                                     "",
                                     "PROJECTION SNAP",
                                     "Mode",
                                     "",
                                     "ANGLE SNAP <ctrl>",
                                     "",
                                     "angle",
                                     "",
                                     "GRID",
                                     "Value",
                                     "",
                                     "clear all"};
    for (int k = 0; k < kControls; ++k) EXPECT_EQ(C(k)->label, labels[k]) << k;
    for (int k : {1, 3, 13, 18, 21, 25, 28}) {
        EXPECT_EQ(C(k)->ctlClass, "CanvasControl") << k;
        EXPECT_EQ(C(k)->width, 149);
        EXPECT_EQ(C(k)->height, 0);
    }
    for (int k = kNear; k <= kInst; ++k) EXPECT_EQ(C(k)->width, 48) << k;
    for (int k : {kBg, kRuler, kProj, kAngleOn, kClear}) EXPECT_EQ(C(k)->width, 154) << k;
    EXPECT_EQ(C(kDivision)->ctlClass, "MiniSliderControl");
    EXPECT_EQ(C(kDivision)->min, 1);
    EXPECT_EQ(C(kDivision)->max, 100);
    EXPECT_EQ(C(kAngle)->ctlClass, "AngleControl");
    // The limit is in degrees although the control's value is in radians: the range test below
    // bounds the same control by 2 pi.
    EXPECT_EQ(C(kAngle)->max, 360);
    EXPECT_EQ(C(kClear)->ctlClass, "ButtonControl");
    EXPECT_EQ(C(kAnglePreset)->items, (std::vector<std::string>{"na", "90", "45", "30", "15", "5"}));
    EXPECT_EQ(C(kUcs)->items, (std::vector<std::string>{"off", "auto", "fixed"}));
    EXPECT_EQ(C(kProjMode)->items, (std::vector<std::string>{"dir", "ortho", "both"}));
    EXPECT_EQ(C(kGrid)->items, (std::vector<std::string>{"OFF", "LW", "UCS"}));

    // The nine element switches form a grid of three by three. Columns are 48 wide with a step of
    // 51, giving x = 4, 55 and 106; rows are 21 apart and are measured from NEAR, so the block may
    // move down as a whole.
    const int x0 = C(kNear)->x, y0 = C(kNear)->y;
    const struct {
        int k, x, y;
    } at[] = {{kEnd, 55, y0},        {kPnt, 106, y0},    {kPerp, 4, y0 + 21},  {kTan, 55, y0 + 21},
              {kCent, 106, y0 + 21}, {kInt, 4, y0 + 42}, {kAxis, 55, y0 + 42}, {kInst, 106, y0 + 42}};
    EXPECT_EQ(x0, 4);
    for (const auto& a : at) {
        EXPECT_EQ(C(a.k)->x, a.x) << a.k;
        EXPECT_EQ(C(a.k)->y, a.y) << a.k;
    }
    EXPECT_EQ(C(kRulerValue)->y, C(kRulerMode)->y + 21);
    EXPECT_EQ(C(kDivision)->y, C(kRulerValue)->y + 21);
    EXPECT_EQ(C(kGridValue)->y, C(kGrid)->y + 21);
    for (int k : {kRulerValue, kDivision, kGridValue}) EXPECT_EQ(C(k)->x, 4);
    for (int k = 0; k < kControls; ++k) EXPECT_NE(C(k)->event, nullptr) << k;
    EXPECT_NE(p->userClose, nullptr);
}

TEST_F(SnapPanel, ToggleUserCloseAndShutdown)
{
    using Log = std::vector<std::string>;
    ASSERT_EQ(Toggle(), 0);
    ASSERT_EQ(Toggle(), 0);
    EXPECT_EQ(m_host.classicPanelLog, (Log{"create \"Snap Panel\"", "open 192", "close", "destroy"}));
    EXPECT_EQ(m_host.ClassicPanelCount(), 0);
    LwToolRun run(m_host);
    // With the argument 4 the command is refused with 1 and creates no panel. Toggle() is bypassed
    // so that the flag stays right.
    EXPECT_EQ(run.Command(&Activate_q_SNAP, 4), 1);
    EXPECT_EQ(m_host.ClassicPanelCount(), 0);

    // Open: false changes nothing; the UCS commands' double call rebuilds it.
    m_host.classicPanelLog.clear();
    ASSERT_EQ(Toggle(), 0);
    LwPanel* first = Panel();
    showSNAPpanel(false);
    EXPECT_EQ(Panel(), first);
    EXPECT_EQ(m_host.ClassicPanelCount(), 1);
    m_host.classicPanelLog.clear();
    // Each call with true flips the panel, so a pair leaves it open or closed as it was, yet an
    // open one is replaced by a new one.
    showSNAPpanel(true);
    showSNAPpanel(true);
    EXPECT_EQ(m_host.classicPanelLog, (Log{"close", "destroy", "create \"Snap Panel\"", "open 192"}));
    EXPECT_EQ(m_host.ClassicPanelCount(), 1);

    // The user's close keeps the panel until the next command, which opens a fresh one.
    m_host.classicPanelLog.clear();
    // A close by the user logs no "close" or "destroy" at once; the destroy waits for the next
    // command. The showing flag still counts the panel as open here, so from this point on the
    // host's own count is what tells the truth.
    ASSERT_TRUE(m_host.ClassicUserClose(Panel()));
    EXPECT_EQ(m_host.ClassicPanelCount(), 1) << "not destroyed inside its own callback";
    ASSERT_EQ(Toggle(), 0);
    EXPECT_EQ(m_host.classicPanelLog, (Log{"user close", "destroy", "create \"Snap Panel\"", "open 192"}));
    EXPECT_EQ(m_host.ClassicPanelCount(), 1);

    // Closed: the double call opens and closes again.
    ASSERT_EQ(Toggle(), 0);
    m_host.classicPanelLog.clear();
    showSNAPpanel(true);
    showSNAPpanel(true);
    EXPECT_EQ(m_host.classicPanelLog, (Log{"create \"Snap Panel\"", "open 192", "close", "destroy"}));
    EXPECT_EQ(m_host.ClassicPanelCount(), 0);

    // Shut-down with the panel open destroys it.
    showSNAPpanel(true);
    ASSERT_EQ(m_host.ClassicPanelCount(), 1);
    // The module is started again afterwards so that m_value is live when the test ends, and the
    // flag is put right by hand.
    Shutdown(m_value);
    EXPECT_EQ(m_host.ClassicPanelCount(), 0);
    m_value = Startup();
    showing = false;
}

TEST_F(SnapPanel, HostileOptionFileValuesStayInTheirControlsRanges)
{
    std::uint64_t nanBits = 0x7ff8000000000001ull;
    // As ints these are the lowest and the highest value. Read in pairs as doubles, the first
    // gives a tiny negative number and the second a NaN, so the real fields are strained as well.
    const std::uint32_t words[] = {0x80000000u, 0x7fffffffu};
    for (int pattern = 0; pattern < 3; ++pattern) {
        SCOPED_TRACE(pattern);
        Defaults();
        std::string b = Bytes(m_record);
        ASSERT_GE(b.size(), 696u);
        // The third pattern spreads one NaN over two words: offsets divisible by 8 get its first
        // half, the others its second. The doubles at 640, 664 and 680 all start on such an offset
        // and so read as a whole NaN.
        for (std::size_t at = 592; at < 688; at += 4) {
            if (pattern < 2) std::memcpy(&b[at], &words[pattern], 4);
            else std::memcpy(&b[at], reinterpret_cast<const char*>(&nanBits) + (at % 8 == 0 ? 0 : 4), 4);
        }
        {
            // The inner scope closes the stream, so the bytes are on disk before the command runs.
            std::ofstream out(m_record, std::ios::binary | std::ios::trunc);
            out.write(b.data(), static_cast<std::streamsize>(b.size()));
        }
        ASSERT_EQ(Toggle(), 0);
        ASSERT_NE(Panel(), nullptr);
        for (int k = 0; k < kControls; ++k) {
            const LwPanControl* c = C(k);
            bool inside = true;
            if (c->ctlClass == "BoolButtonControl") inside = c->value == 0 || c->value == 1;
            // A choice may stand at -1, meaning that no item is shown; the stored number is then
            // kept, as the check after the loop shows.
            if (c->ctlClass == "ChoiceControl") inside = c->value >= -1 && c->value < static_cast<int>(c->items.size());
            if (c->ctlClass == "MiniSliderControl") inside = c->value >= 1 && c->value <= 100;
            if (c->ctlClass == "AngleControl") inside = c->real >= 0 && c->real <= 2 * M_PI + 1e-12;
            EXPECT_TRUE(inside) << k;
        }
        EXPECT_FALSE(SnapBlock().snapAngle > 2 * M_PI && !std::isfinite(SnapBlock().snapAngle));
        // A choice showing no item stores nothing until the user picks one.
        const std::int32_t mode = SnapBlock().snapProjectionMode;
        // An unrelated event writes the block. The odd projection mode has to survive it, not be
        // replaced by the -1 that the list shows.
        ASSERT_TRUE(Event(kPnt, 1));
        EXPECT_EQ(SnapBlock().snapProjectionMode, mode);
        ASSERT_EQ(Toggle(), 0);
    }
}

TEST_F(SnapPanel, TheRunningToolSnapsByThePanelAtOnce)
{
    LwMeshBuilder b(m_host.polygons);
    // A face whose first edge runs from (0, 0, 0) to (1, 0, 0) in the Top view's plane.
    b.PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    LwToolRun tool(m_host);
    ASSERT_EQ(tool.Activate(&Activate_q_FrameTest, 4), 0);
    ASSERT_EQ(tool.Build(), nullptr);
    st_FrameTestData* d = FrameTestRecord();
    ASSERT_NE(d, nullptr);
    // Without points among the snap elements the pointer position would pass through unchanged,
    // and the first check below would fail for the wrong reason.
    ASSERT_GT(d->snapElements->PntCount(), 0);
    // The point tool's handle follows the snap as it moves.
    const auto handleX = [&] {
        // The handle is looked up on each call. With no tool or handle the result is -1, which
        // neither expected position can match.
        const Hnd* h = d->tool ? d->tool->m_pointHnd.Obj() : nullptr;
        return h ? h->m_pos.x : -1.0;
    };
    // The pointer is 0.02 short of the corner at x = 1, and END pulls it there.
    tool.Down("Top", {0.98, 0, 0});
    tool.Adjust("Top", {0.98, 0, 0}, 0);
    EXPECT_NEAR(handleX(), 1.0, 1e-12) << "the end";

    ASSERT_EQ(Toggle(), 0);
    ASSERT_TRUE(Event(kEnd, 0));
    // With END off, NEAR takes the closest point of the edge, which for a pointer already on it is
    // 0.98 itself. The tool is not activated again in between, so it must read the panel's new
    // setting while it runs.
    tool.Down("Top", {0.98, 0, 0});
    tool.Adjust("Top", {0.98, 0, 0}, 0);
    EXPECT_NEAR(handleX(), 0.98, 1e-9) << "near, without a new activation";
    tool.End(false);
    tool.Done();
}
