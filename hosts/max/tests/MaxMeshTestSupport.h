// Small host meshes and materials for the elements' tests and fuzz seeds.
#pragma once

#include "standins/max/MaxMesh.h"
#include "standins/max/MaxMtl.h"

#include <cmath>
#include <initializer_list>

namespace max_mesh_test {

// The volume a mesh's triangles enclose (unsigned), from its float vertices in double.
inline double VolumeOf(const Mesh& mesh)
{
    double v = 0;
    for (int i = 0; i < mesh.getNumFaces(); ++i) {
        const Face& f = mesh.face(i);
        const Point3 &a = mesh.getVert(int(f.v[0])), &b = mesh.getVert(int(f.v[1])), &c = mesh.getVert(int(f.v[2]));
        v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
              double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
              double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
             6;
    }
    return std::fabs(v);
}

// A mesh of n triangles over 3n vertices (vertex k at (k, k % 2, 0)); face i uses 3i .. 3i + 2,
// all edges visible, material id = i.
inline Mesh Triangles(int n)
{
    Mesh m;
    m.setNumVerts(3 * n);
    for (int k = 0; k < 3 * n; ++k) m.setVert(k, float(k), float(k % 2), 0.f);
    m.setNumFaces(n);
    for (int i = 0; i < n; ++i) {
        m.face(i).setVerts(3ul * i, 3ul * i + 1, 3ul * i + 2);
        m.face(i).setEdgeVisFlags(1, 1, 1);
        m.face(i).setMatID(MtlID(i));
    }
    return m;
}

// Channel c on: one map vertex per mesh vertex ((k / 10, c / 10)), map faces as the faces.
inline void AddChannel(Mesh& m, int c)
{
    if (c >= m.getNumMaps()) m.setNumMaps(c + 1, true);
    m.setMapSupport(c, true);
    m.setNumMapVerts(c, m.getNumVerts());
    m.setNumMapFaces(c, m.getNumFaces());
    for (int k = 0; k < m.getNumVerts(); ++k) m.mapVerts(c)[k] = Point3(float(k) / 10, float(c) / 10, 0);
    for (int i = 0; i < m.getNumFaces(); ++i)
        m.mapFaces(c)[i].setTVerts(m.face(i).v[0], m.face(i).v[1], m.face(i).v[2]);
}

inline StdMat* NamedStd(const wchar_t* name, Color c)
{
    StdMat* s = NewDefaultStdMat();
    s->SetName(name);
    s->SetDiffuse(c, 0);
    return s;
}

inline MultiMtl* Multi(const wchar_t* name, std::initializer_list<Mtl*> subs)
{
    MultiMtl* m = NewDefaultMultiMtl();
    m->SetName(name);
    m->SetNumSubMtls(int(subs.size()));
    int k = 0;
    for (Mtl* s : subs) {
        m->SetSubMtlAndName(k, s, s ? s->GetName() : WStr());
        ++k;
    }
    return m;
}

}  // namespace max_mesh_test
