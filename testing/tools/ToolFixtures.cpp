// The scripted test tool and the owner fixture of the tools tests.
#include "testing/tools/ToolFixtures.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Curs.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/options/Opt.h"
#include "core/scene/BEvent.h"
#include "core/scene/Scene.h"
#include "core/tools/RectToolSize.h"

#include <cstdio>
#include <new>

namespace {

// The index of the owner's tag name; a tag of the value make() gives is added when there is none.
template <class Make>
int OwnTag(GObj& owner, const char* name, Make make)
{
    // Looking the name up first lets AllocTags run more than once on one object: WallOwnerObj's
    // constructor repeats the step ChainOwnerObj's constructor has already taken and gets the same
    // "Tool" index back. make() runs only when the name is absent, so no value is made without a
    // tag to hold it.
    const int found = owner.FindTag(name);
    if (found >= 0) return found;
    owner.AddValueTag(name, make());
    // The new tag is the last one, so its index is the count less one: with five tags before the
    // call the count becomes 6 and the answer is 5.
    return owner.TagCount() - 1;
}

// The tool of class T in the owner's tag; null when the tag is missing or holds another class.
template <class T>
T* ToolIn(const GObj& owner, int tag)
{
    const Tag* t = owner.TagValueAt(tag);
    return t ? dynamic_cast<T*>(t->Value()) : nullptr;
}

// An owner's own "DepthType", 2D.
Cell* NewDepthType2D()
{
    ec_2D3D* type = new ec_2D3D();
    type->IntM() = 0;
    return type;
}

// The object's refresh, then, when it was dirty, its owner's build from the tool.
template <class Owner>
void RefreshThenBuild(Owner& owner, void (Owner::*build)())
{
    // The flag is read before the refresh, which may clear it; read afterwards, a changed owner
    // could miss its build.
    const bool dirty = owner.IsDirty();
    // The qualified call runs GObj's own body. A plain owner.Refresh() would dispatch to the
    // override that called this helper, and the two would call each other without end.
    owner.GObj::Refresh();
    if (dirty) (owner.*build)();
}

// Every owner's Write: its mesh into its elements.
void WriteOwnMesh(GObj& owner) { owner.m_elem.WritePolys(owner.m_polys.pols, owner.m_polys.uvMaps, nullptr); }

}  // namespace

// Empties the figure but keeps m_calls and the four answers, so the log still shows what came
// before the reset, followed by "reset".
void ScriptedBTool::Reset()
{
    m_calls.push_back("reset");
    m_figure.clear();
    BTool::Reset();
}

void ScriptedBTool::Draw(Viewport& v)
{
    m_calls.push_back("draw");
    BTool::Draw(v);
    // Starting at 1 joins each point to the one before it: three points give two lines, a single
    // point or an empty figure gives none, and the last point is not joined back to the first.
    for (size_t i = 1; i < m_figure.size(); ++i) v.DRAW_LINE(m_figure[i - 1], m_figure[i], BRUSH_WHITE);
}

// Coordinates go through %g, which keeps six significant digits and drops trailing zeros. A hover
// without a viewport at (0.5, 2, 0) with Shift held is logged as "hover 6 (0.5, 2, 0) shift", and
// 0.12345678 appears as 0.123457.
void ScriptedBTool::Record(const char* entry, const BEvent& ev)
{
    const Viewport* v = ev.viewport.Obj();
    const Vec3<double>& p = ev.ray.origin;
    char text[160];
    std::snprintf(text, sizeof text, "%s %d (%g, %g, %g)%s%s", entry, v ? int(v->m_viewType) : 6, p.x, p.y, p.z,
                  (ev.keys & BEvent::kKeyShift) ? " shift" : "", (ev.keys & BEvent::kKeyCtrl) ? " ctrl" : "");
    m_calls.push_back(text);
}

int ScriptedBTool::MouseHover(BEvent& ev)
{
    // A nonzero answer of the base goes straight back, so an event the base took is neither logged
    // nor answered with m_hoverAnswer. The other three entries follow the same rule.
    if (const int taken = BTool::MouseHover(ev)) return taken;
    Record("hover", ev);
    return m_hoverAnswer;
}

