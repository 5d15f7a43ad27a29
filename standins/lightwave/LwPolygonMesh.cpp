// LwPolygonMesh and LwHandlerDriver: the mesh database with its access record and mesh-edit
// table, and the handler driver that runs the polygon types' per-polygon functions frame by frame.
#include "standins/lightwave/LwPolygonMesh.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {
// Fetches the line at the address ahead of a write; nothing where the compiler has no such hint.
inline void FetchForWrite(const void* at)
{
#if defined(__GNUC__)
    // A prefetch is only a hint and does not fault on a bad address, so callers may pass the
    // data() of an empty vector, which can be null.
    __builtin_prefetch(at, 1);
#else
    (void)at;
#endif
}
}  // namespace

LwPolygonMesh::LwPolygonMesh()
{
    // The record carries this object's address as the data pointer, and PointOf casts it back to
    // reach m_points. The four functions are static members because the handlers call them through
    // plain function pointers.
    m_access = LwPolygonTypeAccess{this, &PointCountOf, &PointOf, &PositionOf, &TagOf};
    for (int k = 0; k < 3; ++k) m_defaultColor[k] = kDefaultColor[k];
}

LwPolygonMesh::~LwPolygonMesh() {}

// Makes the record, then extends m_points and m_pointState together, so one index reaches all
// three. The index is PointCount() read before the push: with 12 points present the new one gets
// 12. Check holds every point to that rule.
inline LwCorePoint* LwPolygonMesh::MakePoint(const double xyz[3], int layer)
{
    // Undo steps take their points back by count from the end. If a step added points 10 and 11
    // and another point arrived as 12 outside an edit, PopPoints(2) would drop 12 and 11, so the
    // steps go first.
    if (!m_table && !m_steps.empty()) DropUndoSteps();
    LwCorePoint* p = m_pointRecords.Make();
    // Records taken back are made again in turn, cold by then in a large edit: one some makes
    // ahead is fetched.
    if (const LwCorePoint* later = m_pointRecords.Ahead(8)) FetchForWrite(later);
    *p = LwCorePoint{{xyz[0], xyz[1], xyz[2]}, layer, 0, PointCount()};
    m_points.push_back(p);
    m_pointState.push_back(0);
    return p;
}

int LwPolygonMesh::AddPoint(double x, double y, double z, int layer)
{
    const double xyz[3] = {x, y, z};
    return MakePoint(xyz, layer)->index;
}

// Answers null outside the range, but a removed point still answers its record: removal sets a
// flag and a mark, and the place in m_points stays taken. Callers that need a live point test
// removed themselves.
LwCorePoint* LwPolygonMesh::Point(int index) const
{
    return index >= 0 && index < PointCount() ? m_points[std::size_t(index)] : nullptr;
}

// A direct write that bypasses the journal, so a rollback does not know of it. An unknown index is
// ignored. EdPntMove is the journalled counterpart.
void LwPolygonMesh::MovePoint(int index, double x, double y, double z)
{
    if (LwCorePoint* p = Point(index)) {
        p->xyz[0] = x;
        p->xyz[1] = y;
        p->xyz[2] = z;
    }
}

void LwPolygonMesh::SetPointLayer(int index, int layer)
{
    if (LwCorePoint* p = Point(index)) p->layer = layer;
}

void LwPolygonMesh::SetPointFlags(int index, int flags)
{
    if (LwCorePoint* p = Point(index)) p->flags = flags;
}

// The place in the result is not the point's index once a point is removed: of points 0, 1 and 2
// with 1 removed, the result holds the records of 0 and 2. Read the index from the record.
std::vector<const LwCorePoint*> LwPolygonMesh::LivePoints() const
{
    std::vector<const LwCorePoint*> out;
    out.reserve(m_points.size());
    for (const LwCorePoint* p : m_points)
        if (!p->removed) out.push_back(p);
    return out;
}

LwPolygonHandle LwPolygonMesh::AddPolygon(std::uint32_t type, const std::vector<int>& points)
{
    return AddPolygonOn(type, points, nullptr);
}

// Every index is checked before NewPolygon runs, so a refused call leaves no half-made record on
// the list. A removed point is refused like an index out of range.
LwCorePolygon* LwPolygonMesh::AddPolygonOn(std::uint32_t type, const std::vector<int>& points, const int* layer)
{
    if (!m_table) DropUndoSteps();
    for (int i : points)
        if (i < 0 || i >= PointCount() || m_pointState[std::size_t(i)] & kPointRemoved) return nullptr;
    // A given layer wins, then the first point's layer, and 1 when there are no points to ask.
    LwCorePolygon* p = NewPolygon(type, layer ? *layer : points.empty() ? 1 : m_points[std::size_t(points[0])]->layer);
    p->points = points;
    p->ids.reserve(points.size());
    for (int i : points) p->ids.push_back(m_points[std::size_t(i)]);
    // CountUses comes before Use because m_pointUses can be shorter than the point list after
    // points were added; the counts are then reached by point index.
    CountUses();
    Use(p, 1);
    return p;
}

// Takes a record from the free list before making a new one, and resets every field, as a reused
// record still carries its last polygon's values. The vectors are cleared, not replaced, so their
// buffers serve again. The caller fills in points and ids and counts their uses.
inline LwCorePolygon* LwPolygonMesh::NewPolygon(std::uint32_t type, int layer)
{
    LwCorePolygon* p = nullptr;
    if (!m_free.empty()) {
        p = m_free.back();
        m_free.pop_back();
    } else {
        p = m_polygonRecords.Make();
        // Records taken back are made again in turn, cold by then in a large edit: the record some
        // makes ahead is fetched, and the corner buffers of a nearer one.
        if (const LwCorePolygon* later = m_polygonRecords.Ahead(16)) {
            const char* at = reinterpret_cast<const char*>(later);
            for (std::size_t b = 0; b < sizeof(LwCorePolygon); b += 64) FetchForWrite(at + b);
        }
        if (const LwCorePolygon* sooner = m_polygonRecords.Ahead(8)) {
            FetchForWrite(sooner->points.data());
            FetchForWrite(sooner->ids.data());
        }
    }
    p->type = type;
    p->points.clear();
    p->ids.clear();
    p->tags.clear();
    p->live = true;
    // Only the count goes to zero. The slots past it stay in polyValues with their float buffers,
    // for AddPolyValue to fill again.
    p->polyValueCount = 0;
    p->layer = layer;
    p->flags = 0;
    p->surface = nullptr;
    p->curveFlags = 0;
    p->madeBy = 0;
    // Appended behind any removed polygons still listed: the list stays in creation order, and an
    // edit that alternates adds and removals does not compact it at every add.
    p->listed = true;
    // The sequence number only grows, so appending keeps m_order sorted by seq, which the merge in
    // Order relies on. A reused record gets a new number and so stands at the end, not at its
    // former place.
    p->seq = ++m_seq;
    m_order.push_back(p);
    return p;
}

// Settles the list lazily, though const: first the polygons waiting on m_relist are merged in,
// then the removed ones still listed are dropped. The answer refers to m_order itself, so it holds
// only until the next add, removal or later call that settles the list again.
const std::vector<LwCorePolygon*>& LwPolygonMesh::Order() const
{
    // The merge comes before the dropping: a polygon brought back by a rollback may have been
    // removed again while it waited here, and the pass below then takes it out with the others.
    if (!m_relist.empty()) {
        // Polygons a rollback brought back, merged in creation order all at once.
        // A rollback relists last first, so the relist is mostly in reverse order: turned round
        // in linear time, sorted only when mixed.
        const auto bySeq = [](const LwCorePolygon* a, const LwCorePolygon* b) { return a->seq < b->seq; };
        const auto bySeqDown = [](const LwCorePolygon* a, const LwCorePolygon* b) { return a->seq > b->seq; };
        // The order the rollback relisted in is known without reading the records again.
        if (m_relistDown || (!m_relistUp && std::is_sorted(m_relist.begin(), m_relist.end(), bySeqDown)))
            std::reverse(m_relist.begin(), m_relist.end());
        else if (!m_relistUp && !std::is_sorted(m_relist.begin(), m_relist.end(), bySeq))
            std::sort(m_relist.begin(), m_relist.end(), bySeq);
        // The relist is ascending by now, so its front is its lowest number. With a list ending at
        // 40, a relist of 41 and 45 is appended; one of 12 and 50 has to be merged.
        if (m_order.empty() || m_order.back()->seq < m_relist.front()->seq) {
            m_order.insert(m_order.end(), m_relist.begin(), m_relist.end());
        } else {
            // Merged through a kept buffer: no allocation once it has grown.
            m_merged.resize(m_order.size() + m_relist.size());
            std::merge(m_order.begin(), m_order.end(), m_relist.begin(), m_relist.end(), m_merged.begin(), bySeq);
            // The former list becomes the buffer for the next merge, so both keep their room.
            m_order.swap(m_merged);
        }
        m_relist.clear();
    }
    if (m_unlisted == 0) return m_order;
    // The listed flag is cleared as the record leaves. UndoOne reads it to choose between reviving
    // a removed polygon in its place and putting it on the relist.
    const auto gone = [](LwCorePolygon* p) {
        if (p->live) return false;
        p->listed = false;
        return true;
    };
    if (!MarkUnlisted()) {
        // One pass: each record is read once.
        m_order.erase(std::remove_if(m_order.begin(), m_order.end(), gone), m_order.end());
    } else {
        // Only the records whose address is marked are read.
        const std::uint64_t* marks = m_unlistedMarks.data();
        const int shift = m_unlistedShift;
        const auto marked = [&](LwCorePolygon* p) {
            const std::uint64_t h = UnlistedHash(p, shift);
            // The marks are a filter, not an answer. A live record may share a bit with a removed
            // one, so a hit still goes through gone, which reads the record; a miss proves it was
            // not removed. Hash 200 is looked up in word 3, bit 8.
            return (marks[h >> 6] >> (h & 63) & 1) && gone(p);
        };
        m_order.erase(std::remove_if(m_order.begin(), m_order.end(), marked), m_order.end());
    }
    m_unlisted = 0;
    // The removals up to here have left the list, so the next MarkUnlisted starts after them in
    // m_pendingFree.
    m_pendingListed = m_pendingFree.size();
    return m_order;
}

