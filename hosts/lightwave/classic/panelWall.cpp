// The Wall tool's form: its rows, get and set, and the Close and Delete last buttons.
#include <cmath>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/WallTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Presents a wall tool, the wall options, the active surface and the UV options as one form.
// GetWall hands out pointers to live values, or to two static buffers where the value must be
// computed or converted, and null for a row whose condition fails. SetWall repeats those
// conditions, checks or folds the value, stores it or calls the tool, and ends in
// LwFrame::Accepted. The buttons bypass both and depend on the record that PanelWall attaches to
// the form once it is created.
LwXPanelFuncs* xpanfWall = nullptr;

namespace {
// The form opened last, kept for ReleaseWallForm; the buttons work with the panel they are handed.
LwXPanel* panelWall = nullptr;

// Upper bound, exclusive, for the colour index in SetWall: 0 to 12 are accepted.
constexpr int kSketchColours = 13;

// Values Get hands out live until the next Get.
int g_intOut = 0;
double g_posOut[3] = {0.0, 0.0, 0.0};

int* IntOf(Tag* t) { return t ? t->IntM() : nullptr; }

// Null when the tag is missing or its value is not a DblCell, so callers can pass on an absent
// link without testing it first.
double* DblOf(Tag* t)
{
    DblCell* c = t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
    return c ? &c->ValueM() : nullptr;
}

// Gets the cell through IntDirt, where Store uses IntM; a missing tag or cell gives false and
// SetWall refuses the row.
bool StoreDirt(Tag* t, int v)
{
    int* cell = t ? t->IntDirt() : nullptr;
    if (!cell) return false;
    *cell = v;
    return true;
}

// Used for the three "Show" switches, which write through IntM and not through IntDirt.
bool Store(Tag* t, int v)
{
    int* cell = t ? t->IntM() : nullptr;
    if (!cell) return false;
    *cell = v;
    return true;
}

// The cell and the value are both checked before the tag is dirtied, so a refused NaN or infinity
// leaves the tag untouched.
bool StoreDblDirt(Tag* t, double v)
{
    double* cell = DblOf(t);
    if (!cell || !std::isfinite(v)) return false;
    t->Dirty();
    *cell = v;
    return true;
}

st_UV_OPTIONS* WallUV()
{
    OPTIONS* o = options.Obj();
    return o ? &o->wallUV : nullptr;
}

// The tool's width while it is bound to an option.
Tag* WidthLink(const NetTool& tool) { return tool.LinkedTag(NetTool::kWidthOpt); }
// Depth type 1 is "3D" in the form's list. In 2D the result is null, which makes GetWall return
// null for the height and SetWall refuse it.
Tag* HeightLink(const NetTool& tool) { return tool.DepthTypeValue() == 1 ? tool.DepthTagP() : nullptr; }

// Null without a tool or without an active handle; GetWall then has no position to show.
Hnd* Active(const st_WallPanData& d) { return d.tool ? d.tool->m_activeHnd.Obj() : nullptr; }
}  // namespace

void* GetWall(void* inst, std::uint32_t id)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    if (!d || !d->tool) return nullptr;
    st_UV_OPTIONS* uv = WallUV();
    switch (id) {
        case kWallSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kWallSurface:
            // The row shows an index while the active surface is known by name, so the name is
            // looked up on every read.
            return get_surfindex(get_active_surface_name());
        case kWallSideSurfaces:
            return IntOf(WallOptTag(WallObjOpt::kCustSurf));
        case kWallBoolMode:
            return IntOf(WallBoolModeTag());
        case kWallSide:
            return IntOf(d->tool->TagValueAt(NetTool::kSide));
        case kWallWidth: {
            // The link only decides whether the row exists; the number shown comes from the tool's
            // own kWidth tag.
            Tag* link = WidthLink(*d->tool);
            return link ? DblOf(d->tool->TagValueAt(NetTool::kWidth)) : nullptr;
        }
        case kWallDepthType:
            return IntOf(d->tool->TagValueAt(CsTool::kDepthType));
        case kWallHeight:
            return DblOf(HeightLink(*d->tool));
        case kWallLocked:
            // LockedValue returns a value, not an address, so it is copied into a static the form
            // can still read after the return.
            g_intOut = d->tool->LockedValue();
            return &g_intOut;
        case kWallAutoLock:
            return IntOf(OptItemTag(Opt::kAutoLock));
        case kWallPointIndex:
            // The cast only satisfies the form's untyped pointer; edits come back through SetWall
            // and ChangeIndex, and the same holds for distance and angle below.
            return const_cast<int*>(d->tool->ChainI_MP());
        case kWallPosition: {
            const Hnd* h = Active(*d);
            if (!h) return nullptr;
            const double p[3] = {h->m_pos.x, h->m_pos.y, h->m_pos.z};
            // The handle is kept in LightWave coordinates and the form shows UCS ones. SetWall
            // converts the other way, so the two must stay a pair.
            const double* ucs = d->tool->ConvHndPosLWtoUCS(p);
            if (!ucs) return nullptr;
            g_posOut[0] = ucs[0];
            g_posOut[1] = ucs[1];
            g_posOut[2] = ucs[2];
            return g_posOut;
        }
        case kWallDistance:
            return const_cast<double*>(d->tool->DistanceMP());
        case kWallAngle:
            return const_cast<double*>(d->tool->AngleMP());
        case kWallUVActive:
            return uv ? &uv->Active : nullptr;
        case kWallUVRealWorld:
            return uv && uv->Active ? &uv->RealWorld : nullptr;
        case kWallUVSizeU:
            // The sizes need both switches on, as in SetWall; changing one condition means
            // changing the other.
            return uv && uv->Active && uv->RealWorld ? &uv->SizeU : nullptr;
        case kWallUVSizeV:
            return uv && uv->Active && uv->RealWorld ? &uv->SizeV : nullptr;
        case kWallShowId:
            return IntOf(WallOptTag(WallObjOpt::kShowId));
        case kWallShowDist:
            return IntOf(WallOptTag(WallObjOpt::kShowDist));
        case kWallShowAng:
            return IntOf(WallOptTag(WallObjOpt::kShowAng));
        default:
            return nullptr;
    }
}

