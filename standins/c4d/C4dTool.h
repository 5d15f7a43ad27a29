// The stand-in host's tool interface: the ids of the input messages a tool reads, the editor
// window that plays a scripted mouse drag, the tool's sub-dialog in the attribute manager, the
// records of the tool messages, the attribute manager and the view redraws. Our own: names as the
// plug-in calls them, layouts ours but the one record the tools fix (ToolSnapRecord).
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "standins/c4d/C4dDialogs.h"
#include "standins/c4d/C4dDocument.h"
#include "standins/c4d/C4dView.h"

// Entries of an input message (floats 'ipvx', 'ipvy'; ints 'ipqa', 'ipca').
inline constexpr Int32 BFM_INPUT_X = 1768978040;
inline constexpr Int32 BFM_INPUT_Y = 1768978041;
inline constexpr Int32 BFM_INPUT_QUALIFIER = 1768976737;
inline constexpr Int32 BFM_INPUT_CHANNEL = 1768973153;
// Input channels: the mouse buttons, a mouse move, and the Esc key.
inline constexpr Int32 BFM_INPUT_MOUSELEFT = 1, BFM_INPUT_MOUSERIGHT = 2, BFM_INPUT_MOUSEMIDDLE = 3;
inline constexpr Int32 BFM_INPUT_MOUSEMOVE = 101;
inline constexpr Int32 KEY_ESC = 61723;
// The cursor-removal notice ('cirm') and the result's cursor entry with two of its cursors.
inline constexpr Int32 BFM_CURSORINFO_REMOVE = 0x6369726D;
inline constexpr Int32 RESULT_CURSOR = 1;
inline constexpr Int32 MOUSE_NORMAL = 2, MOUSE_CROSS = 4;
// A drag of the left button ('MouseDragStart'), its flags, and the answers of a drag step and end.
inline constexpr Int32 KEY_MLEFT = 0xF000;
inline constexpr Int32 MOUSEDRAGFLAGS_DONTHIDEMOUSE_NOMOVE = 3;
inline constexpr Int32 MOUSEDRAGRESULT_ESCAPE = 1, MOUSEDRAGRESULT_FINISHED = 2, MOUSEDRAGRESULT_CONTINUE = 3;
// Tool drawing: the highlight pass bit, and the answers.
inline constexpr Int32 TOOLDRAWFLAGS_HIGHLIGHT = 2;
inline constexpr Int32 TOOLDRAW_NONE = 0, TOOLDRAW_HANDLES = 1;
// DrawViews flags the tools use: the active view only with and without animation.
inline constexpr Int32 DRAWFLAGS_ACTIVE_VIEW = 0x502, DRAWFLAGS_HOVER_VIEW = 0x402;
// Its parts: the active view only, without a thread.
inline constexpr Int32 DRAWFLAGS_ONLY_ACTIVE_VIEW = 0x2, DRAWFLAGS_NO_THREAD = 0x100;
// Tool messages: a state change (7, also 200000096), the document information with its types,
// and the snapping record (ToolSnapRecord).
inline constexpr Int32 MSG_TOOL_STATE = 7, MSG_TOOL_STATE2 = 200000096;
inline constexpr Int32 MSG_DOCUMENTINFO = 1001078;
inline constexpr Int32 MSG_DOCUMENTINFO_TYPE_UNDO = 1013, MSG_DOCUMENTINFO_TYPE_REDO = 1014,
                       MSG_DOCUMENTINFO_TYPE_SETACTIVE = 1015;
inline constexpr Int32 MSG_TOOL_SNAPRECORD = 200000285;
// The core message of a dialog ('MciM') and its id entry ('MciI'): 'drcl', the document recalculated.
inline constexpr Int32 BFM_CORE_MESSAGE = 0x4D63694D, BFM_CORE_ID = 0x4D636949, EVMSG_DOCUMENTRECALCULATED = 0x6472636C;
// The attribute manager's mode and flags of a new object.
inline constexpr Int32 ACTIVEOBJECTMODE_OBJECT = 1, ACTIVEOBJECTMANAGER_SETOBJECTS_OPEN = 2;

// One level of a parameter id: the id, its data type and its creator.
struct DescLevel {
    Int32 id = 0, dtype = 0, creator = 0;
};