// Builds a bit filter over the addresses of the removed polygons so that Order need not read every
// record. On false the marks may be half filled and must not be used; Order then reads every
// listed record instead. With 1000 listed, 250 removals still use the marks and 251 do not.
bool LwPolygonMesh::MarkUnlisted() const
{
    // Worth it while at most a quarter of the listed went; the records the edit removed since the
    // list was last read are its pending ones from m_pendingListed on, each listed and not live.
    if (m_unlisted * 4 > m_order.size()) return false;
    // An undo can shorten m_pendingFree below the remembered position, hence the minimum.
    const std::size_t from = std::min(m_pendingListed, m_pendingFree.size());
    // The tail of the pending list must account for every removed polygon still listed. When the
    // counts differ, some record would go unmarked and stay on the list, so the full pass is used.
    if (m_pendingFree.size() - from != m_unlisted) return false;
    // Gives at least 32 bits for each removed record, so few live ones hit a mark. For 10
    // removals, 320 bits are wanted: bits stops at 9, which makes 512 bits in 8 words and a shift
    // of 55. Starting at 6 ensures one whole word.
    int bits = 6;
    while ((std::size_t(1) << bits) < 32 * m_unlisted) ++bits;
    m_unlistedShift = 64 - bits;
    m_unlistedMarks.assign(std::size_t(1) << (bits - 6), 0);
    std::uint64_t* marks = m_unlistedMarks.data();
    for (std::size_t k = from; k < m_pendingFree.size(); ++k) {
        const LwCorePolygon* p = m_pendingFree[k];
        // A record that is live again or already off the list breaks the assumption behind the
        // tail, so the marks are given up.
        if (p->live || !p->listed) return false;
        const std::uint64_t h = UnlistedHash(p, m_unlistedShift);
        marks[h >> 6] |= std::uint64_t(1) << (h & 63);
    }
    return true;
}

// Refused inside an edit. The points stay in m_points as removed records, so numbering goes on:
// after clearing 8 points, the next one added gets index 8. Surfaces are kept as well.
bool LwPolygonMesh::Clear()
{
    if (InTransaction()) return false;
    DropUndoSteps();
    while (!Order().empty()) RemovePolygon(m_order.back());
    for (LwCorePoint* p : m_points) SetRemoved(p, true);
    // The maps go after the polygons: freeing a polygon's record lowers the counts of the maps its
    // values belong to, so those maps must still exist then. The two raw pointers into m_maps are
    // reset with them.
    m_maps.clear();
    m_selectedMap = nullptr;
    m_writtenMap = nullptr;
    primaryLayer = 1;
    foreground = {1};
    objectName.clear();
    layerCount = 1;
    layerNames.clear();
    return true;
}

// Removes at once and without a journal, with a linear search of the list. The handle is only
// compared by address until it is found, so a null or unknown one ends here unread.
void LwPolygonMesh::RemovePolygon(LwPolygonHandle polygon)
{
    if (!m_table) DropUndoSteps();
    Order();
    auto it = std::find(m_order.begin(), m_order.end(), polygon);
    if (it == m_order.end()) return;
    m_order.erase(it);
    // The record must be off the list before it reaches m_free, as NewPolygon may hand it out
    // again and append it a second time.
    polygon->listed = false;
    FreeRecord(polygon);
}

// Searches only the first polyValueCount slots; those behind are spares with old contents. The
// pointer answered holds until the polygon's values are next added to or erased, since a resize or
// a swap may move them.
LwPolyValue* LwPolygonMesh::PolyValueOf(LwCorePolygon* p, const LwVertexMap* map, const LwCorePoint* point)
{
    for (int k = 0; k < p->polyValueCount; ++k) {
        LwPolyValue& v = p->polyValues[std::size_t(k)];
        if (v.map == map && v.entry.first.first == point) return &v;
    }
    return nullptr;
}

// Called when no spare slot is left, and makes at least one. A polygon with 4 corners and no slots
// gets 4; when those are full the sizes to choose from are 4 and 5, so it gets 5.
void LwPolygonMesh::GrowPolyValues(LwCorePolygon* p)
{
    // A spare slot for every corner at once: writers give each corner one.
    p->polyValues.resize(std::max(p->ids.size(), p->polyValues.size() + 1));
}

// The caller has to know from PolyValueOf that the polygon has no value for this map and point: a
// second entry would be counted by the map yet never found. The map's own count is raised here
// because the values live on the polygons, not in the map.
inline void LwPolygonMesh::AddPolyValue(LwCorePolygon* p, LwVertexMap* map, const LwCorePoint* point, const float* v,
                                        std::size_t n)
{
    if (std::size_t(p->polyValueCount) == p->polyValues.size()) GrowPolyValues(p);
    LwPolyValue& slot = p->polyValues[std::size_t(p->polyValueCount++)];
    slot.map = map;
    slot.entry.first = LwPolyKey(point, p);
    slot.entry.second.assign(v, v + n);
    ++map->polyValues.m_size;
}

void LwPolygonMesh::ErasePolyValue(LwCorePolygon* p, LwPolyValue* value)
{
    // The count is lowered before the swap. Afterwards value holds what was the last entry, which
    // may belong to another map.
    --value->map->polyValues.m_size;
    // The last one takes its place; the erased one's buffer stays behind for reuse.
    std::swap(*value, p->polyValues[std::size_t(--p->polyValueCount)]);
}

void LwPolygonMesh::DropPolyValues(LwCorePolygon* polygon)
{
    for (int k = 0; k < polygon->polyValueCount; ++k) --polygon->polyValues[std::size_t(k)].map->polyValues.m_size;
    polygon->polyValueCount = 0;
}

// Empties a record while keeping its buffers. The use counts are lowered while the corners are
// still there to be read, and only for a live record: one removed in an edit has its corners taken
// out by Commit.
void LwPolygonMesh::ClearRecord(LwCorePolygon* polygon)
{
    DropPolyValues(polygon);
    // The counts are unsigned, so adding the wrapped -1 subtracts one: 3 plus 4294967295 gives 2.
    if (polygon->live) Use(polygon, std::uint32_t(-1));
    polygon->live = false;
    polygon->tags.clear();
    polygon->points.clear();
    polygon->ids.clear();
}

void LwPolygonMesh::FreeRecord(LwCorePolygon* polygon)
{
    ClearRecord(polygon);
    m_free.push_back(polygon);
}

// Unlike ClearRecord, this leaves the use counts alone. Its records come from a commit or from an
// undo step, and in both cases Commit has already taken their corners out; a second subtraction
// would wrap the counts.
void LwPolygonMesh::FreeRecords(const std::vector<LwCorePolygon*>& records)
{
    for (LwCorePolygon* p : records) {
        DropPolyValues(p);
        p->live = false;
        p->tags.clear();
        p->points.clear();
        p->ids.clear();
        m_free.push_back(p);
    }
}

// Holds checks the bare address before the cast record is read, so the order of the two tests
// matters: a pointer that is no record of this mesh is never dereferenced.
bool LwPolygonMesh::IsLivePolygon(const void* id) const
{
    return m_polygonRecords.Holds(id) && static_cast<const LwCorePolygon*>(id)->live;
}

