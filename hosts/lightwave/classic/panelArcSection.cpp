// The Arc Section tool's form: the sketch colour and surface, the geometry and boolean, the arc
// section's sides, inversion and switches, the arc tool's mode, centre, radius, angle and depth,
// and the primitives' UV options.
#include <algorithm>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/objects/BoolObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Hnd.h"
#include "hosts/lightwave/classic/ArcLwTool.h"
#include "hosts/lightwave/classic/ArcSectionTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using namespace form_cells;

// Sides per segment of the arc section's polygons.
constexpr int kMinSides = 1, kMaxSides = 1024;

// The centre handed out, live until the next Get.
double centreOut[3] = {0.0, 0.0, 0.0};

// Connects the Arc Section form to the options, the arc section and boolean option tags, and the
// arc tool. GetArcSection returns the address of each row's value, or null when another row's
// setting leaves it without one; SetArcSection checks and stores an entry, then reports through
// LwFrame::Accepted. The geometry type is the main switch: the polygon boolean and the UV rows
// have values only for polygons, which is stored as 0. Some entries are corrected in place, so the
// caller's buffer must be writable.
bool Polygons() { return LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) == 0; }
int Arcsec(int position) { return LineOptInt(ArcsecOptTag(position), 0); }
Tag* DepthTypeTag(ArcTool& tool) { return tool.TagValueAt(CsTool::kDepthType); }
// Fits the entry into n choices, then stores and dirties the tag. Gives 0 when either step fails,
// so the setter's cases can refuse with a single test.
int FoldStore(Tag* t, int v, int n)
{
    int folded = 0;
    return LwFrame::FoldChoice(v, n, folded) && StoreDirt(t, folded) ? 1 : 0;
}
// A distance stored, a negative one as 0 (written back into the entered value).
bool StoreNonNegative(double& stored, double* entered)
{
    // A refused number leaves both the stored size and the entered value as they were. An accepted
    // -2.5 is stored as 0 and the entry becomes 0 too.
    if (!LwFrame::Storable(*entered)) return false;
    stored = std::max(*entered, 0.0);
    *entered = stored;
    return true;
}
}  // namespace

void* GetArcSection(void* inst, std::uint32_t id)
{
    st_ArcSectionData* d = static_cast<st_ArcSectionData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    ArcTool& tool = *d->tool;
    const st_UV_OPTIONS& uv = o->primitiveUV;
    switch (id) {
        case kArcSecSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kArcSecSurface:
            // The surface is remembered by name and the row works by index, so the index is looked
            // up at every read.
            return get_surfindex(get_active_surface_name());
        case kArcSecGeometry:
            return IntOf(OptItemTag(Opt::kPolygonsNurbs));
        case kArcSecBoolean:
            // Null for nurbs, as the polygon boolean has no meaning there; the stored mode is kept
            // and shows again when the geometry goes back to polygons.
            return Polygons() ? IntOf(BoolOptTag(BoolObjOpt::kBoolMode)) : nullptr;
        case kArcSecReduce:
            // Reduce has a value only while a boolean other than "off" is chosen.
            return LineOptInt(BoolOptTag(BoolObjOpt::kBoolMode), 0) != 0 ? IntOf(BoolOptTag(BoolObjOpt::kReduce))
                                                                         : nullptr;
        case kArcSecSides:
            return IntOf(ArcsecOptTag(ArcsecObjOpt::kSides));
        case kArcSecInvert:
            return IntOf(ArcsecOptTag(ArcsecObjOpt::kInvert));
        case kArcSecInvRadius:
            // The inverted radius can be read only in inverted mode; its stored number is left
            // untouched when the mode is off.
            return Arcsec(ArcsecObjOpt::kInvert) != 0 ? DblOf(ArcsecOptTag(ArcsecObjOpt::kInvRad)) : nullptr;
        case kArcSecMode:
            return IntOf(tool.TagValueAt(ArcTool::kMode));
        case kArcSecCenter: {
            const Hnd* h = tool.PivotHnd();
            // The pivot is kept in host coordinates and shown in the user's system. Without a
            // handle or a converted point the row gets null and centreOut keeps its last content.
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            std::copy(p, p + 3, centreOut);
            return centreOut;
        }
        case kArcSecRadius:
            return DblOf(ArcSizeTag(tool, ArcToolSize::kRadius));
        case kArcSecAngle:
            return DblOf(ArcSizeTag(tool, ArcToolSize::kAngle));
        case kArcSecDepthType:
            return IntOf(DepthTypeTag(tool));
        case kArcSecDepth:
            // Depth is shown only for type 1, "3D". The number comes from the primitive options,
            // and SetArcSection writes it to the same tag.
            return LineOptInt(DepthTypeTag(tool), 0) == 1 ? DblOf(PrimOptTag(PrimOpt::kDepth)) : nullptr;
        case kArcSecMakeUV:
            // The four UV rows form a chain: polygons allow "Make UV Map", that allows "Real-World
            // Size", and that allows both sizes. With Active 1 and RealWorld 0 the first two rows
            // have values and the sizes get null.
            return Polygons() ? &o->primitiveUV.Active : nullptr;
        case kArcSecRealWorld:
            return Polygons() && uv.Active ? &o->primitiveUV.RealWorld : nullptr;
        case kArcSecSizeU:
            return Polygons() && uv.Active && uv.RealWorld ? &o->primitiveUV.SizeU : nullptr;
        case kArcSecSizeV:
            return Polygons() && uv.Active && uv.RealWorld ? &o->primitiveUV.SizeV : nullptr;
        case kArcSecShowDim:
            return IntOf(ArcsecOptTag(ArcsecObjOpt::kShowDim));
        case kArcSecShowAng:
            return IntOf(ArcsecOptTag(ArcsecObjOpt::kShowAng));
        default:
            return nullptr;
    }
}

