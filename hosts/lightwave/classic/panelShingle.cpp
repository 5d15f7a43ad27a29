// The Shingles tool's form: the preset and its folder with their buttons, the shape list, the
// shape library's browser, the scaling switches and the fourteen overlaps, overhangs and offsets
// of the current preset.
#include <algorithm>

#include "core/edit/AdjustTool.h"
#include "core/library/ParamPreset.h"
#include "core/library/ShingleRoof.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LibraryRows.h"
#include "hosts/lightwave/classic/ShinglesTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"

// The form and its function table while the tool's form lives (each accepted Set refreshes it).
LwXPanelFuncs* xpanfShingle = nullptr;
// Null here or in the table pointer makes SetShinglePanel skip its refresh while still storing the
// edit.
LwXPanel* panelShingle = nullptr;

namespace {
using D = st_ShinglesData;
// The thumbnail grid draws this many rows at most.
constexpr int kMaxPreviewRows = 64;

// The value rows in the preset's order.
constexpr std::uint32_t kValueRows[ShinglesPreset::kValueCount] = {
    kShinOverlayX,     kShinDriftX,        kShinOverhangX,   kShinOverlayY,     kShinOverhangY,
    kShinTopOverlay,   kShinTopOverhang,   kShinTopOffset,   kShinSlopeOverlay, kShinSlopeOffset,
    kShinBargeOverlay, kShinBargeOverhang, kShinBargeOffset, kShinInnerOffset};

// The position found in kValueRows is also the index into the preset's values: kShinOverlayY is
// fourth in the table and so reads m_values[3]. Reordering the table alone would tie rows to the
// wrong numbers. An id that is not a value row gives -1.
int ValueIndex(std::uint32_t id)
{
    for (int k = 0; k < ShinglesPreset::kValueCount; ++k)
        if (kValueRows[k] == id) return k;
    return -1;
}

ShinglesPreset* PresetOf(const D& d) { return d.roof ? d.roof->Preset() : nullptr; }

// A flag shares its word with others, so there is no int of its own to point at. The bit is copied
// out as 0 or 1: flags of 6 tested with a bit of 4 give 1. The static result is shared by both
// switches, so it must be read before the next call overwrites it.
int* FlagOut(const ShinglesPreset& p, int bit)
{
    static int out = 0;
    out = (p.m_flags & bit) != 0 ? 1 : 0;
    return &out;
}
}  // namespace

// The rows draw on different owners: the preset library, the shape library, the roof object and
// the roof's current preset. A missing roof leaves the preset's switches and values null, while
// the library rows can still answer.
void* GetShinglePanel(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    ShinglesPreset* p = PresetOf(*d);
    switch (id) {
        case kShinPreset:
            return library_rows::Shape(d->presetLibrary);
        case kShinPresetFolder:
            return library_rows::Folder(d->presetLibrary);
        case kShinShapeList:
            return d->roof ? d->roof->GetListIndexP() : nullptr;
        case kShinShape:
            return library_rows::Shape(d->shapeLibrary);
        case kShinShapeFolder:
            return library_rows::Folder(d->shapeLibrary);
        case kShinPreviewRows:
            return library_rows::Rows(d->shapeLibrary);
        case kShinScaling:
            return p ? FlagOut(*p, ShinglesPreset::Scaling) : nullptr;
        case kShinOverlayYFix:
            // Fix Overlay Y has a value only while scaling is off; its bit stays in the preset
            // when the row is withheld.
            return p && (p->m_flags & ShinglesPreset::Scaling) == 0 ? FlagOut(*p, ShinglesPreset::OverlayYFix)
                                                                    : nullptr;
        // Ids without a case of their own also land here. Buttons and the thumbnail are not in the
        // value table, so they get -1 and then null.
        default: {
            const int k = ValueIndex(id);
            // This is the address inside the preset itself, not a copy.
            return p && k >= 0 ? &p->m_values[k] : nullptr;
        }
    }
}

