// Host faces as quads and triangles, their incidence tables and their UV maps. A Quad is one face
// cut from a mesh polygon; TriTopo numbers the faces' sides as shared edges and lists the faces
// around each point and edge; QuadMap holds one UV quad per face, QMaps the named maps of a face
// list, kept aligned with it.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/VEC.h"
#include "core/mesh/PolIndex.h"
#include "core/mesh/PolTopo.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <type_traits>

// One face: n corners (3 or 4), side k runs from corner k to corner (k + 1) mod n and is an edge of
// the source polygon (edgVis 1) or a hidden diagonal inside it (0).
struct Quad {
    int n = 0;
    int pnt[4] = {-1, -1, -1, -1};
    unsigned char edgVis[4] = {0, 0, 0, 0};
    int matI = -1;
    int polGroup = -1;
    int elemI = -1;

    // The corner count that can be read safely: n when it is 3 or 4, else 0.
    int Corners() const { return n == 3 || n == 4 ? n : 0; }
};

static_assert(std::is_trivially_copyable_v<Quad> && sizeof(Quad) == 36);

// Rows of ints kept in one pool: a row lies at m_off[r] with room for m_cap[r] values. A row that
// outgrows its room moves to the pool's end with double the room (a row already at the end grows
// in place), so filling rows costs no allocation per row. Row pointers stay valid until the next
// Add or Reserve.
class TopoRows {
public:
    int Rows() const { return m_off.m_count; }
    int Count(int r) const { return r >= 0 && r < m_off.m_count ? m_cnt.m_array[r] : 0; }
    bool HasRow(int r) const { return r >= 0 && r < m_off.m_count; }
    // Null for an unknown row or an empty pool.
    const int* Row(int r) const { return HasRow(r) && m_pool.m_array ? m_pool.m_array + m_off.m_array[r] : nullptr; }
    bool Holds(int r, int v) const
    {
        const int* row = Row(r);
        for (int i = 0, n = Count(r); i < n; ++i)
            if (row[i] == v) return true;
        return false;
    }
    // Rows grow to n, the new ones empty; false when memory is short.
    bool SetRows(int n)
    {
        const int had = m_off.m_count;
        if (n <= had) return true;
        m_off.ReAlloc(n);
        m_cnt.ReAlloc(n);
        m_cap.ReAlloc(n);
        if (m_off.m_count != n || m_cnt.m_count != n || m_cap.m_count != n) {
            m_off.m_count = m_cnt.m_count = m_cap.m_count = had;
            return false;
        }
        for (int r = had; r < n; ++r) m_off.m_array[r] = m_cnt.m_array[r] = m_cap.m_array[r] = 0;
        return true;
    }
    // A new empty row; its index, -1 when memory is short.
    int AddRow()
    {
        const int r = m_off.m_count;
        m_off.Add(0, 64 + r);
        m_cnt.Add(0, 64 + r);
        m_cap.Add(0, 64 + r);
        if (m_off.m_count != r + 1 || m_cnt.m_count != r + 1 || m_cap.m_count != r + 1) {
            m_off.m_count = m_cnt.m_count = m_cap.m_count = r;
            return -1;
        }
        return r;
    }
    // A new row holding v[0 .. n - 1]; its index, -1 when memory is short.
    int AddRowOf(const int* v, int n)
    {
        const int r = AddRow();
        if (r < 0) return -1;
        if (n > 0 && !Reserve(r, n)) {
            m_off.m_count = m_cnt.m_count = m_cap.m_count = r;
            return -1;
        }
        for (int i = 0; i < n; ++i) m_pool.m_array[m_off.m_array[r] + i] = v[i];
        m_cnt.m_array[r] = n > 0 ? n : 0;
        return r;
    }
    // Room in row r for more further values; false when memory is short.
    bool Reserve(int r, int more)
    {
        if (r < 0 || r >= m_off.m_count || more <= 0) return r >= 0 && r < m_off.m_count;
        const int cnt = m_cnt.m_array[r], cap = m_cap.m_array[r];
        if (cnt + more <= cap) return true;
        const int off = m_off.m_array[r];
        if (cap > 0 && off + cap == m_pool.m_count) {  // the last row grows in place
            if (!GrowPool(cnt + more - cap)) return false;
            m_cap.m_array[r] = cnt + more;
            return true;
        }
        const int at = m_pool.m_count;
        if (!GrowPool(cnt + more)) return false;
        for (int i = 0; i < cnt; ++i) m_pool.m_array[at + i] = m_pool.m_array[off + i];
        m_off.m_array[r] = at;
        m_cap.m_array[r] = cnt + more;
        return true;
    }
    // Appends v to row r; false when memory is short.
    bool Add(int r, int v)
    {
        if (r < 0 || r >= m_off.m_count) return false;
        const int cnt = m_cnt.m_array[r];
        if (cnt == m_cap.m_array[r] && !Reserve(r, cnt > 1 ? cnt : 2)) return false;
        m_pool.m_array[m_off.m_array[r] + cnt] = v;
        m_cnt.m_array[r] = cnt + 1;
        return true;
    }
    void Reset()
    {
        m_pool.m_count = 0;
        m_off.m_count = m_cnt.m_count = m_cap.m_count = 0;
    }
    void Copy(const TopoRows& src)
    {
        if (this == &src) return;
        m_pool = src.m_pool;
        m_off = src.m_off;
        m_cnt = src.m_cnt;
        m_cap = src.m_cap;
    }

private:
    bool GrowPool(int n)
    {
        if (n > INT_MAX - m_pool.m_count) return false;
        const int want = m_pool.m_count + n;
        const int doubled = m_pool.m_capacity > INT_MAX / 2 ? INT_MAX : m_pool.m_capacity * 2;
        if (want > m_pool.m_capacity) m_pool.ReAllocMem(std::max(want, doubled));
        if (m_pool.m_capacity < want) return false;
        m_pool.m_count = want;
        return true;
    }

