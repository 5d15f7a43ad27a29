// The tag paths of the construction tools' panel rows (owner / tag, owner / tag / item) and the
// condition that enables a depth row only in 3D, shared by the tools' row functions.
#pragma once

#include "core/cell/model/TagPath.h"
#include "core/gx/panel/ObjPanel.h"

// One step of a path: the owning class (name and key), the tag's index and its cell's class key.
struct ToolPathStep {
    const char* owner;
    unsigned long long ownerKey;
    int index;
    const char* name;
    unsigned long long valueKey;
};

// Owner / tag.
void ToolStepPath(TagPath& path, const ToolPathStep& a);
// Owner / tag / item of the tag's cell.
void ToolStepPath(TagPath& path, const ToolPathStep& a, const ToolPathStep& b);

// CsTool / "DepthType", the 2D/3D switch of every tool with a depth.
void ToolDepthTypePath(TagPath& path);

// True while the panel's CsTool / "DepthType" is 1 (3D): the depth row is enabled only then.
class ToolDepthTypeIs3D : public ConditionBase {
public:
    ConditionBase* Clone() const override;
    bool Condition(ObjPanel& panel) const override;
};
