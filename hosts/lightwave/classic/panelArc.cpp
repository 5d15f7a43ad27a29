// The Arc tool's form: its rows, get and set.
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "core/tools/CsArea.h"
#include "hosts/lightwave/classic/ArcLwTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
// Connects the Arc form's rows to values kept in several places: the drawing options, the
// primitive options, the arc object's options and the tool's own tags. GetArc returns the address
// of a row's value, or null when the row has none in the present mode; SetArc checks the entry,
// stores it and reports through LwFrame::Accepted. The rows depend on each other, since boolean,
// geometry, depth type and spiral decide which others have a value. Positions are shown in the
// user's coordinate system but kept in the host's, so the centre is converted both ways.
constexpr int kSketchColours = 13;

// Values Get hands out live until the next Get.
double g_posOut[3] = {0.0, 0.0, 0.0};

// The cast gives null for a tag whose value is not a double, so a missing tag and a wrong type
// look the same to callers.
DblCell* DblOf(Tag* t) { return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr; }
int* IntOf(Tag* t) { return t ? t->IntM() : nullptr; }

// Stores v into the tag's integer, the tag dirtied first (when dirt); false without an integer.
bool Store(Tag* t, int v, bool dirt = true)
{
    // IntDirt marks the tag changed and gives its integer; IntM gives the integer without the
    // mark. The spiral, dimension and angle switches use the second way.
    int* cell = t ? (dirt ? t->IntDirt() : t->IntM()) : nullptr;
    if (!cell) return false;
    *cell = v;
    return true;
}

bool StoreDbl(Tag* t, double v)
{
    DblCell* c = DblOf(t);
    // The value is tested before the tag is dirtied, so a refused number leaves the tag unmarked
    // as well as unchanged.
    if (!c || !LwFrame::Storable(v)) return false;
    t->Dirty();
    c->ValueM() = v;
    return true;
}

// The tag behind the "Polygon" row, present only while the tool has an area and that area is
// enabled. Otherwise null, which makes GetArc show no value and SetArc refuse the entry.
Tag* PolygonLink(const st_ArcData& d)
{
    const CsArea* area = d.tool ? d.tool->AreaP() : nullptr;
    if (!area || area->TagValueAt(CsArea::kEnabled) == nullptr || area->TagValueAt(CsArea::kEnabled)->Int() == 0)
        return nullptr;
    return PrimOptTag(PrimOpt::kCurUcsPol);
}

// Uses d.tool untested: GetArc and SetArc have both returned already when there is none.
Tag* DepthTypeTag(const st_ArcData& d) { return d.tool->TagValueAt(CsTool::kDepthType); }
}  // namespace

