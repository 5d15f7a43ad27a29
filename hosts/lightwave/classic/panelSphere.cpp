// The Sphere tool's form: its rows, get and set.
#include <cmath>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/SphereTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using namespace form_cells;

// Values Get hands out live until the next Get.
double g_posOut[3] = {0.0, 0.0, 0.0};

// Points into the live options record, so Get can hand out its fields and Set can write them
// directly. Null while there is no options object.
st_UV_OPTIONS* SphUV()
{
    OPTIONS* o = options.Obj();
    return o ? &o->primitiveUV : nullptr;
}

}  // namespace

// Answers with the address of the row's current value, mostly the live storage itself, or null
// when the row has no value in the present state. The caller must read it as the type the row has
// in PanelSphere.
void* GetSphere(void* inst, std::uint32_t id)
{
    st_SphereData* d = static_cast<st_SphereData*>(inst);
    if (!d || !d->tool) return nullptr;
    CircTool& tool = *d->tool;
    // With NURBS geometry the pointer is null, which takes the value from all four UV rows at
    // once.
    st_UV_OPTIONS* uv = OptNurbsGeometry() ? nullptr : SphUV();
    switch (id) {
        case kSphSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kSphSurface:
            // The active surface is known by name, while the row works with an index, hence the
            // lookup.
            return get_surfindex(get_active_surface_name());
        case kSphGeometry:
            return IntOf(OptItemTag(Opt::kPolygonsNurbs));
        case kSphBoolMode:
            // Polygon booleans have no value while the geometry is NURBS.
            return OptNurbsGeometry() ? nullptr : IntOf(BoolOptTag(BoolObjOpt::kBoolMode));
        case kSphSides:
            return IntOf(SphOptTag(SphObjOpt::kSides));
        case kSphBaseMode:
            return IntOf(tool.TagValueAt(CircTool::kMode));
        case kSphCenter: {
            const CsHnd* h = tool.m_centreHnd.Obj();
            // Passes the address of x as the start of three coordinates. The form shows the centre
            // in the UCS, while the handle keeps it in LW coordinates; SetSphere converts the
            // other way.
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            // Copied to the file's buffer, so the answer does not depend on the storage behind the
            // converter's pointer. The buffer is shared by all instances of the tool.
            for (int k = 0; k < 3; ++k) g_posOut[k] = p[k];
            return g_posOut;
        }
        case kSphRadiusA:
            return CircRadiusA(tool);
        case kSphRadiusB:
            return tool.RadiusB_MP();
        case kSphDepth:
            return tool.RadiusC_MP();
        case kSphUVActive:
            return uv ? &uv->Active : nullptr;
        case kSphUVRealWorld:
            // The UV rows open in steps. With Active 1 and RealWorld 0, this row has a value but
            // both sizes are null; the sizes need both switches on.
            return uv && uv->Active ? &uv->RealWorld : nullptr;
        case kSphUVSizeU:
            return uv && uv->Active && uv->RealWorld ? &uv->SizeU : nullptr;
        case kSphUVSizeV:
            return uv && uv->Active && uv->RealWorld ? &uv->SizeV : nullptr;
        case kSphShowRad:
            return IntOf(SphOptTag(SphObjOpt::kShowRad));
        default:
            return nullptr;
    }
}

