// The analyze form in a test-only tool of the analyze record (no elements, no snap): its panel
// slot is PanelAnalyze, its test and dirty slots answer the record's ints. Not in the server
// table; the analyze tool proper installs the same form.
#pragma once

#include "hosts/lightwave/classic/q_AnalyzeTool.h"
#include "standins/lightwave/LwModule.h"
#include "testing/lightwave/XPanelConformance.h"

int Activate_q_AnalyzeFormTest(int version, LwGlobalFunc global, void* local, void* serverData);
// The form's conformance table (its set cases also seed ClassicFormFuzz).
const XPanelTable& AnalyzeFormTable();
