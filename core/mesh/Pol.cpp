// Pol: construction and hole bridging, projections, loop separation (SeparateIh), alignment, edge
// queries, triangulation.

#include "core/mesh/Pol.h"

#include "core/foundation/ArrayFunction.h"
#include "core/mesh/Triangulation.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/surfaces/Surf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KALDO_POL_SLOTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDO_POL_SLOTS_ASAN 1
#endif
#endif
#ifdef KALDO_POL_SLOTS_ASAN
#include <sanitizer/asan_interface.h>
#endif

// ---- polygons in block slots ----------------------------------------------------------------

namespace {
// Does nothing in builds without the address sanitizer; with it, a touch on a slot that holds no
// polygon is reported at once, though the block itself is still allocated.
void PoisonSlot([[maybe_unused]] void* obj, [[maybe_unused]] std::size_t bytes)
{
#ifdef KALDO_POL_SLOTS_ASAN
    ASAN_POISON_MEMORY_REGION(obj, bytes);
#endif
}

void UnpoisonSlot([[maybe_unused]] void* obj, [[maybe_unused]] std::size_t bytes)
{
#ifdef KALDO_POL_SLOTS_ASAN
    ASAN_UNPOISON_MEMORY_REGION(obj, bytes);
#endif
}

// A polygon made in a slot: the same object, its memory given back to its block by its own
// operator delete (which `delete` of any Pol reaches through the virtual destructor).
class BlockPol final : public Pol {
public:
    using Pol::Pol;
    // Finds the block through the address stored just in front of the object, so it must be given
    // a pointer that Cut handed out.
    static void operator delete(void* p);
};
}  // namespace

// A block: this header, then its slots, each the block's address followed by the polygon. The
// block and its slots start on cache lines, so that every polygon lies alike across its lines (the
// block's address on the first with the object's start) and a pass over one field of each reads
// the fewest lines.
struct PolSlots::Block {
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kObj = sizeof(BlockPol);
    // Rounds the block address plus the object up to whole lines, so consecutive slots stay
    // aligned. With 8-byte pointers and a 200-byte object, (8 + 200 + 63) / 64 is 4 lines, a slot
    // of 256 bytes.
    static constexpr std::size_t kSlot = (sizeof(Block*) + kObj + kLine - 1) / kLine * kLine;
    static constexpr std::size_t kHeader = kLine;
    // Header and slots together stay within 64 KiB; the spare line that Take asks for comes on
    // top.
    static constexpr int kSlots = int((64 * 1024 - kLine) / kSlot);
    void* raw = nullptr;  // what malloc gave
    // used just grows, so the slot of a deleted polygon is not cut again; live counts the slots
    // cut and not yet given back.
    int slots = 0, used = 0, live = 0;
    bool cutting = true;  // a mesh still cuts slots from it

    unsigned char* Slot(int i) { return reinterpret_cast<unsigned char*>(this) + kHeader + kSlot * std::size_t(i); }
    static Block* Take(int slots)
    {
        // The spare line leaves room to move the block's start up to a line boundary.
        void* mem = std::malloc(kLine + kHeader + kSlot * std::size_t(slots));
        if (!mem) return nullptr;  // the caller makes its polygons on the heap
        // Rounds up to the next line: address 1008 gives (1008 + 63) / 64 = 16, so the block
        // starts at 1024.
        const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(mem) + kLine - 1) / kLine * kLine;
        Block* b = new (reinterpret_cast<void*>(at)) Block();
        b->raw = mem;
        b->slots = slots;
        // The stored block address in front of each object stays accessible, since Cut writes it
        // and operator delete reads it after the polygon is gone.
        for (int i = 0; i < slots; ++i) PoisonSlot(b->Slot(i) + sizeof(Block*), kObj);
        return b;
    }
    static void Free(Block* b)
    {
        // The sanitizer marks must go before the memory returns to malloc, which may hand it out
        // again for something else.
        for (int i = 0; i < b->slots; ++i) UnpoisonSlot(b->Slot(i) + sizeof(Block*), kObj);
        // Read before the destructor ends the header's life; free needs malloc's own address, not
        // the aligned one.
        void* raw = b->raw;
        b->~Block();
        std::free(raw);
    }
};

