// The fence tool's form: its rows, get and set, and the Close and Delete last buttons.
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_FenceTool.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Runs the fence form over three kinds of state: the options record, the net tool, and two shape
// libraries, one for the fence and one for the columns. PanelFence fills the shared glv record for
// the library callbacks, creates the form and ties the tool's record to a button row. From then on
// GetFence and SetFence serve the value rows, and the two button functions find the record again
// through the panel. Fence and column rows share their code, with RowsOf choosing the library by
// id. ReleaseFenceForm lets go of the libraries and the form.
LwXPanelFuncs* xpanfFence = nullptr;

namespace {
using namespace form_cells;
using D = st_FenceData;

// Kept so that ReleaseFenceForm, which receives only the record, can still name the panel to
// clear.
LwXPanel* panelFence = nullptr;
// Values Get hands out live until the next Get.
int g_intOut = 0;
// Holds a copy of the converted position, apart from g_intOut because the position row returns
// three doubles.
double g_posOut[3] = {0, 0, 0};

// One library's rows: its switch and the library behind the shape, folder and rows controls.
struct LibraryRows {
    // May be null; View and the library cases of SetFence test it before use.
    CShapeLibrary* library;
    // The option's value at the time of the call. Only View looks at it, so SetFence can still
    // change a library whose switch is off.
    int on;
};

// Only the three fence ids are named; any other id gets the column library. Call it with one of
// the six shape, folder and rows ids, since an unrelated id would quietly be treated as a column
// row.
LibraryRows RowsOf(const D& d, const OPTIONS& o, std::uint32_t id)
{
    switch (id) {
        case kFenFenceShape:
        case kFenFenceLibrary:
        case kFenFenceRows:
            return {d.fenceLibrary, o.fenceUseFence};
        default:
            return {d.columnLibrary, o.fenceUseColumn};
    }
}

// Null when the switch is off, the library is missing or it has no current view. GetFence turns
// each of these into a row without a value.
st_LIB_OPTIONS* View(const LibraryRows& rows) { return rows.on && rows.library ? rows.library->m_current : nullptr; }

// Gives an address to a value that has none of its own to offer. There is a single cell, so a
// second call overwrites the first result: Out(3) followed by Out(7) leaves both pointers reading
// 7.
int* Out(int v)
{
    g_intOut = v;
    return &g_intOut;
}
}  // namespace

void* GetFence(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    // The tool is required for every row here, even for those that only read options.
    if (!d || !d->tool || !o) return nullptr;
    NetTool& tool = *d->tool;
    switch (id) {
        case kFenShapeInstances:
            return &o->shapeInstances;
        case kFenFence:
            return &o->fenceUseFence;
        case kFenFenceDepth:
            return o->fenceUseFence ? &o->fenceDepth : nullptr;
        case kFenColumn:
            return &o->fenceUseColumn;
        case kFenColumnDepth:
            return o->fenceUseColumn ? &o->fenceColumnDepth : nullptr;
        case kFenFenceShape:
        case kFenColumnShape: {
            const st_LIB_OPTIONS* view = View(RowsOf(*d, *o, id));
            // The host gets a copy of the index, not the view's own field. A change has to come
            // through SetFence, which also updates the preset tag.
            return view ? Out(view->file) : nullptr;
        }
        case kFenFenceLibrary:
        case kFenColumnLibrary: {
            const st_LIB_OPTIONS* view = View(RowsOf(*d, *o, id));
            return view ? Out(view->folder) : nullptr;
        }
        case kFenFenceRows:
        case kFenColumnRows: {
            st_LIB_OPTIONS* view = View(RowsOf(*d, *o, id));
            // A negative kind gives the row no value. Otherwise the address of the view's own
            // field is returned, unlike the copies used for shape and folder.
            return view && view->kind >= 0 ? &view->rows : nullptr;
        }
        case kFenLocked:
            return Out(tool.LockedValue());
        case kFenAutoLock:
            return IntOf(OptItemTag(Opt::kAutoLock));
        case kFenPointIndex:
            // The tool exposes a const pointer while the host's get function returns a plain void
            // pointer. The cast is for reading only; edits go through ChangeIndex.
            return const_cast<int*>(tool.ChainI_MP());
        case kFenPosition: {
            const Hnd* h = tool.m_activeHnd.Obj();
            // The zeros only keep the array defined when no handle is active. They are never
            // shown, because the next line then leaves ucs null and the row returns null.
            const double p[3] = {h ? h->m_pos.x : 0, h ? h->m_pos.y : 0, h ? h->m_pos.z : 0};
            const double* ucs = h ? tool.ConvHndPosLWtoUCS(p) : nullptr;
            if (!ucs) return nullptr;
            // Copied into g_posOut so that the row does not depend on how long the converter's
            // result lasts.
            for (int k = 0; k < 3; ++k) g_posOut[k] = ucs[k];
            return g_posOut;
        }
        case kFenDistance:
            return const_cast<double*>(tool.DistanceMP());
        case kFenAngle:
            return const_cast<double*>(tool.AngleMP());
        case kFenLastSegment:
            return &o->fenceLastSegmentOnly;
        case kFenProject:
            return &o->fenceProjectToTerrain;
        case kFenShowDistance:
            return &o->fenceShowDistance;
        case kFenShowAngle:
            return &o->fenceShowAngle;
        default:
            return nullptr;
    }
}

