// LwToolRun: one interactive tool run in the stand-in Modeler, as a user drives it: the
// activation (by server name or function, version 4), the panel, scripted downs, drags and ups
// at world points of a view (LwEventBuilder), drawing into a recording wire draw, help, the tool
// events, and the host's answer to the test value after each callback (the build rules in the
// README). Done destroys the forms the tool made. Every callback is logged by name in calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwTool.h"
#include "standins/lightwave/LwToolHost.h"

class LwToolRun {
public:
    explicit LwToolRun(LwHost& host) : m_host(host) {}
    // Ends (without keep) and finishes a run still active.
    ~LwToolRun();
    LwToolRun(const LwToolRun&) = delete;
    LwToolRun& operator=(const LwToolRun&) = delete;

    // The activation's answer; a tool that answers 0 with its callbacks filled is active.
    int Activate(LwActivateFunc activate, int version = 4);
    // The module's server of that name (-1 when there is none).
    int Activate(const char* serverName, int version = 4);
    bool IsActive() const { return m_active; }
    LwMeshEditTool& Tool() { return m_tool; }

    // The panel slot: its form (null without a slot or when the tool made none).
    LwHostForm* Panel();
    // The mouse: the down's answer; the drag of handle i; the up. Each then applies the test rule.
    int Down(LwToolEvent event);
    int Adjust(LwToolEvent event, int i = 0);
    void Up(LwToolEvent event);
    // The mouse moved (the tool's move slot), then the test rule.
    void Move(LwToolEvent event);
    // Down at from, drag to each point, up, in one view (axis 0 to 2, or -1 for the perspective
    // camera looking along -Z from (0, 0, 10)). The drag events carry their movement from the down.
    // Each drag event goes to adjust, with the index of the handle under the mouse after the down
    // (HandleAt), and to move, for the slots the tool has.
    void Drag(int axis, const LwVec3& from, const std::vector<LwVec3>& to, double pixel = 0.01);
    // The handle under event's mouse: of the count handles with a priority above 0 the nearest
    // across the view within kHandleGripPixels (the first of equals); 0 without one or without
    // count and handle slots.
    int HandleAt(LwToolEvent& event);
    static constexpr double kHandleGripPixels = 15.0;
    // The same through the move slot (tools that follow the mouse without handles).
    void DragMove(int axis, const LwVec3& from, const std::vector<LwVec3>& to, double pixel = 0.01);
    static LwToolEvent ViewEvent(int axis, const LwVec3& at, double pixel);
    void Draw(LwRecWireDraw& draw);
    // A click on the viewport button labelled label as the tool draws it in the view (axis,
    // pixel): the frame drawn before the label, a down at its middle (on a 30-pixel grid cell, it
    // lies inside the smallest button), then the test rule. The down's answer; -1 when no drawn
    // button has that label. at, when given, receives the clicked world point.
    int Button(int axis, const std::string& label, double pixel = 0.01, LwVec3* at = nullptr);
    // The middles of the drawn button frames (four lines closing a square of at most
    // kButtonFramePixels a side, as labelled and glyph buttons have) in draw order, and a click on
    // the one nearest to near (the down's answer; -1 when none is drawn).
    std::vector<LwVec3> ButtonFrames(int axis, double pixel = 0.01);
    int ButtonNear(int axis, const LwVec3& near, double pixel = 0.01, LwVec3* at = nullptr);
    static constexpr double kButtonFramePixels = 40.0;
    const char* Help();
    int Dirty();
    int Count();
    // The host's tool events: 0 drop and 1 reset also roll the uncommitted build back.
    void Event(int code);
    // Asks test and applies the rule for its answer; the answer. With settleRounds above 0 a
    // build is followed by a draw (Top view) and test again, rebuilding on 1, at most that many
    // rounds; a run still asking after them counts in unsettled (a tool that never settles).
    int Step();
    int settleRounds = 0;
    int unsettled = 0;
    // The build callback with a fresh edit of the current mesh (an uncommitted build is rolled
    // back first); its error text.
    const char* Build();
    // The end callback; keep commits, otherwise the uncommitted build is rolled back.
    void End(bool keep);
    // The done callback, then the tool's forms are destroyed.
    void Done();

    // ---- the driver's by-name steps: each logs "what → answer" in returns ----
    // A tool event at a world point of a named view ("Side", "Top", "Front", "Perspective"; an
    // unknown name is Top) with the flags.
    static LwToolEvent At(const char* view, const LwVec3& at, int flags = 0, double pixel = 0.01);
    int Down(const char* view, const LwVec3& at, int flags = 0, double pixel = 0.01);
    int Adjust(const char* view, const LwVec3& at, int i, int flags = 0, double pixel = 0.01);
    // The panel's form (made by Panel() first when there is none yet): get, set, button press.
    void* Get(std::uint32_t cid);
    int Set(std::uint32_t cid, void* value);
    bool Press(std::uint32_t cid);
    // A command of the module (by server name or function) with the host's command record; the
    // activation's answer (-1 for no such server). A command leaves no run active.
    int Command(const char* serverName, int version = kLwCommandSequenceVersion);
    int Command(LwActivateFunc activate, int version = kLwCommandSequenceVersion);
    std::vector<std::string> returns;

    std::vector<std::string> calls;
    // Builds made, committed and rolled back.
    int builds = 0, commits = 0, rollbacks = 0;

private:
    void Commit();
    void Rollback();
    void Settle();

    LwHost& m_host;
    LwMeshEditTool m_tool{};
    bool m_active = false;
    bool m_open = false;  // an uncommitted build
    int m_firstForm = 0;
    LwXPanel* m_panel = nullptr;
};
