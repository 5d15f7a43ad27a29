// What the tools tests drive: a scripted tool that records every mouse call with what it saw and
// answers set codes, and the owner fixture, a registered object that holds the tool in a tag, binds
// its tags to the options as real owners do, and whose Write builds from the tool's exports.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/cell/model/Tag.h"
#include "core/curves/Curs.h"
#include "core/mesh/HndParam.h"
#include "core/scene/GObj.h"
#include "core/tools/ArcTool.h"
#include "core/tools/BTool.h"
#include "core/tools/CsTool.h"
#include "core/tools/EditTool.h"
#include "core/tools/NetTool.h"
#include "core/tools/PatchTool.h"
#include "core/tools/PointCsTool.h"
#include "core/tools/PointTool.h"
#include "core/tools/ProfileTool.h"
#include "core/tools/QuadTool.h"
#include "core/tools/RectTool.h"
#include "core/tools/RoundTool.h"
#include "testing/scene/SceneFixtures.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Opt;

// A tool whose mouse entries first offer the event to the tool base (its buttons) and, when the
// base takes nothing, log the call as "<entry> <view> (x, y, z)[ shift][ ctrl]" (the view kind of
// the event's viewport, 6 without one; the ray's origin, the cursor in world space) and answer the
// code set for that entry. A press also appends the host's point (the event's output point) to
// the figure, the tool's export, and dirties the tool. Draw logs "draw", draws the base, then the
// figure as an open chain of DRAW_LINE in brush 2 (white).
class ScriptedBTool : public BTool {
    KALDO_CELL_KEYS(ScriptedBTool, BTool)
public:
    static Cell* Create() { return new ScriptedBTool(); }

    bool IsPhased() const override { return !m_figure.empty(); }
    bool CalcToolCSys(CSys<double>&) const override { return false; }
    void Reset() override;
    void Draw(Viewport& v) override;
    int MouseHover(BEvent& ev) override;
    int MouseDown(BEvent& ev, Scene& scene) override;
    int MouseUp(BEvent& ev, Scene& scene) override;
    int MouseMove(BEvent& ev, Scene& scene) override;

    // The recorded calls, in order.
    std::vector<std::string> m_calls;
    // The answers of hover, down, up and move.
    int m_hoverAnswer = 1;
    int m_downAnswer = 7;
    int m_upAnswer = 10;
    int m_moveAnswer = 9;
    // The pressed points, in order: what an owner builds from.
    std::vector<Vec3<double>> m_figure;

private:
    void Record(const char* entry, const BEvent& ev);
};

// The elements of an owner, made before its GObj part.
struct ToolOwnerElements {
    TestQuadElements m_elemHolder;
};

// What every owner below shares: its elements (made before its GObj part), the index of its tag
// "Tool", which holds a T, and the look-ups of that tool. The owner's AllocTags makes the tag.
template <class T>
class ToolOwnerGObj : protected ToolOwnerElements, public GObj {
public:
    const SceneTool* Tool() const override { return ToolP(); }
    SceneTool* ToolM() override { return ToolP(); }
    // The tool; null when the tag is missing or holds another class.
    T* ToolP() const
    {
        const Tag* t = TagValueAt(m_toolTag);
        return t ? dynamic_cast<T*>(t->Value()) : nullptr;
    }
    TestQuadElements& Elem() { return m_elemHolder; }

    int m_toolTag = -1;

protected:
    ToolOwnerGObj() : GObj(m_elemHolder) {}
};

// A registered object holding a ScriptedBTool in its tag "Tool" and a rectangle size in "RectSize"
// (after GObj's tags). BindOptions connects its tags and its tool's tags to the same-named items
// of an options tree and focuses them, as an owner does when its tool starts. Its refresh, when
// dirty (a press dirties the tool and through its tag the owner), makes its mesh from the tool's
// export: one polygon through the figure (three points or more), none otherwise. Write puts the
// mesh into its elements; it is initialised, so once wrapped and dirty Scene::Build writes it.
class ToolOwnerObj : public ToolOwnerGObj<ScriptedBTool> {
    KALDO_CELL_KEYS(ToolOwnerObj, GObj)
public:
    ToolOwnerObj();
    static Cell* Create() { return new ToolOwnerObj(); }

