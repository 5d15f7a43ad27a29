// ParameterMap: items, item lists and the process-wide maps of stable host ids; the generated table.
#include "core/cell/args/ParameterMap.h"

#include "core/cell/stream/ArrayStream.h"
#include "core/sort/Compiler.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>

namespace {
// Advanced by every change that may outdate the maps' key indexes; an index remembers the value it
// was built at.
uint64_t s_items_epoch = 1;
// Non-zero while a new item, in no map yet, is filled: its setters outdate no index.
int s_quiet = 0;
struct QuietItem {
    QuietItem() { ++s_quiet; }
    ~QuietItem() { --s_quiet; }
    QuietItem(const QuietItem&) = delete;
    QuietItem& operator=(const QuietItem&) = delete;
};

// The look-up key of an item: its path text, id count, type and table count.
uint64_t KeyHash(const char* text, int idCount, int type, int tableCount)
{
    uint64_t h = std::hash<std::string_view>()(std::string_view(text ? text : ""));
    for (const int v : {idCount, type, tableCount}) h = (h ^ uint32_t(v)) * 0x100000001B3ull;
    return h;
}

uint64_t KeyHash(const ParameterMapItem& item)
{
    return KeyHash(item.Path().m_text.Text(), item.IdCount(), item.Type(), item.TableCount());
}
}  // namespace

void ParameterMap::ItemsChanged()
{
    if (s_quiet == 0) ++s_items_epoch;
}

// ---- the type code ------------------------------------------------------------------------------

void ec_ParamMapItemType::Copy(const Cell& source)
{
    if (const ec_ParamMapItemType* o = dynamic_cast<const ec_ParamMapItemType*>(&source)) m_value = o->m_value;
}

bool ec_ParamMapItemType::operator==(const Cell& other) const
{
    if (other.ShortKey() != ShortKey()) return false;
    const ec_ParamMapItemType* o = dynamic_cast<const ec_ParamMapItemType*>(&other);
    return o && o->m_value == m_value;
}

bool ec_ParamMapItemType::Import(MemBlockReader& reader, double, CellLinkList*)
{
    int32_t value = 0;
    if (!reader.ReadNextRaw(&value, sizeof(value))) return false;
    m_value = value;
    return true;
}

bool ec_ParamMapItemType::Export(MemBlockWriter& writer, bool) const
{
    return writer.AddRaw(&m_value, sizeof(m_value));
}

// ---- items --------------------------------------------------------------------------------------

const s_TagDecl ParameterMapItem::kTags[] = {
    ValueTag<IntCell, -1>("Id"),
    ValueTag<IntCell, 1>("IdCount"),
    ValueTag<ec_ParamMapItemType, 2>("Type"),
    ValueTag<IntCell, 1>("TableCount"),
    ValueTag<BoolCell, false>("Obsolete"),
    ValueTag<DblCell, DblArg(5.51)>("KaldoVersion"),
    ValueTag<TagPathCell>("TagPath"),
};

template <class C>
C* ParameterMapItem::ValueAt(int position) const
{
    Tag* tag = TagValueAt(position);
    return tag ? dynamic_cast<C*>(tag->Value()) : nullptr;
}

int ParameterMapItem::Id() const
{
    const IntCell* c = ValueAt<IntCell>(kId);
    return c ? c->Int() : -1;
}
int ParameterMapItem::IdCount() const
{
    const IntCell* c = ValueAt<IntCell>(kIdCount);
    return c ? c->Int() : 0;
}
int ParameterMapItem::Type() const
{
    const ec_ParamMapItemType* c = ValueAt<ec_ParamMapItemType>(kType);
    return c ? c->Int() : -1;
}
int ParameterMapItem::TableCount() const
{
    const IntCell* c = ValueAt<IntCell>(kTableCount);
    return c ? c->Int() : 0;
}
bool ParameterMapItem::IsObsolete() const
{
    const BoolCell* c = ValueAt<BoolCell>(kObsolete);
    return c ? c->Value() : true;  // an item without its tags never matches
}
double ParameterMapItem::KaldoVersion() const
{
    const DblCell* c = ValueAt<DblCell>(kKaldoVersion);
    return c ? c->Value() : 0.0;
}
const TagPath& ParameterMapItem::Path() const
{
    static const TagPath s_empty;
    const TagPathCell* c = ValueAt<TagPathCell>(kTagPath);
    return c ? c->Path() : s_empty;
}

