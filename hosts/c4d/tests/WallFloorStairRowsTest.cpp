// The wall's, floor's and stairs' own panels in the stand-in host: the rows' stable ids, the
// enabling query against the 2D/3D switches, the ranges through the object's container and a
// wall's height set in the attribute manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/BUndo.h"
#include "core/scene/Ucs.h"
#include "core/tools/ArcTool.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"
#include "core/tools/NetTool.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dHiddenDataControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dValueControls.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "hosts/c4d/tests/ObjectRowsFixture.h"
#include "hosts/c4d/tests/TableRecord.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dToolScript.h"

namespace {

// Exercises objects made by type id or drawn with a tool, and compares their panel rows, container
// entries, core cells and built meshes. A test takes the rows with Rows, picks one by its path
// text with At, and passes the row's id to the host, the exporter or the enabling query.
// Bridge(op)->GObjM() leads to the core object behind a host object, so the same change can be
// read on both sides. The container is read after ExportToPanel has refreshed it from the cells.
// Entry and Mesh turn state into text, which lets the last test compare a document before saving
// with the one loaded back.
constexpr Int32 kFloorObjId = 1037415;
constexpr Int32 kLineStairObjId = 1037419;
constexpr Int32 kRectStairObjId = 1037420;
constexpr Int32 kSpiralStairObjId = 1037421;
constexpr Int32 kArcStairObjId = 1037422;
constexpr Int32 kWallCommandId = 1038897;
constexpr Int32 kLineStairCommandId = 1038907;

// Adds lookups, text snapshots and scripted drawing to the shared row fixture. The helpers report
// failure through their return value (false, "-", "none" or null), so each test decides whether to
// stop there.
class C4dWallFloorStairRows : public C4dObjectRows {
protected:
    bool HiddenRow(BaseObject* op, int id)
    {
        // A null panel ends the loop before its first pass and gives false. Only direct children
        // of the panel are searched, and one match is enough: with id -1, which several rows may
        // share, true means that at least one of them is a hidden data row.
        const C4dNumPanel* panel = PanelOf(op);
        for (int i = 0; panel && i < panel->ChildCount(); ++i)
            if (const auto* row = dynamic_cast<const C4dHiddenDataControl*>(panel->ChildAt(i));
                row && row->ItemId() == id)
                return true;
        return false;
    }
    // The entry id of bc as text: kind and value, sub-containers entry by entry, memory by its bytes.
    static std::string Entry(const BaseContainer& bc, Int32 id)
    {
        // The leading letter keeps kinds apart, so integer 1 ("i1") and true ("b1") never compare
        // equal.
        const GeData* d = bc.GetDataPointer(id);
        // A missing entry has a text of its own, so an entry that is lost or appears between two
        // snapshots shows up as a difference.
        if (!d) return "-";
        char buf[96];
        switch (d->GetType()) {
            case GeData::kInt:
                return "i" + std::to_string(d->GetInt32());
            case GeData::kFloat:
                // Seventeen significant digits are enough to tell any two different doubles apart,
                // so equal text means equal value and no tolerance is involved.
                std::snprintf(buf, sizeof buf, "f%.17g", d->GetFloat());
                return buf;
            case GeData::kBool:
                return d->GetBool() ? "b1" : "b0";
            case GeData::kString:
                return "s" + d->GetString().ToUtf8();
            case GeData::kVector: {
                const Vector v = bc.GetVector(id);
                // Each number takes at most 24 characters in this format, so three of them with
                // the letter, two commas and the terminator need 76 of the buffer's 96.
                std::snprintf(buf, sizeof buf, "v%.17g,%.17g,%.17g", v.x, v.y, v.z);
                return buf;
            }
            case GeData::kContainer: {
                std::string out = "{";
                const BaseContainer& sub = *d->GetContainer();
                // Entries are written in stored order, not sorted by id, and nested containers
                // recurse. A container holding id 2 as memory, then 0 and 1 as integers, reads
                // "{2:m... 0:i1024 1:i1}".
                for (Int32 i = 0; i < sub.GetCount(); ++i)
                    out += (i ? " " : "") + std::to_string(sub.GetIndexId(i)) + ":" + Entry(sub, sub.GetIndexId(i));
                return out + "}";
            }
            case GeData::kMemory: {
                Int64 n = 0;
                const auto* p = static_cast<const unsigned char*>(d->GetMemory(n));
                std::string out = "m";
                for (Int64 i = 0; p && i < n; ++i) {
                    // Two digits per byte with a leading zero keep byte boundaries fixed: bytes 1
                    // and 16 give "0110", not "110".
                    std::snprintf(buf, sizeof buf, "%02x", p[i]);
                    out += buf;
                }
                return out;
            }
            default:
                // For the remaining kinds only the type number is recorded, so such entries are
                // compared by kind and not by content.
                return "t" + std::to_string(int(d->GetType()));
        }
    }
    // A cache's counts, closure and volume as text.
    static std::string Mesh(BaseObject* cache)
    {
        auto* poly = dynamic_cast<PolygonObject*>(cache);
        // The cast gives null both for a missing cache and for one that is not a polygon object;
        // both read "none".
        if (!poly) return "none";
        double v = 0;
        const bool closed = ClosedWithVolume(*poly, v);
        char buf[96];
        // The volume is cut to nine decimals because these strings are compared for equality,
        // where rounding noise in the last bits would otherwise count as a change.
        std::snprintf(buf, sizeof buf, "%d %d %s %.9f", poly->GetPointCount(), poly->GetPolygonCount(),
                      closed ? "closed" : "open", v);
        return buf;
    }
    // The user's road: the creation command, then in a top view a hover and a click at each
    // point of the chain through the main tool; the one object it made (null for none or more).
    BaseObject* Draw(Int32 command, const std::vector<Vector>& chain)
    {
        // Both lookups go through the host's registrations, so the command and the tool run as the
        // plugin registered them. A missing registration leaves a null pointer, which the check
        // below turns into a null result.
        const C4dHost::Registration* r = m_host.Find(C4dHost::kCommand, command);
        auto* create = r ? dynamic_cast<CreateGObjCommand*>(r->object) : nullptr;
        const C4dHost::Registration* t = m_host.Find(C4dHost::kTool, C4dChoiceTool::kId);
        auto* tool = t ? dynamic_cast<C4dChoiceTool*>(t->object) : nullptr;
        // Execute has to run before any input is played, since it is what makes the choice tool
        // the document's action; the last condition confirms that it did.
        if (!create || !tool || !create->Execute(doc) || doc->GetAction() != C4dChoiceTool::kId) return nullptr;
        // The snapshot is taken after the command and before the first click, so whatever is
        // counted as new came from the tool input alone.
        std::vector<BaseObject*> before;
        for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) before.push_back(op);
        BaseDraw bd;
        SetScriptTopView(bd);
        ToolInputScript script(bd);
        for (const Vector& p : chain) script.Cursor(p).Click(p);
        const std::vector<bool> taken = PlayToolInput(*tool, doc, &bd, script.steps);
        // Each scripted step must be reported as taken. A single refused hover or click gives
        // null, even if an object was made.
        if (taken != std::vector<bool>(script.steps.size(), true)) return nullptr;
        // The one top-level object that was not there before.
        BaseObject* made = nullptr;
        int count = 0;
        // Objects are told apart by address, and only top-level ones are walked; an object created
        // beneath another would not be counted.
        for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext())
            if (std::find(before.begin(), before.end(), op) == before.end()) made = op, ++count;
        return count == 1 ? made : nullptr;
    }
};

