// The window and door tool's form: its rows, get and set, and the quarter-turn button.
#include "core/foundation/Language.h"
#include "core/foundation/Log.h"
#include "core/library/Shape3D.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_WinDoorTool.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Ties the host's form for the window and door tool to the settings behind it. PanelWinDoor builds
// the form; afterwards the host reads rows through GetWinDoorPanel and writes them through
// SetWinDoorPanel, both keyed by the same row ids. Most values live in the shared options record,
// several of them once per layer, while width, height and center come from the tool's rectangle.
// Changes of layer also refresh the glv globals, so that the library callbacks work on the current
// layer's library. The quarter-turn button finds its data through the control itself and does not
// pass through Set.
LwXPanelFuncs* xpanfWinDoor = nullptr;

namespace {
using namespace form_cells;
using D = st_WinDoorData;

LwXPanel* panelWinDoor = nullptr;
// Values Get hands out live until the next Get.
int g_intOut = 0;
// The converted center is copied here because Get returns a pointer, and a local array would be
// gone when the host reads it.
double g_posOut[3] = {0, 0, 0};

bool LayersOn(const OPTIONS& o) { return o.winDoorEnableLayers != 0; }
// RefreshWindoorPanelShapeLibrary sets entry 0 to 1, so after a refresh the base layer counts as
// active whatever was stored there.
bool LayerActive(const OPTIONS& o) { return o.winDoorLayerActive[WinDoorLayer()] != 0; }

// The current layer's library view record, null without one.
st_LIB_OPTIONS* View(D& d)
{
    CShapeLibrary* library = WinDoorCurrentLibrary(d);
    return library ? library->m_current : nullptr;
}

// Whether the current layer's shape is a "front" shape (not "front-back"): only those take an
// offset.
bool FrontShape(D& d)
{
    CShapeLibrary* library = WinDoorCurrentLibrary(d);
    const int n = library ? library->PresetCount() : 0;
    // An empty library has no shape to ask about, and n = 0 would make the modulo below divide by
    // zero.
    if (n <= 0) return false;
    const int v = library->CurPreset();
    // The double modulo brings a stored index into 0..n-1 even when it is negative: with n = 5, -1
    // gives 4 and 7 gives 2.
    if (!library->IsPresetValid(((v % n) + n) % n)) return false;
    const Shape3D* shape = library->ShapeM();
    return shape && shape->m_loaded && shape->m_variant == 0;
}

// Hands out the address of the size's own value, so the host reads the live number; null when the
// tool has no size yet, which leaves the row without a value.
double* SizeCell(const RectTool& tool, int position)
{
    RectToolSize* size = tool.SizeP();
    return size ? DblOf(size->TagValueAt(position)) : nullptr;
}
}  // namespace

// Points the shared glv globals at this form's library. It runs before the form is created and
// again after each edit that changes the layer or its active state.
void RefreshWindoorPanelShapeLibrary(st_WinDoorData& d)
{
    OPTIONS* o = options.Obj();
    if (!o) return;
    // Must come before the LayerActive test below: with layer 0 current, the library is then
    // looked up even if the stored flag was 0.
    o->winDoorLayerActive[0] = 1;
    glv.xpanf = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    glv.lib = LayerActive(*o) ? WinDoorCurrentLibrary(d) : nullptr;
    // The remaining library slots are cleared so that a value set for another form is not used
    // with this one.
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
}

