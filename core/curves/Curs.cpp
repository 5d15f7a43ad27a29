// Curve sets: copies, builders, ids, host reading, joining (Curs::Join over the box grid CurBoxGrid),
// open ends over the end grid EndGrid, exports and whole-set transforms.
#include "core/curves/Curs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/curves/CellKey.h"
#include "core/curves/CursCheck.h"
#include "core/curves/SegmentGeometry.h"
#include "core/sort/Compiler.h"

namespace {

constexpr double kEq = 1e-10;
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfSqrt2 = 0.7071067811865476;

bool SamePnt(const Vec3<double>& a, const Vec3<double>& b)
{
    return std::fabs(a.x - b.x) <= kEq && std::fabs(a.y - b.y) <= kEq && std::fabs(a.z - b.z) <= kEq;
}

// Whole pieces of |angle| / step, the quotient taken in single precision.
int FloorPieces(double angle, double step)
{
    return static_cast<int>(std::floor(static_cast<float>(std::fabs(angle) / step)));
}

// The boxes of a set's curves (each the union of its segments' boxes) on a grid of cells, so that
// the curves whose boxes come within tol of a curve's are found without visiting every curve. A
// box with a coordinate that is not finite, or over too many cells, is a candidate of every query.
class CurBoxGrid {
public:
    explicit CurBoxGrid(double tol) : m_tol(tol) {}

    void Alloc(const Container<Cur>& curs, int n)
    {
        m_boxes.assign(size_t(n), Box());
        m_version.assign(size_t(n), 0);
        m_seen.assign(size_t(n), -1);
        m_wide.assign(size_t(n), false);
        m_listed.assign(size_t(n), false);
        std::vector<double> sizes;
        for (int i = 0; i < n; ++i) {
            if (curs[i] == nullptr) continue;
            Box& b = m_boxes[size_t(i)];
            b = BoxOf(*curs[i]);
            if (b.kind == Box::Finite)
                sizes.push_back(std::max({b.hi[0] - b.lo[0], b.hi[1] - b.lo[1], b.hi[2] - b.lo[2]}));
        }
        m_cell = GridCellSize(sizes, m_tol);
        for (int i = 0; i < n; ++i)
            if (curs[i] != nullptr) Insert(i);
    }

    // The curves after i whose boxes may come within tol of curve i's, in increasing order.
    void Candidates(DynamicArray<int>& out, int i)
    {
        out.m_count = 0;
        ++m_stamp;
        auto take = [&](int k) {
            if (k <= i || m_seen[size_t(k)] == m_stamp) return;
            m_seen[size_t(k)] = m_stamp;
            if (Overlap(m_boxes[size_t(i)], m_boxes[size_t(k)])) out.Add(k, 64);
        };
        const Box& b = m_boxes[size_t(i)];
        if (b.kind == Box::Empty) return;
        for (int k : m_everywhere)
            if (m_boxes[size_t(k)].kind != Box::Finite || m_wide[size_t(k)]) take(k);
        if (b.kind != Box::Finite || Wide(b)) {
            for (int k = i + 1; k < int(m_boxes.size()); ++k) take(k);
        } else {
            long long lo[3], hi[3];
            Cells(b, lo, hi);
            for (long long x = lo[0]; x <= hi[0]; ++x)
                for (long long y = lo[1]; y <= hi[1]; ++y)
                    for (long long z = lo[2]; z <= hi[2]; ++z) {
                        auto it = m_cells.find(Key{x, y, z});
                        if (it == m_cells.end()) continue;
                        for (const Entry& e : it->second)
                            if (e.version == m_version[size_t(e.curI)]) take(e.curI);
                    }
        }
        std::sort(out.m_array, out.m_array + out.m_count);
    }

    // Curve k's segments changed: its box again.
    void Refresh(const Cur& c, int k)
    {
        const Box b = BoxOf(c);
        Box& old = m_boxes[size_t(k)];
        const bool same = b.kind == old.kind && b.kind == Box::Finite && SameCells(b, old);
        old = b;
        if (same) return;
        ++m_version[size_t(k)];
        Insert(k);
    }

private:
    struct Box {
        enum Kind { Empty, Finite, Wild } kind = Empty;
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    };
    using Key = CellKey;
    using KeyHash = CellKeyHash;
    struct Entry {
        int curI;
        int version;
    };

    // The union of the segments' boxes as IsBoxOverlap reads them: a segment whose box has a
    // coordinate that is not finite makes the curve a candidate everywhere.
    static Box BoxOf(const Cur& c)
    {
        Box b;
        for (int j = 0; j < c.segs.Count(); ++j) {
            const BBox<double, false>& s = c.segs[j]->box;
            bool finite = true;
            for (int a = 0; a < 3; ++a) finite = finite && std::isfinite(s.min[a]) && std::isfinite(s.max[a]);
            if (!finite) {
                // An inverted box (the largest values) meets nothing; any other is taken as everywhere.
                if (IsInverted(s)) continue;
                b.kind = Box::Wild;
                return b;
            }
            if (IsInverted(s)) continue;
            if (b.kind == Box::Empty) {
                b.kind = Box::Finite;
                for (int a = 0; a < 3; ++a) b.lo[a] = s.min[a], b.hi[a] = s.max[a];
                continue;
            }
            for (int a = 0; a < 3; ++a) {
                b.lo[a] = std::min(b.lo[a], s.min[a]);
                b.hi[a] = std::max(b.hi[a], s.max[a]);
            }
        }
        // A box turned inside out on an axis has no cells: a candidate everywhere.
        for (int a = 0; a < 3 && b.kind == Box::Finite; ++a)
            if (b.lo[a] > b.hi[a]) b.kind = Box::Wild;
        return b;
    }
    static bool IsInverted(const BBox<double, false>& s)
    {
        const double big = std::numeric_limits<double>::max();
        return s.min[0] == big && s.min[1] == big && s.min[2] == big && s.max[0] == -big && s.max[1] == -big &&
               s.max[2] == -big;
    }

    // True unless some axis keeps the boxes more than tol apart (IsBoxOverlap of the unions).
    bool Overlap(const Box& a, const Box& b) const
    {
        if (a.kind == Box::Empty || b.kind == Box::Empty) return false;
        if (a.kind == Box::Wild || b.kind == Box::Wild) return true;
        for (int x = 0; x < 3; ++x)
            if (b.lo[x] - m_tol > a.hi[x] || a.lo[x] - m_tol > b.hi[x]) return false;
        return true;
    }

    void Cells(const Box& b, long long lo[3], long long hi[3]) const
    {
        GridCells<3>(b.lo, b.hi, m_cell, m_tol, lo, hi);
    }
    bool Wide(const Box& b) const { return GridWide<3>(b.lo, b.hi, m_cell, m_tol); }
    bool SameCells(const Box& a, const Box& b) const
    {
        if (Wide(a) || Wide(b)) return false;
        long long al[3], ah[3], bl[3], bh[3];
        Cells(a, al, ah);
        Cells(b, bl, bh);
        for (int x = 0; x < 3; ++x)
            if (al[x] != bl[x] || ah[x] != bh[x]) return false;
        return true;
    }

    void Insert(int k)
    {
        const Box& b = m_boxes[size_t(k)];
        m_wide[size_t(k)] = false;
        if (b.kind == Box::Empty) return;
        if (b.kind == Box::Wild || Wide(b)) {
            m_wide[size_t(k)] = true;
            if (!m_listed[size_t(k)]) m_everywhere.push_back(k);
            m_listed[size_t(k)] = true;
            return;
        }
        long long lo[3], hi[3];
        Cells(b, lo, hi);
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z)
                    m_cells[Key{x, y, z}].push_back(Entry{k, m_version[size_t(k)]});
    }

    double m_tol;
    double m_cell = 1;
    int m_stamp = 0;
    std::vector<Box> m_boxes;
    std::vector<int> m_version, m_seen;
    std::vector<bool> m_wide, m_listed;
    std::vector<int> m_everywhere;  // listed: wide or wild at some time (checked when taken)
    std::unordered_map<Key, std::vector<Entry>, KeyHash> m_cells;
};

// The curves' own boxes on a grid of cells in the plane of axes x and y: for each curve the later
// ones (and itself) whose boxes are not apart there by more than tol, as CutCurveBB reads them. A
// curve without a valid box, with a coordinate that is not finite or over too many cells, is a
// candidate of every query.
class PlaneBoxGrid {
public:
    PlaneBoxGrid(int x, int y, double tol) : m_x(x), m_y(y), m_tol(tol) {}

    void Alloc(const Container<Cur>& curs, int n)
    {
        m_boxes.assign(size_t(n), Box());
        m_seen.assign(size_t(n), -1);
        std::vector<double> sizes;
        for (int i = 0; i < n; ++i) {
            if (curs[i] == nullptr) continue;
            const BBox<double, false>& b = curs[i]->box;
            Box& o = m_boxes[size_t(i)];
            o.used = true;
            o.lo[0] = b.min[m_x], o.lo[1] = b.min[m_y], o.hi[0] = b.max[m_x], o.hi[1] = b.max[m_y];
            o.finite = b.IsValid();
            for (int a = 0; a < 2; ++a)
                o.finite = o.finite && std::isfinite(o.lo[a]) && std::isfinite(o.hi[a]) && o.lo[a] <= o.hi[a];
            o.valid = b.IsValid();
            if (o.finite) sizes.push_back(std::max(o.hi[0] - o.lo[0], o.hi[1] - o.lo[1]));
        }
        m_cell = GridCellSize(sizes, m_tol);
        for (int i = 0; i < n; ++i) {
            Box& b = m_boxes[size_t(i)];
            if (!b.used) continue;
            if (!b.finite || Wide(b)) {
                b.everywhere = true;
                m_everywhere.push_back(i);
                continue;
            }
            long long lo[2], hi[2];
            Cells(b, lo, hi);
            for (long long cx = lo[0]; cx <= hi[0]; ++cx)
                for (long long cy = lo[1]; cy <= hi[1]; ++cy) m_cells[CellKey{cx, cy, 0}].push_back(i);
        }
    }

    // The curves from j on that may cut curve j, in increasing order.
    void Candidates(DynamicArray<int>& out, int j)
    {
        out.m_count = 0;
        ++m_stamp;
        const Box& b = m_boxes[size_t(j)];
        auto take = [&](int k) {
            if (k < j || m_seen[size_t(k)] == m_stamp) return;
            m_seen[size_t(k)] = m_stamp;
            if (!Apart(b, m_boxes[size_t(k)])) out.Add(k, 64);
        };
        if (b.everywhere) {
            for (int k = j; k < int(m_boxes.size()); ++k)
                if (m_boxes[size_t(k)].used) take(k);
        } else {
            for (int k : m_everywhere) take(k);
            long long lo[2], hi[2];
            Cells(b, lo, hi);
            for (long long cx = lo[0]; cx <= hi[0]; ++cx)
                for (long long cy = lo[1]; cy <= hi[1]; ++cy) {
                    auto it = m_cells.find(CellKey{cx, cy, 0});
                    if (it == m_cells.end()) continue;
                    for (int k : it->second) take(k);
                }
        }
        std::sort(out.m_array, out.m_array + out.m_count);
    }

private:
    struct Box {
        bool used = false, valid = false, finite = false, everywhere = false;
        double lo[2] = {0, 0}, hi[2] = {0, 0};
    };