// A text of exactly kMaxTagLength is still taken. A refusal leaves the former text in place. This
// write is not journalled; EdPolSetTag is the one an edit can take back.
bool LwPolygonMesh::SetTag(LwPolygonHandle polygon, std::uint32_t id, const std::string& text)
{
    if (!polygon || !polygon->live || text.size() > kMaxTagLength) return false;
    polygon->tags[id] = text;
    return true;
}

void LwPolygonMesh::RemoveTag(LwPolygonHandle polygon, std::uint32_t id)
{
    if (polygon) polygon->tags.erase(id);
}

void LwPolygonMesh::SetPolygonPoints(LwPolygonHandle polygon, const std::vector<int>& points)
{
    if (!polygon || !polygon->live) return;
    for (int i : points)
        if (i < 0 || i >= PointCount()) return;
    // The old corners leave the counts before points is overwritten, as Use reads them from the
    // polygon. All new indices were checked above, so a refused call changes neither counts nor
    // corners.
    Use(polygon, std::uint32_t(-1));
    polygon->points = points;
    polygon->ids.clear();
    for (int i : points) polygon->ids.push_back(m_points[std::size_t(i)]);
    CountUses();
    Use(polygon, 1);
}

void LwPolygonMesh::SetPolygonLayer(LwPolygonHandle polygon, int layer)
{
    if (polygon && polygon->live) polygon->layer = layer;
}

void LwPolygonMesh::SetPolygonFlags(LwPolygonHandle polygon, int flags)
{
    if (polygon && polygon->live) polygon->flags = flags;
}

void LwPolygonMesh::SetPolygonSurface(LwPolygonHandle polygon, const std::string& name)
{
    if (!polygon || !polygon->live) return;
    polygon->surface = Surface(name);
    // Tells Rollback that a polygon may hold a surface the journal knows nothing of. Without it,
    // DropMade would destroy the surfaces made since the begin without looking, and this polygon
    // could be left pointing at one of them.
    m_surfaceSetUnjournalled = true;
}

// Answers a copy in creation order, so the caller can walk it while the mesh's own list changes.
std::vector<LwPolygonHandle> LwPolygonMesh::Polygons(std::uint32_t type) const
{
    std::vector<LwPolygonHandle> out;
    for (LwCorePolygon* p : Order())
        if (p->type == type) out.push_back(p);
    return out;
}

LwSurface* LwPolygonMesh::FindSurface(const char* name) const
{
    return name ? FindSurface(name, std::strlen(name)) : nullptr;
}

// Compares the length first, then the bytes, so a shared beginning is no match. The oldest of
// equal names wins.
LwSurface* LwPolygonMesh::FindSurface(const char* name, std::size_t n) const
{
    for (const auto& s : m_surfaces)
        if (s->name.size() == n && std::memcmp(s->name.data(), name, n) == 0) return s.get();
    return nullptr;
}

LwSurface* LwPolygonMesh::Surface(const std::string& name)
{
    if (LwSurface* s = FindSurface(name.data(), name.size())) return s;
    // Each surface has its own allocation, so the raw pointers that polygons hold stay good when
    // the vector grows.
    m_surfaces.push_back(std::make_unique<LwSurface>());
    LwSurface* s = m_surfaces.back().get();
    s->name = name;
    for (int k = 0; k < 3; ++k) s->color[k] = m_defaultColor[k];
    return s;
}

void LwPolygonMesh::SetSurfaceColor(const std::string& name, double r, double g, double b)
{
    LwSurface* s = Surface(name);
    s->ownColor = true;
    s->color[0] = r;
    s->color[1] = g;
    s->color[2] = b;
}

// Appends without looking for an existing map of the same type and name. FindVertexMap answers the
// first match, so a duplicate added here stays hidden behind the older one.
LwVertexMap* LwPolygonMesh::AddVertexMap(std::uint32_t type, const std::string& name, int dim)
{
    m_maps.push_back(std::make_unique<LwVertexMap>());
    LwVertexMap* m = m_maps.back().get();
    m->type = type;
    m->name = name;
    m->dim = dim;
    // The per-polygon values sit on the polygon records, so the map's polyValues needs both the
    // map it stands for and the records to look through.
    m->polyValues.m_map = m;
    m->polyValues.m_records = &m_polygonRecords;
    return m;
}

// The vector's length is not held against the map's dimension: CopyValue cuts or pads it when it
// is read. A null map or unknown point is ignored.
void LwPolygonMesh::SetValue(LwVertexMap* map, int point, const std::vector<float>& value)
{
    if (!map || !Point(point)) return;
    auto it = map->values.find(Point(point));
    if (it != map->values.end()) it->second = value;
    else map->values.Insert(Point(point), value.data(), value.size());
}

void LwPolygonMesh::SetPolyValue(LwVertexMap* map, int point, LwPolygonHandle polygon, const std::vector<float>& value)
{
    if (!map || !Point(point) || !polygon || !polygon->live) return;
    if (LwPolyValue* v = PolyValueOf(polygon, map, Point(point))) v->entry.second = value;
    else AddPolyValue(polygon, map, Point(point), value.data(), value.size());
}

LwVertexMap* LwPolygonMesh::FindVertexMap(std::uint32_t type, const char* name) const
{
    if (!name) return nullptr;
    for (const auto& m : m_maps)
        if (m->type == type && m->name == name) return m.get();
    return nullptr;
}

// Layers are numbered from 1 here, while FillPoint and FillPolygon report them from 0. An unknown
// choice matches no layer.
bool LwPolygonMesh::InLayers(int layer, int choice) const
{
    switch (choice) {
        case kLwLayerPrimary:
            return layer == primaryLayer;
        case kLwLayerForeground:
            return std::find(foreground.begin(), foreground.end(), layer) != foreground.end();
        case kLwLayerAll:
            return true;
        default:
            return false;
    }
}

int LwPolygonMesh::PointCountOf(void*, LwPolygonHandle polygon)
{
    return polygon ? static_cast<int>(polygon->points.size()) : 0;
}

// The id given out is the address of the point's record, which PositionOf casts back. An index
// outside the polygon answers null, and PositionOf turns a null point into the origin.
LwPolygonPoint LwPolygonMesh::PointOf(void* data, LwPolygonHandle polygon, int index)
{
    auto* self = static_cast<LwPolygonMesh*>(data);
    if (!polygon || index < 0 || index >= static_cast<int>(polygon->points.size())) return nullptr;
    return self->m_points[static_cast<std::size_t>(polygon->points[static_cast<std::size_t>(index)])];
}

void LwPolygonMesh::PositionOf(void*, LwPolygonPoint point, float xyz[3])
{
    const LwCorePoint* p = static_cast<const LwCorePoint*>(point);
    for (int k = 0; k < 3; ++k) xyz[k] = p ? static_cast<float>(p->xyz[k]) : 0.0f;
}

// The text belongs to the polygon, so the pointer holds only until that tag is changed or erased.
const char* LwPolygonMesh::TagOf(void*, LwPolygonHandle polygon, std::uint32_t id)
{
    if (!polygon) return nullptr;
    auto it = polygon->tags.find(id);
    return it == polygon->tags.end() ? nullptr : it->second.c_str();
}

// ---- the mesh-edit table ----

LwMeshEditOp LwPolygonMesh::EditTable()
{
    // The entries are filled by position and must follow the order of the struct's members. The
    // first is the state each function gets back as its first argument; FinishTable nulls it in
    // the edit's table, so calls through a finished table reach the null checks and do nothing.
    return LwMeshEditOp{this,         &EdAddPoint,  &EdAddCurve,   &EdPointCount, &EdPolyCount,
                        &EdPointScan, &EdPolyScan,  &EdPointInfo,  &EdPolyInfo,   &EdPolyTag,
                        &EdPointVSet, &EdPointVGet, &EdPointVPGet, &EdPolSelect,  &EdPntMove,
                        &EdPolSetTag, &EdAddFace,   &EdAddPoly,    &EdRemPoint,   &EdRemPoly,
                        &EdPolSurf,   &EdPntVMap,   &EdPntVPMap,   &EdDone,       &EdPntSelect};
}

namespace {
LwPolygonMesh* Self(void* state) { return static_cast<LwPolygonMesh*>(state); }
}  // namespace

inline LwCorePoint* LwPolygonMesh::EditAddPoint(const double xyz[3])
{
    LwCorePoint* p = MakePoint(xyz, primaryLayer);
    // Its undo takes the edit's points back by count, last first, unjournalled.
    if (m_table) {
        // The stamp marks the point as this edit's own. Later writes to it need no journal entry,
        // because a rollback takes the whole point away.
        p->madeBy = m_editSerial;
        ++m_pointsAdded;
    }
    return p;
}

