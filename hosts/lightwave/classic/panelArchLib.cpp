// The architectural library tool's form: its rows, get and set, the sub-type pop-up and the
// buttons.
#include "hosts/lightwave/classic/q_ArchLib.h"

#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/library/Shape3D.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_ARCHLIB;

// These ids tie together the row table, the hints, and the cases of get and set. The four button
// ids have no case there: get answers them with nullptr and set with 0, since their work is done
// by the Btn_ functions.
enum : std::uint32_t {
    kLibType = 0x8010,
    kShapeType = 0x8011,
    kAddShape = 0x8501,
    kDelShape = 0x8505,
    kThumbnail = 0x8510,
    kShape = 0x8512,
    kLibrary = 0x8520,
    kNewLibrary = 0x8522,
    kDelLibrary = 0x8523,
    kPreviewRows = 0x8530,
};
// Sizes the type name list and bounds the value stored for kLibType, so the names in PanelArchLib
// must stay at this number.
constexpr int kLibTypes = 7;

// The record of the last form, for the buttons and the pop-up.
D* g_archLib = nullptr;
// Filled by CreateForm and cleared with g_archLib when that record's form is released. Refresh and
// ShowIndex do nothing while it is null.
LwXPanelFuncs* xpanfArchLib = nullptr;

// Values Get hands out live until the next Get.
int g_out = 0;

// The library's current block while it names a library folder.
st_LIB_OPTIONS* Folder(const D& d)
{
    // A current block alone is not enough: one with kind -1, or a library whose folder list is
    // empty, counts as no folder. Callers can then read kind, file, folder and rows after a single
    // null test.
    const CShapeLibrary* lib = d.library;
    return lib && lib->m_current && lib->m_current->kind != -1 && lib->m_dirs.Count() > 0 ? lib->m_current : nullptr;
}

// The sub-types of one library kind. The names may be null while count is above zero, so a reader
// of names has to test the pointer as well as the index.
struct SubTypes {
    int count;
    const char* const* names;
};
// Maps a library kind to its sub-types. The tables are static, so the returned pointer stays
// valid. Each count is written by hand and must match its table, for example 11 for the shingles.
// Elements have two sub-types without names, and unlisted kinds have none.
SubTypes SubTypesOf(int kind)
{
    static const char* const walls[] = {LWMakeString("Front Wall"), LWMakeString("Front-Back Wall")};
    static const char* const shingles[] = {
        LWMakeString("Shingle"),    LWMakeString("Left"),        LWMakeString("Right"),  LWMakeString("Top"),
        LWMakeString("Top Start"),  LWMakeString("Top End"),     LWMakeString("Slope"),  LWMakeString("Slope End"),
        LWMakeString("Barge Left"), LWMakeString("Barge Right"), LWMakeString("Connect")};
    static const char* const bases[] = {LWMakeString("floor-base"), LWMakeString("wall-base")};
    switch (kind) {
        case LIB_WINDOW:
        case LIB_DOOR:
            return {2, walls};
        case LIB_SHINGLE:
            return {11, shingles};
        case LIB_ELEMENT:
            return {2, nullptr};
        case LIB_FURNITURE:
            return {2, bases};
        default:
            return {0, nullptr};
    }
}
// The pop-up functions ignore their argument, so the kind is found through g_archLib. Without a
// record or a folder the answer is -1, for which SubTypesOf gives an empty list.
int CurrentKind()
{
    const st_LIB_OPTIONS* folder = g_archLib ? Folder(*g_archLib) : nullptr;
    return folder ? folder->kind : -1;
}

// Redraws the form, and quietly does nothing when there is no panel or no function table.
void Refresh(LwXPanel* panel)
{
    if (panel && xpanfArchLib && xpanfArchLib->viewRefresh) xpanfArchLib->viewRefresh(panel);
}
// The control's value: index when 0 <= index < count, else no value.
void ShowIndex(LwXPanel* panel, std::uint32_t cid, int index, int count)
{
    if (!panel || !xpanfArchLib || !xpanfArchLib->formSet) return;
    // The address is that of the local parameter, so it is good only during this call. With a
    // count of 3, index 2 is shown, while 3 or -1 clears the control.
    xpanfArchLib->formSet(panel, cid, index >= 0 && index < count ? &index : nullptr);
}
// Uses the library without a null test. The button functions get here only through ButtonRecord,
// which has checked it; a new caller must do the same.
void ShowShape(LwXPanel* panel, const D& d)
{
    ShowIndex(panel, kShape, d.library->CurPreset(), d.library->PresetCount());
}
// For changes to the folder list. The shape row is set too, because its index and count belong to
// the current folder. With no current block the folder index is -1, which ShowIndex turns into no
// value.
void ShowFolders(LwXPanel* panel, const D& d)
{
    ShowShape(panel, d);
    ShowIndex(panel, kLibrary, d.library->m_current ? d.library->m_current->folder : -1, d.library->m_dirs.Count());
    Refresh(panel);
}