// Runs after the polygon's destructor. The slot is marked before the count drops, because the last
// polygon of a block that is no longer cut frees the whole block, slot included.
void BlockPol::operator delete(void* p)
{
    PolSlots::Block* b = reinterpret_cast<PolSlots::Block**>(p)[-1];
    PoisonSlot(p, PolSlots::Block::kObj);
    if (--b->live == 0 && !b->cutting) PolSlots::Block::Free(b);
}

// Null means that no slot could be had. A polygon returned here belongs to the caller and ends
// with an ordinary delete, which may come after the PolSlots has released the block.
Pol* PolSlots::Make(Points<double>& p, const int* idx, int count)
{
    void* obj = Cut();
    return obj ? ::new (obj) BlockPol(p, idx, count) : nullptr;
}

Pol* PolSlots::Make(Points<double>& p, const Pol& src, bool with2D)
{
    void* obj = Cut();
    return obj ? ::new (obj) BlockPol(p, src, with2D) : nullptr;
}

// Gives the raw memory for one polygon and counts it as live. The room left sizes the next block:
// with room for 100 and 40 slots to a block, the blocks get 40, 40 and 20 slots.
void* PolSlots::Cut()
{
    static_assert(sizeof(Block) <= Block::kHeader);
    if (m_room <= 0) return nullptr;
    if (!m_block || m_block->used == m_block->slots) {
        // Release clears m_room, so the count is carried across it.
        const int room = m_room;
        Release();
        m_room = room;
        Block* b = Block::Take(std::min(room, Block::kSlots));
        if (!b) return nullptr;
        m_block = b;
    }
    // Counted down after a block is at hand, so a failed allocation uses up no room and the next
    // call tries again.
    --m_room;
    unsigned char* slot = m_block->Slot(m_block->used++);
    *reinterpret_cast<Block**>(slot) = m_block;
    ++m_block->live;
    void* obj = slot + sizeof(Block*);
    UnpoisonSlot(obj, Block::kObj);
    return obj;
}

// Ends cutting from the current block. Polygons still living in it keep it allocated, and the last
// delete frees it; with none alive it is freed here.
void PolSlots::Release()
{
    m_room = 0;
    Block* b = m_block;
    m_block = nullptr;
    if (!b) return;
    // Must be set before the live test: from here on operator delete is allowed to free the block.
    b->cutting = false;
    if (b->live == 0) Block::Free(b);
}

// ---- construction ------------------------------------------------------------------------------

Pol::Pol(Points<double>& p, const Pol& src, bool with2D) : pnts(&p)
{
    // An empty source leaves the new polygon empty, without the source's element data.
    if (src.chain.m_count == 0) return;
    SetElemSketchMat(src);
    // The indices are taken over unchanged, so p must hold the matching points at the same places
    // as the source's list.
    chain = src.chain;
    if (with2D && src.pol2D) {
        Polygon2D<double>* c = src.pol2D->Clone();
        // The clone must refer to this polygon's chain; left alone it could point at the source's,
        // which may change or go first.
        if (c) c->srcChain = &chain;
        pol2D.SetObj(c);
    }
    box = src.box;
    bubble = src.bubble;
}

Pol::Pol(Points<double>& p, const DynamicArray<int>& idx) : pnts(&p) { AllocPol(idx); }

Pol::Pol(Points<double>& p, const int* idx, int count) : pnts(&p) { AllocPol(idx, count); }

Pol::Pol(Points<double>& p, Container<DynamicArray<int>>& loops, double tol) : pnts(&p) { AllocPol(loops, tol); }

