// The boundary edge that patching and lofting of NURBS surfaces works with: one side of a surface to
// be built, taken from a curve, a surface edge or a polygon edge. It owns the result segment that the
// surface builders fill with the surface's own edge.
#pragma once

#include "core/curves/BaseSegment.h"
#include "core/foundation/Container.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VectorArray.h"

struct RefPolSurfI;

class BEdge {
public:
    SObject<BaseSegment<double>> seg;  // result segment

    BEdge() = default;
    BEdge(const BEdge&) = delete;
    BEdge& operator=(const BEdge&) = delete;
    virtual ~BEdge() = default;

    // Edge point at parameter t of the edge segment and the outward direction across the edge.
    virtual void CalculateEdgOutRay(BRay<double>& ray, double t) const = 0;
    // Gives seg the pool points of the old edge where they coincide.
    virtual void RemapNewSegOldPnt(BaseSegment<double>& seg, Points<double>& pnts) = 0;
    virtual void RefinePolSurf(Container<BEdge>& edges, RefPolSurfI& ref) = 0;
    virtual bool IsCurEdge() const { return false; }
    virtual bool IsRevPick() const = 0;
    virtual const BaseSegment<double>& EdgSeg() const = 0;
    virtual BaseSegment<double>& EdgSegM() = 0;

    // One cross-boundary derivative per control point of sec: the outward direction at the matching
    // edge parameter times the distance to opposite there, all scaled so that the distance at sec's
    // middle parameter becomes len. d's previous contents are replaced.
    void CalculateD(VectorArray<Vec3<double>, double>& d, const BaseSegment<double>& sec,
                    const BaseSegment<double>& opposite, double len) const;
};
