// maxhost's scripts: the parser and the user's steps over the loaded plug-in.
#include "standins/max/host/MaxHostScript.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "standins/max/MaxMouse.h"
#include "standins/max/MaxParamBlock.h"
#include "standins/max/MaxPlugin.h"
#include "standins/max/MaxScript.h"
#include "standins/max/MaxSim.h"
#include "standins/max/MaxToolbarUi.h"
#include "standins/max/MaxView.h"
#include "standins/max/host/MaxHost.h"

namespace {

// Turns a text script into a list of steps and plays them against the loaded plug-in as a user
// would. The whole text is parsed before anything runs, so a typing error on the last line leaves
// the scene untouched. The run keeps one Session holding the open object, its node, the mouse
// point count and the open utility; Step dispatches on a step's kind and the handlers read and
// change that Session. A handler prints its result on success, or fills why and returns false,
// which ends the run. Whatever is still open then gets closed, after a failure too.
struct MouseVerb {
    const char* name;
    int message;
    int flags;
};
// Press and release send the same message and differ only in the button flag, so a call-back tells
// them apart by flags or by the point number.
constexpr MouseVerb kMouseVerbs[] = {
    {"press", MOUSE_POINT, MOUSE_LBUTTON}, {"release", MOUSE_POINT, 0},        {"drag", MOUSE_MOVE, MOUSE_LBUTTON},
    {"move", MOUSE_FREEMOVE, 0},           {"rightclick", MOUSE_PROPCLICK, 0}, {"dblclick", MOUSE_DBLCLICK, 0},
};

// A coordinate: finite and within a million units (the window's pixels stay in range).
bool Coordinate(std::istringstream& row, double& v)
{
    // The word is taken whole and then converted, so that "12abc" is refused rather than read as
    // 12 with "abc" left for the next read. The limit also protects Pixel: 1e6 units times 50 is
    // 5e7, well within int.
    std::string word;
    if (!(row >> word)) return false;
    char* end = nullptr;
    v = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v) && std::fabs(v) <= 1e6;
}

// A decimal integer word of int range.
bool IntegerWord(const std::string& word, int& v)
{
    // v is written only on success, so a caller's default survives a bad word. errno has to be
    // cleared first, because strtol sets it on overflow but does not reset it. The INT_MIN and
    // INT_MAX tests matter where long is wider than int; where both have 32 bits, ERANGE catches
    // the overflow.
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || !end || *end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
    v = int(n);
    return true;
}