int SetArcSection(void* inst, std::uint32_t id, void* value)
{
    st_ArcSectionData* d = static_cast<st_ArcSectionData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o || !value) return 0;
    ArcTool& tool = *d->tool;
    // These pointers are not const because the side count and the UV sizes are written back when
    // corrected. As in the row types below, integer rows read iv and the measured rows read dv.
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    st_UV_OPTIONS& uv = o->primitiveUV;
    switch (id) {
        case kArcSecSketchColor:
            // -1 is accepted here beside the colours from 0 to kSketchColorCount - 1.
            if (*iv < -1 || *iv >= kSketchColorCount || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            break;
        case kArcSecSurface:
            // The index is tested against the present surface count before the name is looked up,
            // so get_surfname is asked only for an index in range.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kArcSecGeometry:
            // The stored number decides what Polygons() answers, so this one entry changes which
            // boolean and UV rows have values at the next read.
            if (!FoldStore(OptItemTag(Opt::kPolygonsNurbs), *iv, 2)) return 0;
            break;
        case kArcSecBoolean:
            if (!FoldStore(BoolOptTag(BoolObjOpt::kBoolMode), *iv, 4)) return 0;
            break;
        case kArcSecReduce:
            if (!StoreDirt(BoolOptTag(BoolObjOpt::kReduce), *iv != 0 ? 1 : 0)) return 0;
            break;
        // Out-of-range counts are corrected, not refused: 0 becomes 1 and 5000 becomes 1024.
        case kArcSecSides:
            // The entered value shows what was stored.
            *iv = std::clamp(*iv, kMinSides, kMaxSides);
            if (!StoreDirt(ArcsecOptTag(ArcsecObjOpt::kSides), *iv)) return 0;
            break;
        case kArcSecInvert:
            if (!StoreDirt(ArcsecOptTag(ArcsecObjOpt::kInvert), *iv != 0 ? 1 : 0)) return 0;
            break;
        case kArcSecInvRadius:
            // A negative radius is stored as 0, but unlike the side count and the UV sizes the
            // entered value is not rewritten.
            if (!StoreDblDirt(ArcsecOptTag(ArcsecObjOpt::kInvRad), std::max(*dv, 0.0))) return 0;
            break;
        case kArcSecMode: {
            int mode = 0;
            // The entry is folded into the number of modes before ChangeMode sees it; mode starts
            // at 0 so that it has a value in any case.
            LwFrame::FoldChoice(*iv, ArcTool::kModeCount, mode);
            tool.ChangeMode(mode);
            break;
        }
        case kArcSecCenter: {
            if (!LwFrame::Storable3(dv)) return 0;
            // The entered centre is in the user's system and the tool's origin in the host's, so
            // it is converted first. A failed conversion returns before the tool is dirtied.
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            tool.DirtyRecur();
            tool.ToolCSysOriginModif(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kArcSecRadius:
            // Nothing ChangeRadius might report is looked at, so the radius cell is checked
            // beforehand and a tool without one refuses the entry.
            if (!LwFrame::Storable(*dv) || !DblOf(ArcSizeTag(tool, ArcToolSize::kRadius))) return 0;
            tool.ChangeRadius(*dv);
            break;
        case kArcSecAngle:
            if (!StoreDblDirt(ArcSizeTag(tool, ArcToolSize::kAngle), *dv)) return 0;
            break;
        case kArcSecDepthType:
            if (!FoldStore(DepthTypeTag(tool), *iv, 2)) return 0;
            break;
        case kArcSecDepth:
            if (!StoreDblDirt(PrimOptTag(PrimOpt::kDepth), *dv)) return 0;
            break;
        case kArcSecMakeUV:
            uv.Active = *iv != 0 ? 1 : 0;
            break;
        case kArcSecRealWorld:
            // The switch is refused while no UV map is made, in line with the null GetArcSection
            // gives for this row.
            if (!uv.Active) return 0;
            uv.RealWorld = *iv != 0 ? 1 : 0;
            break;
        case kArcSecSizeU:
        case kArcSecSizeV:
            // Both conditions of the chain are tested before the size, so an entry for a hidden
            // size changes nothing. The id picks which of the two sizes is stored, and
            // StoreNonNegative may rewrite the entry.
            if (!uv.Active || !uv.RealWorld || !StoreNonNegative(id == kArcSecSizeU ? uv.SizeU : uv.SizeV, dv))
                return 0;
            break;
        case kArcSecShowDim:
            if (!StoreDirt(ArcsecOptTag(ArcsecObjOpt::kShowDim), *iv != 0 ? 1 : 0)) return 0;
            break;
        case kArcSecShowAng:
            if (!StoreDirt(ArcsecOptTag(ArcsecObjOpt::kShowAng), *iv != 0 ? 1 : 0)) return 0;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

LwXPanel* PanelArcSection(void* inst)
{
    if (!inst) return nullptr;
    // Each row's last two texts give its control and its value type, and the type decides what
    // value points to in SetArcSection. A row changed from "integer" to "distance" would need its
    // case moved from iv to dv.
    static constexpr LwFrame::FormRow kRows[] = {
        {kArcSecSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kArcSecSurface, "Surface", "iPopChoice", "integer"},
        {kArcSecGeometry, "Geometry Type", "iChoice", "integer"},
        {kArcSecBoolean, "Polygon Boolean", "iChoice", "integer"},
        {kArcSecReduce, "Reduce", "iBoolean", "integer"},
        {kArcSecSides, "Sides per Segment", "integer", "integer"},
        {kArcSecInvert, "Inverted Mode", "iBoolean", "integer"},
        {kArcSecInvRadius, "Inverted Radius", "distance", "distance"},
        {kArcSecMode, "Mode", "iChoice", "integer"},
        {kArcSecCenter, "Center", "distance3", "distance3"},
        {kArcSecRadius, "Radius", "distance", "distance"},
        {kArcSecAngle, "Angle", "angle", "angle"},
        {kArcSecDepthType, "", "iChoice", "integer"},
        {kArcSecDepth, "Depth", "distance", "distance"},
        {kArcSecMakeUV, "Make UV Map", "iBoolean", "integer"},
        {kArcSecRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kArcSecSizeU, "U Size", "distance", "distance"},
        {kArcSecSizeV, "V Size", "distance", "distance"},
        {kArcSecShowDim, "Show Dimension", "iBoolean", "integer"},
        {kArcSecShowAng, "Show Angle", "iBoolean", "integer"},
    };
    // The template argument is the number of rows and has to change with kRows.
    static const LwFrame::FormTables<20> tables(kRows);
    // Polygons come first here because Polygons() tests for 0; swapping the two names would turn
    // the meaning of the stored geometry around.
    static const char* geometries[] = {LWMakeString("polygons"), LWMakeString("nurbs"), nullptr};
    static const char* booleans[] = {LWMakeString("off"), LWMakeString("add"), LWMakeString("sub"), LWMakeString("int"),
                                     nullptr};
    static const char* kinds[] = {LWMakeString("3point"), LWMakeString("tangent"), LWMakeString("angle"), nullptr};
    static const char* depths[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    // The surface row gets two functions in place of a fixed list, so its entries can follow the
    // surfaces that exist. The other choices give the address of a static list ended by null.
    static const LwXPanelHint hints[] = {kLwXpStringList,
                                         kArcSecGeometry,
                                         LwFrame::HintWord(geometries),
                                         0,
                                         kLwXpStringList,
                                         kArcSecSketchColor,
                                         LwFrame::HintWord(sketchCOLORname),
                                         0,
                                         kLwXpPopFuncs,
                                         kArcSecSurface,
                                         LwFrame::HintWord(&get_surfcount),
                                         LwFrame::HintWord(&get_surfname),
                                         kLwXpStringList,
                                         kArcSecBoolean,
                                         LwFrame::HintWord(booleans),
                                         0,
                                         kLwXpStringList,
                                         kArcSecMode,
                                         LwFrame::HintWord(kinds),
                                         0,
                                         kLwXpStringList,
                                         kArcSecDepthType,
                                         LwFrame::HintWord(depths),
                                         0,
                                         kLwXpDivider,
                                         kArcSecReduce,
                                         0,
                                         kLwXpDivider,
                                         kArcSecInvRadius,
                                         0,
                                         kLwXpDivider,
                                         kArcSecDepth,
                                         0,
                                         kLwXpDivider,
                                         kArcSecSizeV,
                                         0,
                                         0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetArcSection, &SetArcSection, hints, inst);
}