    // CutCurveBB's test: only two valid boxes can lie apart.
    bool Apart(const Box& a, const Box& b) const
    {
        if (!a.valid || !b.valid) return false;
        for (int x = 0; x < 2; ++x)
            if (b.lo[x] - m_tol > a.hi[x] || a.lo[x] - m_tol > b.hi[x]) return true;
        return false;
    }
    void Cells(const Box& b, long long lo[2], long long hi[2]) const
    {
        GridCells<2>(b.lo, b.hi, m_cell, m_tol, lo, hi);
    }
    bool Wide(const Box& b) const { return GridWide<2>(b.lo, b.hi, m_cell, m_tol); }

    int m_x, m_y;
    double m_tol;
    double m_cell = 1;
    int m_stamp = 0;
    std::vector<Box> m_boxes;
    std::vector<int> m_seen;
    std::vector<int> m_everywhere;
    std::unordered_map<CellKey, std::vector<int>, CellKeyHash> m_cells;
};

// The point indices of a segment in the lesser of its two directions.
void OneSegKey(std::vector<int>& key, const BaseSegment<double>& s)
{
    const int n = s.Count();
    key.resize(size_t(n));
    bool rev = false;
    for (int i = 0; i < n; ++i) {
        const int f = s[i], r = s[n - 1 - i];
        if (f != r) {
            rev = r < f;
            break;
        }
    }
    for (int i = 0; i < n; ++i) key[size_t(i)] = rev ? s[n - 1 - i] : s[i];
}

// The joins at the points where exactly two curves meet, made as a walk over the points that joins
// one pair at a time makes them: a pair's first curve (of the older two; of two untouched ones the
// first listed at the point), turned to end at the point, then the second, turned to start there,
// become a new curve with the first's colour and element, appended behind the others. The walk
// runs on a forest of the curves live at its start (union by size, each reversal counted at a root
// and kept relative to the parent), each joined curve a chain of them linked end to end, so that
// every segment moves once, however long the chain grows.
class JoinForest {
public:
    explicit JoinForest(Container<Cur>& curs) : m_curs(curs), m_nodes(std::size_t(curs.Count()))
    {
        for (int i = 0; i < curs.Count(); ++i) {
            Node& n = m_nodes[std::size_t(i)];
            n.parent = i;
            if (const Cur* c = curs[i]) {
                n.first = ChainFirst(c->segs);
                n.last = ChainLast(c->segs);
                n.colour = c->colour;
                n.elemI = c->elemI;
            }
            n.head = n.tail = i;
        }
    }

    int Root(int i) const
    {
        while (m_nodes[std::size_t(i)].parent != i) i = m_nodes[std::size_t(i)].parent;
        return i;
    }

    // When the two listed ends at pool point p belong to different chains, joins them; a first
    // entry of an older chain (or, both untouched, the first listed) leads.
    void Visit(int p, const CurSegPntI& e0, const CurSegPntI& e1)
    {
        int a = Root(e0.curI), b = Root(e1.curI);
        if (a == b) return;
        if (m_nodes[std::size_t(b)].born < m_nodes[std::size_t(a)].born) std::swap(a, b);
        Node& x = m_nodes[std::size_t(a)];
        Node& y = m_nodes[std::size_t(b)];
        if (x.first == p) Turn(x);
        if (y.first != p && y.last == p) Turn(y);
        m_nodes[std::size_t(x.tail)].link[x.tailSide] = y.head;
        m_nodes[std::size_t(y.head)].link[y.headSide] = x.tail;
        const long born = ++m_joins;
        const int first = x.first, last = y.last, head = x.head, headSide = x.headSide;
        const int tail = y.tail, tailSide = y.tailSide, colour = x.colour, elemI = x.elemI;
        // The larger tree takes the other; the child's count stays its own.
        const int root = x.size >= y.size ? a : b, child = root == a ? b : a;
        Node& r = m_nodes[std::size_t(root)];
        Node& c = m_nodes[std::size_t(child)];
        c.parent = root;
        c.turns -= r.turns;
        r.size += c.size;
        r.first = first;
        r.last = last;
        r.head = head;
        r.headSide = headSide;
        r.tail = tail;
        r.tailSide = tailSide;
        r.colour = colour;
        r.elemI = elemI;
        r.born = born;
    }

    bool Joined() const { return m_joins > 0; }

    // Replaces every joined chain's curves by one curve, appended in the order the chains were
    // last joined. False, with nothing changed, when memory for the curves is short.
    bool Apply(const std::function<void(int)>& gone)
    {
        std::vector<int> roots;
        for (int i = 0; i < int(m_nodes.size()); ++i)
            if (m_nodes[std::size_t(i)].parent == i && m_nodes[std::size_t(i)].size > 1) roots.push_back(i);
        std::sort(roots.begin(), roots.end(),
                  [&](int u, int v) { return m_nodes[std::size_t(u)].born < m_nodes[std::size_t(v)].born; });
        // Everything is allocated before a segment moves.
        const int room = m_curs.Count() + int(roots.size());
        m_curs.ReAllocMem(room);
        std::vector<std::unique_ptr<Cur>> made;
        bool ok = m_curs.Capacity() >= room;
        for (std::size_t k = 0; k < roots.size() && ok; ++k) {
            const Node& r = m_nodes[std::size_t(roots[k])];
            int segs = 0;
            Walk(roots[k], [&](int i, int) { segs += m_curs[i]->segs.Count(); });
            made.emplace_back(new (std::nothrow) Cur(*m_curs[r.head]->pnts, r.colour, r.elemI));
            if (made.back()) made.back()->segs.ReAllocMem(segs);
            ok = made.back() && made.back()->segs.Capacity() >= segs;
        }
        if (!ok) {
            NoteAllocFailure();
            return false;
        }
        for (std::size_t k = 0; k < roots.size(); ++k) {
            Cur& c = *made[k];
            Walk(roots[k], [&](int i, int side) {
                Container<BaseSegment<double>>& segs = m_curs[i]->segs;
                const int turns = Turns(i), count = segs.Count();
                KALDO_ASSERT((turns % 2 != 0) == (side == 1), "a chain's links follow its turns");
                for (int j = 0; j < count; ++j) {
                    BaseSegment<double>* seg = segs.m_array[turns % 2 ? count - 1 - j : j];
                    if (seg == nullptr) continue;
                    for (int t = 0; t < turns; ++t) seg->Reverse();
                    c.segs.Move(seg, count);
                }
                for (int j = 0; j < count; ++j) segs.m_array[j] = nullptr;
            });
            c.box.SetInverted();
            c.RefreshBox();
        }
        for (int i = 0; i < int(m_nodes.size()); ++i)
            if (Root(i) != i || m_nodes[std::size_t(i)].size > 1) gone(i);
        for (std::unique_ptr<Cur>& c : made) m_curs.Move(c.release(), 1);
        return true;
    }

private:
    struct Node {
        int parent = -1, size = 1;
        int turns = 0;           // reversals, relative to the parent's (a root's its own)
        int link[2] = {-1, -1};  // the neighbour at this curve's own start and end
        // Of a root: its chain's end points, first and last node (each with the side of that
        // node at the chain's end), colour, element and when it was made (0: untouched).
        int first = -1, last = -1, head = -1, headSide = 0, tail = -1, tailSide = 1;
        int colour = -1, elemI = -1;
        long born = 0;
    };

    static int ChainFirst(const Container<BaseSegment<double>>& segs)
    {
        return segs.Count() > 0 && segs[0] != nullptr && segs[0]->Count() > 0 ? (*segs[0])[0] : -1;
    }
    static int ChainLast(const Container<BaseSegment<double>>& segs)
    {
        const int n = segs.Count();
        if (n == 0 || segs[n - 1] == nullptr || segs[n - 1]->Count() == 0) return -1;
        return (*segs[n - 1])[segs[n - 1]->Count() - 1];
    }

    void Turn(Node& r)
    {
        ++r.turns;
        std::swap(r.first, r.last);
        std::swap(r.head, r.tail);
        std::swap(r.headSide, r.tailSide);
    }
    // Calls f(node, side) along a root's chain from its head; side 1 when the node runs reversed.
    template <class F>
    void Walk(int root, F&& f) const
    {
        const Node& r = m_nodes[std::size_t(root)];
        int at = r.head, side = r.headSide;
        while (at >= 0) {
            f(at, side);
            const int next = m_nodes[std::size_t(at)].link[1 - side];
            if (next >= 0) side = m_nodes[std::size_t(next)].link[0] == at ? 0 : 1;
            at = next;
        }
    }
    int Turns(int i) const
    {
        int t = 0;
        for (;;) {
            t += m_nodes[std::size_t(i)].turns;
            if (m_nodes[std::size_t(i)].parent == i) return t;
            i = m_nodes[std::size_t(i)].parent;
        }
    }

    Container<Cur>& m_curs;
    std::vector<Node> m_nodes;
    long m_joins = 0;
};

}  // namespace

Curs::Curs(Curs& src) : elements(src.elements) { AddCurs(src); }

Curs::Curs(Curs& src, CSys<double>& cs, double tol) : elements(src.elements)
{
    src.pnts.IniRemap();
    for (int i = 0; i < src.curs.Count(); ++i) {
        Cur* c = src.curs[i];
        if (c != nullptr && c->IsCurveOnCS(cs, tol)) AddCurEx(*c, true, src.curs.Count());
    }
}

Curs::~Curs() { curs.Reset(); }

int Curs::EndPnt(int curI) const
{
    const Cur* c = curs[curI];
    const int n = c->segs.Count();
    if (n == 0) return -1;
    const BaseSegment<double>& s = *c->segs[n - 1];
    return s.Count() > 0 ? s[s.Count() - 1] : -1;
}

void Curs::AllocCurs()
{
    curs.Reset();
    pnts.pos.m_count = 0;
    pnts.elemI.m_count = 0;
    pnts.remap.m_count = 0;
    if (elements == nullptr) return;
    DynamicArray<int> table;
    const int nHost = elements->PntCount();
    if (nHost > 0) {
        table.ReAlloc(nHost);
        if (table.m_count != nHost) return;
        for (int k = 0; k < nHost; ++k) table.m_array[k] = -1;
        // Each host point joins the pool at most once.
        pnts.pos.ReAllocMem(nHost);
        pnts.elemI.ReAllocMem(nHost);
    }
    const int nPol = elements->PolCount();
    for (int i = 0; i < nPol; ++i) {
        if (elements->PolVertCount(i) < 2) continue;
        Cur* c = nullptr;
        if (elements->IsNurbsCurve(i)) c = elements->AcquireNCurlegacy(pnts, i, table);
        else if (elements->IsNurbsCurve2(i)) c = elements->AcquireNCur2(pnts, i, table);
        if (c != nullptr) curs.Move(c, nPol);
    }
}