int ScriptedBTool::MouseDown(BEvent& ev, Scene& scene)
{
    // The base has to come first here above all: a press it takes must not add a point to the
    // figure or dirty the tool.
    if (const int taken = BTool::MouseDown(ev, scene)) return taken;
    Record("down", ev);
    m_figure.push_back(ev.outPnt);
    // Without this the owner would not count as dirty after a press, and RefreshThenBuild would
    // skip the build from the longer figure.
    Dirty();
    return m_downAnswer;
}

int ScriptedBTool::MouseUp(BEvent& ev, Scene& scene)
{
    if (const int taken = BTool::MouseUp(ev, scene)) return taken;
    Record("up", ev);
    return m_upAnswer;
}

int ScriptedBTool::MouseMove(BEvent& ev, Scene& scene)
{
    if (const int taken = BTool::MouseMove(ev, scene)) return taken;
    Record("move", ev);
    return m_moveAnswer;
}

// The tags are made before IniObj, so the object is initialised with its tool already in place. A
// virtual call inside a constructor reaches the version of the class being built, here
// ToolOwnerObj's own AllocTags.
ToolOwnerObj::ToolOwnerObj()
{
    AllocTags();
    IniObj();
}

void ToolOwnerObj::AllocTags()
{
    // GObj's tags are laid down first, so the owner's own tags follow them and do not shift the
    // base's positions.
    GObj::AllocTags();
    m_toolTag = OwnTag(*this, "Tool", [] { return new ScriptedBTool(); });
    m_sizeTag = OwnTag(*this, "RectSize", [] { return new RectToolSize(); });
}

void ToolOwnerObj::BindOptions(Opt& options)
{
    ConnectTagsOpt(options);
    FocusOptTags();
    if (ScriptedBTool* tool = ToolP()) {
        tool->ConnectTagsOpt(options);
        tool->FocusOptTags();
    }
}

void ToolOwnerObj::Refresh() { RefreshThenBuild(*this, &ToolOwnerObj::RefreshGeomFromTool); }

void ToolOwnerObj::RefreshGeomFromTool()
{
    // The old mesh goes before the tests below, so a figure reduced to fewer than three points
    // leaves an empty mesh and not the previous polygon.
    ResetGeom();
    const ScriptedBTool* tool = ToolP();
    if (!tool || tool->m_figure.size() < 3) return;
    std::vector<int> chain;
    for (const Vec3<double>& p : tool->m_figure) chain.push_back(m_polys.pnts.AddPoint(p, 4));
    m_polys.AddPol(chain.data(), int(chain.size()), 4);
}

void ToolOwnerObj::Write() { WriteOwnMesh(*this); }

void TestCsTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    CsTool::FirstMouseClick(event, scene);
    // IntDirt gives write access and marks the value as changed; a tag that holds no int is left
    // alone.
    if (Tag* phase = TagValueAt(kPhase))
        if (int* v = phase->IntDirt()) *v = 1;
    // Testing m_pivot keeps a pivot that is already placed, so a second call does not add another
    // handle at the origin.
    if (!m_withPivot || m_pivot) return;
    CSys<double> f;
    CalcToolCSys(f);
    if (CsHnd* h = AddCsHnd(f.origin, kPivotCross)) m_pivot = h;
}

void TestCsTool::Reset()
{
    // m_ownHnds owns the handles while m_hnds only refers to them, so this is the line that
    // deletes them, ahead of the base's own reset.
    m_ownHnds.Reset();
    CsTool::Reset();
}

// Makes the handle in two steps: m_ownHnds takes ownership, then a reference to the same handle
// joins the tool's m_hnds. The returned pointer is borrowed and lasts until Reset at the latest.
CsHnd* TestCsTool::AddCsHnd(const Vec3<double>& p, uint32_t flags)
{
    CsHnd* h = new (std::nothrow) CsHnd(*this);
    if (!h) return nullptr;
    h->m_pos = h->m_downPos = p;
    h->m_type = flags;
    // The count tells whether the container took the handle: if it has not grown, the caller gets
    // null and no reference is added to m_hnds.
    const int before = m_ownHnds.Count();
    m_ownHnds.Move(h, 4);
    if (m_ownHnds.Count() == before) return nullptr;
    SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>();
    // Without memory for the reference the handle is still owned and returned, but it does not
    // appear in m_hnds.
    if (!s) return h;
    *s = static_cast<const Hnd*>(h);
    m_hnds.Move(s, 4);
    return h;
}

