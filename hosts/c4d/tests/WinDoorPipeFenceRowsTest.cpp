// The window's, pipe's and fence's own panels in the stand-in host over a sandbox library of
// window, fence and column shapes: the enabling query against the rows' switches, shapes, corner
// flags and chains, ranges through the object's container, the buttons pressed in the attribute
// manager, the fence's stable ids, each object built into the host's cache, hostile library
// entries, and the containers saved and loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/SObject.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/ObjectViews.h"
#include "core/library/OldLibFile.h"
#include "core/library/Shape3D.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/host/PipeObj.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dLibViewControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "hosts/c4d/tests/TableRecord.h"
#include "testing/library/shapes/BoxShapes.h"

namespace {

constexpr Int32 kPipeObjId = 1037410;
constexpr Int32 kWinDoorObjId = 1037412;
constexpr Int32 kFenceObjId = 1037413;

// A row of an object's own panel: its kind, label, path and ids.
struct Row {
    std::string kind, label, path;
    int id, count;
};

class C4dWinDoorPipeFenceRows : public C4dPluginFixture {
protected:
    static C4dObject* Bridge(BaseObject* op) { return C4dWrap::BridgeOf(op); }
    static C4dNumPanel* PanelOf(BaseObject* op) { return dynamic_cast<C4dNumPanel*>(Bridge(op)->PanelM()); }
    BaseObject* Made(Int32 type, BaseObject* parent = nullptr)
    {
        BaseObject* op = Add(type, "obj", parent);
        Bridge(op)->InitGObj(op);
        return op;
    }
    template <class T>
    static T* Obj(BaseObject* op)
    {
        return dynamic_cast<T*>(&Bridge(op)->GObjM());
    }
    // Every row, top level and in horizontal groups, in order.
    static std::vector<Row> Rows(BaseObject* op)
    {
        std::vector<Row> out;
        const C4dNumPanel* panel = PanelOf(op);
        auto take = [&](const HCell* cell) {
            if (const auto* r = dynamic_cast<const C4dControl*>(cell))
                out.push_back(
                    {r->FullKey(), r->Label().Text(), r->Path().m_text.Text(), r->ItemId(), r->WindowIdCount()});
        };
        for (int i = 0; panel && i < panel->ChildCount(); ++i) {
            take(panel->ChildAt(i));
            for (int k = 0; k < panel->ChildAt(i)->ChildCount(); ++k) take(panel->ChildAt(i)->ChildAt(k));
        }
        return out;
    }
    // The id of the n-th row (from 0) of kind labelled label; -1 without one.
    static int Id(BaseObject* op, const std::string& kind, const std::string& label, int n = 0)
    {
        for (const Row& r : Rows(op))
            if (r.kind == kind && r.label == label && n-- == 0) return r.id;
        return -1;
    }
    bool Enabled(BaseObject* op, int id)
    {
        EXPECT_GE(id, 0);
        return Bridge(op)->GetDEnabling(op, DescID(id), GeData(), 0, nullptr);
    }
    static double Volume(BaseObject* cache)
    {
        auto* poly = dynamic_cast<PolygonObject*>(cache);
        double v = 0;
        if (!poly || !ClosedWithVolume(*poly, v)) return -1;
        return std::fabs(v);
    }
    static void SetBool(HCell& cell, int position, bool on)
    {
        dynamic_cast<BoolCell*>(cell.TagValueAt(position)->Value())->ValueM() = on;
        cell.TagValueAt(position)->Dirty();
    }
    static void SetInt(HCell& cell, int position, int value)
    {
        *cell.TagValueAt(position)->IntM() = value;
        cell.TagValueAt(position)->Dirty();
    }

