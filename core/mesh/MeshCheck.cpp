// The validators of the mesh, the cut records and the polygon box tree (BBtreeCheck).
#include "core/mesh/MeshCheck.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/mesh/BBtree.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/Polys.h"

namespace {

// The text of the thread's last failing check.
thread_local char t_why[192];

bool Fail(const char** why, const char* fmt, ...) KALDO_PRINTF_FORMAT(2, 3);

// Returns false, so that a check can format its text and give up in one return statement. The text
// goes into the thread's buffer, cut to 191 characters plus the terminator, and *why points into
// that buffer, so a caller that wants to keep the text past the next failure has to copy it. A
// null why is accepted; on success the checks leave *why as it was.
bool Fail(const char** why, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(t_why, sizeof t_why, fmt, args);
    va_end(args);
    if (why != nullptr) *why = t_why;
    return false;
}

// b lies inside a; a NaN bound passes, as the tree's unions skip them.
bool Holds(const BBox<double, false>& a, const BBox<double, false>& b)
{
    // Both tests are inclusive and without tolerance: a box equal to a passes, one that sticks out
    // by a single rounding step fails.
    for (int k = 0; k < 3; ++k)
        if (b.min[k] < a.min[k] || b.max[k] > a.max[k]) return false;
    return true;
}

// The comparisons are written as negated equalities, so a NaN bound makes two boxes differ even
// when both have it, the opposite of Holds. Zero and minus zero count as equal.
bool SameBox(const BBox<double, false>& a, const BBox<double, false>& b)
{
    for (int k = 0; k < 3; ++k)
        if (!(a.min[k] == b.min[k]) || !(a.max[k] == b.max[k])) return false;
    return true;
}

bool RowHolds(const DynamicArray2D<int, 1, 16>& t, int row, int v)
{
    for (int i = 0; i < t.Count(row); ++i)
        if (t.Row(row)[i] == v) return true;
    return false;
}

// Edge and end must match in the same entry. A cut edge 5 that starts and ends at one point
// therefore needs two entries in that point's row, (5, 0) and (5, 1); one of them does not stand
// in for the other.
bool RowHoldsEnd(const DynamicArray2D<EDGPNTI, 1, 4>& t, int row, int edge, int end)
{
    for (int i = 0; i < t.Count(row); ++i)
        if (t.Row(row)[i].cutEdgI == edge && t.Row(row)[i].isEnd == end) return true;
    return false;
}

// Bit for bit, so that a NaN coordinate equals its copy.
bool SameBits(const Vec3<double>& a, const Vec3<double>& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Rows from first on are empty.
template <class T, int A, int B>
bool RowsEmptyFrom(const DynamicArray2D<T, A, B>& t, int first, const char* name, const char* of, const char** why)
{
    // Runs over the allocated rows, not just those in use, so entries left behind in a row past
    // the current count are found. A negative first is taken as 0.
    for (int r = first < 0 ? 0 : first; r < t.m_allocated; ++r)
        if (t.Count(r) != 0) return Fail(why, "%s: row %d is not empty, beyond the %d %s", name, r, first, of);
    return true;
}

// Binds the polygons to the mesh's own point list. The later checks build on this: CheckPolChains
// measures corners against a polygon's own list, and that is the mesh's list once this has passed.
bool CheckPoints(const Polys& m, const char** why)
{
    if (m.pnts.elemI.m_count != m.pnts.pos.m_count)
        return Fail(why, "points: %d positions, %d host indices", m.pnts.pos.m_count, m.pnts.elemI.m_count);
    for (int p = 0; p < m.pols.Count(); ++p)
        if (m.pols[p] != nullptr && m.pols[p]->pnts != &m.pnts)
            return Fail(why, "polygon %d is bound to another point list", p);
    return true;
}

// Point p's list names corner k of polygon q exactly once.
bool ListsOnce(const DynamicArray<PolPntI>* list, int q, int k)
{
    // A missing list counts as an empty one, so the answer is false for it.
    int n = 0;
    for (int i = 0; list != nullptr && i < list->m_count; ++i)
        n += list->m_array[i].pol == q && list->m_array[i].pos == k;
    return n == 1;
}

// Compares the table with the chains in both directions: first that what a point lists is a real
// corner at that point, listed once, then that no corner of a polygon is absent. Either pass alone
// would miss the other kind of error. The binding to the mesh is tested even when the table is not
// current.
bool CheckTopo(const Polys& m, const char** why)
{
    const PolTopo<double, Pol>& t = m.polTopo;
    if (t.pols != &m.pols || t.pnts != &m.pnts.pos) return Fail(why, "incidence table bound to another mesh");
    const int np = m.pnts.Count();
    if (np == 0 || t.pntPolI.Count() != np) return true;  // not current: nothing to compare
    for (int p = 0; p < np; ++p) {
        const DynamicArray<PolPntI>* list = t.pntPolI[p];
        for (int i = 0; list != nullptr && i < list->m_count; ++i) {
            const PolPntI e = list->m_array[i];
            // Polygon and corner number are range-checked before the chain is read, since a stale
            // entry may name a polygon slot that is now empty or a chain that has become shorter.
            const Pol* q = e.pol >= 0 && e.pol < m.pols.Count() ? m.pols[e.pol] : nullptr;
            if (q == nullptr || e.pos < 0 || e.pos >= q->chain.m_count)
                return Fail(why, "incidence: point %d lists corner %d of polygon %d, which has no such corner", p,
                            e.pos, e.pol);
            if (q->chain.m_array[e.pos] != p)
                return Fail(why, "incidence: point %d lists corner %d of polygon %d, which is point %d", p, e.pos,
                            e.pol, q->chain.m_array[e.pos]);
            // The entry at hand is in the list itself, so a false answer can only mean a second
            // copy of it.
            if (!ListsOnce(list, e.pol, e.pos))
                return Fail(why, "incidence: point %d lists corner %d of polygon %d twice", p, e.pos, e.pol);
        }
    }
    // The chain's corner is used directly as an index into the table. That relies on
    // CheckPolChains having passed and on the table having one list per point, as tested above.
    for (int q = 0; q < m.pols.Count(); ++q) {
        const Pol* pol = m.pols[q];
        for (int k = 0; pol != nullptr && k < pol->chain.m_count; ++k)
            if (!ListsOnce(t.pntPolI[pol->chain.m_array[k]], q, k))
                return Fail(why, "incidence: corner %d of polygon %d is missing from the list of point %d", k, q,
                            pol->chain.m_array[k]);
    }
    return true;
}

}  // namespace

bool CheckPolChains(const Container<Pol>& pols, const PolysUVMaps& maps, const char** why)
{
    for (int p = 0; p < pols.Count(); ++p) {
        const Pol* pol = pols[p];
        if (pol == nullptr) continue;
        // A polygon without a point list gets a count of 0, so its first corner, if it has one,
        // fails the range test.
        const int n = pol->pnts != nullptr ? pol->pnts->Count() : 0;
        for (int k = 0; k < pol->chain.m_count; ++k) {
            const int c = pol->chain.m_array[k];
            if (c < 0 || c >= n) return Fail(why, "polygon %d, corner %d: point %d of %d", p, k, c, n);
        }
    }
    for (int j = 0; j < maps.Count(); ++j) {
        const PolysUVMap* map = maps[j];
        if (map == nullptr) continue;
        const char* name = map->name.Text();
        // Chains are counted per polygon slot, empty slots included, so that chain p always
        // belongs to polygon p. This and the store's own validity are settled before any chain is
        // read.
        if (map->polUV.Count() != pols.Count())
            return Fail(why, "UV map %d \"%s\": %d chains for %d polygons", j, name, map->polUV.Count(), pols.Count());
        if (!map->polUV.IsValid()) return Fail(why, "UV map %d \"%s\": its chain store is broken", j, name);
        for (int p = 0; p < pols.Count(); ++p) {
            const UVChainC c = map->Chain(p);
            if (c.m_count == 0) continue;
            // An empty slot has 0 corners, so a chain with entries there fails. An empty chain has
            // already passed above: the polygon is then without UVs in this map.
            const int corners = pols[p] != nullptr ? pols[p]->chain.m_count : 0;
            if (c.m_count != corners)
                return Fail(why, "UV map %d \"%s\", chain %d: %d entries for %d corners", j, name, p, c.m_count,
                            corners);
            for (int k = 0; k < c.m_count; ++k) {
                const int e = c[k];
                // Of the negative values -1 alone is allowed, for a corner without a UV; -2 fails.
                // With 10 UVs in the pool, the accepted entries are -1 to 9.
                if (e != -1 && (e < 0 || e >= map->uv.m_count))
                    return Fail(why, "UV map %d \"%s\", chain %d, corner %d: UV %d of %d", j, name, p, k, e,
                                map->uv.m_count);
            }
        }
    }
    return true;
}

// The order matters, as && stops at the first failure. CheckPoints ties the polygons to the mesh's
// points, CheckPolChains then proves the corners in range of those points, and CheckTopo indexes
// its table with the corners without testing them again.
bool CheckPolys(const Polys& m, const char** why)
{
    return CheckPoints(m, why) && CheckPolChains(m.pols, m.uvMaps, why) && CheckTopo(m, why);
}

// Lengths and pools are tested first, because the loops below index the edge lists, flags and rows
// by these counts. Then the links are followed both ways: from edges to point rows and back, and
// from points to polygon rows and back. Of the twin nothing but the number of cut edges is looked
// at, and a null twin skips that test.
bool CheckCutRecords(const CutEdg& c, const CutEdg* twin, const char** why)
{
    const int nMesh = c.pnts.Count(), nAll = c.edgPnts.m_count, nPols = c.pols.Count(), nEdges = c.EdgCount();
    if (nAll < nMesh) return Fail(why, "cut records: %d points for a mesh of %d", nAll, nMesh);
    // The mesh's points form the front of edgPnts under unchanged numbers, so an index below nMesh
    // means the same point in both lists and higher ones are new cut points.
    for (int p = 0; p < nMesh; ++p)
        if (!SameBits(c.edgPnts.m_array[p], c.pnts.pos.m_array[p]))
            return Fail(why, "cut records: point %d is not where the mesh has it", p);
    if (c.edgPnt1.m_count != nEdges)
        return Fail(why, "cut records: %d first and %d second edge points", nEdges, c.edgPnt1.m_count);
    if (c.polCut.m_count != nPols)
        return Fail(why, "cut records: %d cut flags for %d polygons", c.polCut.m_count, nPols);
    // Must come before the first row is read: a row outside its blocks would send the loops below
    // into foreign memory, and one lying over another row would show entries that are not its own.
    if (!c.pntPolEdgT.PoolIsValid() || !c.pntEdgPntI.PoolIsValid() || !c.polEdgPnts.PoolIsValid() ||
        !c.polInPnts.PoolIsValid())
        return Fail(why, "cut records: a pooled row lies outside its blocks or over another row");
    if (twin != nullptr && twin->EdgCount() != nEdges)
        return Fail(why, "cut records: %d cut edges, %d in the mesh cut against", nEdges, twin->EdgCount());
    if (!RowsEmptyFrom(c.pntPolEdgT, nAll, "pntPolEdgT", "points", why) ||
        !RowsEmptyFrom(c.pntEdgPntI, nAll, "pntEdgPntI", "points", why) ||
        !RowsEmptyFrom(c.polEdgPnts, nPols, "polEdgPnts", "polygons", why) ||
        !RowsEmptyFrom(c.polInPnts, nPols, "polInPnts", "polygons", why))
        return false;

    // From edge to point: both ends must exist and know the edge. The range test comes first
    // because the end is then used as a row number.
    for (int k = 0; k < nEdges; ++k) {
        const int ends[2] = {c.edgPnt0.m_array[k], c.edgPnt1.m_array[k]};
        for (int e = 0; e < 2; ++e) {
            if (ends[e] < 0 || ends[e] >= nAll)
                return Fail(why, "cut edge %d: end %d is point %d of %d", k, e, ends[e], nAll);
            if (!RowHoldsEnd(c.pntEdgPntI, ends[e], k, e))
                return Fail(why, "cut edge %d is missing from the row of its end %d, point %d", k, e, ends[e]);
        }
    }
    for (int p = 0; p < nAll; ++p) {
        for (int i = 0; i < c.pntEdgPntI.Count(p); ++i) {
            const EDGPNTI ep = c.pntEdgPntI.Row(p)[i];
            if (ep.cutEdgI < 0 || ep.cutEdgI >= nEdges || (ep.isEnd != 0 && ep.isEnd != 1))
                return Fail(why, "point %d ends cut edge %d (end %d) of %d", p, ep.cutEdgI, ep.isEnd, nEdges);
            // isEnd picks the list: 0 is the edge's point in edgPnt0, 1 the one in edgPnt1. This
            // is the way back from point to edge, and it catches an entry left in the row of a
            // point the edge no longer ends at.
            const int at = ep.isEnd ? c.edgPnt1.m_array[ep.cutEdgI] : c.edgPnt0.m_array[ep.cutEdgI];
            if (at != p)
                return Fail(why, "point %d ends cut edge %d, whose end %d is point %d", p, ep.cutEdgI, ep.isEnd, at);
        }
        const int places = c.pntPolEdgT.Count(p);
        if (p < nMesh && places > 0)
            return Fail(why, "mesh point %d has a place on polygon %d", p, c.pntPolEdgT.Row(p)[0].polI);
        for (int i = 0; i < places; ++i) {
            const st_POLEDGPARAM r = c.pntPolEdgT.Row(p)[i];
            const Pol* pol = r.polI >= 0 && r.polI < nPols ? c.pols[r.polI] : nullptr;
            if (pol == nullptr) return Fail(why, "point %d lies on polygon %d, which does not exist", p, r.polI);
            // -1 stands for the inside of the polygon, other values for one of its edges; on a
            // quad -1 to 3 are accepted. The same value decides below which of the polygon's two
            // rows must name the point.
            if (r.edgI < -1 || r.edgI >= pol->chain.m_count)
                return Fail(why, "point %d lies on edge %d of polygon %d, which has %d", p, r.edgI, r.polI,
                            pol->chain.m_count);
            if (!RowHolds(r.edgI == -1 ? c.polInPnts : c.polEdgPnts, r.polI, p))
                return Fail(why, "point %d lies %s polygon %d but is missing from its row", p,
                            r.edgI == -1 ? "inside" : "on the boundary of", r.polI);
        }
    }
    for (int f = 0; f < nPols; ++f) {
        for (int side = 0; side < 2; ++side) {
            const DynamicArray2D<int, 1, 16>& rows = side == 0 ? c.polEdgPnts : c.polInPnts;
            for (int i = 0; i < rows.Count(f); ++i) {
                const int p = rows.Row(f)[i];
                // Rows hold new cut points alone. With 8 mesh points and 11 points in all, 8, 9
                // and 10 are accepted.
                if (p < nMesh || p >= nAll)
                    return Fail(why, "polygon %d lists point %d %s, which is no new cut point", f, p,
                                side == 0 ? "on its boundary" : "inside");
                // The place must be on this polygon and of the row's kind. A point recorded on an
                // edge of f does not justify an entry in f's inside row, and the other way round.
                bool placed = false;
                for (int r = 0; r < c.pntPolEdgT.Count(p) && !placed; ++r) {
                    const st_POLEDGPARAM& rec = c.pntPolEdgT.Row(p)[r];
                    placed = rec.polI == f && (side == 0 ? rec.edgI != -1 : rec.edgI == -1);
                }
                if (!placed)
                    return Fail(why, "polygon %d lists point %d %s, which has no such place", f, p,
                                side == 0 ? "on its boundary" : "inside");
            }
            // Tested in one direction: cut points require the mark, but a marked polygon without
            // cut points passes.
            if (rows.Count(f) > 0 && !c.polCut.m_array[f])
                return Fail(why, "polygon %d holds cut points but is not marked cut", f);
        }
    }
    return true;
}

// Reads the tree's private copies for CheckTree (a friend of BBtree).
struct BBtreeCheck {
    using Tree = BBtree<Pol>;

