// CylObj: the cylinder's tags, its set-up from the options and its build.
#include "core/objects/host/CylObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/edit/PrimSteps.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/objects/UVOpt.h"
#include "core/objects/host/OptionLinks.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"

#include <cstring>

using namespace option_links;

// Builds a cylinder, cone or tube from the circle tool's mode and radii and from the tags for
// form, sides and wall offset. IniObj links those tags and the tool to the cylinder and primitive
// options. When the object is dirty, Refresh clears the old geometry, the AllocCylinder without
// arguments gathers the current values, and the one with arguments chooses the builder. Polygons
// go into m_polys alone, while the NURBS builder is given m_curs as well.
static_assert(CylObj::kShortKey == 0x908ea25129880c54ull && BoolObj::kShortKey == 0xeec31021eed7862eull);

// Positions count here: FindTagDecl's index plus kBaseTags is the tag number, so "Sides" at index
// 3 is tag 6, as kSides says. Rows and enum have to change together.
const s_TagDecl CylObj::kTags[] = {
    ValueTag<CircTool>("CirT"),    ValueTag<ec_PolysType, 0>("PolygonsNurbs"), ValueTag<ec_CylPrim, 0>("Prim"),
    ValueTag<IntCell, 4>("Sides"), ValueTag<DistCell, DblArg(0.1)>("Offset"),  ValueTag<PanCell>("Pan"),
};

int CylObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : BoolObj::StatTagFind(name);
}

void CylObj::Refresh()
{
    if (!IsDirty()) return;
    BoolObj::Refresh();
    // Has to come before the build, which adds nothing when the tool is missing or the radius too
    // small; the old shape would otherwise stay.
    ResetGeom();
    AllocCylinder();
}

void CylObj::IniObj()
{
    BoolObj::IniObj();
    Connect(TagValueAt(kPolygonsNurbs), OptionTag(Opt::kPolygonsNurbs));
    HCell* cyl = OptionHCell(Opt::kCyl);
    Connect(TagValueAt(kPrim), ItemOf(cyl, CylObjOpt::kPrim));
    Connect(TagValueAt(kSides), ItemOf(cyl, CylObjOpt::kSides));
    Connect(TagValueAt(kOffset), ItemOf(cyl, CylObjOpt::kOffset));
    if (HCell* uv = UVCell(), *primUV = OptionHCell(Opt::kPrimUV); uv && primUV) uv->ConnectTagsOpt(*primUV);
    CircTool* tool = ToolP();
    if (!tool) return;
    if (Tag* mode = ItemOf(cyl, CylObjOpt::kMode)) tool->IniMode(*mode, true);
    HCell* prim = OptionHCell(Opt::kPrim);
    Tag* depthType = ItemOf(prim, PrimOpt::kDepthType);
    Tag* depth = ItemOf(prim, PrimOpt::kDepth);
    // Type and depth go to the tool as a pair; with either option missing the tool's own depth
    // set-up is left as it is.
    if (depthType && depth) tool->IniDepthType(*depthType, *depth);
    if (Tag* fix = OptionTag(Opt::kFix)) tool->IniFix(*fix);

    if (ObjPanel* panel = PanelM()) IniPanelRoots(panel, *tool, false, CylObj_GetNumPanel());
}

void CylObj::Draw(Viewport& v, Scene& scene)
{
    // Names GObj directly, so a Draw added to a class between GObj and this one would not run
    // here.
    GObj::Draw(v, scene);
    // A missing option leaves show null, and the guides are then drawn without dimensions.
    const Tag* show = ItemOf(OptionHCell(Opt::kCyl), CylObjOpt::kShowDim);
    if (CircTool* tool = ToolP()) tool->DrawHelpers(v, true, show && show->Int() != 0);
}

const char* CylObj::StartNote() const { return LWMakeString("Create Cylinder"); }
const SceneTool* CylObj::Tool() const { return ToolP(); }
SceneTool* CylObj::ToolM() { return ToolP(); }
ObjPanel* CylObj::PanelM() { return PanelAt(kPan); }
void CylObj::Write() { WriteOwnGeometry(); }

void CylObj::AllocCylinder()
{
    const CircTool* tool = ToolP();
    if (!tool) return;
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    // Held in a local because the builder takes the second radius by pointer; b outlives the call.
    // When SizeP gives nothing, null is passed and this number is not used.
    const double b = tool->RadiusBValue();
    AllocCylinder(IntValue(kPolygonsNurbs), IntValue(kPrim), tool->ModeValue(), tool->RadiusAValue(),
                  tool->SizeP() ? &b : nullptr, Height(), OffsetValue(), IntValue(kSides), -1, nullptr, uv);
}

void CylObj::AllocCylinder(int type, int prim, int mode, double a, const double* b, double h, double o, int sides,
                           int colour, const char* name, st_UV_OPTIONS& uv)
{
    // Written as a negated comparison so that a NaN radius, for which every comparison is false,
    // also stops here. Only the first radius is tested; b, h and o go on unchecked.
    if (!(a >= prim::kMinSize)) return;
    // Sides, map name and UV options matter to the polygon form only; the NURBS call does not
    // receive them.
    if (type == POLYS_TYPE_POLYS) AllocCylinderPolys(prim, mode, a, b, h, o, sides, name, uv);
    else if (type == POLYS_TYPE_NURBS) AllocCylinderNurbs(prim, mode, a, b, h, o);
    m_polys.SetSketchColor(colour);
}

void CylObj::AllocCylinderPolys(int prim, int mode, double a, const double* b, double h, double o, int sides,
                                const char* name, st_UV_OPTIONS& uv)
{
    // Height goes in with its sign unchanged, unlike the box's depth: CylinderWay::Downward makes
    // the body grow toward -h. Negating h here as well would turn it round twice.
    prim::CylinderPolys(m_polys, prim, mode, a, b, h, o, sides, name, uv, prim::CylinderWay::Downward);
}

void CylObj::AllocCylinderNurbs(int prim, int mode, double a, const double* b, double h, double o)
{
    prim::CylinderNurbs(m_polys, m_curs, prim, mode, a, b, h, o, false, prim::CylinderWay::Downward);
}

CircTool* CylObj::ToolP() const
{
    const Tag* t = TagValueAt(kCirT);
    return t ? dynamic_cast<CircTool*>(t->Value()) : nullptr;
}

int CylObj::IntValue(int tag) const
{
    const Tag* t = TagValueAt(tag);
    // A missing tag reads as 0, not as its declared default: "Sides" would give 0 here, not 4.
    return t ? t->Int() : 0;
}

double CylObj::OffsetValue() const
{
    const Tag* t = TagValueAt(kOffset);
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

double CylObj::Height() const
{
    const CircTool* tool = ToolP();
    // The height counts only while the depth type is 1; otherwise it is 0, whatever the "Depth"
    // value holds.
    if (!tool || tool->DepthTypeValue() != 1) return 0.0;
    const Tag* depth = tool->DepthTagP();
    const DblCell* c = depth ? dynamic_cast<const DblCell*>(depth->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

ObjPanel* CylObj_GetNumPanel() { return Choice::GetNumPanel(CylObj::kShortKey); }
