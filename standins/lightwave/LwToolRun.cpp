// LwToolRun: the tool callbacks in the host's order and the build rules.
#include "standins/lightwave/LwToolRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Plays the host for one mesh-edit tool and logs what was called and answered. Activation fills
// the tool record; the mouse, event and panel inputs call into the tool and then run Step, which
// asks the test slot and turns the answer into a rollback, build or commit. At most one edit is
// open at a time, tracked by m_open. Drags and button presses are made up from view positions and
// from a recorded drawing. End must precede Done, because Done clears the active flag that both
// check; the destructor follows that order for a tool still active and discards its open edit.
LwToolRun::~LwToolRun()
{
    if (!m_active) return;
    End(false);
    Done();
}

// Answers 1 without calling anything when the function is null or a tool is already active;
// otherwise the answer is the function's own. An answer of 0 does not by itself mean a tool is
// running, since the tool must also have filled its callback table.
int LwToolRun::Activate(LwActivateFunc activate, int version)
{
    if (!activate || m_active) return 1;
    m_host.MakeCurrent();
    m_tool = LwMeshEditTool{};
    // Taken before the tool can make any form, so that Done can hand the host the point from which
    // to destroy them.
    m_firstForm = m_host.FormCount();
    calls.push_back("activate");
    const int answer = activate(version, &LwHost::Global, &m_tool, nullptr);
    m_active = answer == 0 && m_tool.tool != nullptr;
    returns.push_back("activate " + std::to_string(answer));
    return answer;
}

// Answers -1 when the host has no server of that name; the first match is used.
int LwToolRun::Activate(const char* serverName, int version)
{
    const LwServerRecord* s = m_host.Servers();
    for (int i = 0; s && serverName && i < m_host.ServerCount(); ++i)
        if (s[i].name && std::strcmp(s[i].name, serverName) == 0) return Activate(s[i].activate, version);
    return -1;
}

// Calls the panel slot anew each time and remembers the result, which Get, Set and Press look up
// before they ask for a panel themselves.
LwHostForm* LwToolRun::Panel()
{
    if (!m_active || !m_tool.tool->panel) return nullptr;
    calls.push_back("panel");
    m_panel = m_tool.tool->panel(m_tool.instance);
    returns.push_back(m_panel ? "panel form" : "panel null");
    return m_host.FormOf(m_panel);
}

// The event is a copy, so whatever the tool writes into it stays out of the caller's. The tool's
// answer is returned, not the result of the Step that follows.
int LwToolRun::Down(LwToolEvent event)
{
    if (!m_active || !m_tool.tool->down) return 0;
    calls.push_back("down");
    const int answer = m_tool.tool->down(m_tool.instance, &event);
    returns.push_back("down " + std::to_string(answer));
    Step();
    return answer;
}

int LwToolRun::Adjust(LwToolEvent event, int i)
{
    // Without an adjust slot the handle stays the one passed in.
    if (!m_active || !m_tool.tool->adjust) return i;
    calls.push_back("adjust");
    const int answer = m_tool.tool->adjust(m_tool.instance, &event, i);
    returns.push_back("adjust " + std::to_string(answer));
    Step();
    return answer;
}

void LwToolRun::Move(LwToolEvent event)
{
    if (!m_active || !m_tool.tool->move) return;
    calls.push_back("move");
    m_tool.tool->move(m_tool.instance, &event);
    Step();
}

void LwToolRun::Up(LwToolEvent event)
{
    if (!m_active || !m_tool.tool->up) return;
    calls.push_back("up");
    m_tool.tool->up(m_tool.instance, &event);
    Step();
}

LwToolEvent LwToolRun::ViewEvent(int axis, const LwVec3& at, double pixel)
{
    if (axis >= 0 && axis <= 2) return LwEventBuilder::Ortho(axis, at, pixel);
    // The camera at (0, 0, 10) looking along -Z; the ray through at.
    LwVec3 dir{at[0], at[1], at[2] - 10.0};
    double len = 0.0;
    for (double v : dir) len += v * v;
    len = len > 0.0 ? 1.0 / std::sqrt(len) : 0.0;
    for (double& v : dir) v *= len;
    // The event's raw position is where the ray meets the view plane, not the point itself. With
    // pixel 0.01 the plane lies 10 from the eye, at z = 0, so the point (1, 0, 5) gives the raw
    // position (2, 0, 0).
    return LwEventBuilder::Perspective({0, 0, 10}, {0, 0, -1}, {0, 1, 0}, pixel, 1000.0, dir);
}

