// Tag: the tag kinds' copies, dirtiness, refresh, checksums, integer access and option-tree links.
#include "core/cell/model/Tag.h"

#include "core/cell/model/HCell.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"

#include <string_view>

// Casts in this file are chosen by comparing these keys, so a key that changes stops the build
// here.
static_assert(BTag::kShortKey == 0xf9d9df0193d2db06ull);
static_assert(Tag::kShortKey == 0xddf17e4cd14042e7ull);
static_assert(ExTag::kShortKey == 0x716f4f99fae300aaull);
static_assert(LegacyTag::kShortKey == 0x23bd5397a22ba813ull);

// ---------------------------------------------------------------------------------------------
// BTag

BTag::BTag(Cell& owner, const DynamicString<char>& name) : m_self(this, kOwnMaster), m_owner(&owner), m_name(name) {}

BTag::~BTag() = default;

// Creates the list on first use. Code that only reads links goes through Links() or m_links and
// handles null, so tags without links carry no list.
Synapser& BTag::LinksM()
{
    if (!m_links.Obj()) m_links.SetObj(new Synapser());
    return *m_links.Obj();
}

unsigned long long BTag::NameCRC() const { return Fnv1a64SignExtended(std::string_view(m_name.Text())); }

// The sum is unsigned and may wrap, which is harmless for a checksum.
unsigned long long BTag::CalcTagCRC() const { return ShortKey() + NameCRC(); }

void BTag::DirtyLinks()
{
    Synapser* links = m_links.Obj();
    if (!links) return;
    for (int i = 0; i < links->Count();) {
        Cell* target = links->Target(i);
        if (!target) {
            links->DeleteFastAt(i);  // the last link moved here is visited next
            continue;
        }
        // Skipping dirty targets ends cycles: a Tag sets its bit before it walks its links, so two
        // tags linked to each other each stop at the other.
        if (!target->IsDirty()) target->Dirty();
        ++i;
    }
}

// ---------------------------------------------------------------------------------------------
// Tag

Tag::Tag(Cell& owner, Cell* value, const DynamicString<char>& name) : BTag(owner, name) { m_value.SetObj(value); }

Tag::~Tag() { m_source = static_cast<const Cell*>(nullptr); }

Cell* Tag::Source() const { return m_source.Obj(); }

// Copies into the existing value cell and never creates or removes one. A source without links
// leaves this tag's own links in place.
void Tag::Copy(const Cell& source)
{
    const Tag* src = dynamic_cast<const Tag*>(&source);
    if (!src) return;
    m_name = src->m_name;
    // The dirty bit stays this tag's own. Taking it over from a dirty source would make the next
    // Dirty skip telling the owner.
    m_flags = (src->m_flags & ~uint32_t(kDirtyBit)) | (m_flags & kDirtyBit);
    if (Cell* v = m_value.Obj(); v && src->m_value.Obj()) v->Copy(*src->m_value.Obj());
    if (const Synapser* links = src->Links(); links && links->Count() > 0) LinksM().CopyLinks(*links);
}

void Tag::CopyValue(const Cell& source)
{
    const Tag* src = dynamic_cast<const Tag*>(&source);
    if (!src) return;
    if (Cell* v = m_value.Obj(); v && src->m_value.Obj()) v->CopyValue(*src->m_value.Obj());
}

// The owner is told only when the tag turns from clean to dirty, but the links are walked on every
// call, since a linked cell may have been refreshed in the meantime.
void Tag::Dirty()
{
    if (!(m_flags & kDirtyBit)) {
        m_flags |= kDirtyBit;
        m_owner->Dirty();
    }
    // The links of an option tag lead back to the tags connected to it by ConnectOptRecur, so a
    // change of the option does not dirty those.
    if (!(m_flags & kOptionsBit)) DirtyLinks();
}

void Tag::DirtyRecur()
{
    Dirty();
    if (Cell* v = m_value.Obj()) v->DirtyRecur();
}

