// The rotate, scale and mirror utilities as classes: keys, tags, tools, buttons and hints, made
// by key; the rotate utility's clone buttons follow "Cloned"; the mesh message per use, the 3ds Max
// build, and Mesh mode on a product mesh object for all three.
#include "core/cell/model/Tag.h"
#include "core/edit/MirrorUtil.h"
#include "core/edit/RotateUtil.h"
#include "core/edit/ScaleUtil.h"
#include "core/edit/tests/UtilChecks.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/mesh/PolysExtrude.h"
#include "core/mesh/QuadElem.h"
#include "core/options/Opt.h"
#include "core/tools/CsArea.h"
#include "testing/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

static_assert(RotateUtil::kShortKey == 0xf2d8312d6657283dull);
static_assert(ScaleUtil::kShortKey == 0x2a36bf1ba22db5f1ull);
static_assert(MirrorUtil::kShortKey == 0x4c087007481eee28ull);
static_assert(RotateUtil::kBaseShortKey == Util::kShortKey && ScaleUtil::kBaseShortKey == Util::kShortKey &&
              MirrorUtil::kBaseShortKey == Util::kShortKey);

namespace {

struct But {
    const char* text;
    int x, y;
};

struct Shape {
    unsigned long long key;
    const char* fullKey;
    const char* toolTag;
    int toolMode;
    const char* hint;
    std::vector<But> buttons;
};

int ToolMode(const ToolUtil& u)
{
    static_assert(int(VectorTool::kMode) == int(AngleTool::kMode), "both tools' \"Mode\" follows CsTool's tags");
    const Tag* t = u.ToolP() ? u.ToolP()->TagValueAt(VectorTool::kMode) : nullptr;
    return t ? t->Int() : -2;
}

}  // namespace

TEST(TransformUtils, MadeByKeyWithTheirToolsButtonsAndHints)
{
    OptionsReset opts;
    const Shape shapes[] = {
        {RotateUtil::kShortKey,
         "RotateUtil",
         "AngT",
         0,
         "Rotate Snap",
         {{"Node", 1, 1}, {"Mesh", 2, 1}, {"Clone", 2, 2}, {"-", 1, 2}, {"+", 2, 2}}},
        {ScaleUtil::kShortKey,
         "ScaleUtil",
         "VecT",
         VectorTool::kModeScale,
         "Scale Snap",
         {{"Node", 1, 1}, {"Mesh", 2, 1}, {"1D", 1, 2}, {"2D", 2, 2}, {"3D", 3, 2}}},
        {MirrorUtil::kShortKey,
         "MirrorUtil",
         "VecT",
         VectorTool::kModeCentre,
         "Mirror Snap",
         {{"Node", 1, 1}, {"Mesh", 2, 1}}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.fullKey);
        std::unique_ptr<Cell> made(Cell::CreateByKey(s.key));
        ToolUtil* u = dynamic_cast<ToolUtil*>(made.get());
        ASSERT_NE(u, nullptr);
        EXPECT_STREQ(made->FullKey(), s.fullKey);
        ASSERT_EQ(u->TagCount(), 3);
        const char* names[] = {"SetSuggest", s.toolTag, "Pan"};
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(u->TagValueAt(i)->Name().Text(), names[i]);
        EXPECT_EQ(ToolMode(*u), s.toolMode);
        EXPECT_TRUE(u->IsTool());
        EXPECT_EQ(u->Tool(), u->ToolP());
        EXPECT_STREQ(u->StartNote(), s.hint);
        const ButGroup& group = *u->ToolP()->m_buttons.m_cornGroup.Obj();
        ASSERT_EQ(group.Count(), int(s.buttons.size()));
        for (int i = 0; i < group.Count(); ++i) {
            EXPECT_STREQ(group[i]->m_text.Text(), s.buttons[i].text);
            EXPECT_EQ(group[i]->m_cells.min, Vec2<int>(s.buttons[i].x, s.buttons[i].y)) << s.buttons[i].text;
        }
    }
    RotateUtil r;
    EXPECT_EQ(r.CloneTag(CsCloned::kEnabled)->Int(), 1);
    EXPECT_NE(r.AngP(), nullptr);
    for (int cloned : {0, 1, 0}) {
        ToolUtil::SetIntDirt(r.CloneTag(CsCloned::kCloned), cloned);
        r.Refresh();
        EXPECT_EQ(r.m_cloneBut.Obj()->m_shown, cloned == 0) << cloned;
        EXPECT_EQ(r.m_minusBut.Obj()->m_shown, cloned == 1) << cloned;
        EXPECT_EQ(r.m_plusBut.Obj()->m_shown, cloned == 1) << cloned;
    }
}

