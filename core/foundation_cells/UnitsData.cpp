// UnitsData: the "System" and "Digits" tags of the units setting, their defaults and accessors.
#include "core/foundation_cells/UnitsData.h"

static_assert(UnitsData::kShortKey == 0x767938AFA0BBFE71ull);
static_assert(UnitsData::kBaseShortKey == HCell::kShortKey);

void UnitsData::MoveToDataItems138()
{
    // A tag that exists keeps its value, so running this step again changes nothing.
    if (FindTag("System") < 0) AddValueTag("System", new ec_DistUnits(kSystemDefault));
}

void UnitsData::MoveToDataItems139()
{
    MoveToDataItems138();
    // "System" is added first, so in an empty cell it takes index 0 and "Digits" index 1.
    if (FindTag("Digits") < 0) AddValueTag("Digits", new IntCell(kDigitsDefault));
}

void UnitsData::AllocTags()
{
    // Runs from the constructor too, where the virtual call stops at this class's own version.
    if (TagCount() < 2) MoveToDataItems139();
}

void UnitsData::DefaultTags()
{
    DigitsDefault();
    SystemDefault();
}

void UnitsData::DigitsDefault()
{
    if (IntCell* c = DigitsCell()) *c->IntM() = kDigitsDefault;
    // The tag is marked dirty even if its value is not an IntCell and the write above was skipped.
    if (Tag* t = TagValueAt(FindTag("Digits"))) t->Dirty();
}

void UnitsData::SystemDefault()
{
    if (ec_DistUnits* c = SystemCell()) c->IntM() = kSystemDefault;
    if (Tag* t = TagValueAt(FindTag("System"))) t->Dirty();
}

ec_DistUnits* UnitsData::SystemCell() const
{
    Tag* t = TagValueAt(FindTag("System"));
    // Null when the tag is missing or holds another type; System() then falls back to
    // kSystemDefault.
    return t ? dynamic_cast<ec_DistUnits*>(t->Value()) : nullptr;
}

IntCell* UnitsData::DigitsCell() const
{
    Tag* t = TagValueAt(FindTag("Digits"));
    return t ? dynamic_cast<IntCell*>(t->Value()) : nullptr;
}

int UnitsData::System() const
{
    ec_DistUnits* c = SystemCell();
    return c ? c->Int() : kSystemDefault;
}

int UnitsData::Digits() const
{
    IntCell* c = DigitsCell();
    return c ? c->Int() : kDigitsDefault;
}