void Tag::Refresh()
{
    if (!(m_flags & kDirtyBit)) return;
    m_flags &= ~uint32_t(kDirtyBit);
    Cell* v = m_value.Obj();
    if (!v) return;
    // An option tag first pulls the value of the tag that FocusOptRecur made its source, so the
    // refresh below works on current data. This happens only while the option is dirty, and only
    // between values of the same class.
    if (m_flags & kOptionsBit) {
        Cell* src = m_source.Obj();
        if (src && src->ShortKey() == Tag::kShortKey) {
            const Tag* focused = static_cast<const Tag*>(src);
            const Cell* fv = focused->Value();
            if (fv && fv->ShortKey() == v->ShortKey()) v->CopyValue(*fv);
        }
    }
    v->Refresh();
}

// Compares class and value; names, flags and links do not count. Two tags without a value are
// equal, a tag with one and a tag without are not.
bool Tag::operator==(const Cell& other) const
{
    if (other.ShortKey() != ShortKey()) return false;
    const Tag* o = dynamic_cast<const Tag*>(&other);
    if (!o) return false;
    const Cell* a = m_value.Obj();
    const Cell* b = o->m_value.Obj();
    if (!a || !b) return a == b;
    return *a == *b;
}

unsigned long long Tag::CalcTagCRC() const
{
    const Cell* v = m_value.Obj();
    // Adding the value's class key lets two tags with the same name but different value classes
    // give different sums.
    return ShortKey() + NameCRC() + (v ? v->ShortKey() : 0);
}

bool Tag::IsEnumI() const
{
    const Cell* v = m_value.Obj();
    return v && IsInherited(v->ShortKey(), EnumICell::kShortKey);
}

// The integer accessors read an enumeration value or a value that is exactly an IntCell (a
// derived parameter cell keeps its limits to itself); anything else has no integer.
static EnumICell* AsEnum(Cell* v)
{
    if (!v || !Cell::IsInherited(v->ShortKey(), EnumICell::kShortKey)) return nullptr;
    return dynamic_cast<EnumICell*>(v);
}

static IntCell* AsExactIntCell(Cell* v)
{
    if (!v || v->ShortKey() != IntCell::kShortKey) return nullptr;
    return dynamic_cast<IntCell*>(v);
}

// A result of 0 can also mean that the tag has no integer; IntM tells the two apart by returning
// null.
int Tag::Int() const
{
    Cell* v = m_value.Obj();
    if (EnumICell* e = AsEnum(v)) return e->Int();
    if (IntCell* i = AsExactIntCell(v)) return i->Int();
    return 0;
}

// Writing through the pointer does not mark the tag dirty; use IntDirt for a change that owner and
// links must notice.
int* Tag::IntM()
{
    Cell* v = m_value.Obj();
    if (EnumICell* e = AsEnum(v)) return &e->IntM();
    if (IntCell* i = AsExactIntCell(v)) return i->IntM();
    return nullptr;
}

int* Tag::IntMP()
{
    Cell* v = m_value.Obj();
    if (EnumICell* e = AsEnum(v)) return e->IntMP();
    if (IntCell* i = AsExactIntCell(v)) return i->IntM();
    return nullptr;
}

// Marks the tag dirty before the caller writes through the pointer. Without an integer value it
// returns null and the tag's state is unchanged.
int* Tag::IntDirt()
{
    Cell* v = m_value.Obj();
    if (!AsEnum(v) && !AsExactIntCell(v)) return nullptr;
    Dirty();
    return IntM();
}

static HCell* AsHCell(Cell* v)
{
    if (!v || !Cell::IsInherited(v->ShortKey(), HCell::kShortKey)) return nullptr;
    return dynamic_cast<HCell*>(v);
}

// Links the two tags both ways, takes over the option's value, then pairs nested tags by name and
// recurses. FocusOptRecur relies on both links being there. Repeated calls add the links again, as
// nothing here looks for existing ones.
void Tag::ConnectOptRecur(Tag& option)
{
    LinksM().Add(option);
    // The option's list would otherwise keep a link for every object ever connected.
    Synapser& back = option.LinksM();
    back.ShrinkEmpty();
    back.Add(*this);
    Cell* v = m_value.Obj();
    Cell* ov = option.m_value.Obj();
    if (v && ov) v->CopyValue(*ov);
    HCell* hv = AsHCell(v);
    HCell* hov = AsHCell(ov);
    if (!hv || !hov) return;
    for (int i = 0; i < hv->TagCount(); ++i) {
        Tag* t = hv->TagValueAt(i);
        if (!t) continue;
        for (int j = 0; j < hov->TagCount(); ++j) {
            Tag* ot = hov->TagValueAt(j);
            if (!ot || !(ot->Name() == t->Name())) continue;
            // Only the first option tag with the same name is considered: if its value class
            // differs, the search still ends and this nested tag stays unconnected.
            if (t->Value() && ot->Value() && t->Value()->ShortKey() == ot->Value()->ShortKey()) t->ConnectOptRecur(*ot);
            break;
        }
    }
}

