// The build's host control layer, the base of every shared control kind (the variant's seam
// names it), and PanTagControl: the shared part of the kinds that edit one bound tag.
#pragma once

#include "KaldoVariant.h"
#include KALDO_VARIANT_PANEL_HOST_HEADER

using PanHostControl = kaldo_variant::PanelHostControl;

// A kind bound to one tag through a connector: IniExTag binds, ReleaseTags releases,
// CopyTagsLinks takes the other's bound tag, dirties itself and clones the condition. Not a class
// of its own in the registry: each kind names itself.
class PanTagControl : public PanHostControl {
public:
    PanTagControl() : m_connector(*this) {}
    PanTagControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : PanHostControl(id, path, label, condition), m_connector(*this)
    {
    }
    ~PanTagControl() override { m_connector.Release(); }

    void IniExTag(HCell&, BTag& tag) override { m_connector.Set(tag); }
    void ReleaseTags() override { m_connector.Release(); }
    void CopyTagsLinks(ObjPanelControl& other) override
    {
        if (const PanTagControl* o = dynamic_cast<const PanTagControl*>(&other)) m_connector.TakeTag(o->m_connector);
        Dirty();
        PanHostControl::CopyTagsLinks(other);
    }

    const ObjPanelBTagConnector& ConnectorC() const { return m_connector; }

protected:
    ObjPanelBTagConnector m_connector;
};