// Tries three tables in turn: verbs with a fixed word count, verbs with a range of counts, and
// mouse verbs with two coordinates. A blank or comment-only line is a success with empty set, and
// the step is then not to be used. On false, why holds the reason without the line number, which
// the caller adds.
bool ParseLine(const std::string& line, MaxHostStep& step, bool& empty, std::string& why)
{
    // Without a '#', find gives npos and substr keeps the whole line. A '#' cuts the line wherever
    // it stands, so file and node names cannot contain one.
    std::istringstream row(line.substr(0, line.find('#')));
    std::string verb;
    empty = !(row >> verb);
    if (empty) return true;
    const struct {
        const char* name;
        MaxHostStep::Kind kind;
        std::size_t words;
    } plain[] = {
        {"create", MaxHostStep::kCreate, 2}, {"edit", MaxHostStep::kEdit, 1},   {"end", MaxHostStep::kEnd, 0},
        {"nodes", MaxHostStep::kNodes, 0},   {"obj", MaxHostStep::kObj, 2},     {"save", MaxHostStep::kSave, 1},
        {"load", MaxHostStep::kLoad, 1},     {"reset", MaxHostStep::kReset, 0}, {"draw", MaxHostStep::kDraw, 1},
        {"select", MaxHostStep::kSelect, 1}, {"where", MaxHostStep::kWhere, 1}, {"items", MaxHostStep::kItems, 2}};
    for (const auto& p : plain) {
        if (verb != p.name) continue;
        step.kind = p.kind;
        std::string word;
        while (step.words.size() < p.words && row >> word) step.words.push_back(word);
        // The loop tests the count before it reads, so a surplus word is still in the stream and
        // the extra read here finds it. "edit A B" stores A, then reads B and fails; "create Box"
        // stops at one word and fails on the count.
        if (step.words.size() != p.words || row >> word) {
            why = verb + " takes " + std::to_string(p.words) + " words";
            return false;
        }
        return true;
    }
    // The verbs of a varying word count: at least min, at most max words.
    const struct {
        const char* name;
        MaxHostStep::Kind kind;
        std::size_t min, max;
        const char* takes;
    } varying[] = {{"set", MaxHostStep::kSet, 2, 64, "a parameter and a value"},
                   {"params", MaxHostStep::kParams, 0, 0, "0 words"},
                   {"call", MaxHostStep::kCall, 1, 64, "a function and at most 63 arguments"},
                   {"toolbar", MaxHostStep::kToolbar, 1, 2, "a button id and a position (integers)"}};
    // Here the loop may read one word more than max, and that extra word is what shows the excess:
    // "params x" stores one word against a max of 0 and fails.
    for (const auto& v : varying) {
        if (verb != v.name) continue;
        step.kind = v.kind;
        std::string word;
        while (step.words.size() <= v.max && row >> word) step.words.push_back(word);
        bool ok = step.words.size() >= v.min && step.words.size() <= v.max;
        // Toolbar words must be plain digits, so "-1" is refused and Toolbar can use -1 for "no
        // position given". IntegerWord then refuses digits beyond int range.
        for (std::size_t i = 0; ok && v.kind == MaxHostStep::kToolbar && i < step.words.size(); ++i) {
            int n = 0;
            ok = step.words[i].find_first_not_of("0123456789") == std::string::npos && IntegerWord(step.words[i], n);
        }
        if (!ok) {
            why = verb + " takes " + v.takes;
            step.words.clear();
            return false;
        }
        return true;
    }
    for (const MouseVerb& m : kMouseVerbs) {
        if (verb != m.name) continue;
        step.kind = MaxHostStep::kMouse;
        step.message = m.message;
        step.flags = m.flags;
        std::string rest;
        // The last read must fail: a third word after X and Y makes the line an error.
        if (!Coordinate(row, step.x) || !Coordinate(row, step.y) || row >> rest) {
            why = verb + " takes a point X Y (numbers within 1e6)";
            return false;
        }
        return true;
    }
    why = "unknown step " + verb;
    return false;
}

// The top view: 50 pixels a unit around the window's centre.
IPoint2 Pixel(double x, double y) { return IPoint2{int(std::lround(320 + 50 * x)), int(std::lround(240 - 50 * y))}; }

// The first node with exactly this name wins, case included; null when there is none.
INode* NodeNamed(const std::string& name)
{
    for (INode* n : MaxHost::Nodes())
        if (MaxHost::Utf8(n->GetName()) == name) return n;
    return nullptr;
}

// Works byte by byte and keeps only ASCII: a character of two UTF-8 bytes becomes two question
// marks. The unsigned loop variable keeps high bytes from turning negative and passing the test
// against 0x80.
std::wstring Wide(const std::string& utf8)
{
    std::wstring out;
    for (unsigned char c : utf8) out += wchar_t(c < 0x80 ? c : L'?');
    return out;
}

// What the user works on: the object whose parameters are open, its node, how it is driven.
struct Session {
    // The view and its window handle form a pair that RunMaxHostScript registers, so code that is
    // given only the handle can be led to this view.
    ViewExp view;
    HWND window = reinterpret_cast<HWND>(0x51);
    // object and node are set together and cleared together. A null object means that no creation
    // or edit is open, and creating has a meaning only while object is set.
    Object* object = nullptr;
    INode* node = nullptr;
    bool creating = false;
    // Number of MOUSE_POINT messages sent since the last create or edit began, passed to the
    // call-backs as the point number.
    int point = 0;
    // The utility open in the utility panel.
    UtilityPanel utilities{GetCOREInterface()};
    // Held by the session from the click that opens it until CloseUtility deletes it. It can be
    // open beside an object, since create and edit do not check for it.
    UtilityObj* utility = nullptr;
};

// BeginEditParams and EndEditParams both get their interface from here, so an object sees the same
// one at opening and closing.
IObjParam* Ip() { return static_cast<IObjParam*>(GetCOREInterface()); }

// ---- parameters on the rollouts ----