    // Per polygon: its leaves, its flat items, and the serial of the last node whose leaf index
    // named it.
    struct Work {
        // One zeroed block cut into three arrays of n entries, which the pointers below refer to.
        // It lives as long as this Work does, and the pointers with it.
        std::unique_ptr<int[]> counts;  // leaves, items, indexed: n each
        int* leaves = nullptr;
        int* items = nullptr;
        int* indexed = nullptr;
        // Raised before use, so the first node gets serial 1 and the zeros in indexed match no
        // node. This spares clearing that array for each node.
        int node = 0;
    };

    // Checks one node against its polygon and its direct children and does not descend; Run visits
    // the children itself. Leaves are merely counted here, since whether a polygon has exactly one
    // is known after the whole walk.
    static bool Node(const Tree& n, const Container<Pol>& pols, int depth, Work& w, const char** why)
    {
        if (n.item >= 0) {
            const Pol* pol = n.item < pols.Count() ? pols[n.item] : nullptr;
            if (pol == nullptr) return Fail(why, "tree: a leaf names polygon %d, which does not exist", n.item);
            if (!Holds(n.box, pol->box))
                return Fail(why, "tree: the box of polygon %d's leaf does not hold it", n.item);
            if (n.children.Count() > 0) return Fail(why, "tree: the leaf of polygon %d has children", n.item);
            ++w.leaves[n.item];
        }
        if (depth > 0 && n.m_flat.m_count > 0) return Fail(why, "tree: a node at depth %d has a flat copy", depth);
        int nLeaves = 0;
        for (int c = 0; c < n.children.Count(); ++c) {
            const Tree* ch = n.children[c];
            if (ch == nullptr) continue;
            if (!Holds(n.box, ch->box)) return Fail(why, "tree: at depth %d child %d's box is not inside", depth, c);
            // Counts the children that are plain leaves, the number the leaf index has to order.
            nLeaves += ch->item >= 0 && ch->children.Count() == 0;
        }
        // The copies are compared when there is one per child slot. The test is for equality, not
        // containment, so a child's box or radius that changes after copying has to be copied
        // again.
        if (n.m_childBoxes.m_count == n.children.Count())
            for (int c = 0; c < n.children.Count(); ++c) {
                const Tree* ch = n.children[c];
                const Tree::ChildBox& cb = n.m_childBoxes.m_array[c];
                if (ch != nullptr && (!SameBox(cb.box, ch->box) || !(cb.radius == ch->bubble.radius)))
                    return Fail(why, "tree: at depth %d the copy of child %d's box differs from it", depth, c);
            }
        return LeafIndex(n, pols, depth, nLeaves, w, why);
    }

