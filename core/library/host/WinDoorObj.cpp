// WinDoorObj: the window's tags, its set-up from the options, its build through the window and
// door builder and the drill it subtracts from its parent.
#include "core/library/host/WinDoorObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/viewport/Viewport.h"
#include "core/library/LibView.h"
#include "core/library/ObjectViews.h"
#include "core/library/Shape3D.h"
#include "core/library/WinDoor.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "core/scene/Wrap.h"
#include "core/tools/RectTool.h"

namespace {

struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

Tag* OptionTag(int item) { return g_opt.Obj() ? g_opt->TagValueAt(item) : nullptr; }

// Null when the options tree is missing, when it lacks the item, or when the item holds a plain
// value instead of a cell with tags.
HCell* OptionHCell(int item)
{
    const Tag* t = OptionTag(item);
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

Tag* ItemOf(const HCell* h, int position) { return h ? h->TagValueAt(position) : nullptr; }

// ((v % n) + n) % n: stored values may be negative.
int Reduce(int v, int n) { return ((v % n) + n) % n; }

// Instances count as content too, because a mesh can consist of nothing else. A null mesh is
// empty.
bool IsEmptyMesh(const Polys* p)
{
    return !p || (p->pnts.Count() == 0 && p->pols.Count() == 0 && p->surfs.Count() == 0 && p->insts.Count() == 0);
}

}  // namespace

// StatTagFind adds an entry's index to kBaseTags, so the order here must agree with the tag
// position constants.
const s_TagDecl WinDoorObj::kTags[] = {
    ValueTag<RectTool>("RecT"),
    ValueTag<WinDoorObjOpt>("Data"),
    ValueTag<ec_PolInst, 0>("ShapeInstances"),
    ValueTag<PanCell>("Pan"),
};

int WinDoorObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    if (i >= 0) return kBaseTags + i;
    int number = 0;
    return GObj::StatTagFind568(name, number);
}

RectTool* WinDoorObj::ToolP() const
{
    const Tag* t = TagValueAt(kRecT);
    return t ? dynamic_cast<RectTool*>(t->Value()) : nullptr;
}

