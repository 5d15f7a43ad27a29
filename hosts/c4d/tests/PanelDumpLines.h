// What the object panel tests compare of a template's dump (C4dPanelDump): its row lines with the
// ids that the sections before a panel's own rows number masked, runs of them, the registered
// paths, the rows every object panel opens with, and labels marked as a marking look-up shows them.
#pragma once

#include <string>
#include <vector>

#include "testing/c4d/C4dPanelDump.h"

namespace panel_dump {

using Lines = std::vector<std::string>;

// Row ids and parents that are rows read "*" (the sections before a panel's own rows number them).
inline std::string Masked(const std::string& line) { return C4dMaskRowIds(line); }

// The dump's lines from the first one starting with head, masked, up to (not with) the first
// registered path.
inline Lines From(const Lines& dump, const std::string& head) { return C4dDumpRowsFrom(dump, head); }

// The row lines, without the registered paths.
inline Lines Rows(const Lines& dump)
{
    Lines out;
    for (const std::string& l : dump)
        if (l.rfind("path ", 0) != 0) out.push_back(l);
    return out;
}

// The registered paths with their growth, in order.
inline Lines Paths(const Lines& dump)
{
    Lines out;
    for (const std::string& l : dump)
        if (l.rfind("path ", 0) == 0) out.push_back(l.substr(5));
    return out;
}

// The unlabelled group with the "Edit" button.
inline const Lines kEditRows = {
    R"(C4dGroupControl ""  flags=0,1 cond=0 id=G0 parent=802 ids=3)",
    R"(C4dBtnControl "Edit" G_C4dChoiceTool(9fbe7208e5b44f25) cond=1 id=* parent=G0 ids=1)",
};

// The labels of the snapping group's rows (the second group), horizontal groups left out.
inline const Lines kSnapLabels = {"Ucs", "Auto Corner", "Grid", "",    "Angle <ctrl>", "",     "",    "Surf",     "Edg",
                                  "Pnt", "Perp",        "Tan",  "Int", "Pivot",        "Cent", "Rul", "Rul Count"};

inline Lines SnapLabels(const Lines& dump)
{
    Lines out;
    bool in = false;
    for (const std::string& l : dump) {
        if (l.rfind("C4dGroupControl ", 0) == 0) in = l.find(" id=G1 ") != std::string::npos;
        if (!in || l.rfind("C4dGroupControl ", 0) == 0 || l.rfind("C4dHGroupControl", 0) == 0) continue;
        const std::size_t a = l.find('"'), b = l.find('"', a + 1);
        out.push_back(l.substr(a + 1, b - a - 1));
    }
    return out;
}

// The edit group's two rows and the snapping group's line, masked, then the snapping rows' labels:
// how the drawn objects' panels open.
inline Lines Opening(const Lines& dump)
{
    Lines out;
    for (std::size_t i = 0; i < 3 && i < dump.size(); ++i) out.push_back(Masked(dump[i]));
    const Lines labels = SnapLabels(dump);
    out.insert(out.end(), labels.begin(), labels.end());
    return out;
}
inline Lines SnappingOpening()
{
    Lines out = kEditRows;
    out.push_back(R"(C4dGroupControl "Snapping"  flags=1,1 cond=0 id=G1 parent=802 ids=3)");
    out.insert(out.end(), kSnapLabels.begin(), kSnapLabels.end());
    return out;
}

// lines with every label and item between quotes or brackets marked "~", but those listed.
inline Lines Marked(Lines lines, const std::vector<std::string>& unmarked)
{
    for (std::string& l : lines) {
        const std::size_t a = l.find('"'), b = l.find('"', a + 1);
        const std::string label = l.substr(a + 1, b - a - 1);
        bool keep = false;
        for (const std::string& u : unmarked) keep = keep || u == label;
        if (!keep) l.insert(a + 1, "~");
        const std::size_t items = l.find(" items=[");
        if (items == std::string::npos || l.compare(items, 9, " items=[]") == 0) continue;
        for (std::size_t at = items + 8; at < l.size() && l[at - 1] != ']';) {
            l.insert(at, "~");
            at = l.find_first_of("|]", at) + 1;
        }
    }
    return lines;
}

}  // namespace panel_dump