void ParameterMapItem::SetId(int id)
{
    IntCell* c = ValueAt<IntCell>(kId);
    if (c == nullptr || c->Int() == id) return;
    c->Ini(id);
    ParameterMap::ItemsChanged();
}
void ParameterMapItem::SetIdCount(int count)
{
    if (IntCell* c = ValueAt<IntCell>(kIdCount)) c->Ini(count);
    ParameterMap::ItemsChanged();
}
void ParameterMapItem::SetType(int type)
{
    if (ec_ParamMapItemType* c = ValueAt<ec_ParamMapItemType>(kType)) c->Ini(type);
    ParameterMap::ItemsChanged();
}
void ParameterMapItem::SetTableCount(int count)
{
    if (IntCell* c = ValueAt<IntCell>(kTableCount)) c->Ini(count);
    ParameterMap::ItemsChanged();
}
void ParameterMapItem::SetObsolete(bool obsolete)
{
    BoolCell* c = ValueAt<BoolCell>(kObsolete);
    if (c == nullptr || c->Value() == obsolete) return;
    c->Ini(obsolete);
    ParameterMap::ItemsChanged();
}
void ParameterMapItem::SetKaldoVersion(double version)
{
    if (DblCell* c = ValueAt<DblCell>(kKaldoVersion)) c->Ini(version);
}
void ParameterMapItem::SetPath(const TagPath& path)
{
    if (TagPathCell* c = ValueAt<TagPathCell>(kTagPath)) c->Ini(path);
    ParameterMap::ItemsChanged();
}

// ---- the item container -------------------------------------------------------------------------

Container<ParameterMapItem>& ParameterMapItemContCell::ItemsM()
{
    ParameterMap::ItemsChanged();
    return m_items;
}

void ParameterMapItemContCell::Ini(const Container<ParameterMapItem>& items)
{
    if (&items == &m_items) return;
    ParameterMap::ItemsChanged();
    m_items.Reset();
    m_items.ReAllocMem(items.Count());
    for (int i = 0; i < items.Count(); ++i) {
        const ParameterMapItem* source = items[i];
        ParameterMapItem* copy = nullptr;
        if (source != nullptr) {
            copy = new (std::nothrow) ParameterMapItem();
            if (copy != nullptr) copy->Copy(*source);
        }
        m_items.Move(copy, ParameterMap::kGrow);
    }
}

void ParameterMapItemContCell::Copy(const Cell& source)
{
    if (const ParameterMapItemContCell* o = dynamic_cast<const ParameterMapItemContCell*>(&source)) Ini(o->m_items);
}

SSlave<Cell> ParameterMapItemContCell::Processing(const Cell& action)
{
    if (IsInherited(action.ShortKey(), kShortKey)) Copy(action);
    return SSlave<Cell>();
}

bool ParameterMapItemContCell::IsProcess(unsigned long long actionKey) const
{
    return IsInherited(actionKey, kShortKey);
}

bool ParameterMapItemContCell::operator==(const Cell& other) const
{
    if (other.ShortKey() != ShortKey()) return false;
    const ParameterMapItemContCell* o = dynamic_cast<const ParameterMapItemContCell*>(&other);
    if (!o || o->m_items.Count() != m_items.Count()) return false;
    for (int i = 0; i < m_items.Count(); ++i) {
        const ParameterMapItem* a = m_items[i];
        const ParameterMapItem* b = o->m_items[i];
        if ((a == nullptr) != (b == nullptr)) return false;
        if (a && !(*a == *b)) return false;
    }
    return true;
}

bool ParameterMapItemContCell::Import(MemBlockReader& reader, double, CellLinkList*)
{
    ParameterMap::ItemsChanged();
    return ContImport<Container<ParameterMapItem>, ParameterMapItem>(m_items, reader);
}

bool ParameterMapItemContCell::Export(MemBlockWriter& writer, bool) const { return ContExport(m_items, writer); }

