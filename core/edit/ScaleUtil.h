// The scale utility's work on one object: the vector tool's pivot is the centre, its "Scale" the
// factor and the option "ScaleType" the kind (0 along the tool's X axis, 1 in its XY plane, 2 in
// space). Node mode moves the node's origin as a scaled point and keeps its axes; Mesh mode
// scales the points of the mesh in the node's coordinates.
#pragma once

#include "core/foundation/CSys.h"

class Polys;
class Util;
class VectorTool;
class Wrap;

// A factor of smaller magnitude would collapse the mesh onto the pivot: the mesh stays as it was.
constexpr double kScaleUtilMinFactor = 1e-10;

// The origin o scaled by s about p along the axes of tool: type 0 scales the part of o - p along
// X (none when X is the zero vector), type 1 the parts along X and Y, type 2 those along X and Y
// by s and along Z by |s|; any other type leaves o.
Vec3<double> ScaleUtilNodeOrigin(const Vec3<double>& o, const CSys<double>& tool, const Vec3<double>& p, double s,
                                 int type);

// The mesh's polygons and NURBS leave its host elements, every point scaled about sys's origin
// along its axes (Polys::ScaleLast), and the mesh written back as new elements. A scale along one
// axis by a negative factor mirrors the mesh, so its polygons are reversed with their UVs and keep
// facing out (in the plane and in space the orientation holds). False, nothing removed or
// changed, when |s| is below kScaleUtilMinFactor or not a number.
bool ScaleUtilMesh(Polys& mesh, const CSys<double>& sys, double s, int type);

// The mesh step on wrap: false, nothing begun, unless its kind is 2 or 4. Otherwise the mesh edit
// begins, in Mesh mode (meshMode) ScaleUtilMesh runs about the world system sys expressed in the
// node's coordinates, the edit ends; true.
bool ScaleUtilEditMesh(Wrap& wrap, const CSys<double>& sys, double s, int type, bool meshMode);

// The utility's work on one wrap, reading util's "UtilMode" and the option "ScaleType" afresh at
// every decision: nothing without the tool's direction and pivot handles or its system; the mesh
// step about the tool's system placed at the pivot (Mesh mode on a wrap without an editable mesh
// reports it); then the node system set again, in Node mode with its origin scaled.
void ScaleUtilModify(Util& util, const VectorTool& tool, Wrap& wrap);
