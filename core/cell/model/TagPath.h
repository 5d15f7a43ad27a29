// Tag paths: the way from a root class through tags to one parameter. Legacy tags carry one to
// say where an old value goes now.
#pragma once

#include "core/cell/model/Synapser.h"

// A step's tag position. A plain number, not a linkable Index: paths are copied by the thousand
// while panels are built, and nothing links to a step's position.
struct s_TagPathIndex {
    int m_value = -1;

    s_TagPathIndex() = default;
    explicit s_TagPathIndex(int value) : m_value(value) {}
};

// One step: the class that declares the tag, the tag's position in it, and its value's class.
struct s_TagPathItem {
    unsigned long long m_owner_key = 0;
    s_TagPathIndex m_index;  // -1 until set
    unsigned long long m_value_key = 0;
    const char* m_name = "";  // a constant text of the program; never streamed

    s_TagPathItem() = default;
    s_TagPathItem(unsigned long long owner, int index, unsigned long long value, const char* name)
        : m_owner_key(owner), m_index(index), m_value_key(value), m_name(name ? name : "")
    {
    }

    s_TagPathItem* Clone() const { return new s_TagPathItem(*this); }
    // Equal indices and value keys; owner keys equal or one the other's class or ancestor.
    bool operator==(const s_TagPathItem& other) const;
    // Owner key, index and value key (the name is a program text, never streamed).
    bool Export(MemBlockWriter& writer) const;
    bool Import(MemBlockReader& reader);
};

// The steps of a path stored by value: up to kInlineSteps in the path itself (every panel path),
// more in one heap block. A streamed path may hold absent steps, which read as null.
class TagPath {
public:
    static constexpr int kInlineSteps = 4;

    TagPath() {}
    TagPath(const TagPath& other);
    TagPath& operator=(const TagPath& other);
    ~TagPath();

    int Count() const { return m_count; }
    // The step at i, null for an absent one. Valid until the path grows.
    const s_TagPathItem* operator[](int i) const { return SlotAt(i).present ? &SlotAt(i).item : nullptr; }
    s_TagPathItem* operator[](int i) { return SlotAt(i).present ? &SlotAt(i).item : nullptr; }

    // Items replaced by copies of other's; name and text taken over.
    void Copy(const TagPath& other);
    // Appends one step.
    void AddItem(unsigned long long owner, int index, unsigned long long value, const char* name);
    // Drops every step (the text and name stay).
    void Reset() { m_count = 0; }
    void DeleteLast()
    {
        if (m_count > 0) --m_count;
    }
    // The text form from five pairs of a name and a key: "Name(key)" then "->Name(key)" for
    // each further pair whose name is not null; keys in lower-case hexadecimal.
    void SetStringPath(const char* n1, unsigned long long k1, const char* n2 = nullptr, unsigned long long k2 = 0,
                       const char* n3 = nullptr, unsigned long long k3 = 0, const char* n4 = nullptr,
                       unsigned long long k4 = 0, const char* n5 = nullptr, unsigned long long k5 = 0);
    // Equal item counts, names and items; the text is not compared.
    bool operator==(const TagPath& other) const;
    // The text, then the items as a container (a count, then a presence byte and each present
    // item); flag and names are not written.
    bool Export(MemBlockWriter& writer) const;
    bool Import(MemBlockReader& reader);

    bool m_by_name = false;
    const char* m_name = "";
    DynamicString<char> m_text;

private:
    struct Slot {
        s_TagPathItem item;
        bool present;
    };

    Slot* Slots() { return m_heap ? m_heap : m_inline; }
    const Slot* Slots() const { return m_heap ? m_heap : m_inline; }
    Slot& SlotAt(int i) { return Slots()[i]; }
    const Slot& SlotAt(int i) const { return Slots()[i]; }
    // Room for n steps; false when the block could not grow.
    bool Reserve(int n);
    void CopyItems(const TagPath& other);
    // Appends a step (absent when item is null); false when the path could not grow.
    bool Append(const s_TagPathItem* item);

    union {
        Slot m_inline[kInlineSteps];  // the first m_count while m_heap is null
    };
    Slot* m_heap = nullptr;
    int m_count = 0;
    int m_capacity = kInlineSteps;
};

// A value cell holding one tag path.
class TagPathCell : public Cell {
    KALDO_CELL_KEYS(TagPathCell, Cell)
public:
    void Copy(const Cell& source) override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long key) const override;
    bool operator==(const Cell& other) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    virtual void Ini(const TagPath& path) { m_path.Copy(path); }

    const TagPath& Path() const { return m_path; }
    static Cell* Create() { return new TagPathCell(); }

protected:
    TagPath m_path;
};
