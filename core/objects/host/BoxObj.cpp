// BoxObj: the box's tags, its set-up from the options, its build and its creation command.
#include "core/objects/host/BoxObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/PrimSteps.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/objects/UVOpt.h"
#include "core/objects/host/OptionLinks.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/BUndo.h"
#include "core/scene/Scene.h"
#include "core/tools/RectTool.h"

#include <cmath>
#include <cstring>

using namespace option_links;

// Turns the rectangle tool's size and the tag values into the mesh of a box or pyramid. IniObj
// ties tags and tool to the shared options; from then on a dirty object goes through Refresh,
// which empties the geometry and calls the AllocBox that reads the tags. That one hands plain
// numbers to the AllocBox with arguments, which picks the polygon or the NURBS builder, and both
// fill m_polys. The tool and the tag values are looked up anew at each use, with null or 0
// standing for a missing one.
static_assert(BoxObj::kShortKey == 0xbcdf0cb64ec15917ull && BoolObj::kShortKey == 0xeec31021eed7862eull);

// The order is the numbering: entry i becomes tag kBaseTags + i and has to match the class's enum.
// "Prim" at index 2 is tag 3 + 2 = 5; a row inserted above it without the enum would make kPrim
// read another tag.
const s_TagDecl BoxObj::kTags[] = {
    ValueTag<RectTool>("RecT"),      ValueTag<ec_PolysType, 0>("PolygonsNurbs"),
    ValueTag<ec_BoxPrim, 0>("Prim"), ValueTag<DistCell, DblArg(0.05)>("FreezeErr"),
    ValueTag<PanCell>("Pan"),
};

int BoxObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : BoolObj::StatTagFind(name);
}

void BoxObj::Refresh()
{
    if (!IsDirty()) return;
    BoolObj::Refresh();
    // Emptied before the build because AllocBox may return early: an unknown "Prim" or a missing
    // tool then leaves an empty object, not the previous shape.
    ResetGeom();
    AllocBox();
}

void BoxObj::IniObj()
{
    BoolObj::IniObj();
    Connect(TagValueAt(kPolygonsNurbs), OptionTag(Opt::kPolygonsNurbs));
    HCell* box = OptionHCell(Opt::kBox);
    Connect(TagValueAt(kPrim), ItemOf(box, BoxObjOpt::kPrim));
    Connect(TagValueAt(kFreezeErr), OptionTag(Opt::kFreezeErr));
    if (HCell* uv = UVCell(), *primUV = OptionHCell(Opt::kPrimUV); uv && primUV) uv->ConnectTagsOpt(*primUV);
    RectTool* tool = ToolP();
    // Without the tool the links made so far stand, but the panel set-up at the end is skipped
    // too, as it needs the tool.
    if (!tool) return;
    Tag* mode = ItemOf(box, BoxObjOpt::kMode);
    Tag* size = OptionTag(Opt::kRectSize);
    if (mode && size) tool->IniModeSize(*mode, true, *size);
    HCell* prim = OptionHCell(Opt::kPrim);
    Tag* depthType = ItemOf(prim, PrimOpt::kDepthType);
    Tag* depth = ItemOf(prim, PrimOpt::kDepth);
    if (depthType && depth) tool->IniDepthType(*depthType, *depth);
    if (Tag* hv = ItemOf(box, BoxObjOpt::kOrientHV)) tool->SetOrientHV(*hv);
    tool->IniDefBut();
    if (Tag* fix = OptionTag(Opt::kFix)) tool->IniFix(*fix);

    if (ObjPanel* panel = PanelM()) IniPanelRoots(panel, *tool, false, BoxObj_GetNumPanel());
}

void BoxObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    const Tag* show = ItemOf(OptionHCell(Opt::kBox), BoxObjOpt::kShowDim);
    if (RectTool* tool = ToolP()) tool->DrawHelpers(v, true, show && show->Int() != 0);
}

const char* BoxObj::StartNote() const { return LWMakeString("Create Box"); }
const SceneTool* BoxObj::Tool() const { return ToolP(); }
SceneTool* BoxObj::ToolM() { return ToolP(); }
ObjPanel* BoxObj::PanelM() { return PanelAt(kPan); }
void BoxObj::Write() { WriteOwnGeometry(); }

bool BoxObj::AllocBox()
{
    const int prim = IntValue(kPrim);
    const RectTool* tool = ToolP();
    if ((prim != 0 && prim != 1) || !tool) return false;
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    // The overload returns nothing, so the true below says only that "Prim" and the tool allowed a
    // build; a width under the minimum also ends in true with an empty mesh.
    AllocBox(IntValue(kPolygonsNurbs), prim, tool->SizeXValue(), tool->SizeYValue(), Depth(), -1, nullptr, uv);
    return true;
}

void BoxObj::AllocBox(int type, int prim, double x, double y, double z, int colour, const char* name, st_UV_OPTIONS& uv)
{
    // Sizes that are not finite count as none, as stored and typed values may hold them.
    if (!(std::fabs(x) >= RectTool::kMinSize) || !(std::fabs(y) >= RectTool::kMinSize) || !prim::Finite({z})) return;
    // A type that is neither form adds no geometry, yet the sketch colour is still set.
    if (type == POLYS_TYPE_POLYS) AllocBoxPolys(prim, x, y, z, name, uv);
    else if (type == POLYS_TYPE_NURBS) AllocBoxNurbs(prim, x, y, z);
    m_polys.SetSketchColor(colour);
}

// The builder's box with the depth turned: its body rises along +d, this one grows toward -z.
void BoxObj::AllocBoxPolys(int prim, double x, double y, double z, const char* name, st_UV_OPTIONS& uv)
{
    // A depth of 2 reaches the builder as -2, so the body runs from z = 0 to z = -2. The NURBS
    // form has to turn the sign likewise, or switching "PolygonsNurbs" would flip the body to the
    // other side of the base.
    prim::BoxPolys(m_polys, prim, x, y, -z, name, uv);
}

void BoxObj::AllocBoxNurbs(int prim, double x, double y, double z) { prim::BoxNurbs(m_polys, prim, x, y, -z, false); }

void BoxObj::CMD_CreateBox(Scene& scene)
{
    BUndo* undo = scene.UndoM();
    if (undo) undo->Begin("CMD", "BoxObj");
    SSlave<Wrap> node = scene.CreateGObjNodeGrowing("BoxObj", kShortKey, 16);
    // The step opened above is closed whether or not a node was made, so Begin is not left without
    // its End.
    if (undo) undo->End(LWMakeString("Object created"));
}

RectTool* BoxObj::ToolP() const
{
    const Tag* t = TagValueAt(kRecT);
    return t ? dynamic_cast<RectTool*>(t->Value()) : nullptr;
}

int BoxObj::IntValue(int tag) const
{
    const Tag* t = TagValueAt(tag);
    return t ? t->Int() : 0;
}

double BoxObj::Depth() const
{
    const RectTool* tool = ToolP();
    // Depth type 1 alone gives a body: with any other, a "Depth" still holding 2 counts as 0 and
    // the shape is flat.
    if (!tool || tool->DepthTypeValue() != 1) return 0.0;
    const Tag* depth = tool->DepthTagP();
    const DblCell* c = depth ? dynamic_cast<const DblCell*>(depth->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

ObjPanel* BoxObj_GetNumPanel() { return Choice::GetNumPanel(BoxObj::kShortKey); }
