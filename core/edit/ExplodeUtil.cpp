// ExplodeUtil: the explode utility's construction and drawing (it modifies nothing).
#include "core/edit/ExplodeUtil.h"

#include "core/cell/model/Tag.h"

// Hands VectorTool's factory to the base, then fixes the mode of the tool VecP finds before the
// panel is set up; afterwards it only forwards dirty refreshes and draws guides.
ExplodeUtil::ExplodeUtil() : ToolUtil("VecT", &VectorTool::Create)
{
    if (VectorTool* tool = VecP()) SetIntDirt(tool->TagValueAt(VectorTool::kMode), VectorTool::kModeVector);
    IniPanel();
}

ExplodeUtil::~ExplodeUtil() = default;

void ExplodeUtil::Refresh()
{
    if (IsDirty()) Util::Refresh();
}

void ExplodeUtil::DrawToolHelpers(Viewport& v)
{
    if (VectorTool* tool = VecP()) tool->DrawHelpers(v, false);
}

ObjPanel* ExplodeUtil_GetNumPanel() { return Choice::GetNumPanel(ExplodeUtil::kShortKey); }
