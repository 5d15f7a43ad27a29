// parammap_gen: writes the Cinema 4D build's parameter table from the build's own panels.
//
//   parammap_gen [--home DIR] [--plugins DIR] [--append] [--pins FILE] [--retired FILE] OUT.cpp
//   parammap_gen [--home DIR] [--plugins DIR] --check
//
// --plugins names the folder of the plug-in's string resources, --home the user folder the
// plug-in's options go to (a temporary one keeps the developer's own untouched).
// The plug-in starts in the headless host with an empty table; every object of the plug-in is
// made and described, every utility's dialog laid out, the main tool's panel made, and every
// switch driven through each of its cases. The owners' maps are then read and the ids assigned:
// an item whose (id count, Type, path) stands in two owners or more shares one id (from 2000),
// every other item takes its own run (from 4000). Pinned items keep their ids; retired items stay
// obsolete. With --append the table the program was built with is kept as it is: items no longer
// made become obsolete, new ones come after its highest end. --check installs the table the program
// was built with, makes every panel again and fails when a panel took an id the table lacks.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/cell/values/IntCell.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "core/objects/host/BoxObj.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dEditPanel.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dParamIds.h"
#include "hosts/c4d/C4dParamTable.h"
#include "hosts/c4d/C4dParamTableCheck.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dHost.h"

namespace {

// Every switch of panel through each case, then back to the case it showed.
void DriveSwitches(C4dNumPanel& panel)
{
    for (int i = 0; i < panel.ChildCount(); ++i) {
        auto* sw = dynamic_cast<ObjPanelSwitch*>(panel.ChildAt(i));
        auto* cell = sw ? dynamic_cast<IntCell*>(sw->ConnectorC().ValueP()) : nullptr;
        if (!cell) continue;
        const int shown = cell->Int();
        for (int k = 0; k < sw->CaseCount(); ++k) {
            cell->Ini(k);
            panel.RebindSwitches();
        }
        cell->Ini(shown);
        panel.RebindSwitches();
    }
}

// Makes every owner's panel the way the host does; gives the owners in the order they were made.
std::vector<unsigned long long> MakeEveryPanel(C4dHost& host)
{
    std::vector<unsigned long long> owners;
    BaseDocument* doc = GetActiveDocument();
    for (int i = 0; i < C4dPluginDescTable::s_c4d_plugin_desc_table.Count(); ++i) {
        const C4dPluginDesc* desc = C4dPluginDescTable::s_c4d_plugin_desc_table[i];
        if (!desc) continue;
        if (desc->IsC4dObject()) {
            BaseObject* op = C4dPluginDescTable::CreatePluginObject(doc, desc->CellSKey());
            C4dObject* bridge = op ? C4dWrap::BridgeOf(op) : nullptr;
            if (!bridge) continue;
            Description d;
            Int32 flags = 0;
            bridge->GetDDescription(op, &d, flags);
            if (auto* panel = dynamic_cast<C4dNumPanel*>(bridge->PanelM())) {
                DriveSwitches(*panel);
                owners.push_back(panel->OwnerKey());
            }
            continue;
        }
        auto* tool = dynamic_cast<C4dUtilObj*>(host.ToolOf(desc->Id()));
        if (!tool) continue;
        doc->SetAction(desc->Id());
        SubDialog* dialog = tool->AllocSubDialog(nullptr);
        if (dialog && dialog->CreateLayout()) {
            if (auto* panel = dynamic_cast<C4dNumPanel*>(tool->PanelM())) {
                DriveSwitches(*panel);
                owners.push_back(panel->OwnerKey());
            }
        }
        if (dialog) DeleteHostObj(dialog);
        doc->SetAction(0);
    }
    // The main tool, made active with its dialog laid out, the focus on a boolean object so that
    // its auto-parent choice finds its option cell (the kind most objects are).
    if (ToolData* tool = host.ToolOf(C4dChoiceTool::kId)) {
        C4dScene* scene = C4dScene::ActiveSceneM();
        if (scene) scene->ReAllocFocus(BoxObj::kShortKey);
        doc->SetAction(C4dChoiceTool::kId);
        SubDialog* dialog = tool->AllocSubDialog(nullptr);
        G_C4dChoiceTool* state = C4dChoiceTool::s_state.Obj();
        if (dialog && dialog->CreateLayout() && state)
            if (auto* panel = dynamic_cast<C4dNumPanel*>(state->PanelM())) {
                DriveSwitches(*panel);
                owners.push_back(panel->OwnerKey());
            }
        if (dialog) DeleteHostObj(dialog);
        doc->SetAction(0);
        if (scene) scene->ResetFocus();
    }
    return owners;
}

// The items the panels asked for, owner by owner in map order (Gx previews left out).
std::vector<s_MadeParam> ReadMaps(const std::vector<unsigned long long>& owners)
{
    std::vector<s_MadeParam> made;
    std::set<unsigned long long> seen;
    for (unsigned long long owner : owners) {
        if (!seen.insert(owner).second) continue;
        SSlave<ParameterMap> map = ParameterMap::FindParameterMap(owner);
        if (!map) continue;
        const Container<ParameterMapItem>& items = map->Items();
        for (int i = 0; i < items.Count(); ++i) {
            const ParameterMapItem* item = items[i];
            if (!item || item->Type() == kGxPreviewType || !item->m_handed_out) continue;
            made.push_back({owner, item->IdCount(), item->Type(),
                            std::string(item->Path().m_text.Text() ? item->Path().m_text.Text() : "")});
        }
    }
    return made;
}

// With the committed table installed: the items the panels asked for that the table lacks (ids
// from end up; Gx previews left out), one line each.
std::vector<std::string> FreshItems(const std::vector<unsigned long long>& owners, int32_t end)
{
    std::vector<std::string> fresh;
    for (unsigned long long owner : owners) {
        SSlave<ParameterMap> map = ParameterMap::FindParameterMap(owner);
        for (int i = 0; map && i < map->Items().Count(); ++i) {
            const ParameterMapItem* item = map->Items()[i];
            if (!item || !item->m_handed_out || item->Type() == kGxPreviewType) continue;
            if (item->Id() >= end && !item->IsObsolete())
                fresh.push_back("fresh id " + std::to_string(item->Id()) + " for " +
                                std::string(item->Path().m_text.Text() ? item->Path().m_text.Text() : ""));
        }
    }
    return fresh;
}

bool ReadText(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    bool append = false, check = false;
    const char* pins = nullptr;
    const char* retired = nullptr;
    const char* out = nullptr;
    std::string plugins = ".";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--append")) append = true;
        else if (!std::strcmp(argv[i], "--check")) check = true;
        else if (!std::strcmp(argv[i], "--home") && i + 1 < argc) C4dHost::SetHome(argv[++i]);
        else if (!std::strcmp(argv[i], "--plugins") && i + 1 < argc) plugins = argv[++i];
        else if (!std::strcmp(argv[i], "--pins") && i + 1 < argc) pins = argv[++i];
        else if (!std::strcmp(argv[i], "--retired") && i + 1 < argc) retired = argv[++i];
        else if (!out) out = argv[i];
        else out = nullptr, i = argc;
    }
    if (!out && !check) {
        std::fprintf(stderr,
                     "usage: parammap_gen [--home DIR] [--plugins DIR] [--check | [--append] [--pins FILE] [--retired "
                     "FILE] OUT.cpp]\n");
        return 2;
    }
    std::vector<s_FixedParam> pinned, retiredItems;
    std::string text, why;
    if (pins && (!ReadText(pins, text) || !ReadFixedParams(text, pinned, why))) {
        std::fprintf(stderr, "parammap_gen: %s: %s\n", pins, why.empty() ? "cannot read" : why.c_str());
        return 1;
    }
    if (retired && (!ReadText(retired, text) || !ReadFixedParams(text, retiredItems, why))) {
        std::fprintf(stderr, "parammap_gen: %s: %s\n", retired, why.empty() ? "cannot read" : why.c_str());
        return 1;
    }

