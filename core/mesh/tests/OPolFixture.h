#pragma once
// A source mesh of flat faces and NURBS patches, the edge-surface mesh built from edge picks on it,
// and the offset stages run over all faces in their fixed order into an output mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/OPol.h"
#include "core/mesh/Polys.h"
#include "core/mesh/SMesh.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace offset_test {

using V3 = Vec3<double>;

struct OffsetMesh : ::testing::Test {
    FakeElements host;
    Polys src{host};
    Polys out{host};
    std::unique_ptr<SMesh> mesh;

    int Pnt(const V3& p) { return src.pnts.AddPoint(p, 16); }

    int Flat(std::initializer_list<int> idx, int elem, int sketch, int mat)
    {
        FSurf* s = new FSurf(src.pnts);
        DynamicArray<int> l = mesh_test::Ints(idx);
        s->AllocPolygon(l);
        s->SetElemSketchMat(elem, sketch, mat);
        src.surfs.Move(s, 4);
        return src.surfs.Count() - 1;
    }

    // An outer loop and holes.
    int FlatLoops(const std::vector<std::vector<int>>& loops, int elem, int sketch, int mat)
    {
        FSurf* s = new FSurf(src.pnts);
        Container<DynamicArray<int>> lists;
        for (const std::vector<int>& l : loops) {
            DynamicArray<int>* a = new DynamicArray<int>();
            for (int k : l) a->Add(k, 8);
            lists.Move(a, 4);
        }
        s->AllocPolygon(lists);
        s->SetElemSketchMat(elem, sketch, mat);
        src.surfs.Move(s, 4);
        return src.surfs.Count() - 1;
    }

