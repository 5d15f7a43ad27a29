// The Polygon tool's form: its rows, get and set, and the Delete last button.
#include <algorithm>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PolygonTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Lets the host read and change the polygon options, the point index and the position, and adds a
// button that calls the tool's DeleteLast. Both callbacks switch on the control id: option ids go
// through OptionOf to a tag, while the index and the position go to the tool, which also converts
// the position in each direction. PanelPolygon builds the form and attaches the record to the
// button, and ReleasePolygonForm hands the saved panel and function table to ClearForm.
LwXPanelFuncs* xpanfPolygon = nullptr;

namespace {
using namespace form_cells;

// Kept for ReleasePolygonForm; it is null when the last CreateForm gave no panel.
LwXPanel* panelPolygon = nullptr;

// Exclusive upper bound of the colour index: 0 to 12 pass, 13 is refused.
constexpr int kSketchColours = 13;

// The position Get hands out lives until the next Get.
double g_posOut[3] = {0.0, 0.0, 0.0};

// Null both for a missing tool and for an empty handle reference, so callers need a single test.
Hnd* Active(const st_PolygonData& d) { return d.tool ? d.tool->m_activeHnd.Obj() : nullptr; }

// Maps a control id to the tag that holds its option, so that get and set agree on the place. The
// sketch colour is a general option, the others belong to the polygon options. An id without a tag
// gives null.
Tag* OptionOf(std::uint32_t id)
{
    switch (id) {
        case kPolygonSketchColor:
            return OptItemTag(Opt::kSketchColor);
        case kPolygonJoin:
            return PolOptTag(PolObjOpt::kJoin);
        case kPolygonAlign:
            return PolOptTag(PolObjOpt::kAlign);
        case kPolygonShowDist:
            return PolOptTag(PolObjOpt::kShowDist);
        case kPolygonShowAng:
            return PolOptTag(PolObjOpt::kShowAng);
        case kPolygonShowId:
            return PolOptTag(PolObjOpt::kShowId);
        default:
            return nullptr;
    }
}
}  // namespace

void* GetPolP(void* inst, std::uint32_t id)
{
    st_PolygonData* d = static_cast<st_PolygonData*>(inst);
    if (!d || !d->tool) return nullptr;
    switch (id) {
        case kPolygonPoint:
            // The callback returns a plain void pointer, so the const has to be cast away. Changes
            // to the index come in through SetPolygon and ChangeIndex.
            return const_cast<int*>(d->tool->ChainI_MP());
        case kPolygonPosition: {
            const Hnd* h = Active(*d);
            if (!h) return nullptr;
            const double p[3] = {h->m_pos.x, h->m_pos.y, h->m_pos.z};
            const double* ucs = d->tool->ConvHndPosLWtoUCS(p);
            if (!ucs) return nullptr;
            // Copied to storage that outlives the call, so the pointer handed out does not depend
            // on how long the conversion's own result stays valid.
            std::copy(ucs, ucs + 3, g_posOut);
            return g_posOut;
        }
        default:
            return IntOf(OptionOf(id));
    }
}

// Stores one value from the form. A refused value returns 0 at once; a case that ends in break
// goes on to Accepted. iv and dv view the same memory and the id alone tells which type is really
// there, so each is to be read inside a matching case.
int SetPolygon(void* inst, std::uint32_t id, void* value)
{
    st_PolygonData* d = static_cast<st_PolygonData*>(inst);
    if (!d || !d->tool || !value) return 0;
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    switch (id) {
        case kPolygonSketchColor:
            // The range is tested before StoreDirt runs, so -1 or 13 returns 0 without reaching
            // the tag, while 12 is passed on.
            if (*iv < 0 || *iv >= kSketchColours || !StoreDirt(OptionOf(id), *iv)) return 0;
            SaveOptions(options, g_opt);
            break;
        case kPolygonJoin:
        case kPolygonAlign:
        case kPolygonShowDist:
        case kPolygonShowAng:
        case kPolygonShowId:
            if (!StoreDirt(OptionOf(id), *iv)) return 0;
            break;
        case kPolygonPoint:
            d->tool->ChangeIndex(*iv);
            break;
        case kPolygonPosition: {
            // Without a current handle, or a conversion, nothing moves.
            if (!Active(*d) || !LwFrame::Storable3(dv)) return 0;
            // The reverse of the conversion in GetPolP: the form's numbers become the tool's
            // before ChangePos gets them.
            const double* w = d->tool->ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            d->tool->ChangePos(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// The button finds the record in its own user data.
void BtnPolygonUndoClickFunc(LwXPanel* panel, std::uint32_t)
{
    st_PolygonData* d = static_cast<st_PolygonData*>(LwFrame::FormData(xpanfPolygon, panel, kPolygonDeleteLast));
    if (!d || !d->tool) return;
    d->tool->DeleteLast();
    // A button press does not pass through SetPolygon and its closing step, so the update request
    // is set here.
    d->test = kLwTestUpdate;
}

void ReleasePolygonForm() { LwFrame::ClearForm(xpanfPolygon, panelPolygon, kPolygonDeleteLast); }

LwXPanel* PanelPolygon(void* inst)
{
    st_PolygonData* d = static_cast<st_PolygonData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kPolygonSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kPolygonJoin, "Join", "iBoolean", "integer"},
        {kPolygonAlign, "Align to view", "iBoolean", "integer"},
        {kPolygonDeleteLast, "Delete last", "vButton", "integer"},
        {kPolygonPoint, "Point", "integer", "integer"},
        {kPolygonPosition, "Position", "distance3", "distance3"},
        {kPolygonShowDist, "Show Distance", "iBoolean", "integer"},
        {kPolygonShowAng, "Show Angle", "iBoolean", "integer"},
        {kPolygonShowId, "show point indexes", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<9> tables(kRows);
    // A run of groups, where a code comes first and its control and data follow. The last 0 ends
    // the list.
    static const LwXPanelHint hints[] = {kLwXpButton,
                                         kPolygonDeleteLast,
                                         LwFrame::HintWord(&BtnPolygonUndoClickFunc),
                                         kLwXpStringList,
                                         kPolygonSketchColor,
                                         LwFrame::HintWord(sketchCOLORname),
                                         0,
                                         kLwXpDivider,
                                         kPolygonSketchColor,
                                         kPolygonDeleteLast,
                                         kPolygonPosition,
                                         0,
                                         0};
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetPolP, &SetPolygon, hints, d, &xpanfPolygon);
    // The button callback is given just the panel and a control id, so the record has to be
    // attached to the button for it to find.
    if (panel && xpanfPolygon && xpanfPolygon->setData) xpanfPolygon->setData(panel, kPolygonDeleteLast, d);
    panelPolygon = panel;
    return panel;
}
