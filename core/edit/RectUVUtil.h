// The rectangle UV utility: the rectangle drawn with its rectangle tool is one UV tile (a corner
// is (0, 0), one side runs to U = 1, the other to V = 1) projected onto polygons of the selected
// meshes: "Pol" the polygon the UCS was picked on, "Plane" the polygons in the UCS plane within a
// tolerance, "Proj" the polygons facing along the UCS normal within an angle. Everything of the UV
// utility base applies: the map written, "Apply", "Only" and the outlines.
//
// Tags: those of UVUtil, then "RecT" (the rectangle tool) and "Pan" (its panel).
#pragma once

#include "core/edit/UVUtil.h"
#include "core/tools/But.h"

#include <new>

class ObjPanel;
class RectTool;

class RectUVUtil : public UVUtil {
    KALDO_CELL_KEYS(RectUVUtil, UVUtil)
public:
    enum : int { kRecT = kUVUtilTags, kPan, kRectUVTags };
    // The mapping types of "RectUV" / "UvMode".
    enum : int { kModePolygon = 0, kModePlane = 1, kModeProject = 2 };
    // A tile side at most this maps nothing; the plane tolerance without a picked polygon.
    static constexpr double kMinSize = 1e-10;

    // The base, the tags, the tool bound to the options ("RectMode", "UvSize", "Fix", "OrientHV"),
    // the panel, then the buttons "Pol" (1, 0), "Plane" (2, 0), "Proj" (3, 0) on "UvMode".
    RectUVUtil();
    ~RectUVUtil() override;
    static Cell* Create() { return NewNoted<RectUVUtil>(); }

    // The base's tags completed first; then each of "RecT" and "Pan" whose position is free.
    void AllocTags() override;
    // The panel's and the tool's tags (each when it is an HCell), then the base's.
    void DefaultTags() override;
    bool IsTool() const override { return true; }
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // The translated "Rect UV".
    const char* StartNote() const override;
    // Roots: the utility, the options tree, the tool and its "WorkUcs"; then the class's rows.
    void IniPanel() override;
    // When dirty: the mapping-type buttons shown exactly while the UCS lies on a picked polygon;
    // then the base's refresh.
    void Refresh() override;
    void ResetDrawBuff() override { m_outlines.Reset(); }
    // The outlines, then the tool's outline without dimensions.
    void Draw(Viewport& v, Scene& scene) override;
    int ModifyFlag() override { return kFlagPolysUv; }
    // Maps the wrap's polygons chosen by "UvMode" and writes them back (source: the steps).
    void ModifyUV(SSlave<GObj> obj, Wrap& wrap, const char* map) override;

    // What a mapping pass leaves for the write-back: the mapped polygons in index order and the
    // applied material's index (-1 none).
    struct Mapped {
        DynamicArray<int> pols;
        int applyI = -1;
    };
    // ModifyUV's mapping alone: the map emptied, the chosen polygons mapped and their outlines
    // kept. False when nothing is to be written back (no rectangle, no polygons, "Pol" without a
    // usable pick on this wrap).
    bool MapUV(GObj& obj, Wrap& wrap, const char* mapName, Mapped& out);
    // ModifyUV's write-back: the mapped polygons replace their host polygons, with the applied
    // material when there is one.
    static void WriteMapped(GObj& obj, Mapped& mapped);

    RectTool* ToolP() const;
    HCell* PanCell() const;

    SSlave<But> m_polBut;
    SSlave<But> m_planeBut;
    SSlave<But> m_projBut;
};

// The host's panel description of the rectangle UV utility; null where no panel module describes it.
ObjPanel* RectUVUtil_GetNumPanel();
