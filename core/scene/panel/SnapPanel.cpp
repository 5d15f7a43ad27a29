// The snapping group of tool, object and utility panels: every row edits an item of the snap
// options (Opt / SnapData / item), except the corner row in its UCS form, which edits the panel
// owner's Ucs / Corner. Rows that only matter for some settings are enabled by small conditions
// that read the current options through the panel.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"

#include <cfloat>
#include <climits>

namespace {

struct SnapItem {
    int position;
    const char* name;
    // Class key of the cell that holds the value; it ends the path to the item.
    unsigned long long valueKey;
};

// The items the rows edit, with the classes that hold them.
constexpr SnapItem kItems[] = {
    {SnapOpt::kMode, "Mode", ec_UcsMode::kShortKey},
    {SnapOpt::kCorner, "Corner", ec_Corn4::kShortKey},
    {SnapOpt::kGrid, "Grid", BoolCell::kShortKey},
    {SnapOpt::kGridUnit, "GridUnit", DistCell::kShortKey},
    {SnapOpt::kAngleCtrl, "AngleCtrl", BoolCell::kShortKey},
    {SnapOpt::kAngleVal, "AngleVal", AngleCell::kShortKey},
    {SnapOpt::kSurf, "Surf", BoolCell::kShortKey},
    {SnapOpt::kEdg, "Edg", BoolCell::kShortKey},
    {SnapOpt::kPnt, "Pnt", BoolCell::kShortKey},
    {SnapOpt::kPerp, "Perp", BoolCell::kShortKey},
    {SnapOpt::kTan, "Tan", BoolCell::kShortKey},
    {SnapOpt::kInt, "Int", BoolCell::kShortKey},
    {SnapOpt::kPivot, "Pivot", BoolCell::kShortKey},
    {SnapOpt::kCent, "Cent", BoolCell::kShortKey},
    {SnapOpt::kRul, "Rul", BoolCell::kShortKey},
    {SnapOpt::kRulDiv, "RulDiv", IntCell::kShortKey},
};

const SnapItem* FindItem(int position)
{
    for (const SnapItem& it : kItems)
        if (it.position == position) return &it;
    return nullptr;
}

// Opt / SnapData / item, by position.
void SnapPath(TagPath& path, int position)
{
    // An unknown position leaves the path reset with an empty name, so it does not keep the item
    // of an earlier use.
    const SnapItem* it = FindItem(position);
    path.Reset();
    path.m_by_name = false;
    path.m_name = "";
    if (!it) return;
    path.AddItem(Opt::kShortKey, Opt::kSnapData, SnapOpt::kShortKey, "SnapData");
    path.AddItem(SnapOpt::kShortKey, it->position, it->valueKey, it->name);
    path.m_name = it->name;
    path.SetStringPath("Opt", Opt::kShortKey, "SnapData", SnapOpt::kShortKey, it->name, it->valueKey);
}

// Bakes the position into a plain function, the form TagPathToCell takes, since a function pointer
// cannot carry an argument.
template <int Position>
void BuildSnapPath(TagPath& path)
{
    SnapPath(path, Position);
}

// Ucs / Corner of the panel owner's UCS.
void UcsCornerPath(TagPath& path)
{
    path.Reset();
    path.m_by_name = false;
    path.AddItem(Ucs::kShortKey, Ucs::kCorner, ec_Corn4::kShortKey, "Corner");
    path.m_name = "Corner";
    path.SetStringPath("Ucs", Ucs::kShortKey, "Corner", ec_Corn4::kShortKey);
}

// A bool, an enumeration or an integer of the panel's options as a number; 0 when the path
// reaches none of these.
int ReadNumber(ObjPanel& panel, void (*build)(TagPath&))
{
    // The casts pick the reading by the class of the cell found, so one helper serves both the
    // mode and the on/off items.
    const Cell& c = panel.TagPathToCell(build);
    if (const BoolCell* b = dynamic_cast<const BoolCell*>(&c)) return b->Value() ? 1 : 0;
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(&c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(&c)) return i->Int();
    return 0;
}

// The enable conditions of the rows.
class SnapEnableIf : public ConditionBase {
public:
    // Each kind names the settings that must hold; Condition turns it into reads of the current
    // options at the time of the call, so no answer is cached here.
    enum Kind : int { kModeAuto, kModeNotOff, kModeAutoAndGrid, kEdgOrSurf, kNever, kEdg, kEdgAndRul };

