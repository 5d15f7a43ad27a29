// The analyze form's conformance table, driven on the analyze tool (its panel slot is
// PanelAnalyze).
#pragma once

#include "hosts/lightwave/classic/q_AnalyzeTool.h"
#include "standins/lightwave/LwModule.h"
#include "testing/lightwave/XPanelConformance.h"

// The form's conformance table (its set cases also seed ClassicFormFuzz).
const XPanelTable& AnalyzeFormTable();
