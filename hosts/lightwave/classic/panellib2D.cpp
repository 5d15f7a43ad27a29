// The add-to-2D-library tool's form: "add shape" by the shape type, the library browser
// (thumbnails, shape, folder, preview rows) and the buttons that delete shapes and make and delete
// folders.
#include <new>

#include "core/foundation/Language.h"
#include "core/library/Shape2D.h"
#include "hosts/lightwave/classic/LibraryRows.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/lib2d.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Runs the form that adds shapes to the 2D library and manages its folders. Panel2dlib publishes
// the record in lib2d_ref and the library in the glv globals, then creates the form. Row edits
// arrive in SetLIB2DPanel, while the buttons find their record through lib2d_ref, since they are
// not handed it. After changing the library, a button pushes the new shape or folder index into
// the controls and redraws the panel. ReleaseLib2dForm takes the shared pointers back.
st_LIB2D* lib2d_ref = nullptr;

namespace {
using D = st_LIB2D;

// Null until Panel2dlib fetches it and again after the release, so the helpers below test it
// before each use.
LwXPanelFuncs* xpanfLIB2D = nullptr;

void Refresh(LwXPanel* panel)
{
    if (panel && xpanfLIB2D && xpanfLIB2D->viewRefresh) xpanfLIB2D->viewRefresh(panel);
}
// The control's value: index when 0 <= index < count, else no value.
void ShowIndex(LwXPanel* panel, std::uint32_t cid, int index, int count)
{
    if (!panel || !xpanfLIB2D || !xpanfLIB2D->formSet) return;
    // The address is that of the parameter, so it holds just for the duration of the call. With
    // count 5, index 4 is shown, while 5 and -1 clear the control.
    xpanfLIB2D->formSet(panel, cid, index >= 0 && index < count ? &index : nullptr);
}
void ShowShape(LwXPanel* panel, const D& d)
{
    ShowIndex(panel, kLib2dShape, d.library->CurPreset(), d.library->PresetCount());
}
void ShowFolders(LwXPanel* panel, const D& d)
{
    // A change of folder also changes which shapes can be chosen, so the shape control is set
    // along with the folder, and the panel is redrawn once both are right.
    ShowShape(panel, d);
    // Without a current record the index is -1, which ShowIndex turns into no value.
    ShowIndex(panel, kLib2dLibrary, d.library->m_current ? d.library->m_current->folder : -1,
              d.library->m_dirs.Count());
    Refresh(panel);
}

// The record while its form is open and its library exists.
D* ButtonRecord() { return lib2d_ref && lib2d_ref->library ? lib2d_ref : nullptr; }
}  // namespace

void* GetLIB2DPanel(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    switch (id) {
        case kLib2dShapeType:
            // The shape type belongs to the options and not to the record, so it outlasts the
            // form; Set saves the options after an edit.
            return &o->library2D.shapeType;
        case kLib2dShape:
            return library_rows::Shape(d->library);
        case kLib2dLibrary:
            return library_rows::Folder(d->library);
        case kLib2dPreviewRows:
            return library_rows::Rows(d->library);
        default:
            return nullptr;
    }
}

int SetLIB2DPanel(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    // Read once for all cases, since the rows stored below are declared as integers.
    const int v = *static_cast<int*>(value);
    switch (id) {
        case kLib2dShapeType: {
            int folded = 0;
            LwFrame::FoldChoice(v, 2, folded);
            o->library2D.shapeType = folded;
            break;
        }
        case kLib2dThumbnail:
            // The thumbnail has no value to store, but the edit is still accepted and updates the
            // tool.
            break;
        case kLib2dShape:
            if (!library_rows::SetShape(d->library, v)) return 0;
            break;
        case kLib2dLibrary:
            if (!library_rows::SetFolder(d->library, v)) return 0;
            break;
        case kLib2dPreviewRows: {
            int rows = v;
            if (!library_rows::SetRows(d->library, rows)) return 0;
            break;
        }
        default:
            return 0;
    }
    // Reached by accepted edits alone; the refused ones have returned 0 above and leave options
    // and flags as they were.
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    // The answer 2 makes the host redraw the form, so rows that depend on the edited one show
    // their new values.
    return 2;
}

// A shape of the selection's closed curves ("Single": the working curve, "Multiple": all of them)
// saved under the name the user gives as a new item of the current folder. Nothing is added (and
// the working curve stays) when the shape cannot be made or the name is refused.
void Btn_addLIB2D(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord();
    const OPTIONS* o = options.Obj();
    if (!d || !o || !d->elements) return;
    const st_LIB_OPTIONS* record = d->library->m_current;
    // The shape takes the kind of the current library record, or LIB_NONE without one. The nothrow
    // form gives null when memory is short, and the button then adds nothing.
    Shape2D* shape = new (std::nothrow) Shape2D(*d->elements, e_LibType(record ? record->kind : LIB_NONE));
    if (shape) {
        // CreateShape receives the address of the working curve's index and may move it, so the
        // old value is kept for the failure branch.
        const int index = d->curveIndex;
        // The order matters: the library is asked to take the shape only once it has been made.
        // After success the library holds the shape and it must not be deleted here; otherwise
        // this function still owns it.
        if (shape->CreateShape(d->snap, &d->curveIndex, o->library2D.shapeType) &&
            d->library->movePreset_LOCK(nullptr, shape)) {
            ShowShape(panel, *d);
            Refresh(panel);
        } else {
            d->curveIndex = index;
            delete shape;
        }
    }
    d->test = kLwTestUpdate;
    d->dirty = 1;
}