int SetShinglePanel(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !value) return 0;
    int* iv = static_cast<int*>(value);
    ShinglesPreset* p = PresetOf(*d);
    switch (id) {
        case kShinPreset:
            // The roof is tested first, so the library's selection does not move when there is no
            // roof to receive the preset.
            if (!d->roof || !library_rows::SetShape(d->presetLibrary, *iv)) return 0;
            // The import takes no argument, so the selection has to be made before it. The preset
            // pointer fetched above is not used again on this path.
            d->roof->ImportPreset();
            break;
        case kShinPresetFolder:
            if (!d->roof || !library_rows::SetFolder(d->presetLibrary, *iv)) return 0;
            // A change of folder changes the current preset as well, so it is followed by the same
            // import.
            d->roof->ImportPreset();
            break;
        case kShinShapeList:
            if (!d->roof) return 0;
            d->roof->SetListIndex(*iv);
            break;
        // There is nothing to store, but the event still reaches the shared ending and refreshes
        // the form.
        case kShinThumbnail:
            break;
        case kShinShape:
            // Choosing a shape moves only the library browser's selection; unlike the preset rows,
            // it imports nothing into the roof.
            if (!library_rows::SetShape(d->shapeLibrary, *iv)) return 0;
            break;
        case kShinShapeFolder:
            if (!library_rows::SetFolder(d->shapeLibrary, *iv)) return 0;
            break;
        case kShinPreviewRows:
            *iv = std::min(*iv, kMaxPreviewRows);
            // The limit has been written back into the caller's value, so a request for 100 rows
            // becomes 64 there as well. Low values are passed on unchanged for SetRows to judge.
            if (!library_rows::SetRows(d->shapeLibrary, *iv)) return 0;
            break;
        case kShinScaling:
        case kShinOverlayYFix: {
            if (!p) return 0;
            const int bit = id == kShinScaling ? ShinglesPreset::Scaling : ShinglesPreset::OverlayYFix;
            // Only the chosen bit changes. With flags of 5 and a bit of 4, switching off leaves 1
            // and switching on leaves 5.
            p->m_flags = *iv != 0 ? (p->m_flags | bit) : (p->m_flags & ~bit);
            break;
        }
        default: {
            const int k = ValueIndex(id);
            if (!p || k < 0) return 0;
            // The value is read as a double only once the id is known to be a value row, because
            // the other rows pass an int. For the drift, 1.4 is then stored as 1.0 and -0.2 as
            // 0.0, while the other rows keep the number as entered.
            const double dv = *static_cast<const double*>(value);
            if (!LwFrame::Storable(dv)) return 0;
            // The drift is a fraction of a shingle.
            p->m_values[k] = k == ShinglesPreset::DriftX ? std::clamp(dv, 0.0, 1.0) : dv;
            break;
        }
    }
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // The full refresh matters here because a single edit can change many rows: importing a preset
    // replaces the overlaps and offsets, and the scaling switch gives or takes the Fix Overlay Y
    // row.
    if (xpanfShingle && panelShingle && xpanfShingle->viewRefresh) xpanfShingle->viewRefresh(panelShingle);
    return answer;
}

// A null record is allowed: the releases are skipped but the form pointers are still cleared, so
// no later edit refreshes a panel that is gone. The libraries and the roof are given up here, so
// the form's callbacks must not use them afterwards.
void ReleaseShinglePanel(st_ShinglesData* d)
{
    if (d) {
        glvRelease(d->presetLibrary);
        glvRelease(d->shapeLibrary);
        glvRelease(d->roof);
    }
    xpanfShingle = nullptr;
    panelShingle = nullptr;
}

