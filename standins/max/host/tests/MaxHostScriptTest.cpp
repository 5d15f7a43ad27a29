// maxhost's script parser: each verb's words and points, comments and blanks, the refusals with
// their line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/max/MaxMouse.h"
#include "standins/max/host/MaxHostScript.h"

namespace {

TEST(MaxHostScript, StepsByVerb)
{
    // The text also holds the awkward spacing: a comment after a point, runs of spaces between
    // words, and a carriage return after end, which must not turn into a word of that step. The
    // number 1e2 is read as 100.
    const std::string text =
        "# a comment\n"
        "create Wall W\n"
        "\n"
        "press 0 0  # the first corner\n"
        "release 0 0\n"
        "drag 1.5 -2\n"
        "move 3 0\n"
        "rightclick 6 0\n"
        "dblclick 1e2 0\n"
        "end\r\n"
        "edit W\nnodes\nobj W w.obj\nsave s.scene\nreset\nload s.scene\ndraw d.png\n"
        "set Width 0.3\nset  Drill   Mode 1 # spaces inside a name\nparams\ncall CreateKALDO5Toolbar\n"
        "call EnableLog 1 x\ntoolbar 20014 0\ntoolbar 20031\nselect W\nwhere W\n";
    std::vector<MaxHostStep> steps;
    std::string error;
    ASSERT_TRUE(ParseMaxHostScript(text, steps, error)) << error;
    // Press and release share MOUSE_POINT and differ only in the left-button flag; drag and move
    // differ in both message and flag.
    const struct {
        MaxHostStep::Kind kind;
        int line, message, flags;
        double x, y;
        std::vector<std::string> words;
    } want[] = {
        {MaxHostStep::kCreate, 2, 0, 0, 0, 0, {"Wall", "W"}},
        {MaxHostStep::kMouse, 4, MOUSE_POINT, MOUSE_LBUTTON, 0, 0, {}},
        {MaxHostStep::kMouse, 5, MOUSE_POINT, 0, 0, 0, {}},
        {MaxHostStep::kMouse, 6, MOUSE_MOVE, MOUSE_LBUTTON, 1.5, -2, {}},
        {MaxHostStep::kMouse, 7, MOUSE_FREEMOVE, 0, 3, 0, {}},
        {MaxHostStep::kMouse, 8, MOUSE_PROPCLICK, 0, 6, 0, {}},
        {MaxHostStep::kMouse, 9, MOUSE_DBLCLICK, 0, 100, 0, {}},
        {MaxHostStep::kEnd, 10, 0, 0, 0, 0, {}},
        {MaxHostStep::kEdit, 11, 0, 0, 0, 0, {"W"}},
        {MaxHostStep::kNodes, 12, 0, 0, 0, 0, {}},
        {MaxHostStep::kObj, 13, 0, 0, 0, 0, {"W", "w.obj"}},
        {MaxHostStep::kSave, 14, 0, 0, 0, 0, {"s.scene"}},
        {MaxHostStep::kReset, 15, 0, 0, 0, 0, {}},
        {MaxHostStep::kLoad, 16, 0, 0, 0, 0, {"s.scene"}},
        {MaxHostStep::kDraw, 17, 0, 0, 0, 0, {"d.png"}},
        {MaxHostStep::kSet, 18, 0, 0, 0, 0, {"Width", "0.3"}},
        {MaxHostStep::kSet, 19, 0, 0, 0, 0, {"Drill", "Mode", "1"}},
        {MaxHostStep::kParams, 20, 0, 0, 0, 0, {}},
        {MaxHostStep::kCall, 21, 0, 0, 0, 0, {"CreateKALDO5Toolbar"}},
        {MaxHostStep::kCall, 22, 0, 0, 0, 0, {"EnableLog", "1", "x"}},
        {MaxHostStep::kToolbar, 23, 0, 0, 0, 0, {"20014", "0"}},
        {MaxHostStep::kToolbar, 24, 0, 0, 0, 0, {"20031"}},
        {MaxHostStep::kSelect, 25, 0, 0, 0, 0, {"W"}},
        {MaxHostStep::kWhere, 26, 0, 0, 0, 0, {"W"}},
    };
    // An ASSERT, because the loop indexes want by the parser's step count and would run past the
    // table if there were more steps than rows.
    ASSERT_EQ(steps.size(), std::size(want));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].kind, want[i].kind);
        EXPECT_EQ(steps[i].line, want[i].line);
        EXPECT_EQ(steps[i].words, want[i].words);
        // Message, flags and point are compared for mouse steps only; in the other rows their
        // zeros are just filler.
        if (want[i].kind != MaxHostStep::kMouse) continue;
        EXPECT_EQ(steps[i].message, want[i].message);
        EXPECT_EQ(steps[i].flags, want[i].flags);
        EXPECT_EQ(steps[i].x, want[i].x);
        EXPECT_EQ(steps[i].y, want[i].y);
    }
}

// Each row has one broken line, and the parser must name that line, give the exact reason and hand
// back no steps.
TEST(MaxHostScript, RefusedLinesKeepNothing)
{
    const struct {
        const char* text;
        const char* error;
    } rows[] = {
        {"create Wall\n", "line 1: create takes 2 words"},
        {"nodes\nend now\n", "line 2: end takes 0 words"},
        {"press 0\n", "line 1: press takes a point X Y (numbers within 1e6)"},
        {"press 0 0 0\n", "line 1: press takes a point X Y (numbers within 1e6)"},
        {"move nan 0\n", "line 1: move takes a point X Y (numbers within 1e6)"},
        {"drag 0 2e6\n", "line 1: drag takes a point X Y (numbers within 1e6)"},
        {"release 1x 0\n", "line 1: release takes a point X Y (numbers within 1e6)"},
        {"\n\nfly 1 2\n", "line 3: unknown step fly"},
        {"set Width\n", "line 1: set takes a parameter and a value"},
        {"params 1\n", "line 1: params takes 0 words"},
        {"select\n", "line 1: select takes 1 words"},
        {"where W X\n", "line 1: where takes 1 words"},
        {"call\n", "line 1: call takes a function and at most 63 arguments"},
        {"toolbar\n", "line 1: toolbar takes a button id and a position (integers)"},
        {"toolbar 20014 0 1\n", "line 1: toolbar takes a button id and a position (integers)"},
        {"toolbar 20014 -1\n", "line 1: toolbar takes a button id and a position (integers)"},
        {"toolbar 2x\n", "line 1: toolbar takes a button id and a position (integers)"},
        {"toolbar 99999999999\n", "line 1: toolbar takes a button id and a position (integers)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        // The vector starts with one step in it, so it ends up empty only if the parser clears it,
        // even when the very first line is the one refused.
        std::vector<MaxHostStep> steps(1);
        std::string error;
        EXPECT_FALSE(ParseMaxHostScript(r.text, steps, error));
        EXPECT_EQ(error, r.error);
        EXPECT_TRUE(steps.empty());
    }
}

}  // namespace
