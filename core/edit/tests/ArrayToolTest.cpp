// The array tool driven by event scripts in every host branch: its tags, the handles of the first
// click, the size and axis drags, the refresh from typed sizes, the guides and the count buttons.
#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/edit/AdjustTool.h"
#include "core/edit/ArrayTool.h"
#include "core/edit/LoftTool.h"
#include "core/edit/tests/EditFixtures.h"
#include "core/edit/tests/ToolDrives.h"
#include "core/options/Options.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

static_assert(ArrayTool::kShortKey == 0x059a0ffe1f9521a1ull);
static_assert(LoftTool::kShortKey == 0x4db94582462de834ull);
static_assert(AdjustTool::kShortKey == 0x283f2c09c7627223ull);
static_assert(ArrayTool::kBaseShortKey == CsTool::kShortKey && AdjustTool::kBaseShortKey == CsTool::kShortKey);
static_assert(LoftTool::kBaseShortKey == EditTool::kShortKey);
static_assert(ArrayTool::kSizeX == 15 && ArrayTool::kSizeHnd == 18 && ArrayTool::kTagCount == 19);

namespace {

using V3 = Vec3<double>;

// One branch's scene with an owner of the array tool on a node of it.
struct Drive {
    explicit Drive(ToolBranch b) : scene(b, options.Obj()->snapOptions)
    {
        owner = new ArrayToolOwnerObj();
        scene.AddObjNode("owner", owner);
    }
    ArrayTool& Tool() const { return *owner->ToolP(); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }
    void Drag(const V3& from, const V3& to)
    {
        Play(EventScript().Down(VIEW_TOP, from).Drag(VIEW_TOP, to).Up(VIEW_TOP, to));
        Tool().Refresh();
    }
    CSys<double> Frame() const
    {
        CSys<double> f;
        EXPECT_TRUE(Tool().CalcToolCSys(f));
        return f;
    }
    int Count(int tag) const { return owner->TagValueAt(tag)->Int(); }

    ToolTestScene scene;
    ArrayToolOwnerObj* owner = nullptr;
};

void SetSizeHnd(ArrayTool& t, bool on)
{
    static_cast<BoolCell*>(t.TagValueAt(ArrayTool::kSizeHnd)->Value())->ValueM() = on;
}

class ArrayToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

}  // namespace

TEST_F(ArrayToolTest, ANewToolHasItsSizesAndNoHandlesOrButtons)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(ArrayTool::kShortKey));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->FullKey(), "ArrayTool");
    ArrayTool& t = *static_cast<ArrayTool*>(made.get());
    const char* names[] = {"SizeX", "SizeY", "SizeZ", "SizeHnd"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ArrayTool::StatTagFind(names[k]), 15 + k);
        EXPECT_STREQ(t.TagAt(15 + k)->Name().Text(), names[k]);
    }
    EXPECT_EQ(ArrayTool::StatTagFind("Phase"), CsTool::kPhase);
    EXPECT_EQ(t.SizeXValue(), 0.0);
    EXPECT_EQ(t.SizeYValue(), 0.0);
    EXPECT_EQ(t.SizeZValue(), 0.0);
    EXPECT_TRUE(t.SizeHndValue());
    EXPECT_FALSE(t.IsPivot());
    EXPECT_EQ(t.PivotHnd(), nullptr);
    EXPECT_EQ(t.m_hnds.Count(), 0);
    for (const SSlave<UcsBut>& b : t.m_buts) EXPECT_EQ(b.Obj(), nullptr);
    // AllocTags on a complete tool adds nothing; DefaultTags brings the sizes back dirtied.
    t.AllocTags();
    EXPECT_EQ(t.TagCount(), ArrayTool::kTagCount);
    SetSizeHnd(t, false);
    static_cast<DblCell*>(t.TagValueAt(ArrayTool::kSizeY)->Value())->ValueM() = 4.0;
    t.Refresh();
    t.DefaultTags();
    EXPECT_TRUE(t.SizeHndValue());
    EXPECT_EQ(t.SizeYValue(), 0.0);
    EXPECT_TRUE(t.TagValueAt(ArrayTool::kSizeY)->IsDirty());
    // The other two tools: the adjust tool is made by the registry, the loft tool (which needs a
    // snapping engine) is not.
    std::unique_ptr<Cell> adjust(Cell::CreateByKey(AdjustTool::kShortKey));
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->ShortKey(), AdjustTool::kShortKey);
    EXPECT_EQ(LoftTool::Create(), nullptr);
}

