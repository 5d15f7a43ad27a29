// The forms' test tools and their conformance tables.
#include "hosts/lightwave/tests/FormTestTools.h"

#include <cmath>
#include <new>
#include <type_traits>

#include "core/objects/host/FloorObj.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/classic/AutoRoof.h"
#include "hosts/lightwave/classic/FloorTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AngleTool.h"
#include "hosts/lightwave/classic/q_Boolean2DTool.h"
#include "hosts/lightwave/classic/q_RotTool.h"
#include "hosts/lightwave/classic/q_ScaleTool.h"

namespace {
// Activation here follows one path: accept the version, allocate a record, install the callbacks
// with FillTool, make the objects the form needs and leave the tool ready for the host. After that
// the host polls test, calls build, which sets test to kLwTestNothing without touching the mesh,
// and finally calls done, which frees the record. Floor and Boolean 2D have callbacks of their
// own, while angle, rotate and scale share one set of templates. The table functions stand apart
// from the tools: each returns a static table of a form's rows, hints and set cases.
void DoneFloorTest(void* inst)
{
    st_FloorData* d = static_cast<st_FloorData*>(inst);
    if (!d) return;
    // The form goes first, because PanelFloor was handed this record and must not be left with a
    // pointer to freed memory.
    ReleaseFloorForm();
    delete d->out;
    delete d->gobj;
    delete d->floor;
    delete d;
}
int TestFloorTest(void* inst) { return inst ? static_cast<st_FloorData*>(inst)->test : 0; }
const char* BuildFloorTest(void* inst, LwMeshEditOp*)
{
    // The null return below reports no error. Clearing test is what stops the host from asking for
    // the same build again at its next poll.
    if (inst) static_cast<st_FloorData*>(inst)->test = kLwTestNothing;
    return nullptr;
}
void EndFloorTest(void* inst, int)
{
    st_FloorData* d = static_cast<st_FloorData*>(inst);
    if (!d) return;
    // The second argument is ignored, so a kept and a dropped edit both reset the floor and save
    // the options. Setting test to kLwTestUpdate then asks for a fresh build.
    ResetFloor(d);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}
// The entries go by position: done is first, down ninth and panel thirteenth. A callback put in
// the wrong slot may still compile when the signatures match, so count the nulls when adding one.
LwToolFuncs g_floorFuncs = {&DoneFloorTest, nullptr, nullptr, nullptr, nullptr, nullptr,    nullptr,
                            nullptr,        nullptr, nullptr, nullptr, nullptr, &PanelFloor};

void DoneBoolean2DTest(void* inst)
{
    if (!inst) return;
    ReleaseBoolean2DForm();
    delete static_cast<st_Boolean2DData*>(inst);
}
int TestBoolean2DTest(void* inst) { return inst ? static_cast<st_Boolean2DData*>(inst)->test : 0; }
const char* BuildBoolean2DTest(void* inst, LwMeshEditOp*)
{
    if (inst) static_cast<st_Boolean2DData*>(inst)->test = kLwTestNothing;
    return nullptr;
}
void EndBoolean2DTest(void* inst, int)
{
    if (!inst) return;
    SaveOptions(options, g_opt);
    static_cast<st_Boolean2DData*>(inst)->test = kLwTestUpdate;
}
// A down fills the scene event (its viewport gives the least threshold).
int DownBoolean2DTest(void* inst, LwToolEvent* event)
{
    // Static, so that its address stays valid after the call should the event keep it.
    static LwViewport viewport;
    LwEvent* ev = LwFrame::SceneEvent();
    // The result is 1 whether or not the event was filled, so a missing record or scene event
    // doesn't change what the host is told.
    if (inst && event && ev) ev->Down(event, &viewport);
    return 1;
}
LwToolFuncs g_boolean2DFuncs = {
    &DoneBoolean2DTest, nullptr, nullptr, nullptr, nullptr,        nullptr, nullptr, nullptr,
    &DownBoolean2DTest, nullptr, nullptr, nullptr, &PanelBoolean2D};

constexpr double kHalfPi = 1.5707963267948966;
}  // namespace

