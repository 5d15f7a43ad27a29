// The host's side of plug-in objects and utilities: the editing interface (IObjParam), the
// utility panel (UtilityObj, IUtil), the chunked scene stream (ISave, ILoad) and its container
// in memory (ChunkSave, ChunkLoad), the mesh's own writer and reader, and the hit region.
//
// The chunk container: each chunk is u16 id, u32 length of its content, then the content, which
// is either bytes or further chunks (nesting); little-endian. Header-only.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "standins/max/MaxMesh.h"
#include "standins/max/MaxSdk.h"
#include "standins/max/MaxView.h"

// BeginEditParams' flag of an interactive creation.
inline constexpr ULONG BEGIN_EDIT_CREATE = 1;
// HitTest's flag: stop at the first hit.
inline constexpr int HIT_ABORTONHIT = 8;

// A hit region: a point with a tolerance in pixels (the stand-in knows only point regions).
inline constexpr int POINT_RGN = 1;
struct HitRegion {
    int type = POINT_RGN;
    int crossing = 0;
    int epsilon = 0;
    IPoint2 pt;
};
inline void MakeHitRegion(HitRegion& hr, int type, int crossing, int epsilon, IPoint2* p)
{
    hr.type = type;
    hr.crossing = crossing;
    hr.epsilon = epsilon;
    if (p) hr.pt = *p;
}

// A snap request: its reach in pixels; what it found.
struct SnapInfo {
    int strength = 8;
    bool found = false;
    Point3 snapPoint;
    float distance = 0;
};

// The stand-in's window maps world x and y to pixels one to one (y upwards from the bottom).
inline IPoint2 WindowPixel(const GraphicsWindow& gw, const Point3& world)
{
    return IPoint2{int(std::lround(world.x)), int(std::lround(float(gw.height) - world.y))};
}

// The host's interface while an object's parameters are edited (the core interface is one).
class MAXSIM_API IObjParam : public Interface7 {
public:
    ~IObjParam() override;
};

class IUtil;

// A utility of the utility panel; made by its descriptor, deleted by the host (DeleteThis).
class UtilityObj : public MaxHeapOperators {
public:
    virtual ~UtilityObj() = default;
    virtual void BeginEditParams(Interface* ip, IUtil* iu) = 0;
    virtual void EndEditParams(Interface* ip, IUtil* iu) = 0;
    virtual void SelectionSetChanged(Interface*, IUtil*) {}
    virtual void DeleteThis() = 0;
    virtual void SetStartupParam(WStr) {}
};

// The utility panel's interface for the utility open in it.
class IUtil {
public:
    virtual ~IUtil() = default;
    // Closes the open utility: its EndEditParams runs at once.
    virtual void CloseUtility() = 0;
};

// The stand-in's utility panel: opens one utility, closes it once.
class UtilityPanel : public IUtil {
public:
    explicit UtilityPanel(Interface* ip) : m_ip(ip) {}
    void Open(UtilityObj* util)
    {
        m_util = util;
        if (util) util->BeginEditParams(m_ip, this);
    }
    void CloseUtility() override
    {
        UtilityObj* util = m_util;
        m_util = nullptr;
        ++m_closes;
        if (util) util->EndEditParams(m_ip, this);
    }
    UtilityObj* Open() const { return m_util; }
    int Closes() const { return m_closes; }

private:
    Interface* m_ip;
    UtilityObj* m_util = nullptr;
    int m_closes = 0;
};

// The scene stream as the saving object writes it.
class ISave {
public:
    virtual ~ISave() = default;
    virtual void BeginChunk(std::uint16_t id) = 0;
    virtual void EndChunk() = 0;
    virtual IOResult Write(const void* buf, ULONG n, ULONG* written) = 0;
};

class PostLoadCallback;

// The scene stream as the loading object reads it: the chunks of its level in order.
class ILoad {
public:
    virtual ~ILoad() = default;
    // IO_OK and the next chunk of this level open; IO_END when there is none (or it is cut).
    virtual IOResult OpenChunk() = 0;
    virtual std::uint16_t CurChunkID() = 0;
    virtual IOResult CloseChunk() = 0;
    // IO_ERROR when fewer than n bytes are left in the open chunk (nothing read then).
    virtual IOResult Read(void* buf, ULONG n, ULONG* read) = 0;
    // The bytes of the open chunk not read yet.
    virtual unsigned long long CurChunkLengthLeft() = 0;
    // Called once after the whole file is loaded.
    virtual void RegisterPostLoadCallback(PostLoadCallback* cb) = 0;
};

