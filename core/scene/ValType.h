// How a handle treats the value it is bound to: the kind ("Type": weight, distance, angle), when
// mouse movement adjusts it ("Adjust") and its allowed range ("Range"). Tools keep one per family
// of handles and pass its tag to each handle.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/EnumCells.h"

class ValType : public DeclaredHCell<ValType> {
    KALDO_CELL_KEYS(ValType, HCell)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kType = kBaseTags, kAdjust, kRange };
    // Values of "Type".
    enum : int { kWeight = 0, kDistance = 1, kAngle = 2 };
    // Values of "Range".
    enum : int { kUnlimited = 0, kNotNegative = 1, kNotPositive = 2, kBetween = 3 };

    static HCell* Create() { return new ValType(); }

    // Kind 1, the given adjust rule, not negative.
    void SetRadiusDirt(const ec_ValAdjust& adjust);
    // Kind 0, the given adjust rule, not negative.
    void SetWeightDirt(const ec_ValAdjust& adjust);
    // Kind 2, the given adjust rule, unlimited.
    void SetAngleDirt(const ec_ValAdjust& adjust);
    // Kind, adjust rule and range all -1.
    void ResetDirt();

    // The three values; -1 when a tag is missing.
    int Type() const { return IntAt(kType); }
    int Adjust() const { return IntAt(kAdjust); }
    int Range() const { return IntAt(kRange); }

private:
    int IntAt(int position) const;
    // Dirties the tag, then writes its value.
    void SetDirt(int position, int value);
    void Set(int type, const ec_ValAdjust& adjust, int range);
};