CsToolOwnerObj::CsToolOwnerObj()
{
    AllocTags();
    IniObj();
}

void CsToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = OwnTag(*this, "Tool", [] { return new TestCsTool(); });
}

PointCsToolOwnerObj::PointCsToolOwnerObj()
{
    AllocTags();
    IniObj();
}

void PointCsToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = OwnTag(*this, "Tool", [] { return new PointCsTool(); });
}

PointToolOwnerObj::PointToolOwnerObj()
{
    AllocTags();
    IniObj();
}

void PointToolOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = OwnTag(*this, "Tool", [] { return new PointTool(); });
}

// This class adds no tag of its own here, so m_toolTag stays -1 until SetTool hands a tool in.
EditToolOwnerObj::EditToolOwnerObj()
{
    AllocTags();
    IniObj();
}

// The caller gives the tool up in every case: the first one goes into the tag, a later one is
// deleted at once. After a second call the passed pointer must not be used; ToolP still gives the
// first tool.
void EditToolOwnerObj::SetTool(EditTool* tool)
{
    if (!tool) return;
    if (m_toolTag >= 0) {
        delete tool;
        return;
    }
    AddValueTag("Tool", tool);
    m_toolTag = TagCount() - 1;
}

namespace {

// An edit-tool owner's SetTool: the tool taken over into the tag "Tool", once (a later tool is
// deleted).
template <class T>
void TakeToolOnce(GObj& owner, int& toolTag, T* tool)
{
    if (!tool) return;
    // An index of 0 or more means a tool is already held. Replacing it would pull it away from
    // whoever still refers to it, so the newcomer is deleted instead.
    if (toolTag >= 0) {
        delete tool;
        return;
    }
    owner.AddValueTag("Tool", tool);
    toolTag = owner.TagCount() - 1;
}

}  // namespace

ProfileOwnerObj::ProfileOwnerObj()
{
    AllocTags();
    IniObj();
}

void ProfileOwnerObj::SetTool(ProfileTool* tool) { TakeToolOnce(*this, m_toolTag, tool); }

void ProfileOwnerObj::Refresh()
{
    const bool dirty = IsDirty();
    // The tool is refreshed on every call, dirty or not; only the reading of the rails depends on
    // the flag saved above.
    if (ProfileTool* tool = ToolP()) tool->Refresh();
    GObj::Refresh();
    if (dirty) ReadRails();
}

// Empties all five results before looking for the tool, so without a tool the answer is false and
// no rails of an earlier read remain. The curves get a fresh Curs each time, which makes pointers
// taken from the old one invalid.
bool ProfileOwnerObj::ReadRails()
{
    m_railCurs = std::make_unique<Curs>();
    m_railPoints.m_count = m_radii.m_count = m_angles.m_count = 0;
    m_rails.Reset();
    ProfileTool* tool = ToolP();
    return tool && tool->ExportRailsLegacy(*m_railCurs, m_railPoints, m_radii, m_angles, m_rails);
}

PatchOwnerObj::PatchOwnerObj()
{
    AllocTags();
    IniObj();
}

void PatchOwnerObj::SetTool(PatchTool* tool) { TakeToolOnce(*this, m_toolTag, tool); }

void PatchOwnerObj::Refresh()
{
    // Saved before both refreshes, since either may change the flag that decides whether the holes
    // are read again.
    const bool dirty = IsDirty();
    if (PatchTool* tool = ToolP()) tool->Refresh();
    GObj::Refresh();
    if (dirty) ReadHoles();
}

// Rebuilds the list from nothing. With no tool the loop condition fails at once and the list stays
// empty.
void PatchOwnerObj::ReadHoles()
{
    m_holes.clear();
    const PatchTool* tool = ToolP();
    for (int z = 0; tool && z < tool->m_zones.Count(); ++z) {
        Container<GeomPick<double>> picks;
        // A null zone, or one that exports no picks, adds no entry, so positions in m_holes are
        // not zone indices: if zone 1 of three is skipped, zone 2 lands in m_holes[1].
        if (!tool->m_zones[z] || !tool->m_zones[z]->ExportPicks(picks)) continue;
        std::vector<std::array<int, 3>> hole;
        for (int k = 0; k < picks.Count(); ++k) hole.push_back({picks[k]->ItemI(), picks[k]->Ih(), picks[k]->EdgI()});
        m_holes.push_back(hole);
    }
}

