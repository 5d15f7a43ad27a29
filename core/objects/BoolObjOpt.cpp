// BoolObjOpt: the declared items of the boolean setting.
#include "core/objects/BoolObjOpt.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"

// The order here must match the enum that gives kBoolMode and kReduce. Both readers look up by
// that position and cast, so a value of another class yields the fallback, just as a missing tag
// does.
const s_TagDecl BoolObjOpt::kTags[] = {
    ValueTag<ec_BoolMode, 0>("BoolMode"),
    ValueTag<IntCell, 1>("Reduce"),
};

int BoolObjOpt::BoolModeValue() const
{
    const Tag* t = TagValueAt(kBoolMode);
    const EnumICell* e = t ? dynamic_cast<const EnumICell*>(t->Value()) : nullptr;
    return e ? e->Int() : 0;
}

int BoolObjOpt::ReduceValue() const
{
    const Tag* t = TagValueAt(kReduce);
    const IntCell* c = t ? dynamic_cast<const IntCell*>(t->Value()) : nullptr;
    return c ? c->Int() : 1;
}
