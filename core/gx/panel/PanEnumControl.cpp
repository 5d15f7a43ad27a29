// The choice rows: PanStrItems, the interned panel texts, PanEnumControl and PanComboControl.
#include "core/gx/panel/PanEnumControl.h"

#include "core/cell/values/ConstTextArray.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/ValueCells.h"

#include <cstring>
#include <new>

// Implements panel rows that let the user pick one entry of a list, with the choice expressed as
// an index. PanEnumControl stores that index directly or, for its other kinds, matches and copies
// one of its own value cells. PanComboControl works on an integer, an enumeration or a text, and
// takes its entries from fixed texts or from a list cell found through a second path. Both rows
// hold their texts as bare pointers, so texts read from a stream are first interned in a
// process-wide store that keeps them alive.
Cell* PanStrItems::CloneValue(int) const { return nullptr; }
// Key 0 tells the PanEnumControl constructor that the items carry no values, so CloneValue is not
// called. An item class with values has to override both.
unsigned long long PanStrItems::ValueShortKey() const { return 0; }

namespace {
Container<DynamicString<char>>& InternedTexts()
{
    // Never freed: texts handed out stay valid until the process ends, past every static panel.
    static Container<DynamicString<char>>* store = new Container<DynamicString<char>>();
    return *store;
}
}  // namespace

// Equal texts share one pointer: interning "Red" twice returns the same address and adds one
// entry. Null comes back for a null text and also when memory runs out, so callers that pass real
// text must check the result.
const char* InternPanelText(const char* text)
{
    if (!text) return nullptr;
    Container<DynamicString<char>>& store = InternedTexts();
    // Entries need no null test, because only successfully created copies are moved into the
    // store.
    for (int i = 0; i < store.Count(); ++i)
        if (std::strcmp(store[i]->Text(), text) == 0) return store[i]->Text();
    DynamicString<char>* copy = new (std::nothrow) DynamicString<char>(text);
    if (!copy) return nullptr;
    const int before = store.Count();
    store.Move(copy, 16);  // deletes the copy when the store cannot grow
    // An unchanged count is the sign that the copy has been deleted, so it must not be touched in
    // that case.
    return store.Count() == before ? nullptr : copy->Text();
}

int InternedPanelTextCount() { return InternedTexts().Count(); }

namespace {
// The text array stream as read: each text, or null for an absent one. Nothing is interned yet,
// so a stream refused later leaves the process-wide texts as they were.
bool ImportTexts(Container<DynamicString<char>>& texts, MemBlockReader& reader)
{
    int32_t n = 0;
    if (!reader.ReadNext(n)) return false;
    // Each text takes at least its presence byte, so a count above the remaining bytes cannot be
    // genuine. With 10 bytes left, a count of 11 is refused before anything is allocated.
    if (n < 0 || uint64_t(n) > uint64_t(reader.RemainingBytes())) return false;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t present = 0;
        if (!reader.ReadNextRaw(&present, 1)) return false;
        // An absent text is kept as a null entry, so that the texts after it keep their index.
        DynamicString<char>* text = nullptr;
        if (present) {
            text = new (std::nothrow) DynamicString<char>();
            if (!text || !text->Import(reader)) {
                // The container does not own the text yet, so it is deleted here; this also covers
                // a failed allocation, where the pointer is null.
                delete text;
                return false;
            }
        }
        const int before = texts.Count();
        texts.Move(text, 8);  // deletes the text when the array cannot grow
        if (texts.Count() == before) return false;
    }
    return true;
}

// The texts read, each interned, into out.
bool InternTexts(DynamicArray<const char*>& out, const Container<DynamicString<char>>& texts)
{
    out.ReAlloc(0);
    for (int i = 0; i < texts.Count(); ++i) {
        const DynamicString<char>* text = texts[i];
        const char* kept = text ? InternPanelText(text->Text()) : nullptr;
        // Null is legitimate for an absent text; for a present one it means that interning failed.
        if (text && !kept) return false;
        out.Add(kept, 8);
    }
    return true;
}

