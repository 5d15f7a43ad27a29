// The shingles', sphere's, cylinder's and arc section's own panels in the stand-in host: the
// switches' live rows and their rebinding, the connector rows against the list, the sphere's depth
// over its two cells, the conditions and ranges of the primitives, each primitive built closed
// through the attribute manager, and shingles laid on a gable from a library in the test's home
// with a preset saved and deleted from the panel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "core/gx/panel/PanHostControl.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/ObjectViews.h"
#include "core/library/OldLibFile.h"
#include "core/library/Shape3D.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/panel/PanGxControl.h"
#include "core/objects/LibOpt.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/SphObj.h"
#include "core/tools/ArcTool.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "hosts/c4d/tests/TableRecord.h"

namespace {

// Made takes these as the type to allocate, so each must equal the id its object plugin is
// registered under.
constexpr Int32 kCylObjId = 1037407;
constexpr Int32 kSphObjId = 1037408;
constexpr Int32 kArcsecObjId = 1037409;
constexpr Int32 kShinglesObjId = 1038921;

// These are macros and not constants because adjacent literals are joined at compile time: SH
// "->LeftEnabled" BOOLC becomes "ShinglesObj(d80d4c2c85d0f1fa)->LeftEnabled(17d0ca2cda205bee)".
// Row compares the whole text, so a change to any part of a path makes the lookup fail.
#define SH "ShinglesObj(d80d4c2c85d0f1fa)"
#define VIEW "(9f7d0e96324b3c38)"
#define BOOLC "(17d0ca2cda205bee)"
#define DIST "(c192119123276a27)"
#define INTC "(df95f7aa8d070204)"

class C4dShinglesPrimitiveRows : public C4dPluginFixture {
protected:
    C4dObject* Bridge(BaseObject* op) { return C4dWrap::BridgeOf(op); }
    // InitGObj runs explicitly after the insertion, so the tests can use the object and its panel
    // at once. With a parent the object is placed under it, as the shingles are under the gable.
    BaseObject* Made(Int32 type, BaseObject* parent = nullptr)
    {
        BaseObject* op = Add(type, "obj", parent);
        Bridge(op)->InitGObj(op);
        return op;
    }
    // Null when the bridge's panel is of another class. Row accepts that and finds nothing, while
    // Exported and several tests dereference the result directly.
    C4dNumPanel* PanelOf(BaseObject* op) { return dynamic_cast<C4dNumPanel*>(Bridge(op)->PanelM()); }
    template <class T>
    T* Obj(BaseObject* op)
    {
        // The cast is made on the address, so a wrong class gives null instead of throwing
        // std::bad_cast. Most tests assert on the result before using it.
        return dynamic_cast<T*>(&Bridge(op)->GObjM());
    }
    // The top-level row of op's panel on path (its first with a label when label is given).
    const C4dControl* Row(BaseObject* op, const std::string& path, const char* label = nullptr)
    {
        // Only direct children are searched, so a row held inside a switch's case is not found
        // unless it is live in the panel itself. A null label accepts any row on the path, while
        // "" demands an empty label; the two are not interchangeable where several rows share a
        // path.
        const C4dNumPanel* panel = PanelOf(op);
        for (int i = 0; panel && i < panel->ChildCount(); ++i) {
            const auto* row = dynamic_cast<const C4dControl*>(panel->ChildAt(i));
            if (row && path == row->Path().m_text.Text() && (!label || row->Label().Text() == std::string(label)))
                return row;
        }
        return nullptr;
    }
    // A missing row is reported without stopping the test, since a fatal assertion can't be used
    // in a function that returns a value. The -1 then goes on to the caller as the id.
    int Id(BaseObject* op, const std::string& path, const char* label = nullptr)
    {
        const C4dControl* row = Row(op, path, label);
        EXPECT_NE(row, nullptr) << path;
        return row ? row->ItemId() : -1;
    }
    bool Enabled(BaseObject* op, int id) { return Bridge(op)->GetDEnabling(op, DescID(id), GeData(), 0, nullptr); }
    bool Set(BaseObject* op, int id, const GeData& value) { return m_host.SetParameterByUser(op, id, value); }
    // The container is refilled from the object's cells before it is read. The result is therefore
    // what the object kept, after any limiting, and not an echo of the value that was set.
    double Exported(BaseObject* op, int id)
    {
        PanelOf(op)->ExportToPanel(op->GetDataInstance());
        return op->GetDataInstance()->GetFloat(id);
    }
    // Gives -1 for no polygon object, for an empty one and for a mesh that is not closed. As the
    // volume is otherwise made absolute, -1 can't be a real result, and a check for more than 0
    // proves both that something was built and that it is closed.
    static double Volume(BaseObject* cache)
    {
        auto* poly = dynamic_cast<PolygonObject*>(cache);
        double v = 0;
        if (!poly || poly->GetPolygonCount() == 0 || !ClosedWithVolume(*poly, v)) return -1;
        return std::fabs(v);
    }
};

// The live rows after a switch: the panel's children from the switch's first live row on.
struct Live {
    // Both pointers refer to children the panel owns. Either is null when the switch is missing or
    // the child is no PanTagControl, so callers check the pair before use.
    const PanTagControl* enabled;
    const PanTagControl* view;
};
// Finds the nth switch, counting from 0, and takes the two panel children starting at its
// PanelChildI. For a switch whose live rows start at child 7 it returns children 7 and 8. An index
// below 0 or without a second child after it gives the null pair.
Live LiveRows(const ObjPanel& panel, int nth)
{
    for (int i = 0, seen = 0; i < panel.ChildCount(); ++i) {
        const auto* sw = dynamic_cast<const ObjPanelSwitch*>(panel.ChildAt(i));
        // The counter moves only on switches, because the null test ends the expression first. For
        // nth 1 the first switch compares 0 with 1 and is passed over, and the second compares 1
        // with 1 and is taken.
        if (!sw || seen++ != nth) continue;
        const int at = sw->PanelChildI();
        if (at < 0 || at + 1 >= panel.ChildCount()) break;
        return {dynamic_cast<const PanTagControl*>(panel.ChildAt(at)),
                dynamic_cast<const PanTagControl*>(panel.ChildAt(at + 1))};
    }
    return {nullptr, nullptr};
}
// Counts switches as LiveRows does, so the same n names the same switch in both. It returns null
// past the last one, and the callers use the result unchecked.
const ObjPanelSwitch* SwitchAt(const ObjPanel& panel, int nth)
{
    for (int i = 0, seen = 0; i < panel.ChildCount(); ++i)
        if (const auto* sw = dynamic_cast<const ObjPanelSwitch*>(panel.ChildAt(i)); sw && seen++ == nth) return sw;
    return nullptr;
}

// A check box's value as the host stores it.
GeData BoolData(bool on)
{
    BaseContainer bc;
    bc.SetBool(1, on);
    // The pointer leads into the local container, so the value must be copied out by the return
    // before the container is destroyed.
    return *bc.GetDataPointer(1);
}

// Returns a reference into the cell, used for reading and for writing. A write here goes past the
// host and the panel, which lets a test set up a state without the code it is checking. The tag
// must hold a BoolCell, or the cast gives null and is dereferenced.
bool& On(ShinglesObj& obj, int tag) { return dynamic_cast<BoolCell*>(obj.TagValueAt(tag)->Value())->ValueM(); }

// A closed box of six quads over the unit frame (a library shape of reference size size) of a
// shingle kind, written into the shingle folder dir of the library.
bool SaveShingle(const std::string& dir, const char* name, int kind, const Vec3<double>& size)
{
    // Creating a folder that already exists is no error, so several shingles can be saved into the
    // same one.
    std::filesystem::create_directories(dir);
    C4dElements elements;
    Shape3D shape(elements, LIB_SHINGLE);
    // Corner k takes its x, y and z from bits 0, 1 and 2 of k. Corner 5, binary 101, is thus (1,
    // 0, 1).
    int id[8];
    for (int k = 0; k < 8; ++k)
        id[k] = shape.m_mesh.pnts.AddPoint(Vec3<double>(k & 1 ? 1 : 0, k & 2 ? 1 : 0, k & 4 ? 1 : 0), 8);
    // The loops are wound alike: each edge is run once in each direction by its two faces. Edge
    // 0-1 is run from 1 to 0 by the first face and from 0 to 1 by the third. Reordering a single
    // face would break this.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        DynamicArray<int> chain;
        for (int k : f) chain.Add(id[k], 4);
        if (!shape.m_mesh.AddPol(chain, 4)) return false;
    }
    // The mesh stays in the unit frame and the real measure is kept apart in the size. Scaling the
    // points as well would count it twice.
    shape.m_size = size;
    shape.m_variant = kind;
    // The box is computed from the mesh, so this has to follow the points and faces.
    shape.m_mesh.CalcBoxPrecise(shape.m_box);
    // The shape was built in memory and not read from a file, so its loaded mark is set by hand
    // before it is saved.
    shape.m_loaded = true;
    return shape.SaveFile((dir + "/" + name).c_str());
}

