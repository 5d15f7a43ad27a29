// The 3D and 1D library forms: one family over the two tool records.
#include "hosts/lightwave/classic/panelLibrary.h"

#include <new>

#include "core/library/Shape2D.h"
#include "core/library/Shape3D.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/classic/LibraryRows.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Serves two library tools, 3D and 1D, with one set of templates; thin functions with plain
// signatures bind each to its record type. Panel3dlib and Panel1dlib note their record in the
// global pointers here, because the button functions receive only a panel and a control id. Edits
// of rows go through Get and Set with the record as user data, while the buttons change the
// library directly and then show its shape or folder again. The function table and the active
// library are shared through glv, so the form made last owns them until ReleaseLibraryPanel is
// called.
st_LIB3D* lib3d_ref = nullptr;
st_LIB1D* lib1d_ref = nullptr;

namespace {
// Both forms use the same ids, so Get, Set and the show helpers work for either; the 1D form has
// no rename row.
enum : std::uint32_t {
    kAddShape = 0x8501,
    kShapeType = 0x8502,
    kThumbnail = 0x8510,
    kShape = 0x8512,
    kRenameShape = 0x8514,
    kDelShape = 0x8515,
    kLibrary = 0x8520,
    kNewLibrary = 0x8522,
    kDelLibrary = 0x8523,
    kPreviewRows = 0x8530,
};

// The options block of each tool's library.
st_LIB_OPTIONS* Block(const st_LIB3D*) { return options.Obj() ? &options.Obj()->library3D : nullptr; }
// Only the pointer's type is used, to choose the overload. This lets Get and Set reach the right
// block without a branch on the tool.
st_LIB_OPTIONS* Block(const st_LIB1D*) { return options.Obj() ? &options.Obj()->library1D : nullptr; }

// Does nothing without a panel or while glv has no function table.
void Refresh(LwXPanel* panel)
{
    if (panel && glv.xpanf && glv.xpanf->viewRefresh) glv.xpanf->viewRefresh(panel);
}
// The control's value: index when 0 <= index < count, else no value.
void ShowIndex(LwXPanel* panel, std::uint32_t cid, int index, int count)
{
    if (!panel || !glv.xpanf || !glv.xpanf->formSet) return;
    // With 5 entries, index 4 is shown and 5 or -1 clears the control; an empty list clears it for
    // every index.
    glv.xpanf->formSet(panel, cid, index >= 0 && index < count ? &index : nullptr);
}
void ShowShape(LwXPanel* panel, CShapeLibrary& lib) { ShowIndex(panel, kShape, lib.CurPreset(), lib.PresetCount()); }
// Another folder means another list of shapes, so the shape control is brought up to date along
// with the folder, and one refresh covers both.
void ShowFolders(LwXPanel* panel, CShapeLibrary& lib)
{
    ShowShape(panel, lib);
    // Without a current block the index is -1, which shows as no value.
    ShowIndex(panel, kLibrary, lib.m_current ? lib.m_current->folder : -1, lib.m_dirs.Count());
    Refresh(panel);
}

// The shape type comes from the tool's block in the options record, while the shape, folder and
// preview rows come from the library itself. Null means the row has no value.
template <class D>
void* Get(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    switch (id) {
        case kShapeType: {
            st_LIB_OPTIONS* block = Block(d);
            return block ? &block->shapeType : nullptr;
        }
        case kShape:
            return library_rows::Shape(d->library);
        case kLibrary:
            return library_rows::Folder(d->library);
        case kPreviewRows:
            return library_rows::Rows(d->library);
        default:
            return nullptr;
    }
}

// Returns 0 for a refused value and 2 for an accepted one. The accepted cases share the tail,
// which saves the options and marks the record.
template <class D>
int Set(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !value) return 0;
    // Read before the id is known, so every row that reaches this function must carry an integer.
    const int v = *static_cast<int*>(value);
    switch (id) {
        case kShapeType: {
            st_LIB_OPTIONS* block = Block(d);
            if (!block) return 0;
            LwFrame::FoldChoice(v, 2, block->shapeType);
            break;
        }
        case kThumbnail:
            // Nothing to store, but the event still counts as an accepted edit and marks the
            // record.
            break;
        case kShape:
            if (!library_rows::SetShape(d->library, v)) return 0;
            break;
        case kLibrary:
            if (!library_rows::SetFolder(d->library, v)) return 0;
            break;
        case kPreviewRows: {
            // Without a view there is nowhere to keep the row count, so the edit is refused.
            st_LIB_OPTIONS* view = library_rows::View(d->library);
            if (!view) return 0;
            view->rows = LwFrame::PreviewRows(v);
            break;
        }
        default:
            return 0;
    }
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

// A new preset of the current folder made by make(shape); a shape not made or not stored is
// deleted. The "shape" control shown again; test and dirty 1 in every case.
template <class S, class D, class Make>
void AddPreset(LwXPanel* panel, D& d, Make make)
{
    // The new shape takes the kind of the current block, or LIB_NONE when there is none.
    const st_LIB_OPTIONS* block = d.library->m_current;
    // Without an output and a snap object nothing is made, yet the form is still refreshed and the
    // record marked below.
    if (d.out && d.snap)
        if (S* shape = new (std::nothrow) S(*d.out, e_LibType(block ? block->kind : LIB_NONE))) {
            // The order matters: a shape that make rejects never reaches the library. Once
            // movePreset_LOCK succeeds the shape is no longer ours to delete; in both other cases
            // it still is, and would leak without the delete.
            if (!make(*shape) || !d.library->movePreset_LOCK(nullptr, shape)) delete shape;
        }
    // Shown even after a failure, so the control always agrees with the library.
    ShowShape(panel, *d.library);
    Refresh(panel);
    d.test = kLwTestUpdate;
    d.dirty = 1;
}

// The gate for all buttons: a record without a library counts as no record, which lets the
// functions below use d->library without a test of their own.
template <class D>
D* Ref(D* ref)
{
    return ref && ref->library ? ref : nullptr;
}

// The shape control is set again after the deletion, since both the current preset and the number
// of presets may have changed.
template <class D>
void Del(LwXPanel* panel, D* d)
{
    if (!d) return;
    d->library->delPreset_LOCK();
    ShowShape(panel, *d->library);
    Refresh(panel);
}
// A new folder can change the folder list and the shapes shown, so both controls are updated, not
// just the folder.
template <class D>
void NewLib(LwXPanel* panel, D* d)
{
    if (!d) return;
    d->library->AddLibDir_LOCK();
    ShowFolders(panel, *d->library);
}
// Uses the same update as a new folder; if no current block is left, the folder control shows no
// value.
template <class D>
void DelLib(LwXPanel* panel, D* d)
{
    if (!d) return;
    d->library->DelLibDir_LOCK();
    ShowFolders(panel, *d->library);
}

// glv takes the form's functions and the tool's library, its preset and object slots cleared.
template <class D>
LwXPanel* Create(D& d, const LwXPanelControl* ctl, const LwXPanelDataDesc* cdata, void* (*get)(void*, std::uint32_t),
                 int (*set)(void*, std::uint32_t, void*), const LwXPanelHint* hints)
{
    // Set before the form is created, so that drawing and popup functions called during creation
    // would already find this tool's library.
    glv.lib = d.library;
    glv.presetLib = nullptr;
    glv.paramObj = nullptr;
    LwXPanelFuncs* funcs = nullptr;
    // The record is the form's user data and comes back as inst in Get and Set, so it must live as
    // long as the form can call them.
    d.panel = LwFrame::CreateForm(ctl, cdata, get, set, hints, &d, &funcs);
    // The show and refresh helpers go through glv, so they work only after this line.
    glv.xpanf = funcs;
    return d.panel;
}

// Called when a tool gives up its form. A null record is ignored, and the options are left alone.
template <class D>
void Release(D* d, D*& ref)
{
    if (!d) return;
    glvRelease(d->library);
    d->panel = nullptr;
    // Cleared only when it still names this record. If a second tool has opened its form since,
    // its buttons keep working while the first one is released.
    if (ref == d) ref = nullptr;
}
}  // namespace

