// EdgToStairUtil: its tags, the link of its steps options with the options tree's, its panel.
#include "core/objects/EdgToStairUtil.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "core/tools/SegTool.h"
#include "core/tools/UtilPanelOps.h"

#include <cstring>

// Keeps the utility's tool, steps options and panel as tags at fixed positions and finds them
// again by position and cast on each call, so callers must expect null. Construction makes the
// tags, links the steps to the options tree and then sets the panel's roots, each stage reading
// what the earlier ones made. The build stops here if either class key changes.
static_assert(EdgToStairUtil::kShortKey == 0x9e11eb1a2853dda1ull && Util::kShortKey == 0xd1edf351e03028f6ull);

namespace {
constexpr unsigned long long kObjPanelKey = Crc64OfName("ObjPanel");
}  // namespace

EdgToStairUtil::EdgToStairUtil()
{
    AllocTags();
    Opt* opt = g_opt.Obj();
    const Tag* option = opt ? opt->TagValueAt(Opt::kSteps) : nullptr;
    HCell* tree = option ? dynamic_cast<HCell*>(option->Value()) : nullptr;
    // The link needs both ends: without an options tree, or with no usable steps tag in it, the
    // steps stay unlinked and construction goes on.
    if (StepsOpt* steps = StepsP(); steps && tree) steps->ConnectTagsOpt(*tree);
    IniPanel();
}

int EdgToStairUtil::StatTagFind(const char* name)
{
    // The index found is returned as the tag position, so this order must follow kEdgT, kSteps and
    // kPan.
    static const char* const kNames[] = {"SetSuggest", "EdgT", "Steps", "Pan"};
    if (!name) return -1;
    for (int i = kPan; i >= 0; --i)
        if (std::strcmp(kNames[i], name) == 0) return i;
    return -1;
}

void EdgToStairUtil::AllocTags()
{
    // Each test compares the count with the position about to be filled, so a partly filled list
    // resumes where it stopped: with 2 tags present, only "Steps" and "Pan" are added.
    if (TagCount() > kPan) return;
    if (TagCount() == 0) Choice::AllocTags();
    if (TagCount() == kEdgT) AddValueTag("EdgT", SegTool::Create());
    if (TagCount() == kSteps) AddValueTag("Steps", StepsOpt::Create());
    if (TagCount() == kPan) {
        Cell* pan = Cell::CreateByKey(kObjPanelKey);
        // When no panel cell can be created by key, a plain HCell still fills position 3.
        AddValueTag("Pan", pan ? pan : HCell::Create());
    }
}

void EdgToStairUtil::DefaultTags()
{
    for (int i : {kPan, kSteps, kEdgT})
        if (const Tag* t = TagValueAt(i))
            if (HCell* h = dynamic_cast<HCell*>(t->Value())) h->DefaultTags();
    Choice::SetSuggestDefault();
}

void EdgToStairUtil::Refresh()
{
    if (IsDirty()) Util::Refresh();
}

void EdgToStairUtil::Draw(Viewport& v, Scene& scene)
{
    Util::Draw(v, scene);
    // The qualified name bypasses virtual dispatch, so EditTool's drawing runs even if SegTool
    // overrides Draw.
    if (SegTool* tool = ToolP()) tool->EditTool::Draw(v, true);
}

const char* EdgToStairUtil::StartNote() const { return LWMakeString("Edg To Stair"); }

SegTool* EdgToStairUtil::ToolP() const
{
    const Tag* t = TagValueAt(kEdgT);
    return t ? dynamic_cast<SegTool*>(t->Value()) : nullptr;
}

StepsOpt* EdgToStairUtil::StepsP() const
{
    const Tag* t = TagValueAt(kSteps);
    return t ? dynamic_cast<StepsOpt*>(t->Value()) : nullptr;
}

const SceneTool* EdgToStairUtil::Tool() const { return ToolP(); }
SceneTool* EdgToStairUtil::ToolM() { return ToolP(); }

ObjPanel* EdgToStairUtil::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return UtilPanelOf(t ? t->Value() : nullptr);
}

void EdgToStairUtil::IniPanel()
{
    const Tag* pan = TagValueAt(kPan);
    const s_UtilPanelRoot roots[] = {{this, true}, {ToolP(), true}, {StepsP(), true}, {g_opt.Obj(), false}};
    // The last argument is the length of roots and must change with it.
    IniUtilPanel(pan ? pan->Value() : nullptr, ShortKey(), roots, 4);
}

ObjPanel* EdgToStairUtil_GetNumPanel() { return Choice::GetNumPanel(EdgToStairUtil::kShortKey); }
