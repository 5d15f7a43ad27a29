// The Extrude tool's form: grouping, the offset of every zone, the thickness mode and the handle
// display switches.
#include "core/foundation/Language.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/Extrude.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
// Serves a form whose values come from two places: grouping and offset belong to the tool, while
// thickness and the two display switches are extrude options. PanelExtrude creates the form and
// keeps the panel and its function table in these two variables. GetMassExtrude supplies the row
// values, and SetMassExtrude stores an edit, reports it through LwFrame::Accepted and then
// refreshes the panel through the kept pair. ReleaseExtrudeForm empties the pair, after which
// edits skip the refresh.
LwXPanelFuncs* xpanfExtrude = nullptr;
LwXPanel* panelExtrude = nullptr;

st_ExtrudeData* Rec(void* data) { return static_cast<st_ExtrudeData*>(data); }

// Null without a tool, which makes Get return no value and Set refuse the grouping row.
Tag* GroupingTag(const st_ExtrudeData& d) { return d.tool ? d.tool->TagValueAt(SurfTool::kGroupping) : nullptr; }

// Reaches the option cell without the record, so the option rows work even when d.tool is null.
// The pointer leads to the stored int itself: Get hands it to the host and Set writes through it.
int* OptInt(int position)
{
    Tag* t = ExtrudeOptTag(position);
    return t ? t->IntM() : nullptr;
}
}  // namespace

void* GetMassExtrude(void* inst, std::uint32_t id)
{
    st_ExtrudeData* d = Rec(inst);
    if (!d) return nullptr;
    switch (id) {
        case kExtrudeGroupping: {
            Tag* t = GroupingTag(*d);
            return t ? t->IntM() : nullptr;
        }
        case kExtrudeOffset:
            return d->tool ? d->tool->ValueP() : nullptr;
        case kExtrudeThickness:
            return OptInt(ExtrudeOpt::kThickness);
        case kExtrudeShowHnd:
            return OptInt(ExtrudeOpt::kShowHnd);
        case kExtrudeShowDim: {
            // The dimension row depends on the handles row. While Show Handles is 0 it has no
            // value, but the stored switch stays as it was and shows up again once handles are
            // turned on.
            const int* shown = OptInt(ExtrudeOpt::kShowHnd);
            return shown && *shown != 0 ? OptInt(ExtrudeOpt::kShowDim) : nullptr;
        }
        default:
            return nullptr;
    }
}

int SetMassExtrude(void* inst, std::uint32_t id, void* value)
{
    st_ExtrudeData* d = Rec(inst);
    if (!d || !value) return 0;
    switch (id) {
        case kExtrudeGroupping: {
            Tag* t = GroupingTag(*d);
            int* cell = t ? t->IntDirt() : nullptr;
            if (!cell) return 0;
            *cell = *static_cast<const int*>(value);
            break;
        }
        case kExtrudeOffset: {
            const double v = *static_cast<const double*>(value);
            // The number is checked before the tool sees it, so a refused offset leaves the tool's
            // values alone. One number goes to SetValues for the whole tool.
            if (!d->tool || !LwFrame::Storable(v)) return 0;
            d->tool->SetValues(v);
            break;
        }
        case kExtrudeThickness:
        case kExtrudeShowHnd:
        case kExtrudeShowDim: {
            // The three option rows share one store and differ only in the tag position. A new id
            // added to these case labels needs its own test here, or it would be stored as Show
            // Dimension.
            const int position = id == kExtrudeThickness ? ExtrudeOpt::kThickness
                                 : id == kExtrudeShowHnd ? ExtrudeOpt::kShowHnd
                                                         : ExtrudeOpt::kShowDim;
            int* cell = OptInt(position);
            if (!cell) return 0;
            *cell = *static_cast<const int*>(value);
            break;
        }
        default:
            return 0;
    }
    // Runs before the refresh, so the record's flags are already handled when the host reads the
    // rows again.
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // One edit can change what another row returns, as Show Handles does for Show Dimension, so
    // the whole panel is refreshed. Each pointer is tested because there may be no form at the
    // time.
    if (xpanfExtrude && panelExtrude && xpanfExtrude->viewRefresh) xpanfExtrude->viewRefresh(panelExtrude);
    return answer;
}

// Only forgets the pointers and destroys nothing. It keeps a later SetMassExtrude from refreshing
// a panel that is gone.
void ReleaseExtrudeForm()
{
    xpanfExtrude = nullptr;
    panelExtrude = nullptr;
}

LwXPanel* PanelExtrude(st_ExtrudeData* d)
{
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kExtrudeGroupping, "Groupping", "iBoolean", "integer"},
        {kExtrudeOffset, "Offset", "distance", "distance"},
        {kExtrudeThickness, "Thickness", "iChoice", "integer"},
        {kExtrudeShowHnd, "Show Handles", "iBoolean", "integer"},
        {kExtrudeShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<5> tables(kRows);
    // The choice is stored as its place in this list: 0 is auto, 1 is yes, 2 is no. Reordering the
    // texts would change the meaning of options already stored.
    static const char* thickness[] = {LWMakeString("auto"), LWMakeString("yes"), LWMakeString("no"), nullptr};
    // The surface pop-ups and the divider name rows this form does not have; the host skips them.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kExtrudeThickness,
                                  LwFrame::HintWord(thickness),
                                  0,
                                  kLwXpPopFuncs,
                                  0x8004,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpPopFuncs,
                                  0x8005,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpDivider,
                                  kExtrudeThickness,
                                  0x8005,
                                  0x8413,
                                  0,
                                  0};
    // Replaces the panel of an earlier call, so the refresh goes to the newest form. If creation
    // gives null, edits simply skip the refresh.
    panelExtrude =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetMassExtrude, &SetMassExtrude, hints, d, &xpanfExtrude);
    return panelExtrude;
}