// CreateForm takes plain function pointers, so each template gets a named function that fixes the
// record type.
void* GetLIB3DPanel(void* inst, std::uint32_t id) { return Get<st_LIB3D>(inst, id); }
int SetLIB3DPanel(void* inst, std::uint32_t id, void* value) { return Set<st_LIB3D>(inst, id, value); }
void* GetLIB1DPanel(void* inst, std::uint32_t id) { return Get<st_LIB1D>(inst, id); }
int SetLIB1DPanel(void* inst, std::uint32_t id, void* value) { return Set<st_LIB1D>(inst, id, value); }

// The shape type goes into the current block first; a shape is made only with the viewport of a
// down, in its frame.
void Btn_addLIB3D(LwXPanel* panel, std::uint32_t)
{
    // The panel argument does not lead to the record, so the global pointer is used; after the
    // release it is null and the press does nothing.
    st_LIB3D* d = Ref(lib3d_ref);
    const OPTIONS* o = options.Obj();
    if (!d || !o) return;
    // Taken once from the options record, so the block below and the new shape get the same type.
    const int type = o->library3D.shapeType;
    if (d->library->m_current) d->library->m_current->shapeType = type;
    const LwEvent* ev = LwFrame::SceneEvent();
    const Viewport* viewport = ev ? ev->viewport.Obj() : nullptr;
    // Without a viewport there is no frame to build the shape in. The record is still marked, but
    // no preset is added and the form is not refreshed.
    if (!viewport) {
        d->test = kLwTestUpdate;
        d->dirty = 1;
        return;
    }
    // A copy of the view's frame. The function below captures it by reference, which holds because
    // AddPreset runs that function before it returns.
    const CSys<double> frame = viewport->m_view;
    AddPreset<Shape3D>(panel, *d, [&](Shape3D& shape) {
        CSys<double> placement{};
        // The placement is only a local that receives a result here; it is dropped once the shape
        // is made.
        return shape.CreateFromScene(ClassicLibraryRoot(), d->snap, &d->curveIndex, type, -1, placement, frame,
                                     Shape3dSettings(), true);
    });
}

