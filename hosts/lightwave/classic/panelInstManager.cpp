// The instance manager's form: the three buttons over the record of the last form, the library
// type, thumbnail, shape, folder and preview rows of the instance libraries.
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/InstManager.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"

namespace {
using D = st_InstManagerData;
// CreateForm receives the address of this pointer, so it is null until a form has been made;
// SetInstManager tests it before asking for a refresh.
LwXPanelFuncs* xpanfInstManager = nullptr;

// Null when the record has no library or the library has no current block, so callers test the
// result before using a field.
st_LIB_OPTIONS* View(const D& d) { return d.library ? d.library->m_current : nullptr; }

// The record a button acts on; null once its tool is done.
D* ButtonRecord() { return instManager_ref; }

// Both marks go together: each accepted edit and each button press here ends in this call, which
// is how the tool learns that its record changed.
void Changed(D& d)
{
    d.test = kLwTestUpdate;
    d.dirty = 1;
}
}  // namespace

// Gives the address of the live field, not a copy, so a row shows what the options hold now. Null
// means the row has no value, as when no block is current.
void* GetInstManager(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    st_LIB_OPTIONS* view = View(*d);
    switch (id) {
        case kInstLibType:
            return &o->archLibraryType;
        case kInstShape:
            return view ? &view->file : nullptr;
        case kInstLibrary:
            return view ? &view->folder : nullptr;
        case kInstPreviewRows:
            // A block of kind -1 has no row count to show; SetInstManager refuses the same case,
            // so the two must change together.
            return view && view->kind != -1 ? &view->rows : nullptr;
        default:
            return nullptr;
    }
}

// Returns 0 for a refused edit and 2 for an accepted one. An accepted edit leaves the switch by
// break, so the options are saved and the record marked once, below.
int SetInstManager(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !d->library || !value) return 0;
    int* iv = static_cast<int*>(value);
    CShapeLibrary& library = *d->library;
    switch (id) {
        case kInstLibType: {
            // Clamped to the list instead of refused: with seven types, 9 becomes 6 and -2 becomes
            // 0.
            const int v = *iv < 0 ? 0 : (*iv >= kInstLibTypes ? kInstLibTypes - 1 : *iv);
            o->archLibraryType = v;
            // The library gets the clamped index, never the raw one. The form is refreshed
            // afterwards because the shape, folder and preview rows are read through the library's
            // current block.
            library.ChangeLibIndex_LOCK(v, true);
            if (d->form && xpanfInstManager && xpanfInstManager->viewRefresh) xpanfInstManager->viewRefresh(d->form);
            break;
        }
        case kInstThumbnail:
            break;
        case kInstShape: {
            st_LIB_OPTIONS* view = View(*d);
            // The index must name an existing preset, checked before anything is written; an empty
            // library therefore refuses every index.
            if (*iv < 0 || *iv >= library.PresetCount()) return 0;
            if (view) view->file = *iv;
            if (!form_cells::StoreDirt(library.TagValueAt(BShapeLibrary::kFileIndex), *iv)) return 0;
            break;
        }
        case kInstLibrary:
            library.ChangeDirIndex_LOCK(*iv);
            if (!form_cells::StoreDirt(library.TagValueAt(BShapeLibrary::kDirIndex), *iv)) return 0;
            break;
        case kInstPreviewRows: {
            st_LIB_OPTIONS* view = View(*d);
            if (!view || view->kind == -1) return 0;
            // At least one row is kept: 0 and -3 both become 1.
            view->rows = *iv < 1 ? 1 : *iv;
            break;
        }
        default:
            return 0;
    }
    SaveOptions(options, g_opt);
    Changed(*d);
    return 2;
}

void Btn_Rotat90_InstanceManager(LwXPanel*, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    // Counts quarter turns from 0 to 3, so a press at 3 returns to 0.
    d->rotation = (d->rotation + 1) % 4;
    Changed(*d);
}

void Btn_FlipH_InstanceManager(LwXPanel*, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    d->flipH = d->flipH ? 0 : 1;
    Changed(*d);
}

void Btn_FlipV_InstanceManager(LwXPanel*, std::uint32_t)
{
    D* d = ButtonRecord();
    if (!d) return;
    d->flipV = d->flipV ? 0 : 1;
    Changed(*d);
}

// Makes the form over the record. The record must outlive its use by the buttons, since they reach
// it through a global and not through their arguments.
LwXPanel* PanelInstManager(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kInstRotate90, "Rotate 90", "vButton", "vButton"},
        {kInstFlipH, "Flip Horizontal", "vButton", "vButton"},
        {kInstFlipV, "Flip Vertical", "vButton", "vButton"},
        {kInstLibType, "Lib Type", "iChoice", "integer"},
        {kInstThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kInstShape, "Shape", "iPopChoice", "integer"},
        {kInstLibrary, "Library", "iPopChoice", "integer"},
        {kInstPreviewRows, "preview rows", "integer", "integer"},
    };
    // Static, so the tables remain after the return. The 8 must match the number of rows above.
    static const LwFrame::FormTables<8> tables(kRows);
    // Translated at every call; the host keeps the list.
    static const char* types[kInstLibTypes + 1];
    const char* english[kInstLibTypes] = {"Window", "Door", "Fence", "Column", "Shingle", "Element", "Furniture"};
    for (int k = 0; k < kInstLibTypes; ++k) types[k] = LWMakeString(english[k]);
    instManager_ref = d;
    glv.xpanf = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    // glv is shared with other forms, so its library is replaced and the two other slots are
    // cleared of what an earlier form left.
    glv.lib = d->library;
    glv.presetLib = nullptr;
    glv.paramObj = nullptr;
    const LwXPanelHint hints[] = {
        kLwXpButton, kInstRotate90, LwFrame::HintWord(&Btn_Rotat90_InstanceManager), kLwXpButton, kInstFlipH,
        LwFrame::HintWord(&Btn_FlipH_InstanceManager), kLwXpButton, kInstFlipV,
        LwFrame::HintWord(&Btn_FlipV_InstanceManager), kLwXpDrawFunc, kInstThumbnail,
        LwFrame::HintWord(&DrawFunc_libthumb_F), kLwXpZoomFunc, kInstThumbnail, LwFrame::HintWord(&ZoomFunc_libthumb_F),
        0, kLwXpDrawnStyle, kInstThumbnail, 0,
        // The host reads the word as a sign-extended int.
        0xFFFFFFFF80000008ull, kLwXpPopFuncs, kInstShape, LwFrame::HintWord(&PopCnt_preset_F),
        LwFrame::HintWord(&PopFnc_preset_F), kLwXpPopFuncs, kInstLibrary, LwFrame::HintWord(&PopCnt_dir_F),
        LwFrame::HintWord(&PopFnc_dir_F), kLwXpDivider, kInstPreviewRows, 0, kLwXpValue, kInstLibType, 1,
        kLwXpStringList, kInstLibType, LwFrame::HintWord(types), 0, kLwXpDivider, kInstFlipV, kInstLibType, 0, 0};
    // The form is kept in the record because SetInstManager needs it for the refresh when the
    // library type changes.
    d->form =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetInstManager, &SetInstManager, hints, d, &xpanfInstManager);
    return d->form;
}