    DynamicArray<int> m_pool;
    DynamicArray<int> m_off, m_cnt, m_cap;
};

// Incidences over a face list: per point the faces using it, per face the edge number of each
// side, per edge the faces having it (the face that created it first). A cache like PolTopo: built
// by RefreshPntTri, not updated when faces change.
template <class Q>
class TriTopo : public BTopo<int> {
public:
    const DynamicArray<Q>* quads = nullptr;  // not owned
    TopoRows pntQuads;                       // per point, its faces
    DynamicArray<Vec4<int>> quadEdgs;        // -1: side not numbered
    TopoRows edgQuads;                       // per edge, its faces

    TriTopo() = default;
    explicit TriTopo(const DynamicArray<Q>& q) : quads(&q) {}
    TriTopo(const TriTopo&) = delete;
    TriTopo& operator=(const TriTopo&) = delete;
    ~TriTopo() override = default;

    // Registers the faces from firstQuad to the end: each point's face list, then an edge number
    // for every side not numbered yet, shared by every registered face with the same two points.
    // The point table first grows by newPnts lists (and further when a face names a point beyond
    // it). A side that a face of an earlier call already numbered keeps that number. False when
    // memory ran short and the tables are incomplete.
    bool RefreshPntTri(int firstQuad, int newPnts);
    // All three tables become copies of src's; quads stays.
    void Copy(const TriTopo& src);
    void Reset();

    int PolCount() const override { return quads ? quads->m_count : 0; }
    int PolPntCount(int i) const override;
    const int* PolPntArray(int i) const override;
    // out is replaced by the sides joining a and b: (face, side, 0) when the side runs from a to b,
    // (face, side, 1) when it runs from b to a. The toggle has no effect: a face has a side once.
    void TwoPntIncidPolys(int a, int b, DynamicArray<PolEdgPntI>& out, bool toggle) const override;

    // The side of a face of n corners between a and b: at the first corner j holding a, j when corner
    // j + 1 holds b, else j - 1 when that corner holds b (both cyclic); later corners holding a are
    // tried the same way; -1 when none.
    template <class I>
    static int FindNeighbour(const I* pnt, int n, I a, I b)
    {
        if (!pnt || n <= 0) return -1;
        for (int j = 0; j < n; ++j) {
            if (pnt[j] != a) continue;
            if (pnt[(j + 1) % n] == b) return j;
            const int prev = (j + n - 1) % n;
            if (pnt[prev] == b) return prev;
        }
        return -1;
    }

private:
    int m_listed = 0;  // faces below it may have point entries
    const Q* QuadAt(int i) const { return quads && i >= 0 && i < quads->m_count ? &quads->m_array[i] : nullptr; }
};

