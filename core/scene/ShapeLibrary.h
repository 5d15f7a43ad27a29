// What the scene and the tools read of the shape library (which lives in a higher layer and
// implements this): its presets, the current one, and the size of the current preset's shape;
// for the clone code also the chosen library type and the current shape's kind, curves and mesh.
#pragma once

#include "core/foundation/VEC.h"

class Curs;
class Polys;
class Shape3D;

class ShapeLibrary {
public:
    virtual ~ShapeLibrary() = default;

    virtual int PresetCount() const = 0;
    // The current preset index as stored; it may lie outside 0 .. PresetCount() - 1.
    virtual int CurPreset() const = 0;
    virtual void SetCurPreset(int index) = 0;
    virtual bool IsPresetValid(int index) const = 0;
    // The X, Y and Z extents (width, height, depth) of the current preset's shape; false, with
    // size untouched, when the preset has no shape.
    virtual bool CurShapeSize(Vec3<double>& size) const = 0;
    // The current preset's shape (owned by the library); null when it has none.
    virtual Shape3D* ShapeM() const { return nullptr; }
    // The library type of the selection; -1 while none is chosen (the base answers -1).
    virtual int CurLibType() const { return -1; }
    // The kind of the current preset's shape: 0 1D, 1 2D, 2 3D; -1 without a shape.
    virtual int CurShapeKind() const { return -1; }
    // The current shape's curves (1D and 2D shapes) and polygon mesh (3D shapes), owned by the
    // library; null when the shape has none.
    virtual const Curs* CurShapeCurs() const { return nullptr; }
    virtual const Polys* CurShapeMesh() const { return nullptr; }

protected:
    ShapeLibrary() = default;
    ShapeLibrary(const ShapeLibrary&) = default;
    ShapeLibrary& operator=(const ShapeLibrary&) = default;
};