// ---- maps ---------------------------------------------------------------------------------------

const s_TagDecl ParameterMap::kTags[] = {
    ValueTag<U64Cell, 0ull>("OwnerSKey"),
    ValueTag<ParameterMapItemContCell>("Items"),
};

int32_t ParameterMap::m_max_id = 0;

unsigned long long ParameterMap::OwnerSKey() const
{
    Tag* tag = TagValueAt(kOwnerSKey);
    const U64Cell* c = tag ? dynamic_cast<const U64Cell*>(tag->Value()) : nullptr;
    return c ? c->Value() : 0;
}

void ParameterMap::SetOwnerSKey(unsigned long long owner)
{
    Tag* tag = TagValueAt(kOwnerSKey);
    if (U64Cell* c = tag ? dynamic_cast<U64Cell*>(tag->Value()) : nullptr) c->Ini(owner);
}

Container<ParameterMapItem>& ParameterMap::ItemsM()
{
    static Container<ParameterMapItem> s_none;  // only when the tag is missing, which a map never is
    Materialize();
    Tag* tag = TagValueAt(kItems);
    ParameterMapItemContCell* c = tag ? dynamic_cast<ParameterMapItemContCell*>(tag->Value()) : nullptr;
    return c ? c->ItemsM() : s_none;
}

const Container<ParameterMapItem>* ParameterMap::ItemsP() const
{
    Materialize();
    Tag* tag = TagValueAt(kItems);
    const Cell* v = tag ? tag->Value() : nullptr;
    // Asked on every id look-up: the class key spares the usual case a dynamic_cast.
    const ParameterMapItemContCell* c = v && v->ShortKey() == ParameterMapItemContCell::kShortKey
                                            ? static_cast<const ParameterMapItemContCell*>(v)
                                            : dynamic_cast<const ParameterMapItemContCell*>(v);
    return c ? &c->Items() : nullptr;
}

const Container<ParameterMapItem>& ParameterMap::Items() const
{
    static const Container<ParameterMapItem> s_none;
    const Container<ParameterMapItem>* items = ItemsP();
    return items ? *items : s_none;
}

std::unique_ptr<ParameterMap::PendingEntry[]>& ParameterMap::ImportBlockM()
{
    static std::unique_ptr<PendingEntry[]> s_block;
    return s_block;
}

void ParameterMap::AddRun(const s_ParameterMapRecord* first, int count, PendingEntry* slots)
{
    if (count <= 0) return;
    if (m_run_count == 0 && m_pend_count == 0) {
        m_run = first;
        m_run_count = count;
        m_run_slots = slots;
        return;
    }
    EnterRun();
    for (int i = 0; i < count; ++i) AddRecord(first[i], count - 1 - i);
}

void ParameterMap::EnterRun() const
{
    if (m_run_count == 0) return;
    const s_ParameterMapRecord* first = m_run;
    const int count = m_run_count;
    PendingEntry* slots = m_pend_count == 0 ? m_run_slots : nullptr;
    m_run = nullptr;
    m_run_count = 0;
    m_run_slots = nullptr;
    if (slots == nullptr) {
        ParameterMap* self = const_cast<ParameterMap*>(this);
        for (int i = 0; i < count; ++i) self->AddRecord(first[i], count - 1 - i);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const s_ParameterMapRecord& r = first[i];
        slots[i] = {KeyHash(r.tag_path != nullptr ? r.tag_path : "", r.id_count, r.type, r.table_count),
                    &r,
                    i,
                    i,
                    false,
                    false};
    }
    m_pend = slots;
    m_pend_count = count;
    m_pending_sorted = false;
}

void ParameterMap::OwnPending() const
{
    if (m_pend_count > 0 && m_pend != m_pending.data()) m_pending.assign(m_pend, m_pend + m_pend_count);
    m_pend = m_pending.data();
    m_pend_count = int(m_pending.size());
}