// Runs within a backward replay, so a later removal of this polygon has been undone and the record
// is live again. ClearRecord can then take its corners out of the use counts and its values out of
// the maps' counts.
void LwPolygonMesh::UndoAdd(const Undo& u)
{
    LwCorePolygon* p = static_cast<LwCorePolygon*>(u.record);
    // Whatever was added after it is gone already: listed, it is the last of the list; else a
    // rollback of its removal put it on the relist.
    if (p->listed && !m_order.empty() && m_order.back() == p) {
        m_order.pop_back();
    } else {
        auto it = std::find(m_relist.rbegin(), m_relist.rend(), p);
        assert(it != m_relist.rend());
        // A reverse iterator's base() lies one element behind the one it names, so the next one's
        // base() is the forward iterator to the same element.
        if (it != m_relist.rend()) m_relist.erase(std::next(it).base());
    }
    p->listed = false;
    ClearRecord(p);
    // The record goes back where it came from. As adds are undone last first, a reused one returns
    // to the end of the free list it was taken from, and a fresh one is the last record made,
    // which is what PopLast removes.
    if (u.flag) m_free.push_back(p);
    else m_polygonRecords.PopLast();
}

LwPntID LwPolygonMesh::EdAddPoint(void* state, double* xyz)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !xyz) return nullptr;
    if (m->refuseAddPoints) {
        m->editLog.push_back("addPoint refused");
        return nullptr;
    }
    return m->EditAddPoint(xyz);
}

// Shared by the three add functions of the table. The ids are turned into indices in m_scratch
// first, and nothing in the mesh changes until all are known, so a refusal only writes to the log.
// Fewer than one point is refused here, though AddPolygonOn accepts an empty list.
inline LwCorePolygon* LwPolygonMesh::EditAddPolygon(std::uint32_t type, int numPnt, const LwPntID* pnts,
                                                    const char* what, bool refused)
{
    if (refused) return RefuseAdd(what, "the switch is set");
    if (numPnt < 1 || !pnts) return RefuseAdd(what, "no points");
    const std::size_t n = std::size_t(numPnt);
    if (m_scratch.size() < n) m_scratch.resize(n);
    int* points = m_scratch.data();
    for (std::size_t i = 0; i < n; ++i) {
        const int at = PointIndexOf(pnts[i]);
        if (at < 0) return RefuseAdd(what, "an unknown point");
        // A point removed in this edit stays when this polygon survives the commit.
        points[i] = at;
    }
    if (!m_table && !m_steps.empty()) DropUndoSteps();
    // Read before NewPolygon, which may take the last entry off the free list. UndoAdd needs the
    // answer to know where the record goes back.
    const bool reused = !m_free.empty();
    // Each id checked once above: the ids are the records at those indices. On the primary layer.
    LwCorePolygon* p = NewPolygon(type, primaryLayer);
    // Copied one by one into room made once: a few corners cost less than a block copy's call.
    if (p->points.capacity() < n) p->points.reserve(n);
    if (p->ids.capacity() < n) p->ids.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        p->points.push_back(points[i]);
        p->ids.push_back(pnts[i]);
    }
    CountUses();
    // The pointer is taken after CountUses, which may resize the array.
    std::uint32_t* uses = m_pointUses.data();
    for (std::size_t i = 0; i < n; ++i) ++uses[points[i]];
    if (m_table) p->madeBy = m_editSerial;
    Journal(Undo::AddedPolygon, reused, 0, p);
    return p;
}

LwCorePolygon* LwPolygonMesh::RefuseAdd(const char* what, const char* why)
{
    editLog.push_back(std::string(what) + " refused: " + why);
    return nullptr;
}

LwPolID LwPolygonMesh::EdAddCurve(void* state, const char* surf, int numPnt, const LwPntID* pnts, int flags)
{
    LwPolygonMesh* m = Self(state);
    LwCorePolygon* p = m ? m->EditAddPolygon(0x43555256, numPnt, pnts, "addCurve", m->refuseAddPolys) : nullptr;
    if (!p) return nullptr;
    // Without a name a curve keeps the null surface NewPolygon gave it; the default surface is for
    // faces and other polygons.
    if (surf) p->surface = m->Surface(surf);
    p->curveFlags = flags;
    return p;
}

// The name has three meanings: null asks for the default surface, an empty text for no surface,
// and any other text for the surface of that name, made when it is not known yet.
LwPolID LwPolygonMesh::EdAddFace(void* state, const char* surf, int numPnt, const LwPntID* pnts)
{
    LwPolygonMesh* m = Self(state);
    LwCorePolygon* p = m ? m->EditAddPolygon(0x46414345, numPnt, pnts, "addFace", m->refuseAddFaces) : nullptr;
    if (!p) return nullptr;
    if (!surf) p->surface = m->Surface(m->defaultSurface);
    else if (!*surf) p->surface = nullptr;
    else if (LwSurface* known = m->FindSurface(surf)) p->surface = known;  // no text made for a known name
    else p->surface = m->Surface(surf);
    return p;
}

// A template that is not a live polygon refuses the call before anything is made. With one, the
// new polygon takes its tags, and its surface too when surf is null; a given surf wins, and an
// empty text means no surface.
LwPolID LwPolygonMesh::EdAddPoly(void* state, std::uint32_t type, LwPolID templ, const char* surf, int numPnt,
                                 const LwPntID* pnts)
{
    LwPolygonMesh* m = Self(state);
    if (!m) return nullptr;
    const LwCorePolygon* t = templ && m->IsLivePolygon(templ) ? static_cast<const LwCorePolygon*>(templ) : nullptr;
    if (templ && !t) {
        m->editLog.push_back("addPoly refused: an unknown template");
        return nullptr;
    }
    LwCorePolygon* p = m->EditAddPolygon(type, numPnt, pnts, "addPoly", m->refuseAddPolys);
    if (!p) return nullptr;
    // The template's record is live and therefore not on the free list, so NewPolygon cannot have
    // reused it and its tags are still there to copy.
    if (t) p->tags = t->tags;
    if (surf) p->surface = *surf ? m->Surface(surf) : nullptr;
    else p->surface = t ? t->surface : m->Surface(m->defaultSurface);
    return p;
}

// Only notes the wish; Commit decides. Answering 1 therefore does not mean the point goes: if a
// surviving polygon uses it at the commit, it stays and the log says so.
int LwPolygonMesh::EdRemPoint(void* state, LwPntID pnt)
{
    LwPolygonMesh* m = Self(state);
    const int at = m ? m->PointIndexOf(pnt) : -1;
    if (at < 0) return 0;
    // Marked by index: the record is not read.
    unsigned char& mark = m->m_pointState[std::size_t(at)];
    // A second removal of the same point answers 1 without another entry, so Commit meets each
    // index once.
    if (mark & kPointPending) return 1;
    mark |= kPointPending;
    m->m_pendingPoints.push_back(at);
    if (!m->InTransaction()) m->Commit();
    return 1;
}

// Inside an edit the record keeps its corners, tags and values and merely stops being live, so
// undoing the removal needs no copies. It stays off the free list until then, or an add in the
// same edit could overwrite it.
int LwPolygonMesh::EdRemPoly(void* state, LwPolID pol)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->IsLivePolygon(pol)) return 0;
    LwCorePolygon* p = static_cast<LwCorePolygon*>(pol);
    if (!m->InTransaction()) {
        m->RemovePolygon(p);
        return 1;
    }
    // Listed until the list is next read: removing many polygons in one edit stays linear. Its
    // corners stay counted until the commit.
    p->live = false;
    ++m->m_unlisted;
    m->m_pendingFree.push_back(p);
    m->Journal(Undo::PolygonRemoved, false, 0, p);
    return 1;
}

int LwPolygonMesh::EdPolSurf(void* state, LwPolID pol, const char* surf)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->IsLivePolygon(pol)) return 0;
    LwCorePolygon* p = static_cast<LwCorePolygon*>(pol);
    LwSurface* old = p->surface;
    p->surface = surf ? m->Surface(surf) : nullptr;
    // The former surface was read before the write. A polygon made in this edit needs no entry,
    // since a rollback removes it whole.
    if (!m->MadeInEdit(p)) m->Journal(Undo::PolygonSurface, false, 0, p, old);
    return 1;
}

// Finds or makes the map an edit writes to, trying the last one written first, because writers
// tend to fill one map point by point. The dimension only takes effect when the map is made; an
// existing map keeps its own.
inline LwVertexMap* LwPolygonMesh::EditMap(std::uint32_t type, const char* name, int dim)
{
    if (!name || dim < 1) return nullptr;
    // Maps are only appended, never renamed: the one found stays the first match. It was found by
    // a C text, so its name has no NUL inside and strcmp compares it exactly.
    LwVertexMap* map = m_writtenMap;
    if (map && map->type == type && std::strcmp(map->name.c_str(), name) == 0) return map;
    return FindEditMap(type, name, dim);
}