// Copies the pointers, not the characters, so the texts must outlive every row that received them.
void AppendTexts(DynamicArray<const char*>& to, const DynamicArray<const char*>& from)
{
    for (int i = 0; i < from.m_count; ++i) to.Add(from.m_array[i], 8);
}

bool IsEmptyText(const StringCell& s)
{
    const char* t = s.Text();
    return !t || !t[0];
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// PanEnumControl

PanEnumControl::PanEnumControl(int id, const TagPath& path, e_EnumControlType kind, const PanStrItems& items,
                               const char* label, const ConditionWrapper& condition)
    : PanTagControl(id, path, label, condition), m_kind(kind)
{
    AppendTexts(m_texts, items.Texts());
    if (items.ValueShortKey() == 0) return;
    // Value i belongs to text i, so a null clone is still stored to hold its place.
    for (int i = 0; i < items.Count(); ++i) m_values.Move(items.CloneValue(i), 8);
}

void PanEnumControl::Copy(const Cell& source)
{
    if (const PanEnumControl* o = dynamic_cast<const PanEnumControl*>(&source); o && o != this) {
        m_kind = o->m_kind;
        AppendTexts(m_texts, o->m_texts);
        for (int i = 0; i < o->m_values.Count(); ++i) {
            const Cell* v = o->m_values[i];
            // Cloned so that the two rows never share a cell; a null value stays null to keep its
            // index.
            m_values.Move(v ? v->Clone() : nullptr, 8);
        }
    }
    PanTagControl::Copy(source);
}

bool PanEnumControl::Export(MemBlockWriter& writer, bool withLinks) const
{
    if (!ConstTextArrayExport(m_texts, writer)) return false;
    if (!writer.Add(int32_t(m_values.Count()))) return false;
    for (int i = 0; i < m_values.Count(); ++i) {
        const Cell* v = m_values[i];
        // The flag lets absent values keep their place: a null value is the single flag 0, a
        // present one is flag 1, its class key and its own data.
        if (!writer.Add(uint8_t(v ? 1 : 0))) return false;
        if (v && (!writer.Add(uint64_t(v->ShortKey())) || !v->Export(writer, withLinks))) return false;
    }
    return true;
}

bool PanEnumControl::Import(MemBlockReader& reader, double version, CellLinkList* links)
{
    // Texts and values are gathered in locals, and the row changes only in the last two
    // assignments, so a refused stream leaves it as it was.
    Container<DynamicString<char>> read;
    if (!ImportTexts(read, reader)) return false;
    int32_t n = 0;
    // The same bound as for the texts, as each value has at least its presence byte.
    if (!reader.ReadNext(n) || n < 0 || uint64_t(n) > uint64_t(reader.RemainingBytes())) return false;
    Container<Cell> values;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t present = 0;
        if (!reader.ReadNext(present)) return false;
        if (!present) {
            values.Move(nullptr, 8);
            continue;
        }
        uint64_t key = 0;
        // Item values are plain value cells; a hierarchical class is no item value.
        if (!reader.ReadNext(key) || Cell::IsInherited(key, HCell::kShortKey)) return false;
        // The class comes from the stream, so an unknown key yields null and the stream is
        // refused.
        Cell* v = Cell::CreateByKey(key);
        if (!v) return false;
        // Ownership passes to the container before the import, so a value that then fails to read
        // is freed along with the others.
        if (!values.Move(v, 8)) return false;  // v is gone
        if (!v->Import(reader, version, links)) return false;
    }
    DynamicArray<const char*> texts;
    // Left until all values have been read, because interned texts are never freed and a bad
    // stream should not add to them.
    if (!InternTexts(texts, read)) return false;
    m_texts = texts;
    m_values = std::move(values);
    return true;
}

