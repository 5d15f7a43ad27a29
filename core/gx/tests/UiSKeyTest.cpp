#include "core/cell/gates/DragDropGate.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiColorInterp.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiSKey.h"
#include "testing/host/TestSysIO.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <cstdio>
#include <string>

namespace {
// Keeps the value of the last U64Cell it is handed.
class TestKeySink : public HCell {
    KALDO_CELL_KEYS(TestKeySink, HCell)
public:
    SSlave<Cell> Processing(const Cell& action) override
    {
        ++calls;
        if (const U64Cell* k = dynamic_cast<const U64Cell*>(&action)) key = k->Value();
        return SSlave<Cell>();
    }
    unsigned long long key = 0;
    int calls = 0;
};

std::string Hex(unsigned long long key)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%016llx", key);
    return buf;
}
}  // namespace

static_assert(Crc64OfName("UiEdit") == 0x3362655e8f10fafaull);

TEST(UiColorInterps, StepFadeJumpsAFifthHoldsThenFades)
{
    UiColorInterp c;
    EXPECT_EQ(c.GetColor(), 0u);
    c.SetCurrent(0xFF000000u);
    c.SetStepLinear(0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(c.EndTime(), 0.5f);
    const struct {
        float t;
        unsigned colour;
    } cases[] = {{0.0f, 0xFF333333u},   {0.1f, 0xFF333333u}, {0.25f, 0xFF333333u},
                 {0.375f, 0xFF999999u}, {0.5f, 0xFFFFFFFFu}, {0.8f, 0xFFFFFFFFu}};
    for (const auto& k : cases) {
        c.m_elapsed = k.t;
        EXPECT_EQ(c.GetColor(), k.colour) << k.t;
    }
    EXPECT_FALSE(c.IsRunning());
}

TEST(UiColorInterps, LinearFadeMidpointAndNoRestartOnTheSameTarget)
{
    UiColorInterp c;
    c.SetCurrent(0xFF000000u);
    c.SetLinear(0xFFFFFFFFu);
    c.m_elapsed = 0.25f;
    EXPECT_EQ(c.GetColor(), 0xFF7F7F7Fu);  // 127.5 truncated
    EXPECT_TRUE(c.IsRunning());
    c.SetLinear(0xFFFFFFFFu);  // already the target
    EXPECT_FLOAT_EQ(c.m_elapsed, 0.25f);
    c.SetStepLinear(0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(c.m_elapsed, 0.25f);
    EXPECT_EQ(c.keys.m_count, 2);
    // A new target starts from the colour shown now.
    c.SetLinear(0xFF000000u);
    EXPECT_FLOAT_EQ(c.m_elapsed, 0.0f);
    EXPECT_EQ(c.GetColor(), 0xFF7F7F7Fu);
    c.SetCurrent(0x80112233u);
    EXPECT_EQ(c.keys.m_count, 1);
    EXPECT_EQ(c.GetColor(), 0x80112233u);
}

TEST(UiColorInterps, ConversionTruncates)
{
    EXPECT_EQ(UiColorInterp::ToArgb(ColorVec<float>(0.999f, 0.5f, 0.0f, 1.0f)), 0xFFFE7F00u);
    for (unsigned c : {0u, 0xFFFFFFFFu, 0x12345678u, 0x80FF0001u})
        EXPECT_EQ(UiColorInterp::ToArgb(UiColorInterp::ToVec(c)), c);
}

class UiSKeys : public GxTest {
protected:
    void SetUp() override
    {
        m_window = MakeWindow(200, 40);
        m_key = new UiSKey();
        m_window->UiRootM()->ConnectAdd(m_key);
    }
    void Yield(unsigned long long key, Cell* link = nullptr)
    {
        m_key->Script()->Copy(ScriptCell(U64Cell(key)));
        if (link) m_key->TagValueAt(UiSKey::kScript)->LinksM().Add(*link);
        m_key->TagValueAt(UiSKey::kScript)->Dirty();
    }

    RecWndGx* m_window = nullptr;
    UiSKey* m_key = nullptr;
};

TEST_F(UiSKeys, TagsLayoutAndTexts)
{
    EXPECT_EQ(m_key->TagCount(), 6);
    EXPECT_EQ(std::string(m_key->TagAt(UiSKey::kScript)->Name().Text()), "SKey_Script");
    EXPECT_EQ(m_key->ChildLayoutType(), UiBox::kUnset);
    EXPECT_EQ(std::string(UiSKey::KeyText(0).Text()), "no cell (0x0000000000000000)");
    EXPECT_EQ(std::string(UiSKey::KeyText(0x3362655e8f10fafaull).Text()), "UiEdit (0x3362655e8f10fafa)");
    EXPECT_EQ(std::string(UiSKey::KeyText(UiButton::kShortKey).Text()), "UiButton (" + Hex(UiButton::kShortKey) + ")");
    EXPECT_EQ(std::string(UiSKey::KeyText(0x123ull).Text()), "invalid key (0x0000000000000123)");
}

TEST_F(UiSKeys, TheScriptYieldsTheKeyOnlyAsAU64Cell)
{
    EXPECT_EQ(m_key->FetchKey(), 0u);  // empty script
    Yield(UiButton::kShortKey);
    EXPECT_EQ(m_key->FetchKey(), UiButton::kShortKey);
    m_key->Script()->Copy(ScriptCell(BoolCell(true)));
    EXPECT_EQ(m_key->FetchKey(), 0u);

    Yield(UiText::kShortKey);
    m_window->Frame();
    RecMeshGx* text = static_cast<RecMeshGx*>(m_key->m_text_mesh.Obj());
    RecMeshGx* back = static_cast<RecMeshGx*>(m_key->m_background_mesh.Obj());
    EXPECT_FALSE(text->textured.empty());
    ASSERT_EQ(back->flat.size(), 6u);
    EXPECT_EQ(back->flat[0].color, 0xFF223344u);
    EXPECT_FLOAT_EQ(m_key->m_min_height, UiStyle().rowHeight);
    // Background, then text; nothing else of the widget.
    RecDrawGx* list = DrawListOf(*m_window->UiRootM());
    ASSERT_FALSE(list->screens.empty());
    int found = 0;
    for (const RecDrawGx::Entry& e : list->screens.back().entries)
        if (e.mesh == back || e.mesh == text) ++found;
    EXPECT_EQ(found, 2);
}

TEST_F(UiSKeys, ADropOnTheEdgeHandsTheDroppedKeyToTheLinks)
{
    TempHome home;
    Path<char> dir;
    ASSERT_TRUE(sys.ObjDefer()->PathToUsersOstrafenPlatfVerDir(dir, true));
    TestKeySink sink;
    Yield(0, &sink);
    m_window->Frame();
    const FltBox2 b = *m_key->BoxC();
    DragDropGate().WriteCell(UiBox_SplitTo2_Msg());
    WndEvent drop;
    drop.m_kind = WndEvent_LeftDrop;
    drop.m_x = b.max.x + 1;  // outside: handled, nothing read
    drop.m_y = b.max.y;
    EXPECT_TRUE(m_key->ProcessWndEvent(drop));
    EXPECT_EQ(sink.calls, 0);
    drop.m_x = b.max.x;  // on the edge
    EXPECT_TRUE(m_key->ProcessWndEvent(drop));
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.key, UiBox_SplitTo2_Msg::kShortKey);
    EXPECT_TRUE(m_key->IsDirty());
}

TEST_F(UiSKeys, AFailedDropReadChangesNothing)
{
    TempHome home;
    TestKeySink sink;
    Yield(0, &sink);
    m_window->Frame();
    const FltBox2 b = *m_key->BoxC();
    WndEvent drop;
    drop.m_kind = WndEvent_LeftDrop;
    drop.m_x = b.min.x;
    drop.m_y = b.min.y;
    EXPECT_TRUE(m_key->ProcessWndEvent(drop));
    EXPECT_EQ(sink.calls, 0);
}
