// Description and GetCustomDataTypeDefault.
#include "standins/c4d/C4dDescription.h"

#include "standins/c4d/C4dHost.h"

// The name must match exactly. A refused load returns before loaded or m_parameters is touched,
// while a repeated "Obase" appends its three parameters again.
Bool Description::LoadDescription(const String& name)
{
    const std::string text = name.ToUtf8();
    if (failLoad || text != "Obase") return false;
    loaded.push_back(text);
    const DescID base;
    for (Int32 id : {ID_BASELIST_NAME, ID_LAYER_LINK, ID_BASEOBJECT_VISIBILITY_EDITOR}) {
        BaseContainer settings = GetCustomDataTypeDefault(DTYPE_LONG);
        m_parameters.push_back({DescID(id), settings, base});
    }
    return true;
}

Bool Description::SetParameter(const DescID& id, const BaseContainer& settings, const DescID& parent)
{
    if (id.GetDepth() == 0) return false;
    m_parameters.push_back({id, settings, parent});
    return true;
}

BaseContainer GetCustomDataTypeDefault(Int32 type)
{
    BaseContainer settings(type);
    // Set before the registered class runs, so GetDefaultProperties sees the type and may replace
    // it. Without a current host or a matching registration this stays the only entry: DTYPE_LONG
    // gives just 15 under id 0.
    settings.SetInt32(0, type);
    // A registered data type adds its own defaults.
    if (C4dHost* host = C4dHost::Current())
        if (const C4dHost::Registration* r = host->Find(C4dHost::kDataType, type))
            if (CustomDataTypeClass* dt = dynamic_cast<CustomDataTypeClass*>(r->object))
                dt->GetDefaultProperties(settings);
    return settings;
}
