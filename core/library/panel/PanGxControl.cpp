// PanGxControl: the panel's library-shape preview, its widget layout and its meshes and cameras.
#include "core/library/panel/PanGxControl.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/IntCell.h"
#include "core/curves/BBubble.h"
#include "core/gx/UiRoot.h"
#include "core/gx/WndGx.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/library/LibView.h"
#include "core/library/OldLibFile.h"
#include "core/library/Shape3D.h"

namespace {

// The view's bound tag when the path resolves from root to one.
BTag* ReachedTag(const TagPath& path, HCell& root)
{
    // Null covers three cases: the path does not resolve, it ends at a cell without naming a tag
    // (a negative index), or the reached cell is gone.
    SSlave<HCell> cell;
    Index index;
    if (!ObjPanel::EvalPath(cell, index, path, root) || index.m_value < 0) return nullptr;
    HCell* reached = cell.Obj();
    return reached ? reached->TagAt(index.m_value) : nullptr;
}

// Edges and triangles are separate sets and both must go, or the old outline would stay over an
// empty view. A viewport without a mesh is left alone.
void ClearMesh(UiViewport& v)
{
    if (MeshGx* m = v.m_scene_mesh.Obj()) {
        m->ResetEdges();
        m->ResetTriangles();
    }
}

}  // namespace

// Starts without views; Copy can supply them. Until then RefreshWnd only empties the window.
PanGxControl::PanGxControl() : m_connector(*this) {}

// The condition goes to the view and the host layer gets an empty one, so a false condition blanks
// the drawing in RefreshMesh and does not act on the row as a whole.
PanGxControl::PanGxControl(int id, const TagPath& path, const char* label, const ConditionWrapper& cond)
    : PanHostControl(id, TagPath(), label, ConditionWrapper()), m_connector(*this)
{
    AddView(path, cond.ConditionC());
}

PanGxControl::PanGxControl(int id, const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                           const ConditionWrapper& ca, const ConditionWrapper& cb)
    : PanHostControl(id, main, label, ConditionWrapper()), m_connector(*this)
{
    // The order of the AddView calls sets the view indices that RefreshMesh compares with the main
    // path's value: a is 0, b is 1.
    AddView(a, ca.ConditionC());
    AddView(b, cb.ConditionC());
}

PanGxControl::PanGxControl(int id, const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c,
                           const char* label, const ConditionWrapper& ca, const ConditionWrapper& cb,
                           const ConditionWrapper& cc)
    : PanHostControl(id, main, label, ConditionWrapper()), m_connector(*this)
{
    AddView(a, ca.ConditionC());
    AddView(b, cb.ConditionC());
    AddView(c, cc.ConditionC());
}

PanGxControl::~PanGxControl()
{
    // The tags are unlinked while the control and its views are still whole, so no link is left
    // pointing at a control being destroyed.
    ReleaseTags();
    m_views.Reset();
}

void PanGxControl::AddView(const TagPath& path, const ConditionBase* condition)
{
    // When the allocation fails, the control simply has one view fewer.
    s_PanGxControlData* v = new (std::nothrow) s_PanGxControlData(*this);
    if (!v) return;
    v->m_path.Copy(path);
    // The view keeps its own clone, because the caller's wrapper is often a temporary that ends
    // with the call adding the row.
    if (condition) v->m_condition.SetObj(condition->Clone());
    m_views.Move(v, 3);
}

void PanGxControl::IniTags(HCell& root)
{
    // A path that reaches no tag leaves its connector or view as it was. RefreshMesh passes over
    // views that are not bound.
    if (BTag* tag = ReachedTag(m_path, root)) m_connector.Set(*tag);
    for (int j = 0; j < m_views.Count(); ++j)
        if (s_PanGxControlData* v = m_views[j])
            if (BTag* tag = ReachedTag(v->m_path, root)) v->m_tag.Set(*tag);
}

void PanGxControl::ReleaseTags()
{
    m_connector.Release();
    for (int j = 0; j < m_views.Count(); ++j)
        if (s_PanGxControlData* v = m_views[j]) v->m_tag.Release();
}

void PanGxControl::Copy(const Cell& source)
{
    // The self test matters: resetting the views first would destroy the very source about to be
    // copied. A source of another class leaves the views untouched and goes to the host layer
    // only.
    const PanGxControl* o = dynamic_cast<const PanGxControl*>(&source);
    if (o && o != this) {
        for (int j = 0; j < m_views.Count(); ++j)
            if (m_views[j]) m_views[j]->m_tag.Release();
        m_views.Reset();
        // Only paths and conditions are carried over. The new views have no tag and no widget
        // until IniTags or CopyTagsLinks binds them and RefreshWnd lays them out.
        for (int j = 0; j < o->m_views.Count(); ++j)
            if (const s_PanGxControlData* v = o->m_views[j]) AddView(v->m_path, v->m_condition.Obj());
    }
    PanHostControl::Copy(source);
}