// A string literal, so that FLOOR "->Count(...)" is joined into one path by the compiler. The
// number in parentheses is part of the text that At matches.
#define FLOOR "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)"
#define DEPTH "CsTool(b7ac79c6e1e21463)->DepthType(9296da6965713ad5)"

}  // namespace

TEST_F(C4dWallFloorStairRows, EveryRowTakesItsRecordsIdFromTheBuildsTable)
{
    // The count is the number of consecutive ids a row owns. A row with count 3 and first id n
    // holds n, n + 1 and n + 2, which is why the table lookup is given the count as well as the
    // path.
    const struct {
        const char* path;
        int count;
    } floorIds[] = {{FLOOR "->Mode(ac21933b443f24e3)", 3},     {FLOOR "->Reduce(df95f7aa8d070204)", 1},
                    {FLOOR "->Count(df95f7aa8d070204)", 1},    {FLOOR "->Offset(c192119123276a27)", 1},
                    {FLOOR "->Mode2D3D(df95f7aa8d070204)", 3}, {FLOOR "->Thickness(c192119123276a27)", 1}};
    const std::vector<Bound> floor = Rows(Made(kFloorObjId));
    for (const auto& f : floorIds) {
        const Bound* b = At(floor, f.path);
        ASSERT_NE(b, nullptr) << f.path;
        const s_ParameterMapRecord* r = TableRecord(FloorObj::kShortKey, f.path, f.count);
        ASSERT_NE(r, nullptr) << f.path;
        EXPECT_EQ(b->id, r->id) << f.path;
        EXPECT_EQ(b->count, f.count) << f.path;
    }
    for (Int32 type : {kWallObjId, kFloorObjId, kArcStairObjId, kLineStairObjId, kSpiralStairObjId, kRectStairObjId}) {
        BaseObject* op = Made(type);
        const std::vector<Bound> rows = Rows(op);
        ASSERT_GT(rows.size(), 3u) << type;
        // The set starts empty for each object type, so ids must be unique within one panel but
        // may recur between panels.
        std::set<int> taken;
        int plain = 0;
        for (const Bound& b : rows) {
            // A hidden row over a plain cell (the tool's ray buffer) carries nothing: no id, and
            // nothing written.
            if (b.id == -1 && b.path.size() > 16 && b.path.compare(b.path.size() - 16, 16, "(2531b29ce02fc7)") == 0) {
                // The suffix compared above is 16 characters long with its parentheses. The test
                // for a longer path comes first so that size() - 16, an unsigned subtraction,
                // cannot wrap.
                EXPECT_TRUE(HiddenRow(op, -1)) << type << " " << b.path;
                ++plain;
                continue;
            }
            // Gx previews take fresh ids; every other row its record's.
            if (b.id < C4dNumPanel::kFirstFreshParamId) {
                // A row with id -1 and any other path also comes through here and has to pass the
                // table check, so the exception above stays limited to the one suffix.
                EXPECT_TRUE(InTable(b.id, b.path)) << type << " " << b.path;
            }
            // insert reports false in second when the id is already present. A row at 10 with
            // count 3 claims 10, 11 and 12, so a later row starting at 12 fails here.
            for (int k = 0; k < b.count; ++k) EXPECT_TRUE(taken.insert(b.id + k).second) << type << " " << b.path;
        }
        // Exporting into an empty container shows exactly what the panel writes. An entry under -1
        // would mean that a row without an id had been exported as if it had one.
        BaseContainer written;
        PanelOf(op)->ExportToPanel(&written);
        EXPECT_EQ(written.GetDataPointer(-1), nullptr) << type;
        // The floor is excused from having such a row. For the other types the count must be above
        // zero, otherwise the branch that skips plain rows would never have been tried.
        if (type != kFloorObjId) {
            EXPECT_GT(plain, 0) << type << ": the drawing tool's ray buffer";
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
        // Cells that are not tag rows, and tag rows with an empty path such as separators may
        // have, are passed over without counting. What remains must have a bound connector.
        auto check = [&](const HCell* cell) {
            const auto* row = dynamic_cast<const PanTagControl*>(cell);
            if (!row || row->Path().Count() == 0) return;
            EXPECT_TRUE(row->ConnectorC().IsBound()) << op->GetType() << " " << row->Path().m_text.Text();
            ++bound;
        };
        // Two levels are enough to reach rows placed directly in the panel and rows inside a
        // side-by-side group, whose own children hold the tags.
        for (int i = 0; i < panel->ChildCount(); ++i) {
            check(panel->ChildAt(i));
            for (int k = 0; k < panel->ChildAt(i)->ChildCount(); ++k) check(panel->ChildAt(i)->ChildAt(k));
        }
        // Guards against a vacuous pass: without it a panel whose rows were all skipped would
        // succeed.
        EXPECT_GT(bound, 5) << op->GetType();
    }
    // The wall's "Height" row holds the wall's own tag.
    const C4dNumPanel* panel = PanelOf(wallOp);
    const BTag* height = nullptr;
    for (int i = 0; i < panel->ChildCount(); ++i)
        if (const auto* row = dynamic_cast<const PanTagControl*>(panel->ChildAt(i));
            row && std::string(row->Path().m_text.Text()) == "WallObj(5c1ed0408b2e4e42)->Height(c192119123276a27)")
            height = row->ConnectorC().TagP();
    // Compares tag addresses, not values. A row bound to some other tag that happened to hold the
    // same height would fail.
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
    // The floor's 2D/3D switch is read from its own items, at index 4, while the other four
    // objects take theirs from the drawing tool's depth type.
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
        // The rows are fetched once per object and reused for both modes, so the ids must stay
        // valid while the switch changes.
        ASSERT_NE(c.depthType, nullptr) << c.height;
        const std::vector<Bound> rows = Rows(c.op);
        ASSERT_NE(At(rows, c.height), nullptr) << c.height;
        for (int mode : {0, 1}) {
            *c.depthType->IntM() = mode;
            int own = 0;
            for (const Bound& b : rows) {
                // Keeps the text before the first parenthesis: "WallObj(...)->Height(...)" gives
                // "WallObj".
                const std::string root = b.path.substr(0, b.path.find('('));
                // Bars are put around both the list and the name so that only whole names match.
                // "|NetTool|" is found in "|WallObj|NetTool|CsTool|", while a fragment such as
                // "Tool" is not.
                if (std::string("|").append(c.prefix).append("|").find("|" + root + "|") == std::string::npos) continue;
                // The chain section's rows have conditions of their own.
                if (root == "NetTool" && b.path.find("->Side(") == std::string::npos &&
                    b.path.find("->Width(") == std::string::npos)
                    continue;
                ++own;
                // Only the height or thickness row depends on the switch: disabled at 0, enabled
                // at 1. Any other own row must be enabled in both modes, so a condition attached
                // to the wrong row shows up.
                const bool want = b.path == c.height ? mode == 1 : true;
                EXPECT_EQ(Enabled(c.op, b.id), want) << b.path << " at " << mode;
            }
            // At least three rows must have survived the filters, or the mode check would have
            // proved little.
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
    // Each case names the object, the row's path, the value set and the value expected back.
    // Heights keep -2.5, widths and radii raise -1 to 0, and the arc's angle raises -7 to minus
    // two pi, while the spiral's angle keeps 100.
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
    // Each pair is the value typed and the value kept: 0 and -3 both become 1, and 2 passes
    // unchanged.
    for (const auto& c : {std::pair<int, int>{0, 1}, {-3, 1}, {2, 2}}) {
        ASSERT_TRUE(m_host.SetParameterByUser(floorOp, count->id, GeData(Int32(c.first))));
        // The export comes after the user's change and overwrites the container entry from the
        // panel, so the container must show the limited value and not the typed one. The floor's
        // own item is then checked for the same number.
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
        // Only the first level of the description id is compared, which is enough to pick out the
        // width row.
        if (p.id[0].id != width->id) continue;
        found = true;
        EXPECT_EQ(p.settings.GetFloat(DESC_MIN), 0.0);
        // At this unit the limits are scaled by 0.01. The largest double shrinks and stays finite,
        // and zero stays zero; scaling by 100 instead would overflow to infinity.
        EXPECT_EQ(p.settings.GetFloat(DESC_MAX), 1.7976931348623157e308 * 0.01);
        EXPECT_TRUE(std::isfinite(p.settings.GetFloat(DESC_MAX)));
    }
    // The limit checks sit inside the loop, so without this flag a description lacking the row
    // would pass unnoticed.
    EXPECT_TRUE(found);
}

TEST_F(C4dWallFloorStairRows, AWallsHeightSetInTheAttributeManagerIsOnePanStepAndRebuildsIt)
{
    // Drawn as a user draws it: (0, 0) -> (4, 0), 0.3 wide, 2.5 high.
    ASSERT_TRUE(SetWallOptions(0.3, 2.5));
    BaseObject* op = Draw(kWallCommandId, {{0, 0, 0}, {4, 0, 0}});
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->GetType(), kWallObjId);
    auto* wall = dynamic_cast<WallObj*>(&Bridge(op)->GObjM());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(doc->GetAction(), C4dObject::kMainToolId);
    EXPECT_EQ(doc->GetActiveObject(), op);
    // Length 4 times width 0.3 times height 2.5 gives 3.0.
    EXPECT_NEAR(Volume(m_host.BuildCache(op)), 3.0, 1e-9);
    const std::vector<Bound> rows = Rows(op);
    const Bound* height = At(rows, "WallObj(5c1ed0408b2e4e42)->Height(c192119123276a27)");
    ASSERT_NE(height, nullptr);

    // Step and message counts are taken just before the edit, because drawing the wall may already
    // have added to both. The checks below look only at what lies beyond them.
    BUndo* undo = scene->UndoM();
    const int steps = undo->StepCount();
    const std::size_t sent = m_host.descriptionMessages.size();
    ASSERT_TRUE(m_host.SetParameterByUser(op, height->id, GeData(Float(3.0))));
    ASSERT_EQ(m_host.descriptionMessages.size(), sent + 3);
    // The new messages are checked one by one, so their order matters as well as their number.
    EXPECT_EQ(m_host.descriptionMessages[sent].first, 16);
    EXPECT_EQ(m_host.descriptionMessages[sent + 1].first, 19);
    EXPECT_EQ(m_host.descriptionMessages[sent + 2].first, 31);
    ASSERT_EQ(undo->StepCount(), steps + 1);
    // Steps are indexed from zero, so the old count is the index of the step just added.
    EXPECT_STREQ(undo->StepName(steps), "Pan");
    EXPECT_EQ(static_cast<DblCell*>(wall->TagValueAt(WallObj::kHeight)->Value())->Value(), 3.0);
    // The tool's depth is the wall's height.
    EXPECT_EQ(wall->ToolP()->DepthTagP(), wall->TagValueAt(WallObj::kHeight));
    // Only the height differs from the first build: 4 times 0.3 times 3.0 gives 3.6. This shows
    // that the edit reached the mesh and not just the cell.
    EXPECT_NEAR(Volume(m_host.BuildCache(op)), 3.6, 1e-9);
}

TEST_F(C4dWallFloorStairRows, ALineStairAndAFloorUnderAWallBuildClosedAndReadBackTheirContainers)
{
    // A line stair drawn along (0, 0) -> (3, 0) with its height set to 1.5 in the attribute manager.
    Tag* heightType = g_opt->OptionTag("Stairs", "HeightType");
    ASSERT_NE(heightType, nullptr);
    *heightType->IntDirt() = 1;
    // The option is written before the drawing starts, so it is already in place when the stair is
    // created.
    BaseObject* stairOp = Draw(kLineStairCommandId, {{0, 0, 0}, {3, 0, 0}});
    ASSERT_NE(stairOp, nullptr);
    ASSERT_EQ(stairOp->GetType(), kLineStairObjId);
    auto* stair = dynamic_cast<LineStairObj*>(&Bridge(stairOp)->GObjM());
    ASSERT_TRUE(stair && stair->ToolP());
    const ContNetPnt* points = stair->ToolP()->PointsP();
    // One click per chain point: two clicks must leave exactly two points, the second of them
    // where it was clicked.
    ASSERT_TRUE(points && points->Count() == 2);
    EXPECT_NEAR((points->At(1)->Pos() - Vec3<double>(3, 0, 0)).Length(), 0.0, 1e-12);
    const Bound* stairHeight = nullptr;
    const std::vector<Bound> stairRows = Rows(stairOp);
    stairHeight = At(stairRows, "LineStairObj(96d55c701af44720)->Height(c192119123276a27)");
    ASSERT_NE(stairHeight, nullptr);
    ASSERT_TRUE(m_host.SetParameterByUser(stairOp, stairHeight->id, GeData(Float(1.5))));
    EXPECT_EQ(static_cast<DblCell*>(stair->TagValueAt(LineStairObj::kHeight)->Value())->Value(), 1.5);
    EXPECT_EQ(stair->ToolP()->DepthTagP(), stair->TagValueAt(LineStairObj::kHeight)) << "the tool's depth";
    EXPECT_GT(Volume(m_host.BuildCache(stairOp)), 0.0) << "closed";
    // The typed height holds through the build (the steps follow it).
    EXPECT_EQ(static_cast<DblCell*>(stair->TagValueAt(LineStairObj::kHeight)->Value())->Value(), 1.5);

    // A floor under a wall: closed; "Count" 2 makes twice the slabs of 1.
    BaseObject* wallOp = Add(kWallObjId, "wall");
    ASSERT_NE(SetWall(wallOp), nullptr);
    BaseObject* floorOp = Add(kFloorObjId, "floor", wallOp);
    // Runs after the floor has been added beneath the wall, so the floor already has its place in
    // the tree when it is initialised.
    Bridge(floorOp)->InitGObj(floorOp);
    auto* poly = dynamic_cast<PolygonObject*>(m_host.BuildCache(floorOp));
    ASSERT_NE(poly, nullptr);
    double one = 0;
    ASSERT_TRUE(ClosedWithVolume(*poly, one));
    // The baseline is the mesh at the count a new floor starts with. The doubling checked below
    // holds only if that count is 1.
    const Int32 slabs = poly->GetPolygonCount();
    const std::vector<Bound> floorRows = Rows(floorOp);
    const Bound* count = At(floorRows, FLOOR "->Count(df95f7aa8d070204)");
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(m_host.SetParameterByUser(floorOp, count->id, GeData(Int32(2))));
    // The cache is fetched again because a rebuild may replace the object the earlier pointer
    // referred to.
    poly = dynamic_cast<PolygonObject*>(m_host.BuildCache(floorOp));
    ASSERT_NE(poly, nullptr);
    double two = 0;
    EXPECT_TRUE(ClosedWithVolume(*poly, two));
    EXPECT_EQ(poly->GetPolygonCount(), 2 * slabs);
    // Magnitudes are compared, so the sign the volume gets from the polygons' orientation has no
    // influence.
    EXPECT_NEAR(std::fabs(two), 2 * std::fabs(one), 1e-9);

    // Saved and loaded: each object rebuilds the same mesh, and its container then holds the same
    // entries under the same ids, the hidden rows' too (the wall's chain among them). Not compared:
    // the state of an edit, which a load starts afresh (the chain's point index, a stair's
    // "ForceHeight", which each build sets to whether "Height" changed).
    struct Kept {
        // Pairs of container id and entry text, with one pair for each id of a row that owns
        // several.
        std::vector<std::pair<int, std::string>> entries;
        int hidden = 0;
        std::string mesh;
    };
    // Keyed by object type, which works because the three objects have three different types; two
    // of one type would share a record.
    std::map<int, Kept> saved;
    for (BaseObject* op : {stairOp, wallOp, floorOp}) {
        Kept& k = saved[op->GetType()];
        // The mesh is built before the export, since a build can change cells and the container
        // should hold the state after it. The loaded objects go through the same order.
        k.mesh = Mesh(m_host.BuildCache(op));
        PanelOf(op)->ExportToPanel(op->GetDataInstance());
        for (const Bound& b : Rows(op)) {
            // Rows with a negative id have no container entry to compare.
            if (b.id < 0 || b.path.find("->PointI(") != std::string::npos ||
                b.path.find("->ForceHeight(") != std::string::npos)
                continue;
            for (int i = 0; i < b.count; ++i) k.entries.push_back({b.id + i, Entry(*op->GetDataInstance(), b.id + i)});
            if (HiddenRow(op, b.id)) ++k.hidden;
        }
    }
    const std::vector<Bound> wallRows = Rows(wallOp);
    const Bound* chain = nullptr;
    for (const Bound& b : wallRows)
        if (b.path.find("->Points(") != std::string::npos && HiddenRow(wallOp, b.id)) chain = &b;
    // The pointer refers into wallRows, which therefore has to stay alive and unchanged while
    // chain is used.
    ASSERT_NE(chain, nullptr) << "the wall's chain as a hidden row";
    // The chain's points as the cell's bytes: the block size, one chunk, the chunk.
    const std::string bytes = Entry(*wallOp->GetDataInstance(), chain->id);
    // rfind with position 0 tests the beginning of the text only. Together with the closing brace
    // in the next check it fixes the entry order: memory under 2, then 0, then 1.
    EXPECT_EQ(bytes.rfind("{2:m", 0), 0u) << bytes;
    EXPECT_NE(bytes.find(" 0:i1024 1:i1}"), std::string::npos) << bytes;
    for (Int32 type : {kLineStairObjId, kWallObjId, kFloorObjId}) EXPECT_GT(saved[type].hidden, 0) << type;

    const std::string path = m_home.Dir() + "/objects.c4d";
    ASSERT_TRUE(
        SaveDocument(doc, Filename(String(path.c_str())), SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST, FORMAT_C4DEXPORT));
    BaseDocument* loaded = LoadDocument(Filename(String(path.c_str())), SCENEFILTER_DEFAULT_LOAD, nullptr, nullptr);
    ASSERT_NE(loaded, nullptr);
    InsertBaseDocument(loaded);
    int checked = 0, objects = 0;
    // The walk moves to the next sibling while there is one and goes down only from the last. It
    // reaches the floor because the wall is the last top-level object; any other order would leave
    // the count below three.
    for (BaseObject* op = loaded->GetFirstObject(); op; op = op->GetNext() ? op->GetNext() : op->GetDown()) {
        ASSERT_NE(PanelOf(op), nullptr);
        // An unexpected type would get an empty record here and then fail on the mesh text, which
        // is never empty.
        const Kept& k = saved[op->GetType()];
        EXPECT_EQ(Mesh(m_host.BuildCache(op)), k.mesh) << op->GetType();
        PanelOf(op)->ExportToPanel(op->GetDataInstance());
        for (const auto& [id, value] : k.entries) {
            EXPECT_EQ(Entry(*op->GetDataInstance(), id), value) << op->GetType() << " " << id;
            ++checked;
        }
        ++objects;
        if (!op->GetNext() && !op->GetDown()) break;
    }
    EXPECT_EQ(objects, 3);
    // Makes sure that a good number of entries was really compared, since empty records would let
    // the inner loop pass without a check.
    EXPECT_GT(checked, 30);
}
