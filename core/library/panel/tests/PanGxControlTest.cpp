#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/IntCell.h"
#include "core/gx/UiRoot.h"
#include "core/library/LibView.h"
#include "core/library/Shape3D.h"
#include "testing/cells/CellTableEnvironment.h"
#include "testing/gx/RecGx.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/library/panel/TestLibPanel.h"

namespace {

using V3 = Vec3<double>;

// A library view that gives the shape a test puts in.
class PreviewLibView : public LibView {
    KALDO_CELL_KEYS(PreviewLibView, LibView)
public:
    Shape* ShapeDeferMP() override { return m_shape; }
    static HCell* Create() { return new PreviewLibView(); }
    Shape* m_shape = nullptr;
};

// The edited object: the selected view's index and three library views.
class PreviewOwner : public HCell {
    KALDO_CELL_KEYS(PreviewOwner, HCell)
public:
    enum : int { kSel, kLeft, kRight, kThird, kPlain };
    PreviewOwner() { AllocTags(); }
    void AllocTags() override
    {
        if (TagCount() > 0) return;
        AddValueTag("Sel", new IntCell(1));
        AddValueTag("Left", new PreviewLibView());
        AddValueTag("Right", new PreviewLibView());
        AddValueTag("Third", new PreviewLibView());
        AddValueTag("Plain", new Cell());
    }
    static HCell* Create() { return new PreviewOwner(); }
    PreviewLibView& View(int tag) { return *static_cast<PreviewLibView*>(TagValueAt(tag)->Value()); }
};

TagPath PathTo(int tag)
{
    TagPath p;
    p.AddItem(PreviewOwner::kShortKey, tag, 0, "");
    return p;
}

// A condition of a fixed answer.
class Fixed : public ConditionBase {
public:
    explicit Fixed(bool on) : m_on(on) {}
    ConditionBase* Clone() const override { return new Fixed(m_on); }
    bool Condition(ObjPanel&) const override { return m_on; }
    bool m_on;
};

// A flat w x h shape of one square polygon.
void Square(Shape3D& s, double w, double h)
{
    s.m_size = V3(w, h, 0.5);
    DynamicArray<int> chain;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) chain.Add(s.m_mesh.pnts.AddPoint(p, 4), 4);
    ASSERT_TRUE(s.m_mesh.AddPol(chain, 1));
}

}  // namespace

void AddTestCellClasses(CellClassList& list)
{
    AddCellClass<PreviewOwner>(list);
    AddCellClass<PreviewLibView>(list);
}

namespace {

class PanGxControlTest : public ::testing::Test {
protected:
    ~PanGxControlTest() override { m_guard.reset(); }

    // A 120 x 120 window with a root widget.
    RecWndGx& Window()
    {
        m_windows.emplace_back(new RecWndGx());
        RecWndGx& w = *m_windows.back();
        w.Create(Vec2<int>(0, 0), Vec2<int>(120, 120), true, "preview");
        w.ConnectAdd(new UiRoot());
        w.ProcessIni();
        return w;
    }
    // The viewport widgets of a window's root in pre-order.
    static void Viewports(HCell& cell, std::vector<UiViewport*>& out)
    {
        for (int i = 0; i < cell.ChildCount(); ++i) {
            if (UiViewport* v = dynamic_cast<UiViewport*>(cell.ChildAt(i))) out.push_back(v);
            Viewports(*cell.ChildAt(i), out);
        }
    }
    static std::vector<UiViewport*> Viewports(RecWndGx& w)
    {
        std::vector<UiViewport*> out;
        Viewports(*w.UiRootM(), out);
        return out;
    }
    static const RecMeshGx& Mesh(const UiViewport& v) { return *static_cast<const RecMeshGx*>(v.m_scene_mesh.Obj()); }