void LwToolRun::Drag(int axis, const LwVec3& from, const std::vector<LwVec3>& to, double pixel)
{
    const LwToolEvent down = ViewEvent(axis, from, pixel);
    Down(down);
    // Movement is measured from the down's raw position, because in perspective that can differ
    // from the point passed in.
    const LwVec3 start = {down.rawPos[0], down.rawPos[1], down.rawPos[2]};
    LwToolEvent at = down;
    // The handle is looked up after the down and the Step it causes, so it is found among the
    // handles the tool has by then. It is kept for the whole drag; what Adjust answers does not
    // change it.
    const int handle = HandleAt(at);
    for (const LwVec3& p : to) {
        const LwToolEvent event = LwEventBuilder::Dragged(ViewEvent(axis, p, pixel), start);
        if (m_active && m_tool.tool->adjust) Adjust(event, handle);
        Move(event);
    }
    // The button is released at the last position, or at the starting point with no movement when
    // the list is empty.
    Up(LwEventBuilder::Dragged(ViewEvent(axis, to.empty() ? from : to.back(), pixel), start));
}

// Finds the handle nearest the cursor as seen on the screen. Handle 0 is also the answer when none
// lies within the grip distance, so the result does not tell a hit on 0 from a miss.
int LwToolRun::HandleAt(LwToolEvent& event)
{
    if (!m_active || !m_tool.tool->count || !m_tool.tool->handle) return 0;
    const int count = m_tool.tool->count(m_tool.instance, &event);
    // Distances across the view: the part along the view axis left out.
    const double* axis = event.viewAxis;
    const double axisLen2 = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
    const double pixel2 =
        event.pixelX[0] * event.pixelX[0] + event.pixelX[1] * event.pixelX[1] + event.pixelX[2] * event.pixelX[2];
    int best = 0;
    // The grip is compared squared and in world units. The comparison below is strict, so of two
    // equally near handles the lower index wins.
    double bestDist2 = kHandleGripPixels * kHandleGripPixels * pixel2;
    for (int i = 0; i < count; ++i) {
        double pos[3] = {0, 0, 0};
        // Priority 0 means no handle here; other priorities are not ranked against each other.
        if (m_tool.tool->handle(m_tool.instance, &event, i, pos) == 0) continue;
        double d[3], along = 0;
        for (int k = 0; k < 3; ++k) d[k] = pos[k] - event.rawPos[k], along += d[k] * axis[k];
        if (axisLen2 > 0)
            for (int k = 0; k < 3; ++k) d[k] -= axis[k] * along / axisLen2;
        const double dist2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (dist2 < bestDist2) best = i, bestDist2 = dist2;
    }
    return best;
}

// The drag for tools steered by move alone: no handle is looked up and adjust is not called.
void LwToolRun::DragMove(int axis, const LwVec3& from, const std::vector<LwVec3>& to, double pixel)
{
    const LwToolEvent down = ViewEvent(axis, from, pixel);
    Down(down);
    const LwVec3 start = {down.rawPos[0], down.rawPos[1], down.rawPos[2]};
    for (const LwVec3& p : to) Move(LwEventBuilder::Dragged(ViewEvent(axis, p, pixel), start));
    Up(LwEventBuilder::Dragged(ViewEvent(axis, to.empty() ? from : to.back(), pixel), start));
}

void LwToolRun::Draw(LwRecWireDraw& draw)
{
    if (!m_active || !m_tool.tool->draw) return;
    calls.push_back("draw");
    m_tool.tool->draw(m_tool.instance, draw.Access());
}

