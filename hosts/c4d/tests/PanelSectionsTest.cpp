// The build's panel frame and sections in the stand-in host: a wall in the attribute manager with
// the main tool active and inactive, its width set by the user and its "Edit" button pressed, the
// path texts and keys of the edit section, the main tool's panel, the templates' owner keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/gx/panel/PanGroupControl.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Focus.h"
#include "core/scene/Scene.h"
#include "hosts/c4d/C4dBtnControls.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dEditPanel.h"
#include "hosts/c4d/C4dEnumControl.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dValueControls.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dDescription.h"

// These keys also appear as hexadecimal text in the paths of the panel rows, such as
// "G_C4dChoiceTool(9fbe7208e5b44f25)". A changed key stops the build here instead of quietly
// changing the paths.
static_assert(G_C4dChoiceTool_Edit::kShortKey == 0x654a6d8c125cabffULL);
static_assert(G_C4dChoiceTool_Edit::kBaseShortKey == Cell::kShortKey && Cell::kShortKey == 0x2531b29ce02fc7ULL);
static_assert(G_C4dChoiceTool::kShortKey == 0x9fbe7208e5b44f25ULL);

namespace {

// What the attribute manager shows of one parameter.
struct Shown {
    // The id and the parent are the first levels of their DescIDs. The type is the dtype carried
    // by that first level of the id.
    int id, type, parent;
    std::string name;
};

class C4dPanelSections : public C4dPluginFixture {
protected:
    C4dObject* Bridge(BaseObject* op) { return C4dWrap::BridgeOf(op); }
    C4dNumPanel* PanelOf(BaseObject* op) { return dynamic_cast<C4dNumPanel*>(Bridge(op)->PanelM()); }
    // The object's own parameters of its description (the base object's left out).
    std::vector<Shown> Describe(BaseObject* op)
    {
        Description d;
        Int32 flags = 0;
        EXPECT_TRUE(Bridge(op)->GetDDescription(op, &d, flags));
        std::vector<Shown> out;
        for (const Description::Parameter& p : d.Parameters()) {
            const int id = p.id[0].id;
            // With the base object's parameters skipped, index 0 is the first row of the object's
            // own panel, which the tests below rely on.
            if (id == ID_BASELIST_NAME || id == ID_LAYER_LINK || id == ID_BASEOBJECT_VISIBILITY_EDITOR) continue;
            out.push_back({id, p.id[0].dtype, p.parent[0].id, p.settings.GetString(DESC_NAME).ToUtf8()});
        }
        return out;
    }
    // The result points into the caller's vector, so the vector must be kept in a variable while
    // it is used. The first match wins, and null means no such name.
    const Shown* Named(const std::vector<Shown>& all, const char* name)
    {
        for (const Shown& s : all)
            if (s.name == name) return &s;
        return nullptr;
    }
    // The sign of the computed volume is dropped, which leaves -1 free to mean a null cache, one
    // that is not a polygon object, or one that is not closed.
    static double Volume(BaseObject* cache)
    {
        auto* poly = dynamic_cast<PolygonObject*>(cache);
        double v = 0;
        if (!poly || !ClosedWithVolume(*poly, v)) return -1;
        return std::fabs(v);
    }
};

}  // namespace

