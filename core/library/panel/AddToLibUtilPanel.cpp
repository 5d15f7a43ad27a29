// The add-to-library utility's panel description.
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/SysIO.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/LibView.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/scene/Ucs.h"

namespace {

// The path functions here are passed to AddRowPath as plain function pointers. LibPath stops at
// the library view itself, because the preview and the browser each take a whole view. The other
// three go one step further, to a single tag inside that view.
void LibPath(TagPath& p) { BuildPanelPath<AddToLibUtil>(p, PanelStep<AddToLibUtil, AddLibView>("Lib")); }
void LibIPath(TagPath& p)
{
    BuildPanelPath<AddToLibUtil>(p, PanelStep<AddToLibUtil, AddLibView>("Lib"),
                                 PanelStep<AddLibView, ec_AddLibType>("LibI"));
}
void ShapeTypeIPath(TagPath& p)
{
    BuildPanelPath<AddToLibUtil>(p, PanelStep<AddToLibUtil, AddLibView>("Lib"),
                                 PanelStep<AddLibView, IntCell>("ShapeTypeI"));
}
void ShapeTypeListPath(TagPath& p)
{
    BuildPanelPath<AddToLibUtil>(p, PanelStep<AddToLibUtil, AddLibView>("Lib"),
                                 PanelStep<AddLibView, StringContCell>("ShapeTypeList"));
}

// The 3ds Max rollouts and the Cinema 4D groups: "Lib Type" kept enabled, "Add to Lib" open, both
// views captioned by their tag.
bool CaptionedGroups()
{
    // A null SysIO counts as neither host, so the panel then takes the uncaptioned form.
    const SysIO* io = sys.ObjDefer();
    return io && (io->HostBuild() == SysIO::HostBuild_Max || io->HostBuild() == SysIO::HostBuild_Cinema4D);
}

void AddCommandButton(ObjPanel& panel, const Cell& command, const char* label)
{
    // The button's path is the utility's root, since the command concerns the utility as a whole
    // and not one of its tags. The label is passed on as given, so callers wrap it in RowLabel
    // themselves.
    const ScriptCell script(command);
    panel.AddBtnControl(AddRowPath(panel, &BuildRootPath<AddToLibUtil>), script, label, ConditionWrapper());
}

}  // namespace

void AddAddToLibUtilRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    // Read once, so that both groups and both labels below follow the same answer.
    const bool captioned = CaptionedGroups();
    Ucs::AddSnapPanel(panel, true, true);
    panel.AddGroup(TagPath(), captioned, RowLabel("Lib Type"), true);
    panel.AddEnumControl(AddRowPath(panel, &LibIPath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Window"), RowLabel("Door"), RowLabel("Fence"), RowLabel("Column"),
                                     RowLabel("Shingle"), RowLabel("Element")},
                         RowLabel(""), always);
    // Named locals fix the order of the two AddRowPath calls; written as arguments of one call,
    // their order would be unspecified. The combo edits the integer at the first path and takes
    // its entries from the string list at the second.
    const TagPath shapeType = AddRowPath(panel, &ShapeTypeIPath, 2);
    const TagPath shapeTypes = AddRowPath(panel, &ShapeTypeListPath, 1);
    panel.AddComboControl(shapeType, shapeTypes, RowLabel("Shape Type"), always);
    // The flag is the last argument here, the open state, while for "Lib Type" it was the second
    // one. Swapping the two changes which groups open on which host.
    panel.AddGroup(TagPath(), false, RowLabel("Add to Lib"), captioned);
    panel.AddSeparator();
    // The preview and the browser are separate rows over the same view, so a shape picked in the
    // browser is the one the preview draws.
    const TagPath preview = AddRowPath(panel, &LibPath);
    panel.AddGxControl(preview, captioned ? TagNameLabel(preview) : RowLabel(""), always);
    const TagPath browser = AddRowPath(panel, &LibPath);
    panel.AddLibViewControl(browser, captioned ? TagNameLabel(browser) : RowLabel(""), always);
    AddCommandButton(panel, AddToLibUtil_SaveShape(), RowLabel("Save Shape"));
    AddCommandButton(panel, AddToLibUtil_DelShape(), RowLabel("Delete Shape"));
    AddCommandButton(panel, AddToLibUtil_AddDir(), RowLabel("New Dir"));
    AddCommandButton(panel, AddToLibUtil_DelDir(), RowLabel("Delete Dir"));
}
