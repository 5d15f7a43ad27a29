// KaldoOptUtil: the options utility (its tags, its viewport buttons and its drawing).
#include "core/tools/KaldoOptUtil.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/options/Opt.h"
#include "core/tools/UtilPanelOps.h"

namespace {

// Key under which AllocTags asks the class table for the "Pan" cell.
constexpr unsigned long long kObjPanelKey = Crc64OfName("ObjPanel");

struct ButtonRow {
    const char* name;
    int value;
    int cellX;
};
constexpr ButtonRow kButtons[] = {{"But1", 0, 0}, {"But2", 1, 1}, {"But3", 2, 2}};

}  // namespace

KaldoOptUtil::KaldoOptUtil() : m_buttons(SSlave<BTool>())
{
    // The tags must exist before IniPanel, which fills the panel held in "Pan", and before the
    // buttons, which are tied to the "TestVal" tag.
    AllocTags();
    IniPanel();
    Tag* testVal = TagValueAt(kTestVal);
    ButGroup* group = m_buttons.m_cornGroup.Obj();
    if (!testVal || !group) return;  // short of memory: the failure is the allocation watch's to report
    for (const ButtonRow& b : kButtons)
        group->AddBut(NewNoted<ChoiceBut>(b.name, *testVal, b.value, Vec2<int>(b.cellX, 0)));
}

KaldoOptUtil::~KaldoOptUtil() = default;

void KaldoOptUtil::AllocTags()
{
    // Each step runs only when the tag count equals the position it fills, so a partly filled cell
    // is completed in order: with one tag both are added, with two only "Pan", with three or more
    // nothing.
    const int n = TagCount();
    if (n > kPan) return;
    if (n == 0) Choice::AllocTags();
    if (TagCount() == kTestVal) AddValueTag("TestVal", new IntCell(0));
    if (TagCount() == kPan) {
        Cell* pan = Cell::CreateByKey(kObjPanelKey);
        // A plain HCell takes the place when the class table makes no panel, so position kPan is
        // still filled and PanCell has a cell to return.
        AddValueTag("Pan", pan ? pan : HCell::Create());
    }
}

void KaldoOptUtil::DefaultTags()
{
    if (HCell* pan = PanCell()) pan->DefaultTags();
    Choice::DefaultTags();
}

void KaldoOptUtil::Draw(Viewport& v, Scene& scene)
{
    Util::Draw(v, scene);
    m_buttons.Draw(v);
}

void KaldoOptUtil::IniPanel()
{
    const s_UtilPanelRoot roots[] = {{this, true}, {g_opt.Obj(), false}};
    IniUtilPanel(PanCell(), kShortKey, roots, 2);
}

ObjPanel* KaldoOptUtil::PanelM() { return UtilPanelOf(PanCell()); }

ObjPanel* KaldoOptUtil_GetNumPanel() { return Choice::GetNumPanel(KaldoOptUtil::kShortKey); }

HCell* KaldoOptUtil::PanCell() const
{
    Tag* tag = TagValueAt(kPan);
    return tag ? dynamic_cast<HCell*>(tag->Value()) : nullptr;
}