// The description depends on the active tool. With the main tool active the wall shows its own
// rows and no "Edit" button, and with no tool active it shows just the edit group and that button.
TEST_F(C4dPanelSections, AWallDescribedWithTheMainToolActiveAndWithout)
{
    BaseObject* op = Add(kWallObjId, "wall");
    ASSERT_NE(SetWall(op), nullptr);
    doc->SetActiveObject(op, SELECTION_NEW);

    doc->SetAction(C4dObject::kMainToolId);
    const std::vector<Shown> all = Describe(op);
    ASSERT_GE(all.size(), 3u);
    // The edit section's group first, untitled, at the top level; its button left out.
    EXPECT_EQ(all[0].type, DTYPE_GROUP);
    EXPECT_EQ(all[0].name, "");
    EXPECT_EQ(all[0].parent, 802);
    for (const Shown& s : all) EXPECT_FALSE(s.type == DTYPE_BUTTON && s.name == "Edit") << s.id;

    // Groups from 500000 under 802; every other row under its group or horizontal group; the
    // bound rows at the stable ids of the parameter map (below the template counter).
    const C4dNumPanel* panel = PanelOf(op);
    ASSERT_NE(panel, nullptr);
    // Holds the id of the group last passed. Rows follow their group in the panel's child list, so
    // a row standing before the first group would be compared with -1 and fail.
    int group = -1, bound = 0;
    for (int i = 0; i < panel->ChildCount(); ++i) {
        const auto* row = dynamic_cast<const C4dControl*>(panel->ChildAt(i));
        // Hidden data rows only carry values in the container and stand in no visible group, so
        // the parent checks leave them out.
        if (!row || dynamic_cast<const PanHiddenDataControl*>(row)) continue;
        if (dynamic_cast<const C4dGroupControl*>(row)) {
            EXPECT_GE(row->ItemId(), C4dNumPanel::kFirstGroupId);
            EXPECT_EQ(row->ParentId(), 802);
            group = row->ItemId();
            continue;
        }
        EXPECT_EQ(row->ParentId(), group) << row->Label().Text();
        // Rows inside a horizontal group have that group as their parent, one level deeper than
        // the group that the outer loop tracks.
        for (int k = 0; k < row->ChildCount(); ++k) {
            if (const auto* in = dynamic_cast<const C4dControl*>(row->ChildAt(k))) {
                EXPECT_EQ(in->ParentId(), row->ItemId()) << in->Label().Text();
            }
        }
        // A path alone does not make a bound row, since the "Edit" button has one too. Horizontal
        // groups and buttons are therefore excluded before the ids are checked against the stable
        // range.
        const bool isBound = !dynamic_cast<const C4dHGroupControl*>(row) && !dynamic_cast<const PanBtnControl*>(row);
        if (isBound && row->Path().Count() > 0) {
            EXPECT_GE(row->ItemId(), 2000) << row->Label().Text();
            EXPECT_LT(row->ItemId(), C4dNumPanel::kFirstRowId) << row->Label().Text();
            ++bound;
        }
    }
    // Makes sure the loop met some bound rows. Without it the range checks could pass by not
    // running at all.
    EXPECT_GT(bound, 3);
    const Shown* width = Named(all, "Width");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->type, DTYPE_REAL);

    // The main tool inactive and the wall alone selected: the edit group and the button only.
    doc->SetAction(0);
    const std::vector<Shown> edit = Describe(op);
    ASSERT_EQ(edit.size(), 2u);
    // The edit group keeps its id between the two descriptions, although the rows around it
    // change.
    EXPECT_EQ(edit[0].id, all[0].id);
    EXPECT_EQ(edit[1].type, DTYPE_BUTTON);
    EXPECT_EQ(edit[1].name, "Edit");
    EXPECT_EQ(edit[1].parent, edit[0].id);
}

TEST_F(C4dPanelSections, DescribingAWallChangesNeitherItsCellsNorItsStoredBytes)
{
    BaseObject* op = Add(kWallObjId, "wall");
    WallObj* wall = SetWall(op);
    ASSERT_NE(wall, nullptr);
    doc->SetActiveObject(op, SELECTION_NEW);
    // No active point, as the chain tool stores it on a refresh without an active handle: below
    // the "Index" row's limits.
    Tag* pointI = wall->ToolP()->TagValueAt(NetTool::kPointI);
    *pointI->IntM() = -1;
    // The cache is built first so that the wall starts clean. Any dirt or rebuild seen later can
    // then come only from describing it.
    BaseObject* first = m_host.BuildCache(op);
    ASSERT_FALSE(wall->IsDirty());
    // Building must not pull the -1 into the row's limits either, or the checks after Describe
    // would start from a changed value.
    ASSERT_EQ(pointI->Int(), -1);
    HyperFile before;
    ASSERT_TRUE(Bridge(op)->Write(op, &before));
    // Both actions are tried because each gives a different set of rows, and filling either could
    // write back to the cells.
    for (Int32 action : {Int32(C4dObject::kMainToolId), Int32(0)}) {
        doc->SetAction(action);
        Describe(op);
        EXPECT_FALSE(wall->IsDirty()) << action;
        EXPECT_EQ(pointI->Int(), -1) << action;
        // Getting the same pointer back means that the kept cache was returned and the wall was
        // not built again.
        EXPECT_EQ(m_host.BuildCache(op), first) << action;
    }
    HyperFile after;
    ASSERT_TRUE(Bridge(op)->Write(op, &after));
    // Comparing the written bytes also catches a changed cell that leaves the wall clean.
    EXPECT_EQ(after.Bytes(), before.Bytes());
}

