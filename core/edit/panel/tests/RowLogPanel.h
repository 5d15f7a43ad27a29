// The edit panels' tests' recording panel: each row as one line of text, its conditions kept.
#pragma once

#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/edit/UVUtil.h"
#include "core/gx/panel/ObjPanelControl.h"
#include "core/gx/panel/PanEnumControl.h"
#include "testing/panel/TestNumPanel.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A panel that writes each row as one line of text; a row's path shows as its last tag's name
// ("root" for the utility alone). Conditions are kept to be asked later.
class RowLogPanel : public TestNumPanel {
public:
    // A null name and an empty one both read as "root". It is static and public so that a test can
    // shorten recorded paths in the same way as the log does.
    static std::string PathName(const TagPath& p) { return p.m_name && *p.m_name ? p.m_name : "root"; }
    void AddGroup(const TagPath&, bool keepEnabled, const char* label, bool open) override
    {
        // The group's path is left out of the line; the flags follow the label in a fixed order,
        // as in "group Cutting keep open".
        log.push_back(std::string("group ") + label + (keepEnabled ? " keep" : "") + (open ? " open" : ""));
    }
    void AddSeparator() override { log.push_back("separator"); }
    void BeginHGroup() override { log.push_back("begin"); }
    void EndHGroup() override { log.push_back("end"); }
    void AddBoolControl(const TagPath& path, const char* label, const ConditionWrapper& c) override
    {
        log.push_back(std::string("bool ") + label + " " + PathName(path) + Cond(c));
    }
    void AddComboControl(const TagPath& path, const TagPath& items, const char* label,
                         const ConditionWrapper& c) override
    {
        // The label stands in quotes because it may be empty: such a row starts with "combo ''".
        log.push_back(std::string("combo '") + label + "' " + PathName(path) + " of " + PathName(items) + Cond(c));
    }
    void AddIntControl(const TagPath& path, const IntParamCell& limits, const char* label,
                       const ConditionWrapper& c) override
    {
        const DynamicArray<int>& l = limits.Limits();
        // A limit that is not given shows as -1, so a single limit of 1 reads "[1, -1]". A real
        // limit of -1 looks the same.
        log.push_back(std::string("int ") + label + " " + PathName(path) + " [" +
                      std::to_string(l.m_count > 0 ? l[0] : -1) + ", " + std::to_string(l.m_count > 1 ? l[1] : -1) +
                      "]" + Cond(c));
    }
    void AddHiddenDataControl(const TagPath& path) override { log.push_back("hidden " + PathName(path)); }
    void AddEnumControl(const TagPath& path, e_EnumControlType type, const PanStrItems& items, const char* label,
                        const ConditionWrapper& c) override
    {
        std::string line = std::string("enum") + std::to_string(int(type)) + " " + label + " " + PathName(path);
        // Items are joined by spaces, so an item that contains a space cannot be told from two
        // items.
        for (int i = 0; i < items.Count(); ++i) line += std::string(" ") + items.Texts()[i];
        log.push_back(line + Cond(c));
    }
    void AddDblControl(const TagPath& path, e_UnitType unit, const DblParamCell& limits, const char* label,
                       const ConditionWrapper& c) override
    {
        char range[96];
        const DynamicArray<double>& l = limits.Limits();
        // %g keeps six significant digits: the largest double shows as 1.79769e+308, and limits
        // that differ only beyond those digits log the same.
        std::snprintf(range, sizeof range, " unit%d [%g, %g]", int(unit), l.m_count > 0 ? l[0] : -1.0,
                      l.m_count > 1 ? l[1] : -1.0);
        log.push_back(std::string("double ") + label + " " + PathName(path) + range + Cond(c));
    }
    void AddBtnControl(const TagPath& path, const ScriptCell& script, const char* label,
                       const ConditionWrapper& c) override
    {
        // Looks at the script's first entry only. A null entry counts as key 0, and a key that
        // matches neither class shows as "?".
        const ScriptCell::Entry* e = script.EntryAt(0);
        const unsigned long long key = e ? e->first : 0;
        const char* command = key == UVUtil_RescanMaterials::kShortKey ? "rescan"
                              : key == UVUtil_NewUvMap::kShortKey      ? "new map"
                                                                       : "?";
        log.push_back(std::string("button ") + label + " " + PathName(path) + " " + command + Cond(c));
    }

    std::vector<std::string> log;
    // Owned copies; the condition at index k belongs to the row whose line ends in "if#k".
    std::vector<std::unique_ptr<ConditionBase>> conditions;

private:
    // Besides making the text, this keeps the condition, so it must run once for a row. An empty
    // condition gives "" and uses up no number: the first row that has one gets "if#0", however
    // many rows come before it.
    std::string Cond(const ConditionWrapper& c)
    {
        if (c.IsEmpty()) return "";
        // A clone is kept because the wrapper belongs to the caller and may be gone by the time a
        // test asks the condition.
        conditions.emplace_back(c.ConditionC()->Clone());
        return " if#" + std::to_string(conditions.size() - 1);
    }
};
