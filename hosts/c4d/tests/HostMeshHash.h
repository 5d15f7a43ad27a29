// Seeded host meshes read into C4dElements and built back, hashed (FNV-1a over the built objects'
// points, polygons, hidden edges and UVW entries): the host mesh test and benchmark hold it fixed
// while the read and the build are sped up.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "hosts/c4d/C4dElements.h"

namespace host_mesh_hash {

// A grid of rows x cols quads over points (c, r, 0 or 0.25), with two full UVW tags.
inline PolygonObject* GridMesh(int rows, int cols)
{
    const int P = (rows + 1) * (cols + 1), Q = rows * cols;
    PolygonObject* mesh = PolygonObject::Alloc(P, Q);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            mesh->GetPointW()[r * (cols + 1) + c] = Vector{double(c), double(r), 0.25 * ((r + c) & 1)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Int32 a = r * (cols + 1) + c;
            mesh->GetPolygonW()[r * cols + c] = CPolygon{a, a + 1, a + cols + 2, a + cols + 1};
        }
    for (const char* name : {"first", "second"}) {
        BaseTag* t = UVWTag::Alloc(Q);
        t->SetName(String(name));
        for (int j = 0; j < Q; ++j) t->SetSlow(j, UVWStruct{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        mesh->InsertTag(t);
    }
    return mesh;
}

// The grid's quads (of GridMesh(rows, cols)) as triangle pairs joined by a hidden diagonal, corners
// jittered from the seed; a strip (one row) also hides the side towards the next pair: one element.
// The grid is freed; the new mesh has no UVW tags.
inline PolygonObject* SplitIntoTriangles(PolygonObject* m, int rows, int cols, unsigned long long& seed)
{
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return double(seed >> 11) / 9007199254740992.0;
    };
    const int Q = rows * cols;
    PolygonObject* tri = PolygonObject::Alloc(m->GetPointCount(), 2 * Q);
    for (Int32 i = 0; i < m->GetPointCount(); ++i) {
        const Vector p = m->GetPointR()[i];
        // One draw per statement: the order is fixed whatever the compiler.
        const double dx = 0.2 * next();
        const double dy = 0.2 * next();
        tri->GetPointW()[i] = Vector{p.x + dx, p.y + dy, p.z};
    }
    BaseSelect hidden;
    for (int j = 0; j < Q; ++j) {
        const CPolygon q = m->GetPolygonR()[j];
        tri->GetPolygonW()[2 * j] = CPolygon{q.a, q.b, q.c, q.c};
        tri->GetPolygonW()[2 * j + 1] = CPolygon{q.a, q.c, q.d, q.d};
        hidden.Select(4 * (2 * j) + 2);                              // c-a of the first
        hidden.Select(4 * (2 * j + 1) + 0);                          // a-c of the second
        if (rows == 1 && j + 1 < Q) hidden.Select(4 * (2 * j) + 1);  // b-c: towards the next pair
    }
    Neighbor nb;
    if (nb.Init(tri->GetPointCount(), tri->GetPolygonR(), 2 * Q))
        tri->SetSelectedEdges(nb, hidden, EDGESELECTIONTYPE_HIDDEN);
    BaseObject* old = m;
    BaseObject::Free(old);
    return tri;
}

inline unsigned long long AddBytes(unsigned long long h, const void* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    return h;
}

// Everything a build makes: points, polygons, hidden edges, UVW entries.
inline unsigned long long AddBuilt(unsigned long long h, const PolygonObject& op)
{
    h = AddBytes(h, op.GetPointR(), sizeof(Vector) * std::size_t(op.GetPointCount()));
    h = AddBytes(h, op.GetPolygonR(), sizeof(CPolygon) * std::size_t(op.GetPolygonCount()));
    for (Int32 j : const_cast<PolygonObject&>(op).EdgeSelection(EDGESELECTIONTYPE_HIDDEN).Items())
        h = AddBytes(h, &j, 4);
    for (BaseTag* t = op.GetFirstTag(); t; t = t->GetNext())
        for (Int32 j = 0; t->GetType() == Tuvw && j < t->GetDataCount(); ++j) {
            const UVWStruct u = t->GetSlow(j);
            h = AddBytes(h, &u, sizeof u);
        }
    return h;
}

// Reads mesh into e and builds it; the built object, checked (aborts when refused).
inline const PolygonObject* Build(BaseDocument* doc, Wrap& wrap, PolygonObject* mesh, C4dElements& e)
{
    e.AddMeshC4d(doc, mesh, mesh);
    e.BuildBegin(wrap);
    e.BuildEnd();
    if (!e.Built() || !C4dElements::CheckBuilt(e, nullptr)) std::abort();
    return e.Built();
}

// The built objects of seeded inputs: a 60 x 70 quad grid, its triangle pairs, a strip of 20,000
// triangles as one element.
inline unsigned long long SeededBuildsHash(BaseDocument* doc, Wrap& wrap)
{
    unsigned long long h = 1469598103934665603ull, seed = 7;
    for (int kind = 0; kind < 3; ++kind) {
        const int rows = kind == 2 ? 1 : 60, cols = kind == 2 ? 10000 : 70;
        PolygonObject* mesh = GridMesh(rows, cols);
        if (kind > 0) mesh = SplitIntoTriangles(mesh, rows, cols, seed);
        {
            C4dElements e;
            h = AddBuilt(h, *Build(doc, wrap, mesh, e));
        }
        BaseObject* m = mesh;
        BaseObject::Free(m);
    }
    return h;
}

}  // namespace host_mesh_hash