// A gable over [0, 4] x [0, 2], its ridge along x at y 1 and height 1, closed and outward.
PolygonObject* NewGable(BaseDocument* doc)
{
    // Points 0 to 3 are the footprint at height 0; 4 and 5 are the ridge's ends at x 0 and x 4.
    const Vector p[6] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 1, 1}, {4, 1, 1}};
    // The bottom, the two slopes and then the two gable ends. A triangle repeats its last index,
    // as Cinema 4D stores triangles, and the flip below relies on that to tell it from a quad.
    const CPolygon faces[5] = {{0, 3, 2, 1}, {0, 1, 5, 4}, {2, 3, 4, 5}, {0, 4, 3, 3}, {1, 2, 5, 5}};
    PolygonObject* poly = PolygonObject::Alloc(6, 5);
    for (int i = 0; i < 6; ++i) poly->GetPointW()[i] = p[i];
    for (int f = 0; f < 5; ++f) poly->GetPolygonW()[f] = faces[f];
    double v = 0;
    if (!ClosedWithVolume(*poly, v)) return nullptr;
    // The sign of the volume tells which way the faces look; a negative one means all of them must
    // be turned.
    if (v < 0)
        for (int f = 0; f < 5; ++f) {
            CPolygon& c = poly->GetPolygonW()[f];
            // A quad a, b, c, d becomes a, d, c, b. A triangle must keep its last two indices
            // equal, so {0, 4, 3, 3} becomes {0, 3, 4, 4}; the quad's rule would give {0, 3, 3, 4}
            // and lose that form.
            c = c.c == c.d ? CPolygon{c.a, c.c, c.b, c.b} : CPolygon{c.a, c.d, c.c, c.b};
        }
    poly->SetName(String("gable"));
    // From here on the document owns the gable, and the returned pointer is only for use as a
    // parent.
    doc->InsertObject(poly, nullptr, nullptr);
    return poly;
}

}  // namespace

