// Shared pieces of the snapping tests: an event with recorded host snapping, handles, a plane,
// and a snap object whose polygons picks reach.
#pragma once

#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/options/Opt.h"
#include "core/scene/BEvent.h"
#include "core/scene/GObj.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace snaptest {

using V3 = Vec3<double>;
using V2 = Vec2<double>;

struct TestEvent : BEvent {
    mutable std::vector<double> platfLens;
    V3 platfPnt{7, 8, 9};
    void SnapPlatfLenght(double& len) const override
    {
        platfLens.push_back(len);
        len = -1.0;
    }
    V3 SnapPlatfPnt() const override { return platfPnt; }
};

// A plane with a grid of step `step` (0: no grid); perspective and orthographic rays alike meet
// it along their direction, orthographic ones by their screen components when `ortho`.
struct TestPlane : SnapPlane {
    CSys<double> cs;
    double step = 0.2;
    const EventPick* standsOn = nullptr;
    TestPlane()
    {
        cs.I = V3(1, 0, 0);
        cs.J = V3(0, 1, 0);
        cs.K = V3(0, 0, 1);
        cs.origin = V3(0, 0, 0);
    }
    const CSys<double>& CSysC() const override { return cs; }
    void ProjectEventToCSys(V3& out, const BRay<double>& ray, int) const override { cs.IntersectEventCSys(out, ray); }
    Vec2<int> ProjectEventToGridCS(V2& out, const BRay<double>& ray, int) const override
    {
        V3 p(0, 0, 0);
        cs.IntersectEventCSys(p, ray);
        cs.CalcPntWorldToCs(out, p);
        if (step == 0.0) return {0, 0};
        const int i = int(std::round(out.x / step)), j = int(std::round(out.y / step));
        out = V2(i * step, j * step);
        return {i, j};
    }
    Vec2<int> ProjectEventToGrid(V3& out, const BRay<double>& ray, int axis) const override
    {
        V2 g(0, 0);
        const Vec2<int> ij = ProjectEventToGridCS(g, ray, axis);
        cs.CalcPntCsToWorld(out, g.x, g.y, 0.0);
        return ij;
    }
    bool IsEqualPick(const EventPick& p) const override { return &p == standsOn; }
};

// A handle on the heap with a slave on it; handles master themselves, so the holder deletes it.
struct HeldHnd : SSlave<Hnd> {
    explicit HeldHnd(Hnd* h) : hnd(h) { static_cast<SSlave<Hnd>&>(*this) = h; }
    std::unique_ptr<Hnd> hnd;
};

// Lends a test's constraint to a handle (which owns its constraint) for one scope.
struct ConstrLent {
    ConstrLent(Hnd& h, Constr& c) : hnd(h) { hnd.m_constr.SetObj(&c); }
    ConstrLent(const ConstrLent&) = delete;
    ConstrLent& operator=(const ConstrLent&) = delete;
    ~ConstrLent() { hnd.m_constr.ExcludeObj(); }
    Hnd& hnd;
};

struct CsHnd : Hnd {
    const SnapPlane* plane = nullptr;
    bool IsCsHnd() const override { return true; }
    const SnapPlane* WorkUcs() const override { return plane; }
};

// A snap object holding copies of the given polygons (all over one point list) and their
// polygon topology; the picks EdgePick and FacePick make address it while it is installed.
struct PolOfPicks {
    static PolOfPicks*& Current()
    {
        static PolOfPicks* current = nullptr;
        return current;
    }
    explicit PolOfPicks(const std::vector<const Pol*>& pols) : prev(Current())
    {
        if (!pols.empty() && pols[0]->pnts) obj.m_polys.pnts = *pols[0]->pnts;
        for (const Pol* p : pols) obj.m_polys.pols.Move(new Pol(obj.m_polys.pnts, *p), 4);
        obj.m_polys.polTopo.AllocPntPolI();
        Current() = this;
    }
    explicit PolOfPicks(const Pol& pol) : PolOfPicks(std::vector<const Pol*>{&pol}) {}
    PolOfPicks(const PolOfPicks&) = delete;
    PolOfPicks& operator=(const PolOfPicks&) = delete;
    ~PolOfPicks() { Current() = prev; }
    FakeElements elem;
    GObj obj{elem};
    PolOfPicks* prev;
};

// The pick on the installed snap object, if any.
inline WrapPick* OnSnapObj(WrapPick* w)
{
    if (PolOfPicks* c = PolOfPicks::Current()) w->m_obj = &c->obj;
    return w;
}
inline WrapPick* EdgePick(int pol, int edg) { return OnSnapObj(new WrapPick(PolPick<double>(pol, edg, -1, 0.5), {})); }
inline WrapPick* FacePick(int pol)
{
    return OnSnapObj(new WrapPick(PolPick<double>(pol, -1, -1, GeomPick<double>::kNoT), {}));
}

// The options tree for one test; the snapping options by name.
struct OptGuard {
    OptGuard() { g_opt.SetObj(new Opt()); }
    ~OptGuard() { g_opt.ResetObj(); }
    static Tag* Item(const char* name) { return g_opt->OptionTag("SnapData", name); }
    static void SetBool(const char* name, bool v) { static_cast<BoolCell*>(Item(name)->Value())->ValueM() = v; }
    static void SetInt(const char* name, int v) { *Item(name)->IntM() = v; }
    static void SetDbl(const char* name, double v) { static_cast<DistCell*>(Item(name)->Value())->ValueM() = v; }
};

inline BBox2D<double, false> ViewBox()
{
    BBox2D<double, false> b;
    b.min = V2(-1, -1);
    b.max = V2(1, 1);
    return b;
}

// An event in a view with pixel size 0.01 (snap radius 0.1 with the default 10 pixels); the
// mouse at the origin of the view plane.
struct SnapFixture : ::testing::Test {
    RecViewport vpt;
    TestEvent ev;

    void Ortho(int axis = 5)
    {
        vpt.SetOrtho(axis, 0.01, ViewBox());
        Hover(V3(0, 0, 5), V3(0, 0, -1));
    }
    void Persp()
    {
        vpt.SetPersp(V3(0, 0, 10), 0.01, ViewBox());
        Hover(V3(0, 0, 10), V3(0, 0, -1));
    }
    void Event(e_MouseEventType t, const V3& o, const V3& d)
    {
        ev.viewport = vpt.m_self;
        ev.type = t;
        ev.ray = BRay<double>(o, d);
        ev.RefreshSystem();
    }
    void Hover(const V3& o, const V3& d) { Event(MOUSE_HOVER, o, d); }
    bool Add(f_PickMask mask, const V3& p, const SSlave<Hnd>& h = {}, WrapPick* pick = nullptr)
    {
        return ev.AddSnapPnt(h, mask, pick, p, V3(0, 0, 1));
    }
};

}  // namespace snaptest
