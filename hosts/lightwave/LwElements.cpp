// LwElements: reading the Modeler mesh into the snapshot, the staleness check and the validator,
// the readers of UVs, surfaces and legacy curves, the curve sampling, the dimension queries and
// the slots that go straight to the host.
#include "hosts/lightwave/LwElements.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Language.h"
#include "core/mesh/FetchAhead.h"
#include "core/mesh/Polys.h"
#include "core/sort/Compiler.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "standins/lightwave/LwServices.h"

namespace {
// A host id with its core index.
struct IdIndex {
    unsigned long long id;
    int index;
};

// A host id as a hash key: the address mixed, since ids share their low bits.
struct IdKey {
    std::uintptr_t id = 0;
    unsigned long long Hash() const
    {
        unsigned long long x = id;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ull;
        x ^= x >> 33;
        return x;
    }
};

// The slot of an id in a table of recent ids of 64 - shift bits (at most kRecentBits): the top
// bits of its product with a large odd constant, so that ids of records side by side spread.
constexpr int kRecentBits = 12;
inline unsigned RecentSlot(unsigned long long id, int shift) { return unsigned((id * 0x9E3779B97F4A7C15ull) >> shift); }

// The place in a host record the host has just filled: its coordinates read one by one, so that
// each load takes its value straight from the host's store (a wider load over two stores waits
// for both to reach the cache).
Vec3<double> RecordPosition(const double xyz[3])
{
    const volatile double* at = xyz;
    return Vec3<double>(at[0], at[1], at[2]);
}

// A growth step that doubles an array.
int Grow(int n) { return n > 64 ? n : 64; }

unsigned long long Bits(const void* id)
{
    return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(id));
}

const LwStateQueryFuncs* StateQuery() { return static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0)); }
const LwSurfaceFuncs* SurfaceFuncs() { return static_cast<const LwSurfaceFuncs*>(globalm(kLwSurfaceFuncsName, 0)); }
const LwSceneObjectFuncs* SceneObjects()
{
    return static_cast<const LwSceneObjectFuncs*>(globalm(kLwSceneObjectsName, 0));
}

// The dimension of the current object's first vertex map of the type and name (the one the
// host's selection by name takes), 0 when it has none.
int MapDimension(std::uint32_t type, const char* name)
{
    const LwSceneObjectFuncs* so = SceneObjects();
    if (!so || !so->vmapCount || !so->vmapName || !so->vmapDim) return 0;
    const int n = so->vmapCount(type);
    for (int j = 0; j < n; ++j) {
        const char* at = so->vmapName(type, j);
        if (at && std::strcmp(at, name) == 0) return so->vmapDim(type, j);
    }
    return 0;
}

// Values are read into four floats: maps of a larger dimension are not read.
constexpr int kMaxMapDim = 4;

// The "BaseColor" of the surface of the name in the current object into colour; false without one.
bool SurfaceColour(const char* name, Vec3<double>& colour)
{
    const LwSurfaceFuncs* sf = SurfaceFuncs();
    if (!sf || !sf->byName || !sf->getFlt) return false;
    const LwStateQueryFuncs* sq = StateQuery();
    const char* object = sq && sq->object ? sq->object() : nullptr;
    void* surface = sf->byName(name ? name : "", object);
    if (!surface) return false;
    const double* c = sf->getFlt(surface, "BaseColor");
    if (!c) return false;
    colour = Vec3<double>(c[0], c[1], c[2]);
    return true;
}
}  // namespace

LwElements::~LwElements() {}

bool LwElements::IdRows::AddRow(const LwPntID* ids, int n)
{
    const int used = m_ids.m_count, rows = m_starts.m_count;
    if (rows > 0 && rows < m_starts.m_capacity && n >= 0 && n <= m_ids.m_capacity - used) {
        // The room is there: a short row is copied by hand.
        LwPntID* to = m_ids.m_array + used;
        for (int k = 0; k < n; ++k) to[k] = ids[k];
        m_ids.m_count = used + n;
        m_starts.m_array[rows] = used + n;
        m_starts.m_count = rows + 1;
        return true;
    }
    return AddRowGrown(ids, n);
}

bool LwElements::IdRows::AddRowGrown(const LwPntID* ids, int n)
{
    if (m_starts.m_count == 0) {
        m_starts.Add(0, 64);
        if (m_starts.m_count != 1) return false;
    }
    const int used = m_ids.m_count, rows = m_starts.m_count;
    if (n > 0) {
        // Doubling: a row past the end grows the pool by its size.
        m_ids.EnlargeMem(used + n - 1, used > 64 ? used : 64);
        m_ids.ReAlloc(used + n);
        if (m_ids.m_count != used + n) {
            m_ids.m_count = used;
            return false;
        }
        std::memcpy(m_ids.m_array + used, ids, sizeof(LwPntID) * std::size_t(n));
    }
    m_starts.Add(used + n, rows > 64 ? rows : 64);
    if (m_starts.m_count == rows + 1) return true;
    m_ids.m_count = used;
    return false;
}

// ---- the scan callbacks ----

int readPnt(void* data, const LwPointInfo* info)
{
    LwElements* e = static_cast<LwElements*>(data);
    if (!e || !info || e->m_failed) return 0;
    if (e->m_mode != LwElements::kReadSelected || (info->flags & kLwFlagSelected)) ++e->m_readPntCount;
    if (e->m_layer == kLwLayerAll && !e->IsLayerRead(info->layer)) return 0;
    if (e->m_mode == LwElements::kReadSelected && !(info->flags & kLwFlagSelected)) return 0;
    if (e->m_mode == LwElements::kReadUnselected && info->flags != 0) return 0;
    if (!e->AppendPoint(info->pnt, info->layer, info->position)) e->FailRead();
    return 0;
}

