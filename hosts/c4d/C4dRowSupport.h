// What the Cinema 4D rows share when they describe themselves: whether a parameter is wanted, the
// owner key that numbers a row's parameters, a row's label followed by a suffix, and the host's
// notice that a description was built.
#pragma once

#include <string>

#include "core/gx/panel/ObjPanel.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dDocument.h"
#include "standins/c4d/C4dTool.h"

// The row's parameter (one level: id, type, creator 0) when all or it is asked for.
inline bool C4dWanted(const DescID& id, const DescID* single) { return !single || id.IsPartOf(*single, nullptr); }

// The owner key of the row's panel (0 without one).
inline unsigned long long C4dOwnerKey(const ObjPanelControl& row)
{
    const ObjPanel* panel = row.PanelP();
    return panel ? panel->OwnerKey() : 0;
}

// The row's label with suffix appended, as a host text.
inline String C4dLabel(const ObjPanelControl& row, const char* suffix = "")
{
    return String((std::string(row.Label().Text()) + suffix).c_str());
}

// The host's notice that the description was built (message 7 to the host object).
inline void C4dNoticeDescribed(BaseList2D* node)
{
    if (BaseObject* op = dynamic_cast<BaseObject*>(node)) op->Message(MSG_DESCRIPTION_BUILT);
}
