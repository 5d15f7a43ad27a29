// The parameter map: stable host ids for panel parameters.
//
// A host panel (Cinema 4D, 3ds Max) gives every control a window id that scenes store, so the
// id of a parameter must stay the same from build to build. Each owner class (the panel's
// object, tool or utility) has one ParameterMap whose items record the ids taken by its
// parameters, identified by tag path, id count, type and table count. The build carries a
// generated table of every item known when it was made; ids handed out at run time for new
// parameters come after the table's highest id range and live only in memory.
//
// Start-up: the host installs its generated table with SetGeneratedTable before the first
// request; the table is imported on the first operation. Single-threaded (the host's UI thread).
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/model/TagPath.h"
#include "core/cell/values/ValueCells.h"

#include <cstdint>
#include <memory>
#include <vector>

// Type code of a mapped parameter (assigned by the host panel controls: 1 boolean, 2 integer,
// 4 double, 5..7 double with a unit, 8 text, 10/11 double vectors, 12 integer 2-vector, 25..29
// hidden data, 32..35 buttons, separators, static texts and previews).
class ec_ParamMapItemType : public Cell {
    KALDO_CELL_KEYS(ec_ParamMapItemType, Cell)
public:
    ec_ParamMapItemType() = default;
    explicit ec_ParamMapItemType(int value) : m_value(value) {}

    void Copy(const Cell& source) override;
    bool operator==(const Cell& other) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;

    virtual void Ini(int value) { m_value = value; }
    int Int() const { return m_value; }

    static Cell* Create() { return new ec_ParamMapItemType(); }

protected:
    int32_t m_value = -1;
};

class ParameterMapItem : public DeclaredHCell<ParameterMapItem> {
    KALDO_CELL_KEYS(ParameterMapItem, HCell)
    KALDO_DECLARE_TAGS(7)
public:
    enum : int { kId = kBaseTags, kIdCount, kType, kTableCount, kObsolete, kKaldoVersion, kTagPath };

    int Id() const;
    int IdCount() const;
    int Type() const;
    int TableCount() const;
    bool IsObsolete() const;
    double KaldoVersion() const;
    const TagPath& Path() const;

    void SetId(int id);
    void SetIdCount(int count);
    void SetType(int type);
    void SetTableCount(int count);
    void SetObsolete(bool obsolete);
    void SetKaldoVersion(double version);
    void SetPath(const TagPath& path);

    static HCell* Create() { return new ParameterMapItem(); }

    // Handed out in this process; never stored, never cleared.
    bool m_handed_out = false;

private:
    template <class C>
    C* ValueAt(int position) const;
};

// The items of one map, owned.
class ParameterMapItemContCell : public Cell {
    KALDO_CELL_KEYS(ParameterMapItemContCell, Cell)
public:
    void Copy(const Cell& source) override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;
    bool operator==(const Cell& other) const override;
    // Container stream: int32 count, then per slot a presence byte and the item's cell stream.
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;

    // Replaces the content by copies of items.
    virtual void Ini(const Container<ParameterMapItem>& items);

    const Container<ParameterMapItem>& Items() const { return m_items; }
    // Changes through it make the maps' key indexes rebuild.
    Container<ParameterMapItem>& ItemsM();

    static Cell* Create() { return new ParameterMapItemContCell(); }

protected:
    Container<ParameterMapItem> m_items;
};

// One record of a generated table. The generator writes each owner's records together, map
// after map, and ends the table with a closing record (owner 0, id -1, id count 0).
struct s_ParameterMapRecord {
    unsigned long long owner;
    int32_t id;
    int32_t id_count;
    int32_t type;
    int32_t table_count;
    bool obsolete;
    double version;
    const char* tag_path;  // text form of the tag path; null counts as empty
};

class ParameterMap : public DeclaredHCell<ParameterMap> {
    KALDO_CELL_KEYS(ParameterMap, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kOwnerSKey = kBaseTags, kItems };

    unsigned long long OwnerSKey() const;
    void SetOwnerSKey(unsigned long long owner);
    const Container<ParameterMapItem>& Items() const;
    Container<ParameterMapItem>& ItemsM();

    // Marks every item of this map that was not handed out in this process obsolete; unused, when
    // given, gets those items in item order.
    void MarkAllUnusedAsObsolete(std::vector<const ParameterMapItem*>* unused = nullptr);

    // Whether an up-to-date key index holds every item once, with its key, id and flags as they
    // are, each entry reachable from its hash; true for an outdated index. Checked under
    // KALDO_ASSERTS.
    bool ValidateKeyIndex() const;

    // The first id of the parameter, the existing one or a fresh one. Never fails.
    static int ObtainId(unsigned long long owner, int idCount, const ec_ParamMapItemType& type, int tableCount,
                        const TagPath& path);
    // The live (not obsolete) item of the parameter, or an empty handle.
    static SSlave<ParameterMapItem> FindParameterMapItem(unsigned long long owner, int idCount,
                                                         const ec_ParamMapItemType& type, int tableCount,
                                                         const TagPath& path);
    static SSlave<ParameterMap> FindParameterMap(unsigned long long owner);
    // Hands item over to the owner's map, making the map when there is none.
    static void Move(unsigned long long owner, ParameterMapItem* item, int grow);

    // Fills the global maps from the generated table, once per process; always true.
    static bool ImportFromCpp();
    // The generator side: the deliverables write nothing.
    static bool ExportToHAndCpp() { return true; }
    static const char* GetExportFilePath() { return nullptr; }
    static const char* GetIncludePath() { return nullptr; }