// With cloning on, the wrap under the work UCS (index -1) has no clone list: no clone is asked of
// the host. A host that makes no clones leaves empty entries, which get no placement.
TEST(TransformUtils, NoCloneStepsForTheWrapUnderTheUcsOrEmptyEntries)
{
    for (bool rotate : {true, false}) {
        SCOPED_TRACE(rotate ? "rotate" : "mirror");
        for (RecScene::Factory factory : {RecScene::Factory::Make, RecScene::Factory::Absent}) {
            UtilSceneDrive d;
            ToolUtil* u = rotate ? static_cast<ToolUtil*>(&d.Begin<RotateUtil>()) : &d.Begin<MirrorUtil>();
            d.Option(Opt::kMirrorClone) = 1;
            ToolUtil::SetIntDirt(u->CloneTag(CsCloned::kCloned), 1);
            ToolUtil::SetIntDirt(u->CloneTag(CsCloned::kCount), 3);
            RecWrap* node = d.Selected(d.scene.AddNode("node"));
            node->m_cs.origin = Vec3<double>(2, 0, 0);
            const RecView v = VIEW_FRONT;
            EventScript s;
            s.Click(v, Vec3<double>(0, 0, 0)).Click(v, Vec3<double>(0, 1, 0));
            if (rotate) s.Click(v, Vec3<double>(-1, 0, 0));
            d.scene.factory = factory;
            d.Play(s);
            const bool asked =
                std::find(d.scene.calls.begin(), d.scene.calls.end(), "clone node") != d.scene.calls.end();
            EXPECT_EQ(asked, factory == RecScene::Factory::Make);
            EXPECT_EQ(u->CloneAt(0, 0) != nullptr, factory == RecScene::Factory::Make);
            EXPECT_EQ(node->m_cs.origin, Vec3<double>(2, 0, 0)) << "the source stays";

            d.scene.calls.clear();
            d.scene.factory = RecScene::Factory::Make;
            RecWrap* active = d.scene.AddNode("active");
            u->Modify(*active, -1, d.scene);
            EXPECT_TRUE(std::find(d.scene.calls.begin(), d.scene.calls.end(), "clone active") == d.scene.calls.end());
        }
    }
}

namespace {

using V3 = Vec3<double>;

// Each utility of the table begun on d and given its input in the front view: a quarter turn
// about the world Z through the origin, a uniform factor 2 about the origin, the line x = 0
// without a clone.
enum class Which { Rotate, Scale, Mirror };

const char* Name(Which w) { return w == Which::Rotate ? "rotate" : w == Which::Scale ? "scale" : "mirror"; }

ToolUtil& BeginWhich(UtilSceneDrive& d, Which w)
{
    if (w == Which::Rotate) return d.Begin<RotateUtil>();
    if (w == Which::Scale) return d.Begin<ScaleUtil>();
    return d.Begin<MirrorUtil>();
}

void GiveInput(UtilSceneDrive& d, ToolUtil& u, Which w)
{
    const RecView v = VIEW_FRONT;
    if (w == Which::Rotate) {
        d.Play(EventScript().Click(v, V3(0, 0, 0)).Click(v, V3(1, 0, 0)).Click(v, V3(0, 1, 0)));
    } else if (w == Which::Scale) {
        d.Option(Opt::kScaleType) = ScaleUniform;
        d.Draw(v, V3(0, 0, 0), V3(1, 0, 0));
        TypeScale(*static_cast<ScaleUtil&>(u).VecP(), 2);
        u.Modify();
    } else {
        d.Option(Opt::kMirrorClone) = 0;
        d.Draw(v, V3(0, 0, 0), V3(0, 1, 0));
    }
}

const Which kAll[] = {Which::Rotate, Which::Scale, Which::Mirror};

}  // namespace