HCell* WinDoorObj::DataP() const
{
    const Tag* t = TagValueAt(kData);
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

// The layer is checked before ViewOf turns it into a tag position, so a bad number cannot reach
// some other tag.
LibView* WinDoorObj::ViewP(int layer) const
{
    if (layer < 0 || layer >= kLayerCount) return nullptr;
    const Tag* t = ItemOf(DataP(), WinDoorObjOpt::ViewOf(layer));
    return t ? dynamic_cast<LibView*>(t->Value()) : nullptr;
}

// This reader and the two below give 0, false and 0.0 for a missing tag. The other two do so for a
// cell of another type as well.
int WinDoorObj::DataInt(int position) const
{
    const Tag* t = ItemOf(DataP(), position);
    return t ? t->Int() : 0;
}

bool WinDoorObj::DataBool(int position) const
{
    const Tag* t = ItemOf(DataP(), position);
    const BoolCell* b = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return b && b->Value();
}

double WinDoorObj::DataDouble(int position) const
{
    const Tag* t = ItemOf(DataP(), position);
    const DblCell* d = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return d ? d->Value() : 0.0;
}

// A layer that is switched off, has no view or has a shape that is not loaded counts as having no
// shape. AllocWindoor passes such nulls on to the builder in the layer's place.
Shape3D* WinDoorObj::LayerShape(int layer) const
{
    if (layer < 0 || layer >= kLayerCount || !DataBool(WinDoorObjOpt::EnabledOf(layer))) return nullptr;
    LibView* view = ViewP(layer);
    Shape3D* shape = view ? dynamic_cast<Shape3D*>(view->ShapeDeferMP()) : nullptr;
    return shape && shape->m_loaded ? shape : nullptr;
}

// Goes through LayerShape, so a layer that is off or not loaded answers false whatever its file
// holds.
bool WinDoorObj::IsOffsetLib(int layer) const
{
    const Shape3D* shape = LayerShape(layer);
    return shape && shape->m_variant == 0;
}

// The base is refreshed first, then the old geometry is cleared and the window built anew. Without
// a node nothing is built, since AllocWindoor needs it for the name and for the parent's volumes.
void WinDoorObj::Refresh()
{
    if (!IsDirty()) return;
    UcsObj::Refresh();
    Wrap* own = m_wrap.Obj();
    if (!own) return;
    RefreshSetSuggest(DataInt(WinDoorObjOpt::kDrillMode) != 0);
    ResetGeom();
    AllocWindoor(*own);
}

// A rotate message names a layer, while an ec_PolInst message itself carries the new instance
// mode. Both end here with an empty result; anything else goes straight to Choice.
SSlave<Cell> WinDoorObj::Processing(const Cell& message)
{
    if (const WinDoorObj_Rot90* rot = dynamic_cast<const WinDoorObj_Rot90*>(&message)) {
        Rotate90(rot->Layer());
        return SSlave<Cell>();
    }
    if (const ec_PolInst* mode = dynamic_cast<const ec_PolInst*>(&message)) {
        if (Tag* t = TagValueAt(kShapeInstances))
            if (int* v = t->IntDirt()) *v = mode->Int();
        return SSlave<Cell>();
    }
    return Choice::Processing(message);
}

void WinDoorObj::Rotate90(int layer)
{
    if (layer < 0 || layer >= kLayerCount) return;
    // Quarter turns are kept in 0 to 3: 3 goes on to 0, and a stored -6 becomes -5, which reduces
    // to 3.
    if (Tag* t = ItemOf(DataP(), WinDoorObjOpt::RotOf(layer)))
        if (int* v = t->IntDirt()) *v = Reduce(*v + 1, 4);
}

// Links the settings to the options, then sets up the rectangle tool, then the panel. Each link
// needs both of its ends, and a missing tool or panel ends the set-up at that point.
void WinDoorObj::IniObj()
{
    UcsObj::IniObj();
    if (HCell* uv = UVCell(), *wallUV = OptionHCell(Opt::kWallUV); uv && wallUV) uv->ConnectTagsOpt(*wallUV);
    HCell* data = DataP();
    HCell* options = OptionHCell(Opt::kWinDoor);
    // Relies on the positions from kDrillMode to kRot2 being consecutive and on the options' node
    // having the same layout as "Data". A setting placed outside this range would not be linked.
    for (int i = WinDoorObjOpt::kDrillMode; i <= WinDoorObjOpt::kRot2; ++i)
        if (Tag* own = ItemOf(data, i), *option = ItemOf(options, i); own && option) own->ConnectOptRecur(*option);
    RectTool* tool = ToolP();
    if (!tool) return;
    Tag* mode = ItemOf(options, WinDoorObjOpt::kMode);
    Tag* size = OptionTag(Opt::kRectSize);
    if (mode && size) tool->IniModeSize(*mode, true, *size);
    if (Tag* hv = ItemOf(options, WinDoorObjOpt::kOrientHV)) tool->SetOrientHV(*hv);
    tool->IniDefBut();
    if (Tag* fix = OptionTag(Opt::kFix)) tool->IniFix(*fix);
    // Switched on whatever its state was, as this corner is the one AllocWindoor hands to the
    // builder.
    if (Tag* enabled = ItemOf(tool->CornP(), RectCorn::kEnabled))
        if (int* v = enabled->IntDirt()) *v = 1;

    ObjPanel* panel = PanelM();
    if (!panel) return;
    // The object, its tool, the work plane, the auto-parent options and the options tree are added
    // as roots before Ini takes the class's description. The roots are added even when there is no
    // description.
    panel->AddTagsRootPath(*this, true);
    panel->AddTagsRootPath(*tool, true);
    const Tag* ucs = tool->TagValueAt(CsTool::kWorkUcs);
    if (HCell* u = ucs ? dynamic_cast<HCell*>(ucs->Value()) : nullptr) panel->AddTagsRootPath(*u, true);
    if (HCell* autoParent = OptionHCell(Opt::kWinDoorAutoParent)) panel->AddTagsRootPath(*autoParent, true);
    if (g_opt.Obj()) panel->AddTagsRootPath(*g_opt.Obj(), false);
    if (ObjPanel* source = WinDoorObj_GetNumPanel()) panel->Ini(*source);
}

int WinDoorObj::CalcSuggestSelMethod() const
{
    const Tag* mode = ItemOf(OptionHCell(Opt::kWinDoorAutoParent), AutoParentOpt::kMode);
    return mode ? mode->Int() : 0;
}

// No candidate at all is accepted. A given one must be an object node whose object is of the built
// kind.
bool WinDoorObj::IsSuggestValid(SSlave<Wrap>& candidate) const
{
    Wrap* w = candidate.Obj();
    if (!w) return true;
    const GObj* obj = w->IsObjWrap() ? w->GObjC() : nullptr;
    return obj && obj->IsBuild();
}

void WinDoorObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    CSys<double> cs;
    // The drill is shown only while a drill mode is on, and it needs the object's frame because
    // its polygons are stored in that system.
    if (DataInt(WinDoorObjOpt::kDrillMode) != 0 && m_drill.Obj() && CalcObjCSys(cs))
        for (int i = 0; i < m_drill->pols.Count(); ++i)
            if (const Pol* p = m_drill->pols[i]) v.DRAW_POLYGON(*p, cs, BRUSH_GREY);
    // The switch for the dimensions is read from the box object's options, so both objects follow
    // one setting.
    const Tag* show = ItemOf(OptionHCell(Opt::kBox), BoxObjOpt::kShowDim);
    if (RectTool* tool = ToolP()) tool->DrawHelpers(v, true, show && show->Int() != 0);
}

const char* WinDoorObj::StartNote() const { return LWMakeString("Create WinDoor"); }
const SceneTool* WinDoorObj::Tool() const { return ToolP(); }
SceneTool* WinDoorObj::ToolM() { return ToolP(); }

ObjPanel* WinDoorObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void WinDoorObj::Write() { WriteOwnGeometry(); }

