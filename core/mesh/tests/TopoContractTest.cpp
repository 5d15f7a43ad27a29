// The members of Polys that read the incidence tables or the surface topology as they are: with
// KALDO_ASSERTS (the sanitizer build) each refuses a stale table, one never built or built before
// points were added, and runs as usual on current ones.
#include <gtest/gtest.h>

#include <functional>

#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

#if defined(KALDO_ASSERTS)

namespace {

using mesh_test::Ints;
using V3 = Vec3<double>;

enum class Tables { None, Built, BuiltThenPointAdded };

// Two unit quads sharing the edge 1-4 and a free-form surface over each; the incidence tables and
// the surface topology (with its unique edges) in the states asked for.
void TwoQuads(Polys& m, Tables pol, Tables surf)
{
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)})
        m.pnts.AddPoint(p, 8);
    m.AddPol(Ints({0, 1, 4, 3}), 4);
    m.AddPol(Ints({1, 2, 5, 4}), 4);
    for (DynamicArray<int> c : {Ints({0, 1, 4, 3}), Ints({1, 2, 5, 4})}) {
        FSurf* s = new FSurf(m.pnts);
        s->AllocPolygon(c);
        m.surfs.Move(s, 4);
    }
    m.ReAllocEdgSeg();
    const auto build = [&m](Tables pol, Tables surf, Tables when) {
        if (pol == when) m.polTopo.AllocPntPolI();
        if (surf == when) {
            m.surfTopo.AllocPntSurfI();
            m.surfTopo.AllocEdges();
        }
    };
    // A point no polygon uses, added after the stale table and before the current one.
    build(pol, surf, Tables::BuiltThenPointAdded);
    if (pol == Tables::BuiltThenPointAdded || surf == Tables::BuiltThenPointAdded) m.pnts.AddPoint(V3(5, 5, 0), 8);
    build(pol, surf, Tables::Built);
}

struct Case {
    const char* name;
    bool readsSurfTopo;  // else the incidence tables
    std::function<void(Polys&)> call;
    const char* message;
};

void Call(Polys& m, const Case& c) { c.call(m); }

}  // namespace

TEST(TopoContractDeathTest, StaleTablesAreRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Case cases[] = {
        {"IsPolEdgOpen", false, [](Polys& m) { m.IsPolEdgOpen(0, 1, false); },
         "IsPolEdgOpen needs current topology tables"},
        {"IsPolEdgOpen with surfaces", true, [](Polys& m) { m.IsPolEdgOpen(0, 1, true); },
         "IsPolEdgOpen with surfaces needs current surface topology"},
        {"AlignPolysUV", false,
         [](Polys& m) {
             m.Alloc2d();
             m.AlignPolysUV(Ints({0}));
         },
         "AlignPolysUV needs current topology tables"},
        {"CalculateRedundantPol", false,
         [](Polys& m) {
             DynamicArray<int> out;
             m.CalculateRedundantPol(out, 0);
         },
         "CalculateRedundantPol needs current incidence tables"},
        {"CalculateEdgIncidPicks of a polygon edge", false,
         [](Polys& m) {
             Container<GeomPick<double>> out;
             m.CalculateEdgIncidPicks(out, PolPick<double>(0, 1, -1, 0.5), false);
         },
         "CalculateEdgIncidPicks needs current topology tables"},
        {"CalculateEdgIncidPicks of a surface edge", true,
         [](Polys& m) {
             Container<GeomPick<double>> out;
             SurfPick<double> pick(0, 1, 0.5);
             pick.m_ih = 0;
             m.CalculateEdgIncidPicks(out, pick, false);
         },
         "CalculateEdgIncidPicks needs current surface topology"},
        {"IncludePicks", true,
         [](Polys& m) {
             Polys out(*m.elem);
             DynamicArray<int> pols, surfs;
             m.IncludePicks(out, pols, surfs, Container<GeomPick<double>>(), 1e-6);
         },
         "IncludePicks needs current surface topology"},
        {"ReduceNurbs", true,
         [](Polys& m) {
             Polys out(*m.elem);
             DynamicArray<int> used;
             m.ReduceNurbs(out, used, Ints({0, 1}), DynamicArray<bool>(), true, true, 0.01, 1e-6);
         },
         "ReduceNurbs needs current surface topology"},
        {"ExtrudeNurbs", true,
         [](Polys& m) {
             Polys out(*m.elem);
             DynamicArray<int> map, list;
             m.ExtrudeNurbs(out, map, list, Polys::THICKNESS_CAPS, 0.5);
         },
         "ExtrudeNurbs needs current surface topology"},
    };
    for (const Case& c : cases)
        for (Tables stale : {Tables::None, Tables::BuiltThenPointAdded}) {
            SCOPED_TRACE(testing::Message() << c.name << (stale == Tables::None ? ", never built" : ", point added"));
            FakeElements host;
            Polys m(host);
            // The other table current: only the one the member reads is stale.
            TwoQuads(m, c.readsSurfTopo ? Tables::Built : stale, c.readsSurfTopo ? stale : Tables::Built);
            EXPECT_DEATH(Call(m, c), c.message);
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeElements host;
        Polys m(host);
        TwoQuads(m, Tables::Built, Tables::Built);
        Call(m, c);  // current tables pass
    }
}

#endif
