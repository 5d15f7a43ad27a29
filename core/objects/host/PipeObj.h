// The parametric pipe: a square or circular profile swept along a chain drawn with the chain
// tool, the chain read as straight segments, as one smooth curve or with rounded corners, built
// as polygons (with a UV map when asked) or as NURBS surfaces. It rebuilds from scratch whenever
// it is dirty.
//
// Tags after BoolObj's three: 3 "NetT" (the chain tool), 4 "PolygonsNurbs" (0 polygons, 1 NURBS),
// 5 "Pipe" (a PipeObjOpt), 6 "Pan" (the panel). The pipe is built in the tool's system, whose XY
// plane is the work plane; the NURBS rail frames get that plane's normal there, (0, 0, 1).
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/BoolObj.h"

class NetTool;
class ObjPanel;
class PipeObjOpt;
class Scene;
class Viewport;

class PipeObj : public DeclaredHCell<PipeObj, BoolObj> {
    KALDO_CELL_KEYS(PipeObj, BoolObj)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kNetT = kBaseTags, kPolygonsNurbs, kPipe, kPan };

    PipeObj() = default;
    static Cell* Create() { return NewNoted<PipeObj>(); }

    // "NetT" 3, "PolygonsNurbs" 4, "Pipe" 5, "Pan" 6, else BoolObj's.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty: a dirty "Mode" sets the tool's value type (curve: weights, round: radii, line:
    // none, each with adjustment 1); BoolObj's refresh, the geometry emptied, AllocPipe.
    void Refresh() override;
    // PipeObj_DeleteLast and PipeObj_Close go to the chain tool (an empty answer); any other
    // cell the HCell way.
    SSlave<Cell> Processing(const Cell& message) override;

    // ---- object ----
    // BoolObj's; "PolygonsNurbs" linked with the options' entry, the tool in mode 0, "Pipe" with
    // the options' "Pipe", "UV" with "PrimUV"; the mode buttons "Line", "Cur", "Rnd"; the panel's
    // roots and its rows.
    void IniObj() override;
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The chain's offset, then the sweep into the object's mesh. False, nothing built, when the
    // tool exports no chain or the sweep built nothing.
    bool AllocPipe();

    // ---- tags ----
    NetTool* ToolP() const;
    PipeObjOpt* OptP() const;
    // The pipe option at position item (PipeObjOpt's enumeration); 0 without it.
    int OptInt(int item) const;
    double OptDouble(int item) const;
    int PolygonsNurbsValue() const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* PipeObj_GetNumPanel();
