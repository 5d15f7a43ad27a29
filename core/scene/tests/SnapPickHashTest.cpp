// Hashes of CSnap::PickCurve over seeded piles of curves: every axis view and a perspective view,
// cursors on a grid over the pile (on curves, beside them, off the pile). FNV-1a over the answer,
// the candidate lists, every offered point with its pick and the current point; a speed-up of the
// pick must leave them as they are, and a pick read from the curve boxes' snapshot gives the same.
#include "core/curves/GeomPick.h"
#include "core/curves/tests/CursTestUtil.h"
#include "core/curves/tests/FakeElements.h"
#include "core/options/Options.h"
#include "core/scene/CSnap.h"
#include "core/scene/tests/SnapTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using curs_test::Uniform;
using snaptest::TestEvent;
using snaptest::V3;
using snaptest::ViewBox;

// n curves in [-2, 2]^3: lines, polylines and arcs, one of them degenerate, a few sharing ends.
void Pile(Curs& c, std::mt19937_64& g, int n)
{
    auto at = [&g]() {
        const double x = Uniform(g, -2, 2);
        const double y = Uniform(g, -2, 2);
        const double z = Uniform(g, -2, 2);
        return V3(x, y, z);
    };
    for (int k = 0; k < n; ++k) {
        const int kind = int(g() % 4);
        if (kind == 0) {
            const V3 a = at();
            const V3 b = at();
            c.AddLine(a, b, k, n);
        } else if (kind == 1) {
            VectorArray<V3, double> pts;
            const int m = 2 + int(g() % 4);
            for (int j = 0; j < m; ++j) pts.Add(at(), m);
            c.AddPolyLine(pts, false, k, n);
        } else if (kind == 2) {
            const V3 a = at();
            const V3 b = at();
            const V3 d = at();
            c.AddArc(a, b, d, k, n);
        } else {
            const V3 a = at();
            c.AddLine(a, a, k, n);
        }
    }
    c.AddEmptyCur(-1, -1, 1);
}

void HashResult(curs_test::Hash& h, const CSnap& snap, bool found)
{
    h.Int(found);
    h.Int(snap.nearCur.m_count);
    for (int k = 0; k < snap.nearCur.m_count; ++k) {
        h.Int(snap.nearCur[k]);
        const DynamicArray<int>& segs = *snap.nearSeg[k];
        h.Int(segs.m_count);
        for (int j = 0; j < segs.m_count; ++j) h.Int(segs.m_array[j]);
    }
    const SnapRes& r = snap.res;
    h.Int(r.pnts.Count());
    for (int k = 0; k < r.pnts.Count(); ++k) {
        const SnapPnt& p = *r.pnts[k];
        h.Point(p.pos);
        h.Real(p.weight);
        h.Int(p.flags);
        h.Int(p.pick.Obj() != nullptr);
        if (!p.pick) continue;
        h.Int(p.pick->ItemI());
        h.Int(p.pick->EdgI());
        h.Int(p.pick->EdgPntI());
        h.Real(p.pick->EdgT());
    }
    h.Int(r.cur);
}

TEST(SnapPickHash, CurvePicksOverSeededPilesAreUnchanged)
{
    std::vector<std::pair<std::string, std::uint64_t>> cases;
    int found = 0;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        OPTIONS rec;
        FakeElements elem;
        CSnap snap(elem, rec.snapOptions);
        std::mt19937_64 g(seed * 104729);
        Pile(snap.m_curs, g, 20 * int(seed));
        // The same pile, its curve candidates read from the boxes' snapshot.
        CSnap indexed(elem, rec.snapOptions);
        std::mt19937_64 g2(seed * 104729);
        Pile(indexed.m_curs, g2, 20 * int(seed));
        ASSERT_TRUE(indexed.IndexCurves());
        RecViewport vpt;
        TestEvent ev;
        // Views 0 to 5, then perspective (6).
        for (int view = 0; view <= 6; ++view) {
            curs_test::Hash h, hIndexed;
            for (int i = 0; i <= 24; ++i) {
                for (int j = 0; j <= 24; ++j) {
                    const double u = -2.4 + 0.2 * i;
                    const double v = -2.4 + 0.2 * j;
                    V3 o(u, v, 5);
                    if (view == 6) {
                        vpt.SetPersp(V3(0.3, -0.2, 10), 0.01, ViewBox());
                    } else {
                        vpt.SetOrtho(view, 0.01, ViewBox());
                        // The cursor on the view's plane axes.
                        o = V3(0, 0, 0);
                        o[Viewport::xpaxis[view]] = u;
                        o[Viewport::ypaxis[view]] = v;
                    }
                    ev.viewport = vpt.m_self;
                    ev.ray = BRay<double>(o, view == 6 ? V3(0.3 - u, -0.2 - v, -10) : V3(0, 0, -1));
                    ev.RefreshSystem();
                    ev.outPnt = ev.ray.origin;
                    const bool ok = snap.PickCurve(ev);
                    found += ok;
                    HashResult(h, snap, ok);
                    const bool okIndexed = indexed.PickCurve(ev);
                    HashResult(hIndexed, indexed, okIndexed);
                }
            }
            cases.emplace_back("seed " + std::to_string(seed) + " view " + std::to_string(view), h.h);
            EXPECT_EQ(hIndexed.h, h.h) << "seed " << seed << " view " << view;
        }
    }
    std::printf("picked: %d\n", found);
    EXPECT_GT(found, 100);
    curs_test::ExpectTotal(curs_test::Report(cases), 0x7f9e789fdd12a874ull);
}

}  // namespace
