// The parametric fence: a column shape at the vertices of the path drawn with the net tool and a
// fence shape stretched along every segment between them, both library shapes chosen in the views
// of its options. Each build also writes one repeat of the fence shape and the fixed part around
// it (the column's width and the shape's ends) into the options' step values, which the tool's
// step snapping reads.
//
// Tags after the object's two: 2 "NetT", 3 "ShapeInstances", 4 "Data" (a FenceObjOpt), 5 "LastSeg",
// 6 "Terrain" (stored and shown only), 7 "Pan".
//
// Frames put a shape's x along the fence, its y up (the tool frame's third axis) and its z
// across. End columns face along up x tangent, made unit, when the tool gives two tangents.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VectorArray.h"
#include "core/library/host/LibUcsObj.h"

class NetTool;
class ObjPanel;
class Scene;
class Shape3D;
class Viewport;

class FenceObj : public DeclaredHCell<FenceObj, LibUcsObj> {
    KALDO_CELL_KEYS(FenceObj, UcsObj)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kNetT = kBaseTags, kShapeInstances, kData, kLastSeg, kTerrain, kPan };
    // Segments (and panels) not longer than this build nothing.
    static constexpr double kMinLength = 1e-10;

    FenceObj() = default;
    // On the caller's elements: a tool's working fence whose output the tool writes itself.
    explicit FenceObj(Elements& elements) : DeclaredHCell(elements) {}
    static Cell* Create() { return NewNoted<FenceObj>(); }
    static int StatTagFind(const char* name);

    // When dirty: a dirty "EnabledCol" switches the tool's "Start" and "End" to its value; then
    // the object's refresh, the geometry emptied and AllocFence.
    void Refresh() override;
    // An ec_PolInst goes into "ShapeInstances"; anything else to HCell's.
    SSlave<Cell> Processing(const Cell& message) override;

    void IniObj() override;
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return false; }
    bool IsLinkMe() const override { return false; }
    void Write() override;

    // The inputs from the tool, the options and the views; nothing when the tool exports no chain.
    void AllocFence();
    // The fence along path into the object's mesh, and the two step values; nothing at all for
    // fewer than two points. A shape counts when given and loaded.
    void AllocFence(Tag& stepDist, Tag& stepOffset, VectorArray<Vec4<double>, double>& path,
                    SObject<VectorArray<Vec3<double>, double>>& tangents, Shape3D* column, Shape3D* fence,
                    double columnHeight, double fenceHeight, bool firstColumn, bool lastColumn, bool lastSegmentOnly,
                    int placement);

    NetTool* ToolP() const;
    HCell* DataP() const;
};

// The class's panel in the build that keeps one; null in the others.
ObjPanel* FenceObj_GetNumPanel();