void ParameterMap::AddRecord(const s_ParameterMapRecord& record, int more)
{
    EnterRun();
    OwnPending();
    if (more > 0) m_pending.reserve(m_pending.size() + 1 + std::size_t(more));
    const char* text = record.tag_path != nullptr ? record.tag_path : "";
    const int pos = int(m_pending.size());
    m_pending.push_back(
        {KeyHash(text, record.id_count, record.type, record.table_count), &record, pos, pos, false, false});
    m_pend = m_pending.data();
    m_pend_count = int(m_pending.size());
    m_pending_sorted = false;
}

void ParameterMap::Materialize() const
{
    EnterRun();
    if (m_pend_count == 0) return;
    std::vector<PendingEntry> pending(m_pend, m_pend + m_pend_count);
    std::vector<PendingEntry>().swap(m_pending);
    m_pend = nullptr;
    m_pend_count = 0;
    m_pending_sorted = false;
    // Back into record order.
    std::sort(pending.begin(), pending.end(),
              [](const PendingEntry& a, const PendingEntry& b) { return a.pos < b.pos; });
    ParameterMap* self = const_cast<ParameterMap*>(this);
    for (const PendingEntry& e : pending) {
        const s_ParameterMapRecord& r = *e.record;
        ParameterMapItem* item = new (std::nothrow) ParameterMapItem();
        if (item == nullptr) continue;
        const QuietItem quiet;
        item->SetId(r.id);
        item->SetIdCount(r.id_count);
        item->SetType(r.type);
        item->SetTableCount(r.table_count);
        item->SetObsolete(r.obsolete);
        item->SetKaldoVersion(r.version);
        TagPath path;
        path.m_text.SetString(r.tag_path != nullptr ? r.tag_path : "");
        item->SetPath(path);
        item->m_handed_out = e.handed_out;
        self->Append(item, kGrow);
    }
}

namespace {
bool SameRecordKey(const s_ParameterMapRecord& a, const s_ParameterMapRecord& b)
{
    return a.id_count == b.id_count && a.type == b.type && a.table_count == b.table_count &&
           std::strcmp(a.tag_path != nullptr ? a.tag_path : "", b.tag_path != nullptr ? b.tag_path : "") == 0;
}
}  // namespace

void ParameterMap::SortPending() const
{
    PendingEntry* const begin = m_pend;
    const int n = m_pend_count;
    std::sort(begin, begin + n, [](const PendingEntry& a, const PendingEntry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.pos < b.pos;
    });
    for (int i = 0; i < n; ++i) {
        PendingEntry& e = begin[i];
        begin[e.pos].at = i;
        e.shadowed = false;
        for (int j = i; j-- > 0 && begin[j].hash == e.hash;)
            if (!begin[j].record->obsolete && SameRecordKey(*begin[j].record, *e.record)) {
                e.shadowed = true;
                break;
            }
    }
    m_pending_next = 0;
    m_pending_sorted = true;
}

int ParameterMap::ObtainRecordId(int idCount, int type, int tableCount, const TagPath& path)
{
    EnterRun();
    if (m_pend_count == 0) return -1;
    if (!m_pending_sorted) SortPending();
    const char* text = path.m_text.Text() ? path.m_text.Text() : "";
    PendingEntry* const begin = m_pend;
    PendingEntry* const end = m_pend + m_pend_count;
    if (m_pending_next < m_pend_count) {
        PendingEntry& next = begin[begin[m_pending_next].at];
        const s_ParameterMapRecord& r = *next.record;
        if (!next.shadowed && !r.obsolete && r.id_count == idCount && r.type == type && r.table_count == tableCount &&
            std::strcmp(r.tag_path != nullptr ? r.tag_path : "", text) == 0) {
            next.handed_out = true;
            ++m_pending_next;
            return r.id;
        }
    }
    const uint64_t hash = KeyHash(text, idCount, type, tableCount);
    PendingEntry* at = std::lower_bound(begin, end, hash, [](const PendingEntry& e, uint64_t h) { return e.hash < h; });
    // Entries of one hash stand in record order: the first live match is the items' first.
    for (; at != end && at->hash == hash; ++at) {
        const s_ParameterMapRecord& r = *at->record;
        if (r.obsolete || r.id_count != idCount || r.type != type || r.table_count != tableCount ||
            std::strcmp(r.tag_path != nullptr ? r.tag_path : "", text) != 0)
            continue;
        at->handed_out = true;
        m_pending_next = at->pos + 1;
        return r.id;
    }
    return -1;
}

