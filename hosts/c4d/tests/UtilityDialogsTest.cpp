// The join, explode, six cut, quad UV, edge-to-stair, rectangle UV, random UV and cell version test
// utilities driven in the host as a user drives them: each tool made active, its dialog laid out,
// rows set through dialog commands (each one closed undo step), the enabling of the conditional
// rows, the cut options shared by two cuts, the knife, the quad UV and the random UV applied to
// selected host meshes, and the cell version test's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CutShapes.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/RandDraw.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/UVUtil.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanHostControl.h"
#include "core/mesh/QuadPolygon.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "core/tools/HCellVerTestUtil.h"
#include "core/tools/QuadTool.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dDblControl.h"
#include "hosts/c4d/C4dEnumControl.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/C4dValueControls.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dDialogs.h"
#include "standins/c4d/C4dToolScript.h"

namespace {

namespace fs = std::filesystem;

// The plug-in ids of the utilities' tools.
constexpr Int32 kJoinId = 1039598, kExplodeId = 1039599, kArcCutId = 1039593, kRectCutId = 1039592,
                kPointCutId = 1039574, kKnifeId = 1039573, kCircCutId = 1039591, kLineCutId = 1039590,
                kQuadUVId = 1039575, kEdgToStairId = 1039939, kRectUVId = 1039577, kRandUVId = 1039576,
                kVerTestId = 1039669;

// The row labelled label anywhere under parent.
ObjPanelControl* Row(HCell& parent, const char* label)
{
    for (int i = 0; i < parent.ChildCount(); ++i) {
        auto* row = dynamic_cast<ObjPanelControl*>(parent.ChildAt(i));
        if (!row) continue;
        if (!std::strcmp(row->Label().Text(), label)) return row;
        if (ObjPanelControl* in = Row(*row, label)) return in;
    }
    return nullptr;
}

// The cell of the options tree's item group at name.
Tag* OptionItem(const char* group, const char* name) { return g_opt->OptionTag(group, name); }

// A whole-number or yes-no cell's value as a number.
int Whole(const Tag* tag)
{
    if (const auto* b = tag ? dynamic_cast<const BoolCell*>(tag->Value()) : nullptr) return b->Value() ? 1 : 0;
    return tag ? tag->Int() : -1;
}

double Real(const Tag* tag)
{
    const auto* d = tag ? dynamic_cast<const DblCell*>(tag->Value()) : nullptr;
    return d ? d->Value() : std::nan("");
}

// A utility's tool made active with its dialog laid out, a top view for clicks, two cubes.
class C4dUtilityDialogs : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        C4dUtilObj::m_ignore_sel_change = false;
        SetScriptTopView(bd);
    }
    void TearDown() override
    {
        Close();
        doc->SetAction(0);
        C4dPluginFixture::TearDown();
    }
    void Open(Int32 id)
    {
        Close();
        tool = dynamic_cast<C4dUtilObj*>(m_host.ToolOf(id));
        ASSERT_NE(tool, nullptr);
        doc->SetAction(id);
        dialog = tool->AllocSubDialog(nullptr);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->CreateLayout());
    }
    void Close()
    {
        if (dialog) DeleteHostObj(dialog);
        dialog = nullptr;
    }
    HCell& Panel() const { return *tool->PanelM(); }
    Int32 Id(const char* label) const
    {
        const ObjPanelControl* row = tool->PanelM() ? Row(*tool->PanelM(), label) : nullptr;
        return row ? row->ItemId() : 0;
    }
    // The user sets the row and leaves it.
    void SetBool(const char* label, Bool on)
    {
        ASSERT_TRUE(dialog->SetBool(Id(label), on, false)) << label;
        EXPECT_TRUE(dialog->Command(Id(label), BaseContainer())) << label;
    }
    void SetInt(const char* label, Int32 value)
    {
        ASSERT_TRUE(dialog->SetInt32(Id(label), value)) << label;
        EXPECT_TRUE(dialog->Command(Id(label), BaseContainer())) << label;
    }
    void SetReal(const char* label, double value)
    {
        ASSERT_TRUE(dialog->SetFloat(Id(label), value, -1e300, 1e300, 1, 0, -1e300, 1e300, false, false)) << label;
        EXPECT_TRUE(dialog->Command(Id(label), BaseContainer())) << label;
    }
    // The user clicks the item of a choice shown as tabs.
    void Pick(const char* label, int item)
    {
        auto* row = dynamic_cast<C4dEnumControl*>(Row(Panel(), label));
        ASSERT_NE(row, nullptr) << label;
        QuickTabCustomGui* tabs = row->QuickTab();
        ASSERT_NE(tabs, nullptr) << label;
        for (int i = 0; i < row->Texts().m_count; ++i) tabs->Select(i, i == item);
        EXPECT_TRUE(dialog->Command(row->ItemId(), BaseContainer())) << label;
    }
    // The item shown selected in a choice of tabs (-1 none).
    int Picked(const char* label) const
    {
        auto* row = dynamic_cast<C4dEnumControl*>(Row(*tool->PanelM(), label));
        QuickTabCustomGui* tabs = row ? row->QuickTab() : nullptr;
        for (int i = 0; tabs && i < row->Texts().m_count; ++i)
            if (tabs->IsSelected(i)) return i;
        return -1;
    }
    bool Enabled(const char* label) const { return dialog->IsEnabled(Id(label)); }
    // A click in the top view: the utility begins its work.
    void Click(const Vector& at)
    {
        ToolInputScript s(bd);
        s.Click(at);
        PlayToolInput(*tool, doc, &bd, s.steps);
    }
    // The scene's last undo step: its name, and whether a step is still open.
    std::string LastStep() const
    {
        const BUndo* undo = scene ? scene->UndoC() : nullptr;
        const StatUndoOp* step = undo ? undo->Step(undo->StepCount() - 1) : nullptr;
        return step ? step->name.Text() : "";
    }
    bool StepOpen() const { return scene && scene->UndoC()->m_open; }

    C4dUtilObj* tool = nullptr;
    SubDialog* dialog = nullptr;
    BaseDraw bd;
};

}  // namespace

