// The plug-in description table (MaxPluginDescTable): per object, utility and command its class
// descriptor, the short key of its cell class and its toolbar look; the host's class indices are
// its indices. Filled once on the first ask, kept until unload. And the build's start-up and
// shut-down (MaxPluginDesc) with its cell registration.
#pragma once

#include <cstdint>

#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "standins/max/MaxSdk.h"

struct s_MaxPluginDescTableItem {
    ClassDesc2* class_desc;   // null for a command
    std::uint64_t cell_skey;  // 0 for the tool display helper
    std::uint8_t toolbar;     // 1: a toolbar button
    const wchar_t* icon;      // constant text
    const wchar_t* group;     // constant text; empty: a plain button
    const wchar_t* tool_tip;  // the table's own translated text, or empty
    std::int32_t button_id;   // -1 until the toolbar is built
    std::int32_t flyoff_pos;  // -1 for a plain button and until the toolbar is built
};

class MaxPluginDescTable {
public:
    MaxPluginDescTable() = default;
    ~MaxPluginDescTable();
    MaxPluginDescTable(const MaxPluginDescTable&) = delete;
    MaxPluginDescTable& operator=(const MaxPluginDescTable&) = delete;

    // The process's table.
    static MaxPluginDescTable& Get();

    // Fills the table when it is empty: entries 0 to 47, then the helper's entry 48.
    void Init();
    // Appends one entry (button id and fly-off position -1); its index. tip is translated and kept.
    int Add(ClassDesc2* classDesc, std::uint64_t cellSKey, bool toolbar, const wchar_t* icon, const wchar_t* group,
            const char* englishTip);
    int Count() const { return m_items.Count(); }
    // Null outside 0 to Count() - 1.
    ClassDesc2* ClassDescAt(int i) const;
    const s_MaxPluginDescTableItem& Item(int i) const { return m_items[i]; }
    std::uint64_t CellSKey(int i) const { return m_items[i].cell_skey; }
    bool Toolbar(int i) const { return m_items[i].toolbar != 0; }
    const wchar_t* Icon(int i) const { return m_items[i].icon; }
    const wchar_t* Group(int i) const { return m_items[i].group; }
    const wchar_t* ToolTip(int i) const { return m_items[i].tool_tip; }
    std::int32_t ButtonId(int i) const { return m_items[i].button_id; }
    std::int32_t FlyoffPos(int i) const { return m_items[i].flyoff_pos; }
    void SetButton(int i, std::int32_t buttonId, std::int32_t flyoffPos);

    // The first entry with the key, -1 when none (0 finds the helper's entry: callers refuse 0).
    int FindByCellSKey(std::uint64_t key) const;
    // A new host object of the key's class (loading flag false); null for key 0, a command, an
    // unknown key or a descriptor that makes nothing.
    void* CreatePluginObject(std::uint64_t key) const;
    // Whether the first descriptor with the id is at an entry whose class derives from GObj.
    bool IsInstanceOfMaxObject(const Class_ID& id) const;
    // Whether entry i's class derives from GObj; false outside the table.
    bool IsObjectAt(int i) const;

private:
    DynamicArray<s_MaxPluginDescTableItem> m_items;
    // One per entry, in blocks of kBlock that never move (the entries point into them).
    DynamicArray<DynamicString<wchar_t>*> m_tip_blocks;
    static constexpr int kBlock = 64;
};

// Appends entries 0 to 47 in table order.
void CreateMaxPluginDescTable(MaxPluginDescTable& table);

// The build's start-up and shut-down, run by LibInitialize and LibShutdown.
class MaxPluginDesc {
public:
    // The shared PluginDesc::StartUp: sys, the log emptied and its banner, both class tables (64
    // buckets) and the registration, the options record (st_MOption, through the record hooks)
    // and tree loaded from their files, the graphics interfaces, the library.
    static void StartUp();
    // The shared PluginDesc::ShutDown: both option files saved, the graphics interfaces released,
    // the library, the tree and the record freed. Writes nothing when a holder is empty.
    static void ShutDown();
};