TEST_F(C4dShinglesPrimitiveRows, SwitchesShowTheirFirstCaseAndRebindToTheChosenCasesPathsIdsAndConditions)
{
    BaseObject* op = Made(kShinglesObjId);
    ShinglesObj* obj = Obj<ShinglesObj>(op);
    ASSERT_NE(obj, nullptr);
    const C4dNumPanel& panel = *PanelOf(op);
    const struct {
        // The index of a case in this table must equal the position of its switch among the
        // panel's switches, because n selects both. The last one goes to case 2, so a switch with
        // more than two cases is covered too.
        const char* first[2];  // the case 0 rows' paths
        int firstEnabledTag;
        const char* switchPath;
        int switchTag;
        int value;
        const char* chosen[2];
        int enabledTag;
    } cases[] = {
        {{SH "->LeftEnabled" BOOLC, SH "->LeftShapeLib" VIEW},
         ShinglesObj::kLeftEnabled,
         SH "->LeftRightSwitch" INTC,
         ShinglesObj::kLeftRightSwitch,
         1,
         {SH "->RightEnabled" BOOLC, SH "->RightShapeLib" VIEW},
         ShinglesObj::kRightEnabled},
        {{SH "->SlopeEnabled" BOOLC, SH "->SlopeShapeLib" VIEW},
         ShinglesObj::kSlopeEnabled,
         SH "->SlopeSwitch" INTC,
         ShinglesObj::kSlopeSwitch,
         1,
         {SH "->SlopeEndEnabled" BOOLC, SH "->SlopeEndShapeLib" VIEW},
         ShinglesObj::kSlopeEndEnabled},
        {{SH "->TopEnabled" BOOLC, SH "->TopShapeLib" VIEW},
         ShinglesObj::kTopEnabled,
         SH "->TopSwitch" INTC,
         ShinglesObj::kTopSwitch,
         2,
         {SH "->TopEndEnabled" BOOLC, SH "->TopEndShapeLib" VIEW},
         ShinglesObj::kTopEndEnabled},
    };
    for (int n = 0; n < 3; ++n) {
        const auto& c = cases[n];
        Live live = LiveRows(panel, n);
        ASSERT_TRUE(live.enabled && live.view) << n;
        EXPECT_STREQ(live.enabled->Path().m_text.Text(), c.first[0]);
        EXPECT_STREQ(live.view->Path().m_text.Text(), c.first[1]);
        // The ids are kept as numbers before the switch is set, because the live rows change
        // afterwards and the old ids are needed for the comparisons further down.
        const int firstIds[2] = {live.enabled->ItemId(), live.view->ItemId()};
        EXPECT_TRUE(InTable(firstIds[0], c.first[0])) << c.first[0];
        EXPECT_TRUE(live.view->ConditionC() != nullptr);

        // The switch set through its enumeration: the live rows take the chosen case's rows.
        const int enumId = Id(op, c.switchPath, "");
        ASSERT_TRUE(Set(op, enumId, GeData(Int32(c.value))));
        EXPECT_EQ(obj->TagValueAt(c.switchTag)->Int(), c.value);
        // The rows are fetched anew, since setting the switch replaces what the live places show.
        live = LiveRows(panel, n);
        ASSERT_TRUE(live.enabled && live.view) << n;
        EXPECT_STREQ(live.enabled->Path().m_text.Text(), c.chosen[0]);
        EXPECT_STREQ(live.view->Path().m_text.Text(), c.chosen[1]);
        // The path alone could be right while the row still edits the old cell. Comparing the
        // connector's tag by address proves the row is bound to this object's own cell for the
        // chosen kind.
        EXPECT_EQ(live.enabled->ConnectorC().TagP(), obj->TagValueAt(c.enabledTag));
        const ObjPanelCase* chosen = SwitchAt(panel, n)->CaseAt(c.value);
        // Rows of different cases have different ids, and the live rows take over the chosen
        // case's. The host therefore never sees one id stand for two kinds.
        EXPECT_EQ(live.enabled->ItemId(), chosen->ControlAt(0)->ItemId());
        EXPECT_EQ(live.view->ItemId(), chosen->ControlAt(1)->ItemId());
        EXPECT_NE(live.enabled->ItemId(), firstIds[0]);
        EXPECT_NE(live.view->ItemId(), firstIds[1]);
        EXPECT_STREQ(live.view->Label().Text(), chosen->ControlAt(1)->Label().Text());

        // Its browser follows the chosen kind's switch, set in the attribute manager.
        On(*obj, c.enabledTag) = false;
        EXPECT_FALSE(Enabled(op, live.view->ItemId())) << n;
        // The kind is switched off in the cell and on again through the live row's id, so the cell
        // can only turn true if that id reaches the chosen kind.
        ASSERT_TRUE(Set(op, live.enabled->ItemId(), BoolData(true)));
        EXPECT_TRUE(On(*obj, c.enabledTag)) << n;
        EXPECT_TRUE(Enabled(op, live.view->ItemId())) << n;
        // The first case's ids are no row's now (its rows inside the switch are never found): the
        // query answers true for them although their kind is off.
        On(*obj, c.firstEnabledTag) = false;
        EXPECT_TRUE(PanelOf(op)->CalculateEnabled(firstIds[1])) << n;
    }
    // The template's case rows never take an id.
    const ObjPanel& tmpl = *ShinglesObj_GetNumPanel();
    for (int n = 0; n < 3; ++n)
        for (int c = 0; c < SwitchAt(tmpl, n)->CaseCount(); ++c)
            for (int k = 0; k < 2; ++k) EXPECT_EQ(SwitchAt(tmpl, n)->CaseAt(c)->ControlAt(k)->ItemId(), -1);
}