LwVertexMap* LwPolygonMesh::FindEditMap(std::uint32_t type, const char* name, int dim)
{
    LwVertexMap* map = FindVertexMap(type, name);
    if (!map) map = AddVertexMap(type, name, dim);
    m_writtenMap = map;
    return map;
}

// A null val means erase. A found value is overwritten or erased, a missing one inserted or left
// missing. Otherwise val must hold dim floats.
void LwPolygonMesh::WriteValue(LwVertexMap* map, const LwCorePoint* p, int dim, const float* val)
{
    // One lookup; the edit's journal restores the value found (or its absence).
    auto it = map->values.find(p);
    std::vector<float>* atPoint = it != map->values.end() ? &it->second : nullptr;
    if (m_table && !MadeInEdit(p)) {
        // The old floats go to a shared pool and the entry keeps their offset and count, since a
        // pointer would go stale when the pool grows. With 10 floats in the pool and an old value
        // of 2, at is 10, word is 2 and the pool ends at 12. The flag says whether there was a
        // value at all.
        Undo u{Undo::Value, atPoint != nullptr, 0, const_cast<LwCorePoint*>(p), map, nullptr, m_pools.floats.size()};
        if (atPoint) {
            u.word = std::uint32_t(atPoint->size());
            m_pools.floats.insert(m_pools.floats.end(), atPoint->begin(), atPoint->end());
        }
        m_undo.push_back(u);
    }
    if (atPoint && val) atPoint->assign(val, val + dim);
    else if (atPoint) map->values.erase(it);
    else if (val) map->values.Insert(p, val, std::size_t(dim));
}

inline void LwPolygonMesh::WritePolyValue(LwVertexMap* map, const LwCorePoint* p, LwCorePolygon* pol, int dim,
                                          const float* val)
{
    LwPolyValue* on = PolyValueOf(pol, map, p);
    // Journalled before the write: ErasePolyValue swaps another entry into the place on points to.
    if (m_table && !MadeInEdit(pol)) JournalPolyValue(map, p, pol, on);
    if (on && val) on->entry.second.assign(val, val + dim);
    else if (on) ErasePolyValue(pol, on);
    else if (val) AddPolyValue(pol, map, p, val, std::size_t(dim));
}

void LwPolygonMesh::JournalPolyValue(LwVertexMap* map, const LwCorePoint* p, LwCorePolygon* pol, const LwPolyValue* on)
{
    Undo u{Undo::PolyValue, on != nullptr, 0, const_cast<LwCorePoint*>(p), map, pol, m_pools.floats.size()};
    if (on) {
        u.word = std::uint32_t(on->entry.second.size());
        m_pools.floats.insert(m_pools.floats.end(), on->entry.second.begin(), on->entry.second.end());
    }
    m_undo.push_back(u);
}

int LwPolygonMesh::EdPntVMap(void* state, LwPntID pnt, std::uint32_t type, const char* name, int dim, const float* val)
{
    LwPolygonMesh* m = Self(state);
    // The ids are checked ahead of EditMap, so a call refused for its point does not leave a new
    // map behind.
    if (!m || !m->IsPoint(pnt)) return 0;
    LwVertexMap* map = m->EditMap(type, name, dim);
    if (!map) return 0;
    m->WriteValue(map, static_cast<const LwCorePoint*>(pnt), dim, val);
    return 1;
}

int LwPolygonMesh::EdPntVPMap(void* state, LwPntID pnt, LwPolID pol, std::uint32_t type, const char* name, int dim,
                              const float* val)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->IsPoint(pnt) || !m->IsLivePolygon(pol)) return 0;
    LwVertexMap* map = m->EditMap(type, name, dim);
    if (!map) return 0;
    m->WritePolyValue(map, static_cast<const LwCorePoint*>(pnt), static_cast<LwCorePolygon*>(pol), dim, val);
    return 1;
}

// Only kLwEditOk commits; any other error code takes the whole edit back.
void LwPolygonMesh::EdDone(void* state, int error, int)
{
    LwPolygonMesh* m = Self(state);
    if (!m) return;
    if (error == kLwEditOk) m->Commit();
    else m->Rollback();
}

// ---- transactions ----

void LwPolygonMesh::BeginTransaction(LwMeshEditOp* table, bool undoable)
{
    // Edits do not nest: one still open is committed, not rolled back, before the next begins.
    if (m_table) Commit();
    m_table = table;
    m_undoable = undoable;
    // A new serial makes the madeBy stamps of earlier edits stale, so their points and polygons
    // are journalled again from here on.
    ++m_editSerial;
    m_pointsAdded = 0;
    m_undo.clear();
    m_pools.Clear();
    // Surfaces and maps are only appended during an edit, so these two sizes are enough to tell
    // later which ones it made.
    m_surfacesAtBegin = m_surfaces.size();
    m_mapsAtBegin = m_maps.size();
    m_surfaceSetUnjournalled = false;
}

// Ends an edit for both Commit and Rollback, after they have dealt with its records. The pending
// polygons are merely forgotten here: by now they were freed, moved into an undo step or revived.
void LwPolygonMesh::FinishTable()
{
    if (m_table) m_table->state = nullptr;
    m_table = nullptr;
    m_undoable = false;
    m_pointsAdded = 0;
    m_undo.clear();
    m_pools.Clear();
    // Only the pending bit is cleared; the removed bit of a point that Commit took out stays.
    for (int i : m_pendingPoints) m_pointState[std::size_t(i)] &= ~kPointPending;
    m_pendingPoints.clear();
    m_pendingFree.clear();
    m_pendingListed = 0;
}

// The order of the steps carries the result. The removed polygons' corners leave the counts first,
// so that a point used only by them can go in the same edit; then the points are decided, the list
// settled, and the records freed or kept for undo.
void LwPolygonMesh::Commit()
{
    // The removed polygons' corners leave the use counts, their records and corners fetched ahead.
    const std::size_t removed = m_pendingFree.size();
    for (std::size_t k = 0; k < removed; ++k) {
        if (k + 8 < removed) FetchForWrite(m_pendingFree[k + 8]);
        // Reading points.data() needs the record itself, which was fetched four rounds earlier: at
        // k = 0 record 8 is asked for, and at k = 4 its corners.
        if (k + 4 < removed) FetchForWrite(m_pendingFree[k + 4]->points.data());
        Use(m_pendingFree[k], std::uint32_t(-1));
    }
    std::vector<LwCorePoint*> removedPoints;
    bool pointsRemoved = false;
    if (!m_pendingPoints.empty()) {
        for (int i : m_pendingPoints) {
            // A live polygon still uses it.
            if (std::size_t(i) < m_pointUses.size() && m_pointUses[std::size_t(i)] > 0) {
                editLog.Ignored(i);
                continue;
            }
            LwCorePoint* p = m_points[std::size_t(i)];
            SetRemoved(p, true);
            pointsRemoved = true;
            // An undo step gets the point's values back with it.
            for (auto& map : m_maps) {
                // Erasing through WriteValue journals the old value. It works only because m_table
                // is still set and m_undo has not yet been moved into the step.
                if (m_undoable) WriteValue(map.get(), p, map->dim, nullptr);
                else map->values.erase(p);
            }
            if (m_undoable) removedPoints.push_back(p);
        }
    }
    // The removed records must leave the list before they are freed. A freed one still listed
    // could be reused by NewPolygon and then stand on the list twice.
    Order();
    if (m_undoable) {
        // The pool keeps old strings past textCount for reuse by KeepText. They are cut off here
        // so that a step does not hold on to them.
        m_pools.texts.resize(m_pools.textCount);
        // The removed records now belong to the step and stay off the free list until
        // DropUndoSteps, so their contents are intact when UndoStep revives them.
        m_steps.push_back(Step{std::move(m_undo), std::move(m_pools), std::move(m_pendingFree),
                               std::move(removedPoints), m_surfacesAtBegin, m_mapsAtBegin, m_pointsAdded});
        m_undo.clear();
        // Moving the pools only copies the plain textCount, so a fresh value is needed to bring it
        // back to zero beside the emptied vector.
        m_pools = Pools{};
        m_pendingFree.clear();
        m_pendingListed = 0;
    } else {
        FreeRecords(m_pendingFree);
        // A change that keeps no undo drops the steps before it: they take back by count from the
        // end, and a polygon they bring back may use a point removed here.
        if (!m_undo.empty() || m_pointsAdded > 0 || pointsRemoved) DropUndoSteps();
    }
    FinishTable();
    assert(Check());
}

