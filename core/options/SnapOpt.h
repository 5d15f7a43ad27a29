// The snapping and UCS settings (item "SnapData" of the options tree). The snapping code reads
// the items by position, so the order is part of the class.
#pragma once

#include "core/options/OptionCells.h"

#include <cstdint>

// The UCS mode: 0 "Off", 1 "Auto", 2 "Fix".
KALDO_ENUM_CELL(ec_UcsMode, 3)
// The angle-snapping mode: kept and stored, read by nothing.
KALDO_ENUM_CELL(ec_SnapAngle, 4)

// The kinds of geometry a near-snap of an object offers.
using f_PickMask = std::uint32_t;
inline constexpr f_PickMask kPickSurf = 0x800;
inline constexpr f_PickMask kPickEdg = 0x1000;
inline constexpr f_PickMask kPickPnt = 0x2000;
inline constexpr f_PickMask kPickPivot = 0x4000;

class SnapOpt : public OptionCell<SnapOpt> {
    KALDO_CELL_KEYS(SnapOpt, HCell)
    KALDO_DECLARE_TAGS(20)
public:
    enum : int {
        kSnapPix = kBaseTags,
        kGripPix,
        kHover,
        kMode,
        kCorner,
        kGrid,
        kGridUnit,
        kAngleCtrl,
        kAngleVal,
        kAngleMode,
        kSurf,
        kEdg,
        kPnt,
        kPerp,
        kTan,
        kInt,
        kPivot,
        kCent,
        kRul,
        kRulDiv
    };
    static constexpr int kOptionItems[] = {kCorner};
    static HCell* Create() { return new SnapOpt(); }

    // The mask of the four switches the shared snapping reads: Pivot 0x4000, Surf 0x800, Edg
    // 0x1000, Pnt 0x2000.
    f_PickMask CalcSnapMask() const;
};
