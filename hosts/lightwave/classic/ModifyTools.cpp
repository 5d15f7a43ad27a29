// The shared build steps and vector form rows of the radial clone, vector clone and move tools.
#include "hosts/lightwave/classic/ModifyTools.h"

#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"

namespace ModifyTool {

// Supplies the common steps of the copying and moving tools: refreshing the mesh, dragging,
// applying an offset, drawing guides and exchanging values with the form. A build first reads the
// mesh if it changed, then refreshes the tool and moves the out set by the offset between its two
// handles. Form edits go through VectorSet and then Accepted, while VectorGet gives the form
// pointers to current values. The functions keep no state of their own and work on the caller's
// record and the shared options.
bool Read(LwElements& out, LwElements& in, GObj& gobj, CSnap& snap, LwMeshEditOp* op)
{
    out.Bind(op);
    in.Bind(op);
    if (!in.CheckDirty()) return false;
    const OPTIONS* o = options.Obj();
    const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
    snap.FreeSnapObj();
    gobj.ResetGeom();
    in.AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
    out.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    snap.AllocObjectTopo(false);
    gobj.AllocObjectTopo(true);
    return true;
}

int Adjust(LwToolEvent* event, int i, BTool* tool, int& test, int& dirty)
{
    LwEvent* ev = LwFrame::SceneEvent();
    LwScene* scene = lw_scene.Obj();
    // Without an event or a scene event nothing is dragged, yet test and dirty are still raised,
    // so the host updates and redraws anyway.
    if (event && ev) {
        ev->Adjust(event);
        if (tool && scene) tool->MouseMove(*ev, *scene);
    }
    test = kLwTestUpdate;
    dirty = kLwDirtyWireframe | kLwDirtyHelp;
    return i;
}

Tag* CloneTag(const CsTool& tool, int position)
{
    CsCloned* c = tool.CloneP();
    return c ? c->TagValueAt(position) : nullptr;
}

int CloneInt(const CsTool& tool, int position)
{
    // A missing cell reads as 0, so a tool without a clone cell counts as not cloning.
    const Tag* t = CloneTag(tool, position);
    return t ? t->Int() : 0;
}

bool IsCloning(const CsTool& tool)
{
    return CloneInt(tool, CsCloned::kEnabled) != 0 && CloneInt(tool, CsCloned::kCloned) != 0;
}

int CopyCount(const CsTool& tool) { return IsCloning(tool) ? CloneInt(tool, CsCloned::kCount) : 0; }

bool CountAllowed(int count)
{
    // The limit itself is allowed: 1000000 passes and 1000001 is refused. Zero and negative counts
    // pass too, since only the upper end is checked here.
    if (count <= kMaxCopies) return true;
    msg.AddMessageToQueue(Messages::kWarning, LWMakeString("Too many copies"));
    return false;
}

int SegFull() { return LineOptInt(OptItemTag(Opt::kModifySegFull), 0); }

void SetClone(CsTool& tool, int position, int v) { form_cells::StoreDirt(CloneTag(tool, position), v); }

bool MoveBuild(LwElements& out, VectorTool& tool, int& test)
{
    // Refreshed first, so that the handles, distance and offset read below reflect the latest
    // edits.
    tool.Refresh();
    bool moved = false;
    if (tool.IsPivot() && tool.m_dirHnd.Obj() && tool.DistValue() > 0.0) {
        // A count of 0 means the elements move in place instead of being copied. A refused count
        // leaves them where they are and the result false.
        const int count = CopyCount(tool);
        if (CountAllowed(count)) {
            out.Move(tool.CalcOffsetVec(), count, SegFull());
            moved = true;
        }
    }
    // Reached on all paths, so a refused or empty move does not stay pending.
    test = kLwTestNothing;
    return moved;
}

void DrawVector(LwWireDrawAccess* access, CSnap* snap, VectorTool* tool, int& dirty)
{
    if (access && tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, snap);
        tool->Draw(viewport);
        const OPTIONS* o = options.Obj();
        tool->DrawHelpers(viewport, o && o->moveShowDistance != 0);
    }
    dirty = 0;
}

int Accepted(CsTool& tool, const int* count, int& test, int& dirty)
{
    // The refresh inside this call raises a low count to 1, so the write-back has to follow it. A
    // typed -2 becomes 1 here and is -2 again after the next step; a null count means another row
    // was edited.
    const int answer = LwFrame::Accepted(&tool, test, dirty);
    if (count && *count < 1)
        if (int* v = form_cells::IntOf(CloneTag(tool, CsCloned::kCount))) *v = *count;
    return answer;
}

