// SnapOpt: the snap option items and the snap mask.
#include "core/options/SnapOpt.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"

// pi / 4: 45 degrees.
static constexpr double kQuarterPi = 0.7853981633974483;

// Rows must stand in the order of the enum in the header, because items are read by position; a
// row added or moved here needs the same change there and, for an addition, in the declared tag
// count. The second template argument is the item's default, such as 10 for SnapPix.
const s_TagDecl SnapOpt::kTags[] = {
    ValueTag<IntCell, 10>("SnapPix"),
    ValueTag<IntCell, 20>("GripPix"),
    ValueTag<IntCell, 1>("Hover"),
    ValueTag<ec_UcsMode, 1>("Mode"),
    ValueTag<ec_Corn4, 0>("Corner"),
    ValueTag<BoolCell, false>("Grid"),
    ValueTag<DistCell, DblArg(0.2)>("GridUnit"),
    ValueTag<BoolCell, false>("AngleCtrl"),
    ValueTag<AngleCell, DblArg(kQuarterPi)>("AngleVal"),
    ValueTag<ec_SnapAngle, 1>("AngleMode"),
    ValueTag<BoolCell, true>("Surf"),
    ValueTag<BoolCell, true>("Edg"),
    ValueTag<BoolCell, true>("Pnt"),
    ValueTag<BoolCell, false>("Perp"),
    ValueTag<BoolCell, false>("Tan"),
    ValueTag<BoolCell, false>("Int"),
    ValueTag<BoolCell, false>("Pivot"),
    ValueTag<BoolCell, false>("Cent"),
    ValueTag<BoolCell, false>("Rul"),
    ValueTag<IntCell, 2>("RulDiv"),
};

namespace {
// A missing tag or a value that is not a BoolCell reads as off.
bool IsOn(const HCell& h, int position)
{
    const Tag* tag = h.TagValueAt(position);
    const BoolCell* b = tag ? dynamic_cast<const BoolCell*>(tag->Value()) : nullptr;
    return b && b->Value();
}
}  // namespace

f_PickMask SnapOpt::CalcSnapMask() const
{
    // With the defaults Surf, Edg and Pnt are on and Pivot is off, giving 0x800 | 0x1000 | 0x2000
    // = 0x3800.
    f_PickMask mask = 0;
    if (IsOn(*this, kPivot)) mask |= kPickPivot;
    if (IsOn(*this, kSurf)) mask |= kPickSurf;
    if (IsOn(*this, kEdg)) mask |= kPickEdg;
    if (IsOn(*this, kPnt)) mask |= kPickPnt;
    return mask;
}