// Unlike the 3D button this needs no scene event or viewport: the shape is made from the snap
// object, the curve index and the type alone.
void Btn_addLIB1D(LwXPanel* panel, std::uint32_t)
{
    st_LIB1D* d = Ref(lib1d_ref);
    const OPTIONS* o = options.Obj();
    if (!d || !o) return;
    const int type = o->library1D.shapeType;
    AddPreset<Shape1D>(panel, *d, [&](Shape1D& shape) { return shape.CreateShape(d->snap, &d->curveIndex, type); });
}

// Each of these passes its pointer through Ref first, so a press without a record or a library
// changes nothing.
void Btn_delLIB3D(LwXPanel* panel, std::uint32_t) { Del(panel, Ref(lib3d_ref)); }
void Btn_newlibLIB3D(LwXPanel* panel, std::uint32_t) { NewLib(panel, Ref(lib3d_ref)); }
void Btn_dellibLIB3D(LwXPanel* panel, std::uint32_t) { DelLib(panel, Ref(lib3d_ref)); }
void Btn_delLIB1D(LwXPanel* panel, std::uint32_t) { Del(panel, Ref(lib1d_ref)); }
void Btn_newlibLIB1D(LwXPanel* panel, std::uint32_t) { NewLib(panel, Ref(lib1d_ref)); }
void Btn_dellibLIB1D(LwXPanel* panel, std::uint32_t) { DelLib(panel, Ref(lib1d_ref)); }

// The overload follows the record's type, so each tool clears only its own global pointer.
void ReleaseLibraryPanel(st_LIB3D* d) { Release(d, lib3d_ref); }
void ReleaseLibraryPanel(st_LIB1D* d) { Release(d, lib1d_ref); }

LwXPanel* Panel3dlib(void* inst)
{
    st_LIB3D* d = static_cast<st_LIB3D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kAddShape, "add shape", "vButton", "integer"},         {kShapeType, "Shape Type", "iChoice", "integer"},
        {kThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"}, {kShape, "shape", "iPopChoice", "integer"},
        {kRenameShape, "rename shape", "vButton", "integer"},   {kDelShape, "delete shape", "vButton", "integer"},
        {kLibrary, "library", "iPopChoice", "integer"},         {kNewLibrary, "create library", "vButton", "integer"},
        {kDelLibrary, "delete library", "vButton", "integer"},  {kPreviewRows, "preview rows", "integer", "integer"},
    };
    // The 10 must match the number of rows above, and the 1D form has its own count of 9.
    static const LwFrame::FormTables<10> tables(kRows);
    // The type list is translated again at every call.
    static const char* types[3] = {};
    types[0] = LWMakeString("Single");
    types[1] = LWMakeString("Multiple");
    // One flat list of words: a tag, then its arguments, with zeros closing the lists of variable
    // length. A missing or extra word would shift the meaning of everything after it. Functions
    // and string lists go in through HintWord.
    const LwXPanelHint hints[] = {kLwXpButton,
                                  kAddShape,
                                  LwFrame::HintWord(&Btn_addLIB3D),
                                  kLwXpButton,
                                  kDelShape,
                                  LwFrame::HintWord(&Btn_delLIB3D),
                                  kLwXpButton,
                                  kNewLibrary,
                                  LwFrame::HintWord(&Btn_newlibLIB3D),
                                  kLwXpButton,
                                  kDelLibrary,
                                  LwFrame::HintWord(&Btn_dellibLIB3D),
                                  kLwXpDrawFunc,
                                  kThumbnail,
                                  LwFrame::HintWord(&DrawFunc_libthumb_F),
                                  kLwXpZoomFunc,
                                  kThumbnail,
                                  LwFrame::HintWord(&ZoomFunc_libthumb_F),
                                  0,
                                  kLwXpDrawnStyle,
                                  kThumbnail,
                                  0,
                                  0xFFFFFFFF80000008ull,
                                  kLwXpPopFuncs,
                                  kShape,
                                  LwFrame::HintWord(&PopCnt_preset_F),
                                  LwFrame::HintWord(&PopFnc_preset_F),
                                  kLwXpPopFuncs,
                                  kLibrary,
                                  LwFrame::HintWord(&PopCnt_dir_F),
                                  LwFrame::HintWord(&PopFnc_dir_F),
                                  kLwXpDivider,
                                  kPreviewRows,
                                  0,
                                  kLwXpValue,
                                  kShapeType,
                                  1,
                                  kLwXpStringList,
                                  kShapeType,
                                  LwFrame::HintWord(types),
                                  0,
                                  kLwXpDivider,
                                  kShapeType,
                                  kDelShape,
                                  kDelLibrary,
                                  0,
                                  0};
    // Set before the form exists, so the buttons find their record from the first press. Opening a
    // second 3D form moves the buttons to the newer record.
    lib3d_ref = d;
    return Create(*d, tables.ctl, tables.cdata, &GetLIB3DPanel, &SetLIB3DPanel, hints);
}