void Curs::AddCurs(const Curs& src)
{
    if (src.curs.Count() == 0 && src.pnts.Count() == 0) return;
    const int s = pnts.Count();
    pnts.AddPnts(src.pnts, false);
    for (int i = 0; i < src.curs.Count(); ++i) {
        const Cur* c = src.curs[i];
        if (c == nullptr) continue;
        Cur* k = c->Clone(pnts);
        if (k == nullptr) continue;
        if (s != 0) k->ArithmeticAddPnt(s);
        curs.Move(k, src.curs.Count());
    }
}

namespace {

// Every control point of every segment of c names a point of pool (a point that could not be
// added leaves -1 behind).
bool SegsInPool(const Cur& c, const Points<double>& pool)
{
    for (int j = 0; j < c.segs.Count(); ++j) {
        const BaseSegment<double>* s = c.segs[j];
        if (s == nullptr) return false;
        for (int i = 0; i < s->Count(); ++i)
            if ((*s)[i] < 0 || (*s)[i] >= pool.Count()) return false;
    }
    return true;
}

}  // namespace

int Curs::AddCurEx(Cur& cur, bool remap, int grow)
{
    Cur* k = nullptr;
    if (remap) {
        k = cur.Clone(pnts);
        if (k == nullptr) return -1;
        if (cur.pnts->remap.m_count != cur.pnts->Count()) cur.pnts->IniRemap();
        // Short of memory: no table to remap through, or points that could not be added.
        if (cur.pnts->remap.m_count != cur.pnts->Count()) {
            delete k;
            return -1;
        }
        k->RemapPnt(cur.pnts->remap, *cur.pnts);
        if (!SegsInPool(*k, pnts) || k->segs.Count() != cur.segs.Count()) {
            delete k;
            return -1;
        }
    } else {
        k = cur.CloneNewPnt(pnts);
        if (k == nullptr) return -1;
        BaseSegment<double>::RefreshNewPnt(pnts, k->segs, cur.IsClosed());
        if (!SegsInPool(*k, pnts) || k->segs.Count() != cur.segs.Count()) {
            delete k;
            return -1;
        }
        for (int j = 0; j < k->segs.Count(); ++j) {
            // The clone's positions were kept in its weighted points; write them to the new indices.
            BaseSegment<double>& s = *k->segs[j];
            for (int i = 0; i < s.Count(); ++i) {
                const int p = s[i], q = (*cur.segs[j])[i];
                if (p >= 0 && p < pnts.Count() && q >= 0 && q < cur.pnts->Count())
                    pnts.pos.m_array[p] = cur.pnts->pos.m_array[q];
            }
        }
        k->RefreshPwBox();
    }
    if (!curs.Move(k, grow)) return -1;  // the list deleted it
    return curs.Count() - 1;
}

int Curs::AddEmptyCur(int colour, int elemI, int grow)
{
    Cur* c = new (std::nothrow) Cur(pnts, colour, elemI);
    if (c == nullptr) {
        NoteAllocFailure();
        return -1;
    }
    if (!curs.Move(c, grow)) return -1;  // the list deleted it
    return curs.Count() - 1;
}

Cur* Curs::AddEmptyCurM(int grow)
{
    const int i = AddEmptyCur(-1, -1, grow);
    return i < 0 ? nullptr : curs[i];
}

int Curs::CloneEmptyCur(int curI, int grow)
{
    if (!ValidCur(curI)) return -1;
    return AddEmptyCur(curs[curI]->colour, curs[curI]->elemI, grow);
}

void Curs::RemCurs()
{
    if (elements == nullptr) return;
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) elements->Remove(curs[i]->elemI);
}

void Curs::RemCurs(DynamicArray<int>& sel)
{
    if (elements == nullptr) return;
    for (int k = 0; k < sel.m_count; ++k)
        if (ValidCur(sel.m_array[k])) elements->Remove(curs[sel.m_array[k]]->elemI);
}

namespace {
void ResetCurCuts(Cur* c)
{
    if (c == nullptr || !c->cuts) return;
    Container<CutSegment<double>>& slots = c->cuts.Obj()->cutSegs;
    for (int j = 0; j < slots.Count(); ++j) {
        delete slots.m_array[j];
        slots.m_array[j] = nullptr;
    }
}
}  // namespace

void Curs::ResetCuts()
{
    for (int i = 0; i < curs.Count(); ++i) ResetCurCuts(curs[i]);
}

void Curs::ResetCuts(const DynamicArray<int>& among)
{
    for (int k = 0; k < among.m_count; ++k)
        if (ValidCur(among.m_array[k])) ResetCurCuts(curs[among.m_array[k]]);
}

void Curs::SetId(int id)
{
    if (id < 0) return;
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr)
            for (int j = 0; j < curs[i]->segs.Count(); ++j) curs[i]->segs[j]->id = id;
}

void Curs::SetUniqueSegID(DynamicArray<int>& segCur)
{
    int n = 0;
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) n += curs[i]->segs.Count();
    segCur.m_count = 0;
    if (n > 0) {
        segCur.ReAlloc(n);
        if (segCur.m_count != n) return;
    }
    int k = 0;
    for (int i = 0; i < curs.Count(); ++i) {
        if (curs[i] == nullptr) continue;
        for (int j = 0; j < curs[i]->segs.Count(); ++j) {
            curs[i]->segs[j]->id = k;
            segCur.m_array[k++] = i;
        }
    }
}

// ---- builders ----

int Curs::AddLine(const V3& p0, const V3& p1, int colour, int grow)
{
    if (SamePnt(p0, p1)) return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    if (c < 0) return -1;
    // Room for the two points, doubling the pool: many lines stay linear.
    const int need = pnts.Count() + 2;
    if (pnts.pos.m_capacity < need) pnts.pos.ReAllocMem(std::max(need, 2 * pnts.Count()));
    if (pnts.elemI.m_capacity < need) pnts.elemI.ReAllocMem(std::max(need, 2 * pnts.Count()));
    AddLineSeg(c, p0, p1, 1);
    return c;
}

int Curs::AddLineSeg(int curI, V3 p0, V3 p1, int grow)
{
    if (!ValidCur(curI)) return -1;
    int a = EndPnt(curI);
    if (a < 0) a = pnts.AddPoint(p0, 4);
    const int b = pnts.AddPoint(p1, 4);
    return curs[curI]->MoveSegBB(new (std::nothrow) LineSegment<double>(pnts.pos, a, b), true, true, grow);
}

int Curs::AddLineSeg(int curI, V3 p, int grow)
{
    if (!ValidCur(curI)) return -1;
    Cur& c = *curs[curI];
    const int b = pnts.AddPoint(p, 4);
    int a = EndPnt(curI);
    if (a < 0) a = b;
    if (c.segs.Count() == 1 && c.segs[0]->IsSingularPnt()) c.segs.Delete(0);
    return c.MoveSegBB(new (std::nothrow) LineSegment<double>(pnts.pos, a, b), true, true, grow);
}

namespace {
// After a failed growth the indices can name points that were never added.
bool PointsAdded(const Points<double>& pnts, const DynamicArray<int>& idx, int before, int n)
{
    return idx.m_count == n && pnts.pos.m_count == before + n;
}
}  // namespace

int Curs::AddPolyLine(const Pos& pts, bool closed, int colour, int grow)
{
    DynamicArray<int> idx;
    const int before = pnts.pos.m_count;
    pnts.AddPntPos(idx, pts);
    if (!PointsAdded(pnts, idx, before, pts.m_count)) return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    if (c < 0) return -1;
    for (int k = 0; k + 1 < idx.m_count; ++k)
        curs[c]->MoveSegBB(new (std::nothrow) LineSegment<double>(pnts.pos, idx.m_array[k], idx.m_array[k + 1]), true,
                           true, idx.m_count);
    if (closed) curs[c]->CloseCurve();
    return c;
}

int Curs::AddPolygon(const Pos& pts, const DynamicArray<int>& sel, bool closed, int colour, int grow)
{
    for (int k = 0; k < sel.m_count; ++k)
        if (sel.m_array[k] < 0 || sel.m_array[k] >= pts.m_count) return -1;
    DynamicArray<int> idx;
    const int before = pnts.pos.m_count;
    pnts.AddPntPos(idx, pts, sel);
    if (!PointsAdded(pnts, idx, before, sel.m_count)) return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    if (c < 0) return -1;
    if (idx.m_count > 0) idx.Add(idx.m_array[0], 1);
    for (int k = 0; k + 1 < idx.m_count; ++k)
        curs[c]->MoveSegBB(new (std::nothrow) LineSegment<double>(pnts.pos, idx.m_array[k], idx.m_array[k + 1]), true,
                           true, idx.m_count);
    if (closed) curs[c]->LockCurve();
    return c;
}

int Curs::AddArc(const V3& p0, const V3& p1, const V3& p2, int colour, int grow)
{
    if (SamePnt(p0, p1)) return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    if (c < 0) return -1;
    AddArcSeg(c, p0, p1, p2, 1);
    return c;
}

int Curs::AddArcSeg(int curI, V3 p0, V3 p1, V3 p2, int grow)
{
    if (!ValidCur(curI)) return -1;
    int a = EndPnt(curI);
    if (a < 0) a = pnts.AddPoint(p0, 4);
    const int m = pnts.AddPoint(p1, 4);
    const int b = pnts.AddPoint(p2, 4);
    return curs[curI]->AddArcSeg(a, m, b, grow);
}

int Curs::AddArc(double r, double angle, int colour, int grow)
{
    if (r < kEq || std::fabs(angle) < kEq) return -1;
    if (std::fabs(std::fabs(angle) - 2.0 * kPi) < kEq) return AddCircle(r, colour, grow);
    const int n = FloorPieces(angle, kPi);
    const double step = angle / (n + 1);
    const int c = AddEmptyCur(colour, -1, grow);
    if (c < 0) return -1;
    // The corner of each piece in closed form: on the bisector at r / cos(half the piece).
    const double half = step / 2.0, cr = r / std::cos(half), w = std::cos(half);
    DynamicArray<double> wts;
    wts.Add(1.0, 3);
    wts.Add(w, 3);
    wts.Add(1.0, 3);
    for (int k = 0; k <= n; ++k) {
        const double t0 = k * step, t1 = k == n ? angle : (k + 1) * step, tm = k * step + half;
        Pos cps;
        cps.Add(V3(r * std::cos(t0), r * std::sin(t0), 0.0), 3);
        cps.Add(V3(cr * std::cos(tm), cr * std::sin(tm), 0.0), 3);
        cps.Add(V3(r * std::cos(t1), r * std::sin(t1), 0.0), 3);
        AddNCur2Seg(c, cps, &wts, 2, false, 4);
    }
    return c;
}