// Stops at the first broken rule and puts its text in why, if given. It calls Order, so it also
// settles the list: in builds with assertions each finished edit leaves the list settled, in
// others that waits for the next reader.
bool LwPolygonMesh::Check(std::string* why) const
{
    const auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (!m_pointRecords.Holds(m_points[i]) || m_points[i]->index != int(i) ||
            m_pointRecords.IndexOf(m_points[i]) != i)
            return fail("a point record is not at its index");
    if (m_pointState.size() != m_points.size()) return fail("the removal marks miscount the points");
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (bool(m_pointState[i] & kPointRemoved) != m_points[i]->removed)
            return fail("a point's removal mark is stale");
    std::unordered_set<const LwCorePolygon*> seen;
    // The uses are counted anew from the corners and compared below with the running counts. A
    // point with no place in m_pointUses yet counts as zero.
    std::vector<std::uint32_t> uses(m_points.size(), 0);
    const LwCorePolygon* prev = nullptr;
    for (const LwCorePolygon* p : Order()) {
        if (!m_polygonRecords.Holds(p) || !p->live) return fail("a listed polygon is not a live record");
        if (prev && prev->seq >= p->seq) return fail("the polygons are not listed in creation order");
        prev = p;
        if (!seen.insert(p).second) return fail("a polygon is listed twice");
        if (p->points.size() != p->ids.size()) return fail("a polygon's ids and indices differ in count");
        for (std::size_t k = 0; k < p->points.size(); ++k) {
            const LwCorePoint* pt = Point(p->points[k]);
            if (!pt || pt != p->ids[k]) return fail("a polygon's id is not the point at its index");
            if (pt->removed) return fail("a polygon uses a removed point");
            ++uses[std::size_t(p->points[k])];
        }
    }
    // Inside an edit the polygons it removed still count.
    if (m_table)
        for (const LwCorePolygon* p : m_pendingFree)
            for (int i : p->points)
                if (i >= 0 && std::size_t(i) < uses.size()) ++uses[std::size_t(i)];
    for (std::size_t i = 0; i < uses.size(); ++i)
        if (uses[i] != (i < m_pointUses.size() ? m_pointUses[i] : 0))
            return fail("a point's use count is not its live polygons' corners");
    for (std::size_t i = uses.size(); i < m_pointUses.size(); ++i)
        if (m_pointUses[i] != 0) return fail("a place past the points has a use count");
    for (const LwCorePolygon* p : m_free)
        if (p->live || seen.count(p) || p->polyValueCount) return fail("a freed record is live");
    // Every per-polygon value on its own record, counted by its map.
    std::unordered_map<const LwVertexMap*, std::size_t> counted;
    for (const auto& map : m_maps) counted[map.get()] = 0;
    // Goes over every record and not just the listed ones, because polygons held by undo steps
    // keep their values and their maps still count them.
    for (std::size_t i = 0; i < m_polygonRecords.Count(); ++i) {
        const LwCorePolygon& p = m_polygonRecords.At(i);
        for (int k = 0; k < p.polyValueCount; ++k) {
            const LwPolyValue& v = p.polyValues[std::size_t(k)];
            auto c = counted.find(v.map);
            if (c == counted.end() || v.entry.first.second != &p) return fail("a per-polygon value is astray");
            ++c->second;
        }
    }
    for (const auto& map : m_maps)
        if (counted[map.get()] != map->polyValues.size()) return fail("a map miscounts its per-polygon values");
    if (m_writtenMap && (counted.count(m_writtenMap) == 0 ||
                         FindVertexMap(m_writtenMap->type, m_writtenMap->name.c_str()) != m_writtenMap))
        return fail("the map last written is not the first of its name");
    if (!m_table && (!m_undo.empty() || !m_pendingPoints.empty() || !m_pendingFree.empty()))
        return fail("an edit's state outlives it");
    if (!m_table)
        for (unsigned char state : m_pointState)
            if (state & kPointPending) return fail("a point's removal mark outlives its edit");
    for (const Step& step : m_steps)
        for (const LwCorePolygon* p : step.removed)
            if (p->live) return fail("a record an undo step holds is live");
    return true;
}

// Answers the index of the slot. A slot left from an earlier edit is assigned over, which reuses
// the string's buffer.
std::size_t LwPolygonMesh::KeepText(const std::string& text)
{
    if (m_pools.textCount == m_pools.texts.size()) m_pools.texts.push_back(text);
    else m_pools.texts[m_pools.textCount] = text;
    return m_pools.textCount++;
}

// Takes back one change and relies on everything after it being undone already. It writes straight
// to the records without journalling, so a replay adds nothing to any journal.
void LwPolygonMesh::UndoOne(const Undo& u, Pools& pools)
{
    switch (u.kind) {
        case Undo::AddedPolygon:
            UndoAdd(u);
            return;
        case Undo::PointFlags:
            static_cast<LwCorePoint*>(u.record)->flags = int(u.word);
            return;
        case Undo::PolygonFlags:
            static_cast<LwCorePolygon*>(u.record)->flags = int(u.word);
            return;
        case Undo::PointMove:
            for (std::size_t k = 0; k < 3; ++k) static_cast<LwCorePoint*>(u.record)->xyz[k] = pools.xyz[u.at + k];
            return;
        case Undo::PolygonSurface:
            static_cast<LwCorePolygon*>(u.record)->surface = static_cast<LwSurface*>(u.other);
            return;
        case Undo::PolygonRemoved: {
            auto* p = static_cast<LwCorePolygon*>(u.record);
            // Each removal pushed one record, so in a backward replay the record being revived is
            // the last pending one.
            m_pendingFree.pop_back();
            m_pendingListed = std::min(m_pendingListed, m_pendingFree.size());
            p->live = true;
            // Still listed means that nobody has read the list since the removal: being live again
            // is enough, and one removed polygon fewer waits to be dropped.
            if (p->listed) {
                --m_unlisted;
                return;
            }
            if (m_relist.empty()) m_relistDown = m_relistUp = true;
            // The two flags track whether the relist is purely falling or rising by seq. Numbers
            // 9, 7, 4 leave only the falling flag, and Order just reverses them; 9, 4, 7 clear
            // both, and Order has to look and sort.
            m_relistDown = m_relistDown && (m_relist.empty() || p->seq < m_relistSeq);
            m_relistUp = m_relistUp && (m_relist.empty() || p->seq > m_relistSeq);
            m_relistSeq = p->seq;
            m_relist.push_back(p);
            p->listed = true;
            return;
        }
        case Undo::Tag: {
            auto* p = static_cast<LwCorePolygon*>(u.record);
            // The swap hands the old text back without copying; what lands in the pool is the
            // newer text, which is no longer needed.
            if (u.flag) std::swap(p->tags[u.word], pools.texts[u.at]);
            else p->tags.erase(u.word);
            return;
        }
        case Undo::Value:
        case Undo::PolyValue:
            break;
    }
    auto* map = static_cast<LwVertexMap*>(u.other);
    // For an entry whose flag is false there was no old value; the pointer is then not read.
    const float* old = pools.floats.data() + u.at;
    const auto* point = static_cast<const LwCorePoint*>(u.record);
    if (u.kind == Undo::Value) {
        auto it = map->values.find(point);
        if (!u.flag) {
            if (it != map->values.end()) map->values.erase(it);
        } else if (it != map->values.end()) {
            it->second.assign(old, old + u.word);
        } else {
            map->values.Insert(point, old, u.word);
        }
        return;
    }
    auto* polygon = static_cast<LwCorePolygon*>(u.polygon);
    LwPolyValue* v = PolyValueOf(polygon, map, point);
    if (!u.flag) {
        if (v) ErasePolyValue(polygon, v);
    } else if (v) {
        v->entry.second.assign(old, old + u.word);
    } else {
        AddPolyValue(polygon, map, point, old, u.word);
    }
}

// Needs the polygons that use these points to be gone, so it runs after the journal is undone.
// With 12 points and a count of 2, the values of 11 and then 10 are erased and 10 points remain. A
// count above the number of points is cut to it.
void LwPolygonMesh::PopPoints(std::size_t count)
{
    const std::size_t n = m_points.size();
    if (count > n) count = n;
    // Their values go last first, then the points all at once.
    for (std::size_t k = 0; k < count && !m_maps.empty(); ++k)
        for (auto& map : m_maps) map->values.erase(m_points[n - 1 - k]);
    m_points.resize(n - count);
    m_pointState.resize(n - count);
    m_pointRecords.PopLast(count);
}

// Backwards, because one thing may be journalled several times. A point moved from x = 1 to 2 and
// then to 3 has the entries 1 and 2; undone last first, it passes 2 and ends at 1.
void LwPolygonMesh::UndoAll(std::vector<Undo>& undo, Pools& pools)
{
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) UndoOne(*it, pools);
}

// The points marked for removal need no undoing, since only Commit removes them; FinishTable
// clears their marks.
void LwPolygonMesh::Rollback()
{
    UndoAll(m_undo, m_pools);
    PopPoints(m_pointsAdded);
    // Surfaces and maps the edit made go with it, unless something outside the edit uses them:
    // with the journal undone, the polygons' surfaces are as at the begin unless one was set
    // outside it.
    DropMade(m_surfacesAtBegin, m_mapsAtBegin, m_surfaceSetUnjournalled);
    FinishTable();
    assert(Check());
}

