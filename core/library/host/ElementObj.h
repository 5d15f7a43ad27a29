// The library element object: places one shape of the element library (type 8), chosen in its
// library view, with the vector tool: at one point the shape keeps its size, its first pivot (or
// its origin) on the point; a shape with two pivots is stretched and turned between the tool's two
// points. The result is polygons, or one shape instance when "ShapeInstances" is 1.
//
// Tags after the object's two: 2 "VecT" (the vector tool), 3 "Lib" (a LibTypeView),
// 4 "ShapeInstances" (ec_PolInst), 5 "Pan".
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/library/host/LibUcsObj.h"

#include <new>

class LibView;
class ObjPanel;
class Scene;
class VectorTool;
class Viewport;

class ElementObj : public DeclaredHCell<ElementObj, LibUcsObj> {
    KALDO_CELL_KEYS(ElementObj, UcsObj)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kVecT = kBaseTags, kLib, kShapeInstances, kPan };
    // The element library's type.
    static constexpr int kElementType = 8;

    static Cell* Create() { return NewNoted<ElementObj>(); }
    // "Pan" 5 down to "VecT" 2, else the object's lookup.
    static int StatTagFind(const char* name);

    // When dirty: the object's refresh, the geometry emptied, AllocElement.
    void Refresh() override;
    // An ec_PolInst goes into "ShapeInstances" (dirtied); anything else to HCell's.
    SSlave<Cell> Processing(const Cell& message) override;

    // The object's; the view's option linked with the options tree's "ElementLOpt", the tool in
    // the centre mode, the panel's roots and rows.
    void IniObj() override;
    // GObj's, then the tool's guides.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return false; }
    bool IsLinkMe() const override { return false; }
    void Write() override;

    // The chosen shape placed by the tool into the mesh: nothing without a shape that holds
    // geometry, a tool frame or a placed tool; shapes of three or more pivots build nothing.
    // The node takes the chosen file's name. Answers whether a fitting ran.
    bool AllocElement();

    VectorTool* ToolP() const;
    LibView* ViewP() const;
};

// The class's panel in the build that keeps one; null in the others.
ObjPanel* ElementObj_GetNumPanel();
