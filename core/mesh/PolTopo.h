// Polygon adjacency over a mesh: which polygons use a point, which share an edge, which points
// neighbour a point. BTopo is the interface over any list of index chains (with the outline merge
// built on it); PolTopo implements it over a mesh's polygons with a point-to-polygon incidence
// table. The table is a cache: filled on request, not updated when polygons change (except by
// RemovePol). Indices outside the table or the polygon list read as unused points and empty
// polygons.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/PolIndex.h"
#include "core/sort/Compiler.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// Work arrays of the outline merge; a caller merging many groups keeps one for all of them.
struct UnifyScratch {
    DynamicArray<int> open;              // the listed polygons, ascending, each once
    DynamicArray<unsigned char> merged;  // per open entry
    DynamicArray<const int*> chains;     // per open entry when the merge searches the list or a table of sides
    DynamicArray<int> corners;           // their corner counts
    DynamicArray<PolEdgPntI> found;      // the polygons of one side
    DynamicArray<int> next;              // the outline before a crack repair
    DynamicArray<unsigned char> dead;    // per outline side: no open polygon has it
    DynamicArray<unsigned char> nextDead;
    DynamicArray<int> removed, origin;  // what a crack repair took out, and where the rest came from
    DynamicArray<unsigned char> turn;   // room for turning the outline
    // The open polygons' sides by their two points, when the sides are exact: a table of slots
    // (key, first entry) and per entry its open polygon, its side and the next entry of the same
    // key, the polygons ascending.
    // The keys are kept zero between merges: a merge empties the slots it filled (sideUsed), and
    // only the slots beyond the first sideZeroed, never filled, are cleared when a merge needs them.
    DynamicArray<uint64_t> sideKeys;
    DynamicArray<int> sideFirst, sideOpen, sideEdge, sideNext, sideUsed;
    int sideZeroed = 0;
};

// Topology over a list of index chains.
template <class I>
class BTopo {
public:
    virtual ~BTopo() = default;
    virtual int PolCount() const = 0;
    virtual int PolPntCount(int pol) const = 0;
    // The chain's entries; null for a polygon without a chain.
    virtual const I* PolPntArray(int pol) const = 0;
    // Every edge between points a and b: (polygon, first entry of the edge, 0 when it runs from a to
    // b, 1 when from b to a). toggle: an edge whose polygon has an entry in out already (also one
    // from before the call) removes that entry instead, so a polygon using the edge twice cancels.
    virtual void TwoPntIncidPolys(int a, int b, DynamicArray<PolEdgPntI>& out, bool toggle) const = 0;

    // Outline of the listed polygons edge-connected to the first listed one (only those of its group
    // when groups is given, one value per polygon): merged edge by edge into one chain appended to
    // out (passed empty), spikes removed after each merge.
    void UnifyPolys(DynamicArray<int>& out, DynamicArray<int>& list, DynamicArray<int>* groups) const;
    // The same merge on the caller's work arrays. exactSides: every listed polygon has distinct
    // corners and TwoPntIncidPolys reports, for each of their sides, the listed polygons having it
    // exactly once each and in ascending order; the merge may then search the list itself.
    void UnifyPolys(DynamicArray<int>& out, const DynamicArray<int>& list, const DynamicArray<int>* groups,
                    UnifyScratch& s, bool exactSides) const;

protected:
    BTopo() = default;
    BTopo(const BTopo&) = default;
    BTopo& operator=(const BTopo&) = default;
};

// The incidence lists of PolTopo, one per point, in one block (never null inside the count). A
// table filled at once keeps the lists' entries in one shared buffer: such a list owns none
// (capacity 0), so lists are read through the table and grown only by Add, which gives a list its
// own buffer first; entries may be rewritten in place. Reserve takes the block and the buffer
// ahead of a fill (before the polygons that fill them are made, say), for the fill to use.
class PntPolLists {
public:
    using List = DynamicArray<PolPntI>;

    PntPolLists() = default;
    PntPolLists(const PntPolLists&) = delete;
    PntPolLists& operator=(const PntPolLists&) = delete;
    ~PntPolLists() { Reset(); }

    int Count() const { return m_count; }
    const List* operator[](int i) const { return m_lists + i; }
    // Appends e to list i (a full list grows by step).
    void Add(int i, const PolPntI& e, int step)
    {
        m_empty = false;
        m_owning = true;
        List& l = m_lists[i];
        if (l.m_capacity == 0 && l.m_count > 0) {
            PolPntI* own = ArrayResizeBuffer<PolPntI>(nullptr, 0, l.m_count + (step > 1 ? step : 1));
            if (!own) return;
            std::memcpy(static_cast<void*>(own), l.m_array, sizeof(PolPntI) * std::size_t(l.m_count));
            l.m_array = own;
            l.m_capacity = l.m_count + (step > 1 ? step : 1);
        }
        l.Add(e, step);
    }
    // Removes the entries of polygon p from list i (the last one takes each one's place).
    void RemovePol(int i, int p)
    {
        List& l = m_lists[i];
        for (int k = 0; k < l.m_count;) {
            if (l.m_array[k].pol == p) l.m_array[k] = l.m_array[--l.m_count];
            else ++k;
        }
    }

