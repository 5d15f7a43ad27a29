// Cell: base behaviour, class tests, cloning, the class table, registration and the class-list check.
#include "core/cell/model/Cell.h"

#include "core/cell/args/Arg.h"
#include "core/cell/args/ParameterMap.h"
#include "core/cell/model/HCell.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/sort/Sort.h"

#include <cstring>

// The build stops if the key of Cell changes; CheckCellClasses expects each chain of bases to end
// at this value.
static_assert(Cell::kShortKey == 0x2531b29ce02fc7ull);

CellTable Cell::s_cell_table;

Cell::~Cell() = default;

void Cell::Copy(const Cell&) {}
// Goes through the virtual Copy, so a class that overrides only Copy gets a matching CopyValue.
void Cell::CopyValue(const Cell& source) { Copy(source); }
void Cell::Dirty() {}
void Cell::DirtyRecur() {}
void Cell::Refresh() {}
SSlave<Cell> Cell::Processing(const Cell&) { return SSlave<Cell>(); }
unsigned long long Cell::ShortKey() const { return kShortKey; }
unsigned long long Cell::BaseShortKey() const { return kBaseShortKey; }
const char* Cell::FullKey() const { return kFullKey; }
bool Cell::CalculateCellLocation(CellLocation&) const { return false; }
SSlave<Cell> Cell::GetCellFromHierarchy(const CellLocation&) { return SSlave<Cell>(); }
bool Cell::IsDirty() const { return false; }
bool Cell::IsProcess(unsigned long long) const { return false; }
// Compares classes only: two objects of one class are equal here whatever they hold, so a class
// with data must override this, as HddGateKey does.
bool Cell::operator==(const Cell& other) const { return ShortKey() == other.ShortKey(); }
bool Cell::Import(MemBlockReader&, double, CellLinkList*) { return true; }
bool Cell::Export(MemBlockWriter&, bool) const { return true; }

bool Cell::ImportWhole(MemBlockReader& reader, double version, CellLinkList* links)
{
    MemBlock kept;
    kept.SetPieceSize(65536);
    MemBlockWriter writer(kept);
    // The present state is exported before Import can change anything, so that a failed import can
    // be undone. If this export fails there is nothing to go back to, and the object stays as the
    // failed import left it.
    const bool saved = Export(writer, false);
    if (Import(reader, version, links)) return true;
    if (saved) {
        MemBlockReader again(kept);
        // No link list is passed, because the state was exported without links.
        Import(again, version, nullptr);
    }
    return false;
}

Cell* Cell::Create() { return new Cell(); }

// With such a factory CreateByKey gives null, and CheckCellClasses skips its test of the made
// object.
Cell* CellFactoryMakingNothing() { return nullptr; }

unsigned long long Cell::FullKeyToShortKey(const DynamicString<char>& name) { return Crc64OfName(name.TextOrNull()); }

// A key counts as inherited from itself, even when it is not registered, because the comparison
// comes before the lookup. The first zero base ends the list, so a base given after a zero is not
// looked at.
bool Cell::IsInherited(unsigned long long key, unsigned long long base1, unsigned long long base2,
                       unsigned long long base3, unsigned long long base4)
{
    const unsigned long long candidates[4] = {base1, base2, base3, base4};
    for (unsigned long long candidate : candidates) {
        if (candidate == 0) break;
        // The walk is bounded by the table size, so a damaged chain can never loop.
        long long steps = (long long)s_cell_table.Size() + 1;
        for (unsigned long long k = key; k != 0 && steps-- > 0;) {
            if (k == candidate) return true;
            const s_CellDescriptor* d = FindDescriptor(k);
            if (!d || !d->BaseShortKeyStat) break;
            k = d->BaseShortKeyStat();
        }
    }
    return false;
}

