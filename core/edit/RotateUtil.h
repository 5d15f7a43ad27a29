// The rotate utility's work on one object: turns anticlockwise, seen from the positive side of the
// angle tool's Z axis, about that axis through the tool's origin. Node mode turns the node's
// system, Mesh mode the points of the mesh (in the node's coordinates), in place or as copies.
#pragma once

#include "core/foundation/CSys.h"

class AngleTool;
class Polys;
class Scene;
class Util;
class Wrap;

// The node system cs turned by angle about the Z axis of tool.
CSys<double> RotateUtilNodeCSys(const CSys<double>& cs, const CSys<double>& tool, double angle);

// With copies above 0 the mesh written that many times as new elements, the k-th time turned by k
// times angle about tool's Z axis (in the mesh's coordinates), the polygons staying; with copies 0
// the polygons and NURBS leave the host elements and the mesh is written back turned once.
void RotateUtilMesh(Polys& mesh, const CSys<double>& tool, double angle, int copies);

// The mesh step on wrap: false, nothing begun, unless its kind is 2 or 4. Otherwise the mesh edit
// begins, in Mesh mode (meshMode) RotateUtilMesh runs with tool expressed in the node's
// coordinates, the edit ends; true.
bool RotateUtilEditMesh(Wrap& wrap, const CSys<double>& tool, double angle, int copies, bool meshMode);

// The utility's work on one wrap (index its selection position, -1 the wrap under the work UCS,
// which has no clones), reading util's "UtilMode" and the option "ModifySegFull" afresh at every
// decision: nothing without the tool's system. The angle is the tool's "Angle", with cloning in
// "Full" spacing divided by "Count". With cloning on the mesh gains "Count" turned copies (Mesh
// mode) or the wrap keeps "Count" clones, clone j turned by j + 1 angles (Node mode); off, the
// mesh or the node is turned once and the clones go. Mesh mode on a wrap without an editable mesh
// reports it.
void RotateUtilModify(Util& util, const AngleTool& tool, Wrap& wrap, int index, Scene& scene);