// Drops the surfaces and the maps from the given sizes on, each group all or nothing: one new
// surface still in use keeps every new surface, and one value on a new map keeps every new map.
// When the last flag is false, the caller vouches that no polygon holds a new surface.
void LwPolygonMesh::DropMade(std::size_t surfacesAtBegin, std::size_t mapsAtBegin, bool surfacesMayBeUsed)
{
    if (m_surfaces.size() > surfacesAtBegin && !surfacesMayBeUsed) {
        m_surfaces.resize(surfacesAtBegin);
    } else if (m_surfaces.size() > surfacesAtBegin) {
        // From the newest polygon back: a new surface is mostly on the polygons added last.
        bool surfaceUsed = false;
        const std::vector<LwCorePolygon*>& order = Order();
        for (auto it = order.rbegin(); it != order.rend() && !surfaceUsed; ++it)
            for (std::size_t k = surfacesAtBegin; k < m_surfaces.size() && !surfaceUsed; ++k)
                surfaceUsed = (*it)->surface == m_surfaces[k].get();
        if (!surfaceUsed) m_surfaces.resize(surfacesAtBegin);
    }
    bool mapUsed = false;
    for (std::size_t k = mapsAtBegin; k < m_maps.size(); ++k)
        mapUsed = mapUsed || !m_maps[k]->values.empty() || !m_maps[k]->polyValues.empty();
    if (!mapUsed && m_maps.size() > mapsAtBegin) {
        for (std::size_t k = mapsAtBegin; k < m_maps.size(); ++k)
            if (m_selectedMap == m_maps[k].get()) m_selectedMap = nullptr;
        // This pointer is only a shortcut, so it is reset without asking whether its map goes.
        // FindEditMap sets it again at the next write.
        m_writtenMap = nullptr;
        m_maps.resize(mapsAtBegin);
    }
}

// Takes back the newest committed step, and refuses while an edit is open or when none is kept.
// The step is moved off the stack first.
bool LwPolygonMesh::UndoStep()
{
    if (m_table || m_steps.empty()) return false;
    Step step = std::move(m_steps.back());
    m_steps.pop_back();
    for (LwCorePoint* p : step.removedPoints) SetRemoved(p, false);
    // Every record the step removed comes back live.
    CountUses();
    // Commit took these corners out of the counts. They must be back before the replay: a polygon
    // both made and removed in the step is cleared by UndoAdd, which subtracts its corners once
    // more.
    for (const LwCorePolygon* p : step.removed) Use(p, 1);
    // The removals' closures take their records off the pending list, last first.
    m_pendingFree = std::move(step.removed);
    m_pendingListed = 0;
    UndoAll(step.undo, step.pools);
    PopPoints(step.pointsAdded);
    m_pendingFree.clear();
    m_pendingListed = 0;
    // The replay writes to maps the step may have made, so they are dropped only after it.
    // Surfaces may have been set directly since the commit, hence the search for users is always
    // asked for.
    DropMade(step.surfacesAtBegin, step.mapsAtBegin, true);
    assert(Check());
    return true;
}

// The records the steps held become free for reuse here; until then no new polygon could take
// them.
void LwPolygonMesh::DropUndoSteps()
{
    for (const Step& step : m_steps) FreeRecords(step.removed);
    m_steps.clear();
}

int LwPolygonMesh::EdPointCount(void* state, int layers, int mode)
{
    LwPolygonMesh* m = Self(state);
    if (!m) return 0;
    int n = 0;
    for (const LwCorePoint* p : m->m_points)
        if (!p->removed && m->InLayers(p->layer, layers) && (mode != kLwCountSelected || (p->flags & kLwFlagSelected)))
            ++n;
    // countSkew shifts the answer away from the true count on demand, never below zero: 3 points
    // with a skew of -5 answer 0.
    return std::max(0, n + m->countSkew);
}

int LwPolygonMesh::EdPolyCount(void* state, int layers, int mode)
{
    LwPolygonMesh* m = Self(state);
    if (!m) return 0;
    int n = 0;
    for (const LwCorePolygon* p : m->Order())
        if (m->InLayers(p->layer, layers) && (mode != kLwCountSelected || (p->flags & kLwFlagSelected))) ++n;
    return std::max(0, n + m->countSkew);
}

void LwPolygonMesh::FillPoint(const LwCorePoint* p, LwPointInfo& info) const
{
    info.pnt = const_cast<LwCorePoint*>(p);
    // The mesh's layer 1 is reported as 0.
    info.layer = p->layer - 1;
    info.flags = p->flags;
    for (int k = 0; k < 3; ++k) info.position[k] = p->xyz[k];
}

void LwPolygonMesh::FillPolygon(const LwCorePolygon* p, LwPolygonInfo& info) const
{
    info.pol = const_cast<LwCorePolygon*>(p);
    info.layer = p->layer - 1;
    info.flags = p->flags;
    info.numPnts = static_cast<int>(p->ids.size());
    // Points into the polygon's own array, and the surface text into the surface's name, so the
    // filled record is good only while the polygon and its surface stay as they are.
    info.points = p->ids.data();
    info.surface = p->surface ? p->surface->name.c_str() : nullptr;
    info.type = p->type;
}

// A nonzero answer from the callback ends the scan and becomes the result. One info record is
// refilled for each point, so a callback copies what it wants to keep. The loop runs over m_points
// itself, so the callback must not add points.
int LwPolygonMesh::EdPointScan(void* state, LwPointScanFunc func, void* data, int layers)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !func) return 0;
    ++m->pointScans;
    LwPointInfo info{};
    for (const LwCorePoint* p : m->m_points) {
        if (p->removed || !m->InLayers(p->layer, layers)) continue;
        m->FillPoint(p, info);
        if (const int r = func(data, &info)) return r;
    }
    return 0;
}

// As with points, nonzero stops the scan. The loop walks the mesh's own list, so the callback must
// not add polygons or cause the list to be settled again.
int LwPolygonMesh::EdPolyScan(void* state, LwPolyScanFunc func, void* data, int layers)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !func) return 0;
    ++m->polyScans;
    LwPolygonInfo info{};
    for (const LwCorePolygon* p : m->Order()) {
        if (!m->InLayers(p->layer, layers)) continue;
        m->FillPolygon(p, info);
        if (const int r = func(data, &info)) return r;
    }
    return 0;
}

// The answer is a single record kept in the mesh and overwritten by the next call, so two points
// cannot be compared through two pointers.
const LwPointInfo* LwPolygonMesh::EdPointInfo(void* state, LwPntID pnt)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->IsPoint(pnt)) return nullptr;
    m->FillPoint(static_cast<const LwCorePoint*>(pnt), m->m_pointInfo);
    return &m->m_pointInfo;
}

const LwPolygonInfo* LwPolygonMesh::EdPolyInfo(void* state, LwPolID pol)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->IsLivePolygon(pol)) return nullptr;
    m->FillPolygon(static_cast<const LwCorePolygon*>(pol), m->m_polyInfo);
    return &m->m_polyInfo;
}

const char* LwPolygonMesh::EdPolyTag(void* state, LwPolID pol, std::uint32_t tag)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->IsLivePolygon(pol)) return nullptr;
    return TagOf(m, static_cast<LwCorePolygon*>(pol), tag);
}

// Chooses the map that the two value getters read. A map not found clears the choice, and the
// getters then answer 0.
void* LwPolygonMesh::EdPointVSet(void* state, void*, std::uint32_t type, const char* name)
{
    LwPolygonMesh* m = Self(state);
    if (!m) return nullptr;
    m->m_selectedMap = m->FindVertexMap(type, name);
    return m->m_selectedMap;
}

// Writes exactly dim floats whatever was stored: for dimension 3, a stored pair gives its two
// values and a zero, and a stored set of four loses its last.
int LwPolygonMesh::CopyValue(const LwVertexMap* map, const float* value, std::size_t n, float* val)
{
    // The map's dimension of floats, as the host writes them: the caller sizes val by it.
    for (int k = 0; k < map->dim; ++k) val[k] = std::size_t(k) < n ? value[k] : 0.0f;
    return 1;
}

int LwPolygonMesh::EdPointVGet(void* state, LwPntID pnt, float* val) { return EdPointVPGet(state, pnt, nullptr, val); }