// Built like the 3D form but without the rename row and with its own type names; the record type
// chooses the 1D block of the options.
LwXPanel* Panel1dlib(void* inst)
{
    st_LIB1D* d = static_cast<st_LIB1D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kAddShape, "add shape", "vButton", "integer"},         {kShapeType, "Shape Type", "iChoice", "integer"},
        {kThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"}, {kShape, "shape", "iPopChoice", "integer"},
        {kDelShape, "delete shape", "vButton", "integer"},      {kLibrary, "library", "iPopChoice", "integer"},
        {kNewLibrary, "create library", "vButton", "integer"},  {kDelLibrary, "delete library", "vButton", "integer"},
        {kPreviewRows, "preview rows", "integer", "integer"},
    };
    static const LwFrame::FormTables<9> tables(kRows);
    static const char* types[3] = {};
    // The position in the list is the stored number: "Aligned" is 0 and "Freeform" is 1, which
    // Btn_addLIB1D hands to the new shape.
    types[0] = LWMakeString("Aligned");
    types[1] = LWMakeString("Freeform");
    const LwXPanelHint hints[] = {kLwXpButton,
                                  kAddShape,
                                  LwFrame::HintWord(&Btn_addLIB1D),
                                  kLwXpButton,
                                  kDelShape,
                                  LwFrame::HintWord(&Btn_delLIB1D),
                                  kLwXpButton,
                                  kNewLibrary,
                                  LwFrame::HintWord(&Btn_newlibLIB1D),
                                  kLwXpButton,
                                  kDelLibrary,
                                  LwFrame::HintWord(&Btn_dellibLIB1D),
                                  kLwXpDrawFunc,
                                  kThumbnail,
                                  LwFrame::HintWord(&DrawFunc_libthumb_F),
                                  kLwXpZoomFunc,
                                  kThumbnail,
                                  LwFrame::HintWord(&ZoomFunc_libthumb_F),
                                  0,
                                  kLwXpDrawnStyle,
                                  kThumbnail,
                                  0,
                                  0xFFFFFFFF80000008ull,
                                  kLwXpPopFuncs,
                                  kShape,
                                  LwFrame::HintWord(&PopCnt_preset_F),
                                  LwFrame::HintWord(&PopFnc_preset_F),
                                  kLwXpPopFuncs,
                                  kLibrary,
                                  LwFrame::HintWord(&PopCnt_dir_F),
                                  LwFrame::HintWord(&PopFnc_dir_F),
                                  kLwXpDivider,
                                  kPreviewRows,
                                  0,
                                  kLwXpStringList,
                                  kShapeType,
                                  LwFrame::HintWord(types),
                                  0,
                                  kLwXpDivider,
                                  kShapeType,
                                  kDelShape,
                                  kDelLibrary,
                                  0,
                                  0};
    // Separate from the 3D pointer, so forms of both kinds keep their own records, although they
    // share the library slot in glv.
    lib1d_ref = d;
    return Create(*d, tables.ctl, tables.cdata, &GetLIB1DPanel, &SetLIB1DPanel, hints);
}