    RecGxBackend m_backend;
    std::unique_ptr<ClassTableGuard> m_guard = std::make_unique<ClassTableGuard>(false);
    std::vector<std::unique_ptr<RecWndGx>> m_windows;
    TestLibElements m_elem;
    PreviewOwner m_owner;
};

// The host layer's path: empty for one view, the main path for two or three; the panel's slots
// make the test kind with its views, and a live panel clones them.
TEST_F(PanGxControlTest, ViewsPathsAndThePanelSlots)
{
    TestGxControl one(7, PathTo(PreviewOwner::kLeft), "One", ConditionWrapper(new Fixed(false)));
    EXPECT_EQ(one.ItemId(), 7);
    EXPECT_TRUE(one.Label() == "One");
    EXPECT_EQ(one.Path().Count(), 0);
    ASSERT_EQ(one.ViewCount(), 1);
    EXPECT_TRUE(one.ViewC(0)->m_path == PathTo(PreviewOwner::kLeft));
    EXPECT_NE(one.ViewC(0)->m_condition.Obj(), nullptr);
    EXPECT_EQ(one.ConditionC(), nullptr);

    TestLibPanel tmpl;
    tmpl.AddGxControl(PathTo(PreviewOwner::kLeft), "G1", ConditionWrapper());
    tmpl.Add2GxControl(PathTo(PreviewOwner::kSel), PathTo(PreviewOwner::kLeft), PathTo(PreviewOwner::kRight), "G2",
                       ConditionWrapper(), ConditionWrapper(new Fixed(true)));
    tmpl.Add3GxControl(PathTo(PreviewOwner::kSel), PathTo(PreviewOwner::kLeft), PathTo(PreviewOwner::kRight),
                       PathTo(PreviewOwner::kThird), "G3", ConditionWrapper(), ConditionWrapper(), ConditionWrapper());
    ASSERT_EQ(tmpl.ChildCount(), 3);

    TestLibPanelFactoryGuard factory;
    std::unique_ptr<ObjPanel> live(ObjPanel::Create());
    live->AddTagsRootPath(m_owner, false);
    live->Ini(tmpl);
    ASSERT_EQ(live->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TestGxControl* c = dynamic_cast<const TestGxControl*>(live->ChildAt(i));
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->ViewCount(), i + 1);
        EXPECT_EQ(c->Path().Count(), i == 0 ? 0 : 1) << i;
        EXPECT_EQ(c->ItemId(), i + 1);
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(c->ViewC(j)->m_tag.TagP(), m_owner.TagAt(PreviewOwner::kLeft + j)) << i << " " << j;
        EXPECT_EQ(c->ConnectorC().TagP(), i == 0 ? nullptr : m_owner.TagAt(PreviewOwner::kSel)) << i;
    }
    EXPECT_NE(static_cast<TestGxControl*>(live->ChildAt(1))->ViewC(1)->m_condition.Obj(), nullptr);
    // Each bound view lists its control in the tag's links; releasing removes them.
    EXPECT_EQ(m_owner.TagAt(PreviewOwner::kLeft)->Links()->Count(), 3);
    // A switch row's take-over: the views take the other's tags, view by view, listing nothing.
    TestGxControl taker(9, PathTo(PreviewOwner::kSel), PathTo(PreviewOwner::kThird), PathTo(PreviewOwner::kThird), "",
                        ConditionWrapper(), ConditionWrapper());
    taker.CopyTagsLinks(*static_cast<TestGxControl*>(live->ChildAt(1)));
    EXPECT_EQ(taker.ViewC(0)->m_tag.TagP(), m_owner.TagAt(PreviewOwner::kLeft));
    EXPECT_EQ(taker.ViewC(1)->m_tag.TagP(), m_owner.TagAt(PreviewOwner::kRight));
    EXPECT_EQ(m_owner.TagAt(PreviewOwner::kLeft)->Links()->Count(), 3);
    live.reset();
    EXPECT_EQ(m_owner.TagAt(PreviewOwner::kLeft)->Links()->Count(), 0);
}

// The layouts of one, two and three views; each viewport's script is one refresh command linked
// to the control; a second window rebuilds the layout from scratch.
TEST_F(PanGxControlTest, LayoutsAndScripts)
{
    for (int n = 1; n <= 3; ++n) {
        std::unique_ptr<TestGxControl> c;
        if (n == 1) c.reset(new TestGxControl(1, PathTo(1), "", ConditionWrapper()));
        if (n == 2)
            c.reset(new TestGxControl(1, PathTo(0), PathTo(1), PathTo(2), "", ConditionWrapper(), ConditionWrapper()));
        if (n == 3)
            c.reset(new TestGxControl(1, PathTo(0), PathTo(1), PathTo(2), PathTo(3), "", ConditionWrapper(),
                                      ConditionWrapper(), ConditionWrapper()));
        RecWndGx& w = Window();
        w.UiRootM()->ConnectAdd(new UiBox());
        EXPECT_EQ(c->Processing(w).Obj(), nullptr);
        UiRoot& root = *w.UiRootM();
        ASSERT_EQ(root.ChildCount(), 1);
        const UiBox* column = dynamic_cast<const UiBox*>(root.ChildAt(0));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->ChildLayoutType(), UiBox::kVertical);
        ASSERT_EQ(column->ChildCount(), n == 3 ? 2 : n);
        EXPECT_NE(dynamic_cast<UiViewport*>(column->ChildAt(0)), nullptr);
        if (n == 2) {
            EXPECT_NE(dynamic_cast<UiViewport*>(column->ChildAt(1)), nullptr);
        }
        if (n == 3) {
            const UiBox* row = dynamic_cast<const UiBox*>(column->ChildAt(1));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->ChildLayoutType(), UiBox::kHorizontal);
            EXPECT_EQ(row->ChildCount(), 2);
        }
        const std::vector<UiViewport*> vps = Viewports(w);
        ASSERT_EQ(int(vps.size()), n);
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(c->ViewC(j)->m_viewport.Obj(), vps[j]);
            const ScriptCell* s = vps[j]->RefreshMeshScript();
            ASSERT_EQ(s->Count(), 1);
            EXPECT_EQ(s->EntryAt(0)->first, PanGxControl_RefreshMesh::kShortKey);
            const Synapser* links = vps[j]->TagValueAt(UiViewport::kRefreshMeshScript)->Links();
            ASSERT_NE(links, nullptr);
            ASSERT_EQ(links->LiveCount(), 1);
            EXPECT_EQ(links->Target(0), c.get());
        }
        // Another window: the first one's widgets stay as they are, the views follow the new ones.
        RecWndGx& w2 = Window();
        c->Processing(w2);
        const std::vector<UiViewport*> again = Viewports(w2);
        ASSERT_EQ(int(again.size()), n);
        EXPECT_EQ(c->ViewC(0)->m_viewport.Obj(), again[0]);
    }
}

