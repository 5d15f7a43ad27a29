// The Engraver's per-plate state: the plates, their depths and orientations, and the handle
// regions a mouse-down picks a plate by; and its form with the Rotate 90 and ratio buttons.
#include <cmath>
#include <cstdlib>

#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/LibraryRows.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_EngraverTool.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Holds the engraver's arrays per plate and runs its form. allocEngraverHandles builds the plates
// from the polygons with arrays indexed by plate and by quad, and freeEngraverHandles drops them
// together. refreshProfileHREGION rewrites the quad corners from the current depths and notes
// which plate each region belongs to. The form's setter and buttons act on the plate in
// currentPlate, where -1 stands for all plates, and raise test afterwards. Buttons get no record
// from the host and find it through data attached to the panel.
LwXPanel* panelEngraver = nullptr;

// Does nothing while plates exist, so making them again needs freeEngraverHandles first. The
// record ends up with the full set of arrays or with none, and d->plates tells which.
void allocEngraverHandles(st_EngraverData* d)
{
    if (!d || d->plates || !d->gobj) return;
    d->plates = allocPLATES(&d->plateCount, d->gobj->m_polys);
    if (!d->plates) {
        d->plateCount = 0;
        return;
    }
    // The bound that the setter and the buttons check an index against; freeEngraverHandles sets
    // it back to 0 along with the arrays.
    d->plateArrayCount = d->plateCount;
    // Adds to what is there, so regionCount has to be 0 on entry, as freeEngraverHandles leaves
    // it. Plates of 3 by 2 and 4 by 1 quads give 6 + 4 = 10 regions.
    for (int j = 0; j < d->plateCount; ++j) d->regionCount += d->plates[j].quadCountU * d->plates[j].quadCountV;
    const int n = d->plateCount;
    // At least one element is asked for, since calloc may return null for zero items and that
    // would be taken for a failure.
    d->regionPlate = static_cast<int*>(std::calloc(d->regionCount > 0 ? d->regionCount : 1, sizeof(int)));
    d->regions = static_cast<st_HREGION*>(std::calloc(d->regionCount > 0 ? d->regionCount : 1, sizeof(st_HREGION)));
    // Zeroed memory is the starting state: each plate begins at depth 0.0 and unflipped.
    d->plateOffset = static_cast<double*>(std::calloc(n, sizeof(double)));
    d->plateOffsetDown = static_cast<double*>(std::calloc(n, sizeof(double)));
    d->plateAlongV = static_cast<int*>(std::calloc(n, sizeof(int)));
    d->plateFlip = static_cast<int*>(std::calloc(n, sizeof(int)));
    bool ok = d->regionPlate && d->regions && d->plateOffset && d->plateOffsetDown && d->plateAlongV && d->plateFlip;
    // Stops at the first failed corner block. The regions after it still hold the null pointers
    // calloc gave them, which the cleanup can pass to free.
    for (int b = 0; ok && b < d->regionCount; ++b) {
        d->regions[b].pnts = static_cast<Vec3<double>*>(std::calloc(4, sizeof(Vec3<double>)));
        d->regions[b].count = d->regions[b].pnts ? 4 : 0;
        ok = d->regions[b].pnts != nullptr;
    }
    if (!ok) {
        freeEngraverHandles(d);
        return;
    }
    // More quads along U than along V: the profile runs across the shorter side.
    for (int j = 0; j < n; ++j) d->plateAlongV[j] = d->plates[j].quadCountU > d->plates[j].quadCountV ? 1 : 0;
}

// Copes with a partly built record and with a second call: free accepts null, and each pointer is
// nulled and each count zeroed once its memory is gone.
void freeEngraverHandles(st_EngraverData* d)
{
    if (!d) return;
    // freePLATES is handed the count, so plateCount is cleared only afterwards.
    if (d->plates) freePLATES(d->plates, &d->plateCount);
    d->plates = nullptr;
    d->plateCount = 0;
    for (double** a : {&d->plateOffset, &d->plateOffsetDown}) {
        std::free(*a);
        *a = nullptr;
    }
    for (int** a : {&d->plateAlongV, &d->plateFlip, &d->regionPlate}) {
        std::free(*a);
        *a = nullptr;
    }
    // The corner blocks hang off the regions array, so they go first, while the array and
    // regionCount are still there to find them.
    if (d->regions)
        for (int b = 0; b < d->regionCount; ++b) {
            std::free(d->regions[b].pnts);
            d->regions[b].pnts = nullptr;
            d->regions[b].count = 0;
        }
    std::free(d->regions);
    d->regions = nullptr;
    d->regionCount = 0;
    d->plateArrayCount = 0;
}

