// TagPath: path items, paths, TagPathCell, and HCell::EvalTagPath (by position, or by name and legacy tags).
#include "core/cell/model/TagPath.h"

#include "core/cell/model/HCell.h"
#include "core/cell/stream/ArrayStream.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>

static_assert(TagPathCell::kShortKey == 0x41f4a378256c8694ull);

// ---------------------------------------------------------------------------------------------
// Items

bool s_TagPathItem::operator==(const s_TagPathItem& other) const
{
    if (m_index.m_value != other.m_index.m_value || m_value_key != other.m_value_key) return false;
    return m_owner_key == other.m_owner_key || Cell::IsInherited(m_owner_key, other.m_owner_key) ||
           Cell::IsInherited(other.m_owner_key, m_owner_key);
}

bool s_TagPathItem::Export(MemBlockWriter& writer) const
{
    return writer.Add(m_owner_key) && writer.Add(int32_t(m_index.m_value)) && writer.Add(m_value_key);
}

bool s_TagPathItem::Import(MemBlockReader& reader)
{
    int32_t index = 0;
    if (!reader.ReadNext(m_owner_key) || !reader.ReadNext(index)) return false;
    m_index.m_value = index;
    return reader.ReadNext(m_value_key);
}

// ---------------------------------------------------------------------------------------------
// Paths

static_assert(std::is_trivially_copyable_v<s_TagPathItem> && std::is_trivially_destructible_v<s_TagPathItem>);

TagPath::TagPath(const TagPath& other) : m_by_name(other.m_by_name), m_name(other.m_name), m_text(other.m_text)
{
    CopyItems(other);
}

TagPath& TagPath::operator=(const TagPath& other)
{
    if (&other == this) return *this;
    CopyItems(other);
    m_by_name = other.m_by_name;
    m_name = other.m_name;
    m_text = other.m_text;
    return *this;
}

TagPath::~TagPath() { std::free(m_heap); }

bool TagPath::Reserve(int n)
{
    if (n <= m_capacity) return true;
    Slot* grown = static_cast<Slot*>(std::malloc(std::size_t(n) * sizeof(Slot)));
    if (!grown) return false;
    if (m_count > 0) std::memcpy(static_cast<void*>(grown), Slots(), std::size_t(m_count) * sizeof(Slot));
    std::free(m_heap);
    m_heap = grown;
    m_capacity = n;
    return true;
}

void TagPath::CopyItems(const TagPath& other)
{
    m_count = 0;
    if (!Reserve(other.m_count)) return;
    if (other.m_count > 0)
        std::memcpy(static_cast<void*>(Slots()), other.Slots(), std::size_t(other.m_count) * sizeof(Slot));
    m_count = other.m_count;
}

bool TagPath::Append(const s_TagPathItem* item)
{
    if (m_count == m_capacity && (m_capacity > INT_MAX / 2 || !Reserve(2 * m_capacity))) return false;
    Slot& s = Slots()[m_count++];
    s.present = item != nullptr;
    s.item = item ? *item : s_TagPathItem();
    return true;
}

void TagPath::Copy(const TagPath& other)
{
    if (&other == this) return;
    CopyItems(other);
    m_name = other.m_name;
    m_text = other.m_text;
}

void TagPath::AddItem(unsigned long long owner, int index, unsigned long long value, const char* name)
{
    const s_TagPathItem item(owner, index, value, name);
    Append(&item);
}