int Curs::AddCircle(double r, int colour, int grow)
{
    if (r < kEq) return -1;
    return AddEllipse(r, r, colour, grow);
}

int Curs::AddEllipse(double rx, double ry, int colour, int grow)
{
    const int c = AddEmptyCur(colour, -1, grow);
    if (c < 0) return -1;
    DynamicArray<double> wts;
    wts.Add(1.0, 3);
    wts.Add(kHalfSqrt2, 3);
    wts.Add(1.0, 3);
    const V3 q[4][3] = {{V3(0, -ry, 0), V3(rx, -ry, 0), V3(rx, 0, 0)},
                        {V3(rx, 0, 0), V3(rx, ry, 0), V3(0, ry, 0)},
                        {V3(0, ry, 0), V3(-rx, ry, 0), V3(-rx, 0, 0)},
                        {V3(-rx, 0, 0), V3(-rx, -ry, 0), V3(0, -ry, 0)}};
    for (int k = 0; k < 4; ++k) {
        Pos cps;
        for (int i = 0; i < 3; ++i) cps.Add(q[k][i], 3);
        AddNCur2Seg(c, cps, &wts, 2, false, 4);
    }
    curs[c]->LockCurve();
    return c;
}

int Curs::AddEllipseSection(double rx, double ry, double, double, int colour, int grow)
{
    return AddEllipse(rx, ry, colour, grow);
}

int Curs::AddSpring(double r0, double r1, double angle, double height, int colour, int grow)
{
    if (r0 < kEq || std::fabs(angle) < kEq) return -1;
    const int n = FloorPieces(angle, kPi / 2.0);
    const int m = 8 * n + 8;
    Pos samples;
    DynamicArray<double> params;
    for (int j = 0; j <= m; ++j) {
        const double u = static_cast<double>(j) / m, rad = r0 + (r1 - r0) * u, a = angle * u;
        samples.Add(V3(rad * std::cos(a), rad * std::sin(a), height * u), m + 1);
    }
    if (samples.m_count != m + 1) return -1;
    NurbsSegment<double>* s = new (std::nothrow) NurbsSegment<double>();
    if (s == nullptr) return -1;
    s->AllocAprox(params, samples, 3, m / 2 + 1);
    if (s->Count() < 2) {
        delete s;
        return -1;
    }
    const int c = AddEmptyCur(colour, -1, grow);
    if (c < 0) {
        delete s;
        return -1;
    }
    curs[c]->MoveSegBB(s, false, true, 1);
    // Pool points for the control points, at their positions.
    s->RefreshNewPnt(pnts);
    for (int i = 0; i < s->Count(); ++i) s->CalcCP(pnts.pos.m_array[(*s)[i]], i);
    curs[c]->RefreshPwBox();
    return c;
}

int Curs::AddNCur2(const Pos& cps, DynamicArray<double>* w, int degree, bool closed, int colour, int grow)
{
    const int c = AddEmptyCur(colour, -1, grow);
    if (c < 0) return -1;
    AddNCur2Seg(c, cps, w, degree, closed, 1);
    return c;
}

int Curs::AddNCur2Seg(int curI, const Pos& cps, const DynamicArray<double>* w, int degree, bool closed, int grow)
{
    if (!ValidCur(curI) || cps.m_count < 1) return -1;
    DynamicArray<int> idx;
    const int e = EndPnt(curI);
    int first = 0;
    if (e >= 0) {
        idx.Add(e, cps.m_count);
        first = 1;
    }
    for (int k = first; k < cps.m_count; ++k) idx.Add(pnts.AddPoint(cps.m_array[k], cps.m_count), cps.m_count);
    DynamicArray<double> ones;
    if (w == nullptr) {
        for (int k = 0; k < cps.m_count; ++k) ones.Add(1.0, cps.m_count);
        w = &ones;
    }
    return curs[curI]->AddCurSeg(idx, *w, degree, closed, grow);
}

int Curs::AddGICur2(Pos& pts, int degree, bool closed, int colour, int grow)
{
    int distinct = pts.m_count > 0 ? 1 : 0;
    for (int k = 1; k < pts.m_count; ++k)
        if (!SamePnt(pts.m_array[k], pts.m_array[k - 1])) ++distinct;
    if (distinct < 2) return -1;
    const int c = AddEmptyCur(colour, -1, grow);
    if (c < 0) return -1;
    if (AddGICur2Seg(c, pts, degree, closed, 1) < 0) {
        curs.Delete(c);
        return -1;
    }
    return c;
}

int Curs::AddGICur2Seg(int curI, Pos& pts, int degree, bool closed, int grow)
{
    if (!ValidCur(curI)) return -1;
    // Consecutive through-points within the point tolerance count once.
    Pos q;
    for (int k = 0; k < pts.m_count; ++k)
        if (q.m_count == 0 || !SamePnt(pts.m_array[k], q.m_array[q.m_count - 1])) q.Add(pts.m_array[k], pts.m_count);
    const int L = q.m_count;
    if (L < 2) return -1;
    DynamicArray<int> idx;
    if (L < 4 || closed) {
        pnts.AddEmptyPnts(idx, L);
    } else {
        const int e = EndPnt(curI);
        if (e >= 0) {
            idx.Add(e, L + 2);
            pnts.AddEmptyPnts(idx, L + 1);
        } else {
            pnts.AddEmptyPnts(idx, L + 2);
        }
    }
    return curs[curI]->AddQICurSeg(idx, q, degree, closed, grow);
}

int Curs::AddCurSeg(int curI, int srcCurI, int srcSegI, int grow)
{
    if (!ValidCur(curI) || !ValidCur(srcCurI) || srcSegI < 0 || srcSegI >= curs[srcCurI]->segs.Count()) return -1;
    return curs[curI]->MoveSegBB(curs[srcCurI]->segs[srcSegI]->Clone(), true, true, grow);
}

int Curs::AddCurSeg(int curI, const Curs& src, int srcCurI, int srcSegI, bool reverse, int grow)
{
    if (!ValidCur(curI) || srcCurI < 0 || srcCurI >= src.curs.Count() || src.curs[srcCurI] == nullptr) return -1;
    if (srcSegI < 0 || srcSegI >= src.curs[srcCurI]->segs.Count()) return -1;
    BaseSegment<double>* s = src.curs[srcCurI]->segs[srcSegI]->Clone();
    if (s == nullptr) return -1;
    if (reverse) s->Reverse();
    const int first = EndPnt(curI) >= 0 ? 1 : 0;
    for (int i = first; i < s->Count(); ++i) {
        const int p = (*s)[i];
        if (p < 0 || p >= src.pnts.Count()) {
            delete s;
            return -1;
        }
        const V3 at = src.pnts.pos.m_array[p];  // by value: src may be this set
        (*s)[i] = pnts.AddPoint(at, PoolStep(pnts, 4));
        if ((*s)[i] < 0) {  // the pool could not take it
            delete s;
            return -1;
        }
    }
    return curs[curI]->MoveSegBB(s, true, true, grow);
}

// ---- exports and whole-set operations ----

void Curs::ExportCutsCurI(DynamicArray<int>& out)
{
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr && curs[i]->CutsCount() != 0) out.Add(i, curs.Count());
}

void Curs::ExportUnCutsCurI(DynamicArray<int>& out)
{
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr && curs[i]->CutsCount() == 0) out.Add(i, curs.Count());
}

void Curs::ExportCursOnCS(Curs& dst, const CSys<double>& cs, double tol)
{
    pnts.IniRemap();
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr && curs[i]->IsCurveOnCS(cs, tol)) dst.AddCurEx(*curs[i], true, curs.Count());
}

void Curs::ExportCutPoints(Pos& out, Container<CurPick<double>>* picks)
{
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) curs[i]->ExportCutPoints(out, i, picks);
}

void Curs::CalcBox(BBox<double, false>& box) const
{
    // As Polys::CalcBox: set, and valid once a curve's box is added.
    box.set = true;
    box.SetInverted();
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr && curs[i]->box.IsValid()) box.AddBox(curs[i]->box);
}

void Curs::TransfPointsCsToWorld(const CSys<double>& cs)
{
    if (pnts.Count() == 0) return;
    for (int k = 0; k < pnts.Count(); ++k) cs.CalcPntCsToWorld(pnts.pos.m_array[k], V3(pnts.pos.m_array[k]));
    RefreshPwBox();
}

void Curs::TransfPointsWorldToCs(const CSys<double>& cs)
{
    if (pnts.Count() == 0) return;
    for (int k = 0; k < pnts.Count(); ++k) cs.CalcPntWorldToCs(pnts.pos.m_array[k], V3(pnts.pos.m_array[k]));
    RefreshPwBox();
}

void Curs::TranfsAddCursPoints(const V3& v)
{
    for (int k = 0; k < pnts.Count(); ++k) pnts.pos.m_array[k] = pnts.pos.m_array[k] + v;
    RefreshPwBox();
}

void Curs::RefreshPwBox()
{
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) curs[i]->RefreshPwBox();
}

void Curs::RefreshBoxFit()
{
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) curs[i]->RefreshBoxFit();
}

void Curs::ReAllocLength()
{
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) curs[i]->ReAllocLength();
}

void Curs::RefreshNewPnt(bool closed)
{
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) BaseSegment<double>::RefreshNewPnt(pnts, curs[i]->segs, closed);
}

// ---- joining ----

void Curs::DeleteCurAt(int curI)
{
    delete curs.m_array[curI];
    curs.m_array[curI] = nullptr;
}

