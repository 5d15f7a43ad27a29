// The root of the cell model: class identity (three keys), the virtual interface every cell
// answers, and the class registry that makes a cell from its class key.
//
// Every cell class states its keys with CELL_KEYS(Class, RegisteredBase) inside its body; the
// short key is the CRC-64/WE of the class name, computed when the program is built. The
// registered base is the nearest base that is itself registered (host layers and templates are
// skipped), so it is given explicitly rather than taken from the C++ base.
//
// Registration: each module lists its classes in one function that fills a CellClassList
// (AddCellModuleClasses for this module). A deliverable's RegisterAllCells gathers the lists it
// links and hands them to RegisterCellClasses, which sorts them by name in byte order and
// registers them. Nothing registers itself during static initialisation.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/Crc.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/HashContainer.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/Pair.h"
#include "core/foundation/SMasterSlave.h"

#include <cstdint>
#include <type_traits>

class Cell;
class CellLocation;

// Pairs of a stored cell location and the handle that receives the located cell; filled by
// imports, resolved by the gate import once every chunk is read.
using CellLinkList = Container<Pair<CellLocation, SSlave<Cell>&>>;

#define CELL_KEYS(Class, RegisteredBase)                                           \
public:                                                                            \
    static constexpr const char* kFullKey = #Class;                                \
    static constexpr unsigned long long kShortKey = Crc64OfName(#Class);           \
    static constexpr unsigned long long kBaseShortKey = RegisteredBase::kShortKey; \
    static unsigned long long BaseShortKeyStat() { return kBaseShortKey; }         \
    unsigned long long ShortKey() const override { return kShortKey; }             \
    unsigned long long BaseShortKey() const override { return kBaseShortKey; }     \
    const char* FullKey() const override { return kFullKey; }

// What the class table keeps per class: its factory and its base-key function.
struct s_CellDescriptor {
    Cell* (*Create)();
    unsigned long long (*BaseShortKeyStat)();
};

using CellTableKey = HashKeySimple<unsigned long long, unsigned long long>;
using CellTable = HashContainer<CellTableKey, s_CellDescriptor, 75>;

class Cell : public SHandleObj {
public:
    static constexpr const char* kFullKey = "Cell";
    static constexpr unsigned long long kShortKey = Crc64OfName("Cell");
    static constexpr unsigned long long kBaseShortKey = 0;

    Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;
    ~Cell() override;

    virtual void Copy(const Cell& source);
    virtual void CopyValue(const Cell& source);
    virtual void Dirty();
    virtual void DirtyRecur();
    virtual void Refresh();
    virtual SSlave<Cell> Processing(const Cell& action);
    virtual unsigned long long ShortKey() const;
    virtual unsigned long long BaseShortKey() const;
    virtual const char* FullKey() const;
    virtual bool CalculateCellLocation(CellLocation& out) const;
    virtual SSlave<Cell> GetCellFromHierarchy(const CellLocation& location);
    virtual bool IsDirty() const;
    virtual bool IsProcess(unsigned long long actionKey) const;
    virtual bool operator==(const Cell& other) const;
    virtual bool Import(MemBlockReader& reader, double version, CellLinkList* links);
    virtual bool Export(MemBlockWriter& writer, bool withLinks) const;
    // The handle interface (IsThisSM, ThisSM, ThisSL, ThisSMC, ThisSLC) keeps the answers false
    // and null here; hierarchical cells and tags carry their own master.

    // A new cell of this cell's class (through the class table) holding what Copy copies;
    // null when the class is not registered or its factory makes nothing. Owned by the caller.
    Cell* Clone() const;

    static unsigned long long FullKeyToShortKey(const DynamicString<char>& name);
    static bool IsInherited(unsigned long long key, unsigned long long base1, unsigned long long base2 = 0,
                            unsigned long long base3 = 0, unsigned long long base4 = 0);

    static Cell* Create();
    static unsigned long long BaseShortKeyStat() { return 0; }

    // --- the class table -------------------------------------------------------------------
    static CellTable s_cell_table;

    // Start-up: 64 empty slots (the table cannot grow from none). Shut-down: every entry
    // deleted, no slots left.
    static void StartCellTable();
    static void EmptyCellTable();

    // One registration; a key registered again replaces the earlier entry.
    static void RegisterDescriptor(unsigned long long key, const s_CellDescriptor& descriptor);
    template <class T>
    static void Register()
    {
        RegisterDescriptor(T::kShortKey, s_CellDescriptor{&CreateOf<T>, &T::BaseShortKeyStat});
    }

    // A new cell made by the factory registered under key (owned by the caller), or null.
    static Cell* CreateByKey(unsigned long long key);
    // The registered descriptor of key, or null.
    static const s_CellDescriptor* FindDescriptor(unsigned long long key);
    // Every registered key, in slot order.
    static void ListCellKeys(DynamicArray<unsigned long long>& keys);

    // T::Create is found by the ordinary name rules, so a class without a factory of its own
    // registers that of its nearest base; the result type may be any cell pointer.
    template <class T>
    static Cell* CreateOf()
    {
        return T::Create();
    }
};

// Containers of cells copy their elements by class (Cell::Clone); an unregistered class gives
// a null slot.
template <class T>
struct ContainerCopy<T, std::enable_if_t<std::is_base_of_v<Cell, T>>> : ContainerCopyByClone<T> {
};

// One class of a registration list.
struct CellClassEntry {
    const char* name;
    unsigned long long key;
    s_CellDescriptor descriptor;
};
static_assert(std::is_trivially_copyable_v<CellClassEntry>);

using CellClassList = DynamicArray<CellClassEntry>;

template <class T>
void AddCellClass(CellClassList& list)
{
    list.Add(CellClassEntry{T::kFullKey, T::kShortKey, s_CellDescriptor{&Cell::CreateOf<T>, &T::BaseShortKeyStat}});
}

// The classes of the cell module (Cell, HCell, the tags, the two hierarchy actions, IntCell,
// EnumICell).
void AddCellModuleClasses(CellClassList& list);
// The gate classes of the module (gate keys, gates, gate cells), listed by AddCellModuleClasses.
void AddGateClasses(CellClassList& list);
// The enumeration, flag, parameter and container cells, listed by AddCellModuleClasses.
void AddChoiceAndListCellClasses(CellClassList& list);

// The script, message, action and command cells, listed by AddCellModuleClasses.
void AddRequestCellClasses(CellClassList& list);

// Sorts the gathered classes by name in byte order and registers them in that order.
void RegisterCellClasses(CellClassList& list);

// Provided by each deliverable (and the test variant): gathers the module lists it links and
// registers them through RegisterCellClasses. Runs once at start-up, after StartCellTable.
void RegisterAllCells();

// Checks a registration list against the table: unique keys, every key the CRC-64 of its name,
// every class registered, every base registered and every chain ending at Cell and then 0, and
// every object a factory makes answering keys that lie on the class's own chain. Gives the
// number of problems; the first offending name goes to firstProblem when given.
int CheckCellClasses(const CellClassList& list, const char** firstProblem = nullptr);
