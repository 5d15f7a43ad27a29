// Rows that the transform utilities' panels share: the "Modify" group with the utility mode, and
// the path builders of the options they read.
#pragma once

#include "core/cell/model/TagPath.h"
#include "core/gx/panel/ObjPanel.h"

// Opt / UtilMode, Opt / ScaleType, Opt / MirrorClone, Opt / ModifySegFull.
void UtilModePath(TagPath& p);
void ScaleTypePath(TagPath& p);
void MirrorClonePath(TagPath& p);
void ModifySegFullPath(TagPath& p);

// The group "Modify" (kept enabled, open) and its list "Edit Mode" ("Node", "Mesh") of Opt /
// UtilMode.
void AddUtilModeRows(ObjPanel& panel);

// The group "Clone" (open) with "Clone <ShiftKey>" and "Clone Count" (1 to 2147483647) of the
// tool's "Clone" cell (cloned, count: the path builders of the tool's class) and the list "Clone
// Mode" ("Segment", "Full") of Opt / ModifySegFull.
void AddCloneRows(ObjPanel& panel, void (*cloned)(TagPath&), void (*count)(TagPath&));