int Curs::Join(double tol)
{
    const CursExitCheck exitCheck(*this, "Curs::Join");
    const int n0 = curs.Count();
    if (n0 == 0) return 0;
    DynamicArray<bool> marks;
    marks.ReAlloc(n0);
    if (marks.m_count != n0) return 0;
    for (int i = 0; i < n0; ++i) marks.m_array[i] = false;
    bool changed = false;
    auto mark = [&](int i) {
        changed = true;
        if (i < n0) marks.m_array[i] = true;
    };

    for (int i = 0; i < n0; ++i)
        if (curs[i] != nullptr && curs[i]->MergeCurPnts(tol)) mark(i);
    // Each curve takes the points of every earlier one its segments come near, in pair order; only
    // pairs whose boxes meet can merge anything.
    {
        CurBoxGrid grid(tol);
        grid.Alloc(curs, n0);
        DynamicArray<int> near;
        for (int i = 0; i < n0; ++i) {
            if (curs[i] == nullptr) continue;
            grid.Candidates(near, i);
            for (int c = 0; c < near.m_count; ++c) {
                const int k = near.m_array[c];
                if (curs[k] == nullptr || !curs[k]->MergeCurPnts(*curs[i], tol)) continue;
                mark(k);
                grid.Refresh(*curs[k], k);
            }
        }
    }
    for (int i = 0; i < n0; ++i) {
        if (curs[i] == nullptr) continue;
        if (curs[i]->DeleteSingularSeg()) mark(i);
        if (curs[i]->segs.Count() == 0) {
            DeleteCurAt(i);
            mark(i);
        }
    }

    CurTopo<Cur, BaseSegment<double>> topo(curs, pnts.Count());

    // Paths: a curve breaks where its joint is not shared or where it loops or branches.
    for (int i = 0; i < n0; ++i) {
        if (curs[i] == nullptr) continue;
        DynamicArray<Interval1D> paths;
        if (!topo.CalculatePaths(paths, i)) continue;
        topo.RemoveCur(i, true);
        DynamicArray<int> made;
        curs[i]->ExcludeSegments(curs, made, paths);
        for (int k = 0; k < made.m_count; ++k) {
            topo.AddCur(made.m_array[k]);
            topo.RefreshCurPntsFlag(made.m_array[k]);
        }
        DeleteCurAt(i);
        mark(i);
    }

    // Duplicates of one-segment curves: each one left removes the next one equal to it (by point
    // indices, either way). Equal segments share the key of their lesser direction.
    {
        std::map<std::vector<int>, std::vector<int>> equal;
        std::vector<int> key;
        for (int k = 0; k < curs.Count(); ++k) {
            if (curs[k] == nullptr || curs[k]->segs.Count() != 1) continue;
            OneSegKey(key, *curs[k]->segs[0]);
            equal[key].push_back(k);
        }
        std::vector<std::pair<int, int>> next;  // (curve, the next equal one)
        for (const auto& e : equal)
            for (size_t q = 0; q + 1 < e.second.size(); ++q) next.emplace_back(e.second[q], e.second[q + 1]);
        std::sort(next.begin(), next.end());
        // Within a class the curves pair off in order: a removed one removes nothing.
        for (const auto& [k, m] : next) {
            if (curs[k] == nullptr) continue;
            topo.RemoveCur(m, true);
            DeleteCurAt(m);
            mark(m);
        }
    }

    // Joining at points where exactly two curves meet, in point order. A join changes no point's
    // count of ends, so the points to visit are those of two ends of different curves now.
    {
        JoinForest forest(curs);
        for (int p = 0; p < topo.pntFlags.m_count; ++p) {
            if (topo.pntFlags.m_array[p] != e_PntCurJoin || topo.pntSegs[p] == nullptr || topo.pntSegs[p]->m_count != 2)
                continue;
            const CurSegPntI e0 = topo.pntSegs[p]->m_array[0], e1 = topo.pntSegs[p]->m_array[1];
            if (e0.curI == e1.curI || curs[e0.curI] == nullptr || curs[e1.curI] == nullptr) continue;
            forest.Visit(p, e0, e1);
        }
        if (forest.Joined())
            forest.Apply([&](int i) {
                DeleteCurAt(i);
                mark(i);
            });
    }

    if (!changed) return 0;
    int w = 0;
    for (int i = 0; i < curs.Count(); ++i)
        if (curs.m_array[i] != nullptr) curs.m_array[w++] = curs.m_array[i];
    curs.m_count = w;
    int count = 0;
    for (int i = 0; i < n0; ++i)
        if (marks.m_array[i]) ++count;
    return count;
}

void Curs::Join(const DynamicArray<int>&, double) {}

bool Curs::FixNumErrCurs(double, double) { return false; }

void Curs::RemoveCurveSegment(int, int, double) {}

// ---- connecting ----

namespace {

Vec3<double> Unit(const Vec3<double>& v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? v * (1.0 / l) : v;
}

}  // namespace

void Curs::Connect2Curs(int c0, int c1, int colour, e_PAxis axis)
{
    const CursExitCheck exitCheck(*this, "Curs::Connect2Curs");
    if (c0 < 0 || c1 < 0 || c0 >= curs.Count() || c1 >= curs.Count() || curs[c0] == nullptr || curs[c1] == nullptr)
        return;
    if (curs[c0]->segs.Count() == 0 || curs[c1]->segs.Count() == 0) return;
    auto ends = [&](int c, V3& start, V3& end) {
        const Cur& k = *curs[c];
        const BaseSegment<double>& f = *k.segs[0];
        const BaseSegment<double>& l = *k.segs[k.segs.Count() - 1];
        f.CalcPnt(start, f.StartT());
        l.CalcPnt(end, l.EndT());
    };
    if (!curs[c0]->IsClosed() && !curs[c1]->IsClosed()) {
        V3 s0, e0, s1, e1;
        ends(c0, s0, e0);
        ends(c1, s1, e1);
        AddLine(e0, e1, colour, 2);
        AddLine(s0, s1, colour, 2);
        return;
    }
    for (int c : {c0, c1}) {
        Cur& k = *curs[c];
        if (k.IsClosed()) continue;
        const BaseSegment<double>& f = *k.segs[0];
        const BaseSegment<double>& l = *k.segs[k.segs.Count() - 1];
        V3 s, e, ts, te;
        f.CalcPnt(s, f.StartT());
        l.CalcPnt(e, l.EndT());
        f.CalcTan(ts, f.StartT());
        l.CalcTan(te, l.EndT());
        // Both lines run outwards from their ends; they must meet ahead of both.
        const BRay<double> rs(s, ts * -1.0), re(e, te);
        double t1 = 0, t2 = 0;
        if (!BRay<double>::IntersectRayRayAxis(t1, t2, rs, re, static_cast<int>(axis))) continue;
        if (!(t1 >= 0) || !(t2 >= 0)) continue;
        const V3 at = s + rs.direction * t1;
        k.ExtendCurve(pnts.AddPoint(at, 4), true, true);
    }
}