    // The build's generated table: count records, the closing record included. Installed by the
    // host at start-up, before the first request; the records must outlive the process's use.
    struct GeneratedTable {
        const s_ParameterMapRecord* records = nullptr;
        int count = 0;
        // The lowest first fresh id (0: none): the end of a table's range that is installed
        // only in part, so that fresh ids never meet it.
        int32_t first_fresh_id = 0;
    };
    // Gives the table installed before.
    static GeneratedTable SetGeneratedTable(const s_ParameterMapRecord* records, int count, int32_t firstFreshId = 0);
    // Drops every map and the imported state, so that the next operation imports again (tests
    // and the generator tool). Ids handed out before may then be handed out again.
    static void ResetGlobalMaps();
    // The next id that a new parameter gets.
    static int IdGenerator();

    static HCell* Create() { return new ParameterMap(); }

    // Anything that may change an item's key (path, id count, type, table count) or a map's item
    // list (ItemsM, the setters, Import) outdates every key index.
    static void ItemsChanged();

    // End (Id + IdCount) of the highest id range imported or handed out.
    static int32_t m_max_id;

    // Growth step of the item containers.
    static constexpr int kGrow = 64;

    // Hands a record of the generated table over to the map; it becomes an item when the map's
    // items are first asked for (the import makes no cells for the records of owners no panel
    // reads).
    // more: how many further records of the owner are about to come (room is made for them).
    void AddRecord(const s_ParameterMapRecord& record, int more = 0);
    // The id of the live table record of the parameter, set handed out; -1 when the map has no
    // records waiting or none matches.
    int ObtainRecordId(int idCount, int type, int tableCount, const TagPath& path);

private:
    // The records waiting made items, in their order, each with its handed-out flag.
    void Materialize() const;
    // The first live item of the parameter, in item order.
    ParameterMapItem* FindLive(int idCount, int type, int tableCount, const TagPath& path) const;
    struct KeyIndexEntry;
    const KeyIndexEntry* FindLiveEntry(int idCount, int type, int tableCount, const TagPath& path) const;
    const Container<ParameterMapItem>* ItemsP() const;
    // The list without outdating the indexes: for changes of neither paths nor the list's order.
    Container<ParameterMapItem>* RawItemsM();
    void Append(ParameterMapItem* item, int grow);
    bool KeyIndexValid(const Container<ParameterMapItem>& items) const;
    void RebuildKeyIndex(const Container<ParameterMapItem>& items) const;
    // Enters item (null: a hole) as the entry of position pos, the next one.
    void IndexItem(const ParameterMapItem* item, int pos) const;
    // Puts entry k into the table (free slots given), marking it shadowed when an earlier live
    // entry has its key.
    void PlaceEntry(int k) const;

    // The key index: an entry per item position, holding what a look-up compares and answers,
    // so that a look-up reads no item; and an open-addressed table of the entries (linear probing,
    // a power of two, at most half full) by the hash of their key, entries of one hash standing in
    // item order along their probe run. Panels ask in item order, so the entry after the last
    // answer is tried first. Rebuilt when the items may have changed (ItemsChanged: also a change
    // of id or obsolete flag).
    struct KeyIndexEntry {
        uint64_t hash;
        const ParameterMapItem* item;  // null: a hole in the list
        int pos;
        int id_count, type, table_count;
        int id;
        int path_at;  // the path text's place in m_key_paths
        bool obsolete;
        bool handed_out;  // known set: a hit need not write the item
        bool shadowed;    // an earlier live entry has the same key: never the answer
    };
    mutable std::vector<KeyIndexEntry> m_key_entries;
    mutable std::vector<int32_t> m_key_slots;  // entry numbers, -1 free
    mutable std::vector<char> m_key_paths;
    mutable int m_key_used = 0;
    mutable int m_key_next = 0;
    // Records not yet made items, each with its key hash and handed-out flag; sorted by hash (then
    // record order) before the first look-up.
    struct PendingEntry {
        uint64_t hash;
        const s_ParameterMapRecord* record;
        int pos;
        int at;  // once sorted: where the entry of record pos (this slot's number) stands
        bool handed_out;
        bool shadowed;  // an earlier live record has the same key: never the answer
    };
    // The entries: m_pending, or the map's slice of the block the import made for the whole
    // table (one allocation rather than one per owner).
    mutable std::vector<PendingEntry> m_pending;
    mutable PendingEntry* m_pend = nullptr;
    mutable int m_pend_count = 0;
    mutable bool m_pending_sorted = false;
    // The record after the last one handed out: panels ask in table order, so it is tried first.
    mutable int m_pending_next = 0;
    void SortPending() const;
    // The entries moved into m_pending, to be added to.
    void OwnPending() const;
    // The owner's run of table records, entered on the first look-up, so that the import reads
    // the table once and each owner's entries are made where they are used; slots: its slice.
    void AddRun(const s_ParameterMapRecord* first, int count, PendingEntry* slots);
    void EnterRun() const;
    mutable const s_ParameterMapRecord* m_run = nullptr;
    mutable int m_run_count = 0;
    mutable PendingEntry* m_run_slots = nullptr;
    static std::unique_ptr<PendingEntry[]>& ImportBlockM();
    mutable uint64_t m_key_index_epoch = 0;
    mutable int m_key_index_count = -1;
};