    // Deletes every list.
    void Reset()
    {
        // Lists holding shared entries own nothing: only Add gives one a buffer to free.
        if (m_owning)
            for (int i = 0; i < m_count; ++i) m_lists[i].~List();
        std::free(static_cast<void*>(m_lists));
        std::free(static_cast<void*>(m_shared));
        std::free(static_cast<void*>(m_spare));
        m_lists = nullptr;
        m_shared = nullptr;
        m_spare = nullptr;
        m_sharedCount = m_spareRoom = 0;
        m_count = m_room = 0;
        m_empty = true;
        m_owning = false;
    }
    // Room for n lists and for total shared entries taken now by a table of no lists, for the next
    // fill: Resize and AdoptCounted make the lists in the block, TakeEntries hands out the buffer.
    // False (nothing taken) when the table has lists or memory is short.
    bool Reserve(int n, int64_t total)
    {
        if (m_count != 0 || n <= 0 || total < 0 || total > INT32_MAX) return false;
        if (n > m_room) {
            List* block = static_cast<List*>(ArrayAllocate(nullptr, sizeof(List) * std::size_t(n), false));
            if (!block) return false;
            std::free(static_cast<void*>(m_lists));
            m_lists = block;
            m_room = n;
        }
        if (total > m_spareRoom) {
            PolPntI* spare = static_cast<PolPntI*>(ArrayAllocate(nullptr, sizeof(PolPntI) * std::size_t(total), false));
            if (!spare) return false;
            std::free(static_cast<void*>(m_spare));
            m_spare = spare;
            m_spareRoom = total;
        }
        return true;
    }
    // A buffer for total entries, which the caller takes over: the reserved one when it holds them,
    // else a new one; null when total is 0 or memory is short.
    PolPntI* TakeEntries(int64_t total)
    {
        if (total <= 0) return nullptr;
        if (m_spare && total <= m_spareRoom) {
            PolPntI* b = m_spare;
            m_spare = nullptr;
            m_spareRoom = 0;
            return b;
        }
        if (uint64_t(total) > SIZE_MAX / sizeof(PolPntI)) return nullptr;
        return static_cast<PolPntI*>(ArrayAllocate(nullptr, sizeof(PolPntI) * std::size_t(total), false));
    }
    void DeleteLast()
    {
        if (m_count > 0) m_lists[--m_count].~List();
    }
    // n lists: those held kept, new ones empty, surplus ones deleted. False (nothing changed) when
    // the block cannot be had.
    bool Resize(int n)
    {
        if (n < 0) n = 0;
        while (m_count > n) DeleteLast();
        if (m_count == n) return true;
        if (n <= m_room) {
            for (int i = m_count; i < n; ++i) new (m_lists + i) List();
            m_count = n;
            return true;
        }
        List* grown = static_cast<List*>(ArrayAllocate(nullptr, sizeof(List) * std::size_t(n), false));
        if (!grown) return false;
        for (int i = 0; i < n; ++i) new (grown + i) List();
        for (int i = 0; i < m_count; ++i) grown[i].Swap(m_lists[i]);
        for (int i = 0; i < m_count; ++i) m_lists[i].~List();
        std::free(static_cast<void*>(m_lists));
        m_lists = grown;
        m_count = m_room = n;
        return true;
    }
    // A table of no lists becomes n lists on entries of shared as Adopt gives them; false (nothing
    // changed, shared not taken) when the block cannot be had.
    bool AdoptNew(int n, PolPntI* shared, int64_t total, const int* ends)
    {
        return AdoptCounted(n, shared, total, [ends](int i) { return ends[i] - (i > 0 ? ends[i - 1] : 0); });
    }
    // A table of no lists becomes n lists on entries of shared (total of them, which the table
    // takes over): list i the next count(i) of them, count asked for i from 0 up, once each (it
    // may write list i's entries as it is asked). False (nothing changed, shared not taken) when
    // the block cannot be had or the counts do not add up to total.
    template <class Count>
    bool AdoptCounted(int n, PolPntI* shared, int64_t total, Count&& count)
    {
        if (m_count != 0 || n <= 0) return false;
        // The reserved block when it holds n lists.
        const bool reserved = n <= m_room;
        List* block =
            reserved ? m_lists : static_cast<List*>(ArrayAllocate(nullptr, sizeof(List) * std::size_t(n), false));
        if (!block) return false;
        int64_t at = 0;
        for (int i = 0; i < n; ++i) {
            List& l = *new (block + i) List();
            const int c = count(i);
            l.m_array = c > 0 ? shared + at : nullptr;
            l.m_count = c;
            at += c;
        }
        if (at != total) {
            for (int i = 0; i < n; ++i) block[i].m_array = nullptr, block[i].m_count = 0;
            for (int i = 0; i < n; ++i) block[i].~List();
            if (!reserved) std::free(static_cast<void*>(block));
            return false;
        }
        if (!reserved) {
            std::free(static_cast<void*>(m_lists));
            m_lists = block;
            m_room = n;
        }
        std::free(static_cast<void*>(m_shared));
        m_count = n;
        m_shared = shared;
        m_sharedCount = total;
        m_empty = total == 0;
        return true;
    }
    // Every list empty (cheap while nothing was added since the table was made or reset).
    bool AllEmpty() const
    {
        if (m_empty) return true;
        for (int i = 0; i < m_count; ++i)
            if (m_lists[i].m_count > 0) return false;
        return true;
    }
    // The lists, all of them empty, take their entries from shared (total of them, which the
    // table takes over): list i the ones from ends[i - 1] (0 for the first) to ends[i].
    void Adopt(PolPntI* shared, int64_t total, const int* ends)
    {
        std::free(static_cast<void*>(m_shared));
        m_shared = shared;
        m_sharedCount = total;
        if (total > 0) m_empty = false;
        for (int i = 0, at = 0; i < m_count; ++i) {
            List& l = m_lists[i];
            if (l.m_capacity > 0) ArrayFreeBuffer(l.m_array, l.m_capacity);
            const int c = ends[i] - at;
            l.m_array = c > 0 ? shared + at : nullptr;
            l.m_count = c;
            l.m_capacity = 0;
            at = ends[i];
        }
    }

