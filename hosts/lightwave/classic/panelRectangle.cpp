// The Rectangle tool's form: the sketch colour, the curve boolean rows, the primitive kind with
// the library browser, and the rectangle's base mode, centre and size.
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/CurveBoolRows.h"
#include "hosts/lightwave/classic/LibraryRows.h"
#include "hosts/lightwave/classic/RectangleTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Builds the Rectangle tool's panel and answers the host for its rows. PanelRectangle registers
// GetRectangle and SetRectangle, which both receive the st_RectangleData record as inst and reach
// the tool, its library and the shared options from there. A get hands back the address of a
// value, or null where the row has none. A set returns 0 when it refuses a value; otherwise it
// stores it, passes the tool and the record's marks to LwFrame::Accepted and redraws. The panel
// handle below is shared state: PanelRectangle fills it, RefreshView needs it and
// ReleaseRectangleForm clears it.
LwXPanel* panelRectangle = nullptr;

namespace {
using D = st_RectangleData;
using namespace form_cells;

// GetRectangle returns an address, so the converted centre needs storage that outlives the call.
// The next get of the centre overwrites it.
double g_centreOut[3] = {0.0, 0.0, 0.0};

// Skips the redraw unless the panel, the host's function table and its viewRefresh entry are all
// present, so a set that arrives before the handle is stored or after it is cleared draws nothing.
void RefreshView()
{
    if (panelRectangle && glv.xpanf && glv.xpanf->viewRefresh) glv.xpanf->viewRefresh(panelRectangle);
}
}  // namespace

// The returned pointer must point to the type the row declares in kRows: an int for "integer", a
// double for "distance", three doubles for "distance3". The thumbnail row has no case here and so
// answers null, like an unknown id.
void* GetRectangle(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->tool) return nullptr;
    RectTool& tool = *d->tool;
    switch (id) {
        case kRectSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kRectBoolGeometry:
            return curve_bool_rows::Geometry(d->autoBool, d->gobj);
        case kRectBoolMode:
            return IntOf(PrimOptTag(PrimOpt::kCurBoolean));
        case kRectPolygon:
            return IntOf(curve_bool_rows::PolygonLink(&tool));
        case kRectPrimitive:
            return IntOf(RectOptTag(RectObjOpt::kPrim));
        case kRectFreezeErr: {
            // Only a library shape is frozen, and only for a polygon boolean.
            const st_LIB_OPTIONS* view = library_rows::View(d->library);
            // Four things empty the row: boolean mode 0, polygon flag 0, no library view, or a
            // view of kind -1. With mode 1 and the polygon flag at 0, for example, the second test
            // already answers null.
            if (LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), 0) == 0 ||
                LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0) == 0 || !view || view->kind == -1)
                return nullptr;
            return curve_bool_rows::FreezeErr();
        }
        case kRectShape:
            return library_rows::Shape(d->library);
        case kRectLibrary:
            return library_rows::Folder(d->library);
        case kRectPreviewRows:
            return library_rows::Rows(d->library);
        case kRectBaseMode:
            return IntOf(tool.TagValueAt(RectTool::kMode));
        case kRectCenter: {
            const Hnd* h = tool.PivotHnd();
            // The form works in UCS coordinates while the pivot handle holds LightWave ones.
            // SetRectangle converts the other way before it moves the origin, so both directions
            // must stay paired.
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            // Copied out so that the host's pointer does not depend on the converter's own result
            // buffer.
            for (int k = 0; k < 3; ++k) g_centreOut[k] = p[k];
            return g_centreOut;
        }
        case kRectWidth:
        case kRectHeight: {
            RectToolSize* size = tool.SizeP();
            // Both rows share this line and the id picks the axis: Width reads kX, Height reads
            // kY. A tool with no size object gives null.
            return size ? DblOf(size->TagValueAt(id == kRectWidth ? RectToolSize::kX : RectToolSize::kY)) : nullptr;
        }
        case kRectShowDim:
            return IntOf(RectOptTag(RectObjOpt::kShowDim));
        default:
            return nullptr;
    }
}

