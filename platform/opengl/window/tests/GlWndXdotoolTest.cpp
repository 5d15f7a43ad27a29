// A visible window driven from outside by xdotool (XTest input through the X server): a click and
// typing reach an edit bound to a string cell through GLFW's real callbacks. Every wait polls
// with a deadline, so a loaded machine only makes it slower.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "GlWndFixture.h"
#include "XWindowProps.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/UiEdit.h"

extern char** environ;

namespace {

// A window that keeps the kinds its pumps queue (each frame pumps, then drains the queue).
class KeptKindsWindow : public GlWndGx {
public:
    explicit KeptKindsWindow(const GateKey& key) : GlWndGx(key) {}
    void ProcessSystemEvents() override
    {
        const int before = EventsCount();
        GlWndGx::ProcessSystemEvents();
        for (int i = before; i < EventsCount(); ++i) kinds.push_back(EventM(i)->m_kind);
    }
    std::vector<int> kinds;
};

class EditSource : public HCell {
public:
    EditSource() { AddValueTag("Str", new StringCell()); }
    Tag& Str() const { return *TagValueAt(0); }
    std::string Text() const { return static_cast<const StringCell*>(Str().Value())->Text(); }
};

double Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs frames until done() or the deadline; whether done() came.
bool FramesUntil(WndGx& w, const std::function<bool()>& done, double seconds)
{
    const double end = Seconds() + seconds;
    while (!done()) {
        if (Seconds() > end) return false;
        w.Frame();
        usleep(5000);
    }
    return true;
}

// Runs xdotool with the arguments, framing the window while it runs; its exit status, or -1.
int Xdotool(WndGx& w, std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    const double end = Seconds() + 60;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 || Seconds() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        w.Frame();
        usleep(5000);
    }
}

}  // namespace

TEST_F(GlWndTest, XdotoolClicksAndTypesIntoAnEditBoundToAStringCell)
{
    SysIO::SetTicksSource(nullptr);  // real clicks on the real clock
    auto* w = new KeptKindsWindow(HddGateKey(MainWindowCell::kMainWindowPath));
    ASSERT_TRUE(w->Create(Vec2<int>(40, 40), Vec2<int>(200, 40), false, "xdotool"));
    w->ConnectAdd(new UiRoot());
    w->ProcessIni();
    auto* edit = new UiEdit(e_UiBoxSize(e_UiBoxSize::Fill), fc_UiEditStyle(0));
    w->UiRootM()->ConnectAdd(edit);
    EditSource src;
    edit->IniExTag(src.Str());

    ASSERT_TRUE(FramesUntil(
        *w, [&] { return XViewable(w->GlfwWindow()); }, 30))
        << "the window was never mapped";
    const std::string id = std::to_string(XWindowId(w->GlfwWindow()));
    ASSERT_EQ(Xdotool(*w, {"mousemove", "--window", id, "60", "20", "click", "1"}), 0) << "is xdotool installed?";
    ASSERT_TRUE(FramesUntil(
        *w, [&] { return edit->m_edit_state == UiEdit::kEditing; }, 30))
        << "no click arrived";
    ASSERT_EQ(Xdotool(*w, {"type", "--delay", "30", "abc"}), 0);
    ASSERT_TRUE(FramesUntil(
        *w, [&] { return src.Text() == "abc"; }, 30))
        << "typed: " << src.Text();
    ASSERT_EQ(Xdotool(*w, {"key", "BackSpace"}), 0);
    EXPECT_TRUE(FramesUntil(
        *w, [&] { return src.Text() == "ab"; }, 30))
        << "left: " << src.Text();

    for (int kind : {1, 2, 17, 20, 18})
        EXPECT_NE(std::find(w->kinds.begin(), w->kinds.end(), kind), w->kinds.end()) << "no event of kind " << kind;
}
