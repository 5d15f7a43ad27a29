// The step options of a stair: the kind of steps, their depth, height, thickness and offset, the
// platforms, the railing, the beams under the steps, the division of curved parts and the merging
// of the finished polygons; a link to the construction tool the options serve; and the steps
// section of the stair panels. The options tree's "Steps" holds the user's last choices; every
// stair object holds its own and connects it to that one.
#pragma once

#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SMasterSlave.h"
#include "core/options/OptionCells.h"
#include "core/sort/Compiler.h"

class ObjPanel;

// The body of the steps: 0 "Box" (blocks on the base level), 1 "Slab" (steps on a sloped slab),
// 2 "Steps" (separate tread plates).
KALDO_ENUM_CELL(ec_StepsType, 3)
// Platforms of a stair along a chain: 0 "None", 1 "Corner", 2 "Even", 3 "Odd".
KALDO_ENUM_CELL(ec_StairPlatf, 4)
// The railing: 0 "None", 1 "Curve", 2 "Surface".
KALDO_ENUM_CELL(ec_StairRail, 3)
// The beams under the steps: 0 "None", 1 "Curve", 2 "Surface".
KALDO_ENUM_CELL(ec_StairBeam, 3)

class StepsOpt : public OptionCell<StepsOpt> {
    KALDO_CELL_KEYS(StepsOpt, HCell)
    KALDO_DECLARE_TAGS(16)
public:
    enum : int {
        kGeometry = kBaseTags,
        kReduce,
        kSidesPerSeg,
        kType,
        kPlatf,
        kStepDepth,
        kStepOffset,
        kStepHeight,
        kThickness,
        kRail,
        kRailHigh,
        kRailLow,
        kRailOffset,
        kBeam,
        kBeamCount,
        kBeamOffset
    };
    enum e_Type : int { TYPE_BOX = 0, TYPE_SLAB = 1, TYPE_STEPS = 2 };

    static HCell* Create() { return new StepsOpt(); }

    // The value of an integer or enumeration item; fallback without the item.
    int IntAt(int position, int fallback = 0) const;
    // The value of a distance item (meters); fallback without the item.
    double DistAt(int position, double fallback = 0) const;
    // Sets an integer, enumeration or distance item; false without it.
    bool SetIntAt(int position, int value);
    bool SetDistAt(int position, double value);

    int Type() const { return IntAt(kType); }
    double StepDepth() const { return DistAt(kStepDepth); }
    double StepOffset() const { return DistAt(kStepOffset); }
    double Thickness() const { return DistAt(kThickness); }

    // The construction tool the options serve (may be empty).
    void SetTool(const Cell* tool) { m_tool = tool; }
    const SSlave<Cell>& Tool() const { return m_tool; }
    // True when the link holds a live cell of class CsTool or one derived from it (by the class
    // table's chain of short keys).
    bool IsCsTool() const;
    // Platforms are laid: the link holds a live NetTool (by short key) and "Platf" is not 0.
    bool IsPlatform() const;
    // The linked tool; only after IsCsTool() answered true.
    template <class T>
    T& ToolCastM() const
    {
        Cell* c = m_tool.Obj();
        KALDO_ASSERT(c != nullptr, "the tool link is empty");
        return *static_cast<T*>(c);
    }

    // Before StepHeight is written: its linked cells made dirty (dead links dropped); its cell.
    DistCell* StepHeightDirtSynap();

    // The steps section of a stair panel: 17 rows, and "Platform" and "Sides per Segment" when asked.
    // Defined with the objects' panel rows (core/objects/panel).
    static void AddStepsPanel(ObjPanel& panel, bool withPlatform, bool withSidesPerSeg);

private:
    SSlave<Cell> m_tool;
};