    void AllocTags() override;
    void Refresh() override;
    void Write() override;

    void BindOptions(Opt& options);

    void RefreshGeomFromTool();

    int m_sizeTag = -1;
};

// A construction tool as the derived tools make one: its first click raises "Phase" to 1 and,
// with m_withPivot, places its pivot, a frame handle with flags 0x400020, at the tool origin. It
// owns the frame handles AddCsHnd makes (appended to the handle list); Reset deletes them all.
class TestCsTool : public CsTool {
    KALDO_CELL_KEYS(TestCsTool, CsTool)
public:
    static constexpr uint32_t kPivotCross = 0x400020;

    static Cell* Create() { return new TestCsTool(); }

    bool IsPivot() const override { return m_pivot.Obj() != nullptr; }
    Hnd* PivotHnd() const override { return m_pivot.Obj(); }
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    void Reset() override;

    // A frame handle at p with the flags; null when memory is short.
    CsHnd* AddCsHnd(const Vec3<double>& p, uint32_t flags);

    bool m_withPivot = false;
    SSlave<CsHnd> m_pivot;
    Container<CsHnd> m_ownHnds;
};

// A registered object holding a TestCsTool in its tag "Tool" (after GObj's tags); its tool
// places it (CSysOwner 0 of a UCS-placed object is not asked here).
class CsToolOwnerObj : public ToolOwnerGObj<TestCsTool> {
    KALDO_CELL_KEYS(CsToolOwnerObj, GObj)
public:
    CsToolOwnerObj();
    static Cell* Create() { return new CsToolOwnerObj(); }

    void AllocTags() override;
};

// A registered object holding an edit tool in its tag "Tool" (after GObj's tags), as the offset,
// material and extrusion objects hold theirs: the test hands the tool in (SetTool, made with the
// branch's snapping engine or without one); the factory's object holds none.
class EditToolOwnerObj : public ToolOwnerGObj<EditTool> {
    KALDO_CELL_KEYS(EditToolOwnerObj, GObj)
public:
    EditToolOwnerObj();
    static Cell* Create() { return new EditToolOwnerObj(); }

    // Takes the tool over into the tag "Tool", once: a later tool is deleted.
    void SetTool(EditTool* tool);
};

// A registered object holding a RoundTool in its tag "Tool" as the rounding commands hold theirs
// (handed in by the test, as EditToolOwnerObj's). BindOptions binds the tool's "Data" to the
// options' "Round". Its refresh, when dirty, reads what the rounding reads: the surface edges'
// fillet parameters (ExportFillet) into m_fillet and m_hasFillet, and the kind and radius of every
// curve zone, in zone order, into m_corners.
class RoundOwnerObj : public EditToolOwnerObj {
    KALDO_CELL_KEYS(RoundOwnerObj, EditToolOwnerObj)
public:
    static Cell* Create() { return new RoundOwnerObj(); }

    void Refresh() override;
    void BindOptions(Opt& options);
    RoundTool* Round() const { return dynamic_cast<RoundTool*>(ToolP()); }
    void ReadRounding();

    Container<HndParam> m_fillet;
    bool m_hasFillet = false;
    std::vector<std::pair<int, double>> m_corners;
};

// A registered object holding a profile tool in its tag "Tool" (after GObj's tags), as the
// rail-based modelling tools hold theirs: the test hands the tool in (SetTool). Its refresh
// refreshes the tool and, when dirty, reads the rails (ReadRails) as those tools read them.
class ProfileOwnerObj : public ToolOwnerGObj<ProfileTool> {
    KALDO_CELL_KEYS(ProfileOwnerObj, GObj)
public:
    ProfileOwnerObj();
    static Cell* Create() { return new ProfileOwnerObj(); }

    // Takes the tool over into the tag "Tool", once: a later tool is deleted.
    void SetTool(ProfileTool* tool);
    void Refresh() override;
    // The tool's ExportRailsLegacy into the members below (emptied first); its answer.
    bool ReadRails();

    std::unique_ptr<Curs> m_railCurs;
    VectorArray<Vec3<double>, double> m_railPoints;
    DynamicArray<double> m_radii;
    DynamicArray<double> m_angles;
    Container<DynamicArray<int>> m_rails;
};