namespace {
// The skips both polygon scans share: by layer and, in mode 1, by the selected flag. The
// dimensions on the read's layers are counted before the selection skips.
bool SkipPolygon(const LwElements& e, const LwPolygonInfo& info, int& dimensions)
{
    if (e.LayerChoice() == kLwLayerAll && !e.IsLayerRead(info.layer)) return true;
    dimensions += info.type == kLwTypeWDIM;
    return e.ReadMode() == LwElements::kReadSelected && !(info.flags & kLwFlagSelected);
}
}  // namespace

int readPolOneType(void* data, const LwPolygonInfo* info)
{
    LwElements* e = static_cast<LwElements*>(data);
    if (!e || !info || e->m_failed) return 0;
    if (e->m_mode != LwElements::kReadSelected || (info->flags & kLwFlagSelected)) ++e->m_readPolCount;
    if (SkipPolygon(*e, *info, e->m_dimensionsScanned) || info->type != e->m_type) return 0;
    // The typed scan skips only the selected polygons in mode 3.
    if (e->m_mode == LwElements::kReadUnselected && (info->flags & kLwFlagSelected)) return 0;
    if (!e->AppendPolygon(*info)) e->FailRead();
    return 0;
}

int readPolAllType(void* data, const LwPolygonInfo* info)
{
    LwElements* e = static_cast<LwElements*>(data);
    if (!e || !info || e->m_failed) return 0;
    if (e->m_mode != LwElements::kReadSelected || (info->flags & kLwFlagSelected)) ++e->m_readPolCount;
    if (SkipPolygon(*e, *info, e->m_dimensionsScanned)) return 0;
    if (e->m_mode == LwElements::kReadUnselected && info->flags != 0) return 0;
    if (!e->AppendPolygon(*info)) e->FailRead();
    return 0;
}

// ---- reading ----

bool LwElements::IsLayerRead(int layer) const
{
    return layer >= 0 && layer < m_layerTable.m_count && m_layerTable.m_array[layer];
}

void LwElements::FailRead() { m_failed = true; }

bool LwElements::AppendPoint(LwPntID id, int layer, const double xyz[3])
{
    const int n = inPnts.m_count;
    inPnts.Add(RecordPosition(xyz), Grow(n));
    m_inPnts.Add(id, Grow(n));
    m_inPntLayers.Add(layer, Grow(n));
    if (inPnts.m_count == n + 1 && m_inPnts.m_count == n + 1 && m_inPntLayers.m_count == n + 1) return true;
    inPnts.m_count = m_inPnts.m_count = m_inPntLayers.m_count = n;
    return false;
}

bool LwElements::AppendPolygon(const LwPolygonInfo& info)
{
    const int n = m_inPols.m_count, verts = info.numPnts > 0 && info.points ? info.numPnts : 0;
    m_inPols.Add(info.pol, Grow(n));
    m_inPolTypes.Add(info.type, Grow(n));
    if (m_inPols.m_count == n + 1 && m_inPolTypes.m_count == n + 1 && m_inPolVerts.AddRow(info.points, verts))
        return true;
    m_inPols.m_count = m_inPolTypes.m_count = n;
    return false;
}

void LwElements::ReadLayerTable(DynamicArray<bool>& table) const
{
    table.ReAlloc(0);
    const LwStateQueryFuncs* sq = StateQuery();
    const char* text = sq && sq->layerList ? sq->layerList(kLwLayerListForeground, nullptr) : nullptr;
    if (!text) return;
    // Whole numbers separated by blanks; any other token and numbers outside 1 to kMaxLayer are
    // skipped.
    DynamicArray<int> layers;
    int largest = -1;
    for (const char* p = text; *p;) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        if (!*p) break;
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        const bool whole = end != p && (*end == '\0' || *end == ' ' || *end == '\t' || *end == '\n' || *end == '\r');
        if (whole && errno == 0 && v >= 1 && v <= kMaxLayer) {
            layers.Add(int(v) - 1, 16);
            if (int(v) - 1 > largest) largest = int(v) - 1;
        }
        p = end != p ? end : p + 1;
        while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
    }
    if (largest < 0) return;
    table.ReAlloc(largest + 128);
    if (table.m_count != largest + 128) {
        table.ReAlloc(0);
        return;
    }
    for (int k = 0; k < table.m_count; ++k) table.m_array[k] = false;
    for (int k = 0; k < layers.m_count; ++k) table.m_array[layers.m_array[k]] = true;
}

void LwElements::AddLwMesh(int mode, std::uint32_t type, int layer, LwMeshEditOp* op, const DynamicArray<bool>* layers)
{
    if (inPnts.m_count > 0) Reset(true);
    else ResetIn();
    m_mode = mode;
    m_type = type;
    m_layer = layer;
    SetMeshEdit(op);
    m_failed = false;
    m_readPntCount = m_readPolCount = -1;
    m_dimensionsScanned = 0;
    m_layerTable.ReAlloc(0);
    m_layersGiven = layer == kLwLayerAll && layers;
    if (!Live() || !op->pointCount || !op->polyCount || !op->pointScan || !op->polyScan || !op->pointInfo) {
        KALDO_ASSERT(Check(), "an empty read is a valid snapshot");
        return;
    }
    void* state = op->state;
    // The host's counts of the read's kind are taken from the scans, which deliver every element
    // of the layer choice: the records are walked once. The arrays grow by doubling.
    m_readPntCount = m_readPolCount = 0;
    if (m_layersGiven) {
        m_layerTable.ReAlloc(layers->m_count);
        if (m_layerTable.m_count != layers->m_count) m_layerTable.ReAlloc(0);
        for (int k = 0; k < m_layerTable.m_count; ++k) m_layerTable.m_array[k] = layers->m_array[k];
    } else if (layer == kLwLayerAll) {
        ReadLayerTable(m_layerTable);
    }

    op->pointScan(state, &readPnt, this, layer);
    if (!m_failed) op->polyScan(state, type ? &readPolOneType : &readPolAllType, this, layer);
    if (m_failed || !ResolvePolygons() ||
        !(m_pointPolygonLists ? FillPointPolygons() : pntElems.SetRows(inPnts.m_count))) {
        ResetIn();
        m_readPntCount = m_readPolCount = -1;
    }
    if (inPnts.m_count > 0) MarkCurrent();
    KALDO_ASSERT(Check(), "every read leaves a valid snapshot");
}