void* GetArc(void* inst, std::uint32_t id)
{
    st_ArcData* d = static_cast<st_ArcData*>(inst);
    if (!d || !d->tool) return nullptr;
    ArcTool& tool = *d->tool;
    switch (id) {
        case kArcSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kArcBoolGeometry:
            // Reading this row has a side effect: the curve or polygon mode is refreshed from the
            // geometry object first, so the value handed out is the refreshed one.
            if (d->gobj) d->autoBool.Refresh_curpol_mode(*d->gobj);
            return IntOf(PrimOptTag(PrimOpt::kCurPolBoolean));
        case kArcBoolMode:
            return IntOf(PrimOptTag(PrimOpt::kCurBoolean));
        case kArcPolygon: {
            Tag* t = PolygonLink(*d);
            return t ? t->IntM() : nullptr;
        }
        case kArcMode:
            return IntOf(tool.TagValueAt(ArcTool::kMode));
        case kArcFreezeErr: {
            // The freeze error has a value only when a boolean is on and the geometry is polygons.
            // With mode "add" (1) but geometry "curves" (0), the second test holds and the row
            // gets null.
            if (LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), 0) == 0 ||
                LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0) == 0)
                return nullptr;
            // The error is adjusted to the present pixel size before it is read, so the row shows
            // the corrected number; SetArc does the same after storing one.
            if (Opt* opt = g_opt.Obj()) opt->FreezeErrFix(LwFrame::PixelSize());
            DblCell* c = DblOf(OptItemTag(Opt::kFreezeErr));
            return c ? &c->ValueM() : nullptr;
        }
        case kArcCenter: {
            const Hnd* h = tool.PivotHnd();
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            // Copied because the caller gets a bare pointer after this function has returned. The
            // buffer is shared, so the next read of the centre overwrites it.
            for (int k = 0; k < 3; ++k) g_posOut[k] = p[k];
            return g_posOut;
        }
        case kArcRadius: {
            DblCell* c = DblOf(ArcSizeTag(tool, ArcToolSize::kRadius));
            return c ? &c->ValueM() : nullptr;
        }
        case kArcAngle: {
            DblCell* c = DblOf(ArcSizeTag(tool, ArcToolSize::kAngle));
            return c ? &c->ValueM() : nullptr;
        }
        case kArcDepthType:
            return IntOf(DepthTypeTag(*d));
        case kArcDepth: {
            // Depth has a value only for type 1, "3D"; with 0, "2D", the row gets null.
            if (tool.DepthTypeValue() != 1) return nullptr;
            DblCell* c = DblOf(tool.DepthTagP());
            return c ? &c->ValueM() : nullptr;
        }
        case kArcSpiral:
            return IntOf(ArcSizeTag(tool, ArcToolSize::kSpiral));
        case kArcRadiusEnd: {
            // The end radius means something only for a spiral, so it has no value while the
            // switch is 0.
            if (LineOptInt(ArcSizeTag(tool, ArcToolSize::kSpiral), 0) == 0) return nullptr;
            DblCell* c = DblOf(ArcSizeTag(tool, ArcToolSize::kRadiusEnd));
            return c ? &c->ValueM() : nullptr;
        }
        case kArcShowDim:
            return IntOf(ArcOptTag(ArcObjOpt::kShowDim));
        case kArcShowAng:
            return IntOf(ArcOptTag(ArcObjOpt::kShowAng));
        default:
            return nullptr;
    }
}

