// Box tree over polygons: building and queries. The work is done with explicit stacks, so a
// deep tree costs no call stack.

#include "core/mesh/BBtree.h"

#include <new>

#include "core/mesh/Pol.h"
#include "core/mesh/geometry_common.h"

namespace {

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
    if (leaf == nullptr) return false;
    leaf->item = k;
    leaf->box = it.box;
    leaf->bubble = it.bubble;
    const int before = node.children.Count();
    node.children.Move(leaf, 4);
    return node.children.Count() > before;
}

// Visits the tree depth first, children in order, entering the nodes `enter` accepts.
template <class T, class F>
void Walk(const BBtree<T>& root, DynamicArray<int>& out, int step, F enter)
{
    DynamicArray<const BBtree<T>*> stack;
    stack.Add(&root, 64);
    while (stack.m_count > 0) {
        const BBtree<T>* n = stack.m_array[--stack.m_count];
        if (!enter(*n)) continue;
        if (n->item >= 0) out.Add(n->item, step);
        for (int c = n->children.Count() - 1; c >= 0; --c)
            if (n->children[c] != nullptr) stack.Add(n->children[c], 64);
    }
}

}  // namespace

template <class T>
bool BBtree<T>::InitializeBBtree(const Container<T>& items)
{
    if (items.Count() == 0 || children.Count() > 0) return true;
    DynamicArray<int>* all = new (std::nothrow) DynamicArray<int>();
    if (all == nullptr) return false;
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
    while (jobs.m_count > 0) {
        const BranchJob<T> job = jobs.m_array[--jobs.m_count];
        BBtree& node = *job.node;
        const DynamicArray<int>& idx = *job.indices;
        const Box& b = node.box;
        const Vec3<double> ext = b.max - b.min;
        const int ax = (ext.z > ext.x && ext.z > ext.y) ? 2 : (ext.y > ext.x ? 1 : 0);
        const double m = 0.5 * (b.min[ax] + b.max[ax]);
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
                BBtree* child = new (std::nothrow) BBtree();
                DynamicArray<int>* sub = new (std::nothrow) DynamicArray<int>(list);
                const int before = node.children.Count();
                if (child != nullptr) node.children.Move(child, 4);
                if (child == nullptr || sub == nullptr || sub->m_count != list.m_count ||
                    node.children.Count() == before) {
                    if (child != nullptr && node.children.Count() == before) delete child;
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
            for (int k = 0; k < list.m_count; ++k)
                if (!AddLeaf(node, *items[list.m_array[k]], list.m_array[k])) ok = false;
        }
        delete job.indices;
    }
    return ok;
}

template <class T>
void BBtree<T>::CalculateOverlapedBBox(DynamicArray<int>& out, const Box& b, double tol) const
{
    Walk(*this, out, 16, [&b, tol](const BBtree& n) { return n.box.IsBoxOverlap(b, tol); });
}

template <class T>
void BBtree<T>::CalculateOverlapedBBox2D(DynamicArray<int>& out, const Box& b, int i, int j, double tol) const
{
    if (i < 0 || i > 2 || j < 0 || j > 2) return;
    Walk(*this, out, 16, [&b, i, j, tol](const BBtree& n) {
        for (const int a : {i, j})
            if (n.box.min[a] - tol > b.max[a] || b.min[a] - tol > n.box.max[a]) return false;
        return true;
    });
}

template <class T>
void BBtree<T>::CalculateOverlapedAbscissa(DynamicArray<int>& out, const Vec3<double>& a, const Vec3<double>& b,
                                           double tol) const
{
    Walk(*this, out, 1024,
         [&a, &b, tol](const BBtree& n) { return DistPntEdg(n.bubble.center, a, b) <= n.bubble.radius + tol; });
}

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

template class BBtree<Pol>;