namespace {
// Host ids to core indices: open addressing over a power-of-two table (index -1 free), kept at most
// half full. A slot holds the index and the upper half of its id's hash, so that a probe past
// another id seldom reads the id array; no allocation per entry.
class IdTable {
public:
    explicit IdTable(const DynamicArray<LwPntID>& ids) : m_ids(ids) {}
    bool Reserve(int n)
    {
        int size = 64;
        while (size < 2 * n) size *= 2;
        return Rehash(size);
    }
    static unsigned long long Hash(unsigned long long id) { return IdKey{static_cast<std::uintptr_t>(id)}.Hash(); }
    // The index of id (hash its Hash), or -1 with free its free slot for AddAt.
    int Find(unsigned long long id, unsigned long long hash, unsigned& free) const
    {
        const unsigned mask = unsigned(m_slots.m_count - 1), tag = unsigned(hash >> 32);
        for (unsigned at = unsigned(hash) & mask;; at = (at + 1) & mask) {
            const Slot& s = m_slots.m_array[at];
            if (s.index < 0) {
                free = at;
                return -1;
            }
            if (s.tag == tag && Bits(m_ids.m_array[s.index]) == id) return s.index;
        }
    }
    // Brings the first slot of an id of the hash towards the cache.
    void Prefetch(unsigned long long hash) const
    {
        KALDO_PREFETCH(m_slots.m_array + (unsigned(hash) & unsigned(m_slots.m_count - 1)));
    }
    // Adds the id at index unless it is there (the first index kept).
    bool Add(int index)
    {
        if (2 * (m_used + 1) > m_slots.m_count && !Rehash(2 * m_slots.m_count)) return false;
        Place(index);
        return true;
    }
    // Adds index, whose id Find did not find, at the free slot Find gave (nothing added since).
    bool AddAt(unsigned free, int index, unsigned long long hash)
    {
        if (2 * (m_used + 1) > m_slots.m_count) return Add(index);
        m_slots.m_array[free] = Slot{index, unsigned(hash >> 32)};
        ++m_used;
        return true;
    }

private:
    struct Slot {
        int index;
        unsigned tag;
    };
    void Place(int index)
    {
        const unsigned long long id = Bits(m_ids.m_array[index]), hash = Hash(id);
        unsigned free = 0;
        if (Find(id, hash, free) < 0) {
            m_slots.m_array[free] = Slot{index, unsigned(hash >> 32)};
            ++m_used;
        }
    }
    bool Rehash(int size)
    {
        DynamicArray<Slot> old;
        old.Swap(m_slots);
        m_slots.ReAlloc(size);
        if (m_slots.m_count != size) {
            m_slots.Swap(old);
            return false;
        }
        for (int k = 0; k < size; ++k) m_slots.m_array[k] = Slot{-1, 0};
        m_used = 0;
        for (int k = 0; k < old.m_count; ++k)
            if (old.m_array[k].index >= 0) Place(old.m_array[k].index);
        return true;
    }
    const DynamicArray<LwPntID>& m_ids;
    DynamicArray<Slot> m_slots;
    int m_used = 0;
};
}  // namespace