namespace {

// One segment end of a curve set: where it lies, its curve and its segment (no curve holds 2^30),
// and whether it is the start (1) or the end (2) of an open curve.
struct SegEnd {
    Vec3<double> at;
    int cur;
    unsigned seg : 30;
    unsigned tip : 2;
};

bool FinitePnt(const Vec3<double>& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The lines of the n bytes at p (which may run past a smaller object: a fetch never faults).
KALDO_ALWAYS_INLINE void FetchBytes(const void* p, std::uintptr_t n)
{
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(p);
    for (std::uintptr_t o = 0; o < n; o += 64) KALDO_PREFETCH(reinterpret_cast<const void*>(b + o));
    KALDO_PREFETCH(reinterpret_cast<const void*>(b + (n - 1)));
}

// The knots and control points of a NURBS segment about both its ends.
KALDO_ALWAYS_INLINE void FetchSegEnds(const BaseSegment<double>& g)
{
    if (!g.IsNSEG()) return;
    const NurbsSegment<double>& s = static_cast<const NurbsSegment<double>&>(g);
    if (s.knot.m_count > 0) {
        KALDO_PREFETCH(s.knot.m_array);
        KALDO_PREFETCH(s.knot.m_array + (s.knot.m_count - 1));
    }
    if (s.pw.m_count > 0) {
        KALDO_PREFETCH(s.pw.m_array);
        KALDO_PREFETCH(s.pw.m_array + (s.pw.m_count - 1));
    }
}

// The curves of a set lie apart on the heap: a pass over them in order fetches each one's object,
// then its segment slots, then its first and last segments (as large as a NURBS segment), then
// their knots and control points, some steps before it reads them.
KALDO_ALWAYS_INLINE void FetchCurAhead(const Container<Cur>& curs, int i)
{
    constexpr int kAhead = 4;
    const int n = curs.Count();
    if (i + 4 * kAhead < n)
        if (const Cur* c = curs[i + 4 * kAhead]) FetchBytes(c, sizeof(Cur));
    if (i + 3 * kAhead < n)
        if (const Cur* c = curs[i + 3 * kAhead]) KALDO_PREFETCH(c->segs.ArrayC());
    if (i + 2 * kAhead < n)
        if (const Cur* c = curs[i + 2 * kAhead]; c && c->segs.Count() > 0) {
            FetchBytes(c->segs[0], sizeof(NurbsSegment<double>));
            if (c->segs.Count() > 1) FetchBytes(c->segs[c->segs.Count() - 1], sizeof(NurbsSegment<double>));
        }
    if (i + kAhead < n)
        if (const Cur* c = curs[i + kAhead]; c && c->segs.Count() > 0) {
            FetchSegEnds(*c->segs[0]);
            if (c->segs.Count() > 1) FetchSegEnds(*c->segs[c->segs.Count() - 1]);
        }
}

// The segment ends of a curve set in the curves' order, indexed by a grid of cells four times
// tol wide or more, their borders half a cell off the multiples of the size, so that ends on
// round coordinates ask for one cell. The cells are no smaller than the largest coordinate over
// 2^40 either, which keeps every key far inside a long long and the rounding of a coordinate over
// the cell size below 2^-12 of a cell; an end that is not finite never comes within a finite tol
// and is left out. The index lists the ends by the hash of their cell's key, each bucket in the
// curves' order.
class EndGrid {
public:
    // gathered(k, lo, ends) is called for each open curve k once its segment ends are listed,
    // from ends[lo] on.
    template <class F>
    EndGrid(const Container<Cur>& curs, double tol, F&& gathered)
    {
        // Two a curve of one segment; more grow the array.
        m_ends.reserve(2 * size_t(curs.Count()));
        double far = 0;
        for (int k = 0; k < curs.Count(); ++k) {
            FetchCurAhead(curs, k);
            const Cur* c = curs[k];
            if (c == nullptr) continue;
            const int n = c->segs.Count();
            const bool isOpen = n > 0 && !c->IsClosed();
            const size_t lo = m_ends.size();
            for (int j = 0; j < n; ++j) {
                const BaseSegment<double>& g = *c->segs[j];
                Vec3<double> p[2];
                g.CalcPnt(p[0], g.StartT());
                g.CalcPnt(p[1], g.EndT());
                for (int s = 0; s < 2; ++s) {
                    const Vec3<double>& q = p[s];
                    if (!FinitePnt(q)) continue;
                    far = std::max({far, std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)});
                    const bool tip = isOpen && (s == 0 ? j == 0 : j == n - 1);
                    m_ends.push_back(SegEnd{q, k, unsigned(j), tip ? unsigned(s + 1) : 0u});
                }
            }
            if (isOpen) gathered(k, lo, static_cast<const std::vector<SegEnd>&>(m_ends));
        }
        m_cell = std::max(4 * tol, far * 0x1p-40);
        if (!(m_cell > 0)) m_cell = 1;
        // A tol a hundredth of a cell wider covers what NearLoose's rounding lets through and the
        // rounding of the cell coordinates: 1 or 2 cells an axis.
        m_reach = tol / m_cell + 0.01;
        // About four ends a bucket: the slots stay small, and the tags tell the cells apart.
        size_t buckets = 16;
        while (4 * buckets < m_ends.size()) buckets *= 2;
        m_mask = unsigned(buckets - 1);
        // Four bytes an item: its end's index in the low bits (enough of them for a bucket's number
        // too) and its cell's tag in those of m_tagMask; an end's code holds its tag and bucket.
        const int indexBits = int(std::bit_width(std::max(m_ends.size(), buckets) - 1));
        const unsigned tagMask = indexBits >= 32 ? 0u : ~0u << indexBits;
        m_tagMask = tagMask;
        // Counted by bucket, then placed from the last end back so that each bucket keeps the
        // ends' order; m_first[b] is where bucket b starts and m_first[b + 1] where it ends.
        std::vector<unsigned> codeOf(m_ends.size());
        m_first.assign(buckets + 1, 0u);
        for (size_t e = 0; e < m_ends.size(); ++e) {
            const Vec3<double>& q = m_ends[e].at;
            const std::uint64_t key = Key(Cell(q.x), Cell(q.y), Cell(q.z));
            codeOf[e] = TagOf(key) | BucketOf(key);
            ++m_first[(codeOf[e] & ~tagMask) + 1];
        }
        for (size_t b = 0; b < buckets; ++b) m_first[b + 1] += m_first[b];
        m_items.resize(m_ends.size());
        // The slots are written in no order: each one is fetched some ends before (its bucket still
        // holds that end, so the slot is inside the array).
        constexpr size_t kAhead = 16;
        for (size_t e = m_ends.size(); e-- > 0;) {
            if (e >= kAhead) KALDO_PREFETCH(m_items.data() + (m_first[(codeOf[e - kAhead] & ~tagMask) + 1] - 1));
            const unsigned code = codeOf[e];
            m_items[--m_first[(code & ~tagMask) + 1]] = unsigned(e) | (code & tagMask);
        }
        // Bucket b's start is now in slot b + 1.
        for (size_t b = 0; b < buckets; ++b) m_first[b] = m_first[b + 1];
        m_first[buckets] = unsigned(m_ends.size());
#if defined(KALDO_ASSERTS)
        if (!Check()) {
            std::fprintf(stderr, "EndGrid: the index of the segment ends is broken\n");
            std::abort();
        }
#endif
    }

    // The index's invariant: the ends in the curves' order; the buckets' slots rising from 0 to
    // the count of ends; every end listed once, in the bucket and with the tag of its cell, each
    // bucket in the ends' order.
    bool Check() const
    {
        for (size_t e = 1; e < m_ends.size(); ++e)
            if (m_ends[e].cur < m_ends[e - 1].cur) return false;
        if (m_first.empty() || m_first.front() != 0 || m_first.back() != m_ends.size()) return false;
        if (m_items.size() != m_ends.size()) return false;
        std::vector<unsigned char> listed(m_ends.size(), 0);
        for (size_t b = 0; b + 1 < m_first.size(); ++b) {
            if (m_first[b] > m_first[b + 1]) return false;
            for (unsigned i = m_first[b]; i < m_first[b + 1]; ++i) {
                const unsigned end = EndOf(m_items[i]);
                if (end >= m_ends.size() || listed[end] != 0) return false;
                if (i > m_first[b] && end < EndOf(m_items[i - 1])) return false;
                listed[end] = 1;
                const Vec3<double>& q = m_ends[end].at;
                const std::uint64_t key = Key(Cell(q.x), Cell(q.y), Cell(q.z));
                if (BucketOf(key) != b || TagOf(key) != TagOfItem(m_items[i])) return false;
            }
        }
        return true;
    }

    // Every segment end, curve by curve.
    const std::vector<SegEnd>& Ends() const { return m_ends; }

    // Calls f(end) for the segment ends in the buckets of the cells within tol of the finite p
    // (and maybe others) until f answers true; true when it did.
    template <class F>
    bool Near(const Vec3<double>& p, F&& f) const
    {
        long long lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            const double at = p[a] / m_cell + 0.5;
            lo[a] = Floor(at - m_reach);
            hi[a] = Floor(at + m_reach);
        }
        for (long long x = lo[0]; x <= hi[0]; ++x)
            for (long long y = lo[1]; y <= hi[1]; ++y)
                for (long long z = lo[2]; z <= hi[2]; ++z) {
                    const std::uint64_t key = Key(x, y, z);
                    const unsigned b = BucketOf(key), tag = TagOf(key);
                    for (unsigned e = m_first[b]; e < m_first[b + 1]; ++e)
                        if (TagOfItem(m_items[e]) == tag && f(m_ends[EndOf(m_items[e])])) return true;
                }
        return false;
    }

    // Fetches ahead of the queries that the ends listed in asks (indices into Ends(), kNone
    // skipped) make in their order: for the end 3 * kAhead queries on, the slot of its own cell's
    // bucket; kAhead queries later the index listed first there; kAhead later again the end it
    // names. Step once before each end's query.
    class Ahead {
    public:
        static constexpr unsigned kNone = ~0u;
        Ahead(const EndGrid& grid, const std::vector<unsigned>& asks) : m_grid(grid), m_asks(asks)
        {
            for (size_t k = 0; k < 3 * kAhead; ++k) Find(k);
            for (size_t k = 0; k < 2 * kAhead; ++k) Index(k);
            for (size_t k = 0; k < kAhead; ++k) End(k);
        }
        void Step()
        {
            Find(m_step + 3 * kAhead);
            Index(m_step + 2 * kAhead);
            End(m_step + kAhead);
            ++m_step;
        }

    private:
        static constexpr size_t kAhead = 8, kRing = 32, kNoBucket = ~size_t(0);
        void Find(size_t k)
        {
            while (m_scan < m_asks.size() && m_asks[m_scan] == kNone) ++m_scan;
            size_t& b = m_ring[k % kRing];
            if (m_scan == m_asks.size()) {
                b = kNoBucket;
                return;
            }
            const Vec3<double>& p = m_grid.m_ends[m_asks[m_scan++]].at;
            const std::uint64_t key = m_grid.Key(m_grid.Cell(p.x), m_grid.Cell(p.y), m_grid.Cell(p.z));
            b = m_grid.BucketOf(key);
            m_tag[k % kRing] = m_grid.TagOf(key);
            KALDO_PREFETCH(&m_grid.m_first[b]);
        }
        void Index(size_t k) const
        {
            if (const size_t b = m_ring[k % kRing]; b != kNoBucket)
                KALDO_PREFETCH(m_grid.m_items.data() + m_grid.m_first[b]);
        }
        void End(size_t k) const
        {
            const size_t b = m_ring[k % kRing];
            if (b == kNoBucket) return;
            for (unsigned e = m_grid.m_first[b]; e < m_grid.m_first[b + 1]; ++e)
                if (m_grid.TagOfItem(m_grid.m_items[e]) == m_tag[k % kRing]) {
                    KALDO_PREFETCH(&m_grid.m_ends[m_grid.EndOf(m_grid.m_items[e])]);
                    return;
                }
        }
        const EndGrid& m_grid;
        const std::vector<unsigned>& m_asks;
        size_t m_scan = 0, m_step = 0;
        size_t m_ring[kRing];
        unsigned m_tag[kRing];
    };

private:
    // std::floor as a long long for the finite values of the grid, below 2^41 in magnitude, without
    // the library call.
    static long long Floor(double v)
    {
        const long long t = (long long)v;
        return t - (double(t) > v ? 1 : 0);
    }
    long long Cell(double v) const { return Floor(v / m_cell + 0.5); }
    // A cell's key: its bucket in the high half, its tag in the low one.
    static std::uint64_t Key(long long x, long long y, long long z)
    {
        return std::uint64_t(CellKeyHash()(CellKey{x, y, z})) * 0x9E3779B97F4A7C15ull;
    }
    unsigned BucketOf(std::uint64_t key) const { return unsigned(key >> 32) & m_mask; }
    // The tag: the key's bits that an item leaves to it.
    unsigned TagOf(std::uint64_t key) const { return unsigned(key) & m_tagMask; }
    unsigned EndOf(unsigned item) const { return item & ~m_tagMask; }
    unsigned TagOfItem(unsigned item) const { return item & m_tagMask; }
    double m_cell = 1, m_reach = 0.26;
    std::vector<SegEnd> m_ends;
    // An end listed in a bucket: its index in the bits below m_tagMask, its cell's tag in those of
    // the mask (four bytes an end, so that the index stays in the cache longer).
    std::vector<unsigned> m_items;
    unsigned m_tagMask = ~0u;
    std::vector<unsigned> m_first;
    unsigned m_mask = 0;
};

}  // namespace