    // idx[i][j]: the pool point of row i (along u), column j (along v).
    int Patch(std::vector<std::vector<int>> idx, int p, int q, int elem, int sketch, int mat)
    {
        NSurf* b = new NSurf(src.pnts);
        NurbsSurface<double>& s = *b->surface;
        const int R = int(idx.size()), C = int(idx[0].size());
        EXPECT_TRUE(s.Pw.Alloc(R, C));
        EXPECT_TRUE(s.pntIdx.Alloc(R, C));
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                const int k = idx[size_t(i)][size_t(j)];
                const V3 P = src.pnts.pos[k];
                s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
                s.pntIdx.rows[i][j] = k;
            }
        s.knotU.AllocDefKnot(p, KNOT_CLAMPED, R);
        s.knotV.AllocDefKnot(q, KNOT_CLAMPED, C);
        s.AllocEdgSeg();
        s.RefreshBox();
        b->SetElemSketchMat(elem, sketch, mat);
        src.surfs.Move(b, 4);
        return src.surfs.Count() - 1;
    }

    // Picks (surface, edge of loop 0, value), then the structure from them.
    void Build(std::initializer_list<std::tuple<int, int, double>> picks)
    {
        std::vector<std::tuple<int, int, int, double>> all;
        for (const std::tuple<int, int, double>& p : picks)
            all.emplace_back(std::get<0>(p), 0, std::get<1>(p), std::get<2>(p));
        BuildLoops(all);
    }
    // Picks (surface, loop, edge, value).
    void BuildLoops(const std::vector<std::tuple<int, int, int, double>>& picks)
    {
        src.surfTopo.Reset();
        src.surfTopo.AllocPntSurfI();
        src.surfTopo.AllocEdges();
        Container<HndParam> params;
        for (const std::tuple<int, int, int, double>& p : picks) {
            SurfPick<double>* pick = new SurfPick<double>(std::get<0>(p), std::get<2>(p), GeomPick<double>::kNoT);
            pick->m_ih = std::get<1>(p);
            params.Move(new HndParam(pick, std::get<3>(p)), 4);
        }
        mesh = std::make_unique<SMesh>(src);
        DynamicArray<int> used;
        mesh->AllocFromEdges(used, params);
    }

    SPol* Face(int surf) const
    {
        for (int k = 0; k < mesh->spols.Count(); ++k)
            if (mesh->spols[k]->surf == src.surfs[surf]) return mesh->spols[k];
        return nullptr;
    }
    // The corner of the surface's face whose segment joins mesh points a and b (either way: a flat
    // face whose loop reads clockwise in its own frame gets its corners reversed).
    SPnt* Corner(int surf, int a, int b) const
    {
        SPol* f = Face(surf);
        if (f == nullptr) return nullptr;
        for (int l = 0; l < f->loopPnts.Count(); ++l)
            for (int k = 0; k < f->loopPnts[l]->Count(); ++k) {
                SPnt* c = (*f->loopPnts[l])[k];
                const BaseSegment<double>* s = c->Seg();
                if (s != nullptr && (((*s)[0] == a && Last(*s) == b) || ((*s)[0] == b && Last(*s) == a))) return c;
            }
        return nullptr;
    }
    // The shared-edge record of the edge between mesh points a and b.
    ShaEdg* EdgeRecord(int a, int b) const
    {
        for (int k = 0; k < mesh->sedgs.Count(); ++k) {
            const SEdg* e = mesh->sedgs[k];
            const BaseSegment<double>& s = *e->segment;
            if (((s[0] == a && Last(s) == b) || (s[0] == b && Last(s) == a)) && e->shaEdg) return e->shaEdg.Obj();
        }
        return nullptr;
    }

    // A flat corner's offset distance (to the face's side).
    static void SetFlat(SPnt* c, double d)
    {
        ASSERT_NE(c, nullptr);
        NOffsetParam<double>* p = new NOffsetParam<double>();
        p->dist = d;
        p->orient = kOffsetKindFlat;
        c->param.MoveObj(p);
    }
    // A NURBS corner's surface parameter.
    static void SetSurfT(SPnt* c, double t)
    {
        ASSERT_NE(c, nullptr);
        NOffsetParam<double>* p = new NOffsetParam<double>();
        p->orient = kOffsetKindSurf;
        SetOffsetParamSurfT(*p, t);
        c->param.MoveObj(p);
    }

    void CreateAll(double tol)
    {
        for (int k = 0; k < mesh->spols.Count(); ++k)
            mesh->spols[k]->opol.SetObj(OPol::Create(*mesh->spols[k], true, tol));
    }
    // The stages in their order; rounding drops the flat faces' strips before the output.
    void RunStages(double tol, bool rounding, bool draw = true)
    {
        src.pnts.IniRemap();
        CreateAll(tol);
        for (int k = 0; k < mesh->spols.Count(); ++k) mesh->spols[k]->opol->CutSharedEdges(tol);
        for (int k = 0; k < mesh->sedgs.Count(); ++k)
            if (mesh->sedgs[k]->shaEdg) mesh->sedgs[k]->shaEdg->SplitToChunkAndRemapPnts(out.pnts, src.pnts, tol);
        for (int k = 0; k < mesh->spols.Count(); ++k) mesh->spols[k]->opol->Divide(out.pnts, tol);
        if (rounding)
            for (int k = 0; k < mesh->spols.Count(); ++k)
                if (OFlat* f = dynamic_cast<OFlat*>(mesh->spols[k]->opol.Obj())) f->sideFaces.Reset();
        if (draw) DrawAll();
    }
    void DrawAll()
    {
        for (int k = 0; k < mesh->spols.Count(); ++k) mesh->spols[k]->opol->DrawExclude(out);
    }

    // ---- looking at the output ----
    static int Last(const BaseSegment<double>& s) { return s[s.Count() - 1]; }
    int Find(const V3& p) const { return out.pnts.FindPntPos(p, 1e-9); }
    void ExpectAt(int i, const V3& p) const
    {
        ASSERT_GE(i, 0);
        ASSERT_LT(i, out.pnts.Count());
        EXPECT_NEAR(out.pnts.pos[i].x, p.x, 1e-12);
        EXPECT_NEAR(out.pnts.pos[i].y, p.y, 1e-12);
        EXPECT_NEAR(out.pnts.pos[i].z, p.z, 1e-12);
    }
    static std::vector<int> LoopPnts(const FSurf& f, int l)
    {
        std::vector<int> v;
        for (int k = 0; k < f.loops[l]->segs.Count(); ++k) v.push_back((*f.loops[l]->segs[k])[0]);
        return v;
    }
    // Signed area in XY of a loop of output points.
    double Area(const std::vector<int>& loop) const
    {
        double a = 0;
        for (size_t k = 0; k < loop.size(); ++k) {
            const V3 p = out.pnts.pos[loop[k]], q = out.pnts.pos[loop[(k + 1) % loop.size()]];
            a += p.x * q.y - q.x * p.y;
        }
        return a / 2;
    }
    // The output surfaces that use point i.
    int SurfsUsing(int i) const
    {
        int n = 0;
        for (int s = 0; s < out.surfs.Count(); ++s) {
            bool uses = false;
            if (const FSurf* f = dynamic_cast<const FSurf*>(out.surfs[s])) {
                for (int l = 0; l < f->loops.Count(); ++l)
                    for (int k : LoopPnts(*f, l)) uses |= k == i;
            } else if (const NSurf* b = dynamic_cast<const NSurf*>(out.surfs[s])) {
                const GridArray<int>& g = b->surface->pntIdx;
                for (int r = 0; r < g.nRows; ++r)
                    for (int c = 0; c < g.nCols; ++c) uses |= g.rows[r][c] == i;
            }
            n += uses ? 1 : 0;
        }
        return n;
    }
    // No NaN or infinity anywhere in the output.
    void ExpectFinite() const
    {
        for (int k = 0; k < out.pnts.Count(); ++k) {
            const V3& p = out.pnts.pos[k];
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << k;
        }
        for (int s = 0; s < out.surfs.Count(); ++s) EXPECT_FALSE(out.surfs[s]->IsNaN()) << s;
    }
    // Every output point stands at a place of its own.
    void ExpectUniquePoints() const
    {
        for (int a = 0; a < out.pnts.Count(); ++a)
            for (int b = a + 1; b < out.pnts.Count(); ++b) {
                const V3 d = out.pnts.pos[a] - out.pnts.pos[b];
                EXPECT_FALSE(std::fabs(d.x) < 1e-9 && std::fabs(d.y) < 1e-9 && std::fabs(d.z) < 1e-9) << a << " " << b;
            }
    }
};

}  // namespace offset_test
