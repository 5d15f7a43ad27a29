// The analyze tool's record and its form "Show Problem": what the tool marks in the viewports
// (0 the ends of open curves, 1 the ends no other end meets), kept in the options.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_AnalyzeData {
    LwElements* elements;  // the primary layer's mesh
    CSnap* snap;           // built on elements; its curve set is what the tool analyses
    int test;
    int dirty;
};

enum : std::uint32_t { kAnalyzeShowProblem = 0x8000 };

extern LwXPanelFuncs* xpanfAnalyze;
extern LwXPanel* panelAnalyze;

// The tool's panel slot over its record (null without a record or when the host makes no form).
LwXPanel* PanelAnalyze(void* inst);
// "Show Problem" reads and stores the options' analyzeShowProblem as given (no fold into the
// two choices); a stored value saves the options and sets the record's test and dirty to 1.
void* GetAnalyze(void* inst, std::uint32_t id);
int SetAnalyze(void* inst, std::uint32_t id, void* value);

int Activate_q_AnalyzeTool(int version, LwGlobalFunc global, void* local, void* serverData);
