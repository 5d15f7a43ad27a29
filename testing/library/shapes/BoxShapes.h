// Library shapes made in code from boxes, for every build's tests: they hold nothing of a host,
// so a test saves them (Shape3D::SaveFile) into whatever library folder its build browses.
#pragma once

#include <string>

#include "core/foundation/VEC.h"
#include "core/library/Shape3D.h"

class LibView;

// The window shape variants.
enum : int { kFrontWall = 0, kFrontBackWall = 1 };

// A closed box [lo, hi] in the shape's unit frame, each face anticlockwise seen from outside.
void AddShapeBox(Shape3D& s, const Vec3<double>& lo, const Vec3<double>& hi);
// The shape made a loaded one box over its whole unit frame, of the given size and repeat range.
void MakeBoxShape(Shape3D& s, const Vec3<double>& size, double patternStart = 0, double patternEnd = 1);
// A loaded window shape of a variant and real size: one closed box over x, y in [0, 1] and z in
// [-1, 0] of its unit frame (behind the opening, into the wall), the opening outline the closed
// unit square at z = 0 run anticlockwise about +z.
void MakeWindowShape(Shape3D& s, int variant, const Vec3<double>& size);
// A loaded box shingle of a subtype (its variant) and size.
void MakeShingleShape(Shape3D& s, int subtype, const Vec3<double>& size);
// A connector (subtype 10) box of a size whose pivots are its centre (0.5, 0.5, 0) and the arms:
// with 3 pivots along -X and +X, with 4 pivots along +X and to the two corners at x = 0.
void MakeConnectorShape(Shape3D& s, int pivots, const Vec3<double>& size);

// The view's current option pointed at folder/name and the view refreshed by the library (g_lib);
// nothing for a view without an option.
void ChooseLibFile(LibView& view, const std::string& folder, const std::string& name);
