// A panel template of the Cinema 4D build as text, for comparing it with row lists written by
// hand: one line per row, depth first, then one line per registered path; and a label look-up that
// marks every text it translates, so that rows passing their label untranslated stand out.
#pragma once

#include <string>
#include <vector>

class ObjPanel;

// Per row: `kind "label" path` then, where the kind has them, ` flags=keep,open` (groups),
// ` views=[path|path]` (previews), ` unit=U min=A max=B step=S` and ` items=[a|b]`, then
// ` cond=0|1 id=I parent=P ids=N`. Ids of groups (and parents that are groups) read Gk, the k-th
// group of the panel, so that the plug-in-wide group counter drops out; the top level reads 802.
// Then `path <text> grow=G` per registered path, in order, with the reserve it was added with.
std::vector<std::string> C4dPanelDump(const ObjPanel& panel);

// line with the ids and parents that are rows (six digits from 4) read "*": the sections before
// a panel's own rows number them, groups keep their Gk.
std::string C4dMaskRowIds(std::string line);
// The dump's row lines from the first one starting with head, masked, up to the registered paths.
std::vector<std::string> C4dDumpRowsFrom(const std::vector<std::string>& dump, const std::string& head);

// The label look-up that answers "~" and the key for every key (installed: the previous one is
// returned; install that one again to end).
const char* (*C4dTranslateEveryKey())(const char*);
