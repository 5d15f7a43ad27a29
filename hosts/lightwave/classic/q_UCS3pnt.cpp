// The "UCS 3pnt" command: a fixed UCS from the first three selected points of the primary
// layer (origin the first, X towards the second, the XY plane through the third).
#include "core/foundation/CSys.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwServices.h"

namespace {
struct UcsPoints {
    Vec3<double> p[3];
    int count = 0;
};
}  // namespace

// Selected points in scan order, up to three, a repeat of the last stored position skipped.
int readPoints_UCS3pnt(void* list, const LwPointInfo* info)
{
    UcsPoints* l = static_cast<UcsPoints*>(list);
    if (!l || !info || !(info->flags & kLwFlagSelected) || l->count >= 3) return 0;
    const Vec3<double> v(info->position[0], info->position[1], info->position[2]);
    if (l->count > 0) {
        const Vec3<double>& last = l->p[l->count - 1];
        if (last.x == v.x && last.y == v.y && last.z == v.z) return 0;
    }
    l->p[l->count++] = v;
    return 0;
}

int Activate_q_UCS3pnt(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun == 1) return 1;
    if (begun != 0) return 0;
    LwElements elements;
    LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements, kLwEditSelUser);
    UcsPoints list;
    if (op && op->pointScan) op->pointScan(op->state, &readPoints_UCS3pnt, &list, kLwLayerPrimary);
    // Collinear points (or the third on the first) make no system: refused like too few.
    CSys<double> cs;
    Ucs* ucs = lw_ucs.Obj();
    const bool made = list.count == 3 && ucs && cs.AllocPol(list.p[0], list.p[1], list.p[2]);
    if (made) {
        ucs->m_csys = cs;
        ucs->m_defined = true;
        if (Tag* t = UcsModeTag())
            if (int* cell = t->IntDirt()) *cell = 2;
        SaveOptions(options, g_opt);
        if (messages->info) messages->info(LWMakeString("UCS fixed created from 3 points!"), nullptr);
    } else if (messages->error) {
        messages->error(LWMakeString("3 points must be selected!"), nullptr);
    }
    showSNAPpanel(true);
    showSNAPpanel(true);
    elements.Bind(nullptr);
    LwFrame::EndCommandEdit(op, 0);
    return 0;
}