bool ParameterMap::KeyIndexValid(const Container<ParameterMapItem>& items) const
{
    return m_key_index_epoch == s_items_epoch && m_key_index_count == items.Count();
}

namespace {
template <class Entry>
bool SameKey(const Entry& a, const Entry& b, const std::vector<char>& paths)
{
    return a.hash == b.hash && a.id_count == b.id_count && a.type == b.type && a.table_count == b.table_count &&
           std::strcmp(&paths[std::size_t(a.path_at)], &paths[std::size_t(b.path_at)]) == 0;
}
}  // namespace

void ParameterMap::PlaceEntry(int k) const
{
    KeyIndexEntry& e = m_key_entries[std::size_t(k)];
    const std::size_t mask = m_key_slots.size() - 1;
    std::size_t at = std::size_t(e.hash) & mask;
    e.shadowed = false;
    for (; m_key_slots[at] >= 0; at = (at + 1) & mask) {
        const KeyIndexEntry& o = m_key_entries[std::size_t(m_key_slots[at])];
        if (!o.obsolete && SameKey(o, e, m_key_paths)) e.shadowed = true;
    }
    m_key_slots[at] = k;
}

void ParameterMap::IndexItem(const ParameterMapItem* item, int pos) const
{
    KeyIndexEntry e{};
    e.pos = pos;
    if (item != nullptr) {
        const char* text = item->Path().m_text.Text();
        if (text == nullptr) text = "";
        e.hash = KeyHash(*item);
        e.item = item;
        e.id_count = item->IdCount();
        e.type = item->Type();
        e.table_count = item->TableCount();
        e.id = item->Id();
        e.path_at = int(m_key_paths.size());
        e.obsolete = item->IsObsolete();
        e.handed_out = item->m_handed_out;
        m_key_paths.insert(m_key_paths.end(), text, text + std::strlen(text) + 1);
    }
    m_key_entries.push_back(e);
    if (item == nullptr) return;
    if (2 * std::size_t(m_key_used + 1) > m_key_slots.size()) {
        // Twice the room; the entries again in item order, so that each run keeps it.
        m_key_slots.assign(std::max<std::size_t>(16, 2 * m_key_slots.size()), -1);
        for (std::size_t k = 0; k + 1 < m_key_entries.size(); ++k)
            if (m_key_entries[k].item != nullptr) PlaceEntry(int(k));
    }
    PlaceEntry(int(m_key_entries.size() - 1));
    ++m_key_used;
}

void ParameterMap::RebuildKeyIndex(const Container<ParameterMapItem>& items) const
{
    std::size_t size = 16;
    while (size < 2 * std::size_t(items.Count()) + 2) size *= 2;
    m_key_slots.assign(size, -1);
    m_key_entries.clear();
    m_key_entries.reserve(std::size_t(items.Count()));
    m_key_paths.clear();
    m_key_used = 0;
    m_key_next = 0;
    for (int i = 0; i < items.Count(); ++i) IndexItem(items[i], i);
    m_key_index_epoch = s_items_epoch;
    m_key_index_count = items.Count();
    KALDO_ASSERT(ValidateKeyIndex(), "parameter map key index out of step");
}

