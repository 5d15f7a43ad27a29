// What this build adds to its panels of its own: the edit section that every object panel but the
// editable mesh object's begins with (AddCreateEditPanel), the command its button sends
// (G_C4dChoiceTool_Edit, routed by the main tool's state cell to MsgEdit), and the main tool's
// panel (C4DNumPanel_G_C4dChoiceTool).
#pragma once

#include "core/cell/model/Cell.h"
#include "core/cell/model/TagPath.h"
#include "hosts/c4d/C4dNumPanel.h"

// The edit button's command: a request named by its class alone (no data, streams nothing).
class G_C4dChoiceTool_Edit : public Cell {
    KALDO_CELL_KEYS(G_C4dChoiceTool_Edit, Cell)
public:
    static Cell* Create() { return new G_C4dChoiceTool_Edit(); }
};

// An untitled open group (not kept enabled), then the translated "Edit" button on the main tool's
// state cell with a script of one G_C4dChoiceTool_Edit, enabled while its "Editing" is false.
void AddCreateEditPanel(ObjPanel& panel);
// The button's path (the state cell alone) and its condition's (its "Editing").
void EditButtonPath(TagPath& path);
void EditingPath(TagPath& path);

// The main tool's panel: the "Snapping" group (its corner on the options' snapping data), the
// open group "Auto Parent" with the auto-parent row, numbered. Adds no field.
class C4DNumPanel_G_C4dChoiceTool final : public C4dNumPanel {
public:
    explicit C4DNumPanel_G_C4dChoiceTool(unsigned long long key);
};