    // A closed box over the unit frame's lo to hi of size and variant (and the opening outline of
    // the unit square at z = 0 for windows), written by the library's writer as the type's
    // folder/name.
    bool PutShape(e_LibType type, const char* folder, const char* name, const Vec3<double>& size, int variant,
                  const Vec3<double>& lo, const Vec3<double>& hi, double patternStart = 0, double patternEnd = 1)
    {
        const std::string dir = std::string(g_lib->m_root.Text()) + libDesc[type].folder + "/" + folder;
        std::filesystem::create_directories(dir);
        C4dElements elements;
        Shape3D s(elements, type);
        AddShapeBox(s, lo, hi);
        if (s.m_mesh.pols.Count() != 6) return false;
        if (type == LIB_WINDOW)
            for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0),
                                          Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 0)})
                s.m_outline.Add(p, 5);
        s.m_size = size;
        s.m_variant = variant;
        s.m_patternStart = patternStart;
        s.m_patternEnd = patternEnd;
        s.m_mesh.CalcBoxPrecise(s.m_box);
        s.m_loaded = true;
        return s.SaveFile((dir + "/" + name + libDesc[type].ext).c_str());
    }
    // The sandbox: two windows (a front and a front-back one, 1 x 1.2 x 0.06), a 1 m fence panel
    // and a 0.1 m column.
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        ASSERT_NE(g_lib.Obj(), nullptr);
        const Vec3<double> o(0, 0, 0), one(1, 1, 1);
        ASSERT_TRUE(PutShape(LIB_WINDOW, "w", "Front", Vec3<double>(1, 1.2, 0.06), 0, Vec3<double>(0, 0, -1),
                             Vec3<double>(1, 1, 0)));
        ASSERT_TRUE(PutShape(LIB_WINDOW, "w", "Through", Vec3<double>(1, 1.2, 0.06), 1, Vec3<double>(0, 0, -1),
                             Vec3<double>(1, 1, 0)));
        ASSERT_TRUE(PutShape(LIB_FENCE, "f", "Panel", Vec3<double>(1, 1.0, 0.05), -1, o, one, 0.1, 0.9));
        ASSERT_TRUE(PutShape(LIB_COLUMN, "c", "Column", Vec3<double>(0.1, 1.2, 0.1), -1, o, one));
    }

    // A finished rectangle of x by y on the wall's y = 0 face (its normal out of the face, -y),
    // centred at x centre, 1.25 below the top.
    static void DrawOpening(RectTool& tool, double x, double y, double centre = 2.0)
    {
        Ucs& u = *tool.WorkUcsM();
        u.m_csys = CSys<double>::World();
        u.m_csys.I = Vec3<double>(1, 0, 0);
        u.m_csys.J = Vec3<double>(0, 0, -1);
        u.m_csys.K = Vec3<double>(0, 1, 0);
        u.m_csys.origin = Vec3<double>(centre, 0, -1.25);
        u.m_defined = true;
        tool.SetSizeXDirt(x);
        tool.SetSizeYDirt(y);
        tool.SetSignXDirt(1);
        tool.SetSignYDirt(1);
        SetInt(tool, RectTool::kMode, RectTool::kModeCorner);
        SetInt(tool, CsTool::kPhase, 1);
        tool.Refresh();
    }

    // The chain tool in a click sequence with points (in its work plane, the world's XY plane).
    static void DrawChain(NetTool& t, const std::vector<Vec3<double>>& points)
    {
        Ucs& u = *t.WorkUcsM();
        u.m_csys = CSys<double>::World();
        u.m_defined = true;
        *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
        t.Refresh();
        CSys<double> cs;
        ASSERT_TRUE(t.CalcToolCSys(cs));
        for (const Vec3<double>& p : points) {
            Vec3<double> world;
            cs.CalcPntCsToWorld(world, p);
            t.Add(world, true);
        }
        t.Refresh();
    }
    static int Locked(NetTool& t) { return t.LockedValue(); }
    // The host cache's world box.
    static void Box(BaseObject* op, BaseObject* cache, Vector& lo, Vector& hi)
    {
        lo = Vector{1e300, 1e300, 1e300};
        hi = Vector{-1e300, -1e300, -1e300};
        auto* poly = dynamic_cast<PolygonObject*>(cache);
        for (Int32 i = 0; poly && i < poly->GetPointCount(); ++i) {
            const Vector p = HostWorld(op->GetMg(), poly->GetPointR()[i]);
            lo = Vector{std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
            hi = Vector{std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
        }
    }
    // A window under a fresh fixture wall with layer 0's shape chosen (file index in folder "w":
    // 0 "Front", 1 "Through"; -1 none) and its 1 x 1.2 m opening drawn.
    BaseObject* WindowInWall(BaseObject*& wallOp, int file)
    {
        wallOp = Add(kWallObjId, "wall");
        if (!SetWall(wallOp) || !m_host.BuildCache(wallOp)) return nullptr;
        BaseObject* op = Made(kWinDoorObjId, wallOp);
        WinDoorObj* w = Obj<WinDoorObj>(op);
        if (!w || !w->ToolP()) return nullptr;
        if (file >= 0) {
            if (!Choose(op, Id(op, "C4dLibViewControl", "View0"), 0, file)) return nullptr;
            w->ViewP(0)->Refresh();
        }
        DrawOpening(*w->ToolP(), 1.0, 1.2);
        return op;
    }

    // The library row with id; null without one.
    static C4dLibViewControl* LibRow(BaseObject* op, int id)
    {
        const C4dNumPanel* panel = PanelOf(op);
        for (int i = 0; panel && i < panel->ChildCount(); ++i)
            if (auto* r = dynamic_cast<C4dLibViewControl*>(panel->ChildAt(i)); r && r->ItemId() == id) return r;
        return nullptr;
    }
    // Chooses folder and file by index in the library row with id, as the attribute manager does
    // (the view refreshed after each, as the object's refresh does).
    bool Choose(BaseObject* op, int id, int folder, int file)
    {
        C4dLibViewControl* row = LibRow(op, id);
        if (!row || !row->ViewP() || !m_host.SetParameterByUser(op, id, GeData(Int32(folder)))) return false;
        row->ViewP()->Refresh();
        if (!m_host.SetParameterByUser(op, id + 1, GeData(Int32(file)))) return false;
        row->ViewP()->Refresh();
        return true;
    }
};

}  // namespace