// A shingles object's left and right shapes in two viewports: each mesh filled, each camera aimed
// at its preview's sphere from the shingle's offset with Z up, the ortho size the sphere's radius;
// only the selected view framed.
TEST_F(PanGxControlTest, TwoShinglesPreviewedAndTheSelectedOneFramed)
{
    Shape3D left(m_elem, LIB_SHINGLE), right(m_elem, LIB_SHINGLE);
    Square(left, 2, 1);
    Square(right, 1, 4);
    m_owner.View(PreviewOwner::kLeft).m_shape = &left;
    m_owner.View(PreviewOwner::kRight).m_shape = &right;
    TestGxControl c(1, PathTo(PreviewOwner::kSel), PathTo(PreviewOwner::kLeft), PathTo(PreviewOwner::kRight), "",
                    ConditionWrapper(), ConditionWrapper());
    c.IniTags(m_owner);
    RecWndGx& w = Window();
    c.Processing(w);
    w.Frame();
    const std::vector<UiViewport*> vps = Viewports(w);
    ASSERT_EQ(vps.size(), 2u);
    // Previews: (0, 0) to (1, 0.5) and (0, 0) to (0.25, 1), each flat at z = 0.
    const double radii[2] = {std::sqrt(0.25 + 0.0625), std::sqrt(0.015625 + 0.25)};
    const V3 centres[2] = {V3(0.5, 0.25, 0), V3(0.125, 0.5, 0)};
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(Mesh(*vps[j]).lit.size(), 6u) << j;
        EXPECT_EQ(Mesh(*vps[j]).edges.size(), 8u) << j;
        const CameraGx& cam = *vps[j]->m_camera;
        EXPECT_EQ(cam.m_ortho_width, float(radii[j])) << j;
        EXPECT_EQ(cam.m_ortho_height, float(radii[j])) << j;
        EXPECT_EQ(cam.m_target.x, float(centres[j].x)) << j;
        EXPECT_EQ(cam.m_target.y, float(centres[j].y)) << j;
        EXPECT_EQ(cam.m_eye.x, float(centres[j].x) + 1) << j;
        EXPECT_EQ(cam.m_eye.y, float(centres[j].y) - 0.75f) << j;
        EXPECT_EQ(cam.m_eye.z, 1.0f) << j;
        EXPECT_EQ(vps[j]->m_framed, j == 1) << j;
        // Settled: one viewport's refresh does not dirty the other again.
        EXPECT_FALSE(vps[j]->IsDirty()) << j;
    }

    // A changed library view dirties the control and its viewports; the refresh follows the new
    // selection and shape.
    c.Refresh();
    EXPECT_FALSE(c.IsDirty());
    *static_cast<IntCell*>(m_owner.TagValueAt(PreviewOwner::kSel)->Value())->IntM() = 0;
    m_owner.View(PreviewOwner::kRight).m_shape = &left;
    m_owner.TagValueAt(PreviewOwner::kRight)->Dirty();
    EXPECT_TRUE(c.IsDirty());
    EXPECT_TRUE(vps[0]->IsDirty());
    EXPECT_TRUE(vps[1]->IsDirty());
    w.Frame();
    EXPECT_TRUE(vps[0]->m_framed);
    EXPECT_FALSE(vps[1]->m_framed);
    EXPECT_EQ(vps[1]->m_camera->m_ortho_width, float(radii[0]));
}