namespace {

// The tag of an item of an option cell of the options tree; null when either is missing.
Tag* OptItem(Opt& options, const char* cell, const char* item)
{
    // FindTag answers a negative index for an unknown name, and this chain relies on TagValueAt
    // turning that into null.
    Tag* t = options.TagValueAt(options.FindTag(cell));
    HCell* h = t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
    return h ? h->TagValueAt(h->FindTag(item)) : nullptr;
}

// The rectangle tool's binding of the mode, size and orientation, as its owners make it.
void BindRectTool(RectTool& tool, Opt& options, const char* owner, bool withButtons)
{
    Tag* mode = OptItem(options, owner, "Mode");
    Tag* size = options.TagValueAt(options.FindTag("RectSize"));
    // Mode and size are bound in one call, so when either is missing neither is bound; the
    // orientation below is bound independently of them.
    if (mode && size) tool.IniModeSize(*mode, withButtons, *size);
    if (Tag* orient = OptItem(options, owner, "OrientHV")) tool.SetOrientHV(*orient);
}

}  // namespace

RectBoxOwnerObj::RectBoxOwnerObj()
{
    AllocTags();
    IniObj();
}

void RectBoxOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = OwnTag(*this, "Tool", [] { return new RectTool(); });
    m_depthTypeTag = OwnTag(*this, "DepthType", &NewDepthType2D);
    m_heightTag = OwnTag(*this, "Height", [] {
        DistCell* height = new DistCell();
        height->ValueM() = 1.0;
        return height;
    });
}

void RectBoxOwnerObj::BindOptions(Opt& options)
{
    RectTool* tool = ToolP();
    if (!tool) return;
    BindRectTool(*tool, options, "Box", true);
    // The depth type and height come from the object's own tags and not from the options tree, so
    // each box keeps its own values.
    Tag* type = TagValueAt(m_depthTypeTag);
    Tag* height = TagValueAt(m_heightTag);
    if (type && height) tool->IniDepthType(*type, *height);
    tool->FocusOptTags();
}

void RectBoxOwnerObj::Refresh() { RefreshThenBuild(*this, &RectBoxOwnerObj::RefreshGeomFromTool); }

void RectBoxOwnerObj::RefreshGeomFromTool()
{
    ResetGeom();
    RectTool* tool = ToolP();
    if (!tool) return;
    // The plane is computed before the rectangle is checked, so m_plane is updated even when no
    // box follows.
    tool->CalcTransfCSysXY(m_plane);
    CSys<double> f;
    if (!tool->CalcTransfCS(f, false)) return;
    int p[8];
    // The bits of k pick the corner: bit 0 adds I, bit 1 adds J, bit 2 adds K. Corner 5 is binary
    // 101, so it lies at origin + I + K. The face table below depends on this numbering.
    for (int k = 0; k < 8; ++k)
        p[k] = m_polys.pnts.AddPoint(f.origin + f.I * double(k & 1) + f.J * double((k >> 1) & 1) + f.K * double(k >> 2),
                                     8);
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
    for (const auto& face : kFaces) {
        int chain[4];
        for (int k = 0; k < 4; ++k) chain[k] = p[face[k]];
        m_polys.AddPol(chain, 4, 6);
    }
}

void RectBoxOwnerObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    if (RectTool* tool = ToolP()) tool->DrawHelpers(v, true, false);
}

void RectBoxOwnerObj::Write() { WriteOwnMesh(*this); }

RectClassicOwnerObj::RectClassicOwnerObj()
{
    AllocTags();
    IniObj();
}

void RectClassicOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = OwnTag(*this, "Tool", [] { return new RectTool(); });
}

void RectClassicOwnerObj::BindOptions(Opt& options)
{
    RectTool* tool = ToolP();
    if (!tool) return;
    BindRectTool(*tool, options, "Rect", false);
    tool->FocusOptTags();
}

void RectClassicOwnerObj::Refresh() { RefreshThenBuild(*this, &RectClassicOwnerObj::RefreshGeomFromTool); }