// "Drill Depth" only for "User"; layer 1's rows but its switch and group follow the switch, layer
// 2's their own; the offsets follow a front shape in a switched-on layer; the corners their flags.
TEST_F(C4dWinDoorPipeFenceRows, TheWindowsRowsFollowTheirSwitchesShapesAndCorners)
{
    BaseObject* wallOp = nullptr;
    BaseObject* op = WindowInWall(wallOp, -1);
    ASSERT_NE(op, nullptr);
    WinDoorObj* w = Obj<WinDoorObj>(op);
    HCell& data = *w->DataP();
    const int depth = Id(op, "C4dDblControl", "Drill Depth");
    for (int mode : {0, 1, 2}) {
        SetInt(data, WinDoorObjOpt::kDrillMode, mode);
        EXPECT_EQ(Enabled(op, depth), mode == 2) << mode;
        EXPECT_TRUE(Enabled(op, Id(op, "C4dEnumControl", "Drill Mode"))) << mode;
    }

    // A layer's switched rows, by kind and label, in layer order.
    const struct {
        const char* kind;
        const char* label;
        bool named;
    } switched[] = {{"C4dGxControl", "View", true},
                    {"C4dLibViewControl", "View", true},
                    {"C4dEnumControl", "Library", false},
                    {"C4dBtnControl", "Rotate Shape 90", false}};
    auto rowId = [&](int layer, const char* kind, const char* label, bool named) {
        return named ? Id(op, kind, label + std::to_string(layer)) : Id(op, kind, label, layer);
    };
    auto groupId = [&](int layer) { return Id(op, "C4dGroupControl", "Layer " + std::to_string(layer)); };
    // Every layer on the door library, which the sandbox leaves empty: no shape.
    for (int layer = 0; layer < 3; ++layer) {
        LibView& view = *w->ViewP(layer);
        SetInt(view, WinDoorView::kOptI, 1);
        view.Refresh();
        ASSERT_EQ(view.ShapeDeferMP(), nullptr) << layer;
    }
    const struct {
        bool one, two;
    } switches[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& sw : switches) {
        SetBool(data, WinDoorObjOpt::kEnabled1, sw.one);
        SetBool(data, WinDoorObjOpt::kEnabled2, sw.two);
        const bool on[3] = {true, sw.one, sw.two};
        for (int layer = 0; layer < 3; ++layer) {
            for (const auto& r : switched)
                EXPECT_EQ(Enabled(op, rowId(layer, r.kind, r.label, r.named)), on[layer])
                    << r.label << " of layer " << layer << " at " << sw.one << sw.two;
            EXPECT_TRUE(Enabled(op, groupId(layer))) << layer;
            if (layer > 0) {
                EXPECT_TRUE(Enabled(op, Id(op, "C4dBoolControl", "Enabled", layer - 1))) << layer;
            }
            // No layer has a shape: no offset.
            EXPECT_FALSE(Enabled(op, Id(op, "C4dDblControl", "Offset", layer))) << layer;
        }
    }

    // Layer 0's offset: a front shape alone, and only while the layer is on.
    const int offset0 = Id(op, "C4dDblControl", "Offset", 0);
    const int lib0 = Id(op, "C4dLibViewControl", "View0");
    const struct {
        int file;
        bool enabled0, want;
    } layer0[] = {{1, true, false}, {0, true, true}, {0, false, false}, {1, false, false}, {0, true, true}};
    for (int layer = 0; layer < 3; ++layer) {
        SetInt(*w->ViewP(layer), WinDoorView::kOptI, 0);
        w->ViewP(layer)->Refresh();
    }
    for (const auto& c : layer0) {
        ASSERT_TRUE(Choose(op, lib0, 0, c.file));
        w->ViewP(0)->Refresh();
        SetBool(data, WinDoorObjOpt::kEnabled0, c.enabled0);
        EXPECT_EQ(Enabled(op, offset0), c.want) << c.file << " " << c.enabled0;
        EXPECT_EQ(w->IsOffsetLib0(), c.want);
    }
    // Layers 1 and 2: the switch first, then the shape.
    for (int layer : {1, 2}) {
        const int offset = Id(op, "C4dDblControl", "Offset", layer);
        ASSERT_TRUE(Choose(op, Id(op, "C4dLibViewControl", "View" + std::to_string(layer)), 0, 0));
        w->ViewP(layer)->Refresh();
        SetBool(data, WinDoorObjOpt::EnabledOf(layer), false);
        EXPECT_FALSE(Enabled(op, offset)) << layer;
        SetBool(data, WinDoorObjOpt::EnabledOf(layer), true);
        EXPECT_TRUE(Enabled(op, offset)) << layer;
    }

    // The corners: handling on (set by the object) and the flags of the last build, which finds a
    // wall corner where a side of the opening lies on an edge of the wall's face.
    RectCorn& corn = *w->ToolP()->CornP();
    EXPECT_EQ(corn.EnabledValue(), 1) << "set by the object";
    const int left = Id(op, "C4dBoolControl", "Left Corner"), right = Id(op, "C4dBoolControl", "Right Corner");
    const struct {
        double centre;
        bool left, right;
    } builds[] = {{2.0, false, false}, {0.5, true, false}, {3.5, false, true}, {2.0, false, false}};
    for (const auto& b : builds) {
        DrawOpening(*w->ToolP(), 1.0, 1.2, b.centre);
        w->DirtyRecur();
        m_host.BuildCache(op);
        EXPECT_EQ(corn.m_foundLeft, b.left) << b.centre;
        EXPECT_EQ(corn.m_foundRight, b.right) << b.centre;
        EXPECT_EQ(Enabled(op, left), b.left) << b.centre;
        EXPECT_EQ(Enabled(op, right), b.right) << b.centre;
    }
    const struct {
        int enabled;
        bool foundLeft, foundRight;
    } corners[] = {{1, true, false}, {1, false, true}, {1, true, true}, {0, true, true}, {1, false, false}};
    for (const auto& c : corners) {
        SetInt(corn, RectCorn::kEnabled, c.enabled);
        corn.m_foundLeft = c.foundLeft;
        corn.m_foundRight = c.foundRight;
        EXPECT_EQ(Enabled(op, left), c.enabled != 0 && c.foundLeft) << c.enabled << c.foundLeft << c.foundRight;
        EXPECT_EQ(Enabled(op, right), c.enabled != 0 && c.foundRight) << c.enabled << c.foundLeft << c.foundRight;
    }
    EXPECT_EQ(WinDoorView::StatTagFind("OptI"), 4);
}