// The camera table by library type; a furniture shape of neither sub-type looks from (0, 0, 1)
// with Y up.
TEST_F(PanGxControlTest, CameraOffsetsAndUpVectors)
{
    struct Case {
        int type, sub;
        Vec3<float> offset, up;
    };
    const Vec3<float> y(0, 1, 0), z(0, 0, 1);
    const Case cases[] = {
        {0, -1, {0, 0, 1}, y},          {1, -1, {0, 0, 1}, y},          {2, -1, {1, 0.75f, 1}, z},
        {3, 0, {-0.2f, 0.2f, 1}, y},    {4, 1, {-0.2f, 0.2f, 1}, y},    {5, -1, {-0.2f, 0.2f, 1}, y},
        {6, -1, {-0.2f, 0.2f, 1}, y},   {7, 3, {1, -0.75f, 1}, z},      {8, 0, {-0.6f, 0.4f, 1}, y},
        {9, 1, {-0.3f, 0.5f, 0.8f}, y}, {9, 0, {0.3f, -0.8f, 0.5f}, z}, {9, 2, {0, 0, 1}, y},
        {10, -1, {1, 0.75f, 1}, z},
    };
    for (const Case& c : cases) {
        Vec3<float> offset, up;
        PanGxControl::CameraOf(c.type, c.sub, offset, up);
        EXPECT_EQ(offset, c.offset) << c.type << " " << c.sub;
        EXPECT_EQ(up, c.up) << c.type << " " << c.sub;
    }
}

// What a view shows without a drawable shape: a shape without content leaves the camera where it
// was, a false condition clears the mesh although the shape is found, no shape or no library view
// leaves the mesh empty.
TEST_F(PanGxControlTest, EmptyShapesConditionsAndMissingViews)
{
    Shape3D shape(m_elem, LIB_FENCE), empty(m_elem, LIB_FENCE);
    Square(shape, 1, 1);
    m_owner.View(PreviewOwner::kLeft).m_shape = &shape;
    m_owner.View(PreviewOwner::kRight).m_shape = &shape;
    TestGxControl c(1, PathTo(PreviewOwner::kPlain), PathTo(PreviewOwner::kLeft), PathTo(PreviewOwner::kRight),
                    PathTo(PreviewOwner::kThird), "", ConditionWrapper(), ConditionWrapper(new Fixed(false)),
                    ConditionWrapper());
    TestLibPanel panel;
    c.SetPanel(panel);
    c.IniTags(m_owner);
    RecWndGx& w = Window();
    c.Processing(w);
    w.Frame();
    const std::vector<UiViewport*> vps = Viewports(w);
    ASSERT_EQ(vps.size(), 3u);
    EXPECT_EQ(Mesh(*vps[0]).lit.size(), 6u);
    EXPECT_TRUE(Mesh(*vps[1]).lit.empty());
    EXPECT_TRUE(Mesh(*vps[1]).edges.empty());
    EXPECT_TRUE(Mesh(*vps[2]).lit.empty());
    // The main value is no whole number: nothing is framed.
    for (const UiViewport* v : vps) EXPECT_FALSE(v->m_framed);
    // The fence is seen from (-0.2, 0.2, 1) with Y up.
    const CameraGx& cam = *vps[0]->m_camera;
    EXPECT_EQ(cam.m_eye.x, 0.5f - 0.2f);
    EXPECT_EQ(cam.m_up, Vec3<float>(0, 1, 0));

    const Vec3<float> eye = cam.m_eye, target = cam.m_target;
    const float width = cam.m_ortho_width;
    m_owner.View(PreviewOwner::kLeft).m_shape = &empty;
    c.RefreshMesh();
    EXPECT_TRUE(Mesh(*vps[0]).lit.empty());
    EXPECT_TRUE(Mesh(*vps[0]).edges.empty());
    EXPECT_EQ(cam.m_eye, eye);
    EXPECT_EQ(cam.m_target, target);
    EXPECT_EQ(cam.m_ortho_width, width);
    // A preview of one point: a sphere of radius 0, no view to aim.
    Shape3D point(m_elem, LIB_FENCE);
    point.m_mesh.pnts.AddPoint(V3(0.25, 0.25, 0), 1);
    m_owner.View(PreviewOwner::kLeft).m_shape = &point;
    c.RefreshMesh();
    EXPECT_EQ(cam.m_eye, eye);
    EXPECT_EQ(cam.m_ortho_width, width);
}

}  // namespace
