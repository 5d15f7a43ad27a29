// LwPolygonMesh: the headless Modeler's one mesh database. The tools read and write it through
// the mesh-edit table (EditTable), the polygon types draw it through the access record: points
// with double positions (the access hands floats), a layer and flags; polygons with a type, a
// layer, flags, a surface, their vertices and tags; numbered layers with a foreground selection
// and a primary layer; surfaces; vertex maps; the current object's name. Also the driver that
// runs a handler server over the mesh the way Modeler does and records what it draws.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "standins/lightwave/LwFlatMaps.h"
#include "standins/lightwave/LwMeshEdit.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwPolygonType.h"

// A surface: one stable name text for its life, and a "BaseColor" of its own, made from the mesh's
// default colour (ownColor false plays a host that keeps the surface on the shared default).
struct LwSurface {
    std::string name;
    // False: polygons carry the name but the object lists no such surface (as after a rename).
    bool listed = true;
    bool ownColor = true;
    double color[3] = {0, 0, 0};
};

// The host's point record; point ids are its addresses.
struct LwCorePoint {
    double xyz[3];
    int layer;  // numbered from 1
    int flags;
    int index;
    bool removed = false;      // by an edit's remPoint: no longer an id, scanned or counted
    std::uint32_t madeBy = 0;  // the edit that added it (0: none)
};

struct LwCorePolygon;
struct LwVertexMap;
using LwPolyKey = std::pair<const LwCorePoint*, const LwCorePolygon*>;

// One per-polygon value of a map, kept on its polygon's record.
struct LwPolyValue {
    LwVertexMap* map = nullptr;
    std::pair<LwPolyKey, LwFloats> entry;
};

// The host's polygon record; handles are its addresses.
struct LwCorePolygon {
    std::uint32_t type = 0;
    std::vector<int> points;
    std::vector<LwPntID> ids;  // the points' ids, as the edit hands them out
    LwTagMap tags;
    bool live = false;
    // The maps' values on this polygon: the first polyValueCount, the rest spare buffers.
    std::vector<LwPolyValue> polyValues;
    int polyValueCount = 0;
    // Listed in the mesh's creation order (a polygon removed in an edit stays listed, not live,
    // until the list is next read); its place there by seq.
    bool listed = false;
    std::uint64_t seq = 0;
    int layer = 1;
    int flags = 0;
    LwSurface* surface = nullptr;  // null: no surface
    int curveFlags = 0;
    std::uint32_t madeBy = 0;  // the edit that added it (0: none)
};