void Curs::CalculateUnconnectedEnds(std::vector<CurEnd>& ends, double tol) const
{
    // Appends the rays of the ends of open curve i whose bits are clear: bit 0 its start touches
    // a segment end of another curve, bit 1 its end does.
    auto loose = [&](int i, int bits) {
        const Cur& c = *curs[i];
        const int n = c.segs.Count();
        if ((bits & 1) == 0) {
            const BaseSegment<double>& f = *c.segs[0];
            CurEnd& e = ends.emplace_back();
            f.CalcTan(e.ray, f.StartT());
            e.ray.direction = Unit(e.ray.direction);
            e.pick = CurPick<double>(i, 0, 0, f.StartT());
        }
        if ((bits & 2) == 0) {
            const BaseSegment<double>& l = *c.segs[n - 1];
            CurEnd& e = ends.emplace_back();
            l.CalcTan(e.ray, l.EndT());
            e.ray.direction = Unit(e.ray.direction) * -1.0;
            e.pick = CurPick<double>(i, n - 1, l.Count() - 1, l.EndT());
        }
    };
    // A tol that is not a finite size (or whose double is not) takes the pairwise loop; any other
    // asks only the segment ends in the cells about the curves' ends.
    if (!(tol >= 0 && std::isfinite(4 * tol))) {
        for (int i = 0; i < curs.Count(); ++i) {
            const Cur* c = curs[i];
            if (c == nullptr || c->segs.Count() == 0 || c->IsClosed()) continue;
            int bits = 0;
            for (int k = 0; k < curs.Count() && bits != 3; ++k)
                if (k != i && curs[k] != nullptr) bits |= c->IsCurEndsConnectBB(*curs[k], tol);
            loose(i, bits);
        }
        return;
    }
    // Cur::IsCurEndsConnectBB's tests of the tip P of curve i on the segment end q of another curve.
    auto meets = [&](int i, const Vec3<double>& P, const SegEnd& q) {
        if (q.cur == i || !Cur::NearLoose(P, q.at, tol)) return false;
        const Cur& k = *curs[q.cur];
        return !Cur::BoxesApart(curs[i]->box, k.box, tol) && k.segs[int(q.seg)]->box.IsPntInside(P, tol);
    };
    constexpr unsigned kNone = EndGrid::Ahead::kNone;
    // An open curve's tips are first tried, while the curve is still at hand, on the segment ends
    // listed about its own (kNear on either side: the curves next to it in the set's order), once
    // kNear more are listed; a tip met there is met. Every other tip takes its ray at once and, in
    // asks, the index of its end (kNone for an end that is not finite, which nothing meets), to be
    // asked of the whole grid.
    constexpr size_t kNear = 4;
    struct Listed {
        int cur;
        size_t lo, hi;
    };
    // The open curves listed and not yet judged: listed[judged] on.
    std::vector<Listed> listed;
    size_t judged = 0;
    std::vector<unsigned> asks;
    const size_t base = ends.size();
    auto judge = [&](const std::vector<SegEnd>& all, const Listed& l) {
        const size_t from = l.lo > kNear ? l.lo - kNear : 0, to = std::min(all.size(), l.hi + kNear);
        int bits = 0;
        unsigned at[2] = {kNone, kNone};
        for (size_t e = l.lo; e < l.hi; ++e) {
            const SegEnd& tip = all[e];
            if (tip.tip == 0) continue;
            at[tip.tip - 1] = unsigned(e);
            for (size_t q = from; q < to; ++q)
                if (meets(l.cur, tip.at, all[q])) {
                    bits |= int(tip.tip);
                    break;
                }
        }
        loose(l.cur, bits);
        if ((bits & 1) == 0) asks.push_back(at[0]);
        if ((bits & 2) == 0) asks.push_back(at[1]);
    };
    // Two a curve at most.
    ends.reserve(base + 2 * size_t(curs.Count()));
    asks.reserve(2 * size_t(curs.Count()));
    const EndGrid cells(curs, tol, [&](int k, size_t lo, const std::vector<SegEnd>& all) {
        listed.push_back(Listed{k, lo, all.size()});
        for (; judged < listed.size() && listed[judged].hi + kNear <= all.size(); ++judged) judge(all, listed[judged]);
        // Only the curves still waiting are kept.
        if (judged == listed.size()) {
            listed.clear();
            judged = 0;
        }
    });
    const std::vector<SegEnd>& all = cells.Ends();
    for (; judged < listed.size(); ++judged) judge(all, listed[judged]);
    // The tips left asked of the whole grid in their order; the met ones' rays are dropped.
    EndGrid::Ahead ahead(cells, asks);
    size_t kept = base;
    for (size_t k = 0; k < asks.size(); ++k) {
        if (asks[k] != kNone) {
            ahead.Step();
            const SegEnd& tip = all[asks[k]];
            if (cells.Near(tip.at, [&](const SegEnd& q) { return meets(tip.cur, tip.at, q); })) continue;
        }
        if (kept != base + k) ends[kept] = ends[base + k];
        ++kept;
    }
    ends.resize(kept);
}

void Curs::ConnectCurs(DynamicArray<int>& newCurs, int colour, double tol)
{
    const CursExitCheck exitCheck(*this, "Curs::ConnectCurs");
    if (curs.Count() == 0) return;
    std::vector<CurEnd> ends;
    CalculateUnconnectedEnds(ends, tol);
    const int n = int(ends.size());
    if (n == 0) return;
    DynamicArray<bool> used;
    used.ReAlloc(n);
    if (used.m_count != n) return;
    for (int k = 0; k < n; ++k) used.m_array[k] = false;
    auto pick = [&](int k) -> const CurPick<double>& { return ends[size_t(k)].pick; };
    auto pntOf = [&](int k) {
        const CurPick<double>& p = pick(k);
        return (*curs[p.ItemI()]->segs[p.EdgI()])[p.EdgPntI()];
    };
    auto nearest = [&](int j) {
        int best = -1;
        double bd = 0;
        const V3 pj = pnts.pos.m_array[pntOf(j)];
        for (int k = 0; k < n; ++k) {
            if (k == j || used.m_array[k]) continue;
            if (pick(k).ItemI() == pick(j).ItemI() && pick(k).EdgI() == pick(j).EdgI()) continue;
            const double d = (pnts.pos.m_array[pntOf(k)] - pj).Length();
            if (best < 0 || d < bd) {
                best = k;
                bd = d;
            }
        }
        return best;
    };
    for (int j = 0; j < n; ++j) {
        if (used.m_array[j]) continue;
        const int k = nearest(j);
        if (k < 0) continue;
        const double d = (pnts.pos.m_array[pntOf(k)] - pnts.pos.m_array[pntOf(j)]).Length();
        if (d < tol) {
            const CurPick<double>& pj = pick(j);
            BaseSegment<double>& s = *curs[pj.ItemI()]->segs[pj.EdgI()];
            s[pj.EdgPntI()] = pntOf(k);
            s.RefreshPw(pnts.pos);
            s.RefreshBox(pnts.pos);
            curs[pj.ItemI()]->RefreshBox();
            used.m_array[j] = used.m_array[k] = true;
            continue;
        }
        int e = nearest(k);
        if (e < 0) e = j;
        used.m_array[e] = used.m_array[k] = true;
        const V3 a = pnts.pos.m_array[pntOf(e)], b = pnts.pos.m_array[pntOf(k)];
        const int c = AddLine(a, b, colour, n);
        if (c >= 0) newCurs.Add(c, n);
    }
}

// ---- cutting and dividing ----

void Curs::CutCurs(Container<Index>& cuts, double tol, e_PAxis axis)
{
    // Every pair in order, itself included; a pair whose valid boxes lie apart in the plane cuts
    // nothing, and cutting moves no box, so only the others are visited.
    const int n = curs.Count();
    PlaneBoxGrid grid(CutSegment<double>::IsPlaneAxis(axis) ? xpaxis[axis] : 0,
                      CutSegment<double>::IsPlaneAxis(axis) ? ypaxis[axis] : 1, tol);
    grid.Alloc(curs, n);
    DynamicArray<int> near;
    for (int j = 0; j < n; ++j) {
        if (curs[j] == nullptr) continue;
        curs[j]->IniCutCur();
        grid.Candidates(near, j);
        for (int c = 0; c < near.m_count; ++c) {
            const int k = near.m_array[c];
            if (curs[k] == nullptr) continue;
            curs[k]->IniCutCur();
            if (curs[j]->cuts && curs[k]->cuts) curs[j]->cuts.Obj()->CutCurveBB(cuts, *curs[k]->cuts.Obj(), axis, tol);
        }
    }
}

void Curs::CutCurveCurs(Container<Index>& cuts, Cur& cur, double tol, e_PAxis axis)
{
    cur.IniCutCur();
    if (!cur.cuts) return;
    for (int k = 0; k < curs.Count(); ++k) {
        if (curs[k] == nullptr) continue;
        curs[k]->IniCutCur();
        if (curs[k]->cuts) cur.cuts.Obj()->CutCurveBB(cuts, *curs[k]->cuts.Obj(), axis, tol);
    }
}

void Curs::CutCurveCurs(Container<Index>& cuts, Cur& cur, double tol, e_PAxis axis, const DynamicArray<int>& among)
{
    cur.IniCutCur();
    if (!cur.cuts) return;
    for (int c = 0; c < among.m_count; ++c) {
        const int k = among.m_array[c];
        if (!ValidCur(k)) continue;
        curs[k]->IniCutCur();
        if (curs[k]->cuts) cur.cuts.Obj()->CutCurveBB(cuts, *curs[k]->cuts.Obj(), axis, tol);
    }
}

void Curs::CutCursCurs(Container<Index>& cuts, Curs& other, double tol, e_PAxis axis)
{
    for (int i = 0; i < other.curs.Count(); ++i)
        if (other.curs[i] != nullptr) CutCurveCurs(cuts, *other.curs[i], tol, axis);
}

void Curs::CutCurveCursUCS(Container<Index>& cuts, Cur& cur, CSys<double>& cs, double tol)
{
    const double zx = std::fabs(cs.K.x), zy = std::fabs(cs.K.y), zz = std::fabs(cs.K.z);
    const e_PAxis axis = zx > zy && zx > zz ? PAXIS_X : (zy > zz ? PAXIS_Y : PAXIS_Z);
    if (!cur.IsCurveOnCS(cs, tol)) return;
    cur.IniCutCur();
    if (!cur.cuts) return;
    for (int k = 0; k < curs.Count(); ++k) {
        if (curs[k] == nullptr || !curs[k]->IsCurveOnCS(cs, tol)) continue;
        curs[k]->IniCutCur();
        if (curs[k]->cuts) cur.cuts.Obj()->CutCurveBB(cuts, *curs[k]->cuts.Obj(), axis, tol);
    }
}

void Curs::CutSubdivide(int n, bool selectedOnly)
{
    if (n < 2) return;
    ReAllocLength();  // the equal-length parameters need the arc-length tables
    for (int i = 0; i < curs.Count(); ++i) {
        Cur* c = curs[i];
        if (c == nullptr) continue;
        if (selectedOnly && (elements == nullptr || !elements->IsElemSel(c->elemI))) continue;
        c->IniCutCur();
        if (!c->cuts) continue;
        for (int j = 0; j < c->segs.Count(); ++j) {
            DynamicArray<double> ts;
            c->segs[j]->CalculateSegLengthSubDivT(ts, n);
            CutSegment<double>* r = c->cuts.Obj()->CutSegDefer(j);
            if (r == nullptr) continue;
            for (int k = 0; k < ts.m_count; ++k) r->AddCutThresh(ts.m_array[k], 1e-10);
        }
    }
}

int Curs::DivideCutCurs(Curs& out, bool cutOnly, bool flag, double tol)
{
    const CursExitCheck exitCheck(out, "Curs::DivideCutCurs");
    pnts.IniRemap();
    for (int i = 0; i < curs.Count(); ++i) {
        Cur* c = curs[i];
        if (c == nullptr || (cutOnly && c->CutsCount() == 0)) continue;
        c->DivideFromCuts(out.curs, out.pnts, flag, tol);
    }
    ResetCuts();
    return out.curs.Count();
}

// ---- exploding ----