void Btn_delLIB2D(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    d->library->delPreset_LOCK();
    // Asked again after the deletion, because index and count may both have changed. An emptied
    // library has count 0, and the control then shows no value.
    ShowShape(panel, *d);
    Refresh(panel);
}

void Btn_newlibLIB2D(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    d->library->AddLibDir_LOCK();
    // A new folder may become the current one, so both the folder and the shape controls are
    // brought up to date.
    ShowFolders(panel, *d);
}

void Btn_dellibLIB2D(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    d->library->DelLibDir_LOCK();
    ShowFolders(panel, *d);
}

// Accepts null, and takes back the shared pointers only if they belong to this record, so closing
// one form does not cut off another that was opened later.
void ReleaseLib2dForm(st_LIB2D* d)
{
    if (!d) return;
    glvRelease(d->library);
    d->panel = nullptr;
    if (lib2d_ref == d) {
        lib2d_ref = nullptr;
        // Cleared only while it is still this form's table; another form may have put its own
        // there. The test needs xpanfLIB2D and so comes before it is reset.
        if (glv.xpanf == xpanfLIB2D) glv.xpanf = nullptr;
        xpanfLIB2D = nullptr;
    }
}

LwXPanel* Panel2dlib(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kLib2dAddShape, "add shape", "vButton", "integer"},
        {kLib2dShapeType, "Shape Type", "iChoice", "integer"},
        {kLib2dThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kLib2dShape, "shape", "iPopChoice", "integer"},
        {kLib2dRenameShape, "rename shape", "vButton", "integer"},
        {kLib2dDelShape, "delete shape", "vButton", "integer"},
        {kLib2dLibrary, "library", "iPopChoice", "integer"},
        {kLib2dNewLibrary, "create library", "vButton", "integer"},
        {kLib2dDelLibrary, "delete library", "vButton", "integer"},
        {kLib2dPreviewRows, "preview rows", "integer", "integer"},
    };
    // The size must equal the number of rows above, and the tables are static so that they outlive
    // this call.
    static const LwFrame::FormTables<10> tables(kRows);
    // The type list is translated again at every call.
    static const char* types[3] = {};
    // The array is static because the form keeps its address; its third entry is never assigned
    // and stays null, which ends the list.
    types[0] = LWMakeString("Single");
    types[1] = LWMakeString("Multiple");
    const LwXPanelHint hints[] = {kLwXpButton,
                                  kLib2dAddShape,
                                  LwFrame::HintWord(&Btn_addLIB2D),
                                  kLwXpButton,
                                  kLib2dDelShape,
                                  LwFrame::HintWord(&Btn_delLIB2D),
                                  kLwXpButton,
                                  kLib2dNewLibrary,
                                  LwFrame::HintWord(&Btn_newlibLIB2D),
                                  kLwXpButton,
                                  kLib2dDelLibrary,
                                  LwFrame::HintWord(&Btn_dellibLIB2D),
                                  kLwXpDrawFunc,
                                  kLib2dThumbnail,
                                  LwFrame::HintWord(&DrawFunc_libthumb_F),
                                  kLwXpZoomFunc,
                                  kLib2dThumbnail,
                                  LwFrame::HintWord(&ZoomFunc_libthumb_F),
                                  0,
                                  kLwXpDrawnStyle,
                                  kLib2dThumbnail,
                                  0,
                                  0xFFFFFFFF80000008ull,
                                  kLwXpPopFuncs,
                                  kLib2dShape,
                                  LwFrame::HintWord(&PopCnt_preset_F),
                                  LwFrame::HintWord(&PopFnc_preset_F),
                                  kLwXpPopFuncs,
                                  kLib2dLibrary,
                                  LwFrame::HintWord(&PopCnt_dir_F),
                                  LwFrame::HintWord(&PopFnc_dir_F),
                                  kLwXpDivider,
                                  kLib2dPreviewRows,
                                  kLib2dShapeType,
                                  kLib2dDelShape,
                                  kLib2dDelLibrary,
                                  0,
                                  kLwXpStringList,
                                  kLib2dShapeType,
                                  LwFrame::HintWord(types),
                                  0,
                                  0};
    // The buttons and the library callbacks read these while the form exists.
    lib2d_ref = d;
    // The globals are filled before CreateForm, so a callback that runs while the form is being
    // built already finds its table and library.
    xpanfLIB2D = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    glv.xpanf = xpanfLIB2D;
    glv.lib = d->library;
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
    // Cleared together with the other library slots, so the callbacks do not act on an object left
    // by another form.
    glv.paramObj = nullptr;
    d->panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetLIB2DPanel, &SetLIB2DPanel, hints, d, &xpanfLIB2D);
    return d->panel;
}