// The chunk container written into memory. Write fails from the set failing write on (counted
// from 1); 0: never.
class ChunkSave : public ISave {
public:
    void BeginChunk(std::uint16_t id) override
    {
        Put(&id, 2);
        m_open.push_back(m_bytes.size());
        const std::uint32_t zero = 0;
        Put(&zero, 4);
    }
    void EndChunk() override
    {
        if (m_open.empty()) return;
        const std::size_t at = m_open.back();
        m_open.pop_back();
        const auto n = std::uint32_t(m_bytes.size() - at - 4);
        std::memcpy(&m_bytes[at], &n, 4);
    }
    IOResult Write(const void* buf, ULONG n, ULONG* written) override
    {
        ++m_writes;
        m_sizes.push_back(n);
        if (m_failAt && m_writes >= m_failAt) {
            if (written) *written = 0;
            return IO_ERROR;
        }
        Put(buf, n);
        if (written) *written = n;
        return IO_OK;
    }
    void FailFromWrite(int k) { m_failAt = k; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    // The size of every Write so far.
    const std::vector<ULONG>& WriteSizes() const { return m_sizes; }

private:
    void Put(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::size_t> m_open;
    std::vector<ULONG> m_sizes;
    int m_writes = 0, m_failAt = 0;
};

// The chunk container read from memory (the bytes outlive the reader). A chunk whose length
// passes its parent's end is not opened. The post-load callbacks run with RunPostLoad.
class ChunkLoad : public ILoad {
public:
    ChunkLoad(const std::uint8_t* data, std::size_t size) : m_data(data) { m_levels.push_back({0, size, 0}); }
    ~ChunkLoad() override { RunPostLoad(); }
    IOResult OpenChunk() override
    {
        Level& l = m_levels.back();
        if (l.end - l.pos < 6) return IO_END;
        std::uint16_t id;
        std::uint32_t n;
        std::memcpy(&id, m_data + l.pos, 2);
        std::memcpy(&n, m_data + l.pos + 2, 4);
        if (n > l.end - l.pos - 6) return IO_END;
        const std::size_t start = l.pos + 6;
        l.pos = start + n;
        m_levels.push_back({start, start + n, id});
        return IO_OK;
    }
    std::uint16_t CurChunkID() override { return m_levels.size() > 1 ? m_levels.back().id : 0; }
    IOResult CloseChunk() override
    {
        if (m_levels.size() <= 1) return IO_ERROR;
        m_levels.pop_back();
        return IO_OK;
    }
    IOResult Read(void* buf, ULONG n, ULONG* read) override
    {
        Level& l = m_levels.back();
        if (m_levels.size() <= 1 || n > l.end - l.pos) {
            if (read) *read = 0;
            return IO_ERROR;
        }
        if (n) std::memcpy(buf, m_data + l.pos, n);
        l.pos += n;
        if (read) *read = n;
        return IO_OK;
    }
    unsigned long long CurChunkLengthLeft() override
    {
        return m_levels.size() > 1 ? m_levels.back().end - m_levels.back().pos : 0;
    }
    void RegisterPostLoadCallback(PostLoadCallback* cb) override { m_callbacks.push_back(cb); }
    int PostLoadCallbacks() const { return int(m_callbacks.size()); }
    void RunPostLoad()
    {
        std::vector<PostLoadCallback*> cbs;
        cbs.swap(m_callbacks);
        for (PostLoadCallback* cb : cbs) cb->proc(this);
    }

private:
    struct Level {
        std::size_t pos, end;
        std::uint16_t id;
    };
    const std::uint8_t* m_data;
    std::vector<Level> m_levels;
    std::vector<PostLoadCallback*> m_callbacks;
};

// ---- the mesh's own chunk content ----
// int32 vertex count, the vertices (3 floats); int32 face count, per face 3 u32 vertices, u32
// smoothing bits, u32 flags; int32 channel count, per channel u8 support and, when on, int32 map
// vertex count, the map vertices, int32 map face count, per map face 3 u32.
namespace maxmesh_io {
inline IOResult Put(ISave* s, const void* p, ULONG n) { return s->Write(p, n, nullptr); }
template <class T>
inline IOResult PutV(ISave* s, T v)
{
    return Put(s, &v, sizeof v);
}
inline IOResult Get(ILoad* l, void* p, ULONG n) { return l->Read(p, n, nullptr); }
// A count read: 0 or more and no more items of the size than the chunk holds.
inline bool GetCount(ILoad* l, std::size_t itemSize, int& n)
{
    std::int32_t v = 0;
    if (Get(l, &v, 4) != IO_OK || v < 0 || std::uint64_t(v) * itemSize > l->CurChunkLengthLeft()) return false;
    n = v;
    return true;
}
}  // namespace maxmesh_io

inline IOResult Mesh::Save(ISave* s) const
{
    using namespace maxmesh_io;
    IOResult r = PutV(s, std::int32_t(getNumVerts()));
    for (int i = 0; r == IO_OK && i < getNumVerts(); ++i) r = Put(s, &m_verts[std::size_t(i)], 12);
    if (r == IO_OK) r = PutV(s, std::int32_t(getNumFaces()));
    for (int i = 0; r == IO_OK && i < getNumFaces(); ++i) {
        const Face& f = m_faces[std::size_t(i)];
        const std::uint32_t w[5] = {std::uint32_t(f.v[0]), std::uint32_t(f.v[1]), std::uint32_t(f.v[2]),
                                    std::uint32_t(f.smGroup), std::uint32_t(f.flags)};
        r = Put(s, w, sizeof w);
    }
    if (r == IO_OK) r = PutV(s, std::int32_t(getNumMaps()));
    for (int c = 0; r == IO_OK && c < getNumMaps(); ++c) {
        const MeshMap& m = m_maps[std::size_t(c)];
        r = PutV(s, std::uint8_t(m.support ? 1 : 0));
        if (!m.support) continue;
        if (r == IO_OK) r = PutV(s, std::int32_t(m.tv.size()));
        for (std::size_t i = 0; r == IO_OK && i < m.tv.size(); ++i) r = Put(s, &m.tv[i], 12);
        if (r == IO_OK) r = PutV(s, std::int32_t(m.tf.size()));
        for (std::size_t i = 0; r == IO_OK && i < m.tf.size(); ++i) {
            const std::uint32_t w[3] = {std::uint32_t(m.tf[i].t[0]), std::uint32_t(m.tf[i].t[1]),
                                        std::uint32_t(m.tf[i].t[2])};
            r = Put(s, w, sizeof w);
        }
    }
    return r;
}

inline IOResult Mesh::Load(ILoad* l)
{
    using namespace maxmesh_io;
    Mesh m;
    int n = 0;
    if (!GetCount(l, 12, n)) return IO_ERROR;
    m.m_verts.resize(std::size_t(n));
    for (Point3& p : m.m_verts)
        if (Get(l, &p, 12) != IO_OK) return IO_ERROR;
    if (!GetCount(l, 20, n)) return IO_ERROR;
    m.m_faces.resize(std::size_t(n));
    for (Face& f : m.m_faces) {
        std::uint32_t w[5];
        if (Get(l, w, sizeof w) != IO_OK) return IO_ERROR;
        f.v[0] = w[0], f.v[1] = w[1], f.v[2] = w[2], f.smGroup = w[3], f.flags = w[4];
    }
    if (!GetCount(l, 1, n)) return IO_ERROR;
    m.setNumMaps(n);
    for (int c = 0; c < n; ++c) {
        MeshMap& map = m.m_maps[std::size_t(c)];
        std::uint8_t on = 0;
        if (Get(l, &on, 1) != IO_OK || on > 1) return IO_ERROR;
        map.support = on == 1;
        if (!map.support) continue;
        if (!GetCount(l, 12, n)) return IO_ERROR;
        map.tv.resize(std::size_t(n));
        for (Point3& p : map.tv)
            if (Get(l, &p, 12) != IO_OK) return IO_ERROR;
        if (!GetCount(l, 12, n)) return IO_ERROR;
        map.tf.resize(std::size_t(n));
        for (TVFace& f : map.tf) {
            std::uint32_t w[3];
            if (Get(l, w, sizeof w) != IO_OK) return IO_ERROR;
            f.t[0] = w[0], f.t[1] = w[1], f.t[2] = w[2];
        }
    }
    m.m_topologyVersion = m_topologyVersion + 1;
    *this = m;
    return IO_OK;
}

// The mesh is hit where a vertex or an edge's point in the window's transform lies within the
// tolerance of the point; the hits (1 with abortOnHit).
inline int Mesh::select(GraphicsWindow* gw, HitRegion* hr, bool abortOnHit, int) const
{
    if (!gw || !hr) return 0;
    int hits = 0;
    const auto near = [&](const Point3& w) {
        const IPoint2 px = WindowPixel(*gw, w);
        const long dx = px.x - hr->pt.x, dy = px.y - hr->pt.y;
        return dx * dx + dy * dy <= long(hr->epsilon) * hr->epsilon;
    };
    for (const Face& f : m_faces) {
        bool hit = false;
        for (int k = 0; k < 3 && !hit; ++k) {
            if (f.v[k] >= m_verts.size() || f.v[(k + 1) % 3] >= m_verts.size()) continue;
            const Point3 a = gw->transform.PointTransform(m_verts[f.v[k]]);
            const Point3 b = gw->transform.PointTransform(m_verts[f.v[(k + 1) % 3]]);
            for (int s = 0; s <= 16 && !hit; ++s) hit = near(a + (b - a) * (float(s) / 16));
        }
        if (!hit) continue;
        ++hits;
        if (abortOnHit) return 1;
    }
    return hits;
}

// The vertex nearest the point within the snap's reach, in world coordinates.
inline void Mesh::snap(GraphicsWindow* gw, SnapInfo* snap, IPoint2* p, const Matrix3& tm) const
{
    if (!gw || !snap || !p) return;
    for (const Point3& v : m_verts) {
        const Point3 w = tm.PointTransform(v);
        const IPoint2 px = WindowPixel(*gw, w);
        const float d = std::hypot(float(px.x - p->x), float(px.y - p->y));
        if (d > float(snap->strength) || (snap->found && d >= snap->distance)) continue;
        snap->found = true;
        snap->distance = d;
        snap->snapPoint = w;
    }
}
