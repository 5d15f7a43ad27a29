// The wall's, floor's and stairs' own panels in the stand-in host: the rows' stable ids, the
// enabling query against the 2D/3D switches, the ranges through the object's container and a
// wall's height set in the attribute manager.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/gx/panel/PanHostControl.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/BUndo.h"
#include "core/scene/Ucs.h"
#include "core/tools/ArcTool.h"
#include "core/tools/NetTool.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dValueControls.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "hosts/c4d/tests/ObjectRowsFixture.h"
#include "standins/c4d/C4dDescription.h"

namespace {

constexpr Int32 kFloorObjId = 1037415;
constexpr Int32 kLineStairObjId = 1037419;
constexpr Int32 kRectStairObjId = 1037420;
constexpr Int32 kSpiralStairObjId = 1037421;
constexpr Int32 kArcStairObjId = 1037422;

class C4dWallFloorStairRows : public C4dObjectRows {};

#define FLOOR "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)"
#define DEPTH "CsTool(b7ac79c6e1e21463)->DepthType(9296da6965713ad5)"

}  // namespace

TEST_F(C4dWallFloorStairRows, TheFloorsRowsTakeTheirRecordsIdsAndEveryOtherRowAFreshOne)
{
    const struct {
        const char* path;
        int id, count;
    } floorIds[] = {{FLOOR "->Mode(ac21933b443f24e3)", 2005, 3},     {FLOOR "->Reduce(df95f7aa8d070204)", 2008, 1},
                    {FLOOR "->Count(df95f7aa8d070204)", 2009, 1},    {FLOOR "->Offset(c192119123276a27)", 2010, 1},
                    {FLOOR "->Mode2D3D(df95f7aa8d070204)", 2011, 3}, {FLOOR "->Thickness(c192119123276a27)", 2014, 1}};
    const std::vector<Bound> floor = Rows(Made(kFloorObjId));
    for (const auto& f : floorIds) {
        const Bound* b = At(floor, f.path);
        ASSERT_NE(b, nullptr) << f.path;
        EXPECT_EQ(b->id, f.id) << f.path;
        EXPECT_EQ(b->count, f.count) << f.path;
    }
    for (Int32 type : {kWallObjId, kFloorObjId, kArcStairObjId, kLineStairObjId, kSpiralStairObjId, kRectStairObjId}) {
        const std::vector<Bound> rows = Rows(Made(type));
        ASSERT_GT(rows.size(), 3u) << type;
        std::set<int> taken;
        for (const Bound& b : rows) {
            // A hidden row over a plain cell (the tool's ray buffer) holds nothing to store.
            if (b.id == -1 && b.path.size() > 16 && b.path.compare(b.path.size() - 16, 16, "(2531b29ce02fc7)") == 0)
                continue;
            if (b.path.rfind("FloorObj(", 0) != 0) {
                EXPECT_GE(b.id, C4dNumPanel::kFirstFreshParamId) << type << " " << b.path;
            }
            for (int k = 0; k < b.count; ++k) EXPECT_TRUE(taken.insert(b.id + k).second) << type << " " << b.path;
        }
    }
}

TEST_F(C4dWallFloorStairRows, EveryValueRowReachesItsCellThroughTheObjectsRoots)
{
    BaseObject* wallOp = Add(kWallObjId, "wall");
    WallObj* wall = SetWall(wallOp);
    ASSERT_NE(wall, nullptr);
    for (BaseObject* op : {wallOp, Made(kFloorObjId), Made(kArcStairObjId), Made(kLineStairObjId),
                           Made(kSpiralStairObjId), Made(kRectStairObjId)}) {
        const C4dNumPanel* panel = PanelOf(op);
        ASSERT_NE(panel, nullptr);
        int bound = 0;
        auto check = [&](const HCell* cell) {
            const auto* row = dynamic_cast<const PanTagControl*>(cell);
            if (!row || row->Path().Count() == 0) return;
            EXPECT_TRUE(row->ConnectorC().IsBound()) << op->GetType() << " " << row->Path().m_text.Text();
            ++bound;
        };
        for (int i = 0; i < panel->ChildCount(); ++i) {
            check(panel->ChildAt(i));
            for (int k = 0; k < panel->ChildAt(i)->ChildCount(); ++k) check(panel->ChildAt(i)->ChildAt(k));
        }
        EXPECT_GT(bound, 5) << op->GetType();
    }
    // The wall's "Height" row holds the wall's own tag.
    const C4dNumPanel* panel = PanelOf(wallOp);
    const BTag* height = nullptr;
    for (int i = 0; i < panel->ChildCount(); ++i)
        if (const auto* row = dynamic_cast<const PanTagControl*>(panel->ChildAt(i));
            row && std::string(row->Path().m_text.Text()) == "WallObj(5c1ed0408b2e4e42)->Height(c192119123276a27)")
            height = row->ConnectorC().TagP();
    EXPECT_EQ(height, wall->TagValueAt(WallObj::kHeight));
}

