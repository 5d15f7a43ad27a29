// The edit section, its command cell and the main tool's panel.
#include "hosts/c4d/C4dEditPanel.h"

#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/GlobalOpt.h"
#include "core/scene/Ucs.h"
#include "hosts/c4d/C4dChoiceTool.h"

// These checks pin the class keys at compile time, so a change that alters a key stops the build.
static_assert(G_C4dChoiceTool_Edit::kShortKey == 0x654a6d8c125cabffULL);
static_assert(G_C4dChoiceTool_Edit::kBaseShortKey == 0x2531b29ce02fc7ULL);
static_assert(G_C4dChoiceTool::kShortKey == 0x9fbe7208e5b44f25ULL);
// The tool's kEditKey must match the command's own key, because the button's request is recognised
// by its class alone.
static_assert(G_C4dChoiceTool::kEditKey == G_C4dChoiceTool_Edit::kShortKey);

namespace {
// Inverted because the row is enabled when its condition returns true.
bool NotEditing(const BoolCell& editing) { return !editing.Value(); }
}  // namespace

void EditButtonPath(TagPath& path) { BuildRootPath<G_C4dChoiceTool>(path); }

void EditingPath(TagPath& path)
{
    BuildPanelPath<G_C4dChoiceTool>(path, PanelStep<G_C4dChoiceTool, BoolCell>("Editing"));
}

void AddCreateEditPanel(ObjPanel& panel)
{
    // The group is opened first so that the button lands inside it.
    panel.AddGroup(TagPath(), false, "", true);
    const ScriptCell script{G_C4dChoiceTool_Edit()};
    // The button and its condition use different paths: the command goes to the state cell, while
    // enabling reads the "Editing" value beneath it.
    panel.AddBtnControl(AddRowPath(panel, &EditButtonPath), script, RowLabel("Edit"),
                        EnabledIf<BoolCell, &EditingPath, &NotEditing>());
}

C4DNumPanel_G_C4dChoiceTool::C4DNumPanel_G_C4dChoiceTool(unsigned long long key) : C4dNumPanel(key)
{
    Ucs::AddSnapPanel(*this, true, false);
    AddGroup(TagPath(), false, RowLabel("Auto Parent"), true);
    // The rows are bound by path: any option cell lays them out.
    AutoParentOpt().AddPanel(*this);
    // Numbering comes last, after the snap and auto-parent rows have been added; put new rows
    // above this call.
    PreprocessIDs();
}