// The ranges through the container; each "Rotate Shape 90" pressed turns its own layer, four
// presses bringing it back.
TEST_F(C4dWinDoorPipeFenceRows, TheWindowsRangesAndQuarterTurns)
{
    BaseObject* wallOp = nullptr;
    BaseObject* op = WindowInWall(wallOp, 0);
    ASSERT_NE(op, nullptr);
    WinDoorObj* w = Obj<WinDoorObj>(op);
    const double largest = std::numeric_limits<double>::max();
    const struct {
        const char* label;
        int n;
        double set, want;
    } reals[] = {{"Drill Depth", 0, -1.0, 0.0}, {"Drill Depth", 0, 0.25, 0.25},    {"Drill Depth", 0, largest, largest},
                 {"Offset", 0, -0.05, -0.05},   {"Offset", 1, -largest, -largest}, {"Offset", 2, largest, largest}};
    for (const auto& r : reals) {
        const int id = Id(op, "C4dDblControl", r.label, r.n);
        ASSERT_TRUE(m_host.SetParameterByUser(op, id, GeData(Float(r.set)))) << r.label;
        BaseContainer* data = op->GetDataInstance();
        PanelOf(op)->ExportToPanel(data);
        EXPECT_EQ(data->GetFloat(id), r.want) << r.label << " " << r.n << " " << r.set;
        PanelOf(op)->ExportToPanel(data);
        EXPECT_EQ(data->GetFloat(id), r.want) << r.label << " " << r.n << ", exported again";
    }

    HCell& data = *w->DataP();
    SetBool(data, WinDoorObjOpt::kEnabled1, true);
    SetBool(data, WinDoorObjOpt::kEnabled2, true);
    auto rot = [&](int layer) { return w->DataInt(WinDoorObjOpt::RotOf(layer)); };
    const int button1 = Id(op, "C4dBtnControl", "Rotate Shape 90", 1);
    for (int press = 1; press <= 4; ++press) {
        ASSERT_TRUE(m_host.PressButtonByUser(op, button1));
        EXPECT_EQ(rot(1), press % 4) << press;
        EXPECT_EQ(rot(0), 0);
        EXPECT_EQ(rot(2), 0);
    }
    for (int layer : {0, 2}) {
        ASSERT_TRUE(m_host.PressButtonByUser(op, Id(op, "C4dBtnControl", "Rotate Shape 90", layer)));
        EXPECT_EQ(rot(layer), 1) << layer;
    }
    EXPECT_EQ(rot(1), 0);
}

