// The profile tool's form: its rows, get and set, and its three buttons.
#include <cmath>

#include "core/foundation/Language.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/ProfileTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using namespace form_cells;
using D = st_ProfileData;

// Function table and panel of the current form. PanelProfile fills both and ReleaseProfileForm
// nulls both; in between, RefreshView uses the pair and ButtonRecord needs the table to reach a
// button's user data.
LwXPanelFuncs* xpanfProfile = nullptr;
LwXPanel* panelProfile = nullptr;
// The controls whose user data is the record.
constexpr std::uint32_t kButtonData[] = {kProfRot90, kProfFlipH, kProfFlipV, 0x801B};
// Values Get hands out live until the next Get.
double g_pivotOut = 0.0;
// Shared by the shape and library rows, so reading one replaces the number handed out for the
// other.
int g_viewOut = 0;

// Index 0 is "polygons" in the geometries list of PanelProfile and 1 is "nurbs". The freeze error
// and the first two UV rows depend on this.
bool Polygons() { return LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) == 0; }

// Finds the pivot cell inside its option tag. A tag without a value, or with another kind of cell,
// ends in null because the dynamic_cast fails. The result points at the live number, so a writer
// has to mark the tag dirty itself, as SetProfile does.
Vec2<double>* Pivot()
{
    Tag* t = ProfilePivotTag();
    Vec2DCell* c = t ? dynamic_cast<Vec2DCell*>(t->Value()) : nullptr;
    return c ? &c->ValueM() : nullptr;
}

// The library's current view record, null without one.
st_LIB_OPTIONS* View(const D& d) { return d.library ? d.library->m_current : nullptr; }

// The sweep mode sits in a tag of the tool, not in the options: 0 is "Diameter" and 1 is "Angle",
// the order of the modes list.
Tag* ModeTag(const D& d) { return d.tool ? d.tool->TagValueAt(ProfileTool::kMode) : nullptr; }

// The selected profile handle's radius or angle cell.
double* HandleValue(const D& d, int position)
{
    // Without a tool or a pick there is no cell to point at, and the null goes back to the host
    // through GetProfile.
    ProfileHPick* pick = d.tool ? d.tool->ProfileHPickP() : nullptr;
    return pick ? DblOf(pick->TagValueAt(position)) : nullptr;
}

// A sweep mode set from a handle row: "Mode" dirtied and stored, the tool refreshed.
bool SetMode(D& d, int mode)
{
    // The refresh follows only a stored mode. d.tool is used without a test below, so callers
    // check it first, as SetProfile and BtnRot90Profile do.
    if (!StoreDirt(ModeTag(d), mode)) return false;
    d.tool->DirtyRecur();
    d.tool->Refresh();
    return true;
}

// Makes the host read the form again after a change that touches other rows. It does nothing while
// there is no panel or no refresh function.
void RefreshView()
{
    if (panelProfile && xpanfProfile && xpanfProfile->viewRefresh) xpanfProfile->viewRefresh(panelProfile);
}

// Gets the record from the user data of the pressed button, so it depends on PanelProfile having
// attached the record to that control and on xpanfProfile still being set.
D* ButtonRecord(LwXPanel* panel, std::uint32_t cid)
{
    return static_cast<D*>(LwFrame::FormData(xpanfProfile, panel, cid));
}
}  // namespace