// Each case either refuses with 0, skipping the final Accepted call, or stores and falls through
// to it. The value is the caller's own memory and is corrected in place for the side count and the
// UV sizes.
int SetSphere(void* inst, std::uint32_t id, void* value)
{
    st_SphereData* d = static_cast<st_SphereData*>(inst);
    if (!d || !d->tool || !value) return 0;
    CircTool& tool = *d->tool;
    // Both pointers view the same memory. A case may read only the one that fits its row's type:
    // iv for the integer rows, dv for distances and the centre.
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    st_UV_OPTIONS* uv = SphUV();
    int folded = 0;
    switch (id) {
        case kSphSketchColor:
            // -1 (no colour) to the last sketch colour.
            if (*iv < -1 || *iv >= kSketchColorCount || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            // The sketch colour is the one row that writes the options file straight away.
            SaveOptions(options, g_opt);
            break;
        case kSphSurface:
            // The index is checked against the current surface count before it is turned into a
            // name.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kSphGeometry:
            // Here and in the other choice rows the folded index is stored, not the raw one. The
            // count must equal the entries of the list in PanelSphere, here two.
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(OptItemTag(Opt::kPolygonsNurbs), folded)) return 0;
            break;
        case kSphBoolMode:
            // The four modes of the list: off, add, sub, int.
            if (!LwFrame::FoldChoice(*iv, 4, folded) || !StoreDirt(BoolOptTag(BoolObjOpt::kBoolMode), folded)) return 0;
            break;
        case kSphSides:
            // Below 1 the row stores 1 and shows it.
            if (*iv < 1) *iv = 1;
            if (!StoreDirt(SphOptTag(SphObjOpt::kSides), *iv)) return 0;
            break;
        case kSphBaseMode:
            // The option is stored first and the tool switched only if that worked, so a refused
            // choice leaves both on the old mode.
            if (!LwFrame::FoldChoice(*iv, 4, folded) || !StoreDirt(SphOptTag(SphObjOpt::kMode), folded)) return 0;
            tool.ChangeMode(folded);
            break;
        case kSphCenter: {
            // All three coordinates are tested before any conversion, so one bad number leaves the
            // centre untouched.
            if (!LwFrame::Storable3(dv)) return 0;
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            tool.DirtyRecur();
            tool.ToolCSysOriginModif(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kSphRadiusA:
            // The radii and the depth go through the tool's own change methods instead of being
            // written to the values Get returned.
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeRadiusA(*dv);
            break;
        case kSphRadiusB:
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeRadiusB(*dv);
            break;
        case kSphDepth:
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeRadiusC(*dv);
            break;
        case kSphUVActive:
            if (!uv) return 0;
            // Any non-zero input becomes 1, so the switch holds only 0 or 1.
            uv->Active = *iv != 0 ? 1 : 0;
            break;
        case kSphUVRealWorld:
            // Follows the same chain as GetSphere: real-world size can be set only while UV
            // mapping is active.
            if (!uv || !uv->Active) return 0;
            uv->RealWorld = *iv != 0 ? 1 : 0;
            break;
        case kSphUVSizeU:
        case kSphUVSizeV:
            // A negative size is stored as 0, in the value handed in too.
            if (!uv || !uv->Active || !uv->RealWorld || !LwFrame::Storable(*dv)) return 0;
            if (*dv < 0.0) *dv = 0.0;
            (id == kSphUVSizeU ? uv->SizeU : uv->SizeV) = *dv;
            break;
        case kSphShowRad:
            if (!StoreDirt(SphOptTag(SphObjOpt::kShowRad), *iv != 0 ? 1 : 0)) return 0;
            break;
        default:
            return 0;
    }
    // Reached only after a successful store. The answer to the host is whatever Accepted returns.
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Describes the form by static tables plus a list of hints, and passes d on so that it comes back
// as inst in GetSphere and SetSphere.
LwXPanel* PanelSphere(void* inst)
{
    st_SphereData* d = static_cast<st_SphereData*>(inst);
    if (!d) return nullptr;
    // Sets the order of the rows and the type of each value. GetSphere and SetSphere must treat
    // every id by the type given here.
    static constexpr LwFrame::FormRow kRows[] = {
        {kSphSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kSphSurface, "Surface", "iPopChoice", "integer"},
        {kSphGeometry, "Geometry Type", "iChoice", "integer"},
        {kSphBoolMode, "Polygon Boolean", "iChoice", "integer"},
        {kSphSides, "Sides per Segment", "integer", "integer"},
        {kSphBaseMode, "Base Mode", "iChoice", "integer"},
        {kSphCenter, "Center", "distance3", "distance3"},
        {kSphRadiusA, "Radius A", "distance", "distance"},
        {kSphRadiusB, "Radius B", "distance", "distance"},
        {kSphDepth, "Depth", "distance", "distance"},
        {kSphUVActive, "Make UV Map", "iBoolean", "integer"},
        {kSphUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kSphUVSizeU, "U Size", "distance", "distance"},
        {kSphUVSizeV, "V Size", "distance", "distance"},
        {kSphShowRad, "show radius (diameter)", "iBoolean", "integer"},
    };
    // The number must match the fifteen rows above. Static, so the tables are built on the first
    // call and outlive it.
    static const LwFrame::FormTables<15> tables(kRows);
    // These lists are filled once, on the first call, so later forms reuse the same texts. An
    // entry's position is the stored value: "polygons" is 0, "nurbs" is 1.
    static const char* geometries[] = {LWMakeString("polygons"), LWMakeString("nurbs"), nullptr};
    static const char* modes[] = {LWMakeString("off"), LWMakeString("add"), LWMakeString("sub"), LWMakeString("int"),
                                  nullptr};
    // Four entries, matching the count SetSphere gives FoldChoice for this row.
    static const char* bases[] = {LWMakeString("Radius"), LWMakeString("Diameter"), LWMakeString("3point"),
                                  LWMakeString("Elliptic"), nullptr};
    // A flat list in which a tag is followed by its row and arguments. The divider entry takes
    // several rows and closes with its own 0; the last 0 ends the whole list.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kSphGeometry,
                                  LwFrame::HintWord(geometries),
                                  0,
                                  kLwXpStringList,
                                  kSphSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpPopFuncs,
                                  kSphSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  kSphBoolMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpStringList,
                                  kSphBaseMode,
                                  LwFrame::HintWord(bases),
                                  0,
                                  kLwXpValue,
                                  kSphBaseMode,
                                  1,
                                  kLwXpDivider,
                                  kSphBoolMode,
                                  kSphSides,
                                  kSphDepth,
                                  kSphUVSizeV,
                                  0,
                                  0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetSphere, &SetSphere, hints, d);
}