bool ParameterMap::ValidateKeyIndex() const
{
    const Container<ParameterMapItem>* items = ItemsP();
    if (items == nullptr || !KeyIndexValid(*items)) return true;
    const std::size_t size = m_key_slots.size();
    if (size == 0 || (size & (size - 1)) != 0 || 2 * std::size_t(m_key_used) > size ||
        m_key_entries.size() != std::size_t(items->Count()))
        return false;
    int present = 0;
    for (int i = 0; i < items->Count(); ++i) {
        const KeyIndexEntry& e = m_key_entries[std::size_t(i)];
        if (e.pos != i || e.item != (*items)[i]) return false;
        if (e.item == nullptr) continue;
        ++present;
        const ParameterMapItem& item = *e.item;
        const char* text = item.Path().m_text.Text();
        if (e.hash != KeyHash(item) || e.id_count != item.IdCount() || e.type != item.Type() ||
            e.table_count != item.TableCount() || e.id != item.Id() || e.obsolete != item.IsObsolete() ||
            (e.handed_out && !item.m_handed_out) || e.path_at < 0 || std::size_t(e.path_at) >= m_key_paths.size() ||
            std::strcmp(&m_key_paths[std::size_t(e.path_at)], text != nullptr ? text : "") != 0)
            return false;
    }
    const std::size_t mask = size - 1;
    int used = 0;
    for (std::size_t k = 0; k < size; ++k) {
        const int n = m_key_slots[k];
        if (n < 0) continue;
        ++used;
        if (n >= int(m_key_entries.size()) || m_key_entries[std::size_t(n)].item == nullptr) return false;
        const KeyIndexEntry& e = m_key_entries[std::size_t(n)];
        // Reachable from its home slot, after the entries of its hash that come before it; shadowed
        // exactly when one of them is live with its key.
        bool shadowed = false;
        for (std::size_t at = std::size_t(e.hash) & mask; at != k; at = (at + 1) & mask) {
            if (m_key_slots[at] < 0) return false;
            const KeyIndexEntry& o = m_key_entries[std::size_t(m_key_slots[at])];
            if (o.hash == e.hash && o.pos > e.pos) return false;
            if (!o.obsolete && SameKey(o, e, m_key_paths)) shadowed = true;
        }
        if (shadowed != e.shadowed) return false;
    }
    return used == m_key_used && used == present;
}

const ParameterMap::KeyIndexEntry* ParameterMap::FindLiveEntry(int idCount, int type, int tableCount,
                                                               const TagPath& path) const
{
    const Container<ParameterMapItem>* items = ItemsP();
    if (items == nullptr) return nullptr;
    if (!KeyIndexValid(*items)) RebuildKeyIndex(*items);
    const char* text = path.m_text.Text();
    if (text == nullptr) text = "";
    const auto matches = [&](const KeyIndexEntry& e) {
        return e.id_count == idCount && e.type == type && e.table_count == tableCount && !e.obsolete &&
               (*items)[e.pos] == e.item && std::strcmp(&m_key_paths[std::size_t(e.path_at)], text) == 0;
    };
    // The entry after the last answer, when no earlier live entry has its key.
    if (m_key_next < int(m_key_entries.size())) {
        const KeyIndexEntry& e = m_key_entries[std::size_t(m_key_next)];
        if (e.item != nullptr && !e.shadowed && matches(e)) {
            ++m_key_next;
            return &e;
        }
    }
    const uint64_t hash = KeyHash(text, idCount, type, tableCount);
    const std::size_t mask = m_key_slots.size() - 1;
    // The entries of one hash stand in item order: the first that matches is the scan's first.
    for (std::size_t at = std::size_t(hash) & mask; m_key_slots[at] >= 0; at = (at + 1) & mask) {
        const KeyIndexEntry& e = m_key_entries[std::size_t(m_key_slots[at])];
        if (e.hash != hash || !matches(e)) continue;
        m_key_next = e.pos + 1;
        return &e;
    }
    return nullptr;
}

ParameterMapItem* ParameterMap::FindLive(int idCount, int type, int tableCount, const TagPath& path) const
{
    const KeyIndexEntry* e = FindLiveEntry(idCount, type, tableCount, path);
    return e != nullptr ? const_cast<ParameterMapItem*>(e->item) : nullptr;
}

Container<ParameterMapItem>* ParameterMap::RawItemsM() { return const_cast<Container<ParameterMapItem>*>(ItemsP()); }

void ParameterMap::Append(ParameterMapItem* item, int grow)
{
    // Past ItemsM, so that an index that was up to date takes the item in place.
    Container<ParameterMapItem>* raw = RawItemsM();
    if (raw == nullptr) {
        delete item;
        return;
    }
    Container<ParameterMapItem>& items = *raw;
    const bool valid = KeyIndexValid(items);
    if (!items.Move(item, grow)) return;
    if (!valid) return;
    IndexItem(item, items.Count() - 1);
    m_key_index_count = items.Count();
    KALDO_ASSERT(ValidateKeyIndex(), "parameter map key index out of step");
}