// "Sides", "Rail Divisions", "Weight", "Radius" and "Offset" by their settings; "Locked" by the
// chain and its lock; the buttons always.
TEST_F(C4dWinDoorPipeFenceRows, ThePipesRowsFollowItsSettingsAndItsChain)
{
    BaseObject* op = Made(kPipeObjId);
    PipeObj* pipe = Obj<PipeObj>(op);
    ASSERT_TRUE(pipe && pipe->ToolP());
    HCell& opt = *dynamic_cast<HCell*>(pipe->TagValueAt(PipeObj::kPipe)->Value());
    const int sides = Id(op, "C4dIntControl", "Sides");
    for (int shape : {0, 1}) {
        SetInt(opt, PipeObjOpt::kShapeType, shape);
        EXPECT_EQ(Enabled(op, sides), shape == 1) << shape;
    }
    const struct {
        int mode;
        bool rail, weight, radius;
    } modes[] = {{0, false, false, false}, {1, true, true, false}, {2, true, false, true}};
    for (const auto& m : modes) {
        SetInt(opt, PipeObjOpt::kMode, m.mode);
        EXPECT_EQ(Enabled(op, Id(op, "C4dIntControl", "Rail Divisions")), m.rail) << m.mode;
        EXPECT_EQ(Enabled(op, Id(op, "C4dDblControl", "Weight")), m.weight) << m.mode;
        EXPECT_EQ(Enabled(op, Id(op, "C4dDblControl", "Radius")), m.radius) << m.mode;
    }
    for (int mode : {0, 1, 2}) {
        SetInt(opt, PipeObjOpt::kOfsMode, mode);
        EXPECT_EQ(Enabled(op, Id(op, "C4dDblControl", "Offset")), mode != 0) << mode;
    }

    const struct {
        const char* what;
        std::vector<Vec3<double>> points;
        int locked;
        bool want;
    } chains[] = {
        {"three, the last on the first", {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}, 0, true},
        {"the last 1e-9 off in x", {{0, 0, 0}, {2, 0, 0}, {1e-9, 0, 0}}, 0, false},
        {"the last 1e-9 off in y", {{0, 0, 0}, {2, 0, 0}, {0, 1e-9, 0}}, 0, false},
        {"two coinciding", {{0, 0, 0}, {0, 0, 0}}, 0, false},
        {"open and locked", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 1, true},
        {"none and locked", {}, 1, true},
    };
    // No lock on the point that closes the chain: the chain stays lockable.
    SetInt(*g_opt.Obj(), Opt::kAutoLock, 0);
    for (const auto& c : chains) {
        BaseObject* o = Made(kPipeObjId);
        NetTool& t = *Obj<PipeObj>(o)->ToolP();
        DrawChain(t, c.points);
        ASSERT_EQ(t.PointCount(), int(c.points.size())) << c.what;
        SetInt(t, NetTool::kLocked, c.locked);
        EXPECT_EQ(Enabled(o, Id(o, "C4dBoolControl", "Locked")), c.want) << c.what;
        for (const char* b : {"Close", "Delete last"}) EXPECT_TRUE(Enabled(o, Id(o, "C4dBtnControl", b))) << c.what;
    }

    // A panel reaching the pipe but no tool: "Locked" off, its chain never asked.
    BaseObject* lockable = Made(kPipeObjId);
    ASSERT_EQ(g_opt->TagValueAt(Opt::kAutoLock)->Int(), 0);
    DrawChain(*Obj<PipeObj>(lockable)->ToolP(), {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}});
    ASSERT_TRUE(Obj<PipeObj>(lockable)->ToolP()->IsLockable());
    C4dNumPanel toolless(PipeObj::kShortKey);
    toolless.AddTagsRootPath(*Obj<PipeObj>(lockable), true);
    toolless.Ini(*PipeObj_GetNumPanel());
    int checked = 0;
    for (int i = 0; i < toolless.ChildCount(); ++i)
        if (const auto* r = dynamic_cast<const C4dControl*>(toolless.ChildAt(i));
            r && std::string(r->Label().Text()) == "Locked") {
            EXPECT_FALSE(toolless.CalculateEnabled(r->ItemId()));
            ++checked;
        }
    EXPECT_EQ(checked, 1);
}

