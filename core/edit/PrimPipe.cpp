// _PrimObj's pipe: the pipe sweep run on the builder's mesh with the caller's threshold.
#include "core/edit/PipeSweep.h"
#include "core/edit/PrimObj.h"

#include "core/options/Options.h"

// Screens the input, lets the form named by type add its geometry to m_polys, then colours the
// result in one place; that is why both forms hand the sweep colour -1.
void _PrimObj::AllocPipe(int type, int shape, double width, int sides, int rail, int railDiv,
                         VectorArray<Vec3<double>, double>& points, DynamicArray<double>& values,
                         const Vec3<double>& up, bool closed, int colour, const char* name, st_UV_OPTIONS& uv,
                         double thresh)
{
    // Written as a negated >= so that a NaN width is rejected too. It stands before the first
    // write, so a refused call leaves the flat flag as it was.
    if (!(width >= PipeSweep::kMinWidth) || points.m_count < 2) return;
    m_flat = false;
    if (type == POLYS_TYPE_POLYS)
        AllocPipePolys(shape, width, sides, rail, railDiv, points, values, closed, name, uv, thresh);
    else if (type == POLYS_TYPE_NURBS) AllocPipeNurbs(shape, width, rail, railDiv, points, values, up, closed, thresh);
    m_polys.SetSketchColor(colour);
}

void _PrimObj::AllocPipePolys(int shape, double width, int sides, int rail, int railDiv,
                              VectorArray<Vec3<double>, double>& points, DynamicArray<double>& values, bool closed,
                              const char* name, st_UV_OPTIONS& uv, double thresh)
{
    // This form takes no up vector from its caller, so the sweep gets a fixed +Z.
    PipeSweep::AllocPipe(m_polys, POLYS_TYPE_POLYS, shape, width, sides, rail, railDiv, points, values,
                         Vec3<double>(0, 0, 1), closed, -1, name, uv, thresh);
}

void _PrimObj::AllocPipeNurbs(int shape, double width, int rail, int railDiv, VectorArray<Vec3<double>, double>& points,
                              DynamicArray<double>& values, const Vec3<double>& up, bool closed, double thresh)
{
    st_UV_OPTIONS uv;
    // Sides 0, the null name and the default options only fill parameters that this form does not
    // take from its caller.
    PipeSweep::AllocPipe(m_polys, POLYS_TYPE_NURBS, shape, width, 0, rail, railDiv, points, values, up, closed, -1,
                         nullptr, uv, thresh);
}
