// The join utility: registered with the shape of the transform utilities (a vector tool in mode
// 1, a panel) but changing nothing in any host; it gathers nothing: the scene's collapse command joins objects.
#pragma once

#include "core/edit/ToolUtil.h"
#include "core/edit/VectorTool.h"

#include <new>

class JoinUtil : public ToolUtil {
    KALDO_CELL_KEYS(JoinUtil, Util)
public:
    // The tags, the vector tool in mode 1, the panel; no buttons.
    JoinUtil();
    ~JoinUtil() override;
    static Cell* Create() { return NewNoted<JoinUtil>(); }

    // When dirty: Util::Refresh.
    void Refresh() override;
    // The vector tool's guides without distance labels.
    void DrawToolHelpers(Viewport& v) override;
    using Util::Modify;
    // Nothing, in every host.
    void Modify(Wrap&, int, Scene&) override {}

    VectorTool* VecP() const { return dynamic_cast<VectorTool*>(ToolP()); }
};

// The host's panel description of the join utility; null where no panel module describes it.
ObjPanel* JoinUtil_GetNumPanel();
