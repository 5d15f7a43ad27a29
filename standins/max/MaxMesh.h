// The host's triangle mesh as the plug-in reads and writes it: vertices, faces with edge flags,
// smoothing bits and material ids, map channels with their support, map vertices and map faces.
// Plain data, header-only: it never crosses the boundary as a polymorphic object.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#ifndef MAXSIM_API
#if defined(_WIN32)
#define MAXSIM_API
#else
#define MAXSIM_API __attribute__((visibility("default")))
#endif
#endif

using MtlID = std::uint16_t;

struct Point3 {
    float x = 0, y = 0, z = 0;
    Point3() = default;
    Point3(float a, float b, float c) : x(a), y(b), z(c) {}
    Point3 operator-(const Point3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Point3 operator+(const Point3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Point3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Point3& o) const { return x == o.x && y == o.y && z == o.z; }
};

inline Point3 CrossProd(const Point3& a, const Point3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float DotProd(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Four rows: the three axes, then the translation (row vectors: p' = p * M).
class Matrix3 {
public:
    Point3 row[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    Point3 GetRow(int i) const { return row[i]; }
    void SetRow(int i, const Point3& p) { row[i] = p; }
    Point3 PointTransform(const Point3& p) const { return row[0] * p.x + row[1] * p.y + row[2] * p.z + row[3]; }
    // The inverse of an affine matrix (the identity's for a singular one).
    Matrix3 Inverse() const
    {
        const Point3 &a = row[0], &b = row[1], &c = row[2];
        const double det = double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                           double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                           double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
        Matrix3 m;
        if (det == 0) return m;
        const double k = 1 / det;
        m.row[0] = Point3(float((double(b.y) * c.z - double(b.z) * c.y) * k),
                          float((double(a.z) * c.y - double(a.y) * c.z) * k),
                          float((double(a.y) * b.z - double(a.z) * b.y) * k));
        m.row[1] = Point3(float((double(b.z) * c.x - double(b.x) * c.z) * k),
                          float((double(a.x) * c.z - double(a.z) * c.x) * k),
                          float((double(a.z) * b.x - double(a.x) * b.z) * k));
        m.row[2] = Point3(float((double(b.x) * c.y - double(b.y) * c.x) * k),
                          float((double(a.y) * c.x - double(a.x) * c.y) * k),
                          float((double(a.x) * b.y - double(a.y) * b.x) * k));
        const Point3 t = row[3];
        m.row[3] = (m.row[0] * t.x + m.row[1] * t.y + m.row[2] * t.z) * -1.f;
        return m;
    }
    // Row vectors: p * (a * b) = (p * a) * b.
    friend Matrix3 operator*(const Matrix3& a, const Matrix3& b)
    {
        Matrix3 m;
        for (int i = 0; i < 3; ++i) m.row[i] = b.row[0] * a.row[i].x + b.row[1] * a.row[i].y + b.row[2] * a.row[i].z;
        m.row[3] = b.PointTransform(a.row[3]);
        return m;
    }
};

// An axis-aligned box: empty (min above max) until a point is added.
struct Box3 {
    Point3 pmin{1e30f, 1e30f, 1e30f}, pmax{-1e30f, -1e30f, -1e30f};
    bool IsEmpty() const { return pmin.x > pmax.x; }
    Box3& operator+=(const Point3& p)
    {
        pmin = Point3(std::fmin(pmin.x, p.x), std::fmin(pmin.y, p.y), std::fmin(pmin.z, p.z));
        pmax = Point3(std::fmax(pmax.x, p.x), std::fmax(pmax.y, p.y), std::fmax(pmax.z, p.z));
        return *this;
    }
    Point3 Min() const { return pmin; }
    Point3 Max() const { return pmax; }
};

// A ray: its start and direction.
struct Ray {
    Point3 p, dir;
};

// Face flags: bits 0, 1, 2 the visibility of edges 0-1, 1-2 and 2-0; the material id in the high
// 16 bits.
inline constexpr unsigned long EDGE_A = 1, EDGE_B = 2, EDGE_C = 4, EDGE_ALL = 7;
inline constexpr unsigned long FACE_MATID_SHIFT = 16;
inline constexpr unsigned long FACE_MATID_MASK = 0xFFFF;

class Face {
public:
    unsigned long v[3] = {0, 0, 0};
    unsigned long smGroup = 0;
    unsigned long flags = 0;

    void setVerts(unsigned long a, unsigned long b, unsigned long c)
    {
        v[0] = a;
        v[1] = b;
        v[2] = c;
    }
    unsigned long getVert(int k) const { return v[k]; }
    void setEdgeVisFlags(int va, int vb, int vc)
    {
        flags = (flags & ~EDGE_ALL) | (va ? EDGE_A : 0) | (vb ? EDGE_B : 0) | (vc ? EDGE_C : 0);
    }
    int getEdgeVis(int k) const { return (flags >> k) & 1 ? 1 : 0; }
    void setSmGroup(unsigned long bits) { smGroup = bits; }
    unsigned long getSmGroup() const { return smGroup; }
    MtlID getMatID() const { return MtlID((flags >> FACE_MATID_SHIFT) & FACE_MATID_MASK); }
    void setMatID(MtlID id)
    {
        flags = (flags & ~(FACE_MATID_MASK << FACE_MATID_SHIFT)) | (static_cast<unsigned long>(id) << FACE_MATID_SHIFT);
    }
};

// A map face: three map-vertex indices.
class TVFace {
public:
    unsigned long t[3] = {0, 0, 0};
    void setTVerts(unsigned long a, unsigned long b, unsigned long c)
    {
        t[0] = a;
        t[1] = b;
        t[2] = c;
    }
    unsigned long getTVert(int k) const { return t[k]; }
};

// Channel masks of DeepCopy.
inline constexpr unsigned long GEOM_CHANNEL = 1ul << 1;
inline constexpr unsigned long TOPO_CHANNEL = 1ul << 2;
inline constexpr unsigned long TEXMAP_CHANNEL = 1ul << 3;

class ISave;
class ILoad;
class GraphicsWindow;
struct HitRegion;
struct SnapInfo;
struct IPoint2;
class Interface_ID;

// An interface an object or mesh gives by its id.
class MAXSIM_API BaseInterface {
public:
    virtual ~BaseInterface();
};

// The host's interfaces of a mesh, made on first ask; a copy of the mesh starts without them.
struct MeshInterfaces {
    MeshInterfaces() = default;
    MeshInterfaces(const MeshInterfaces&) {}
    MeshInterfaces& operator=(const MeshInterfaces&) { return *this; }
    std::unique_ptr<BaseInterface> display;
};

class Mesh {
public:
    // The mesh's interface of the id: its Nitrous display (MESH_DISPLAY2_INTERFACE, an
    // IMeshDisplay2) while the host has one; null otherwise (body in maxsim).
    MAXSIM_API BaseInterface* GetInterface(const Interface_ID& id);

    // The mesh's own chunk content (bodies in MaxPlugin.h); a failed Load leaves the mesh as it was.
    int Save(ISave* s) const;
    int Load(ILoad* l);
    // The host's hit test and vertex snap of the mesh in gw (bodies in MaxPlugin.h).
    int select(GraphicsWindow* gw, HitRegion* hr, bool abortOnHit, int numMat) const;
    void snap(GraphicsWindow* gw, SnapInfo* snap, IPoint2* p, const Matrix3& tm) const;

    // One map channel: on or off, its map vertices and map faces.
    struct MeshMap {
        bool support = false;
        std::vector<Point3> tv;
        std::vector<TVFace> tf;
    };

    int getNumVerts() const { return int(m_verts.size()); }
    int getNumFaces() const { return int(m_faces.size()); }
    // Counts below 0 count as 0. Without keep the entries are zero.
    bool setNumVerts(int n, bool keep = false) { return Resize(m_verts, n, keep); }
    bool setNumFaces(int n, bool keep = false) { return Resize(m_faces, n, keep); }
    Point3& getVert(int i) { return m_verts[std::size_t(i)]; }
    const Point3& getVert(int i) const { return m_verts[std::size_t(i)]; }
    void setVert(int i, const Point3& p) { m_verts[std::size_t(i)] = p; }
    void setVert(int i, float x, float y, float z) { m_verts[std::size_t(i)] = Point3(x, y, z); }
    Point3* verts() { return m_verts.empty() ? nullptr : m_verts.data(); }
    Face* faces() { return m_faces.empty() ? nullptr : m_faces.data(); }
    const Face* faces() const { return m_faces.empty() ? nullptr : m_faces.data(); }
    Face& face(int i) { return m_faces[std::size_t(i)]; }
    const Face& face(int i) const { return m_faces[std::size_t(i)]; }
    void setFaceMtlIndex(int i, MtlID id) { m_faces[std::size_t(i)].setMatID(id); }
    MtlID getFaceMtlIndex(int i) const { return m_faces[std::size_t(i)].getMatID(); }

    // Map channels 0 .. count - 1; a new mesh has one (0, off).
    int getNumMaps() const { return m_numMaps; }
    void setNumMaps(int n, bool keep = false)
    {
        if (n < 0) n = 0;
        for (int c = keep ? n : 0; c < m_numMaps; ++c) EmptyMap(m_maps[std::size_t(c)]);
        if (std::size_t(n) > m_maps.size()) m_maps.resize(std::size_t(n));
        m_numMaps = n;
    }
    bool mapSupport(int c) const { return c >= 0 && c < getNumMaps() && m_maps[std::size_t(c)].support; }
    void setMapSupport(int c, bool on = true)
    {
        if (c < 0) return;
        if (c >= getNumMaps()) setNumMaps(c + 1, true);
        m_maps[std::size_t(c)].support = on;
        if (!on) EmptyMap(m_maps[std::size_t(c)]);
    }
    int getNumMapVerts(int c) const { return Has(c) ? int(m_maps[std::size_t(c)].tv.size()) : 0; }
    int getNumMapFaces(int c) const { return Has(c) ? int(m_maps[std::size_t(c)].tf.size()) : 0; }
    bool setNumMapVerts(int c, int n, bool keep = false)
    {
        return Has(c) && Resize(m_maps[std::size_t(c)].tv, n, keep);
    }
    bool setNumMapFaces(int c, int n, bool keep = false)
    {
        return Has(c) && Resize(m_maps[std::size_t(c)].tf, n, keep);
    }
    // Null when the channel is off or holds no entries.
    Point3* mapVerts(int c)
    {
        return mapSupport(c) && !m_maps[std::size_t(c)].tv.empty() ? m_maps[std::size_t(c)].tv.data() : nullptr;
    }
    TVFace* mapFaces(int c)
    {
        return mapSupport(c) && !m_maps[std::size_t(c)].tf.empty() ? m_maps[std::size_t(c)].tf.data() : nullptr;
    }
    const Point3* mapVerts(int c) const { return const_cast<Mesh*>(this)->mapVerts(c); }
    const TVFace* mapFaces(int c) const { return const_cast<Mesh*>(this)->mapFaces(c); }

    // The parts of other named by the channel mask: vertices, faces, map channels.
    void DeepCopy(const Mesh* other, unsigned long channels)
    {
        if (!other || other == this) return;
        if (channels & GEOM_CHANNEL) m_verts = other->m_verts;
        if (channels & TOPO_CHANNEL) m_faces = other->m_faces;
        if (channels & TEXMAP_CHANNEL) {
            setNumMaps(other->m_numMaps);
            for (int c = 0; c < m_numMaps; ++c) m_maps[std::size_t(c)] = other->m_maps[std::size_t(c)];
        }
    }
    // No vertices, faces or map data; one channel (0, off).
    void FreeAll()
    {
        m_verts.clear();
        m_faces.clear();
        setNumMaps(1);
        ++m_topologyVersion;
    }
    // Removes faces with a vertex index out of range or two equal corners (with their map faces);
    // true when some were removed.
    bool RemoveIllegalFaces()
    {
        std::vector<char> keep(m_faces.size(), 1);
        bool removed = false;
        const unsigned long nv = m_verts.size();
        for (std::size_t i = 0; i < m_faces.size(); ++i) {
            const Face& f = m_faces[i];
            if (f.v[0] >= nv || f.v[1] >= nv || f.v[2] >= nv || f.v[0] == f.v[1] || f.v[1] == f.v[2] ||
                f.v[0] == f.v[2]) {
                keep[i] = 0;
                removed = true;
            }
        }
        if (!removed) return false;
        Compact(m_faces, keep);
        for (int c = 0; c < m_numMaps; ++c)
            if (MeshMap& m = m_maps[std::size_t(c)]; m.tf.size() == keep.size()) Compact(m.tf, keep);
        InvalidateTopologyCache();
        return true;
    }
    void InvalidateTopologyCache() { ++m_topologyVersion; }
    int TopologyVersion() const { return m_topologyVersion; }
    // The nearest face that the ray meets in front of its start: its distance along the ray (in
    // units of dir), the face's normal, its index and the barycentric coordinates. False when none.
    bool IntersectRay(const Ray& ray, float& at, Point3& normal, unsigned long& face, Point3& bary) const
    {
        bool hit = false;
        const unsigned long nv = m_verts.size();
        for (std::size_t i = 0; i < m_faces.size(); ++i) {
            const Face& f = m_faces[i];
            if (f.v[0] >= nv || f.v[1] >= nv || f.v[2] >= nv) continue;
            const Point3 a = m_verts[f.v[0]], e1 = m_verts[f.v[1]] - a, e2 = m_verts[f.v[2]] - a;
            const Point3 p = CrossProd(ray.dir, e2);
            const float det = DotProd(e1, p);
            if (std::fabs(det) < 1e-12f) continue;
            const Point3 s = ray.p - a;
            const float u = DotProd(s, p) / det;
            const Point3 q = CrossProd(s, e1);
            const float v = DotProd(ray.dir, q) / det;
            const float t = DotProd(e2, q) / det;
            if (u < 0 || v < 0 || u + v > 1 || t < 0) continue;
            if (hit && t >= at) continue;
            hit = true;
            at = t;
            normal = CrossProd(e1, e2);
            face = static_cast<unsigned long>(i);
            bary = Point3(1 - u - v, u, v);
        }
        return hit;
    }

    Mesh() { FreeAll(); }

private:
    template <class T>
    static bool Resize(std::vector<T>& v, int n, bool keep)
    {
        if (n < 0) n = 0;
        if (!keep) v.clear();
        v.resize(std::size_t(n));
        return true;
    }
    template <class T>
    static void Compact(std::vector<T>& v, const std::vector<char>& keep)
    {
        std::size_t k = 0;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (keep[i]) v[k++] = v[i];
        v.resize(k);
    }
    bool Has(int c) const { return c >= 0 && c < getNumMaps() && m_maps[std::size_t(c)].support; }
    // Off and without entries; the arrays stay allocated for the next fill.
    static void EmptyMap(MeshMap& m)
    {
        m.support = false;
        m.tv.clear();
        m.tf.clear();
    }

    std::vector<Point3> m_verts;
    std::vector<Face> m_faces;
    // Channels 0 .. m_numMaps - 1 are the mesh's; the ones past it are emptied and kept for reuse.
    std::vector<MeshMap> m_maps;
    int m_numMaps = 0;
    int m_topologyVersion = 0;
    MeshInterfaces m_interfaces;
};