    static bool LeafIndex(const Tree& n, const Container<Pol>& pols, int depth, int nLeaves, Work& w, const char** why)
    {
        const int serial = ++w.node;
        const int nOrder = n.m_leafOrder.m_count;
        // A node may do without a leaf index, but then its leaf order has to be empty too.
        if (n.m_leafIndex.m_count == 0)
            return nOrder == 0 || Fail(why, "tree: at depth %d %d leaves are ordered without an index", depth, nOrder);
        if (nOrder != nLeaves)
            return Fail(why, "tree: at depth %d the leaf index orders %d of %d leaves", depth, nOrder, nLeaves);
        // The order has as many entries as there are leaf children, and each must name a leaf
        // child not named before, so after this loop it is a permutation of them.
        for (int k = 0; k < nOrder; ++k) {
            const int c = n.m_leafOrder.m_array[k];
            const Tree* ch = c >= 0 && c < n.children.Count() ? n.children[c] : nullptr;
            if (ch == nullptr || ch->item < 0 || ch->item >= pols.Count() || ch->children.Count() > 0)
                return Fail(why, "tree: at depth %d the leaf index names child %d, no leaf", depth, c);
            // Each leaf is one polygon's: a polygon named twice is a child named twice.
            if (w.indexed[ch->item] == serial)
                return Fail(why, "tree: at depth %d the leaf index names child %d twice", depth, c);
            w.indexed[ch->item] = serial;
            if (n.m_leafBoxes.m_count == nOrder && !SameBox(n.m_leafBoxes.m_array[k].box, ch->box))
                return Fail(why, "tree: at depth %d the leaf index's copy of child %d's box differs", depth, c);
        }
        // The nodes are taken one after the other by position rather than by following left and
        // right, so a wrong link cannot lead the loop astray.
        for (int i = 0; i < n.m_leafIndex.m_count; ++i) {
            const Tree::LeafIndexNode& x = n.m_leafIndex.m_array[i];
            if (x.first < 0 || x.count < 0 || x.first + x.count > nOrder)
                return Fail(why, "tree: at depth %d index node %d covers %d..%d of %d", depth, i, x.first,
                            x.first + x.count, nOrder);
            if (x.left >= 0) {
                const int nl = n.m_leafIndex.m_count;
                const Tree::LeafIndexNode* l = x.left < nl ? &n.m_leafIndex.m_array[x.left] : nullptr;
                const Tree::LeafIndexNode* r = x.right >= 0 && x.right < nl ? &n.m_leafIndex.m_array[x.right] : nullptr;
                // The two halves must adjoin and together fill the parent's range, though they
                // need not be equally long. For first 4 and count 5, a left half of 4 with count 2
                // requires a right half starting at 6 with count 3.
                if (l == nullptr || r == nullptr || l->first != x.first || r->first != x.first + l->count ||
                    l->count + r->count != x.count)
                    return Fail(why, "tree: at depth %d index node %d is not split into its halves", depth, i);
                if (!Holds(x.box, l->box) || !Holds(x.box, r->box))
                    return Fail(why, "tree: at depth %d index node %d does not hold its halves' boxes", depth, i);
                continue;
            }
            // A node without halves is measured against the children's real boxes, not their
            // copies. The child needs no null test, as the loop over the order has already proved
            // that it exists.
            for (int k = x.first; k < x.first + x.count; ++k)
                if (!Holds(x.box, n.children[n.m_leafOrder.m_array[k]]->box))
                    return Fail(why, "tree: at depth %d index node %d does not hold child %d's box", depth, i,
                                n.m_leafOrder.m_array[k]);
        }
        return true;
    }