// Mesh mode on parametric objects: one error for the whole use, over several wraps and events,
// and one more after a new BeginChoice.
TEST(TransformUtils, MeshErrorOncePerUseAndAgainAfterANewChoice)
{
    const Container<TestSysIO::Message>& msgs = TheTestSysIO().messages;
    for (Which w : kAll) {
        SCOPED_TRACE(Name(w));
        UtilSceneDrive d;
        ToolUtil& u = BeginWhich(d, w);
        d.Option(Opt::kUtilMode) = ToolUtil::kModeMesh;
        d.Selected(d.scene.AddObjNode("a", new TestToolObj()));
        d.Selected(d.scene.AddObjNode("b", new TestToolObj()));
        TheTestSysIO().messages.Reset();
        TheTestSysIO().ClearMessageLatch();
        GiveInput(d, u, w);
        ASSERT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs[0]->kind, TestSysIO::Error);
        EXPECT_STREQ(msgs[0]->text.Text(), "Mesh is not editable!");
        EXPECT_STREQ(msgs[0]->text2.Text(), "Mesh mode works only with Editable Mesh or KALDO Objects!");
        u.Modify();
        EXPECT_EQ(msgs.Count(), 1) << "the same use";
        d.scene.EndChoice();
        ASSERT_TRUE(d.scene.BeginChoice(FOCUS_UTIL, ChoiceSL(&u)));
        GiveInput(d, u, w);
        EXPECT_EQ(msgs.Count(), 2) << "a new use";
    }
    TheTestSysIO().messages.Reset();
    TheTestSysIO().ClearMessageLatch();
}

// The 3ds Max build acts as the Cinema 4D build: a node at (1, 0, 0) turned to (0, 1, 0), scaled to
// (2, 0, 0), mirrored to (-1, 0, 0) with its X reversed.
TEST(TransformUtils, MaxActsAsCinema4D)
{
    struct Case {
        Which w;
        V3 origin, I;
    };
    const Case cases[] = {
        {Which::Rotate, V3(0, 1, 0), V3(0, 1, 0)},
        {Which::Scale, V3(2, 0, 0), V3(1, 0, 0)},
        {Which::Mirror, V3(-1, 0, 0), V3(-1, 0, 0)},
    };
    for (ToolBranch b : {ToolBranch::Cinema4D, ToolBranch::Max}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Name(c.w)) + (b == ToolBranch::Max ? " in 3ds Max" : " in Cinema 4D"));
            UtilSceneDrive d(b);
            ToolUtil& u = BeginWhich(d, c.w);
            d.Option(Opt::kUtilMode) = ToolUtil::kModeNode;
            RecWrap* node = d.Selected(d.scene.AddNode("node"));
            node->m_cs.origin = V3(1, 0, 0);
            GiveInput(d, u, c.w);
            ExpectNear(node->m_cs.origin, c.origin, "origin");
            ExpectNear(node->m_cs.I, c.I, "X");
        }
    }
}

// Mesh mode on a product mesh object goes through the class and edits the object's own faces: a
// unit square in the XY plane turned to x -1 to 0, scaled to 0 to 2 in x and y, mirrored to x -1
// to 0; the node stays, no message.
TEST(TransformUtils, MeshModeEditsAProductMeshObjectsFaces)
{
    struct Case {
        Which w;
        V3 low, high;
    };
    const Case cases[] = {
        {Which::Rotate, V3(-1, 0, 0), V3(0, 1, 0)},
        {Which::Scale, V3(0, 0, 0), V3(2, 2, 0)},
        {Which::Mirror, V3(-1, 0, 0), V3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.w));
        UtilSceneDrive d;
        ToolUtil& u = BeginWhich(d, c.w);
        d.Option(Opt::kUtilMode) = ToolUtil::kModeMesh;
        const SquareObj square = AddSelectedSquare(d);
        RecWrap* k = square.wrap;
        QuadElem& q = *square.elem;
        TheTestSysIO().messages.Reset();
        TheTestSysIO().ClearMessageLatch();
        GiveInput(d, u, c.w);
        EXPECT_EQ(TheTestSysIO().messages.Count(), 0);
        EXPECT_EQ(k->m_cs.origin, V3(0, 0, 0));
        ASSERT_EQ(q.inPnts.m_count, 4);
        EXPECT_EQ(q.inQuads.m_count, 2) << "written as two triangles";
        V3 low = q.inPnts.m_array[0], high = low;
        for (int i = 1; i < q.inPnts.m_count; ++i) {
            const V3& p = q.inPnts.m_array[i];
            low = V3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = V3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        ExpectNear(low, c.low, "low corner");
        ExpectNear(high, c.high, "high corner");
    }
}