void ParameterMap::MarkAllUnusedAsObsolete(std::vector<const ParameterMapItem*>* unused)
{
    Container<ParameterMapItem>* raw = RawItemsM();
    if (raw == nullptr) return;
    Container<ParameterMapItem>& items = *raw;
    // An index entry known handed out spares reading its item (marks change no entry's place).
    const bool indexed = KeyIndexValid(items);
    for (int i = 0; i < items.Count(); ++i) {
        if (indexed && m_key_entries[std::size_t(i)].handed_out) continue;
        ParameterMapItem* item = items[i];
        if (item == nullptr || item->m_handed_out) continue;
        item->SetObsolete(true);
        if (unused != nullptr) unused->push_back(item);
    }
}

namespace {

using MapKey = HashKeySimple<unsigned long long, unsigned long long>;
using MapTable = HashContainer<MapKey, ParameterMap, 75>;

MapTable& GlobalParameterMapsM()
{
    static MapTable s_parameter_maps;
    if (s_parameter_maps.Size() == 0) s_parameter_maps.AllocNull(64);
    return s_parameter_maps;
}

int32_t& GlobalIdGeneratorM()
{
    static int32_t s_id_generator = 0;
    return s_id_generator;
}

using GeneratedTable = ParameterMap::GeneratedTable;

GeneratedTable& GeneratedTableM()
{
    static GeneratedTable s_table;
    return s_table;
}

bool& IsImportedM()
{
    static bool is_imported = false;
    return is_imported;
}

// The map found last: a panel asks for all its ids under one owner. Forgotten whenever a map is
// put in or the table is emptied (a put-in may replace and delete a map).
struct LastMap {
    unsigned long long owner = 0;
    ParameterMap* map = nullptr;
};
LastMap& LastMapM()
{
    static LastMap s_last;
    return s_last;
}

ParameterMap* FindMap(unsigned long long owner)
{
    LastMap& last = LastMapM();
    if (last.map != nullptr && last.owner == owner) return last.map;
    MapTable::PairKV* entry = GlobalParameterMapsM().FindP(MapKey(owner));
    ParameterMap* map = entry ? &entry->second : nullptr;
    if (map != nullptr) last = {owner, map};
    return map;
}

// A new map for owner in the table; an earlier map of the owner is replaced and deleted.
ParameterMap* AddMap(unsigned long long owner)
{
    MapTable::PairKV* entry = new (std::nothrow) MapTable::PairKV{MapKey(owner), {}};
    if (entry == nullptr) return nullptr;
    LastMapM() = {};
    entry->second.SetOwnerSKey(owner);
    if (!GlobalParameterMapsM().Move(entry, 1)) {
        delete entry;
        return nullptr;
    }
    return &entry->second;
}

void RaiseMaxId(int id, int idCount)
{
    const long long end = (long long)id + idCount;
    if (end > ParameterMap::m_max_id && end <= 0x7FFFFFFF) ParameterMap::m_max_id = int32_t(end);
}

}  // namespace

ParameterMap::GeneratedTable ParameterMap::SetGeneratedTable(const s_ParameterMapRecord* records, int count,
                                                             int32_t firstFreshId)
{
    GeneratedTable& table = GeneratedTableM();
    const GeneratedTable previous = table;
    table.records = count > 0 ? records : nullptr;
    table.count = records != nullptr && count > 0 ? count : 0;
    table.first_fresh_id = firstFreshId > 0 ? firstFreshId : 0;
    return previous;
}

void ParameterMap::ResetGlobalMaps()
{
    ItemsChanged();
    LastMapM() = {};
    GlobalParameterMapsM().AllocNull(64);
    ImportBlockM().reset();
    IsImportedM() = false;
    GlobalIdGeneratorM() = 0;
    m_max_id = 0;
}

int ParameterMap::IdGenerator()
{
    ImportFromCpp();
    return GlobalIdGeneratorM();
}