Pol::Pol(Points<double>& p, const VectorArray<Vec3<double>, double>& pos) : pnts(&p) { AllocPol(pos); }

// Makes an existing polygon anew on a possibly different point list. The list is set first because
// AllocPol checks the indices against it for the box; input that AllocPol refuses leaves the
// polygon empty.
void Pol::Reuse(Points<double>& p, const int* idx, int count)
{
    pnts = &p;
    SetElemSketchMat(-1, -1, -1, -1);
    chain.m_count = 0;
    pol2D.ResetObj();
    box = BBox<double, false>{};
    bubble = BBubble<double>{};
    AllocPol(idx, count);
}

bool Pol::AllocPol(const int* idx, int count)
{
    if (!idx || count < 2) return false;
    // Element data is reset just when an earlier chain is replaced, so data set on a still empty
    // polygon survives.
    if (chain.m_count > 0) {
        chain.m_count = 0;
        pol2D.ResetObj();
        SetElemSketchMat(-1, -1, -1, -1);
    }
    // Drops direct repeats: 5, 5, 7, 7, 9 becomes 5, 7, 9. The end is not compared with the start,
    // so 5, 7, 5 stays as it is.
    for (int k = 0; k < count; ++k)
        if (chain.m_count == 0 || chain[chain.m_count - 1] != idx[k]) chain.Add(idx[k], count);
    RefreshBox();
    return true;
}

bool Pol::AllocPol(const VectorArray<Vec3<double>, double>& pos)
{
    const int n = pos.m_count;
    if (!pnts || n < 2) return false;
    DynamicArray<int> idx;
    idx.ReAlloc(n);
    if (idx.m_count != n) return false;
    for (int k = 0; k < n; ++k) idx[k] = pnts->AddPoint(pos.m_array[k], -1, n);
    return AllocPol(idx);
}

// The first loop is the outer boundary, the others are holes. Returns how many holes did not get
// in: 0 is full success, and a failed outer loop or projection returns the count of all holes.
int Pol::AllocPol(Container<DynamicArray<int>>& loops, double tol)
{
    const int holeCount = loops.Count() > 1 ? loops.Count() - 1 : 0;
    if (loops.Count() < 1 || !loops[0] || !AllocPol(*loops[0])) return holeCount;
    // The holes are projected with the outer loop's coordinate system and winding, so its
    // projection has to exist first.
    Alloc2d();
    if (holeCount == 0) return 0;
    if (!pol2D || !IsChainValid()) return holeCount;
    Container<Polygon2D<double>> holes;
    int skipped = 0;
    for (int h = 1; h < loops.Count(); ++h) {
        DynamicArray<int>* l = loops[h];
        // A hole needs three points and indices inside the point list; one that fails is counted
        // as skipped and the rest still go in.
        bool valid = l && l->m_count >= 3;
        for (int k = 0; valid && k < l->m_count; ++k) valid = (*l)[k] >= 0 && (*l)[k] < pnts->Count();
        Polygon2D<double>* hole =
            valid ? new (std::nothrow) Polygon2D<double>(pnts->pos, *l, false, true, false, &pol2D->cs, pol2D->acw)
                  : nullptr;
        if (hole) holes.Move(hole, holeCount);
        else ++skipped;
    }
    return skipped + (holes.Count() > 0 ? AddPolHoles(holes, tol) : 0);
}

int Pol::AddPolHoles(Container<Polygon2D<double>>& holes, double tol)
{
    if (!pol2D) Alloc2d();
    if (!pol2D) return holes.Count();
    DynamicArray<int> out;
    const int left = AddPolHolesTemplate(out, *pol2D, holes, tol);
    // The projection belongs to the chain without the bridges, so it is dropped and has to be
    // built again when next needed.
    pol2D.ResetObj();
    if (out.m_count > 0) chain = out;
    return left;
}