int Curs::ExplodeCurs(bool freshPoints)
{
    const CursExitCheck exitCheck(*this, "Curs::ExplodeCurs");
    const int n0 = curs.Count();
    int total = 0;
    for (int i = 0; i < n0; ++i)
        if (curs[i] != nullptr) total += curs[i]->segs.Count();
    int split = 0;
    for (int i = 0; i < n0; ++i) {
        if (curs[i] == nullptr) continue;
        const int ns = curs[i]->segs.Count();
        if (ns >= 2) {
            for (int k = 1; k < ns; ++k) {
                const int c = CloneEmptyCur(i, total);
                if (c >= 0 && AddCurSeg(c, *this, i, k, false, total) < 0) curs.DeleteLast();  // no empty curve
            }
            Cur& cur = *curs[i];
            for (int k = ns - 1; k >= 1; --k) cur.segs.Delete(k);
            cur.box.SetInverted();
            cur.RefreshBox();
            ++split;
        } else if (ns == 1 && freshPoints) {
            Cur& cur = *curs[i];
            const bool closed = cur.IsClosed();
            BaseSegment<double>& seg = *cur.segs[0];
            DynamicArray<int> old;
            for (int k = 0; k < seg.Count(); ++k) old.Add(seg[k], seg.Count());
            if (old.m_count != seg.Count()) continue;  // short of memory: the curve keeps its points
            seg.ClearPnt();
            BaseSegment<double>::RefreshNewPnt(pnts, cur.segs, closed);
            bool placed = true;
            for (int k = 0; k < seg.Count(); ++k) placed = placed && seg[k] >= 0 && seg[k] < pnts.Count();
            if (!placed)  // a point the pool could not take: the old ones again
                for (int k = 0; k < seg.Count(); ++k) seg[k] = old.m_array[k];
            cur.RefreshPwBox();
        }
    }
    return split;
}

int Curs::ExplodeCurve(Curs& out, int curI) const
{
    const CursExitCheck exitCheck(out, "Curs::ExplodeCurve");
    if (!ValidCur(curI)) return 0;
    const Cur& c = *curs[curI];
    int copied = 0;
    for (int j = 0; j < c.segs.Count(); ++j) {
        const int k = out.AddEmptyCur(c.colour, c.elemI, c.segs.Count());
        if (k >= 0 && out.AddCurSeg(k, *this, curI, j, false, 1) >= 0) ++copied;
    }
    return copied;
}

// ---- equal, short and contained curves ----

namespace {

bool BoxesMeet(const BBox<double, false>& a, const BBox<double, false>& b, double tol)
{
    for (int k = 0; k < 3; ++k)
        if (b.min[k] - tol > a.max[k] || a.min[k] - tol > b.max[k]) return false;
    return true;
}

}  // namespace

void Curs::ExludeEqualCurs(Curs& dst, Curs& other, double tol)
{
    pnts.IniRemap();
    for (int j = 0; j < curs.Count() && other.curs.Count() > 0;) {
        Cur& c = *curs[j];
        bool found = false;
        for (int k = 0; k < other.curs.Count();) {
            Cur& o = *other.curs[k];
            if (BoxesMeet(c.box, o.box, tol) && c.IsCurveEqual(o, tol)) {
                other.curs.DeleteFast(k);
                found = true;
            } else {
                ++k;
            }
        }
        if (found) {
            dst.AddCurEx(c, false, curs.Count());
            curs.DeleteFast(j);
        } else {
            ++j;
        }
    }
}

void Curs::DeleteShortCurs(double tol)
{
    for (int i = 0; i < curs.Count();) {
        const Cur* c = curs[i];
        bool drop = false;
        if (c != nullptr && c->segs.Count() == 1) {
            const BaseSegment<double>& s = *c->segs[0];
            const int n = s.Count();
            drop = true;
            // Only a segment whose control points all sit on its first is short.
            if (n >= 2) {
                V3 first;
                s.CalcCP(first, 0);
                for (int k = 1; k < n && drop; ++k) {
                    V3 p;
                    s.CalcCP(p, k);
                    drop = std::fabs(p.x - first.x) <= tol && std::fabs(p.y - first.y) <= tol &&
                           std::fabs(p.z - first.z) <= tol;
                }
            }
        }
        if (drop) curs.DeleteFast(i);
        else ++i;
    }
}

void Curs::CalculateInsideLoopCurs(DynamicArray<int>& count, Curs& loops, double tol, e_PAxis axis)
{
    DynamicArray<int> sel;
    for (int i = 0; i < curs.Count(); ++i) sel.Add(i, curs.Count());
    CalculateInsideLoopCurs(count, sel, loops, tol, axis);
}

void Curs::CalculateInsideLoopCurs(DynamicArray<int>& count, DynamicArray<int> sel, Curs& loops, double tol,
                                   e_PAxis axis)
{
    const int n = curs.Count();
    count.m_count = 0;
    if (n > 0) {
        count.ReAlloc(n);
        if (count.m_count != n) return;
    }
    for (int i = 0; i < count.m_count; ++i) count.m_array[i] = 0;
    for (int s = 0; s < sel.m_count; ++s) {
        const int j = sel.m_array[s];
        if (!ValidCur(j)) continue;
        for (int k = 0; k < loops.curs.Count(); ++k)
            if (loops.curs[k] != nullptr && curs[j]->IsCurveInsideLoop(*loops.curs[k], tol, axis)) ++count.m_array[j];
    }
}

void Curs::RemoveUsedPicks(Curs& rest, DynamicArray<int>& touched, Container<GeomPick<double>>& picks)
{
    pnts.IniRemap();
    Container<DynamicArray<bool>> marked;
    for (int i = 0; i < curs.Count(); ++i) {
        DynamicArray<bool>* m = new (std::nothrow) DynamicArray<bool>();
        if (m == nullptr) return;
        const int ns = curs[i] != nullptr ? curs[i]->segs.Count() : 0;
        if (ns > 0) {
            m->ReAlloc(ns);
            for (int j = 0; j < m->m_count; ++j) m->m_array[j] = false;
        }
        marked.Move(m, curs.Count());
    }
    if (marked.Count() != curs.Count()) return;
    bool any = false;
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* p = picks[k];
        if (p == nullptr || !p->IsCurSegI()) continue;
        const int c = p->ItemI(), s = p->EdgI();
        if (c < 0 || c >= curs.Count() || s < 0 || s >= marked[c]->m_count) continue;
        marked[c]->m_array[s] = true;
        any = true;
    }
    if (!any) return;
    for (int i = 0; i < curs.Count(); ++i) {
        const DynamicArray<bool>& m = *marked[i];
        bool hit = false;
        for (int j = 0; j < m.m_count; ++j) hit = hit || m.m_array[j];
        if (!hit) continue;
        touched.Add(i, curs.Count());
        const Cur& c = *curs[i];
        for (int j = 0; j < m.m_count; ++j) {
            if (m.m_array[j]) continue;
            BaseSegment<double>* s = c.segs[j]->Clone();
            if (s == nullptr) continue;
            s->RemapPnt(rest.pnts, pnts.remap, pnts);
            const int r = rest.AddEmptyCur(c.colour, c.elemI, 1);
            if (r < 0) {
                delete s;
                continue;
            }
            rest.curs[r]->MoveSegBB(s, true, true, 1);
        }
    }
}

// ---- picks ----

const BaseSegment<double>* Curs::PickSeg(const CurPick<double>& pick) const
{
    const int c = pick.ItemI(), s = pick.EdgI();
    if (c < 0 || c >= curs.Count() || curs[c] == nullptr || s < 0 || s >= curs[c]->segs.Count()) return nullptr;
    return curs[c]->segs[s];
}

bool Curs::PickEdgPnt(DynamicArray<int>& out, const CurPick<double>& pick)
{
    out.m_count = 0;
    const BaseSegment<double>* s = PickSeg(pick);
    if (s == nullptr) return false;
    const int n = s->Count(), i = pick.EdgPntI();
    if (i == n - 1 && i != 0) {
        for (int k = n - 1; k >= 0; --k) out.Add((*s)[k], n);
        return true;
    }
    for (int k = 0; k < n; ++k) out.Add((*s)[k], n);
    return i == 0;
}

bool Curs::PickSegTanStart(V3& tan, const CurPick<double>& pick)
{
    const BaseSegment<double>* s = PickSeg(pick);
    if (s == nullptr) return false;
    s->CalcTan(tan, s->StartT());
    tan = Unit(tan);
    return true;
}

bool Curs::PickSegTanEnd(V3& tan, const CurPick<double>& pick)
{
    const BaseSegment<double>* s = PickSeg(pick);
    if (s == nullptr) return false;
    s->CalcTan(tan, s->EndT());
    tan = Unit(tan);
    return true;
}

int Curs::CalcNearestEndSegPntI(const CurPick<double>& pick) const
{
    const BaseSegment<double>* s = PickSeg(pick);
    if (s == nullptr || pick.EdgT() == CurPick<double>::kNoT) return -1;
    return s->MidT() > pick.EdgT() ? 0 : s->Count() - 1;
}

bool Curs::IsSegStartPick(const CurPick<double>& pick) const
{
    const BaseSegment<double>* s = PickSeg(pick);
    if (s == nullptr) return false;
    return pick.EdgPntI() == 0 || s->MidT() > pick.EdgT();
}

bool Curs::IsSegEndPick(const CurPick<double>& pick) const
{
    const BaseSegment<double>* s = PickSeg(pick);
    if (s == nullptr) return false;
    return pick.EdgPntI() == s->Count() - 1 || pick.EdgT() > s->MidT();
}

bool Curs::IsOpenSegStartPick(const CurPick<double>& pick) const
{
    return PickSeg(pick) != nullptr && pick.EdgI() == 0 && pick.EdgPntI() == 0;
}

bool Curs::IsOpenSegEndPick(const CurPick<double>& pick) const
{
    const BaseSegment<double>* s = PickSeg(pick);
    return s != nullptr && pick.EdgI() == curs[pick.ItemI()]->segs.Count() - 1 && pick.EdgPntI() == s->Count() - 1;
}

bool Curs::IsOpenCurPick(const CurPick<double>& pick) const
{
    if (PickSeg(pick) == nullptr || curs[pick.ItemI()]->IsClosed()) return false;
    return IsOpenSegStartPick(pick) || IsOpenSegEndPick(pick);
}

bool Curs::IsCornPick(const CurPick<double>& pick) const
{
    if (PickSeg(pick) == nullptr) return false;
    const Cur& c = *curs[pick.ItemI()];
    if (c.IsClosed()) return c.segs.Count() != 1;
    return !IsOpenSegStartPick(pick) && !IsOpenSegEndPick(pick);
}

void Curs::CalcCornPicks(CurPick<double>& before, CurPick<double>& after, const CurPick<double>& pick) const
{
    if (PickSeg(pick) == nullptr) return;
    const Cur& c = *curs[pick.ItemI()];
    const int n = c.segs.Count(), s = pick.EdgI();
    if (IsSegEndPick(pick)) {
        before = pick;
        after = CurPick<double>(pick.ItemI(), (s + 1) % n, 0, CurPick<double>::kNoT);
    } else {
        after = pick;
        const int p = (s + n - 1) % n;
        before = CurPick<double>(pick.ItemI(), p, c.segs[p]->Count() - 1, CurPick<double>::kNoT);
    }
}
