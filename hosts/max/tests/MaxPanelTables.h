// Row tables of template panels for tests: a table row is a dump line without step and ids; a
// table is a run of them from a first line; the translated form of a line and the texts of a dump.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/Crc.h"
#include "hosts/max/MaxLanguage.h"
#include "hosts/max/MaxTemplatePanels.h"
#include "hosts/max/tests/MaxFixture.h"
#include "hosts/max/tests/MaxPanelDump.h"
#include "hosts/max/tests/MaxRowValues.h"

namespace max_panel_tables {

// A table row: the dump line without step and ids, and whether its label stays English.
struct TableRow {
    const char* line;
    bool english = false;
};
constexpr bool kEnglish = true;

// A run of rows of one template, from the first dump line that starts with `from`.
struct Table {
    const char* owner;
    const char* from;
    std::vector<TableRow> rows;
};

// A dump line without step and ids; a rollout or parameter record as its first word.
inline std::string Reduced(const std::string& line)
{
    if (line.rfind("rollout", 0) == 0 || line.rfind("param", 0) == 0) return line.substr(0, line.find(' '));
    std::string out;
    std::size_t at = 0;
    while (at <= line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        const std::string token = line.substr(at, end - at);
        const bool drop = token.rfind("step=", 0) == 0 || token.rfind("wid=", 0) == 0 || token.rfind("pid=", 0) == 0 ||
                          token.rfind("ids=", 0) == 0;
        if (!drop) out += (at ? " " : "") + token;
        at = end + 1;
    }
    return out;
}

// The language file's translation of a text.
inline std::string Translated(const std::string& english) { return "~" + english; }

// The table line as the translated build shows it: the label (unless it stays English) and every
// item translated; empty texts and "$small" unchanged.
inline std::string TranslatedLine(const TableRow& row)
{
    std::string line = row.line;
    const std::size_t q0 = line.find('"');
    if (q0 != std::string::npos) {
        const std::size_t q1 = line.find('"', q0 + 1);
        const std::string label = line.substr(q0 + 1, q1 - q0 - 1);
        if (!row.english && !label.empty() && label != "$small")
            line = line.substr(0, q0 + 1) + Translated(label) + line.substr(q1);
    }
    const std::size_t i0 = line.find("items=[");
    if (i0 != std::string::npos) {
        const std::size_t i1 = line.find(']', i0);
        std::string items, item;
        const std::string list = line.substr(i0 + 7, i1 - i0 - 7);
        for (std::size_t k = 0; k <= list.size(); ++k) {
            if (k == list.size() || list[k] == ',') {
                items += (items.empty() ? "" : ",") + (item.empty() ? item : Translated(item));
                item.clear();
            } else {
                item += list[k];
            }
        }
        line = line.substr(0, i0 + 7) + items + line.substr(i1);
    }
    return line;
}

// Every label and item text of a dump.
inline void CollectTexts(const std::vector<std::string>& dump, std::set<std::string>& texts)
{
    for (const std::string& line : dump) {
        const std::size_t q0 = line.find('"');
        if (q0 == std::string::npos || line.rfind("param", 0) == 0) continue;
        const std::size_t q1 = line.find('"', q0 + 1);
        texts.insert(line.substr(q0 + 1, q1 - q0 - 1));
        const std::size_t i0 = line.find("items=[");
        if (i0 == std::string::npos) continue;
        const std::string list = line.substr(i0 + 7, line.find(']', i0) - i0 - 7);
        std::size_t at = 0;
        for (std::size_t k = 0; k <= list.size(); ++k)
            if (k == list.size() || list[k] == ',') {
                texts.insert(list.substr(at, k - at));
                at = k + 1;
            }
    }
    texts.erase("");
}

inline std::vector<std::string> DumpOf(const char* owner)
{
    return MaxPanelDump(*MaxTemplatePanelOf(Crc64OfName(owner)));
}

inline void ExpectTable(const Table& t, bool translated)
{
    SCOPED_TRACE(std::string(t.owner) + " from " + t.from + (translated ? " (translated)" : ""));
    const std::vector<std::string> dump = DumpOf(t.owner);
    std::size_t at = 0;
    const std::string from = translated ? TranslatedLine({t.from}) : std::string(t.from);
    while (at < dump.size() && dump[at].rfind(from, 0) != 0) ++at;
    ASSERT_LE(at + t.rows.size(), dump.size());
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        EXPECT_EQ(Reduced(dump[at + i]), translated ? TranslatedLine(t.rows[i]) : std::string(t.rows[i].line)) << i;
}

// The owner's first dump line that starts with row takes the id (a parameter record: it exists),
// and, for a row, the description declares count parameters from the id on under its label.
inline void ExpectRowIds(const char* owner, const std::string& row, int id, int count = 1)
{
    SCOPED_TRACE(std::string(owner) + " " + row);
    const std::vector<std::string> dump = DumpOf(owner);
    const auto line =
        std::find_if(dump.begin(), dump.end(), [&](const std::string& l) { return l.rfind(row, 0) == 0; });
    ASSERT_NE(line, dump.end());
    if (line->rfind("param", 0) == 0) return;
    EXPECT_NE(line->find(" pid=" + std::to_string(id) + " "), std::string::npos) << *line;
    const std::size_t q0 = line->find('"');
    const std::string label = line->substr(q0, line->find('"', q0 + 1) - q0 + 1);
    for (int k = 0; k < count; ++k) {
        const std::string param = "param " + std::to_string(id + k) + " " + label;
        EXPECT_NE(std::find_if(dump.begin(), dump.end(), [&](const std::string& l) { return l.rfind(param, 0) == 0; }),
                  dump.end())
            << param;
    }
}

// Each value set through the setter row, whether the asked row is enabled then (rows found by
// their dump lines).
inline void ExpectEnabling(ObjPanel& panel, const std::string& setter, const std::string& asked,
                           const std::vector<std::pair<int, bool>>& values)
{
    ObjPanelControl* s = max_panel_dump::RowOf(panel, setter);
    ObjPanelControl* a = max_panel_dump::RowOf(panel, asked);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(a, nullptr);
    for (const auto& [v, on] : values) {
        ASSERT_TRUE(SetRowValue(panel, *s, v));
        EXPECT_EQ(a->IsEnabled(), on) << v;
    }
}

// A value typed into a row: its parameter (a float for a number row, else an int) set as the panel
// shows it, then imported into the cell.
inline void TypeIntoRow(MaxNumPanel& panel, const std::string& row, double shown)
{
    MaxControl* control = dynamic_cast<MaxControl*>(max_panel_dump::RowOf(panel, row));
    ASSERT_NE(control, nullptr) << row;
    IParamBlock2 block(*panel.DescUsedP());
    panel.SetParamBlock(&block);
    if (dynamic_cast<const PanDblControl*>(dynamic_cast<const ObjPanelControl*>(control)))
        block.SetValue(ParamID(control->ParamId()), 0, float(shown));
    else block.SetValue(ParamID(control->ParamId()), 0, int(shown));
    control->ImportFromParamBlock(0);
    panel.SetParamBlock(nullptr);
}

// As TypeIntoRow; the number the row's cell holds then.
inline double TypedValue(MaxNumPanel& panel, const std::string& row, double shown)
{
    TypeIntoRow(panel, row, shown);
    const ObjPanelControl* control = max_panel_dump::RowOf(panel, row);
    return control ? RowValue(panel, *control) : std::nan("");
}

// The plug-in initialised with the templates, no language file.
class MaxPanelTablesTest : public MaxModuleTest {
protected:
    void SetUp() override
    {
        MaxModuleTest::SetUp();
        const std::u16string name = u"C:\\Max\\plugins\\kaldo_max.dlo";
        win32_standin::SetModuleFileNameAnswer(reinterpret_cast<const WCHAR*>(name.data()), int(name.size()));
        std::error_code ec;
        std::filesystem::remove_all(At("C/Max"), ec);
        max_language_table.ResetObj();
        ASSERT_EQ(LibInitialize(), 1);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(At("C/Max"), ec);
        max_language_table.ResetObj();
        MaxModuleTest::TearDown();
    }
    // Rebuilds the templates under a language file that translates every text of the owners' panels.
    template <std::size_t N>
    void TranslateAll(const char* const (&owners)[N])
    {
        std::set<std::string> texts;
        for (const char* owner : owners) CollectTexts(DumpOf(owner), texts);
        std::string file = "# every text of the panels\n";
        for (const std::string& t : texts) file += t + "=" + Translated(t) + "\n";
        const std::string dir = At("C/Max/plugins/KALDO5/Lang");
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/Ostrafen_KALDO5.resource", std::ios::binary) << file;
        ASSERT_EQ(LibShutdown(), 1);
        max_language_table.ResetObj();
        ASSERT_EQ(LibInitialize(), 1);
    }
};

}  // namespace max_panel_tables
