// The stair along a chain drawn with the chain tool: one flight per chain segment, of the tool's
// "Width", left of, right of or centred on the chain by the tool's "Side", with the platforms of
// the step options' "Platf", rising by "Height". A locked chain is closed by its first point
// again. The commands LineStairObj_Close and LineStairObj_DeleteLast go to the tool.
//
// Tags after GObj's two: 2 "NetT" (the chain tool), 3 "Steps" (StepsOpt, serving the tool from
// construction on, so that platforms are laid and 2D builds outlines), 4 "ChainWidth" (0.3 m)
// and 5 "ChainSide" (2), both kept linked with the options and never read by the build, 6
// "ForceHeight", 7 "Height", 8 "Pan".
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/StairObjShared.h"

class BoolCell;
class NetTool;
class ObjPanel;
class Scene;
class StepsOpt;
class Viewport;

class LineStairObj : public DeclaredHCell<LineStairObj, StairObjLayer> {
    KALDO_CELL_KEYS(LineStairObj, UcsObj)
    KALDO_DECLARE_TAGS(7)
public:
    enum : int { kNetT = kBaseTags, kSteps, kChainWidth, kChainSide, kForceHeight, kHeight, kPan };

    // The tags, then the steps' tool link on the chain tool.
    LineStairObj();
    static Cell* Create() { return NewNoted<LineStairObj>(); }

    // "NetT" 2 to "Pan" 8, else GObj's; -1 for an unknown name.
    static int StatTagFind(const char* name);

    void Refresh() override;
    // LineStairObj_DeleteLast and LineStairObj_Close go to the chain tool (an empty answer); any
    // other cell to HCell's.
    SSlave<Cell> Processing(const Cell& message) override;
    // UcsObj's; the tool in chain mode, its depth type on "Stairs" / "HeightType" and its depth
    // on "Height", step snapping, its platform on "Steps" / "Platf", its side and width on
    // "Stairs" / "ChainSide" and "ChainWidth"; the steps linked with the options' "Steps";
    // "ChainWidth" and "ChainSide" linked with the options; the buttons "left", "right", "cent";
    // the panel's roots and rows.
    void IniObj() override;
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The stair of the tool's chain; false, nothing built, while the tool is not phased or its
    // chain cannot be laid out, or when the build laid no steps.
    bool AllocLineStair();

    NetTool* ToolP() const;
    StepsOpt* StepsP() const;
    BoolCell* ForceCell() const;
};

ObjPanel* LineStairObj_GetNumPanel();
