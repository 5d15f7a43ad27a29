// The end-to-end build's page dump: after each page build, the page's class, its texts and its
// buttons with their client rectangles (y downward) appended to "C:\kaldo_pages.txt", so the
// driver finds its click points and the checks read the page.
#include <cstdio>

#include "core/foundation/SysIO.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiRoot.h"
#include "core/gx/UiText.h"
#include "core/gx/WndGx.h"
#include "installer/InstallerCells.h"

namespace {

void DumpWidgets(std::FILE* f, const HCell& cell, float height)
{
    const UiBox* box = dynamic_cast<const UiBox*>(&cell);
    const FltBox2* b = box ? box->BoxC() : nullptr;
    if (const UiText* t = dynamic_cast<const UiText*>(&cell))
        std::fprintf(f, "text %d %d %s\n", int(t->Type()), t->IsTitle() ? 1 : 0, t->Text());
    else if (const UiButton* u = dynamic_cast<const UiButton*>(&cell); u && b)
        std::fprintf(f, "button %d %d %d %d %s\n", int(b->min.x), int(height - b->max.y), int(b->max.x - b->min.x),
                     int(b->max.y - b->min.y), u->ButtonTitle());
    for (int i = 0; i < cell.ChildCount(); ++i) DumpWidgets(f, *cell.ChildAt(i), height);
}

void DumpPage(Installer& installer)
{
    UiRoot* root = installer.Root();
    WndGx* window = WndGx::WndM();
    if (!root || !window) return;
    // The window lays the page out in its own frame; the dump needs the rectangles now.
    window->ProcessIni();
    root->Refresh();
    const FltBox2* box = root->BoxC();
    std::FILE* f = SysIO::OpenFile("C:\\kaldo_pages.txt", "a");
    if (!f) return;
    InstallPanel* page = installer.Page();
    std::fprintf(f, "page %s\n", page ? page->FullKey() : "none");
    DumpWidgets(f, *root, box ? box->max.y - box->min.y : 0);
    std::fprintf(f, "end\n");
    std::fclose(f);
}

}  // namespace

void InstallPageDump() { Installer::SetPageHook(&DumpPage); }