// Per utility one row set through the dialog: its bound cell takes the value, the change is one
// closed "C4dPan" step, and every row of the panel has its gadget in the dialog.
TEST_F(C4dUtilityDialogs, EachDialogsRowEditsItsCell)
{
    enum Kind { kBool, kInt, kReal, kTabs };
    const struct {
        Int32 id;
        const char* label;
        Kind kind;
        double value, stored;
    } cases[] = {
        {kJoinId, "Surf", kBool, 0, 0},
        {kExplodeId, "Pnt", kBool, 0, 0},
        {kArcCutId, "Radius", kReal, 2.5, 2.5},
        {kRectCutId, "Size X", kReal, 1.25, 1.25},
        {kPointCutId, "Curve Division", kInt, 5, 5},
        {kKnifeId, "Cut Mode", kTabs, 0, 0},
        {kCircCutId, "Radius A", kReal, 0.75, 0.75},
        {kLineCutId, "Auto Lock", kBool, 1, 1},
        {kQuadUVId, "Size U", kReal, -3, -3},
        {kEdgToStairId, "Step Depth", kReal, 0.35, 0.35},
        {kRectUVId, "Mapping Type", kTabs, 2, 2},
        {kRandUVId, "Offset U", kReal, 0.25, 0.25},
        {kRandUVId, "Rotate UV", kReal, -4, -std::numbers::pi},
        {kRectUVId, "Project Angle", kReal, 4, std::numbers::pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open(c.id);
        ObjPanelControl* row = Row(Panel(), c.label);
        ASSERT_NE(row, nullptr);
        const int steps = scene->UndoC()->BegunCount();
        switch (c.kind) {
            case kBool:
                SetBool(c.label, c.value != 0);
                break;
            case kInt:
                SetInt(c.label, Int32(c.value));
                break;
            case kReal:
                SetReal(c.label, c.value);
                break;
            case kTabs:
                Pick(c.label, int(c.value));
                break;
        }
        const auto* bound = dynamic_cast<const PanTagControl*>(row);
        ASSERT_NE(bound, nullptr);
        Tag* tag = bound->ConnectorC().EffectiveTagP();
        ASSERT_NE(tag, nullptr);
        if (c.kind == kReal) {
            EXPECT_DOUBLE_EQ(Real(tag), c.stored);
            // The field shows the value as stored (limited to the row's range).
            Float shown = 0;
            EXPECT_TRUE(dialog->GetFloat(row->ItemId(), shown));
            EXPECT_DOUBLE_EQ(shown, c.stored);
        } else {
            EXPECT_EQ(Whole(tag), int(c.stored));
        }
        EXPECT_EQ(scene->UndoC()->BegunCount(), steps + 1);
        EXPECT_EQ(LastStep(), "C4dPan");
        EXPECT_FALSE(StepOpen());
    }
}

// "Stretch U" on disables "Size U", off enables it again; V alike; any value but 0 counts as on.
TEST_F(C4dUtilityDialogs, QuadUVSizesFollowTheirStretches)
{
    Open(kQuadUVId);
    Tag* stretchU = OptionItem("QuadUV", "StretchU");
    Tag* stretchV = OptionItem("QuadUV", "StretchV");
    ASSERT_TRUE(stretchU && stretchV);
    SetBool("Stretch U", true);
    SetBool("Stretch V", false);
    EXPECT_EQ(stretchU->Int(), 1);
    EXPECT_EQ(stretchV->Int(), 0);
    EXPECT_FALSE(Enabled("Size U"));
    EXPECT_TRUE(Enabled("Size V"));
    SetBool("Stretch U", false);
    SetBool("Stretch V", true);
    EXPECT_TRUE(Enabled("Size U"));
    EXPECT_FALSE(Enabled("Size V"));
    for (const char* label : {"Stretch U", "Stretch V", "Align UV", "Flip U", "Flip V"})
        EXPECT_TRUE(Enabled(label)) << label;

    // 7 in the option: the box shows it on and the size row is disabled.
    *stretchU->IntM() = 7;
    *stretchV->IntM() = 0;
    Close();
    Open(kQuadUVId);
    Bool shown = false;
    ASSERT_TRUE(dialog->GetBool(Id("Stretch U"), shown));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Enabled("Size U"));
    EXPECT_TRUE(Enabled("Size V"));
    // The size rows take any number, negative ones too.
    SetReal("Size U", -3);
    EXPECT_DOUBLE_EQ(Real(dynamic_cast<QuadUVUtil*>(tool->UtilM())->TagValueAt(QuadUVUtil::kU)), -3);
    // The condition reads the option at this path, the one the "Stretch U" row shows.
    EXPECT_STREQ(Row(Panel(), "Stretch U")->Path().m_text.Text(),
                 "Opt(b6b7589b51233f08)->QuadUV(54fd6d362d46dc51)->StretchU(df95f7aa8d070204)");
}