// Each refusal returns 0 from inside the switch and so skips the shared tail; a case that breaks
// counts as accepted. A new row must therefore finish its checks before it changes anything.
int SetRectangle(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->tool || !value) return 0;
    RectTool& tool = *d->tool;
    // The same address is viewed both as int and as double. Only the view that fits the row's
    // declared type may be read, which is why nothing is dereferenced until the id is known.
    int* iv = static_cast<int*>(value);
    const double* dv = static_cast<const double*>(value);
    switch (id) {
        case kRectSketchColor:
            // -1 is none; anything outside the colour table is refused.
            if (*iv < -1 || *iv >= kSketchColorCount || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            break;
        case kRectBoolGeometry:
            if (!curve_bool_rows::SetGeometry(d->autoBool, *iv)) return 0;
            break;
        case kRectBoolMode:
            if (!curve_bool_rows::SetMode(*iv)) return 0;
            break;
        case kRectPolygon:
            if (!curve_bool_rows::SetPolygon(tool, *iv)) return 0;
            break;
        case kRectPrimitive: {
            // Folded first: a kind outside the list would build nothing while the browser showed
            // the last record.
            int kind = 0;
            int* cell = IntOf(RectOptTag(RectObjOpt::kPrim));
            // The 3 matches the entries of primitiveMode in PanelRectangle: 0 RECT, 1 LIB1D, 2
            // LIB2D. A new kind has to be added in both places.
            if (!cell || !LwFrame::FoldChoice(*iv, 3, kind)) return 0;
            *cell = kind;
            // The option is stored first, the library then switches to the same kind, and the tool
            // is refreshed last, so the refresh runs with option and library in agreement. A form
            // without a library skips only the switch.
            if (d->library) d->library->ChangeLibIndex_LOCK(kind, true);
            tool.Refresh();
            RefreshView();
            break;
        }
        case kRectFreezeErr:
            if (!curve_bool_rows::SetFreezeErr(*dv)) return 0;
            break;
        // Nothing is stored for the thumbnail, yet the row is accepted, so the shared tail still
        // runs and the view is redrawn.
        case kRectThumbnail:
            break;
        case kRectShape:
            if (!library_rows::SetShape(d->library, *iv)) return 0;
            break;
        case kRectLibrary:
            if (!library_rows::SetFolder(d->library, *iv)) return 0;
            break;
        case kRectPreviewRows:
            if (!library_rows::SetRows(d->library, *iv)) return 0;
            break;
        case kRectBaseMode:
            tool.ChangeMode(*iv);
            break;
        case kRectCenter: {
            // All three coordinates are checked before the conversion, and a failed conversion
            // refuses too, so the origin moves only to a complete point.
            if (!LwFrame::Storable3(dv)) return 0;
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            tool.ToolCSysOriginModif(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kRectWidth:
        case kRectHeight:
            // Refused without a size object, the same condition under which the get shows no
            // value. The write goes through the tool's own setters and not straight into the cell.
            if (!LwFrame::Storable(*dv) || !tool.SizeP()) return 0;
            if (id == kRectWidth) tool.SetSizeXDirt(*dv);
            else tool.SetSizeYDirt(*dv);
            break;
        case kRectShowDim: {
            // This row writes through the pointer itself, so a missing cell has to be caught
            // first.
            int* cell = IntOf(RectOptTag(RectObjOpt::kShowDim));
            if (!cell) return 0;
            *cell = *iv;
            break;
        }
        default:
            return 0;
    }
    // Accepted runs before the redraw, so whatever it does to the tool and the record is done when
    // the panel is drawn again.
    const int answer = LwFrame::Accepted(&tool, d->test, d->dirty);
    RefreshView();
    return answer;
}

// Gives up the library and forgets the panel handle, after which RefreshView does nothing. The
// handle is cleared even when d is null.
void ReleaseRectangleForm(st_RectangleData* d)
{
    if (d) glvRelease(d->library);
    panelRectangle = nullptr;
}

// Returns null without a record. There is one global handle, so a second call replaces the panel
// that RefreshView redraws.
LwXPanel* PanelRectangle(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kRectSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kRectBoolGeometry, "Boolean Geometry", "iChoice", "integer"},
        {kRectBoolMode, "Boolean Mode", "iChoice", "integer"},
        {kRectPolygon, "Polygon", "iBoolean", "integer"},
        {kRectPrimitive, "Primitive", "iChoice", "integer"},
        {kRectFreezeErr, "max freeze error", "distance", "distance"},
        {kRectThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kRectShape, "Shape", "iPopChoice", "integer"},
        {kRectLibrary, "Library", "iPopChoice", "integer"},
        {kRectPreviewRows, "preview rows", "integer", "integer"},
        {kRectBaseMode, "Base Mode", "iChoice", "integer"},
        {kRectCenter, "Center", "distance3", "distance3"},
        {kRectWidth, "Width", "distance", "distance"},
        {kRectHeight, "Height", "distance", "distance"},
        {kRectShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // Static, so the control and data tables are built on the first call and stay in place after
    // it returns. The 15 has to follow the number of rows above.
    static const LwFrame::FormTables<15> tables(kRows);
    // The position in each list is the value the row stores, so the order must not change. The
    // closing null marks the end of the list.
    static const char* primitiveMode[] = {LWMakeString("RECT"), LWMakeString("LIB1D"), LWMakeString("LIB2D"), nullptr};
    static const char* baseMode[] = {LWMakeString("Center"), LWMakeString("Corner"), LWMakeString("Rotate"), nullptr};
    // One slot more than the names filled in below, in both arrays: the last slot stays null from
    // the static initialisation and ends the list.
    static const char* geometries[3] = {};
    static const char* booleans[6] = {};
    // These names are looked up again on each call, while the two lists above are translated once,
    // on the first.
    geometries[0] = LWMakeString("curves");
    geometries[1] = LWMakeString("polygons");
    const char* const kinds[] = {"off", "add", "sub", "int", "cut"};
    for (int k = 0; k < 5; ++k) booleans[k] = LWMakeString(kinds[k]);
    // The thumbnail and pop-ups read the tool's library.
    glv.lib = d->library;
    // Only the tool's own library is wanted here, so the other two slots are emptied of whatever
    // was set in them before.
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
    // A flat run of words: each group opens with a code, followed by a row id and its arguments.
    // Lists and callbacks travel as addresses, which is why the name arrays are static. The two
    // minimum groups hold width and height at 0 or above. The divider group names two rows, then
    // one zero ends it and the last zero ends the whole list.
    const LwXPanelHint hints[] = {
        kLwXpStringList, kRectSketchColor, LwFrame::HintWord(sketchCOLORname), 0, kLwXpStringList, kRectBoolGeometry,
        LwFrame::HintWord(geometries), 0, kLwXpStringList, kRectBoolMode, LwFrame::HintWord(booleans), 0,
        kLwXpStringList, kRectPrimitive, LwFrame::HintWord(primitiveMode), 0, kLwXpStringList, kRectBaseMode,
        LwFrame::HintWord(baseMode), 0, kLwXpMin, kRectWidth, 0, kLwXpMin, kRectHeight, 0, kLwXpDrawFunc,
        kRectThumbnail, LwFrame::HintWord(&DrawFunc_libthumb_F), kLwXpZoomFunc, kRectThumbnail,
        LwFrame::HintWord(&ZoomFunc_libthumb_F), 0, kLwXpDrawnStyle, kRectThumbnail, 0,
        // The host reads the word as a sign-extended int.
        0xFFFFFFFF80000008ull, kLwXpPopFuncs, kRectShape, LwFrame::HintWord(&PopCnt_preset_F),
        LwFrame::HintWord(&PopFnc_preset_F), kLwXpPopFuncs, kRectLibrary, LwFrame::HintWord(&PopCnt_dir_F),
        LwFrame::HintWord(&PopFnc_dir_F), kLwXpDivider, kRectPreviewRows, kRectPolygon, kRectHeight, 0, 0};
    // The address of glv.xpanf goes in here because RefreshView later calls viewRefresh through
    // that table.
    panelRectangle = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetRectangle, &SetRectangle, hints, d, &glv.xpanf);
    return panelRectangle;
}
