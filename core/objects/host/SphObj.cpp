// SphObj: the sphere's tags, its set-up from the options and its build.
#include "core/objects/host/SphObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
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

// Builds a sphere or ellipsoid from a circle tool, as polygons or as NURBS. IniObj links the tags
// and the tool to the options, and a refresh of a dirty object empties the mesh before building
// again. The build without arguments collects tool and tag values and passes them to the full one,
// which refuses tiny radii, picks the form and leaves the geometry to the prim functions. Both
// forms end up in m_polys.
static_assert(SphObj::kShortKey == 0x95664c097e842c9cull && BoolObj::kShortKey == 0xeec31021eed7862eull);

// The index plus kBaseTags is the tag number: "Sides" is entry 2, so tag 3 + 2 = 5. Its default of
// 4 divisions to a quarter circle makes 16 around the full circle.
const s_TagDecl SphObj::kTags[] = {
    ValueTag<CircTool>("CirT"),
    ValueTag<ec_PolysType, 0>("PolygonsNurbs"),
    ValueTag<IntCell, 4>("Sides"),
    ValueTag<PanCell>("Pan"),
};

int SphObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : BoolObj::StatTagFind(name);
}

void SphObj::Refresh()
{
    if (!IsDirty()) return;
    BoolObj::Refresh();
    ResetGeom();
    AllocSph();
}

void SphObj::IniObj()
{
    BoolObj::IniObj();
    Connect(TagValueAt(kPolygonsNurbs), OptionTag(Opt::kPolygonsNurbs));
    HCell* sph = OptionHCell(Opt::kSph);
    Connect(TagValueAt(kSides), ItemOf(sph, SphObjOpt::kSides));
    if (HCell* uv = UVCell(), *primUV = OptionHCell(Opt::kPrimUV); uv && primUV) uv->ConnectTagsOpt(*primUV);
    CircTool* tool = ToolP();
    // The tag links above come before this exit, so they are made even when there is no tool.
    if (!tool) return;
    if (Tag* mode = ItemOf(sph, SphObjOpt::kMode)) tool->IniMode(*mode, true);
    if (Tag* fix = OptionTag(Opt::kFix)) tool->IniFix(*fix);

    if (ObjPanel* panel = PanelM()) IniPanelRoots(panel, *tool, false, SphObj_GetNumPanel());
}

void SphObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    // Read from the options at every draw and not kept in the object, so a change of the setting
    // shows at the next draw without a rebuild.
    const Tag* show = ItemOf(OptionHCell(Opt::kSph), SphObjOpt::kShowRad);
    if (CircTool* tool = ToolP()) tool->DrawHelpers(v, true, show && show->Int() != 0);
}

const char* SphObj::StartNote() const { return LWMakeString("Create Sphere"); }
const SceneTool* SphObj::Tool() const { return ToolP(); }
SceneTool* SphObj::ToolM() { return ToolP(); }
ObjPanel* SphObj::PanelM() { return PanelAt(kPan); }
void SphObj::Write() { WriteOwnGeometry(); }

// True says that the tool was placed, not that there is geometry: the full build can still refuse
// the radius and reports nothing back.
bool SphObj::AllocSph()
{
    const CircTool* tool = ToolP();
    if (!tool || !tool->IsPhased()) return false;
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    const double b = tool->RadiusBValue();
    // A null second radius tells the builder that the tool has no such size. Otherwise the pointer
    // refers to the local b and is valid only during this call.
    AllocSph(IntValue(kPolygonsNurbs), tool->ModeValue(), tool->RadiusAValue(), tool->SizeP() ? &b : nullptr,
             tool->SizeZValue(), IntValue(kSides), -1, nullptr, uv);
    return true;
}

void SphObj::AllocSph(int type, int mode, double a, const double* b, double z, int sides, int colour, const char* name,
                      st_UV_OPTIONS& uv)
{
    // Written as a negation so that a NaN radius is refused too.
    if (!(a >= prim::kMinSize)) return;
    // A type that is neither of the two builds nothing, and the mesh stays empty after a refresh.
    if (type == POLYS_TYPE_POLYS) AllocSphPolys(mode, a, b, z, sides, name, uv);
    else if (type == POLYS_TYPE_NURBS) AllocSphNurbs(mode, a, b, z, sides);
    m_polys.SetSketchColor(colour);
}

// In mode 3, a = 2, b = -1.5 and z = 0 give radii 2, 1.5 and 1.5; in another mode the same a and z
// give 2, 2 and 2.
void SphObj::AllocSphPolys(int mode, double a, const double* b, double z, int sides, const char* name,
                           st_UV_OPTIONS& uv)
{
    prim::SpherePolys(m_polys, mode, a, b, z, sides, name, uv);
}

void SphObj::AllocSphNurbs(int mode, double a, const double* b, double z, int)
{
    prim::SphereNurbs(m_polys, mode, a, b, z);
}

CircTool* SphObj::ToolP() const
{
    const Tag* t = TagValueAt(kCirT);
    return t ? dynamic_cast<CircTool*>(t->Value()) : nullptr;
}

// A missing tag reads as 0, which selects polygons for the type but builds none when it is the
// number of sides.
int SphObj::IntValue(int tag) const
{
    const Tag* t = TagValueAt(tag);
    return t ? t->Int() : 0;
}

ObjPanel* SphObj_GetNumPanel() { return Choice::GetNumPanel(SphObj::kShortKey); }