TEST_F(C4dPanelSections, SettingTheWidthIsOnePanStepAndRebuildsTheWall)
{
    BaseObject* op = Add(kWallObjId, "wall");
    WallObj* wall = SetWall(op);
    ASSERT_NE(wall, nullptr);
    doc->SetActiveObject(op, SELECTION_NEW);
    doc->SetAction(C4dObject::kMainToolId);
    // The wall is 4 long, 0.3 wide and 2.5 high, which gives a volume of 3. With the width at 0.5
    // it becomes 5 further down.
    EXPECT_NEAR(Volume(m_host.BuildCache(op)), 4 * 0.3 * 2.5, 1e-9);
    const std::vector<Shown> all = Describe(op);
    const Shown* width = Named(all, "Width");
    ASSERT_NE(width, nullptr);

    BUndo* undo = scene->UndoM();
    const int steps = undo->StepCount();
    // Messages sent while the wall was made and described are already in the list, so the three
    // expected ones are counted from here.
    const std::size_t sent = m_host.descriptionMessages.size();
    ASSERT_TRUE(m_host.SetParameterByUser(op, width->id, GeData(Float(0.5))));
    // One edit by the user sends exactly three description messages, and their order is part of
    // what is checked.
    ASSERT_EQ(m_host.descriptionMessages.size(), sent + 3);
    EXPECT_EQ(m_host.descriptionMessages[sent].first, 16);
    EXPECT_EQ(m_host.descriptionMessages[sent + 1].first, 19);
    EXPECT_EQ(m_host.descriptionMessages[sent + 2].first, 31);
    ASSERT_EQ(undo->StepCount(), steps + 1);
    // Step indexes start at zero, so the count taken before the edit is the index of the new step.
    EXPECT_STREQ(undo->StepName(steps), "Pan");
    EXPECT_FALSE(undo->m_open);
    EXPECT_EQ(static_cast<DblCell*>(wall->ToolP()->TagValueAt(NetTool::kWidth)->Value())->Value(), 0.5);

    BaseObject* rebuilt = m_host.BuildCache(op);
    EXPECT_NEAR(Volume(rebuilt), 4 * 0.5 * 2.5, 1e-9);
    EXPECT_EQ(m_host.BuildCache(op), rebuilt) << "clean again: the kept object";
}

TEST_F(C4dPanelSections, PressingEditMakesTheWallTheEditedChoiceOfTheMainTool)
{
    BaseObject* op = Add(kWallObjId, "wall");
    WallObj* wall = SetWall(op);
    ASSERT_NE(wall, nullptr);
    doc->SetActiveObject(op, SELECTION_NEW);
    doc->SetAction(0);
    const std::vector<Shown> edit = Describe(op);
    // The button is described only while the main tool is inactive. The size is asserted before
    // edit[1] is used.
    ASSERT_EQ(edit.size(), 2u);
    const Int32 button = edit[1].id;
    EXPECT_TRUE(Bridge(op)->GetDEnabling(op, DescID(button), GeData(), 0, nullptr));

    ASSERT_TRUE(m_host.PressButtonByUser(op, button));
    EXPECT_FALSE(scene->UndoM()->m_open) << "no step left open";
    EXPECT_EQ(doc->GetAction(), C4dObject::kMainToolId);
    const Focus* focus = scene->FocusP();
    ASSERT_NE(focus, nullptr);
    // The cast makes both sides Choice pointers. The focus has to hold this very wall, not a copy
    // of it.
    EXPECT_EQ(focus->ChoiceP(), static_cast<Choice*>(wall));
    EXPECT_EQ(focus->m_mode, FOCUS_EDIT);

    // While the state cell is editing, the button is disabled; enabled again after.
    G_C4dChoiceTool* state = C4dChoiceTool::s_state.Obj();
    ASSERT_NE(state, nullptr);
    // Set on the state cell directly, to test the enabling query apart from the tool. The cell is
    // reached through a static member, so the flag is put back below and does not reach later
    // tests.
    state->EditingM()->Ini(true);
    EXPECT_FALSE(Bridge(op)->GetDEnabling(op, DescID(button), GeData(), 0, nullptr));
    state->EditingM()->Ini(false);
    EXPECT_TRUE(Bridge(op)->GetDEnabling(op, DescID(button), GeData(), 0, nullptr));
}