void Pol::Alloc2d()
{
    pol2D.ResetObj();
    if (!IsChainValid()) return;
    pol2D.SetObj(new (std::nothrow) Polygon2D<double>(pnts->pos, chain, true, true, false, nullptr, false));
    if (!pol2D) NoteAllocFailure();
}

// Uses the stored projection when there is one, else a temporary one, so a const polygon is left
// unchanged; an invalid chain gives false.
bool Pol::IsAcw2d() const
{
    if (pol2D) return pol2D->acw;
    if (!IsChainValid()) return false;
    // The constructor only reads the chain: it reverses nothing for an outer loop.
    return Polygon2D<double>(pnts->pos, const_cast<DynamicArray<int>&>(chain), true, true, false, nullptr, false).acw;
}

void Pol::Alloc2d(const CSys<double>& cs)
{
    pol2D.ResetObj();
    if (!IsChainValid()) return;
    pol2D.SetObj(new (std::nothrow) Polygon2D<double>(pnts->pos, chain, true, true, true, &cs, false));
    if (!pol2D) NoteAllocFailure();
}

// With an index outside the list the old box and bubble stay. The bubble is derived from the box,
// so the box comes first.
void Pol::RefreshBox()
{
    if (!IsChainValid()) return;
    box.Set(pnts->pos, chain);
    bubble.SetBoxPersp(box);
}

// An empty chain passes when there is a point list, so callers that need points also test the
// count.
bool Pol::IsChainValid() const
{
    if (!pnts) return false;
    for (int k = 0; k < chain.m_count; ++k)
        if (chain[k] < 0 || chain[k] >= pnts->Count()) return false;
    return true;
}

namespace {

// The ring of chain positions the loop separation walks.
struct Ring {
    DynamicArray<int> next, prev, id, count;
    int alive = 0;

    // The removed node keeps its own links; just its neighbours skip it. The counter of its id
    // falls too, so a point whose other copies are gone stops counting as repeated.
    void Remove(int x)
    {
        next[prev[x]] = next[x];
        prev[next[x]] = prev[x];
        --count[id[x]];
        --alive;
    }
};

}  // namespace