// Numbers the regions in one run, plate by plate, with U as the outer loop and V as the inner one.
// After a first plate of 3 by 2 quads, quad k = 1, l = 0 of a 4 by 1 plate is region 6 + 1 = 7.
// Has to run again after a depth changes for the corners to follow.
void refreshProfileHREGION(st_EngraverData* d)
{
    if (!d || !d->plates || !d->regions || !d->regionPlate || !d->plateOffset) return;
    int b = 0;
    for (int j = 0; j < d->plateCount; ++j) {
        const st_PLATE& p = d->plates[j];
        const double h = d->plateOffset[j];
        // Moves a plate point along its own normal by the plate's depth; a negative depth goes to
        // the other side.
        const auto at = [&p, h](int a, int c) { return p.positions[a][c] + p.normals[a][c] * h; };
        for (int k = 0; k < p.quadCountU; ++k)
            for (int l = 0; l < p.quadCountV; ++l) {
                // Ends the work if the plates hold more quads than were counted at allocation, as
                // both region arrays stop there.
                if (b >= d->regionCount) return;
                // The remainder closes a ring: with 4 points and 4 quads, k = 3 gives k1 = 0. An
                // open direction with 5 points and 4 quads gives k1 = 4 and does not wrap.
                const int k1 = (k + 1) % p.pointCountU, l1 = (l + 1) % p.pointCountV;
                st_HREGION& r = d->regions[b];
                if (r.pnts && r.count == 4) {
                    // The corners run round the quad, so neighbours in the array share an edge;
                    // going row by row would cross the outline.
                    r.pnts[0] = at(k, l);
                    r.pnts[1] = at(k1, l);
                    r.pnts[2] = at(k1, l1);
                    r.pnts[3] = at(k, l1);
                }
                d->regionPlate[b] = j;
                ++b;
            }
    }
}

// Works out depths from the current shape's own proportions and overwrites those set by hand.
// Without a library, a shape size or the arrays, nothing changes.
void refreshOffsetWithFixedShape(st_EngraverData* d)
{
    if (!d || !d->plates || !d->library || !d->plateOffset || !d->plateAlongV) return;
    Vec3<double> size(1, 1, 0);
    // A stored width of about nothing gives no ratio: the depths stay.
    if (!d->library->CurShapeSize(size) || !(std::fabs(size.x) >= 1e-10) || !std::isfinite(size.y / size.x)) return;
    // Finite because of the test above, whose negated >= also turns away a NaN width that a plain
    // < would let through. A shape 4 wide and 1 high gives 0.25.
    const double ratio = size.y / size.x;
    // The form stores 1 or more, but the record may hold another number; 0 is treated as 1 here.
    const int count = d->repeatCount < 1 ? 1 : d->repeatCount;
    const auto one = [&](int j) {
        d->plateOffset[j] = countFixedShapeHeightOnPlate(d->plates[j], d->plateAlongV[j], ratio, count);
    };
    // Any index outside the array means all plates here, not just -1. ForPlates differs and skips
    // a stale index, and BtnEngraverRatio has to filter one out before calling.
    if (d->currentPlate >= 0 && d->currentPlate < d->plateArrayCount) one(d->currentPlate);
    else
        for (int j = 0; j < d->plateArrayCount; ++j) one(j);
}

namespace {
// The controls that carry the record as panel data. PanelEngraver attaches it and
// ReleaseEngraverForm removes it by this list, so a new button must be added here or its handler
// finds no record.
constexpr std::uint32_t kButtonData[] = {kEngRotate90, kEngRatio};

// The plates a button or the "Offset" row acts on: the current one, every one at -1, none for a
// stale index (plates made again since).
template <class F>
void ForPlates(st_EngraverData& d, F f)
{
    // With three plates, index 2 calls f once, -1 calls it for 0, 1 and 2, and 5 does not call it.
    if (d.currentPlate >= 0 && d.currentPlate < d.plateArrayCount) f(d.currentPlate);
    else if (d.currentPlate == -1)
        for (int j = 0; j < d.plateArrayCount; ++j) f(j);
}

// Uses the remembered panel, not the one the host passes to the button; null once the form has
// been released.
st_EngraverData* ButtonRecord(std::uint32_t cid)
{
    return panelEngraver ? static_cast<st_EngraverData*>(LwFrame::FormData(glv.xpanf, panelEngraver, cid)) : nullptr;
}
}  // namespace

