// The "UV Maps" rows of a geometry object's panel: each row edits an item of the object's "UV"
// cell (GObj / UV / item). The cell's class lives in a higher layer, so its items are named here
// by position, key and value class.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/scene/GObj.h"

#include <cfloat>

namespace {

struct UvItem {
    int position;
    const char* name;
    unsigned long long valueKey;
};

constexpr UvItem kActive{0, "Active", IntCell::kShortKey};
constexpr UvItem kRealWorld{1, "RealWorld", IntCell::kShortKey};
constexpr UvItem kSizeU{3, "SizeU", DistCell::kShortKey};
constexpr UvItem kSizeV{4, "SizeV", DistCell::kShortKey};

// GObj / UV / item.
void UvPath(TagPath& path, const UvItem& item)
{
    path.Reset();
    path.m_by_name = false;
    path.AddItem(GObj::kShortKey, GObj::kUV, GObj::kUVOptKey, "UV");
    path.AddItem(GObj::kUVOptKey, item.position, item.valueKey, item.name);
    path.m_name = item.name;
    path.SetStringPath("GObj", GObj::kShortKey, "UV", GObj::kUVOptKey, item.name, item.valueKey);
}

void ActivePath(TagPath& path) { UvPath(path, kActive); }
void RealWorldPath(TagPath& path) { UvPath(path, kRealWorld); }

// An integer or bool item of the panel's object is on; off when the path reaches neither.
bool IsOn(ObjPanel& panel, void (*build)(TagPath&))
{
    const Cell& c = panel.TagPathToCell(build);
    if (const IntCell* i = dynamic_cast<const IntCell*>(&c)) return i->Int() != 0;
    if (const BoolCell* b = dynamic_cast<const BoolCell*>(&c)) return b->Value();
    return false;
}

class UvEnableIf : public ConditionBase {
public:
    explicit UvEnableIf(bool needRealWorld) : m_real_world(needRealWorld) {}
    ConditionBase* Clone() const override { return new (std::nothrow) UvEnableIf(*this); }
    bool Condition(ObjPanel& panel) const override
    {
        return IsOn(panel, &ActivePath) && (!m_real_world || IsOn(panel, &RealWorldPath));
    }

private:
    bool m_real_world;
};

ConditionWrapper When(bool needRealWorld) { return ConditionWrapper(new (std::nothrow) UvEnableIf(needRealWorld)); }

}  // namespace

void GObj::AddUvPanel(ObjPanel& panel)
{
    if (!TagValueAt(kUV)) return;
    TagPath path;
    path.SetStringPath("GObj", GObj::kShortKey);
    panel.AddTagPath(path, 1);
    panel.AddGroup(path, false, LWMakeString("UV Maps"), true);

    UvPath(path, kActive);
    panel.AddTagPath(path, 1);
    panel.AddBoolControl(path, LWMakeString("Make UV Map"), ConditionWrapper());

    UvPath(path, kRealWorld);
    panel.AddTagPath(path, 1);
    panel.AddBoolControl(path, LWMakeString("Real-World Size"), When(false));

    DblParamCell size;
    size.IniRatio(0.0, -DBL_MAX, DBL_MAX);
    UvPath(path, kSizeU);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, size, LWMakeString("U Size"), When(true));
    UvPath(path, kSizeV);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, size, LWMakeString("V Size"), When(true));
}