// Takes a chain that bridges or pinches through repeated points apart into simple loops, outer
// loop first, then holes. The result holds point indices, or chain positions when asked; close
// repeats the first entry at the end.
void Pol::SeparateIh(Container<DynamicArray<int>>& loops, bool close, bool positions) const
{
    const int n = chain.m_count;
    auto emit = [&](Container<DynamicArray<int>>& list, const DynamicArray<int>& pos) {
        DynamicArray<int>* l = new (std::nothrow) DynamicArray<int>();
        if (!l) return NoteAllocFailure();
        for (int k = 0; k < pos.m_count; ++k) l->Add(positions ? pos[k] : chain[pos[k]], pos.m_count + 1);
        if (close && pos.m_count > 0) l->Add(positions ? pos[0] : chain[pos[0]], 1);
        list.Move(l, 4);
    };
    // Repeats are counted over the chain alone: equal point indices get one compact id.
    Ring r;
    r.next.ReAlloc(n);
    r.prev.ReAlloc(n);
    r.id.ReAlloc(n);
    r.count.ReAlloc(n);
    DynamicArray<int> order;
    order.ReAlloc(n);
    if (r.next.m_count != n || r.prev.m_count != n || r.id.m_count != n || r.count.m_count != n || order.m_count != n)
        return;
    for (int k = 0; k < n; ++k) order[k] = k;
    std::sort(order.m_array, order.m_array + n, [&](int a, int b) { return chain[a] < chain[b]; });
    bool repeats = false;
    // Sorting brings equal indices together. Chain 7, 3, 7, 9 gives the positions the ids 1, 0, 1,
    // 2.
    for (int k = 0, ids = -1; k < n; ++k) {
        if (k == 0 || chain[order[k]] != chain[order[k - 1]]) ++ids;
        else repeats = true;
        r.id[order[k]] = ids;
        r.count[k] = 0;
    }
    if (!repeats) {
        DynamicArray<int> all;
        for (int k = 0; k < n; ++k) all.Add(k, n);
        // Without repeats the chain is one loop already. An empty chain yields an empty loop, or
        // nothing when closing was asked.
        if (n > 0 || !close) emit(loops, all);
        return;
    }
    for (int k = 0; k < n; ++k) {
        ++r.count[r.id[k]];
        r.next[k] = (k + 1) % n;
        r.prev[k] = (k + n - 1) % n;
    }
    r.alive = n;

    // Orientation of the loops found, in the polygon's projection.
    SObject<Polygon2D<double>> own;
    const Polygon2D<double>* p2 = pol2D.Obj();
    DynamicArray<int> chainCopy(chain);
    if (!p2 && IsChainValid()) {
        own.SetObj(new (std::nothrow) Polygon2D<double>(pnts->pos, chainCopy, true, true, false, nullptr, false));
        p2 = own.Obj();
    }
    Container<DynamicArray<int>> outer, holes;
    auto classify = [&](const DynamicArray<int>& pos) {
        bool asPolygon = true;
        // A loop wound like the whole polygon is outer, one wound the other way a hole. Without a
        // fitting projection, or with under three points, it counts as outer.
        if (p2 && p2->m_count == n && pos.m_count >= 3) asPolygon = CalcAcwOrient2D(*p2, pos) == p2->acw;
        emit(asPolygon ? outer : holes, pos);
    };

    // X walks the ring, L marks where the current candidate loop starts. Take a square 0 1 2 3
    // with hole 4 5 6 bridged from 0 to 4: chain 0 4 5 6 4 0 1 2 3. L moves to the first 0, then
    // the first 4; at 6 the next point is 4 again, so 4 5 6 is cut out. What remains, 0 4 0 1 2 3,
    // has the spur 0 4 0, which shrinks to one 0, and the walk round 0 1 2 3 gives the last loop.
    int X = 0, L = 0;
    // Every step deletes a node or moves on; a bridged chain is done well within this.
    for (long long guard = 0, limit = 4LL * n + 16; r.alive > 0; ++guard) {
        const int Y = r.next[X], W = r.prev[X];
        // Back at L without another split, the remaining ring is itself a loop and ends the walk.
        if (Y == L || r.alive < 3 || guard > limit) {
            DynamicArray<int> pos;
            int k = L;
            do {
                pos.Add(k, r.alive);
                k = r.next[k];
            } while (k != L && pos.m_count < r.alive);
            classify(pos);
            break;
        }
        if (chain[X] == chain[Y]) {
            r.Remove(X);
            if (X == L) L = Y;
            X = Y;
        } else if (chain[W] == chain[Y]) {
            // The walk goes out to X and straight back to the same point, as at a used-up bridge;
            // the tip and one of the two equal ends go.
            r.Remove(X);
            r.Remove(W);
            X = L = Y;
        } else if (r.count[r.id[X]] > 1) {
            // A point that occurs again later may close a loop, so the candidate restarts at this
            // inner one; nested loops thus come out from the inside.
            L = X;
            X = Y;
        } else if (chain[Y] == chain[L]) {
            DynamicArray<int> pos;
            pos.Add(L, 8);
            int k = r.next[L];
            while (k != L && chain[k] != chain[L]) {
                pos.Add(k, 8);
                k = r.next[k];
            }
            // Delete the loop's nodes after L and the closing node; L stays.
            const int closing = k;
            int d = r.next[L];
            while (d != closing) {
                // Read before the node is unlinked, so that the walk does not depend on a removed
                // node.
                const int nx = r.next[d];
                r.Remove(d);
                d = nx;
            }
            if (closing != L) r.Remove(closing);
            classify(pos);
            // L may now be the tip of a spur or no longer repeated, so it is looked at again.
            X = L;
        } else {
            X = Y;
        }
    }
    const int total = (outer.Count() > 0 ? 1 : 0) + holes.Count();
    // At most one outer loop goes out, the first found, ahead of the holes.
    if (outer.Count() > 0) loops.Move(new (std::nothrow) DynamicArray<int>(*outer[0]), total);
    for (int h = 0; h < holes.Count(); ++h) loops.Move(new (std::nothrow) DynamicArray<int>(*holes[h]), total);
}

