// The edit layer's panel descriptions by class key: the table, the chained hook, its install.
#include "core/edit/panel/EditPanels.h"

#include "core/edit/ExplodeUtil.h"
#include "core/edit/JoinUtil.h"
#include "core/edit/MirrorUtil.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/RotateUtil.h"
#include "core/edit/ScaleUtil.h"
#include "core/edit/panel/UVUtilRows.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/foundation/Container.h"

#include <new>

namespace {

// The layer's classes with a panel, by class key; the last row ends the table. The utilities and
// tools of the layer add their rows here as they come.
const s_EditPanelDesc kEditPanels[] = {
    {MoveUtil::kShortKey, &AddMoveUtilRows},       {JoinUtil::kShortKey, &AddJoinUtilRows},
    {ExplodeUtil::kShortKey, &AddExplodeUtilRows}, {RotateUtil::kShortKey, &AddRotateUtilRows},
    {ScaleUtil::kShortKey, &AddScaleUtilRows},     {MirrorUtil::kShortKey, &AddMirrorUtilRows},
    {RectUVUtil::kShortKey, &AddRectUVUtilRows},   {0, nullptr},
};
constexpr int kEditPanelCount = int(sizeof(kEditPanels) / sizeof(kEditPanels[0])) - 1;

// While installed: the descriptions, the hook replaced, and the panels made so far (a null slot
// per description not yet asked for).
struct EditPanelState {
    const s_EditPanelDesc* descs = nullptr;
    int count = 0;
    Choice::NumPanelHook previous = nullptr;
    Container<ObjPanel> panels;
};

EditPanelState* g_state = nullptr;

ObjPanel* EditNumPanel(unsigned long long key)
{
    EditPanelState* s = g_state;
    KALDO_ASSERT(s != nullptr, "the hook is installed only with its state");
    if (!s) return nullptr;
    for (int i = 0; i < s->count; ++i) {
        if (s->descs[i].key != key) continue;
        if (ObjPanel* made = s->panels[i]) return made;
        ObjPanel* p = ObjPanel::Create();
        if (!p) return nullptr;
        if (s->descs[i].addRows) s->descs[i].addRows(*p);
        s->panels.ArrayM()[i] = p;
        return p;
    }
    return s->previous ? s->previous(key) : nullptr;
}

}  // namespace

InstalledEditPanels InstallEditPanels() { return InstallEditPanels(kEditPanels, kEditPanelCount); }

InstalledEditPanels InstallEditPanels(const s_EditPanelDesc* descs, int count)
{
    InstalledEditPanels out;
    if (g_state) return out;
    EditPanelState* s = new (std::nothrow) EditPanelState();
    if (!s) return out;
    if (count > 0) {
        s->panels.AllocNull(count);
        if (s->panels.Count() != count) {
            delete s;
            return out;
        }
    }
    s->descs = descs;
    s->count = count > 0 ? count : 0;
    g_state = s;
    s->previous = Choice::SetNumPanelHook(&EditNumPanel);
    out.previous = s->previous;
    out.installed = true;
    return out;
}

void RestoreEditPanels(const InstalledEditPanels& installed)
{
    if (!installed.installed || !g_state) return;
    const Choice::NumPanelHook current = Choice::SetNumPanelHook(installed.previous);
    KALDO_ASSERT(current == &EditNumPanel, "hooks chained on this one are restored first");
    (void)current;
    delete g_state;
    g_state = nullptr;
}

bool IsEditPanelMade(unsigned long long key)
{
    const EditPanelState* s = g_state;
    if (!s) return false;
    for (int i = 0; i < s->count; ++i)
        if (s->descs[i].key == key) return s->panels[i] != nullptr;
    return false;
}