// Hands the host a pointer to one control's value, or null when the row has none at the moment.
// Many of the pointers lead straight into the options, so the host sees the live value; the pivot
// and the shape and library indexes go through file-level copies instead.
void* GetProfile(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    st_UV_OPTIONS& uv = o->profileUV;
    const st_LIB_OPTIONS* view = View(*d);
    switch (id) {
        case kProfSurface:
            return get_surfindex(get_active_surface_name());
        case kProfMode:
            return IntOf(ModeTag(*d));
        case kProfDiameter:
            return HandleValue(*d, ProfileHPick::kRadius);
        case kProfAngle:
            return HandleValue(*d, ProfileHPick::kAngle);
        case kProfGeometry:
            return IntOf(OptItemTag(Opt::kPolygonsNurbs));
        case kProfRailDivisions:
            return &o->railDivisions;
        case kProfFreezeError: {
            const LwEvent* ev = LwFrame::SceneEvent();
            // The conditional operator binds more loosely than &&, so all three tests must hold
            // before the address is handed out: polygon geometry, a scene event and a viewport in
            // that event.
            return Polygons() && ev && ev->viewport.Obj() ? &o->profileShapeFreezeError : nullptr;
        }
        case kProfKeepCurves:
            return &o->profileKeepCurves;
        case kProfPivotX:
        case kProfPivotY: {
            const Vec2<double>* p = Pivot();
            if (!p) return nullptr;
            // X and Y share one output number, so a read of Y replaces what was handed out for X.
            g_pivotOut = id == kProfPivotX ? p->x : p->y;
            return &g_pivotOut;
        }
        case kProfLibType:
            return &o->profileLibraryType;
        case kProfShape:
            if (!view) return nullptr;
            g_viewOut = view->file;
            return &g_viewOut;
        case kProfLibrary:
            if (!view) return nullptr;
            g_viewOut = view->folder;
            return &g_viewOut;
        case kProfPreviewRows:
            // A kind of -1 gives the row no value. view is a pointer to const here, so the address
            // is taken through the library's own pointer, which names the same record.
            return view && view->kind != -1 ? &d->library->m_current->rows : nullptr;
        case kProfUVActive:
            return Polygons() ? &uv.Active : nullptr;
        case kProfUVRealWorld:
            // The UV rows form a chain: this switch has a value only while UV mapping is active,
            // and the sizes need both switches on.
            return Polygons() && uv.Active ? &uv.RealWorld : nullptr;
        case kProfUVSizeU:
            // The same pair of switches that SetProfile demands before it stores a size.
            return uv.Active && uv.RealWorld ? &uv.SizeU : nullptr;
        case kProfUVSizeV:
            return uv.Active && uv.RealWorld ? &uv.SizeV : nullptr;
        case kProfShowHandles:
            return &o->profileShowHandles;
        case kProfShowDim:
            // With the handles switched off the row has no value, but the stored setting is kept
            // and shows again when they return.
            return o->profileShowHandles ? &o->profileShowDimensions : nullptr;
        default:
            return nullptr;
    }
}

// Takes one value from the form. A refused value returns 0; a case that ends in break reaches
// Accepted, which gets the tool and the record's test and dirty fields. iv and dv view the same
// memory and the id tells which type applies. Some cases correct the number in place, so the
// caller's value changes too.
int SetProfile(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o || !value) return 0;
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    st_UV_OPTIONS& uv = o->profileUV;
    int folded = 0;
    switch (id) {
        case kProfSurface:
            // The count is asked for at the moment of the set: with 3 surfaces, 0 to 2 pass and 3
            // is refused.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kProfMode:
            // The 2 is the length of the modes list. What gets stored is the folded choice, not
            // the raw number from the host.
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(ModeTag(*d), folded)) return 0;
            break;
        case kProfDiameter:
        case kProfAngle:
            // Entering a diameter or an angle also switches the sweep mode to that row, 0 or 1.
            // The number is tested first, so a bad one leaves the mode alone, and SetValues runs
            // only after the mode has been stored.
            if (!LwFrame::Storable(*dv) || !SetMode(*d, id == kProfDiameter ? 0 : 1)) return 0;
            d->tool->SetValues(*dv);
            break;
        case kProfGeometry:
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(OptItemTag(Opt::kPolygonsNurbs), folded)) return 0;
            break;
        case kProfRailDivisions:
            // Stored within 1 to the build's limit, in the value handed in too.
            if (*iv < 1) *iv = 1;
            if (*iv > kProfMaxRailDivisions) *iv = kProfMaxRailDivisions;
            o->railDivisions = *iv;
            break;
        case kProfFreezeError: {
            if (!LwFrame::Storable(*dv)) return 0;
            // A floor, not a refusal: a smaller error is raised to this minimum, in the number
            // handed in as well.
            const double least = ProfileMinFreezeError();
            if (*dv < least) *dv = least;
            o->profileShapeFreezeError = *dv;
            break;
        }
        case kProfKeepCurves:
            o->profileKeepCurves = *iv != 0 ? 1 : 0;
            break;
        case kProfPivotX:
        case kProfPivotY: {
            Vec2<double>* p = Pivot();
            if (!p || !LwFrame::Storable(*dv)) return 0;
            // Pivot() gives a cell only when this tag exists, so the second lookup is used without
            // a test. The call is needed because the write below goes through a plain pointer,
            // which marks nothing by itself.
            ProfilePivotTag()->Dirty();
            (id == kProfPivotX ? p->x : p->y) = *dv;
            break;
        }
        case kProfLibType:
            if (!LwFrame::FoldChoice(*iv, 2, folded)) return 0;
            o->profileLibraryType = folded;
            // The chosen type is kept in the options even when the tool has no library to switch.
            if (d->library) d->library->ChangeLibIndex_LOCK(folded, true);
            // Other rows read the library's current view, so the whole form is refreshed and not
            // just this control.
            RefreshView();
            break;
        // The thumbnail has no value to store, but a set on it still runs the closing step.
        case kProfThumbnail:
            break;
        case kProfShape: {
            st_LIB_OPTIONS* view = View(*d);
            if (view && *iv >= 0 && *iv < d->library->PresetCount()) view->file = *iv;
            if (!d->library || !StoreDirt(d->library->TagValueAt(BShapeLibrary::kFileIndex), *iv)) return 0;
            break;
        }
        case kProfLibrary:
            if (!d->library) return 0;
            d->library->ChangeDirIndex_LOCK(*iv);
            if (!StoreDirt(d->library->TagValueAt(BShapeLibrary::kDirIndex), *iv)) return 0;
            break;
        case kProfPreviewRows: {
            st_LIB_OPTIONS* view = View(*d);
            if (!view) return 0;
            // Zero and negative counts become 1 instead of being refused, and the caller's number
            // is corrected too.
            if (*iv < 1) *iv = 1;
            view->rows = *iv;
            break;
        }
        case kProfUVActive:
            uv.Active = *iv != 0 ? 1 : 0;
            break;
        case kProfUVRealWorld:
            // Refused while mapping is off, in step with GetProfile. Switching mapping off leaves
            // this setting as it was, so it comes back unchanged.
            if (!uv.Active) return 0;
            uv.RealWorld = *iv != 0 ? 1 : 0;
            break;
        case kProfUVSizeU:
        case kProfUVSizeV:
            if (!uv.Active || !uv.RealWorld || !LwFrame::Storable(*dv)) return 0;
            // A negative size is stored as 0, for example -2.5 becomes 0.0; a number that fails
            // Storable has already been refused above.
            if (*dv < 0.0) *dv = 0.0;
            (id == kProfUVSizeU ? uv.SizeU : uv.SizeV) = *dv;
            break;
        case kProfShowHandles:
            o->profileShowHandles = *iv != 0 ? 1 : 0;
            break;
        case kProfShowDim:
            o->profileShowDimensions = *iv != 0 ? 1 : 0;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Cuts the link between the form and the record. The buttons' user data is cleared first, because