// Null tells the host that the row has no value at present. Rows that depend on another setting
// use this, and Set refuses several of them under the same condition.
void* GetWinDoorPanel(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    RectTool& tool = *d->tool;
    st_UV_OPTIONS& uv = o->wallUV;
    const int layer = WinDoorLayer();
    switch (id) {
        case kWdShapeInstances:
            return &o->shapeInstances;
        case kWdDrillMode:
            return &o->winDoorDrillMode;
        case kWdDepth:
            // Mode 2 is "user", the third entry of the drill list in PanelWinDoor; with "off" or
            // "auto" the depth row has no value.
            return o->winDoorDrillMode == 2 ? &o->winDoorDepth : nullptr;
        case kWdGrid:
            return &o->snapOptions.snapGridMode;
        case kWdGridValue:
            return o->snapOptions.snapGridMode != 0 ? &o->snapOptions.snapGridValue : nullptr;
        case kWdEnableLayers:
            return &o->winDoorEnableLayers;
        case kWdLayers:
            if (!LayersOn(*o)) return nullptr;
            // The layer number is a local here, so it goes through the shared static. Shape and
            // Library use the same one, so a caller has to read one answer before asking for the
            // next.
            g_intOut = layer;
            return &g_intOut;
        case kWdActiveLayer:
            return LayersOn(*o) ? &o->winDoorLayerActive[layer] : nullptr;
        case kWdLibType:
            return LayerActive(*o) ? &o->winDoorLayerLibraryType[layer] : nullptr;
        case kWdOffset:
            // Needs both an active layer and a front shape, so choosing a "front-back" shape
            // empties this row while the stored offset stays.
            return LayerActive(*o) && FrontShape(*d) ? &o->winDoorOffset[layer] : nullptr;
        case kWdShape: {
            const st_LIB_OPTIONS* view = View(*d);
            if (!view) return nullptr;
            g_intOut = view->file;
            return &g_intOut;
        }
        case kWdLibrary: {
            const st_LIB_OPTIONS* view = View(*d);
            if (!view) return nullptr;
            g_intOut = view->folder;
            return &g_intOut;
        }
        case kWdPreviewRows: {
            st_LIB_OPTIONS* view = View(*d);
            return view ? &view->rows : nullptr;
        }
        case kWdWidth:
            return SizeCell(tool, RectToolSize::kX);
        case kWdHeight:
            return SizeCell(tool, RectToolSize::kY);
        case kWdCenter: {
            const OriginHnd* h = tool.m_originHnd.Obj();
            // The handle's position is kept in host coordinates but shown in the user coordinate
            // system; Set converts the other way. Passing the address of x treats the position as
            // three doubles in a row.
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            for (int k = 0; k < 3; ++k) g_posOut[k] = p[k];
            return g_posOut;
        }
        case kWdUVActive:
            return &uv.Active;
        case kWdUVRealWorld:
            return uv.Active ? &uv.RealWorld : nullptr;
        case kWdUVSizeU:
            // The sizes have a value only with the UV map and its real-world option both on; Set
            // checks the same pair.
            return uv.Active && uv.RealWorld ? &uv.SizeU : nullptr;
        case kWdUVSizeV:
            return uv.Active && uv.RealWorld ? &uv.SizeV : nullptr;
        case kWdShowDim:
            return &o->winDoorShowDimension;
        default:
            return nullptr;
    }
}

