// The quad UV utility: lays UVs over the quad grid picked and grown with its quad tool, U along the
// grid's rows and V along its columns, each by the real lengths of the grid's lines, in tiles of
// "U" and "V" or stretched to 0 to 1; the grid may be turned a quarter first ("OrientHV"
// Vertical) and flipped in U and V. A cell polygon's points between its corners get UVs
// interpolated inside it. The base gives the map written and "Apply"; "Only" is not used.
//
// Tags: those of UVUtil, then "QuadT" (the quad tool), "U" and "V" (tile sizes, linked with
// "UtilUV" / "UvSize" / "X" and "Y") and "Pan" (its panel).
#pragma once

#include "core/edit/UVUtil.h"
#include "core/foundation/DynamicArray.h"
#include "core/mesh/Polys.h"
#include "core/tools/UcsBut.h"

#include <new>

class ObjPanel;
class QuadTool;

class QuadUVUtil : public UVUtil {
    KALDO_CELL_KEYS(QuadUVUtil, UVUtil)
public:
    enum : int { kQuadT = kUVUtilTags, kU, kV, kPan, kQuadUVTags };

    // The base, the tags, "U" and "V" linked with "UvSize", the tool's "OrientHV" bound to
    // "QuadUV" / "OrientHV", the tool buttons "Flip U" (2, 0) and "Flip V" (2, 1), the panel.
    QuadUVUtil();
    ~QuadUVUtil() override;
    static Cell* Create() { return NewNoted<QuadUVUtil>(); }

    void AllocTags() override;
    // "QuadT", "U", "V" and "Pan" at their positions, then the base's names (the panel rows' paths).
    static int StatTagFind(const char* name);
    // "Pan" and "QuadT" (the HCells), then the base's.
    void DefaultTags() override;
    bool IsTool() const override { return true; }
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // The translated "Quad UV".
    const char* StartNote() const override;
    // Roots: the utility, the options tree, the tool and its "WorkUcs"; then the class's rows.
    void IniPanel() override;
    // While the UCS lies on a picked polygon, that polygon's wrap; else none.
    SSlave<Wrap> ActiveWrap() override;
    // The outlines, then the quad tool's helpers.
    void Draw(Viewport& v, Scene& scene) override;
    int ModifyFlag() override { return kFlagPolysUv; }
    // MapGrid, then the grid's polygons written back from a copy of the object's polygons that
    // carries the new map.
    void ModifyUV(SSlave<GObj> obj, Wrap& wrap, const char* map) override;

    // ModifyUV's mapping alone, into out (named mapName; its pool and chains replaced): one chain
    // per polygon of the object, the tool's grid read in a layout of its own, turned and flipped
    // as the options say, its points mapped by the lengths of the grid lines and the cells' other
    // points interpolated; list gets the grid's polygons row by row and applyI the applied
    // material (-1 none). The object's polygons and maps and the tool's grid are only read. False
    // when nothing is to be written (no pick on this wrap, an empty grid).
    bool MapGrid(GObj& obj, Wrap& wrap, const char* mapName, PolysUVMap& out, DynamicArray<int>& list, int& applyI);
    // The same with the map put into copy (a copy of the object's polygons) under mapName.
    bool MapGrid(GObj& obj, Wrap& wrap, const char* mapName, Polys& copy, DynamicArray<int>& list, int& applyI);
    // ModifyUV's write-back of MapGrid's results (map taken over): the polygons of list from a copy of
    // the object's polygons carrying map, each with material applyI unless it is -1.
    static void WriteGrid(GObj& obj, PolysUVMap& map, DynamicArray<int>& list, int applyI);
    // The stretch mode of the UV options: 0, 3 ("StretchU"), 4 ("StretchV"), 5 (both).
    static int StretchMode(bool stretchU, bool stretchV);

    QuadTool* ToolP() const;
    HCell* PanCell() const;

    SSlave<UcsBut> m_flipUBut;
    SSlave<UcsBut> m_flipVBut;
};

// The host's panel description of the quad UV utility; null where no panel module describes it.
ObjPanel* QuadUVUtil_GetNumPanel();