// "Mapping Type" Polygon, Plane and Project against the four conditional rows.
TEST_F(C4dUtilityDialogs, RectUVRowsFollowTheMappingType)
{
    Open(kRectUVId);
    const char* rows[] = {"Plane Thresh", "Project Angle", "Back Projection", "Align Polygons"};
    const struct {
        int type;
        bool enabled[4];
    } cases[] = {{0, {false, false, false, true}},
                 {1, {true, false, false, true}},
                 {2, {false, true, true, false}},
                 {0, {false, false, false, true}}};
    Tag* mode = OptionItem("RectUV", "UvMode");
    ASSERT_NE(mode, nullptr);
    for (const auto& c : cases) {
        Pick("Mapping Type", c.type);
        EXPECT_EQ(mode->Int(), c.type);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Enabled(rows[i]), c.enabled[i]) << rows[i] << " " << c.type;
        for (const char* always : {"Mapping Type", "Rect Mode", "Size U", "Size V"})
            EXPECT_TRUE(Enabled(always)) << always << " " << c.type;
    }
    EXPECT_STREQ(Row(Panel(), "Mapping Type")->Path().m_text.Text(),
                 "Opt(b6b7589b51233f08)->RectUV(e34b58dc6d50e3ed)->UvMode(a95fe6d90ea33d87)");
}

// The circle and line cuts edit the same stored cut options.
TEST_F(C4dUtilityDialogs, CutModeSetInTheCircleCutShowsInTheLineCut)
{
    Tag* mode = OptionItem("Cut", "CutMode");
    ASSERT_NE(mode, nullptr);
    for (int item : {2, 0}) {
        Open(kCircCutId);
        Pick("Cut Mode", item);
        EXPECT_EQ(mode->Int(), item);
        Open(kLineCutId);
        EXPECT_EQ(Picked("Cut Mode"), item);
        EXPECT_STREQ(Row(Panel(), "Cut Mode")->Path().m_text.Text(),
                     "Opt(b6b7589b51233f08)->Cut(2f9714cf7a2b60d5)->CutMode(b7d03d64e6a2ac0)");
    }
}

