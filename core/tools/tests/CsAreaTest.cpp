/*
 * Checks two options of a construction tool: the area option, which offers "pol" and "obj" toggle
 * buttons beside a picked polygon, and the clone option, which keeps a count and offers buttons to
 * step it. Tests write flags, counts or the pick directly, call Settle to refresh the tool, then
 * read back the tags and the buttons collected in the tool's m_toolButtons. Nothing is expected to
 * follow a write until that refresh, apart from IsPolVal, which is asked directly. Buttons are
 * made once and afterwards only shown or hidden, so the tests count them again after each round of
 * hiding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/PolPick.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsArea.h"
#include "core/tools/CsHnd.h"
#include "core/tools/CsTool.h"
#include "testing/scene/SceneFixtures.h"

namespace {

using V3 = Vec3<double>;

// The two overrides must agree: no pivot is reported and none is returned, so area and clone
// behaviour is tested without a pivot handle.
class AreaTool : public CsTool {
public:
    bool IsPivot() const override { return false; }
    Hnd* PivotHnd() const override { return nullptr; }
};

// A phased tool on the world's XY plane standing on a picked 2 x 1 quad; the object's "pol" and
// "obj" flags linked into the tool's area option, and one gizmo handle at (3, -1, 0).
class CsAreaTest : public ::testing::Test {
protected:
    CsAreaTest()
    {
        VectorArray<V3, double> pos;
        for (const V3& p : {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0)}) pos.Add(p, 4);
        m_quad.m_polys.pols.Move(new Pol(m_quad.m_polys.pnts, pos), 1);
        Ucs* u = m_tool.WorkUcsM();
        u->m_csys = CSys<double>::World();
        u->m_defined = true;
        Pick(V3(0, 0, 0));
        *m_tool.TagValueAt(CsTool::kPhase)->IntM() = 1;
        m_pol = m_obj.AddValueTag("PolFlag", new IntCell(0));
        m_objFlag = m_obj.AddValueTag("ObjFlag", new IntCell(0));
        Area().SetPol(*m_pol);
        // Links the option's own tag to the object's flag. A refresh that turns a flag off
        // therefore shows in m_pol or m_objFlag, which is where ObjWinsOverPol reads the result.
        dynamic_cast<ExTag*>(Area().TagAt(CsArea::kObj))->SetTag(*m_objFlag);
        m_gizmo = std::make_unique<CsHnd>(m_tool);
        // Beyond the quad in x (3 against 2) but below it in y (-1 against 1), so the expected
        // corner has to take x from the handle and y from the quad.
        m_gizmo->m_pos = V3(3, -1, 0);
        SSlave<Hnd>* s = new SSlave<Hnd>();
        *s = m_gizmo.get();
        m_tool.m_hnds.Move(s, 4);
    }

    CsArea& Area() { return *static_cast<CsArea*>(m_tool.TagValueAt(CsTool::kArea)->Value()); }
    // The work UCS stands on the quad shifted by offset.
    void Pick(const V3& offset)
    {
        // Index 0 is the single polygon the constructor put into m_quad.
        WrapPick* w = new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), SSlave<Wrap>());
        w->m_obj = &m_quad;
        CSys<double> cs = CSys<double>::World();
        cs.origin = offset;
        // cs is a local, so the wrap gets a clone that can outlive this call.
        w->m_cs.SetObj(cs.Clone());
        m_tool.WorkUcsM()->m_pick.SetObj(w);
    }
    void Set(Tag* t, int v) { *t->IntM() = v; }
    int Get(const Tag* t) const { return t->Int(); }
    void Settle()
    {
        // Set and Pick write straight into the tags and the UCS, so the area is marked dirty here
        // to have the refresh work it out again.
        Area().Dirty();
        m_tool.Refresh();
    }

    // Declaration order matters: m_quad is built from m_host and m_gizmo from m_tool. Destruction
    // runs backwards, so the handle goes before its tool, and the tool before the cell holding the
    // flags it links to.
    FakeElements m_host;
    GObj m_quad{m_host};
    HCell m_obj;
    Tag* m_pol = nullptr;
    Tag* m_objFlag = nullptr;
    AreaTool m_tool;
    std::unique_ptr<CsHnd> m_gizmo;
};

TEST(OptionAreas, TagLookupsAndDefaults)
{
    struct Row {
        const char* name;
        // Expected tag index in each class, -1 where the name is not found.
        int area, cloned;
    };
    // "Enabled" is index 0 in both classes, while the other names belong to one class alone.
    // "Count" against "count" pins that the lookup is case-sensitive.
    const Row rows[] = {{"Enabled", 0, 0}, {"Pol", 1, -1},    {"Obj", 2, -1}, {"Cloned", -1, 1},
                        {"Count", -1, 2},  {"count", -1, -1}, {"", -1, -1}};
    for (const Row& r : rows) {
        EXPECT_EQ(CsArea::StatTagFind(r.name), r.area) << r.name;
        EXPECT_EQ(CsCloned::StatTagFind(r.name), r.cloned) << r.name;
    }
    EXPECT_EQ(CsArea::StatTagFind(nullptr), -1);
    EXPECT_EQ(CsCloned::StatTagFind(nullptr), -1);

    CsArea area;
    ASSERT_EQ(area.TagCount(), 3);
    EXPECT_STREQ(area.TagAt(CsArea::kPol)->Name().Text(), "Pol");
    EXPECT_TRUE(area.TagAt(CsArea::kPol)->IsExTag() && area.TagAt(CsArea::kObj)->IsExTag());
    CsCloned cloned;
    *cloned.TagValueAt(CsCloned::kCount)->IntM() = 7;
    *cloned.TagValueAt(CsCloned::kCloned)->IntM() = 1;
    // Count and Cloned were moved off their defaults first (7 and 1), so the values 1 and 0 below
    // can only come from this call.
    cloned.DefaultTags();
    EXPECT_EQ(cloned.TagValueAt(CsCloned::kEnabled)->Int(), 0);
    EXPECT_EQ(cloned.TagValueAt(CsCloned::kCloned)->Int(), 0);
    EXPECT_EQ(cloned.TagValueAt(CsCloned::kCount)->Int(), 1);
    // The tool finds its options through their parent links.
    AreaTool tool;
    EXPECT_EQ(static_cast<CsArea*>(tool.TagValueAt(CsTool::kArea)->Value())->OwnerTool(), &tool);
    EXPECT_EQ(static_cast<CsCloned*>(tool.TagValueAt(CsTool::kClone)->Value())->OwnerTool(), &tool);
    // An option created on its own has no parent to follow, so the answer is null.
    EXPECT_EQ(area.OwnerTool(), nullptr);
}

TEST_F(CsAreaTest, ButtonsOnlyWhileEnabledOnAPickedPolygon)
{
    // The area option has not been enabled yet: even with a polygon picked, a refresh makes no
    // buttons.
    Settle();
    EXPECT_EQ(m_tool.m_toolButtons.m_buts.Count(), 0);
    EXPECT_FALSE(Area().IsPolVal());

    Set(Area().TagValueAt(CsArea::kEnabled), 1);
    Settle();
    ASSERT_EQ(m_tool.m_toolButtons.m_buts.Count(), 2);
    struct Want {
        const UcsBut* but;
        const char* text;
        int column;
        const Tag* tag;
    };
    // The button pointers are read as this table is built, so it has to stay after the Settle that
    // creates them.
    const Want wants[] = {{Area().m_polBut.Obj(), "pol", 1, m_pol}, {Area().m_objBut.Obj(), "obj", 3, m_objFlag}};
    for (const Want& w : wants) {
        ASSERT_NE(w.but, nullptr) << w.text;
        EXPECT_STREQ(w.but->m_text.Text(), w.text);
        EXPECT_EQ(w.but->m_row, 1);
        EXPECT_EQ(w.but->m_column, w.column);
        EXPECT_EQ(w.but->m_size, BUTSIZE_55);
        EXPECT_EQ(w.but->m_type, BUTTYPE_TOGGLE);
        EXPECT_EQ(w.but->m_value, 0);
        EXPECT_EQ(w.but->m_tag.Obj(), w.tag);
        EXPECT_TRUE(w.but->m_shown);
        // Compared by address: the button refers to the area's own point, so a later change of
        // m_areaPnt reaches it without the anchor being set again.
        EXPECT_EQ(w.but->m_anchor, &Area().m_areaPnt);
    }
    // The quad's box (0, 0)-(2, 1) widened by the handle area's (3, -1).
    EXPECT_EQ(Area().m_areaPnt.x, 3);
    EXPECT_EQ(Area().m_areaPnt.y, 1);
    EXPECT_EQ(Area().m_areaPnt.z, 0);
    Set(m_pol, 1);
    EXPECT_TRUE(Area().IsPolVal());

    // Off the polygon they hide; on it again they come back at the new corner, not made twice.
    m_tool.WorkUcsM()->m_pick.ResetObj();
    Settle();
    EXPECT_FALSE(Area().m_polBut.Obj()->m_shown || Area().m_objBut.Obj()->m_shown);
    // m_pol is still 1 here; the answer is false because no polygon is picked any more.
    EXPECT_FALSE(Area().IsPolVal());
    Pick(V3(5, 2, 0));
    Settle();
    EXPECT_TRUE(Area().m_polBut.Obj()->m_shown && Area().m_objBut.Obj()->m_shown);
    EXPECT_EQ(m_tool.m_toolButtons.m_buts.Count(), 2);
    // Shifted by (5, 2) the quad covers (5, 2)-(7, 3). The handle at (3, -1) no longer extends the
    // maximum in either axis, so the corner is the quad's own.
    EXPECT_EQ(Area().m_areaPnt.x, 7);
    EXPECT_EQ(Area().m_areaPnt.y, 3);
    // Disabled they hide too.
    Set(Area().TagValueAt(CsArea::kEnabled), 0);
    Area().TagValueAt(CsArea::kEnabled)->Dirty();
    Settle();
    EXPECT_FALSE(Area().m_polBut.Obj()->m_shown || Area().m_objBut.Obj()->m_shown);
}

TEST_F(CsAreaTest, ObjWinsOverPol)
{
    Set(Area().TagValueAt(CsArea::kEnabled), 1);
    struct Step {
        int pol, obj;          // set before the refresh
        int wantPol, wantObj;  // after it
    };
    // The rows run in order on one tool, each starting from what the last one left. Row 2 raises
    // "obj" from 0 to 1 with "pol" already on; row 3 finds "obj" on and "pol" back at 0.
    // Reordering them changes which transition is tested.
    const Step steps[] = {
        {1, 0, 1, 0},  // "pol" alone turns nothing off
        {1, 1, 0, 1},  // "obj" switched on turns "pol" off
        {1, 1, 0, 1},  // "pol" switched on under "obj" is undone
        {0, 0, 0, 0}, {0, 1, 0, 1},
    };
    for (const Step& s : steps) {
        Set(m_pol, s.pol);
        Set(m_objFlag, s.obj);
        Settle();
        EXPECT_EQ(Get(m_pol), s.wantPol);
        EXPECT_EQ(Get(m_objFlag), s.wantObj);
    }
}

// Unlike CsAreaTest this sets up no work UCS, pick or handles; the clone buttons are expected
// without them.
class CsClonedTest : public ::testing::Test {
protected:
    CsClonedTest() { *m_tool.TagValueAt(CsTool::kPhase)->IntM() = 1; }
    CsCloned& Clone() { return *static_cast<CsCloned*>(m_tool.TagValueAt(CsTool::kClone)->Value()); }
    Tag* TagOf(int i) { return Clone().TagValueAt(i); }
    // Writes through IntDirt, so Settle here only refreshes and does not mark the option dirty
    // itself.
    void SetDirt(int i, int v) { *TagOf(i)->IntDirt() = v; }
    void Settle() { m_tool.Refresh(); }

    AreaTool m_tool;
};

TEST_F(CsClonedTest, CountNeverBelowOneWhileEnabled)
{
    // Disabled nothing changes.
    SetDirt(CsCloned::kCount, -3);
    Settle();
    EXPECT_EQ(TagOf(CsCloned::kCount)->Int(), -3);
    // A disabled option leaves the count alone, but the refresh must still clear its dirty state.
    EXPECT_FALSE(Clone().IsDirty());

    // Enabled later, the count changed meanwhile is corrected.
    SetDirt(CsCloned::kEnabled, 1);
    Settle();
    EXPECT_EQ(TagOf(CsCloned::kCount)->Int(), 1);
    for (int count : {-3, 0, 1, 4}) {
        SetDirt(CsCloned::kCount, count);
        Settle();
        // -3 and 0 are raised to 1, while 1 and 4 stay as they are; there is a lower bound and no
        // upper one among these values.
        EXPECT_EQ(TagOf(CsCloned::kCount)->Int(), count < 1 ? 1 : count) << count;
    }
    // Not cloned: whatever buttons there are stay hidden.
    for (int i = 0; i < m_tool.m_toolButtons.m_buts.Count(); ++i) EXPECT_FALSE(m_tool.m_toolButtons.m_buts[i]->m_shown);
}

TEST_F(CsClonedTest, StepButtonsShownWhileCloned)
{
    SetDirt(CsCloned::kEnabled, 1);
    SetDirt(CsCloned::kCloned, 1);
    Settle();
    ASSERT_EQ(m_tool.m_toolButtons.m_buts.Count(), 2);
    struct Want {
        const UcsBut* but;
        const char* text;
        int column;
        e_ButType type;
        int value;
    };
    // Both rows share the row, size and tag checked below; they differ in column, type and value,
    // with minus to the left of plus.
    const Want wants[] = {{Clone().m_minusBut.Obj(), " - ", 0, BUTTYPE_DECR, 1},
                          {Clone().m_plusBut.Obj(), " + ", 1, BUTTYPE_INCR, 0}};
    for (const Want& w : wants) {
        ASSERT_NE(w.but, nullptr) << w.text;
        EXPECT_STREQ(w.but->m_text.Text(), w.text);
        EXPECT_EQ(w.but->m_row, 1);
        EXPECT_EQ(w.but->m_column, w.column);
        EXPECT_EQ(w.but->m_size, BUTSIZE_25);
        EXPECT_EQ(w.but->m_type, w.type);
        EXPECT_EQ(w.but->m_value, w.value);
        // Both buttons are bound to the same Count tag, one to lower it and one to raise it.
        EXPECT_EQ(w.but->m_tag.Obj(), TagOf(CsCloned::kCount));
        EXPECT_TRUE(w.but->m_shown);
    }
    SetDirt(CsCloned::kCloned, 0);
    Settle();
    EXPECT_FALSE(Clone().m_minusBut.Obj()->m_shown || Clone().m_plusBut.Obj()->m_shown);
    SetDirt(CsCloned::kCloned, 1);
    Settle();
    EXPECT_TRUE(Clone().m_minusBut.Obj()->m_shown && Clone().m_plusBut.Obj()->m_shown);
    // Still two after hiding and showing: the existing buttons were reused, not added again.
    EXPECT_EQ(m_tool.m_toolButtons.m_buts.Count(), 2);
}

}  // namespace
