// The 3D and 1D library forms' and the furniture form's conformance tables.
#include "hosts/lightwave/tests/LibraryToolForms.h"

#include "standins/lightwave/LwServices.h"

namespace {
using S = XPanelSet;

// The shared set cases of both library forms: the type choice folded, the preview rows 1 .. 64.
std::vector<XPanelSet> LibSets()
{
    // The type has two choices, so -1 folds to 1 and 2 to 0. The row count is clamped instead: 0
    // and -3 read back as 1, 1000000000 as 64, and 5 is kept. A stored value answers 2 and raises
    // test and dirty; the button and the unused id 0x9999 answer 0 and leave both at 0.
    return {
        {kLibShapeType, S::Int, {1}, 2, {1}, true, 1, 1},
        {kLibShapeType, S::Int, {-1}, 2, {1}, true, 1, 1},
        {kLibShapeType, S::Int, {2}, 2, {0}, true, 1, 1},
        {kLibPreviewRows, S::Int, {0}, 2, {1}, true, 1, 1},
        {kLibPreviewRows, S::Int, {-3}, 2, {1}, true, 1, 1},
        {kLibPreviewRows, S::Int, {1000000000}, 2, {64}, true, 1, 1},
        {kLibPreviewRows, S::Int, {5}, 2, {5}, true, 1, 1},
        {kLibAddShape, S::Int, {1}, 0, {}, false, 0, 0},
        {0x9999, S::Int, {1}, 0, {}, false, 0, 0},
    };
}
}  // namespace

// The larger of the two library tables: it has a "rename shape" row and a kLwXpValue hint that the
// 1D table lacks.
const XPanelTable& Lib3dFormTable()
{
    // The second type name of a button is "integer" here, while the architectural form's buttons
    // have "vButton". The third list holds the ids that give no value at the defaults; "shape" and
    // "library" are not among them, although there are no library folders.
    static const XPanelTable table{
        "3D library",
        {{kLibAddShape, "add shape", "vButton", "integer"},
         {kLibShapeType, "Shape Type", "iChoice", "integer"},
         {kLibThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kLibShape, "shape", "iPopChoice", "integer"},
         {kLibRenameShape, "rename shape", "vButton", "integer"},
         {kLibDelShape, "delete shape", "vButton", "integer"},
         {kLibLibrary, "library", "iPopChoice", "integer"},
         {kLibNewLibrary, "create library", "vButton", "integer"},
         {kLibDelLibrary, "delete library", "vButton", "integer"},
         {kLibPreviewRows, "preview rows", "integer", "integer"}},
        {kLwXpButton, kLwXpButton, kLwXpButton, kLwXpButton, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle,
         kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider, kLwXpValue, kLwXpStringList, kLwXpDivider},
        {kLibAddShape, kLibThumbnail, kLibRenameShape, kLibDelShape, kLibNewLibrary, kLibDelLibrary, 0x9999},
        LibSets()};
    // The table is a function-local static made on the first call, so the reference stays valid
    // for later callers.
    return table;
}

// kLibRenameShape has no control row here but stands in the list of ids without a value, so this
// form must treat it like the unknown 0x9999.
const XPanelTable& Lib1dFormTable()
{
    static const XPanelTable table{
        "1D library",
        {{kLibAddShape, "add shape", "vButton", "integer"},
         {kLibShapeType, "Shape Type", "iChoice", "integer"},
         {kLibThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kLibShape, "shape", "iPopChoice", "integer"},
         {kLibDelShape, "delete shape", "vButton", "integer"},
         {kLibLibrary, "library", "iPopChoice", "integer"},
         {kLibNewLibrary, "create library", "vButton", "integer"},
         {kLibDelLibrary, "delete library", "vButton", "integer"},
         {kLibPreviewRows, "preview rows", "integer", "integer"}},
        {kLwXpButton, kLwXpButton, kLwXpButton, kLwXpButton, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle,
         kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider, kLwXpStringList, kLwXpDivider},
        {kLibAddShape, kLibThumbnail, kLibRenameShape, kLibDelShape, kLibNewLibrary, kLibDelLibrary, 0x9999},
        LibSets()};
    return table;
}

const XPanelTable& FurnitureFormTable()
{
    // kFurnShapeInstances has two choices: 3 reads back as 1 and -2 as 0. Base mode is set to 1
    // and then back to 0, width and height must come back unchanged, and preview rows are tried at
    // the low end, where 0 and -3 become 1. The center gains a value once a click has placed the
    // origin.
    static const XPanelTable table{"furniture",
                                   {{kFurnShapeInstances, "Shape Instances", "iChoice", "integer"},
                                    {kFurnThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
                                    {kFurnShape, "Shape", "iPopChoice", "integer"},
                                    {kFurnLibrary, "Library", "iPopChoice", "integer"},
                                    {kFurnPreviewRows, "preview rows", "integer", "integer"},
                                    {kFurnBaseMode, "Base Mode", "iChoice", "integer"},
                                    {kFurnCenter, "Center", "distance3", "distance3"},
                                    {kFurnWidth, "Width", "distance", "distance"},
                                    {kFurnHeight, "Height", "distance", "distance"},
                                    {kFurnShowDim, "Show Dimension", "iBoolean", "integer"}},
                                   {kLwXpStringList, kLwXpStringList, kLwXpMin, kLwXpMin, kLwXpDrawFunc, kLwXpZoomFunc,
                                    kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider},
                                   // No origin before the first click.
                                   {kFurnThumbnail, kFurnCenter, 0x9999},
                                   {
                                       {kFurnShapeInstances, S::Int, {1}, 2, {1}, true, 1, 1},
                                       {kFurnShapeInstances, S::Int, {3}, 2, {1}, true, 1, 1},
                                       {kFurnShapeInstances, S::Int, {-2}, 2, {0}, true, 1, 1},
                                       {kFurnPreviewRows, S::Int, {0}, 2, {1}, true, 1, 1},
                                       {kFurnPreviewRows, S::Int, {-3}, 2, {1}, true, 1, 1},
                                       {kFurnBaseMode, S::Int, {1}, 2, {1}, true, 1, 1},
                                       {kFurnBaseMode, S::Int, {0}, 2, {0}, true, 1, 1},
                                       {kFurnWidth, S::Double, {2.5}, 2, {2.5}, true, 1, 1},
                                       {kFurnHeight, S::Double, {0.75}, 2, {0.75}, true, 1, 1},
                                       {kFurnShowDim, S::Int, {1}, 2, {1}, true, 1, 1},
                                       {0x9999, S::Int, {1}, 0, {}, false, 0, 0},
                                   }};
    return table;
}