void RectClassicOwnerObj::RefreshGeomFromTool()
{
    ResetGeom();
    RectTool* tool = ToolP();
    VectorArray<Vec3<double>, double> corners;
    // CalcRectangle fills the corners only as part of a successful answer, so the four reads below
    // must stay behind this test.
    if (!tool || !tool->CalcRectangle(corners)) return;
    int chain[4];
    for (int k = 0; k < 4; ++k) chain[k] = m_polys.pnts.AddPoint(corners[k], 4);
    m_polys.AddPol(chain, 4, 4);
}

void RectClassicOwnerObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    if (RectTool* tool = ToolP()) tool->DrawHelpers(v, false, false);
}

void RectClassicOwnerObj::Write() { WriteOwnMesh(*this); }

ArcOwnerObj::ArcOwnerObj()
{
    AllocTags();
    IniObj();
}

void ArcOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = OwnTag(*this, "Tool", [] { return new ArcTool(); });
    m_depthTypeTag = OwnTag(*this, "DepthType", &NewDepthType2D);
    m_depthTag = OwnTag(*this, "Depth", [] { return new DistCell(); });
}

void ArcOwnerObj::BindOptions(Opt& options)
{
    ArcTool* tool = ToolP();
    if (!tool) return;
    // A missing "Mode" item skips this binding alone; the depth binding and the focus still take
    // place.
    if (Tag* mode = OptItem(options, "Arc", "Mode")) tool->IniMode(*mode, true);
    Tag* type = TagValueAt(m_depthTypeTag);
    Tag* depth = TagValueAt(m_depthTag);
    if (type && depth) tool->IniDepthType(*type, *depth);
    tool->FocusOptTags();
}

void ArcOwnerObj::Refresh() { RefreshThenBuild(*this, &ArcOwnerObj::RefreshGeomFromTool); }

void ArcOwnerObj::RefreshGeomFromTool()
{
    ResetGeom();
    ArcTool* tool = ToolP();
    CSys<double> f;
    // The tests run left to right, so f is used only after CalcToolCSys has filled it, and an
    // invalid arc leaves the mesh empty.
    if (!tool || !tool->IsValidArc() || !tool->CalcToolCSys(f)) return;
    const double R = tool->RadiusValue();
    const double A = tool->AngleValue();
    int chain[10];
    chain[0] = m_polys.pnts.AddPoint(f.origin, 10);
    for (int k = 0; k < 9; ++k) {
        Vec3<double> p = f.origin + f.I * R;
        f.RotatePntACW(p, A * k / 8.0);
        chain[k + 1] = m_polys.pnts.AddPoint(p, 10);
    }
    m_polys.AddPol(chain, 10, 1);
}

void ArcOwnerObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    if (ArcTool* tool = ToolP()) tool->DrawHelpers(v, true, true, true);
}

void ArcOwnerObj::Write() { WriteOwnMesh(*this); }

ChainOwnerObj::ChainOwnerObj()
{
    // The qualified name states what happens anyway: while this part of a WallOwnerObj is being
    // built, the derived AllocTags cannot run yet, so the wall's constructor calls its own
    // afterwards.
    ChainOwnerObj::AllocTags();
    IniObj();
}

void ChainOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = OwnTag(*this, "Tool", [] { return new NetTool(); });
}

void ChainOwnerObj::Refresh()
{
    const bool dirty = IsDirty();
    // The tool is refreshed even when the owner is clean, and before the chain is read, so the
    // export works on its current state.
    if (NetTool* tool = ToolP()) tool->Refresh();
    GObj::Refresh();
    if (!dirty) return;
    ResetGeom();
    // ReadChain is virtual, so a wall or a pipe builds its mesh here from its own kind of export.
    // With fewer than three points the mesh stays empty as ResetGeom left it.
    if (!ReadChain() || m_points.m_count < 3) return;
    std::vector<int> chain;
    for (int i = 0; i < m_points.m_count; ++i) chain.push_back(m_polys.pnts.AddPoint(m_points.m_array[i], 4));
    m_polys.AddPol(chain.data(), int(chain.size()), 4);
}

