// The mirror utility's work on one object: the plane holds the line the vector tool draws from
// its pivot P to its direction handle E and the tool's Z axis, so it stands upright on the work
// plane. Node mode reflects the node's system, Mesh mode the points of the mesh (in the node's
// coordinates), either in place or as one mirrored copy.
#pragma once

#include "core/foundation/CSys.h"

class Polys;
class Scene;
class Util;
class VectorTool;
class Wrap;

// A plane normal (Z x u) of at most this length is none: P and E coincide, or the line runs along
// Z. Polys::Mirror would still reverse every polygon in place, so such a wrap is left alone.
constexpr double kMirrorUtilMinNormal = 1e-10;

// The tool's system, P and E give a mirror plane: u, the unit vector from p to e, exists and
// |Z x u| is above kMirrorUtilMinNormal.
bool MirrorUtilHasPlane(const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e);

// The mesh mirrored across the plane of tool, p and e (in the mesh's coordinates) and written as
// new elements, the images reversed so that they face out: with keep beside the polygons, without
// it in their place (the polygons and NURBS leave the host elements first).
void MirrorUtilMesh(Polys& mesh, const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e, bool keep);

// The mesh step on wrap: false, nothing begun, unless its kind is 2 or 4. Otherwise the mesh edit
// begins, in Mesh mode (meshMode) MirrorUtilMesh runs with tool, p and e (world coordinates)
// expressed in the node's, the edit ends; true.
bool MirrorUtilEditMesh(Wrap& wrap, const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e, bool keep,
                        bool meshMode);

// The utility's work on one wrap (index its selection position, -1 the wrap under the work UCS,
// which has no clones), reading util's "UtilMode" and the option "MirrorClone" afresh at every
// decision: nothing without the tool's pivot and direction handles, its system or a plane
// (MirrorUtilHasPlane). With "MirrorClone" on the mesh gains its images (Mesh mode) or the wrap
// keeps one clone placed at the mirrored system (Node mode); off, the mesh or the node is mirrored
// and the clones go. Mesh mode on a wrap without an editable mesh reports it.
void MirrorUtilModify(Util& util, const VectorTool& tool, Wrap& wrap, int index, Scene& scene);