// Presses a button by its label: draws the tool into a fresh recorder, finds the text, and sends a
// down at the middle of the frame recorded before it. Answers what the down answers, or -1 when no
// label with such a frame was drawn.
int LwToolRun::Button(int axis, const std::string& label, double pixel, LwVec3* at)
{
    LwRecWireDraw draw;
    draw.access.axis = axis;
    draw.access.pxScale = pixel;
    Draw(draw);
    for (std::size_t k = 0; k < draw.calls.size(); ++k) {
        if (draw.calls[k].primitive != LwRecWireDraw::Text || draw.calls[k].text != label) continue;
        // The frame: the four lines (each a move and a line) drawn just before the label.
        if (k < 8) continue;
        // The bounds start inverted, so the first position replaces both.
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        bool frame = true;
        for (std::size_t j = k - 8; j < k; ++j) {
            const LwRecWireDraw::Call& c = draw.calls[j];
            frame = frame && (c.primitive == LwRecWireDraw::MoveTo || c.primitive == LwRecWireDraw::LineTo);
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], double(c.pos[i]));
                hi[i] = std::max(hi[i], double(c.pos[i]));
            }
        }
        if (!frame) continue;
        // Corners (0, 0, 0) and (4, 0, 2) give the middle (2, 0, 1).
        const LwVec3 middle = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
        if (at) *at = middle;
        return Down(ViewEvent(axis, middle, pixel));
    }
    return -1;
}

// Finds buttons by shape alone, for those whose label is not known: every small closed outline of
// four lines in the drawing, given by its middle and in drawing order.
std::vector<LwVec3> LwToolRun::ButtonFrames(int axis, double pixel)
{
    LwRecWireDraw draw;
    draw.access.axis = axis;
    draw.access.pxScale = pixel;
    Draw(draw);
    std::vector<LwVec3> out;
    const auto same = [](const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
    // The size limit grows with the pixel, so a pixel of 0 finds no frames.
    const double most = kButtonFramePixels * pixel;
    for (std::size_t k = 0; k + 8 <= draw.calls.size(); ++k) {
        // Four lines, each a move and a line, the next starting where the last ended, closing.
        bool frame = true;
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (std::size_t j = 0; j < 4 && frame; ++j) {
            const LwRecWireDraw::Call& m = draw.calls[k + 2 * j];
            const LwRecWireDraw::Call& l = draw.calls[k + 2 * j + 1];
            // The remainder wraps the last line round to the first: for j = 3 the index is 8 % 8 =
            // 0, so the fourth line must end exactly where the first began.
            const LwRecWireDraw::Call& next = draw.calls[k + (2 * j + 2) % 8];
            frame = m.primitive == LwRecWireDraw::MoveTo && l.primitive == LwRecWireDraw::LineTo &&
                    !same(m.pos, l.pos) && same(l.pos, next.pos);
            // The move positions suffice for the bounds, as each line's end equals the next move.
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], double(m.pos[i]));
                hi[i] = std::max(hi[i], double(m.pos[i]));
            }
        }
        if (!frame || hi[0] - lo[0] > most || hi[1] - lo[1] > most || hi[2] - lo[2] > most) continue;
        out.push_back({(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2});
        // Together with the loop's own step this skips all eight calls: a frame found at 10
        // resumes at 18. Otherwise an outline drawn twice in a row would match again from its
        // second line.
        k += 7;
    }
    return out;
}

// Presses the frame whose middle is nearest the given point, the first drawn on a tie. There is no
// distance limit, so -1 comes back just when no frame was found.
int LwToolRun::ButtonNear(int axis, const LwVec3& near, double pixel, LwVec3* at)
{
    const std::vector<LwVec3> frames = ButtonFrames(axis, pixel);
    const LwVec3* best = nullptr;
    double bestDist2 = 0.0;
    for (const LwVec3& f : frames) {
        double d2 = 0.0;
        for (int i = 0; i < 3; ++i) d2 += (f[i] - near[i]) * (f[i] - near[i]);
        if (!best || d2 < bestDist2) {
            best = &f;
            bestDist2 = d2;
        }
    }
    if (!best) return -1;
    if (at) *at = *best;
    return Down(ViewEvent(axis, *best, pixel));
}