// Step by step: the scanned ids in a table, each vertex found there, else fetched from the host,
// appended and added to the table.
bool LwElements::ResolvePolygons()
{
    const int scanned = m_inPnts.m_count;
    IdTable ids(m_inPnts);
    // Room for the scanned points and, as many as the polygons, the fetched ones (faces sharing
    // their corners have about one point each).
    if (!ids.Reserve(scanned + m_inPols.m_count)) return false;
    for (int i = 0; i < scanned; ++i)
        if (!ids.Add(i)) return false;

    const int total = m_inPolVerts.m_ids.m_count;
    TopoRows& chains = elemPnts;
    if (!chains.ReserveRows(m_inPols.m_count) || !chains.ReservePool(total)) return false;
    // As many fetched points as the table has room for before it grows.
    m_inPnts.ReAllocMem(scanned + m_inPols.m_count);
    // Neighbouring polygons share most of their vertices: the ids resolved last are kept in a
    // direct-mapped table of up to kRecentBits bits by a cheap hash of their own, looked at before
    // the large one.
    int bits = 6;
    while (bits < kRecentBits && (1 << bits) < total) ++bits;
    DynamicArray<IdIndex> recentSlots;
    recentSlots.ReAlloc(1 << bits);
    if (recentSlots.m_count != 1 << bits) return false;
    IdIndex* recent = recentSlots.m_array;
    for (int r = 0; r < recentSlots.m_count; ++r) recent[r] = IdIndex{0, -1};
    const int shift = 64 - bits;
    const auto held = [&](unsigned long long id) -> IdIndex& { return recent[RecentSlot(id, shift)]; };
    // The rows first, in place in the room reserved at the pool's end: side by side, their
    // entries run parallel to the corners.
    const LwPntID* corners = m_inPolVerts.m_ids.m_array;
    const int* starts = m_inPolVerts.m_starts.m_array;
    int* resolved = nullptr;
    for (int p = 0; p < m_inPols.m_count; ++p) {
        const int first = starts[p], n = starts[p + 1] - first;
        if (n == 0) {
            if (chains.AddRowOf(nullptr, 0) != p) return false;
            continue;
        }
        int* chain = chains.AddReservedRow(n);
        if (!chain || chains.Rows() != p + 1) return false;
        if (!resolved) resolved = chain - first;
    }
    // Block by block: every corner looked up in the recent table without a branch, then the ones
    // it missed in order, their slots in the large table (far larger than the cache) fetched first.
    constexpr int kBlock = 256;
    int missed[kBlock];
    unsigned long long hashes[kBlock];
    for (int from = 0; from < total; from += kBlock) {
        const int to = std::min(total, from + kBlock);
        int misses = 0;
        for (int c = from; c < to; ++c) {
            const unsigned long long id = Bits(corners[c]);
            const IdIndex& slot = held(id);
            resolved[c] = slot.index;
            missed[misses] = c;
            misses += int(slot.index < 0) | int(slot.id != id);
        }
        for (int m = 0; m < misses; ++m) {
            hashes[m] = IdTable::Hash(Bits(corners[missed[m]]));
            ids.Prefetch(hashes[m]);
        }
        for (int m = 0; m < misses; ++m) {
            const int c = missed[m];
            const unsigned long long id = Bits(corners[c]);
            IdIndex& slot = held(id);
            if (slot.index >= 0 && slot.id == id) {
                resolved[c] = slot.index;
                continue;
            }
            unsigned free = 0;
            int found = ids.Find(id, hashes[m], free);
            if (found < 0) {
                // A vertex the scan did not deliver: its id now, its place and layer fetched below.
                found = m_inPnts.m_count;
                m_inPnts.Add(corners[c], Grow(found));
                if (m_inPnts.m_count != found + 1 || !ids.AddAt(free, found, hashes[m])) return false;
            }
            resolved[c] = found;
            slot = IdIndex{id, found};
        }
    }
    // The fetched points from the host, in the order they were met, apart from the search so that
    // no lookup waits on the host's records. One the host does not know leaves no whole snapshot.
    const int all = m_inPnts.m_count;
    if (all == scanned) return true;
    inPnts.ReAllocMem(all);
    m_inPntLayers.ReAllocMem(all);
    if (inPnts.m_capacity < all || m_inPntLayers.m_capacity < all) return false;
    for (int i = scanned; i < all; ++i) {
        const LwPointInfo* info = m_edit->pointInfo(m_edit->state, m_inPnts.m_array[i]);
        if (!info) return false;
        inPnts.m_array[i] = RecordPosition(info->position);
        m_inPntLayers.m_array[i] = info->layer;
        inPnts.m_count = m_inPntLayers.m_count = i + 1;
    }
    return true;
}

// The point-to-polygon lists of the faces and dimensions: counted first, so that every list is
// reserved once, then filled in polygon order, each polygon once per point.
bool LwElements::FillPointPolygons()
{
    const int np = inPnts.m_count;
    if (!pntElems.SetRows(np)) return false;
    TopoRows& lists = pntElems;
    const TopoRows& chains = elemPnts;
    DynamicArray<int> uses;
    uses.ReAlloc(np);
    if (np > 0 && uses.m_count != np) return false;
    for (int i = 0; i < np; ++i) uses.m_array[i] = 0;
    int total = 0;
    const int nq = chains.Rows();
    for (int p = 0; p < nq; ++p) {
        const std::uint32_t t = m_inPolTypes.m_array[p];
        if (t != kLwTypeFACE && t != kLwTypeWDIM) continue;
        const int* row = chains.Row(p);
        const int n = chains.Count(p);
        for (int k = 0; k < n; ++k) ++uses.m_array[row[k]];
        total += n;
    }
    // Every list's room side by side in the pool, in point order.
    if (!lists.ReservePool(total) || !lists.ReserveEach(0, np, uses.m_array)) return false;
    for (int p = 0; p < nq; ++p) {
        const std::uint32_t t = m_inPolTypes.m_array[p];
        if (t != kLwTypeFACE && t != kLwTypeWDIM) continue;
        const int* row = chains.Row(p);
        const int n = chains.Count(p);
        // A point met again in a short row is found among the row's earlier corners; in a long
        // one, polygons coming in order, as its list's last entry.
        constexpr int kShort = 8;
        for (int k = 0; k < n; ++k) {
            const int i = row[k];
            bool again = false;
            if (n <= kShort) {
                for (int j = 0; j < k; ++j) again = again || row[j] == i;
            } else {
                const int c = lists.Count(i);
                again = c > 0 && lists.Row(i)[c - 1] == p;
            }
            if (!again) lists.Push(i, p);
        }
    }
    return true;
}

namespace {
// The module's write ledger: the first change of the mesh that an element set wrote since the
// last snapshot was found current, in one round of rounds counted from 1. Changes the walk does
// not compare (selection, tags, surfaces, vertex maps) are not kept.
struct WriteLedger {
    enum Kind { kNone, kAddedPoint, kAddedPolygon, kRemovedPolygon, kMovedPoint };
    std::uint64_t round = 0;
    Kind kind = kNone;
    void* id = nullptr;
    double from[3] = {0, 0, 0};
};
WriteLedger g_ledger;
}  // namespace