int SetFence(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o || !value) return 0;
    NetTool& tool = *d->tool;
    // Two views of the same memory. The id decides which one may be read: iv for integer rows, dv
    // for distances, the angle and the position.
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    int folded = 0;
    switch (id) {
        case kFenShapeInstances:
            // Folded into a local, so a refused choice leaves the option as it was.
            if (!LwFrame::FoldChoice(*iv, 2, folded)) return 0;
            o->shapeInstances = folded;
            break;
        case kFenFence:
            // Switching the fence off clears nothing else. Depth, shape, folder and rows lose
            // their value in GetFence and get it back when the switch returns to 1.
            o->fenceUseFence = *iv != 0 ? 1 : 0;
            break;
        case kFenColumn:
            o->fenceUseColumn = *iv != 0 ? 1 : 0;
            break;
        case kFenFenceDepth:
        case kFenColumnDepth:
            if (!LwFrame::Storable(*dv)) return 0;
            (id == kFenFenceDepth ? o->fenceDepth : o->fenceColumnDepth) = *dv;
            break;
        case kFenFenceShape:
        case kFenColumnShape: {
            // The view takes an index of its folder only; the preset cell takes any (the build
            // wraps it into the folder).
            CShapeLibrary* library = RowsOf(*d, *o, id).library;
            if (!library) return 0;
            // With five presets in the folder, 3 goes to both the view and the tag. A 7 leaves the
            // view on its old file and goes to the tag alone. Without a current view only the tag
            // is written.
            if (library->m_current && *iv >= 0 && *iv < library->PresetCount()) library->m_current->file = *iv;
            if (!StoreDirt(library->TagValueAt(BShapeLibrary::kFileIndex), *iv)) return 0;
            break;
        }
        case kFenFenceLibrary:
        case kFenColumnLibrary: {
            CShapeLibrary* library = RowsOf(*d, *o, id).library;
            if (!library) return 0;
            // The library is moved to the folder first, then the index is recorded in its tag.
            library->ChangeDirIndex_LOCK(*iv);
            if (!StoreDirt(library->TagValueAt(BShapeLibrary::kDirIndex), *iv)) return 0;
            break;
        }
        case kFenFenceRows:
        case kFenColumnRows: {
            CShapeLibrary* library = RowsOf(*d, *o, id).library;
            st_LIB_OPTIONS* view = library ? library->m_current : nullptr;
            if (!view) return 0;
            // At least one preview row is kept, so 0 and -4 both become 1. The value is also
            // corrected in the caller's buffer, which must be writable.
            if (*iv < 1) *iv = 1;
            view->rows = *iv;
            break;
        }
        case kFenLocked:
            // The sent value is not passed on: LockUnLock takes no argument, so the tool itself
            // settles the new state, which GetFence reads back through LockedValue.
            tool.LockUnLock();
            break;
        case kFenAutoLock:
            if (!StoreDirt(OptItemTag(Opt::kAutoLock), *iv != 0 ? 1 : 0)) return 0;
            break;
        case kFenPointIndex:
            tool.ChangeIndex(*iv);
            break;
        case kFenPosition: {
            // Nothing is converted unless all three numbers pass and a handle is active, which is
            // also the condition for GetFence to show a position.
            if (!LwFrame::Storable3(dv) || !tool.m_activeHnd.Obj()) return 0;
            // The reverse of the conversion in GetFence. The form shows user coordinates, while
            // ChangePos takes the host's, so skipping this would misplace the point whenever the
            // two systems differ.
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            tool.ChangePos(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kFenDistance:
            if (!LwFrame::Storable(*dv)) return 0;
            // Distance and angle are changed through the tool and not through the pointers
            // GetFence returns, so the tool can act on the new value.
            tool.ChangeDistance(*dv);
            break;
        case kFenAngle:
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeAngle(*dv);
            break;
        case kFenLastSegment:
            o->fenceLastSegmentOnly = *iv != 0 ? 1 : 0;
            break;
        case kFenProject:
            o->fenceProjectToTerrain = *iv != 0 ? 1 : 0;
            break;
        case kFenShowDistance:
            o->fenceShowDistance = *iv != 0 ? 1 : 0;
            break;
        case kFenShowAngle:
            o->fenceShowAngle = *iv != 0 ? 1 : 0;
            break;
        default:
            return 0;
    }
    // Reached by accepted rows only. The tool is known to exist, since the method returns at the
    // top without one.
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Both buttons find the record in the user data of "Delete last".
void BtnFenceCloseClickFunc(LwXPanel* panel, std::uint32_t)
{
    // The click function receives just the panel, so the record is taken from the user data that
    // PanelFence attached. The key is the "Delete last" row even for this button, and if no record
    // is found the click does nothing.
    D* d = static_cast<D*>(LwFrame::FormData(xpanfFence, panel, kFenDeleteLast));
    if (!d || !d->tool) return;
    d->tool->Close();
    // Buttons do not pass through SetFence or LwFrame::Accepted, so the update has to be requested
    // here.
    d->test = kLwTestUpdate;
}

void BtnFenceUndoClickFunc(LwXPanel* panel, std::uint32_t)
{
    D* d = static_cast<D*>(LwFrame::FormData(xpanfFence, panel, kFenDeleteLast));
    if (!d || !d->tool) return;
    d->tool->DeleteLast();
    // Requests the update only after the tool has dropped the point, so what is rebuilt reflects
    // the shorter chain.
    d->test = kLwTestUpdate;
}

// Call it while the record still holds its libraries. The glvRelease calls come first, because
// they take the pointers still held in the record and in xpanfFence; ClearForm then deals with the
// form's own pair and the button's user data.
void ReleaseFenceForm(st_FenceData& d)
{
    glvRelease(d.fenceLibrary);
    glvRelease(d.columnLibrary);
    glvRelease(xpanfFence);
    LwFrame::ClearForm(xpanfFence, panelFence, kFenDeleteLast);
}

LwXPanel* PanelFence(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    // The two thumbnail rows and the two buttons have no case in GetFence or SetFence. Thumbnails
    // are served by the draw and zoom functions in the hints, buttons by their click functions. A
    // new value row needs an entry here and a case in both methods.
    static constexpr LwFrame::FormRow kRows[] = {
        {kFenShapeInstances, "Shape Instances", "iChoice", "integer"},
        {kFenFence, "Fence", "iBoolean", "integer"},
        {kFenFenceDepth, "Depth", "distance", "distance"},
        {kFenFenceThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kFenFenceShape, "Shape", "iPopChoice", "integer"},
        {kFenFenceLibrary, "Library", "iPopChoice", "integer"},
        {kFenFenceRows, "preview rows", "integer", "integer"},
        {kFenColumn, "Column", "iBoolean", "integer"},
        {kFenColumnDepth, "Depth", "distance", "distance"},
        {kFenColumnThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kFenColumnShape, "Shape", "iPopChoice", "integer"},
        {kFenColumnLibrary, "Library", "iPopChoice", "integer"},
        {kFenColumnRows, "preview rows", "integer", "integer"},
        {kFenLocked, "Locked", "iBoolean", "integer"},
        {kFenAutoLock, "Auto Lock", "iBoolean", "integer"},
        {kFenClose, "Close", "vButton", "vButton"},
        {kFenDeleteLast, "Delete last", "vButton", "vButton"},
        {kFenPointIndex, "Point Index", "integer", "integer"},
        {kFenPosition, "Position", "distance3", "distance3"},
        {kFenDistance, "Distance", "distance", "distance"},
        {kFenAngle, "Angle", "angle", "angle"},
        {kFenLastSegment, "Last segment only", "iBoolean", "integer"},
        {kFenProject, "Project to terrain", "iBoolean", "integer"},
        {kFenShowDistance, "Show Distance", "iBoolean", "integer"},
        {kFenShowAngle, "Show Angle", "iBoolean", "integer"},
    };
    // The 25 has to stay equal to the number of entries in kRows.
    static const LwFrame::FormTables<25> tables(kRows);
    static const char* instances[] = {LWMakeString("polygons"), LWMakeString("instances"), nullptr};
    // The form's library callbacks: the fence's first, the columns' second.
    glv.xpanf = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    // Set before the form is created, so the callbacks named in the hints find their libraries
    // from the first call. The record is shared: the Extend Roof form writes the same fields, so
    // they describe the form created last.
    glv.lib = d->fenceLibrary;
    glv.lib2 = d->columnLibrary;
    glv.presetLib = nullptr;
    glv.paramObj = nullptr;
    // The host reads the drawn style's second word as a sign-extended int.
    constexpr LwXPanelHint kStyle = 0xFFFFFFFF80000008ull;
    // A flat run of codes, each followed by its row ids and arguments, so a word left out shifts
    // the meaning of those after it. Functions ending in _F go to fence rows and those ending in
    // _F2 to column rows; mixing them would show one library's presets in the other's rows.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kFenShapeInstances,
                                  LwFrame::HintWord(instances),
                                  0,
                                  kLwXpDrawFunc,
                                  kFenFenceThumbnail,
                                  LwFrame::HintWord(&DrawFunc_libthumb_F),
                                  kLwXpZoomFunc,
                                  kFenFenceThumbnail,
                                  LwFrame::HintWord(&ZoomFunc_libthumb_F),
                                  0,
                                  kLwXpPopFuncs,
                                  kFenFenceShape,
                                  LwFrame::HintWord(&PopCnt_preset_F),
                                  LwFrame::HintWord(&PopFnc_preset_F),
                                  kLwXpPopFuncs,
                                  kFenFenceLibrary,
                                  LwFrame::HintWord(&PopCnt_dir_F),
                                  LwFrame::HintWord(&PopFnc_dir_F),
                                  kLwXpDrawFunc,
                                  kFenColumnThumbnail,
                                  LwFrame::HintWord(&DrawFunc_libthumb_F2),
                                  kLwXpZoomFunc,
                                  kFenColumnThumbnail,
                                  LwFrame::HintWord(&ZoomFunc_libthumb_F2),
                                  0,
                                  kLwXpPopFuncs,
                                  kFenColumnShape,
                                  LwFrame::HintWord(&PopCnt_preset_F2),
                                  LwFrame::HintWord(&PopFnc_preset_F2),
                                  kLwXpPopFuncs,
                                  kFenColumnLibrary,
                                  LwFrame::HintWord(&PopCnt_dir_F2),
                                  LwFrame::HintWord(&PopFnc_dir_F2),
                                  kLwXpDrawnStyle,
                                  kFenFenceThumbnail,
                                  0,
                                  kStyle,
                                  kLwXpDrawnStyle,
                                  kFenColumnThumbnail,
                                  0,
                                  kStyle,
                                  kLwXpButton,
                                  kFenClose,
                                  LwFrame::HintWord(&BtnFenceCloseClickFunc),
                                  kLwXpButton,
                                  kFenDeleteLast,
                                  LwFrame::HintWord(&BtnFenceUndoClickFunc),
                                  kLwXpDivider,
                                  kFenFenceRows,
                                  kFenColumnRows,
                                  kFenShapeInstances,
                                  kFenProject,
                                  kFenDeleteLast,
                                  kFenAngle,
                                  0,
                                  0};
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetFence, &SetFence, hints, d, &xpanfFence);
    // Possible only once the panel exists. Without this step neither button could find the record,
    // and clicks would have no effect.
    if (panel && xpanfFence && xpanfFence->setData) xpanfFence->setData(panel, kFenDeleteLast, d);
    panelFence = panel;
    return panel;
}
