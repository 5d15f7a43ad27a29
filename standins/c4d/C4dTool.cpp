// The stand-in host's tool interface: the tool bases, the scripted editor window, the sub-dialog,
// the attribute manager's and the redraws' records.
#include "standins/c4d/C4dTool.h"

#include "standins/c4d/C4dHost.h"

// ---- the tool base ----
ToolData::~ToolData() = default;
Bool ToolData::InitTool(BaseDocument*, BaseContainer&, BaseThread*) { return true; }
void ToolData::FreeTool(BaseDocument*, BaseContainer&) {}
Bool ToolData::MouseInput(BaseDocument*, BaseContainer&, BaseDraw*, EditorWindow*, const BaseContainer&)
{
    return false;
}
Bool ToolData::KeyboardInput(BaseDocument*, BaseContainer&, BaseDraw*, EditorWindow*, const BaseContainer&)
{
    return false;
}
Int32 ToolData::Draw(BaseDocument*, BaseContainer&, BaseDraw*, BaseDrawHelp*, BaseThread*, Int32)
{
    return TOOLDRAW_NONE;
}
Bool ToolData::GetCursorInfo(BaseDocument*, BaseContainer&, BaseDraw*, Float, Float, BaseContainer&) { return true; }
Int32 ToolData::GetState(BaseDocument*) { return 0x40000000; }
SubDialog* ToolData::AllocSubDialog(BaseContainer*) { return nullptr; }
Bool ToolData::Message(BaseDocument*, BaseContainer&, Int32, void*)
{
    // Runs only for messages a tool does not override or passes on to the base, so the counter
    // shows how many got this far.
    if (C4dHost* h = C4dHost::Current()) ++h->toolBaseMessages;
    return true;
}

// Gives null both for an id that is not registered as a tool and for a registered object that is
// not a ToolData, so callers need just one check.
ToolData* C4dHost::ToolOf(int id) const
{
    const Registration* r = Find(kTool, id);
    return r ? dynamic_cast<ToolData*>(r->object) : nullptr;
}

// ---- plug-ins found by id ----
BasePlugin* FindPlugin(Int32 id, Int32 type)
{
    C4dHost* h = C4dHost::Current();
    if (!h || type != PLUGINTYPE_TOOL || !h->ToolOf(id)) return nullptr;
    // try_emplace leaves an existing entry alone, so looking up the same id again gives the same
    // BasePlugin instead of a new one.
    return &h->plugins.try_emplace({id, type}, id, type).first->second;
}

Bool BasePlugin::Message(Int32 type, void* data)
{
    C4dHost* h = C4dHost::Current();
    if (!h) return false;
    // Recorded before the tool is looked up, so a message to a plug-in without a tool is logged
    // too, though the answer is then false.
    h->pluginMessages.emplace_back(m_id, type);
    ToolData* tool = m_type == PLUGINTYPE_TOOL ? h->ToolOf(m_id) : nullptr;
    return tool && tool->Message(GetActiveDocument(), h->toolData[m_id], type, data);
}

bool C4dHost::SendCoreMessage(int id, const BaseContainer& bc)
{
    coreMessages.push_back(id);
    // Each handler is called before its answer is combined with this flag, so one that answers
    // false does not keep later ones from getting the message. With no message plug-ins the result
    // is true.
    bool all = true;
    for (const Registration& r : m_registry)
        if (auto* m = r.kind == kMessage ? dynamic_cast<MessageData*>(r.object) : nullptr)
            all = m->CoreMessage(id, bc) && all;
    return all;
}

bool C4dHost::RecordWebPage(const char* url)
{
    C4dHost* h = Current();
    if (h) h->webPages.emplace_back(url ? url : "");
    return h != nullptr;
}

// ---- the editor window ----
void EditorWindow::MouseDragStart(Int32 button, Float mx, Float my, Int32 flags)
{
    starts.push_back({button, mx, my, flags});
    // Reset first, so a start with no script left plays an empty drag and not the previous one
    // again.
    m_current = DragScript();
    if (!scripts.empty()) {
        m_current = std::move(scripts.front());
        scripts.pop_front();
    }
    m_next = 0;
}

Int32 EditorWindow::MouseDrag(Float* dx, Float* dy, BaseContainer*)
{
    ++dragSteps;
    // Zero movement goes out with the closing answer. A script of two moves ending in Esc answers
    // 3, 3, then 1, and keeps answering 1 on further calls.
    Float x = 0, y = 0;
    Int32 answer = MOUSEDRAGRESULT_FINISHED;
    if (m_next < m_current.moves.size()) {
        x = m_current.moves[m_next].dx, y = m_current.moves[m_next].dy;
        ++m_next;
        answer = MOUSEDRAGRESULT_CONTINUE;
    } else if (m_current.escape) {
        answer = MOUSEDRAGRESULT_ESCAPE;
    }
    if (dx) *dx = x;
    if (dy) *dy = y;
    return answer;
}

Int32 EditorWindow::MouseDragEnd()
{
    ++dragEnds;
    // Depends on the script alone: a tool that stops stepping before the moves run out still gets
    // the Esc answer.
    return m_current.escape ? MOUSEDRAGRESULT_ESCAPE : 0;
}

// ---- the sub-dialog ----
Bool SubDialog::Message(const BaseContainer&, BaseContainer&) { return true; }

// ---- records ----
void ActiveObjectManager_SetObject(Int32 mode, BaseList2D* op, Int32 flags, const DescID&)
{
    // A null object is recorded as id 0; the parameter id is not kept.
    if (C4dHost* h = C4dHost::Current()) h->managerShows.push_back({mode, op ? op->HostId() : 0, flags});
}

Bool DrawViews(Int32 flags, BaseDraw*)
{
    if (C4dHost* h = C4dHost::Current()) h->drawViews.push_back(flags);
    return true;
}