void LwElements::MarkCurrent() const
{
    g_ledger.kind = WriteLedger::kNone;
    g_ledger.id = nullptr;
    m_currentAt = ++g_ledger.round;
}

void LwElements::ForgetCurrentSnapshots()
{
    g_ledger.kind = WriteLedger::kNone;
    g_ledger.id = nullptr;
    ++g_ledger.round;
}

void LwElements::NoteAdded(LwPntID point, LwPolID polygon)
{
    if (g_ledger.kind != WriteLedger::kNone || (!point && !polygon)) return;
    g_ledger.kind = point ? WriteLedger::kAddedPoint : WriteLedger::kAddedPolygon;
    g_ledger.id = point ? point : polygon;
}

void LwElements::NoteRemoved(LwPolID polygon)
{
    if (g_ledger.kind != WriteLedger::kNone || !polygon) return;
    g_ledger.kind = WriteLedger::kRemovedPolygon;
    g_ledger.id = polygon;
}

void LwElements::NoteMoved(LwPntID point, const double from[3], const double to[3])
{
    // A move onto the same place changes nothing the walk compares: a later change is the probe.
    if (g_ledger.kind != WriteLedger::kNone || !point || (from[0] == to[0] && from[1] == to[1] && from[2] == to[2]))
        return;
    g_ledger.kind = WriteLedger::kMovedPoint;
    g_ledger.id = point;
    for (int k = 0; k < 3; ++k) g_ledger.from[k] = from[k];
}

bool LwElements::StillCurrent() const
{
    // Edits are kept or rolled back whole: the first change seen undone stands for all of them.
    // A change that the host might show either way (an id it hands out again) makes the walk run.
    if (m_currentAt == 0 || m_currentAt != g_ledger.round) return false;
    LwMeshEditOp* op = m_edit;
    switch (g_ledger.kind) {
        case WriteLedger::kAddedPoint:
            return op->pointInfo(op->state, g_ledger.id) == nullptr;
        case WriteLedger::kAddedPolygon:
            return op->polyInfo(op->state, g_ledger.id) == nullptr;
        case WriteLedger::kRemovedPolygon:
            return op->polyInfo(op->state, g_ledger.id) != nullptr;
        case WriteLedger::kMovedPoint: {
            const LwPointInfo* info = op->pointInfo(op->state, g_ledger.id);
            return info && info->position[0] == g_ledger.from[0] && info->position[1] == g_ledger.from[1] &&
                   info->position[2] == g_ledger.from[2];
        }
        case WriteLedger::kNone:
            break;
    }
    // Nothing written through the sets: another writer may have kept a change.
    return false;
}

bool LwElements::CheckDirty() const
{
    if (inPnts.m_count == 0 || !Live()) return true;
    LwMeshEditOp* op = m_edit;
    void* state = op->state;
    if (!op->pointCount || !op->polyCount || !op->pointInfo || !op->polyInfo) return true;
    if (m_layer == kLwLayerAll && !m_layersGiven) {
        DynamicArray<bool> now;
        ReadLayerTable(now);
        if (now.m_count != m_layerTable.m_count) return true;
        for (int k = 0; k < now.m_count; ++k)
            if (now.m_array[k] != m_layerTable.m_array[k]) return true;
    }
    if (StillCurrent()) {
        MarkCurrent();
        return false;
    }
    const int countMode = m_mode == kReadSelected ? kLwCountSelected : kLwCountAll;
    if (op->pointCount(state, m_layer, countMode) != m_readPntCount) return true;
    if (op->polyCount(state, m_layer, countMode) != m_readPolCount) return true;
    for (int i = 0; i < m_inPnts.m_count; ++i) {
        const LwPointInfo* info = op->pointInfo(state, m_inPnts.m_array[i]);
        if (!info || info->layer != m_inPntLayers.m_array[i]) return true;
        const Vec3<double>& p = inPnts.m_array[i];
        if (info->position[0] != p.x || info->position[1] != p.y || info->position[2] != p.z) return true;
    }
    for (int p = 0; p < m_inPols.m_count; ++p) {
        const LwPolygonInfo* info = op->polyInfo(state, m_inPols.m_array[p]);
        if (!info || info->type != m_inPolTypes.m_array[p]) return true;
        const int n = m_inPolVerts.Count(p);
        if (info->numPnts != n || (n > 0 && !info->points)) return true;
        const LwPntID* row = m_inPolVerts.Row(p);
        for (int k = 0; k < n; ++k)
            if (info->points[k] != row[k]) return true;
    }
    MarkCurrent();
    return false;
}

bool LwElements::Check(const char** why) const
{
    const auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    const int np = inPnts.m_count, nq = m_inPols.m_count;
    if (m_inPnts.m_count != np || m_inPntLayers.m_count != np) return fail("the point arrays differ in length");
    if (pntElems.Rows() != np) return fail("not one point-to-polygon list per point");
    if (m_inPolTypes.m_count != nq || m_inPolVerts.Rows() != nq || elemPnts.Rows() != nq)
        return fail("the polygon arrays differ in length");
    for (int p = 0; p < nq; ++p) {
        const int n = elemPnts.Count(p);
        if (n != m_inPolVerts.Count(p)) return fail("a polygon's points differ from its vertices");
        const int* row = elemPnts.Row(p);
        const LwPntID* ids = m_inPolVerts.Row(p);
        const std::uint32_t t = m_inPolTypes.m_array[p];
        const bool listed = m_pointPolygonLists && (t == kLwTypeFACE || t == kLwTypeWDIM);
        for (int k = 0; k < n; ++k) {
            if (row[k] < 0 || row[k] >= np) return fail("a polygon's point is outside the point list");
            if (m_inPnts.m_array[row[k]] != ids[k]) return fail("a polygon's point is not its vertex");
            if (listed && !pntElems.Holds(row[k], p))
                return fail("a face or dimension is missing from its point's list");
        }
    }
    for (int i = 0; i < np; ++i) {
        const int* row = pntElems.Row(i);
        for (int k = 0, n = pntElems.Count(i); k < n; ++k) {
            const int p = row[k];
            if (p < 0 || p >= nq) return fail("a point's list names no polygon");
            if (m_inPolTypes.m_array[p] != kLwTypeFACE && m_inPolTypes.m_array[p] != kLwTypeWDIM)
                return fail("a point's list holds a polygon that is neither a face nor a dimension");
            if (!elemPnts.Holds(p, i)) return fail("a point's list holds a polygon that does not use it");
            if (k > 0 && row[k - 1] >= p) return fail("a point's list repeats a polygon or is out of order");
        }
    }
    return true;
}

