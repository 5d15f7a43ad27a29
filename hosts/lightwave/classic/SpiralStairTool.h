// The Spiral Stair tool: a centre, a start at the outer radius and a sweep laid out in the
// Modeler views (AngleTool in its scale mode, the inner radius a fraction of the outer one) and
// built by the core's stair builder as steps, railings and beams of the step options, written as
// curves and polygons (or NURBS surfaces) while the user adjusts it. SpiralStairTool.cpp holds
// the activation, callbacks and build; panelSpiralStair.cpp the form and the stair forms' rows.
#pragma once

#include <cstdint>

#include "core/edit/AngleTool.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

class StepsOpt;
class Tag;

struct st_SpiralStairData {
    LwElements* elements;  // the snapping input and the build's output
    CSnap* snap;
    AngleTool* tool;
    int test;
    int dirty;
};

// The form's own controls (the step rows are panelSpiralStair.h's).
enum : std::uint32_t {
    kSpiralAngle = 0x8033,
    kSpiralOuterRadius = 0x8034,
    kSpiralInnerRadius = 0x8035,
    kSpiralDepthType = 0x8036,
    kSpiralHeight = 0x8037,
    kSpiralShowDim = 0x8039,
    kSpiralShowAng = 0x8040,
};

int Activate_q_SpiralStairTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The stair tools' mesh read of a build: elements bound to op; when the Modeler mesh changed,
// the snapping data freed, the whole mesh read into elements (every layer with the snap block's
// background switch, else the primary one) and the snap's topology built. Whether it read.
bool StairReadMesh(LwElements& elements, CSnap& snap, LwMeshEditOp* op);

// The options tree's step options and a StairsOpt position (null when the tree lacks them).
StepsOpt* StairStepsOpt();
Tag* StairsOptTag(int position);

// The form (panelSpiralStair.cpp), its get and set; done clears the form's module globals.
LwXPanel* PanelSpiralStair(void* inst);
void* GetSpiralStair(void* inst, std::uint32_t id);
int SetSpiralStair(void* inst, std::uint32_t id, void* value);
void ReleaseSpiralStairForm();
