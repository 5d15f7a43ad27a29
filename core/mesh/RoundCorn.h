#pragma once
// Corner patches: where rounded edges meet at a mesh vertex, the gap between their cross-sections
// is filled with one patch (or a flat face when every cross-section is straight), two end patches
// are welded, or a single rounded edge's end is closed by the neighbouring face or a flat cap. One
// object serves the vertex; every corner there holds a slave handle to it.

#include "core/curves/NurbsCurve.h"
#include "core/curves/NurbsSurface.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Points.h"
#include "core/foundation/SMasterSlave.h"
#include "core/mesh/SMesh.h"

class Polys;
class RoundEdg;

class RoundCorn : public SHandleObj {
    SMaster<RoundCorn> m_self;  // first: it outlives the members

public:
    SPnt* corner;
    Container<NurbsSurface<double>> patches;  // at most one
    Container<NurbsCurve<double>> flatFaces;  // flat corner faces and end caps, closed outlines

    // Builds the corner at corner's vertex on points and registers with the corners there. The
    // tolerance and count are not used.
    RoundCorn(Points<double>& points, SPnt& corner, double tolerance, int count);
    RoundCorn(const RoundCorn&) = delete;
    RoundCorn& operator=(const RoundCorn&) = delete;
    ~RoundCorn() override;

    bool IsThisSM() const override { return true; }
    const SMaster<RoundCorn>* ThisSMC() const override { return &m_self; }
    const SSlave<RoundCorn>* ThisSLC() const override { return &m_self; }
    SMaster<RoundCorn>* ThisSM() override { return &m_self; }
    SSlave<RoundCorn>* ThisSL() override { return &m_self; }

    // Closes the end of a rounded edge with the cross-section and two lines to the vertex, facing
    // along the edge; the cap's index in flatFaces, -1 when none was made.
    int PatchEdgEnd(Points<double>& points, const RoundEdg& edge, const SPnt& at);
    // Moves the patches and flat faces into out's surfaces.
    void Draw(Polys& out);
};

// In a cyclic array, the first index s with flags[s] == value, the entry before s different, and
// the n - 1 entries after s equal to value too; -1 when none (or the array is shorter than n).
int ArrayFindItemsSequenceLoop(const DynamicArray<bool>& flags, const bool& value, int n);
