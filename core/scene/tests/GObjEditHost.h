// A recording host and small curve fixtures for the geometry object's edit tests.
#pragma once

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/MeshCheck.h"
#include "core/scene/GObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gobj_test {

using V3 = Vec3<double>;

// One written segment: its ends and its middle.
struct WSeg {
    // `a` and `b` are the points at the start and end parameters; `mid` is the curve point at the
    // middle parameter, which need not lie on the chord from `a` to `b`.
    V3 a, b, mid;
};

// A host that records what is written.
class RecElements : public FakeElements {
public:
    // Runs parallel to `curves`: the same index names the same written curve.
    std::vector<std::string> kinds;         // per written curve
    std::vector<std::vector<WSeg>> curves;  // per written curve, its segments
    std::vector<V3> points;                 // DrawPnt
    // Counts calls of WritePolys, not polygons.
    int polWrites = 0;

    // Evaluates each segment during the call and stores plain coordinates, so the records don't
    // depend on what later happens to `cs`. Null slots are skipped, so a record's index can be
    // lower than its slot's.
    void WriteCurs(Container<Cur>& cs, Points<double>&, const char* kind, DynamicArray<int>* list) override
    {
        EXPECT_EQ(list, nullptr);
        for (int i = 0; i < cs.Count(); ++i) {
            if (cs[i] == nullptr) continue;
            std::vector<WSeg> segs;
            for (int j = 0; j < cs[i]->segs.Count(); ++j) {
                const BaseSegment<double>& s = *cs[i]->segs[j];
                WSeg w;
                s.CalcPnt(w.a, s.StartT());
                s.CalcPnt(w.b, s.EndT());
                s.CalcPnt(w.mid, 0.5 * (s.StartT() + s.EndT()));
                segs.push_back(w);
            }
            curves.push_back(segs);
            // A std::string can't be built from a null pointer, so a null kind is stored as an
            // empty string.
            kinds.push_back(kind ? kind : "");
        }
    }
    HostPnt DrawPnt(const V3& p) override
    {
        points.push_back(p);
        return FakeElements::DrawPnt(p);
    }
    std::vector<int> movedI;  // MovePnt, in call order
    std::vector<V3> movedTo;
    // Only records the move; the stored point keeps its old position, so a test can compare old
    // and new by index.
    void MovePnt(int i, V3& p) override
    {
        movedI.push_back(i);
        movedTo.push_back(p);
    }
    int nullSlots = 0;                        // null polygons handed to WritePolys
    std::vector<int> polMats;                 // per written polygon, its material
    std::vector<std::vector<V3>> polCorners;  // per written polygon, its corners
    void WritePolys(Container<Pol>& pols, const MeshUVMaps& maps, const DynamicArray<int>* list) override
    {
        const char* why = "";
        EXPECT_TRUE(CheckPolChains(pols, maps, &why)) << why;
        ++polWrites;
        // Without a list every slot is visited; with one, only the slots it names, in its order.
        const int n = list ? list->m_count : pols.Count();
        for (int k = 0; k < n; ++k) {
            const int i = list ? list->m_array[k] : k;
            // With three slots, slot 1 null and a list {1, 5}, `nullSlots` rises by one for 1,
            // while 5 is passed over uncounted.
            if (i >= 0 && i < pols.Count() && pols[i] == nullptr) ++nullSlots;
            if (i < 0 || i >= pols.Count() || pols[i] == nullptr) continue;
            polMats.push_back(pols[i]->matI);
            std::vector<V3> c;
            for (int k = 0; k < pols[i]->Count(); ++k)
                c.push_back(pols[i]->pnts->pos.m_array[pols[i]->chain.m_array[k]]);
            polCorners.push_back(c);
        }
    }

    // Sums chords, which is exact for straight segments only: a written outline of Square(0, 0, 2,
    // 2) gives 8.
    double Length() const
    {
        double l = 0;
        for (const auto& c : curves)
            for (const WSeg& s : c) l += (s.b - s.a).Length();
        return l;
    }
    std::vector<int> Removed() const { return std::vector<int>(removed.m_array, removed.m_array + removed.m_count); }
};

inline CSys<double> PlaneXY() { return CSys<double>::World(); }

// A closed polyline host curve over the given corners; returns its element.
inline int AddHostLoop(FakeElements& e, const std::vector<V3>& corners)
{
    // Taken before the corners are added, so it is the first new corner's index: 4 for a second
    // square in the same host.
    const int p0 = e.PntCount();
    for (const V3& p : corners) e.AddPnt(p);
    const int elem = e.elemPnts.AddRow();
    // Runs one step past the last corner and wraps, so a first square's row is 0, 1, 2, 3, 0. The
    // repeated index closes the loop, and the first corner lists the element twice.
    for (int k = 0; k <= int(corners.size()); ++k) {
        const int p = p0 + k % int(corners.size());
        e.elemPnts.Add(elem, p);
        e.pntElems.Add(p, elem);
    }
    // One entry per element in each of these arrays, keeping them in step with the row just added
    // to `elemPnts`.
    e.kinds.Add(FakeElements::NurbsCurve, 8);
    e.sketch.Add(-1, 8);
    e.matIs.Add(-1, 8);
    return elem;
}

// Starts at (x0, y0) and runs first along x, so segment 0 of a loop built from it is the side y =
// y0, which the tests' picks count on.
inline std::vector<V3> Square(double x0, double y0, double x1, double y1)
{
    return {V3(x0, y0, 0), V3(x1, y0, 0), V3(x1, y1, 0), V3(x0, y1, 0)};
}

// The corners come without a repeated first one; the `true` flag asks for the closing side.
inline void AddLoop(Curs& c, const std::vector<V3>& corners)
{
    VectorArray<V3, double> pts;
    for (const V3& p : corners) pts.Add(p, 4);
    c.AddPolyLine(pts, true, 1, 4);
}

inline void AddOpen(Curs& c, const std::vector<V3>& pts)
{
    VectorArray<V3, double> v;
    for (const V3& p : pts) v.Add(p, 4);
    c.AddPolyLine(v, false, 1, 4);
}

}  // namespace gobj_test
