// The primitive builder: a geometry object that builders (the cut utilities, the primitives of the
// objects and the library, the classic tools) fill with a shape and then write into the host, as it
// stands or combined with a target object's volumes (Draw). It is never a scene object of its own:
// it answers no mouse, has no system of its own, links nowhere and is not registered.
//
// The flat flag says the shape is an outline (a depth below 1e-5): Draw then sweeps the outline
// through the target's volumes instead of using the builder's polygons as the boolean operand.
//
// The generators (PrimBox.cpp, PrimSphere.cpp, PrimCylinder.cpp, PrimArcSection.cpp) only add to
// the mesh, in the builder's own system: standing on the XY plane at the origin, rising along +Z.
// Box, sphere and arc section number their points from 0, so the caller resets the geometry first.
// As polygons every face turns outward by the right-hand rule (a flat shape faces +Z); as NURBS
// the patches face outward. Colour -1 means none; a null UV map name makes map "1".
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/GObj.h"

struct st_UV_OPTIONS;

class _PrimObj : public GObj {
    KALDO_CELL_KEYS(_PrimObj, GObj)
public:
    // The angle (radians) under which Draw's reduction merges coplanar polygons.
    static constexpr double kDrawMergeAngle = 0.001;

    explicit _PrimObj(Elements& elem) : GObj(elem) {}

    int Mouse(Scene&) override { return 0; }
    bool CalcObjCSys(CSys<double>&) override { return false; }
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return false; }
    bool IsLinkMe() const override { return false; }
    bool SyncPlatfCSys(const CSys<double>&, e_SyncNodeCSys) override { return false; }

    using GObj::Draw;
    // Writes the builder into the host: without boolean (or in mode 0) into its own elements, every
    // point anew; otherwise its boolean with target's volumes (built before) into target's
    // elements, the operand swept from the curves and polygons when the flat flag is set (mode 1
    // with slicePolyLine slices target along the curves), reduced at kDrawMergeAngle without
    // surfaces when reduce is not 0. freezeErr is the curves' freeze tolerance. No target, or one
    // without volumes, writes and removes nothing.
    void Draw(bool boolean, e_RTBOOL mode, double freezeErr, int reduce, GObj* target, const CSys<double>& ucs,
              bool slicePolyLine, double tol, st_UV_OPTIONS* uv)
    {
        WriteMerged(boolean ? mode : RTBOOL_OFF, m_flat, freezeErr, reduce, target, ucs, slicePolyLine, tol, uv,
                    kDrawMergeAngle);
    }

    // type: 0 polygons, 1 NURBS, other values build nothing. prim 0 box, 1 pyramid; 2 and 3
    // build nothing. Nothing either for a width or height of exactly 0.
    void AllocBox(int type, int prim, double width, double height, double depth, int colour, const char* name,
                  st_UV_OPTIONS& uv);
    void AllocBoxPolys(int prim, double width, double height, double depth, int colour, const char* name,
                       st_UV_OPTIONS& uv);
    void AllocBoxNurbs(int prim, double width, double height, double depth, int colour);

    // prim 0 cylinder, 1 cone, 2 tube (offset o from the circle); mode 3 is elliptic with radius b
    // (null builds nothing), modes 0 to 2 take radius a alone. 4 x sides ring points. Nothing for
    // a below 9.999999747378752e-06.
    void AllocCylinder(int type, int prim, int mode, double a, const double* b, double h, double o, int sides,
                       int colour, const char* name, st_UV_OPTIONS& uv);
    void AllocCylinderPolys(int prim, int mode, double a, const double* b, double h, double o, int sides,
                            const char* name, st_UV_OPTIONS& uv);
    void AllocCylinderNurbs(int prim, int mode, double a, const double* b, double h, double o);

    // Radii as the circle tool's mode gives them, radius z 0 taking the second; segs per quarter
    // turn (below 1 build nothing). Clears the flat flag.
    void AllocSphere(int type, int mode, double a, const double* b, double z, int segs, int colour, const char* name,
                     st_UV_OPTIONS& uv);
    void AllocSpherePolys(int mode, double a, const double* b, double z, int segs, const char* name, st_UV_OPTIONS& uv);
    void AllocSphereNurbs(int mode, double a, const double* b, double z);

    // The ring sector from the +X axis through angle (radians) between radius r and r + width, or
    // the pie slice for a width of exactly 0, raised by depth; sides segments per started quarter
    // turn. A full turn (within 1e-10) closes on its first points, without start and end faces.
    void AllocArcSection(int type, double r, double angle, double width, double depth, int sides, int colour,
                         const char* name, st_UV_OPTIONS& uv);
    void AllocArcSectionPolys(double r, double angle, double width, double depth, int sides, const char* name,
                              st_UV_OPTIONS& uv);
    void AllocArcSectionNurbs(double r, double angle, double width, double depth, int sides);

    // The pipe sweep with the caller's threshold (type 0 polygons, 1 NURBS, others nothing): a width
    // below 9.999999747378752e-06 or fewer than 2 points build nothing and leave the colours;
    // otherwise the flat flag is cleared and every polygon and surface gets colour.
    void AllocPipe(int type, int shape, double width, int sides, int rail, int railDiv,
                   VectorArray<Vec3<double>, double>& points, DynamicArray<double>& values, const Vec3<double>& up,
                   bool closed, int colour, const char* name, st_UV_OPTIONS& uv, double thresh);
    void AllocPipePolys(int shape, double width, int sides, int rail, int railDiv,
                        VectorArray<Vec3<double>, double>& points, DynamicArray<double>& values, bool closed,
                        const char* name, st_UV_OPTIONS& uv, double thresh);
    void AllocPipeNurbs(int shape, double width, int rail, int railDiv, VectorArray<Vec3<double>, double>& points,
                        DynamicArray<double>& values, const Vec3<double>& up, bool closed, double thresh);

    // Also the extrude-to-fit flag of Draw.
    bool m_flat = false;
};