int Activate_q_FloorFormTest(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    st_FloorData* d = LwFrame::NewRecord<st_FloorData>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_floorFuncs, &TestFloorTest, &BuildFloorTest, &EndFloorTest);
    d->out = new (std::nothrow) LwElements();
    // Each object is made when the one before it exists, as GObj is built over the elements. A
    // failure anywhere therefore leaves floor null, and the single check below covers all three
    // allocations.
    if (d->out) d->gobj = new (std::nothrow) GObj(*d->out);
    if (d->gobj) d->floor = new (std::nothrow) FloorObj();
    if (!d->floor) {
        // This also serves a half-made record, since deleting a null pointer does nothing. It
        // relies on NewRecord handing back null members. The host struct is then blanked, so that
        // no callback or instance pointer to the freed record remains.
        DoneFloorTest(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->floor->IniObj();
    ResetFloor(d);
    d->floor->FocusOptTags();
    // Set last, so the host's first poll finds kLwTestUpdate and runs a build.
    d->test = kLwTestUpdate;
    return 0;
}

int Activate_q_Boolean2DFormTest(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    st_Boolean2DData* d = LwFrame::NewRecord<st_Boolean2DData>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_boolean2DFuncs, &TestBoolean2DTest, &BuildBoolean2DTest, &EndBoolean2DTest);
    // The record has no further objects to allocate in this tool, so there is no failure path to
    // undo after FillTool.
    d->test = kLwTestUpdate;
    return 0;
}

const XPanelTable& AutoRoofFormTable()
{
    using S = XPanelSet;
    // Each case gives an id, a value to send and what should come back. The viewport wraps over
    // seven choices: 7 becomes 0 and -1 becomes 6. The slope is clamped in radians, so 100 degrees
    // gives kHalfPi and -10 gives 0, while NaN and infinity are refused. Max. Cycles has a lower
    // bound of 1. Surface refuses 2 and does not wrap it. The id 0x8009 has no row and is refused.
    static const XPanelTable table{
        "auto roof",
        {{kAutoRoofSurface, "Surface", "iPopChoice", "integer"},
         {kAutoRoofViewport, "Viewport", "iPopChoice", "integer"},
         {kAutoRoofSlope, "Slope", "angle", "angle"},
         {kAutoRoofMaxCycles, "Max. Cycles", "integer", "integer"}},
        {kLwXpPopFuncs, kLwXpStringList, kLwXpDivider},
        {},
        {
            {kAutoRoofViewport, S::Int, {7}, 2, {0}, true, 1, 1},
            {kAutoRoofViewport, S::Int, {-1}, 2, {6}, true, 1, 1},
            {kAutoRoofViewport, S::Int, {3}, 2, {3}, true, 1, 1},
            {kAutoRoofSlope, S::Double, {100 * kHalfPi / 90}, 2, {kHalfPi}, true, 1, 1},
            {kAutoRoofSlope, S::Double, {-10 * kHalfPi / 90}, 2, {0}, true, 1, 1},
            {kAutoRoofSlope, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kAutoRoofSlope, S::Double, {std::nan("")}, 0, {0}, false},
            {kAutoRoofSlope, S::Double, {HUGE_VAL}, 0, {0}, false},
            {kAutoRoofMaxCycles, S::Int, {0}, 2, {1}, true, 1, 1},
            {kAutoRoofMaxCycles, S::Int, {-5}, 2, {1}, true, 1, 1},
            {kAutoRoofMaxCycles, S::Int, {250}, 2, {250}, true, 1, 1},
            {kAutoRoofSurface, S::Int, {1}, 2, {1}, true, 1, 1},
            {kAutoRoofSurface, S::Int, {2}, 0, {0}, false},
            {0x8009, S::Int, {1}, 0, {0}, false},
        },
    };
    return table;
}

