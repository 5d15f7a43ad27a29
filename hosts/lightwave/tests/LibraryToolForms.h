// The conformance tables of the 3D and 1D library forms and of the furniture form (their set
// cases also seed ClassicFormFuzz), with the forms' control ids.
#pragma once

#include <cstdint>

#include "testing/lightwave/XPanelConformance.h"

// At the defaults, without library folders.
const XPanelTable& Lib3dFormTable();
const XPanelTable& Lib1dFormTable();
const XPanelTable& FurnitureFormTable();

enum : std::uint32_t {
    kLibAddShape = 0x8501,
    kLibShapeType = 0x8502,
    kLibThumbnail = 0x8510,
    kLibShape = 0x8512,
    kLibRenameShape = 0x8514,
    kLibDelShape = 0x8515,
    kLibLibrary = 0x8520,
    kLibNewLibrary = 0x8522,
    kLibDelLibrary = 0x8523,
    kLibPreviewRows = 0x8530,
};
enum : std::uint32_t {
    kFurnShapeInstances = 0x8647,
    kFurnThumbnail = 0x8510,
    kFurnShape = 0x8512,
    kFurnLibrary = 0x8520,
    kFurnPreviewRows = 0x8530,
    kFurnBaseMode = 0x8011,
    kFurnCenter = 0x8012,
    kFurnWidth = 0x8013,
    kFurnHeight = 0x8014,
    kFurnShowDim = 0x8017,
};