// "Close" on three points locks, "Delete last" unlocks and then removes the last point; "Close"
// on two points changes nothing.
TEST_F(C4dWinDoorPipeFenceRows, ThePipesButtonsPressedInTheAttributeManager)
{
    BaseObject* op = Made(kPipeObjId);
    NetTool& t = *Obj<PipeObj>(op)->ToolP();
    DrawChain(t, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    const int close = Id(op, "C4dBtnControl", "Close"), last = Id(op, "C4dBtnControl", "Delete last");
    ASSERT_TRUE(m_host.PressButtonByUser(op, close));
    EXPECT_EQ(Locked(t), 1);
    ASSERT_TRUE(m_host.PressButtonByUser(op, last));
    EXPECT_EQ(Locked(t), 0);
    EXPECT_EQ(t.PointCount(), 3);
    ASSERT_TRUE(m_host.PressButtonByUser(op, last));
    EXPECT_EQ(Locked(t), 0);
    EXPECT_EQ(t.PointCount(), 2);
    ASSERT_TRUE(m_host.PressButtonByUser(op, close));
    EXPECT_EQ(Locked(t), 0) << "two points do not close";
    EXPECT_EQ(t.PointCount(), 2);
}

// The groups' rows follow their own switch; the fence's switches always on; the stable ids.
TEST_F(C4dWinDoorPipeFenceRows, TheFencesRowsFollowTheirGroupsSwitchAndTakeTheirRecordsIds)
{
    BaseObject* op = Made(kFenceObjId);
    FenceObj* fence = Obj<FenceObj>(op);
    ASSERT_NE(fence, nullptr);
    HCell& data = *fence->DataP();
    const int fenceGroup[] = {Id(op, "C4dDblControl", "Height", 0), Id(op, "C4dGxControl", "FenView"),
                              Id(op, "C4dLibViewControl", "FenView")};
    const int columnGroup[] = {Id(op, "C4dDblControl", "Height", 1), Id(op, "C4dGxControl", "ColView"),
                               Id(op, "C4dLibViewControl", "ColView")};
    const int always[] = {Id(op, "C4dBoolControl", "Enabled", 0),   Id(op, "C4dBoolControl", "Enabled", 1),
                          Id(op, "C4dBoolControl", "Last Segment"), Id(op, "C4dBoolControl", "Project to terrain"),
                          Id(op, "C4dGroupControl", "Fence"),       Id(op, "C4dGroupControl", "Column")};
    for (bool fen : {true, false})
        for (bool col : {true, false}) {
            SetBool(data, FenceObjOpt::kEnabledFen, fen);
            SetBool(data, FenceObjOpt::kEnabledCol, col);
            for (int id : fenceGroup) EXPECT_EQ(Enabled(op, id), fen) << id << " at " << fen << col;
            for (int id : columnGroup) EXPECT_EQ(Enabled(op, id), col) << id << " at " << fen << col;
            for (int id : always) EXPECT_TRUE(Enabled(op, id)) << id << " at " << fen << col;
        }

    // Each row's id and id count are those of its record in the build's table.
    const struct {
        const char* kind;
        const char* label;
        int n, count;
    } records[] = {{"C4dBoolControl", "Enabled", 0, 1},      {"C4dDblControl", "Height", 0, 1},
                   {"C4dLibViewControl", "FenView", 0, 4},   {"C4dBoolControl", "Enabled", 1, 1},
                   {"C4dDblControl", "Height", 1, 1},        {"C4dLibViewControl", "ColView", 0, 4},
                   {"C4dBoolControl", "Last Segment", 0, 1}, {"C4dBoolControl", "Project to terrain", 0, 1}};
    const std::vector<Row> rows = Rows(op);
    for (const auto& r : records) {
        const int id = Id(op, r.kind, r.label, r.n);
        bool seen = false;
        for (const Row& row : rows) {
            if (row.id != id) continue;
            seen = true;
            EXPECT_EQ(row.count, r.count) << r.label;
            const s_ParameterMapRecord* record = TableRecord(FenceObj::kShortKey, row.path, r.count);
            ASSERT_NE(record, nullptr) << row.path;
            EXPECT_EQ(record->id, id) << r.label;
        }
        EXPECT_TRUE(seen) << r.label;
    }
}

// A window in the fixture wall drills it in "Auto" and leaves it whole in "Off".
TEST_F(C4dWinDoorPipeFenceRows, AWindowDrillsItsWallUntilItsDrillModeIsOff)
{
    BaseObject* wallOp = nullptr;
    BaseObject* op = WindowInWall(wallOp, 0);
    ASSERT_NE(op, nullptr);
    EXPECT_STREQ(Obj<WinDoorObj>(op)->ViewP(0)->OptP()->FileName(),
                 (std::string("Front") + libDesc[LIB_WINDOW].ext).c_str());
    ASSERT_NE(m_host.BuildCache(op), nullptr);
    EXPECT_NEAR(Volume(m_host.BuildCache(wallOp)), 3.0 - 0.36, 1e-9);
    ASSERT_TRUE(m_host.SetParameterByUser(op, Id(op, "C4dEnumControl", "Drill Mode"), GeData(Int32(0))));
    EXPECT_EQ(Obj<WinDoorObj>(op)->DataInt(WinDoorObjOpt::kDrillMode), 0);
    m_host.BuildCache(op);
    EXPECT_NEAR(Volume(m_host.BuildCache(wallOp)), 3.0, 1e-9);
}

// A pipe along three points closed by its button: one closed ring (no caps: V - E + F = 0).
TEST_F(C4dWinDoorPipeFenceRows, APipeClosedByItsButtonIsARing)
{
    BaseObject* op = Made(kPipeObjId);
    NetTool& t = *Obj<PipeObj>(op)->ToolP();
    DrawChain(t, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}});
    auto* open = dynamic_cast<PolygonObject*>(m_host.BuildCache(op));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(m_host.PressButtonByUser(op, Id(op, "C4dBtnControl", "Close")));
    ASSERT_EQ(Locked(t), 1);
    auto* ring = dynamic_cast<PolygonObject*>(m_host.BuildCache(op));
    ASSERT_NE(ring, nullptr);
    double volume = 0;
    ASSERT_TRUE(ClosedWithVolume(*ring, volume));
    EXPECT_GT(std::fabs(volume), 0.0);
    std::map<std::pair<Int32, Int32>, int> edges;
    for (Int32 f = 0; f < ring->GetPolygonCount(); ++f) {
        const CPolygon& p = ring->GetPolygonR()[f];
        const Int32 c[4] = {p.a, p.b, p.c, p.d};
        const int n = p.c == p.d ? 3 : 4;
        for (int k = 0; k < n; ++k) ++edges[{std::min(c[k], c[(k + 1) % n]), std::max(c[k], c[(k + 1) % n])}];
    }
    EXPECT_EQ(ring->GetPointCount() - Int32(edges.size()) + ring->GetPolygonCount(), 0);
}