// Records at stable addresses in blocks, made and taken back last first; whether an address is a
// record made and not taken back is answered from the blocks alone (no per-record index), so an
// id handed back by a module is checked without reading through it.
template <class T>
class LwArena {
public:
    static constexpr std::size_t kBlock = 4096;
    LwArena() = default;
    LwArena(const LwArena&) = delete;
    LwArena& operator=(const LwArena&) = delete;
    // The record at the end, as the last one taken back left it (its buffers kept for reuse): the
    // caller sets every field.
    T* Make()
    {
        if (m_count == m_blocks.size() * kBlock) AddBlock();
        T* t = &m_blocks[m_count / kBlock][m_count % kBlock];
        ++m_count;
        return t;
    }
    // The record k places after the next one made, constructed but not made; null past the blocks.
    const T* Ahead(std::size_t k) const
    {
        const std::size_t at = m_count + k;
        return at < m_blocks.size() * kBlock ? &m_blocks[at / kBlock][at % kBlock] : nullptr;
    }
    // Takes back the last record made; the last count of them.
    void PopLast()
    {
        if (m_count > 0) --m_count;
    }
    void PopLast(std::size_t count) { m_count -= count < m_count ? count : m_count; }
    std::size_t Count() const { return m_count; }
    const T& At(std::size_t i) const { return m_blocks[i / kBlock][i % kBlock]; }
    // The place of a record made and not taken back; npos for any other address.
    static constexpr std::size_t npos = std::size_t(-1);
    std::size_t IndexOf(const void* id) const
    {
        // Ids come in runs from one block (a face's new points, one template): that block first.
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(id) - m_hintBase;
        if (offset < m_hintSpan) return InBlock(offset, m_hintFirst);
        return IndexOfElsewhere(id);
    }
    bool Holds(const void* id) const { return IndexOf(id) != npos; }

private:
    static constexpr std::size_t kSpan = kBlock * sizeof(T);
    [[gnu::noinline]] void AddBlock()
    {
        m_blocks.push_back(std::make_unique<T[]>(kBlock));
        const auto base = reinterpret_cast<std::uintptr_t>(m_blocks.back().get());
        m_byAddress.insert(
            std::upper_bound(m_byAddress.begin(), m_byAddress.end(), std::make_pair(base, std::size_t{0})),
            std::make_pair(base, m_blocks.size() - 1));
    }
    // The place of the record at offset bytes into the block whose first record is at first; npos
    // unless it is one made and not taken back.
    std::size_t InBlock(std::uintptr_t offset, std::size_t first) const
    {
        const std::size_t i = first + offset / sizeof(T);
        return offset % sizeof(T) == 0 && i < m_count ? i : npos;
    }
    // Mostly a record just made: the newest record's block, else the block found by its base; the
    // block found becomes the hint.
    [[gnu::noinline]] std::size_t IndexOfElsewhere(const void* id) const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(id);
        if (m_count > 0) {
            const std::size_t block = (m_count - 1) / kBlock;
            const auto base = reinterpret_cast<std::uintptr_t>(m_blocks[block].get());
            if (at >= base && at - base < kSpan) {
                Hint(base, block);
                return InBlock(at - base, block * kBlock);
            }
        }
        auto it = std::upper_bound(m_byAddress.begin(), m_byAddress.end(),
                                   std::make_pair(at, std::numeric_limits<std::size_t>::max()));
        if (it == m_byAddress.begin()) return npos;
        --it;
        const std::uintptr_t offset = at - it->first;
        if (offset >= kSpan) return npos;
        Hint(it->first, it->second);
        return InBlock(offset, m_hintFirst);
    }
    void Hint(std::uintptr_t base, std::size_t block) const
    {
        m_hintBase = base;
        m_hintFirst = block * kBlock;
        m_hintSpan = kSpan;
    }
    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::vector<std::pair<std::uintptr_t, std::size_t>> m_byAddress;  // block bases, sorted
    std::size_t m_count = 0;
    // The last block found: its base, its first record's place, its span in bytes (0 before any).
    mutable std::uintptr_t m_hintBase = 0;
    mutable std::size_t m_hintFirst = 0, m_hintSpan = 0;
};

// A map's per-polygon values read as one map by (point, polygon): they live on the polygon records,
// a lookup asks the polygon, and the walk visits every record the mesh made.
class LwPolyValues {
public:
    using key_type = LwPolyKey;
    using mapped_type = LwFloats;
    using value_type = std::pair<LwPolyKey, LwFloats>;
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LwPolyValues::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;
        const_iterator() = default;
        reference operator*() const { return m_view->m_records->At(m_record).polyValues[m_entry].entry; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            ++m_entry;
            Settle();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& o) const { return m_record == o.m_record && m_entry == o.m_entry; }

