// The build's frame of the core's panel templates and the install of the four tables.
#include "hosts/c4d/C4dPanelTables.h"

#include "core/edit/panel/EditPanels.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/GObj.h"
#include "core/scene/panel/PanelTable.h"
#include "core/tools/panel/ToolPanels.h"
#include "hosts/c4d/C4dEditPanel.h"
#include "hosts/c4d/C4dNumPanel.h"

namespace {

const s_PanelFrame kFrame{&C4dPanelFrameBefore, &C4dPanelFrameAfter};

// What an install must remember so that a restore can undo it: the frame that was set before and
// the handle each install call returned. The flag on keeps install and restore paired.
struct Installed {
    bool on = false;
    const s_PanelFrame* previousFrame = nullptr;
    InstalledToolPanels tools;
    InstalledEditPanels edit;
    InstalledObjectPanels objects;
    InstalledLibraryPanels library;
};
constinit Installed s_installed;

}  // namespace

void C4dPanelFrameBefore(ObjPanel& panel, unsigned long long key)
{
    // Panels of another class fail the cast and pass through without an owner key.
    if (C4dNumPanel* p = dynamic_cast<C4dNumPanel*>(&panel)) p->SetOwnerKey(key);
    if (key != KaldoObj::kShortKey && Cell::IsInherited(key, GObj::kShortKey)) AddCreateEditPanel(panel);
}

void C4dPanelFrameAfter(ObjPanel& panel, unsigned long long)
{
    if (C4dNumPanel* p = dynamic_cast<C4dNumPanel*>(&panel)) p->PreprocessIDs();
}

void InstallC4dPanelTables()
{
    if (s_installed.on) return;
    s_installed.on = true;
    // The frame goes in ahead of the four installs and comes out after the four restores, so it is
    // set for as long as the tables are installed.
    s_installed.previousFrame = PanelTable::SetFrame(&kFrame);
    s_installed.tools = InstallToolPanels();
    s_installed.edit = InstallEditPanels();
    s_installed.objects = InstallObjectPanels();
    s_installed.library = InstallLibraryPanels();
}

void RestoreC4dPanelTables()
{
    if (!s_installed.on) return;
    RestoreLibraryPanels(s_installed.library);
    RestoreObjectPanels(s_installed.objects);
    RestoreEditPanels(s_installed.edit);
    RestoreToolPanels(s_installed.tools);
    PanelTable::SetFrame(s_installed.previousFrame);
    // Clearing the whole record also resets on, so a second restore does nothing and a later
    // install runs in full.
    s_installed = Installed();
}
