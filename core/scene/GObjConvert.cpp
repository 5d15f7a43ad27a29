// The geometry object's conversions: mesh edges to curves, polylines and curve groups to polygons,
// curve groups and closed curves to flat faces. They work on the containers they are given.
#include "core/scene/GObj.h"

void GObj::CONVERT_Polys_Curs(Curs& out, Polys& mesh) { mesh.ExportEdgCurs(out); }

int GObj::CONVERT_PolyLines_Polys(Polys& out, Curs& curs, double tol, DynamicArray<int>* ids)
{
    return out.AddPolyLines(curs, tol, ids);
}

void GObj::CONVERT_Groups_Polys(Polys& out, CGroups& groups, double freezeErr, bool deleteInside,
                                const Vec3<double>& dir, double tol, DynamicArray<int>* ids)
{
    out.AddGroupsPolys(groups, freezeErr, deleteInside, dir, tol, ids);
}

void GObj::CONVERT_Groups_Nurbs(Polys& out, CGroups& groups, bool deleteInside, const Vec3<double>& dir, double tol)
{
    out.AddGroupsNurbs(groups, deleteInside, dir, tol);
}

int GObj::CONVERT_Curs_Nurbs(Polys& out, Curs& curs, double) { return out.AddCursNurbs(curs); }