    private:
        friend class LwPolyValues;
        const_iterator(const LwPolyValues* view, std::size_t record, std::size_t entry)
            : m_view(view), m_record(record), m_entry(entry)
        {
        }
        // On the next value of the map from here, or the end.
        void Settle()
        {
            const auto* records = m_view->m_records;
            for (; records && m_record < records->Count(); ++m_record, m_entry = 0) {
                const LwCorePolygon& p = records->At(m_record);
                for (; m_entry < std::size_t(p.polyValueCount); ++m_entry)
                    if (p.polyValues[m_entry].map == m_view->m_map) return;
            }
            m_record = npos;
            m_entry = 0;
        }
        static constexpr std::size_t npos = std::size_t(-1);
        const LwPolyValues* m_view = nullptr;
        std::size_t m_record = npos, m_entry = 0;
    };
    using iterator = const_iterator;

    const_iterator begin() const
    {
        const_iterator it(this, 0, 0);
        if (m_size == 0) return end();
        it.Settle();
        return it;
    }
    const_iterator end() const { return const_iterator(this, const_iterator::npos, 0); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const_iterator find(const LwPolyKey& key) const
    {
        const std::size_t record = m_size && m_records ? m_records->IndexOf(key.second) : const_iterator::npos;
        if (record == const_iterator::npos) return end();
        const LwCorePolygon& p = m_records->At(record);
        for (std::size_t k = 0; k < std::size_t(p.polyValueCount); ++k)
            if (p.polyValues[k].map == m_map && p.polyValues[k].entry.first.first == key.first)
                return const_iterator(this, record, k);
        return end();
    }
    std::size_t count(const LwPolyKey& key) const { return find(key) != end() ? 1 : 0; }
    const LwFloats& at(const LwPolyKey& key) const
    {
        const_iterator it = find(key);
        if (it == end()) throw std::out_of_range("LwPolyValues::at");
        return it->second;
    }

private:
    friend class LwPolygonMesh;
    const LwVertexMap* m_map = nullptr;
    const LwArena<LwCorePolygon>* m_records = nullptr;
    std::size_t m_size = 0;
};

// A vertex map: continuous values per point, and per-polygon values of a point on one polygon.
struct LwVertexMap {
    std::uint32_t type;
    std::string name;
    int dim;
    LwValueMap<const LwCorePoint*> values;
    LwPolyValues polyValues;
};

// The mesh's edit log, one line per entry in order. A commit's "remPoint ignored" lines are
// kept as point indices and spelled out when the log is next read.
class LwEditLog {
public:
    void push_back(std::string line)
    {
        Spell();
        m_lines.push_back(std::move(line));
    }
    void Ignored(int point) { m_ignored.push_back(point); }
    std::size_t size() const { return m_lines.size() + m_ignored.size(); }
    bool empty() const { return m_lines.empty() && m_ignored.empty(); }
    const std::string& operator[](std::size_t i) const { return Spell()[i]; }
    std::vector<std::string>::const_iterator begin() const { return Spell().begin(); }
    std::vector<std::string>::const_iterator end() const { return Spell().end(); }

private:
    const std::vector<std::string>& Spell() const
    {
        for (int i : m_ignored) m_lines.push_back("remPoint ignored: point " + std::to_string(i) + " is still used");
        m_ignored.clear();
        return m_lines;
    }
    mutable std::vector<std::string> m_lines;
    mutable std::vector<int> m_ignored;  // after m_lines
};

class LwPolygonMesh {
public:
    // The longest text one tag holds; longer texts are the module's to split into chain pieces.
    static constexpr std::size_t kMaxTagLength = 255;
    // The default "BaseColor": new surfaces start from it, surfaces without a colour of their own
    // share it.
    static constexpr double kDefaultColor[3] = {0.784313725490196, 0.784313725490196, 0.784313725490196};

    LwPolygonMesh();
    ~LwPolygonMesh();
    LwPolygonMesh(const LwPolygonMesh&) = delete;
    LwPolygonMesh& operator=(const LwPolygonMesh&) = delete;

    // The edits' point and polygon scans so far (a test's count of the module's host reads).
    int pointScans = 0;
    int polyScans = 0;

    // ---- points ----
    // A point's index; its layer numbered from 1.
    int AddPoint(double x, double y, double z, int layer = 1);
    void MovePoint(int index, double x, double y, double z);
    int PointCount() const { return static_cast<int>(m_points.size()); }
    // The point's record (its id), null for a bad index.
    LwCorePoint* Point(int index) const;
    void SetPointLayer(int index, int layer);
    void SetPointFlags(int index, int flags);
    bool IsPoint(const void* id) const { return PointIndexOf(id) >= 0; }
    // The index of a point id that is not removed, -1 for any other address; found from the
    // record's place and the dense removal marks, the record itself not read.
    int PointIndexOf(const void* id) const
    {
        const std::size_t at = m_pointRecords.IndexOf(id);
        return at != LwArena<LwCorePoint>::npos && !(m_pointState[at] & kPointRemoved) ? int(at) : -1;
    }
    // The points not removed, in creation order.
    std::vector<const LwCorePoint*> LivePoints() const;