TEST_F(C4dPanelSections, TheEditSectionsPathTextsAndScript)
{
    TagPath button, editing;
    EditButtonPath(button);
    EditingPath(editing);
    EXPECT_STREQ(button.m_text.Text(), "G_C4dChoiceTool(9fbe7208e5b44f25)");
    EXPECT_STREQ(editing.m_text.Text(), "G_C4dChoiceTool(9fbe7208e5b44f25)->Editing(17d0ca2cda205bee)");

    // A bare panel that belongs to no object in the scene is enough here, as the section only adds
    // rows and registers paths.
    C4dNumPanel panel(WallObj::kShortKey);
    AddCreateEditPanel(panel);
    ASSERT_EQ(panel.ChildCount(), 2);
    const auto* group = dynamic_cast<const C4dGroupControl*>(panel.ChildAt(0));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsKeepEnabled());
    EXPECT_TRUE(group->IsOpen());
    EXPECT_STREQ(group->Label().Text(), "");
    const auto* edit = dynamic_cast<const C4dBtnControl*>(panel.ChildAt(1));
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->Label().Text(), "Edit");
    EXPECT_STREQ(edit->Path().m_text.Text(), button.m_text.Text());
    // The group has no path of its own, so the two rows register a single one, the button's.
    ASSERT_EQ(panel.TagPaths().Count(), 1);
    EXPECT_STREQ(panel.TagPaths()[0]->m_text.Text(), button.m_text.Text());
    // The command is compared by key, since the script hands out a cell and not a pointer that the
    // test could know beforehand.
    SObject<Cell> command = edit->Script().ExeSM();
    ASSERT_NE(command.Obj(), nullptr);
    EXPECT_EQ(command->ShortKey(), G_C4dChoiceTool_Edit::kShortKey);
    // Creation by key works only for a registered class, so a null result here would mean that the
    // command's class is missing from the registry.
    SObject<Cell> made(Cell::CreateByKey(G_C4dChoiceTool_Edit::kShortKey));
    ASSERT_NE(made.Obj(), nullptr) << "registered";
    EXPECT_STREQ(made->FullKey(), "G_C4dChoiceTool_Edit");
}

TEST_F(C4dPanelSections, TheMainToolsPanel)
{
    C4DNumPanel_G_C4dChoiceTool* t = G_C4dChoiceTool_GetNumPanel();
    ASSERT_NE(t, nullptr);
    // A second call returns the same panel, so a change made to its rows would be seen by whoever
    // asks for it next.
    EXPECT_EQ(G_C4dChoiceTool_GetNumPanel(), t);
    EXPECT_EQ(t->OwnerKey(), G_C4dChoiceTool::kShortKey);

    // "Snapping" open, its corner on the options' snapping data; then "Auto Parent" open with the
    // button and the combo side by side.
    const C4dGroupControl* snapping = nullptr;
    // Found by its path and not by its label, because what matters is which cell the row is bound
    // to.
    const C4dControl* corner = nullptr;
    const C4dGroupControl* autoParent = nullptr;
    const C4dHGroupControl* row = nullptr;
    for (int i = 0; i < t->ChildCount(); ++i) {
        const HCell* c = t->ChildAt(i);
        if (const auto* g = dynamic_cast<const C4dGroupControl*>(c)) {
            if (!std::strcmp(g->Label().Text(), "Snapping")) snapping = g;
            if (!std::strcmp(g->Label().Text(), "Auto Parent")) autoParent = g;
        }
        if (const auto* r = dynamic_cast<const C4dControl*>(c))
            if (std::strstr(r->Path().m_text.Text(), "->SnapData(") &&
                std::strstr(r->Path().m_text.Text(), "->Corner("))
                corner = r;
        // A later horizontal group replaces an earlier one, so row ends as the last in the panel.
        // The "Auto Parent" row must therefore stay behind any others.
        if (const auto* h = dynamic_cast<const C4dHGroupControl*>(c)) row = h;
    }
    ASSERT_NE(snapping, nullptr);
    EXPECT_TRUE(snapping->IsOpen());
    ASSERT_NE(corner, nullptr) << "the corner on Opt/SnapData/Corner";
    // The 32 characters cover "Opt(", the 16 digits of the key and ")->SnapData(", so the path has
    // to start at the options and go directly to the snapping data.
    EXPECT_EQ(std::strncmp(corner->Path().m_text.Text(), "Opt(b6b7589b51233f08)->SnapData(", 32), 0);
    ASSERT_NE(autoParent, nullptr);
    EXPECT_FALSE(autoParent->IsKeepEnabled());
    EXPECT_TRUE(autoParent->IsOpen());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->ChildCount(), 2);
    const auto* change = dynamic_cast<const C4dBtnControl*>(row->ChildAt(0));
    const auto* mode = dynamic_cast<const C4dComboControl*>(row->ChildAt(1));
    ASSERT_NE(change, nullptr);
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(change->Label().Text(), "Change Parent");
    EXPECT_STREQ(mode->Label().Text(), "Auto Parent");
    ASSERT_EQ(mode->ItemCount(), 3);
    const char* items[] = {"manual", "selected", "picked"};
    for (int k = 0; k < 3; ++k) EXPECT_STREQ(mode->Texts()[k], items[k]);
    // The nesting has three levels: the button's parent is the horizontal row, and the row's
    // parent is the "Auto Parent" group.
    EXPECT_EQ(row->ParentId(), autoParent->ItemId());
    EXPECT_EQ(change->ParentId(), row->ItemId());
    // Numbered: every row has an id.
    for (int i = 0; i < t->ChildCount(); ++i) {
        if (const auto* r = dynamic_cast<const C4dControl*>(t->ChildAt(i))) {
            EXPECT_GE(r->ItemId(), 0);
        }
    }
}