TEST_F(ArrayToolTest, SizeAndAxisDragsSetTheSizesAndTurnTheArray)
{
    for (ToolBranch b : kBranches) {
        SCOPED_TRACE(NameOf(b));
        Drive d(b);
        ArrayTool& t = d.Tool();
        const V3 o(1, 0, 1);
        d.Play(EventScript().Click(VIEW_TOP, o));
        t.Refresh();
        EXPECT_EQ(t.PhaseValue(), 1);
        ASSERT_TRUE(t.IsPivot());
        ASSERT_NE(t.m_sizeXHnd.Obj(), nullptr);
        ASSERT_NE(t.m_sizeYHnd.Obj(), nullptr);
        ASSERT_NE(t.m_axisHnd.Obj(), nullptr);
        EXPECT_EQ(t.m_activeHnd.Obj(), t.PivotHnd());
        EXPECT_EQ(t.m_pivotHnd->m_type, 0x400020u);
        EXPECT_EQ(t.m_sizeXHnd->m_type, 0x20u);
        EXPECT_EQ(t.m_axisHnd->m_type, 8u);
        EXPECT_EQ(t.m_pivotHnd->m_priority, 0);
        EXPECT_EQ(t.m_sizeYHnd->m_priority, 2);
        ASSERT_NE(t.m_axisHnd->m_constr.Obj(), nullptr);
        for (const CsHnd* h : {t.m_sizeXHnd.Obj(), t.m_sizeYHnd.Obj(), t.m_axisHnd.Obj()})
            ExpectNear(h->m_pos, t.PivotHnd()->m_pos);
        const CSys<double> f = d.Frame();
        ExpectNear(f.origin, o);

        // The first size handle (first of the highest priority on the pivot) dragged behind it.
        d.Drag(o, o - f.I * 2.0);
        EXPECT_NEAR(t.SizeXValue(), -2.0, 1e-9);
        ExpectNear(t.m_sizeXHnd->m_pos, o - f.I * 2.0);
        ExpectNear(t.m_axisHnd->m_pos, o - f.I * 1.0);
        // A typed second size moves its handle at the next refresh.
        Tag* sy = t.TagValueAt(ArrayTool::kSizeY);
        sy->Dirty();
        static_cast<DblCell*>(sy->Value())->ValueM() = 3.0;
        t.Refresh();
        ExpectNear(t.m_sizeYHnd->m_pos, o + f.J * 3.0);

        // The axis handle turned a quarter: both directions turn, the handles follow at the refresh,
        // the axis handle back at half "SizeX" along the new first axis.
        d.Drag(o - f.I * 1.0, o - f.J * 1.0);
        const CSys<double> g = d.Frame();
        ExpectNear(g.I, f.J * -1.0, 1e-6);
        ExpectNear(g.J, f.I, 1e-6);
        EXPECT_NEAR(t.SizeXValue(), -2.0, 1e-9);
        ExpectNear(t.m_sizeXHnd->m_pos, o + g.I * -2.0, 1e-6);
        ExpectNear(t.m_sizeYHnd->m_pos, o + g.J * 3.0, 1e-6);
        ExpectNear(t.m_axisHnd->m_pos, o + g.I * -1.0, 1e-6);
        for (const CsHnd* h : {t.m_pivotHnd.Obj(), t.m_sizeXHnd.Obj(), t.m_sizeYHnd.Obj(), t.m_axisHnd.Obj()})
            EXPECT_TRUE(IsFinite(h->m_pos));

        // Reset: no handles, the sizes 0 and clean; the next click's handles sit on the pivot.
        t.Reset();
        EXPECT_EQ(t.PhaseValue(), 0);
        EXPECT_FALSE(t.IsPivot());
        EXPECT_EQ(t.m_sizeXHnd.Obj(), nullptr);
        EXPECT_EQ(t.m_hnds.Count(), 0);
        for (int tag : {ArrayTool::kSizeX, ArrayTool::kSizeY, ArrayTool::kSizeZ}) {
            EXPECT_EQ(static_cast<DblCell*>(t.TagValueAt(tag)->Value())->Value(), 0.0);
            EXPECT_FALSE(t.TagValueAt(tag)->IsDirty());
        }
        d.Play(EventScript().Click(VIEW_TOP, V3(4, 0, 4)));
        t.Refresh();
        ExpectNear(t.m_sizeXHnd->m_pos, t.PivotHnd()->m_pos);
    }
}

