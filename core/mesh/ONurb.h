#pragma once
// The offset polygon of a NURBS face (a four-sided patch): the cut parameters along the patch's
// edges (its own offsets and those its shared edges collected) split the patch exactly into a grid
// of sub-patches, which are fitted to the chunks of the shared edges, joined to each other and
// handed to the output mesh as NURBS bodies. At a rounded corner the corner piece can give way to a
// closed boundary curve.

#include "core/foundation/GridArray.h"
#include "core/foundation/SObject.h"
#include "core/foundation/SPointer.h"
#include "core/mesh/OPol.h"
#include "core/mesh/surfaces/NCutSurface.h"

class ONurb final : public OPol {
public:
    // The trimmed patch of the face's surface body.
    SPointer<NCutSurface<double>> cutSurf;
    // The sub-patches: item (i, j) between u boundaries i, i + 1 and v boundaries j, j + 1, the
    // boundaries being the surface's ends and the sorted cuts; an item may be empty.
    GridArray<SObject<NurbsSurface<double>>> divNSur;

    // Files the cuts of the corners' offset parameters.
    ONurb(SPol& face, double tol);
    ~ONurb() override = default;

    void CutSharedEdges(double tol) override;
    void Divide(Points<double>& out, double tol) override;
    // Replaces the corner piece at source point pnt by the closed curve of the rounding segment and
    // the piece's two far edges, appended to curves; false when the corner cannot be matched.
    bool RoundCorner(Container<NurbsCurve<double>>& curves, int pnt, const BaseSegment<double>& seg) override;
    void DrawExclude(Polys& out) override;

    // Fits the pieces along each edge to the shared edge's chunks and joins neighbouring pieces.
    void ConnectDivNSur();

private:
    NurbsSurface<double>* Surface() const;
    SPnt* Corner(int k) const;
    int CornerCount() const;
};
