// A NURBS surface with cuts filed on its edges, one list per parameter direction, and its division
// into the pieces between the cuts.
#pragma once

#include "core/curves/NurbsSurface.h"
#include "core/curves/UniCut.h"
#include "core/foundation/Container.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/Points.h"
#include "core/foundation/SObject.h"

template <class T>
class NCutSurface {
public:
    NurbsSurface<T>* surface;    // not owned
    Container<UniCut<T>> cutsU;  // cuts on edges 0 and 2: u parameters
    Container<UniCut<T>> cutsV;  // cuts on edges 1 and 3: v parameters

    explicit NCutSurface(NurbsSurface<T>& s) : surface(&s) {}
    NCutSurface(const NCutSurface&) = delete;
    NCutSurface& operator=(const NCutSurface&) = delete;
    virtual ~NCutSurface() = default;

    // Takes the cut (its value given along the edge) and files it, or destroys it: refused within
    // 1e-10 of a corner, on an edge other than 0 to 3, and within tolerance of a cut already filed.
    bool MoveEdgSegUCutUnique(UniCut<T>* cut, int edge, T tolerance);
    // A new cut equal to cut i of the edge's list, its value given along the edge; null for an edge or
    // cut that is not there.
    UniCut<T>* ExportEdgUCut(int edge, int i) const;
    // The pieces between the cuts on pool points: item (i, j) between the u boundaries i, i + 1 and the
    // v boundaries j, j + 1. The grid is sized from the pieces the refined knots give (a full-multiplicity
    // knot of the surface divides too), so items may stay empty only when a refinement fails.
    void Divide(Points<T>& points, GridArray<SObject<NurbsSurface<T>>>& grid) const;
};