    // ---- polygons ----
    // A polygon over point indices (each below PointCount()) on its first point's layer (1 without
    // points); a freed record is reused first, so a new polygon may get the address of a removed
    // one. Null for a bad index.
    LwPolygonHandle AddPolygon(std::uint32_t type, const std::vector<int>& points);
    // The record goes to the free list with its tags and per-polygon values gone; the handle must
    // not be used again.
    void RemovePolygon(LwPolygonHandle polygon);
    // False (and nothing set) for a text longer than kMaxTagLength.
    bool SetTag(LwPolygonHandle polygon, std::uint32_t id, const std::string& text);
    void RemoveTag(LwPolygonHandle polygon, std::uint32_t id);
    void SetPolygonPoints(LwPolygonHandle polygon, const std::vector<int>& points);
    void SetPolygonLayer(LwPolygonHandle polygon, int layer);
    void SetPolygonFlags(LwPolygonHandle polygon, int flags);
    // The polygon's surface by name, made when the mesh has none of that name.
    void SetPolygonSurface(LwPolygonHandle polygon, const std::string& name);
    // The live polygons of a type in creation order; Live() all of them.
    std::vector<LwPolygonHandle> Polygons(std::uint32_t type) const;
    const std::vector<LwCorePolygon*>& Live() const { return Order(); }
    bool IsLivePolygon(const void* id) const;

    // ---- layers, surfaces, maps, the object ----
    int primaryLayer = 1;
    std::vector<int> foreground{1};
    std::string objectName;
    // The layers made (numbered from 1 up to layerCount) and the names given to them.
    int layerCount = 1;
    std::map<int, std::string> layerNames;
    // A new empty object in place of this one: no points, polygons or maps, one unnamed layer,
    // primary and only foreground; the surfaces stay. False (nothing done) inside an edit.
    bool Clear();
    // Tag writes through the edit: refused all (for the writers' failure paths) when set; every
    // refused write is logged.
    bool refuseTagWrites = false;
    LwEditLog editLog;
    // The edit's adds refused (for the writers' failure paths): points, faces, every other polygon
    // (curves and typed polygons).
    bool refuseAddPoints = false, refuseAddFaces = false, refuseAddPolys = false;
    // The edit's point and polygon counts answer this many more (negative: fewer, never below 0)
    // than the scans deliver (for readers that must not trust the counts).
    int countSkew = 0;
    // The surface of a polygon added with no surface name and no template.
    std::string defaultSurface = "Default";
    const std::vector<std::unique_ptr<LwSurface>>& Surfaces() const { return m_surfaces; }
    // The surface of the name, made when missing with a colour of its own, the default colour.
    LwSurface* Surface(const std::string& name);
    LwSurface* FindSurface(const char* name) const;
    // Sets the "BaseColor" of the surface (made when missing), its own from then on.
    void SetSurfaceColor(const std::string& name, double r, double g, double b);
    const double* DefaultColor() const { return m_defaultColor; }
    double* DefaultColorStorage() { return m_defaultColor; }
    // A new vertex map; dim is stored as given (a map of any dimension is the host's to hold).
    LwVertexMap* AddVertexMap(std::uint32_t type, const std::string& name, int dim);
    void SetValue(LwVertexMap* map, int point, const std::vector<float>& value);
    void SetPolyValue(LwVertexMap* map, int point, LwPolygonHandle polygon, const std::vector<float>& value);
    LwVertexMap* FindVertexMap(std::uint32_t type, const char* name) const;
    const std::vector<std::unique_ptr<LwVertexMap>>& VertexMaps() const { return m_maps; }
    // Whether the element lies in the layer choice (kLwLayerPrimary, kLwLayerForeground,
    // kLwLayerAll; any other holds nothing).
    bool InLayers(int layer, int choice) const;

    // ---- access ----
    LwPolygonTypeAccess* Access() { return &m_access; }
    // The mesh-edit table over this mesh, its state this mesh.
    LwMeshEditOp EditTable();