const char* LwToolRun::Help()
{
    if (!m_active || !m_tool.tool->help) return nullptr;
    calls.push_back("help");
    // The slot wants an event although no mouse is involved, so it gets a Top view at the origin.
    LwToolEvent event = LwEventBuilder::Top({0, 0, 0}, 0.01);
    const char* text = m_tool.tool->help(m_tool.instance, &event);
    returns.push_back(text ? std::string("help ") + text : "help null");
    return text;
}

// Logged among the returns but not among the calls; no Step follows.
int LwToolRun::Dirty()
{
    if (!m_active || !m_tool.tool->dirty) return 0;
    const int answer = m_tool.tool->dirty(m_tool.instance);
    returns.push_back("dirty " + std::to_string(answer));
    return answer;
}

// Leaves no trace in either log.
int LwToolRun::Count()
{
    if (!m_active || !m_tool.tool->count) return 0;
    LwToolEvent event = LwEventBuilder::Top({0, 0, 0}, 0.01);
    return m_tool.tool->count(m_tool.instance, &event);
}

void LwToolRun::Event(int code)
{
    if (!m_active) return;
    // A drop or reset discards the open build before the tool hears of it, even when the tool has
    // no event slot. An activate leaves the build open.
    if (code == kLwToolEventDrop || code == kLwToolEventReset) Rollback();
    if (!m_tool.tool->event) return;
    calls.push_back("event " + std::to_string(code));
    m_tool.tool->event(m_tool.instance, code);
    Step();
}

// Asks the tool what to do after an input and does it. The answer returned is this first one,
// whatever settling hears later.
int LwToolRun::Step()
{
    if (!m_active || !m_tool.test) return 0;
    const int test = m_tool.test(m_tool.instance);
    returns.push_back("test " + std::to_string(test));
    switch (test) {
        case kLwTestUpdate:
            // The old result must be gone before the new one is built, or the tool would build on
            // top of its own output.
            Rollback();
            Build();
            break;
        case kLwTestAccept:
            Commit();
            break;
        case kLwTestClone:
            // Clone keeps the current result and opens another: one commit, then a new build that
            // a later update or reset can discard without touching the kept one.
            Commit();
            Build();
            break;
        default:
            break;
    }
    // Settling makes sense only after a build, and settleRounds of 0 turns it off.
    if (settleRounds > 0 && (test == kLwTestUpdate || test == kLwTestClone)) Settle();
    return test;
}

// Draws and asks again until the tool stops answering update. With settleRounds 3, a tool that
// keeps asking gets three more builds and is counted once as unsettled. The build of the last
// round is not followed by another test.
void LwToolRun::Settle()
{
    // The host redraws after a build and asks again; a draw that keeps asking for an update spins.
    for (int round = 0; round < settleRounds; ++round) {
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        Draw(draw);
        const int again = m_tool.test(m_tool.instance);
        returns.push_back("settle test " + std::to_string(again));
        if (again != kLwTestUpdate) return;
        Rollback();
        Build();
    }
    ++unsettled;
    returns.push_back("unsettled");
}

// Opens a new edit and lets the tool fill it. The count of builds includes those that answer an
// error text.
const char* LwToolRun::Build()
{
    if (!m_active || !m_tool.build) return nullptr;
    calls.push_back("build");
    ++builds;
    // A build replaces the one still open, as an update does.
    Rollback();
    LwMeshEditOp* op = m_host.BeginEdit();
    // The host's build mark is on just while the tool's build runs, so it must be cleared before
    // anything else uses the host.
    m_host.SetBuildEdit(true);
    const char* error = m_tool.build(m_tool.instance, op);
    m_host.SetBuildEdit(false);
    // Set whatever the build answered, since the edit was begun either way and still has to be
    // committed or rolled back.
    m_open = true;
    returns.push_back(error ? std::string("build ") + error : "build null");
    return error;
}

// Does nothing without an open edit, so commits counts edits really kept; Rollback follows the
// same rule for those discarded.
void LwToolRun::Commit()
{
    if (!m_open) return;
    m_host.EndEdit();
    m_open = false;
    ++commits;
}

