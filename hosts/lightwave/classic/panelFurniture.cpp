// The Furniture tool's form: polygons or instances, the furniture library browser, and the
// rectangle's base mode, centre and size with the dimension display.
#include "core/foundation/Language.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/FurnitureTool.h"
#include "hosts/lightwave/classic/LibraryRows.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Connects the furniture tool's rectangle and its library browser to a form. PanelFurniture points
// the shared glv record at the tool's library before it creates the form, since the thumbnail and
// pop-up callbacks work through that record. GetFurniture and SetFurniture then pass values
// between the rows and the options, the library or the rectangle. An accepted edit also redraws
// the panel through this pointer, which ReleaseFurnitureForm clears.
LwXPanel* panelFurniture = nullptr;

namespace {
using D = st_FurnitureData;
using namespace form_cells;

// An id ties a row to its cases in GetFurniture and SetFurniture and to its hints, so it must be
// the same in all of them and unique within the form.
enum : std::uint32_t {
    kShapeInstances = 0x8647,
    kThumbnail = 0x8510,
    kShape = 0x8512,
    kLibrary = 0x8520,
    kPreviewRows = 0x8530,
    kBaseMode = 0x8011,
    kCenter = 0x8012,
    kWidth = 0x8013,
    kHeight = 0x8014,
    kShowDim = 0x8017,
};

// GetFurniture returns a pointer to the centre, so the converted position needs storage that
// outlives the call. There is a single buffer, and the next read of the centre overwrites it.
double g_centreOut[3] = {0.0, 0.0, 0.0};

// Does nothing before the form exists or after its release, when panelFurniture is null.
void RefreshView()
{
    if (panelFurniture && glv.xpanf && glv.xpanf->viewRefresh) glv.xpanf->viewRefresh(panelFurniture);
}
}  // namespace

void* GetFurniture(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    RectTool& tool = *d->tool;
    switch (id) {
        case kShapeInstances:
            return &o->shapeInstances;
        case kShape:
            return library_rows::Shape(d->library);
        case kLibrary:
            return library_rows::Folder(d->library);
        case kPreviewRows:
            return library_rows::Rows(d->library);
        case kBaseMode:
            return IntOf(OptItemTag(Opt::kFurnitureMode));
        case kCenter: {
            // The centre shown is the pivot handle's position converted from LightWave's
            // coordinates to the user's. SetFurniture converts the other way, and the two must
            // stay a matching pair.
            const Hnd* h = tool.PivotHnd();
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            for (int k = 0; k < 3; ++k) g_centreOut[k] = p[k];
            return g_centreOut;
        }
        case kWidth:
        // Both sizes come from the same size object; the id picks kX for the width and kY for the
        // height.
        case kHeight: {
            RectToolSize* size = tool.SizeP();
            return size ? DblOf(size->TagValueAt(id == kWidth ? RectToolSize::kX : RectToolSize::kY)) : nullptr;
        }
        case kShowDim:
            return &o->furnitureShowDimension;
        default:
            return nullptr;
    }
}

int SetFurniture(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o || !value) return 0;
    RectTool& tool = *d->tool;
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    switch (id) {
        case kShapeInstances:
            if (!LwFrame::FoldChoice(*iv, 2, o->shapeInstances)) return 0;
            break;
        // Nothing is stored for the thumbnail, but the edit still counts as accepted and so
        // redraws the panel.
        case kThumbnail:
            break;
        case kShape:
            if (!library_rows::SetShape(d->library, *iv)) return 0;
            break;
        case kLibrary:
            if (!library_rows::SetFolder(d->library, *iv)) return 0;
            break;
        case kPreviewRows: {
            // The typed number goes through PreviewRows first, and the library gets that result.
            int rows = LwFrame::PreviewRows(*iv);
            if (!library_rows::SetRows(d->library, rows)) return 0;
            break;
        }
        case kBaseMode:
            tool.ChangeMode(*iv);
            break;
        case kCenter: {
            // All checks come before the first change: an unusable triple or a failed conversion
            // leaves the rectangle untouched. Only then is the tool marked and its origin moved.
            if (!LwFrame::Storable3(dv)) return 0;
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            tool.DirtyRecur();
            tool.ToolCSysOriginModif(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kWidth:
        case kHeight:
            if (!LwFrame::Storable(*dv) || !tool.SizeP()) return 0;
            if (id == kWidth) tool.SetSizeXDirt(*dv);
            else tool.SetSizeYDirt(*dv);
            break;
        case kShowDim:
            o->furnitureShowDimension = *iv != 0;
            break;
        default:
            return 0;
    }
    // The answer is kept in a variable so that the redraw can run after the edit is accepted and
    // before returning.
    const int answer = LwFrame::Accepted(&tool, d->test, d->dirty);
    RefreshView();
    return answer;
}

// Releases the library through glvRelease and then drops the panel pointer, which turns
// RefreshView into a no-op. A null record skips only the library.
void ReleaseFurnitureForm(st_FurnitureData* d)
{
    if (d) glvRelease(d->library);
    panelFurniture = nullptr;
}

LwXPanel* PanelFurniture(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kShapeInstances, "Shape Instances", "iChoice", "integer"},
        {kThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kShape, "Shape", "iPopChoice", "integer"},
        {kLibrary, "Library", "iPopChoice", "integer"},
        {kPreviewRows, "preview rows", "integer", "integer"},
        {kBaseMode, "Base Mode", "iChoice", "integer"},
        {kCenter, "Center", "distance3", "distance3"},
        {kWidth, "Width", "distance", "distance"},
        {kHeight, "Height", "distance", "distance"},
        {kShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<10> tables(kRows);
    static const char* baseMode[] = {LWMakeString("Center"), LWMakeString("Corner"), LWMakeString("Rotate"), nullptr};
    // The output list is translated again at every call.
    static const char* outputs[3] = {};
    outputs[0] = LWMakeString("polygons");
    outputs[1] = LWMakeString("instances");
    // The thumbnail and pop-ups read the tool's library.
    glv.lib = d->library;
    // The other sources in glv are cleared so that nothing set there earlier is mixed with this
    // tool's library.
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
    glv.paramObj = nullptr;
    // Besides the lists and callbacks, the hints give width and height a minimum of 0.
    const LwXPanelHint hints[] = {
        kLwXpStringList, kShapeInstances, LwFrame::HintWord(outputs), 0, kLwXpStringList, kBaseMode,
        LwFrame::HintWord(baseMode), 0, kLwXpMin, kWidth, 0, kLwXpMin, kHeight, 0, kLwXpDrawFunc, kThumbnail,
        LwFrame::HintWord(&DrawFunc_libthumb_F), kLwXpZoomFunc, kThumbnail, LwFrame::HintWord(&ZoomFunc_libthumb_F), 0,
        kLwXpDrawnStyle, kThumbnail, 0,
        // The host reads the word as a sign-extended int.
        0xFFFFFFFF80000008ull, kLwXpPopFuncs, kShape, LwFrame::HintWord(&PopCnt_preset_F),
        LwFrame::HintWord(&PopFnc_preset_F), kLwXpPopFuncs, kLibrary, LwFrame::HintWord(&PopCnt_dir_F),
        LwFrame::HintWord(&PopFnc_dir_F), kLwXpDivider, kPreviewRows, kShapeInstances, kHeight, 0, 0};
    // The panel functions are received in glv.xpanf, where RefreshView looks for them.
    panelFurniture = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetFurniture, &SetFurniture, hints, d, &glv.xpanf);
    return panelFurniture;
}