// Sets the counts to zero first, so a missing tool leaves no points from the last read. Normals
// are not asked for (the null argument), so m_normals stays empty.
bool ChainOwnerObj::ReadChain()
{
    m_points.m_count = m_values.m_count = m_normals.m_count = m_ends.m_count = 0;
    const NetTool* tool = ToolP();
    return tool && tool->ExportChain(m_points, &m_values, nullptr, &m_ends);
}

void ChainOwnerObj::Write() { WriteOwnMesh(*this); }

void ChainOwnerObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    NetTool* tool = ToolP();
    if (!tool) return;
    const BEvent* ev = scene.EventM();
    // With no current event Shift counts as not held.
    const bool shift = ev && (ev->keys & 1) != 0;
    tool->DrawHelpers(v, shift, false, true, false, true, true);
}

// The base constructor has already made the tool and called IniObj, so only the wall's extra tags
// and the tool's set-up remain. The set-up needs the tool, the side and the width together and is
// skipped as a whole when one is missing.
WallOwnerObj::WallOwnerObj()
{
    WallOwnerObj::AllocTags();
    NetTool* tool = ToolP();
    Tag* side = TagValueAt(m_sideTag);
    Tag* width = TagValueAt(m_widthTag);
    if (!tool || !side || !width) return;
    tool->IniMode(1);
    tool->IniWidth(*side, *width);
    tool->IniTangent();
    // This is the tool's own side tag, not the owner's "Side" passed to IniWidth above.
    if (Tag* own = tool->TagValueAt(NetTool::kSide)) m_rightBut = tool->IniLeftCentRight(*own);
}

void WallOwnerObj::AllocTags()
{
    // The base call finds the existing "Tool" and keeps it; only "Side" and "Width" are new when
    // the constructor gets here.
    ChainOwnerObj::AllocTags();
    m_sideTag = OwnTag(*this, "Side", [] {
        ec_LRC* side = new ec_LRC();
        side->IntM() = 2;
        return side;
    });
    m_widthTag = OwnTag(*this, "Width", [] {
        DistCell* width = new DistCell();
        width->ValueM() = 0.25;
        return width;
    });
}

bool WallOwnerObj::ReadChain()
{
    m_points.m_count = m_values.m_count = m_normals.m_count = m_ends.m_count = 0;
    const NetTool* tool = ToolP();
    return tool && tool->ExportChainCS(m_points, &m_values, nullptr, &m_ends);
}

PipeOwnerObj::PipeOwnerObj()
{
    // The tool exists by now because the base constructor made it; this only sets its mode.
    if (NetTool* tool = ToolP()) tool->IniMode(0);
}

bool PipeOwnerObj::ReadChain()
{
    m_points.m_count = m_values.m_count = m_normals.m_count = m_ends.m_count = 0;
    const NetTool* tool = ToolP();
    // The ends are not passed on, so m_ends stays empty after a pipe's read.
    return tool && tool->ExportChainOffset(m_points, m_values, m_normals, 0.0, false);
}

QuadUvOwnerObj::QuadUvOwnerObj()
{
    AllocTags();
    IniObj();
}

void QuadUvOwnerObj::AllocTags()
{
    GObj::AllocTags();
    m_toolTag = OwnTag(*this, "Tool", [] { return new QuadTool(); });
}

void RoundOwnerObj::BindOptions(Opt& options)
{
    // Round() is null when no tool was handed in or when it is an edit tool of another class; then
    // nothing is bound.
    RoundTool* tool = Round();
    Tag* data = tool ? tool->TagValueAt(RoundTool::kData) : nullptr;
    Tag* round = options.TagValueAt(options.FindTag("Round"));
    if (!data || !round) return;
    data->ConnectOptRecur(*round);
    tool->FocusOptTags();
}

void RoundOwnerObj::Refresh() { RefreshThenBuild(*this, &RoundOwnerObj::ReadRounding); }

void RoundOwnerObj::ReadRounding()
{
    m_fillet.Reset();
    m_corners.clear();
    RoundTool* tool = Round();
    if (!tool) return;
    m_hasFillet = tool->ExportFillet(m_fillet, 0.0);
    for (int i = 0; i < tool->m_zones.Count(); ++i) {
        const Zone* z = tool->m_zones[i];
        // The type test is what makes the cast below valid, so it has to stay in front of it.
        if (!z || z->Type() != ZONE_ROUND) continue;
        const RoundZone& r = *static_cast<const RoundZone*>(z);
        // Edge handles are left out here because their parameters are read through ExportFillet
        // above. Skipped zones leave no gap, so an index in m_corners is not a zone index.
        if (r.m_kind != FILLET_HND_EDGE) m_corners.emplace_back(int(r.m_kind), r.Radius());
    }
}