int PanEnumControl::ReadIdxValue() const
{
    const Cell* data = m_connector.ValueP();
    if (!data) return -1;
    // For this kind the stored integer is the index itself and is returned without a range check.
    // The other kinds search the values and return the first match, or -1.
    if (m_kind == e_EnumControlType_List) {
        if (m_connector.IsInherited<EnumICell>())
            if (const EnumICell* e = dynamic_cast<const EnumICell*>(data)) return e->Int();
        if (m_connector.IsInherited<IntCell>())
            if (const IntCell* c = dynamic_cast<const IntCell*>(data)) return c->Int();
        return -1;
    }
    // Angles are compared within a tolerance, as equal angles may differ in their last digits
    // after calculation. Both ends of the interval count as a match, and item values that are not
    // DblCell are passed over.
    if (m_connector.IsType<AngleCell>()) {
        const double angle = static_cast<const AngleCell*>(data)->Value();
        for (int j = 0; j < m_values.Count(); ++j) {
            const DblCell* v = dynamic_cast<const DblCell*>(m_values[j]);
            if (v && angle - kAngleTolerance <= v->Value() && v->Value() <= angle + kAngleTolerance) return j;
        }
        return -1;
    }
    // Absent values never match, but they still count in j, so the result remains an index into
    // the texts.
    for (int j = 0; j < m_values.Count(); ++j)
        if (m_values[j] && *data == *m_values[j]) return j;
    return -1;
}

void PanEnumControl::WriteIdxValueDirt(int i)
{
    // Without data nothing happens, and the row is not marked dirty either.
    if (!m_connector.IsData()) return;
    if (m_kind == e_EnumControlType_List) {
        // The index is stored as given. For the other kinds, an index out of range or an absent
        // value writes nothing, though the row is still marked dirty.
        if (EnumICell* e = m_connector.GetDirt<EnumICell>()) e->IntM() = i;
        else if (IntCell* c = m_connector.GetDirt<IntCell>()) *c->IntM() = i;
    } else if (i >= 0 && i < m_values.Count() && m_values[i]) {
        if (Cell* data = m_connector.GetDirt<Cell>()) data->Copy(*m_values[i]);
    }
    Dirty();
}

// ---------------------------------------------------------------------------------------------
// PanComboControl

PanComboControl::PanComboControl(int id, const TagPath& path, const PanStrItems& items, const char* label,
                                 const ConditionWrapper& condition)
    : PanTagControl(id, path, label, condition)
{
    AppendTexts(m_texts, items.Texts());
}

PanComboControl::PanComboControl(int id, const TagPath& path, const TagPath& itemsPath, const char* label,
                                 const ConditionWrapper& condition)
    : PanTagControl(id, path, label, condition)
{
    // No fixed texts are set here, so ItemCount turns to the list cell that IniTags finds through
    // this path.
    m_items_path.Copy(itemsPath);
}

// Named with its class because virtual dispatch no longer reaches derived classes in a destructor.
// It takes the row out of the items tag's links before the row is gone.
PanComboControl::~PanComboControl() { PanComboControl::ReleaseTags(); }

void PanComboControl::Copy(const Cell& source)
{
    if (const PanComboControl* o = dynamic_cast<const PanComboControl*>(&source); o && o != this) {
        AppendTexts(m_texts, o->m_texts);
        if (o->m_items_path.Count() > 0) m_items_path.Copy(o->m_items_path);
    }
    PanTagControl::Copy(source);
}

bool PanComboControl::Export(MemBlockWriter& writer, bool) const { return ConstTextArrayExport(m_texts, writer); }

bool PanComboControl::Import(MemBlockReader& reader, double, CellLinkList*)
{
    Container<DynamicString<char>> read;
    DynamicArray<const char*> texts;
    // Both steps work on locals, so m_texts is replaced only after every text has been read and
    // interned.
    if (!ImportTexts(read, reader) || !InternTexts(texts, read)) return false;
    m_texts = texts;
    return true;
}