TEST_F(C4dWallFloorStairRows, HeightAndThicknessFollowTheir2D3DSwitchesAndEveryOtherOwnRowIsEnabled)
{
    BaseObject* wallOp = Add(kWallObjId, "wall");
    WallObj* wall = SetWall(wallOp);
    ASSERT_NE(wall, nullptr);
    BaseObject* arcOp = Made(kArcStairObjId);
    BaseObject* lineOp = Made(kLineStairObjId);
    BaseObject* spiralOp = Made(kSpiralStairObjId);
    BaseObject* floorOp = Made(kFloorObjId);
    auto* arc = dynamic_cast<ArcStairObj*>(&Bridge(arcOp)->GObjM());
    auto* line = dynamic_cast<LineStairObj*>(&Bridge(lineOp)->GObjM());
    auto* spiral = dynamic_cast<SpiralStairObj*>(&Bridge(spiralOp)->GObjM());
    auto* floor = dynamic_cast<FloorObj*>(&Bridge(floorOp)->GObjM());
    ASSERT_TRUE(arc && line && spiral && floor && arc->ToolP() && line->ToolP() && spiral->ToolP());
    Tag* floorMode = floor->FloorItem(4);
    ASSERT_NE(floorMode, nullptr);
    const struct {
        BaseObject* op;
        Tag* depthType;
        const char* prefix;  // the own rows' path roots
        std::string height;
    } cases[] = {
        {wallOp, wall->ToolP()->TagValueAt(CsTool::kDepthType), "WallObj|NetTool|CsTool",
         "WallObj(5c1ed0408b2e4e42)->Height(c192119123276a27)"},
        {arcOp, arc->ToolP()->TagValueAt(CsTool::kDepthType), "ArcStairObj|ArcTool|CsTool",
         "ArcStairObj(1345dc7006da498f)->Height(c192119123276a27)"},
        {lineOp, line->ToolP()->TagValueAt(CsTool::kDepthType), "LineStairObj|NetTool|CsTool",
         "LineStairObj(96d55c701af44720)->Height(c192119123276a27)"},
        {spiralOp, spiral->ToolP()->TagValueAt(CsTool::kDepthType), "SpiralStairObj|AngleTool|CsTool",
         "SpiralStairObj(b1c1c72269112a3f)->Height(c192119123276a27)"},
        {floorOp, floorMode, "FloorObj", FLOOR "->Thickness(c192119123276a27)"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.depthType, nullptr) << c.height;
        const std::vector<Bound> rows = Rows(c.op);
        ASSERT_NE(At(rows, c.height), nullptr) << c.height;
        for (int mode : {0, 1}) {
            *c.depthType->IntM() = mode;
            int own = 0;
            for (const Bound& b : rows) {
                const std::string root = b.path.substr(0, b.path.find('('));
                if (std::string("|").append(c.prefix).append("|").find("|" + root + "|") == std::string::npos) continue;
                // The chain section's rows have conditions of their own.
                if (root == "NetTool" && b.path.find("->Side(") == std::string::npos &&
                    b.path.find("->Width(") == std::string::npos)
                    continue;
                ++own;
                const bool want = b.path == c.height ? mode == 1 : true;
                EXPECT_EQ(Enabled(c.op, b.id), want) << b.path << " at " << mode;
            }
            EXPECT_GE(own, 3) << c.height;
        }
    }
}

