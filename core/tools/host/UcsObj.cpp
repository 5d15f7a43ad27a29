// UcsObj: the UCS-placed object's forwarding to its construction tool.
#include "core/tools/host/UcsObj.h"

#include "core/cell/model/Tag.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsTool.h"

UcsObj::UcsObj() { GObj::AllocTags(); }

UcsObj::UcsObj(Elements& elements) : kaldo_variant::ObjectHostLayer(elements) { GObj::AllocTags(); }

void UcsObj::IniObj()
{
    // The base initialisation runs first; the corner is connected only when both the work UCS's
    // tag and the option exist, otherwise it is left as it was.
    GObj::IniObj();
    CsTool* tool = CsToolM();
    Ucs* u = tool ? tool->WorkUcsM() : nullptr;
    Tag* corner = u ? u->TagValueAt(Ucs::kCorner) : nullptr;
    Tag* option = g_opt.Obj() ? g_opt->OptionTag("SnapData", "Corner") : nullptr;
    if (corner && option) corner->ConnectOptRecur(*option);
}

void UcsObj::Refresh()
{
    // A clean object skips the base refresh, so repeated calls do no work.
    if (IsDirty()) GObj::Refresh();
}

bool UcsObj::CalcObjCSys(CSys<double>& cs)
{
    const CsTool* tool = CsToolC();
    // Without a construction tool the answer is false and cs is left untouched.
    return tool && tool->CalcToolCSys(cs);
}

bool UcsObj::SyncPlatfCSys(const CSys<double>& cs, e_SyncNodeCSys mode)
{
    CsTool* tool = CsToolM();
    return tool && tool->SyncPlatfCSys(cs, mode);
}

// The cast gives null both for no tool and for a tool of another class, which the callers above
// test.
const CsTool* UcsObj::CsToolC() const { return dynamic_cast<const CsTool*>(Tool()); }

CsTool* UcsObj::CsToolM() { return dynamic_cast<CsTool*>(ToolM()); }