// that takes the panel and the function table, which are forgotten right after. From then on
// RefreshView does nothing.
void ReleaseProfileForm()
{
    if (panelProfile && xpanfProfile && xpanfProfile->setData)
        for (std::uint32_t cid : kButtonData) xpanfProfile->setData(panelProfile, cid, nullptr);
    panelProfile = nullptr;
    xpanfProfile = nullptr;
}

// Adds pi/2 radians, the 90 degrees of the button's label, to the profile's values. The offset is
// an angle, so the tool is put in angle mode first and the offset is left out if that fails. The
// update is requested in both cases.
void BtnRot90Profile(LwXPanel* panel, std::uint32_t cid)
{
    D* d = ButtonRecord(panel, cid);
    if (!d || !d->tool) return;
    if (SetMode(*d, ProfileTool::kModeAngle)) d->tool->OffsetValues(1.5707963267948966);
    d->test = kLwTestUpdate;
}

// Toggles a flag in the record, so a second press restores the first state. The tool is not used,
// which is why its pointer is not tested; the request in test asks for the update.
void BtnHorizontalFlipProfile(LwXPanel* panel, std::uint32_t cid)
{
    D* d = ButtonRecord(panel, cid);
    if (!d) return;
    d->flipH = d->flipH ? 0 : 1;
    d->test = kLwTestUpdate;
}

// Works like the horizontal flip but on its own flag, so both can be on together.
void BtnVerticalFlipProfile(LwXPanel* panel, std::uint32_t cid)
{
    D* d = ButtonRecord(panel, cid);
    if (!d) return;
    d->flipV = d->flipV ? 0 : 1;
    d->test = kLwTestUpdate;
}

