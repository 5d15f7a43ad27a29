// The surface random command and its form: the selected faces, or whole connected parts, given
// surfaces drawn from two to five weighted slots, redone live from the form; cancelling undoes
// the command's own edits.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_Random.h"
#include "hosts/lightwave/classic/q_SurfaceRandom.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"
#include "standins/lightwave/LwServices.h"

// Gives faces or connected parts surfaces picked at random from weighted slots, and lets a modal
// form change the inputs while the result is on the mesh. Activation allocates one record, fills
// its slot names and surface list, runs a first assignment and posts the form. The form's
// callbacks reach that record through this pointer, so it must stay set until the form has closed.
// A value event stores the input, refills the controls, takes back the earlier assignment and
// makes a new one. The record counts its committed edits so that a redo or a cancel undoes just
// those.
st_SurfaceRandomData* surfRandom = nullptr;

namespace {
enum : std::uint32_t { kSeed = 0x8000, kMode = 0x8001, kCount = 0x8002 };

LwXPanelFuncs* xpanfSurfaceRandom = nullptr;
LwXPanel* panelSurfaceRandom = nullptr;

const LwSurfaceFuncs* SurfaceFuncs()
{
    // The table is handed out only when both functions used here are present, so callers need to
    // test just the returned pointer.
    const auto* sf = static_cast<const LwSurfaceFuncs*>(globalm(kLwSurfaceFuncsName, 0));
    return sf && sf->byName && sf->getFlt ? sf : nullptr;
}

// Undoes the edits this command committed.
void UndoOwnEdits(st_SurfaceRandomData& d)
{
    // One UNDO is issued per counted edit, and the count ends at zero, so a second call in a row
    // does nothing.
    for (; d.dones > 0; --d.dones)
        if (localm && localm->evaluate) localm->evaluate(localm->data, "UNDO");
}
}  // namespace

// Runs one assignment as a single edit. It returns 1 on each path, so the result does not tell
// whether an edit was made; dones does, as it rises only after an edit has been opened and closed.
int st_SurfaceRandomData::SurfaceRandom(int mode, int seed, const double* colors)
{
    LwMeshEditOp* op = LwFrame::BeginCommandEdit(elems, kLwEditSelUser);
    if (!op) return 1;
    // The elements live in the record across runs, so the selected faces are read again only when
    // CheckDirty asks for it.
    if (elems.CheckDirty()) elems.AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
    std::srand(unsigned(seed));
    const auto assign = [&](int elem, const std::string& name) {
        if (LwPolID pol = elems.InPolID(elem); pol && op->polSurf) op->polSurf(op->state, pol, name.c_str());
    };
    if (mode == 0) {
        for (int i = 0, n = elems.PolCount(); i < n; ++i) {
            // Each face gets its own draw, weighed against the ratios of the used slots. A
            // negative slot means no pick, and the face keeps its surface.
            const int k = LwRandom::PickSlot(slotRatio, count, LwRandom::Draw());
            if (k >= 0) assign(i, SurfName(k));
        }
    } else if (mode == 1) {
        // The GObj also outlives a run, so its geometry is reset before the volumes are built
        // again from the current elements.
        gobj.ResetGeom();
        gobj.AllocVolumesUV(false, false);
        if (gobj.m_volumes)
            for (int v = 0, n = gobj.m_volumes->objs.Count(); v < n; ++v) {
                // The draw is made once per part, outside the face loop, so all its faces get the
                // same surface. elemI leads from a face back to the element that the edit can
                // change.
                const int k = LwRandom::PickSlot(slotRatio, count, LwRandom::Draw());
                const Polys* polys = gobj.m_volumes->objs[v];
                if (k < 0 || !polys) continue;
                for (int p = 0; p < polys->pols.Count(); ++p)
                    if (polys->pols[p]) assign(polys->pols[p]->elemI, SurfName(k));
            }
    }
    LwFrame::EndCommandEdit(op, 0);
    ++dones;
    // Colours come after the edit is closed, because they are written to surfaces looked up by the
    // names just assigned.
    RefreshSceneColors(colors);
    return 1;
}