// The edge-to-stair utility's steps are the stored steps options: a step depth typed in its dialog
// is the options tree's; its panel ends with the empty "Tool".
TEST_F(C4dUtilityDialogs, EdgeToStairStepsAreTheStoredSteps)
{
    Open(kEdgToStairId);
    SetReal("Step Depth", 0.35);
    EXPECT_DOUBLE_EQ(Real(OptionItem("Steps", "StepDepth")), 0.35);
    for (const char* label : {"Platform", "Sides per Segment"}) EXPECT_EQ(Id(label), 0) << label;
    const HCell& panel = Panel();
    ObjPanelControl* last = nullptr;
    for (int i = 0; i < panel.ChildCount(); ++i)
        if (auto* row = dynamic_cast<ObjPanelControl*>(panel.ChildAt(i))) {
            if (!dynamic_cast<PanHiddenDataControl*>(row)) last = row;
        }
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->Label().Text(), "Tool");
    EXPECT_EQ(last->ChildCount(), 0);
}

namespace {

// The signed volumes enclosed with the plane z = h by the polygons on either side of it (those
// touching it from one side only), as magnitudes: below, above.
std::pair<double, double> SideVolumes(const PolygonObject& op, double h)
{
    double below = 0, above = 0;
    const Vector* p = op.GetPointR();
    for (Int32 i = 0; i < op.GetPolygonCount(); ++i) {
        const CPolygon& c = op.GetPolygonR()[i];
        const Int32 v[4] = {c.a, c.b, c.c, c.d};
        const int corners = c.c == c.d ? 3 : 4;
        bool low = true, high = true;
        for (int k = 0; k < corners; ++k) {
            low = low && p[v[k]].z <= h + 1e-9;
            high = high && p[v[k]].z >= h - 1e-9;
        }
        double vol = 0;
        for (int k = 1; k + 1 < corners; ++k) {
            const Vector a{p[v[0]].x, p[v[0]].y, p[v[0]].z - h}, b{p[v[k]].x, p[v[k]].y, p[v[k]].z - h},
                d{p[v[k + 1]].x, p[v[k + 1]].y, p[v[k + 1]].z - h};
            vol += (a.x * (b.y * d.z - b.z * d.y) - a.y * (b.x * d.z - b.z * d.x) + a.z * (b.x * d.y - b.y * d.x)) / 6;
        }
        if (low && !high) below += vol;
        if (high && !low) above += vol;
    }
    return {std::fabs(below), std::fabs(above)};
}

std::vector<Vector> PointsOf(const PolygonObject& op)
{
    return std::vector<Vector>(op.GetPointR(), op.GetPointR() + op.GetPointCount());
}

bool SameVector(const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool SamePoints(const std::vector<Vector>& a, const std::vector<Vector>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
    return true;
}

}  // namespace

// "Cut Mode" Slice chosen in the knife's dialog, then the knife drawn across the selected unit
// cube at z = 0.5 in the top view: the four side faces split, the cube still one closed shell
// of volume 1, each half enclosing 0.5 with the cut plane; nothing doubled.
TEST_F(C4dUtilityDialogs, TheKnifeSlicesTheSelectedCube)
{
    PolygonObject* cube = NewCubeMesh(doc, "cube");
    doc->SetActiveObject(cube, SELECTION_NEW);
    Tag* mode = OptionItem("Cut", "CutMode");
    ASSERT_NE(mode, nullptr);
    *mode->IntM() = 2;
    Open(kKnifeId);
    Pick("Cut Mode", 0);
    EXPECT_EQ(mode->Int(), 0);
    Click({-0.5, 0, 0.5});
    Click({1.5, 0, 0.5});
    auto* cut = dynamic_cast<PolygonObject*>(doc->GetFirstObject());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetPointCount(), 12);
    EXPECT_EQ(cut->GetPolygonCount(), 18);
    double volume = 0;
    EXPECT_TRUE(ClosedWithVolume(*cut, volume));
    EXPECT_NEAR(std::fabs(volume), 1, 1e-9);
    const std::pair<double, double> sides = SideVolumes(*cut, 0.5);
    EXPECT_NEAR(sides.first, 0.5, 1e-9);
    EXPECT_NEAR(sides.second, 0.5, 1e-9);
    int onPlane = 0;
    for (const Vector& p : PointsOf(*cut)) onPlane += std::fabs(p.z - 0.5) < 1e-12 ? 1 : 0;
    EXPECT_EQ(onPlane, 4);
    EXPECT_FALSE(StepOpen());
}

