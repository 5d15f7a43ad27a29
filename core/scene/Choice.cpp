// Choice: the "SetSuggest" tag, the parent-pick message, the forwarding to the choice's tool and
// the hook to the hosts' panel descriptions.
#include "core/scene/Choice.h"

#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/foundation/Language.h"
#include "core/scene/BEvent.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Wrap.h"

namespace {

// Holds a choice's suggestion state and passes scene work on to its tool. The state is one
// enumeration cell under the tag at kSetSuggest: the constructor appends it, the message handler
// and the setters write it, and SetSuggestValue reads it with a range check. Mouse, Draw and Reset
// ask IsTool first and then use the SceneTool from ToolM. The panel hook below is one pointer
// shared by all choices.
Choice::NumPanelHook g_numPanelHook = nullptr;

}  // namespace

Choice::NumPanelHook Choice::SetNumPanelHook(NumPanelHook hook)
{
    // Nothing else here remembers the replaced hook: if A is installed and B takes its place, A
    // comes back from this call and B's module must keep it to pass keys on.
    NumPanelHook previous = g_numPanelHook;
    g_numPanelHook = hook;
    return previous;
}

ObjPanel* Choice::GetNumPanel(unsigned long long classKey)
{
    return g_numPanelHook ? g_numPanelHook(classKey) : nullptr;
}

Choice::Choice() { MoveToDataItems565(); }

Choice::~Choice() = default;

SSlave<Cell> Choice::Processing(const Cell& message)
{
    if (message.ShortKey() == Choice_SetSuggest::kShortKey) {
        SetSuggestDirt(1);
        return SSlave<Cell>();
    }
    return HCell::Processing(message);
}

void Choice::MoveToDataItems565() { AddValueTag("SetSuggest", new ec_SetSuggest(0)); }

void Choice::SetSuggestDefault()
{
    Tag* tag = TagValueAt(kSetSuggest);
    if (!tag) return;
    if (EnumICell* e = dynamic_cast<EnumICell*>(tag->Value())) e->IntM() = 0;
    tag->Dirty();
    if (HCell* h = dynamic_cast<HCell*>(tag->Value())) h->DefaultTags();
}

void Choice::AllocTags()
{
    // The constructor has already added the tag, so this guard keeps a later call from appending a
    // second one.
    if (TagCount() == 0) MoveToDataItems565();
}

void Choice::DefaultTags() { SetSuggestDefault(); }

EnumICell* Choice::SetSuggestCell() const
{
    Tag* tag = TagValueAt(kSetSuggest);
    return tag ? dynamic_cast<EnumICell*>(tag->Value()) : nullptr;
}

int Choice::SetSuggestValue() const
{
    const EnumICell* e = SetSuggestCell();
    const int v = e ? e->Int() : 0;
    // A stored 2 reads as 2, while 4 or -1 reads as 0; the cell itself is left as it was.
    return v >= 0 && v <= 3 ? v : 0;
}

void Choice::SetSuggestDirt(int v)
{
    Tag* tag = TagValueAt(kSetSuggest);
    EnumICell* e = tag ? dynamic_cast<EnumICell*>(tag->Value()) : nullptr;
    if (!e) return;
    tag->Dirty();
    e->IntM() = v;
}

void Choice::Reset()
{
    if (!IsTool()) return;
    if (SceneTool* tool = ToolM()) tool->Reset();
}

bool Choice::IsSuggestValid(SSlave<Wrap>& w) const { return w.Obj() == nullptr; }

int Choice::Mouse(Scene& scene)
{
    if (!IsTool()) return 0;
    SceneTool* tool = ToolM();
    BEvent* ev = scene.EventM();
    // IsTool and ToolM are separate virtuals, so a missing tool is tested again here along with a
    // missing event.
    if (!tool || !ev) return 0;
    switch (ev->type) {
        case MOUSE_DOWN:
            return tool->MouseDown(*ev, scene);
        case MOUSE_UP:
            return tool->MouseUp(*ev, scene);
        case MOUSE_DRAG:
            return tool->MouseMove(*ev, scene);
        case MOUSE_HOVER:
            return tool->MouseHover(*ev);
        default:
            return 0;
    }
}

void Choice::Draw(Viewport& v, Scene&)
{
    if (!IsTool()) return;
    if (SceneTool* tool = ToolM()) tool->Draw(v);
}

const char* Choice::SuggestNoteA() const { return LWMakeString("Parent Object must be linked!"); }

bool Choice::IsToolCast(unsigned long long key) const
{
    if (!IsTool()) return false;
    const SceneTool* tool = Tool();
    if (!tool) return false;
    const unsigned long long own = tool->ShortKey();
    // The direct comparison comes first, so a tool class matches its own key even when it is not
    // in the table.
    if (own == key || Cell::IsInherited(own, key)) return true;
    // A class missing from the table (a host's or a test's) is walked from its registered base.
    return !Cell::FindDescriptor(own) && Cell::IsInherited(tool->BaseShortKey(), key);
}