void* GetEngraver(void* inst, std::uint32_t id)
{
    // Static because the row is answered with an address that is read after the return.
    static int processinMODE = 0;
    st_EngraverData* d = static_cast<st_EngraverData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    switch (id) {
        case kEngClosedEnds:
            return &o->engraverClosedEnds;
        case kEngBasePolygons:
            return &o->engraverBasePolygons;
        case kEngFreezeError: {
            const LwEvent* ev = LwFrame::SceneEvent();
            if (ev && ev->viewport.Obj()) {
                // The floor is a tenth of a pixel: at a pixel size of 0.02 a stored 0.001 becomes
                // 0.002. Reading the row thus changes the option itself, though only while the
                // event has a viewport.
                const double least = 0.1 * LwFrame::PixelSize();
                if (o->engraverMaxFreezeError < least) o->engraverMaxFreezeError = least;
            }
            return &o->engraverMaxFreezeError;
        }
        case kEngCount:
            return &d->repeatCount;
        case kEngShape:
            return library_rows::Shape(d->library);
        case kEngLibrary:
            return library_rows::Folder(d->library);
        case kEngPreviewRows:
            return library_rows::Rows(d->library);
        case kEngMode:
            // The row shows 1, "all", for -1 and 0, "single", for any other index.
            processinMODE = d->currentPlate == -1 ? 1 : 0;
            return &processinMODE;
        case kEngOffset: {
            if (d->plateArrayCount <= 0 || !d->plateOffset) return nullptr;
            // With all plates selected, or a stale index, the first plate's depth is shown; the
            // setter measures its shift from that same plate.
            const int j = d->currentPlate >= 0 && d->currentPlate < d->plateArrayCount ? d->currentPlate : 0;
            return &d->plateOffset[j];
        }
        case kEngShowHelpers:
            return &o->engraverShowHelpers;
        case kEngShowDim:
            return &o->engraverShowDimensions;
        default:
            return nullptr;
    }
}