    explicit SnapEnableIf(Kind kind) : m_kind(kind) {}
    ConditionBase* Clone() const override { return new (std::nothrow) SnapEnableIf(*this); }

    bool Condition(ObjPanel& panel) const override
    {
        switch (m_kind) {
            case kModeAuto:
                // 1 is Auto, by the order of the mode list Off, Auto, Fix in AddSnapPanel. A path
                // that reaches no number reads 0 and so counts as Off.
                return Mode(panel) == 1;
            case kModeNotOff:
                return Mode(panel) != 0;
            case kModeAutoAndGrid:
                // In Fix mode this is false even with Grid on: 2 == 1 fails and the grid item is
                // not read.
                return Mode(panel) == 1 && On<SnapOpt::kGrid>(panel);
            case kEdgOrSurf:
                return On<SnapOpt::kEdg>(panel) || On<SnapOpt::kSurf>(panel);
            case kNever:
                return false;
            case kEdg:
                return On<SnapOpt::kEdg>(panel);
            case kEdgAndRul:
                return On<SnapOpt::kEdg>(panel) && On<SnapOpt::kRul>(panel);
        }
        return false;
    }

private:
    static int Mode(ObjPanel& panel) { return ReadNumber(panel, &BuildSnapPath<SnapOpt::kMode>); }
    template <int Position>
    static bool On(ObjPanel& panel)
    {
        return ReadNumber(panel, &BuildSnapPath<Position>) != 0;
    }

    Kind m_kind;
};

ConditionWrapper Always() { return ConditionWrapper(); }

// Builds the paths for AddSnapPanel's rows in one reused TagPath, registering each with the panel
// before the control that uses it is added.
class Rows {
public:
    explicit Rows(ObjPanel& panel) : m_panel(panel) {}

    // Registers the row's path, as every row does before its control.
    const TagPath& Path(int position)
    {
        // Overwrites m_path, so a reference returned by an earlier call now shows this row; use
        // each one up before asking for the next.
        SnapPath(m_path, position);
        m_panel.AddTagPath(m_path, 1);
        return m_path;
    }
    const TagPath& CornerPath()
    {
        UcsCornerPath(m_path);
        m_panel.AddTagPath(m_path, 1);
        return m_path;
    }
    void Bool(int position, const char* label, const ConditionWrapper& condition)
    {
        m_panel.AddBoolControl(Path(position), LWMakeString(label), condition);
    }

private:
    ObjPanel& m_panel;
    TagPath m_path;
};

ConditionWrapper When(SnapEnableIf::Kind kind) { return ConditionWrapper(new (std::nothrow) SnapEnableIf(kind)); }

// Angles in radians: pi / 2 is 90 degrees, pi / 18 is 10.
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kSixthPi = 0.5235987755982988;
constexpr double kEighteenthPi = 0.17453292519943295;
constexpr double kOneDegree = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;

}  // namespace

