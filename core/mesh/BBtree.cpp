// Box tree over polygons: building (with the root's flat copy, BuildFlat) and queries (the pierced
// candidates of an event among them). The work is done with explicit stacks, so a deep tree costs
// no call stack.

#include "core/mesh/BBtree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "core/mesh/Pol.h"
#include "core/mesh/geometry_common.h"

namespace {

// Sorts polygon boxes into a tree of boxes and spheres and answers which items a box, a view ray
// or a segment may hit. InitializeBBtree splits item lists along the longest axis, gives each node
// a leaf hierarchy, and last of all copies the tree into flat arrays, a step that reads those
// hierarchies. The overlap and event queries share Walk, which takes their test as a callable; the
// pierce query runs over the flat arrays and falls back to the spheres when these are empty.
// Queries append to the caller's list and do not clear it.
template <class T>
struct BranchJob {
    BBtree<T>* node;
    DynamicArray<int>* indices;  // owned by the job
};

// A leaf of item k appended to node; false when memory is short.
template <class T>
bool AddLeaf(BBtree<T>& node, const T& it, int k)
{
    BBtree<T>* leaf = new (std::nothrow) BBtree<T>();
    if (leaf == nullptr) {
        NoteAllocFailure();
        return false;
    }
    leaf->item = k;
    leaf->box = it.box;
    leaf->bubble = it.bubble;
    // Move reports no result that is used here, so a list that could not grow shows only in its
    // unchanged count.
    const int before = node.children.Count();
    node.children.Move(leaf, 4);
    return node.children.Count() > before;
}

// The plane of the polygon's 2D frame through its first corner: the frame it has, else the one
// Pol::Alloc2d gives it (the first corner that yields a normal); and how far the corners lie off
// it. A segment crosses that plane within this distance of the polygon's box where a containment
// test in the frame can accept it. False for a polygon without a frame.
bool FramePlane(const Pol& pol, Vec3<double>& K, double& off)
{
    off = 0.0;
    const int n = pol.chain.m_count;
    if (n < 3 || pol.pnts == nullptr) return false;
    const Vec3<double>* p = pol.pnts->pos.m_array;
    const int* c = pol.chain.m_array;
    // Corner indices are checked before any of them is used to read a position; one index out of
    // range makes the whole polygon frameless.
    for (int k = 0; k < n; ++k)
        if (c[k] < 0 || c[k] >= pol.pnts->pos.m_count) return false;
    if (pol.pol2D) {
        K = pol.pol2D.Obj()->cs.K;
    } else {
        CSys<double> cs;
        bool ok = false;
        for (int k = 0; k < n && !ok; ++k) ok = cs.AllocPol(p[c[k]], p[c[(k + 1) % n]], p[c[(k + n - 1) % n]]);
        if (!ok) cs.AllocPol(p[c[0]], p[c[1]], p[c[n - 1]]);
        K = cs.K;
    }
    const double len = K.Length();
    // A zero or non-finite normal gives no distance to measure, so the box diagonal stands in as
    // the widest offset the corners can have.
    if (!(len > 0.0) || !std::isfinite(len)) {
        off = (pol.box.max - pol.box.min).Length();
        return true;
    }
    // K need not have unit length, hence the division: with K = (0, 0, 2) and a corner 0.1 above
    // the first one, the dot product is 0.2 and the offset 0.1. A flat polygon gives 0 up to
    // rounding, which the factor below widens slightly.
    for (int k = 1; k < n; ++k) off = std::max(off, std::fabs((p[c[k]] - p[c[0]]).Dot(K)) / len);
    off *= 1.0 + 1e-6;
    return true;
}

// Largest float not above v, for the lower side of a box. The cast rounds to nearest and may land
// above: 0.1 becomes about 0.1000000015, so one step down gives about 0.0999999940. Without the
// step a float box could cut off part of the double box it stands for.
float FloatDown(double v)
{
    float f = float(v);
    if (double(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

// The counterpart for the upper side: smallest float not below v. For 0.1 the cast already lies
// above, so it is kept as it is.
float FloatUp(double v)
{
    float f = float(v);
    if (double(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

}  // namespace

// Turns the pointer tree into one array of nodes and two parallel arrays of items and triangle
// edges. A node with count > 0 holds the items first to first + count - 1; one with count < 0 has
// -count children lying side by side from first; count 0 means empty. For example first 5 and
// count -3 stand for children 5, 6 and 7. On false the arrays may be half filled, and the caller
// must empty them.
template <class T>
bool BBtree<T>::BuildFlat(const Container<T>& items)
{
    m_flat.m_count = m_flatItems.m_count = m_flatTris.m_count = 0;
    // A part of the tree that becomes one flat node: a node (kind -1), the leaves of a node that has
    // no leaf hierarchy (-2), or an entry of a node's leaf hierarchy (>= 0).
    struct Part {
        const BBtree* n;
        int kind;
    };
    struct Job {
        int at;
        Part part;
    };
    const int step = std::max(1024, items.Count());  // one item per polygon, fewer nodes
    const auto make = [&items](int k, FlatItem& fi, FlatTri& tri) {
        fi = FlatItem{};
        tri = FlatTri{};
        fi.item = k;
        const T* it = k >= 0 && k < items.Count() ? items[k] : nullptr;
        double w = 0.0;
        // Kind 1 marks an entry without a usable plane, which the pierce test rejects; 0 is a
        // general polygon, and 2, set below, a triangle whose two edges from the first corner are
        // stored for the inside test.
        fi.kind = it == nullptr || !FramePlane(*it, fi.k, w) ? 1 : 0;
        if (fi.kind == 0) {
            const Vec3<double>* pos = it->pnts->pos.m_array;
            const int* c = it->chain.m_array;
            fi.p0 = pos[c[0]];
            if (it->chain.m_count == 3) {
                fi.kind = 2;
                tri.e1 = pos[c[1]] - fi.p0;
                tri.e2 = pos[c[2]] - fi.p0;
            }
        }
        if (it == nullptr) return;
        for (int a = 0; a < 3; ++a) {
            // The box grows by w, the corners' distance from the plane, before it is rounded
            // outward. A warped polygon's plane can be crossed outside its own box, and the query
            // checks the crossing point against this box.
            fi.lo[a] = FloatDown(it->box.min[a] - w);
            fi.hi[a] = FloatUp(it->box.max[a] + w);
        }
    };
    // The items in list order first (the walk below reaches them in tree order).
    DynamicArray<FlatItem> byItem;
    DynamicArray<FlatTri> byItemTri;
    byItem.ReAlloc(items.Count());
    byItemTri.ReAlloc(items.Count());
    // If either array came out short, nothing is prepared and addItem computes each entry when the
    // walk reaches it: slower, with the same result.
    const bool pre = byItem.m_count == items.Count() && byItemTri.m_count == items.Count();
    for (int k = 0; pre && k < items.Count(); ++k) make(k, byItem.m_array[k], byItemTri.m_array[k]);
    const auto addItem = [this, &make, &byItem, &byItemTri, pre, step](const BBtree& leaf) {
        FlatItem fi{};
        FlatTri tri{};
        if (pre && leaf.item >= 0 && leaf.item < byItem.m_count) {
            fi = byItem.m_array[leaf.item];
            tri = byItemTri.m_array[leaf.item];
        } else {
            make(leaf.item, fi, tri);
        }
        // Items and triangles must stay the same length, because the pierce test reads both with
        // one index. Unequal counts after the two calls mean that one could not grow.
        const int before = m_flatItems.m_count;
        m_flatItems.Add(fi, step);
        m_flatTris.Add(tri, step);
        return m_flatItems.m_count > before && m_flatTris.m_count == m_flatItems.m_count;
    };
    DynamicArray<Job> jobs;
    Part parts[64];
    m_flat.Add(FlatNode{}, step);
    jobs.Add(Job{0, Part{this, -1}}, 64);
    if (m_flat.m_count != 1 || jobs.m_count != 1) return false;
    while (jobs.m_count > 0) {
        Job job = jobs.m_array[--jobs.m_count];
        // Repeats only when a part has a single child; otherwise the part is written to the node
        // at job.at and the loop ends.
        for (;;) {
            const BBtree& n = *job.part.n;
            const int first = m_flatItems.m_count;
            int np = 0;
            bool end = true;
            if (job.part.kind == -1 && n.item >= 0) {
                if (!addItem(n)) return false;
            } else if (job.part.kind == -2) {
                for (int c = 0; c < n.children.Count(); ++c) {
                    const BBtree* ch = n.children[c];
                    if (ch != nullptr && ch->item >= 0 && ch->children.Count() == 0 && !addItem(*ch)) return false;
                }
            } else if (job.part.kind >= 0) {
                const LeafIndexNode& x = n.m_leafIndex.m_array[job.part.kind];
                if (x.left >= 0) {
                    // An entry with left >= 0 is an inner one and yields its two halves; otherwise
                    // its leaves are the range first, count of m_leafOrder, which holds child
                    // positions and not item numbers.
                    parts[np++] = Part{&n, x.left};
                    parts[np++] = Part{&n, x.right};
                    end = false;
                } else {
                    for (int k = x.first; k < x.first + x.count; ++k)
                        if (!addItem(*n.children[n.m_leafOrder.m_array[k]])) return false;
                }
            } else {
                // A tree node yields one part for each branch and one more for all its direct
                // leaves together, taken from entry 0 of its leaf hierarchy if it has one. The
                // room for 62 branches leaves space in parts for that last part.
                bool leaves = false;
                end = false;
                for (int c = 0; c < n.children.Count(); ++c) {
                    const BBtree* ch = n.children[c];
                    if (ch == nullptr) continue;
                    if (ch->item >= 0 && ch->children.Count() == 0) {
                        leaves = true;
                        continue;
                    }
                    if (np >= 62) return false;  // never: a node has two branches
                    parts[np++] = Part{ch, -1};
                }
                if (n.m_leafIndex.m_count > 0) parts[np++] = Part{&n, 0};
                else if (leaves) parts[np++] = Part{&n, -2};
                if (np == 0) end = true;
            }
            if (!end && np == 1) {
                // Passing the only child on under the same job.at keeps chains of one-child nodes
                // out of the flat array, so a query does not test nearly the same box twice.
                job.part = parts[0];  // one child: the node is that child
                continue;
            }
            FlatNode& f = m_flat.m_array[job.at];
            if (end) {
                f.first = first;
                // The items of one part are added without a break, so a start and a count describe
                // them. A part that added none gets count 0.
                f.count = m_flatItems.m_count - first;
                break;
            }
            const int base = m_flat.m_count;
            for (int k = 0; k < np; ++k) m_flat.Add(FlatNode{}, step);
            if (m_flat.m_count != base + np) return false;
            // Indexed afresh, as the additions above may have moved the array and left the
            // reference f pointing at the old one.
            m_flat.m_array[job.at].first = base;
            m_flat.m_array[job.at].count = -np;
            // Pushed last to first, so that parts[0] is taken first and the items end up in the
            // order of the tree.
            for (int k = np - 1; k >= 0; --k) {
                const int before = jobs.m_count;
                jobs.Add(Job{base + k, parts[k]}, 64);
                if (jobs.m_count == before) return false;
            }
            break;
        }
    }
    // Boxes from the items up; children come after their parents.
    for (int k = m_flat.m_count - 1; k >= 0; --k) {
        // Children are appended after their parent's entry exists, so their index is higher and
        // going backwards meets every child's finished box before the parent needs it.
        FlatNode& f = m_flat.m_array[k];
        bool set = false;
        const auto add = [&f, &set](const float* lo, const float* hi) {
            for (int a = 0; a < 3; ++a) {
                f.lo[a] = set ? std::min(f.lo[a], lo[a]) : lo[a];
                f.hi[a] = set ? std::max(f.hi[a], hi[a]) : hi[a];
            }
            set = true;
        };
        if (f.count > 0) {
            for (int i = f.first; i < f.first + f.count; ++i) add(m_flatItems.m_array[i].lo, m_flatItems.m_array[i].hi);
        } else {
            for (int c = f.first; c < f.first - f.count; ++c) {
                const FlatNode& ch = m_flat.m_array[c];
                if (ch.count != 0) add(ch.lo, ch.hi);
            }
        }
        // A node with nothing below it is marked empty, whatever its child count was. Its box was
        // never set, and both the parent's union and the query skip nodes with count 0.
        if (!set) f.count = 0;
    }
    return true;
}

// Appends to out the items the segment a-b may pierce. If sure is given, a triangle that is
// clearly hit adds its crossing point there instead, and its item does not go to out; with a null
// sure it goes to out like the rest. Without the flat arrays the sphere test answers, so out holds
// more candidates and sure gets nothing.
template <class T>
void BBtree<T>::CalculatePiercedCandidates(DynamicArray<int>& out, VectorArray<Vec3<double>, double>* sure,
                                           const Vec3<double>& a, const Vec3<double>& b, double margin) const
{
    if (m_flat.m_count == 0) {
        if (children.Count() > 0 || item >= 0) CalculateOverlapedAbscissa(out, a, b, margin);
        return;
    }
    // Slab test over t in [0, 1] with the inverse direction; an axis the segment does not move on
    // tests its coordinate.
    const double o[3] = {a.x, a.y, a.z}, d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    double inv[3];
    bool still[3];
    for (int k = 0; k < 3; ++k) {
        // A direction component of exactly 0 would give an infinite inverse, and 0 times infinity
        // is no number; the flag sends that axis to a plain range check.
        still[k] = d[k] == 0.0;
        inv[k] = still[k] ? 0.0 : 1.0 / d[k];
    }
    const auto crosses = [&o, &inv, &still, margin](const float* lo, const float* hi) {
        double t0 = 0.0, t1 = 1.0;
        for (int k = 0; k < 3; ++k) {
            const double l = double(lo[k]) - margin, h = double(hi[k]) + margin;
            if (still[k]) {
                if (o[k] < l || o[k] > h) return false;
                continue;
            }
            // Entry and exit of the slab as fractions of the segment. From x = 0 to 10 against a
            // box from 2 to 4 with margin 0, u is 0.2 and v is 0.4. The interval t0 to t1 shrinks
            // axis by axis, and a box that is only touched (t0 equal to t1) still passes.
            double u = (l - o[k]) * inv[k], v = (h - o[k]) * inv[k];
            if (u > v) std::swap(u, v);
            t0 = u > t0 ? u : t0;
            t1 = v < t1 ? v : t1;
        }
        return t0 <= t1;
    };
    // The plane crossing as the pierce test computes it, then its point against the widened box.
    const Vec3<double> dv = b - a;
    const double dd = dv.Dot(dv);
    // 0: no, 1: maybe, 2: a triangle crossed inside it, at h.
    const auto pierces = [this, &a, &dv, dd, margin](int i, Vec3<double>& h) {
        const FlatItem& fp = m_flatItems.m_array[i];
        if (fp.kind == 1) return 0;
        const double u = dv.Dot(fp.k);
        // A segment parallel to the plane has no single crossing; leaving here also avoids the
        // division by zero below.
        if (u == 0.0) return 0;
        const double t = (fp.p0 - a).Dot(fp.k) / u;
        // A crossing at the segment's start does not count, one at its end does. Written as a
        // negation so that a t that is not a number is refused too.
        if (!(t > 1e-10 && t <= 1.0)) return 0;
        // Segments within 0.001 rad of the plane are refused. The squared form compares the cosine
        // with 0.0011 (0.0011 squared is 1.21e-6), just beyond that limit, so clearly steeper
        // segments never need the costly angle.
        if (!(u * u > 1.21e-6 * dd * fp.k.Dot(fp.k))) {
            const double ang = dv.Angle(fp.k);
            if (ang < 0.0 || std::fabs(ang - 0.5 * 3.141592653589793) < 0.001) return 0;
        }
        h = a + dv * t;
        if (!(h.x >= double(fp.lo[0]) - margin && h.x <= double(fp.hi[0]) + margin &&
              h.y >= double(fp.lo[1]) - margin && h.y <= double(fp.hi[1]) + margin &&
              h.z >= double(fp.lo[2]) - margin && h.z <= double(fp.hi[2]) + margin))
            return 0;
        if (fp.kind != 2) return 1;
        // Inside each edge (as seen along the frame's normal) by more than margin, or beyond one by
        // more, with a share for the rounding of the corners.
        const FlatTri& tr = m_flatTris.m_array[i];
        // Each s below is the distance of h from one edge times that edge's length and the
        // normal's length, hence limits scaled by l and kl. With e1 = (1, 0, 0), e2 = (0, 1, 0),
        // normal (0, 0, 1) and h = (0.25, 0.25, 0) from p0, s1 and s2 are 0.25 and s3 is 0.5:
        // inside at margin 0.01. At (0.5, 0.5, 0) s3 is 0, so the answer is only maybe.
        const Vec3<double> w = h - fp.p0, e3 = tr.e2 - tr.e1;
        const double area = tr.e1.Cross(tr.e2).Dot(fp.k);
        const double kl = std::sqrt(fp.k.Dot(fp.k));
        if (!(std::fabs(area) > 0.0) || !(kl > 0.0)) return 1;
        // Corners that run the other way round to the stored normal give a negative area; the sign
        // turns all three values so that inside is positive for both windings.
        const double sg = area > 0.0 ? 1.0 : -1.0;
        const double l1 = tr.e1.Length(), l2 = tr.e2.Length(), l3 = e3.Length();
        const double lim = margin + 1e-9 * (l1 + l2 + l3);
        const double s1 = sg * tr.e1.Cross(w).Dot(fp.k), s2 = sg * w.Cross(tr.e2).Dot(fp.k),
                     s3 = sg * e3.Cross(w - tr.e1).Dot(fp.k);
        const double m1 = lim * l1 * kl, m2 = lim * l2 * kl, m3 = lim * l3 * kl;
        if (s1 < -m1 || s2 < -m2 || s3 < -m3) return 0;  // beyond an edge by more than margin
        return s1 > m1 && s2 > m2 && s3 > m3 ? 2 : 1;
    };
    constexpr int kLocal = 128;
    int local[kLocal];
    int top = 0;
    DynamicArray<int> more;  // only past kLocal pending nodes
    const FlatNode* nodes = m_flat.m_array;
    const FlatItem* its = m_flatItems.m_array;
    if (nodes[0].count == 0 || !crosses(nodes[0].lo, nodes[0].hi)) return;
    local[top++] = 0;
    while (top > 0 || more.m_count > 0) {
        // The fixed array is emptied before the overflow list is touched, so the list costs
        // nothing until more than 128 nodes are pending. Each pending node has already passed its
        // box test.
        const FlatNode& f = nodes[top > 0 ? local[--top] : more.m_array[--more.m_count]];
        if (f.count > 0) {
            for (int i = f.first; i < f.first + f.count; ++i) {
                if (!crosses(its[i].lo, its[i].hi)) continue;
                Vec3<double> h(0, 0, 0);
                const int r = pierces(i, h);
                if (r == 2 && sure != nullptr) sure->Add(h, 16);
                else if (r != 0) out.Add(its[i].item, 16);
            }
            continue;
        }
        // Children lie from first to first - count - 1, as count is negative here. Pushing them
        // backwards takes the first child first as long as nothing spills into the overflow list.
        for (int c = f.first - f.count - 1; c >= f.first; --c) {
            const FlatNode& ch = nodes[c];
            if (ch.count == 0 || !crosses(ch.lo, ch.hi)) continue;
            if (top < kLocal) local[top++] = c;
            else more.Add(c, 64);
        }
    }
}

// Visits every node that enter accepts and appends its item, in child order, whether or not a node
// has a leaf hierarchy. A refused node hides all below it, so enter must accept any box and sphere
// that enclose an acceptable one. The callable gets box, centre and radius and may use either
// volume.
template <class T>
template <class F>
void BBtree<T>::Walk(DynamicArray<int>& out, int step, F enter) const
{
    struct At {
        const BBtree* n;
        bool entered;
    };
    // The stacks are kept between the walks of a thread; a walk started from within a walk gets its own.
    struct Stacks {
        DynamicArray<At> stack;
        DynamicArray<int> hits, idx;
        bool busy = false;
    };
    thread_local Stacks kept;
    Stacks own;
    Stacks& s = kept.busy ? own : kept;
    const bool mine = !kept.busy;
    kept.busy = true;
    DynamicArray<At>& stack = s.stack;
    DynamicArray<int>&hits = s.hits, &idx = s.idx;
    stack.m_count = 0;
    stack.Add(At{this, false}, 64);
    while (stack.m_count > 0) {
        const At at = stack.m_array[--stack.m_count];
        const BBtree& n = *at.n;
        // entered is true for nodes whose copied bounds were already tested before the push; they
        // are not tested again.
        if (!at.entered && !enter(n.box, n.bubble.center, n.bubble.radius)) continue;
        if (n.item >= 0) out.Add(n.item, step);
        // The copies are matched to children by position, so they are used only if there is one
        // for each child. Reading them saves following a pointer to children that fail the test.
        const bool copies = n.m_childBoxes.m_count == n.children.Count();
        if (n.m_leafIndex.m_count == 0) {
            for (int c = n.children.Count() - 1; c >= 0; --c) {
                if (n.children[c] == nullptr) continue;
                if (!copies) {
                    stack.Add(At{n.children[c], false}, 64);
                    continue;
                }
                const ChildBox& cb = n.m_childBoxes.m_array[c];
                if (enter(cb.box, cb.center, cb.radius)) stack.Add(At{n.children[c], true}, 64);
            }
            continue;
        }
        const bool leafCopies = n.m_leafBoxes.m_count == n.m_leafOrder.m_count;
        // The leaves that pass, through the hierarchy, then all in child order with the branches.
        hits.m_count = 0;
        idx.m_count = 0;
        idx.Add(0, 64);
        while (idx.m_count > 0) {
            const LeafIndexNode& x = n.m_leafIndex.m_array[idx.m_array[--idx.m_count]];
            if (!enter(x.box, x.center, x.radius)) continue;
            if (x.left >= 0) {
                idx.Add(x.right, 64);
                idx.Add(x.left, 64);
                continue;
            }
            for (int k = x.first; k < x.first + x.count; ++k) {
                if (leafCopies) {
                    const ChildBox& cb = n.m_leafBoxes.m_array[k];
                    if (enter(cb.box, cb.center, cb.radius)) hits.Add(n.m_leafOrder.m_array[k], 64);
                    continue;
                }
                const BBtree& leaf = *n.children[n.m_leafOrder.m_array[k]];
                if (enter(leaf.box, leaf.bubble.center, leaf.bubble.radius)) hits.Add(n.m_leafOrder.m_array[k], 64);
            }
        }
        // The hierarchy yields leaves in spatial order. Sorting the positions restores child
        // order, which the merge below relies on.
        if (hits.m_count > 1) SortArray<int>(hits.m_array, 0, hits.m_count - 1);
        int h = hits.m_count - 1, b = n.m_branches.m_count - 1;
        // Merges leaves and branches from the highest position down, so that the stack gives them
        // back ascending. With branches 0 and 5 and hits 2 and 7, the pushes are 7, 5, 2, 0 and
        // the visits 0, 2, 5, 7.
        while (h >= 0 || b >= 0) {
            if (b >= 0 && (h < 0 || n.m_branches.m_array[b] > hits.m_array[h])) {
                const int c = n.m_branches.m_array[b--];
                if (!copies) {
                    stack.Add(At{n.children[c], false}, 64);
                    continue;
                }
                const ChildBox& cb = n.m_childBoxes.m_array[c];
                if (enter(cb.box, cb.center, cb.radius)) stack.Add(At{n.children[c], true}, 64);
            } else {
                stack.Add(At{n.children[hits.m_array[h--]], true}, 64);
            }
        }
    }
    if (mine) kept.busy = false;
}

// Copies the children's bounds and, from 16 direct leaves on, builds a binary hierarchy over these
// leaves. Items that straddle a split stay as leaves of the node, so one node can hold very many.
// It needs the final list of children: a child added later would be missing from the copies and
// the order.
template <class T>
bool BBtree<T>::BuildLeafIndex()
{
    constexpr int kMinLeaves = 16, kEndSize = 8;
    m_leafIndex.m_count = m_leafOrder.m_count = m_branches.m_count = 0;
    m_childBoxes.m_count = m_leafBoxes.m_count = 0;
    for (int c = 0; c < children.Count(); ++c) {
        const BBtree* ch = children[c];
        ChildBox cb{};
        // A null child still gets an entry, so that position c means the same child in both lists.
        if (ch != nullptr) cb = ChildBox{ch->box, ch->bubble.center, ch->bubble.radius};
        m_childBoxes.Add(cb, children.Count());
        if (ch == nullptr) continue;
        if (ch->children.Count() > 0 || ch->item < 0) m_branches.Add(c, 4);
        else m_leafOrder.Add(c, children.Count());
    }
    if (m_childBoxes.m_count != children.Count()) m_childBoxes.m_count = 0;  // the walk reads the children
    if (m_leafOrder.m_count < kMinLeaves) {
        // An emptied order and no hierarchy make Walk and BuildFlat go through the children
        // directly.
        m_leafOrder.m_count = 0;
        return true;
    }
    const auto centre = [this](int pos, int ax) {
        const Box& b = children[pos]->box;
        return 0.5 * (b.min[ax] + b.max[ax]);
    };
    struct Job {
        int node, first, count;
    };
    DynamicArray<Job> jobs;
    m_leafIndex.Add(LeafIndexNode{}, 64);
    jobs.Add(Job{0, 0, m_leafOrder.m_count}, 64);
    while (jobs.m_count > 0) {
        const Job j = jobs.m_array[--jobs.m_count];
        Box box{}, spheres{}, centres{};
        for (int k = j.first; k < j.first + j.count; ++k) {
            const BBtree& leaf = *children[m_leafOrder.m_array[k]];
            const Vec3<double> r(leaf.bubble.radius, leaf.bubble.radius, leaf.bubble.radius);
            const Vec3<double> c(centre(m_leafOrder.m_array[k], 0), centre(m_leafOrder.m_array[k], 1),
                                 centre(m_leafOrder.m_array[k], 2));
            if (k == j.first) {
                box = leaf.box;
                // Boxes and spheres are gathered separately, because a query may test either one
                // and both must enclose every leaf of the entry.
                spheres.Set2Pnt(leaf.bubble.center - r, leaf.bubble.center + r);
                centres.Set2Pnt(c, c);
            } else {
                box.AddBox(leaf.box);
                spheres.AddPnt(leaf.bubble.center - r);
                spheres.AddPnt(leaf.bubble.center + r);
                centres.AddPnt(c);
            }
        }
        LeafIndexNode x{};
        x.box = box;
        x.center = (spheres.min + spheres.max) * 0.5;
        // Half the diagonal of the box round all spheres encloses each of them. Two spheres of
        // radius 1 at x = 0 and x = 4 give a box from -1 to 5 by 2 by 2, so centre x = 2 and
        // radius about 3.32.
        x.radius = 0.5 * (spheres.max - spheres.min).Length();
        x.first = j.first;
        x.count = j.count;
        x.left = x.right = -1;
        const Vec3<double> ext = centres.max - centres.min;
        // Up to 8 leaves stay together, and so do leaves whose centres all coincide, since no axis
        // separates those.
        if (j.count > kEndSize && !(ext.x == 0.0 && ext.y == 0.0 && ext.z == 0.0)) {
            const int ax = (ext.z > ext.x && ext.z > ext.y) ? 2 : (ext.y > ext.x ? 1 : 0);
            int* first = m_leafOrder.m_array + j.first;
            const int half = j.count / 2;
            // Only the order within this job's range changes, so ranges of other entries stay
            // valid. Splitting by count and not by position keeps the halves equal even with
            // crowded centres: 20 leaves become 10 and 10, then four times 5.
            std::nth_element(first, first + half, first + j.count,
                             [&centre, ax](int a, int b) { return centre(a, ax) < centre(b, ax); });
            const int before = m_leafIndex.m_count;
            m_leafIndex.Add(LeafIndexNode{}, 64);
            m_leafIndex.Add(LeafIndexNode{}, 64);
            if (m_leafIndex.m_count != before + 2) {
                m_leafIndex.m_count = m_leafOrder.m_count = 0;  // no index: the plain walk
                return false;
            }
            x.left = before;
            x.right = before + 1;
            jobs.Add(Job{before, j.first, half}, 64);
            jobs.Add(Job{before + 1, j.first + half, j.count - half}, 64);
        }
        // Stored by index only now, as adding the two halves may have moved the array.
        m_leafIndex.m_array[j.node] = x;
    }
    for (int k = 0; k < m_leafOrder.m_count; ++k) {
        const BBtree& leaf = *children[m_leafOrder.m_array[k]];
        // Copied after all splitting is done, because these entries follow the final order of
        // m_leafOrder position by position.
        m_leafBoxes.Add(ChildBox{leaf.box, leaf.bubble.center, leaf.bubble.radius}, m_leafOrder.m_count);
    }
    if (m_leafBoxes.m_count != m_leafOrder.m_count) m_leafBoxes.m_count = 0;  // the walk reads the leaves
    return true;
}

// Builds the tree once: with children present, or with no items, it returns true and changes
// nothing. Null items are skipped but keep their number, so results are positions in items. When
// memory runs short it goes on with what remains and returns false.
template <class T>
bool BBtree<T>::InitializeBBtree(const Container<T>& items)
{
    if (items.Count() == 0 || children.Count() > 0) return true;
    DynamicArray<int>* all = new (std::nothrow) DynamicArray<int>();
    if (all == nullptr) {
        NoteAllocFailure();
        return false;
    }
    Box whole{};
    for (int k = 0; k < items.Count(); ++k) {
        const T* it = items[k];
        if (it == nullptr) continue;
        if (!whole.set) {
            whole = it->box;
            whole.set = true;
        } else {
            whole.AddBox(it->box);
        }
        all->Add(k, items.Count());
    }
    item = -1;
    box = whole;
    bubble.SetBoxPersp(box);
    if (all->m_count == 0) {
        delete all;
        return true;
    }

    bool ok = true;
    DynamicArray<BranchJob<T>> jobs;
    jobs.Add(BranchJob<T>{this, all}, 16);
    if (jobs.m_count == 0) {  // the list could not take the first job
        delete all;
        return false;
    }
    while (jobs.m_count > 0) {
        // Taken by value, since adding jobs further down may move the array it came from.
        const BranchJob<T> job = jobs.m_array[--jobs.m_count];
        BBtree& node = *job.node;
        const DynamicArray<int>& idx = *job.indices;
        const Box& b = node.box;
        const Vec3<double> ext = b.max - b.min;
        const int ax = (ext.z > ext.x && ext.z > ext.y) ? 2 : (ext.y > ext.x ? 1 : 0);
        const double m = 0.5 * (b.min[ax] + b.max[ax]);
        // A tenth of the box's length on each side of the middle. For a box from 0 to 10, m is 5
        // and margin 1: items ending below 4 go low, those starting above 6 go high, and all
        // others stay with this node. Low and high boxes therefore never overlap on this axis.
        const double margin = 0.2 * (m - b.min[ax]);

        DynamicArray<int> group[3];  // low, high, middle
        Box groupBox[2]{};
        for (int k = 0; k < idx.m_count; ++k) {
            const Box& pb = items[idx.m_array[k]]->box;
            int g = 2;
            if (pb.max[ax] < m - margin) g = 0;
            else if (pb.min[ax] > m + margin) g = 1;
            group[g].Add(idx.m_array[k], idx.m_count);
            if (g == 2) continue;
            if (!groupBox[g].set) {
                groupBox[g] = pb;
                groupBox[g].set = true;
            } else {
                groupBox[g].AddBox(pb);
            }
        }
        for (int g = 0; g < 3; ++g) {
            const DynamicArray<int>& list = group[g];
            // A side group always loses the item that reaches the box's far end; the count test
            // only guards against a box that is not the union of its items.
            if (g < 2 && list.m_count > 2 && list.m_count < idx.m_count) {
                // The child belongs to the node's list once Move accepts it, while sub belongs to
                // the job and is deleted when that job ends. Each failure path below frees just
                // what has not yet been handed over.
                BBtree* child = new (std::nothrow) BBtree();
                DynamicArray<int>* sub = new (std::nothrow) DynamicArray<int>(list);
                if (child == nullptr || sub == nullptr) NoteAllocFailure();
                bool listed = false;
                if (child == nullptr || sub == nullptr || sub->m_count != list.m_count) delete child;
                else listed = node.children.Move(child, 4);  // a list that cannot grow deletes the child
                if (!listed) {
                    delete sub;
                    ok = false;
                    continue;
                }
                child->box = groupBox[g];
                child->bubble.SetBoxPersp(child->box);
                const int jb = jobs.m_count;
                jobs.Add(BranchJob<T>{child, sub}, 16);
                if (jobs.m_count == jb) {
                    delete sub;
                    ok = false;
                }
                continue;
            }
            // The middle group, and side groups of one or two items, become direct leaves, as a
            // further node would save little.
            for (int k = 0; k < list.m_count; ++k)
                if (!AddLeaf(node, *items[list.m_array[k]], list.m_array[k])) ok = false;
        }
        delete job.indices;
        if (!node.BuildLeafIndex()) ok = false;
    }
    // Comes after the loop because it reads every node's leaf hierarchy. Half-built arrays are
    // dropped whole, as a query takes a filled m_flat as complete.
    if (!BuildFlat(items)) m_flat.m_count = m_flatItems.m_count = m_flatTris.m_count = 0;  // the bubbles answer
    return ok;
}

template <class T>
void BBtree<T>::CalculateOverlapedBBox(DynamicArray<int>& out, const Box& b, double tol) const
{
    Walk(out, 16, [&b, tol](const Box& nb, const Vec3<double>&, double) { return nb.IsBoxOverlap(b, tol); });
}

// Compares two axes only and leaves the third free, as for a view along it. Boxes pass if the gap
// is at most tol on both axes: 0 to 1 and 1.25 to 2 still pass at tol 0.25. An axis number outside
// 0 to 2 gives no results.
template <class T>
void BBtree<T>::CalculateOverlapedBBox2D(DynamicArray<int>& out, const Box& b, int i, int j, double tol) const
{
    if (i < 0 || i > 2 || j < 0 || j > 2) return;
    Walk(out, 16, [&b, i, j, tol](const Box& nb, const Vec3<double>&, double) {
        for (const int a : {i, j})
            if (nb.min[a] - tol > b.max[a] || b.min[a] - tol > nb.max[a]) return false;
        return true;
    });
}

// The ray's origin becomes a box without size, tested on the two axes listed for the view type.
// The direction is not used, so items at every depth under the point are found.
template <class T>
void BBtree<T>::CalculateOrthoEvent(DynamicArray<int>& out, const BRay<double>& ray, int viewType, double tol) const
{
    if (viewType < 0 || viewType > 5) return;
    Box at{};
    at.Set2Pnt(ray.origin, ray.origin);
    CalculateOverlapedBBox2D(out, at, xpaxis[viewType], ypaxis[viewType], tol);
}

template <class T>
void BBtree<T>::CalculatePerspectiveEvent(DynamicArray<int>& out, const BRay<double>& ray, const Vec3<double>& eye,
                                          double tol) const
{
    const Vec3<double>& d = ray.direction;
    if (!(d.Length2() > 0.0)) return;
    // The cursor's reach as an angle at the eye. Without a viewport the eye is the ray's origin:
    // any reach at no distance is a right angle, so nothing in front of the eye is passed over.
    const double de = (eye - ray.origin).Length();
    double reach = 0.0;
    if (tol > 0.0) reach = de > 0.0 ? std::atan(tol / de) : 0.5 * 3.141592653589793;
    // The angular radius of a sphere is asin(r / distance): a cone of atan(r / distance) misses
    // the part of the sphere nearer the eye than its centre.
    Walk(out, 16, [&d, &eye, reach](const Box&, const Vec3<double>& c, double r) {
        const Vec3<double> v = c - eye;
        const double dc = v.Length();
        // An eye inside or on the sphere accepts it at once, which also keeps r / dc below 1 for
        // asin.
        if (dc <= r) return true;
        // Angle between the ray and the line to the centre, from 0 to pi, so a sphere behind the
        // eye gets a large one. With tol 0.1 at distance 1, reach is about 0.0997; a sphere of
        // radius 1 at distance 2 adds 0.5236 and passes below about 0.623 rad.
        return std::atan2(d.Cross(v).Length(), d.Dot(v)) < reach + std::asin(r / dc);
    });
}

template <class T>
void BBtree<T>::CalculateEvent(DynamicArray<int>& out, const TreeEvent& ev) const
{
    if (ev.viewType >= 0 && ev.viewType <= 5) CalculateOrthoEvent(out, ev.ray, ev.viewType, ev.tol);
    else CalculatePerspectiveEvent(out, ev.ray, ev.eye, ev.tol);
}

template <class T>
void BBtree<T>::CalculateOverlapedAbscissa(DynamicArray<int>& out, const Vec3<double>& a, const Vec3<double>& b,
                                           double tol) const
{
    // DistPntEdg(c, a, b) <= r + tol. The squared distance to the line, free of division and root,
    // settles all but the cases near the limit, which take the exact form.
    const Vec3<double> d = b - a;
    const double dd = d.Dot(d);
    Walk(out, 1024, [&a, &b, &d, dd, tol](const Box&, const Vec3<double>& c, double r) {
        const double lim = r + tol;
        if (dd > 0.0) {
            const Vec3<double> ca = c - a;
            const double w = ca.Dot(d), cc = ca.Dot(ca);
            // D is the squared distance to the line times dd, L the squared limit times dd. For a
            // segment from x = 0 to 10 and a centre at (5, 3, 0), dd is 100, w 50 and cc 34, so D
            // is 900: a limit of 2 (L 400) refuses it and one of 4 (L 1600) accepts it. Refusing
            // needs only the line, as the segment is never nearer; accepting also needs the foot
            // point inside the segment.
            const double D = cc * dd - w * w, L = lim * lim * dd, err = 1e-10 * (cc * dd + L);
            if (D > L + err) return false;
            if (D < L - err && w > 1e-9 * dd && w < (1.0 - 1e-9) * dd) return true;
        }
        double dist;
        // Both ends coincide, so the distance to that point is taken and the division by dd
        // avoided.
        if (dd == 0.0) {
            dist = (c - b).Length();
        } else {
            const double t = (c - a).Dot(d) / dd;
            if (t <= 0.0) dist = (c - a).Length();
            else if (t >= 1.0) dist = (c - b).Length();
            else dist = (c - (a + d * t)).Length();
        }
        return dist <= lim;
    });
}

// Counts levels of the pointer tree, leaves included, so a lone root gives 1. The leaf hierarchies
// and the flat copy do not count.
template <class T>
int BBtree<T>::Depth() const
{
    struct At {
        const BBtree* n;
        int d;
    };
    DynamicArray<At> stack;
    stack.Add(At{this, 1}, 64);
    int best = 0;
    while (stack.m_count > 0) {
        const At at = stack.m_array[--stack.m_count];
        if (at.d > best) best = at.d;
        for (int c = 0; c < at.n->children.Count(); ++c)
            if (at.n->children[c] != nullptr) stack.Add(At{at.n->children[c], at.d + 1}, 64);
    }
    return best;
}

// The member templates are defined in this source file, so other sources can link only against the
// item types instantiated here. Another type would also have to suit FramePlane, which takes a
// Pol.
template class BBtree<Pol>;