void PanGxControl::CopyTagsLinks(ObjPanelControl& other)
{
    // Views are paired by index up to the shorter count: with two views here and three there, the
    // third is ignored.
    if (PanGxControl* o = dynamic_cast<PanGxControl*>(&other); o && o != this) {
        for (int j = 0; j < m_views.Count() && j < o->m_views.Count(); ++j)
            if (m_views[j] && o->m_views[j]) m_views[j]->m_tag.TakeTag(o->m_views[j]->m_tag);
    }
    Dirty();
    PanHostControl::CopyTagsLinks(other);
}

void PanGxControl::Dirty()
{
    // A viewport reference is empty before the first layout and after its window is gone, so each
    // one is tested.
    for (int j = 0; j < m_views.Count(); ++j)
        if (s_PanGxControlData* v = m_views[j])
            if (UiViewport* vp = v->m_viewport.Obj()) vp->Dirty();
    PanHostControl::Dirty();
}

SSlave<Cell> PanGxControl::Processing(const Cell& action)
{
    if (action.ShortKey() == PanGxControl_RefreshMesh::kShortKey) {
        RefreshMesh();
        return SSlave<Cell>();
    }
    // The key test also accepts classes derived from WndGx. If the cast still fails, the action
    // falls through to the host layer like any other.
    if (Cell::IsInherited(action.ShortKey(), WndGx::kShortKey)) {
        // The host hands its window over to be filled; the window is the host's, not a request.
        if (WndGx* w = dynamic_cast<WndGx*>(const_cast<Cell*>(&action))) {
            RefreshWnd(*w);
            return SSlave<Cell>();
        }
    }
    return PanHostControl::Processing(action);
}

// Works in two passes: first the widget tree is built, then the scripts and views are attached. A
// failure while building returns before the second pass, so no view is ever pointed at a
// half-built layout.
void PanGxControl::RefreshWnd(WndGx& window)
{
    UiRoot* root = window.UiRootM();
    if (!root) return;
    while (root->ChildCount() > 0) root->DisconnectChild(root->ChildAt(root->ChildCount() - 1));
    // The range check also protects made, which has room for three. It comes after the clearing,
    // so a control without views leaves an empty window.
    const int n = m_views.Count();
    if (n < 1 || n > 3) return;
    const e_UiBoxSize fill(e_UiBoxSize::Fill);
    UiBox* column = new (std::nothrow) UiBox(UiBox::kVertical, fill);
    if (!column) return;
    root->ConnectAdd(column);
    // ConnectAdd's outcome is read from the parent. A widget that was not taken in still belongs
    // to this function and must be deleted here; once connected, it must not be.
    if (column->Parent() != root) {
        delete column;
        return;
    }
    UiViewport* made[3] = {nullptr, nullptr, nullptr};
    HCell* parent = column;
    for (int j = 0; j < n; ++j) {
        // Three views: the second and third side by side below the first.
        if (n == 3 && j == 1) {
            // With three views, view 0 goes into the column, view 1 creates the row, and view 2
            // follows it there because parent stays set to the row. With two views no row is made
            // and both stack in the column.
            UiBox* row = new (std::nothrow) UiBox(UiBox::kHorizontal, fill);
            if (!row) return;
            column->ConnectAdd(row);
            if (row->Parent() != column) {
                delete row;
                return;
            }
            parent = row;
        }
        UiViewport* v = new (std::nothrow) UiViewport();
        if (!v) return;
        parent->ConnectAdd(v);
        if (v->Parent() != parent) {
            delete v;
            return;
        }
        made[j] = v;
    }
    for (int j = 0; j < n; ++j) {
        UiViewport* v = made[j];
        Tag* tag = v->TagValueAt(UiViewport::kRefreshMeshScript);
        ScriptCell* script = v->RefreshMeshScript();
        if (tag && script) {
            // The script is emptied before its single command is added, and the control is put in
            // the tag's links so that the command reaches it. From there Processing calls
            // RefreshMesh.
            script->Reset();
            script->AddCmd(PanGxControl_RefreshMesh(), 1);
            Synapser& links = tag->LinksM();
            links.ShrinkEmpty();
            links.Add(*this);
        }
        if (m_views[j]) m_views[j]->m_viewport = v;
    }
}

// The offset is added to the sphere's centre to give the eye, and it is not normalised. For
// LIB_SHINGLE and a centre of (10, 20, 5), the eye is at (11, 19.25, 6). The up vector differs by
// type, Y or Z, and must not run parallel to the offset.
void PanGxControl::CameraOf(int type, int subType, Vec3<float>& offset, Vec3<float>& up)
{
    const Vec3<float> yUp(0, 1, 0), zUp(0, 0, 1);
    switch (type) {
        case LIB_1D:
        case LIB_2D:
            offset = Vec3<float>(0, 0, 1);
            up = yUp;
            return;
        case LIB_WINDOW:
        case LIB_DOOR:
        case LIB_FENCE:
        case LIB_COLUMN:
            offset = Vec3<float>(-0.2f, 0.2f, 1);
            up = yUp;
            return;
        case LIB_SHINGLE:
            offset = Vec3<float>(1, -0.75f, 1);
            up = zUp;
            return;
        case LIB_ELEMENT:
            offset = Vec3<float>(-0.6f, 0.4f, 1);
            up = yUp;
            return;
        // Only this type looks at subType. Values other than 0 and 1 take the view from above,
        // including the -1 that RefreshMesh passes for a shape that is not a Shape3D.
        case LIB_FURNITURE:
            if (subType == 1) {
                offset = Vec3<float>(-0.3f, 0.5f, 0.8f);
                up = yUp;
            } else if (subType == 0) {
                offset = Vec3<float>(0.3f, -0.8f, 0.5f);
                up = zUp;
            } else {
                // Seen from above: Y up, as the other views from (0, 0, 1).
                offset = Vec3<float>(0, 0, 1);
                up = yUp;
            }
            return;
        default:
            offset = Vec3<float>(1, 0.75f, 1);
            up = zUp;
            return;
    }
}