    // ---- transactions ----
    // Opens the edit of table (a copy of EditTable() the host handed out): the table's changes
    // are journalled from now on; an open one is committed first. With undoable its commit keeps
    // the journal as one undo step.
    void BeginTransaction(LwMeshEditOp* table, bool undoable = false);
    // Applies the pending point removals and frees the removed polygons' records for reuse;
    // Rollback undoes every change of the edit instead. Both null the table's state.
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_table != nullptr; }
    // ---- undo steps ----
    // The last kept step undone: what it added goes, what it removed comes back with its old ids
    // (a step's removed records are not reused while it is kept), surfaces and maps it made go
    // when unused. False (nothing done) inside an edit or without a step. The steps assume the
    // mesh changes only through edits: a point or polygon added or removed outside one, and
    // Clear, drop them all.
    bool UndoStep();
    int UndoStepCount() const { return int(m_steps.size()); }
    void DropUndoSteps();
    // The validator: every point record at its index, every live polygon listed once over points
    // of the mesh that are not removed (ids matching indices), each point's use count its corners,
    // every freed record not live, no pending removal outside an edit. why gets the first fault.
    // Asserted after every commit and rollback where assertions are on.
    bool Check(std::string* why = nullptr) const;

private:
    static int PointCountOf(void* data, LwPolygonHandle polygon);
    static LwPolygonPoint PointOf(void* data, LwPolygonHandle polygon, int index);
    static void PositionOf(void* data, LwPolygonPoint point, float xyz[3]);
    static const char* TagOf(void* data, LwPolygonHandle polygon, std::uint32_t id);

    static LwPntID EdAddPoint(void* state, double* xyz);
    static LwPolID EdAddCurve(void* state, const char* surf, int numPnt, const LwPntID* pnts, int flags);
    static int EdPointCount(void* state, int layers, int mode);
    static int EdPolyCount(void* state, int layers, int mode);
    static int EdPointScan(void* state, LwPointScanFunc func, void* data, int layers);
    static int EdPolyScan(void* state, LwPolyScanFunc func, void* data, int layers);
    static const LwPointInfo* EdPointInfo(void* state, LwPntID pnt);
    static const LwPolygonInfo* EdPolyInfo(void* state, LwPolID pol);
    static const char* EdPolyTag(void* state, LwPolID pol, std::uint32_t tag);
    static void* EdPointVSet(void* state, void* vmap, std::uint32_t type, const char* name);
    static int EdPointVGet(void* state, LwPntID pnt, float* val);
    static int EdPointVPGet(void* state, LwPntID pnt, LwPolID pol, float* val);
    static int EdPolSelect(void* state, LwPolID pol, int on);
    static int EdPntSelect(void* state, LwPntID pnt, int on);
    static int EdPntMove(void* state, LwPntID pnt, const double* xyz);
    static int EdPolSetTag(void* state, LwPolID pol, std::uint32_t tag, const char* value);
    static LwPolID EdAddFace(void* state, const char* surf, int numPnt, const LwPntID* pnts);
    static LwPolID EdAddPoly(void* state, std::uint32_t type, LwPolID templ, const char* surf, int numPnt,
                             const LwPntID* pnts);
    static int EdRemPoint(void* state, LwPntID pnt);
    static int EdRemPoly(void* state, LwPolID pol);
    static int EdPolSurf(void* state, LwPolID pol, const char* surf);
    static int EdPntVMap(void* state, LwPntID pnt, std::uint32_t type, const char* name, int dim, const float* val);
    static int EdPntVPMap(void* state, LwPntID pnt, LwPolID pol, std::uint32_t type, const char* name, int dim,
                          const float* val);
    static void EdDone(void* state, int error, int selm);
    // The adds are inlined into the table's entries, which a module calls once a point or face.
    // The edit's add of a polygon: not refused by its switch, every point known and not removed
    // in this edit, else null (logged); the add journalled.
    [[gnu::always_inline]] LwCorePolygon* EditAddPolygon(std::uint32_t type, int numPnt, const LwPntID* pnts,
                                                         const char* what, bool refused);
    // Logs the add's refusal; null.
    [[gnu::noinline]] LwCorePolygon* RefuseAdd(const char* what, const char* why);
    [[gnu::always_inline]] LwCorePoint* EditAddPoint(const double xyz[3]);
    // A new point record at the end, on the layer; outside an edit the undo steps go.
    [[gnu::always_inline]] LwCorePoint* MakePoint(const double xyz[3], int layer);
    // AddPolygon on the layer given (null: its first point's).
    LwCorePolygon* AddPolygonOn(std::uint32_t type, const std::vector<int>& points, const int* layer);
    // A record live in the list on the layer, its points, ids and all else empty.
    [[gnu::always_inline]] LwCorePolygon* NewPolygon(std::uint32_t type, int layer);
    // The surface of the name of n characters, else null.
    LwSurface* FindSurface(const char* name, std::size_t n) const;
    // A point's value in the map (val null: none), journalled unless the point is the edit's.
    void WriteValue(LwVertexMap* map, const LwCorePoint* p, int dim, const float* val);
    // The same for a point's value on one polygon; the journal's record kept out of line.
    [[gnu::always_inline]] void WritePolyValue(LwVertexMap* map, const LwCorePoint* p, LwCorePolygon* pol, int dim,
                                               const float* val);
    [[gnu::noinline]] void JournalPolyValue(LwVertexMap* map, const LwCorePoint* p, LwCorePolygon* pol,
                                            const LwPolyValue* on);
    // The map of the type and name, made when missing; the last one found is asked first.
    [[gnu::always_inline]] LwVertexMap* EditMap(std::uint32_t type, const char* name, int dim);
    [[gnu::noinline]] LwVertexMap* FindEditMap(std::uint32_t type, const char* name, int dim);
    // One record of the journal, run last first: an added polygon (taken back last first) or a
    // change with what it replaced; replaced texts, floats and positions wait in the journal's pools.
    struct Undo {
        enum Kind : unsigned char {
            AddedPolygon,
            PointFlags,
            PolygonFlags,
            PointMove,
            PolygonSurface,
            PolygonRemoved,
            Tag,
            Value,
            PolyValue
        } kind;
        bool flag = false;        // the added polygon's record was reused; a tag or value was present
        std::uint32_t word = 0;   // the old flags; the tag's id; the old value's float count
        void* record = nullptr;   // the point or polygon
        void* other = nullptr;    // the old surface; the value's map
        void* polygon = nullptr;  // the per-polygon value's polygon
        std::size_t at = 0;       // the old text, floats or position in the pools
    };
    struct Pools {
        std::vector<std::string> texts;  // the first textCount in use, the rest spare buffers
        std::size_t textCount = 0;
        std::vector<float> floats;
        std::vector<double> xyz;
        void Clear()
        {
            textCount = 0;
            floats.clear();
            xyz.clear();
        }
    };
    // Written in place: a record made on the stack and copied would be read back in wider pieces
    // than it was written, and the copy would wait for the writes.
    [[gnu::always_inline]] void Journal(Undo::Kind kind, bool flag, std::uint32_t word, void* record,
                                        void* other = nullptr)
    {
        if (!m_table) return;
        Undo& u = m_undo.emplace_back();
        u.kind = kind;
        u.flag = flag;
        u.word = word;
        u.record = record;
        u.other = other;
    }
    // Added by the open edit: undoing the add takes the record back whole (tags, values, flags), so
    // its later changes need no journal.
    template <class Record>
    bool MadeInEdit(const Record* r) const
    {
        return m_table && r->madeBy == m_editSerial;
    }
    // Keeps a replaced text in the pool; its place there.
    std::size_t KeepText(const std::string& text);
    // Undoes one record; removals take their records off m_pendingFree, last first.
    void UndoOne(const Undo& u, Pools& pools);
    void UndoAll(std::vector<Undo>& undo, Pools& pools);
    // Takes back the last count points made.
    void PopPoints(std::size_t count);
    void UndoAdd(const Undo& u);
    void ClearRecord(LwCorePolygon* p);
    // The polygon's value of the map at the point; null for none.
    static LwPolyValue* PolyValueOf(LwCorePolygon* p, const LwVertexMap* map, const LwCorePoint* point);
    [[gnu::always_inline]] static void AddPolyValue(LwCorePolygon* p, LwVertexMap* map, const LwCorePoint* point,
                                                    const float* v, std::size_t n);
    [[gnu::noinline]] static void GrowPolyValues(LwCorePolygon* p);
    static void ErasePolyValue(LwCorePolygon* p, LwPolyValue* value);
    // Takes every per-polygon value of the polygon out of its map.
    static void DropPolyValues(LwCorePolygon* p);
    void FreeRecord(LwCorePolygon* p);
    // The records removed in the edit, freed together (one pass over the per-polygon values).
    void FreeRecords(const std::vector<LwCorePolygon*>& records);
    // The live polygons in creation order: the ones an edit removed leave the list here, once.
    const std::vector<LwCorePolygon*>& Order() const;
    void FinishTable();
    void FillPoint(const LwCorePoint* p, LwPointInfo& info) const;
    void FillPolygon(const LwCorePolygon* p, LwPolygonInfo& info) const;
    static int CopyValue(const LwVertexMap* map, const float* value, std::size_t n, float* val);

    std::vector<LwCorePoint*> m_points;  // stable addresses: the point ids
    // By point index: the records' removed flags again, so that checking an id reads no record;
    // the open edit's remPoint marks.
    enum : unsigned char { kPointRemoved = 1, kPointPending = 2 };
    std::vector<unsigned char> m_pointState;
    // By point index: the corners of live polygons on the point, and of those the open edit removed
    // until its commit (which keeps a marked point while it has any, no polygon read). Grown with
    // the points' room when a polygon is counted; a place past the points holds 0.
    std::vector<std::uint32_t> m_pointUses;
    void CountUses()
    {
        if (m_pointUses.size() < m_points.size()) m_pointUses.resize(m_points.capacity());
    }
    void Use(const LwCorePolygon* p, std::uint32_t step)
    {
        for (int i : p->points) m_pointUses[std::size_t(i)] += step;
    }
    void SetRemoved(LwCorePoint* p, bool removed)
    {
        p->removed = removed;
        unsigned char& state = m_pointState[std::size_t(p->index)];
        state = removed ? (state | kPointRemoved) : (state & ~kPointRemoved);
    }
    LwArena<LwCorePoint> m_pointRecords;
    mutable std::vector<LwCorePolygon*> m_order;   // live polygons in creation order (see Order)
    mutable std::vector<LwCorePolygon*> m_relist;  // listed again by a rollback, merged into m_order by Order
    // Whether m_relist is in falling or rising creation order (false: not known), and the last
    // relisted one's place; erasing from the relist keeps its order.
    bool m_relistDown = false, m_relistUp = false;
    std::uint64_t m_relistSeq = 0;
    mutable std::size_t m_unlisted = 0;  // removed in the edit, still listed
    // m_pendingFree's count when the list was last read; the unlisted ones' addresses hashed into
    // bits (a few taken for others, which are read), so that the list drops them reading no other.
    mutable std::size_t m_pendingListed = 0;
    mutable std::vector<std::uint64_t> m_unlistedMarks;
    mutable int m_unlistedShift = 58;
    static std::uint64_t UnlistedHash(const LwCorePolygon* p, int shift)
    {
        return (std::uint64_t(reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ull) >> shift;
    }
    // Marks the unlisted records' addresses; false (nothing marked to trust) when more than a
    // quarter of the listed went, or the edit's pending records do not account for them all.
    bool MarkUnlisted() const;
    mutable std::vector<LwCorePolygon*> m_merged;  // Order's merge buffer, kept for reuse
    std::uint64_t m_seq = 0;
    std::vector<LwCorePolygon*> m_free;       // removed records, reused last-in first
    LwArena<LwCorePolygon> m_polygonRecords;  // every record made
    std::vector<std::unique_ptr<LwSurface>> m_surfaces;
    std::vector<std::unique_ptr<LwVertexMap>> m_maps;
    double m_defaultColor[3];
    LwVertexMap* m_selectedMap = nullptr;
    // The map the last value write named (null after maps go): writers name one map many times.
    LwVertexMap* m_writtenMap = nullptr;
    LwPointInfo m_pointInfo{};
    LwPolygonInfo m_polyInfo{};
    LwPolygonTypeAccess m_access;
    // The open edit: its table, the undo journal (run last first), the points marked for removal,
    // the polygons removed (their records reused only after the commit), and the surface and map
    // counts at its start (the ones it made go at a rollback).
    LwMeshEditOp* m_table = nullptr;
    std::vector<Undo> m_undo;
    Pools m_pools;
    std::vector<int> m_scratch;        // the point indices of a polygon being added
    std::vector<int> m_pendingPoints;  // by index
    std::vector<LwCorePolygon*> m_pendingFree;
    std::size_t m_surfacesAtBegin = 0, m_mapsAtBegin = 0;
    // A polygon's surface set outside the journal since the open edit began: only then can a
    // surface the edit made outlive its rollback.
    bool m_surfaceSetUnjournalled = false;
    std::uint32_t m_editSerial = 0;  // counts the edits begun
    std::size_t m_pointsAdded = 0;   // by the open edit's addPoint
    // The kept steps, last on top; the open edit keeps one at its commit.
    struct Step {
        std::vector<Undo> undo;
        Pools pools;
        std::vector<LwCorePolygon*> removed;  // not live, held out of the free list
        std::vector<LwCorePoint*> removedPoints;
        std::size_t surfacesAtBegin, mapsAtBegin, pointsAdded;
    };
    std::vector<Step> m_steps;
    bool m_undoable = false;
    // Surfaces and maps made since the counts go, unless something uses them; the polygons are
    // looked at only when one may use a new surface.
    void DropMade(std::size_t surfacesAtBegin, std::size_t mapsAtBegin, bool surfacesMayBeUsed);
};

