// The core's panel tables as this build installs them: tools, edit, objects and library, in that
// order, inside the build's frame (PanelTable::SetFrame): before a template's rows its owner key
// becomes the class key and every geometry object but the editable mesh object gets the edit
// section; after them the template is numbered (PreprocessIDs). PluginStart installs, PluginEnd
// restores in reverse, freeing every template.
#pragma once

class ObjPanel;

// A second install while installed changes nothing.
void InstallC4dPanelTables();
void RestoreC4dPanelTables();
// The frame's two sides.
void C4dPanelFrameBefore(ObjPanel& panel, unsigned long long key);
void C4dPanelFrameAfter(ObjPanel& panel, unsigned long long key);
