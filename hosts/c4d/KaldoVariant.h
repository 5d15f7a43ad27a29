// Seam of the c4d variant: the Cinema 4D adapter with UTF-8 strings.
//
// Panels: the shared control kinds derive from C4dControl (C4dControl.h, header-only); the host
// sends panel events.
//
// Objects: the classes on the host's object layer (UcsObj, PickObj, CloneObj, KaldoObj) derive
// from C4dGObj (C4dGObj.h, header-only), a GObj on its own C4dElements.
#pragma once

class C4dControl;
class C4dGObj;

namespace kaldo_variant {
using BuildChar = char;
inline constexpr const char* kName = "c4d";

// The host control layer of the panel controls.
using PanelHostControl = C4dControl;
// The host object layer, a GObj.
using ObjectHostLayer = C4dGObj;
// Whether the host sends panel events (ObjPanel::ProcessPanelEvent handles them).
inline constexpr bool kPanelEvents = true;
}  // namespace kaldo_variant

#define KALDO_VARIANT_PANEL_HOST_HEADER "hosts/c4d/C4dControl.h"
#define KALDO_VARIANT_OBJECT_HOST_HEADER "hosts/c4d/C4dGObj.h"
