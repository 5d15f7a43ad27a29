// Scripts of the host's input to a tool, as c4dhost, the main tool's tests and its fuzz target play
// them: presses of a mouse button with the scripted drag that follows, keys, cursor requests and
// tool messages, each as the host's message container; built from world points in a view like
// the tools' event scripts (Click, Down, Drag, Up), and kept as bytes (a script file, the fuzz
// target's input and its seeds).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "standins/c4d/C4dPlugin.h"
#include "standins/c4d/C4dTool.h"

// The top view the scripts are played in: 1280 x 960 pixels looking down the host's -Y, screen up
// along +Z, 1 cm per pixel.
inline void SetScriptTopView(BaseDraw& bd)
{
    bd.camera = Matrix{{0, 10, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    bd.projection = CAMERA_TOP;
    bd.frameLeft = 0, bd.frameTop = 0, bd.frameRight = 1279, bd.frameBottom = 959;
    bd.scale = 0.01;
}

struct ToolInputStep {
    enum Kind : std::uint8_t { kMouse = 0, kKey, kCursor, kMessage };
    Kind kind = kMouse;
    Int32 channel = BFM_INPUT_MOUSELEFT;  // mouse and key; the message's type for kMessage
    // Which position entries the container holds (a host may leave one out).
    bool hasX = true, hasY = true;
    Float x = 0, y = 0;
    Int32 qualifier = 0;  // the message's information type for kMessage; 'cirm' when not 0 for kCursor
    std::vector<EditorWindow::Move> moves;
    bool escape = false;

    // The input message container of a mouse or key step.
    BaseContainer Container() const
    {
        BaseContainer bc;
        if (hasX) bc.SetFloat(BFM_INPUT_X, x);
        if (hasY) bc.SetFloat(BFM_INPUT_Y, y);
        bc.SetInt32(BFM_INPUT_QUALIFIER, qualifier);
        bc.SetInt32(BFM_INPUT_CHANNEL, channel);
        return bc;
    }
};

// A script built step by step from world points in a view: Down starts a press at the point's
// pixel, each Drag adds the move to its pixel, Up ends the press (an Esc when escape is set).
class ToolInputScript {
public:
    explicit ToolInputScript(const BaseView& view) : m_view(view) {}

    ToolInputScript& Down(const Vector& world, Int32 channel = BFM_INPUT_MOUSELEFT)
    {
        ToolInputStep s;
        s.channel = channel;
        const Vector p = m_view.WS(world);
        s.x = p.x, s.y = p.y;
        m_last = p;
        steps.push_back(s);
        return *this;
    }
    ToolInputScript& Drag(const Vector& world)
    {
        const Vector p = m_view.WS(world);
        if (!steps.empty()) steps.back().moves.push_back({p.x - m_last.x, p.y - m_last.y});
        m_last = p;
        return *this;
    }
    ToolInputScript& Up(bool escape = false)
    {
        if (!steps.empty()) steps.back().escape = escape;
        return *this;
    }
    ToolInputScript& Click(const Vector& world) { return Down(world).Up(); }
    ToolInputScript& Key(Int32 channel)
    {
        ToolInputStep s;
        s.kind = ToolInputStep::kKey;
        s.channel = channel;
        steps.push_back(s);
        return *this;
    }
    ToolInputScript& Cursor(const Vector& world, bool remove = false)
    {
        ToolInputStep s;
        s.kind = ToolInputStep::kCursor;
        const Vector p = m_view.WS(world);
        s.x = p.x, s.y = p.y;
        s.qualifier = remove ? 1 : 0;
        steps.push_back(s);
        return *this;
    }
    ToolInputScript& Message(Int32 type, Int32 infoType = 0)
    {
        ToolInputStep s;
        s.kind = ToolInputStep::kMessage;
        s.channel = type;
        s.qualifier = infoType;
        steps.push_back(s);
        return *this;
    }

    std::vector<ToolInputStep> steps;

private:
    const BaseView& m_view;
    Vector m_last;
};

// Plays the steps into tool on doc in bd; the answers of the input calls, one per step.
inline std::vector<bool> PlayToolInput(ToolData& tool, BaseDocument* doc, BaseDraw* bd,
                                       const std::vector<ToolInputStep>& steps)
{
    std::vector<bool> answers;
    BaseContainer data;
    EditorWindow win;
    for (const ToolInputStep& s : steps) {
        switch (s.kind) {
            case ToolInputStep::kMouse:
                win.scripts.push_back({s.moves, s.escape});
                answers.push_back(tool.MouseInput(doc, data, bd, &win, s.Container()));
                win.scripts.clear();
                break;
            case ToolInputStep::kKey:
                answers.push_back(tool.KeyboardInput(doc, data, bd, &win, s.Container()));
                break;
            case ToolInputStep::kCursor: {
                BaseContainer bc(s.qualifier ? BFM_CURSORINFO_REMOVE : 0);
                answers.push_back(tool.GetCursorInfo(doc, data, bd, s.x, s.y, bc));
                break;
            }
            case ToolInputStep::kMessage: {
                DocumentInfoData info{s.qualifier, doc};
                ToolSnapRecord record;
                void* t_data = s.channel == MSG_DOCUMENTINFO      ? static_cast<void*>(&info)
                               : s.channel == MSG_TOOL_SNAPRECORD ? static_cast<void*>(&record)
                                                                  : nullptr;
                answers.push_back(tool.Message(doc, data, s.channel, t_data));
                break;
            }
        }
    }
    return answers;
}

// ---- the byte form: per step its kind, then its fields little-endian ----
// mouse: channel i32, flags u8 (1 x, 2 y, 4 Esc), x f64, y f64, qualifier i32, count u16, then
// count moves (dx f64, dy f64); key: channel i32; cursor: remove u8, x f64, y f64; message: type
// i32, information type i32. A cut step ends the script.
class ToolInputBytes {
public:
    static std::vector<unsigned char> Write(const std::vector<ToolInputStep>& steps)
    {
        std::vector<unsigned char> out;
        for (const ToolInputStep& s : steps) {
            out.push_back(s.kind);
            switch (s.kind) {
                case ToolInputStep::kMouse: {
                    Put(out, s.channel);
                    out.push_back(std::uint8_t((s.hasX ? 1 : 0) | (s.hasY ? 2 : 0) | (s.escape ? 4 : 0)));
                    Put(out, s.x), Put(out, s.y), Put(out, s.qualifier);
                    const std::uint16_t n = std::uint16_t(s.moves.size() > 65535 ? 65535 : s.moves.size());
                    Put(out, n);
                    for (std::uint16_t i = 0; i < n; ++i) Put(out, s.moves[i].dx), Put(out, s.moves[i].dy);
                    break;
                }
                case ToolInputStep::kKey:
                    Put(out, s.channel);
                    break;
                case ToolInputStep::kCursor:
                    out.push_back(s.qualifier ? 1 : 0);
                    Put(out, s.x), Put(out, s.y);
                    break;
                case ToolInputStep::kMessage:
                    Put(out, s.channel), Put(out, s.qualifier);
                    break;
            }
        }
        return out;
    }

    static std::vector<ToolInputStep> Read(const unsigned char* data, std::size_t size)
    {
        std::vector<ToolInputStep> steps;
        ToolInputBytes r(data, size);
        std::uint8_t kind = 0;
        while (r.Get(kind)) {
            ToolInputStep s;
            s.kind = ToolInputStep::Kind(kind % 4);
            bool ok = true;
            switch (s.kind) {
                case ToolInputStep::kMouse: {
                    std::uint8_t flags = 0;
                    std::uint16_t n = 0;
                    ok = r.Get(s.channel) && r.Get(flags) && r.Get(s.x) && r.Get(s.y) && r.Get(s.qualifier) && r.Get(n);
                    s.hasX = flags & 1, s.hasY = flags & 2, s.escape = flags & 4;
                    for (std::uint16_t i = 0; ok && i < n; ++i) {
                        EditorWindow::Move m;
                        ok = r.Get(m.dx) && r.Get(m.dy);
                        if (ok) s.moves.push_back(m);
                    }
                    break;
                }
                case ToolInputStep::kKey:
                    ok = r.Get(s.channel);
                    break;
                case ToolInputStep::kCursor: {
                    std::uint8_t remove = 0;
                    ok = r.Get(remove) && r.Get(s.x) && r.Get(s.y);
                    s.qualifier = remove & 1;
                    break;
                }
                case ToolInputStep::kMessage:
                    ok = r.Get(s.channel) && r.Get(s.qualifier);
                    break;
            }
            if (!ok) break;
            steps.push_back(s);
        }
        return steps;
    }

private:
    ToolInputBytes(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}
    template <class T>
    static void Put(std::vector<unsigned char>& out, T v)
    {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.insert(out.end(), b, b + sizeof(T));
    }
    template <class T>
    bool Get(T& v)
    {
        if (m_size - m_at < sizeof(T)) return false;
        std::memcpy(&v, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    const unsigned char* m_data;
    std::size_t m_size, m_at = 0;
};