TEST_F(C4dWallFloorStairRows, RangesHoldThroughTheContainerAndASecondExportChangesNothing)
{
    BaseObject* wallOp = Add(kWallObjId, "wall");
    ASSERT_NE(SetWall(wallOp), nullptr);
    BaseObject* arcOp = Made(kArcStairObjId);
    BaseObject* lineOp = Made(kLineStairObjId);
    BaseObject* spiralOp = Made(kSpiralStairObjId);
    BaseObject* floorOp = Made(kFloorObjId);
    const RealCase reals[] = {
        {wallOp, "WallObj(5c1ed0408b2e4e42)->Height(c192119123276a27)", -2.5, -2.5},
        {wallOp, "NetTool(ee7a389c9cc9edae)->Width(c192119123276a27)", 0.0, 0.0},
        {wallOp, "NetTool(ee7a389c9cc9edae)->Width(c192119123276a27)", -1.0, 0.0},
        {arcOp, "ArcStairObj(1345dc7006da498f)->Height(c192119123276a27)", -2.5, -2.5},
        {arcOp, "ArcTool(2211fb2c6da7b762)->Size(e03705ad3574711c)->Radius(c192119123276a27)", 0.0, 0.0},
        {arcOp, "ArcTool(2211fb2c6da7b762)->Size(e03705ad3574711c)->Radius(c192119123276a27)", -1.0, 0.0},
        {arcOp, "ArcTool(2211fb2c6da7b762)->Size(e03705ad3574711c)->Angle(8a5ac86916b5e1e4)", -7.0, -6.283185307179586},
        {lineOp, "LineStairObj(96d55c701af44720)->Height(c192119123276a27)", -2.5, -2.5},
        {lineOp, "NetTool(ee7a389c9cc9edae)->Width(c192119123276a27)", -1.0, 0.0},
        {spiralOp, "SpiralStairObj(b1c1c72269112a3f)->Height(c192119123276a27)", -2.5, -2.5},
        {spiralOp, "AngleTool(9133e7b64c87761)->Angle(8a5ac86916b5e1e4)", 100.0, 100.0},
        {spiralOp, "AngleTool(9133e7b64c87761)->Radius(c192119123276a27)", -1.0, 0.0},
        {floorOp, FLOOR "->Offset(c192119123276a27)", -1.0, 0.0},
        {floorOp, FLOOR "->Thickness(c192119123276a27)", -1.0, 0.0},
    };
    for (const RealCase& r : reals) ExpectExported(r);

    // The floor's "Count" takes 1 and above.
    const std::vector<Bound> floorRows = Rows(floorOp);
    const Bound* count = At(floorRows, FLOOR "->Count(df95f7aa8d070204)");
    ASSERT_NE(count, nullptr);
    auto* floor = dynamic_cast<FloorObj*>(&Bridge(floorOp)->GObjM());
    ASSERT_NE(floor, nullptr);
    for (const auto& c : {std::pair<int, int>{0, 1}, {-3, 1}, {2, 2}}) {
        ASSERT_TRUE(m_host.SetParameterByUser(floorOp, count->id, GeData(Int32(c.first))));
        PanelOf(floorOp)->ExportToPanel(floorOp->GetDataInstance());
        EXPECT_EQ(floorOp->GetDataInstance()->GetInt32(count->id), c.second) << c.first;
        EXPECT_EQ(floor->FloorItem(3)->Int(), c.second) << c.first;
    }

    // At 1 cm per unit the wall's width row's limits convert and stay finite.
    m_host.unitDocument = DOCUMENT_UNIT_CM;
    const std::vector<Bound> wallRows = Rows(wallOp);
    const Bound* width = At(wallRows, "NetTool(ee7a389c9cc9edae)->Width(c192119123276a27)");
    ASSERT_NE(width, nullptr);
    doc->SetActiveObject(wallOp, SELECTION_NEW);
    doc->SetAction(C4dObject::kMainToolId);
    Description d;
    Int32 flags = 0;
    ASSERT_TRUE(Bridge(wallOp)->GetDDescription(wallOp, &d, flags));
    bool found = false;
    for (const Description::Parameter& p : d.Parameters()) {
        if (p.id[0].id != width->id) continue;
        found = true;
        EXPECT_EQ(p.settings.GetFloat(DESC_MIN), 0.0);
        EXPECT_EQ(p.settings.GetFloat(DESC_MAX), 1.7976931348623157e308 * 0.01);
        EXPECT_TRUE(std::isfinite(p.settings.GetFloat(DESC_MAX)));
    }
    EXPECT_TRUE(found);
}

TEST_F(C4dWallFloorStairRows, AWallsHeightSetInTheAttributeManagerIsOnePanStepAndRebuildsIt)
{
    BaseObject* op = Add(kWallObjId, "wall");
    WallObj* wall = SetWall(op);
    ASSERT_NE(wall, nullptr);
    doc->SetActiveObject(op, SELECTION_NEW);
    doc->SetAction(C4dObject::kMainToolId);
    EXPECT_NEAR(Volume(m_host.BuildCache(op)), 3.0, 1e-9);
    const std::vector<Bound> rows = Rows(op);
    const Bound* height = At(rows, "WallObj(5c1ed0408b2e4e42)->Height(c192119123276a27)");
    ASSERT_NE(height, nullptr);

    BUndo* undo = scene->UndoM();
    const int steps = undo->StepCount();
    const std::size_t sent = m_host.descriptionMessages.size();
    ASSERT_TRUE(m_host.SetParameterByUser(op, height->id, GeData(Float(3.0))));
    ASSERT_EQ(m_host.descriptionMessages.size(), sent + 3);
    EXPECT_EQ(m_host.descriptionMessages[sent].first, 16);
    EXPECT_EQ(m_host.descriptionMessages[sent + 1].first, 19);
    EXPECT_EQ(m_host.descriptionMessages[sent + 2].first, 31);
    ASSERT_EQ(undo->StepCount(), steps + 1);
    EXPECT_STREQ(undo->StepName(steps), "Pan");
    EXPECT_EQ(static_cast<DblCell*>(wall->TagValueAt(WallObj::kHeight)->Value())->Value(), 3.0);
    // The tool's depth is the wall's height.
    EXPECT_EQ(wall->ToolP()->DepthTagP(), wall->TagValueAt(WallObj::kHeight));
    EXPECT_NEAR(Volume(m_host.BuildCache(op)), 3.6, 1e-9);
}