// Writes the form's colours straight into the host's surfaces. Only slots set to a new surface are
// touched; a surface picked from the list keeps its own colour.
void st_SurfaceRandomData::RefreshSceneColors(const double* colors)
{
    const LwSurfaceFuncs* sf = SurfaceFuncs();
    if (!sf || !colors) return;
    // The address returned for a null surface is kept for comparison: if a slot's surface gives
    // the same address, writing there would change that common value and not one surface's colour.
    const double* shared = sf->getFlt(nullptr, "BaseColor");
    for (int k = 0; k < count; ++k) {
        if (SurfIndex(k) != 0) continue;
        void* surface = sf->byName(slotName[k].c_str(), nullptr);
        double* c = surface ? sf->getFlt(surface, "BaseColor") : nullptr;
        if (!c || c == shared) continue;
        // Colours lie as consecutive triples, so slot 2 reads entries 6, 7 and 8.
        for (int j = 0; j < 3; ++j) c[j] = colors[3 * k + j];
    }
}

// Slot k's ratio changed: bounded, the other used slots scaled so the used ones add up to 1.
void RefreshRatio_SurfaceRandom(int k)
{
    st_SurfaceRandomData* d = surfRandom;
    if (!d || k < 0 || k >= LwSurfaceRandom::kSlots) return;
    // A slot beyond the count cannot hold a share, so its ratio goes back to zero and the used
    // ones stay as they are.
    if (k >= d->count) {
        d->slotRatio[k] = 0;
        return;
    }
    double a = d->slotRatio[k];
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
    d->slotRatio[k] = a;
    double s = 0;
    for (int j = 0; j < d->count; ++j)
        if (j != k) s += d->slotRatio[j];
    // The other slots keep their proportions while filling what is left. With three slots at 1/3,
    // setting one to 0.5 gives s = 2/3 and a factor of 0.75, so the others become 0.25. If the
    // others are all zero there is nothing to scale and the rest is split evenly: 0.4 leaves 0.3
    // for each of two. The count is at least 2, which keeps the last divisor above zero.
    for (int j = 0; j < d->count; ++j)
        if (j != k) d->slotRatio[j] = s != 0 ? d->slotRatio[j] * ((1 - a) / s) : (1 - a) / (d->count - 1);
    for (int j = d->count; j < LwSurfaceRandom::kSlots; ++j) d->slotRatio[j] = 0;
}

// The count bounded to 2 to 5 and stored; every ratio 1/count, every choice a new surface.
void RefreshCount_SurfaceRandom(int count)
{
    count = count < 2 ? 2 : (count > LwSurfaceRandom::kSlots ? LwSurfaceRandom::kSlots : count);
    // The option is stored even when no record exists; the slots are reset only when there is one.
    if (OPTIONS* o = options.Obj()) o->surfaceRandomCount = count;
    st_SurfaceRandomData* d = surfRandom;
    if (!d) return;
    d->count = count;
    for (int k = 0; k < LwSurfaceRandom::kSlots; ++k) {
        // A count of 3 gives 1/3, 1/3, 1/3, 0, 0. Ratios and surface choices made earlier are lost
        // on each call.
        d->slotRatio[k] = k < count ? 1.0 / count : 0.0;
        d->slotSurf[k] = 0;
    }
}