// A fence along (0, 0) -> (3, 0): two columns and one panel; its columns' height set in the
// attribute manager rebuilds it taller.
TEST_F(C4dWinDoorPipeFenceRows, AFenceOfTwoColumnsAndOnePanelGrowsWithItsColumnsHeight)
{
    BaseObject* op = Made(kFenceObjId);
    FenceObj* fence = Obj<FenceObj>(op);
    ASSERT_TRUE(fence && fence->ToolP());
    ASSERT_TRUE(Choose(op, Id(op, "C4dLibViewControl", "FenView"), 0, 0));
    ASSERT_TRUE(Choose(op, Id(op, "C4dLibViewControl", "ColView"), 0, 0));
    DrawChain(*fence->ToolP(), {{0, 0, 0}, {3, 0, 0}});
    auto* mesh = dynamic_cast<PolygonObject*>(m_host.BuildCache(op));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetPolygonCount() % 6, 0) << "boxes";
    // Columns 0.1 x 1.2 x 0.1, the panel 2.9 long, 1 high, 0.05 deep.
    EXPECT_NEAR(Volume(mesh), 2 * 0.012 + 2.9 * 1.0 * 0.05, 1e-9);
    Vector lo, hi;
    Box(op, mesh, lo, hi);
    const double before = std::fmax(std::fabs(hi.z - lo.z), std::fabs(hi.y - lo.y));
    ASSERT_TRUE(m_host.SetParameterByUser(op, Id(op, "C4dDblControl", "Height", 1), GeData(Float(2.0))));
    mesh = dynamic_cast<PolygonObject*>(m_host.BuildCache(op));
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(Volume(mesh), 2 * 0.02 + 2.9 * 1.0 * 0.05, 1e-9);
    Box(op, mesh, lo, hi);
    EXPECT_NEAR(std::fmax(std::fabs(hi.z - lo.z), std::fabs(hi.y - lo.y)), 2.0, 1e-9);
    EXPECT_NEAR(before, 1.2, 1e-9);
}

// The window's three library rows and the fence's two take containers of any indices and names:
// each selection stays a listed one or unchanged, and nothing outside the library is made.
TEST_F(C4dWinDoorPipeFenceRows, HostileLibraryEntriesLeaveTheSelectionsListed)
{
    BaseObject* wallOp = nullptr;
    BaseObject* window = WindowInWall(wallOp, 0);
    ASSERT_NE(window, nullptr);
    BaseObject* fence = Made(kFenceObjId);
    const std::filesystem::path home = m_home.Dir();
    auto listing = [&] {
        std::string out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(home)) out += e.path().string() + "\n";
        return out;
    };
    const std::string before = listing();
    const struct {
        BaseObject* op;
        const char* label;
    } rows[] = {{window, "View0"}, {window, "View1"}, {window, "View2"}, {fence, "FenView"}, {fence, "ColView"}};
    const String nul = String::FromCharacters(std::u32string(U"w\0x", 3));
    const struct {
        Int32 folder, file;
        String folderName, fileName;
    } hostile[] = {{99, 99, String("w"), String("Front.s3d")}, {-7, -1, String("../../etc"), String("passwd")},
                   {-1, 2, String(".."), String("..")},        {0, -7, String("/"), String("a/b")},
                   {2147483647, -2147483647 - 1, nul, nul},    {0, 0, String("Nowhere"), String("nothing.s3d")}};
    for (const auto& r : rows) {
        C4dLibViewControl* row = LibRow(r.op, Id(r.op, "C4dLibViewControl", r.label));
        ASSERT_NE(row, nullptr) << r.label;
        LibView& view = *row->ViewP();
        view.Refresh();
        const std::string folder = LibOptText(*view.OptP(), LibOpt::kDir), file = view.OptP()->FileName();
        const int id = row->ItemId();
        for (const auto& h : hostile) {
            BaseContainer bc;
            bc.SetInt32(id, h.folder);
            bc.SetInt32(id + 1, h.file);
            bc.SetString(id + 2, h.folderName);
            bc.SetString(id + 3, h.fileName);
            for (int event : {id, id + 1, -1}) {
                row->ImportFromPanel(&bc, event);
                view.Refresh();
                const LibOpt& opt = *view.OptP();
                const LibDir* type = opt.m_typeDir.Obj();
                const LibDir* dir = opt.m_dir.Obj();
                const std::string nowDir = LibOptText(opt, LibOpt::kDir), nowFile = opt.FileName();
                bool listedDir = nowDir.empty() || nowDir == folder, listedFile = nowFile.empty() || nowFile == file;
                for (int i = 0; type && i < type->m_dirs.Count(); ++i)
                    listedDir |= nowDir == type->m_dirs[i]->m_name.Text();
                for (int i = 0; dir && i < dir->m_files.Count(); ++i)
                    listedFile |= nowFile == dir->m_files[i]->m_name.Text();
                EXPECT_TRUE(listedDir) << r.label << " " << nowDir;
                EXPECT_TRUE(listedFile) << r.label << " " << nowFile;
            }
        }
    }
    EXPECT_EQ(listing(), before);
}