    C4dHost host;
    host.pluginPath = plugins;
    if (!PluginStart()) {
        std::fprintf(stderr, "parammap_gen: PluginStart failed\n");
        return 1;
    }
    if (check) {
        // The committed table installed: every panel's items come from it.
        int32_t end = 0;
        for (int i = 0; i < g_parameter_item_count; ++i)
            end = std::max(end, g_parameter_item_map[i].id + g_parameter_item_map[i].id_count);
        ParameterMap::SetGeneratedTable(g_parameter_item_map, g_parameter_item_count, end);
        ParameterMap::ResetGlobalMaps();
        ParameterMap::ImportFromCpp();
        const int32_t maxId = ParameterMap::m_max_id;
        const std::vector<std::string> fresh = FreshItems(MakeEveryPanel(host), end);
        PluginEnd();
        host.End();
        for (const std::string& f : fresh) std::fprintf(stderr, "parammap_gen: %s\n", f.c_str());
        std::printf("parammap_gen: table end %d, max id after loading %d, %zu fresh items\n", end, maxId, fresh.size());
        return fresh.empty() && maxId == end ? 0 : 1;
    }
    // An empty table: every id the panels take is fresh.
    static const s_ParameterMapRecord kClosing[] = {{0, -1, 0, 2, 0, false, 0.0, ""}};
    const ParameterMap::GeneratedTable before = ParameterMap::SetGeneratedTable(kClosing, 1, 0);
    ParameterMap::ResetGlobalMaps();
    const std::vector<unsigned long long> owners = MakeEveryPanel(host);
    const std::vector<s_MadeParam> made = ReadMaps(owners);

    std::vector<s_GenRecord> table;
    std::vector<std::string> problems;
    if (append) table = AppendIds(g_parameter_item_map, g_parameter_item_count, made, problems);
    else table = AssignIds(made, owners, pinned, retiredItems, problems);
    ParameterMap::SetGeneratedTable(before.records, before.count, before.first_fresh_id);
    PluginEnd();
    host.End();
    // The table must pass the whole-table checks; its obsolete items are the retired ones.
    std::vector<s_RetiredParam> obsolete;
    for (const s_GenRecord& r : table)
        if (r.obsolete) obsolete.push_back({r.owner, r.path.c_str()});
    if (!append && obsolete.size() != retiredItems.size()) problems.push_back("a retired item is not in the table");
    const std::vector<s_ParameterMapRecord> records = AsParamRecords(table);
    ParamTableRules rules;
    rules.retired = obsolete.data();
    rules.retired_count = int(obsolete.size());
    CheckParamTable(records.data(), int(records.size()), rules, &problems);
    for (const std::string& p : problems) std::fprintf(stderr, "parammap_gen: %s\n", p.c_str());
    if (!problems.empty()) return 1;

    const std::string source = EmitTableSource(table);
    const std::string temp = std::string(out) + ".tmp";
    {
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        o << source;
        if (!o.flush()) {
            std::fprintf(stderr, "parammap_gen: cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), out) != 0) {
        std::fprintf(stderr, "parammap_gen: cannot write %s\n", out);
        return 1;
    }
    std::printf("parammap_gen: %zu records of %zu owners written to %s\n", table.size() + 1,
                std::set<unsigned long long>(owners.begin(), owners.end()).size(), out);
    return 0;
}