bool SameName(const std::string& a, const std::string& b)
{
    // The casts to unsigned char are needed because tolower is undefined for negative values other
    // than EOF, which a plain char above 0x7F may give.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Finds the class by both its ids, as a class id is compared within its super class. Null for a
// null object, for a class the host does not list, and for a descriptor that is not a ClassDesc2
// and so has no parameter block descriptions to read.
ClassDesc2* DescriptorOf(MaxHost& host, Object* obj)
{
    for (int i = 0; obj && i < host.NumberClasses(); ++i)
        if (ClassDesc* c = host.ClassDescAt(i);
            c && c->ClassID() == obj->ClassID() && c->SuperClassID() == obj->SuperClassID())
            return dynamic_cast<ClassDesc2*>(c);
    return nullptr;
}

// Where a parameter is shown: its rollout page and the control the description's user interface
// part names (kind: TYPE_SPINNER, TYPE_RADIO, TYPE_SINGLECHEKBOX; -1 none), with its items.
struct ParamPlace {
    // page stays null while the rollout is closed. items holds the control ids to act on: one for
    // a spinner or check box, one per button for a radio. control differs from -1 only when items
    // is not empty, so users of a place with a control may read items[0].
    int id = 0;
    std::string name;
    HWND page = nullptr;
    int control = -1;
    std::vector<int> items;
};

// A missing argument and one that is not an integer both give -1, which lets PlacesOf look past
// the end of a short argument list without bounds checks of its own.
long long IntArg(const PBArgs& args, std::size_t i)
{
    return i < args.size() && args[i].kind == PBArg::kInt ? args[i].IntValue() : -1;
}

// Reads each parameter's raw argument list and looks up its rollout page anew on every call, so
// the result reflects which rollouts are open now and should not be kept across steps.
std::vector<ParamPlace> PlacesOf(const ClassDesc2& cd)
{
    std::vector<ParamPlace> out;
    // Pages are numbered through all the blocks in order. If the first block has two maps, they
    // are pages 0 and 1, and the second block's first map is page 2.
    int pageBase = 0;
    for (int k = 0; k < cd.NumParamBlockDescs(); ++k) {
        const ParamBlockDesc2* d = cd.GetParamBlockDesc(k);
        if (!d) continue;
        for (const ParamBlockDesc2::ParamDef& p : d->Params()) {
            ParamPlace place;
            place.id = p.id;
            place.name = p.args.empty() || p.args[0].kind != PBArg::kText
                             ? std::string()
                             : MaxHost::Utf8(p.args[0].TextValue().c_str());
            // Finds the p_ui tag; what follows is read relative to it: +1 the map id, +2 the
            // control type, then arguments that depend on the type. Without the tag ui equals the
            // argument count, the reads give -1, and the parameter ends up with no page and no
            // control.
            std::size_t ui = 0;
            while (ui < p.args.size() && IntArg(p.args, ui) != p_ui) ++ui;
            const long long map = IntArg(p.args, ui + 1), control = IntArg(p.args, ui + 2);
            for (std::size_t m = 0; ui < p.args.size() && m < d->map_specs.size(); ++m)
                if (d->map_specs[m].map_id == map) place.page = cd.OpenPage(pageBase + int(m));
            // A spinner's arguments from +3 are the edit type, the edit field's id and the
            // spinner's id, so the id wanted is at +5.
            if (control == TYPE_SPINNER && IntArg(p.args, ui + 5) >= 0) {
                place.items = {int(IntArg(p.args, ui + 5))};
            } else if (control == TYPE_RADIO) {
                // A radio gives its button count at +3 and the ids from +4. With a count of 3, the
                // ids at +4, +5 and +6 become items 0, 1 and 2. The loop ends early at a missing
                // or negative id and takes at most 64.
                const long long n = IntArg(p.args, ui + 3);
                for (long long i = 0; i < n && i < 64 && IntArg(p.args, ui + 4 + std::size_t(i)) >= 0; ++i)
                    place.items.push_back(int(IntArg(p.args, ui + 4 + std::size_t(i))));
            } else if (control == TYPE_SINGLECHEKBOX && IntArg(p.args, ui + 3) >= 0) {
                place.items = {int(IntArg(p.args, ui + 3))};
            }
            // A control type without usable ids is left at -1, so it counts as having no control.
            if (!place.items.empty()) place.control = int(control);
            out.push_back(place);
        }
        // Counted even when no parameter uses the maps, because the pages of later blocks depend
        // on it.
        pageBase += int(d->map_specs.size());
    }
    return out;
}

const char* ControlName(int control)
{
    switch (control) {
        case TYPE_SPINNER:
            return "spinner";
        case TYPE_RADIO:
            return "radio";
        case TYPE_SINGLECHEKBOX:
            return "check";
        default:
            return "none";
    }
}

// A new object of the descriptor's class in a new node of the name, its creation opened.
bool StartCreation(Session& s, ClassDesc* cd, const std::string& name)
{
    // Create returns a void pointer, which dynamic_cast does not accept, so it goes through
    // Animatable first; this relies on the descriptor returning its object as an Animatable. If no
    // Object comes out, false is returned and the session is unchanged.
    void* made = cd ? cd->Create(FALSE) : nullptr;
    Object* obj = made ? dynamic_cast<Object*>(static_cast<Animatable*>(made)) : nullptr;
    if (!obj) return false;
    s.node = GetCOREInterface()->CreateObjectNode(obj);
    s.node->SetName(Wide(name).c_str());
    // The session is complete before BeginEditParams runs, and point restarts at 0 so the new
    // object's call-back sees its first click as point 0.
    s.object = obj;
    s.creating = true;
    s.point = 0;
    obj->BeginEditParams(Ip(), BEGIN_EDIT_CREATE, nullptr);
    return true;
}

// The class name must match exactly, case included, and the first match is taken. An unknown name
// leaves cd null, so StartCreation fails and gives the same message as a class that makes no
// Object.
bool Create(MaxHost& host, Session& s, const MaxHostStep& step, std::string& why)
{
    ClassDesc* cd = nullptr;
    for (int i = 0; i < host.NumberClasses() && !cd; ++i)
        if (ClassDesc* c = host.ClassDescAt(i); c && MaxHost::Utf8(c->ClassName()) == step.words[0]) cd = c;
    if (!StartCreation(s, cd, step.words[1])) {
        why = "no object class " + step.words[0];
        return false;
    }
    std::printf("create %s %s\n", step.words[0].c_str(), step.words[1].c_str());
    return true;
}

bool SetParam(MaxHost& host, Session& s, const MaxHostStep& step, std::string& why)
{
    // The last word is the value and the words before it are the name, joined by single spaces:
    // "set Inner Radius 5" gives the name "Inner Radius" and the value "5". A value can therefore
    // not contain a space.
    std::string name = step.words[0];
    for (std::size_t i = 1; i + 1 < step.words.size(); ++i) name += " " + step.words[i];
    const std::string& value = step.words.back();
    ClassDesc2* cd = s.object ? DescriptorOf(host, s.object) : nullptr;
    const maxsim::ImageControls* hand = host.Controls();
    if (!cd || !hand) {
        why = s.object ? "the object shows no rollouts" : "no object is open";
        return false;
    }
    const ParamPlace* found = nullptr;
    // Must outlive found, which points into it.
    const std::vector<ParamPlace> places = PlacesOf(*cd);
    // Several parameters may share a name. The first one with a control is kept; a match without a
    // control is held only until a later match replaces it.
    for (const ParamPlace& p : places)
        if (SameName(p.name, name) && (!found || found->control == -1)) found = &p;
    // A parameter without a name is given by its id.
    int id = -1;
    // Ids are tried only when no name matched, so a parameter actually named "3" wins over the one
    // with id 3.
    for (const ParamPlace& p : places)
        if (!found && IntegerWord(name, id) && p.id == id) found = &p;
    if (!found || found->control == -1 || !found->page) {
        // Three separate reasons: nothing matched, the control exists but its rollout page is not
        // open, or the page is open but the parameter has no control.
        why = !found ? "no parameter " + name : found->page ? name + " has no control" : name + "'s rollout is closed";
        return false;
    }
    int n = 0;
    bool ok = false;
    if (found->control == TYPE_SPINNER) {
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // The 1e30 limit keeps the conversion to float in range, as float ends near 3.4e38.
        ok = end && *end == '\0' && std::isfinite(v) && std::fabs(v) <= 1e30 &&
             hand->spin(found->page, found->items[0], float(v));
    } else if (found->control == TYPE_RADIO) {
        // The value is an index into the buttons, not a control id: 1 clicks the second button,
        // and with three buttons 3 is refused.
        ok = IntegerWord(value, n) && n >= 0 && n < int(found->items.size()) &&
             hand->click(found->page, found->items[std::size_t(n)]);
    } else if (IntegerWord(value, n) && (n == 0 || n == 1)) {
        // A click toggles the box, so it is sent only when the present state differs from the
        // wanted one; an already correct box counts as success.
        ok = hand->checked(found->page, found->items[0]) == (n == 1) || hand->click(found->page, found->items[0]);
    }
    if (!ok) {
        why = "the " + std::string(ControlName(found->control)) + " of " + name + " does not take " + value;
        return false;
    }
    std::printf("set %s %s\n", name.c_str(), value.c_str());
    return true;
}

// Parameters without a control are left out. A radio's line also gives its number of buttons, so
// the values set accepts run from 0 to one less.
bool Params(MaxHost& host, Session& s, std::string& why)
{
    ClassDesc2* cd = s.object ? DescriptorOf(host, s.object) : nullptr;
    if (!cd) {
        why = s.object ? "the object has no descriptions" : "no object is open";
        return false;
    }
    for (const ParamPlace& p : PlacesOf(*cd)) {
        if (p.control == -1) continue;
        std::printf("param %d %s: %s", p.id, p.name.c_str(), ControlName(p.control));
        if (p.control == TYPE_RADIO) std::printf(" %zu", p.items.size());
        std::printf("%s\n", p.page ? "" : " (closed)");
    }
    return true;
}

// A script value's text.
std::string TextOf(Value* v)
{
    // The name ok here is the script language's own value, recognised by its address before any
    // conversion to text. A null value gives empty text.
    if (v == ok) return "ok";
    return v ? MaxHost::Utf8(v->to_string()) : std::string();
}

// A script error or a wrong argument count is printed as the call's outcome and the step succeeds,
// so a script can exercise failing calls on purpose. Only a name that gives no answer at all stops
// the run.
bool Call(const MaxHostStep& step, std::string& why)
{
    // held owns the argument values and args lists their addresses. The values are separate heap
    // objects, so the addresses stay good when held grows, and held lives until the answer has
    // been printed, which matters if a function returns one of its arguments.
    std::vector<std::unique_ptr<Value>> held;
    std::vector<Value*> args;
    for (std::size_t i = 1; i < step.words.size(); ++i) {
        int n = 0;
        if (IntegerWord(step.words[i], n)) held.push_back(std::make_unique<::Integer>(n));
        else held.push_back(std::make_unique<String>(Wide(step.words[i]).c_str()));
        args.push_back(held.back().get());
    }
    Value* answer = nullptr;
    try {
        answer = maxsim::CallPrimitive(Wide(step.words[0]).c_str(), args.data(), int(args.size()));
    } catch (const ArgCountError& e) {
        std::printf("call %s: argument count error (%d wanted, %d given)\n", step.words[0].c_str(), e.Wanted(),
                    e.Given());
        return true;
    } catch (const MAXScriptException&) {
        std::printf("call %s: error\n", step.words[0].c_str());
        return true;
    }
    if (!answer) {
        why = "no function " + step.words[0];
        return false;
    }
    std::printf("call %s: %s\n", step.words[0].c_str(), TextOf(answer).c_str());
    return true;
}

// The docking host of the plug-in's toolbar: the last tool bar the main window holds.
MaxSDK::QmaxDockingWinHost* ToolbarHost()
{
    // Null when there is no main window, no tool bar or no bar in the last entry. The cast below
    // is unchecked, so the last bar must be one whose widget is a docking host.
    QMainWindow* main = GetCOREInterface()->GetQmaxMainWindow();
    if (!main || main->ToolBars().empty()) return nullptr;
    QToolBar* bar = main->ToolBars().back().bar;
    // The plug-in's bars hold their docking host as their widget.
    return bar ? static_cast<MaxSDK::QmaxDockingWinHost*>(bar->widget()) : nullptr;
}

bool Toolbar(MaxHost& host, Session& s, const MaxHostStep& step, std::string& why)
{
    // The parser has already checked both words, so the results of IntegerWord are not tested.
    // position stays -1 when no second word was given, and the fly-off is then left alone.
    int id = 0, position = -1;
    IntegerWord(step.words[0], id);
    if (step.words.size() > 1) IntegerWord(step.words[1], position);
    MaxSDK::QmaxDockingWinHost* dock = ToolbarHost();
    if (!dock || !dock->hostedWindow()) {
        why = "no toolbar is open";
        return false;
    }
    // A click may start a creation or open a utility, and either would overwrite the session's
    // pointer to what is open now.
    if (s.object || s.utility) {
        why = "an object or a utility is open; end it first";
        return false;
    }
    // The fly-off is set before the command is sent, since the click is meant to act on the chosen
    // position.
    if (position >= 0 && (!host.Controls() || !host.Controls()->flyOff(dock->hostedWindow(), id, position))) {
        why = "button " + step.words[0] + " has no fly-off position " + step.words[1];
        return false;
    }
    // The command's result tells only whether it was handled. What it did is seen by comparing
    // these counts with those after the click, so they must be read before SendNative.
    const int creations = maxsim::CreationStarts(), utilities = maxsim::UtilityOpens();
    long result = 0;
    // In WM_COMMAND the low word of WPARAM is the control's id and the high word the notification
    // code; the mask leaves that code 0, which means a click.
    const bool handled = dock->SendNative(WM_COMMAND, WPARAM(id & 0xFFFF), 0, &result);
    std::printf("toolbar %d: %s\n", id, handled ? "handled" : "not handled");
    if (maxsim::CreationStarts() != creations) {
        // The host names a new node after its object's class with a number.
        ClassDesc* cd = maxsim::CreationStartedFrom();
        const std::string base = cd ? MaxHost::Utf8(cd->ClassName()) : std::string();
        int number = 1;
        // Counts the nodes whose names begin with the class name and starts from 1: with Box001
        // and Box002 present the new node is Box003. It is a prefix test, so a node named BoxLid
        // counts too. This has to come before StartCreation, which adds the new node.
        for (INode* n : MaxHost::Nodes())
            if (MaxHost::Utf8(n->GetName()).rfind(base, 0) == 0) ++number;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%03d", number);
        if (!StartCreation(s, cd, base + suffix)) {
            why = "the started creation makes no object";
            return false;
        }
        std::printf("create %s %s\n", base.c_str(), (base + suffix).c_str());
    }
    if (maxsim::UtilityOpens() != utilities) {
        ClassDesc* cd = maxsim::OpenedUtility();
        void* made = cd ? cd->Create(FALSE) : nullptr;
        s.utility = static_cast<UtilityObj*>(made);
        if (!s.utility) {
            why = "the opened utility makes no utility object";
            return false;
        }
        // The panel is given the utility only after the null check; from here CloseUtility is what
        // releases it.
        s.utilities.Open(s.utility);
        std::printf("utility %s\n", MaxHost::Utf8(cd->ClassName()).c_str());
    }
    return true;
}

// A creation in progress takes the mouse first; otherwise the current command mode does, whether
// or not an object is being edited. The call-back's answer is only printed, so a creation that
// reports itself finished stays open until an end step.
bool Mouse(Session& s, const MaxHostStep& step, std::string& why)
{
    const IPoint2 m = Pixel(step.x, step.y);
    int answer = 0;
    if (s.object && s.creating) {
        CreateMouseCallBack* cb = s.object->GetCreateMouseCallBack();
        if (!cb) {
            why = "the object has no create call-back";
            return false;
        }
        // The call-back may change the matrix in place, so the node's transform is passed in and
        // written back afterwards; without the write the node would stay where it was.
        Matrix3 mat = s.node->GetNodeTM(GetCOREInterface()->GetTime());
        answer = cb->proc(&s.view, step.message, s.point, step.flags, m, mat);
        s.node->SetNodeTM(GetCOREInterface()->GetTime(), mat);
    } else if (CommandMode* mode = GetCOREInterface()->Mode()) {
        int points = 0;
        MouseCallBack* cb = mode->MouseProc(&points);
        if (!cb) {
            why = "the command mode has no call-back";
            return false;
        }
        answer = cb->proc(s.window, step.message, s.point, step.flags, m);
    } else {
        why = "nothing takes the mouse";
        return false;
    }
    // Counted after the call, so a press is sent as point 0, the drag after it as point 1, its
    // release also as point 1, and a later move as point 2.
    if (step.message == MOUSE_POINT) ++s.point;
    std::printf("mouse %d %d at %d %d: %d\n", step.message, step.flags, int(m.x), int(m.y), answer);
    return true;
}

// The utility closed in the panel; the host lets it go.
void CloseUtility(Session& s)
{
    // Does nothing when no utility is open, so the end of a run can call it unconditionally. The
    // panel closes the utility before it is deleted, because it still needs the living object to
    // do so.
    if (!s.utility) return;
    s.utilities.CloseUtility();
    s.utility->DeleteThis();
    s.utility = nullptr;
}

// On false the caller stops the run and reports why, so a case that fails must have filled it.
bool Step(MaxHost& host, Session& s, const MaxHostStep& step, std::string& why)
{
    switch (step.kind) {
        case MaxHostStep::kCreate:
            if (s.object) {
                why = "an object is open; end it first";
                return false;
            }
            return Create(host, s, step, why);
        case MaxHostStep::kEdit: {
            INode* node = NodeNamed(step.words[0]);
            Object* obj = node ? node->GetObjectRef() : nullptr;
            if (s.object || !obj) {
                why = s.object ? "an object is open; end it first" : "no node " + step.words[0];
                return false;
            }
            s.object = obj;
            s.node = node;
            s.creating = false;
            s.point = 0;
            // The flags are 0 here, where StartCreation passes BEGIN_EDIT_CREATE; with creating
            // false, mouse steps go to the command mode.
            obj->BeginEditParams(Ip(), 0, nullptr);
            std::printf("edit %s\n", step.words[0].c_str());
            return true;
        }
        case MaxHostStep::kEnd:
            // An open object is closed before an open utility, so with both open it takes two end
            // steps to close them.
            if (!s.object && s.utility) {
                CloseUtility(s);
                std::printf("end\n");
                return true;
            }
            if (!s.object) {
                why = "nothing is open";
                return false;
            }
            s.object->EndEditParams(Ip(), 0, nullptr);
            s.object = nullptr;
            s.node = nullptr;
            std::printf("end\n");
            return true;
        case MaxHostStep::kMouse:
            return Mouse(s, step, why);
        case MaxHostStep::kNodes:
            for (INode* n : MaxHost::Nodes()) {
                int faces = 0;
                // Faces are counted as lines starting with "f " in the mesh's OBJ text. Moving at
                // one past each match keeps the search from finding the same line again.
                for (std::size_t at = 0; (at = MaxHost::NodeObj(n).find("\nf ", at)) != std::string::npos; ++at)
                    ++faces;
                std::printf("node %s: %d faces\n", MaxHost::Utf8(n->GetName()).c_str(), faces);
            }
            return true;
        case MaxHostStep::kObj: {
            INode* node = NodeNamed(step.words[0]);
            const std::string text = node ? MaxHost::NodeObj(node) : std::string();
            std::ofstream out(step.words[1], std::ios::binary);
            if (text.empty() || !(out << text)) {
                why = node ? "no mesh, or " + step.words[1] + " not written" : "no node " + step.words[0];
                return false;
            }
            std::printf("obj %s %s\n", step.words[0].c_str(), step.words[1].c_str());
            return true;
        }
        case MaxHostStep::kSave:
        case MaxHostStep::kLoad:
            // The session holds bare pointers to the open object and its node, and loading
            // replaces the scene they belong to. Saving is held to the same rule.
            if (s.object) {
                why = "an object is open; end it first";
                return false;
            }
            if (!(step.kind == MaxHostStep::kSave ? MaxHost::SaveToFile(step.words[0], why)
                                                  : MaxHost::LoadFromFile(step.words[0], why)))
                return false;
            std::printf("%s %s\n", step.kind == MaxHostStep::kSave ? "save" : "load", step.words[0].c_str());
            return true;
        case MaxHostStep::kDraw: {
            GraphicsWindow& gw = *s.view.getGW();
            // Clears the recording of an earlier draw, so that the PNG and the printed count cover
            // this redraw alone.
            gw.items.clear();
            MaxHost::Redraw(s.view);
            if (!MaxHost::WritePng(gw, step.words[0])) {
                why = step.words[0] + " not written";
                return false;
            }
            std::printf("draw %s: %zu items\n", step.words[0].c_str(), gw.items.size());
            return true;
        }
        case MaxHostStep::kItems: {
            INode* node = NodeNamed(step.words[0]);
            // The items come from the node's last draw, so without an earlier draw step there may
            // be none to write.
            const MaxSDK::Graphics::RenderItemContainer* items = node ? MaxHost::RenderItemsOf(node) : nullptr;
            if (!items) {
                why = node ? "no render items of " + step.words[0] : "no node " + step.words[0];
                return false;
            }
            std::string text, kinds;
            for (std::size_t i = 0; i < items->GetNumberOfRenderItems(); ++i) {
                const MaxSDK::Graphics::RenderItem& item = items->GetRenderItem(i);
                const char* kind = item.kind == MaxSDK::Graphics::kMeshSolid ? "solid" : "wireframe";
                text += "# item " + std::to_string(i) + " " + kind + "\n" + MaxHost::MeshObj(item.mesh);
                kinds += std::string(" ") + kind;
            }
            std::ofstream out(step.words[1], std::ios::binary);
            if (!(out << text)) {
                why = step.words[1] + " not written";
                return false;
            }
            std::printf("items %s: %zu%s\n", step.words[0].c_str(), items->GetNumberOfRenderItems(), kinds.c_str());
            return true;
        }
        case MaxHostStep::kSelect:
        case MaxHostStep::kWhere: {
            INode* node = NodeNamed(step.words[0]);
            if (!node) {
                why = "no node " + step.words[0];
                return false;
            }
            if (step.kind == MaxHostStep::kSelect) {
                GetCOREInterface()->SelectNode(node, TRUE);
                std::printf("select %s\n", step.words[0].c_str());
            } else {
                // Row 3 of the matrix holds the translation.
                const Point3 at = node->GetNodeTM(0).row[3];
                std::printf("where %s: %.6g %.6g %.6g\n", step.words[0].c_str(), double(at.x), double(at.y),
                            double(at.z));
            }
            return true;
        }
        case MaxHostStep::kSet:
            return SetParam(host, s, step, why);
        case MaxHostStep::kParams:
            return Params(host, s, why);
        case MaxHostStep::kCall:
            return Call(step, why);
        case MaxHostStep::kToolbar:
            return Toolbar(host, s, step, why);
        case MaxHostStep::kReset:
            // Refused while an object is open, since the session's object and node pointers would
            // outlive the scene.
            if (s.object) {
                why = "an object is open; end it first";
                return false;
            }
            maxsim::ResetScene();
            std::printf("reset\n");
            return true;
    }
    // Reached only for a kind value without a case above; why is then left empty.
    return false;
}

}  // namespace