// Saved and loaded with their document: each container's values under the same ids, the window's
// shape and opening, the closed pipe and the fence built again from them.
TEST_F(C4dWinDoorPipeFenceRows, SavedAndLoadedTheObjectsBuildAgainFromTheirContainers)
{
    BaseObject* wallOp = nullptr;
    BaseObject* window = WindowInWall(wallOp, 0);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(m_host.SetParameterByUser(window, Id(window, "C4dDblControl", "Offset", 0), GeData(Float(-0.02))));
    m_host.BuildCache(window);
    ASSERT_NEAR(Volume(m_host.BuildCache(wallOp)), 2.64, 1e-9);
    BaseObject* pipe = Made(kPipeObjId);
    DrawChain(*Obj<PipeObj>(pipe)->ToolP(), {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}});
    ASSERT_TRUE(m_host.PressButtonByUser(pipe, Id(pipe, "C4dBtnControl", "Close")));
    const double ring = Volume(m_host.BuildCache(pipe));
    ASSERT_GT(ring, 0.0);
    BaseObject* fence = Made(kFenceObjId);
    ASSERT_TRUE(Choose(fence, Id(fence, "C4dLibViewControl", "FenView"), 0, 0));
    ASSERT_TRUE(Choose(fence, Id(fence, "C4dLibViewControl", "ColView"), 0, 0));
    DrawChain(*Obj<FenceObj>(fence)->ToolP(), {{0, 0, 0}, {3, 0, 0}});
    ASSERT_TRUE(m_host.SetParameterByUser(fence, Id(fence, "C4dDblControl", "Height", 1), GeData(Float(2.0))));
    const double fenceVolume = Volume(m_host.BuildCache(fence));
    ASSERT_GT(fenceVolume, 0.0);

    std::map<Int32, std::vector<std::pair<int, double>>> saved;
    for (BaseObject* op : {window, pipe, fence}) {
        PanelOf(op)->ExportToPanel(op->GetDataInstance());
        for (const Row& r : Rows(op)) {
            const GeData* d = op->GetDataInstance()->GetDataPointer(r.id);
            if (d && d->GetType() == GeData::kFloat) saved[op->GetType()].push_back({r.id, d->GetFloat()});
        }
        EXPECT_GT(saved[op->GetType()].size(), 2u) << op->GetType();
    }
    const std::string path = m_home.Dir() + "/openings.c4d";
    ASSERT_TRUE(
        SaveDocument(doc, Filename(String(path.c_str())), SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST, FORMAT_C4DEXPORT));
    BaseDocument* loaded = LoadDocument(Filename(String(path.c_str())), SCENEFILTER_DEFAULT_LOAD, nullptr, nullptr);
    ASSERT_NE(loaded, nullptr);
    InsertBaseDocument(loaded);
    std::map<Int32, BaseObject*> found;
    for (BaseObject* op = loaded->GetFirstObject(); op; op = op->GetNext()) {
        found[op->GetType()] = op;
        for (BaseObject* c = op->GetDown(); c; c = c->GetNext()) found[c->GetType()] = c;
    }
    ASSERT_EQ(found.size(), 4u);
    for (const auto& [type, values] : saved) {
        BaseObject* op = found[type];
        ASSERT_NE(op, nullptr) << type;
        Bridge(op)->InitGObj(op);
        PanelOf(op)->ExportToPanel(op->GetDataInstance());
        for (const auto& [id, value] : values)
            EXPECT_EQ(op->GetDataInstance()->GetFloat(id), value) << type << " " << id;
    }
    ASSERT_EQ(found[kWinDoorObjId]->GetUp(), found[kWallObjId]);
    // The window's layer comes back by name with its shape, and it still cuts its wall.
    WinDoorObj* w = Obj<WinDoorObj>(found[kWinDoorObjId]);
    EXPECT_STREQ(w->ViewP(0)->OptP()->FileName(), (std::string("Front") + libDesc[LIB_WINDOW].ext).c_str());
    EXPECT_EQ(w->ToolP()->SizeXValue(), 1.0);
    EXPECT_EQ(w->ToolP()->SizeYValue(), 1.2);
    m_host.BuildCache(found[kWallObjId]);
    m_host.BuildCache(found[kWinDoorObjId]);
    EXPECT_TRUE(w->IsOffsetLib0()) << "the shape read after the build's refresh";
    EXPECT_LT(Volume(m_host.BuildCache(found[kWallObjId])), 3.0);
    EXPECT_EQ(Obj<PipeObj>(found[kPipeObjId])->ToolP()->LockedValue(), 1);
    EXPECT_NEAR(Volume(m_host.BuildCache(found[kPipeObjId])), ring, 1e-9);
    EXPECT_NEAR(Volume(m_host.BuildCache(found[kFenceObjId])), fenceVolume, 1e-9);
}
