// The plug-in description table: one descriptor per row of KALDO_C4D_PLUGINS (the core class's
// key, the host id, the texts, the public and object flags), the table's look-ups, and the
// registration of every row with the host.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/Crc.h"
#include "standins/c4d/C4dApi.h"

class BaseDocument;
class BaseObject;

class C4dPluginDesc {
public:
    // The table deletes descriptors through this.
    virtual ~C4dPluginDesc() = default;
    // The short key of the core class the row wraps.
    virtual unsigned long long CellSKey() const = 0;
    virtual int Id() const = 0;
    // The row's texts through the language table (untranslated for the developer tool's row).
    virtual String Tab() const = 0;
    virtual String Category() const = 0;
    virtual String Name() const = 0;
    // Listed in the main tool's choice and visible in the host's menus.
    virtual bool IsPublic() const = 0;
    // An object plug-in (else a tool or a command).
    virtual bool IsC4dObject() const = 0;
};

// The row kinds of the list.
enum class e_C4dPluginKind { Object, UtilityTool, Command };

// The fixed values of the row of core class X (specialised for each row by C4dPluginDesc.cpp's
// expansion of the list).
template <class X>
struct C4dPluginRow;

// Whether a row's texts go through the language table: all but the developer tool's.
constexpr bool IsTranslatedC4dRow(const char* coreClass)
{
    const char* untranslated = "HCellVerTestUtil";
    for (int i = 0;; ++i) {
        if (coreClass[i] != untranslated[i]) return true;
        if (coreClass[i] == '\0') return false;
    }
}

// The descriptor of the row of X.
template <class X>
class C4dPluginDesc_ final : public C4dPluginDesc {
public:
    using Row = C4dPluginRow<X>;
    static constexpr unsigned long long kCellSKey = Crc64OfName(Row::kClass);
    static constexpr bool kTranslated = IsTranslatedC4dRow(Row::kClass);

    unsigned long long CellSKey() const override { return kCellSKey; }
    int Id() const override { return Row::kId; }
    String Tab() const override { return Text(Row::kTab); }
    String Category() const override { return Text(Row::kCategory); }
    String Name() const override { return Text(Row::kName); }
    bool IsPublic() const override { return Row::kPublic; }
    bool IsC4dObject() const override { return Row::kKind == e_C4dPluginKind::Object; }

    static String Text(const char* english);
};

class C4dPluginDescTable {
public:
    // The descriptors in list order; empty until CreateC4dPluginDescTable.
    static Container<C4dPluginDesc> s_c4d_plugin_desc_table;

    // Appends desc, which the table owns from then on (deleted when the table cannot grow).
    static void Move(C4dPluginDesc* desc);
    // The first descriptor in list order with that key, or null.
    static C4dPluginDesc* FindByCellSKey(unsigned long long key);
    // The first descriptor with that host id, or null (creation commands and the fixed plug-ins
    // have none).
    static C4dPluginDesc* FindByCinemaId(int id);
    // Some descriptor of that id is an object plug-in.
    static bool IsInstanceOfC4dObject(int id);
    // Some descriptor of that id is a tool or a command.
    static bool IsInstanceOfC4dUtilObj(int id);
    // A new host object of the object plug-in of key: its core object initialised, reported to the
    // undo of doc's scene, inserted at the top of doc, sent message 7. Null for a key no object
    // plug-in has, without a document, or when the host makes none.
    static BaseObject* CreatePluginObject(BaseDocument* doc, unsigned long long key);
};

// One descriptor per row, in list order (a table filled before is emptied first).
void CreateC4dPluginDescTable();
// Registers every row with the host, in list order: an object plug-in and its creation command, a
// tool or a command. The host's answers are not examined.
void RegisterC4dPluginObjects();
// The info word of a row's tool or command: 0 when public, the host's hide flag otherwise.
constexpr int C4dCommandInfo(bool isPublic) { return isPublic ? 0 : 0x20000000; }
// The info word of every object plug-in: the generator flag with the hide flag.
inline constexpr int kC4dObjectInfo = 0x20000004;
// Appended to the names of registered tools and commands.
inline constexpr const char* kC4dVersionSuffix = " 5.51";
