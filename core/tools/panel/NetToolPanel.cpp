// The chain tool's panel rows: locking, the two commands, the current point's index and position,
// the last segment's distance and angle, and the stored points, bound through the owner's panel
// to the tool (NetTool / tag) and to the options tree (Opt / AutoLock).
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/options/Opt.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"
#include "core/tools/NetTool.h"

#include <cfloat>
#include <climits>
#include <new>

namespace {

// Builds the chain tool's panel from small path functions, one per target, which Rows runs,
// registers and returns for the control being added. The functions take nothing but the path, so
// the same kind of function serves both the rows and the panel's TagPathToCell look-up in the
// conditions. ChainEnableIf looks the tool up afresh at each evaluation, so the lock, distance and
// angle rows follow the tool's current state, not its state at layout. The constant below bounds
// the angle row.
constexpr double kPi = 3.141592653589793;

// NetTool / tag, by position.
template <int Position>
void ToolTagPath(TagPath& path)
{
    struct Item {
        const char* name;
        unsigned long long key;
    };
    // Chosen at compile time from the position. ToolTagPath<kDist>, for example, gets the name
    // Dist and DistCell's key, which makes the path NetTool / Dist.
    constexpr Item item = Position == NetTool::kLocked   ? Item{"Locked", IntCell::kShortKey}
                          : Position == NetTool::kPointI ? Item{"PointI", IntCell::kShortKey}
                          : Position == NetTool::kPoint  ? Item{"Point", NetPnt::kShortKey}
                          : Position == NetTool::kDist   ? Item{"Dist", DistCell::kShortKey}
                          : Position == NetTool::kAngle  ? Item{"Angle", DblCell::kShortKey}
                                                         : Item{"Points", ContNetPnt::kShortKey};
    // The selection above ends in Points for whatever is left over. This check stops a position
    // without a branch from compiling as a second Points row.
    static_assert(Position == NetTool::kLocked || Position == NetTool::kPointI || Position == NetTool::kPoint ||
                  Position == NetTool::kDist || Position == NetTool::kAngle || Position == NetTool::kPoints);
    path.Reset();
    path.m_by_name = false;
    path.AddItem(NetTool::kShortKey, Position, item.key, item.name);
    path.m_name = item.name;
    path.SetStringPath("NetTool", NetTool::kShortKey, item.name, item.key);
}

// The chain tool itself: the target of the command buttons and of the conditions.
void ToolPath(TagPath& path)
{
    path.Reset();
    path.m_by_name = false;
    path.m_name = "";
    // Index -1 stands for the tool itself, not one of its tags, which is what lets ChainEnableIf
    // cast the resolved cell to NetTool.
    path.AddItem(NetTool::kShortKey, -1, 0, "");
    path.SetStringPath("NetTool", NetTool::kShortKey);
}

void AutoLockPath(TagPath& path)
{
    path.Reset();
    path.m_by_name = false;
    // AutoLock sits directly under Opt, so a single item reaches it without a group in between.
    path.AddItem(Opt::kShortKey, Opt::kAutoLock, IntCell::kShortKey, "AutoLock");
    path.m_name = "AutoLock";
    path.SetStringPath("Opt", Opt::kShortKey, "AutoLock", IntCell::kShortKey);
}

// The rows' enable conditions read the tool the panel reaches; without one they are off.
class ChainEnableIf : public ConditionBase {
public:
    enum Kind : int { kLockable, kLastDist, kLastAngle };

    explicit ChainEnableIf(Kind kind) : m_kind(kind) {}
    // The copy carries m_kind along, so a clone answers for the same row. It is null if the
    // allocation fails.
    ConditionBase* Clone() const override { return new (std::nothrow) ChainEnableIf(*this); }

    bool Condition(ObjPanel& panel) const override
    {
        // Null when the path resolves to something other than a NetTool; the row is then disabled.
        const NetTool* t = dynamic_cast<const NetTool*>(&panel.TagPathToCell(&ToolPath));
        if (!t) return false;
        switch (m_kind) {
            case kLockable:
                // A tool that is already locked keeps its row enabled even if it is no longer
                // lockable, so the user can still unlock it.
                return t->IsLockable() || t->LockedValue() == 1;
            case kLastDist:
                return t->IsLastDist();
            case kLastAngle:
                return t->IsLastAngle();
        }
        // Reached only if m_kind holds none of the three enumerators.
        return false;
    }

private:
    Kind m_kind;
};

class Rows {
public:
    explicit Rows(ObjPanel& panel) : m_panel(panel) {}
    // Registers the row's path, as every row does before its control.
    const TagPath& Path(void (*build)(TagPath&))
    {
        // The builder resets the shared path before filling it, so nothing of the previous row
        // remains. The returned reference is good only until the next call.
        build(m_path);
        m_panel.AddTagPath(m_path, 1);
        return m_path;
    }

private:
    ObjPanel& m_panel;
    TagPath m_path;
};

}  // namespace

void NetTool::AddChainPanel(ObjPanel& panel)
{
    Rows rows(panel);
    const ConditionWrapper always;
    const ConditionWrapper lockable(new (std::nothrow) ChainEnableIf(ChainEnableIf::kLockable));
    const ConditionWrapper lastDist(new (std::nothrow) ChainEnableIf(ChainEnableIf::kLastDist));
    const ConditionWrapper lastAngle(new (std::nothrow) ChainEnableIf(ChainEnableIf::kLastAngle));
    const ScriptCell close{NetTool_Close()};
    const ScriptCell deleteLast{NetTool_DeleteLast()};
    IntParamCell index;
    // The range is fixed when the panel is laid out, so its upper end does not follow the number
    // of points in the chain.
    index.IniRatio(0, 0, INT_MAX);
    DblParamCell distance;
    distance.IniRatio(0.0, 0.0, DBL_MAX);
    DblParamCell angle;
    // Half a turn either way, in radians: the segment's angle is a direction, so one full turn
    // covers every case.
    angle.IniRatio(0.0, -kPi, kPi);

    panel.AddGroup(TagPath(), false, LWMakeString("Line"), true);
    panel.AddBoolControl(rows.Path(&ToolTagPath<kLocked>), LWMakeString("Locked"), lockable);
    panel.AddBoolControl(rows.Path(&AutoLockPath), LWMakeString("Auto Lock"), always);
    panel.AddBtnControl(rows.Path(&ToolPath), close, LWMakeString("Close"), always);
    panel.AddBtnControl(rows.Path(&ToolPath), deleteLast, LWMakeString("Delete last"), always);
    panel.AddSeparator();
    panel.AddIntControl(rows.Path(&ToolTagPath<kPointI>), index, LWMakeString("Index"), always);
    panel.AddDblVec3Control(rows.Path(&ToolTagPath<kPoint>), NetPnt::kShortKey, LWMakeString("Position"), always);
    panel.AddDblControl(rows.Path(&ToolTagPath<kDist>), e_UnitType_Distance, distance, LWMakeString("Distance"),
                        lastDist);
    panel.AddDblControl(rows.Path(&ToolTagPath<kAngle>), e_UnitType_Angle, angle, LWMakeString("Angle"), lastAngle);
    // The stored points get no visible row, but their path is registered and bound like the
    // others.
    panel.AddHiddenDataControl(rows.Path(&ToolTagPath<kPoints>));
}
