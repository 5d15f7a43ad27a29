// The "Snap Panel": a modeless classic panel over the options' snap block and the UCS mode.
#pragma once

struct LwPanel;
struct LwPanControl;
class Tag;

// The options tree's cell of the UCS mode (Opt.SnapData.Mode); null before the options exist.
Tag* UcsModeTag();

// With no panel open, builds and opens it; with one open, true closes and destroys it and false
// does nothing. A panel the user closed is destroyed here first.
void showSNAPpanel(bool toggle);
// Ghosts or shows the dependent controls and pushes every setting into its control.
void RefreshPanelSNAP();
// The event callback of every control (user data null).
void eventSNAP(LwPanControl* control, void* data);
// The user-close callback: the panel is forgotten and kept aside for the next show or shut-down.
void closePanSnap(LwPanel* panel, void* data);
// Shut-down: an open or closed panel destroyed before the module's objects go.
void DestroySNAPpanel();
