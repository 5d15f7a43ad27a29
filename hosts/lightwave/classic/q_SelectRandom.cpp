// The select random command: a random share of the foreground layer's points, faces or connected
// parts selected, redone live from its modal form.
#include <cstdint>
#include <cstdlib>

#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_Random.h"
#include "hosts/lightwave/servmain.h"
#include "standins/lightwave/LwServices.h"

namespace {

// Selects points, faces or whole connected parts by comparing a random draw for each with a stored
// ratio. The command makes one selection from the saved options, then opens a modal form. A value
// event from that form stores the bounded inputs, writes them back to the controls and runs the
// selection again from a cleared state. The form helpers share the panel pointer and function
// table, which go back to null when the form closes.
enum : std::uint32_t { kSeed = 0x8000, kMode = 0x8001, kRatio = 0x8002 };

LwXPanelFuncs* xpanfSelectRandom = nullptr;
LwXPanel* panelSelectRandom = nullptr;

}  // namespace

// One random selection with the options' mode, seed and ratio; true.
bool SelectRandom()
{
    OPTIONS* o = options.Obj();
    if (!o || !localm || !localm->evaluate) return true;
    const int mode = o->selectRandomMode;
    // A mode outside 0 to 2 leaves before the current selection is cleared.
    if (mode < 0 || mode > 2) return true;
    // The loops below only add to the selection, so the old one has to go first. Mode 2 clears
    // faces too, because a part is selected through its faces.
    localm->evaluate(localm->data, mode == 0 ? "SEL_POINT CLEAR" : "SEL_POLYGON CLEAR");
    LwElements elements;
    LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelDirect);
    if (!op) return true;
    elements.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
    const double ratio = o->selectRandomRatio;
    // Seeding on each run restarts the C library's sequence, so earlier runs do not shift it.
    std::srand(unsigned(o->randomSeed));
    if (mode == 0) {
        // One draw per point, in index order, with a strict comparison: at ratio 0.3, draws of
        // 0.12, 0.55 and 0.3 select only the first point.
        for (int i = 0, n = elements.PntCount(); i < n; ++i)
            if (ratio > LwRandom::Draw() && op->pntSelect) op->pntSelect(op->state, elements.InPntID(i), 1);
        LwFrame::EndCommandEdit(op, 0);
    } else if (mode == 1) {
        for (int i = 0, n = elements.PolCount(); i < n; ++i)
            if (ratio > LwRandom::Draw()) elements.SetElemSelection(i, 1);
        LwFrame::EndCommandEdit(op, 2);
    } else {
        {
            // The inner block destroys the GObj, which was built on these elements, before the
            // edit is closed and the elements are unbound. The draw is made once per volume, so
            // its faces share one outcome.
            GObj gobj(elements);
            gobj.AllocVolumesUV(false, false);
            if (gobj.m_volumes)
                for (int v = 0, n = gobj.m_volumes->objs.Count(); v < n; ++v)
                    if (ratio > LwRandom::Draw())
                        if (Polys* polys = gobj.m_volumes->objs[v]) polys->selPolys(1);
        }
        LwFrame::EndCommandEdit(op, 2);
    }
    elements.Bind(nullptr);
    return true;
}

namespace {

void FormSet(std::uint32_t cid, const void* v)
{
    if (xpanfSelectRandom && xpanfSelectRandom->formSet && panelSelectRandom)
        xpanfSelectRandom->formSet(panelSelectRandom, cid, v);
}
const void* FormGet(std::uint32_t cid)
{
    if (!xpanfSelectRandom || !xpanfSelectRandom->formGet || !panelSelectRandom) return nullptr;
    return xpanfSelectRandom->formGet(panelSelectRandom, cid);
}

void SetSelectRandomPanel()
{
    const OPTIONS* o = options.Obj();
    if (!o) return;
    FormSet(kMode, &o->selectRandomMode);
    FormSet(kSeed, &o->randomSeed);
    FormSet(kRatio, &o->selectRandomRatio);
}

}  // namespace

// The form's change notification: the three values read, bounded and stored, shown again, and
// the selection redone.
int EventSelectRandom(LwXPanel* panel, std::uint32_t, std::uint32_t, int event)
{
    if (!(event & kLwXpEventValue) || !panelSelectRandom || panel != panelSelectRandom) return 0;
    OPTIONS* o = options.Obj();
    if (!o) return 0;
    // A null control value keeps the stored setting. Mode is stored as read, since SelectRandom
    // checks its range.
    if (const int* v = static_cast<const int*>(FormGet(kMode))) o->selectRandomMode = *v;
    if (const int* v = static_cast<const int*>(FormGet(kSeed))) o->randomSeed = *v < 0 ? 0 : *v;
    // A value that Storable refuses leaves the old ratio; others are clamped, so 1.4 is stored as
    // 1 and -0.2 as 0.
    if (const double* v = static_cast<const double*>(FormGet(kRatio)); v && LwFrame::Storable(*v))
        o->selectRandomRatio = *v < 0 ? 0.0 : (*v > 1 ? 1.0 : *v);
    SaveOptions(options, g_opt);
    SetSelectRandomPanel();
    SelectRandom();
    return 0;
}

// The modal form; its result is not used.
void PanelSelectRandom()
{
    const char* modes[] = {LWMakeString("Points"), LWMakeString("Polygons"), LWMakeString("Objects"), nullptr};
    static constexpr LwFrame::FormRow kRows[] = {
        {kMode, "Mode", "iChoice", "integer"},
        {kSeed, "Seed", "integer", "integer"},
        {kRatio, "Ratio", "percent", "percent"},
    };
    static const LwFrame::FormTables<3> tables(kRows);
    const char* title = LWMakeString("Select Random");
    const LwXPanelHint hints[] = {kLwXpTitle,
                                  0,
                                  LwFrame::HintWord(title),
                                  0,
                                  kLwXpStringList,
                                  kMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpNotify,
                                  LwFrame::HintWord(&EventSelectRandom),
                                  0};
    // The panel pointer must be set before the form is filled or posted: while it is null, FormSet
    // does nothing and EventSelectRandom ignores events.
    panelSelectRandom = LwFrame::CreateCommandForm(tables.ctl, tables.cdata, hints, xpanfSelectRandom);
    if (!panelSelectRandom) return;
    SetSelectRandomPanel();
    if (xpanfSelectRandom->post) xpanfSelectRandom->post(panelSelectRandom);
    if (xpanfSelectRandom->destroy) xpanfSelectRandom->destroy(panelSelectRandom);
    panelSelectRandom = nullptr;
    xpanfSelectRandom = nullptr;
}

int Activate_q_SelectRandom(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    // The first selection is made before the form opens, so it stands even if the form cannot be
    // created.
    SelectRandom();
    PanelSelectRandom();
    return 0;
}
