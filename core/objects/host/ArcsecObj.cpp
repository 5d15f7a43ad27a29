// ArcsecObj: the arc section's tags, its set-up from the options and its build over the
// primitive generator's arc section.
#include "core/objects/host/ArcsecObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/PrimSteps.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/objects/UVOpt.h"
#include "core/objects/host/OptionLinks.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/tools/ArcTool.h"

#include <cmath>

using namespace option_links;

// Pins this class's key and the base's at compile time; the panel lookup at the end goes by
// kShortKey.
static_assert(ArcsecObj::kShortKey == 0xa57520ea283fe008ull && BoolObj::kShortKey == 0xeec31021eed7862eull);

// Entry i becomes tag kBaseTags + i, so a new entry must be put in the header's enum at the same
// place. The second template argument is the starting value, such as 4 for "Sides".
const s_TagDecl ArcsecObj::kTags[] = {
    ValueTag<ArcTool>("ArcT"),
    ValueTag<ec_PolysType, 0>("PolygonsNurbs"),
    ValueTag<DistCell, DblArg(1.0)>("PrimDepth"),
    ValueTag<IntCell, 4>("Sides"),
    ValueTag<IntCell, 0>("Invert"),
    ValueTag<DistCell, DblArg(1.0)>("InvRad"),
    ValueTag<PanCell>("Pan"),
};

int ArcsecObj::StatTagFind(const char* name)
{
    // "Sides" is entry 3, so it answers 3 + 3 = 6. Other names go to BoolObj, which knows
    // "BoolOpt" and passes the rest to GObj.
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : BoolObj::StatTagFind(name);
}

void ArcsecObj::Refresh()
{
    // BoolObj::Refresh makes its own dirty test but returns without telling its caller, so the
    // test is needed here to keep a clean object from being rebuilt. The geometry is emptied
    // before the build, so a refused arc leaves an empty object and not the previous section.
    if (!IsDirty()) return;
    BoolObj::Refresh();
    ResetGeom();
    AllocArcsec();
}

void ArcsecObj::IniObj()
{
    BoolObj::IniObj();
    Connect(TagValueAt(kPolygonsNurbs), OptionTag(Opt::kPolygonsNurbs));
    HCell* prim = OptionHCell(Opt::kPrim);
    Connect(TagValueAt(kPrimDepth), ItemOf(prim, PrimOpt::kDepth));
    HCell* arcsec = OptionHCell(Opt::kArcsec);
    Connect(TagValueAt(kSides), ItemOf(arcsec, ArcsecObjOpt::kSides));
    Connect(TagValueAt(kInvert), ItemOf(arcsec, ArcsecObjOpt::kInvert));
    Connect(TagValueAt(kInvRad), ItemOf(arcsec, ArcsecObjOpt::kInvRad));
    // The UV cell is linked as a whole, and only when both the object and the options have one.
    if (HCell* uv = UVCell(), *primUV = OptionHCell(Opt::kPrimUV); uv && primUV) uv->ConnectTagsOpt(*primUV);
    ArcTool* tool = ToolP();
    // The links above need no tool and stay made without one; the modes, the fixing and the panel
    // below do.
    if (!tool) return;
    if (Tag* mode = ItemOf(arcsec, ArcsecObjOpt::kMode)) tool->IniMode(*mode, true);
    Tag* depthType = ItemOf(prim, PrimOpt::kDepthType);
    if (Tag* depth = TagValueAt(kPrimDepth); depthType && depth) tool->IniDepthType(*depthType, *depth);
    if (Tag* fix = OptionTag(Opt::kFix)) tool->IniFix(*fix);

    if (ObjPanel* panel = PanelM()) IniPanelRoots(panel, *tool, false, ArcsecObj_GetNumPanel());
}

void ArcsecObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    HCell* arcsec = OptionHCell(Opt::kArcsec);
    const Tag* dim = ItemOf(arcsec, ArcsecObjOpt::kShowDim);
    const Tag* ang = ItemOf(arcsec, ArcsecObjOpt::kShowAng);
    // A missing option tag counts as off, so the guides are still drawn, without dimensions or
    // angle.
    if (ArcTool* tool = ToolP()) tool->DrawHelpers(v, true, dim && dim->Int() != 0, ang && ang->Int() != 0);
}

const char* ArcsecObj::StartNote() const { return LWMakeString("Create Arc"); }
const SceneTool* ArcsecObj::Tool() const { return ToolP(); }
SceneTool* ArcsecObj::ToolM() { return ToolP(); }
ObjPanel* ArcsecObj::PanelM() { return PanelAt(kPan); }

void ArcsecObj::Write()
{
    // The arc is tested again at write time, so an object whose tool holds no arc writes nothing
    // at all.
    const ArcTool* tool = ToolP();
    if (tool && tool->IsValidArc()) WriteOwnGeometry();
}

bool ArcsecObj::AllocArcsec()
{
    const ArcTool* tool = ToolP();
    if (!tool || !tool->IsValidArc()) return false;
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    // The width is what tells a pie from a ring: with "Invert" 0 it is 0 whatever "InvRad" holds,
    // while "Invert" 1 and "InvRad" -0.2 pass -0.2 on.
    const double w = IntValue(kInvert) != 0 ? DistValue(kInvRad) : 0.0;
    AllocArcsec(IntValue(kPolygonsNurbs), tool->RadiusValue(), tool->AngleValue(), w, DistValue(kPrimDepth),
                IntValue(kSides), -1, nullptr, uv);
    return true;
}

void ArcsecObj::AllocArcsec(int type, double r, double angle, double w, double d, int sides, int colour,
                            const char* name, st_UV_OPTIONS& uv)
{
    // The negated tests refuse NaN as well as small values. The radius is compared with its sign
    // and the angle without: a radius of -1 builds nothing, an angle of -0.5 does build.
    if (!(r >= prim::kMinSize) || !(std::fabs(angle) >= prim::kMinSize)) return;
    // An unknown type returns before the colour is set, so the mesh is left untouched.
    if (type == POLYS_TYPE_NURBS) AllocArcsecNurbs(r, angle, w, d);
    else if (type == POLYS_TYPE_POLYS) AllocArcsecPolys(r, angle, w, d, sides, name, uv);
    else return;
    m_polys.SetSketchColor(colour);
}

void ArcsecObj::AllocArcsecPolys(double r, double angle, double w, double d, int sides, const char* name,
                                 st_UV_OPTIONS& uv)
{
    prim::ArcSectionPolys(m_polys, r, angle, w, d, sides, name, uv);
}

void ArcsecObj::AllocArcsecNurbs(double r, double angle, double w, double d)
{
    // The size tests in AllocArcsec let an infinite radius or angle through and do not look at w
    // or d, so all four are tested here before surfaces are made from them.
    if (!prim::Finite({r, angle, w, d})) return;
    // The last argument marks the section as flat. It goes by the size of the depth, so -0.5 is a
    // raised section and 0 is a flat one.
    prim::ArcSectionNurbs(m_polys, m_curs, r, angle, w, d, std::fabs(d) < prim::kMinSize);
}

ArcTool* ArcsecObj::ToolP() const
{
    const Tag* t = TagValueAt(kArcT);
    return t ? dynamic_cast<ArcTool*>(t->Value()) : nullptr;
}

int ArcsecObj::IntValue(int tag) const
{
    // A missing tag reads as 0, which for "Invert" means a pie.
    const Tag* t = TagValueAt(tag);
    return t ? t->Int() : 0;
}

double ArcsecObj::DistValue(int tag) const
{
    const Tag* t = TagValueAt(tag);
    // The cast asks for DblCell, the more general type, so a cell derived from it is read as well.
    // A missing tag or another type of cell reads as 0.
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

ObjPanel* ArcsecObj_GetNumPanel() { return Choice::GetNumPanel(ArcsecObj::kShortKey); }