// Each case returns 0 on refusal, so Accepted at the end runs only for a value that was taken.
// value is read as int or double according to the row, which must match the data type given in
// PanelWall's table.
int SetWall(void* inst, std::uint32_t id, void* value)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    if (!d || !d->tool || !value) return 0;
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    st_UV_OPTIONS* uv = WallUV();
    int folded = 0;
    switch (id) {
        case kWallSketchColor:
            // The range test stands first in the chain, so a bad index never reaches the option.
            if (*iv < 0 || *iv >= kSketchColours || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            SaveOptions(options, g_opt);
            break;
        case kWallSurface:
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            // The index is turned back into a name, the reverse of the read in GetWall; the bound
            // above keeps it inside the current surface list.
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kWallSideSurfaces:
            // Any non-zero value is stored as 1.
            if (!StoreDirt(WallOptTag(WallObjOpt::kCustSurf), *iv != 0 ? 1 : 0)) return 0;
            break;
        case kWallBoolMode:
            // Folding lets the choice wrap around: -1 becomes 3 ("cut") and 4 becomes 0 ("off").
            if (!LwFrame::FoldChoice(*iv, 4, folded) || !StoreDirt(WallBoolModeTag(), folded)) return 0;
            break;
        case kWallSide:
            if (!LwFrame::FoldChoice(*iv, 3, folded) || !StoreDirt(d->tool->TagValueAt(NetTool::kSide), folded))
                return 0;
            // Called after the store so that the width handle is refreshed with the new side in
            // place.
            d->tool->RefreshWidthHnd();
            break;
        case kWallWidth:
            // A width has no sign: -0.2 is stored as 0.2. While the width is not bound to an
            // option the row is refused.
            if (!WidthLink(*d->tool) || !StoreDblDirt(d->tool->TagValueAt(NetTool::kWidth), std::fabs(*dv))) return 0;
            break;
        case kWallDepthType:
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(d->tool->TagValueAt(CsTool::kDepthType), folded))
                return 0;
            break;
        case kWallHeight:
            // Unlike the width, the height keeps its sign. In 2D the link is null and StoreDblDirt
            // returns false.
            if (!StoreDblDirt(HeightLink(*d->tool), *dv)) return 0;
            break;
        case kWallLocked:
            // The value handed in is not read; the tool switches its own state.
            d->tool->LockUnLock();
            break;
        case kWallAutoLock:
            if (!StoreDirt(OptItemTag(Opt::kAutoLock), *iv != 0 ? 1 : 0)) return 0;
            break;
        case kWallPointIndex:
            d->tool->ChangeIndex(*iv);
            break;
        case kWallPosition: {
            if (!LwFrame::Storable3(dv)) return 0;
            // The typed point is in UCS coordinates and ChangePos gets LightWave ones; without a
            // conversion the row is refused and the handle stays put.
            const double* w = d->tool->ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            d->tool->ChangePos(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kWallDistance:
            // Numbers that cannot be stored are stopped here, before the tool works with them.
            if (!LwFrame::Storable(*dv)) return 0;
            d->tool->ChangeDistance(*dv);
            break;
        case kWallAngle:
            if (!LwFrame::Storable(*dv)) return 0;
            d->tool->ChangeAngle(*dv);
            break;
        case kWallUVActive:
            if (!uv) return 0;
            uv->Active = *iv;
            break;
        case kWallUVRealWorld:
            // Checked again although GetWall already withholds the row, so the switch cannot
            // change while "Make UV Map" is off.
            if (!uv || !uv->Active) return 0;
            uv->RealWorld = *iv;
            break;
        case kWallUVSizeU:
        case kWallUVSizeV:
            // A negative size is stored as 0, in the value handed in too.
            if (!uv || !uv->Active || !uv->RealWorld || !LwFrame::Storable(*dv)) return 0;
            if (*dv < 0.0) *dv = 0.0;
            (id == kWallUVSizeU ? uv->SizeU : uv->SizeV) = *dv;
            break;
        case kWallShowId:
            // Stored as typed, without the folding to 0 or 1 that "Side Surfaces" and "Auto Lock"
            // get.
            if (!Store(WallOptTag(WallObjOpt::kShowId), *iv)) return 0;
            break;
        case kWallShowDist:
            if (!Store(WallOptTag(WallObjOpt::kShowDist), *iv)) return 0;
            break;
        case kWallShowAng:
            if (!Store(WallOptTag(WallObjOpt::kShowAng), *iv)) return 0;
            break;
        default:
            return 0;
    }
    // The tool is passed along here, so Accepted can act on it as well as on the record's two
    // fields.
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Both buttons find the record in the user data of "Delete last".
void BtnWallCloseClickFunc(LwXPanel* panel, std::uint32_t)
{
    // The lookup uses the id of "Delete last" even though "Close" was pressed, because PanelWall
    // stores the record only there.
    st_WallPanData* d = static_cast<st_WallPanData*>(LwFrame::FormData(xpanfWall, panel, kWallDeleteLast));
    if (!d || !d->tool) return;
    d->tool->Close();
    d->test = kLwTestUpdate;
}

void BtnWallUndoClickFunc(LwXPanel* panel, std::uint32_t)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(LwFrame::FormData(xpanfWall, panel, kWallDeleteLast));
    if (!d || !d->tool) return;
    d->tool->DeleteLast();
    d->test = kLwTestUpdate;
}

// Uses the same control id as the setData call in PanelWall; the two have to change together.
void ReleaseWallForm() { LwFrame::ClearForm(xpanfWall, panelWall, kWallDeleteLast); }

LwXPanel* PanelWall(void* inst)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kWallSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kWallSurface, "Surface", "iPopChoice", "integer"},
        {kWallSideSurfaces, "Side Surfaces", "iBoolean", "integer"},
        {kWallBoolMode, "Polygon Boolean", "iChoice", "integer"},
        {kWallSide, "Side", "iChoice", "integer"},
        {kWallWidth, "Width", "distance", "distance"},
        {kWallDepthType, "", "iChoice", "integer"},
        {kWallHeight, "Height", "distance", "distance"},
        {kWallLocked, "Locked", "iBoolean", "integer"},
        {kWallAutoLock, "Auto Lock", "iBoolean", "integer"},
        {kWallClose, "Close", "vButton", "vButton"},
        {kWallDeleteLast, "Delete last", "vButton", "vButton"},
        {kWallPointIndex, "Point Index", "integer", "integer"},
        {kWallPosition, "Position", "distance3", "distance3"},
        {kWallDistance, "Distance", "distance", "distance"},
        {kWallAngle, "Angle", "angle", "angle"},
        {kWallUVActive, "Make UV Map", "iBoolean", "integer"},
        {kWallUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kWallUVSizeU, "U Size", "distance", "distance"},
        {kWallUVSizeV, "V Size", "distance", "distance"},
        {kWallShowId, "Show Point Index", "iBoolean", "integer"},
        {kWallShowDist, "Show Distance", "iBoolean", "integer"},
        {kWallShowAng, "Show Angle", "iBoolean", "integer"},
    };
    // The 23 is the number of rows above and has to follow when a row is added or removed.
    static const LwFrame::FormTables<23> tables(kRows);
    // The position of each string is the number stored for it. SetWall folds over 4 modes, 2
    // dimensions and 3 sides, so a new entry in one of these lists needs the matching count
    // changed there.
    static const char* modes[] = {LWMakeString("off"), LWMakeString("add"), LWMakeString("sub"), LWMakeString("cut"),
                                  nullptr};
    static const char* dims[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    static const char* sides[] = {LWMakeString("left"), LWMakeString("right"), LWMakeString("center"), nullptr};
    // The surface list is given as two functions, not as fixed strings. They are the ones SetWall
    // uses to check an index and to turn it into a name, so both sides count surfaces alike.
    const LwXPanelHint hints[] = {kLwXpPopFuncs,
                                  kWallSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpButton,
                                  kWallClose,
                                  LwFrame::HintWord(&BtnWallCloseClickFunc),
                                  kLwXpButton,
                                  kWallDeleteLast,
                                  LwFrame::HintWord(&BtnWallUndoClickFunc),
                                  kLwXpStringList,
                                  kWallSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kWallBoolMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpStringList,
                                  kWallDepthType,
                                  LwFrame::HintWord(dims),
                                  0,
                                  kLwXpStringList,
                                  kWallSide,
                                  LwFrame::HintWord(sides),
                                  0,
                                  kLwXpDivider,
                                  kWallBoolMode,
                                  kWallHeight,
                                  kWallDeleteLast,
                                  kWallAngle,
                                  kWallUVSizeV,
                                  0,
                                  0};
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetWall, &SetWall, hints, d, &xpanfWall);
    // Without this record both button handlers return at once. It can be attached only after
    // CreateForm, which supplies the panel and fills xpanfWall.
    if (panel && xpanfWall && xpanfWall->setData) xpanfWall->setData(panel, kWallDeleteLast, d);
    // Also assigned when creation failed, so a null replaces the earlier panel.
    panelWall = panel;
    return panel;
}