// Answers 0 for a declined value and 2 otherwise. Rows write to the options, the library or the
// record, and those that are not declined share the steps after the switch.
int SetEngraver(void* inst, std::uint32_t id, void* value)
{
    st_EngraverData* d = static_cast<st_EngraverData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    // Without plates there is nothing to set (the form is redrawn as it was).
    if (!d->plates) return 2;
    int* iv = static_cast<int*>(value);
    const double* dv = static_cast<const double*>(value);
    switch (id) {
        case kEngClosedEnds:
            o->engraverClosedEnds = *iv;
            break;
        case kEngBasePolygons: {
            int folded = 0;
            if (!LwFrame::FoldChoice(*iv, 2, folded)) return 0;
            o->engraverBasePolygons = folded;
            break;
        }
        case kEngFreezeError: {
            if (!LwFrame::Storable(*dv)) return 0;
            const double least = 0.1 * LwFrame::PixelSize();
            // The same floor of a tenth of a pixel as in the getter, applied before the value is
            // stored.
            o->engraverMaxFreezeError = *dv < least ? least : *dv;
            break;
        }
        case kEngCount:
            d->repeatCount = *iv < 1 ? 1 : *iv;
            break;
        case kEngThumbnail:
            break;
        case kEngShape:
            if (!library_rows::SetShape(d->library, *iv)) return 0;
            break;
        case kEngLibrary:
            if (!library_rows::SetFolder(d->library, *iv)) return 0;
            break;
        case kEngPreviewRows:
            if (!library_rows::SetRows(d->library, *iv)) return 0;
            break;
        case kEngMode:
            // Choosing "single" goes to plate 0, whichever plate was current before.
            d->currentPlate = *iv == 1 ? -1 : 0;
            break;
        case kEngOffset: {
            if (!LwFrame::Storable(*dv)) return 0;
            if (d->plateArrayCount <= 0 || !d->plateOffset) break;
            if (d->currentPlate >= 0 && d->currentPlate < d->plateArrayCount) {
                d->plateOffset[d->currentPlate] = *dv;
            } else {
                // Every plate moves with the first.
                const double shift = *dv - d->plateOffset[0];
                // The differences between plates stay: depths 1.0, 2.0 and 4.0 with 1.5 typed
                // shift by 0.5 to 1.5, 2.5 and 4.5.
                for (int j = 0; j < d->plateArrayCount; ++j) d->plateOffset[j] += shift;
                // Stored again as typed, because adding the rounded shift may miss the number by a
                // last digit.
                d->plateOffset[0] = *dv;
            }
            break;
        }
        case kEngShowHelpers:
            o->engraverShowHelpers = *iv;
            break;
        case kEngShowDim:
            o->engraverShowDimensions = *iv;
            break;
        default:
            return 0;
    }
    // Reached by each row that was not declined, the thumbnail included, although that one stores
    // nothing.
    d->active = 1;
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

void BtnEngraverRotate90(LwXPanel*, std::uint32_t cid)
{
    st_EngraverData* d = ButtonRecord(cid);
    if (!d || !d->plates || !d->plateAlongV || !d->plateFlip) return;
    ForPlates(*d, [d](int j) {
        d->plateAlongV[j] = (d->plateAlongV[j] + 1) % 2;
        // The flip changes only when the direction comes back to 0, which makes four distinct
        // states. From direction 0, flip 0 the presses give 1 and 0, then 0 and 1, then 1 and 1,
        // then 0 and 0 again.
        if (d->plateAlongV[j] == 0) d->plateFlip[j] = (d->plateFlip[j] + 1) % 2;
    });
    d->test = kLwTestUpdate;
}

void BtnEngraverRatio(LwXPanel*, std::uint32_t cid)
{
    st_EngraverData* d = ButtonRecord(cid);
    if (!d || !d->plates) return;
    // A stale current plate reaches no array.
    if (d->currentPlate < -1 || d->currentPlate >= d->plateArrayCount) return;
    // Checks the library and the depth arrays itself, so this handler only has to rule out a
    // missing record, missing plates and a stale index.
    refreshOffsetWithFixedShape(d);
    d->test = kLwTestUpdate;
}

void ReleaseEngraverForm(st_EngraverData* d)
{
    // Takes the record off the buttons while the panel and the function table are still known,
    // hence before glvRelease and before the panel is forgotten.
    if (panelEngraver && glv.xpanf && glv.xpanf->setData)
        for (std::uint32_t cid : kButtonData) glv.xpanf->setData(panelEngraver, cid, nullptr);
    if (d) glvRelease(d->library);
    panelEngraver = nullptr;
}

LwXPanel* PanelEngraver(void* inst)
{
    st_EngraverData* d = static_cast<st_EngraverData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kEngClosedEnds, "closed ends", "iBoolean", "integer"},
        {kEngBasePolygons, "base polygons", "iChoice", "integer"},
        {kEngFreezeError, "max freeze error", "distance", "distance"},
        {kEngCount, "count", "integer", "integer"},
        {kEngThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kEngShape, "Shape", "iPopChoice", "integer"},
        {kEngLibrary, "Library", "iPopChoice", "integer"},
        {kEngPreviewRows, "preview rows", "integer", "integer"},
        {kEngMode, "Mode", "iChoice", "integer"},
        {kEngOffset, "Offset", "distance", "distance"},
        {kEngRotate90, "Rotate 90", "vButton", "integer"},
        {kEngRatio, "set original ratio", "vButton", "integer"},
        {kEngShowHelpers, "show helpers", "iBoolean", "integer"},
        {kEngShowDim, "Show Dimensions", "iBoolean", "integer"},
    };
    // The 14 is the number of rows above and has to change with them.
    static const LwFrame::FormTables<14> tables(kRows);
    static const char* basePolygons[] = {LWMakeString("align"), LWMakeString("remove"), nullptr};
    static const char* mode[] = {LWMakeString("single"), LWMakeString("all"), nullptr};
    static const LwXPanelHint kHints[] = {
        kLwXpStringList, kEngBasePolygons, LwFrame::HintWord(basePolygons), 0, kLwXpStringList, kEngMode,
        LwFrame::HintWord(mode), 0, kLwXpButton, kEngRotate90, LwFrame::HintWord(&BtnEngraverRotate90), kLwXpButton,
        kEngRatio, LwFrame::HintWord(&BtnEngraverRatio), kLwXpDrawFunc, kEngThumbnail,
        LwFrame::HintWord(&DrawFunc_libthumb_F), kLwXpZoomFunc, kEngThumbnail, LwFrame::HintWord(&ZoomFunc_libthumb_F),
        0, kLwXpDrawnStyle, kEngThumbnail, 0,
        // The host reads the word as a sign-extended int.
        0xFFFFFFFF80000008ull, kLwXpPopFuncs, kEngShape, LwFrame::HintWord(&PopCnt_preset_F),
        LwFrame::HintWord(&PopFnc_preset_F), kLwXpPopFuncs, kEngLibrary, LwFrame::HintWord(&PopCnt_dir_F),
        LwFrame::HintWord(&PopFnc_dir_F), kLwXpDivider, kEngPreviewRows, kEngFreezeError, kEngRatio, 0, 0};
    // CreateForm is given this copy, made anew at each call, and not the static table.
    LwXPanelHint hints[sizeof kHints / sizeof kHints[0]];
    for (std::size_t k = 0; k < sizeof kHints / sizeof kHints[0]; ++k) hints[k] = kHints[k];
    // The thumbnail and pop-ups read the tool's library.
    glv.lib = d->library;
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
    // The function table lands in glv.xpanf, where ButtonRecord and the release look for it; this
    // form keeps no table pointer of its own.
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetEngraver, &SetEngraver, hints, d, &glv.xpanf);
    // The getter and setter receive d from the form, but the buttons do not, so it is attached to
    // each of them once the panel exists.
    if (panel && glv.xpanf && glv.xpanf->setData)
        for (std::uint32_t cid : kButtonData) glv.xpanf->setData(panel, cid, d);
    // A failed creation stores null, and ButtonRecord then finds nothing.
    panelEngraver = panel;
    return panel;
}
