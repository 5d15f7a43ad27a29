// The element object's panel description: the snap rows, then the group "Element" with the
// preview and the browser of its library view.
#include "core/gx/panel/PanelRows.h"
#include "core/library/ObjectViews.h"
#include "core/library/host/ElementObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/scene/Ucs.h"

namespace {

void LibPath(TagPath& p) { BuildPanelPath<ElementObj>(p, PanelStep<ElementObj, LibTypeView>("Lib")); }

}  // namespace

void AddElementObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    Ucs::AddSnapPanel(panel, true, true);
    panel.AddGroup(TagPath(), false, RowLabel("Element"), true);
    const TagPath preview = AddRowPath(panel, &LibPath);
    panel.AddGxControl(preview, TagNameLabel(preview), always);
    const TagPath browser = AddRowPath(panel, &LibPath);
    panel.AddLibViewControl(browser, TagNameLabel(browser), always);
}