TEST_F(ArrayToolTest, WithoutSizeHandlesOnlyThePivotAndTheAxesAreDrawn)
{
    for (bool sizeHnd : {false, true}) {
        SCOPED_TRACE(sizeHnd);
        Drive d(ToolBranch::LightWave);
        ArrayTool& t = d.Tool();
        SetSizeHnd(t, sizeHnd);
        RecViewport& v = d.scene.viewport;
        v.m_calls.clear();
        t.DrawHelpers(v, true);
        EXPECT_TRUE(v.m_calls.empty());
        d.Play(EventScript().Click(VIEW_TOP, V3(0, 0, 0)));
        t.Refresh();
        // The list holds the pivot (and the tool base's origin handle), the size handles only with
        // "SizeHnd".
        int own = 0;
        for (int i = 0; i < t.m_hnds.Count(); ++i) {
            const Hnd* h = t.m_hnds[i] ? t.m_hnds[i]->Obj() : nullptr;
            own += h &&
                   (h == t.PivotHnd() || h == t.m_sizeXHnd.Obj() || h == t.m_sizeYHnd.Obj() || h == t.m_axisHnd.Obj());
        }
        EXPECT_EQ(own, sizeHnd ? 4 : 1);
        EXPECT_EQ(t.m_sizeXHnd.Obj() != nullptr, sizeHnd);
        if (sizeHnd) d.Drag(V3(0, 0, 0), d.Frame().I * 2.0);
        v.m_calls.clear();
        t.DrawHelpers(v, false);
        const CSys<double> f = d.Frame();
        const std::vector<RecCall> texts = v.Of(RecCall::Text);
        if (!sizeHnd) {
            // The frame's axes of 50 pixels, labelled 6 pixels beyond.
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[0].text, "x");
            EXPECT_EQ(texts[1].text, "y");
            ExpectNear(texts[0].a, f.origin + f.I * (56 * v.m_pixelSize));
            ExpectNear(texts[1].a, f.origin + f.J * (56 * v.m_pixelSize));
        } else {
            // A line from the pivot to each size handle instead.
            EXPECT_TRUE(texts.empty());
            const std::vector<RecCall> lines = v.Of(RecCall::Line);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].brush, BRUSH_DARK_GREEN);
            ExpectNear(lines[0].a, t.PivotHnd()->m_pos);
            ExpectNear(lines[0].b, f.origin + f.I * 2.0);
            ExpectNear(lines[1].b, t.m_sizeYHnd->m_pos);
        }
        // The distances add to the guides only.
        const size_t guides = v.m_calls.size();
        v.m_calls.clear();
        t.DrawHelpers(v, true);
        EXPECT_GE(v.m_calls.size(), guides);
    }
}

TEST_F(ArrayToolTest, CountButtonsInLightWaveOnlyFollowTheSizeHandlesAndStayInRange)
{
    for (ToolBranch b : kBranches) {
        SCOPED_TRACE(NameOf(b));
        Drive d(b);
        ArrayTool& t = d.Tool();
        const int before = t.m_toolButtons.m_buts.Count();
        d.owner->BindButtons();
        d.owner->BindButtons();
        if (b != ToolBranch::LightWave) {
            EXPECT_EQ(t.m_toolButtons.m_buts.Count(), before);
            for (const SSlave<UcsBut>& s : t.m_buts) EXPECT_EQ(s.Obj(), nullptr);
            continue;
        }
        ASSERT_EQ(t.m_toolButtons.m_buts.Count(), before + 4);
        struct Want {
            int row, column;
            e_ButType type;
            const char* label;
            int tag;
        };
        const Want want[4] = {{-1, 0, BUTTYPE_DECR, " - ", d.owner->m_countXTag},
                              {-1, 1, BUTTYPE_INCR, " + ", d.owner->m_countXTag},
                              {-1, -1, BUTTYPE_DECR, " - ", d.owner->m_countYTag},
                              {0, -1, BUTTYPE_INCR, " + ", d.owner->m_countYTag}};
        for (int k = 0; k < 4; ++k) {
            const UcsBut* u = t.m_buts[k].Obj();
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(u->m_row, want[k].row);
            EXPECT_EQ(u->m_column, want[k].column);
            EXPECT_EQ(u->m_type, want[k].type);
            EXPECT_STREQ(u->m_text.Text(), want[k].label);
            EXPECT_EQ(u->m_tag.Obj(), d.owner->TagValueAt(want[k].tag));
            EXPECT_TRUE(u->m_shown);
        }
        d.Play(EventScript().Click(VIEW_TOP, V3(0, 0, 0)));
        t.Refresh();
        EXPECT_EQ(t.m_buts[0]->m_anchor, &t.m_sizeXHnd->m_pos);
        EXPECT_EQ(t.m_buts[3]->m_anchor, &t.m_sizeYHnd->m_pos);
        d.Drag(V3(0, 0, 0), d.Frame().I * 3.0);
        // Clicks on the buttons' label points: minus never below 1, plus never past INT_MAX.
        auto press = [&](int k) {
            VectorArray<V3, double> p;
            ASSERT_TRUE(t.m_buts[k]->GenerateFrame(p, d.scene.viewport));
            d.Play(EventScript().Click(VIEW_TOP, p.m_array[4]));
        };
        press(0);
        EXPECT_EQ(d.Count(d.owner->m_countXTag), 1);
        press(1);
        EXPECT_EQ(d.Count(d.owner->m_countXTag), 2);
        press(0);
        EXPECT_EQ(d.Count(d.owner->m_countXTag), 1);
        *d.owner->TagValueAt(d.owner->m_countYTag)->IntM() = INT_MAX;
        press(3);
        EXPECT_EQ(d.Count(d.owner->m_countYTag), INT_MAX);
        press(2);
        EXPECT_EQ(d.Count(d.owner->m_countYTag), INT_MAX - 1);
    }
}
