// Host faces as quads and triangles, their incidence tables and their UV maps. A Quad is one face
// cut from a mesh polygon; TriTopo numbers the faces' sides as shared edges and lists the faces
// around each point and edge; QuadMap holds one UV quad per face, QMaps the named maps of a face
// list, kept aligned with it.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/TopoRows.h"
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
    // memory ran short and the tables are incomplete. Without numberEdges a first call over faces
    // that repeat no corner lists the points only and leaves every side unnumbered (EdgesDeferred);
    // the next call numbers them first, as this call would have. endQuad (when not -1) stands for
    // the face count: the faces from it on are left out.
    bool RefreshPntTri(int firstQuad, int newPnts, bool numberEdges = true, int endQuad = -1);
    // No face has been registered since the last Reset.
    bool IsEmpty() const
    {
        return m_listed == 0 && pntQuads.Rows() == 0 && edgQuads.Rows() == 0 && quadEdgs.m_count == 0;
    }
    // The sides of the faces listed so far are not numbered yet (see RefreshPntTri).
    bool EdgesDeferred() const { return m_deferredFaces >= 0; }
    // The faces from first to end that the last RefreshPntTri registered: their sides in all and
    // whether one of them repeats a corner; end -1 when it stopped before looking at them.
    struct FaceScan {
        int first = 0, end = -1, sides = 0;
        bool repeats = false;
    };
    const FaceScan& LastScan() const { return m_scan; }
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
    int m_listed = 0;          // faces below it may have point entries
    int m_deferredFaces = -1;  // faces whose sides wait for their numbers, -1 none
    int m_deferredSides = 0;
    FaceScan m_scan;
    // Edge numbers for every side when no face was listed before and no face repeats a corner;
    // sides is the number of sides of all faces.
    bool NumberFreshEdges(int nq, int sides);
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