// A fresh object's rows start from its cells; only what the host's container holds wins.
TEST_F(C4dPanelSections, AFreshObjectKeepsItsValuesAndTakesWhatTheContainerHolds)
{
    // NGonRoofObj starts with 8 sides and the others with 4, so a single default shared by all
    // classes would not pass.
    const struct {
        const char* cls;
        int sides;
    } cases[] = {{"CylObj", 4}, {"SphObj", 4}, {"ArcsecObj", 4}, {"NGonRoofObj", 8}};
    for (const auto& c : cases) {
        const C4dPluginDesc* d = C4dPluginDescTable::FindByCellSKey(Crc64OfName(c.cls));
        ASSERT_NE(d, nullptr) << c.cls;
        // Initialises the object before searching, so whatever the container is meant to hold must
        // be set before this is called. Only top-level rows are searched, and null means that none
        // is labelled "Sides".
        const auto sides = [&](BaseObject* op) -> const C4dIntControl* {
            Bridge(op)->InitGObj(op);
            for (int i = 0; i < PanelOf(op)->ChildCount(); ++i)
                if (const auto* r = dynamic_cast<const C4dIntControl*>(PanelOf(op)->ChildAt(i)))
                    if (!std::strcmp(r->Label().Text(), "Sides")) return r;
            return nullptr;
        };
        // Reads the value from the cell that the row is connected to, not from the container. The
        // -1 for a missing integer cell equals none of the expected values.
        const auto value = [](const C4dIntControl* r) {
            const auto* v = dynamic_cast<const IntCell*>(r->ConnectorC().ValueP());
            return v ? v->Int() : -1;
        };
        BaseObject* fresh = Add(d->Id(), c.cls);
        const C4dIntControl* row = sides(fresh);
        ASSERT_NE(row, nullptr) << c.cls;
        EXPECT_EQ(value(row), c.sides) << c.cls;
        // Initialising also works in the other direction: the cell's value is written to the
        // container under the row's id.
        EXPECT_EQ(fresh->GetDataInstance()->GetInt32(row->ItemId()), c.sides) << c.cls;

        BaseObject* given = Add(d->Id(), c.cls);
        // The id comes from the first object's row, because this object has not been initialised
        // yet. The value 6 differs from both defaults, so it can only come from the container.
        given->GetDataInstance()->SetInt32(row->ItemId(), 6);
        const C4dIntControl* taken = sides(given);
        ASSERT_NE(taken, nullptr);
        // Two objects of one class give the row the same id. Without that, the 6 would have been
        // stored under an id that this row does not read.
        EXPECT_EQ(taken->ItemId(), row->ItemId());
        EXPECT_EQ(value(taken), 6) << c.cls;
    }
}
