// Seam of the lw variant: the LightWave adapter with UTF-8 strings.
//
// Panels: the shared control kinds derive from LwControl (LwControl.h, header-only); the build
// shows its parameters in the classic tools' own forms, so the host sends no panel events.
//
// Objects: the classes on the host's object layer (UcsObj) derive from LwGObj (LwGObj.h,
// header-only), a GObj with the adapter's elements.
#pragma once

class LwControl;
class LwGObj;

namespace kaldo_variant {
using BuildChar = char;
inline constexpr const char* kName = "lw";

// The host control layer of the panel controls.
using PanelHostControl = LwControl;
// The host object layer, a GObj.
using ObjectHostLayer = LwGObj;
// Whether the host sends panel events (ObjPanel::ProcessPanelEvent handles them).
inline constexpr bool kPanelEvents = false;
}  // namespace kaldo_variant

#define KALDO_VARIANT_PANEL_HOST_HEADER "hosts/lightwave/LwControl.h"
#define KALDO_VARIANT_OBJECT_HOST_HEADER "hosts/lightwave/LwGObj.h"
