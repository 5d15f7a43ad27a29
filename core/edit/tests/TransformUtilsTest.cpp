// The rotate, scale and mirror utilities as classes: keys, tags, tools, buttons and hints, made
// by key; the rotate utility's clone buttons follow "Cloned".
#include "core/cell/model/Tag.h"
#include "core/edit/MirrorUtil.h"
#include "core/edit/RotateUtil.h"
#include "core/edit/ScaleUtil.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/options/Opt.h"
#include "core/tools/CsArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
