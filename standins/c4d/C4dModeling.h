// The stand-in host's modelling helper, an OBJ writer of polygon objects and their closure check. Our own: names as the
// plug-in calls them, layouts ours.
#pragma once

#include <string>
#include <vector>

#include "standins/c4d/C4dDocument.h"

// Points and n-gons put into a polygon object, applied at Commit. Only polygons of 3 or 4 corners
// are kept (a triangle as c = d); the polygon object keeps its allocated counts until Commit, which
// sets the polygon count to the polygons made.
class C4D_API Modeling {
public:
    static Modeling* Alloc();
    static void Free(Modeling*& m);
    // Binds op (a polygon object); false otherwise.
    Bool InitObject(BaseObject* op);
    // Sets point i of the bound object; false outside its points.
    Bool SetPoint(BaseObject* op, Int32 i, const Vector& p)
    {
        if (!m_op || op != m_op || i < 0 || i >= m_op->GetPointCount()) return false;
        m_op->GetPointW()[i] = p;
        return true;
    }
    // A new polygon of count corners; its index among those made, or -1 (not 3 or 4 corners, or an
    // index outside the points).
    Int32 CreateNgon(BaseObject* op, const Int32* corners, Int32 count, Int32)
    {
        if (!m_op || op != m_op || !corners || (count != 3 && count != 4)) return -1;
        for (Int32 k = 0; k < count; ++k)
            if (corners[k] < 0 || corners[k] >= m_op->GetPointCount()) return -1;
        m_polys.push_back(CPolygon{corners[0], corners[1], corners[2], count == 4 ? corners[3] : corners[2]});
        return Int32(m_polys.size()) - 1;
    }
    // The polygons made become the bound object's (op null: the bound one); false, nothing changed,
    // while the current host's failCommit is set.
    Bool Commit(BaseObject* op = nullptr, Int32 flags = 0, BaseObject** result = nullptr);

private:
    Modeling() = default;
    PolygonObject* m_op = nullptr;
    std::vector<CPolygon> m_polys;
};

// A polygon object as Wavefront OBJ text in host coordinates: "v x y z" per point, then "f" with
// 1-based indices a b c (d), a triangle (c = d) with three.
C4D_API std::string WritePolygonObjectObj(const PolygonObject& op);

// Every edge of the polygons met exactly once each way (a closed, consistently wound surface; false
// without polygons or with an index outside the points); volume (when not null) gets the signed
// volume in host coordinates.
C4D_API bool PolygonObjectClosed(const PolygonObject& op, double* volume);