// ---- the slots ----

void LwElements::ResetIn()
{
    m_inPnts.m_count = 0;
    m_inPntLayers.m_count = 0;
    m_inPols.m_count = 0;
    m_inPolTypes.m_count = 0;
    m_inPolVerts.Clear();
    m_currentAt = 0;
    Elements::ResetIn();
}

BMaterial* LwElements::NewMat(const char* name, const Vec3<double>& colour) const
{
    return new (std::nothrow) CMaterial(name, colour);
}

int LwElements::AddMatRGBunique(const DynamicString<char>& name, const Vec3<double>& colour, int step)
{
    Vec3<double> c = colour;
    if (Live()) SurfaceColour(name.Text(), c);
    return AddMatRGB(name, c, step);
}

void LwElements::ReadMat(DynamicArray<int>& matIs, DynamicArray<int>& groups)
{
    mats.Reset();
    matIs.m_count = 0;
    groups.m_count = 0;
    if (!Live() || !m_edit->polyInfo) return;
    const int nq = m_inPols.m_count;
    matIs.ReAllocMem(nq);
    groups.ReAllocMem(nq);
    // Surfaces told apart by the host's name text, one text per surface.
    DynamicArray<const char*> texts;
    int last = -1;
    for (int p = 0; p < nq; ++p) {
        const LwPolygonInfo* info = m_edit->polyInfo(m_edit->state, m_inPols.m_array[p]);
        int index = -1;
        if (info) {
            const char* text = info->surface;
            if (last >= 0 && texts.m_array[last] == text) index = last;
            for (int k = 0; index < 0 && k < texts.m_count; ++k)
                if (texts.m_array[k] == text) index = k;
            if (index < 0) {
                Vec3<double> colour(-1, -1, -1);
                SurfaceColour(text ? text : "", colour);
                if (mats.Move(NewMat(text ? text : "", colour), 8)) {
                    texts.Add(text, 8);
                    index = mats.Count() - 1;
                    if (texts.m_count != mats.Count()) return;
                }
            }
            last = index;
        }
        matIs.Add(index, Grow(p));
        groups.Add(-1, Grow(p));
    }
}

void LwElements::ReadUv(Polys& polys)
{
    polys.uvMaps.Reset();
    const int nq = polys.pols.Count(), np = polys.pnts.Count();
    if (nq == 0 || !Live() || !m_edit->pointVSet || !m_edit->pointVGet || !m_edit->pointVPGet) return;
    const LwSceneObjectFuncs* so = SceneObjects();
    if (!so || !so->vmapCount || !so->vmapName || !so->vmapDim || so->vmapCount(0) <= 0) return;
    void* state = m_edit->state;
    const auto pointVGet = m_edit->pointVGet;
    const auto pointVPGet = m_edit->pointVPGet;
    // The host id of each pool point, found once for every map (null for a point not read).
    DynamicArray<LwPntID> pointIds;
    pointIds.ReAlloc(np);
    if (np > 0 && pointIds.m_count != np) return;
    for (int k = 0; k < np; ++k) pointIds.m_array[k] = InPntID(polys.pnts.elemI.m_array[k]);
    DynamicArray<int> pointUV;
    const int maps = so->vmapCount(kLwMapTXUV);
    for (int j = 0; j < maps; ++j) {
        const char* name = so->vmapName(kLwMapTXUV, j);
        // The selection goes by name, so the size that counts is that of the first map of the name
        // (a second of the same name is not read again).
        if (!name || polys.uvMaps.FindMap(name) >= 0) continue;
        const int dim = MapDimension(kLwMapTXUV, name);
        if (dim < 2 || dim > kMaxMapDim) continue;
        if (!m_edit->pointVSet(state, nullptr, kLwMapTXUV, name)) continue;
        PolysUVMap* map = new (std::nothrow) PolysUVMap(DynamicString<char>(name), 0);
        if (!map) continue;
        map->uv.ReAllocMem(np);
        bool found = false;
        float v[kMaxMapDim] = {0, 0, 0, 0};
        const auto take = [&](bool present) {
            if (!present || !std::isfinite(v[0]) || !std::isfinite(v[1])) return -1;
            const int at = map->uv.m_count;
            map->uv.Add(Vec2<double>(double(v[0]), double(v[1])), Grow(at));
            if (map->uv.m_count != at + 1) return -1;
            found = true;
            return at;
        };
        pointUV.ReAlloc(np);
        for (int k = 0; k < pointUV.m_count; ++k) {
            const LwPntID id = pointIds.m_array[k];
            pointUV.m_array[k] = id ? take(pointVGet(state, id, v) != 0) : -1;
        }
        // A corner's own value on its polygon first, else its point's.
        const int known = pointUV.m_count;
        for (int p = 0; p < nq; ++p) {
            FetchPolAhead(p, nq, [&](int k) { return polys.pols[k]; });
            const Pol* pol = polys.pols[p];
            const int n = pol ? pol->chain.m_count : 0;
            map->polUV.AddFilled(n, -1, nq);
            if (n == 0) continue;
            const LwPolID polygon = InPolID(pol->elemI);
            UVChain chain = map->polUV.At(p);
            const int stored = chain ? chain.m_count : 0;
            const int* corners = pol->chain.m_array;
            for (int k = 0; k < n; ++k) {
                const int pk = corners[k];
                const bool inPool = pk >= 0 && pk < np;
                const LwPntID id = inPool ? pointIds.m_array[pk] : nullptr;
                int at = polygon && id ? take(pointVPGet(state, id, polygon, v) != 0) : -1;
                if (at < 0 && inPool && pk < known) at = pointUV.m_array[pk];
                if (k < stored) chain[k] = at;
            }
        }
        if (found) polys.uvMaps.Move(map, 4);
        else delete map;
    }
}