    // The floats are widened, which is exact, rather than the doubles rounded. So a flat box has
    // to be rounded outward: the float nearest to 0.1 is about 0.1000000015, which will do as an
    // upper bound for 0.1 but fails as a lower one, where the next float down is needed.
    static bool FloatHolds(const float* lo, const float* hi, const BBox<double, false>& b)
    {
        for (int k = 0; k < 3; ++k)
            if (b.min[k] < double(lo[k]) || b.max[k] > double(hi[k])) return false;
        return true;
    }

    // First compares the items with the polygons, then the nodes with the items and with each
    // other. Items are counted into seen, and Run judges the counts. The polygons' chains and
    // point lists are read without range tests, so they must already satisfy CheckPolChains.
    static bool Flat(const Tree& t, const Container<Pol>& pols, int* seen, const char** why)
    {
        const int nf = t.m_flat.m_count, ni = t.m_flatItems.m_count;
        if (nf == 0) return true;
        if (t.m_flatTris.m_count != ni)
            return Fail(why, "tree: %d flat items, %d flat triangles", ni, t.m_flatTris.m_count);
        for (int i = 0; i < ni; ++i) {
            const Tree::FlatItem& fi = t.m_flatItems.m_array[i];
            const Pol* pol = fi.item >= 0 && fi.item < pols.Count() ? pols[fi.item] : nullptr;
            if (pol == nullptr)
                return Fail(why, "tree: flat item %d names polygon %d, which does not exist", i, fi.item);
            ++seen[fi.item];
            if (!FloatHolds(fi.lo, fi.hi, pol->box))
                return Fail(why, "tree: the flat box of polygon %d does not hold it", fi.item);
            // Items of kind 1 are held to the polygon and box tests above; their frame and
            // triangle are not compared.
            if (fi.kind == 1) continue;
            const Vec3<double>* pos = pol->pnts->pos.m_array;
            const int* c = pol->chain.m_array;
            // The corner count is tested first because p0 is compared with the first corner. Kind
            // 2 and having three corners must go together: a triangle of another kind fails, as
            // does a quad of kind 2.
            if (pol->chain.m_count < 3 || !SameBits(fi.p0, pos[c[0]]) || (fi.kind == 2) != (pol->chain.m_count == 3))
                return Fail(why, "tree: the flat frame of polygon %d is not the polygon's", fi.item);
            const Tree::FlatTri& tr = t.m_flatTris.m_array[i];
            // The edges run from the first corner: corners (1,0,0), (3,0,0), (1,2,0) give e1 =
            // (2,0,0) and e2 = (0,2,0). The match is bit for bit, so the stored edges must come
            // from the same double subtraction.
            if (fi.kind == 2 && (!SameBits(tr.e1, pos[c[1]] - fi.p0) || !SameBits(tr.e2, pos[c[2]] - fi.p0)))
                return Fail(why, "tree: the flat triangle of polygon %d is not the polygon's", fi.item);
        }
        for (int k = 0; k < nf; ++k) {
            const Tree::FlatNode& f = t.m_flat.m_array[k];
            // The sign of count tells the node's form: positive for a range of items, negative for
            // that many child nodes, zero for an empty node, which is not examined.
            if (f.count > 0) {
                if (f.first < 0 || f.first + f.count > ni)
                    return Fail(why, "tree: flat node %d covers items %d..%d of %d", k, f.first, f.first + f.count, ni);
                for (int i = f.first; i < f.first + f.count; ++i) {
                    const Tree::FlatItem& fi = t.m_flatItems.m_array[i];
                    for (int a = 0; a < 3; ++a)
                        if (fi.lo[a] < f.lo[a] || fi.hi[a] > f.hi[a])
                            return Fail(why, "tree: flat node %d does not hold flat item %d", k, i);
                }
            } else if (f.count < 0) {
                // With first 5 and count -4 the children are nodes 5 to 8, and first - count gives
                // the end, 9. Children must come after their parent in the array, so links run
                // forward and cannot form a loop.
                if (f.first <= k || f.first - f.count > nf)
                    return Fail(why, "tree: flat node %d has children %d..%d of %d", k, f.first, f.first - f.count, nf);
                for (int c = f.first; c < f.first - f.count; ++c) {
                    const Tree::FlatNode& ch = t.m_flat.m_array[c];
                    // An empty child is skipped, so its box may hold anything.
                    for (int a = 0; a < 3 && ch.count != 0; ++a)
                        if (ch.lo[a] < f.lo[a] || ch.hi[a] > f.hi[a])
                            return Fail(why, "tree: flat node %d does not hold flat node %d", k, c);
                }
            }
        }
        return true;
    }