LwXPanel* PanelShingle(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    // The button rows have no value in GetShinglePanel and are refused by SetShinglePanel; their
    // actions are the functions attached in the hints below.
    static constexpr LwFrame::FormRow kRows[] = {
        {kShinPreset, "Preset", "iPopChoice", "integer"},
        {kShinSavePreset, "Save", "vButton", "integer"},
        {kShinDeletePreset, "Delete", "vButton", "integer"},
        {kShinPresetFolder, "Library", "iPopChoice", "integer"},
        {kShinNewFolder, "New", "vButton", "integer"},
        {kShinDeleteFolder, "Delete", "vButton", "integer"},
        {kShinShapeList, "Shape List", "iPopChoice", "integer"},
        {kShinListAdd, "add", "vButton", "integer"},
        {kShinListReplace, "Replace", "vButton", "integer"},
        {kShinListRemove, "Remove", "vButton", "integer"},
        {kShinThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kShinShape, "Shape", "iPopChoice", "integer"},
        {kShinShapeFolder, "Library", "iPopChoice", "integer"},
        {kShinPreviewRows, "preview rows", "integer", "integer"},
        {kShinScaling, "Allow Shingle Scaling", "iBoolean", "integer"},
        {kShinOverlayYFix, "Fix Overlay Y", "iBoolean", "integer"},
        {kShinOverlayX, "Overlay X", "distance", "distance"},
        {kShinDriftX, "Drift X", "percent", "percent"},
        {kShinOverhangX, "Overhang X", "distance", "distance"},
        {kShinOverlayY, "Overlay Y", "distance", "distance"},
        {kShinOverhangY, "Overhang Y", "distance", "distance"},
        {kShinTopOverlay, "Top Overlay", "distance", "distance"},
        {kShinTopOverhang, "Top Overhang", "distance", "distance"},
        {kShinTopOffset, "Top Offset", "distance", "distance"},
        {kShinSlopeOverlay, "Slope Overlay", "distance", "distance"},
        {kShinSlopeOffset, "Slope Offset", "distance", "distance"},
        {kShinBargeOverlay, "Barge Overlay", "distance", "distance"},
        {kShinBargeOverhang, "Barge Overhang", "distance", "distance"},
        {kShinBargeOffset, "Barge Offset", "distance", "distance"},
        {kShinInnerOffset, "Inner Offset", "distance", "distance"},
    };
    // The 30 counts the sixteen rows for presets, shapes and switches plus the fourteen value
    // rows.
    static const LwFrame::FormTables<30> tables(kRows);
    // Each tag must stay directly in front of its operands. A popup takes an id, a count function
    // and a name function, while a button takes an id and one function; dropping a word would
    // shift the meaning of those behind it.
    static const LwXPanelHint kHints[] = {
        kLwXpPopFuncs, kShinPreset, LwFrame::HintWord(&PopCnt_preset_P), LwFrame::HintWord(&PopFnc_preset_P),
        kLwXpButton, kShinSavePreset, LwFrame::HintWord(&Btn_savePreset_P), kLwXpButton, kShinDeletePreset,
        LwFrame::HintWord(&Btn_delPreset_P), kLwXpPopFuncs, kShinPresetFolder, LwFrame::HintWord(&PopCnt_dir_P),
        LwFrame::HintWord(&PopFnc_dir_P), kLwXpButton, kShinNewFolder, LwFrame::HintWord(&Btn_newlib_P), kLwXpButton,
        kShinDeleteFolder, LwFrame::HintWord(&Btn_dellib_P), kLwXpPopFuncs, kShinShapeList,
        LwFrame::HintWord(&PopCnt_ToolList), LwFrame::HintWord(&PopFnc_ToolList), kLwXpButton, kShinListAdd,
        LwFrame::HintWord(&Btn_ToolList_Add), kLwXpButton, kShinListReplace, LwFrame::HintWord(&Btn_ToolList_Replace),
        kLwXpButton, kShinListRemove, LwFrame::HintWord(&Btn_ToolList_Remove), kLwXpDrawFunc, kShinThumbnail,
        LwFrame::HintWord(&DrawFunc_libthumb_F), kLwXpZoomFunc, kShinThumbnail, LwFrame::HintWord(&ZoomFunc_libthumb_F),
        0, kLwXpDrawnStyle, kShinThumbnail, 0,
        // The host reads the word as a sign-extended int.
        0xFFFFFFFF80000008ull, kLwXpPopFuncs, kShinShape, LwFrame::HintWord(&PopCnt_preset_F),
        LwFrame::HintWord(&PopFnc_preset_F), kLwXpPopFuncs, kShinShapeFolder, LwFrame::HintWord(&PopCnt_dir_F),
        LwFrame::HintWord(&PopFnc_dir_F), kLwXpDivider, kShinDeleteFolder, kShinListRemove, kShinPreviewRows,
        kShinOverhangX, kShinOverhangY, kShinTopOffset, kShinSlopeOffset, kShinBargeOffset, kShinInnerOffset, 0, 0};
    // The shared state is filled before the form is created, so a callback that reads it during
    // creation finds this record's objects. It holds one set only, so building a form for another
    // record replaces these pointers.
    glv.xpanf = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    glv.lib = d->shapeLibrary;
    glv.presetLib = d->presetLibrary;
    glv.paramObj = d->roof;
    // The form gets its own function table pointer in xpanfShingle, separate from the one in the
    // shared state; SetShinglePanel refreshes through it. If creation gives null, edits are stored
    // without a refresh.
    panelShingle =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetShinglePanel, &SetShinglePanel, kHints, d, &xpanfShingle);
    return panelShingle;
}