// The colour shown for slot k: the options' for a new surface, else the chosen surface's; false
// when the host does not find it.
bool GetSurfaceColor(int k, double out[3])
{
    st_SurfaceRandomData* d = surfRandom;
    const OPTIONS* o = options.Obj();
    if (!d || !o || k < 0 || k >= LwSurfaceRandom::kSlots) return false;
    if (d->SurfIndex(k) == 0) {
        for (int j = 0; j < 3; ++j) out[j] = o->surfaceRandomColors[3 * k + j];
        return true;
    }
    const LwSurfaceFuncs* sf = SurfaceFuncs();
    void* surface = sf ? sf->byName(d->SurfName(k).c_str(), nullptr) : nullptr;
    const double* c = surface ? sf->getFlt(surface, "BaseColor") : nullptr;
    // On failure out is left untouched, so the caller's own starting values remain.
    if (!c) return false;
    for (int j = 0; j < 3; ++j) out[j] = c[j];
    return true;
}

int PopCnt_surfrandINDEX(void*) { return surfRandom ? int(surfRandom->surfList.size()) : 0; }
const char* PopFnc_surfrandINDEX(void*, int index)
{
    if (!surfRandom || index < 0 || index >= int(surfRandom->surfList.size())) return "";
    return surfRandom->surfList[std::size_t(index)].c_str();
}
namespace {
const char* SlotEntry(int slot, int index)
{
    // Slots above the count show dashes for every entry: at count 3, slots 4 and 5 do so. Slots 1
    // and 2 need no such check because the count is never set below 2.
    if (!surfRandom || surfRandom->count < slot) return "----";
    return PopFnc_surfrandINDEX(nullptr, index);
}
}  // namespace
const char* PopFnc_surfrandINDEX3(void*, int index) { return SlotEntry(3, index); }
const char* PopFnc_surfrandINDEX4(void*, int index) { return SlotEntry(4, index); }
const char* PopFnc_surfrandINDEX5(void*, int index) { return SlotEntry(5, index); }

namespace {
void FormSet(std::uint32_t cid, const void* v)
{
    if (xpanfSurfaceRandom && xpanfSurfaceRandom->formSet && panelSurfaceRandom)
        xpanfSurfaceRandom->formSet(panelSurfaceRandom, cid, v);
}
const void* FormGet(std::uint32_t cid)
{
    if (!xpanfSurfaceRandom || !xpanfSurfaceRandom->formGet || !panelSurfaceRandom) return nullptr;
    return xpanfSurfaceRandom->formGet(panelSurfaceRandom, cid);
}
}  // namespace

void SetSurfacePanel()
{
    st_SurfaceRandomData* d = surfRandom;
    const OPTIONS* o = options.Obj();
    if (!d || !o) return;
    FormSet(kMode, &o->surfaceRandomMode);
    FormSet(kCount, &d->count);
    FormSet(kSeed, &o->randomSeed);
    for (int k = 0; k < LwSurfaceRandom::kSlots; ++k) {
        // Black and a zero ratio are what an unused slot shows. A used slot whose surface colour
        // cannot be found also stays black, as GetSurfaceColor's result is not tested.
        double color[3] = {0, 0, 0};
        double ratio = 0;
        if (k < d->count) {
            // The index is shown after clamping to the list, so the control matches the surface
            // that would be assigned.
            const int surf = d->SurfIndex(k);
            FormSet(LwSurfaceRandom::SurfaceId(k), &surf);
            GetSurfaceColor(k, color);
            ratio = d->slotRatio[k];
        }
        FormSet(LwSurfaceRandom::ColorId(k), color);
        FormSet(LwSurfaceRandom::RatioId(k), &ratio);
    }
}