void QuadUvOwnerObj::BindOptions(Opt& options)
{
    QuadTool* tool = ToolP();
    if (!tool) return;
    if (Tag* mode = OptItem(options, "QuadUV", "Mode"))
        if (Tag* own = tool->TagValueAt(QuadTool::kMode)) own->ConnectOptRecur(*mode);
    if (Tag* orient = OptItem(options, "QuadUV", "OrientHV")) tool->SetOrientHV(*orient);
    tool->FocusOptTags();
}

void QuadUvOwnerObj::Refresh() { RefreshThenBuild(*this, &QuadUvOwnerObj::ReadGrid); }

// Stores the grid row by row, so cell (u, v) is found at u * m_nv + v: in a grid of 2 by 3, cell
// (1, 2) is entry 5.
void QuadUvOwnerObj::ReadGrid()
{
    m_gridPols.clear();
    m_nu = m_nv = 0;
    const QuadTool* tool = ToolP();
    if (!tool) return;
    m_nu = tool->grid.Rows();
    m_nv = tool->grid.Cols();
    for (int u = 0; u < m_nu; ++u)
        for (int v = 0; v < m_nv; ++v) {
            const QuadPolygon<double>* q = tool->grid(u, v);
            // An empty cell is stored as -1 and not skipped, which keeps that index formula valid.
            m_gridPols.push_back(q ? q->pol : -1);
        }
}

// Registers each concrete fixture class with the list; a new fixture that is to be created through
// its class has to be added here too.
void AddToolFixtureClasses(CellClassList& list)
{
    AddCellClass<ArcOwnerObj>(list);
    AddCellClass<ChainOwnerObj>(list);
    AddCellClass<CsToolOwnerObj>(list);
    AddCellClass<EditToolOwnerObj>(list);
    AddCellClass<PatchOwnerObj>(list);
    AddCellClass<PipeOwnerObj>(list);
    AddCellClass<PointCsToolOwnerObj>(list);
    AddCellClass<PointToolOwnerObj>(list);
    AddCellClass<ProfileOwnerObj>(list);
    AddCellClass<QuadUvOwnerObj>(list);
    AddCellClass<RectBoxOwnerObj>(list);
    AddCellClass<RectClassicOwnerObj>(list);
    AddCellClass<RoundOwnerObj>(list);
    AddCellClass<ScriptedBTool>(list);
    AddCellClass<TestCsTool>(list);
    AddCellClass<ToolOwnerObj>(list);
    AddCellClass<WallOwnerObj>(list);
}

// In an empty mesh, xs of {0, 1} gives the first square the points 0, 1, 2, 3 and the second 1, 4,
// 5, 2, so points 1 and 2 form the shared edge. Six points are made in all, not eight.
void AddUnitSquareSurfs(GObj& obj, std::initializer_list<int> xs)
{
    Polys& m = obj.m_polys;
    auto pnt = [&m](int x, int y) {
        const Vec3<double> p(x, y, 0);
        // Points already in the mesh are reused as well. The exact comparison works because the
        // coordinates are small whole numbers, which a double holds without rounding.
        for (int i = 0; i < m.pnts.pos.m_count; ++i)
            if (m.pnts.pos.m_array[i] == p) return i;
        return m.pnts.AddPoint(p, 16);
    };
    for (int x : xs) {
        FSurf* s = new FSurf(m.pnts);
        DynamicArray<int> chain;
        // The corners run counter-clockwise seen from +Z. A braced list is evaluated left to
        // right, so new points are added in this same order.
        for (int i : {pnt(x, 0), pnt(x + 1, 0), pnt(x + 1, 1), pnt(x, 1)}) chain.Add(i, 4);
        s->AllocPolygon(chain);
        m.surfs.Move(s, 4);
    }
    // The topology is rebuilt once, after the last surface is in place, since it describes the
    // surfaces and the points they share.
    m.surfTopo.Reset();
    m.surfTopo.AllocPntSurfI();
    m.surfTopo.AllocEdges();
}