// A registered object holding a patch tool in its tag "Tool" (after GObj's tags), as the LightWave
// patch tool does: the test hands the tool in (SetTool). Its refresh, when dirty, reads the holes
// (per zone the (item, loop, edge) of every pick in chain order), as the patch builder reads them.
class PatchOwnerObj : public ToolOwnerGObj<PatchTool> {
    KALDO_CELL_KEYS(PatchOwnerObj, GObj)
public:
    PatchOwnerObj();
    static Cell* Create() { return new PatchOwnerObj(); }

    void SetTool(PatchTool* tool);
    void Refresh() override;
    void ReadHoles();

    std::vector<std::vector<std::array<int, 3>>> m_holes;
};

// Registered objects holding a point tool in their tag "Tool" (after GObj's tags), as the
// point-cut utility and the "UCS face" tool hold theirs.
class PointCsToolOwnerObj : public ToolOwnerGObj<PointCsTool> {
    KALDO_CELL_KEYS(PointCsToolOwnerObj, GObj)
public:
    PointCsToolOwnerObj();
    static Cell* Create() { return new PointCsToolOwnerObj(); }

    void AllocTags() override;
};

class PointToolOwnerObj : public ToolOwnerGObj<PointTool> {
    KALDO_CELL_KEYS(PointToolOwnerObj, GObj)
public:
    PointToolOwnerObj();
    static Cell* Create() { return new PointToolOwnerObj(); }

    void AllocTags() override;
};

// A registered object holding a RectTool in its tag "Tool" as a box holds its own, with its own
// "DepthType" (0) and "Height" (1) after it (after GObj's tags). BindOptions binds the tool as a
// box does: "Mode" and "Size" to the options' "Box" "Mode" and "RectSize" with the mode buttons,
// "OrientHV" to "Box" "OrientHV", "DepthType" and the height ("SizeZ") to the object's own tags.
// Its refresh, when dirty, builds from the frames: with CalcTransfCS a box of six quadrilaterals
// (its height the frame's Z axis), none without a valid rectangle; m_plane keeps what
// CalcTransfCSysXY gave.
class RectBoxOwnerObj : public ToolOwnerGObj<RectTool> {
    KALDO_CELL_KEYS(RectBoxOwnerObj, GObj)
public:
    RectBoxOwnerObj();
    static Cell* Create() { return new RectBoxOwnerObj(); }

    void AllocTags() override;
    void Refresh() override;
    // The object's drawing, then the tool's guides as an object draws them (outline, no dimensions).
    void Draw(Viewport& v, Scene& scene) override;
    void Write() override;

    void BindOptions(Opt& options);
    void RefreshGeomFromTool();

    int m_depthTypeTag = -1;
    int m_heightTag = -1;
    CSys<double> m_plane = CSys<double>::World();
};

// A registered object holding a RectTool in its tag "Tool" as a classic rectangle tool does:
// BindOptions binds "Mode" and "Size" to the options' "Rect" "Mode" and "RectSize" without
// buttons (the classic form offers the mode) and "OrientHV" to "Rect" "OrientHV". Its refresh,
// when dirty, makes one polygon through CalcRectangle's corners, none without a rectangle.
class RectClassicOwnerObj : public ToolOwnerGObj<RectTool> {
    KALDO_CELL_KEYS(RectClassicOwnerObj, GObj)
public:
    RectClassicOwnerObj();
    static Cell* Create() { return new RectClassicOwnerObj(); }

    void AllocTags() override;
    void Refresh() override;
    // The object's drawing, then the tool's guides as a classic tool draws them (neither outline
    // nor dimensions).
    void Draw(Viewport& v, Scene& scene) override;
    void Write() override;

    void BindOptions(Opt& options);
    void RefreshGeomFromTool();
};

// A registered object holding an ArcTool in its tag "Tool" as an arc object holds its own, with its
// own "DepthType" (0) and "Depth" (0) after it (after GObj's tags). BindOptions binds the tool as an
// arc object does: "Mode" to the options' "Arc" "Mode" with the mode buttons, "DepthType" and
// "Depth" to the object's own tags. Its refresh, when dirty, makes one polygon of the centre and
// nine points along the arc while IsValidArc, none otherwise; it draws the tool's guides with the
// arc, the radius and the angle.
class ArcOwnerObj : public ToolOwnerGObj<ArcTool> {
    KALDO_CELL_KEYS(ArcOwnerObj, GObj)
public:
    ArcOwnerObj();
    static Cell* Create() { return new ArcOwnerObj(); }