// Turns the chain so that it starts at the corner whose normal lies closest to the axis line, then
// flips it if it faces away from the axis. The projection is dropped even when the call fails.
bool Pol::AlignPol(const Vec3<double>& axis)
{
    pol2D.ResetObj();
    const int n = chain.m_count;
    if (n < 3 || !IsChainValid()) return false;
    const double pi = 3.14159265358979323846;
    double best = pi;
    int bestJ = 0;
    // Shifting by j puts corner (n - j) % n first: each corner's normal is read in place.
    const Vec3<double>* p = pnts->pos.m_array;
    const int* c = chain.m_array;
    for (int j = 0; j < n; ++j) {
        const int k = (n - j) % n;
        Vec3<double> nrm;
        if (CalculatePolNormTempl(p[c[k]], p[c[k + 1 < n ? k + 1 : 0]], p[c[k > 0 ? k - 1 : n - 1]], nrm)) {
            const double a = nrm.Angle(axis);
            // Measures against the axis in either direction: 170 degrees counts as a deviation of
            // 10. The flip below settles the side.
            const double dev = a <= pi / 2 ? a : std::fabs(a - pi);
            // The strict test keeps the first of equal corners, so a flat polygon that already
            // starts well is not shifted.
            if (dev < best) {
                best = dev;
                bestJ = j;
            }
        }
    }
    ShiftArray(chain.m_array, n, bestJ);
    // Which way the polygon faces is its area's normal: at a reflex start corner the corner's own
    // normal points the other way (all corners of an L deviate equally, so the first may be one).
    const Vec3<double> area = CalcNewellSum(pnts->pos.m_array, chain.m_array, n);
    Vec3<double> nrm;
    if (area.Length() > 0) {
        // More than a right angle from the axis means facing away. A polygon without area falls
        // back on a corner normal.
        if (area.Angle(axis) > 1.5707963267948966) FlipPolNorm(chain);
    } else if (CalculatePolNormTempl(pnts->pos, chain, nrm) && nrm.Angle(axis) > 1.5707963267948966) {
        FlipPolNorm(chain);
    }
    return true;
}

// ---- edges ----

namespace {

bool SameEdge(int a0, int a1, int b0, int b1) { return (a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0); }

}  // namespace