// Builds the form and ties it to the record. The tool's library goes to glv.lib before CreateForm,
// since the drawing and pop-up functions named in the hints work from it; the record is attached
// to the buttons afterwards, because that needs the finished panel. A null record gives no form.
LwXPanel* PanelProfile(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kProfSurface, "Surface", "iPopChoice", "integer"},
        {kProfMode, "Mode", "iChoice", "integer"},
        {kProfDiameter, "Diameter <shift>", "distance", "distance"},
        {kProfAngle, "Angle <shift>", "angle", "angle"},
        {kProfRot90, "Rotate 90", "vButton", "vButton"},
        {kProfGeometry, "Geometry Type", "iChoice", "integer"},
        {kProfRailDivisions, "Rail Divisions", "integer", "integer"},
        {kProfFreezeError, "shape freeze error", "distance", "distance"},
        {kProfKeepCurves, "Keep Curves", "iBoolean", "integer"},
        {kProfPivotX, "Pivot X", "percent", "percent"},
        {kProfPivotY, "Pivot Y", "percent", "percent"},
        {kProfFlipH, "Flip Horizontal", "vButton", "vButton"},
        {kProfFlipV, "Flip Vertical", "vButton", "vButton"},
        {kProfLibType, "Lib Type", "iChoice", "integer"},
        {kProfThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kProfShape, "Shape", "iPopChoice", "integer"},
        {kProfLibrary, "Library", "iPopChoice", "integer"},
        {kProfPreviewRows, "preview rows", "integer", "integer"},
        {kProfUVActive, "Make UV Map", "iBoolean", "integer"},
        {kProfUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kProfUVSizeU, "U Size", "distance", "distance"},
        {kProfUVSizeV, "V Size", "distance", "distance"},
        {kProfShowHandles, "Show Handles", "iBoolean", "integer"},
        {kProfShowDim, "Show Dimensions", "iBoolean", "integer"},
    };
    // The 24 is the number of rows above and has to change along with them.
    static const LwFrame::FormTables<24> tables(kRows);
    // The hints carry the address of this array, and the null entry marks its end. The order fixes
    // the stored number, so "polygons" must stay first for Polygons() to hold.
    static const char* geometries[] = {LWMakeString("polygons"), LWMakeString("nurbs"), nullptr};
    static const char* libTypes[] = {LWMakeString("LIB1D"), LWMakeString("LIB2D"), nullptr};
    static const char* modes[] = {LWMakeString("Diameter"), LWMakeString("Angle"), nullptr};
    static const char* handleModes[] = {LWMakeString("All"), LWMakeString("Start-End"), nullptr};
    // The thumbnail, pop-ups and buttons read the tool's library.
    glv.lib = d->library;
    // Groups of words, where a code is followed by the control it applies to and then by its data.
    // HintWord turns the addresses of functions and lists into such words, and the last 0 ends the
    // list.
    const LwXPanelHint hints[] = {
        kLwXpPopFuncs, kProfSurface, LwFrame::HintWord(&get_surfcount), LwFrame::HintWord(&get_surfname),
        kLwXpStringList, kProfGeometry, LwFrame::HintWord(geometries), 0, kLwXpStringList, kProfLibType,
        LwFrame::HintWord(libTypes), 0, kLwXpStringList, kProfMode, LwFrame::HintWord(modes), 0, kLwXpStringList,
        kProfHandleMode, LwFrame::HintWord(handleModes), 0, kLwXpButton, kProfRot90,
        LwFrame::HintWord(&BtnRot90Profile), kLwXpButton, kProfFlipH, LwFrame::HintWord(&BtnHorizontalFlipProfile),
        kLwXpButton, kProfFlipV, LwFrame::HintWord(&BtnVerticalFlipProfile), kLwXpDrawFunc, kProfThumbnail,
        LwFrame::HintWord(&DrawFunc_libthumb_F), kLwXpZoomFunc, kProfThumbnail, LwFrame::HintWord(&ZoomFunc_libthumb_F),
        0, kLwXpDrawnStyle, kProfThumbnail, 0,
        // The host reads the word as a sign-extended int.
        0xFFFFFFFF80000008ull, kLwXpPopFuncs, kProfShape, LwFrame::HintWord(&PopCnt_preset_F),
        LwFrame::HintWord(&PopFnc_preset_F), kLwXpPopFuncs, kProfLibrary, LwFrame::HintWord(&PopCnt_dir_F),
        LwFrame::HintWord(&PopFnc_dir_F), kLwXpDivider, kProfPreviewRows, kProfRot90, kProfKeepCurves, kProfFlipV,
        kProfUVSizeV, 0, 0};
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetProfile, &SetProfile, hints, d, &xpanfProfile);
    // Without this step ButtonRecord would find no record for the buttons.
    if (panel && xpanfProfile && xpanfProfile->setData)
        for (std::uint32_t cid : kButtonData) xpanfProfile->setData(panel, cid, d);
    // Stored even when null, so that RefreshView does not use the panel of an earlier form.
    panelProfile = panel;
    return panel;
}
