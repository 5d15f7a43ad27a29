// The choice rows of a panel and their item lists.
//
//   PanStrItems        the item texts handed to the choice rows (references to texts that live as
//                      long as the process); made from a list of texts or a count and the texts
//   PanStrValItems     items that also carry a value of cell class C (value type T)
//   PanEnumControl     a choice among fixed items: kind 0 stores the index, kind 1 a value
//                      matched against the item values
//   PanComboControl    a choice among fixed items or among the names a list cell supplies through
//                      another tag; bound to an IntCell, an EnumICell or a StringCell
//
// Streams carry the item texts themselves; reading keeps each text in a process-lifetime store,
// so a restored control never points at another process's memory or at a text that went away.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"
#include "core/gx/panel/PanHostControl.h"

#include <initializer_list>
#include <type_traits>

class ContCell;

class PanStrItems {
public:
    PanStrItems() = default;
    PanStrItems(std::initializer_list<const char*> texts)
    {
        for (const char* t : texts) m_texts.Add(t, 8);
    }
    // The first count of the texts (fewer when fewer are given).
    template <class... Texts>
    requires(std::is_convertible_v<Texts, const char*>&&...) PanStrItems(int count, Texts... texts)
    {
        const char* list[] = {static_cast<const char*>(texts)..., nullptr};
        for (int i = 0; i < count && i < int(sizeof...(Texts)); ++i) m_texts.Add(list[i], 8);
    }
    PanStrItems(const PanStrItems& other) : m_texts(other.m_texts) {}
    PanStrItems& operator=(const PanStrItems&) = delete;
    virtual ~PanStrItems() = default;

    // A new value cell for item i, owned by the caller; none here.
    virtual Cell* CloneValue(int i) const;
    // The class key of the item values; 0 when the items carry none.
    virtual unsigned long long ValueShortKey() const;

    int Count() const { return m_texts.m_count; }
    const DynamicArray<const char*>& Texts() const { return m_texts; }

protected:
    DynamicArray<const char*> m_texts;
};

// Items with values: made from a count of arguments, pairs of a text and a value (count / 2 items).
template <class T, class C>
class PanStrValItems : public PanStrItems {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    template <class... Args>
    PanStrValItems(int count, Args... args)
    {
        static_assert(sizeof...(Args) % 2 == 0, "pairs of a text and a value");
        AddPairs(count / 2, args...);
    }

    Cell* CloneValue(int i) const override
    {
        if (i < 0 || i >= m_values.m_count) return nullptr;
        C* cell = new (std::nothrow) C();
        if (cell) cell->Ini(m_values.m_array[i]);
        return cell;
    }
    unsigned long long ValueShortKey() const override { return C::kShortKey; }

    const DynamicArray<T>& Values() const { return m_values; }

private:
    void AddPairs(int) {}
    template <class Text, class Value, class... Rest>
    requires std::is_convertible_v<Text, const char*> && std::is_convertible_v<Value, T>
    void AddPairs(int left, Text text, Value value, Rest... rest)
    {
        if (left <= 0) return;
        m_texts.Add(static_cast<const char*>(text), 8);
        m_values.Add(static_cast<T>(value), 8);
        AddPairs(left - 1, rest...);
    }

    DynamicArray<T> m_values;
};

// The process-lifetime copy of text (null for null); equal texts share one copy.
const char* InternPanelText(const char* text);
// How many texts are interned.
int InternedPanelTextCount();

class PanEnumControl : public PanTagControl {
    KALDO_CELL_KEYS(PanEnumControl, ObjPanelControl)
public:
    PanEnumControl() = default;
    // Copies the text references; with item values, a clone of each, in order.
    PanEnumControl(int id, const TagPath& path, e_EnumControlType kind, const PanStrItems& items, const char* label,
                   const ConditionWrapper& condition);

    // The kind, then appends other's texts and clones of its values.
    void Copy(const Cell& source) override;
    // The texts (text array stream), then the value count (int32) and per value a presence byte
    // and, when present, the value's class key (u64) and its own stream. The kind is not written.
    // Reading fails on a class the registry does not make or a hierarchical class.
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;

    // The chosen index, or -1 (no bound value, or no item matches).
    int ReadIdxValue() const;
    // Stores choice i (kind 0 the index, kind 1 item i's value; -1 or an index outside the values
    // writes nothing) and dirties the control; nothing at all without a bound value.
    void WriteIdxValueDirt(int i);

    e_EnumControlType Kind() const { return m_kind; }
    const DynamicArray<const char*>& Texts() const { return m_texts; }
    const Container<Cell>& Values() const { return m_values; }

    static Cell* Create() { return nullptr; }

    // A tenth of a degree either side: a data angle within it matches an item value (bounds too).
    static constexpr double kAngleTolerance = 0.0017453292519943296;

protected:
    e_EnumControlType m_kind = e_EnumControlType_List;  // first: a refresh reads it with the connector
    DynamicArray<const char*> m_texts;
    Container<Cell> m_values;
};

class PanComboControl : public PanTagControl {
    KALDO_CELL_KEYS(PanComboControl, ObjPanelControl)
public:
    PanComboControl() = default;
    // Fixed items (text references copied).
    PanComboControl(int id, const TagPath& path, const PanStrItems& items, const char* label,
                    const ConditionWrapper& condition);
    // Items supplied by the list cell of the tag that itemsPath names.
    PanComboControl(int id, const TagPath& path, const TagPath& itemsPath, const char* label,
                    const ConditionWrapper& condition);
    ~PanComboControl() override;

    // Appends other's texts; takes its items path when that is not empty.
    void Copy(const Cell& source) override;
    // The texts (text array stream); the items path is not written.
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;

    // The host layer's binding, then the items tag (listed in its links).
    void IniTags(HCell& root) override;
    void ReleaseTags() override;
    void CopyTagsLinks(ObjPanelControl& other) override;
    // Only while bound to a value.
    bool IsEnabled() override;

    // The number of items: the fixed ones, else the items list's count.
    int ItemCount() const;
    // The chosen index or -1, correcting the bound value as it reads; 0 without a value or for a
    // value of another class.
    int IntValue();
    // Stores choice v and dirties the control.
    void SetValueDirt(int v);
    // Appends one text per item.
    void CalcItems(Container<DynamicString<char>>& out) const;

    const DynamicArray<const char*>& Texts() const { return m_texts; }
    const TagPath& ItemsPath() const { return m_items_path; }
    Tag* ItemsTagP() const { return m_items_tag.Obj(); }

    static Cell* Create() { return nullptr; }

protected:
    const ContCell* ItemsCellP() const;
    void DropItemsTag();

    DynamicArray<const char*> m_texts;
    TagPath m_items_path;
    SSlave<Tag> m_items_tag;
};
