// A layer's panel descriptions by class key, answered through Choice's num panel hook: each
// description is a template panel of the installed host class whose rows are laid out on the first
// call for its key and kept until the table goes; other keys go on to the hook the install
// replaced. The layers above (tools/panel, edit/panel) each keep one table and a hook of their own
// that forwards to it, because the hook is a plain function.
#pragma once

#include "core/foundation/Container.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/scene/Choice.h"

// One class with a panel: its key and the function laying out its rows on a new template panel.
struct s_PanelDesc {
    unsigned long long key;
    void (*addRows)(ObjPanel& panel);
};

// A host's frame around the rows of every template a table makes: before runs on the new panel
// ahead of the row function, after once the rows are laid out; each with the class key. Either may
// be null.
struct s_PanelFrame {
    void (*before)(ObjPanel& panel, unsigned long long key);
    void (*after)(ObjPanel& panel, unsigned long long key);
};

// While installed: the descriptions (kept, not copied), the hook replaced, and the panels made so
// far (a null slot per description not yet asked for).
struct PanelTable {
    const s_PanelDesc* descs = nullptr;
    int count = 0;
    Choice::NumPanelHook previous = nullptr;
    Container<ObjPanel> panels;

    // Installs the frame of every table's templates (null: none, the default); gives the previous
    // one. The frame must stay valid while installed; templates made before keep their rows.
    static const s_PanelFrame* SetFrame(const s_PanelFrame* frame);
};

// Makes the table over the count descriptions of descs into slot and installs hook (which forwards
// to PanelTableNumPanel on slot) as Choice's num panel hook, keeping the one it replaced. False,
// changing nothing, when slot already holds a table (so the hook never chains to itself) or memory
// ran out.
bool InstallPanelTable(PanelTable*& slot, const s_PanelDesc* descs, int count, Choice::NumPanelHook hook);
// Puts back previous as the hook, deletes the table in slot and its panels. Installs that chain on
// hook are restored first.
void RestorePanelTable(PanelTable*& slot, Choice::NumPanelHook previous, Choice::NumPanelHook hook);
// The description of key, made on its first call (inside the frame, when one is installed); keys
// without a row go on to the previous hook.
// Null when the panel cannot be made.
ObjPanel* PanelTableNumPanel(PanelTable& table, unsigned long long key);
// Whether the description of key has been made.
bool IsPanelTableMade(const PanelTable& table, unsigned long long key);
