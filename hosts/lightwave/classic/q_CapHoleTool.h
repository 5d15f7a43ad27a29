// The cap-hole tool's record: each click reads the primary layer, finds the next hole, merges it
// into clean outlines and caps them; an alternate-button click keeps the cap and begins a new edit.
#pragma once

#include <cstdint>

#include "hosts/lightwave/classic/legacy/mergehole.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_CAPHOLETOOLDATA {
    int32_t test;
    int32_t buildRequested;  // a click (or the activate event) asked for a build
    int32_t dirty;
    int32_t idle;  // 1 until the first build and after End: nothing drawn
    st_MH* hole;   // owned
};

// The form's control ids (panelCHT.cpp).
enum : std::uint32_t {
    kChtMergeHole = 0x8000,
    kChtRelative = 0x8001,
    kChtAbsolute = 0x8002,
    kChtCapHole = 0x8003,
    kChtMaxAngle = 0x8005,
    kChtPreferredAngle = 0x8006,
    kChtSurface = 0x8008,
    kChtHolePoints = 0x8009,
    kChtMergedHoles = 0x8010,
    kChtMergedPoints = 0x8011,
    kChtAutoSurface = 0x8017,
    kChtPolygonsType = 0x8018,
    kChtNonPlanarity = 0x8019,
    kChtTimeLimit = 0x8020,
    kChtDefaults = 0x8021,
    kChtShowOpenEdges = 0x8022,
    kChtOpenEdges = 0x8023,
};

int Activate_q_CapHoleTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (its get and set named apart from the other forms' globals); xpanf keeps the host's
// XPanel table.
extern LwXPanelFuncs* xpanf;
LwXPanel* PanelCHT(void* inst);
void* GetCHT(void* inst, std::uint32_t id);
int SetCHT(void* inst, std::uint32_t id, void* value);
void BtnCHTdefault(LwXPanel* panel, std::uint32_t id);
// The buffer's cap surface "Default" and both merge distances 0.
void setDefChtd(st_CAPHOLETOOLDATA* record);
