// ValType: the kind, adjust rule and range of a handle's value, and its setters.
#include "core/scene/ValType.h"

#include "core/cell/model/Tag.h"

// "Range" starts at 0 and is the only tag with a default: DefaultTags resets it alone.
const s_TagDecl ValType::kTags[3] = {
    ValueTag<ec_ValType>("Type"),
    ValueTag<ec_ValAdjust>("Adjust"),
    ValueTag<ec_ValRange, 0>("Range"),
};

int ValType::IntAt(int position) const
{
    const Tag* tag = TagValueAt(position);
    const EnumICell* e = tag ? dynamic_cast<const EnumICell*>(tag->Value()) : nullptr;
    return e ? e->Int() : -1;
}

void ValType::SetDirt(int position, int value)
{
    Tag* tag = TagValueAt(position);
    if (int* v = tag ? tag->IntDirt() : nullptr) *v = value;
}

void ValType::Set(int type, const ec_ValAdjust& adjust, int range)
{
    SetDirt(kType, type);
    SetDirt(kAdjust, adjust.Int());
    SetDirt(kRange, range);
}

void ValType::SetRadiusDirt(const ec_ValAdjust& adjust) { Set(kDistance, adjust, kNotNegative); }

void ValType::SetWeightDirt(const ec_ValAdjust& adjust) { Set(kWeight, adjust, kNotNegative); }

void ValType::SetAngleDirt(const ec_ValAdjust& adjust) { Set(kAngle, adjust, kUnlimited); }

void ValType::ResetDirt()
{
    SetDirt(kType, -1);
    SetDirt(kAdjust, -1);
    SetDirt(kRange, -1);
}