const XPanelTable& FloorFormTable()
{
    using S = XPanelSet;
    // Sending 0 for either tolerance should read back as this value, so the cases follow the
    // constant if it changes.
    const double least = kFloorMinTolerance;
    // The order of the cases matters: Real-World Size is refused while the UV map is off, then
    // accepted after the case that sets Make UV Map to 1. Limits differ by control. Count rises to
    // at least 1, Geometry Type turns 3 into 1, a U Size of -1 becomes 0, and Offset keeps its
    // sign, so -0.1 stays -0.1.
    static const XPanelTable table{
        "floor",
        {{kFloorSurface, "Surface", "iPopChoice", "integer"},
         {kFloorViewport, "Viewport", "iPopChoice", "integer"},
         {kFloorGeometry, "Geometry Type", "iChoice", "integer"},
         {kFloorFreezeTol, "Freeze Tolerance", "distance", "distance"},
         {kFloorMode, "Floor Mode", "iChoice", "integer"},
         {kFloorReduce, "Reduce", "iBoolean", "integer"},
         {kFloorCount, "Count", "integer", "integer"},
         {kFloorOffset, "Offset", "distance", "distance"},
         {kFloorOffsetTol, "Offset Tolerance", "distance", "distance"},
         {kFloorGeomMode, "Geom Mode", "iChoice", "integer"},
         {kFloorThickness, "Thickness", "distance", "distance"},
         {kFloorUVActive, "Make UV Map", "iBoolean", "integer"},
         {kFloorUVRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kFloorUVSizeU, "U Size", "distance", "distance"},
         {kFloorUVSizeV, "V Size", "distance", "distance"},
         {kFloorShowDim, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDivider},
        // The defaults: no UV map.
        {kFloorUVRealWorld, kFloorUVSizeU, kFloorUVSizeV},
        {
            {kFloorCount, S::Int, {0}, 2, {1}, true, 1, 1},
            {kFloorCount, S::Int, {-3}, 2, {1}, true, 1, 1},
            {kFloorCount, S::Int, {4}, 2, {4}, true, 1, 1},
            {kFloorOffsetTol, S::Double, {0}, 2, {least}, true, 1, 1},
            {kFloorOffsetTol, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kFloorOffsetTol, S::Double, {std::nan("")}, 0, {0}, false},
            {kFloorFreezeTol, S::Double, {0}, 2, {least}, true, 1, 1},
            {kFloorFreezeTol, S::Double, {0.02}, 2, {0.02}, true, 1, 1},
            {kFloorViewport, S::Int, {7}, 2, {0}, true, 1, 1},
            {kFloorViewport, S::Int, {-1}, 2, {6}, true, 1, 1},
            {kFloorGeometry, S::Int, {3}, 2, {1}, true, 1, 1},
            {kFloorGeometry, S::Int, {0}, 2, {0}, true, 1, 1},
            {kFloorMode, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFloorReduce, S::Int, {5}, 2, {1}, true, 1, 1},
            {kFloorOffset, S::Double, {-0.1}, 2, {-0.1}, true, 1, 1},
            {kFloorGeomMode, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFloorThickness, S::Double, {0.3}, 2, {0.3}, true, 1, 1},
            {kFloorUVRealWorld, S::Int, {1}, 0, {0}, false},
            {kFloorUVActive, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFloorUVRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFloorUVSizeU, S::Double, {-1}, 2, {0}, true, 1, 1},
            {kFloorUVSizeV, S::Double, {2.5}, 2, {2.5}, true, 1, 1},
            {kFloorShowDim, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8009, S::Int, {1}, 0, {0}, false},
        },
    };
    return table;
}

const XPanelTable& Boolean2DFormTable()
{
    using S = XPanelSet;
    // About 1.587e-6. A threshold of 0 should be raised to this value, whereas 0.5 is kept as
    // sent.
    const double least = 0.01 / 6300.0;
    // The mode is set to 1 before the threshold cases because the form starts on "Auto", where
    // Threshold has no value. The button is a control without a value, so setting it is refused
    // even in that mode.
    static const XPanelTable table{
        "boolean 2D",
        {{kBoolean2DOperation, "operation", "iChoice", "integer"},
         {kBoolean2DThresholdMode, "Threshold Mode", "iChoice", "integer"},
         {kBoolean2DThreshold, "Threshold", "distance", "distance"},
         {kBoolean2DSetThreshold, "Set Viewport Threshold", "vButton", "integer"}},
        {kLwXpButton, kLwXpStringList, kLwXpStringList, kLwXpValue, kLwXpDivider},
        // "Auto" hides "Threshold".
        {kBoolean2DThreshold, kBoolean2DSetThreshold},
        {
            {kBoolean2DOperation, S::Int, {1}, 2, {1}, true, 1, 1},
            {kBoolean2DOperation, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kBoolean2DThresholdMode, S::Int, {1}, 2, {1}, true, 1, 1},
            {kBoolean2DThreshold, S::Double, {0}, 2, {least}, true, 1, 1},
            {kBoolean2DThreshold, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kBoolean2DThreshold, S::Double, {HUGE_VAL}, 0, {0}, false},
            {kBoolean2DSetThreshold, S::Int, {1}, 0, {0}, false},
            {0x8009, S::Int, {1}, 0, {0}, false},
        },
    };
    return table;
}

namespace {
// A test tool carrying a form over a record of its framework tool (made bare), test and dirty.
template <class D>
void DoneFormTest(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    // The record holds the pointer to the tool, so the tool has to go first. It may be null here
    // when activation failed to allocate it.
    delete d->tool;
    delete d;
}
template <class D>
int TestFormTest(void* inst)
{
    return inst ? static_cast<D*>(inst)->test : 0;
}
template <class D>
const char* BuildFormTest(void* inst, LwMeshEditOp*)
{
    if (inst) static_cast<D*>(inst)->test = kLwTestNothing;
    return nullptr;
}
// Unlike the floor and boolean ends, this one saves no options and leaves test alone, so ending
// the tool asks for no new build.
void EndFormTest(void*, int) {}

template <class D, LwXPanel* (*P)(void*)>
int ActivateFormTest(int version, LwGlobalFunc global, void* local, void*)
{
    // Each pair of record type and panel function gets its own static table. The angle and rotate
    // tools can therefore be active together without one replacing the other's panel.
    static LwToolFuncs funcs = {&DoneFormTest<D>, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr,          nullptr, nullptr, nullptr, nullptr, P};
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &funcs, &TestFormTest<D>, &BuildFormTest<D>, &EndFormTest);
    // The type is taken from the record's own tool member, so a new record type needs just a tool
    // pointer whose class has a default constructor, next to test.
    d->tool = new (std::nothrow) std::remove_pointer_t<decltype(d->tool)>();
    if (!d->tool) {
        // Frees the record after the failed allocation. Blanking the host struct below matters as
        // much, because FillTool has already stored the record and its callbacks there.
        DoneFormTest<D>(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
}  // namespace

// The host needs a plain function with this signature, so each wrapper binds a record type and a
// panel to the template. serverData is passed on but not used there.
int Activate_q_AngleFormTest(int version, LwGlobalFunc global, void* local, void* serverData)
{
    return ActivateFormTest<st_AngleData, &PanelAngle>(version, global, local, serverData);
}
int Activate_q_RotFormTest(int version, LwGlobalFunc global, void* local, void* serverData)
{
    return ActivateFormTest<st_RotData, &PanelRot>(version, global, local, serverData);
}
int Activate_q_ScaleFormTest(int version, LwGlobalFunc global, void* local, void* serverData)
{
    return ActivateFormTest<st_ScaleData, &PanelScale>(version, global, local, serverData);
}