// The buttons receive a panel and not the record, so they take it from here. A result that is not
// null also guarantees a library, which the button code then uses without testing.
D* ButtonRecord() { return g_archLib && g_archLib->library ? g_archLib : nullptr; }

// A shape of the scene made in the placed box and stored as a new item of the current folder;
// false (the shape deleted, no message) when it cannot be made or stored.
bool AddShape(D& d, LwXPanel* panel)
{
    // Without a current block the shape is made with LIB_NONE instead of a folder's kind.
    const st_LIB_OPTIONS* folder = d.library->m_current;
    Shape3D* shape = new (std::nothrow) Shape3D(*d.out, e_LibType(folder ? folder->kind : LIB_NONE));
    if (!shape) return false;
    d.tool->Refresh();
    CSys<double> frame, placement;
    // The order matters: CalcToolCSys fills the frame that CreateFromScene takes, and the scene is
    // not read when no frame can be had. The placement goes in as constructed.
    const bool made = d.tool->CalcToolCSys(frame) &&
                      shape->CreateFromScene(ClassicLibraryRoot(), d.gobj, nullptr, 1, d.tool->m_variant, placement,
                                             frame, d.tool->m_settings, false);
    // A failure on either step leaves the shape owned here, so it is deleted. Once movePreset_LOCK
    // has succeeded it must not be deleted here, as the library then holds it.
    if (!made || !d.library->movePreset_LOCK(nullptr, shape)) {
        delete shape;
        return false;
    }
    ShowShape(panel, d);
    Refresh(panel);
    return true;
}
}  // namespace

// Count and name both start from the same CurrentKind, so the pop-up's entries follow the current
// folder without being rebuilt.
int get_subtype_count(void*) { return SubTypesOf(CurrentKind()).count; }

const char* get_subtype_name(void*, int index)
{
    const SubTypes s = SubTypesOf(CurrentKind());
    // Returns nullptr for an index outside the list and for kinds without names, such as elements,
    // where the count is 2 but there is no table.
    return s.names && index >= 0 && index < s.count ? s.names[index] : nullptr;
}

// Lib type and shape type are answered with the address of the live value. The shape, library and
// preview rows depend on a folder, and their value is copied to g_out first, so the caller has to
// use it before asking for another row.
void* GetARCHLIBPanel(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    const st_LIB_OPTIONS* folder = Folder(*d);
    switch (id) {
        case kLibType:
            return &o->archLibraryType;
        case kShapeType:
            return d->tool ? &d->tool->m_variant : nullptr;
        case kShape:
        case kLibrary:
        case kPreviewRows:
            if (!folder) return nullptr;
            g_out = id == kShape ? folder->file : id == kLibrary ? folder->folder : folder->rows;
            return &g_out;
        default:
            return nullptr;
    }
}