namespace {

// The library's shingle folder "a" with two connectors and a plain shingle, each of kind and size.
class C4dShinglesLibrary : public C4dShinglesPrimitiveRows {
protected:
    void SetUp() override
    {
        // The base set-up must run first, as the library used in the next lines is expected to
        // exist by then.
        C4dShinglesPrimitiveRows::SetUp();
        ASSERT_NE(g_lib.Obj(), nullptr);
        const std::string root = g_lib->m_root.Text();
        // The shingle path already includes folder "a", while the preset path stops above "p", so
        // the tests add "/p" themselves.
        shingles = root + "/" + libDesc[ShinglesObj::kShingleLib].folder + "/a";
        presets = root + "/" + libDesc[ShinglesObj::kPresetLibType].folder;
        ext = libDesc[ShinglesObj::kShingleLib].ext;
        // The preset folder starts empty. It must exist beforehand so that the preset test can
        // select it as the place to save.
        std::filesystem::create_directories(presets + "/p");
        // Kind 10 is the connector and kind 0 the plain shingle. All are 0.5 by 0.4 by 0.02, so
        // they differ only in name and kind.
        for (const auto& [name, kind] : {std::pair<const char*, int>{"c1", 10}, {"c2", 10}, {"regular", 0}})
            ASSERT_TRUE(SaveShingle(shingles, (name + ext).c_str(), kind, Vec3<double>(0.5, 0.4, 0.02))) << name;
    }
    // view's choice: folder "a" and the file name (the extension added).
    void Pick(ShinglesObj& obj, int view, const char* name)
    {
        LibView* v = obj.ViewP(view);
        ASSERT_NE(v, nullptr);
        // The order matters: the view is refreshed to list the folders on disk, then the folder is
        // chosen, then a file within it.
        v->Refresh();
        v->ChangeDir("a");
        v->ChangeFile((name + ext).c_str());
        // A failed assertion here leaves only this helper and not the calling test, which carries
        // on with the wrong choice but is marked as failed.
        ASSERT_STREQ(v->OptP()->FileName(), (name + ext).c_str());
    }

    std::string shingles, presets, ext;
};

}  // namespace

