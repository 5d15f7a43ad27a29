// maxhost's scripts: the parser and the user's steps over the loaded plug-in.
#include "standins/max/host/MaxHostScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "standins/max/MaxMouse.h"
#include "standins/max/MaxPlugin.h"
#include "standins/max/MaxSim.h"
#include "standins/max/MaxView.h"
#include "standins/max/host/MaxHost.h"

namespace {

struct MouseVerb {
    const char* name;
    int message;
    int flags;
};
constexpr MouseVerb kMouseVerbs[] = {
    {"press", MOUSE_POINT, MOUSE_LBUTTON}, {"release", MOUSE_POINT, 0},        {"drag", MOUSE_MOVE, MOUSE_LBUTTON},
    {"move", MOUSE_FREEMOVE, 0},           {"rightclick", MOUSE_PROPCLICK, 0}, {"dblclick", MOUSE_DBLCLICK, 0},
};

// A coordinate: finite and within a million units (the window's pixels stay in range).
bool Coordinate(std::istringstream& row, double& v)
{
    std::string word;
    if (!(row >> word)) return false;
    char* end = nullptr;
    v = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v) && std::fabs(v) <= 1e6;
}

bool ParseLine(const std::string& line, MaxHostStep& step, bool& empty, std::string& why)
{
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
        {"load", MaxHostStep::kLoad, 1},     {"reset", MaxHostStep::kReset, 0}, {"draw", MaxHostStep::kDraw, 1}};
    for (const auto& p : plain) {
        if (verb != p.name) continue;
        step.kind = p.kind;
        std::string word;
        while (step.words.size() < p.words && row >> word) step.words.push_back(word);
        if (step.words.size() != p.words || row >> word) {
            why = verb + " takes " + std::to_string(p.words) + " words";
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

INode* NodeNamed(const std::string& name)
{
    for (INode* n : MaxHost::Nodes())
        if (MaxHost::Utf8(n->GetName()) == name) return n;
    return nullptr;
}

std::wstring Wide(const std::string& utf8)
{
    std::wstring out;
    for (unsigned char c : utf8) out += wchar_t(c < 0x80 ? c : L'?');
    return out;
}

// What the user works on: the object whose parameters are open, its node, how it is driven.
struct Session {
    ViewExp view;
    HWND window = reinterpret_cast<HWND>(0x51);
    Object* object = nullptr;
    INode* node = nullptr;
    bool creating = false;
    int point = 0;
};

IObjParam* Ip() { return static_cast<IObjParam*>(GetCOREInterface()); }

bool Create(MaxHost& host, Session& s, const MaxHostStep& step, std::string& why)
{
    ClassDesc* cd = nullptr;
    for (int i = 0; i < host.NumberClasses() && !cd; ++i)
        if (ClassDesc* c = host.ClassDescAt(i); c && MaxHost::Utf8(c->ClassName()) == step.words[0]) cd = c;
    void* made = cd ? cd->Create(FALSE) : nullptr;
    Object* obj = made ? dynamic_cast<Object*>(static_cast<Animatable*>(made)) : nullptr;
    if (!obj) {
        why = "no object class " + step.words[0];
        return false;
    }
    s.node = GetCOREInterface()->CreateObjectNode(obj);
    s.node->SetName(Wide(step.words[1]).c_str());
    s.object = obj;
    s.creating = true;
    s.point = 0;
    obj->BeginEditParams(Ip(), BEGIN_EDIT_CREATE, nullptr);
    std::printf("create %s %s\n", step.words[0].c_str(), step.words[1].c_str());
    return true;
}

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
    if (step.message == MOUSE_POINT) ++s.point;
    std::printf("mouse %d %d at %d %d: %d\n", step.message, step.flags, int(m.x), int(m.y), answer);
    return true;
}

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
            obj->BeginEditParams(Ip(), 0, nullptr);
            std::printf("edit %s\n", step.words[0].c_str());
            return true;
        }
        case MaxHostStep::kEnd:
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
            gw.items.clear();
            for (INode* n : MaxHost::Nodes())
                if (Object* obj = n->GetObjectRef()) obj->Display(GetCOREInterface()->GetTime(), n, &s.view, 0);
            if (!MaxHost::WritePng(gw, step.words[0])) {
                why = step.words[0] + " not written";
                return false;
            }
            std::printf("draw %s: %zu items\n", step.words[0].c_str(), gw.items.size());
            return true;
        }
        case MaxHostStep::kReset:
            if (s.object) {
                why = "an object is open; end it first";
                return false;
            }
            maxsim::ResetScene();
            std::printf("reset\n");
            return true;
    }
    return false;
}

}  // namespace

bool ParseMaxHostScript(const std::string& text, std::vector<MaxHostStep>& steps, std::string& error)
{
    steps.clear();
    std::istringstream in(text);
    std::string line;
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
    s.view.scale = 0.02f;
    maxsim::SetViewExp(s.window, &s.view);
    bool ok = true;
    for (const MaxHostStep& step : steps) {
        std::string why;
        if (!Step(host, s, step, why)) {
            error = "line " + std::to_string(step.line) + ": " + why;
            ok = false;
            break;
        }
    }
    // An object left open is closed as the host closes its panel.
    if (s.object) s.object->EndEditParams(Ip(), 0, nullptr);
    maxsim::SetViewExp(s.window, nullptr);
    std::fflush(stdout);
    return ok;
}