// The place of p's foot on edge k, held within 0 to 1. For an edge from (0,0,0) to (4,0,0) and p
// at (1,5,0), t is 4 / 16 = 0.25. An edge without length or a bad k gives 0.
double Pol::CalculateEdg_t(int k, const Vec3<double>& p) const
{
    Vec3<double> a(0, 0, 0), b(0, 0, 0);
    EdgPnts(a, b, k);
    const Vec3<double> d = b - a;
    const double dd = d.Dot(d);
    if (dd == 0) return 0;
    const double t = (p - a).Dot(d) / dd;
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// A bad k leaves both ends at zero, so it ends like an edge without length: false and a zero
// vector.
bool Pol::CalcEdgTan(Vec3<double>& v, int k) const
{
    Vec3<double> a(0, 0, 0), b(0, 0, 0);
    EdgPnts(a, b, k);
    v = b - a;
    const double len = v.Length();
    if (len == 0) {
        v = Vec3<double>(0, 0, 0);
        return false;
    }
    v = v * (1 / len);
    return true;
}

void Pol::CalcEdgCent(int k, Vec3<double>& c) const
{
    Vec3<double> a(0, 0, 0), b(0, 0, 0);
    EdgPnts(a, b, k);
    c = (a + b) * 0.5;
}

// The last edge runs back to the first point. On a bad k or chain a and b are left untouched,
// which is why the callers here preset them.
void Pol::EdgPnts(Vec3<double>& a, Vec3<double>& b, int k) const
{
    const int n = chain.m_count;
    if (n < 1 || k < 0 || k >= n || !IsChainValid()) return;
    a = pnts->pos.m_array[chain[k]];
    b = pnts->pos.m_array[chain[(k + 1) % n]];
}

// Compares the end points in either direction, so an edge also matches itself.
bool Pol::IsJumperEdg(int i, int j) const
{
    const int n = chain.m_count;
    if (i < 0 || j < 0 || i >= n || j >= n) return false;
    return SameEdge(chain[i], chain[(i + 1) % n], chain[j], chain[(j + 1) % n]);
}

bool Pol::IsJumperEdg(int k) const
{
    const int n = chain.m_count;
    if (k < 0 || k >= n) return false;
    // Starts at 1 to leave out the edge itself, which would always match.
    for (int s = 1; s < n; ++s)
        if (IsJumperEdg(k, (k + s) % n)) return true;
    return false;
}

void Pol::GetEdgMultiEdg(DynamicArray<int>& out, int k) const
{
    const int n = chain.m_count;
    if (k < 0 || k >= n) return;
    // Edge k itself is among the results, unlike in the single-edge test above.
    for (int j = 0; j < n; ++j)
        if (IsJumperEdg(k, j)) out.Add(j, 4);
}

// Finds the edge in the same direction only, taking loops as closed without a repeated first
// point. The first match wins; without one the default record comes back.
IhPntI Pol::CalcEdgIhPntI(const Container<DynamicArray<int>>& loops, int k) const
{
    IhPntI r;
    const int n = chain.m_count;
    if (k < 0 || k >= n) return r;
    const int a = chain[k], b = chain[(k + 1) % n];
    for (int j = 0; j < loops.Count(); ++j) {
        const DynamicArray<int>* l = loops[j];
        if (!l || l->m_count == 0) continue;
        const int m = l->m_count;
        for (int p = 0; p < m; ++p)
            if ((*l)[p] == a && (*l)[(p + 1) % m] == b) {
                r.ih = j;
                r.pnt = p;
                return r;
            }
    }
    return r;
}

bool Pol::ExportPolPntChain(VectorArray<Vec3<double>, double>& out) const
{
    const int n = chain.m_count;
    if (n < 3 || !IsChainValid()) return false;
    VectorArray<Vec3<double>, double> pos;
    pos.ReAlloc(n);
    if (pos.m_count != n) return false;
    for (int k = 0; k < n; ++k) pos.m_array[k] = pnts->pos.m_array[chain[k]];
    // Assigned last, so a failure leaves the caller's array as it was.
    out = pos;
    return true;
}

int Pol::CalcTriple(DynamicArray<Vec3<int>>* tris, DynamicArray<Vec3<int>>* edges)
{
    const int n = chain.m_count;
    if (n < 3) return 0;
    // The point count is the only test for reuse: after points have moved with the count
    // unchanged, the projection must be reset before this call.
    if (!pol2D || pol2D->m_count != n) Alloc2d();
    if (!pol2D || pol2D->m_count != n) return n;
    Polygon2D<double>& p2 = *pol2D;
    // The winding is worked out once and kept, as the triangulation is told which way the chain
    // turns.
    if (!p2.acwKnown) {
        p2.acw = CalcAcwOrient2D(static_cast<const VectorArray<Vec2<double>, double>&>(p2));
        p2.acwKnown = true;
    }
    return TriplePolygon(tris, edges, p2, chain, p2.acw);
}
