// The shape the transform utilities share (move, rotate, scale, mirror, join, explode): a Util that
// owns a construction tool as a tag and works through it. Its tags, in order: "SetSuggest" (from
// Choice), the tool (named and made by the class) and "Pan" (its panel). It adds its viewport
// buttons to the tool's strip, binds its panel to itself, the options tree, the tool and the tool's
// work UCS, and gives the steps every Modify(wrap, index, scene) needs: the utility mode read afresh,
// the mesh edit, the mesh error shown once per use, and clone steps that the wrap under the work
// UCS (index -1, no clone list) and clone entries the host left empty skip.
//
// The class states no keys of its own: each utility states "Util" as its registered base.
#pragma once

#include "core/foundation/SMasterSlave.h"
#include "core/tools/But.h"
#include "core/tools/CsTool.h"
#include "core/tools/Util.h"

class CsCloned;
class GObj;
class HCell;
class ObjPanel;
class Tag;

class ToolUtil : public Util {
public:
    enum : int { kTool = 1, kPan = 2 };
    // The utility modes of "UtilMode".
    enum : int { kModeNode = 0, kModeMesh = 1 };
    // The mesh edit's allocation: polygons with their UV maps.
    static constexpr int kMeshEditFlags = 20;

    // The Util part, then the tags with the tool made by makeTool under toolTag (kept, not copied:
    // a literal).
    ToolUtil(const char* toolTag, Cell* (*makeTool)());
    ~ToolUtil() override;

    // ---- cell and choice ----
    // Completes the prefix: with no tag "SetSuggest" first, then each of the tool and "Pan" whose
    // position is not taken yet; with three or more tags nothing.
    void AllocTags() override;
    // The panel's tags and the tool's tags to their defaults (each when it is an HCell), then
    // "SetSuggest".
    void DefaultTags() override;
    bool IsTool() const override { return true; }
    const SceneTool* Tool() const override { return BToolP(); }
    SceneTool* ToolM() override { return BToolP(); }
    ObjPanel* PanelM() override;
    // The roots of the panel's tag paths: this utility (hidden tags), the options tree (none), the
    // tool (hidden tags) and its "WorkUcs" cell (hidden tags); then the rows of the class's panel
    // description (Choice::GetNumPanel of ShortKey()). Nothing without the tool panel hook.
    void IniPanel() override;
    // The base utility (Util::Draw), then the tool's guides (DrawToolHelpers).
    void Draw(Viewport& v, Scene& scene) override;
    // The tool's guides as the utility shows them; nothing here.
    virtual void DrawToolHelpers(Viewport&) {}

    // ---- parts ----
    CsTool* ToolP() const;
    // The tool as the plain tool base (a point tool is no CsTool); null without one.
    BTool* BToolP() const;
    HCell* PanCell() const;
    // The tool's clone area ("Clone"); null without it.
    CsCloned* CloneP() const;
    // A tag of the clone area by position (CsCloned::kEnabled, kCloned, kCount); null without it.
    Tag* CloneTag(int position) const;
    // The clone area's "Cloned" is on, and its "Count" (at least 1).
    bool IsCloned() const;
    int CloneCount() const;
    // The options tree's item at position (an Opt::k... tag); its integer, 0 without it.
    static int OptInt(int position);

    // ---- the steps of Modify ----
    // "UtilMode" read now: Mesh mode.
    bool IsMeshMode() const { return UtilMode() == kModeMesh; }
    // Kinds 2 (an editable host mesh) and 4 (a product mesh object) have a mesh to edit.
    static bool HasEditableMesh(const Wrap& wrap);
    // The mesh error of the transform utilities, through the message latch: once per use.
    static void ReportMeshError();
    // The components of world vector v along the node system's X, Y and Z axes.
    static Vec3<double> ToNodeAxes(const CSys<double>& node, const Vec3<double>& v);
    // Opens the wrap's mesh edit (kMeshEditFlags) and gives its object; null when the wrap has none
    // (EditMesh::End is still to be called).
    static GObj* BeginMeshEdit(Wrap& wrap);
    // Every point of the object marked as not yet written (host index -1): what follows is
    // written as new points.
    static void UnwritePnts(GObj& obj);
    // The object's polygons with their UV maps (no index filter), then its surfaces over its points,
    // written into its elements.
    static void WriteMesh(GObj& obj);
    // The clone steps of one wrap: Util::RefreshWrapClones for a selected wrap; the wrap under the
    // work UCS (index -1) has no clone list and gets none (0).
    int RefreshClones(Wrap& wrap, int index, int count, Scene& scene);
    // Clone j of the wrap's entry; null for index -1, outside the table, or an entry the host left
    // empty (no node was made) or whose node is gone.
    Wrap* CloneAt(int index, int j) const;

    // ---- buttons ----
    // Appends b to the tool's button strip (its corner group, which owns it); an empty handle when
    // b is null, there is no tool or it could not be stored.
    SSlave<But> AddToolBut(But* b);
    static void ShowBut(const SSlave<But>& b, bool shown);
    // "Node" (1, 1) and "Mesh" (2, 1) on the options' "UtilMode"; nothing without the options tree.
    void AddModeButs();
    // "Clone" (2, 2) on the clone area's "Cloned", then "-" (1, 2) and "+" (2, 2) on its "Count"
    // (at least 1; the "-" at 1 switches cloning off), each kept in its handle; nothing without
    // "Cloned", no "-" or "+" without "Count".
    void AddCloneButs(SSlave<But>& clone, SSlave<But>& minus, SSlave<But>& plus);
    // "Clone" shown while cloning is off, "-" and "+" while it is on.
    void ShowCloneButs(const SSlave<But>& clone, const SSlave<But>& minus, const SSlave<But>& plus) const;
    // Cloning is on and the options' "ModifySegFull" is Full: one step is the whole divided by
    // "Count".
    bool IsStepShared() const;
    // The tag's integer set to v through its dirtying writer; nothing without the tag.
    static void SetIntDirt(Tag* tag, int v);

protected:
    const char* m_toolTag;
    Cell* (*m_makeTool)();
};