namespace {
// A handle's position in UCS coordinates (null without the handle or a conversion).
void* UcsOf(const VectorTool& tool, const Hnd* h)
{
    // The cast only fits the form's untyped pointer; the coordinates are the converter's result,
    // and writing to them does not move the handle.
    return h ? const_cast<double*>(tool.ConvHndPosLWtoUCS(&h->m_pos.x)) : nullptr;
}

// A typed UCS point placed through move (false when it is not finite or does not convert).
template <class F>
bool PlaceUcs(const VectorTool& tool, const double* v, F move)
{
    // Checked before the conversion, so a value that is not finite never reaches a handle.
    if (!LwFrame::Storable3(v)) return false;
    const double* p = tool.ConvHndPosUCStoLW(v);
    if (!p) return false;
    // The converted point is copied into a Vec3 first, so move does not depend on the converter's
    // storage while it changes the handles.
    move(Vec3<double>(p[0], p[1], p[2]));
    return true;
}
}  // namespace

void* VectorGet(VectorTool& tool, std::uint32_t id, bool countsWhileCloning)
{
    OPTIONS* o = options.Obj();
    // With countsWhileCloning false the two rows are available at all times; with it true they
    // return null until cloning is on.
    const bool counts = !countsWhileCloning || IsCloning(tool);
    switch (id) {
        case kVecOffset: {
            // The form gets the address of x and reads y and z from the doubles behind it.
            const Vec3<double>* v = tool.CalcOffsetVecMP();
            return v ? const_cast<double*>(&v->x) : nullptr;
        }
        case kVecDistance:
            return form_cells::DblOf(tool.TagValueAt(VectorTool::kDist));
        case kVecStart:
            return UcsOf(tool, tool.m_pivotHnd.Obj());
        case kVecEnd:
            return UcsOf(tool, tool.m_dirHnd.Obj());
        case kVecCount:
            return counts ? form_cells::IntOf(CloneTag(tool, CsCloned::kCount)) : nullptr;
        case kVecMode:
            return counts ? form_cells::IntOf(OptItemTag(Opt::kModifySegFull)) : nullptr;
        case kVecShowDistance:
            return o ? &o->moveShowDistance : nullptr;
        default:
            return nullptr;
    }
}

bool VectorSet(VectorTool& tool, std::uint32_t id, const void* value)
{
    // The id decides which of the two views is valid: the offset, start and end rows carry three
    // doubles, distance one, and the others an int.
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    OPTIONS* o = options.Obj();
    switch (id) {
        case kVecOffset: {
            const Hnd* pivot = tool.m_pivotHnd.Obj();
            if (!pivot || !tool.m_dirHnd.Obj() || !LwFrame::Storable3(dv)) return false;
            // The offset is relative to the pivot: a pivot at (1,0,0) and a typed (2,0,0) put the
            // end at (3,0,0).
            tool.ChangeDirHnd(pivot->m_pos + Vec3<double>(dv[0], dv[1], dv[2]));
            return true;
        }
        case kVecDistance:
            if (!LwFrame::Storable(*dv)) return false;
            tool.ChangeDist(*dv);
            return true;
        case kVecStart:
            // Only the start moves: the pivot's own change carries the end along in vector mode.
            return PlaceUcs(tool, dv, [&](const Vec3<double>& p) {
                // The end is copied before the pivot changes and put back afterwards. With the
                // line from (0,0,0) to (5,0,0), a start typed as (1,0,0) leaves the end at (5,0,0)
                // and shortens the line to 4.
                const Hnd* dir = tool.m_dirHnd.Obj();
                const Vec3<double> end = dir ? dir->m_pos : Vec3<double>();
                tool.ChangePivotHnd(p);
                if (dir) tool.ChangeDirHnd(end);
            });
        case kVecEnd:
            return PlaceUcs(tool, dv, [&](const Vec3<double>& p) { tool.ChangeDirHnd(p); });
        case kVecCount:
            return form_cells::StoreDirt(CloneTag(tool, CsCloned::kCount), *iv);
        case kVecMode: {
            // The typed choice is folded to one of two values before it is stored; if it cannot be
            // folded, the option keeps its value and the caller gets false.
            int folded = 0;
            return LwFrame::FoldChoice(*iv, 2, folded) &&
                   form_cells::StoreDirt(OptItemTag(Opt::kModifySegFull), folded);
        }
        case kVecShowDistance:
            if (!o) return false;
            // Any nonzero input is stored as 1, so the option holds only 0 or 1.
            o->moveShowDistance = *iv != 0 ? 1 : 0;
            return true;
        default:
            return false;
    }
}

}  // namespace ModifyTool
