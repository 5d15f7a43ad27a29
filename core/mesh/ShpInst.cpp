// ShpInst: the world box of a shape instance and its move to world coordinates.

#include "core/mesh/ShpInst.h"

#include "core/foundation/StaticArray.h"

void ShpInst::RefreshBoxWorld()
{
    StaticArray<Vec3<double>, 8> corners;
    for (int k = 0; k < 8; ++k)
        corners[k] = Vec3<double>((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                                  (k & 4) ? box.max.z : box.min.z);
    cs.CalcBoxCsToWorld(boxWorld, corners);
}

void ShpInst::TransfCStoWorld(const CSys<double>& src)
{
    src.CalcCSysCsToWorld(cs);
    src.CalcPntsCsToWorld(pnts.pos);
    RefreshBoxWorld();
}