// Stores one row and returns 2 when accepted, 0 when refused. Refusals return from inside the
// switch, so the options are neither saved nor is the record marked for an update.
int SetARCHLIBPanel(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int v = *static_cast<int*>(value);
    CShapeLibrary* lib = d->library;
    switch (id) {
        case kLibType: {
            int folded = 0;
            // The folded value goes to both the options and the tool's mode, which keeps them the
            // same. Without a tool only the option changes.
            LwFrame::FoldChoice(v, kLibTypes, folded);
            o->archLibraryType = folded;
            if (d->tool) d->tool->ChangeMode(folded);
            Refresh(d->panel);
            break;
        }
        case kShapeType: {
            if (!d->tool) return 0;
            // The permitted range comes from the current folder's kind, for example 2 for a door
            // and 11 for a shingle. If the fold is refused, the variant becomes 0 instead of
            // keeping its old value.
            const int count = SubTypesOf(lib && Folder(*d) ? lib->m_current->kind : -1).count;
            int folded = 0;
            d->tool->m_variant = LwFrame::FoldChoice(v, count, folded) ? folded : 0;
            d->tool->Refresh();
            Refresh(d->panel);
            break;
        }
        // The thumbnail has no value to store, yet it is accepted and goes through the same saving
        // and update as the other rows.
        case kThumbnail:
            break;
        case kShape:
            if (!lib) return 0;
            if (lib->m_current && v >= 0 && v < lib->PresetCount()) lib->SetCurPreset(v);
            if (!form_cells::StoreDirt(lib->TagValueAt(BShapeLibrary::kFileIndex), v)) return 0;
            break;
        case kLibrary:
            if (!lib) return 0;
            lib->ChangeDirIndex_LOCK(v);
            if (!form_cells::StoreDirt(lib->TagValueAt(BShapeLibrary::kDirIndex), v)) return 0;
            break;
        case kPreviewRows: {
            st_LIB_OPTIONS* folder = Folder(*d);
            if (!folder) return 0;
            folder->rows = LwFrame::PreviewRows(v);
            break;
        }
        default:
            return 0;
    }
    // The ending shared by all accepted rows: options saved first, then the record asks for an
    // update through test and dirty.
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

void Btn_addARCHLIB(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    const LwEvent* ev = LwFrame::SceneEvent();
    // Adding needs a tool that is phased, its output and object, and a scene event with a
    // viewport. The message below is shown only when one of these is absent; if AddShape itself
    // fails, no message appears. In all these cases the record is marked for an update.
    if (d->tool && d->out && d->gobj && d->tool->IsPhased() && ev && ev->viewport.Obj()) {
        if (AddShape(*d, panel)) {
            d->test = kLwTestUpdate;
            d->dirty = 1;
            return;
        }
    } else if (SysIO* io = sys.ObjDefer()) {
        io->MessageError(LWMakeString("Tool is not active!"), LWMakeString("Click into base viewport!"));
    }
    d->test = kLwTestUpdate;
    d->dirty = 1;
}

void Btn_delARCHLIB(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    // The preset is removed before ShowShape, which reads the index and count again, so the row
    // shows the state after the deletion.
    d->library->delPreset_LOCK();
    ShowShape(panel, *d);
    Refresh(panel);
}

void Btn_newlibARCHLIB(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    // The folder list has changed by the time ShowFolders reads it, so both the shape and the
    // library rows are set anew.
    d->library->AddLibDir_LOCK();
    ShowFolders(panel, *d);
}

void Btn_dellibARCHLIB(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    d->library->DelLibDir_LOCK();
    ShowFolders(panel, *d);
}

// Releases the library's view data and forgets the panel. The globals are cleared only if they
// still belong to this record; if a form for another record has been opened since, its buttons and
// pop-up keep working.
void ReleaseArchLibForm(st_ARCHLIB* d)
{
    if (!d) return;
    glvRelease(d->library);
    d->panel = nullptr;
    if (g_archLib == d) {
        g_archLib = nullptr;
        xpanfArchLib = nullptr;
    }
}

LwXPanel* PanelArchLib(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kLibType, "Lib Type", "iChoice", "integer"},
        {kShapeType, "Shape Type", "iPopChoice", "integer"},
        {kAddShape, "add shape", "vButton", "vButton"},
        {kThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kShape, "shape", "iPopChoice", "integer"},
        {kDelShape, "delete shape", "vButton", "vButton"},
        {kLibrary, "library", "iPopChoice", "integer"},
        {kNewLibrary, "create library", "vButton", "vButton"},
        {kDelLibrary, "delete library", "vButton", "vButton"},
        {kPreviewRows, "preview rows", "integer", "integer"},
    };
    // The argument 10 must match the number of rows above.
    static const LwFrame::FormTables<10> tables(kRows);
    // The type list is translated again at every call.
    static const char* types[kLibTypes + 1] = {};
    // The order defines the numbers stored in archLibraryType: Window is 0 and Furniture is 6.
    // Inserting a name in the middle would change the meaning of saved options.
    const char* const english[kLibTypes] = {"Window", "Door", "Fence", "Column", "Shingle", "Element", "Furniture"};
    // Fills seven of the eight slots; the last stays null and ends the list.
    for (int k = 0; k < kLibTypes; ++k) types[k] = LWMakeString(english[k]);
    // Ties the rows to their functions: pop-ups to a count and a name function, buttons to their
    // handlers, and the thumbnail to drawing and zooming. The words are read by position, so each
    // tag needs its full set of arguments, including zeros.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kLibType,
                                  LwFrame::HintWord(types),
                                  0,
                                  kLwXpValue,
                                  kLibType,
                                  1,
                                  kLwXpPopFuncs,
                                  kShapeType,
                                  LwFrame::HintWord(&get_subtype_count),
                                  LwFrame::HintWord(&get_subtype_name),
                                  kLwXpButton,
                                  kAddShape,
                                  LwFrame::HintWord(&Btn_addARCHLIB),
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
                                  kLwXpButton,
                                  kDelShape,
                                  LwFrame::HintWord(&Btn_delARCHLIB),
                                  kLwXpPopFuncs,
                                  kLibrary,
                                  LwFrame::HintWord(&PopCnt_dir_F),
                                  LwFrame::HintWord(&PopFnc_dir_F),
                                  kLwXpButton,
                                  kNewLibrary,
                                  LwFrame::HintWord(&Btn_newlibARCHLIB),
                                  kLwXpButton,
                                  kDelLibrary,
                                  LwFrame::HintWord(&Btn_dellibARCHLIB),
                                  kLwXpDivider,
                                  kShapeType,
                                  kAddShape,
                                  kDelShape,
                                  kDelLibrary,
                                  kPreviewRows,
                                  0,
                                  0};
    // Set before the form is created, because the sub-type functions and the buttons have no other
    // way to the record.
    g_archLib = d;
    glv.lib = d->library;
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
    glv.paramObj = nullptr;
    d->panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetARCHLIBPanel, &SetARCHLIBPanel, hints, d, &xpanfArchLib);
    // Copied only now, since CreateForm is what fills xpanfArchLib.
    glv.xpanf = xpanfArchLib;
    return d->panel;
}