// Join and explode change nothing in the host: a drag and a row set through their dialogs leave
// the selected cubes as they were.
TEST_F(C4dUtilityDialogs, JoinAndExplodeLeaveTheSelectionAsItIs)
{
    PolygonObject* a = NewCubeMesh(doc, "a");
    PolygonObject* b = NewCubeMesh(doc, "b");
    b->SetMg(Matrix{{3, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    doc->SetActiveObject(a, SELECTION_NEW);
    doc->SetActiveObject(b, SELECTION_ADD);
    const std::vector<Vector> pa = PointsOf(*a), pb = PointsOf(*b);
    for (Int32 id : {kJoinId, kExplodeId}) {
        SCOPED_TRACE(id);
        Open(id);
        ToolInputScript s(bd);
        s.Click({0, 0, 0}).Down({0, 0, 0}).Drag({1, 0, 0}).Drag({2, 0, 1}).Up();
        PlayToolInput(*tool, doc, &bd, s.steps);
        SetBool("Surf", true);
        EXPECT_EQ(LastStep(), "C4dPan");
        EXPECT_FALSE(StepOpen());
        int count = 0;
        for (BaseObject* o = doc->GetFirstObject(); o; o = o->GetNext()) ++count;
        EXPECT_EQ(count, 2);
        EXPECT_EQ(doc->GetFirstObject(), a);
        EXPECT_TRUE(SamePoints(PointsOf(*a), pa));
        EXPECT_TRUE(SamePoints(PointsOf(*b), pb));
        EXPECT_EQ(b->GetMg().off.x, 3);
        EXPECT_EQ(a->GetMg().off.x, 0);
    }
}

namespace {

// The draws the random UV utility takes: the top of the range, then the bottom, twice, over again.
RandDraw CycleDraw()
{
    static int next = 0;
    const RandDraw draws[] = {{1000, 1000}, {0, 1000}, {0, 1000}, {0, 1000}};
    return draws[next++ % 4];
}

}  // namespace

// "Offset U" 0.25 and "Offset V" 0.5 typed in the random UV utility's dialog, then a click with
// the selected cube: its one part moves by the draws' offsets, U by +0.25 and the core's V by
// -0.5 (the host's V, which runs the other way, by +0.5); no turn, no scale.
TEST_F(C4dUtilityDialogs, RandomUVMovesTheCubesUVsByTheDrawnOffsets)
{
    PolygonObject* cube = NewCubeMesh(doc, "cube");
    BaseTag* uvw = UVWTag::Alloc(6);
    uvw->SetName(String("UVW"));
    for (Int32 j = 0; j < 6; ++j) {
        const double u = 0.1 * j;
        uvw->SetSlow(j, UVWStruct{{u, 0.125, 0}, {u + 0.25, 0.25, 0}, {u + 0.5, 0.5, 0}, {u + 0.75, 0.625, 0}});
    }
    cube->InsertTag(uvw, nullptr);
    doc->SetActiveObject(cube, SELECTION_NEW);
    std::vector<UVWStruct> before;
    for (Int32 j = 0; j < 6; ++j) before.push_back(uvw->GetSlow(j));
    const std::vector<Vector> cubePts = PointsOf(*cube);
    const std::vector<CPolygon> faces(cube->GetPolygonR(), cube->GetPolygonR() + 6);

    Open(kRandUVId);
    SetReal("Offset U", 0.25);
    SetReal("Offset V", 0.5);
    EXPECT_DOUBLE_EQ(Real(OptionItem("RandUV", "PosU")), 0.25);
    auto* util = dynamic_cast<RandUVUtil*>(tool->UtilM());
    ASSERT_NE(util, nullptr);
    util->UvMapPointer()->ValueM() = DynamicString<char>("UVW");
    const RandDrawSource previous = SetRandDrawSource(&CycleDraw);
    Click({0, 0, 0});
    SetRandDrawSource(previous);

    auto* out = dynamic_cast<PolygonObject*>(doc->GetFirstObject());
    ASSERT_NE(out, nullptr);
    const BaseTag* moved = nullptr;
    for (BaseTag* t = out->GetFirstTag(); t; t = t->GetNext())
        if (t->GetType() == Tuvw && C4dToUtf8(t->GetName()) == DynamicString<char>("UVW")) moved = t;
    ASSERT_NE(moved, nullptr);
    // Written back as two triangles per face, the diagonals hidden; every corner's UV is the UV its
    // point had in its face, moved by (0.25, 0.5).
    ASSERT_EQ(out->GetPolygonCount(), 12);
    ASSERT_EQ(moved->GetDataCount(), 12);
    const Vector* pts = out->GetPointR();
    for (Int32 j = 0; j < 12; ++j) {
        const CPolygon& c = out->GetPolygonR()[j];
        ASSERT_EQ(c.c, c.d) << j;
        const UVWStruct s = moved->GetSlow(j);
        const Int32 corner[3] = {c.a, c.b, c.c};
        const Vector uv[3] = {s.a, s.b, s.c};
        // The face holding the triangle's three points, and each point's corner in it.
        int face = -1;
        int at[3] = {-1, -1, -1};
        for (int f = 0; f < 6 && face < 0; ++f) {
            const CPolygon& q = faces[f];
            const Int32 qc[4] = {q.a, q.b, q.c, q.d};
            int found = 0;
            for (int k = 0; k < 3; ++k)
                for (int m = 0; m < 4; ++m)
                    if (SameVector(pts[corner[k]], cubePts[std::size_t(qc[m])])) at[k] = m, ++found;
            if (found == 3) face = f;
        }
        ASSERT_GE(face, 0) << j;
        const Vector had[4] = {before[face].a, before[face].b, before[face].c, before[face].d};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(uv[k].x, had[at[k]].x + 0.25, 1e-9) << j << " " << k;
            EXPECT_NEAR(uv[k].y, had[at[k]].y + 0.5, 1e-9) << j << " " << k;
        }
    }
    EXPECT_FALSE(StepOpen());
}

namespace {
std::vector<std::string> g_started;
bool RecordStart(const char* program, const char* const*)
{
    g_started.emplace_back(program ? program : "");
    return true;
}

// The sample files under folder.
int SampleFiles(const fs::path& folder)
{
    int n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        n += it->is_regular_file() && it->path().extension() == ".kaldo" ? 1 : 0;
    return n;
}
}  // namespace

// "Test now!" runs the cell version test once, its samples in the user's folder of this build; a
// command of another class runs nothing; its tags allocated again keep one panel; the developer
// tool is not offered in the main tool's choice.
TEST_F(C4dUtilityDialogs, TestNowRunsTheCellVersionTestOnce)
{
    const fs::path samples = m_home / "Library/Preferences/Ostrafen/Cinema 4D/ver5.5/hcell_samples";
    EXPECT_EQ(std::string(HCellVerTestUtil::SampleFolder().Text()), samples.string());
    const SysIO::ProgramStarter previous = SysIO::SetProgramStarter(&RecordStart);
    g_started.clear();
    Open(kVerTestId);
    auto* util = dynamic_cast<HCellVerTestUtil*>(tool->UtilM());
    ASSERT_NE(util, nullptr);
    EXPECT_TRUE(Enabled("Test now!"));
    const std::size_t messages = m_host.messages.size();
    EXPECT_TRUE(dialog->Command(Id("Test now!"), BaseContainer()));
    ASSERT_EQ(m_host.messages.size(), messages + 1);
    EXPECT_EQ(m_host.messages.back(), "All cell successfully loaded!\n");
    const int written = SampleFiles(samples / "5.51");
    EXPECT_GT(written, 20);
    EXPECT_EQ(SampleFiles(samples), written);
    EXPECT_FALSE(fs::exists(fs::path(m_host.pluginPath) / "5.51"));

    // Another command: nothing runs.
    util->Processing(UVUtil_NewUvMap());
    util->Processing(UVUtil_RescanMaterials());
    EXPECT_EQ(m_host.messages.size(), messages + 1);
    const std::size_t starts = g_started.size();
    SysIO::SetProgramStarter(previous);
    EXPECT_LE(starts, 1u);

    // Allocated again: still one "Pan".
    util->AllocTags();
    util->AllocTags();
    int pans = 0;
    for (int i = 0; i < util->TagCount(); ++i)
        if (const Tag* t = util->TagValueAt(i)) pans += std::strcmp(t->Name().Text(), "Pan") == 0 ? 1 : 0;
    EXPECT_EQ(pans, 1);
    EXPECT_EQ(util->TagCount(), 2);

    // Not in the main tool's choice of objects and utilities.
    Close();
    auto* main = dynamic_cast<C4dChoiceTool*>(m_host.ToolOf(C4dChoiceTool::kId));
    ASSERT_NE(main, nullptr);
    doc->SetAction(C4dChoiceTool::kId);
    SubDialog* choice = main->AllocSubDialog(nullptr);
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->CreateLayout());
    int offered = 0, verTest = 0;
    for (const auto& g : choice->Layout())
        if (g.id == C4dChoiceToolDialog::kCombo)
            for (const auto& child : g.children) {
                ++offered;
                verTest +=
                    std::string(C4dToUtf8(child.text).Text()).find("HCell Ver Test") != std::string::npos ? 1 : 0;
            }
    EXPECT_GT(offered, 30);
    EXPECT_EQ(verTest, 0);
    DeleteHostObj(choice);
}

// The quad UV utility with the UCS picked on the first of two quads in a row and its grid the two
// quads (as its quad tool leaves them after the pick and one grow): "Stretch U" and "Stretch V"
// checked in its dialog map the grid to the host's UVs, U from 0 to 1 along the row.
TEST_F(C4dUtilityDialogs, QuadUVStretchesTheGridFromZeroToOne)
{
    PolygonObject* poly = PolygonObject::Alloc(6, 2);
    const Vector pts[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}};
    std::copy(pts, pts + 6, poly->GetPointW());
    poly->GetPolygonW()[0] = CPolygon{0, 3, 4, 1};
    poly->GetPolygonW()[1] = CPolygon{1, 4, 5, 2};
    poly->SetName(String("row"));
    doc->InsertObject(poly, nullptr, nullptr);
    doc->SetActiveObject(poly, SELECTION_NEW);
    *OptionItem("SnapData", "Mode")->IntM() = 1;
    Open(kQuadUVId);
    Click({5, 0, 5});
    auto* util = dynamic_cast<QuadUVUtil*>(tool->UtilM());
    ASSERT_NE(util, nullptr);
    scene->SyncAll();
    ASSERT_EQ(scene->HostWrapsC().Count(), 1);
    Wrap* wrap = const_cast<Wrap*>(scene->HostWrapsC()[0]);
    SSlave<GObj> snap = wrap->EditMeshM().SnapObjDefer();
    ASSERT_TRUE(snap.Obj());
    ASSERT_EQ(snap->m_polys.pols.Count(), 2);
    QuadTool& quads = *util->ToolP();
    ASSERT_TRUE(quads.grid.Alloc(2, 1));
    for (int j = 0; j < 2; ++j) {
        auto* cell = new QuadPolygon<double>();
        cell->pol = j;
        const DynamicArray<int>& chain = snap->m_polys.pols[j]->chain;
        // Corner 0 to 1 along the row (+x), 1 to 2 across it (the core's z is the host's -z).
        const Vec3<double> want[4] = {Vec3<double>(j, 0, 0), Vec3<double>(j + 1, 0, 0), Vec3<double>(j + 1, 0, -1),
                                      Vec3<double>(j, 0, -1)};
        for (int i = 0; i < chain.m_count; ++i) {
            cell->loopPnts.Add(chain[i], chain.m_count);
            cell->loopPolPos.Add(i, chain.m_count);
            const Vec3<double>& at = snap->m_polys.pnts.pos[chain[i]];
            for (int k = 0; k < 4; ++k)
                if ((at - want[k]).Length() < 1e-12) cell->corn[k] = i;
        }
        quads.grid.Set(j, 0, cell);
    }
    quads.WorkUcsM()->m_pick.SetObj(new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), wrap->Handle()));
    SetBool("Stretch V", true);
    SetBool("Stretch U", true);
    EXPECT_FALSE(StepOpen());

    auto* out = dynamic_cast<PolygonObject*>(doc->GetFirstObject());
    ASSERT_NE(out, nullptr);
    double lo = 1e9, hi = -1e9;
    int uvs = 0;
    for (BaseTag* t = out->GetFirstTag(); t; t = t->GetNext()) {
        if (t->GetType() != Tuvw) continue;
        for (Int32 j = 0; j < t->GetDataCount(); ++j) {
            const UVWStruct s = t->GetSlow(j);
            const CPolygon& c = out->GetPolygonR()[j];
            const Vector uv[4] = {s.a, s.b, s.c, s.d};
            const Int32 corner[4] = {c.a, c.b, c.c, c.d};
            for (int k = 0; k < (c.c == c.d ? 3 : 4); ++k) {
                lo = std::min(lo, uv[k].x), hi = std::max(hi, uv[k].x), ++uvs;
                // Stretched both ways: U is x / 2 along the row, V runs once across it.
                const Vector& p = out->GetPointR()[corner[k]];
                EXPECT_NEAR(uv[k].x, p.x / 2, 1e-9) << j << " " << k;
                EXPECT_NEAR(std::fabs(uv[k].y - 0.5), 0.5, 1e-9) << j << " " << k;
            }
        }
    }
    ASSERT_GT(uvs, 0);
    EXPECT_NEAR(lo, 0, 1e-9);
    EXPECT_NEAR(hi, 1, 1e-9);
}