void LwToolRun::Rollback()
{
    if (!m_open) return;
    m_host.AbortEdit();
    m_open = false;
    ++rollbacks;
}

// Settles the open edit first, then tells the tool. The tool stays active afterwards, and Done is
// still needed to release it.
void LwToolRun::End(bool keep)
{
    if (!m_active) return;
    if (keep) Commit();
    else Rollback();
    if (!m_tool.end) return;
    calls.push_back("end");
    m_tool.end(m_tool.instance, keep ? 1 : 0);
}

void LwToolRun::Done()
{
    if (!m_active) return;
    if (m_tool.tool->done) {
        calls.push_back("done");
        m_tool.tool->done(m_tool.instance);
    }
    // Cleared after the tool's own done, and the forms go after that, so the callback still finds
    // its panel in place.
    m_active = false;
    m_host.DestroyForms(m_firstForm);
    // Later lookups must not use the destroyed panel.
    m_panel = nullptr;
}

// The view name must match exactly; null or an unknown name gives the Top view.
LwToolEvent LwToolRun::At(const char* view, const LwVec3& at, int flags, double pixel)
{
    const std::string v = view ? view : "";
    const int axis = v == "Side" ? kLwAxisSide : v == "Front" ? kLwAxisFront : v == "Perspective" ? -1 : kLwAxisTop;
    LwToolEvent event = ViewEvent(axis, at, pixel);
    event.flags = flags;
    return event;
}

int LwToolRun::Down(const char* view, const LwVec3& at, int flags, double pixel)
{
    return Down(At(view, at, flags, pixel));
}

int LwToolRun::Adjust(const char* view, const LwVec3& at, int i, int flags, double pixel)
{
    return Adjust(At(view, at, flags, pixel), i);
}

namespace {
// Formats a control id for the log, so 255 becomes 0xFF. The longest result, 0x and eight digits,
// fits the buffer with its terminating zero.
std::string Id(std::uint32_t cid)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", cid);
    return text;
}
}  // namespace

// Reads a control's value, opening the panel first if none is known and the tool is active.
// Reading changes nothing, so no Step follows.
void* LwToolRun::Get(std::uint32_t cid)
{
    LwHostForm* form = m_host.FormOf(m_panel);
    if (!form && m_active) form = Panel();
    void* value = form ? form->Get(cid) : nullptr;
    returns.push_back("get " + Id(cid) + (value ? " value" : " null"));
    return value;
}

int LwToolRun::Set(std::uint32_t cid, void* value)
{
    LwHostForm* form = m_host.FormOf(m_panel);
    if (!form && m_active) form = Panel();
    const int answer = form ? form->Set(cid, value) : 0;
    returns.push_back("set " + Id(cid) + " " + std::to_string(answer));
    // The tool is asked for a new build only if the form took the value; a refused set leaves the
    // open edit alone.
    if (answer) Step();
    return answer;
}

bool LwToolRun::Press(std::uint32_t cid)
{
    LwHostForm* form = m_host.FormOf(m_panel);
    if (!form && m_active) form = Panel();
    const bool pressed = form && form->Press(cid);
    returns.push_back("press " + Id(cid) + (pressed ? " 1" : " 0"));
    if (pressed) Step();
    return pressed;
}

// Runs a command rather than an interactive tool: the function gets the host's command record in
// place of the tool record. The active flag and the tool record stay untouched, so the answer is
// the sole result kept here.
int LwToolRun::Command(LwActivateFunc activate, int version)
{
    if (!activate) return 1;
    m_host.MakeCurrent();
    calls.push_back("command");
    const int answer = activate(version, &LwHost::Global, m_host.Command(), nullptr);
    returns.push_back("command " + std::to_string(answer));
    return answer;
}

int LwToolRun::Command(const char* serverName, int version)
{
    const LwServerRecord* s = m_host.Servers();
    for (int i = 0; s && serverName && i < m_host.ServerCount(); ++i)
        if (s[i].name && std::strcmp(s[i].name, serverName) == 0) return Command(s[i].activate, version);
    return -1;
}