// A null polygon asks for the point's own value. With a polygon, only its own value for that point
// counts: there is no falling back to the point, so 0 tells the caller to ask EdPointVGet.
int LwPolygonMesh::EdPointVPGet(void* state, LwPntID pnt, LwPolID pol, float* val)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->m_selectedMap || !val) return 0;
    const LwVertexMap* map = m->m_selectedMap;
    // No per-polygon values: nothing to find (the common case, asked at every corner).
    if (pol && map->polyValues.empty()) return 0;
    const int at = m->PointIndexOf(pnt);
    if (at < 0) return 0;
    const LwCorePoint* p = static_cast<const LwCorePoint*>(pnt);
    if (!pol) {
        // The point's place is its index: its record is not read.
        auto it = map->values.FindAt(p, std::size_t(at));
        if (it == map->values.end()) return 0;
        return CopyValue(map, it->second.data(), it->second.size(), val);
    }
    if (!m->IsLivePolygon(pol)) return 0;
    const LwPolyValue* v = PolyValueOf(static_cast<LwCorePolygon*>(pol), map, p);
    return v ? CopyValue(map, v->entry.second.data(), v->entry.second.size(), val) : 0;
}

int LwPolygonMesh::EdPolSelect(void* state, LwPolID pol, int on)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->IsLivePolygon(pol)) return 0;
    LwCorePolygon* p = static_cast<LwCorePolygon*>(pol);
    // The whole former flag word is journalled, not just the selection bit, and UndoOne writes it
    // back as it was.
    if (!m->MadeInEdit(p)) m->Journal(Undo::PolygonFlags, false, std::uint32_t(p->flags), p);
    p->flags = on ? (p->flags | kLwFlagSelected) : (p->flags & ~kLwFlagSelected);
    return 1;
}

int LwPolygonMesh::EdPntSelect(void* state, LwPntID pnt, int on)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->IsPoint(pnt)) return 0;
    LwCorePoint* p = static_cast<LwCorePoint*>(pnt);
    if (!m->MadeInEdit(p)) m->Journal(Undo::PointFlags, false, std::uint32_t(p->flags), p);
    p->flags = on ? (p->flags | kLwFlagSelected) : (p->flags & ~kLwFlagSelected);
    return 1;
}

// A null value erases the tag and answers 1 even when there was none; that path comes before the
// refusal switch and the length limit, which apply to written texts only.
int LwPolygonMesh::EdPolSetTag(void* state, LwPolID pol, std::uint32_t tag, const char* value)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !m->IsLivePolygon(pol)) return 0;
    LwCorePolygon* p = static_cast<LwCorePolygon*>(pol);
    if (m->InTransaction() && !m->MadeInEdit(p)) {
        auto it = p->tags.find(tag);
        const bool present = it != p->tags.end();
        // Refused writes change nothing; journalling them too keeps this simple.
        m->m_undo.push_back(Undo{Undo::Tag, present, tag, p, nullptr, nullptr, present ? m->KeepText(it->second) : 0});
    }
    if (!value) {
        p->tags.erase(tag);
        return 1;
    }
    const char* why = m->refuseTagWrites ? "tag writes refused" : nullptr;
    const std::size_t length = std::strlen(value);
    if (!why && length > kMaxTagLength) why = "tag text over 255 characters";
    if (why) {
        m->editLog.push_back(std::string(why) + ": tag " + std::to_string(tag));
        return 0;
    }
    p->tags[tag].assign(value, length);
    return 1;
}

int LwPolygonMesh::EdPntMove(void* state, LwPntID pnt, const double* xyz)
{
    LwPolygonMesh* m = Self(state);
    if (!m || !xyz || !m->IsPoint(pnt)) return 0;
    LwCorePoint* p = static_cast<LwCorePoint*>(pnt);
    if (m->m_table && !m->MadeInEdit(p)) {
        // Each move adds three doubles to the pool, so the offsets run 0, 3, 6 and so on. The
        // entry is made before the position is overwritten.
        m->m_undo.push_back(Undo{Undo::PointMove, false, 0, p, nullptr, nullptr, m->m_pools.xyz.size()});
        m->m_pools.xyz.insert(m->m_pools.xyz.end(), p->xyz, p->xyz + 3);
    }
    for (int k = 0; k < 3; ++k) p->xyz[k] = xyz[k];
    return 1;
}

// ---- the driver ----

bool LwHandlerDriver::Start(LwActivateFunc activate, LwGlobalFunc global, std::string& error)
{
    // The old handler is stopped before m_funcs is cleared, as Stop still needs its destroy
    // function.
    Stop();
    m_funcs = LwInstanceFuncs{};
    LwPolygonHandlerLocal local{&m_funcs};
    if (!activate || activate(kLwPolygonHandlerVersion, global, &local, nullptr) != 0) {
        error = "the activation refused";
        return false;
    }
    // Without destroy the record could not be given back, so nothing is created unless both
    // functions are there.
    if (!m_funcs.create || !m_funcs.destroy) {
        error = "no create or destroy";
        return false;
    }
    const char* why = nullptr;
    m_record = static_cast<LwPolygonHandler*>(m_funcs.create(nullptr, nullptr, &why));
    if (!m_record) {
        error = why ? why : "create answered null";
        return false;
    }
    const char* text = m_funcs.describe ? m_funcs.describe(m_record) : nullptr;
    m_description = text ? text : "";
    // alloc is optional. Without it m_instance stays null, as Stop left it, and the handler's
    // functions are called with null.
    if (m_record->alloc) m_instance = m_record->alloc(m_mesh.Access());
    return true;
}

// The instance is freed before the record, since the free function is itself read from the record.
// Both pointers are then null, so a second call does nothing.
void LwHandlerDriver::Stop()
{
    if (m_record) {
        if (m_record->free) m_record->free(m_instance);
        m_funcs.destroy(m_record);
    }
    m_record = nullptr;
    m_instance = nullptr;
}

// Runs one frame: for every polygon of the handler's type it calls the test, the drawing and the
// mesh function in that order, skipping those the handler lacks, and then update once. The results
// of the last frame are dropped first, even when no handler is running.
void LwHandlerDriver::Redraw()
{
    m_draws.clear();
    m_meshes.clear();
    m_tests.clear();
    if (!m_record) return;
    LwPolygonTypeAccess* access = m_mesh.Access();
    const LwPtypeWireDrawAccess wire{this, &MoveTo, &LineTo};
    for (LwPolygonHandle polygon : m_mesh.Polygons(m_record->type)) {
        if (m_record->tstMesh) m_tests.push_back(m_record->tstMesh(m_instance, polygon, access));
        // The drawing callbacks get only the driver as their data, so this member tells MoveTo and
        // LineTo which polygon their records belong to. It is set only around display.
        m_drawing = polygon;
        if (m_record->display) m_record->display(m_instance, polygon, &wire, access);
        m_drawing = nullptr;
        if (m_record->genMesh) {
            // The arrays info points to are the handler's, so they are copied before its next
            // call. Two polygons of 4 points take 8 indices, and 5 points take 15 floats. A null
            // array or a count below one leaves that copy empty, while the function's result is
            // kept in either case.
            Mesh m{polygon, 0, LwGPolMeshInfo{}, {}, {}, {}};
            m.result = m_record->genMesh(m_instance, polygon, &m.info, access);
            const LwGPolMeshInfo& info = m.info;
            if (info.polygons && info.polCount > 0 && info.pntsPerPol > 0)
                m.polygons.assign(info.polygons, info.polygons + std::size_t(info.polCount) * info.pntsPerPol);
            if (info.points && info.pntCount > 0)
                m.points.assign(info.points, info.points + std::size_t(info.pntCount) * 3);
            if (info.normals && info.pntCount > 0)
                m.normals.assign(info.normals, info.normals + std::size_t(info.pntCount) * 3);
            m_meshes.push_back(std::move(m));
        }
    }
    if (m_record->update) m_update = m_record->update(m_instance, 0, 1, access);
}

void LwHandlerDriver::Update()
{
    if (m_record && m_record->update) m_update = m_record->update(m_instance, 0, 1, m_mesh.Access());
}

std::vector<LwHandlerDriver::Draw> LwHandlerDriver::DrawsOf(LwPolygonHandle polygon) const
{
    std::vector<Draw> out;
    for (const Draw& d : m_draws)
        if (d.polygon == polygon) out.push_back(d);
    return out;
}

// Both callbacks append to one list, so moves and lines keep the order in which the handler issued
// them. The second field tells them apart, and the last number is unused for a move.
void LwHandlerDriver::MoveTo(void* data, const float xyz[3], int style)
{
    auto* self = static_cast<LwHandlerDriver*>(data);
    self->m_draws.push_back(Draw{self->m_drawing, false, xyz[0], xyz[1], xyz[2], style, 0});
}

void LwHandlerDriver::LineTo(void* data, const float xyz[3], int a, int b)
{
    auto* self = static_cast<LwHandlerDriver*>(data);
    self->m_draws.push_back(Draw{self->m_drawing, true, xyz[0], xyz[1], xyz[2], a, b});
}
