// The UCS face tool's form: the origin, the "Set Origin" button, the rotation angle and the
// "Rotate" button.
#include "core/foundation/Language.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/UCSface.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"

// Lets the user move and turn a UCS, by typed values and by two buttons. Rows go through
// GetUCSface and SetUCSface, while the buttons get only a panel and find their record through
// ButtonRec, which depends on PanelUCSface having stored it on the open form. The two globals here
// hold that form and its function table. Every accepted change ends in Saved, which writes the
// options and marks the record for an update.
LwXPanelFuncs* xpanfUCSface = nullptr;
LwXPanel* panelUCSface = nullptr;

namespace {
st_UCSfaceData* Rec(void* inst) { return static_cast<st_UCSfaceData*>(inst); }

// The record of the open form's buttons; null for another form or none.
st_UCSfaceData* ButtonRec(LwXPanel* panel)
{
    // Comparing with panelUCSface keeps a click from a panel other than the current one from
    // reaching the record.
    if (!panel || panel != panelUCSface) return nullptr;
    return Rec(LwFrame::FormData(xpanfUCSface, panelUCSface, kUCSfaceSetOrigin));
}

// Shared tail of SetUCSface and both buttons; call it after the change, since it writes the
// options as they stand at that moment.
void Saved(st_UCSfaceData& d)
{
    SaveOptions(options, g_opt);
    d.test = kLwTestUpdate;
    d.dirty = 1;
}
}  // namespace

void* GetUCSface(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    // Static because the form reads the values after this call has returned; the next read of the
    // origin row overwrites them.
    static double origin[3];
    switch (id) {
        case kUCSfaceOrigin: {
            const Ucs* ucs = lw_ucs.Obj();
            if (!ucs) return nullptr;
            const Vec3<double>& p = ucs->CSysC().origin;
            origin[0] = p.x;
            origin[1] = p.y;
            origin[2] = p.z;
            return origin;
        }
        case kUCSfaceAngle:
            return &o->ucsFaceAngle;
        default:
            return nullptr;
    }
}

int SetUCSface(void* inst, std::uint32_t id, void* value)
{
    st_UCSfaceData* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    switch (id) {
        case kUCSfaceOrigin: {
            const double* v = static_cast<const double*>(value);
            // All three coordinates are checked before the tool is touched, so one bad component
            // refuses the whole point.
            if (!LwFrame::Storable3(v)) return 0;
            if (d->tool) d->tool->ToolCSysOriginModif(Vec3<double>(v[0], v[1], v[2]));
            break;
        }
        case kUCSfaceAngle: {
            const double a = *static_cast<const double*>(value);
            if (!LwFrame::Storable(a)) return 0;
            // Only stores the angle; nothing turns until "Rotate" is pressed and BtnUCSRotateFunc
            // reads this option.
            o->ucsFaceAngle = a;
            break;
        }
        default:
            return 0;
    }
    Saved(*d);
    return 2;
}

void BtnUCSOriginFunc(LwXPanel* panel, std::uint32_t)
{
    st_UCSfaceData* d = ButtonRec(panel);
    if (!d || !d->tool || !d->tool->IsPhased()) return;
    d->tool->Refresh();
    // A failed store ends the click here, with the origin not reset and nothing saved.
    if (!StoreUCSface(*d)) return;
    d->tool->ToolCSysOriginModif(Vec3<double>(0, 0, 0));
    // The button changed the origin behind the form's back, so the form is asked to show its rows
    // again.
    if (xpanfUCSface && xpanfUCSface->viewRefresh) xpanfUCSface->viewRefresh(panelUCSface);
    Saved(*d);
}

void BtnUCSRotateFunc(LwXPanel* panel, std::uint32_t)
{
    st_UCSfaceData* d = ButtonRec(panel);
    const OPTIONS* o = options.Obj();
    if (!d || !o || !d->tool || !d->tool->IsPhased()) return;
    Ucs* work = d->tool->WorkUcsM();
    if (!work) return;
    // The work UCS is turned in place, and StoreUcs below takes that same m_csys, so the rotation
    // has to come first.
    work->m_csys._RotateCSys(o->ucsFaceAngle);
    d->tool->SetToolRayDirt(d->tool->ToolRay());
    StoreUcs(work->m_csys);
    Saved(*d);
}

// Names the same control that PanelUCSface hangs the record on.
void ReleaseUCSfaceForm() { LwFrame::ClearForm(xpanfUCSface, panelUCSface, kUCSfaceSetOrigin); }

LwXPanel* PanelUCSface(void* inst)
{
    st_UCSfaceData* d = Rec(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kUCSfaceOrigin, "Origin Position", "distance3", "distance3"},
        {kUCSfaceSetOrigin, "Set Origin", "vButton", "integer"},
        {kUCSfaceAngle, "Angle", "angle", "angle"},
        {kUCSfaceRotate, "Rotate", "vButton", "integer"},
    };
    static const LwFrame::FormTables<4> tables(kRows);
    static const LwXPanelHint hints[] = {kLwXpButton,
                                         kUCSfaceSetOrigin,
                                         LwFrame::HintWord(&BtnUCSOriginFunc),
                                         kLwXpButton,
                                         kUCSfaceRotate,
                                         LwFrame::HintWord(&BtnUCSRotateFunc),
                                         kLwXpDivider,
                                         kUCSfaceSetOrigin,
                                         0,
                                         0};
    // Assigned before the null test, so after a failed creation panelUCSface is null and ButtonRec
    // turns down every panel.
    panelUCSface = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetUCSface, &SetUCSface, hints, d, &xpanfUCSface);
    if (!panelUCSface) return nullptr;
    // The record hangs on "Set Origin" alone; ButtonRec reads it from there for "Rotate" too.
    if (xpanfUCSface && xpanfUCSface->setData) xpanfUCSface->setData(panelUCSface, kUCSfaceSetOrigin, d);
    return panelUCSface;
}
