// The preview row of object panels: one to three small 3D views, each showing the shape that a
// library view of the edited object selects (the left and right shingle of a shingles object).
//
// The host hands the control a toolkit window for its area (Processing with the WndGx);
// RefreshWnd lays out one viewport widget per view in it, each of whose "RefreshMesh_Script"
// holds a PanGxControl_RefreshMesh command linked back to the control, so that every refresh of
// a viewport rebuilds the views' meshes and cameras (RefreshMesh). A change of a shown library
// view dirties the control through the view's tag links, which dirties the viewports.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/SObject.h"
#include "core/gx/UiViewport.h"
#include "core/gx/panel/PanHostControl.h"
#include "core/mesh/GxElements.h"

class WndGx;

// One view: its library view's path and tag, its optional condition, its widget and its render
// geometry.
struct s_PanGxControlData {
    explicit s_PanGxControlData(HCell& control) : m_tag(control) {}
    s_PanGxControlData(const s_PanGxControlData&) = delete;
    s_PanGxControlData& operator=(const s_PanGxControlData&) = delete;
    ~s_PanGxControlData() { m_tag.Release(); }

    TagPath m_path;
    // When present and false, the view shows nothing.
    SObject<ConditionBase> m_condition;
    // The bound tag of the library view; the control is listed in its links while bound.
    ObjPanelBTagConnector m_tag;
    // Set by RefreshWnd; dead once the window is gone.
    SSlave<UiViewport> m_viewport;
    GxElements m_elements;
};

class PanGxControl : public PanHostControl {
    KALDO_CELL_KEYS(PanGxControl, ObjPanelControl)
public:
    PanGxControl();
    // One view: the host layer gets an empty path; the view is (path, cond).
    PanGxControl(int id, const TagPath& path, const char* label, const ConditionWrapper& cond);
    // Two or three views: the host layer gets main, the control's selected-view index.
    PanGxControl(int id, const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                 const ConditionWrapper& ca, const ConditionWrapper& cb);
    PanGxControl(int id, const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c, const char* label,
                 const ConditionWrapper& ca, const ConditionWrapper& cb, const ConditionWrapper& cc);
    ~PanGxControl() override;

    // The main path binds the connector; each view's path its tag, listing the control in the
    // tag's links.
    void IniTags(HCell& root) override;
    void ReleaseTags() override;
    // New views of other's paths with clones of its conditions, then the host layer's copy.
    void Copy(const Cell& source) override;
    // View j takes other's view j's tag; then the control is dirtied.
    void CopyTagsLinks(ObjPanelControl& other) override;
    // The live viewports, then the control itself.
    void Dirty() override;
    // PanGxControl_RefreshMesh runs RefreshMesh, a WndGx RefreshWnd (both answer nothing);
    // anything else goes to the plain cell.
    SSlave<Cell> Processing(const Cell& action) override;

    // The window's widgets rebuilt: one viewport per view (1 to 3) in a column, the second and
    // third side by side below the first; their scripts linked to the control.
    void RefreshWnd(WndGx& window);
    // Each view with a live tag and viewport: its mesh cleared, framed when it is the selected
    // view, and when its library view gives a shape the shape's preview rendered into it (none
    // when its condition is false) with the camera aimed at the preview's bounding sphere. A
    // preview whose box stayed empty or whose sphere has no radius leaves the camera as it was.
    void RefreshMesh();

    // The eye offset (from the sphere's centre) and up vector of a library type and sub-type.
    static void CameraOf(int type, int subType, Vec3<float>& offset, Vec3<float>& up);

    static Cell* Create() { return nullptr; }

    int ViewCount() const { return m_views.Count(); }
    const s_PanGxControlData* ViewC(int j) const { return j >= 0 && j < m_views.Count() ? m_views[j] : nullptr; }
    const ObjPanelBTagConnector& ConnectorC() const { return m_connector; }

private:
    void AddView(const TagPath& path, const ConditionBase* condition);

    ObjPanelBTagConnector m_connector;
    Container<s_PanGxControlData> m_views;
};