    // Walks the tree with its own stack instead of recursion, so a deep tree does not use up the
    // call stack. Once the walk is through, the flat copy is checked and the counts per polygon
    // are compared with 1.
    static bool Run(const Tree& tree, const Container<Pol>& pols, const char** why)
    {
        struct At {
            const Tree* n;
            int depth;
        };
        // Work memory outside the arrays, so that a check neither counts nor meets a planned
        // failure; one that cannot get memory checks nothing. A tree has a leaf per polygon and
        // fewer inner nodes than leaves: the walk never holds more than 2n + 1 nodes.
        const int n = pols.Count();
        // The sizes are computed in size_t so that 3 * n does not overflow an int for a large
        // list.
        const std::size_t un = static_cast<std::size_t>(n);
        Work w;
        w.counts.reset(new (std::nothrow) int[3 * un + 1]());
        std::unique_ptr<At[]> stack(new (std::nothrow) At[2 * un + 2]);
        // True here means that nothing was checked, not that the tree was found in order.
        if (!w.counts || !stack) return true;
        w.leaves = w.counts.get();
        w.items = w.leaves + n;
        w.indexed = w.items + n;
        int top = 0;
        stack[top++] = At{&tree, 0};
        while (top > 0) {
            const At at = stack[--top];
            // A node is checked before its children are pushed, so the walk does not go below a
            // node that has failed.
            if (!Node(*at.n, pols, at.depth, w, why)) return false;
            for (int c = 0; c < at.n->children.Count(); ++c) {
                if (at.n->children[c] == nullptr) continue;
                // Tested before each push, so a tree with too many nodes is reported instead of
                // written past the stack's end. For 3 polygons the stack has 8 places.
                if (top == 2 * n + 2) return Fail(why, "tree: more nodes than a tree over %d polygons has", n);
                stack[top++] = At{at.n->children[c], at.depth + 1};
            }
        }
        // Called for the root alone, as Node has already refused a flat copy on deeper nodes.
        if (!Flat(tree, pols, w.items, why)) return false;
        const bool flat = tree.m_flat.m_count > 0;
        // 0 means that the polygon was left out, 2 or more that it was entered repeatedly. Empty
        // slots need no leaf, and a leaf naming one has already failed in Node. Flat items are
        // demanded only if there is a flat copy, as the counts are otherwise all 0.
        for (int p = 0; p < n; ++p) {
            if (pols[p] == nullptr) continue;
            if (w.leaves[p] != 1) return Fail(why, "tree: polygon %d has %d leaves", p, w.leaves[p]);
            if (flat && w.items[p] != 1) return Fail(why, "tree: polygon %d has %d flat items", p, w.items[p]);
        }
        return true;
    }
};

// The tree is measured against the box stored in each polygon, not one computed from its points.
// After points have moved, the polygons' boxes must be brought up to date before the answer says
// anything about the new shape.
bool CheckTree(const BBtree<Pol>& tree, const Container<Pol>& pols, const char** why)
{
    return BBtreeCheck::Run(tree, pols, why);
}
