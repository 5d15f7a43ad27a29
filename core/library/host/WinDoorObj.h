// The parametric window or door: a rectangle drawn with the rectangle tool on a wall's face, into
// which up to three layers of library shapes (windows, doors, frames) are fitted, and a drill
// prism that, as a modifier of the wall it is linked under, cuts the opening. It always does both:
// its own geometry is the placed shapes; the drill is subtracted at the parent's build.
//
// Tags after the object's two: 2 "RecT" (the rectangle tool), 3 "Data" (a WinDoorObjOpt: drill
// mode and depth, three layers of view, offset and quarter turns), 4 "ShapeInstances" (0 polygons,
// 1 shape instances), 5 "Pan".
//
// Shapes, drill and parent volumes are all taken in the object's own system (its tool's frame),
// where the rectangle spans X and Y from the origin and Z points out of the wall face.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/SObject.h"
#include "core/library/host/LibUcsObj.h"
#include "core/mesh/Polys.h"

class HCell;
class LibView;
class ObjPanel;
class RectTool;
class Scene;
class Shape3D;
class Viewport;
class Wrap;

class WinDoorObj : public DeclaredHCell<WinDoorObj, LibUcsObj> {
    KALDO_CELL_KEYS(WinDoorObj, UcsObj)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kRecT = kBaseTags, kData, kShapeInstances, kPan };
    static constexpr int kLayerCount = 3;

    static Cell* Create() { return NewNoted<WinDoorObj>(); }
    // "Pan" 5 down to "RecT" 2, else the object's names.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty: the object's refresh; with a node, the parent asked for exactly while drilling,
    // the geometry emptied and AllocWindoor on the node.
    void Refresh() override;
    // WinDoorObj_Rot90 turns its layer; an ec_PolInst goes into "ShapeInstances"; anything else to
    // Choice's.
    SSlave<Cell> Processing(const Cell& message) override;

    // ---- object ----
    // UcsObj's; "UV" linked with the options' "WallUV", "Data" items "DrillMode" to "Rot2" one by
    // one with the options' "WinDoor"; the tool's mode and size ("WinDoor" / "Mode", "RectSize",
    // with its buttons), orientation ("WinDoor" / "OrientHV"), default buttons and fixing ("Fix");
    // corner detection on ("Corn" / "Enabled" 1, dirtied); the panel's roots and rows.
    void IniObj() override;
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return true; }
    bool IsLinkMe() const override { return true; }
    // The options' "WinDoorAutoParent" / "Mode"; 0 without it.
    int CalcSuggestSelMethod() const override;
    // No parent is valid; otherwise only a node holding an object that builds itself.
    bool IsSuggestValid(SSlave<Wrap>& candidate) const override;
    // GObj's; the drill in grey while drilling; the tool's guides with "Box" / "ShowDim".
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // The placed shapes' polygons and surfaces into the host elements.
    void Write() override;
    // The drill carried from the object's system into the target object's and subtracted from the
    // target's mesh (mode 2, freeze error 1.0, no reduction); nothing for a target holding no
    // object or without a system, a rectangle not above tol or an empty drill.
    bool WriteModifier(Wrap& target, double tol) override;

    // The build on the object's node own: whether a shape was placed. False, nothing built, for a
    // rectangle not above the tool's threshold in both sides or unfinished; false, the drill and
    // the placed shapes empty, when no layer has a shape. With layer 0 on, the node takes the name
    // of layer 0's library file without its extension (kept while its view browses no option).
    bool AllocWindoor(Wrap& own);
    // Layers 0 to 2: "Rot" of the layer dirtied and stepped (value + 1) mod 4; others nothing.
    void Rotate90(int layer);
    // The layer is on, its view's shape is loaded and of type "Front Wall": only such shapes use
    // the layer's offset.
    bool IsOffsetLib0() const { return IsOffsetLib(0); }
    bool IsOffsetLib1() const { return IsOffsetLib(1); }
    bool IsOffsetLib2() const { return IsOffsetLib(2); }
    bool IsOffsetLib(int layer) const;

    // The drill mesh of the last build (null before the first or after one without a shape).
    SObject<Polys> m_drill;

    // ---- tags ----
    RectTool* ToolP() const;
    HCell* DataP() const;
    // The layer's view; null without one.
    LibView* ViewP(int layer) const;
    // The "Data" item's integer, switch or real value; 0 (false) without it.
    int DataInt(int position) const;
    bool DataBool(int position) const;
    double DataDouble(int position) const;
    // The layer's shape when the layer is on and its view loads one; null otherwise.
    Shape3D* LayerShape(int layer) const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* WinDoorObj_GetNumPanel();
