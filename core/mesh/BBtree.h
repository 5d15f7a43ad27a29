#pragma once
// Box tree over a polygon list: inner nodes split their polygons at the middle of the box's longest
// axis; polygons straddling the middle stay leaves of the node. The tree keeps indices into the
// list, so the list must not change while the tree is used.

#include "core/curves/BBubble.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

// What the event queries need of a mouse event; the scene fills it from its event.
struct TreeEvent {
    BRay<double> ray{{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};  // the mouse ray
    Vec3<double> eye{0.0, 0.0, 0.0};                     // the camera position, for a perspective view
    int viewType = 6;                                    // 0 to 5 the axis views, any other perspective
    double tol = 0.0;                                    // the cursor's reach, in world units
};

template <class T>
class BBtree {
public:
    using Box = BBox<double, false>;

    int item = -1;  // polygon index of a leaf, -1 for an inner node
    Box box{};
    BBubble<double> bubble{};  // the sphere round box
    Container<BBtree> children;

    // An empty inner node.
    BBtree() = default;
    explicit BBtree(const Container<T>& items) { InitializeBBtree(items); }
    BBtree(const BBtree&) = delete;
    BBtree& operator=(const BBtree&) = delete;
    virtual ~BBtree() = default;

    // Builds the tree over the items' boxes (null slots left out). Nothing for an empty list or a
    // node that already has children; false when memory ran short (the tree then misses items).
    bool InitializeBBtree(const Container<T>& items);

    // The queries append the items of the leaves they reach, in tree order; a node that fails the
    // test is passed over with its subtree.
    // Boxes overlap b on every axis, each side widened by tol.
    void CalculateOverlapedBBox(DynamicArray<int>& out, const Box& b, double tol) const;
    // The same on axes i and j only.
    void CalculateOverlapedBBox2D(DynamicArray<int>& out, const Box& b, int i, int j, double tol) const;
    // Bubbles that come within tol of segment ab.
    void CalculateOverlapedAbscissa(DynamicArray<int>& out, const Vec3<double>& a, const Vec3<double>& b,
                                    double tol) const;

    // The items whose boxes, seen in axis view viewType (0 to 5; any other finds nothing), come
    // within tol of the ray's origin on the view's horizontal and vertical axes.
    void CalculateOrthoEvent(DynamicArray<int>& out, const BRay<double>& ray, int viewType, double tol) const;
    // The items whose bubbles a ray from eye along the ray's direction may meet: a node is entered
    // when the angle between that direction and the direction from eye to its centre is below
    // atan(tol / |eye - ray origin|) (a right angle with the eye at the ray's origin) plus the
    // bubble's angular radius asin(r / |eye - centre|); a bubble holding the eye is always entered.
    // A ray without a direction finds nothing.
    void CalculatePerspectiveEvent(DynamicArray<int>& out, const BRay<double>& ray, const Vec3<double>& eye,
                                   double tol) const;
    // The one of the two that the event's view type calls for.
    void CalculateEvent(DynamicArray<int>& out, const TreeEvent& ev) const;

    // The items whose polygons segment ab may pierce, in no set order: ab crosses the plane of the
    // polygon's 2D frame (through its first corner, frame and corner taken when the tree is built)
    // away from it by more than 0.001 radian, at a parameter in (1e-10, 1] and at a point within
    // margin of the polygon's box widened by how far its corners lie off that plane. With sure given,
    // a triangle crossed farther than margin inside its edges (in its frame) gives its crossing point
    // to sure instead of its index to out. The tree built by InitializeBBtree answers from one
    // contiguous copy of itself; a tree without that copy (a child node, memory short) answers with
    // the bubbles that come within margin of ab.
    void CalculatePiercedCandidates(DynamicArray<int>& out, VectorArray<Vec3<double>, double>* sure,
                                    const Vec3<double>& a, const Vec3<double>& b, double margin) const;

    // Depth of the tree (1 for a root without children).
    int Depth() const;

private:
    friend struct BBtreeCheck;  // CheckTree (MeshCheck.cpp) reads the copies below

    // A node keeps the items that straddle its middle as leaf children, so a node can hold very many
    // of them. Over those a box hierarchy answers the queries; its answers are emitted in child order,
    // so every query gives what testing each child in turn gives.
    struct LeafIndexNode {
        Box box;
        Vec3<double> center;
        double radius;     // the sphere holds every leaf's bubble
        int first, count;  // range of m_leafOrder (an end of the hierarchy), or
        int left, right;   // the two halves (-1 at an end)
    };
    DynamicArray<LeafIndexNode> m_leafIndex;
    DynamicArray<int> m_leafOrder;  // child positions of the leaves, grouped by the hierarchy's ends
    DynamicArray<int> m_branches;   // child positions of the inner nodes, ascending
    // Copies of the children's boxes and spheres, by child position and in m_leafOrder's order, so
    // that a walk tests a child without reaching into it (empty when memory ran short).
    struct ChildBox {
        Box box;
        Vec3<double> center;
        double radius;
    };
    DynamicArray<ChildBox> m_childBoxes;
    DynamicArray<ChildBox> m_leafBoxes;

    // The contiguous copy: nodes in walk order, the children of a node next to each other, a node's
    // first child block right after its own block. Boxes as floats rounded outwards.
    struct FlatNode {
        float lo[3], hi[3];
        int first;  // first child node, or first entry of m_flatItems
        int count;  // > 0: items [first, first + count); < 0: -count child nodes; 0: nothing below
    };
    struct FlatItem {
        float lo[3], hi[3];
        int item;
        int kind;            // 0 a polygon, 1 no frame (nothing pierces it), 2 a triangle
        Vec3<double> k, p0;  // the frame's normal and the polygon's first corner
    };
    struct FlatTri {
        Vec3<double> e1, e2;  // the other corners less the first
    };
    DynamicArray<FlatNode> m_flat;
    DynamicArray<FlatItem> m_flatItems;
    DynamicArray<FlatTri> m_flatTris;  // by m_flatItems entry

    bool BuildLeafIndex();
    bool BuildFlat(const Container<T>& items);
    // Appends the items of the leaves reached; enter(box, centre, radius) tells whether to go on.
    template <class F>
    void Walk(DynamicArray<int>& out, int step, F enter) const;
};