    // Every list owns its buffer or holds entries of the shared one; those lie inside it, in list
    // order, none overlapping the next.
    bool IsValid() const
    {
        if (m_count < 0 || m_count > m_room || (m_count > 0 && !m_lists)) return false;
        int64_t end = 0;
        for (int i = 0; i < m_count; ++i) {
            const List& l = m_lists[i];
            if (l.m_count < 0 || (l.m_capacity > 0 && l.m_count > l.m_capacity)) return false;
            if (l.m_capacity > 0 || l.m_count == 0) continue;
            if (!m_shared || l.m_array < m_shared) return false;
            const int64_t at = l.m_array - m_shared;
            if (at < end || at + l.m_count > m_sharedCount) return false;
            end = at + l.m_count;
        }
        return true;
    }

private:
    List* m_lists = nullptr;
    PolPntI* m_shared = nullptr;
    PolPntI* m_spare = nullptr;  // the reserved entries, not in use yet
    int64_t m_sharedCount = 0;
    int64_t m_spareRoom = 0;
    int m_count = 0;
    int m_room = 0;         // the lists the block holds room for
    bool m_empty = true;    // no list has held an entry since the table was made or reset
    bool m_owning = false;  // some list may own its buffer (Add ran since the table was made or reset)
};

template <class T, class P>
class PolTopo : public BTopo<int> {
public:
    const Container<P>* pols = nullptr;             // not owned
    const VectorArray<Vec3<T>, T>* pnts = nullptr;  // not owned; only its count is used
    PntPolLists pntPolI;                            // per point: its occurrences (polygon, chain position)

    PolTopo() = default;
    PolTopo(const Container<P>& p, const VectorArray<Vec3<T>, T>& v) : pols(&p), pnts(&v) {}
    PolTopo(const PolTopo&) = delete;
    PolTopo& operator=(const PolTopo&) = delete;
    ~PolTopo() override = default;

    // Deletes every per-point list.
    void Reset() { pntPolI.Reset(); }

    // While set, TwoPntIncidPolys reads each polygon's corner count from counts (one per polygon,
    // 0 for none, kept equal to the chains' by the caller) instead of through the polygon.
    void UseCornerCounts(const DynamicArray<int>* counts) const { m_corners = counts; }
    const DynamicArray<int>* CornerCounts() const { return m_corners; }

    // One list per point (existing lists kept, new ones empty, surplus ones deleted), then the
    // incidences of every present polygon (or the listed ones) appended. Lists are not emptied first:
    // a rebuild resets the table before. Nothing when there are no points.
    void AllocPntPolI();
    void AllocPntPolI(const DynamicArray<int>& list);
    void AddPolPntPolI(int p);
    // AllocPntPolI into a table of no lists, the chains given by a caller that knows them without
    // reading the polygons: chain(p, n) answers polygon p's entries (valid until the next call) and
    // sets n to their count, for p from 0 up, twice over; they must be the polygons' own. False
    // (still no lists) when it cannot be filled so.
    template <class F>
    bool AllocPntPolIFrom(F&& chain);
    // Deletes every incidence of polygon p from the lists of its chain's points.
    void RemovePol(int p);

