// C4dGxRegisterCustomGui and the data type's and GUI's host operations.
#include "hosts/c4d/C4dGxStaticControl.h"

#include <cstring>

// Gives the host the data type's default settings and the GUI's list of data types, and registers
// both.
void C4dGxCustomDataTypeClass::GetDefaultProperties(BaseContainer& data)
{
    data.SetInt32(kDescCustomGui, kC4dGxCustomGuiId);
    data.SetInt32(kDescAnimate, 0);
}

Int32 C4dGxCustomGuiData::GetResourceDataType(Int32*& table)
{
    // The caller gets a pointer to this table, so it has to outlive the call.
    static Int32 stringtable[] = {kC4dGxCustomDataTypeId};
    table = stringtable;
    return 1;
}

Bool C4dGxRegisterCustomGui()
{
    if (!RegisterCustomDataTypePlugin("C4dGxCustomDataType", 133, NewHostObj<C4dGxCustomDataTypeClass>(), 1))
        return false;
    // Static for the same reason: InstallLibrary is given its address.
    static CustomGuiLib dummy_gui_lib;
    // Cleared before FillBaseCustomGui, since clearing afterwards would wipe what that call fills
    // in.
    std::memset(&dummy_gui_lib, 0, sizeof dummy_gui_lib);
    FillBaseCustomGui(dummy_gui_lib);
    if (!InstallLibrary(kC4dGxCustomGuiId, &dummy_gui_lib, kC4dGxLibraryVersion, Int32(sizeof dummy_gui_lib)))
        return false;
    return RegisterCustomGuiPlugin("C4dGxCustomData", 0, NewHostObj<C4dGxCustomGuiData>());
}