// The changed control's value stored.
void ReadSurfacePanel(std::uint32_t id)
{
    st_SurfaceRandomData* d = surfRandom;
    OPTIONS* o = options.Obj();
    if (!d || !o) return;
    const void* value = FormGet(id);
    if (!value) return;
    const int i = *static_cast<const int*>(value);
    if (id == kSeed) {
        o->randomSeed = i < 0 ? 0 : i;
        return;
    }
    if (id == kMode) {
        LwFrame::FoldChoice(i, 2, o->surfaceRandomMode);
        return;
    }
    if (id == kCount) {
        RefreshCount_SurfaceRandom(i);
        return;
    }
    for (int k = 0; k < LwSurfaceRandom::kSlots; ++k) {
        if (id == LwSurfaceRandom::SurfaceId(k)) {
            // The raw index is stored; SurfIndex clamps it whenever it is used.
            d->slotSurf[k] = i;
        } else if (id == LwSurfaceRandom::RatioId(k)) {
            const double v = *static_cast<const double*>(value);
            if (!LwFrame::Storable(v)) return;
            d->slotRatio[k] = v < 0 ? 0 : (v > 1 ? 1 : v);
            // The slot's new value must be stored first, since the rebalancing reads it from the
            // record.
            RefreshRatio_SurfaceRandom(k);
        } else if (id == LwSurfaceRandom::ColorId(k)) {
            const double* c = static_cast<const double*>(value);
            if (!LwFrame::Storable3(c)) return;
            // The colour goes to the options whatever surface the slot has. With an existing
            // surface chosen, the refill shows that surface's colour again, and the stored one
            // returns when the slot goes back to a new surface.
            for (int j = 0; j < 3; ++j) o->surfaceRandomColors[3 * k + j] = c[j];
        }
    }
}

// The form's change notification: the value stored, the form filled again, the command's own
// edits undone and the assignment redone.
int EventSurfaceRandom(LwXPanel* panel, std::uint32_t id, std::uint32_t, int event)
{
    st_SurfaceRandomData* d = surfRandom;
    if (!d || !panelSurfaceRandom || panel != panelSurfaceRandom || !(event & kLwXpEventValue)) return 0;
    ReadSurfacePanel(id);
    // A changed count or ratio alters other slots too, so the whole form is refilled and not just
    // the control that sent the event.
    SetSurfacePanel();
    SaveOptions(options, g_opt);
    // Undoing comes before the new run so that assignments do not pile up: dones goes from 1 to 0
    // here and back to 1 after the redo.
    UndoOwnEdits(*d);
    if (const OPTIONS* o = options.Obj()) d->SurfaceRandom(o->surfaceRandomMode, o->randomSeed, o->surfaceRandomColors);
    return 0;
}

