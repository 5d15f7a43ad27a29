// The conformance tables of the Circle tool's form and the clone-to-surface form.
#include "hosts/lightwave/tests/CircleSprayFormTables.h"

#include <cmath>
#include <limits>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/CircleLwTool.h"
#include "hosts/lightwave/classic/CloneForm.h"

// The expectations hold for the state CircleFormTest's Start leaves: radius mode, booleans off and
// no click yet. A test that runs the table after changing the tool's state would see other
// controls shown and other values read back.
const XPanelTable& CircleFormTable()
{
    using S = XPanelSet;
    // In order: name, controls, hint tags, ids that must read as hidden, and sets. A set gives the
    // id, the value typed, the answer, the value read back and the two callback counts; a refused
    // one has answer 0 and nothing to read back. Base mode wraps over its four choices, so 6 reads
    // back as 2 and -1 as 3, while the sketch colour does not wrap: 13 is refused. A switch turns
    // any non-zero value into 1, as 5 shows. 0x9999 belongs to no control listed here.
    static const XPanelTable table{
        "circle",
        {{kCircSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kCircBoolGeometry, "Boolean Geometry", "iChoice", "integer"},
         {kCircBoolMode, "Boolean Mode", "iChoice", "integer"},
         {kCircPolygon, "Polygon", "iBoolean", "integer"},
         {kCircBaseMode, "Base Mode", "iChoice", "integer"},
         {kCircFreezeErr, "max freeze error", "distance", "distance"},
         {kCircCenter, "Center", "distance3", "distance3"},
         {kCircRadiusA, "Radius A", "distance", "distance"},
         {kCircRadiusB, "Radius B", "distance", "distance"},
         {kCircShowDim, "show radius (diameter)", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpValue, kLwXpDivider},
        // Before the first click, on an empty layer with the booleans off.
        {kCircBoolGeometry, kCircFreezeErr, kCircCenter, kCircRadiusA, kCircRadiusB, 0x9999},
        {
            {kCircSketchColor, S::Int, {3}, 2, {3}, true, 1, 1},
            {kCircSketchColor, S::Int, {13}, 0, {}, false},
            {kCircBaseMode, S::Int, {6}, 2, {2}, true, 1, 1},
            {kCircBaseMode, S::Int, {-1}, 2, {3}, true, 1, 1},
            {kCircBaseMode, S::Int, {0}, 2, {0}, true, 1, 1},
            {kCircShowDim, S::Int, {5}, 2, {1}, true, 1, 1},
            {kCircShowDim, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x9999, S::Int, {1}, 0, {}, false},
            {0x8014, S::Int, {1}, 0, {}, false},
        }};
    // Built on the first call and shared by every caller after it, hence the const reference.
    return table;
}

// Same layout as the circle's table, but for the form's default state. The sets touch only
// controls visible in that state, plus three ids without a control that must be refused.
const XPanelTable& CloneToSurfaceFormTable()
{
    using namespace clone_form;
    using S = XPanelSet;
    // Names local to this table for five consecutive ids. They are written as numbers, so a
    // renumbering in the form has to be repeated here.
    enum : std::uint32_t {
        kAreaCut = 0x8000,
        kCountMode = 0x8001,
        kCount = 0x8002,
        kRandRotate = 0x8003,
        kRandScaling = 0x8004
    };
    // Three rules for out-of-range input are covered. Choices wrap: source viewport 7 reads back
    // as 1 and -1 as 5 (modulo 6), count mode 3 as 1 (modulo 2). The count is clamped to
    // 1..1000000, so -7 becomes 1 and 2000000 becomes 1000000, with 1000000 itself accepted
    // unchanged. Percentages are taken as typed, negative ones included (pivot Y -0.5), but NaN
    // and either infinity are refused. A clamped or wrapped value still counts as accepted: answer
    // 2 and one call of each callback.
    static const XPanelTable table{
        "clone to surface",
        {{kSource, "Source", "iChoice", "integer"},
         {kSourceViewport, "Source Viewport", "iPopChoice", "integer"},
         {kPivotX, "Pivot X", "percent", "percent"},
         {kPivotY, "Pivot Y", "percent", "percent"},
         {kPivotZ, "Pivot Z", "percent", "percent"},
         {kScale, "Scale", "percent", "percent"},
         {kLibType, "Lib Type", "iChoice", "integer"},
         {kInstances, "Instances", "iBoolean", "integer"},
         {kThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kShape, "Shape", "iPopChoice", "integer"},
         {kLibrary, "Library", "iPopChoice", "integer"},
         {kPreviewRows, "preview rows", "integer", "integer"},
         {kAreaCut, "Area Cut", "iBoolean", "integer"},
         {kCountMode, "Count Mode", "iChoice", "integer"},
         {kCount, "Count", "integer", "integer"},
         {kRandRotate, "Rand Rotate", "iBoolean", "integer"},
         {kRandScaling, "Rand Scale", "percent", "percent"},
         {kCollision, "Collision", "iChoice", "integer"},
         {kRatio, "Ratio", "percent", "percent"},
         {kSelf, "Self", "iChoice", "integer"},
         {kScene, "Scene", "iChoice", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList,
         kLwXpStringList, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider},
        // The defaults: the scene as source, instancing off, no area picked.
        {kLibType, kInstances, kThumbnail, kShape, kLibrary, kPreviewRows, kAreaCut, kCollision, kRatio, kSelf, kScene,
         0x8101, 0x8502, 0x8505, 0x9999},
        {
            {kSourceViewport, S::Int, {7}, 2, {1}, true, 1, 1},
            {kSourceViewport, S::Int, {-1}, 2, {5}, true, 1, 1},
            {kPivotX, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kPivotY, S::Double, {-0.5}, 2, {-0.5}, true, 1, 1},
            {kPivotZ, S::Double, {1.0}, 2, {1.0}, true, 1, 1},
            {kPivotZ, S::Double, {std::numeric_limits<double>::quiet_NaN()}, 0, {}, false},
            {kScale, S::Double, {2.0}, 2, {2.0}, true, 1, 1},
            {kScale, S::Double, {HUGE_VAL}, 0, {}, false},
            {kCountMode, S::Int, {3}, 2, {1}, true, 1, 1},
            {kCountMode, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kCountMode, S::Int, {0}, 2, {0}, true, 1, 1},
            {kCount, S::Int, {0}, 2, {1}, true, 1, 1},
            {kCount, S::Int, {-7}, 2, {1}, true, 1, 1},
            {kCount, S::Int, {2000000}, 2, {1000000}, true, 1, 1},
            {kCount, S::Int, {1000000}, 2, {1000000}, true, 1, 1},
            {kCount, S::Int, {5}, 2, {5}, true, 1, 1},
            {kRandRotate, S::Int, {7}, 2, {1}, true, 1, 1},
            {kRandRotate, S::Int, {0}, 2, {0}, true, 1, 1},
            {kRandScaling, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kRandScaling, S::Double, {-HUGE_VAL}, 0, {}, false},
            {0x8101, S::Int, {1}, 0, {}, false, 0, 0},
            {0x8502, S::Int, {1}, 0, {}, false, 0, 0},
            {0x9999, S::Int, {1}, 0, {}, false, 0, 0},
        }};
    return table;
}