// Flags the nested tags too, because Dirty and Refresh test the bit on each tag separately.
void Tag::SetOptFlagRecur()
{
    m_flags |= kOptionsBit;
    if (HCell* hv = AsHCell(m_value.Obj()))
        for (int i = 0; i < hv->TagCount(); ++i)
            if (Tag* t = hv->TagValueAt(i)) t->SetOptFlagRecur();
}

void Tag::FocusOptRecur()
{
    if (Synapser* links = Links()) {
        for (int i = 0; i < links->Count(); ++i) {
            Cell* target = links->Target(i);
            // The exact key test is what permits the static_cast below; a LegacyTag has another
            // key and is passed over.
            if (!target || target->ShortKey() != Tag::kShortKey) continue;
            Tag* option = static_cast<Tag*>(target);
            if (!option->IsOpt()) continue;
            const Synapser* back = option->Links();
            // A link to an option tag is not enough: the option must link back, which is the mark
            // ConnectOptRecur leaves.
            if (!back || !back->Find(*ThisSLC())) continue;
            // The last tag to focus wins. If A and B share an option and B focuses after A, the
            // option refreshes from B.
            option->m_source = static_cast<const Cell*>(this);
        }
    }
    if (HCell* hv = AsHCell(m_value.Obj()))
        for (int i = 0; i < hv->TagCount(); ++i)
            if (Tag* t = hv->TagValueAt(i)) t->FocusOptRecur();
}

void Tag::UnfocusOptRecur()
{
    if (Synapser* links = Links()) {
        for (int i = 0; i < links->Count(); ++i) {
            Cell* target = links->Target(i);
            if (!target || target->ShortKey() != Tag::kShortKey) continue;
            Tag* option = static_cast<Tag*>(target);
            // Releases the option only if it still points here. With A focused and then B,
            // unfocusing A leaves the option on B.
            if (option->IsOpt() && option->m_source.Obj() == this) option->m_source = static_cast<const Cell*>(nullptr);
        }
    }
    if (HCell* hv = AsHCell(m_value.Obj()))
        for (int i = 0; i < hv->TagCount(); ++i)
            if (Tag* t = hv->TagValueAt(i)) t->UnfocusOptRecur();
}

// ---------------------------------------------------------------------------------------------
// ExTag

ExTag::ExTag(Cell& owner, const DynamicString<char>& name) : BTag(owner, name) {}

ExTag::~ExTag() { m_target = static_cast<const Tag*>(nullptr); }

// Takes over the name only; the target and the links of this tag stay as they are.
void ExTag::Copy(const Cell& source)
{
    if (const BTag* src = dynamic_cast<const BTag*>(&source)) m_name = src->Name();
}

// No dirty bit is tested here, so the owner is told on every call.
void ExTag::Dirty()
{
    m_owner->Dirty();
    DirtyLinks();
}

// Binds both ways, so that the tag's DirtyLinks reaches this one. Call ReleaseTag first when
// rebinding, as the link in the former target's list is not removed here.
void ExTag::SetTag(Tag& tag)
{
    m_target = &tag;
    Synapser& links = tag.LinksM();
    links.ShrinkEmpty();
    links.Add(*this);
}

// Undoes SetTag by removing the link from the target's list as well. When the target is already
// gone there is no list left to clean up.
void ExTag::ReleaseTag()
{
    Tag* tag = m_target.Obj();
    if (!tag) return;
    if (Synapser* links = tag->Links()) links->DeleteFast(*ThisSL());
    m_target = static_cast<const Tag*>(nullptr);
}

// ---------------------------------------------------------------------------------------------
// LegacyTag

LegacyTag::LegacyTag(Cell& owner, double version, Cell* value, const DynamicString<char>& name, double pathVersion,
                     const TagPath& path)
    : Tag(owner, value, name), m_version(version), m_path_version(pathVersion), m_path(path)
{
}

LegacyTag::~LegacyTag() = default;
