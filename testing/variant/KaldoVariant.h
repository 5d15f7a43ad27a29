// Seam of the test variant: the neutral test host with UTF-8 strings.
//
// Panels: the shared control kinds derive from the host's control layer, named here; its header is
// KALDO_VARIANT_PANEL_HOST_HEADER (testing/panel/TestControl.h, header-only, so that the kinds
// below it need no library above them).
//
// Objects: the classes on the host's object layer (UcsObj) derive from the object layer named
// here; its header is KALDO_VARIANT_OBJECT_HOST_HEADER (testing/scene/TestGObj.h, header-only too).
#pragma once

class TestControl;
class TestGObj;

namespace kaldo_variant {
using BuildChar = char;
inline constexpr const char* kName = "test";

// The host control layer of the panel controls.
using PanelHostControl = TestControl;
// The host object layer, a GObj.
using ObjectHostLayer = TestGObj;
// Whether the host sends panel events (ObjPanel::ProcessPanelEvent handles them).
inline constexpr bool kPanelEvents = true;
}  // namespace kaldo_variant

#define KALDO_VARIANT_PANEL_HOST_HEADER "testing/panel/TestControl.h"
#define KALDO_VARIANT_OBJECT_HOST_HEADER "testing/scene/TestGObj.h"