    void AllocTags() override;
    void Refresh() override;
    void Draw(Viewport& v, Scene& scene) override;
    void Write() override;

    void BindOptions(Opt& options);
    void RefreshGeomFromTool();

    int m_depthTypeTag = -1;
    int m_depthTag = -1;
};

// A registered object holding a chain tool in its tag "Tool" (after GObj's tags) and building from
// its exports, as the chain tools' owners do. Its refresh, when dirty, refreshes the tool, reads
// the chain (ReadChain) and makes its mesh: one polygon through the exported points (three or more),
// none otherwise. Write puts the mesh into its elements. Its drawing adds the tool's helpers
// (segments, angles, indices; the event's Shift as adjust).
class ChainOwnerObj : public ToolOwnerGObj<NetTool> {
    KALDO_CELL_KEYS(ChainOwnerObj, GObj)
public:
    ChainOwnerObj();
    static Cell* Create() { return new ChainOwnerObj(); }

    void AllocTags() override;
    void Refresh() override;
    void Write() override;
    void Draw(Viewport& v, Scene& scene) override;

    // The owner's read of the chain into m_points, m_values, m_normals, m_ends; false when the tool
    // exports nothing.
    virtual bool ReadChain();

    VectorArray<Vec3<double>, double> m_points;
    DynamicArray<double> m_values;
    VectorArray<Vec3<double>, double> m_normals;
    VectorArray<Vec3<double>, double> m_ends;
};

// The wall's owner: chain mode; its own "Side" (ec_LRC, 2) and "Width" (0.25) as the tool's side
// and width options (IniWidth), the tangent button (IniTangent) and the "left", "cent", "right"
// buttons on the tool's own "Side" (IniLeftCentRight). It reads the chain in tool coordinates with
// its values and end directions (ExportChainCS).
class WallOwnerObj : public ChainOwnerObj {
    KALDO_CELL_KEYS(WallOwnerObj, ChainOwnerObj)
public:
    WallOwnerObj();
    static Cell* Create() { return new WallOwnerObj(); }

    void AllocTags() override;
    bool ReadChain() override;

    int m_sideTag = -1;
    int m_widthTag = -1;
    SSlave<UcsBut> m_rightBut;
};

// The pipe's owner: line mode, no further set-up; it reads the chain in world coordinates with
// values and normals and no offset (ExportChainOffset).
class PipeOwnerObj : public ChainOwnerObj {
    KALDO_CELL_KEYS(PipeOwnerObj, ChainOwnerObj)
public:
    PipeOwnerObj();
    static Cell* Create() { return new PipeOwnerObj(); }

    bool ReadChain() override;
};

// A registered object holding a QuadTool in its tag "Tool" as the quad UV utility does (after
// GObj's tags): BindOptions binds "Mode" and "OrientHV" to the options' "QuadUV" items. Its
// refresh, when dirty, reads the tool's grid into m_gridPols (the polygon of each cell, by master
// then slave index) and m_nu, m_nv, as the mapping reads it.
class QuadUvOwnerObj : public ToolOwnerGObj<QuadTool> {
    KALDO_CELL_KEYS(QuadUvOwnerObj, GObj)
public:
    QuadUvOwnerObj();
    static Cell* Create() { return new QuadUvOwnerObj(); }

    void AllocTags() override;
    void Refresh() override;

    void BindOptions(Opt& options);
    void ReadGrid();

    int m_nu = 0;
    int m_nv = 0;
    std::vector<int> m_gridPols;
};

// The classes above, for a test executable's AddTestCellClasses.
void AddToolFixtureClasses(CellClassList& list);

// Unit squares [x, x + 1] x [0, 1] on z = 0 as NURBS surfaces of the object's mesh (one per x, in
// order), neighbours sharing their common edge's points; the surface topology rebuilt.
void AddUnitSquareSurfs(GObj& obj, std::initializer_list<int> xs);
