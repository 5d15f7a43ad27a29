// The explode utility: registered with the shape of the transform utilities (a vector tool in mode
// 1, a panel) but changing nothing in any host; it splits nothing: the scene's convert command turns objects into plain meshes.
#pragma once

#include "core/edit/ToolUtil.h"
#include "core/edit/VectorTool.h"

#include <new>

class ExplodeUtil : public ToolUtil {
    KALDO_CELL_KEYS(ExplodeUtil, Util)
public:
    // The tags, the vector tool in mode 1, the panel; no buttons.
    ExplodeUtil();
    ~ExplodeUtil() override;
    static Cell* Create() { return NewNoted<ExplodeUtil>(); }

    // When dirty: Util::Refresh.
    void Refresh() override;
    // The vector tool's guides without distance labels.
    void DrawToolHelpers(Viewport& v) override;
    using Util::Modify;
    // Nothing, in every host.
    void Modify(Wrap&, int, Scene&) override {}

    VectorTool* VecP() const { return dynamic_cast<VectorTool*>(ToolP()); }
};

// The host's panel description of the explode utility; null where no panel module describes it.
ObjPanel* ExplodeUtil_GetNumPanel();