Cell* Cell::Clone() const
{
    // ShortKey is virtual, so the copy is made for the object's own class and then filled by that
    // class's Copy. Null when the class is not registered or its factory makes nothing; otherwise
    // the caller owns the copy.
    Cell* copy = CreateByKey(ShortKey());
    if (!copy) return nullptr;
    copy->Copy(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// The class table

using CellTableEntry = Pair<CellTableKey, s_CellDescriptor>;

void Cell::StartCellTable()
{
    // Slots are allocated only for a table that has none, so a second call keeps the registered
    // classes. This must run before any class is registered.
    if (s_cell_table.Size() == 0) s_cell_table.AllocNull(64);
}

void Cell::EmptyCellTable() { s_cell_table.ResetMem(); }

void Cell::RegisterDescriptor(unsigned long long key, const s_CellDescriptor& descriptor)
{
    CellTableEntry* entry = new CellTableEntry{CellTableKey(key), descriptor};
    // The table owns the entry once Move succeeds; on failure it is still ours to delete.
    if (!s_cell_table.Move(entry, 1)) delete entry;  // no slots: the table was not started
}

const s_CellDescriptor* Cell::FindDescriptor(unsigned long long key)
{
    const CellTableEntry* entry = s_cell_table.FindP(CellTableKey(key));
    // The pointer leads into the table's own entry and is not a copy.
    return entry ? &entry->second : nullptr;
}

Cell* Cell::CreateByKey(unsigned long long key)
{
    if (key == 0) return nullptr;
    const s_CellDescriptor* d = FindDescriptor(key);
    // An unknown key and a class registered without a factory both give null, so callers must test
    // the result.
    return d && d->Create ? d->Create() : nullptr;
}

void Cell::ListCellKeys(DynamicArray<unsigned long long>& keys)
{
    keys.ReAlloc(0);
    // Size counts slots, not classes, so empty slots are skipped. The keys come in slot order,
    // which is not the order of registration.
    for (int i = 0; i < s_cell_table.Size(); ++i)
        if (const CellTableEntry* entry = s_cell_table.m_slots[i]) keys.Add(entry->first.m_value, 64);
}

// ---------------------------------------------------------------------------------------------
// Registration lists

template <>
struct SortOrder<CellClassEntry> {
    static int Cmp(const CellClassEntry& a, const CellClassEntry& b) { return std::strcmp(a.name, b.name); }
};

void RegisterCellClasses(CellClassList& list)
{
    // Sorts the caller's own list by class name, so classes are registered in the same order
    // however the list was put together. The last index is inclusive, and the test keeps an empty
    // list from passing -1.
    if (list.Count() > 1) SortArray(list.ArrayM(), 0, list.Count() - 1);
    for (int i = 0; i < list.Count(); ++i) Cell::RegisterDescriptor(list[i].key, list[i].descriptor);
}

// Returns the number of entries that fail, each counted once however many tests it fails. The name
// of the first goes to firstProblem, which is left untouched when there is none. The classes must
// be registered before this runs, as the tests read the class table.
int CheckCellClasses(const CellClassList& list, const char** firstProblem)
{
    int problems = 0;
    auto fail = [&](const char* name) {
        if (problems++ == 0 && firstProblem) *firstProblem = name;
    };
    const int limit = list.Count() + 2;  // no chain is longer than the list
    for (int i = 0; i < list.Count(); ++i) {
        const CellClassEntry& e = list[i];
        bool ok = e.name && e.key == Crc64OfName(e.name) && e.key != 0;
        // Only earlier entries are compared, so of two entries with the same key just the later
        // one is reported.
        for (int j = 0; ok && j < i; ++j)
            if (list[j].key == e.key) ok = false;
        const s_CellDescriptor* d = Cell::FindDescriptor(e.key);
        if (!d || !d->BaseShortKeyStat) ok = false;
        // The chain of registered bases ends at Cell and then 0.
        if (ok) {
            unsigned long long k = e.key;
            int steps = 0;
            // Cell itself takes no step; a class two levels below it takes two. In a list of 3
            // classes the walk gives up after 5 steps, so a chain that runs in a circle ends with
            // a key other than Cell's and fails.
            while (k != Cell::kShortKey && steps++ < limit) {
                const s_CellDescriptor* kd = Cell::FindDescriptor(k);
                if (!kd || !kd->BaseShortKeyStat) break;
                k = kd->BaseShortKeyStat();
            }
            const s_CellDescriptor* root = Cell::FindDescriptor(Cell::kShortKey);
            if (k != Cell::kShortKey || !root || root->BaseShortKeyStat() != 0) ok = false;
        }
        // A made object is of the class or of a registered base, and answers its own keys.
        if (ok && d->Create) {
            Cell* made = d->Create();
            if (made) {
                const unsigned long long mk = made->ShortKey();
                // A factory may make an object of a base class, so the object's own key is tested,
                // not the entry's. That key must also be the hash of the name the object gives.
                if (!Cell::IsInherited(e.key, mk) || mk != Crc64OfName(made->FullKey())) ok = false;
                const s_CellDescriptor* md = Cell::FindDescriptor(mk);
                // The base in the table and the base the object reports must agree, or IsInherited
                // would follow another chain than the object's own.
                if (!md || md->BaseShortKeyStat() != made->BaseShortKey()) ok = false;
                delete made;
            }
        }
        if (!ok) fail(e.name);
    }
    return problems;
}
