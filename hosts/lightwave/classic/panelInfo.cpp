// The mesh info tool's form: the report's totals, its surface names and the two label switches.
#include "core/foundation/Language.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/Info.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
// PanelInfo sets both pointers, SetInfo uses them to redraw the panel and ReleaseInfoForm passes
// them on to be cleared.
LwXPanelFuncs* xpanfInfo = nullptr;
LwXPanel* panelInfo = nullptr;

// Gives the cell for writing a switch. It goes through IntDirt, whereas GetInfo reads the same
// tags through IntM.
int* SwitchOf(InfoOpt& report, int tag)
{
    Tag* t = report.TagValueAt(tag);
    return t ? t->IntDirt() : nullptr;
}
}  // namespace

// Gives the length of the Materials pop-up; without a report the list is empty.
int get_info_surfcount(void*)
{
    const InfoOpt* report = InfoReport();
    return report ? report->m_names.Count() : 0;
}

// Valid indexes run from 0 to the count less one; others give null. An entry without a name gives
// an empty string, so it keeps its place in the list.
const char* get_info_surfname(void*, int index)
{
    const InfoOpt* report = InfoReport();
    if (!report || index < 0 || index >= report->m_names.Count()) return nullptr;
    const DynamicString<char>* name = report->m_names[index];
    return name ? name->Text() : "";
}

void* GetInfo(void* inst, std::uint32_t id)
{
    InfoOpt* report = InfoReport();
    if (!inst || !report) return nullptr;
    switch (id) {
        case kInfoPolygons:
            return &report->m_polTotal;
        case kInfoFlats:
            return &report->m_fsurTotal;
        case kInfoNurbs:
            return &report->m_nsurTotal;
        case kInfoPoints:
            return &report->m_pntTotal;
        case kInfoMaterials: {
            // Static because its address is returned. The row shows the last name as selected:
            // three names give index 2, and an empty report gives null.
            static int last = 0;
            last = report->m_names.Count() - 1;
            return last >= 0 ? &last : nullptr;
        }
        case kInfoShowGeom:
        case kInfoShowMat: {
            Tag* t = report->TagValueAt(id == kInfoShowGeom ? InfoOpt::kShowGeom : InfoOpt::kShowMat);
            return t ? t->IntM() : nullptr;
        }
        default:
            return nullptr;
    }
}

int SetInfo(void* inst, std::uint32_t id, void* value)
{
    st_InfoData* d = static_cast<st_InfoData*>(inst);
    InfoOpt* report = InfoReport();
    if (!d || !report || !value) return 0;
    // The count rows and the materials row leave the switch with break, so an edit there is
    // accepted without changing the report. Only the two label switches are stored.
    switch (id) {
        case kInfoPolygons:
        case kInfoFlats:
        case kInfoNurbs:
        case kInfoPoints:
        case kInfoMaterials:
            // Read-only rows: nothing stored.
            break;
        case kInfoShowGeom:
        case kInfoShowMat: {
            // A switch without a cell is refused before anything is marked.
            int* cell = SwitchOf(*report, id == kInfoShowGeom ? InfoOpt::kShowGeom : InfoOpt::kShowMat);
            if (!cell) return 0;
            *cell = *static_cast<const int*>(value);
            break;
        }
        default:
            return 0;
    }
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // The redraw follows Accepted and is skipped while there is no panel or no refresh function.
    if (xpanfInfo && panelInfo && xpanfInfo->viewRefresh) xpanfInfo->viewRefresh(panelInfo);
    return answer;
}

void ReleaseInfoForm() { LwFrame::ClearForm(xpanfInfo, panelInfo, kInfoMaterials); }

LwXPanel* PanelInfo(void* inst)
{
    st_InfoData* d = static_cast<st_InfoData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kInfoPolygons, "Polygon Count", "integer", "integer"},
        {kInfoFlats, "Flat Surf Count", "integer", "integer"},
        {kInfoNurbs, "Nurbs Surf Count", "integer", "integer"},
        {kInfoPoints, "Points Count", "integer", "integer"},
        {kInfoMaterials, "Materials", "iPopChoice", "integer"},
        {kInfoShowGeom, "Show Geom Info", "iBoolean", "integer"},
        {kInfoShowMat, "Show Materials", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<7> tables(kRows);
    // The pop-up asks get_info_surfcount for its length and get_info_surfname for each label, so
    // the two must agree on the same report.
    const LwXPanelHint hints[] = {kLwXpPopFuncs,
                                  kInfoMaterials,
                                  LwFrame::HintWord(&get_info_surfcount),
                                  LwFrame::HintWord(&get_info_surfname),
                                  kLwXpDivider,
                                  kInfoMaterials,
                                  0,
                                  0};
    // CreateForm receives the address of xpanfInfo, so the setData call below has to come after
    // it.
    panelInfo = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetInfo, &SetInfo, hints, d, &xpanfInfo);
    // Attaches the tool record to the materials row as its data; both pop-up functions ignore that
    // argument and ask InfoReport instead.
    if (panelInfo && xpanfInfo && xpanfInfo->setData) xpanfInfo->setData(panelInfo, kInfoMaterials, d);
    return panelInfo;
}