void PanComboControl::DropItemsTag()
{
    // The tag is needed to reach its links, so the entry is removed before the reference is
    // cleared.
    Tag* tag = m_items_tag.Obj();
    if (tag) {
        Synapser* links = tag->Links();
        const SSlaveBase* own = ThisSLC();
        if (links && own) links->DeleteFast(*own);  // nothing when absent
    }
    m_items_tag = static_cast<const Tag*>(nullptr);
}

void PanComboControl::IniTags(HCell& root)
{
    // The value is bound first and independently: it stays bound when the items path is empty or
    // leads nowhere.
    PanTagControl::IniTags(root);
    if (m_items_path.Count() == 0) return;
    SSlave<HCell> cell;
    Index index;
    if (!ObjPanel::EvalPath(cell, index, m_items_path, root) || !cell.Obj()) return;
    Tag* tag = cell.Obj()->TagValueAt(index.m_value);
    if (!tag) return;
    // Done only once a new tag is found. Without it a second IniTags would leave the row listed in
    // the links of the former tag.
    DropItemsTag();
    m_items_tag = tag;
    Synapser& links = tag->LinksM();
    links.ShrinkEmpty();
    links.Add(*this);
}

void PanComboControl::ReleaseTags()
{
    // A row has two bindings, the value through the connector and the items through their own tag,
    // and both have to go.
    m_connector.Release();
    DropItemsTag();
}

void PanComboControl::CopyTagsLinks(ObjPanelControl& other)
{
    if (const PanComboControl* o = dynamic_cast<const PanComboControl*>(&other); o && o != this)
        m_items_tag = o->m_items_tag;
    PanTagControl::CopyTagsLinks(other);
}

bool PanComboControl::IsEnabled() { return PanTagControl::IsEnabled() && m_connector.IsData(); }

const ContCell* PanComboControl::ItemsCellP() const
{
    const Tag* tag = m_items_tag.Obj();
    const Cell* v = tag ? tag->Value() : nullptr;
    // Null for a missing tag as well as for a cell that is no list; callers treat both as having
    // no items.
    return v && Cell::IsInherited(v->ShortKey(), ContCell::kShortKey) ? dynamic_cast<const ContCell*>(v) : nullptr;
}

int PanComboControl::ItemCount() const
{
    // Fixed texts win over the list cell: with 3 texts and a list of 5 entries the count is 3.
    // IntValue, SetValueDirt and CalcItems follow the same precedence.
    if (m_texts.m_count > 0) return m_texts.m_count;
    const ContCell* items = ItemsCellP();
    return items ? items->Count() : 0;
}

