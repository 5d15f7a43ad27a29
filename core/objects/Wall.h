// The wall geometry builder: a wall's base path becomes its polygons. The path and its sideways
// offset by the wall's width make an outline (its ends mitred along given directions), which is
// filled, extruded by the height with UVs, and whose two long faces take their own surfaces.
//
// A builder (_PrimObj), not a scene object: the caller hands it the drawn path, the options and the
// UV settings, then writes the mesh. The flat flag says the height was below 9.999999747378752e-06.
#pragma once

#include "core/edit/PrimObj.h"
#include "core/foundation/CSys.h"

struct st_UV_OPTIONS;

class Wall : public _PrimObj {
public:
    // The ids the outline's lines hand on to their points: the left face, the right face.
    static constexpr int kLeftId = 8;
    static constexpr int kRightId = 2;

    explicit Wall(Elements& elem) : _PrimObj(elem) {}

    // Builds into the mesh, which the caller has emptied. side as ec_LRC: 0 the wall left of the
    // path, 1 right, 2 centred on it (left and right of the path as it runs, seen from frame's
    // Z). A path whose last point repeats its first
    // is a closed ring. ends: the directions of the start and end cuts (any count but 2: square
    // ends). height 0 gives the filled outline. Surfaces, when named, are registered (left red,
    // right green) and given to the long faces: the left one to the faces of the line with
    // kLeftId, the right one to those of kRightId; the other faces keep theirs. With uv active
    // before an extrusion the map mapName ("1" when null) is added. Consecutive path points
    // within tol of each other on every axis count once; fewer than two left build nothing. An
    // extruded result that is not a closed solid is refused: the mesh emptied, one line logged.
    // True when something was built.
    bool AllocWallUV(const VectorArray<Vec3<double>, double>& path, const VectorArray<Vec3<double>, double>& ends,
                     int side, double width, double height, int sketchColour, const char* leftSurface,
                     const char* rightSurface, const CSys<double>& frame, double tol, const char* mapName,
                     st_UV_OPTIONS& uv);

    // The projection axis of a direction: its component of largest magnitude, ties going to z and,
    // between x and y, to y (0 x, 1 y, 2 z).
    static int ProjectionAxis(const Vec3<double>& z);
};