namespace {
// Gathers a text in a stack buffer and hands it to the string in few pieces (one for a usual
// path): panels set thousands of path texts while they are built.
class PathText {
public:
    explicit PathText(DynamicString<char>& out) : m_out(out) {}
    void Put(const char* text, std::size_t len)
    {
        while (len > 0) {
            if (m_used == kRoom) Flush();
            const std::size_t k = std::min(len, kRoom - m_used);
            std::memcpy(m_buf + m_used, text, k);
            m_used += k;
            text += k;
            len -= k;
        }
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
    // "(key)", the key in lower-case hexadecimal without leading zeros.
    void PutKey(unsigned long long key)
    {
        char digits[18];
        int at = sizeof digits;
        digits[--at] = ')';
        do {
            digits[--at] = "0123456789abcdef"[key & 15];
            key >>= 4;
        } while (key != 0);
        digits[--at] = '(';
        Put(digits + at, sizeof digits - std::size_t(at));
    }
    void Flush()
    {
        m_buf[m_used] = 0;
        if (m_first) m_out.SetString(m_buf, int(m_used));
        else m_out.AddString(m_buf);
        m_first = false;
        m_used = 0;
    }

private:
    static constexpr std::size_t kRoom = 255;  // and the terminator
    DynamicString<char>& m_out;
    char m_buf[kRoom + 1];
    std::size_t m_used = 0;
    bool m_first = true;
};
}  // namespace

void TagPath::SetStringPath(const char* n1, unsigned long long k1, const char* n2, unsigned long long k2,
                            const char* n3, unsigned long long k3, const char* n4, unsigned long long k4,
                            const char* n5, unsigned long long k5)
{
    PathText text(m_text);
    text.Put(n1 ? n1 : "");
    text.PutKey(k1);
    const char* names[4] = {n2, n3, n4, n5};
    const unsigned long long keys[4] = {k2, k3, k4, k5};
    for (int i = 0; i < 4; ++i) {
        if (!names[i]) continue;
        text.Put("->", 2);
        text.Put(names[i]);
        text.PutKey(keys[i]);
    }
    text.Flush();
}

bool TagPath::operator==(const TagPath& other) const
{
    if (Count() != other.Count()) return false;
    if (std::strcmp(m_name ? m_name : "", other.m_name ? other.m_name : "") != 0) return false;
    for (int i = 0; i < Count(); ++i) {
        const s_TagPathItem* a = (*this)[i];
        const s_TagPathItem* b = other[i];
        if (!a || !b) {
            if (a != b) return false;
            continue;
        }
        if (!(*a == *b)) return false;
    }
    return true;
}

bool TagPath::Export(MemBlockWriter& writer) const
{
    if (!m_text.Export(writer)) return false;
    const int32_t count = m_count;
    writer.AddRaw(&count, sizeof(count));
    for (int i = 0; i < m_count; ++i) {
        const s_TagPathItem* item = (*this)[i];
        const uint8_t present = item ? 1 : 0;
        writer.AddRaw(&present, 1);
        if (item && !item->Export(writer)) return false;
    }
    return true;
}

// A failed read keeps the steps read so far, the last one as far as it was read.
bool TagPath::Import(MemBlockReader& reader)
{
    if (!m_text.Import(reader)) return false;
    m_count = 0;
    int32_t n = 0;
    if (!StreamReadCount(reader, n)) return false;
    if (n < 0 || uint64_t(n) > uint64_t(reader.RemainingBytes())) return false;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t present = 0;
        if (!reader.ReadNextRaw(&present, 1)) return false;
        const s_TagPathItem fresh;
        if (!Append(present ? &fresh : nullptr)) return false;
        if (present && !(*this)[m_count - 1]->Import(reader)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// TagPathCell

void TagPathCell::Copy(const Cell& source)
{
    if (const TagPathCell* o = dynamic_cast<const TagPathCell*>(&source)) m_path.Copy(o->m_path);
}

SSlave<Cell> TagPathCell::Processing(const Cell& action)
{
    if (IsInherited(action.ShortKey(), TagPathCell::kShortKey)) Copy(action);
    return SSlave<Cell>();
}

bool TagPathCell::IsProcess(unsigned long long key) const { return IsInherited(key, TagPathCell::kShortKey); }

bool TagPathCell::operator==(const Cell& other) const
{
    if (other.ShortKey() != ShortKey()) return false;
    const TagPathCell* o = dynamic_cast<const TagPathCell*>(&other);
    return o && o->m_path == m_path;
}

bool TagPathCell::Import(MemBlockReader& reader, double, CellLinkList*) { return m_path.Import(reader); }
bool TagPathCell::Export(MemBlockWriter& writer, bool) const { return m_path.Export(writer); }

// ---------------------------------------------------------------------------------------------
// Evaluation

namespace {
// Chains of legacy tags each evaluate their own path; a cycle in the declarations must end.
constexpr int kMaxLegacyChain = 64;
thread_local int t_legacy_chain = 0;

HCell* AsHCell(Cell* c)
{
    if (!c || !Cell::IsInherited(c->ShortKey(), HCell::kShortKey)) return nullptr;
    return dynamic_cast<HCell*>(c);
}

bool Succeed(SSlave<HCell>& cell, Index& index, HCell* result, int position)
{
    cell = static_cast<const HCell*>(result);
    index.m_value = position;
    return true;
}
}  // namespace

bool HCell::EvalTagPath(SSlave<HCell>& cell, Index& index, const TagPath& path, double version)
{
    const int n = path.Count();
    if (n == 0 || !path[0]) return false;
    if (!IsInherited(ShortKey(), path[0]->m_owner_key)) return false;

    if (version == -1 && !path.m_by_name) {
        HCell* current = this;
        int position = path[0]->m_index.m_value;
        for (int i = 1; i < n; ++i) {
            const s_TagPathItem* item = path[i];
            if (!item) return false;
            if (position < 0) return Succeed(cell, index, current, -1);
            Tag* tag = current->TagValueAt(position);
            HCell* value = tag ? AsHCell(tag->Value()) : nullptr;
            if (!value || !IsInherited(value->ShortKey(), item->m_owner_key)) return false;
            current = value;
            position = item->m_index.m_value;
        }
        if (position >= current->TagCount()) return false;
        return Succeed(cell, index, current, position);
    }

    // Name mode. Legacy tags made on the way live until the evaluation ends.
    Container<LegacyTag> made;
    HCell* current = this;
    BTag* chosenTag = nullptr;
    int chosenPosition = -1;
    LegacyTag* chosenLegacy = nullptr;
    bool parentLast = false;
    for (int i = 0; i < n; ++i) {
        const s_TagPathItem* item = path[i];
        if (!item) return false;
        if (chosenTag || chosenLegacy) {
            Tag* through = chosenLegacy ? chosenLegacy : (chosenTag->IsTag() ? static_cast<Tag*>(chosenTag) : nullptr);
            HCell* value = through ? AsHCell(through->Value()) : nullptr;
            if (!value) return false;
            current = value;
            chosenTag = nullptr;
            chosenLegacy = nullptr;
            chosenPosition = -1;
        }
        parentLast = false;
        const char* name = item->m_name;
        if (!name || !*name) return Succeed(cell, index, current, -1);
        if (std::strcmp(name, "PARENT") == 0) {
            Cell* parent = current->Parent();
            if (!parent) return false;
            HCell* next = nullptr;
            if (IsInherited(parent->ShortKey(), BTag::kShortKey)) {
                const BTag* tag = dynamic_cast<const BTag*>(parent);
                next = tag ? AsHCell(&tag->Owner()) : nullptr;
            } else {
                next = AsHCell(parent);
            }
            if (!next) return false;
            current = next;
            parentLast = true;
            continue;
        }
        LegacyTag* legacy = nullptr;
        if (version != -1) {
            const int li = current->LegacyTagFindByVerName(version, name, DBL_MAX);
            if (li >= 0) {
                SObject<LegacyTag> holder;
                current->AllocLegacyTag(li, holder);
                legacy = holder.ExcludeObj();
                if (legacy) made.Move(legacy, 4);
            }
        }
        const int ti = current->FindTag(name);
        if (ti < 0 && !legacy) return false;
        if (legacy && (ti < 0 || version == legacy->Version())) {
            chosenLegacy = legacy;
        } else {
            chosenTag = current->TagAt(ti);
            chosenPosition = ti;
        }
    }
    if (chosenLegacy) {
        if (t_legacy_chain >= kMaxLegacyChain) return false;
        ++t_legacy_chain;
        const bool ok = current->EvalTagPath(cell, index, chosenLegacy->Path(), chosenLegacy->PathVersion());
        --t_legacy_chain;
        return ok;
    }
    return Succeed(cell, index, current, parentLast ? -1 : chosenPosition);
}
