// The Cylinder tool's form: its rows, get and set.
#include <cmath>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "hosts/lightwave/classic/CylinderTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using namespace form_cells;

// Values Get hands out live until the next Get.
double g_posOut[3] = {0.0, 0.0, 0.0};

// Shows and edits the cylinder settings through GetCylinder and SetCylinder, which PanelCylinder
// hands to CreateForm. The values live in option tags, in the circle tool at work, and in the UV
// record of the global options that CylUV finds. One setting often decides whether another shows:
// Get returns null for a row that does not apply at present. Set refuses a value with 0, and each
// accepted one ends in LwFrame::Accepted with the tool and the instance data's marks.
st_UV_OPTIONS* CylUV()
{
    OPTIONS* o = options.Obj();
    return o ? &o->primitiveUV : nullptr;
}

}  // namespace

// Without a tool no row has a value, even those kept in the options. Most rows hand out the
// address of the stored value; the centre is a converted copy.
void* GetCylinder(void* inst, std::uint32_t id)
{
    st_CylinderData* d = static_cast<st_CylinderData*>(inst);
    if (!d || !d->tool) return nullptr;
    CircTool& tool = *d->tool;
    // Null under nurbs geometry, so this one test hides all four UV rows.
    st_UV_OPTIONS* uv = OptNurbsGeometry() ? nullptr : CylUV();
    switch (id) {
        case kCylSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kCylSurface:
            // The row holds a surface index, looked up afresh from the name of the active surface.
            return get_surfindex(get_active_surface_name());
        case kCylGeometry:
            return IntOf(OptItemTag(Opt::kPolygonsNurbs));
        case kCylBoolMode:
            return OptNurbsGeometry() ? nullptr : IntOf(BoolOptTag(BoolObjOpt::kBoolMode));
        case kCylReduce:
            // Reduce goes with a boolean operation, so it hides while the mode is 0, the "off"
            // entry.
            return LineOptInt(BoolOptTag(BoolObjOpt::kBoolMode), 0) != 0 ? IntOf(BoolOptTag(BoolObjOpt::kReduce))
                                                                         : nullptr;
        case kCylPrim:
            return IntOf(CylOptTag(CylObjOpt::kPrim));
        case kCylSides:
            return OptNurbsGeometry() ? nullptr : IntOf(CylOptTag(CylObjOpt::kSides));
        case kCylOffset:
            // 2 is "Tube" in the primitive list; Cylinder (0) and Cone (1) have no offset row.
            return LineOptInt(CylOptTag(CylObjOpt::kPrim), 0) == 2 ? DblOf(CylOptTag(CylObjOpt::kOffset)) : nullptr;
        case kCylBaseMode:
            return IntOf(tool.TagValueAt(CircTool::kMode));
        case kCylCenter: {
            const CsHnd* h = tool.m_centreHnd.Obj();
            // The handle keeps its position in LightWave's coordinates, while the form shows it in
            // the user's. No handle or no conversion means no value.
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            // Copied into the file's own buffer, so what the form holds does not depend on the
            // conversion's result staying put.
            for (int k = 0; k < 3; ++k) g_posOut[k] = p[k];
            return g_posOut;
        }
        case kCylRadiusA:
            return CircRadiusA(tool);
        case kCylRadiusB:
            return tool.RadiusB_MP();
        case kCylDepthType:
            return IntOf(tool.TagValueAt(CsTool::kDepthType));
        case kCylDepth:
            // The depth has a value only for type 1, "3D" in the depth list. It is the tool's
            // third radius.
            return tool.DepthTypeValue() == 1 ? tool.RadiusC_MP() : nullptr;
        case kCylUVActive:
            return uv ? &uv->Active : nullptr;
        case kCylUVRealWorld:
            return uv && uv->Active ? &uv->RealWorld : nullptr;
        case kCylUVSizeU:
            // The sizes need both switches: with Active 1 and RealWorld 0, the Real-World Size row
            // shows but U Size and V Size do not.
            return uv && uv->Active && uv->RealWorld ? &uv->SizeU : nullptr;
        case kCylUVSizeV:
            return uv && uv->Active && uv->RealWorld ? &uv->SizeV : nullptr;
        case kCylShowDim:
            return IntOf(CylOptTag(CylObjOpt::kShowDim));
        default:
            return nullptr;
    }
}

