// The branch names, the tag setter and the work UCS placement of the tools tests' drives.
#include "testing/tools/ToolDrive.h"

#include "core/cell/model/Tag.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsTool.h"

const char* ToolBranchName(ToolBranch b)
{
    return b == ToolBranch::Cinema4D ? "Cinema 4D" : b == ToolBranch::Max ? "3ds Max" : "LightWave";
}

void SetTagInt(HCell& c, int position, int v)
{
    if (int* p = c.TagValueAt(position)->IntDirt()) *p = v;
}

void SetWorldXyWorkUcs(CsTool& tool)
{
    Ucs& u = *tool.WorkUcsM();
    u.m_csys.I = Vec3<double>(1, 0, 0);
    u.m_csys.J = Vec3<double>(0, -1, 0);
    u.m_csys.K = Vec3<double>(0, 0, -1);
    u.m_csys.origin = Vec3<double>(0, 0, 0);
    u.m_defined = true;
}
