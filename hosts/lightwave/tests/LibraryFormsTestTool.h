// The clone-to-line and architectural library forms' conformance tables (their set cases also seed
// ClassicFormFuzz), and a test tool over the architectural library record whose panel slot is
// PanelArchLib: the record made as the architectural library tool makes it.
#pragma once

#include <cstdint>

#include "hosts/lightwave/classic/q_ArchLib.h"
#include "standins/lightwave/LwModule.h"
#include "testing/lightwave/XPanelConformance.h"

const XPanelTable& CloneToLineFormTable();
// At the defaults, without library folders.
const XPanelTable& ArchLibFormTable();

// out and gobj over it, in and snap over it (the scene's engine), the add-library tool on the
// library of the seven architectural blocks at the options' library type; down places the tool,
// build reads the selected faces.
int Activate_q_ArchLibFormTest(int version, LwGlobalFunc global, void* local, void* serverData);

// The architectural form's control ids.
enum : std::uint32_t {
    kArchLibType = 0x8010,
    kArchShapeType = 0x8011,
    kArchAddShape = 0x8501,
    kArchDelShape = 0x8505,
    kArchThumbnail = 0x8510,
    kArchShape = 0x8512,
    kArchLibrary = 0x8520,
    kArchNewLibrary = 0x8522,
    kArchDelLibrary = 0x8523,
    kArchPreviewRows = 0x8530,
};