bool ParseMaxHostScript(const std::string& text, std::vector<MaxHostStep>& steps, std::string& error)
{
    // Steps from an earlier parse are dropped first, and a failure clears them again, so the
    // caller never gets half a script.
    steps.clear();
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted but not stored, so the numbers in messages match the
    // text as an editor shows it.
    for (int n = 1; std::getline(in, line); ++n) {
        MaxHostStep step;
        step.line = n;
        bool empty = false;
        std::string why;
        if (!ParseLine(line, step, empty, why)) {
            error = "line " + std::to_string(n) + ": " + why;
            steps.clear();
            return false;
        }
        if (!empty) steps.push_back(step);
    }
    return true;
}

bool RunMaxHostScript(MaxHost& host, const std::vector<MaxHostStep>& steps, std::string& error)
{
    Session s;
    // 0.02 is 1/50, the inverse of the 50 pixels a unit in Pixel; change the two together.
    s.view.scale = 0.02f;
    maxsim::SetViewExp(s.window, &s.view);
    bool ok = true;
    for (const MaxHostStep& step : steps) {
        std::string why;
        if (!Step(host, s, step, why)) {
            // Leaves the loop rather than the function, so the clean-up below also runs after a
            // failed step.
            error = "line " + std::to_string(step.line) + ": " + why;
            ok = false;
            break;
        }
    }
    // An object left open is closed as the host closes its panel.
    if (s.object) s.object->EndEditParams(Ip(), 0, nullptr);
    // The object and the utility are closed while the view is still registered, in case their
    // closing code asks for it.
    CloseUtility(s);
    // The view is part of the local Session, so its registration has to go before the function
    // returns, or the handle would lead to a dead view.
    maxsim::SetViewExp(s.window, nullptr);
    std::fflush(stdout);
    return ok;
}