// Handles all views, not only the one whose viewport asked, since the command does not say which
// one that was.
void PanGxControl::RefreshMesh()
{
    // The main path is bound to an integer only in controls that have a selected view. Otherwise
    // selected stays -1 and each viewport keeps the frame flag it has.
    const bool selecting = m_connector.IsInherited<IntCell>();
    const int selected = selecting ? static_cast<const IntCell*>(m_connector.ValueP())->Int() : -1;
    for (int j = 0; j < m_views.Count(); ++j) {
        s_PanGxControlData* view = m_views[j];
        UiViewport* vp = view ? view->m_viewport.Obj() : nullptr;
        if (!vp || !view->m_tag.IsBound()) continue;
        // Cleared before the shape is looked up, so a view whose library no longer selects a shape
        // ends up blank.
        ClearMesh(*vp);
        // The frame is drawn from the flag at the viewport's refresh, the meshes and the camera
        // when it draws: only a new flag needs a refresh. Dirtying every viewport here, from each
        // one's refresh, would never settle.
        const bool framed = selecting ? j == selected : vp->m_framed;
        if (framed != vp->m_framed) {
            vp->m_framed = framed;
            vp->Dirty();
        }
        LibView* lib = dynamic_cast<LibView*>(view->m_tag.ValueP());
        Shape* shape = lib ? lib->ShapeDeferMP() : nullptr;
        if (!shape) continue;

        GxElements& elems = view->m_elements;
        // A shape that writes nothing must not leave an earlier shape's records behind.
        elems.Reset(true);
        // The box starts inside out so that the first point sets both corners: after (2, 3, 4)
        // alone, min and max are both (2, 3, 4). If nothing is drawn it stays inverted, which the
        // validity test below catches.
        BBox<double, false> box;
        box.set = true;
        box.min = Vec3<double>(DBL_MAX, DBL_MAX, DBL_MAX);
        box.max = Vec3<double>(-DBL_MAX, -DBL_MAX, -DBL_MAX);
        shape->DrawGx(box, elems);
        BBubble<double> sphere;
        sphere.SetBox(box, e_PAxis(6));
        // The view keeps its element buffers between refreshes. Zeroing the counts ensures that
        // the vertices sent to the mesh below come from this RenderMesh alone.
        elems.m_triVerts.m_count = 0;
        elems.m_edgeVerts.m_count = 0;
        elems.RenderMesh();

        MeshGx* mesh = vp->m_scene_mesh.Obj();
        ObjPanel* panel = PanelP();
        const ConditionBase* cond = view->m_condition.Obj();
        // A condition needs a panel to be evaluated; without either, the shape is drawn. A false
        // one empties the mesh but does not skip the camera, which is still aimed at the shape.
        if (cond && panel && !cond->Condition(*panel)) {
            if (mesh) {
                mesh->ResetTriangles();
                mesh->ResetEdges();
            }
        } else if (mesh) {
            if (elems.m_triVerts.m_count > 0) mesh->SetTriangles(elems.m_triVerts.m_array, elems.m_triVerts.m_count);
            else mesh->ResetTriangles();
            if (elems.m_edgeVerts.m_count > 0) mesh->SetEdges(elems.m_edgeVerts.m_array, elems.m_edgeVerts.m_count);
            else mesh->ResetEdges();
        }

        // An empty preview or a point has no sphere to aim at: the camera stays.
        CameraGx* cam = vp->m_camera.Obj();
        const double r = sphere.radius;
        const Vec3<double>& c = sphere.center;
        // Writing !(r > 0) instead of r <= 0 also rejects NaN. A single point passes the box test
        // but has radius 0 and stops here.
        if (!cam || !box.IsValid() || !(r > 0) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y) ||
            !std::isfinite(c.z))
            continue;
        const Shape3D* s3 = dynamic_cast<const Shape3D*>(shape);
        Vec3<float> offset, up;
        CameraOf(shape->m_id.type, s3 ? s3->m_variant : -1, offset, up);
        const Vec3<float> centre(float(c.x), float(c.y), float(c.z));
        cam->m_target = centre;
        // The eye is placed relative to the centre, and the orthographic width and height are both
        // the radius. A sphere of radius 2.5 gives 2.5 for each, so large and small shapes fill
        // their views alike.
        cam->m_eye = centre + offset;
        cam->m_up = up;
        cam->m_ortho_width = cam->m_ortho_height = float(r);
        cam->Refresh();
    }
}