namespace {
// The value rows of a panel, depth first (check boxes, whole numbers, reals, choices as tabs).
void ValueRows(HCell& parent, std::vector<ObjPanelControl*>& out)
{
    for (int i = 0; i < parent.ChildCount(); ++i) {
        auto* row = dynamic_cast<ObjPanelControl*>(parent.ChildAt(i));
        if (!row) continue;
        if (dynamic_cast<C4dBoolControl*>(row) || dynamic_cast<C4dIntControl*>(row) ||
            dynamic_cast<C4dDblControl*>(row) || dynamic_cast<C4dEnumControl*>(row))
            out.push_back(row);
        ValueRows(*row, out);
    }
}
}  // namespace

// Every value row of every one of these dialogs: the value the user sets through the dialog is
// the value of the cell it is bound to, each change one closed step.
TEST_F(C4dUtilityDialogs, EveryValueRowOfEveryDialogEditsItsCell)
{
    const Int32 ids[] = {kJoinId,    kExplodeId, kArcCutId,     kRectCutId, kPointCutId, kKnifeId,  kCircCutId,
                         kLineCutId, kQuadUVId,  kEdgToStairId, kRectUVId,  kRandUVId,   kVerTestId};
    for (Int32 id : ids) {
        SCOPED_TRACE(id);
        Open(id);
        std::vector<ObjPanelControl*> rows;
        ValueRows(Panel(), rows);
        for (ObjPanelControl* row : rows) {
            const std::string what =
                std::string(row->FullKey()) + " '" + row->Label().Text() + "' " + row->Path().m_text.Text();
            SCOPED_TRACE(what);
            const auto* bound = dynamic_cast<const PanTagControl*>(row);
            Tag* tag = bound ? bound->ConnectorC().EffectiveTagP() : nullptr;
            ASSERT_NE(tag, nullptr);
            const Int32 gadget = row->ItemId();
            if (dynamic_cast<C4dBoolControl*>(row)) {
                const bool on = Whole(tag) == 0;
                ASSERT_TRUE(dialog->SetBool(gadget, on, false));
                EXPECT_TRUE(dialog->Command(gadget, BaseContainer()));
                EXPECT_EQ(Whole(tag), on ? 1 : 0);
            } else if (auto* n = dynamic_cast<C4dIntControl*>(row)) {
                const Int32 v = n->Minimum() + 2;
                ASSERT_TRUE(dialog->SetInt32(gadget, v));
                EXPECT_TRUE(dialog->Command(gadget, BaseContainer()));
                EXPECT_EQ(Whole(tag), v);
            } else if (auto* d = dynamic_cast<C4dDblControl*>(row)) {
                const double v = d->Minimum() >= 0 ? std::min(0.5, d->Maximum()) : -0.5;
                ASSERT_TRUE(dialog->SetFloat(gadget, v, -1e300, 1e300, 1, 0, -1e300, 1e300, false, false));
                EXPECT_TRUE(dialog->Command(gadget, BaseContainer()));
                EXPECT_DOUBLE_EQ(Real(tag), v);
            } else if (auto* e = dynamic_cast<C4dEnumControl*>(row)) {
                QuickTabCustomGui* tabs = e->QuickTab();
                if (!tabs) continue;
                const int item = e->Texts().m_count - 1;
                for (int i = 0; i < e->Texts().m_count; ++i) tabs->Select(i, i == item);
                EXPECT_TRUE(dialog->Command(gadget, BaseContainer()));
                EXPECT_EQ(Whole(tag), item);
            }
            EXPECT_FALSE(StepOpen());
        }
    }
}
