// The edge-to-stair utility: the edge-picking tool, the stair's steps options (linked to the
// options tree's "Steps") and its panel. It builds nothing itself and names no active object: the
// stair builder raises the stair from the picked edges where a host's own tool asks for it.
//
// Tags: 0 "SetSuggest", 1 "EdgT" (the SegTool), 2 "Steps" (StepsOpt), 3 "Pan" (the panel).
#pragma once

#include "core/tools/Util.h"

#include <new>

class ObjPanel;
class SegTool;
class StepsOpt;

class EdgToStairUtil : public Util {
    KALDO_CELL_KEYS(EdgToStairUtil, Util)
public:
    enum : int { kEdgT = 1, kSteps = 2, kPan = 3 };

    // The tags, each steps tag linked to the same-named one of the options tree's "Steps", the
    // panel's roots.
    EdgToStairUtil();
    static Cell* Create() { return NewNoted<EdgToStairUtil>(); }
    // The position of the tag called name; -1 otherwise.
    static int StatTagFind(const char* name);

    // "SetSuggest" first when there are no tags, then "EdgT", "Steps", "Pan" where missing.
    void AllocTags() override;
    // The panel's, the steps', the tool's defaults, then the suggestion's.
    void DefaultTags() override;
    // When dirty, the utility's refresh.
    void Refresh() override;
    bool IsTool() const override { return true; }
    // The utility's drawing, then the tool's picks.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // Roots: itself, the tool and the steps (shown), the options tree (hidden); then the rows.
    void IniPanel() override;
    using Util::Modify;
    // Nothing: no host raises stairs through the utility.
    void Modify(Wrap&, int, Scene&) override {}
    // None.
    SSlave<Wrap> ActiveWrap() override { return SSlave<Wrap>(); }

    SegTool* ToolP() const;
    StepsOpt* StepsP() const;
};

// The host's panel description of the utility; null where no panel module describes it.
ObjPanel* EdgToStairUtil_GetNumPanel();