// Builds the window mesh and the drill from the rectangle, the layers' shapes and the parent's
// volumes. False means that there was nothing to build or that the builder failed; Refresh does
// not look at the result.
bool WinDoorObj::AllocWindoor(Wrap& own)
{
    RectTool* tool = ToolP();
    RectCorn* corner = tool ? tool->CornP() : nullptr;
    if (!tool || !corner) return false;
    const double t = tool->CalcThresh();
    // Both sides must exceed the threshold; the negated form also rejects a NaN size.
    if (!(tool->SizeXValue() > t && tool->SizeYValue() > t) || !tool->IsPhased()) return false;

    // While layer 0 is on and has a file, each build names the node after that file.
    if (DataBool(WinDoorObjOpt::kEnabled0)) {
        DynamicString<char> name;
        if (LibFileStem(ViewP(0), name)) own.SetName(name);
    }

    // Shapes, offsets and turns are matched by layer number, so a layer without a shape adds a
    // null and is not left out.
    DynamicArray<Shape3D*> shapes;
    double offsets[kLayerCount];
    int turns[kLayerCount];
    for (int j = 0; j < kLayerCount; ++j) {
        offsets[j] = DataDouble(WinDoorObjOpt::OffsetOf(j));
        turns[j] = DataInt(WinDoorObjOpt::RotOf(j));
        shapes.Add(LayerShape(j), kLayerCount);
    }
    // A list cut short by a failed Add would no longer have an entry for every layer.
    if (shapes.m_count != kLayerCount) return false;

    // The parent's volumes in the object's own system, where the rectangle and the drill are: a
    // node not yet placed by its tool keeps another frame.
    GObj volumes(m_elem);
    if (own.CalcParent_nvol(volumes, true, true))
        if (CSys<double> cs; CalcObjCSys(cs)) volumes.TransfVolumes(own.NodeCSys(), cs);

    WinDoor builder(m_elem, &volumes, *corner, shapes, offsets, turns);
    // Any stored number comes down to 0 or 1: both 3 and -1 give 1.
    builder.m_instanceMode = Reduce(TagValueAt(kShapeInstances) ? TagValueAt(kShapeInstances)->Int() : 0, 2);
    builder.m_drillMode = DataInt(WinDoorObjOpt::kDrillMode);
    builder.m_drillDepth = DataDouble(WinDoorObjOpt::kDrillDepth);

    CSys<double> rect;
    tool->CalcTransfCSysXY(rect);
    // Both old results are dropped before the builder runs. The drill is filled by the builder
    // directly, the mesh only once it has succeeded.
    m_polys.Reset();
    m_drill.ResetObj();
    if (!builder.CreateWinDoor(m_drill, rect, t)) return false;
    // Instance records too: with "ShapeInstances" 1 they are all the builder places.
    m_polys.AddPolysNurbsUV(builder.m_polys, true, true, true);
    return true;
}

// Cuts the drill out of the target. Having nothing to cut is not a failure: a target without an
// object or a frame, a rectangle no larger than the tolerance, an empty drill or a missing own
// node all return true. Otherwise the boolean operation's result is returned.
bool WinDoorObj::WriteModifier(Wrap& target, double tol)
{
    GObj* obj = target.IsObjWrap() ? target.GObjM() : nullptr;
    CSys<double> targetCs;
    if (!obj || !obj->CalcObjCSys(targetCs)) return true;
    const RectTool* tool = ToolP();
    if (!tool || !(tool->SizeXValue() > tol && tool->SizeYValue() > tol)) return true;
    if (IsEmptyMesh(m_drill.Obj())) return true;
    const Wrap* own = m_wrap.Obj();
    if (!own) return true;

    // Both operands are set up on the target's elements, not on the window's own.
    GObj a(obj->m_elem);
    a.AllocVolumesUV(true, false);
    GObj b(obj->m_elem);
    // Works on a copy, because Draw and later cuts still need m_drill in the object's own system.
    b.m_polys.AddPolysNurbsUV(*m_drill, true, true, false);
    // The drill was built in the object's own system (see AllocWindoor), the target's mesh is read
    // in its node's.
    CSys<double> from = own->CalcWrapCSys();
    // The node's frame is only the fallback for when the object cannot give its own.
    if (CSys<double> cs; CalcObjCSys(cs)) from = cs;
    // The drill goes through world coordinates into the target's node. With unrotated frames, a
    // point at x = 1 in an object at world x = 5 goes to 6, and in a target at x = 4 it becomes 2.
    b.m_polys.TransfCStoWORLD(from);
    b.m_polys.TransfWORLDtoCS(target.CalcWrapCSys());
    const CsTool* cs = CsToolC();
    // Without a work plane the world system is passed instead.
    const Ucs* work = cs ? cs->WorkUcsC() : nullptr;
    return b.WriteLegacy(RTBOOL_SUB, false, 1.0, 0, &a, work ? work->m_csys : CSys<double>::World(), false, tol,
                         nullptr);
}

// Looked up by the class's key, so it does not depend on any one object. IniObj copes with a null.
ObjPanel* WinDoorObj_GetNumPanel() { return Choice::GetNumPanel(WinDoorObj::kShortKey); }
