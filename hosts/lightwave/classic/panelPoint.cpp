// The Point tool's form: the point's position, get and set.
#include <cmath>

#include "hosts/lightwave/classic/PointLwTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Connects a one-row position form to the point held by the tool: PanelPoint builds the form,
// GetPoint lends the host the stored coordinates and SetPoint replaces them. Both callbacks
// receive the st_PointData record that was given to the form.
LwXPanelFuncs* xpanfPoint = nullptr;

void* GetPoint(void* inst, std::uint32_t id)
{
    st_PointData* d = static_cast<st_PointData*>(inst);
    if (!d || !d->tool || id != kPointPosition) return nullptr;
    Hnd* h = d->tool->m_pointHnd.Obj();
    // The address of x stands for the whole position, so this relies on x, y and z lying in a row.
    // It points into the live handle, not at a copy.
    return h ? &h->m_pos.x : nullptr;
}

int SetPoint(void* inst, std::uint32_t id, void* value)
{
    st_PointData* d = static_cast<st_PointData*>(inst);
    if (!d || !d->tool || !value || id != kPointPosition) return 0;
    const double* v = static_cast<const double*>(value);
    // All three numbers are tested before the handle is touched, so a refused value leaves the old
    // position whole.
    if (!LwFrame::Storable3(v)) return 0;
    // Without a point the value is dropped; the closing steps run all the same.
    if (Hnd* h = d->tool->m_pointHnd.Obj()) h->m_pos = Vec3<double>(v[0], v[1], v[2]);
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

LwXPanel* PanelPoint(void* inst)
{
    st_PointData* d = static_cast<st_PointData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kPointPosition, "Position", "distance3", "distance3"},
    };
    static const LwFrame::FormTables<1> tables(kRows);
    static const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetPoint, &SetPoint, hints, d, &xpanfPoint);
}