    int PolCount() const override;
    int PolPntCount(int p) const override;
    const int* PolPntArray(int p) const override;
    void TwoPntIncidPolys(int a, int b, DynamicArray<PolEdgPntI>& out, bool toggle) const override;

    // The polygons using edge e, the queried one included (bridge pairs cancel); out is replaced by
    // them, or left as it was when there are none.
    void PolEdgIncidPolys(const PolEdgI& e, DynamicArray<int>& out) const;
    // Appends the polygons other than p that use a point of p, ascending, each once.
    void PolIncidPolys(int p, DynamicArray<int>& out) const;
    // Appends, ascending, the present polygons other than p that use a point of p and are not
    // marked in seen (count flags, indexed by polygon), marking them.
    void PolIncidPolysUnmarked(int p, DynamicArray<int>& out, bool* seen, int count) const;
    // Appends each polygon using point pt that out does not hold yet, in incidence order.
    void PntIncidPolys(int pt, DynamicArray<int>& out) const;
    // Appends the first incidence of pt in each polygon that has none in out yet.
    void PntIncidPolys(int pt, DynamicArray<PolPntI>& out) const;
    // The chain neighbours of pt in every polygon using it, ascending, each once; out is replaced.
    void PntIncidPnts(int pt, DynamicArray<int>& out) const;
    // Appends the chain positions of pt in polygon p; returns out's count.
    int PntInPolIncid(DynamicArray<int>& out, int pt, int p) const;
    // The first incidence of pt in polygon p, or null.
    const PolPntI* FindPntPolI(int pt, int p) const;
    // Some point of p is also used by another polygon.
    bool IsPolConnected(int p) const;
    // A polygon that uses every listed point, or -1 (also for an empty list).
    int FindNPntSharedPol(const DynamicArray<int>& pts) const;

private:
    mutable const DynamicArray<int>* m_corners = nullptr;

    const P* PolAt(int p) const;
    const DynamicArray<PolPntI>* List(int pt) const;
    bool Uses(int p, int pt) const;
    bool ResizeTable();
    // AllocPntPolI into a table of empty lists, the entries counted first and held in one buffer;
    // false (the lists still empty) when a list held entries or the buffer cannot be had.
    bool FillShared(const DynamicArray<int>* list);
    // The entries counted per point in ends become each list's start, and one buffer is taken
    // for all of them (the reserved one when it holds them); false when there are too many or
    // memory is short.
    bool ListStarts(DynamicArray<int>& ends, int64_t total, PolPntI*& shared);
};

template <class T, class P>
bool PolTopo<T, P>::ListStarts(DynamicArray<int>& ends, int64_t total, PolPntI*& shared)
{
    shared = nullptr;
    if (total > INT32_MAX) return false;
    if (total > 0) {
        shared = pntPolI.TakeEntries(total);
        if (!shared) return false;
    }
    // Each count becomes its list's start, which then walks to its end as the entries come.
    for (int i = 0, at = 0; i < ends.m_count; ++i) {
        const int c = ends.m_array[i];
        ends.m_array[i] = at;
        at += c;
    }
    return true;
}

template <class T, class P>
template <class F>
bool PolTopo<T, P>::AllocPntPolIFrom(F&& chain)
{
    if (pntPolI.Count() != 0 || !pnts || pnts->m_count <= 0 || !pols) return false;
    const int n = pnts->m_count, count = pols->Count();
    DynamicArray<int> ends;
    ends.ReAlloc(n);
    if (ends.m_count != n) return false;
    std::memset(ends.m_array, 0, sizeof(int) * std::size_t(n));
    int64_t total = 0;
    for (int p = 0; p < count; ++p) {
        int c = 0;
        const int* e = chain(p, c);
        for (int j = 0; j < c; ++j)
            if (e[j] >= 0 && e[j] < n) {
                ++ends.m_array[e[j]];
                ++total;
            }
    }
    PolPntI* shared = nullptr;
    if (!ListStarts(ends, total, shared)) return false;
    for (int p = 0; p < count; ++p) {
        int c = 0;
        const int* e = chain(p, c);
        for (int j = 0; j < c; ++j)
            if (e[j] >= 0 && e[j] < n) shared[ends.m_array[e[j]]++] = PolPntI{p, j};
    }
    if (pntPolI.AdoptNew(n, shared, total, ends.m_array)) {
        KALDO_ASSERT(pntPolI.IsValid(), "incidence lists outside their shared buffer");
        return true;
    }
    std::free(static_cast<void*>(shared));
    return false;
}