int PanComboControl::IntValue()
{
    if (m_connector.IsEmpty() || !m_connector.IsData()) return 0;
    const int n = ItemCount();
    // Brings an index into -1 to n - 1, where -1 means no selection, and writes it back only if it
    // was outside. With 3 items, 7 is stored as 2 and -4 as -1; with no items, 0 becomes -1.
    // Reading the value can therefore change the edited data.
    auto correct = [n](int v, auto store) {
        if (v < -1) store(v = -1);
        if (v >= n) store(v = n - 1);
        return v;
    };
    if (m_connector.IsInherited<IntCell>())
        if (const IntCell* c = dynamic_cast<const IntCell*>(m_connector.ValueP()))
            return correct(c->Int(), [this](int v) { *m_connector.GetDirt<IntCell>()->IntM() = v; });
    if (m_connector.IsInherited<EnumICell>())
        if (const EnumICell* e = dynamic_cast<const EnumICell*>(m_connector.ValueP()))
            return correct(e->Int(), [this](int v) { m_connector.GetDirt<EnumICell>()->IntM() = v; });
    if (!m_connector.IsInherited<StringCell>()) return 0;
    const StringCell* s = dynamic_cast<const StringCell*>(m_connector.ValueP());
    if (!s) return 0;
    // An empty text counts as no selection and is left alone, unlike an unknown text, which is
    // reset below.
    if (IsEmptyText(*s)) return -1;
    if (m_texts.m_count > 0) {
        // The match is exact and case-sensitive, and the first of several equal texts gives the
        // index.
        for (int j = 0; j < m_texts.m_count; ++j)
            if (m_texts.m_array[j] && std::strcmp(m_texts.m_array[j], s->Text()) == 0) return j;
    } else if (const ContCell* items = ItemsCellP()) {
        for (int j = 0; j < items->Count(); ++j) {
            // The comparison depends on how the list stores its entries: string cells are compared
            // as cells, dynamic strings by their characters, and other lists by the name of each
            // entry.
            if (items->IsStringCell()) {
                const StringCell* item = items->ItemStringCell(j);
                if (item && *s == *item) return j;
            } else if (items->IsDASTR()) {
                const DynamicString<char>* item = items->ItemDASTR(j);
                if (item && std::strcmp(item->Text() ? item->Text() : "", s->Text()) == 0) return j;
            } else if (std::strcmp(items->Name(j), s->Text()) == 0) {
                return j;
            }
        }
    }
    // Reached when no entry matches. The text is cleared, so the next call takes the empty-text
    // exit.
    m_connector.GetDirt<StringCell>()->Reset();
    return -1;
}

void PanComboControl::SetValueDirt(int v)
{
    // Integers are stored without a range check; the next IntValue brings them into range. Each
    // class is tested before GetDirt is called for it.
    if (IntCell* c = m_connector.IsInherited<IntCell>() ? m_connector.GetDirt<IntCell>() : nullptr) {
        *c->IntM() = v;
    } else if (EnumICell* e = m_connector.IsInherited<EnumICell>() ? m_connector.GetDirt<EnumICell>() : nullptr) {
        e->IntM() = v;
    } else if (m_connector.IsInherited<StringCell>()) {
        const ContCell* items = ItemsCellP();
        if (m_texts.m_count > 0) {
            StringCell* s = m_connector.GetDirt<StringCell>();
            // An index outside the texts, such as -1, or an absent text clears the value instead
            // of keeping the old one.
            if (s && v >= 0 && v < m_texts.m_count && m_texts.m_array[v]) s->ValueM().SetString(m_texts.m_array[v]);
            else if (s) s->Reset();
        } else if (StringCell* s = items ? m_connector.GetDirt<StringCell>() : nullptr) {
            const StringCell* cellItem = items->IsStringCell() ? items->ItemStringCell(v) : nullptr;
            const DynamicString<char>* textItem = items->IsDASTR() ? items->ItemDASTR(v) : nullptr;
            if (v < 0 || v >= items->Count()) s->Reset();
            else if (cellItem) *s = *cellItem;
            else if (textItem) s->ValueM() = *textItem;
            else if (items->IsStringCell() || items->IsDASTR()) s->Reset();  // an absent entry
            else s->ValueM().SetString(items->Name(v));
        }
    }
    // Runs whichever branch was taken, so the row is marked dirty even if the value could not be
    // stored.
    Dirty();
}

void PanComboControl::CalcItems(Container<DynamicString<char>>& out) const
{
    if (m_texts.m_count > 0) {
        // An absent text becomes an empty one, so position i in out still matches index i as used
        // by IntValue. Entries are appended, and out is not cleared first.
        for (int i = 0; i < m_texts.m_count; ++i)
            out.Move(new (std::nothrow) DynamicString<char>(m_texts.m_array[i] ? m_texts.m_array[i] : ""), 8);
        return;
    }
    if (const ContCell* items = ItemsCellP())
        for (int j = 0; j < items->Count(); ++j) out.Move(new (std::nothrow) DynamicString<char>(items->Name(j)), 8);
}