// Lays out the group through Rows, pairing each row's path with a condition. ucsCorner only swaps
// the item behind the corner row; that row's condition still reads the mode from the snap options.
void Ucs::AddSnapPanel(ObjPanel& panel, bool open, bool ucsCorner)
{
    Rows rows(panel);
    // The panel copies the item lists; these go with the call.
    const PanStrItems modes{LWMakeString("Off"), LWMakeString("Auto"), LWMakeString("Fix")};
    const PanStrItems corners{LWMakeString("left down"), LWMakeString("right down"), LWMakeString("right up"),
                              LWMakeString("left up")};
    // Four label and value pairs make the eight arguments counted by the leading 8; the values are
    // radians.
    const PanStrValItems<double, AngleCell> presets(8, "90", kHalfPi, "45", kQuarterPi, "30", kSixthPi, "10",
                                                    kEighteenthPi);
    DblParamCell gridUnit;
    // Start, minimum and maximum: the unit begins at 0 and has no practical upper limit.
    gridUnit.IniRatio(0.0, 0.0, DBL_MAX);
    DblParamCell angle;
    // Starts at one degree and ranges from 0 to 180.
    angle.IniRatio(kOneDegree, 0.0, kPi);
    // The 3ds Max rollouts start the ruler at its minimum.
    const SysIO* io = sys.ObjDefer();
    IntParamCell rulCount;
    // 3ds Max starts at 1; other hosts, and a run without a SysIO, start at 2. The minimum is 1
    // for all of them.
    rulCount.IniRatio(io && io->HostBuild() == SysIO::HostBuild_Max ? 1 : 2, 1, INT_MAX);

    panel.AddGroup(TagPath(), true, LWMakeString("Snapping"), open);
    panel.AddEnumControl(rows.Path(SnapOpt::kMode), e_EnumControlType_List, modes, LWMakeString("Ucs"), Always());
    // The conditional evaluates one branch, so only the corner path in use is registered with the
    // panel.
    panel.AddComboControl(ucsCorner ? rows.CornerPath() : rows.Path(SnapOpt::kCorner), corners,
                          LWMakeString("Auto Corner"), When(SnapEnableIf::kModeAuto));

    panel.BeginHGroup();
    rows.Bool(SnapOpt::kGrid, "Grid", When(SnapEnableIf::kModeNotOff));
    // Needs more than the Grid row beside it: in Fix mode Grid can be switched but its unit stays
    // disabled.
    panel.AddDblControl(rows.Path(SnapOpt::kGridUnit), e_UnitType_Distance, gridUnit, "",
                        When(SnapEnableIf::kModeAutoAndGrid));
    panel.EndHGroup();
    panel.BeginHGroup();
    rows.Bool(SnapOpt::kAngleCtrl, "Angle <ctrl>", Always());
    panel.AddDblControl(rows.Path(SnapOpt::kAngleVal), e_UnitType_Angle, angle, "", Always());
    panel.EndHGroup();
    // Edits the same AngleVal item as the field above, so the buttons are presets for that field.
    panel.AddEnumControl(rows.Path(SnapOpt::kAngleVal), e_EnumControlType_Buttons, presets, "", Always());

    panel.BeginHGroup();
    rows.Bool(SnapOpt::kSurf, "Surf", Always());
    rows.Bool(SnapOpt::kEdg, "Edg", Always());
    rows.Bool(SnapOpt::kPnt, "Pnt", Always());
    panel.EndHGroup();
    panel.BeginHGroup();
    rows.Bool(SnapOpt::kPerp, "Perp", When(SnapEnableIf::kEdgOrSurf));
    rows.Bool(SnapOpt::kTan, "Tan", When(SnapEnableIf::kNever));
    rows.Bool(SnapOpt::kInt, "Int", When(SnapEnableIf::kEdgOrSurf));
    panel.EndHGroup();
    panel.BeginHGroup();
    rows.Bool(SnapOpt::kPivot, "Pivot", Always());
    rows.Bool(SnapOpt::kCent, "Cent", When(SnapEnableIf::kEdgOrSurf));
    rows.Bool(SnapOpt::kRul, "Rul", When(SnapEnableIf::kEdg));
    panel.EndHGroup();
    // Tests Edg as well as Rul, because Rul can still be stored as on after Edg is switched off
    // and the Rul row is disabled.
    panel.AddIntControl(rows.Path(SnapOpt::kRulDiv), rulCount, LWMakeString("Rul Count"),
                        When(SnapEnableIf::kEdgAndRul));
}
