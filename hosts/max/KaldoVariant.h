// Seam of the max variant: the 3ds Max adapter, whose host texts are wide (the core stays UTF-8
// and the adapter converts at every host call).
//
// Panels: the shared control kinds derive from MaxControl (MaxControl.h, header-only); the
// host's rollouts send panel events.
//
// Objects: the classes on the host's object layer derive from MaxGObj (MaxGObj.h, header-only),
// a GObj on its own MaxElements.
#pragma once

class MaxControl;
class MaxGObj;

namespace kaldo_variant {
using BuildChar = wchar_t;
inline constexpr const char* kName = "max";

// The host control layer of the panel controls.
using PanelHostControl = MaxControl;
// The host object layer, a GObj.
using ObjectHostLayer = MaxGObj;
// Whether the host sends panel events (ObjPanel::ProcessPanelEvent handles them).
inline constexpr bool kPanelEvents = true;
}  // namespace kaldo_variant

#define KALDO_VARIANT_PANEL_HOST_HEADER "hosts/max/MaxControl.h"
#define KALDO_VARIANT_OBJECT_HOST_HEADER "hosts/max/MaxGObj.h"
