// C4dPanelDump: the rows' kinds, labels, paths, limits, items, conditions and ids as text.
#include "testing/c4d/C4dPanelDump.h"

#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "core/foundation/Language.h"
#include "core/gx/panel/PanDblVec3Control.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/library/panel/PanGxControl.h"
#include "hosts/c4d/C4dControl.h"
#include "hosts/c4d/C4dNumPanel.h"

namespace {

// A null text prints as an empty item, so its place still shows: a, null, b gives items=[a||b].
std::string Items(const DynamicArray<const char*>& texts)
{
    std::string out = " items=[";
    for (int i = 0; i < texts.m_count; ++i) out += std::string(i ? "|" : "") + (texts[i] ? texts[i] : "");
    return out + "]";
}

// One Dumper serves one panel: groups maps a group's item id to its number, counted from 0 in
// order of first appearance, and lines collects the finished rows.
struct Dumper {
    std::map<int, int> groups;
    std::vector<std::string> lines;

    std::string Id(int id, bool group)
    {
        if (id == C4dControl::kTopGroup) return "802";
        // A parent look-up must not number anything, so an id that is not yet in the map prints as
        // the plain number.
        if (!group) {
            const auto at = groups.find(id);
            if (at == groups.end()) return std::to_string(id);
            return "G" + std::to_string(at->second);
        }
        // The size is taken before the insertion, so the first group gets G0; a group met again
        // keeps its number because emplace leaves an existing entry alone.
        const auto at = groups.emplace(id, int(groups.size())).first;
        return "G" + std::to_string(at->second);
    }

    // A row's line is written before its children are visited, so a group already has its number
    // when its children name it as parent.
    void Rows(const HCell& parent)
    {
        for (int i = 0; i < parent.ChildCount(); ++i) {
            const auto* row = dynamic_cast<const C4dControl*>(parent.ChildAt(i));
            // A child that is not a C4dControl is left out together with everything below it.
            if (!row) continue;
            const bool group = row->ItemId() >= C4dNumPanel::kFirstGroupId;
            std::ostringstream s;
            // 17 significant digits keep any two different doubles apart in the text; 0.1 reads
            // 0.10000000000000001.
            s.precision(17);
            s << row->FullKey() << " \"" << row->Label().Text() << "\" " << row->Path().m_text.Text();
            if (const auto* g = dynamic_cast<const C4dGroupControl*>(row))
                s << " flags=" << g->IsKeepEnabled() << "," << g->IsOpen();
            if (const auto* x = dynamic_cast<const PanGxControl*>(row)) {
                s << " views=[";
                for (int j = 0; j < x->ViewCount(); ++j) s << (j ? "|" : "") << x->ViewC(j)->m_path.m_text.Text();
                s << "]";
            }
            if (const auto* d = dynamic_cast<const PanDblControl*>(row))
                s << " unit=" << int(d->Unit()) << " min=" << d->Minimum() << " max=" << d->Maximum()
                  << " step=" << d->Step();
            if (const auto* n = dynamic_cast<const PanIntControl*>(row))
                s << " min=" << n->Minimum() << " max=" << n->Maximum() << " step=" << n->Step();
            if (const auto* e = dynamic_cast<const PanEnumControl*>(row)) s << Items(e->Texts());
            if (const auto* c = dynamic_cast<const PanComboControl*>(row)) s << Items(c->Texts());
            // Resolved in a statement of its own, before the row's own id can enter the map, so
            // the text does not depend on evaluation order within the stream expression.
            const std::string parentId = Id(row->ParentId(), false);
            s << " cond=" << (row->ConditionC() ? 1 : 0) << " id=" << Id(row->ItemId(), group) << " parent=" << parentId
              << " ids=" << row->WindowIdCount();
            lines.push_back(s.str());
            Rows(*row);
        }
    }
};

std::set<std::string>& Marked()
{
    static std::set<std::string> texts;
    return texts;
}

// Set nodes do not move on later insertions and nothing is erased here, so the returned pointer
// stays valid; a repeated key yields the same pointer, a null key just "~".
const char* Mark(const char* key) { return Marked().insert(std::string("~") + (key ? key : "")).first->c_str(); }

}  // namespace

std::vector<std::string> C4dPanelDump(const ObjPanel& panel)
{
    Dumper d;
    d.Rows(panel);
    const Container<TagPath>& paths = panel.TagPaths();
    // These lines follow all rows, and their "path " prefix is what C4dDumpRowsFrom stops at.
    for (int i = 0; i < paths.Count(); ++i)
        d.lines.push_back(std::string("path ") + paths[i]->m_text.Text() +
                          " grow=" + std::to_string(panel.TagPathGrowth(i)));
    return d.lines;
}

std::string C4dMaskRowIds(std::string line)
{
    for (const char* key : {" id=", " parent="}) {
        const std::size_t at = line.find(key);
        if (at == std::string::npos) continue;
        const std::size_t from = at + std::strlen(key);
        std::size_t to = from;
        while (to < line.size() && line[to] >= '0' && line[to] <= '9') ++to;
        // " id=400012 parent=802" becomes " id=* parent=802". For G3 no digit follows the equals
        // sign, so the length is 0 and the text stays.
        if (to - from == 6 && line[from] == '4') line.replace(from, to - from, "*");
    }
    return line;
}

std::vector<std::string> C4dDumpRowsFrom(const std::vector<std::string>& dump, const std::string& head)
{
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : dump) {
        if (l.rfind("path ", 0) == 0) break;
        in = in || l.rfind(head, 0) == 0;
        // Once head has matched, every later row is kept, whatever it starts with; head is
        // compared with the unmasked line.
        if (in) out.push_back(C4dMaskRowIds(l));
    }
    return out;
}

const char* (*C4dTranslateEveryKey())(const char*) { return SetLabelLookupHook(&Mark); }
