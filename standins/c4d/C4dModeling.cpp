// The stand-in's modelling helper, the OBJ writer and the closure check.
#include "standins/c4d/C4dModeling.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>
#include <utility>

#include "standins/c4d/C4dHost.h"

// New polygons for a bound polygon object gather in m_polys and replace the object's own at
// Commit, whereas SetPoint changes the points at once. InitObject has to succeed before the other
// calls have any effect, and it drops polygons gathered earlier. Two free functions work on the
// finished object: one prints it as OBJ text, the other tests its directed edges for closure and
// sums its volume.
Modeling* Modeling::Alloc() { return new (std::nothrow) Modeling(); }

void Modeling::Free(Modeling*& m)
{
    delete m;
    m = nullptr;
}

Bool Modeling::InitObject(BaseObject* op)
{
    // The type test guards the static_cast; null or another type unbinds the helper, so later
    // calls fail.
    m_op = op && op->GetType() == Opolygon ? static_cast<PolygonObject*>(op) : nullptr;
    m_polys.clear();
    // Room for as many new polygons as the object has: a rebuild of the same size grows nothing.
    if (m_op) m_polys.reserve(std::size_t(std::max<Int32>(m_op->GetPolygonCount(), 0)));
    return m_op != nullptr;
}

Bool Modeling::Commit(BaseObject* op, Int32, BaseObject** result)
{
    // This is the only value *result gets, on success too.
    if (result) *result = nullptr;
    if (!m_op || (op && op != m_op)) return false;
    if (C4dHost* h = C4dHost::Current(); h && h->failCommit) return false;
    // The resize keeps the point count and must precede the copy, which fills the new polygon
    // array.
    if (!m_op->ResizeObject(m_op->GetPointCount(), Int32(m_polys.size()))) return false;
    std::copy(m_polys.begin(), m_polys.end(), m_op->GetPolygonW());
    return true;
}

std::string WritePolygonObjectObj(const PolygonObject& op)
{
    std::string out;
    char line[128];
    for (Int32 i = 0; i < op.GetPointCount(); ++i) {
        const Vector& p = op.GetPointR()[i];
        // 17 significant digits let a double be read back exactly.
        std::snprintf(line, sizeof line, "v %.17g %.17g %.17g\n", p.x, p.y, p.z);
        out += line;
    }
    for (Int32 j = 0; j < op.GetPolygonCount(); ++j) {
        const CPolygon& p = op.GetPolygonR()[j];
        if (p.c == p.d) std::snprintf(line, sizeof line, "f %d %d %d\n", p.a + 1, p.b + 1, p.c + 1);
        else std::snprintf(line, sizeof line, "f %d %d %d %d\n", p.a + 1, p.b + 1, p.c + 1, p.d + 1);
        out += line;
    }
    return out;
}

bool PolygonObjectClosed(const PolygonObject& op, double* volume)
{
    std::map<std::pair<Int32, Int32>, int> edges;
    double vol = 0;
    const Vector* p = op.GetPointR();
    const Int32 n = op.GetPointCount();
    for (Int32 i = 0; i < op.GetPolygonCount(); ++i) {
        const CPolygon& c = op.GetPolygonR()[i];
        const Int32 v[4] = {c.a, c.b, c.c, c.d};
        const int corners = c.c == c.d ? 3 : 4;
        for (int k = 0; k < corners; ++k)
            if (v[k] < 0 || v[k] >= n) return false;
        // Edges are directed: triangle 0 1 2 counts (0,1), (1,2) and (2,0).
        for (int k = 0; k < corners; ++k) ++edges[{v[k], v[(k + 1) % corners]}];
        for (int k = 1; k + 1 < corners; ++k) {
            const Vector &a = p[v[0]], &b = p[v[k]], &d = p[v[k + 1]];
            // Each term is the signed volume of a tetrahedron from the origin; a quad is split
            // into corners 0 1 2 and 0 2 3.
            vol += (a.x * (b.y * d.z - b.z * d.y) - a.y * (b.x * d.z - b.z * d.x) + a.z * (b.x * d.y - b.y * d.x)) / 6;
        }
    }
    // An open surface still reports its sum, but a bad index returns before this.
    if (volume) *volume = vol;
    if (edges.empty()) return false;
    for (const auto& [e, count] : edges) {
        const auto back = edges.find({e.second, e.first});
        // A neighbour with the same winding runs the shared edge backwards, so (0,1) needs exactly
        // one (1,0).
        if (count != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}
