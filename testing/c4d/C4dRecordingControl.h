// C4dRecordingControl: a Cinema 4D row of any id count that logs every host operation made on
// it ("IniDlg", "Create", "Dialog", "Import <id>", "Export", "Accept <id>", "Enable <0|1>")
// into a log its test shares with every row.
#pragma once

#include <string>
#include <vector>

#include "hosts/c4d/C4dControl.h"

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
    void CreateC4DWindowControl(Description*) override { Note("Create"); }
    void CreateDialogControl() override { Note("Dialog"); }
    void ImportFromPanel(const BaseContainer*, int id) override { Note("Import " + std::to_string(id)); }
    void ExportToPanel(BaseContainer*) override { Note("Export"); }
    void AcceptInPanel(const BaseContainer*, int id) override { Note("Accept " + std::to_string(id)); }
    void RefreshEnable() override { Note(std::string("Enable ") + (IsEnabled() ? "1" : "0")); }

    // Tests set ids by hand.
    void SetIdForTest(int id) { SetIds(id, ParentId()); }

private:
    void Note(const std::string& what) { m_log.push_back(std::string(Label().Text()) + " " + what); }

    std::vector<std::string>& m_log;
    int m_id_count;
};