extern template class TriTopo<Quad>;

// The UVs of one face, one pair per corner; a triangle leaves the fourth unused.
template <class T>
struct UvQuad {
    Vec2<T> uv[4] = {{T(0), T(0)}, {T(0), T(0)}, {T(0), T(0)}, {T(0), T(0)}};
};

static_assert(std::is_trivially_copyable_v<UvQuad<double>>);

// A named UV map of a face list: one UvQuad per face, in face order.
template <class T>
class QuadMap : public DynamicString<char> {
public:
    DynamicArray<UvQuad<T>> uvQuads;

    QuadMap() = default;
    explicit QuadMap(const DynamicString<char>& name) : DynamicString<char>(name) {}
    QuadMap(const QuadMap& src) : DynamicString<char>(src), uvQuads(src.uvQuads) {}
    QuadMap& operator=(const QuadMap&) = delete;
    ~QuadMap() override = default;

    // k entries with every value 0.
    void AddEmptyQuads(int k)
    {
        if (k <= 0) return;
        const int first = uvQuads.m_count;
        uvQuads.ReAlloc(first + k);
        for (int i = first; i < uvQuads.m_count; ++i) uvQuads.m_array[i] = UvQuad<T>();
    }
    // Room for k entries; the count stays.
    void ReAllocMem(int k) { uvQuads.ReAllocMem(k); }
    // Null when memory is short.
    QuadMap* Clone() const
    {
        QuadMap* m = new (std::nothrow) QuadMap(*this);
        if (m && m->uvQuads.m_count != uvQuads.m_count) {
            delete m;
            return nullptr;
        }
        return m;
    }
    bool IsName(const DynamicString<char>& name) const { return std::strcmp(Text(), name.Text()) == 0; }
};

template <class T>
struct ContainerCopy<QuadMap<T>> : ContainerCopyByClone<QuadMap<T>> {
};

// The maps of one face list, each with one entry per face.
template <class T>
class QMaps : public Container<QuadMap<T>> {
public:
    using Map = QuadMap<T>;
    using Base = Container<Map>;
    using Base::AddEmpty;

    QMaps() = default;
    QMaps(const QMaps& src) : Base(src) {}
    QMaps& operator=(const QMaps& src)
    {
        Base::operator=(src);
        return *this;
    }
    ~QMaps() override = default;

    Map* MapAt(int j) { return j >= 0 && j < this->Count() ? (*this)[j] : nullptr; }
    const Map* MapAt(int j) const { return j >= 0 && j < this->Count() ? (*this)[j] : nullptr; }

    // Index of the first map of that name, -1 when none.
    int FindMap(const DynamicString<char>& name) const
    {
        for (int j = 0; j < this->Count(); ++j)
            if (const Map* m = (*this)[j]; m && m->IsName(name)) return j;
        return -1;
    }
    // A new map of that name without entries; its index, -1 when memory is short.
    int AddEmpty(const DynamicString<char>& name, int growStep)
    {
        Map* m = new (std::nothrow) Map(name);
        if (!m) return -1;
        const int before = this->Count();
        this->Move(m, growStep);
        return this->Count() > before ? before : -1;
    }
    // The map of that name, added when missing (with as many zero entries as the first map has, so
    // that every map stays aligned with the faces); list grows with -1 up to the map count and
    // list[map] = srcI.
    void Unify(DynamicArray<int>& list, const DynamicString<char>& name, int srcI, int growStep)
    {
        int j = FindMap(name);
        if (j < 0) {
            const Map* first = MapAt(0);
            const int entries = first ? first->uvQuads.m_count : 0;
            j = AddEmpty(name, growStep);
            if (j < 0) return;
            if (j > 0 && entries > 0) {
                (*this)[j]->AddEmptyQuads(entries);
                if ((*this)[j]->uvQuads.m_count != entries) {  // short of memory: no misaligned map
                    this->DeleteLast();
                    return;
                }
            }
        }
        while (list.m_count < this->Count()) list.Add(-1, this->Count());
        if (j < list.m_count) list[j] = srcI;
    }
};
