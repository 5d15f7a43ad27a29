// C4dRecordingControl: a Cinema 4D row of any id count that logs every host operation made on
// it ("IniDlg", "Create", "Dialog", "Import <id>", "Export", "Accept <id>", "Enable <0|1>")
// into a log its test shares with every row.
#pragma once

#include <string>
#include <vector>

#include "hosts/c4d/C4dControl.h"
#include "standins/c4d/C4dDescription.h"

class C4dRecordingControl : public C4dControl {
public:
    C4dRecordingControl(std::vector<std::string>& log, int idCount, const char* label = "row",
                        const TagPath& path = TagPath())
        : C4dControl(-1, path, label, ConditionWrapper()), m_log(log), m_id_count(idCount)
    {
    }

    int WindowIdCount() const override { return m_id_count; }
    void IniDlg(SubDialog* dialog) override
    {
        C4dControl::IniDlg(dialog);
        Note("IniDlg");
    }
    // Its first id as a parameter of its group (when all or one of its ids is asked for).
    void CreateC4DWindowControl(BaseList2D*, const DescID* requested, Description* description) override
    {
        Note("Create");
        const int id = ItemId();
        if (requested && ((*requested)[0].id < id || (*requested)[0].id >= id + m_id_count)) return;
        BaseContainer settings = GetCustomDataTypeDefault(DTYPE_LONG);
        settings.SetString(DESC_NAME, String(Label().Text()));
        if (description) description->SetParameter(DescID(id), settings, DescID(ParentId()));
    }
    // A text gadget of its first id.
    void CreateDialogControl() override
    {
        Note("Dialog");
        if (m_dialog) m_dialog->AddStaticText(ItemId(), 0, 0, 0, String(Label().Text()), 0);
    }
    void ImportFromPanel(const BaseContainer*, int id) override { Note("Import " + std::to_string(id)); }
    void ExportToPanel(BaseContainer*) override { Note("Export"); }
    void AcceptInPanel(const BaseContainer*, int id) override { Note("Accept " + std::to_string(id)); }
    void RefreshEnable() override
    {
        const bool on = IsEnabled();
        Note(std::string("Enable ") + (on ? "1" : "0"));
        if (m_dialog) m_dialog->Enable(ItemId(), on);
    }

    // Tests set ids by hand.
    void SetIdForTest(int id) { SetIds(id, ParentId()); }

private:
    void Note(const std::string& what) { m_log.push_back(std::string(Label().Text()) + " " + what); }

    std::vector<std::string>& m_log;
    int m_id_count;
};