void LwElements::SetElemSelection(int i, int on)
{
    if (Live() && m_edit->polSelect && InPolID(i)) m_edit->polSelect(m_edit->state, InPolID(i), on);
}

void LwElements::MovePnt(int i, Vec3<double>& p)
{
    if (!Live() || !m_edit->pntMove || !InPntID(i)) return;
    const double xyz[3] = {p.x, p.y, p.z};
    if (g_ledger.kind != WriteLedger::kNone || !m_edit->pointInfo) {
        m_edit->pntMove(m_edit->state, InPntID(i), xyz);
        return;
    }
    // The ledger's first change: where the point was (the host's record lasts until the next call).
    const LwPointInfo* info = m_edit->pointInfo(m_edit->state, InPntID(i));
    const double from[3] = {info ? info->position[0] : xyz[0], info ? info->position[1] : xyz[1],
                            info ? info->position[2] : xyz[2]};
    if (m_edit->pntMove(m_edit->state, InPntID(i), xyz) && info) NoteMoved(InPntID(i), from, xyz);
}

Elements::HostPnt LwElements::DrawPnt(const Vec3<double>& point)
{
    if (!Live() || !m_edit->addPoint) return nullptr;
    double xyz[3] = {point.x, point.y, point.z};
    LwPntID id = m_edit->addPoint(m_edit->state, xyz);
    NoteAdded(id, nullptr);
    return id;
}

LwPolID LwElements::DrawLWCur(const VectorArray<Vec3<double>, double>& points)
{
    if (!Live() || !m_edit->addCurve) return nullptr;
    const int n = points.Count();
    LwPntID* ids = new (std::nothrow) LwPntID[n > 0 ? n : 1];
    if (!ids) return nullptr;
    for (int i = 0; i < n; ++i) ids[i] = DrawPnt(points[i]);
    LwPolID curve = m_edit->addCurve(m_edit->state, nullptr, n, ids, 0);
    NoteAdded(nullptr, curve);
    delete[] ids;
    return curve;
}

bool LwElements::IsElemSel(int i) const
{
    if (!Live() || !m_edit->polyInfo || !InPolID(i)) return false;
    const LwPolygonInfo* info = m_edit->polyInfo(m_edit->state, InPolID(i));
    return info && (info->flags & kLwFlagSelected) != 0;
}

bool LwElements::IsLWCurve(int i) const { return InPolType(i) == kLwTypeCURV; }
bool LwElements::IsNurbsCurve(int i) const { return InPolType(i) == kLwTypeWCUR; }
bool LwElements::IsNurbsCurve2(int i) const { return InPolType(i) == kLwTypeCUR2; }
bool LwElements::IsFace(int i) const { return InPolType(i) == kLwTypeFACE; }
bool LwElements::IsPatch(int i) const { return InPolType(i) == kLwTypePTCH; }
bool LwElements::IsNurbsSurface(int i) const { return InPolType(i) == kLwTypeWSUR; }
bool LwElements::IsShpInst(int i) const { return InPolType(i) == kLwTypeSHP3; }

// ---- legacy curves ----

Cur* LwElements::AcquireNCurlegacy(Points<double>& pnts, int i, DynamicArray<int>& map)
{
    if (!IsNurbsCurve(i)) return nullptr;
    const int* row = elemPnts.Row(i);
    const int n = elemPnts.Count(i);
    for (int k = 0; k < n; ++k)
        if (row[k] < 0 || row[k] >= inPnts.m_count || row[k] >= map.m_count) return nullptr;
    Cur* cur = new (std::nothrow) Cur(pnts, SketchColor(i), i);
    if (!cur) return nullptr;
    const char* kName = "NURBS Weight";
    const int dim = Live() ? MapDimension(kLwMapWGHT, kName) : 0;
    const bool weighted = dim >= 1 && dim <= kMaxMapDim && m_edit->pointVSet && m_edit->pointVPGet &&
                          m_edit->pointVSet(m_edit->state, nullptr, kLwMapWGHT, kName);
    DynamicArray<int> indices;
    DynamicArray<double> weights, kept;
    double weight = 1.0;  // a first vertex without a value
    for (int k = 0; k < n; ++k) {
        const int h = row[k];
        float v[kMaxMapDim] = {0, 0, 0, 0};
        if (weighted && m_edit->pointVPGet(m_edit->state, m_inPnts.m_array[h], nullptr, v) && std::isfinite(v[0]))
            weight = v[0];
        int& m = map.m_array[h];
        if (m == -1) m = pnts.AddPoint(inPnts.m_array[h], h, n);
        if (m < 0) {
            delete cur;
            return nullptr;
        }
        indices.Add(m, n);
        weights.Add(weight, n);
        const bool last = k == n - 1;
        if (indices.m_count < 2 || !(weight < 0 || last)) continue;
        kept.ReAlloc(weights.m_count);
        for (int j = 0; j < kept.m_count; ++j)
            kept.m_array[j] = weights.m_array[j] == 0 ? 0.0001 : std::fabs(weights.m_array[j]);
        cur->MoveSegBB(new (std::nothrow) NurbsSegment<double>(pnts.pos, indices, kept, 3, false), true, true, 4);
        indices.m_count = weights.m_count = 0;
        if (!last) {
            // The ending vertex starts the next segment.
            indices.Add(m, n);
            weights.Add(weight, n);
        }
    }
    return cur;
}

