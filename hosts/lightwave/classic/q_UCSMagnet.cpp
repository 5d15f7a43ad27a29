// The UCS magnet tool's activation, callbacks, build and draw.
#include "hosts/lightwave/classic/q_UCSMagnet.h"

#include <cmath>

#include "core/mesh/geometry_common.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/startup.h"

namespace {
using D = st_UCSMagnetData;
using V3 = Vec3<double>;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Below this angle to the face's normal, or above pi less it, the X reference (1, 0, 0) gives
// way to (0, 1, 0).
constexpr double kReferenceLo = 0.001;
constexpr double kReferenceHi = 3.1405926535897932;
// The mark of a moved point: a circle of radius 0 in this host coordinate mode, solid pen.
constexpr int kMarkMode = 101;
constexpr int kSolid = 0;

// The tool's draw viewport, made on first use (not before the module's startup).
LwViewport& DrawViewport()
{
    static LwViewport viewport;
    return viewport;
}

double& Threshold(OPTIONS& o) { return o.ucsMagnetThreshold; }

// The auto UCS: on the face under the mouse, its first point the origin, Z its normal.
void LayUcs(D& d)
{
    LwEvent* ev = LwFrame::SceneEvent();
    Ucs* ucs = lw_ucs.Obj();
    if (!ev || !ucs || !d.snap->PickPolygon(*ev)) return;
    const SnapPnt* current = d.snap->SnapResult().Current();
    const int picked = current && current->pick ? current->pick->ItemI() : -1;
    const Polys& mesh = d.snap->m_polys;
    const Pol* pol = picked >= 0 && picked < mesh.pols.Count() ? mesh.pols[picked] : nullptr;
    if (!pol || pol->chain.m_count < 3) return;
    V3 n;
    if (!CalculatePolNormTempl(mesh.pnts.pos, pol->chain, n)) return;
    V3 r(1.0, 0.0, 0.0);
    const double a = r.Angle(n);
    if (a < kReferenceLo || a > kReferenceHi) r = V3(0.0, 1.0, 0.0);
    ucs->m_csys.AllocK(mesh.pnts.pos.m_array[pol->chain.m_array[0]], n, r);
    ucs->m_defined = true;
    SaveOptions(options, g_opt);
}

void DoneUCSMagnet(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The snap object reads in: it goes first.
    delete d->snap;
    delete d->in;
    delete d;
}
const char* HelpUCSMagnet(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyUCSMagnet(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestUCSMagnet(void* inst) { return inst ? Rec(inst)->test : 0; }

void EventUCSMagnet(void* inst, int code)
{
    D* d = Rec(inst);
    if (!d || code < 0 || code > 2) return;
    d->active = 0;
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

int DownUCSMagnet(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return 0;
    LwFrame::Down(event, viewport, nullptr, d->test);
    d->active = 1;
    d->downThreshold = Threshold(*o);
    const Tag* mode = UcsModeTag();
    if (d->snap && mode && mode->Int() == 1) LayUcs(*d);
    if (event && (event->flags & kLwToolFlagAltButton)) {
        d->test = kLwTestClone;
    } else {
        d->test = kLwTestUpdate;
        d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
    }
    return 1;
}

// The threshold follows the drag's x from its value at the down; a movement or sum that is not
// finite changes nothing.
void MoveUCSMagnet(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !event || !d->active) return;
    const double t = d->downThreshold + event->movement[0];
    if (std::isfinite(event->movement[0]) && std::isfinite(t)) Threshold(*o) = t;
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

const char* BuildUCSMagnet(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->in || !d->snap || !o) return nullptr;
    d->in->Bind(op);
    if (d->in->CheckDirty()) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        d->in->AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
    }
    if (d->active) {
        double& t = Threshold(*o);
        if (t < 0.0) t = 0.0;
        d->magnetPoints.m_count = 0;
        if (const Ucs* ucs = lw_ucs.Obj()) d->snap->Magnet(d->magnetPoints, t, ucs->CSysC());
    }
    d->test = kLwTestNothing;
    return nullptr;
}

// While active: the band's four axis segments about the UCS origin and a mark at each moved
// point.
void DrawUCSMagnet(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    const Ucs* ucs = lw_ucs.Obj();
    if (!d || !d->active) return;
    if (access && o && ucs) {
        LwViewport& viewport = DrawViewport();
        viewport.RefreshDraw(access, d->snap);
        const CSys<double>& cs = ucs->CSysC();
        V3 zn = cs.K;
        const double t = o->ucsMagnetThreshold;
        if (zn.Normalize() && std::isfinite(t)) {
            for (const double s : {t, -t}) {
                const V3 base = cs.origin + zn * s;
                viewport.DRAW_AXIS(base + cs.I, base, BRUSH_DARK_GREEN);
                viewport.DRAW_AXIS(base + cs.J, base, BRUSH_DARK_GREEN);
            }
        }
        if (access->moveTo && access->circle)
            for (int k = 0; k < d->magnetPoints.m_count; ++k) {
                const V3& p = d->magnetPoints.m_array[k];
                const float pos[3] = {float(p.x), float(p.y), float(p.z)};
                access->moveTo(access->data, pos, kSolid);
                access->circle(access->data, 0.0, kMarkMode);
            }
    }
    d->dirty = 0;
}

void EndUCSMagnet(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    SaveOptions(options, g_opt);
    d->active = 0;
    if (d->snap) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
    }
    if (d->in) d->in->Reset(true);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneUCSMagnet, &DrawUCSMagnet,  &HelpUCSMagnet, &DirtyUCSMagnet, nullptr,
                       nullptr,        nullptr,         nullptr,        &DownUCSMagnet,  &MoveUCSMagnet,
                       nullptr,        &EventUCSMagnet, &PanelUCSMagnet};
}  // namespace

int Activate_q_UCSMagnetTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestUCSMagnet, &BuildUCSMagnet, &EndUCSMagnet);
    d->in = new (std::nothrow) LwElements();
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    if (!d->snap) {
        DoneUCSMagnet(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->test = kLwTestUpdate;
    return 0;
}
