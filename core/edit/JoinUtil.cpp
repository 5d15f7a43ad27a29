// JoinUtil: the join utility's construction and drawing (it modifies nothing).
#include "core/edit/JoinUtil.h"

#include "core/cell/model/Tag.h"

// Passes VectorTool's factory to the base and sets the mode on the tool VecP returns, ahead of
// IniPanel; later calls only pass on dirty refreshes and draw the guides.
JoinUtil::JoinUtil() : ToolUtil("VecT", &VectorTool::Create)
{
    if (VectorTool* tool = VecP()) SetIntDirt(tool->TagValueAt(VectorTool::kMode), VectorTool::kModeVector);
    IniPanel();
}

JoinUtil::~JoinUtil() = default;

void JoinUtil::Refresh()
{
    if (IsDirty()) Util::Refresh();
}

void JoinUtil::DrawToolHelpers(Viewport& v)
{
    if (VectorTool* tool = VecP()) tool->DrawHelpers(v, false);
}

ObjPanel* JoinUtil_GetNumPanel() { return Choice::GetNumPanel(JoinUtil::kShortKey); }