bool ParameterMap::ImportFromCpp()
{
    bool& imported = IsImportedM();
    if (imported) return true;
    imported = true;
    const GeneratedTable& table = GeneratedTableM();
    // One block of entries for the whole table: every map here is new (ResetGlobalMaps dropped the
    // earlier ones with the earlier block).
    std::unique_ptr<PendingEntry[]>& block = ImportBlockM();
    block.reset(table.count > 0 ? new (std::nothrow) PendingEntry[std::size_t(table.count)] : nullptr);
    for (int i = 0; i < table.count; ++i) {
        const s_ParameterMapRecord& r = table.records[i];
        // The owner's map is made on its first record and added to afterwards, so records of an
        // owner that do not stand together are kept too (a new map for each run of records would
        // replace the earlier one with its items). The records become items on first use.
        const unsigned long long owner = r.owner;
        ParameterMap* map = FindMap(owner);
        if (map == nullptr) map = AddMap(owner);
        // The owner's whole run at once.
        int count = 1;
        RaiseMaxId(r.id, r.id_count);
        for (; i + count < table.count && table.records[i + count].owner == owner; ++count)
            RaiseMaxId(table.records[i + count].id, table.records[i + count].id_count);
        if (map != nullptr) map->AddRun(&r, count, block ? block.get() + i : nullptr);
        i += count - 1;
    }
    // Run-time ids start past every range of the table.
    if (GlobalIdGeneratorM() < m_max_id) GlobalIdGeneratorM() = m_max_id;
    if (GlobalIdGeneratorM() < table.first_fresh_id) GlobalIdGeneratorM() = table.first_fresh_id;
    return true;
}

SSlave<ParameterMapItem> ParameterMap::FindParameterMapItem(unsigned long long owner, int idCount,
                                                            const ec_ParamMapItemType& type, int tableCount,
                                                            const TagPath& path)
{
    ImportFromCpp();
    SSlave<ParameterMapItem> found;
    ParameterMap* map = FindMap(owner);
    if (map == nullptr) return found;
    if (ParameterMapItem* item = map->FindLive(idCount, type.Int(), tableCount, path)) found = item;
    return found;
}

SSlave<ParameterMap> ParameterMap::FindParameterMap(unsigned long long owner)
{
    ImportFromCpp();
    SSlave<ParameterMap> found;
    ParameterMap* map = FindMap(owner);
    // A map handed out is whole: its cell and its tags hold every item.
    if (map != nullptr) map->Materialize();
    found = map;
    return found;
}

void ParameterMap::Move(unsigned long long owner, ParameterMapItem* item, int grow)
{
    ImportFromCpp();
    if (item == nullptr) return;
    ParameterMap* map = FindMap(owner);
    if (map == nullptr) map = AddMap(owner);
    if (map == nullptr) {
        delete item;
        return;
    }
    map->Append(item, grow);
}

int ParameterMap::ObtainId(unsigned long long owner, int idCount, const ec_ParamMapItemType& type, int tableCount,
                           const TagPath& path)
{
    ImportFromCpp();
    if (ParameterMap* map = FindMap(owner)) {
        // A table record not yet made an item answers without making one.
        const int id = map->ObtainRecordId(idCount, type.Int(), tableCount, path);
        if (id >= 0) return id;
        // The item itself, without a handle: nothing runs between the look-up and its use.
        if (const KeyIndexEntry* e = map->FindLiveEntry(idCount, type.Int(), tableCount, path)) {
            if (!e->handed_out) {
                const_cast<ParameterMapItem*>(e->item)->m_handed_out = true;
                const_cast<KeyIndexEntry*>(e)->handed_out = true;
            }
            return e->id;
        }
    }
    int32_t& generator = GlobalIdGeneratorM();
    const int id = generator;
    if (idCount > 0 && (long long)generator + idCount <= 0x7FFFFFFF) generator += idCount;
    ParameterMapItem* item = new (std::nothrow) ParameterMapItem();
    if (item == nullptr) return id;
    {
        const QuietItem quiet;
        item->SetId(id);
        item->SetIdCount(idCount);
        item->SetType(type.Int());
        item->SetTableCount(tableCount);
        item->SetPath(path);
        item->SetObsolete(false);
        item->m_handed_out = true;
    }
    Move(owner, item, kGrow);
    RaiseMaxId(id, idCount);
    return id;
}