// The modal form; cancelling undoes the command's own edits.
void PanelSurfaceRandom()
{
    st_SurfaceRandomData* d = surfRandom;
    if (!d) return;
    const char* modes[] = {LWMakeString("Polygons"), LWMakeString("Objects"), nullptr};
    static constexpr LwFrame::FormRow kRows[] = {
        {kMode, "Mode", "iChoice", "integer"},
        {kCount, "Count", "integer", "integer"},
        {kSeed, "Seed", "integer", "integer"},
        {LwSurfaceRandom::SurfaceId(0), "Surface 1", "iPopChoice", "integer"},
        {LwSurfaceRandom::ColorId(0), "Color", "color", "color"},
        {LwSurfaceRandom::RatioId(0), "Ratio", "percent", "percent"},
        {LwSurfaceRandom::SurfaceId(1), "Surface 2", "iPopChoice", "integer"},
        {LwSurfaceRandom::ColorId(1), "Color", "color", "color"},
        {LwSurfaceRandom::RatioId(1), "Ratio", "percent", "percent"},
        {LwSurfaceRandom::SurfaceId(2), "Surface 3", "iPopChoice", "integer"},
        {LwSurfaceRandom::ColorId(2), "Color", "color", "color"},
        {LwSurfaceRandom::RatioId(2), "Ratio", "percent", "percent"},
        {LwSurfaceRandom::SurfaceId(3), "Surface 4", "iPopChoice", "integer"},
        {LwSurfaceRandom::ColorId(3), "Color", "color", "color"},
        {LwSurfaceRandom::RatioId(3), "Ratio", "percent", "percent"},
        {LwSurfaceRandom::SurfaceId(4), "Surface 5", "iPopChoice", "integer"},
        {LwSurfaceRandom::ColorId(4), "Color", "color", "color"},
        {LwSurfaceRandom::RatioId(4), "Ratio", "percent", "percent"},
    };
    static const LwFrame::FormTables<18> tables(kRows);
    const auto count = LwFrame::HintWord(&PopCnt_surfrandINDEX);
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpPopFuncs,
                                  LwSurfaceRandom::SurfaceId(0),
                                  count,
                                  LwFrame::HintWord(&PopFnc_surfrandINDEX),
                                  kLwXpPopFuncs,
                                  LwSurfaceRandom::SurfaceId(1),
                                  count,
                                  LwFrame::HintWord(&PopFnc_surfrandINDEX),
                                  kLwXpPopFuncs,
                                  LwSurfaceRandom::SurfaceId(2),
                                  count,
                                  LwFrame::HintWord(&PopFnc_surfrandINDEX3),
                                  kLwXpPopFuncs,
                                  LwSurfaceRandom::SurfaceId(3),
                                  count,
                                  LwFrame::HintWord(&PopFnc_surfrandINDEX4),
                                  kLwXpPopFuncs,
                                  LwSurfaceRandom::SurfaceId(4),
                                  count,
                                  LwFrame::HintWord(&PopFnc_surfrandINDEX5),
                                  kLwXpDivider,
                                  kSeed,
                                  LwSurfaceRandom::RatioId(0),
                                  LwSurfaceRandom::RatioId(1),
                                  LwSurfaceRandom::RatioId(2),
                                  LwSurfaceRandom::RatioId(3),
                                  0,
                                  kLwXpNotify,
                                  LwFrame::HintWord(&EventSurfaceRandom),
                                  0};
    panelSurfaceRandom = LwFrame::CreateCommandForm(tables.ctl, tables.cdata, hints, xpanfSurfaceRandom);
    if (!panelSurfaceRandom) return;
    SetSurfacePanel();
    // A missing post function counts as a cancel, since posted is then 0 and the edits are undone
    // below. If the form could not be created at all, the early return above keeps the first
    // assignment.
    const int posted = xpanfSurfaceRandom->post ? xpanfSurfaceRandom->post(panelSurfaceRandom) : 0;
    if (xpanfSurfaceRandom->destroy) xpanfSurfaceRandom->destroy(panelSurfaceRandom);
    panelSurfaceRandom = nullptr;
    xpanfSurfaceRandom = nullptr;
    if (!posted) UndoOwnEdits(*d);
}

int Activate_q_SurfaceRandom(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    OPTIONS* o = options.Obj();
    surfRandom = new (std::nothrow) st_SurfaceRandomData();
    if (!o || !surfRandom) {
        // Either of the two may be missing, so the record is freed here as well; deleting null is
        // harmless.
        delete surfRandom;
        surfRandom = nullptr;
        return 0;
    }
    st_SurfaceRandomData& d = *surfRandom;
    for (int k = 0; k < LwSurfaceRandom::kSlots; ++k) d.slotName[k] = "new surface " + std::to_string(k + 1);
    // The stored count must be applied before the first assignment, as it also sets the ratios
    // that the draw uses.
    RefreshCount_SurfaceRandom(o->surfaceRandomCount);
    // This entry has to be index 0: SurfIndex falls back to 0, and SurfName reads 0 as the slot's
    // own name, such as "new surface 1".
    d.surfList.push_back(LWMakeString("(new surface)"));
    for (int k = 0, n = get_surfcount(nullptr); k < n; ++k)
        if (const char* name = get_surfname(nullptr, k)) d.surfList.push_back(name);
    d.SurfaceRandom(o->surfaceRandomMode, o->randomSeed, o->surfaceRandomColors);
    PanelSurfaceRandom();
    // The elements are unbound while the record still exists, and the global is cleared after the
    // delete so that late callbacks find null.
    d.elems.Bind(nullptr);
    delete surfRandom;
    surfRandom = nullptr;
    return 0;
}
