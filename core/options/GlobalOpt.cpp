// GlobalOpt and AutoParentOpt: their tag tables and the auto-parent mode path.
#include "core/options/GlobalOpt.h"

#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/foundation_cells/UnitsData.h"

const s_TagDecl GlobalOpt::kTags[] = {
    ValueTag<StringCell>("PresetPath"),
    ValueTag<UnitsData>("Units"),
    ValueTag<ec_StartupToolbar, 1>("StartupToolbar"),
    ValueTag<IntCell, 1>("ButtonsEnabled"),
    ValueTag<IntCell, 40>("ButtonSizePix"),
    ValueTag<IntCell, 2>("ButtonGapPix"),
    ValueTag<Vec2ICell, 0, 0>("ButtonCornOffset"),
};

const s_TagDecl AutoParentOpt::kTags[] = {
    ValueTag<ec_Suggest, 0>("Mode"),
};

namespace {
// Holding tags followed upwards at most; a damaged tree cannot make the walk loop.
constexpr int kMaxHoldingDepth = 32;

// One step down: the holding tag's owner, the tag's position in it, and the held cell.
struct HoldStep {
    const HCell* owner;
    int position;
    const Cell* value;
};

int TagPosition(const HCell& owner, const BTag& tag)
{
    for (int i = 0; i < owner.TagCount(); ++i)
        if (owner.TagAt(i) == &tag) return i;
    return -1;
}

// The tag that holds cell as its value, with the owner that declares it; false at the top.
bool HoldingStep(const HCell& cell, HoldStep& step)
{
    Cell* parent = cell.Parent();
    if (!parent || !Cell::IsInherited(parent->ShortKey(), BTag::kShortKey)) return false;
    const BTag* tag = dynamic_cast<const BTag*>(parent);
    Cell* owner = tag ? &tag->Owner() : nullptr;
    const HCell* h =
        owner && Cell::IsInherited(owner->ShortKey(), HCell::kShortKey) ? dynamic_cast<const HCell*>(owner) : nullptr;
    const int position = h ? TagPosition(*h, *tag) : -1;
    if (position < 0 || !tag->IsTag() || static_cast<const Tag*>(tag)->Value() != &cell) return false;
    step = HoldStep{h, position, &cell};
    return true;
}

unsigned long long ValueKeyAt(const HCell& cell, int position)
{
    const Tag* tag = cell.TagValueAt(position);
    return tag && tag->Value() ? tag->Value()->ShortKey() : 0;
}

const char* TagNameAt(const HCell& cell, int position)
{
    const BTag* tag = cell.TagAt(position);
    return tag ? tag->Name().Text() : "";
}

// Appends "->name(key)", the whole text cut to fit.
void AddStepText(DynamicString<char>& text, const char* name, unsigned long long key)
{
    DynamicString<char> next;
    next.Printf(AutoParentOpt::kPathTextSize, "%s->%s(%llx)", text.Text(), name, key);
    text = next;
}
}  // namespace

void AutoParentOpt::CalcModePath(TagPath& path) const
{
    HoldStep steps[kMaxHoldingDepth];
    int n = 0;
    for (const HCell* cell = this; n < kMaxHoldingDepth && HoldingStep(*cell, steps[n]); cell = steps[n++].owner) {}
    const HCell& top = n > 0 ? *steps[n - 1].owner : *this;

    path.Reset();
    path.m_by_name = false;
    path.m_name = "";
    path.m_text.Printf(AutoParentOpt::kPathTextSize, "%s(%llx)", top.FullKey(), top.ShortKey());
    // Item names stay empty: the path outlives the tree it was formed on (a template panel is
    // static), and items are resolved by position.
    for (int i = n - 1; i >= 0; --i) {
        const HoldStep& s = steps[i];
        path.AddItem(s.owner->ShortKey(), s.position, s.value->ShortKey(), "");
        AddStepText(path.m_text, TagNameAt(*s.owner, s.position), s.value->ShortKey());
    }
    const unsigned long long modeKey = ValueKeyAt(*this, kMode);
    path.AddItem(kShortKey, kMode, modeKey, "");
    // The 3ds Max parameters know the mode by the option's own path, wherever the option is held.
    const SysIO* io = sys.ObjDefer();
    if (io && io->HostBuild() == SysIO::HostBuild_Max)
        path.m_text.Printf(AutoParentOpt::kPathTextSize, "%s(%llx)", kFullKey, kShortKey);
    AddStepText(path.m_text, TagNameAt(*this, kMode), modeKey);
}