// A parameter id of up to three levels.
class DescID {
public:
    DescID() = default;
    explicit DescID(Int32 id) : m_depth(1) { m_levels[0].id = id; }
    explicit DescID(const DescLevel& a) : m_depth(1) { m_levels[0] = a; }
    DescID(const DescLevel& a, const DescLevel& b) : m_depth(2) { m_levels[0] = a, m_levels[1] = b; }
    DescID(const DescLevel& a, const DescLevel& b, const DescLevel& c) : m_depth(3)
    {
        m_levels[0] = a, m_levels[1] = b, m_levels[2] = c;
    }
    Int32 GetDepth() const { return m_depth; }
    // Level i; an empty level past the depth.
    DescLevel operator[](Int32 i) const { return i >= 0 && i < m_depth ? m_levels[i] : DescLevel(); }
    // Whether other's levels begin this id (their ids compared); pos gets other's depth.
    Bool IsPartOf(const DescID& other, Int32* pos) const
    {
        if (other.m_depth > m_depth) return false;
        for (Int32 i = 0; i < other.m_depth; ++i)
            if (m_levels[i].id != other.m_levels[i].id) return false;
        if (pos) *pos = other.m_depth;
        return true;
    }
    bool operator==(const DescID& o) const
    {
        if (m_depth != o.m_depth) return false;
        for (Int32 i = 0; i < m_depth; ++i)
            if (m_levels[i].id != o.m_levels[i].id) return false;
        return true;
    }

private:
    DescLevel m_levels[3];
    Int32 m_depth = 0;
};

// The description messages an object gets from the attribute manager, and their records (ours):
// an edit begins (16: the id behind the second member), a button is pressed (18: the id at the
// start), a value was stored in the object's container (19: the id behind the first member), the
// edit ends (31: no record).
inline constexpr Int32 MSG_DESCRIPTION_EDIT_BEGIN = 16, MSG_DESCRIPTION_COMMAND = 18, MSG_DESCRIPTION_VALUE_SET = 19,
                       MSG_DESCRIPTION_EDIT_END = 31;
struct DescriptionEditBegin {
    void* node = nullptr;
    const DescID* id = nullptr;
};
struct DescriptionCommand {
    DescID id;
};
struct DescriptionValueSet {
    const DescID* id = nullptr;
    Int32 flags = 0;
};

// The data of MSG_DOCUMENTINFO.
struct DocumentInfoData {
    Int32 type = 0;
    BaseDocument* doc = nullptr;
};

// The record of MSG_TOOL_SNAPRECORD as the host lays it out: a tool sets the two members.
struct ToolSnapRecord {
    Int32 head[15] = {};
    Int32 snapOwn = -1;  // byte 60
    Int32 middle[2] = {};
    Int32 toolInput = -1;  // byte 72
    Int32 tail[5] = {};
};
static_assert(offsetof(ToolSnapRecord, snapOwn) == 60);
static_assert(offsetof(ToolSnapRecord, toolInput) == 72);

// The editor window of a tool's MouseInput. Each MouseDragStart takes the next script of drags
// (none left: an empty one); MouseDrag answers CONTINUE with each scripted move, then FINISHED,
// or ESCAPE for a script that ends in Esc; MouseDragEnd answers ESCAPE for such a script, else 0.
class C4D_API EditorWindow {
public:
    struct Move {
        Float dx = 0, dy = 0;
    };
    struct DragScript {
        std::vector<Move> moves;
        bool escape = false;
    };
    std::deque<DragScript> scripts;

    void MouseDragStart(Int32 button, Float mx, Float my, Int32 flags);
    // A move of the mouse since the last step into dx, dy.
    Int32 MouseDrag(Float* dx, Float* dy, BaseContainer* channels);
    Int32 MouseDragEnd();

    // Records: every start (button, position, flags), the steps and the ends.
    struct Start {
        Int32 button;
        Float x, y;
        Int32 flags;
    };
    std::vector<Start> starts;
    int dragSteps = 0, dragEnds = 0;

private:
    DragScript m_current;
    std::size_t m_next = 0;
};

// A tool's part of the attribute manager: a dialog laid out by the tool (GeModalDialog's gadgets
// and combo boxes); the host sends it the core messages (Message).
class C4D_API SubDialog : public GeModalDialog {
public:
    // The base answers true.
    virtual Bool Message(const BaseContainer& msg, BaseContainer& result);
};

// Shows op in the attribute manager; recorded by the current host.
C4D_API void ActiveObjectManager_SetObject(Int32 mode, BaseList2D* op, Int32 flags, const DescID& id);
// Redraws the views (bd null: the active one); recorded by the current host; true.
C4D_API Bool DrawViews(Int32 flags, BaseDraw* bd = nullptr);