TEST_F(C4dShinglesLibrary, ConnectorRowsFollowTheSelectedEntryAndDeleteRemovesOnlyAListedOne)
{
    BaseObject* op = Made(kShinglesObjId);
    ShinglesObj* obj = Obj<ShinglesObj>(op);
    ASSERT_NE(obj, nullptr);
    // The preview row has no path of its own and is found by its label. Its visibility condition
    // belongs to the view inside the control, so it is asked directly and not through the host's
    // enabling query.
    const auto* preview = dynamic_cast<const PanGxControl*>(Row(op, "", "$small"));
    ASSERT_TRUE(preview && preview->ViewCount() == 1 && preview->ViewC(0)->m_condition.Obj());
    const int combo = Id(op, SH "->ConnectorListAct" INTC);
    // "Add" and "Delete" share the bare object path, so only the label tells them apart.
    const int add = Id(op, SH, "Add");
    const int del = Id(op, SH, "Delete");
    const int library = Id(op, SH "->ConnectorShapeLib" VIEW);
    Tag* act = obj->TagValueAt(ShinglesObj::kConnectorListAct);
    // Preview, "Delete" and the connector's browser depend on a valid selection and change
    // together. The list and "Add" must stay usable in each state, or an empty list could never be
    // filled.
    const auto expect = [&](bool on, const char* when) {
        EXPECT_EQ(preview->ViewC(0)->m_condition->Condition(*PanelOf(op)), on) << when;
        EXPECT_EQ(Enabled(op, del), on) << when;
        EXPECT_EQ(Enabled(op, library), on) << when;
        EXPECT_TRUE(Enabled(op, combo)) << when;
        EXPECT_TRUE(Enabled(op, add)) << when;
    };

    *act->IntM() = 0;
    ASSERT_EQ(obj->ConnectorsP()->Count(), 0);
    expect(false, "act 0 of none");
    // "Add" without a chosen file adds nothing.
    ASSERT_TRUE(m_host.PressButtonByUser(op, add));
    EXPECT_EQ(obj->ConnectorsP()->Count(), 0);

    Pick(*obj, ShinglesObj::kConnectorShapeLib, "c1");
    ASSERT_TRUE(m_host.PressButtonByUser(op, add));
    Pick(*obj, ShinglesObj::kConnectorShapeLib, "c2");
    ASSERT_TRUE(m_host.PressButtonByUser(op, add));
    ASSERT_EQ(obj->ConnectorsP()->Count(), 2);
    EXPECT_EQ(act->Int(), 1);
    expect(true, "act 1 of 2");
    // Deleting entry 1 of 2 leaves one entry with the index still at 1. Valid indices are then
    // only 0, so the dependent rows go off until another entry is chosen or added.
    ASSERT_TRUE(m_host.PressButtonByUser(op, del));
    EXPECT_EQ(obj->ConnectorsP()->Count(), 1);
    EXPECT_EQ(act->Int(), 1) << "the index stays";
    expect(false, "act 1 of 1");

    // The browser still has "c2" chosen, so pressing "Add" again is enough to return to two
    // entries.
    ASSERT_TRUE(m_host.PressButtonByUser(op, add));
    ASSERT_EQ(obj->ConnectorsP()->Count(), 2);
    // Indices from the container: below the list they read -1, above it the last entry.
    const struct {
        Int32 set;
        int act;
    } imports[] = {{-1, -1}, {std::numeric_limits<Int32>::min(), -1}, {2, 1}, {std::numeric_limits<Int32>::max(), 1}};
    for (const auto& i : imports) {
        ASSERT_TRUE(Set(op, combo, GeData(i.set)));
        EXPECT_EQ(act->Int(), i.act) << i.set;
        expect(i.act >= 0, "imported");
    }
    // An index outside the list however it came (a stored object, a script): nothing enabled and
    // "Delete" removes nothing.
    for (const int bad : {-1, 2, -7, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        *act->IntM() = bad;
        expect(false, "act outside the list");
        ASSERT_TRUE(m_host.PressButtonByUser(op, del));
        EXPECT_EQ(obj->ConnectorsP()->Count(), 2) << bad;
        EXPECT_EQ(act->Int(), bad);
    }
    // Ends on a valid index to show that the bad ones left no lasting state behind.
    ASSERT_TRUE(Set(op, combo, GeData(Int32(0))));
    expect(true, "act 0 of 2");
}

TEST_F(C4dShinglesPrimitiveRows, ThePrimitivesConditionsFollowTheirCellsAndTheSpheresDepthReadsTheToolsLink)
{
    BaseObject* sphOp = Made(kSphObjId);
    BaseObject* cylOp = Made(kCylObjId);
    BaseObject* arcOp = Made(kArcsecObjId);
    SphObj* sph = Obj<SphObj>(sphOp);
    ASSERT_TRUE(sph && sph->ToolP());
    CircTool& tool = *sph->ToolP();

    // "Depth": 3D and a linked length other than 0; the tags are read by index.
    const int depth = Id(sphOp, "CircTool(162b9400784276bc)->SizeZ" DIST);
    Tag* type = tool.TagValueAt(CsTool::kDepthType);
    Tag* sizeZ = tool.TagValueAt(CircTool::kSizeZ);
    ASSERT_TRUE(type && sizeZ);
    EXPECT_EQ(type->Int(), -1) << "the sphere leaves the tool's depth type at its start";
    EXPECT_EQ(tool.DepthTagP(), nullptr) << "nor does it link a depth";
    EXPECT_FALSE(Enabled(sphOp, depth));
    *type->IntM() = 1;
    EXPECT_FALSE(Enabled(sphOp, depth)) << "3D without a link";
    // The depth is reached through a link to a tag. The row is enabled only when the type is 1, a
    // link exists and the linked length is not 0, and each step here changes one of these three.
    tool.SetDepth(*sizeZ);
    dynamic_cast<DblCell*>(sizeZ->Value())->ValueM() = 0.0;
    EXPECT_FALSE(Enabled(sphOp, depth)) << "linked 0";
    dynamic_cast<DblCell*>(sizeZ->Value())->ValueM() = 2.0;
    EXPECT_TRUE(Enabled(sphOp, depth)) << "linked 2";
    *type->IntM() = -1;
    EXPECT_FALSE(Enabled(sphOp, depth)) << "the link is not followed outside 3D";
    *type->IntM() = 0;
    EXPECT_FALSE(Enabled(sphOp, depth));
    // A link to a tag of another class answers false.
    *type->IntM() = 1;
    // The sides are an integer cell, so reading them as a length must fail quietly instead of
    // using a null cast.
    tool.SetDepth(*sph->TagValueAt(SphObj::kSides));
    EXPECT_FALSE(Enabled(sphOp, depth)) << "linked to an integer";
    // Restoring the length link brings the row back, which shows that the wrong link was the only
    // cause.
    tool.SetDepth(*sizeZ);
    EXPECT_TRUE(Enabled(sphOp, depth));

    // "Radius B" of the sphere and the cylinder only for "Elliptic".
    for (BaseObject* op : {sphOp, cylOp}) {
        const int mode = Id(op, "CircTool(162b9400784276bc)->Mode(c8c194bbfbf7aeb6)");
        const int radiusB = Id(op, "CircTool(162b9400784276bc)->Size(349eed6e7eb7f77)->RadiusB" DIST);
        // Value 3 is "Elliptic"; the other three modes use a single radius.
        for (int m : {0, 1, 2, 3}) {
            ASSERT_TRUE(Set(op, mode, GeData(Int32(m))));
            EXPECT_EQ(Enabled(op, radiusB), m == 3) << m;
        }
        ASSERT_TRUE(Set(op, mode, GeData(Int32(0))));
    }
    // The cylinder's "Offset" only for the tube; the arc section's "Inverted Radius" only inverted.
    const int prim = Id(cylOp, "CylObj(908ea25129880c54)->Prim(9f07a31c18dca810)");
    const int offset = Id(cylOp, "CylObj(908ea25129880c54)->Offset" DIST);
    for (int p : {0, 1, 2}) {
        ASSERT_TRUE(Set(cylOp, prim, GeData(Int32(p))));
        EXPECT_EQ(Enabled(cylOp, offset), p == 2) << p;
        EXPECT_TRUE(Enabled(cylOp, Id(cylOp, "CylObj(908ea25129880c54)->Sides" INTC)));
    }
    const int invert = Id(arcOp, "ArcsecObj(a57520ea283fe008)->Invert" INTC);
    const int invRad = Id(arcOp, "ArcsecObj(a57520ea283fe008)->InvRad" DIST);
    // Returning to 0 at the end shows that the row is switched off again and not only on. The
    // value is sent as a check box's bool although the path ends like the integer "Sides".
    for (int i : {0, 1, 0}) {
        ASSERT_TRUE(Set(arcOp, invert, BoolData(i != 0)));
        EXPECT_EQ(Enabled(arcOp, invRad), i != 0) << i;
    }
}

TEST_F(C4dShinglesPrimitiveRows, RangesHoldThroughTheContainer)
{
    BaseObject* sphOp = Made(kSphObjId);
    BaseObject* cylOp = Made(kCylObjId);
    BaseObject* arcOp = Made(kArcsecObjId);
    BaseObject* shOp = Made(kShinglesObjId);
    constexpr double kLargest = std::numeric_limits<double>::max();
    // Lengths that can't be negative go from -1 to 0. DriftX is held to 0 to 1, so 1.5 becomes 1
    // and -0.5 becomes 0. OverlayX and InnerOffset have no such limit, and their negative values
    // must come through unchanged.
    const struct {
        BaseObject* op;
        const char* path;
        double set, want;
    } reals[] = {
        {arcOp, "ArcsecObj(a57520ea283fe008)->InvRad" DIST, -1.0, 0.0},
        {arcOp, "ArcsecObj(a57520ea283fe008)->InvRad" DIST, 0.25, 0.25},
        {arcOp, "ArcsecObj(a57520ea283fe008)->InvRad" DIST, kLargest, kLargest},
        {cylOp, "CylObj(908ea25129880c54)->Offset" DIST, -1.0, 0.0},
        {sphOp, "CircTool(162b9400784276bc)->SizeZ" DIST, -1.0, 0.0},
        {sphOp, "CircTool(162b9400784276bc)->Size(349eed6e7eb7f77)->RadiusA" DIST, -1.0, 0.0},
        {shOp, SH "->Param(bf89f0a188b04baa)->DriftX(8a5ac86916b5e1e4)", 1.5, 1.0},
        {shOp, SH "->Param(bf89f0a188b04baa)->DriftX(8a5ac86916b5e1e4)", -0.5, 0.0},
        {shOp, SH "->Param(bf89f0a188b04baa)->DriftX(8a5ac86916b5e1e4)", 0.3, 0.3},
        {shOp, SH "->Param(bf89f0a188b04baa)->OverlayX" DIST, -2.5, -2.5},
        {shOp, SH "->Param(bf89f0a188b04baa)->InnerOffset" DIST, -kLargest, -kLargest},
    };
    for (const auto& r : reals) {
        const int id = Id(r.op, r.path);
        ASSERT_TRUE(Set(r.op, id, GeData(Float(r.set)))) << r.path;
        // Exact equality is intended: a value within range is passed on unaltered and a limited
        // one is the limit itself.
        EXPECT_EQ(Exported(r.op, id), r.want) << r.path << " " << r.set;
        // The second export would reveal an export that changes the cell it reads.
        EXPECT_EQ(Exported(r.op, id), r.want) << r.path << " " << r.set << ", exported again";
    }
    for (BaseObject* op : {sphOp, cylOp, arcOp}) {
        const std::string root = op == sphOp   ? "SphObj(95664c097e842c9c)"
                                 : op == cylOp ? "CylObj(908ea25129880c54)"
                                               : "ArcsecObj(a57520ea283fe008)";
        const int sides = Id(op, root + "->Sides" INTC);
        // The smallest count is 1, so 0 and -5 both give 1, while 24 is kept.
        for (const auto& [set, want] : {std::pair<int, int>{0, 1}, {-5, 1}, {24, 24}}) {
            ASSERT_TRUE(Set(op, sides, GeData(Int32(set))));
            PanelOf(op)->ExportToPanel(op->GetDataInstance());
            EXPECT_EQ(op->GetDataInstance()->GetInt32(sides), want) << root << " " << set;
        }
    }
}

TEST_F(C4dShinglesPrimitiveRows, ASphereATubeWithAnOffsetAndAnInvertedArcSectionBuildClosed)
{
    // Each tool as a drawn object's: past its first click.
    const auto drawn = [&](BaseObject* op, CsTool* tool) {
        // A fatal assertion is not possible in a lambda that returns a value, so the null case is
        // reported and then stepped around.
        EXPECT_NE(tool, nullptr);
        if (tool) *tool->TagValueAt(CsTool::kPhase)->IntM() = 1;
        return op;
    };
    // The sphere: radius 1, 16 sides.
    BaseObject* sphOp = Made(kSphObjId);
    drawn(sphOp, Obj<SphObj>(sphOp)->ToolP());
    ASSERT_TRUE(
        Set(sphOp, Id(sphOp, "CircTool(162b9400784276bc)->Size(349eed6e7eb7f77)->RadiusA" DIST), GeData(Float(1.0))));
    ASSERT_TRUE(Set(sphOp, Id(sphOp, "SphObj(95664c097e842c9c)->Sides" INTC), GeData(Int32(16))));
    const double sphere = Volume(m_host.BuildCache(sphOp));
    // The flat faces lie within the round sphere, so the volume must stay below 4.19, with a
    // little room for rounding. The lower bound of about 3.35 rules out an open mesh, which gives
    // -1, and a badly shrunken one.
    EXPECT_GT(sphere, 0.8 * 4.0 / 3.0 * M_PI) << "closed, near the round sphere";
    EXPECT_LT(sphere, 4.0 / 3.0 * M_PI + 1e-9);

    // The cylinder of radius 1, 3D and 2 high, then switched to "Tube" with an offset.
    BaseObject* cylOp = Made(kCylObjId);
    drawn(cylOp, Obj<CylObj>(cylOp)->ToolP());
    const std::string circ = "CircTool(162b9400784276bc)";
    ASSERT_TRUE(Set(cylOp, Id(cylOp, circ + "->Size(349eed6e7eb7f77)->RadiusA" DIST), GeData(Float(1.0))));
    ASSERT_TRUE(Set(cylOp, Id(cylOp, "CsTool(b7ac79c6e1e21463)->DepthType(9296da6965713ad5)"), GeData(Int32(1))));
    ASSERT_TRUE(Set(cylOp, Id(cylOp, "CsTool(b7ac79c6e1e21463)->Depth" DIST), GeData(Float(2.0))));
    const double full = Volume(m_host.BuildCache(cylOp));
    // The round cylinder would have 6.28; flat sides take a little off, so 90 percent is asked
    // for.
    EXPECT_GT(full, 0.9 * 2.0 * M_PI) << "closed";
    ASSERT_TRUE(Set(cylOp, Id(cylOp, "CylObj(908ea25129880c54)->Prim(9f07a31c18dca810)"), GeData(Int32(2))));
    ASSERT_TRUE(Set(cylOp, Id(cylOp, "CylObj(908ea25129880c54)->Offset" DIST), GeData(Float(0.25))));
    EXPECT_EQ(Obj<CylObj>(cylOp)->OffsetValue(), 0.25);
    const double tube = Volume(m_host.BuildCache(cylOp));
    // This check is needed beside the next one, because the -1 of an open mesh would also be less
    // than the full cylinder.
    EXPECT_GT(tube, 0.0) << "closed";
    EXPECT_LT(tube, full);

    // The arc section: radius 2 over a quarter turn, 1 deep, then inverted with a radius.
    BaseObject* arcOp = Made(kArcsecObjId);
    drawn(arcOp, Obj<ArcsecObj>(arcOp)->ToolP());
    const std::string arc = "ArcTool(2211fb2c6da7b762)->Size(e03705ad3574711c)";
    ASSERT_TRUE(Set(arcOp, Id(arcOp, arc + "->Radius" DIST), GeData(Float(2.0))));
    // The angle is given in radians.
    ASSERT_TRUE(Set(arcOp, Id(arcOp, arc + "->Angle(8a5ac86916b5e1e4)"), GeData(Float(M_PI / 2))));
    ASSERT_TRUE(Set(arcOp, Id(arcOp, "CsTool(b7ac79c6e1e21463)->DepthType(9296da6965713ad5)"), GeData(Int32(1))));
    ASSERT_TRUE(Set(arcOp, Id(arcOp, "ArcTool(2211fb2c6da7b762)->Depth" DIST), GeData(Float(1.0))));
    const double plain = Volume(m_host.BuildCache(arcOp));
    EXPECT_GT(plain, 0.0) << "closed";
    ASSERT_TRUE(Set(arcOp, Id(arcOp, "ArcsecObj(a57520ea283fe008)->Invert" INTC), BoolData(true)));
    ASSERT_TRUE(Set(arcOp, Id(arcOp, "ArcsecObj(a57520ea283fe008)->InvRad" DIST), GeData(Float(0.5))));
    const double inverted = Volume(m_host.BuildCache(arcOp));
    EXPECT_GT(inverted, 0.0) << "closed";
    // Inequality alone would also hold for a failed build, so it counts only together with the
    // check for closedness above it.
    EXPECT_NE(inverted, plain);
}

TEST_F(C4dShinglesLibrary, ShinglesOnAGableBuildClosedAndAPresetIsSavedAndDeletedFromThePanel)
{
    PolygonObject* gable = NewGable(doc);
    ASSERT_NE(gable, nullptr);
    // Made as a child of the gable, which is the roof the shingles are laid on.
    BaseObject* op = Made(kShinglesObjId, gable);
    ShinglesObj* obj = Obj<ShinglesObj>(op);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(Volume(m_host.BuildCache(op)), -1) << "no shapes: nothing built";

    // The plain shingle chosen in its browser and switched on in the attribute manager.
    Pick(*obj, ShinglesObj::kShingleShapeLib, "regular");
    // Choosing a file is not enough; the kind's own switch has to be on as well before its
    // shingles are built.
    ASSERT_TRUE(Set(op, Id(op, SH "->ShingleEnabled" BOOLC), BoolData(true)));
    // The document's objects known to the scene, as the main tool keeps them: the roof's wrap.
    scene->SyncAll();
    const double covered = Volume(m_host.BuildCache(op));
    EXPECT_GT(covered, 0.0) << "closed shingles";

    // "Save Preset" with a typed name writes the preset into the selected preset folder.
    LibView* presetView = obj->ViewP(ShinglesObj::kPresetLib);
    ASSERT_NE(presetView, nullptr);
    presetView->Refresh();
    presetView->ChangeDir("p");
    ASSERT_STREQ(LibOptText(*presetView->OptP(), LibOpt::kDir), "p");
    const std::string file = presets + "/p/mine" + libDesc[ShinglesObj::kPresetLibType].ext;
    using Step = C4dHost::DialogStep;
    // The script is queued before the button is pressed, since the dialog opens and is answered
    // within that press.
    m_host.dialogScripts.push_back({{Step::kSetText, 5002, String("mine")}, {Step::kPress, 1, String()}});
    ASSERT_TRUE(m_host.PressButtonByUser(op, Id(op, SH, "Save Preset")));
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_FALSE(obj->m_presetModified);
    // The host rebuilds the pressed object: the saved preset is what it shows.
    EXPECT_NEAR(Volume(m_host.BuildCache(op)), covered, 1e-12);
    EXPECT_STREQ(presetView->OptP()->FileName(),
                 ("mine" + std::string(libDesc[ShinglesObj::kPresetLibType].ext)).c_str());

    // "New Preset": every kind off, nothing built.
    ASSERT_TRUE(m_host.PressButtonByUser(op, Id(op, SH, "New Preset")));
    EXPECT_FALSE(On(*obj, ShinglesObj::kShingleEnabled));
    EXPECT_FALSE(Enabled(op, Id(op, SH "->ShingleShapeLib" VIEW)));
    EXPECT_EQ(Volume(m_host.BuildCache(op)), -1);

    // "Delete Preset" removes the selected file, and nothing else of the library.
    presetView->Refresh();
    // "Delete Preset" works on the browser's selection, so the saved file is chosen again after
    // "New Preset".
    presetView->ChangeFile(("mine" + std::string(libDesc[ShinglesObj::kPresetLibType].ext)).c_str());
    ASSERT_TRUE(m_host.PressButtonByUser(op, Id(op, SH, "Delete Preset")));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The folder and a shingle file are checked as well, so a deletion that reaches too far is
    // noticed.
    EXPECT_TRUE(std::filesystem::exists(presets + "/p"));
    EXPECT_TRUE(std::filesystem::exists(shingles + "/regular" + ext));
}

TEST_F(C4dShinglesPrimitiveRows, ASwitchedShinglesObjectSavedAndLoadedShowsTheCaseItsValueNames)
{
    BaseObject* op = Made(kShinglesObjId);
    ShinglesObj* obj = Obj<ShinglesObj>(op);
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(Set(op, Id(op, SH "->LeftRightSwitch" INTC, ""), GeData(Int32(1))));
    const Live live = LiveRows(*PanelOf(op), 0);
    ASSERT_TRUE(live.enabled && live.view);
    ASSERT_STREQ(live.enabled->Path().m_text.Text(), SH "->RightEnabled" BOOLC);
    const int rightId = live.enabled->ItemId();
    ASSERT_TRUE(Set(op, rightId, BoolData(true)));
    ASSERT_TRUE(On(*obj, ShinglesObj::kRightEnabled));
    // The left kind staying off proves that the live row wrote to the right one and not to the
    // cell it showed before the switch.
    EXPECT_FALSE(On(*obj, ShinglesObj::kLeftEnabled));

    const std::string path = m_home.Dir() + "/shingles.c4d";
    ASSERT_TRUE(
        SaveDocument(doc, Filename(String(path.c_str())), SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST, FORMAT_C4DEXPORT));
    BaseDocument* loaded = LoadDocument(Filename(String(path.c_str())), SCENEFILTER_DEFAULT_LOAD, nullptr, nullptr);
    ASSERT_NE(loaded, nullptr);
    // The loaded document is handed to the host's document list, which keeps it from here on.
    InsertBaseDocument(loaded);
    // The saved document holds just the one object, so the first is the shingles object.
    BaseObject* back = loaded->GetFirstObject();
    ASSERT_NE(back, nullptr);
    ShinglesObj* again = Obj<ShinglesObj>(back);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->TagValueAt(ShinglesObj::kLeftRightSwitch)->Int(), 1);
    EXPECT_TRUE(On(*again, ShinglesObj::kRightEnabled));
    EXPECT_FALSE(On(*again, ShinglesObj::kLeftEnabled));
    // The live rows edit the right-hand shingle under its ids, and the container agrees.
    const Live shown = LiveRows(*PanelOf(back), 0);
    ASSERT_TRUE(shown.enabled && shown.view);
    EXPECT_STREQ(shown.enabled->Path().m_text.Text(), SH "->RightEnabled" BOOLC);
    EXPECT_EQ(shown.enabled->ConnectorC().TagP(), again->TagValueAt(ShinglesObj::kRightEnabled));
    // The container is keyed by these ids. If loading gave the live row another id, the stored
    // value would be looked up under the wrong key.
    EXPECT_EQ(shown.enabled->ItemId(), rightId);
    PanelOf(back)->ExportToPanel(back->GetDataInstance());
    EXPECT_TRUE(back->GetDataInstance()->GetBool(rightId, false));
}
