// The conformance tables of the pipe, knife, drag and divide forms.
#include "hosts/lightwave/tests/PipeDivideFormTables.h"

#include <cmath>
#include <limits>

#include "hosts/lightwave/classic/Divide.h"
#include "hosts/lightwave/classic/PipeTool.h"

namespace {
using S = XPanelSet;
// Quiet, so passing it around raises no floating-point trap. A NaN equals nothing, itself
// included, so it could not be checked as a read-back value; the width case that uses it expects a
// refusal instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// A table holds the form's name, its rows (id, label, control class, data type), the hint tags in
// order, the ids that give no value in the starting state, and the set cases. A set case names the
// id, the kind and value sent, the answer (2 taken, 0 refused), the value read back, whether there
// is one, and the test and dirty flags afterwards. Refused cases leave both flags at 0. The form
// test also asserts 32 rows, so adding a row means changing that number too.
const XPanelTable& PipeFormTable()
{
    // The cases run on one live form and build on each other, so their order matters: a hidden row
    // refuses a set. Boolean 6 wraps to 2 among four entries, which lets Reduce take a value
    // before Boolean returns to 0. Rail Mode -1 wraps to 2, opening Rail Divisions and Show
    // Radius; 4 wraps to 1, opening Show Weight. The U Size is refused until Make UV Map and
    // Real-World Size are on. Lists wrap, except Sketch Color, which refuses 13 and -1; counts
    // clamp to 1..1024, negative lengths become 0, and a nonzero switch reads back as 1.
    static const XPanelTable table{
        "pipe",
        {{kPipeSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kPipeSurface, "Surface", "iPopChoice", "integer"},
         {kPipeGeometry, "Geometry Type", "iChoice", "integer"},
         {kPipeBoolean, "Polygon Boolean", "iChoice", "integer"},
         {kPipeReduce, "Reduce", "iBoolean", "integer"},
         {kPipeShapeType, "Shape Type", "iChoice", "integer"},
         {kPipeWidth, "Width/Diameter", "distance", "distance"},
         {kPipeSides, "Sides per Segment", "integer", "integer"},
         {kPipeRailMode, "Rail Mode", "iChoice", "integer"},
         {kPipeRailDivisions, "Rail Divisions", "integer", "integer"},
         {kPipeOffsetMode, "Offset Mode", "iChoice", "integer"},
         {kPipeOffset, "Offset", "distance", "distance"},
         {kPipeLocked, "Locked", "iBoolean", "integer"},
         {kPipeAutoLock, "Auto Lock", "iBoolean", "integer"},
         {kPipeClose, "Close", "vButton", "vButton"},
         {kPipeDeleteLast, "Delete last", "vButton", "vButton"},
         {kPipePointIndex, "Point Index", "integer", "integer"},
         {kPipePosition, "Position", "distance3", "distance3"},
         {kPipeDistance, "Distance", "distance", "distance"},
         {kPipeAngle, "Angle", "angle", "angle"},
         {kPipePointMode, "Mode", "iChoice", "integer"},
         {kPipeWeight, "Weight", "float", "float"},
         {kPipeRadius, "Radius", "distance", "distance"},
         {kPipeUVActive, "Make UV Map", "iBoolean", "integer"},
         {kPipeUVRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kPipeUVSizeU, "U Size", "distance", "distance"},
         {kPipeUVSizeV, "V Size", "distance", "distance"},
         {kPipeShowId, "Show Point Index", "iBoolean", "integer"},
         {kPipeShowDist, "Show Distance", "iBoolean", "integer"},
         {kPipeShowAng, "Show Angle", "iBoolean", "integer"},
         {kPipeShowWght, "Show Weight", "iBoolean", "integer"},
         {kPipeShowRad, "Show Radius", "iBoolean", "integer"}},
        {kLwXpButton, kLwXpButton, kLwXpStringList, kLwXpStringList, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList,
         kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDivider},
        {kPipeReduce, kPipeRailDivisions, kPipeOffset, kPipeClose, kPipeDeleteLast, kPipePointIndex, kPipePosition,
         kPipeDistance, kPipeAngle, kPipeWeight, kPipeRadius, kPipeUVRealWorld, kPipeUVSizeU, kPipeUVSizeV,
         kPipeShowWght, kPipeShowRad, 0x8FFE},
        {
            {kPipeSketchColor, S::Int, {3}, 2, {3}, true, 1, 1},
            {kPipeSketchColor, S::Int, {13}, 0, {}, false, 0, 0},
            {kPipeSketchColor, S::Int, {-1}, 0, {}, false, 0, 0},
            {kPipeGeometry, S::Int, {3}, 2, {1}, true, 1, 1},
            {kPipeGeometry, S::Int, {-2}, 2, {0}, true, 1, 1},
            {kPipeBoolean, S::Int, {-1}, 2, {3}, true, 1, 1},
            {kPipeBoolean, S::Int, {6}, 2, {2}, true, 1, 1},
            {kPipeReduce, S::Int, {5}, 2, {1}, true, 1, 1},
            {kPipeBoolean, S::Int, {0}, 2, {0}, true, 1, 1},
            {kPipeShapeType, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kPipeShapeType, S::Int, {2}, 2, {0}, true, 1, 1},
            {kPipeShapeType, S::Int, {1}, 2, {1}, true, 1, 1},
            {kPipeWidth, S::Double, {-1}, 2, {0}, true, 1, 1},
            {kPipeWidth, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kPipeWidth, S::Double, {kNaN}, 0, {}, false, 0, 0},
            {kPipeSides, S::Int, {0}, 2, {1}, true, 1, 1},
            {kPipeSides, S::Int, {5000}, 2, {1024}, true, 1, 1},
            {kPipeSides, S::Int, {8}, 2, {8}, true, 1, 1},
            {kPipeRailMode, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kPipeRailDivisions, S::Int, {0}, 2, {1}, true, 1, 1},
            {kPipeRailDivisions, S::Int, {5000}, 2, {1024}, true, 1, 1},
            {kPipeRailDivisions, S::Int, {12}, 2, {12}, true, 1, 1},
            {kPipeShowRad, S::Int, {7}, 2, {1}, true, 1, 1},
            {kPipeRailMode, S::Int, {4}, 2, {1}, true, 1, 1},
            {kPipeShowWght, S::Int, {1}, 2, {1}, true, 1, 1},
            {kPipeRailMode, S::Int, {0}, 2, {0}, true, 1, 1},
            {kPipeOffsetMode, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kPipeOffset, S::Double, {-1}, 2, {0}, true, 1, 1},
            {kPipeOffset, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kPipeOffsetMode, S::Int, {3}, 2, {0}, true, 1, 1},
            {kPipeAutoLock, S::Int, {9}, 2, {1}, true, 1, 1},
            {kPipePointMode, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kPipePointMode, S::Int, {2}, 2, {0}, true, 1, 1},
            {kPipeLocked, S::Int, {1}, 2, {0}, true, 1, 1},
            // No chain: the chain rows store nothing.
            {kPipePointIndex, S::Int, {0}, 0, {}, false, 0, 0},
            {kPipePosition, S::Double3, {1, 2, 3}, 0, {}, false, 0, 0},
            {kPipeDistance, S::Double, {1}, 0, {}, false, 0, 0},
            {kPipeAngle, S::Double, {1}, 0, {}, false, 0, 0},
            {kPipeWeight, S::Double, {2}, 0, {}, false, 0, 0},
            {kPipeRadius, S::Double, {2}, 0, {}, false, 0, 0},
            {kPipeUVRealWorld, S::Int, {1}, 0, {}, false, 0, 0},
            {kPipeUVActive, S::Int, {3}, 2, {1}, true, 1, 1},
            {kPipeUVSizeU, S::Double, {1}, 0, {}, false, 0, 0},
            {kPipeUVRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kPipeUVSizeU, S::Double, {-2}, 2, {0}, true, 1, 1},
            {kPipeUVSizeV, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
            {kPipeUVActive, S::Int, {0}, 2, {0}, true, 1, 1},
            {kPipeShowId, S::Int, {2}, 2, {1}, true, 1, 1},
            {kPipeShowDist, S::Int, {0}, 2, {0}, true, 1, 1},
            {kPipeShowAng, S::Int, {-3}, 2, {1}, true, 1, 1},
            {kPipeClose, S::Int, {1}, 0, {}, false, 0, 0},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        }};
    // After the last case the form is back to polygons, no boolean, a circle, a straight rail, no
    // offset and no UV map, but the width stays at 0.25 and the sides at 8.
    return table;
}

// The two forms without controls: any id is answered (see their tests), so no set case here.
const XPanelTable& KnifeFormTable()
{
    // With no rows and no hints, the form must come up empty. The two ids only check that a get
    // returns null, for a low id as well as a high one.
    static const XPanelTable table{"knife", {}, {}, {0x8000, 0x8FFE}, {}};
    return table;
}

// Same contents as the knife's table, though the tools differ: a set on the drag form also saves
// the options, while the knife's leaves the files alone. The table cannot express that, so the
// form test checks it separately.
const XPanelTable& DragFormTable()
{
    // Built on the first call and kept until the program ends, so the form test can hold it by
    // reference in its list of forms.
    static const XPanelTable table{"drag", {}, {}, {0x8000, 0x8FFE}, {}};
    return table;
}

// The count is limited to 2..1024: 0, 1 and -5 all become 2, and 5000 becomes 1024. Unlike the
// pipe's sides, which may go down to 1, a count of 1 is raised.
const XPanelTable& CurDivideFormTable()
{
    // The case storing 7 must stay the last one accepted, because the divide test then reads 7
    // from options.cfg. The unknown id after it is refused and leaves that count in place.
    static const XPanelTable table{"curve divide",
                                   {{kCurDivideCount, "Count", "integer", "integer"}},
                                   {},
                                   {0x8001, 0x8FFE},
                                   {
                                       {kCurDivideCount, S::Int, {0}, 2, {2}, true, 1, 1},
                                       {kCurDivideCount, S::Int, {1}, 2, {2}, true, 1, 1},
                                       {kCurDivideCount, S::Int, {-5}, 2, {2}, true, 1, 1},
                                       {kCurDivideCount, S::Int, {5000}, 2, {1024}, true, 1, 1},
                                       {kCurDivideCount, S::Int, {7}, 2, {7}, true, 1, 1},
                                       {0x8001, S::Int, {7}, 0, {}, false, 0, 0},
                                   }};
    return table;
}
