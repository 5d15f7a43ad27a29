// The base of the objects that either build their own geometry or act on the object they are
// linked under: with the boolean mode "Off" the object builds into its own node; with "Add",
// "Sub" or "Int" its own node stays empty and, each time the parent builds, its shape is combined
// into the parent's mesh (WriteModifier). The mode and the reduce flag are the items of its
// "BoolOpt" cell, linked with the options tree's "BoolOpt" once the object is initialised.
//
// Tags: 0 "SetSuggest", 1 "UV" (GObj's), 2 "BoolOpt" (a BoolObjOpt); subclasses append theirs.
//
// Per host build: LightWave keeps no live parents, so there the refresh does nothing and the
// panel's boolean section is its group and the automatic-parent rows only.
#pragma once

#include "core/tools/host/UcsObj.h"

class BoolObjOpt;
class HCell;
class NetTool;
class ObjPanel;
class Scene;
class Tag;
struct st_UV_OPTIONS;

class BoolObj : public UcsObj {
    KALDO_CELL_KEYS(BoolObj, UcsObj)
public:
    enum : int { kBoolOpt = 2 };
    // The tags a class deriving through DeclaredHCell finds before its own.
    static constexpr int kTagCount = 3;

    // UcsObj, then AllocTags.
    BoolObj();

    // "BoolOpt" 2, else GObj's names ("UV" 1, "SetSuggest" 0), else -1.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // Fewer than GObj's two tags: GObj's first; then "BoolOpt". With three or more nothing.
    void AllocTags() override;
    // "BoolOpt" (its own defaults), then "UV", then "SetSuggest".
    void DefaultTags() override;
    // Not in LightWave. When dirty and wrapped: the parent suggestion asked for exactly while the
    // object modifies; a changed mode dirties the parent's node and the parent object throughout.
    // Then the UcsObj refresh.
    void Refresh() override;

    // ---- object ----
    // UcsObj's; then "BoolOpt" linked with the options' "BoolOpt" (the object takes its values)
    // and the options' "BoolAutoParent" made a root of the panel (hidden tags).
    void IniObj() override;
    // The mode is "Off".
    bool IsBuild() const override { return BoolModeValue() == 0; }
    bool IsModify() const override { return BoolModeValue() != 0; }
    bool IsLinkMe() const override { return IsModify(); }
    bool IsSuggestNecessary() const override { return IsModify(); }
    // The options' "BoolAutoParent" / "Mode"; 0 (manual) without it.
    int CalcSuggestSelMethod() const override;
    // No parent is valid; otherwise only a node holding an object that builds itself.
    bool IsSuggestValid(SSlave<Wrap>& candidate) const override;
    // The tool's answer. A first click (7) of a modifier with no suggested parent switches the
    // mode to "Off"; a mouse up resets the edit meshes of the node and of its parent.
    int Mouse(Scene& scene) override;
    // The translated "Or disable Boolean Mode!".
    const char* SuggestNoteB() const override;
    // This object combined by its mode into target's mesh; nothing for a target that holds no
    // object, for a flat object or for an object without a node.
    bool WriteModifier(Wrap& target, double tol) override;

    // The boolean section of a subclass's panel (six rows; two in LightWave). Defined by the
    // per-variant objects panel module.
    static void AddPanel(ObjPanel& panel);
    // "BoolOpt" back to its defaults, the tags dirtied.
    void BoolOptDefault();

    // ---- tags ----
    BoolObjOpt* BoolOptP() const;
    // The mode; 0 without the cell.
    int BoolModeValue() const;
    // The reduce flag; 1 without the cell.
    int ReduceValue() const;
    // The mode's tag inside "BoolOpt"; null without it.
    Tag* BoolModeTag() const;

protected:
    // The object the target node holds when it holds one of the system's objects; else null.
    static GObj* TargetObject(Wrap& target);
    // The modifier write shared by the subclasses: a temporary A holding target's current mesh as
    // volumes with UVs, a temporary B holding a copy of this object's polygons, surfaces and UV
    // maps carried from the system from through the world into to; then B combined by the mode
    // with A into target's elements (GObj::WriteLegacy with the options' freeze error). Both go
    // on return. False when the boolean refused: nothing was written.
    bool CombineInto(GObj& target, const CSys<double>& from, const CSys<double>& to, int reduce,
                     const CSys<double>& workCs, bool polyLine, double tol, st_UV_OPTIONS* uv) const;
    // The tool's work UCS system; the world without a construction tool.
    CSys<double> WorkCSys() const;
    // The panel, the chain tool held by the tag at position tag; null without it.
    ObjPanel* PanelAt(int tag) const;
    // The panel's roots, then the panel initialised from source: this object and tool (hidden
    // tags), the options tree (visible) and the tool's work UCS (hidden), the options tree last
    // unless optionsBeforeUcs; nothing without a panel.
    void IniPanelRoots(ObjPanel* panel, HCell& tool, bool optionsBeforeUcs, ObjPanel* source);
    NetTool* NetToolAt(int tag) const;
};