TEST_F(C4dWallFloorStairRows, ALineStairAndAFloorUnderAWallBuildClosedAndReadBackTheirContainers)
{
    // A line stair along (0, 0) -> (3, 0), 1.5 high, drawn with its chain tool.
    BaseObject* stairOp = Made(kLineStairObjId);
    auto* stair = dynamic_cast<LineStairObj*>(&Bridge(stairOp)->GObjM());
    ASSERT_TRUE(stair && stair->ToolP());
    NetTool& t = *stair->ToolP();
    t.IniMode(1);
    Ucs& u = *t.WorkUcsM();
    u.m_csys = CSys<double>::World();
    u.m_defined = true;
    *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
    t.Refresh();
    CSys<double> cs;
    ASSERT_TRUE(t.CalcToolCSys(cs));
    for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(3, 0, 0)}) {
        Vec3<double> world;
        cs.CalcPntCsToWorld(world, p);
        t.Add(world, true);
    }
    t.Refresh();
    static_cast<DblCell*>(t.TagValueAt(NetTool::kWidth)->Value())->ValueM() = 1.0;
    *t.TagValueAt(CsTool::kDepthType)->IntM() = 1;
    static_cast<DblCell*>(stair->TagValueAt(LineStairObj::kHeight)->Value())->ValueM() = 1.5;
    stair->DirtyRecur();
    EXPECT_EQ(t.DepthTagP(), stair->TagValueAt(LineStairObj::kHeight)) << "the tool's depth is the stair's height";
    EXPECT_GT(Volume(m_host.BuildCache(stairOp)), 0.0) << "closed";

    // A floor under a wall: closed; "Count" 2 makes twice the slabs of 1.
    BaseObject* wallOp = Add(kWallObjId, "wall");
    ASSERT_NE(SetWall(wallOp), nullptr);
    BaseObject* floorOp = Add(kFloorObjId, "floor", wallOp);
    Bridge(floorOp)->InitGObj(floorOp);
    auto* poly = dynamic_cast<PolygonObject*>(m_host.BuildCache(floorOp));
    ASSERT_NE(poly, nullptr);
    double one = 0;
    ASSERT_TRUE(ClosedWithVolume(*poly, one));
    const Int32 slabs = poly->GetPolygonCount();
    const std::vector<Bound> floorRows = Rows(floorOp);
    const Bound* count = At(floorRows, FLOOR "->Count(df95f7aa8d070204)");
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(m_host.SetParameterByUser(floorOp, count->id, GeData(Int32(2))));
    poly = dynamic_cast<PolygonObject*>(m_host.BuildCache(floorOp));
    ASSERT_NE(poly, nullptr);
    double two = 0;
    EXPECT_TRUE(ClosedWithVolume(*poly, two));
    EXPECT_EQ(poly->GetPolygonCount(), 2 * slabs);
    EXPECT_NEAR(std::fabs(two), 2 * std::fabs(one), 1e-9);

    // Saved and loaded: each container the same values under the same ids.
    std::map<int, std::vector<std::pair<int, double>>> saved;
    for (BaseObject* op : {stairOp, wallOp, floorOp}) {
        PanelOf(op)->ExportToPanel(op->GetDataInstance());
        for (const Bound& b : Rows(op)) {
            const GeData* d = op->GetDataInstance()->GetDataPointer(b.id);
            if (d && d->GetType() == GeData::kFloat) saved[op->GetType()].push_back({b.id, d->GetFloat()});
        }
    }
    const std::string path = m_home.Dir() + "/objects.c4d";
    ASSERT_TRUE(
        SaveDocument(doc, Filename(String(path.c_str())), SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST, FORMAT_C4DEXPORT));
    BaseDocument* loaded = LoadDocument(Filename(String(path.c_str())), SCENEFILTER_DEFAULT_LOAD, nullptr, nullptr);
    ASSERT_NE(loaded, nullptr);
    InsertBaseDocument(loaded);
    int checked = 0;
    for (BaseObject* op = loaded->GetFirstObject(); op; op = op->GetNext() ? op->GetNext() : op->GetDown()) {
        PanelOf(op)->ExportToPanel(op->GetDataInstance());
        for (const auto& [id, value] : saved[op->GetType()]) {
            EXPECT_EQ(op->GetDataInstance()->GetFloat(id), value) << op->GetType() << " " << id;
            ++checked;
        }
        if (!op->GetNext() && !op->GetDown()) break;
    }
    EXPECT_GT(checked, 10);
}