// ---- LightWave curves ----

void LwElements::CalculateLWCurvePnt(Vec3<double>& out, const Vec3<double> q[4], double t)
{
    const double a = (q[1] - q[0]).Length(), b = (q[2] - q[1]).Length(), c = (q[3] - q[2]).Length();
    const Vec3<double> zero(0, 0, 0);
    const Vec3<double> t1 = a + b < 1e-12 ? zero : ((q[2] - q[1]) * a + (q[1] - q[0]) * b) / (a + b);
    const Vec3<double> t2 = b + c < 1e-12 ? zero : ((q[3] - q[2]) * b + (q[2] - q[1]) * c) / (b + c);
    const double t2p = t * t, t3 = t2p * t;
    const double h00 = 1 - 3 * t2p + 2 * t3, h01 = 3 * t2p - 2 * t3, h10 = t3 - 2 * t2p + t, h11 = t3 - t2p;
    out = q[1] * h00 + q[2] * h01 + t1 * h10 + t2 * h11;
}

void LwElements::CalculateLWCurvePoints(VectorArray<Vec3<double>, double>& out, int i, int steps) const
{
    const int n = elemPnts.Count(i);
    const int* row = elemPnts.Row(i);
    if (n < 2 || !row) return;
    for (int k = 0; k < n; ++k)
        if (row[k] < 0 || row[k] >= inPnts.m_count) return;
    const auto P = [&](int k) { return inPnts.m_array[row[k]]; };
    if (n == 2) {
        out.Add(P(0), 2);
        out.Add(P(1), 2);
        return;
    }
    if (steps < 1) steps = 1;
    const long long want = (long long)(n - 1) * steps + 1;
    if (want > (1 << 26)) return;
    out.ReAllocMem(out.m_count + int(want));
    // The list with a phantom point before the first and after the last.
    const auto L = [&](int k) {
        if (k == 0) return P(2) + (P(0) - P(1)) * 3.0;
        if (k == n + 1) return P(n - 3) + (P(n - 1) - P(n - 2)) * 3.0;
        return P(k - 1);
    };
    for (int k = 1; k <= n - 1; ++k) {
        const Vec3<double> q[4] = {L(k - 1), L(k), L(k + 1), L(k + 2)};
        out.Add(q[1], int(want));
        for (int u = 1; u < steps; ++u) {
            Vec3<double> at;
            CalculateLWCurvePnt(at, q, double(u) / double(steps));
            out.Add(at, int(want));
        }
    }
    out.Add(P(n - 1), int(want));
}

// ---- dimensions ----

double LwElements::CalculateTotalDistance() const
{
    double sum = 0;
    for (int p = 0; p < m_inPols.m_count; ++p) {
        if (m_inPolTypes.m_array[p] != kLwTypeWDIM || elemPnts.Count(p) != 2 || !IsElemSel(p)) continue;
        const int* row = elemPnts.Row(p);
        sum += (inPnts.m_array[row[1]] - inPnts.m_array[row[0]]).Length();
    }
    return sum;
}

bool LwElements::isDimensionAssignedOnPolygons(DynamicArray<int>& polys, LwMeshEditOp* op, std::uint32_t tag) const
{
    if (!op) op = m_edit;
    const int nq = elemPnts.Rows();
    if (polys.m_count == 0 || !op || !op->state || !op->polyTag) return false;
    const int first = polys.m_array[0];
    if (first < 0 || first >= nq || elemPnts.Count(first) == 0) return false;
    const int start = elemPnts.Row(first)[0];
    if (pntElems.Count(start) == 0) return false;
    DynamicArray<bool> inSet;
    inSet.ReAlloc(nq);
    if (inSet.m_count != nq) return false;
    for (int p = 0; p < nq; ++p) inSet.m_array[p] = false;
    for (int k = 0; k < polys.m_count; ++k)
        if (polys.m_array[k] >= 0 && polys.m_array[k] < nq) inSet.m_array[polys.m_array[k]] = true;
    const int* candidates = pntElems.Row(start);
    for (int c = 0, nc = pntElems.Count(start); c < nc; ++c) {
        const int d = candidates[c];
        if (m_inPolTypes.m_array[d] != kLwTypeWDIM || !op->polyTag(op->state, m_inPols.m_array[d], tag)) continue;
        bool attached = true;
        const int* row = elemPnts.Row(d);
        for (int k = 0, n = elemPnts.Count(d); attached && k < n; ++k) {
            bool used = false;
            const int* users = pntElems.Row(row[k]);
            for (int u = 0, nu = pntElems.Count(row[k]); !used && u < nu; ++u) used = inSet.m_array[users[u]];
            attached = used;
        }
        if (attached) return true;
    }
    return false;
}