// Returns 0 when an edit is refused. The cases that break out of the switch share the call to
// Accepted at the end, so a new row should return 0 before storing anything it rejects.
int SetWinDoorPanel(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o || !value) return 0;
    RectTool& tool = *d->tool;
    // Both pointers look at the same buffer. A case may read only the one that matches its row's
    // data type in kRows: "integer" through iv, "distance" and "distance3" through dv.
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    st_UV_OPTIONS& uv = o->wallUV;
    const int layer = WinDoorLayer();
    int folded = 0;
    switch (id) {
        case kWdShapeInstances:
            // The second argument is the number of entries in the row's string list, here
            // "polygons" and "instances". A list that grows needs its count raised here too.
            if (!LwFrame::FoldChoice(*iv, 2, folded)) return 0;
            o->shapeInstances = folded;
            break;
        case kWdDrillMode:
            if (!LwFrame::FoldChoice(*iv, 3, folded)) return 0;
            o->winDoorDrillMode = folded;
            break;
        case kWdDepth:
            if (o->winDoorDrillMode != 2 || !LwFrame::Storable(*dv)) return 0;
            o->winDoorDepth = *dv;
            break;
        case kWdGrid:
            if (!LwFrame::FoldChoice(*iv, 3, folded)) return 0;
            o->snapOptions.snapGridMode = folded;
            break;
        case kWdGridValue:
            if (!LwFrame::Storable(*dv)) return 0;
            o->snapOptions.snapGridValue = *dv;
            break;
        case kWdEnableLayers:
            o->winDoorEnableLayers = *iv != 0 ? 1 : 0;
            // Without layers only the base layer may remain in play, so the current layer goes
            // back to 0 and the other two are switched off before the refresh looks up the
            // library.
            if (!o->winDoorEnableLayers) {
                o->winDoorLayer = 0;
                o->winDoorLayerActive[1] = 0;
                o->winDoorLayerActive[2] = 0;
            }
            RefreshWindoorPanelShapeLibrary(*d);
            break;
        case kWdLayers:
            if (!LwFrame::FoldChoice(*iv, kWinDoorLayers, folded)) return 0;
            // Stored before the refresh, which works on the current layer.
            o->winDoorLayer = folded;
            RefreshWindoorPanelShapeLibrary(*d);
            break;
        case kWdActiveLayer:
            // For layer 0 a cleared flag does not last: the refresh on the next line sets it to 1
            // again.
            o->winDoorLayerActive[layer] = *iv != 0 ? 1 : 0;
            RefreshWindoorPanelShapeLibrary(*d);
            break;
        case kWdLibType: {
            if (!LwFrame::FoldChoice(*iv, 2, folded)) return 0;
            // The choice is remembered per layer even when no library exists yet; an existing
            // library is switched to the same index.
            o->winDoorLayerLibraryType[layer] = folded;
            // The answer 2 redraws the form once.
            if (CShapeLibrary* library = WinDoorCurrentLibrary(*d)) library->ChangeLibIndex_LOCK(folded, true);
            break;
        }
        case kWdOffset:
            if (!LwFrame::Storable(*dv)) return 0;
            o->winDoorOffset[layer] = *dv;
            break;
        case kWdThumbnail:
            return 0;
        case kWdShape: {
            CShapeLibrary* library = WinDoorCurrentLibrary(*d);
            if (!library) return 0;
            st_LIB_OPTIONS* view = library->m_current;
            // The view record takes just an index that names a shape: with 5 presets, 0 to 4.
            if (view && *iv >= 0 && *iv < library->PresetCount()) view->file = *iv;
            if (!StoreDirt(library->TagValueAt(BShapeLibrary::kFileIndex), *iv)) return 0;
            break;
        }
        case kWdLibrary: {
            CShapeLibrary* library = WinDoorCurrentLibrary(*d);
            if (!library) return 0;
            library->ChangeDirIndex_LOCK(*iv);
            if (!StoreDirt(library->TagValueAt(BShapeLibrary::kDirIndex), *iv)) return 0;
            break;
        }
        case kWdPreviewRows: {
            st_LIB_OPTIONS* view = View(*d);
            if (!view) return 0;
            // At least one row is kept: 0 or -3 becomes 1. The correction is written into the
            // caller's buffer as well.
            if (*iv < 1) *iv = 1;
            view->rows = *iv;
            break;
        }
        case kWdWidth:
        case kWdHeight:
            // Width and height share their checks and differ just in the setter called. Without a
            // size object there is nothing to change.
            if (!LwFrame::Storable(*dv) || !tool.SizeP()) return 0;
            if (id == kWdWidth) tool.SetSizeXDirt(*dv);
            else tool.SetSizeYDirt(*dv);
            break;
        case kWdCenter: {
            if (!LwFrame::Storable3(dv)) return 0;
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            // The converted point is copied before the tool is marked dirty and moved, so later
            // calls do not depend on the buffer the conversion returned.
            const Vec3<double> at(w[0], w[1], w[2]);
            tool.DirtyRecur();
            tool.ToolCSysOriginModif(at);
            break;
        }
        case kWdUVActive:
            uv.Active = *iv != 0 ? 1 : 0;
            break;
        case kWdUVRealWorld:
            if (!uv.Active) return 0;
            uv.RealWorld = *iv != 0 ? 1 : 0;
            break;
        case kWdUVSizeU:
        case kWdUVSizeV:
            if (!uv.Active || !uv.RealWorld || !LwFrame::Storable(*dv)) return 0;
            // A negative texture size is raised to 0, also in the caller's buffer.
            if (*dv < 0.0) *dv = 0.0;
            (id == kWdUVSizeU ? uv.SizeU : uv.SizeV) = *dv;
            break;
        case kWdShowDim:
            o->winDoorShowDimension = *iv != 0 ? 1 : 0;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Has to name the same button as the setData call in PanelWinDoor, because ClearForm is given the
// control that carries the tool's data.
void ReleaseWinDoorForm()
{
    glvRelease(xpanfWinDoor);
    LwFrame::ClearForm(xpanfWinDoor, panelWinDoor, kWdRot90);
}

void BtnWinDoorRot90(LwXPanel* panel, std::uint32_t cid)
{
    D* d = static_cast<D*>(LwFrame::FormData(xpanfWinDoor, panel, cid));
    OPTIONS* o = options.Obj();
    if (!d || !o) {
        LogTimePrintf(nullptr, "WinDoor: \"Rotate Shape 90\" pressed without its tool");
        return;
    }
    int& turns = o->winDoorRotate90[WinDoorLayer()];
    // Steps 0, 1, 2, 3 and back to 0. Adding 4 before the last modulo keeps a negative stored
    // value in range: -3 gives -2, then 2.
    turns = ((turns + 1) % 4 + 4) % 4;
    // The button does not go through Set, so it asks for the tool's update itself.
    d->test = kLwTestUpdate;
}

LwXPanel* PanelWinDoor(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    // Each row gives the id, the label, the control type and the data type; the last decides how
    // Get and Set must treat the value pointer.
    static constexpr LwFrame::FormRow kRows[] = {
        {kWdShapeInstances, "Shape Instances", "iChoice", "integer"},
        {kWdDrillMode, "Drill Mode", "iChoice", "integer"},
        {kWdDepth, "Depth", "distance", "distance"},
        {kWdGrid, "Grid", "iChoice", "integer"},
        {kWdGridValue, "Value", "distance", "distance"},
        {kWdEnableLayers, "Enable Layers", "iBoolean", "integer"},
        {kWdLayers, "Layers", "iChoice", "integer"},
        {kWdActiveLayer, "Active Layer", "iBoolean", "integer"},
        {kWdLibType, "Library Type", "iChoice", "integer"},
        {kWdOffset, "Offset", "distance", "distance"},
        {kWdRot90, "Rotate Shape 90", "vButton", "vButton"},
        {kWdThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kWdShape, "Shape", "iPopChoice", "integer"},
        {kWdLibrary, "Library", "iPopChoice", "integer"},
        {kWdPreviewRows, "preview rows", "integer", "integer"},
        {kWdWidth, "Width", "distance", "distance"},
        {kWdHeight, "Height", "distance", "distance"},
        {kWdCenter, "Center", "distance3", "distance3"},
        {kWdUVActive, "Make UV Map", "iBoolean", "integer"},
        {kWdUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kWdUVSizeU, "U Size", "distance", "distance"},
        {kWdUVSizeV, "V Size", "distance", "distance"},
        {kWdShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // The size must equal the number of rows above. The tables are static because the form goes on
    // using them after this function returns.
    static const LwFrame::FormTables<23> tables(kRows);
    static const char* instances[] = {LWMakeString("polygons"), LWMakeString("instances"), nullptr};
    // List order is the stored number: "off" is 0, "auto" 1, "user" 2, and the code above tests
    // for 2. The closing null ends the list.
    static const char* drills[] = {LWMakeString("off"), LWMakeString("auto"), LWMakeString("user"), nullptr};
    static const char* grids[] = {LWMakeString("OFF"), LWMakeString("LW"), LWMakeString("UCS"), nullptr};
    static const char* layers[] = {LWMakeString("1"), LWMakeString("2"), LWMakeString("3"), nullptr};
    static const char* libTypes[] = {LWMakeString("window"), LWMakeString("door"), nullptr};
    // Runs before CreateForm, so the library callbacks find the right library from the form's
    // first drawing on.
    RefreshWindoorPanelShapeLibrary(*d);
    // One flat array of words: each tag is followed by its own arguments, so moving or dropping a
    // single word shifts the meaning of those after it.
    const LwXPanelHint hints[] = {
        kLwXpButton, kWdRot90, LwFrame::HintWord(&BtnWinDoorRot90), kLwXpStringList, kWdShapeInstances,
        LwFrame::HintWord(instances), 0, kLwXpStringList, kWdDrillMode, LwFrame::HintWord(drills), 0, kLwXpStringList,
        kWdGrid, LwFrame::HintWord(grids), 0, kLwXpStringList, kWdLayers, LwFrame::HintWord(layers), 0, kLwXpStringList,
        kWdLibType, LwFrame::HintWord(libTypes), 0, kLwXpMin, kWdWidth, 0, kLwXpMin, kWdHeight, 0, kLwXpDrawFunc,
        kWdThumbnail, LwFrame::HintWord(&DrawFunc_libthumb_F), kLwXpZoomFunc, kWdThumbnail,
        LwFrame::HintWord(&ZoomFunc_libthumb_F), 0, kLwXpDrawnStyle, kWdThumbnail, 0,
        // The host reads the word as a sign-extended int.
        0xFFFFFFFF80000008ull, kLwXpPopFuncs, kWdShape, LwFrame::HintWord(&PopCnt_preset_F),
        LwFrame::HintWord(&PopFnc_preset_F), kLwXpPopFuncs, kWdLibrary, LwFrame::HintWord(&PopCnt_dir_F),
        LwFrame::HintWord(&PopFnc_dir_F), kLwXpDivider, kWdPreviewRows, kWdDepth, kWdGridValue, kWdActiveLayer,
        kWdHeight, kWdCenter, kWdUVSizeV, 0, 0};
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetWinDoorPanel, &SetWinDoorPanel, hints, d, &xpanfWinDoor);
    // Attaches the tool's data to the button; BtnWinDoorRot90 gets it back through FormData and
    // has no other way to reach the tool.
    if (panel && xpanfWinDoor && xpanfWinDoor->setData) xpanfWinDoor->setData(panel, kWdRot90, d);
    panelWinDoor = panel;
    return panel;
}