int SetArc(void* inst, std::uint32_t id, void* value)
{
    st_ArcData* d = static_cast<st_ArcData*>(inst);
    if (!d || !d->tool || !value) return 0;
    ArcTool& tool = *d->tool;
    // One pointer, two views: integer rows read iv, while distance, angle and percent rows read
    // dv, and the centre reads dv[0] to dv[2]. Each case must use the view that fits its row's
    // type in PanelArc.
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    switch (id) {
        case kArcSketchColor:
            // Accepts 0 to 12; -1 and 13 are refused. The options are saved only after the store
            // has succeeded.
            if (*iv < 0 || *iv >= kSketchColours || !Store(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            SaveOptions(options, g_opt);
            break;
        case kArcBoolGeometry: {
            int folded = 0;
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !Store(PrimOptTag(PrimOpt::kCurPolBoolean), folded)) return 0;
            // The buttons are refreshed only after the new geometry is stored.
            d->autoBool.RefreshButtons();
            break;
        }
        case kArcBoolMode: {
            int folded = 0;
            // Polygons know no cut: the mode goes modulo 4 there.
            const int n = LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0) == AutoBool_cur::kPolygons ? 4 : 5;
            // With curves n is 5 and an entry of 4, "cut", stays 4; with polygons n is 4 and the
            // same entry becomes 0, "off".
            if (!LwFrame::FoldChoice(*iv, n, folded) || !Store(PrimOptTag(PrimOpt::kCurBoolean), folded)) return 0;
            break;
        }
        case kArcPolygon:
            // Store also fails when PolygonLink gives null, so the link cannot be switched while
            // the area is disabled.
            if (!Store(PolygonLink(*d), *iv != 0 ? 1 : 0)) return 0;
            tool.Dirty();
            break;
        case kArcMode:
            tool.ChangeMode(*iv);
            break;
        case kArcFreezeErr:
            if (!StoreDbl(OptItemTag(Opt::kFreezeErr), *dv)) return 0;
            if (Opt* opt = g_opt.Obj()) opt->FreezeErrFix(LwFrame::PixelSize());
            break;
        case kArcCenter: {
            // All three coordinates are tested before the conversion, so a centre with one bad
            // number is refused whole.
            if (!LwFrame::Storable3(dv)) return 0;
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            // The tool is dirtied before its origin moves, and only once the converted point is
            // known to exist. The origin takes host coordinates, hence w and not the entered dv.
            tool.DirtyRecur();
            tool.ToolCSysOriginModif(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kArcRadius:
            if (!LwFrame::Storable(*dv)) return 0;
            // The radius goes through the tool's ChangeRadius, not straight into its tag as the
            // angle does.
            tool.ChangeRadius(*dv);
            break;
        case kArcAngle:
            if (!StoreDbl(ArcSizeTag(tool, ArcToolSize::kAngle), *dv)) return 0;
            break;
        case kArcDepthType: {
            int folded = 0;
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !Store(DepthTypeTag(*d), folded)) return 0;
            break;
        }
        case kArcDepth:
            if (!StoreDbl(tool.DepthTagP(), *dv)) return 0;
            break;
        case kArcSpiral:
            // The last argument is false, so the tag is written without being dirtied; the entry
            // is first reduced to 0 or 1.
            if (!Store(ArcSizeTag(tool, ArcToolSize::kSpiral), *iv != 0 ? 1 : 0, false)) return 0;
            break;
        case kArcRadiusEnd:
            if (!StoreDbl(ArcSizeTag(tool, ArcToolSize::kRadiusEnd), *dv)) return 0;
            break;
        case kArcShowDim:
            if (!Store(ArcOptTag(ArcObjOpt::kShowDim), *iv, false)) return 0;
            break;
        case kArcShowAng:
            if (!Store(ArcOptTag(ArcObjOpt::kShowAng), *iv, false)) return 0;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

LwXPanel* PanelArc(void* inst)
{
    st_ArcData* d = static_cast<st_ArcData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kArcSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kArcBoolGeometry, "Boolean Geometry", "iChoice", "integer"},
        {kArcBoolMode, "Boolean Mode", "iChoice", "integer"},
        {kArcPolygon, "Polygon", "iBoolean", "integer"},
        {kArcMode, "Mode", "iChoice", "integer"},
        {kArcFreezeErr, "max freeze error", "distance", "distance"},
        {kArcCenter, "Center", "distance3", "distance3"},
        {kArcRadius, "Radius", "distance", "distance"},
        {kArcAngle, "Angle", "angle", "angle"},
        {kArcDepthType, "", "iChoice", "integer"},
        {kArcDepth, "Depth", "distance", "distance"},
        {kArcSpiral, "Spiral", "iBoolean", "integer"},
        {kArcRadiusEnd, "Radius End", "percent", "percent"},
        {kArcShowDim, "Show Dimension", "iBoolean", "integer"},
        {kArcShowAng, "Show Angle", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<15> tables(kRows);
    // The order of each list fixes the stored numbers. GetArc and SetArc test them, such as 0 for
    // "off" and "curves" or 1 for "3D", so a reordered list needs those tests changed too.
    static const char* geometries[] = {LWMakeString("curves"), LWMakeString("polygons"), nullptr};
    static const char* modes[] = {LWMakeString("off"), LWMakeString("add"), LWMakeString("sub"),
                                  LWMakeString("int"), LWMakeString("cut"), nullptr};
    static const char* kinds[] = {LWMakeString("3point"), LWMakeString("tangent"), LWMakeString("angle"), nullptr};
    static const char* depths[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    // The hints hold the lists as address words, so the lists are static while this array is
    // local.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kArcSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kArcBoolGeometry,
                                  LwFrame::HintWord(geometries),
                                  0,
                                  kLwXpStringList,
                                  kArcBoolMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpStringList,
                                  kArcMode,
                                  LwFrame::HintWord(kinds),
                                  0,
                                  kLwXpStringList,
                                  kArcDepthType,
                                  LwFrame::HintWord(depths),
                                  0,
                                  kLwXpDivider,
                                  kArcPolygon,
                                  kArcFreezeErr,
                                  kArcRadiusEnd,
                                  0,
                                  0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetArc, &SetArc, hints, d);
}