// One handler server driven over a mesh: activation with version 5, create, describe, alloc;
// per redraw tstMesh, display, genMesh for each polygon of its type in creation order, then
// update(instance, 0, 1, access); free and destroy at Stop (or destruction).
class LwHandlerDriver {
public:
    struct Draw {
        LwPolygonHandle polygon;
        bool lineTo;  // else a move-to
        float x, y, z;
        int a, b;  // the style of a move-to; the two ints of a line-to
    };
    struct Mesh {
        LwPolygonHandle polygon;
        int result;
        LwGPolMeshInfo info;
        std::vector<int> polygons;  // copies of the arrays as the handler handed them
        std::vector<float> points, normals;
    };

    explicit LwHandlerDriver(LwPolygonMesh& mesh) : m_mesh(mesh) {}
    ~LwHandlerDriver() { Stop(); }
    LwHandlerDriver(const LwHandlerDriver&) = delete;
    LwHandlerDriver& operator=(const LwHandlerDriver&) = delete;

    // Activates the server and makes its record and instance; false with a text in error.
    bool Start(LwActivateFunc activate, LwGlobalFunc global, std::string& error);
    void Stop();

    // One frame; the records of the previous frame are cleared first.
    void Redraw();
    // The update event 1 alone, as the host sends it after a frame that shows none of the type.
    void Update();
    // The handler's instance (what alloc answered), for tests of the module's own side.
    void* Instance() const { return m_instance; }

    const LwPolygonHandler* Record() const { return m_record; }
    const LwInstanceFuncs& Funcs() const { return m_funcs; }
    const std::string& Description() const { return m_description; }
    const std::vector<Draw>& Draws() const { return m_draws; }
    const std::vector<Mesh>& Meshes() const { return m_meshes; }
    const std::vector<int>& Tests() const { return m_tests; }
    int UpdateResult() const { return m_update; }
    // The draws of one polygon in the last frame.
    std::vector<Draw> DrawsOf(LwPolygonHandle polygon) const;

private:
    static void MoveTo(void* data, const float xyz[3], int style);
    static void LineTo(void* data, const float xyz[3], int a, int b);

    LwPolygonMesh& m_mesh;
    LwInstanceFuncs m_funcs{};
    LwPolygonHandler* m_record = nullptr;
    void* m_instance = nullptr;
    std::string m_description;
    LwPolygonHandle m_drawing = nullptr;
    std::vector<Draw> m_draws;
    std::vector<Mesh> m_meshes;
    std::vector<int> m_tests;
    int m_update = -1;
};