// Returns 0 when the value is refused. The value is not const for a reason: the sides and UV size
// rows write their corrected number back into it.
int SetCylinder(void* inst, std::uint32_t id, void* value)
{
    st_CylinderData* d = static_cast<st_CylinderData*>(inst);
    if (!d || !d->tool || !value) return 0;
    CircTool& tool = *d->tool;
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    // Fetched without the geometry test that Get makes, so here null means only that there are no
    // options.
    st_UV_OPTIONS* uv = CylUV();
    int folded = 0;
    switch (id) {
        case kCylSketchColor:
            // Valid colours run from 0 to kSketchColorCount - 1.
            if (*iv < 0 || *iv >= kSketchColorCount || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            // Of the rows here, only this one saves the options itself.
            SaveOptions(options, g_opt);
            break;
        case kCylSurface:
            // The index is checked against the current count before it is used to look up a name.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kCylGeometry:
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(OptItemTag(Opt::kPolygonsNurbs), folded)) return 0;
            break;
        case kCylBoolMode:
            // The four modes of the list: off, add, sub, int.
            if (!LwFrame::FoldChoice(*iv, 4, folded) || !StoreDirt(BoolOptTag(BoolObjOpt::kBoolMode), folded)) return 0;
            break;
        case kCylReduce:
            if (!StoreDirt(BoolOptTag(BoolObjOpt::kReduce), *iv != 0 ? 1 : 0)) return 0;
            break;
        case kCylPrim:
            // Three entries, as in the primitive list; storing 2 brings up the Offset row in
            // GetCylinder.
            if (!LwFrame::FoldChoice(*iv, 3, folded) || !StoreDirt(CylOptTag(CylObjOpt::kPrim), folded)) return 0;
            break;
        case kCylSides:
            // Below 1 the row stores 1 and shows it.
            if (*iv < 1) *iv = 1;
            if (!StoreDirt(CylOptTag(CylObjOpt::kSides), *iv)) return 0;
            break;
        case kCylOffset:
            if (!StoreDblDirt(CylOptTag(CylObjOpt::kOffset), *dv)) return 0;
            break;
        case kCylBaseMode:
            if (!LwFrame::FoldChoice(*iv, 4, folded) || !StoreDirt(CylOptTag(CylObjOpt::kMode), folded)) return 0;
            // The store above goes to the cylinder's options. The running tool is told separately,
            // since Get reads the base mode from the tool's own tag.
            tool.ChangeMode(folded);
            break;
        case kCylCenter: {
            // All three coordinates are checked together, so the centre never moves on one axis
            // only.
            if (!LwFrame::Storable3(dv)) return 0;
            // The reverse of the conversion in Get. If it fails, the row is refused before the
            // tool is touched.
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            tool.DirtyRecur();
            tool.ToolCSysOriginModif(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kCylRadiusA:
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeRadiusA(*dv);
            break;
        case kCylRadiusB:
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeRadiusB(*dv);
            break;
        case kCylDepthType:
            // Stored in the tool's tag, the same one Get reads, and not in the cylinder's options.
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(tool.TagValueAt(CsTool::kDepthType), folded))
                return 0;
            break;
        case kCylDepth:
            // An unusable number is refused here, before the tool changes its third radius.
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeRadiusC(*dv);
            break;
        case kCylUVActive:
            if (!uv) return 0;
            uv->Active = *iv != 0 ? 1 : 0;
            break;
        case kCylUVRealWorld:
            // Follows the rule in Get: while Make UV Map is off, this row shows no value and takes
            // none.
            if (!uv || !uv->Active) return 0;
            uv->RealWorld = *iv != 0 ? 1 : 0;
            break;
        case kCylUVSizeU:
        case kCylUVSizeV:
            // A negative size is stored as 0, in the value handed in too.
            if (!uv || !uv->Active || !uv->RealWorld || !LwFrame::Storable(*dv)) return 0;
            // A size of -2.5 becomes 0, and the caller's number changes with it.
            if (*dv < 0.0) *dv = 0.0;
            (id == kCylUVSizeU ? uv->SizeU : uv->SizeV) = *dv;
            break;
        case kCylShowDim:
            if (!StoreDirt(CylOptTag(CylObjOpt::kShowDim), *iv != 0 ? 1 : 0)) return 0;
            break;
        default:
            return 0;
    }
    // Reached only by accepted values, since each refusal above returns 0 directly.
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

LwXPanel* PanelCylinder(void* inst)
{
    st_CylinderData* d = static_cast<st_CylinderData*>(inst);
    // Only the data is required: the form can be built before there is a tool, and GetCylinder
    // then leaves its rows without values.
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kCylSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kCylSurface, "Surface", "iPopChoice", "integer"},
        {kCylGeometry, "Geometry Type", "iChoice", "integer"},
        {kCylBoolMode, "Polygon Boolean", "iChoice", "integer"},
        {kCylReduce, "Reduce", "iBoolean", "integer"},
        {kCylPrim, "Primitive", "iChoice", "integer"},
        {kCylSides, "Sides per Segment", "integer", "integer"},
        {kCylOffset, "Offset", "distance", "distance"},
        {kCylBaseMode, "Base Mode", "iChoice", "integer"},
        {kCylCenter, "Center", "distance3", "distance3"},
        {kCylRadiusA, "Radius A", "distance", "distance"},
        {kCylRadiusB, "Radius B", "distance", "distance"},
        {kCylDepthType, "", "iChoice", "integer"},
        {kCylDepth, "Depth", "distance", "distance"},
        {kCylUVActive, "Make UV Map", "iBoolean", "integer"},
        {kCylUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kCylUVSizeU, "U Size", "distance", "distance"},
        {kCylUVSizeV, "V Size", "distance", "distance"},
        {kCylShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // The 19 is the number of rows in kRows, so a new row changes both.
    static const LwFrame::FormTables<19> tables(kRows);
    // These label arrays are static because the hints carry their addresses, and each ends with a
    // null. A label's position is the number its row stores, so "nurbs" is 1.
    static const char* geometries[] = {LWMakeString("polygons"), LWMakeString("nurbs"), nullptr};
    // Four labels, matching the 4 that SetCylinder folds by; a new mode needs both changed.
    static const char* modes[] = {LWMakeString("off"), LWMakeString("add"), LWMakeString("sub"), LWMakeString("int"),
                                  nullptr};
    // The order matters to GetCylinder, which tests for 2 to find the tube.
    static const char* prims[] = {LWMakeString("Cylinder"), LWMakeString("Cone"), LWMakeString("Tube"), nullptr};
    static const char* bases[] = {LWMakeString("Radius"), LWMakeString("Diameter"), LWMakeString("3point"),
                                  LWMakeString("Elliptic"), nullptr};
    static const char* depths[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    // The surface row gets two functions where the others get a fixed list, so its entries come
    // from the same count and name calls that SetCylinder uses. The other lists are closed by a 0
    // each, and the last two zeros end the divider's ids and the hints.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kCylGeometry,
                                  LwFrame::HintWord(geometries),
                                  0,
                                  kLwXpStringList,
                                  kCylSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpPopFuncs,
                                  kCylSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  kCylBoolMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpStringList,
                                  kCylPrim,
                                  LwFrame::HintWord(prims),
                                  0,
                                  kLwXpStringList,
                                  kCylBaseMode,
                                  LwFrame::HintWord(bases),
                                  0,
                                  kLwXpStringList,
                                  kCylDepthType,
                                  LwFrame::HintWord(depths),
                                  0,
                                  kLwXpValue,
                                  kCylBaseMode,
                                  1,
                                  kLwXpDivider,
                                  kCylReduce,
                                  kCylOffset,
                                  kCylDepth,
                                  kCylUVSizeV,
                                  0,
                                  0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetCylinder, &SetCylinder, hints, d);
}
