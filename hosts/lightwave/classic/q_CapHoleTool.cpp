// The cap-hole tool: a click asks for a build, which reads the primary layer into the element
// arrays, finds the next hole, merges it into outlines and caps them; the draw shows the hole, the
// outlines with their edge normals and, as the options ask, the open edges.
#include "hosts/lightwave/classic/q_CapHoleTool.h"

#include <cstdlib>
#include <cstring>

#include "hosts/lightwave/classic/caphole.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/legacy/edges.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/legacy/polygons.h"

namespace {
using D = st_CAPHOLETOOLDATA;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Kept at activation.
const void* g_dirInfo = nullptr;

constexpr int kDashed = 1;
constexpr int kSolid = 0;
constexpr int kScreenMode = 101;

// Everything a build read: the hole's points, the merge results, the open edges, the elements.
void ReleaseRead(D& d)
{
    // Pointer and count are cleared together: the draw tests both, and the next build passes the
    // pointer to std::free again, which accepts null.
    if (d.hole) {
        std::free(d.hole->holePnts);
        d.hole->holePnts = nullptr;
        d.hole->holeCount = 0;
        freeMH(d.hole);
    }
    // The edge and element arrays are module globals rather than part of the record, so they need
    // their own release.
    freeEdges();
    freeElements();
}

void DoneCapHoleTool(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    d->buildRequested = 0;
    // The contents of the hole record are released first, while d->hole can still be reached
    // through the record.
    ReleaseRead(*d);
    delete d->hole;
    delete d;
}

// A move sets the line style; lines are in world coordinates (mode 0).
void Point(LwWireDrawAccess* a, const Vec3<double>& p, int style, bool move)
{
    const float f[3] = {float(p.x), float(p.y), float(p.z)};
    if (move) a->moveTo(a->data, f, style);
    else a->lineTo(a->data, f, 0);
}

void Circle(LwWireDrawAccess* a, const Vec3<double>& p, double r)
{
    // The move places the pen at the centre, as the circle call itself takes a radius but no
    // position.
    Point(a, p, kSolid, true);
    a->circle(a->data, r, kScreenMode);
}

void DrawCapHoleTool(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    const OPTIONS* o = options.Obj();
    // The indices and arrays below belong to the last build. End sets idle before freeing them and
    // Build clears it when it reads anew, so nothing is drawn between the two.
    if (access && access->moveTo && access->lineTo && access->circle && d->buildRequested && !d->idle && d->hole) {
        const st_MH& h = *d->hole;
        // Guards every index into the read points: with 8 points, 0 to 7 pass while -1 and 8 are
        // refused, and so is any index when there is no position array.
        auto inside = [](int p) { return p >= 0 && p < elements.pntCount && elements.pntPos; };
        // The hole from its last point: the first segment dashed, then solid; a circle at each point.
        if (h.holePnts && h.holeCount > 0 && inside(h.holePnts[h.holeCount - 1])) {
            // Starting at the last point closes the loop without a special case: for 4 points the
            // pen goes 3, 0, 1, 2, 3.
            Point(access, elements.pntPos[h.holePnts[h.holeCount - 1]], kDashed, true);
            for (int k = 0; k < h.holeCount; ++k) {
                if (!inside(h.holePnts[k])) continue;
                Point(access, elements.pntPos[h.holePnts[k]], kSolid, false);
                // The style is taken from a move, not from a line, so a second move to the same
                // point is what ends the dashes after the first segment.
                if (k == 0) Point(access, elements.pntPos[h.holePnts[k]], kSolid, true);
            }
            for (int k = 0; k < h.holeCount; ++k)
                if (inside(h.holePnts[k])) Circle(access, elements.pntPos[h.holePnts[k]], 0.2);
        }
        // Each merged outline the same way, then a normal mark per edge.
        const double mark = h.longestEdge / 3.0;
        for (int j = 0; h.outlines && h.outlineSizes && h.points && j < h.outlineCount; ++j) {
            const int n = h.outlineSizes[j];
            const int* idx = h.outlines[j];
            if (n <= 0 || !idx) continue;
            bool ok = true;
            // One index out of range drops the whole outline, unlike the hole above, where just
            // the bad point is passed over.
            for (int k = 0; k < n; ++k) ok = ok && idx[k] >= 0 && idx[k] < h.pointCount;
            if (!ok) continue;
            Point(access, h.points[idx[n - 1]], kSolid, true);
            for (int k = 0; k < n; ++k) Point(access, h.points[idx[k]], kSolid, false);
            for (int k = 0; k < n; ++k) Circle(access, h.points[idx[k]], 0.2);
            for (int k = 0; h.normals && h.normals[j] && k < n; ++k) {
                // The modulo joins the last point to the first: with n = 4 and k = 3 the edge runs
                // from point 3 to point 0.
                const Vec3<double> mid = (h.points[idx[k]] + h.points[idx[(k + 1) % n]]) * 0.5;
                const Vec3<double> end = mid + h.normals[j][k] * mark;
                Point(access, mid, kSolid, true);
                Point(access, end, kSolid, false);
                Circle(access, end, 0.1);
            }
        }
        // The open edges: always, or when no hole was found.
        const bool show = (o && o->capShowOpenEdges == 1) || h.holeCount == 0;
        for (int e = 0; show && edges.edgePnts && e < edges.edgeCount; ++e) {
            const int a = edges.edgePnts[e][0], b = edges.edgePnts[e][1];
            if (!inside(a) || !inside(b)) continue;
            Point(access, elements.pntPos[a], kSolid, true);
            Point(access, elements.pntPos[b], kSolid, false);
        }
    }
    d->dirty = 0;
}

const char* HelpCapHoleTool(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyCapHoleTool(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }

// A click changes no geometry itself. It records the request and sets test, and the work is done
// in BuildCapHoleTool; a missing event counts as a plain click.
int DownCapHoleTool(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    if (!d) return 0;
    d->buildRequested = 1;
    d->test = event && (event->flags & kLwToolFlagAltButton) ? kLwTestClone : kLwTestUpdate;
    return 1;
}

void EventCapHoleTool(void* inst, int code)
{
    D* d = Rec(inst);
    if (!d) return;
    d->dirty = 1;
    switch (code) {
        case 0:  // drop
            d->test = kLwTestUpdate;
            // With the request withdrawn, Build returns at once and the draw shows no hole,
            // outlines or edges.
            d->buildRequested = 0;
            break;
        case 1:  // reset
            // A reset restores the defaults but leaves buildRequested alone, so a pending request
            // still stands.
            setDefChtd(d);
            d->test = kLwTestUpdate;
            break;
        case 2:  // activate
            d->test = kLwTestUpdate;
            d->buildRequested = 1;
            break;
        default:
            break;
    }
}

int TestCapHoleTool(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildCapHoleTool(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->buildRequested || !d->hole) return nullptr;
    // The legacy calls below take no edit argument; it reaches them through this global, which is
    // therefore set before the first of them.
    editm = op;
    freeEdges();
    freeElements();
    // Set before the read, so the draw may show the open edges even when no hole is found.
    d->idle = 0;
    allocElements(0, 0, 0, 1, 0);
    // Both checks only queue a message; the search for a hole goes on whatever they report.
    if (checkMergePnt()) msg.AddMessageToQueue(Messages::kWarning, LWMakeString("Merge points is possible!"));
    if (!checkPolygonsOKforFindHole())
        msg.AddMessageToQueue(
            Messages::kError,
            LWMakeString("Some polygon(s) are corrupted or less then 3 points! Use FixAnalyze command!"));
    st_MH& h = *d->hole;
    // The list of the previous hole is freed before findHole returns a new one. Ownership of that
    // new list passes to the record, which frees it with std::free.
    std::free(h.holePnts);
    h.holeCount = 0;
    h.holePnts = findHole(&h.holeCount);
    if (!h.holePnts || h.holeCount <= 0) {
        // A null list may come with any count; forcing 0 keeps the pair consistent and makes the
        // draw show the open edges.
        h.holeCount = 0;
        // The edge count tells the two endings apart: 0 means no open edge is left, while 3, say,
        // means open edges remain that form no hole the search accepts.
        msg.AddMessageToQueue(Messages::kInfo, edges.edgeCount == 0
                                                   ? LWMakeString("No more holes!")
                                                   : LWMakeString("No more regular holes. Open edges in object(s)!"));
    } else {
        // The outlines of the previous merge are released before mergehole fills the same record.
        freeMH(&h);
        // The merge names the surface met most around the hole; the user's cap surface stays.
        char chosen[sizeof h.capSurface];
        std::memcpy(chosen, h.capSurface, sizeof chosen);
        mergehole(&h, LwFrame::PickTolerance());
        // Restored before capHole runs, so the cap is made with the chosen surface; the last byte
        // is then forced to zero so that the name is terminated.
        std::memcpy(h.capSurface, chosen, sizeof chosen);
        h.capSurface[sizeof h.capSurface - 1] = '\0';
        capHole(d);
        d->test = kLwTestNothing;
    }
    return nullptr;
}

void EndCapHoleTool(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    // idle goes up before the arrays are freed, in keeping with the draw's test, and test asks for
    // an update so that a later edit starts from a fresh read.
    d->idle = 1;
    ReleaseRead(*d);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneCapHoleTool, &DrawCapHoleTool,  &HelpCapHoleTool, &DirtyCapHoleTool, nullptr,
                       nullptr,          nullptr,           nullptr,          &DownCapHoleTool,  nullptr,
                       nullptr,          &EventCapHoleTool, &PanelCHT};
}  // namespace

int Activate_q_CapHoleTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    xpanf = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    g_dirInfo = globalm(kLwDirInfoName, 0);
    // A wrong layer selection is reported but does not stop the activation.
    if (!isPrimaryLyrOnlySelcted_LEGACY())
        Messages::DrawMessage(Messages::kError, LWMakeString("Select only one foreground layer!"));
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    // Value-initialised, because the first build frees holePnts before anything has been stored
    // there.
    d->hole = new (std::nothrow) st_MH{};
    if (!d->hole) {
        // The host's table has not been filled yet, so deleting the record is all the cleanup
        // needed.
        delete d;
        return 1;
    }
    // Needs d->hole, since the defaults are written into its buffer.
    setDefChtd(d);
    LwFrame::FillTool(host, d, &g_funcs, &TestCapHoleTool, &BuildCapHoleTool, &EndCapHoleTool);
    d->test = kLwTestUpdate;
    // The first hole is looked for without waiting for a click; idle stays 1 until that build has
    // read the layer.
    d->buildRequested = 1;
    d->dirty = 3;
    d->idle = 1;
    return 0;
}
