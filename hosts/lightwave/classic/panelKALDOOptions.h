// The options form: the library folder, units, precision, snap commentary and threshold and the
// NURBS divisions, a modal command form.
#pragma once

#include <cstdint>

struct LwXPanel;

// Shows the form over the options record and tree: 1 confirmed (the values taken), 0 cancelled.
int Paneloptions();
// The form's values from the record and tree.
void SetOptionsPanel();
void BtnAboutFunc(LwXPanel* panel, std::uint32_t cid);
void BtnHelpFunc(LwXPanel* panel, std::uint32_t cid);
void BtnDefaultFunc(LwXPanel* panel, std::uint32_t cid);
// The threshold and the divisions kept at 1 or more while they are edited.
int ChgFunc(LwXPanel* panel, std::uint32_t cid, std::uint32_t vid, int event);
// The build settings: the help page (empty opens nothing) and the about box's second line.
const char* LwHelpAddress();
const char* LwOwnerLine();
