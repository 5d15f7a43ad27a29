// Choice: the "SetSuggest" tag of a cell that can hold the scene's focus.
#include "core/scene/Choice.h"

#include "core/cell/values/EnumCells.h"
#include "core/scene/Wrap.h"

Choice::Choice() { MoveToDataItems565(); }

Choice::~Choice() = default;

void Choice::MoveToDataItems565() { AddValueTag("SetSuggest", new ec_SetSuggest(0)); }

void Choice::SetSuggestDefault()
{
    Tag* tag = TagValueAt(kSetSuggest);
    if (!tag) return;
    if (EnumICell* e = dynamic_cast<EnumICell*>(tag->Value())) e->IntM() = 0;
    tag->Dirty();
    if (HCell* h = dynamic_cast<HCell*>(tag->Value())) h->DefaultTags();
}

void Choice::AllocTags()
{
    if (TagCount() == 0) MoveToDataItems565();
}

void Choice::DefaultTags() { SetSuggestDefault(); }

EnumICell* Choice::SetSuggestCell() const
{
    Tag* tag = TagValueAt(kSetSuggest);
    return tag ? dynamic_cast<EnumICell*>(tag->Value()) : nullptr;
}

int Choice::SetSuggestValue() const
{
    const EnumICell* e = SetSuggestCell();
    return e ? e->Int() : 0;
}

bool Choice::IsSuggestValid(SSlave<Wrap>& w) const { return w.Obj() == nullptr; }
