// A template panel as text lines, for tests: per row (depth first, a horizontal group's and a
// switch case's rows indented) its kind, label, path (the steps' names joined by "->"), unit,
// limits, step, items, whether it has a condition, a Gx row's views (path, "?" with a condition), window id, parameter id and id count; then the
// description's rollout records and its parameters' argument lists.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/library/panel/PanGxControl.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxText.h"

namespace max_panel_dump {

// "Opt(b6b7…)->SnapData(…)->Mode(…)" as "Opt->SnapData->Mode".
inline std::string PathNames(const TagPath& path)
{
    std::string out;
    bool inKey = false;
    for (const char* c = path.m_text.Text(); c && *c; ++c) {
        if (*c == '(') inKey = true;
        else if (*c == ')') inKey = false;
        else if (!inKey) out += *c;
    }
    return out;
}

inline std::string Number(double x)
{
    if (x >= 1.7976931348623157e308) return "max";
    if (x <= -1.7976931348623157e308) return "-max";
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", x);
    return text;
}

inline std::string Items(const DynamicArray<const char*>& texts)
{
    std::string out = "[";
    for (int i = 0; i < texts.m_count; ++i)
        out += std::string(i ? "," : "") + (texts.m_array[i] ? texts.m_array[i] : "");
    return out + "]";
}

inline std::string Row(const ObjPanelControl& c)
{
    std::string line = std::string(c.FullKey()) + " \"" + c.Label().Text() + "\" " + PathNames(c.Path());
    if (const PanDblControl* d = dynamic_cast<const PanDblControl*>(&c))
        line += " unit=" + std::to_string(int(d->Unit())) + " min=" + Number(d->Minimum()) +
                " max=" + Number(d->Maximum()) + " step=" + Number(d->Step());
    if (const PanIntControl* i = dynamic_cast<const PanIntControl*>(&c))
        line += " min=" + std::to_string(i->Minimum()) + " max=" + std::to_string(i->Maximum()) +
                " step=" + std::to_string(i->Step());
    if (const PanEnumControl* e = dynamic_cast<const PanEnumControl*>(&c)) line += " items=" + Items(e->Texts());
    if (const PanComboControl* e = dynamic_cast<const PanComboControl*>(&c)) line += " items=" + Items(e->Texts());
    line += std::string(" cond=") + (c.ConditionC() ? "1" : "0");
    if (const PanGxControl* g = dynamic_cast<const PanGxControl*>(&c))
        for (int j = 0; j < g->ViewCount(); ++j)
            line += " view=" + PathNames(g->ViewC(j)->m_path) + (g->ViewC(j)->m_condition.Obj() ? "?" : "");
    line += " wid=" + std::to_string(c.ItemId());
    if (const MaxControl* m = dynamic_cast<const MaxControl*>(&c)) line += " pid=" + std::to_string(m->ParamId());
    line += " ids=" + std::to_string(c.WindowIdCount());
    return line;
}

inline void Rows(const HCell& cell, const std::string& indent, std::vector<std::string>& out)
{
    for (int i = 0; i < cell.ChildCount(); ++i) {
        const HCell* child = cell.ChildAt(i);
        if (const ObjPanelSwitch* sw = dynamic_cast<const ObjPanelSwitch*>(child)) {
            out.push_back(indent + "switch " + PathNames(sw->Path()));
            for (int k = 0; k < sw->CaseCount(); ++k) {
                out.push_back(indent + " case " + std::to_string(k));
                Rows(*sw->CaseAt(k), indent + "  ", out);
            }
        } else if (const ObjPanelControl* c = dynamic_cast<const ObjPanelControl*>(child)) {
            out.push_back(indent + Row(*c));
            Rows(*c, indent + " ", out);
        }
    }
}

inline std::string Arg(const PBArg& a)
{
    switch (a.kind) {
        case PBArg::kInt:
            return std::to_string(a.IntValue());
        case PBArg::kReal:
            return Number(a.RealAt(0));
        case PBArg::kText:
            return "\"" + std::string(Utf8OfWide(a.TextValue().c_str()).Text()) + "\"";
        case PBArg::kPoint:
            return "(" + Number(a.RealAt(0)) + "," + Number(a.RealAt(1)) + "," + Number(a.RealAt(2)) + ")";
        case PBArg::kPointer:
            return a.PointerValue() ? "ptr" : "null";
    }
    return "?";
}

// The first row of a panel (switch cases included, depth first) whose dump line holds row; null
// when none does.
inline ObjPanelControl* RowOf(const HCell& cell, const std::string& row)
{
    for (int i = 0; i < cell.ChildCount(); ++i) {
        HCell* child = cell.ChildAt(i);
        ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(child);
        if (c && Row(*c).find(row) != std::string::npos) return c;
        if (ObjPanelControl* hit = child ? RowOf(*child, row) : nullptr) return hit;
    }
    return nullptr;
}

}  // namespace max_panel_dump

inline std::vector<std::string> MaxPanelDump(const MaxNumPanel& panel)
{
    using namespace max_panel_dump;
    std::vector<std::string> out;
    Rows(panel, "", out);
    if (const ParamBlockDesc2* desc = panel.DescP()) {
        for (const ParamBlockDesc2::MapSpec& s : desc->map_specs)
            out.push_back("rollout " + std::to_string(s.map_id) + " " + std::to_string(s.dlg_template) + " " +
                          std::to_string(s.title) + " " + std::to_string(s.test_flags) + " " +
                          std::to_string(s.rollup_flags) + " " + (s.user_dlg_proc ? "proc" : "none") + " " +
                          std::to_string(s.category));
        for (const ParamBlockDesc2::ParamDef& def : desc->Params()) {
            std::string line = "param " + std::to_string(def.id);
            for (const PBArg& a : def.args) line += " " + Arg(a);
            out.push_back(line);
        }
    }
    return out;
}
