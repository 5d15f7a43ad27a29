// LwNumPanel: the LightWave build's panel class (the factory Startup installs). The build shows
// parameters in the classic tools' own forms, so every control slot adds nothing (the base's
// empty slots); a live panel copies its template's rows as plain clones.
#pragma once

#include "core/gx/panel/ObjPanel.h"

class LwNumPanel : public ObjPanel {
public:
    explicit LwNumPanel(unsigned long long ownerKey = 0) : ObjPanel(ownerKey) {}

    // When dirty: clean, then each tag cell and each child refreshed once; no hidden data or
    // enabled states afterwards.
    void Refresh() override { HCell::Refresh(); }
    bool IsConnectable(unsigned long long) const override { return true; }
    // A clone of each of source's children connected here in order, then source's int; nothing
    // of ObjPanel::Ini.
    void Ini(ObjPanel& source) override;
    void AddHiddenDataControlDyn(const TagPath& path) override { AddHiddenDataControl(path); }

    void BeginEdit() {}
    void EndEdit() {}

    int m_value = 0;
};
